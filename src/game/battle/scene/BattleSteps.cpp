// BattleField's step machine: one display record plays over several ticks (approach, attack, hits, buffs and
// return; an ultimate's pre-attack; a combination skill's staged show; a wave change's walk-out and walk-in).
#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/battle/scene/SkillRows.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {
// How long the cut-ins stay: the ultimate's over its start, the combination's over its intro.
constexpr float kUltimateCutInSeconds = 1.2f, kComboIntroSeconds = 3.4f;
}  // namespace

// Runs the step the record holds and passes its result up: false means the record has more to
// play, true that it is finished. Most steps write the next step into the record before anything
// can return early, so a missing fighter moves the record on instead of repeating the step. A turn
// of 0 or less leaves the turn display alone, and an unknown step ends the record with a warning.
bool BattleField::PerformTurnInfo(SceneRecord& record) {
  if (record.turn != curTurn_ && record.turn > 0) {
    curTurn_ = record.turn;
    ShowTurn();
  }
  switch (record.step) {
    case step::kStart:
      return StepStart(record);
    case step::kApproach:
      return StepApproach(record);
    case step::kAttack:
      return StepAttack(record);
    case step::kHits:
      return StepHits(record);
    case step::kAfterHits:
      return StepAfterHits(record);
    case step::kWaveOut:
      return StepWaveOut(record);
    case step::kWaveIn:
      return StepWaveIn(record);
    case step::kComboIntro: {
      // With the caster gone there is nobody to stage the show for, so the whole record ends here,
      // hits included.
      record.step = step::kComboPortraits;
      engine::GameObject* attacker = GetFighter(record.actorPosition, "combo");
      if (!attacker) return true;
      DropComboGlow(record.actorPosition);
      ComboIntro(record, attacker);
      return false;
    }
    case step::kComboPortraits:
      return StepComboPortraits(record);
    case step::kComboAttack:
      return StepComboAttack(record);
    case step::kComboFadeOut:
      return StepComboFadeOut(record);
    case step::kComboEnd:
      return StepComboEnd(record);
    default:
      core::Logger::LogWarning("PerformTurnInfo:end:unknow step=" + std::to_string(record.step));
      return true;
  }
}

// Chooses the path by the skill's type: 1 is a combination, 3 an ultimate, and the others go to
// the approach without a wait.
bool BattleField::StepStart(SceneRecord& record) {
  // Position 0 means that no fighter acts. Such a record skips approach and attack, and with no
  // targets it skips the hits too and only applies its buffs and changes.
  if (record.actorPosition == 0) {
    record.step = record.numberTargets.empty() ? step::kAfterHits : step::kHits;
    return false;
  }
  record.step = step::kApproach;
  const SkillRow skill = ReadSkillRow(record.skillId);
  // A fighter still standing forward is marked to go home once somebody else acts; StepAfterHits
  // reads the mark. When the same fighter acts again, it stays where it is.
  if (forwardRecordId_) {
    SceneRecord* forward = RecordById(*forwardRecordId_);
    if (forward && forward->actorPosition != record.actorPosition) forward->returnHome = 1;
  }
  if (skill.type == 1) {
    engine::GameObject* attacker = GetFighter(record.actorPosition, "attacker");
    if (!attacker) {
      core::Logger::LogError("not find attacker");
      // The step is already kApproach, and the approach and attack steps let a missing attacker
      // pass, so the hits still play.
      return false;
    }
    // StepAfterHits reads this to go on to the fade-out instead of ending the record.
    record.isComboSkill = 1;
    const bool autoTicked = GlobalInt(keys::kAutoBattle, 0) > 0;
    const bool glowed = DropComboGlow(record.actorPosition);
    // On auto battle, a left fighter that had no glow first gets its combination mark for half a
    // second, and kComboIntro then starts the intro. In the other cases the intro starts at once.
    // Both ways meet in kComboPortraits.
    if (!glowed && record.actorPosition < 10 && autoTicked) {
      record.step = step::kComboIntro;
      DueIn(record, 0.5f);
      CallFighter(attacker, actor::kSetComboMark, {Value(true)});
      return false;
    }
    record.step = step::kComboPortraits;
    ComboIntro(record, attacker);
    return false;
  }
  if (skill.type == 3) {
    engine::GameObject* attacker = GetFighter(record.actorPosition, "attacker");
    if (attacker) {
      // Makes StepAttack run twice: once for the pre-attack, which clears this, and once for the
      // attack itself.
      record.ultimatePending = 1;
      if (skill.isZoomIn > 0) record.zoomIn = 1;
      DueIn(record, 0.55f);
      const std::string cutIn = ui::GlobalStore().GetMsg(msg::kUltimateCutIn);
      // The cut-in covers the field while the ultimate starts, then goes.
      if (engine::GameObject* effect = LoadEffect(cutIn, Child(widget::kFieldRoot), {}, kUltimateCutInSeconds)) {
        if (auto* panel = effect->GetComponent<ui::QoScirptBehaviour>()) {
          const Value& rec = recordsByPos_[record.actorPosition];
          const int64_t general = RecordInt(rec, keys::kCharId), skin = RecordInt(rec, keys::kSkinLevel);
          // The icon id joins general and skin: general 1003 with skin level 2 gives 10030002.
          panel->MemberCall(member::kSetData,
                            std::vector<Value>{Value(record.skillId), Value(GetHeadIconName(general * 10000 + skin)),
                                               Value(record.actorPosition > 10), Value(general)});
        }
        // Fighters on the right get the cut-in mirrored by a negative x scale.
        if (record.actorPosition > 10) {
          engine::Vector3 scale = effect->localScale();
          effect->SetLocalScale({-scale.x, scale.y, scale.z});
        }
      }
      app::QoMain::PlaySoundSingle(sound::kUltimateCutIn);
      // Cast on auto: the own icon's ready look gives way to its used look.
      if (record.actorPosition < 11 && GlobalInt(keys::kAutoBattle, 0) > 0) {
        // The fighter can be destroyed within the half second, so the callback holds a handle and
        // asks it again instead of keeping the pointer.
        engine::Handle<engine::GameObject> handle(attacker);
        Later(0.5f, [handle] {
          auto* behaviour = handle.Get() ? handle.Get()->GetComponent<ui::QoScirptBehaviour>() : nullptr;
          if (auto* icon = behaviour ? BehaviourOf(behaviour->GetObject(std::string(fighter::kPartnerIcon))) : nullptr)
            icon->MemberCall(member::kIconUsedUltimate, std::vector<Value>{});
        });
      }
    }
    return false;
  }
  return false;
}

// Moves the attacker by the skill's place: 0 stays put and adds no wait, 2 goes up to a target,
// and other values go to the field's origin. The origin is also the goal when place is 2 but there
// is no target to be found.
bool BattleField::StepApproach(SceneRecord& record) {
  record.step = step::kAttack;
  engine::GameObject* attacker = GetFighter(record.actorPosition, "approach");
  if (!attacker) return false;
  const SkillRow skill = ReadSkillRow(record.skillId);
  if (skill.place == 0) return false;
  engine::Vector3 goal{0, 0, 0};
  if (skill.place == 2 && !record.numberTargets.empty()) {
    // Prefers the first target on the other side, comparing the tens of the positions. For actor 3
    // and targets 2 and 14, 2 / 10 equals 3 / 10 but 14 / 10 does not, so 14 is chosen. If all
    // targets are on the actor's own side, the first one stays.
    int64_t target = record.numberTargets.front();
    for (int64_t t : record.numberTargets) {
      if (t / 10 != record.actorPosition / 10) {
        target = t;
        break;
      }
    }
    if (engine::GameObject* aimed = GetFighter(target, "approach target")) {
      // The target's home place: where it stands between actions, whatever it does now.
      engine::Vector3 home = aimed->localPosition();
      if (auto* store = aimed->GetComponent<ui::QoScirptBehaviour>())
        engine::binding::Rule<engine::Vector3>::From(store->GetObject(std::string(fighter::kHomePos)), home);
      // The distance grows with the attacker's scale. With range 100, scale 0.8 and a target home
      // at x 300, r is 80: an attacker from the left stops at 220, one from the right at 380.
      const float r = skill.attackRange * attacker->localScale().y;
      goal = (attacker->localPosition().x < home.x || record.actorPosition <= 9)
                 ? engine::Vector3{home.x - r, home.y - 5, home.z - 5}
                 : engine::Vector3{home.x + r, home.y - 5, home.z - 5};
    }
  }
  DueIn(record, 0.3f);
  CallFighter(attacker, actor::kMoveTo, {engine::binding::Rule<engine::Vector3>::To(goal), Value(-0.3)});
  return false;
}

// Shows the info bars of attacker and targets, then plays either an ultimate's pre-attack or the
// attack. An ultimate comes through here twice, so its bars are asked for twice.
bool BattleField::StepAttack(SceneRecord& record) {
  engine::GameObject* attacker = GetFighter(record.actorPosition, "attack");
  auto sideName = [this](int64_t position) { return Value(position < 11 ? leftName_ : rightName_); };
  auto sideHead = [this](int64_t position) { return Value(position < 11 ? leftHeadIcon_ : rightHeadIcon_); };
  if (attacker) {
    CallFighter(attacker, actor::kShowInfoBar,
                {Value(true), sideName(record.actorPosition), sideHead(record.actorPosition)});
    for (int64_t target : record.numberTargets) {
      // Looked up with count first, because operator[] alone would add an empty entry for a target
      // that is no longer on the field.
      if (auto* t = actorsByPos_.count(target) ? actorsByPos_[target].Get() : nullptr)
        CallFighter(t, actor::kShowInfoBar, {Value(true), sideName(target), sideHead(target)});
    }
  }
  // The step is left at kAttack here, so the next run, 0.55 seconds later, finds nothing pending
  // and plays the real attack.
  if (record.ultimatePending >= 1) {
    DueIn(record, 0.55f);
    // Both go with the ultimate's start, so that a long fight does not pile them up on the field.
    LoadEffect("bisha_action", Child(widget::kFieldRoot), {}, kUltimateCutInSeconds);
    if (attacker) {
      if (engine::GameObject* on =
              LoadEffect(ui::GlobalStore().GetMsg(msg::kUltimateOnFighter), attacker, {}, kUltimateCutInSeconds)) {
        if (record.actorPosition > 10) {
          engine::Vector3 scale = on->localScale();
          on->SetLocalScale({-scale.x, scale.y, scale.z});
        }
      }
    }
    // Cleared even without an attacker; otherwise the record would return to this branch forever.
    record.ultimatePending = 0;
    if (record.zoomIn > 0 && attacker) {
      engine::Handle<engine::GameObject> handle(attacker);
      Later(0.55f, [this, handle] { FocusCamera(handle.Get(), true); });
    }
    return false;
  }
  // Set before the attacker check, so that the targets still take their hits when the attacker is
  // gone.
  record.step = step::kHits;
  if (!attacker) return false;
  const SkillRow skill = ReadSkillRow(record.skillId);
  CallFighter(attacker, actor::kSetCurSkill, {Value(record.skillId)});
  CallFighter(attacker, actor::kSetCurAniType, {Value(skill.aniType)});
  return AttackEffects(attacker, record);
}

// Shared by the plain attack and the combination attack. It starts the skill's effects, sound and
// shakes, and sets the wait until the hits. Its result becomes the step's result, so a true from
// DivBattleTurnInfo would end the record.
bool BattleField::AttackEffects(engine::GameObject* attacker, SceneRecord& record) {
  const SkillRow skill = ReadSkillRow(record.skillId);
  for (const std::string& effect : {skill.effectAtkSpark, skill.effectAtkFoot}) {
    if (!effect.empty()) AddSkillEffect(effect, 0, attacker, {}, 0);
  }
  if (!skill.soundAtk.empty()) app::QoMain::PlaySound(skill.soundAtk, skill.soundAtkTime);
  // The hits wait for the effect's start plus the first hurt time: 0.2 and 0.5 give 0.7 seconds.
  // Without hurt times no wait is set here.
  if (!skill.showHurtTime.empty()) DueIn(record, skill.effectAtkShowTime + skill.showHurtTime.front());
  for (float t : skill.screenShake) {
    if (t > 0) Later(t, [this] { ShakeField(); });
  }
  if (skill.effectAtk.empty()) return false;
  const int64_t kind = skill.effectAtkType;
  // A copy, because the delayed callback below may run after the record has changed or gone.
  const std::vector<int64_t> targets = record.numberTargets;
  if (skill.effectAtkShowTime <= 0) {
    AddSkillEffect(skill.effectAtk, kind, attacker, targets, 0);
  } else {
    engine::Handle<engine::GameObject> handle(attacker);
    Later(skill.effectAtkShowTime, [this, handle, effect = skill.effectAtk, kind, targets] {
      AddSkillEffect(effect, kind, handle.Get(), targets, 0);
    });
  }
  // The mask 0x2E has bits 1, 2, 3 and 5 set, so only these effect kinds go to DivBattleTurnInfo.
  // The range check comes first because shifting by a negative or too large count is undefined.
  if (kind >= 0 && kind < 32 && ((0x2E >> kind) & 1) != 0) return DivBattleTurnInfo(attacker, record, kind);
  return false;
}

// Settles what the record changes: buffs, rage, combination energy, the walk home and the fallen.
// It ends the record, except for a combination, which still has to fade out.
bool BattleField::StepAfterHits(SceneRecord& record) {
  record.step = 6;
  engine::GameObject* attacker = GetFighter(record.actorPosition, "after hits");
  if (attacker) {
    // Removal goes first, so a buff named in both lists is on the fighter afterwards.
    for (int64_t key : record.buffsRemoved) CallFighter(attacker, actor::kRemoveBuff, {Value(key)});
    for (int64_t key : record.buffsAdded)
      CallFighter(attacker, actor::kAddBuff, {Value(key), Value(record.actorPosition > 10), Value(1.0)});
  }
  // An entry packs buff and position as buff * 100 + position: 1203 is buff 12 on position 3. The
  // subtraction takes the last two digits.
  for (int64_t e : record.buffsRemovedBy) CallFighterAt(e - (e / 100) * 100, actor::kRemoveBuff, {Value(e / 100)});
  for (int64_t e : record.buffsAddedBy) {
    const int64_t p = e - (e / 100) * 100;
    CallFighterAt(p, actor::kAddBuff, {Value(e / 100), Value(p > 10), Value(1.0)});
  }
  // The roster keeps the buffs the record leaves on its fighters.
  SceneRecord buffsOnly;
  // Only the actor and the four buff lists are passed on. The other fields keep their defaults, so
  // the roster does not get the hits, rage or combination changes through this call.
  buffsOnly.actorPosition = record.actorPosition;
  buffsOnly.buffsAdded = record.buffsAdded;
  buffsOnly.buffsRemoved = record.buffsRemoved;
  buffsOnly.buffsAddedBy = record.buffsAddedBy;
  buffsOnly.buffsRemovedBy = record.buffsRemovedBy;
  roster_.ApplyRecord(buffsOnly);
  for (int64_t e : record.rageChanges) FighterChangeRage(ChangeEntryPosition(e), ChangeEntryAmount(e));
  for (int64_t e : record.comboChanges) FighterChangeCombo(ChangeEntryPosition(e), ChangeEntryAmount(e));
  // A fighter placed under another parent is put back under the field root before it goes home. If
  // there is no walk home and this is the forward record, its id is dropped, so that the next
  // StepStart does not look for it.
  if (record.returnHome >= 1 && attacker) {
    if (engine::GameObject* field = Child(widget::kFieldRoot); field && attacker->parent() != field)
      attacker->SetParent(field, true);
    CallFighter(attacker, actor::kMoveHome, {Value(0.3)});
  } else if (forwardRecordId_ && *forwardRecordId_ == record.id) {
    forwardRecordId_.reset();
  }
  if (record.hasDeath > 0) {
    // Targets and kinds are parallel lists; the loop stops at the shorter one.
    for (size_t i = 0; i < record.numberTargets.size() && i < record.numberKinds.size(); ++i) {
      if ((record.numberKinds[i] & numberKind::kFall) == 0) continue;
      const int64_t position = record.numberTargets[i];
      if (engine::GameObject* fallen = GetFighter(position, "fallen"); fallen && mBattleType_ != 1) {
        const Value rec = RecordTable(recordsByPos_[position]);
        const Value* drops = rec.IsMap() ? rec.AsMap().Get(keys::kDrops) : nullptr;
        if (drops && drops->IsList() && !drops->AsList().empty()) CallFighter(fallen, actor::kDropItems, {*drops});
      }
      // The fallen fighter moves to the leaving map, so later loops over actorsByPos_, such as
      // wave walks and fades, pass it by. A target listed twice is moved once, as the second
      // search finds nothing.
      if (auto found = actorsByPos_.find(position); found != actorsByPos_.end()) {
        leavingByPos_[position] = found->second;
        actorsByPos_.erase(found);
      }
    }
  }
  if (record.isComboSkill > 0) {
    const SkillRow skill = ReadSkillRow(record.skillId);
    // What is left of the skill's effect after the last hit: an effect time of 3.0, show time 0.2
    // and last hurt time 1.5 leave 1.3 seconds before the fade-out.
    float t = skill.skillEffectTime - skill.effectAtkShowTime;
    if (!skill.showHurtTime.empty()) t -= skill.showHurtTime.back();
    record.step = step::kComboFadeOut;
    DueIn(record, t);
    return false;
  }
  return true;
}

// Sends the left side off and darkens the field. The cover waits 1.2 seconds and fades for 0.8, so
// it is fully closed at 2.0, just when StepWaveIn is due and swaps the fighters behind it.
bool BattleField::StepWaveOut(SceneRecord& record) {
  record.step = step::kWaveIn;
  DueIn(record, 2.0f);
  for (const auto& [position, handle] : actorsByPos_) {
    if (position >= 10 || !handle.Get()) continue;
    CallFighter(handle.Get(), actor::kWalkOut);
    CallFighterLater(handle.Get(), 1.2f, actor::kFadeModel, {Value(0.8), Value(1.0), Value(0.0)});
  }
  FadeCover(1.2f, 0.8f, 0, 1);
  return false;
}

// The guide panel is looked up when the timer fires, not when it is set, so a panel closed in
// between is simply skipped.
void BattleField::NextTutorialLater(float delay) {
  Later(delay, [] {
    if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kTutorialGuide))
      guide->MemberCall(member::kNextTutorial);
  });
}

// Fades the cover's alpha, 0 to 1 to hide the field and 1 to 0 to show it. One tween component is
// reused, so it has to be reset after its new values are set, or a finished fade would not play
// again.
void BattleField::FadeCover(float delay, float duration, float from, float to) {
  engine::GameObject* cover = Child(widget::kCover);
  if (!cover) return;
  auto* tween = cover->GetComponent<engine::ui::TweenAlpha>();
  if (!tween) tween = cover->AddComponent<engine::ui::TweenAlpha>();
  tween->from = from;
  tween->to = to;
  tween->delay = delay;
  tween->duration = duration;
  tween->ResetToBeginning();
  tween->PlayForward();
}

// Brings in the prepared wave while the cover is closed, then opens it. Maps, records and roster
// change together, so that the later steps find the same fighters in all three.
bool BattleField::StepWaveIn(SceneRecord& record) {
  ++curWave_;
  ShowWave();
  for (auto& [position, handle] : waveActorsByPos_) {
    actorsByPos_[position] = handle;
    leavingByPos_.erase(position);
  }
  for (const Value& r : rightGroup_) recordsByPos_[RecordInt(r, keys::kPosition)] = r;
  // Emptied before a queued wave is shown below, so the wave just merged is not mixed with the
  // next one.
  waveActorsByPos_.clear();
  // The roster's right side becomes the new wave.
  Value wave = Value::MakeList();
  for (const Value& r : rightGroup_) wave.AsList().push_back(RecordTable(r));
  roster_.SetRightSide(wave);
  for (const auto& [position, handle] : actorsByPos_) {
    if (!handle.Get()) continue;
    // The fighters of both sides are put at their entry first, since the walk-in starts from
    // there.
    CallFighter(handle.Get(), actor::kPlaceAtEntry, {Value(true)});
    CallFighter(handle.Get(), actor::kWalkIn);
  }
  FadeCover(0.4f, 0.6f, 1, 0);
  serverWaveShown_ = false;
  if (!waitingServerWaves_.empty()) {
    // Copied out before the erase, which would leave a reference to the front element dangling.
    Value next = waitingServerWaves_.front();
    waitingServerWaves_.erase(waitingServerWaves_.begin());
    serverWaveShown_ = true;
    ShowNewWave(next);
  }
  if (record.bossEffect > 0) Later(1.1f, [this] { ShowBossWarning(); });
  if (GlobalInt(store::kGuideActive, 0) > 0) {
    const int64_t guideStep = GlobalInt(store::kGuideStep, 0);
    if (guideStep == 5) {
      FighterChangeRage(2, 100);
      CallEngine(member::kEngineFillRage, {Value(int64_t{AccountInt("leaderKind", 0) == 1 ? 1023 : 1003})});
      NextTutorialLater(8.0f);
    } else if (guideStep == 16) {
      // The combination the guide teaches is the one of the fighter at position 1: the engine fills that
      // general, whoever the line-up puts there.
      Later(8.0f, [this] { FighterChangeCombo(1, 100); });
      CallEngine(member::kEngineFillComboEnergy, {Value(RecordInt(recordsByPos_[1], keys::kCharId))});
      NextTutorialLater(8.1f);
    }
  }
  ReCalcNextWave();
  return true;
}

// Removes the glow kept in the position's record and tells whether there was one; StepStart uses
// the answer to choose its path. The slot is emptied as well, so the destroyed object is not found
// again.
bool BattleField::DropComboGlow(int64_t position) {
  auto* record = net::AsRecord(recordsByPos_[position]);
  engine::GameObject* glow =
      record ? record->GetObject(keys::kComboGlow, Value()).ObjectAs<engine::GameObject>() : nullptr;
  if (!glow) return false;
  engine::Destroy(glow);
  record->SetObject(keys::kComboGlow, Value());
  return true;
}

void BattleField::ComboIntro(SceneRecord& record, engine::GameObject* attacker) {
  DueIn(record, 3.4f);
  ui::GlobalStore().SetObject(store::kCurrentComboCaster, recordsByPos_[record.actorPosition]);
  if (auto* behaviour = attacker->GetComponent<ui::QoScirptBehaviour>())
    behaviour->SetBool(std::string(fighter::kComboReady), false);
  if (engine::GameObject* intro = LoadEffect(ui::GlobalStore().GetMsg(msg::kComboIntroEffect),
                                             Child(widget::kFieldRoot), {0, 0, -3000}, kComboIntroSeconds)) {
    if (engine::GameObject* first = intro->GetChild(0)) {
      const engine::Vector3 at = attacker->localPosition();
      first->SetLocalPosition({at.x, at.y, -3000});
    }
  }
  for (const auto& [position, handle] : actorsByPos_) {
    CallFighter(handle.Get(), actor::kFadeAlpha, {Value(3.4), Value(1.0), Value(0.0), Value(true)});
  }
}

// Sets the stage after the intro: background on, buttons off, and only the partners and targets
// faded back in. StepComboEnd undoes this.
bool BattleField::StepComboPortraits(SceneRecord& record) {
  record.step = step::kComboAttack;
  DueIn(record, 0.3f);
  if (auto* texture = Child(widget::kComboBackground)) {
    if (texture->parent()) texture->parent()->SetActive(true);
  }
  for (widget::Path index : {widget::kLeaveButton, widget::kSkipButton, widget::kAutoCheckbox, widget::kSpeedButton})
    ShowObject(index, false);
  engine::GameObject* attacker = GetFighter(record.actorPosition, "portraits");
  const bool left = record.actorPosition < 11;
  const std::string combo = std::to_string(ReadSkillRow(record.skillId).id);
  // The combination's own row (its skill id) says whom the portraits show.
  const int64_t showSelfOnly = ui::GlobalStore().GetCsvInt(keys::kHeTiJiTable, combo, "showSelfOnly").value_or(0);
  const bool showHp = ui::GlobalStore().GetCsvInt(keys::kHeTiJiTable, combo, "showHp").value_or(0) > 0;
  Value portraits = Value::MakeList(), targets = Value::MakeList();
  if (attacker) {
    CallFighter(attacker, actor::kShowInfoBar,
                {Value(true), Value(left ? leftName_ : rightName_), Value(left ? leftHeadIcon_ : rightHeadIcon_)});
    // Partners are found by general on the caster's own side, and those not found are skipped.
    // With showSelfOnly of 1 or more the loop stops at the first one found.
    for (const Value& partner : comboPartners_[record.actorPosition]) {
      engine::GameObject* found = FindFighter(left, RecordInt(partner, keys::kCharId));
      if (!found) continue;
      found->SetActive(true);
      CallFighter(found, actor::kFadeAlpha, {Value(0.3), Value(0.0), Value(1.0), Value(showHp)});
      portraits.AsList().push_back(Value::Weak(found));
      if (showSelfOnly >= 1) break;
    }
  }
  for (int64_t position : record.numberTargets) {
    engine::GameObject* target = actorsByPos_.count(position) ? actorsByPos_[position].Get() : nullptr;
    if (!target) continue;
    target->SetActive(true);
    CallFighter(target, actor::kFadeAlpha, {Value(0.3), Value(0.0), Value(1.0), Value(true)});
    // All present targets fade in, but the panel gets them only by this rule: 0 passes all of
    // them, 2 all but the caster, and 1 none.
    if (showSelfOnly == 0 || (showSelfOnly == 2 && position != record.actorPosition))
      targets.AsList().push_back(Value::Weak(target));
  }
  if (auto* panel = ui::QoScirptBehaviour::NewInstance(templates::kComboPortraits, Child(widget::kFieldRoot))) {
    panel->MemberCall(member::kSetData, std::vector<Value>{portraits, Value(combo), targets, Value(left)});
    // Kept in the record so that StepComboAttack can start the panel and EndComboDisplay can
    // destroy it.
    record.comboDisplay = Value::Weak(panel->gameObject());
  }
  return false;
}

// Takes the place of StepAttack for a combination. From here the record follows the ordinary hits
// and after-hits steps, until isComboSkill leads it to the fade-out.
bool BattleField::StepComboAttack(SceneRecord& record) {
  record.step = step::kHits;
  engine::GameObject* attacker = GetFighter(record.actorPosition, "combo attack");
  if (!attacker) return false;
  if (auto* display = record.comboDisplay.ObjectAs<engine::GameObject>()) {
    if (auto* panel = display->GetComponent<ui::QoScirptBehaviour>()) panel->MemberCall(member::kStartComboSkill);
  }
  return AttackEffects(attacker, record);
}

bool BattleField::StepComboFadeOut(SceneRecord& record) {
  record.step = step::kComboEnd;
  DueIn(record, 0.3f);
  FadeCover(0, 0.3f, 0, 1);
  for (const auto& [position, handle] : actorsByPos_) {
    engine::GameObject* fighter = handle.Get();
    if (!fighter || FighterFallen(position)) continue;
    // A fighter still fading in or out finishes its own fade.
    const auto* panel = fighter->GetComponent<engine::ui::Panel>();
    // The fade below starts from alpha 1, so a fighter hidden for the show would flash up if it
    // were included.
    if (panel && panel->alpha() < 0.99f) continue;
    CallFighter(fighter, actor::kFadeAlpha, {Value(0.3), Value(1.0), Value(0.0), Value(true)});
  }
  return false;
}

// The panel is told to end before its object is destroyed. The reference is cleared, so a second
// call does nothing.
void BattleField::EndComboDisplay(SceneRecord& record) {
  if (auto* display = record.comboDisplay.ObjectAs<engine::GameObject>()) {
    if (auto* panel = display->GetComponent<ui::QoScirptBehaviour>())
      panel->MemberCall(member::kEndComboSkill, std::vector<Value>{Value::Weak(Child(widget::kFieldRoot))});
    engine::Destroy(display);
  }
  record.comboDisplay = Value();
}

// Leaves the show behind the closed cover and then opens the field. The cover's 0.015 delay and
// 0.285 fade add up to 0.3 seconds, the same as the fighters' fade-in. For a combination this step
// ends the record.
bool BattleField::StepComboEnd(SceneRecord& record) {
  for (const auto& [position, handle] : actorsByPos_) {
    if (handle.Get() && !handle.Get()->activeSelf()) handle.Get()->SetActive(true);
  }
  EndComboDisplay(record);
  if (auto* texture = Child(widget::kComboBackground)) {
    if (texture->parent()) texture->parent()->SetActive(false);
  }
  FadeCover(0.015f, 0.285f, 1, 0);
  const int64_t k = mBattleType_;
  // In these battle types the leave and speed buttons stay hidden: 0, 5 and 12 get the auto
  // checkbox back, 7 and 8 the skip button. Other types get auto and speed, skip only if it was
  // offered, and leave only while no guide is active.
  if (k == 0 || k == 5 || k == 7 || k == 8 || k == 12) {
    ShowObject(widget::kLeaveButton, false);
    ShowObject(widget::kSpeedButton, false);
    if (k == 0 || k == 5 || k == 12) ShowObject(widget::kAutoCheckbox, true);
    if (k == 7 || k == 8) ShowObject(widget::kSkipButton, true);
  } else {
    ShowObject(widget::kLeaveButton, GlobalInt(store::kGuideActive, 0) < 1);
    ShowObject(widget::kSkipButton, skipOffered_);
    ShowObject(widget::kAutoCheckbox, true);
    ShowObject(widget::kSpeedButton, true);
  }
  for (const auto& [position, handle] : actorsByPos_) {
    // Fallen fighters are left out, or the fade-in would make them visible again.
    if (handle.Get() && !FighterFallen(position))
      CallFighter(handle.Get(), actor::kFadeAlpha, {Value(0.3), Value(0.0), Value(1.0), Value(true)});
  }
  return true;
}

}  // namespace game::battle::scene
