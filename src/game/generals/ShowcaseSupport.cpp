// The showcases' shared model spawn and skill playback.
#include "game/generals/ShowcaseSupport.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/GeneralKeys.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

namespace gk = rules::general;

// The name built from id, grade and variant is tried first, and only when that load fails is the
// "modle" column of the general's ST_Char row used. The result can therefore show a look other
// than the requested grade, and callers must accept null.
engine::GameObject* SpawnShowcaseModel(engine::GameObject* parent, int32_t id, int32_t grade, int32_t variant,
                                       engine::Vector3 local, engine::Vector3 scale) {
  if (!parent) return nullptr;
  auto prefab = boot::QoResourceManager::LoadActor(ShowcaseModelName(id, grade, variant));
  if (!prefab)
    prefab =
        boot::QoResourceManager::LoadActor(ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(id), "modle"));
  if (!prefab) return nullptr;
  engine::GameObject* model = engine::GameObject::Instantiate(prefab->prototype(), engine::Vector3{0, 0, -5}, {});
  // The parent is set before the local position and scale, so both are relative to it and replace
  // the spawn point at z -5.
  model->SetParent(parent);
  model->SetLocalPosition(local);
  model->SetLocalScale(scale);
  // This reaches only a skeleton that is already valid. A model still loading is returned without
  // the flag.
  if (auto* skeleton = ShowcaseSkeleton(model)) skeleton->ignoreTimeScale = true;
  return model;
}

engine::anim::SkeletonAnimation* ShowcaseSkeleton(engine::GameObject* holder) {
  auto* skeleton = holder ? holder->GetComponentInChildren<engine::anim::SkeletonAnimation>(true) : nullptr;
  return skeleton && skeleton->valid() ? skeleton : nullptr;  // a look still loading has no state yet
}

// A null object is accepted, so a spawn or effect result can be passed in unchecked. Passing false
// for ignoreTimeScale leaves the flag as it was instead of clearing it.
void RaiseSkeletons(engine::GameObject* object, int depth, bool ignoreTimeScale) {
  if (!object) return;
  for (auto* skeleton : object->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true)) {
    skeleton->SetDepth(depth);
    if (ignoreTimeScale) skeleton->ignoreTimeScale = true;
  }
}

bool PlayShowcaseSkill(engine::anim::SkeletonAnimation& skeleton, ui::QoScirptBehaviour* self) {
  auto entry = skeleton.state().SetAnimation(0, "skill_b", false);
  if (!entry) return false;
  // The listener holds a handle, not the raw pointer, because the behaviour may be gone by the
  // time the animation completes.
  engine::Handle<engine::Component> handle(self);
  entry->listeners.complete = [handle](engine::anim::TrackEntry&) {
    if (auto* b = dynamic_cast<ui::QoScirptBehaviour*>(handle.Get())) b->MemberCallDelayed("OnSkillEnd", {}, 0);
  };
  return true;
}

int32_t ShowcaseSkillOf(int32_t id) {
  const std::vector<int32_t> skills = CharList(id, "skills");
  // A list of five such as {11, 12, 13, 14, 15} gives 14, while {11, 12, 13, 14} gives 0.
  return skills.size() > 4 ? skills[3] : 0;
}

engine::GameObject* ShowcaseAttackEffect(int32_t skill, engine::GameObject* holder) {
  // 0 is what ShowcaseSkillOf returns for no skill, so the table isn't read for it.
  if (skill == 0 || !holder) return nullptr;
  const std::string attack = ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skill), "EffectAtk");
  return attack.empty() ? nullptr : boot::QoResourceManager::LoadEffect(attack, holder, {50, -155, -5});
}

engine::GameObject* ShowcaseHurtEffect(int32_t skill, engine::GameObject* holder) {
  const auto hurts = ui::GlobalStore().GetCsvStringList(gk::ST_Skill, std::to_string(skill), "EffectHurt");
  if (hurts.empty() || !holder) return nullptr;
  return boot::QoResourceManager::LoadEffect(hurts.front(), holder, {0, 0, -5});
}

}  // namespace game::generals
