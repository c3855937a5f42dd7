// Every clip the game plays is packed: the names the code plays by constant and every name a table's sound or voice
// column gives (skills, whack-a-mole, guide rows and stories) are WAV files among the built sound packages, so no
// play is left silent with a "no sound" warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppKeys.h"
#include "boot/LoginKeys.h"
#include "fixtures/TestFiles.h"
#include "game/battle/scene/BattleResultPopups.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/TutorialKeys.h"
#include "game/gear/GearKeys.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/home/MusicControl.h"
#include "game/items/ItemKeys.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpKeys.h"
#include "net/CsvTable.h"
#include "ui/UiKeys.h"

namespace {

namespace fs = std::filesystem;

// Collects clip names from two sides, the constants compiled into the client and the sound and
// voice columns of the CSV tables, and looks each one up among the WAV files of the built
// packages. TableClips reads the tables from the source tree while PackedClips reads the build
// tree, so the sound packages must be built before the test can pass. Each name travels with a
// text saying where it came from, and a failure prints that text.
const fs::path kTables = fs::path(QO_SOURCE_DIR) / "content/packages/Csv/tables";
const fs::path kSounds = fs::path(QO_BINARY_DIR) / "content/packages/Sound";

using testfiles::ReadFile;

// The clips of every built sound package, by name.
std::set<std::string> PackedClips() {
  std::set<std::string> clips;
  // With an error_code the iterator becomes an end iterator when the folder can't be opened,
  // instead of throwing. The set is then empty, and the test's ASSERT_FALSE reports it.
  std::error_code error;
  for (const auto& package : fs::directory_iterator(kSounds, error)) {
    if (!package.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(package.path(), error)) {
      if (file.path().extension() != ".wav") continue;
      const std::string bytes = ReadFile(file.path());
      // A plain WAV header takes 44 bytes, with RIFF at offset 0 and WAVE at offset 8. A file that
      // holds no more than that, or has other content under the .wav extension, doesn't count as
      // packed.
      if (bytes.size() > 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        clips.insert(file.path().stem().string());
    }
  }
  return clips;
}

// The lambda takes unsigned char because std::tolower is undefined for most negative values, which
// UTF-8 bytes become where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Looks at the characters and doesn't parse: "0.5" and "-1" pass, and so does empty text, which is
// why TableClips tests for empty separately.
bool IsNumber(std::string_view text) {
  return text.find_first_not_of("0123456789.-") == std::string_view::npos;
}

// For a table, where starts with the table's name and a space, as in "ST_Skill row 12 sound"; the
// test relies on that space to get the name back.
struct Named {
  std::string where, clip;
};

// Every name in a column of any table whose header speaks of a sound or voice; numbers (a sound's delay) and
// empty cells are not names. A cell may list several clips split by '|'.
std::vector<Named> TableClips() {
  std::vector<Named> named;
  for (const auto& file : fs::directory_iterator(kTables)) {
    if (file.path().extension() != ".csv") continue;
    const std::string name = file.path().stem().string();
    const std::string text = ReadFile(file.path());
    std::string header = text.substr(0, text.find('\n'));
    if (!header.empty() && header.back() == '\r') header.pop_back();
    // A byte order mark left in place would become part of the first column's name, which is
    // passed to FromText below.
    if (header.starts_with("\xEF\xBB\xBF")) header.erase(0, 3);
    std::vector<std::string> columns;
    // With "id,sound" the pieces start at 0 and 3; the last one ends at size 8, at becomes 9 and
    // the loop stops.
    for (size_t at = 0; at <= header.size();) {
      const size_t end = std::min(header.find(',', at), header.size());
      const std::string column = header.substr(at, end - at), lower = Lower(column);
      if (lower.find("sound") != std::string::npos || lower.find("voice") != std::string::npos)
        columns.push_back(column);
      at = end + 1;
    }
    if (columns.empty()) continue;
    auto table = net::CsvTable::FromText(name, text, header.substr(0, header.find(',')));
    // A table that doesn't load is recorded as a failure and skipped, so the remaining tables are
    // still checked.
    EXPECT_TRUE(table) << name << ": " << table.error();
    if (!table) continue;
    for (const std::string& column : columns) {
      for (const std::string& row : table->RowKeys()) {
        const std::string cell = table->GetString(row, column);
        // "hit|0.5|win" yields hit and win. An empty cell still runs the loop once, with an empty
        // clip that the check below drops.
        for (size_t at = 0; at <= cell.size();) {
          const size_t end = std::min(cell.find('|', at), cell.size());
          const std::string clip = cell.substr(at, end - at);
          if (!clip.empty() && !IsNumber(clip)) named.push_back({name + " row " + row + " " + column, clip});
          at = end + 1;
        }
      }
    }
  }
  return named;
}

TEST(SoundContentTest, EveryClipTheCodeAndTablesNameIsPacked) {
  namespace scene = game::battle::scene;
  // This list is kept by hand: a new clip constant is checked only once it is added here.
  const std::string_view codeClips[] = {
      app::Builtin::kWarningSound,
      ui::TipName::kNumberRollSound,
      ui::TipName::kClickSound,
      ui::kWarningSound,
      boot::LoginScreenContent::kStartSound,
      scene::sound::kReadyGo,
      scene::sound::kUltimateCutIn,
      scene::sound::kKnockOut,
      scene::sound::kVictory,
      scene::sound::kDefeat,
      scene::result::kWinSound,
      scene::result::kLoseSound,
      scene::hud::kCastSound,
      scene::hud::kComboSound,
      scene::hud::kComboFormedSound,
      game::campaign::kNewChapterSound,
      game::campaign::kChallengeWonSound,
      game::campaign::tutorial::kOpeningLineVoice,
      game::gear::kEquipShownSound,
      game::gear::awaken::rewardSound,
      game::generals::kDrawnShowcaseSound,
      game::generals::kPromotedShowcaseSound,
      game::home::music::kNormal,
      game::home::music::kBattle,
      game::home::music::kLogin,
      game::home::music::kWin,
      game::home::music::kLose,
      game::home::music::kLottery,
      game::items::kSoundRewards,
      game::minigames::kDrawSound,
      game::minigames::kWhackReadySound,
      game::protocol::kSoundLevelUp,
      game::pvp::kBoutWonSound,
      game::pvp::kBoutLostSound,
  };
  std::vector<Named> named = TableClips();
  // The columns the guide, the skills' cut-ins and the whack-a-mole read are among them.
  std::set<std::string> columns;
  // The set holds table names, cut from where at the first space. A sound column that is renamed
  // or emptied would otherwise just drop its table from the check without a failure.
  for (const Named& n : named) columns.insert(n.where.substr(0, n.where.find(' ')));
  for (const char* table : {"ST_Tutorial", "ST_GuideStory", "ST_Skill", "ST_DaDiShu"})
    EXPECT_TRUE(columns.count(table)) << table << " names no clip";
  for (std::string_view clip : codeClips) named.push_back({"the code", std::string(clip)});

  const std::set<std::string> packed = PackedClips();
  // Stops here when nothing was packed, rather than failing once for each name.
  ASSERT_FALSE(packed.empty()) << "no sound package under " << kSounds;
  for (const Named& n : named) EXPECT_TRUE(packed.count(n.clip)) << n.where << " plays " << n.clip << ", not packed";
}

}  // namespace
