// One run of the client: options from the command line, the engine with the final host, the frame loop and the
// exit conditions (frame count, reached state, time-out, signal), the screenshot on exit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace engine {
class Engine;
}

namespace client {

enum class ExitWhen { Never, LoginScreen, MainScene, BattleEnd };

struct RunOptions {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> timeoutSeconds;
  std::string dataFolder;
  std::string screenshot;  // PNG (or JPEG for another extension) of the last frame, written on exit
  ExitWhen exitWhen = ExitWhen::Never;
  // Base address of the gateway ("http://127.0.0.1:PORT"): its Gateway.php and ServerState.php replace the
  // settings' addresses for this run.
  std::string gateway;
  // Signs up a new account (a new player) rather than the one the data folder keeps.
  bool newAccount = false;
  // In the main scene, fights this stage (sends what the stage panel sends, 1201 with "atkCount" 0).
  std::optional<int64_t> battle;

  // For in-process runs (tests): the built-in assets folder (boot picture) instead of the one next to the
  // program, a hand in every frame and a look at the running engine before it quits.
  std::string streamingAssets;
  std::function<void(engine::Engine&)> beforeQuit;
  // Writes the frame drawn last to a PNG (or JPEG for another extension); fails when no frame is drawn (a
  // headless run draws only when it has a screenshot file).
  using SaveFrame = std::function<core::Status(const std::string& path)>;
  // Once a frame, before the update (a test's player).
  std::function<void(engine::Engine&, const SaveFrame&)> onFrame;
  // A headless run that is to reach the main scene presses enter on the login screen itself; off when the
  // player in `onFrame` does it.
  bool pressEnter = true;
  // The screen a headless run lays its interface out for and draws on, in pixels.
  int screenWidth = 960;
  int screenHeight = 640;
};

inline constexpr std::string_view kUsage =
    "usage: qo-client [--headless] [--frames N] [--data DIR] [--timeout SECONDS]\n"
    "                 [--screenshot FILE] [--exit-when login-screen|main-scene] [--gateway URL]\n"
    "                 [--new-account] [--battle STAGE] [--exit-when battle-end]\n";

// Null for a malformed command line (unknown flag, missing or bad value).
std::optional<RunOptions> ParseRunOptions(int argc, const char* const* argv);

// The gateway base without a trailing '/', or nothing when it is not an http(s) address.
std::optional<std::string> NormalizeGateway(std::string_view url);

// Runs the client until it quits; returns the exit status (0, or 1 when the time-out came first).
// `stopRequested`, polled once a frame, ends the run with status 0 (signals).
int RunClient(const RunOptions& options, const std::function<bool()>& stopRequested = {});

}  // namespace client
