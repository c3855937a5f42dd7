// Tally commands of the game server. Every check runs before any change in the command's one transaction; a refusal
// changes nothing. A reroll's skills wait, per player and tally, until they are applied or rolled again.
#include "devstack/GearTallyCommands.h"

#include <array>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/GeneralCommands.h"
#include "devstack/Holdings.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/TallyRules.h"

namespace devstack {

using core::Value;
namespace gk = game::rules::general;

namespace {

namespace tr = game::rules::tally;
constexpr std::string_view kUid = tr::uid, kOwner = tr::owner;
// Order matters here: skill field i of a tally is copied to the general's entry i + 1, after the
// uid.
constexpr const std::string_view (&kSkills)[3] = tr::skillFields;
// The wearer's entries: the tally's uid, then its three skills.
constexpr std::string_view kEntries[] = {"19", "20", "21", "22"};
constexpr int32_t kRerollItem = tr::kRerollItem;
// The skills a roll draws from: three tiers of buffs.
constexpr std::array<std::pair<int32_t, int32_t>, 3> kSkillRanges{{{6001, 6008}, {6101, 6108}, {6203, 6207}}};

// Who wears a tally is written twice: as the owner on the tally's record, and as a copy of its uid
// and skills on the general. The commands must change both sides together. Rolled skills stay in
// pending_ between two commands, and lock_ guards both that map and the generator.
class GearTallyCommands {
 public:
  explicit GearTallyCommands(std::function<uint64_t()> draw) : draw_(std::move(draw)) {
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // Mode 1 puts the tally on the first general, taking it from the second if someone wears it;
  // mode 0 takes it off the first.
  core::Status Swap(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    std::vector<Value> records;
    if (auto s = LoadTallies(c, records); !s) return s;
    const int32_t mode = c.Int("modeType"), first = c.Int("partnerId1"), second = c.Int("partnerId2"),
                  uid = c.Int("hufuUID");
    Value* general = h.General(first);
    if (!general) return c.Error(kRetGeneralNotOwned), core::Status{};
    Value* tally = Find(records, uid);
    if (!tally) return c.Error(kRetTallyNotOwned), core::Status{};
    if (mode != 0 && mode != 1) return c.Error(kRetBadCommand), core::Status{};
    const int32_t wearer = IntOf(*tally, kOwner);
    Value* other = nullptr;
    if (mode == 1) {
      // The caller must name the present wearer, with 0 for a free tally, so a request based on an
      // outdated screen is refused. A tally the first general already wears is refused too, which
      // keeps `general` and `other` two different records.
      if (wearer != second || wearer == first) return c.Error(kRetTallyWrongWearer), core::Status{};
      if (second != 0 && !(other = h.General(second))) return c.Error(kRetGeneralNotOwned), core::Status{};
    } else if (wearer != first || NestedInt(*general, gk::extraValues, kEntries[0]) != uid) {
      return c.Error(kRetTallyWrongWearer), core::Status{};
    }
    const int32_t oldPower = IntOf(*general, gk::power);
    // These pointers lead into `records`, which must not grow or shrink until Save has run.
    std::vector<Value*> changed{tally};
    // Example: general 1003 wears tally 7 and takes tally 9 from general 1001. Tally 7 gets owner
    // 0, tally 9 gets owner 1003 and the entries of 1001 go to 0. The reply then holds "hufus1"
    // 9,1003 and "hufus2" 7,0. A general without a tally has uid 0, for which Find gives null, so
    // nothing is freed.
    Value freed;
    if (mode == 1) {
      // The general's former tally comes free.
      if (Value* former = Find(records, NestedInt(*general, gk::extraValues, kEntries[0])); former && former != tally) {
        SetInt(*former, kOwner, 0);
        changed.push_back(former);
        freed = IntList({IntOf(*former, kUid), 0});
      }
      SetInt(*tally, kOwner, first);
      Wear(*general, tally);
      if (other) {
        Wear(*other, nullptr);
        RefreshGeneralStats(*other);
        h.GeneralChanged(second);
      }
    } else {
      SetInt(*tally, kOwner, 0);
      Wear(*general, nullptr);
    }
    // Runs after Wear in both modes, so that the "newPower" read below belongs to the changed
    // entries.
    RefreshGeneralStats(*general);
    h.GeneralChanged(first);
    Value reply = Table({{"func", Value(game::rules::ReplyFunc::kCB_PartnerSystem)},
                         {"subFunc", Value(game::rules::SubFunc::kCB_SwapTally)},
                         {"values1", Values(first, *general)},
                         {"hufus1", IntList({uid, IntOf(*tally, kOwner)})},
                         {"oldPower", Value(oldPower)},
                         {"newPower", Value(IntOf(*general, gk::power))}});
    if (other) reply.AsMap().Set("values2", Values(second, *other));
    if (!freed.IsNull()) reply.AsMap().Set("hufus2", freed);
    c.Reply(reply);
    // Holdings is told only of the generals; the changed tally records are saved separately here,
    // before the commit.
    if (auto s = Save(c, changed); !s) return s;
    return h.Commit();
  }

  // Spends one reroll item and remembers three new skills. The tally itself stays as it is until
  // Apply, and another roll for the same tally overwrites this one.
  core::Status Reroll(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    std::vector<Value> records;
    if (auto s = LoadTallies(c, records); !s) return s;
    const int32_t uid = c.Int("hufuId");
    if (!Find(records, uid)) return c.Error(kRetTallyNotOwned), core::Status{};
    if (h.Held(kRerollItem) < 1) return c.Error(kRetTallyNoReroll), core::Status{};
    h.ChangeItem(kRerollItem, -1);
    std::array<int32_t, 3> rolled{};
    {
      // One lock covers the draws and the map, since the generator changes with each call and
      // other connections may roll at the same time.
      std::lock_guard lock(lock_);
      for (int32_t& skill : rolled) {
        // The first draw picks a tier, each equally likely, and the second a skill within it. For
        // 6203 to 6207 there are 5 skills, so a second draw of 13 gives 13 % 5 = 3 and skill 6206.
        // The three skills are drawn independently and may repeat.
        const auto& [low, high] = kSkillRanges[draw_() % kSkillRanges.size()];
        skill = low + static_cast<int32_t>(draw_() % static_cast<uint64_t>(high - low + 1));
      }
      pending_[{c.playerId, uid}] = rolled;
    }
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_PartnerSystem)},
                   {"subFunc", Value(game::rules::SubFunc::kCB_RerollTallySkills)},
                   {"hufuId", Value(uid)},
                   {"skills", IntList({rolled[0], rolled[1], rolled[2]})}}));
    return h.Commit();
  }

  // Writes the remembered roll onto the tally and, if it is worn, onto its wearer.
  core::Status Apply(CommandContext& c) const {
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    std::vector<Value> records;
    if (auto s = LoadTallies(c, records); !s) return s;
    const int32_t uid = c.Int("hufuId");
    Value* tally = Find(records, uid);
    if (!tally) return c.Error(kRetTallyNotOwned), core::Status{};
    std::array<int32_t, 3> rolled{};
    {
      std::lock_guard lock(lock_);
      auto it = pending_.find({c.playerId, uid});
      if (it == pending_.end()) return c.Error(kRetTallyNoRoll), core::Status{};
      // Copied out so that the lock is not held while records are saved.
      rolled = it->second;
    }
    for (size_t i = 0; i < rolled.size(); ++i) SetInt(*tally, kSkills[i], rolled[i]);
    const int32_t owner = IntOf(*tally, kOwner);
    Value reply = Table({{"func", Value(game::rules::ReplyFunc::kCB_PartnerSystem)},
                         {"subFunc", Value(game::rules::SubFunc::kCB_UpgradeTally)},
                         {"hufus", IntList({uid, owner, rolled[0], rolled[1], rolled[2]})}});
    // When the owner is 0 or is not found among the generals, the tally is still changed and
    // saved, and the reply goes without "values".
    if (Value* wearer = owner != 0 ? h.General(owner) : nullptr) {
      // The general holds its own copy of the skills, which would stay at the old ones without
      // this.
      Wear(*wearer, tally);
      RefreshGeneralStats(*wearer);
      h.GeneralChanged(owner);
      reply.AsMap().Set("values", Values(owner, *wearer));
    }
    c.Reply(reply);
    if (auto s = Save(c, {tally}); !s) return s;
    if (auto s = h.Commit(); !s) return s;
    // The roll is forgotten only after the commit has succeeded, so a failed save leaves it there
    // to be applied again.
    std::lock_guard lock(lock_);
    pending_.erase({c.playerId, uid});
    return {};
  }

 private:
  // The player's tallies, copies to change and save.
  static core::Status LoadTallies(CommandContext& c, std::vector<Value>& records) {
    auto tallies = c.world.Records(c.playerId, kind::HuFu);
    if (!tallies) return core::Fail(tallies.error());
    for (const Value& t : tallies.value()) records.push_back(t.CloneDeep());
    return {};
  }
  static Value* Find(std::vector<Value>& records, int32_t uid) {
    // 0 is the uid entry of a general without a tally, so it must never match a record.
    if (uid <= 0) return nullptr;
    for (Value& r : records)
      if (IntOf(r, kUid) == uid) return &r;
    return nullptr;
  }
  // The general's entries 19..22 become the tally's uid and skills (all 0 without one).
  static void Wear(Value& general, const Value* tally) {
    core::ValueMap& entries = Nested(general, gk::extraValues);
    entries.Set(kEntries[0], Value(tally ? IntOf(*tally, kUid) : 0));
    for (size_t i = 0; i < 3; ++i) entries.Set(kEntries[i + 1], Value(tally ? IntOf(*tally, kSkills[i]) : 0));
  }
  static Value Values(int32_t id, Value& general) {
    // The order is the general's id, the tally's uid and the three skills, read back from the
    // entries Wear has written.
    std::vector<int32_t> list{id};
    for (std::string_view entry : kEntries) list.push_back(NestedInt(general, gk::extraValues, entry));
    return IntList(list);
  }
  static core::Status Save(CommandContext& c, const std::vector<Value*>& changed) {
    std::vector<Value> sent;
    for (Value* r : changed) {
      // Stops at the first record that fails, in which case the group update is not sent.
      if (auto saved = c.world.SaveRecord(c.playerId, kind::HuFu, *r); !saved) return saved;
      sent.push_back(*r);
    }
    if (!sent.empty()) c.UpdateGroup(kind::HuFu, sent);
    return {};
  }

  std::function<uint64_t()> draw_;
  mutable std::mutex lock_;
  // Keyed by player and tally uid, so rolls for different tallies wait side by side. It lives in
  // memory only: a restart of the server drops the rolls not yet applied.
  mutable std::map<std::pair<int64_t, int32_t>, std::array<int32_t, 3>> pending_;
};

}  // namespace

void RegisterGearTallyCommands(CommandTable& table, std::function<uint64_t()> draw) {
  namespace F = game::rules::Func;
  // Reroll and Apply have to work on the same object, because the roll one of them stores is the
  // roll the other looks up.
  auto tallies = std::make_shared<const GearTallyCommands>(std::move(draw));
  table.Register(F::kSendSwapTally, [tallies](CommandContext& c) { return tallies->Swap(c); });
  table.Register(F::kSendRerollTallySkills, [tallies](CommandContext& c) { return tallies->Reroll(c); });
  table.Register(F::kSendApplyTallySkills, [tallies](CommandContext& c) { return tallies->Apply(c); });
}

}  // namespace devstack
