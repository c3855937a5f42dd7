// Value: kinds, checked conversions, equality and hashing, sharing, weak references, maps, printing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "core/Value.h"

namespace core {
namespace {

using Kind = Value::Kind;

// Packs the value into four positional words: the low and high halves of the coefficient, a zero
// third word, then a word with the sign in bit 31 and the scale from bit 16 up. MakeDecimal(1250,
// 2, true) gives 1250, 0, 0, 0x80020000, which prints as -12.50. The shift binds tighter than the
// |, so only the scale is moved.
Decimal MakeDecimal(uint64_t coefficient, int scale, bool negative = false) {
  return Decimal{static_cast<uint32_t>(coefficient), static_cast<uint32_t>(coefficient >> 32), 0,
                 (negative ? 0x80000000u : 0u) | static_cast<uint32_t>(scale) << 16};
}

// Counts live instances so tests can see exactly when the last reference lets go.
class Counted : public Object {
 public:
  // Keeps a reference to the caller's counter, so the counter must outlive the instance. The tests
  // declare it before the values that hold instances, and it is therefore destroyed after them. It
  // is atomic because the last release can happen on another thread, as in
  // WeakUpgradeRacesWithLastRelease.
  explicit Counted(std::atomic<int>& live) : live_(live) { ++live_; }
  ~Counted() override { --live_; }
  std::string_view TypeName() const override { return "Counted"; }
  int payload = 7;

 private:
  std::atomic<int>& live_;
};

// Exists only as a wrong target type: ObjectAs<Other>() on a Counted has to give null instead of a
// miscast pointer.
class Other : public Object {
 public:
  std::string_view TypeName() const override { return "Other"; }
};

// Guards the size of a type that is stored by value in lists and maps. The four words of a Decimal
// take up 16 bytes by themselves, so a payload like that cannot simply be added next to the kind
// without failing here.
TEST(Value, StaysSixteenBytes) {
  EXPECT_EQ(sizeof(Value), 16u);
}

// A raw pointer would otherwise turn into Bool true without a word.
static_assert(!std::is_constructible_v<Value, Object*>);
static_assert(!std::is_constructible_v<Value, const int*>);
// Writable char buffers still count as text. A template that rejects T* would match char* more
// closely than a const char* overload does, so this case needs its own check.
static_assert(std::is_constructible_v<Value, char*>);

// Narrow integers widen to the 32-bit kind of their own signedness: int8_t{-3} becomes Int32 and
// uint8_t{3} becomes UInt32. An empty Callable and a null object pointer become Null, so a value
// of kind Callable or Object made this way has something behind it.
TEST(Value, ConstructorsPickTheKind) {
  std::atomic<int> live{0};
  struct Case {
    Value value;
    Kind kind;
  } cases[] = {
      {Value(), Kind::Null},
      {Value(nullptr), Kind::Null},
      {Value(true), Kind::Bool},
      {Value(int8_t{-3}), Kind::Int32},
      {Value(int16_t{-3}), Kind::Int32},
      {Value(42), Kind::Int32},
      {Value(42L), Kind::Int64},
      {Value(42LL), Kind::Int64},
      {Value(uint8_t{3}), Kind::UInt32},
      {Value(42u), Kind::UInt32},
      {Value(size_t{42}), Kind::UInt64},
      {Value(1.5f), Kind::Float},
      {Value(1.5), Kind::Double},
      {Value(MakeDecimal(15, 1)), Kind::Decimal},
      {Value("text"), Kind::String},
      {Value(std::string("text")), Kind::String},
      {Value(std::string_view("text")), Kind::String},
      {Value(ValueList{1, 2}), Kind::List},
      {Value(ValueMap{{"a", 1}}), Kind::Map},
      {Value::MakeList(), Kind::List},
      {Value::MakeMap(), Kind::Map},
      {Value(MakeRef<Counted>(live)), Kind::Object},
      {Value(Callable([](std::span<const Value>) { return Value(); })), Kind::Callable},
      {Value(Callable()), Kind::Null},
      {Value::Strong(nullptr), Kind::Null},
      {Value::Weak(static_cast<Object*>(nullptr)), Kind::Null},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.DebugString());
    EXPECT_EQ(c.value.kind(), c.kind);
    // These range checks depend on the order of the Kind enumerators: the integer kinds come
    // first, from Int32 to UInt64, and the numeric run ends at Decimal. A new kind placed inside
    // that run would be expected to count as a number here.
    EXPECT_EQ(c.value.IsNumber(), c.kind >= Kind::Int32 && c.kind <= Kind::Decimal);
    EXPECT_EQ(c.value.IsIntegral(), c.kind >= Kind::Int32 && c.kind <= Kind::UInt64);
    EXPECT_EQ(c.value.IsNull(), c.kind == Kind::Null);
    EXPECT_EQ(c.value.IsString(), c.kind == Kind::String);
    EXPECT_EQ(c.value.IsObject(), c.kind == Kind::Object);
  }
  EXPECT_EQ(Value::KindName(Kind::UInt64), "UInt64");
  EXPECT_EQ(Value::KindName(Kind::Callable), "Callable");
}

// The samples are picked to expose a detour through a narrower or signed type: 2^40 cut to 32 bits
// would be 0, and the uint64 maximum read as signed would be -1.
TEST(Value, ExactAccessorsReturnWhatWasStored) {
  EXPECT_EQ(Value(int64_t{1} << 40).AsInt64(), int64_t{1} << 40);
  EXPECT_EQ(Value(std::numeric_limits<uint64_t>::max()).AsUInt64(), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(Value(-7).AsInt32(), -7);
  EXPECT_EQ(Value(0.25f).AsFloat(), 0.25f);
  EXPECT_EQ(Value("héllo").AsString(), "héllo");
  EXPECT_EQ(Value(MakeDecimal(125, 2)).AsDecimal(), MakeDecimal(125, 2));
}

// One row of the conversion table. Conversions return different Result types, so each row stores a
// function that flattens its outcome to text, which lets a single loop check them together.
struct ConversionCase {
  const char* name;
  Value value;
  std::function<std::string(const Value&)> convert;  // "ok:<value>" or "fail:<message>"
  std::string expected;                              // exact for ok, a fragment for fail
};

// Turns a Result into the text form used by the table. The error is handled first, so *result is
// read only on success. Numbers are printed through Value::ToString, so a numeric row also depends
// on that conversion, while strings and bools are written out directly.
template <typename T>
std::string Describe(const Result<T>& result) {
  if (!result) return "fail:" + result.error();
  if constexpr (std::is_same_v<T, std::string>)
    return "ok:" + *result;
  else if constexpr (std::is_same_v<T, bool>)
    return std::string("ok:") + (*result ? "true" : "false");
  else
    return "ok:" + Value(*result).ToString().value();
}

auto ToInt32 = [](const Value& v) { return Describe(v.ToInt32()); };
auto ToInt64 = [](const Value& v) { return Describe(v.ToInt64()); };
auto ToUInt32 = [](const Value& v) { return Describe(v.ToUInt32()); };
auto ToUInt64 = [](const Value& v) { return Describe(v.ToUInt64()); };
auto ToDouble = [](const Value& v) { return Describe(v.ToDouble()); };
auto ToFloat = [](const Value& v) { return Describe(v.ToFloat()); };
auto ToBool = [](const Value& v) { return Describe(v.ToBool()); };
auto ToText = [](const Value& v) { return Describe(v.ToString()); };

TEST(Value, CheckedConversions) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ConversionCase cases[] = {
      {"int32 to int32", Value(5), ToInt32, "ok:5"},
      {"int64 too big for int32", Value(int64_t{1} << 40), ToInt32,
       "fail:value 1099511627776 is out of range for Int32"},
      {"int64 min fits int64", Value(std::numeric_limits<int64_t>::min()), ToInt64, "ok:-9223372036854775808"},
      {"uint64 max too big for int64", Value(std::numeric_limits<uint64_t>::max()), ToInt64,
       "fail:out of range for Int64"},
      {"uint64 max to uint64", Value(std::numeric_limits<uint64_t>::max()), ToUInt64, "ok:18446744073709551615"},
      {"negative to uint32", Value(-1), ToUInt32, "fail:value -1 is out of range for UInt32"},
      {"negative to uint64", Value(int64_t{-1}), ToUInt64, "fail:out of range for UInt64"},
      {"uint32 max to int32", Value(std::numeric_limits<uint32_t>::max()), ToInt32, "fail:out of range for Int32"},
      {"whole double to int32", Value(3.0), ToInt32, "ok:3"},
      {"negative whole float to int64", Value(-2.0f), ToInt64, "ok:-2"},
      {"fraction to int32", Value(3.5), ToInt32, "fail:value 3.5 is not an integer"},
      {"huge double to int64", Value(1e30), ToInt64, "fail:out of range for Int64"},
      {"NaN to int64", Value(nan), ToInt64, "fail:is not an integer"},
      {"string never parses", Value("5"), ToInt32, "fail:cannot convert String to Int32"},
      {"string never parses to double", Value("1.5"), ToDouble, "fail:cannot convert String to Double"},
      {"null to int32", Value(), ToInt32, "fail:cannot convert Null to Int32"},
      {"null to double", Value(), ToDouble, "fail:cannot convert Null to Double"},
      {"bool is not a number", Value(true), ToInt32, "fail:cannot convert Bool to Int32"},
      {"list to double", Value::MakeList(), ToDouble, "fail:cannot convert List to Double"},
      {"int64 to double", Value(int64_t{1} << 53), ToDouble, "ok:9007199254740992"},
      {"decimal to double", Value(MakeDecimal(150, 2)), ToDouble, "ok:1.5"},
      {"negative decimal to double", Value(MakeDecimal(25, 1, true)), ToDouble, "ok:-2.5"},
      {"whole decimal to int32", Value(MakeDecimal(100, 2)), ToInt32, "ok:1"},
      {"fractional decimal to int32", Value(MakeDecimal(15, 1)), ToInt32, "fail:value 1.5 is not an integer"},
      {"double beyond float", Value(1e300), ToFloat, "fail:out of range for Float"},
      {"double to float", Value(0.5), ToFloat, "ok:0.5"},
      {"int to float", Value(3), ToFloat, "ok:3"},
      {"bool to bool", Value(false), ToBool, "ok:false"},
      {"zero to bool", Value(0), ToBool, "ok:false"},
      {"non-zero to bool", Value(-2.5), ToBool, "ok:true"},
      {"NaN to bool", Value(nan), ToBool, "fail:NaN"},
      {"null to bool", Value(), ToBool, "fail:cannot convert Null to Bool"},
      {"string to bool", Value("true"), ToBool, "fail:cannot convert String to Bool"},
      {"string to string", Value("abc"), ToText, "ok:abc"},
      {"int to string", Value(-42), ToText, "ok:-42"},
      {"uint64 to string", Value(std::numeric_limits<uint64_t>::max()), ToText, "ok:18446744073709551615"},
      {"double to string is shortest", Value(0.1), ToText, "ok:0.1"},
      {"float to string is shortest", Value(0.1f), ToText, "ok:0.1"},
      {"bool to string", Value(true), ToText, "ok:true"},
      {"decimal keeps its scale", Value(MakeDecimal(1250, 2, true)), ToText, "ok:-12.50"},
      {"small decimal", Value(MakeDecimal(5, 2)), ToText, "ok:0.05"},
      {"null to string", Value(), ToText, "fail:cannot convert Null to String"},
      {"map to string", Value::MakeMap(), ToText, "fail:cannot convert Map to String"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string actual = c.convert(c.value);
    // Successful rows must match in full. Failing rows give only a fragment: substr(5) drops the
    // "fail:" prefix and the rest may appear anywhere in the message, so "out of range for Int64"
    // matches without spelling out the offending number.
    if (c.expected.rfind("ok:", 0) == 0) {
      EXPECT_EQ(actual, c.expected);
    } else {
      // Checked separately from the fragment, so a conversion that succeeded with similar text
      // cannot pass as a failure.
      EXPECT_EQ(actual.rfind("fail:", 0), 0u) << actual;
      EXPECT_NE(actual.find(c.expected.substr(5)), std::string::npos) << actual;
    }
  }
}

// Numbers compare by exact value, not by converting both sides to double: 2^53+1 would round to
// 2^53 as a double and wrongly look equal. Likewise 0.1f widens to about 0.10000000149 and differs
// from 0.1, while 0.5 is exact in both types. NaN equals itself here, unlike in plain C++, so a
// value holding it can be found again as a key.
TEST(Value, EqualityAcrossKindsAndHashAgreement) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::atomic<int> live{0};
  // Objects and callables compare by identity. The same object is used strongly and weakly in one
  // row, and a second instance or a second lambda with the same body must come out different.
  auto object = MakeRef<Counted>(live);
  Callable f([](std::span<const Value>) { return Value(); });
  struct Case {
    const char* name;
    Value a, b;
    bool equal;
  } cases[] = {
      {"int32 and int64", Value(1), Value(int64_t{1}), true},
      {"int32 and uint64", Value(1), Value(uint64_t{1}), true},
      {"int and double", Value(1), Value(1.0), true},
      {"int and float", Value(1), Value(1.0f), true},
      {"int and whole decimal", Value(1), Value(MakeDecimal(100, 2)), true},
      {"decimal scales", Value(MakeDecimal(15, 1)), Value(MakeDecimal(150, 2)), true},
      {"decimal differs", Value(MakeDecimal(15, 1)), Value(MakeDecimal(16, 1)), false},
      {"negative zero decimal", Value(MakeDecimal(0, 3, true)), Value(0), true},
      {"2^53+1 is not 2^53 as double", Value((int64_t{1} << 53) + 1), Value(9007199254740992.0), false},
      {"2^63 uint and double", Value(uint64_t{1} << 63), Value(9223372036854775808.0), true},
      {"-1 and uint32 max", Value(-1), Value(std::numeric_limits<uint32_t>::max()), false},
      {"float 0.1 and double 0.1", Value(0.1f), Value(0.1), false},
      {"float 0.5 and double 0.5", Value(0.5f), Value(0.5), true},
      {"NaN equals NaN", Value(nan), Value(nan), true},
      {"zero signs", Value(0.0), Value(-0.0), true},
      {"bool is not int", Value(true), Value(1), false},
      {"string is not number", Value("1"), Value(1), false},
      {"null and null", Value(), Value(nullptr), true},
      {"null and false", Value(), Value(false), false},
      {"strings", Value("abc"), Value(std::string("abc")), true},
      {"strings differ", Value("abc"), Value("abd"), false},
      {"lists deep", Value(ValueList{1, "a", ValueList{2}}), Value(ValueList{1.0, "a", ValueList{int64_t{2}}}), true},
      {"lists length", Value(ValueList{1}), Value(ValueList{1, 2}), false},
      {"lists order", Value(ValueList{1, 2}), Value(ValueList{2, 1}), false},
      {"maps ignore order", Value(ValueMap{{"a", 1}, {"b", 2}}), Value(ValueMap{{"b", 2}, {"a", 1}}), true},
      {"maps values", Value(ValueMap{{"a", 1}}), Value(ValueMap{{"a", 2}}), false},
      {"int key is not string key", Value(ValueMap{{1, "x"}}), Value(ValueMap{{"1", "x"}}), false},
      {"list is not map", Value::MakeList(), Value::MakeMap(), false},
      {"same object strong and weak", Value(object), Value::Weak(object), true},
      {"different objects", Value(object), Value(MakeRef<Counted>(live)), false},
      {"same callable", Value(f), Value(f), true},
      {"different callables", Value(f), Value(Callable([](std::span<const Value>) { return Value(); })), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
    // Both directions are tried because the operands often have different kinds, and a comparison
    // that handles (Int32, Double) could still miss (Double, Int32).
    EXPECT_EQ(c.b == c.a, c.equal);
    // Equal values must hash alike or hash tables lose them. Unequal ones may collide, so nothing
    // is asked of their hashes.
    if (c.equal) {
      EXPECT_EQ(c.a.Hash(), c.b.Hash());
    }
  }
}

// Lookup needs the hash and == to agree across kinds: an entry stored under Int32 1 must be
// reached by 1.0 and by uint64 1. at() throws when a key is absent, so a miss fails the test, and
// count() probes for 2 without inserting it.
TEST(Value, ValuesWorkAsHashKeys) {
  std::unordered_map<Value, int> table;
  table[Value(1)] = 10;
  table[Value("one")] = 20;
  table[Value(ValueList{1, 2})] = 30;
  EXPECT_EQ(table.at(Value(1.0)), 10);
  EXPECT_EQ(table.at(Value(uint64_t{1})), 10);
  EXPECT_EQ(table.at(Value(std::string("one"))), 20);
  EXPECT_EQ(table.at(Value(ValueList{1, 2})), 30);
  EXPECT_EQ(table.count(Value(2)), 0u);
}

// Copying a Value copies a reference to the container, so a push through one copy shows in the
// other. Code that needs its own list or map has to call CloneDeep.
TEST(Value, ListsAndMapsAreSharedByCopies) {
  Value list = Value::MakeList();
  Value alias = list;
  alias.AsList().push_back("x");
  EXPECT_EQ(list.AsList().size(), 1u);
  EXPECT_EQ(&list.AsList(), &alias.AsList());

  Value map = Value::MakeMap();
  Value map_alias = map;
  map_alias.AsMap().Set("k", 1);
  ASSERT_NE(map.AsMap().Get("k"), nullptr);
  EXPECT_EQ(*map.AsMap().Get("k"), Value(1));

  Value text("shared");
  Value text_copy = text;
  // Compares addresses, since equal text alone would not show that the copy shares the string.
  EXPECT_EQ(&text.AsString(), &text_copy.AsString());
}

TEST(Value, CloneDeepSeparatesNestedContainers) {
  Value inner = Value(ValueList{1});
  // The same list sits under two keys, so the clone has to recognise a container it has already
  // copied. A plain recursive copy would yield two separate lists and lose the link between the
  // keys.
  Value outer = Value(ValueMap{{"inner", inner}, {"again", inner}});
  Value copy = outer.CloneDeep();
  EXPECT_EQ(copy, outer);
  // Takes the shared inner list of the copy from [1] to [1, 2]. The original must keep one
  // element, while the copy's other key must see two.
  copy.AsMap().GetMutable("inner")->AsList().push_back(2);
  EXPECT_EQ(inner.AsList().size(), 1u);
  // Sharing inside the original is kept inside the copy.
  EXPECT_EQ(&copy.AsMap().Get("inner")->AsList(), &copy.AsMap().Get("again")->AsList());
  EXPECT_EQ(copy.AsMap().Get("again")->AsList().size(), 2u);
}

TEST(Value, CyclesDoNotHangCompareHashPrintOrClone) {
  // Builds a list of the form [1, itself], on which unguarded recursion would never return. It
  // also holds a reference to itself, so dropping the variable alone would not bring its count to
  // zero.
  Value a = Value::MakeList();
  a.AsList().push_back(1);
  a.AsList().push_back(a);
  Value b = Value::MakeList();
  b.AsList().push_back(1);
  b.AsList().push_back(b);
  // The two lists are distinct but have the same shape. Comparing their second elements leads back
  // to the same pair (a, b), which must end the descent and count as equal.
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.Hash(), b.Hash());
  EXPECT_FALSE(a.DebugString().empty());
  Value clone = a.CloneDeep();
  // The clone's second element must be the clone itself, neither the original list nor an endless
  // chain of copies.
  EXPECT_EQ(&clone.AsList()[1].AsList(), &clone.AsList());
  // Break the cycles so the lists are freed.
  a.AsList().clear();
  b.AsList().clear();
  clone.AsList().clear();
}

TEST(Value, StrongReferencesKeepObjectsAliveAndWeakOnesDoNot) {
  std::atomic<int> live{0};
  Value strong;
  Value weak;
  {
    // This local reference ends with the block, which leaves the strong Value as the only thing
    // keeping the object alive.
    auto object = MakeRef<Counted>(live);
    strong = Value(object);
    weak = Value::Weak(object);
  }
  EXPECT_EQ(live, 1);
  EXPECT_TRUE(weak.IsObject());
  EXPECT_EQ(weak.ObjectAs<Counted>()->payload, 7);
  EXPECT_EQ(weak.ObjectAs<Other>(), nullptr);
  // Copied while the object is still alive, to show that copies of a weak Value are nulled too and
  // not just the first one made.
  Value weak_copy = weak;
  // Overwriting the last strong reference destroys the object at once, so the counter can be read
  // on the next line.
  strong = Value();
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(weak.IsNull());
  EXPECT_TRUE(weak_copy.IsNull());
  // Once its object is gone, a weak Value acts as null for kind, equality, hash and printing. Its
  // hash can therefore change during its lifetime, which matters if it is used as a key in a hash
  // table.
  EXPECT_EQ(weak.kind(), Kind::Null);
  EXPECT_EQ(weak.AsObject(), nullptr);
  EXPECT_EQ(weak.PeekObject(), nullptr);
  EXPECT_EQ(weak, Value());
  EXPECT_EQ(weak.Hash(), Value().Hash());
  EXPECT_EQ(weak.DebugString(), "null");
}

// Being destroyed and being freed are separate states. After the mark, weak handles read null, but
// strong holders still see an Object and the instance stays allocated, so code with a strong
// reference has to ask IsDestroyed() itself.
TEST(Value, MarkDestroyedNullsWeakReferencesWhileStrongOnesRemain) {
  std::atomic<int> live{0};
  auto object = MakeRef<Counted>(live);
  Value strong(object);
  Value weak = Value::Weak(object.get());
  WeakRef<Counted> handle(object);
  Value weak_before_control = Value::Weak(object);
  object->MarkDestroyed();
  EXPECT_TRUE(weak.IsNull());
  EXPECT_TRUE(weak_before_control.IsNull());
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(handle.Lock(), nullptr);
  // A weak reference taken after the mark is null from the start.
  EXPECT_TRUE(Value::Weak(object).IsNull());
  EXPECT_TRUE(strong.IsObject());
  EXPECT_TRUE(object->IsDestroyed());
  EXPECT_EQ(strong.DebugString(), "<Counted destroyed>");
  // The mark runs no destructor; the instance goes only when the remaining strong references do.
  EXPECT_EQ(live, 1);
}

TEST(Value, ObjectsOwnedOutsideRefsStillNullTheirWeakReferences) {
  // Objects destroyed by their owner directly (never held strongly) must not leave weak Values dangling.
  std::atomic<int> live{0};
  // Deliberately held by a raw pointer with no Ref, so the weak handles below are taken from an
  // object that has no strong owner.
  auto* object = new Counted(live);
  Value weak = Value::Weak(object);
  WeakRef<Counted> handle(object);
  EXPECT_EQ(handle.Get(), object);
  // No reference count reaches zero here, so clearing the weak handles has to happen as part of
  // the object's destruction.
  delete object;
  EXPECT_TRUE(weak.IsNull());
  EXPECT_TRUE(handle.expired());
}

// Four threads each take and drop 20000 references to the list, to its element and through the
// weak Value. An update lost to a race would show as a wrong RefCount or as an instance still
// alive at the end. The threads only read the list, so just the counts are contended.
TEST(Value, ReferenceCountsSurviveManyThreads) {
  std::atomic<int> live{0};
  Value shared(ValueList{Value(MakeRef<Counted>(live)), "text"});
  Value weak = Value::Weak(shared.AsList()[0].AsObject());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        Value copy = shared;
        Value item = copy.AsList()[0];
        ObjectPtr locked = weak.AsObject();
        ASSERT_NE(locked, nullptr);
      }
    });
  }
  // The threads use locals of this test by reference, and the exact counts below mean something
  // only once their temporaries are gone.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared.AsList()[0].AsObject()->RefCount(), 2u);  // the list's Value plus this temporary
  shared = Value();
  EXPECT_EQ(live, 0);
}

// Lock() must return either a usable strong reference or an empty one, never an object already
// being torn down. Whether the two threads overlap depends on timing, so the race is repeated 200
// times.
TEST(Value, WeakUpgradeRacesWithLastRelease) {
  for (int round = 0; round < 200; ++round) {
    std::atomic<int> live{0};
    auto object = MakeRef<Counted>(live);
    WeakRef<Counted> handle(object);
    std::atomic<bool> go{false};
    std::thread reader([&] {
      // Spins so that the reader is already running when the flag flips, which brings its first
      // Lock() calls close to the reset on the main thread.
      while (!go) {
      }
      for (int i = 0; i < 200; ++i) {
        if (Ref<Counted> strong = handle.Lock()) {
          EXPECT_EQ(strong->payload, 7);
        }
      }
    });
    go = true;
    // May or may not be the last release. If the reader holds a locked reference at this moment,
    // the object dies on the reader's thread, so the counter is checked only after the join.
    object.reset();
    reader.join();
    EXPECT_EQ(live, 0);
  }
}

TEST(Value, MapKeepsInsertionOrderAndFindsKeysAtAnySize) {
  ValueMap map;
  map.Set("b", 1);
  map.Set("a", 2);
  map.Set(3, 3);
  map.Set("b", 4);  // keeps its place
  std::vector<std::string> order;
  for (const auto& [key, value] : map) order.push_back(key.ToString() + "=" + value.DebugString());
  EXPECT_EQ(order, (std::vector<std::string>{"b=4", "a=2", "3=3"}));
  EXPECT_TRUE(map.Contains(3));
  EXPECT_FALSE(map.Contains("3"));
  EXPECT_TRUE(map.Erase("b"));
  EXPECT_FALSE(map.Erase("b"));
  // Erasing "b" closes the gap, so "a" moves from position 1 to 0. Positions passed to EntryAt do
  // not stay valid across an erase.
  EXPECT_EQ(map.EntryAt(0).first, MapKey("a"));

  // Past the scanning threshold the index takes over; erasing must keep it in step.
  ValueMap big;
  // Even numbers become string keys and odd ones integer keys: 0 is "k0", 1 is 1. The loops below
  // rebuild keys by the same rule, so the three have to change together.
  for (int i = 0; i < 100; ++i) big.Set(i % 2 ? MapKey(i) : MapKey("k" + std::to_string(i)), i);
  // Removes the 34 multiples of 3 from 0 to 99, hitting both key types and leaving 66 entries with
  // gaps spread through the whole range.
  for (int i = 0; i < 100; i += 3) EXPECT_TRUE(big.Erase(i % 2 ? MapKey(i) : MapKey("k" + std::to_string(i))));
  for (int i = 0; i < 100; ++i) {
    MapKey key = i % 2 ? MapKey(i) : MapKey("k" + std::to_string(i));
    const Value* found = big.Get(key);
    if (i % 3 == 0) {
      EXPECT_EQ(found, nullptr) << i;
    } else {
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(*found, Value(i));
    }
  }
  // Each value equals its insertion number, so strictly rising values prove that the order
  // survived the erases. Starting at -1 lets any first value pass.
  int previous = -1;
  for (const auto& [key, value] : big) {
    EXPECT_GT(value.AsInt32(), previous);
    previous = value.AsInt32();
  }
  ValueMap copy = big;
  copy.Set("new", 1);
  EXPECT_FALSE(big.Contains("new"));
  EXPECT_EQ(*copy.Get(1), Value(1));
}

TEST(Value, MapLooksUpByAnyStringFormOrIntegerAtAnySize) {
  // Each step adds a string key and an integer key, so the sizes give maps of 6 and 80 entries.
  for (int size : {3, 40}) {
    ValueMap map;
    for (int i = 0; i < size; ++i) {
      map.Set("key number " + std::to_string(i), i);
      // The negated value tells the two key types apart: the text key for 2 finds 2, the integer
      // key 2 finds -2.
      map.Set(i, -i);
    }
    std::string owned = "key number 2";
    std::string_view view = owned;
    EXPECT_EQ(*map.Get(owned), Value(2)) << size;
    EXPECT_EQ(*map.Get(view), Value(2));
    EXPECT_EQ(*map.Get("key number 2"), Value(2));
    EXPECT_EQ(*map.Get(MapKey(owned)), Value(2));
    EXPECT_EQ(*map.Get(2), Value(-2));
    EXPECT_EQ(*map.Get(int64_t{2}), Value(-2));
    EXPECT_EQ(*map.Get(uint8_t{2}), Value(-2));
    EXPECT_EQ(map.Get("2"), nullptr);
    // A prefix of stored keys must not match, so a lookup has to compare the full length.
    EXPECT_EQ(map.Get("key number"), nullptr);
    // The view points into the separate string above and not into the map, so it remains valid
    // after the entry is removed.
    EXPECT_TRUE(map.Erase(view));
    EXPECT_FALSE(map.Contains(owned));
    *map.GetMutable(1) = "changed";
    EXPECT_EQ(*map.Get(1), Value("changed"));
  }
}

TEST(Value, ListBoundsCheckedAccess) {
  ValueList list{1, 2};
  EXPECT_EQ(*list.At(1), Value(2));
  // Index 2 is one past the end of a two-element list; At answers with null, so the result has to
  // be tested before it is dereferenced.
  EXPECT_EQ(list.At(2), nullptr);
}

TEST(Value, CallablesReceiveArguments) {
  Callable sum([](std::span<const Value> args) {
    int64_t total = 0;
    // An argument that does not convert to Int64 adds 0 instead of stopping the sum.
    for (const Value& v : args) total += v.ToInt64().value_or(0);
    return Value(total);
  });
  Value held(sum);
  // The callable returns an Int64 6 and the expected value is an Int32 6; they match because
  // numbers compare across kinds.
  EXPECT_EQ(held.AsCallable().Call({1, 2, int64_t{3}}), Value(6));
  std::vector<Value> args{Value(4), Value(5)};
  EXPECT_EQ(held.AsCallable()(args), Value(9));
  // Calling an empty Callable gives null instead of failing, so a caller cannot tell it from a
  // function that returned null.
  EXPECT_EQ(Callable().Call({1}), Value());
}

TEST(Value, CallablesGiveTheirMakersTagBackUnderItsKeyOnly) {
  // Both keys hold 0, so only their addresses differ. That makes the address the key, and a maker
  // needs a static of its own that lives as long as the callables tagged with it.
  static const char key = 0, otherKey = 0;
  int state = 7;
  Callable tagged([](std::span<const Value>) { return Value(1); }, &key, &state);
  Callable copy = tagged;
  Value held(copy);
  EXPECT_EQ(tagged.TagFor(&key), &state);
  EXPECT_EQ(copy.TagFor(&key), &state);
  EXPECT_EQ(held.CallableTagFor(&key), &state);
  EXPECT_EQ(tagged.TagFor(&otherKey), nullptr);
  // A null key gets no tag, even from a callable that has one.
  EXPECT_EQ(tagged.TagFor(nullptr), nullptr);
  EXPECT_EQ(tagged.Call({}), Value(1));
  // Untagged callables, empty ones and other kinds of values have none.
  EXPECT_EQ(Callable([](std::span<const Value>) { return Value(); }).TagFor(&key), nullptr);
  EXPECT_EQ(Callable().TagFor(&key), nullptr);
  EXPECT_EQ(Value(3).CallableTagFor(&key), nullptr);
}

// A maker's own cell: it runs through Invoke, carries the tag it chose, and lives as long as its last holder.
TEST(Value, CallablesRunTheCellTheirMakerDerived) {
  // Static so that the local struct below can name it; a local class cannot use the function's
  // automatic variables, which is also why the destruction counter is handed in by pointer.
  static const char maker = 0;
  struct Counting final : detail::CallableCell {
    // Passes its own address as the tag, so whoever knows the key gets back the cell itself. Only
    // the address is used here, since the derived part is not yet constructed.
    explicit Counting(int* destroyed) : CallableCell(&maker, this), gone(destroyed) {}
    ~Counting() override { ++*gone; }
    Value Invoke(std::span<const Value> args) const override { return Value(static_cast<int32_t>(args.size())); }
    int* gone;
  };
  int destroyed = 0;
  // Not deleted by the test: the Ref built from it below takes part in the counting, and the cell
  // destroys itself through its last holder.
  auto* cell = new Counting(&destroyed);
  {
    Callable callable{Ref<detail::CallableCell>(cell)};
    Value held(callable);
    EXPECT_EQ(callable.Call({1, 2}), Value(2));
    EXPECT_EQ(held.AsCallable().Call({}), Value(0));
    // The cast goes through the base type first, because Identity() is the address of the
    // CallableCell part, which need not equal that of the derived object in general.
    EXPECT_EQ(callable.Identity(), static_cast<const void*>(static_cast<detail::CallableCell*>(cell)));
    EXPECT_EQ(held.CallableIdentity(), callable.Identity());
    EXPECT_EQ(held.CallableTagFor(&maker), cell);
    callable = Callable();
    EXPECT_EQ(destroyed, 0);  // the value still holds it
  }
  EXPECT_EQ(destroyed, 1);
  // A Callable made from a null cell reference is empty and tests false, like a default one.
  EXPECT_FALSE(Callable(Ref<detail::CallableCell>()));
}

// Debug text keeps kinds apart that ToString prints alike: suffixes u, f and m mark UInt32, Float
// and Decimal, while Int32 and Double stay bare. Strings are quoted with escapes, so the newline
// prints as a backslash and an n, and a string key in a map is quoted where an integer key is not.
TEST(Value, DebugStrings) {
  struct Case {
    Value value;
    const char* text;
  } cases[] = {
      {Value(), "null"},
      {Value(true), "true"},
      {Value(-3), "-3"},
      {Value(3u), "3u"},
      {Value(1.5f), "1.5f"},
      {Value(2.25), "2.25"},
      {Value(MakeDecimal(15, 1)), "1.5m"},
      {Value("a\"b\n"), "\"a\\\"b\\n\""},
      {Value(ValueList{1, "x"}), "[1, \"x\"]"},
      {Value(ValueMap{{"a", 1}, {2, ValueList{}}}), "{\"a\": 1, 2: []}"},
      {Value(Callable([](std::span<const Value>) { return Value(); })), "<callable>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.DebugString(), c.text);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

// EXPECT_DEATH runs the statement in a child process and matches its error output, so the abort
// does not end the test run. GoogleTest runs suites whose names end in DeathTest before the
// others, which keeps the child process away from the threads started by other tests.
TEST(ValueDeathTest, ContainerAccessOnTheWrongKindStopsWithAMessage) {
  EXPECT_DEATH(Value(3).AsList(), "AsList called on a value of kind Int32");
  EXPECT_DEATH(Value("x").AsMap(), "AsMap called on a value of kind String");
}

// Unlike AsList and AsMap, these accessors answer a wrong kind with an empty string or a zero
// Decimal. The result looks the same as a stored empty value, so the kind has to be checked first
// when the difference matters.
TEST(Value, ScalarAccessOnTheWrongKindIsHarmless) {
  EXPECT_EQ(Value(3).AsString(), "");
  EXPECT_EQ(Value().AsDecimal(), Decimal{});
}

}  // namespace
}  // namespace core
