// The client's window.
#include "engine/ui/ClientWindow.h"

#include <SDL.h>

#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/ui/Template.h"

namespace engine::ui {

// The toolkit is built on the backend, so it is released first, and the backend goes before SDL's
// video subsystem is closed. The check skips the quit when video never started or Open already
// closed it on a failure.
ClientWindow::~ClientWindow() {
  Detach();
  backend_.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool ClientWindow::Open(const std::string& title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    core::Logger::LogWarning(std::string("qo-client: no display (") + SDL_GetError() + "), running headless");
    return false;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // SDL can start successfully on drivers that show no window, so these count as having no
  // display. This return and the next failure undo the init above.
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    core::Logger::LogWarning("qo-client: no display (video driver " + driver + "), running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  auto backend = render::WindowBackend::Create(title, UIRoot::kDesignWidth, UIRoot::kDesignHeight);
  if (!backend) {
    core::Logger::LogWarning("qo-client: cannot open a window (" + backend.error() + "), running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  backend_ = std::move(backend).value();
  // The screen takes the backend's real output size, which may differ from the design size asked
  // for.
  render::SizeI size = backend_->OutputSize();
  Screen::SetSize(size.width, size.height);
  return true;
}

// Does nothing without a window, so a headless run may call it too. The event callback keeps
// references to the engine and to this object, so both must outlive the UiSystem that holds it.
void ClientWindow::Attach(Engine& engine) {
  if (!backend_) return;
  ui_ = std::make_unique<UiSystem>(engine, *backend_);
  ui_->clearColor = {24, 28, 40, 255};
  ui_->AttachWindow(*backend_);
  ui_->onSdlEvent = [&engine, this](const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        render::SizeI size = backend_->OutputSize();
        Screen::SetSize(size.width, size.height);
      }
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.NotifyPause(true);
      if (event.window.event == SDL_WINDOWEVENT_RESTORED) engine.NotifyPause(false);
    }
    if (event.type == SDL_APP_LOWMEMORY) engine.NotifyLowMemory();
  };
}

void ClientWindow::Detach() {
  ui_.reset();
}

render::RenderBackend* ClientWindow::backend() {
  return backend_.get();
}

// The suffix test is case-sensitive: "shot.png" is written as PNG, but "shot.PNG" as JPEG.
core::Status ClientWindow::SaveScreenshot(const std::string& path) {
  if (!backend_) return core::Fail("screenshot: no window");
  render::SizeI size = backend_->OutputSize();
  if (!path.ends_with(".png")) return render::SaveScreenshotJpeg(*backend_, {0, 0, size.width, size.height}, path, 90);
  auto pixels = backend_->ReadPixels({0, 0, size.width, size.height});
  if (!pixels) return core::Fail(pixels.error());
  return render::SavePng(pixels.value(), path);
}

// False either when the file does not load, which is logged, or when instantiating it yields no
// object.
bool ClientWindow::ShowTemplate(const std::string& path) {
  auto loaded = UiTemplate::LoadFile(path);
  if (!loaded) {
    core::Logger::LogError("qo-client: " + loaded.error());
    return false;
  }
  return loaded.value()->Instantiate(nullptr) != nullptr;
}

}  // namespace engine::ui
