// Native panel classes: the panel base with its seven members and the provider that calls members by name.
#include "ui/PanelInstance.h"

#include "app/QoMain.h"
#include "engine/ui/Label.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {

// Creates native panel classes by name and gives their owner access to members and slots by name,
// as with a script class. Create finds the class in the ClassRegistry and keeps its name;
// HasMember and Call search under that name and run the member on the held panel. SetSlot fills
// the fields the panel's own code reads, such as the list behind SetLabel and the handle behind
// dsb().
app::Global& GlobalStore() {
  return app::QoMain::gGlobal();
}

QoScirptBehaviour* PanelBase::dsb() const {
  // Null both when the behaviour is gone and when the slot holds a component of another class.
  return dynamic_cast<QoScirptBehaviour*>(dsb_.Get());
}

void PanelBase::SetLabel(size_t index, std::string_view text) const {
  if (auto* label = ListItem<engine::ui::UILabel>(labels, index)) label->SetText(text);
}

std::unique_ptr<NativePanelInstance> NativePanelInstance::Create(std::string_view className) {
  const engine::NativeClass* type = engine::ClassRegistry::Instance().Find(className);
  // Unknown names, components and classes that can't be created all give null, so the caller needs
  // just one test.
  if (!type || type->isComponent() || !type->canCreate()) return nullptr;
  core::Ref<core::Object> made = type->Create();
  auto* panel = dynamic_cast<PanelBase*>(made.get());
  if (!panel) return nullptr;
  auto instance = std::make_unique<NativePanelInstance>();
  instance->className_ = std::string(className);
  // This second reference is taken while `made` still holds the object, so the panel survives when
  // `made` goes out of scope.
  instance->panel_ = core::Ref<PanelBase>(panel);
  panel->className_ = instance->className_;
  return instance;
}

bool NativePanelInstance::HasMember(std::string_view name) const {
  return engine::ClassRegistry::Instance().FindMember(className_, name) != nullptr;
}

core::Result<core::Value> NativePanelInstance::Call(std::string_view name, std::span<const core::Value> arguments,
                                                    ArgKind) {
  const engine::MemberFunction* member = engine::ClassRegistry::Instance().FindMember(className_, name);
  if (!member) return core::Fail(className_ + " has no member function " + std::string(name));
  try {
    return (*member)(*panel_, arguments);
  } catch (const std::exception& e) {
    // A native member reports a bad call (too few arguments, a wrong kind) by throwing, as a script would.
    return core::Fail(className_ + "." + std::string(name) + ": " + e.what());
  }
}

core::Status NativePanelInstance::SetSlot(std::string_view name, const core::Value& value) {
  PanelBase& p = *panel_;
  if (name == Slot::kDsb) {
    // A value that holds no component empties the handle and still counts as success.
    p.dsb_ = engine::Handle<engine::Component>(value.ObjectAs<engine::Component>());
  } else if (name == Slot::kGameObject) {
    p.gameObject_ = engine::Handle<engine::GameObject>(value.ObjectAs<engine::GameObject>());
  } else if (name == Slot::kSprites) {
    p.sprites = value;
  } else if (name == Slot::kLabels) {
    p.labels = value;
  } else if (name == Slot::kTexs) {
    p.texs = value;
  } else if (name == Slot::kGrids) {
    p.grids = value;
  } else if (name == Slot::kGameObjects) {
    p.gameObjects = value;
  } else {
    return core::Fail(className_ + " has no member " + std::string(name));
  }
  return {};
}

core::Value NativePanelInstance::GetSlot(std::string_view name) const {
  const PanelBase& p = *panel_;
  // Handed out as a weak value, so a caller that stores it doesn't keep the behaviour alive; a
  // destroyed one reads as null.
  if (name == Slot::kDsb) return p.dsb_.Get() ? core::Value::Weak(p.dsb_.Get()) : core::Value();
  if (name == Slot::kGameObject) return p.gameObject_.Get() ? core::Value::Weak(p.gameObject_.Get()) : core::Value();
  if (name == Slot::kSprites) return p.sprites;
  if (name == Slot::kLabels) return p.labels;
  if (name == Slot::kTexs) return p.texs;
  if (name == Slot::kGrids) return p.grids;
  if (name == Slot::kGameObjects) return p.gameObjects;
  // An unknown name reads as null here, whereas SetSlot reports it as a failure.
  return {};
}

}  // namespace ui
