// Awakening boxes and quests of the game server. Every check runs before any change in the command's one
// transaction; a refusal changes nothing. The drops are the stack's own draws over the box table's tiers.
#include "devstack/GearAwakenCommands.h"

#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AwakenRules.h"
#include "game/rules/CommandIds.h"

namespace devstack {

using core::Value;
namespace aw = game::rules::awaken;
namespace acc = game::rules::account;

namespace {

constexpr std::string_view kQuestTable = "ST_QuestReward";

// A drop tier: parallel lists of items and counts.
struct Tier {
  // The two lists pair up by index; Tiers() cuts them to one length, so an index valid for ids is
  // valid for counts.
  std::vector<int32_t> ids, counts;
};

// Values outside the 32-bit range are clamped instead of wrapping, so 3000000000 becomes
// 2147483647 and keeps its sign.
std::vector<int32_t> Narrowed(const std::vector<int64_t>& values) {
  std::vector<int32_t> out;
  for (int64_t v : values) out.push_back(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
  return out;
}

// One const instance serves both commands. Open pays for boxes, draws items and advances the
// progress counter, which makes quests claimable through OpenQuests; Claim later turns such a
// quest into its reward. The quest states in the account record are the link between the two, so
// both must use the same state keys and values.
class GearAwakenCommands {
 public:
  GearAwakenCommands(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw)
      : tables_(std::move(tables)), draw_(std::move(draw)) {
    // The generator sits behind a shared_ptr because std::function needs a copyable callable and
    // the lambda's captures are const; the pointed-to generator can still advance.
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // Checks payment and drops first, then changes local account and item data, and saves both near
  // the end.
  core::Status Open(CommandContext& c) const {
    const int32_t count = c.Int("count"), useType = c.Int("useType");
    if (!c.Misfit().empty()) return {};
    // A refusal records its code with c.Error and returns a good Status through the comma
    // operator; core::Fail is kept for records that cannot be loaded or read.
    if ((count != 1 && count != 10) || (useType != aw::kPayKeys && useType != aw::kPayNoKeys))
      return c.Error(kRetBoxBadCount), core::Status{};
    auto loaded = LoadAccount(c);
    if (!loaded) return core::Fail(loaded.error());
    Value& account = loaded.value();
    auto items = HeldItems::Load(c);
    if (!items) return core::Fail(items.error());
    // The free opening needs the no-keys mode, a single box and an unused entry. An opening of ten
    // is charged in full even while the free one is left.
    const bool free =
        useType == aw::kPayNoKeys && count == 1 && NestedInt(account, aw::kAccountEntries, aw::freeUsedEntry) < 1;
    if (useType == aw::kPayKeys && items.value().Count(aw::kKeyItem) < count)
      return c.Error(kRetBoxNoKeys), core::Status{};
    // Widened to 64 bits because two large 32-bit balances could overflow when added; a negative
    // balance counts as zero.
    const int64_t gold =
        int64_t{std::max(0, IntOf(account, acc::gmoney))} + std::max(0, IntOf(account, acc::gmoneyFree));
    if (useType == aw::kPayNoKeys && !free && gold < aw::GoldPrice(count))
      return c.Error(kRetBoxNoGold), core::Status{};
    // Drawn up before anything is paid, and an empty list is refused, so the modulo by
    // tiers.size() below cannot divide by zero.
    const std::vector<Tier> tiers = Tiers(IntOf(account, acc::LV));
    if (tiers.empty()) return c.Error(kRetBoxNoDrops), core::Status{};

    // Exactly one of the three payments applies: keys, the free entry or gold.
    if (useType == aw::kPayKeys) items.value().Add(aw::kKeyItem, -count);
    if (free) Nested(account, aw::kAccountEntries).Set(aw::freeUsedEntry, Value(1));
    if (useType == aw::kPayNoKeys && !free) TakeDiamonds(account, aw::GoldPrice(count));
    std::vector<int32_t> ids, counts;
    {
      // Handlers share draw_, and the default generator is not safe for concurrent calls. The lock
      // covers all draws of one opening, so another command cannot take numbers from the middle of
      // its sequence.
      std::lock_guard lock(lock_);
      for (int32_t k = 0; k < count; ++k) {
        // Two draws per box: first the tier, then the item within it. With 3 tiers, draws 7 and 5
        // give tier 7 % 3 = 1 and, if that tier has 4 items, item 5 % 4 = 1. An item in a short
        // tier therefore comes up more often than one in a long tier.
        const Tier& tier = tiers[draw_() % tiers.size()];
        const size_t pick = draw_() % tier.ids.size();
        ids.push_back(tier.ids[pick]);
        counts.push_back(tier.counts[pick]);
      }
    }
    for (size_t k = 0; k < ids.size(); ++k) items.value().Add(ids[k], counts[k]);
    // A reference into the account, so the three entries set through it are part of the record
    // saved below. Ten boxes add 10 * 10 = 100 shards.
    core::ValueMap& entries = Nested(account, aw::kAccountEntries);
    const int32_t shards = NestedInt(account, aw::kAccountEntries, aw::shardEntry) + kShardsPerBox * count;
    entries.Set(aw::shardEntry, Value(shards));
    entries.Set(aw::counterEntry, Value(NestedInt(account, aw::kAccountEntries, aw::counterEntry) + count));
    const int32_t progress = NestedInt(account, aw::kAccountEntries, aw::progressEntry) + count;
    entries.Set(aw::progressEntry, Value(progress));
    // Must follow the new progress and precede SaveAccount, so that quests opened by these boxes
    // are stored with it.
    OpenQuests(account, progress);

    if (auto saved = items.value().Save(c); !saved) return saved;
    if (auto saved = SaveAccount(c, account, Changes({kChangeCoins, kChangeDiamonds})); !saved) return saved;
    // The reply carries the changed records for the client's registry: the account and the items touched.
    std::set<int32_t> touched(ids.begin(), ids.end());
    // The key record is sent along whichever payment was used; the set also keeps an item drawn
    // twice from being looked for twice.
    touched.insert(aw::kKeyItem);
    Value group = Value::MakeList();
    group.AsList().push_back(account);
    // Read again after the save, so the reply is built from the stored records and not from the
    // local counts.
    auto held = c.world.Records(c.playerId, kind::Item);
    if (!held) return core::Fail(held.error());
    for (const Value& record : held.value())
      if (touched.count(IntOf(record, "itemId"))) group.AsList().push_back(record);
    // The item lists hold one entry per box, repeats included, while suiPian is the new shard
    // total and not the gain.
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_EquipSystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_AwakenBox)},
                   {"result", Value(0)},
                   {"itemIds", IntList(ids)},
                   {"itemCounts", IntList(counts)},
                   {"suiPian", Value(shards)},
                   {"useType", Value(useType)},
                   {"NetGroup", group}}));
    return {};
  }

  // Pays out one quest whose state is claimable. A quest not reached yet and one already claimed
  // get the same refusal.
  core::Status Claim(CommandContext& c) const {
    const int32_t questId = c.Int("jueXingQuestId");
    if (!c.Misfit().empty()) return {};
    // This check also fails when the tables are null, which is what allows tables_ to be used
    // without a test further down.
    if (!IsAwakenQuest(questId)) return c.Error(kRetQuestNotAwaken), core::Status{};
    auto loaded = LoadAccount(c);
    if (!loaded) return core::Fail(loaded.error());
    Value& account = loaded.value();
    const std::string key = std::to_string(questId);
    if (NestedInt(account, aw::awakenQuestStates, key) != aw::kClaimable)
      return c.Error(kRetQuestNotReady), core::Status{};
    std::vector<int32_t> ids = Narrowed(tables_->GetIntList(kQuestTable, key, aw::quest::Quest_Awards)),
                         counts = Narrowed(tables_->GetIntList(kQuestTable, key, aw::quest::Quest_Values));
    // Reward ids and values are parallel lists; entries without a partner are dropped, so 3 ids
    // with 2 values give 2 rewards.
    const size_t common = std::min(ids.size(), counts.size());
    ids.resize(common);
    counts.resize(common);
    // Set before GrantRewards receives the account, as this method makes no later save of its own.
    Nested(account, aw::awakenQuestStates).Set(key, Value(aw::kClaimed));
    if (auto granted = GrantRewards(c, account, ids, counts); !granted) return granted;
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_QuestRewardSystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_AwakeningQuestReward)},
                   {"jueXingQuestId", Value(questId)},
                   {"itemIds", IntList(ids)},
                   {"itemCounts", IntList(counts)}}));
    return {};
  }

 private:
  // The drop tiers below the player level, each with at least one item.
  std::vector<Tier> Tiers(int32_t playerLevel) const {
    std::vector<Tier> out;
    const net::CsvTable* table = tables_ ? tables_->Table(aw::ST_JueXingBox) : nullptr;
    if (!table) return out;
    for (const std::string& row : table->RowKeys()) {
      // The comparison is strict: a row with level 20 joins the draw from player level 21. The
      // showcase row is skipped at any level.
      if (row == aw::kShowcaseRow || tables_->GetInt(aw::ST_JueXingBox, row, aw::column::lv) >= playerLevel) continue;
      Tier tier{Narrowed(tables_->GetIntList(aw::ST_JueXingBox, row, aw::column::dropItemIds)),
                Narrowed(tables_->GetIntList(aw::ST_JueXingBox, row, aw::column::dropItemCounts))};
      const size_t common = std::min(tier.ids.size(), tier.counts.size());
      tier.ids.resize(common);
      tier.counts.resize(common);
      // A tier without a usable pair is left out, which keeps the item modulo in Open from
      // dividing by zero.
      if (common > 0) out.push_back(std::move(tier));
    }
    return out;
  }
  bool IsAwakenQuest(int32_t questId) const {
    const net::CsvTable* table = tables_ ? tables_->Table(kQuestTable) : nullptr;
    const std::string key = std::to_string(questId);
    // The row must exist before its type is read, so an unknown id is not judged by a default cell
    // value.
    return table && table->HasRow(key) &&
           tables_->GetInt(kQuestTable, key, aw::quest::Quest_Type01) == aw::kQuestFamily;
  }
  // Quests whose target the progress has reached become claimable; claimed ones stay claimed.
  void OpenQuests(Value& account, int32_t progress) const {
    const net::CsvTable* table = tables_ ? tables_->Table(kQuestTable) : nullptr;
    if (!table) return;
    for (const std::string& row : table->RowKeys()) {
      if (tables_->GetInt(kQuestTable, row, aw::quest::Quest_Type01) != aw::kQuestFamily) continue;
      // Reaching the target is enough: with a target of 30, progress 29 skips the quest and 30
      // opens it.
      if (tables_->GetInt(kQuestTable, row, aw::quest::Quest_Num) > progress) continue;
      // The states are keyed by the table's row text, the same text Claim builds from the quest
      // id.
      const int32_t state = NestedInt(account, aw::awakenQuestStates, row);
      if (state != aw::kClaimable && state != aw::kClaimed)
        Nested(account, aw::awakenQuestStates).Set(row, Value(aw::kClaimable));
    }
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<uint64_t()> draw_;
  // Mutable because the command methods are const but still have to lock around draw_.
  mutable std::mutex lock_;
};

}  // namespace

void RegisterGearAwakenCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                std::function<uint64_t()> draw) {
  namespace F = game::rules::Func;
  // Both handlers hold a copy of this pointer, so the object and its generator live as long as
  // either handler does.
  auto box = std::make_shared<const GearAwakenCommands>(std::move(tables), std::move(draw));
  table.Register(F::kSendOpenAwakenBox, [box](CommandContext& c) { return box->Open(c); });
  table.Register(F::kRequestAwakeningQuestReward, [box](CommandContext& c) { return box->Claim(c); });
}

}  // namespace devstack
