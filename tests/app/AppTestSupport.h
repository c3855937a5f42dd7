// Test doubles for the application core: a recording host and connection, recording box and member-call
// components, in-memory tables, and an engine fixture on a manual clock and a manual wall clock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Singleton.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/http/WebRequest.h"
#include "engine/ui/Template.h"
#include "fixtures/MemoryTables.h"
#include "net/CsvTable.h"
#include "net/NetSignals.h"

namespace app::test {

// Surrounds the application core with doubles, so its tests run without a real network, panel
// framework or SDK. AppFixture installs a FakeHost for the core to call, and the host turns those
// calls into counters, lists and canned answers that a test sets beforehand or reads afterwards.
// Script and box calls end in Recorder and FakeBox, which the fixture registers as component
// classes before it builds the engine. Time moves when a test calls Frame or its multiples, which
// advance the engine clock and the wall clock together and then run one engine frame.
class FakeConnection final : public AppConnection {
 public:
  void Connect() override { ++connects; }
  void Close() override { ++closes; }
  void SendToService() override { ++sends; }
  bool aesReady() const override { return aes; }
  int connects = 0;
  int closes = 0;
  int sends = 0;
  bool aes = false;
};

class FakeHost : public AppHost {
 public:
  // The folder is built from the source directory macro, so the built-in content is found whatever
  // directory the tests start in.
  FakeHost() { SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin"); }

  // Each call makes a new connection and keeps a shared reference to it, so its counters stay
  // readable after the core lets go of it.
  std::shared_ptr<AppConnection> NewConnection(Global&) override {
    auto connection = std::make_shared<FakeConnection>();
    connections.push_back(connection);
    return connection;
  }
  // Needs at least one NewConnection call first: back() on an empty vector is undefined.
  FakeConnection& last() { return *connections.back(); }
  // One call raises two counters, clearSendQueue and playerClears, so a test that counts
  // playerClears must allow for both ways in.
  void ClearSendQueue() override {
    ++clearSendQueue;
    PlayerClear();
  }
  void ReSendOldQueue() override {
    ++reSendOldQueue;
    journal.push_back("ReSendOldQueue");
  }
  void ProcessDecodedPackets() override { ++processPackets; }
  void StopPacketDispatcher() override { ++stopDispatcher; }
  void PlayerHeartbeat() override { ++heartbeats; }
  void PlayerResendLastCommand() override {
    ++resends;
    journal.push_back("ResendLastCommand");
  }
  void PlayerClear() override { ++playerClears; }
  // Plants one known entry, so a test can tell that the map it looks in was filled through the
  // host.
  void RegisterRpcSecrets(Global& global) override {
    ++registerSecrets;
    global.gSecretMap[35037] = 0x1234;
  }
  void InitScriptPanels() override { ++initPanels; }
  void InitScriptLoader() override { ++initLoader; }
  // Compiling finishes at once here: the text is kept and the ready flag is raised for the next
  // TakeBootScriptReady.
  void CompileBootScript(std::string_view text) override {
    compiled.emplace_back(text);
    ready = true;
  }
  // Reading the flag also clears it, so two compiles before one take still yield a single true.
  bool TakeBootScriptReady() override { return std::exchange(ready, false); }
  // Only the file name is kept, and the caller always gets null instead of a panel component.
  engine::Component* ShowHotUpdatePanel(std::string_view fileName, engine::GameObject*, engine::Vector3) override {
    shownPanels.emplace_back(fileName);
    return nullptr;
  }
  engine::Component* ProcessNetworkPanel() override { return processNetwork.Get(); }
  // The parent's name is copied rather than its pointer, so the record stays readable after the
  // object is destroyed. No parent gives an empty name.
  void NewTip(TipKind kind, engine::GameObject* parent, std::string_view text) override {
    tips.push_back({kind, std::string(text), parent ? parent->name() : ""});
  }
  void InitResources() override { ++initResources; }
  // The count check comes before operator[], which would otherwise insert a null clip for an
  // unknown name.
  core::Ref<engine::audio::AudioClip> LoadSound(std::string_view name) override {
    if (name.empty() || !sounds.count(std::string(name))) return nullptr;
    return sounds[std::string(name)];
  }
  // A missing package gives nullopt, while a package stored with an empty text gives that empty
  // text.
  std::optional<std::string> LoadScriptPackageText(std::string_view name) override {
    auto it = packageTexts.find(std::string(name));
    if (it == packageTexts.end()) return std::nullopt;
    return it->second;
  }
  // Every URL is logged, known or not. One without a prepared answer gets an already finished 404
  // request rather than null, so a test that forgets an answer sees a failed download instead of a
  // wait.
  core::Ref<engine::http::WebRequest> Get(const std::string& url) override {
    gets.push_back(url);
    auto it = requests.find(url);
    if (it != requests.end()) return it->second;
    return engine::http::ManualWebRequest::Finished(url, {}, "not found", 404);
  }
  // The form is dropped and the call goes through Get, so posts also appear in gets and take their
  // answers from the same requests map.
  core::Ref<engine::http::WebRequest> Post(const std::string& url, const engine::http::Form&) override {
    return Get(url);
  }
  void InitSdk() override { ++initSdk; }
  bool SdkQuitGame() override { return sdkQuits; }
  void SdkStartLogin() override {
    ++startLogins;
    journal.push_back("StartLogin");
  }
  bool InstallerFinished(const std::string&) override { return installerDone; }

  struct Tip {
    TipKind kind;
    std::string text;
    std::string parent;
  };
  std::vector<std::shared_ptr<FakeConnection>> connections;
  // Keeps the order of resends and logins across different methods, which the separate counters
  // cannot show.
  std::vector<std::string> journal;
  int clearSendQueue = 0, reSendOldQueue = 0, processPackets = 0, stopDispatcher = 0, heartbeats = 0, resends = 0,
      playerClears = 0, registerSecrets = 0, initPanels = 0, initLoader = 0, initResources = 0, initSdk = 0,
      startLogins = 0;
  bool ready = false;
  bool sdkQuits = false;
  // The main screen takes the back key when set.
  bool mainScreen = false;
  int mainScreenBackKeys = 0;
  // Back keys are counted only while mainScreen is set; otherwise the result is false and nothing
  // is recorded.
  bool MainScreenBackKey() override {
    if (!mainScreen) return false;
    ++mainScreenBackKeys;
    return true;
  }
  bool installerDone = true;
  std::vector<std::string> compiled;
  std::vector<std::string> shownPanels;
  std::vector<std::string> gets;
  std::vector<Tip> tips;
  std::map<std::string, core::Ref<engine::audio::AudioClip>> sounds;
  std::map<std::string, std::string> packageTexts;
  std::map<std::string, core::Ref<engine::http::WebRequest>> requests;
  engine::Handle<engine::Component> processNetwork;
};

// A component that records member calls by name; members listed in `known` exist, others do not.
class Recorder final : public engine::Component {
  QO_COMPONENT(Recorder)
 public:
  struct Call {
    std::string name;
    std::vector<core::Value> args;
  };
  // An empty `known` accepts every name; otherwise an unlisted name returns false and leaves no
  // record. The arguments are copied because a span does not own them. The call is stored before
  // onCall runs, so the callback already finds it in `calls`.
  bool InvokeMember(std::string_view name, std::span<const core::Value> arguments, core::Value& result) override {
    if (!known.empty() && std::find(known.begin(), known.end(), std::string(name)) == known.end()) return false;
    calls.push_back({std::string(name), std::vector<core::Value>(arguments.begin(), arguments.end())});
    if (onCall) onCall(name, arguments);
    result = core::Value();
    return true;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.name);
    return names;
  }
  std::vector<std::string> known;
  std::vector<Call> calls;
  std::function<void(std::string_view, std::span<const core::Value>)> onCall;
};

// The box components of the panel framework as tests see them: they keep what SetupMessageBox received.
template <const char* Name>
class FakeBox final : public engine::Component {
 public:
  static constexpr std::string_view kClassName = Name;
  std::string_view TypeName() const override { return kClassName; }
  // The copy also takes over the recorded setup and cancel text, so a clone of a used box does not
  // start empty.
  core::Ref<engine::Component> Clone() const override { return core::MakeRef<FakeBox>(*this); }
  // Answers true for any name, so a call to an unexpected member goes unnoticed here. A second
  // setup replaces the values of the first.
  bool InvokeMember(std::string_view name, std::span<const core::Value> arguments, core::Value&) override {
    if (name == Member::kSetupMessageBox) setup.assign(arguments.begin(), arguments.end());
    if (name == Member::kSetStrOnCancel) cancel = arguments.empty() ? "" : arguments[0].AsString();
    return true;
  }
  // The callable at `index` of the setup values, run as a button would.
  void Press(size_t index) {
    // A wrong index or a value that cannot be called does nothing, so a test should check the
    // effect of the press and not just that it returned.
    if (index < setup.size() && setup[index].IsCallable()) setup[index].AsCallable().Call({});
  }
  std::vector<core::Value> setup;
  std::string cancel;
};
// The names are arrays with linkage because a string literal cannot be a template argument.
inline constexpr char kMessageBoxName[] = "MessageBox";
inline constexpr char kMessageBox2Name[] = "MessageBox2";
using FakeMessageBox = FakeBox<kMessageBoxName>;
using FakeMessageBox2 = FakeBox<kMessageBox2Name>;

// Registers the real UI, audio and application classes next to the doubles, so scenes can mix
// both.
inline void RegisterFakes() {
  auto& registry = engine::ClassRegistry::Instance();
  registry.RegisterComponent<FakeMessageBox>();
  registry.RegisterComponent<FakeMessageBox2>();
  registry.RegisterComponent<Recorder>();
  engine::ui::RegisterUiClasses();
  engine::audio::RegisterAudioClasses();
  RegisterAppClasses();
}

using Tables = testfiles::MemoryTables;

inline constexpr int64_t kHour = core::Ticks::kPerHour;

// An engine on a manual clock, a manual wall clock in UTC+8, a fake host, in-memory preferences and tables.
struct AppFixture : ::testing::Test {
  // The start is given in UTC: 04:00 plus the eight-hour offset makes local noon on 30 December
  // 2026.
  core::ManualWallClock wall{core::FromCivil(2026, 12, 30, 4, 0, 0), 8 * kHour};
  // Declared after `wall`, so it is destroyed first and never outlives the clock it refers to.
  core::WallClock::ScopedDefault wallScope{wall};
  FakeHost host;
  Tables tables;
  // Must stay above `engine`, which is constructed on it and has to be destroyed before it.
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine;

  // The host, classes and tables are in place before the engine exists, so anything that starts
  // with it finds them.
  AppFixture() {
    AppHost::Install(&host);
    RegisterFakes();
    engine::Prefs::Close();
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT\n"
        "MSG_OFFLINE_MSG,offline\nMSG_OFFLINE_BUTTON_RECONNECT,reconnect\nMSG_OFFLINE_BUTTON_BACK2LOGIN,back\n"
        "MSG_OFFLINE_FORCE_BACK2LOGIN,forced back\nMSG_WARNING_LEAVE_GAME,leave?\nMSG_DAY,d\n"
        "MSG_CN_NUM1,一\nMSG_CN_NUM2,二\nMSG_CN_NUM3,三\nMSG_CN_NUM4,四\nMSG_CN_NUM5,五\nMSG_CN_NUM6,六\n"
        "MSG_CN_NUM7,七\nMSG_CN_NUM8,八\nMSG_CN_NUM9,九\nMSG_CN_NUM10,十\nMSG_CN_NUM100,百\nMSG_CN_NUM1000,千\n"
        "MSG_CN_NUM10000,万\nMSG_CN_NUM100000000,亿\nMSG_CN_NUM -,负\nMSG_TIP,a tip\n";
    tables.files["ST_ValueConst"] = "name,value\nMaxLevel,80\nTitle,Hero\n";
    engine = std::make_unique<engine::Engine>(clock);
    engine::audio::AudioSystem::Instance().Open(engine::audio::AudioMode::Silent).value();
    // QoMain keeps class-wide state that outlives a test, so it is reset at both ends of the
    // fixture.
    QoMain::ResetClassState();
  }
  // The engine goes first, while the host is still installed, so components torn down with it can
  // still reach the host. The host pointer is cleared before the `host` member dies, since it
  // would dangle otherwise.
  ~AppFixture() override {
    engine.reset();
    engine::Singleton::Reset();
    QoMain::ResetClassState();
    AppHost::Install(nullptr);
    engine::Prefs::Close();
  }

  // Both clocks move before the frame runs, so code in the frame sees the new time and the two
  // never drift apart.
  void Frame(double seconds = 1.0 / 30) {
    clock.Advance(seconds);
    wall.AdvanceSeconds(seconds);
    engine->RunFrame();
  }
  void Frames(int count, double seconds = 1.0 / 30) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, which
  // would otherwise cost an eleventh frame. A length that is no multiple of the step overshoots,
  // so 0.25 runs three frames, or 0.3 seconds.
  void Seconds(double seconds, double step = 0.1) {
    for (double t = 0; t < seconds - 1e-9; t += step) Frame(step);
  }

  // A login scene: the UI root, the entry object with its music and sound-effect sources.
  QoMain* MakeLoginScene() {
    engine::GameObject::Create(std::string(SceneName::kLoginUIRoot));
    auto* entry = engine::GameObject::Create("QoMain");
    auto* bgm = engine::GameObject::Create("bgm", entry);
    bgm->AddComponent<engine::audio::AudioSource>();
    auto* effects = engine::GameObject::Create("as", entry);
    effects->AddComponent<engine::audio::AudioSource>();
    // The component is built and given both sound objects before it is added, so code that runs on
    // adding it already sees them.
    auto main = core::MakeRef<QoMain>();
    main->bgmGO = bgm;
    main->asGO = effects;
    return static_cast<QoMain*>(entry->AddComponent(main));
  }

  // The sound is generated in memory and needs no file. It relies on the audio system that the
  // constructor opened.
  core::Ref<engine::audio::AudioClip> Tone(double seconds, const std::string& name) {
    auto wav = engine::audio::ToneWav(seconds, 440);
    return engine::audio::AudioSystem::Instance().LoadClip(wav, name).value();
  }
};

}  // namespace app::test
