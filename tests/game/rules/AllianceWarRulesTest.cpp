// The alliance war's shared rules: phase bounds, marches and their durations, the camera's clamp, looks and model
// names, ranking keys, discounts, stars, the bidding window and lots, the quiz, the dice and paired lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/AllianceWarRules.h"

namespace {

namespace war = game::rules::allywar;
using war::Point;

TEST(AllianceWarRules, PhaseBounds) {
  // The argument is a signed number of seconds. 3599 down to 1 is phase 1, 0 down to -3599 is
  // phase 2, and an hour or more on either side is phase 0, so both outer bounds are exclusive.
  const std::pair<int64_t, int32_t> cases[] = {{3600, 0}, {3599, 1},  {1, 1},     {0, 2},
                                               {-1, 2},   {-3599, 2}, {-3600, 0}, {100000, 0}};
  for (const auto& [t, phase] : cases) EXPECT_EQ(war::WarPhase(t), phase) << t;
}

std::vector<Point> Walk(float x, float y, int line, bool attacker) {
  const war::Path path = war::MarchAlongLine(x, y, line, attacker);
  // Only the first count points belong to the march. Copying just those keeps unused slots of the
  // fixed storage out of the comparison.
  return {path.points.begin(), path.points.begin() + static_cast<std::ptrdiff_t>(path.count)};
}

TEST(AllianceWarRules, MarchesAlongTheLines) {
  struct Case {
    float x, y;
    int line;
    bool attacker;
    std::vector<Point> path;
  };
  const Point p1{-645, 20, 0.2f}, p2{-505.5f, 370, 3.7f}, p3{-580, 20, 0.2f}, p4{-505.5f, -400, -4},
      p5{505.5f, 370, 3.7f}, p6{580, 20, 0.2f}, p7{505.5f, -400, -4}, p8{645, 20, 0.2f};
  const Case cases[] = {
      {-700, 20, 1, true, {{-580, 20, 0.2f}, p2, p5, p6, p8}},
      {-550, 20, 1, true, {p2, p5, p6, p8}},
      {0, 370, 1, true, {p5, p6, p8}},
      {0, -400, 3, true, {p7, p6, p8}},
      {550, 20, 3, true, {p6, p8}},
      {600, 20, 3, true, {p8}},
      {645, 20, 1, true, {}},
      {-645, 50, 2, true, {{645, 50, 0.5f}}},
      {645, 50, 2, true, {}},
      {520, -400, 3, false, {p7, p4, p3, p1}},
      {700, 20, 1, false, {{580, 20, 0.2f}, p5, p2, p3, p1}},
      {0, 370, 1, false, {p2, p3, p1}},
      {-550, 20, 1, false, {p3, p1}},
      {-600, 20, 3, false, {p1}},
      {-645, 20, 3, false, {}},
      {300, -30, 2, false, {{-645, -30, -0.3f}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Walk(c.x, c.y, c.line, c.attacker), c.path) << c.x << " " << c.line;
}

TEST(AllianceWarRules, MarchDurationsAndCamera) {
  // 600 units in 5 seconds is a speed of 120. The flag makes the march three times as long.
  EXPECT_FLOAT_EQ(war::MarchSeconds({0, 0, 0}, {600, 0, 0}, false), 5);
  EXPECT_FLOAT_EQ(war::MarchSeconds({0, 0, 0}, {600, 0, 0}, true), 15);
  // Distance is measured along the diagonal: 360 and 480 make 600, hence the same 5 seconds.
  EXPECT_FLOAT_EQ(war::MarchSeconds({0, 0, 0}, {360, 480, 0}, false), 5);
  struct Case {
    float x, y, edge;
    Point offset;
  };
  // The offset is the negated position, held within 625.5 across and 320 up or down. The edge
  // narrows only the horizontal limit: 100 leaves 525.5. An edge of 700 would make that limit
  // negative, and the result must then be 0, not a flipped range.
  const Case cases[] = {{0, 0, 0, {0, 0, 0}},
                        {-700, 500, 0, {625.5f, -320, 0}},
                        {700, -500, 100, {-525.5f, 320, 0}},
                        {100, 20, 0, {-100, -20, 0}},
                        {0, 0, 700, {0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(war::CameraOffset(c.x, c.y, c.edge), c.offset) << c.x << " " << c.edge;
  // The true side looks at the far left end and the false side at the far right, with the same
  // edge reduction: 625.5 - 100 = 525.5.
  EXPECT_EQ(war::EndOffset(true, 0), (Point{-625.5f, -20, 0}));
  EXPECT_EQ(war::EndOffset(false, 100), (Point{525.5f, -20, 0}));
}

TEST(AllianceWarRules, AppearanceDecodes) {
  // A short code such as 1005 is the general itself. In a long one the hundreds digit of the
  // ten-thousands group is the grade and is taken out of the general's number. The weapon is kept
  // only when the variant values apply: the same weapon 5 survives for 1023 with tens digit 1 and
  // becomes 0 with tens digit 0.
  const std::tuple<int64_t, int32_t, war::TroopLook> troops[] = {
      {1005, 7, {1005, 0, 0, 0, 0}},
      // Ten-thousands group 1203: general 1003, grade 2; tens digit 0; variant 4; skin 1.
      {112030004, 9, {1003, 9, 2, 4, 1}},
      // The tens digit 3 gives no variant values even for 1003.
      {112030034, 9, {1003, 0, 0, 0, 0}},
      // 1023 takes its values with tens digit 1 only.
      {10230012, 5, {1023, 5, 0, 2, 0}},
      {10230002, 5, {1023, 0, 0, 0, 0}},
      {10450000, 5, {1045, 0, 0, 0, 0}},
  };
  for (const auto& [code, weapon, look] : troops) EXPECT_EQ(war::DecodeTroopAppearance(code, weapon), look) << code;
  EXPECT_EQ(war::TroopScaleRow(1005), 1005);
  // The scale row keeps the grade inside the number, so it is 1203 here, although the decoded
  // general is 1003.
  EXPECT_EQ(war::TroopScaleRow(112030004), 1203);
  // In 211051200 the last four digits, 1200, give 12. The group 1105 splits into general 1005 and
  // grade 1, and the leading 2 becomes the last field. Unlike troops, general 1005 keeps these
  // values.
  const std::pair<int64_t, war::FigureLook> figures[] = {
      {1005, {1005, 0, 0, 0}},
      {211051200, {1005, 12, 1, 2}},
      {10030300, {1003, 3, 0, 0}},
  };
  for (const auto& [code, look] : figures) EXPECT_EQ(war::DecodeFigureAppearance(code), look) << code;
}

TEST(AllianceWarRules, ModelNames) {
  // A row with a second name uses that name whatever the other values are. A row whose third field
  // is 0 keeps its plain troop name.
  const war::CharModel lead{"hero_1003_1.P", "", 1}, plain{"mob_005.P", "", 0}, test{"hero_9.P", "test_9.P", 1};
  struct Case {
    const war::CharModel* row;
    int g, w, e, k, s, own;
    const char* name;
  };
  // Weapon suffixes are w / 2 + 1, at most 8: 4 gives 3 and 99 gives 8. A weapon of 255 means the
  // player's own, so 11 gives 6. The sq suffix follows (e - 1) / 2, so 11 gives sq5. k raises the
  // middle number by one. An s of 2 puts a letter in the weapon's place, while 4 falls back to the
  // unchanged row name.
  const Case cases[] = {
      {&test, 1003, 0, 0, 0, 0, 0, "test_9.P"},
      {&plain, 1005, 3, 2, 1, 0, 0, "mob_005.P"},
      {&lead, 1003, 0, 0, 0, 0, 0, "hero_1003_1_1.P_relex_move"},
      {&lead, 1003, 4, 0, 0, 0, 0, "hero_1003_1_3.P_relex_move"},
      {&lead, 1003, 2, 0, 0, 0, 0, "hero_1003_1_2.P_relex_move"},
      {&lead, 1003, 0, 3, 0, 0, 0, "hero_1003_1_sq1.P_relex_move"},
      {&lead, 1003, 0, 11, 0, 0, 0, "hero_1003_1_sq5.P_relex_move"},
      {&lead, 1003, 255, 0, 0, 0, 11, "hero_1003_1_6.P_relex_move"},
      {&lead, 1003, 99, 0, 0, 0, 0, "hero_1003_1_8.P_relex_move"},
      {&lead, 1003, 0, 0, 1, 0, 0, "hero_1003_2_1.P_relex_move"},
      {&lead, 1003, 0, 0, 0, 2, 0, "hero_1003_1_b.P_relex_move"},
      {&lead, 1003, 0, 0, 0, 4, 0, "hero_1003_1.P"},
  };
  for (const auto& c : cases) EXPECT_EQ(war::TroopModelName(*c.row, c.g, c.w, c.e, c.k, c.s, c.own), c.name) << c.name;
  // The base name takes only the middle number and the letter: 2 becomes 3 and 3 becomes c. It
  // carries no movement suffix.
  EXPECT_EQ(war::TroopBaseModelName(lead, 1003, 2, 3), "hero_1003_3_c.P");
  EXPECT_EQ(war::TroopBaseModelName(lead, 1005, 2, 3), "hero_1003_1.P");  // only 1003 and 1023 vary

  // Figures follow the same weapon and sq arithmetic but end in _relex. Part 1 comes out as sq
  // with no number, and type 7 leaves the name without its extension.
  const std::tuple<int, int, int, int, const char*> figures[] = {
      {0, 0, 0, 0, "hero_1003_1_1.P_relex"},  {12, 0, 0, 0, "hero_1003_1_7.P_relex"},
      {0, 1, 0, 0, "hero_1003_1_sq.P_relex"}, {0, 6, 1, 0, "hero_1003_2_sq2.P_relex"},
      {0, 0, 0, 3, "hero_1003_1_c.P_relex"},  {0, 0, 0, 7, "hero_1003_1"},
  };
  for (const auto& [weapon, part, skin, type, name] : figures)
    EXPECT_EQ(war::FigureModelName(lead, weapon, part, skin, type), name) << name;
  // A plain row ignores weapon and skin. The type letter still goes in, ahead of the extension.
  EXPECT_EQ(war::FigureModelName(plain, 3, 0, 1, 2), "mob_005_b.P");
}

TEST(AllianceWarRules, RankingKeysOrderScoreThenEarlierJoin) {
  // Ten digits of score, then 10000 minus the serial in five digits: 42 and 3 give 0000000042 and
  // 09997. The fixed width lets text comparison rank the keys, and the subtraction puts an earlier
  // serial higher.
  EXPECT_EQ(war::RankingKey(42, 3), "000000004209997");
  EXPECT_EQ(war::RankingKey(0, 10000), "000000000010000");
  EXPECT_GT(war::RankingKey(5, 1), war::RankingKey(5, 2));  // equal score: the smaller serial ranks first
  EXPECT_GT(war::RankingKey(6, 9999), war::RankingKey(5, 1));
  // A negative score counts as 0, and serial -1 gives the same key as 9999, so bad input can't put
  // a minus sign into the text.
  EXPECT_EQ(war::RankingKey(-3, -1), war::RankingKey(0, 9999));
}

TEST(AllianceWarRules, ShopPricesStarsAndBadges) {
  // The discount is the percentage still paid, and fractions are dropped: 75 percent of 10 is 7.
  // The last row needs 64-bit arithmetic, since its price doesn't fit in 32 bits.
  const std::tuple<int64_t, int64_t, int64_t> prices[] = {
      {80, 300, 240}, {100, 55, 55}, {75, 10, 7}, {0, 500, 0}, {90, 30000000000, 27000000000}};
  for (const auto& [discount, list, price] : prices) EXPECT_EQ(war::DiscountedPrice(discount, list), price);
  EXPECT_EQ(war::AffordableCount(100, 30), 3);
  // A price of 0 must give 0 instead of dividing by it, and a negative balance buys nothing.
  EXPECT_EQ(war::AffordableCount(100, 0), 0);
  EXPECT_EQ(war::AffordableCount(-5, 3), 0);
  // One star for each full 10000, at most seven: 35000 shows 3, and 120000 shows 7 rather than 12.
  const std::pair<int64_t, int32_t> stars[] = {{0, 0}, {9999, 0}, {35000, 3}, {70000, 7}, {120000, 7}};
  for (const auto& [value, shown] : stars) EXPECT_EQ(war::ShownStars(value), shown) << value;
  EXPECT_EQ(war::GradeSprite(2), "building3");
  EXPECT_EQ(war::GradeSprite(6), "building1");
  EXPECT_EQ(war::GradeSprite(3), "");
  // A count below the second argument is shown as a number. On reaching it the badge turns to N,
  // so 10 reads N against 10 but 10 against 11.
  EXPECT_EQ(war::BadgeText(9, 10), "9");
  EXPECT_EQ(war::BadgeText(10, 10), "N");
  EXPECT_EQ(war::BadgeText(0, 10), "");
  EXPECT_EQ(war::BadgeText(10, 11), "10");
  EXPECT_EQ(war::BadgeText(11, 11), "N");
  // The time left is cut by ten seconds and stops at 0: 22 seconds ahead gives 12, while 5 ahead
  // gives 0 and not -5.
  EXPECT_DOUBLE_EQ(war::ReviveSeconds(1022, 1000), 12);
  EXPECT_DOUBLE_EQ(war::ReviveSeconds(1005, 1000), 0);
  EXPECT_EQ(war::ReviveFigure(12.4), 3);
}

TEST(AllianceWarRules, CitySlotsCountHeldCitiesThenPostings) {
  struct Case {
    // Bit n stands for city n.
    int64_t bits;
    std::vector<int32_t> posted;
    int32_t slots[3];
  };
  // Bits 3 and 7 held; two members posted to 5 (not held) count twice; a posting to a held city counts once.
  const Case cases[] = {{(1 << 3) | (1 << 7), {}, {3, 7, 0}},
                        {1 << 3, {5, 5}, {3, 5, 5}},
                        {1 << 3, {3}, {3, 0, 0}},
                        {0, {}, {0, 0, 0}},
                        {int64_t{1} << 12, {1}, {1, 12, 0}}};
  // Held and posted cities are merged in ascending order, so a posting to 1 comes before held city
  // 12. A slot with nothing to fill it gives 0.
  for (const Case& c : cases)
    for (int32_t slot = 0; slot < 3; ++slot)
      EXPECT_EQ(war::CitySlotArea(c.bits, c.posted, slot), c.slots[slot]) << c.bits << " " << slot;
  EXPECT_EQ(war::CitySlotUnlockLevel(0), 2);
  EXPECT_EQ(war::CitySlotUnlockLevel(1), 5);
  EXPECT_EQ(war::CitySlotUnlockLevel(2), 10);
  // There are three slots, and an index past them gives level 0 instead of reading beyond the
  // table.
  EXPECT_EQ(war::CitySlotUnlockLevel(3), 0);
}

TEST(AllianceWarRules, BiddingWindowAndLots) {
  // 2026-12-28 00:00 UTC+8 was a Monday; 2026-12-31 a Thursday.
  const int64_t monday = 1798387200, wednesday = monday + 2 * 86400, thursday = monday + 3 * 86400;
  struct Case {
    int64_t now, base;
    bool in;
  };
  // The window lasts two full days of elapsed time, not calendar days: 129600 seconds from
  // Saturday 13:00 to Monday 01:00 still counts. Thursdays are open whatever the base. The weekday
  // must be taken in UTC+8, because 100 seconds into that Thursday is still Wednesday in UTC.
  const Case cases[] = {
      {monday + 3600, monday + 3600 - 129600, true},  // opened a day and a half ago
      {wednesday, wednesday - 3 * 86400, false},      // three days ago, a Wednesday
      {thursday + 100, thursday - 30 * 86400, true},  // any Thursday
      {thursday - 1, thursday - 30 * 86400, false},   // 23:59:59 on the Wednesday in server time
      {monday + 86400, monday, true},                 // the second day's first second
      {monday + 2 * 86400, monday, false},            // the third day
  };
  for (const auto& c : cases) EXPECT_EQ(war::InBiddingWindow(c.now, c.base), c.in) << c.now;
  // Lot n uses bit n + 1, giving 4, 8 and 16 for lots 1 to 3. Any other lot must give 0, which
  // CanBid relies on to refuse slot 4 below.
  EXPECT_EQ(war::LotBit(1), 4);
  EXPECT_EQ(war::LotBit(3), 16);
  EXPECT_EQ(war::LotBit(4), 0);
  struct Bid {
    int32_t state, slot;
    int64_t countdown;
    bool can;
  };
  // A bid needs the bit of value 2 set, the lot's own bit clear and no countdown running. State 6
  // is 2 + 4: lot 1 is taken, so slot 1 is refused while slot 2 is open. State 8 lacks the 2, and
  // state 3 fails only because of its countdown of 5.
  const Bid bids[] = {{2, 2, 0, true}, {8, 2, 0, false}, {1, 1, 0, false}, {3, 1, 5, false},
                      {6, 2, 0, true}, {6, 1, 0, false}, {2, 4, 0, false}};
  for (const auto& b : bids) EXPECT_EQ(war::CanBid(b.state, b.slot, b.countdown), b.can) << b.state << b.slot;
  EXPECT_EQ(war::MinutesSeconds(125), "02:05");
  // Negative time is shown as zero, so a countdown that has run out never prints a minus sign.
  EXPECT_EQ(war::MinutesSeconds(-4), "00:00");
}

TEST(AllianceWarRules, QuizScheduleAndAnswers) {
  const int64_t s = 5000;
  std::vector<war::QuizQuestion> questions;
  for (int k = 1; k <= 3; ++k) questions.push_back(war::QuestionTimes(s, k, 100 + k));
  // Question 2 starts at s + 60 and its eTime comes 55 seconds later.
  EXPECT_EQ(questions[1].eTime, s + 115);
  // A question stays current for its whole 60 seconds, past its eTime: at s + 119 the second is
  // still shown although its eTime was s + 115. Indexes start at 1, and 0 means no question before
  // the start and from s + 180 on.
  const std::pair<int64_t, int32_t> shown[] = {{s - 1, 0},   {s, 1},       {s + 59, 1}, {s + 60, 2},
                                               {s + 119, 2}, {s + 179, 3}, {s + 180, 0}};
  for (const auto& [now, index] : shown) EXPECT_EQ(war::CurrentQuestion(questions, now), index) << now;

  const std::array<std::string, 4> columns{"a", "b", "c", "d"};
  war::QuizAlliance ally{7, "Boss", 1, {{7, "Boss"}, {8, "Two"}}};
  using A = war::Answers;
  // Ids below 10000 take their four answers from the columns. From 10000 they are built from the
  // alliance's own data.
  EXPECT_EQ(war::QuizAnswers(12, columns, ally), (A{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}));
  // Two members leave two places to fill. A filler's id is 1000000000 plus its zero-based place,
  // so it can't be mistaken for a small member id.
  EXPECT_EQ(war::QuizAnswers(10000, columns, ally),
            (A{{7, "Boss"}, {8, "Two"}, {1000000002, "s_s2"}, {1000000003, "s_s3"}}));
  EXPECT_EQ(war::QuizAnswers(10001, columns, ally), (A{{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}}));
  // Shows that the wrong answers move with the level. At 7 they are 6, 9 and 10, whereas level 1
  // gave 2, 3 and 4 so that no answer is 0.
  ally.level = 7;
  EXPECT_EQ(war::QuizAnswers(10001, columns, ally), (A{{7, "7"}, {6, "6"}, {9, "9"}, {10, "10"}}));
  EXPECT_EQ(war::QuizAnswers(10003, columns, ally), (A{{2, "2"}, {1, "1"}, {4, "4"}, {7, "7"}}));
  EXPECT_EQ(war::QuizAnswers(10002, columns, ally),
            (A{{7, "Boss"}, {1000000001, "BossK"}, {1000000002, "BossS"}, {1000000003, "Boss32"}}));
  EXPECT_TRUE(war::QuizAnswers(10009, columns, ally).empty());
  // Members repeating one id take one pass and fillers, never a loop.
  war::QuizAlliance repeated{7, "Boss", 3, {{7, "Boss"}, {7, "Boss"}, {7, "Boss"}, {7, "Boss"}, {7, "Boss"}}};
  EXPECT_EQ(war::QuizAnswers(10000, columns, repeated).size(), 4u);
  // The right answer comes from the same data as the choices: the member count, 2, for 10003 and
  // the alliance's first id, 7, for 10000. A question from the columns gives 0, as its answer
  // isn't generated.
  EXPECT_EQ(war::GeneratedRightAnswer(10003, ally), 2);
  EXPECT_EQ(war::GeneratedRightAnswer(10000, ally), 7);
  EXPECT_EQ(war::GeneratedRightAnswer(12, ally), 0);
}

TEST(AllianceWarRules, DicePairsAndPatrol) {
  double at = 0;
  int flips = 0;
  std::vector<double> flipTimes;
  // The popup's step: a flip each time the interval has run; after 80 the server's face shows.
  while (flips <= war::kDiceStopFlips) {
    // The interval is read before the counter goes up, so the wait before flip n + 1 is
    // DiceInterval(n). Swapping these two lines would shift each slowdown by one flip.
    at += war::DiceInterval(flips);
    ++flips;
    flipTimes.push_back(at);
  }
  EXPECT_EQ(flipTimes.size(), 81u);
  EXPECT_NEAR(flipTimes[39], 40 * 0.05, 1e-9);
  // Counters 0 to 40 wait 0.05 each, 2.05 in all, and 41 to 59 wait 0.1 each, 1.9 in all, so the
  // 60th flip falls at 3.95.
  EXPECT_NEAR(flipTimes[59], 2 + 20 * 0.1 + 0.05 - 0.1, 1e-9);  // flip 41 still waited 0.05
  EXPECT_DOUBLE_EQ(war::DiceInterval(40), 0.05);
  EXPECT_DOUBLE_EQ(war::DiceInterval(41), 0.1);
  EXPECT_DOUBLE_EQ(war::DiceInterval(61), 0.2);

  using Pairs = std::vector<std::pair<int64_t, int64_t>>;
  // Items and counts are matched by position, and a count of 0 drops its pair. The result stops at
  // the shorter list, as the next check shows.
  EXPECT_EQ(war::PairLists({1, 2, 301}, {5, 0, 2}), (Pairs{{1, 5}, {301, 2}}));
  EXPECT_EQ(war::PairLists({1, 2, 3}, {5}), (Pairs{{1, 5}}));
  EXPECT_EQ(war::PairLists({}, {5}), Pairs{});

  // These are durations, not times of day. Each end adds to the one before: 1000 + 300 = 1300,
  // then + 60 = 1360, + 180 = 1540 and + 120 = 1660.
  const std::vector<int64_t> times{300, 60, 180, 120};
  const auto ends = war::PatrolPhaseEnds(1000, times);
  EXPECT_EQ(ends, (std::array<int64_t, 4>{1300, 1360, 1540, 1660}));
  // A phase's end already belongs to the next state, so 1299 is state 1 and 1300 is state 2. After
  // the fourth phase the state goes straight from 4 to 6.
  const std::pair<int64_t, int32_t> states[] = {{1000, 1}, {1299, 1}, {1300, 2}, {1360, 3}, {1540, 4}, {1660, 6}};
  for (const auto& [now, state] : states) EXPECT_EQ(war::PatrolState(now, 1000, times), state) << now;
  EXPECT_EQ(war::FigurePlace(0), (Point{-450, 0, -50}));
  EXPECT_EQ(war::FigurePlace(1), (Point{-408, 0, -50}));
  EXPECT_EQ(war::FigurePlace(5).y, 1);
  EXPECT_TRUE(war::FigureSide(6));
  EXPECT_FALSE(war::FigureSide(7));
  EXPECT_TRUE(war::FigureSide(14));
}

}  // namespace
