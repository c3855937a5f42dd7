// From login to the quest panel against the local stack on loopback, headless and in-process: the city's quest
// entry pressed where it stands, the daily tab built from the stack's quest records, a done quest claimed and the
// activity chest opened (the world after each, the second claim refused), the growth tab's reached step claimed;
// screenshots under the build folder; the goals pop-up's counter quest and bit quest claimed, a closed go-to refused.
#include <chrono>
#include <cmath>
#include <thread>

#include "core/Clock.h"
#include "devstack/GameCommands.h"
#include "game/home/HomePanels.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/TipBoxes.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

// The panel's name serves both as the key for finding it and as the root that the child paths in
// the steps start from.
constexpr std::string_view kQuests = "PanelDailyQuest";
// Both paths end in a slash, so a row's name can be appended directly: kDailyRows +
// "OneQuest00001/Button" reaches that row's button. The same constants also name the row container
// itself when its children are counted.
constexpr std::string_view kDailyRows = "DailyContent/DailyView/Rows/", kGrowthRows = "GrowthContent/GrowthView/Rows/";
// The limit for a single step: 1800 frames, a minute at 30 frames a second. A step that never
// returns true ends the road there instead of using up the whole run.
constexpr int kFramesPerStep = 30 * 60;

// Holds the stack's starting state and the readers of its records. The goals test derives from it,
// so the helpers and the clock here serve both.
class QuestRoadTest : public RoadFixture {
 protected:
  // Level 20 with 30 activity points today; the coin purchase quest done once and not claimed.
  void Arrange(devstack::LocalStackOptions& options) override {
    // The seeded counter 24 is what the activity bar must later show as "30". With 30 points the
    // first chest is reached and the second is not, and the glow checks rely on that.
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":20,"vip":0,"gmoney":500,"values":{"12":200,"35":1},"guideStep":99,"questCounters":{"24":30}})");
    // Progress 1 on type 10001 makes the row OneQuest00001 claimable. WorldQuest finds this same
    // record again after the claim, by its questType.
    options.starter.records.emplace_back(
        devstack::kind::QuestReward,
        net::JsonCodec::Decode(R"({"questType":10001,"questRewardId":101,"questProgress":1})"));
    // The fixture keeps a share in the clock, so a step can move the stack's time on while the
    // stack is running.
    options.clock = clock_;
  }
  std::string ShotsFolder() const override { return "quests"; }

  // Reads the account of player 1 as the stack holds it, not the client's copy, so a step that
  // tests it proves the command arrived and was applied. Each call reads again, which lets a
  // waiting step see the change.
  Value WorldAccount() { return stack().world->Record(1, devstack::kind::Account).value(); }
  // Gives the first reward record of this quest type. With no records or no match the result is an
  // empty Value, which Int turns into -999, so a step waiting on it simply goes on waiting.
  Value WorldQuest(int32_t kind) {
    auto records = stack().world->Records(1, devstack::kind::QuestReward);
    if (!records) return Value();
    for (const Value& r : records.value())
      if (Int(r, "questType") == kind) return r;
    return Value();
  }
  // A missing or non-numeric entry reads as -999, which can't be mistaken for 0 or for the -1 of a
  // claimed daily quest. A table that is not a map reads the same way.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Reads one entry of a map inside the record, such as questCounters "53". A missing inner map
  // gives the same -999 as a missing entry.
  static int Nested(const Value& table, std::string_view map, std::string_view entry) {
    const Value* m = table.IsMap() ? table.AsMap().Get(map) : nullptr;
    return m && m->IsMap() ? Int(*m, entry) : -999;
  }

  // Friday 08:00 UTC (16:00 of the game day); the world boss opens at 12:00 UTC.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// The operation and its arguments are captured by value because the step runs long after the list
// was built. It returns true without waiting for a reply, so a later step has to wait for the
// effect.
std::function<bool()> Call(std::string op, std::vector<Value> args) {
  return [op, args] {
    game::home::HomeServices::Instance().callNetwork(op, args);
    return true;
  };
}
// The boss start time as the client knows it. It is 0 while the client has no global record, which
// never equals the awaited time, so the wait goes on.
int64_t ClientBossStart() {
  auto* record = net::AsRecord(app::QoMain::gGlobal().GetObject(game::protocol::store::GlobalRecord, Value()));
  return record ? record->GetInt("WorldBossStartTime", 0) : 0;
}

// Wraps a condition that depends on the stack's answer. Headless frames can pass faster than the
// answer arrives, so each failed try sleeps 10 ms; 1800 tries then give at least 18 seconds of
// real time before the step's limit.
std::function<bool()> Stack(std::function<bool()> done) {
  return [done] {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return false;
  };
}

// Waits for the reward pop-up, leaves it up two seconds, then closes it.
std::function<bool()> DismissRewards(RoadTools& tools) {
  // The frame count and the pressed flag live inside the returned function, so each claim needs a
  // new one from DismissRewards. A reused one would still have pressed set and would finish before
  // the next pop-up appeared.
  return [&tools, frames = 0, pressed = false]() mutable {
    // A hidden pop-up means two things: before the press the rewards have not arrived yet, after
    // it the pop-up has closed. Returning pressed tells them apart.
    if (!Shown("PanelGetRewardsShow")) {
      if (!pressed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return pressed;
    }
    // Only frames with the pop-up visible count. The equality makes the press happen once, on the
    // 60th; at 61 and later the step just waits for the pop-up to go.
    if (++frames == 60) {
      tools.PressAt("PanelGetRewardsShow", "CloseButton");
      pressed = true;
    }
    return false;
  };
}

// The steps are listed first and run afterwards in order, each tried again until it returns true.
// Every claim follows the same pattern: press, dismiss the rewards, wait for the stack's record,
// then look at the panel.
TEST_F(QuestRoadTest, ThePlayerClaimsAQuestTheChestAndAGrowthStepThenGoesToTheWorldBossFromTheCity) {
  RoadRun run;
  // The whole run gets 12000 frames, 400 seconds at 30 frames a second. That is less than seven
  // steps at their full 1800, so only a few steps can be slow.
  run.frames = 30 * 400;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  // For facts that must already hold: the step returns true either way and the road goes on, with
  // the problems reported at the end. A step that returns its condition instead waits for it to
  // become true.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto shoot = [&](const std::string& name) { return tools.Shoot(name); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  // Shared by the claim steps through capture by reference: each sets it before its press and the
  // following world step compares against it.
  int moneyBefore = 0;

  auto dismissRewards = [&] { return DismissRewards(tools); };

  std::vector<Step> steps;
  steps.push_back(
      {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the quest entry", [&] { return press("MainCityPanel", "Quests"); }});
  // The panel can be visible before its rows are built, so the step waits for both.
  steps.push_back({"the daily rows", [&] {
                     auto* rows = Child(kQuests, kDailyRows);
                     return Shown(kQuests) && rows && rows->children().size() >= 5;
                   }});
  steps.push_back({"the rows settle", settle(30)});
  steps.push_back({"the daily tab reads the records", [&] {
                     // The done coin quest is claimable and sorts first; the activity bar shows the points.
                     auto* rows = Child(kQuests, kDailyRows);
                     // Order is read from the container's children, so this tests the sorting and
                     // not just that the row exists.
                     check(rows && !rows->children().empty() && rows->children().front()->name() == "OneQuest00001",
                           "the claimable row is not first");
                     check(LabelText(kQuests, std::string(kDailyRows) + "OneQuest00001/Button/Caption") == "领取",
                           "claim caption " +
                               LabelText(kQuests, std::string(kDailyRows) + "OneQuest00001/Button/Caption"));
                     // Arrange seeds no record for this quest, so its progress must start from
                     // zero.
                     check(LabelText(kQuests, std::string(kDailyRows) + "OneQuest10004/Progress") == "0/3",
                           "progress " + LabelText(kQuests, std::string(kDailyRows) + "OneQuest10004/Progress"));
                     check(LabelText(kQuests, "Bar/Points") == "30", "points " + LabelText(kQuests, "Bar/Points"));
                     check(ObjectShown(kQuests, "Chest1/Glow"), "the reached chest does not glow");
                     check(!ObjectShown(kQuests, "Chest2/Glow"), "a chest not reached glows");
                     return true;
                   }});
  steps.push_back({"screenshot the daily tab", [&] { return shoot("quests-daily"); }});
  steps.push_back({"claim the done quest", [&] {
                     // Taken before the press, since afterwards the reward might already be
                     // included. If the press has to be tried again, the amount is read again too.
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kQuests, std::string(kDailyRows) + "OneQuest00001/Button");
                   }});
  steps.push_back({"the quest's rewards", dismissRewards()});
  // Progress -1 marks the quest as claimed. Both halves are needed: the mark alone would not show
  // that the reward was paid.
  steps.push_back({"the world after the claim", Stack([&] {
                     return Int(WorldQuest(10001), "questProgress") == -1 && Int(WorldAccount(), "money") > moneyBefore;
                   })});
  // Returned rather than checked, so the step allows for the frames the panel needs to rebuild its
  // list.
  steps.push_back({"the claimed row is gone", [&] {
                     return !ObjectShown(kQuests, std::string(kDailyRows) + "OneQuest00001") &&
                            !ObjectShown(kQuests, std::string(kDailyRows) + "OneQuest09002");
                   }});
  steps.push_back({"open the chest", [&] { return press(kQuests, "ClaimButton"); }});
  steps.push_back({"the chest's rewards", dismissRewards()});
  // The opened chest is kept as the bit of value 2 in counter 20. A missing counter reads -999,
  // which has that bit clear (-999 & 2 is 0), so the step keeps waiting.
  steps.push_back(
      {"the world after the chest", Stack([&] { return (Nested(WorldAccount(), "questCounters", "20") & 2) != 0; })});
  // A box or sprite that is not there yet counts as not opened, and the step tries again.
  steps.push_back({"the chest shows opened", [&] {
                     auto* box = Child(kQuests, "Chest1/Box");
                     auto* sprite = box ? box->GetComponent<engine::ui::UISprite>() : nullptr;
                     return sprite && sprite->spriteName() == "greyL" && !ObjectShown(kQuests, "Chest1/Glow");
                   }});
  // The day's share: its row goes to the share pop-up, whose share the stack pays once and which closes the quest.
  const std::string shareRow = std::string(kDailyRows) + "OneQuest09028";
  steps.push_back({"the share quest's row", [&] { return ObjectShown(kQuests, shareRow); }});
  steps.push_back({"go to the share", [&] {
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kQuests, shareRow + "/Button");
                   }});
  steps.push_back({"the share pop-up", [] { return Shown("SharePanel"); }});
  steps.push_back({"the pop-up settles", settle(10)});
  steps.push_back({"screenshot the share", [&] { return shoot("quest-share"); }});
  steps.push_back({"share", [&] { return press("SharePanel", "ShareButton"); }});
  steps.push_back({"the share's rewards", dismissRewards()});
  // The account is read once so that all three conditions describe the same moment. Both counters
  // must be exactly 1, so a share counted twice would never pass.
  steps.push_back({"the world after the share", Stack([&] {
                     const Value account = WorldAccount();
                     return Nested(account, "dailyCounters", "53") == 1 &&
                            Nested(account, "questCounters", "53") == 1 && Int(account, "money") > moneyBefore;
                   })});
  steps.push_back({"the pop-up closed and the share row gone",
                   [&] { return !Shown("SharePanel") && !ObjectShown(kQuests, shareRow); }});
  steps.push_back({"the growth tab", [&] { return press(kQuests, "Tabs/GrowthTab"); }});
  // Rows can exist under hidden content, so the tab's content must be visible as well.
  steps.push_back({"the growth rows", [&] {
                     auto* rows = Child(kQuests, kGrowthRows);
                     return rows && !rows->children().empty() && ObjectShown(kQuests, "GrowthContent");
                   }});
  steps.push_back({"the growth tab settles", settle(20)});
  steps.push_back({"screenshot the growth tab", [&] { return shoot("quests-growth"); }});
  // Clip and position are first set to wrong values, so the checks below can only pass if
  // ResetListViews really writes them.
  steps.push_back({"the list views reset to their clips and places", [&] {
                     auto* growthView = Child(kQuests, "GrowthContent/GrowthView");
                     auto* panel = growthView ? growthView->GetComponent<engine::ui::Panel>() : nullptr;
                     // Without the panel component the step is retried, and nothing has been
                     // changed yet.
                     if (!panel) return false;
                     panel->SetBaseClipRegion({0, 0, 10, 10});
                     growthView->SetLocalPosition({5, 5, 5});
                     if (auto* quests = ui::QoScirptBehaviour::FindHotUpdatePanel(kQuests))
                       quests->MemberCall("ResetListViews");
                     const auto clip = panel->baseClipRegion();
                     check(clip.x == -25 && clip.y == -30 && clip.width == 720 && clip.height == 440, "growth clip");
                     const auto at = growthView->localPosition();
                     check(at.x == 0 && at.y == 0 && at.z == -5, "growth view place");
                     auto* dailyView = Child(kQuests, "DailyContent/DailyView");
                     auto* daily = dailyView ? dailyView->GetComponent<engine::ui::Panel>() : nullptr;
                     // The daily view was not disturbed above; this checks that it too has its own
                     // clip and place after the reset, although its tab is not the open one.
                     check(daily && daily->baseClipRegion().y == -72 && daily->baseClipRegion().height == 355 &&
                               dailyView->localPosition().y == 20,
                           "daily clip and place");
                     return true;
                   }});
  steps.push_back({"claim the reached step", [&] {
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kQuests, std::string(kGrowthRows) + "OneQuest00003/Button");
                   }});
  steps.push_back({"the step's rewards", dismissRewards()});
  // Arrange seeds no record of type 20003. A missing one reads -999, so the step waits until the
  // stack has stored the claimed step.
  steps.push_back({"the world after the step", Stack([&] { return Int(WorldQuest(20003), "questProgress") == 301; })});
  // Monday 12:01 UTC, three days on: the weekday's world boss quest lists, its go-to opens the boss screen.
  constexpr int64_t kBossStart = 1'800'000'000 + 3 * 86400 + 4 * 3600;
  // The panel must be closed before the day changes, because the later press on the city entry
  // waits for it to be hidden.
  steps.push_back({"close the quests", [&] { return press(kQuests, "CloseButton"); }});
  steps.push_back({"Monday, the event open", [&] {
                     // Three days and four hours are 273600 seconds, and 60 more make 273660: from
                     // Friday 08:00 to one minute after the boss opens.
                     clock_->AdvanceSeconds(kBossStart + 60 - 1'800'000'000);
                     return true;
                   }});
  steps.push_back({"any command brings the day's schedule", Call("RequestWorldBossRefresh", {})});
  // Moving the stack's clock does not tell the client anything; the new start time comes with the
  // stack's answer. The quests are reopened only after it is here, since the boss row depends on
  // it.
  steps.push_back({"the schedule", Stack([] { return ClientBossStart() == kBossStart; })});
  // The visibility test comes first, so nothing is pressed while the old panel is still closing.
  steps.push_back({"the quests again", [&] { return !Shown(kQuests) && press("MainCityPanel", "Quests"); }});
  steps.push_back(
      {"the boss quest's row", [&] { return ObjectShown(kQuests, std::string(kDailyRows) + "OneQuest09020/Button"); }});
  steps.push_back({"the rows settle again", settle(20)});
  steps.push_back({"the boss quest goes to the event",
                   [&] { return press(kQuests, std::string(kDailyRows) + "OneQuest09020/Button"); }});
  steps.push_back({"the world boss screen", Stack([] { return Shown("PanelWorldBoss"); })});
  steps.push_back({"the screen settles", settle(40)});
  steps.push_back({"the boss screen reads the record", [&] {
                     auto* map = Child("PanelWorldBoss", "MapFrame/Map");
                     check(map && map->children().size() == 7, "the boss map's entries");
                     check(LabelText("PanelWorldBoss", "Progress/Count") == "0/7",
                           "bosses done " + LabelText("PanelWorldBoss", "Progress/Count"));
                     check(LabelText("PanelWorldBoss", "RankList/Page") == "0/0",
                           "rank page " + LabelText("PanelWorldBoss", "RankList/Page"));
                     // The event is one minute old, so 29 minutes are left.
                     check(LabelText("PanelWorldBoss", "EventTime").find("00:29:00") != std::string::npos,
                           "event time " + LabelText("PanelWorldBoss", "EventTime"));
                     check(!Shown(kQuests), "the quest panel stays open");
                     // Boss 1 is fought: bosses 2 to 7 are dimmed and locked.
                     int dimmed = 0, locked = 0;
                     // Without a map both counts stay 0 and the check below reports them, instead
                     // of the loop using a null pointer.
                     if (map)
                       for (auto* entry : map->children()) {
                         auto* mark = entry->FindChild("Mark");
                         auto* lock = entry->FindChild("Locked");
                         dimmed += mark && mark->activeSelf() ? 1 : 0;
                         locked += lock && lock->activeSelf() ? 1 : 0;
                       }
                     // Seven entries less the first boss leave six of each.
                     check(dimmed == 6 && locked == 6,
                           "dimmed " + std::to_string(dimmed) + ", locked " + std::to_string(locked));
                     // The map's frame undoes the x scale of the layer the screen sits in.
                     auto* frame = map ? map->parent() : nullptr;
                     auto* layer = frame && frame->parent() ? frame->parent()->parent() : nullptr;
                     // The two x scales must multiply to 1: a layer stretched to 1.25 needs a
                     // frame at 0.8. The tolerance takes up float rounding.
                     check(layer && std::abs(frame->localScale().x * layer->localScale().x - 1.0f) < 1e-4f,
                           "the map's frame keeps the layer's stretch");
                     return true;
                   }});
  steps.push_back({"screenshot the world boss", [&] { return shoot("world-boss"); }});
  steps.push_back({"challenge the first boss", [&] { return press("PanelWorldBoss", "Entry/Challenge"); }});
  // The line-up screen alone doesn't show what it was opened for; the two stored numbers do. Both
  // default to 0 when unset, which matches neither.
  steps.push_back({"the line-up for the boss", [&] {
                     return Shown("PanelFormation") && app::QoMain::gGlobal().GetInt("activeBattleType", 0) == 11 &&
                            app::QoMain::gGlobal().GetInt("worldBossIndex", 0) == 1;
                   }});
  steps.push_back({"the end settles", settle(20)});

  // The steps hold references to the locals above, so the run has to finish inside this function.
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  // On a stop, the message gives the reason and the index of the step reached, which counts along
  // the push_back calls above.
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// Twenty normal stages won and the tower's top reached before this login: the stack completes the counter quest and
// the bit quest at the first command; no elite stage reached.
class QuestGoalsRoadTest : public QuestRoadTest {
 protected:
  // Replaces the base arrangement without calling it, so there is no finished coin quest and there
  // are no activity points here. Counter 31 at 20 is what the counter row shows as "20/20".
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(
        R"({"LV":20,"vip":0,"gmoney":500,"values":{"12":200,"33":100},"guideStep":99,"questCounters":{"31":20}})");
    options.clock = clock_;
  }
};

using campaigntest::TipShown;

TEST_F(QuestGoalsRoadTest, TheGoalsPopUpClaimsACounterQuestAndABitQuestFromTheCity) {
  RoadRun run;
  run.timeoutSeconds = 200;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  constexpr std::string_view kGoals = "PopupQuestGoals";
  const std::string counterRow = "CounterView/Rows/Quest00501/", eliteRow = "CounterView/Rows/Quest00503/",
                    bitRow = "BitView/Rows/Quest00401/";
  auto dismissRewards = [&] { return DismissRewards(tools); };
  // A missing node or sprite gives an empty name, so a comparison fails with its message instead
  // of crashing.
  auto sprite = [](std::string_view panel, const std::string& path) {
    auto* o = Child(panel, path);
    auto* s = o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
    return s ? s->spriteName() : std::string();
  };

  std::vector<Step> steps;
  steps.push_back(
      {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the quest entry", [&] { return press("MainCityPanel", "Quests"); }});
  steps.push_back({"the quests", [&] { return Shown(kQuests); }});
  steps.push_back({"the quests settle", settle(20)});
  steps.push_back({"press the goals", [&] { return press(kQuests, "GoalsButton"); }});
  // The row counts are exact: a row too many or too few keeps this step from passing.
  steps.push_back({"the goals", [&] {
                     auto* counters = Child(kGoals, "CounterView/Rows");
                     auto* bits = Child(kGoals, "BitView/Rows");
                     return Shown(kGoals) && counters && counters->children().size() == 8 && bits &&
                            bits->children().size() == 1;
                   }});
  steps.push_back({"the goals settle", settle(20)});
  steps.push_back({"the rows read the account", [&] {
                     check(LabelText(kGoals, counterRow + "Progress") == "20/20",
                           "progress " + LabelText(kGoals, counterRow + "Progress"));
                     check(LabelText(kGoals, counterRow + "Button/Caption") == "领取",
                           "caption " + LabelText(kGoals, counterRow + "Button/Caption"));
                     check(sprite(kGoals, counterRow + "Button/Face") == "bt5", "claim face");
                     check(LabelText(kGoals, eliteRow + "Progress") == "0/10",
                           "elite progress " + LabelText(kGoals, eliteRow + "Progress"));
                     // The unfinished row has a different button face from the claimable one:
                     // "bt3" for going there, "bt5" for claiming.
                     check(sprite(kGoals, eliteRow + "Button/Face") == "bt3", "go face");
                     check(LabelText(kGoals, counterRow + "Reward5").find("10") != std::string::npos,
                           "alliance experience " + LabelText(kGoals, counterRow + "Reward5"));
                     check(ObjectShown(kGoals, bitRow + "ClaimButton") && !ObjectShown(kGoals, bitRow + "Stamp"),
                           "the bit quest is not claimable");
                     return true;
                   }});
  steps.push_back({"screenshot the goals", [&] { return tools.Shoot("quest-goals"); }});
  // The same button path claims on a finished row. At 0/10 it acts as the go-to, which is refused
  // here.
  steps.push_back({"the elite go-to before any elite stage", [&] { return press(kGoals, eliteRow + "Button"); }});
  steps.push_back({"refused with its tip", Stack([] { return TipShown("请先通关"); })});
  // Comes after the tip, which shows that the press was handled; checked earlier, a closed
  // chapters panel would prove nothing.
  steps.push_back({"nothing opened", [&] {
                     check(Shown(kGoals) && !Shown("PanelCampaignChapters"), "the go-to opened something");
                     return true;
                   }});
  int moneyBefore = 0;
  steps.push_back({"claim the counter quest", [&] {
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kGoals, counterRow + "Button");
                   }});
  steps.push_back({"its rewards", dismissRewards()});
  // The amount must match exactly, so 1000 has to become 4000; a reward paid twice would leave the
  // step waiting until its limit.
  steps.push_back({"the world after the claim", Stack([&] {
                     return Nested(WorldAccount(), "questStates", "501") == 2 &&
                            Int(WorldAccount(), "money") == moneyBefore + 3000;
                   })});
  steps.push_back({"the row shows claimed", [&] {
                     return ObjectShown(kGoals, counterRow + "Claimed") && !ObjectShown(kGoals, counterRow + "Button");
                   }});
  steps.push_back({"claim the bit quest", [&] { return press(kGoals, bitRow + "ClaimButton"); }});
  steps.push_back({"its rewards too", dismissRewards()});
  steps.push_back(
      {"the world after the bit", Stack([&] { return (Nested(WorldAccount(), "questCounters", "103") & 1) != 0; })});
  // Stamp and claim button exclude each other: before the claim only the button was visible, now
  // only the stamp.
  steps.push_back({"the stamp", [&] {
                     return ObjectShown(kGoals, bitRow + "Stamp") && sprite(kGoals, bitRow + "Stamp") == "wasGet" &&
                            !ObjectShown(kGoals, bitRow + "ClaimButton");
                   }});
  steps.push_back({"screenshot the claimed goals", [&] { return tools.Shoot("quest-goals-claimed"); }});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace

namespace {

// A level-30 player: the hub's underground hall card opens the hall.
class ChallengeHubRoadTest : public RoadFixture {
 protected:
  // No clock is set, as no step of this road depends on the day.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":30,"vip":0,"gmoney":500,"values":{"12":200,"35":1},"guideStep":99})");
  }
  std::string ShotsFolder() const override { return "quests"; }
};

TEST_F(ChallengeHubRoadTest, TheHubsHallCardOpensTheHallFromTheCity) {
  RoadRun run;
  run.frames = 30 * 200;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  std::vector<Step> steps;
  steps.push_back(
      {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", tools.Settle(30)});
  steps.push_back({"press the challenge entry", [&] { return tools.PressAt("MainCityPanel", "Challenge"); }});
  // Waits for all the cards, since one of them is looked up by name and pressed below.
  steps.push_back({"the three cards", [&] {
                     auto* cards = Child("PanelChallengeHub", "Cards");
                     return Shown("PanelChallengeHub") && cards && cards->children().size() == 3;
                   }});
  steps.push_back({"the hub settles", tools.Settle(30)});
  steps.push_back({"the cards' titles", [&] {
                     check(LabelText("PanelChallengeHub", "Cards/OneChallengeEntry1/TitlePlate/Title") == "地下拳馆",
                           "hall title " + LabelText("PanelChallengeHub", "Cards/OneChallengeEntry1/TitlePlate/Title"));
                     return true;
                   }});
  steps.push_back({"screenshot the hub", [&] { return tools.Shoot("challenge-hub"); }});
  // The press goes to the card itself, not to a button inside it.
  steps.push_back(
      {"press the hall card", [&] { return tools.PressAt("PanelChallengeHub", "Cards/OneChallengeEntry1"); }});
  steps.push_back({"the hall", [] { return Shown("PanelUndergroundArena"); }});
  steps.push_back({"the end settles", tools.Settle(20)});
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
