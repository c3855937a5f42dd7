// Toolkit and frame loop.
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include "engine/render/RenderBackend.h"
#include "engine/ui/Template.h"

namespace engine::ui {

// Two engine hooks drive the toolkit: one closes the last input frame and pumps SDL events before
// Update, the other collects the root objects and renders them after LateUpdate. Without an
// attached window no events are polled, but drawing still runs.
UiSystem::UiSystem(Engine& engine, render::RenderBackend& backend)
    : engine_(engine), backend_(backend), renderer_(backend) {
  RegisterUiClasses();
  events_.SetScreenSize(backend.OutputSize());
  beforeHook_ = engine_.AddHook(FrameHook::BeforeUpdate, [this] { BeforeUpdate(); });
  afterHook_ = engine_.AddHook(FrameHook::AfterLateUpdate, [this] { AfterLateUpdate(); });
}

UiSystem::~UiSystem() {
  // Both hooks capture this, so they must be gone before the object is.
  engine_.RemoveHook(beforeHook_);
  engine_.RemoveHook(afterHook_);
  if (window_ != nullptr) SDL_StopTextInput();
}

void UiSystem::AttachWindow(render::WindowBackend& window) {
  window_ = &window;
  // Text input stays off until the event system asks for it through the switch below.
  SDL_StopTextInput();
  events_.textInputSwitch = [](bool active) {
    if (active) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  };
  // The IME puts its candidate window by the field being typed into.
  events_.textInputArea = [](const render::RectI& area) {
    SDL_Rect rect{area.x, area.y, area.width, area.height};
    SDL_SetTextInputRect(&rect);
  };
}

void UiSystem::BeforeUpdate() {
  events_.EndFrame();
  events_.SetScreenSize(backend_.OutputSize());
  if (window_ == nullptr) return;
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_->Window(), &windowWidth, &windowHeight);
  render::SizeI pixels = backend_.OutputSize();
  if (windowWidth > 0 && windowHeight > 0) {
    // SDL reports the pointer in window units while the UI works in output pixels: a window 800
    // wide with 1600 pixels of output gives a scale of 2. A zero-sized window keeps the previous
    // scale.
    events_.pointerScale = {pixels.width / static_cast<float>(windowWidth),
                            pixels.height / static_cast<float>(windowHeight)};
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (onSdlEvent) onSdlEvent(event);
    if (!events_.HandleSdlEvent(event)) engine_.RequestQuit(0);
  }
}

void UiSystem::AfterLateUpdate() {
  events_.UpdateTextInputArea();
  if (!drawEnabled) return;
  PassList<GameObject*>::Pass pass(drawPass_);
  engine_.CollectRootObjects(pass.list());
  renderer_.RenderFrame(pass.list(), clearColor);
}

}  // namespace engine::ui
