// The login scene's native panel classes: the login screen component (class name "QoPanelKTLogin") that drives
// the login flow from its template's widgets, the server list pop-up with its tabs and rows, the account panel
// with its account rows, and the download and loading screen bound to its progress bar, tips and size label.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/AppLoginScreenHost.h"
#include "boot/LoginRules.h"
#include "boot/PanelDownloadAndLoading.h"
#include "boot/ServerList.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/http/HttpClient.h"
#include "ui/PanelInstance.h"

namespace ui {
class QoScirptBehaviour;
}

namespace boot {

// Template names.
namespace LoginUi {
inline constexpr std::string_view kServerListPanel = "PanelServerList";
inline constexpr std::string_view kUserPanel = "PanelUser";
inline constexpr std::string_view kLoadingPanel = "PanelDownloadAndLoading";
inline constexpr std::string_view kServerSelectRow = "Static/Prefab/OneServerSelect";
inline constexpr std::string_view kServerInfoRow = "Static/Prefab/OneServerInfo";
inline constexpr std::string_view kAccountRow = "Static/Prefab/OneAccountHis";
inline constexpr std::string_view kHeadImageGroup = "CharHead";
}  // namespace LoginUi

// The first object named `name` under `root` (the root included, inactive objects included).
engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name);

class LoginScreenPanel;

// The application host bound to the login screen's widgets: labels and sprites by object name, the hand-over
// to the loading screen, the download confirmation pop-up.
class LoginSceneHost final : public AppLoginScreenHost {
 public:
  LoginSceneHost(Device device, LoginScreenPanel& screen) : AppLoginScreenHost(std::move(device)), screen_(screen) {}
  void SetLabel(std::string_view field, std::string_view text) override;
  void SetSprite(std::string_view field, std::string_view sprite) override;
  void HandOverToLoading() override;
  void ShowDownloadConfirm(float mib) override;
  void PlayNoticeTweens() override;

 private:
  LoginScreenPanel& screen_;
};

// The login scene's component. Its template names the widgets of the flow by object name: panelMainGo,
// selectServerName, selectServerPrefixName, selectServerState, selectServerStateIcon, verNew, noticeGo, notice,
// downloadAndLoading (the parent the loading screen opens under), goFirst (the first screen) and texFirst (the
// splash picture under it).
class LoginScreenPanel final : public ui::PanelBase {
 public:
  // Seconds from the screen's start until the main panel shows.
  static constexpr float kMainPanelDelay = 0.5f;
  // How often the first start looks again for the storage permission.
  static constexpr float kPermissionPollSeconds = 0.05f;

  // The screen now alive, or null.
  static LoginScreenPanel* current();
  // Lets the client bind the package cache, the address opener and the script loader before the first request.
  static std::function<void(AppLoginScreenHost&)> configureHost;

  LoginScreenPanel();
  ~LoginScreenPanel() override;

  QoPanelKTLogin& login() { return host_->login(); }
  LoginSceneHost& host() { return *host_; }

  void OnCreate();
  void OnStart();
  void Tick(float dt);
  // The first-script panel's end of its first screen: `goFirst` closes backwards and the opening starts.
  void OnPanelFirstDone();
  // Starts one of the routines below by its name on the screen's behaviour; false for another name.
  bool StartNamedRoutine(std::string_view name);
  // The opening of the first start, and the one after a return to the login screen.
  engine::Routine PlayStartAnimotion();
  engine::Routine ChangeAccountAnimotion();
  // Waits for the storage permission, then tells the SDK the game is set up.
  engine::Routine CorInitGame();
  // The splash picture of the built-in assets into `texFirst`; nothing in the flow starts it.
  engine::Routine CorLoadSplashPicture();
  // Diagnostic requests that only log what they get.
  engine::Routine httpGet(std::string address);
  engine::Routine httpPost(std::string address, engine::http::Form form);
  void OpenServerList();
  void OpenUserPanel();
  // Selects a server of the table by id; false when it is not listed.
  bool SelectServerById(int32_t id);
  // After a refused login: the loading screen stops and is hidden, the main panel shows again and its enter
  // button starts the next attempt.
  void RestoreMainPanel();
  engine::GameObject* Widget(std::string_view name) const { return FindNamed(gameObject(), name); }
  // Every tween under the notice board from its start (the hidden ones too when asked), and the board shown.
  void PlayNoticeTweens(bool includeHidden);

 private:
  engine::Routine LogReply(std::string prefix, core::Ref<engine::http::WebRequest> request);
  std::unique_ptr<LoginSceneHost> host_;
};

// One tab of the server list: caption and radio checkbox.
class OneServerSelect final : public ui::PanelBase {
 public:
  static constexpr int32_t kUnset = INT32_MIN;
  static OneServerSelect* NewInstance(engine::GameObject* parent, int32_t tabIndex);
  int32_t serverIndex() const { return mServerIndex; }
  void setServerIndex(int32_t index);
  void OnActivate(bool state);
  void OnClick();
  void Bind();
  std::string caption() const;

 private:
  int32_t mServerIndex = kUnset;
};

// One row of the server list: state light, id, name, and the player's block when the account played there.
class OneServerInfo final : public ui::PanelBase {
 public:
  static OneServerInfo* NewInstance(engine::GameObject* parent, ServerPtr server);
  ServerPtr serverList() const { return mServerList; }
  void setServerList(ServerPtr server);
  void OnClick();

 private:
  ServerPtr mServerList;
};

// The server list pop-up: tabs on the left, rows of the ticked tab on the right, added one per 0.05 s.
// Widgets: grids[0] tabs, grids[1] rows, labels[0] the header, gameObjects[0]/[1] the two scrolling panels.
class PanelServerList final : public ui::PanelBase {
 public:
  static constexpr float kRowInterval = 0.05f;
  static constexpr float kLayoutDelay = 0.1f;
  static PanelServerList* instance();

  // The servers of the table in its order (largest id first).
  static std::vector<ServerPtr> OrderedServers();
  static bool Played(int32_t serverId);

  void OnEnable();
  void OnDisable();
  void ShowServer(int32_t tabIndex);
  void Tick(float dt);
  void PlaceRowPanel();
  engine::GameObject* tabGrid() const;
  engine::GameObject* rowGrid() const;
  bool filling() const { return !pending_.empty(); }

 private:
  std::map<int32_t, engine::Handle<engine::GameObject>> mAllServerSelects;
  std::vector<ServerPtr> pending_;
  int32_t pendingTab_ = 0;
  float rowWait_ = 0;
  float layoutWait_ = -1;
};

// The account panel: four pages on a sliding strip, input checks, the account list.
class PanelUser final : public ui::PanelBase {
 public:
  static PanelUser* instance();
  // Where tips go (the key); the default shows the localised text through the entry object.
  static std::function<void(std::string_view)> showTip;
  bool isInit = true;
  void OnStart();
  void OnEnable();
  void ShowPage(AccountPage page);
  AccountPage page() const { return page_; }
  void OnClickLoginPassword();
  void OnClickLoginLogin();
  void OnClickRegister();
  void OnClickPasswordChange();
  void OnClickLoginSelect(bool state);
  void OnClickHideAccountList();
  void RefreshPasswordHint();
  void RepositionAccountHis();
  std::string InputText(std::string_view object) const;
  void SetInputText(std::string_view object, std::string_view text);

 private:
  void Tip(std::string_view key);
  AccountPage page_ = AccountPage::Login;
};

// One account name of the account panel's list.
class OneAccountHis final : public ui::PanelBase {
 public:
  static OneAccountHis* NewInstance(engine::GameObject* parent, std::string_view loginName);
  std::string loginName() const;
  void setLoginName(std::string_view name);
  void OnClick();
  void OnClickDelete();
};

// The loading screen's widgets as the loading routine's environment; what is not a widget goes to `inner`
// (the client's packages, connection and scenes), or does the default when there is none.
class LoadingScreenWidgets final : public LoadingEnvironment {
 public:
  explicit LoadingScreenWidgets(engine::GameObject* screen) : screen_(screen) {}
  LoadingEnvironment* inner = nullptr;

  void SetBar(float size) override;
  void SetProgressLabel(std::string_view text) override;
  void SetCaption(std::string_view text, bool shown) override;
  void SetTip(std::string_view text) override;
  void ShowBackground(int32_t number) override;
  std::string GetMsg(std::string_view key) override;
  int32_t RandomRange(int32_t from, int32_t toExclusive) override;
  void UnloadPackages() override;
  void ConfigureCache(double expirySeconds, uint64_t maxBytes) override;
  bool CacheReady() override;
  void StartFetch(ContentPackageKind kind, const AssetContent& content) override;
  std::optional<std::string> PollFetch() override;
  float FetchProgress() override;
  std::string RegisterFetched(ContentPackageKind kind, const AssetContent& content) override;
  bool IsCached(std::string_view url, int32_t version) override;
  void LoadStartTables() override;
  int32_t LoadingHold() override;
  void LoadAllTables() override;
  void Connect() override;
  bool ConnectedWithCipher() override;
  void ClearSendQueue() override;
  void StopReconnect() override;
  void StartLogin() override;
  void StartMainSceneLoad() override;
  std::optional<float> MainSceneProgress() override;
  bool MainSceneLoaded() override;
  int32_t KaiFuDataInitFinish() override;
  bool HasAccount() override;
  bool CityMapShown() override;
  void CallProcessNetwork(std::string_view member, float delay) override;
  void FinishLogin() override;
  void StopTime() override;
  void ShowBackToLogin(std::string_view text) override;
  void PlayNormalMusic() override;

 private:
  engine::GameObject* screen_;
  LoadingEnvironment fallback_;
  LoadingEnvironment& next() { return inner ? *inner : fallback_; }
};

// The download and loading screen: enabling it starts the routine; every frame advances it.
// Widgets by object name: Bar (progress bar), ProgressLabel, Caption, Tip, Background.
class PanelDownloadAndLoadingScreen final : public ui::PanelBase {
 public:
  static PanelDownloadAndLoadingScreen* instance();
  // The client's environment for packages, connection and scenes (none: the defaults).
  static LoadingEnvironment* environment;

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void Tick(float dt);
  PanelDownloadAndLoading* loading() { return loading_.get(); }
  LoadingScreenWidgets* widgets() { return widgets_.get(); }

 private:
  std::unique_ptr<LoadingScreenWidgets> widgets_;
  std::unique_ptr<PanelDownloadAndLoading> loading_;
};

// Registers the classes above with the class registry. Idempotent.
void RegisterLoginScreens();

}  // namespace boot
