// From login to an alliance against the local stack, headless and in-process: the main screen's alliance entry
// opens the list, the creation refuses names of 1 and 13 characters and founds one of 12 for 500 diamonds, the main
// panel opens from the member pages; a second player of the world applies and the leader accepts; the members sort
// by a header; the contacts and the log; the second player leaves and the leader dissolves.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/GameServer.h"
#include "engine/ui/Input.h"
#include "engine/ui/Sprite.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/GeneralKeys.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;
namespace war = game::rules::allywar;

// These strings are how the steps address the client's panels: they go to Shown, PressAt, Child,
// LabelText, TypeInto and FindHotUpdatePanel together with a child path such as "Banner/Name". The
// names have to match those of the client's panels exactly, since the lookups go by text. The
// creation panel is the odd one, addressed as "OneAllyFlagRow".
constexpr std::string_view kCity = "MainCityPanel", kList = "PanelAllyList", kCreate = "OneAllyFlagRow",
                           kMain = "PanelAllyMain", kApplications = "PanelAllyApplications",
                           kContacts = "PanelAllyContactEdit", kLogs = "PanelAllyLogs", kConfirm = "PanelAllyConfirm",
                           kTyped = "PanelTypedConfirm", kBoss = "PanelAllyBoss", kFormation = "PanelFormation",
                           kScene = "PanelBattle", kBossResult = "PanelBossDamageResult",
                           kDamageRewards = "PanelAllyBossDamageReward", kSkill = "PanelAllySkill",
                           kQuest = "PanelAllyQuest", kWarHome = "PanelAllyWarHome",
                           kWarField = "PanelAllyWarBattlefield", kRanking = "PanelRanking", kShop = "PanelShop",
                           kBuyCount = "PanelBuyCount";
// The war of the road starts at 20:00 of the game day whose 16:00 is 1,800,000,000.
constexpr int64_t kWarStart = 1'800'000'000 + 4 * 3600;
// Handed to Player with the steps, as the frame budget of one step: 30 * 240 = 7,200 frames. A
// step that needs longer has to be split in two, as the war's fight is below. The whole run has
// its own larger limit in run.frames, 72,000 or 180,000 depending on the test.
constexpr int kFramesPerStep = 30 * 240;

// Two views of the same game are compared throughout. Shown, LabelText and ObjectShown look at the
// client's screen, while Account, WorldAlly, WorldMember, Daily and the SQL helpers read what the
// stack has stored. A test is a list of named predicates worked through in order: one that returns
// false is called again later, one that returns true ends its step. Player 1 is the client under
// test; other players have no client and act through RunAs. Game time comes from clock_, which the
// steps move by hand.
class AllianceRoadTest : public RoadFixture {
 protected:
  // The clock handed over is the fixture's own object, so a later SetUtcTicks on clock_ also moves
  // the stack's time. The starter values are what later checks count from: 600 diamonds less the
  // 500 for founding leaves 100, level 25 has to sort above the peer's 22, and 100,000 coins cover
  // a training at 10,000, a quest refresh at 1,000 and a patrol at 2,000. No free diamonds are
  // given, so a cost shows up in gmoney alone.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":25,"gmoney":600,"gmoneyFree":0,"money":100000})");
  }
  std::string ShotsFolder() const override { return "alliance"; }

  // A command of another player of the world through the stack's own handlers, its pushes delivered.
  std::vector<Value> RunAs(int64_t player, std::string_view json, int* ret = nullptr) {
    // The handler is looked up by the request's "func" and called directly, so no client or
    // connection is needed for the acting player. The return value holds the decoded replies in
    // order. For an unknown func the vector is empty and ret is left as the caller set it. The
    // json view has to outlive the call, which a string built in the argument does.
    Value request = net::JsonCodec::Decode(json);
    devstack::CommandContext c{*stack().world, player, request, json, {}, {}};
    const auto* handler = stack().game->commands().Find(IntOf(request, "func"));
    if (!handler) return {};
    // The command runs inside one world transaction, and its pushes are sent after that has
    // returned. A client that hears of the change therefore hears of it after the handler's work
    // is over. A failed transaction is reported with its error text, yet the replies gathered so
    // far are still decoded and returned.
    auto done = stack().world->Transaction([&] { return stack().game->commands().Run(*handler, c); });
    EXPECT_TRUE(done) << done.error();
    for (const auto& [to, text] : c.pushes) stack().game->SendReply(to, text);
    std::vector<Value> out;
    // Success is reported as 0. Each reply with a negative "ret" overwrites the value, so with
    // several refusals the last one is what the caller sees. Callers compare with 0 for success,
    // or with an exact code such as -443 for an expected refusal.
    if (ret) *ret = 0;
    for (const auto& text : c.replies) {
      out.push_back(net::JsonCodec::Decode(text));
      if (ret && IntOf(out.back(), "ret") < 0) *ret = IntOf(out.back(), "ret");
    }
    return out;
  }
  // A press while the reward cells still reveal shows them all; the next one closes.
  static std::function<bool()> DismissRewards(RoadTools& tools) {
    // The counter lives inside the returned closure, so each use of the helper counts from zero.
    // The button is pressed at the 60th call, the 120th and so on, which leaves the cells time to
    // react between the two presses. The step ends as soon as the panel is not shown, so it must
    // follow a step that has waited for the panel to appear; otherwise it would end before the
    // rewards came.
    return [&tools, frames = 0]() mutable {
      if (!Shown("PanelGetRewardsShow")) return true;
      if (++frames % 60 == 0) tools.PressAt("PanelGetRewardsShow", "CloseButton");
      return false;
    };
  }
  // Reads the stack's stored record on each call, so a polling step sees later writes. Changing
  // the returned Value is not enough to change the world: the steps that raise a level or hand out
  // gold pass it back through SaveRecord.
  Value Account(int64_t player) { return stack().world->Record(player, devstack::kind::Account).value(); }
  // The counters are keyed by number strings and missing ones read as 0, which is also the state
  // before the first use. The tests rely on four: "27" counts boss fights, "28" holds one bit for
  // each claimed damage reward, "29" one bit for each claimed kill reward, and "30" counts paid
  // quest refreshes.
  int Daily(int64_t player, std::string_view counter) {
    const Value account = Account(player);
    const Value* counters = account.AsMap().Get("dailyCounters");
    return counters ? IntOf(*counters, counter) : 0;
  }
  // A player without an alliance gives an empty Value, not a map. Callers that read a field with
  // AsMap therefore test IsMap first, while IntOf and AsInts are applied to the result directly.
  Value WorldAlly(int64_t player) {
    const auto rows = stack().world->Records(player, devstack::kind::Ally).value();
    return rows.empty() ? Value() : rows[0];
  }
  // Turns a stored list into integers that can be addressed by position, as in bosses[1] or
  // allySkills[2]. An element that does not convert becomes 0 instead of being dropped, so the
  // positions after it stay right. A missing record, a missing field or a field that is not a list
  // gives an empty vector, which is why callers check the size before they index.
  static std::vector<int64_t> AsInts(const Value& record, std::string_view name) {
    std::vector<int64_t> out;
    const Value* list = record.IsMap() ? record.AsMap().Get(name) : nullptr;
    if (list && list->IsList())
      for (const Value& v : list->AsList()) out.push_back(net::DynNetObject::ToInt64(v).value_or(0));
    return out;
  }
  // The member's own share of alliance data, kept apart from the alliance record: bossDamage,
  // allySkills and warShopCurrency are read from here. As with WorldAlly, a player outside an
  // alliance gives an empty Value, so a step that writes into the result has to come after the
  // founding.
  Value WorldMember(int64_t player) {
    const auto rows = stack().world->Records(player, devstack::kind::AllyMember).value();
    return rows.empty() ? Value() : rows[0];
  }
  // The alliance's boss list as the stack keeps it, written straight into its table.
  void SetBosses(std::string_view list) {
    // The list is made of triples: boss number, hit points left, full hit points. In
    // "1,1,3000,2,12000,12000" the first boss has 1 of 3,000 left and the second is untouched. The
    // statement has no WHERE and so sets the same list on all alliances, which suits a world with
    // a single one. The world's lock is held because the write goes straight to the database
    // handle. The helper returns void, as ASSERT_EQ requires.
    std::lock_guard lock(stack().world->Lock());
    const std::string sql = "UPDATE alliances SET bosses = '" + std::string(list) + "'";
    ASSERT_EQ(sqlite3_exec(stack().world->Database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // The account's alliance number, with 0 standing for no alliance. The tests use it in three
  // ways: above 0 after a founding, 0 after a refusal or a dissolution, and equal for two players
  // once one has joined the other.
  int AllyId(int64_t player) { return IntOf(Account(player), "allyId"); }
  // Counts the children that are switched on themselves, so a row kept in the grid but switched
  // off does not count. A missing panel or grid gives 0, which lets a step poll for "== 1" before
  // the panel has been built. Being based on activeSelf, the count does not tell whether the panel
  // as a whole is visible.
  static size_t Rows(std::string_view panel, std::string_view grid) {
    auto* g = Child(panel, grid);
    size_t n = 0;
    if (g)
      for (auto* child : g->children()) n += child->activeSelf();
    return n;
  }

  // One integer of the stack's tables, the statement's one parameter bound to `key`.
  int64_t SqlInt(const std::string& sql, int64_t key) {
    // The lock is held from prepare to finalize, as the statement uses the world's own database
    // handle. Parameters are numbered from 1 in SQLite. If the prepare fails, the statement stays
    // null, the step is skipped and finalizing null does nothing. The result is then 0, the same
    // as for a missing row or a stored zero, so a caller that waits for something to exist should
    // wait for a value other than 0.
    std::lock_guard lock(stack().world->Lock());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(stack().world->Database(), sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, key);
    const int64_t value = s && sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return value;
  }
  // The column is joined into the text because SQLite can bind values but not column names. The
  // steps read area_id, state, x and y this way. A player with no troop reads as 0 in all of them,
  // so waiting for area_id 1 also waits for the row itself.
  int64_t TroopInt(int64_t player, const std::string& column) {
    return SqlInt("SELECT " + column + " FROM ally_war_troops WHERE player_id = ?", player);
  }
  void WarToTheMeeting(std::vector<Step>& steps, RoadTools& tools, int level);
  // Either of the two result windows counts as the end. Which of them is shown is read separately
  // afterwards, because the same road serves a lost and a won meeting.
  static bool WarFightOver() {
    return ObjectShown(kScene, "DefeatWindow") || ObjectShown(kScene, "VictoryWindow/Hint");
  }
  // The battlefield's pages as the client took them in.
  static size_t FieldPages(const core::LogSink::Capture& log) {
    // Each captured text adds at most one, however often the marker occurs in it. The number
    // itself means little; a step notes it before it leaves the fight and then waits for a larger
    // one. That tells a newly sent page from those already received on entering. The capture has
    // to exist before the steps that call this run, so the war tests create it ahead of their step
    // list.
    size_t n = 0;
    for (const auto& text : log.Texts()) n += text.find("CB_AllyWarSystem:3263") != std::string::npos;
    return n;
  }
  // The war tab's first row of the shop and a label of it.
  static engine::GameObject* WarShopRow() {
    // A walk over the shop's object tree with an explicit stack instead of recursion. A shop that
    // is not open puts a null on the stack, which is skipped, and the result is null. The row must
    // be active together with all its parents, so a row that sits on a hidden tab is not taken for
    // the war tab's.
    auto* shop = ui::QoScirptBehaviour::FindHotUpdatePanel(kShop);
    std::vector<engine::GameObject*> open = {shop ? shop->gameObject() : nullptr};
    while (!open.empty()) {
      auto* o = open.back();
      open.pop_back();
      if (!o) continue;
      if (o->name() == "OneAllyWarShopItem" && o->activeInHierarchy()) return o;
      for (auto* child : o->children()) open.push_back(child);
    }
    return nullptr;
  }
  static std::string WarShopText(std::string_view path) {
    auto* row = WarShopRow();
    auto* o = row ? row->FindChild(path) : nullptr;
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : std::string("<none>");
  }

  // Starts at 16:00 of the game day, four hours before the war. Shared ownership lets Arrange give
  // the stack this same object, so one SetUtcTicks in a step changes the time the stack reads.
  // Setting the clock runs no command by itself; the war's steps follow it with one from the peer,
  // which makes the stack work at the new time.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
  // The second player's number, 0 until a step asks the world for the player called "peer". The
  // lookup happens while the road runs, not while the steps are being listed, so later steps
  // capture the fixture and read the member when they run.
  int64_t peer_ = 0;
};

// The whole life of an alliance in one road, each part resting on the state the one before it
// left. Nothing runs while the steps are pushed; they run inside run.Run at the end. A failed
// check is passed to tools but does not hold up the step, whose return value alone decides whether
// the road goes on. Inserting a step therefore means checking what the following ones expect to be
// open on screen.
TEST_F(AllianceRoadTest, APlayerFoundsAnAllianceAcceptsAnotherAndDissolvesIt) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  // These lambdas and most of the steps capture by reference. That works because the road is run
  // to its end inside the test body, while run, tools and the other locals are still alive.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"screenshot the city with its alliance entry", [&] { return tools.Shoot("city"); }});
  steps.push_back({"press the alliance entry", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"the alliance list", OnStack([] { return Shown(kList); })});
  steps.push_back({"the list settles", settle(20)});
  steps.push_back({"screenshot the list", [&] { return tools.Shoot("list"); }});
  steps.push_back({"press found", [&] { return tools.PressAt(kList, "Create"); }});
  steps.push_back({"the creation panel", [] { return Shown(kCreate); }});
  steps.push_back({"the creation settles", settle(10)});
  // The two names lie just outside the accepted length, 1 and 13 characters; the name of 12 that
  // follows lies on its upper edge.
  for (const char* name : {"A", "ABCDEFGHIJKLM"}) {
    // The name is captured by value since the loop variable is gone by the time the step runs; the
    // rest may stay references to the test's locals.
    steps.push_back({std::string("a name of ") + name, [&, name] {
                       TypeInto(kCreate, "NameInput", name);
                       return tools.PressAt(kCreate, "Create");
                     }});
    steps.push_back({"settles", settle(5)});
    steps.push_back({"refused with no box and nothing sent", [&] {
                       // An accepted name brings up the confirmation box first, so the absence of
                       // the box shows that the client itself refused. The untouched 600 diamonds
                       // and the alliance number 0 show the same from the stack's side. The few
                       // frames before the check give a box the time to appear.
                       check(app::QoMain::messageBoxGo.Get() == nullptr, "a confirmation for a refused name");
                       check(IntOf(Account(1), "gmoney") == 600 && AllyId(1) == 0, "the world changed");
                       return true;
                     }});
  }
  steps.push_back({"a name of twelve", [&] {
                     TypeInto(kCreate, "NameInput", "ABCDEFGHIJKL");
                     TypeInto(kCreate, "NoticeInput", "Welcome, all");
                     return tools.PressAt(kCreate, "Create");
                   }});
  steps.push_back({"the confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", settle(10)});
  steps.push_back({"screenshot the creation", [&] { return tools.Shoot("creation"); }});
  // The box is fetched again at the moment of the press, not remembered from the step that waited
  // for it. If it has gone meanwhile, a null target is passed on along with tools.problems, and
  // the step still ends.
  steps.push_back({"confirm", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "box OK",
                                 tools.problems);
                     return true;
                   }});
  steps.push_back({"the main panel from the member pages", OnStack([] { return Shown(kMain) && !Shown(kList); })});
  steps.push_back({"the rows build", settle(30)});
  // The founding is checked on both sides: 600 - 500 = 100 diamonds and an alliance number in the
  // world, the name and one member row on screen. The same Leave button serves two purposes, and
  // its caption tells which: with no other member the leader would dissolve the alliance. The
  // caption is used again near the end to see that the peer has left.
  steps.push_back({"founded in the world, 500 diamonds gone", [&] {
                     check(IntOf(Account(1), "gmoney") == 100,
                           "diamonds " + std::to_string(IntOf(Account(1), "gmoney")));
                     check(AllyId(1) > 0, "no alliance in the world");
                     check(LabelText(kMain, "Banner/Name").find("ABCDEFGHIJKL") != std::string::npos,
                           "banner name " + LabelText(kMain, "Banner/Name"));
                     check(Rows(kMain, "Members/List/Rows") == 1, "member rows");
                     check(LabelText(kMain, "Banner/Leave/Caption") == ui::GlobalStore().GetMsg("MSG_ALLY_DISSOLVE"),
                           "a lone leader dissolves");
                     return true;
                   }});
  steps.push_back({"the creation's tips fade", tools.TipsFaded()});
  steps.push_back({"screenshot the main panel", [&] { return tools.Shoot("main"); }});
  steps.push_back({"the activities page", [&] { return tools.PressAt(kMain, "Tabs/ActivitiesTab"); }});
  steps.push_back({"the page settles", settle(10)});
  steps.push_back({"screenshot the activities page", [&] { return tools.Shoot("main-activities"); }});
  steps.push_back({"the third page", [&] { return tools.PressAt(kMain, "Tabs/EventsTab"); }});
  steps.push_back({"the page settles", settle(10)});
  // Looks at one card of the third page and at the absence of the second page's container. Testing
  // the card alone would also pass if both pages were drawn over each other.
  steps.push_back({"the third page's cards, the others hidden", [&] {
                     check(ObjectShown(kMain, "Events/King") && !ObjectShown(kMain, "Activities"),
                           "the third page is not the one shown");
                     return tools.Shoot("main-events");
                   }});
  steps.push_back({"back to the members", [&] { return tools.PressAt(kMain, "Tabs/MembersTab"); }});
  // Applications wait for approval once auto-accept is off.
  steps.push_back({"open the applications", [&] { return tools.PressAt(kMain, "Members/Applications"); }});
  // The switch is waited for, not just the panel, because the next press toggles it. The alliance
  // starts with auto-accept on; pressing makes that off, and the world then holds bit 0 of
  // joinFlags set, which means that applications need approval.
  steps.push_back({"the applications with the alliance's auto-accept", OnStack([] {
                     auto* on = Child(kApplications, "AutoAccept/On");
                     return Shown(kApplications) && on && on->activeSelf();
                   })});
  steps.push_back({"they settle", settle(10)});
  steps.push_back({"turn auto-accept off", [&] { return tools.PressAt(kApplications, "AutoAccept"); }});
  steps.push_back({"approval in the world", OnStack([&] {
                     const auto rows = stack().world->Records(1, devstack::kind::Ally).value();
                     return !rows.empty() && (IntOf(rows[0], "joinFlags") & 1) == 1;
                   })});
  // The peer gets level 22, below the leader's 25, so that the later sort by level has one right
  // order. With approval now required, command 5007 has to succeed and still leave the peer
  // without an alliance. Both are checked, since a return code of 0 alone would also fit an
  // immediate join.
  steps.push_back({"a second player applies", [&] {
                     peer_ = stack().world->PlayerFor("peer").value();
                     Value account = Account(peer_);
                     account.AsMap().Set("LV", Value(22));
                     EXPECT_TRUE(stack().world->SaveRecord(peer_, devstack::kind::Account, account));
                     int ret = 0;
                     RunAs(peer_, R"({"func":5007,"r":11,"allyUID":)" + std::to_string(AllyId(1)) + "}", &ret);
                     check(ret == 0, "the application refused " + std::to_string(ret));
                     check(AllyId(peer_) == 0, "joined without approval");
                     return true;
                   }});
  // The panel was opened before the peer applied, so it is closed and opened once more, and the
  // applicant is looked for in the list as it is built on opening.
  steps.push_back({"close the applications", [&] { return tools.PressAt(kApplications, "CloseButton"); }});
  steps.push_back({"closed", [] { return !Shown(kApplications); }});
  steps.push_back({"open them again", [&] { return tools.PressAt(kMain, "Members/Applications"); }});
  steps.push_back({"the applicant's row", OnStack([&] { return Rows(kApplications, "List/Rows") == 1; })});
  steps.push_back({"the row settles", settle(10)});
  steps.push_back({"screenshot the applications", [&] { return tools.Shoot("applications"); }});
  // The previous steps have waited for one active row, so the grid's first child is the applicant.
  // The row is looked up by position because its Accept button has no path of its own from the
  // panel's root. Acceptance is then awaited twice, first in the world and then as a second row in
  // the main panel behind.
  steps.push_back({"accept", [&] {
                     auto* grid = Child(kApplications, "List/Rows");
                     auto* row = grid && !grid->children().empty() ? grid->children()[0] : nullptr;
                     return tools.PressObjectAt(row ? row->FindChild("Accept") : nullptr, "accept");
                   }});
  steps.push_back({"a member in the world", OnStack([&] { return AllyId(peer_) == AllyId(1); })});
  steps.push_back({"the row of the new member", OnStack([&] { return Rows(kMain, "Members/List/Rows") == 2; })});
  steps.push_back({"close the applications again", [&] { return tools.PressAt(kApplications, "CloseButton"); }});
  steps.push_back({"sort by level", [&] { return tools.PressAt(kMain, "Members/Headers/Header1"); }});
  steps.push_back({"the sort settles", settle(5)});
  // The order is taken from the grid's GetChildList, the list the grid lays its cells out by, and
  // not from the object's children. The size is checked before the first element is touched, so a
  // missing row gives a message and no bad index.
  steps.push_back({"level descending: the leader (25) over the member (22)", [&] {
                     auto* grid = Child(kMain, "Members/List/Rows")->GetComponent<engine::ui::UIGrid>();
                     auto order = grid->GetChildList();
                     check(order.size() == 2, "rows " + std::to_string(order.size()));
                     if (order.size() == 2) {
                       auto* first = order[0]->FindChild("Level")->GetComponent<engine::ui::UILabel>();
                       check(first->text() == "25", "first row's level " + first->text());
                     }
                     return true;
                   }});
  steps.push_back({"screenshot the sorted members", [&] { return tools.Shoot("main-sorted"); }});
  // The contacts: saved in the world.
  steps.push_back({"open the contacts", [&] { return tools.PressAt(kMain, "Banner/Contacts"); }});
  steps.push_back({"the editor", [] { return Shown(kContacts); }});
  steps.push_back({"fill and submit", [&] {
                     TypeInto(kContacts, "QQInput", "123456");
                     TypeInto(kContacts, "WXInput", "tiger");
                     TypeInto(kContacts, "NoticeInput", "Gather at dusk");
                     return tools.PressAt(kContacts, "Submit");
                   }});
  // Waits for both ends: the group number in the alliance's stored record and the same number on
  // the banner. The record alone would not show that the client took the change in.
  steps.push_back({"kept in the world and shown", OnStack([&] {
                     const auto rows = stack().world->Records(1, devstack::kind::Ally).value();
                     return !rows.empty() && rows[0].AsMap().Get("qqGroup")->AsString() == "123456" &&
                            LabelText(kMain, "Banner/QQ") == "123456";
                   })});
  // The notice and the name: the leader's editors; a player outside the alliance renaming it is refused.
  steps.push_back({"open the notice editor", [&] { return tools.PressAt(kMain, "Members/Notice"); }});
  steps.push_back({"the notice editor", [] { return Shown("PanelAllyNoticeEdit"); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"a new notice", [&] {
                     TypeInto("PanelAllyNoticeEdit", "NoticeInput", "All welcome");
                     return tools.PressAt("PanelAllyNoticeEdit", "Submit");
                   }});
  steps.push_back({"the notice in the world", OnStack([&] {
                     const Value a = WorldAlly(1);
                     const Value* notice = a.IsMap() ? a.AsMap().Get("notice") : nullptr;
                     return notice && notice->IsString() && notice->AsString() == "All welcome";
                   })});
  // The stranger is a third player who has joined nothing, and sends the rename command directly,
  // past the client's own screens. A negative code is expected. That the attempt changed nothing
  // matters to the next steps, which rename the alliance as its leader.
  steps.push_back({"a stranger renames the alliance", [&] {
                     const int64_t stranger = stack().world->PlayerFor("stranger").value();
                     int ret = 0;
                     RunAs(stranger, R"({"func":5017,"r":31,"Name":"Thieves"})", &ret);
                     check(ret < 0, "a stranger's rename was taken");
                     return true;
                   }});
  steps.push_back({"open the rename", [&] { return tools.PressAt(kMain, "Members/Rename"); }});
  steps.push_back({"the rename", [] { return Shown("PanelAllyRename"); }});
  steps.push_back({"the rename settles", settle(10)});
  steps.push_back({"a name too long is refused on screen", [&] {
                     TypeInto("PanelAllyRename", "NameInput", "ABCDEFGHIJKLM");
                     return tools.PressAt("PanelAllyRename", "Submit");
                   }});
  // The 13-character name pressed in the step before must have left the editor open, since an
  // accepted name closes it. The same open editor is then used for the valid name, so this step
  // both checks the refusal and starts the real rename.
  steps.push_back({"still open, nothing sent", [&] {
                     check(Shown("PanelAllyRename"), "a name of 13 characters closed the rename");
                     check(IntOf(WorldAlly(1), "allyUID") > 0, "no alliance");
                     TypeInto("PanelAllyRename", "NameInput", "Lions");
                     return tools.PressAt("PanelAllyRename", "Submit");
                   }});
  // Compared exactly in the world but by search on the banner, whose label may hold more than the
  // bare name. The founding name contains no "Lions", so a match cannot come from the old text.
  steps.push_back({"the new name in the world and on the banner", OnStack([&] {
                     const Value a = WorldAlly(1);
                     const Value* name = a.IsMap() ? a.AsMap().Get("Name") : nullptr;
                     return name && name->IsString() && name->AsString() == "Lions" &&
                            LabelText(kMain, "Banner/Name").find("Lions") != std::string::npos;
                   })});
  steps.push_back({"open the log", [&] { return tools.PressAt(kMain, "Banner/Logs"); }});
  steps.push_back({"the log's lines", OnStack([&] { return Shown(kLogs) && Rows(kLogs, "List/Rows") >= 2; })});
  steps.push_back({"the log settles", settle(10)});
  steps.push_back({"screenshot the log", [&] { return tools.Shoot("log"); }});
  steps.push_back({"close the log", [&] { return tools.PressAt(kLogs, "CloseButton"); }});
  // The leader cannot leave while a member remains: a notice, nothing sent.
  steps.push_back({"press leave", [&] { return tools.PressAt(kMain, "Banner/Leave"); }});
  steps.push_back({"the notice", [] { return Shown(kConfirm); }});
  // A leader with members left gets a plain notice: the Cancel button is switched off and Ok
  // merely closes the box. Had the panel offered a choice, Ok would have gone on with leaving. The
  // step after it confirms that the leader still has an alliance once the notice is gone.
  steps.push_back({"the notice has no cancel", [&] {
                     auto* cancel = Child(kConfirm, "Cancel");
                     check(cancel && !cancel->activeSelf(), "a leader's leave offers to go on");
                     return tools.PressAt(kConfirm, "Ok");
                   }});
  steps.push_back({"still the leader", [&] { return AllyId(1) > 0 && !Shown(kConfirm); }});
  // The member leaves; the leader reads the alliance again and dissolves it.
  steps.push_back({"the member leaves", [&] {
                     int ret = 0;
                     RunAs(peer_, R"({"func":5023,"r":12})", &ret);
                     check(ret == 0, "leaving refused " + std::to_string(ret));
                     return true;
                   }});
  steps.push_back({"close the main panel", [&] { return tools.PressAt(kMain, "CloseButton"); }});
  steps.push_back({"the city", [] { return !Shown(kMain) && Shown(kCity); }});
  steps.push_back({"the alliance again", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"one member now", OnStack([&] {
                     return Shown(kMain) &&
                            LabelText(kMain, "Banner/Leave/Caption") == ui::GlobalStore().GetMsg("MSG_ALLY_DISSOLVE");
                   })});
  steps.push_back({"the rows settle", settle(20)});
  steps.push_back({"press dissolve", [&] { return tools.PressAt(kMain, "Banner/Leave"); }});
  steps.push_back({"the typed confirmation", OnStack([] { return Shown(kTyped); })});
  steps.push_back({"it settles", settle(10)});
  // The text typed is the nickname from the client's own account, not the alliance's name. It is
  // read when the step runs, after login has filled the account.
  steps.push_back({"type the name and confirm", [&] {
                     auto* account = ClientAccount();
                     TypeInto(kTyped, "TypedInput", account ? account->GetString("nickName", "") : "");
                     return tools.PressAt(kTyped, "ConfirmButton");
                   }});
  steps.push_back({"dissolved in the world, the city back", OnStack([&] { return AllyId(1) == 0 && !Shown(kMain); })});

  // The steps are moved into the road, so the vector must not be used after this. The capture is
  // opened before the run because it holds what is logged from then on. The run itself is an
  // argument of ExpectRoadFinished, so it has ended by the time the road, the log and the tools
  // are examined.
  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools,
                     {kList, kCreate, kMain, kApplications, kContacts, kLogs, kConfirm});
}

// A founded alliance's activities from the main screen: the boss panel with its rows, a challenge through the
// formation screen and the server's fight, the kill reward and the damage rewards claimed into the world; a skill
// trained by contribution and by coins; the quests' paid refresh.
TEST_F(AllianceRoadTest, AMemberFightsTheBossClaimsItsRewardsTrainsSkillsAndRefreshesQuests) {
  // The road follows one resource through several panels: the fight gives damage, the damage and
  // the kill give rewards, and the contribution items among those pay for the skill training.
  // Moving the skill steps ahead of the claims would leave the contribution they need unearned.
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  FoundAlliance(steps, tools, "Tigers");
  // The first boss is left with 1 of its 3,000 hit points, so one hit kills it and the kill reward
  // can be reached in a single fight. The other four stay at full strength. The client has already
  // read the alliance by now, and the table was changed behind it; the steps that follow close the
  // panel and open it again to show the new list.
  steps.push_back({"its first boss nearly beaten in the world", OnStack([&] {
                     SetBosses("1,1,3000,2,12000,12000,3,27000,27000,4,48000,48000,5,75000,75000");
                     return true;
                   })});
  steps.push_back({"close the main panel", [&] { return tools.PressAt(kMain, "CloseButton"); }});
  steps.push_back({"the city", [] { return !Shown(kMain) && Shown(kCity); }});
  steps.push_back({"the alliance again", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"the main panel from the world's alliance", OnStack([] { return Shown(kMain); })});
  steps.push_back({"the rows build", settle(20)});
  steps.push_back({"the activities page", [&] { return tools.PressAt(kMain, "Tabs/ActivitiesTab"); }});
  steps.push_back({"its boss badge", settle(10)});
  steps.push_back({"the boss badge is lit", [&] {
                     check(ObjectShown(kMain, "Activities/Boss/Dot"), "no boss badge with a boss to fight");
                     return tools.PressAt(kMain, "Activities/Boss");
                   }});
  steps.push_back({"the boss panel", [] { return Shown(kBoss); }});
  steps.push_back({"it settles", settle(20)});
  // The panel must agree with the list written above: 1 / 3000 is 0.033 percent, shown as "0.03%".
  // None of the three daily attempts is used yet. The State mark on the second row stands for
  // locked here. The kill reward is visible before the kill but its collider is disabled, so it
  // cannot be pressed.
  steps.push_back({"the first boss selected, the others locked", [&] {
                     auto* rows = Child(kBoss, "List/Rows");
                     check(rows && rows->children().size() == 5, "boss rows");
                     check(LabelText(kBoss, "Detail/Attempts") == "3/3",
                           "attempts " + LabelText(kBoss, "Detail/Attempts"));
                     check(LabelText(kBoss, "Detail/Hp") == "0.03%", "hit points " + LabelText(kBoss, "Detail/Hp"));
                     check(!LabelText(kBoss, "Detail/Name").empty(), "no boss name");
                     auto* second = Child(kBoss, "List/Rows/OneAllyBossCheckbox02/State");
                     check(second && second->activeSelf(), "the second boss is not locked");
                     auto* claim = Child(kBoss, "Detail/KillReward");
                     auto* collider = claim ? claim->GetComponent<engine::ui::BoxCollider>() : nullptr;
                     check(collider && !collider->enabled(), "a kill reward of a living boss is claimable");
                     return true;
                   }});
  steps.push_back({"screenshot the boss", [&] { return tools.Shoot("boss"); }});
  steps.push_back({"challenge", [&] { return tools.PressAt(kBoss, "Detail/Challenge"); }});
  // Waiting for the formation panel alone would not be enough, since the fight button has to be
  // switched on before it can be pressed. The panel and its button are therefore tested together.
  steps.push_back({"the formation screen with its fight", [&] {
                     auto* fight = Child(kFormation, "FightButton");
                     return Shown(kFormation) && fight && fight->activeSelf();
                   }});
  steps.push_back({"the formation settles", settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the server's fight in the scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"the fight plays to its damage", OnStack([] { return Shown(kBossResult); })});
  steps.push_back({"the result settles", settle(40)});
  steps.push_back({"screenshot the damage", [&] { return tools.Shoot("boss-damage"); }});
  steps.push_back({"the fight counted in the world", OnStack([&] { return Daily(1, "27") == 1; })});
  // Index 1 of the list is the first boss's remaining hit points, so 0 there means it is dead in
  // the world and not just on screen. The damage is credited to the member's own record; its
  // amount depends on the fight and is merely required to be above 0.
  steps.push_back({"the damage off the boss and on the member", [&] {
                     const auto bosses = AsInts(WorldAlly(1), "bosses");
                     check(bosses.size() >= 3 && bosses[1] == 0, "the first boss lives in the world");
                     check(IntOf(WorldMember(1), "bossDamage") > 0,
                           "damage " + std::to_string(IntOf(WorldMember(1), "bossDamage")));
                     return true;
                   }});
  // The whole result panel is the target, not one of its buttons. The panel is looked up at the
  // moment of the press, and null is passed on if it has already gone.
  steps.push_back({"leave the result", [&] {
                     return tools.PressObjectAt(
                         ui::QoScirptBehaviour::FindHotUpdatePanel(kBossResult)
                             ? ui::QoScirptBehaviour::FindHotUpdatePanel(kBossResult)->gameObject()
                             : nullptr,
                         "the result");
                   }});
  steps.push_back({"the boss panel again", OnStack([] { return !Shown(kScene) && Shown(kBoss); })});
  steps.push_back({"it settles again", settle(30)});
  // One fight brings the attempts from 3/3 to 2/3 and the hit points to "0.00%". The State child
  // that marked the second row as locked marks the first one as killed, so its meaning depends on
  // the row. The press at the end claims the reward, which the world records as bit 0 of counter
  // "29".
  steps.push_back({"the first boss is dead and its reward claimable", [&] {
                     check(LabelText(kBoss, "Detail/Attempts") == "2/3",
                           "attempts " + LabelText(kBoss, "Detail/Attempts"));
                     check(LabelText(kBoss, "Detail/Hp") == "0.00%", "hit points " + LabelText(kBoss, "Detail/Hp"));
                     auto* killed = Child(kBoss, "List/Rows/OneAllyBossCheckbox01/State");
                     check(killed && killed->activeSelf(), "the first boss is not marked killed");
                     return tools.PressAt(kBoss, "Detail/KillReward");
                   }});
  steps.push_back({"the kill reward's bit in the world", OnStack([&] { return (Daily(1, "29") & 1) == 1; })});
  steps.push_back({"the rewards shown", OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"the reward pop-up settles", settle(20)});
  steps.push_back({"close the rewards", DismissRewards(tools)});
  steps.push_back({"the panel refreshes", settle(40)});
  steps.push_back({"claimed: the mark instead of the button", [&] {
                     check(ObjectShown(kBoss, "Detail/Claimed") && !ObjectShown(kBoss, "Detail/KillReward"),
                           "the kill reward still offered");
                     return true;
                   }});
  steps.push_back({"screenshot the claimed boss", [&] { return tools.Shoot("boss-claimed"); }});
  steps.push_back({"open the damage rewards", [&] { return tools.PressAt(kBoss, "DamageRewards"); }});
  steps.push_back({"a row a frame", [] { return Shown(kDamageRewards); }});
  steps.push_back({"the rows settle", settle(20)});
  // The damage differs from one fight to another, so the expected text is taken from the world and
  // not written down here. The button to claim everything follows the lowest threshold: at 999
  // damage it must be hidden, at 1,000 it must be shown. The comparison catches a mistake in both
  // directions.
  steps.push_back({"the rows and claim-all follow the world's damage", [&] {
                     auto* rows = Child(kDamageRewards, "List/Rows");
                     check(rows && rows->children().size() == 5, "damage reward rows");
                     const int64_t damage = IntOf(WorldMember(1), "bossDamage");
                     check(LabelText(kDamageRewards, "Damage") == std::to_string(damage),
                           "damage " + LabelText(kDamageRewards, "Damage"));
                     check(ObjectShown(kDamageRewards, "ClaimAll") == (damage >= 1000), "claim-all against the damage");
                     return true;
                   }});
  steps.push_back({"screenshot the damage rewards", [&] { return tools.Shoot("boss-damage-rewards"); }});
  steps.push_back({"claim every reached reward", [&] {
                     if (ObjectShown(kDamageRewards, "ClaimAll")) return tools.PressAt(kDamageRewards, "ClaimAll");
                     return true;
                   }});
  // Bit 0 belongs to the first threshold of 1,000. Below it nothing was claimed and the step has
  // nothing to wait for.
  steps.push_back({"the reached thresholds' bits in the world", OnStack([&] {
                     const int64_t damage = IntOf(WorldMember(1), "bossDamage");
                     return damage < 1000 || (Daily(1, "28") & 1) == 1;
                   })});

  steps.push_back({"the damage rewards' items", OnStack([] { return Shown("PanelGetRewardsShow"); })});
  steps.push_back({"close them", DismissRewards(tools)});
  steps.push_back({"close the damage rewards", [&] { return tools.PressAt(kDamageRewards, "CloseButton"); }});
  steps.push_back({"closed", [] { return !Shown(kDamageRewards); }});
  steps.push_back({"close the boss", [&] { return tools.PressAt(kBoss, "CloseButton"); }});
  steps.push_back({"the activities again", [] { return !Shown(kBoss) && Shown(kMain); }});
  // The skills: training by coins and by contribution items (the kill and damage rewards').
  steps.push_back({"open the skills", [&] { return tools.PressAt(kMain, "Activities/Skill"); }});
  steps.push_back({"the skill panel", [] { return Shown(kSkill); }});
  steps.push_back({"the cells settle", settle(20)});
  steps.push_back(
      {"the first skill shown with its rules", [&] {
         // Skills are numbered from 801, so the eight cells are 801 to 808, and cell 3, counted
         // from 0, must carry the name of row 804. The names are compared with the client's own
         // table and not with fixed text. The "0" put before the contribution label keeps
         // std::stoi from throwing on an empty label and does not change a number: "012" is read
         // as 12.
         auto* cells = Child(kSkill, "Skills");
         check(cells && cells->children().size() == 8, "skill cells");
         check(LabelText(kSkill, "Detail/Title") == ui::GlobalStore().GetCsvString("ST_Skill", "801", "name"),
               "title " + LabelText(kSkill, "Detail/Title"));
         check(LabelText(kSkill, "ExpLine/Exp") == "0/20", "experience " + LabelText(kSkill, "ExpLine/Exp"));
         check(std::stoi("0" + LabelText(kSkill, "Contribution")) >= 5,
               "contribution " + LabelText(kSkill, "Contribution"));
         auto* dot = cells && !cells->children().empty() ? cells->children()[0]->FindChild("Dot") : nullptr;
         check(dot && dot->activeSelf(), "a trainable skill without its mark");
         // Every cell names its skill and level before any training.
         for (size_t i = 0; cells && i < cells->children().size(); ++i) {
           auto* name = cells->children()[i]->FindChild("Name");
           auto* label = name ? name->GetComponent<engine::ui::UILabel>() : nullptr;
           const std::string want = ui::GlobalStore().GetCsvString("ST_Skill", std::to_string(801 + i), "name");
           check(label && label->text() == want, "cell " + std::to_string(i) + " names " +
                                                     (label ? label->text() : std::string("nothing")) + ", not " +
                                                     want);
         }
         return true;
       }});
  steps.push_back({"screenshot the skills", [&] { return tools.Shoot("skills"); }});
  // Filled by one step and read by later ones through their reference captures, to compare the
  // state before and after a press. The coin value is taken again before the quest refresh, so the
  // two purchases are measured separately.
  int64_t coinsBefore = 0;
  int contributionBefore = 0;
  steps.push_back({"train once with coins", [&] {
                     coinsBefore = IntOf(Account(1), "money");
                     return tools.PressAt(kSkill, "TrainOnce");
                   }});
  // The stored list has 24 numbers, three for each of the eight skills. Within the first three,
  // index 1 is the level and index 2 the experience. One training with coins moves index 2 from 0
  // to 1 and takes 10,000 coins.
  steps.push_back({"an experience point for 10,000 coins", OnStack([&] {
                     const auto skills = AsInts(WorldMember(1), "allySkills");
                     return skills.size() == 24 && skills[2] == 1 && IntOf(Account(1), "money") == coinsBefore - 10000;
                   })});
  steps.push_back({"the panel shows it", OnStack([&] { return LabelText(kSkill, "ExpLine/Exp") == "1/20"; })});
  steps.push_back({"train with contribution", [&] {
                     contributionBefore = std::stoi("0" + LabelText(kSkill, "Contribution"));
                     return tools.PressAt(kSkill, "TrainContribution");
                   }});
  // After the coin training 19 of the 20 points are still missing. The contribution button fills
  // them in one press: the level goes from 0 to 1 and the experience back to 0, with nothing
  // carried over. The panel then shows "0/40", because the next level asks for twice as much.
  steps.push_back({"the skill's next level in the world", OnStack([&] {
                     const auto skills = AsInts(WorldMember(1), "allySkills");
                     return skills.size() == 24 && skills[1] == 1 && skills[2] == 0;
                   })});
  steps.push_back({"the panel shows the level", OnStack([&] { return LabelText(kSkill, "ExpLine/Exp") == "0/40"; })});
  // The items' own update may come after the reply: the detail read again shows what the store holds then.
  steps.push_back({"four items for the nineteen points missing", OnStack([&] {
                     // Index 0 selects the first skill again, which makes the panel write its
                     // contribution label anew. It is done on each poll, so whichever update
                     // arrives last is picked up in the end.
                     if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kSkill)) {
                       Value index(0);
                       panel->MemberCall("PanelAllySkill.ShowSkill", std::span<const Value>(&index, 1));
                     }
                     return LabelText(kSkill, "Contribution") == std::to_string(contributionBefore - 4);
                   })});
  steps.push_back({"the panel settles", settle(20)});
  steps.push_back({"screenshot the trained skill", [&] { return tools.Shoot("skills-trained"); }});
  steps.push_back({"close the skills", [&] { return tools.PressAt(kSkill, "CloseButton"); }});
  // The quests: the paid refresh brings the offered quests.
  steps.push_back({"open the quests", [&] { return !Shown(kSkill) && tools.PressAt(kMain, "Activities/Quest"); }});
  steps.push_back({"the quest panel", [] { return Shown(kQuest); }});
  steps.push_back({"it settles", settle(10)});
  // The price is checked first and the coins are noted just before the press. The account may not
  // change between this and the confirmation, as the later step expects the difference to be
  // exactly 1,000.
  steps.push_back({"the first refresh's price", [&] {
                     check(LabelText(kQuest, "Refresh/Price") == "1000", "price " + LabelText(kQuest, "Refresh/Price"));
                     coinsBefore = IntOf(Account(1), "money");
                     return tools.PressAt(kQuest, "Refresh");
                   }});
  steps.push_back({"its confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", settle(10)});
  steps.push_back({"confirm the refresh", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "box OK",
                                 tools.problems);
                     return true;
                   }});
  steps.push_back({"paid and counted in the world",
                   OnStack([&] { return Daily(1, "30") == 1 && IntOf(Account(1), "money") == coinsBefore - 1000; })});
  steps.push_back({"the new quests' rows", OnStack([] {
                     auto* rows = Child(kQuest, "List/Rows");
                     return rows && rows->children().size() == 5;
                   })});
  steps.push_back({"the rows settle", settle(20)});
  // The account's counters come with their own update: the panel refreshed (as on its next show) reads them.
  steps.push_back({"the next price", OnStack([&] {
                     auto* quest = ui::QoScirptBehaviour::FindHotUpdatePanel(kQuest);
                     if (quest) quest->MemberCall("Refresh");
                     return LabelText(kQuest, "Refresh/Price") == "1500";
                   })});
  steps.push_back({"no rows made twice", [&] {
                     auto* rows = Child(kQuest, "List/Rows");
                     check(rows && rows->children().size() == 5, "a refresh of the shown panel made rows again");
                     return true;
                   }});
  steps.push_back({"screenshot the quests", [&] { return tools.Shoot("quests"); }});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kMain, kBoss, kDamageRewards, kSkill, kQuest});
}

// The war's road from login to the first meeting on the field: a second alliance holds the first city, the stack's
// clock reaches the war's fighting hour, the war button opens the map with the phase and the holders, selecting the
// city the player's alliance attacks enters its battlefield, where the stack has put the player's troop; the team
// joins through the formation and marches the middle line, a defender of the holder marches it too, and the stack
// fights their meeting, which the online player watches in the battle scene to its result. The player's generals
// fight at `level` in the world.
void AllianceRoadTest::WarToTheMeeting(std::vector<Step>& steps, RoadTools& tools, int level) {
  // This function returns before any of its steps runs. Its own lambdas and the level are
  // therefore captured by value, and tools by reference, because the caller keeps it alive for the
  // whole road. Capturing by plain reference here would leave the steps with dangling references.
  auto check = [&tools](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&tools](int frames) { return tools.Settle(frames); };
  ReachMainScreen(steps, tools);
  FoundAlliance(steps, tools, "Tigers");
  // The peer gets level 30 and 600 diamonds, enough for the founding's 500, and creates the
  // alliance "Cranes". The player's generals are all set to the given level: 1 makes the coming
  // meeting a loss, 100 a win. The checks use EXPECT because an ASSERT cannot return from a lambda
  // that yields a bool.
  steps.push_back({"another alliance holds the first city; the war's hour comes", OnStack([this, check, level] {
                     peer_ = stack().world->PlayerFor("peer").value();
                     Value account = Account(peer_);
                     account.AsMap().Set("LV", Value(30));
                     account.AsMap().Set("gmoney", Value(600));
                     EXPECT_TRUE(stack().world->SaveRecord(peer_, devstack::kind::Account, account));
                     const auto partners = stack().world->Records(1, devstack::kind::Partner).value();
                     for (Value partner : partners) {
                       partner.AsMap().Set(game::rules::general::level, Value(level));
                       EXPECT_TRUE(stack().world->SaveRecord(1, devstack::kind::Partner, partner));
                     }
                     int ret = 0;
                     RunAs(peer_, R"({"func":5022,"r":21,"strName":"Cranes","strNotice":"","flag":5})", &ret);
                     check(ret == 0, "the second alliance refused " + std::to_string(ret));
                     // Sent ahead of the direct UPDATE, which can change only rows that exist: one
                     // that matches no row still returns SQLITE_OK, and the first city would
                     // quietly stay without a holder.
                     RunAs(peer_, R"({"func":3251,"r":22})");
                     {
                       // The inner block gives the lock back before the next RunAs, which goes
                       // through the world's own transaction.
                       std::lock_guard lock(stack().world->Lock());
                       const std::string sql =
                           "UPDATE ally_war_areas SET owner = " + std::to_string(AllyId(peer_)) + " WHERE area_id = 1";
                       EXPECT_EQ(sqlite3_exec(stack().world->Database(), sql.c_str(), nullptr, nullptr, nullptr),
                                 SQLITE_OK);
                     }
                     // Time goes in two stages: a command at 19:30, half an hour before the war,
                     // and then the jump to ten seconds past 20:00. Without the stop in between
                     // the stack would go from 16:00 straight into the fighting hour. The ten
                     // seconds are the base from which the march is measured later.
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kWarStart - 1800));
                     RunAs(peer_, R"({"func":3251,"r":23})");
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kWarStart + 10));
                     return true;
                   })});
  steps.push_back({"the events page", [&tools] { return tools.PressAt(kMain, "Tabs/EventsTab"); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"press the war button", [&tools] { return tools.PressAt(kMain, "Events/War"); }});
  steps.push_back({"the war map over the alliance panel", OnStack([] { return Shown(kWarHome) && !Shown(kMain); })});
  steps.push_back({"the map settles", settle(30)});
  // The phase is read from the panel object itself, as it has no label of its own to compare. A
  // panel that is missing or gives no number yields -1, so the check fails with a message instead
  // of passing by accident. Phase 2 is the running war. The other checks tell a city under attack
  // from one that the player's own alliance is attacking.
  steps.push_back({"the war runs, the holder is named", [check] {
                     Value phase;
                     if (auto* home = ui::QoScirptBehaviour::FindHotUpdatePanel(kWarHome))
                       home->InvokeMember("phase", {}, phase);
                     check(phase.ToInt64().value_or(-1) == 2, "phase " + std::to_string(phase.ToInt64().value_or(-1)));
                     check(LabelText(kWarHome, "Map/Areas/Area1/Visual/Holder/Owner") == "Cranes",
                           "holder " + LabelText(kWarHome, "Map/Areas/Area1/Visual/Holder/Owner"));
                     check(ObjectShown(kWarHome, "Map/Areas/Area1/Visual/Fighting"), "the attacked city is not marked");
                     check(ObjectShown(kWarHome, "Map/Areas/Area1/Visual/Ours"), "our fight is not marked");
                     return true;
                   }});
  steps.push_back({"screenshot the war map", [&tools] { return tools.Shoot("war-home"); }});
  steps.push_back(
      {"select the attacked city", [&tools] { return tools.PressAt(kWarHome, "Map/Areas/Area1/Visual/Base"); }});
  steps.push_back(
      {"the player's troop waits on its battlefield", OnStack([this] { return TroopInt(1, "area_id") == 1; })});
  // The battlefield: the two bases and the player's waiting troop, the join bar; the team joins through the
  // formation, then takes the middle line and marches.
  steps.push_back({"the battlefield with its troops", OnStack([] {
                     return Shown(kWarField) && !Shown(kWarHome) &&
                            Child(kWarField, "Field/Troops/OneAllyWarActor100000001") &&
                            ObjectShown(kWarField, "Command/Join");
                   })});
  steps.push_back({"the field settles", settle(30)});
  steps.push_back(
      {"the sides are named", [check] {
         check(LabelText(kWarField, "Hud/AttackerName") == "Tigers", LabelText(kWarField, "Hud/AttackerName"));
         check(LabelText(kWarField, "Hud/DefenderName") == "Cranes", LabelText(kWarField, "Hud/DefenderName"));
         return true;
       }});
  steps.push_back({"screenshot the battlefield", [&tools] { return tools.Shoot("war-battlefield"); }});
  steps.push_back({"press join", [&tools] { return tools.PressAt(kWarField, "Command/Join/JoinButton"); }});
  steps.push_back({"the formation", [] { return Shown(kFormation); }});
  steps.push_back({"the formation settles", settle(30)});
  steps.push_back({"fight with the line-up", [&tools] { return tools.PressAt(kFormation, "FightButton"); }});
  // The troop's state in the world paces these steps: 1 after joining with a line-up, when a line
  // has to be chosen, and 2 once it marches. Each is awaited before the matching press or
  // measurement, so the client never runs ahead of the stack here.
  steps.push_back({"the troop chooses its line", OnStack([this] { return TroopInt(1, "state") == 1; })});
  steps.push_back({"the line panel", [] { return ObjectShown(kWarField, "Command/Lines"); }});
  steps.push_back({"the line panel settles", settle(10)});
  steps.push_back({"take the middle line", [&tools] { return tools.PressAt(kWarField, "Command/Lines/Line2"); }});
  steps.push_back({"the troop marches", OnStack([this] { return TroopInt(1, "state") == 2; })});
  // The stack walks the troop on its clock: after t seconds it stands t * speed along the middle line.
  steps.push_back({"the stack's clock walks the troop along its line", OnStack([this, check] {
                     // The stack keeps positions in thousandths of a unit.
                     auto at = [&](const char* axis) { return static_cast<float>(TroopInt(1, axis)) / 1000; };
                     // The start is read once, while the clock still stands at ten seconds past
                     // the hour. Both measurements are then calculated from it, after 1 second and
                     // after 3 seconds in total, not one from the other, so an error cannot add up
                     // unnoticed.
                     const float x0 = at("x"), y0 = at("y");
                     for (int seconds : {1, 3}) {
                       clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kWarStart + 10 + seconds));
                       // The clock alone moves nothing that is stored. A command from the peer
                       // makes the stack work at the new time, after which the troop's position
                       // can be read.
                       RunAs(peer_, R"({"func":3251,"r":25})");
                       float x = x0, y = y0;
                       war::WalkPath(war::MarchAlongLine(x0, y0, 2, true), war::kMarchSpeed * seconds, x, y);
                       check(std::fabs(at("x") - x) <= 0.01f && std::fabs(at("y") - y) <= 0.01f,
                             "after " + std::to_string(seconds) + " s at " + std::to_string(at("x")) + "," +
                                 std::to_string(at("y")) + " not " + std::to_string(x) + "," + std::to_string(y));
                     }
                     return true;
                   })});
  steps.push_back({"the march shows", settle(60)});
  steps.push_back({"screenshot the march", [&tools] { return tools.Shoot("war-battlefield-march"); }});
  steps.push_back({"open the overview", [&tools] { return tools.PressAt(kWarField, "Hud/OverviewButton"); }});
  steps.push_back({"the overview settles", settle(10)});
  steps.push_back({"screenshot the overview", [&tools] { return tools.Shoot("war-overview"); }});
  steps.push_back({"close the overview", [&tools] { return tools.PressAt(kWarField, "Overview/OverviewClose"); }});
  // A defender enters, joins and marches the same line; the troops meet and the stack fights them, which the online
  // player watches in the battle scene.
  steps.push_back({"a defender marches the middle line", OnStack([this, check] {
                     int ret = 0;
                     RunAs(peer_, R"({"func":3262,"r":26,"area":1})", &ret);
                     check(ret == 0, "the defender's entry refused " + std::to_string(ret));
                     std::string team;
                     const auto partners = stack().world->Records(peer_, devstack::kind::Partner).value();
                     // Builds the comma-separated team from the peer's own partners. The limit is
                     // on the text's length and not on the number of partners: with four-digit
                     // numbers, four of them make 19 characters, so a fifth is still added and the
                     // list ends at 24.
                     for (const Value& p : partners)
                       if (team.size() < 20) team += (team.empty() ? "" : ",") + std::to_string(IntOf(p, "partnerId"));
                     RunAs(peer_, R"({"func":3256,"r":27,"area":1,"partners":")" + team + R"("})", &ret);
                     check(ret == 0, "the defender's join refused " + std::to_string(ret));
                     RunAs(peer_, R"({"func":3258,"r":28,"area":1,"line":2})", &ret);
                     check(ret == 0, "the defender's line refused " + std::to_string(ret));
                     return TroopInt(peer_, "state") == 2;
                   })});
  // The counter starts at 3 because the march check left the clock at the hour plus 13 seconds.
  // Each poll adds one second, the first giving plus 14, and a command makes the stack walk both
  // troops. The step ends when either troop is no longer marching, which means that they have met.
  // Small steps keep the clock from running far past the meeting.
  steps.push_back({"the troops meet and fight", OnStack([this, second = 3]() mutable {
                     if (TroopInt(1, "state") != 2 || TroopInt(peer_, "state") != 2) return true;
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kWarStart + 10 + ++second));
                     RunAs(peer_, R"({"func":3251,"r":29})");
                     return false;
                   })});
  steps.push_back({"the stack's fight in the battle scene", OnStack([] { return Shown(kScene); })});
  steps.push_back({"the fight settles in", settle(150)});
  steps.push_back({"screenshot the war's fight", [&tools] { return tools.Shoot("war-fight"); }});
  // Its thirty rounds outlast one step's frames.
  steps.push_back(
      {"the fight plays on", OnStack([frames = 0]() mutable { return ++frames > 6000 || WarFightOver(); })});
  steps.push_back({"the fight plays to its result", OnStack([this, check] {
                     if (!WarFightOver()) return false;
                     // The scene shows the stack's outcome: the loser's troop has fallen in the world.
                     const bool lost = ObjectShown(kScene, "DefeatWindow");
                     // The two comparisons together demand that exactly one troop has fallen, and
                     // that it is the right one. On a defeat the player's troop must be fallen and
                     // the peer's must not; on a victory it is the other way round.
                     check(lost == (TroopInt(1, "state") == war::kFallen), "the scene's result is not the world's");
                     check(lost != (TroopInt(peer_, "state") == war::kFallen), "neither or both troops fell");
                     return true;
                   })});
}

// The meeting lost: the player's starting generals fall to the holder's defender. Closing the defeat takes the
// player back to the area's battlefield, whose pages the stack sends again; the hour ends and the field pans to its
// end and shows the area's ranking.
TEST_F(AllianceRoadTest, TheWarMapEntersTheAttackedCityWhereALostMeetingReturnsToTheField) {
  // The variant with the player's generals at level 1. The shared part ends with the result on
  // screen, and this test adds what a loser sees: the return to the field, the fallen mark and the
  // ranking at the end of the hour.
  RoadRun run;
  run.frames = 30 * 6000;  // the stack's fight plays its rounds in the scene
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Created before the steps are listed, unlike in the roads without a war, because some of them
  // count the battlefield's pages in it while the run is going on. It also has to be the same
  // capture that is examined at the end.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  size_t pages = 0;

  std::vector<Step> steps;
  WarToTheMeeting(steps, tools, 1);
  steps.push_back({"the meeting is lost", [&] {
                     check(ObjectShown(kScene, "DefeatWindow"), "the starting generals won the meeting");
                     return true;
                   }});
  steps.push_back({"screenshot the fight's result", [&] { return tools.Shoot("war-fight-result"); }});
  // The number of pages is noted before the press. Taken afterwards, it could already include the
  // page that the next step waits for, and that step would then wait in vain for another one.
  steps.push_back({"close the defeat", [&] {
                     pages = FieldPages(log);
                     return tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
                   }});
  steps.push_back({"the stack sends the field again", OnStack([&] { return FieldPages(log) > pages; })});
  steps.push_back({"back on the battlefield, the troop fallen", OnStack([] {
                     return !Shown(kScene) && Shown(kWarField) && ObjectShown(kWarField, "Command/Fallen");
                   })});
  steps.push_back({"the field settles again", settle(30)});
  steps.push_back({"screenshot the fallen troop's field", [&] { return tools.Shoot("war-battlefield-fallen"); }});
  // The hour ends: the field pans to its end and shows the area's ranking.
  steps.push_back({"the war's hour is over", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kWarStart + 3600));
                     RunAs(peer_, R"({"func":3251,"r":24})");
                     return true;
                   })});
  steps.push_back({"the ranking", [&] { return Shown(kRanking); }});
  steps.push_back({"the ranking settles", settle(30)});
  steps.push_back({"screenshot the ranking", [&] { return tools.Shoot("war-ranking"); }});

  Player road(std::move(steps), kFramesPerStep);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kList, kCreate, kMain, kWarHome, kWarField});
}

// The meeting won: the player's seasoned generals beat the defender. The result's continue returns to the field,
// the winner marches on to the holder's base, and at the hour's end the attackers, with more of their strength
// left, take the city: the field pans to the right end and ranks the player first; closing it brings the conquest
// box, whose button opens the war shop at the taken city's discount, where the currency earned in the war buys.
TEST_F(AllianceRoadTest, AWonMeetingTakesTheCityWhoseConquestLeadsToTheDiscountedWarShop) {
  // The variant with the generals at level 100. The currency earned in the war is carried from the
  // hour's end to the purchase, so the shop's balance and the price paid are checked against what
  // the world really gave.
  RoadRun run;
  run.frames = 30 * 6000;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  core::LogSink::Capture log(/*forward_to_output=*/false);
  size_t pages = 0;
  int64_t currency = 0;
  // A box object that is present but not active counts as no box. This matters because two boxes
  // follow each other in this road, and the second must not be mistaken for the first one on its
  // way out. The object is looked up anew on each use.
  auto box = [] {
    auto* b = app::QoMain::messageBoxGo.Get();
    return b && b->activeInHierarchy() ? b : nullptr;
  };
  // Gives an empty text when there is no active box, no message child or no label, so the steps
  // can search the result without testing for null.
  auto boxText = [&] {
    auto* msg = box() ? box()->FindChild("Content/Msg") : nullptr;
    auto* l = msg ? msg->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : std::string();
  };

  std::vector<Step> steps;
  WarToTheMeeting(steps, tools, 100);
  steps.push_back({"the meeting is won", [&] {
                     check(ObjectShown(kScene, "VictoryWindow/Hint"), "the seasoned generals lost the meeting");
                     return true;
                   }});
  steps.push_back({"screenshot the won meeting", [&] { return tools.Shoot("war-fight-won"); }});
  steps.push_back({"continue", [&] {
                     pages = FieldPages(log);
                     return tools.PressAt(kScene, "VictoryWindow/Shade");
                   }});
  steps.push_back({"the stack sends the field again", OnStack([&] { return FieldPages(log) > pages; })});
  steps.push_back({"back on the battlefield, the winner marching on", OnStack([&] {
                     return !Shown(kScene) && Shown(kWarField) && TroopInt(1, "state") == war::kMarchingOn;
                   })});
  steps.push_back({"the field settles again", settle(30)});
  // One hour after the start the peer's command makes the stack settle the war, and the city's
  // owner is read from the area table directly afterwards. The member's currency is noted here
  // because nothing has been spent yet; the shop must show this same number later.
  steps.push_back({"the war's hour is over", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kWarStart + 3600));
                     RunAs(peer_, R"({"func":3251,"r":24})");
                     check(SqlInt("SELECT owner FROM ally_war_areas WHERE area_id = ?", 1) == AllyId(1),
                           "the city not taken in the world");
                     currency = IntOf(WorldMember(1), "warShopCurrency");
                     check(currency > 0, "no war currency earned");
                     return true;
                   })});
  // The panel's camera offset is a list whose first number goes below 0 when the field has moved
  // towards the holder's end. A missing panel, an empty list or a value that is no number counts
  // as not there yet, so the step goes on waiting.
  steps.push_back({"the field pans to the holder's end", [&] {
                     Value offset;
                     if (auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(kWarField))
                       field->InvokeMember("cameraOffset", {}, offset);
                     return offset.IsList() && !offset.AsList().empty() &&
                            offset.AsList()[0].ToDouble().value_or(0) < 0;
                   }});
  steps.push_back({"the ranking", [&] { return Shown(kRanking); }});
  steps.push_back({"the ranking settles", settle(30)});
  steps.push_back({"the player ranks first", [&] {
                     auto* grid = Child(kRanking, "Rows/Grid");
                     auto* first = grid && !grid->children().empty() ? grid->children().front() : nullptr;
                     auto* name = first ? first->FindChild("Content/Col3") : nullptr;
                     auto* l = name ? name->GetComponent<engine::ui::UILabel>() : nullptr;
                     check(l && l->text() == "Player1", "first row " + (l ? l->text() : std::string("<none>")));
                     return true;
                   }});
  steps.push_back({"screenshot the won ranking", [&] { return tools.Shoot("war-ranking-won"); }});
  steps.push_back({"the hour's end text", [&] { return box() && !boxText().empty(); }});
  steps.push_back({"dismiss it", [&] {
                     return tools.PressObjectAt(box() ? box()->FindChild("BtnOk") : nullptr, "MessageBox/BtnOk");
                   }});
  steps.push_back({"close the ranking", [&] { return tools.PressAt(kRanking, "CloseButton"); }});
  steps.push_back({"it closes", [] { return !Shown(kRanking); }});
  steps.push_back({"close the ended field", [&] { return tools.PressAt(kWarField, "CloseButton"); }});
  // The first box must have been dismissed and the field closed before this one can be seen.
  // Searching for the city's name from the war table is what tells the conquest box from the box
  // with the hour's end text.
  steps.push_back({"the conquest box over the map", [&] {
                     return !Shown(kWarField) && Shown(kWarHome) && box() &&
                            boxText().find(ui::GlobalStore().GetCsvString("ST_AllyWar", "1", "name")) !=
                                std::string::npos;
                   }});
  steps.push_back({"the box settles", settle(10)});
  steps.push_back({"screenshot the conquest", [&] { return tools.Shoot("war-conquest"); }});
  steps.push_back({"to the war shop", [&] {
                     return tools.PressObjectAt(box() ? box()->FindChild("BtnOk") : nullptr, "MessageBox/BtnOk");
                   }});
  steps.push_back(
      {"the shop's war tab with the taken city's row", OnStack([&] { return Shown(kShop) && WarShopRow(); })});
  steps.push_back({"the row settles", settle(20)});
  steps.push_back({"the taken city's discount, the earned currency", [&] {
                     // Area 1 takes 70 of a hundred: 40 -> 28.
                     check(WarShopText("Goods1/Price/Value") == "28",
                           "first price " + WarShopText("Goods1/Price/Value"));
                     check(LabelText(kShop, "Currency/Balance") == std::to_string(currency),
                           "balance " + LabelText(kShop, "Currency/Balance"));
                     return true;
                   }});
  steps.push_back({"screenshot the conqueror's shop", [&] { return tools.Shoot("war-shop-conquered"); }});
  steps.push_back({"press the first goods", [&] {
                     auto* row = WarShopRow();
                     return tools.PressObjectAt(row ? row->FindChild("Goods1/Button") : nullptr, "war goods");
                   }});
  steps.push_back({"the buy count", [] { return Shown(kBuyCount); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"buy", [&] { return tools.PressAt(kBuyCount, "BuyButton"); }});
  // The full price of one item, 28, has to be gone, so the amount earned in the war must have been
  // at least that much. The step waits on the member's record and not on the shop's label.
  steps.push_back({"the currency gone in the world",
                   OnStack([&] { return IntOf(WorldMember(1), "warShopCurrency") == currency - 28; })});

  Player road(std::move(steps), kFramesPerStep);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kList, kCreate, kMain, kWarHome, kWarField});
}

// The weekly bidding on a Thursday afternoon: the panel opens on its three lots, a lot's page counts no more down,
// the player bids the first step through the bid popup (the gold held back in the world) and a peer outbids it,
// which mails the player's gold back.
TEST_F(AllianceRoadTest, APlayerBidsOnALotAndIsOutbidByAPeer) {
  // Local to this test, as no other road uses the bidding. The lot's page is not a panel of its
  // own but a child of the first one, which is why it is addressed below by the long path under
  // "LotsPageRoot".
  constexpr std::string_view kBidding = "PanelJingBiao", kPopup = "PopupBidConfirm";
  // 13:00 of a Thursday (UTC+8): the bidding opened at 12:00.
  constexpr int64_t kThursday = 1'800'507'600;
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  int64_t gold = 0;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  // The date is changed after the main screen has been reached, so the login itself happens on the
  // fixture's usual day. Both players get 5,000 paid diamonds and no free ones. With the free ones
  // at 0, what a bid takes can be read from gmoney alone.
  steps.push_back({"Thursday; the players hold gold", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kThursday));
                     peer_ = stack().world->PlayerFor("peer").value();
                     for (int64_t who : {int64_t{1}, peer_}) {
                       Value account = Account(who);
                       account.AsMap().Set("gmoney", Value(5000));
                       account.AsMap().Set("gmoneyFree", Value(0));
                       EXPECT_TRUE(stack().world->SaveRecord(who, devstack::kind::Account, account));
                     }
                     return true;
                   })});
  // The state is requested from the client's network service directly instead of through a button,
  // and the panel is expected to open from the answer.
  steps.push_back({"ask for the bidding", [&] {
                     game::home::HomeServices::Instance().callNetwork("SendBiddingStateRequest", {Value(255)});
                     return true;
                   }});
  steps.push_back({"the bidding panel", [&] { return Shown(kBidding); }});
  steps.push_back({"the lots arrive", settle(30)});
  steps.push_back({"the three lots", [&] {
                     for (int n = 1; n <= 3; ++n)
                       check(!LabelText(kBidding, "Lots/Lot" + std::to_string(n) + "/ItemName").empty(),
                             "lot " + std::to_string(n) + " has no item");
                     return true;
                   }});
  steps.push_back({"screenshot the bidding", [&] { return tools.Shoot("bidding"); }});
  steps.push_back({"open the first lot", [&] { return tools.PressAt(kBidding, "Lots/Lot1/Card"); }});
  steps.push_back({"its page", [&] { return ObjectShown(kBidding, "LotsPageRoot/PanelJingBiaoLots"); }});
  steps.push_back({"the lot's amounts", [&] {
                     return !LabelText(kBidding, "LotsPageRoot/PanelJingBiaoLots/BidArea/Bid1/Text").empty() &&
                            !LabelText(kBidding, "LotsPageRoot/PanelJingBiaoLots/TopPrice").empty();
                   }});
  steps.push_back({"the page settles", settle(30)});
  steps.push_back({"screenshot the lot", [&] { return tools.Shoot("bidding-lot"); }});
  // The gold is noted before the press so that the size of the first step need not be known here.
  // The following steps only ask that the world holds less gold than before, and the exact bid is
  // calculated from the difference.
  steps.push_back({"bid the first step", [&] {
                     gold = IntOf(Account(1), "gmoney");
                     return tools.PressAt(kBidding, "LotsPageRoot/PanelJingBiaoLots/BidArea/Bid1");
                   }});
  steps.push_back({"the bid popup", [&] { return Shown(kPopup); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"confirm", [&] { return tools.PressAt(kPopup, "ConfirmButton"); }});
  steps.push_back({"the gold is held back in the world", OnStack([&] { return IntOf(Account(1), "gmoney") < gold; })});
  steps.push_back({"the lot shows the player on top", [&] {
                     return LabelText(kBidding, "LotsPageRoot/PanelJingBiaoLots/LotRow/OneJingBiaoLot/Bidder/Name") ==
                            "Player1";
                   }});
  // The player's bid is what the account has lost: with 5,000 before and 4,900 now it would be
  // 100, and the peer would offer 150. The refund has to exist as soon as the command returns,
  // since the mails are read straight afterwards. The step returns true in any case, so the peer
  // bids once and not again on a second poll.
  steps.push_back({"the peer outbids; the player's gold comes back by mail", OnStack([&] {
                     const int64_t held = IntOf(Account(1), "gmoney");
                     const int bid = gold - held;
                     int ret = 0;
                     RunAs(peer_, R"({"func":5255,"r":41,"gmoney":)" + std::to_string(bid + 50) + R"(,"pos":1})", &ret);
                     check(ret == 0, "the peer's bid refused " + std::to_string(ret));
                     bool refunded = false;
                     const auto mails = stack().world->Records(1, devstack::kind::Mail).value();
                     for (const Value& m : mails) {
                       const Value* title = m.IsMap() ? m.AsMap().Get("title") : nullptr;
                       // Earlier matches are kept, so the refund counts wherever it stands among
                       // the player's mails. The title is compared with the message key, which is
                       // what the stack stores, not with a translated text.
                       refunded =
                           refunded || (title && title->IsString() && title->AsString() == "MSG_JINGBIAO_OUTBID_TITLE");
                     }
                     check(refunded, "no refund mail");
                     return true;
                   })});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kBidding});
}

// The war shop from the war map: the player's alliance holds a city from an earlier war and the member has war
// currency in the world; the map's shop button opens the shop on its war tab with a row for the held city, whose
// goods cost the city's discount of their list price, and a purchase takes the currency in the world.
TEST_F(AllianceRoadTest, TheWarShopSellsAtTheHeldCitysDiscountForWarCurrency) {
  // Unlike the road through a won war, this one writes the conquest and the currency into the
  // world and leaves the clock alone. Prices, balance and purchase can then be checked against
  // fixed numbers.
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  auto currency = [&] { return IntOf(WorldMember(1), "warShopCurrency"); };
  // Adds up the counts of all the player's records for one item, so the result is right even if
  // the item is spread over several of them. An item the player does not have gives 0.
  auto held = [&](int item) {
    int n = 0;
    const auto records = stack().world->Records(1, devstack::kind::Item).value();
    for (const Value& r : records)
      if (IntOf(r, "itemId") == item) n += IntOf(r, "count");
    return n;
  };
  int heldBefore = 0;

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  FoundAlliance(steps, tools, "Tigers");
  // The peer's command comes first, before the UPDATE that needs the row of area 1 to be there.
  // The currency is set to a round 100 for the checks below. Item 2201 is what the first goods
  // deliver, so the amount held before the purchase is noted as well, as the starter may already
  // own some.
  steps.push_back({"the alliance holds the first city and the member has war currency", OnStack([&] {
                     peer_ = stack().world->PlayerFor("peer").value();
                     RunAs(peer_, R"({"func":3251,"r":31})");
                     std::lock_guard lock(stack().world->Lock());
                     const std::string sql =
                         "UPDATE ally_war_areas SET owner = " + std::to_string(AllyId(1)) + " WHERE area_id = 1";
                     EXPECT_EQ(sqlite3_exec(stack().world->Database(), sql.c_str(), nullptr, nullptr, nullptr),
                               SQLITE_OK);
                     Value member = WorldMember(1);
                     member.AsMap().Set("warShopCurrency", Value(100));
                     EXPECT_TRUE(stack().world->SaveRecord(1, devstack::kind::AllyMember, member));
                     heldBefore = held(2201);
                     return true;
                   })});
  // The client read its alliance data before the world was changed by hand. Going back to the city
  // and in again makes it show the alliance from the world's present state before the war map is
  // opened.
  steps.push_back({"close the main panel", [&] { return tools.PressAt(kMain, "CloseButton"); }});
  steps.push_back({"the city", [] { return !Shown(kMain) && Shown(kCity); }});
  steps.push_back({"the alliance again", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"the main panel from the world's alliance", OnStack([] { return Shown(kMain); })});
  steps.push_back({"the rows build", settle(20)});
  steps.push_back({"the events page", [&] { return tools.PressAt(kMain, "Tabs/EventsTab"); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"press the war button", [&] { return tools.PressAt(kMain, "Events/War"); }});
  steps.push_back({"the war map", OnStack([] { return Shown(kWarHome); })});
  steps.push_back({"the map settles", settle(20)});
  steps.push_back({"press the war shop", [&] { return tools.PressAt(kWarHome, "Shop"); }});
  steps.push_back(
      {"the shop's war tab with the held city's row", OnStack([&] { return Shown(kShop) && WarShopRow(); })});
  steps.push_back({"the row settles", settle(20)});
  steps.push_back({"the held city's discount on the list prices", [&] {
                     auto text = WarShopText;
                     // Area 1 takes 70 of a hundred: 40 -> 28, 100 -> 70.
                     check(text("Goods1/Price/Value") == "28", "first price " + text("Goods1/Price/Value"));
                     check(text("Goods2/Price/Value") == "70", "second price " + text("Goods2/Price/Value"));
                     return true;
                   }});
  steps.push_back({"the footer's balance", [&] {
                     check(LabelText(kShop, "Currency/Balance") == "100", LabelText(kShop, "Currency/Balance"));
                     return true;
                   }});
  steps.push_back({"screenshot the war shop", [&] { return tools.Shoot("war-shop"); }});
  steps.push_back({"press the first goods", [&] {
                     auto* row = WarShopRow();
                     return tools.PressObjectAt(row ? row->FindChild("Goods1/Button") : nullptr, "war goods");
                   }});
  steps.push_back({"the buy count", [] { return Shown(kBuyCount); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"buy", [&] { return tools.PressAt(kBuyCount, "BuyButton"); }});
  // One purchase is checked from both sides: 100 - 28 = 72 currency left and one more of the item.
  // The count panel was confirmed without touching its number, so it must start at one. Both
  // conditions are polled together, as either alone could hold while the purchase is half done.
  steps.push_back({"the currency gone in the world, the goods held",
                   OnStack([&] { return currency() == 100 - 28 && held(2201) == heldBefore + 1; })});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kList, kCreate, kMain, kWarHome});
}

// The patrol from the activities page: the route selection refuses nothing yet (no patrol runs), the leader picks the
// first route and pays its coins; the patrol shows the leader's figure; a cheer takes gold in the world; the quiz
// comes with its phase: a right answer scores, a wrong one does not, an answer past its 55 s is refused and the
// right option is shown; after the quiz the dice popup rolls 81 flips to the stack's throw and its coins arrive.
TEST_F(AllianceRoadTest, AnAlliancePatrolsAnswersTheQuizAndThrowsTheDice) {
  // The quiz is not a panel of its own but sits inside the patrol panel, so it is addressed as a
  // path below it, and its options as paths below that.
  constexpr std::string_view kRoutes = "PanelAllyPatrolRoutes", kPatrol = "PanelAllyPatrol", kDice = "OneDiceRoll",
                             kReward = "PopupAllyDiceReward", kQuiz = "Quiz/Block/PanelAllyQuiz";
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Reads a value from a script on a panel or on one of its children; an empty path means the
  // panel's own object. Numbers are returned as they are, flags as 1 or 0. Anything missing gives
  // -1, which keeps "closed" apart from "not there": a check for open being 0 does not pass when
  // the quiz does not exist.
  auto ask = [](std::string_view panel, std::string_view path, const char* member, std::vector<Value> args = {}) {
    auto* o = path.empty() ? PanelObject(panel) : Child(panel, path);
    auto* b = o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    Value out;
    if (b) b->InvokeMember(member, args, out);
    if (auto n = out.ToInt64()) return *n;
    auto flag = out.ToBool();
    return flag ? int64_t{*flag ? 1 : 0} : int64_t{-1};
  };
  int64_t start = 0, coins = 0, gold = 0;
  std::vector<int64_t> questions;
  // Takes the first patrol in the table without a filter, which is enough as one alliance patrols
  // in this world. The question list is copied into a string before the statement is finalized,
  // because SQLite's text pointer is not valid after that. Before a patrol exists the result is a
  // start of 0, an empty list and progress 0.
  auto patrolRow = [&] {
    std::lock_guard lock(stack().world->Lock());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(stack().world->Database(), "SELECT start, questions, progress FROM ally_patrols", -1, &s,
                       nullptr);
    std::tuple<int64_t, std::string, int64_t> row{0, "", 0};
    if (s && sqlite3_step(s) == SQLITE_ROW)
      row = {sqlite3_column_int64(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
             sqlite3_column_int64(s, 2)};
    sqlite3_finalize(s);
    return row;
  };
  // Player 1's patrol score, or 0 while there is no row yet. Both the quiz and the dice add to it,
  // so later steps subtract what the quiz has already given.
  auto score = [&] {
    std::lock_guard lock(stack().world->Lock());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(stack().world->Database(), "SELECT score FROM ally_patrol_members WHERE player = 1", -1, &s,
                       nullptr);
    int64_t v = 0;
    if (s && sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  };
  // The stack's right key: the table's for its questions; of the alliance's own, player 1 leads and is the first of
  // the one member of an alliance of level 1, so each is 1.
  auto right = [](int64_t id) -> int64_t {
    if (id < 10000)
      return ui::GlobalStore().GetCsvInt("ST_AllyHuoDongAnswer", std::to_string(id), "answer").value_or(0);
    return 1;
  };
  // Finds a slot whose key is the right one, or with false the first slot whose key is not. The
  // slots are asked for their keys because a slot's number does not have to be its key. With keys
  // 3, 1, 4, 2 and the right key 1, true gives slot 2 and false gives slot 1. 0 means that no slot
  // fits.
  auto slotWith = [&](bool rightOne) {
    const int64_t question = ask(kPatrol, kQuiz, "question");
    for (int slot = 1; slot <= 4; ++slot)
      if ((ask(kPatrol, kQuiz, "slotKey", {Value(slot)}) == right(question)) == rightOne) return slot;
    return 0;
  };
  auto pressOption = [&](int slot) {
    return tools.PressAt(kPatrol, std::string(kQuiz) + "/Option" + std::to_string(slot) + "/OneQuizOption/Bg");
  };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  FoundAlliance(steps, tools, "Walkers");
  steps.push_back({"the rows build", settle(20)});
  steps.push_back({"the activities page", [&] { return tools.PressAt(kMain, "Tabs/ActivitiesTab"); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"press the patrol", [&] { return tools.PressAt(kMain, "Activities/Cells/OneAllyHuoDong1"); }});
  steps.push_back({"the route selection", OnStack([] { return Shown(kRoutes); })});
  steps.push_back({"the routes settle", settle(20)});
  steps.push_back({"screenshot the routes", [&] { return tools.Shoot("patrol-routes"); }});
  steps.push_back({"choose the first route", [&] { return tools.PressAt(kRoutes, "Routes/Route1/Bg"); }});
  steps.push_back({"start", [&] {
                     coins = IntOf(Account(1), "money");
                     return tools.PressAt(kRoutes, "Start");
                   }});
  steps.push_back({"the patrol replaces the routes", OnStack([] { return Shown(kPatrol) && !Shown(kRoutes); })});
  // The step is repeated until the patrol has a start and questions, so the list is emptied first
  // or each poll would append it again. Splitting "12,7" works like this: the comma at 2 gives 12,
  // the search goes on at 3, finds no further comma, takes the text's end at 4 and gives 7, and
  // position 5 ends the loop.
  steps.push_back({"the route's coins are paid in the world, the patrol starts", OnStack([&] {
                     [[maybe_unused]] const auto [began, list, progress] = patrolRow();
                     start = began;
                     questions.clear();
                     for (size_t at = 0; at < list.size();) {
                       const size_t comma = std::min(list.find(',', at), list.size());
                       questions.push_back(std::stoll(list.substr(at, comma - at)));
                       at = comma + 1;
                     }
                     check(IntOf(Account(1), "money") == coins - 2000, "the route's coins");
                     return start > 0 && !questions.empty();
                   })});
  steps.push_back({"the leader's figure walks", [&] { return Child(kPatrol, "Figures/Figure1") != nullptr; }});
  steps.push_back({"the patrol settles", settle(20)});
  steps.push_back({"the gathering's title and timer", [&] {
                     check(!LabelText(kPatrol, "TitlePlate/Title").empty(), "no title");
                     check(ObjectShown(kPatrol, "Timer"), "no timer");
                     return true;
                   }});
  steps.push_back({"screenshot the patrol", [&] { return tools.Shoot("patrol"); }});
  // Paid and free diamonds are added up before and after, so the check holds whichever of the two
  // the cheer is paid from.
  steps.push_back({"cheer", [&] {
                     gold = IntOf(Account(1), "gmoney") + IntOf(Account(1), "gmoneyFree");
                     return tools.PressAt(kPatrol, "Side/Cheer");
                   }});
  // A cheer costs 10 diamonds and brings the stored progress to 1,000, which the panel then shows
  // as "10%": a hundred stored units make one percent.
  steps.push_back({"the cheer's gold is taken and the progress moves", OnStack([&] {
                     return std::get<2>(patrolRow()) == 1000 &&
                            IntOf(Account(1), "gmoney") + IntOf(Account(1), "gmoneyFree") == gold - 10;
                   })});
  steps.push_back({"the panel shows it", [&] { return LabelText(kPatrol, "Side/Progress/Percent") == "10%"; }});
  // The times that follow are counted from the patrol's stored start. The quiz begins after 180
  // seconds and the clock is set one second into it. Stopping exactly on the border would make the
  // check depend on which side the border belongs to.
  steps.push_back({"the quiz's phase comes", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(start + 181));
                     return true;
                   })});
  steps.push_back({"the quiz block with the first question",
                   OnStack([&] { return ObjectShown(kPatrol, "Quiz") && ask(kPatrol, kQuiz, "shown") == 1; })});
  steps.push_back({"the quiz settles", settle(10)});
  // The table is asked for each question of this patrol, not just for the one on screen, so a
  // question without text is found even if this road never reaches it. The label on screen has a
  // fixed ending; being longer than that ending shows that there is a question in front of it.
  steps.push_back({"every question has its text", [&] {
                     const std::string suffix = ui::GlobalStore().GetMsg("MSG_ALLY_QUIZ_SUFFIX");
                     for (int64_t id : questions)
                       check(
                           !ui::GlobalStore().GetCsvString("ST_AllyHuoDongAnswer", std::to_string(id), "quest").empty(),
                           "question " + std::to_string(id) + " has no text");
                     check(LabelText(kPatrol, std::string(kQuiz) + "/Question").size() > suffix.size(), "no question");
                     return true;
                   }});
  steps.push_back({"the cheer's tip fades", tools.TipsFaded()});
  steps.push_back({"screenshot the quiz", [&] { return tools.Shoot("patrol-quiz"); }});
  steps.push_back({"choose the right answer", [&] { return pressOption(slotWith(true)); }});
  steps.push_back({"submit", [&] { return tools.PressAt(kPatrol, std::string(kQuiz) + "/Submit"); }});
  steps.push_back({"the stack scores it", OnStack([&] { return score() == 10; })});
  steps.push_back({"the options lock", [&] { return ask(kPatrol, kQuiz, "open") == 0; }});
  // Questions follow each other every 60 seconds, so 61 seconds into the quiz is one second into
  // the second question. Setting the clock to the same time on each poll does no harm.
  steps.push_back({"the second question", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(start + 180 + 61));
                     return ask(kPatrol, kQuiz, "shown") == 2;
                   })});
  steps.push_back({"choose a wrong answer", [&] { return pressOption(slotWith(false)); }});
  steps.push_back({"submit it", [&] { return tools.PressAt(kPatrol, std::string(kQuiz) + "/Submit"); }});
  steps.push_back({"judged wrong: no score", OnStack([&] { return ask(kPatrol, kQuiz, "open") == 0; })});
  // The second question began 60 seconds into the quiz, so 56 seconds more is just past its 55.
  // The client has to show the right option first, which is lock value 2 on an option. By then its
  // own options are closed, so the late answer is sent to the stack directly as player 1. It must
  // be refused with -443 and leave the score at the 10 from the first question.
  steps.push_back({"past its 55 s the right option shows and a late answer is refused", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(start + 180 + 60 + 56));
                     if (ask(kPatrol, std::string(kQuiz) + "/Option1/OneQuizOption", "lock") != 2) return false;
                     int ret = 0;
                     RunAs(1,
                           R"({"func":5274,"r":51,"id":)" + std::to_string(questions.size() > 1 ? questions[1] : 0) +
                               R"(,"answer":1})",
                           &ret);
                     check(ret == -443, "the late answer's refusal " + std::to_string(ret));
                     check(score() == 10, "the score moved " + std::to_string(score()));
                     return true;
                   })});
  // One second past 480, when the quiz has given way to the dice. The popup has to open by itself
  // from the change of phase.
  steps.push_back({"the dice's phase: the dice popup", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(start + 481));
                     return Shown(kDice);
                   })});
  steps.push_back({"the dice settle", settle(10)});
  steps.push_back({"throw", [&] {
                     coins = IntOf(Account(1), "money");
                     return tools.PressAt(kDice, "Roll");
                   }});
  steps.push_back({"81 flips to the stack's throw, then the reward", OnStack([&] { return Shown(kReward); })});
  // The throw is random from the test's point of view and is worked out from the score: the dice
  // add their points to the 10 of the quiz. A score of 14 means a throw of 4, so the face must be
  // the sprite "sz4" and the coins must have grown by 4 * 500 = 2,000. The flip count shows that
  // the roll played to its end.
  steps.push_back({"the throw's face and coins", [&] {
                     const int64_t thrown = score() - 10;
                     auto* face = Child(kDice, "Face");
                     auto* sprite = face ? face->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(sprite && sprite->spriteName() == "sz" + std::to_string(thrown), "the face");
                     check(ask(kDice, "", "flips") == 81, "the flips");
                     check(IntOf(Account(1), "money") == coins + thrown * 500, "the dice's coins");
                     return true;
                   }});
  steps.push_back({"the reward settles", settle(10)});
  steps.push_back({"screenshot the dice reward", [&] { return tools.Shoot("patrol-dice"); }});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kList, kCreate, kMain, kRoutes, kPatrol, kDice});
}

}  // namespace
