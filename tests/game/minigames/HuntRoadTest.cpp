// From login to the all-server hunt against the local stack, entered as a player does: on a Tuesday evening, while
// the hunt runs, the weekly calendar's hunt row and its go button. The ranking page opens the panel with the first
// beast, its health and three attacks; the ten tier boxes stand closed; the tier pop-up of an unreached tier only
// closes, and the stack refuses a forged claim and an extra attack while attacks are left, the world unchanged. Then a
// hunt fight through the formation and the stack's battle: its result, the beast's change shown when the panel
// comes back, a reached tier claimed once, a fight without attacks refused and an extra attack bought.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "devstack/HuntCommands.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/HuntRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using namespace generalsroad;
namespace hr = game::rules::hunt;

// Plays the hunt through the real client screens against a local stack and compares the panel's
// labels with the stack's own records. Each test builds a list of named steps, which a Player then
// runs in order; a step that returns false is tried again, so waiting and acting take the same
// form. The shared helpers move the manual clock to Tuesday evening and walk in through the
// calendar. WorldHunt and HuntEntry read the stack's side, Child and LabelText the client's, and
// Network sends commands past the panels to forge them.
constexpr std::string_view kPanel = "PanelAllServerHunt", kPopup = "OneQuanMingRewardRow";
constexpr int32_t kClaimFunc = 3412, kBuyAttackFunc = 3417;  // the commands forged below

// Sunday 2027-01-10 10:00 in the game's zone (UTC+8): the server opens; the hunt runs on Tuesdays from 21:00.
constexpr int64_t kSunday = 1'799'546'400, kDay = 86400;
// Sunday 10:00 plus two days is Tuesday 10:00, and eleven hours more give 21:00, the hunt's start.
// The evening used by the tests is 600 seconds later, 21:10, inside the running hunt.
constexpr int64_t kHuntStart = kSunday + 2 * kDay + 11 * 3600, kTuesdayEvening = kHuntStart + 600;

// Reads the client's copy of the server record, not the stack's, so a step waiting on it also
// proves that the change arrived. Before there is a record the answer is 0.
int64_t ClientServerInt(std::string_view field) {
  auto* r = net::AsRecord(ui::GlobalStore().GetObject(game::protocol::store::GlobalRecord, Value()));
  return r ? r->GetInt(field, 0) : 0;
}
// Goes straight to the network script's operations, so none of a panel's own checks stand before
// the command. The forged claims, purchase and fight depend on that.
void Network(std::string_view op, std::vector<Value> args) {
  game::home::HomeServices::Instance().callNetwork(op, std::move(args));
}

class HuntRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":30,"gmoney":500})");
    StartOnTheClock(options);
  }
  // Both fixtures' Arrange call this after setting their own account, because the fight test
  // replaces Arrange completely. The stack gets the same clock object the fixture keeps, so moving
  // clock_ later moves the stack's time too.
  void StartOnTheClock(devstack::LocalStackOptions& options) {
    options.clock = clock_;
    // The server with the hunt's feature on beside the standard ones.
    options.starter.serverMembers = net::JsonCodec::Decode(R"({"switchBits":276325840})");
  }
  // Tuesday evening comes: any command has the stack keep its server record by the clock.
  void TuesdayEvening(std::vector<Step>& steps) {
    // The clock is moved before the command goes out, since the stack works out the hunt's start
    // while it handles a command. In the other order the record would still be kept by Sunday's
    // time.
    steps.push_back({"Tuesday evening", [this] {
                       clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(kTuesdayEvening));
                       Network("SendOpeningRankRequest", {Value(2)});
                       return true;
                     }});
    // The calendar's go button depends on the hunt running, so the road waits until the client
    // knows the start time before it opens the calendar.
    steps.push_back({"the hunt's start in the server record",
                     OnStack([] { return ClientServerInt("QuanMingJiXionStartTime") == kHuntStart; })});
  }
  // The road into the running hunt: the activity bar's calendar, its hunt row and the go button, pressed where
  // they stand.
  void EnterFromTheCalendar(std::vector<Step>& steps, RoadTools& tools) {
    // The steps run long after this function has returned, so they copy these names and refer only
    // to tools, which lives in the test's body. A test must keep its tools alive until the run
    // ends.
    constexpr std::string_view kCalendar = "PanelWeeklyEvents", kHuntRow = "RowView/Rows/OneWeekHuoDongDay2";
    steps.push_back({"the calendar's entry", [&tools] { return tools.PressAt("ActivityBarPanel", "Weekly"); }});
    // The row is waited for as well as the panel, because the panel alone may be shown before the
    // row to press exists.
    steps.push_back(
        {"the calendar with the hunt's row", [=] { return Shown(kCalendar) && Child(kCalendar, kHuntRow); }});
    steps.push_back({"the calendar settles", tools.Settle(10)});
    steps.push_back({"pick the hunt", [=, &tools] { return tools.PressAt(kCalendar, kHuntRow); }});
    steps.push_back({"its details", tools.Settle(10)});
    steps.push_back({"go while the hunt runs", [=, &tools] { return tools.PressAt(kCalendar, "Go"); }});
    // Both halves matter: the hunt must be up and the calendar gone, or later presses could land
    // on the calendar.
    steps.push_back(
        {"the go opens the hunt, the calendar closed", OnStack([=] { return Shown(kPanel) && !Shown(kCalendar); })});
  }
  // Starts on Sunday, so login and the main screen are passed before the hunt runs, and stands
  // still until a step sets it.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kSunday));
  // Reads the activity record of account 1. A missing record, or one that has no hunt map yet,
  // gives a null Value rather than an error.
  Value WorldHunt() {
    auto record = stack().world->Record(1, devstack::kind::HuoDong);
    const Value* map = record && record.value().IsMap() ? record.value().AsMap().Get(hr::huntMap) : nullptr;
    return map ? *map : Value();
  }
  int32_t HuntEntry(std::string_view entry) { return Int(WorldHunt(), entry); }
  // The hunt as earlier days of play left it in the world: the beast and its health, the attacks used, the
  // evidence earned.
  void SetWorldHunt(int32_t beast, int32_t health, int32_t used, int32_t evidence) {
    // Reading and saving happen in one transaction, and the edit is made on a deep copy, so the
    // record's other members survive.
    auto saved = stack().world->Transaction([&]() -> core::Status {
      auto read = stack().world->Record(1, devstack::kind::HuoDong);
      Value a = read && read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
      // The hunt map itself is built anew, not merged. Claimed tiers and bought or granted attacks
      // are not written, so they start out absent.
      Value map = Value::MakeMap();
      map.AsMap().Set(hr::entry::beast, Value(beast));
      map.AsMap().Set(hr::entry::used, Value(used));
      map.AsMap().Set(hr::entry::health, Value(health));
      // The full health comes from the stack's own rule for this beast, so the percentage shown is
      // measured against the same number the stack uses.
      map.AsMap().Set(hr::entry::maxHealth, Value(devstack::HuntBeastHealth(beast)));
      map.AsMap().Set(hr::entry::evidence, Value(evidence));
      a.AsMap().Set(hr::huntMap, map);
      return stack().world->SaveRecord(1, devstack::kind::HuoDong, a);
    });
    // A failed save is reported here by its error; otherwise it would surface only later as a
    // puzzling label on the panel.
    EXPECT_TRUE(saved) << saved.error();
  }
};

class HuntFightRoadTest : public HuntRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    // A higher level than in the base fixture and an advanced guide step, with the same 500
    // diamonds from which the extra attack is paid.
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":50,"gmoney":500,"guideStep":99})");
    StartOnTheClock(options);
    // A strong leader, so that the fight deals the damage of a tier.
    options.starter.records.emplace_back(devstack::kind::Partner,
                                         net::JsonCodec::Decode(R"({"partnerId":1003,"level":300})"));
  }
};

// Calls a member of the open hunt panel and hands back its result. With no such panel the result
// stays null, so callers check the type or convert with a fallback.
Value Member(std::string_view member, std::vector<Value> args = {}) {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
  Value result;
  if (panel) panel->InvokeMember(member, args, result);
  return result;
}
// The evidence pop-up a fight's result raises on the pop layer, null when none is up.
engine::GameObject* EvidencePopup() {
  auto* pop = game::home::PopLayer();
  if (pop)
    for (auto* child : pop->children())
      if (auto* b = child->GetComponent<ui::QoScirptBehaviour>(); b && b->scriptFileName == "PanelHuntEvidence")
        return child;
  return nullptr;
}
TEST_F(HuntRoadTest, TheCalendarsGoOpensTheHuntAndForgedClaimsAndPurchasesAreRefused) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // A failed check is gathered in tools.problems and does not stop the road; the loop at the
  // test's end turns each into a failure. A step that returns false, in contrast, holds the road
  // up.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  int32_t diamonds = 0;
  // Each counter watches the answers to one command number. Mark notes how many answers are
  // expected and has to come before the sending, or a quick answer could be missed.
  AnswerCount claims(*stack().game, kClaimFunc), purchases(*stack().game, kBuyAttackFunc);
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  TuesdayEvening(steps);
  EnterFromTheCalendar(steps, tools);
  steps.push_back({"the panel settles", tools.Settle(20)});
  steps.push_back({"the stack started the chain at the first beast", [&] {
                     check(HuntEntry(hr::entry::beast) == hr::kFirstTier, "beast " + std::to_string(HuntEntry("1")));
                     // When the member can't be read the fallback is 0, which fails the comparison
                     // with kTiers.
                     check(Member("boxCount").ToInt32().value_or(0) == hr::kTiers, "ten boxes");
                     check(LabelText(kPanel, "AttackBlock/Count").find("3/3") != std::string::npos,
                           "attacks " + LabelText(kPanel, "AttackBlock/Count"));
                     // On opening, full health reads with one decimal. After a beast change the
                     // same label reads \"100 %\", as the fight test expects, so the two texts are
                     // not interchangeable.
                     check(LabelText(kPanel, "HealthBlock/Percent") == "100.0%",
                           "health " + LabelText(kPanel, "HealthBlock/Percent"));
                     check(!ObjectShown(kPanel, "Top/P1"), "no alliance ranked yet");
                     return true;
                   }});
  steps.push_back({"screenshot the hunt", [&] { return tools.Shoot("hunt"); }});
  steps.push_back({"open the first tier's box", [&] {
                     // The boxes may not be built yet, so an absent or empty list gives false and
                     // the step is tried again. The first child is the box of the first tier.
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
  // The member is called directly. It must close the pop-up without claiming, and the later look
  // at the world's claimed entry confirms that.
  steps.push_back({"its claim only closes it", [&] {
                     Value ignored;
                     auto* popup = ui::QoScirptBehaviour::FindHotUpdatePanel(kPopup);
                     return popup && popup->InvokeMember("Claim", {}, ignored);
                   }});
  steps.push_back({"closed", [] { return !Shown(kPopup); }});
  steps.push_back({"forge a claim of the unreached tier and an extra attack with attacks left", [&] {
                     // The balance is noted just before sending, so that a charge for the refused
                     // purchase would show as a difference.
                     diamonds = WorldAccount("gmoney");
                     // Two claims are sent below, one for a real but unreached tier and one for a
                     // tier number past the last. The purchase is a single command with its own
                     // counter.
                     claims.Mark(2);
                     purchases.Mark();
                     Network("SendHuntRewardClaim", {Value(hr::kFirstTier)});
                     Network("SendHuntAction", {});
                     Network("SendHuntRewardClaim", {Value(hr::kLastTier + 5)});
                     return true;
                   }});
  steps.push_back({"the stack answers the claims", claims.Answered()});
  steps.push_back({"and the purchase", purchases.Answered()});
  // Looked at only after both commands were answered; earlier, an unchanged world would prove
  // nothing.
  steps.push_back({"nothing changed on the stack", OnStack([&] {
                     // An entry never written reads below 0.
                     return HuntEntry(hr::entry::claimed) <= 0 && HuntEntry(hr::entry::bought) <= 0 &&
                            HuntEntry(hr::entry::granted) <= 0 && WorldAccount("gmoney") == diamonds;
                   })});
  steps.push_back({"the rank rewards open from the hunt", [&] { return tools.PressAt(kPanel, "RankRewardsButton"); }});
  // The fallback of -1 keeps an unset key from passing for the 0 that is expected here.
  steps.push_back({"for the hunt's list", [&] {
                     return Shown("PanelHuoDongPersonalRankReward") && app::QoMain::gGlobal().GetInt("_IReJ", -1) == 0;
                   }});
  Player player(steps, 3000);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

TEST_F(HuntFightRoadTest, AFightChangesTheBeastATierIsClaimedOnceAndAnExtraAttackIsBought) {
  RoadRun run;
  // A whole fight with its loading and animations needs more room than the first road: 30 * 900 =
  // 27000 frames within 300 seconds.
  run.frames = 30 * 900;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // Declared outside the steps because one step notes a value and a later one compares with it.
  // The lambdas hold references, so these must outlive the run; unreached stays 0 while no such
  // tier is known.
  int32_t diamonds = 0, evidence = 0, items = 0, unreached = 0;
  AnswerCount fights(*stack().game, game::rules::Func::kRequestServerBattle), claims(*stack().game, kClaimFunc);
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  TuesdayEvening(steps);
  // Earlier fights left the first beast at 2000 of its health and 80 evidence: the fight fells the beast and
  // reaches the first tier (100).
  steps.push_back({"two of the day's attacks used before", [&] {
                     // Written before the panel is opened, so that the first rank page already
                     // brings this state. Two of three attacks used leave the 1/3 awaited after
                     // the calendar.
                     SetWorldHunt(hr::kFirstTier, 2000, 2, 80);
                     return true;
                   }});
  EnterFromTheCalendar(steps, tools);
  steps.push_back({"the page opens the panel with one attack left",
                   [] { return LabelText(kPanel, "AttackBlock/Count").find("1/3") != std::string::npos; }});
  steps.push_back({"the beast's health as the stack keeps it", [&] {
                     // 2000 left at 6.7% puts the beast's full health near 30000, so the label is
                     // measured against the stack's full health and not against the 2000.
                     check(LabelText(kPanel, "HealthBlock/Percent") == "6.7%",
                           "health " + LabelText(kPanel, "HealthBlock/Percent"));
                     check(!ObjectShown(kPanel, "Heads/PrevFrame"), "a beast before the first");
                     return true;
                   }});
  steps.push_back({"the panel settles", tools.Settle(20)});
  steps.push_back({"press attack", [&] { return tools.PressAt(kPanel, "AttackBlock/Button"); }});
  // Besides the visible button, the battle type must be the hunt's; the same formation panel with
  // another type would start a different fight.
  steps.push_back({"the formation for the hunt's fight", [] {
                     auto* fight = Child("PanelFormation", "FightButton");
                     return Shown("PanelFormation") && fight && fight->activeSelf() &&
                            app::QoMain::gGlobal().GetInt("activeBattleType", 0) == hr::kBattleKind;
                   }});
  steps.push_back({"the formation settles", tools.Settle(20)});
  steps.push_back({"press fight", [&] { return tools.PressAt("PanelFormation", "FightButton"); }});
  steps.push_back({"the fight in the scene", OnStack([] { return Shown("PanelBattle"); })});
  steps.push_back({"the fight settles in", tools.Settle(150)});
  steps.push_back({"screenshot the hunt fight", [&] { return tools.Shoot("hunt-fight"); }});
  steps.push_back({"skip to the fight's end", [&] { return tools.PressAt("PanelBattle", "Bottom/SkipButton"); }});
  steps.push_back({"the fight's result", OnStack([] { return Shown("PanelBattleWinLose"); })});
  steps.push_back({"the stack settled the fight", [&] {
                     check(HuntEntry(hr::entry::used) == 3, "attacks used " + std::to_string(HuntEntry("3")));
                     // Kept for the rest of the road: the refused fight must leave it as it is,
                     // and the search for an unreached tier is measured against it.
                     evidence = HuntEntry(hr::entry::evidence);
                     check(evidence > 0, "no evidence earned");
                     // The result shows the fight's damage, which earned the evidence.
                     const std::string damage = LabelText("PanelBattleWinLose", "Value0");
                     // The 80 from before plus what the stack's rule gives for the displayed
                     // damage must equal the stored total. The tests for empty and \"0\" stand
                     // first, since std::stoll throws on an empty text.
                     check(!damage.empty() && damage != "0" &&
                               80 + devstack::HuntEvidenceFor(std::stoll(damage)) == evidence,
                           "damage " + damage + " for evidence " + std::to_string(evidence));
                     return true;
                   }});
  steps.push_back({"the result settles", tools.Settle(40)});
  steps.push_back({"screenshot the fight's result", [&] { return tools.Shoot("hunt-fight-result"); }});
  steps.push_back({"close the result",
                   [&] { return tools.PressObjectAt(PanelObject("PanelBattleWinLose"), "the fight's result"); }});
  // The battle must be gone as well as the hunt shown, so that the following steps don't look at
  // the panel during the change.
  steps.push_back({"the hunt again", OnStack([] { return !Shown("PanelBattle") && Shown(kPanel); })});
  steps.push_back({"the evidence pop-up", [] { return EvidencePopup() != nullptr; }});
  steps.push_back({"screenshot the evidence", [&] { return tools.Shoot("hunt-evidence"); }});
  // The panel is compared with the new beast only after the change has had time to play, because
  // the labels and the previous head belong to its end state.
  steps.push_back({"the beast change plays", tools.Settle(90)});
  steps.push_back({"the panel shows the next beast", [&] {
                     // The first beast fell: the second stands at full health, the first as the previous one.
                     check(HuntEntry(hr::entry::beast) == hr::kFirstTier + 1,
                           "beast " + std::to_string(HuntEntry(hr::entry::beast)));
                     check(LabelText(kPanel, "HealthBlock/Percent") == "100 %",
                           "health " + LabelText(kPanel, "HealthBlock/Percent"));
                     check(ObjectShown(kPanel, "Heads/PrevFrame"), "no previous beast");
                     // The type is asked first, since Member gives null when the panel is not
                     // there and AsString needs a string.
                     check(Member("lastClip").IsString() && Member("lastClip").AsString() == "QuanmingJiXionAni1",
                           "the first beast's change clip not played");
                     check(LabelText(kPanel, "AttackBlock/Count").find("0/3") != std::string::npos,
                           "attacks " + LabelText(kPanel, "AttackBlock/Count"));
                     auto* button = Child(kPanel, "AttackBlock/Button");
                     auto* sprite = button ? button->GetComponent<engine::ui::UISprite>() : nullptr;
                     // With 3 of 3 attacks used and none granted, the button's picture turns from
                     // attacking to buying.
                     check(sprite && sprite->spriteName() == "addCount", "the attack button offers no purchase");
                     return true;
                   }});
  steps.push_back({"screenshot the hunt after the fight", [&] { return tools.Shoot("hunt-after-fight"); }});
  // Nothing presses it away. The road waits here because the pop-up could otherwise cover the
  // boxes pressed next.
  steps.push_back({"the evidence pop-up goes by itself", [] { return EvidencePopup() == nullptr; }});
  // A fight forged without attacks left is refused, the world unchanged.
  steps.push_back({"forge a fight without attacks", [&] {
                     // Six numbers for the formation, 1003 in the first place and the rest 0,
                     // followed by the beast the world now holds. The forged fight thus names the
                     // current beast and a partner the account owns.
                     Value values = Value::MakeList();
                     for (int32_t v : {1003, 0, 0, 0, 0, 0}) values.AsList().push_back(Value(v));
                     values.AsList().push_back(Value(HuntEntry(hr::entry::beast)));
                     fights.Mark();
                     Network("RequestServerBattle", {Value(hr::kBattleKind), values});
                     return true;
                   }});
  steps.push_back({"the stack answers", fights.Answered()});
  // The entries stay at 3 used and the evidence noted after the real fight. They are read after
  // the answer, when a wrongly accepted fight would already have been counted.
  steps.push_back({"no fight, nothing used", OnStack([&] {
                     check(!Shown("PanelBattle"), "a fight without attacks started");
                     return HuntEntry(hr::entry::used) == 3 && HuntEntry(hr::entry::evidence) == evidence;
                   })});
  // The first tier is reached by the fight's evidence: claimed by its box's pop-up, once.
  steps.push_back({"open the first tier's box", [&] {
                     // The stored 80 is not enough for the first tier, so the fight must have
                     // brought at least 20 more for the following claim to make sense.
                     check(evidence >= 100, "evidence " + std::to_string(evidence) + " below the first tier");
                     auto* boxes = Child(kPanel, "Boxes");
                     auto* first = boxes && !boxes->children().empty() ? boxes->children().front() : nullptr;
                     return first && tools.PressObjectAt(first->FindChild("Box"), "the first box");
                   }});
  steps.push_back({"the tier pop-up offers the claim", [&] {
                     if (!Shown(kPopup)) return false;
                     auto* popup = ui::QoScirptBehaviour::FindHotUpdatePanel(kPopup);
                     Value claimable;
                     if (popup) popup->InvokeMember("claimable", {}, claimable);
                     check(claimable.AsBool(), "a reached tier is not claimable");
                     return true;
                   }});
  steps.push_back({"the pop-up settles", tools.Settle(10)});
  steps.push_back({"press claim", [&] {
                     // Noted before the press, because the tier's reward is recognised by the
                     // money having grown.
                     items = WorldAccount("money");
                     return tools.PressAt(kPopup, "Claim");
                   }});
  // The claim and its reward are awaited together: the claimed bit alone would not show that
  // anything was paid out.
  steps.push_back({"the world claims the tier", OnStack([&] {
                     return hr::TierClaimed(HuntEntry(hr::entry::claimed), hr::kFirstTier) &&
                            WorldAccount("money") > items;
                   })});
  steps.push_back({"the reward settles", tools.Settle(40)});
  steps.push_back({"the box opened", [&] {
                     check(!Shown(kPopup), "the tier pop-up stays after the claim");
                     auto* boxes = Child(kPanel, "Boxes");
                     auto* box =
                         boxes && !boxes->children().empty() ? boxes->children().front()->FindChild("Box") : nullptr;
                     // The box is looked up again under the first child, and a missing object or
                     // sprite fails the check instead of being dereferenced.
                     auto* sprite = box ? box->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(sprite && sprite->spriteName() == "boxOpen", "the claimed box is not open");
                     return true;
                   }});
  steps.push_back({"close the reward", [&] {
                     // Presses close and returns false until the reward panel is gone, so one lost
                     // press does no harm. If the panel isn't up, the step passes at once.
                     if (!Shown("PanelGetRewardsShow")) return true;
                     tools.PressAt("PanelGetRewardsShow", "CloseButton");
                     return false;
                   }});
  steps.push_back({"forge the tier again and a tier not reached", [&] {
                     // Noted again, since the first claim has raised the money; against the older
                     // value an honest reward would look like a second one.
                     items = WorldAccount("money");
                     // Finds the lowest tier that needs more than the evidence earned; the loop
                     // ends at the first hit. A tier missing from the table counts as needing 0
                     // and is not chosen.
                     for (int32_t t = hr::kFirstTier; t <= hr::kLastTier && unreached == 0; ++t)
                       if (app::QoMain::gGlobal()
                               .GetCsvInt(hr::ST_QuanMingJiXionReward, std::to_string(t), hr::column::zhengju)
                               .value_or(0) > evidence)
                         unreached = t;
                     // If the fight reached every tier, unreached is still 0 and just the repeated
                     // claim goes out, so one answer is expected instead of two. Waiting for a
                     // second would hold the road up.
                     claims.Mark(unreached ? 2 : 1);
                     Network("SendHuntRewardClaim", {Value(hr::kFirstTier)});
                     if (unreached) Network("SendHuntRewardClaim", {Value(unreached)});
                     return true;
                   }});
  steps.push_back({"the stack answers", claims.Answered()});
  steps.push_back({"nothing more claimed", OnStack([&] {
                     // The repeated claim can't be seen in the claimed word, whose bit is already
                     // set, so the unchanged money has to show that it was refused.
                     const int32_t word = HuntEntry(hr::entry::claimed);
                     check(!unreached || !hr::TierClaimed(word, unreached), "an unreached tier claimed");
                     return WorldAccount("money") == items;
                   })});
  // No attacks left: the button offers the first extra attack at 30 diamonds.
  steps.push_back({"press attack without attacks", [&] {
                     // Both kinds of diamonds are summed, so the comparison holds whichever of
                     // them the stack takes the price from.
                     diamonds = WorldAccount("gmoney") + WorldAccount("gmoneyFree");
                     return tools.PressAt(kPanel, "AttackBlock/Button");
                   }});
  // The press alone must not buy: a message box comes first, and the purchase goes out on its OK.
  steps.push_back({"the purchase is asked", [] { return app::QoMain::messageBoxGo.Get() != nullptr; }});
  steps.push_back({"the box settles", tools.Settle(15)});
  steps.push_back({"screenshot the purchase", [&] { return tools.Shoot("hunt-extra-attack"); }});
  steps.push_back({"confirm", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "the purchase's OK");
                   }});
  // Entry, count and price are awaited together. ExtraAttackPrice(0) is the price with no purchase
  // made before, so the sum of diamonds must fall by exactly 30.
  steps.push_back({"the world grants the attack", OnStack([&] {
                     return HuntEntry(hr::entry::granted) == 1 && HuntEntry(hr::entry::bought) == 1 &&
                            WorldAccount("gmoney") + WorldAccount("gmoneyFree") == diamonds - hr::ExtraAttackPrice(0);
                   })});
  steps.push_back({"the panel redraws", tools.Settle(30)});
  steps.push_back({"one attack again", [&] {
                     check(app::QoMain::messageBoxGo.Get() == nullptr, "the purchase's box stays");
                     // Three used against three plus one granted leaves one. The label still
                     // counts out of 3, so the granted attack shows as 1/3 and not as 1/4.
                     return LabelText(kPanel, "AttackBlock/Count").find("1/3") != std::string::npos;
                   }});
  Player player(steps, 30 * 120);
  // Three separate verdicts: the run's own result, whether the last step was reached, and the
  // checks gathered on the way. A road can finish and still fail by the last.
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
