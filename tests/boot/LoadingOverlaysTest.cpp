// The progress overlay, the download confirmation's text and the battle loading screens.
#include <gtest/gtest.h>

#include "boot/LoadingOverlays.h"

namespace boot {
namespace {

// Drives the progress overlay and the battle bar with hand-picked frame times and checks the
// numbers that come out, without any scene. Random choices come in as functions, so a test decides
// each draw. The overlay keeps its state in statics and is reset at both ends of its test, while
// each battle bar is an object of its own.
TEST(PanelKTLoadingTest, RunsToTheLimitAndHidesItself) {
  PanelKTLoading::ResetClassState();
  PanelKTLoading::ShowLoading();
  PanelKTLoading::setLoadingStepIn(0.5f);
  PanelKTLoading::setLoadingStepIn(0.5f);
  EXPECT_EQ(PanelKTLoading::strPercent(), "0.00/1.00");
  // A 0.2 s frame moves as a 0.05 s one.
  PanelKTLoading::Tick(0.2f);
  EXPECT_NEAR(PanelKTLoading::loadingStep, 0.05f, 1e-6);
  // Tick answers true in the frame that finishes and hides the overlay. The counter only keeps a
  // run that never finishes from hanging the test.
  int frames = 0;
  while (!PanelKTLoading::Tick(0.05f) && frames < 10000) ++frames;
  EXPECT_LT(frames, 10000);
  EXPECT_FALSE(PanelKTLoading::shown);
  EXPECT_EQ(PanelKTLoading::loadingStep, 0);
  EXPECT_EQ(PanelKTLoading::loadingStepLimit, 0);
  // The run has set the limit back to 0, so this single step of 1.1 is what gets held at 1.
  PanelKTLoading::setLoadingStepIn(1.1f);
  EXPECT_EQ(PanelKTLoading::loadingStepLimit, 1.0f);
  // Two showings in a row never share a background, even with a source that repeats itself.
  int draws = 0;
  auto sticky = [&](int32_t) { return draws++ < 50 ? 3 : 1; };
  // The last picture was 3 and the source repeats 3 fifty times before it gives 1. The second
  // source gives nothing but 1, now the last one, so redrawing alone could never end; the picker
  // must still come back with another, here 2.
  PanelKTLoading::lastRandomIndex = 3;
  EXPECT_EQ(PanelKTLoading::PickBackground(sticky), 1);
  EXPECT_EQ(PanelKTLoading::PickBackground([](int32_t) { return 1; }), 2);
  PanelKTLoading::ResetClassState();
}

TEST(PanelKTLoadingTest, LevelGateAndConfirmText) {
  // Reaching the level is enough, 10 against 10, and a false first flag refuses even level 99.
  EXPECT_FALSE(ShowLoadingAllowed(true, 9, 10));
  EXPECT_TRUE(ShowLoadingAllowed(true, 10, 10));
  EXPECT_FALSE(ShowLoadingAllowed(false, 99, 10));
  EXPECT_EQ(DownloadConfirmText("Download {0} MB?", 12.5f), "Download 12.5 MB?");
  EXPECT_EQ(DownloadConfirmText("{0}", 50.0f), "50");
}

TEST(BattleLoadingTest, BackgroundCandidates) {
  using V = std::vector<int32_t>;
  // With (12, 2) pictures 1, 2 and 7 drop out and 12 joins at the end. With (15, 2 | 4 | 64) 3 and
  // 4 are missing too, and 13 stands in the place of 12.
  EXPECT_EQ(battle_loading::Candidates(0, 0), (V{1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11}));
  EXPECT_EQ(battle_loading::Candidates(15, 2 | 4 | 64), (V{5, 6, 8, 9, 10, 11, 13}));
  EXPECT_EQ(battle_loading::Candidates(12, 2), (V{3, 4, 5, 6, 8, 9, 10, 11, 12}));
  int calls = 0;
  auto first = [&](int32_t) { return calls++ == 0 ? 0 : 1; };
  // VIP 0: candidate 0 is 1, the same as last, so it draws again.
  EXPECT_EQ(battle_loading::PickBackground(0, 0, 1, first), 2);
}

TEST(BattleLoadingTest, BarClosesAShareOfTheGap) {
  struct Case {
    float dt;
    float share;
  };
  // The share is four times the frame time, held at 1: 0.2 s closes 0.8 of the gap, so a target of
  // 0.5 shows 0.4. From 0.4 s on it drops to a fixed 0.4, as for a 0.1 s frame.
  for (auto c : {Case{0.05f, 0.2f}, Case{0.2f, 0.8f}, Case{0.25f, 1.0f}, Case{0.39f, 1.0f}, Case{0.4f, 0.4f},
                 Case{1.0f, 0.4f}}) {
    battle_loading::Bar bar;
    bar.AddProgress(0.5f);
    bar.Tick(c.dt, false, false, nullptr);
    EXPECT_NEAR(bar.shownProgress, 0.5f * c.share, 1e-5) << c.dt;
  }
  battle_loading::Bar bar;
  bar.AddProgress(0.7f);
  bar.AddProgress(0.7f);
  EXPECT_EQ(bar.targetProgress, 1.0f);
  std::string label;
  bar.shownProgress = 0.456f;
  // The label is cut, not rounded, and uses the value from before this tick moves the bar: 0.456
  // gives 45%.
  EXPECT_FALSE(bar.Tick(0.01f, false, true, &label));
  EXPECT_EQ(label, "45%");
  // A reconnection empties a server fight's bar, not a stage fight's.
  bar.battleType = 3;
  bar.Tick(0.05f, true, true, nullptr);
  EXPECT_EQ(bar.targetProgress, 0);
  battle_loading::Bar stage;
  stage.AddProgress(0.95f);
  stage.Tick(0.05f, true, true, nullptr);
  EXPECT_GT(stage.shownProgress, 0);
  // The stage screen hides past 98 %.
  stage.AddProgress(1.0f);
  bool hidden = false;
  // Each 0.1 s tick closes 0.4 of the gap, so starting from 0.19 the gap falls below 0.02 after
  // eight ticks, well within the hundred allowed.
  for (int i = 0; i < 100 && !hidden; ++i) hidden = stage.Tick(0.1f, false, true, nullptr);
  EXPECT_TRUE(hidden);
  EXPECT_GE(stage.shownProgress, 0.98f);
}

TEST(BattleLoadingTest, DuelHeadsReadTheParallelListsSafely) {
  auto table = core::Value::MakeMap();
  auto list = [](std::vector<int> values) {
    auto v = core::Value::MakeList();
    for (int x : values) v.AsList().push_back(core::Value(x));
    return v;
  };
  // The ids decide how many rows there are. The third list has one entry only, so partner 102 gets
  // 0 there and keeps its other values. A prefix without lists, or a null table, gives no rows.
  table.AsMap().Set("selfPartnerIds", list({101, 102}));
  table.AsMap().Set("selfPartnerLvs", list({10, 20}));
  table.AsMap().Set("selfPartnerShengXings", list({1}));
  table.AsMap().Set("selfPartnerShengPins", list({3, 4}));
  auto rows = battle_loading::DuelHeads(table, "self");
  using Row = battle_loading::HeadRow;
  EXPECT_EQ(rows, (std::vector<Row>{{101, 10, 1, 3}, {102, 20, 0, 4}}));
  EXPECT_TRUE(battle_loading::DuelHeads(table, "target").empty());
  EXPECT_TRUE(battle_loading::DuelHeads(core::Value(), "self").empty());
}

}  // namespace
}  // namespace boot
