// From login to the all-server hunt against the local stack: the ranking page opens the panel with the first beast,
// its health and three attacks; the ten tier boxes stand closed; the tier pop-up of an unreached tier only closes,
// and the stack refuses a forged claim and an extra attack while attacks are left, the world unchanged.
#include <string>
#include <vector>

#include "game/home/HomePanels.h"
#include "game/rules/HuntRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;
namespace hr = game::rules::hunt;

constexpr std::string_view kPanel = "PanelAllServerHunt", kPopup = "OneQuanMingRewardRow";

class HuntRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"gmoney":500})");
  }
  Value WorldHunt() {
    auto record = stack().world->Record(1, devstack::kind::HuoDong);
    const Value* map = record && record.value().IsMap() ? record.value().AsMap().Get(hr::huntMap) : nullptr;
    return map ? *map : Value();
  }
  int32_t HuntEntry(std::string_view entry) { return Int(WorldHunt(), entry); }
};

Value Member(std::string_view member, std::vector<Value> args = {}) {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
  Value result;
  if (panel) panel->InvokeMember(member, args, result);
  return result;
}
void Network(std::string_view op, std::vector<Value> args) {
  game::home::HomeServices::Instance().callNetwork(op, std::move(args));
}

TEST_F(HuntRoadTest, TheRankPageOpensTheHuntAndForgedClaimsAndPurchasesAreRefused) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  int32_t diamonds = 0;
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"ask for the hunt's first page", [] {
                     Network("SendHuntRankPageRequest", {Value(0)});
                     return true;
                   }});
  steps.push_back({"the page opens the panel", OnStack([] { return Shown(kPanel); })});
  steps.push_back({"the panel settles", tools.Settle(20)});
  steps.push_back({"the stack started the chain at the first beast", [&] {
                     check(HuntEntry(hr::entry::beast) == hr::kFirstTier, "beast " + std::to_string(HuntEntry("1")));
                     check(Member("boxCount").ToInt32().value_or(0) == hr::kTiers, "ten boxes");
                     check(LabelText(kPanel, "AttackBlock/Count").find("3/3") != std::string::npos,
                           "attacks " + LabelText(kPanel, "AttackBlock/Count"));
                     check(LabelText(kPanel, "HealthBlock/Percent") == "100.0%",
                           "health " + LabelText(kPanel, "HealthBlock/Percent"));
                     check(!ObjectShown(kPanel, "Top/P1"), "no alliance ranked yet");
                     return true;
                   }});
  steps.push_back({"screenshot the hunt", [&] { return tools.Shoot("hunt"); }});
  steps.push_back({"open the first tier's box", [&] {
                     auto* boxes = Child(kPanel, "Boxes");
                     auto* first = boxes && !boxes->children().empty() ? boxes->children().front() : nullptr;
                     return first && tools.PressObjectAt(first->FindChild("Box"), "the first box");
                   }});
  steps.push_back({"the tier pop-up shows it unreached", [&] {
                     if (!Shown(kPopup)) return false;
                     auto* popup = ui::QoScirptBehaviour::FindHotUpdatePanel(kPopup);
                     Value claimable;
                     if (popup) popup->InvokeMember("claimable", {}, claimable);
                     check(!claimable.AsBool(), "an unreached tier is not claimable");
                     return true;
                   }});
  steps.push_back({"the pop-up settles", tools.Settle(10)});
  steps.push_back({"screenshot the tier", [&] { return tools.Shoot("hunt-tier"); }});
  steps.push_back({"its claim only closes it", [&] {
                     Value ignored;
                     auto* popup = ui::QoScirptBehaviour::FindHotUpdatePanel(kPopup);
                     return popup && popup->InvokeMember("Claim", {}, ignored);
                   }});
  steps.push_back({"closed", [] { return !Shown(kPopup); }});
  steps.push_back({"forge a claim of the unreached tier and an extra attack with attacks left", [&] {
                     diamonds = WorldAccount("gmoney");
                     Network("SendHuntRewardClaim", {Value(hr::kFirstTier)});
                     Network("SendHuntAction", {});
                     Network("SendHuntRewardClaim", {Value(hr::kLastTier + 5)});
                     return true;
                   }});
  steps.push_back({"the stack answers", tools.Settle(30)});
  steps.push_back({"nothing changed on the stack", OnStack([&] {
                     // An entry never written reads below 0.
                     return HuntEntry(hr::entry::claimed) <= 0 && HuntEntry(hr::entry::bought) <= 0 &&
                            HuntEntry(hr::entry::granted) <= 0 && WorldAccount("gmoney") == diamonds;
                   })});
  steps.push_back({"the rank rewards open from the hunt", [&] { return tools.PressAt(kPanel, "RankRewardsButton"); }});
  steps.push_back({"for the hunt's list", [&] {
                     return Shown("PanelHuoDongPersonalRankReward") && app::QoMain::gGlobal().GetInt("_IReJ", -1) == 0;
                   }});
  Player player(steps, 3000);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
