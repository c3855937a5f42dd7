// The desktop defaults of the application core's seams: the real network connection, built-in templates, files
// read as finished web requests, and the recording installer stand-in.
#include "app/AppHost.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Engine.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Template.h"
#include "net/NetPacketDispatcher.h"
#include "net/NetTcpConnection.h"
#include "script/Environment.h"

namespace app {
namespace {

// Supplies what the application core gets when no other host is installed. Calls go through
// AppHost::Current(), which picks the installed host or a default built on first use, and the
// virtual methods here either do the desktop work or answer with a harmless result such as null or
// a finished operation. A connection from NewConnection does nothing until Connect(), which starts
// the packet dispatcher before it opens the socket. Decoded packets then wait until
// ProcessDecodedPackets() is called. Parsed templates, the boot environment and the install
// requests live in the host object, so each host has its own.
AppHost* gInstalled = nullptr;
// Set by the first Connect() and never lowered. Until then, processing and stopping leave the
// dispatcher singleton untouched.
bool gDispatcherUsed = false;

AppHost& DefaultHost() {
  static AppHost host;
  return host;
}

// The game-server connection: made when it connects, to the address the Global holds at that moment.
class NetConnection final : public AppConnection {
 public:
  explicit NetConnection(Global& global) : global_(global) {}
  void Connect() override {
    // One object connects at most once: after Close() the pointer stays set, so a second Connect()
    // does nothing. To reconnect, take a new object from NewConnection.
    if (connection_) return;
    gDispatcherUsed = true;
    const int32_t port = global_.gServerPort;
    // The range check must come before the cast to uint16_t below, which would wrap silently:
    // 70000 would become port 4464.
    if (port <= 0 || port > 65535) {
      core::Logger::LogError("game server port " + std::to_string(port) + " is not valid");
      return;
    }
    // A quit stopped the decode thread; a connection made after it needs the thread again.
    net::NetPacketDispatcher::GetInstance().Start();
    connection_ = std::make_unique<net::NetTcpConnection>(global_.gServerHost, static_cast<uint16_t>(port));
    connection_->Connect();
  }
  void Close() override {
    if (connection_) connection_->Close();
  }
  void SendToService() override {
    if (connection_) connection_->SendToService();
  }
  // False before Connect() and after a refused port, because no connection object exists then.
  bool aesReady() const override { return connection_ && connection_->aesReady(); }

 private:
  Global& global_;
  std::unique_ptr<net::NetTcpConnection> connection_;
};

// A finished tip fades by itself: it is destroyed after a while.
constexpr double kTipSeconds = 2.0;

}  // namespace

AppHost& AppHost::Current() {
  return gInstalled ? *gInstalled : DefaultHost();
}
void AppHost::Install(AppHost* host) {
  // Only the pointer is kept, so a host must stay alive until another one, or null, is installed.
  gInstalled = host;
}

std::shared_ptr<AppConnection> AppHost::NewConnection(Global& global) {
  return std::make_shared<NetConnection>(global);
}

void AppHost::ClearSendQueue() {
  net::NetTcpConnection::ClearSendQueue();
  PlayerClear();
}

void AppHost::ReSendOldQueue() {
  net::NetTcpConnection::ReSendOldQueue();
}

void AppHost::ProcessDecodedPackets() {
  if (gDispatcherUsed) net::NetPacketDispatcher::GetInstance().ProcessDecodedPackets();
}

void AppHost::StopPacketDispatcher() {
  if (gDispatcherUsed) net::NetPacketDispatcher::GetInstance().Stop();
}

void AppHost::CompileBootScript(std::string_view text) {
  // The flag is lowered first and raised on every path out, so code that polls
  // TakeBootScriptReady() does not wait forever after a failed compile.
  bootScriptReady_ = false;
  try {
    auto environment = std::make_shared<script::QXqo_Environment>();
    QoMain::CompileFileTokens("boot", environment->ParserToken(text), false, *environment);
    // Stored only after compiling succeeded; after a failure bootEnvironment() still returns the
    // previous environment, or null if there was none.
    bootEnvironment_ = std::move(environment);
  } catch (const std::exception& failure) {
    core::Logger::LogError(std::string("boot script does not compile: ") + failure.what());
  } catch (...) {
    core::Logger::LogError("boot script does not compile");
  }
  bootScriptReady_ = true;
}

engine::Component* AppHost::ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent,
                                               engine::Vector3 position) {
  (void)parent;
  (void)position;
  core::Logger::LogWarning("can't load " + std::string(fileName));
  return nullptr;
}

std::shared_ptr<engine::ui::UiTemplate> AppHost::LoadBuiltinTemplate(std::string_view path) {
  if (builtinFolder_.empty()) {
    core::Logger::LogError("built-in template " + std::string(path) + ": no built-in folder");
    return nullptr;
  }
  // Only successful loads are cached, so a path that failed is looked up and logged again on the
  // next call.
  if (auto cached = templates_.find(path); cached != templates_.end()) return cached->second;
  engine::assets::BuiltinResources resources(builtinFolder_);
  auto file = resources.FileOf(path, engine::assets::AssetType::Template);
  if (!file) {
    core::Logger::LogError("built-in template " + std::string(path) + " not found");
    return nullptr;
  }
  auto loaded = engine::ui::UiTemplate::LoadFile(file->string());
  if (!loaded) {
    core::Logger::LogError("built-in template " + std::string(path) + ": " + loaded.error());
    return nullptr;
  }
  templates_.emplace(std::string(path), *loaded);
  return *loaded;
}

void AppHost::NewTip(TipKind kind, engine::GameObject* parent, std::string_view text) {
  auto prototype = LoadBuiltinTemplate(kind == TipKind::Box ? Builtin::kOneTipsBox : Builtin::kOneTipsTop);
  // The loader has already logged the reason; the tip is simply not shown.
  if (!prototype) return;
  engine::GameObject* tip = prototype->Instantiate(parent);
  if (!tip) return;
  tip->SetLocalPosition({0, 0, -5200});
  tip->SetLocalScale(engine::Vector3::One());
  if (auto* label = tip->GetComponentInChildren<engine::ui::UILabel>(true)) label->SetLiteralText(text);
  engine::Destroy(tip, kTipSeconds);
}

core::Ref<engine::audio::AudioClip> AppHost::LoadSound(std::string_view name) {
  if (name.empty()) core::Logger::LogWarning("LoadSound: empty name");
  return nullptr;
}

core::Ref<engine::http::WebRequest> AppHost::Get(const std::string& url) {
  constexpr std::string_view kFileScheme = "file://";
  if (url.rfind(kFileScheme, 0) == 0) {
    std::ifstream in(url.substr(kFileScheme.size()), std::ios::binary);
    // An unreadable file still yields a finished request that carries an error text, so the caller
    // handles it like a failed download and needs no null check.
    if (!in) return engine::http::ManualWebRequest::Finished(url, {}, "cannot read " + url, 0);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return engine::http::ManualWebRequest::Finished(url, std::vector<uint8_t>(text.begin(), text.end()));
  }
  return engine::http::HttpClient::Default().Get(url);
}

core::Ref<engine::http::WebRequest> AppHost::Post(const std::string& url, const engine::http::Form& form) {
  return engine::http::HttpClient::Default().Post(url, form);
}

core::Status AppHost::StartInstaller(const std::string& path, bool retry) {
  installRequests_.push_back({path, retry});
  core::Logger::LogInfo("installer requested for " + path);
  return {};
}

std::shared_ptr<engine::AsyncOperation> AppHost::UnloadUnusedAssets() {
  struct Done final : engine::AsyncOperation {
    bool isDone() const override { return true; }
  };
  // Already done when returned, so a routine that waits on it can go on.
  return std::make_shared<Done>();
}

bool CallMemberOnObject(engine::GameObject* object, std::string_view member, std::span<const core::Value> arguments,
                        core::Value* result) {
  if (object == nullptr) return false;
  core::Value ignored;
  for (const auto& component : object->components()) {
    // Components are tried in the object's order and the first that accepts the member ends the
    // search. Destroyed ones may still be in the list and must not be called.
    if (component->IsDestroyed()) continue;
    if (component->InvokeMember(member, arguments, result ? *result : ignored)) return true;
  }
  return false;
}

}  // namespace app
