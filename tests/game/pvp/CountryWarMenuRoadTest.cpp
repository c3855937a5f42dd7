// The country war's menu from the weekly calendar against the local stack, headless and in-process: the player founds
// an alliance, the war's hour runs, the calendar's country-war row goes to the menu with the two camps (the player's
// own marked) and the time to the war's end; its rules open the war activity and its way in enters the field once.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "core/Log.h"
#include "tests/game/pvp/CountryWarRoadSupport.h"

namespace {

using namespace cwroad;

inline constexpr std::string_view kCalendar = "PanelWeeklyEvents", kMenu = "PanelCountryWarMenu",
                                  kRules = "PanelWarActivity";
inline constexpr std::string_view kWarRow = "RowView/Rows/OneWeekHuoDongDay7";

class CountryWarMenuRoadTest : public CountryWarRoad {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    CountryWarRoad::Arrange(options);
    // The stack's standard switches with the country war's (bit 9) on, on a server opened a week ago: the calendar
    // lists the war and holds it back no more.
    constexpr int64_t kSwitches = (1 << 6) | (1 << 7) | (1 << 8) | (1 << 9) | (1 << 10) | (1 << 13) | (1 << 14) |
                                  (1 << 19) | (1 << 20) | (1 << 21) | (1 << 22) | (1 << 28);
    options.starter.serverMembers =
        net::JsonCodec::Decode(R"({"switchBits":)" + std::to_string(kSwitches) + R"(,"serverOpenTime":)" +
                               std::to_string(kDay - 7 * 86400) + "}");
  }
};

TEST_F(CountryWarMenuRoadTest, TheCalendarsWarRowOpensTheMenuItsRulesAndTheWayIn) {
  RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };

  // The entries that reach the stack, whoever sends them.
  auto entries = std::make_shared<std::atomic<int>>(0);
  stack().game->commands().AddBefore([entries](devstack::CommandContext& c) {
    if (c.playerId == 1 && IntOf(c.request, "func") == cw::cmd::kRequestCountryWarEnter) ++*entries;
    return core::Status{};
  });

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  FoundAlliance(steps, tools, "Tigers");
  steps.push_back({"close the alliance", [&] { return tools.PressAt(kMain, "CloseButton"); }});
  steps.push_back({"the city again", [] { return !Shown(kMain); }});
  steps.push_back({"it settles", tools.Settle(10)});
  steps.push_back({"the calendar's entry", [&] { return tools.PressAt("ActivityBarPanel", "Weekly"); }});
  steps.push_back({"the calendar with the war's row", [] { return Shown(kCalendar) && Child(kCalendar, kWarRow); }});
  steps.push_back({"pick the war", [&] { return tools.PressAt(kCalendar, kWarRow); }});
  steps.push_back({"its details", tools.Settle(20)});
  steps.push_back({"go while the war runs", [&] { return tools.PressAt(kCalendar, "Go"); }});
  steps.push_back({"the menu over the calendar", OnStack([] { return Shown(kMenu); })});
  steps.push_back({"the menu settles", tools.Settle(15)});
  steps.push_back(
      {"the camps, the own one marked, and the time to the end", [&] {
         // The fixture's player is of the east camp; the war started ten seconds ago.
         check(ObjectShown(kMenu, "Frame/East/Own") && !ObjectShown(kMenu, "Frame/West/Own"), "the own camp's mark");
         check(LabelText(kMenu, "Frame/OwnCamp") == ui::GlobalStore().GetMsg("MSG_COUNTRYWAR_MENU_OWN_EAST"),
               "own camp " + LabelText(kMenu, "Frame/OwnCamp"));
         const std::string status = LabelText(kMenu, "Frame/Status");
         check(status.find("00:59:") != std::string::npos, "status " + status);
         return true;
       }});
  steps.push_back({"screenshot the menu", [&] { return tools.Shoot("country-war-menu"); }});
  steps.push_back({"the rules", [&] { return tools.PressAt(kMenu, "Frame/RulesButton"); }});
  steps.push_back({"the war activity of the country war", [] {
                     return Shown(kRules) &&
                            LabelText(kRules, "Frame/Title") == ui::GlobalStore().GetMsg("MSG_WAR_ACTIVITY_TITLE_14");
                   }});
  steps.push_back({"the rules settle", tools.Settle(10)});
  steps.push_back({"screenshot the rules", [&] { return tools.Shoot("country-war-menu-rules"); }});
  steps.push_back({"close the rules", [&] { return tools.PressAt(kRules, "Frame/CloseButton"); }});
  steps.push_back({"the menu again", [] { return !Shown(kRules) && Shown(kMenu); }});
  steps.push_back({"enter", [&] { return tools.PressAt(kMenu, "Frame/EnterButton"); }});
  steps.push_back({"the field, the calendar and the menu gone", OnStack([] {
                     return Shown(kField) && Child(kField, ActorPath(OwnUid())) && !Shown(kCalendar) && !Shown(kMenu);
                   })});
  steps.push_back({"the field settles", tools.Settle(20)});
  steps.push_back({"one entry reached the stack", [&] {
                     check(*entries == 1, std::to_string(*entries) + " entries");
                     return true;
                   }});
  Player player(std::move(steps), kFramesPerStep);

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {"PanelWeeklyEvents", "PanelCountryWarMenu", "PanelWarActivity"});
}

}  // namespace
