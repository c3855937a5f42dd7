// The stack's new-server events: the clock opens and ends them, each claim is judged from the stack's records and
// counters once per entry, and every refusal leaves the world as it was.
#include "devstack/Chat.h"
#include "devstack/EventCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/EventRules.h"
#include "game/rules/StageRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using devstacktest::CommandFixture;
using devstacktest::Value;
namespace kind = devstack::kind;
namespace ev = game::rules::event;

// Sends event commands through a command table and world under a clock set by hand, then checks
// the refusal code, the replies and the stored records. A test moves `now`, often sends 4028 so
// that the stack brings the activity record up to date, then makes its claim. Table-driven tests
// run their cases in order on one world, so a case builds on the level, bits and time left by
// those before it. The last test calls the shared rule functions directly.
constexpr int64_t kDay = 86400, kHour = 3600;

class EventCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    // The base comes first: the registration below needs its command table, and the opening time
    // needs its world.
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    // The callbacks capture the fixture, not the value of `now`, so assigning the field moves the
    // clock for the chat and the commands alike.
    chat = std::make_shared<devstack::Chat>([this] { return now; },
                                            [this](int64_t, const std::vector<std::string>& texts) {
                                              broadcasts.insert(broadcasts.end(), texts.begin(), texts.end());
                                              return true;
                                            });
    devstack::EventSettings settings;
    // The draw takes the upper bound instead of a random number, which makes the rebate test's 300
    // exact.
    settings.rebateDraw = [](int32_t, int32_t high) { return high; };
    devstack::RegisterEventCommands(
        table, tables.value(), [this] { return now; }, chat, settings);
    open = world->OpenTime();
    // 10:00 in UTC+8 of the opening's game day.
    dayStart = game::rules::GameDay(open) * kDay - 8 * kHour;
    // dayStart is midnight in UTC+8, so this is 02:00 UTC, with room left to move within the same
    // game day.
    now = dayStart + 10 * kHour;
    Account(R"({"createTime":)" + std::to_string(now - 60) + "}");
  }
  Value Activity() { return world->Record(player, kind::HuoDong).value(); }
  // The refusal code of a command (0 when it went through); its replies in `replies`.
  int Ret(std::string_view json, std::vector<Value>* replies = nullptr) {
    // A command can bring several replies. A negative "ret" in one of them decides, the last one
    // if there are several; zero or above counts as success.
    std::vector<Value> out = Run(json);
    int ret = 0;
    for (const Value& r : out)
      if (Int(r, "ret") < 0) ret = Int(r, "ret");
    // The caller's vector is replaced, not added to, so a reused one holds just the latest
    // command's replies.
    if (replies) *replies = std::move(out);
    return ret;
  }
  int Claim(int id, int type) {
    return Ret(R"({"func":4025,"id":)" + std::to_string(id) + R"(,"kaifuType":)" + std::to_string(type) + "}");
  }
  // Counts from the opening day's midnight, not from the present clock, so calls do not add up and
  // time may also go back: At(6, 10 * kHour) is 10:00 on the seventh day whatever came before.
  void At(int64_t dayOffset, int64_t seconds) { now = dayStart + dayOffset * kDay + seconds; }
  void Level(int level) { Account(R"({"LV":)" + std::to_string(level) + "}"); }
  std::shared_ptr<devstack::Chat> chat;
  std::vector<std::string> broadcasts;
  // Seconds since the epoch. `open` is the exact opening time, from which the opening event's end
  // counts; dayStart is the midnight before it, from which game days count.
  int64_t now = 0, open = 0, dayStart = 0;
};

TEST_F(EventCommandsTest, TheOpeningRunsItsSevenDaysFromTheServersOpening) {
  Ret(R"({"func":4028,"kaifuType":2})");
  Value a = Activity();
  EXPECT_EQ(Ints(a, "openingTasks"), (std::vector<int>{101, 102, 103, 104, 105}));
  EXPECT_EQ(Ints(a, "openingVipGifts"), (std::vector<int>{401, 402, 403}));
  EXPECT_EQ(Ints(a, "dailyGiftList"), (std::vector<int>{701}));
  EXPECT_EQ(EntryOf(a, "openingTime1", "1"), open + 7 * kDay);
  EXPECT_EQ(EntryOf(a, "progress", "11"), open + 7 * kDay) << "level group 0 ends with the event";
  EXPECT_EQ(EntryOf(a, "progress", "12"), open + 7 * kDay) << "level group 1";
  EXPECT_EQ(EntryOf(a, "progress", "1"), 1) << "the tasks count the level";
  // The end is already outside the event: at exactly open + 7 days the next upkeep empties the
  // lists.
  now = open + 7 * kDay;
  Ret(R"({"func":4028,"kaifuType":2})");
  EXPECT_TRUE(Ints(Activity(), "openingTasks").empty()) << "nothing on offer past the end";
  // Row 101 was on offer before, so the refusal is about the time and not about a bad entry.
  EXPECT_EQ(Claim(101, 1), devstack::kRetEventNotOffered);
}

TEST_F(EventCommandsTest, ClaimsAreJudgedOnceFromTheStacksCounters) {
  Ret(R"({"func":4028,"kaifuType":2})");
  // The order matters: level 5 stays set after the case that needs it, the clock jumps ahead
  // twice, and a claim paid in one case is what the next finds already claimed.
  struct Case {
    const char* what;
    std::function<void()> before;
    int id, type, ret;
  } cases[] = {
      {"an unreached task", [] {}, 101, 1, devstack::kRetEventNotReached},
      {"a type the row does not have", [] {}, 101, 5, devstack::kRetEventBadEntry},
      {"no such row", [] {}, 99, 1, devstack::kRetEventBadEntry},
      {"a rank row is not claimed by hand", [] {}, 201, 2, devstack::kRetEventBadEntry},
      {"level 5 reaches it", [this] { Level(5); }, 101, 1, 0},
      {"a second claim", [] {}, 101, 1, devstack::kRetEventClaimed},
      {"a sub-task on the charged amount", [] {}, 501, 5, devstack::kRetEventNotReached},
      {"seven days: day 1's level row", [] {}, 2000, 1, 0},
      {"seven days: day 2's row on day 1", [] {}, 2001, 1, devstack::kRetEventTooEarly},
      {"seven days: a kind-32 boss outside the record is not beaten", [this] { At(6, 10 * kHour); }, 8000, 32,
       devstack::kRetEventNotReached},
      {"seven days: day 7's login row on the second login day", [] {}, 3002, 11, devstack::kRetEventNotReached},
      {"seven days: day 7's login row (mask 31) at seven login days",
       [this] { Account(R"({"retentionProgress":{"7":7,"13":)" + std::to_string(game::rules::GameDay(now)) + "}}"); },
       3002, 11, 0},
      {"seven days: one general of a star or more", [] {}, 4000, 36, 0},
      {"after the seven days", [this] { At(8, 10 * kHour); }, 2002, 1, devstack::kRetEventNotOffered},
      {"a level gift not bought", [] {}, 1001, 9, devstack::kRetEventNotBought},
      {"a bought level gift",
       [this] {
         Value a = Activity();
         // Replaces the whole word instead of adding a bit. It then holds the bought bit of place
         // 1 and nothing else, which lets the last check compare it exactly.
         a.AsMap().Get("progress")->AsMap().Set("41", Value(1 << ev::LevelGiftBoughtBit(1)));
         ASSERT_TRUE(world->SaveRecord(player, kind::HuoDong, a));
       },
       1001, 9, 0},
      {"the same gift again", [] {}, 1001, 9, devstack::kRetEventClaimed},
  };
  for (const Case& c : cases) {
    c.before();
    Ret(R"({"func":4028,"kaifuType":2})");  // the clock's upkeep first: a refusal must change nothing after it
    const std::string before = Snapshot({kind::HuoDong});
    std::vector<Value> replies;
    EXPECT_EQ(Ret(R"({"func":4025,"id":)" + std::to_string(c.id) + R"(,"kaifuType":)" + std::to_string(c.type) + "}",
                  &replies),
              c.ret)
        << c.what;
    if (c.ret != 0) {
      EXPECT_EQ(Snapshot({kind::HuoDong}), before) << c.what;
    } else {
      EXPECT_FALSE(Find(replies, 6).IsNull()) << c.what << ": the reward notice";
      EXPECT_FALSE(Find(replies, 4000, 4026).IsNull()) << c.what << ": the plain reply that ends the wait";
    }
  }
  const Value a = Activity();
  EXPECT_EQ(EntryOf(a, "progress", "2"), 1 << 1) << "task 101's bit";
  // Row 2000 has type 1 and mask 0, which gives word 72; bit 0 alone makes the value 1.
  EXPECT_EQ(EntryOf(a, "progress", std::to_string(ev::SevenDayClaimedWord(1, 0))), 1) << "row 2000, mask 0";
  // Bit 31 is the sign bit of a 32-bit int. The cast makes -2147483648 and 2147483648 compare
  // alike, so it does not matter whether the word is read back signed.
  EXPECT_EQ(static_cast<uint32_t>(EntryOf(a, "progress", "93")), 1u << 31) << "mask 31 is in the next word";
  EXPECT_EQ(EntryOf(a, "progress", "41"), (1 << ev::LevelGiftBoughtBit(1)) | (1 << ev::LevelGiftClaimedBit(1)));
}

TEST_F(EventCommandsTest, TheRebateUsesItsTiersInOrderAndBroadcastsEach) {
  Account(R"({"vip":0,"gmoney":0,"gmoneyFree":1000})");
  std::vector<Value> replies;
  ASSERT_EQ(Ret(R"({"func":4026})", &replies), 0);
  const Value result = Find(replies, 4000, 4027);
  EXPECT_EQ(Int(result, "addGMoney"), 300);
  EXPECT_EQ(Int(result, "subGMoney"), 100);
  EXPECT_EQ(Int(result, "zuanShiGongFanFlag"), 1);
  // 1000 held, less the 100 taken, plus the 300 drawn, gives 1200.
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 1200);
  EXPECT_EQ(EntryOf(Activity(), "progress", "3"), 1);
  ASSERT_EQ(broadcasts.size(), 1u) << "the rebate's broadcast";
  EXPECT_NE(broadcasts[0].find("300"), std::string::npos) << broadcasts[0];
  EXPECT_EQ(Ret(R"({"func":4026})"), devstack::kRetEventVipTooLow) << "tier 2 needs VIP 2";
  // VIP 4 is enough for tier 2, so the 200 diamonds are now what stops the request and the refusal
  // changes with it.
  Account(R"({"vip":4,"gmoneyFree":200})");
  EXPECT_EQ(Ret(R"({"func":4026})"), devstack::kRetEventDiamonds);
  // Enough for the two remaining tiers in a row, with the VIP from before still in force. After
  // them the request finds no tier left.
  Account(R"({"gmoneyFree":5000})");
  ASSERT_EQ(Ret(R"({"func":4026})"), 0);
  ASSERT_EQ(Ret(R"({"func":4026})"), 0);
  EXPECT_EQ(Ret(R"({"func":4026})"), devstack::kRetEventAllClaimed);
}

TEST_F(EventCommandsTest, OpeningRanksAnswerForTheirTypes) {
  std::vector<Value> replies;
  ASSERT_EQ(Ret(R"({"func":4028,"kaifuType":3})", &replies), 0);
  const Value rank = Find(replies, 4000, 4029);
  EXPECT_EQ(Int(rank, "kaifuType"), 3);
  EXPECT_GT(Int(rank, "rank"), 0);
  EXPECT_EQ(Ret(R"({"func":4028,"kaifuType":4})"), devstack::kRetEventBadEntry);
}

TEST_F(EventCommandsTest, TheDailyLoginTakesOneDayAGameDayAndAVipSecondClaim) {
  // The cases follow one another: day 2 is paid on the next day, refused below its VIP, paid again
  // at VIP 2, and the last try finds both claims used.
  struct Case {
    const char* what;
    int64_t dayOffset;
    int vip, day, ret;
  } cases[] = {
      {"day 1", 0, 0, 1, 0},
      {"day 2 the same day", 0, 0, 2, devstack::kRetEventTooEarly},
      {"day 1's second claim: it has none", 0, 9, 1, devstack::kRetEventClaimed},
      {"day 3, two ahead", 1, 0, 3, devstack::kRetEventTooEarly},
      {"day 2 the next day", 1, 0, 2, 0},
      {"day 2 again below its VIP", 1, 1, 2, devstack::kRetEventVipTooLow},
      {"day 2 again at VIP 2", 1, 2, 2, 0},
      {"day 2 a third time", 1, 2, 2, devstack::kRetEventClaimed},
      {"a day the table lacks", 2, 0, 99, devstack::kRetEventBadEntry},
  };
  for (const Case& c : cases) {
    At(c.dayOffset, 10 * kHour);
    Account(R"({"vip":)" + std::to_string(c.vip) + "}");
    Ret(R"({"func":4028,"kaifuType":2})");
    const std::string before = Snapshot();
    std::vector<Value> replies;
    EXPECT_EQ(Ret(R"({"func":2501,"DayLogin":)" + std::to_string(c.day) + "}", &replies), c.ret) << c.what;
    if (c.ret != 0) {
      EXPECT_EQ(Snapshot(), before) << c.what;
    } else {
      EXPECT_FALSE(Find(replies, 2500, 2502).IsNull()) << c.what;
    }
  }
  // Day 2 was paid twice but stands here once, so this list alone cannot tell whether the second
  // claim is used.
  EXPECT_EQ(Ints(Stored(), "dayLoginList"), (std::vector<int>{1, 2}));
}

TEST_F(EventCommandsTest, RetentionJudgesEachTypeByItsCounter) {
  // An empty `account` leaves the account as earlier cases made it. In the level cases position p
  // asks for level p + 1, so position 31 needs level 32.
  struct Case {
    const char* what;
    int64_t dayOffset, seconds;
    std::string account;
    int func, pos, ret;
  } cases[] = {
      {"five minutes online before they pass", 0, 5 * kHour + 60, "", 2803, 1, devstack::kRetEventNotReached},
      {"five minutes online", 0, 5 * kHour + 301, "", 2803, 1, 0},
      {"breakfast at 5:59", 0, 5 * kHour + 59 * 60, "", 2805, 1, devstack::kRetEventTooEarly},
      {"breakfast at 11:59", 0, 11 * kHour + 59 * 60, "", 2805, 1, 0},
      {"breakfast twice", 0, 11 * kHour + 59 * 60, "", 2805, 1, devstack::kRetEventClaimed},
      {"lunch at 12:00", 0, 12 * kHour, "", 2805, 2, 0},
      {"dinner claimed late at 21:00", 0, 21 * kHour, "", 2805, 3, 0},
      {"supper at 21:00", 0, 21 * kHour, "", 2805, 4, 0},
      {"login day 2 on day 1", 0, 21 * kHour, "", 2801, 2, devstack::kRetEventNotReached},
      {"login day 1", 0, 21 * kHour, "", 2801, 1, 0},
      {"level 2 at level 1", 0, 22 * kHour, R"({"LV":1})", 2807, 1, devstack::kRetEventNotReached},
      {"level 2", 0, 22 * kHour, R"({"LV":2})", 2807, 1, 0},
      {"level 32 (position 31, the second word)", 0, 22 * kHour, R"({"LV":40})", 2807, 31, 0},
      {"a position past the type", 0, 22 * kHour, "", 2807, 151, devstack::kRetEventBadEntry},
      {"charged 60", 0, 22 * kHour, R"({"values":{"106":60}})", 2809, 1, 0},
      {"the meals paid out whole", 0, 22 * kHour, "", 2811, 3, 0},
      {"and not twice", 0, 22 * kHour, "", 2811, 3, devstack::kRetEventClaimed},
      {"login days not all claimed", 0, 22 * kHour, "", 2811, 1, devstack::kRetEventNotReached},
      {"login day 2 the next day", 1, 9 * kHour, "", 2801, 2, 0},
      {"the next day's breakfast", 1, 9 * kHour, "", 2805, 1, 0},
  };
  // Online time counts from here: at 5:01 it is 60 seconds and refused, at 5:05:01 it is 301 and
  // enough.
  At(0, 5 * kHour);
  Ret(R"({"func":4028,"kaifuType":2})");  // the session starts at 5:00
  for (const Case& c : cases) {
    At(c.dayOffset, c.seconds);
    if (!c.account.empty()) Account(c.account);
    Ret(R"({"func":4028,"kaifuType":2})");
    const std::string before = Snapshot();
    // The commands name this argument differently; under a wrong name the case would test a
    // missing argument, not the position.
    const std::string member = c.func == 2801 ? "SevenDay" : c.func == 2811 ? "liuCunType" : "pos";
    std::vector<Value> replies;
    EXPECT_EQ(Ret(R"({"func":)" + std::to_string(c.func) + R"(,")" + member + R"(":)" + std::to_string(c.pos) + "}",
                  &replies),
              c.ret)
        << c.what;
    if (c.ret != 0) {
      EXPECT_EQ(Snapshot(), before) << c.what;
    } else {
      EXPECT_FALSE(Find(replies, 2800, c.func + 1).IsNull()) << c.what;
    }
  }
  EXPECT_EQ(Nested("retentionProgress", "8"), 1 << 1) << "position 31 is bit 1 of entry 8";
  EXPECT_EQ(Nested("retentionProgress", "7"), 2) << "two login days";
  // The four meals of the first day were all claimed. The value is 2 because their marks were
  // cleared before the new breakfast set bit 1.
  EXPECT_EQ(Nested("retentionProgress", "4"), 1 << 1) << "the day's meals start over";
}

TEST_F(EventCommandsTest, TheRaceRanksInThreeChunksAndPaysReachedTiers) {
  std::vector<Value> replies;
  ASSERT_EQ(Ret(R"({"func":3408})", &replies), 0);
  std::vector<int> finishes;
  // Walks the replies in order because the sequence is what counts: the chunks must arrive as 0,
  // 1, 2.
  for (const Value& r : replies)
    if (Int(r, "func") == 3400 && Int(r, "subFunc") == 3409) finishes.push_back(Int(r, "finish"));
  EXPECT_EQ(finishes, (std::vector<int>{0, 1, 2}));
  const Value first = Find(replies, 3400, 3409);
  EXPECT_EQ(Int(first, "dabiaoType"), 1);
  EXPECT_EQ(Int(first, "myRank"), 1);
  EXPECT_EQ(Int(first.AsMap().Get("MyGroup")->AsList()[0], "playerId"), player);
  EXPECT_EQ(EntryOf(Activity(), "targetRace", "29"), 1);
  EXPECT_EQ(EntryOf(Activity(), "targetRace", "30"), dayStart + kDay) << "to the next game day";

  EXPECT_EQ(Ret(R"({"func":3410,"DaBiaoType":1,"DaBiaoPos":1})"), devstack::kRetEventNotReached);
  // Level 10 meets the first tier's sum and falls short of the second, which is refused further
  // down.
  Merge(kind::Partner, R"({"level":10})");
  ASSERT_EQ(Ret(R"({"func":3410,"DaBiaoType":1,"DaBiaoPos":1})", &replies), 0) << "levels summing to 10";
  EXPECT_FALSE(Find(replies, 6).IsNull());
  EXPECT_EQ(Ret(R"({"func":3410,"DaBiaoType":1,"DaBiaoPos":1})"), devstack::kRetEventClaimed);
  EXPECT_EQ(Ret(R"({"func":3410,"DaBiaoType":1,"DaBiaoPos":2})"), devstack::kRetEventNotReached);
  EXPECT_EQ(Ret(R"({"func":3410,"DaBiaoType":15,"DaBiaoPos":1})"), devstack::kRetEventBadEntry);
  At(1, 10 * kHour);
  Ret(R"({"func":3408})", &replies);
  EXPECT_EQ(Int(Find(replies, 3400, 3409), "dabiaoType"), 2) << "a new race the next day";
}

TEST_F(EventCommandsTest, PaidPacksAreMarkedForTheirClaims) {
  // SetUp keeps its tables in a local, so this test opens the folder again to hand them to
  // CreditEventPack.
  auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
  ASSERT_TRUE(tables);
  Ret(R"({"func":4028,"kaifuType":2})");
  // Stands for a completed purchase. CreditEventPack edits the account it is given and leaves
  // saving that to the caller, while the activity record's bits need no save here.
  auto credit = [&](int chargeId) {
    Value account = Stored().CloneDeep();
    Value request = Value::MakeMap();
    devstack::CommandContext c{*world, player, request, "", {}, {}};
    ASSERT_TRUE(devstack::CreditEventPack(c, account, chargeId, *tables.value()));
    ASSERT_TRUE(world->SaveRecord(player, kind::Account, account));
  };
  const int held = Held(2002);
  credit(12);  // the daily gift
  EXPECT_EQ(Nested("dailyCounters", "69"), 1) << "slot 1 bought today";
  EXPECT_EQ(Held(2002), held + 2) << "its items paid";
  credit(17);  // group 1's second gift
  // Level gift groups have separate words, 41 for group 0 and 42 for group 1. Charge 17 is place 1
  // of group 1, so its bit appears in 42 and the check on 41 below still finds 0.
  EXPECT_EQ(EntryOf(Activity(), "progress", "42"), 1 << ev::LevelGiftBoughtBit(1));
  EXPECT_EQ(Claim(1004, 9), 0) << "a bought gift is claimed once";
  credit(3);  // diamonds only: no event pack
  EXPECT_EQ(EntryOf(Activity(), "progress", "41"), 0);
  At(1, 10 * kHour);
  Ret(R"({"func":4028,"kaifuType":2})");
  EXPECT_EQ(Nested("dailyCounters", "69"), 0) << "the daily gift is sold again the next day";
}

TEST(EventRules, SharedRules) {
  // Bit n of both masks stands for tier n, and bit 0 is unused. The result is the first unclaimed
  // tier from `from` on: 0b0110 has 1 and 2 claimed and gives 3. With 1 to 3 claimed it stays at
  // 3, and a start of 0 counts as 1.
  struct Tier {
    int from;
    int64_t reached, claimed;
    int tier;
  } tiers[] = {{1, 0, 0, 1},           {1, 0b0110, 0b0110, 3}, {1, 0b1110, 0b1110, 3},
               {2, 0b0010, 0b0010, 2}, {1, 0b0010, 0, 1},      {0, 0, 0, 1}};
  for (const Tier& t : tiers) EXPECT_EQ(ev::FindTier(t.from, t.reached, t.claimed), t.tier) << t.reached;
  // Positions are packed 30 to an entry: 1 to 30 in entry 5, 31 to 60 in 8, and so on to 150 in
  // 11. Position 61 has (61 - 1) / 30 = 2 full entries before it, so it is bit 1 of the third, 9.
  // Position 151 is out of range and comes back as entry 5 with the position itself as its bit.
  struct Bit {
    int position, entry, bit;
  } bits[] = {{1, 5, 1}, {30, 5, 30}, {31, 8, 1}, {60, 8, 30}, {61, 9, 1}, {150, 11, 30}, {151, 5, 151}};
  for (const Bit& b : bits) {
    EXPECT_EQ(ev::RetentionLevelBit(b.position).entry, b.entry) << b.position;
    EXPECT_EQ(ev::RetentionLevelBit(b.position).bit, b.bit) << b.position;
  }
  // No fixed step from type to type gives these words, since type 33 lies below type 15, so single
  // pairs are pinned.
  EXPECT_EQ(ev::SevenDayClaimedWord(1, 0), 72);
  EXPECT_EQ(ev::SevenDayClaimedWord(15, 3), 144);
  EXPECT_EQ(ev::SevenDayClaimedWord(33, 31), 136);
  // 16:00 UTC plus 8 hours is 24:00, which has to wrap to 0.
  EXPECT_EQ(ev::ServerHour(16 * 3600), 0) << "midnight in UTC+8";
  // The end of a window does not close its claim: the retention test is still paid for dinner at
  // 21:00.
  EXPECT_EQ(ev::MealWindowOf(3)->end, 21);
  EXPECT_FALSE(ev::MealWindowOf(5));
  EXPECT_EQ(ev::LevelGiftOf(17)->group, 1);
  // Places count from zero, so a group's second gift is place 1.
  EXPECT_EQ(ev::LevelGiftOf(17)->place, 1);
  EXPECT_FALSE(ev::LevelGiftOf(12));
}

}  // namespace
