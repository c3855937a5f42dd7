// QoMain: message boxes (one and two buttons), tips with their shared rate limit, and the waiting panel with its
// real-time time-out.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/PanelDepth.h"
#include "engine/ui/Template.h"
#include "engine/ui/Widget.h"

namespace app {
namespace {

constexpr float kBoxZUnderLogin = -5000;
constexpr float kBoxZUnderMain = -3000;
constexpr float kWaitingZ = -200;
// The waiting panel's visible part: a child of this name.
constexpr std::string_view kWaitingContent = "goContent";

core::Value Text(std::string_view text) {
  return core::Value(std::string(text));
}
core::Value Vector(engine::Vector3 v) {
  return core::Value(core::ValueList{core::Value(v.x), core::Value(v.y), core::Value(v.z)});
}

}  // namespace

engine::GameObject* QoMain::BoxRoot(float& z) {
  if (auto* login = engine::GameObject::Find(SceneName::kLoginUIRoot)) {
    z = kBoxZUnderLogin;
    return login;
  }
  if (auto* main = engine::GameObject::Find(SceneName::kMainMenuRoot)) {
    z = kBoxZUnderMain;
    return main;
  }
  z = kBoxZUnderLogin;
  return nullptr;
}

engine::GameObject* QoMain::ShowBox(std::string_view templatePath, std::string_view componentClass,
                                    std::span<const core::Value> setup) {
  engine::GameObject* replaced = messageBoxGo.Get();
  if (replaced) DestoryDelay(replaced, 0);
  messageBoxGo.reset();
  auto prototype = AppHost::Current().LoadBuiltinTemplate(templatePath);
  if (!prototype) return nullptr;
  engine::GameObject* box = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, 0}, {0, 0, 0});
  if (!box) return nullptr;
  messageBoxGo = box;
  box->SetLocalPosition({0, 0, -400});
  float z = 0;
  engine::GameObject* root = BoxRoot(z);
  // Without either root the box stands alone at the login depth, so it is still seen and answered.
  if (!root) core::Logger::LogWarning("message box shown without a UI root");
  box->SetParent(root);
  box->SetLocalScale(engine::Vector3::One());
  box->SetLocalPosition({0, 0, z});
  // A box and its shade draw over every panel of the scene, however deep (the box it replaces aside).
  engine::ui::LiftOverPanels(box, nullptr, replaced, false);
  if (auto* component = box->GetComponent(componentClass)) {
    core::Value ignored;
    if (!component->InvokeMember(Member::kSetupMessageBox, setup, ignored))
      core::Logger::LogWarning(std::string(componentClass) + " has no SetupMessageBox");
  }
  return box;
}

void QoMain::ShowMessageBox(std::string_view strMsg, core::Callable onPopupConfirm) {
  ShowMessageBox("", strMsg, "", std::move(onPopupConfirm));
}

void QoMain::ShowMessageBox(std::string_view strTitle, std::string_view strMsg, std::string_view strBt,
                            core::Callable onPopupConfirm) {
  const core::Value setup[] = {Text(strTitle), Text(strMsg), Text(strBt),
                               onPopupConfirm ? core::Value(onPopupConfirm) : core::Value()};
  ShowBox(Builtin::kMessageBox, ClassName::kMessageBox, setup);
}

void QoMain::ShowMessageBoxForScript(std::string_view onPopupConfirm, std::string_view strTitle,
                                     std::string_view strMsg, std::string_view strBt, engine::Component* dsb) {
  const core::Value setup[] = {Text(strTitle), Text(strMsg), Text(strBt), Text(onPopupConfirm),
                               dsb ? core::Value::Weak(dsb) : core::Value()};
  ShowBox(Builtin::kMessageBox, ClassName::kMessageBox, setup);
}

void QoMain::ShowConfirmBox(std::string_view strMsg, core::Callable onOk, core::Callable onCancel) {
  ShowConfirmBox("", strMsg, "", "", std::move(onOk), std::move(onCancel));
}

void QoMain::ShowConfirmBox(std::string_view strTitle, std::string_view strMsg, std::string_view strBtOK,
                            std::string_view strBtCancel, core::Callable onOk, core::Callable onCancel) {
  const core::Value setup[] = {Text(strTitle),
                               Text(strMsg),
                               Text(strBtOK),
                               Text(strBtCancel),
                               onOk ? core::Value(onOk) : core::Value(),
                               onCancel ? core::Value(onCancel) : core::Value()};
  ShowBox(Builtin::kMessageBox2, ClassName::kMessageBox2, setup);
}

void QoMain::ShowConfirmBoxForScript(std::string_view onOk, std::string_view strTitle, std::string_view strMsg,
                                     std::string_view strBtOK, std::string_view strBtCancel, engine::Component* dsb,
                                     std::string_view strSprite, engine::Vector3 spritePos,
                                     engine::Vector3 spriteScale) {
  const core::Value setup[] = {Text(strTitle),
                               Text(strMsg),
                               Text(strSprite),
                               Text(strBtOK),
                               Text(strBtCancel),
                               Text(onOk),
                               Text(""),
                               Vector(spritePos),
                               Vector(spriteScale),
                               dsb ? core::Value::Weak(dsb) : core::Value()};
  ShowBox(Builtin::kMessageBox2, ClassName::kMessageBox2, setup);
}

void QoMain::SetConfirmBoxCancel(std::string_view onCancel) {
  engine::GameObject* box = messageBoxGo.Get();
  if (!box) return;
  auto* component = box->GetComponent(ClassName::kMessageBox2);
  if (!component) return;
  const core::Value args[] = {Text(onCancel)};
  core::Value ignored;
  component->InvokeMember(Member::kSetStrOnCancel, args, ignored);
}

void QoMain::CloseMessageBox() {
  if (auto* box = messageBoxGo.Get()) DestoryDelay(box, 0);
  messageBoxGo.reset();
}

namespace {
void ShowTip(TipKind kind, std::string_view text) {
  const auto now = static_cast<float>(engine::Time::time());
  if (QoMain::nextShowTipsBoxTime > now) return;
  engine::GameObject* parent = engine::GameObject::Find(SceneName::kLoginUIRoot);
  if (!parent) parent = engine::GameObject::Find(SceneName::kMainMenuRoot);
  if (!parent) return;
  std::string shown(text);
  if (shown.find(MsgKey::kKeyMark) != std::string::npos || (!shown.empty() && shown.front() == '_'))
    shown = QoMain::gGlobal().GetMsg(shown);
  AppHost::Current().NewTip(kind, parent, shown);
  QoMain::nextShowTipsBoxTime = now + 1;
}
}  // namespace

void QoMain::ShowTips(std::string_view strTips) {
  ShowTip(TipKind::Box, strTips);
}
void QoMain::ShowTopTips(std::string_view strTips) {
  ShowTip(TipKind::Top, strTips);
}

void QoMain::ShowWaiting(float fTimeout, bool bShowContent) {
  const double timeout = fTimeout > 0 ? fTimeout : std::numeric_limits<double>::infinity();
  engine::GameObject* panel = goWaitting.Get();
  // A panel destroyed by a scene change counts as closed.
  if (!panel && (!waitingActive || waitingHadObject)) {
    waitingActive = true;
    waitingHadObject = false;
    auto prototype = AppHost::Current().LoadBuiltinTemplate(Builtin::kPanelWait);
    if (prototype) panel = engine::GameObject::Instantiate(prototype->prototype(), {0, 0, -5}, {0, 0, 0});
    if (panel) {
      goWaitting = panel;
      waitingHadObject = true;
      panel->SetLocalPosition({0, 0, kWaitingZ});
    }
    waitTimeoutLeft = timeout;
  } else if (std::isinf(waitTimeoutLeft)) {
    // A panel shown without a time-out takes the first one asked for, so that request cannot wait forever.
    waitTimeoutLeft = timeout;
  }
  if (panel)
    if (auto* content = panel->FindChild(kWaitingContent)) content->SetActive(bShowContent);
}

void QoMain::CloseWaiting(bool clearPlayer) {
  if (clearPlayer) AppHost::Current().PlayerClear();
  if (auto* panel = goWaitting.Get()) DestoryDelay(panel, 0);
  goWaitting.reset();
  waitingActive = false;
  waitingHadObject = false;
  waitTimeoutLeft = std::numeric_limits<double>::infinity();
}

}  // namespace app
