// From login to the protection fee against the local stack: the main screen's entry asks the stack (4111), whose
// chapters open the list; a chapter's entry steps through the chapters the level has opened and opens its guard map;
// generals picked from the roster reach a tier and are stationed (4113); collect does nothing while the guard time
// runs, and once the clock has passed it the stack pays (4115) and the result shows it; the world after each.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/protocol/QualityDisplay.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kList = "PanelProtectionFeeList", kChapter = "PanelProtectionFeeChapter",
                           kMap = "PanelProtectionFee", kResult = "PanelProtectionFeeResult";
// The clock starts at this fixed second and moves when the test advances it, so the guard time
// cannot run out during the settling steps, however slow the run is.
constexpr int64_t kStart = 1'800'000'000;

class ProtectionFeeRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    // The stack and the test share one clock object, which is how a later step can move the
    // stack's time.
    options.clock = clock_;
    // Level 20 opens chapter 2 but not chapter 3, and the arrow steps below depend on both.
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"money":0})");
  }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
};

// A panel that is not there yet leaves a default Value, so a step may ask before the panel has
// opened.
Value Member(std::string_view panel, std::string_view member) {
  auto* p = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  Value result;
  if (p) p->InvokeMember(member, {}, result);
  return result;
}
// A missing panel or a value that is no number gives -1, which keeps waits such as chapter == 1 or
// tier > 0 false until the panel really answers.
int32_t MemberInt(std::string_view panel, std::string_view member) {
  return Member(panel, member).ToInt32().value_or(-1);
}

// The steps are listed first and played afterwards. A step that returns false is tried again, and
// one that returns true hands over to the next. A failed check is only noted in tools.problems and
// the road goes on, so a single run can report several problems.
TEST_F(ProtectionFeeRoadTest, GeneralsStationedOnAChapterAreCollectedOnceTheGuardTimeIsOver) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // The steps capture these two by reference and pass results on through them: money is the
  // balance before collecting, and card is both the next roster index and the number of cards
  // pressed so far.
  int32_t money = 0;
  size_t card = 0;
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the protection fee entry", [&] { return tools.PressAt("MainCityPanel", "ProtectionFee"); }});
  steps.push_back({"the stack's chapters open the list", [] { return Shown(kList); }});
  steps.push_back({"the list settles", tools.Settle(15)});
  steps.push_back({"screenshot the list", [&] { return tools.Shoot("fee-list"); }});
  steps.push_back({"open the first chapter", [&] { return tools.PressAt(kList, "Chapters/Chapter1"); }});
  // Being shown is not enough: the wait also needs the panel to hold chapter 1, since the arrows
  // checked next depend on the chapter.
  steps.push_back({"its entry opens", [] { return Shown(kChapter) && MemberInt(kChapter, "chapter") == 1; }});
  steps.push_back({"the entry settles", tools.Settle(10)});
  steps.push_back({"arrows by level", [&] {
                     check(!ObjectShown(kChapter, "Previous"), "no previous arrow on chapter 1");
                     check(ObjectShown(kChapter, "Next"), "next arrow: level 20 opens chapter 2");
                     return true;
                   }});
  steps.push_back({"step to chapter 2", [&] { return tools.PressAt(kChapter, "Next"); }});
  steps.push_back({"chapter 2 shown, chapter 3 closed at level 20", [&] {
                     // Returning false waits for the step to take effect; checking the arrow
                     // earlier would look at chapter 1, where the next arrow is rightly shown.
                     if (MemberInt(kChapter, "chapter") != 2) return false;
                     check(!ObjectShown(kChapter, "Next"), "chapter 3 needs a level above 20");
                     return true;
                   }});
  steps.push_back({"the step settles", tools.Settle(10)});
  steps.push_back({"step back", [&] { return tools.PressAt(kChapter, "Previous"); }});
  steps.push_back({"chapter 1 again", [] { return MemberInt(kChapter, "chapter") == 1; }});
  steps.push_back({"the entry settles again", tools.Settle(10)});
  steps.push_back({"screenshot the entry", [&] { return tools.Shoot("fee-chapter"); }});
  steps.push_back({"enter the map", [&] { return tools.PressAt(kChapter, "EnterButton"); }});
  steps.push_back({"the guard map opens", [] { return Shown(kMap); }});
  steps.push_back({"the map settles", tools.Settle(15)});
  steps.push_back({"each roster card shows its general's grade, the strongest first", [&] {
                     auto* roster = Child(kMap, "Roster");
                     check(roster && roster->childCount() > 0, "an empty roster");
                     // Starting from the largest value lets the first card pass whatever its
                     // power.
                     int32_t before = INT32_MAX;
                     for (size_t k = 0; roster && k < roster->childCount(); ++k) {
                       auto* cardObject = roster->GetChild(k);
                       auto* behaviour = cardObject->GetComponent<ui::QoScirptBehaviour>();
                       Value id;
                       if (behaviour) behaviour->InvokeMember("generalId", {}, id);
                       auto* general = ClientGeneral(id.ToInt32().value_or(0));
                       const int32_t power = general ? general->GetInt("power", 0) : 0;
                       // Equal powers may follow each other: 1200, 950, 950 passes, while 950
                       // followed by 1200 is noted as a problem.
                       check(power <= before,
                             "a card of power " + std::to_string(power) + " after one of " + std::to_string(before));
                       before = power;
                       // The expected band comes from the general's own record, so the card is
                       // compared with the data and not with itself.
                       const auto band = game::protocol::QualityBandOf(general ? general->GetInt("shengPin", 0) : -1);
                       auto* bg = cardObject->FindChild("QualityBg");
                       auto* sprite = bg ? bg->GetComponent<engine::ui::UISprite>() : nullptr;
                       check(sprite && sprite->spriteName() == band.background, "a card's quality background");
                       auto* row = cardObject->FindChild("Quality");
                       // Counts the diamonds whose own switch is on, to be compared with the
                       // number the band calls for.
                       int shown = 0;
                       for (size_t d = 0; row && d < row->childCount(); ++d)
                         shown += row->GetChild(d)->activeSelf() ? 1 : 0;
                       check(row && shown == (band.diamonds > 0 && row->activeSelf() ? band.diamonds : 0),
                             "a card's diamonds " + std::to_string(shown));
                       // The position is compared exactly, so moving the row in the template or in
                       // code means changing these numbers too.
                       check(row && row->localPosition().x == -28 && row->localPosition().y == 48,
                             "the diamond row's place");
                     }
                     return true;
                   }});
  steps.push_back({"pick roster generals until a tier is reached", [&] {
                     // Each try presses one card at most and then returns false, so the tier is
                     // read again before another is picked and the loop stops at the first tier
                     // above 0.
                     if (MemberInt(kMap, "tier") > 0) return true;
                     auto* roster = Child(kMap, "Roster");
                     // When the cards run out, the problem is noted and the step ends as done, so
                     // the road does not wait for a tier that can no longer come.
                     if (!roster || card >= roster->childCount()) {
                       check(false, "the roster's generals reach no tier");
                       return true;
                     }
                     tools.PressObjectAt(roster->GetChild(card++), "a roster card");
                     return false;
                   }});
  steps.push_back({"the picks show in the slots", [&] {
                     // One press must pick one general, so the panel's count has to equal the
                     // presses.
                     check(MemberInt(kMap, "picked") == static_cast<int32_t>(card),
                           "picked " + std::to_string(MemberInt(kMap, "picked")));
                     return true;
                   }});
  steps.push_back({"the picks settle", tools.Settle(10)});
  steps.push_back({"screenshot the picks", [&] { return tools.Shoot("fee-map-picked"); }});
  steps.push_back({"station them", [&] { return tools.PressAt(kMap, "StationButton"); }});
  steps.push_back({"the stack's record shows the guards", [&] {
                     // The label holds more than the number, so the count is searched for in it.
                     // The hint has to be gone as well, which separates a stationed map from a
                     // free one; the last check uses the same sign the other way round.
                     return LabelText(kMap, "GuardCount").find(std::to_string(card)) != std::string::npos &&
                            !ObjectShown(kMap, "Hint");
                   }});
  steps.push_back({"the countdown runs", tools.Settle(15)});
  steps.push_back({"screenshot the guard", [&] { return tools.Shoot("fee-map-guarded"); }});
  steps.push_back({"an early collect sends nothing", [&] {
                     check(!Member(kMap, "collectable").AsBool(), "collectable before the guard time is over");
                     // The balance is taken before the press, so a payment made by this early
                     // collect would show up as a difference two steps later.
                     money = WorldAccount("money");
                     return tools.PressAt(kMap, "CollectButton");
                   }});
  steps.push_back({"nothing paid", tools.Settle(10)});
  steps.push_back({"the clock passes the guard time", [&] {
                     // This has to come before the clock moves, while any payment would still be
                     // too early.
                     check(WorldAccount("money") == money, "paid before the guard time is over");
                     // One jump of 3605 seconds, an hour and five seconds, replaces the real wait.
                     clock_->AdvanceSeconds(60 * 60 + 5);
                     return true;
                   }});
  // The panel needs to notice the new time first; pressing collect before that would send nothing,
  // as the early press did.
  steps.push_back({"collectable", [] { return Member(kMap, "collectable").AsBool(); }});
  steps.push_back({"collect", [&] { return tools.PressAt(kMap, "CollectButton"); }});
  steps.push_back({"the result shows the stack's pay", [] { return Shown(kResult); }});
  steps.push_back({"the result settles", tools.Settle(20)});
  steps.push_back({"the stack paid and the guards went home", [&] {
                     check(WorldAccount("money") > money, "money " + std::to_string(WorldAccount("money")));
                     check(MemberInt(kResult, "guardCards") == static_cast<int32_t>(card),
                           "guard cards " + std::to_string(MemberInt(kResult, "guardCards")));
                     // The result must show the payment itself and not the balance, hence the
                     // difference from the amount noted before: a balance risen from 0 to 500 must
                     // read 500.
                     check(LabelText(kResult, "MainCount") == std::to_string(WorldAccount("money") - money),
                           "main count " + LabelText(kResult, "MainCount"));
                     check(ObjectShown(kMap, "Hint"), "the map is free again");
                     return true;
                   }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("fee-result"); }});
  Player player(steps, 3000);
  // These are expectations and not assertions, so the problems collected on the way are still
  // reported below when the road breaks off.
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
