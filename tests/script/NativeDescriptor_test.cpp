// The native type descriptor: operators and conversions found by their method names, enumerations, identity.
#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "script/RegHelperType.h"

namespace script::test {
namespace {

// A native value type with a few operator methods, as the host would register it.
class Money : public NativeObject {
 public:
  // A payload of cents; the operator methods below read it directly, so two amounts compare equal
  // only where a registered method compares them.
  explicit Money(int cents) : cents(cents) {}
  static NativeType* Type() {
    // The lambda runs once, on the first call, so the methods are added a single time and every
    // later call returns the same pointer. The descriptor is itself static and outlives the
    // lambda; type comparisons such as QXType::Of(Money::Type()) in the test depend on that stable
    // address.
    static NativeType* type = [] {
      static NativeType storage("Money", "Test", NativeType::Kind::Class, types::Object());
      NativeType* t = &storage;
      // Dereferences the object straight away, so each operator argument must hold a Money.
      auto cents = [](const core::Value& v) { return v.ObjectAs<Money>()->cents; };
      t->AddMethod({"op_Addition", true, t, {{t}, {t}}, [cents](std::span<const core::Value> a) {
                      return core::Value(core::MakeRef<Money>(cents(a[0]) + cents(a[1])));
                    }});
      // Declared to return an int although both operands are Money. The test relies on this
      // difference to tell the reported type from the method's return type.
      t->AddMethod({"op_Subtraction", true, types::Int(), {{t}, {t}}, [cents](std::span<const core::Value> a) {
                      return core::Value(cents(a[0]) - cents(a[1]));
                    }});
      t->AddMethod({"op_LessThan", true, types::Bool(), {{t}, {t}}, [cents](std::span<const core::Value> a) {
                      return core::Value(cents(a[0]) < cents(a[1]));
                    }});
      t->AddMethod({"op_Equality", true, types::Bool(), {{t}, {t}}, [cents](std::span<const core::Value> a) {
                      return core::Value(cents(a[0]) == cents(a[1]));
                    }});
      // Takes one Money and yields its cents as an int, so 150 cents convert to the value 150.
      // Both ConvertTo and a typed definition reach it.
      t->AddMethod({"op_Implicit", true, types::Int(), {{t}}, [cents](std::span<const core::Value> a) {
                      return core::Value(cents(a[0]));
                    }});
      // There is no op_Multiply, op_Inequality or op_GreaterThan here, and the test checks what
      // happens without them; adding one changes those expectations.
      return t;
    }();
    return type;
  }
  const NativeType* nativeType() const override { return Type(); }
  int cents;
};

// An enumeration descriptor with no members or methods, kept in a static so that its address
// identifies the type.
NativeType* Color() {
  static NativeType type("Color", "Test", NativeType::Kind::Enum, types::Object());
  return &type;
}

TEST(NativeDescriptor, OperatorMethodsAndConversions) {
  Fixture f;
  f.environment.RegType(std::make_shared<RegHelper_Type>(Money::Type(), std::string("Money")));
  QXqo_Content& c = *f.content;
  // a and b are two separate objects with equal amounts, so comparing by amount and comparing by
  // identity give different answers below.
  c.DefineAndSet("a", QXType::Of(Money::Type()), core::Value(core::MakeRef<Money>(150)));
  c.DefineAndSet("b", QXType::Of(Money::Type()), core::Value(core::MakeRef<Money>(150)));
  c.DefineAndSet("small", QXType::Of(Money::Type()), core::Value(core::MakeRef<Money>(5)));
  ValuePtr sum = f.Run(Op('+', Get("a"), Get("b")));
  EXPECT_EQ(sum->value.ObjectAs<Money>()->cents, 300);
  // The reported type is the left operand's, whatever the method returns.
  ValuePtr difference = f.Run(Op('-', Get("a"), Get("small")));
  EXPECT_EQ(difference->type, QXType::Of(Money::Type()));
  EXPECT_EQ(difference->value, core::Value(145));
  // A failed run is rendered as "!" plus the error text. Only the prefix naming the method that
  // was looked for is compared, here 13 characters.
  EXPECT_EQ(f.Text(Op('*', Get("a"), Get("b"))).substr(0, 13), "!op_Multiply ");
  // With a string on the right, + concatenates instead of looking for an operator method, and the
  // object contributes its namespace and name, not its amount.
  EXPECT_EQ(f.Text(Op('+', Get("a"), Str("!"))), "<Qo.String>Test.Money!");
  EXPECT_EQ(f.Text(Cmp(logictoken::less, Get("small"), Get("a"))), "<Qo.Bool>True");
  EXPECT_EQ(f.Text(Cmp(logictoken::equal, Get("a"), Get("b"))), "<Qo.Bool>True");
  // No op_Inequality: value equality (identity for objects) decides, so two equal amounts are "unequal".
  EXPECT_EQ(f.Text(Cmp(logictoken::not_equal, Get("a"), Get("b"))), "<Qo.Bool>True");
  EXPECT_EQ(f.Text(Cmp(logictoken::equal, Get("a"), Null())), "<Qo.Bool>False");
  // op_LessThan is registered, yet a > b is not answered by swapping the operands; it asks for
  // op_GreaterThan.
  EXPECT_EQ(f.Text(Cmp(logictoken::more, Get("a"), Get("b"))).substr(0, 15), "!op_GreaterThan");

  IQXqo_Type* money = f.environment.GetType(QXType::Of(Money::Type()));
  core::Value a = c.Get("a")->value;
  EXPECT_EQ(money->ConvertTo(c, a, QXType::Of(Money::Type())).PeekObject(), a.PeekObject());  // same object
  EXPECT_EQ(money->ConvertTo(c, a, handles::Int()), core::Value(150));
  EXPECT_EQ(money->ConvertTo(c, a, handles::Object()).PeekObject(), a.PeekObject());
  // A target with no conversion gives null here, whereas a missing arithmetic operator is an
  // error.
  EXPECT_TRUE(money->ConvertTo(c, a, handles::String()).IsNull());
  // A definition converts through the operator method.
  EXPECT_EQ(f.Text(Block({Define("n", handles::Int(), Get("a")), Get("n")})), "<Qo.Int32>150");
}

TEST(NativeDescriptor, Enumerations) {
  Fixture f;
  f.environment.RegType(std::make_shared<RegHelper_Type>(Color(), std::string("Color")));
  QXqo_Content& c = *f.content;
  IQXqo_Type* color = f.environment.GetType(QXType::Of(Color()));
  // Converting to long does not widen the payload: it stays an Int32. The ushort target below does
  // change it, to an unsigned value.
  EXPECT_EQ(color->ConvertTo(c, core::Value(2), QXType::Of(types::Long())).kind(), core::Value::Kind::Int32);
  EXPECT_EQ(color->ConvertTo(c, core::Value(2), QXType::Of(types::UShort())), core::Value(uint32_t{2}));
  IQXqo_Type* integer = f.environment.GetType(handles::Int());
  // The number passes through unchanged, and 77 needs no matching member, since Color defines
  // none.
  EXPECT_EQ(integer->ConvertTo(c, core::Value(77), QXType::Of(Color())), core::Value(77));
  IQXqo_Type* dbl = f.environment.GetType(QXType::Of(types::Double()));
  EXPECT_THROW(dbl->ConvertTo(c, core::Value(1.5), QXType::Of(Color())), ScriptError);
}

}  // namespace
}  // namespace script::test
