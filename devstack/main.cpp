// qo-devstack: the local game stack (login gateway, content server, game server) on 127.0.0.1.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "devstack/Accounts.h"
#include "devstack/ContentServer.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/Gateway.h"
#include "devstack/StackClock.h"

namespace {

// Parses the command line, opens the accounts and the world, starts the chosen servers, then reads
// clock commands from stdin until it ends or a signal sets gStop. The game server and the gateway
// share one accounts object, while the world goes to the game server alone. Servers start in the
// order game, content, gateway, because the gateway's options are filled from the other two. A
// reported failure before the loop returns 2 through Usage; leaving the loop stops the servers and
// returns 0.
std::atomic<bool> gStop{false};
// A signal handler may do very little, so it only stores the flag and leaves the stopping to
// main's loop.
void OnSignal(int) {
  gStop = true;
}

// A port that was not given differs from port 0: the content server and the gateway start only
// when their port holds a value.
struct Flags {
  std::optional<int> gatewayPort;
  std::optional<int> contentPort;
  std::optional<int> gamePort;
  std::string data;
  std::string content;
  std::vector<std::pair<std::string, std::string>> allowed;
  std::optional<int64_t> clock;  // the world's clock starts here (Unix seconds) instead of the system's time
  std::optional<uint64_t> seed;  // the draws' and wheels' stream starts here instead of a random device
};

int Usage(const std::string& problem) {
  std::cerr << "qo-devstack: " << problem << "\n"
            << "usage: qo-devstack [--gateway-port P] [--content-port P] [--game-port P] [--data DIR] "
               "[--content DIR] [--allow-account NAME:TOKEN] [--clock UNIX] [--seed N]\n"
            << "stdin lines: \"clock +S\" moves the world's clock S seconds on, \"clock =UNIX\" sets it; both print "
               "\"clock UNIX\"\n";
  return 2;
}

// Five digits at most keep stoi in range, which leaves only the upper bound to test: "65535"
// passes, "70000" does not. A sign or a space is refused as well.
std::optional<int> ParsePort(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int port = std::stoi(text);
  return port <= 65535 ? std::optional<int>(port) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Flags flags;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the outer loop does not read it as a flag.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--gateway-port" || arg == "--content-port" || arg == "--game-port") {
      auto text = value();
      auto port = text ? ParsePort(*text) : std::nullopt;
      if (!port) return Usage(arg + " needs a port from 0 to 65535");
      (arg == "--gateway-port"   ? flags.gatewayPort
       : arg == "--content-port" ? flags.contentPort
                                 : flags.gamePort) = port;
    } else if (arg == "--data" || arg == "--content") {
      auto text = value();
      if (!text) return Usage(arg + " needs a folder");
      (arg == "--data" ? flags.data : flags.content) = *text;
    } else if (arg == "--allow-account") {
      auto text = value();
      // The first colon splits, so bob:a:b gives the name bob and the token a:b. A missing
      // argument leaves npos here and is refused together with an empty name or token.
      size_t colon = text ? text->find(':') : std::string::npos;
      if (colon == std::string::npos || colon == 0 || colon + 1 == text->size()) {
        return Usage("--allow-account needs NAME:TOKEN");
      }
      flags.allowed.emplace_back(text->substr(0, colon), text->substr(colon + 1));
    } else if (arg == "--clock") {
      auto text = value();
      flags.clock = text ? devstack::ParseUnixSeconds(*text) : std::nullopt;
      if (!flags.clock) return Usage("--clock needs a Unix second");
    } else if (arg == "--seed") {
      auto text = value();
      // Nineteen digits at most, because 9999999999999999999 still fits in 64 unsigned bits, while
      // a twenty-digit number can make stoull throw.
      if (!text || text->empty() || text->size() > 19 || text->find_first_not_of("0123456789") != std::string::npos)
        return Usage("--seed needs a whole number");
      flags.seed = std::stoull(*text);
    } else {
      return Usage("unknown argument " + arg);
    }
  }
  // One clock for the whole stack: manual from the flag's second, else from the system's time; the operator's
  // clock lines move it.
  core::ManualWallClock clock(
      core::Ticks::FromUnixSeconds(flags.clock.value_or(core::WallClock::Default().NowUnixSeconds())));
  // Stays empty without --clock, until a clock line gets an answer. It is declared after the clock
  // and before the servers, so on return the servers are destroyed first, then this, then the
  // clock.
  std::optional<core::WallClock::ScopedDefault> installedClock;
  if (flags.clock) installedClock.emplace(clock);
  if (flags.content.empty()) flags.content = std::string(QO_BINARY_DIR) + "/packages";

  std::string accountsFile, worldFile;
  if (!flags.data.empty()) {
    std::error_code error;
    // With the error_code overload a failure comes back as a message for Usage instead of an
    // exception; a folder that already exists is no error.
    std::filesystem::create_directories(flags.data, error);
    if (error) return Usage("cannot create " + flags.data + ": " + error.message());
    accountsFile = (std::filesystem::path(flags.data) / std::string(devstack::kAccountsFileName)).string();
    worldFile = (std::filesystem::path(flags.data) / std::string(devstack::kWorldFileName)).string();
  }
  auto accounts = devstack::Accounts::Open(accountsFile);
  if (!accounts) return Usage(accounts.error());
  std::shared_ptr<devstack::Accounts> sharedAccounts(std::move(accounts.value()));
  for (const auto& [name, token] : flags.allowed) {
    if (auto status = sharedAccounts->Admit(name, token); !status) return Usage(status.error());
  }
  auto world = devstack::GameWorld::Open(worldFile);
  if (!world) return Usage(world.error());
  std::shared_ptr<devstack::GameWorld> sharedWorld(std::move(world.value()));
  // A new player of the running stack creates the role first, as the game has it.
  if (auto status = sharedWorld->SetNewPlayersCreateRole(true); !status) return Usage(status.error());

  // Installed before any server starts, so a signal during startup is kept in gStop and ends the
  // loop at its first test.
  signal(SIGTERM, OnSignal);
  signal(SIGINT, OnSignal);
  // Writing to a connection the other side has closed would otherwise end the whole process;
  // ignored, the write fails with an error instead.
  signal(SIGPIPE, SIG_IGN);

  // The game server first: the gateway lists its port.
  std::unique_ptr<devstack::GameServer> game;
  int gamePort = 0;
  // A gateway port alone is enough to start the game server, which then gets port 0. The gateway
  // is given the port that Start returned, not the one asked for.
  if (flags.gamePort || flags.gatewayPort) {
    devstack::GameServerOptions options;
    // The generator sits behind a shared_ptr so that copies of the lambda go on with one stream
    // instead of each replaying it from the seed.
    if (flags.seed)
      options.lotteryDraw = [random = std::make_shared<std::mt19937_64>(*flags.seed)] { return (*random)(); };
    game = std::make_unique<devstack::GameServer>(sharedWorld, sharedAccounts, std::move(options));
    auto started = game->Start(flags.gamePort.value_or(0));
    if (!started) return Usage(started.error());
    gamePort = started.value();
    std::cout << "game 127.0.0.1:" << gamePort << std::endl;
  }
  std::unique_ptr<devstack::ContentServer> content;
  if (flags.contentPort) {
    auto opened = devstack::ContentServer::Open(flags.content);
    if (!opened) return Usage(opened.error());
    content = std::move(opened.value());
    auto started = content->Start(*flags.contentPort);
    if (!started) return Usage(started.error());
    std::cout << "content " << content->BaseUrl() << std::endl;
  }
  std::unique_ptr<devstack::Gateway> gateway;
  if (flags.gatewayPort) {
    devstack::GatewayOptions options;
    devstack::GatewayServer server;
    server.ports = {gamePort};
    options.servers.push_back(server);
    // Needs the content server already started above; without one the gateway keeps the default
    // packages and image path of its options.
    if (content) {
      options.packages = content->Descriptors();
      options.imagePath = content->ImageBaseUrl();  // the loading screen's backgrounds
    }
    gateway = std::make_unique<devstack::Gateway>(options, sharedAccounts);
    auto started = gateway->Start(*flags.gatewayPort);
    if (!started) return Usage(started.error());
    std::cout << "gateway " << gateway->BaseUrl() << std::endl;
  }

  // Serve until stdin closes or a signal arrives; stdin's lines are the operator's clock commands.
  std::string pending;
  while (!gStop) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    // The timeout makes the loop look at gStop at least every 200 ms while idle, even if a signal
    // lands just before poll begins to wait.
    int ready = ::poll(&input, 1, 200);
    if (ready > 0) {
      char buffer[256];
      ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
      // End of input shows up as a readable stdin whose read gives 0.
      if (n <= 0) break;
      pending.append(buffer, static_cast<size_t>(n));
      // One read may hold several lines or part of one: after "clock +5\nclo" the first line is
      // applied and "clo" waits for more bytes.
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        // Until the first clock line the stack runs on the system's time, which the manual clock then takes over.
        if (!installedClock) clock.SetUtcTicks(core::WallClock::Default().NowUtcTicks());
        auto answer = devstack::ApplyClockLine(std::string_view(pending).substr(0, end), clock);
        // The erase is the for loop's step, so continue still removes the line that got no answer.
        if (!answer) continue;
        if (!installedClock) installedClock.emplace(clock);
        if (answer->ok()) {
          // Runs before the answer is printed, so whoever waits for that output line knows the
          // call has returned.
          if (game) game->RollOnlinePlayers();
          std::cout << answer->value() << std::endl;
        } else {
          std::cerr << "qo-devstack: " << answer->error() << std::endl;
        }
      }
      if (pending.size() > 4096) pending.clear();  // no line is that long
    } else if (ready < 0 && errno != EINTR) {
      break;
    }
  }
  // The reverse of the start order: the gateway goes down before the servers it points clients to.
  if (gateway) gateway->Stop();
  if (content) content->Stop();
  if (game) game->Stop();
  return 0;
}
