// Martial-soul commands of the game server. Every check runs before any change in the command's one transaction;
// a refusal changes nothing. Costs are the ST_WuHun rows; the skills taught and the books made are the stack's
// own draws.
#include "devstack/GearSoulCommands.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/GeneralCommands.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/SoulRules.h"

namespace devstack {

using core::Value;
namespace soul = game::rules::soul;
namespace gk = game::rules::general;

namespace {

// The ids of a comma-joined text; nullopt when a part is no number.
std::optional<std::vector<int32_t>> IdsOf(const std::string& text) {
  // Empty text gives an empty list and not nullopt, so a refresh that locks nothing passes as zero
  // locks.
  std::vector<int32_t> ids;
  if (text.empty()) return ids;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    // Nine digits at most keep std::stoi within int32 (999999999 is below 2147483647), and digits
    // alone keep it from throwing. "7,,8" is refused for its empty part, while "7," gives just 7,
    // because getline yields no part after a final comma.
    if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    ids.push_back(std::stoi(part));
  }
  return ids;
}

// One const object serves all three commands on all connection threads. Each command keeps its
// working state in a local Holdings, so the random generator is the only shared thing that
// changes, and it is reached through Draw() alone.
class GearSoulCommands {
 public:
  GearSoulCommands(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw)
      : tables_(std::move(tables)), draw_(std::move(draw)) {
    // The generator sits behind a shared_ptr so that copies of the std::function go on with one
    // sequence instead of each replaying the same numbers.
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // Raises one beast of one general by one level. A refusal puts its code in the reply and returns
  // an empty Status, which counts as success; a failed Status is kept for loading and saving
  // errors.
  core::Status Upgrade(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    const int32_t beast = c.Int("wuHunType"), generalId = c.Int("partnerId");
    Value* general = h.General(generalId);
    if (!general) return c.Error(kRetGeneralNotOwned), core::Status{};
    // The beast number goes into the entry names below, so its range is tested before any of them
    // is built.
    if (beast < 0 || beast >= soul::kBeasts) return c.Error(kRetSoulNoBeast), core::Status{};
    const int32_t level = NestedInt(*general, soul::kGeneralEntries, soul::LevelEntry(beast));
    if (level >= soul::kTopLevel) return c.Error(kRetSoulAtTop), core::Status{};
    // The price is in the row of the level to be reached: going from 3 to 4 reads row "4". Without
    // tables both cells are 0, which would make the raise free, hence the null test in the stock
    // check that follows.
    const int32_t need = Cell(level + 1, soul::column::wuHun), cost = Cell(level + 1, soul::column::money);
    const int32_t stock = NestedInt(h.account(), soul::kAccountEntries, soul::StockEntry(beast));
    if (!tables_ || stock < need) return c.Error(kRetSoulNoStock), core::Status{};
    if (h.Coins() < cost) return c.Error(kRetNotEnoughCoins), core::Status{};
    // The old power is read before anything changes, since the same field holds the new power
    // after the refresh.
    const int32_t oldPower = IntOf(*general, gk::power);
    Nested(h.account(), soul::kAccountEntries).Set(soul::StockEntry(beast), Value(stock - need));
    if (cost > 0) h.SpendCoins(cost);
    // Reported even when the coin cost is 0, because the beast's stock on the account has been
    // rewritten too.
    h.AccountChanged(kChangeCoins);
    // The new level has to be in place before the refresh, as the reply's "Power" is read from the
    // general afterwards.
    Nested(*general, soul::kGeneralEntries).Set(soul::LevelEntry(beast), Value(level + 1));
    RefreshGeneralStats(*general);
    h.GeneralChanged(generalId);
    c.Reply(Reply(game::rules::SubFunc::kCB_MartialSoulUpgrade,
                  {{"oldPower", Value(oldPower)}, {"Power", Value(IntOf(*general, gk::power))}}));
    return h.Commit();
  }

  // Spends one skill book to replace the skills in the open slots, except those the player locks
  // for diamonds. The locks are checked against what the general has now, then the price is taken,
  // then the slots are filled one by one.
  core::Status Refresh(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    const int32_t book = c.Int("itemId"), generalId = c.Int("partnerId");
    Value* general = h.General(generalId);
    if (!general) return c.Error(kRetGeneralNotOwned), core::Status{};
    const int32_t tier = soul::BookTier(book);
    if (tier == 0 || h.Held(book) < 1) return c.Error(kRetSoulNotABook), core::Status{};
    const std::optional<std::vector<int32_t>> locked = IdsOf(c.Text("lockSkillIds"));
    // Which slots are open depends on the levels of the general's beasts, so all of them are
    // gathered first for SlotOpen.
    std::array<int32_t, soul::kBeasts> levels{};
    for (int32_t b = 0; b < soul::kBeasts; ++b)
      levels[static_cast<size_t>(b)] = NestedInt(*general, soul::kGeneralEntries, soul::LevelEntry(b));
    std::array<int32_t, soul::kSlots> skills{};
    for (int32_t s = 0; s < soul::kSlots; ++s)
      skills[static_cast<size_t>(s)] = NestedInt(*general, soul::kGeneralEntries, soul::SkillEntry(s));
    std::array<bool, soul::kSlots> keep{};
    if (!locked || static_cast<int32_t>(locked->size()) > soul::kMaxLocks)
      return c.Error(kRetSoulBadLocks), core::Status{};
    // Each lock claims one open slot that no earlier lock has claimed. If a skill sits in a single
    // slot, sending its id twice finds nothing the second time and is refused. An id of 0 never
    // matches, so an empty slot cannot be locked.
    for (int32_t id : *locked) {
      bool found = false;
      for (int32_t s = 0; s < soul::kSlots && !found; ++s)
        if (id != 0 && skills[static_cast<size_t>(s)] == id && !keep[static_cast<size_t>(s)] &&
            soul::SlotOpen(s, levels)) {
          keep[static_cast<size_t>(s)] = true;
          found = true;
        }
      if (!found) return c.Error(kRetSoulBadLocks), core::Status{};
    }
    // Slots that are still closed go in neither group: they are not kept and they learn nothing.
    std::vector<int32_t> fresh;
    for (int32_t s = 0; s < soul::kSlots; ++s)
      if (soul::SlotOpen(s, levels) && !keep[static_cast<size_t>(s)]) fresh.push_back(s);
    if (fresh.empty()) return c.Error(kRetSoulNoOpenSlot), core::Status{};
    const int32_t gold = soul::LockCost(static_cast<int32_t>(locked->size()));
    Value& account = h.account();
    // TakeDiamonds tests and pays in one call, so it stands after all the other checks. Anything
    // that could still refuse must stay above it, or the diamonds would be taken for nothing.
    if (gold > 0 && !TakeDiamonds(account, gold)) return c.Error(kRetSoulNoGold), core::Status{};
    if (gold > 0) h.AccountChanged(kChangeDiamonds);
    const int32_t oldPower = IntOf(*general, gk::power);
    h.ChangeItem(book, -1);
    // Each open unlocked slot learns a skill of the book's tier that the general does not hold elsewhere.
    for (int32_t s : fresh) {
      // Skills in the other slots are left out, whether locked, just learned or waiting to be
      // replaced. The slot's own former skill stays in, so a refresh may teach it again. The
      // modulo below needs at least one candidate, so kBooksPerTier must be no smaller than
      // kSlots.
      std::vector<int32_t> candidates;
      for (int32_t k = 0; k < soul::kBooksPerTier; ++k) {
        const int32_t id = soul::BookId(tier, k);
        bool held = false;
        for (int32_t other = 0; other < soul::kSlots; ++other)
          held = held || (other != s && skills[static_cast<size_t>(other)] == id);
        if (!held) candidates.push_back(id);
      }
      const int32_t learned = candidates[Draw() % candidates.size()];
      // The local array is updated along with the general, so that the next slot in the loop sees
      // this skill as held.
      skills[static_cast<size_t>(s)] = learned;
      Nested(*general, soul::kGeneralEntries).Set(soul::SkillEntry(s), Value(learned));
    }
    RefreshGeneralStats(*general);
    h.GeneralChanged(generalId);
    c.Reply(Reply(game::rules::SubFunc::kCB_MartialSoulSkillRefresh,
                  {{"oldPower", Value(oldPower)}, {"Power", Value(IntOf(*general, gk::power))}}));
    return h.Commit();
  }

  // Turns kCompoundBooks books of one tier into one random book of the next tier. The compose type
  // decides the input tier, and 0 stands for an unknown type.
  core::Status Compose(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    const int32_t type = c.Int("SkillComposeType"), tier = soul::CompoundInputTier(type);
    const std::optional<std::vector<int32_t>> books = IdsOf(c.Text("skillIds"));
    if (tier == 0 || !books || static_cast<int32_t>(books->size()) != soul::kCompoundBooks)
      return c.Error(kRetSoulBadCompound), core::Status{};
    // Counting per id makes repeated books add up: three of one book and two of another become the
    // counts 3 and 2, and each is compared with what is held. Testing the ids one by one would let
    // a single held book count five times.
    std::map<int32_t, int32_t> wanted;
    for (int32_t id : *books) {
      if (soul::BookTier(id) != tier) return c.Error(kRetSoulBadCompound), core::Status{};
      ++wanted[id];
    }
    for (const auto& [id, n] : wanted)
      if (h.Held(id) < n) return c.Error(kRetSoulBadCompound), core::Status{};
    for (const auto& [id, n] : wanted) h.ChangeItem(id, -n);
    const int32_t made = soul::BookId(tier + 1, static_cast<int32_t>(Draw() % soul::kBooksPerTier));
    h.ChangeItem(made, 1);
    c.Reply(Reply(game::rules::SubFunc::kCB_MartialSoulSkillCompose,
                  {{"composeItemId", Value(made)}, {"SkillComposeType", Value(type)}, {"skillIds", IntList(*books)}}));
    return h.Commit();
  }

 private:
  static Value Reply(int32_t subFunc, std::initializer_list<std::pair<std::string_view, Value>> members) {
    Value table = Table({{"func", Value(game::rules::ReplyFunc::kCB_WuHun)}, {"subFunc", Value(subFunc)}});
    for (const auto& [name, value] : members) table.AsMap().Set(name, value);
    return table;
  }
  // Rows are keyed by the level written as text. A missing table reads as 0, so callers must not
  // take 0 as a price without testing tables_.
  int32_t Cell(int32_t level, std::string_view column) const {
    return tables_ ? static_cast<int32_t>(tables_->GetInt(soul::ST_WuHun, std::to_string(level), column)) : 0;
  }
  // Connections are served on their own threads: one draw at a time.
  uint64_t Draw() const {
    std::lock_guard lock(drawLock_);
    return draw_();
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<uint64_t()> draw_;
  // Mutable because the commands and Draw() are const, yet the lock has to be taken.
  mutable std::mutex drawLock_;
};

}  // namespace

void RegisterGearSoulCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                              std::function<uint64_t()> draw) {
  namespace F = game::rules::Func;
  // The three handlers share this one object, which keeps it alive as long as any of them is
  // registered and puts all their draws behind the same lock.
  auto souls = std::make_shared<const GearSoulCommands>(std::move(tables), std::move(draw));
  table.Register(F::kSendMartialSoulUpgrade, [souls](CommandContext& c) { return souls->Upgrade(c); });
  table.Register(F::kSendMartialSoulSkillRefresh, [souls](CommandContext& c) { return souls->Refresh(c); });
  table.Register(F::kSendMartialSoulSkillCompose, [souls](CommandContext& c) { return souls->Compose(c); });
}

}  // namespace devstack
