// What the growth quests of the leader's growth panel count, as the client shows it and the game server checks a
// claim (1407) with: the quest id of a stage's row and each kind's progress and target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::rules::growthquest {

// 30000 + stage x 10000 + index (stages 1 to 5, five quests each).
constexpr int32_t QuestId(int32_t stage, int32_t index) {
  return index + stage * 10000 + 30000;
}
constexpr bool IsGrowthQuest(int32_t id) {
  return id > 40000 && id < 90000 && id % 10000 >= 1 && id % 10000 <= 5;
}

// A quest record's state (0 in progress, 1 claimable, 2 claimed), kept in the record's "questDone" as the growth
// panel and the stack's growth request (4016) read it.
inline constexpr std::string_view kQuestState = "questDone";
inline constexpr int32_t kInProgress = 0, kClaimable = 1, kClaimed = 2;

// What the kinds ("Quest_Type02" 1 to 8) count, from the account and the generals.
struct QuestFacts {
  int32_t level = 0;
  std::vector<int32_t> generalGrades;    // every general's promotion grade
  std::vector<int32_t> generalStars;     // every general's star value (stars x 10000 + progress)
  int32_t counter40 = 0, counter33 = 0;  // the account's "values" entries "40" and "33"
  int32_t allianceId = 0;
  int32_t recordState = -1;  // the quest record's questState; -1 without a record
};
struct QuestProgress {
  int32_t progress = 0, target = 0;
  constexpr bool Done() const { return target > 0 && progress >= target; }
};

inline QuestProgress Progress(int32_t kind, int32_t num, int32_t numLv, const QuestFacts& f) {
  auto count = [](const std::vector<int32_t>& values, int32_t atLeast, int32_t divisor) {
    return static_cast<int32_t>(
        std::count_if(values.begin(), values.end(), [&](int32_t v) { return v / divisor >= atLeast; }));
  };
  switch (kind) {
    case 1:
      return {std::min(f.level, num), num};
    case 2:
      return {std::min(count(f.generalGrades, num, 1), numLv), numLv};
    case 3:
      return {std::min(f.counter40, num), num};
    case 4:
      return {f.allianceId >= 1 ? 1 : 0, 1};
    case 5:
      return {std::min(f.counter33, num), num};
    case 6:
      return {std::min(count(f.generalStars, num, 10000), numLv), numLv};
    case 7:
      return {f.recordState == kClaimable || f.recordState == kClaimed ? 1 : 0, 1};
    default:
      return {0, 0};
  }
}

}  // namespace game::rules::growthquest
