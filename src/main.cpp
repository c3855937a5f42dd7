// The client's entry: parses the command line, runs the client (headless or in a window) and quits.

#include <atomic>
#include <csignal>
#include <iostream>

#include "client/ClientRun.h"

namespace {

std::atomic<bool> gStopSignal{false};
extern "C" void OnStopSignal(int) {
  gStopSignal = true;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = client::ParseRunOptions(argc, argv);
  if (!options) {
    std::cerr << client::kUsage;
    return 2;
  }
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  return client::RunClient(*options, [] { return gStopSignal.load(); });
}
