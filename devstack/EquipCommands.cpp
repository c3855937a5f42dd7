// Equipment commands of the game server. Every check runs before any change in the command's one transaction; a
// refusal changes nothing. Costs and caps are the equipment rules' (the client's tables spell the same numbers).
#include "devstack/EquipCommands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/GeneralCommands.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "game/rules/CommandIds.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GeneralKeys.h"

namespace devstack {

using core::Value;
namespace eq = game::rules::equip;
namespace gk = game::rules::general;
namespace acc = game::rules::account;

namespace {

// A general's six pieces as the record keeps them (untouched pieces: level 1, the rest 0).
struct Pieces {
  // The four lists run in parallel: index 0 to kSlots - 1 names the same piece in each of them.
  std::vector<int32_t> levels, exps, grades, awakenings;

  // The resizes pad a short list with the untouched piece's values and cut a long one, so a slot
  // that passed Find's range check is a valid index into each list.
  static Pieces Of(const Value& general) {
    Pieces p{IntsOf(general, gk::equipsLvs), IntsOf(general, gk::equipsExps), IntsOf(general, gk::equipsShengPins),
             IntsOf(general, gk::equipsJueXings)};
    p.levels.resize(eq::kSlots, 1);
    p.exps.resize(eq::kSlots, 0);
    p.grades.resize(eq::kSlots, 0);
    p.awakenings.resize(eq::kSlots, 0);
    return p;
  }
  // Writes the four lists back whole, including padding that Of added. Handlers change the Pieces
  // copy first and call this once at the end, so the general's record keeps its old lists until
  // then.
  void Into(Value& general) const {
    general.AsMap().Set(gk::equipsLvs, IntList(levels));
    general.AsMap().Set(gk::equipsExps, IntList(exps));
    general.AsMap().Set(gk::equipsShengPins, IntList(grades));
    general.AsMap().Set(gk::equipsJueXings, IntList(awakenings));
  }
};

// The command's general and slot after their checks; null (refused) otherwise.
struct Target {
  // Points at the general inside Holdings and isn't owned here, so a Target must not outlive the
  // Holdings it was found in.
  Value* general = nullptr;
  int32_t id = 0, slot = 0;
  // A working copy: changes to it reach the general only through Into.
  Pieces pieces;
};
// On a refusal the error has already been answered here, so the caller just returns an empty
// status. Without withSlot the command's slot is not read and 0 stands in, which passes the range
// check.
std::optional<Target> Find(CommandContext& c, Holdings& h, bool withSlot) {
  Target t;
  t.id = c.Int(gk::partnerId);
  t.general = h.General(t.id);
  if (!t.general) {
    c.Error(kRetGeneralNotOwned);
    return std::nullopt;
  }
  t.slot = withSlot ? c.Int("equipIndex") : 0;
  // This must come before any handler indexes by slot: they cast it to size_t, and -1 would turn
  // into a huge index.
  if (t.slot < 0 || t.slot >= eq::kSlots) {
    c.Error(kRetBadCommand);
    return std::nullopt;
  }
  t.pieces = Pieces::Of(*t.general);
  return t;
}

Value Reply(int32_t subFunc, std::initializer_list<std::pair<std::string_view, Value>> members) {
  Value table = Table({{"func", Value(game::rules::ReplyFunc::kCB_EquipSystem)}, {"subFunc", Value(subFunc)}});
  for (const auto& [name, value] : members) table.AsMap().Set(name, value);
  return table;
}

// The step from `level` costs (slots 0..3) or needs as experience (4 and 5).
int64_t Need(int32_t level, int32_t slot) {
  // One function serves both currencies: LevelUp reads the result as coins for the ordinary slots
  // and as experience for the special ones.
  return eq::SlotLevelMoney(level, slot);
}

// Raises one piece by coins or by materials, depending on the slot. Both branches only move
// `level` and the piece's experience; writing back, refreshing the stats and replying are shared
// below them.
core::Status LevelUp(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  auto t = Find(c, h, true);
  if (!t) return {};
  // A reference into the pieces, so raising `level` is what changes the list that Into later
  // writes.
  int32_t& level = t->pieces.levels[static_cast<size_t>(t->slot)];
  const int32_t oldLevel = level;
  // The lower of two limits: what the piece's grade allows and the general's own level. With a
  // grade limit of 20 and a general of level 15 the piece stops at 15. A general without a level
  // counts as level 1.
  const int32_t cap = std::min(eq::LevelCap(t->pieces.grades[static_cast<size_t>(t->slot)]),
                               std::max(1, IntOf(*t->general, gk::level)));
  if (level >= cap) return c.Error(kRetEquipAtCap), core::Status{};
  const int32_t oneClick = c.Int("oneClick");
  // The two texts are parallel lists, so they must parse and have equal length, with four
  // materials at most. This is checked for coin slots too, where the lists must then be empty.
  auto ids = ParseList(c.Text("ids")), counts = ParseList(c.Text("nums"));
  if (!ids || !counts || ids->size() != counts->size() || ids->size() > 4 || (oneClick != 0 && oneClick != 1))
    return c.Error(kRetBadCommand), core::Status{};
  const int32_t oldPower = IntOf(*t->general, gk::power);
  if (!eq::IsSpecialSlot(t->slot)) {
    // Coins: one step, or as many as the coins and the cap allow.
    if (!ids->empty()) return c.Error(kRetBadCommand), core::Status{};
    int64_t coins = h.Coins(), spent = 0;
    // The body runs once even without oneClick; with it the loop goes on to the cap. With 100
    // coins and steps of 30, 40 and 50, two steps are bought for 70 and the third stops the loop
    // with 30 left. A cost of 0 or less also stops it, so no step is free.
    do {
      const int64_t cost = Need(level, t->slot);
      if (cost <= 0 || coins - spent < cost) break;
      spent += cost;
      ++level;
    } while (oneClick == 1 && level < cap);
    if (level == oldLevel) return c.Error(kRetNotEnoughCoins), core::Status{};
    h.SpendCoins(static_cast<int32_t>(spent));
  } else {
    // Experience from the chosen materials, each feeding this slot, held, named once, at least one piece.
    if (oneClick != 0 || ids->empty()) return c.Error(kRetEquipMaterials), core::Status{};
    // An id named twice is refused because each mention is checked against the full holding: with
    // 5 held, two mentions of 4 would both pass and 8 would be taken.
    std::set<int32_t> seen;
    int64_t exp = 0;
    for (size_t i = 0; i < ids->size(); ++i) {
      const int32_t id = (*ids)[i], count = (*counts)[i];
      if (!eq::FeedsSlot(id, t->slot) || count < 1 || !seen.insert(id).second || h.Held(id) < count)
        return c.Error(kRetEquipMaterials), core::Status{};
      exp += int64_t{count} * eq::MaterialExp(id);
    }
    // Materials are taken in a second loop, after the whole list has passed, so a bad last entry
    // can't leave the earlier ones spent.
    for (size_t i = 0; i < ids->size(); ++i) h.ChangeItem((*ids)[i], -(*counts)[i]);
    // Experience left from earlier feeding counts towards this one; a negative stored value is
    // taken as 0.
    int64_t total = std::max(0, t->pieces.exps[static_cast<size_t>(t->slot)]) + exp;
    level = eq::SimulatedLevel(level, cap, total, [&](int32_t l) { return Need(l, t->slot); });
    // Pays for the steps passed. From level 3 to 5 with needs of 10 and 20, a total of 35 leaves 5
    // on the bar.
    for (int32_t l = oldLevel; l < level; ++l) total -= Need(l, t->slot);
    // At the cap the bar stays full; what is past it is not kept.
    if (level >= cap) total = std::min<int64_t>(total, Need(level, t->slot));
    t->pieces.exps[static_cast<size_t>(t->slot)] = static_cast<int32_t>(std::max<int64_t>(0, total));
  }
  // The order matters: the lists must be in the general before its stats are refreshed, since
  // RefreshGeneralStats is given nothing else, and the reply reads the new power after that.
  t->pieces.Into(*t->general);
  RefreshGeneralStats(*t->general);
  h.GeneralChanged(t->id);
  c.Reply(Reply(game::rules::SubFunc::kCB_EquipLevelUp, {{"partnerId", Value(t->id)},
                                                         {"equipIndex", Value(t->slot)},
                                                         {"oldPower", Value(oldPower)},
                                                         {"Power", Value(IntOf(*t->general, gk::power))},
                                                         {"oldLV", Value(oldLevel)},
                                                         {"LV", Value(level)}}));
  return h.Commit();
}

// Raises one piece's grade by one. The level and experience stay as they are; the higher grade
// lifts the limit that LevelUp works under.
core::Status Promote(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  auto t = Find(c, h, true);
  if (!t) return {};
  const size_t s = static_cast<size_t>(t->slot);
  const int32_t grade = t->pieces.grades[s];
  if (grade >= eq::kMaxGrade) return c.Error(kRetEquipAtCap), core::Status{};
  // The level must equal the grade's limit exactly, so one above it is refused just like one
  // below.
  if (t->pieces.levels[s] != eq::LevelCap(grade)) return c.Error(kRetEquipNotAtCap), core::Status{};
  const int32_t oldPower = IntOf(*t->general, gk::power);
  if (!eq::IsSpecialSlot(t->slot)) {
    const int32_t coins = eq::GradeEntry(eq::shengPingNormMoney, grade);
    if (h.Coins() < coins) return c.Error(kRetNotEnoughCoins), core::Status{};
    // Checks the whole list before anything is spent. The same test on id and count skips empty
    // entries here and in the paying loop, so the two loops agree on what is due.
    for (const auto& cost : eq::PromotionItems(grade))
      if (cost.itemId > 0 && cost.count > 0 && h.Held(cost.itemId) < cost.count)
        return c.Error(kRetNotEnoughItems), core::Status{};
    h.SpendCoins(coins);
    for (const auto& cost : eq::PromotionItems(grade))
      if (cost.itemId > 0 && cost.count > 0) h.ChangeItem(cost.itemId, -cost.count);
  } else {
    // The special slots pay coins and points instead of items. The points lie in the account's
    // values under an entry that depends on the slot.
    const int32_t coins = eq::GradeEntry(eq::shengPingSpeicalMoney, grade);
    const int32_t points = eq::GradeEntry(eq::shengPingSpeicalJiFeng, grade);
    const int32_t held = NestedInt(h.account(), acc::values, eq::PointsEntry(t->slot));
    if (h.Coins() < coins) return c.Error(kRetNotEnoughCoins), core::Status{};
    if (held < points) return c.Error(kRetEquipPoints), core::Status{};
    h.SpendCoins(coins);
    // Can't go below 0, because held was tested against points above.
    Nested(h.account(), acc::values).Set(eq::PointsEntry(t->slot), Value(held - points));
  }
  t->pieces.grades[s] = grade + 1;
  t->pieces.Into(*t->general);
  RefreshGeneralStats(*t->general);
  h.GeneralChanged(t->id);
  c.Reply(Reply(game::rules::SubFunc::kCB_EquipPromote, {{"partnerId", Value(t->id)},
                                                         {"equipIndex", Value(t->slot)},
                                                         {"oldPower", Value(oldPower)},
                                                         {"Power", Value(IntOf(*t->general, gk::power))},
                                                         {"oldShengPin", Value(grade)},
                                                         {"ShengPin", Value(grade + 1)}}));
  return h.Commit();
}

// Raises one piece's awakening by one step for items alone. The gate is the player's level, not
// the general's or the piece's.
core::Status Awaken(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  auto t = Find(c, h, true);
  if (!t) return {};
  const size_t s = static_cast<size_t>(t->slot);
  const int32_t step = t->pieces.awakenings[s];
  if (IntOf(h.account(), acc::LV) < eq::kAwakenPlayerLevel) return c.Error(kRetEquipLevelLocked), core::Status{};
  if (step >= eq::kMaxAwakening) return c.Error(kRetEquipAtCap), core::Status{};
  // An entry with count 0 passes this test, as nothing is held below 0, and is then skipped when
  // paying.
  for (const auto& cost : eq::AwakeningItems(step))
    if (cost.itemId > 0 && h.Held(cost.itemId) < cost.count) return c.Error(kRetNotEnoughItems), core::Status{};
  const int32_t oldPower = IntOf(*t->general, gk::power);
  for (const auto& cost : eq::AwakeningItems(step))
    if (cost.itemId > 0 && cost.count > 0) h.ChangeItem(cost.itemId, -cost.count);
  t->pieces.awakenings[s] = step + 1;
  t->pieces.Into(*t->general);
  RefreshGeneralStats(*t->general);
  h.GeneralChanged(t->id);
  c.Reply(Reply(game::rules::SubFunc::kCB_EquipAwaken, {{"partnerId", Value(t->id)},
                                                        {"equipIndex", Value(t->slot)},
                                                        {"oldPower", Value(oldPower)},
                                                        {"Power", Value(IntOf(*t->general, gk::power))},
                                                        {"oldJueXing", Value(step)},
                                                        {"JueXing", Value(step + 1)}}));
  return h.Commit();
}

// Refunds gathered by item, in item order.
class Refund {
 public:
  // Adds up the same item over several steps, so it is paid and listed once. Entries without an
  // item or a count are dropped.
  void Add(int32_t item, int32_t count) {
    if (item > 0 && count > 0) items_[item] += count;
  }
  void Pay(Holdings& h) const {
    for (const auto& [item, count] : items_) h.ChangeItem(item, count);
  }
  // Walks the same ordered map as Counts, so position i in both lists is the same item. The client
  // gets them as two parallel lists.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> out;
    for (const auto& [item, count] : items_) out.push_back(item);
    return out;
  }
  std::vector<int32_t> Counts() const {
    std::vector<int32_t> out;
    for (const auto& [item, count] : items_) out.push_back(count);
    return out;
  }

 private:
  std::map<int32_t, int32_t> items_;
};

// Takes a piece's awakening back to 0 for a diamond price and returns the items of all its steps.
core::Status ResetAwaken(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  auto t = Find(c, h, true);
  if (!t) return {};
  const size_t s = static_cast<size_t>(t->slot);
  // Capped so that a recorded step above the maximum doesn't ask AwakeningItems for steps past it.
  const int32_t steps = std::min(t->pieces.awakenings[s], eq::kMaxAwakening);
  if (steps < 1) return c.Error(kRetEquipNothing), core::Status{};
  // Taking the diamonds is the last check; nothing after it refuses, so the price isn't taken for
  // a reset that then fails a rule.
  if (!TakeDiamonds(h.account(), eq::kResetAwakenDiamonds)) return c.Error(kRetNotEnoughDiamonds), core::Status{};
  h.AccountChanged(kChangeDiamonds);
  Refund refund;
  // Step a is the cost of going from a to a + 1, as in Awaken. A piece at 3 gets back steps 0, 1
  // and 2.
  for (int32_t a = 0; a < steps; ++a)
    for (const auto& cost : eq::AwakeningItems(a)) refund.Add(cost.itemId, cost.count);
  refund.Pay(h);
  t->pieces.awakenings[s] = 0;
  t->pieces.Into(*t->general);
  RefreshGeneralStats(*t->general);
  h.GeneralChanged(t->id);
  c.Reply(Reply(game::rules::SubFunc::kCB_ResetEquipAwaken, {{"partnerId", Value(t->id)},
                                                             {"equipIndex", Value(t->slot)},
                                                             {"itemIds", IntList(refund.Ids())},
                                                             {"itemCounts", IntList(refund.Counts())}}));
  return h.Commit();
}

// Resets levels, experience and grades of all six pieces at once. Awakenings are left alone;
// ResetAwaken handles those.
core::Status ResetEquipment(CommandContext& c) {
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  auto t = Find(c, h, false);
  if (!t) return {};
  Pieces& p = t->pieces;
  if (!eq::HasResetRefund(p.levels, p.grades)) return c.Error(kRetEquipNothing), core::Status{};
  // What comes back is exactly the confirmation's preview (the shared rule), for its gold price.
  const eq::EquipmentRefund refund = eq::ResetRefund(p.levels, p.exps, p.grades);
  const int32_t gold = eq::ResetGold(refund.total);
  if (!TakeDiamonds(h.account(), gold)) return c.Error(kRetNotEnoughDiamonds), core::Status{};
  h.AccountChanged(kChangeDiamonds);
  // Coins and points also appear in this list as items. They are skipped here because they are
  // paid below from refund.coins and refund.points, and would otherwise be paid twice.
  for (const auto& [item, count] : refund.items) {
    if (item == eq::kRefundCoinsItem) continue;
    if (item == eq::PointsItem(4) || item == eq::PointsItem(5)) continue;
    h.ChangeItem(item, count);
  }
  if (refund.coins > 0) h.GainCoins(refund.coins);
  // points holds two entries, index 0 for slot 4 and index 1 for slot 5.
  for (int32_t slot = 4; slot <= 5; ++slot) {
    const int32_t points = refund.points[static_cast<size_t>(slot - 4)];
    if (points < 1) continue;
    const int32_t held = NestedInt(h.account(), acc::values, eq::PointsEntry(slot));
    Nested(h.account(), acc::values).Set(eq::PointsEntry(slot), Value(held + points));
  }
  for (size_t i = 0; i < static_cast<size_t>(eq::kSlots); ++i) {
    p.levels[i] = 1;
    p.exps[i] = 0;
    p.grades[i] = 0;
  }
  // Still the old power: the general itself isn't touched until Into on the next line.
  const int32_t oldPower = IntOf(*t->general, gk::power);
  p.Into(*t->general);
  RefreshGeneralStats(*t->general);
  h.GeneralChanged(t->id);
  std::vector<int32_t> ids, counts;
  // The reply lists the full refund, including the coins and points that were not paid as items.
  for (const auto& [item, count] : refund.items) {
    ids.push_back(item);
    counts.push_back(count);
  }
  c.Reply(Reply(game::rules::SubFunc::kCB_ResetEquipment, {{"partnerId", Value(t->id)},
                                                           {"oldPower", Value(oldPower)},
                                                           {"Power", Value(IntOf(*t->general, gk::power))},
                                                           {"costGMoney", Value(gold)},
                                                           {"itemIds", IntList(ids)},
                                                           {"itemCounts", IntList(counts)}}));
  return h.Commit();
}

}  // namespace

void RegisterEquipCommands(CommandTable& table) {
  namespace F = game::rules::Func;
  table.Register(F::kSendEquipLevelUp, LevelUp);
  table.Register(F::kSendEquipPromote, Promote);
  table.Register(F::kSendEquipAwaken, Awaken);
  table.Register(F::kSendResetEquipAwaken, ResetAwaken);
  table.Register(F::kSendResetEquipment, ResetEquipment);
}

}  // namespace devstack
