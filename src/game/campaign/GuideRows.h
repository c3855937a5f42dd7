// The small campaign rows' rules: a growth quest's progress and label, the relic chapter row's day and sort key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/GrowthQuestRules.h"

namespace game::campaign {

// The name with the progress: white while short of the target, green once reached.
std::string GrowthQuestLabel(const std::string& name, rules::growthquest::QuestProgress p);

// Today's weekday (1 Monday ... 7 Sunday) of a local date-time.
int32_t WeekdayOf(int64_t localTicks);
bool RelicOpenOn(const std::vector<int32_t>& weeks, int32_t weekday);
// Open rows sort first: rank + 200000 when open today, else rank + 300000.
constexpr int32_t RelicSortKey(int32_t rank, bool open) {
  return rank + (open ? 200000 : 300000);
}

void RegisterGuideRows();

}  // namespace game::campaign
