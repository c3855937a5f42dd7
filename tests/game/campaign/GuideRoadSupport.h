// The guide road tests' view of a guide step: a row drawn where its cells put it, a press at the centre of its
// cut-out, which must land on the control the row names (not on the guide's mask), and the controls rows name.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/EventSystem.h"
#include "game/campaign/TutorialKeys.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace guidetest {

inline constexpr std::string_view kGuide = "TutorialGuide", kStory = "PanelStoryDialog";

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

// The control a row points at, found when its step is pressed.
struct Control {
  std::string name;
  std::function<engine::GameObject*()> find;
};
inline Control At(std::string_view panel, std::string_view path) {
  return {std::string(panel) + "/" + std::string(path),
          [panel = std::string(panel), path = std::string(path)] { return roadtest::Child(panel, path); }};
}
// The pressable object of a control built at run time: the first collider under it.
inline engine::GameObject* Pressable(engine::GameObject* object) {
  if (!object) return nullptr;
  for (auto* box : object->GetComponentsInChildren<engine::ui::BoxCollider>()) return box->gameObject();
  return object;
}
// The control `press` of the first row a panel built under `holder`, top to bottom and left to right (the
// pressable collider of the row itself when `press` is empty).
inline Control BuiltRow(std::string_view panel, std::string_view holder, std::string_view press, size_t index = 0) {
  return {std::string(panel) + "/" + std::string(holder) + "/*/" + std::string(press),
          [panel = std::string(panel), holder = std::string(holder), press = std::string(press), index] {
            auto* parent = roadtest::Child(panel, holder);
            std::vector<engine::GameObject*> rows;
            for (auto* child : parent ? parent->children().Copy() : std::vector<engine::GameObject*>{})
              if (child->activeInHierarchy() && child->GetComponent<ui::QoScirptBehaviour>()) rows.push_back(child);
            std::sort(rows.begin(), rows.end(), [](engine::GameObject* a, engine::GameObject* b) {
              if (std::abs(a->position().y - b->position().y) > 0.5f) return a->position().y > b->position().y;
              return a->position().x < b->position().x;
            });
            engine::GameObject* row = index < rows.size() ? rows[index] : nullptr;
            return row && !press.empty() ? row->FindChild(press) : row;
          }};
}
// A control a fight builds for the fighter at `position` (its panel's record says where the fighter stands).
inline Control FightControl(std::string_view panelClass, int32_t position) {
  return {std::string(panelClass) + " of position " + std::to_string(position),
          [panelClass = std::string(panelClass), position]() -> engine::GameObject* {
            auto* scene = roadtest::PanelObject("PanelBattle");
            if (!scene) return nullptr;
            for (auto* behaviour : scene->GetComponentsInChildren<ui::QoScirptBehaviour>()) {
              auto* record = net::AsRecord(behaviour->GetObject("record"));
              if (behaviour->scriptFileName == panelClass && record && record->GetInt("position", 0) == position)
                return Pressable(behaviour->gameObject());
            }
            return nullptr;
          }};
}

// A guided row on the road: drawn, still drawn once settled, and looked at.
inline void Drawn(std::vector<roadtest::Step>& steps, roadtest::RoadTools& tools, int32_t row, bool placed = false,
                  std::optional<roadtest::Step> thenWait = std::nullopt) {
  const std::string name = "row " + std::to_string(row);
  steps.push_back({name + " drawn", [row, placed] { return RowDrawn(row, placed); }});
  if (thenWait) steps.push_back(std::move(*thenWait));
  steps.push_back({name + " settles", tools.Settle(15)});
  steps.push_back({name + " still drawn", [row, placed] { return RowDrawn(row, placed); }});
  steps.push_back({"screenshot " + name, [&tools, row] { return tools.Shoot("row-" + std::to_string(row)); }});
}
// ... then pressed where it points.
inline void Pressed(std::vector<roadtest::Step>& steps, roadtest::RoadRun& run, roadtest::RoadTools& tools, int32_t row,
                    Control control) {
  steps.push_back({"press where row " + std::to_string(row) + " points", [&run, &tools, row, control] {
                     PressWherePointed(run, tools, row, control.find(), control.name);
                     return true;
                   }});
}
// A row placed on a control that a panel builds as it runs waits until its cut-out is over that control: on a
// slow machine the guide may still be waiting for the list to lay out when the step is drawn.
inline void Guided(std::vector<roadtest::Step>& steps, roadtest::RoadRun& run, roadtest::RoadTools& tools, int32_t row,
                   Control control, bool placed = false) {
  roadtest::Step over{"row " + std::to_string(row) + " over " + control.name, [&run, control] {
                        auto* cut = roadtest::Child(kGuide, "Step/CutOut");
                        auto* target = control.find();
                        return cut && target && run.ui->events().Raycast(PixelOf(run, cut)) == target;
                      }};
  Drawn(steps, tools, row, placed, placed ? std::optional<roadtest::Step>(std::move(over)) : std::nullopt);
  Pressed(steps, run, tools, row, std::move(control));
}

// A drawn row's look against the same frame without the step's dark layer (shot here): around the cut-out the
// screen is dimmed to about three tenths (the middle of the changed pixels' ratios), and the cut-out keeps its
// control's pixels (but where the bobbing hand dips into it).
// Both frames are compared from `frames`, a folder of the run's own: the shared screenshots folder may be written at
// the same moment by another process playing the same case.
inline void DimmedAround(std::vector<roadtest::Step>& steps, roadtest::RoadRun& run, roadtest::RoadTools& tools,
                         const std::filesystem::path& frames, int32_t row) {
  const std::string dimmed = "row-" + std::to_string(row), plain = dimmed + "-undimmed";
  auto layer = [](bool shown) {
    return [shown] {
      if (auto* mask = roadtest::Child(kGuide, "Step/StepMask")) mask->SetActive(shown);
      return true;
    };
  };
  auto keep = [&run, frames](const std::string& name) {
    return [&run, frames, name] {
      std::error_code error;
      std::filesystem::create_directories(frames, error);
      if (run.save) (void)(*run.save)((frames / (name + ".png")).string());
      return true;
    };
  };
  steps.push_back({"frame " + dimmed + " kept", keep(dimmed)});
  steps.push_back({"row " + std::to_string(row) + " without its dark layer", layer(false)});
  steps.push_back({"frame drawn", tools.Settle(2)});
  steps.push_back({"screenshot " + plain, [&tools, plain] { return tools.Shoot(plain); }});
  steps.push_back({"frame " + plain + " kept", keep(plain)});
  steps.push_back({"the dark layer back", layer(true)});
  steps.push_back(
      {"row " + std::to_string(row) + " dims around its cut-out", [&run, &tools, frames, dimmed, plain, row] {
         const std::string what = "row " + std::to_string(row) + ": ";
         auto masked = engine::render::LoadImageFile((frames / (dimmed + ".png")).string());
         auto unmasked = engine::render::LoadImageFile((frames / (plain + ".png")).string());
         auto* cut = roadtest::Child(kGuide, "Step/CutOut");
         if (!masked || !unmasked || !cut || masked.value().width != unmasked.value().width) {
           tools.Check(false, what + "no screenshots or no cut-out");
           return true;
         }
         const engine::Vector3 centre = DesignOf(cut), size = cut->localScale();
         const auto screen = run.screen->OutputSize();
         const engine::ui::Vec2 low = engine::ui::UIRoot::DesignToScreen(
                                    screen, {centre.x - size.x / 2, centre.y + size.y / 2}),
                                high = engine::ui::UIRoot::DesignToScreen(
                                    screen, {centre.x + size.x / 2, centre.y - size.y / 2});
         const engine::render::Image &a = masked.value(), &b = unmasked.value();
         int64_t holePixels = 0, holeKept = 0;
         std::vector<int64_t> ratios(21, 0);  // in twentieths
         int64_t changed = 0;
         for (int y = 0; y < a.height; ++y)
           for (int x = 0; x < a.width; ++x) {
             const engine::render::Color32 p = a.At(x, y), q = b.At(x, y);
             const int lit = p.r + p.g + p.b, full = q.r + q.g + q.b;
             const bool inside = x > low.x + 3 && x < high.x - 3 && y > low.y + 3 && y < high.y - 3;
             const bool near = x > low.x - 8 && x < high.x + 8 && y > low.y - 8 && y < high.y + 8;
             if (inside) {
               ++holePixels;
               holeKept += std::abs(lit - full) <= 6;
             } else if (!near && full > 90 && lit != full) {
               ++changed;
               ++ratios[std::min<size_t>(20, static_cast<size_t>(20.0 * lit / full + 0.5))];
             }
           }
         int64_t seen = 0;
         size_t middle = 0;
         while (middle < ratios.size() && (seen += ratios[middle]) * 2 < changed) ++middle;
         tools.Check(changed > a.width * a.height / 4 && (middle == 5 || middle == 6),
                     what + "around the cut-out at " + std::to_string(middle) + "/20 over " + std::to_string(changed) +
                         " pixels");
         tools.Check(
             holePixels > 0 && holeKept * 10 >= holePixels * 9,
             what + std::to_string(holeKept) + " of " + std::to_string(holePixels) + " pixels of the cut-out kept");
         return true;
       }});
}

// A story of the guide played through: every line tapped until the player closes (a level-up summary standing over
// it is closed first, as the player would).
inline void PlayStory(std::vector<roadtest::Step>& steps, roadtest::RoadTools& tools, const std::string& what) {
  auto tap = [&tools] {
    static constexpr std::string_view kLevelUp = "PopupLevelUp";
    const std::string_view panel = roadtest::Shown(kLevelUp) ? kLevelUp : kStory;
    return tools.PressObjectAt(roadtest::PanelObject(panel), std::string(panel));
  };
  steps.push_back({what + " plays", [] { return roadtest::Shown(kStory); }});
  for (int line = 0; line < 4; ++line) {
    steps.push_back({what + " settles", tools.Settle(10)});
    steps.push_back({what + ": tap", [tap] { return !roadtest::Shown(kStory) || tap(); }});
  }
  steps.push_back({what + " over", [] { return !roadtest::Shown(kStory); }});
}

// A promotion's showcase over the menu, then its attribute comparison, each closed by a tap: the guide's line waits
// under them with neither step nor mask, and goes on only once both are gone.
inline void ClosePromotion(std::vector<roadtest::Step>& steps, roadtest::RoadTools& tools) {
  static constexpr std::string_view kShowcase = "OnePartnerGetNewWeapon", kCompare = "PopupAttributeCompare";
  auto active = [](std::string_view panel, std::string_view path) {
    auto* object = roadtest::Child(panel, path);
    return object && object->activeInHierarchy();
  };
  auto waiting = [&tools, active](const std::string& what) {
    tools.Check(ui::GlobalStore().GetInt(game::campaign::tutorial::kTutorialLine, 0) == 3 &&
                    !active("TutorialGuide", "Step") && !active("TutorialGuide", "Mask"),
                "the guide waits under " + what);
  };
  steps.push_back({"the new weapon's showcase", roadtest::OnStack([waiting] {
                     if (!roadtest::Shown(kShowcase)) return false;
                     waiting("the showcase");
                     return true;
                   })});
  steps.push_back({"its skill ends", [active] { return active(kShowcase, "Note"); }});
  steps.push_back({"screenshot the showcase", [&tools] { return tools.Shoot("weapon-showcase"); }});
  steps.push_back({"tap the showcase",
                   [&tools] { return tools.PressObjectAt(roadtest::PanelObject(kShowcase), std::string(kShowcase)); }});
  steps.push_back({"the attribute comparison", roadtest::OnStack([waiting] {
                     if (roadtest::Shown(kShowcase) || !roadtest::Shown(kCompare)) return false;
                     waiting("the comparison");
                     return true;
                   })});
  steps.push_back({"comparison settles", tools.Settle(10)});
  steps.push_back({"close the comparison", [&tools] { return tools.PressAt(kCompare, "CloseButton"); }});
  steps.push_back({"the comparison closed", [] { return !roadtest::Shown(kCompare); }});
}

// The picker's card of a general (its id) in the formation screen.
inline Control PickerCard(int32_t general) {
  return {"the picker's card of " + std::to_string(general), [general]() -> engine::GameObject* {
            auto* grid = roadtest::Child("PanelFormation", "Picker/Scroll/Grid");
            for (auto* card : grid ? grid->children().Copy() : std::vector<engine::GameObject*>{}) {
              auto* behaviour = card->GetComponent<ui::QoScirptBehaviour>();
              core::Value id;
              if (behaviour && behaviour->InvokeMember("generalId", {}, id) && id.ToInt64().value_or(0) == general)
                return card;
            }
            return nullptr;
          }};
}

// The leader standing on the main city.
inline Control Leader() {
  return {"the leader on the city", []() -> engine::GameObject* {
            auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel("MainCityPanel");
            const core::Value heads = city ? city->GetObject("leaderHeads") : core::Value();
            const core::Value* leader = heads.IsMap() ? heads.AsMap().Get("1003") : nullptr;
            return leader ? Pressable(leader->ObjectAs<engine::GameObject>()) : nullptr;
          }};
}

// Whether a guide line runs, and whether it is `line`.
inline bool Running() {
  return ui::GlobalStore().GetInt(game::campaign::tutorial::kTutorialRunning, 0) > 0;
}
inline bool LineRuns(int32_t line) {
  return Running() && ui::GlobalStore().GetInt(game::campaign::tutorial::kTutorialLine, 0) == line;
}

// A guide's road from the main city on the account a case arranges: the case adds its steps once the city is
// reached, and the road must end with nothing logged against its own panels.
class GuideRoadFixture : public roadtest::RoadFixture {
 protected:
  using AddSteps = std::function<void(std::vector<roadtest::Step>&, roadtest::RoadRun&, roadtest::RoadTools&)>;

  // An entry of the world's account values (-1 when the account keeps none).
  int WorldAccountValue(std::string_view entry) {
    const core::Value account = stack().world->Record(1, devstack::kind::Account).value();
    const core::Value* values = account.IsMap() ? account.AsMap().Get("values") : nullptr;
    return values ? roadtest::IntOf(*values, entry) : -1;
  }

  void PlayFromCity(const AddSteps& add, std::initializer_list<std::string_view> ownPanels) {
    core::LogSink::Capture log(/*forward_to_output=*/false);
    roadtest::RoadRun run;
    run.frames = 30 * 300;
    roadtest::RoadTools tools(run, shots_);
    std::vector<roadtest::Step> steps;
    roadtest::ReachMainScreen(steps, tools);
    add(steps, run, tools);
    roadtest::Player road(std::move(steps), 30 * 60);
    roadtest::ExpectRoadFinished(run.Run(*this, road), road, log, tools, ownPanels);
  }
};

}  // namespace guidetest
