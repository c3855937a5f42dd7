// The records of a fight: actor, buff instance and display record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace game::battle {

// Values of one effect type inside a buff instance (`amount`T, `percent`T, `paramA`T .. `paramD`T).
struct TypeValues {
  int64_t type = 0;
  int64_t amount = 0, percent = 0, paramA = 0, paramB = 0, paramC = 0, paramD = 0;
};

// The effect types a buff row lists in its "Type" column that the fight's rules act on. Types below 100 add to
// an attribute (by its index); types from 400 on are effects by themselves, without values.
enum BuffType : int64_t {
  // Values in `amount`T.
  kRegenerationOfMaxHp = 101,  // heals a share of the holder's maximum hp at the end of its action
  kDamageOverTime = 102,       // damage at the start of the holder's action, a share of the source's amount
  kLifeSteal = 104,            // normal physical and strategy skills heal the user by a share of the damage
  kRegenerationByLevel = 105,  // heals by the holder's level at the end of its action
  kRageByLevel = 106,          // raises rage by the holder's level at the end of its action
  kComboEnergyByLevel = 107,   // raises combination energy by the holder's level at the end of its action
  kHealingReceivedCap = 108,   // the smallest such value caps the healing factor of the holder
  kChanceToApply = 109,        // first in a row's types: the buff lands only by chance ("Value3" of 10000); a
                               // holder's values add to the healing it gives
  // Values in `amount`T, `paramA`T and `paramB`T.
  kBuffOnNormalHit = 202,         // a normal skill may lay buff `paramA` at level `paramB` on the target
  kReviveOnce = 203,              // revives the holder once by chance when it dies
  kCounterAttack = 204,           // may strike back at the attacker with a share of the damage
  kDamageReduction = 205,         // the sum over the holder's buffs reduces damage taken
  kExtraActionBySkillType = 206,  // may grant an extra action after a skill of type `paramA`
  // Values in `paramA`T .. `paramD`T.
  kShield = 300,               // absorbs damage up to its `shieldAmount`; only one at a time
  kBuffOnChosenTargets = 301,  // lays a buff on positions chosen for a skill of type `paramB`
  kAntiRevive = 302,           // targets killed by a skill of type `paramA` stay dead
  kHealOnSkillUse = 303,       // heals the user on using a skill of type `paramB`, may lay two buffs
  kPickedEffect = 304,         // a normal skill picks one of three effects to lay on its targets
  // Effects by themselves.
  kStunned = 400,            // the holder loses its action
  kConfused = 401,           // no rage, combination or alternate skill, and its skills target its own side
  kPhysicalImmunity = 402,   // no damage from "Form" 0 skills
  kStrategyImmunity = 403,   // no damage from "Form" 1 skills
  kInvulnerable = 404,       // no damage at all
  kSilenced = 405,           // no rage, combination or alternate skill
  kDebuffImmunity = 406,     // debuffs are refused
  kDoubledBuffSource = 408,  // the normal-hit buff's source amount becomes twice the target's maximum hp, negated
  kDoubledLevelRegeneration = 409,  // doubles the regeneration by level
  kCoinFlip = 410,                  // normal skills double their damage or cost a tenth of the target's maximum hp
  kReviveToFull = 413,              // revives the holder to full hp when it dies
};

struct BuffInstance {
  int64_t buffId = 0;
  int64_t buffLevel = 0;
  int64_t stackCount = 1;
  int64_t turnsLeft = 0;
  int64_t buffKey = 0;
  int64_t sourceAmount = 0;
  int64_t shieldAmount = 0;
  std::vector<int64_t> types;
  // One entry per distinct type carried, in the order the types first occur.
  std::vector<TypeValues> values;
  int64_t pickedEffect = 0;
  std::vector<int64_t> chosenPositions;
  bool hasChosenPositions = false;

  bool HasType(int64_t type) const {
    for (int64_t t : types) {
      if (t == type) return true;
    }
    return false;
  }
  const TypeValues* Values(int64_t type) const {
    for (const TypeValues& v : values) {
      if (v.type == type) return &v;
    }
    return nullptr;
  }
  TypeValues* MutableValues(int64_t type) {
    for (TypeValues& v : values) {
      if (v.type == type) return &v;
    }
    return nullptr;
  }
  int64_t Amount(int64_t type) const {
    const TypeValues* v = Values(type);
    return v ? v->amount : 0;
  }
  int64_t Percent(int64_t type) const {
    const TypeValues* v = Values(type);
    return v ? v->percent : 0;
  }
  int64_t ParamA(int64_t type) const {
    const TypeValues* v = Values(type);
    return v ? v->paramA : 0;
  }
  int64_t ParamB(int64_t type) const {
    const TypeValues* v = Values(type);
    return v ? v->paramB : 0;
  }
  int64_t ParamC(int64_t type) const {
    const TypeValues* v = Values(type);
    return v ? v->paramC : 0;
  }
  int64_t ParamD(int64_t type) const {
    const TypeValues* v = Values(type);
    return v ? v->paramD : 0;
  }
};

struct Actor {
  int64_t charId = 0;
  int64_t position = 0;
  int64_t hp = 0;
  int64_t maxHp = 0;
  int64_t rage = 0;
  int64_t comboEnergy = 0;
  int64_t level = 0;
  int64_t actionState = 0;
  int64_t extraActionSkill = 0;
  int64_t extraActionLevel = 0;
  int64_t useAlternateNext = 0;
  int64_t normalSkillId = 0;
  int64_t alternateSkillId = 0, alternateSkillLevel = 0;
  int64_t rageSkillId = 0, rageSkillLevel = 0;
  int64_t comboSkillId = 0, comboSkillLevel = 0;
  std::vector<int64_t> startBuffIds, startBuffLevels;
  std::array<int64_t, 10> attribute{};  // attribute1 .. attribute9 at indexes 1..9
  int64_t extraAttribute = 0;

  std::vector<int64_t> comboPartnerIds;
  bool hasComboPartnerIds = false;
  std::vector<Actor*> comboPartners;
  // Insertion order; a re-applied buff moves to the end. Instances live in the engine's pool for the fight.
  std::vector<BuffInstance*> buffs;
  // Refused by the set-up checks (position out of range or slot taken): never placed.
  bool dropped = false;

  int64_t Slot() const { return position % 10 - 1; }
};

// One visible happening handed to the scene.
struct DisplayRecord {
  enum Field : uint32_t {
    kActorPosition = 1u << 0,
    kSkillId = 1u << 1,
    kShownBuffId = 1u << 2,
    kRecordKind = 1u << 3,
    kBossEffect = 1u << 4,
    kPlaceFlag = 1u << 5,
    kAttackerRevived = 1u << 6,
  };

  int64_t timeMs = 0;
  int64_t turn = 0;
  std::vector<int64_t> numberTargets, numberAmounts, numberKinds;
  std::vector<int64_t> buffsAdded, buffsRemoved, buffsAddedBy, buffsRemovedBy;
  std::vector<int64_t> rageChanges, comboChanges;
  uint32_t fieldsSet = 0;
  int64_t actorPosition = 0, skillId = 0, shownBuffId = 0, recordKind = 0, bossEffect = 0, placeFlag = 0,
          attackerRevived = 0;

  void Clear() {
    timeMs = turn = 0;
    numberTargets.clear();
    numberAmounts.clear();
    numberKinds.clear();
    buffsAdded.clear();
    buffsRemoved.clear();
    buffsAddedBy.clear();
    buffsRemovedBy.clear();
    rageChanges.clear();
    comboChanges.clear();
    fieldsSet = 0;
    actorPosition = skillId = shownBuffId = recordKind = bossEffect = placeFlag = attackerRevived = 0;
  }
  void SetActorPosition(int64_t v) {
    actorPosition = v;
    fieldsSet |= kActorPosition;
  }
  void SetSkillId(int64_t v) {
    skillId = v;
    fieldsSet |= kSkillId;
  }
  void SetShownBuffId(int64_t v) {
    shownBuffId = v;
    fieldsSet |= kShownBuffId;
  }
  void SetRecordKind(int64_t v) {
    recordKind = v;
    fieldsSet |= kRecordKind;
  }
  void SetBossEffect(int64_t v) {
    bossEffect = v;
    fieldsSet |= kBossEffect;
  }
  void SetPlaceFlag(int64_t v) {
    placeFlag = v;
    fieldsSet |= kPlaceFlag;
  }
  void SetAttackerRevived(int64_t v) {
    attackerRevived = v;
    fieldsSet |= kAttackerRevived;
  }
  bool Has(Field f) const { return (fieldsSet & f) != 0; }
  void AddNumber(int64_t target, int64_t amount, int64_t kind) {
    numberTargets.push_back(target);
    numberAmounts.push_back(amount);
    numberKinds.push_back(kind);
  }
};

// Kind bits of a shown number.
namespace kinds {
inline constexpr int64_t kHit = 1;
inline constexpr int64_t kDied = 2;
inline constexpr int64_t kCritical = 4;
inline constexpr int64_t kShield = 8;
inline constexpr int64_t kImmuneRefused = 64;
inline constexpr int64_t kImmunePhysical = 128;
inline constexpr int64_t kImmuneStrategy = 256;
inline constexpr int64_t kInvulnerable = 512;
inline constexpr int64_t kBlocked = 1024;
inline constexpr int64_t kLifeSteal = 4096;
inline constexpr int64_t kDefenceIgnored = 8192;
inline constexpr int64_t kRevived = 0x4000;
inline constexpr int64_t kBuffHeal = 0x8000;
inline constexpr int64_t kBuffRage = 0x10000;
inline constexpr int64_t kBuffCombo = 0x20000;
inline constexpr int64_t kCounter = 0x40000;
inline constexpr int64_t kMark = 0x80000;
}  // namespace kinds

}  // namespace game::battle
