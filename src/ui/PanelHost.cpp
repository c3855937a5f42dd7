// The application host's panel seams, and the registration of the framework's classes.
#include "ui/PanelHost.h"

#include "engine/Binding.h"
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
#include "ui/UiKeys.h"

namespace ui {

// Connects the application host to the panel framework and enters the framework's classes in the
// engine's registry. The host overrides hold no state: they forward to QoScirptBehaviour,
// ForTestScript and the tip factories, whose static members carry what lasts between calls.
// RegisterUiPanelClasses is the entry point for registration and runs the helpers of this
// namespace in turn. Where a native signature doesn't suit a call by name, a lambda in the binding
// adapts the arguments.
void PanelHost::InitScriptPanels() {
  QoScirptBehaviour::Init();
}
void PanelHost::InitScriptLoader() {
  ForTestScript::Init();
}

void PanelHost::CompileBootScript(std::string_view text) {
  // The pool is built before the loader's first frame; a boot script that arrives earlier builds it now.
  if (ForTestScript::envs.empty()) ForTestScript::ResetEnvs();
  // Without a live loader a temporary one does the compiling and is gone when the statement ends.
  // Results needed later therefore have to sit in static members, as envs and bootScriptReady do.
  if (ForTestScript* loader = ForTestScript::mInstance.Get())
    loader->CompileBootScript(text);
  else
    ForTestScript().CompileBootScript(text);
}

bool PanelHost::TakeBootScriptReady() {
  // exchange reads the flag and clears it in one step, so a ready script is reported once; further
  // calls return false until the flag is set again.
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
  // Every kind other than Box ends up as a top tip, so a new TipKind needs its own branch here.
  // The returned tip can be dropped because it schedules its own removal.
  if (kind == app::TipKind::Box)
    OneTipsBox::NewInstance(parent, text);
  else
    OneTipsTop::NewInstance(parent, text);
}

namespace {

using engine::binding::Register;
using engine::binding::Rest;

// MemberCallDelayed is bound in two fixed forms, without and with one argument, beside the open
// form that takes any number. Each Defaults call belongs to the getter just before it in the
// chain, so an entry put between the two would take over the default.
void RegisterBehaviour() {
  using B = QoScirptBehaviour;
  // Calls by name pass any arguments after the member's name (the delay last); scripts see the fixed forms.
  Register<B>()
      .Method("MemberCall", [](B& self, std::string name, Rest rest) { self.MemberCall(name, rest.values); })
      .Method(std::string(Message::kMemberCallList), &B::MemberCallList)
      .Method(std::string(Message::kMemberCallDelayed),
              [](B& self, std::string name, Rest rest) -> core::Status {
                // Copied out before the pop below removes it. With no arguments the value stays
                // null, fails the number test and gives the same error as a delay of the wrong
                // kind.
                const core::Value delay = rest.values.empty() ? core::Value() : rest.values.back();
                if (!delay.IsNumber()) return core::Fail("the delay (a number) comes last");
                // Only the member's own arguments may remain: a rest of {5, "a", 2.5} calls the
                // member with {5, "a"} after a delay of 2.5.
                rest.values.pop_back();
                self.MemberCallDelayed(name, std::move(rest.values), static_cast<float>(*delay.ToDouble()));
                return core::OkStatus();
              })
      .Method("MemberCallDelayed",
              [](B& self, std::string name, float delay) { self.MemberCallDelayed(name, {}, delay); })
      .Method("MemberCallDelayed", [](B& self, std::string name, core::Value argument,
                                      float delay) { self.MemberCallDelayed(name, {std::move(argument)}, delay); })
      .Method("MemberCallEx", &B::MemberCallEx)
      .Method("SetInt", &B::SetInt)
      .Method("GetInt", &B::GetInt)
      .Defaults({core::Value(0)})
      .Method("SetString", &B::SetString)
      .Method("GetString", &B::GetString)
      .Defaults({core::Value(std::string())})
      .Method("SetObject", &B::SetObject)
      .Method("GetObject", &B::GetObject)
      .Defaults({core::Value()})
      .Static("IsHotUpdatePanelShown", &B::IsHotUpdatePanelShown)
      .Static("HasHotUpdatePanel", &B::HasHotUpdatePanel)
      .Static("CloseHotUpdatePanel", &B::CloseHotUpdatePanel)
      .Static("ShowHotUpdatePanel", [](std::string_view fileName,
                                       engine::GameObject* parent) { return B::ShowHotUpdatePanel(fileName, parent); })
      .Static("NewInstance",
              [](std::string_view fileName, engine::GameObject* parent) { return B::NewInstance(fileName, parent); });
}

void RegisterLayers() {
  using engine::binding::RegisterEnum;
  using PanelType = QoUIManager::PanelType;
  // The strings are the names by which scripts find the enumerators, so they keep the C++
  // spelling, "Turorial" included. Changing one breaks each script that uses it; the same holds
  // for the enums below.
  RegisterEnum<PanelType>()
      .Enumerator("Main", PanelType::Main)
      .Enumerator("Battle", PanelType::Battle)
      .Enumerator("Other", PanelType::Other)
      .Enumerator("Pop", PanelType::Pop)
      .Enumerator("Turorial", PanelType::Turorial)
      .Enumerator("Map", PanelType::Map);
  Register<QoUIManager>().Static("ShowLayer", &QoUIManager::ShowLayer).Static("HideLayer", &QoUIManager::HideLayer);
  using MoveEff = QoSwitchPanel::MoveEff;
  RegisterEnum<MoveEff>()
      .Enumerator("None", MoveEff::None)
      .Enumerator("RightToLeft", MoveEff::RightToLeft)
      .Enumerator("TopToBom", MoveEff::TopToBom);
  using Parent = QoSwitchPanel::parentTransform;
  RegisterEnum<Parent>()
      .Enumerator("panelAllMain", Parent::panelAllMain)
      .Enumerator("panelAllPop", Parent::panelAllPop);
  Register<QoSwitchPanel>().Method("OnShow", &QoSwitchPanel::OnShow).Method("OnHide", &QoSwitchPanel::OnHide);
  // The binder has no object of its own in scripts: its name is known, its work is native.
  engine::binding::RegisterStatics("ScriptPanelProxy");
}

void RegisterBoxes() {
  // The boxes are native only: scripts reach them through their callback types and calls by name.
  Register<MessageBox>()
      .Method("SetupMessageBox", [](MessageBox& self, Rest setup) { self.SetupMessageBox(setup.values); })
      .Method("OnClickOK", &MessageBox::OnClickOK)
      .HideFromScripts();
  // Rest passes the whole argument list on as one span. SetupMessageBox needs it that way, since
  // it tells the native form from the script form by the number of values; a fixed parameter list
  // would allow just one of them.
  Register<MessageBox2>()
      .Method("SetupMessageBox", [](MessageBox2& self, Rest setup) { self.SetupMessageBox(setup.values); })
      .Method("SetStrOnCancel", &MessageBox2::SetStrOnCancel)
      .Method("OnClickOK", &MessageBox2::OnClickOK)
      .Method("OnClickCancel", &MessageBox2::OnClickCancel)
      .HideFromScripts();
  auto& registry = engine::ClassRegistry::Instance();
  // Registered as a component without bound members, like PanelCurrent below: the class is known
  // by name, but this adds no methods for scripts to call.
  registry.RegisterComponent<QoPanelWait>();
  Register<OneTipsBox>().Static("NewInstance", &OneTipsBox::NewInstance);
  Register<OneTipsTop>().Static("NewInstance", &OneTipsTop::NewInstance);
  // Of the closer's functions only hide is bound. Its click handling stays with the engine's
  // pointer events.
  Register<HidePopup>().Method("hide", &HidePopup::hide);
  registry.RegisterComponent<PanelCurrent>();
}

}  // namespace

// The helpers fill the one ClassRegistry that NativePanelInstance later searches for classes and
// members. This has to run before the first native panel is created by name, or the lookup finds
// nothing.
void RegisterUiPanelClasses() {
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
  RegisterLayers();
  RegisterBoxes();
  auto& registry = engine::ClassRegistry::Instance();
  // The panel base is entered by its name alone, with no C++ type given, unlike the component
  // registrations above.
  registry.Register(std::string(kPanelBaseClass), nullptr, false);
}

}  // namespace ui
