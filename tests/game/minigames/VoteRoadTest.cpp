// From login through a vote round against the local stack on its manual clock: the main screen's vote button in the
// gift phase opens the gift view and a gift is bought through the activities' claim; the next day's voting phase
// lists the candidates the player can recruit and a vote is cast for the chosen one, the city closing the panel in
// the phase's last seconds; the results day's winners are offered as rows whose buy goes through the purchase
// confirmation, the bought general's showcase closes and time runs again, the bought row greys; the world after each.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;
namespace lr = game::rules::lottery;

constexpr std::string_view kVote = "PanelHeroVote", kLeft = "PanelMainLeft", kConfirm = "PanelBuyConfirm",
                           kPrize = "PanelGetRewardsShow", kShowcase = "PanelGeneralObtained";
// In seconds. The road uses three instants: kStart for the gifts, kStart + kDay + 60 for the vote
// and kStart + 2 * kDay + 60 for the results, so each day is entered a minute past the hour the
// first one began at.
constexpr int64_t kStart = 1'800'000'000, kDay = 86400;

class VoteRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.clock = clock_;
    // The 3000 has to cover both purchases of the road, the gift at 60 and the winner after it.
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"gmoney":3000})");
  }
  // Reads the account's "values" under the entry's number written in decimal, as the map is keyed
  // by strings.
  int32_t Entry(int32_t entry) { return generalsroad::Nested(WorldAccount(), "values", std::to_string(entry)); }
  // Both balances are summed, so a price check holds whichever of them the stack charges.
  int32_t Diamonds() { return WorldAccount("gmoney") + WorldAccount("gmoneyFree"); }
  // Arrange hands this same object to the stack, so a step that sets it moves the stack's time as
  // well; a second clock made there would leave the phases standing still.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
};

// The client's own copy of the event, not the stack's state: steps that wait on it also prove that
// the answer has reached the client. Callers test for null before they read a field.
net::DynNetObject* ClientEvent() {
  return net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::HuoDongRecord, Value()));
}
// With the panel closed the result stays an empty Value, which the callers' value_or(0) turns into
// 0, so a waiting step simply does not pass yet.
Value Member(std::string_view member, std::vector<Value> args = {}) {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kVote);
  Value result;
  if (panel) panel->InvokeMember(member, args, result);
  return result;
}
// Nothing comes back from here: the step after a Send has to wait until the answer shows in
// ClientEvent().
void Send(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = game::home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}
// The n-th shown child (from 0) under a panel's object (rows made from one template share their names).
engine::GameObject* ShownChild(std::string_view panel, std::string_view path, size_t n = 0) {
  auto* object = Child(panel, path);
  // The count drops only for active children, because && skips n-- for hidden ones. With n = 1 the
  // first shown child compares 1 with 0 and leaves n at 0, and the second matches; hidden children
  // between them change nothing.
  if (object)
    for (auto* child : object->children())
      if (child->activeSelf() && n-- == 0) return child;
  return nullptr;
}

TEST_F(VoteRoadTest, AGiftInTheGiftPhaseAVoteNextDayAndAWinnerBoughtOnTheResultsDay) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // A failed check does not hold up the road: the steps that use it return true whatever it found,
  // and the problems are reported after the run.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  std::vector<Step> steps;
  // Taken just before each buy is pressed and read again once the stack has sold, so it always
  // belongs to the latest purchase. The steps capture it by reference, so it must outlive the run.
  int32_t diamonds = 0;
  ReachMainScreen(steps, tools);
  steps.push_back({"the vote button in the gift phase", [] { return ObjectShown(kLeft, "Vote"); }});
  steps.push_back({"press it", [&] { return tools.PressAt(kLeft, "Vote"); }});
  steps.push_back({"the gift view", [] { return Shown(kVote) && ObjectShown(kVote, "Gifts"); }});
  steps.push_back({"the gift view settles", tools.Settle(10)});
  steps.push_back({"screenshot the gifts", [&] { return tools.Shoot("vote-gifts"); }});
  steps.push_back({"press the first gift's buy", [&] {
                     diamonds = Diamonds();
                     auto* row = ShownChild(kVote, "Gifts/Rows");
                     return tools.PressObjectAt(row ? row->FindChild("Buy") : nullptr, "the first gift's buy");
                   }});
  steps.push_back({"the gift's confirmation", [] { return Shown(kConfirm); }});
  steps.push_back({"the gift's confirmation settles", tools.Settle(5)});
  steps.push_back({"confirm the gift", [&] { return tools.PressAt(kConfirm, "ConfirmButton"); }});
  // The claims are bits: 1 << 1 is 2, the bit of gift 1. Comparing the whole number rather than
  // testing the bit also demands that no other gift is marked.
  steps.push_back({"the stack takes its price and marks it", OnStack([&] {
                     auto* event = ClientEvent();
                     return event && event->GetMapInt(lr::voteGiftClaimed, "1", 0) == 1 << 1;
                   })});
  // The difference must be exactly 60: from a sum of 3000 it has to read 2940, and a second
  // charge, giving 2880, would be caught.
  steps.push_back({"paid once", [&] {
                     check(Diamonds() == diamonds - 60, "the gift's price: " + std::to_string(Diamonds()));
                     return true;
                   }});
  // Returns false after pressing, so the step is tried again and passes only once the panel is
  // seen gone; it passes at once if no rewards are up.
  steps.push_back({"close the gift's rewards", [&] {
                     if (!Shown(kPrize)) return true;
                     tools.PressAt(kPrize, "CloseButton");
                     return false;
                   }});
  steps.push_back({"close the vote", [&] { return tools.PressAt(kVote, "CloseButton"); }});
  // The clock is moved before the request, so that the answer is made for the new day.
  steps.push_back({"the next day, the voting phase", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kStart + kDay + 60));
                     Send("RequestDailyDiscountCounts");
                     return true;
                   }});
  steps.push_back({"the main screen learns it", OnStack([] {
                     auto* event = ClientEvent();
                     return event && event->GetInt("voteState", 0) == 1;
                   })});
  // Works from either state: a panel still open is pressed closed until it is gone, and then the
  // button must be back for the next press.
  steps.push_back({"the vote closed, its button back", [&] {
                     if (!Shown(kVote)) return ObjectShown(kLeft, "Vote");
                     tools.PressAt(kVote, "CloseButton");
                     return false;
                   }});
  steps.push_back({"press the vote button", [&] { return tools.PressAt(kLeft, "Vote"); }});
  // The panel being shown is not enough, since its list may still be empty; the later steps need
  // candidates to choose from.
  steps.push_back({"the candidates come with the stack's answer",
                   OnStack([] { return Shown(kVote) && Member("candidates").ToInt32().value_or(0) > 0; })});
  steps.push_back({"the voting view", [] { return ObjectShown(kVote, "Voting") && !ObjectShown(kVote, "Gifts"); }});
  steps.push_back({"the view settles", tools.Settle(20)});
  steps.push_back({"screenshot the voting", [&] { return tools.Shoot("vote-voting"); }});
  steps.push_back(
      {"the first XR candidate chosen at first", [] { return Member("shownGeneral").ToInt32().value_or(0) == 1001; }});
  // Index 1 is the second shown child, counted from 0; hidden ones are passed over.
  steps.push_back({"choose the second XR candidate",
                   [&] { return tools.PressObjectAt(ShownChild(kVote, "Voting/XR", 1), "the second XR candidate"); }});
  steps.push_back({"its general shows", [] { return Member("shownGeneral").ToInt32().value_or(0) == 1002; }});
  steps.push_back({"press vote", [&] { return tools.PressAt(kVote, "Voting/VoteButton"); }});
  // The vote is stored by row, not by general: choosing general 1002 leaves row 2 in the entry.
  // The size is tested first, so an empty list is never indexed.
  steps.push_back({"the stack counts the vote", OnStack([&] {
                     const std::vector<int32_t> voted = lr::VotedRows(Entry(lr::entry::votes));
                     return voted.size() == 1 && voted[0] == 2;
                   })});
  steps.push_back({"the player's votes name it", [] {
                     return LabelText(kVote, "MyVotes").find("<") == std::string::npos &&
                            LabelText(kVote, "MyVotes") != "<none>";
                   }});
  steps.push_back({"screenshot the vote cast", [&] { return tools.Shoot("vote-cast"); }});
  // The voting phase's last seconds: a box says the phase is over and the city closes the panel over it.
  steps.push_back({"the voting phase nearly over", [&] {
                     auto* event = ClientEvent();
                     const int64_t end = event ? event->GetMapInt64(lr::votePhaseEnds[1], "1", 0) : 0;
                     // The end must lie after the voting day's start and before the instant the
                     // results day is set to below, or that jump would not leave the phase.
                     check(end > kStart + kDay && end < kStart + 2 * kDay + 60,
                           "the voting phase ends at " + std::to_string(end));
                     // Three seconds remain, and no later step moves the clock until the results
                     // day.
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(end - 3));
                     return true;
                   }});
  steps.push_back({"the city closed the vote", [] { return !Shown(kVote) && Shown("MainCityPanel"); }});
  steps.push_back({"the box says so; press its OK", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     if (!box || !box->activeInHierarchy()) return false;
                     return tools.PressObjectAt(box->FindChild("BtnOk"), "MessageBox/BtnOk");
                   }});
  // A missing box and a hidden one both count as gone.
  steps.push_back({"the box gone", [] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return !box || !box->activeInHierarchy();
                   }});
  steps.push_back({"the results day", [&] {
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kStart + 2 * kDay + 60));
                     Send("RequestDailyDiscountCounts");
                     return true;
                   }});
  // The results have a field of their own, voteResultState; the voting phase was awaited on
  // voteState.
  steps.push_back({"the main screen learns it", OnStack([] {
                     auto* event = ClientEvent();
                     return event && event->GetInt("voteResultState", 0) == 2;
                   })});
  steps.push_back({"the vote closed, its button back", [&] {
                     if (!Shown(kVote)) return ObjectShown(kLeft, "Vote");
                     tools.PressAt(kVote, "CloseButton");
                     return false;
                   }});
  steps.push_back({"press the vote button", [&] { return tools.PressAt(kLeft, "Vote"); }});
  steps.push_back({"the winners' rows", OnStack([] {
                     return Shown(kVote) && ObjectShown(kVote, "Results") && Member("packs").ToInt32().value_or(0) >= 1;
                   })});
  steps.push_back({"the results settle", tools.Settle(20)});
  steps.push_back({"screenshot the results", [&] { return tools.Shoot("vote-results"); }});
  steps.push_back({"press the first winner's buy", [&] {
                     diamonds = Diamonds();
                     auto* row = ShownChild(kVote, "Results/Rows");
                     return tools.PressObjectAt(row ? row->FindChild("Buy") : nullptr, "the first winner's buy");
                   }});
  steps.push_back({"the purchase confirmation", [] { return Shown(kConfirm); }});
  steps.push_back({"confirm settles", tools.Settle(5)});
  steps.push_back({"confirm", [&] { return tools.PressAt(kConfirm, "ConfirmButton"); }});
  steps.push_back({"the stack sells it once", OnStack([&] { return Entry(lr::entry::voteBought) != 0; })});
  steps.push_back({"the bought general shown", [] { return Shown(kPrize); }});
  // Only a drop is asked for, as no fixed price is written here, unlike the gift's 60.
  steps.push_back({"the price taken", [&] {
                     check(Diamonds() < diamonds, "the winner's price: " + std::to_string(Diamonds()));
                     return true;
                   }});
  steps.push_back({"close it", [&] {
                     if (!Shown(kPrize)) return true;
                     tools.PressAt(kPrize, "CloseButton");
                     return false;
                   }});
  // The winner is a general card: its showcase, under the rewards, pauses the game until it is closed.
  steps.push_back({"the new general's showcase", [] { return Shown(kShowcase); }});
  steps.push_back({"its close shows", [] { return ObjectShown(kShowcase, "CloseButton"); }});
  steps.push_back({"screenshot the showcase", [&] { return tools.Shoot("vote-showcase"); }});
  steps.push_back({"close the showcase", [&] { return tools.PressAt(kShowcase, "CloseButton"); }});
  steps.push_back({"the showcase gone", [] { return !Shown(kShowcase); }});
  // A pause that outlived the showcase would show here as a scale other than 1.
  steps.push_back({"time runs again", [&] {
                     check(engine::Time::timeScale() == 1,
                           "the time scale after the showcase: " + std::to_string(engine::Time::timeScale()));
                     return true;
                   }});
  // The mask must be active in the hierarchy, so the vote panel has to be still open beneath the
  // closed showcase.
  steps.push_back({"the bought row greys", [] {
                     auto* row = ShownChild(kVote, "Results/Rows");
                     auto* mask = row ? row->FindChild("Sprite_mask") : nullptr;
                     return mask && mask->activeInHierarchy();
                   }});
  steps.push_back({"screenshot the bought row", [&] { return tools.Shoot("vote-bought"); }});
  Player player(steps);
  // These are EXPECTs, not ASSERTs: when the run fails or stops halfway, the step reached and the
  // problems gathered so far are still reported.
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
