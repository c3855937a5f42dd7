// The panel frame benchmarks' stage: an engine on a manual clock (wall time moving with the frames) with the entry
// object, an offscreen backend and the main scene's UI root, ready for panels read from the checkout.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "net/CsvTable.h"
#include "ui/PanelHost.h"
#include "ui/QoScirptBehaviour.h"

namespace bench {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The calling thread's CPU time in milliseconds: a frame's cost on its own thread, whatever else the machine runs.
inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}
inline double Milliseconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

class BenchHost final : public ui::PanelHost {
 public:
  BenchHost() { SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin"); }
  void InitScriptLoader() override {}
  void InitResources() override {}
  void InitSdk() override {}
};

struct PanelFrameStage {
  // Wall time moves with the frames, so countdowns turn at the same frames in every run.
  core::ManualWallClock wall{core::FromCivil(2026, 12, 30, 4, 0, 0), 8 * core::Ticks::kPerHour};
  core::WallClock::ScopedDefault wallScope{wall};
  engine::ManualClock clock;
  BenchHost host;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::ui::UiSystem> ui;
  std::map<std::string, std::shared_ptr<engine::ui::UiTemplate>, std::less<>> templates;
  engine::GameObject* root = nullptr;           // the main scene's UI root
  std::vector<std::function<void()>> restores;  // what the stage replaced, put back after the engine ends

  PanelFrameStage() {
    // No image server: a picture the checkout lacks fails at once, as it does without a network, instead of
    // starting a download (a resolver thread each) on every frame that asks for it.
    boot::QoResourceManager::url.clear();
    app::AppHost::Install(&host);
    engine::ui::RegisterUiClasses();
    engine::audio::RegisterAudioClasses();
    app::RegisterAppClasses();
    ui::RegisterUiPanelClasses();
    engine::Prefs::Close();
    engine = std::make_unique<engine::Engine>(clock);
    engine::audio::AudioSystem::Instance().Open(engine::audio::AudioMode::Silent).value();
    app::QoMain::ResetClassState();
    ui::QoScirptBehaviour::ResetClassState();
    screen = engine::render::OffscreenBackend::Create(960, 640).value();
    ui = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
    auto* entry = engine::GameObject::Create("QoMain");
    entry->AddComponent(core::MakeRef<app::QoMain>());
    Frame();  // the entry object starts (and clears the panel cache) before any panel is shown
    root = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    root->AddComponent<engine::ui::UIRoot>();
  }
  ~PanelFrameStage() { Teardown(); }
  PanelFrameStage(const PanelFrameStage&) = delete;
  PanelFrameStage& operator=(const PanelFrameStage&) = delete;

  // Ends the engine and the class state; stages with state of their own call it before resetting theirs.
  void Teardown() {
    ui.reset();
    engine.reset();
    app::QoMain::ResetClassState();
    ui::QoScirptBehaviour::ResetClassState();
    app::AppHost::Install(nullptr);
    net::CsvTable::SetSources(nullptr, nullptr);  // whatever served the stage's tables
    for (auto it = restores.rbegin(); it != restores.rend(); ++it) (*it)();
    restores.clear();
  }
  void Frame() {
    clock.Advance(1.0 / 30);
    wall.Advance(core::Ticks::kPerSecond / 30);
    engine->RunFrame();
  }
  // Three seconds: panels shown, delayed calls run, ticks started, tweens ended.
  void Settle() {
    for (int i = 0; i < 90; ++i) Frame();
  }
  // Tables asked for by name are read from `folder`/<name>.csv; none comes from a package.
  static void ServeTables(const std::string& folder) {
    net::CsvTable::SetSources(
        [folder](std::string_view name) -> std::optional<std::string> {
          const std::string path = folder + std::string(name) + ".csv";
          if (!std::filesystem::exists(path)) return std::nullopt;
          return ReadFile(path);
        },
        [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  }
  // Templates asked for by name are read once from the first of `folders` that holds <name>.prefab.json.
  void ServeTemplates(std::vector<std::string> folders) {
    ui::QoScirptBehaviour::templateSource = [this, folders = std::move(folders)](std::string_view name) {
      auto it = templates.find(name);
      if (it != templates.end()) return it->second;
      std::shared_ptr<engine::ui::UiTemplate> made;
      for (const std::string& folder : folders)
        if (auto loaded = engine::ui::UiTemplate::LoadFile(folder + std::string(name) + ".prefab.json")) {
          made = loaded.value();
          break;
        }
      templates.emplace(std::string(name), made);
      return made;
    };
  }
  void ServeTemplates(const std::string& folder) { ServeTemplates(std::vector<std::string>{folder}); }
  // A panel seam's services (a type with a static Instance() holding callNetwork and tips, as the item and home
  // panels' are) answering nothing: calls to the session do nothing and tips show nothing. The services as they were
  // come back after the engine ends; the rest of the seam is the caller's to set on the returned services.
  template <typename Services>
  Services& QuietServices() {
    Services& services = Services::Instance();
    restores.push_back([saved = services] { Services::Instance() = saved; });
    services.callNetwork = [](std::string_view, std::vector<core::Value>) { return core::Value(); };
    services.tips = [](std::string_view) {};
    return services;
  }
};

}  // namespace bench
