// The native class registry.
#include "engine/ClassRegistry.h"

#include "core/Logger.h"
#include "engine/Component.h"

namespace engine {

NativeClass& NativeClass::AddMember(std::string name, MemberFunction function) {
  members_[std::move(name)] = std::move(function);
  return *this;
}

const MemberFunction* NativeClass::FindOwnMember(std::string_view name) const {
  auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

void NativeClass::ReportWrongReceiver(const std::string& member, const core::Object& self) {
  core::Logger::LogError("member " + member + " called on an object of class " + std::string(self.TypeName()));
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

NativeClass& ClassRegistry::Register(std::string name, std::function<core::Ref<core::Object>()> factory,
                                     bool isComponent, std::string baseName) {
  auto type = std::make_unique<NativeClass>(name, std::move(baseName), std::move(factory), isComponent);
  NativeClass& result = *type;
  classes_[std::move(name)] = std::move(type);
  return result;
}

const NativeClass* ClassRegistry::Find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

core::Ref<Component> ClassRegistry::CreateComponent(std::string_view name) const {
  const NativeClass* type = Find(name);
  if (!type || !type->isComponent() || !type->canCreate()) return nullptr;
  core::Ref<core::Object> object = type->Create();
  return core::RefCast<Component>(object);
}

const MemberFunction* ClassRegistry::FindMember(std::string_view className, std::string_view member) const {
  // The depth bound stops a cycle of base names from looping forever.
  const NativeClass* type = Find(className);
  for (int depth = 0; type && depth < 64; ++depth) {
    if (const MemberFunction* found = type->FindOwnMember(member)) return found;
    if (type->baseName().empty()) break;
    type = Find(type->baseName());
  }
  return nullptr;
}

core::Result<core::Value> ClassRegistry::Call(core::Object& self, std::string_view member,
                                              std::span<const core::Value> arguments) const {
  const MemberFunction* function = FindMember(self.TypeName(), member);
  if (!function)
    return core::Fail("no member " + std::string(member) + " on class " + std::string(self.TypeName()));
  return (*function)(self, arguments);
}

void ClassRegistry::Unregister(std::string_view name) {
  auto it = classes_.find(name);
  if (it != classes_.end()) classes_.erase(it);
}

}  // namespace engine
