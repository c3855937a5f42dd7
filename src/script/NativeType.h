// Native types as scripts see them: our own description of a C++-side type (names, kind, base, members).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace script {

class NativeType;

// A public method of a native type: operator methods ("op_Addition", "op_Implicit", ...) and later every member
// the host registers. `invoke` receives the receiver first for instance methods.
struct NativeMethod {
  struct Parameter {
    Parameter(const NativeType* t = nullptr, bool isOptional = false, core::Value value = core::Value())
        : type(t), optional(isOptional), defaultValue(std::move(value)) {}
    // A by-reference (`out`/`ref`) parameter: the argument is a ScriptOut the method writes to.
    static Parameter Out(const NativeType* t) {
      Parameter p(t);
      p.byRef = true;
      return p;
    }
    const NativeType* type = nullptr;
    bool optional = false;
    core::Value defaultValue;
    bool byRef = false;
  };
  std::string name;
  bool isStatic = true;
  const NativeType* returnType = nullptr;  // null for void
  std::vector<Parameter> parameters;
  std::function<core::Value(std::span<const core::Value>)> invoke;
};

// A generic method `Name<A, B>(...)`: instantiated into a plain method for its type arguments on first use.
// A parameter whose type depends on the type arguments is null in `parameters`; the others must be matched by
// the argument types exactly.
struct NativeGenericMethod {
  std::string name;
  bool isStatic = true;
  size_t typeArity = 1;
  std::vector<const NativeType*> parameters;
  std::function<NativeMethod(std::span<const NativeType* const> typeArguments)> instantiate;
};

// The primitive number types in the order the numeric promotion rules index them; -1 for any other type.
enum NumberIndex : int8_t {
  T_None = -1,
  T_Double = 0,
  T_Float = 1,
  T_Long = 2,
  T_ULong = 3,
  T_Int = 4,
  T_UInt = 5,
  T_Short = 6,
  T_UShort = 7,
  T_SByte = 8,
  T_Byte = 9,
  T_Char = 10,
};

class NativeType {
 public:
  enum class Kind : uint8_t { Class, Primitive, Enum, Delegate, Interface, GenericDefinition, Array, Marker };

  NativeType(std::string name, std::string nameSpace, Kind kind, const NativeType* base = nullptr);
  NativeType(const NativeType&) = delete;
  NativeType& operator=(const NativeType&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& NameSpace() const { return nameSpace_; }
  const std::string& FullName() const { return fullName_; }
  Kind kind() const { return kind_; }
  bool IsEnum() const { return kind_ == Kind::Enum; }
  bool IsDelegate() const { return kind_ == Kind::Delegate; }
  bool IsGenericDefinition() const { return kind_ == Kind::GenericDefinition; }
  NumberIndex number() const { return number_; }
  bool IsNumber() const { return number_ != T_None; }

  const NativeType* base() const { return base_; }
  const std::vector<const NativeType*>& interfaces() const { return interfaces_; }
  const NativeType* genericDefinition() const { return genericDefinition_; }
  const std::vector<const NativeType*>& genericArguments() const { return genericArguments_; }
  const NativeType* elementType() const { return elementType_; }

  // Methods in registration order (the order conversions and lookups scan them).
  const std::vector<NativeMethod>& methods() const { return methods_; }
  // Registration, done before the type is shared.
  NativeMethod& AddMethod(NativeMethod method);
  void AddInterface(const NativeType* type) { interfaces_.push_back(type); }
  const std::vector<NativeGenericMethod>& genericMethods() const { return genericMethods_; }
  void AddGenericMethod(NativeGenericMethod method) { genericMethods_.push_back(std::move(method)); }
  void set_number(NumberIndex number) { number_ = number; }

  // Lookups of public methods: by name alone fails on ambiguity; by name and exact argument types.
  const NativeMethod* FindMethod(std::string_view name, bool& ambiguous) const;
  const NativeMethod* FindMethod(std::string_view name, std::span<const NativeType* const> argumentTypes) const;

  // This type is `other` or derives from it (base classes only).
  bool IsOrDerivesFrom(const NativeType* other) const;
  // A value of `from` can be used where this type is expected: same type, a base, an implemented interface, or
  // the root object type.
  bool IsAssignableFrom(const NativeType* from) const;

  // Fills a closed type's members from its arguments; set on a generic definition before it is shared.
  void set_instantiate(std::function<void(NativeType& closed)> instantiate) { instantiate_ = std::move(instantiate); }
  // Fills every array type's members when it is made.
  static void set_arrayMembers(std::function<void(NativeType& array)> members) { arrayMembers_ = std::move(members); }

  // The closed type of a generic definition (interned, so each combination is one object).
  static const NativeType* MakeGeneric(const NativeType* definition, std::vector<const NativeType*> arguments);
  // The array type of an element type with the given rank (interned).
  static const NativeType* MakeArray(const NativeType* element, int rank = 1);

 private:
  std::string name_;
  std::string nameSpace_;
  std::string fullName_;
  Kind kind_;
  NumberIndex number_ = T_None;
  const NativeType* base_;
  std::vector<const NativeType*> interfaces_;
  const NativeType* genericDefinition_ = nullptr;
  std::vector<const NativeType*> genericArguments_;
  const NativeType* elementType_ = nullptr;
  std::vector<NativeMethod> methods_;
  std::vector<NativeGenericMethod> genericMethods_;
  std::function<void(NativeType&)> instantiate_;
  static std::function<void(NativeType&)> arrayMembers_;

 public:
  // The interned handle of this type, cached here once made (read on every operation's result type).
  mutable std::atomic<const void*> handle{nullptr};
};

// A native object reachable from a Value that knows its own native type.
class NativeObject : public core::Object {
 public:
  virtual const NativeType* nativeType() const = 0;
  std::string_view TypeName() const override;
};

// The built-in native types every environment knows.
namespace types {
const NativeType* Object();
const NativeType* Void();
const NativeType* Bool();
const NativeType* String();
const NativeType* Double();
const NativeType* Float();
const NativeType* Long();
const NativeType* ULong();
const NativeType* Int();
const NativeType* UInt();
const NativeType* Short();
const NativeType* UShort();
const NativeType* SByte();
const NativeType* Byte();
const NativeType* Char();
const NativeType* Decimal();
const NativeType* List();          // open definition, one argument
const NativeType* Dictionary();    // open definition, two arguments
const NativeType* KeyValuePair();  // open definition, two arguments: a dictionary entry as foreach gives it
const NativeType* DelegateBase();
const NativeType* Enumerable();  // interface of everything foreach walks
const NativeType* VarMarker();   // the type of `var` before it is fixed
// Exceptions scripts can catch.
const NativeType* Exception();
const NativeType* NullReferenceException();
const NativeType* InvalidCastException();
const NativeType* ArgumentException();
const NativeType* NotImplementedException();
const NativeType* NotSupportedException();

// The number type of an index of the promotion list.
const NativeType* OfNumber(NumberIndex index);
// The native type of a plain Value (what a variable of `var` becomes when it receives it). A list or map made by
// NewList or NewMap is of the type it was made as; one made elsewhere is a List<object> or Dictionary<object,
// object>.
const NativeType* RuntimeTypeOf(const core::Value& value);
// An empty list of a List<T> or array type, or an empty map of a Dictionary<K,V> type, that keeps its type.
core::Value NewList(const NativeType* type);
core::Value NewMap(const NativeType* type);
// A list or map that does not know its type.
bool IsUntypedContainer(const core::Value& value);
// Whether an application object held as object is of the class a host type names, so it casts back to that type.
// The application installs its class registry's answer (base classes included); by default the object's own
// class name must be the name.
using ObjectClassTest = bool (*)(const core::Object& object, std::string_view className);
void SetObjectClassTest(ObjectClassTest test);
bool ObjectIsOfClass(const core::Object& object, std::string_view className);
}  // namespace types

}  // namespace script
