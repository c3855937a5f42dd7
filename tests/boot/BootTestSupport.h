// Fixtures for the resource classes: an engine on a manual clock, a scratch folder per test holding built-in
// resources, local data and streaming assets, packages built in memory, and a host that serves web requests by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Log.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Singleton.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageWriter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/http/WebRequest.h"
#include "engine/render/Image.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"
#include "fixtures/TestFiles.h"
#include "net/CsvTable.h"

namespace boot::test {

namespace fs = std::filesystem;
using engine::assets::AssetType;
using engine::assets::ContentPackageKind;

// Web requests answered by the test: http(s) addresses wait for Serve/Fail; file:// ones read the disk as usual.
class ManualHost final : public app::AppHost {
 public:
  core::Ref<engine::http::WebRequest> Get(const std::string& address) override {
    requested.push_back(address);
    if (address.rfind("file://", 0) == 0) return app::AppHost::Get(address);
    auto manual = std::make_shared<engine::http::ManualWebRequest>(address);
    pending.emplace_back(address, manual);
    return manual->request();
  }
  // Finishes the oldest open request for the address; false when there is none.
  bool Serve(const std::string& address, const std::string& body) {
    return Finish(address, [&](engine::http::ManualWebRequest& r) { r.Succeed(std::string_view(body)); });
  }
  // The status is 404 whatever the error text says.
  bool Fail(const std::string& address, const std::string& error) {
    return Finish(address, [&](engine::http::ManualWebRequest& r) { r.Fail(error, 404); });
  }
  // Addresses in the order they were asked for. Nothing is removed when a request finishes, so an
  // index stays valid for the whole test.
  std::vector<std::string> requested;

 private:
  template <typename F>
  bool Finish(const std::string& address, F finish) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (it->first != address) continue;
      // The shared pointer is copied out first because erase destroys the pair that holds it. The
      // entry is gone before finish runs, so a Get made during completion can grow the vector
      // without upsetting this loop, and a second Serve for the same address reaches the next open
      // request.
      auto request = it->second;
      pending.erase(it);
      finish(*request);
      return true;
    }
    return false;
  }
  std::vector<std::pair<std::string, std::shared_ptr<engine::http::ManualWebRequest>>> pending;
};

// A small PNG of one colour.
inline std::string PngBytes(int width, int height, engine::render::Color32 colour, const fs::path& scratch) {
  // SavePng writes to a path, so the bytes take a detour through a file in the scratch folder. Its
  // name is fixed and it is removed before returning, which lets one call after another reuse it.
  engine::render::Image image(width, height, colour);
  const fs::path file = scratch / "scratch.png";
  EXPECT_TRUE(engine::render::SavePng(image, file.string()));
  std::string bytes = testfiles::ReadFile(file);
  fs::remove(file);
  return bytes;
}

// Both arguments are pasted in unescaped: a quote in rootName would break the JSON, and components
// must be ready-made JSON objects separated by commas. The default gives an empty list.
inline std::string TemplateJson(const std::string& rootName, const std::string& components = "") {
  return "{\"root\": {\"name\": \"" + rootName + "\", \"components\": [" + components + "]}}";
}

// Builds and reopens a package wholly in memory. A failed Add or Open marks the test as failed but
// does not stop it, and a failed Open returns null, so the caller may still go on to use the
// result.
inline PackagePtr MakePackage(ContentPackageKind kind,
                              const std::vector<std::tuple<std::string, AssetType, std::string>>& assets,
                              const std::string& label = "test.pkg") {
  engine::assets::PackageWriter writer(kind, 1, 1);
  for (const auto& [name, type, bytes] : assets) EXPECT_TRUE(writer.Add(name, type, bytes));
  auto opened = engine::assets::Package::Open(writer.Finish(), label);
  EXPECT_TRUE(opened) << (opened ? "" : opened.error());
  return opened ? *opened : nullptr;
}

// Several globals point into this object while it lives: the installed host, and the table source
// that captures this. The constructor hooks them up and the destructor has to unhook them before
// the members go away. The clock is declared before the engine that runs on it, so it also
// outlives it.
struct BootFixture : ::testing::Test {
  fs::path root;
  fs::path builtin;
  fs::path localData;
  fs::path streaming;
  ManualHost host;
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  std::map<std::string, std::string> tableFiles;

  BootFixture() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the folder, for example "ContentTest.HostHooksReachTheManager", so
    // two tests do not share files. Removing it first clears what an earlier run left behind.
    root = fs::path(QO_BINARY_DIR) / "boot-tests" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(root);
    builtin = root / "builtin";
    localData = root / "data";
    streaming = root / "streaming";
    for (const auto& folder : {builtin, localData, streaming}) fs::create_directories(folder);
    engine::ApplicationPaths paths;
    paths.dataPath = paths.persistentDataPath = localData.string();
    paths.streamingAssetsPath = streaming.string();
    engine::Application::SetPaths(paths);
    app::AppHost::Install(&host);
    // tableFiles is searched at the time of each lookup, so a test can add tables after
    // construction. The second source never finds anything.
    net::CsvTable::SetSources(
        [this](std::string_view name) -> std::optional<std::string> {
          auto it = tableFiles.find(std::string(name));
          if (it == tableFiles.end()) return std::nullopt;
          return it->second;
        },
        [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
    engine = std::make_unique<engine::Engine>(clock);
    engine::ui::RegisterUiClasses();
    engine::audio::AudioSystem::Instance().Open(engine::audio::AudioMode::Silent).value();
    app::QoMain::ResetClassState();
    QoResourceManager::ResetClassState();
    // The folder is still empty here; Builtin indexes it again after each file it writes.
    QoResourceManager::SetBuiltinFolder(builtin.string());
  }
  ~BootFixture() override {
    QoResourceManager::ResetClassState();
    // The engine goes while the host and the table source are still installed, so its teardown can
    // still reach them. Only afterwards are the global hooks cleared.
    engine.reset();
    engine::Singleton::Reset();
    app::QoMain::ResetClassState();
    net::CsvTable::SetSources(nullptr, nullptr);
    app::AppHost::Install(nullptr);
  }

  // Writes a built-in resource file (relative path with extension) and re-indexes the folder.
  void Builtin(const std::string& relative, const std::string& bytes) {
    const fs::path file = builtin / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the folder is indexed again.
    std::ofstream(file, std::ios::binary) << bytes;
    QoResourceManager::SetBuiltinFolder(builtin.string());
  }
  std::string Png(engine::render::Color32 colour, int width = 4, int height = 2) {
    return PngBytes(width, height, colour, root);
  }

  void Frame(double seconds = 1.0 / 30) {
    // Time moves before the frame runs, so the frame already sees the new time. Nothing else in
    // the fixture advances this clock.
    clock.Advance(seconds);
    engine->RunFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  // A texture widget on a fresh object.
  engine::ui::UITexture* NewWidget(const std::string& name = "tex") {
    auto* object = engine::GameObject::Create(name);
    return object->AddComponent<engine::ui::UITexture>();
  }
};

// The colour at the centre of the texture a widget shows (transparent when none).
inline engine::render::Color32 Shown(const engine::ui::UITexture* widget) {
  const auto& texture = widget->mainTexture();
  if (!texture || texture->image().Empty()) return {0, 0, 0, 0};
  const auto& image = texture->image();
  // Integer halves: the default 4 by 2 picture from Png is sampled at x 2, y 1.
  return image.At(image.width / 2, image.height / 2);
}

}  // namespace boot::test
