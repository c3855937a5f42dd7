// From login to the country war against the local stack, headless and in-process: the player founds an alliance,
// the war's hour comes, the alliance main panel's country-war button enters the field with both camps' bases and
// the player's actor in the camp; the join goes through the formation screen, the line choice's countdown runs out
// and the stack marches the actor down its line; a player of the other camp marches at it; the hour ends and the
// field pans to the war's end and shows the camp's ranking.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "app/QoMain.h"
#include "core/Log.h"
#include "game/social/SocialRules.h"
#include "net/DynNetObject.h"
#include "tests/game/pvp/CountryWarRoadSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace cwroad;

class CountryWarRoadTest : public CountryWarRoad {
 protected:
  static std::string RowLabel(engine::GameObject* row, std::string_view path) {
    auto* object = row ? row->FindChild(path) : nullptr;
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  }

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

  // The line requests that reach the stack, whoever sends them (no client connects before the run).
  auto lineRequests = std::make_shared<std::atomic<int>>(0);
  stack().game->commands().AddBefore([lineRequests](devstack::CommandContext& c) {
    if (c.playerId == 1 && IntOf(c.request, "func") == cw::cmd::kRequestCountryWarLine) ++*lineRequests;
    return core::Status{};
  });

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  FoundAlliance(steps, tools, "Tigers");
  EnterCountryWar(steps, tools);
  steps.push_back({"the camps' captions", [&] {
                     check(LabelText(kField, "Hud/OwnCaption").find("1000") != std::string::npos,
                           "own caption " + LabelText(kField, "Hud/OwnCaption"));
                     return true;
                   }});
  steps.push_back({"screenshot the field", [&] { return tools.Shoot("country-war-field"); }});
  JoinCountryWar(steps, tools);
  steps.push_back({"the actor chooses its line", OnStack([&] { return War(1).state == cw::kChoosingLine; })});
  steps.push_back({"screenshot the line choice", [&] { return tools.Shoot("country-war-lines"); }});
  // Nobody presses a line: the countdown's own request sends the actor down a random line.
  steps.push_back({"the countdown runs out and the actor marches", Marching([&] {
                     return Shown(kField) && !ObjectShown(kField, "Action/Lines") && cw::Marches(War(1).state);
                   })});
  steps.push_back({"the line choice is gone", [&] {
                     auto* lines = Child(kField, "Action/Lines");
                     check(lines && !lines->activeSelf(), "the line choice stays after the march began");
                     return true;
                   }});
  steps.push_back({"a while later", Marching([&, frames = 0]() mutable { return ++frames > 30; })});
  steps.push_back({"the countdown sent its line once", [&] {
                     check(*lineRequests == 1, std::to_string(*lineRequests) + " line requests");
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
                     const std::string line = R"({"func":3283,"r":33,"line":)" + std::to_string(War(1).line) + "}";
                     check(RunAs(peer_, line) == 0, "the peer's line was refused");
                     return true;
                   })});
  steps.push_back({"the peer's actor shows on the field", [&] { return Child(kField, ActorPath(peer_)) != nullptr; }});
  steps.push_back({"both march a while", Marching([&, frames = 0]() mutable { return ++frames > 60; })});
  steps.push_back({"the march moved the player's actor", [&] {
                     auto* own = Child(kField, ActorPath(1));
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
  // The fight streams on the stack's own pace in real time: each frame waits for it as long as it takes.
  steps.push_back({"the fight's result", Marching([] { return FightResultShown(); }, /*realTime=*/true)});
  steps.push_back({"the result settles", settle(30)});
  steps.push_back({"screenshot the fight's result", [&] { return tools.Shoot("country-war-fight"); }});
  steps.push_back({"the weaker team lost: the player's actor is out", [&] {
                     lost_ = ObjectShown(kScene, "DefeatWindow");
                     check(lost_ == (War(1).state >= cw::kOut), "the result and the world disagree");
                     check(lost_, "the player's single general beat the peer's team");
                     return true;
                   }});
  steps.push_back({"close the result", [&] { return CloseFightResult(tools); }});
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
                     if (War(1).state < cw::kOut && !ObjectShown(kField, "Action/Revive")) return true;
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
                       for (auto* row : grid ? grid->children().Copy() : std::vector<engine::GameObject*>{}) {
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
  ExpectRoadFinished(run.Run(*this, road), road, log, tools, {kAllyList, kAllyCreate, kMain, kField});
}

}  // namespace
