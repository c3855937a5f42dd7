// The entry object's start (first and later starts), the signed boot script in the boot picture, the return to
// the login screen and the quit, headless under the manual clock.
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "app/AppSettings.h"
#include "app/BootPicture.h"
#include "engine/Application.h"
#include "engine/crypto/Digest.h"
#include "fixtures/TestFiles.h"
#include "script/Environment.h"

namespace app::test {
namespace {

// A key made for this run; the settings carry its public half, as ./run does for the client it starts.
const engine::crypto::Ed25519Seed& DevSeed() {
  static const engine::crypto::Ed25519Seed seed = engine::crypto::Ed25519GenerateSeed().value();
  return seed;
}

std::string BootScriptSource() {
  return testfiles::ReadFile(testfiles::SourcePath("content/boot/TestBgMap.qs"));
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Builds the login scene again whenever "Login" is loaded, as the login scene template does.
class LoginSceneLoader final : public engine::SceneLoader {
 public:
  explicit LoginSceneLoader(AppFixture& fixture) : fixture_(fixture) {}
  bool HasScene(std::string_view name) const override { return name == Builtin::kLoginScene; }
  core::Status Load(std::string_view, engine::Engine&) override {
    ++loads;
    fixture_.MakeLoginScene();
    return {};
  }
  int loads = 0;

 private:
  AppFixture& fixture_;
};

struct StartFixture : AppFixture {
  std::filesystem::path folder = std::filesystem::path(QO_BINARY_DIR) / "app-start-test" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  StartFixture() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "streaming");
    engine::ApplicationPaths paths;
    paths.dataPath = paths.persistentDataPath = folder.string();
    paths.streamingAssetsPath = (folder / "streaming").string();
    engine::Application::SetPaths(paths);
    AppSettings settings;
    settings.bootScriptPublicKey = engine::crypto::ToHex(engine::crypto::Ed25519PublicKeyFromSeed(DevSeed()));
    AppSettings::SetCurrent(settings);
  }
  ~StartFixture() { AppSettings::SetCurrent(AppSettings()); }
  std::string PictureUrl() const {
    return engine::DiversePlatformPath::GetStreamingAssetsPath() + std::string(Builtin::kBootPicture);
  }
  void ServePicture(const std::string& picture) {
    host.requests[PictureUrl()] = engine::http::ManualWebRequest::Finished(PictureUrl(), Bytes(picture));
  }
};

TEST_F(StartFixture, NoKeyIsBuiltInSoAPictureIsRefusedUntilTheSettingsNameOne) {
  EXPECT_TRUE(AppSettings().bootScriptPublicKey.empty());
  EXPECT_TRUE(AppSettings().BootScriptPublicKeyBytes().empty());
  EXPECT_TRUE(AppSettings().PackagePublicKeyBytes().empty());
  AppSettings::SetCurrent(AppSettings());
  ServePicture(BuildBootPicture("jpeg", "class TestBgMap {}", DevSeed(), 1, 2));
  core::LogSink::Capture log;
  MakeLoginScene();
  Seconds(1.5);
  EXPECT_TRUE(host.compiled.empty());
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "public key"));
}

TEST_F(StartFixture, FirstStartToIdleToQuit) {
  engine::Prefs::SetString(PrefKey::kLastLoginServer, "Luoyang");
  engine::Prefs::SetInt(PrefKey::kLastLoginServerId, 7);
  const std::string script = BootScriptSource();
  ASSERT_FALSE(script.empty());
  ServePicture(BuildBootPicture("\xFF\xD8 picture bytes \xFF\xD9", script, DevSeed(), 0x3C, 0xA5));
  QoMain* main = MakeLoginScene();
  engine->SetTargetFrameRate(60);
  Frame();
  EXPECT_EQ(QoMain::instance.Get(), main);
  EXPECT_EQ(engine->targetFrameRate(), 30);
  EXPECT_EQ(QoMain::ServerName, "Luoyang");
  EXPECT_EQ(QoMain::ServerId, 7);
  EXPECT_TRUE(QoMain::m_HadInitialize);
  EXPECT_EQ(host.initLoader, 1);
  EXPECT_EQ(host.registerSecrets, 1);
  EXPECT_EQ(QoMain::gGlobal().GetRpcSecret(35037), 0x1234u);
  EXPECT_EQ(host.initResources, 1);
  EXPECT_EQ(host.initSdk, 1);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKey::kSelectedLanguage, -1), QoMain::selectedLanguageCantChange);
  ASSERT_NE(QoMain::gGlobal().gLocalization, nullptr);
  EXPECT_EQ(QoMain::gGlobal().GetConstInt("MaxLevel").value(), 80);
  EXPECT_TRUE(main->gameObject()->survivesSceneChange());
  // The boot script waits one second of game time, is fetched, verified and compiled; then the panel shows.
  EXPECT_TRUE(host.compiled.empty());
  Seconds(1.5);
  ASSERT_EQ(host.compiled.size(), 1u);
  EXPECT_EQ(host.compiled[0], script);
  EXPECT_EQ(host.shownPanels, (std::vector<std::string>{"TestBgMap"}));
  // Idle frames run the pump; then the quit.
  const int packets = host.processPackets;
  Frames(10);
  EXPECT_EQ(host.processPackets, packets + 10);
  EXPECT_GE(host.last().sends, 10);
  main->QuitGame();
  EXPECT_FALSE(engine->quitRequested());
  Frame(0.02);
  EXPECT_TRUE(engine->quitRequested());
  engine->Quit();
  EXPECT_EQ(host.stopDispatcher, 1);
  EXPECT_GE(host.last().closes, 1);
}

TEST_F(StartFixture, BootPicturesThatCannotBeTrustedAreRefusedAndLogged) {
  const std::string script = "class TestBgMap {}";
  std::string tampered = BuildBootPicture("jpeg", script, DevSeed(), 1, 2);
  tampered[10] = static_cast<char>(tampered[10] ^ 0x01);
  engine::crypto::Ed25519Seed otherKey{};
  otherKey[0] = 9;
  std::string noBlock = "0123456789abcdefghij";
  noBlock += std::string("\x00\x00\x00\x14", 4) + std::string(12, '\0');  // offset == n - 16: an empty block
  std::string pastTrailer = "jpeg" + std::string("\x7F\x00\x00\x00", 4) + std::string(12, '\0');
  struct Case {
    const char* name;
    std::string picture;
    const char* logged;
  };
  const Case cases[] = {{"tampered", tampered, "signature"},
                        {"other key", BuildBootPicture("jpeg", script, otherKey, 1, 2), "signature"},
                        {"empty block", noBlock, "too short"},
                        {"offset past trailer", pastTrailer, "past its trailer"},
                        {"no trailer", "tiny", "no trailer"}};
  // Without a first script the login screen's first screen is ended all the same, so the screen stays usable.
  auto loginScreen = [] {
    auto* login = engine::GameObject::Create("Login")->AddComponent<Recorder>();
    login->known = {"OnPanelFirstDone"};
    QoMain::panelKTLogin = engine::Handle<engine::Component>(login);
    return login;
  };
  for (const auto& c : cases) {
    QoMain::ResetClassState();
    host.compiled.clear();
    ServePicture(c.picture);
    core::LogSink::Capture log;
    MakeLoginScene();
    auto* login = loginScreen();
    Seconds(1.5);
    EXPECT_TRUE(host.compiled.empty()) << c.name;
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, c.logged)) << c.name;
    EXPECT_EQ(login->Names(), std::vector<std::string>{"OnPanelFirstDone"}) << c.name;
    for (auto* root : engine->RootObjects()) engine::DestroyImmediate(root);
  }
  // A picture that cannot be fetched is logged too.
  QoMain::ResetClassState();
  host.requests.clear();
  core::LogSink::Capture log;
  MakeLoginScene();
  auto* login = loginScreen();
  Seconds(1.5);
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "not fetched"));
  EXPECT_EQ(login->Names(), std::vector<std::string>{"OnPanelFirstDone"});
}

TEST_F(StartFixture, MuteFlagsAreRestoredAtEveryStart) {
  struct Case {
    int stored;
    bool muted;
  };
  for (auto [stored, muted] : {Case{1, true}, Case{0, false}, Case{2, false}}) {
    QoMain::ResetClassState();
    engine::Prefs::SetInt(PrefKey::kSoundMute, stored);
    engine::Prefs::SetInt(PrefKey::kMusicMute, stored);
    MakeLoginScene();
    Frame();
    EXPECT_EQ(QoMain::isSoundMute, muted) << stored;
    EXPECT_EQ(QoMain::isMusicMute, muted) << stored;
    EXPECT_EQ(QoMain::soundSources.at(0)->mute(), muted) << stored;
    EXPECT_EQ(QoMain::musicSource->mute(), muted) << stored;
    for (auto* root : engine->RootObjects()) engine::DestroyImmediate(root);
  }
}

TEST_F(StartFixture, ALeftoverInstallerIsDeletedAtTheFirstStart) {
  const auto file = folder / "old.apk";
  std::ofstream(file) << "apk";
  engine::Prefs::SetString(PrefKey::kLastInstallApk, file.string());
  MakeLoginScene();
  Frame();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(engine::Prefs::GetString(PrefKey::kLastInstallApk, "x"), "");
  // A path whose file is gone is emptied all the same.
  QoMain::ResetClassState();
  engine::Prefs::SetString(PrefKey::kLastInstallApk, (folder / "gone.apk").string());
  MakeLoginScene();
  Frame();
  EXPECT_EQ(engine::Prefs::GetString(PrefKey::kLastInstallApk, "x"), "");
}

TEST_F(StartFixture, BackToLoginReloadsTheSceneWithANewEntryObjectAndResetsGlobal) {
  auto loader = std::make_shared<LoginSceneLoader>(*this);
  engine->SetSceneLoader(loader);
  QoMain* first = MakeLoginScene();
  Frame();
  engine::Handle<QoMain> old(first);
  Global& global = QoMain::gGlobal();
  global.SetInt("level", 12);
  global.SetThreadObject("worker", core::Value(1));
  engine::Prefs::SetInt(PrefKey::kSelectedLanguage, 0);
  auto* oldConnection = &host.last();
  const size_t connections = host.connections.size();

  QoMain::BackToLogin();
  QoMain::BackToLogin();  // a second request in the same frame changes nothing
  EXPECT_TRUE(QoMain::isClickBackToLogin);
  EXPECT_EQ(host.clearSendQueue, 1);
  EXPECT_EQ(oldConnection->closes, 1);
  EXPECT_EQ(host.connections.size(), connections + 1);
  EXPECT_EQ(loader->loads, 1);
  // The new entry object replaces the old one, which is destroyed after the frame's updates.
  Frame();
  Frame();
  ASSERT_TRUE(QoMain::instance);
  EXPECT_NE(QoMain::instance.Get(), old.Get());
  EXPECT_FALSE(old);
  EXPECT_EQ(&QoMain::gGlobal(), &global);
  EXPECT_EQ(global.GetInt("level", 0), 0);
  EXPECT_EQ(global.GetThreadObject("worker"), core::Value(1));
  // The first-time work is not repeated.
  EXPECT_EQ(host.initLoader, 1);
  EXPECT_EQ(host.registerSecrets, 1);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKey::kSelectedLanguage, -1), 0);
  EXPECT_EQ(QoMain::soundSources.size(), 1u);
  EXPECT_TRUE(QoMain::soundSources[0]);
  EXPECT_EQ(host.initPanels, 2);
}

TEST_F(StartFixture, SettingsFileIsWrittenWithDefaultsAndReadBack) {
  const std::string dir = (folder / "settings").string();
  AppSettings first = AppSettings::Load(dir);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / kSettingsFileName));
  std::ofstream(std::filesystem::path(dir) / kSettingsFileName)
      << "{\"serverURL\": \"https://gateway.test/Gateway.php\", \"nameMapStepMask\": 7}";
  AppSettings second = AppSettings::Load(dir);
  EXPECT_EQ(second.serverURL, "https://gateway.test/Gateway.php");
  EXPECT_EQ(second.nameMapStepMask, 7u);
  EXPECT_EQ(second.bootScriptPublicKey, first.bootScriptPublicKey);
  std::ofstream(std::filesystem::path(dir) / kSettingsFileName) << "{\"serverURL\": 5}";
  core::LogSink::Capture log;
  EXPECT_EQ(AppSettings::Load(dir).serverURL, AppSettings().serverURL);
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "settings"));
}

// One field of the wrong type is named in the log and takes its default alone; the keys beside it still hold
// (a wrong URL type must not drop the package key, or every package would then read as badly signed).
TEST_F(StartFixture, AWrongTypedSettingIsNamedAndDefaultedAlone) {
  const std::string dir = (folder / "settings-typed").string();
  std::filesystem::create_directories(dir);
  const std::string key(64, 'a');
  struct Case {
    std::string json;
    std::string named;
  };
  const Case cases[] = {
      {R"({"serverURL": 5, "packagePublicKey": ")" + key + R"(", "bootScriptPublicKey": ")" + key + "\"}", "serverURL"},
      {R"({"nameMapStepMask": "7", "packagePublicKey": ")" + key + R"(", "bootScriptPublicKey": ")" + key + "\"}",
       "nameMapStepMask"},
      {R"({"loginURL": null, "packagePublicKey": ")" + key + R"(", "bootScriptPublicKey": ")" + key + "\"}",
       "loginURL"},
  };
  for (const auto& c : cases) {
    std::ofstream(std::filesystem::path(dir) / kSettingsFileName, std::ios::trunc) << c.json;
    core::LogSink::Capture log;
    AppSettings loaded = AppSettings::Load(dir);
    EXPECT_EQ(loaded.packagePublicKey, key) << c.named;
    EXPECT_EQ(loaded.bootScriptPublicKey, key) << c.named;
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, "settings: " + c.named)) << c.named;
  }
  EXPECT_EQ(AppSettings::Load(dir).serverURL, AppSettings().serverURL);
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

TEST(BootScriptSource, CompilesInTheDefaultHostsEnvironment) {
  AppHost host;
  host.CompileBootScript(BootScriptSource());
  EXPECT_TRUE(host.TakeBootScriptReady());
  EXPECT_FALSE(host.TakeBootScriptReady());
  ASSERT_NE(host.bootEnvironment(), nullptr);
  EXPECT_NE(host.bootEnvironment()->GetTypeByKeywordQuiet("TestBgMap"), nullptr);
  // A broken script is logged, and the ready flag still rises.
  core::LogSink::Capture log;
  host.CompileBootScript("class Broken { public void F( { }");
  EXPECT_TRUE(host.TakeBootScriptReady());
  EXPECT_GT(log.Count(core::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace app::test
