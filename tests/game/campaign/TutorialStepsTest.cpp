// The guide's step machine over a recording world: the transition table's triggers, branches and marks, the
// lines' starts, placement and the account's age.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/campaign/TutorialGuide.h"
#include "game/campaign/TutorialKeys.h"
#include "game/campaign/TutorialSteps.h"
#include "game/rules/GuideRules.h"

namespace game::campaign::tutorial {
namespace {

class RecordingWorld : public GuideWorld {
 public:
  int32_t GetInt(std::string_view key) override { return ints[std::string(key)]; }
  void SetInt(std::string_view key, int32_t value) override { ints[std::string(key)] = value; }
  // As the overlay does: a row keeps the mask only when its step names one of the masked rows.
  void ShowRow(int32_t argument, int32_t row) override {
    rows.push_back(row);
    maskShown = KeepsMask(argument);
  }
  void ShowStep(bool shown) override { stepShown = shown; }
  void ShowMask(bool shown) override { maskShown = shown; }
  void PlayStory(int32_t story) override { stories.push_back(story); }
  void ClosePanel(std::string_view name) override { closed.emplace_back(name); }
  bool PanelCached(std::string_view name) override { return cached.count(std::string(name)) > 0; }
  bool PanelShown(std::string_view name) override { return shown.count(std::string(name)) > 0; }
  void CallPanel(std::string_view name, std::string_view member, std::vector<std::string>) override {
    calls.push_back(std::string(name) + "." + std::string(member));
  }
  void OpenPanel(std::string_view name, float, int32_t) override { opened.emplace_back(name); }
  void ShowMainLayer(bool) override {}
  void PlayNormalMusic() override {}
  void Send(int32_t func, int32_t value) override { sent.push_back({func, value}); }
  void CallDelayed(std::string_view member, float seconds) override {
    delayed.push_back(std::string(member) + "@" + std::to_string(seconds));
  }
  void CallBattle(std::string_view member, float) override { battle.emplace_back(member); }
  std::optional<int32_t> AccountInt(std::string_view field) override {
    if (!hasAccount) return std::nullopt;
    return account[std::string(field)];
  }
  std::optional<int32_t> AccountCounter(std::string_view entry) override {
    if (!hasAccount) return std::nullopt;
    return counters[std::string(entry)];
  }
  void SetAccountCounter(std::string_view entry, int32_t value) override { counters[std::string(entry)] = value; }
  int32_t ServerSwitchBits() override { return switchBits; }
  int64_t NowSeconds() override { return now; }

  std::map<std::string, int32_t> ints, account, counters;
  std::vector<int32_t> rows, stories;
  std::vector<std::string> closed, opened, calls, delayed, battle;
  std::set<std::string> shown, cached;
  std::vector<std::pair<int32_t, int32_t>> sent;
  bool stepShown = false, maskShown = false, hasAccount = true;
  int32_t switchBits = 0;
  int64_t now = 1'800'000'000;
};

struct TutorialStepsTest : ::testing::Test {
  RecordingWorld world;
  TutorialMachine guide{world};
  int32_t Running() { return world.ints[std::string(kTutorialRunning)]; }
  int32_t Line() { return world.ints[std::string(kTutorialLine)]; }
  int32_t Step() { return world.ints[std::string(kTutorialStep)]; }
};

// Every row's effects leave the machine at a step the table knows, or hand over or finish; no row starts a line it
// cannot run, and every P, W, S and D row is reachable by its own call.
TEST_F(TutorialStepsTest, EveryRowOfTheTableRunsByItsOwnTrigger) {
  for (const StepRow& row : StepTable()) {
    for (Trigger trigger : {kStart, kPlayer, kWait, kDelayed}) {
      if ((row.triggers & trigger) == 0) continue;
      RecordingWorld w;
      w.account[std::string(kLevel)] = 5;  // no level guide is pending
      TutorialMachine m(w);
      m.SetLine(row.line);
      m.SetStep(row.step);
      if (trigger == kStart)
        m.StartLine(FirstStep(row.line) == row.step ? row.line : 101);
      else if (trigger == kWait)
        m.ContinueWaitingStep();
      else if (trigger == kDelayed)
        m.DelayedStep();
      else
        m.NextTutorial();
      const bool moved = m.line() != row.line || m.step() != row.step;
      const bool stays = row.nextStep == row.step && (row.nextLine == kKeep || row.nextLine == row.line);
      const bool onlyWhenLine = !row.ops.empty() && row.ops.front().effect == Effect::OnlyWhenLine;
      EXPECT_TRUE(moved || stays || onlyWhenLine) << row.line << "," << row.step << " by " << int(trigger);
    }
  }
}

TEST_F(TutorialStepsTest, StartingLinesSetsTheRunningFlagAndTheFirstStep) {
  struct Case {
    int32_t line, running, lineAfter, stepAfter;
  } cases[] = {
      {35, 0, 35, -1},                      // no step runs
      {17, 1, 17, -1}, {101, 1, 100, 243},  // enters line 100 at 242 and shows row 211 at once
      {0, 1, 0, 1},    {2, 1, 2, 11},
  };
  for (const auto& c : cases) {
    RecordingWorld w;
    TutorialMachine m(w);
    m.StartLine(c.line);
    EXPECT_EQ(w.ints[std::string(kTutorialRunning)], c.running) << c.line;
    EXPECT_EQ(m.line(), c.lineAfter) << c.line;
    EXPECT_EQ(m.step(), c.stepAfter) << c.line;
  }
  RecordingWorld w;
  TutorialMachine m(w);
  m.StartLine(101);
  EXPECT_EQ(w.rows, std::vector<int32_t>{211});
}

// Line 5 opens the chapters over the city and tells the city; a city a login left unbuilt is opened first.
TEST_F(TutorialStepsTest, LineFiveOpensTheCityOnlyWhenItIsNotShown) {
  for (bool cityShown : {false, true}) {
    RecordingWorld w;
    if (cityShown) w.shown.insert(std::string(panel::MainCityPanel));
    TutorialMachine m(w);
    m.StartLine(5);
    std::vector<std::string> opened{"PanelChapterSelect", "PanelCampaignChapters"};
    if (!cityShown) opened.emplace_back(panel::MainCityPanel);
    EXPECT_EQ(w.opened, opened) << cityShown;
    EXPECT_EQ(w.calls, std::vector<std::string>{"MainCityPanel.SetData"}) << cityShown;
    EXPECT_EQ(w.stories, std::vector<int32_t>{4}) << cityShown;
    EXPECT_EQ(m.step(), 51) << cityShown;
  }
}

// Line 14 puts the chapter selection back over the city: opened when not shown, and the chapters page a fight left
// cached closed, each told to the city by its sub-panel notes; line 52 tells the city of the arena it opens.
TEST_F(TutorialStepsTest, TheChapterSelectionAndTheArenaAreToldToTheCity) {
  struct Case {
    bool selectShown, chaptersCached;
    std::vector<std::string> opened, closed, calls;
  } cases[] = {
      {false, false, {"PanelChapterSelect"}, {}, {"MainCityPanel.SetData"}},
      {true, false, {}, {}, {}},
      {true, true, {}, {"PanelCampaignChapters"}, {"MainCityPanel.OnSubPanelClosed", "MainCityPanel.SetData"}},
      {false,
       true,
       {"PanelChapterSelect"},
       {"PanelCampaignChapters"},
       {"MainCityPanel.SetData", "MainCityPanel.OnSubPanelClosed", "MainCityPanel.SetData"}},
  };
  for (const auto& c : cases) {
    RecordingWorld w;
    if (c.selectShown) w.shown.insert("PanelChapterSelect");
    if (c.chaptersCached) w.cached.insert("PanelCampaignChapters");
    TutorialMachine m(w);
    m.StartLine(14);
    EXPECT_EQ(w.opened, c.opened) << c.selectShown << c.chaptersCached;
    EXPECT_EQ(w.closed, c.closed) << c.selectShown << c.chaptersCached;
    EXPECT_EQ(w.calls, c.calls) << c.selectShown << c.chaptersCached;
    EXPECT_EQ(w.stories, std::vector<int32_t>{9});
    EXPECT_EQ(m.line(), 14);
    EXPECT_EQ(m.step(), 131);
  }
  RecordingWorld w;
  TutorialMachine m(w);
  m.StartLine(52);
  EXPECT_EQ(w.opened, std::vector<std::string>{"PanelArena"});
  EXPECT_EQ(w.calls, std::vector<std::string>{"MainCityPanel.OnSubPanelOpened"});
  EXPECT_EQ(w.stories, std::vector<int32_t>{13});
  EXPECT_EQ(m.step(), 211);
}

// Line 0: story 1, then the story's end shows row 10; the panel changes walk rows 11 to 13.
TEST_F(TutorialStepsTest, LineZeroPlaysStoryOneThenShowsRowTen) {
  guide.StartLine(0);
  EXPECT_EQ(world.stories, std::vector<int32_t>{1});
  EXPECT_FALSE(world.stepShown);
  EXPECT_TRUE(world.maskShown);
  guide.NextTutorial();
  EXPECT_EQ(world.rows, std::vector<int32_t>{10});
  EXPECT_EQ(Step(), 2);
  guide.NextTutorial();  // a stray call while the step waits for a panel
  EXPECT_EQ(guide.step(), 2);
  for (int i = 0; i < 3; ++i) guide.ContinueWaitingStep();
  EXPECT_EQ(world.rows, (std::vector<int32_t>{10, 11, 12, 13}));
  EXPECT_EQ(guide.step(), 5);
}

TEST_F(TutorialStepsTest, StepTwelveMovesOnTheLinesCallOnlyAndOnAnyPanelChange) {
  guide.SetLine(2);
  guide.SetStep(12);
  world.ints[std::string(kTutorialLine)] = 1;
  guide.NextTutorial();
  EXPECT_EQ(guide.step(), 12);
  EXPECT_TRUE(world.rows.empty());
  world.ints[std::string(kTutorialLine)] = 2;
  guide.NextTutorial();
  EXPECT_EQ(guide.step(), 13);
  EXPECT_EQ(world.rows, std::vector<int32_t>{31});

  RecordingWorld other;
  TutorialMachine machine(other);
  machine.SetLine(2);
  machine.SetStep(12);
  machine.ContinueWaitingStep();
  EXPECT_EQ(machine.step(), 13);
  EXPECT_EQ(other.rows, std::vector<int32_t>{31});
}

// The generals menu's opening shows the follower tab's row (41) without the mask (its step resolves the row from
// the one before); the follower choice then waits for the picker to close and shows row 42 with the mask.
TEST_F(TutorialStepsTest, StepTwentyThreeWaitsForThePanelChange) {
  guide.SetLine(3);
  guide.SetStep(21);
  guide.NextTutorial();
  EXPECT_EQ(guide.step(), 22);
  guide.ContinueWaitingStep();
  EXPECT_EQ(world.rows, (std::vector<int32_t>{40, 41}));
  EXPECT_FALSE(world.maskShown);
  EXPECT_EQ(guide.step(), 23);
  world.rows.clear();
  guide.NextTutorial();
  EXPECT_EQ(guide.step(), 23);
  EXPECT_EQ(Step(), 23);
  EXPECT_TRUE(world.rows.empty());
  guide.ContinueWaitingStep();
  EXPECT_EQ(guide.step(), 24);
  EXPECT_EQ(Step(), 24);
  EXPECT_TRUE(world.maskShown);
}

// Line 10's end: the interlude with the switch bit on a young account, else 4014 {12} and a level guide or the end.
TEST_F(TutorialStepsTest, LineTenEndsInTheInterludeOnlyForAYoungAccountWithTheSwitch) {
  struct Case {
    int32_t switchBits;
    int64_t ageDays;
    int32_t level;
    int32_t lineAfter;
    bool sent12;
  } cases[] = {{2, 3, 10, 11, false}, {2, 10, 10, 30, true}, {0, 3, 10, 30, true}, {2, 10, 20, 50, true}};
  for (const auto& c : cases) {
    RecordingWorld w;
    w.switchBits = c.switchBits;
    w.account[std::string(kCreateTime)] = static_cast<int32_t>(w.now - (c.ageDays - 1) * 86400);
    w.account[std::string(kLevel)] = c.level;
    TutorialMachine m(w);
    m.SetLine(10);
    m.SetStep(104);
    m.NextTutorial();
    EXPECT_EQ(m.line(), c.lineAfter) << c.switchBits << " " << c.ageDays;
    const bool sent = std::find(w.sent.begin(), w.sent.end(), std::pair<int32_t, int32_t>{4014, 12}) != w.sent.end();
    EXPECT_EQ(sent, c.sent12) << c.switchBits << " " << c.ageDays;
    if (c.lineAfter == 11) {
      EXPECT_EQ(m.step(), 1);
      EXPECT_EQ(w.rows.back(), 940);
    }
  }
}

TEST_F(TutorialStepsTest, TheLastLevelGuideLeavesMarkSeventyAndNoFurtherGuide) {
  world.account[std::string(kLevel)] = 40;
  world.counters[std::string(rules::guide::kLevelGuideMarkEntry)] = 61;
  EXPECT_TRUE(guide.StartPendingLevelGuide());
  EXPECT_EQ(guide.line(), 61);
  guide.NextTutorial();
  for (int i = 0; i < 2; ++i) guide.ContinueWaitingStep(), guide.NextTutorial();
  guide.NextTutorial();
  EXPECT_EQ(world.counters[std::string(rules::guide::kLevelGuideMarkEntry)], 70);
  EXPECT_EQ(world.sent.back(), (std::pair<int32_t, int32_t>{4020, 61}));
  EXPECT_EQ(guide.line(), 30);
  EXPECT_EQ(Running(), 0);
  EXPECT_FALSE(guide.StartPendingLevelGuide());
}

TEST_F(TutorialStepsTest, LevelGuideGates) {
  struct Case {
    int32_t level, mark;
    bool starts;
    int32_t line;
  } cases[] = {{13, 0, true, 50},   {12, 0, false, -1}, {57, 52, false, -1}, {18, 53, true, 53}, {17, 53, false, -1},
               {40, 70, false, -1}, {37, 61, true, 61}, {13, 50, true, 50},  {15, 51, true, 51}, {14, 51, false, -1}};
  for (const auto& c : cases) {
    RecordingWorld w;
    w.account[std::string(kLevel)] = c.level;
    w.counters[std::string(rules::guide::kLevelGuideMarkEntry)] = c.mark;
    TutorialMachine m(w);
    EXPECT_EQ(m.StartPendingLevelGuide(), c.starts) << c.level << " " << c.mark;
    EXPECT_EQ(m.line(), c.line) << c.level << " " << c.mark;
  }
  RecordingWorld none;
  none.hasAccount = false;
  TutorialMachine m(none);
  EXPECT_FALSE(m.StartPendingLevelGuide());
  EXPECT_EQ(m.GetAccountAgeDays(), 0);
}

// The mark the client leaves and the one the stack keeps for 4020 come from one rule.
TEST_F(TutorialStepsTest, EveryLevelGuidesMarkFollowsTheSharedRule) {
  for (const StepRow& row : StepTable())
    for (const Op& op : row.ops)
      if (op.effect == Effect::Mark) {
        EXPECT_EQ(rules::guide::NextLevelGuideMark(row.line), op.a) << row.line;
      }
}

TEST_F(TutorialStepsTest, BranchGuidesSetTheirBitsAndTellTheServer) {
  world.counters[std::string(rules::guide::kBranchGuideBitsEntry)] = 1;
  guide.StartLine(103);
  guide.NextTutorial();
  guide.NextTutorial();
  EXPECT_EQ(world.counters[std::string(rules::guide::kBranchGuideBitsEntry)], 9);
  EXPECT_EQ(world.sent.back(), (std::pair<int32_t, int32_t>{4021, 8}));
  EXPECT_EQ(guide.line(), 30);
}

TEST_F(TutorialStepsTest, AnUnknownPairChangesNothing) {
  guide.SetLine(7);
  guide.SetStep(999);
  guide.NextTutorial();
  guide.ContinueWaitingStep();
  EXPECT_EQ(guide.line(), 7);
  EXPECT_EQ(guide.step(), 999);
  EXPECT_TRUE(world.rows.empty());
  EXPECT_TRUE(world.ints.empty());
}

TEST_F(TutorialStepsTest, TheStaleFinishAtLineNineCallIsIgnored) {
  guide.SetLine(8);
  guide.SetStep(85);
  guide.NextTutorial();
  EXPECT_EQ(world.delayed, std::vector<std::string>{"FinishAtLine9@5.000000"});
  guide.NextTutorial();  // the player got there first
  EXPECT_EQ(guide.line(), 30);
  EXPECT_EQ(Line(), 9);
  guide.StartLine(9);
  guide.DelayedStep();  // the five seconds are up: line 9 keeps running
  EXPECT_EQ(guide.line(), 9);
  EXPECT_EQ(Running(), 1);
}

TEST_F(TutorialStepsTest, ShowRowZeroShowsTheRowAfterTheLastOne) {
  guide.ShowRow(50);
  guide.ShowRow(0);
  EXPECT_EQ(world.rows, (std::vector<int32_t>{50, 51}));
  EXPECT_TRUE(KeepsMask(50));
  EXPECT_FALSE(KeepsMask(0));
  EXPECT_FALSE(KeepsMask(51));
}

TEST(TutorialAccountAge, CountsDaysInTheFixedUtcPlusEightZone) {
  // Created at 23:30 UTC+8 (15:30 UTC): day 1 until midnight UTC+8, day 2 from then.
  const int64_t created = 1'800'000'000 - (1'800'000'000 + 8 * 3600) % 86400 + 86400 - 1800;
  EXPECT_EQ(AccountAgeDays(created, created + 1799), 1);
  EXPECT_EQ(AccountAgeDays(created, created + 1800), 2);
  EXPECT_EQ(AccountAgeDays(created, created + 1800 + 86399), 2);
  EXPECT_EQ(AccountAgeDays(created, created + 1800 + 86400), 3);
}

TEST(TutorialPlacement, NarrowScreensShiftAndScaleTheirRows) {
  EXPECT_NEAR(OffsetX(1024, 768), -53.33f, 0.01f);
  EXPECT_NEAR(OffsetX(960, 640), 0.0f, 0.001f);
  const RowPlacement pos4 = PlaceRow(53, 4, 0.5f, 1024, 768);
  EXPECT_NEAR(pos4.position.x, 26.67f, 0.01f);
  EXPECT_EQ(pos4.position.z, -30);
  EXPECT_FLOAT_EQ(pos4.scale, 0.88f);
  const RowPlacement wide = PlaceRow(53, 4, 0.5f, 1920, 1080);
  EXPECT_EQ(wide.position.x, 0);
  EXPECT_FLOAT_EQ(wide.scale, 1.0f);
  EXPECT_EQ(PlaceRow(300, 0, 0, 1920, 1080).position.z, -650);
  EXPECT_NEAR(PlaceRow(10, 1, 1, 1920, 1080).position.x, -OffsetX(1920, 1080), 0.01f);
  EXPECT_FLOAT_EQ(PlaceRow(11, 0, 0, 1024, 768).scale, 1.0f);
  EXPECT_EQ(NarrowScreenShift(71, 1024, 768).x, -60);
  EXPECT_EQ(NarrowScreenShift(140, 1024, 768).y, 35);
  EXPECT_EQ(NarrowScreenShift(71, 1920, 1080).x, 0);
  EXPECT_EQ(PortraitFor("Char003.png", true), "Char023.png");
  EXPECT_EQ(PortraitFor("Char003.png", false), "Char003.png");
}

}  // namespace
}  // namespace game::campaign::tutorial
