// From login to the recruit hall against the local stack, headless and in-process: the main screen's hall entry
// pressed where it stands; the featured general; each kind's rules from its help button; the gold kind's free draw
// through the result's steps; a ten-draw on tokens whose reveal pauses the game on the guaranteed general's showcase
// and goes on when it closes; back to the hall; the world after. A coin draw's item on the result's record card.
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/QoMain.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/LotteryRules.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;
namespace lr = game::rules::lottery;

constexpr std::string_view kHall = "PanelHeroShowcase", kDraw = "PanelDrawLotsEvent", kResult = "PanelRecruit",
                           kShowcase = "PanelGeneralObtained";

// A missing source counts as silence, so a check that the music has stopped means something only
// after a step has seen it play. The first road keeps that order around its gold draw.
bool MusicPlays() {
  auto* source = app::QoMain::musicSource.Get();
  return source && source->isPlaying();
}

class DrawRoadTest : public GeneralsRoadFixture {
 protected:
  std::string ShotsFolder() const override { return "minigames"; }
  // The ten gold tokens are exactly what one ten-draw takes: the road later waits for the world to
  // hold 0 of them. The starting money pays for the coin draw that follows the free one.
  void Arrange(devstack::LocalStackOptions& options) override {
    // The fixture keeps its own reference to the clock it hands over, so a step can move the
    // stack's time while the road runs.
    options.clock = clock_;
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":20,"money":50000,"gmoney":0})");
    options.starter.records.emplace_back(devstack::kind::Item,
                                         devstack::Table({{"itemId", Value(lr::kGoldToken)}, {"count", Value(10)}}));
  }
  // Reads a counter from the account's "values" in the world, keyed by the entry's number written
  // as text. It shows what the stack recorded, whatever the panels display.
  int32_t Entry(int32_t entry) { return generalsroad::Nested(WorldAccount(), "values", std::to_string(entry)); }
  std::shared_ptr<core::ManualWallClock> clock_ =
      std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(1'800'000'000));
};

// The single draw of the draw panel, its result through its steps, closed back to the hall.
void DrawOnceAndClose(std::vector<Step>& steps, RoadTools& tools, std::string_view what) {
  // The label is built into a string of its own here, while the press keeps only a reference to
  // the tools, which must therefore outlive the run of the steps.
  steps.push_back(
      {std::string("press the single draw: ") + std::string(what), [&tools] { return tools.PressAt(kDraw, "Once"); }});
  // The bar is waited for along with the panel, because its close button is what the next step
  // presses and the result goes through its own steps before offering it.
  steps.push_back({"its result", [] { return Shown(kResult) && ObjectShown(kResult, "AgainBar"); }});
  steps.push_back({"close its result", [&tools] { return tools.PressAt(kResult, "AgainBar/Close"); }});
  steps.push_back({"the hall after it", [] { return !Shown(kResult) && !Shown(kDraw) && Shown(kHall); }});
  // The lottery music already held by the source starts again after the draw stopped it.
  steps.push_back({"the music again after it", [] { return MusicPlays(); }});
}

TEST_F(DrawRoadTest, TheHallDrawsFreeThenTenOnTokensWithTheRevealPausedOnAGeneral) {
  // The body only queues steps; nothing is pressed until Run near the end. A step is asked again
  // until it returns true, so a false return is a wait. A failed check is collected in the tools
  // and lets the road go on, which is why many steps check and then simply return true.
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // Captured by reference and changed while the steps run, so it has to live in this scope until
  // Run returns.
  int showcases = 0;
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the hall's entry", [&] { return tools.PressAt("MainCityPanel", "Recruit"); }});
  steps.push_back({"the hall shown", [] { return Shown(kHall); }});
  steps.push_back({"the hall settles", tools.Settle(30)});
  // The step ends only once the model's holder has a child, since the model may come later than
  // the texts. The checks above that line run again at each attempt until then.
  steps.push_back({"the featured general", [&] {
                     const std::string name = app::QoMain::gGlobal().GetCsvString("ST_Char", "1006", "name");
                     check(ObjectShown(kHall, "Featured"), "no featured group");
                     check(LabelText(kHall, "Featured/Name") == name, "featured " + LabelText(kHall, "Featured/Name"));
                     check(ObjectShown(kHall, "Kinds/Gold/Mark"), "the gold kind's free mark is hidden");
                     auto* model = Child(kHall, "Featured/Model");
                     return model && !model->children().empty();
                   }});
  // The hall reaches its widgets by its behaviour's lists: each entry is the object the template names for it, the
  // kinds' plates placed at the pedestal's foot and the detail layer hidden, as the hall left them at start.
  steps.push_back(
      {"the hall's lists", [&] {
         // Returning false here waits for the panel to be found and does not record a problem.
         auto* hall = ui::QoScirptBehaviour::FindHotUpdatePanel(kHall);
         if (!hall) return false;
         // Order matters in these lists: entry i of the behaviour's list must be the object at
         // path i, because the hall reaches its widgets by index.
         const std::vector<std::string> objects = {"Featured",   "Featured/Model", "Featured/Desc",
                                                   "Hint",       "Help",           "Kinds/Coin",
                                                   "Kinds/Gold", "Detail",         "Milestone/Cell"};
         const std::vector<std::string> labels = {"Featured/Name", "Featured/Desc",       "Help/Text1",
                                                  "Help/Text2",    "Kinds/Gold/FirstTen", "Milestone/Name",
                                                  "Milestone/Left"};
         const std::vector<std::string> sprites = {"Kinds/Coin/Mark", "Kinds/Gold/Mark", "Featured/Type",
                                                   "Featured/Aptitude", "Kinds/Gold/TokenMark"};
         // A texture's object takes the name of the picture it was given.
         const std::vector<std::string> textures = {"DanAnShiJuYiTai_bgFalse", "DanAnShitaiziFalse"};
         // A difference in size is reported first, then only the common part is walked, so a short
         // list gives a readable problem instead of an index past its end. Entries are compared as
         // pointers to the very object found by its path, and a missing entry is reported as
         // "none".
         auto listed = [&](std::string_view list, const std::vector<std::string>& paths, size_t size, auto&& objectAt) {
           check(size == paths.size(), std::string(list) + ": " + std::to_string(size) + " entries");
           for (size_t i = 0; i < std::min(size, paths.size()); ++i)
             check(objectAt(i) && objectAt(i) == Child(kHall, paths[i]),
                   std::string(list) + " " + std::to_string(i) + " is not " + paths[i] + " but " +
                       (objectAt(i) ? objectAt(i)->name() : std::string("none")));
         };
         // Labels, sprites, textures and grids are held as handles to widgets, so each is led back
         // to its object before the comparison. An empty handle gives null, which the check
         // rejects.
         auto owner = [](const auto& handle) {
           auto* widget = handle.Get();
           return widget ? widget->gameObject() : nullptr;
         };
         listed("gameObjects", objects, hall->gameObjects.size(), [&](size_t i) { return hall->gameObjects[i].Get(); });
         listed("labels", labels, hall->labels.size(), [&](size_t i) { return owner(hall->labels[i]); });
         listed("sprites", sprites, hall->sprites.size(), [&](size_t i) { return owner(hall->sprites[i]); });
         listed("texs", textures, hall->texs.size(), [&](size_t i) { return owner(hall->texs[i]); });
         check(hall->grids.size() == 2 && owner(hall->grids[1]) == Child(kHall, "Featured/Stars"),
               "grid 1 is not the stars");
         // A missing layer fails as well as a shown one, so a renamed child cannot pass for a
         // hidden one.
         auto* detail = Child(kHall, "Detail");
         check(detail && !detail->activeSelf(), "the detail layer shown");
         // The two plates mirror each other around the centre, at x -278 and 278. The comparison
         // is exact, so any layout step that moves them shows up here.
         const std::pair<const char*, engine::Vector3> plates[] = {{"Kinds/Coin", {-278, -196, -10}},
                                                                   {"Kinds/Gold", {278, -196, -10}}};
         for (const auto& [plate, at] : plates) {
           auto* object = Child(kHall, plate);
           check(object && object->localPosition() == at, std::string(plate) + " not at the foot");
         }
         return true;
       }});
  steps.push_back({"screenshot the hall", [&] { return tools.Shoot("hall"); }});
  // Each kind's rules open and close from its help button where it stands.
  for (const char* kind : {"Kinds/Coin/Help", "Kinds/Gold/Help", "Kinds/Limit/Help"}) {
    // An owned copy, captured by value in both presses, because the loop's variable is long gone
    // when the steps run.
    const std::string help = kind;
    steps.push_back({"press " + help, [&tools, help] { return tools.PressAt(kHall, help); }});
    // The text is waited for together with the layer, so an opened but still empty rules layer
    // does not count. The same button must then close it, or the next kind's press would start
    // from an open layer.
    steps.push_back(
        {"its rules shown", [] { return ObjectShown(kHall, "Help") && !LabelText(kHall, "Help/Text1").empty(); }});
    steps.push_back({"press " + help + " again", [&tools, help] { return tools.PressAt(kHall, help); }});
    steps.push_back({"its rules closed", [] { return !ObjectShown(kHall, "Help"); }});
  }
  steps.push_back({"press the gold kind", [&] { return tools.PressAt(kHall, "Kinds/Gold"); }});
  steps.push_back({"the draw panel", [] { return Shown(kDraw); }});
  steps.push_back({"the draw panel settles", tools.Settle(10)});
  steps.push_back(
      {"the free single and the token ten-draw", [&] {
         // A free draw shows a message in place of a number, so the price label itself tells that
         // the draw is due. The coin kind further down shows the number once its free draw is
         // used.
         check(LabelText(kDraw, "Once/Price/Text") == app::QoMain::gGlobal().GetMsg("_aWst"),
               "single " + LabelText(kDraw, "Once/Price/Text"));
         check(ObjectShown(kDraw, "Ten/Token"), "the ten-draw shows no tokens");
         check(!ObjectShown(kDraw, "Countdown"), "a countdown while the free draw is due");
         // The expected text is built with the message's argument 10, the value before any gold
         // draw has been made on this account.
         check(LabelText(kDraw, "Guarantee") ==
                   game::protocol::FormatMsg(app::QoMain::gGlobal().GetMsg("_J__1"), std::vector<std::string>{"10"}),
               "guarantee " + LabelText(kDraw, "Guarantee"));
         return true;
       }});
  steps.push_back({"screenshot the draw panel", [&] { return tools.Shoot("draw-gold"); }});
  steps.push_back({"the music plays", [] { return MusicPlays(); }});
  steps.push_back({"press the single draw", [&] { return tools.PressAt(kDraw, "Once"); }});
  // Waits on the world's counter and not on the screen, so the steps after it look at a draw that
  // has really been recorded.
  steps.push_back({"drawn in the world", OnStack([&] { return Entry(lr::entry::goldDraws) == 1; })});
  steps.push_back({"the result panel", [] { return Shown(kResult); }});
  // Looked at once, with no waiting: the result panel is already up, and by then the music has to
  // be silent. The step before the press saw it playing, so the silence comes from the draw.
  steps.push_back({"the draw's reply stopped the music", [&] {
                     check(!MusicPlays(), "the music plays over the draw's result");
                     return true;
                   }});
  // The draws of this fixture are not seeded, so an item or a general may come up, and either
  // display ends the wait.
  steps.push_back({"the result after its steps",
                   [&] { return ObjectShown(kResult, "ItemResult") || ObjectShown(kResult, "GeneralResult"); }});
  steps.push_back({"the skip button gone", [&] { return !ObjectShown(kResult, "SkipButton"); }});
  steps.push_back({"the draw-again bar", [&] { return ObjectShown(kResult, "AgainBar"); }});
  steps.push_back({"screenshot the result", [&] { return tools.Shoot("result-single"); }});
  // The time recorded here is the one the clock is moved past later, to make the gold draw free
  // again.
  steps.push_back({"the free time in the world", [&] {
                     check(Entry(lr::entry::goldFreeTime) > 0, "no next free time");
                     return true;
                   }});
  steps.push_back({"close the result", [&] { return tools.PressAt(kResult, "AgainBar/Close"); }});
  steps.push_back({"back to the hall", [] { return !Shown(kResult) && !Shown(kDraw) && Shown(kHall); }});
  steps.push_back({"the lottery music plays again", [] { return MusicPlays(); }});
  steps.push_back({"press the gold kind again", [&] { return tools.PressAt(kHall, "Kinds/Gold"); }});
  steps.push_back({"the draw panel again", [] { return Shown(kDraw); }});
  // The counterpart of the check before the first draw: with the free draw used up, the countdown
  // has to appear.
  steps.push_back({"the countdown runs now", [&] { return ObjectShown(kDraw, "Countdown"); }});
  steps.push_back({"press the ten-draw", [&] { return tools.PressAt(kDraw, "Ten"); }});
  // The holding goes from 10 to 0, which tells a draw paid in tokens from one paid in another way.
  steps.push_back({"the tokens taken", OnStack([&] { return WorldItem(lr::kGoldToken) == 0; })});
  steps.push_back({"the reels", [&] { return ObjectShown(kResult, "Reels"); }});
  // A time scale of 0 stops whatever runs on scaled time, including the reveal behind the
  // showcase. Both conditions must hold in the same attempt.
  steps.push_back({"the guaranteed general's showcase pauses the game",
                   [&] { return Shown(kShowcase) && engine::Time::timeScale() == 0; }});
  // Placed in real time, so it stands while the game is paused.
  steps.push_back({"the showcase's general stands", [] {
                     auto* holder = Child(kShowcase, "Stage/Holder");
                     return holder && !holder->children().empty() && engine::Time::timeScale() == 0;
                   }});
  steps.push_back({"screenshot the reveal", [&] { return tools.Shoot("reveal-showcase"); }});
  // Every general turned up pauses the reveal on its showcase; each is closed once it may be.
  steps.push_back({"close each showcase until the finish buttons", [&] {
                     if (ObjectShown(kResult, "Reels/Finish")) return true;
                     if (Shown(kShowcase) && ObjectShown(kShowcase, "CloseButton")) {
                       check(engine::Time::timeScale() == 0, "a showcase without the pause");
                       tools.PressAt(kShowcase, "CloseButton");
                       ++showcases;
                     }
                     return false;
                   }});
  // At least one showcase is certain, as the ten-draw holds a guaranteed general. The time scale
  // must be back at 1, or the rest of the road would run in a paused game.
  steps.push_back({"the game goes on", [&] {
                     check(showcases >= 1, "no showcase closed");
                     return !Shown(kShowcase) && engine::Time::timeScale() == 1;
                   }});
  // The cards are numbered from 1, and each visible one adds 1 to the sum, so a problem reports
  // how many of the ten were up.
  steps.push_back({"ten cards turned up", [&] {
                     int shown = 0;
                     for (int n = 1; n <= 10; ++n)
                       shown += ObjectShown(kResult, "Reels/Cards/Card" + std::to_string(n));
                     check(shown == 10, std::to_string(shown) + " cards shown");
                     return true;
                   }});
  steps.push_back({"screenshot the ten cards", [&] { return tools.Shoot("result-ten"); }});
  steps.push_back({"press done", [&] { return tools.PressAt(kResult, "Reels/Finish/Done"); }});
  steps.push_back({"the hall again", [] { return !Shown(kResult) && Shown(kHall); }});
  // One free single and one ten-draw make 1 + 10 = 11 gold draws. The count passes ten on the way,
  // so the milestone's chest must have been given, and only once.
  steps.push_back({"the world after", [&] {
                     check(Entry(lr::entry::goldDraws) == 11,
                           "gold draws " + std::to_string(Entry(lr::entry::goldDraws)));
                     check(WorldItem(3450) == 1, "the ten-draw milestone's chest not given");
                     return true;
                   }});
  // The clock past the gold kind's free time: the gold draw is free again.
  steps.push_back({"the clock past the free time", [&] {
                     // Five seconds beyond the recorded time, so the check doesn't rest on the
                     // exact second at which the draw becomes free.
                     clock_->SetUtcTicks(core::Ticks::FromUnixSeconds(Entry(lr::entry::goldFreeTime) + 5));
                     return true;
                   }});
  steps.push_back({"press the gold kind once more", [&] { return tools.PressAt(kHall, "Kinds/Gold"); }});
  steps.push_back({"free again", [&] {
                     return Shown(kDraw) &&
                            LabelText(kDraw, "Once/Price/Text") == app::QoMain::gGlobal().GetMsg("_aWst") &&
                            !ObjectShown(kDraw, "Countdown");
                   }});
  steps.push_back({"close the draw panel", [&] { return tools.PressAt(kDraw, "CloseButton"); }});
  // The coin kind: its free draw, then one paid in coins (no coin tokens held).
  int32_t coins = 0;
  steps.push_back({"press the coin kind", [&] { return tools.PressAt(kHall, "Kinds/Coin"); }});
  // The money may be read several times while the panel opens, but the last reading still comes
  // before the draw is pressed, so it is the amount before any coin draw.
  steps.push_back({"the coin kind's free draw", [&] {
                     coins = WorldAccount("money");
                     return Shown(kDraw) && !ObjectShown(kDraw, "Countdown");
                   }});
  DrawOnceAndClose(steps, tools, "the free coin draw");
  // Both sides of a free draw: one less of the day's free draws, and the money unchanged.
  steps.push_back({"no coins taken", OnStack([&] {
                     return Entry(lr::entry::coinFreeLeft) == lr::kCoinFreePerDay - 1 && WorldAccount("money") == coins;
                   })});
  steps.push_back({"press the coin kind again", [&] { return tools.PressAt(kHall, "Kinds/Coin"); }});
  // A countdown now stands next to a plain price, although free draws may be left for the day: the
  // next one has to be waited for.
  steps.push_back({"the coin price with the countdown", [&] {
                     return Shown(kDraw) && LabelText(kDraw, "Once/Price/Text") == std::to_string(lr::kCoinSingle) &&
                            ObjectShown(kDraw, "Countdown");
                   }});
  steps.push_back({"screenshot the coin draw panel", [&] { return tools.Shoot("draw-coin"); }});
  DrawOnceAndClose(steps, tools, "paid in coins");
  // The baseline was read before the free draw, which cost nothing, so exactly one single price
  // may be missing from it.
  steps.push_back({"the coins taken", OnStack([&] { return WorldAccount("money") == coins - lr::kCoinSingle; })});
  // The limited kind while the schedule's instance runs: its featured general instead of the kinds' plates.
  steps.push_back({"press the limited kind", [&] { return tools.PressAt(kHall, "Kinds/Limit"); }});
  steps.push_back({"the limited draw panel", [] { return Shown(kDraw) && ObjectShown(kDraw, "Limit"); }});
  steps.push_back({"the limited draw panel settles", tools.Settle(10)});
  steps.push_back({"the featured general and the ribbon", [&] {
                     check(LabelText(kDraw, "Limit/Name") ==
                               app::QoMain::gGlobal().GetCsvString("ST_Char", "1023", "name"),
                           "featured " + LabelText(kDraw, "Limit/Name"));
                     check(ObjectShown(kDraw, "LimitMark") && !ObjectShown(kDraw, "Title"), "the kinds' plates shown");
                     // The price in gold and not the free message: the gold kind's free draw, due
                     // again by now, does not carry over to the limited kind.
                     check(LabelText(kDraw, "Once/Price/Text") == std::to_string(lr::kGoldSingle),
                           "single " + LabelText(kDraw, "Once/Price/Text"));
                     return true;
                   }});
  steps.push_back({"screenshot the limited draw panel", [&] { return tools.Shoot("draw-limit"); }});
  steps.push_back({"close the limited draw panel", [&] { return tools.PressAt(kDraw, "CloseButton"); }});
  Player player(steps);
  // Plain expectations, so one failed run still reports everything: the exit code, the step where
  // the road stopped and each problem collected on the way.
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// A ten-draw skipped while its opening effect plays: the cards go straight to their end pose, which ends with the
// finish buttons (a general on the last card shows its showcase first).
TEST_F(DrawRoadTest, ASkippedTenDrawEndsWithTheFinishButtons) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the hall's entry", [&] { return tools.PressAt("MainCityPanel", "Recruit"); }});
  steps.push_back({"the hall shown", [] { return Shown(kHall); }});
  steps.push_back({"press the gold kind", [&] { return tools.PressAt(kHall, "Kinds/Gold"); }});
  steps.push_back({"the draw panel", [] { return Shown(kDraw); }});
  steps.push_back({"press the ten-draw", [&] { return tools.PressAt(kDraw, "Ten"); }});
  // The button is offered only for a while, so the road goes straight from the ten-draw to waiting
  // for it, without settling in between.
  steps.push_back({"the skip button offered", [] { return Shown(kResult) && ObjectShown(kResult, "SkipButton"); }});
  steps.push_back({"press skip", [&] { return tools.PressAt(kResult, "SkipButton"); }});
  steps.push_back({"the skip frames", [] { return ObjectShown(kResult, "SkipFrames"); }});
  // At each attempt an open showcase is closed if it may be, and then the finish buttons are
  // looked at. With no general on the last card, the first part does nothing.
  steps.push_back({"the finish buttons after any last showcase", [&] {
                     if (Shown(kShowcase) && ObjectShown(kShowcase, "CloseButton"))
                       tools.PressAt(kShowcase, "CloseButton");
                     return ObjectShown(kResult, "Reels/Finish");
                   }});
  steps.push_back({"the end pose", [&] {
                     int shown = 0;
                     for (int n = 1; n <= 10; ++n)
                       shown += ObjectShown(kResult, "Reels/Cards/Card" + std::to_string(n));
                     check(shown == 10, std::to_string(shown) + " cards shown");
                     // A showcase closed after the skip must also undo its pause, so the time
                     // scale is checked along with the cards.
                     check(engine::Time::timeScale() == 1, "the game left paused");
                     return true;
                   }});
  // Much longer than the other settles, to give a reveal still pending from before the skip the
  // time to fire. The next step then finds the finish buttons in place and no showcase opened.
  steps.push_back({"it stays ended", tools.Settle(240)});
  steps.push_back({"no reveal after the skip", [&] {
                     check(ObjectShown(kResult, "Reels/Finish"), "the finish buttons went away");
                     check(!Shown(kShowcase), "a showcase after the end pose");
                     return true;
                   }});
  steps.push_back({"screenshot the skipped ten", [&] { return tools.Shoot("result-ten-skipped"); }});
  steps.push_back({"press done", [&] { return tools.PressAt(kResult, "Reels/Finish/Done"); }});
  steps.push_back({"the hall again", [] { return !Shown(kResult) && Shown(kHall); }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

// The same world with the draws on a seeded stream: the same outcomes each run.
class DrawItemRoadTest : public DrawRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override {
    // The base arrangement comes first, so this world keeps the same clock, starting account and
    // tokens, and only the source of the draws differs.
    DrawRoadTest::Arrange(options);
    // The generator is held by a shared pointer, so copies of this function go on drawing from one
    // stream. A generator stored by value would be copied with its state, and each copy would
    // repeat the same numbers.
    options.lotteryDraw = [stream = std::make_shared<std::mt19937_64>(7)] { return (*stream)(); };
  }
};

// A coin draw against the stack until one yields an item (drawing again from the result), which the result's record
// card shows: the item the world gained, its count, its frame by quality and its name.
TEST_F(DrawItemRoadTest, ADrawnItemShowsOnTheResultsRecordCard) {
  RoadRun run;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  // Counts are added up by item id, so an item spread over several records still gives one total.
  // If the records cannot be read, the map comes back empty.
  auto worldItems = [this] {
    std::map<int32_t, int32_t> held;
    if (auto records = stack().world->Records(1, devstack::kind::Item))
      for (const Value& r : records.value()) held[Int(r, "itemId")] += Int(r, "count");
    return held;
  };
  std::map<int32_t, int32_t> before;
  // Starts at 1 for the press of the single draw. Seven more presses of the again button bring it
  // to 8; when a ninth draw would be needed, the step records a problem and ends instead of
  // drawing on.
  int draws = 1;
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"press the hall's entry", [&] { return tools.PressAt("MainCityPanel", "Recruit"); }});
  steps.push_back({"the hall shown", [] { return Shown(kHall); }});
  steps.push_back({"the hall settles", tools.Settle(30)});
  steps.push_back({"press the coin kind", [&] { return tools.PressAt(kHall, "Kinds/Coin"); }});
  steps.push_back({"the coin draw panel", [] { return Shown(kDraw); }});
  steps.push_back({"the draw panel settles", tools.Settle(10)});
  steps.push_back({"press the single draw", [&] {
                     // Taken right before the press, so the difference found later belongs to this
                     // draw alone.
                     before = worldItems();
                     return tools.PressAt(kDraw, "Once");
                   }});
  steps.push_back({"draws until an item comes", [&] {
                     // The kind of result is judged only when the bar is up, which means that the
                     // result's steps are over. Earlier, an item still on its way would be taken
                     // for none and drawn past.
                     if (!Shown(kResult) || !ObjectShown(kResult, "AgainBar")) return false;
                     if (ObjectShown(kResult, "ItemResult")) return true;
                     if (++draws > 8) {
                       check(false, "no item in 8 coin draws");
                       return true;
                     }
                     // The snapshot is renewed for each draw, because the earlier ones may have
                     // changed the holdings too and would otherwise count as gains of the last.
                     before = worldItems();
                     tools.PressAt(kResult, "AgainBar/Again");
                     return false;
                   }});
  steps.push_back({"the card shows the drawn item", [&] {
                     std::vector<std::pair<int32_t, int32_t>> gained;
                     // Looking up an item that wasn't held before gives 0, so its whole count is
                     // the gain. An item that went from 3 to 5 gives a gain of 2.
                     for (const auto& [id, count] : worldItems())
                       if (count > before[id]) gained.emplace_back(id, count - before[id]);
                     check(gained.size() == 1, "items gained: " + std::to_string(gained.size()));
                     // The problem is already recorded; leaving here keeps the lines below from
                     // reading a first entry that may not exist, and lets the road go on to close
                     // the panel.
                     if (gained.size() != 1) return true;
                     const auto [id, count] = gained[0];
                     const auto& global = app::QoMain::gGlobal();
                     const std::string key = std::to_string(id);
                     // The expected texts come from the item table and the world's gain, not from
                     // fixed values, so the check holds for whichever item the stream yields.
                     check(LabelText(kResult, "ItemResult/Icon/Name") == global.GetCsvString("ST_Item", key, "name"),
                           "name " + LabelText(kResult, "ItemResult/Icon/Name") + " of item " + key);
                     check(LabelText(kResult, "ItemResult/Icon/Count") == std::to_string(count),
                           "count " + LabelText(kResult, "ItemResult/Icon/Count"));
                     auto* frame = Child(kResult, "ItemResult/Icon/Frame");
                     auto* sprite = frame ? frame->GetComponent<engine::ui::UISprite>() : nullptr;
                     // The frame's sprite is named by the quality column: an item of quality 3
                     // must show "kuang3". A missing sprite fails and is reported as "none".
                     check(sprite && sprite->spriteName() == "kuang" + global.GetCsvString("ST_Item", key, "quality"),
                           "frame " + std::string(sprite ? sprite->spriteName() : "none"));
                     // Earlier draws in this run may have shown a general on the same panel, so
                     // that display must have been put away when the item came.
                     check(!ObjectShown(kResult, "GeneralResult") && !ObjectShown(kResult, "Reels"), "other results");
                     return true;
                   }});
  steps.push_back({"screenshot the item card", [&] { return tools.Shoot("result-item"); }});
  steps.push_back({"close the result", [&] { return tools.PressAt(kResult, "AgainBar/Close"); }});
  steps.push_back({"back to the hall", [] { return !Shown(kResult) && !Shown(kDraw) && Shown(kHall); }});
  Player player(steps);
  EXPECT_EQ(run.Run(*this, player), 0) << player.failure();
  EXPECT_TRUE(player.finished()) << "stopped at step " << player.reached() << ": " << player.failure();
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
}

}  // namespace
