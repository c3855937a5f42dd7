// The client's entry: parses the command line, starts the engine, runs frames (headless or in a window), quits.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/ClientStart.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/ClientWindow.h"

namespace {

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> timeoutSeconds;
  std::string dataFolder;
};

constexpr std::string_view kUsage =
    "usage: qo-client [--headless] [--frames N] [--data DIR] [--timeout SECONDS]\n"
    "                 [--screenshot FILE] [--exit-when login-screen|main-scene] [--gateway URL]\n";

std::atomic<bool> gStopSignal{false};
extern "C" void OnStopSignal(int) { gStopSignal = true; }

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

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto next = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (flag == "--headless") {
      options.headless = true;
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
    } else if (flag == "--data") {
      auto value = next();
      if (!value || value->empty()) return std::nullopt;
      options.dataFolder = *value;
    } else if (flag == "--screenshot" || flag == "--exit-when" || flag == "--gateway") {
      if (!next()) return std::nullopt;
      core::Logger::LogWarning("qo-client: " + flag + " is not available in this build; ignored");
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = ParseOptions(argc, argv);
  if (!parsed) {
    std::cerr << kUsage;
    return 2;
  }
  const Options& options = *parsed;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  engine::Application::SetPaths(engine::Application::DesktopPaths(options.dataFolder));
  engine::Prefs::Open(engine::DiversePlatformPath::GetLocalDataPath());

  // The window draws the UI toolkit; it shows the test template until the login screen exists.
  engine::ui::ClientWindow window;
  const bool windowed = !options.headless && window.Open();
  // Headless with a frame count runs on simulated time: the frames take no real time to pace.
  std::unique_ptr<engine::Clock> clock;
  if (!windowed && options.frames) {
    clock = std::make_unique<engine::ManualClock>();
  } else {
    clock = std::make_unique<engine::RealClock>();
  }
  engine::RealClock wall;

  int status = 0;
  {
    engine::Engine engine(*clock);
    engine.SetTargetFrameRate(30);
    app::StartClient(engine, QO_SOURCE_DIR "/content/builtin");  // the application core's entry object
    if (windowed) {
      window.Attach(engine);
      window.ShowTemplate(std::string(QO_SOURCE_DIR) + "/content/builtin/ui-test/UiTest.json");
    }
    engine.AddHook(engine::FrameHook::BeforeUpdate, [&engine, &wall, &options] {
      if (gStopSignal) engine.RequestQuit(0);
      if (options.timeoutSeconds && wall.Now() > *options.timeoutSeconds) {
        core::Logger::LogError("qo-client: timed out after " + std::to_string(*options.timeoutSeconds) + " s");
        engine.RequestQuit(1);
      }
    });
    core::Logger::LogInfo(std::string("qo-client start") + (windowed ? "" : " (headless)") + ", data in " +
                          engine::DiversePlatformPath::GetLocalDataPath());
    status = engine.Run(options.frames ? *options.frames : -1);
    window.Detach();
    core::Logger::LogInfo("qo-client quit after " + std::to_string(engine.time().frameCount) + " frames, status " +
                          std::to_string(status));
  }
  engine::Prefs::Save();
  engine::Prefs::Close();
  return status;
}
