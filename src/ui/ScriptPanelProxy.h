// The binder between a template's behaviour and the class that plays the panel: resolution by name (a loaded
// script class wins, else a native panel class), the seven panel members, hooks and calls by name.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "core/Result.h"
#include "core/Value.h"
#include "ui/ForTestScript.h"
#include "ui/PanelInstance.h"

namespace ui {

class QoScirptBehaviour;

class ScriptPanelProxy {
 public:
  // Resolves the class and binds a new instance to the behaviour. May wait for a class the script package holds.
  ScriptPanelProxy(std::string_view className, QoScirptBehaviour* dsb);
  ~ScriptPanelProxy();

  bool bound() const { return instance_ != nullptr; }
  // False when the class lacked a panel member (the behaviour then keeps no binder).
  bool constructed() const { return constructed_; }
  PanelInstance* instance() const { return instance_.get(); }

  // The hooks; each runs only when the class declares it (OnServerReply always calls).
  void OnPanelCreate();
  void OnPanelInit();
  void OnPanelShow();
  void OnPanelHide();
  void OnPanelRemove();
  void OnPanelClick();
  void OnPanelPress(bool pressed);
  void OnPanelDrag(float x, float y);
  void OnPanelTick(float deltaTime);
  core::Status OnServerReply(const core::Value& table);
  void OnButtonMessage(std::string_view member);
  void Save() {}

  // Calls a member with 0 to 10 arguments: nothing when the class lacks it; an error the member raised is the
  // result's error. `called` tells whether the member existed.
  core::Result<core::Value> MemberCall(std::string_view name, std::span<const core::Value> arguments,
                                       bool* called = nullptr);

  // The IScriptBehaviour accessors.
  core::Value dsb() const;
  core::Value gameObject() const;
  void SetDsb(const core::Value& value);
  void SetGameObject(const core::Value& value);
  core::Value sprites, labels, texs, grids, gameObjects;

 private:
  core::Status RunHook(std::string_view hook, std::span<const core::Value> arguments, ArgKind kind, bool check);

  std::unique_ptr<PanelInstance> instance_;
  bool constructed_ = true;
  // Calls from the background worker and the main thread's hooks share instances, contexts and environments, and
  // a panel's call reaches other panels that call back: one guard for every panel call, the very lock member calls
  // through QoMain and the worker take (a guard per panel taken in call order could deadlock the worker against
  // the main thread).
  static std::recursive_mutex& CallGuard();
};

// The script provider: an instance of a script class in the context of the environment that holds the class.
std::unique_ptr<PanelInstance> MakeScriptPanelInstance(const ScriptClassLookup& lookup, core::Status& status);

}  // namespace ui
