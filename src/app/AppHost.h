// The seams between the application core and the layers it drives without depending on them: the game-server
// connection, the player channel, the script host and panel framework, resources, the platform SDK and the
// phone's host. The defaults serve the desktop client; the layers above install their own host, tests a fake.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/http/HttpClient.h"
#include "engine/http/WebRequest.h"

namespace engine::ui {
class UiTemplate;
}
namespace script {
class QXqo_Environment;
}

namespace app {

class Global;

// One game-server connection as the core drives it. A closed connection is never reused.
class AppConnection {
 public:
  virtual ~AppConnection() = default;
  // Starts connecting to the Global's server host and port.
  virtual void Connect() = 0;
  virtual void Close() = 0;
  // Main thread, once a frame: writes the queued packets.
  virtual void SendToService() = 0;
  virtual bool aesReady() const = 0;
};

// What a tip is: the floating one or the one at the top of the screen.
enum class TipKind { Box, Top };

class AppHost {
 public:
  virtual ~AppHost() = default;

  // The host in use (a default desktop host until one is installed). Not owned; null restores the default.
  static AppHost& Current();
  static void Install(AppHost* host);

  // Network.
  virtual std::shared_ptr<AppConnection> NewConnection(Global& global);
  // Empties both send queues and makes the player forget its last command.
  virtual void ClearSendQueue();
  virtual void ReSendOldQueue();
  virtual void ProcessDecodedPackets();
  virtual void StopPacketDispatcher();
  // The player channel.
  virtual void PlayerHeartbeat() {}
  virtual void PlayerResendLastCommand() {}
  virtual void PlayerClear() {}
  // The remote services' per-RPC numbers, entered into Global::gSecretMap once at the first start.
  virtual void RegisterRpcSecrets(Global& global) { (void)global; }

  // Script host and panel framework.
  virtual void InitScriptPanels() {}  // cached panels destroyed and forgotten, synchronised records emptied
  virtual void InitScriptLoader() {}  // the script loader object, with its environment pool
  // Compiles the boot script as a one-file project; afterwards the loader's ready flag is raised, whatever the
  // outcome (a failure is logged). The default compiles into an environment of its own.
  virtual void CompileBootScript(std::string_view text);
  // Takes (reads and clears) the loader's ready flag.
  virtual bool TakeBootScriptReady() { return std::exchange(bootScriptReady_, false); }
  // The default's boot environment; null before a boot script was compiled.
  script::QXqo_Environment* bootEnvironment() const { return bootEnvironment_.get(); }
  virtual engine::Component* ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent,
                                                engine::Vector3 position);
  virtual engine::Component* ProcessNetworkPanel() { return nullptr; }
  // Creates a tip under `parent`; the default instantiates the built-in template and fades it out.
  virtual void NewTip(TipKind kind, engine::GameObject* parent, std::string_view text);

  // Resources.
  virtual void InitResources() {}
  virtual std::string Descramble(std::string bytes) { return bytes; }
  virtual core::Ref<engine::audio::AudioClip> LoadSound(std::string_view name);
  // A text asset of the script package (kind Cs); none before that package is loaded.
  virtual std::optional<std::string> LoadScriptPackageText(std::string_view name) {
    (void)name;
    return std::nullopt;
  }
  // A built-in UI template by path ("Prefab/UI/MessageBox"); null, logged, when it cannot be loaded.
  virtual std::shared_ptr<engine::ui::UiTemplate> LoadBuiltinTemplate(std::string_view path);
  // The folder of the built-in resources (content/builtin next to the program by default).
  void SetBuiltinFolder(std::string folder) {
    builtinFolder_ = std::move(folder);
    templates_.clear();
  }
  const std::string& builtinFolder() const { return builtinFolder_; }

  // Web requests: "file://" URLs are read from disk; everything else goes to the HTTP client.
  virtual core::Ref<engine::http::WebRequest> Get(const std::string& url);
  virtual core::Ref<engine::http::WebRequest> Post(const std::string& url, const engine::http::Form& form);

  // Platform SDK.
  virtual void InitSdk() {}
  // True when the SDK took over quitting.
  virtual bool SdkQuitGame() { return false; }
  // The back key on the main screen: the session object's own action (true when it took it).
  virtual bool MainScreenBackKey() { return false; }
  virtual void SdkStartLogin() {}
  virtual std::string GetPackageName() { return "qo.client"; }

  // Phone host.
  virtual bool HasScreenNotch() { return false; }
  virtual void SetLandscapeLeftOnly() {}
  // Hands an installer package to the system installer. The desktop stand-in records the request.
  virtual core::Status StartInstaller(const std::string& path, bool retry);
  // Whether the installer started for `path` has finished with the file (so that it may be deleted).
  virtual bool InstallerFinished(const std::string& path) {
    (void)path;
    return true;
  }
  virtual bool HasUserAuthorizedPermission(std::string_view permission) {
    (void)permission;
    return true;
  }
  virtual void RequestUserPermission(std::string_view permission) { (void)permission; }
  // The platform's unload of unused assets.
  virtual std::shared_ptr<engine::AsyncOperation> UnloadUnusedAssets();
  virtual void GarbageCollect() {}
  virtual void PlayMovie(std::string_view fileName) { (void)fileName; }
  // After the engine was asked to quit: ends the process for good (nothing on the desktop, where the loop ends).
  virtual void KillProcess() {}

  // What the desktop installer stand-in was asked to install.
  struct InstallRequest {
    std::string path;
    bool retry = false;
  };
  const std::vector<InstallRequest>& installRequests() const { return installRequests_; }

 private:
  std::string builtinFolder_;
  std::shared_ptr<script::QXqo_Environment> bootEnvironment_;
  bool bootScriptReady_ = false;
  // Parsed once per path; cleared when the folder changes.
  std::map<std::string, std::shared_ptr<engine::ui::UiTemplate>, std::less<>> templates_;
  std::vector<InstallRequest> installRequests_;
};

// Calls a member by name on the first component of `object` that has it (a scene object's script behaviour).
// False when none has it.
bool CallMemberOnObject(engine::GameObject* object, std::string_view member, std::span<const core::Value> arguments,
                        core::Value* result = nullptr);

}  // namespace app
