// Test fixture for the panel framework: an engine on a manual clock with the entry object, a host with the
// framework's seams, templates served from memory, in-memory tables, and a native panel class that records.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Singleton.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Template.h"
#include "engine/ui/Widget.h"
#include "fixtures/MemoryTables.h"
#include "net/CsvTable.h"
#include "ui/ForTestScript.h"
#include "ui/MessageBoxes.h"
#include "ui/PanelHost.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace ui::test {

class NullConnection final : public app::AppConnection {
 public:
  void Connect() override {}
  void Close() override { ++closes; }
  void SendToService() override {}
  bool aesReady() const override { return false; }
  int closes = 0;
};

class TestHost final : public PanelHost {
 public:
  TestHost() { SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin"); }
  std::shared_ptr<app::AppConnection> NewConnection(app::Global&) override {
    return std::make_shared<NullConnection>();
  }
  void InitScriptLoader() override {}
  void InitResources() override {}
  void InitSdk() override {}
  std::optional<std::string> LoadScriptPackageText(std::string_view name) override {
    auto it = package.find(std::string(name));
    if (it == package.end()) return std::nullopt;
    return it->second;
  }
  bool HasUserAuthorizedPermission(std::string_view permission) override {
    return !deniedPermissions.contains(std::string(permission));
  }
  void RequestUserPermission(std::string_view permission) override { permissionRequests.emplace_back(permission); }
  // The sound clips the content has, by name; an empty name goes to the base host, which logs it.
  core::Ref<engine::audio::AudioClip> LoadSound(std::string_view name) override {
    if (name.empty()) return PanelHost::LoadSound(name);
    auto it = sounds.find(std::string(name));
    return it == sounds.end() ? nullptr : it->second;
  }
  std::map<std::string, std::string> package;
  std::map<std::string, core::Ref<engine::audio::AudioClip>> sounds;
  std::set<std::string> deniedPermissions;
  std::vector<std::string> permissionRequests;
};

// A native panel class that records every hook and member call with its arguments.
class RecordingPanel : public PanelBase {
 public:
  struct Call {
    std::string name;
    std::vector<core::Value> args;
    int64_t frame;
    bool parented;  // the behaviour's object had a parent when the hook ran
  };
  static std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& call : Calls()) names.push_back(call.name);
    return names;
  }
};

void RegisterRecordingPanel(const std::string& className);
// The same class that also records the given members (a stand-in's own calls).
void RegisterRecordingPanel(const std::string& className, std::initializer_list<const char*> members);

// A widget's rectangle in world space (its object's scale and placement applied).
engine::ui::LocalRect WorldRect(const engine::ui::Widget& widget);

using Tables = testfiles::MemoryTables;

struct UiFixture : ::testing::Test {
  core::ManualWallClock wall{core::FromCivil(2026, 12, 30, 4, 0, 0), 8 * core::Ticks::kPerHour};
  core::WallClock::ScopedDefault wallScope{wall};
  TestHost host;
  Tables tables;
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;
  std::map<std::string, std::shared_ptr<engine::ui::UiTemplate>> templates;
  app::QoMain* main = nullptr;

  UiFixture();
  ~UiFixture() override;

  void Frame(double seconds = 1.0 / 30) {
    clock.Advance(seconds);
    wall.AdvanceSeconds(seconds);
    engine->RunFrame();
  }
  void Seconds(double seconds, double step = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += step) Frame(step);
  }
  // Registers a template under a file name, built from JSON text.
  void AddTemplate(const std::string& fileName, const std::string& json);
  // A panel template: root with a behaviour naming `className`, a label, a sprite, a grid and an object.
  static std::string PanelJson(const std::string& rootName, const std::string& className, const std::string& extra = "",
                               bool withGrid = true);
};

}  // namespace ui::test
