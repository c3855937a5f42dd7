// Standard registrations: exception classes, and the members of strings, List<T>, Dictionary<K,V>, arrays and
// Math. Lists, dictionaries and arrays are the shared list and map Values, so they cross into native code as is.
#include "script/StandardTypes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <typeinfo>

#include "core/Utf.h"
#include "script/Environment.h"
#include "script/NumericTypeUtils.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"

namespace script {

namespace {

using Args = std::span<const core::Value>;
using P = NativeMethod::Parameter;

// Gives the native types the members scripts call, and registers those types with an environment.
// Member tables are process-wide and filled once; lists, dictionaries and pairs get theirs from a
// hook that receives the closed type, and arrays from a similar one. Each member is a lambda over
// a span of Values, working directly on the shared list or map inside the receiver. The dictionary
// functions outside the anonymous namespaces share their key conversion and lookup with those
// lambdas, so both routes agree. Registration installs the members first and then names the types
// in the given environment.
NativeType& Mutable(const NativeType* type) {
  return const_cast<NativeType&>(*type);
}

// Parameters leave out the receiver. An instance member finds it in a[0] and its first declared
// parameter in a[1]; a static member or constructor starts at a[0]. So set_Item declares two
// parameters, yet reads its value from a[2].
void Add(NativeType& type, std::string name, bool isStatic, const NativeType* returns, std::vector<P> parameters,
         std::function<core::Value(Args)> invoke) {
  type.AddMethod(NativeMethod{std::move(name), isStatic, returns, std::move(parameters), std::move(invoke)});
}

// The zero a new element of the type holds.
core::Value DefaultOf(const NativeType* type) {
  // The zero is boxed as the type's own numeric kind. Types other than numbers and bool, strings
  // included, start as an empty Value.
  if (type->IsNumber()) return NumericTypeUtils::Box(type->number(), 0);
  if (type == types::Bool()) return core::Value(false);
  return core::Value();
}

size_t CheckedIndex(const core::Value& index, size_t size) {
  // A value with no integer form becomes -1, so the range check below rejects it as well. With
  // size 3, indexes 0 to 2 pass and 3 fails.
  int64_t i = index.kind() == core::Value::Kind::Int32 ? index.AsInt32() : index.ToInt64().value_or(-1);
  // The sign is tested first because a negative number cast to size_t would turn into a huge one.
  if (i < 0 || static_cast<size_t>(i) >= size)
    FailArgument("index " + std::to_string(i) + " out of range 0-" + std::to_string(size));
  return static_cast<size_t>(i);
}

// A Value that is not a string, such as null, counts as empty text here, so the members built on
// this do not fail on it.
std::u16string U16(const core::Value& v) {
  return core::Utf8ToUtf16Lossy(v.IsString() ? v.AsString() : std::string());
}
core::Value Text(const std::u16string& s) {
  return core::Value(core::Utf16ToUtf8(s));
}

// Runs with a closed list type, so the element type is already known and goes into the signatures.
void ListMembers(NativeType& list) {
  const NativeType* t = list.genericArguments().at(0);
  const NativeType* self = &list;
  // The list is created with its closed type, which is how a value made here is tied to its
  // element type.
  Add(list, ".ctor", true, self, {}, [self](Args) { return types::NewList(self); });
  Add(list, "Add", false, nullptr, {P(t)}, [](Args a) {
    a[0].AsList().push_back(a[1]);
    return core::Value();
  });
  Add(list, "get_Count", false, types::Int(), {},
      [](Args a) { return core::Value(static_cast<int32_t>(a[0].AsList().size())); });
  // The index is checked against the current size on each access, so an index that was good before
  // a removal can fail later.
  Add(list, "get_Item", false, t, {P(types::Int())},
      [](Args a) { return a[0].AsList()[CheckedIndex(a[1], a[0].AsList().size())]; });
  Add(list, "set_Item", false, nullptr, {P(types::Int()), P(t)}, [](Args a) {
    a[0].AsList()[CheckedIndex(a[1], a[0].AsList().size())] = a[2];
    return core::Value();
  });
  Add(list, "IndexOf", false, types::Int(), {P(t)}, [](Args a) {
    const auto& items = a[0].AsList();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == a[1]) return core::Value(static_cast<int32_t>(i));
    // Not finding the item is a normal result, -1, and not an error.
    return core::Value(-1);
  });
  Add(list, "Contains", false, types::Bool(), {P(t)}, [](Args a) {
    for (const core::Value& item : a[0].AsList())
      if (item == a[1]) return core::Value(true);
    return core::Value(false);
  });
  Add(list, "Remove", false, types::Bool(), {P(t)}, [](Args a) {
    auto& items = a[0].AsList();
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i] == a[1]) {
        // Returns straight after the erase: only the first equal item goes, and the loop never
        // continues over shifted positions.
        items.erase(i);
        return core::Value(true);
      }
    }
    return core::Value(false);
  });
  Add(list, "RemoveAt", false, nullptr, {P(types::Int())}, [](Args a) {
    a[0].AsList().erase(CheckedIndex(a[1], a[0].AsList().size()));
    return core::Value();
  });
  Add(list, "Insert", false, nullptr, {P(types::Int()), P(t)}, [](Args a) {
    // Size plus one allows insertion at the end: with 3 items, index 3 appends and index 4 fails.
    size_t at = CheckedIndex(a[1], a[0].AsList().size() + 1);
    a[0].AsList().insert(at, a[2]);
    return core::Value();
  });
  Add(list, "Clear", false, nullptr, {}, [](Args a) {
    a[0].AsList().clear();
    return core::Value();
  });
}

// A lookup key viewing the key value's own string (so the value must outlive it): no copy.
core::MapKeyView KeyOf(const core::Value& key) {
  // Strings and Int32 are tested first; other kinds are widened to a 64-bit integer, and those
  // that cannot be are refused.
  if (key.IsString()) return key.StringKeyView();
  if (key.kind() == core::Value::Kind::Int32) return core::MapKeyView(key.AsInt32());
  auto i = key.ToInt64();
  if (!i) FailArgument("a dictionary key must be a string or an integer");
  return core::MapKeyView(i.value());
}

// The key to store: holds its string, shared with the value.
core::MapKey OwnedKeyOf(const core::Value& key) {
  if (key.kind() == core::Value::Kind::Int32) return core::MapKey(key.AsInt32());
  if (key.IsString()) return key.StringKey();
  // The remaining kinds go through KeyOf, so storing and looking up convert a key, or refuse it,
  // in the same way.
  return core::MapKey(KeyOf(key).Number());
}

}  // namespace

// Does not return. The key may be text or a number, and the message shows either form.
void FailMissingKey(const core::MapKeyView& key) {
  FailArgument("the key " + (key.IsString() ? std::string(key.Text()) : std::to_string(key.Number())) +
               " is not in the dictionary");
}

// Hands back a reference to the stored value without copying it, so take a copy before changing
// the map. The key view borrows the caller's string, which has to stay alive through the failure
// message too.
const core::Value& DictionaryGet(const core::Value& map, const core::Value& key) {
  core::MapKeyView mapKey = KeyOf(key);
  const core::Value* found = map.AsMap().Get(mapKey);
  if (!found) [[unlikely]]
    FailMissingKey(mapKey);
  return *found;
}

bool DictionaryContains(const core::Value& map, const core::Value& key) {
  return map.AsMap().Contains(KeyOf(key));
}

namespace {
// TryGetValue's own work: the found value, or the default of V, into the out argument's place.
bool LookUpInto(const core::Value& map, const core::Value& key, const NativeType* valueType, ScriptOut& place) {
  const core::Value* found = map.AsMap().Get(KeyOf(key));
  // The place is written on a miss as well, so what it held before the call does not survive.
  place.Set(found ? *found : DefaultOf(valueType));
  return found != nullptr;
}
}  // namespace

// The direct route for a TryGetValue call. It passes the place on to the variable itself, after
// the lookup has filled it; the registered member leaves that step to the bridge.
bool DictionaryTryGetValue(QXqo_Content& content, const core::Value& map, const core::Value& key,
                           const NativeType* valueType, ScriptOut& place) {
  bool found = LookUpInto(map, key, valueType, place);
  WriteOutArgument(content, "TryGetValue", valueType, place);
  return found;
}

// Adds the key or replaces its value without complaint, unlike the Add member, which refuses a key
// already there.
void DictionarySet(const core::Value& map, const core::Value& key, const core::Value& value) {
  map.AsMap().Set(OwnedKeyOf(key), value);
}

namespace {

void DictionaryMembers(NativeType& dictionary) {
  const NativeType* k = dictionary.genericArguments().at(0);
  const NativeType* v = dictionary.genericArguments().at(1);
  const NativeType* self = &dictionary;
  bool stringKeys = k == types::String();
  // The map keeps integer keys without their script type, so a key handed back to a script is
  // boxed as the dictionary's key type again.
  auto keyValue = [self](const core::MapKey& key) { return DictionaryKey(key, self); };
  Add(dictionary, ".ctor", true, self, {}, [k, stringKeys, self](Args) {
    // The key type is checked when a dictionary is created, not when its type is closed. Merely
    // naming a dictionary type with another key type therefore gets past this point.
    if (!stringKeys && !(k->IsNumber() && k->number() >= T_Long))
      FailNotSupported("dictionary keys must be strings or integers, not " + k->FullName());
    return types::NewMap(self);
  });
  Add(dictionary, "Add", false, nullptr, {P(k), P(v)}, [](Args a) {
    core::MapKey key = OwnedKeyOf(a[1]);
    // Tested before the Set, so a refused Add leaves the old value in place. The key is moved only
    // afterwards, since the message still needs it.
    if (a[0].AsMap().Contains(key)) FailArgument("an item with the key " + key.ToString() + " has already been added");
    a[0].AsMap().Set(std::move(key), a[2]);
    return core::Value();
  });
  Add(dictionary, "get_Item", false, v, {P(k)}, [](Args a) { return DictionaryGet(a[0], a[1]); });
  Add(dictionary, "set_Item", false, nullptr, {P(k), P(v)}, [](Args a) {
    DictionarySet(a[0], a[1], a[2]);
    return core::Value();
  });
  Add(dictionary, "ContainsKey", false, types::Bool(), {P(k)},
      [](Args a) { return core::Value(DictionaryContains(a[0], a[1])); });
  // The bridge writes the place on to the variable after the call.
  Add(dictionary, "TryGetValue", false, types::Bool(), {P(k), P::Out(v)},
      [v](Args a) { return core::Value(LookUpInto(a[0], a[1], v, *a[2].ObjectAs<ScriptOut>())); });
  // The result tells whether an entry was there; removing a missing key is not an error.
  Add(dictionary, "Remove", false, types::Bool(), {P(k)},
      [](Args a) { return core::Value(a[0].AsMap().Erase(KeyOf(a[1]))); });
  Add(dictionary, "get_Count", false, types::Int(), {},
      [](Args a) { return core::Value(static_cast<int32_t>(a[0].AsMap().size())); });
  Add(dictionary, "Clear", false, nullptr, {}, [](Args a) {
    a[0].AsMap().Clear();
    return core::Value();
  });
  // The two list types are closed once for each dictionary type and captured, so reading Keys or
  // Values does not build them again.
  const NativeType* keyList = NativeType::MakeGeneric(types::List(), {k});
  const NativeType* valueList = NativeType::MakeGeneric(types::List(), {v});
  Add(dictionary, "get_Keys", false, keyList, {}, [keyValue, keyList](Args a) {
    // Keys is a new list on each read: changing it leaves the dictionary alone, and later
    // dictionary changes do not show in it.
    core::Value keys = types::NewList(keyList);
    for (const auto& [key, value] : a[0].AsMap()) keys.AsList().push_back(keyValue(key));
    return keys;
  });
  Add(dictionary, "get_Values", false, valueList, {}, [valueList](Args a) {
    core::Value values = types::NewList(valueList);
    // Walks the map the same way as get_Keys, so position n in both lists belongs to the same
    // entry as long as the map is unchanged between the two reads.
    for (const auto& [key, value] : a[0].AsMap()) values.AsList().push_back(value);
    return values;
  });
}

// A dictionary entry handed out by foreach.
class KeyValuePairObject final : public NativeObject {
 public:
  KeyValuePairObject(const NativeType* type, core::Value key, core::Value value)
      : type_(type), key_(std::move(key)), value_(std::move(value)) {}
  const NativeType* nativeType() const override { return type_; }
  const core::Value& key() const { return key_; }
  const core::Value& value() const { return value_; }
  // Changes the pair in place, which everyone holding it would see. RefillKeyValuePair calls it
  // only after making sure there is a single holder.
  void Refill(core::Value key, const core::Value& value) {
    key_ = std::move(key);
    value_ = value;
  }

 private:
  const NativeType* type_;
  core::Value key_;
  core::Value value_;
};

// The pair a receiver holds (read on every entry of a foreach: the exact class, without a dynamic cast).
const KeyValuePairObject& PairOf(const core::Value& receiver) {
  core::Object* object = receiver.PeekObject();
  // Comparing the exact class is enough because the pair class is final, and it makes the static
  // cast below valid. An empty receiver is reported as a null reference.
  if (!object || typeid(*object) != typeid(KeyValuePairObject)) FailNull("a dictionary entry without its pair");
  return static_cast<const KeyValuePairObject&>(*object);
}

void KeyValuePairMembers(NativeType& pair) {
  // The pair's type arguments stand in the dictionary's order, key then value, because
  // KeyValuePairOf passes them on unchanged.
  Add(pair, "get_Key", false, pair.genericArguments().at(0), {}, [](Args a) { return PairOf(a[0]).key(); });
  Add(pair, "get_Value", false, pair.genericArguments().at(1), {}, [](Args a) { return PairOf(a[0]).value(); });
}

void ArrayMembers(NativeType& array) {
  const NativeType* e = array.elementType();
  const NativeType* self = &array;
  Add(array, ".ctor", true, self, {P(types::Int())}, [e, self](Args a) {
    int32_t n = a[0].AsInt32();
    // Checked before the cast to size_t, where -1 would become an enormous length. Length 0 is
    // allowed and gives an empty array.
    if (n < 0) FailArgument("negative array length " + std::to_string(n));
    core::Value list = types::NewList(self);
    // Fills the slots with the element type's default: an int array of length 3 holds three boxed
    // zeros, a string array three empty Values.
    list.AsList().items().assign(static_cast<size_t>(n), DefaultOf(e));
    return list;
  });
  // An array is a list Value underneath, but no member that adds or removes items is registered
  // here, so its length stays fixed through these members.
  Add(array, "get_Length", false, types::Int(), {},
      [](Args a) { return core::Value(static_cast<int32_t>(a[0].AsList().size())); });
  Add(array, "get_Item", false, e, {P(types::Int())},
      [](Args a) { return a[0].AsList()[CheckedIndex(a[1], a[0].AsList().size())]; });
  Add(array, "set_Item", false, nullptr, {P(types::Int()), P(e)}, [](Args a) {
    a[0].AsList()[CheckedIndex(a[1], a[0].AsList().size())] = a[2];
    return core::Value();
  });
  Add(array, "GetValue", false, e, {P(types::Int())},
      [](Args a) { return a[0].AsList()[CheckedIndex(a[1], a[0].AsList().size())]; });
  // The value comes before the index here, the reverse of set_Item, so the index is a[2] and the
  // value a[1].
  Add(array, "SetValue", false, nullptr, {P(e), P(types::Int())}, [](Args a) {
    a[0].AsList()[CheckedIndex(a[2], a[0].AsList().size())] = a[1];
    return core::Value();
  });
}

void StringMembers(NativeType& s) {
  const NativeType* str = types::String();
  const NativeType* i32 = types::Int();
  // Counts UTF-16 units, not the bytes of the stored UTF-8: "é" is two bytes but has length 1, and
  // a character outside the basic plane is four bytes with length 2.
  Add(s, "get_Length", false, i32, {},
      [](Args a) { return core::Value(static_cast<int32_t>(core::Utf16Length(a[0].AsString()))); });
  // The sum is taken in 64 bits, so a start of 2147483647 plus a length of 1 is rejected and does
  // not wrap to a negative number.
  auto substring = [](const std::u16string& text, int64_t start, int64_t length) {
    if (start < 0 || length < 0 || start + length > static_cast<int64_t>(text.size()))
      FailArgument("substring outside the text");
    return Text(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
  };
  Add(s, "Substring", false, str, {P(i32)}, [substring](Args a) {
    std::u16string t = U16(a[0]);
    // A start past the end gives a negative length, which the helper refuses: 3 units with start 5
    // gives -2. A start equal to the length gives empty text.
    return substring(t, a[1].AsInt32(), static_cast<int64_t>(t.size()) - a[1].AsInt32());
  });
  Add(s, "Substring", false, str, {P(i32), P(i32)}, [substring](Args a) {
    const std::string& text = a[0].AsString();
    int64_t start = a[1].AsInt32(), length = a[2].AsInt32();
    // ASCII text: UTF-16 units are bytes, no conversion needed.
    if (core::Utf16Length(text) == text.size()) {
      // The same bounds as in the helper, repeated because this path does not go through it.
      if (start < 0 || length < 0 || start + length > static_cast<int64_t>(text.size()))
        FailArgument("substring outside the text");
      return core::Value(text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
    }
    return substring(U16(a[0]), start, length);
  });
  Add(s, "IndexOf", false, i32, {P(str)}, [](Args a) {
    // Searching for an empty text finds it at 0, and a null argument acts the same since U16 makes
    // it empty.
    size_t at = U16(a[0]).find(U16(a[1]));
    return core::Value(at == std::u16string::npos ? -1 : static_cast<int32_t>(at));
  });
  Add(s, "Contains", false, types::Bool(), {P(str)},
      [](Args a) { return core::Value(U16(a[0]).find(U16(a[1])) != std::u16string::npos); });
  Add(s, "StartsWith", false, types::Bool(), {P(str)}, [](Args a) {
    std::u16string t = U16(a[0]), p = U16(a[1]);
    // compare cuts the range to the text's length, so a prefix longer than the text is simply
    // unequal and needs no size test.
    return core::Value(t.compare(0, p.size(), p) == 0);
  });
  Add(s, "EndsWith", false, types::Bool(), {P(str)}, [](Args a) {
    std::u16string t = U16(a[0]), p = U16(a[1]);
    // The size test has to come first: the subtraction is unsigned and would wrap when the suffix
    // is longer than the text.
    return core::Value(t.size() >= p.size() && t.compare(t.size() - p.size(), p.size(), p) == 0);
  });
  Add(s, "Replace", false, str, {P(str), P(str)}, [](Args a) {
    std::u16string t = U16(a[0]), from = U16(a[1]), to = U16(a[2]);
    // An empty pattern matches at each position without moving forward, so the loop below would
    // never end.
    if (from.empty()) FailArgument("Replace of an empty text");
    std::u16string out;
    size_t i = 0;
    // The search goes on after the match, so inserted text is not searched again. Replacing "X" by
    // "-" in "aXbX" moves i from 0 to 2 to 4 and gives "a-b-".
    for (size_t at; (at = t.find(from, i)) != std::u16string::npos; i = at + from.size())
      out += t.substr(i, at - i) + to;
    return Text(out + t.substr(i));
  });
  const NativeType* strings = NativeType::MakeArray(str);
  auto split = [strings](const std::u16string& t, const std::u16string& separator) {
    core::Value parts = types::NewList(strings);
    // Without a separator the whole text is the single part. This also keeps the loop below from
    // matching empty text forever.
    if (separator.empty()) {
      parts.AsList().push_back(Text(t));
      return parts;
    }
    size_t i = 0;
    for (size_t at; (at = t.find(separator, i)) != std::u16string::npos; i = at + separator.size())
      parts.AsList().push_back(Text(t.substr(i, at - i)));
    // The tail is added even when empty: "a,b," split at "," gives "a", "b" and "", and an empty
    // text gives one empty part.
    parts.AsList().push_back(Text(t.substr(i)));
    return parts;
  };
  Add(s, "Split", false, strings, {P(str)}, [split](Args a) { return split(U16(a[0]), U16(a[1])); });
  // The char forms: a char is one UTF-16 unit.
  const NativeType* ch = types::Char();
  // A char travels as an unsigned 32-bit Value and is narrowed to its single unit here.
  auto unitText = [](const core::Value& unit) { return std::u16string(1, static_cast<char16_t>(unit.AsUInt32())); };
  Add(s, "get_Item", false, ch, {P(i32)}, [](Args a) {
    std::u16string t = U16(a[0]);
    // Returns one unit, so indexing into a character stored as a surrogate pair yields half of it.
    return core::Value(static_cast<uint32_t>(t[CheckedIndex(a[1], t.size())]));
  });
  Add(s, "Split", false, strings, {P(ch)}, [split, unitText](Args a) { return split(U16(a[0]), unitText(a[1])); });
  Add(s, "IndexOf", false, i32, {P(ch)}, [](Args a) {
    size_t at = U16(a[0]).find(static_cast<char16_t>(a[1].AsUInt32()));
    return core::Value(at == std::u16string::npos ? -1 : static_cast<int32_t>(at));
  });
  Add(s, "Contains", false, types::Bool(), {P(ch)}, [](Args a) {
    return core::Value(U16(a[0]).find(static_cast<char16_t>(a[1].AsUInt32())) != std::u16string::npos);
  });
  Add(s, "Replace", false, str, {P(ch), P(ch)}, [](Args a) {
    std::u16string t = U16(a[0]);
    std::replace(t.begin(), t.end(), static_cast<char16_t>(a[1].AsUInt32()), static_cast<char16_t>(a[2].AsUInt32()));
    return Text(t);
  });
  Add(s, "ToString", false, str, {}, [](Args a) { return a[0]; });
}

// The function-local static gives one object with a fixed address, so the members are added to the
// same type that RegisterStandardTypes later registers.
NativeType* MathType() {
  static NativeType type("Math", "Qo", NativeType::Kind::Class, types::Object());
  return &type;
}

void MathMembers(NativeType& m) {
  const NativeType* d = types::Double();
  const NativeType* i = types::Int();
  Add(m, "Abs", true, i, {P(i)}, [](Args a) {
    // The int range ends at 2147483647, so the positive form of -2147483648 does not exist and
    // std::abs would be undefined for it.
    if (a[0].AsInt32() == INT32_MIN) FailArgument("Abs of the smallest int does not fit an int");
    return core::Value(std::abs(a[0].AsInt32()));
  });
  Add(m, "Abs", true, d, {P(d)}, [](Args a) { return core::Value(std::fabs(a[0].AsDouble())); });
  Add(m, "Max", true, i, {P(i), P(i)}, [](Args a) { return core::Value(std::max(a[0].AsInt32(), a[1].AsInt32())); });
  Add(m, "Max", true, d, {P(d), P(d)}, [](Args a) { return core::Value(std::max(a[0].AsDouble(), a[1].AsDouble())); });
  Add(m, "Min", true, i, {P(i), P(i)}, [](Args a) { return core::Value(std::min(a[0].AsInt32(), a[1].AsInt32())); });
  Add(m, "Min", true, d, {P(d), P(d)}, [](Args a) { return core::Value(std::min(a[0].AsDouble(), a[1].AsDouble())); });
  Add(m, "Floor", true, d, {P(d)}, [](Args a) { return core::Value(std::floor(a[0].AsDouble())); });
  Add(m, "Ceiling", true, d, {P(d)}, [](Args a) { return core::Value(std::ceil(a[0].AsDouble())); });
  // Follows the current floating-point rounding mode, by default ties to even: 2.5 gives 2 and 3.5
  // gives 4.
  Add(m, "Round", true, d, {P(d)}, [](Args a) { return core::Value(std::nearbyint(a[0].AsDouble())); });
  Add(m, "Sqrt", true, d, {P(d)}, [](Args a) { return core::Value(std::sqrt(a[0].AsDouble())); });
  Add(m, "Pow", true, d, {P(d), P(d)}, [](Args a) { return core::Value(std::pow(a[0].AsDouble(), a[1].AsDouble())); });
}

NativeType* HostType() {
  static NativeType type("QoScirptBehaviour", "Qo", NativeType::Kind::Class, types::Object());
  return &type;
}

// The host's callback delegate types: one argument (or none), no result.
const std::vector<NativeType*>& CallbackTypes() {
  // Built on the first call and kept for the process, so later environments register the very same
  // type objects.
  static const std::vector<NativeType*> callbacks = [] {
    std::vector<std::pair<const char*, const NativeType*>> shapes = {
        {"OnEvenVoid", nullptr},
        {"OnEvenInt", types::Int()},
        {"OnEvenFloat", types::Float()},
        {"OnEvenBool", types::Bool()},
        {"OnEvenString", types::String()},
        {"OnEvenIntList", NativeType::MakeGeneric(types::List(), {types::Int()})},
        {"OnEvenStringList", NativeType::MakeGeneric(types::List(), {types::String()})},
        {"OnEvenIntMap", NativeType::MakeGeneric(types::Dictionary(), {types::Int(), types::Int()})},
        {"OnEvenStringMap", NativeType::MakeGeneric(types::Dictionary(), {types::String(), types::String()})},
    };
    // A deque leaves existing elements where they are when it grows at the end; the pointers
    // collected in made depend on that.
    static std::deque<NativeType> storage;  // process-wide, like every native type
    std::vector<NativeType*> made;
    for (auto [name, argument] : shapes) {
      NativeType* type =
          &storage.emplace_back(name, "Qo.QoScirptBehaviour", NativeType::Kind::Delegate, types::DelegateBase());
      std::vector<P> parameters;
      if (argument) parameters.push_back(P(argument));
      // The body only returns an empty Value; what the entry supplies is the signature of the
      // delegate.
      Add(*type, "Invoke", false, nullptr, parameters, [](Args) { return core::Value(); });
      made.push_back(type);
    }
    return made;
  }();
  return callbacks;
}

}  // namespace

namespace {

// new Exception(), new Exception(message) for each exception class; Message on the base class.
void ExceptionMembers() {
  for (const NativeType* type :
       {types::Exception(), types::NullReferenceException(), types::InvalidCastException(), types::ArgumentException(),
        types::NotImplementedException(), types::NotSupportedException()}) {
    NativeType& exception = Mutable(type);
    // With no message given, the class name serves as the message.
    Add(exception, ".ctor", true, type, {},
        [type](Args) { return core::Value(core::MakeRef<ExceptionObject>(type, type->Name())); });
    // A null message becomes empty text, not the class name that the constructor without arguments
    // uses.
    Add(exception, ".ctor", true, type, {P(types::String())}, [type](Args a) {
      return core::Value(core::MakeRef<ExceptionObject>(type, a[0].IsString() ? a[0].AsString() : std::string()));
    });
  }
  Add(Mutable(types::Exception()), "get_Message", false, types::String(), {}, [](Args a) {
    auto* exception = a[0].ObjectAs<ExceptionObject>();
    // A receiver that holds no ExceptionObject yields an empty Value and no error.
    return exception ? core::Value(exception->Message()) : core::Value();
  });
}

}  // namespace

// The native types are shared by all environments, so a second run would add their members again;
// call_once also makes concurrent first callers wait until the tables are complete.
void InstallNativeMembers() {
  static std::once_flag once;
  std::call_once(once, [] {
    ExceptionMembers();
    Mutable(types::List()).set_instantiate(ListMembers);
    Mutable(types::Dictionary()).set_instantiate(DictionaryMembers);
    Mutable(types::KeyValuePair()).set_instantiate(KeyValuePairMembers);
    // Set ahead of StringMembers, which makes the string array type for Split while it runs.
    NativeType::set_arrayMembers(ArrayMembers);
    StringMembers(Mutable(types::String()));
    MathMembers(*MathType());
  });
}

// Turns a stored key back into a script value. An integer key of a Dictionary<long, V> comes back
// boxed as long; without a dictionary type, or with a key type that is not a number, it stays the
// plain integer from the map.
core::Value DictionaryKey(const core::MapKey& key, const NativeType* dictionaryType) {
  if (!key.IsInt()) return core::Value(key.ToString());
  const NativeType* keyType = dictionaryType && dictionaryType->genericDefinition() == types::Dictionary()
                                  ? dictionaryType->genericArguments().at(0)
                                  : nullptr;
  return keyType && keyType->IsNumber() ? NumericTypeUtils::Box(keyType->number(), key.AsInt())
                                        : core::Value(key.AsInt());
}

const NativeType* KeyValuePairOf(const NativeType* dictionaryType) {
  InstallNativeMembers();  // the pair's members come with its closed type
  // The pair takes the dictionary's own type arguments, so get_Key and get_Value carry its key and
  // value types.
  if (dictionaryType && dictionaryType->genericDefinition() == types::Dictionary())
    return NativeType::MakeGeneric(types::KeyValuePair(), dictionaryType->genericArguments());
  // A map with no known dictionary type gets object for both. This static is first set after the
  // install call above, so the pair's hook is in place by then.
  static const NativeType* const untyped =
      NativeType::MakeGeneric(types::KeyValuePair(), {types::Object(), types::Object()});
  return untyped;
}

// Always allocates a new pair. Callers pass the pair type in, so it need not be worked out again
// for each entry.
core::Value MakeKeyValuePair(const NativeType* pairType, const NativeType* dictionaryType, const core::MapKey& key,
                             const core::Value& value) {
  return core::Value(core::MakeRef<KeyValuePairObject>(pairType, DictionaryKey(key, dictionaryType), value));
}

// Reuses the pair of the previous entry to save an allocation. False means nothing was changed and
// the caller needs a fresh pair, as MakeKeyValuePair builds.
bool RefillKeyValuePair(core::Value& pair, const NativeType* pairType, const NativeType* dictionaryType,
                        const core::MapKey& key, const core::Value& value) {
  // A weak Value does not own its object, so a count of 1 would then belong to some other holder.
  core::Object* object = pair.IsWeak() ? nullptr : pair.PeekObject();
  // A count of 1 means that only this Value holds the pair. If a script kept the last entry, the
  // count is higher, and refilling would change the entry it kept.
  if (!object || object->RefCount() != 1 || typeid(*object) != typeid(KeyValuePairObject)) return false;
  auto* held = static_cast<KeyValuePairObject*>(object);
  // The pair's type is fixed when it is made, so a pair of another closed type cannot be reused.
  if (held->nativeType() != pairType) return false;
  held->Refill(DictionaryKey(key, dictionaryType), value);
  return true;
}

// Only makes the names known to this environment; the constructors and Message come from
// InstallNativeMembers.
void RegisterExceptionTypes(QXqo_Environment& environment) {
  for (const NativeType* type :
       {types::Exception(), types::NullReferenceException(), types::InvalidCastException(), types::ArgumentException(),
        types::NotImplementedException(), types::NotSupportedException()}) {
    environment.RegType(RegHelper_Type::MakeType(type, type->Name()));
  }
}

void RegisterStandardTypes(QXqo_Environment& environment) {
  // Comes first because CallbackTypes closes list and dictionary types, and the hooks that give
  // those their members are set here.
  InstallNativeMembers();
  RegisterExceptionTypes(environment);
  environment.RegType(RegHelper_Type::MakeType(MathType(), "Math"));
  environment.RegType(RegHelper_Type::MakeType(HostType(), "QoScirptBehaviour"));
  // Callbacks are named under the host type, for example "QoScirptBehaviour.OnEvenInt".
  for (NativeType* callback : CallbackTypes())
    environment.RegType(RegHelper_Type::MakeType(callback, "QoScirptBehaviour." + callback->Name()));
}

}  // namespace script
