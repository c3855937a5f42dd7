// Gem commands of the game server. Every check runs before any change in the command's one transaction; a refusal
// changes nothing. Prices and sort rules are the gem rules' (the client's tables spell the same numbers).
#include "devstack/GearCommands.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/GeneralCommands.h"
#include "devstack/Holdings.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GemRules.h"
#include "game/rules/GeneralKeys.h"

namespace devstack {

using core::Value;
namespace gem = game::rules::gem;
namespace gf = game::rules::gem::field;
namespace gk = game::rules::general;

namespace {

using Amounts = std::array<int32_t, 5>;

// The index order of gem::kElements is the order of every Amounts array here. A negative stored
// amount is read as zero, so it cannot lower a total.
Amounts AmountsOf(const Value& stone) {
  Amounts a{};
  for (size_t e = 0; e < a.size(); ++e) a[e] = std::max(0, IntOf(stone, gem::kElements[e]));
  return a;
}
void SetAmounts(Value& stone, const Amounts& a) {
  for (size_t e = 0; e < a.size(); ++e) SetInt(stone, gem::kElements[e], a[e]);
}
// A gem is loose when its partnerId is 0; the commands use this test before a gem is put on,
// composed or decomposed.
bool Loose(const Value& stone) {
  return IntOf(stone, gf::partnerId) == 0;
}
// Quality is derived from the gem's kind and not stored on the gem, so a composed gem gets its new
// quality from its itemId alone.
int32_t Quality(const Value& stone) {
  return gem::KindQuality(IntOf(stone, gf::itemId));
}

// The player's gems as one command reads and changes them; saved and sent once, at the end.
class Gems {
 public:
  // Keeps a reference to the context, so the object must not outlive the command it was made for.
  explicit Gems(CommandContext& c) : c_(c) {}

  // Call once, before any lookup: a second call would append the same gems again. The deep copies
  // keep edits away from the loaded records until Commit, so a command can return early and simply
  // drop them.
  core::Status Load() {
    auto records = c_.world.Records(c_.playerId, kind::Stone);
    if (!records) return core::Fail(records.error());
    for (const Value& r : records.value()) stones_.push_back(r.CloneDeep());
    return {};
  }
  // The pointer leads into stones_, so an edit through it is an edit of the gem to be saved.
  // Removed gems and gems added by this command are not found.
  Value* Find(int32_t uid) {
    if (uid <= 0) return nullptr;
    for (Value& s : stones_)
      if (IntOf(s, gf::instanceId) == uid && !removed_.count(uid)) return &s;
    return nullptr;
  }
  // Gives the gems in load order, without removed ones and without those waiting in added_.
  // Compose relies on this order when it gathers its groups.
  std::vector<Value*> All() {
    std::vector<Value*> out;
    for (Value& s : stones_)
      if (!removed_.count(IntOf(s, gf::instanceId))) out.push_back(&s);
    return out;
  }
  // Reads the edited copies, so a gem put on or taken off earlier in the same command is already
  // counted correctly. Passing 0 would give the loose gems.
  std::vector<Value*> WornBy(int32_t general) {
    std::vector<Value*> out;
    for (Value* s : All())
      if (IntOf(*s, gf::partnerId) == general) out.push_back(s);
    return out;
  }
  // Marks the uid for Commit; an edit whose uid is not marked is neither saved nor sent.
  void Changed(int32_t uid) { changed_.insert(uid); }
  // Removal is a mark as well: the record stays in stones_, so pointers to it remain valid until
  // the end of the command.
  void Remove(int32_t uid) { removed_.insert(uid); }
  // A new gem of a kind; its uid follows the player's highest.
  void Add(int32_t kind, const Amounts& amounts) {
    // Both lists are scanned, and stones_ still holds the removed gems, so a uid freed in this
    // command is not reused by it. With a highest uid of 12, two calls give 13 and 14.
    int32_t uid = 0;
    for (const Value& s : stones_) uid = std::max(uid, IntOf(s, gf::instanceId));
    for (const Value& s : added_) uid = std::max(uid, IntOf(s, gf::instanceId));
    Value stone = Table(
        {{gf::instanceId, Value(uid + 1)}, {gf::itemId, Value(kind)}, {gf::partnerId, Value(0)}, {gf::pos, Value(0)}});
    SetAmounts(stone, amounts);
    added_.push_back(stone);
  }

  // Writes removals and changes in load order, then the additions, and sends them as one group.
  // The first failure ends it, and nothing is sent then.
  core::Status Commit() {
    std::vector<Value> sent;
    for (Value& s : stones_) {
      const int32_t uid = IntOf(s, gf::instanceId);
      // Removal is tested first, so a gem both changed and removed is just removed.
      if (removed_.count(uid)) {
        // The store removes by this identity text and not by uid; without it the command fails
        // instead of leaving the gem in place unnoticed.
        const Value* id = s.AsMap().Get("RPCNetID");
        if (!id || !id->IsString()) return core::Fail("gem without identity");
        if (auto gone = c_.world.RemoveRecord(c_.playerId, kind::Stone, id->AsString()); !gone) return gone;
        // The client learns of a removal from a copy of the gem carrying the removed mark.
        Value note = s.CloneDeep();
        SetInt(note, gf::removed, 1);
        sent.push_back(note);
      } else if (changed_.count(uid)) {
        if (auto saved = c_.world.SaveRecord(c_.playerId, kind::Stone, s); !saved) return saved;
        sent.push_back(s);
      }
    }
    for (Value& s : added_) {
      // The record given back by the store is sent, not the local one that was passed in.
      auto stored = c_.world.AddRecord(c_.playerId, kind::Stone, s);
      if (!stored) return core::Fail(stored.error());
      sent.push_back(stored.value());
    }
    if (!sent.empty()) c_.UpdateGroup(kind::Stone, sent);
    return {};
  }

 private:
  CommandContext& c_;
  // Find and All hand out pointers into stones_, so it must not grow after Load; new gems go to
  // added_ for that reason.
  std::vector<Value> stones_, added_;
  std::set<int32_t> changed_, removed_;
};

// Each command builds its own Holdings and Gems, checks the request, edits those copies, sets the
// reply and then commits gems before holdings. The shared object itself holds just the tables, so
// commands keep no state in it between calls. Refine and ApplyRefine are linked through the
// pending roll stored on a gem.
class GearCommands {
 public:
  // The tables may be null; Cell then reads as 0.
  explicit GearCommands(std::shared_ptr<const CsvFolderTables> tables) : tables_(std::move(tables)) {}

  // The worn gems' totals and the set bonuses they reach, written into the general's entries 23..35.
  void RefreshTotals(Value& general, Gems& gems) const {
    // Recomputed from all worn gems rather than adjusted by a difference, so the caller must edit
    // the gems first. Worn gems of {1,1,0,0,0} and {2,0,0,0,0} give totals of {3,1,0,0,0}.
    Amounts totals{};
    for (Value* s : gems.WornBy(IntOf(general, gk::partnerId))) {
      const Amounts a = AmountsOf(*s);
      for (size_t e = 0; e < totals.size(); ++e) totals[e] += a[e];
    }
    const std::vector<int32_t> bonuses = gem::SetBonuses(
        totals, [this](int32_t row) { return Cell(row, "dot"); }, [this](int32_t row) { return Cell(row, "buffId"); });
    core::ValueMap& entries = Nested(general, gem::kGeneralEntries);
    for (size_t e = 0; e < totals.size(); ++e)
      entries.Set(std::to_string(gem::kFirstTotalEntry + static_cast<int32_t>(e)), Value(totals[e]));
    // Every bonus entry is written, with 0 past the last bonus reached; otherwise a bonus lost by
    // taking a gem off would stay on the general.
    for (int32_t n = 0; n < gem::kBonusEntries; ++n)
      entries.Set(std::to_string(gem::kFirstBonusEntry + n),
                  Value(n < static_cast<int32_t>(bonuses.size()) ? bonuses[static_cast<size_t>(n)] : 0));
    // Comes last, once the totals and bonuses are in place. Callers read the general's power after
    // this as the new power.
    RefreshGeneralStats(general);
  }

  // Puts a gem on a general (modeType 1) or takes it off (0), then recomputes that general.
  core::Status Inlay(CommandContext& c) const {
    Holdings h(c);
    Gems gems(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = gems.Load(); !s) return s;
    const int32_t mode = c.Int("modeType"), generalId = c.Int("partnerId"), uid = c.Int("stoneId"), pos = c.Int("pos");
    Value* general = h.General(generalId);
    if (!general) return c.Error(kRetGeneralNotOwned), core::Status{};
    Value* stone = gems.Find(uid);
    if (!stone) return c.Error(kRetGemNotOwned), core::Status{};
    if (mode != 0 && mode != 1) return c.Error(kRetBadCommand), core::Status{};
    // A gem worn by any general must be taken off before it can be put on, so one command never
    // has two generals to refresh. The slot must lie in 1 to kSlots and be free on this general.
    if (mode == 1) {
      if (!Loose(*stone)) return c.Error(kRetGemWorn), core::Status{};
      if (pos < 1 || pos > gem::kSlots) return c.Error(kRetGemSlotTaken), core::Status{};
      for (Value* worn : gems.WornBy(generalId))
        if (IntOf(*worn, gf::pos) == pos) return c.Error(kRetGemSlotTaken), core::Status{};
    } else if (IntOf(*stone, gf::partnerId) != generalId) {
      return c.Error(kRetGemWorn), core::Status{};
    }
    // Read before RefreshTotals overwrites the power, since the reply shows both values.
    const int32_t oldPower = IntOf(*general, gk::power);
    // A take-off empties the gem's own slot, whatever slot the panel had chosen.
    const int32_t slot = mode == 1 ? pos : IntOf(*stone, gf::pos);
    // The slot for the reply is taken before these two writes, because a take-off resets the gem's
    // pos to 0.
    SetInt(*stone, gf::partnerId, mode == 1 ? generalId : 0);
    SetInt(*stone, gf::pos, mode == 1 ? pos : 0);
    gems.Changed(uid);
    // Needs the new partnerId already set, as the totals are summed over the gems found by it.
    RefreshTotals(*general, gems);
    h.GeneralChanged(generalId);
    c.Reply(Reply(game::rules::SubFunc::kCB_InlayGem, {{"modeType", Value(mode)},
                                                       {"pos", Value(slot)},
                                                       {"partnerId", Value(generalId)},
                                                       {"stoneId", Value(uid)},
                                                       {"oldPower", Value(oldPower)},
                                                       {"newPower", Value(IntOf(*general, gk::power))}}));
    // The reply is already set at this point; a failed commit is reported through the returned
    // Status.
    if (auto s = gems.Commit(); !s) return s;
    return h.Commit();
  }

  // Pays dust and stores a proposed roll on the gem. The gem's own amounts and the general's stats
  // stay as they are until ApplyRefine.
  core::Status Refine(CommandContext& c) const {
    Holdings h(c);
    Gems gems(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = gems.Load(); !s) return s;
    const int32_t uid = c.Int("stoneId");
    Value* stone = gems.Find(uid);
    if (!stone) return c.Error(kRetGemNotOwned), core::Status{};
    const int32_t wearer = IntOf(*stone, gf::partnerId);
    Value* general = h.General(wearer);
    // Refining needs a wearer among the player's generals, since the reply compares that general's
    // bonuses.
    if (!general) return c.Error(kRetGemWorn), core::Status{};
    const int32_t quality = Quality(*stone), cost = gem::RefineDust(quality);
    const int32_t dust = NestedInt(h.account(), gem::kAccountEntries, gem::kDustEntry);
    // A quality below 1 is refused together with missing dust, so Roll is not called for a kind
    // without a valid quality.
    if (quality < 1 || dust < cost) return c.Error(kRetGemNoDust), core::Status{};
    Nested(h.account(), gem::kAccountEntries).Set(gem::kDustEntry, Value(dust - cost));
    h.AccountChanged();
    const Amounts before = AmountsOf(*stone);
    const Amounts after = Roll(before, quality);
    // One pending roll for the player: a new refine replaces the one not kept, on whichever gem it was.
    for (Value* other : gems.All())
      if (other->AsMap().Get(gf::pendingRoll)) {
        // Each gem that loses a roll is marked changed, or its stored record would keep the old
        // one.
        other->AsMap().Erase(gf::pendingRoll);
        gems.Changed(IntOf(*other, gf::instanceId));
      }
    // Must follow the loop above, which clears this gem's earlier roll too and would otherwise
    // erase the new one.
    stone->AsMap().Set(gf::pendingRoll, IntList(std::vector<int32_t>(after.begin(), after.end())));
    gems.Changed(uid);
    // The bonuses the rolled amounts would give, with the general's other gems as they are.
    Amounts totals{};
    // A preview: the rolled amounts stand in for this gem while the others count as stored. If
    // this gem rolls {4,0,0,0,0} and another holds {1,1,0,0,0}, the totals are {5,1,0,0,0}.
    for (Value* s : gems.WornBy(wearer)) {
      const Amounts a = IntOf(*s, gf::instanceId) == uid ? after : AmountsOf(*s);
      for (size_t e = 0; e < totals.size(); ++e) totals[e] += a[e];
    }
    Value table = Reply(game::rules::SubFunc::kCB_RefineGem, {{"stoneId", Value(uid)}});
    static constexpr std::array<std::string_view, 5> kLists = {"metals", "woods", "waters", "fires", "earths"};
    // Each list is the pair of old and new amount for one element, so a roll from 2 to 4 is sent
    // as 2, 4.
    for (size_t e = 0; e < kLists.size(); ++e) table.AsMap().Set(kLists[e], IntList({before[e], after[e]}));
    // The old bonuses come from the general's stored entries, the new ones from the preview
    // totals; nothing is written to the general.
    table.AsMap().Set("oldBuffIds", IntList(BonusIdsOf(*general)));
    table.AsMap().Set("newBuffIds", IntList(gem::SetBonuses(
                                        totals, [this](int32_t row) { return Cell(row, "dot"); },
                                        [this](int32_t row) { return Cell(row, "buffId"); })));
    c.Reply(table);
    if (auto s = gems.Commit(); !s) return s;
    return h.Commit();
  }

  // Turns the pending roll into the gem's real amounts. The request names no gem that is read
  // here; the roll itself tells which one is meant.
  core::Status ApplyRefine(CommandContext& c) const {
    Holdings h(c);
    Gems gems(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = gems.Load(); !s) return s;
    // Any other mode is refused and leaves the roll pending.
    if (c.Int("modeType") != 1) return c.Error(kRetBadCommand), core::Status{};
    // The gem with the pending roll (a refine leaves one at most).
    Value* stone = nullptr;
    // A roll must hold exactly five values to count, which is what makes the copy into the
    // fixed-size array below fit.
    for (Value* s : gems.All())
      if (IntsOf(*s, gf::pendingRoll).size() == 5) stone = s;
    if (!stone) return c.Error(kRetGemNoRoll), core::Status{};
    const std::vector<int32_t> roll = IntsOf(*stone, gf::pendingRoll);
    Amounts after{};
    std::copy(roll.begin(), roll.end(), after.begin());
    SetAmounts(*stone, after);
    // Erased with the same save that stores the amounts, so one paid roll cannot be applied twice.
    stone->AsMap().Erase(gf::pendingRoll);
    const int32_t uid = IntOf(*stone, gf::instanceId);
    gems.Changed(uid);
    // May be null: Inlay leaves a pending roll alone, so the gem can have been taken off since the
    // refine. The roll is still applied then, and both powers are sent as 0.
    Value* general = h.General(IntOf(*stone, gf::partnerId));
    const int32_t oldPower = general ? IntOf(*general, gk::power) : 0;
    if (general) {
      RefreshTotals(*general, gems);
      h.GeneralChanged(IntOf(*general, gk::partnerId));
    }
    // The score is the plain sum of the amounts: {2,0,0,3,0} gives 5.
    int32_t score = 0;
    for (int32_t v : after) score += v;
    c.Reply(
        Reply(game::rules::SubFunc::kCB_ApplyRefine, {{"modeType", Value(1)},
                                                      {"stoneId", Value(uid)},
                                                      {"stoneScore", Value(score)},
                                                      {"oldPower", Value(oldPower)},
                                                      {"newPower", Value(general ? IntOf(*general, gk::power) : 0)}}));
    if (auto s = gems.Commit(); !s) return s;
    return h.Commit();
  }

  // Makes gems of the target quality from loose gems one quality lower: one group named by the
  // player (modeType 0) or as many groups as possible (modeType 1).
  core::Status Compose(CommandContext& c) const {
    Holdings h(c);
    Gems gems(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = gems.Load(); !s) return s;
    const int32_t mode = c.Int("modeType"), quality = c.Int("quality");
    const int32_t material = gem::kFirstKind + quality - 2;  // the kind one quality below the target
    // The target starts at 2 because quality 1 has no lower kind to be made from.
    if (quality < 2 || quality > gem::kKinds || (mode != 0 && mode != 1))
      return c.Error(kRetGemCompose), core::Status{};
    std::vector<std::vector<Value*>> groups;
    if (mode == 0) {
      auto ids = ParseList(c.Text("ids"));
      if (!ids || ids->size() != static_cast<size_t>(gem::kComposeCount))
        return c.Error(kRetGemCompose), core::Status{};
      std::vector<Value*> group;
      for (int32_t uid : *ids) {
        Value* s = gems.Find(uid);
        if (!s) return c.Error(kRetGemNotOwned), core::Status{};
        if (!Loose(*s)) return c.Error(kRetGemWorn), core::Status{};
        // A uid listed twice resolves to the same pointer, so the count in the group catches it
        // and one gem cannot pay for two places.
        if (IntOf(*s, gf::itemId) != material || std::count(group.begin(), group.end(), s))
          return c.Error(kRetGemCompose), core::Status{};
        group.push_back(s);
      }
      groups.push_back(group);
    } else {
      // In this mode the server chooses the gems, so a list from the client is refused rather than
      // ignored.
      if (!c.Text("ids").empty()) return c.Error(kRetBadCommand), core::Status{};
      std::vector<Value*> group;
      for (Value* s : gems.All()) {
        if (!Loose(*s) || IntOf(*s, gf::itemId) != material) continue;
        group.push_back(s);
        // Just full groups are kept. Ten matching gems make two groups of four, and the last two
        // stay untouched.
        if (group.size() == static_cast<size_t>(gem::kComposeCount)) {
          groups.push_back(group);
          group.clear();
        }
      }
      if (groups.empty()) return c.Error(kRetGemCompose), core::Status{};
      // As many fours as the coins pay.
      const int64_t each = gem::ComposeCoins(quality);
      // Integer division gives the affordable groups: 2500 coins at a price of 1000 each cut three
      // groups to two.
      groups.resize(std::min<size_t>(groups.size(), static_cast<size_t>(h.Coins() / each)));
      if (groups.empty()) return c.Error(kRetNotEnoughCoins), core::Status{};
    }
    const int64_t coins = gem::ComposeCoins(quality) * static_cast<int64_t>(groups.size());
    // This decides for the single named group; in the other mode the groups were already cut to
    // what the coins cover.
    if (h.Coins() < coins) return c.Error(kRetNotEnoughCoins), core::Status{};
    h.SpendCoins(static_cast<int32_t>(coins));
    std::vector<int32_t> removed;
    // The pointers in the groups stay valid throughout, since Remove merely marks a gem and Add
    // stores new ones in a separate list.
    for (const auto& group : groups) {
      std::vector<Amounts> materials;
      for (Value* s : group) {
        materials.push_back(AmountsOf(*s));
        removed.push_back(IntOf(*s, gf::instanceId));
        gems.Remove(removed.back());
      }
      gems.Add(material + 1, gem::ComposedAmounts(materials, quality));
    }
    // One kind is reported with the number made; the new gems themselves reach the client through
    // Commit.
    c.Reply(Reply(game::rules::SubFunc::kCB_ComposeGems,
                  {{"modeType", Value(mode)},
                   {"quality", Value(quality)},
                   {"needSumMoney", Value(static_cast<int32_t>(coins))},
                   {"removeIds", IntList(removed)},
                   {"getItemIds", IntList({material + 1})},
                   {"getItemNums", IntList({static_cast<int32_t>(groups.size())})}}));
    if (auto s = gems.Commit(); !s) return s;
    return h.Commit();
  }

  // Turns loose gems into dust. The whole list is checked before the first removal, so one bad uid
  // refuses all of it.
  core::Status Decompose(CommandContext& c) const {
    Holdings h(c);
    Gems gems(c);
    if (auto s = h.Load(); !s) return s;
    if (auto s = gems.Load(); !s) return s;
    auto ids = ParseList(c.Text("ids"));
    if (!ids) return c.Error(kRetBadCommand), core::Status{};
    std::set<int32_t> seen;
    int64_t dust = 0;
    for (int32_t uid : *ids) {
      Value* s = gems.Find(uid);
      // The insert fails for a repeated uid, which would otherwise pay its dust twice; it is
      // refused with the same code as a gem not owned.
      if (!s || !seen.insert(uid).second) return c.Error(kRetGemNotOwned), core::Status{};
      if (!Loose(*s)) return c.Error(kRetGemWorn), core::Status{};
      dust += gem::DecomposeDust(Quality(*s));
    }
    for (int32_t uid : *ids) gems.Remove(uid);
    if (dust > 0) {
      const int32_t held = NestedInt(h.account(), gem::kAccountEntries, gem::kDustEntry);
      // Added in 64 bits and capped: 2147483600 held plus 100 is stored as 2147483647, while the
      // reply still reports 100.
      Nested(h.account(), gem::kAccountEntries)
          .Set(gem::kDustEntry, Value(static_cast<int32_t>(std::min<int64_t>(int64_t{held} + dust, INT32_MAX))));
      h.AccountChanged();
    }
    c.Reply(Reply(game::rules::SubFunc::kCB_DecomposeGems,
                  {{"getStoneScore", Value(static_cast<int32_t>(dust))}, {"stoneIds", IntList(*ids)}}));
    if (auto s = gems.Commit(); !s) return s;
    return h.Commit();
  }

 private:
  // All gem replies share one func value and differ by subFunc; the members are set after these
  // two.
  static Value Reply(int32_t subFunc, std::initializer_list<std::pair<std::string_view, Value>> members) {
    Value table = Table({{"func", Value(game::rules::ReplyFunc::kCB_StoneSystem)}, {"subFunc", Value(subFunc)}});
    for (const auto& [name, value] : members) table.AsMap().Set(name, value);
    return table;
  }
  // Entries of 0 are skipped, as RefreshTotals writes 0 for the bonuses not reached.
  static std::vector<int32_t> BonusIdsOf(Value& general) {
    std::vector<int32_t> out;
    for (int32_t n = 0; n < gem::kBonusEntries; ++n) {
      const int32_t id = NestedInt(general, gem::kGeneralEntries, std::to_string(gem::kFirstBonusEntry + n));
      if (id > 0) out.push_back(id);
    }
    return out;
  }
  // New amounts for the elements the gem carries, 1 to the quality's cap each.
  static Amounts Roll(const Amounts& before, int32_t quality) {
    // One generator per thread, so handlers running at the same time need no lock here.
    static thread_local std::mt19937 random{std::random_device{}()};
    // Both ends are inclusive, and the distribution needs a cap of at least 1.
    std::uniform_int_distribution<int32_t> amount(1, gem::MaxAmount(quality));
    Amounts after{};
    // An element the gem lacks stays 0, so a refine changes amounts but not which elements are
    // present: {2,0,0,1,0} can become {4,0,0,3,0} if the cap allows, and never gains a third
    // element.
    for (size_t e = 0; e < after.size(); ++e) after[e] = before[e] > 0 ? amount(random) : 0;
    return after;
  }
  // Gives 0 without tables; otherwise the integer of that row and column in ST_StoneBuff.
  int32_t Cell(int32_t row, std::string_view column) const {
    return tables_ ? static_cast<int32_t>(tables_->GetInt(gem::ST_StoneBuff, std::to_string(row), column)) : 0;
  }

  std::shared_ptr<const CsvFolderTables> tables_;
};

}  // namespace

std::vector<Value> StarterGems() {
  // Two of each element at the first qualities: enough to dress a general, compose once and decompose.
  struct Start {
    int32_t kind;
    Amounts amounts;
  };
  static constexpr Start kStart[] = {
      {4250, {1, 0, 0, 0, 0}}, {4250, {0, 1, 0, 0, 0}}, {4250, {0, 0, 1, 0, 0}}, {4250, {0, 0, 0, 1, 0}},
      {4250, {0, 0, 0, 0, 1}}, {4250, {1, 1, 0, 0, 0}}, {4251, {2, 0, 0, 0, 0}}, {4251, {0, 0, 2, 1, 0}},
      {4252, {0, 2, 0, 0, 1}}, {4253, {0, 0, 0, 3, 0}},
  };
  std::vector<Value> out;
  int32_t uid = 0;
  for (const Start& s : kStart) {
    // The uids run from 1 to 10; counting must not start at 0, because Find rejects uids below 1.
    // All starter gems are loose.
    Value stone = Table(
        {{gf::instanceId, Value(++uid)}, {gf::itemId, Value(s.kind)}, {gf::partnerId, Value(0)}, {gf::pos, Value(0)}});
    SetAmounts(stone, s.amounts);
    out.push_back(stone);
  }
  return out;
}

void RegisterGearCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables) {
  namespace F = game::rules::Func;
  // The five handlers share this object and keep it, and through it the tables, alive.
  auto gear = std::make_shared<const GearCommands>(std::move(tables));
  table.Register(F::kSendInlayGem, [gear](CommandContext& c) { return gear->Inlay(c); });
  table.Register(F::kSendRefineGem, [gear](CommandContext& c) { return gear->Refine(c); });
  table.Register(F::kSendApplyRefine, [gear](CommandContext& c) { return gear->ApplyRefine(c); });
  table.Register(F::kSendComposeGems, [gear](CommandContext& c) { return gear->Compose(c); });
  table.Register(F::kSendDecomposeGems, [gear](CommandContext& c) { return gear->Decompose(c); });
}

}  // namespace devstack
