// The activity entry-state rule per kind: one table gives each entry's state (the stack's claim verdict), its row
// key and the kind's dot.
#include <gtest/gtest.h>

#include "game/rules/ActivityRules.h"

namespace {

namespace ar = game::rules::activity;
using ar::State;

// A fixed clock keeps the day cases exact: cycle starts are written as kNow minus a number of
// seconds, so one second either side of a day boundary can be tested.
constexpr int64_t kNow = 1'800'000'000;

struct Case {
  const char* what;
  // Filled by position: the kind comes second, the value to reach third, maskFlag fourth. The
  // optional fifth is a VIP level, which kind 12 requires: with 5 login days against 3, VIP 1
  // still leaves the entry in progress when it asks for 2.
  ar::Entry entry;
  // What claimed means depends on the kind. For kind 3 it is a count, so 2 earned and 1 claimed
  // leaves one to claim. For kinds 1, 5 and 6 it is a bit mask, and kind 6 is sold out on day 1
  // only when bits 1 and 2 are both set.
  ar::Standing standing;
  State state;
  // In kinds 1, 7 and 12 the key is a group plus maskFlag: 1000 when the value is reached, 1300
  // when it is short, 1400 when it is reached and claimed. A short entry whose bit is set is
  // Claimed in state but keeps its 1300 key. Kinds 4, 5, 6, 35 and 36 use the bare maskFlag.
  int32_t rowKey;
  // Follows the Claimable state except for kind 7: while its fund is not bought, VIP 2 or higher
  // lights the dot with nothing to claim, even when the level is short.
  bool dot;
};

TEST(ActivityRules, EntryStateRowKeyAndDotPerKind) {
  // Boundaries to keep: the mask bit wraps at 32, so maskFlag 32 tests bit 0. Kind 4 day N opens
  // at N - 1 days, and kind 5 tier N at VIP N - 1. Kind 39 reads maskFlag 102 as second stage, bit
  // 2, and checks it against progress2 and claimed2 instead of the first stage's fields.
  const Case cases[] = {
      {"kind 1 reached exactly", {1, 1, 100, 3}, {.progress = 100}, State::Claimable, 1003, true},
      {"kind 1 below", {1, 1, 100, 3}, {.progress = 99}, State::InProgress, 1303, false},
      {"kind 1 claimed", {1, 1, 100, 3}, {.progress = 500, .claimed = 1 << 3}, State::Claimed, 1403, false},
      {"kind 1 short, bit set", {1, 1, 100, 3}, {.progress = 99, .claimed = 1 << 3}, State::Claimed, 1303, false},
      {"maskFlag 32 is bit 0", {1, 1, 100, 32}, {.progress = 500, .claimed = 1}, State::Claimed, 1432, false},
      {"kind 3 earned twice, claimed once", {2, 3, 0, 0}, {.progress = 2, .claimed = 1}, State::Claimable, 0, true},
      {"kind 3 all claimed", {2, 3, 0, 0}, {.progress = 2, .claimed = 2}, State::Claimed, 0, false},
      {"kind 4 day 5 at 5 days", {3, 4, 0, 5}, {.progress = 5}, State::Claimable, 5, true},
      {"kind 4 day 6 at 5 days", {3, 4, 0, 6}, {.progress = 5}, State::Claimable, 6, true},
      {"kind 4 day 6 at 4 days", {3, 4, 0, 6}, {.progress = 4}, State::InProgress, 6, false},
      {"kind 5 tier 5 at VIP 4", {4, 5, 9800, 5}, {.vip = 4}, State::Claimable, 5, true},
      {"kind 5 tier 6 at VIP 4", {4, 5, 100, 6}, {.vip = 4}, State::InProgress, 6, false},
      {"kind 5 bought", {4, 5, 100, 5}, {.claimed = 1 << 5, .vip = 9}, State::Claimed, 5, false},
      {"kind 6 day 1 after 86400 s", {5, 6, 0, 1}, {.now = kNow, .start = kNow - 86400}, State::Claimable, 1, true},
      {"kind 6 day 2 after 86400 s", {5, 6, 0, 2}, {.now = kNow, .start = kNow - 86400}, State::InProgress, 2, false},
      {"kind 6 day 2 after 86401 s", {5, 6, 0, 2}, {.now = kNow, .start = kNow - 86401}, State::Claimable, 2, true},
      {"kind 6 one item bought",
       {5, 6, 0, 1},
       {.claimed = 0b10, .now = kNow, .start = kNow - 9},
       State::Claimable,
       1,
       true},
      {"kind 6 sold out", {5, 6, 0, 1}, {.claimed = 0b110, .now = kNow, .start = kNow - 9}, State::Claimed, 1, false},
      {"kind 6 no cycle", {5, 6, 0, 1}, {.now = kNow}, State::InProgress, 1, false},
      {"kind 7 not bought, VIP 2", {6, 7, 10, 1}, {.progress = 50, .vip = 2}, State::InProgress, 1001, true},
      {"kind 7 not bought, VIP 1", {6, 7, 10, 1}, {.progress = 50, .vip = 1}, State::InProgress, 1001, false},
      {"kind 7 not bought, level short", {6, 7, 10, 1}, {.progress = 5, .vip = 3}, State::InProgress, 1301, true},
      {"kind 7 bought", {6, 7, 10, 1}, {.progress = 50, .fundBought = true}, State::Claimable, 1001, true},
      {"kind 12 login days vs finishValue", {7, 12, 3, 9}, {.progress = 3}, State::Claimable, 1009, true},
      {"kind 12 below finishValue", {7, 12, 3, 2}, {.progress = 2}, State::InProgress, 1302, false},
      {"kind 12 below its VIP", {7, 12, 3, 1, 2}, {.progress = 5, .vip = 1}, State::InProgress, 1301, false},
      {"kind 36 day 2 at 86401 s", {8, 36, 0, 2}, {.now = kNow, .start = kNow - 86401}, State::Claimable, 2, true},
      {"kind 36 day 2 at 86400 s", {8, 36, 0, 2}, {.now = kNow, .start = kNow - 86400}, State::InProgress, 2, false},
      {"kind 36 bought in the future", {8, 36, 0, 0}, {.now = kNow, .start = kNow + 5}, State::InProgress, 0, false},
      {"kind 36 not bought", {8, 36, 0, 0}, {.now = kNow}, State::InProgress, 0, false},
      {"kind 39 first stage", {9, 39, 4, 2}, {.progress = 4}, State::Claimable, 1002, true},
      {"kind 39 second stage", {9, 39, 4, 102}, {.progress = 9, .progress2 = 4}, State::Claimable, 1002, true},
      {"kind 39 second stage claimed", {9, 39, 4, 102}, {.progress2 = 4, .claimed2 = 4}, State::Claimed, 1502, false},
      {"kind 39 second stage below", {9, 39, 4, 102}, {.progress = 9}, State::InProgress, 1402, false},
      {"kind 39 maskFlag 100", {9, 39, 1, 100}, {.progress = 9, .progress2 = 9}, State::InProgress, 1000, false},
      {"kind 39 first stage short, bit set", {9, 39, 4, 2}, {.progress = 3, .claimed = 4}, State::Claimed, 1302, false},
      {"kind 35 today's recharge", {10, 35, 60, 1}, {.progress = 60}, State::Claimable, 1, true},
      {"kind 13 has no entries to claim", {11, 13, 0, 0}, {.progress = 9}, State::InProgress, 0, false},
  };
  for (const Case& c : cases) {
    const ar::Verdict verdict = ar::EntryState(c.entry, c.standing);
    EXPECT_EQ(verdict.state, c.state) << c.what;
    EXPECT_EQ(ar::RowSortKey(c.entry, c.standing), c.rowKey) << c.what;
    // The list holds this one entry, so the dot can't come from a neighbour in the table.
    EXPECT_EQ(ar::KindDot(c.entry.kind, {c.entry}, c.standing), c.dot) << c.what;
    // Only kind 39 with maskFlag 100 must report a fault. It still gets a state and a key, so a
    // bad entry shows as in progress instead of stopping the list.
    EXPECT_EQ(verdict.fault.empty(), c.entry.kind != 39 || c.entry.maskFlag != 100) << c.what;
  }
  // The same progress with an entry present would be claimable. The dot therefore needs an entry,
  // not just a favourable standing.
  EXPECT_FALSE(ar::KindDot(3, {}, {.progress = 2})) << "kind 3 with no entries";
}

TEST(ActivityRules, RowsAndTabsOrderWithEqualKeysById) {
  // Each pair is key, then id. Id 9 is given before 4 under key 1300 and must come out after it,
  // which a sort that merely kept the input order would fail.
  EXPECT_EQ(ar::OrderRows({{1300, 9}, {1000, 7}, {1300, 4}, {1400, 1}, {1000, 8}}),
            (std::vector<int32_t>{7, 8, 4, 9, 1}));
  // The second argument decides first, and the first argument only breaks ties. The 102 against 36
  // check needs numeric order, as text would put 102 ahead.
  EXPECT_LT(ar::ActivitySortKey(2, 1), ar::ActivitySortKey(1, 2));
  EXPECT_GT(ar::ActivitySortKey(102, 1), ar::ActivitySortKey(36, 1));
  EXPECT_EQ(ar::DayNumber(0), 0);
  // Days round up: exactly 86400 seconds is still day 1 and one more second starts day 2. The kind
  // 6 and kind 36 rows above turn on the same second.
  EXPECT_EQ(ar::DayNumber(86400), 1);
  EXPECT_EQ(ar::DayNumber(86401), 2);
}

// The stored key carries the instance number, so an opened mark (stored value 0) stays off only
// for the same instance. When the instance changes from 4 to 5 the mark lights again, the old key
// is handed back to be forgotten and the current one is to be stored.
TEST(ActivityRules, NewMarkAndListCap) {
  struct MarkCase {
    const char* what;
    const char* prefixKey;
    const char* stored;
    int32_t storedInt;
    bool flag;
    const char* forget;
    bool store;
  } marks[] = {
      {"first sight", "p_LeiJiChongZhi", "", 0, true, "", true},
      {"same instance, not opened", "p_LeiJiChongZhi", "p_LeiJiChongZhi_5", 1, true, "", false},
      {"same instance, opened", "p_LeiJiChongZhi", "p_LeiJiChongZhi_5", 0, false, "", false},
      {"new instance after opening", "p_LeiJiChongZhi", "p_LeiJiChongZhi_4", 0, true, "p_LeiJiChongZhi_4", true},
  };
  for (const MarkCase& m : marks) {
    const ar::NewMarkStep step = ar::UpdateNewMark(m.prefixKey, m.stored, m.storedInt, "p_LeiJiChongZhi_5");
    EXPECT_EQ(step.flag, m.flag) << m.what;
    EXPECT_EQ(step.forget, m.forget) << m.what;
    EXPECT_EQ(step.storeCurrent, m.store) << m.what;
  }
  bool cut = false;
  EXPECT_EQ(ar::CapIds(std::vector<int32_t>(201, 7), cut).size(), 200u);
  EXPECT_TRUE(cut);
  // cut is still true from the call before, so this also proves that CapIds clears the flag when
  // nothing is dropped.
  EXPECT_EQ(ar::CapIds({1, 2}, cut).size(), 2u);
  EXPECT_FALSE(cut);
}

TEST(ActivityRules, EveryListedKindHasItsFields) {
  for (const ar::KindInfo& info : ar::kKinds) {
    // Compares addresses: FindKind must return the table's own row. Two rows with the same kind
    // number would fail here, because one lookup can't return both.
    EXPECT_EQ(ar::FindKind(info.kind), &info);
    if (info.shape == ar::Rewards::List || info.shape == ar::Rewards::Single) {
      EXPECT_FALSE(info.rewards.empty());
    }
  }
  // An unlisted kind gives a null pointer, so callers must check before reading a field.
  EXPECT_EQ(ar::FindKind(9), nullptr);
  EXPECT_EQ(ar::FindKind(1)->rewards, "activityRewards1");
  EXPECT_EQ(ar::FindKind(20)->rewards, "activity20");  // the dungeon pop-up reads this name
}

}  // namespace
