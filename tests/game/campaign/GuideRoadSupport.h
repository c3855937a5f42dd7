// The guide road tests' view of a guide step: a row drawn where its cells put it, and a press at the centre of its
// cut-out, which must land on the control the row names (not on the guide's mask).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/EventSystem.h"
#include "game/campaign/TutorialKeys.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace guidetest {

inline constexpr std::string_view kGuide = "TutorialGuide";

inline float RowCell(int32_t row, std::string_view column) {
  return ui::GlobalStore()
      .GetCsvFloat(game::campaign::tutorial::kTutorialTable, std::to_string(row), column)
      .value_or(0);
}

// Where an object is in the 960 x 640 layout, and its screen pixel.
inline engine::Vector3 DesignOf(engine::GameObject* object) {
  engine::GameObject* uiRoot = object;
  while (uiRoot && !uiRoot->GetComponent<engine::ui::UIRoot>()) uiRoot = uiRoot->parent();
  return uiRoot ? uiRoot->InverseTransformPoint(object->position()) : object->position();
}
inline engine::ui::Vec2 PixelOf(roadtest::RoadRun& run, engine::GameObject* object) {
  const engine::Vector3 design = DesignOf(object);
  return engine::ui::UIRoot::DesignToScreen(run.screen->OutputSize(), {design.x, design.y});
}

// The row drawn: the hand shown and the cut-out at the row's place (or, for a row the guide places on a control
// built at run time, at the row's size; the press then shows where it lies).
inline bool RowDrawn(int32_t row, bool placed) {
  namespace column = game::campaign::tutorial::column;
  auto* hand = roadtest::Child(kGuide, "Step/Hand");
  auto* cut = roadtest::Child(kGuide, "Step/CutOut");
  if (!hand || !cut || !hand->activeInHierarchy() || !cut->activeInHierarchy()) return false;
  auto* overlay = roadtest::Child(kGuide, "Step")->GetComponent<ui::QoScirptBehaviour>();
  core::Value shown;
  if (!overlay || !overlay->InvokeMember("row", {}, shown) || shown.ToInt64().value_or(0) != row) return false;
  if (placed) return std::abs(cut->localScale().x - RowCell(row, column::CPWidth)) < 0.5f;
  return std::abs(cut->localPosition().x - RowCell(row, column::CPX)) < 0.5f &&
         std::abs(cut->localPosition().y - RowCell(row, column::CPY)) < 0.5f &&
         std::abs(cut->localScale().x - RowCell(row, column::CPWidth)) < 0.5f;
}

// A press at the centre of the row's cut-out; a problem is noted when it lands anywhere but on `target`.
inline void PressWherePointed(roadtest::RoadRun& run, roadtest::RoadTools& tools, int32_t row,
                              engine::GameObject* target, const std::string& name) {
  auto* cut = roadtest::Child(kGuide, "Step/CutOut");
  if (!cut || !target) {
    tools.Check(false, "row " + std::to_string(row) + ": no cut-out or no " + name);
    return;
  }
  const engine::ui::Vec2 pixel = PixelOf(run, cut);
  auto* hit = run.ui->events().Raycast(pixel);
  const engine::Vector3 at = DesignOf(target);
  tools.Check(hit == target, "row " + std::to_string(row) + " points at " + (hit ? hit->GetPath() : "nothing") +
                                 ", not at " + name + " (at " + std::to_string(at.x) + ", " + std::to_string(at.y) +
                                 ")");
  run.ui->events().PointerDown(pixel);
  run.ui->events().PointerUp(pixel);
}

}  // namespace guidetest
