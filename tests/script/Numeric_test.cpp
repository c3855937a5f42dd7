// Numbers through the operator nodes: promotion order, decimal semantics, failures instead of wrap-around.
#include <gtest/gtest.h>

#include <cmath>

#include "TreeBuilder.h"
#include "script/NumericTypeUtils.h"
#include "script/RegHelperType.h"

namespace script::test {
namespace {

// The helpers from here on build constant nodes whose payload matches the named type, so that each
// case tests promotion and not an earlier conversion.
ExprPtr U(uint32_t v) {
  return Num(types::UInt(), core::Value(v));
}
ExprPtr UL(uint64_t v) {
  return Num(types::ULong(), core::Value(v));
}
// The narrow types have no payload of their own: byte, char and ushort are held as uint32_t, short
// and sbyte as int32_t. Only the descriptor given to Num tells them apart.
ExprPtr B(uint32_t v) {
  return Num(types::Byte(), core::Value(v));
}
ExprPtr C(char16_t v) {
  return Num(types::Char(), core::Value(static_cast<uint32_t>(v)));
}
ExprPtr S(int32_t v) {
  return Num(types::Short(), core::Value(v));
}
ExprPtr US(uint32_t v) {
  return Num(types::UShort(), core::Value(v));
}
ExprPtr SB(int32_t v) {
  return Num(types::SByte(), core::Value(v));
}

// One row of a table: the tree to evaluate and the text it must give.
struct Case {
  ExprPtr tree;
  const char* expected;  // "<type>value", or "!" when the operation fails
};

TEST(Numeric, ArithmeticAndPromotion) {
  // Integer results are checked against the result type: 46341 * 46341 is 2147488281 and does not
  // fit an int, while 46340 * 46340 is 2147395600 and does. A negative operand is accepted beside
  // an unsigned one if the result fits, so short -1 plus uint 1 gives 0, but long -1 plus ulong 0
  // would be -1 and fails. Doubles follow decimal rules, which is why 0.1 + 0.2 is 0.3 and
  // division by zero is an error, not infinity.
  const Case cases[] = {
      {Op('/', Int(7), Int(2)), "<Qo.Int32>3"},
      {Op('/', Int(-7), Int(2)), "<Qo.Int32>-3"},
      {Op('%', Int(7), Int(-2)), "<Qo.Int32>1"},
      {Op('%', Int(-7), Int(2)), "<Qo.Int32>-1"},
      {Op('/', Int(1), Dbl(2.0)), "<Qo.Double>0.5"},
      {Op('/', Int(1), Int(2)), "<Qo.Int32>0"},
      {Op('+', Int(INT32_MAX), Int(1)), "!"},
      {Op('-', Int(INT32_MIN), Int(1)), "!"},
      {Op('/', Int(INT32_MIN), Int(-1)), "!"},
      {Op('%', Int(INT32_MIN), Int(-1)), "<Qo.Int32>0"},
      {Op('*', Int(-46341), Int(46341)), "!"},
      {Op('*', Int(-46340), Int(46340)), "<Qo.Int32>-2147395600"},
      {Op('*', Int(65536), Int(65536)), "!"},
      {Op('-', U(1), U(2)), "!"},
      {Op('+', Long(-1), UL(0)), "!"},
      {Op('+', Dbl(1e30), Dbl(1.0)), "!"},
      {Op('/', Dbl(1.0), Dbl(0.0)), "!"},
      {Op('/', Int(1), Int(0)), "!"},
      {Op('%', Int(1), Int(0)), "!"},
      {Op('+', C(u'a'), Int(1)), "<Qo.Int32>98"},
      {Op('+', C(u'a'), C(u'b')), "<Qo.Int32>195"},
      {Op('+', C(u'a'), Dbl(0.5)), "<Qo.Double>97.5"},
      {Op('+', B(200), B(100)), "<Qo.Int32>300"},
      {Op('+', S(1), US(2)), "<Qo.Int32>3"},
      {Op('+', SB(-1), U(2)), "<Qo.UInt32>1"},
      {Op('+', S(-1), U(1)), "<Qo.UInt32>0"},
      {Op('+', Int(-1), U(1)), "<Qo.Int64>0"},
      {Op('+', Int(INT32_MAX), U(UINT32_MAX)), "<Qo.Int64>6442450942"},
      {Op('+', Long(1), UL(2)), "<Qo.UInt64>3"},
      {Op('+', Int(1), UL(UINT64_MAX)), "!"},
      {Op('+', Long(2), Flt(0.5f)), "<Qo.Float>2.5"},
      {Op('+', Flt(0.5f), Dbl(0.25)), "<Qo.Double>0.75"},
      {Op('*', Long(INT64_MAX), Long(2)), "!"},
      {Op('/', Long(INT64_MIN), Long(-1)), "!"},
      {Op('%', Long(INT64_MIN), Long(-1)), "<Qo.Int64>0"},
      {Op('+', Dbl(0.1), Dbl(0.2)), "<Qo.Double>0.3"},
      {Op('/', Dbl(1.0), Dbl(3.0)), "<Qo.Double>0.3333333333333333"},  // operands at 15 digits, quotient at 28
      {Op('*', Dbl(1.5), Int(2)), "<Qo.Double>3"},
      {Op('-', Dbl(1e15), Dbl(0.5)), "<Qo.Double>999999999999999.5"},
      {Op('+', Int(1), Str("a")), "<Qo.String>1a"},
      {Op('+', Dbl(1.5), Str("x")), "<Qo.String>1.5x"},
      {Op('-', Int(1), Str("a")), "!"},
      {Op('+', Int(1), Bool(true)), "!"},
      {Neg(Int(5)), "<Qo.Int32>-5"},
      {Neg(Int(INT32_MIN)), "!"},
      {Neg(B(3)), "<Qo.Int32>-3"},
      {Neg(Dbl(2.5)), "<Qo.Double>-2.5"},
      {Op('+', Num(types::Int(), core::Value()), Int(4)), "<Qo.Int32>4"},  // a typed null reads as zero
  };
  Fixture f;
  for (const Case& c : cases) {
    std::string got = f.Text(c.tree);
    // A bare "!" accepts any failure, so the wording of the error is left open; the actual text is
    // printed if the operation succeeded instead.
    if (std::string(c.expected) == "!") {
      EXPECT_EQ(got.substr(0, 1), "!") << got;
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST(Numeric, Comparisons) {
  // Values are compared, not bit patterns: -1 is not wrapped to ulong, where it would equal
  // UINT64_MAX, and float 0.1 equals double 0.1 although their binary values differ. Against a
  // string, equality answers False, but ordering is an error.
  const Case cases[] = {
      {Cmp(logictoken::equal, Flt(0.1f), Dbl(0.1)), "<Qo.Bool>True"},
      {Cmp(logictoken::more, UL(UINT64_MAX), Int(-1)), "<Qo.Bool>True"},
      {Cmp(logictoken::less, Int(-1), U(0)), "<Qo.Bool>True"},
      {Cmp(logictoken::equal, Op('+', Dbl(0.1), Dbl(0.2)), Dbl(0.3)), "<Qo.Bool>True"},
      {Cmp(logictoken::less_equal, Int(2), Dbl(2.0)), "<Qo.Bool>True"},
      {Cmp(logictoken::more_equal, C(u'a'), Int(97)), "<Qo.Bool>True"},
      {Cmp(logictoken::not_equal, Int(1), Long(1)), "<Qo.Bool>False"},
      {Cmp(logictoken::equal, Int(1), Null()), "<Qo.Bool>False"},
      {Cmp(logictoken::not_equal, Int(1), Null()), "<Qo.Bool>True"},
      {Cmp(logictoken::equal, Int(1), Str("1")), "<Qo.Bool>False"},
      {Cmp(logictoken::less, Int(1), Str("1")), "!"},
  };
  Fixture f;
  for (const Case& c : cases) {
    std::string got = f.Text(c.tree);
    if (std::string(c.expected) == "!") {
      EXPECT_EQ(got.substr(0, 1), "!") << got;
    } else {
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST(Numeric, Conversions) {
  Fixture f;
  // The conversion is carried out by the source type's descriptor; the target is only passed as a
  // handle. The literals below turn into core::Value, so their C++ type decides the payload kind.
  auto convert = [&](const NativeType* from, core::Value v, const NativeType* to) {
    return f.environment.GetType(H(from))->ConvertTo(*f.content, v, H(to));
  };
  // The fraction is cut off towards zero, so 3.99 gives 3 and -3.99 gives -3, not -4.
  EXPECT_EQ(convert(types::Double(), 3.99, types::Int()), core::Value(3));
  EXPECT_EQ(convert(types::Double(), -3.99, types::Int()), core::Value(-3));
  EXPECT_EQ(convert(types::Int(), 65, types::Char()), core::Value(uint32_t{65}));
  // Out of range: the numeric path fails and the general descriptor gives null.
  EXPECT_TRUE(convert(types::Int(), 300, types::Byte()).IsNull());
  EXPECT_TRUE(convert(types::Int(), -1, types::UInt()).IsNull());
  // A number does not convert to its text here, although + with a string does concatenate it.
  EXPECT_TRUE(convert(types::Int(), 1, types::String()).IsNull());
  EXPECT_EQ(convert(types::Int(), 7, types::Object()), core::Value(7));
  EXPECT_EQ(convert(types::Double(), 0.1 + 0.2, types::Double()).AsDouble(), 0.3);  // 15 significant digits
  // NaN has no decimal form, yet it passes through the rounding step as NaN instead of failing.
  EXPECT_TRUE(std::isnan(convert(types::Double(), double(NAN), types::Double()).AsDouble()));
  // 2 to the power 40 is exactly representable in a float, so exact equality is a fair check.
  EXPECT_EQ(convert(types::Long(), int64_t{1} << 40, types::Float()).AsFloat(), 1099511627776.0f);
  EXPECT_EQ(convert(types::Int(), 3, types::Double()).kind(), core::Value::Kind::Double);
}

TEST(Numeric, ReturnTypeTable) {
  // Each row holds two operand types and their result type. Types narrower than int meet in Int,
  // and T_None leaves the choice to the other operand.
  const std::tuple<NumberIndex, NumberIndex, NumberIndex> table[] = {
      {T_Byte, T_Byte, T_Int},    {T_Char, T_Char, T_Int},       {T_Short, T_UShort, T_Int}, {T_SByte, T_UInt, T_UInt},
      {T_Short, T_UInt, T_UInt},  {T_Int, T_UInt, T_Long},       {T_Long, T_ULong, T_ULong}, {T_Int, T_ULong, T_ULong},
      {T_Long, T_Float, T_Float}, {T_Float, T_Double, T_Double}, {T_None, T_Int, T_Int},
  };
  for (auto [a, b, r] : table) {
    // Both orders are checked because the result type must not depend on which operand is on the
    // left.
    EXPECT_EQ(NumericTypeUtils::GetReturnType_Math2Value(a, b), r);
    EXPECT_EQ(NumericTypeUtils::GetReturnType_Math2Value(b, a), r);
  }
}

TEST(Numeric, DefaultsAndDescriptors) {
  Fixture f;
  // The kind is checked as well as the value elsewhere, because a long's default must already have
  // a 64-bit payload.
  EXPECT_EQ(f.environment.GetTypeByKeyword("long")->DefValue().kind(), core::Value::Kind::Int64);
  EXPECT_EQ(f.environment.GetTypeByKeyword("double")->DefValue(), core::Value(0.0));
  EXPECT_EQ(f.environment.GetTypeByKeyword("char")->DefValue(), core::Value(uint32_t{0}));
  EXPECT_TRUE(f.environment.GetTypeByKeyword("object")->DefValue().IsNull());
  // A plain descriptor of a primitive number type has none of the number rules.
  RegHelper_Type plain(types::Int(), std::string("int"), false);
  ScriptValue one(handles::Int(), core::Value(1));
  // Starts as null, so the check after the throw can tell that Math2Value wrote it.
  TypeHandle out = nullptr;
  EXPECT_THROW(plain.Math2Value(*f.content, '+', core::Value(1), one, out), ScriptError);
  // The result type is set to the left operand's before the operation fails, so it is filled in
  // even when the call throws.
  EXPECT_EQ(out, handles::Int());
  // A folded sum is an object constant with the arithmetic's type.
  ExprPtr folded = f.environment.GetType(handles::Int())->MakeValue(core::Value(3));
  EXPECT_NE(dynamic_cast<QXqo_Value_Object*>(folded.get()), nullptr);
}

}  // namespace
}  // namespace script::test

namespace script::test {
namespace {

// Double +, - and * on whole numbers and binary fractions are done as doubles: the results must be the decimal
// rule's, bit for bit, and operands the rule rounds (0.1, long fractions, huge values) still get the rule.
TEST(Numeric, DoubleArithmeticGivesTheDecimalRulesResults) {
  // The list mixes whole numbers and binary fractions, such as 0.000244140625 (1/4096), with
  // values that need rounding, such as 0.1, 1.0 / 3 and the 16-digit 4503599627370497. Negative
  // zero is there for the sign check. All pairs are tried with three operators, 19 * 19 * 3 = 1083
  // combinations.
  const double values[] = {0,
                           -0.0,
                           1,
                           -1,
                           0.5,
                           -2.5,
                           0.125,
                           3.75,
                           0.1,
                           1.0 / 3,
                           1e13,
                           99999999999999.0,
                           12345678901234.5,
                           1e15,
                           0.000244140625,
                           7,
                           -123456.0625,
                           2e-12,
                           4503599627370497.0};
  const TypeHandle doubleType = QXType::Of(types::Double());
  for (double a : values) {
    for (double b : values) {
      for (char op : {'+', '-', '*'}) {
        TypeHandle type = nullptr;
        bool ok = false;
        core::Value got = NumericTypeUtils::Math2Value(T_Double, op, core::Value(a),
                                                       ScriptValue(doubleType, core::Value(b)), type, ok);
        // The reference result is computed from the same operands with Decimal directly,
        // independently of the path that Math2Value chooses.
        auto x = core::Decimal::FromDouble(a), y = core::Decimal::FromDouble(b);
        // Each value in the list must have a decimal form, or there is nothing to compare with;
        // this limits what can be added to it.
        ASSERT_TRUE(x && y);
        auto exact = op == '+'   ? core::Decimal::Add(x.value(), y.value())
                     : op == '-' ? core::Decimal::Subtract(x.value(), y.value())
                                 : core::Decimal::Multiply(x.value(), y.value());
        // Failure has to agree too: when the decimal operation has no result, Math2Value must
        // report that through ok. Such a pair is then skipped, since neither side has a value.
        ASSERT_EQ(ok, static_cast<bool>(exact)) << a << op << b;
        if (!ok) continue;
        ASSERT_EQ(type, doubleType);
        double expected = exact.value().ToDouble();
        // The sign is compared separately because 0.0 == -0.0 holds, so the equality check below
        // would miss a zero with the other sign.
        EXPECT_EQ(std::signbit(got.AsDouble()), std::signbit(expected)) << a << op << b;
        // Exact equality is intended; a tolerance would hide a last-digit difference between the
        // two rules.
        EXPECT_EQ(got.AsDouble(), expected) << a << op << b;
        // Ordering is held to the same standard, with the decimal comparison as reference.
        bool less = NumericTypeUtils::MathLogic(T_Double, logictoken::less, core::Value(a),
                                                ScriptValue(doubleType, core::Value(b)), ok);
        EXPECT_EQ(less, core::Decimal::Compare(x.value(), y.value()) < 0) << a << "<" << b;
      }
    }
  }
}

}  // namespace
}  // namespace script::test
