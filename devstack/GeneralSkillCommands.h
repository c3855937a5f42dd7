// The game server's general skill commands: a general's skill levels (1519, answered by 1520) and the rise of a
// star skill paid with coins and the general's shards (1521, answered by 1522), one level or as many as paid for.
// 1521 names the skill by id: one of the last three of the general's ST_Char "skills", whose levels are the last
// three of its record's skill levels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "game/rules/GeneralRules.h"

namespace devstack {

// A general's skill levels as the stack first gives them.
// Fighting power a star skill level adds.
inline constexpr int32_t kPowerPerStarSkillLevel = game::rules::general::kPowerPerStarSkillLevel;

// Message keys of a refused rise (a func 3 message that closes the waiting panel).
inline constexpr const char* kMsgStarSkillNotOwned = "MSG_STAR_SKILL_FAILD_1";
inline constexpr const char* kMsgStarSkillBadSkill = "MSG_STAR_SKILL_FAILD_2";
inline constexpr const char* kMsgStarSkillAtTop = "MSG_STAR_SKILL_FAILD_3";
inline constexpr const char* kMsgStarSkillNoShards = "MSG_STAR_SKILL_FAILD_4";
inline constexpr const char* kMsgStarSkillNoCoins = "MSG_STAR_SKILL_FAILD_5";

// What raising star skill `skillIndex` of `levels` costs and reaches, with coins and shards at hand: one level
// (mode 0) or as many as they pay for (mode 1). `raised` 0 with the refusal's message key when none can be paid.
struct StarSkillRise {
  int32_t raised = 0;
  int32_t coins = 0;
  int32_t shards = 0;
  const char* refusal = nullptr;
};
StarSkillRise PlanStarSkillRise(const std::vector<int32_t>& levels, int32_t skillIndex, int32_t mode, int64_t coinsHeld,
                                int64_t shardsHeld);

// The skill levels' index of a star skill named by id among the general's skills ("skills" of its ST_Char row),
// both lists read from their ends; none when the id is not one of the last three skills.
std::optional<int32_t> StarSkillIndex(const std::vector<int64_t>& skills, size_t levelCount, int64_t skillId);

class CsvFolderTables;
// `tables` are the client's tables, which name the general's star skills (without them none is known).
void RegisterGeneralSkillCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables);

}  // namespace devstack
