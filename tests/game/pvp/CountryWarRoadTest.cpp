// From login to the country war against the local stack, headless and in-process: the player founds an alliance,
// the war's hour comes, the alliance main panel's country-war button enters the field with both camps' bases and
// the player's actor in the camp; the join goes through the formation screen, the line choice's countdown runs out
// and the stack marches the actor down its line; a player of the other camp marches at it; the hour ends and the
// field pans to the war's end and shows the camp's ranking.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/CountryWar.h"
#include "devstack/GameServer.h"
#include "devstack/PvpCommands.h"
#include "engine/ui/Input.h"
#include "game/rules/CountryWarRules.h"
#include "game/social/SocialRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace roadtest;
namespace cw = game::rules::countrywar;

constexpr std::string_view kCity = "MainCityPanel", kList = "PanelAllyList", kCreate = "OneAllyFlagRow",
                           kMain = "PanelAllyMain", kField = "PanelCountryWarField", kFormation = "PanelFormation",
                           kScene = "PanelBattle";
constexpr int kFramesPerStep = 30 * 240;
// 1,800,000,000 is 16:00 of a game day (UTC+8); the war starts at 21:00.
constexpr int64_t kDay = 1'800'000'000, kStart = kDay + 5 * 3600;

class CountryWarRoadTest : public RoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":30,"gmoney":600,"gmoneyFree":0,"money":100000,"campSide":0})");
  }
  std::string ShotsFolder() const override { return "pvp"; }

  // A command of another player of the world through the stack's own handlers, its pushes delivered.
  int RunAs(int64_t player, std::string_view json) {
    Value request = net::JsonCodec::Decode(json);
    devstack::CommandContext c{*stack().world, player, request, json, {}, {}};
    const auto* handler = stack().game->commands().Find(IntOf(request, "func"));
    if (!handler) return -1;
    auto done = stack().world->Transaction([&] { return stack().game->commands().Run(*handler, c); });
    EXPECT_TRUE(done) << done.error();
    for (const auto& [to, text] : c.pushes) stack().game->SendReply(to, text);
    int ret = 0;
    for (const auto& text : c.replies)
      if (int r = IntOf(net::JsonCodec::Decode(text), "ret"); r < 0) ret = r;
    return ret;
  }
  Value Account(int64_t player) { return stack().world->Record(player, devstack::kind::Account).value(); }
  // The stack's actor of a player: its state and x, from the war's record.
  std::pair<int, double> WarActor(int64_t player) {
    const Value war = stack().world->Record(devstack::kWorldOwner, devstack::kCountryWarKind).value_or(Value());
    const Value* actors = war.IsMap() ? war.AsMap().Get("actors") : nullptr;
    if (actors && actors->IsList())
      for (const Value& a : actors->AsList())
        if (IntOf(a, "uid") == player) {
          const Value* x = a.AsMap().Get("x");
          return {IntOf(a, "state"), x ? x->ToDouble().value_or(0) : 0};
        }
    return {-1, 0};
  }
  int WarActorLine(int64_t player) {
    const Value war = stack().world->Record(devstack::kWorldOwner, devstack::kCountryWarKind).value_or(Value());
    const Value* actors = war.IsMap() ? war.AsMap().Get("actors") : nullptr;
    if (actors && actors->IsList())
      for (const Value& a : actors->AsList())
        if (IntOf(a, "uid") == player) return IntOf(a, "line");
    return 2;
  }
  // A step that moves the stack's clock on with the client's frames (a thirtieth of a second each) until `done`.
  std::function<bool()> Marching(std::function<bool()> done) {
    return [this, done] {
      if (done()) return true;
      clock_->AdvanceSeconds(1.0 / 30);
      return false;
    };
  }
  static std::string RowLabel(engine::GameObject* row, std::string_view path) {
    auto* object = row ? row->FindChild(path) : nullptr;
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  }
  static void Type(std::string_view panel, std::string_view path, std::string text) {
    if (auto* o = Child(panel, path))
      if (auto* input = o->GetComponent<engine::ui::UIInput>()) input->SetText(std::move(text));
  }

  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart + 10));
  int64_t peer_ = 0;
  bool lost_ = false;
};

TEST_F(CountryWarRoadTest, APlayerEntersFromTheAllianceJoinsMarchesAndSeesTheWarEnd) {
  RoadRun run;
  run.frames = 30 * 2400;
  run.timeoutSeconds = 600;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the alliance entry", [&] { return tools.PressAt(kCity, "Alliance"); }});
  steps.push_back({"the alliance list", OnStack([] { return Shown(kList); })});
  steps.push_back({"press found", [&] { return tools.PressAt(kList, "Create"); }});
  steps.push_back({"the creation panel", [] { return Shown(kCreate); }});
  steps.push_back({"the creation settles", settle(10)});
  steps.push_back({"a name", [&] {
                     Type(kCreate, "NameInput", "Tigers");
                     return tools.PressAt(kCreate, "Create");
                   }});
  steps.push_back({"the confirmation", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", settle(10)});
  steps.push_back({"confirm", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "box OK",
                                 tools.problems);
                     return true;
                   }});
  steps.push_back({"the main panel", OnStack([] { return Shown(kMain) && !Shown(kList); })});
  steps.push_back({"the events page", [&] { return tools.PressAt(kMain, "Tabs/EventsTab"); }});
  steps.push_back({"it settles", settle(10)});
  steps.push_back({"press the country war", [&] { return tools.PressAt(kMain, "Events/CountryWar"); }});
  steps.push_back({"the field with both bases and the player's actor in the camp", OnStack([] {
                     return Shown(kField) && Child(kField, "Map/Actors/OneCountryWarActor100000001") &&
                            Child(kField, "Map/Actors/OneCountryWarActor100000002") &&
                            Child(kField, "Map/Actors/OneCountryWarActor1") && ObjectShown(kField, "Action/Join");
                   })});
  steps.push_back({"the field settles", settle(40)});
  steps.push_back({"the camps' captions", [&] {
                     check(LabelText(kField, "Hud/OwnCaption").find("1000") != std::string::npos,
                           "own caption " + LabelText(kField, "Hud/OwnCaption"));
                     return true;
                   }});
  steps.push_back({"screenshot the field", [&] { return tools.Shoot("country-war-field"); }});
  steps.push_back({"press join", [&] { return tools.PressAt(kField, "Action/Join/JoinButton"); }});
  steps.push_back({"the formation", [] { return Shown(kFormation); }});
  steps.push_back({"the formation settles", settle(30)});
  steps.push_back({"fight with the line-up", [&] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the actor chooses its line", OnStack([&] { return WarActor(1).first == cw::kChoosingLine; })});
  steps.push_back({"the line choice with its countdown",
                   [&] { return ObjectShown(kField, "Action/Lines") && !ObjectShown(kField, "Action/Join"); }});
  steps.push_back({"screenshot the line choice", [&] { return tools.Shoot("country-war-lines"); }});
  // Nobody presses a line: the countdown's own request sends the actor down a random line.
  steps.push_back({"the countdown runs out and the actor marches", Marching([&] {
                     return Shown(kField) && !ObjectShown(kField, "Action/Lines") && cw::Marches(WarActor(1).first);
                   })});
  steps.push_back({"the line choice is gone", [&] {
                     auto* lines = Child(kField, "Action/Lines");
                     check(lines && !lines->activeSelf(), "the line choice stays after the march began");
                     return true;
                   }});
  steps.push_back({"a player of the other camp enters and joins", OnStack([&] {
                     peer_ = stack().world->PlayerFor("west").value();
                     Value account = Account(peer_);
                     account.AsMap().Set("LV", Value(30));
                     account.AsMap().Set("campSide", Value(1));
                     EXPECT_TRUE(stack().world->SaveRecord(peer_, devstack::kind::Account, account));
                     check(RunAs(peer_, R"({"func":3287,"r":31})") == 0, "the peer's entry was refused");
                     // The peer's team outclasses the player's: five seasoned generals more.
                     auto held = stack().world->Records(peer_, devstack::kind::Partner).value();
                     for (int64_t id : {1001, 1002, 1004, 1005, 1006}) {
                       bool has = false;
                       for (const Value& p : held) has |= IntOf(p, "partnerId") == id;
                       if (has) continue;
                       auto added =
                           stack().world->AddRecord(peer_, devstack::kind::Partner,
                                                    net::JsonCodec::Decode(R"({"partnerId":)" + std::to_string(id) +
                                                                           R"(,"level":300,"power":90000})"));
                       EXPECT_TRUE(added) << added.error();
                     }
                     const auto partners = stack().world->Records(peer_, devstack::kind::Partner).value();
                     check(!partners.empty(), "the peer has no general");
                     std::string ids;
                     for (size_t i = 0; i < partners.size() && i < cw::kTeamMax; ++i)
                       ids += (ids.empty() ? "" : ",") + std::to_string(IntOf(partners[i], "partnerId"));
                     const std::string join = R"({"func":3281,"r":32,"partners":")" + ids + R"("})";
                     check(RunAs(peer_, join) == 0, "the peer's join was refused");
                     // The peer takes the line the countdown chose for the player, so the two meet on it.
                     const std::string line = R"({"func":3283,"r":33,"line":)" + std::to_string(WarActorLine(1)) + "}";
                     check(RunAs(peer_, line) == 0, "the peer's line was refused");
                     return true;
                   })});
  steps.push_back({"the peer's actor shows on the field",
                   [&] { return Child(kField, "Map/Actors/OneCountryWarActor" + std::to_string(peer_)) != nullptr; }});
  steps.push_back({"both march a while", Marching([&, frames = 0]() mutable { return ++frames > 60; })});
  steps.push_back({"the march moved the player's actor", [&] {
                     auto* own = Child(kField, "Map/Actors/OneCountryWarActor1");
                     check(own && own->localPosition().x > -765.5f + 20, "the actor did not move on the field");
                     return true;
                   }});
  steps.push_back({"screenshot the march", [&] { return tools.Shoot("country-war-march"); }});
  steps.push_back({"open the overview", [&] { return tools.PressAt(kField, "Hud/OverviewButton"); }});
  steps.push_back({"the overview settles", settle(10)});
  steps.push_back({"screenshot the overview", [&] { return tools.Shoot("country-war-overview"); }});
  steps.push_back({"close the overview", [&] { return tools.PressAt(kField, "Overview/OverviewClose"); }});
  // The two meet in the middle: the player's own fight streams into the battle scene over the field.
  steps.push_back({"the fight in the scene", Marching([] { return Shown(kScene); })});
  steps.push_back({"the fight plays", Marching([frames = 0]() mutable { return ++frames > 300; })});
  steps.push_back({"screenshot the fight", [&] { return tools.Shoot("country-war-fight-live"); }});
  steps.push_back({"the fight's result", Marching([] {
                     return ObjectShown(kScene, "VictoryWindow/Hint") || ObjectShown(kScene, "DefeatWindow");
                   })});
  steps.push_back({"the result settles", settle(30)});
  steps.push_back({"screenshot the fight's result", [&] { return tools.Shoot("country-war-fight"); }});
  steps.push_back({"the weaker team lost: the player's actor is out", [&] {
                     lost_ = ObjectShown(kScene, "DefeatWindow");
                     check(lost_ == (WarActor(1).first >= cw::kOut), "the result and the world disagree");
                     check(lost_, "the player's single general beat the peer's team");
                     return true;
                   }});
  steps.push_back({"close the result", [&] {
                     return ObjectShown(kScene, "VictoryWindow/Hint")
                                ? tools.PressAt(kScene, "VictoryWindow/Shade")
                                : tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
                   }});
  steps.push_back({"back on the field with the revive area",
                   OnStack([] { return !Shown(kScene) && Shown(kField) && ObjectShown(kField, "Action/Revive"); })});
  steps.push_back({"the field settles", settle(20)});
  steps.push_back({"the revive area alone", [&] {
                     auto* lines = Child(kField, "Action/Lines");
                     check(lines && !lines->activeSelf(), "the line choice shows with the revive area");
                     return true;
                   }});
  steps.push_back({"screenshot the revive countdown", [&] { return tools.Shoot("country-war-revive"); }});
  steps.push_back(
      {"the countdown runs out", Marching([] { return ObjectShown(kField, "Action/Revive/ReviveButton"); })});
  // The client's countdown runs on its own clock: a press the stack finds early is refused, and pressed again.
  steps.push_back({"press revive until the actor is back in its camp", Marching([&, frames = 0]() mutable {
                     if (WarActor(1).first < cw::kOut && !ObjectShown(kField, "Action/Revive")) return true;
                     if (frames++ % 90 == 0 && ObjectShown(kField, "Action/Revive/ReviveButton"))
                       tools.PressAt(kField, "Action/Revive/ReviveButton");
                     return false;
                   })});
  // The hour ends: the field pans to the end and shows the camp's ranking.
  steps.push_back({"the war's hour is over", OnStack([&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kStart + cw::kWarSeconds + 1));
                     return true;
                   })});
  steps.push_back({"the end overlay", Marching([] { return ObjectShown(kField, "EndOverlay"); })});
  steps.push_back({"the ranking", [] { return Shown("PanelRanking"); }});
  steps.push_back({"the ranking settles", settle(30)});
  steps.push_back({"the camp's shares read the field's base records", [&] {
                     auto* field = ui::QoScirptBehaviour::FindHotUpdatePanel(kField);
                     auto* east = field ? net::AsRecord(field->GetObject("eastBaseRecord")) : nullptr;
                     auto* west = field ? net::AsRecord(field->GetObject("westBaseRecord")) : nullptr;
                     check(east && west, "the field keeps no base records");
                     if (!east || !west) return true;
                     check(east->GetInt64(cw::field::baseValueMax, 0) > 0, "the east base has no full value");
                     const auto shares = devstack::CountryWarShares(*stack().world);
                     check(static_cast<bool>(shares), "the stack's shares");
                     int rows = 0;
                     const auto list = shares ? shares.value() : std::vector<devstack::CountryWarShare>{};
                     for (const devstack::CountryWarShare& share : list) {
                       const Value account = Account(share.uid);
                       const Value* nick = account.IsMap() ? account.AsMap().Get("nickName") : nullptr;
                       const std::string name = nick && nick->IsString() ? nick->AsString() : std::string("?");
                       const net::DynNetObject& base = share.camp == cw::kWest ? *west : *east;
                       const std::string expected = std::to_string(
                           game::social::CountryWarShare(share.damage, base.GetInt64(cw::field::baseValueMax, 0),
                                                         base.GetInt64(cw::field::baseValueUnit, 0)));
                       auto* grid = Child("PanelRanking", "Rows/Grid");
                       for (auto* row : grid ? grid->children() : std::vector<engine::GameObject*>{}) {
                         if (RowLabel(row, "Content/Col3") != name) continue;  // a camp row names its player there
                         ++rows;
                         check(RowLabel(row, "Content/Col4") == expected,
                               name + "'s share " + RowLabel(row, "Content/Col4") + ", not " + expected);
                       }
                     }
                     check(rows > 0, "no ranked row of the war's players");
                     return true;
                   }});
  steps.push_back({"screenshot the war's end", [&] { return tools.Shoot("country-war-end"); }});

  Player road(std::move(steps), kFramesPerStep);
  core::LogSink::Capture log(/*forward_to_output=*/false);
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kList, kCreate, kMain, kField});
}

}  // namespace
