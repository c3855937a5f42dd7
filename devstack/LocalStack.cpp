// The in-process local stack for tests and benchmarks.
#include "devstack/LocalStack.h"

#include <fstream>

#include "engine/crypto/Digest.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GuideRules.h"

namespace devstack {

// Brings up accounts, world, game server, content server and gateway in one process, and also
// prepares the options and client settings that runs against them need. The order matters: the
// clock is installed before the world opens, and the gateway comes last because it is handed the
// game server's port and the content server's package descriptors and image address. A failing
// step returns its error, and the half-built stack is then destroyed, its destructor stopping the
// servers made so far. The servers share the same accounts and world objects.
core::Result<std::unique_ptr<LocalStack>> LocalStack::Start(const LocalStackOptions& options) {
  std::unique_ptr<LocalStack> stack(new LocalStack());
  // First: the world's opening day and the accounts' times come from it.
  if (options.clock) {
    // The stack keeps its own share of the clock, so the object outlives its installation as the
    // process's default even if the caller lets go of it.
    stack->clock = options.clock;
    stack->installedClock_ = std::make_unique<core::WallClock::ScopedDefault>(*options.clock);
  }
  std::string accountsFile, worldFile;
  // Without a folder both names stay empty and no directory is made. With one, the folder must
  // exist before the two files are opened in it.
  if (!options.dataFolder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.dataFolder, error);
    if (error) return core::Fail("cannot make " + options.dataFolder.string() + ": " + error.message());
    accountsFile = (options.dataFolder / std::string(kAccountsFileName)).string();
    worldFile = (options.dataFolder / std::string(kWorldFileName)).string();
  }
  auto accounts = Accounts::Open(accountsFile);
  if (!accounts) return core::Fail("accounts: " + accounts.error());
  stack->accounts = std::move(accounts.value());
  auto world = GameWorld::Open(worldFile);
  if (!world) return core::Fail("world: " + world.error());
  stack->world = std::shared_ptr<GameWorld>(std::move(world.value()));
  stack->world->SetStarterExtras(options.starter);
  GameServerOptions game;
  game.stageFights = options.stageFights;
  game.stageFightDraw = options.stageFightDraw;
  game.relicDraw = options.relicDraw;
  game.stoneDraw = options.stoneDraw;
  game.soulDraw = options.soulDraw;
  game.boxDraw = options.boxDraw;
  game.tallyDraw = options.tallyDraw;
  game.lotteryDraw = options.lotteryDraw;
  game.fightPace = options.fightPace;
  stack->game = std::make_unique<GameServer>(stack->world, stack->accounts, std::move(game));
  // Port 0 lets the system choose a free port, so several stacks can run side by side. The real
  // number comes back from Start and is what the gateway lists below.
  auto gamePort = stack->game->Start(0);
  if (!gamePort) return core::Fail("game server: " + gamePort.error());
  auto content = ContentServer::Open(options.packages);
  if (!content) return core::Fail("content server: " + content.error());
  stack->content = std::move(content.value());
  if (auto port = stack->content->Start(0); !port) return core::Fail("content server: " + port.error());

  GatewayOptions gateway;
  GatewayServer listed;
  listed.ports = {gamePort.value()};
  gateway.servers.push_back(listed);
  gateway.packages = stack->content->Descriptors();
  gateway.imagePath = stack->content->ImageBaseUrl();
  gateway.horseLights = options.horseLights;
  stack->gateway = std::make_unique<Gateway>(gateway, stack->accounts);
  if (auto port = stack->gateway->Start(0); !port) return core::Fail("gateway: " + port.error());
  return stack;
}

LocalStack::~LocalStack() {
  // Stops in the reverse order of starting, the gateway first so that it no longer points clients
  // at servers that are going away. The null tests are needed because Start can fail before all
  // three exist.
  if (gateway) gateway->Stop();
  if (content) content->Stop();
  if (game) game->Stop();
  installedClock_.reset();  // after the servers: none of their threads reads it any more
}

void FinishGuideForNewPlayers(LocalStackOptions& options) {
  // Edits the caller's options in place, so it has to run before Start, which hands the starter to
  // the world. Calling it twice changes nothing more, since each entry is set only when absent.
  core::Value& members = options.starter.accountMembers;
  if (!members.IsMap()) members = core::Value::MakeMap();
  namespace guide = game::rules::guide;
  const std::string field(game::rules::account::guideStep);
  if (!members.AsMap().Get(field)) members.AsMap().Set(field, core::Value(guide::kFinishedLine));
  // The level guides done and both branch guides run, unless the starter says otherwise (the entries join the
  // start's own "values").
  core::Value& values = options.starter.accountValues;
  // A starter without a values map gets an empty one here, because AsMap below needs a map. The
  // mark and the bits are tested separately, so a starter may fix one and still receive the other.
  if (!values.IsMap()) values = core::Value::MakeMap();
  const std::string mark(guide::kLevelGuideMarkEntry), bits(guide::kBranchGuideBitsEntry);
  if (!values.AsMap().Get(mark)) values.AsMap().Set(mark, core::Value(guide::kLevelGuidesDone));
  if (!values.AsMap().Get(bits))
    values.AsMap().Set(bits, core::Value(guide::kAllianceBranchBit | guide::kGeneralsBranchBit));
}

// Derives the public key from the seed and writes only that public key, once for the boot script
// and once for the packages. An existing settings file is replaced as a whole, so other settings
// in it are lost.
core::Status WriteClientTrust(const std::filesystem::path& dataFolder, const engine::crypto::Ed25519Seed& key) {
  std::error_code error;
  std::filesystem::create_directories(dataFolder, error);
  if (error) return core::Fail("cannot make " + dataFolder.string() + ": " + error.message());
  const std::string publicKey = engine::crypto::ToHex(engine::crypto::Ed25519PublicKeyFromSeed(key));
  std::ofstream out(dataFolder / "settings.json", std::ios::trunc);
  // The key is hex text, so it needs no JSON escaping.
  out << "{\"bootScriptPublicKey\": \"" << publicKey << "\", \"packagePublicKey\": \"" << publicKey << "\"}";
  // This also catches a file that could not be opened: the stream is then already in its failed
  // state and the output above did nothing.
  if (!out) return core::Fail("cannot write " + (dataFolder / "settings.json").string());
  return {};
}

}  // namespace devstack
