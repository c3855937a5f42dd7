// The quest panel's and the world boss screen's rules.
#include "game/campaign/ModeRules.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "game/rules/ChallengeRules.h"
#include "game/rules/QuestRules.h"
#include "game/rules/WorldBossRules.h"

namespace game::campaign {

namespace quest = rules::quest;
namespace challenge = rules::challenge;

namespace {
// snprintf rounds rather than cuts off, so 12.346 gives "12.35", and the buffer's size bounds the
// write.
std::string TwoDecimals(double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.2f", value);
  return text.data();
}
// Types 19 to 26 depend on the weekday. The one-off type 27 is left out here, though
// QuestRowName's own range does include it.
bool WeekdayType(int32_t type) {
  return type >= 19 && type <= 26;
}
}  // namespace

// The day limits belong to the later day: 86399 seconds is still kind 1, 86400 is kind 2 and
// 172800 is kind 3. A negative count, before the opening, also gives 1.
int32_t ServerOpenDayKind(int64_t secondsSinceOpening) {
  constexpr int64_t kDay = 86400;
  if (secondsSinceOpening < kDay) return 1;
  return secondsSinceOpening < 2 * kDay ? 2 : 3;
}

// The day kind is tested before the weekday, so on the first two days the calendar has no say in
// which weekday quests are listed.
bool IsQuestShownToday(int32_t kind, int32_t weekday, int32_t dayKind) {
  const int32_t type = quest::TypeOfKind(kind);
  if (!WeekdayType(type)) return true;
  if (dayKind <= 1) return false;
  // On the second day type 22 is listed whatever the weekday; from the third day on it is
  // Thursday's quest (18 + 4).
  if (dayKind == 2) return type == 22;
  if (type <= 24) return type == 18 + weekday;  // Monday (1) 19 .. Saturday (6) 24
  // Only types 25 and 26 get here. On Sunday the line above compares with 18 + 0 = 18, which no
  // weekday type equals, so types 19 to 24 stay hidden.
  return weekday == 0;                          // both Sunday quests
}

QuestRowLook DailyQuestRow(int32_t kind, int32_t progress, int32_t target, int32_t go, bool oneOffOpen) {
  const int32_t type = quest::TypeOfKind(kind);
  // This has to come before the target test: a claimed quest's -1 is below a positive target and
  // would otherwise show as a row still in progress.
  if (progress < 0) return {false, 0};
  if (type == quest::kOneOffType) return {oneOffOpen, 2};
  // These types ignore the target and are claimable at a progress of exactly 1; the rest compare
  // progress with target.
  const bool doneOnce = type == 13 || type == 14 || type == 15 || type == 16 || WeekdayType(type);
  if (doneOnce) return {true, progress == 1 ? 3 : go};
  return {true, progress < target ? go : 3};
}

QuestRowLook GrowthQuestRow(int32_t type, int32_t value, int32_t target, int32_t secondTarget, int32_t progress,
                            int32_t step, int32_t minId, int32_t maxId) {
  // Both values must sit on the last id. With step at maxId but progress behind it, the last row
  // is still to be claimed and stays shown.
  if (step == maxId && progress == maxId) return {false, 0};
  // True when step has moved past the shown row. With ids 101 to 105, progress 101 shows row 102
  // and needs step 103. The last row has no later step to move to, so the third test accepts
  // progress 104 with step 105.
  const bool advanced =
      (progress == 0 && minId < step) || (progress > 0 && progress + 1 < step) || (progress < step && step == maxId);
  // This differs from advanced only for a chain of one row (minId equals maxId): with progress 0
  // and step on that row, advanced is already true while started is false.
  const bool started = progress != 0 || step != minId;
  switch (type) {
    // The stage types go by the step alone; value and target play no part.
    case 1:
    case 2:
    case 9:
      return {true, advanced ? 3 : 1};
    case 4:
      return {true, started && advanced && value >= target ? 3 : 2};
    case 6:
      return {true, started && advanced && value >= secondTarget ? 3 : 2};
    // Types 10 and 11 ignore step. Type 10 is claimable only while nothing in the chain is
    // claimed, type 11 whenever the value reaches the target.
    case 10:
      return {true, progress == 0 && value >= target ? 3 : 0};
    case 11:
      return {true, value >= target ? 3 : 0};
    default:
      return {true, started && advanced && value >= target ? 3 : 0};
  }
}

CounterProgress ClaimRowProgress(int32_t counter, int32_t target, bool typeCounts) {
  CounterProgress p;
  if (!typeCounts) return p;
  // The inner max keeps the upper bound from falling below 0, since std::clamp needs its bounds in
  // order. A counter of 7 against a target of 5 gives 5 and a full bar.
  p.value = std::clamp(counter, 0, std::max(0, target));
  p.fill = target > 0 ? std::clamp(static_cast<float>(p.value) / static_cast<float>(target), 0.0f, 1.0f) : 0.0f;
  return p;
}

BitQuestState BitQuestLook(int32_t completed, int32_t claimed, int32_t bit) {
  // The range is checked before the shift, because shifting by a negative count or by the full
  // width is undefined.
  if (bit < 0 || bit > 30) return BitQuestState::NotDone;
  const uint32_t mask = 1u << bit;
  // Completion is tested first, so a claimed bit without its completed bit still reads as NotDone.
  if ((static_cast<uint32_t>(completed) & mask) == 0) return BitQuestState::NotDone;
  return (static_cast<uint32_t>(claimed) & mask) != 0 ? BitQuestState::Claimed : BitQuestState::Claimable;
}

bool GrowthStageRowShown(int32_t type, int32_t highestNormalStage, bool hardFeature, int32_t level,
                         int32_t stageHardLevel) {
  constexpr int32_t kEliteOpeningStage = 10013, kHardLevel = 80;
  if (type == 2) return highestNormalStage >= kEliteOpeningStage;
  // The level must meet the higher of 80 and the stage's own level: a stage asking for 60 still
  // waits for 80, one asking for 95 waits for 95.
  if (type == 9) return hardFeature && level >= kHardLevel && level >= stageHardLevel;
  return true;
}

// Adding 1 relies on a chain's ids being consecutive. After the last claim the result is maxId +
// 1, a row outside the chain; GrowthQuestRow hides the chain once step is at maxId too.
int32_t GrowthShownRow(int32_t progress, int32_t minId) {
  return progress != 0 ? progress + 1 : minId;
}

bool GrowthShowsProgress(int32_t type) {
  return type != 1 && type != 2 && type != 9 && type != 6 && type != 12;
}

// The fixed width makes the names sort as text in the order of their numbers. A weekday quest of
// kind 1021 in progress becomes "OneQuest00022", ahead of kinds with larger numbers; the clamp
// keeps the number to five digits.
std::string QuestRowName(int32_t kind, int32_t type, int32_t state) {
  int32_t number = kind;
  if (state == 3)
    number = type;
  else if (kind < quest::kFirstGrowthKind && quest::TypeOfKind(kind) >= 19 && quest::TypeOfKind(kind) <= 27)
    number = kind - 999;
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "OneQuest%05d", std::clamp(number, 0, 99999));
  return text.data();
}

// The range check guards the index into kChestPoints, as chests count from 1 and the array from 0.
// The claimed bit matters only once the points are reached.
ChestState ActivityChest(int32_t chest, int32_t points, int32_t claimedBits) {
  if (chest < 1 || chest > static_cast<int32_t>(quest::kChestPoints.size())) return ChestState::NotReached;
  if (points < quest::kChestPoints[static_cast<size_t>(chest - 1)]) return ChestState::NotReached;
  return (claimedBits & quest::ChestBit(chest)) != 0 ? ChestState::Claimed : ChestState::Claimable;
}

// Whole thousands are cut off, not rounded: 1,234,999 gives "1234" and the unit. Exactly 1,000,000
// still takes the last branch and gives "1000.00", while 10,000 stays "10000" and 10,001 becomes
// "10.00".
std::string BossDamageText(int64_t damage, const std::string& thousandUnit) {
  if (damage > 1'000'000) return std::to_string(damage / 1000) + thousandUnit;
  if (damage < 10'001) return std::to_string(damage);
  return TwoDecimals(static_cast<double>(damage) / 1000.0) + thousandUnit;
}

std::string DamageShareText(int64_t damage, int64_t total) {
  const double share = total > 0 ? static_cast<double>(damage) / static_cast<double>(total) * 100.0 : 0.0;
  return TwoDecimals(share) + "%";
}

RankPages RankPagesFor(int32_t endRank, int32_t rankCount) {
  constexpr int32_t kRows = rules::boss::kRanksPerPage;
  // Division rounded up, so with five rows a page rank 5 is on page 1 and rank 6 on page 2. Zero
  // or a negative count gives 0, which PageLabel shows as "0/0" when it is the page count.
  const auto pages = [](int32_t n) { return n > 0 ? (n + kRows - 1) / kRows : 0; };
  return {pages(endRank), pages(rankCount)};
}

std::string PageLabel(const RankPages& pages) {
  if (pages.pages <= 0) return "0/0";
  return std::to_string(pages.page) + "/" + std::to_string(pages.pages);
}

// An earlier boss, or the current one with none alive, falls through to the claim mark. While the
// current boss lives the mark is not looked at.
BossEntry BossEntryState(int32_t index, int32_t current, int32_t alive, bool marked, bool waitRunning) {
  if (index > current) return BossEntry::Future;
  if (index == current && alive > 0) return waitRunning ? BossEntry::Waiting : BossEntry::Challenge;
  return marked ? BossEntry::Claimed : BossEntry::Claim;
}

HealthLook BossHealth(bool fought, int64_t health, int64_t maxHealth) {
  if (!fought || maxHealth <= 0) return {"0 %", 0};
  // Health above the maximum counts as whole and negative health as 0, so the bar's ratio stays
  // within 0 and 1.
  const double ratio = std::clamp(static_cast<double>(health) / static_cast<double>(maxHealth), 0.0, 1.0);
  if (ratio == 1.0) return {"100 %", 1};
  return {TwoDecimals(ratio * 100.0) + "%", static_cast<float>(ratio)};
}

// The first mask without the done bit decides. That stage is opened if it has some progress or the
// stage before it carries the further mark; otherwise the stage before it is. With m52 at 4096 and
// m53 at 0 the result is 0; with m52 at 135168 (4096 + 131072) it is 1.
int32_t GetShipStage(int32_t m52, int32_t m53, int32_t m54, int32_t m55) {
  constexpr int32_t kDone = 4096, kMark = 131072;
  if ((m52 & kDone) == 0) return 0;
  if ((m53 & kDone) == 0) return m53 != 0 || (m52 & kMark) != 0 ? 1 : 0;
  if ((m54 & kDone) == 0) return m54 == 0 && (m53 & kMark) == 0 ? 1 : 2;
  return m55 != 0 || (m54 & kMark) != 0 ? 3 : 2;
}

ChallengeLevelLook ChallengeLevel(int32_t levelId, int32_t needLevel, int32_t level, int32_t packedProgress) {
  // The last digit of the id is the difficulty, compared with the tier's digit in the packed
  // progress. For difficulty 3, a digit of 2 locks the row, 3 makes it next and 4 makes it
  // sweepable. The next flag ignores the level, so a row can be next and still locked.
  const int32_t difficulty = levelId % 10;
  const int32_t cleared = challenge::ProgressDigit(packedProgress < 0 ? 0 : packedProgress, challenge::TierOf(levelId));
  ChallengeLevelLook look;
  look.locked = level < needLevel || cleared < difficulty;
  look.sweepable = difficulty < cleared && level >= needLevel;
  look.next = difficulty == cleared;
  return look;
}

int32_t ChallengeTierMode(int32_t levelId) {
  if (levelId >= 30 && levelId <= 39) return 1;
  return levelId >= 40 && levelId <= 49 ? 2 : 0;
}

std::string_view ChallengeKindPicture(int32_t levelId) {
  const int32_t difficulty = levelId % 10;
  // These limits keep the index below within the four pictures: id 10 gives index 0 and id 45
  // gives index 3.
  if (levelId < 10 || levelId > 45 || difficulty > 5) return {};
  constexpr std::string_view kPictures[] = {"ZhiYinMuBiao_Money2", "ZhiYinMuBiao_JY2", "ZhiYinMuBiao_BT2",
                                            "ZhiYinMuBiao_GT2"};
  return kPictures[levelId / 10 - 1];
}

int32_t ChallengeScorePercent(int64_t score, int64_t fullScore) {
  // In 64 bits: a score near the int limit times 100 must not wrap.
  const int64_t percent = score * 100 / (fullScore == 0 ? 1 : fullScore);
  // The division drops the remainder, so 999 of 1000 is 99 and the top grade needs the full score.
  // Clamping first makes the narrowing cast lossless.
  return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
}

// The limits run from high to low and the first match wins. Each letter beyond the first moves the
// grid half a cell: two letters 0.5, three letters 1.
ChallengeGradeLook ChallengeGrade(int32_t percent) {
  if (percent >= 100) return {"s", 3, 1};
  if (percent >= 90) return {"s", 2, 0.5f};
  if (percent >= 80) return {"s", 1, 0};
  if (percent >= 70) return {"a", 1, 0};
  if (percent >= 50) return {"b", 1, 0};
  return percent >= 30 ? ChallengeGradeLook{"c", 1, 0} : ChallengeGradeLook{"d", 1, 0};
}

}  // namespace game::campaign
