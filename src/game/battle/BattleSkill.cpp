// Skill resolution: one skill use from its start-of-action effects to its end, in the fixed order of steps.
#include "game/battle/BattleSkillUse.h"

namespace game::battle {

// Resolves one skill use. ResolveSkill fills a Use with the caster, the skill row and values
// derived from both, passes it to the handler for each target, then turns what was gathered there,
// such as rageSum, into rage, combination energy and display time. Steps draw from the shared
// random source and change buffs, so their order is part of the outcome: an added or moved draw
// shifts the draws after it. The helpers above it work out attributes, encode changes for the
// records and handle revival.
void BattleEngine::EffectiveOffence(const Actor& user, std::array<int64_t, 10>& out) const {
  out.fill(0);
  // Only these five entries are filled. The others stay 0, which is why SourceValue reads
  // attributes 2, 4, 6 and 7 from the actor itself.
  for (int k : {1, 3, 5, 8, 9}) {
    int64_t base = user.attribute[static_cast<size_t>(k)];
    int64_t percent = 0;
    for (const BuffInstance* buff : user.buffs) {
      if (const TypeValues* v = buff->Values(k)) {
        base = Add(base, v->amount);
        percent = Add(percent, v->percent);
      }
    }
    // Flat amounts are added before the percentage, which is in ten-thousandths: 200 with a buff
    // of +50 and 5000 gives 250 * 1.5 = 375. Without a percentage the integer is kept as it is,
    // free of float rounding.
    int64_t value = percent != 0 ? Trunc(F(base) * (1.0f + F(percent) / 10000.0f)) : base;
    out[static_cast<size_t>(k)] = Max<int64_t>(value, 0);
  }
}

// Same formula as for offence but without the floor at 0, so 100 with a buff of -150 returns -50.
int64_t BattleEngine::EffectiveDefence(const Actor& target, int k) {
  int64_t base = target.attribute[static_cast<size_t>(k)];
  int64_t percent = 0;
  for (const BuffInstance* buff : target.buffs) {
    if (const TypeValues* v = buff->Values(k)) {
      base = Add(base, v->amount);
      percent = Add(percent, v->percent);
    }
  }
  return percent != 0 ? Trunc(F(base) * (1.0f + F(percent) / 10000.0f)) : base;
}

// The result depends on when it is asked for: entries 5 and 9 of eff are raised in step 11, so a
// buff applied later scales by the higher values.
int64_t BattleEngine::SourceValue(const Use& use, int64_t buffId) {
  const Actor& user = *use.user;
  switch (tables_.Buff(buffId).extType) {
    case 1:
      return use.eff[1];
    case 2:
      return user.attribute[2];
    case 3:
      return use.eff[3];
    case 4:
      return user.attribute[4];
    case 5:
      return use.eff[5];
    case 6:
      return user.attribute[6];
    case 7:
      return user.attribute[7];
    case 8:
      return use.eff[8];
    case 9:
      return use.eff[9];
    default:
      return 0;
  }
}

int64_t BattleEngine::ApplyScaled(Use& use, Actor& target, int64_t buffId, int64_t level) {
  // Buffs scaled by an attribute beyond the known ones are not applied.
  if (tables_.Buff(buffId).extType >= 10) return 0;
  return AddBuff(target, buffId, level, target.position, SourceValue(use, buffId));
}

// Packs position and change into one number with the sign of the change: position 3 gaining 15
// gives 1503, losing 15 gives -1503. No change writes nothing.
void BattleEngine::WriteRise(std::vector<int64_t>& changes, int64_t position, int64_t d) {
  if (d > 0) {
    changes.push_back(Add(position, Mul(100, d)));
  } else if (d < 0) {
    changes.push_back(Sub(Mul(d, 100), position));
  }
}

// Returns the gain that really took place, for the record: 90 plus 22 stops at 100 and returns 10.
int64_t BattleEngine::RaiseRage(Actor& actor, int64_t gain) {
  const int64_t old = actor.rage;
  actor.rage = Min<int64_t>(Add(actor.rage, gain), 100);
  return Sub(actor.rage, old);
}

DisplayRecord* BattleEngine::SubRecord(float offset, int64_t target, int64_t amount, int64_t kind, int64_t shownBuffId,
                                       bool withBuffId) {
  // Callers get null while display is off and must check before using the result.
  if (!recordDisplay) return nullptr;
  DisplayRecord* record = NewDisplayRecord(offset);
  record->AddNumber(target, amount, kind);
  if (withBuffId) record->SetShownBuffId(shownBuffId);
  AppendRecord(record);
  return record;
}

// The full revival wins and takes no random draw. revivalBuffId is written only when true is
// returned.
bool BattleEngine::TryRevive(Actor& actor, int64_t& revivalBuffId) {
  if (BuffInstance* full = GetBuffOfType(actor, BuffType::kReviveToFull)) {
    ChangeHp(actor, actor.maxHp);
    revivalBuffId = full->buffId;
    return true;
  }
  if (BuffInstance* once = GetBuffOfType(actor, BuffType::kReviveOnce)) {
    const int64_t r = random.Chance();
    TypeValues* v = once->MutableValues(BuffType::kReviveOnce);
    if (v && r < v->amount) {
      // Spends the buff's chance, but only on success; a failed roll leaves it for another try.
      // With maxHp 2000 and paramA 3000 the actor returns with 600.
      v->amount = 0;
      ChangeHp(actor, Trunc(F(actor.maxHp) * F(v->paramA) / 10000.0f));
      revivalBuffId = once->buffId;
      return true;
    }
  }
  return false;
}

bool BattleEngine::ResolveSkill(Side& casterSide, Side& opposingSide, int64_t position, int64_t skillId, int64_t level,
                                bool rageFlag, bool extraAction) {
  Use use;
  use.casterSide = &casterSide;
  use.opposingSide = &opposingSide;
  use.position = position;
  use.skillId = skillId;
  use.level = level;
  use.rageFlag = rageFlag;
  use.extraAction = extraAction;
  const SkillRow& skill = tables_.Skill(skillId);
  use.skill = &skill;
  use.type = skill.Type;
  use.form = (skill.Form >= 0 && skill.Form <= 3) ? skill.Form : 3;
  // Own position 4 and enemy position 14 both give slot 3; position 10 gives -1 and ends in the
  // error below.
  const int64_t slot = position % 10 - 1;
  use.user = slot >= 0 && slot < 6 ? casterSide[static_cast<size_t>(slot)] : nullptr;
  if (!use.user) {
    Error("ResolveSkill: no general at " + std::to_string(position));
    return false;
  }
  Actor& user = *use.user;
  // An extra action does not tick, so the user's buffs are not updated a second time for it.
  use.ticking = (use.type == 0 || use.type == 2) && !extraAction;

  // 2. start of action
  if (use.ticking && StartOfAction(use)) return true;
  // 3. stunned
  if (HasBuffType(user, BuffType::kStunned)) {
    if (use.ticking) UpdateActorBuffs(user, position);
    if (use.main && recordDisplay) AppendRecord(use.main);
    return false;
  }
  // 4. targets
  SelectTargets(use.targets, casterSide, opposingSide, position, skillId, HasBuffType(user, BuffType::kConfused));
  if (use.targets.empty()) {
    Error("targetList.Count==0");
    return false;
  }
  // 5. main record
  if (!use.main) use.main = NewDisplayRecord(0.0f);
  use.main->SetActorPosition(position);
  use.main->SetSkillId(skillId);
  currentRecord = use.main;
  // 6. emptied bars
  if (use.type == 3) {
    user.rage = 0;
    use.main->rageChanges.push_back(-10000 - position);
  } else if (use.type == 1) {
    user.comboEnergy = 0;
    use.main->comboChanges.push_back(-10000 - position);
  }
  // 7. coin flip
  use.coinFlip = use.type == 0 && HasBuffType(user, BuffType::kCoinFlip);
  // 8. working values
  EffectiveOffence(user, use.eff);
  for (const BuffInstance* buff : user.buffs)
    use.healBonus = Add(use.healBonus, buff->Amount(BuffType::kChanceToApply));
  // 9. display time
  use.t = skill.SkillEffectTime + 0.1f;
  if (skill.place != 0) use.t = use.t + 0.6f;
  if (use.type == 3) {
    use.t = use.t + 1.15f;
  } else if (use.type == 1) {
    use.t = use.t + 4.35f;
    if (!rageFlag) use.t = use.t + 0.8f;
  }
  // 10. self buff (before the skill's crit bonus is applied)
  if (skill.SelfBuffId >= 1 && Add(skill.SelfBuffChanceSt, Mul(level, skill.SelfBuffChanceUp)) >= random.Chance()) {
    std::vector<Actor*> receivers;
    if (skill.SelfBuffAll < 1) {
      receivers.push_back(&user);
    } else {
      for (Actor* actor : casterSide) {
        if (actor && actor->hp >= 1) receivers.push_back(actor);
      }
    }
    for (Actor* receiver : receivers) ApplyScaled(use, *receiver, skill.SelfBuffId, level);
  }
  // 11. skill columns
  use.P = F(Add(skill.AtkPercentSt, Mul(level, skill.AtkPercentUp))) / 10000.0f;
  use.F = Add(skill.AtkSt, Mul(level, skill.AtkUp));
  use.K = (10000.0f - skill.IgnoreFY) / 10000.0f;
  use.H = F(use.F) + F(use.eff[3]) * use.P;
  if (use.form == 0 || use.form == 1) {
    use.L = Add(skill.XiXueSt, Mul(level, skill.XiXueUp));
    use.S = skill.XiXuePercent / 10000.0f;
  }
  use.lifeSteal = skill.XiXue;
  if (use.type == 0 && (use.form == 0 || use.form == 1)) {
    if (BuffInstance* steal = GetBuffOfType(user, BuffType::kLifeSteal)) {
      use.S = use.S + F(steal->Amount(BuffType::kLifeSteal)) / 10000.0f;
      use.lifeSteal = true;
    }
  }
  if (skill.BJ >= 1) {
    const float factor = 1.0f + F(skill.BJ) / 10000.0f;
    use.eff[5] = Trunc(F(use.eff[5]) * factor);
    use.eff[9] = Trunc(F(use.eff[9]) * factor);
  }
  // Four times give 3 hits, or 4 when the first one counts too; an empty list means one hit.
  use.hitCount = skill.ShowHurtTime.empty()
                     ? 1
                     : static_cast<int64_t>(skill.ShowHurtTime.size()) - 1 + (skill.FirstHurtShowHp ? 1 : 0);
  use.targetBuffChance =
      skill.TargetBuffId < 1 ? 0 : Add(skill.TargetBuffChanceSt, Mul(level, skill.TargetBuffChanceUp));
  // 12. buff steps before the targets
  BeforeTargets(use);
  // 13. anti-revive
  for (const BuffInstance* buff : GetBuffsOfType(user, BuffType::kAntiRevive)) {
    if (buff->ParamA(BuffType::kAntiRevive) == use.type) use.antiRevive = true;
  }
  // 14. the targets
  for (Actor* target : use.targets) {
    if (use.form == 2) {
      HealTarget(use, *target);
    } else {
      DamageTarget(use, *target);
    }
    // The user can fall while a target is handled; the remaining targets are then left alone, but
    // the steps below still run.
    if (user.hp == 0) break;
  }
  // 15. rage and combination energy from the use
  if (use.rageSum > 0.0f) {
    // For rageSum 8 the rage gain is 12; with a type other than 0 the user also gets 20
    // combination energy and each living partner 15, both cut down from 24.
    WriteRise(use.main->rageChanges, position, RaiseRage(user, Min<int64_t>(Ceil(1.5f * use.rageSum), 22)));
    if (use.type != 0) {
      const int64_t own = Min<int64_t>(Ceil(3.0f * use.rageSum), 20);
      const int64_t partner = Min<int64_t>(Ceil(3.0f * use.rageSum), 15);
      auto raise = [&](Actor& actor, int64_t gain) {
        const int64_t old = actor.comboEnergy;
        actor.comboEnergy = Min<int64_t>(Add(actor.comboEnergy, gain), 100);
        WriteRise(use.main->comboChanges, actor.position, Sub(actor.comboEnergy, old));
      };
      raise(user, own);
      for (Actor* p : user.comboPartners) {
        if (p->hp >= 1) raise(*p, partner);
      }
    }
  }
  // 16. rage regained
  if (skill.RecoverRp >= 1) WriteRise(use.main->rageChanges, position, RaiseRage(user, skill.RecoverRp));
  // 17. the main record follows its sub-records
  if (recordDisplay) AppendRecord(use.main);
  // 18. action state
  if (HasBuffType(user, BuffType::kConfused) || HasBuffType(user, BuffType::kSilenced)) user.actionState = 255;
  // Must precede DisplayTime, which takes a set extraActionSkill to mean that another action
  // follows at once.
  if (user.extraActionSkill >= 1 && user.hp == 0) user.extraActionSkill = 0;
  // 19. display time of the use
  DisplayTime(use);
  // 20. end of action
  if (use.ticking) {
    if (user.hp >= 1) EndOfAction(use);
    UpdateActorBuffs(user, position);
  }
  return use.result;
}

void BattleEngine::DisplayTime(Use& use) {
  const SkillRow& skill = *use.skill;
  Actor& user = *use.user;
  float T = use.t;
  if (use.revived) T = T + 1.7f;
  if (use.countered) T = T + 0.4f;
  if (user.extraActionSkill >= 1) {
    if (skill.place != 0) {
      T = T - 0.5f;
      use.main->SetPlaceFlag(1);
    }
  } else if (queuedSkills.empty()) {
    peekCursor = orderCursor;
    const int64_t next = PeekNextAction();
    if (next != 0) {
      // The action is skill * 100 + position: 50314 is skill 503 at position 14. The double
      // remainder keeps the position non-negative for negative values.
      const int64_t nextPosition = ((next % 100) + 100) % 100;
      const int64_t nextSkill = (next - nextPosition) / 100;
      const bool sameSide = (nextPosition < 10 && use.position < 10) || (nextPosition > 10 && use.position >= 11);
      if (sameSide && skill.place != 0 && tables_.Skill(nextSkill).place != 0) {
        T = T - 0.5f;
        if (nextPosition == use.position) use.main->SetPlaceFlag(1);
      }
    }
    bool enemyAlive = false;
    for (Actor* actor : enemyActors) enemyAlive = enemyAlive || (actor && actor->hp > 0);
    if (!pendingWaves.empty() && !enemyAlive) {
      if (skill.place != 0) {
        T = T + 0.6f;
        use.main->SetPlaceFlag(1);
      }
      T = T + 0.2f;
    }
  }
  // Added to the timer rather than assigned, so time already waiting is kept.
  if (recordDisplay) shared.battleWaitTimer = shared.battleWaitTimer + (T + 0.1f);
}

}  // namespace game::battle
