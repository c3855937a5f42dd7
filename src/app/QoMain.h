// QoMain: the entry object that drives the client: start-up and quit, the per-frame watches and pump with the
// reconnect, delayed member calls and deferred destruction, message boxes, tips and the waiting panel, sound,
// HTTP and device services, and the display helpers. Its class-wide state is what every feature reaches.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppHost.h"
#include "app/Global.h"
#include "core/CallArguments.h"
#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/http/HttpClient.h"

namespace script {
class QXqo_Environment;
struct Token;
}  // namespace script

namespace app {

class QoMain final : public engine::Component {
  QO_COMPONENT(QoMain)

 public:
  static constexpr int selectedLanguageUnknow = -1;
  static constexpr int selectedLanguageBIG5 = 0;
  static constexpr int selectedLanguageGBK = 1;
  static constexpr int selectedLanguageCantChange = 2;
  static constexpr int kMaxCallArguments = 9;

  // A real-time delayed member call.
  struct DelayMemberCallInfo {
    float fTime = 0;
    engine::Handle<engine::Component> dsb;
    std::string funName;
    std::vector<core::Value> vs;
  };
  // A deferred destruction.
  struct stDestoryDelay {
    engine::Handle<engine::GameObject> go;
    float fDelay = 0;
    void Destory() const;
  };

  // Instance fields: the objects carrying the music source and the sound-effect sources.
  engine::Handle<engine::GameObject> bgmGO;
  engine::Handle<engine::GameObject> asGO;
  int64_t mLastEscapeTime = 0;

  // Class-wide state.
  static engine::Handle<engine::Component> panelKTLogin;
  static engine::Handle<engine::audio::AudioSource> musicSource;
  static std::vector<engine::Handle<engine::audio::AudioSource>> soundSources;
  static engine::Handle<engine::Component> gMusicControl;
  static std::string ServerName;
  static int32_t ServerId;
  static std::string encrPwd;
  static engine::Handle<QoMain> instance;
  static bool m_HadInitialize;
  static int64_t serverTimeDiff;  // ticks: server clock minus local clock
  static bool isSoundMute;
  static bool isMusicMute;
  static std::string soundKey;
  static std::string musicKey;
  static float nextShowTipsBoxTime;
  static engine::Handle<engine::GameObject> messageBoxGo;
  static engine::Handle<engine::GameObject> goWaitting;
  static std::vector<std::string> mCorLoadingSkeletonList;
  static bool isClickBackToLogin;
  static bool isReconnecting;
  static float netIdleTime;
  static float heartbeatInterval;
  static float heartbeatTimeout;
  static bool isKickedOut;
  static std::vector<stDestoryDelay> mDestoryDelay;
  static float mCurrentIgnoreTimeScaleTime;
  static std::vector<DelayMemberCallInfo> mIgnoreTimeScaleDelayMemberCallInfos;
  static std::vector<engine::Handle<engine::audio::AudioSource>> mAudioSources;
  static std::map<std::string, engine::Handle<engine::audio::AudioSource>> mAudioLoopSources;
  static std::string strSpace;
  static float sScaleY;
  static float sScaleX;
  static bool popupCloseEnabled;
  static std::shared_ptr<engine::AsyncOperation> assetUnloadOperation;
  static constexpr int32_t mGetNumByStringTable[5] = {10000, 1000, 100, 10, 1};
  static bool isMiPushSuccess;
  // The waiting panel's time-out: real seconds left; infinite without one.
  static double waitTimeoutLeft;
  // Shown and not closed (also when its template could not be loaded: the time-out still applies).
  static bool waitingActive;
  static bool waitingHadObject;

  // The one Global, created with the class state and never replaced.
  static Global& gGlobal();
  // Class state back to its initial values with a new Global (a new process, for tests).
  static void ResetClassState();
  // Flags that connection threads raise (shared with the network layer).
  static bool isDisconnected();
  static void SetDisconnected(bool value);
  static bool gPlayerConnected();
  // What the back-key watch reads; the event system's back key by default.
  static std::function<bool()> backKeyProbe;

  // Lifecycle.
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;
  void OnLowMemory() override;

  // Start-up, scene change and quit.
  void QuitGame();
  // The client's own leave-game confirmation: its OK quits.
  void ShowLeaveGameConfirm();
  static void BackToLogin();
  void LoadFirstScript();
  // The hidden block of the boot picture, unscrambled; fails for a block that cannot be there.
  static core::Result<std::string> ExtractHiddenScript(std::string_view buffPicture);
  // The boot script of a block: its Ed25519 signature (first 64 bytes) checked against the settings' public key.
  static core::Result<std::string> VerifyBootScript(std::string_view block, std::span<const uint8_t> publicKey);
  static void CompileFileTokens(const std::string& strName, std::vector<script::Token> tokens, bool embDebugToken,
                                script::QXqo_Environment& env);

  // Frame pump and reconnect.
  static void Reconnect();
  static void SetServerTime(uint32_t iServerTime);
  static int64_t GetServerNow();
  // Chat records of one group as their JSON texts (none for a missing child).
  void DispatchChatGroup(std::vector<std::optional<std::string>> records);
  static void RestartDelayedWarning();
  // Stops a named routine of the entry object (the heartbeat reply and the battle stop
  // "CorCheckHeartbeatTimeout", the loading screen "ReconnectWait").
  static void StopInstanceRoutine(std::string_view name);
  // The toolkit's real-time frame delta: whole milliseconds (remainder carried), at most 1 s, 0 at first call.
  double RealTimeDelta();

  // Member calls by name.
  static bool MemberCall(engine::Component* dsb, std::string_view funName, std::span<const core::Value> args,
                         core::Value* result = nullptr);
  static void CallLaterRealTime(engine::Component* dsb, std::string funName, std::vector<core::Value> vs, float delay);
  // Allocates nothing once the routine pool has room: the name is interned, the arguments held inline.
  void CallLater(engine::Component* dsb, std::string_view funName, core::CallArguments vs, float delay);
  void SetIntLater(std::string strName, int32_t iValue, float fDelay);
  void SetFloatLater(std::string strName, float fValue, float fDelay);
  void SetStringLater(std::string strName, std::string strValue, float fDelay);
  void SetObjectLater(std::string strName, core::Value objValue, float fDelay);
  static void DestoryDelay(engine::GameObject* go, float fDelay);
  // The last element is the behaviour; the rest the member name and its arguments.
  void CallMemberList(core::ValueList& param);
  static void RunDueRealTimeCalls();
  static void RunDeferredDestructions();

  // Message boxes (the four full forms; the box components receive these values by member name).
  static void ShowMessageBox(std::string_view strMsg, core::Callable onPopupConfirm = {});
  static void ShowMessageBox(std::string_view strTitle, std::string_view strMsg, std::string_view strBt,
                             core::Callable onPopupConfirm);
  static void ShowMessageBoxForScript(std::string_view onPopupConfirm, std::string_view strMsg,
                                      engine::Component* dsb) {
    ShowMessageBoxForScript(onPopupConfirm, "", strMsg, "", dsb);
  }
  static void ShowMessageBoxForScript(std::string_view onPopupConfirm, std::string_view strTitle,
                                      std::string_view strMsg, std::string_view strBt, engine::Component* dsb);
  static void ShowConfirmBox(std::string_view strMsg, core::Callable onOk, core::Callable onCancel = {});
  static void ShowConfirmBox(std::string_view strTitle, std::string_view strMsg, std::string_view strBtOK,
                             std::string_view strBtCancel, core::Callable onOk, core::Callable onCancel);
  static void ShowConfirmBoxForScript(std::string_view onOk, std::string_view strMsg, engine::Component* dsb) {
    ShowConfirmBoxForScript(onOk, "", strMsg, "", "", dsb);
  }
  static void ShowConfirmBoxForScript(std::string_view onOk, std::string_view strTitle, std::string_view strMsg,
                                      std::string_view strBtOK, std::string_view strBtCancel, engine::Component* dsb,
                                      std::string_view strSprite = {}, engine::Vector3 spritePos = {},
                                      engine::Vector3 spriteScale = {});
  static void SetConfirmBoxCancel(std::string_view onCancel);
  static void CloseMessageBox();
  static void ShowTips(std::string_view strTips);
  static void ShowTopTips(std::string_view strTips);
  static void ShowWaiting(float fTimeout, bool bShowContent);
  static void CloseWaiting(bool clearPlayer);

  // Sound.
  static bool IsSoundMute() { return isSoundMute; }
  static void SetSoundMute(bool isMute);
  static bool IsMusicMute() { return isMusicMute; }
  static void SetMusicMute(bool isMute);
  static void PlaySound(std::string_view soundName);
  static void PlaySound(std::string_view soundName, float fDelay);
  static void PlaySoundSingle(std::string_view soundName);
  static void PlayLoopSound(std::string_view soundName);
  static void StopLoopSound(std::string_view soundName);

  // HTTP and device services.
  static void HttpGet(const std::string& url, engine::Component* dsb, std::string func);
  static void HttpPost(const std::string& url, engine::http::Form data, engine::Component* dsb, std::string func);
  // Downloads an installer over https (http only to this machine), checks its SHA-256 against the expected
  // digest from the signed server state, and hands it to the host; progress codes go to strFunc.
  static void DownloadApkAndInstall(const std::string& strUrl, std::string expectedSha256, std::string strFunc,
                                    engine::Component* dsb, engine::Component* mb);
  static std::string InstallApk(const std::string& path, bool bReTry);
  void OnMiPushRequestSucc(std::string_view jsonData);
  void OnMiPushRequestErr(std::string_view jsonData);
  static bool HasUserAuthorizedPermission(std::string_view permission);
  static void RequestUserPermission(std::string_view permission);
  static bool IsAssetUnloadIdle() { return assetUnloadOperation == nullptr; }
  static void UnloadUnusedAssets(float dt = 0);
  static void GarbageCollect();
  static void PlayMovie(std::string_view fileName);
  // Prepares skeleton data on a thread of its own once per key; `reset` runs when the data is ready.
  static engine::Routine LoadSkeletonInBackground(std::string strKey, std::function<void()> job,
                                                  std::function<void()> reset);
  static void SetUsingGbk(bool isUsingGBK) { (void)isUsingGBK; }

  // Text, time and number helpers.
  static std::string Md5Hex(std::string_view str);
  static std::string FormatChineseNumber(int64_t num);
  static std::optional<std::string> DecodeText(const std::optional<std::string>& buffer);
  static std::string FormatDaysOrHms(uint32_t second);
  static std::string FormatDayTime(uint32_t second);
  static std::string FormatHms(uint32_t second);
  static std::string FormatMs(uint32_t second);
  // A data-only round trip of a value (no types read from the bytes).
  static std::optional<std::string> Serialize(const core::Value& obj);
  static core::Value Deserialize(const std::optional<std::string>& bytes);
  static engine::Vector3 MapPosition(const engine::GameObject* from, const engine::GameObject* to);
  static void PlayTweens(engine::GameObject* tweenTarget, int tweenGroup, bool includeChildren, bool includeHide,
                         bool reset);
  static void PopScale(engine::GameObject* go, float scaleInTime, float scaleOutTime);
  static std::string StripSymbols(std::string_view text);
  static bool HasTwoOrMoreChars(std::string_view text);
  static int32_t CountVisibleChars(std::string_view Text);
  static std::string ColorCode(const Colorf& c) { return Global::ColorCode(c); }
  static float GetPointerX();
  static float GetPointerY();
  static void DebouncePopupClose();
  static int32_t GetNumByString(std::string_view str);
  static bool IsObjectDestroyed(const engine::Component* dsb);
  static bool IsObjectDestroyed(const engine::GameObject* go);
  static bool IsAlive(const engine::Component* dsb) { return !IsObjectDestroyed(dsb); }
  static bool IsAlive(const engine::GameObject* go) { return !IsObjectDestroyed(go); }
  static std::string JoinToText(const core::ValueList& from);
  static std::string JoinToText(const core::ValueMap& from);

 private:
  engine::Routine LoadFirstScriptRoutine();
  engine::Routine QuitAfter(double seconds);
  engine::Routine CorCheckHeartbeatTimeout(float timeout);
  engine::Routine ReconnectWait();
  engine::Routine CorDelayedWarning();
  void FirstPass();
  void Pump();
  static void ShowOfflineConfirmBox();
  static engine::GameObject* BoxRoot(float& z);
  static engine::GameObject* ShowBox(std::string_view templatePath, std::string_view componentClass,
                                     std::span<const core::Value> setup);

  double realTimeLast_ = -1;
  double realTimeCarry_ = 0;
};

// Registers QoMain with the class registry (scene templates add it by name).
void RegisterAppClasses();

}  // namespace app
