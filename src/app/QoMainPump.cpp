// QoMain: the two per-frame passes (disconnect, heartbeat and back-key watches; the pump), the heartbeat time-out,
// the reconnect and its wait, the server clock, the chat hand-over and the delayed login warning.
#include <cmath>

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "net/JsonCodec.h"
#include "net/NetSignals.h"

namespace app {
namespace {

constexpr int64_t kBackKeyDebounceTicks = 3'000'000;  // 0.3 s
constexpr double kReconnectStep = 0.1;
constexpr double kChatPanelRetry = 0.5;

bool ForceBack2Login() {
  engine::GameObject* battle = engine::GameObject::Find(SceneName::kBattleField);
  if (!battle) return false;
  CallMemberOnObject(battle, Member::kCheckForceBack2Login, {});
  return QoMain::gGlobal().GetInt(StoreKey::kForceBack2Login, 0) > 0;
}

core::Callable Action(void (*function)()) {
  return core::Callable([function](std::span<const core::Value>) {
    function();
    return core::Value();
  });
}

}  // namespace

double QoMain::RealTimeDelta() {
  const double now = engine::Time::realtimeSinceStartup();
  if (realTimeLast_ < 0) {
    realTimeLast_ = now;
    return 0;
  }
  double elapsedMs = (now - realTimeLast_) * 1000.0 + realTimeCarry_;
  realTimeLast_ = now;
  double whole = std::floor(elapsedMs);
  realTimeCarry_ = elapsedMs - whole;
  return std::min(whole / 1000.0, 1.0);
}

void QoMain::Update() {
  FirstPass();
}
void QoMain::LateUpdate() {
  Pump();
}

void QoMain::ShowOfflineConfirmBox() {
  Global& global = gGlobal();
  ShowConfirmBox("", global.GetMsg(MsgKey::kOfflineMsg), global.GetMsg(MsgKey::kOfflineButtonReconnect),
                 global.GetMsg(MsgKey::kOfflineButtonBack2Login), Action(&QoMain::Reconnect),
                 Action(&QoMain::BackToLogin));
}

void QoMain::StopInstanceRoutine(std::string_view name) {
  if (QoMain* main = instance.Get()) main->StopRoutine(name);
}

void QoMain::FirstPass() {
  Global& global = gGlobal();
  // 1. Disconnect watch.
  if (isDisconnected()) {
    netIdleTime = -1e10f;
    SetDisconnected(false);
    if (!isClickBackToLogin && !isKickedOut) {
      if (auto* panel = goWaitting.Get())
        for (const auto& component : panel->components()) component->StopAllRoutines();
      if (waitingActive) CloseWaiting(false);
      StopRoutine(RoutineName::kCorCheckHeartbeatTimeout);
      netIdleTime = 0;
      heartbeatInterval = -1;
      engine::Time::SetTimeScale(0);
      if (global.gConnection) global.gConnection->Close();
      if (ForceBack2Login()) {
        ShowMessageBox("", global.GetMsg(MsgKey::kOfflineForceBack2Login),
                       global.GetMsg(MsgKey::kOfflineButtonBack2Login), Action(&QoMain::BackToLogin));
      } else {
        ShowOfflineConfirmBox();
      }
    }
  }
  // 2. Heartbeat watch.
  if (heartbeatInterval > 0 && netIdleTime >= heartbeatInterval) {
    AppHost::Current().PlayerHeartbeat();
    netIdleTime = 0;
    StartRoutine(std::string(RoutineName::kCorCheckHeartbeatTimeout), CorCheckHeartbeatTimeout(heartbeatTimeout));
  }
  // 3. Back key.
  if (backKeyProbe && backKeyProbe()) {
    const int64_t now = core::WallClock::Default().NowLocalTicks();
    if (mLastEscapeTime < now) {
      mLastEscapeTime = now + kBackKeyDebounceTicks;
      if (AppHost::Current().MainScreenBackKey()) {
        // the main screen's own back action ran
      } else if (!AppHost::Current().SdkQuitGame()) {
        ShowLeaveGameConfirm();
      }
    }
  }
}

void QoMain::ShowLeaveGameConfirm() {
  engine::Handle<QoMain> self(this);
  ShowConfirmBox(gGlobal().GetMsg(MsgKey::kWarningLeaveGame), core::Callable([self](std::span<const core::Value>) {
                   if (QoMain* main = self.Get()) main->QuitGame();
                   return core::Value();
                 }));
  if (auto* box = messageBoxGo.Get()) box->SetLocalPosition({0, 0, -100000});
}

void QoMain::Pump() {
  AppHost& host = AppHost::Current();
  Global& global = gGlobal();
  host.ProcessDecodedPackets();
  if (global.gConnection) global.gConnection->SendToService();
  const double delta = RealTimeDelta();
  netIdleTime += static_cast<float>(delta);
  mCurrentIgnoreTimeScaleTime += static_cast<float>(delta);
  // The waiting panel's time-out, in real time: a paused game must not wait forever.
  if (waitingActive && !std::isinf(waitTimeoutLeft)) {
    waitTimeoutLeft -= delta;
    if (waitTimeoutLeft <= 0) {
      core::Logger::LogWarning("waiting panel timed out; the connection is closed");
      if (global.gConnection) global.gConnection->Close();
      SetDisconnected(true);
      CloseWaiting(false);
    }
  }
  RunDueRealTimeCalls();
  RunDeferredDestructions();
}

engine::Routine QoMain::CorCheckHeartbeatTimeout(float timeout) {
  // Real time: a battle paused at time scale 0 must still notice a missing reply.
  co_await engine::WaitRealtime(timeout);
  core::Logger::LogWarning("heartbeat reply timed out");
  if (auto& connection = gGlobal().gConnection) connection->Close();
  SetDisconnected(true);
}

void QoMain::Reconnect() {
  AppHost& host = AppHost::Current();
  Global& global = gGlobal();
  ShowWaiting(-1, true);
  StopInstanceRoutine(RoutineName::kReconnectWait);
  isReconnecting = true;
  if (auto* battle = engine::GameObject::Find(SceneName::kBattleField)) {
    CallMemberOnObject(battle, Member::kSetSpeedUp, {});
  } else {
    engine::Time::SetTimeScale(1);
  }
  engine::Prefs::Save();
  core::Logger::LogInfo("Reconnect: closing the old connection");
  if (global.gConnection) global.gConnection->Close();
  global.gConnection = host.NewConnection(global);
  global.gConnection->Connect();
  core::Logger::LogInfo("Reconnect: new connection started");
  if (QoMain* main = instance.Get())
    main->StartRoutine(std::string(RoutineName::kReconnectWait), main->ReconnectWait());
}

engine::Routine QoMain::ReconnectWait() {
  auto& signals = net::NetSignals::Instance();
  auto giveUp = [] {
    CloseWaiting(false);
    engine::Time::SetTimeScale(0);
    isReconnecting = false;
    StopInstanceRoutine(RoutineName::kCorCheckHeartbeatTimeout);
    netIdleTime = 0;
    heartbeatInterval = -1;
    if (auto& connection = gGlobal().gConnection) connection->Close();
    ShowOfflineConfirmBox();
  };
  signals.waittingDataSynFromServer = true;
  // Real-time steps: the offline box stops game time, and the waits must elapse all the same.
  double limit = 10;
  auto connected = [] {
    auto& connection = gGlobal().gConnection;
    return gPlayerConnected() && connection && connection->aesReady();
  };
  while (!connected()) {
    core::Logger::LogInfo("waitting for PlayerStatusEnum and aesReady");
    co_await engine::WaitRealtime(kReconnectStep);
    limit -= kReconnectStep;
    if (limit <= 1e-9) {
      isReconnecting = false;
      giveUp();
      co_return;
    }
  }
  core::Logger::LogInfo("Reconnect: player connected, cipher ready; logging in again");
  AppHost::Current().SdkStartLogin();
  limit = 30;
  while (signals.waittingDataSynFromServer) {
    co_await engine::WaitRealtime(kReconnectStep);
    limit -= kReconnectStep;
    if (limit <= 1e-9) {
      limit = 30;
      giveUp();
    }
  }
  AppHost::Current().ReSendOldQueue();
  AppHost::Current().PlayerResendLastCommand();
  isReconnecting = false;
  isClickBackToLogin = false;
  if (engine::GameObject::Find(SceneName::kBattleField)) {
    netIdleTime = 0;
    heartbeatInterval = 10;
    heartbeatTimeout = 5;
    CallMemberOnObject(engine::GameObject::Find(SceneName::kBattleField), Member::kCheckReSendPVP_Request, {});
  }
}

void QoMain::SetServerTime(uint32_t iServerTime) {
  auto& clock = core::WallClock::Default();
  const int64_t serverLocal = clock.ToLocal(core::Ticks::FromUnixSeconds(iServerTime));
  serverTimeDiff = serverLocal - clock.NowLocalTicks();
  core::Logger::LogInfo("server time difference " + std::to_string(core::Ticks::ToSeconds(serverTimeDiff)) + " s");
}

int64_t QoMain::GetServerNow() {
  return core::WallClock::Default().NowLocalTicks() + serverTimeDiff;
}

void QoMain::DispatchChatGroup(std::vector<std::optional<std::string>> records) {
  StartRoutine([](std::vector<std::optional<std::string>> records) -> engine::Routine {
    engine::Component* panel = nullptr;
    while (!(panel = AppHost::Current().ProcessNetworkPanel())) co_await engine::Wait(kChatPanelRetry);
    engine::Handle<engine::Component> target(panel);
    for (size_t i = 0; i < records.size(); ++i) {
      if (!records[i]) continue;
      // The record's text is a player's message: log its place and size, never its content.
      core::Logger::LogInfo("chat record " + std::to_string(i) + ", " + std::to_string(records[i]->size()) + " bytes");
      core::Value decoded = net::JsonCodec::Decode(std::string_view(*records[i]));
      if (!decoded.IsMap() || !target) continue;
      const core::Value args[] = {decoded};
      MemberCall(target.Get(), Member::kCB_SendChat, args);
    }
  }(std::move(records)));
}

void QoMain::RestartDelayedWarning() {
  QoMain* main = instance.Get();
  if (!main) return;
  main->StopRoutine(RoutineName::kCorDelayedWarning);
  main->StartRoutine(std::string(RoutineName::kCorDelayedWarning), main->CorDelayedWarning());
}

engine::Routine QoMain::CorDelayedWarning() {
  co_await engine::Wait(1);
  core::Logger::LogWarning(std::string(RoutineName::kCorDelayedWarning));
}

}  // namespace app
