// The guide's voices as the build packs them: every guide row with a message and every story line carries a voice,
// and every sound a row or the opening story names is a spoken (not silent) 22050 Hz mono 16-bit WAV among the
// generated sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/campaign/TutorialKeys.h"
#include "net/CsvTable.h"

namespace game::campaign {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(QO_BINARY_DIR) / "content/packages/Sound";

using testfiles::ReadFile;

struct Wav {
  std::string problem;  // empty when the file is a clip the game plays
  double seconds = 0;
  int peak = 0;
};

uint32_t Little(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// The clip of that name in any sound package the build made.
Wav ReadClip(const std::string& name) {
  std::string bytes;
  std::error_code error;
  for (const auto& package : fs::directory_iterator(kSounds, error))
    if (fs::exists(package.path() / (name + ".wav"))) bytes = ReadFile(package.path() / (name + ".wav"));
  if (bytes.empty()) return {"no clip " + name + " under " + kSounds.string()};
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return {name + " is not a WAV file"};
  Wav wav;
  uint32_t channels = 0, rate = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = Little(bytes, at + 4, 4), body = at + 8;
    if (body + size > bytes.size()) return {name + ": chunk " + id + " runs past the end"};
    if (id == "fmt " && size >= 16) {
      channels = Little(bytes, body + 2, 2), rate = Little(bytes, body + 4, 4), bits = Little(bytes, body + 14, 2);
    } else if (id == "data") {
      if (channels != 1 || rate != 22050 || bits != 16)
        return {name + ": " + std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
                std::to_string(bits) + " bits"};
      wav.seconds = static_cast<double>(size / 2) / rate;
      for (size_t i = body; i + 1 < body + size; i += 2)
        wav.peak = std::max(wav.peak, std::abs(static_cast<int>(static_cast<int16_t>(Little(bytes, i, 2)))));
    }
    at = body + size + (size & 1);
  }
  if (wav.seconds == 0) wav.problem = name + " has no samples";
  return wav;
}

TEST(VoiceContentTest, EveryVoicedLineCarriesASpokenClip) {
  namespace column = tutorial::column;
  struct Voiced {
    std::string where, clip, expected;
  };
  std::vector<Voiced> voiced;
  const net::CsvTable rows = testfiles::ContentTable(tutorial::kTutorialTable);
  ASSERT_GT(rows.RowCount(), 100u);
  for (const std::string& id : rows.RowKeys())
    if (rows.GetInt(id, column::IsShowMessage).value_or(0) > 0 && !rows.GetString(id, column::Txt).empty())
      voiced.push_back({"row " + id, rows.GetString(id, column::sound), std::string(tutorial::kTutorialVoice) + id});
  const net::CsvTable story = testfiles::ContentTable(tutorial::kStoryTable);
  ASSERT_GT(story.RowCount(), 10u);
  for (const std::string& id : story.RowKeys()) {
    const int32_t n = net::CsvTable::ParseInt(id).value_or(0);
    voiced.push_back({"story line " + id, story.GetString(id, column::voice),
                      std::string(tutorial::kStoryVoice) + std::to_string(n / 100) + "_" + std::to_string(n % 100)});
  }
  voiced.push_back(
      {"the opening story's line", std::string(tutorial::kOpeningLineVoice), std::string(tutorial::kOpeningLineVoice)});

  for (const Voiced& v : voiced) {
    EXPECT_EQ(v.clip, v.expected) << v.where;
    const Wav wav = ReadClip(v.clip);
    ASSERT_EQ(wav.problem, "") << v.where;
    // A spoken line: loud enough to hear, at least a syllable, no longer than a breath.
    EXPECT_GT(wav.peak, 8000) << v.where << " " << v.clip;
    EXPECT_GT(wav.seconds, 0.3) << v.where << " " << v.clip;
    EXPECT_LT(wav.seconds, 12) << v.where << " " << v.clip;
  }
}

// Each guide row with a message says its own step: its text names something to do and no other row says the same
// (the voice is spoken from the text, so two rows alike would sound alike).
TEST(VoiceContentTest, EveryGuideRowSaysItsOwnStep) {
  namespace column = tutorial::column;
  const net::CsvTable rows = testfiles::ContentTable(tutorial::kTutorialTable);
  const net::CsvTable texts = testfiles::ContentTable(app::Table::kLocalization, app::Table::kLocalizationKey);
  std::map<std::string, std::string> rowOfText;
  for (const std::string& id : rows.RowKeys()) {
    if (rows.GetInt(id, column::IsShowMessage).value_or(0) <= 0) continue;
    const std::string key = rows.GetString(id, column::Txt);
    const std::string text = texts.GetString(key, app::Table::kLocalizationContent);
    ASSERT_FALSE(text.empty()) << "row " << id << " " << key;
    const auto [at, fresh] = rowOfText.emplace(text, id);
    EXPECT_TRUE(fresh) << "rows " << at->second << " and " << id << " both say " << text;
  }
  EXPECT_GT(rowOfText.size(), 100u);
}

// The fights' story lines are spoken like the guide's; the skills that strike in a fight carry a strike sound and,
// when they set one, a hit sound, each a clip the generator made.
TEST(VoiceContentTest, TheFightsLinesAndSkillsCarryTheirClips) {
  namespace battle = game::battle::keys;
  const net::CsvTable lines = testfiles::ContentTable(battle::kStoryLineTable);
  ASSERT_GT(lines.RowCount(), 3u);
  for (const std::string& id : lines.RowKeys()) {
    const std::string clip = lines.GetString(id, battle::kStoryLineVoice);
    EXPECT_EQ(clip, std::string(battle::kStoryLineVoicePrefix) + id) << "line " << id;
    const Wav wav = ReadClip(clip);
    ASSERT_EQ(wav.problem, "") << "line " << id;
    EXPECT_GT(wav.peak, 8000) << clip;
    EXPECT_GT(wav.seconds, 0.3) << clip;
  }
  const net::CsvTable skills = testfiles::ContentTable("ST_Skill");
  size_t striking = 0;
  for (const std::string& id : skills.RowKeys()) {
    if (skills.GetString(id, "Type").empty()) continue;  // the alliance's skills never strike
    ++striking;
    const std::string strike = skills.GetString(id, "SoundAtk"), hit = skills.GetString(id, "SoundHurt");
    ASSERT_FALSE(strike.empty()) << "skill " << id;
    EXPECT_FALSE(skills.GetString(id, "SoundAtkTime").empty()) << "skill " << id;
    for (const std::string& clip : {strike, hit}) {
      if (clip.empty()) continue;
      const Wav wav = ReadClip(clip);
      ASSERT_EQ(wav.problem, "") << "skill " << id;
      EXPECT_GT(wav.peak, 1000) << clip;
      EXPECT_LT(wav.seconds, 1.5) << clip;
    }
  }
  EXPECT_GT(striking, 10u);
}

// The opening story's other steps keep the generator's sound effects.
TEST(VoiceContentTest, TheOpeningStorysStepSoundsArePacked) {
  for (int step = 1; step <= 10; ++step) {
    const Wav wav = ReadClip("firstMove" + std::to_string(step));
    EXPECT_EQ(wav.problem, "");
    EXPECT_GT(wav.peak, 1000) << step;
  }
}

}  // namespace
}  // namespace game::campaign
