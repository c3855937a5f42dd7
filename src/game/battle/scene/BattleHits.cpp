// BattleField's hit step: numbers, multi-hit splits along the skill's hurt times, shields, falls, drops, the
// single-target kinds and the buff names that go with a hit.
#include <algorithm>
#include <cstdlib>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/battle/scene/SkillRows.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {
// The buff whose name is shown when a hit carries the buff name flag, independent of the record's
// own shownBuffId.
constexpr int64_t kNamedBuff = 6206;
// Compared with the whole flag value, not tested as a bit, so a kind with further bits set does
// not match.
constexpr int64_t kStoredHitKind = 16384;
}  // namespace

// Applies the numbers of one record to its targets and schedules what must wait for the skill's
// hurt times. Returns true when a single-target kind has ended the record early, false after the
// normal pass. The step is advanced first, so both exits leave it past the hits.
bool BattleField::StepHits(SceneRecord& record) {
  record.step = step::kAfterHits;
  const SkillRow skill = ReadSkillRow(record.skillId);
  float w = 0;
  std::vector<float> hurtTimes;
  std::vector<std::string> hurtEffects;
  std::vector<int64_t> hurtAnis;
  // Without a skill the hurt lists stay empty and w stays 0, which sends every hit below down the
  // plain, immediate branch.
  if (record.skillId >= 1) {
    hurtTimes = skill.showHurtTime;
    if (skill.place != 0) {
      if (record.placeFlag == 0) {
        record.returnHome = 1;
      } else {
        forwardRecordId_ = record.id;
      }
      // The lead time before the first hurt moment: an effect time of 1.2 and a first hurt time of
      // 0.5 give 0.7. It also delays the info bar calls below.
      w = skill.skillEffectTime - (hurtTimes.empty() ? 0.0f : hurtTimes.front());
      DueIn(record, w);
    }
    hurtEffects = skill.effectHurt;
    hurtAnis = skill.effectHurtAni;
  }
  engine::GameObject* attacker = record.actorPosition != 0 ? GetFighter(record.actorPosition, "hit attacker") : nullptr;
  if (attacker) CallFighterLater(attacker, w, actor::kShowInfoBar, {Value(false), Value(""), Value(leftHeadIcon_)});

  float lastDelay = 0;
  bool longer = false;
  bool firstMulti = true;
  for (size_t i = 0; i < record.numberTargets.size(); ++i) {
    const int64_t target = record.numberTargets[i];
    engine::GameObject* fighter = GetFighter(target, "hit target");
    // A target known only to the roster is still processed, so its numbers stay right. Calls on
    // the object itself are therefore guarded by a null check.
    if (!fighter && !roster_.Find(target)) continue;
    if (fighter) CallFighterLater(fighter, w, actor::kShowInfoBar, {Value(false), Value(""), Value(rightHeadIcon_)});
    // Targets, kinds and amounts are parallel lists read with the same index, so they must have
    // equal lengths.
    const int64_t flag = record.numberKinds[i];
    int64_t amount = record.numberAmounts[i];
    float d = 0;
    // Single-target kinds show on this target alone and end the record here.
    if (IsSingleTargetKind(flag)) {
      if (flag & (numberKind::kFixedHp | numberKind::kFixedHpToo)) {
        PlayOnFighter(target, ui::GlobalStore().GetMsg(msg::kHpChangeEffect), false);
        FighterChangeHp(target, amount, 0);
      } else if (flag & numberKind::kFixedRage) {
        PlayOnFighter(target, ui::GlobalStore().GetMsg(msg::kRageEffect), false);
        FighterChangeRage(target, amount);
      } else if (flag & numberKind::kFixedCombo) {
        PlayOnFighter(target, ui::GlobalStore().GetMsg(msg::kComboEnergyEffect), false);
        FighterChangeCombo(target, amount);
      } else if (flag == kStoredHitKind) {
        // The amount is kept in the roster in full and copied to the fighter's behaviour, clamped
        // because that field takes 32 bits.
        if (FighterState* state = roster_.Find(target)) state->pendingHp = amount;
        if (fighter) {
          if (auto* behaviour = fighter->GetComponent<ui::QoScirptBehaviour>())
            behaviour->SetInt(std::string(fighter::kPendingHp),
                              static_cast<int32_t>(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
        }
      }
      ShowBuffName(target, record.shownBuffId);
      return true;
    }
    if (flag & numberKind::kBuffName) ShowBuffName(target, kNamedBuff);
    if (flag & numberKind::kShield) {
      if (record.skillId >= 1 && !hurtEffects.empty() && !hurtTimes.empty()) {
        const size_t n = std::min(hurtEffects.size(), hurtTimes.size());
        // The shield waits for the last hurt time that has an effect. Times 0.3, 0.5 and 0.9 with
        // two effects give n = 2 and d = 0.2, so it changes after 0.25 seconds.
        d = hurtTimes[n - 1] - hurtTimes[0];
      }
      Later(d + 0.05f, [this, target, amount] { FighterChangeShield(target, amount); });
      continue;
    }
    if (flag & numberKind::kFall) {
      record.hasDeath = 1;
      // A fall always takes health away, whichever sign arrives: 1200 and -1200 both become -1200.
      amount = -std::llabs(amount);
    }
    if ((flag & numberKind::kHit) == 0) {
      if (flag == 0 && amount != 0) {
        FighterChangeHp(target, amount, 0);
        PlayOnFighter(target, amount > 0 ? "BUFF/sanshiliu_buff_wwjz" : "Prefab/Effect/effect007_healP", target < 10);
      }
    } else {
      // Zero counts too, so a hit that takes nothing still plays the hurt animation, unless the
      // fighter is in one of the listed states.
      if (amount < 1 && fighter) {
        const int64_t ani = FighterInt(fighter, fighter::kAniType, 0);
        if (ani != 3 && ani != 5 && ani != 7 && ani != 8 && ani != 9)
          CallFighter(fighter, actor::kPlayHurt, {Value(i < hurtAnis.size() ? hurtAnis[i] : int64_t{0})});
      }
      // Drops belong to the record, not to a target, so only the first target releases them.
      if (i == 0 && mBattleType_ == 1 && !record.dropItems.empty() && fighter) {
        Value drops = Value::MakeList();
        for (int64_t item : record.dropItems) drops.AsList().push_back(Value(item));
        CallFighter(fighter, actor::kDropItems, {drops});
      }
      if (record.skillId >= 1 && !hurtEffects.empty()) {
        // Runs once per record: the first multi-hit target replaces the total panel and the
        // remaining targets add to the same one.
        if (firstMulti) {
          // The previous action's total gives way to this one's.
          if (engine::GameObject* previous = hitTotalPanel_.Get()) engine::Destroy(previous);
          hitTotalPanel_ = engine::Handle<engine::GameObject>();
          if (engine::GameObject* field = Child(widget::kFieldRoot)) {
            engine::GameObject* holder = field->parent() ? field->parent() : field;
            if (auto* panel = ui::QoScirptBehaviour::NewInstance(templates::kHitTotal, holder, {30, -170, 0})) {
              hitTotalPanel_ = engine::Handle<engine::GameObject>(panel->gameObject());
            }
          }
          firstMulti = false;
        }
        // MultiHit writes the time of its last part into d, and the fall below uses it so that the
        // fighter drops only after the final blow.
        MultiHit(record, target, amount, flag, hurtTimes, hurtEffects, hurtAnis, skill.firstHurtShowHp, &d);
      } else {
        d = 0;
        if (record.shownBuffId <= 0) {
          FighterChangeHp(target, amount, flag);
        } else {
          PlayOnFighter(
              target, ui::GlobalStore().GetCsvString(keys::kBuffTable, std::to_string(record.shownBuffId), "EffectEx"),
              target < 10);
          FighterChangeHp(target, amount, flag);
          ShowBuffName(target, record.shownBuffId);
        }
      }
    }
    if (flag & numberKind::kFall) {
      Later(d, [this, target] { OnFighterFall(target); });
    } else if (flag & numberKind::kStoredAmount) {
      if (fighter) CallFighterLater(fighter, d + 0.5f, actor::kSetCurAniType, {Value(int64_t{13})});
    }
    // Remembered across targets and applied once after the loop, so several flagged targets
    // lengthen the step by 400 in total.
    if (flag & numberKind::kLongerStep) longer = true;
    lastDelay = d;
  }
  // lastDelay is that of the last target that reached the end of the loop. At 0.6 the record is
  // due in 3.2 seconds.
  if (attacker && record.attackerRevived == 16384) DueIn(record, lastDelay + 2.6f);
  if (longer) record.dueTime += 400;
  return false;
}

// Spreads one amount over the skill's hurt times, pairing each time with an effect, and reports
// the last time used through delay. The effects list must not be empty, because the branch without
// times takes its first element; StepHits checks this.
void BattleField::MultiHit(SceneRecord& record, int64_t target, int64_t amount, int64_t flags,
                           const std::vector<float>& times, const std::vector<std::string>& effects,
                           const std::vector<int64_t>& anis, bool firstShowsHp, float* delay) {
  engine::GameObject* fighter = GetFighter(target, "multi hit");
  // Delayed hits resolve the fighter through this handle when they fire, as the object may be gone
  // by then.
  engine::Handle<engine::GameObject> handle(fighter);
  const SkillRow skill = ReadSkillRow(record.skillId);
  auto total = [this](int64_t part, int64_t flag) {
    if (auto* panel = hitTotalPanel_.Get() ? hitTotalPanel_.Get()->GetComponent<ui::QoScirptBehaviour>() : nullptr)
      panel->MemberCall(member::kSetData, std::vector<Value>{Value(part), Value((flag & 4) != 0), Value(part > 0)});
  };
  if (times.empty()) {
    if (!skill.soundHurt.empty()) app::QoMain::PlaySound(skill.soundHurt);
    FighterChangeHp(target, amount, flags);
    total(amount, flags);
    AddSkillEffect(effects.front(), 0, fighter, {}, 0);
    *delay = 0;
  } else {
    const std::vector<int64_t> parts = SplitHitAmount(amount, times.size(), firstShowsHp);
    const size_t m = std::min(effects.size(), times.size());
    // With a first time that shows no number the parts start at the second time.
    const size_t offset = firstShowsHp ? 0 : 1;
    float last = 0;
    for (size_t j = 0; j < m; ++j) {
      const float t = times[j] - times[0];
      // With times 0.2, 0.5, 0.9 and no number at the first, index 0 plays only its effect, part 0
      // lands at 0.3 and part 1 at 0.7.
      const bool hasPart = j >= offset && j - offset < parts.size();
      const int64_t part = hasPart ? parts[j - offset] : 0;
      // The first entry is always at 0 and is applied at once; later ones are scheduled relative
      // to it.
      if (t <= 0) {
        if (!skill.soundHurt.empty()) app::QoMain::PlaySound(skill.soundHurt);
        if (hasPart) {
          FighterChangeHp(target, part, flags);
          total(part, flags);
        }
        AddSkillEffect(effects[j], 0, fighter, {}, 0);
      } else {
        // When there are fewer animations than hits the last one repeats: with two entries, hit
        // index 3 uses index 1.
        const int64_t hurt = anis.empty() ? 0 : anis[std::min(j, anis.size() - 1)];
        Later(t, [this, effect = effects[j], handle, target, part, flags, hurt, hasPart] {
          ApplyHit(effect, handle.Get(), target, hasPart ? part : 0, flags, hurt);
        });
      }
      last = t;
    }
    // Parts past the effects still reach the fighter at the last time, so the numbers add up to the amount.
    int64_t shown = 0;
    // Four parts of -30, -30, -20 and -20 with only two effects show -60, so the remaining -40 is
    // applied at the last time.
    for (size_t j = offset; j < m; ++j) {
      if (j - offset < parts.size()) shown += parts[j - offset];
    }
    int64_t rest = 0;
    for (int64_t p : parts) rest += p;
    rest -= shown;
    if (rest != 0) Later(last, [this, target, rest, flags] { FighterChangeHp(target, rest, flags); });
    *delay = last;
  }
  if (record.zoomIn > 0) Later(*delay - 0.4f, [this] { FocusCamera(nullptr, false); });
  // The callback holds its own copy of the handle, so it removes this action's panel and not a
  // newer one stored in the member meanwhile. Several targets may schedule it for the same panel,
  // hence the check.
  engine::Handle<engine::GameObject> totalPanel = hitTotalPanel_;
  Later(*delay + 2.0f, [totalPanel] {
    if (totalPanel.Get()) engine::Destroy(totalPanel.Get());
  });
}

}  // namespace game::battle::scene
