// QoMain: class state, creation and start (first and later starts), the boot script, the return to the login
// screen, quit and the application events.
#include "app/QoMain.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "app/AppKeys.h"
#include "app/AppSettings.h"
#include "app/BgTheadManager.h"
#include "app/BootPicture.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/EventSystem.h"
#include "net/NetSignals.h"
#include "script/Environment.h"
#include "script/Token.h"

// The table cells' points and rectangles cross to scripts as lists of numbers (Vector2, Rect).
namespace engine::binding {
template <>
struct Rule<app::Vector2f> {
  using Stored = app::Vector2f;
  static BoundType Type() { return {Kind::Vector2, {}}; }
  static constexpr std::string_view kExpected = "a list of two numbers";
  static core::Value To(const app::Vector2f& v) {
    return core::Value(core::ValueList{core::Value(v.x), core::Value(v.y)});
  }
};
template <>
struct Rule<app::Rectf> {
  using Stored = app::Rectf;
  static BoundType Type() { return {Kind::Rect, {}}; }
  static constexpr std::string_view kExpected = "a list of four numbers";
  static core::Value To(const app::Rectf& r) {
    return core::Value(
        core::ValueList{core::Value(r.x), core::Value(r.y), core::Value(r.width), core::Value(r.height)});
  }
};
}  // namespace engine::binding

namespace app {
namespace {

// An int-to-int map as scripts' Dictionary<int,int> holds it.
core::Value IntMapValue(const std::map<int32_t, int32_t>& map) {
  core::Value out = core::Value::MakeMap();
  for (const auto& [key, value] : map) out.AsMap().Set(core::MapKey(key), core::Value(value));
  return out;
}
core::Result<core::Value> IntMapResult(core::Result<std::map<int32_t, int32_t>> map) {
  if (!map) return core::Fail(map.error());
  return IntMapValue(*map);
}

}  // namespace

engine::Handle<engine::Component> QoMain::panelKTLogin;
engine::Handle<engine::audio::AudioSource> QoMain::musicSource;
std::vector<engine::Handle<engine::audio::AudioSource>> QoMain::soundSources;
engine::Handle<engine::Component> QoMain::gMusicControl;
std::string QoMain::ServerName;
int32_t QoMain::ServerId = 0;
std::string QoMain::encrPwd;
engine::Handle<QoMain> QoMain::instance;
bool QoMain::m_HadInitialize = false;
int64_t QoMain::serverTimeDiff = 0;
bool QoMain::isSoundMute = false;
bool QoMain::isMusicMute = false;
std::string QoMain::soundKey(PrefKey::kSoundMute);
std::string QoMain::musicKey(PrefKey::kMusicMute);
float QoMain::nextShowTipsBoxTime = 0;
engine::Handle<engine::GameObject> QoMain::messageBoxGo;
engine::Handle<engine::GameObject> QoMain::goWaitting;
std::vector<std::string> QoMain::mCorLoadingSkeletonList;
bool QoMain::isClickBackToLogin = false;
bool QoMain::isReconnecting = false;
float QoMain::netIdleTime = -1e10f;
float QoMain::heartbeatInterval = -1;
float QoMain::heartbeatTimeout = 5;
bool QoMain::isKickedOut = false;
std::vector<QoMain::stDestoryDelay> QoMain::mDestoryDelay;
float QoMain::mCurrentIgnoreTimeScaleTime = 0;
std::vector<QoMain::DelayMemberCallInfo> QoMain::mIgnoreTimeScaleDelayMemberCallInfos;
std::vector<engine::Handle<engine::audio::AudioSource>> QoMain::mAudioSources;
std::map<std::string, engine::Handle<engine::audio::AudioSource>> QoMain::mAudioLoopSources;
std::string QoMain::strSpace;
float QoMain::sScaleY = 1;
float QoMain::sScaleX = 1;
bool QoMain::popupCloseEnabled = true;
std::shared_ptr<engine::AsyncOperation> QoMain::assetUnloadOperation;
bool QoMain::isMiPushSuccess = false;
double QoMain::waitTimeoutLeft = std::numeric_limits<double>::infinity();
bool QoMain::waitingActive = false;
bool QoMain::waitingHadObject = false;
std::function<bool()> QoMain::backKeyProbe = [] {
  auto* events = engine::ui::EventSystem::Current();
  return events && events->backKeyDown();
};

namespace {

std::unique_ptr<Global>& GlobalSlot() {
  static std::unique_ptr<Global> global;
  return global;
}

// The frame in which the last return to the login screen was asked for: a second request in the same frame
// (two boxes, a back key and a disconnect) would load the scene twice.
int64_t gBackToLoginFrame = -1;

}  // namespace

Global& QoMain::gGlobal() {
  auto& slot = GlobalSlot();
  if (!slot) {
    // Class initialisation: the design scales from the screen of this moment, then the one Global.
    sScaleY = static_cast<float>(engine::Screen::height()) / Global::DesignHeight;
    sScaleX = static_cast<float>(engine::Screen::width()) / Global::DesignWidth;
    slot = std::make_unique<Global>();
    const AppSettings& settings = AppSettings::Current();
    slot->serverURL = settings.serverURL;
    slot->serverStateURL = settings.serverStateURL;
    slot->loginURL = settings.loginURL;
    slot->gServerHost = settings.defaultServerHost;
    Global::SetNameMapStepMask(settings.nameMapStepMask);
  }
  return *slot;
}

void QoMain::ResetClassState() {
  panelKTLogin.reset();
  musicSource.reset();
  soundSources.clear();
  gMusicControl.reset();
  ServerName.clear();
  ServerId = 0;
  encrPwd.clear();
  instance.reset();
  m_HadInitialize = false;
  serverTimeDiff = 0;
  isSoundMute = false;
  isMusicMute = false;
  soundKey = std::string(PrefKey::kSoundMute);
  musicKey = std::string(PrefKey::kMusicMute);
  nextShowTipsBoxTime = 0;
  messageBoxGo.reset();
  goWaitting.reset();
  mCorLoadingSkeletonList.clear();
  isClickBackToLogin = false;
  isReconnecting = false;
  netIdleTime = -1e10f;
  heartbeatInterval = -1;
  heartbeatTimeout = 5;
  isKickedOut = false;
  mDestoryDelay.clear();
  mCurrentIgnoreTimeScaleTime = 0;
  mIgnoreTimeScaleDelayMemberCallInfos.clear();
  mAudioSources.clear();
  mAudioLoopSources.clear();
  strSpace.clear();
  popupCloseEnabled = true;
  assetUnloadOperation.reset();
  isMiPushSuccess = false;
  waitTimeoutLeft = std::numeric_limits<double>::infinity();
  waitingActive = false;
  waitingHadObject = false;
  gBackToLoginFrame = -1;
  net::NetSignals::Instance().isDisconnected = false;
  net::NetSignals::Instance().gPlayerConnected = false;
  Global::ClearKeyMaps();
  Global::gClockOffsetTicks = 0;
  GlobalSlot().reset();
  (void)gGlobal();
}

bool QoMain::isDisconnected() {
  return net::NetSignals::Instance().isDisconnected.load();
}
void QoMain::SetDisconnected(bool value) {
  net::NetSignals::Instance().isDisconnected = value;
}
bool QoMain::gPlayerConnected() {
  return net::NetSignals::Instance().gPlayerConnected.load();
}

void QoMain::Awake() {
  AppHost& host = AppHost::Current();
  (void)gGlobal();
  if (host.HasScreenNotch()) host.SetLandscapeLeftOnly();
  if (QoMain* previous = instance.Get(); previous && previous != this) DestoryDelay(previous->gameObject(), 0);
  instance = this;
  musicSource = bgmGO ? bgmGO->GetComponent<engine::audio::AudioSource>() : nullptr;
  soundSources.clear();
  if (asGO)
    for (auto* source : asGO->GetComponents<engine::audio::AudioSource>()) soundSources.emplace_back(source);
  CloseMessageBox();
  CloseWaiting(true);
}

void QoMain::Start() {
  AppHost& host = AppHost::Current();
  Global& global = gGlobal();
  engine::GameObject::DontDestroyOnLoad(gameObject());
  if (auto* engine = engine::Engine::Current()) engine->SetTargetFrameRate(30);
  ServerName = engine::Prefs::GetString(PrefKey::kLastLoginServer, "");
  ServerId = engine::Prefs::GetInt(PrefKey::kLastLoginServerId, 0);
  isSoundMute = engine::Prefs::GetInt(soundKey, 0) == 1;
  for (auto& source : soundSources)
    if (source) source->SetMute(isSoundMute);
  isMusicMute = engine::Prefs::GetInt(musicKey, 0) == 1;
  if (musicSource) musicSource->SetMute(isMusicMute);
  netIdleTime = -1e10f;
  host.InitScriptPanels();
  if (m_HadInitialize) {
    global.ResetGlobals();
  } else {
    host.InitScriptLoader();
    LoadFirstScript();
    global.Initialize();
    host.RegisterRpcSecrets(global);
    host.InitResources();
    host.InitSdk();
    core::Logger::LogWarning("systemMemorySize=" + std::to_string(engine::Application::systemMemorySize()));
    m_HadInitialize = true;
    engine::Prefs::SetInt(PrefKey::kSelectedLanguage, selectedLanguageCantChange);
    engine::Prefs::Save();
    const std::string leftover = engine::Prefs::GetString(PrefKey::kLastInstallApk, "");
    if (!leftover.empty()) {
      std::error_code error;
      std::filesystem::remove(leftover, error);
      engine::Prefs::SetString(PrefKey::kLastInstallApk, "");
      engine::Prefs::Save();
    }
  }
  if (panelKTLogin) {
    if (!MemberCall(panelKTLogin.Get(), Member::kGetServerInfo, {}))
      core::Logger::LogWarning("the login panel has no GetServerInfo");
  }
}

void QoMain::LoadFirstScript() {
  StartRoutine(std::string(RoutineName::kLoadFirstScript), LoadFirstScriptRoutine());
}

namespace {
// Without a first script nobody ends the login screen's first screen: it is ended here, so the screen is usable.
void EndFirstScreenWithoutFirstScript() {
  if (!QoMain::panelKTLogin) return;
  core::Logger::LogWarning("the first screen ends without the first script");
  QoMain::MemberCall(QoMain::panelKTLogin.Get(), Member::kOnPanelFirstDone, {});
}
}  // namespace

engine::Routine QoMain::LoadFirstScriptRoutine() {
  co_await engine::Wait(1);
  AppHost& host = AppHost::Current();
  const std::string url = engine::DiversePlatformPath::GetStreamingAssetsPath() + std::string(Builtin::kBootPicture);
  core::Ref<engine::http::WebRequest> request = host.Get(url);
  co_await engine::WaitFor(*request);
  if (request->failed()) {
    core::Logger::LogError("boot picture " + url + " not fetched: " + request->error());
    EndFirstScreenWithoutFirstScript();
    co_return;
  }
  const auto& bytes = request->bytes();
  std::string picture = host.Descramble(std::string(bytes.begin(), bytes.end()));
  auto block = ExtractHiddenScript(picture);
  if (!block) {
    core::Logger::LogError("boot picture: " + block.error());
    EndFirstScreenWithoutFirstScript();
    co_return;
  }
  auto text = VerifyBootScript(*block, AppSettings::Current().BootScriptPublicKeyBytes());
  if (!text) {
    core::Logger::LogError("boot script refused: " + text.error());
    EndFirstScreenWithoutFirstScript();
    co_return;
  }
  if (text->empty()) {
    core::Logger::LogWarning("boot script is empty");
    EndFirstScreenWithoutFirstScript();
    co_return;
  }
  host.CompileBootScript(*text);
  while (true) {
    if (host.TakeBootScriptReady()) {
      engine::GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
      host.ShowHotUpdatePanel(Builtin::kBootPanel, parent, {0, 0, -5});
      co_return;
    }
    co_await engine::Wait(0.1);
  }
}

core::Result<std::string> QoMain::ExtractHiddenScript(std::string_view buffPicture) {
  return ExtractBootBlock(buffPicture);
}

core::Result<std::string> QoMain::VerifyBootScript(std::string_view block, std::span<const uint8_t> publicKey) {
  if (publicKey.size() != 32) return core::Fail("no valid boot script public key is configured");
  return VerifyBootBlock(block, publicKey);
}

void QoMain::CompileFileTokens(const std::string& strName, std::vector<script::Token> tokens, bool embDebugToken,
                               script::QXqo_Environment& env) {
  const auto& types = env.tokenParser().types();
  for (size_t i = 0; i < tokens.size(); ++i) {
    auto& token = tokens[i];
    if (token.type != script::TokenType::IDENTIFIER) continue;
    if (std::find(types.begin(), types.end(), token.text) == types.end()) continue;
    if (i > 0 && (tokens[i - 1].type == script::TokenType::TYPE || tokens[i - 1].text == ".")) continue;
    token.type = script::TokenType::TYPE;
  }
  env.File_CompileToken(strName, tokens, embDebugToken);
}

void QoMain::QuitGame() {
  for (auto name : {SceneName::kMainMenuRoot, SceneName::kLoginUIRoot})
    if (auto* object = engine::GameObject::Find(name)) object->SetActive(false);
  engine::Time::SetTimeScale(1);
  StartRoutine("QuitAfter", QuitAfter(0.01));
}

engine::Routine QoMain::QuitAfter(double seconds) {
  co_await engine::Wait(seconds);
  engine::Application::Quit(0);
  AppHost::Current().KillProcess();
}

void QoMain::BackToLogin() {
  const int64_t frame = engine::Time::frameCount();
  if (gBackToLoginFrame == frame && frame > 0) {
    core::Logger::LogWarning("BackToLogin: already returning to the login screen in this frame");
    return;
  }
  gBackToLoginFrame = frame;
  AppHost& host = AppHost::Current();
  Global& global = gGlobal();
  isClickBackToLogin = true;
  host.ClearSendQueue();
  engine::Time::SetTimeScale(1);
  engine::Prefs::Save();
  core::Logger::LogInfo("BackToLogin: closing the connection");
  if (global.gConnection) global.gConnection->Close();
  global.gConnection = host.NewConnection(global);
  core::Logger::LogInfo("BackToLogin: new connection object made");
  musicSource.reset();
  gMusicControl.reset();
  if (auto* engine = engine::Engine::Current()) {
    if (auto status = engine->LoadScene(Builtin::kLoginScene); !status)
      core::Logger::LogError("BackToLogin: " + status.error());
  }
  mAudioSources.clear();
  mAudioLoopSources.clear();
}

void QoMain::OnApplicationQuit() {
  AppHost::Current().StopPacketDispatcher();
  if (auto& connection = gGlobal().gConnection) connection->Close();
}

void QoMain::OnLowMemory() {
  core::Logger::LogWarning("OnMemoryWarning");
}

void RegisterAppClasses() {
  auto& registry = engine::ClassRegistry::Instance();
  if (registry.Find(QoMain::kClassName)) return;
  registry.DeclareCallback({"OnPopupConfirm", "MessageBox", {}});
  registry.DeclareCallback({"OnConfirm", "MessageBox2", {}});
  registry.DeclareCallback({"OnCancel", "MessageBox2", {}});
  using engine::binding::Register;
  using engine::binding::RegisterStatics;
  using Callback = core::Callable;
  // The entry object: its template sets the two sound holders; the push service answers by name.
  Register<QoMain>()
      .Method("set_bgmGO", [](QoMain& self, engine::GameObject* holder) { self.bgmGO = holder; })
      .Hidden()
      .Method("set_asGO", [](QoMain& self, engine::GameObject* holder) { self.asGO = holder; })
      .Hidden()
      .Method("OnMiPushRequestSucc", &QoMain::OnMiPushRequestSucc)
      .Hidden()
      .Method("OnMiPushRequestErr", &QoMain::OnMiPushRequestErr)
      .Hidden()
      .StaticProperty("instance", [] { return QoMain::instance.Get(); })
      // The login screen's behaviour: the first-script panel tells it by name when its first screen is done.
      .StaticProperty("panelKTLogin", [] { return QoMain::panelKTLogin.Get(); })
      .ResultClass("QoScirptBehaviour")
      .Method("CallLater",
              [](QoMain& self, engine::Component* target, std::string name, core::ValueList arguments, float delay) {
                self.CallLater(target, name, std::vector<core::Value>(arguments.begin(), arguments.end()), delay);
              })
      // Writes into the global store after a game-time delay.
      .Method("SetIntLater", &QoMain::SetIntLater)
      .Method("SetFloatLater", &QoMain::SetFloatLater)
      .Method("SetStringLater", &QoMain::SetStringLater)
      .Method("SetObjectLater", &QoMain::SetObjectLater)
      .Static("CallLaterRealTime",
              [](engine::Component* target, std::string name, core::ValueList arguments, float delay) {
                QoMain::CallLaterRealTime(target, std::move(name),
                                          std::vector<core::Value>(arguments.begin(), arguments.end()), delay);
              })
      .Static("DestoryDelay", &QoMain::DestoryDelay)
      .StaticProperty("isDisconnected", &QoMain::isDisconnected)
      .Static("GetServerNow", &QoMain::GetServerNow)
      .Static("ShowMessageBox",
              [](std::string_view message, Callback onConfirm) { QoMain::ShowMessageBox(message, onConfirm); })
      .Defaults({core::Value()})
      .CallbackParameter(1, "MessageBox.OnPopupConfirm")
      .Static("ShowConfirmBox", [](std::string_view message, Callback onOk,
                                   Callback onCancel) { QoMain::ShowConfirmBox(message, onOk, onCancel); })
      .Defaults({core::Value()})
      .CallbackParameter(1, "MessageBox2.OnConfirm")
      .CallbackParameter(2, "MessageBox2.OnCancel")
      .Static("CloseMessageBox", &QoMain::CloseMessageBox)
      .Static("ShowTips", &QoMain::ShowTips)
      .Static("ShowTopTips", &QoMain::ShowTopTips)
      .Static("PlaySound", [](std::string_view name) { QoMain::PlaySound(name); })
      .Static("PlaySound", [](std::string_view name, float delay) { QoMain::PlaySound(name, delay); })
      .Static("PlaySoundSingle", &QoMain::PlaySoundSingle)
      .Static("PlayLoopSound", &QoMain::PlayLoopSound)
      .Static("StopLoopSound", &QoMain::StopLoopSound)
      .Static("IsSoundMute", &QoMain::IsSoundMute)
      .Static("SetSoundMute", &QoMain::SetSoundMute)
      .Static("IsMusicMute", &QoMain::IsMusicMute)
      .Static("SetMusicMute", &QoMain::SetMusicMute)
      .Static("FormatChineseNumber", &QoMain::FormatChineseNumber)
      .Static("GetNumByString", &QoMain::GetNumByString)
      // Requests are started by native code only: downloaded scripts do not reach the network this way.
      .Static("HttpGet", &QoMain::HttpGet)
      .Hidden()
      // Boxes whose buttons call members of a panel by name, and the waiting panel.
      .Static("ShowMessageBoxForScript",
              [](std::string_view onConfirm, std::string_view message, engine::Component* panel) {
                QoMain::ShowMessageBoxForScript(onConfirm, message, panel);
              })
      .Static(
          "ShowMessageBoxForScript",
          [](std::string_view onConfirm, std::string_view title, std::string_view message, std::string_view button,
             engine::Component* panel) { QoMain::ShowMessageBoxForScript(onConfirm, title, message, button, panel); })
      .Static("ShowConfirmBoxForScript",
              [](std::string_view onOk, std::string_view message, engine::Component* panel) {
                QoMain::ShowConfirmBoxForScript(onOk, message, panel);
              })
      .Static("ShowConfirmBoxForScript",
              [](std::string_view onOk, std::string_view title, std::string_view message, std::string_view ok,
                 std::string_view cancel, engine::Component* panel, std::string_view sprite,
                 engine::Vector3 spritePosition, engine::Vector3 spriteScale) {
                QoMain::ShowConfirmBoxForScript(onOk, title, message, ok, cancel, panel, sprite, spritePosition,
                                                spriteScale);
              })
      .Defaults({core::Value(""), core::Value(core::ValueList{core::Value(0.0f), core::Value(0.0f)}),
                 core::Value(core::ValueList{core::Value(0.0f), core::Value(0.0f)})})
      .Static("SetConfirmBoxCancel", &QoMain::SetConfirmBoxCancel)
      .Static("ShowWaiting", &QoMain::ShowWaiting)
      .Static("CloseWaiting", &QoMain::CloseWaiting)
      // Text, time, tween and object helpers.
      .Static("Md5Hex", &QoMain::Md5Hex)
      .Static("FormatDaysOrHms", &QoMain::FormatDaysOrHms)
      .Static("FormatDayTime", &QoMain::FormatDayTime)
      .Static("FormatHms", [](uint32_t seconds) { return QoMain::FormatHms(seconds); })
      .Static("FormatMs", [](uint32_t seconds) { return QoMain::FormatMs(seconds); })
      .Static("StripSymbols", &QoMain::StripSymbols)
      .Static("HasTwoOrMoreChars", &QoMain::HasTwoOrMoreChars)
      .Static("CountVisibleChars", &QoMain::CountVisibleChars)
      .Static("ColorCode",
              [](engine::render::Color color) {
                return Global::ColorCode({color.r, color.g, color.b, color.a});
              })
      .Static("JoinToText",
              [](core::Value from) -> core::Result<std::string> {
                if (from.IsList()) return QoMain::JoinToText(from.AsList());
                if (from.IsMap()) return QoMain::JoinToText(from.AsMap());
                return core::Fail("JoinToText: a list or a map expected");
              })
      .Static("MapPosition",
              [](engine::GameObject* from, engine::GameObject* to) { return QoMain::MapPosition(from, to); })
      .Static("PlayTweens", &QoMain::PlayTweens)
      .Static("PopScale", &QoMain::PopScale)
      .Static("GetPointerX", &QoMain::GetPointerX)
      .Static("GetPointerY", &QoMain::GetPointerY)
      .Static("IsObjectDestroyed", [](engine::Component* panel) { return QoMain::IsObjectDestroyed(panel); })
      .Static("IsObjectDestroyed", [](engine::GameObject* object) { return QoMain::IsObjectDestroyed(object); })
      .Static("IsAlive", [](engine::Component* panel) { return QoMain::IsAlive(panel); })
      .Static("IsAlive", [](engine::GameObject* object) { return QoMain::IsAlive(object); })
      .Static("UnloadUnusedAssets", [] { QoMain::UnloadUnusedAssets(); })
      .Static("GarbageCollect", &QoMain::GarbageCollect);

  // The one global store and the tables, reached through statics.
  auto global = [] { return &QoMain::gGlobal(); };
  RegisterStatics("Global")
      .Static("GetString", [global](std::string_view name,
                                    std::string_view fallback) { return global()->GetString(name, fallback); })
      .Defaults({core::Value("")})
      .Static("SetString",
              [global](std::string_view name, std::string_view value) { global()->SetString(name, value); })
      .Static("GetInt", [global](std::string_view name, int32_t fallback) { return global()->GetInt(name, fallback); })
      .Defaults({core::Value(0)})
      .Static("SetInt", [global](std::string_view name, int32_t value) { global()->SetInt(name, value); })
      .Static("GetFloat",
              [global](std::string_view name, float fallback) { return global()->GetFloat(name, fallback); })
      .Defaults({core::Value(0.0f)})
      .Static("SetFloat", [global](std::string_view name, float value) { global()->SetFloat(name, value); })
      .Static("GetObject", [global](std::string_view name) { return global()->GetObject(name, core::Value()); })
      .Static("SetObject", [global](std::string_view name, core::Value value) { global()->SetObject(name, value); })
      .Static("GetThreadObject", [global](std::string_view name) { return global()->GetThreadObject(name); })
      .Static("SetThreadObject",
              [global](std::string_view name, core::Value value) { global()->SetThreadObject(name, value); })
      .Static("GetMsg", [global](std::string_view key) { return global()->GetMsg(key); })
      .Static("GetCsvString", [global](std::string_view file, std::string_view row,
                                       std::string_view column) { return global()->GetCsvString(file, row, column); })
      .Static("GetCsvInt", [global](std::string_view file, std::string_view row,
                                    std::string_view column) { return global()->GetCsvInt(file, row, column); })
      .Static("GetCsvFloat", [global](std::string_view file, std::string_view row,
                                      std::string_view column) { return global()->GetCsvFloat(file, row, column); })
      .Static("GetCsvBool", [global](std::string_view file, std::string_view row,
                                     std::string_view column) { return global()->GetCsvBool(file, row, column); })
      .Static("GetConstString", [global](std::string_view key) { return global()->GetConstString(key); })
      .Static("GetConstInt", [global](std::string_view key) { return global()->GetConstInt(key); })
      .Static("BitAnd", [](int32_t a, int32_t b) { return Global::BitAnd(a, b); })
      .Static("BitAnd", [](uint32_t a, uint32_t b) { return Global::BitAnd(a, b); })
      .Static("BitOr", [](int32_t a, int32_t b) { return Global::BitOr(a, b); })
      .Static("BitOr", [](uint32_t a, uint32_t b) { return Global::BitOr(a, b); })
      .Static("BitNot", [](int32_t a) { return Global::BitNot(a); })
      .Static("BitNot", [](uint32_t a) { return Global::BitNot(a); })
      .Static("RandomRange", [](int32_t from, int32_t to) { return Global::RandomRange(from, to); })
      .Static("FormatHms", &Global::FormatHms)
      .Static("FormatMs", &Global::FormatMs)
      .Static("FormatClockHms", &Global::FormatClockHms)
      .Static("GetNow", &Global::GetNow)
      .Static("ShiftLeft", [](int32_t a, int32_t n) { return Global::ShiftLeft(a, n); })
      .Static("ShiftLeft", [](uint32_t a, int32_t n) { return Global::ShiftLeft(a, n); })
      .Static("ShiftRight", [](int32_t a, int32_t n) { return Global::ShiftRight(a, n); })
      .Static("ShiftRight", [](uint32_t a, int32_t n) { return Global::ShiftRight(a, n); })
      .Static("RandomRange", [](float from, float to) { return Global::RandomRange(from, to); })
      .Static("GetDisplayNow", &Global::GetDisplayNow)
      .Static("ServerTimeToDate", &Global::ServerTimeToDate)
      .Static("SecondsBetweenDates", &Global::SecondsBetweenDates)
      .Static("GetMonthIndex", &Global::GetMonthIndex)
      .Static("DaysInMonth", &Global::DaysInMonth)
      .Static("GetYear", &Global::GetYear)
      .Static("GetDayOfMonth", &Global::GetDayOfMonth)
      .Static("FormatBigNumber", [global](int64_t n) { return global()->FormatBigNumber(n); })
      .Static("JoinComma", [](std::vector<int32_t> list) { return Global::JoinComma(list); })
      .ParameterClass(0, "int")
      .Static("ParseIntList", &Global::ParseIntList)
      .Static("SumList", &Global::SumList)
      .Static("AverageList", &Global::AverageList)
      .Static("CalcPromotionValue", &Global::CalcPromotionValue)
      .Static("CalcAwakeningValue", &Global::CalcAwakeningValue)
      .Static("CalcLevelValue", &Global::CalcLevelValue)
      .Static("DisplayWidth", &Global::DisplayWidth)
      .Static("NewStringArray", &Global::NewStringArray)
      .ResultClass("string")
      .Static("GetCsvIntList", [global](std::string_view file, std::string_view row,
                                        std::string_view column) { return global()->GetCsvIntList(file, row, column); })
      .ResultClass("int")
      .Static("GetCsvStringList",
              [global](std::string_view file, std::string_view row, std::string_view column) {
                return global()->GetCsvStringList(file, row, column);
              })
      .ResultClass("string")
      .Static("ResetGlobals", [global] { global()->ResetGlobals(); })
      .Static("MapMsgKey", &Global::MapMsgKey)
      .Static("MapIntKey", &Global::MapIntKey)
      .Static("MapObjectKey", &Global::MapObjectKey)
      .Static("MapStringKey", &Global::MapStringKey)
      .Static("MapBoolKey", &Global::MapBoolKey)
      .Static("MapFloatKey", &Global::MapFloatKey)
      .Static("MapMapIntKey", &Global::MapMapIntKey)
      .Static("MapMapTimeKey", &Global::MapMapTimeKey)
      // Kept for scripts only; a list read here is a copy, so a script sets the whole list.
      .StaticProperty("horseLightMsgList", [global] { return global()->horseLightMsgList; })
      .ResultClass("string")
      .StaticSetter("horseLightMsgList",
                    [global](std::vector<std::string> lines) { global()->horseLightMsgList = std::move(lines); })
      .StaticProperty("horseLightMsgListLoop", [global] { return global()->horseLightMsgListLoop; })
      .ResultClass("string")
      .StaticSetter("horseLightMsgListLoop",
                    [global](std::vector<std::string> lines) { global()->horseLightMsgListLoop = std::move(lines); })
      .StaticProperty(
          "loginURL", [global] { return global()->loginURL; },
          [global](std::string url) { global()->loginURL = std::move(url); })
      // The selected server, read-only: scripts do not redirect the game connection.
      .StaticProperty("gServerId", [global] { return global()->gServerId; })
      .StaticProperty("gAccountType", [global] { return global()->gAccountType; })
      // Cells of other shapes, the table lists and maps, and the table loading the loading screen runs.
      .Static("GetCsvRect", [global](std::string_view file, std::string_view row,
                                     std::string_view column) { return global()->GetCsvRect(file, row, column); })
      .Static("GetCsvVector2List",
              [global](std::string_view file, std::string_view row, std::string_view column) {
                return global()->GetCsvVector2List(file, row, column);
              })
      .ResultClass("Vector2")
      .Static("GetCsvVector3List",
              [global](std::string_view file, std::string_view row, std::string_view column) {
                return global()->GetCsvVector3List(file, row, column);
              })
      .ResultClass("Vector3")
      .Static("GetCsvFloatList",
              [global](std::string_view file, std::string_view row, std::string_view column) {
                return global()->GetCsvFloatList(file, row, column);
              })
      .ResultClass("float")
      .Static("GetCsvKeys", [global](std::string_view file) { return global()->GetCsvKeys(file); })
      .ResultClass("int")
      .Static("GetCsvIntMap", [global](std::string_view file) { return IntMapResult(global()->GetCsvIntMap(file)); })
      .ResultType({engine::BoundType::Kind::Map, "int,int"})
      .Static("ParseIntPairs", [](std::string_view text) { return IntMapResult(Global::ParseIntPairs(text)); })
      .ResultType({engine::BoundType::Kind::Map, "int,int"})
      .Static("JoinComma", [](std::vector<std::string> list) { return Global::JoinComma(list); })
      .ParameterClass(0, "string")
      .Static("loadCsv", [global](std::string_view file, std::string_view key) { global()->loadCsv(file, key); })
      .Static("loadCsv", [global](std::string_view file, std::string_view key,
                                  std::string_view key2) { global()->loadCsv(file, key, key2); })
      .Static("Initialize", [global] { global()->Initialize(); })
      .Static("LoadConstTable", [global](std::string_view file) { global()->LoadConstTable(file); })
      .Static("LoadLocalization", [global](std::string_view file) { global()->LoadLocalization(file); })
      .Static("LocalizeLabels", [global](engine::GameObject* root,
                                         bool includeInactive) { global()->LocalizeLabels(root, includeInactive); })
      // Colours, time differences, digit sprites and scene helpers.
      .Static("ColorCode",
              [](engine::render::Color color) {
                return Global::ColorCode({color.r, color.g, color.b, color.a});
              })
      .Static("SecondsBetween", [](uint32_t t, int64_t dt) { return Global::SecondsBetween(t, dt); })
      .Static("SecondsBetween", [](int64_t dt, uint32_t t) { return Global::SecondsBetween(dt, t); })
      .Static("SecondsBetween", &Global::SecondsBetweenDates)
      .Static("ShowDigitSprites", &Global::ShowDigitSprites)
      .Static("DestroyChildren", &Global::DestroyChildren)
      .Static("DestroyChildrenImmediate", &Global::DestroyChildrenImmediate)
      // System and byte helpers.
      .Static("GetLocalIp", &Global::GetLocalIp)
      .Static("BytesToText", [](std::vector<uint8_t> bytes) { return Global::BytesToText(bytes); })
      .Static("byte2int", [](std::vector<uint8_t> bytes, int32_t index) -> core::Result<int32_t> {
        if (index < 0) return core::Fail("byte2int: index out of range");
        return Global::byte2int(bytes, static_cast<size_t>(index));
      });

  // The background worker runs a member of a component off the main thread, by name.
  RegisterWorkerClasses();
}

}  // namespace app
