// What the promotion and draw showcases share: the model spawn by the grade's look, the showcase skill and its
// attack and hurt effects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"

namespace ui {
class QoScirptBehaviour;
}

namespace game::generals {

// The clips the showcases open with: a general or hero drawn, a weapon's quality raised.
inline constexpr std::string_view kDrawnShowcaseSound = "St_huodebaobao", kPromotedShowcaseSound = "St_shengpin";

// The look of `id` at `grade` (255: its own) under `parent`, looping and ignoring the time scale; a look the
// content lacks falls back to the table's base model. Null when neither loads (logged by the loader).
engine::GameObject* SpawnShowcaseModel(engine::GameObject* parent, int32_t id, int32_t grade, int32_t variant,
                                       engine::Vector3 local, engine::Vector3 scale);
// The skeleton of the model under `holder` once it can play (a look read on a loader thread has none yet).
engine::anim::SkeletonAnimation* ShowcaseSkeleton(engine::GameObject* holder);
// Every skeleton under `object` drawn at `depth` (above the panel's own widgets) and, when asked, ignoring the
// time scale.
void RaiseSkeletons(engine::GameObject* object, int depth, bool ignoreTimeScale);
// Plays "skill_b" once and calls the behaviour's `OnSkillEnd` when it ends; false when no track entry came.
bool PlayShowcaseSkill(engine::anim::SkeletonAnimation& skeleton, ui::QoScirptBehaviour* self);
// The general's showcase skill: the fourth of ST_Char "skills" when the list has more than four; 0 otherwise.
int32_t ShowcaseSkillOf(int32_t id);
// ST_Skill "EffectAtk" of the skill under `holder` at (50, -155, -5); null when it has none.
engine::GameObject* ShowcaseAttackEffect(int32_t skill, engine::GameObject* holder);
// The first of ST_Skill "EffectHurt" under `holder` at (0, 0, -5); null when the list is empty.
engine::GameObject* ShowcaseHurtEffect(int32_t skill, engine::GameObject* holder);

}  // namespace game::generals
