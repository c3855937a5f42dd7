// One run of the client.
#include "client/ClientRun.h"

#include <memory>
#include <type_traits>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/AppSettings.h"
#include "app/ClientStart.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoPanelKTLogin.h"
#include "client/ClientHost.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/ClientWindow.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/BattleKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/CommandIds.h"
#include "ui/QoScirptBehaviour.h"

namespace client {
namespace {

// Whole-string numbers only: "12x" or "" is an error, not 12 or 0.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
  try {
    size_t used = 0;
    T value;
    if constexpr (std::is_floating_point_v<T>) {
      value = static_cast<T>(std::stod(text, &used));
    } else {
      value = static_cast<T>(std::stoll(text, &used));
    }
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A fight asked for on the command line: sent once in the main scene, over once its scene has come and gone.
struct BattleRun {
  bool sent = false, shown = false, over = false;
  void Frame(const RunOptions& options, ClientHost& host) {
    if (!options.battle || over) return;
    if (!sent) {
      if (!ClientHost::MainSceneReached()) return;
      sent = true;
      auto& network = host.processNetwork();
      network.SendCommand(
          network.MakeFuncJson(game::rules::Func::kSendStageBattle,
                               {{"battleId", core::Value(*options.battle)}, {"atkCount", core::Value(int64_t{0})}}));
      core::Logger::LogInfo("qo-client: stage " + std::to_string(*options.battle) + " asked for");
      return;
    }
    const bool shown_now = ui::QoScirptBehaviour::IsHotUpdatePanelShown(game::battle::keys::kSceneTemplate);
    if (shown_now) shown = true;
    // Over once the scene has gone, or once it shows the fight's result.
    if (shown && !shown_now) over = true;
    if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(game::battle::keys::kSceneTemplate)) {
      for (std::string_view window : {"VictoryWindow", "DefeatWindow"}) {
        engine::GameObject* result = scene->gameObject() ? scene->gameObject()->FindChild(window) : nullptr;
        if (shown_now && result && result->activeInHierarchy()) over = true;
      }
    }
  }
};
BattleRun gBattleRun;

bool Reached(ExitWhen when) {
  switch (when) {
    case ExitWhen::BattleEnd:
      return gBattleRun.over;
    case ExitWhen::LoginScreen:
      return ClientHost::LoginScreenReached();
    case ExitWhen::MainScene:
      return ClientHost::MainSceneReached();
    case ExitWhen::Never:
      break;
  }
  return false;
}

std::string_view ExitWhenName(ExitWhen when) {
  switch (when) {
    case ExitWhen::LoginScreen:
      return "login-screen";
    case ExitWhen::MainScene:
      return "main-scene";
    case ExitWhen::BattleEnd:
      return "battle-end";
    case ExitWhen::Never:
      break;
  }
  return "never";
}

void UseGateway(const std::string& base) {
  app::AppSettings settings = app::AppSettings::Current();
  settings.serverURL = base + "/Gateway.php";
  settings.serverStateURL = base + "/ServerState.php";
  // The Global took its copies when it was made.
  auto& global = app::QoMain::gGlobal();
  global.serverURL = settings.serverURL;
  global.serverStateURL = settings.serverStateURL;
  app::AppSettings::SetCurrent(std::move(settings));
  core::Logger::LogInfo("qo-client: gateway " + base);
}

}  // namespace

std::optional<std::string> NormalizeGateway(std::string_view url) {
  std::string text(url);
  while (!text.empty() && text.back() == '/') text.pop_back();
  for (std::string_view scheme : {"http://", "https://"}) {
    if (text.size() > scheme.size() && text.starts_with(scheme)) {
      // An address only: a query, fragment or space would leak into the request paths built from it.
      if (text.find_first_of("?# \t\r\n") != std::string::npos) return std::nullopt;
      return text;
    }
  }
  return std::nullopt;
}

std::optional<RunOptions> ParseRunOptions(int argc, const char* const* argv) {
  RunOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--new-account") {
      options.newAccount = true;
    } else if (flag == "--frames") {
      auto value = next();
      auto frames = value ? ParseNumber<int64_t>(*value) : std::nullopt;
      if (!frames || *frames < 0) return std::nullopt;
      options.frames = *frames;
    } else if (flag == "--timeout") {
      auto value = next();
      auto seconds = value ? ParseNumber<double>(*value) : std::nullopt;
      if (!seconds || !(*seconds > 0)) return std::nullopt;
      options.timeoutSeconds = *seconds;
    } else if (flag == "--data" || flag == "--screenshot") {
      auto value = next();
      if (!value || value->empty()) return std::nullopt;
      (flag == "--data" ? options.dataFolder : options.screenshot) = *value;
    } else if (flag == "--exit-when") {
      auto value = next();
      if (!value) return std::nullopt;
      if (*value == "login-screen") {
        options.exitWhen = ExitWhen::LoginScreen;
      } else if (*value == "main-scene") {
        options.exitWhen = ExitWhen::MainScene;
      } else if (*value == "battle-end") {
        options.exitWhen = ExitWhen::BattleEnd;
      } else {
        return std::nullopt;
      }
    } else if (flag == "--battle") {
      auto value = next();
      auto stage = value ? ParseNumber<int64_t>(*value) : std::nullopt;
      if (!stage || *stage <= 0 || *stage > 2147483647) return std::nullopt;
      options.battle = *stage;
    } else if (flag == "--gateway") {
      auto value = next();
      auto base = value ? NormalizeGateway(*value) : std::nullopt;
      if (!base) return std::nullopt;
      options.gateway = *base;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

int RunClient(const RunOptions& options, const std::function<bool()>& stopRequested) {
  engine::ApplicationPaths paths = engine::Application::DesktopPaths(options.dataFolder);
  if (!options.streamingAssets.empty()) paths.streamingAssetsPath = options.streamingAssets;
  engine::Application::SetPaths(std::move(paths));
  engine::Prefs::Open(engine::DiversePlatformPath::GetLocalDataPath());

  // The window draws the UI toolkit; it shows the test template until the login screen exists.
  engine::ui::ClientWindow window;
  const bool windowed = !options.headless && window.Open();
  // The window tells its own size; a headless run's screen is the one asked for (each run sets it afresh).
  if (!windowed) engine::Screen::SetSize(options.screenWidth, options.screenHeight);
  // Headless with a frame count runs on simulated time: the frames take no real time to pace.
  std::unique_ptr<engine::Clock> clock;
  if (!windowed && options.frames) {
    clock = std::make_unique<engine::ManualClock>();
  } else {
    clock = std::make_unique<engine::RealClock>();
  }
  engine::RealClock wall;

  int status = 0;
  // A run starts without the state of an earlier run in this process (tests run several): a first start of the
  // entry object, no SDK account, no package table, no script package taken up.
  app::QoMain::ResetClassState();
  boot::PlatformSdkBridge::ResetClassState();
  boot::QoPanelKTLogin::ResetClassState();
  // The host outlives the engine: objects torn down with the engine still reach it.
  ClientHost host;
  gBattleRun = BattleRun{};
  {
    engine::Engine engine(*clock);
    engine.SetTargetFrameRate(30);
    host.Install(engine);
    app::StartClient(engine, QO_SOURCE_DIR "/content/builtin");  // the application core's entry object
    if (!options.gateway.empty()) UseGateway(options.gateway);
    // Scenes ("Login", the main scene) are templates in the built-in folder.
    auto scenes = std::make_shared<engine::ui::TemplateSceneLoader>(app::AppHost::Current().builtinFolder());
    engine.SetSceneLoader(scenes);
    host.SetNewAccount(options.newAccount);
    host.AttachSdk();
    // The first scene is the login scene; the entry object outlives scene changes.
    if (auto* entry = engine::GameObject::Find("QoMain")) engine::GameObject::DontDestroyOnLoad(entry);
    if (scenes->HasScene(app::Builtin::kLoginScene)) {
      if (auto loaded = engine.LoadScene(app::Builtin::kLoginScene); !loaded)
        core::Logger::LogError("qo-client: " + loaded.error());
    }
    // Headless frames draw only when a screenshot is asked for: into a memory surface of the window's size.
    std::unique_ptr<engine::render::OffscreenBackend> offscreen;
    std::unique_ptr<engine::ui::UiSystem> offscreenUi;
    if (windowed) {
      window.Attach(engine);
      // Without a login scene the window shows the toolkit's test template.
      if (!scenes->HasScene(app::Builtin::kLoginScene))
        window.ShowTemplate(std::string(QO_SOURCE_DIR) + "/content/builtin/ui-test/UiTest.json");
    } else if (!options.screenshot.empty()) {
      auto made = engine::render::OffscreenBackend::Create(options.screenWidth, options.screenHeight);
      if (made) {
        offscreen = std::move(made.value());
        offscreenUi = std::make_unique<engine::ui::UiSystem>(engine, *offscreen);
      } else {
        core::Logger::LogError("qo-client: no offscreen surface for the screenshot: " + made.error());
      }
    }
    const RunOptions::SaveFrame saveFrame = [&](const std::string& path) -> core::Status {
      if (windowed) return window.SaveScreenshot(path);
      if (!offscreen) return core::Fail("no frame is drawn in this run");
      auto picture = offscreen->Screenshot();
      if (!picture) return core::Fail(picture.error());
      return path.ends_with(".png") ? engine::render::SavePng(picture.value(), path)
                                    : engine::render::SaveJpeg(picture.value(), path, 90);
    };
    // The bridge's screenshots read the picture drawn last, from the window or the offscreen surface.
    auto screenBackend = [&]() -> engine::render::RenderBackend* {
      return windowed ? window.backend() : offscreen.get();
    };
    host.sdkBridgeHost().screenSize = [screenBackend] {
      auto* backend = screenBackend();
      const engine::render::SizeI size =
          backend ? backend->OutputSize() : engine::render::SizeI{engine::Screen::width(), engine::Screen::height()};
      return std::pair<int32_t, int32_t>{size.width, size.height};
    };
    host.sdkBridgeHost().saveScreenArea = [screenBackend](int32_t x, int32_t y, int32_t width, int32_t height,
                                                          const std::string& path, int32_t quality) -> core::Status {
      auto* backend = screenBackend();
      if (!backend) return core::Fail("no frame is drawn in this run");
      return engine::render::SaveScreenshotJpeg(*backend, {x, y, width, height}, path, quality);
    };
    bool reported = false;
    int framesToQuit = 2;
    // Headless, nobody presses enter on the login screen: a run that is to reach the main scene (or a fight in it)
    // does it itself.
    bool entered = windowed || (options.exitWhen != ExitWhen::MainScene && options.exitWhen != ExitWhen::BattleEnd) ||
                   !options.pressEnter;
    engine.AddHook(engine::FrameHook::BeforeUpdate, [&] {
      if (stopRequested && stopRequested()) engine.RequestQuit(0);
      if (options.onFrame) options.onFrame(engine, saveFrame);
      if (!entered) entered = ClientHost::EnterGameWhenReady();
      gBattleRun.Frame(options, host);
      // Quits one frame after the state is reached, so that the last picture drawn shows it.
      if (reported && --framesToQuit == 0) engine.RequestQuit(0);
      if (!reported && Reached(options.exitWhen)) {
        reported = true;
        core::Logger::LogInfo("qo-client: reached " + std::string(ExitWhenName(options.exitWhen)));
      }
      if (options.timeoutSeconds && wall.Now() > *options.timeoutSeconds) {
        core::Logger::LogError("qo-client: timed out after " + std::to_string(*options.timeoutSeconds) + " s" +
                               (options.exitWhen == ExitWhen::Never
                                    ? std::string()
                                    : ", before reaching " + std::string(ExitWhenName(options.exitWhen))));
        engine.RequestQuit(1);
      }
    });
    core::Logger::LogInfo(std::string("qo-client start") + (windowed ? "" : " (headless)") + ", data in " +
                          engine::DiversePlatformPath::GetLocalDataPath());
    status = engine.Run(options.frames ? *options.frames : -1);
    if (!options.screenshot.empty()) {
      const core::Status saved = saveFrame(options.screenshot);
      if (saved) {
        core::Logger::LogInfo("qo-client: screenshot saved to " + options.screenshot);
      } else {
        core::Logger::LogError("qo-client: screenshot " + options.screenshot + " not saved: " + saved.error());
      }
    }
    if (options.beforeQuit) options.beforeQuit(engine);
    host.sdkBridgeHost().screenSize = {};
    host.sdkBridgeHost().saveScreenArea = {};
    window.Detach();
    offscreenUi.reset();
    core::Logger::LogInfo("qo-client quit after " + std::to_string(engine.time().frameCount) + " frames, status " +
                          std::to_string(status));
  }
  host.Uninstall();
  engine::Prefs::Save();
  engine::Prefs::Close();
  return status;
}

}  // namespace client
