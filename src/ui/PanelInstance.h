// The one face a bound panel shows the framework, whatever plays it: a script class instance or a native panel
// class registered by name. Hooks and calls by name go through it with the same rules for both kinds.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "core/Result.h"
#include "core/Value.h"
#include "engine/ClassRegistry.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace app {
class Global;
}

namespace ui {

class QoScirptBehaviour;

// The application's global stores and tables, as every panel reads them.
app::Global& GlobalStore();

// What a hook passes: typed so a script declares it as bool, float, vector or table.
enum class ArgKind { Object, Bool, Float, Vector2, Table };

class PanelInstance {
 public:
  virtual ~PanelInstance() = default;
  // The class's own method table (fields holding callables do not count).
  virtual bool HasMember(std::string_view name) const = 0;
  // Calls a member; a failure raised by it (wrong argument count, a script error) is the error.
  virtual core::Result<core::Value> Call(std::string_view name, std::span<const core::Value> arguments,
                                         ArgKind kind = ArgKind::Object) = 0;
  // Writes one of the seven panel slots; fails when the class lacks the member.
  virtual core::Status SetSlot(std::string_view name, const core::Value& value) = 0;
  virtual core::Value GetSlot(std::string_view name) const = 0;
  virtual std::string_view ClassName() const = 0;
  virtual bool isScript() const = 0;
};

// The base of native panel classes: it carries the seven panel members. A class derives from it, registers
// with RegisterNativePanel and adds its members by name to the returned table.
class PanelBase : public core::Object {
 public:
  std::string_view TypeName() const override { return className_; }

  // The owning behaviour and its object; read as null once they are destroyed.
  QoScirptBehaviour* dsb() const;
  engine::GameObject* gameObject() const { return gameObject_.Get(); }
  // The template's lists as bound (lists of weak widget values).
  core::Value sprites, labels, texs, grids, gameObjects;

  // Typed access to the lists.
  template <typename T>
  T* ListItem(const core::Value& list, size_t index) const {
    if (!list.IsList() || index >= list.AsList().size()) return nullptr;
    return list.AsList()[index].ObjectAs<T>();
  }
  engine::GameObject* GameObjectAt(size_t index) const { return ListItem<engine::GameObject>(gameObjects, index); }
  // The list's entry as bound (to pass a widget on by name); null past the end.
  static core::Value ItemValue(const core::Value& list, size_t index) {
    return list.IsList() && index < list.AsList().size() ? list.AsList()[index] : core::Value();
  }
  // Sets the text of label `index`; a missing or destroyed label is left alone.
  void SetLabel(size_t index, std::string_view text) const;

 private:
  friend class NativePanelInstance;
  std::string className_;
  engine::Handle<engine::Component> dsb_;
  engine::Handle<engine::GameObject> gameObject_;
};

// The registered class of PanelBase, which every native panel class names as its base.
inline constexpr std::string_view kPanelBaseClass = "PanelBase";

// Registers a native panel class by name (not a component: the behaviour carries it). Returns its member table.
template <typename T>
engine::NativeClass& RegisterNativePanel(std::string name) {
  return engine::ClassRegistry::Instance().Register(
      std::move(name), [] { return core::Ref<core::Object>(core::MakeRef<T>()); }, false, std::string(kPanelBaseClass));
}

// Adds a member taking the panel of type T.
template <typename T>
void AddPanelMember(engine::NativeClass& type, std::string name,
                    std::function<core::Value(T&, std::span<const core::Value>)> function) {
  type.AddMember<T>(std::move(name), std::move(function));
}

// The native provider: an instance of a registered panel class, members through its registry table.
class NativePanelInstance final : public PanelInstance {
 public:
  // Null when the name is not a creatable native panel class.
  static std::unique_ptr<NativePanelInstance> Create(std::string_view className);

  bool HasMember(std::string_view name) const override;
  core::Result<core::Value> Call(std::string_view name, std::span<const core::Value> arguments, ArgKind kind) override;
  core::Status SetSlot(std::string_view name, const core::Value& value) override;
  core::Value GetSlot(std::string_view name) const override;
  std::string_view ClassName() const override { return className_; }
  bool isScript() const override { return false; }
  PanelBase& panel() const { return *panel_; }

 private:
  std::string className_;
  core::Ref<PanelBase> panel_;
};

}  // namespace ui
