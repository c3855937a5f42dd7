// The client's window: the SDL2 window backend with the toolkit drawing into it and reading its input.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class ClientWindow {
 public:
  ClientWindow() = default;
  ~ClientWindow();
  ClientWindow(const ClientWindow&) = delete;
  ClientWindow& operator=(const ClientWindow&) = delete;

  // Opens a 960 x 640 window; false (logged) when there is no display, so the caller runs headless.
  bool Open(const std::string& title = "qo");
  // Input is read and the UI drawn in the engine's frames; closing the window asks the engine to quit. Window size,
  // minimise and low-memory events reach the engine and the screen size.
  void Attach(Engine& engine);
  // Must run before the engine goes away.
  void Detach();
  // Instantiates a UI template file as a new scene root (the test template until the login screen exists).
  bool ShowTemplate(const std::string& path);

  // The window's current picture as a PNG (".png") or JPEG (any other name, quality 90).
  core::Status SaveScreenshot(const std::string& path);

  UiSystem* ui() { return ui_.get(); }
  // The window's drawing backend; null while no window is open.
  render::RenderBackend* backend();

 private:
  std::unique_ptr<render::WindowBackend> backend_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace engine::ui
