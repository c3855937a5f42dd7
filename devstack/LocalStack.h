// The whole local stack in one process on loopback (game, content and gateway servers on free ports over a folder of
// signed packages), and the client settings that trust the key the packages were signed with: what tests and
// benchmarks that run the client against the stack start with.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Result.h"
#include "devstack/Accounts.h"
#include "devstack/ContentServer.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "devstack/Gateway.h"
#include "engine/crypto/Ed25519.h"

namespace devstack {

struct LocalStackOptions {
  std::filesystem::path packages;        // the signed packages the content server serves
  std::vector<std::string> horseLights;  // the gateway's marquee texts
  // The world's clock while the stack runs, for the stack and a client in the same process alike (it becomes the
  // process's wall clock); the system clock when empty.
  std::shared_ptr<core::ManualWallClock> clock;
  // Holds the accounts and the world (kept across stacks started on it, as qo-devstack --data); empty: memory.
  std::filesystem::path dataFolder;
  // What new players get beyond the standard start.
  GameWorld::StarterExtras starter;
  // How the game server checks stage fight reports.
  StageFightSettings stageFights;
  // The stage fights' seeds and check values (a uniform 64-bit value each); the system's entropy when empty.
  std::function<uint64_t()> stageFightDraw;
  // The relic strengthening's draws (a uniform 64-bit value each); a random device when empty.
  std::function<uint64_t()> relicDraw;
  // The stone chapters' bout draws (the house's hands, the dice); a random device when empty.
  std::function<uint64_t()> stoneDraw;
  // The martial-soul draws; a random device when empty.
  std::function<uint64_t()> soulDraw;
  // The awakening boxes' drop draws; a random device when empty.
  std::function<uint64_t()> boxDraw;
  // The tally rerolls' draws; a random device when empty.
  std::function<uint64_t()> tallyDraw;
  // The draws' and wheels' stream; empty: a random device.
  std::function<uint64_t()> lotteryDraw;
  // Fight seconds a second of the stack's steady clock: how fast server-run fights stream.
  double fightPace = 1.0;
};

// Test worlds: new players start with every guide behind them (the new-player guide's finished line, the level
// guides done, both branch guides run), so that no guide mask covers the screens a test drives; what the starter
// already gives is kept. A world without this call
// starts its players at line 0, as the stack does for real players.
void FinishGuideForNewPlayers(LocalStackOptions& options);

class LocalStack {
 public:
  // Accounts and world in the data folder or in memory; every server listening on 127.0.0.1 on a port of its own
  // choosing.
  static core::Result<std::unique_ptr<LocalStack>> Start(const LocalStackOptions& options);
  ~LocalStack();
  LocalStack(const LocalStack&) = delete;
  LocalStack& operator=(const LocalStack&) = delete;

  std::shared_ptr<Accounts> accounts;
  std::shared_ptr<GameWorld> world;
  std::unique_ptr<GameServer> game;
  std::unique_ptr<ContentServer> content;
  std::unique_ptr<Gateway> gateway;
  std::shared_ptr<core::ManualWallClock> clock;  // the option's clock, when one was given

 private:
  LocalStack() = default;
  std::unique_ptr<core::WallClock::ScopedDefault> installedClock_;
};

// Writes `dataFolder`/settings.json so that the client trusts the boot script and packages signed with `key`.
core::Status WriteClientTrust(const std::filesystem::path& dataFolder, const engine::crypto::Ed25519Seed& key);

}  // namespace devstack
