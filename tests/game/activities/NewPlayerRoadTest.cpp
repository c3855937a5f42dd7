// The new player's events from the activity bar against the local stack on loopback, headless and in-process: the
// seven-day event's tabs and locks on days 1, 3 and 7 and its end, a task claimed; the retention event's meals at
// 11:59 (claimed), 12:00 the next day (missed, claimed late through the confirm box) and 5:59; the world boss's rank
// rewards. The device and the stack share one manual clock, so the days pass for both.
#include "devstack/Accounts.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/rules/EventRules.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/QoUIManager.h"

namespace {

using core::Value;
using roadtest::Player;
using roadtest::Shown;
using roadtest::Step;
namespace ev = game::rules::event;

constexpr std::string_view kBar = "ActivityBarPanel", kSevenDay = "PanelSevenDayEvent",
                           kRetention = "PanelRetentionEvent";
// In UTC+8 this is 16:00: 1800028800 modulo 86400 leaves 57600 seconds, which puts kCreationDay at
// 1799942400. The late hour matters, as it makes calendar days and full 24-hour spans since the
// creation come out differently in the steps below.
constexpr int64_t kStart = 1'800'000'000;
// The start of the account's creation day in UTC+8 and the hours of a day.
constexpr int64_t kCreationDay = (kStart + 8 * 3600) / 86400 * 86400 - 8 * 3600, kDay = 86400, kHour = 3600;

struct NewPlayerRoadTest : roadtest::RoadFixture {
  std::string ShotsFolder() const override { return "newplayer"; }
  // The stack gets the same clock object that device_ installs for the client, so one call to At
  // moves both.
  void Arrange(devstack::LocalStackOptions& options) override { options.clock = clock_; }
  // The clock must move first, because the roll that follows brings the online players to the new
  // time. Without the roll, the stack's day-bound records, such as the claimed meals, would still
  // be those of the day before.
  void At(int64_t unixSeconds) {
    clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(unixSeconds));
    stack().game->RollOnlinePlayers();
  }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kStart));
  // Declared after clock_ because it binds to *clock_: members are built in this order and
  // destroyed in reverse, so the clock outlives its use as the default.
  core::WallClock::ScopedDefault device_{*clock_};
};

// Looks up one numbered entry in a map held by a record. A record that is not a map, or has no
// such map, gives 0, so a claim word that was never written reads the same as one with no bits
// set.
int EntryOf(const Value& record, std::string_view map, int entry) {
  const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
  return m ? roadtest::IntOf(*m, std::to_string(entry)) : 0;
}
// Returns false until the rewards panel is up, so as a step it waits for the panel and then closes
// it once.
bool CloseRewards() {
  if (!Shown("PanelGetRewardsShow")) return false;
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelGetRewardsShow", false);
  return true;
}
// A missing object or sprite gives an empty name, so comparing with a real sprite name fails and
// the step goes on waiting.
std::string SpriteOf(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : std::string();
}
// Tells a greyed button by its colour, with red and green near zero. A missing object counts as
// not black, so steps that expect a bright button ask ObjectShown as well.
bool Black(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite && sprite->color().r < 0.01f && sprite->color().g < 0.01f;
}
size_t ShownChildren(std::string_view panel, std::string_view path) {
  auto* object = roadtest::Child(panel, path);
  size_t n = 0;
  if (object)
    for (auto* child : object->children()) n += child->activeSelf() ? 1 : 0;
  return n;
}
// The tab objects are numbered from 901: day 1 is OneKaiFuDay901, day 7 is OneKaiFuDay907.
std::string Day(int day) {
  return "DayTabs/OneKaiFuDay" + std::to_string(day + 900) + "/Button";
}
// Days up to `lastOpen` open (white buttons), the later ones locked (black).
bool LocksUpTo(int lastOpen) {
  // Both directions are checked: with lastOpen 2, days 1 and 2 must not be black and days 3 to 7
  // must be.
  for (int day = 1; day <= 7; ++day)
    if (Black(kSevenDay, Day(day)) != (day > lastOpen)) return false;
  return true;
}
constexpr int32_t kServerOpenClaimFunc = 4025, kMealClaimFunc = 2805;  // the commands the stack refuses below
// Calls the client's network hook directly, past the panels and their own locks, so the stack has
// to judge the request itself. With no hook set, nothing is sent.
void Send(std::string_view op, std::vector<Value> args = {}) {
  if (auto& call = game::home::HomeServices::Instance().callNetwork) call(op, std::move(args));
}

TEST_F(NewPlayerRoadTest, SevenDayTabsLocksAndClaimByTheClock) {
  roadtest::RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 240;
  roadtest::RoadTools tools(run, shots_);
  // Reads player 1's record from the stack's world, not the client's copy, so the claim checks
  // show what the stack has stored.
  auto activity = [&] { return stack().world->Record(1, devstack::kind::HuoDong).value(); };
  // Claims are kept as bits in numbered words. Type 11 is the login tasks, and claiming the first
  // of them turns this word from 0 to 1.
  const int loginWord = ev::SevenDayClaimedWord(11, 0);
  const std::string tasks = "TaskHolder/TaskView/Tasks/";
  // Adds three steps: close, press the entry once the panel is really gone, then wait until it
  // shows. Pressing while the old panel is still up would let the last step pass on the panel that
  // is closing. The lock checks on days 3 and 7 come after this, on a newly opened event.
  auto reopen = [&](std::vector<Step>& steps, const std::string& when) {
    steps.push_back({"close the event " + when, [&] { return tools.PressAt(kSevenDay, "Close"); }});
    steps.push_back({"open it again " + when, [&] { return !Shown(kSevenDay) && tools.PressAt(kBar, "SevenDay"); }});
    steps.push_back({"shown " + when, [&] { return Shown(kSevenDay); }});
  };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"the seven-day entry", [&] { return tools.PressAt(kBar, "SevenDay"); }});
  steps.push_back({"seven day tabs, day 1 and its first tab", [&] {
                     if (!Shown(kSevenDay) || roadtest::Child(kSevenDay, "DayTabs")->children().size() != 7)
                       return false;
                     // A task row's name tells its state: id plus 10000 is not reached or locked,
                     // plus 100000 is claimable, plus 200000 is claimed. The first task, 2000,
                     // needs level 5, so the account's level decides between 102000 and 12000.
                     const int level = roadtest::ClientAccount()->GetInt("LV", 0);
                     return SpriteOf(kSevenDay, Day(1)) == "button1" && SpriteOf(kSevenDay, Day(2)) == "button2" &&
                            ShownChildren(kSevenDay, tasks) == 1 &&
                            roadtest::Child(kSevenDay, tasks + (level >= 5 ? "OneKaiFuReward102000"
                                                                           : "OneKaiFuReward12000")) != nullptr;
                   }});
  steps.push_back({"day 1: days 1 and 2 open", [] { return LocksUpTo(2); }});
  // This step returns true whatever the checks find, so a wrong text is reported through
  // tools.Check and does not hold up the road. A step that returned false would be waited on
  // instead.
  steps.push_back({"the task tabs' titles and the countdown", [&] {
                     tools.Check(roadtest::LabelText(kSevenDay, "TaskTabs/Tab1/Title") ==
                                     game::items::Msg("MSG_KAIFUSEVENDAY_TITLE_11"),
                                 "the login tab's title");
                     const std::string left = roadtest::LabelText(kSevenDay, "Countdown");
                     tools.Check(!left.empty() && left != game::items::Msg("_9EU_"), "the countdown " + left);
                     return true;
                   }});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot day 1", [&] { return tools.Shoot("sevenday-day1"); }});
  steps.push_back({"the login tasks", [&] { return tools.PressAt(kSevenDay, "TaskTabs/Tab1"); }});
  steps.push_back({"the first login day to claim", [&] {
                     return ShownChildren(kSevenDay, tasks) == 1 &&
                            roadtest::ObjectShown(kSevenDay, tasks + "OneKaiFuReward103000/Button");
                   }});
  steps.push_back({"claim it", [&] { return tools.PressAt(kSevenDay, tasks + "OneKaiFuReward103000/Button"); }});
  // The claimed row must be looked up under its new name: 103000 becomes 203000. The stack's word
  // and the client's row are tested together, so the step passes once both sides agree.
  steps.push_back({"the stack sets its bit, the row its stamp", roadtest::OnStack([&] {
                     return EntryOf(activity(), ev::progress, loginWord) == 1 &&
                            roadtest::ObjectShown(kSevenDay, tasks + "OneKaiFuReward203000/Stamp") &&
                            !roadtest::ObjectShown(kSevenDay, tasks + "OneKaiFuReward203000/Button");
                   })});
  steps.push_back({"its rewards", roadtest::OnStack(CloseRewards)});
  // On day 1 the days up to 2 are open, so day 3 is the first locked one. The selected day has the
  // sprite button1 and the others button2, which is how the next step sees that nothing moved.
  steps.push_back({"a locked day", [&] { return tools.PressAt(kSevenDay, Day(3)); }});
  steps.push_back({"stays on day 1", [&] { return SpriteOf(kSevenDay, Day(1)) == "button1"; }});
  // Day 3: the days up to 4 open; day 4's tasks are shown locked.
  steps.push_back({"day 3", [&] {
                     // This is 10:00 on the third calendar day but just 42 hours after the
                     // creation at 16:00. Counting full 24-hour spans would still give day 2, so
                     // the four open days show that the calendar day in UTC+8 counts.
                     At(kCreationDay + 2 * kDay + 10 * kHour);
                     return true;
                   }});
  reopen(steps, "on day 3");
  steps.push_back({"day 3: days 1 to 4 open", [] { return LocksUpTo(4); }});
  // Day 4 can be opened a day early, but its tasks cannot be claimed yet: the row for task 7001 is
  // named 17001 and its button is black with the locked text.
  steps.push_back({"preview day 4", [&] { return tools.PressAt(kSevenDay, Day(4)); }});
  steps.push_back({"its recruit tab", [&] { return tools.PressAt(kSevenDay, "TaskTabs/Tab1"); }});
  steps.push_back({"a locked task", [&] {
                     const std::string row = tasks + "OneKaiFuReward17001/Button";
                     return SpriteOf(kSevenDay, Day(4)) == "button1" && roadtest::ObjectShown(kSevenDay, row) &&
                            Black(kSevenDay, row) &&
                            roadtest::LabelText(kSevenDay, row + "/ButtonText") == game::items::Msg("_u_T4");
                   }});
  steps.push_back({"press it", [&] { return tools.PressAt(kSevenDay, tasks + "OneKaiFuReward17001/Button"); }});
  steps.push_back({"a day still locked", [&] { return tools.PressAt(kSevenDay, Day(6)); }});
  // The next step expects that nothing changed, which would pass at once. The wait gives a claim
  // sent by mistake time to reach the stack and be seen.
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"day 4 still shown, nothing claimed", [&] {
                     return SpriteOf(kSevenDay, Day(4)) == "button1" &&
                            EntryOf(activity(), ev::progress, ev::SevenDayClaimedWord(37, 1)) == 0;
                   }});
  steps.push_back({"screenshot day 3", [&] { return tools.Shoot("sevenday-day3"); }});
  // Day 7: every day open.
  steps.push_back({"day 7", [&] {
                     // 138 hours after the creation, which is calendar day 7. Tomorrow's day would
                     // be open too, but the tabs end at 7.
                     At(kCreationDay + 6 * kDay + 10 * kHour);
                     return true;
                   }});
  reopen(steps, "on day 7");
  steps.push_back({"day 7: all days open", [] { return LocksUpTo(7); }});
  steps.push_back({"day 7's tab", [&] { return tools.PressAt(kSevenDay, Day(7)); }});
  steps.push_back({"its boss tab", [&] { return tools.PressAt(kSevenDay, "TaskTabs/Tab3"); }});
  // Claimed rows show a Stamp as well, so its being visible is not enough; the sprite name and the
  // 10000 prefix mark this one as not reached.
  steps.push_back({"the alliance boss task not reached", [&] {
                     return roadtest::ObjectShown(kSevenDay, tasks + "OneKaiFuReward18000/Stamp") &&
                            SpriteOf(kSevenDay, tasks + "OneKaiFuReward18000/Stamp") == "swdc";
                   }});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot day 7", [&] { return tools.Shoot("sevenday-day7"); }});
  // Seven days after the creation to the second the event ends.
  steps.push_back({"the end", [&] {
                     // The end counts from the moment of creation, not from midnight: 16:00 on the
                     // eighth calendar day. The event is still open from day 7, so the countdown
                     // has to change without reopening.
                     At(kStart + 7 * kDay);
                     return true;
                   }});
  steps.push_back({"the countdown says so",
                   [&] { return roadtest::LabelText(kSevenDay, "Countdown") == game::items::Msg("_9EU_"); }});
  // Lives in the test's scope because the steps hold it by reference and run later, inside
  // run.Run; the same goes for tools and the lambdas above.
  roadtest::AnswerCount claims(*stack().game, kServerOpenClaimFunc);
  steps.push_back({"a claim after the end", [&] {
                     // Marked just before sending, so that the answer to the first claim, earlier
                     // in this road, is not taken for the answer to this one.
                     claims.Mark();
                     // Asks for task 3001, the second login task, which has not been claimed. A
                     // refusal therefore comes from the event's end and not from a repeated claim.
                     Send("SendServerOpenRewardClaim", {Value(3001), Value(11)});
                     return true;
                   }});
  steps.push_back({"the stack answers it", claims.Answered()});
  steps.push_back({"settles", tools.Settle(20)});
  // The word still being 1 means that no bit for 3001 was added. The check follows the stack's
  // answer and a pause, so a late reward panel would have shown by now.
  steps.push_back({"the world keeps the one claim",
                   [&] { return EntryOf(activity(), ev::progress, loginWord) == 1 && !Shown("PanelGetRewardsShow"); }});
  Player player(std::move(steps));

  // Capturing starts before the run so that ExpectRoadFinished can go through what was logged on
  // the way.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(status, player, log, tools, {kSevenDay, "OneSevenDayTab", "OneServerOpenTask"});
}

TEST_F(NewPlayerRoadTest, RetentionMealsByTheHourAndTheRankRewards) {
  roadtest::RoadRun run;
  run.frames = 30 * 900;
  run.timeoutSeconds = 240;
  roadtest::RoadTools tools(run, shots_);
  auto account = [&] { return stack().world->Record(1, devstack::kind::Account).value(); };
  // The meal word has bit 1 for the first meal, so breakfast alone gives 2. The login word below
  // works the same way, with day 1 giving 2, while the seven-day words start at bit 0.
  auto meals = [&] { return EntryOf(account(), ev::retentionProgress, ev::kMealClaimed); };
  const std::string rows = "EntryHolder/EntryView/Entries/";
  auto tab = [](int type) { return "TypeTabs/OneRetentionType" + std::to_string(type); };

  std::vector<Step> steps;
  roadtest::ReachMainScreen(steps, tools);
  steps.push_back({"the next day, 11:59", [&] {
                     // Just 19 hours and 59 minutes after the creation, yet the second login day,
                     // because a new calendar day has begun in UTC+8.
                     At(kCreationDay + kDay + 11 * kHour + 59 * 60);
                     return true;
                   }});
  steps.push_back({"the retention entry", [&] { return tools.PressAt(kBar, "Retention"); }});
  // The event opens on type 2, the online rewards, with four rows; the login days are type 1 and
  // must be chosen by their tab.
  steps.push_back({"five tabs, the online rewards shown", [&] {
                     return Shown(kRetention) && roadtest::Child(kRetention, "TypeTabs")->children().size() == 5 &&
                            roadtest::ObjectShown(kRetention, tab(2) + "/Selected") &&
                            !roadtest::ObjectShown(kRetention, tab(1) + "/Selected") &&
                            ShownChildren(kRetention, rows) == 4;
                   }});
  // The login days: the second login day reached with the clock, the first claimed.
  steps.push_back({"the login days", [&] { return tools.PressAt(kRetention, tab(1) + "/Plate"); }});
  // Here the name does not tell a reachable row from a later one: 101002 has the same 100000
  // prefix as the two claimable days, and its black button is what marks day 3 as not reached.
  steps.push_back({"days 1 and 2 to claim", [&] {
                     return ShownChildren(kRetention, rows) == 7 &&
                            roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo101000/Button") &&
                            roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo101001/Button") &&
                            !Black(kRetention, rows + "OneHuoDongInfo101001/Button") &&
                            Black(kRetention, rows + "OneHuoDongInfo101002/Button");
                   }});
  steps.push_back({"claim day 1", [&] { return tools.PressAt(kRetention, rows + "OneHuoDongInfo101000/Button"); }});
  steps.push_back({"the stack sets day 1's bit", roadtest::OnStack([&] {
                     return EntryOf(account(), ev::retentionProgress, ev::kLoginClaimed) == 2 &&
                            roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo201000/Claimed");
                   })});
  steps.push_back({"day 1's rewards", roadtest::OnStack(CloseRewards)});
  steps.push_back({"the meals", [&] { return tools.PressAt(kRetention, tab(3) + "/Plate"); }});
  // One minute before noon is the edge for both meals: breakfast, 3000, can still be claimed
  // normally, while lunch, 3001, has its button but in black.
  steps.push_back({"breakfast to claim, lunch not yet", [&] {
                     return ShownChildren(kRetention, rows) == 4 &&
                            roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo103000/Button") &&
                            !Black(kRetention, rows + "OneHuoDongInfo103000/Button") &&
                            roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo103001/Button") &&
                            Black(kRetention, rows + "OneHuoDongInfo103001/Button") &&
                            SpriteOf(kRetention, rows + "OneHuoDongInfo103001/MealTarget/Meal") == "dining_2";
                   }});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot at 11:59", [&] { return tools.Shoot("retention-1159"); }});
  steps.push_back({"claim breakfast", [&] { return tools.PressAt(kRetention, rows + "OneHuoDongInfo103000/Button"); }});
  steps.push_back({"the stack sets its bit, the row its stamp", roadtest::OnStack([&] {
                     return meals() == 2 && roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo203000/Claimed");
                   })});
  steps.push_back({"breakfast's rewards", roadtest::OnStack(CloseRewards)});
  // The day after at noon: breakfast is missed, still claimable late the same day.
  steps.push_back({"the day after, 12:00", [&] {
                     At(kCreationDay + 2 * kDay + 12 * kHour);
                     return true;
                   }});
  // The roll to the new day clears yesterday's bit, so the word goes from 2 back to 0 and the row
  // from 203000 back to 103000. As noon has come, it now has Missed in place of Button. The panel
  // stayed open all along.
  steps.push_back({"breakfast missed", roadtest::OnStack([&] {
                     return meals() == 0 && roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo103000/Missed") &&
                            !roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo103000/Button");
                   })});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot at 12:00", [&] { return tools.Shoot("retention-1200"); }});
  steps.push_back(
      {"press the missed breakfast", [&] { return tools.PressAt(kRetention, rows + "OneHuoDongInfo103000/Missed"); }});
  steps.push_back({"the late meal's box", [] { return engine::GameObject::Find("MessageBox2") != nullptr; }});
  steps.push_back({"claim it late", [&] {
                     // The box is looked up again when the step runs, and a missing one is passed
                     // on as null instead of being dereferenced.
                     auto* box = engine::GameObject::Find("MessageBox2");
                     return tools.PressObjectAt(box ? box->FindChild("BtnOk") : nullptr, "MessageBox2/BtnOk");
                   }});
  // A late claim sets the same bit as one on time, so the word is 2 again and the row ends up
  // claimed in the same way.
  steps.push_back({"the stack pays the late breakfast", roadtest::OnStack([&] {
                     return meals() == 2 && roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo203000/Claimed");
                   })});
  steps.push_back({"the late breakfast's rewards", roadtest::OnStack(CloseRewards)});
  // Before six the meals are not served yet, on the row and on the stack.
  steps.push_back({"the next day, 5:59", [&] {
                     // A minute before the first meal of a new day, and yesterday's late claim
                     // must be gone too, which the next step tests first.
                     At(kCreationDay + 3 * kDay + 5 * kHour + 59 * 60);
                     return true;
                   }});
  steps.push_back({"every meal greyed", roadtest::OnStack([&] {
                     if (meals() != 0) return false;
                     // The four meals 3000 to 3003 are the rows 103000 to 103003; one that is
                     // missing or still bright keeps the step waiting.
                     for (int id = 3000; id <= 3003; ++id) {
                       const std::string button = rows + "OneHuoDongInfo" + std::to_string(id + 100000) + "/Button";
                       if (!roadtest::ObjectShown(kRetention, button) || !Black(kRetention, button)) return false;
                     }
                     // The last meal was left unclaimed yesterday, but the new day starts it
                     // afresh, so it must not show as missed.
                     return !roadtest::ObjectShown(kRetention, rows + "OneHuoDongInfo103003/Missed");
                   })});
  steps.push_back({"press breakfast", [&] { return tools.PressAt(kRetention, rows + "OneHuoDongInfo103000/Button"); }});
  roadtest::AnswerCount mealClaims(*stack().game, kMealClaimFunc);
  steps.push_back({"a meal before six asked all the same", [&] {
                     // Breakfast was claimed twice on this road, so the count starts here;
                     // otherwise an older answer could satisfy the next step.
                     mealClaims.Mark();
                     // Meal 1 is breakfast, sent past the greyed button, so the refusal has to
                     // come from the stack's own clock.
                     Send("RequestRetentionMealReward", {Value(1)});
                     return true;
                   }});
  steps.push_back({"the stack answers it", mealClaims.Answered()});
  steps.push_back({"settles", tools.Settle(20)});
  steps.push_back({"the stack refuses it", [&] { return meals() == 0 && !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"close the event", [&] { return tools.PressAt(kRetention, "Close"); }});
  // The world boss's rank rewards: the ranges down to the first empty row.
  steps.push_back({"the world boss", [] {
                     return ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelWorldBoss", ui::MainLayer(),
                                                                      engine::Vector3{0, 0, -300}) != nullptr;
                   }});
  steps.push_back({"its rank rewards", [&] { return tools.PressAt("PanelWorldBoss", "RankRewards"); }});
  // Rows come one a frame, so the step waits for the full five. The next step relies on this when
  // it takes back() of the children, which needs a list that is not empty.
  steps.push_back({"the ranges one a frame", [&] {
                     return Shown("PanelHuoDongRankReward") &&
                            roadtest::Child("PanelHuoDongRankReward", "RowView/Rows")->children().size() == 5;
                   }});
  steps.push_back({"captioned", [&] {
                     auto* rowsObject = roadtest::Child("PanelHuoDongRankReward", "RowView/Rows");
                     auto children = rowsObject->children();
                     auto* last = children.back()->FindChild("Caption");
                     auto* caption = last ? last->GetComponent<engine::ui::UILabel>() : nullptr;
                     tools.Check(roadtest::LabelText("PanelHuoDongRankReward", "Title") == game::items::Msg("_yilq"),
                                 "the world boss's caption");
                     // Looks for the two numbers and not the whole caption, so the check does not
                     // depend on the wording around them.
                     tools.Check(caption && caption->text().find("11") != std::string::npos &&
                                     caption->text().find("50") != std::string::npos,
                                 "the last range 11 to 50");
                     return true;
                   }});
  steps.push_back({"settles", tools.Settle(15)});
  steps.push_back({"screenshot the rank rewards", [&] { return tools.Shoot("rank-rewards"); }});
  steps.push_back({"close them", [&] { return tools.PressAt("PanelHuoDongRankReward", "Close"); }});
  steps.push_back({"closed", [] { return !Shown("PanelHuoDongRankReward"); }});
  Player player(std::move(steps));

  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  roadtest::ExpectRoadFinished(
      status, player, log, tools,
      {kRetention, "PanelRetentionEventPage", "OneRetentionTypeTab", "PanelHuoDongRankReward", "OneRankRewardLine"});
}

}  // namespace
