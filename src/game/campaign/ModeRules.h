// The quest panel's and the world boss screen's rules, plain C++ over ints (kept apart for the table tests): which
// quests a day lists, a quest row's state and sort name, the activity chests, the boss damage text, the rank page,
// the boss entry's state and the hit-point label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::campaign {

// ---- quests ----

// The server's day kind from the seconds since it opened: 1 on the first day (also before it opened), 2 on the
// second, 3 from the third on.
int32_t ServerOpenDayKind(int64_t secondsSinceOpening);
// Whether a quest of `kind` is listed today; `weekday` 0 Sunday .. 6 Saturday.
bool IsQuestShownToday(int32_t kind, int32_t weekday, int32_t dayKind);

// A daily quest row's state (0 locked, 1 stage or event go-to, 2 panel go-to, 3 claimable) and whether it is shown,
// from its kind, progress (-1 claimed), target and the row's "Quest_Go"; the one-off quest (type 27) shows, at its
// go-to, only while it is open.
struct QuestRowLook {
  bool shown = true;
  int32_t state = 0;
};
QuestRowLook DailyQuestRow(int32_t kind, int32_t progress, int32_t target, int32_t go, bool oneOffOpen = false);
// The one-off quest (type 27, today's share) is open while sharing is on (the hub's share switch) and quest counter
// 53 says today's share is not done yet.
constexpr bool OneOffQuestOpen(int32_t counter53, bool shareEnabled) {
  return counter53 == 0 && shareEnabled;
}
// The row object's name: "OneQuest" and five digits; claimable rows by their type first, weekday quests in progress
// by kind - 999, the others by kind.
std::string QuestRowName(int32_t kind, int32_t type, int32_t state);

// A growth chain's row: hidden once the chain is finished; claimable (3) by its type's test, else the type's
// resting state (1 the stage go-to of the stage types 1, 2 and 9; 2 the panel go-to of types 4 and 6; else 0).
// `value` is the live value the row's type compares with `target` (`secondTarget` for type 6).
QuestRowLook GrowthQuestRow(int32_t type, int32_t value, int32_t target, int32_t secondTarget, int32_t progress,
                            int32_t step, int32_t minId, int32_t maxId);
// Whether a growth stage quest's row shows: type 2 from the normal stage 10013 on, type 9 while the hard chapters
// are available (their feature bit, level 80) and the level reaches the stage's "Chapter_DYLv"; others always.
bool GrowthStageRowShown(int32_t type, int32_t highestNormalStage, bool hardFeature, int32_t level,
                         int32_t stageHardLevel);
// The row a chain shows: the one after the last claimed, or its first.
int32_t GrowthShownRow(int32_t progress, int32_t minId);
// Whether a chain's row shows its progress label.
bool GrowthShowsProgress(int32_t type);

// An activity chest n (1..4): claimed, claimable or not reached at these points and claimed bits.
enum class ChestState { NotReached, Claimable, Claimed };
ChestState ActivityChest(int32_t chest, int32_t points, int32_t claimedBits);

// A counter quest's progress: the counter capped at the target (0 for a type without a counter) and the bar's fill,
// 0..1 (a target of 0 fills nothing).
struct CounterProgress {
  int32_t value = 0;
  float fill = 0;
};
CounterProgress ClaimRowProgress(int32_t counter, int32_t target, bool typeCounts);
// A bit quest's look from its family's completed and claimed words and its bit (0..30; another bit is not done).
enum class BitQuestState { NotDone, Claimable, Claimed };
BitQuestState BitQuestLook(int32_t completed, int32_t claimed, int32_t bit);

// ---- the world boss ----

// Damage as the ranking shows it: above 1,000,000 in whole thousands with the unit; up to 10,000 the whole
// number; otherwise thousands with two decimals and the unit.
std::string BossDamageText(int64_t damage, const std::string& thousandUnit);
// A rank row's share: damage / total x 100 with two decimals and "%"; a total of 0 gives "0.00%".
std::string DamageShareText(int64_t damage, int64_t total);
// The rank page: the current page from the end rank, the page count from the rank count (five rows a page).
struct RankPages {
  int32_t page = 0, pages = 0;
};
RankPages RankPagesFor(int32_t endRank, int32_t rankCount);
std::string PageLabel(const RankPages& pages);

// The boss entry's look for boss `index` against the record's current boss, alive count, claim mark and wait.
enum class BossEntry { Future, Challenge, Waiting, Claim, Claimed };
BossEntry BossEntryState(int32_t index, int32_t current, int32_t alive, bool marked, bool waitRunning);
// The hit-point label and bar of the info view: "100 %" when whole, else two decimals and "%"; a boss not being
// fought, or a maximum of 0, shows "0 %".
struct HealthLook {
  std::string text;
  float ratio = 0;
};
HealthLook BossHealth(bool fought, int64_t health, int64_t maxHealth);

// ---- the challenge modes ----

// The ship stage the hub's ship card opens, from the ship progress masks 52..55 (4096 a stage done, 131072 a
// further mark).
int32_t GetShipStage(int32_t m52, int32_t m53, int32_t m54, int32_t m55);
// A difficulty row: locked below its level or past the next difficulty, sweepable once cleared and reached.
struct ChallengeLevelLook {
  bool locked = true, sweepable = false, next = false;
};
ChallengeLevelLook ChallengeLevel(int32_t levelId, int32_t needLevel, int32_t level, int32_t packedProgress);
// The tier mode the line-up passes on: 1 for levels 30..39, 2 for 40..49, else 0.
int32_t ChallengeTierMode(int32_t levelId);
// The challenge result's share of the full score: score x 100 / full (a full score of 0 counts as 1), 0..100.
int32_t ChallengeScorePercent(int64_t score, int64_t fullScore);
// Its letter grade: the letter, how many of it, and how far the letters' grid moves left in cells.
struct ChallengeGradeLook {
  std::string_view letter;
  int32_t count = 1;
  float cellsLeft = 0;
};
ChallengeGradeLook ChallengeGrade(int32_t percent);
// The row's kind picture (without ".png"; empty for an unknown id).
std::string_view ChallengeKindPicture(int32_t levelId);

}  // namespace game::campaign
