// Table loading in its fixed order and key columns, derived values, and the main-scene entry's decisions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "fixtures/TestFiles.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace game::protocol {
namespace {

// Serves table texts from the files map and logs each requested name, so a test decides which
// tables exist and can check the load order. The second source has nothing to offer, which leaves
// files as the only origin.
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
    // The installed source captures this, so it must be replaced before the fixture is destroyed;
    // a later load would otherwise call into a dead object.
    net::CsvTable::SetSources({}, {});
    app::QoMain::ResetClassState();
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> requested;
};

TEST_F(CsvLoadingTest, TablesInOrderWithTheirKeys) {
  files["ST_Exp"] = "lv,isChar,exp\n1,0,10\n1,1,20\n";
  // Partner 105 stands in rows 1 and 3 and partner 101 in row 2, whose maxid is empty. This gives
  // the relic index a repeat to report and a gap it has to tolerate.
  files["ST_ActorRelicGuanXiao"] = "id,maxid,partnerId\n1,3,105\n2,,101\n3,,105\n";
  core::LogSink::Capture capture;
  auto& global = app::QoMain::gGlobal();
  LoadAllCsv(global);
  auto tables = StartTables();
  // The table count and the last positions are fixed, so adding, removing or moving a table means
  // updating these checks as well.
  ASSERT_EQ(tables.size(), 61u);
  EXPECT_EQ(tables.front().name, "ST_Char");
  EXPECT_EQ(tables[59].name, "ST_Image");
  EXPECT_EQ(tables[59].key, "orgName");
  EXPECT_EQ(tables.back().name, "ST_BoeingReward");
  // Localisation and constants first, then the tables in order.
  std::vector<std::string> expected = {"ST_Localization", "ST_ValueConst"};
  for (const auto& t : tables) expected.emplace_back(t.name);
  std::vector<std::string> seen;
  // A table may be asked for several times in a row, so neighbouring repeats are folded into one.
  // A name that comes back after another table stays in the list and fails the comparison.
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
  // Three rows give two entries: 105 maps to row 1, since row 3 is dropped as a repeat, and 101
  // maps to row 2.
  EXPECT_EQ(index.AsMap().size(), 2u);
  EXPECT_EQ(*index.AsMap().Get(int64_t{105}), core::Value(1));
  EXPECT_EQ(*index.AsMap().Get(int64_t{101}), core::Value(2));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "listed twice"));
  // No table supplied above holds these three values, so they must be present without any rows.
  // The defaults passed to the getters differ from them, which shows that they really are stored.
  EXPECT_EQ(global.GetInt(EntryStore::kTopVipLevel, 0), 15);
  EXPECT_EQ(global.GetInt(EntryStore::kElectionEndHour, 0), 19);
  EXPECT_EQ(global.GetString(EntryStore::kElectionWeekday, ""), "Sunday");
}

// The counter belongs to the caller and is passed back in on each call, so every memory size
// starts with its own zero. At 2000 the first unload falls on call 10 and 40 calls give 4 unloads;
// at 1400 each call unloads.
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
  EXPECT_EQ(GuideLineToStart(15, 10007, 20002), 15);
  EXPECT_EQ(GuideLineToStart(15, 10007, 20001), std::nullopt);
  EXPECT_EQ(GuideLineToStart(15, 20001, 0), std::nullopt);
  EXPECT_EQ(GuideLineToStart(17, 10014, 0), std::nullopt);
  // The first argument is the guide mark and the second the level. Mark 50 gives no line even at
  // level 99, while mark 53 opens exactly at level 18.
  EXPECT_EQ(StageGuideLine(50, 99), std::nullopt);
  EXPECT_EQ(StageGuideLine(53, 18), 53);
  EXPECT_EQ(StageGuideLine(53, 17), std::nullopt);
  EXPECT_EQ(StageGuideLine(61, 37), 61);
}

TEST(MainSceneEntryTest, DayNumberAndChatStrip) {
  // Created at 23:59 UTC+8; one minute later on a UTC+8 client clock it is day 2.
  const uint32_t created = 1700000000u - (1700000000u + 28800) % 86400 + 86340;
  // The moment 1700000000 lies 22400 seconds into its UTC+8 day, so created becomes 1700000000 -
  // 22400 + 86340 = 1700063940. The client time is in local ticks, hence the added 28800 seconds,
  // while created stays in UTC. The 64-bit cast comes first because ticks do not fit into 32 bits.
  const int64_t later = core::Ticks::kUnixEpoch + (int64_t{created} + 60 + 28800) * core::Ticks::kPerSecond;
  EXPECT_EQ(AccountDayNumber(created, later), 2);
  // Going back 120 seconds lands on 23:58 of the creation day, which still counts as day 1.
  // Calendar days in UTC+8 are counted, not spans of 24 hours.
  EXPECT_EQ(AccountDayNumber(created, later - 120 * core::Ticks::kPerSecond), 1);
  // A 4:3 screen moves the strip by 90, a 16:9 screen leaves it at 0.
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
    // The file name without its extension is the key, because the loader asks for tables by that
    // name: ST_Char.csv is served as ST_Char.
    files[entry.path().stem().string()] = testfiles::ReadFile(entry.path());
  }
  // A missing table loads as empty without an error, so an empty folder would pass the error count
  // below. This check makes sure that real tables were read.
  ASSERT_TRUE(files.contains("ST_Localization"));
  core::LogSink::Capture capture;
  auto& global = app::QoMain::gGlobal();
  LoadAllCsv(global);
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 0u);
  for (std::string_view key : {"MSG_CONNECT_FAIL", "MSG_SERVER_MAINTENANCE", "MSG_BACK2LOGIN", "MSG_LOGIN_FAILD",
                               "MSG_LOADING_TIPS18", "MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"}) {
    // An answer equal to the key is taken as a missing text.
    EXPECT_NE(global.GetMsg(key), key) << key;
  }
  EXPECT_EQ(global.GetObject(EntryStore::kRelicBondIndex, {}).AsMap().size(), 2u);
  EXPECT_EQ(global.GetCsvString("ST_ChargeShop", "2", "iap_productID"), "gold.300");
  EXPECT_EQ(global.GetCsvIntList("ST_CharOpen", "1", "charIds").value_or(std::vector<int32_t>{}),
            (std::vector<int32_t>{1001, 1002}));
}

// The last step of entering the main scene: inputs in, the plan's decisions out.
// The open generals come with the server's record: rows by the days since it opened or their start date, then the
// VIP rows up to the account's level, each id once; without an opening moment nothing is stored.
TEST(OpenPartnersTest, RowsByOpeningDayAndDateThenVipRows) {
  // Registered records and class state outlive a single test. They are cleared here and again at
  // the end, so that the ids 1,1 and 9,1 neither meet older records nor stay behind for later
  // tests.
  net::DynNetObject::ClearAll();
  app::QoMain::ResetClassState();
  auto& global = app::QoMain::gGlobal();
  // Puts a parsed table straight into the global store, bypassing the table sources. A failed
  // ASSERT leaves only this lambda, not the whole test.
  auto table = [&](std::string_view name, std::string_view text, std::string_view key) {
    auto loaded = net::CsvTable::FromText(name, text, key);
    ASSERT_TRUE(loaded) << loaded.error();
    global.gCsvs[std::string(name)] = std::make_shared<net::CsvTable>(loaded.value());
  };
  // Rows 1 and 2 have no start date and go by their day, 1 and 3. Rows 3 and 4 have one, and it
  // overrides the day: row 3 opens on March 1 despite day 9, and row 4 stays closed until March 5
  // despite day 1.
  table("ST_CharOpen",
        "id,maxid,openWeekDay,starDate,charIds\n1,4,1,,1001|1002\n2,,3,,1003|1001\n3,,9,2026-03-01 10:00:00,1005\n"
        "4,,1,2026-03-05,1009\n",
        "id");
  // At VIP level 1 the rows 0 and 1 apply, giving 1006, 1003 and 1007; 1008 needs level 2.
  table("ST_VipList", "vip,partnerIds\n0,1006\n1,1003|1007\n2,1008\n", "vip");
  // Opened at midnight of 2026-03-01 in UTC+8; the client's zone is UTC+8 and its clock right.
  const int64_t opened = core::Ticks::ToUnixSeconds(core::FromCivil(2026, 2, 28, 16));
  // The clock stands at the opening plus 172799 seconds, which is March 2, 23:59:59 in UTC+8. That
  // is the last second of the second day, so the row for day 3 is still closed.
  core::ManualWallClock clock(core::Ticks::FromUnixSeconds(opened + 2 * 86400 - 1), 8 * core::Ticks::kPerHour);
  core::WallClock::ScopedDefault installed(clock);
  prototest::RecordingHost host;
  ProcessNetwork pn(global, host);
  RegisterMainSceneEntry(pn);
  auto send = [&](const std::string& json) { pn.CB_Dispatch(net::JsonCodec::Decode(json)); };
  auto open = [&] {
    std::vector<int32_t> ids;
    core::Value list = global.GetObject(reddot::openPartnerIds, core::Value());
    if (list.IsList())
      for (const auto& id : list.AsList()) ids.push_back(static_cast<int32_t>(id.ToInt64().value_or(-1)));
    return ids;
  };

  // The account comes before the server's record, so its VIP level is known when the opening
  // moment arrives and the list is built.
  send(R"({"func":1,"subFunc":"Account","NetObject":{"RPCNetID":"1,1","ClassID":1,"vip":1}})");
  // An opening time of 0 means there is no opening moment: the ready flag stays unset and no list
  // is stored.
  send(R"({"func":1,"subFunc":"Global","NetObject":{"RPCNetID":"9,1","serverOpenTime":0}})");
  EXPECT_FALSE(pn.GetBool(reddot::openPartnersReady, false));
  EXPECT_TRUE(open().empty());

  const std::string global1 =
      R"({"func":1,"subFunc":"Global","NetObject":{"RPCNetID":"9,1","serverOpenTime":)" + std::to_string(opened) + "}}";
  send(global1);
  EXPECT_TRUE(pn.GetBool(reddot::openPartnersReady, false));
  // Row 1 gives 1001 and 1002, row 3 gives 1005 by its date, then the VIP rows add 1006, 1003 and
  // 1007. Here 1003 comes from the VIP row alone.
  EXPECT_EQ(open(), (std::vector<int32_t>{1001, 1002, 1005, 1006, 1003, 1007}));
  clock.AdvanceSeconds(1);  // two days after the opening: row 2 opens
  pn.Call("RefreshOpenPartners");
  // Row 2 now adds 1003 ahead of 1005, in table order. Its 1001 and the 1003 of the VIP row are
  // repeats and are left out, so 1003 moves forward instead of appearing twice.
  EXPECT_EQ(open(), (std::vector<int32_t>{1001, 1002, 1003, 1005, 1006, 1007}));
  net::DynNetObject::ClearAll();
  app::QoMain::ResetClassState();
}

TEST(EnterMainSceneFinalTest, PlanByCase) {
  // One row of the plan table: set changes fresh inputs, and the other fields are the expected
  // decisions. An empty line means that no guide line may start.
  struct Case {
    const char* what;
    std::function<void(EnterFinalInputs&)> set;
    bool roleCreation, logEnterServer, step12;
    std::optional<int32_t> line;
    bool otherGuide;
  };
  const Case cases[] = {
      {"role not created: creation only",
       [](auto& in) {
         in.roleCreated = false;
         in.guideLine = 3;
       },
       true, false, false, std::nullopt, false},
      {"no-guide switch",
       [](auto& in) {
         // The switch stops the guide line but not the log.
         in.noGuide = 1;
         in.guideLine = 3;
       },
       false, true, false, std::nullopt, false},
      {"an early line starts", [](auto& in) { in.guideLine = 5; }, false, true, false, 5, false},
      {"line 11 waits for stage 10007",
       [](auto& in) {
         in.guideLine = 11;
         in.serverSwitches = 2;
         in.dayNumber = 5;
         in.highestNormalStage = 10005;
       },
       false, true, false, std::nullopt, false},
      {"line 11 at stage 10007",
       [](auto& in) {
         in.guideLine = 11;
         in.serverSwitches = 2;
         in.dayNumber = 5;
         in.highestNormalStage = 10007;
       },
       false, true, false, 11, false},
      {"line 11 without the server switch becomes 12",
       [](auto& in) {
         in.guideLine = 11;
         in.highestNormalStage = 10009;
       },
       false, true, true, 12, false},
      {"line 11 after day 9 becomes 12",
       [](auto& in) {
         in.guideLine = 11;
         in.serverSwitches = 2;
         in.dayNumber = 10;
         in.highestNormalStage = 10007;
       },
       false, true, true, std::nullopt, false},
      {"elite line 15",
       [](auto& in) {
         in.guideLine = 15;
         in.highestEliteStage = 20002;  // the guided elite stage won
       },
       false, true, false, 15, false},
      {"stage guide by mark and level",
       [](auto& in) {
         in.guideLine = 20;
         in.guideMark37 = 53;
         in.level = 18;
       },
       false, true, false, 53, false},
      {"stage guide below its level",
       [](auto& in) {
         in.guideLine = 20;
         in.guideMark37 = 53;
         in.level = 17;
       },
       false, true, false, std::nullopt, false},
      {"mark 50 never starts a line",
       [](auto& in) {
         in.guideLine = 20;
         in.guideMark37 = 50;
         in.level = 99;
       },
       false, true, false, std::nullopt, false},
      {"second guide when nothing runs",
       [](auto& in) {
         in.guideLine = 20;
         in.guidePopupCount = 1;
       },
       false, true, false, std::nullopt, true},
      {"second guide already seen",
       [](auto& in) {
         in.guideLine = 20;
         in.guidePopupCount = 1;
         in.guideMark38 = 2;
       },
       false, true, false, std::nullopt, false},
      {"second guide not while a line starts",
       [](auto& in) {
         in.guideLine = 5;
         in.guidePopupCount = 1;
       },
       false, true, false, 5, false},
      {"a stage line counts as running",
       [](auto& in) {
         in.guideLine = 20;
         in.guideMark37 = 60;
         in.level = 33;
         in.guidePopupCount = 1;
         // No guide is active yet, but mark 60 at level 33 is about to start one, and that already
         // blocks the second guide.
         in.guideActive = 0;
       },
       false, true, false, 60, false},
      {"second guide not while a guide runs",
       [](auto& in) {
         in.guideLine = 20;
         in.guidePopupCount = 1;
         in.guideActive = 1;
       },
       false, true, false, std::nullopt, false},
  };
  for (const auto& c : cases) {
    // The inputs are rebuilt for each case, so no setting leaks into the next one.
    EnterFinalInputs in;
    in.guideLine = 9;
    c.set(in);
    EnterFinalPlan plan = PlanEnterMainSceneFinal(in);
    EXPECT_EQ(plan.roleCreation, c.roleCreation) << c.what;
    EXPECT_EQ(plan.logEnterServer, c.logEnterServer) << c.what;
    EXPECT_EQ(plan.sendGuideStep12, c.step12) << c.what;
    EXPECT_EQ(plan.guideLine, c.line) << c.what;
    EXPECT_EQ(plan.otherGuide, c.otherGuide) << c.what;
  }
}

TEST(EnterMainSceneFinalTest, PushTopicAliasAndNotice) {
  EnterFinalInputs in;
  in.noGuide = 1;
  EXPECT_FALSE(PlanEnterMainSceneFinal(in).subscribeTopic);  // the push client has not registered
  in.pushRegistered = true;
  in.aliasServer = 7;
  in.aliasPlayer = 12345;
  EnterFinalPlan plan = PlanEnterMainSceneFinal(in);
  EXPECT_EQ(plan.subscribeTopic, true);
  EXPECT_EQ(plan.pushTopic, "MiPushTopic0");
  // The server number is padded to three digits and the player number to ten: 7 becomes 007 and
  // 12345 becomes 0000012345.
  EXPECT_EQ(plan.pushAlias, "MiPushAlias0070000012345");
  in.pushEnable0 = 0;
  // Once the client is registered, a disabled push setting turns the choice to false; the topic is
  // then to be switched off.
  EXPECT_EQ(PlanEnterMainSceneFinal(in).subscribeTopic, false);

  // The prompt needs both the switch and a link. Each is missing once below, and only the
  // combination shows it.
  in.noticeSwitch = 1;
  EXPECT_FALSE(PlanEnterMainSceneFinal(in).noticePrompt);  // no link
  in.noticeLink = "https://example.invalid/notice";
  EXPECT_TRUE(PlanEnterMainSceneFinal(in).noticePrompt);
  in.noticeSwitch = 0;
  EXPECT_FALSE(PlanEnterMainSceneFinal(in).noticePrompt);
}

TEST(EnterMainSceneFinalTest, RunsTheStepsInOrderAndTheFixedOnesAlways) {
  // Every action appends a short text to one list, so a single comparison checks the steps, their
  // arguments and their order together.
  std::vector<std::string> done;
  EnterFinalActions a;
  a.showRoleCreation = [&] { done.push_back("role"); };
  a.callDelayed = [&](std::string_view op, float delay) {
    // The delay is cut to whole seconds for the text, so LogEnterServer@2 would also match a delay
    // of 2.5.
    done.push_back(std::string(op) + "@" + std::to_string(int(delay)));
  };
  a.sendTutorialStep = [&](int32_t step) { done.push_back("step" + std::to_string(step)); };
  a.startGuideLine = [&](int32_t line) { done.push_back("line" + std::to_string(line)); };
  a.startMusic = [&] { done.push_back("music"); };
  a.unloadAssets = [&] { done.push_back("unload"); };
  a.retryPayments = [&] { done.push_back("pay"); };
  a.placeMarquees = [&] { done.push_back("marquees"); };
  a.pushTopic = [&](std::string_view topic, bool on) {
    done.push_back(std::string(on ? "+" : "-") + std::string(topic));
  };
  a.pushAlias = [&](std::string_view alias) { done.push_back(std::string(alias)); };
  a.noticePrompt = [&] { done.push_back("notice"); };

  EnterFinalPlan plan;
  plan.roleCreation = true;
  RunEnterMainSceneFinal(plan, a);
  // Music, unloading, payments and marquees are not asked for by the plan and still run, even when
  // only role creation is set.
  EXPECT_EQ(done, (std::vector<std::string>{"role", "music", "unload", "pay", "marquees"}));

  // The list must be emptied, or the steps of the first run would stand in front of the second.
  done.clear();
  plan = {};
  plan.logEnterServer = plan.sendGuideStep12 = plan.otherGuide = plan.noticePrompt = true;
  plan.guideLine = 12;
  // False is an order to switch the topic off, recorded with a minus sign. The first plan left the
  // push fields unset and sent nothing.
  plan.subscribeTopic = false;
  plan.pushTopic = "MiPushTopic0";
  plan.pushAlias = "MiPushAlias001";
  RunEnterMainSceneFinal(plan, a);
  EXPECT_EQ(done, (std::vector<std::string>{"LogEnterServer@2", "step12", "line12", "line100", "music", "unload", "pay",
                                            "marquees", "-MiPushTopic0", "MiPushAlias001", "notice"}));
}

TEST(EnterMainSceneFinalTest, InputsFromTheStores) {
  app::QoMain::ResetClassState();
  auto& global = app::QoMain::gGlobal();
  EXPECT_TRUE(ReadEnterFinalInputs(global, 0).roleCreated);  // no record: no role creation forced, no guides
  // Without an account record guides are switched off, so the later planning starts none.
  EXPECT_EQ(ReadEnterFinalInputs(global, 0).noGuide, 1);
  // Mask1 is 2, binary 10, so only bit 1 is set. Entries 37 and 38 of values become the two guide
  // marks, and serverId and playerId feed the push alias.
  global.SetObject(
      store::AccountRecord,
      core::Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
          R"({"Mask1":2,"LV":18,"guideStep":11,"values":{"37":53,"38":2},"guidePopupCount":1,"serverId":3,"playerId":9})"))));
  global.SetObject(store::GlobalRecord,
                   core::Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"switchBits":2})"))));
  // The highest normal stage is read from a global integer, not from the account record.
  global.SetInt(EnterKeys::kStageProgress, 10007);
  EnterFinalInputs in = ReadEnterFinalInputs(global, 0);
  EXPECT_FALSE(in.roleCreated);  // bit 0 of Mask1 is clear
  EXPECT_EQ(in.level, 18);
  EXPECT_EQ(in.guideLine, 11);
  EXPECT_EQ(in.guideMark37, 53);
  EXPECT_EQ(in.guideMark38, 2);
  EXPECT_EQ(in.guidePopupCount, 1);
  EXPECT_EQ(in.serverSwitches, 2u);
  EXPECT_EQ(in.highestNormalStage, 10007);
  EXPECT_EQ(in.aliasServer, 3);
  EXPECT_EQ(in.aliasPlayer, 9);
  app::QoMain::ResetClassState();
}

}  // namespace
}  // namespace game::protocol
