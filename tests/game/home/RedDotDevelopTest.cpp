// Development hints: derived general fields, equipment and development hints, new items, tokens, campaign progress.
#include <map>

#include "engine/render/TextLayout.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "tests/game/home/RedDotTest.h"

namespace {

using namespace reddottest;

// Fixture for the development hints. SetUp supplies the character, experience and constant tables
// that the operations read, and FakeCheck stands in for single hint checks so that a test can
// assert which ones ran, for whom and in what order.
class DevelopTest : public RedDotTest {
 protected:
  void SetUp() override {
    RedDotTest::SetUp();
    // The tests rely on these cells: skills are separated by "|" and 1005 has none, which must
    // give an empty list. The recruit cell is the number of items needed, 10 for 1004.
    Table("ST_Char",
          "id,name,speed,skills,zizhi,recruit\n1003,Lead,90,11|12,3,10\n1004,Guan,80,21,4,10\n"
          "1005,Zhang,70,,4,30\n",
          "id");
    // The key joins a level and the zizhi cell of the general: "5_3" serves 1003 at level 5, and
    // "7_4" serves both 1004 and 1005 at level 7.
    Table("ST_Exp", "id,exp\n5_3,500\n7_4,700\n", "id");
    // A display name is written when the general's PRCMask list contains this value: "4" and "3,4"
    // qualify, while "8" or no mask leaves the name out.
    auto consts = net::CsvTable::FromText("ValueConst", "name,value\nMask_Partner_ShengPinMask,4\n", "name");
    ASSERT_TRUE(consts);
    global.gConstValue = std::make_shared<net::CsvTable>(consts.value());
  }
  // Checks registered by name that light the flags of the ids listed for them, recording every call.
  void FakeCheck(const std::string& op, const std::string& flag, std::set<int32_t> lit, size_t idArg) {
    // The names and the id set are captured by value because the operation runs long after
    // FakeCheck has returned. It also holds the fixture pointer, so it must not be called once the
    // test is over.
    pn.RegisterOperation(op, [this, op, flag, lit, idArg](engine::binding::Rest rest) {
      const std::vector<Value>& args = rest.values;
      int32_t id = 0;
      if (idArg < args.size()) {
        // The checks get their general either as a record or as a plain id, so both forms are
        // accepted. A missing or non-numeric argument is recorded as 0.
        if (auto* r = net::AsRecord(args[idArg]))
          id = r->GetInt("partnerId", 0);
        else
          id = args[idArg].ToInt32().value_or(0);
      }
      checks.push_back(op + " " + std::to_string(id));
      // Written on a miss too, so a flag lit for one general is put out again when the next one is
      // checked.
      pn.SetBool(flag, lit.count(id) > 0);
    });
  }
  std::vector<std::string> checks;
};

TEST_F(DevelopTest, DerivedFieldsOfAGeneral) {
  Account(R"({"nickName":"Me","leaderKind":0})");
  // The colour follows the shengPin band and the number after "+" counts steps inside it: 10 has
  // no suffix, 14 in the same colour has "+ 4", and 26 opens a new colour without one. General
  // 1003 shows the account's nickname instead of the table's "Lead".
  struct Case {
    const char* general;
    const char* name;  // nullptr: not written
    int speed;
    const char* skills;
    int exp;
  } cases[] = {
      {R"({"partnerId":1004,"shengPin":1,"level":7,"PRCMask":"4"})", "[19FF00]Guan[-]", 80, "[21]", 700},
      {R"({"partnerId":1004,"shengPin":2,"level":7,"PRCMask":"4"})", "[19FF00]Guan+ 1 [-]", 80, "[21]", 700},
      {R"({"partnerId":1004,"shengPin":5,"PRCMask":"4"})", "[00A6FF]Guan+ 2 [-]", 80, "[21]", 0},
      {R"({"partnerId":1004,"shengPin":9,"PRCMask":"3,4"})", "[FF00FF]Guan+ 3 [-]", 80, "[21]", 0},
      {R"({"partnerId":1004,"shengPin":14,"PRCMask":"4"})", "[E6B400]Guan+ 4 [-]", 80, "[21]", 0},
      {R"({"partnerId":1004,"shengPin":25,"PRCMask":"4"})", "[DC3232]Guan+ 10 [-]", 80, "[21]", 0},
      {R"({"partnerId":1004,"shengPin":26,"PRCMask":"4"})", "[E6FFFF]Guan[-]", 80, "[21]", 0},
      {R"({"partnerId":1003,"shengPin":10,"level":5,"PRCMask":"4"})", "[E6B400]Me[-]", 90, "[11, 12]", 500},
      {R"({"partnerId":1004,"shengPin":3,"level":7,"PRCMask":"8"})", nullptr, 80, "[21]", 700},
      {R"({"partnerId":1005,"level":7})", nullptr, 70, "[]", 700},
  };
  for (const auto& c : cases) {
    // Each case starts from a new record, so the defaults "(none)" and -1 below reveal a field
    // that was not written. Without a level, expToNext is still written, as 0.
    auto general = RecordOf(c.general);
    pn.Call("FillPartnerDerivedFields", {Value(general)});
    EXPECT_EQ(general->GetString("displayName", "(none)"), c.name ? c.name : "(none)") << c.general;
    EXPECT_EQ(general->GetInt("speed", -1), c.speed) << c.general;
    EXPECT_EQ(general->GetObject("skills", Value()).DebugString(), c.skills) << c.general;
    EXPECT_EQ(general->GetInt("expToNext", -1), c.exp) << c.general;
  }
  // The player's own name is outside text: its markup shows literally inside the grade's colour.
  Account(R"({"nickName":"[ff0000]Me","secondLeader":0})");
  auto leader = RecordOf(R"({"partnerId":1003,"shengPin":10,"PRCMask":"4"})");
  pn.Call("FillPartnerDerivedFields", {Value(leader)});
  EXPECT_EQ(leader->GetString("displayName", ""), "[E6B400]" + engine::render::EscapeMarkup("[ff0000]Me") + "[-]");
  // A missing experience row is logged once, not per general.
  core::LogSink::Capture capture;
  // Neither level has a row. Using two different ones shows that the single log entry covers the
  // whole table and not each missing key.
  pn.Call("FillPartnerDerivedFields", {Value(RecordOf(R"({"partnerId":1004,"level":99})"))});
  pn.Call("FillPartnerDerivedFields", {Value(RecordOf(R"({"partnerId":1004,"level":98})"))});
  EXPECT_EQ(capture.Texts().size(), 0u) << "already logged by the cases above";
}

TEST_F(DevelopTest, EquipHintsWaitForTheBottomMenuAndSkipFollowers) {
  Account(R"({"money":50,"values":{"20":3,"28":4}})");
  pn.Call("RefreshLineupEquipRelicHints");
  // Without the bottom menu the operation does no work and schedules itself again in half a
  // second.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PN.RefreshLineupEquipRelicHints/0 after 0.5"}));

  host.cached.insert("BottomMenuPanel");
  Clear();
  {
    core::LogSink::Capture capture;
    pn.Call("RefreshLineupEquipRelicHints");
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "partners==null"));
  }

  Table("ST_Item", "id,useValue\n4201,10\n4212,7\n", "id");
  // 1005 is a follower of 1003, and the 0 is an empty slot. So 1005 gets no equipment check
  // although it is in the partner list.
  Partners(R"([{"partnerId":1003,"followerIds":[1005,0]},{"partnerId":1004},{"partnerId":1005}])");
  std::vector<std::string> args;
  pn.RegisterOperation("CheckEquipHints", [&](engine::binding::Rest rest) {
    const std::vector<Value>& a = rest.values;
    std::string text;
    for (size_t i = 0; i < a.size(); ++i) {
      if (i == 2 || i == 5) continue;  // the general and the item table
      text += a[i].DebugString() + " ";
    }
    args.push_back(text);
    int32_t id = a[1].ToInt32().value_or(0);
    // Lights one slot flag, so that the summary equipHint1003 can be seen to come from the slots.
    if (id == 1003) pn.SetBool("equipHint1003_2", true);
    return Value();
  });
  pn.SetBool("equipHint1005_4", true);  // a follower's stale hint
  // These two flags of 1004 are set by hand and the fake check leaves them alone, so they test
  // that the summaries pick up relic and awaken flags as well.
  pn.SetBool("equipHint1004_Relic", true);
  pn.SetBool("awakenHint1004_0", true);
  {
    core::LogSink::Capture capture;
    pn.Call("RefreshLineupEquipRelicHints");
    EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "items==null"));
  }
  EXPECT_TRUE(args.empty());
  EXPECT_EQ(Bool("equipHint1005_4"), 0) << "the follower's flags are cleared before the item check";

  Items(R"([{"itemId":4201,"count":2},{"itemId":4212,"count":1}])");
  host.shown = {"PanelPartnerDevelop", "BottomMenuPanel", "MainCityPanel"};
  Clear();
  pn.Call("RefreshLineupEquipRelicHints");
  // 50 is the money. The two item totals are count times useValue: 2 x 10 = 20 for item 4201 and 1
  // x 7 = 7 for item 4212. The closing 3 and 4 are the account values 20 and 28.
  EXPECT_EQ(args, (std::vector<std::string>{"50 1003 20 7 3 4 ", "50 1004 20 7 3 4 "}));
  EXPECT_EQ(Bool("equipHint1003"), 1);
  EXPECT_EQ(Bool("awakenHint1003"), 0);
  EXPECT_EQ(Bool("equipHint1004"), 1) << "the relic hint counts";
  EXPECT_EQ(Bool("awakenHint1004"), 1);
  EXPECT_EQ(Bool("equipHint1005"), 0);
  EXPECT_EQ(Bool(reddot::anyEquipHint), 1);
  EXPECT_EQ(Bool(reddot::anyAwakenHint), 1);
  // Follower slots first, then per general awaken before equip, then the totals.
  std::vector<std::string> tail(writes.end() - 8, writes.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"awakenHint1003=0", "equipHint1003=1", "awakenHint1004=1", "equipHint1004=1",
                                      "awakenHint1005=0", "equipHint1005=0", "anyAwakenHint=1", "anyEquipHint=1"}));
  // Clearing starts at slot 0, although only slot 4 had been set.
  EXPECT_EQ(writes.front(), "equipHint1005_0=0");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PanelPartnerDevelop.Refresh/0", "BottomMenuPanel.RefreshEquipDots/0",
                                                  "MainCityPanel.RefreshRedDots/0"}));
}

TEST_F(DevelopTest, DevelopHintsStopAtTheFirstCheckThatHits) {
  // The last argument is the position at which this check receives its general; it differs from
  // check to check.
  FakeCheck("CheckPromoteHint", "promoteHint", {1003}, 2);
  FakeCheck("CheckExpItemHint", "expItemHint", {}, 1);
  FakeCheck("CheckStarUpHint", "starUpHint", {}, 2);
  FakeCheck("CheckSkillUpHint", "skillUpHint", {}, 3);
  FakeCheck("CheckFollowerSlotHint", "followerSlotHint", {1003, 1004}, 0);
  Partners(R"([{"partnerId":1003},{"partnerId":1004}])");
  Items(R"([])");
  // The lineup holds an empty slot (0) and an id that is not among the partners (7777). Both must
  // be passed over without a check.
  Account(R"({"lineup":[1003,0,1004,7777]})");
  pn.Call("RefreshPartnerDevelopHints");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PN.RefreshPartnerDevelopHints/0 after 0.5"}));

  host.cached.insert("BottomMenuPanel");
  host.shown = {"MainCityPanel", "PanelPartnerList"};
  // In the first case 1003 hits on the promote check, so its other checks are skipped, while 1004
  // misses four times and hits on the last one. With value 14 at 19 the skill check drops out. An
  // empty lineup runs no check and still switches the common dot off.
  struct Case {
    const char* account;
    std::vector<std::string> checks;
    std::vector<std::string> dots;
  } cases[] = {
      // Counter 14 at its default (20): the skill check runs for the second general.
      {R"({"lineup":[1003,0,1004,7777]})",
       {"CheckPromoteHint 1003", "CheckPromoteHint 1004", "CheckExpItemHint 1004", "CheckStarUpHint 1004",
        "CheckSkillUpHint 1004", "CheckFollowerSlotHint 1004"},
       {"BottomMenuPanel.SetGeneralDot(1003,true)", "BottomMenuPanel.SetGeneralDot(1004,true)",
        "BottomMenuPanel.SetGeneralsDot(true)", "MainCityPanel.RefreshRedDots()"}},
      {R"({"lineup":[1004],"values":{"14":19}})",
       {"CheckPromoteHint 1004", "CheckExpItemHint 1004", "CheckStarUpHint 1004", "CheckFollowerSlotHint 1004"},
       {"BottomMenuPanel.SetGeneralDot(1004,true)", "BottomMenuPanel.SetGeneralsDot(true)",
        "MainCityPanel.RefreshRedDots()"}},
      {R"({"lineup":[]})", {}, {"BottomMenuPanel.SetGeneralsDot(false)", "MainCityPanel.RefreshRedDots()"}},
  };
  for (const auto& c : cases) {
    Account(c.account);
    checks.clear();
    Clear();
    pn.Call("RefreshPartnerDevelopHints");
    EXPECT_EQ(checks, c.checks) << c.account;
    EXPECT_EQ(host.withArgs, c.dots) << c.account;
    // This refresh is scheduled with a zero delay rather than called directly, so it stands last
    // in calls and is absent from withArgs.
    EXPECT_EQ(host.calls.back(), "PanelPartnerList.RefreshOwnedMarks/0 after 0.00");
  }
}

// The lineup is empty, so no development hint can light the common dot and it shows the recruit
// condition alone. General 1004 needs 10 items: 10 light it, 9 do not.
TEST_F(DevelopTest, ARecruitableGeneralLightsTheGeneralsDot) {
  host.cached.insert("BottomMenuPanel");
  Account(R"({"lineup":[]})");
  Partners(R"([{"partnerId":1003}])");
  struct Case {
    const char* open;
    const char* items;
    bool lit;
  } cases[] = {
      {"[1003,1004]", R"([{"itemId":1004,"count":10}])", true},
      {"[1003,1004]", R"([{"itemId":1004,"count":9}])", false},
      {"[1003]", R"([{"itemId":1003,"count":99}])", false},  // already owned
      {"[1006]", R"([{"itemId":1006,"count":99}])", false},  // no recruit cell: never free
      {"[1004]", R"([])", false},
  };
  for (const auto& c : cases) {
    global.SetObject(reddot::openPartnerIds, Json(c.open));
    Items(c.items);
    Clear();
    pn.Call("RefreshPartnerDevelopHints");
    // With nobody in the lineup no dot of a single general comes first, so the common dot is the
    // first recorded call.
    EXPECT_EQ(host.withArgs.at(0), std::string("BottomMenuPanel.SetGeneralsDot(") + (c.lit ? "true" : "false") + ")")
        << c.open << c.items;
  }
}

TEST_F(DevelopTest, NewUsableItemsAndTokens) {
  Table("ST_Item", "id,Type,useType\n1,2,1\n2,2,4\n3,2,8\n4,2,2\n5,1,1\n6,2,1\n", "id");
  // Item 1 is unseen and item 3 has no seen field, which counts as unseen. The others drop out: 2
  // is seen, 4 has use type 2, 5 has Type 1, 6 has count 0 and 4101 has no table row.
  Items(R"([{"itemId":1,"count":2,"seen":0},{"itemId":2,"count":1,"seen":1},{"itemId":3,"count":4},)"
        R"({"itemId":4,"count":3,"seen":0},{"itemId":5,"count":1,"seen":0},{"itemId":6,"count":0,"seen":0},)"
        R"({"itemId":4101,"count":1}])");
  pn.Call("CountNewUsableItems");
  EXPECT_EQ(Flag(reddot::newItemCount), 2) << "items 1 and 3: usable, held and not seen";
  Value items = global.GetObject(store::ItemMap, Value());
  // Reads back what the operation stored in the item records, with -1 for a field that was never
  // written. Pass only ids listed above, since the result of Get is dereferenced directly.
  auto lastCount = [&](int64_t id) { return net::AsRecord(*items.AsMap().Get(id))->GetInt("lastCount", -1); };
  EXPECT_EQ(lastCount(1), 2);
  EXPECT_EQ(lastCount(2), 1) << "seen items keep their count too";
  EXPECT_EQ(lastCount(4), -1) << "use type 2 is never new";

  host.shown = {"PanelHeroShowcase", "BottomMenuPanel"};
  pn.Call("RefreshTokenItemHints");
  EXPECT_EQ(Bool(reddot::token4100Held), 0);
  EXPECT_EQ(Bool(reddot::token4101Held), 1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"PanelHeroShowcase._VccO/0", "BottomMenuPanel.Refresh/0"}));
  // Without an item map the flag must go back to false and not keep its last state.
  global.SetObject(store::ItemMap, Value());
  pn.Call("RefreshTokenItemHints");
  EXPECT_EQ(Bool(reddot::token4101Held), 0);
}

TEST_F(DevelopTest, ChapterProgressOnlyGrows) {
  namespace home = game::home;
  host.cached = {"PanelStageDetail", "PanelDailyQuest", "BottomMenuPanel"};
  auto group = [](std::string_view json) {
    auto g = core::MakeRef<net::DynNetGroup>();
    // Named so that the parsed value stays alive while the loop walks its list.
    Value list = Json(json);
    for (const Value& v : list.AsList()) g->Add(core::MakeRef<net::DynNetObject>(v));
    return Value(g);
  };
  pn.Call(
      "UpdateChapterProgress",
      {group(R"([{"chapterId":2,"normalStage":20,"eliteStage":5},{"chapterId":1,"normalStage":10,"hardStage":3}])")});
  // Each difficulty takes its highest stage and that stage's chapter on its own: normal 20 comes
  // from chapter 2, hard 3 from chapter 1. Chapter 2 is listed first, so the later normal stage 10
  // must not replace 20.
  EXPECT_EQ(Flag(home::global::highestNormalStage), 20);
  EXPECT_EQ(Flag(reddot::highestNormalChapter), 2);
  EXPECT_EQ(Flag(reddot::highestEliteStage), 5);
  EXPECT_EQ(Flag(reddot::highestEliteChapter), 2);
  EXPECT_EQ(Flag(reddot::highestHardStage), 3);
  EXPECT_EQ(Flag(reddot::highestHardChapter), 1);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"PanelStageDetail.RefreshStars/0", "PanelDailyQuest.SelectDailyTabView/0"}))
      << "the develop hints stop without records";

  // A lower elite stage leaves both elite values, even with a higher chapter.
  Clear();
  // Elite 4 is below the stored 5 and changes nothing. Hard 4 beats 3, so its stage and chapter
  // move together.
  pn.Call("UpdateChapterProgress", {group(R"([{"chapterId":3,"eliteStage":4,"hardStage":4}])")});
  EXPECT_EQ(Flag(reddot::highestEliteStage), 5);
  EXPECT_EQ(Flag(reddot::highestEliteChapter), 2);
  EXPECT_EQ(Flag(reddot::highestHardStage), 4);
  EXPECT_EQ(Flag(reddot::highestHardChapter), 3);
  // Values that do not grow are not written again, and the normal stage missing from this entry
  // leaves its pair alone.
  EXPECT_EQ(writes, (std::vector<std::string>{"highestHardStage=4", "highestHardChapter=3"}));
}

}  // namespace
