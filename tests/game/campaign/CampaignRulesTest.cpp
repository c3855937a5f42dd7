// The campaign screens' rules as tables: chapter lists and the page window, card looks, gift boxes and dots, node
// and stage looks, attempts labels, resets, sweep counts, drops, the bounded recommendation and star-gift slots.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "game/campaign/CampaignRules.h"
#include "game/rules/StageRules.h"

namespace {

using namespace game::campaign;

// The lists are compared in order, because the first page is the one that counts most. With top
// 1005 and current 1002 the current chapter leads, then the next, then the one before. From 1004
// on, the list runs down from the top instead. Chapter 1000 is the floor, so a low top gives fewer
// than three pages.
TEST(CampaignRules, ChapterListsOfTheThreeModes) {
  struct Case {
    int32_t top, current;
    std::vector<int32_t> pages;
  } cases[] = {
      {1005, 1002, {1002, 1003, 1001}}, {1005, 1004, {1005, 1004, 1003}}, {1005, 1005, {1005, 1004, 1003}},
      {1005, 1000, {1000, 1001, 1002}}, {1001, 1000, {1001, 1000}},       {1000, 1000, {1000}},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalChapterList(c.top, c.current), c.pages) << c.top << "/" << c.current;
  // Builds an "is this chapter open" test for the harder modes. The inner lambda copies last, so
  // it stays valid after openUpTo has returned.
  auto openUpTo = [](int32_t last) { return [last](int32_t c) { return c <= last; }; };
  // Chapter 1004 is the top but closed, so the list starts at 1003 and counts down three pages. In
  // the next check the top 1001 is the bound although chapters up to 1010 are open, and the list
  // stops at 1000.
  EXPECT_EQ(HarderChapterList(1004, openUpTo(1003)), (std::vector<int32_t>{1003, 1002, 1001}));
  EXPECT_EQ(HarderChapterList(1001, openUpTo(1010)), (std::vector<int32_t>{1001, 1000}));
  EXPECT_EQ(LastOpenChapter(1006, openUpTo(1003)), 1003);
  // No chapter from 1000 up passes the test here, yet the answer is 1000: callers get the first
  // chapter rather than a "none" value.
  EXPECT_EQ(LastOpenChapter(1006, openUpTo(999)), 1000);
}

TEST(CampaignRules, ThePageWindowKeepsThreePagesAroundTheCurrentChapter) {
  auto open = [](int32_t) { return true; };
  // Pages 1001..1003 with 1002 current; the top is 1006.
  PageWindow w{1002, 1001, 1003, {1001, 1002, 1003}};
  // The flag is the direction: true steps to the next chapter, false to the one before. The window
  // is changed in place, so the backward step further down starts from what this one leaves:
  // current 1003, pages 1002 to 1004.
  ShiftPageWindow(w, true, 1006, open);  // 1003 is the window's end: 1001 goes, 1004 comes
  EXPECT_EQ(w.current, 1003);
  EXPECT_EQ(w.pages, (std::set<int32_t>{1002, 1003, 1004}));
  EXPECT_EQ(w.minChapter, 1002);
  EXPECT_EQ(w.maxChapter, 1004);
  ShiftPageWindow(w, false, 1006, open);  // back at the window's start: pages from the max up go, 1001 comes
  EXPECT_EQ(w.current, 1002);
  EXPECT_EQ(w.pages, (std::set<int32_t>{1001, 1002, 1003}));
  // From the first chapter back nothing goes below it.
  PageWindow first{1001, 1000, 1002, {1000, 1001, 1002}};
  // The step lands on 1000, the window's start, where a page 999 would be due. None is made, and
  // the maximum stays at 1002, so the first three chapters remain loaded.
  ShiftPageWindow(first, false, 1006, open);
  EXPECT_EQ(first.current, 1000);
  EXPECT_EQ(first.maxChapter, 1002);
  EXPECT_EQ(first.minChapter, 1000);
  // At the top nothing new is made.
  PageWindow top{1005, 1004, 1006, {1004, 1005, 1006}};
  // Chapter 1006 is both the window's end and the top. As no 1007 can come, 1004 must not go
  // either, or the window would shrink to two pages.
  ShiftPageWindow(top, true, 1006, open);
  EXPECT_EQ(top.current, 1006);
  EXPECT_EQ(top.pages, (std::set<int32_t>{1004, 1005, 1006}));
}

// The style follows the remainder of the position by three: 7 gives 1, 12 and 30 give 0, 2 gives
// 2. The digits are two separate strings with a leading zero below ten, so 7 becomes "0" and "7".
TEST(CampaignRules, CardStyleDigitsAndColours) {
  struct Case {
    int32_t pos, style;
    std::string first, second;
    std::string_view number;
  } cases[] = {
      {7, 1, "0", "7", "[d81a21]"},
      {12, 0, "1", "2", "[4888fd]"},
      {2, 2, "0", "2", "[f67d10]"},
      {30, 0, "3", "0", "[4888fd]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardStyle(c.pos), c.style) << c.pos;
    EXPECT_EQ(CardDigits(c.pos), std::make_pair(c.first, c.second)) << c.pos;
    // The colours are looked up with the expected style, not with the result of CardStyle, so a
    // wrong style fails its own check and leaves this one readable.
    EXPECT_EQ(CardColoursFor(c.style).number, c.number) << c.pos;
  }
}

TEST(CampaignRules, TheCardsGiftBox) {
  // Star thresholds of the gifts: an ordinary chapter has three, the first chapter one. The state
  // at the same index tells whether that gift is taken, 2 meaning claimed and 0 not yet.
  const std::vector<int32_t> three = {5, 10, 15}, one = {5};
  struct Case {
    bool record, first;
    int32_t stars;
    // Without a record the box stays still even at 20 stars. With 2, 2, 0 the third gift is open:
    // 14 stars miss its threshold of 15, and 15 reach it and animate the box. The sprite changes
    // to fubenGiftL once each gift that counts is claimed.
    GiftStates states;
    bool unclaimedStage;
    std::string_view sprite;
    bool animate;
  } cases[] = {
      {false, false, 20, {}, false, "fubenGiftH", false},
      {true, true, 5, {{2, 0, 0}}, false, "fubenGiftL", false},
      {true, true, 5, {{2, 0, 0}}, true, "fubenGiftH", true},  // a cleared stage's reward waits
      {true, true, 4, {{0, 0, 0}}, false, "fubenGiftH", false},
      {true, false, 10, {{2, 0, 0}}, false, "fubenGiftH", true},
      {true, false, 14, {{2, 2, 0}}, false, "fubenGiftH", false},
      {true, false, 15, {{2, 2, 0}}, false, "fubenGiftH", true},
      {true, false, 15, {{2, 2, 2}}, false, "fubenGiftL", false},
  };
  for (const auto& c : cases) {
    // The threshold list decides how many states count. In the first chapter it has one entry, so
    // 2, 0, 0 already means everything is taken, and the two trailing zeros are ignored.
    const auto look = CardGiftBox(c.record, c.first, c.stars, c.first ? one : three, c.states, c.unclaimedStage);
    EXPECT_EQ(look.sprite, c.sprite) << c.stars;
    EXPECT_EQ(look.animate, c.animate) << c.stars;
  }
  // The first gift is claimed, so the answer rests on the second: 10 stars meet its threshold
  // exactly, 9 do not.
  EXPECT_TRUE(GiftClaimable(1, false, 10, three, GiftStates{{2, 0, 0}}));
  EXPECT_FALSE(GiftClaimable(1, false, 9, three, GiftStates{{2, 0, 0}}));
  EXPECT_FALSE(GiftClaimable(2, false, 9, {10}, GiftStates{}));
  EXPECT_TRUE(GiftClaimable(2, false, 10, {10}, GiftStates{}));
}

// Both conditions must hold for an open card. Level 30 does not open 1001 while the highest
// chapter is 1000, and reaching 1001 does not help at level 9 when 10 is needed. Equality is
// enough on both sides.
TEST(CampaignRules, ACardIsLockedPastTheHighestChapterOrAboveTheLevel) {
  struct Case {
    int32_t chapter, highest, level, needed;
    bool locked;
  } cases[] = {
      {1000, 1000, 1, 1, false},   {1001, 1000, 30, 1, true}, {1001, 1001, 9, 10, true},
      {1001, 1001, 10, 10, false}, {1000, 1003, 5, 1, false},
  };
  for (const auto& c : cases) {
    const CardLock lock = CardLockFor(c.chapter, c.highest, c.level, c.needed);
    EXPECT_EQ(lock.locked, c.locked) << c.chapter << " " << c.highest << " " << c.level;
    EXPECT_EQ(lock.portraitMask, c.locked ? "MaskHeibai" : "Mask");
  }
}

TEST(CampaignRules, TheChestDotOfEachMode) {
  // Chapter 1001's normal stages 10006..10008, a chest on 10007; the mode's highest stage 10008.
  const auto chapter = [](int32_t mode) {
    // The base chapter shows no dot, so a dot in a row below can come only from that row's change.
    // Stage 10008 has an unclaimed chest, but it is the highest stage, still to be cleared, and
    // does not count.
    ChapterChests c;
    c.mode = mode;
    c.highest = 10008;
    c.stages = {{10006, false}, {10007, true}, {10008, true}};
    c.claimed = {10007};
    return c;
  };
  struct Case {
    std::string_view what;
    // Edits a fresh base chapter. Gift state 1 means ready and 2 claimed. Rows that keep mode 1
    // test the normal campaign; the others switch to 2 for elite or 3 for hard first.
    std::function<void(ChapterChests&)> change;
    bool dot;
  } cases[] = {
      {"nothing waits", [](ChapterChests&) {}, false},
      {"gift 1 ready", [](ChapterChests& c) { c.gifts.gift[0] = 1; }, true},
      {"gift 3 ready", [](ChapterChests& c) { c.gifts.gift[2] = 1; }, true},
      {"gift 3 of the first chapter", [](ChapterChests& c) { c.gifts.gift[2] = 1, c.firstChapter = true; }, false},
      {"gift 2 claimed", [](ChapterChests& c) { c.gifts.gift[1] = 2; }, false},
      {"a cleared stage's chest", [](ChapterChests& c) { c.claimed.clear(); }, true},
      {"the current stage's chest", [](ChapterChests& c) { c.highest = 10007, c.claimed.clear(); }, false},
      {"a special stage in normal",
       [](ChapterChests& c) {
         // Special stages raise the dot in elite mode alone, so three stars on one change nothing
         // here.
         c.specialStars = {{20118, 3}};
       },
       false},
      {"elite: the chapter chest", [](ChapterChests& c) { c.mode = 2, c.eliteChestReady = true; }, true},
      {"elite: a three-star special",
       [](ChapterChests& c) {
         c.mode = 2, c.specialStars = {{20118, 3}};
       },
       true},
      {"elite: a two-star special",
       [](ChapterChests& c) {
         c.mode = 2, c.specialStars = {{20118, 2}};
       },
       false},
      {"elite: a claimed special",
       [](ChapterChests& c) {
         // Stage 10007 is already in the base chapter's claimed list, and that list covers special
         // stages too, so its three stars no longer raise the dot.
         c.mode = 2, c.specialStars = {{10007, 3}};
       },
       false},
      {"elite: gift state of hard", [](ChapterChests& c) { c.mode = 2, c.gifts.gift[0] = 1; }, false},
      {"hard: its gift", [](ChapterChests& c) { c.mode = 3, c.gifts.gift[0] = 1; }, true},
  };
  for (const auto& c : cases) {
    ChapterChests chests = chapter(1);
    c.change(chests);
    EXPECT_EQ(ChapterChestDot(chests), c.dot) << c.what;
  }
}

// No stars still draw a tenth of the bar, and 30 of 15 stop at a full one. The zero maximum has to
// be caught before the division and gives 0, not the 0.1 floor.
TEST(CampaignRules, StarRatioIsClampedAndAZeroMaximumGivesZero) {
  EXPECT_FLOAT_EQ(StarRatio(0, 15), 0.1f);
  EXPECT_FLOAT_EQ(StarRatio(15, 15), 1.0f);
  EXPECT_FLOAT_EQ(StarRatio(30, 15), 1.0f);
  EXPECT_FLOAT_EQ(StarRatio(6, 15), 0.4f);
  EXPECT_FLOAT_EQ(StarRatio(6, 0), 0.0f);
}

TEST(CampaignRules, NodeAndStageLooksPerMode) {
  struct Case {
    // The entry is the saved star count, with 0 for none. Below the highest stage a missing entry
    // counts as three stars. On the highest stage an entry of 3 means cleared, while 2 leaves it
    // current with no stars drawn.
    int32_t battle, highest, entry;
    NodeState state;
    int32_t stars;
  } nodes[] = {
      {10001, 10003, 0, NodeState::Cleared, 3}, {10001, 10003, 2, NodeState::Cleared, 2},
      {10003, 10003, 3, NodeState::Cleared, 3}, {10003, 10003, 2, NodeState::Current, 0},
      {10004, 10003, 0, NodeState::Locked, -1},
  };
  for (const auto& c : nodes) {
    const auto look = NodeLookFor(c.battle, c.highest, c.entry);
    EXPECT_EQ(look.state, c.state) << c.battle << "/" << c.entry;
    EXPECT_EQ(look.stars, c.stars) << c.battle << "/" << c.entry;
  }
  EXPECT_EQ(DetailStars(10001, 10003, 0), 3);  // cleared without an entry: three stars and the sweeps
  EXPECT_EQ(DetailStars(10001, 10003, 2), 2);
  EXPECT_EQ(DetailStars(10003, 10003, 0), 0);
  struct StageCase {
    int32_t battle, highest, entry;
    bool open, sweep;
    int32_t stars;
  } stages[] = {
      {20002, 20003, 0, true, true, 3},  {20002, 20003, 2, true, false, 2}, {20003, 20003, 3, true, true, 3},
      {20002, 20003, 3, true, true, 3},  // a three-star stage below the highest: swept too
      {20003, 20003, 2, true, false, 2}, {20003, 20003, 0, true, false, 0}, {20004, 20003, 0, false, false, 0},
  };
  for (const auto& c : stages) {
    // Unlike the node look, this one keeps the saved stars of the highest stage, so an entry of 2
    // shows 2, and a closed stage gives 0 rather than -1. Sweeping needs three stars, counted or
    // assumed.
    const auto look = ChapterStageLook(c.battle, c.highest, c.entry);
    EXPECT_EQ(look.open, c.open) << c.battle << "/" << c.entry;
    EXPECT_EQ(look.sweep, c.sweep) << c.battle << "/" << c.entry;
    EXPECT_EQ(look.stars, c.stars) << c.battle << "/" << c.entry;
  }
}

// The argument is the number of attempts used, so 1 leaves 2 of 3. With none left the zero turns
// red, and the elite label has a space after it that the hard one lacks; both strings are compared
// exactly.
TEST(CampaignRules, AttemptsLabelsOfEliteAndHard) {
  EXPECT_EQ(EliteAttemptsText(0), "3/3");
  EXPECT_EQ(EliteAttemptsText(1), "2/3");
  EXPECT_EQ(EliteAttemptsText(3), "[ff0000]0 [-]/3");
  EXPECT_EQ(HardAttemptsText(1), "2/3");
  EXPECT_EQ(HardAttemptsText(3), "[ff0000]0[-]/3");
}

TEST(CampaignRules, ResetsByVipTheirPriceAndTheOffer) {
  // Sampled around the steps of the table: several levels share a value up to 15, then each level
  // from 16 to 20 adds one. Levels 25 and 30 both give 16, the ceiling.
  const std::map<int32_t, int32_t> allowance = {{0, 1},  {1, 2},   {2, 3},   {4, 3},   {5, 4},   {8, 4},
                                                {9, 5},  {12, 5},  {13, 6},  {15, 6},  {16, 7},  {17, 8},
                                                {18, 9}, {19, 10}, {20, 11}, {24, 15}, {25, 16}, {30, 16}};
  for (const auto& [vip, resets] : allowance) EXPECT_EQ(game::rules::ResetsForVip(vip), resets) << vip;
  EXPECT_EQ(game::rules::ResetCost(0), 20);
  EXPECT_EQ(game::rules::ResetCost(1), 50);
  EXPECT_EQ(game::rules::ResetCost(2), 100);
  EXPECT_EQ(game::rules::ResetCost(3), 150);
  EXPECT_EQ(ResetOfferFor(0, 0, 15), ResetOffer::Confirm);
  // Six resets are used up at both levels. Level 14 is below the top level 15 passed in, so a
  // higher VIP level is offered; at 15 there is nothing left to offer.
  EXPECT_EQ(ResetOfferFor(14, 6, 15), ResetOffer::Vip);
  EXPECT_EQ(ResetOfferFor(15, 6, 15), ResetOffer::NoMore);
}

TEST(CampaignRules, SweepCounts) {
  struct Case {
    int32_t mapType, fbType, count, again;
  } cases[] = {{1, 1, 10, 10}, {1, 1, 1, 1}, {2, 1, 10, 3}, {2, 3, 3, 3}, {3, 3, 3, 3}, {3, 2, 10, 10}, {4, 1, 5, 5}};
  // A repeat keeps the last count except where the map type allows less: type 2 with type 1 turns
  // 10 into 3.
  for (const auto& c : cases) EXPECT_EQ(SweepAgainCount(c.mapType, c.fbType, c.count), c.again) << c.mapType;
  EXPECT_EQ(SweepManyCount(2, 2), 3);
  EXPECT_EQ(SweepManyCount(3, 2), 10);
  EXPECT_EQ(SweepManyCount(3, 3), 3);
  EXPECT_EQ(SweepManyCount(1, 1), 0);
  EXPECT_EQ(SweepManyStaminaTimes(2), 10);
  EXPECT_EQ(SweepManyStaminaTimes(3), 3);
  for (int32_t n : {1, 3, 10}) EXPECT_TRUE(game::rules::SweepCountAllowed(n)) << n;
  // The allowed counts are a fixed set, not a range: 2 and 7 lie between allowed values and are
  // refused all the same.
  for (int32_t n : {0, -1, 2, 7, 11}) EXPECT_FALSE(game::rules::SweepCountAllowed(n)) << n;
}

TEST(CampaignRules, DropListsShowEachShownItemOnceFragmentFirst) {
  auto shown = [](int32_t id) { return id != 502; };
  // A fragment id of 0 means none, and zeros in the drop list are empty slots. The repeated 501
  // appears once.
  EXPECT_EQ(DropList(0, {0, 501, 501, 0}, true, shown), (std::vector<int32_t>{501}));
  // The fragment 503 moves to the front and is not listed again at its own place, while the hidden
  // 502 drops out.
  EXPECT_EQ(DropList(503, {501, 503, 502}, true, shown), (std::vector<int32_t>{503, 501}));
  EXPECT_EQ(DropList(502, {501}, true, shown), (std::vector<int32_t>{501}));   // a hidden fragment is not shown
  EXPECT_EQ(DropList(503, {501}, false, shown), (std::vector<int32_t>{503}));  // no generals: the fragment only
}

TEST(CampaignRules, TheRecommendationTriesEachGeneralOnceAndCanFindNone) {
  std::map<int32_t, std::vector<int32_t>> followers = {{1001, {1002}}, {1002, {1001}}, {1003, {1001}}, {1004, {}}};
  // Checks for the id first, since operator[] on the map would insert an empty entry for an
  // unknown general.
  auto of = [&](int32_t id) { return followers.count(id) ? followers[id] : std::vector<int32_t>{}; };
  int picks = 0;
  // Takes the last index, which makes the draw repeatable. For an n of 0 the subtraction would
  // wrap to the largest size_t, so an empty list has to be answered without using a draw.
  auto pick = [&](size_t n) {
    ++picks;
    return n - 1;
  };
  // The boss is in the list and becomes the target. The matches are the members whose own
  // followers name it: 1002 and 1003 both list 1001.
  auto r = Recommend({1001, 1002, 1003}, 1001, of, pick);
  EXPECT_TRUE(r.bossTarget);
  EXPECT_EQ(r.target, 1001);
  EXPECT_EQ(r.matches, (std::vector<int32_t>{1002, 1003}));
  // The boss is no general of the list: a member is drawn, the others tried in turn.
  r = Recommend({1004, 1003, 1001}, 2201, of, pick);
  EXPECT_FALSE(r.bossTarget);
  EXPECT_EQ(r.target, 1001);
  EXPECT_EQ(r.matches, (std::vector<int32_t>{1003}));
  // Nothing fits: no target, after one try of each.
  r = Recommend({1004}, 2201, of, pick);
  EXPECT_EQ(r.target, 0);
  EXPECT_TRUE(r.matches.empty());
  EXPECT_EQ(Recommend({}, 1001, of, pick).target, 0);
}

TEST(CampaignRules, StarGiftSlotsAndClearanceProgress) {
  EXPECT_EQ(StarGiftSlots(7), 5);
  EXPECT_EQ(StarGiftSlots(0), 0);
  EXPECT_EQ(StarGiftSlots(3), 3);
  // Stages count from 10000, so the target 10015 makes 16 in all. The highest stage 10007 is not
  // yet cleared, which leaves 10000 to 10006, seven stages.
  EXPECT_EQ(ClearanceProgress(10015, 10007), std::make_pair(7, 16));
  EXPECT_EQ(ClearanceProgress(10015, 10040), std::make_pair(16, 16));  // never past the target
  // The argument is 28799 seconds, 07:59:59 UTC or 15:59:59 at UTC+8, still day 0. The next check
  // is 16:00 UTC, where the day turns.
  EXPECT_EQ(game::rules::GameDay(16 * 3600 - 8 * 3600 - 1), 0);
  EXPECT_EQ(game::rules::GameDay(16 * 3600), 1);  // midnight UTC+8
}

}  // namespace
