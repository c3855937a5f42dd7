// BattleField's hit division and skill effects: per-target records of a flying skill, effects spawned and flown,
// one hit on a fighter, a side's last fall, the camera focus, a new wave's recount and its boss warning.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/Time.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleActor.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/battle/scene/SkillRows.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/RealTimeAnimation.h"

namespace game::battle::scene {

using core::Value;

namespace {

// Depth counts too: as a field point's z is 5y, two fighters 100 apart in y alone are about 510
// apart here, so flights across rows take longer than they look.
float Distance(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Where the two camera layers stand without a zoom. FocusCamera starts from and returns to these
// places and ResetCamera restores them, so all three must agree.
const engine::Vector3 kFieldRest{0, -100, 2000};
const engine::Vector3 kAboveRest{0, 0, 0};

// A camera tween of a field layer, run from `from` to `to` over the duration its template gives it (a layer of an
// older template without one gets a tween of the template's duration).
template <typename Tween>
void RunCameraTween(engine::GameObject* layer, engine::Vector3 from, engine::Vector3 to) {
  constexpr float kTemplateSeconds = 0.3f;
  Tween* tween = layer->GetComponent<Tween>();
  if (!tween) {
    tween = layer->AddComponent<Tween>();
    tween->duration = kTemplateSeconds;
  }
  tween->from = from;
  tween->to = to;
  // The same tween serves zooming in and out and may stand at its end from the last run, so it is
  // rewound before it plays.
  tween->ResetToBeginning();
  tween->PlayForward();
}

}  // namespace

// Position 0 means "nobody" and gives null without a log line; any other position without a living
// object is logged under `label`. Callers must handle null in both cases.
engine::GameObject* BattleField::GetFighter(int64_t position, std::string_view label) {
  if (position == 0) return nullptr;
  auto found = actorsByPos_.find(position);
  if (found == actorsByPos_.end() || !found->second.Get()) {
    core::Logger::LogError("can't find " + std::string(label) + "=" + std::to_string(position));
    return nullptr;
  }
  return found->second.Get();
}

// Positions below 10 are the left side. If a side holds the same general twice, the first in the
// map's order is returned.
engine::GameObject* BattleField::FindFighter(bool leftSide, int64_t generalId) {
  for (const auto& [position, handle] : actorsByPos_) {
    if (!handle.Get() || (position < 10) != leftSide) continue;
    if (RecordInt(recordsByPos_[position], keys::kCharId) == generalId) return handle.Get();
  }
  core::Logger::LogError("FindFighter: no fighter of general " + std::to_string(generalId) + " on the " +
                         (leftSide ? "left" : "right"));
  return nullptr;
}

// Splits the hit of a flying skill so that each target is struck when the effect reaches it. True
// means the parts in the intake queue replace the record; false means the caller still plays the
// record itself, with a new dueTime if it had one target with a fighter.
bool BattleField::DivBattleTurnInfo(engine::GameObject* attacker, SceneRecord& record, int64_t effectKind) {
  const SkillRow skill = ReadSkillRow(record.skillId);
  if (skill.flySpeed <= 0 || record.numberTargets.empty() || !attacker) return false;
  const std::vector<int64_t> targets = record.numberTargets;
  const float clock = BattleClock();
  std::vector<SceneRecord> parts;
  for (size_t i = 0; i < targets.size(); ++i) {
    engine::GameObject* fighter = GetFighter(targets[i], "division");
    if (!fighter) continue;
    const float d = Distance(attacker->localPosition(), fighter->localPosition());
    // A showHurtTime from the skill's row overrides the flight, and every target then shares it.
    // Otherwise, with distance 700, flyWidth 100 and flySpeed 1200, the effect arrives after 0.5
    // s. Inside flyWidth the time is 0, not negative.
    float e =
        !skill.showHurtTime.empty() ? skill.showHurtTime.front() : std::max(d - skill.flyWidth, 0.0f) / skill.flySpeed;
    // Kind 5 is timed without the attack's lead. For other kinds, 0.5 s of flight plus 0.25 s of
    // effectAtkShowTime at clock 10 makes a dueTime of 10750 ms.
    if (effectKind != 5) e += skill.effectAtkShowTime;
    if (targets.size() == 1) {
      record.dueTime = static_cast<int64_t>((e + clock) * 1000.0f);
      return false;
    }
    core::Logger::LogWarning("DivBattleTurnInfo:add new one");
    // The fields not set below, skillId among them, keep SceneRecord's defaults.
    SceneRecord part;
    part.dueTime = static_cast<int64_t>((e + clock) * 1000.0f);
    part.timeMs = part.dueTime;
    part.turn = record.turn;
    part.actorPosition = record.actorPosition;
    part.attackerRevived = record.attackerRevived;
    part.numberTargets = {targets[i]};
    // The amounts and kinds run parallel to numberTargets and must be at least as long.
    part.numberAmounts = {record.numberAmounts[i]};
    part.numberKinds = {record.numberKinds[i]};
    // These changes belong to the whole turn, not to one target: copied into every part they would
    // be applied once per target.
    if (i == 0) {
      part.buffsAdded = record.buffsAdded;
      part.buffsRemoved = record.buffsRemoved;
      part.buffsAddedBy = record.buffsAddedBy;
      part.buffsRemovedBy = record.buffsRemovedBy;
      part.dropItems = record.dropItems;
      part.rageChanges = record.rageChanges;
      part.comboChanges = record.comboChanges;
    }
    part.id = nextRecordId_++;
    parts.push_back(std::move(part));
  }
  // A record of several targets is done once divided, also when none of its targets has a fighter.
  if (targets.size() == 1) return false;
  // Parts are queued in target order, which need not be the order of their due times.
  for (SceneRecord& part : parts) intake_.queue().push_back(std::move(part));
  return true;
}

// The flight of a spawned effect to `to`, by its descriptor: stopped `flyWidth` short, at `moveSpeed` or over `time`,
// along a parabola (its mover, or its position tweens one after another) for upAndDown, its angle tweens in turn for
// rotation, turned along its flight for flyAngle. Leaves the effect's life time in effectLife_.
void BattleField::FlyEffect(engine::GameObject* effect, const ui::AnimationPerfabScript& look, engine::Vector3 to,
                            float time, bool longest, bool leftSide) {
  // The flight starts from where the effect stands now, so the caller must have placed it under
  // the field already.
  const engine::Vector3 from = effect->localPosition();
  auto distance = [](engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  };
  const float dist = distance(from, to);
  // With a distance of 1000 and a flyWidth of 200 the goal moves back to 80% of the way, on the
  // same line.
  if (look.flyWidth > 0 && look.flyWidth < dist) to = from + (to - from) * ((dist - look.flyWidth) / dist);
  const float length = std::max(dist - look.flyWidth, 0.0f);
  // A moveSpeed wins over the given time: the remaining 800 at speed 1600 takes 0.5 s, whatever
  // `time` says.
  const float flight = look.moveSpeed > 0 ? length / look.moveSpeed : std::max(time, 0.0f);
  // With a deadTime of 2 s and a flight of 0.5 s, `longest` keeps the effect 2 s, otherwise it
  // goes after 0.5 s. The parabola mover below replaces this value.
  float life = longest ? std::max(look.deadTime, flight) : std::min(look.deadTime, flight);
  // Tweens below the effect (its own excluded), played one after another in equal slices of `span`.
  auto inTurn = [effect](auto* sample, float span) {
    using Tween = std::remove_pointer_t<decltype(sample)>;
    // The argument is a null pointer that only names the tween type. The effect's own tween is
    // left out because it carries the whole flight. Three tweens over 0.9 s get 0.3 s each, with
    // delays of 0, 0.3 and 0.6 s.
    std::vector<Tween*> tweens;
    for (auto* tween : effect->GetComponentsInChildren<Tween>(true))
      if (tween->gameObject() != effect) tweens.push_back(tween);
    const float slice = tweens.empty() ? 0 : span / static_cast<float>(tweens.size());
    for (size_t k = 0; k < tweens.size(); ++k) {
      tweens[k]->delay = slice * static_cast<float>(k);
      tweens[k]->duration = slice;
      tweens[k]->ResetToBeginning();
      tweens[k]->PlayForward();
    }
  };
  if (look.upAndDown) {
    ui::ParabolaScript* mover = nullptr;
    for (auto* candidate : effect->GetComponentsInChildren<ui::ParabolaScript>(true)) {
      mover = candidate;
      break;
    }
    if (mover) {
      // A timeScale of 0 counts as 1, which avoids dividing by zero. The life then follows the
      // mover's own duration, so the effect lasts as long as its curve.
      const float scale = mover->timeScale != 0 ? mover->timeScale : 1.0f;
      life = mover->duration / scale;
      // Only x depends on the flight; the template's y and z shape the curve.
      mover->speed = {length, mover->speed.y, mover->speed.z};
      if (auto* spin = mover->gameObject()->GetComponent<ui::TweenEulerAngle>()) {
        // The start angle grows with the length and the end mirrors it around -90: a flight of 500
        // turns from -30 to -150 degrees, one of 1000 from -60 to -120.
        const float a = length / 1000.0f * -60.0f;
        spin->from = {0, 0, a};
        spin->to = {0, 0, -180 - a};
        spin->duration = spin->duration / scale;
        spin->ResetToBeginning();
        spin->PlayForward();
      }
    } else {
      // No mover: the tweens below the effect play their share of the curve while the effect
      // itself moves straight to the goal.
      inTurn(static_cast<engine::ui::TweenPosition*>(nullptr), life);
      engine::ui::TweenPosition::Begin(effect, life, to);
    }
  } else {
    engine::ui::TweenPosition::Begin(effect, flight, to);
  }
  // Comes after the movement because the mover may have changed `life`.
  if (look.rotation) inTurn(static_cast<ui::TweenEulerAngle*>(nullptr), life);
  // A level flight needs no turn. The angle is measured from goal to start, which suits the right
  // side's mirrored picture; the left side takes off 180. A left effect flying from (0, 0) to
  // (500, 500) gets -135 - 180 = -315, the same as 45 degrees upwards.
  if (look.flyAngle && length > 0 && std::abs(from.y - to.y) > 0.001f) {
    float a = std::atan2(from.y - to.y, from.x - to.x) * 180.0f / 3.14159265f;
    if (leftSide) a -= 180;
    const engine::Vector3 angles = effect->localEulerAngles();
    ui::TweenEulerAngle::Begin(effect, life, {angles.x, angles.y, a + angles.z});
  }
  // The caller reads this right after the call to time the removal; the next flight overwrites it.
  effectLife_ = life;
}

// Kind 0 plays at the attacker, 1 goes to one target or the centre of several, 2 sends one effect
// to each target, 3 does so in turn, 4 plays at a fixed place of the field, and any other kind
// flies to the first target with the longer life time. An empty path or "0" means no effect.
void BattleField::AddSkillEffect(const std::string& path, int64_t kind, engine::GameObject* attacker,
                                 const std::vector<int64_t>& targets, float time) {
  if (!attacker || path.empty() || path == "0") return;
  engine::GameObject* field = Child(widget::kFieldRoot);
  if (!field) return;
  auto spawn = [&](engine::GameObject* target, engine::Vector3 point, bool fixed, bool longest = false) {
    ++effectSerial_;
    auto* store = attacker->GetComponent<ui::QoScirptBehaviour>();
    // Loaded at the attacker's effect anchor, then placed from where the attacker stands (its stored place and depth
    // scale: while it walks its object is between places).
    engine::GameObject* anchor =
        store ? store->GetObject(std::string(fighter::kEffectAnchor)).ObjectAs<engine::GameObject>() : nullptr;
    engine::GameObject* effect = LoadEffect(path, anchor ? anchor : attacker, {0, 0, -10});
    if (!effect) {
      core::Logger::LogWarning("AddSkillEffectReal:end:QoResourceManager.LoadEffect return null:" + path);
      return;
    }
    auto* descriptor = effect->GetComponent<ui::AnimationPerfabScript>();
    // An effect without a descriptor of its own sets no life time: it lives as long as its flight.
    const bool lifeFromFlight = descriptor == nullptr;
    if (!descriptor) descriptor = effect->AddComponent<ui::AnimationPerfabScript>();
    if (!descriptor) {
      core::Logger::LogWarning("AddSkillEffectReal:end:Add AnimationPerfabScript faild:" + path);
      engine::Destroy(effect);
      return;
    }
    const ui::AnimationPerfabScript& look = *descriptor;
    // The serial keeps the names of effects from the same path apart.
    effect->SetName(path + std::to_string(effectSerial_));
    effect->SetParent(field, true);
    const bool right = PositionOf(attacker) > 10;
    float s = look.scale;
    engine::Vector3 at = point + look.offset;
    if (fixed) {
      // A fixed effect ignores the attacker's place but is mirrored for the right side: an offset
      // of 200 in x becomes -200.
      if (right) at.x = -at.x;
    } else {
      engine::Vector3 place = attacker->localPosition();
      if (store) engine::binding::Rule<engine::Vector3>::From(store->GetObject(std::string(fighter::kPlace)), place);
      at = at + place;
      // The effect shrinks with its attacker's depth; a fixed one keeps the descriptor's scale.
      s *= store ? store->GetFloat(std::string(fighter::kDepthScale), 1.0f) : 1.0f;
    }
    effect->SetLocalPosition(at);
    effect->SetLocalScale({right ? -std::abs(s) : s, s, 1});
    // This also catches a target whose fighter is gone: null with a zero point, so the effect
    // stays at the attacker and does not fly.
    if (!target && point.x == 0 && point.y == 0 && point.z == 0) return;  // the descriptor's dead time removes it
    FlyEffect(effect, look, (target ? target->localPosition() : point) + look.offset, time, longest || lifeFromFlight,
              PositionOf(attacker) < 10);
    // Even a flight of no length keeps the effect for 0.05 s.
    if (!fixed) app::QoMain::DestoryDelay(effect, std::max(effectLife_, 0.05f));
  };
  switch (kind) {
    case 0:
      spawn(nullptr, {0, 0, 0}, false);
      break;
    case 1:
      if (targets.size() == 1) {
        spawn(FighterAt(targets[0]), {}, false);
      } else if (targets.size() > 1) {
        spawn(nullptr, GetTargetsCentre(targets), false);
      }
      break;
    case 2:
      for (int64_t t : targets) spawn(FighterAt(t), {}, false);
      break;
    case 3:
      for (size_t n = 0; n < targets.size(); ++n) {
        engine::Handle<engine::GameObject> a(attacker);
        const int64_t t = targets[n];
        // Target n is served 0.4 s times n later, so three start at 0, 0.4 and 0.8 s, each as kind
        // 2 with a single target. The attacker may vanish meanwhile, hence the handle: a null
        // attacker ends the later call at once.
        Later(0.4f * static_cast<float>(n), [this, path, a, t, time] { AddSkillEffect(path, 2, a.Get(), {t}, time); });
      }
      break;
    case 4:
      spawn(nullptr, {0, 0, 0}, true);
      break;
    default:
      if (!targets.empty()) spawn(FighterAt(targets[0]), {}, false, true);
      break;
  }
}

// Applies one hit in a fixed order: HP, the hit total if its panel exists, the hurt animation,
// then the effect.
void BattleField::ApplyHit(const std::string& path, engine::GameObject* attacker, int64_t target, int64_t change,
                           int64_t flags, int64_t hurtCode) {
  // Bit 18 is cleared for the HP change only; the other flags pass through.
  FighterChangeHp(target, change, flags & ~int64_t{262144});
  if (auto* panel = hitTotalPanel_.Get() ? hitTotalPanel_.Get()->GetComponent<ui::QoScirptBehaviour>() : nullptr)
    panel->MemberCall(member::kSetData, std::vector<Value>{Value(change), Value((flags & 4) != 0), Value(change > 0)});
  engine::GameObject* fighter = FighterAt(target);
  // Healing and zero changes cause no hurt animation. The kind is read after the HP change, so a
  // fighter which that change has put into kDead is not made to flinch.
  if (change < 0 && fighter && IsFreeAniKind(FighterInt(fighter, fighter::kAniType, 0)))
    CallFighter(fighter, actor::kPlayHurt, {Value(hurtCode)});
  // The struck fighter is passed as the attacker, so kind 0 plays the effect on it, facing by its
  // side. Without a fighter the real attacker carries it.
  AddSkillEffect(path, 0, fighter ? fighter : attacker, {}, 0);
}

// Busy kinds are the three skills (3, 8, 9), the attack (5) and death (7); a hurt animation would
// cut them short. Idle, walking and hurt fighters may be interrupted.
bool BattleField::IsFreeAniKind(int64_t kind) {
  return kind != 3 && kind != 5 && kind != 7 && kind != 8 && kind != 9;
}

// A side with no fighters in the roster counts as fallen.
bool BattleField::SideFallen(bool left) const {
  for (const auto& [position, state] : roster_.fighters()) {
    if ((position < 10) == left && !FighterFallen(position)) return false;
  }
  return true;
}

void BattleField::OnFighterFall(int64_t position) {
  // Marked before SideFallen is asked below, so that this fighter is counted among the fallen.
  if (FighterState* state = roster_.Find(position)) state->fallen = true;
  CallFighterAt(position, actor::kSetCurAniType, {Value(int64_t{7})});
  // The ending needs a result record with kIsLose at 0, and a live finishEffect_ shows that it has
  // already begun, so later falls do not start it again.
  if (!resultRecord_.IsMap() || RecordInt(resultRecord_, keys::kIsLose) != 0 || finishEffect_.Get()) return;
  if (!SideFallen(position < 10)) return;
  // The winner's last opponent fell: slow motion, then the victory.
  engine::Time::SetTimeScale(0.4);
  Later(0.82f, [this] { ShowVictory(); });
  if (engine::GameObject* field = Child(widget::kFieldRoot)) {
    if (engine::GameObject* effect = LoadEffect(ui::GlobalStore().GetMsg(msg::kFinishEffect), field, {0, 100, -1600}))
      finishEffect_ = engine::Handle<engine::GameObject>(effect);
  }
  Later(0.3f, [this] { PlayKoSound(); });
}

void BattleField::PlayKoSound() {
  app::QoMain::PlaySound(sound::kKnockOut);
}

// Averages the fighters still present: (100, 0, 0) and (300, 100, 500) give (200, 50, 250).
// Missing ones are skipped without a log line. With none left the result is zero, which
// AddSkillEffect takes as no flight.
engine::Vector3 BattleField::GetTargetsCentre(const std::vector<int64_t>& targets) {
  engine::Vector3 centre{0, 0, 0};
  int count = 0;
  for (int64_t t : targets) {
    auto found = actorsByPos_.find(t);
    if (engine::GameObject* fighter = found == actorsByPos_.end() ? nullptr : found->second.Get()) {
      centre = centre + fighter->localPosition();
      ++count;
    }
  }
  return count > 0 ? centre * (1.0f / static_cast<float>(count)) : centre;
}

void BattleField::FocusCamera(engine::GameObject* fighter, bool on) {
  engine::GameObject* field = Child(widget::kFieldRoot);
  engine::GameObject* above = Child(widget::kFieldAbove);
  if (!field || !above) return;
  const engine::Vector3 normal{1, 1, 1}, close{1.3f, 1.3f, 1.3f};
  if (on && fighter) {
    const float u = ui::GlobalStore().GetFloat(store::kScreenFitOffset, 0);
    // Limits the sideways shift. With a fit offset of 0 it is 480 - 480 / 1.3, about 110.8, so a
    // fighter at x = -300 moves the layers by 110.8, not 300.
    const float m = std::fabs((u + 480) - (u + 480) / 1.3f);
    const engine::Vector3 p = fighter->localPosition();
    const float x = std::clamp(-p.x, -m, m);
    // The layers move against the fighter's place to bring it to the middle; y and z are not
    // limited. For a fighter at y = -50, z = -250 the field goes to y = -50, z = 2250.
    RunCameraTween<engine::ui::TweenPosition>(above, kAboveRest, {x, -p.y, -p.z});
    RunCameraTween<engine::ui::TweenPosition>(field, kFieldRest, {x, kFieldRest.y - p.y, kFieldRest.z - p.z});
    RunCameraTween<engine::ui::TweenScale>(above, normal, close);
    RunCameraTween<engine::ui::TweenScale>(field, normal, close);
  } else {
    // Also taken when `on` is set without a fighter. The places start from wherever the layers
    // stand, so a zoom cut short returns smoothly, but the scale starts from 1.3 and so expects a
    // zoom in before it.
    RunCameraTween<engine::ui::TweenPosition>(above, above->localPosition(), kAboveRest);
    RunCameraTween<engine::ui::TweenPosition>(field, field->localPosition(), kFieldRest);
    RunCameraTween<engine::ui::TweenScale>(above, close, normal);
    RunCameraTween<engine::ui::TweenScale>(field, close, normal);
  }
}

void BattleField::ResetCamera() {
  for (widget::Path index : {widget::kFieldAbove, widget::kFieldRoot}) {
    engine::GameObject* layer = Child(index);
    if (!layer) continue;
    // The tweens are stopped first, as a running one would overwrite the rest place and scale on
    // its next update.
    for (auto* tween : layer->GetComponents<engine::ui::UITweener>()) tween->SetEnabled(false);
    layer->SetLocalPosition(index == widget::kFieldRoot ? kFieldRest : kAboveRest);
    layer->SetLocalScale({1, 1, 1});
  }
}

// Expects rightGroup_ to hold the new wave already. Speed comes from the general's table row, HP
// from the wave's records; an entry without a record is logged and adds nothing, and a missing
// speed counts as 0.
void BattleField::ReCalcNextWave() {
  rightSpeed_ = 0;
  rightHp_ = 0;
  rightHpMax_ = 0;
  for (const Value& record : rightGroup_) {
    if (!record.IsMap()) {
      core::Logger::LogError("ReCalcNextWave: no record");
      continue;
    }
    rightSpeed_ += ui::GlobalStore()
                       .GetCsvInt(keys::kCharTable, std::to_string(RecordInt(record, keys::kCharId)), "speed")
                       .value_or(0);
    rightHp_ += RecordInt(record, keys::kHp);
    rightHpMax_ += RecordInt(record, keys::kMaxHp);
  }
  // The change is 0 and comes after the loop, when both HP sums are complete.
  ChangeSideHp(0, false);
  SetText(widget::kRightSpeedLabel, std::to_string(rightSpeed_));
}

void BattleField::ShowBossWarning() {
  // Stored before the effect is loaded, so this battle counts as warned even if loading fails.
  SetGlobalInt(store::kLastBossWarningBattle, battleId_);
  if (waveEffect_.Get()) engine::Destroy(waveEffect_.Get());
  auto* manager = ui::QoUIManager::instance.Get();
  engine::GameObject* layer = manager ? manager->goAllPopPanel.Get() : nullptr;
  // Without a manager or its popup layer the warning hangs on the root above this panel.
  if (!layer) layer = gameObject() ? gameObject()->root() : nullptr;
  engine::GameObject* effect = LoadEffect(ui::GlobalStore().GetMsg(msg::kBossWarningEffect), layer, {});
  if (!effect) {
    // Without the warning the fight does not wait on it.
    CallEngine(member::kEngineSetStopped, {Value(false)});
    return;
  }
  waveEffect_ = engine::Handle<engine::GameObject>(effect);
  // Under a shown tutorial the warning stays behind it and leaves it the touches.
  auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kTutorialGuide);
  if (guide && guide->gameObject() && guide->gameObject()->activeInHierarchy()) {
    effect->SetLocalPosition({0, 0, 100});
    if (auto* box = effect->GetComponent<engine::ui::BoxCollider>()) box->SetEnabled(false);
  }
}

// Codes up to 10000000 are general ids. Longer ones pack the general in the four digits above the
// last four, and a look in the last digit: 110030002 gives general 1003 and look 2.
std::string BattleField::GetHeadIconName(int64_t code) const {
  if (code <= 10000000) {
    return ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(code), "headicon");
  }
  const int64_t general = (code / 10000) % 10000;
  std::string icon = ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(general), "headicon");
  // Only these two generals have separate icons for their looks: "a.png" with look 2 becomes
  // "a_2.png". Look 0, or a name without ".png", keeps the table's icon.
  if ((general == 1003 || general == 1023) && code % 10 != 0) {
    const size_t dot = icon.rfind(".png");
    if (dot != std::string::npos) icon = icon.substr(0, dot) + "_" + std::to_string(code % 10) + ".png";
  }
  return icon;
}

}  // namespace game::battle::scene
