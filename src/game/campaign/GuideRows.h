// The small campaign rows' rules: a growth quest's progress and label, the relic chapter row's day and sort key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game::campaign {

// What a growth quest counts, from the records ("Quest_Type02" kinds 1 to 8).
struct QuestFacts {
  int32_t level = 0;
  std::vector<int32_t> generalGrades;  // every general's "grade"
  std::vector<int32_t> generalStars;   // every general's "starCode"
  int32_t counter40 = 0, counter33 = 0;
  int32_t allianceId = 0;
  int32_t recordState = -1;  // the quest record's questState; -1 without a record
};
struct QuestProgress {
  int32_t progress = 0, target = 0;
};
QuestProgress GrowthQuestProgress(int32_t kind, int32_t questNum, int32_t questNumLv, const QuestFacts& facts);
// The name with the progress: white while short of the target, green once reached.
std::string GrowthQuestLabel(const std::string& name, QuestProgress p);
// 30000 + stage x 10000 + index.
constexpr int32_t GrowthQuestId(int32_t stage, int32_t index) {
  return index + stage * 10000 + 30000;
}

// Today's weekday (1 Monday ... 7 Sunday) of a local date-time.
int32_t WeekdayOf(int64_t localTicks);
bool RelicOpenOn(const std::vector<int32_t>& weeks, int32_t weekday);
// Open rows sort first: rank + 200000 when open today, else rank + 300000.
constexpr int32_t RelicSortKey(int32_t rank, bool open) {
  return rank + (open ? 200000 : 300000);
}

void RegisterGuideRows();

}  // namespace game::campaign
