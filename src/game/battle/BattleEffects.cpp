// Per-target damage and healing, hit outcomes, rage from hits, and the buff effects around a skill use.
#include <cstdlib>

#include "game/battle/BattleSkillUse.h"

namespace game::battle {

bool BattleEngine::StartOfAction(Use& use) {
  Actor& user = *use.user;
  const int64_t position = use.position;
  float lost = 0.0f;
  // Walks a copy, so the loop stays valid if a revival changes the user's buffs.
  const std::vector<BuffInstance*> snapshot = user.buffs;
  for (BuffInstance* buff : snapshot) {
    const int64_t amount = buff->Amount(BuffType::kDamageOverTime);
    if (amount < 1) continue;
    // The source may be negative: DamageTarget passes -2 times maxHp for a doubled one. With maxHp
    // 50000 and amount 1500, the tick is 7500 normally and 15000 doubled, once the sign is
    // dropped.
    int64_t dmg = Trunc(F(buff->sourceAmount) * F(amount) / 10000.0f);
    // Clamping before the sign is dropped gives a doubled source a limit of 200000 and a normal
    // one 100000.
    dmg = Min<int64_t>(Max<int64_t>(dmg, -200000), 100000);
    dmg = dmg < 0 ? -dmg : dmg;
    if (dmg < 1) continue;
    const int64_t change = ChangeHp(user, -dmg);
    // The change is negative, so the factor -100 turns it into a positive percentage of maxHp,
    // summed over all ticks.
    lost = lost + F(change) / F(user.maxHp) * -100.0f;
    int64_t kind = kinds::kHit;
    if (user.hp <= 0) {
      Warn("attacker" + std::to_string(position) + "is dead");
      int64_t revivalBuffId = 0;
      if (TryRevive(user, revivalBuffId)) {
        kind = kinds::kRevived | kinds::kHit;
        SubRecord(0.0f, position, user.hp, kinds::kRevived, revivalBuffId, true);
      } else {
        kind = kinds::kHit | kinds::kDied;
      }
    }
    // Uses the change measured before any revival, so the shown number is the tick's real loss.
    SubRecord(0.0f, position, change, kind, buff->buffId, true);
    if (recordDisplay) {
      shared.battleWaitTimer = shared.battleWaitTimer + 0.4f;
      if (kind & kinds::kRevived) shared.battleWaitTimer = shared.battleWaitTimer + 1.7f;
    }
    // Leaves before the rage step and the remaining ticks, so a dead user gains nothing.
    if (kind & kinds::kDied) return true;
  }
  if (lost > 0.0f) {
    if (recordDisplay) use.main = NewDisplayRecord(0.0f);
    // Gives 1.5 rage per percent lost, rounded up and at most 22: a loss of 10 percent asks for
    // 15.
    const int64_t d = RaiseRage(user, Min<int64_t>(Ceil(1.5f * lost), 22));
    if (use.main) WriteRise(use.main->rageChanges, position, d);
  }
  return false;
}

// Each block makes its own random draws, so reordering them changes which roll each effect gets.
void BattleEngine::BeforeTargets(Use& use) {
  Actor& user = *use.user;
  const int64_t position = use.position;
  for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kHealOnSkillUse)) {
    // ParamB names the skill type that triggers the buff.
    if (buff->ParamB(BuffType::kHealOnSkillUse) != use.type) continue;
    const int64_t heal = Trunc(F(buff->ParamA(BuffType::kHealOnSkillUse)) / 10000.0f * F(user.maxHp));
    if (heal >= 1) {
      ChangeHp(user, heal);
      SubRecord(0.0f, position, heal, kinds::kBuffHeal | kinds::kHit, buff->buffId, true);
      if (recordDisplay) shared.battleWaitTimer = shared.battleWaitTimer + 0.4f;
    }
  }
  if (use.type == 0 && !use.extraAction) {
    // Tells DamageTarget that the picks are from this use; without it, a pick left by an earlier
    // use could be applied again.
    use.ran304 = true;
    for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kPickedEffect)) {
      int64_t pick = 0;
      if (buff->ParamA(BuffType::kPickedEffect) >= random.Chance()) {
        const int64_t choice = RandomRange(0, 3);
        pick = choice == 0   ? buff->ParamB(BuffType::kPickedEffect)
               : choice == 1 ? buff->ParamC(BuffType::kPickedEffect)
                             : buff->ParamD(BuffType::kPickedEffect);
      }
      // A failed roll stores 0, which also wipes the previous pick.
      buff->pickedEffect = pick;
      // A negative pick is a buff for the user: -41 adds buff 41 at once. A positive one waits for
      // DamageTarget, which puts it on the target.
      if (pick < 0) AddBuff(user, Neg(pick), 0, position, 0);
    }
  }
  // An extra action cannot book another one, which prevents an endless chain.
  if (!use.extraAction) {
    for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kExtraActionBySkillType)) {
      if (buff->ParamA(BuffType::kExtraActionBySkillType) == use.type &&
          buff->Amount(BuffType::kExtraActionBySkillType) >= random.Chance()) {
        user.extraActionSkill = use.skillId;
        user.extraActionLevel = use.level;
      }
    }
  }
  for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kBuffOnChosenTargets)) {
    if (buff->ParamB(BuffType::kBuffOnChosenTargets) != use.type) continue;
    const int64_t c = buff->ParamC(BuffType::kBuffOnChosenTargets);
    // A negative id goes to the user straight away at level 1, without the chance roll that
    // DamageTarget makes for positive ids.
    if (c < 0) {
      AddBuff(user, Neg(c), 1, position, 0);
      continue;
    }
    if (use.form >= 2 || c == 0) continue;
    std::vector<int64_t>& chosen = buff->chosenPositions;
    buff->hasChosenPositions = true;
    // The instance outlives a single use, so the earlier choice has to be cleared.
    chosen.clear();
    // Selects the targets: 0 takes all, a negative value takes one by highest attribute[1], and a
    // positive value packs the range for a random count into its digits, so 23 calls
    // RandomRange(2, 4).
    const int64_t m = buff->ParamD(BuffType::kBuffOnChosenTargets);
    if (m == 0) {
      for (Actor* target : use.targets) chosen.push_back(target->position);
    } else if (m < 0) {
      Actor* best = nullptr;
      for (Actor* target : use.targets) {
        // Targets without a positive value are passed over, so nobody may be chosen; on a tie the
        // earlier target stays.
        if (target->attribute[1] > 0 && (!best || target->attribute[1] > best->attribute[1])) best = target;
      }
      if (best) chosen.push_back(best->position);
    } else {
      const int64_t n = RandomRange(m / 10, m % 10 + 1);
      const int64_t count = static_cast<int64_t>(use.targets.size());
      if (n < 1) {
        // none
      } else if (n >= count) {
        for (Actor* target : use.targets) chosen.push_back(target->position);
      } else {
        // Inserting at random places mixes the order, and entries are then dropped from the front
        // until n remain.
        for (Actor* target : use.targets) {
          const int64_t at = RandomRange(0, static_cast<int64_t>(chosen.size()));
          chosen.insert(chosen.begin() + at, target->position);
        }
        while (static_cast<int64_t>(chosen.size()) > n) chosen.erase(chosen.begin());
      }
    }
  }
}

// With H 2000, healBonus 1000 and no cap, the heal is 2000 * 11000 / 10000 = 2200; a cap of 5000
// lowers it to 1200.
void BattleEngine::HealTarget(Use& use, Actor& target) {
  Actor& user = *use.user;
  int64_t R = 10000;
  for (const BuffInstance* buff : target.buffs) {
    // The lowest cap wins; several caps do not add up.
    if (buff->HasType(BuffType::kHealingReceivedCap)) R = Min(R, buff->Amount(BuffType::kHealingReceivedCap));
  }
  // The hit count is the floor, so a heavily reduced heal still restores something.
  const int64_t heal = Max(use.hitCount, Trunc(use.H * F(Add(use.healBonus, R)) / 10000.0f));
  const int64_t change = ChangeHp(target, heal);
  // Based on the health really gained, so a target at full health yields no rage.
  const float share = Min(F(change) / F(target.maxHp) * 100.0f, 15.0f);
  use.rageSum = use.rageSum + share;
  if (share > 0.0f) {
    const int64_t d = RaiseRage(target, Min<int64_t>(Ceil(1.5f * share), 7));
    WriteRise(use.main->rageChanges, target.position, d);
    use.rageSum = use.rageSum + F(d);
  }
  // Shows the full heal, including any part beyond maxHp.
  use.main->AddNumber(target.position, heal, kinds::kHit);
  for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kHealOnSkillUse)) {
    if (buff->ParamB(BuffType::kHealOnSkillUse) != use.type) continue;
    // ParamC and ParamD are ids of further buffs for the healed target.
    if (buff->ParamC(BuffType::kHealOnSkillUse) >= 1)
      AddBuff(target, buff->ParamC(BuffType::kHealOnSkillUse), 1, target.position, 0);
    if (buff->ParamD(BuffType::kHealOnSkillUse) >= 1)
      AddBuff(target, buff->ParamD(BuffType::kHealOnSkillUse), 1, target.position, 0);
  }
}

// The damage is settled first, but health changes only after shield, counterattack and buffs are
// handled, so those steps still see the target's health from before the hit. Forms other than 0
// and 1 leave the damage at 0 and go straight to the buffs.
void BattleEngine::DamageTarget(Use& use, Actor& target) {
  Actor& user = *use.user;
  const SkillRow& skill = *use.skill;
  int64_t kind = kinds::kHit;
  int64_t damage = 0;
  int64_t absorbed = 0;
  if (use.form == 0 || use.form == 1) {
    // Form 0 sets attribute 1 against 2, form 1 sets 3 against 4.
    const int64_t A = use.form == 0 ? use.eff[1] : use.eff[3];
    const int64_t D = Max<int64_t>(EffectiveDefence(target, use.form == 0 ? 2 : 4), 0);
    // With F 50, P 1.5, A 1000, K 0.5 and D 400, the damage is 50 + 1.5 * (1000 - 200) = 1250.
    damage = Add(use.F, Trunc(use.P * F(Sub(A, Trunc(use.K * F(D))))));
    // block
    const int64_t B = Sub(Max<int64_t>(EffectiveDefence(target, 7), 0), use.eff[8]);
    // Without a positive chance no random number is drawn. A block halves the damage, so 1250
    // becomes 625.
    if (B >= 1 && B >= random.Chance()) {
      kind = kinds::kHit | kinds::kBlocked;
      damage = Div(damage, 2);
    }
    // The margin below 1 keeps float rounding from setting the flag.
    if (use.K < 0.9999f) kind |= kinds::kDefenceIgnored;
    // critical hit
    const int64_t C = Sub(use.eff[5], Max<int64_t>(EffectiveDefence(target, 6), 0));
    // Rolled separately from the block, so both can happen: 625 doubles back to 1250, plus eff[9].
    if (C >= 1 && C >= random.Chance()) {
      kind |= kinds::kCritical;
      damage = Add(use.eff[9], Mul(2, damage));
    }
    int64_t Q = 0;
    // Reductions add up: a total of 2500 leaves 75 percent. A total above 10000 makes the damage
    // negative, which the hit-count floor below then lifts.
    for (const BuffInstance* buff : target.buffs) Q = Add(Q, buff->Amount(BuffType::kDamageReduction));
    if (Q != 0) damage = Trunc(F(damage) * (1.0f - F(Q) / 10000.0f));
    damage = Max(damage, use.hitCount);
    // Checked after the floor, so immunity really brings the damage to 0. Only the first matching
    // immunity is flagged.
    if (HasBuffType(target, BuffType::kInvulnerable)) {
      kind |= kinds::kInvulnerable;
      damage = 0;
    } else if (use.form == 0 && HasBuffType(target, BuffType::kPhysicalImmunity)) {
      kind |= kinds::kImmunePhysical;
      damage = 0;
    } else if (use.form == 1 && HasBuffType(target, BuffType::kStrategyImmunity)) {
      kind |= kinds::kImmuneStrategy;
      damage = 0;
    }
    if (use.coinFlip) {
      const float s = use.ShowTime(*this);
      // Comes after the immunities: doubling 0 stays 0, but the other branch gives negative
      // damage, which heals the target by a tenth of maxHp even when it is immune.
      if (random.Chance() <= 6500) {
        damage = Mul(damage, 2);
      } else {
        damage = Neg(Div(target.maxHp, 10));
      }
      SubRecord(s, target.position, 0, kinds::kMark, 6203, true);
    }
    // Computed before the shield, so damage that a shield absorbs still feeds the user.
    if (damage >= 1 && use.lifeSteal) {
      const int64_t gain = Add(use.L, Trunc(use.S * F(damage)));
      ChangeHp(user, gain);
      const float s = use.ShowTime(*this);
      BuffInstance* steal = GetBuffOfType(user, BuffType::kLifeSteal);
      SubRecord(s, user.position, gain, kinds::kLifeSteal, steal ? steal->buffId : 0, steal != nullptr);
    }
    // Damage of 1 passes the shield by.
    if (damage >= 2) {
      if (BuffInstance* shield = GetBuffOfType(target, BuffType::kShield)) {
        // A shield of 300 against 500 absorbs 300 and is removed, leaving 200 for health. One
        // matching the damage exactly stays at 0 and is removed by the next hit of 2 or more.
        if (shield->shieldAmount >= damage) {
          shield->shieldAmount -= damage;
          absorbed = damage;
        } else {
          absorbed = shield->shieldAmount;
          RemoveBuffsOfType(target, BuffType::kShield, target.position);
        }
      }
    }
    // Only a target that will survive the hit strikes back; the absorbed part is added because
    // health has not been reduced yet.
    if (use.type != 1 && damage >= 1 && Sub(Add(target.hp, absorbed), damage) >= 1) {
      BuffInstance* counterBuff = GetBuffOfType(target, BuffType::kCounterAttack);
      if (counterBuff && random.Chance() < counterBuff->Amount(BuffType::kCounterAttack)) {
        // The divisor is negative, so the result is a loss: damage 800 with ParamA 5000 gives
        // -400. Absorbed damage counts as well.
        const int64_t counter = Trunc(F(damage) * F(counterBuff->ParamA(BuffType::kCounterAttack)) / -10000.0f);
        ChangeHp(user, counter);
        int64_t counterKind = kinds::kHit | kinds::kCounter;
        if (user.hp == 0) {
          int64_t revivalBuffId = 0;
          if (TryRevive(user, revivalBuffId)) {
            counterKind |= kinds::kRevived;
            use.main->SetAttackerRevived(kinds::kRevived);
            SubRecord(use.t, user.position, user.hp, kinds::kRevived, revivalBuffId, true);
            use.t = use.t + 1.6f;
          } else {
            counterKind |= kinds::kDied;
            // Set when either side dies for good.
            use.result = true;
          }
        }
        if (recordDisplay) {
          // Shows the counter 0.4 before the skill's hit time, but not before the start.
          const float offset = Max(0.0f, GetSkillHitTime(use.skillId) - 0.4f);
          SubRecord(offset, user.position, counter, counterKind, 0, false);
          SubRecord(offset, target.position, 0, kinds::kMark, counterBuff->buffId, true);
        }
        use.countered = true;
      }
    }
  }
  // buffs on the target
  if (use.ran304) {
    for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kPickedEffect)) {
      if (buff->pickedEffect >= 1) {
        // A positive result is a display flag, such as a refusal by immunity, and is merged into
        // the hit's kind.
        const int64_t r = ApplyScaled(use, target, buff->pickedEffect, 0);
        if (r >= 1) kind |= r;
      }
    }
  }
  if (skill.TargetBuffId >= 1 && use.targetBuffChance >= random.Chance()) {
    const int64_t r = ApplyScaled(use, target, skill.TargetBuffId, use.level);
    if (r >= 1) kind |= r;
  }
  for (BuffInstance* buff : GetBuffsOfType(user, BuffType::kBuffOnChosenTargets)) {
    if (buff->ParamB(BuffType::kBuffOnChosenTargets) != use.type) continue;
    // Drawn before the other conditions, so each matching buff uses up one random number per
    // target, chosen or not.
    const int64_t draw = random.Chance();
    if (draw < buff->ParamA(BuffType::kBuffOnChosenTargets) && use.form < 2 &&
        buff->ParamC(BuffType::kBuffOnChosenTargets) >= 1) {
      bool chosen = false;
      for (int64_t p : buff->chosenPositions) chosen = chosen || p == target.position;
      if (chosen) {
        const int64_t r = ApplyScaled(use, target, buff->ParamC(BuffType::kBuffOnChosenTargets), 1);
        if (r >= 1) kind |= r;
      }
    }
  }
  if (use.type == 0) {
    if (BuffInstance* buff = GetBuffOfType(user, BuffType::kBuffOnNormalHit)) {
      if (random.Chance() < buff->Amount(BuffType::kBuffOnNormalHit)) {
        // The minus sign marks a doubled source and gives it the wider limit in StartOfAction.
        const int64_t source = HasBuffType(user, BuffType::kDoubledBuffSource) ? Mul(-2, target.maxHp) : target.maxHp;
        const int64_t r = AddBuff(target, buff->ParamA(BuffType::kBuffOnNormalHit),
                                  buff->ParamB(BuffType::kBuffOnNormalHit), target.position, source);
        if (r >= 1) kind |= r;
      }
    }
  }
  // A value of 1 strips beneficial buffs and higher values harmful ones, including those this hit
  // has just added.
  if (skill.ClearTargetBuff >= 1) ClearBuffs(target, skill.ClearTargetBuff == 1, target.position);
  // the hit itself
  const int64_t change = damage >= 1 ? ChangeHp(target, Sub(absorbed, damage)) : ChangeHp(target, Neg(damage));
  // Absorbed damage is already left out, so a hit fully taken by the shield raises no rage.
  const float lost = F(change) / F(target.maxHp) * -100.0f;
  if (lost > 0.0f) {
    const int64_t d = RaiseRage(target, Min<int64_t>(Ceil(1.5f * lost), 22));
    WriteRise(use.main->rageChanges, target.position, d);
    use.rageSum = use.rageSum + F(d);
  }
  if (skill.TargetRp < 0) {
    const int64_t old = target.rage;
    // Records the real drop: rage 5 with TargetRp -20 ends at 0 and is written as -5.
    target.rage = Max<int64_t>(Add(target.rage, skill.TargetRp), 0);
    WriteRise(use.main->rageChanges, target.position, Sub(target.rage, old));
  } else if (skill.TargetRp > 0) {
    WriteRise(use.main->rageChanges, target.position, RaiseRage(target, skill.TargetRp));
  }
  // death and revival
  if (target.hp == 0) {
    int64_t revivalBuffId = 0;
    // With antiRevive set, TryRevive is not called at all.
    if (!use.antiRevive && TryRevive(target, revivalBuffId)) {
      kind |= kinds::kRevived;
      use.revived = true;
      SubRecord(Max(0.0f, GetSkillHitTime(use.skillId)), target.position, target.hp, kinds::kRevived, revivalBuffId,
                true);
    } else {
      kind |= kinds::kDied;
      WriteRise(use.main->rageChanges, user.position, RaiseRage(user, 10));
      use.result = true;
    }
  }
  // Written last so that the kind holds every flag; the number is the full damage, including what
  // the shield took.
  use.main->AddNumber(target.position, Neg(damage), kind);
}

// One buff can trigger several of these effects, since each is tested separately. The list is
// copied first, as in StartOfAction.
void BattleEngine::EndOfAction(Use& use) {
  Actor& user = *use.user;
  const int64_t position = use.position;
  const std::vector<BuffInstance*> snapshot = user.buffs;
  for (BuffInstance* buff : snapshot) {
    if (buff->Amount(BuffType::kRegenerationOfMaxHp) >= 1) {
      // Rounding up gives at least 1 for any positive rate: maxHp 1000 at 50 heals 5.
      const int64_t heal = Ceil(F(user.maxHp) * F(buff->Amount(BuffType::kRegenerationOfMaxHp)) / 10000.0f);
      SubRecord(0.0f, position, heal, kinds::kBuffHeal | kinds::kHit, buff->buffId, true);
      if (recordDisplay) shared.battleWaitTimer = shared.battleWaitTimer + 0.4f;
      ChangeHp(user, heal);
    }
    if (buff->Amount(BuffType::kRegenerationByLevel) >= 1) {
      // Level 60 with an amount of 25000 heals 150, or 300 with the doubling buff.
      int64_t heal = Ceil(F(user.level) * F(buff->Amount(BuffType::kRegenerationByLevel)) / 10000.0f);
      if (HasBuffType(user, BuffType::kDoubledLevelRegeneration)) heal = Mul(heal, 2);
      SubRecord(0.0f, position, heal, kinds::kBuffHeal | kinds::kHit, buff->buffId, true);
      if (recordDisplay) shared.battleWaitTimer = shared.battleWaitTimer + 0.4f;
      ChangeHp(user, heal);
    }
    if (buff->Amount(BuffType::kRageByLevel) >= 1) {
      const int64_t d = RaiseRage(user, Ceil(F(user.level) * F(buff->Amount(BuffType::kRageByLevel)) / 10000.0f));
      // A user already at full rage gets neither a record nor the extra wait.
      if (d > 0) {
        SubRecord(0.0f, position, d, kinds::kBuffRage, buff->buffId, true);
        if (recordDisplay) shared.battleWaitTimer = shared.battleWaitTimer + 0.4f;
      }
    }
    if (buff->Amount(BuffType::kComboEnergyByLevel) >= 1) {
      const int64_t old = user.comboEnergy;
      // Capped at 100, and only the real gain is shown: 95 plus 12 is recorded as 5.
      user.comboEnergy = Min<int64_t>(
          Add(user.comboEnergy, Ceil(F(user.level) * F(buff->Amount(BuffType::kComboEnergyByLevel)) / 10000.0f)), 100);
      const int64_t d = Sub(user.comboEnergy, old);
      if (d > 0) {
        SubRecord(0.0f, position, d, kinds::kBuffCombo, buff->buffId, true);
        if (recordDisplay) shared.battleWaitTimer = shared.battleWaitTimer + 0.8f;
      }
    }
  }
}

}  // namespace game::battle
