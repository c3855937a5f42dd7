// Ties the toolkit to the frame loop: input is pumped before Update, the UI is drawn after LateUpdate.
#pragma once

#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

union SDL_Event;

namespace engine::render {
class WindowBackend;
}

namespace engine::ui {

class UiSystem {
 public:
  UiSystem(Engine& engine, render::RenderBackend& backend);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Window mode: SDL events are read every frame; closing the window asks the engine to quit.
  void AttachWindow(render::WindowBackend& window);

  EventSystem& events() { return events_; }
  UiRenderer& renderer() { return renderer_; }
  render::Color32 clearColor{0, 0, 0, 255};
  // Off: frames run without drawing (the screen keeps its last picture).
  bool drawEnabled = true;
  // Every SDL event read in window mode also goes here (window size, pause, low memory for the application).
  std::function<void(const SDL_Event&)> onSdlEvent;

 private:
  void BeforeUpdate();
  void AfterLateUpdate();

  Engine& engine_;
  render::RenderBackend& backend_;
  UiRenderer renderer_;
  EventSystem events_;
  render::WindowBackend* window_ = nullptr;
  int beforeHook_ = 0;
  int afterHook_ = 0;
  // The roots handed to the renderer.
  PassList<GameObject*> drawPass_;
};

}  // namespace engine::ui
