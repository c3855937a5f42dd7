// General development commands of the game server. Every check runs before any change; a refusal changes nothing,
// and the command table runs each handler in one transaction.
#include "devstack/GeneralCommands.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/ItemRules.h"
#include "game/rules/QuestRules.h"
#include "net/DynNetObject.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;
namespace gk = game::rules::general;
namespace ReplyFunc = game::rules::ReplyFunc;

namespace {

constexpr int32_t kPartnerFamily = ReplyFunc::kCB_PartnerSystem;

// The fallback covers a missing map, a missing entry and a value that does not convert to a
// number. Callers choose it by meaning: a missing skin reads as 0, missing skill points as a full
// stock.
int32_t NestedInt(const Value& table, std::string_view name, std::string_view entry, int32_t fallback) {
  const Value* map = table.AsMap().Get(name);
  const Value* v = map && map->IsMap() ? map->AsMap().Get(entry) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(fallback) : fallback;
}
// Puts a new map in place if there is none or the member is something else. The map is then looked
// up again, because the earlier pointer may be null or lead to the replaced value.
void SetNested(Value& table, std::string_view name, std::string_view entry, int32_t value) {
  const Value* map = table.AsMap().Get(name);
  if (!map || !map->IsMap()) table.AsMap().Set(name, Value::MakeMap());
  table.AsMap().Get(name)->AsMap().Set(entry, Value(value));
}

// Sets the reply's refusal code only. The handler itself must still return, and it does so with an
// empty Status so that the command counts as handled.
void Refuse(CommandContext& c, int32_t ret) {
  c.Error(ret);
}

void PartnerReply(CommandContext& c, int32_t subFunc,
                  std::initializer_list<std::pair<std::string_view, Value>> members) {
  Value table = Table({{"func", Value(kPartnerFamily)}, {"subFunc", Value(subFunc)}});
  for (const auto& [name, value] : members) table.AsMap().Set(name, value);
  c.Reply(std::move(table));
}

// Works the attributes out from level, stars, grade and skin and stores nothing. Commands that
// report a change call it once before and once after, so the first call must come ahead of any
// edit to the general.
gk::Attributes AttributesOf(const Value& general) {
  return gk::GrownAttributes(
      gk::GeneralAttributes(IntOf(general, gk::level), IntOf(general, gk::starValue), IntOf(general, gk::shengPin)),
      NestedInt(general, gk::extraValues, gk::skinEntry, 0));
}

// The attribute members of a reply before ("old" + name) and after.
void AttributeMembers(Value& reply, const gk::Attributes& before, const gk::Attributes& after) {
  // Each row ties a reply name to a field through a member pointer: "HP" fills "oldHP" from
  // `before` and "HP" from `after`. A further attribute needs just one more row.
  const std::pair<const char*, int32_t gk::Attributes::*> kNames[] = {{"HP", &gk::Attributes::hp},
                                                                      {"WLGJ", &gk::Attributes::physicalAttack},
                                                                      {"WLFY", &gk::Attributes::physicalDefence},
                                                                      {"NLGJ", &gk::Attributes::strategyAttack},
                                                                      {"NLFY", &gk::Attributes::strategyDefence}};
  for (const auto& [name, field] : kNames) {
    reply.AsMap().Set(std::string("old") + name, Value(before.*field));
    reply.AsMap().Set(name, Value(after.*field));
  }
}

// The held generals' command argument, or a refusal.
Value* OwnedGeneral(CommandContext& c, Holdings& h, std::string_view member = gk::partnerId) {
  // On null the refusal has already been set, so callers simply return an empty Status.
  Value* general = h.General(c.Int(member));
  if (!general) Refuse(c, kRetGeneralNotOwned);
  return general;
}

// Raises a general's grade by one for coins and materials. The level, the price and the material
// counts all go by the grade held now, before the raise.
core::Status Promote(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Value* general = OwnedGeneral(c, h);
  if (!general) return {};
  const int32_t grade = IntOf(*general, gk::shengPin);
  if (grade >= gk::kMaxShengPin) return Refuse(c, kRetGeneralAtCap), core::Status{};
  if (IntOf(*general, gk::level) < gk::PromotionLevel(grade)) return Refuse(c, kRetNotYet), core::Status{};
  // The cap test above bounds the index from above, and the max with 0 keeps a negative stored
  // grade from indexing before the table.
  const int32_t coins = gk::kPromotionCoins[static_cast<size_t>(std::max(grade, 0))];
  const int32_t common = gk::PromotionMaterialCount(grade), rare = gk::PromotionRareMaterialCount(grade);
  if (h.Coins() < coins) return Refuse(c, kRetNotEnoughCoins), core::Status{};
  if (h.Held(gk::kPromotionMaterial) < common || h.Held(gk::kPromotionRareMaterial) < rare)
    return Refuse(c, kRetNotEnoughItems), core::Status{};
  // Power and attributes are taken down before the grade changes, because the reply shows both the
  // old and the new values.
  const int32_t oldPower = IntOf(*general, gk::power);
  const gk::Attributes before = AttributesOf(*general);
  h.SpendCoins(coins);
  h.ChangeItem(gk::kPromotionMaterial, -common);
  if (rare > 0) h.ChangeItem(gk::kPromotionRareMaterial, -rare);
  // Must come before the refresh and before the second AttributesOf call, both of which are meant
  // to see the new grade.
  SetInt(*general, gk::shengPin, grade + 1);
  RefreshGeneralStats(*general);
  h.GeneralChanged(c.Int(gk::partnerId));
  Value reply = Table({{"func", Value(kPartnerFamily)},
                       {"subFunc", Value(1502)},
                       {"partnerId", Value(c.Int(gk::partnerId))},
                       {"ShengPin", Value(grade + 1)},
                       {"oldPower", Value(oldPower)},
                       {"Power", Value(IntOf(*general, gk::power))}});
  AttributeMembers(reply, before, AttributesOf(*general));
  c.Reply(std::move(reply));
  c.CountQuest(game::rules::quest::kPromotions, 1);
  return h.Commit();
}

// Experience onto a general up to the player's level; what is past the last level is lost.
void AddExp(Value& general, int64_t exp, int32_t cap) {
  // Carries experience over from level to level. If the next two levels asked for 100 and 150,
  // adding 300 to an empty bar would give two levels and leave 50. A stored level below 1 counts
  // as 1 and negative experience as 0. The sum is 64-bit, as a large stack of items can pass the
  // int32 range.
  int32_t level = std::max(1, IntOf(general, gk::level));
  int64_t total = std::max(0, IntOf(general, gk::exp)) + exp;
  while (level < cap && total >= gk::ExpToNextLevel(level)) {
    total -= gk::ExpToNextLevel(level);
    ++level;
  }
  // At the cap the bar stops one point short of the next level. ExpFull tests for this same value,
  // so the two must be changed together, or a full general would go on taking items.
  if (level >= cap) total = std::min<int64_t>(total, gk::ExpToNextLevel(level) - 1);
  SetInt(general, gk::level, level);
  SetInt(general, gk::exp, total);
}

// A general above the cap counts as full whatever its experience.
bool ExpFull(const Value& general, int32_t cap) {
  const int32_t level = IntOf(general, gk::level);
  return level > cap || (level == cap && IntOf(general, gk::exp) >= gk::ExpToNextLevel(level) - 1);
}

// Feeds experience items to a general, either a named item in a given count or, with both numbers
// 0, whatever is held. The fullness test comes first and holds for both ways.
core::Status UseExpItems(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Value* general = OwnedGeneral(c, h);
  if (!general) return {};
  // A general cannot outgrow the player: the account's level is the cap, and it counts as at least
  // 1.
  const int32_t cap = std::max(1, IntOf(h.account(), acc::LV));
  const int32_t itemId = c.Int("itemId"), count = c.Int("itemCount");
  if (ExpFull(*general, cap)) return Refuse(c, kRetGeneralAtCap), core::Status{};
  const int32_t oldPower = IntOf(*general, gk::power);
  if (itemId == 0 && count == 0) {
    // One key: the held items from the smallest, one at a time, until the general is full.
    bool spent = false;
    for (int32_t id = gk::kFirstExpItem; id < gk::kFirstExpItem + gk::kExpItemCount; ++id) {
      // Fullness is tested again before each item, so none is used up on a general that has just
      // filled up. The held count is read once per item kind and counted down locally.
      for (int32_t held = h.Held(id); held > 0 && !ExpFull(*general, cap); --held) {
        AddExp(*general, gk::ExpItemValue(id), cap);
        h.ChangeItem(id, -1);
        spent = true;
      }
    }
    // The general was not full on entry, so if nothing was spent then no experience item was held,
    // and nothing has been changed yet.
    if (!spent) return Refuse(c, kRetNotEnoughItems), core::Status{};
  } else {
    // An item value of 0 marks an id that is no experience item. A count below 1 must be refused
    // as well, since a negative one would add items through the ChangeItem call below.
    if (gk::ExpItemValue(itemId) == 0 || count < 1) return Refuse(c, kRetBadCommand), core::Status{};
    if (h.Held(itemId) < count) return Refuse(c, kRetNotEnoughItems), core::Status{};
    // Widened to 64 bits before multiplying, so that a large count cannot overflow. The whole
    // count is used up even when part of the experience is lost at the cap.
    AddExp(*general, int64_t{gk::ExpItemValue(itemId)} * count, cap);
    h.ChangeItem(itemId, -count);
  }
  RefreshGeneralStats(*general);
  h.GeneralChanged(c.Int(gk::partnerId));
  PartnerReply(c, 1504,
               {{"partnerId", Value(c.Int(gk::partnerId))},
                {"Lv", Value(IntOf(*general, gk::level))},
                {"oldPower", Value(oldPower)},
                {"Power", Value(IntOf(*general, gk::power))}});
  return h.Commit();
}

// Feeds one portion of a general's fragments towards its next star. One number holds both the
// stars and the fragments fed since the last one: stars times kStarUnit plus progress.
core::Status StarUp(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Value* general = OwnedGeneral(c, h);
  if (!general) return {};
  const int32_t id = c.Int(gk::partnerId);
  const int32_t value = IntOf(*general, gk::starValue);
  const int32_t stars = value / gk::kStarUnit;
  // The step tables begin at the initial star count, so a general with that many stars uses entry
  // 0. The test below catches numbers outside the tables before they are used as an index.
  const int32_t index = stars - gk::kInitialStars;
  if (stars >= gk::kMaxStars || index < 0 || index >= static_cast<int32_t>(gk::kStarSteps.size()))
    return Refuse(c, kRetGeneralAtCap), core::Status{};
  const int32_t need = gk::kStarStepFragments[static_cast<size_t>(index)];
  const int32_t coins = gk::kStarStepCoins[static_cast<size_t>(index)];
  // A general's fragments are an item with the general's own id, which is why `id` is looked up
  // among the items.
  if (h.Held(id) < need) return Refuse(c, kRetNotEnoughItems), core::Status{};
  if (h.Coins() < coins) return Refuse(c, kRetNotEnoughCoins), core::Status{};
  const int32_t oldPower = IntOf(*general, gk::power);
  const gk::Attributes before = AttributesOf(*general);
  h.ChangeItem(id, -need);
  h.SpendCoins(coins);
  // Progress is counted in fragments, and dividing by the portion size gives the number of
  // portions fed. With portions of 10 and 3 steps, a general at 20 comes to 30, and 30 / 10 = 3
  // earns the star; at 10 it comes to 20 and keeps its stars. A new star starts again from 0.
  int32_t progress = value % gk::kStarUnit + need;
  int32_t newStars = stars;
  if (progress / need >= gk::kStarSteps[static_cast<size_t>(index)]) {
    ++newStars;
    progress = 0;
  }
  SetInt(*general, gk::starValue, newStars * gk::kStarUnit + progress);
  RefreshGeneralStats(*general);
  h.GeneralChanged(id);
  Value reply = Table({{"func", Value(kPartnerFamily)},
                       {"subFunc", Value(1506)},
                       {"partnerId", Value(id)},
                       {"shengXing", Value(IntOf(*general, gk::starValue))},
                       {"skillId", Value(0)},
                       {"oldPower", Value(oldPower)},
                       {"Power", Value(IntOf(*general, gk::power))}});
  AttributeMembers(reply, before, AttributesOf(*general));
  c.Reply(std::move(reply));
  c.CountQuest(game::rules::quest::kStarUps, 1);
  return h.Commit();
}

// The points and the time of the next one lie in two different maps of the account, and both must
// be written together for the refill to be worked out correctly. The time is clamped because the
// entry is a 32-bit number.
void StorePoints(Value& account, const gk::SkillPoints& points) {
  SetNested(account, acc::values, gk::skillPointsEntry, points.points);
  SetNested(account, acc::times, gk::skillPointTimeEntry,
            static_cast<int32_t>(std::clamp<int64_t>(points.nextAt, 0, INT32_MAX)));
}

// Raises one skill by one level for a skill point and coins. It first finds out which kind of
// skill is meant, then brings the points up to date, then pays.
core::Status SkillUp(CommandContext& c, const CsvFolderTables* tables, const std::function<int64_t()>& clock) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Value* general = OwnedGeneral(c, h);
  if (!general) return {};
  const int32_t id = c.Int(gk::partnerId);
  const int32_t generalLevel = IntOf(*general, gk::level);
  std::vector<int32_t> levels = IntsOf(*general, gk::skillLevels);
  // Kinds missing from the record become level 0, which `upgradable` takes as not learned; it also
  // makes each kind below kSkillKinds a valid index.
  levels.resize(gk::kSkillKinds, 0);
  // A skill must be learned (level 1 or more) and must stay below the general's own level: at
  // general level 20, a skill at 19 can still rise and one at 20 cannot.
  const auto upgradable = [&](int32_t kind) {
    const int32_t level = levels[static_cast<size_t>(kind)];
    return gk::SkillRisesWithPoints(kind) && level >= 1 && level < generalLevel;
  };
  // -1 means no kind found. It stays so when nothing can rise, when the named skill is not in the
  // general's list, or when a skill is named but there are no tables; all of these end in the
  // refusal below.
  int32_t kind = -1;
  const int32_t skillId = c.Int("skillId");
  if (skillId == 0) {
    // No skill named: the first that can rise.
    for (int32_t k = 0; k < gk::kSkillKinds && kind < 0; ++k)
      if (upgradable(k)) kind = k;
  } else if (tables) {
    // The kind of the named skill: its place in the general's ST_Char "skills".
    const std::vector<int64_t> skills = tables->GetIntList("ST_Char", std::to_string(id), "skills");
    for (size_t k = 0; k < skills.size() && kind < 0; ++k)
      if (skills[k] == skillId) kind = static_cast<int32_t>(k);
  }
  // The "skills" list may be longer than kSkillKinds, so the range is tested before `upgradable`
  // uses the kind as an index.
  if (kind < 0 || kind >= gk::kSkillKinds || !upgradable(kind)) return Refuse(c, kRetGeneralAtCap), core::Status{};
  const int64_t now = clock ? clock() : core::WallClock::Default().NowUnixSeconds();
  // Points grow back with time, but this is worked out only when needed, from the stored count,
  // the stored time and now. An account without the entry starts with the full stock. A refusal
  // further down stores nothing, and the next request works it out afresh.
  const gk::SkillPoints held =
      gk::RefilledSkillPoints({NestedInt(h.account(), acc::values, gk::skillPointsEntry, gk::kMaxSkillPoints),
                               NestedInt(h.account(), acc::times, gk::skillPointTimeEntry, 0)},
                              now);
  const int32_t points = held.points;
  if (points < 1) return Refuse(c, kRetNoSkillPoint), core::Status{};
  // The price is that of the level to be reached: a skill going from 4 to 5 costs
  // SkillLevelCoins(5).
  const int32_t coins = gk::SkillLevelCoins(levels[static_cast<size_t>(kind)] + 1);
  if (h.Coins() < coins) return Refuse(c, kRetNotEnoughCoins), core::Status{};
  const int32_t oldPower = IntOf(*general, gk::power);
  h.SpendCoins(coins);
  // Spends from the refilled stock and not from the stored one, or the points grown back since the
  // last use would be lost. The same `now` serves the refill and the spending.
  StorePoints(h.account(), gk::SpentSkillPoint(held, now));
  levels[static_cast<size_t>(kind)] += 1;
  general->AsMap().Set(gk::skillLevels, IntList(levels));
  RefreshGeneralStats(*general);
  h.GeneralChanged(id);
  // "skillId" goes back as it was sent, so it is 0 when the server picked the skill.
  PartnerReply(c, 1508,
               {{"partnerId", Value(id)},
                {"skillId", Value(skillId)},
                {"oldPower", Value(oldPower)},
                {"Power", Value(IntOf(*general, gk::power))}});
  c.CountQuest(game::rules::quest::kSkillUps, 1);
  return h.Commit();
}

// Puts a follower into one of the general's slots, or empties the slot when "followerId" is 0.
core::Status SetFollower(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Value* general = OwnedGeneral(c, h);
  if (!general) return {};
  const int32_t id = c.Int(gk::partnerId), follower = c.Int("followerId"), pos = c.Int("pos");
  if (pos < 0 || pos >= gk::kFollowerSlots || follower < 0) return Refuse(c, kRetBadCommand), core::Status{};
  // Later slots may ask for more stars. The star value also carries fragment progress, so it is
  // divided by the unit before the comparison.
  if (IntOf(*general, gk::starValue) / gk::kStarUnit < gk::FollowerSlotStars(pos))
    return Refuse(c, kRetNotYet), core::Status{};
  // A record with fewer slots is filled up with zeros, so that `pos` is a valid index and the
  // saved list has its full length.
  std::vector<int32_t> followers = IntsOf(*general, gk::followerIds);
  followers.resize(gk::kFollowerSlots, 0);
  if (follower > 0) {
    // The search includes the slot being set, so naming the follower who is already there is
    // refused as well. A follower must also be owned, must not be the general itself and must not
    // stand in the line-up.
    const bool elsewhere = std::find(followers.begin(), followers.end(), follower) != followers.end();
    if (follower == id || !h.General(follower) || h.InLineup(follower) || elsewhere)
      return Refuse(c, kRetFollowerRefused), core::Status{};
  }
  const int32_t oldPower = IntOf(*general, gk::power);
  followers[static_cast<size_t>(pos)] = follower;
  general->AsMap().Set(gk::followerIds, IntList(followers));
  RefreshGeneralStats(*general);
  h.GeneralChanged(id);
  PartnerReply(c, 1510,
               {{"partnerId", Value(id)}, {"oldPower", Value(oldPower)}, {"Power", Value(IntOf(*general, gk::power))}});
  return h.Commit();
}

// Turns kRecruitFragments fragments into a new general. As in StarUp, the fragments are held under
// the general's own id.
core::Status Summon(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  const int32_t id = c.Int(gk::partnerId);
  // Items and generals share one lookup by id here, so the range keeps other items from being
  // spent as if they were fragments.
  if (id < 1000 || id > 1999) return Refuse(c, kRetBadCommand), core::Status{};
  if (h.General(id)) return Refuse(c, kRetAlreadyOwned), core::Status{};
  if (h.Held(id) < gk::kRecruitFragments) return Refuse(c, kRetNotEnoughItems), core::Status{};
  h.ChangeItem(id, -gk::kRecruitFragments);
  Value record = NewGeneralRecord(id);
  // Read now, because the record is moved into the holdings on the next line.
  const int32_t star = IntOf(record, gk::starValue);
  if (auto s = h.AddGeneral(std::move(record)); !s) return s;
  PartnerReply(c, 1512, {{"partnerId", Value(id)}, {"shengXing", Value(star)}, {"shengPin", Value(0)}});
  c.CountQuest(game::rules::quest::kSummons, 1);
  return h.Commit();
}

// Takes a general back to grade 0 and returns what Promote charged for the climb, against a fee in
// diamonds.
core::Status Reset(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Value* general = OwnedGeneral(c, h);
  if (!general) return {};
  const int32_t id = c.Int(gk::partnerId);
  const int32_t grade = IntOf(*general, gk::shengPin);
  if (grade < 1) return Refuse(c, kRetNotYet), core::Status{};
  // The materials and coins of every grade climbed come back, for diamonds by the number of items.
  int32_t common = 0, rare = 0;
  int64_t coins = 0;
  // Adds up the prices of the grades left behind: a general at grade 3 gets back those of grades
  // 0, 1 and 2. The bound also keeps a stored grade above the maximum from reading past the price
  // table. Promote and this loop must go on using the same price functions.
  for (int32_t g = 0; g < std::min(grade, gk::kMaxShengPin); ++g) {
    common += gk::PromotionMaterialCount(g);
    rare += gk::PromotionRareMaterialCount(g);
    coins += gk::kPromotionCoins[static_cast<size_t>(g)];
  }
  const int32_t diamonds = gk::ResetDiamonds(common + rare);
  // The last check, and it pays in the same call, so the coins and materials are handed out only
  // below it.
  if (!TakeDiamonds(h.account(), diamonds)) return Refuse(c, kRetNotEnoughDiamonds), core::Status{};
  h.GainCoins(coins);
  const int32_t oldPower = IntOf(*general, gk::power);
  std::vector<int32_t> ids, counts;
  // An item with a count of 0 is left out of both lists. `ids` and `counts` are read in pairs, so
  // each push to one needs a push to the other.
  for (auto [item, n] : {std::pair{gk::kPromotionMaterial, common}, std::pair{gk::kPromotionRareMaterial, rare}}) {
    if (n < 1) continue;
    h.ChangeItem(item, n);
    ids.push_back(item);
    counts.push_back(n);
  }
  // The coins were already credited above; this entry only lets the reply list them with the
  // items. It is capped to fit the 32-bit list, while the amount credited is not.
  if (coins > 0) {
    ids.push_back(game::rules::kRewardCoins);
    counts.push_back(static_cast<int32_t>(std::min<int64_t>(coins, INT32_MAX)));
  }
  SetInt(*general, gk::shengPin, 0);
  RefreshGeneralStats(*general);
  h.GeneralChanged(id);
  PartnerReply(c, 1518,
               {{"partnerId", Value(id)},
                {"oldPower", Value(oldPower)},
                {"Power", Value(IntOf(*general, gk::power))},
                {"costGMoney", Value(diamonds)},
                {"itemIds", IntList(ids)},
                {"itemCounts", IntList(counts)}});
  return h.Commit();
}

// Answers with rank 0 for whatever rank type was asked, without loading or changing anything.
core::Status MyRank(CommandContext& c) {
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_RankSystem)},
                 {"subFunc", Value(2904)},
                 {"rankType", Value(c.Int("rankType"))},
                 {"rank", Value(0)}}));
  return {};
}

// The formation screen's line-up: "1003,1001" of owned generals, one to six, none twice, the leader kept and no
// two of a "mutex" pair; kept on the account, whose update names the line-up's change.
constexpr int32_t kChangeLineup = 25;
constexpr size_t kLineupSlots = 6;

// Checks the whole line-up before storing it: first the text, then owned and not repeated, then
// the leader, then the pairs that exclude each other.
core::Status SaveLineup(CommandContext& c, const CsvFolderTables* tables) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  std::vector<int32_t> lineup;
  const std::string text = c.Text("lineup");
  // The loop also runs with `at` equal to the text's length, so "1003," ends in an empty part and
  // is refused. Empty text skips the loop and is refused by the size test after it.
  for (size_t at = 0; at <= text.size() && !text.empty();) {
    const size_t end = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, end - at);
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
      return Refuse(c, kRetBadCommand), core::Status{};
    lineup.push_back(std::stoi(part));
    at = end + 1;
  }
  if (lineup.empty() || lineup.size() > kLineupSlots) return Refuse(c, kRetBadCommand), core::Status{};
  // Filled completely by the first loop, which also finds repeats; the leader and "mutex" tests
  // then rely on it holding the entire line-up.
  std::set<int32_t> seen;
  for (int32_t id : lineup)
    if (!h.General(id) || !seen.insert(id).second) return Refuse(c, kRetLineupRefused), core::Status{};
  const int32_t leader =
      IntOf(h.account(), acc::leaderKind) == 1 ? game::rules::kSecondLeader : game::rules::kFirstLeader;
  // The leader is required only if the player owns it; otherwise a line-up without it passes.
  if (h.General(leader) && !seen.count(leader)) return Refuse(c, kRetLineupRefused), core::Status{};
  if (tables)
    for (int32_t id : lineup) {
      // Each general's row is looked up, so it is enough for one of the two to name the other. A
      // value of 0 or less means no such pairing.
      const int64_t mutex = tables->GetInt("ST_Char", std::to_string(id), "mutex");
      if (mutex > 0 && seen.count(static_cast<int32_t>(mutex))) return Refuse(c, kRetLineupRefused), core::Status{};
    }
  h.account().AsMap().Set(acc::lineup, IntList(lineup));
  h.AccountChanged(kChangeLineup);
  PartnerReply(c, game::rules::SubFunc::kCB_FormationLineup, {{"lineup", IntList(lineup)}});
  return h.Commit();
}

// The leader's growth: the next stage only (its skin number + 1, at most 5), once the stage's five quests
// ((stage + 3) x 10000 + 1..5) are done; the skin number rises and the attributes with it.
constexpr int32_t kGrowthStages = 5;
constexpr int32_t kGrowthQuests = 5;

// Moves the leader on by one growth stage. The quests are only counted and not used up; the stage
// itself cannot be claimed twice, as it must be exactly one above the number reached.
core::Status PartnerGrowth(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  const int32_t leader =
      IntOf(h.account(), acc::leaderKind) == 1 ? game::rules::kSecondLeader : game::rules::kFirstLeader;
  const int32_t id = c.Int("partner_id"), stage = c.Int("ChengZhangLevel");
  Value* general = h.General(id);
  if (!general || id != leader) return Refuse(c, kRetGeneralNotOwned), core::Status{};
  const int32_t reached = NestedInt(*general, gk::extraValues, gk::skinEntry, 0);
  // The growth type is tied to the stage: stage 2 must come with type 5, and that same 5 leads the
  // ids of its quests.
  if (stage != reached + 1 || stage > kGrowthStages || c.Int("ChengZhangType") != stage + 3)
    return Refuse(c, kRetNotYet), core::Status{};
  auto quests = c.world.Records(c.playerId, kind::QuestReward);
  if (!quests) return core::Fail(quests.error());
  int32_t done = 0;
  for (const Value& q : quests.value()) {
    const int32_t questId = IntOf(q, "questRewardId");
    // Stage 2 counts quests 50001 to 50005: 50003 / 10000 = 5 is stage + 3, and 50003 % 10000 = 3
    // lies within 1 to 5. A quest with "questDone" at 0 does not count.
    done += questId / 10000 == stage + 3 && questId % 10000 >= 1 && questId % 10000 <= kGrowthQuests &&
                    IntOf(q, "questDone") > 0
                ? 1
                : 0;
  }
  if (done < kGrowthQuests) return Refuse(c, kRetNotYet), core::Status{};
  const int32_t oldPower = IntOf(*general, gk::power);
  const gk::Attributes before = AttributesOf(*general);
  const int32_t grade = IntOf(*general, gk::shengPin);
  // `reached` was read before this write, so the reply can still give the old stage next to the
  // new one.
  SetNested(*general, gk::extraValues, gk::skinEntry, stage);
  RefreshGeneralStats(*general);
  h.GeneralChanged(id);
  Value reply = Table({{"func", Value(ReplyFunc::kCB_GeneralSystem)},
                       {"subFunc", Value(game::rules::SubFunc::kCB_PartnerGrowth)},
                       {"partner_id", Value(id)},
                       {"ShengPin", Value(grade)},
                       {"OldChengZhangLevel", Value(reached)},
                       {"ChengZhangLevel", Value(stage)},
                       {"oldPower", Value(oldPower)},
                       {"Power", Value(IntOf(*general, gk::power))}});
  AttributeMembers(reply, before, AttributesOf(*general));
  c.Reply(std::move(reply));
  return h.Commit();
}

}  // namespace

// `now` may be empty, in which case SkillUp asks the wall clock. The handlers that need the tables
// hold their own shared_ptr, so the tables live as long as the registrations.
void RegisterGeneralCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                             std::function<int64_t()> now) {
  table.Register(1501, Promote);
  table.Register(1503, UseExpItems);
  table.Register(1505, StarUp);
  table.Register(1507, [tables, now](CommandContext& c) { return SkillUp(c, tables.get(), now); });
  table.Register(1509, SetFollower);
  table.Register(1511, Summon);
  table.Register(1517, Reset);
  table.Register(game::rules::Func::kSendFormationLineup,
                 [tables](CommandContext& c) { return SaveLineup(c, tables.get()); });
  table.Register(2903, MyRank);
  table.Register(game::rules::Func::kSendPartnerGrowth, PartnerGrowth);
  // Acknowledges the command and does nothing else: no holdings are loaded and no argument is
  // read.
  table.Register(4018, [](CommandContext& c) -> core::Status {
    c.Reply(Table(
        {{"func", Value(ReplyFunc::kCB_GeneralSystem)}, {"subFunc", Value(game::rules::SubFunc::kCB_GeneralAck)}}));
    return {};
  });
}

}  // namespace devstack
