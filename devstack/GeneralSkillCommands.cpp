// Skill levels and star skill rises on the game server: every check before any change.
#include "devstack/GeneralSkillCommands.h"

#include <algorithm>
#include <climits>
#include <string>

#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/SkillRules.h"

namespace devstack {

using core::Value;
namespace rules = game::rules;

namespace {

// Reads the levels by position, since star skills are found by counting back from the end of this
// list. A record without a list gets all the start levels, and a list longer than the start levels
// is kept whole.
std::vector<int32_t> SkillLevels(const Value& general) {
  std::vector<int32_t> levels;
  const Value* list = general.AsMap().Get(rules::general::skillLevels);
  if (list && list->IsList()) {
    // An unreadable or negative entry becomes 0 rather than being dropped, so the entries after it
    // keep their index.
    for (const Value& v : list->AsList()) levels.push_back(std::max(0, net::DynNetObject::ToInt(v).value_or(0)));
  }
  // A short list (an older record) takes the start levels of the kinds it lacks.
  const auto& start = rules::general::kStartSkillLevels;
  // Filling starts at the first missing index: a list of two entries keeps both and takes start[2]
  // onwards.
  for (size_t k = levels.size(); k < start.size(); ++k) levels.push_back(start[k]);
  return levels;
}

// Answers with a message to show instead of a negative code. Callers then return an empty status,
// so a refusal is a handled command and not a failure.
void Refuse(CommandContext& c, const char* messageKey) {
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value(messageKey)},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

// Only reads: levels filled in for a short record go into the reply and are not saved here.
core::Status SkillLevelsRequest(CommandContext& c) {
  const int32_t generalId = c.Int("partnerId");
  if (!c.Misfit().empty()) return {};
  auto general = FindRecord(c, kind::Partner, "partnerId", generalId);
  if (!general) return core::Fail(general.error());
  // A failed lookup was returned above as an error; a result that is no map means the player does
  // not hold this general.
  if (!general.value().IsMap()) {
    Refuse(c, kMsgStarSkillNotOwned);
    return {};
  }
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_PartnerSystem)},
                 {"subFunc", Value(rules::SubFunc::kCB_PartnerSkillLevels)},
                 {"partnerId", Value(generalId)},
                 {"skillLvs", IntList(SkillLevels(general.value()))}}));
  return {};
}

// Loads the general, account and items, plans the rise on those values, then changes and saves
// them. Every refusal comes before the first change.
core::Status StarSkillUp(CommandContext& c, const CsvFolderTables* tables) {
  const int32_t generalId = c.Int("partnerId");
  const int32_t skillId = c.Int("skillId");
  const int32_t mode = c.Int("modeType");
  if (!c.Misfit().empty()) return {};
  // PlanStarSkillRise stops after one level only for mode 0 and would treat any other number as
  // mode 1, so other modes must be turned away here.
  if (mode != 0 && mode != 1) {
    c.Error(kRetBadCommand);
    return {};
  }
  auto general = FindRecord(c, kind::Partner, "partnerId", generalId);
  if (!general) return core::Fail(general.error());
  if (!general.value().IsMap()) {
    Refuse(c, kMsgStarSkillNotOwned);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  std::vector<int32_t> levels = SkillLevels(general.value());
  // The level count passed is the filled-in one, so the index found is valid for the list changed
  // below. Without tables there is no index and the request is refused.
  const std::optional<int32_t> index =
      tables
          ? StarSkillIndex(tables->GetIntList("ST_Char", std::to_string(generalId), "skills"), levels.size(), skillId)
          : std::nullopt;
  if (!index) {
    Refuse(c, kMsgStarSkillBadSkill);
    return {};
  }
  const int32_t skill = *index;
  // A general's shards are the item of the general's own id.
  StarSkillRise rise = PlanStarSkillRise(levels, skill, mode, IntOf(account.value(), rules::account::money),
                                         items.value().Count(generalId));
  // A plan that raises nothing always carries a message key, so the refusal is never null here.
  if (rise.raised == 0) {
    Refuse(c, rise.refusal);
    return {};
  }
  const int32_t oldPower = IntOf(general.value(), "power");
  // The sum is made in 64 bits and held at INT32_MAX, so a very high power stays there instead of
  // overflowing.
  const int32_t newPower =
      static_cast<int32_t>(std::min<int64_t>(INT32_MAX, oldPower + int64_t{kPowerPerStarSkillLevel} * rise.raised));
  levels[static_cast<size_t>(skill)] += rise.raised;
  // The whole list is written back, which also completes a short record.
  general.value().AsMap().Set(rules::general::skillLevels, IntList(levels));
  general.value().AsMap().Set("power", Value(newPower));
  // The plan never spends more than was held, so neither the coins here nor the shards below go
  // under zero.
  account.value().AsMap().Set(rules::account::money, Value(IntOf(account.value(), rules::account::money) - rise.coins));
  items.value().Add(generalId, -int64_t{rise.shards});
  // Each save that fails ends the command at once, so the success reply is sent only after all
  // three are stored.
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Partner, general.value()); !saved) return saved;
  c.UpdateGroup(kind::Partner, {general.value()});
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins})); !saved) return saved;
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_PartnerSystem)},
                 {"subFunc", Value(rules::SubFunc::kCB_StarSkillUp)},
                 {"partnerId", Value(generalId)},
                 {"modeType", Value(mode)},
                 {"needSumMoney", Value(rise.coins)},
                 {"needSuiPianCount", Value(rise.shards)},
                 {"oldPower", Value(oldPower)},
                 {"newPower", Value(newPower)},
                 {"skillLvs", IntList(levels)}}));
  return {};
}

}  // namespace

// Works out the rise from its arguments alone and changes nothing; the caller applies the result.
StarSkillRise PlanStarSkillRise(const std::vector<int32_t>& levels, int32_t skillIndex, int32_t mode, int64_t coinsHeld,
                                int64_t shardsHeld) {
  StarSkillRise rise;
  const int32_t count = static_cast<int32_t>(levels.size());
  // With seven levels and three star skills, indexes 4 to 6 pass.
  if (skillIndex < count - rules::kStarSkills || skillIndex >= count) {
    rise.refusal = kMsgStarSkillBadSkill;
    return rise;
  }
  int32_t level = levels[static_cast<size_t>(skillIndex)];
  if (level < 1) {  // not learnt yet: it has no cost row to rise from
    rise.refusal = kMsgStarSkillBadSkill;
    return rise;
  }
  int64_t coins = 0, shards = 0;
  while (level + rise.raised < rules::kMaxStarSkillLevel) {
    const int32_t from = level + rise.raised;
    // These are running totals including the next level, kept only if both can be paid. If two
    // levels cost 10 and 20 shards and 25 are held, the second needs 30, so one level is raised
    // for 10.
    const int64_t needShards = shards + rules::StarSkillShards(from);
    const int64_t needCoins = coins + rules::StarSkillCoins(from);
    if (needShards > shardsHeld || needCoins > coinsHeld) {
      // Running short after at least one level is a success with fewer levels, so no key is set.
      // When both are lacking, the shards are named.
      if (rise.raised == 0) rise.refusal = needShards > shardsHeld ? kMsgStarSkillNoShards : kMsgStarSkillNoCoins;
      break;
    }
    shards = needShards;
    coins = needCoins;
    ++rise.raised;
    if (mode == 0) break;
  }
  // Still without a key here means the loop never ran, as the level was already at the maximum.
  if (rise.raised == 0 && !rise.refusal) rise.refusal = kMsgStarSkillAtTop;
  rise.coins = static_cast<int32_t>(coins);
  rise.shards = static_cast<int32_t>(shards);
  return rise;
}

std::optional<int32_t> StarSkillIndex(const std::vector<int64_t>& skills, size_t levelCount, int64_t skillId) {
  constexpr size_t kStars = static_cast<size_t>(rules::kStarSkills);
  // Lists shorter than the star skills would make the unsigned subtractions below wrap around. Ids
  // under 1 are turned away so that a zero in the skill list cannot match.
  if (skillId < 1 || skills.size() < kStars || levelCount < kStars) return std::nullopt;
  // Matches the two tails place by place: with eight skills, six levels and three star skills, a
  // match at skills[5] gives level index 3.
  for (size_t k = 0; k < kStars; ++k)
    if (skills[skills.size() - kStars + k] == skillId) return static_cast<int32_t>(levelCount - kStars + k);
  return std::nullopt;
}

void RegisterGeneralSkillCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables) {
  table.Register(rules::Func::kSendPartnerSkillLevelsRequest, SkillLevelsRequest);
  // The handler holds its own share of the tables, so they live as long as it does; the pointer
  // passed on may be null.
  table.Register(rules::Func::kSendStarSkillUp, [tables](CommandContext& c) { return StarSkillUp(c, tables.get()); });
}

}  // namespace devstack
