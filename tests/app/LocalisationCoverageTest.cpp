// Localisation coverage: every message key the code and the templates use has its Chinese and English text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "fixtures/TestFiles.h"
#include "net/CsvTable.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = QO_SOURCE_DIR;
const fs::path kTablePath = kSource / "content/packages/Csv/tables/ST_Localization.csv";
constexpr std::string_view kEnglishColumn = "MSG_CONTENT_EN";

using testfiles::ReadFile;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Where each quoted "MSG_..." text appears: key -> first file (relative to the source root).
using Uses = std::map<std::string, std::string>;

void CollectQuoted(const fs::path& root, const std::set<std::string>& extensions, Uses& uses) {
  static const std::regex kQuotedKey("\"(MSG_[^\"\\\\]*)\"");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || !extensions.contains(entry.path().extension().string())) continue;
    if (entry.path() == kTablePath) continue;
    const std::string text = ReadFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), kQuotedKey), end; it != end; ++it)
      uses.emplace((*it)[1].str(), fs::relative(entry.path(), kSource).string());
  }
}

// Message keys the code builds by appending a number to a stem, with the numbers it appends.
struct BuiltKey {
  std::string stem;
  std::vector<std::string> suffixes;
};

std::vector<std::string> Range(int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(std::to_string(i));
  return out;
}

// The refusal codes the local game stack answers with: every negative constant of its headers.
std::vector<std::string> StackReplyCodes() {
  static const std::regex kNegative(R"(constexpr\s+int(?:32|64)_t\s+k\w+\s*=\s*-(\d+)\s*;)");
  std::set<int> codes;
  for (const auto& entry : fs::directory_iterator(kSource / "devstack")) {
    if (entry.path().extension() != ".h") continue;
    const std::string text = ReadFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), kNegative), end; it != end; ++it)
      codes.insert(std::stoi((*it)[1].str()));
  }
  std::vector<std::string> out;
  for (int code : codes) out.push_back(std::to_string(code));
  return out;
}

std::vector<BuiltKey> BuiltKeys() {
  std::vector<std::string> replyCodes = StackReplyCodes();
  replyCodes.insert(replyCodes.begin(), "");  // an unreadable reply shows the stem alone
  return {
      {"MSG_CN_NUM", Range(1, 9)},                                   // digits of Chinese numerals
      {"MSG_MAIN_WEEKHUODONG", Range(1, 7)},                         // the weekly calendar's activities
      {"MSG_HUODONG_PRE_TIMETIPS_0", Range(1, 7)},                   // their time texts
      {"MSG_LOADING_TIPS", Range(0, 18)},                            // loading-screen tips
      {"MSG_MAIN_BUFF_", Range(0, 5)},                               // main-screen buff rows
      {"MSG_WANZHEDAHUI_CHENGHAO_", Range(1, 3)},                    // tournament titles
      {"MSG_WANZHEDAHUI_TIPS_TOP_", Range(1, 3)},                    // tournament title tips
      {"MSG_POP_SHOW_SHIP_INFO", Range(0, 4)},                       // ship currencies of the reward tip
      {"MSG_CB_SENDCOMMAN_ERROR", replyCodes},                       // refused commands, by code without its sign
      {"MSG_PARTNER_SKILL_UNLOCK_TIPS", Range(0, 6)},                // a locked skill row, by kind
      {"MSG_PARTNER_FOLLOWER_ADDTYPE_", {"1", "3", "5", "7", "9"}},  // a follower slot's attribute
      {"MSG_PARTNER_GRADE_BAND", Range(1, 5)},                       // a promotion grade's colour band
      {"MSG_REALTION_ADD_TYPE", Range(1, 5)},                        // a relation bonus, by attribute
      {"MSG_RELATION_BAND", Range(1, 5)},                            // an active relation's grade band
      {"MSG_RELATION_NEXT", Range(1, 5)},                            // the next level of a band
      {"MSG_STONE_RULE_TIPS_ATT", Range(1, 5)},                      // a gem element's rules page
      {"MSG_WEAPONNAME_", Range(1, 7)},                              // a relic family, by weapon type
      {"MSG_RELIC_ATTRIBUTE_", Range(1, 6)},                         // a relic attribute, by type
      {"MSG_PAIWEISAI_TITLE_NAME", Range(1, 8)},                     // a ranked title's name
      {"MSG_PAIWEISAI_TITLE_ROMAN", Range(1, 5)},                    // a ranked grade's numeral
      {"MSG_ONEWUHUNSKILL_LOCKTIPS", Range(0, 7)},                   // a closed martial-soul skill slot
      {"MSG_WUHUN_BEAST_", Range(0, 3)},                             // a martial-soul beast's name
      {"MSG_CHAT_AREACHANNEL", Range(0, 9)},                         // the chat's area tab, by area
  };
}

struct LocalisationTable : ::testing::Test {
  std::vector<std::string> lines = SplitLines(ReadFile(kTablePath));
  net::CsvTable table;
  std::vector<std::string> columns;

  void SetUp() override {
    ASSERT_FALSE(lines.empty()) << kTablePath << " is missing or empty";
    auto loaded = net::CsvTable::FromText(Table::kLocalization, ReadFile(kTablePath), Table::kLocalizationKey);
    ASSERT_TRUE(loaded) << loaded.error();
    table = std::move(loaded.value());
    std::istringstream header(lines[0]);
    for (std::string name; std::getline(header, name, ',');) columns.push_back(name);
  }

  bool HasText(const std::string& key) const {
    return !table.GetString(key, Table::kLocalizationContent).empty() && !table.GetString(key, kEnglishColumn).empty();
  }
};

// The table reader splits at every comma and drops quotes, so a comma inside a text shifts the English text
// into a column of its own; a second row for a key is ignored.
TEST_F(LocalisationTable, EveryRowHasOneKeyAChineseAndAnEnglishText) {
  ASSERT_EQ(columns, (std::vector<std::string>{std::string(Table::kLocalizationKey),
                                               std::string(Table::kLocalizationContent), std::string(kEnglishColumn)}));
  std::set<std::string> seen;
  std::string faults;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const auto fields = static_cast<size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    const std::string key = line.substr(0, line.find(','));
    if (line.find('"') != std::string::npos) faults += "line " + std::to_string(i + 1) + ": quotes are dropped\n";
    if (fields != columns.size())
      faults += "line " + std::to_string(i + 1) + ": " + std::to_string(fields) + " fields (a comma in a text?)\n";
    else if (key.empty() || !HasText(key))
      faults += "line " + std::to_string(i + 1) + ": key or text empty\n";
    if (!seen.insert(key).second) faults += "line " + std::to_string(i + 1) + ": second row for " + key + "\n";
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

// A quoted "MSG_..." in the code or a template is a key (the text itself) or, ending in "_", a stem that
// some row extends. Stems the code extends without "_" are checked with their numbers below.
TEST_F(LocalisationTable, EveryKeyInTheCodeAndTheTemplatesHasText) {
  Uses uses;
  CollectQuoted(kSource / "src", {".h", ".cpp"}, uses);
  CollectQuoted(kSource / "content", {".json"}, uses);
  ASSERT_TRUE(uses.contains("MSG_BUTTON_CONFIRM")) << "the scan found none of the keys it should";

  std::set<std::string> notKeys(columns.begin(), columns.end());
  notKeys.insert(std::string(MsgKey::kKeyMark));
  for (const auto& built : BuiltKeys()) notKeys.insert(built.stem);

  std::string missing;
  for (const auto& [key, file] : uses) {
    if (notKeys.contains(key)) continue;
    bool found = HasText(key);
    if (!found && key.back() == '_') {
      for (const auto& row : table.RowKeys()) found = found || (row.size() > key.size() && row.starts_with(key));
    }
    if (!found) missing += "  " + key + "  (" + file + ")\n";
  }
  EXPECT_TRUE(missing.empty()) << "message keys without a row in ST_Localization (add the Chinese and English "
                                  "texts; if the code appends a number, list the stem among the built keys):\n"
                               << missing;
}

TEST_F(LocalisationTable, EveryBuiltKeyHasARowForEachNumberTheCodeAppends) {
  Uses uses;
  CollectQuoted(kSource / "src", {".h", ".cpp"}, uses);
  std::string missing;
  for (const auto& built : BuiltKeys()) {
    EXPECT_TRUE(uses.contains(built.stem)) << built.stem << " is no longer used: drop it from the built keys";
    for (const auto& suffix : built.suffixes)
      if (!HasText(built.stem + suffix)) missing += "  " + built.stem + suffix + "\n";
  }
  EXPECT_NE(StackReplyCodes().size(), 0u) << "no refusal codes found in devstack/";
  EXPECT_TRUE(missing.empty()) << "built message keys without a row in ST_Localization:\n" << missing;
}

// The composed texts read as Chinese with the shipped table: numerals, the day unit, the hundred-million unit.
TEST_F(LocalisationTable, ShippedTableSpellsNumeralsAndDays) {
  auto& global = QoMain::gGlobal();
  auto saved = global.gLocalization;
  global.gLocalization = std::make_shared<net::CsvTable>(table);
  EXPECT_EQ(QoMain::FormatChineseNumber(105), "一百五");
  EXPECT_EQ(QoMain::FormatChineseNumber(-150025), "负一十五万二十五");
  EXPECT_EQ(QoMain::FormatChineseNumber(9999), "九千九百九十九");
  EXPECT_EQ(QoMain::FormatDayTime(90061), "1天01:01:01");
  EXPECT_EQ(QoMain::FormatDaysOrHms(90000), "2天");
  EXPECT_EQ(global.FormatBigNumber(300000000), "3亿");
  global.gLocalization = saved;
}

}  // namespace
}  // namespace app::test
