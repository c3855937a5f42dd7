// The once-a-day marks of the event panels: dated, per player and server, read back by the red dots they clear.
#include "tests/game/home/RedDotTest.h"

namespace {

using namespace reddottest;

class SeenTodayMarksTest : public RedDotTest {
 protected:
  // The base set-up comes first, then the values over it. UID 55 and server 7 make up the "55_7_"
  // at the start of the mark keys, and the day is the number a mark made now must hold.
  void SetUp() override {
    RedDotTest::SetUp();
    global.gServerId = 7;
    Account(R"({"UID":55,"chargeTotal":0})");
    Table("ST_ShouChong", "mask,rmb\n1,6\n", "mask");
    Store(store::HuoDongRecord, R"({})");
    host.shown = {"ActivityBarPanel"};
    day = 20261230;
  }
  // A key that was never written reads as 0, the same as no mark.
  int Pref(std::string_view key) {
    for (const auto& [k, v] : prefs)
      if (k == key) return v;
    return 0;
  }
  // Counts whole-string matches among the recorded calls, so the name and the "/0" must both fit.
  int Count(std::string_view call) { return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call)); }
};

TEST_F(SeenTodayMarksTest, TheActivityPanelIsMarkedOnceADayAndTheBarRefreshedEachTime) {
  pn.Call("RefreshActivityRedDots");
  EXPECT_EQ(Bool(reddot::activityOnceDot), 1) << "never looked at";
  Clear();
  pn.Call("MarkPanelSeenToday", {Value(2)});
  EXPECT_EQ(Pref("55_7_Once_HuoDong"), 20261230);
  EXPECT_EQ(Bool(reddot::activityOnceDot), 0);
  EXPECT_EQ(Count("ActivityBarPanel.RefreshActivityDot/0"), 1) << "the activity dots ran again";
  EXPECT_EQ(Count("ActivityBarPanel.Refresh/0"), 1);
  Clear();
  // The other mark call, with the same kind, finds today's date already kept, so only the bar is
  // refreshed.
  pn.Call("MarkPanelViewedToday", {Value(2)});
  EXPECT_EQ(Count("ActivityBarPanel.RefreshActivityDot/0"), 0) << "a second mark the same day runs nothing";
  EXPECT_EQ(Count("ActivityBarPanel.Refresh/0"), 1);
}

TEST_F(SeenTodayMarksTest, AMarkFromTheSameDayAYearAgoIsNotToday) {
  // Only the year differs from today, so a comparison of month and day alone would wrongly clear
  // both dots.
  prefs = {{"55_7_Once_HuoDong", 20251230}, {"55_7_Once_ShouChong", 20251230}};
  pn.Call("RefreshActivityRedDots");
  EXPECT_EQ(Bool(reddot::activityOnceDot), 1);
  pn.Call("RefreshFirstChargeRedDot");
  EXPECT_EQ(Bool(reddot::firstChargeRedDot), 1);
  Clear();
  // Kind 0 writes the ShouChong key, 1 the KaiFuHuoDong key and 2 the HuoDong key.
  pn.Call("MarkPanelSeenToday", {Value(0)});
  EXPECT_EQ(Pref("55_7_Once_ShouChong"), 20261230);
  EXPECT_EQ(Bool(reddot::firstChargeRedDot), 0) << "looked at today, nothing to claim";
  pn.Call("MarkPanelSeenToday", {Value(1)});
  EXPECT_EQ(Pref("55_7_Once_KaiFuHuoDong"), 20261230);
  // Another kind marks nothing, yet the bar is refreshed.
  const auto before = prefs;
  Clear();
  pn.Call("MarkPanelSeenToday", {Value(3)});
  EXPECT_EQ(prefs, before);
  EXPECT_EQ(Count("ActivityBarPanel.Refresh/0"), 1);
}

TEST_F(SeenTodayMarksTest, TwoPlayersOrServersKeepTheirOwnMarks) {
  pn.Call("MarkPanelSeenToday", {Value(2)});
  global.gServerId = 8;
  pn.Call("RefreshActivityRedDots");
  EXPECT_EQ(Bool(reddot::activityOnceDot), 1) << "server 8 was not looked at";
  pn.Call("MarkPanelSeenToday", {Value(2)});
  Account(R"({"UID":56})");
  // Put out by hand, so the 1 expected below can only come from the refresh for player 56.
  pn.SetBool(reddot::activityOnceDot, false);
  pn.Call("RefreshActivityRedDots");
  EXPECT_EQ(Bool(reddot::activityOnceDot), 1) << "player 56 was not looked at";
  EXPECT_EQ(Pref("55_7_Once_HuoDong"), 20261230);
  EXPECT_EQ(Pref("55_8_Once_HuoDong"), 20261230);
  EXPECT_EQ(Pref("56_8_Once_HuoDong"), 0);
}

}  // namespace
