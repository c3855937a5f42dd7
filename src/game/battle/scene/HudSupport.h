// What the fighter and HUD classes share: digit sprites in a grid, bar shares, the pulse tween, and the calls that
// reach the fight engine and the tutorial guide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine::ui {
class UIGrid;
}
namespace ui {
class QoScirptBehaviour;
}

namespace game::battle::scene {

// value / maximum clamped to 0..1; no maximum reads as empty.
float ShareOf(int64_t value, int64_t maximum);
// Writes the characters of `text` as sprite names (prefix + character) into the grid's children, left to right,
// each pixel-sized and shown; surplus children hidden unless `keepSurplus`. Returns the digits written.
size_t ShowDigits(engine::ui::UIGrid* grid, const std::string& text, std::string_view prefix, bool keepSurplus = false);
// Shows the first `shown` of the grid's first `count` children and hides the rest of those.
void ShowFirst(engine::ui::UIGrid* grid, int shown, int count);
// The object's own scale tween: restarted (a pulse), or reset and disabled.
void RestartPulse(engine::GameObject* object);
void StopPulse(engine::GameObject* object);
// The panel behaviour a value names: the behaviour itself or an object carrying one; null otherwise.
ui::QoScirptBehaviour* BehaviourOf(const core::Value& value);
// A group (DynNetGroup) as a list of its records; a list stays as it is.
core::Value GroupList(const core::Value& group);
// The combination partners the battle scene keeps for the fighter at `position` (an empty list without a scene).
core::Value SceneComboPartners(int64_t position);
// Every partner of the list stands (at least 1 HP); false for an empty list.
bool ComboPartnersStanding(const core::Value& partners);
// Calls a member of the fight engine panel with a position.
void CallEngine(std::string_view member, int position);
// The tutorial guide's next step when the guide runs at `step`.
void AdvanceGuide(int step);
// The tutorial guide's next step while a guide runs, at any step.
void AdvanceRunningGuide();
// The tutorial guide's next step when the guide runs at `step` and has already shown that step's row: the guide's
// own step then stands past the stored one. An action that can happen by itself before the row (a combination mark
// filling and firing in an earlier wave) must not draw the row and pause the fight ahead of the wave it waits for.
void AdvanceGuideFromItsRow(int step);

}  // namespace game::battle::scene
