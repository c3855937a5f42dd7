// The native class registry: classes by name, each with a factory, a base and its members. A class's binding
// (engine/Binding.h) declares typed members once beside the class; calls by name, components, singletons and
// templates read them here, and the script host builds its types from the same declarations.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Result.h"
#include "core/Value.h"

namespace engine {

class Component;

// A member takes the receiver and its arguments and returns a Value (null for nothing).
using MemberFunction = std::function<core::Value(core::Object& self, std::span<const core::Value> arguments)>;

// A call by name whose arguments do not fit the member's declared parameters.
class BindingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// What a bound member takes or gives, as the binding rules see it. `className` names the registered class of an
// object, or the keyword of a callback type.
struct BoundType {
  enum class Kind : uint8_t {
    Void,
    Bool,
    Int,
    UInt,
    Long,
    Float,
    Double,
    String,
    Object,
    Any,
    List,
    Map,
    Vector2,
    Vector3,
    Rect,
    Color,
    Callable
  };
  Kind kind = Kind::Void;
  std::string className;
  friend bool operator==(const BoundType&, const BoundType&) = default;
};

// One typed member. Instance members receive their object as `self`; statics and constructors receive null.
struct BoundMember {
  enum class Role : uint8_t { Method, Static, Getter, Setter, StaticGetter, StaticSetter, Constructor };
  using Call = std::function<core::Result<core::Value>(core::Object* self, std::span<const core::Value> arguments)>;
  std::string name;  // a property's name for its getter and setter
  Role role = Role::Method;
  BoundType result;
  std::vector<BoundType> parameters;
  std::vector<core::Value> defaults;  // for the last parameters, which may be left out
  Call call;
  bool scriptVisible = true;
  bool variadic = false;  // takes any arguments after its parameters (calls by name only)

  bool IsInstance() const { return role == Role::Method || role == Role::Getter || role == Role::Setter; }
  size_t RequiredCount() const { return parameters.size() - std::min(defaults.size(), parameters.size()); }
  // Calls with the defaults of left-out last parameters filled in.
  core::Result<core::Value> Invoke(core::Object* self, std::span<const core::Value> arguments) const;
};

class NativeClass {
 public:
  NativeClass(std::string name, std::string baseName, std::function<core::Ref<core::Object>()> factory,
              bool isComponent)
      : name_(std::move(name)),
        baseName_(std::move(baseName)),
        factory_(std::move(factory)),
        isComponent_(isComponent) {}

  const std::string& name() const { return name_; }
  const std::string& baseName() const { return baseName_; }
  bool isComponent() const { return isComponent_; }
  bool canCreate() const { return static_cast<bool>(factory_); }
  core::Ref<core::Object> Create() const { return factory_ ? factory_() : nullptr; }

  // Adds or replaces an untyped member, reached by name only (scripts see typed members alone).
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
  // Adds a typed member; a call by name picks among the typed members of that name (methods, or a property's
  // getter with no argument and its setter with one) and throws BindingError when none fits.
  BoundMember& Bind(BoundMember member);
  // Declared here only (bases are looked up by the registry).
  const MemberFunction* FindOwnMember(std::string_view name) const;
  const std::map<std::string, MemberFunction, std::less<>>& members() const { return members_; }
  const std::vector<BoundMember>& boundMembers() const { return bound_; }
  // Names of members declared untyped (reached by name only).
  const std::vector<std::string>& untypedMembers() const { return untyped_; }

  // Scripts do not see a hidden class; its typed members still answer calls by name.
  bool scriptVisible() const { return scriptVisible_; }
  void HideFromScripts() { scriptVisible_ = false; }
  // Further script keywords of this class (opaque names the content calls it by).
  const std::vector<std::string>& aliases() const { return aliases_; }
  void AddAlias(std::string keyword) { aliases_.push_back(std::move(keyword)); }
  // An enumeration: its statics are its named values and scripts see it as an enum type.
  bool isEnum() const { return isEnum_; }
  void MarkEnum() { isEnum_ = true; }
  // Grows with every change of the members; the script host rebuilds a type whose class changed.
  uint32_t revision() const { return revision_; }

 private:
  static void ReportWrongReceiver(const std::string& member, const core::Object& self);
  void Dispatch(const std::string& name);

  std::string name_;
  std::string baseName_;
  std::function<core::Ref<core::Object>()> factory_;
  bool isComponent_;
  bool scriptVisible_ = true;
  bool isEnum_ = false;
  uint32_t revision_ = 0;
  std::map<std::string, MemberFunction, std::less<>> members_;
  std::vector<BoundMember> bound_;
  std::vector<std::string> untyped_;
  std::vector<std::string> aliases_;
};

// A callback type scripts pass as a delegate: its keyword ("UIInput.SubmitCallback") and its one argument.
struct CallbackType {
  std::string name;
  std::string owner;
  BoundType argument;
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
    return Register(
        std::string(T::kClassName), [] { return core::Ref<core::Object>(core::MakeRef<T>()); }, true,
        std::move(baseName));
  }

  const NativeClass* Find(std::string_view name) const;
  NativeClass* FindMutable(std::string_view name);
  // A new component of that class; null when unknown, not creatable or not a component class.
  core::Ref<Component> CreateComponent(std::string_view name) const;
  // The member of the class or the nearest base that declares it.
  const MemberFunction* FindMember(std::string_view className, std::string_view member) const;
  // The class or a base declares a typed property `name` that can be written.
  bool HasSetter(std::string_view className, std::string_view name) const;
  // That property's setter (the nearest class's), or null.
  const BoundMember* FindSetter(std::string_view className, std::string_view name) const;
  // Calls a member on an object by its TypeName(); fails with a message when there is no such member or the
  // arguments do not fit it (that failure is logged too).
  core::Result<core::Value> Call(core::Object& self, std::string_view member,
                                 std::span<const core::Value> arguments) const;
  void Unregister(std::string_view name);
  // Every class in name order.
  const std::map<std::string, std::unique_ptr<NativeClass>, std::less<>>& classes() const { return classes_; }

  // Callback types (made once; a second declaration of a keyword replaces the first).
  void DeclareCallback(CallbackType callback);
  const std::vector<CallbackType>& callbacks() const { return callbacks_; }

 private:
  std::map<std::string, std::unique_ptr<NativeClass>, std::less<>> classes_;
  std::vector<CallbackType> callbacks_;
};

// Registers the engine folder's own classes (time, application, screen, paths, preferences).
void RegisterEngineClasses();
// Registers the core folder's conversions and logger.
void RegisterCoreClasses();

}  // namespace engine
