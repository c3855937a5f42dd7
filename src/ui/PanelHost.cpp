// The application host's panel seams, and the registration of the framework's classes.
#include "ui/PanelHost.h"

#include "engine/ClassRegistry.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/ClientTweens.h"
#include "ui/ForTestScript.h"
#include "ui/ListBuilders.h"
#include "ui/MessageBoxes.h"
#include "ui/PanelKT.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/RealTimeAnimation.h"
#include "ui/ScreenFit.h"
#include "ui/SmallPopups.h"
#include "ui/Tips.h"
#include "ui/UiHostTypes.h"
#include "ui/UiKeys.h"

namespace ui {

void PanelHost::InitScriptPanels() {
  QoScirptBehaviour::Init();
}
void PanelHost::InitScriptLoader() {
  ForTestScript::Init();
}

void PanelHost::CompileBootScript(std::string_view text) {
  // The pool is built before the loader's first frame; a boot script that arrives earlier builds it now.
  if (ForTestScript::envs.empty()) ForTestScript::ResetEnvs();
  if (ForTestScript* loader = ForTestScript::mInstance.Get())
    loader->CompileBootScript(text);
  else
    ForTestScript().CompileBootScript(text);
}

bool PanelHost::TakeBootScriptReady() {
  return ForTestScript::bootScriptReady.exchange(false);
}

engine::Component* PanelHost::ShowHotUpdatePanel(std::string_view fileName, engine::GameObject* parent,
                                                 engine::Vector3 position) {
  return QoScirptBehaviour::ShowHotUpdatePanel(fileName, parent, position);
}

engine::Component* PanelHost::ProcessNetworkPanel() {
  return QoScirptBehaviour::ProcessNetworkPanel();
}

void PanelHost::NewTip(app::TipKind kind, engine::GameObject* parent, std::string_view text) {
  if (kind == app::TipKind::Box)
    OneTipsBox::NewInstance(parent, text);
  else
    OneTipsTop::NewInstance(parent, text);
}

namespace {

std::string Text(std::span<const core::Value> args, size_t i) {
  if (i >= args.size()) return {};
  auto text = args[i].ToString();
  return text ? *text : std::string();
}

void RegisterBehaviour() {
  auto& type = engine::ClassRegistry::Instance().RegisterComponent<QoScirptBehaviour>();
  using B = QoScirptBehaviour;
  using Args = std::span<const core::Value>;
  type.AddMember<B>("MemberCall", [](B& self, Args args) {
    if (!args.empty()) self.MemberCall(Text(args, 0), args.subspan(1));
    return core::Value();
  });
  type.AddMember<B>(std::string(Message::kMemberCallList), [](B& self, Args args) {
    if (!args.empty() && args[0].IsList()) self.MemberCallList(args[0].AsList());
    return core::Value();
  });
  type.AddMember<B>(std::string(Message::kMemberCallDelayed), [](B& self, Args args) {
    if (args.size() < 2) return core::Value();
    std::vector<core::Value> rest(args.begin() + 1, args.end() - 1);
    self.MemberCallDelayed(Text(args, 0), std::move(rest), static_cast<float>(args.back().ToDouble().value_or(0)));
    return core::Value();
  });
  type.AddMember<B>("SetInt", [](B& self, Args args) {
    self.SetInt(Text(args, 0), args.size() > 1 ? args[1].ToInt32().value_or(0) : 0);
    return core::Value();
  });
  type.AddMember<B>("GetInt", [](B& self, Args args) {
    return core::Value(self.GetInt(Text(args, 0), args.size() > 1 ? args[1].ToInt32().value_or(0) : 0));
  });
  type.AddMember<B>("SetString", [](B& self, Args args) {
    self.SetString(Text(args, 0), Text(args, 1));
    return core::Value();
  });
  type.AddMember<B>("GetString",
                    [](B& self, Args args) { return core::Value(self.GetString(Text(args, 0), Text(args, 1))); });
  type.AddMember<B>("SetObject", [](B& self, Args args) {
    self.SetObject(Text(args, 0), args.size() > 1 ? args[1] : core::Value());
    return core::Value();
  });
  type.AddMember<B>("GetObject", [](B& self, Args args) {
    return self.GetObject(Text(args, 0), args.size() > 1 ? args[1] : core::Value());
  });
}

}  // namespace

void RegisterUiPanelClasses() {
  ForTestScript::AddHostTypeTable("ui", RegisterUiHostTypes);
  RegisterClientTweens();
  RegisterButtonsAndGrids();
  RegisterScreenFit();
  RegisterSmallPopups();
  RegisterTips();
  RegisterListBuilders();
  RegisterRealTimeAnimation();
  engine::ClassRegistry::Instance().RegisterComponent<XinNum>();
  RegisterBehaviour();
  RegisterForTestScriptClass();
  auto& registry = engine::ClassRegistry::Instance();
  registry.RegisterComponent<QoUIManager>();
  registry.RegisterComponent<QoSwitchPanel>();
  auto& box = registry.RegisterComponent<MessageBox>();
  box.AddMember<MessageBox>("SetupMessageBox", [](MessageBox& self, std::span<const core::Value> args) {
    self.SetupMessageBox(args);
    return core::Value();
  });
  box.AddMember<MessageBox>("OnClickOK", [](MessageBox& self, std::span<const core::Value>) {
    self.OnClickOK();
    return core::Value();
  });
  auto& box2 = registry.RegisterComponent<MessageBox2>();
  box2.AddMember<MessageBox2>("SetupMessageBox", [](MessageBox2& self, std::span<const core::Value> args) {
    self.SetupMessageBox(args);
    return core::Value();
  });
  box2.AddMember<MessageBox2>("SetStrOnCancel", [](MessageBox2& self, std::span<const core::Value> args) {
    self.SetStrOnCancel(!args.empty() && args[0].IsString() ? args[0].AsString() : std::string());
    return core::Value();
  });
  box2.AddMember<MessageBox2>("OnClickOK", [](MessageBox2& self, std::span<const core::Value>) {
    self.OnClickOK();
    return core::Value();
  });
  box2.AddMember<MessageBox2>("OnClickCancel", [](MessageBox2& self, std::span<const core::Value>) {
    self.OnClickCancel();
    return core::Value();
  });
  registry.RegisterComponent<QoPanelWait>();
  registry.RegisterComponent<OneTipsBox>();
  registry.RegisterComponent<OneTipsTop>();
  auto& hide = registry.RegisterComponent<HidePopup>();
  hide.AddMember<HidePopup>("hide", [](HidePopup& self, std::span<const core::Value>) {
    self.hide();
    return core::Value();
  });
  registry.RegisterComponent<PanelCurrent>();
  registry.Register("PanelBase", nullptr, false);
}

}  // namespace ui
