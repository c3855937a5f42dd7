// From login to the campaign against the local stack on loopback, headless and in-process: the city's campaign
// gate pressed where it stands, the chapter cards, chapter 1000's page with its stage nodes, the current stage's
// pop-up, its fight in the battle scene and back to a cleared node with its stars and the next stage open; a ten
// sweep revealed on the manual clock, its drops held; a stage chest and the elite chapter chest claimed once; the
// elite page, three attacks, the reset box and its paid reset, and the game day's midnight giving the attacks back;
// each checked against the stack's world, with screenshots under the build folder.
#include <algorithm>
#include <chrono>
#include <thread>

#include "core/Clock.h"
#include "devstack/GameCommands.h"
#include "engine/Time.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/items/ItemDisplay.h"
#include "game/rules/StageRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/TipBoxes.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/MessageBoxes.h"

namespace {

using namespace roadtest;
namespace campaign = game::campaign;

// Panel names handed to the lookup and press helpers. A normal stage's node opens kDetail and an
// elite stage's node opens kStages, while sweeps from either show their results in kSweep.
constexpr std::string_view kSelect = "PanelChapterSelect", kPager = "PanelCampaignChapters",
                           kDetail = "PanelStageDetail", kStages = "PanelChapterStages", kSweep = "PanelStageSweep",
                           kScene = "PanelBattle";
// Both Players get this 3600. A wait wrapped in Stack sleeps at least 10 ms on each frame that
// finds its condition unmet, so 3600 such frames are at least 36 s of real time for the stack to
// answer.
constexpr int kFramesPerStep = 30 * 120;

// Seeds the stack's world and reads it back, so that a step can compare what a panel shows with
// what the stack holds. The readers fetch the records anew on each call, which lets a polled step
// notice a change.
class CampaignRoadTest : public RoadFixture {
 protected:
  // A world whose guide is done: level 20, stamina and diamonds, chapter 1000 with its first stage won with three
  // stars and the second current, the chapter's three elite stages won with three stars, its gift and chest ready.
  void Arrange(devstack::LocalStackOptions& options) override {
    // Entry "12" of values is the stamina that the sweep steps read, and gmoney is the diamonds
    // that pay for the reset. The seed names no coins, so the steps compare money with a reading
    // taken just before each action, not with a fixed sum.
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":20,"vip":0,"gmoney":500,"values":{"12":200,"35":1},"guideStep":99})");
    // The totals have to agree with the stars: one normal stage at 3 gives normalStars 3, three
    // elite stages at 3 give eliteStars 9. Stage 10002 is current and has no stageStars entry,
    // which is what makes it unwon. eliteGiftState 1 turns to 2 once the gift is claimed, and
    // eliteChestReady 1 lights the chest's dot.
    options.starter.records.emplace_back(
        devstack::kind::Chapter,
        net::JsonCodec::Decode(
            R"({"chapterId":1000,"normalStage":10002,"eliteStage":20003,"stageStars":{"10001":3,"20001":3,"20002":3,"20003":3},"normalStars":3,"eliteStars":9,"eliteGiftState":1,"eliteChestReady":1})"));
    // The stack shares this clock with the fixture, so advancing clock_ in a step also moves the
    // stack's game day.
    options.clock = clock_;
  }
  std::string ShotsFolder() const override { return "campaign"; }

  // Gives an empty Value when the records cannot be read or none has this chapterId. Int and
  // Nested turn that into -999, so a step waiting for a number simply keeps waiting.
  Value WorldChapter(int32_t chapterId) {
    auto records = stack().world->Records(1, devstack::kind::Chapter);
    if (!records) return Value();
    for (const Value& r : records.value())
      if (Int(r, "chapterId") == chapterId) return r;
    return Value();
  }
  // The account is seeded by Arrange, so the record is taken as present and unwrapped without a
  // test.
  Value WorldAccount() { return stack().world->Record(1, devstack::kind::Account).value(); }
  // Adds up the counts of all records with this itemId, so an item spread over several records is
  // counted whole. An item not held, or a failed read, gives 0, which makes before-and-after
  // differences work for an item's first drop.
  int WorldItem(int32_t itemId) {
    auto records = stack().world->Records(1, devstack::kind::Item);
    int held = 0;
    if (records)
      for (const Value& r : records.value())
        if (Int(r, "itemId") == itemId) held += Int(r, "count");
    return held;
  }
  // Returns -999 when the table is no map, the name is missing or the value does not convert to an
  // integer. The sentinel keeps "missing" apart from a real 0, so a comparison with an expected
  // count fails on a missing entry.
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Reads one entry of a map inside a record, with the same -999 for anything missing. Before the
  // fight, stageStars has no "10002", so Nested(ch, "stageStars", "10002") is -999 and not 0
  // stars.
  static int Nested(const Value& table, std::string_view map, std::string_view entry) {
    const Value* m = table.IsMap() ? table.AsMap().Get(map) : nullptr;
    return m && m->IsMap() ? Int(*m, entry) : -999;
  }

  // GoogleTest builds a new fixture for each test, so the first test's jump past midnight does not
  // reach the second, which relies on the starting weekday.
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// A step that waits on the stack: on the manual clock frames take no time, so each frame waits a little.
std::function<bool()> Stack(std::function<bool()> done) {
  // The condition is tried before the sleep, so a step already satisfied costs no delay. The
  // condition is copied into the closure, but whatever it captured by reference still has to
  // outlive the steps.
  return [done] {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return false;
  };
}

// The texts of the tip boxes shown now.
using campaigntest::TipShown;
// Makes a step that sends a request straight to the network layer, past the panels, for claims
// that the screen no longer offers. It returns true right after sending, without waiting for an
// answer, so the next step has to wait for the visible result. The operation and its arguments are
// copied, since the step runs long after it is built.
std::function<bool()> Call(std::string op, std::vector<Value> args) {
  return [op, args] {
    game::home::HomeServices::Instance().callNetwork(op, args);
    return true;
  };
}

// Counts the lit pips of a node, whose path is relative to the chapter pager. A pip counts only
// when it is active and its sprite is "pip_on", so an unlit or hidden pip adds nothing. A missing
// node also gives 0, so 0 alone does not prove that the node is there.
int ShownStars(std::string_view node) {
  int lit = 0;
  for (int i = 0; i < 3; ++i) {
    auto* pip = Child(kPager, std::string(node) + "/Pips/Pip" + std::to_string(i));
    auto* sprite = pip ? pip->GetComponent<engine::ui::UISprite>() : nullptr;
    lit += sprite && pip->activeInHierarchy() && sprite->spriteName() == "pip_on";
  }
  return lit;
}

// The body only builds a list of steps; nothing runs until the Player is run at the end. A step
// returning false is tried again on a later frame, and true moves on to the next. The lambdas hold
// the locals by reference, which works because the run ends inside this function. As a step may be
// called many times, its checks belong after its wait condition.
TEST_F(CampaignRoadTest, ThePlayerFightsSweepsClaimsAndPlaysEliteFromTheCity) {
  RoadRun run;
  // 36,000 frames for the whole run, ten times the allowance for a single step.
  run.frames = 30 * 1200;
  run.timeoutSeconds = 600;  // a fight and forty steps: slow under the sanitizers
  RoadTools tools(run, shots_);
  // The result of a check is not passed on, so a failed check does not hold back its step. The
  // road goes on, and the collected problems are reported at the end.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto shoot = [&](const std::string& name) { return tools.Shoot(name); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  const std::string page = "Drag/Pages/OneChapter1000";
  // A second name for the same path: the step that calls RefreshNodes declares a local called
  // page, and inside that declaration page would already mean the new pointer, not this string.
  const std::string pagePath = page;
  // The trailing slash lets a node's name be appended directly. The same string is also passed to
  // Child as it is, to reach the container that holds the nodes.
  const std::string normal = page + "/Normal/";
  const std::string elite = page + "/EliteLayer/Nodes/";
  // Readings taken in one step and compared in later ones, so they live outside the lambdas.
  // moneyBefore and itemsBefore are shared by several claims, and each claim has to take its own
  // reading before it presses, or the earlier reward would be counted in.
  int moneyBefore = 0, staminaBefore = 0, gmoneyBefore = 0, itemsBefore = 0, dropsBefore = 0;
  // Holds the time of the first sweep row, and later the moment of the speed-up press. The row
  // interval is saved in rowTimes before this is overwritten.
  float firstRowAt = 0;
  std::vector<float> rowTimes;

  // The rewards pop-up of a claim: it comes from the stack, its rows reveal, its close button ends it.
  auto dismissRewards = [&]() -> std::function<bool()> {
    // Each call makes a closure with its own frames and pressed, so the claims that use it do not
    // disturb each other. Until the pop-up appears it sleeps and returns false; once the pop-up
    // has been closed by the press, its absence means the step is done. Without the pressed flag,
    // the step would pass before the pop-up had even come.
    return [&, frames = 0, pressed = false]() mutable {
      if (!Shown("PanelGetRewardsShow")) {
        if (!pressed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return pressed;
      }
      // The close button is pressed on the 60th frame the pop-up is shown, which leaves time for
      // its rows. Equality, not a lower bound, keeps the press to a single one while the panel is
      // still closing.
      if (++frames == 60) {
        press("PanelGetRewardsShow", "CloseButton");
        pressed = true;
      }
      return false;
    };
  };

  std::vector<Step> steps;
  // The main scene depends on the login being answered by the stack, so this wait sleeps between
  // frames.
  steps.push_back(
      {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", settle(30)});
  steps.push_back({"press the campaign gate", [&] { return press("MainCityPanel", "Campaign"); }});
  // The cards are counted before any label is read, because the strip may be shown before its
  // cards are built.
  steps.push_back({"the cards", [&] {
                     auto* cards = Child(kSelect, "Strip/Cards");
                     return cards && cards->children().size() == 3;
                   }});
  steps.push_back({"the cards settle", settle(20)});
  steps.push_back({"the cards show the chapters", [&] {
                     check(Digits(kSelect, "Strip/Cards/OneChapter1000/Digits") == "01",
                           "card digits " + Digits(kSelect, "Strip/Cards/OneChapter1000/Digits"));
                     // Three seeded stars out of five normal stages with three each: 3/15.
                     check(LabelText(kSelect, "Strip/Cards/OneChapter1000/Stars") == "3/15",
                           "card stars " + LabelText(kSelect, "Strip/Cards/OneChapter1000/Stars"));
                     // Searches for the name within the label, so other text around it does not
                     // matter.
                     check(LabelText(kSelect, "Strip/Cards/OneChapter1000/ChapterName").find("黄巾之乱") !=
                               std::string::npos,
                           "card name " + LabelText(kSelect, "Strip/Cards/OneChapter1000/ChapterName"));
                     return true;
                   }});
  steps.push_back({"screenshot cards", [&] { return shoot("cards"); }});
  steps.push_back({"press card 1000", [&] { return press(kSelect, "Strip/Cards/OneChapter1000"); }});
  // Five children are the five normal stages of the chapter. The later visits wait for the same
  // count before touching a node.
  steps.push_back({"the chapter page", [&] {
                     auto* nodes = Child(kPager, normal);
                     return Shown(kPager) && nodes && nodes->children().size() == 5;
                   }});
  steps.push_back({"the page settles", settle(30)});
  // The three looks follow from the seeded record: 10001 has three stars, 10002 equals normalStage
  // and carries the marker, and 10003 lies beyond it and shows no pips.
  steps.push_back({"the nodes' looks", [&] {
                     check(ShownStars(normal + "OneFuBen10001") == 3, "the won stage's stars");
                     check(ObjectShown(kPager, normal + "OneFuBen10002/New"), "the current stage's marker");
                     check(!ObjectShown(kPager, normal + "OneFuBen10003/Pips"), "a locked stage shows stars");
                     check(LabelText(kPager, "NormalBar/Stars") == "3/15",
                           "the chapter's stars " + LabelText(kPager, "NormalBar/Stars"));
                     return true;
                   }});
  // The foreign record names stage 10001, which is on this page, with 0 stars. If the page took it
  // in despite its chapterId of 1001, the first node would drop from 3 lit pips to 0. The second
  // call passes a plain string, which is no record at all, and has to leave the node alone too.
  steps.push_back({"another chapter's record changes no node", [&] {
                     auto* page = Child(kPager, pagePath)->GetComponent<ui::QoScirptBehaviour>();
                     Value foreign(core::MakeRef<net::DynNetObject>(
                         net::JsonCodec::Decode(R"({"chapterId":1001,"normalStage":10001,"stageStars":{"10001":0}})")));
                     page->MemberCall("RefreshNodes", std::span<const Value>(&foreign, 1));
                     Value notRecord("1000");
                     page->MemberCall("RefreshNodes", std::span<const Value>(&notRecord, 1));
                     check(ShownStars(normal + "OneFuBen10001") == 3, "a foreign record changed the first node");
                     return true;
                   }});
  steps.push_back({"screenshot the normal page", [&] { return shoot("page-normal"); }});
  steps.push_back({"press the current node", [&] { return press(kPager, normal + "OneFuBen10002"); }});
  steps.push_back({"the stage pop-up", [&] { return Shown(kDetail); }});
  steps.push_back({"the pop-up settles", settle(30)});
  // Stage 10002 has no stars yet, so neither sweeps nor stars may be shown. The cost of 6 is also
  // the price of one sweep of the first stage, where ten take 60.
  steps.push_back({"the pop-up reads the tables and the record", [&] {
                     check(LabelText(kDetail, "Name") == "颍川之战", "stage name " + LabelText(kDetail, "Name"));
                     check(LabelText(kDetail, "Cost/CostValue") == "6", "cost " + LabelText(kDetail, "Cost/CostValue"));
                     check(!ObjectShown(kDetail, "SweepOnce"), "sweeps offered on an unwon stage");
                     check(!ObjectShown(kDetail, "Stars/Star0"), "stars on an unwon stage");
                     return true;
                   }});
  steps.push_back({"screenshot the stage pop-up", [&] { return shoot("stage-detail"); }});
  // The coins are read before the press, since the stack may pay them at any time after the fight
  // starts.
  steps.push_back({"press fight", [&] {
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kDetail, "Fight");
                   }});
  steps.push_back({"the fight's scene", Stack([] { return Shown(kScene); })});
  // Nothing is pressed during the battle: the step waits until the victory window appears. A lost
  // fight would never meet it and would use up the step's frames.
  steps.push_back({"victory", Stack([] { return ObjectShown(kScene, "VictoryWindow"); })});
  steps.push_back({"victory settles", settle(60)});
  steps.push_back({"the continue hint", [] { return ObjectShown(kScene, "VictoryWindow/Hint"); }});
  steps.push_back({"tap to continue", [&] { return press(kScene, "VictoryWindow/Shade"); }});
  steps.push_back({"the fight's scene gone", [] { return !Shown(kScene); }});
  steps.push_back({"the main screen back", [] { return Shown("MainCityPanel"); }});
  // The number of stars won is not fixed, so one is enough here. The progress has to move from
  // 10002 to 10003 both in the world and in the client's own store, where a missing key reads as 0
  // and fails.
  steps.push_back({"the world after the fight", [&] {
                     const Value ch = WorldChapter(1000);
                     check(Nested(ch, "stageStars", "10002") >= 1, "no stars for the won stage in the world");
                     check(Int(ch, "normalStage") == 10003,
                           "the world's progress " + std::to_string(Int(ch, "normalStage")));
                     check(app::QoMain::gGlobal().GetInt(campaign::store::highestNormalStage, 0) == 10003,
                           "the client's highest stage");
                     check(Int(WorldAccount(), "money") > moneyBefore, "no coins for the fight");
                     return true;
                   }});
  steps.push_back({"the main screen settles", settle(20)});
  // This step and the two after it accept a pager that is already open, so the road continues
  // whether the fight led back to the city or to the chapter page.
  steps.push_back({"open the campaign again", [&] {
                     if (!Shown(kPager)) return press("MainCityPanel", "Campaign");
                     return true;
                   }});
  steps.push_back({"the cards again", [&] { return Shown(kSelect) || Shown(kPager); }});
  steps.push_back({"press card 1000 again", [&] {
                     if (!Shown(kPager)) press(kSelect, "Strip/Cards/OneChapter1000");
                     return true;
                   }});
  steps.push_back({"the page again", [&] {
                     auto* nodes = Child(kPager, normal);
                     return Shown(kPager) && nodes && nodes->children().size() == 5;
                   }});
  steps.push_back({"the page settles again", settle(30)});
  // The node is compared with the stars the world recorded, not with a constant, because the fight
  // may end with one, two or three.
  steps.push_back({"the cleared node and the next one open", [&] {
                     const int stars = Nested(WorldChapter(1000), "stageStars", "10002");
                     check(ShownStars(normal + "OneFuBen10002") == stars,
                           "node stars " + std::to_string(ShownStars(normal + "OneFuBen10002")) + " of " +
                               std::to_string(stars));
                     check(ObjectShown(kPager, normal + "OneFuBen10003/New"), "the next stage is not current");
                     return true;
                   }});
  steps.push_back({"screenshot the page after the fight", [&] { return shoot("page-after-fight"); }});

  // Ten sweeps of the three-star first stage, on the manual clock.
  steps.push_back({"press the first node", [&] { return press(kPager, normal + "OneFuBen10001"); }});
  // The button for ten sweeps is part of the condition: the first stage has its three stars,
  // unlike the unwon stage opened earlier, where no sweep was offered.
  steps.push_back({"the pop-up with sweeps", [&] { return Shown(kDetail) && ObjectShown(kDetail, "SweepTen"); }});
  steps.push_back({"the pop-up settles again", settle(20)});
  // All three readings come before the press, because the stack charges and pays for the sweep on
  // its own side. The two possible drops are added together, as it is not known which of them ten
  // sweeps will give.
  steps.push_back({"press sweep ten", [&] {
                     staminaBefore = Nested(WorldAccount(), "values", "12");
                     moneyBefore = Int(WorldAccount(), "money");
                     dropsBefore = WorldItem(3001) + WorldItem(3003);
                     return press(kDetail, "SweepTen");
                   }});
  steps.push_back({"the sweep results", Stack([] { return Shown(kSweep); })});
  // The time is taken on the frame where the first row is found, so the interval to the second row
  // is measured to within a frame or so.
  steps.push_back({"row 1", [&] {
                     auto* rows = Child(kSweep, "List/Rows");
                     if (!rows || rows->children().size() < 1) return false;
                     firstRowAt = static_cast<float>(engine::Time::unscaledTime());
                     return true;
                   }});
  steps.push_back({"row 2 a second later", [&] {
                     auto* rows = Child(kSweep, "List/Rows");
                     if (!rows || rows->children().size() < 2) return false;
                     rowTimes.push_back(static_cast<float>(engine::Time::unscaledTime()) - firstRowAt);
                     return true;
                   }});
  // The list begins to move when the third row arrives: its tween goes from y 80 to y 255, a shift
  // of 175. The check reads the tween's end points, so it does not depend on how far the movement
  // has got.
  steps.push_back({"row 3 scrolls the list", [&] {
                     auto* rows = Child(kSweep, "List/Rows");
                     if (!rows || rows->children().size() < 3) return false;
                     auto* tween = rows->GetComponent<engine::ui::TweenPosition>();
                     check(tween && tween->from.y == 80 && tween->to.y == 255, "the scroll at row 3");
                     return true;
                   }});
  steps.push_back({"screenshot sweep rows", [&] { return shoot("sweep-rows"); }});
  // The time is taken just before the press, so the measured span includes the whole wait for the
  // row that is already due.
  steps.push_back({"speed up", [&] {
                     firstRowAt = static_cast<float>(engine::Time::unscaledTime());
                     return press(kSweep, "SpeedUp");
                   }});
  // Eleven children are the ten sweep rows and the totals row after them.
  steps.push_back({"the totals", [&] {
                     auto* rows = Child(kSweep, "List/Rows");
                     return rows && rows->children().size() == 11;
                   }});
  // With three rows out, row 4 keeps up to 1 s, then rows 5 to 10 and the totals make seven steps
  // of 0.3 s: about 3.1 s in all. The accepted range is 2.8 to 3.5 s, since part of row 4's second
  // may have passed before the press and frames add a little. At the old pace the eight rows would
  // take about 8 s and fail.
  steps.push_back({"the sweep's timing and world", [&] {
                     const float fast = static_cast<float>(engine::Time::unscaledTime()) - firstRowAt;
                     check(!rowTimes.empty() && rowTimes[0] > 0.9f && rowTimes[0] < 1.2f,
                           "the second row after " + std::to_string(rowTimes.empty() ? -1 : rowTimes[0]) + " s");
                     // The row already waiting keeps its second; the seven after it come at 0.3 s.
                     check(fast > 1 + 6 * 0.3f && fast < 1 + 7 * 0.3f + 0.4f,
                           "the rows after the speed-up took " + std::to_string(fast) + " s");
                     // Ten sweeps at 6 stamina each.
                     check(Nested(WorldAccount(), "values", "12") == staminaBefore - 60, "stamina after ten sweeps");
                     return true;
                   }});
  // What the sweep dropped is held in the world, and the client's bag holds what the world does; a sweep pays the
  // coins of both the stage's teams.
  steps.push_back({"the sweep's drops in the world", [&] {
                     // Ten times 100 + 120 coins, 2200 in all. If only one of the two teams were
                     // paid, the sum would be 1000 or 1200.
                     check(Int(WorldAccount(), "money") == moneyBefore + 10 * (100 + 120), "coins after ten sweeps");
                     check(WorldItem(3001) + WorldItem(3003) > dropsBefore, "no drop of ten sweeps in the world");
                     for (int32_t id : {3001, 3003})
                       check(game::items::HeldCount(id) == WorldItem(id),
                             "item " + std::to_string(id) + ": the bag holds " +
                                 std::to_string(game::items::HeldCount(id)) + ", the world " +
                                 std::to_string(WorldItem(id)));
                     return true;
                   }});
  steps.push_back({"the totals settle", settle(30)});
  steps.push_back({"screenshot sweep results", [&] { return shoot("sweep-results"); }});
  steps.push_back({"close the results", [&] { return press(kSweep, "Done"); }});
  // The press is tried only once the results are gone, since they lie over the pop-up that is to
  // be closed.
  steps.push_back({"close the pop-up", [&] { return !Shown(kSweep) && press(kDetail, "CloseButton"); }});

  // The first stage's chest, claimed once; a second claim is refused and told.
  steps.push_back({"the detail closed", [&] { return !Shown(kDetail); }});
  steps.push_back(
      {"press the first stage's chest", [&] { return press(kPager, normal + "OneFuBen10001/Chest/ChestSprite"); }});
  steps.push_back({"the chest pop-up", [] { return Shown("PopupChestRewards"); }});
  steps.push_back({"the chest pop-up settles", settle(20)});
  steps.push_back({"screenshot the chest", [&] { return shoot("stage-chest"); }});
  steps.push_back({"claim the chest", [&] {
                     itemsBefore = WorldItem(2201);
                     return press("PopupChestRewards", "Claim");
                   }});
  // The seeded record has no claimedStageChests, so the list is missing until the stack records
  // the first claim. Exactly one entry is expected.
  steps.push_back({"the chest in the world", Stack([&] {
                     const Value ch = WorldChapter(1000);
                     const Value* claimed = ch.AsMap().Get("claimedStageChests");
                     return claimed && claimed->IsList() && claimed->AsList().size() == 1;
                   })});
  steps.push_back({"its reward", [&] {
                     check(WorldItem(2201) == itemsBefore + 1, "the chest's item in the world");
                     return true;
                   }});
  steps.push_back({"the chest's rewards closed", dismissRewards()});
  steps.push_back({"the chest again", [&] { return press(kPager, normal + "OneFuBen10001/Chest/ChestSprite"); }});
  // The pop-up is awaited first and checked after, so the check runs once, on the step's last
  // call.
  steps.push_back({"shown as claimed", [&] {
                     if (!Shown("PopupChestRewards")) return false;
                     check(ObjectShown("PopupChestRewards", "Claimed") && !ObjectShown("PopupChestRewards", "Claim"),
                           "a claimed chest still offers its claim");
                     return true;
                   }});
  steps.push_back({"close the chest", [&] { return press("PopupChestRewards", "CloseButton"); }});
  // The claimed chest has no claim button any more, so the request is sent directly to see that
  // the stack itself refuses it. The refusal is awaited before the item is counted, because a
  // count taken before the answer would match even if the chest were given again.
  steps.push_back({"a second claim sent anyway", Call("SendStageRequest", {Value(10001)})});
  steps.push_back({"refused and told", [] { return TipShown("宝箱已领取"); }});
  steps.push_back({"nothing given twice", [&] {
                     check(WorldItem(2201) == itemsBefore + 1, "the chest gave twice");
                     return true;
                   }});

  // Elite: the page, three attacks, the reset box, its paid reset, midnight.
  steps.push_back({"switch to elite", [&] { return press(kPager, "Modes/EliteMode"); }});
  // The elite nodes have their own container, apart from the normal ones, with the chapter's three
  // elite stages.
  steps.push_back({"the elite page", [&] {
                     auto* nodes = Child(kPager, elite);
                     return nodes && nodes->children().size() == 3;
                   }});
  // The elite chapter is announced once: the notice, a tap, and no notice on the next visit.
  steps.push_back({"the elite chapter announced", [] { return Shown("PanelNewChapterOpen"); }});
  steps.push_back({"the notice settles", settle(20)});
  steps.push_back({"screenshot the notice", [&] { return shoot("new-chapter"); }});
  // The notice is closed by a tap on the panel itself, not on a button within it.
  steps.push_back({"tap the notice", [&] {
                     PressObject(*run.screen, *run.ui, PanelObject("PanelNewChapterOpen"), "the notice",
                                 tools.problems);
                     return true;
                   }});
  steps.push_back({"the notice gone", [] { return !Shown("PanelNewChapterOpen"); }});
  steps.push_back({"back to normal", [&] { return press(kPager, "Modes/NormalMode"); }});
  steps.push_back({"the normal page back", [&] {
                     auto* nodes = Child(kPager, normal);
                     return nodes && nodes->children().size() == 5;
                   }});
  steps.push_back({"elite again", [&] { return press(kPager, "Modes/EliteMode"); }});
  steps.push_back({"the elite page again", [&] {
                     auto* nodes = Child(kPager, elite);
                     return nodes && nodes->children().size() == 3;
                   }});
  // The page is given 40 frames before the notice is looked for. Without that pause, a notice that
  // came a little late would be missed and the check would pass too early.
  steps.push_back({"the elite page settles", settle(40)});
  steps.push_back({"no second notice", [&] {
                     check(!Shown("PanelNewChapterOpen"), "the elite chapter announced twice");
                     return true;
                   }});
  // The elite chapter chest: every elite stage won, the dot on; its chest claimed once, a second claim refused.
  steps.push_back({"the chapter chest's dot", [&] { return ObjectShown(kPager, "ChestDot"); }});
  // Both readings are taken again here, because the stage chest and the sweeps have already
  // changed the same item and the coins.
  steps.push_back({"press the chapter chest", [&] {
                     itemsBefore = WorldItem(2201);
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kPager, "ChestDot/Chest");
                   }});
  // Entry "2" of chestsClaimed is the elite side, the same 2 that the direct claim below sends
  // after the chapter's number.
  steps.push_back(
      {"the chapter chest in the world", Stack([&] { return Nested(WorldChapter(1000), "chestsClaimed", "2") == 1; })});
  steps.push_back({"the chapter chest's rewards", [&] {
                     check(WorldItem(2201) == itemsBefore + 2, "the elite chest's items in the world");
                     check(Int(WorldAccount(), "money") == moneyBefore + 4000, "the elite chest's coins");
                     return true;
                   }});
  steps.push_back({"the chapter chest's rewards closed", dismissRewards()});
  steps.push_back({"the dot gone", [&] { return !ObjectShown(kPager, "ChestDot"); }});
  // The dot is gone, so the repeat is sent past the screen. The refusal has to arrive before the
  // items and coins are compared with the readings from before the first claim.
  steps.push_back({"a second chapter chest claim", Call("SendChapterChestClaim", {Value(1000), Value(2)})});
  steps.push_back({"the second chapter chest refused", Stack([] { return TipShown("宝箱已领取"); })});
  steps.push_back({"the chapter chest not given twice", [&] {
                     check(WorldItem(2201) == itemsBefore + 2, "the chapter chest gave twice");
                     check(Int(WorldAccount(), "money") == moneyBefore + 4000, "the chapter chest's coins twice");
                     return true;
                   }});
  // The elite star gift: nine stars reach its threshold.
  int materialsBefore = 0, fragmentsBefore = 0;
  steps.push_back({"press the elite gift", [&] {
                     materialsBefore = WorldItem(2102), fragmentsBefore = WorldItem(1002);
                     moneyBefore = Int(WorldAccount(), "money");
                     return press(kPager, "EliteGift/EliteGiftSprite");
                   }});
  steps.push_back({"the gift pop-up", [] { return Shown("PopupChestRewards"); }});
  steps.push_back({"the gift pop-up settles", settle(20)});
  steps.push_back({"screenshot the gift", [&] { return shoot("star-gift"); }});
  steps.push_back({"claim the gift", [&] { return press("PopupChestRewards", "Claim"); }});
  // The gift's state goes from the seeded 1, ready, to 2, claimed.
  steps.push_back({"the gift in the world", Stack([&] { return Int(WorldChapter(1000), "eliteGiftState") == 2; })});
  // The elite gift is its own row of the chapter, not the normal gift's fragments.
  steps.push_back({"the elite gift's own rewards", [&] {
                     check(WorldItem(2102) == materialsBefore + 3, "the elite gift's materials");
                     check(WorldItem(1002) == fragmentsBefore, "the elite gift gave the normal gift's fragments");
                     check(Int(WorldAccount(), "money") == moneyBefore + 2000, "the elite gift's coins");
                     return true;
                   }});
  steps.push_back({"the gift's rewards closed", dismissRewards()});
  // The coins are read again because the first gift added 2000. Call only builds a step, so the
  // closing parentheses run it at once and the reading and the request share one step.
  steps.push_back({"a second gift claim", [&] {
                     moneyBefore = Int(WorldAccount(), "money");
                     return Call("SendChapterGiftClaim", {Value(1000), Value(2), Value(1)})();
                   }});
  steps.push_back({"the second gift refused", [] { return TipShown("宝箱已领取"); }});
  steps.push_back({"no coins twice", [&] {
                     check(Int(WorldAccount(), "money") == moneyBefore, "the gift gave twice");
                     return true;
                   }});
  steps.push_back({"screenshot the elite page", [&] { return shoot("page-elite"); }});
  steps.push_back({"press the elite node", [&] { return press(kPager, elite + "OneFuBen20001"); }});
  steps.push_back({"the elite pop-up", [&] { return Shown(kStages); }});
  steps.push_back({"the elite pop-up settles", settle(20)});
  steps.push_back({"three attempts", [&] {
                     check(LabelText(kStages, "Info/Attempts") == "3/3",
                           "attempts " + LabelText(kStages, "Info/Attempts"));
                     return true;
                   }});
  steps.push_back({"screenshot the elite pop-up", [&] { return shoot("stage-elite"); }});
  // The steps run after this loop has ended, so attack is captured by value; a reference would
  // point to a variable that no longer exists. Each round waits for the world's count to reach 1,
  // 2 or 3, and for the results to close before the next press.
  for (int attack = 1; attack <= 3; ++attack) {
    steps.push_back({"sweep once", [&] { return press(kStages, "Info/Open/SweepOnce"); }});
    steps.push_back({"its results", Stack([] { return Shown(kSweep); })});
    steps.push_back({"the attack counted",
                     Stack([&, attack] { return Nested(WorldChapter(1000), "stageAttacks", "20001") == attack; })});
    steps.push_back({"the results settle", settle(60)});
    steps.push_back({"close them", [&] { return press(kSweep, "Done"); }});
    steps.push_back({"closed", [&] { return !Shown(kSweep); }});
  }
  // The label shows the attacks left, not those made: 3/3 at first, now a 0 wrapped in red colour
  // markup. The diamonds are read here, before the reset box is opened.
  steps.push_back({"the label after three", [&] {
                     check(LabelText(kStages, "Info/Attempts") == "[ff0000]0 [-]/3",
                           "attempts " + LabelText(kStages, "Info/Attempts"));
                     gmoneyBefore = Int(WorldAccount(), "gmoney");
                     return true;
                   }});
  steps.push_back({"press reset", [&] { return press(kStages, "Info/Open/Reset"); }});
  // The box is reached through the application's global handle, not by a panel name. The handle
  // may be empty until a box is made, so it is tested before the visibility.
  steps.push_back({"the reset box", [] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     return box && box->activeInHierarchy();
                   }});
  steps.push_back({"the box settles", settle(20)});
  steps.push_back({"screenshot the reset box", [&] { return shoot("reset-box"); }});
  // The text has to contain the price, whatever its other wording. A missing box is recorded as a
  // problem by the check, and the step still ends.
  steps.push_back({"confirm the reset", [&] {
                     auto* box = app::QoMain::messageBoxGo.Get();
                     check(box && box->FindChild("Content/Msg") &&
                               box->FindChild("Content/Msg")->GetComponent<engine::ui::UILabel>()->text().find("20") !=
                                   std::string::npos,
                           "the reset box does not name the price 20");
                     PressObject(*run.screen, *run.ui, box ? box->FindChild("BtnOk") : nullptr, "the box's OK",
                                 tools.problems);
                     return true;
                   }});
  // Both numbers come from one reading of the chapter, so the step passes only when the reset is
  // counted and the attacks are cleared in the same record.
  steps.push_back({"the reset in the world", Stack([&] {
                     const Value ch = WorldChapter(1000);
                     return Nested(ch, "stageResets", "20001") == 1 && Nested(ch, "stageAttacks", "20001") == 0;
                   })});
  steps.push_back({"its price", [&] {
                     check(Int(WorldAccount(), "gmoney") == gmoneyBefore - 20, "diamonds after the reset");
                     return true;
                   }});
  // This attack shows that the reset really allows another one. It also leaves the day with one
  // attack and one reset, which the check after midnight needs in order to see a difference.
  steps.push_back({"one more attack", [&] { return press(kStages, "Info/Open/SweepOnce"); }});
  steps.push_back({"counted", Stack([&] { return Nested(WorldChapter(1000), "stageAttacks", "20001") == 1; })});
  steps.push_back({"the last results settle", settle(40)});
  steps.push_back({"close the last results", [&] { return press(kSweep, "Done"); }});
  // 1,800,000,000 is 16:00 of the game day: eight hours on, the day's maps start again.
  steps.push_back({"past midnight", [&] {
                     // 28,860 seconds: from 16:00, eight hours reach midnight and the extra minute
                     // passes it, to 00:01 of the next game day.
                     clock_->AdvanceSeconds(8 * 3600 + 60);
                     return true;
                   }});
  steps.push_back({"an attack the next day", [&] { return !Shown(kSweep) && press(kStages, "Info/Open/SweepOnce"); }});
  // Without a new day the record would read 2 attacks and 1 reset, so 1 and none prove that both
  // were cleared. The comparison with <= 0 accepts a stored 0 as well as a missing entry, which
  // Nested gives as -999.
  steps.push_back({"the attacks back to 0 and one made", Stack([&] {
                     const Value ch = WorldChapter(1000);
                     return Nested(ch, "stageAttacks", "20001") == 1 && Nested(ch, "stageResets", "20001") <= 0;
                   })});
  steps.push_back({"the end settles", settle(20)});

  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  // Names the step where the road stopped. The collected problems are added separately, so failed
  // checks show even when the road reached its end.
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// The entrance's relic button opens the relic dungeon in front of it, with the day's open chapter first; a row
// shows its chapter; its first battle fought wins the sword shards, in the world, the bag and a reward pop-up; the
// back step and the close button each return to the entrance.
TEST_F(CampaignRoadTest, TheEntrancesRelicButtonOpensTheRelicDungeon) {
  constexpr std::string_view kDungeon = campaign::key::PanelRelicDungeon;
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  // The back step is sent to the city panel's Close, whatever lies on top. The steps after it
  // check what was closed: the dungeon while it is open, the entrance once it is not. It returns
  // true even when no city panel is found, and the following wait then shows the failure.
  auto backStep = [] {
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel("MainCityPanel")) city->MemberCall("Close");
    return true;
  };
  // 1,800,000,000 falls on a Friday: chapter 1 (Mon, Wed, Fri, Sun) is open, 2 and 3 are not.
  const std::string open = "Rows/OneRelicObtain200001";
  // Chapter 1 is the sword family's: its first battle wins two sword shards.
  constexpr int32_t kSwordShard = 4511, kFirstBattleShards = 2;
  // Set only in the fight step. The later steps read it by reference when they run, so the -1 is
  // never part of an expected count.
  int shardsBefore = -1;

  std::vector<Step> steps;
  steps.push_back(
      {"main scene", Stack([] { return client::ClientHost::MainSceneReached() && Shown("MainCityPanel"); })});
  steps.push_back({"main screen settles", tools.Settle(30)});
  steps.push_back({"press the campaign gate", [&] { return press("MainCityPanel", "Campaign"); }});
  steps.push_back({"the entrance", [] { return Shown(kSelect); }});
  steps.push_back({"the entrance settles", tools.Settle(20)});
  steps.push_back({"press the relic button", [&] { return press(kSelect, "Buttons/Relic"); }});
  // The rows are looked up only after the panel is shown, since the result of Child is used here
  // without a null test.
  steps.push_back({"the dungeon", [&] { return Shown(kDungeon) && Child(kDungeon, "Rows")->children().size() == 3; }});
  steps.push_back({"the dungeon settles", tools.Settle(20)});
  // The top row is found by its position: the largest y stands highest. The order of the children
  // does not say how the rows are laid out, so the first child is not taken for the top one.
  steps.push_back({"the rows, open first", [&] {
                     const auto& rows = Child(kDungeon, "Rows")->children();
                     auto* top = *std::max_element(rows.begin(), rows.end(), [](auto* a, auto* b) {
                       return a->localPosition().y < b->localPosition().y;
                     });
                     check(top->name() == "OneRelicObtain200001", "top row " + top->name());
                     check(ObjectShown(kDungeon, "Pick") && !ObjectShown(kDungeon, "Choice"), "a choice before a pick");
                     return true;
                   }});
  steps.push_back({"the back step closes the dungeon only", backStep});
  steps.push_back({"back at the entrance", [] { return !Shown(kDungeon) && Shown(kSelect); }});
  steps.push_back({"press the relic button again", [&] { return press(kSelect, "Buttons/Relic"); }});
  steps.push_back({"the dungeon again", [&] { return Shown(kDungeon); }});
  steps.push_back({"it settles", tools.Settle(20)});
  steps.push_back({"pick the open chapter", [&] { return press(kDungeon, open); }});
  // The chosen name is compared with the label of the pressed row, so the test needs no chapter
  // name of its own.
  steps.push_back({"its chapter", [&] {
                     if (!ObjectShown(kDungeon, "Choice")) return false;
                     check(LabelText(kDungeon, "Choice/Name") == LabelText(kDungeon, open + "/Name"),
                           "chosen " + LabelText(kDungeon, "Choice/Name"));
                     check(LabelText(kDungeon, "Choice/State") == "今日开放", LabelText(kDungeon, "Choice/State"));
                     return true;
                   }});
  steps.push_back({"the pick settles", tools.Settle(10)});
  steps.push_back({"screenshot the dungeon", [&] { return tools.Shoot("relic-dungeon"); }});
  // The shown "x2" is the same amount that the next step expects to be won. The shards are counted
  // before the press, as the reward may arrive right after it.
  steps.push_back({"fight the first battle", [&] {
                     check(LabelText(kDungeon, "Choice/Battles/Battle1/Reward") == "x2",
                           "reward " + LabelText(kDungeon, "Choice/Battles/Battle1/Reward"));
                     shardsBefore = WorldItem(kSwordShard);
                     return press(kDungeon, "Choice/Battles/Battle1/Fight");
                   }});
  // Waits until both the reward pop-up and the client's bag show the win, and only then checks the
  // world. A wrong number there is reported as such and does not look like a slow answer.
  steps.push_back({"the shards won", Stack([&] {
                     if (!Shown("PanelGetRewardsShow") ||
                         game::items::HeldCount(kSwordShard) != shardsBefore + kFirstBattleShards)
                       return false;
                     check(WorldItem(kSwordShard) == shardsBefore + kFirstBattleShards,
                           "the world holds " + std::to_string(WorldItem(kSwordShard)) + " shards");
                     return true;
                   })});
  steps.push_back({"the rewards settle", tools.Settle(20)});
  steps.push_back({"screenshot the rewards", [&] { return tools.Shoot("relic-battle-rewards"); }});
  steps.push_back({"close the rewards", [&] { return press("PanelGetRewardsShow", "CloseButton"); }});
  steps.push_back({"the rewards closed", [] { return !Shown("PanelGetRewardsShow"); }});
  steps.push_back({"close the dungeon", [&] { return press(kDungeon, "CloseButton"); }});
  steps.push_back({"closed over the entrance", [] { return !Shown(kDungeon) && Shown(kSelect); }});
  // The same call as before, but with the dungeon closed the entrance is now on top, so this time
  // the city has to remain.
  steps.push_back({"the back step now closes the entrance", backStep});
  steps.push_back({"the city", [] { return !Shown(kSelect) && Shown("MainCityPanel"); }});
  // The shards wait among the bag's materials.
  const std::string shardCell = "Scroll/Grid/OneBagItem0000" + std::to_string(kSwordShard);
  steps.push_back({"the city settles", tools.Settle(20)});
  steps.push_back({"press the bag entry", [&] { return press("BottomMenuPanel", "Bag"); }});
  steps.push_back({"the bag", [] { return Shown("PanelBag"); }});
  steps.push_back({"the bag settles", tools.Settle(20)});
  steps.push_back({"press the materials tab", [&] { return press("PanelBag", "Tabs/MaterialTab"); }});
  // The cell's name is the item id with four zeros in front, OneBagItem00004511 for the shards. It
  // is looked for only after the materials tab is pressed.
  steps.push_back({"the shards' cell", [&] { return ObjectShown("PanelBag", shardCell); }});
  steps.push_back({"the materials settle", tools.Settle(20)});
  steps.push_back({"choose the shards", [&] { return press("PanelBag", shardCell); }});
  // The expected text is put together on each call, not when the step is built, because
  // shardsBefore still holds -1 at that time. The label may take some frames to fill, so the
  // comparison is the step's condition and not a single check.
  steps.push_back({"the shards held", [&] {
                     return LabelText("PanelBag", "DetailHolder/PanelItemDetail/Owned") ==
                            "拥有：" + std::to_string(shardsBefore + kFirstBattleShards);
                   }});
  steps.push_back({"the detail settles", tools.Settle(10)});
  steps.push_back({"screenshot the bag", [&] { return tools.Shoot("relic-shards-in-bag"); }});

  // The Player takes over the list of steps, while the locals they refer to stay alive in this
  // function until the run is over.
  Player road(std::move(steps), kFramesPerStep);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
