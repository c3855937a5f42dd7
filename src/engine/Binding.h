// Typed bindings of native classes, declared once beside each class: methods, properties and statics from member
// pointers or small functions, their parameter and result types deduced, arguments converted from core::Value by
// one set of rules (Rule<T>) and results converted back. A wrong argument fails the call with one clear message.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "engine/ClassRegistry.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine::binding {

using Kind = BoundType::Kind;
template <typename T>
using Plain = std::remove_cvref_t<T>;

// The registered class name of T, which scripts know it by ("" for an object of no registered class).
template <typename T>
std::string ClassNameOf() {
  if constexpr (std::is_same_v<T, GameObject>)
    return "GameObject";
  else if constexpr (std::is_same_v<T, Component>)
    return "Component";
  else if constexpr (requires { T::kClassName; })
    return std::string(T::kClassName);
  else
    return {};
}

// An enum scripts know as a type of its own declares its registered name with a free function found by argument
// lookup: `std::string_view BoundEnumName(MyEnum)`. Other enums cross as plain integers.
template <typename T>
std::string EnumNameOf() {
  if constexpr (requires { BoundEnumName(T{}); })
    return std::string(BoundEnumName(T{}));
  else
    return {};
}

// An enum whose values may also be given by name (in templates and calls by name) lists them with a free function
// found by argument lookup: `std::span<const std::pair<std::string_view, MyEnum>> BoundEnumNames(MyEnum)`.
template <typename T>
constexpr bool kHasEnumNames = requires {
  BoundEnumNames(T{});
};

// The arguments left after a member's fixed parameters, for members called by name with any count (a message's
// arguments). Such a member is kept from scripts, whose calls have fixed parameters.
struct Rest {
  std::vector<core::Value> values;
};

// A rule per C++ type: its BoundType, `From` (false when the value does not fit), `To` and what it expects, for
// the message. A type with no rule does not compile.
template <typename T, typename Enable = void>
struct Rule;

template <>
struct Rule<bool> {
  using Stored = bool;
  static BoundType Type() { return {Kind::Bool, {}}; }
  static constexpr std::string_view kExpected = "a bool";
  static bool From(const core::Value& v, bool& out) {
    if (!v.IsBool()) return false;
    out = v.AsBool();
    return true;
  }
  static core::Value To(bool b) { return core::Value(b); }
};

// Integers and enums take numbers that hold an integer in range (a fraction or an overflow does not fit); an enum
// with listed names takes a value's name too.
template <typename T>
struct Rule<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  using Stored = T;
  using Number = std::conditional_t<std::is_enum_v<T>, int64_t, T>;
  static constexpr bool kUnsigned32 = !std::is_enum_v<T> && std::is_unsigned_v<Number> && sizeof(T) == 4;
  static constexpr bool kWide = sizeof(T) > 4;
  static BoundType Type() {
    if constexpr (std::is_enum_v<T>)
      return {Kind::Int, EnumNameOf<T>()};
    else
      return {kWide ? Kind::Long : (kUnsigned32 ? Kind::UInt : Kind::Int), {}};
  }
  static constexpr std::string_view kExpected = kHasEnumNames<T> ? "an integer or a value's name" : "an integer";
  static bool From(const core::Value& v, T& out) {
    if constexpr (kHasEnumNames<T>) {
      if (v.IsString()) {
        for (const auto& [name, value] : BoundEnumNames(T{}))
          if (name == v.AsString()) {
            out = value;
            return true;
          }
        return false;
      }
    }
    if (!v.IsNumber()) return false;
    auto n = v.ToInt64();
    if (!n) return false;
    if constexpr (!std::is_enum_v<T>) {
      if constexpr (std::is_unsigned_v<T>) {
        if (*n < 0 || static_cast<uint64_t>(*n) > std::numeric_limits<T>::max()) return false;
      } else if (*n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) {
        return false;
      }
    }
    out = static_cast<T>(*n);
    return true;
  }
  static core::Value To(T n) {
    if constexpr (kWide)
      return core::Value(static_cast<int64_t>(n));
    else if constexpr (kUnsigned32)
      return core::Value(static_cast<uint32_t>(n));
    else
      return core::Value(static_cast<int32_t>(n));
  }
};

template <typename T>
struct Rule<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  using Stored = T;
  static BoundType Type() { return {std::is_same_v<T, float> ? Kind::Float : Kind::Double, {}}; }
  static constexpr std::string_view kExpected = "a number";
  static bool From(const core::Value& v, T& out) {
    if (!v.IsNumber()) return false;
    auto n = v.ToDouble();
    if (!n) return false;
    out = static_cast<T>(*n);
    return true;
  }
  static core::Value To(T n) { return core::Value(n); }
};

// Text takes strings; a null string reads as empty, as in scripts.
template <>
struct Rule<std::string> {
  using Stored = std::string;
  static BoundType Type() { return {Kind::String, {}}; }
  static constexpr std::string_view kExpected = "a string";
  static bool From(const core::Value& v, std::string& out) {
    if (v.IsNull()) {
      out.clear();
      return true;
    }
    if (!v.IsString()) return false;
    out = v.AsString();
    return true;
  }
  static core::Value To(const std::string& s) { return core::Value(s); }
};
template <>
struct Rule<std::string_view> : Rule<std::string> {
  static core::Value To(std::string_view s) { return core::Value(std::string(s)); }
};
template <>
struct Rule<const char*> : Rule<std::string> {
  static core::Value To(const char* s) { return core::Value(std::string(s ? s : "")); }
};

// Scene objects and components cross as weak references (a destroyed one reads as null); other objects strong.
template <typename T>
core::Value ObjectValue(T* object) {
  if (!object) return core::Value();
  if constexpr (std::is_base_of_v<Component, T> || std::is_same_v<GameObject, T>)
    return core::Value::Weak(static_cast<core::Object*>(object));
  else
    return core::Value::Strong(core::Ref<core::Object>(static_cast<core::Object*>(object)));
}

// The object of class T a value names: that object, or (as template references and calls by name hand over
// scene objects) the game object of a component, or a game object's component of class T.
template <typename T>
T* ObjectOf(const core::Value& v) {
  if (T* object = v.ObjectAs<T>()) return object;
  if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>) {
    if (auto* component = v.ObjectAs<Component>()) return component->gameObject();
  } else if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* object = v.ObjectAs<GameObject>()) return object->GetComponent<std::remove_const_t<T>>();
  }
  return nullptr;
}

// Object pointers take null or an object of that class.
template <typename T>
struct Rule<T*, std::enable_if_t<std::is_base_of_v<core::Object, T>>> {
  using Stored = T*;
  static BoundType Type() { return {Kind::Object, ClassNameOf<std::remove_const_t<T>>()}; }
  static constexpr std::string_view kExpected = "an object of the right class or null";
  static bool From(const core::Value& v, T*& out) {
    if (v.IsNull()) {
      out = nullptr;
      return true;
    }
    out = ObjectOf<T>(v);
    return out != nullptr;
  }
  static core::Value To(T* object) { return ObjectValue(const_cast<std::remove_const_t<T>*>(object)); }
};
// An object by reference must be there.
template <typename T>
struct Rule<T, std::enable_if_t<std::is_base_of_v<core::Object, T>>> {
  using Stored = T*;
  static BoundType Type() { return {Kind::Object, ClassNameOf<T>()}; }
  static constexpr std::string_view kExpected = "an object of the right class";
  static bool From(const core::Value& v, T*& out) {
    out = ObjectOf<T>(v);
    return out != nullptr;
  }
  static core::Value To(T& object) { return ObjectValue(&object); }
};
template <typename T>
struct Rule<core::Ref<T>> {
  using Stored = core::Ref<T>;
  static BoundType Type() { return {Kind::Object, ClassNameOf<T>()}; }
  static constexpr std::string_view kExpected = "an object of the right class or null";
  static bool From(const core::Value& v, core::Ref<T>& out) {
    if (v.IsNull()) {
      out = nullptr;
      return true;
    }
    T* object = v.ObjectAs<T>();
    out = core::Ref<T>(object);
    return object != nullptr;
  }
  static core::Value To(const core::Ref<T>& object) {
    return object ? core::Value::Strong(core::Ref<core::Object>(object.get())) : core::Value();
  }
};

template <>
struct Rule<core::Value> {
  using Stored = core::Value;
  static BoundType Type() { return {Kind::Any, {}}; }
  static constexpr std::string_view kExpected = "a value";
  static bool From(const core::Value& v, core::Value& out) {
    out = v;
    return true;
  }
  static core::Value To(const core::Value& v) { return v; }
};
template <>
struct Rule<core::ValueList> {
  using Stored = core::ValueList;
  static BoundType Type() { return {Kind::List, {}}; }
  static constexpr std::string_view kExpected = "a list";
  static bool From(const core::Value& v, core::ValueList& out) {
    if (!v.IsList()) return false;
    out = v.AsList();
    return true;
  }
  static core::Value To(const core::ValueList& v) { return core::Value(v); }
};
template <>
struct Rule<core::ValueMap> {
  using Stored = core::ValueMap;
  static BoundType Type() { return {Kind::Map, {}}; }
  static constexpr std::string_view kExpected = "a map";
  static bool From(const core::Value& v, core::ValueMap& out) {
    if (!v.IsMap()) return false;
    out = v.AsMap();
    return true;
  }
  static core::Value To(const core::ValueMap& v) { return core::Value(v); }
};

// A list whose every element follows T's rule; null reads as an empty list (as a null string reads as empty).
template <typename T>
struct Rule<std::vector<T>> {
  using Stored = std::vector<T>;
  static BoundType Type() { return {Kind::List, {}}; }
  static constexpr std::string_view kExpected = "a list of one kind";
  static bool From(const core::Value& v, std::vector<T>& out) {
    out.clear();
    if (v.IsNull()) return true;
    if (!v.IsList()) return false;
    for (const core::Value& item : v.AsList()) {
      typename Rule<T>::Stored element{};
      if (!Rule<T>::From(item, element)) return false;
      out.push_back(std::move(element));
    }
    return true;
  }
  static core::Value To(const std::vector<T>& items) {
    core::ValueList list;
    for (const T& item : items) list.push_back(Rule<T>::To(item));
    return core::Value(std::move(list));
  }
};

// Vectors are lists of two or three numbers.
template <>
struct Rule<Vector3> {
  using Stored = Vector3;
  static BoundType Type() { return {Kind::Vector3, {}}; }
  static constexpr std::string_view kExpected = "a list of two or three numbers";
  static bool From(const core::Value& v, Vector3& out) {
    if (!v.IsList() || v.AsList().size() < 2 || v.AsList().size() > 3) return false;
    float parts[3] = {0, 0, 0};
    for (size_t i = 0; i < v.AsList().size(); ++i) {
      if (!Rule<float>::From(v.AsList()[i], parts[i])) return false;
    }
    out = {parts[0], parts[1], parts[2]};
    return true;
  }
  static core::Value To(Vector3 v) {
    return core::Value(core::ValueList{core::Value(v.x), core::Value(v.y), core::Value(v.z)});
  }
};

// A script function as a callable; null clears.
template <>
struct Rule<core::Callable> {
  using Stored = core::Callable;
  static BoundType Type() { return {Kind::Callable, {}}; }
  static constexpr std::string_view kExpected = "a function or null";
  static bool From(const core::Value& v, core::Callable& out) {
    if (v.IsNull()) {
      out = core::Callable();
      return true;
    }
    if (!v.IsCallable()) return false;
    out = v.AsCallable();
    return true;
  }
};
// A native callback made from a script function; its arguments cross by their own rules. Null clears.
template <typename... A>
struct Rule<std::function<void(A...)>> {
  using Stored = std::function<void(A...)>;
  static BoundType Type() { return {Kind::Callable, {}}; }
  static constexpr std::string_view kExpected = "a function or null";
  static bool From(const core::Value& v, Stored& out) {
    core::Callable callable;
    if (!Rule<core::Callable>::From(v, callable)) return false;
    if (!callable) {
      out = nullptr;
      return true;
    }
    out = [callable](A... arguments) {
      std::array<core::Value, sizeof...(A)> values{Rule<Plain<A>>::To(arguments)...};
      callable(std::span<const core::Value>(values.data(), values.size()));
    };
    return true;
  }
};

// Results: void gives null, a failed Result fails the call, everything else by its rule.
template <typename R>
struct ResultRule {
  static BoundType Type() { return Rule<Plain<R>>::Type(); }
  template <typename X>
  static core::Result<core::Value> To(X&& result) {
    return Rule<Plain<R>>::To(std::forward<X>(result));
  }
};
template <>
struct ResultRule<void> {
  static BoundType Type() { return {}; }
};
template <typename T>
struct ResultRule<core::Result<T>> {
  static BoundType Type() { return ResultRule<T>::Type(); }
  static core::Result<core::Value> To(core::Result<T> result) {
    if (!result) return core::Fail(result.error());
    return ResultRule<T>::To(std::move(*result));
  }
};

template <>
struct ResultRule<core::Status> {
  static BoundType Type() { return {}; }
  static core::Result<core::Value> To(const core::Status& status) {
    if (!status) return core::Fail(status.error());
    return core::Value();
  }
};

template <typename A, typename S>
decltype(auto) Pass(S& stored) {
  if constexpr (std::is_pointer_v<S> && !std::is_pointer_v<Plain<A>>)
    return *stored;
  else
    return (stored);
}

template <>
struct Rule<Rest> {
  using Stored = Rest;
  static BoundType Type() { return {Kind::List, {}}; }
  static constexpr std::string_view kExpected = "any values";
};

template <typename A>
bool ConvertArgument(std::span<const core::Value> arguments, size_t index, typename Rule<Plain<A>>::Stored& out,
                     std::string& error) {
  if constexpr (std::is_same_v<Plain<A>, Rest>) {
    out.values.assign(arguments.begin() + static_cast<std::ptrdiff_t>(index), arguments.end());
    return true;
  } else {
    const core::Value& value = arguments[index];
    if (Rule<Plain<A>>::From(value, out)) return true;
    error = "argument " + std::to_string(index + 1) + ": " + std::string(Rule<Plain<A>>::kExpected) + " expected, " +
            std::string(core::KindName(value.kind())) + " given";
    return false;
  }
}

// True when the last of A is Rest.
template <typename... A>
constexpr bool EndsWithRest() {
  if constexpr (sizeof...(A) == 0)
    return false;
  else
    return std::is_same_v<Plain<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>, Rest>;
}

// What a callable takes and gives.
template <typename R, typename... A>
struct Signature {};
template <typename F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> {
  using Sig = Signature<R, A...>;
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> {
  using Sig = Signature<R, A...>;
};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
  using Sig = Signature<R, A...>;
};
template <typename R, typename... A>
struct CallableTraits<R(A...)> {
  using Sig = Signature<R, A...>;
};
// A function whose first parameter is the receiver: the rest are the arguments.
template <typename Sig>
struct DropFirst;
template <typename R, typename Self, typename... A>
struct DropFirst<Signature<R, Self, A...>> {
  using Sig = Signature<R, A...>;
};

// A member whose `invoke(T* receiver, A...)` gives R; T is void for statics.
template <typename T, typename R, typename... A, typename Invoke>
BoundMember MakeMember(std::string name, BoundMember::Role role, std::string where, Signature<R, A...>, Invoke invoke) {
  BoundMember member;
  member.name = std::move(name);
  member.role = role;
  constexpr bool kRest = EndsWithRest<A...>();
  constexpr size_t kFixed = sizeof...(A) - (kRest ? 1 : 0);
  member.result = ResultRule<R>::Type();
  member.parameters = {Rule<Plain<A>>::Type()...};
  if constexpr (kRest) {
    member.parameters.pop_back();
    member.variadic = true;
    member.scriptVisible = false;
  }
  member.call = [invoke = std::move(invoke), where = std::move(where)](
                    core::Object* self, std::span<const core::Value> arguments) -> core::Result<core::Value> {
    T* receiver = nullptr;
    if constexpr (!std::is_void_v<T>) {
      receiver = self ? dynamic_cast<T*>(self) : nullptr;
      if (!receiver)
        return core::Fail(where + ": called on " +
                          (self ? "an object of class " + std::string(self->TypeName()) : std::string("no object")));
    }
    if (arguments.size() < kFixed)
      return core::Fail(where + ": takes " + std::string(kRest ? "at least " : "") + std::to_string(kFixed) +
                        " argument(s), " + std::to_string(arguments.size()) + " given");
    std::tuple<typename Rule<Plain<A>>::Stored...> stored;
    std::string error;
    const bool fits = [&]<size_t... I>(std::index_sequence<I...>) {
      return (ConvertArgument<A>(arguments, I, std::get<I>(stored), error) && ...);
    }
    (std::index_sequence_for<A...>{});
    if (!fits) return core::Fail(where + ": " + error);
    return [&]<size_t... I>(std::index_sequence<I...>)->core::Result<core::Value> {
      if constexpr (std::is_void_v<R>) {
        invoke(receiver, Pass<A>(std::get<I>(stored))...);
        return core::Value();
      } else {
        return ResultRule<R>::To(invoke(receiver, Pass<A>(std::get<I>(stored))...));
      }
    }
    (std::index_sequence_for<A...>{});
  };
  return member;
}

// A typed function that is the member of no registered class (an operation of a session object called by name):
// described and converted by the same rules as a class's static.
template <typename F>
BoundMember MakeFunction(std::string name, F f) {
  using Sig = typename CallableTraits<std::remove_pointer_t<F>>::Sig;
  auto invoke = [f](void*, auto&&... a) -> decltype(auto) { return f(std::forward<decltype(a)>(a)...); };
  std::string where = name;
  return MakeMember<void>(std::move(name), BoundMember::Role::Static, std::move(where), Sig{}, invoke);
}

// A function of `count` parameters of one type T, a count known only at run time (a table of senders whose
// members are their arguments in order): each argument converted by T's rule, all handed over as one vector.
template <typename T, typename F>
BoundMember MakeUniformFunction(std::string name, size_t count, F f) {
  using R = std::invoke_result_t<F, std::vector<T>>;
  BoundMember member;
  member.name = name;
  member.role = BoundMember::Role::Static;
  member.result = ResultRule<R>::Type();
  member.parameters.assign(count, Rule<T>::Type());
  member.call = [f = std::move(f), count, where = std::move(name)](
                    core::Object*, std::span<const core::Value> arguments) -> core::Result<core::Value> {
    if (arguments.size() < count)
      return core::Fail(where + ": takes " + std::to_string(count) + " argument(s), " +
                        std::to_string(arguments.size()) + " given");
    std::vector<T> values;
    values.reserve(count);
    std::string error;
    for (size_t i = 0; i < count; ++i) {
      typename Rule<T>::Stored stored{};
      if (!ConvertArgument<T>(arguments, i, stored, error)) return core::Fail(where + ": " + error);
      values.push_back(std::move(stored));
    }
    if constexpr (std::is_void_v<R>) {
      f(std::move(values));
      return core::Value();
    } else {
      return ResultRule<R>::To(f(std::move(values)));
    }
  };
  return member;
}

// The declaration of class T's members; `Register` or `Bind` below start one.
template <typename T>
class ClassBinding {
 public:
  explicit ClassBinding(NativeClass& type) : type_(type) {}

  NativeClass& type() { return type_; }

  // An instance method: a member pointer, or a function taking T& first.
  template <typename F>
  ClassBinding& Method(std::string name, F f) {
    return Add(std::move(name), BoundMember::Role::Method, Instance(f));
  }
  // A static method or a constructor (".ctor" for scripts): any function.
  template <typename F>
  ClassBinding& Static(std::string name, F f) {
    return Add(std::move(name), BoundMember::Role::Static, Free(f));
  }
  template <typename F>
  ClassBinding& Constructor(F f) {
    return Add(".ctor", BoundMember::Role::Constructor, Free(f));
  }
  // A property: a data member pointer (read and written), or a getter with an optional setter (member pointers
  // or functions taking T& first).
  template <typename G>
  ClassBinding& Property(std::string name, G get) {
    if constexpr (std::is_member_object_pointer_v<G>) {
      Add(name, BoundMember::Role::Getter, Instance([get](T& self) { return self.*get; }));
      using Field = Plain<decltype(std::declval<T&>().*get)>;
      return Add(std::move(name), BoundMember::Role::Setter,
                 Instance([get](T& self, Field value) { self.*get = std::move(value); }));
    } else {
      return Add(std::move(name), BoundMember::Role::Getter, Instance(get));
    }
  }
  template <typename G, typename S>
  ClassBinding& Property(std::string name, G get, S set) {
    Add(name, BoundMember::Role::Getter, Instance(get));
    return Add(std::move(name), BoundMember::Role::Setter, Instance(set));
  }
  template <typename S>
  ClassBinding& Setter(std::string name, S set) {
    return Add(std::move(name), BoundMember::Role::Setter, Instance(set));
  }
  template <typename G>
  ClassBinding& StaticProperty(std::string name, G get) {
    return Add(std::move(name), BoundMember::Role::StaticGetter, Free(get));
  }
  template <typename G, typename S>
  ClassBinding& StaticProperty(std::string name, G get, S set) {
    Add(name, BoundMember::Role::StaticGetter, Free(get));
    return Add(std::move(name), BoundMember::Role::StaticSetter, Free(set));
  }
  template <typename S>
  ClassBinding& StaticSetter(std::string name, S set) {
    return Add(std::move(name), BoundMember::Role::StaticSetter, Free(set));
  }

  // A named value of an enum type (its class made by RegisterEnum).
  template <typename E>
  ClassBinding& Enumerator(std::string name, E value) {
    static_assert(std::is_enum_v<E>);
    return Add(std::move(name), BoundMember::Role::StaticGetter, Free([value] { return value; }));
  }

  // Modifiers of the member declared last: values of its last parameters when left out; the keyword of the
  // callback type a parameter takes; kept from scripts (calls by name still reach it).
  ClassBinding& Defaults(std::vector<core::Value> values) {
    last().defaults = std::move(values);
    return *this;
  }
  ClassBinding& CallbackParameter(size_t index, std::string keyword) {
    return ParameterClass(index, std::move(keyword));
  }
  // The element keywords a container parameter takes ("int"), so overloads over lists of different elements differ.
  ClassBinding& ParameterClass(size_t index, std::string className) {
    if (index < last().parameters.size()) last().parameters[index].className = std::move(className);
    return *this;
  }
  ClassBinding& ResultClass(std::string className) {
    last().result.className = std::move(className);
    return *this;
  }
  // A result of a wider C++ type (a core::Value) that scripts should see as this one.
  ClassBinding& ResultType(BoundType type) {
    last().result = std::move(type);
    return *this;
  }
  ClassBinding& Hidden() {
    last().scriptVisible = false;
    return *this;
  }
  // The member declared last (a property's setter) also answers under `name`, by name and in templates only (the
  // name a template field has always had); scripts know it by its own name. The last of a member's modifiers.
  ClassBinding& Also(std::string name) {
    BoundMember copy = last();
    copy.name = std::move(name);
    copy.scriptVisible = false;
    last_ = &type_.Bind(std::move(copy));
    return *this;
  }
  ClassBinding& Alias(std::string keyword) {
    type_.AddAlias(std::move(keyword));
    return *this;
  }
  ClassBinding& HideFromScripts() {
    type_.HideFromScripts();
    return *this;
  }

 private:
  template <typename Sig, typename Invoke, bool Static>
  struct Made {
    Sig sig;
    Invoke invoke;
  };

  template <typename F>
  static auto Instance(F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      using Sig = typename DropFirst<typename MemberSignature<F>::Sig>::Sig;
      auto invoke = [f](T* self, auto&&... a) -> decltype(auto) { return (self->*f)(std::forward<decltype(a)>(a)...); };
      return Made<Sig, decltype(invoke), false>{Sig{}, invoke};
    } else {
      using Sig = typename DropFirst<typename CallableTraits<F>::Sig>::Sig;
      auto invoke = [f](T* self, auto&&... a) -> decltype(auto) { return f(*self, std::forward<decltype(a)>(a)...); };
      return Made<Sig, decltype(invoke), false>{Sig{}, invoke};
    }
  }
  template <typename F>
  static auto Free(F f) {
    using Sig = typename CallableTraits<std::remove_pointer_t<F>>::Sig;
    auto invoke = [f](void*, auto&&... a) -> decltype(auto) { return f(std::forward<decltype(a)>(a)...); };
    return Made<Sig, decltype(invoke), true>{Sig{}, invoke};
  }
  // A member function pointer's signature with the receiver first (so DropFirst removes it).
  template <typename F>
  struct MemberSignature;
  template <typename C, typename R, typename... A>
  struct MemberSignature<R (C::*)(A...)> {
    using Sig = Signature<R, C&, A...>;
  };
  template <typename C, typename R, typename... A>
  struct MemberSignature<R (C::*)(A...) const> {
    using Sig = Signature<R, const C&, A...>;
  };
  template <typename C, typename R, typename... A>
  struct MemberSignature<R (C::*)(A...) noexcept> {
    using Sig = Signature<R, C&, A...>;
  };
  template <typename C, typename R, typename... A>
  struct MemberSignature<R (C::*)(A...) const noexcept> {
    using Sig = Signature<R, const C&, A...>;
  };

  template <typename Sig, typename Invoke, bool Static>
  ClassBinding& Add(std::string name, BoundMember::Role role, Made<Sig, Invoke, Static> made) {
    using Receiver = std::conditional_t<Static, void, T>;
    std::string where = type_.name() + "." + name;
    last_ = &type_.Bind(MakeMember<Receiver>(std::move(name), role, std::move(where), made.sig, made.invoke));
    return *this;
  }
  BoundMember& last() { return *last_; }

  NativeClass& type_;
  BoundMember* last_ = nullptr;
};

// Registers class T (a component when it is one and can be made) and starts its binding.
// A component class names the component base when it names no other.
template <typename T>
std::string BaseNameOf(std::string baseName) {
  if (baseName.empty() && std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) return "Component";
  return baseName;
}

template <typename T>
ClassBinding<T> Register(std::string baseName = {}) {
  baseName = BaseNameOf<T>(std::move(baseName));
  ClassRegistry& registry = ClassRegistry::Instance();
  if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    return ClassBinding<T>(registry.RegisterComponent<T>(std::move(baseName)));
  else
    return ClassBinding<T>(
        registry.Register(ClassNameOf<T>(), {}, std::is_base_of_v<Component, T>, std::move(baseName)));
}
// A base class that is never made by name (a widget or tween base), registered so its members and subclasses
// have one place.
template <typename T>
ClassBinding<T> RegisterBase(std::string baseName = {}) {
  baseName = BaseNameOf<T>(std::move(baseName));
  return ClassBinding<T>(
      ClassRegistry::Instance().Register(ClassNameOf<T>(), {}, std::is_base_of_v<Component, T>, std::move(baseName)));
}
// A class with no native object of its own (statics only, or a value type such as a vector).
inline ClassBinding<core::Object> RegisterStatics(std::string name, std::string baseName = {}) {
  return ClassBinding<core::Object>(
      ClassRegistry::Instance().Register(std::move(name), {}, false, std::move(baseName)));
}

// An enum type scripts name (BoundEnumName gives its keyword); its values are declared with Enumerator.
template <typename E>
ClassBinding<core::Object> RegisterEnum() {
  static_assert(std::is_enum_v<E>, "an enum with a BoundEnumName");
  NativeClass& type = ClassRegistry::Instance().Register(EnumNameOf<E>(), {}, false);
  type.MarkEnum();
  return ClassBinding<core::Object>(type);
}

}  // namespace engine::binding
