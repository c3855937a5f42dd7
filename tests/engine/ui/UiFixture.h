// A running engine on a manual clock with the toolkit drawing offscreen, for UI tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::testing {

inline std::string TestContent() {
  return std::string(QO_SOURCE_DIR) + "/content/builtin/ui-test";
}

// Saves the screen's last frame as <build>/screenshots/<name> (a PNG; folders made as needed) and gives its path.
inline std::string SaveScreenshot(render::OffscreenBackend& screen, const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(QO_BINARY_DIR) / "screenshots" / name;
  std::filesystem::create_directories(path.parent_path());
  auto shot = screen.Screenshot();
  EXPECT_TRUE(shot.ok()) << name;
  if (shot) {
    EXPECT_TRUE(render::SavePng(*shot, path.string()).ok()) << path;
  }
  return path.string();
}

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = render::OffscreenBackend::Create(960, 640);
    ASSERT_TRUE(backend.ok()) << backend.error();
    screen = std::move(backend).value();
    engine = std::make_unique<Engine>(clock);
    engine->SetMaximumDeltaTime(10);
    ui = std::make_unique<UiSystem>(*engine, *screen);
  }
  void TearDown() override {
    ui.reset();
    engine.reset();
    screen.reset();
  }
  // One frame `seconds` after the previous one.
  void Step(double seconds = 1.0 / 30) {
    clock.Advance(seconds);
    engine->RunFrame();
  }
  GameObject* LoadTestTemplate() {
    auto loaded = UiTemplate::LoadFile(TestContent() + "/UiTest.json");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    if (!loaded) return nullptr;
    EXPECT_EQ(loaded.value()->errorCount(), 0);
    return loaded.value()->Instantiate(nullptr);
  }
  // A root with a UIRoot, in the scene.
  GameObject* MakeRoot() {
    GameObject* root = GameObject::Create("UIRoot");
    root->AddComponent<UIRoot>();
    return root;
  }
  // Screen pixel of a design point.
  static Vec2 Pixel(float x, float y) { return UIRoot::DesignToScreen({960, 640}, {x, y}); }
  void Click(float x, float y) {
    ui->events().PointerDown(Pixel(x, y));
    ui->events().PointerUp(Pixel(x, y));
  }

  ManualClock clock;
  std::unique_ptr<render::OffscreenBackend> screen;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiSystem> ui;
};

}  // namespace engine::ui::testing
