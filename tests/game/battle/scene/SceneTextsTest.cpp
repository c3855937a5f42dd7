// The battle scene's texts and small routines: every message key the scene names has its Chinese and English
// text (an effect's key names an effect the content carries), the calendar-day test of the share prompt and the
// top entry of a group.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/AppKeys.h"
#include "fixtures/TestFiles.h"
#include "game/battle/scene/BattleField.h"
#include "net/CsvTable.h"
#include "tests/client/CheckoutContent.h"

namespace game::battle::scene {
namespace {

namespace fs = std::filesystem;

using testfiles::ReadFile;

// The quoted keys of the scene names' message namespace, read from the header itself so a key added there is
// checked without a list to keep.
std::vector<std::string> SceneMessageKeys() {
  const std::string header = ReadFile(fs::path(QO_SOURCE_DIR) / "src/game/battle/scene/BattleSceneNames.h");
  const size_t begin = header.find("namespace msg {");
  const size_t end = header.find("}  // namespace msg", begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::string block = header.substr(begin, end - begin);
  static const std::regex kQuoted("\"([^\"]+)\"");
  std::vector<std::string> keys;
  for (std::sregex_iterator it(block.begin(), block.end(), kQuoted), stop; it != stop; ++it)
    keys.push_back((*it)[1].str());
  return keys;
}

// The effect templates of the content the client is given (generated and hand-made), by name.
std::set<std::string> EffectTemplates() {
  std::set<std::string> names;
  for (const fs::path& root : {clienttest::CheckoutContentFolder(), fs::path(QO_SOURCE_DIR) / "content/packages"}) {
    if (!fs::exists(root / "Effect")) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Effect")) {
      const std::string file = entry.path().filename().string();
      const std::string suffix = ".prefab.json";
      if (file.size() > suffix.size() && file.ends_with(suffix))
        names.insert(file.substr(0, file.size() - suffix.size()));
    }
  }
  return names;
}

TEST(SceneTexts, EveryMessageKeyOfTheSceneHasTextAndEveryEffectKeyNamesAnEffect) {
  const fs::path tablePath = fs::path(QO_SOURCE_DIR) / "content/packages/Csv/tables/ST_Localization.csv";
  auto table = net::CsvTable::FromText(app::Table::kLocalization, ReadFile(tablePath), app::Table::kLocalizationKey);
  ASSERT_TRUE(table) << table.error();
  const std::vector<std::string> keys = SceneMessageKeys();
  ASSERT_GT(keys.size(), 20u) << "the scan of the scene's message keys found too few";
  const std::set<std::string> effects = EffectTemplates();
  ASSERT_TRUE(effects.contains("fx_burst")) << "no generated effects: build the content first";
  std::string faults;
  for (const std::string& key : keys) {
    const std::string chinese = table->GetString(key, app::Table::kLocalizationContent);
    const std::string english = table->GetString(key, "MSG_CONTENT_EN");
    if (chinese.empty() || english.empty() || chinese == key) {
      faults += "  " + key + ": no text\n";
      continue;
    }
    const bool namesEffect = key.ends_with("Effect") || key.ends_with("CutIn");
    if (namesEffect && !effects.contains(chinese)) faults += "  " + key + ": no effect " + chinese + "\n";
  }
  EXPECT_TRUE(faults.empty()) << "message keys of the battle scene without their text:\n" << faults;
}

TEST(SceneTexts, TwoDateTimesAreOnOneDayWhenYearMonthAndDayAgree) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"2026-12-31 00:00:00", "2026-12-31 23:59:59", true},
      {"2026-12-31 23:59:59", "2027-01-01 00:00:00", false},
      {"2026-11-30 10:00:00", "2026-12-30 10:00:00", false},  // another month
      {"2025-12-31 10:00:00", "2026-12-31 10:00:00", false},  // another year
      {"2026-12-31", "2026-12-31 08:15:00", true},            // a date alone
      {"", "2026-12-31 08:15:00", false},                     // nothing stored yet
      {"yesterday", "2026-12-31 08:15:00", false},            // unreadable: another day
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameDay(c.first, c.second), c.same) << c.first << " / " << c.second;
}

TEST(SceneTexts, TheTopEntryIsTheLargestValueAndTheEarliestOfEqualOnes) {
  auto entry = [](int64_t id, int64_t value) {
    core::Value table = core::Value::MakeMap();
    table.AsMap().Set("id", core::Value(id));
    table.AsMap().Set("value", core::Value(value));
    return table;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<int64_t, int64_t>> entries;
    int64_t id, value;
  };
  const Case cases[] = {
      {"empty", {}, 0, 0},
      {"one", {{7, 3}}, 7, 3},
      {"largest", {{1, 10}, {2, 30}, {3, 20}}, 2, 30},
      {"earliest of equal", {{4, 50}, {5, 50}, {6, 10}}, 4, 50},
      {"all negative", {{8, -5}, {9, -2}}, 9, -2},
  };
  for (const Case& c : cases) {
    core::Value group = core::Value::MakeList();
    for (const auto& [id, value] : c.entries) group.AsList().push_back(entry(id, value));
    const core::Value top = GetTopEntry(group);
    ASSERT_TRUE(top.IsList() && top.AsList().size() == 2) << c.what;
    EXPECT_EQ(top.AsList()[0].ToInt64().value_or(-1), c.id) << c.what;
    EXPECT_EQ(top.AsList()[1].ToInt64().value_or(-1), c.value) << c.what;
  }
}

}  // namespace
}  // namespace game::battle::scene
