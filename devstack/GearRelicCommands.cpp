// Relic commands of the game server. Every check runs before any change in the command's one transaction; a refusal
// changes nothing. Costs, chances and buffs are the relic table's rows.
#include "devstack/GearRelicCommands.h"

#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/GeneralCommands.h"
#include "devstack/Holdings.h"
#include "devstack/StageFights.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/RelicRules.h"

namespace devstack {

using core::Value;
namespace rr = game::rules::relic;
namespace rc = game::rules::relic::column;
namespace gk = game::rules::general;

namespace {

// Draw() % kChanceScale gives 0..9999, so a row's 2500 succeeds on draws 0..2499, a quarter of the
// time; 0 never succeeds and 10000 always does.
constexpr int32_t kChanceScale = 10000;  // "probability" is in hundredths of a percent

// The player's relics as one command reads and changes them; saved and sent once, at the end.
class Relics {
 public:
  // Keeps a reference to the command's context, so the object must not outlive that command.
  explicit Relics(CommandContext& c) : c_(c) {}

  // Call once, before Find. The records are deep copies, so edits stay in this object until Commit
  // saves them. Filling relics_ again would add duplicates and invalidate pointers already handed
  // out.
  core::Status Load() {
    auto records = c_.world.Records(c_.playerId, kind::Relic);
    if (!records) return core::Fail(records.error());
    for (const Value& r : records.value()) relics_.push_back(r.CloneDeep());
    return {};
  }
  // Returns a pointer into relics_, which callers edit in place. A uid of 0 or less finds nothing,
  // so the 0 that a general without a relic carries can be passed in directly.
  Value* Find(int32_t uid) {
    if (uid <= 0) return nullptr;
    for (Value& r : relics_)
      if (IntOf(r, rr::field::uid) == uid) return &r;
    return nullptr;
  }
  // Takes a pointer that came from Find, once per relic: Commit saves and sends every entry, so a
  // repeat would go out twice. A relic edited without this call is not saved.
  void Changed(Value* relic) { changed_.push_back(relic); }
  // A new relic; its uid follows the player's highest.
  void Add(int32_t itemId) {
    // With uids 3 and 7 the new one gets 8; with no relics it gets 1. The records in added_ count
    // as well, so two additions in one command would still differ.
    int32_t uid = 0;
    for (const Value& r : relics_) uid = std::max(uid, IntOf(r, rr::field::uid));
    for (const Value& r : added_) uid = std::max(uid, IntOf(r, rr::field::uid));
    // New relics go to added_ and not to relics_, because growing relics_ could move its elements
    // and leave the pointers in changed_ dangling.
    added_.push_back(Table({{rr::field::uid, Value(uid + 1)},
                            {rr::field::itemId, Value(itemId)},
                            {rr::field::level, Value(0)},
                            {rr::field::partnerId, Value(0)}}));
  }
  // Saves edited relics first, then new ones, and stops at the first failure. Everything goes out
  // as one group update, built only after all the writes succeeded.
  core::Status Commit() {
    std::vector<Value> sent;
    for (Value* r : changed_) {
      if (auto saved = c_.world.SaveRecord(c_.playerId, kind::Relic, *r); !saved) return saved;
      sent.push_back(*r);
    }
    for (Value& r : added_) {
      auto stored = c_.world.AddRecord(c_.playerId, kind::Relic, r);
      if (!stored) return core::Fail(stored.error());
      // Sends the record the store returned, not the local one passed in.
      sent.push_back(stored.value());
    }
    // A strengthening whose draw failed changes no relic, so no update is sent then.
    if (!sent.empty()) c_.UpdateGroup(kind::Relic, sent);
    return {};
  }

 private:
  CommandContext& c_;
  std::vector<Value> relics_, added_;
  std::vector<Value*> changed_;
};

// One instance serves all connections, so the methods are const and what a command changes lives
// in local Holdings and Relics objects. The only shared mutable state is the random draw, guarded
// by drawLock_. Methods load, check, change the local copies, build the reply, then commit.
class GearRelicCommands {
 public:
  GearRelicCommands(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw)
      : tables_(std::move(tables)), draw_(std::move(draw)) {
    // The generator sits behind a shared_ptr so that this non-mutable lambda can advance it, and
    // copies of the function continue one sequence instead of repeating it.
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // Mode 1 puts a relic on, replacing one already worn; mode 0 takes it off. The link is stored on
  // both sides, as the relic's partnerId and as the general's entries, so both must change
  // together.
  core::Status Equip(CommandContext& c) const {
    Holdings h(c);
    Relics relics(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = relics.Load(); !s) return s;
    const int32_t generalId = c.Int("partnerId"), uid = c.Int("uid"), mode = c.Int("modeType");
    Value* general = h.General(generalId);
    // A refusal is recorded in the context while the returned status is the success value; a
    // failed status is kept for load and save errors.
    if (!general) return c.Error(kRetGeneralNotOwned), core::Status{};
    Value* relic = relics.Find(uid);
    if (!relic) return c.Error(kRetRelicNotOwned), core::Status{};
    if (mode != 0 && mode != 1) return c.Error(kRetBadCommand), core::Status{};
    const int32_t wearer = IntOf(*relic, rr::field::partnerId);
    const int32_t family = Family(generalId);
    if (mode == 1) {
      if (family == 0 || IntOf(*relic, rr::field::itemId) != FamilyItem(family))
        return c.Error(kRetRelicWrongFamily), core::Status{};
      // Putting on needs a loose relic, so one already worn is refused even when its wearer is
      // this same general.
      if (wearer != 0) return c.Error(kRetRelicWorn), core::Status{};
    } else if (wearer != generalId) {
      return c.Error(kRetRelicWorn), core::Status{};
    }
    // Must be read before RefreshGeneralStats, because the reply takes the new power from the same
    // field afterwards.
    const int32_t oldPower = IntOf(*general, gk::power);
    const int32_t before = NestedInt(*general, rr::kGeneralEntries, rr::wornUidEntry);
    const int32_t level = IntOf(*relic, rr::field::level);
    int32_t buff = 0, freed = 0;
    if (mode == 1) {
      // A general without a relic has 0 here, Find returns null and nothing is freed. Otherwise
      // the old relic is released first, or two relics would name the same wearer.
      if (Value* old = before != uid ? relics.Find(before) : nullptr) {
        SetInt(*old, rr::field::partnerId, 0);
        relics.Changed(old);
        freed = before;
      }
      SetInt(*relic, rr::field::partnerId, generalId);
      buff = Cell(family, level, rc::buffId);
      SetEntries(*general, buff, uid, level);
    } else {
      SetInt(*relic, rr::field::partnerId, 0);
      SetEntries(*general, 0, 0, 0);
    }
    relics.Changed(relic);
    // Runs after the entries are written and before the reply is built, which reads the resulting
    // power.
    RefreshGeneralStats(*general);
    h.GeneralChanged(generalId);
    c.Reply(Reply(game::rules::SubFunc::kCB_EquipRelic, {{"partnerId", Value(generalId)},
                                                         {"modeType", Value(mode)},
                                                         {"uid", Value(uid)},
                                                         {"lv", Value(mode == 1 ? level : 0)},
                                                         {"oldPower", Value(oldPower)},
                                                         {"newPower", Value(IntOf(*general, gk::power))},
                                                         {"buffId", Value(buff)},
                                                         {"partnerRelidUID", Value(freed)}}));
    // Relics go first; if saving one fails, the holdings are not committed.
    if (auto s = relics.Commit(); !s) return s;
    return h.Commit();
  }

  // Tries to raise a relic one level. The price is spent whether or not the draw succeeds, and a
  // failed draw is still a normal reply, with isUpdate 0 and equal old and new levels.
  core::Status Upgrade(CommandContext& c) const {
    Holdings h(c);
    Relics relics(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = relics.Load(); !s) return s;
    const int32_t uid = c.Int("uid");
    if (c.Int("modeType") != 0) return c.Error(kRetBadCommand), core::Status{};
    Value* relic = relics.Find(uid);
    if (!relic) return c.Error(kRetRelicNotOwned), core::Status{};
    const int32_t family = FamilyOfItem(IntOf(*relic, rr::field::itemId));
    const int32_t level = IntOf(*relic, rr::field::level);
    if (family == 0) return c.Error(kRetRelicNoFamily), core::Status{};
    if (level >= rr::kTopLevel) return c.Error(kRetRelicAtTop), core::Status{};
    // The price and the chance come from the row of the current level, the buff from the row
    // reached: going from 3 to 4 pays by row 3 and takes the buff of row 4. Pay has already spent
    // when it returns nothing, so no refusal may follow it.
    if (auto refused = Pay(h, family, level, rc::strongItemIds, rc::strongItemNums, rc::strongMoney))
      return c.Error(*refused), core::Status{};
    const bool success = static_cast<int64_t>(Draw() % kChanceScale) < Cell(family, level, rc::probability);
    const int32_t newLevel = success ? level + 1 : level;
    const int32_t wearerId = IntOf(*relic, rr::field::partnerId);
    Value* wearer = wearerId != 0 ? h.General(wearerId) : nullptr;
    const int32_t oldPower = wearer ? IntOf(*wearer, gk::power) : 0;
    if (success) {
      SetInt(*relic, rr::field::level, newLevel);
      relics.Changed(relic);
      if (wearer) {
        // The general holds its own copy of the relic's level and buff, which would go stale if
        // only the relic were raised.
        SetEntries(*wearer, Cell(family, newLevel, rc::buffId), uid, newLevel);
        RefreshGeneralStats(*wearer);
        h.GeneralChanged(wearerId);
      }
    }
    c.Reply(Reply(game::rules::SubFunc::kCB_UpgradeRelic, {{"partnerId", Value(wearerId)},
                                                           {"uid", Value(uid)},
                                                           {"oldPower", Value(oldPower)},
                                                           {"newPower", Value(wearer ? IntOf(*wearer, gk::power) : 0)},
                                                           {"oldLv", Value(level)},
                                                           {"newLv", Value(newLevel)},
                                                           {"isUpdate", Value(success ? 1 : 0)}}));
    if (auto s = relics.Commit(); !s) return s;
    return h.Commit();
  }

  // A relic battle of a weapon type fought "count" times: each fight of battle b wins b x the family's shard.
  core::Status Battle(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    const int32_t weaponType = c.Int("weaponType"), battle = c.Int("battleId"), count = c.Int("count");
    const int32_t family = weaponType >= 1 && weaponType <= 7 ? rr::FamilyOf(weaponType) : 0;
    // The shard is the first material of the family's compose row, so battles yield what Compose
    // consumes. An unknown weapon type gives family 0 and an empty list, refused below.
    const std::vector<int32_t> shards = family != 0 ? Ints(family, 0, rc::composeItemIds) : std::vector<int32_t>{};
    if (shards.empty() || battle < 1 || battle > rr::kRelicBattles)
      return c.Error(kRetRelicBattleUnknown), core::Status{};
    if (count < 1 || count > rr::kRelicBattleMaxCount) return c.Error(kRetRelicBattleCount), core::Status{};
    // Both factors were range-checked above, which bounds the product. Battle 2 fought 3 times
    // gives 6 shards.
    const int32_t won = rr::RelicBattleShards(battle) * count;
    h.ChangeItem(shards.front(), won);
    c.Reply(Reply(game::rules::SubFunc::kCB_RelicBattle, {{"weaponType", Value(weaponType)},
                                                          {"battleId", Value(battle)},
                                                          {"count", Value(count)},
                                                          {"rewardItems", IntList({shards.front()})},
                                                          {"rewardNums", IntList({won})}}));
    return h.Commit();
  }

  core::Status Compose(CommandContext& c) const {
    Holdings h(c);
    Relics relics(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = relics.Load(); !s) return s;
    // Here "weaponType" carries the family itself, such as 300, whereas Battle takes the type 1..7
    // under the same name.
    const int32_t family = c.Int("weaponType");
    if (family < rr::FamilyOf(1) || family > rr::FamilyOf(7) || family % rr::kFamilyStep != 0 ||
        FamilyItem(family) == 0)
      return c.Error(kRetRelicNoFamily), core::Status{};
    // Read for the reply only; Pay looks up the same cells itself.
    const std::vector<int32_t> ids = Ints(family, 0, rc::composeItemIds), nums = Ints(family, 0, rc::composeItemNums);
    const int32_t money = Cell(family, 0, rc::composeMoney);
    if (auto refused = Pay(h, family, 0, rc::composeItemIds, rc::composeItemNums, rc::composeMoney))
      return c.Error(*refused), core::Status{};
    // The stored item id is the level-0 row's, which Equip and Upgrade compare against. Storing
    // the displayed id instead could leave the relic without a recognised family.
    relics.Add(FamilyItem(family));
    // The item shown as the result is the level-1 row's.
    const int32_t shown = Cell(family, 1, rc::item_id);
    c.Reply(Reply(game::rules::SubFunc::kCB_ComposeRelic, {{"itemId", Value(shown != 0 ? shown : FamilyItem(family))},
                                                           {"lv", Value(0)},
                                                           {"count", Value(1)},
                                                           {"useMoney", Value(money)},
                                                           {"composeItemIds", IntList(ids)},
                                                           {"composeItemNums", IntList(nums)}}));
    if (auto s = relics.Commit(); !s) return s;
    return h.Commit();
  }

 private:
  static Value Reply(int32_t subFunc, std::initializer_list<std::pair<std::string_view, Value>> members) {
    Value table = Table({{"func", Value(game::rules::ReplyFunc::kCB_RelicSystem)}, {"subFunc", Value(subFunc)}});
    for (const auto& [name, value] : members) table.AsMap().Set(name, value);
    return table;
  }
  // Writes the three entries together so they always describe one relic; all zeros mean none is
  // worn.
  static void SetEntries(Value& general, int32_t buff, int32_t uid, int32_t level) {
    core::ValueMap& entries = Nested(general, rr::kGeneralEntries);
    entries.Set(rr::buffEntry, Value(buff));
    entries.Set(rr::wornUidEntry, Value(uid));
    entries.Set(rr::wornLevelEntry, Value(level));
  }
  // Checks the row's materials and money, then spends them; the refusal when they are not at hand.
  std::optional<int32_t> Pay(Holdings& h, int32_t family, int32_t level, std::string_view idsColumn,
                             std::string_view numsColumn, std::string_view moneyColumn) const {
    const std::vector<int32_t> ids = Ints(family, level, idsColumn), nums = Ints(family, level, numsColumn);
    const int32_t money = Cell(family, level, moneyColumn);
    // All materials and the money are checked before the first is spent, so a shortage of the
    // second item leaves the first untouched. An id without a matching number needs 0 and is
    // skipped when spending.
    for (size_t k = 0; k < ids.size(); ++k)
      if (h.Held(ids[k]) < (k < nums.size() ? nums[k] : 0)) return kRetNotEnoughItems;
    if (h.Coins() < money) return kRetNotEnoughCoins;
    for (size_t k = 0; k < ids.size(); ++k)
      if (k < nums.size() && nums[k] > 0) h.ChangeItem(ids[k], -nums[k]);
    if (money > 0) h.SpendCoins(money);
    return std::nullopt;
  }
  // Without tables every cell reads 0, which callers treat as no family, no cost or no buff.
  int32_t Cell(int32_t family, int32_t level, std::string_view column) const {
    return tables_ ? static_cast<int32_t>(tables_->GetInt(rr::ST_Relic, rr::RowKey(family, level), column)) : 0;
  }
  std::vector<int32_t> Ints(int32_t family, int32_t level, std::string_view column) const {
    std::vector<int32_t> out;
    if (tables_)
      for (int64_t v : tables_->GetIntList(rr::ST_Relic, rr::RowKey(family, level), column))
        out.push_back(static_cast<int32_t>(v));
    return out;
  }
  // Connections are served on their own threads: one draw at a time.
  uint64_t Draw() const {
    // The mutex is mutable so that const commands can lock it; the generator's state changes with
    // each draw.
    std::lock_guard lock(drawLock_);
    return draw_();
  }
  int32_t FamilyItem(int32_t family) const { return Cell(family, 0, rc::item_id); }
  int32_t Family(int32_t generalId) const {
    if (!tables_) return 0;
    const auto weaponType = static_cast<int32_t>(tables_->GetInt(gk::ST_Char, std::to_string(generalId), "weaponType"));
    return weaponType >= 1 && weaponType <= 7 ? rr::FamilyOf(weaponType) : 0;
  }
  // Finds the family whose level-0 item this is, or 0. The test for 0 keeps a relic without an
  // item id from matching a family whose cell also reads 0.
  int32_t FamilyOfItem(int32_t itemId) const {
    for (int32_t w = 1; w <= 7; ++w)
      if (itemId != 0 && FamilyItem(rr::FamilyOf(w)) == itemId) return rr::FamilyOf(w);
    return 0;
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<uint64_t()> draw_;
  mutable std::mutex drawLock_;
};

}  // namespace

void RegisterGearRelicCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                               std::function<uint64_t()> draw) {
  namespace F = game::rules::Func;
  // The four handlers share ownership of this one object, which keeps it alive as long as any is
  // registered and puts all draws behind one lock.
  auto relics = std::make_shared<const GearRelicCommands>(std::move(tables), std::move(draw));
  table.Register(F::kSendEquipRelic, [relics](CommandContext& c) { return relics->Equip(c); });
  table.Register(F::kSendUpgradeRelic, [relics](CommandContext& c) { return relics->Upgrade(c); });
  table.Register(F::kSendComposeRelic, [relics](CommandContext& c) { return relics->Compose(c); });
  table.Register(F::kSendRelicBattle, [relics](CommandContext& c) { return relics->Battle(c); });
}

}  // namespace devstack
