// The generals' look guide against the local stack on the manual clock: a player past the new-player guide comes
// back to the generals menu's promotion page, the guide points at the look button and then at the look's close, each
// press landing where the cut-out lies; at its end the account's branch bit is set in the client and in the world,
// and the page chosen again starts no guide.
#include <string>
#include <string_view>
#include <vector>

#include "game/campaign/TutorialKeys.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/GuideRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace {

using namespace roadtest;
namespace tutorial = game::campaign::tutorial;
namespace guide = game::rules::guide;

constexpr std::string_view kMenu = "PanelPartnerMenu", kSub = "PanelPartnerSubMenu";

class GuideLookBranchRoadTest : public guidetest::GuideRoadFixture {
 protected:
  // Every guide done but the look's branch.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"guideStep":30})");
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":70,"38":0})");
  }
  std::string ShotsFolder() const override { return "guide-branch"; }
};

TEST_F(GuideLookBranchRoadTest, TheFirstGeneralsMenuLeadsToTheLookAndItsClose) {
  using guidetest::Running;
  PlayFromCity(
      [this](std::vector<Step>& steps, RoadRun& run, RoadTools& tools) {
        steps.push_back({"no guide at the city", [] { return !Running(); }});
        steps.push_back({"press the displayed leader",
                         [&tools] { return tools.PressAt("MainCityPanel", "Generals/OneMainShowPartner0"); }});
        steps.push_back({"the menu shown", [] { return Shown(kMenu); }});
        steps.push_back({"the menu settles", tools.Settle(30)});
        steps.push_back({"no guide on the first page", [] { return !Running(); }});
        // The promotion page chosen again (from the followers' page) is where the look's line starts.
        steps.push_back({"press the followers' tab", [&tools] { return tools.PressAt(kMenu, "Tabs/Tab4"); }});
        steps.push_back({"the followers' page settles", tools.Settle(15)});
        steps.push_back({"press the promotion tab", [&tools] { return tools.PressAt(kMenu, "Tabs/Tab0"); }});
        steps.push_back({"the look's line runs", [] { return guidetest::LineRuns(103); }});
        guidetest::Guided(steps, run, tools, 320, guidetest::At(kMenu, "SideButtons/SubMenuButton1"));
        steps.push_back({"the look shown", [] { return Shown(kSub); }});
        guidetest::Guided(steps, run, tools, 321, guidetest::At(kSub, "CloseButton"));
        steps.push_back({"the look closed", [] { return !Shown(kSub); }});
        steps.push_back({"the guide finished", [] { return !Running(); }});
        steps.push_back({"the branch bit in the client", [] {
                           auto* account = game::protocol::StoredAccount();
                           return account &&
                                  (account->GetMapInt(tutorial::kAccountCounters, guide::kBranchGuideBitsEntry, 0) &
                                   guide::kGeneralsBranchBit) != 0;
                         }});
        steps.push_back({"the branch bit in the world", OnStack([this] {
                           return (WorldAccountValue(guide::kBranchGuideBitsEntry) & guide::kGeneralsBranchBit) != 0;
                         })});
        steps.push_back({"the guide's mask gone", [] { return !ObjectShown(guidetest::kGuide, "Mask"); }});
        steps.push_back({"press the followers' tab again", [&tools] { return tools.PressAt(kMenu, "Tabs/Tab4"); }});
        steps.push_back({"the followers' page settles again", tools.Settle(15)});
        steps.push_back({"press the promotion tab again", [&tools] { return tools.PressAt(kMenu, "Tabs/Tab0"); }});
        steps.push_back({"the promotion page settles", tools.Settle(15)});
        steps.push_back({"no guide the second time", [] { return !Running(); }});
      },
      {guidetest::kGuide, kMenu, kSub});
}

}  // namespace
