// The target race's reward views headless on their templates, with tables of the test's own: the own block's tiers
// by the reached and claimed words and its claim; the first place's reward cells; the race entry of races 7, 13 and
// 14; the race calendar's fourteen rows and their dates.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/render/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

std::string Template(const std::string& name) {
  return testfiles::InterfaceTemplate("activities", name);
}
// JsonCodec::Decode gives the members and the DynNetObject makes them a record, the form in which
// the tests hand data both to the global store and to SetData's list.
Value Record(const std::string& json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// The account's UID. The ranking records below write the player's id as a literal 7 in their JSON,
// so changing this value means changing them too; otherwise the panel finds no own record.
constexpr int32_t kMe = 7;
// 2027-01-06 00:00 in the game's zone.
constexpr int64_t kOpened = 1'799'164'800;

// One race panel is opened per test and then driven from outside: Race stores the activity record
// and hands the panel a ranking, Claim calls the own block, and Text, ShownAt and At read the
// result back from the object tree. What the panel sends or tells the player ends up in sent and
// tips. The store and the item services are global, so the order store, SetData, Frame matters in
// each fill.
class TargetRaceRewardsTest : public ui::test::UiFixture {
 protected:
  // Templates, tables, services and the account record are all in place before the panel is shown
  // in the last lines, because the panel is built from them. A test that needs another table has
  // to load it before it opens the panel that reads it.
  void SetUp() override {
    game::activities::RegisterTargetRacePanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelDaBiao", "OneDaBiaoGeneralCell", "PanelServerOpenDayList", "OneDaBiaoRewardRow",
                             "PanelDaBiaoDetailRank", "OneDaBiaoDetailRow"})
      AddTemplate(name, Template(name));
    // Reward cells are made from PanelItemShow. Its template here holds a recording panel, so a
    // cell counts as one child of its parent without the real item display being set up.
    ui::test::RegisterRecordingPanel("TestItemCell");
    AddTemplate("PanelItemShow", PanelJson("PanelItemShow", "TestItemCell"));
    // Two texts whose exact form the tests rely on: the tier's prefix, and the date pattern with
    // {0} for the month and {1} for the day, which gives "1月6日" for 6 January.
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT,MSG_CONTENT_EN\n_hvPy,档位,Tier \n_srDf,{0}月{1}日,{0}/{1}\n";
    app::QoMain::gGlobal().LoadLocalization("ST_Localization");
    // The header has 23 columns: four for the race, five pairs of reward ids and numbers for the
    // places, and three triples for the personal tiers. Each row built below must fill them in
    // this order. Inside a cell "|" separates the parts of a list, so ids "2|3406" go with numbers
    // "1000|5".
    std::string races =
        "type,name,desc,openWeekDay,rewardIds1,rewardNums1,rewardIds2,rewardNums2,rewardIds3,rewardNums3,"
        "rewardIds4,rewardNums4,rewardIds5,rewardNums5,pesonal_desc1,pesonal_rewardIds1,pesonal_rewardNums1,"
        "pesonal_desc2,pesonal_rewardIds2,pesonal_rewardNums2,pesonal_desc3,pesonal_rewardIds3,pesonal_rewardNums3\n";
    for (int n = 1; n <= 14; ++n) {
      // Race 2's first place has one reward, race 3's three; the rest two.
      const std::string first = n == 2 ? "2,9" : n == 3 ? "2|3|4,1|1|1" : "2|3406,1000|5";
      // openWeekDay is the race's own number, so race n opens on day n. The first place's two
      // cells come from the string chosen above; the second place has two rewards and places three
      // to five one each, the same for every race.
      races += std::to_string(n) + ",Race" + std::to_string(n) + ",d," + std::to_string(n) + "," + first +
               ",2|3,1|1,2,1,2,1,2,1,t1,2102,1,t2,2102,2,t3,2102,3\n";
    }
    Table("ST_DaBiaoReward", races, "type");
    // The relation is written on one side: 1002 names 1001 as its partner, while 1001 names
    // nobody. Race 7's entry depends on this asymmetry.
    Table("ST_Char", "id,name,relationPartners,relationNames\n1001,A,,\n1002,B,1001,Brothers\n", "id");
    auto& services = game::items::ItemServices::Instance();
    // The services are a singleton that outlives the fixture, and the two lambdas below capture
    // this. The copy is taken before they are set, so that TearDown can put the former services
    // back before the fixture is gone.
    saved = services;
    // The operation's name arrives as a view and is copied into a string, so the log stays valid
    // after the call. The empty Value returned means that no answer comes back.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      sent.emplace_back(std::string(op), std::move(args));
      return Value();
    };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord,
                                     Record(R"({"UID":)" + std::to_string(kMe) + "}"));
    root = engine::GameObject::Create("Root");
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelDaBiao", root);
    Frame();
  }
  void TearDown() override { game::items::ItemServices::Instance() = saved; }
  // The text goes into the test's table files first, since loadCsv then reads it by name; key
  // names the column by which rows are looked up.
  void Table(const std::string& name, const std::string& csv, const char* key) {
    tables.files[name] = csv;
    app::QoMain::gGlobal().loadCsv(name, key);
  }
  // The race n running with its tier words, and the ranking with the player at `rank` (none for 0).
  void Race(int32_t n, int32_t reached, int32_t claimed, int32_t rank, const std::string& own = "") {
    // Race n keeps its reached word under key 2n-1 and its claimed word under 2n; key 29 holds the
    // number of the running race. Race 3 thus uses "5" and "6", and race 14 uses "27" and "28",
    // just below 29. In both words bit t stands for tier t, so 0b0110 means tiers 1 and 2.
    const std::string words = R"({"targetRace":{"29":)" + std::to_string(n) + R"(,")" + std::to_string(2 * n - 1) +
                              R"(":)" + std::to_string(reached) + R"(,")" + std::to_string(2 * n) + R"(":)" +
                              std::to_string(claimed) + "}}";
    // SetData's arguments carry no tier words, so the record has to be in the store before the
    // panel is filled.
    app::QoMain::gGlobal().SetObject(game::protocol::store::HuoDongRecord, Record(words));
    Value list = Value::MakeList();
    // Another player at rank 2 is in the list even when the player is not, so a call with rank 0
    // still leaves a ranking with somebody in it. A test that needs an empty list calls SetData
    // itself afterwards.
    list.AsList().push_back(Record(R"({"playerId":99,"rank":2,"playerName":"Other"})"));
    // With own given, its JSON replaces the generated record whole. The rank argument then just
    // decides whether the record is added, and the rank the panel sees is the one inside own.
    if (rank > 0)
      list.AsList().push_back(Record(
          own.empty() ? R"({"playerId":7,"rank":)" + std::to_string(rank) +
                            R"(,"playerName":"Me","generalIds":[1001],"generalLevels":[5],"generalStarValues":[2],)"
                            R"("generalPowers":[100],"generalNames":["A"],"generalValues":[5]})"
                      : own));
    Panel()->MemberCall("SetData", std::vector<Value>{Value(1), list});
    Frame();
  }
  // Looked up on each call instead of being kept, because one test closes the panel and opens it
  // again. The helpers below need the panel open and the path present in its template.
  ui::QoScirptBehaviour* Panel() const { return ui::QoScirptBehaviour::FindHotUpdatePanel("PanelDaBiao"); }
  engine::GameObject* At(std::string_view path) const { return Panel()->gameObject()->FindChild(path); }
  std::string Text(std::string_view path) const { return At(path)->GetComponent<engine::ui::UILabel>()->text(); }
  bool ShownAt(std::string_view path) const { return At(path)->activeSelf(); }
  // Both logs are emptied first, so whatever they hold afterwards comes from this one claim. The
  // method is called on the own block's behaviour directly, without a press on its button.
  void Claim() {
    tips.clear();
    sent.clear();
    At("Own")->GetComponent<ui::QoScirptBehaviour>()->MemberCall("ClaimTier");
  }

  engine::GameObject* root = nullptr;
  game::items::ItemServices saved;
  std::vector<std::string> tips;
  std::vector<std::pair<std::string, std::vector<Value>>> sent;
};

TEST_F(TargetRaceRewardsTest, OwnBlockTiersAndClaim) {
  const std::string tier = ui::GlobalStore().GetMsg("_hvPy");
  // Unranked: tier 1 short of its target; the claim refused while the block was never claimable.
  Race(1, 0, 0, 0);
  EXPECT_EQ(Text("Own/Tier"), tier + "1:");
  // The expected text is looked up in the same store that the panel uses, so the check is on the
  // key chosen and not on the wording.
  EXPECT_EQ(Text("Own/State"), ui::GlobalStore().GetMsg("_tnUs"));
  Claim();
  EXPECT_EQ(tips, std::vector<std::string>{ui::GlobalStore().GetMsg("_lA8p")});
  EXPECT_TRUE(sent.empty());

  struct Case {
    const char* what;
    int32_t reached, claimed, tier;
    bool allClaimed, mark;
    int32_t claims;  // the tier the claim sends; 0: refused
  } cases[] = {
      {"tiers 1 and 2 claimed, 3 not reached", 0b0110, 0b0110, 3, false, false, 0},
      {"tier 3 reached", 0b1110, 0b0110, 3, false, true, 3},
      {"all claimed", 0b1110, 0b1110, 3, true, false, 0},
  };
  // The cases run one after another on the same open panel, so each also checks that the block
  // leaves the state before it: the mark shown for tier 3 in the second case has to be hidden
  // again in the third.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Race(1, c.reached, c.claimed, 1);
    EXPECT_EQ(Text("Own/Rank"), "1");
    EXPECT_EQ(ShownAt("Own/AllClaimed"), c.allClaimed);
    EXPECT_EQ(ShownAt("Own/Claim/Mark"), c.mark);
    // Once everything is claimed the block shows AllClaimed, and the tier label's text is left
    // unchecked.
    if (!c.allClaimed) {
      EXPECT_EQ(Text("Own/Tier"), tier + std::to_string(c.tier) + ":");
    }
    Claim();
    if (c.claims == 0) {
      EXPECT_EQ(tips.size(), 1u);
      EXPECT_TRUE(sent.empty());
    } else {
      // An assertion and not an expectation, because the next lines index the first entry, which
      // does not exist when nothing was sent.
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].first, "SendTargetRaceTierClaim");
      // The claim's arguments are the race and then the tier, hence index 1. A value that is not
      // an integer reads as 0 and fails here, since this branch runs for a nonzero tier.
      EXPECT_EQ(sent[0].second[1].ToInt64().value_or(0), c.claims);
    }
  }
}

// The band of ranks 21 to 50 opens by the highest rank seen in the running race: kept through the race's fills,
// counted anew in the next race.
TEST_F(TargetRaceRewardsTest, TheHighestRankCountsAnewWithANewRace) {
  const std::string bandEmpty = ui::GlobalStore().GetMsg("MSG_DABIAO_BAND_EMPTY");
  // Opening is judged by the tips: a refused band adds the band-empty text, so its absence counts
  // as opened. Tips are cleared before the call and the detail panel is closed after it, which
  // keeps one probe from affecting the next.
  auto opensBand = [&] {
    tips.clear();
    Panel()->MemberCall("OpenDetailRanking", std::vector<Value>{Value(2)});
    Frame();
    const bool opened = std::find(tips.begin(), tips.end(), bandEmpty) == tips.end();
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelDaBiaoDetailRank", true);
    Frame();
    return opened;
  };
  // Rank 25 lies in band 2, which starts at 21, so the band opens.
  Race(1, 0, 0, 25);
  EXPECT_TRUE(opensBand()) << "rank 25 seen";
  // This list holds ranks 1 and 2 alone, so by itself it would not reach 21. The band opens
  // because the panel still remembers 25 from the previous fill of race 1.
  Race(1, 0, 0, 1);
  EXPECT_TRUE(opensBand()) << "the same race keeps its highest rank";
  Race(2, 0, 0, 1);
  EXPECT_FALSE(opensBand()) << "the next race has seen ranks 1 and 2 only";
}

// Names are shown as the players typed them, markup and all, on the podium.
TEST_F(TargetRaceRewardsTest, NamesShowTheirMarkupAsTyped) {
  const std::string name = "[ff0000]Red[-]";
  Value list = Value::MakeList();
  list.AsList().push_back(Record(R"({"playerId":7,"rank":1,"playerName":")" + name + R"("})"));
  list.AsList().push_back(Record(R"({"playerId":99,"rank":2,"playerName":")" + name + R"("})"));
  // Puts race 1's words in the store; its own ranking is then replaced by the list with the
  // marked-up names.
  Race(1, 0, 0, 0);
  Panel()->MemberCall("SetData", std::vector<Value>{Value(1), list});
  Frame();
  for (const char* path : {"Place1/Body/Name", "Place2/Name"}) {
    auto* label = At(path)->GetComponent<engine::ui::UILabel>();
    // A label reads [ff0000] as a colour, so the panel has to give it the escaped form for the
    // brackets to be drawn. Comparing with the plain name would demand the opposite.
    EXPECT_EQ(label->text(), engine::render::EscapeMarkup(name)) << path;
  }
}

TEST_F(TargetRaceRewardsTest, FirstPlaceRewardsOnlyWithTwoOfThem) {
  for (int32_t n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    // The panel is closed and opened anew for every race, so the cells counted below come from
    // this race's fill and not from the race before.
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelDaBiao", true);
    Frame();
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelDaBiao", root);
    Frame();
    Race(n, 0, 0, 1);
    // Race 1's first place has the two rewards "2|3406", one cell in each holder. Race 2 has one
    // reward and race 3 has three, and for both the holders stay empty, while the player's name is
    // shown regardless.
    EXPECT_EQ(At("Place1/Reward1")->children().size(), n == 1 ? 1u : 0u);
    EXPECT_EQ(At("Place1/Reward2")->children().size(), n == 1 ? 1u : 0u);
    EXPECT_TRUE(ShownAt("Place1/Body"));
    EXPECT_EQ(Text("Place1/Body/Name"), "Me");
  }
  // Nobody first: the view's player part goes.
  Race(1, 0, 0, 0);
  Value list = Value::MakeList();
  // The loop ended with the player in first place and Body shown, so the empty list has to hide it
  // actively.
  Panel()->MemberCall("SetData", std::vector<Value>{Value(1), list});
  Frame();
  EXPECT_FALSE(ShownAt("Place1/Body"));
}

TEST_F(TargetRaceRewardsTest, RaceEntriesOfRaces7_13And14) {
  // The general arrays run in parallel: index i of generalIds goes with index i of levels, stars,
  // powers and names. Races 13 and 14 below list one id, so the second entries here have no
  // general there.
  const std::string generals =
      R"("generalLevels":[5,9],"generalStarValues":[3,4],"generalPowers":[100,200],"generalNames":["A","B"])";
  // Race 7: the relation is known only from B's side, so B comes first with B's level.
  Race(7, 0, 0, 1,
       R"({"playerId":7,"rank":1,"playerName":"Me","generalIds":[1001,1002],"generalValues":[1,1],)" + generals + "}");
  // Runs 0.2 s in steps of a thirtieth, about six frames, so the entry's cells have time to appear
  // before they are counted.
  Seconds(0.2, 1.0 / 30);
  // 1002 is the second id and has level 9. If the pair were kept in the order of the ids, 1001
  // would lead and the text would end in Lv.5.
  EXPECT_EQ(Text("Own/EntryText"), "BrothersLv.9");
  ASSERT_EQ(At("Own/Cells")->children().size(), 2u);
  // Race 13: stars and value; race 14: the value's digits on the sprites there are.
  Race(13, 0, 0, 1,
       R"({"playerId":7,"rank":1,"playerName":"Me","generalIds":[1001],"generalValues":[77],)" + generals + "}");
  EXPECT_FALSE(Text("Own/EntryValue").empty());
  Race(14, 0, 0, 1,
       R"({"playerId":7,"rank":1,"playerName":"Me","generalIds":[1001],"generalValues":[12345],)" + generals + "}");
  std::string digits;
  // Sprites that the value does not need may be present but inactive, so inactive ones are
  // skipped. Each sprite's name is its digit, and joining them in child order checks both the
  // digits and their sequence.
  for (auto* d : At("Own/Digits/Grid")->children())
    if (d->activeSelf()) digits += d->GetComponent<engine::ui::UISprite>()->spriteName();
  EXPECT_EQ(digits, "12345");
  EXPECT_TRUE(ShownAt("Own/Digits"));
}

TEST_F(TargetRaceRewardsTest, RaceCalendarFourteenRowsFromTheOpening) {
  Race(3, 0, 0, 1);
  // Searches again on every call, since the calendar is closed and reopened during the test, and
  // gives null while it is not open; the assertions on it guard the lookups that follow.
  auto rows = [] {
    auto* list = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelServerOpenDayList");
    return list ? list->gameObject()->FindChild("RowView/Rows") : nullptr;
  };
  // Without a server record the rows count from 0.
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelServerOpenDayList", root);
  Frame();
  ASSERT_NE(rows(), nullptr);
  EXPECT_EQ(rows()->children().size(), 14u);
  // Second 0 falls on 1 January 1970 in the game's zone, and race 1 opens on the first day, so no
  // days are added.
  EXPECT_EQ(rows()->FindChild("OneDaBiaoRewardRow01/Date")->GetComponent<engine::ui::UILabel>()->text(), "1月1日");
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelServerOpenDayList", true);
  Frame();
  // Stored while the calendar is closed, so the next showing is the one that has to pick up the
  // opening time.
  app::QoMain::gGlobal().SetObject(game::protocol::store::GlobalRecord,
                                   Record(R"({"serverOpenTime":)" + std::to_string(kOpened) + "}"));
  // Shown twice with a close in between: rows appended on the second showing without removing the
  // old ones would make 28.
  for (int open = 0; open < 2; ++open) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelServerOpenDayList", root);
    Frame();
    ASSERT_NE(rows(), nullptr);
    EXPECT_EQ(rows()->children().size(), 14u) << "opened " << open + 1 << " times";
    // Leaves the calendar open after the second showing, for the checks of its rows below.
    if (open == 1) break;
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelServerOpenDayList", false);
    Frame();
  }
  auto* row = rows()->FindChild("OneDaBiaoRewardRow01");
  EXPECT_EQ(row->FindChild("Date")->GetComponent<engine::ui::UILabel>()->text(), "1月6日") << "race 1 opens day 1";
  // Race 3 opens on day 3, two days after the opening on the 6th: 6 + 2 = 8.
  EXPECT_EQ(rows()->FindChild("OneDaBiaoRewardRow03/Date")->GetComponent<engine::ui::UILabel>()->text(), "1月8日");
  EXPECT_TRUE(rows()->FindChild("OneDaBiaoRewardRow03/Running")->activeSelf()) << "race 3 runs";
  EXPECT_FALSE(row->FindChild("Running")->activeSelf());
  // Tier1 to Tier5 follow the table's five reward pairs: race 1's first pair lists two ids, its
  // fifth one.
  EXPECT_EQ(row->FindChild("Tier1")->children().size(), 2u);
  EXPECT_EQ(row->FindChild("Tier5")->children().size(), 1u);
}

}  // namespace
