// The development hint checks of one general (promotion, experience items, stars, skills, a free follower slot)
// that the red-dot pass and the general rows call by name, and the follower lookups beside them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace net {
class DynNetObject;
}

namespace game::protocol {

class ProcessNetwork;

// What the checks read besides the records: table cells, the campaign's highest normal stage, the selection.
struct HintTables {
  std::function<std::vector<int32_t>(int32_t general, std::string_view column)> charList;
  std::function<int32_t(int32_t general, std::string_view column)> charInt;
  std::function<int32_t(int32_t level, int32_t general)> expNeed;  // ST_Exp of the general's level and aptitude
  std::function<int32_t(int32_t itemId)> itemExp;                  // ST_Item "useValue"
  std::function<int32_t(std::string_view row)> skillMoney;         // ST_SkillMoney "money"
  std::function<std::string(int32_t skillId)> skillType;           // ST_Skill "Type"
  int32_t highestNormalStage = 0;
  int32_t selectedGeneralId = 0;
  int32_t playerLevel = 0;
};
// The tables of the running client.
HintTables HintTablesFromGlobal(int32_t playerLevel);

bool PromoteHint(const HintTables& t, int32_t money, int32_t general, const net::DynNetObject& record,
                 const core::Value& items);
bool ExpItemHint(const HintTables& t, int32_t playerLevel, const net::DynNetObject& record, const core::Value& items);
bool StarUpHint(const HintTables& t, int32_t money, int32_t general, const net::DynNetObject& record,
                const core::Value& items);
bool SkillUpHint(const HintTables& t, int32_t money, int32_t general, int32_t levelCap,
                 const net::DynNetObject& record);
bool FollowerSlotHint(const HintTables& t, const net::DynNetObject& record, const core::Value& generals,
                      const core::Value& lineup);

// The owner whose followers hold `follower` (0 for none); the slot it holds there (-1); whether it is the
// owner's destined follower of that slot.
int32_t FindFollowerOwner(int32_t follower, const core::Value& generals);
int32_t GetFollowerSlot(const core::Value& generals, int32_t owner, int32_t follower);
bool IsDesignatedFollower(const HintTables& t, int32_t slot, int32_t owner, int32_t follower);
// The follower's bonus text: the slot type's name, then "+" and its share of the attribute; empty for no owner.
std::string FollowerBonusText(const HintTables& t, const core::Value& generals, int32_t follower,
                              const std::function<std::string(std::string_view key)>& message);

// "CheckPromoteHint", "CheckExpItemHint", "CheckStarUpHint", "CheckSkillUpHint", "CheckFollowerSlotHint" (each
// writes its flag into ProcessNetwork's bool store), "FindFollowerOwner", "GetFollowerSlot",
// "IsDesignatedFollower" and "SetFollowerTypeLabel".
void RegisterGeneralHints(ProcessNetwork& processNetwork);

}  // namespace game::protocol
