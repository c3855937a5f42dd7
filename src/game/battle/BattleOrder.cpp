// Action order, the turn cursor and the choice of each action's skill.
#include <limits>

#include "game/battle/BattleEngine.h"

namespace game::battle {
namespace {
// Bits of actionState, one for each kind of action an actor may take once per turn; NextActor
// zeroes the field when the cursor wraps. A state of 5 means the turn action and the combination
// are spent while the rage cast is still open.
constexpr int64_t kTurnActionBit = 1;
constexpr int64_t kRageBit = 2;
constexpr int64_t kComboBit = 4;

bool Silenced(const Actor& actor) {
  return BattleEngine::HasBuffType(actor, BuffType::kConfused) || BattleEngine::HasBuffType(actor, BuffType::kSilenced);
}
}  // namespace

// Interleaves both sides slot by slot, the side with the larger speed sum leading each pair and
// the own side winning a tie. With slots 0 and 1 filled and sums 120 against 100, the order is own
// 0, enemy 0, own 1, enemy 1.
void BattleEngine::BuildActionOrder(bool newWave) {
  actionOrder.clear();
  const bool ownFirst = ownSpeedSum >= enemySpeedSum;
  for (size_t slot = 0; slot < 6; ++slot) {
    Actor* own = ownActors[slot];
    // Fallen own actors are left out only for a new wave; otherwise they stay listed and NextActor
    // passes over them by their hp.
    if (own && newWave && own->hp <= 0) own = nullptr;
    Actor* enemy = enemyActors[slot];
    Actor* first = ownFirst ? own : enemy;
    Actor* second = ownFirst ? enemy : own;
    if (first) actionOrder.push_back(first);
    if (second) actionOrder.push_back(second);
  }
}

// Each living partner counts once if its charId is listed, and the count must equal the number of
// listed ids. With ids {7, 9} and partner 9 at hp 0 the count is 1, not 2, so the combination is
// refused.
bool BattleEngine::ComboPossible(const Actor& actor) const {
  if (actor.comboPartnerIds.empty() || actor.comboPartners.empty()) return false;
  size_t living = 0;
  for (const Actor* partner : actor.comboPartners) {
    if (partner->hp <= 0) continue;
    for (int64_t id : actor.comboPartnerIds) {
      if (id == partner->charId) {
        ++living;
        break;
      }
    }
  }
  return living == actor.comboPartnerIds.size();
}

// Takes at most one action per call: a granted extra action first, then the oldest queued skill
// that can be cast, then the turn cursor's choice.
void BattleEngine::ChooseNextAction() {
  if (Actor* extra = FindExtraActionActor()) {
    DoAction(extra);
    return;
  }
  if (!queuedSkills.empty()) {
    for (size_t i = 0; i < queuedSkills.size(); ++i) {
      // 1xx the left side's, 2xx the right side's; within them the code of TryQueuedSkill.
      const bool right = queuedSkills[i] >= 200;
      // A code of 213 gives the right side and 13, the combination of slot 3. An entry that cannot
      // be cast yet stays queued, and the ones behind it still get their try.
      if (TryQueuedSkill(right ? enemyActors : ownActors, right ? ownActors : enemyActors, queuedSkills[i] % 100)) {
        queuedSkills.erase(queuedSkills.begin() + static_cast<ptrdiff_t>(i));
        return;
      }
    }
    if (!(shared.battleWaitTimer <= 0.00001f)) return;
  }
  DoAction(nullptr);
}

Actor* BattleEngine::FindExtraActionActor() const {
  for (Actor* actor : actionOrder) {
    if (actor->extraActionSkill >= 1) return actor;
  }
  return nullptr;
}

// A null actor means the turn cursor decides. Where resolve becomes false, the action produces no
// skill, yet the records are still flushed.
void BattleEngine::DoAction(Actor* actor) {
  if (!actor) actor = NextActor();
  if (!actor) return;
  shared.battleWaitTimer = 0.0f;
  displayRecords.clear();
  // Left positions are 1 to 6 and right ones 11 to 16, so any value above 9 is the right side.
  const bool enemy = actor->position > 9;
  Side& attacking = enemy ? enemyActors : ownActors;
  Side& defending = enemy ? ownActors : enemyActors;
  const bool automatic = IsAutomatic(*actor);

  int64_t skill = 0;
  int64_t level = 0;
  bool rageFlag = false;
  bool extraAction = false;
  bool resolve = true;
  if (actor->extraActionSkill >= 1) {
    skill = actor->extraActionSkill;
    level = actor->extraActionLevel;
    // Cleared before ResolveSkill, so an extra action granted during the resolution is kept. The
    // actionState bits are not touched here, so the extra action comes on top of the normal one.
    actor->extraActionSkill = 0;
    extraAction = true;
  } else if (actor->actionState & kTurnActionBit) {
    if (!automatic) {
      resolve = false;
    } else if (!(actor->actionState & kRageBit) && actor->rage == 100) {
      // Set before the silence check: a silenced actor forfeits this turn's automatic cast.
      // Without the bit NextActor would keep returning the same actor.
      actor->actionState |= kRageBit;
      if (Silenced(*actor)) {
        resolve = false;
      } else {
        Warn("auto rage skill " + std::to_string(actor->rageSkillId) + " at " + std::to_string(actor->position));
        skill = actor->rageSkillId;
        level = actor->rageSkillLevel;
        rageFlag = true;
      }
    } else if (!(actor->actionState & kComboBit) && actor->comboEnergy == 100) {
      if (!ComboPossible(*actor)) {
        resolve = false;
      } else {
        actor->actionState |= kComboBit;
        if (Silenced(*actor)) {
          resolve = false;
        } else {
          Warn("auto combination skill " + std::to_string(actor->comboSkillId) + " at " +
               std::to_string(actor->position));
          skill = actor->comboSkillId;
          level = actor->comboSkillLevel;
        }
      }
    } else {
      Error("actionState error:" + std::to_string(actor->actionState));
      return;
    }
  } else {
    actor->actionState |= kTurnActionBit;
    if (actor->useAlternateNext == 1) {
      // The flag is cleared even under silence, so the alternate skill is lost for this round of
      // the alternation and the normal skill at level 1 replaces it.
      actor->useAlternateNext = 0;
      if (Silenced(*actor)) {
        skill = actor->normalSkillId;
        level = 1;
      } else {
        skill = actor->alternateSkillId;
        level = actor->alternateSkillLevel;
      }
    } else {
      actor->useAlternateNext = 1;
      skill = actor->normalSkillId;
      level = 1;
    }
  }
  if (resolve && ResolveSkill(attacking, defending, actor->position, skill, level, rageFlag, extraAction)) {
    CheckBattleEnd();
  }
  FlushDisplayRecords();
}

// The cursor stays on the returned actor, so its further casts follow its normal action directly.
// An automatic actor at rage 100 is returned with state 0, then with state 1 for the rage cast,
// and is passed over at state 3 if nothing else is open.
Actor* BattleEngine::NextActor() {
  if (actionOrder.empty()) {
    CheckBattleEnd();
    return nullptr;
  }
  while (true) {
    if (orderCursor >= actionOrder.size()) orderCursor = 0;
    Actor* a = actionOrder[orderCursor];
    if (a->hp != 0) {
      const bool automatic = IsAutomatic(*a);
      // These conditions must match the branches of DoAction. If ComboPossible were dropped here,
      // an actor with a fallen partner would be returned, do nothing without setting its
      // combination bit, and be returned again on the next call.
      if (a->actionState == 0 || !(a->actionState & kTurnActionBit) || a->extraActionSkill >= 1 ||
          (automatic && !(a->actionState & kRageBit) && a->rage == 100) ||
          (automatic && !(a->actionState & kComboBit) && a->comboEnergy == 100 && ComboPossible(*a))) {
        return a;
      }
    }
    ++orderCursor;
    if (orderCursor < actionOrder.size()) continue;
    orderCursor = 0;
    turn = Add(turn, 1);
    for (Actor* actor : actionOrder) actor->actionState = 0;
    // With nobody able to act each further wrap only counts a turn: go straight past the last one (a turn limit
    // too large to pass ends the fight by the other end rules instead of looping).
    bool anyLiving = false;
    for (Actor* actor : actionOrder) anyLiving = anyLiving || actor->hp != 0;
    if (!anyLiving) {
      // The comparison with the int64 maximum keeps maxTurn + 1 from overflowing.
      if (turn <= maxTurn && maxTurn < std::numeric_limits<int64_t>::max()) turn = maxTurn + 1;
      CheckBattleEnd();
      return nullptr;
    }
    // The limit is inclusive: with maxTurn 30, turn 30 is still played and the wrap to 31 stops
    // here.
    if (turn <= maxTurn) continue;
    CheckBattleEnd();
    return nullptr;
  }
}

// Returns false while the cast is not possible, which keeps the entry queued; true means it was
// spent, whatever ResolveSkill reported. Code 3 is the rage skill of slot index 2, code 13 the
// combination of that slot.
bool BattleEngine::TryQueuedSkill(Side& attackingSide, Side& defendingSide, int64_t code) {
  shared.battleWaitTimer = 0.0f;
  displayRecords.clear();
  const int64_t slot = code % 10 - 1;
  if (slot < 0 || slot > 5) return false;
  Actor* a = attackingSide[static_cast<size_t>(slot)];
  if (!a || Silenced(*a)) return false;
  int64_t bit = 0;
  int64_t skill = 0;
  int64_t level = 0;
  if (code > 9) {
    if ((a->actionState & kComboBit) || a->comboEnergy != 100 || !ComboPossible(*a)) return false;
    bit = kComboBit;
    skill = a->comboSkillId;
    level = a->comboSkillLevel;
  } else {
    if ((a->actionState & kRageBit) || a->rage != 100) return false;
    bit = kRageBit;
    skill = a->rageSkillId;
    level = a->rageSkillLevel;
  }
  // The bits are shared with the automatic casts, so a queued and an automatic cast of the same
  // kind cannot both happen in one turn.
  a->actionState |= bit;
  if (ResolveSkill(attackingSide, defendingSide, a->position, skill, level, true, false)) CheckBattleEnd();
  FlushDisplayRecords();
  return true;
}

// A queued skill's code: 100 (left side) or 200 (right side), + 10 for a combination skill, + the slot (1..6).
int64_t BattleEngine::QueuedSkillCode(int64_t position, bool combo, Actor** actor) {
  const bool right = position >= 11 && position <= 16;
  const int64_t slot = right ? position - 10 : position;
  // Position 13 with combo gives 200 + 10 + 3 = 213. Positions such as 7 to 10 give 0 and leave
  // the actor pointer unset; an empty slot still gives a code, so callers test both.
  if (slot < 1 || slot > 6) return 0;
  *actor = (right ? enemyActors : ownActors)[static_cast<size_t>(slot - 1)];
  return (right ? 200 : 100) + (combo ? 10 : 0) + slot;
}

// Refuses a code that is already queued. Rage is tested here and again in TryQueuedSkill, since it
// may change while the entry waits; only accepted casts are logged as input.
void BattleEngine::QueueRageSkill(int64_t position) {
  Actor* a = nullptr;
  const int64_t code = QueuedSkillCode(position, false, &a);
  if (code == 0) return;
  for (int64_t queued : queuedSkills) {
    if (queued == code) return;
  }
  Warn("QueueRageSkill " + std::to_string(position) + " hp " + std::to_string(a ? a->hp : 0) + " rage " +
       std::to_string(a ? a->rage : 0));
  if (a && a->hp > 0 && a->rage == 100) {
    queuedSkills.push_back(code);
    LogInput(EngineInput::kRageCast, position);
  }
}

// Living partners are not required here: TryQueuedSkill asks ComboPossible at the time of the
// cast, and the entry waits until then.
void BattleEngine::QueueComboSkill(int64_t position) {
  Actor* a = nullptr;
  const int64_t code = QueuedSkillCode(position, true, &a);
  if (code == 0) return;
  for (int64_t queued : queuedSkills) {
    if (queued == code) return;
  }
  if (a && a->hp > 0 && a->comboEnergy == 100) {
    queuedSkills.push_back(code);
    LogInput(EngineInput::kComboCast, position);
  }
}

void BattleEngine::FillRage(int64_t charId) {
  if (Actor* a = FindActorById(ownActors, charId)) {
    a->rage = 100;
    LogInput(EngineInput::kFillRage, a->position);
  }
}

void BattleEngine::FillComboEnergy(int64_t charId) {
  if (Actor* a = FindActorById(ownActors, charId)) {
    a->comboEnergy = 100;
    LogInput(EngineInput::kFillCombo, a->position);
  }
}

// Plays the rest of the fight within this call, with both sides automatic. It goes straight to
// DoAction, so queued skills are not read.
void BattleEngine::SkipToEnd() {
  if (!resultSent) LogInput(EngineInput::kSkip, 0);
  // Start buffs that were still pending belong to the fight's result: apply them first.
  if (startBuffsPending) {
    ApplyStartBuffs();
    startBuffsPending = false;
  }
  // Makes FlushDisplayRecords return early, so the skipped actions never reach the scene.
  recordDisplay = false;
  // BattleServer writes autoBattle back to the shared store afterwards; without restoring it,
  // skipping would leave auto play switched on.
  const int64_t savedAuto = shared.autoBattle, savedRightAuto = shared.rightAutoBattle;
  shared.autoBattle = 1;
  shared.rightAutoBattle = 1;
  // Every pass takes an action or advances the turn; the bound only guards against malformed state.
  for (int64_t pass = 0; !resultSent && pass < 10'000'000; ++pass) {
    DoAction(FindExtraActionActor());
  }
  shared.autoBattle = savedAuto;
  shared.rightAutoBattle = savedRightAuto;
}

// Gives position + 100 * skill without changing any actor: position 3 with skill 1201 reads
// 120103. It moves its own peekCursor, not the turn cursor, and gives 0 for a combination or at
// the end of the order.
int64_t BattleEngine::PeekNextAction() {
  while (peekCursor < actionOrder.size()) {
    Actor* a = actionOrder[peekCursor];
    if (a->hp == 0) {
      ++peekCursor;
      continue;
    }
    const bool automatic = IsAutomatic(*a);
    if (a->actionState == 0) {
      const int64_t skill = a->useAlternateNext == 1 ? a->alternateSkillId : a->normalSkillId;
      return Add(a->position, Mul(100, skill));
    }
    if (automatic && !(a->actionState & kRageBit) && a->rage == 100) {
      return Add(a->position, Mul(100, a->rageSkillId));
    }
    if (automatic && !(a->actionState & kComboBit) && a->comboEnergy == 100 && ComboPossible(*a)) return 0;
    ++peekCursor;
  }
  return 0;
}

}  // namespace game::battle
