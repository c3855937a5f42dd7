// OnePartnerGetNewWeapon: after a promotion that brings a new weapon, the general's old and new look side by side,
// the weapon's effect, then the showcase skill; a click once it ended (or the skip button) shows the attribute
// comparison and closes.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/rules/GeneralKeys.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// The delays chain up: after Show the old look comes at 0.1 s, the new one at 0.2 s and the first
// PlaySkill at about 3.1 s.
constexpr float kStepDelay = 0.1f, kSkillDelay = 2.9f, kSkillRetry = 0.1f, kSoundDelay = 0.1f;
// A model that never reports an animation is waited for this long (real time), then the panel may close.
constexpr float kSkillWaitLimit = 3.0f;
// Effects sit one depth above the models, so they are drawn over them.
constexpr int kModelDepth = 96, kEffectDepth = 97;

namespace path {
constexpr std::string_view oldLook = "Stage/Old", newLook = "Stage/New", weapon = "Stage/Weapon", note = "Note",
                           skip = "SkipButton";
}

}  // namespace

// The sequence runs as delayed calls by name: Show, SpawnStep for the old look, SpawnStep for the
// new look, PlaySkill, then OnSkillEnd, which unlocks the click. The members carry the state
// between these calls, and Show resets them for a new run.
class OnePartnerGetNewWeapon : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OnePartnerGetNewWeapon";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void Show(int32_t generalId, int32_t grade, const Value& reply) {
    const PathWidgets w{gameObject()};
    generalId_ = generalId;
    grade_ = grade;
    // The reply is kept because the attribute comparison needs it only when the panel closes.
    reply_ = reply;
    closable_ = skillStarted_ = false;
    waited_ = 0;
    for (auto p : {path::oldLook, path::newLook}) app::Global::DestroyChildrenImmediate(w.At(p));
    // The weapon slot isn't among the holders emptied above, so the previous effect is destroyed
    // through its own handle. The handle is then reset, as the new look may have no effect name.
    if (auto* old = weaponEffect_.Get()) engine::DestroyImmediate(old);
    weaponEffect_ = {};
    const std::string effect = WeaponEffectName(CharInt(generalId, "weaponType"), grade);
    if (!effect.empty()) {
      auto* loaded = boot::QoResourceManager::LoadEffect(effect, w.At(path::weapon), {0, -40, -23});
      RaiseSkeletons(loaded, kEffectDepth, true);
      weaponEffect_ = engine::Handle<engine::GameObject>(loaded);
    }
    w.Show(path::note, false);
    app::QoMain::PlaySoundSingle(kPromotedShowcaseSound);
    // The first step uses grade - 1 and the old slot. With grade 5, grade 4 goes to the old slot
    // and grade 5 to the new one.
    app::QoMain::CallLaterRealTime(dsb(), "SpawnStep",
                                   {Value::Weak(w.At(path::oldLook)), Value(generalId), Value(grade - 1), Value(0)},
                                   kStepDelay);
  }

  void SpawnStep(engine::GameObject* parent, int32_t generalId, int32_t stepGrade, int32_t variant) {
    // A step scheduled for a general that Show has since replaced is dropped here, as is one whose
    // slot is null.
    if (generalId != generalId_ || !parent) return;
    engine::GameObject* model = SpawnShowcaseModel(parent, generalId, stepGrade, variant, {0, 0, 0}, {1, 1, 1});
    RaiseSkeletons(model, kModelDepth, true);
    auto* skeleton = ShowcaseSkeleton(model);
    // A step below the target grade is the old look: it loops "move" and schedules the next grade
    // into the new slot. The step that reaches grade_ falls through and schedules the skill.
    if (stepGrade < grade_) {
      if (skeleton) skeleton->state().SetAnimation(0, "move", true);
      app::QoMain::CallLaterRealTime(dsb(), "SpawnStep",
                                     {Value::Weak(PathWidgets{gameObject()}.At(path::newLook)), Value(generalId),
                                      Value(stepGrade + 1), Value(variant)},
                                     kStepDelay);
      return;
    }
    skillStarted_ = false;
    app::QoMain::CallLaterRealTime(dsb(), "PlaySkill", {Value(generalId)}, kSkillDelay);
  }

  // The method reschedules itself until the new look can play, so it may run many times for one
  // showcase. skillStarted_ stops it from starting the skill twice.
  void PlaySkill(int32_t generalId) {
    if (skillStarted_ || generalId != generalId_) return;
    auto* holder = PathWidgets{gameObject()}.At(path::newLook);
    // The skeleton is looked up again from the slot at each try, since the model may have finished
    // loading in the meantime.
    auto* skeleton = ShowcaseSkeleton(holder);
    if (!skeleton || !skeleton->state().GetCurrent(0)) {
      // The wait is counted in retry steps of 0.1, not measured, which makes about thirty tries
      // before the limit of 3.0.
      waited_ += kSkillRetry;
      if (waited_ < kSkillWaitLimit) {
        app::QoMain::CallLaterRealTime(dsb(), "PlaySkill", {Value(generalId)}, kSkillRetry);
        return;
      }
      core::Logger::LogWarning("OnePartnerGetNewWeapon: the model of " + std::to_string(generalId) +
                               " plays no animation; the panel may close without its skill");
      // Without an animation no completion will ever be reported, so the end is called directly;
      // otherwise the panel would stay locked to clicks.
      OnSkillEnd();
      return;
    }
    PlayShowcaseSkill(*skeleton, dsb());
    skillStarted_ = true;
    const int32_t skill = ShowcaseSkillOf(generalId);
    // A general without a showcase skill still plays the animation; only the effects and the sound
    // are left out.
    if (skill == 0) return;
    RaiseSkeletons(ShowcaseAttackEffect(skill, holder), kEffectDepth, false);
    const std::string row = std::to_string(skill);
    // Only the first time in the list is used, and only when the row's "Form" isn't 0. Times of
    // {0.8, 1.2} with Form 1 show the hurt effect after 0.8.
    const auto times = ui::GlobalStore().GetCsvFloatList(gk::ST_Skill, row, "ShowHurtTime");
    if (times && !times->empty() && ui::GlobalStore().GetCsvInt(gk::ST_Skill, row, "Form").value_or(0) != 0)
      if (auto* b = dsb()) b->MemberCallDelayed("ShowHurtEffect", {Value(skill)}, (*times)[0]);
    app::QoMain::PlaySound(ui::GlobalStore().GetCsvString(gk::ST_Skill, row, "SoundAtk"), kSoundDelay);
  }

  void ShowHurtEffect(int32_t skill) {
    if (auto* effect = ShowcaseHurtEffect(skill, PathWidgets{gameObject()}.At(path::newLook))) {
      // This replaces the (0, 0, -5) the effect was loaded at, moving it to the side of the model.
      effect->SetLocalPosition({170, 0, -350});
      RaiseSkeletons(effect, kEffectDepth, false);
    }
  }

  // Reached either from the skill's completion or from PlaySkill giving up. In the second case
  // there may be no skeleton, and then only the note and the click are enabled.
  void OnSkillEnd() {
    const PathWidgets w{gameObject()};
    if (auto* skeleton = ShowcaseSkeleton(w.At(path::newLook))) {
      skeleton->state().SetAnimation(0, "relex", true);
      // The reset removes what "skill_b" left on bones and slots that "relex" doesn't animate
      // itself.
      skeleton->skeleton().SetToSetupPose();
    }
    w.Show(path::note, true);
    closable_ = true;
  }

  void OnPanelClick() {
    if (!closable_) return;
    // The comparison gets the reply stored by Show, and is requested before the panel closes.
    CallProcessNetwork("ShowPromoteAttributes", {reply_, Value(0.0)});
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
  }
  void ShowClickEffectOnClick() {
    core::Logger::LogError("OnClickSkip Log");
    // The flag is set first because OnPanelClick returns early without it; this is how a skip
    // works before the skill has ended.
    closable_ = true;
    OnPanelClick();
  }
  bool closable() const { return closable_; }
  int32_t grade() const { return grade_; }

 private:
  int32_t generalId_ = 0, grade_ = 0;
  bool skillStarted_ = false, closable_ = false;
  float waited_ = 0;
  Value reply_;
  // A handle is used because the effect may be destroyed elsewhere before the next Show looks for
  // it.
  engine::Handle<engine::GameObject> weaponEffect_;
};

// SpawnStep, PlaySkill, ShowHurtEffect and OnSkillEnd are bound because the delayed calls reach
// them by these strings; a name that no longer matches would break the sequence at that step.
void RegisterWeaponShowcase() {
  using P = OnePartnerGetNewWeapon;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("Show", &P::Show)
      .Method("SpawnStep", &P::SpawnStep)
      .Method("PlaySkill", &P::PlaySkill)
      .Method("ShowHurtEffect", &P::ShowHurtEffect)
      .Method("OnSkillEnd", &P::OnSkillEnd)
      .Method("OnPanelClick", &P::OnPanelClick)
      .Method("ShowClickEffectOnClick", &P::ShowClickEffectOnClick)
      .Property("closable", &P::closable)
      .Property("grade", &P::grade);
}

}  // namespace game::generals
