// Fuzz target: downloaded panel templates of any text are parsed, instantiated with the framework's components
// (behaviour, boxes, grids, adapters, buttons), ticked and destroyed, and '+'-texts reach calls by name, without
// crashing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/ui/Template.h"
#include "ui/QoScirptBehaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = [] {
    engine::ui::RegisterUiClasses();
    ui::RegisterUiPanelClasses();
    ui::ForTestScript::sleep = [](double) {};
    return true;
  }();
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ManualClock clock;
  engine::Engine engine(clock);
  auto parsed = engine::ui::UiTemplate::Parse(text, "Fuzz", "/nonexistent");
  if (!parsed) return 0;
  engine::GameObject* object = (*parsed)->Instantiate(nullptr);
  if (!object) return 0;
  for (int i = 0; i < 3; ++i) {
    clock.Advance(0.05);
    engine.RunFrame();
  }
  if (auto* behaviour = object->GetComponent<ui::QoScirptBehaviour>()) {
    behaviour->MemberCallEx(text.substr(0, 64));
    behaviour->OnClick();
    behaviour->OnDrag({1, 2});
  }
  ui::QoScirptBehaviour::ResetClassState();
  return 0;
}
