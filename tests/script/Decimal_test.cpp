// The 128-bit decimal: conversions, exact and rounded arithmetic, failures instead of wrap-around.
#include "core/Decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace core {
namespace {

// value() is taken without asking ok(), so this serves only texts known to parse; texts that must
// fail go to Decimal::Parse directly.
Decimal D(const char* text) {
  return Decimal::Parse(text).value();
}

// The texts are compared, so the scale counts: "1.50" keeps its last zero, while "007" loses its
// leading zeros and "-0" its sign. Rounding happens at 28 places: half a unit of the last place
// ties down to the even 0, one and a half units tie up to the even 2.
TEST(Decimal, ParseAndText) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"1.50", "1.50"},
      {"-12.5", "-12.5"},
      {".5", "0.5"},
      {"007", "7"},
      {"79228162514264337593543950335", "79228162514264337593543950335"},
      {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
      {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},  // ties to even
      {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(D(in).ToString(), out) << in;
  // The largest magnitude is 2^96 - 1, accepted in the table above; one more must fail instead of
  // wrapping to 0.
  EXPECT_FALSE(Decimal::Parse("79228162514264337593543950336").ok());
  EXPECT_FALSE(Decimal::Parse("1e5").ok());
  EXPECT_FALSE(Decimal::Parse("").ok());
  EXPECT_FALSE(Decimal::Parse("-").ok());
}

TEST(Decimal, Arithmetic) {
  struct Case {
    char op;
    const char* a;
    const char* b;
    const char* result;  // nullptr: fails
  };
  // Quotients round to 28 places, so 2 / 3 ends in 7. A sum that rounds back into range is no
  // overflow: the maximum plus 0.4 is the maximum, plus 1 it fails. The product 1e-13 * 1e-15 is
  // the smallest step, 1e-28; ten times less rounds to zero. A remainder takes the dividend's
  // sign.
  const Case cases[] = {
      {'+', "0.1", "0.2", "0.3"},
      {'+', "1.5", "-2.25", "-0.75"},
      {'-', "1", "2", "-1"},
      {'*', "1.5", "1.5", "2.25"},
      {'*', "-2", "0", "0"},
      {'/', "7", "2", "3.5"},
      {'/', "1", "4", "0.25"},
      {'/', "1", "3", "0.3333333333333333333333333333"},
      {'/', "2", "3", "0.6666666666666666666666666667"},
      {'/', "1", "0", nullptr},
      {'/', "10", "0.1", "100"},
      {'%', "-7", "2", "-1"},
      {'%', "7", "-2", "1"},
      {'%', "7.5", "2", "1.5"},
      {'%', "1", "0", nullptr},
      {'+', "79228162514264337593543950335", "1", nullptr},
      {'*', "79228162514264337593543950335", "2", nullptr},
      {'+', "79228162514264337593543950335", "0.4", "79228162514264337593543950335"},
      {'*', "0.0000000000001", "0.000000000000001", "0.0000000000000000000000000001"},
      {'*', "0.00000000000001", "0.000000000000001", "0.0000000000000000000000000000"},
      {'/', "79228162514264337593543950335", "0.5", nullptr},
  };
  for (const Case& c : cases) {
    Result<Decimal> r = c.op == '+'   ? Decimal::Add(D(c.a), D(c.b))
                        : c.op == '-' ? Decimal::Subtract(D(c.a), D(c.b))
                        : c.op == '*' ? Decimal::Multiply(D(c.a), D(c.b))
                        : c.op == '/' ? Decimal::Divide(D(c.a), D(c.b))
                                      : Decimal::Remainder(D(c.a), D(c.b));
    std::string label = std::string(c.a) + c.op + c.b;
    // Must come before the value is read: a failing case has neither a value in r nor a text for
    // D.
    if (!c.result) {
      EXPECT_FALSE(r.ok()) << label;
      continue;
    }
    ASSERT_TRUE(r.ok()) << label;
    // Compare ignores scale, so 10 / 0.1 matches "100" however many trailing zeros the quotient
    // carries.
    EXPECT_EQ(Decimal::Compare(r.value(), D(c.result)), 0) << label << " = " << r.value().ToString();
  }
}

TEST(Decimal, CompareByValue) {
  EXPECT_EQ(Decimal::Compare(D("1.0"), D("1.00")), 0);
  EXPECT_FALSE(D("1.0") == D("1.00"));  // representation differs
  EXPECT_EQ(Decimal::Compare(D("-0"), D("0.000")), 0);
  EXPECT_EQ(Decimal::Compare(D("-1"), D("0.5")), -1);
  EXPECT_EQ(Decimal::Compare(D("-1"), D("-2")), 1);
  // Both have the same 64 bits set, so the sign has to survive the conversion for the order to
  // come out right.
  EXPECT_EQ(Decimal::Compare(Decimal::FromUInt64(UINT64_MAX), Decimal::FromInt64(-1)), 1);
}

TEST(Decimal, BinaryFloatingPoint) {
  EXPECT_EQ(Decimal::FromDouble(0.1).value().ToString(), "0.1");
  EXPECT_EQ(Decimal::FromDouble(3.99).value().ToString(), "3.99");
  EXPECT_EQ(Decimal::FromDouble(1.0 / 3).value().ToString(), "0.333333333333333");
  EXPECT_EQ(Decimal::FromDouble(1234567890123456789.0).value().ToString(), "1234567890123460000");
  // Too small rounds to a plain zero, without the 28 places Parse leaves; too large, as 1e30
  // below, fails.
  EXPECT_EQ(Decimal::FromDouble(1e-30).value().ToString(), "0");
  EXPECT_EQ(Decimal::FromFloat(0.1f).value().ToString(), "0.1");
  EXPECT_EQ(Decimal::FromFloat(1.0f / 3).value().ToString(), "0.3333333");
  EXPECT_FALSE(Decimal::FromDouble(NAN).ok());
  EXPECT_FALSE(Decimal::FromDouble(INFINITY).ok());
  EXPECT_FALSE(Decimal::FromDouble(1e30).ok());
  EXPECT_FALSE(Decimal::FromDouble(-79228162514264337593543950336.0).ok());
  // Binary 0.1 + 0.2 is not the double 0.3; the decimal sum is exactly 0.3 and converts back to
  // the double nearest to it.
  EXPECT_EQ(Decimal::Add(Decimal::FromDouble(0.1).value(), Decimal::FromDouble(0.2).value()).value().ToDouble(), 0.3);
  EXPECT_EQ(D("0.1").ToFloat(), 0.1f);
  EXPECT_EQ(D("-2.5").ToDouble(), -2.5);
  EXPECT_EQ(D("79228162514264337593543950335").ToDouble(), 79228162514264337593543950335.0);
}

// Doubles become the decimal of their 15 significant digits, short fractions and long ones alike.
TEST(Decimal, DoublesTakeTheirFifteenSignificantDigits) {
  // The noise of binary arithmetic lies beyond the 15th digit: 4.35 * 100 is 434.99999999999994 as
  // a double and rounds to 435.000000000000, whose trailing zeros are dropped.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12345.5, "12345.5"},
      {-0.25, "-0.25"},
      {0.1 + 0.2, "0.3"},
      {1e-7, "0.0000001"},
      {0.000123, "0.000123"},
      {123456789.123, "123456789.123"},
      {99999999999999.9, "99999999999999.9"},
      {1.23456789012345, "1.23456789012345"},
      {2.0 / 3, "0.666666666666667"},
      {-1234.5678 * 3, "-3703.7034"},
      {1.0000000000000002, "1"},
      {0.1 * 3, "0.3"},
      {4.35 * 100, "435"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decimal::FromDouble(c.value).value().ToString(), c.text) << c.value;
}

TEST(Decimal, Integers) {
  // Conversion cuts toward zero and does not round.
  EXPECT_EQ(D("3.99").ToInt64().value(), 3);
  EXPECT_EQ(D("-3.99").ToInt64().value(), -3);
  EXPECT_EQ(Decimal::FromInt64(INT64_MIN).ToInt64().value(), INT64_MIN);
  EXPECT_FALSE(D("9223372036854775808").ToInt64().ok());
  EXPECT_EQ(D("18446744073709551615").ToUInt64().value(), UINT64_MAX);
  EXPECT_FALSE(D("-1").ToUInt64().ok());
  // The fraction is cut before the range is judged: -0.5 becomes 0 and fits, while -1 does not.
  EXPECT_EQ(D("-0.5").ToUInt64().value(), 0u);
}

}  // namespace
}  // namespace core
