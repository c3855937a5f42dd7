// The native class registry.
#include "engine/ClassRegistry.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/Text.h"
#include "engine/Component.h"

namespace engine {

// Member names are interned as they are bound, so a call kept for later (a delayed call) finds its name made.
NativeClass& NativeClass::AddMember(std::string name, MemberFunction function) {
  // Both this call and the search below need `name` intact, so it is moved into the map key last.
  core::InternName(name);
  // Replacing a member keeps its single entry in this list, while revision_ still rises.
  if (std::find(untyped_.begin(), untyped_.end(), name) == untyped_.end()) untyped_.push_back(name);
  members_[std::move(name)] = std::move(function);
  ++revision_;
  return *this;
}

// The returned reference points into bound_, so it holds only until the next Bind on this class,
// which may reallocate the vector. Binding a name that AddMember already holds puts the typed
// dispatcher in its place.
BoundMember& NativeClass::Bind(BoundMember member) {
  // Copied first because the move into bound_ takes the string away, and Dispatch still needs it.
  const std::string name = member.name;
  core::InternName(name);
  bound_.push_back(std::move(member));
  ++revision_;
  Dispatch(name);
  return bound_.back();
}

core::Result<core::Value> BoundMember::Invoke(core::Object* self, std::span<const core::Value> arguments) const {
  // Only a count between RequiredCount and the full list is filled in; too few or extra arguments
  // go to `call` as they came.
  if (arguments.size() >= parameters.size() || arguments.size() < RequiredCount()) return call(self, arguments);
  std::vector<core::Value> filled(arguments.begin(), arguments.end());
  const size_t firstDefault = parameters.size() - defaults.size();
  // With 3 parameters, 1 default and 2 arguments, firstDefault is 2, so the one pass at i = 2
  // appends defaults[0].
  for (size_t i = filled.size(); i < parameters.size(); ++i) filled.push_back(defaults[i - firstDefault]);
  return call(self, filled);
}

namespace {

// Two parameters with one default fit 1 or 2 arguments; a variadic member drops the upper limit.
bool Fits(const BoundMember& member, size_t count) {
  return count >= member.RequiredCount() && (member.variadic || count <= member.parameters.size());
}

}  // namespace

void NativeClass::Dispatch(const std::string& name) {
  // The typed members answering `name` by call: methods and statics of that name, or a property's getter (no
  // argument) and setter (one). Found at call time, so a member bound later joins its overloads.
  const std::string className = name_;
  // The closure keeps `this`, so it depends on the NativeClass staying at its address; the
  // registry holds each class through a unique_ptr for as long as it is registered.
  members_[name] = [this, name, className](core::Object& self, std::span<const core::Value> arguments) {
    const BoundMember* chosen = nullptr;
    size_t fitting = 0;
    for (const BoundMember& member : bound_) {
      if (member.name != name) continue;
      const bool property = member.role == BoundMember::Role::Getter || member.role == BoundMember::Role::Setter ||
                            member.role == BoundMember::Role::StaticGetter ||
                            member.role == BoundMember::Role::StaticSetter;
      if (member.role == BoundMember::Role::Constructor) continue;
      // A property needs the exact count, which is what tells its getter from its setter under
      // their shared name.
      if (property ? member.parameters.size() != arguments.size() : !Fits(member, arguments.size())) continue;
      // The first fitting member in binding order wins; `fitting` only records whether a retry is
      // worthwhile.
      if (!chosen) chosen = &member;
      ++fitting;
    }
    if (!chosen) {
      // Callers by name (tween and button notifications) may pass more than a member takes: the extra ones are
      // left off, as they are for script panels.
      for (const BoundMember& member : bound_) {
        // Properties are left out here, so calling one with two arguments still ends in the error
        // below.
        if (member.name != name ||
            (member.role != BoundMember::Role::Method && member.role != BoundMember::Role::Static))
          continue;
        // The longest parameter list drops the fewest arguments: with overloads of 1 and 2
        // parameters, a call with 3 picks the second and passes the first two. On a tie the
        // earlier bound one stays.
        if (member.parameters.size() < arguments.size() &&
            (!chosen || member.parameters.size() > chosen->parameters.size()))
          chosen = &member;
      }
      if (chosen) {
        core::Result<core::Value> result =
            chosen->Invoke(chosen->IsInstance() ? &self : nullptr, arguments.first(chosen->parameters.size()));
        // A MemberFunction returns a bare Value, so failure leaves by exception;
        // ClassRegistry::Call turns it back into a Result.
        if (!result) throw BindingError(result.error());
        return *result;
      }
      throw BindingError(className + "." + name + ": no overload takes " + std::to_string(arguments.size()) +
                         " argument(s)");
    }
    core::Result<core::Value> result = chosen->Invoke(chosen->IsInstance() ? &self : nullptr, arguments);
    // Any failed result leads here, whatever its cause. `result` is left untouched, so when no
    // other overload succeeds the first one's error is reported.
    if (!result && fitting > 1) {
      // Another overload of the same count may take these argument kinds.
      for (const BoundMember& member : bound_) {
        if (&member == chosen || member.name != name || member.role == BoundMember::Role::Constructor ||
            !Fits(member, arguments.size()))
          continue;
        core::Result<core::Value> other = member.Invoke(member.IsInstance() ? &self : nullptr, arguments);
        if (other) return *other;
      }
    }
    if (!result) throw BindingError(result.error());
    return *result;
  };
}

const MemberFunction* NativeClass::FindOwnMember(std::string_view name) const {
  auto it = members_.find(name);
  return it == members_.end() ? nullptr : &it->second;
}

// Only logs. The typed AddMember wrapper then returns a null Value, so ClassRegistry::Call reports
// success with null, not a failure.
void NativeClass::ReportWrongReceiver(const std::string& member, const core::Object& self) {
  core::Logger::LogError("member " + member + " called on an object of class " + std::string(self.TypeName()));
}

ClassRegistry& ClassRegistry::Instance() {
  static ClassRegistry registry;
  return registry;
}

// Registering a name again destroys the earlier NativeClass, and with it every pointer or
// reference to that class or its members. The returned reference survives registrations of other
// names, since the map owns classes by pointer.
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

NativeClass* ClassRegistry::FindMutable(std::string_view name) {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

core::Ref<Component> ClassRegistry::CreateComponent(std::string_view name) const {
  const NativeClass* type = Find(name);
  if (!type || !type->isComponent() || !type->canCreate()) return nullptr;
  core::Ref<core::Object> object = type->Create();
  return core::RefCast<Component>(object);
}

namespace {
// The first thing `own` finds in class `className` or, in order, its bases; null when none has it.
template <typename T, typename Own>
const T* FindInClassOrBases(const ClassRegistry& registry, std::string_view className, Own own) {
  // The depth bound stops a cycle of base names from looping forever.
  const NativeClass* type = registry.Find(className);
  for (int depth = 0; type && depth < 64; ++depth) {
    if (const T* found = own(*type)) return found;
    // A component class that names no base still has the component base's members.
    if (type->baseName().empty()) {
      // Component must stop here: with no base of its own it would otherwise look itself up again
      // until the depth bound.
      if (!type->isComponent() || type->name() == "Component") break;
      type = registry.Find("Component");
      continue;
    }
    // A base name that is not registered gives null, which ends the walk as not found.
    type = registry.Find(type->baseName());
  }
  return nullptr;
}
}  // namespace

// The nearest class with the name hides its bases' overloads altogether, because a dispatcher
// searches only its own class's bound members.
const MemberFunction* ClassRegistry::FindMember(std::string_view className, std::string_view member) const {
  return FindInClassOrBases<MemberFunction>(*this, className,
                                            [&](const NativeClass& type) { return type.FindOwnMember(member); });
}

// Unlike a call by name, a derived class that binds only a getter does not hide the base's setter.
// Static setters are not considered. The result points into that class's bound_, so a later Bind
// there may invalidate it.
const BoundMember* ClassRegistry::FindSetter(std::string_view className, std::string_view name) const {
  return FindInClassOrBases<BoundMember>(*this, className, [&](const NativeClass& type) -> const BoundMember* {
    for (const BoundMember& member : type.boundMembers())
      if (member.name == name && member.role == BoundMember::Role::Setter) return &member;
    return nullptr;
  });
}

bool ClassRegistry::HasSetter(std::string_view className, std::string_view name) const {
  return FindSetter(className, name) != nullptr;
}

core::Result<core::Value> ClassRegistry::Call(core::Object& self, std::string_view member,
                                              std::span<const core::Value> arguments) const {
  const MemberFunction* function = FindMember(self.TypeName(), member);
  // Unlike a BindingError, a missing member is returned without being logged.
  if (!function) return core::Fail("no member " + std::string(member) + " on class " + std::string(self.TypeName()));
  // Only BindingError is caught; other exceptions from a member pass through to the caller.
  try {
    return (*function)(self, arguments);
  } catch (const BindingError& e) {
    core::Logger::LogError(std::string("call by name: ") + e.what());
    return core::Fail(e.what());
  }
}

// An unknown name is ignored. Pointers obtained from Find, FindMember or FindSetter for this class
// must not be used afterwards.
void ClassRegistry::Unregister(std::string_view name) {
  auto it = classes_.find(name);
  if (it != classes_.end()) classes_.erase(it);
}

void ClassRegistry::DeclareCallback(CallbackType callback) {
  for (CallbackType& existing : callbacks_) {
    // Owner and name together form the key, so one name under two owners makes two entries. A
    // replacement keeps its place in the list.
    if (existing.owner == callback.owner && existing.name == callback.name) {
      existing = std::move(callback);
      return;
    }
  }
  callbacks_.push_back(std::move(callback));
}

}  // namespace engine
