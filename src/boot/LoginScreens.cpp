// The login scene's panels bound to their templates' widgets.
#include "boot/LoginScreens.h"

#include <algorithm>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/LoginKeys.h"
#include "boot/LoginPanels.h"
#include "boot/PanelServerList.h"
#include "boot/PasswordHash.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "boot/UserSystem.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "ui/MessageBoxes.h"
#include "ui/QoScirptBehaviour.h"

namespace boot {

using app::QoMain;
using core::Logger;
using core::Value;
using Args = std::span<const Value>;

namespace {

// Widget roles of the server list: the tab column and the row list, as grids and as their clipping panels.
constexpr size_t kTabGrid = 0, kRowGrid = 1;
constexpr size_t kTabPanelObject = 0, kRowPanelObject = 1;

// The live panel of each kind. The panels enter themselves when they are created, started or
// shown, and the rest of the code finds them through these handles, so a result can be null and
// has to be tested.
engine::Handle<LoginScreenPanel> gScreen;
engine::Handle<PanelServerList> gServerList;
engine::Handle<PanelUser> gUser;
engine::Handle<PanelDownloadAndLoadingScreen> gLoading;

std::string Msg(std::string_view key) {
  return QoMain::gGlobal().GetMsg(key);
}

template <typename T>
T* ComponentOf(engine::GameObject* root, std::string_view name) {
  // An absent object and an object without the component both give null; a null root is accepted
  // too, as FindNamed handles it.
  auto* object = FindNamed(root, name);
  return object ? object->GetComponent<T>() : nullptr;
}

void SetText(engine::GameObject* root, std::string_view name, std::string_view text) {
  // A label that the template lacks is logged and skipped, so one renamed widget does not stop the
  // rest of the screen from being filled.
  if (auto* label = ComponentOf<engine::ui::UILabel>(root, name)) {
    label->SetText(std::string(text));
  } else {
    Logger::LogWarning("login screen: no label " + std::string(name));
  }
}

// Accepts null, so the result of a lookup can be passed in directly. An object that is already in
// the wanted state is left alone, which avoids a needless SetActive.
void SetShown(engine::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// An absent or non-numeric argument reads as 0.
float FloatArg(Args a, size_t i) {
  if (i >= a.size()) return 0;
  auto value = a[i].ToDouble();
  return value ? static_cast<float>(*value) : 0.0f;
}
int32_t IntArg(Args a, size_t i) {
  return i < a.size() ? a[i].ToInt32().value_or(0) : 0;
}
// Takes a real boolean and nothing else: a number 1 reads as false.
bool BoolArg(Args a, size_t i) {
  return i < a.size() && a[i].IsBool() && a[i].AsBool();
}
// A value of another type is not converted; it reads as an empty string.
std::string TextArg(Args a, size_t i) {
  return i < a.size() && a[i].IsString() ? a[i].AsString() : std::string();
}

// The native panel bound to a row object's behaviour.
template <typename T>
T* PanelOf(engine::GameObject* object) {
  if (!object) return nullptr;
  auto* behaviour = object->GetComponent<ui::QoScirptBehaviour>();
  if (!behaviour) return nullptr;
  Value result;
  // Self is the member that AddSelf registers. A row class registered without it would not be
  // found here, and NewRow would then discard its object.
  if (!behaviour->InvokeMember("Self", {}, result)) return nullptr;
  return result.ObjectAs<T>();
}

// Instantiates a built-in row template at (0, 0, 5) under the parent; the row's panel, or null (logged, the
// object destroyed at the end of the frame).
template <typename T>
T* NewRow(std::string_view templatePath, engine::GameObject* parent, engine::Vector3 local, std::string_view what) {
  auto prototype = app::AppHost::Current().LoadBuiltinTemplate(templatePath);
  if (!prototype) return nullptr;
  engine::GameObject* object = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, 5}, {0, 0, 0});
  if (!object) return nullptr;
  // The parent is set first, because the position and scale that follow are local to it.
  object->SetParent(parent);
  object->SetLocalPosition(local);
  object->SetLocalScale(engine::Vector3::One());
  T* row = PanelOf<T>(object);
  if (!row) {
    Logger::LogWarning(std::string(what) + "==null");
    QoMain::DestoryDelay(object, 0);
  }
  return row;
}

engine::ui::UIToggle* ToggleOf(engine::GameObject* row) {
  return ComponentOf<engine::ui::UIToggle>(row, "Select");
}

// Takes the object two levels up as the radio group: the row's parent is the grid it was added to,
// and that grid's parent becomes the root. The row must therefore already be attached when this is
// called.
void SetRadioRoot(engine::GameObject* row) {
  auto* toggle = ToggleOf(row);
  auto* parent = row ? row->parent() : nullptr;
  if (toggle && parent) toggle->SetRadioButtonRoot(parent->parent());
}

void MarkReposition(engine::GameObject* gridObject) {
  if (!gridObject) return;
  // Sets a flag instead of laying out at once, so several rows added or removed in one frame cost
  // a single layout at the grid's next update.
  if (auto* grid = gridObject->GetComponent<engine::ui::UIGrid>()) grid->repositionNow = true;
}

}  // namespace

// Searches depth first and tests a node before its children. With duplicate names the first one in
// that order is returned, so names used for lookups should be unique below the given root.
engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (auto* child : root->children()) {
    if (auto* found = FindNamed(child, name)) return found;
  }
  return nullptr;
}

// ---- login screen ----

std::function<void(AppLoginScreenHost&)> LoginScreenPanel::configureHost;

void LoginSceneHost::SetLabel(std::string_view field, std::string_view text) {
  // The visible label is written first, then the base host receives the same field and text.
  SetText(screen_.gameObject(), field, text);
  AppLoginScreenHost::SetLabel(field, text);
}

void LoginSceneHost::SetSprite(std::string_view field, std::string_view sprite) {
  if (auto* widget = ComponentOf<engine::ui::UISprite>(screen_.gameObject(), field)) {
    widget->SetSpriteName(std::string(sprite));
  }
}

void LoginSceneHost::PlayNoticeTweens() {
  // With false, hidden tweens are left out and a hidden board stays hidden; the board is merely
  // animated again.
  screen_.PlayNoticeTweens(false);
}

// Replays the tweens found on and below the notice board. With includeHidden the inactive ones are
// rewound as well, and the board is made active at the end, after its tweens have been set back.
void LoginScreenPanel::PlayNoticeTweens(bool includeHidden) {
  engine::GameObject* notice = Widget(LoginScreenContent::kNoticeObject);
  if (!notice) return;
  for (auto* tween : notice->GetComponentsInChildren<engine::ui::UITweener>(includeHidden)) {
    // Rewound before playing, since a tween that has already finished would otherwise have no
    // distance left to run.
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  if (includeHidden) notice->SetActive(true);
}

// Swaps the main panel for the loading panel. The container is activated before the loading panel
// is placed in it, and the base host takes over last, when the panel that displays the progress is
// already open.
void LoginSceneHost::HandOverToLoading() {
  SetShown(screen_.Widget("panelMainGo"), false);
  auto* parent = screen_.Widget("downloadAndLoading");
  SetShown(parent, true);
  // An open loading panel is kept, so a second hand-over does not open another one on top.
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(LoginUi::kLoadingPanel)) {
    // If the template has no downloadAndLoading object, the panel is attached to the screen
    // itself.
    ui::QoScirptBehaviour::ShowHotUpdatePanel(LoginUi::kLoadingPanel, parent ? parent : screen_.gameObject(),
                                              engine::Vector3{0, 0, -20});
  }
  AppLoginScreenHost::HandOverToLoading();
}

// Undoes HandOverToLoading after a refused login: the loading panel goes away and the main panel
// returns. The loading state is reset first, while its panel is still open and can be reached
// through instance().
void LoginScreenPanel::RestoreMainPanel() {
  if (auto* screen = PanelDownloadAndLoadingScreen::instance()) {
    if (auto* loading = screen->loading()) loading->Reset();
  }
  if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(LoginUi::kLoadingPanel))
    ui::QoScirptBehaviour::CloseHotUpdatePanel(LoginUi::kLoadingPanel, false);
  SetShown(Widget("downloadAndLoading"), false);
  SetShown(Widget("panelMainGo"), true);
  QoMain::CloseWaiting(true);
  Logger::Log("login screen restored after a refused login");
}

void LoginSceneHost::ShowDownloadConfirm(float mib) {
  // A callback set on the host takes over the question entirely, and no pop-up is opened.
  if (showDownloadConfirm) {
    showDownloadConfirm(mib);
    return;
  }
  // The confirmation pop-up continues the login through the screen's own member.
  auto* popup =
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelConfrimUpdate", screen_.gameObject(), engine::Vector3{0, 0, -30});
  if (!popup) {
    // Without the pop-up the player is still asked, in the plain box.
    Logger::LogError("no download confirmation pop-up; asking in a message box");
    // Accepting in the box runs the same member as accepting in the pop-up, so the login continues
    // alike on both paths.
    ShowMessageBox(DownloadConfirmText(GetMsg("MSG_LOGIN_DOWNLOAD_CONFRIM_CONTENT"), mib),
                   [this] { login().OnRemindDownloadConfrimOK(); });
    return;
  }
  Value args[] = {Value(mib)};
  // Init fills in the size and makes the pop-up visible. The answer comes back through
  // PanelConfrimUpdate::onConfirm, which OnCreate has set.
  popup->MemberCall("Init", args);
}

LoginScreenPanel::LoginScreenPanel() {
  // The device facts are gathered before the host is made, because the host receives them in its
  // constructor.
  AppLoginScreenHost::Device device;
  device.versionName = PlatformSdkBridge::GetVersionName();
  device.packageName = PlatformSdkBridge::GetPackageName();
  device.memoryMb = engine::Application::systemMemorySize();
  // The host works on this panel's widgets and is owned by it, so it goes when the panel goes.
  host_ = std::make_unique<LoginSceneHost>(std::move(device), *this);
}

LoginScreenPanel::~LoginScreenPanel() = default;

LoginScreenPanel* LoginScreenPanel::current() {
  return gScreen.Get();
}

void LoginScreenPanel::OnCreate() {
  // Entered first, because the confirmation callback and the other panels reach the login through
  // current().
  gScreen = engine::Handle<LoginScreenPanel>(this);
  if (auto* behaviour = dsb()) QoMain::panelKTLogin = engine::Handle<engine::Component>(behaviour);
  RenderTextureRoot::Reset();
  QoMain::gGlobal().loadCsv(LoginScreenContent::kImageTable, LoginScreenContent::kImageTableKey);
  // The callback is static and can outlast this screen, so it looks up the current screen when it
  // is called instead of holding on to this one. With no screen open it does nothing.
  PanelConfrimUpdate::onConfirm = [] {
    if (auto* screen = LoginScreenPanel::current()) screen->login().OnRemindDownloadConfrimOK();
  };
  // Runs once the image table is loaded and before OnStart uses the login, so whatever it sets on
  // the host is in force from the beginning.
  if (configureHost) configureHost(*host_);
  // Both panels begin hidden. The opening routines show the main panel after their delay, and
  // HandOverToLoading shows the other.
  SetShown(Widget("panelMainGo"), false);
  SetShown(Widget("downloadAndLoading"), false);
}

void LoginScreenPanel::OnStart() {
  QoMain::gGlobal().LocalizeLabels(gameObject(), true);
  // After a return to the login screen the table of this process is still there: show the remembered server.
  std::vector<ServerPtr> ordered = PanelServerList::OrderedServers();
  // A server that has already been chosen is kept; the remembered name is consulted just when
  // there is no selection.
  if (!ordered.empty() && !login().selectServer()) {
    if (auto chosen = ChooseServer(ordered, QoMain::ServerName)) login().setSelectServer(chosen);
  }
  // After a return from the game this opening runs instead of the start one, and the process is
  // then normally past the first-run branch below.
  if (QoMain::isClickBackToLogin) StartNamedRoutine("ChangeAccountAnimotion");
  // The request is made here without waiting for an answer; CorInitGame polls until the permission
  // has been granted.
  if (!QoMain::HasUserAuthorizedPermission(LoginScreenContent::kStoragePermission))
    QoMain::RequestUserPermission(LoginScreenContent::kStoragePermission);
  if (!QoPanelKTLogin::inited) {
    // The flag belongs to the process and not to the panel, so a login screen opened later skips
    // this branch and hides the first picture instead.
    QoPanelKTLogin::inited = true;
    // The two routines run side by side. This one calls OnInitGame once the storage permission is
    // there, while the opening shows the main panel and then waits for the bridge's isInitOK
    // before it reports that the login is ready.
    StartNamedRoutine("CorInitGame");
    StartNamedRoutine("PlayStartAnimotion");
    return;
  }
  if (auto* first = Widget("goFirst"); first && first->activeSelf()) first->SetActive(false);
}

void LoginScreenPanel::Tick(float dt) {
  // The host is driven from the panel's tick, so its timing stops when the panel no longer ticks.
  host_->Update(dt);
}

// Starts a routine under its own name as key, which is what allows OnPanelFirstDone to stop it by
// that name. Returns false without a behaviour to run it on or for an unknown name. A new routine
// needs a branch here and an entry in the list in RegisterLoginScreens.
bool LoginScreenPanel::StartNamedRoutine(std::string_view name) {
  auto* behaviour = dsb();
  if (!behaviour) return false;
  std::string key(name);
  if (name == "PlayStartAnimotion") {
    behaviour->StartRoutine(key, PlayStartAnimotion());
  } else if (name == "ChangeAccountAnimotion") {
    behaviour->StartRoutine(key, ChangeAccountAnimotion());
  } else if (name == "CorInitGame") {
    behaviour->StartRoutine(key, CorInitGame());
  } else if (name == "CorLoadSplashPicture") {
    behaviour->StartRoutine(key, CorLoadSplashPicture());
  } else {
    Logger::LogWarning("login screen: no routine " + key);
    return false;
  }
  return true;
}

namespace {
void PlayMusic() {
  // Silently does nothing if no music source exists.
  if (auto* source = QoMain::musicSource.Get()) source->Play();
}
}  // namespace

// The first opening: sound, delay, main panel, then the wait for the SDK. The music starts after
// that wait, whereas ChangeAccountAnimotion starts it before.
engine::Routine LoginScreenPanel::PlayStartAnimotion() {
  QoMain::PlaySoundSingle(LoginScreenContent::kStartSound);
  co_await engine::Wait(kMainPanelDelay);
  SetShown(Widget("panelMainGo"), true);
  // LoginReady may be called only once the bridge reports that it is initialised. The main panel
  // is already visible during this wait.
  co_await engine::Until([] { return PlatformSdkBridge::isInitOK; });
  PlatformSdkBridge::LoginReady();
  PlayMusic();
}

// The opening after a return to the login screen. It also shows the notice board, which the first
// opening does not touch.
engine::Routine LoginScreenPanel::ChangeAccountAnimotion() {
  QoMain::PlaySoundSingle(LoginScreenContent::kStartSound);
  co_await engine::Wait(kMainPanelDelay);
  SetShown(Widget("panelMainGo"), true);
  SetShown(Widget("noticeGo"), true);
  // The board is already visible, so the flag that would show it is cleared; the next press of the
  // login button then hides the board instead of showing it again.
  if (auto* user = PanelUser::instance()) user->isInit = false;
  PlayMusic();
  co_await engine::Until([] { return PlatformSdkBridge::isInitOK; });
  PlatformSdkBridge::LoginReady();
}

engine::Routine LoginScreenPanel::CorInitGame() {
  // Checks again after each pause, because the answer to the permission request is not reported to
  // this routine. OnInitGame is not reached before the permission is granted.
  while (!QoMain::HasUserAuthorizedPermission(LoginScreenContent::kStoragePermission)) {
    co_await engine::Wait(kPermissionPollSeconds);
  }
  PlatformSdkBridge::OnInitGame();
}

void LoginScreenPanel::OnPanelFirstDone() {
  // Only the first screen is left this way: a later login screen hid it at its start and runs its own opening.
  auto* first = Widget("goFirst");
  if (!first || !first->activeSelf()) return;
  auto* closer = first->GetComponent<ui::HidePopup>();
  // A template without this component gets one. Its target and tween group have to be set before
  // hide() is called, as hide() works from them.
  if (!closer) closer = first->AddComponent<ui::HidePopup>();
  closer->mainPanel = engine::Handle<engine::GameObject>(first);
  closer->tweenGroup = 1;
  closer->hide();
  // The opening starts again from its sound; the one the start began is stopped, so one opening tells the SDK.
  if (auto* behaviour = dsb()) behaviour->StopRoutine("PlayStartAnimotion");
  StartNamedRoutine("PlayStartAnimotion");
}

// Loads the splash picture from the streaming assets through a web request and puts it on
// texFirst. On a failed request, an absent widget or an undecodable picture it logs and ends,
// leaving the first picture as it was.
engine::Routine LoginScreenPanel::CorLoadSplashPicture() {
  const std::string folder = engine::DiversePlatformPath::GetStreamingAssetsPath();
  const std::string url = folder + std::string(LoginScreenContent::kSplashPicture);
  core::Ref<engine::http::WebRequest> request = app::AppHost::Current().Get(url);
  // The routine is suspended until the request has ended; its error and bytes are read after this
  // point.
  co_await engine::WaitFor(*request);
  if (request->failed()) {
    Logger::LogError("Load" + folder + std::string(LoginScreenContent::kSplashPicture) + " faild due to" +
                     request->error());
    co_return;
  }
  auto* picture = Widget("texFirst");
  auto* texture = picture ? picture->GetComponent<engine::ui::UITexture>() : nullptr;
  if (!texture) {
    Logger::LogWarning("login screen: no texFirst for the splash picture");
    co_return;
  }
  const auto& bytes = request->bytes();
  // The bytes are viewed and not copied here. They belong to the request, which the routine keeps
  // alive through its own reference.
  auto made =
      QoResourceManager::MakeTexture(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!made) {
    Logger::LogError("Load" + url + " faild due to an undecodable picture");
    co_return;
  }
  texture->SetShaderName(engine::ui::UITexture::kDefaultShader);
  // The texture is assigned before the object is shown, so the picture does not appear empty for a
  // moment.
  texture->SetMainTexture(std::move(made));
  SetShown(picture, true);
  if (auto* parent = picture->parent()) {
    // The alpha tweens sit on the parent and are enabled at the end, so that the fade does not run
    // before there is a picture to see.
    for (auto* tween : parent->GetComponents<engine::ui::TweenAlpha>()) tween->SetEnabled(true);
  }
}

namespace {
// The diagnostic requests reach the network only: https, or plain http to this machine. A plain request
// elsewhere could be read or answered on the way, and a local file is no diagnostic.
core::Ref<engine::http::WebRequest> DiagnosticRequest(
    const std::string& address, const std::function<core::Ref<engine::http::WebRequest>()>& send) {
  // A refused address still yields a request, one that is already finished and carries an error.
  // LogReply can then treat it like a failed transfer, and send is not called.
  if (!engine::http::IsSecureOrLoopback(address)) {
    return engine::http::ManualWebRequest::Finished(address, {}, "refused: not an https or loopback address", 0);
  }
  return send();
}
}  // namespace

// Both parameters are taken by value, because the routine continues after its caller's arguments
// are gone; the reference keeps the request alive until the reply is logged.
engine::Routine LoginScreenPanel::LogReply(std::string prefix, core::Ref<engine::http::WebRequest> request) {
  co_await engine::WaitFor(*request);
  if (request->failed()) {
    Logger::Log(prefix + " error=" + request->error());
  } else {
    Logger::Log(prefix + " cb=" + request->text());
  }
}

// The address is copied into the routine for the same reason. LogReply is awaited, so this routine
// ends when the reply has been logged.
engine::Routine LoginScreenPanel::httpGet(std::string address) {
  Logger::Log("QoPanelKTLogin:httpGet" + address);
  // The lambda is called before DiagnosticRequest returns, so capturing the address by reference
  // is enough.
  co_await LogReply("QoPanelKTLogin:httpGet",
                    DiagnosticRequest(address, [&] { return engine::http::HttpClient::Default().Get(address); }));
}

// Works as httpGet does, with the form held by the routine until the request is created.
engine::Routine LoginScreenPanel::httpPost(std::string address, engine::http::Form form) {
  Logger::Log("QoPanelKTLogin:httpPost" + address);
  co_await LogReply("QoPanelKTLogin:httpPost", DiagnosticRequest(address, [&] {
                      return engine::http::HttpClient::Default().Post(address, form);
                    }));
}

void LoginScreenPanel::OpenServerList() {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(LoginUi::kServerListPanel, gameObject(), engine::Vector3{0, 0, -10});
}

void LoginScreenPanel::OpenUserPanel() {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(LoginUi::kUserPanel, gameObject(), engine::Vector3{0, 0, -10});
}

// Searches the servers known to this process. An unknown id leaves the current selection as it is
// and returns false.
bool LoginScreenPanel::SelectServerById(int32_t id) {
  for (const auto& server : PanelServerList::OrderedServers()) {
    if (server->Id == id) {
      login().setSelectServer(server);
      return true;
    }
  }
  return false;
}

// ---- server list ----

OneServerSelect* OneServerSelect::NewInstance(engine::GameObject* parent, int32_t tabIndex) {
  auto* tab = NewRow<OneServerSelect>(LoginUi::kServerSelectRow, parent, {0, 0, 0}, "OneServerSelect");
  // The index is set after NewRow has attached the tab, because setServerIndex derives the radio
  // group from the tab's parents.
  if (tab) tab->setServerIndex(tabIndex);
  return tab;
}

void OneServerSelect::Bind() {
  if (auto* toggle = ToggleOf(gameObject())) {
    // The toggle holds a weak reference to the tab, so a change reported after the tab is gone
    // does nothing and the callback does not keep the tab alive.
    toggle->AddOnChange([handle = core::WeakRef<core::Object>(this)](bool state) {
      if (auto* tab = static_cast<OneServerSelect*>(handle.Get())) tab->OnActivate(state);
    });
  }
}

std::string OneServerSelect::caption() const {
  return server_list::TabCaption(mServerIndex, [](std::string_view key) { return Msg(key); });
}

void OneServerSelect::setServerIndex(int32_t index) {
  // Done before the early return, so the radio group is set even when the index equals the one the
  // tab already has.
  SetRadioRoot(gameObject());
  if (index == mServerIndex) return;
  // Stored before the label is written, since caption() builds its text from this member.
  mServerIndex = index;
  if (auto* object = gameObject()) object->SetName(server_list::TabObjectName(index));
  SetText(gameObject(), "Caption", caption());
}

// Runs for the tab that is switched on and also for one that is switched off. Both recolour their
// caption and place the row panel, but only the one switched on fills the list.
void OneServerSelect::OnActivate(bool state) {
  if (auto* label = ComponentOf<engine::ui::UILabel>(gameObject(), "Caption")) {
    label->SetColor(state ? engine::render::Color{252 / 255.0f, 218 / 255.0f, 155 / 255.0f, 1}
                          : engine::render::Color{221 / 255.0f, 188 / 255.0f, 169 / 255.0f, 1});
  }
  // A tab can change state while no list is registered; the colour is then still updated.
  auto* list = PanelServerList::instance();
  if (!list) return;
  if (state) list->ShowServer(mServerIndex);
  list->PlaceRowPanel();
}

void OneServerSelect::OnClick() {
  // Goes through the toggle rather than calling OnActivate, so the radio group switches the other
  // tab off and the change callback does the rest.
  if (auto* toggle = ToggleOf(gameObject())) toggle->Set(true);
}

OneServerInfo* OneServerInfo::NewInstance(engine::GameObject* parent, ServerPtr server) {
  auto* row = NewRow<OneServerInfo>(LoginUi::kServerInfoRow, parent, {0, 0, -10}, "OneServerInfo");
  // Filled after NewRow has attached the row, as the radio group is found through the row's
  // parents.
  if (row) row->setServerList(std::move(server));
  return row;
}

void OneServerInfo::setServerList(ServerPtr server) {
  // Compares the records by address. Setting the same record again costs nothing, while a new
  // record for the same server id refreshes the row.
  if (!server || server.get() == mServerList.get()) return;
  engine::GameObject* row = gameObject();
  SetRadioRoot(row);
  mServerList = server;
  if (row) row->SetName(server_list::RowObjectName(server->Id));
  if (auto* light = ComponentOf<engine::ui::UISprite>(row, "StateIcon")) {
    // The state number is part of the sprite name: state 2 selects stateLight2.
    light->SetSpriteName("stateLight" + std::to_string(server->state));
  }
  SetText(row, "Id", Msg(LoginMsg::kServerArea) + std::to_string(server->Id));
  SetText(row, "Name", server->HostName);

  auto* self = FindNamed(row, "SelfInfo");
  // A null result means that the player has no character on this server; the area with the own
  // character is then hidden and the row is complete.
  const std::string* record = UserSystem::Find(server->Id);
  if (!record) {
    SetShown(self, false);
    return;
  }
  SetShown(self, true);
  Logger::LogInfo("server " + std::to_string(server->Id) + " record " + *record);
  auto info = server_list::RowSelfInfo(*record, server->state);
  if (!info) return;
  if (auto* head = ComponentOf<engine::ui::UITexture>(row, "Head")) {
    ImageOptions options;
    // The option has to be set before LoadImage is called, because the image is requested with
    // these options.
    options.grey = info->grey;
    QoResourceManager::LoadImage(LoginUi::kHeadImageGroup, info->headImage, head, options);
  }
  // The frame is optional; without one the sprite of the template stays.
  if (info->grade.frame) {
    if (auto* frame = ComponentOf<engine::ui::UISprite>(row, "Frame")) frame->SetSpriteName(*info->grade.frame);
  }
  // The objects are numbered from 1, so 2 diamonds show zuan01 and zuan02. The count is capped at
  // the 3 objects this loop can name.
  for (int32_t i = 0; i < info->grade.diamonds && i < 3; ++i) {
    auto* diamond = FindNamed(row, "zuan0" + std::to_string(i + 1));
    SetShown(diamond, true);
    if (auto* sprite = diamond ? diamond->GetComponent<engine::ui::UISprite>() : nullptr) {
      sprite->SetSpriteName(info->grade.diamondSprite);
    }
  }
  if (auto* stars = FindNamed(row, "Star")) {
    auto children = stars->children();
    // The first starsShown children are shown and the rest hidden: with 5 children and 3 stars,
    // children 0 to 2 are visible.
    for (size_t i = 0; i < children.size(); ++i) SetShown(children[i], static_cast<int32_t>(i) < info->starsShown);
  }
  if (auto* grid = FindNamed(row, "LvGrid")) {
    // Hidden sprites are included, because a digit that an earlier, shorter level had switched off
    // must be found again.
    auto digits = grid->GetComponentsInChildren<engine::ui::UISprite>(true);
    for (size_t i = 0; i < digits.size(); ++i) {
      // With 3 digit sprites in the row and 2 in the list, the first two are filled and the third
      // is hidden. Names beyond the row's sprites are not used.
      if (i < info->digitSprites.size()) {
        digits[i]->SetSpriteName(info->digitSprites[i]);
        // Comes after the sprite name, since the size is taken from the sprite that is now set.
        digits[i]->MakePixelPerfect();
        SetShown(digits[i]->gameObject(), true);
      } else {
        SetShown(digits[i]->gameObject(), false);
      }
    }
    MarkReposition(grid);
    // The horizontal position is calculated by RowSelfInfo, while the height is fixed.
    grid->SetLocalPosition({info->levelGridX, -29, 0});
  }
}

// Marks the row, makes its server the login's choice and closes the list. Without a login screen
// the choice is skipped and the list is still closed.
void OneServerInfo::OnClick() {
  if (auto* toggle = ToggleOf(gameObject())) toggle->Set(true);
  if (auto* screen = LoginScreenPanel::current()) screen->login().setSelectServer(mServerList);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(LoginUi::kServerListPanel, false);
}

PanelServerList* PanelServerList::instance() {
  return gServerList.Get();
}

std::vector<ServerPtr> PanelServerList::OrderedServers() {
  std::vector<ServerPtr> ordered;
  for (const auto& [id, value] : QoMain::gGlobal().gServerList) {
    // Entries of the global table that are not server records are left out.
    if (auto* server = value.ObjectAs<ServerList>()) ordered.emplace_back(server);
  }
  // Sorted by falling id, so servers 1, 3 and 2 come out as 3, 2, 1. The tabs, the rows and the
  // choice of the remembered server all start from this order.
  std::sort(ordered.begin(), ordered.end(), [](const ServerPtr& a, const ServerPtr& b) { return a->Id > b->Id; });
  return ordered;
}

bool PanelServerList::Played(int32_t serverId) {
  // A server counts as played when UserSystem holds a record for it. BuildTabs and ServersOfTab
  // receive this function as their test.
  return UserSystem::Find(serverId) != nullptr;
}

engine::GameObject* PanelServerList::tabGrid() const {
  // Null when the template has no such grid, so callers have to allow for it.
  auto* grid = ListItem<engine::ui::UIGrid>(grids, kTabGrid);
  return grid ? grid->gameObject() : nullptr;
}
engine::GameObject* PanelServerList::rowGrid() const {
  auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
  return grid ? grid->gameObject() : nullptr;
}

void PanelServerList::OnEnable() {
  // Entered before the tabs are made: clicking the recommended tab below ends in OnActivate, which
  // finds the list through instance() and would otherwise fill nothing.
  gServerList = engine::Handle<PanelServerList>(this);
  const auto ordered = OrderedServers();
  const auto tabs = server_list::BuildTabs(ordered, &PanelServerList::Played);
  OneServerSelect* recommended = nullptr;
  for (int32_t index : tabs.indices) {
    auto* tab = OneServerSelect::NewInstance(tabGrid(), index);
    if (!tab) continue;
    // The tab of the player's own servers is created like the others but is not entered in this
    // map.
    if (index != server_list::kMyServers)
      mAllServerSelects[index] = engine::Handle<engine::GameObject>(tab->gameObject());
    if (index == server_list::kRecommended) recommended = tab;
  }
  // Clicked after the loop, when the whole radio group exists. The click leads through the toggle
  // to ShowServer, which queues the first rows.
  if (recommended && tabs.tickRecommended) recommended->OnClick();
  MarkReposition(tabGrid());
  // A negative value means that no layout is due. A countdown that is already running is not
  // started afresh.
  if (layoutWait_ < 0) layoutWait_ = kLayoutDelay;
}

void PanelServerList::OnDisable() {
  // The queue is cleared along with the grids, so a later tick does not add rows to a list that
  // has been closed.
  pending_.clear();
  app::Global::DestroyChildren(tabGrid());
  app::Global::DestroyChildren(rowGrid());
  mAllServerSelects.clear();
}

// Replaces the rows with those of one tab. It only queues the servers; Tick creates the rows a few
// at a time, so opening a long tab is spread over several frames.
void PanelServerList::ShowServer(int32_t tabIndex) {
  pending_.clear();
  // Removed at once rather than at the end of the frame, so the old rows do not take up places in
  // the grid when it is laid out on the next lines.
  app::Global::DestroyChildrenImmediate(rowGrid());
  if (auto* object = rowGrid()) {
    if (auto* grid = object->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
  }
  auto servers = server_list::ServersOfTab(OrderedServers(), tabIndex, &PanelServerList::Played);
  // Rows are added from the front; keep them in table order.
  pending_.assign(servers.rbegin(), servers.rend());
  pendingTab_ = tabIndex;
  // A wait of 0 lets the next tick create the first row without a pause.
  rowWait_ = 0;
  // Tick writes the header after the last row. A tab without servers has no last row, so its
  // header is written here.
  if (pending_.empty()) {
    SetText(gameObject(), "Header", server_list::HeaderText(tabIndex, [](std::string_view key) { return Msg(key); }));
  }
}

void PanelServerList::Tick(float dt) {
  // The row panel is placed once, when the countdown falls below 0; the negative value then also
  // marks it as done.
  if (layoutWait_ >= 0) {
    layoutWait_ -= dt;
    if (layoutWait_ < 0) PlaceRowPanel();
  }
  rowWait_ -= dt;
  // The time left over is carried on, so slow frames catch up. With an interval of 0.1 and a tick
  // of 0.25 the wait runs -0.25, -0.15, -0.05, 0.05, and three rows are created.
  while (!pending_.empty() && rowWait_ <= 0) {
    ServerPtr server = pending_.back();
    // The local copy keeps the server record alive after it has left the queue.
    pending_.pop_back();
    auto* row = OneServerInfo::NewInstance(rowGrid(), server);
    MarkReposition(rowGrid());
    // The row of the current server is ticked as soon as it exists. This uses the toggle alone and
    // not OnClick, which would also close the list.
    if (row && server->Id == QoMain::gGlobal().gServerId) {
      if (auto* toggle = ToggleOf(row->gameObject())) toggle->Set(true);
    }
    rowWait_ += kRowInterval;
    if (pending_.empty()) {
      SetText(gameObject(), "Header",
              server_list::HeaderText(pendingTab_, [](std::string_view key) { return Msg(key); }));
    }
  }
  // Reset while idle; otherwise the wait would sink further with each tick, and the next tab would
  // create many rows at once.
  if (pending_.empty()) rowWait_ = 0;
}

void PanelServerList::PlaceRowPanel() {
  auto* panelObject = GameObjectAt(kRowPanelObject);
  if (!panelObject) return;
  // Scrolled back before the fixed position is written, so that the position set on the next line
  // is the one that remains.
  if (auto* scroll = panelObject->GetComponent<engine::ui::UIScrollView>()) scroll->ResetPosition();
  panelObject->SetLocalPosition({143, -40, -5});
  if (auto* panel = panelObject->GetComponent<engine::ui::Panel>()) {
    panel->SetBaseClipRegion({0, 0, 590, 480});
  }
  if (auto* tabs = GameObjectAt(kTabPanelObject)) {
    if (auto* panel = tabs->GetComponent<engine::ui::Panel>()) {
      // The region is read, changed in x alone and written back, so the tab column keeps its
      // height and width.
      auto range = panel->baseClipRegion();
      range.x = 0;
      panel->SetBaseClipRegion(range);
    }
  }
}

// ---- accounts ----

std::function<void(std::string_view)> PanelUser::showTip;

PanelUser* PanelUser::instance() {
  return gUser.Get();
}

void PanelUser::Tip(std::string_view key) {
  // A callback receives the message key, while the default path shows the localised text.
  if (showTip) {
    showTip(key);
  } else {
    QoMain::ShowTips(Msg(key));
  }
}

std::string PanelUser::InputText(std::string_view object) const {
  auto* input = ComponentOf<engine::ui::UIInput>(gameObject(), object);
  // An absent input field reads as empty text, which the account checks then treat like a field
  // left blank.
  return input ? input->text() : std::string();
}

void PanelUser::SetInputText(std::string_view object, std::string_view text) {
  if (auto* input = ComponentOf<engine::ui::UIInput>(gameObject(), object)) input->SetText(std::string(text));
}

void PanelUser::RefreshPasswordHint() {
  auto* password = ComponentOf<engine::ui::UIInput>(gameObject(), "ipLoginPassword");
  if (!password) return;
  const std::string guest = Msg(LoginMsg::kGuest);
  // An account is taken for a guest when its name contains the localised guest text. An empty text
  // is excluded, because it would be found in any name.
  const bool isGuest = !guest.empty() && InputText("ipLoginAccount").find(guest) != std::string::npos;
  password->SetDefaultText(Msg(isGuest ? LoginMsg::kGuestNoPassword : LoginMsg::kPasswordTips));
  // Called after the default text has changed, so that an empty field shows the new hint.
  password->CheckIsEmpty();
}

void PanelUser::OnStart() {
  // Set here and in OnEnable, so instance() works whichever of the two runs first.
  gUser = engine::Handle<PanelUser>(this);
  if (auto* select = ComponentOf<engine::ui::UIToggle>(gameObject(), "cbLoginSelect")) {
    // The weak reference makes a toggle change after the panel has gone a no-op.
    select->AddOnChange([handle = core::WeakRef<core::Object>(this)](bool state) {
      if (auto* user = static_cast<PanelUser*>(handle.Get())) user->OnClickLoginSelect(state);
    });
  }
  if (auto* account = ComponentOf<engine::ui::UIInput>(gameObject(), "ipLoginAccount")) {
    account->SetDefaultText(Msg(LoginMsg::kAccountTips));
    account->CheckIsEmpty();
  }
  // Follows the account field's setup, because the hint depends on the text in that field.
  RefreshPasswordHint();
  QoMain::gGlobal().LocalizeLabels(gameObject(), false);
}

void PanelUser::OnEnable() {
  gUser = engine::Handle<PanelUser>(this);
  // Opening the panel starts at the login page, whatever page was open when it was closed.
  ShowPage(AccountPage::Login);
}

// Moves the strip to the page's place and adjusts the title and the back button. The page's values
// come from AccountPageFor, so a new page is described there.
void PanelUser::ShowPage(AccountPage page) {
  page_ = page;
  const auto look = AccountPageFor(page);
  if (auto* strip = FindNamed(gameObject(), "Strip")) {
    if (auto* tween = strip->GetComponent<engine::ui::TweenPosition>()) {
      // Returning to the login page slides from wherever the strip is now, for example from -500
      // back to 0. The other pages are entered from the login page and start at 0.
      tween->from = page == AccountPage::Login ? strip->localPosition() : engine::Vector3{0, 0, 0};
      tween->to = {look.stripX, 0, 0};
      tween->ResetToBeginning();
      tween->PlayForward();
    } else {
      // Without a tween on the strip, the page changes at once.
      strip->SetLocalPosition({look.stripX, 0, 0});
    }
  }
  SetShown(FindNamed(gameObject(), "goBack"), look.backShown);
  if (auto* title = ComponentOf<engine::ui::UISprite>(gameObject(), "spriteTitle")) {
    title->SetSpriteName(std::string(look.title));
    // The titles are sprites of different sizes, so the widget is resized after the name has
    // changed.
    title->MakePixelPerfect();
  }
}

void PanelUser::OnClickLoginPassword() {
  // The check returns a message key on failure and nothing on success. An empty name or a guest
  // account stays on the login page with a tip.
  if (auto failure = CheckOpenPasswordPage(InputText("ipLoginAccount"), Msg(LoginMsg::kGuest))) {
    Tip(*failure);
    return;
  }
  ShowPage(AccountPage::ChangePassword);
}

void PanelUser::OnClickLoginLogin() {
  // The flag is updated even without a login screen. With one, the first press shows the notice
  // board and the following presses hide it.
  const bool show = ToggleNotice(isInit);
  if (auto* screen = LoginScreenPanel::current()) SetShown(screen->Widget("noticeGo"), show);
}

void PanelUser::OnClickRegister() {
  if (auto failure =
          CheckRegisterInputs(InputText("ipRegisterAccount"), InputText("ipRegisterPW1"), InputText("ipRegisterPW2"))) {
    Tip(*failure);
  }
}

void PanelUser::OnClickPasswordChange() {
  // The account is carried over from the login page before the check reads it, so the name typed
  // there is the one examined.
  SetInputText("ipPasswordAccount", InputText("ipLoginAccount"));
  if (auto failure = CheckPasswordChangeInputs(InputText("ipPasswordAccount"), InputText("ipPasswordOld"),
                                               InputText("ipPasswordNew1"), InputText("ipPasswordNew2"))) {
    Tip(*failure);
  }
}

void PanelUser::OnClickLoginSelect(bool state) {
  SetShown(FindNamed(gameObject(), "goAccountListbox"), state);
}

void PanelUser::OnClickHideAccountList() {
  // Switching the toggle off can already hide the list through the change callback. The direct
  // call below covers a template without the toggle and a toggle that was off before.
  if (auto* toggle = ComponentOf<engine::ui::UIToggle>(gameObject(), "cbLoginSelect")) toggle->Set(false);
  OnClickLoginSelect(false);
}

void PanelUser::RepositionAccountHis() {
  // The deleted row goes at the end of the frame; the grid lays out at its next update.
  MarkReposition(FindNamed(gameObject(), "gridAccountList"));
}

OneAccountHis* OneAccountHis::NewInstance(engine::GameObject* parent, std::string_view loginName) {
  auto* row = NewRow<OneAccountHis>(LoginUi::kAccountRow, parent, {0, 0, 0}, "OneAccountHis");
  if (row) row->setLoginName(loginName);
  return row;
}

std::string OneAccountHis::loginName() const {
  auto* object = gameObject();
  if (!object) return {};
  // The row keeps no name of its own: the text of its first label, hidden ones included, is the
  // name. setLoginName writes to the same label, so the two must go on choosing it alike.
  auto labels = object->GetComponentsInChildren<engine::ui::UILabel>(true);
  return labels.empty() ? std::string() : labels.front()->text();
}

void OneAccountHis::setLoginName(std::string_view name) {
  auto* object = gameObject();
  if (!object) return;
  auto labels = object->GetComponentsInChildren<engine::ui::UILabel>(true);
  if (!labels.empty()) labels.front()->SetText(std::string(name));
}

// Fills in the account first, because the password hint is worked out from that field, and closes
// the list last.
void OneAccountHis::OnClick() {
  auto* user = PanelUser::instance();
  if (!user) return;
  user->SetInputText("ipLoginAccount", loginName());
  user->RefreshPasswordHint();
  user->OnClickHideAccountList();
}

void OneAccountHis::OnClickDelete() {
  // The row is removed with a delay of 0 and not inside its own click handler, which is still
  // running on it.
  if (auto* object = gameObject()) QoMain::DestoryDelay(object, 0);
  if (auto* user = PanelUser::instance()) user->RepositionAccountHis();
}

// ---- loading screen ----

void LoadingScreenWidgets::SetBar(float size) {
  // Updates the widget of this template and then passes the call to next(). The label, caption,
  // tip and background setters work in the same way, so whatever stands behind still receives
  // them.
  if (auto* bar = ComponentOf<engine::ui::UIProgressBar>(screen_, "Bar")) bar->SetValue(size);
  next().SetBar(size);
}
void LoadingScreenWidgets::SetProgressLabel(std::string_view text) {
  SetText(screen_, "ProgressLabel", text);
  next().SetProgressLabel(text);
}
void LoadingScreenWidgets::SetCaption(std::string_view text, bool shown) {
  auto* caption = FindNamed(screen_, "Caption");
  SetShown(caption, shown);
  // The text is written just when the caption is shown; hiding leaves the old text in the label.
  // The call passed on carries both values in either case.
  if (shown) SetText(screen_, "Caption", text);
  next().SetCaption(text, shown);
}
void LoadingScreenWidgets::SetTip(std::string_view text) {
  SetText(screen_, "Tip", text);
  next().SetTip(text);
}
void LoadingScreenWidgets::ShowBackground(int32_t number) {
  // The file name is built from the number: 4 gives the stem followed by 4.jpg. The number is
  // passed on even when there is no background widget.
  if (auto* background = ComponentOf<engine::ui::UITexture>(screen_, "Background")) {
    QoResourceManager::LoadImage(LoadingImage::kFolder,
                                 std::string(LoadingImage::kBackgroundStem) + std::to_string(number) + ".jpg",
                                 background);
  }
  next().ShowBackground(number);
}
std::string LoadingScreenWidgets::GetMsg(std::string_view key) {
  return Msg(key);
}
int32_t LoadingScreenWidgets::RandomRange(int32_t from, int32_t toExclusive) {
  // An inner environment supplies the number if there is one. Otherwise the default generator is
  // used, and an empty range such as 3 to 3 returns its start instead of asking the generator for
  // it.
  if (inner) return inner->RandomRange(from, toExclusive);
  return toExclusive > from ? core::Random::Default().NextInt(from, toExclusive) : from;
}
void LoadingScreenWidgets::PlayNormalMusic() {
  // Handled here and not passed on; without a music control nothing is played.
  if (auto* music = QoMain::gMusicControl.Get()) QoMain::MemberCall(music, "PlayNormalBGM", {});
}
// From here to the end of the class the calls go to next() unchanged, as they concern packages,
// network and scenes and touch no widget of this screen.
void LoadingScreenWidgets::UnloadPackages() {
  next().UnloadPackages();
}
void LoadingScreenWidgets::ConfigureCache(double expirySeconds, uint64_t maxBytes) {
  next().ConfigureCache(expirySeconds, maxBytes);
}
bool LoadingScreenWidgets::CacheReady() {
  return next().CacheReady();
}
void LoadingScreenWidgets::StartFetch(ContentPackageKind kind, const AssetContent& content) {
  next().StartFetch(kind, content);
}
std::optional<std::string> LoadingScreenWidgets::PollFetch() {
  return next().PollFetch();
}
float LoadingScreenWidgets::FetchProgress() {
  return next().FetchProgress();
}
std::string LoadingScreenWidgets::RegisterFetched(ContentPackageKind kind, const AssetContent& content) {
  return next().RegisterFetched(kind, content);
}
bool LoadingScreenWidgets::IsCached(std::string_view url, int32_t version) {
  return next().IsCached(url, version);
}
void LoadingScreenWidgets::LoadStartTables() {
  next().LoadStartTables();
}
int32_t LoadingScreenWidgets::LoadingHold() {
  return next().LoadingHold();
}
void LoadingScreenWidgets::LoadAllTables() {
  next().LoadAllTables();
}
void LoadingScreenWidgets::Connect() {
  next().Connect();
}
bool LoadingScreenWidgets::ConnectedWithCipher() {
  return next().ConnectedWithCipher();
}
void LoadingScreenWidgets::ClearSendQueue() {
  next().ClearSendQueue();
}
void LoadingScreenWidgets::StopReconnect() {
  next().StopReconnect();
}
void LoadingScreenWidgets::StartLogin() {
  next().StartLogin();
}
void LoadingScreenWidgets::StartMainSceneLoad() {
  next().StartMainSceneLoad();
}
std::optional<float> LoadingScreenWidgets::MainSceneProgress() {
  return next().MainSceneProgress();
}
bool LoadingScreenWidgets::MainSceneLoaded() {
  return next().MainSceneLoaded();
}
int32_t LoadingScreenWidgets::KaiFuDataInitFinish() {
  return next().KaiFuDataInitFinish();
}
bool LoadingScreenWidgets::HasAccount() {
  return next().HasAccount();
}
bool LoadingScreenWidgets::CityMapShown() {
  return next().CityMapShown();
}
void LoadingScreenWidgets::CallProcessNetwork(std::string_view member, float delay) {
  next().CallProcessNetwork(member, delay);
}
void LoadingScreenWidgets::FinishLogin() {
  next().FinishLogin();
}
void LoadingScreenWidgets::StopTime() {
  next().StopTime();
}
void LoadingScreenWidgets::ShowBackToLogin(std::string_view text) {
  next().ShowBackToLogin(text);
}

LoadingEnvironment* PanelDownloadAndLoadingScreen::environment = nullptr;

PanelDownloadAndLoadingScreen* PanelDownloadAndLoadingScreen::instance() {
  return gLoading.Get();
}

void PanelDownloadAndLoadingScreen::OnCreate() {
  gLoading = engine::Handle<PanelDownloadAndLoadingScreen>(this);
  // Made before the loading object, which is given a reference to it, and kept in a member so that
  // it is there as long as the loading runs.
  widgets_ = std::make_unique<LoadingScreenWidgets>(gameObject());
  // Set before the loading object exists, so its first call already reaches the environment. This
  // static can be null, and RandomRange allows for that.
  widgets_->inner = environment;
  loading_ = std::make_unique<PanelDownloadAndLoading>(*widgets_);
  // Points at the login's own package table instead of copying it, so what the login has recorded
  // there is what gets downloaded.
  loading_->table = &QoPanelKTLogin::abContents;
  loading_->numTwo = QoMain::gGlobal().GetInt(LoginStore::kNum2, 0);
  QoMain::gGlobal().LocalizeLabels(gameObject(), true);
}

void PanelDownloadAndLoadingScreen::OnEnable() {
  // If the panel is shown before its create step has run, the objects are made here. OnDisable and
  // Tick test for the same case and do nothing.
  if (!loading_) OnCreate();
  loading_->OnEnable();
}

void PanelDownloadAndLoadingScreen::OnDisable() {
  if (loading_) loading_->OnDisable();
}

void PanelDownloadAndLoadingScreen::Tick(float dt) {
  if (loading_) loading_->Update(dt);
}

// ---- registration ----

namespace {

// A package descriptor as scripts see it: a read-only copy.
class AssetContentValue final : public core::Object {
 public:
  static constexpr std::string_view kClassName = "QoPanelKTLogin.AssetContent";
  // Holds its own copy of the descriptor, so a script that keeps the value does not see later
  // changes to the package table.
  explicit AssetContentValue(AssetContent content) : content(std::move(content)) {}
  std::string_view TypeName() const override { return kClassName; }
  const AssetContent content;
};

// What scripts reach of the login layer: its state and records, copies of the package table, and requests for
// resources. Nothing lets a script choose a file to write, change the image server, reach the SDK token or load
// code.
void BindLoginStatics(engine::NativeClass& screen, engine::NativeClass& loading, engine::NativeClass& user) {
  using engine::binding::ClassBinding;
  using engine::binding::Register;
  using C = AssetContentValue;
  // These properties have getters and no setters, so a script can read a descriptor but not alter
  // it.
  Register<C>()
      .Property("ver", [](C& c) { return c.content.ver; })
      .Property("crc", [](C& c) { return c.content.crc; })
      .Property("bin", [](C& c) { return c.content.bin; })
      .Property("size", [](C& c) { return c.content.size; })
      .Property("url", [](C& c) { return c.content.url; })
      .Property("fileName", [](C& c) { return c.content.fileName; })
      .Property("isCached", [](C& c) { return c.content.isCached; })
      .Property("isEncrypt", [](C& c) { return c.content.isEncrypt; })
      .Method("summary", [](C& c) { return c.content.summary(); });
  // The package descriptors of one kind, in download order.
  ClassBinding<LoginScreenPanel>(screen)
      .StaticProperty("inited", [] { return QoPanelKTLogin::inited; })
      .Static("GetContents",
              [](ContentPackageKind kind) {
                core::ValueList list;
                // Looked up with find, because indexing the map would add an empty entry for a
                // kind that has no packages. Such a kind returns an empty list.
                auto found = QoPanelKTLogin::abContents.find(kind);
                if (found != QoPanelKTLogin::abContents.end())
                  for (const AssetContent& content : found->second)
                    list.push_back(Value::Strong(core::MakeRef<C>(content)));
                return list;
              })
      .ResultType({engine::BoundType::Kind::List, std::string(C::kClassName)});
  using L = PanelDownloadAndLoading;
  // The values are read through lambdas at the time of access, so a script sees the current state
  // and not the one at registration.
  ClassBinding<PanelDownloadAndLoadingScreen>(loading)
      .StaticProperty("waittingDataSynFromServer", [] { return L::waittingDataSynFromServer; })
      .StaticProperty("CHANGE_TIPS_TIME", [] { return L::CHANGE_TIPS_TIME; })
      .Static("PercentLabel", &L::PercentLabel);
  // The panel is the behaviour's: scripts hold it weakly, as a closed panel reads as null.
  ClassBinding<PanelUser>(user)
      .StaticProperty("instance", [] { return Value::Weak(PanelUser::instance()); })
      .ResultType({engine::BoundType::Kind::Object, "PanelUser"})
      .Method("InputText", &PanelUser::InputText)
      .Method("SetInputText", &PanelUser::SetInputText)
      .Method("OnClickLoginLogin", &PanelUser::OnClickLoginLogin)
      .Method("OnClickRegister", &PanelUser::OnClickRegister)
      .Method("OnClickPasswordChange", &PanelUser::OnClickPasswordChange)
      .Method("OnClickHideAccountList", &PanelUser::OnClickHideAccountList);
  engine::binding::RegisterStatics("MessageService");
  UserSystem::RegisterClass();
  ServerList::RegisterClass();
  PlatformSdkBridge::RegisterClass();
  PasswordHash::RegisterClass();
}

template <typename T>
void Add(engine::NativeClass& type, std::string name, std::function<void(T&, Args)> body) {
  // Wraps a body without a result into a member that returns a null value, which saves each
  // registration below from repeating it. The body is moved into the stored lambda and lives as
  // long as the class entry.
  type.AddMember<T>(std::move(name), [body = std::move(body)](T& p, Args a) {
    body(p, a);
    return Value();
  });
}

template <typename T>
void AddSelf(engine::NativeClass& type) {
  // Returned weakly, so asking a panel for itself does not keep it alive after its object has been
  // destroyed. PanelOf relies on this member to get from a row object to its panel.
  type.AddMember<T>("Self", [](T& p, Args) { return Value::Weak(&p); });
}

}  // namespace

void RegisterLoginScreens() {
  static bool done = false;
  if (done) return;
  // Set before the work begins, so a second call returns at once and no class is registered twice.
  done = true;
  // The download confirmation that this screen opens by name is among these panels.
  RegisterLoginPanels();

  auto& screen = ui::RegisterNativePanel<LoginScreenPanel>("QoPanelKTLogin");
  AddSelf<LoginScreenPanel>(screen);
  // The OnPanel names are the steps of a panel's life: create sets the handle and hides the parts,
  // init begins the opening, and tick drives the host.
  Add<LoginScreenPanel>(screen, "OnPanelCreate", [](LoginScreenPanel& p, Args) { p.OnCreate(); });
  Add<LoginScreenPanel>(screen, "OnPanelInit", [](LoginScreenPanel& p, Args) { p.OnStart(); });
  Add<LoginScreenPanel>(screen, "OnPanelTick", [](LoginScreenPanel& p, Args a) { p.Tick(FloatArg(a, 0)); });
  Add<LoginScreenPanel>(screen, "GetServerInfo", [](LoginScreenPanel& p, Args) { p.host().GetServerInfo(); });
  Add<LoginScreenPanel>(screen, "OnClickEnterGame", [](LoginScreenPanel& p, Args) {
    // The flag passed on tells whether an address for the server state is configured; account
    // switching below passes the same one.
    p.login().OnClickEnterGame(!QoMain::gGlobal().serverStateURL.empty());
  });
  Add<LoginScreenPanel>(screen, "OnClickSwitchAccount", [](LoginScreenPanel& p, Args) {
    p.login().OnClickSwitchAccount(!QoMain::gGlobal().serverStateURL.empty());
  });
  Add<LoginScreenPanel>(screen, "OnClickServerList", [](LoginScreenPanel& p, Args) { p.OpenServerList(); });
  Add<LoginScreenPanel>(screen, "OnClickAccount", [](LoginScreenPanel& p, Args) { p.OpenUserPanel(); });
  Add<LoginScreenPanel>(screen, "CheckEnterGame", [](LoginScreenPanel& p, Args) { p.login().CheckEnterGame(); });
  Add<LoginScreenPanel>(screen, "ConfrimEnter", [](LoginScreenPanel& p, Args) { p.login().ConfrimEnter(); });
  Add<LoginScreenPanel>(screen, "OnRemindDownloadConfrimOK",
                        [](LoginScreenPanel& p, Args) { p.login().OnRemindDownloadConfrimOK(); });
  Add<LoginScreenPanel>(screen, "OnDownloadConfrimOK",
                        [](LoginScreenPanel& p, Args) { p.login().OnDownloadConfrimOK(); });
  Add<LoginScreenPanel>(screen, "OnDownloadConfrimCancel",
                        [](LoginScreenPanel& p, Args) { p.login().OnDownloadConfrimCancel(); });
  // Without an argument the id reads as 0. An unknown id leaves the selection unchanged, and the
  // result is not reported to the caller.
  Add<LoginScreenPanel>(screen, "SelectServer", [](LoginScreenPanel& p, Args a) { p.SelectServerById(IntArg(a, 0)); });
  // Does nothing, but the name can be called without failing.
  Add<LoginScreenPanel>(screen, "ReloadTextureAfterLoadedFirstAB", [](LoginScreenPanel&, Args) {});
  Add<LoginScreenPanel>(screen, "OnPanelFirstDone", [](LoginScreenPanel& p, Args) { p.OnPanelFirstDone(); });
  // Each name is copied into its lambda as a string, because the members outlive the loop. The
  // names have to match the branches in StartNamedRoutine, which logs and refuses others.
  for (const char* routine : {"PlayStartAnimotion", "ChangeAccountAnimotion", "CorInitGame", "CorLoadSplashPicture"}) {
    Add<LoginScreenPanel>(screen, routine,
                          [name = std::string(routine)](LoginScreenPanel& p, Args) { p.StartNamedRoutine(name); });
  }
  Add<LoginScreenPanel>(screen, "httpGet", [](LoginScreenPanel& p, Args a) {
    // The request runs as a routine on the behaviour, so the caller does not wait for it; without
    // a behaviour nothing is sent.
    if (auto* behaviour = p.dsb()) behaviour->StartRoutine("httpGet", p.httpGet(TextArg(a, 0)));
  });
  // The form is a map of field names to values, sent in the map's order; fields of other keys are left out.
  Add<LoginScreenPanel>(screen, "httpPost", [](LoginScreenPanel& p, Args a) {
    engine::http::Form form;
    // A second argument that is absent or no map leaves the form empty, and the request is sent
    // all the same.
    if (a.size() > 1 && a[1].IsMap()) {
      for (const auto& [name, value] : a[1].AsMap()) {
        if (!name.IsString()) continue;
        auto text = value.ToString();
        // A value that has no text form is sent as an empty field, so the field name still
        // arrives.
        form.push_back(engine::http::FormField{name.AsString(), text ? *text : std::string()});
      }
    }
    if (auto* behaviour = p.dsb()) behaviour->StartRoutine("httpPost", p.httpPost(TextArg(a, 0), std::move(form)));
  });

  auto& tab = ui::RegisterNativePanel<OneServerSelect>("OneServerSelect");
  AddSelf<OneServerSelect>(tab);
  // Connects the toggle when the tab is created, so a click on the finished tab already reaches
  // OnActivate.
  Add<OneServerSelect>(tab, "OnPanelCreate", [](OneServerSelect& p, Args) { p.Bind(); });
  Add<OneServerSelect>(tab, "OnClick", [](OneServerSelect& p, Args) { p.OnClick(); });
  Add<OneServerSelect>(tab, "OnActivate", [](OneServerSelect& p, Args a) { p.OnActivate(BoolArg(a, 0)); });

  auto& row = ui::RegisterNativePanel<OneServerInfo>("OneServerInfo");
  AddSelf<OneServerInfo>(row);
  Add<OneServerInfo>(row, "OnClick", [](OneServerInfo& p, Args) { p.OnClick(); });

  auto& list = ui::RegisterNativePanel<PanelServerList>("PanelServerList");
  AddSelf<PanelServerList>(list);
  // Show and hide are a pair: the first builds the tabs and the second destroys tabs and rows, so
  // each opening starts from an empty list.
  Add<PanelServerList>(list, "OnPanelShow", [](PanelServerList& p, Args) { p.OnEnable(); });
  Add<PanelServerList>(list, "OnPanelHide", [](PanelServerList& p, Args) { p.OnDisable(); });
  Add<PanelServerList>(list, "OnPanelTick", [](PanelServerList& p, Args a) { p.Tick(FloatArg(a, 0)); });
  Add<PanelServerList>(list, "ShowServer", [](PanelServerList& p, Args a) { p.ShowServer(IntArg(a, 0)); });
  Add<PanelServerList>(list, "OnClickClose", [](PanelServerList&, Args) {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(LoginUi::kServerListPanel, false);
  });

  auto& user = ui::RegisterNativePanel<PanelUser>("PanelUser");
  AddSelf<PanelUser>(user);
  Add<PanelUser>(user, "OnPanelInit", [](PanelUser& p, Args) { p.OnStart(); });
  Add<PanelUser>(user, "OnPanelShow", [](PanelUser& p, Args) { p.OnEnable(); });
  // The back button leads to the login page from any of the other pages.
  Add<PanelUser>(user, "OnClickBack", [](PanelUser& p, Args) { p.ShowPage(AccountPage::Login); });
  Add<PanelUser>(user, "OnClickLoginRegister", [](PanelUser& p, Args) { p.ShowPage(AccountPage::Register); });
  Add<PanelUser>(user, "OnClickLoginBind", [](PanelUser& p, Args) { p.ShowPage(AccountPage::Bind); });
  Add<PanelUser>(user, "OnClickLoginPassword", [](PanelUser& p, Args) { p.OnClickLoginPassword(); });
  Add<PanelUser>(user, "OnClickRegisterRegister", [](PanelUser& p, Args) { p.OnClickRegister(); });
  // The bind page's button runs the same input checks as the register page's.
  Add<PanelUser>(user, "OnClickRegisterBind", [](PanelUser& p, Args) { p.OnClickRegister(); });
  Add<PanelUser>(user, "OnClickLoginSelect", [](PanelUser& p, Args a) { p.OnClickLoginSelect(BoolArg(a, 0)); });
  Add<PanelUser>(user, "RepositionAccountHis", [](PanelUser& p, Args) { p.RepositionAccountHis(); });
  // These names are accepted and do nothing.
  for (const char* nothing : {"OnClickLoginSavePW", "OnClickLoginAuto", "OnClickLoginContinue", "OnGetAccountDone"}) {
    Add<PanelUser>(user, nothing, [](PanelUser&, Args) {});
  }
  Add<PanelUser>(user, "OnClickClose",
                 [](PanelUser&, Args) { ui::QoScirptBehaviour::CloseHotUpdatePanel(LoginUi::kUserPanel, false); });

  auto& account = ui::RegisterNativePanel<OneAccountHis>("OneAccountHis");
  AddSelf<OneAccountHis>(account);
  Add<OneAccountHis>(account, "OnClick", [](OneAccountHis& p, Args) { p.OnClick(); });
  Add<OneAccountHis>(account, "OnClickDelete", [](OneAccountHis& p, Args) { p.OnClickDelete(); });

  // Registered under the same constant that HandOverToLoading and RestoreMainPanel use to open and
  // close the panel, so the two cannot drift apart.
  auto& loading = ui::RegisterNativePanel<PanelDownloadAndLoadingScreen>(std::string(LoginUi::kLoadingPanel));
  AddSelf<PanelDownloadAndLoadingScreen>(loading);
  Add<PanelDownloadAndLoadingScreen>(loading, "OnPanelCreate",
                                     [](PanelDownloadAndLoadingScreen& p, Args) { p.OnCreate(); });
  Add<PanelDownloadAndLoadingScreen>(loading, "OnPanelShow",
                                     [](PanelDownloadAndLoadingScreen& p, Args) { p.OnEnable(); });
  Add<PanelDownloadAndLoadingScreen>(loading, "OnPanelHide",
                                     [](PanelDownloadAndLoadingScreen& p, Args) { p.OnDisable(); });
  Add<PanelDownloadAndLoadingScreen>(loading, "OnPanelTick",
                                     [](PanelDownloadAndLoadingScreen& p, Args a) { p.Tick(FloatArg(a, 0)); });
  // Comes last, because it adds the static members to the classes registered above.
  BindLoginStatics(screen, loading, user);
}

}  // namespace boot
