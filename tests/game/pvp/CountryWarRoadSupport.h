// What the country war's road tests share: a stack whose clock stands in the war's hour, the stack's view of an
// actor, another player's commands through the stack's own handlers, and the steps from the alliance main panel
// into the field and through the join.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "devstack/CountryWar.h"
#include "devstack/GameServer.h"
#include "devstack/PvpCommands.h"
#include "game/rules/CountryWarRules.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace cwroad {

using namespace roadtest;
namespace cw = game::rules::countrywar;

inline constexpr std::string_view kMain = "PanelAllyMain", kField = "PanelCountryWarField",
                                  kFormation = "PanelFormation", kScene = "PanelBattle";
inline constexpr int kFramesPerStep = 30 * 240;
// 1,800,000,000 is 16:00 of a game day (UTC+8); the war starts at 21:00.
inline constexpr int64_t kDay = 1'800'000'000, kStart = kDay + 5 * 3600;

// The stack's actor of a player as the war's record keeps it; state -1 when the player has none.
struct WorldActor {
  int state = -1;
  double x = 0, y = 0;
  int line = 0;
};

// The path of an actor row of the field.
inline std::string ActorPath(int64_t uid) {
  return "Map/Actors/OneCountryWarActor" + std::to_string(uid);
}

class CountryWarRoad : public RoadFixture {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":30,"gmoney":600,"gmoneyFree":0,"money":100000,"campSide":0})");
  }
  std::string ShotsFolder() const override { return "pvp"; }

  // A command of another player of the world through the stack's own handlers, its pushes delivered; the
  // refusal's "ret", else 0.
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
  WorldActor War(int64_t player) {
    const Value war = stack().world->Record(devstack::kWorldOwner, devstack::kCountryWarKind).value_or(Value());
    const Value* actors = war.IsMap() ? war.AsMap().Get("actors") : nullptr;
    if (actors && actors->IsList())
      for (const Value& a : actors->AsList())
        if (IntOf(a, "uid") == player) {
          auto number = [&](std::string_view name) {
            const Value* v = a.AsMap().Get(name);
            return v ? v->ToDouble().value_or(0) : 0.0;
          };
          return {IntOf(a, "state"), number("x"), number("y"), IntOf(a, "line")};
        }
    return {};
  }
  // A step that moves the stack's clock on with the client's frames (a thirtieth of a second each) until `done`;
  // `realTime` also makes each frame last that long in real time, for a client in another process whose frames
  // take real time: the wait is what the frame's own work left of its thirtieth.
  std::function<bool()> Marching(std::function<bool()> done, bool realTime = false) {
    return [this, done = std::move(done), realTime, next = std::chrono::steady_clock::time_point()]() mutable {
      if (done()) return true;
      clock_->AdvanceSeconds(1.0 / 30);
      if (realTime) {
        const auto now = std::chrono::steady_clock::now();
        if (next < now - std::chrono::milliseconds(100)) next = now;  // the first frame, or one long behind
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
      }
      return false;
    };
  }

  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart + 10));
};

// The player's own uid as the client's account holds it.
inline int64_t OwnUid() {
  auto* account = ClientAccount();
  return account ? account->GetInt64(game::protocol::field::playerId, 0) : 0;
}

// From the alliance main panel into the field: the events page's country-war button, until the field shows both
// camps' bases and the player's actor in its camp with the join area.
inline void EnterCountryWar(std::vector<Step>& steps, RoadTools& tools) {
  steps.push_back({"the events page", [&tools] { return tools.PressAt(kMain, "Tabs/EventsTab"); }});
  steps.push_back({"it settles", tools.Settle(10)});
  steps.push_back({"press the country war", [&tools] { return tools.PressAt(kMain, "Events/CountryWar"); }});
  steps.push_back({"the field with both bases and the player's actor in the camp", OnStack([] {
                     return Shown(kField) && Child(kField, ActorPath(cw::kEastBase)) &&
                            Child(kField, ActorPath(cw::kWestBase)) && Child(kField, ActorPath(OwnUid())) &&
                            ObjectShown(kField, "Action/Join");
                   })});
  steps.push_back({"the field settles", tools.Settle(40)});
}

// The join: the join button, the formation screen's fight with its line-up, until the line choice shows.
inline void JoinCountryWar(std::vector<Step>& steps, RoadTools& tools) {
  steps.push_back({"press join", [&tools] { return tools.PressAt(kField, "Action/Join/JoinButton"); }});
  steps.push_back({"the formation", [] { return Shown(kFormation); }});
  steps.push_back({"the formation settles", tools.Settle(30)});
  steps.push_back({"fight with the line-up", [&tools] { return tools.PressAt(kFormation, "FightButton"); }});
  steps.push_back({"the line choice with its countdown", OnStack([] {
                     return Shown(kField) && ObjectShown(kField, "Action/Lines") && !ObjectShown(kField, "Action/Join");
                   })});
}

// Closes a country-war fight's result as the player does, by the window that shows.
inline bool CloseFightResult(RoadTools& tools) {
  return ObjectShown(kScene, "VictoryWindow/Hint") ? tools.PressAt(kScene, "VictoryWindow/Shade")
                                                   : tools.PressAt(kScene, "DefeatWindow/CloseResultStay");
}
inline bool FightResultShown() {
  return ObjectShown(kScene, "VictoryWindow/Hint") || ObjectShown(kScene, "DefeatWindow");
}

}  // namespace cwroad
