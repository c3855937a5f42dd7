// Native type descriptions, the built-in types and the interned closed generic and array types.
#include "script/NativeType.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace script {

namespace {
// Describes native types at run time as objects compared by address, so one type must be one
// object. The built-in types live in a single static struct, while closed generics and arrays are
// made on demand in tables that keep one object per combination. Lookups, base walks and
// assignability checks all rely on that identity and compare pointers rather than names. Values
// are tied back to types through their kind, a tag on lists and maps, or the object itself.
// Members and callbacks have to be registered before a type is first used, because an interned
// type is filled once, when it is made.
constexpr std::string_view kNativeNamespace = "Qo";
}

NativeType::NativeType(std::string name, std::string nameSpace, Kind kind, const NativeType* base)
    : name_(std::move(name)), nameSpace_(std::move(nameSpace)), kind_(kind), base_(base) {
  // With no namespace the full name is the bare name, without a leading dot. For example "Qo" and
  // "Int32" give "Qo.Int32".
  fullName_ = nameSpace_.empty() ? name_ : nameSpace_ + "." + name_;
}

// The returned reference points into the vector, so it holds only until the next AddMethod, which
// may move the elements.
NativeMethod& NativeType::AddMethod(NativeMethod method) {
  methods_.push_back(std::move(method));
  return methods_.back();
}

// A null result has two meanings, told apart by `ambiguous`: false means no method has that name,
// true means at least two do. Only this type's own methods are scanned, not those of its base.
const NativeMethod* NativeType::FindMethod(std::string_view name, bool& ambiguous) const {
  ambiguous = false;
  const NativeMethod* found = nullptr;
  for (const NativeMethod& method : methods_) {
    if (method.name != name) continue;
    if (found) {
      ambiguous = true;
      return nullptr;
    }
    found = &method;
  }
  return found;
}

// Overloads are told apart by comparing type pointers, which works because types are interned. No
// conversions are tried and optional parameters are not filled in: a method with two parameters,
// one optional, is not found with one argument type.
const NativeMethod* NativeType::FindMethod(std::string_view name,
                                           std::span<const NativeType* const> argumentTypes) const {
  for (const NativeMethod& method : methods_) {
    if (method.name != name || method.parameters.size() != argumentTypes.size()) continue;
    bool match = true;
    for (size_t i = 0; i < argumentTypes.size() && match; ++i) match = method.parameters[i].type == argumentTypes[i];
    if (match) return &method;
  }
  return nullptr;
}

// The walk starts at this type, so a type counts as deriving from itself. A null `other` gives
// false, since the loop stops before comparing null.
bool NativeType::IsOrDerivesFrom(const NativeType* other) const {
  for (const NativeType* t = this; t; t = t->base_)
    if (t == other) return true;
  return false;
}

// Called on the target type with the source as argument:
// Exception()->IsAssignableFrom(ArgumentException()) is true, the reverse is false.
bool NativeType::IsAssignableFrom(const NativeType* from) const {
  if (!from) return false;
  // The walk below cannot answer this for types that have no base, such as IEnumerable, whose
  // chain never reaches Object.
  if (this == types::Object()) return true;
  for (const NativeType* t = from; t; t = t->base_) {
    if (t == this) return true;
    // Interfaces are checked at each level of the chain, so one declared on a base class counts
    // for the derived type too. Interfaces listed by an interface itself are not followed.
    for (const NativeType* i : t->interfaces_)
      if (i == this) return true;
  }
  return false;
}

namespace {
// Recursive: building a closed type's members may itself make closed or array types.
std::recursive_mutex& InternLock() {
  // One lock serves both the generic and the array table. With a lock for each, two threads
  // building types that need the other table could block each other.
  static std::recursive_mutex lock;
  return lock;
}
}  // namespace

// The key is the definition plus the argument pointers in order, so equal requests give the same
// pointer. The number of arguments is not compared with what the definition expects; that is up to
// the caller.
const NativeType* NativeType::MakeGeneric(const NativeType* definition, std::vector<const NativeType*> arguments) {
  static std::map<std::pair<const NativeType*, std::vector<const NativeType*>>, std::unique_ptr<NativeType>> table;
  std::lock_guard<std::recursive_mutex> guard(InternLock());
  auto key = std::make_pair(definition, arguments);
  // A map reference stays valid while other entries are added, so `slot` survives the nested
  // MakeGeneric calls that instantiate_ may make.
  auto& slot = table[key];
  if (!slot) {
    std::string name = definition->Name() + "<";
    // Arguments appear by full name and the definition by its short one: List over Int32 is named
    // "List<Qo.Int32>", with the full name "Qo.List<Qo.Int32>".
    for (size_t i = 0; i < arguments.size(); ++i) name += (i ? "," : "") + arguments[i]->FullName();
    name += ">";
    // The closed type is an ordinary Class, so IsGenericDefinition() is false for it;
    // genericDefinition() leads back to the open type.
    slot = std::make_unique<NativeType>(name, definition->NameSpace(), Kind::Class, definition->base());
    slot->genericDefinition_ = definition;
    slot->genericArguments_ = std::move(arguments);
    for (const NativeType* i : definition->interfaces()) slot->AddInterface(i);
    // This runs last because the callback receives just the closed type and can read its arguments
    // only once they are set. The slot is already filled, so a member that mentions the same
    // closed type gets this pointer back instead of starting another build without end.
    if (definition->instantiate_) definition->instantiate_(*slot);
  }
  return slot.get();
}

// The rank must be at least 1, as the name holds rank - 1 commas: Int32 gives "Int32[]" for rank 1
// and "Int32[,]" for rank 2. Each rank is a type of its own.
const NativeType* NativeType::MakeArray(const NativeType* element, int rank) {
  static std::map<std::pair<const NativeType*, int>, std::unique_ptr<NativeType>> table;
  std::lock_guard<std::recursive_mutex> guard(InternLock());
  auto& slot = table[{element, rank}];
  if (!slot) {
    std::string name = element->Name() + "[" + std::string(static_cast<size_t>(rank - 1), ',') + "]";
    slot = std::make_unique<NativeType>(name, element->NameSpace(), Kind::Array, types::Object());
    slot->elementType_ = element;
    slot->AddInterface(types::Enumerable());
    // Arrays made before the callback is installed stay without its members, since an existing
    // slot is returned as it is.
    if (arrayMembers_) arrayMembers_(*slot);
  }
  return slot.get();
}

std::function<void(NativeType&)> NativeType::arrayMembers_;

// The view points into the type's own name, without the namespace, and is valid as long as that
// type lives.
std::string_view NativeObject::TypeName() const {
  return nativeType()->Name();
}

namespace types {

namespace {
// Holds the built-in types as plain members, so their addresses stay fixed and can serve as base
// pointers and identities. Object, Void, IEnumerable and the `var` marker have no base; every
// other type here leads up to Object.
struct Builtins {
  NativeType object{"Object", std::string(kNativeNamespace), NativeType::Kind::Class};
  NativeType voidType{"Void", std::string(kNativeNamespace), NativeType::Kind::Primitive};
  NativeType boolType{"Bool", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType enumerable{"IEnumerable", std::string(kNativeNamespace), NativeType::Kind::Interface};
  NativeType string{"String", std::string(kNativeNamespace), NativeType::Kind::Class, &object};
  NativeType doubleType{"Double", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType floatType{"Float", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType longType{"Int64", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType ulongType{"UInt64", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType intType{"Int32", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType uintType{"UInt32", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType shortType{"Int16", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType ushortType{"UInt16", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType sbyteType{"Int8", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType byteType{"UInt8", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType charType{"Char", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType decimalType{"Decimal", std::string(kNativeNamespace), NativeType::Kind::Primitive, &object};
  NativeType list{"List", std::string(kNativeNamespace), NativeType::Kind::GenericDefinition, &object};
  NativeType dictionary{"Dictionary", std::string(kNativeNamespace), NativeType::Kind::GenericDefinition, &object};
  NativeType keyValuePair{"KeyValuePair", std::string(kNativeNamespace), NativeType::Kind::GenericDefinition, &object};
  NativeType delegateBase{"Delegate", std::string(kNativeNamespace), NativeType::Kind::Class, &object};
  NativeType varMarker{"var", "Cqo.QXqo_Type_Var", NativeType::Kind::Marker};
  NativeType exception{"Exception", std::string(kNativeNamespace), NativeType::Kind::Class, &object};
  NativeType nullReference{"NullReferenceException", std::string(kNativeNamespace), NativeType::Kind::Class,
                           &exception};
  NativeType invalidCast{"InvalidCastException", std::string(kNativeNamespace), NativeType::Kind::Class, &exception};
  NativeType argument{"ArgumentException", std::string(kNativeNamespace), NativeType::Kind::Class, &exception};
  NativeType notImplemented{"NotImplementedException", std::string(kNativeNamespace), NativeType::Kind::Class,
                            &exception};
  NativeType notSupported{"NotSupportedException", std::string(kNativeNamespace), NativeType::Kind::Class, &exception};

  Builtins() {
    // Only these types take part in number promotion. Bool and Decimal keep T_None, so IsNumber()
    // is false for them although they are Primitive.
    doubleType.set_number(T_Double);
    floatType.set_number(T_Float);
    longType.set_number(T_Long);
    ulongType.set_number(T_ULong);
    intType.set_number(T_Int);
    uintType.set_number(T_UInt);
    shortType.set_number(T_Short);
    ushortType.set_number(T_UShort);
    sbyteType.set_number(T_SByte);
    byteType.set_number(T_Byte);
    charType.set_number(T_Char);
    // MakeGeneric copies a definition's interfaces, so each closed List or Dictionary is
    // enumerable through the entries added here.
    string.AddInterface(&enumerable);
    list.AddInterface(&enumerable);
    dictionary.AddInterface(&enumerable);
  }
};
Builtins& B() {
  // Built on the first call, and C++ makes that initialization happen once even when threads race.
  // Code running during static initialization can therefore use the types as well.
  static Builtins builtins;
  return builtins;
}
}  // namespace

const NativeType* Object() {
  return &B().object;
}
const NativeType* Void() {
  return &B().voidType;
}
const NativeType* Bool() {
  return &B().boolType;
}
const NativeType* String() {
  return &B().string;
}
const NativeType* Double() {
  return &B().doubleType;
}
const NativeType* Float() {
  return &B().floatType;
}
const NativeType* Long() {
  return &B().longType;
}
const NativeType* ULong() {
  return &B().ulongType;
}
const NativeType* Int() {
  return &B().intType;
}
const NativeType* UInt() {
  return &B().uintType;
}
const NativeType* Short() {
  return &B().shortType;
}
const NativeType* UShort() {
  return &B().ushortType;
}
const NativeType* SByte() {
  return &B().sbyteType;
}
const NativeType* Byte() {
  return &B().byteType;
}
const NativeType* Char() {
  return &B().charType;
}
const NativeType* Decimal() {
  return &B().decimalType;
}
const NativeType* List() {
  return &B().list;
}
const NativeType* Dictionary() {
  return &B().dictionary;
}
const NativeType* KeyValuePair() {
  return &B().keyValuePair;
}
const NativeType* DelegateBase() {
  return &B().delegateBase;
}
const NativeType* Enumerable() {
  return &B().enumerable;
}
const NativeType* VarMarker() {
  return &B().varMarker;
}
const NativeType* Exception() {
  return &B().exception;
}
const NativeType* NullReferenceException() {
  return &B().nullReference;
}
const NativeType* InvalidCastException() {
  return &B().invalidCast;
}
const NativeType* ArgumentException() {
  return &B().argument;
}
const NativeType* NotImplementedException() {
  return &B().notImplemented;
}
const NativeType* NotSupportedException() {
  return &B().notSupported;
}

// The table must follow the order of NumberIndex: T_Int is 4 and entry 4 is Int(). T_None, being
// -1, gives null, as does an index above T_Char.
const NativeType* OfNumber(NumberIndex index) {
  static const NativeType* const table[] = {Double(), Float(),  Long(),  ULong(), Int(), UInt(),
                                            Short(),  UShort(), SByte(), Byte(),  Char()};
  return index >= 0 && index <= T_Char ? table[index] : nullptr;
}

// A null value has no type, so callers must expect a null pointer. Char, Short, Byte and the other
// narrow types are never derived from a number's kind; when that matters, the type has to travel
// beside the value as a handle.
const NativeType* RuntimeTypeOf(const core::Value& value) {
  using K = core::Value::Kind;
  switch (value.kind()) {
    case K::Null:
      return nullptr;
    case K::Bool:
      return Bool();
    case K::Int32:
      return Int();
    case K::Int64:
      return Long();
    case K::UInt32:
      return UInt();
    case K::UInt64:
      return ULong();
    case K::Float:
      return Float();
    case K::Double:
      return Double();
    case K::Decimal:
      return Decimal();
    case K::String:
      return String();
    case K::List: {
      // A tag is read as a NativeType pointer without a check, so nothing else may be stored in
      // it.
      if (const void* tag = value.AsList().tag()) return static_cast<const NativeType*>(tag);
      // Kept in a static so that untagged lists, after the first, skip the intern lock and the
      // table search.
      static const NativeType* const list = NativeType::MakeGeneric(List(), {Object()});
      return list;
    }
    case K::Map: {
      if (const void* tag = value.AsMap().tag()) return static_cast<const NativeType*>(tag);
      static const NativeType* const map = NativeType::MakeGeneric(Dictionary(), {Object(), Object()});
      return map;
    }
    case K::Object: {
      // An application object that is not a NativeObject is seen simply as Object.
      if (auto* native = value.ObjectAs<NativeObject>()) return native->nativeType();
      return Object();
    }
    case K::Callable:
      return DelegateBase();
  }
  return Object();
}

// The tag is a bare pointer that owns nothing, so the type must outlive the list; interned and
// built-in types last for the rest of the run.
core::Value NewList(const NativeType* type) {
  core::Value list = core::Value::MakeList();
  list.AsList().set_tag(type);
  return list;
}

core::Value NewMap(const NativeType* type) {
  core::Value map = core::Value::MakeMap();
  map.AsMap().set_tag(type);
  return map;
}

namespace {
// Atomic so that the test can be installed while other threads are asking. Null stands for the
// plain name comparison.
std::atomic<ObjectClassTest> objectClassTest{nullptr};
}  // namespace

void SetObjectClassTest(ObjectClassTest test) {
  objectClassTest = test;
}

bool ObjectIsOfClass(const core::Object& object, std::string_view className) {
  // Loaded once into a local, so the pointer checked is the pointer called even if another thread
  // replaces it in between.
  if (ObjectClassTest test = objectClassTest.load()) return test(object, className);
  return object.TypeName() == className;
}

// Values that are neither a list nor a map give false, not true.
bool IsUntypedContainer(const core::Value& value) {
  if (value.IsList()) return !value.AsList().tag();
  return value.IsMap() && !value.AsMap().tag();
}

}  // namespace types
}  // namespace script
