// Table loading in its fixed order and key columns, derived values, and the main-scene entry's decisions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/CsvTable.h"

namespace game::protocol {
namespace {

class CsvLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::QoMain::ResetClassState();
    net::CsvTable::SetSources(
        [this](std::string_view name) -> std::optional<std::string> {
          requested.emplace_back(name);
          auto it = files.find(std::string(name));
          if (it == files.end()) return std::nullopt;
          return it->second;
        },
        [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  }
  void TearDown() override {
    net::CsvTable::SetSources({}, {});
    app::QoMain::ResetClassState();
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> requested;
};

TEST_F(CsvLoadingTest, TablesInOrderWithTheirKeys) {
  files["ST_Exp"] = "lv,isChar,exp\n1,0,10\n1,1,20\n";
  files["ST_ActorRelicGuanXiao"] = "id,maxid,partnerId\n1,3,105\n2,,101\n3,,105\n";
  core::LogSink::Capture capture;
  auto& global = app::QoMain::gGlobal();
  LoadAllCsv(global);
  auto tables = StartTables();
  ASSERT_EQ(tables.size(), 60u);
  EXPECT_EQ(tables.front().name, "ST_Char");
  EXPECT_EQ(tables[58].name, "ST_Image");
  EXPECT_EQ(tables[58].key, "orgName");
  EXPECT_EQ(tables.back().name, "ST_BoeingReward");
  // Localisation and constants first, then the tables in order.
  std::vector<std::string> expected = {"ST_Localization", "ST_ValueConst"};
  for (const auto& t : tables) expected.emplace_back(t.name);
  std::vector<std::string> seen;
  for (const auto& name : requested) {
    if (seen.empty() || seen.back() != name) seen.push_back(name);
  }
  EXPECT_EQ(seen, expected);
  // Two key columns give "a_b" row keys; a missing table is empty, not an error.
  EXPECT_EQ(global.GetCsvString("ST_Exp", "1_1", "exp"), "20");
  ASSERT_TRUE(global.GetCsvTable("ST_Char"));
  EXPECT_EQ(global.GetCsvTable("ST_Char")->RowCount(), 0u);
  // The relic index keeps a general's first row and reports the repeat.
  auto index = global.GetObject(EntryStore::kRelicBondIndex, {});
  ASSERT_TRUE(index.IsMap());
  EXPECT_EQ(index.AsMap().size(), 2u);
  EXPECT_EQ(*index.AsMap().Get(int64_t{105}), core::Value(1));
  EXPECT_EQ(*index.AsMap().Get(int64_t{101}), core::Value(2));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "listed twice"));
  EXPECT_EQ(global.GetInt(EntryStore::kTopVipLevel, 0), 15);
  EXPECT_EQ(global.GetInt(EntryStore::kElectionEndHour, 0), 19);
  EXPECT_EQ(global.GetString(EntryStore::kElectionWeekday, ""), "Sunday");
}

TEST(MainSceneEntryTest, UnloadRateByDeviceMemory) {
  for (auto [memory, period] : std::vector<std::pair<int, int>>{{1400, 1}, {2000, 10}, {4000, 20}}) {
    int32_t count = 0;
    std::vector<int> unloads;
    for (int call = 1; call <= 40; ++call) {
      if (ShouldUnloadUnusedAssets(memory, count)) unloads.push_back(call);
    }
    ASSERT_FALSE(unloads.empty());
    EXPECT_EQ(unloads[0], period) << memory;
    EXPECT_EQ(static_cast<int>(unloads.size()), 40 / period) << memory;
  }
}

TEST(MainSceneEntryTest, GuideLines) {
  EXPECT_EQ(GuideLineToStart(3, 0, 0), 3);
  EXPECT_EQ(GuideLineToStart(11, 10007, 0), 11);
  EXPECT_EQ(GuideLineToStart(11, 10006, 0), std::nullopt);
  EXPECT_EQ(GuideLineToStart(15, 10007, 20001), 15);
  EXPECT_EQ(GuideLineToStart(15, 20001, 0), std::nullopt);
  EXPECT_EQ(GuideLineToStart(17, 10014, 0), std::nullopt);
  EXPECT_EQ(StageGuideLine(50, 99), std::nullopt);
  EXPECT_EQ(StageGuideLine(53, 18), 53);
  EXPECT_EQ(StageGuideLine(53, 17), std::nullopt);
  EXPECT_EQ(StageGuideLine(61, 37), 61);
}

TEST(MainSceneEntryTest, DayNumberAndChatStrip) {
  // Created at 23:59 UTC+8; one minute later on a UTC+8 client clock it is day 2.
  const uint32_t created = 1700000000u - (1700000000u + 28800) % 86400 + 86340;
  const int64_t later = core::Ticks::kUnixEpoch + (int64_t{created} + 60 + 28800) * core::Ticks::kPerSecond;
  EXPECT_EQ(AccountDayNumber(created, later), 2);
  EXPECT_EQ(AccountDayNumber(created, later - 120 * core::Ticks::kPerSecond), 1);
  EXPECT_EQ(ChatStripY(1024, 768), 90.0f);
  EXPECT_EQ(ChatStripY(1280, 720), 0.0f);
}

}  // namespace
}  // namespace game::protocol

namespace game::protocol {
namespace {

// The content's own tables load without a single error, and the login texts are there.
TEST_F(CsvLoadingTest, ContentTablesLoadCleanly) {
  const std::filesystem::path folder = std::filesystem::path(QO_SOURCE_DIR) / "content/packages/Csv/tables";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".csv") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().stem().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_TRUE(files.contains("ST_Localization"));
  core::LogSink::Capture capture;
  auto& global = app::QoMain::gGlobal();
  LoadAllCsv(global);
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 0u);
  for (std::string_view key : {"MSG_CONNECT_FAIL", "MSG_SERVER_MAINTENANCE", "MSG_BACK2LOGIN", "MSG_LOGIN_FAILD",
                               "MSG_LOADING_TIPS18", "MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"}) {
    EXPECT_NE(global.GetMsg(key), key) << key;
  }
  EXPECT_EQ(global.GetObject(EntryStore::kRelicBondIndex, {}).AsMap().size(), 2u);
  EXPECT_EQ(global.GetCsvString("ST_ChargeShop", "2", "iap_productID"), "gold.300");
  EXPECT_EQ(global.GetCsvIntList("ST_CharOpen", "1", "charIds").value_or(std::vector<int32_t>{}), (std::vector<int32_t>{1001, 1002}));
}

}  // namespace
}  // namespace game::protocol
