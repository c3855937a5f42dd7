// The application core's table: the entry object's statics with its message and confirm boxes and their callback
// types, the global stores and tables, and the background worker that runs a member of a panel off the main thread.
#include <mutex>

#include "app/BgTheadManager.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "script/Environment.h"
#include "ui/HostTypes.h"

namespace ui::host {
namespace {

struct AppTypes {
  NativeType& main = NewClass("QoMain", ComponentType());
  NativeType& global = NewClass("Global");
  NativeType& worker = NewClass("BgTheadManager");
  NativeType& operation = NewClass("AsyncTheadOperation");
  NativeType& parameter = NewClass("MyThreadParam");
  NativeType& popupConfirm = NewCallback("OnPopupConfirm", "Qo.MessageBox", nullptr);
  NativeType& confirm = NewCallback("OnConfirm", "Qo.MessageBox2", nullptr);
  NativeType& cancel = NewCallback("OnCancel", "Qo.MessageBox2", nullptr);
};

AppTypes& App() {
  static AppTypes t;
  return t;
}

void InstallAppMembers() {
  static std::once_flag once;
  std::call_once(once, [] {
    AppTypes& t = App();
    const NativeType* s = script::types::String();
    const NativeType* i = script::types::Int();
    const NativeType* f = script::types::Float();
    const NativeType* b = script::types::Bool();
    const NativeType* o = script::types::Object();
    using app::QoMain;
    Static(t.main, "DestoryDelay", nullptr, {P(GameObjectType()), P(f)}, [](Args a) {
      QoMain::DestoryDelay(a[0].ObjectAs<engine::GameObject>(), F(a[1]));
      return core::Value();
    });
    Static(t.main, "get_isDisconnected", b, {}, [](Args) { return core::Value(QoMain::isDisconnected()); });
    Static(t.main, "GetServerNow", script::types::Long(), {}, [](Args) { return core::Value(QoMain::GetServerNow()); });
    auto callable = [](const core::Value& v) { return v.IsCallable() ? v.AsCallable() : core::Callable(); };
    Static(t.main, "ShowMessageBox", nullptr, {P(s), P(&t.popupConfirm, true)}, [callable](Args a) {
      QoMain::ShowMessageBox(S(a[0]), a.size() > 1 ? callable(a[1]) : core::Callable());
      return core::Value();
    });
    Static(t.main, "ShowConfirmBox", nullptr, {P(s), P(&t.confirm), P(&t.cancel, true)}, [callable](Args a) {
      QoMain::ShowConfirmBox(S(a[0]), callable(a[1]), a.size() > 2 ? callable(a[2]) : core::Callable());
      return core::Value();
    });
    Static(t.main, "CloseMessageBox", nullptr, {}, [](Args) {
      QoMain::CloseMessageBox();
      return core::Value();
    });

    // The one global store, reached through its statics.
    Static(t.global, "GetString", s, {P(s), P(s, true, core::Value(""))}, [](Args a) {
      return core::Value(QoMain::gGlobal().GetString(S(a[0]), a.size() > 1 ? S(a[1]) : ""));
    });
    Static(t.global, "SetString", nullptr, {P(s), P(s)}, [](Args a) {
      QoMain::gGlobal().SetString(S(a[0]), S(a[1]));
      return core::Value();
    });
    Static(t.global, "GetInt", i, {P(s), P(i, true, core::Value(0))},
           [](Args a) { return core::Value(QoMain::gGlobal().GetInt(S(a[0]), a.size() > 1 ? I(a[1]) : 0)); });
    Static(t.global, "SetInt", nullptr, {P(s), P(i)}, [](Args a) {
      QoMain::gGlobal().SetInt(S(a[0]), I(a[1]));
      return core::Value();
    });
    Static(t.global, "GetObject", o, {P(s)}, [](Args a) { return QoMain::gGlobal().GetObject(S(a[0]), core::Value()); });
    Static(t.global, "SetObject", nullptr, {P(s), P(o)}, [](Args a) {
      QoMain::gGlobal().SetObject(S(a[0]), a[1]);
      return core::Value();
    });
    Static(t.global, "GetMsg", s, {P(s)}, [](Args a) { return core::Value(QoMain::gGlobal().GetMsg(S(a[0]))); });
    Static(t.global, "GetCsvString", s, {P(s), P(s), P(s)}, [](Args a) {
      return core::Value(QoMain::gGlobal().GetCsvString(S(a[0]), S(a[1]), S(a[2])));
    });

    Static(t.worker, "AddOperation", nullptr, {P(ComponentType()), P(s)}, [](Args a) {
      app::BgTheadManager::AddOperation(a[0].ObjectAs<engine::Component>(), S(a[1]));
      return core::Value();
    });
  });
}

}  // namespace

void RegisterAppHostTypes(script::QXqo_Environment& env) {
  InstallAppMembers();
  AppTypes& t = App();
  RegisterAll(env, {{&t.main, "QoMain"},
                    {&t.global, "Global"},
                    {&t.worker, "BgTheadManager"},
                    {&t.operation, "AsyncTheadOperation"},
                    {&t.parameter, "MyThreadParam"},
                    {&t.confirm, "MessageBox2.OnConfirm"},
                    {&t.cancel, "MessageBox2.OnCancel"},
                    {&t.popupConfirm, "MessageBox.OnPopupConfirm"}});
}

}  // namespace ui::host
