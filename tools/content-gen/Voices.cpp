// Generated voices: every guide row with a message, every line of the guide's stories and of the fights' stories and
// the opening story's spoken line, read out in Mandarin by the speech synthesiser from the line's Chinese text (the
// message table's "MSG_CONTENT").
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "game/battle/BattleKeys.h"
#include "game/campaign/TutorialKeys.h"
#include "net/CsvTable.h"
#include "tools/content-gen/ContentGen.h"

namespace contentgen {
namespace {

namespace tutorial = game::campaign::tutorial;

constexpr int kRate = 22050;  // the synthesiser's own rate
constexpr std::string_view kVoice = "cmn";
constexpr int kWordsPerMinute = 230;
constexpr std::string_view kLocalization = "ST_Localization", kMessageKey = "MSG_KEY", kChinese = "MSG_CONTENT";

core::Result<net::CsvTable> ReadTable(const std::filesystem::path& tables, std::string_view name,
                                      std::string_view key) {
  const std::filesystem::path file = tables / (std::string(name) + ".csv");
  std::ifstream in(file, std::ios::binary);
  if (!in) return core::Fail(file.string() + ": cannot read");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto table = net::CsvTable::FromText(name, text, key);
  if (!table) return core::Fail(file.string() + ": " + table.error());
  return table;
}

// The synthesiser keeps one global state: one speaker at a time, lines spoken one after another.
class Speaker {
 public:
  Speaker() = default;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;
  ~Speaker() {
    if (current_ != this) return;
    espeak_Terminate();
    current_ = nullptr;
  }

  core::Status Open() {
    if (current_ != nullptr) return core::Fail("the speech synthesiser is in use");
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) return core::Fail("the speech synthesiser found no data (install espeak-ng-data)");
    current_ = this;
    if (rate != kRate) return core::Fail("the speech synthesiser runs at " + std::to_string(rate) + " Hz");
    if (espeak_SetVoiceByName(std::string(kVoice).c_str()) != EE_OK)
      return core::Fail("the speech synthesiser has no voice " + std::string(kVoice) + " (install espeak-ng-data)");
    // A little quicker than the synthesiser's default, nearer a speaker's pace in Mandarin (and smaller clips).
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
    espeak_SetSynthCallback(&Speaker::Collect);
    return {};
  }

  // The line's samples (-1..1), silence trimmed at both ends and the peak brought to a common level; the same text
  // is spoken once per run.
  core::Result<std::vector<float>> Speak(const std::string& text) {
    if (auto it = spoken_.find(text); it != spoken_.end()) return it->second;
    heard_.clear();
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr) != EE_OK ||
        espeak_Synchronize() != EE_OK) {
      return core::Fail("the speech synthesiser failed on \"" + text + "\"");
    }
    constexpr int16_t kQuiet = 200;
    auto loud = [](int16_t s) { return s > kQuiet || s < -kQuiet; };
    const auto first = std::find_if(heard_.begin(), heard_.end(), loud);
    const auto last = std::find_if(heard_.rbegin(), heard_.rend(), loud).base();
    if (first >= last) return core::Fail("the speech synthesiser said nothing for \"" + text + "\"");
    int peak = 1;
    for (auto it = first; it != last; ++it) peak = std::max(peak, std::abs(static_cast<int>(*it)));
    const float gain = 0.85f / static_cast<float>(peak);
    const size_t pad = kRate / 20;  // 50 ms of quiet each side
    std::vector<float> samples(pad, 0.0f);
    for (auto it = first; it != last; ++it) samples.push_back(static_cast<float>(*it) * gain);
    samples.resize(samples.size() + pad, 0.0f);
    return spoken_.emplace(text, std::move(samples)).first->second;
  }

 private:
  static int Collect(short* wav, int count, espeak_EVENT*) {
    if (current_ && wav && count > 0) current_->heard_.insert(current_->heard_.end(), wav, wav + count);
    return 0;
  }

  static inline Speaker* current_ = nullptr;
  std::vector<int16_t> heard_;
  std::map<std::string, std::vector<float>> spoken_;
};

struct Line {
  std::string clip;
  std::string messageKey;
};

// The lines to speak: the guide rows that show a message, the story lines, the opening story's spoken line.
core::Result<std::vector<Line>> Lines(const std::filesystem::path& tables) {
  std::vector<Line> lines;
  auto rows = ReadTable(tables, tutorial::kTutorialTable, "id");
  if (!rows) return core::Fail(rows.error());
  for (const std::string& id : rows->RowKeys()) {
    auto shows = rows->GetInt(id, tutorial::column::IsShowMessage);
    const std::string key = rows->GetString(id, tutorial::column::Txt);
    if (shows && *shows > 0 && !key.empty()) lines.push_back({std::string(tutorial::kTutorialVoice) + id, key});
  }
  auto story = ReadTable(tables, tutorial::kStoryTable, "id");
  if (!story) return core::Fail(story.error());
  for (const std::string& id : story->RowKeys()) {
    // Row ids are story x 100 + line.
    auto number = net::CsvTable::ParseInt(id);
    const std::string key = story->GetString(id, tutorial::column::text);
    if (!number || *number < 100 || key.empty()) {
      std::fprintf(stderr, "content-gen: %s row %s has no story line, no voice\n",
                   std::string(tutorial::kStoryTable).c_str(), id.c_str());
      continue;
    }
    lines.push_back(
        {std::string(tutorial::kStoryVoice) + std::to_string(*number / 100) + "_" + std::to_string(*number % 100),
         key});
  }
  lines.push_back({std::string(tutorial::kOpeningLineVoice), std::string(tutorial::msg::openingLine)});
  // The fights' story lines.
  namespace battle = game::battle::keys;
  auto fightLines = ReadTable(tables, battle::kStoryLineTable, "id");
  if (!fightLines) return core::Fail(fightLines.error());
  for (const std::string& id : fightLines->RowKeys()) {
    const std::string clip = fightLines->GetString(id, battle::kStoryLineVoice);
    const std::string key = fightLines->GetString(id, battle::kStoryLineText);
    if (!clip.empty() && !key.empty()) lines.push_back({clip, key});
  }
  return lines;
}

}  // namespace

core::Status WriteVoices(Output& out, const std::filesystem::path& tables) {
  auto lines = Lines(tables);
  if (!lines) return core::Fail(lines.error());
  auto texts = ReadTable(tables, kLocalization, kMessageKey);
  if (!texts) return core::Fail(texts.error());
  Speaker speaker;
  if (auto status = speaker.Open(); !status) return status;
  for (const Line& line : *lines) {
    const std::string text = texts->GetString(line.messageKey, kChinese);
    if (text.empty()) {
      std::fprintf(stderr, "content-gen: %s has no Chinese text, no voice %s\n", line.messageKey.c_str(),
                   line.clip.c_str());
      continue;
    }
    auto samples = speaker.Speak(text);
    if (!samples) return core::Fail(line.clip + ": " + samples.error());
    if (auto status = out.Bytes(std::string(kVoicePackage) + "/" + line.clip + ".wav", WavBytes(*samples, kRate));
        !status)
      return status;
  }
  return {};
}

}  // namespace contentgen
