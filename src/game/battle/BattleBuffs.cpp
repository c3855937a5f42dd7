// Buff instances: making them from the table, applying with the refusal rules, counting down, removal, queries.
#include "game/battle/BattleEngine.h"

namespace game::battle {
namespace {

// A list entry beyond the list's end reads 0.
int64_t At(const std::vector<int64_t>& list, size_t index) {
  return index < list.size() ? list[index] : 0;
}

// Keeps first-seen order; a linear scan replaces a set, as the order is part of the list.
void AppendOnce(std::vector<int64_t>& list, int64_t value) {
  for (int64_t v : list) {
    if (v == value) return;
  }
  list.push_back(value);
}

}  // namespace

// Hands out the next pool slot and grows the pool only when all slots are in use. A reused slot
// still holds its old id, level, stack count and turns, which MakeBuff must overwrite.
BuffInstance* BattleEngine::AllocateBuff() {
  // Each instance has its own allocation, so the raw pointers held by actors stay valid when the
  // pool vector grows.
  if (buffsUsed_ == buffPool_.size()) buffPool_.push_back(std::make_unique<BuffInstance>());
  BuffInstance* buff = buffPool_[buffsUsed_++].get();
  buff->types.clear();
  buff->values.clear();
  buff->chosenPositions.clear();
  buff->hasChosenPositions = false;
  buff->pickedEffect = 0;
  buff->sourceAmount = 0;
  buff->shieldAmount = 0;
  buff->buffKey = 0;
  return buff;
}

// Folds the row's parallel lists into one TypeValues per distinct type. A repeated type adds to
// its amounts but overwrites its parameters. With Value1 500, Value2 20 and level 3, an amount
// grows by 560.
BuffInstance* BattleEngine::MakeBuff(int64_t buffId, int64_t level) {
  const BuffRow& row = tables_.Buff(buffId);
  BuffInstance* buff = AllocateBuff();
  buff->buffId = buffId;
  buff->buffLevel = level;
  buff->stackCount = 1;
  buff->turnsLeft = row.turn;
  buff->types = row.Type;
  for (size_t i = 0; i < row.Type.size(); ++i) {
    const int64_t type = row.Type[i];
    TypeValues* values = buff->MutableValues(type);
    if (!values) {
      buff->values.push_back(TypeValues{});
      // Taken after the push, since growing the vector can move its elements; the pointer is
      // fetched anew for each entry.
      values = &buff->values.back();
      values->type = type;
    }
    const int64_t v1 = At(row.Value1, i), v2 = At(row.Value2, i), v3 = At(row.Value3, i), v4 = At(row.Value4, i);
    // The type's hundred decides how the four columns are read: amount and percent, amount alone,
    // amount with two parameters, or four parameters without level scaling. Types from 400 up keep
    // their default values but still count for HasType.
    if (type < 100) {
      values->amount = Add(values->amount, Add(v1, Mul(v2, level)));
      values->percent = Add(values->percent, Add(v3, Mul(v4, level)));
    } else if (type < 200) {
      values->amount = Add(values->amount, Add(v1, Mul(v2, level)));
    } else if (type < 300) {
      values->amount = Add(values->amount, Add(v1, Mul(v2, level)));
      values->paramA = v3;
      values->paramB = v4;
    } else if (type < 400) {
      values->paramA = v1;
      values->paramB = v2;
      values->paramC = v3;
      values->paramD = v4;
    }
  }
  return buff;
}

// Returns kImmuneRefused only for a debuff stopped by immunity. A zero id, a failed chance roll
// and a refused second shield return 0, just like success, so 0 does not prove that the buff was
// added.
int64_t BattleEngine::AddBuff(Actor& actor, int64_t buffId, int64_t level, int64_t displayPosition,
                              int64_t sourceAmount) {
  if (buffId == 0) return 0;
  const BuffRow& row = tables_.Buff(buffId);
  // Only the first listed type is checked for the chance rule, and a roll equal to Value3 still
  // passes.
  if (!row.Type.empty() && row.Type[0] == BuffType::kChanceToApply) {
    const int64_t r = random.Chance();
    if (At(row.Value3, 0) < r) return 0;
  }
  if (row.isBuff == 0 && HasBuffType(actor, BuffType::kDebuffImmunity)) return kinds::kImmuneRefused;
  bool shield = false;
  for (int64_t type : row.Type) shield = shield || type == BuffType::kShield;
  // Tested before the same-key replacement, so a standing shield is neither refreshed nor topped
  // up, even by the same buff.
  if (shield && HasBuffType(actor, BuffType::kShield)) return 0;

  BuffInstance* buff = MakeBuff(buffId, level);
  buff->sourceAmount = sourceAmount;
  // Joins id and position: buff 41 on position 3 gives 4103. Positions must stay below 100 or keys
  // would collide.
  const int64_t key = Add(actor.position, Mul(100, buffId));
  buff->buffKey = key;
  for (size_t i = 0; i < actor.buffs.size(); ++i) {
    // Applying the same buff again replaces the old instance, restarting its turns instead of
    // stacking.
    if (actor.buffs[i]->buffKey == key) {
      RemoveBuffAt(actor, i);
      break;
    }
  }
  actor.buffs.push_back(buff);
  if (currentRecord && recordDisplay) {
    if (displayPosition != 0) {
      // Appends the display position as two more digits: key 4103 with position 5 is logged as
      // 410305.
      AppendOnce(currentRecord->buffsAddedBy, Add(Mul(key, 100), displayPosition));
    } else {
      AppendOnce(currentRecord->buffsAdded, key);
    }
  }
  if (shield) {
    // With source 20000, ParamB 1500, ParamC 100, ParamD 50 and level 2, the shield is 100 + 3000
    // + 100 = 3200.
    const int64_t amount = Add(
        Add(buff->ParamC(BuffType::kShield), Trunc(F(sourceAmount) / 10000.0f * F(buff->ParamB(BuffType::kShield)))),
        Mul(level, buff->ParamD(BuffType::kShield)));
    if (amount >= 1) {
      buff->shieldAmount = amount;
      if (currentRecord && recordDisplay) currentRecord->AddNumber(displayPosition, amount, kinds::kShield);
    }
  }
  return 0;
}

// Drops only the actor's pointer. The instance stays in the pool, so snapshots of the list can
// still read it.
void BattleEngine::RemoveBuffAt(Actor& actor, size_t index) {
  actor.buffs.erase(actor.buffs.begin() + static_cast<ptrdiff_t>(index));
}

// A buff with turnsLeft 2 drops to 1 on the first call and expires on the next. Values above 255
// are never counted down, so such buffs last until something else removes them.
void BattleEngine::UpdateActorBuffs(Actor& actor, int64_t position) {
  if (actor.buffs.empty()) return;
  std::vector<int64_t> expired;
  for (BuffInstance* buff : actor.buffs) {
    if (buff->turnsLeft < 2) {
      expired.push_back(buff->buffKey);
    } else if (buff->turnsLeft <= 255) {
      buff->turnsLeft -= 1;
    }
  }
  if (expired.empty()) return;
  // Expired buffs are found again by key, because each removal shifts the indexes behind it.
  for (int64_t key : expired) {
    for (size_t i = 0; i < actor.buffs.size(); ++i) {
      if (actor.buffs[i]->buffKey == key) {
        RemoveBuffAt(actor, i);
        break;
      }
    }
  }
  if (recordDisplay) {
    DisplayRecord* record = NewDisplayRecord(0.0f);
    record->SetActorPosition(position);
    record->buffsRemoved = expired;
    AppendRecord(record);
  }
}

bool BattleEngine::HasBuffType(const Actor& actor, int64_t type) {
  return GetBuffOfType(actor, type) != nullptr;
}

// Returns the earliest added match, as AddBuff appends at the end.
BuffInstance* BattleEngine::GetBuffOfType(const Actor& actor, int64_t type) {
  for (BuffInstance* buff : actor.buffs) {
    if (buff->HasType(type)) return buff;
  }
  return nullptr;
}

// The result is a separate list, so callers may add or remove buffs while walking it.
std::vector<BuffInstance*> BattleEngine::GetBuffsOfType(const Actor& actor, int64_t type) {
  std::vector<BuffInstance*> out;
  for (BuffInstance* buff : actor.buffs) {
    if (buff->HasType(type)) out.push_back(buff);
  }
  return out;
}

BuffInstance* BattleEngine::GetBuffById(const Actor& actor, int64_t buffId) {
  for (BuffInstance* buff : actor.buffs) {
    if (buff->buffId == buffId) return buff;
  }
  return nullptr;
}

bool BattleEngine::HasBuffKey(const Actor& actor, int64_t key) {
  for (BuffInstance* buff : actor.buffs) {
    if (buff->buffKey == key) return true;
  }
  return false;
}

// A buff can be added at level 0, so a result of 0 does not prove it is absent.
int64_t BattleEngine::GetBuffLevelById(const Actor& actor, int64_t buffId) {
  BuffInstance* buff = GetBuffById(actor, buffId);
  return buff ? buff->buffLevel : 0;
}

void BattleEngine::NoteRemoval(int64_t buffKey, int64_t displayPosition) {
  // Nothing to write into before the first skill use of a fight.
  if (!recordDisplay || !currentRecord) return;
  if (displayPosition != 0) {
    AppendOnce(currentRecord->buffsRemovedBy, Add(Mul(buffKey, 100), displayPosition));
  } else {
    AppendOnce(currentRecord->buffsRemoved, buffKey);
  }
}

void BattleEngine::RemoveBuffsOfType(Actor& actor, int64_t type, int64_t displayPosition) {
  for (size_t i = 0; i < actor.buffs.size();) {
    if (actor.buffs[i]->HasType(type)) {
      // The key is read before the removal, after which this index refers to the next buff; for
      // that reason the index advances only when a buff is kept.
      const int64_t key = actor.buffs[i]->buffKey;
      RemoveBuffAt(actor, i);
      NoteRemoval(key, displayPosition);
    } else {
      ++i;
    }
  }
}

// True for wantBuff removes the beneficial buffs, false the harmful ones.
void BattleEngine::ClearBuffs(Actor& actor, bool wantBuff, int64_t displayPosition) {
  for (size_t i = 0; i < actor.buffs.size();) {
    const bool beneficial = tables_.Buff(actor.buffs[i]->buffId).isBuff != 0;
    if (beneficial == wantBuff) {
      const int64_t key = actor.buffs[i]->buffKey;
      RemoveBuffAt(actor, i);
      NoteRemoval(key, displayPosition);
    } else {
      ++i;
    }
  }
}

// Returns the change that really took place after clamping to 0 and maxHp: at 300 of 1000, -500
// returns -300 and +900 returns 700.
int64_t BattleEngine::ChangeHp(Actor& actor, int64_t amount) {
  const int64_t old = actor.hp;
  int64_t value = Add(old, amount);
  if (value < 0) value = 0;
  if (value > actor.maxHp) value = actor.maxHp;
  actor.hp = value;
  return value - old;
}

}  // namespace game::battle
