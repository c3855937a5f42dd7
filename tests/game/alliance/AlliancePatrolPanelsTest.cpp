// The alliance patrol and its quiz headless on their own templates: the route's figures, the members' figures placed
// one every tenth of a second (offline ones hidden), the cheer's price, the dice's slowing flips; the quiz's
// schedule, its generated answers, the submit, the result and the reveal; and the bidding lot's lines inside its card.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;
// Builds one record, such as the account or the viewed alliance, from its JSON text.
Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}
// Joins the records into a reply with one list and lets the group read it as it would a real one.
// The key "g" is local to this helper, and no records give an empty list.
Value Group(const std::vector<std::string>& records) {
  std::string list;
  for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
  return Value(net::DynNetGroup::FromReply(net::JsonCodec::Decode(R"({"g":[)" + list + "]}"), "g"));
}
Value Ints(std::vector<int64_t> values) {
  Value list = Value::MakeList();
  for (int64_t v : values) list.AsList().push_back(Value(v));
  return list;
}
// A member of the event as the patrol receives it. The id makes the net id, the account and the
// name ("M101") differ, and appearance 1003 is the row that ST_Char has below.
std::string Figure(int64_t id) {
  return R"({"RPCNetID":"5270,)" + std::to_string(id) + R"(","accountId":)" + std::to_string(id) + R"(,"nickName":"M)" +
         std::to_string(id) + R"(","appearance":1003,"tipId":0})";
}

// The patrol and the quiz depend on time, so the tests place the patrol's start in the past with
// OpenPatrol and then let seconds pass. What the panels ask of the network and tell the player
// lands in sent and tips; their inner state is read by name with Ask, and nested panels are found
// with Under and Option.
struct AlliancePatrolPanelsTest : ui::test::UiFixture {
  AlliancePatrolPanelsTest() {
    game::alliance::RegisterAlliancePanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/alliance/";
    for (const char* name : {"PanelAllyPatrol", "OneAllyEventAvatar", "PanelAllyQuiz", "OneQuizOption", "OneDiceRoll",
                             "PanelAllyPatrolRoutes", "OneAllyPatrolEntry", "OneJingBiaoLot"})
      AddTemplate(name, ReadFile(content + name + ".prefab.json"));
    // These three are only recorded, not built: the tests need to know what was passed to them,
    // not how they look.
    for (const char* name : {"OneShowItemCell", "PopupAllyDiceReward", "MainCityPanel"}) {
      ui::test::RegisterRecordingPanel(name);
      AddTemplate(name, PanelJson(name, name));
    }
    // The recorder's list is shared between tests. Without this, a SetData call of an earlier test
    // could satisfy the check at the end of the dice test.
    ui::test::RecordingPanel::Calls().clear();
    auto localisation = net::CsvTable::FromText(
        "ST_Localization", ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Localization.csv"),
        "MSG_KEY");
    if (localisation) app::QoMain::gGlobal().gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    // Route 1 opens at alliance level 1, costs 2000 coins, asks 10 gold a cheer and is full at
    // 10000; route 2 opens at level 3. The tests below work with these numbers.
    tables.files["ST_AllyHuoDongXunLuo"] =
        "id,name,desc,ico,lv,money,gmoney,useGMoney,addValue,maxValue,items\n"
        "1,Road,Along the road,route1.png,1,2000,0,10,1000,10000,2201|3002\n"
        "2,Pass,Through the pass,route2.png,3,0,50,20,1500,15000,2201\n";
    tables.files["ST_AllyHuoDongAnswer"] = "id,quest,A,B,C,D,answer\n1,Who?,Liu,Guan,Zhang,Zhao,1\n";
    tables.files["ST_Item"] = "id,name,quality,icon\n2201,Pill,3,a.png\n3002,Tally,4,b.png\n";
    tables.files["ST_Char"] = "id,modle,testModle,weaponType\n1003,hero_1003_1.P,,0\n";
    for (const char* t : {"ST_AllyHuoDongXunLuo", "ST_AllyHuoDongAnswer", "ST_Item", "ST_Char"})
      app::QoMain::gGlobal().loadCsv(t, "id");
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    auto& services = game::home::HomeServices::Instance();
    saved = services;
    // A request becomes one line: its name, then its whole-number arguments, each after a space.
    // Other arguments are left out. It captures this fixture, so it must not stay in the services
    // after the test.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      // Kept out of the record, which the tests use for the requests of the patrol, the dice and
      // the quiz.
      if (op == "AttachPartnerBoneEffects") return;
      std::string line(op);
      for (const Value& a : args)
        if (auto n = a.ToInt64()) line += " " + std::to_string(*n);
      sent.push_back(line);
    };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    app::QoMain::gGlobal().SetObject("AccountRecord", Record(R"({"playerId":7,"gmoney":15,"gmoneyFree":0})"));
  }
  // The panels close and a frame runs while the fixture's callbacks are still in place. Only then
  // do the old services return, as the callbacks write into this object.
  ~AlliancePatrolPanelsTest() override {
    for (const char* panel : {"PanelAllyPatrol", "OneDiceRoll", "PanelAllyPatrolRoutes"})
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel, true);
    Frame();
    game::home::HomeServices::Instance() = saved;
    for (const char* key : {"AccountRecord", "AllyView", "AllyViewMembers", "AllyEventMembers"})
      app::QoMain::gGlobal().SetObject(key, Value());
  }
  // The clock from which the patrol's start is reckoned back; the route test also expects this
  // time in its request.
  int64_t Now() const { return core::WallClock::Default().NowUnixSeconds(); }
  // The patrol of route 1 started `ago` seconds ago (phases of 120, 60, 300 and 120 s), in `state`.
  ui::QoScirptBehaviour* OpenPatrol(int state, int64_t ago, Value drops = Value::MakeMap(), Value offline = Ints({})) {
    // The data follows a frame after the panel is shown. Its 2500 is the progress, a quarter of
    // route 1's 10000, and the second list holds the quiz's questions in their order: 1 from the
    // table, then 10001 and 10000, whose answers are made from the alliance itself.
    auto* patrol = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyPatrol", layer);
    if (!patrol) return nullptr;
    Frame();
    Value args[] = {
        Value(1), Value(state),     Value(2500), Value(Now() - ago), Ints({120, 60, 300, 120}), Ints({1, 10001, 10000}),
        drops,    Value::MakeMap(), offline};
    patrol->MemberCall("PanelAllyPatrol.SetData", args);
    return patrol;
  }
  static std::string LabelText(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel->gameObject()->FindChild(path);
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : std::string("<none>");
  }
  static bool Active(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel->gameObject()->FindChild(path);
    return o && o->activeInHierarchy();
  }
  // An absent panel gives an empty value. The callers therefore add a fallback that differs from
  // the expected one, such as -1, so that a missing answer fails.
  static Value Ask(ui::QoScirptBehaviour* panel, const char* member, std::vector<Value> args = {}) {
    Value out;
    if (panel) panel->InvokeMember(member, args, out);
    return out;
  }
  static ui::QoScirptBehaviour* Under(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    return o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  }
  // Slots count from 1 to 4. The option sits inside the quiz, which itself is nested in the
  // patrol, so the search starts from the patrol.
  static ui::QoScirptBehaviour* Option(ui::QoScirptBehaviour* patrol, int slot) {
    return Under(patrol, "Quiz/Block/PanelAllyQuiz/Option" + std::to_string(slot) + "/OneQuizOption");
  }
  // Counts whole lines, arguments included: "SendAllyPatrolCheer" does not match a cheer that was
  // sent with a number.
  size_t Sent(std::string_view line) const { return std::count(sent.begin(), sent.end(), std::string(line)); }

  engine::GameObject* layer = nullptr;
  game::home::HomeServices saved;
  std::vector<std::string> sent, tips;
};

TEST_F(AlliancePatrolPanelsTest, ThePatrolShowsItsRouteAndPlacesOnlineMembersOneEveryTenthSecond) {
  std::vector<std::string> members;
  // Sixteen members, 101 to 116, of whom the last is passed as offline below.
  for (int64_t id = 101; id <= 116; ++id) members.push_back(Figure(id));
  app::QoMain::gGlobal().SetObject("AllyEventMembers", Group(members));
  Value drops = Value::MakeMap();
  // Key 1 goes to the counter, which shows its 5, while 3002 is an item and gets a drop cell of
  // its own.
  drops.AsMap().Set(int64_t{1}, Value(5));
  drops.AsMap().Set(int64_t{3002}, Value(2));
  auto* patrol = OpenPatrol(1, 30, drops, Ints({116}));
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(LabelText(patrol, "Side/Name"), "Road");
  EXPECT_EQ(LabelText(patrol, "Side/Counter/CounterText"), "5");
  // The panel was given 2500 of 10000: that is 25%, and the count beside it shows both numbers
  // divided by 100.
  EXPECT_EQ(LabelText(patrol, "Side/Progress/Percent"), "25%");
  EXPECT_EQ(LabelText(patrol, "Side/Progress/Count"), "25/100");
  auto* fill = patrol->gameObject()->FindChild("Side/Progress/Slider/Fill")->GetComponent<engine::ui::UISprite>();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  EXPECT_TRUE(patrol->gameObject()->FindChild("Side/Drops/Drop3002"));
  // Only the price is looked for, because the words around it are not fixed here.
  EXPECT_NE(LabelText(patrol, "Side/Cost/CostText").find("2000"), std::string::npos);

  // One figure a tenth of a second: none yet, then all fifteen online members.
  EXPECT_EQ(Ask(patrol, "figureCount").ToInt64().value_or(-1), 0);
  // The step is a quarter of the placing interval, so the frames hardly delay a figure. After 0.35
  // s about three are due, and the bounds leave one of room on either side.
  Seconds(0.35, 0.025);
  const int64_t early = Ask(patrol, "figureCount").ToInt64().value_or(-1);
  EXPECT_GE(early, 2);
  EXPECT_LE(early, 4);
  // Time enough for twenty figures, so the count stops at 15 because the online members have run
  // out.
  Seconds(2, 0.025);
  EXPECT_EQ(Ask(patrol, "figureCount").ToInt64().value_or(-1), 15);
  // The side changes after every seven figures: 107 is the seventh and still on the first side,
  // 108 to 114 are on the other, and 115 turns back.
  const std::pair<int64_t, bool> places[] = {{101, true}, {107, true}, {108, false}, {114, false}, {115, true}};
  for (const auto& [id, side] : places) {
    auto* figure = Under(patrol, "Figures/Figure" + std::to_string(id));
    ASSERT_NE(figure, nullptr) << id;
    const int n = static_cast<int>(id - 101);
    // Figures stand 42 units apart from -450 on: 108 has n = 7 and stands at 294 - 450 = -156. The
    // height uses whole division, so four neighbours share one and 108 is at 1.
    EXPECT_FLOAT_EQ(figure->gameObject()->localPosition().x, static_cast<float>(n * 42 - 450)) << id;
    EXPECT_FLOAT_EQ(figure->gameObject()->localPosition().y, static_cast<float>(n / 4)) << id;
    // The fallback is the opposite side, so a figure without an answer fails whichever side is
    // expected.
    EXPECT_EQ(Ask(figure, "side").ToBool().value_or(!side), side) << id;
  }
  // Someone offline from the beginning gets no figure at all, unlike the member below, whose
  // figure exists and is merely hidden.
  EXPECT_EQ(Under(patrol, "Figures/Figure116"), nullptr);

  // A member gone offline hides; its figure comes back when it is online again.
  Value args[] = {Value(1), Value::MakeMap(), Value::MakeMap(), Group(members), Ints({103})};
  patrol->MemberCall("PanelAllyPatrol.RefreshPatrolState", args);
  EXPECT_FALSE(Active(patrol, "Figures/Figure103"));
  // The fifth argument is the offline list. Empty, it brings 103 back and also makes 116 online
  // for the first time, which is why the count rises to 16 below.
  args[4] = Ints({});
  patrol->MemberCall("PanelAllyPatrol.RefreshPatrolState", args);
  EXPECT_TRUE(Active(patrol, "Figures/Figure103"));
  Seconds(0.5, 0.025);
  EXPECT_EQ(Ask(patrol, "figureCount").ToInt64().value_or(-1), 16);
}

// The rows stand on both sides of each limit: 9 and 10 gold around the price, 9999 and 10000
// around the full bar. At 9999 a cheer is still asked although its 1000 would go past the end.
TEST_F(AlliancePatrolPanelsTest, TheCheerAsksTheShownPriceAndStopsWhenFull) {
  struct Case {
    int64_t gold, progress;
    bool asked;
  };
  // Route 1 shows 10 gold a cheer (its "addValue" is 1000) and fills at 10000.
  const Case cases[] = {{9, 0, false}, {10, 0, true}, {15, 9999, true}, {15, 10000, false}};
  for (const Case& c : cases) {
    app::QoMain::gGlobal().SetObject(
        "AccountRecord", Record(R"({"playerId":7,"gmoney":)" + std::to_string(c.gold) + R"(,"gmoneyFree":0})"));
    auto* patrol = OpenPatrol(1, 30);
    ASSERT_NE(patrol, nullptr);
    Value v(c.progress);
    // Replaces the 2500 that OpenPatrol has set with the row's own progress.
    patrol->MemberCall("PanelAllyPatrol.SetPatrolProgress", std::span<const Value>(&v, 1));
    // Emptied after opening, so that just the cheer's own request and tip are counted.
    sent.clear();
    tips.clear();
    patrol->MemberCall("PanelAllyPatrol.Cheer");
    // Exactly one of the two happens: a request without a tip, or a tip without a request.
    EXPECT_EQ(Sent("SendAllyPatrolCheer"), c.asked ? 1u : 0u) << c.gold << " " << c.progress;
    EXPECT_EQ(tips.size(), c.asked ? 0u : 1u) << c.gold << " " << c.progress;
  }
}

TEST_F(AlliancePatrolPanelsTest, TheDiceFlipFasterFirstAndShowTheStacksThrowOnThe81stFlip) {
  auto* dice = ui::QoScirptBehaviour::ShowHotUpdatePanel("OneDiceRoll", layer);
  ASSERT_NE(dice, nullptr);
  Frame();
  // The first roll only sends the request; the dice start turning when StartRoll brings the throw.
  dice->MemberCall("OneDiceRoll.Roll");
  EXPECT_EQ(Sent("SendAllyPatrolDice"), 1u);
  // The 4 is the throw, which must be the face shown at the end, "sz4".
  Value start[] = {Value(4), Value(23), Ints({1}), Ints({2000})};
  dice->MemberCall("OneDiceRoll.StartRoll", start);
  dice->MemberCall("OneDiceRoll.Roll");
  EXPECT_EQ(Sent("SendAllyPatrolDice"), 1u);  // not again while rolling
  // Ticks of 0.051 s: a flip each while the interval is 0.05 s (to the 41st), every second one while it is 0.1 s
  // (to the 61st), every fourth one after.
  auto flips = [&] { return Ask(dice, "flips").ToInt64().value_or(-1); };
  // Ticks and the flips they give: 41 flips in 41 ticks, then one in two, so 81 ticks give 41 + 20
  // = 61, then one in four, so 161 give 61 + 20 = 81. The pair 160 and 161 pins the very tick of
  // the last flip.
  const std::pair<int, int64_t> marks[] = {{40, 40}, {41, 41}, {81, 61}, {160, 80}, {161, 81}};
  int ticks = 0;
  for (const auto& [until, expected] : marks) {
    // The tick count runs on from mark to mark. The panel's tick is called directly, so the number
    // and length of the steps are exact.
    for (; ticks < until; ++ticks) {
      Value dt(0.051);
      dice->MemberCall("OnPanelTick", std::span<const Value>(&dt, 1));
    }
    EXPECT_EQ(flips(), expected) << ticks;
  }
  EXPECT_EQ(Ask(dice, "state").ToInt64().value_or(-1), 2);
  EXPECT_EQ(Ask(dice, "face").ToString().value_or(""), "sz4");
  const auto names = ui::test::RecordingPanel::Names();
  // A recorded SetData shows that the result was handed on to one of the recording panels.
  EXPECT_NE(std::find(names.begin(), names.end(), "SetData"), names.end());
}

// One patrol is followed through the quiz: the second question is answered, judged and revealed,
// then the third appears.
TEST_F(AlliancePatrolPanelsTest, TheQuizAsksEachQuestionForAMinuteAndRevealsTheAnswerAtItsEnd) {
  auto& global = app::QoMain::gGlobal();
  // Level 7 is the right answer to question 10001, and the leader's name is what the third
  // question asks for.
  global.SetObject("AllyView", Record(R"({"LV":7,"leaderName":"Boss"})"));
  global.SetObject("AllyViewMembers", Group({R"({"RPCNetID":"3,70","memberPlayerId":70,"name":"Boss","position":0})",
                                             R"({"RPCNetID":"3,71","memberPlayerId":71,"name":"Aide","position":1})"}));
  // In the quiz's phase, its start (the march's end) 65 s ago: the second question (the alliance level) is shown.
  auto* patrol = OpenPatrol(3, 180 + 65);
  ASSERT_NE(patrol, nullptr);
  Frame();
  auto* quiz = Under(patrol, "Quiz/Block/PanelAllyQuiz");
  ASSERT_NE(quiz, nullptr);
  EXPECT_TRUE(Active(patrol, "Quiz"));
  // The start is 245 s back. The first two phases take 120 + 60 = 180, which leaves 65 s in the
  // quiz: one full minute and five seconds, so the second question, 10001 in the list.
  EXPECT_EQ(Ask(quiz, "shown").ToInt64().value_or(-1), 2);
  EXPECT_EQ(Ask(quiz, "question").ToInt64().value_or(-1), 10001);
  // Collected as a set because the test does not fix which slot holds which answer. Two equal
  // answers would leave it one short and fail.
  std::set<int64_t> keys;
  for (int slot = 1; slot <= 4; ++slot) keys.insert(Ask(Option(patrol, slot), "key").ToInt64().value_or(0));
  EXPECT_EQ(keys, (std::set<int64_t>{6, 7, 9, 10}));
  EXPECT_EQ(LabelText(patrol, "Quiz/Block/PanelAllyQuiz/Option3/OneQuizOption/Letter"), "C.");

  // Nothing chosen: a tip; a chosen option sends its key.
  quiz->MemberCall("PanelAllyQuiz.SubmitAnswer");
  EXPECT_EQ(tips.size(), 1u);
  Option(patrol, 2)->MemberCall("OnPanelClick");
  // The choice is kept as a slot, not as an answer; the submit turns it into the option's key,
  // which is read back below to build the expected line.
  EXPECT_EQ(Ask(quiz, "chosen").ToInt64().value_or(-1), 2);
  quiz->MemberCall("PanelAllyQuiz.SubmitAnswer");
  const int64_t key2 = Ask(Option(patrol, 2), "key").ToInt64().value_or(0);
  EXPECT_EQ(Sent("SendAllyQuizAnswer 10001 " + std::to_string(key2)), 1u);

  // The stack's verdict locks the options; a click then only tips.
  Value result[] = {Value(1), Value(10001), Value(7), Value(10)};
  // The verdict goes to the patrol, which passes it on to its quiz. The 7 in it is the right
  // answer, and the quiz must mark the slot that holds it.
  patrol->MemberCall("PanelAllyPatrol.ForwardAnswerResult", result);
  EXPECT_FALSE(Ask(quiz, "open").ToBool().value_or(true));
  // Drops the tip of the empty submit, so the one counted next belongs to the click on a closed
  // option.
  tips.clear();
  Option(patrol, 1)->MemberCall("OnPanelClick");
  EXPECT_EQ(tips.size(), 1u);
  int right = 0;
  for (int slot = 1; slot <= 4; ++slot)
    if (Ask(Option(patrol, slot), "key").ToInt64().value_or(0) == 7) right = slot;
  EXPECT_EQ(Ask(quiz, "revealed").ToInt64().value_or(-1), right);

  // At 55 s of the question the right answer turns green and every option closes.
  Seconds(51, 0.5);
  auto* text = patrol->gameObject()
                   ->FindChild("Quiz/Block/PanelAllyQuiz/Option" + std::to_string(right) + "/OneQuizOption/Text")
                   ->GetComponent<engine::ui::UILabel>();
  EXPECT_EQ(text->color().g, 1.0f);
  EXPECT_EQ(text->color().r, 0.0f);
  for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(Ask(Option(patrol, slot), "lock").ToInt64().value_or(-1), 2);
  // The third question (the leader: two members, then fillers) from the next minute.
  Seconds(5, 0.5);
  EXPECT_EQ(Ask(quiz, "shown").ToInt64().value_or(-1), 3);
  keys.clear();
  for (int slot = 1; slot <= 4; ++slot) keys.insert(Ask(Option(patrol, slot), "key").ToInt64().value_or(0));
  // The alliance has just two members, so their ids fill two of the options and made-up keys above
  // 1000000000 the rest, far from the ids of these members.
  EXPECT_EQ(keys, (std::set<int64_t>{70, 71, 1000000002, 1000000003}));
}

TEST_F(AlliancePatrolPanelsTest, RouteEntriesLockBelowTheirLevelAndTheChosenOneStartsThePatrol) {
  // Level 2 lies between the routes' levels: enough for route 1, which needs 1, and too low for
  // route 2, which needs 3.
  app::QoMain::gGlobal().SetObject("AllyView", Record(R"({"LV":2})"));
  auto* routes = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyPatrolRoutes", layer);
  ASSERT_NE(routes, nullptr);
  Frame();
  // Nothing is chosen yet, so confirming gives a tip.
  routes->MemberCall("PanelAllyPatrolRoutes.Confirm");
  EXPECT_EQ(tips.size(), 1u);
  auto* locked = Under(routes, "Routes/Route2");
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(Active(routes, "Routes/Route2/Lock"));
  // A click on a locked route must leave the selection at 0, meaning none.
  locked->MemberCall("OnPanelClick");
  EXPECT_EQ(Ask(routes, "selected").ToInt64().value_or(-1), 0);
  Under(routes, "Routes/Route1")->MemberCall("OnPanelClick");
  EXPECT_EQ(Ask(routes, "selected").ToInt64().value_or(-1), 1);
  EXPECT_TRUE(Active(routes, "Routes/Route1/Check"));
  routes->MemberCall("PanelAllyPatrolRoutes.Confirm");
  // The request carries the route and the present time in whole seconds.
  EXPECT_EQ(Sent("SendAllyPatrolSelect 1 " + std::to_string(Now())), 1u);
}

// The lot card's picture has a border of 12 of its 380 units: every line stays inside it, and the lines shown
// together do not overlap.
TEST_F(AlliancePatrolPanelsTest, TheBiddingLotsLinesStayInsideTheCardsFrame) {
  // The lot is opened by itself, so its own origin is the centre from which the frame is measured.
  auto* lot = ui::QoScirptBehaviour::ShowHotUpdatePanel("OneJingBiaoLot", layer);
  ASSERT_NE(lot, nullptr);
  struct Line {
    std::string path;
    float bottom, top;
  };
  std::vector<Line> lines;
  // The argument includes inactive labels, so lines that are hidden at the moment are measured as
  // well.
  for (auto* label : lot->gameObject()->GetComponentsInChildren<engine::ui::UILabel>(true)) {
    auto* o = label->gameObject();
    float y = o->localPosition().y;
    // Adds up the offsets of the parents below the lot, which turns a nested label's height into
    // the card's own coordinates.
    for (auto* p = o->parent(); p && p != lot->gameObject(); p = p->parent()) y += p->localPosition().y;
    lines.push_back({o->name(), y - label->height() / 2.0f, y + label->height() / 2.0f});
    // Half of 380 is 190, and less the border of 12 it leaves 178 above and below the centre. The
    // label's position is taken as its middle, so half its height goes each way.
    EXPECT_GE(y - label->height() / 2.0f, -178.0f) << o->name();
    EXPECT_LE(y + label->height() / 2.0f, 178.0f) << o->name();
  }
  // The status lines below the bidder: the ended or running line, the open or closed line, the timer, the event.
  const std::vector<std::string> column = {"Running", "Open", "Timer", "Event"};
  // Neighbours are compared in pairs, so the names must stand from top to bottom. With four names
  // this makes three comparisons.
  for (size_t i = 0; i + 1 < column.size(); ++i) {
    auto upper = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.path == column[i]; });
    auto lower = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.path == column[i + 1]; });
    // Both lines must be found before their edges are read; a renamed label stops the test here.
    ASSERT_NE(upper, lines.end());
    ASSERT_NE(lower, lines.end());
    // Edges may touch: only a lower line that reaches above the bottom of the upper one fails.
    EXPECT_LE(lower->top, upper->bottom) << column[i] << " / " << column[i + 1];
  }
}

}  // namespace
