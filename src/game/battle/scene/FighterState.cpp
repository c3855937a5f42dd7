// The scene's fighter state and the effects of a played record on it.
#include "game/battle/scene/FighterState.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleMath.h"

namespace game::battle::scene {
namespace {

using core::Value;

// Turns actor records into fighters keyed by position and plays a display record's effects onto
// them. SetFighters runs each entry through ReadFighter, which reads and bounds the fields before
// anything is stored. ApplyRecord then works on the stored fighters: numbers first, next the
// actor's own buffs, then the packed buff, rage and energy entries. A change for a position
// without a fighter is skipped. HP losses pass through ChangeHp, which lets the shield take its
// part before HP moves.
bool ReadInt(const core::ValueMap& map, const char* key, int64_t* out) {
  const Value* v = map.Get(core::MapKey(key));
  // A missing or null field is a success that leaves *out alone, so the fighter keeps its default;
  // a field that is present but not an integer fails.
  if (v == nullptr || v->IsNull()) return true;
  if (!v->IsNumber()) return false;
  core::Result<int64_t> n = v->ToInt64();
  if (!n) return false;
  *out = n.value();
  return true;
}

// hp / maxHp above num / den, exactly (products in 128 bits).
bool RatioAbove(int64_t hp, int64_t maxHp, int64_t num, int64_t den) {
  return static_cast<__int128>(hp) * den > static_cast<__int128>(maxHp) * num;
}

// The low-HP marker shows below int(maxHp x 0.3), taken in integers.
bool LowHp(int64_t hp, int64_t maxHp) {
  // The test is strict, so this marker and StageOf part at the border: 30 of 100 is already kLow,
  // yet 30 < 30 is false and no marker shows.
  return hp < static_cast<int64_t>(static_cast<__int128>(std::max<int64_t>(maxHp, 0)) * 3 / 10);
}

}  // namespace

HpStage StageOf(int64_t hp, int64_t maxHp) {
  // A maximum of 0 must be caught here, since any positive HP would pass the ratio test below and
  // read as kHigh.
  if (maxHp <= 0 || hp <= 0) return HpStage::kLow;
  // 61 of 100 gives 610 > 600 and is kHigh; 60 of 100 gives 600 > 600, which fails, and falls to
  // kMiddle.
  if (RatioAbove(hp, maxHp, 6, 10)) return HpStage::kHigh;
  if (RatioAbove(hp, maxHp, 3, 10)) return HpStage::kMiddle;
  return HpStage::kLow;
}

bool IsSingleTargetKind(int64_t kind) {
  using namespace numberKind;
  // The fixed kinds match by bit, whatever other bits are set; the kinds in the next line match
  // only as the whole value, so kLongerStep combined with kHit is no single-target kind.
  if ((kind & (kFixedHp | kFixedHpToo | kFixedRage | kFixedCombo)) != 0) return true;
  return kind == kLongerStep || kind == kStoredAmount || kind == kNameOnly;
}

std::vector<int64_t> SplitHitAmount(int64_t amount, size_t count, bool firstTimeShowsHp) {
  // A count of 0 stays 0 and does not become -1. One part or none returns the whole amount below,
  // which also keeps the division from meeting a zero.
  const int64_t n = static_cast<int64_t>(count) - (firstTimeShowsHp || count == 0 ? 0 : 1);
  if (amount < 1 ? n < 2 : n <= 1) return {amount};
  // Floor for losses, ceiling for gains; the division of an int64 by a small count cannot overflow.
  int64_t part = amount / n;
  // Integer division cuts toward zero: -100 / 3 is -33, and -33 * 3 is not -100, so the part
  // becomes -34. For gains, 100 over 3 goes from 33 to 34 and ends as 34, 34, 32.
  if (amount < 1 && part * n != amount) part -= 1;
  if (amount >= 1 && part * n != amount) part += 1;
  std::vector<int64_t> parts(static_cast<size_t>(n), part);
  parts.back() = Sub(amount, Mul(part, n - 1));
  return parts;
}

HpChange FighterState::ChangeHp(int64_t amount) {
  HpChange change;
  change.asked = amount;
  // Filled in before the early return, so a change of 0 still reports the current stage and
  // marker.
  change.stageBefore = change.stageAfter = Stage();
  change.lowHp = LowHp(hp, maxHp);
  if (amount == 0) return change;
  int64_t effective = amount;
  // With a shield of 30, a loss of 50 empties the shield and only -20 goes on to HP.
  if (amount < 0 && shield > 0) effective = ChangeShield(amount);
  const int64_t old = hp;
  // std::clamp needs its lower bound not above its upper one, hence the floor of 0 under maxHp.
  // The bounds are why hpDelta can differ from effective: 10 HP hit by -20 changes by -10.
  hp = std::clamp<int64_t>(Add(old, effective), 0, std::max<int64_t>(maxHp, 0));
  change.effective = effective;
  change.hpDelta = Sub(hp, old);
  change.stageAfter = Stage();
  change.lowHp = LowHp(hp, maxHp);
  return change;
}

int64_t FighterState::ChangeShield(int64_t amount) {
  if (amount >= 1) {
    // A new shield replaces what is left of the old one and is not added to it.
    shield = shieldMax = amount;
    return 0;
  }
  shield = Add(shield, amount);
  const int64_t left = std::min<int64_t>(shield, 0);
  if (shield < 1) shield = 0;
  return left;
}

void FighterState::ChangeRage(int64_t amount) {
  // What goes past the bounds is lost: 90 rage plus 30 stays at 100.
  rage = std::clamp<int64_t>(Add(rage, amount), 0, kMaxRage);
}

void FighterState::ChangeComboEnergy(int64_t amount) {
  comboEnergy = std::clamp<int64_t>(Add(comboEnergy, amount), 0, kMaxComboEnergy);
}

core::Result<FighterState> ReadFighter(const Value& record) {
  if (!record.IsMap()) return core::Fail("not a fighter record");
  const core::ValueMap& map = record.AsMap();
  FighterState out;
  const std::pair<const char*, int64_t*> ints[] = {
      {keys::kCharId, &out.charId},
      {keys::kPosition, &out.position},
      {keys::kHp, &out.hp},
      {keys::kMaxHp, &out.maxHp},
      {keys::kRage, &out.rage},
      {keys::kComboEnergy, &out.comboEnergy},
      {keys::kLevel, &out.level},
      {keys::kQuality, &out.quality},
      {keys::kStarValue, &out.starValue},
      {keys::kLookLevel, &out.lookLevel},
      {keys::kWeaponForm, &out.weaponForm},
      {keys::kSkinLevel, &out.skinLevel},
      {keys::kAppearance, &out.appearance},
  };
  for (const auto& [key, target] : ints) {
    if (!ReadInt(map, key, target)) return core::Fail(std::string(key) + ": not an integer");
  }
  // A drops field that is not a list is ignored, but a bad entry inside the list fails the whole
  // record. Entries past kMaxRecordDrops are still checked, just not kept.
  if (const Value* drops = map.Get(core::MapKey(keys::kDrops)); drops != nullptr && drops->IsList()) {
    for (const Value& item : drops->AsList()) {
      core::Result<int64_t> n = item.IsNumber() ? item.ToInt64() : core::Result<int64_t>(core::Fail("not a number"));
      if (!n) return core::Fail(std::string(keys::kDrops) + ": an entry is not an integer");
      if (out.drops.size() < kMaxRecordDrops) out.drops.push_back(n.value());
    }
  }
  if (!IsValidPosition(out.position)) return core::Fail("position " + std::to_string(out.position) + " is no position");
  // Must come before the HP clamp, which takes maxHp as its upper bound.
  if (out.maxHp < 0) out.maxHp = 0;
  out.hp = std::clamp<int64_t>(out.hp, 0, out.maxHp);
  out.rage = std::clamp<int64_t>(out.rage, 0, kMaxRage);
  out.comboEnergy = std::clamp<int64_t>(out.comboEnergy, 0, kMaxComboEnergy);
  return out;
}

void FighterRoster::SetFighters(const Value& group) {
  if (!group.IsList()) {
    core::Logger::LogError("BattleField: the fighter group is not a list");
    return;
  }
  for (size_t i = 0; i < group.AsList().size(); ++i) {
    core::Result<FighterState> fighter = ReadFighter(group.AsList()[i]);
    if (!fighter) {
      core::Logger::LogError("BattleField: fighter [" + std::to_string(i) + "] left out: " + fighter.error());
      continue;
    }
    const int64_t position = fighter.value().position;
    // A fighter already at this position is replaced, so the last of two entries with the same
    // position wins; positions the group does not name keep their fighters.
    fighters_[position] = std::move(fighter.value());
  }
}

void FighterRoster::SetRightSide(const Value& group) {
  // Positions above 10 are the right side. They go first so that nobody from the last wave stays
  // at a position the new group leaves empty.
  std::erase_if(fighters_, [](const auto& entry) { return entry.first > 10; });
  SetFighters(group);
}

// The pointer stays good while the entry is on the field, as a std::map does not move its elements
// on insertion.
FighterState* FighterRoster::Find(int64_t position) {
  auto it = fighters_.find(position);
  return it == fighters_.end() ? nullptr : &it->second;
}

void FighterRoster::ApplyNumbers(const SceneRecord& record) {
  using namespace numberKind;
  // Targets, amounts and kinds are parallel lists, so the other two must be at least as long as
  // numberTargets.
  for (size_t i = 0; i < record.numberTargets.size(); ++i) {
    FighterState* target = Find(record.numberTargets[i]);
    if (target == nullptr) continue;
    int64_t amount = record.numberAmounts[i];
    const int64_t kind = record.numberKinds[i];
    if (IsSingleTargetKind(kind)) {
      if ((kind & (kFixedHp | kFixedHpToo)) != 0) {
        target->ChangeHp(amount);
      } else if ((kind & kFixedRage) != 0) {
        target->ChangeRage(amount);
      } else if ((kind & kFixedCombo) != 0) {
        target->ChangeComboEnergy(amount);
      } else if (kind == kStoredAmount) {
        target->pendingHp = amount;
      }
      return;  // the targets behind a single-target kind are not shown
    }
    if ((kind & kShield) != 0) {
      target->ChangeShield(amount);
      continue;
    }
    if ((kind & kFall) != 0) {
      // Forces a loss whatever the sign: 50 and -50 both become -50.
      amount = Neg(amount < 0 ? Neg(amount) : amount);
      target->fallen = true;
    }
    // Without kHit only the plain kind 0 touches HP, so a number with kFall alone marks the
    // fighter fallen and leaves its HP.
    if ((kind & kHit) == 0) {
      if (kind == 0 && amount != 0) target->ChangeHp(amount);
      continue;
    }
    // Split over hurt times or not, a hit's parts add up to its amount.
    target->ChangeHp(amount);
  }
}

void FighterRoster::ApplyRecord(const SceneRecord& record) {
  ApplyNumbers(record);
  if (FighterState* actor = Find(record.actorPosition)) {
    // Removals run before additions, so a key in both lists ends up on the fighter.
    for (int64_t key : record.buffsRemoved) actor->buffKeys.erase(key);
    for (int64_t key : record.buffsAdded) actor->buffKeys.insert(key);
  }
  for (int64_t entry : record.buffsRemovedBy) {
    // An entry packs the buff key and the position as key * 100 + position: 1203 is key 12 at
    // position 3.
    if (FighterState* f = Find(entry % 100)) f->buffKeys.erase(entry / 100);
  }
  for (int64_t entry : record.buffsAddedBy) {
    if (FighterState* f = Find(entry % 100)) f->buffKeys.insert(entry / 100);
  }
  for (int64_t entry : record.rageChanges) {
    if (FighterState* f = Find(ChangeEntryPosition(entry))) f->ChangeRage(ChangeEntryAmount(entry));
  }
  for (int64_t entry : record.comboChanges) {
    if (FighterState* f = Find(ChangeEntryPosition(entry))) f->ChangeComboEnergy(ChangeEntryAmount(entry));
  }
}

}  // namespace game::battle::scene
