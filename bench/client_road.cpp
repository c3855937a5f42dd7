// Start to main scene: the headless client run in-process against the local stack on loopback (signed content
// built once, gateway, content and game servers), from its start until the loading screen has handed over to the
// main scene: a first start (an empty data folder: every package downloaded) and a later one (the packages
// cached). The goal it is measured against is three seconds ("goal_ratio" below 1 meets it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/ClientRun.h"
#include "core/Log.h"
#include "devstack/LocalStack.h"
#include "engine/crypto/Ed25519.h"
#include "tests/client/CheckoutContent.h"

namespace client {
namespace {

namespace fs = std::filesystem;

constexpr double kGoalSeconds = 3.0;

// The stack and the signed content, made once for every run of the benchmark.
struct Stack {
  fs::path root = fs::temp_directory_path() / ("qo-bench-road-" + std::to_string(::getpid()));
  engine::crypto::Ed25519Seed key{};
  std::unique_ptr<devstack::LocalStack> servers;
  std::string error;

  Stack() {
    fs::remove_all(root);
    key.fill(7);
    if (auto built = clienttest::BuildCheckoutContent(root, key); !built) {
      error = built.error();
      return;
    }
    devstack::LocalStackOptions stackOptions;
    stackOptions.packages = root / "packages";
    devstack::FinishGuideForNewPlayers(stackOptions);
    auto started = devstack::LocalStack::Start(stackOptions);
    if (!started) {
      error = started.error();
      return;
    }
    servers = std::move(started.value());
  }
  ~Stack() {
    servers.reset();
    fs::remove_all(root);
  }

  // A data folder of its own with the settings that trust the content's key.
  std::string FreshDataFolder(int run) const {
    const fs::path data = root / ("data" + std::to_string(run));
    fs::remove_all(data);
    if (auto trusted = devstack::WriteClientTrust(data, key); !trusted)
      std::fprintf(stderr, "%s\n", trusted.error().c_str());
    return data.string();
  }
};

// One run to the main scene; its seconds, or a negative number when it did not get there.
double RunToMainScene(const Stack& stack, const std::string& dataFolder) {
  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = 30;
  options.exitWhen = ExitWhen::MainScene;
  options.dataFolder = dataFolder;
  options.streamingAssets = (stack.root / "assets").string();
  options.gateway = stack.servers->gateway->BaseUrl();
  core::LogSink::Capture quiet;  // the client's log stays out of the report
  const auto start = std::chrono::steady_clock::now();
  const int status = RunClient(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

// Argument 0: a first start (empty data folder, every package downloaded). Argument 1: a later start, the
// packages already in the cache and the server remembered.
void BM_StartToMainScene(benchmark::State& state) {
  static Stack stack;
  if (!stack.error.empty()) {
    state.SkipWithError(stack.error.c_str());
    return;
  }
  const bool warm = state.range(0) == 1;
  static int runs = 0;
  const std::string warmFolder = warm ? stack.FreshDataFolder(runs++) : std::string();
  if (warm && RunToMainScene(stack, warmFolder) < 0) {
    state.SkipWithError("the priming run did not reach the main scene");
    return;
  }
  int timed = 0;
  double total = 0;
  for (auto _ : state) {
    const double seconds = RunToMainScene(stack, warm ? warmFolder : stack.FreshDataFolder(runs++));
    if (seconds < 0) {
      state.SkipWithError("the client did not reach the main scene");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
    ++timed;
  }
  const double mean = timed > 0 ? total / timed : 0;
  state.counters["seconds"] = mean;
  state.counters["goal_s"] = kGoalSeconds;
  state.counters["goal_ratio"] = mean / kGoalSeconds;
}
BENCHMARK(BM_StartToMainScene)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace client
