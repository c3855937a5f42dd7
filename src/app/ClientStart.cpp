// The client's hook into the application core.
#include "app/ClientStart.h"

#include <filesystem>

#include "app/AppHost.h"
#include "app/AppSettings.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/http/WebRequest.h"
#include "engine/ui/Template.h"

namespace app {

void StartClient(engine::Engine& engine, const std::string& builtinFolder) {
  (void)engine;
  AppSettings::SetCurrent(AppSettings::Load(engine::Application::persistentDataPath()));
  engine::ui::RegisterUiClasses();
  engine::audio::RegisterAudioClasses();
  engine::http::RegisterHttpClasses();
  RegisterAppClasses();
  const auto own = std::filesystem::path(engine::Application::streamingAssetsPath()).parent_path() / "builtin";
  std::error_code error;
  AppHost::Current().SetBuiltinFolder(std::filesystem::is_directory(own, error) ? own.string() : builtinFolder);

  auto* entry = engine::GameObject::Create("QoMain");
  if (!entry) return;
  auto* music = engine::GameObject::Create("bgm", entry);
  music->AddComponent<engine::audio::AudioSource>();
  auto* effects = engine::GameObject::Create("as", entry);
  effects->AddComponent<engine::audio::AudioSource>();
  auto main = core::MakeRef<QoMain>();
  main->bgmGO = music;
  main->asGO = effects;
  entry->AddComponent(main);
  core::Logger::LogInfo("entry object created");
}

}  // namespace app
