// The loading screen's surroundings against the stack: signed packages fetched through the cache into the
// resource manager (and refused under another key), the connection and the SDK login, the way back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/AppHost.h"
#include "app/AppSettings.h"
#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "boot/ServerList.h"
#include "client/CheckoutContent.h"
#include "client/ClientHost.h"
#include "client/ClientLoading.h"
#include "client/ClientScripts.h"
#include "devstack/Accounts.h"
#include "devstack/ContentServer.h"
#include "devstack/GameServer.h"
#include "devstack/GameWorld.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/assets/ContentPacker.h"
#include "engine/crypto/Digest.h"
#include "net/NetObject.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"
#include "tools/pack/ContentBuild.h"

namespace client {
namespace {

namespace fs = std::filesystem;

// Runs the client's fetching, connecting and login code against local devstack servers. SetUp
// packs the checkout's content, signs it with key_, serves it and installs the host. Tests that
// fetch choose with UseKey which public key the client accepts, then take each package through
// StartFetch and PollFetch until an answer comes, and register it; a fetch or registration reports
// success as an empty text. Settings, loaded packages and the connection registry are
// process-wide, so TearDown restores or clears them once the host and engine are gone.
class ClientLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs at the same time out of each other's folders; what an earlier run
    // with the same id left is removed next.
    root_ = fs::temp_directory_path() / ("qo-client-loading-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    key_.fill(3);
    auto built = clienttest::BuildCheckoutContent(root_, key_);
    ASSERT_TRUE(built) << built.error();
    auto server = devstack::ContentServer::Open(root_ / "packages");
    ASSERT_TRUE(server) << server.error();
    content_ = std::move(server.value());
    ASSERT_TRUE(content_->Start(0));

    engine::ApplicationPaths paths = engine::Application::DesktopPaths((root_ / "data").string());
    engine::Application::SetPaths(paths);
    // Taken before a test calls UseKey, so TearDown can restore the settings that were in force
    // when the test began.
    saved_ = app::AppSettings::Current();
    host_.Install(*engine_);
  }
  void TearDown() override {
    host_.Uninstall();
    engine_.reset();
    app::AppSettings::SetCurrent(saved_);
    boot::QoResourceManager::UnloadPackages(false);
    // Null when SetUp stopped at a failed assertion, since GoogleTest runs TearDown even then;
    // game_ is set by the login test alone.
    if (content_) content_->Stop();
    if (game_) game_->Stop();
    net::NetObject::ClearRegistry();
    net::NetTcpConnection::ClearSendQueue();
    boot::PlatformSdkBridge::ResetClassState();
    fs::remove_all(root_);
  }

  void UseKey(const engine::crypto::Ed25519Seed& seed) {
    // Starts from the saved settings, not the current ones, so a second call replaces the first
    // key and changes nothing else.
    app::AppSettings settings = saved_;
    settings.packagePublicKey = engine::crypto::ToHex(engine::crypto::Ed25519PublicKeyFromSeed(seed));
    app::AppSettings::SetCurrent(settings);
  }
  std::optional<boot::AssetContent> Listed(engine::assets::ContentPackageKind kind) {
    for (const auto& descriptor : content_->Descriptors())
      if (descriptor.kind == kind) return boot::CreateAssetContent(descriptor.text, {}, "");
    return std::nullopt;
  }
  // Polls the fetch as the loading screen's frames do; the error text once done.
  std::optional<std::string> Fetch(ClientLoading& loading, engine::assets::ContentPackageKind kind,
                                   const boot::AssetContent& package) {
    // Callers get three outcomes: no value when ten seconds pass without an answer, an empty text
    // for success, and a message for a failure. They therefore assert the value before they look
    // at the text.
    loading.StartFetch(kind, package);
    // Real time, not the engine's manual clock, because the package comes from a server that does
    // not follow that clock.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (auto done = loading.PollFetch()) return done;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
  }

  fs::path root_;
  engine::crypto::Ed25519Seed key_{};
  app::AppSettings saved_;
  engine::ManualClock clock_;
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(clock_);
  ClientHost host_;
  std::unique_ptr<devstack::ContentServer> content_;
  std::unique_ptr<devstack::GameServer> game_;
};

TEST_F(ClientLoadingTest, ASignedPackageReachesTheResourceManagerAndAnotherKeysIsRefused) {
  auto interface = Listed(engine::assets::ContentPackageKind::Interface);
  ASSERT_TRUE(interface);
  {
    // Seed bytes of 4 against the 3 that signed the packages, so the public key in the settings
    // does not belong to their signatures.
    engine::crypto::Ed25519Seed other{};
    other.fill(4);
    UseKey(other);
    ClientLoading loading(host_);
    loading.ConfigureCache(60, 0);
    auto error = Fetch(loading, engine::assets::ContentPackageKind::Interface, *interface);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    // Registering after a refused fetch has to fail as well, so an ignored fetch error still
    // brings nothing into the resource manager.
    EXPECT_FALSE(loading.RegisterFetched(engine::assets::ContentPackageKind::Interface, *interface).empty());
    EXPECT_TRUE(boot::QoResourceManager::abInterfaces.empty());
  }
  UseKey(key_);
  ClientLoading loading(host_);
  loading.ConfigureCache(60, 0);
  ASSERT_TRUE(loading.CacheReady());
  auto error = Fetch(loading, engine::assets::ContentPackageKind::Interface, *interface);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, "");
  EXPECT_EQ(loading.RegisterFetched(engine::assets::ContentPackageKind::Interface, *interface), "");
  EXPECT_EQ(boot::QoResourceManager::abInterfaces.size(), 1u);
  EXPECT_TRUE(loading.IsCached(interface->url, interface->ver));
}

TEST_F(ClientLoadingTest, ConnectsAndLogsInWithTheSdkAccount) {
  auto accounts = devstack::Accounts::Open("");
  ASSERT_TRUE(accounts);
  std::shared_ptr<devstack::Accounts> shared(std::move(accounts.value()));
  ASSERT_TRUE(shared->Admit("wire2", "token-of-wire2-for-the-test"));
  auto world = devstack::GameWorld::Open("");
  ASSERT_TRUE(world);
  game_ =
      std::make_unique<devstack::GameServer>(std::shared_ptr<devstack::GameWorld>(std::move(world.value())), shared);
  auto port = game_->Start(0);
  ASSERT_TRUE(port);
  auto& global = app::QoMain::gGlobal();
  global.gServerHost = "127.0.0.1";
  // The server was started on port 0, so the client has to be told the port it really got.
  global.gServerPort = port.value();
  host_.RegisterRpcSecrets(global);
  host_.InitSdk();
  boot::PlatformSdkBridge::loginName = "wire2";
  boot::PlatformSdkBridge::loginPassword = "token-of-wire2-for-the-test";

  ClientLoading loading(host_);
  // Stands in for the frame loop: handles decoded packets, sends what is queued, then tests the
  // condition, for ten seconds at most. A false result means the time ran out.
  auto pump = [&](const std::function<bool()>& until) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      host_.ProcessDecodedPackets();
      if (global.gConnection) global.gConnection->SendToService();
      if (until()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  };
  EXPECT_FALSE(loading.ConnectedWithCipher());
  loading.Connect();
  ASSERT_TRUE(pump([&] { return loading.ConnectedWithCipher(); }));
  // Raised by hand before the login, so that its fall shows the server's data has arrived; left
  // false, that half of the condition would hold from the start.
  net::NetSignals::Instance().waittingDataSynFromServer = true;
  loading.StartLogin();
  ASSERT_TRUE(pump([&] { return !global.gPlayer.IsNull() && !net::NetSignals::Instance().waittingDataSynFromServer; }));
  // The player sits in the process-wide global, so it is cleared for the tests that follow.
  global.gPlayer = core::Value();
  EXPECT_FALSE(loading.MainSceneProgress());  // nothing before the load starts
}

// The login screen's script packages: a plain one, a wrapped one and a wrapped, scrambled one, each fetched
// through the signed cache and registered as the script package whose class texts the script loader reads.
TEST_F(ClientLoadingTest, ScriptPackagesPlainWrappedAndScrambledBecomeTheScriptPackage) {
  const fs::path content = root_ / "scripts-content";
  struct Made {
    std::string name;
    std::string manifest;
  };
  const Made made[] = {{"plain", R"({"version": 1})"},
                       {"wrapped", R"({"version": 1, "bin": true})"},
                       {"scrambled", R"({"version": 1, "bin": true, "scrambled": true})"}};
  for (const auto& m : made) {
    fs::create_directories(content / "Cs" / m.name);
    std::ofstream(content / "Cs" / m.name / "package.json") << m.manifest;
    // The text carries the package's name, as in class Probeplain {}, so one package's script
    // cannot pass for another's.
    std::ofstream(content / "Cs" / m.name / ("Probe" + m.name + ".qs")) << "class Probe" << m.name << " {}";
  }
  engine::assets::PackOptions pack;
  pack.content = content;
  pack.out = root_ / "scripts-out";
  pack.signingKey = key_;
  pack.scrambleKeyNumber = 0;
  auto packed = engine::assets::PackContent(pack);
  ASSERT_TRUE(packed) << packed.error();
  auto server = devstack::ContentServer::Open(pack.out);
  ASSERT_TRUE(server) << server.error();
  ASSERT_TRUE((*server)->Start(0));
  // Kept equal to the packer's scrambleKeyNumber above; the scrambled package needs both sides on
  // the same number.
  app::QoMain::gGlobal().SetInt("Num", 0);
  UseKey(key_);

  ClientScripts scripts(host_.loading());
  for (const auto& descriptor : (*server)->Descriptors()) {
    auto package = boot::CreateAssetContent(descriptor.text, {}, "");
    ASSERT_TRUE(package);
    scripts.StartFetch(*package);
    std::optional<std::string> error;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends at the first answer or after ten seconds; error still has no value on a timeout, which
    // the assertion after the loop tells apart from a failed fetch.
    while (!error && std::chrono::steady_clock::now() < end) {
      error = scripts.PollFetch();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(error) << package->fileName;
    ASSERT_EQ(*error, "") << package->fileName;
    ASSERT_EQ(scripts.RegisterScripts(*package), "") << package->fileName;
    // The file name up to its first dot is the package folder's name, so plain leads to the class
    // Probeplain.
    std::string name = package->fileName.substr(0, package->fileName.find('.'));
    EXPECT_EQ(app::AppHost::Current().LoadScriptPackageText("Probe" + name), "class Probe" + name + " {}") << name;
  }
  (*server)->Stop();
}

// Content packages as the loading screen's passes fetch them: plain, wrapped ("bin"), wrapped and scrambled, and
// the client's own built-in (streaming-assets) copy of one; each is registered under its kind, none fails.
TEST_F(ClientLoadingTest, WrappedAndBuiltInContentPackagesAreRegisteredUnderTheirKind) {
  const fs::path content = root_ / "interface-content";
  struct Made {
    std::string name;
    std::string manifest;
  };
  const Made made[] = {{"plain", R"({"version": 1})"},
                       {"wrapped", R"({"version": 1, "bin": true})"},
                       {"scrambled", R"({"version": 1, "bin": true, "scrambled": true})"}};
  for (const auto& m : made) {
    fs::create_directories(content / "Interface" / m.name);
    std::ofstream(content / "Interface" / m.name / "package.json") << m.manifest;
    std::ofstream(content / "Interface" / m.name / ("Panel" + m.name + ".prefab.json"))
        << R"({"root": {"name": "Panel)" << m.name << R"("}})";
  }
  engine::assets::PackOptions pack;
  pack.content = content;
  pack.out = root_ / "interface-out";
  pack.signingKey = key_;
  pack.scrambleKeyNumber = 0;
  auto packed = engine::assets::PackContent(pack);
  ASSERT_TRUE(packed) << packed.error();
  auto server = devstack::ContentServer::Open(pack.out);
  ASSERT_TRUE(server) << server.error();
  ASSERT_TRUE((*server)->Start(0));
  app::QoMain::gGlobal().SetInt("Num", 0);
  UseKey(key_);
  // The built-in copies: the same files under the client's streaming-assets folder, named by the mark.
  auto paths = engine::Application::DesktopPaths((root_ / "data").string());
  paths.streamingAssetsPath = (root_ / "assets").string();
  engine::Application::SetPaths(paths);
  // SetUp already built content into this folder, so the copy has to merge with it and overwrite.
  fs::copy(pack.out, root_ / "assets", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::vector<std::string> descriptors;
  for (const auto& descriptor : (*server)->Descriptors()) {
    descriptors.push_back(descriptor.text);
    const std::string base = (*server)->BaseUrl() + "/";
    // Swaps the server's base address for the mark, so each package is listed twice: from the
    // server and from the client's own folder.
    if (descriptor.text.starts_with(base))
      descriptors.push_back(std::string(boot::kStreamingAssetsMark) + descriptor.text.substr(base.size()));
  }
  // Three packages from the server and three built-in copies. Fewer can mean that a descriptor did
  // not begin with the base address and its copy was skipped.
  ASSERT_EQ(descriptors.size(), 6u);

  ClientLoading loading(host_);
  loading.ConfigureCache(60, 0);
  size_t registered = 0;
  for (const auto& text : descriptors) {
    auto package = boot::CreateAssetContent(text, {}, engine::DiversePlatformPath::GetStreamingAssetsPath());
    ASSERT_TRUE(package) << text;
    auto error = Fetch(loading, engine::assets::ContentPackageKind::Interface, *package);
    ASSERT_TRUE(error) << text;
    EXPECT_EQ(*error, "") << text;
    EXPECT_EQ(loading.RegisterFetched(engine::assets::ContentPackageKind::Interface, *package), "") << text;
    // A built-in copy counts as an entry of its own although its content is the same, so the size
    // goes from 1 to 6, one a pass.
    EXPECT_EQ(boot::QoResourceManager::abInterfaces.size(), ++registered) << text;
  }
  // Finding each prefab by its name, such as Panelplain, shows that the wrapped and scrambled
  // packages were turned back into readable content.
  for (const auto& m : made) EXPECT_TRUE(boot::QoResourceManager::LoadInterfacePrefab("Panel" + m.name)) << m.name;
  (*server)->Stop();
}

}  // namespace
}  // namespace client
