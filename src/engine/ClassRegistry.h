// The native class registry: classes by name, each with a factory and a table of members callable by name with
// Values. Components, panels and the Singleton registry resolve class names here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "core/Result.h"
#include "core/Value.h"

namespace engine {

class Component;

// A member takes the receiver and its arguments and returns a Value (null for nothing).
using MemberFunction = std::function<core::Value(core::Object& self, std::span<const core::Value> arguments)>;

class NativeClass {
 public:
  NativeClass(std::string name, std::string baseName, std::function<core::Ref<core::Object>()> factory,
              bool isComponent)
      : name_(std::move(name)), baseName_(std::move(baseName)), factory_(std::move(factory)),
        isComponent_(isComponent) {}

  const std::string& name() const { return name_; }
  const std::string& baseName() const { return baseName_; }
  bool isComponent() const { return isComponent_; }
  bool canCreate() const { return static_cast<bool>(factory_); }
  core::Ref<core::Object> Create() const { return factory_ ? factory_() : nullptr; }

  // Adds or replaces a member.
  NativeClass& AddMember(std::string name, MemberFunction function);
  // Typed receiver: the call fails (logged, null result) when the receiver is not a T.
  template <typename T>
  NativeClass& AddMember(std::string name, std::function<core::Value(T&, std::span<const core::Value>)> function) {
    std::string memberName = name;
    return AddMember(std::move(name), [function = std::move(function), memberName](
                                          core::Object& self, std::span<const core::Value> arguments) {
      if (auto* receiver = dynamic_cast<T*>(&self)) return function(*receiver, arguments);
      ReportWrongReceiver(memberName, self);
      return core::Value();
    });
  }
  // Declared here only (bases are looked up by the registry).
  const MemberFunction* FindOwnMember(std::string_view name) const;
  const std::map<std::string, MemberFunction, std::less<>>& members() const { return members_; }

 private:
  static void ReportWrongReceiver(const std::string& member, const core::Object& self);

  std::string name_;
  std::string baseName_;
  std::function<core::Ref<core::Object>()> factory_;
  bool isComponent_;
  std::map<std::string, MemberFunction, std::less<>> members_;
};

class ClassRegistry {
 public:
  static ClassRegistry& Instance();

  // Registers (or replaces) a class. `factory` may be empty for classes that cannot be created by name.
  NativeClass& Register(std::string name, std::function<core::Ref<core::Object>()> factory, bool isComponent,
                        std::string baseName = {});
  // A default-constructible component class with QO_COMPONENT's kClassName.
  template <typename T>
  NativeClass& RegisterComponent(std::string baseName = {}) {
    return Register(std::string(T::kClassName), [] { return core::Ref<core::Object>(core::MakeRef<T>()); }, true,
                    std::move(baseName));
  }

  const NativeClass* Find(std::string_view name) const;
  // A new component of that class; null when unknown, not creatable or not a component class.
  core::Ref<Component> CreateComponent(std::string_view name) const;
  // The member of the class or the nearest base that declares it.
  const MemberFunction* FindMember(std::string_view className, std::string_view member) const;
  // Calls a member on an object by its TypeName(); fails with a message when there is no such member.
  core::Result<core::Value> Call(core::Object& self, std::string_view member,
                                 std::span<const core::Value> arguments) const;
  void Unregister(std::string_view name);

 private:
  std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes_;
};

}  // namespace engine
