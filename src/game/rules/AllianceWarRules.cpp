// The alliance war's phases, marches, looks and keys; the bidding window and lots; the quiz and the dice.
#include "game/rules/AllianceWarRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game::rules::allywar {

// Works out the alliance war, bidding, quiz and patrol rules from arguments alone; no state is
// kept between calls, and the clock is passed in. A march is built as a short list of waypoints
// that WalkPath then consumes by distance. Packed appearance codes are split by decimal digits
// into looks, and the look's numbers choose the pieces of a model file name. The quiz functions
// pair up: GeneratedRightAnswer has to name the key that QuizAnswers puts first.
int32_t WarPhase(int64_t t) {
  if (t < 1) return t >= -kPhaseSpan ? 2 : 0;
  return t <= kPhaseSpan ? 1 : 0;
}

namespace {

Point Level(float x, float y) {
  return {x, y, y / 100};
}

}  // namespace

Path MarchAlongLine(float x, float y, int32_t line, bool attacker) {
  return MarchAlongLine(kPathPoints, x, y, line, attacker);
}

// Moves x and y in place and spends the distance leg by leg: with a reach of 100 and the first
// waypoint 60 away, 40 are left for the next leg. An empty path returns true at once. The path
// itself is not shortened, so a later call with the same path heads for its first waypoint again.
bool WalkPath(const Path& path, float reach, float& x, float& y) {
  float left = reach;
  size_t next = 0;
  while (left > 0 && next < path.count) {
    const Point to = path.points[next];
    const float dx = to.x - x, dy = to.y - y, d = std::hypot(dx, dy);
    if (d <= left) {
      x = to.x;
      y = to.y;
      left -= d;
      ++next;
    } else {
      // Here d is greater than left, which is above 0, so the division cannot be by zero; a
      // waypoint at zero distance takes the branch above.
      x += dx / d * left;
      y += dy / d * left;
      left = 0;
    }
  }
  return next == path.count;
}

Path MarchAlongLine(const std::array<Point, 10>& points, float x, float y, int32_t line, bool attacker) {
  auto P = [&points](size_t i) { return points[i]; };
  Path path;
  if (attacker) {
    if (x >= P(8).x) return path;
    // The middle line has no bends: the troop keeps its own y straight to the end.
    if (line == 2) {
      path.Add(Level(P(8).x, y));
      return path;
    }
    const Point b1 = line == 1 ? P(2) : P(4), b2 = line == 1 ? P(5) : P(7);
    if (x < P(3).x) {
      path.Add(Level(P(3).x, y));
      path.Add(b1);
      path.Add(b2);
    } else if (x < b1.x) {
      path.Add(b1);
      path.Add(b2);
    } else if (x < b2.x) {
      path.Add(b2);
    } else if (x >= P(6).x) {
      // Past the last gate only the end is left; returning here keeps the shared tail below from
      // sending the troop back to P(6).
      path.Add(P(8));
      return path;
    }
    path.Add(P(6));
    path.Add(P(8));
    return path;
  }
  // The defender's march mirrors the attacker's, with the comparisons reversed and the bends taken
  // from right to left.
  if (x <= P(1).x) return path;
  if (line == 2) {
    path.Add(Level(P(1).x, y));
    return path;
  }
  const Point b1 = line == 1 ? P(5) : P(7), b2 = line == 1 ? P(2) : P(4);
  if (x > P(6).x) {
    path.Add(Level(P(6).x, y));
    path.Add(b1);
    path.Add(b2);
  } else if (x > b1.x) {
    path.Add(b1);
    path.Add(b2);
  } else if (x > b2.x) {
    path.Add(b2);
  } else if (x <= P(3).x) {
    path.Add(P(1));
    return path;
  }
  path.Add(P(3));
  path.Add(P(1));
  return path;
}

float MarchSeconds(Point from, Point to, bool baseTroop) {
  const float distance = std::hypot(to.x - from.x, to.y - from.y);
  return distance / kMarchSpeed * (baseTroop ? 3.0f : 1.0f);
}

Point CameraOffset(float x, float y, float edgeOffset) {
  // The floor of 0 keeps the lower bound of the clamp from exceeding the upper one, which
  // std::clamp does not allow; with an edge offset of 625.5 or more the field stays centred in x.
  const float reach = std::max(0.0f, 625.5f - edgeOffset);
  return {std::clamp(-x, -reach, reach), std::clamp(-y, -320.0f, 320.0f), 0};
}

Point EndOffset(bool won, float edgeOffset) {
  const float reach = std::max(0.0f, 625.5f - edgeOffset);
  // The target lies beyond the normal reach, so the clamp usually decides: with an edge offset of
  // 0 a win ends at x -625.5 and a loss at 625.5.
  const float p = won ? 765.5f : -765.5f;
  return {std::clamp(-p, -reach, reach), -20, 0};
}

// Codes up to 10000 are the general's id itself. Larger ones are read by digits: 212030001 has v =
// 1203, giving general 1003, grade 12 - 10 = 2, variant 1 and skin 2.
TroopLook DecodeTroopAppearance(int64_t o, int32_t weaponLook) {
  TroopLook look;
  if (o <= 10000) {
    look.general = static_cast<int32_t>(o);
    return look;
  }
  const int64_t t = (o % 100) / 10;
  const int64_t v = (o / 10000) % 10000;
  look.general = static_cast<int32_t>(1000 + v % 100);
  // Only these two generals, each with its own tens digit in the code, carry weapon, variant, skin
  // and grade; for others those fields stay 0.
  if ((t == 0 && look.general == 1003) || (t == 1 && look.general == 1023)) {
    look.weapon = weaponLook;
    look.variant = static_cast<int32_t>(o % 10);
    look.skin = static_cast<int32_t>(o / 100000000);
    look.grade = v < 1100 ? 0 : static_cast<int32_t>(v / 100 - 10);
  }
  return look;
}

int64_t TroopScaleRow(int64_t code) {
  return code <= 100000 ? code : (code / 10000) % 10000;
}

// Unlike the troop's code, the last four digits hold the weapon in their upper two, and no general
// is singled out: 212030500 gives general 1003, part 2, weapon 5 and skin 2.
FigureLook DecodeFigureAppearance(int64_t c) {
  FigureLook look;
  if (c <= 10000) {
    look.general = static_cast<int32_t>(c);
    return look;
  }
  const int64_t m = (c / 10000) % 10000;
  look.general = static_cast<int32_t>(m % 100 + 1000);
  look.part = m < 1100 ? 0 : static_cast<int32_t>(m / 100 - 10);
  look.weapon = static_cast<int32_t>((c % 10000) / 100);
  look.skin = static_cast<int32_t>(c / 100000000);
  return look;
}

// Replaces the first `from` in `text`; the text unchanged when it has none.
std::string ReplaceFirst(std::string text, std::string_view from, std::string_view to) {
  if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}
// Replaces the ending ".P"; a name without it is left.
std::string ReplaceEnding(std::string text, std::string_view to) {
  // The size test comes first because size() - 2 would wrap around on a shorter text and make
  // compare throw.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".P") == 0) text.replace(text.size() - 2, 2, to);
  return text;
}
std::string WithoutP(std::string text) {
  return ReplaceFirst(std::move(text), ".P", "");
}
std::string_view SkinEnding(int32_t s) {
  switch (s) {
    case 1:
      return "_a.P";
    case 2:
      return "_b.P";
    case 3:
      return "_c.P";
    default:
      return {};
  }
}
std::string_view GradeSuffix(int32_t e) {
  if (e < 1) return "_2.P";
  if (e == 1) return "_sq.P";
  if (e <= 4) return "_sq1.P";
  if (e <= 6) return "_sq2.P";
  if (e <= 8) return "_sq3.P";
  if (e <= 10) return "_sq4.P";
  return "_sq5.P";
}
std::string_view WeaponSuffix(int32_t w) {
  if (w == 0) return "_1.P";
  if (w >= 1 && w <= 2) return "_2.P";
  if (w >= 3 && w <= 5) return "_3.P";
  if (w >= 6 && w <= 9) return "_4.P";
  if (w == 10) return "_5.P";
  if (w == 11) return "_6.P";
  if (w >= 12 && w <= 14) return "_7.P";
  return "_8.P";
}

std::string TroopBaseModelName(const CharModel& row, int32_t g, int32_t k, int32_t s) {
  std::string name = row.modle;
  if (g != 1023 && g != 1003) return name;
  // The variant goes in before the skin's ending, since "_1.P" is no longer found once the ending
  // has changed: "x_1.P" with k = 2 and s = 1 becomes "x_3.P", then "x_3_a.P".
  if (k > 0) name = ReplaceFirst(std::move(name), "_1.P", "_" + std::to_string(k + 1) + ".P");
  if (auto ending = SkinEnding(s); !ending.empty()) name = ReplaceEnding(std::move(name), ending);
  return name;
}

// The first rule that applies wins: the test model, the base name for a general without a weapon
// type, the base name for skins from 4, then the skin's ending, the grade's suffix or the
// weapon's. "x_1.P" with grade 3 and no skin or variant gives "x_1_sq1.P_relex_move".
std::string TroopModelName(const CharModel& row, int32_t g, int32_t w, int32_t e, int32_t k, int32_t s,
                           int32_t ownWeaponType) {
  if (!row.testModle.empty()) return row.testModle;
  if (row.weaponType < 1) return TroopBaseModelName(row, g, k, s);
  if (w == 255) w = ownWeaponType;
  if (s >= 4) return TroopBaseModelName(row, g, k, s);
  // Skin 0 is passed so that the skin's ending is not already in the name when it is appended
  // below.
  std::string name = WithoutP(TroopBaseModelName(row, g, k, 0));
  constexpr std::string_view kMove = "_relex_move";
  if (s >= 1) {
    name += SkinEnding(s);
  } else if (e >= 1 || w == 1 || w == 2) {
    name += GradeSuffix(e);
  } else {
    // Weapons 1 and 2 took the grade's suffix above.
    name += WeaponSuffix(w);
  }
  return name += kMove;
}

std::string FigureBaseModelName(const CharModel& row, int32_t skin, int32_t type) {
  std::string name = row.modle;
  if (skin > 0) name = ReplaceFirst(std::move(name), "_1.P", "_" + std::to_string(skin + 1) + ".P");
  if (auto ending = SkinEnding(type); !ending.empty()) name = ReplaceFirst(std::move(name), ".P", ending);
  return name;
}

std::string FigureModelName(const CharModel& row, int32_t weapon, int32_t part, int32_t skin, int32_t type) {
  if (!row.testModle.empty()) return row.testModle;
  if (row.weaponType < 1) return FigureBaseModelName(row, skin, type);
  std::string name = WithoutP(FigureBaseModelName(row, skin, 0));
  constexpr std::string_view kRelex = "_relex";
  if (type == 0 && part == 0) return name + std::string(WeaponSuffix(weapon)) + std::string(kRelex);
  // Part is not 0 here, and raising it to at least 1 keeps a negative part from taking the "_2.P"
  // suffix.
  if (type == 0) return name + std::string(GradeSuffix(std::max(1, part))) + std::string(kRelex);
  if (auto ending = SkinEnding(type); !ending.empty()) return name + std::string(ending) + std::string(kRelex);
  return name;
}

namespace {

// Negative values are written as 0, and values longer than the width are written in full, not cut.
// The buffer holds any 64-bit number, so the conversion's error code needs no check.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::array<char, 24> digits{};
  if (value < 0) value = 0;
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  (void)ec;
  for (auto length = static_cast<int>(end - digits.data()); length < width; ++length) out += '0';
  out.append(digits.data(), end);
}

}  // namespace

std::string RankingKey(int64_t score, int64_t joinSerial) {
  std::string key;
  AppendPadded(key, score, 10);
  // The double modulo brings a negative serial into 0..9999 too, so the second part runs from 1 to
  // 10000 and needs five digits. Score 250 with serial 3 gives "000000025009997", which sorts
  // above serial 12's "000000025009988". Text order matches score order for scores of up to ten
  // digits.
  const int64_t serial = ((joinSerial % 10000) + 10000) % 10000;
  AppendPadded(key, 10000 - serial, 5);
  return key;
}

int32_t CitySlotArea(int64_t heldAreaBits, const std::vector<int32_t>& postedAreas, int32_t slot) {
  int32_t count = 0;
  for (int32_t j = 1; j <= kAreaCount; ++j) {
    // A held area counts once, however many members are posted to it. With area 3 held and two
    // members posted to area 5, slot 0 gives 3 and slots 1 and 2 both give 5.
    if ((heldAreaBits >> j) & 1) {
      ++count;
    } else {
      count += static_cast<int32_t>(std::count(postedAreas.begin(), postedAreas.end(), j));
    }
    if (count >= slot + 1) return j;
  }
  return 0;
}

int32_t CitySlotUnlockLevel(int32_t slot) {
  static constexpr int32_t kLevels[kCitySlots] = {2, 5, 10};
  return slot >= 0 && slot < kCitySlots ? kLevels[slot] : 0;
}

int64_t DiscountedPrice(int64_t discountPercent, int64_t listPrice) {
  // Multiplying before dividing keeps the precision; the fraction is dropped, so 85 percent of 99
  // is 84.
  return discountPercent * listPrice / 100;
}

int64_t AffordableCount(int64_t balance, int64_t price) {
  if (price <= 0 || balance <= 0) return 0;
  return balance / price;
}

int32_t ShownStars(int64_t starValue) {
  return static_cast<int32_t>(std::clamp<int64_t>(starValue / 10000, 0, 7));
}

std::string_view GradeSprite(int32_t grade) {
  switch (grade) {
    case 2:
      return "building3";
    case 4:
      return "building2";
    case 6:
      return "building1";
    default:
      return {};
  }
}

double ReviveSeconds(int64_t stateTime, double now) {
  return std::max(0.0, static_cast<double>(stateTime) - now - static_cast<double>(kReviveHoldSeconds));
}

int32_t ReviveFigure(double seconds) {
  // Counts in steps of five seconds, rounded to the nearest: 19.5 seconds give 5, and 0 seconds
  // still give 1.
  return static_cast<int32_t>(std::lround(seconds / 5)) + 1;
}

std::string BadgeText(int64_t count, int64_t limit) {
  if (count < 1) return {};
  return count < limit ? std::to_string(count) : "N";
}

namespace {

constexpr int64_t kDay = 86400, kZone = 8 * 3600;

int64_t FloorDiv(int64_t a, int64_t b) {
  // Rounds down for negative a as well, where plain division would round towards zero; b must be
  // positive. FloorDiv(-1, 86400) is -1.
  return a >= 0 ? a / b : (a - b + 1) / b;
}

}  // namespace

bool InBiddingWindow(int64_t now, int64_t baseTime) {
  const int64_t d = now - baseTime;
  if (d >= kDay && d <= 2 * kDay - 1) return true;
  // 1970-01-01 (day 0 in UTC+8) was a Thursday.
  const int64_t weekday = ((FloorDiv(now + kZone, kDay) % 7) + 7) % 7;
  return weekday == 0;
}

int32_t LotBit(int32_t k) {
  // Slots 1, 2 and 3 map to 4, 8 and 16, leaving the two lowest bits of the state free of lots; a
  // set bit means the lot is not open.
  return k >= 1 && k <= 3 ? 1 << (k + 1) : 0;
}

bool LotOpen(int32_t biddingState, int32_t slot) {
  const int32_t bit = LotBit(slot);
  return bit != 0 && (biddingState & bit) == 0;
}

bool CanBid(int32_t biddingState, int32_t slot, int64_t countdown) {
  return LotOpen(biddingState, slot) && biddingState >= 2 && countdown < 1;
}

// Minutes do not roll over into hours: 3725 seconds read "62:05".
std::string MinutesSeconds(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  std::string out;
  AppendPadded(out, seconds / 60, 2);
  out += ':';
  AppendPadded(out, seconds % 60, 2);
  return out;
}

QuizQuestion QuestionTimes(int64_t start, int32_t index, int32_t id) {
  QuizQuestion q;
  q.index = index;
  q.id = id;
  // Indexes start at 1, so question 1 begins at the start itself; with start 1000, question 3 is
  // asked from 1120, takes answers until 1175 and is shown until 1180.
  q.sTime = start + kQuestionSeconds * (index - 1);
  q.eTime = q.sTime + kAnswerSeconds;
  q.eTime2 = q.sTime + kQuestionSeconds;
  return q;
}

int32_t CurrentQuestion(const std::vector<QuizQuestion>& questions, int64_t now) {
  const QuizQuestion* best = nullptr;
  for (const auto& q : questions)
    if (q.sTime <= now && q.eTime2 > now && (!best || q.index < best->index)) best = &q;
  return best ? best->index : 0;
}

namespace {

bool HasKey(const Answers& answers, int64_t key) {
  return std::any_of(answers.begin(), answers.end(), [key](const auto& a) { return a.first == key; });
}

// The four values must differ because they serve as keys. Below 2 the second one goes up instead
// of down, which avoids 0 and negative numbers: level 1 gives 1, 2, 3 and 4, level 5 gives 5, 4, 7
// and 8.
void NumberAnswers(Answers& out, int64_t n, int64_t plusFour) {
  for (int64_t v : {n, n < 2 ? n + 1 : n - 1, n + 2, n + plusFour}) out.emplace_back(v, std::to_string(v));
}

}  // namespace

Answers QuizAnswers(int32_t id, const std::array<std::string, 4>& columns, const QuizAlliance& ally) {
  Answers out;
  if (id < kQuizLeader) {
    for (int k = 0; k < 4; ++k) out.emplace_back(k + 1, columns[static_cast<size_t>(k)]);
    return out;
  }
  switch (id) {
    case kQuizLeader:
      out.emplace_back(ally.leaderId, ally.leaderName);
      // One pass over the members (an alliance of repeated ids must not loop), then fillers up to four.
      for (const auto& m : ally.members) {
        if (out.size() >= 4) break;
        // The leader's key is already in the list, so the leader is not offered twice when also
        // found among the members.
        if (!HasKey(out, m.memberId)) out.emplace_back(m.memberId, m.name);
      }
      while (out.size() < 4) {
        // Fillers are numbered by the list's size: a leader and one other member leave places for
        // "s_s2" and "s_s3".
        const auto n = static_cast<int64_t>(out.size());
        out.emplace_back(kQuizFillerKey + n, "s_s" + std::to_string(n));
      }
      return out;
    case kQuizLevel:
      NumberAnswers(out, ally.level, 3);
      return out;
    case kQuizMemberName: {
      if (ally.members.empty()) return out;
      const auto& m = ally.members.front();
      out.emplace_back(m.memberId, m.name);
      out.emplace_back(kQuizFillerKey + 1, m.name + "K");
      out.emplace_back(kQuizFillerKey + 2, m.name + "S");
      out.emplace_back(kQuizFillerKey + 3, m.name + "32");
      return out;
    }
    case kQuizMemberCount:
      NumberAnswers(out, static_cast<int64_t>(ally.members.size()), 5);
      return out;
    default:
      return out;
  }
}

// Must stay in step with QuizAnswers; an alliance without members gives 0 for the member name
// question, where that function offers no answers.
int64_t GeneratedRightAnswer(int32_t id, const QuizAlliance& ally) {
  switch (id) {
    case kQuizLeader:
      return ally.leaderId;
    case kQuizLevel:
      return ally.level;
    case kQuizMemberName:
      return ally.members.empty() ? 0 : ally.members.front().memberId;
    case kQuizMemberCount:
      return static_cast<int64_t>(ally.members.size());
    default:
      return 0;
  }
}

double DiceInterval(int32_t flips) {
  if (flips > 60) return 0.2;
  if (flips > 40) return 0.1;
  return 0.05;
}

// Dropped pairs close up, so a position in the result need not match the index in the input lists.
std::vector<std::pair<int64_t, int64_t>> PairLists(const std::vector<int64_t>& ids,
                                                   const std::vector<int64_t>& values) {
  std::vector<std::pair<int64_t, int64_t>> out;
  const size_t n = std::min(ids.size(), values.size());
  for (size_t i = 0; i < n; ++i)
    if (ids[i] > 0 && values[i] > 0) out.emplace_back(ids[i], values[i]);
  return out;
}

std::array<int64_t, 4> PatrolPhaseEnds(int64_t start, const std::vector<int64_t>& answerTimes) {
  std::array<int64_t, 4> ends{};
  int64_t at = start;
  for (size_t i = 0; i < ends.size(); ++i) {
    // Missing or negative durations count as 0, so the ends never go backwards: start 1000 with
    // 60, 30 and 60 gives 1060, 1090, 1150 and 1150.
    at += i < answerTimes.size() ? std::max<int64_t>(0, answerTimes[i]) : 0;
    ends[i] = at;
  }
  return ends;
}

int32_t PatrolState(int64_t now, int64_t start, const std::vector<int64_t>& answerTimes) {
  const auto ends = PatrolPhaseEnds(start, answerTimes);
  for (size_t i = 0; i < ends.size(); ++i)
    if (now < ends[i]) return static_cast<int32_t>(i) + 1;
  return 6;
}

Point FigurePlace(int32_t n) {
  // The integer division raises y by one every four figures, while x advances 42 for each: figure
  // 10 stands at (-30, 2).
  return {static_cast<float>(n * 42 - 450), static_cast<float>(n / 4), -50};
}

bool FigureSide(int32_t n) {
  // Sides alternate in runs of seven: figures 0 to 6 give true, 7 to 13 false.
  return n % 14 < 7;
}

}  // namespace game::rules::allywar
