// From login to an alliance against the local stack, headless and in-process: the main screen's alliance entry
// opens the list, the creation refuses names of 1 and 13 characters and founds one of 12 for 500 diamonds, the main
// panel opens from the member pages; a second player of the world applies and the leader accepts; the members sort
// by a header; the contacts and the log; the second player leaves and the leader dissolves.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/GameServer.h"
#include "engine/ui/Input.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kCity = "MainCityPanel", kList = "PanelAllyList", kCreate = "OneAllyFlagRow",
                           kMain = "PanelAllyMain", kApplications = "PanelAllyApplications",
                           kContacts = "PanelAllyContactEdit", kLogs = "PanelAllyLogs", kConfirm = "PanelAllyConfirm",
                           kTyped = "PanelTypedConfirm";
constexpr int kFramesPerStep = 30 * 240;

class AllianceRoadTest : public RoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":25,"gmoney":600,"gmoneyFree":0})");
  }
  std::string ShotsFolder() const override { return "alliance"; }

  // A command of another player of the world through the stack's own handlers, its pushes delivered.
  std::vector<Value> RunAs(int64_t player, std::string_view json, int* ret = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    devstack::CommandContext c{*stack().world, player, request, json, {}, {}};
    const auto* handler = stack().game->commands().Find(IntOf(request, "func"));
    if (!handler) return {};
    auto done = stack().world->Transaction([&] { return stack().game->commands().Run(*handler, c); });
    EXPECT_TRUE(done) << done.error();
    for (const auto& [to, text] : c.pushes) stack().game->SendReply(to, text);
    std::vector<Value> out;
    if (ret) *ret = 0;
    for (const auto& text : c.replies) {
      out.push_back(net::JsonCodec::Decode(text));
      if (ret && IntOf(out.back(), "ret") < 0) *ret = IntOf(out.back(), "ret");
    }
    return out;
  }
  Value Account(int64_t player) { return stack().world->Record(player, devstack::kind::Account).value(); }
  int AllyId(int64_t player) { return IntOf(Account(player), "allyId"); }
  static void Type(std::string_view panel, std::string_view path, std::string text) {
    if (auto* o = Child(panel, path))
      if (auto* input = o->GetComponent<engine::ui::UIInput>()) input->SetText(std::move(text));
  }
  static size_t Rows(std::string_view panel, std::string_view grid) {
    auto* g = Child(panel, grid);
    size_t n = 0;
    if (g)
      for (auto* child : g->children()) n += child->activeSelf();
    return n;
  }

  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
  int64_t peer_ = 0;
};

TEST_F(AllianceRoadTest, APlayerFoundsAnAllianceAcceptsAnotherAndDissolvesIt) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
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
  for (const char* name : {"A", "ABCDEFGHIJKLM"}) {
    steps.push_back({std::string("a name of ") + name, [&, name] {
                       Type(kCreate, "NameInput", name);
                       return tools.PressAt(kCreate, "Create");
                     }});
    steps.push_back({"settles", settle(5)});
    steps.push_back({"refused with no box and nothing sent", [&] {
                       check(app::QoMain::messageBoxGo.Get() == nullptr, "a confirmation for a refused name");
                       check(IntOf(Account(1), "gmoney") == 600 && AllyId(1) == 0, "the world changed");
                       return true;
                     }});
  }
  steps.push_back({"a name of twelve", [&] {
                     Type(kCreate, "NameInput", "ABCDEFGHIJKL");
                     Type(kCreate, "NoticeInput", "Welcome, all");
                     return tools.PressAt(kCreate, "Create");
                   }});
  steps.push_back({"the confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", settle(10)});
  steps.push_back({"screenshot the creation", [&] { return tools.Shoot("creation"); }});
  steps.push_back({"confirm", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "box OK",
                                 tools.problems);
                     return true;
                   }});
  steps.push_back({"the main panel from the member pages", OnStack([] { return Shown(kMain) && !Shown(kList); })});
  steps.push_back({"the rows build", settle(30)});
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
  steps.push_back({"screenshot the main panel", [&] { return tools.Shoot("main"); }});
  steps.push_back({"the activities page", [&] { return tools.PressAt(kMain, "Tabs/ActivitiesTab"); }});
  steps.push_back({"the page settles", settle(10)});
  steps.push_back({"screenshot the activities page", [&] { return tools.Shoot("main-activities"); }});
  steps.push_back({"back to the members", [&] { return tools.PressAt(kMain, "Tabs/MembersTab"); }});
  // Applications wait for approval once auto-accept is off.
  steps.push_back({"open the applications", [&] { return tools.PressAt(kMain, "Members/Applications"); }});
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
  steps.push_back({"close the applications", [&] { return tools.PressAt(kApplications, "CloseButton"); }});
  steps.push_back({"closed", [] { return !Shown(kApplications); }});
  steps.push_back({"open them again", [&] { return tools.PressAt(kMain, "Members/Applications"); }});
  steps.push_back({"the applicant's row", OnStack([&] { return Rows(kApplications, "List/Rows") == 1; })});
  steps.push_back({"the row settles", settle(10)});
  steps.push_back({"screenshot the applications", [&] { return tools.Shoot("applications"); }});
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
                     Type(kContacts, "QQInput", "123456");
                     Type(kContacts, "WXInput", "tiger");
                     Type(kContacts, "NoticeInput", "Gather at dusk");
                     return tools.PressAt(kContacts, "Submit");
                   }});
  steps.push_back({"kept in the world and shown", OnStack([&] {
                     const auto rows = stack().world->Records(1, devstack::kind::Ally).value();
                     return !rows.empty() && rows[0].AsMap().Get("qqGroup")->AsString() == "123456" &&
                            LabelText(kMain, "Banner/QQ") == "123456";
                   })});
  steps.push_back({"open the log", [&] { return tools.PressAt(kMain, "Banner/Logs"); }});
  steps.push_back({"the log's lines", OnStack([&] { return Shown(kLogs) && Rows(kLogs, "List/Rows") >= 2; })});
  steps.push_back({"the log settles", settle(10)});
  steps.push_back({"screenshot the log", [&] { return tools.Shoot("log"); }});
  steps.push_back({"close the log", [&] { return tools.PressAt(kLogs, "CloseButton"); }});
  // The leader cannot leave while a member remains: a notice, nothing sent.
  steps.push_back({"press leave", [&] { return tools.PressAt(kMain, "Banner/Leave"); }});
  steps.push_back({"the notice", [] { return Shown(kConfirm); }});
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
  steps.push_back({"type the name and confirm", [&] {
                     auto* account = ClientAccount();
                     Type(kTyped, "TypedInput", account ? account->GetString("nickName", "") : "");
                     return tools.PressAt(kTyped, "ConfirmButton");
                   }});
  steps.push_back({"dissolved in the world, the city back", OnStack([&] { return AllyId(1) == 0 && !Shown(kMain); })});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools,
                     {kList, kCreate, kMain, kApplications, kContacts, kLogs, kConfirm});
}

}  // namespace
