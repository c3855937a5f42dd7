// The panel framework fixture drawn offscreen: a UI root on the login root, the login atlas loaded, clicks by
// design position, screenshots under the build folder, and built-in templates from a scratch folder.
#pragma once

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui::test {

struct ScreenFixture : UiFixture {
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::ui::UiSystem> system;
  engine::GameObject* root = nullptr;
  engine::render::SizeI size{960, 640};

  explicit ScreenFixture(int width = 960, int height = 640) : size{width, height} {
    auto backend = engine::render::OffscreenBackend::Create(width, height);
    EXPECT_TRUE(backend.ok()) << backend.error();
    screen = std::move(backend).value();
    system = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
    root = engine::GameObject::Find(app::SceneName::kLoginUIRoot);
    root->AddComponent<engine::ui::UIRoot>();
    auto atlas = engine::ui::AtlasLibrary::Instance().Load(std::string(QO_SOURCE_DIR) +
                                                           "/content/builtin/Login/login.atlas.json");
    EXPECT_TRUE(atlas.ok()) << atlas.error();
  }
  ~ScreenFixture() override { system.reset(); }

  engine::ui::Vec2 Pixel(float x, float y) const { return engine::ui::UIRoot::DesignToScreen(size, {x, y}); }
  void Click(float x, float y) {
    system->events().PointerDown(Pixel(x, y));
    system->events().PointerUp(Pixel(x, y));
  }
  std::string Shot(const std::string& name) { return engine::ui::testing::SaveScreenshot(*screen, name); }
  // Serves built-in templates from a scratch folder holding only the given files (path -> JSON).
  void UseBuiltins(const std::string& folder, const std::map<std::string, std::string>& files) {
    const std::filesystem::path base = std::filesystem::path(QO_BINARY_DIR) / "scratch" / folder;
    std::filesystem::remove_all(base);
    for (const auto& [path, json] : files) {
      const auto file = base / (path + ".prefab.json");
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << json;
    }
    host.SetBuiltinFolder(base.string());
  }
};

}  // namespace ui::test
