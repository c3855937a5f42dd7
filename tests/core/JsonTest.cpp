// JSON: parsing to Values, errors with line and column, writing, and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Json.h"

namespace core {
namespace {

using Kind = Value::Kind;

// Fixes JSON behaviour in both directions: ParseJson turns text into a Result holding a Value or a
// message with line and column, and ToJson turns Values into compact or indented text. Tables of
// cases cover number kinds, escapes, error positions and values that JSON has no form for, with a
// separate test for the nesting limit. The last test joins the halves: written text must parse to
// an equal Value and be written again unchanged.
TEST(Json, ParsesScalarsToTheRightKinds) {
  // The spelling of a number decides its kind. Whole numbers that fit int64 become Int64, a
  // fraction or exponent makes a Double even for 1.0, and 9223372036854775808, one past the int64
  // maximum, falls over to Double. "-0" is the integer 0, and 1e-400 underflows to 0.0 without an
  // error, while 1e400 is refused in the error table below.
  struct Case {
    const char* text;
    Value expected;
    Kind kind;
  } cases[] = {
      {"null", Value(), Kind::Null},
      {"true", Value(true), Kind::Bool},
      {" false ", Value(false), Kind::Bool},
      {"0", Value(int64_t{0}), Kind::Int64},
      {"-0", Value(int64_t{0}), Kind::Int64},
      {"42", Value(int64_t{42}), Kind::Int64},
      {"-9223372036854775808", Value(std::numeric_limits<int64_t>::min()), Kind::Int64},
      {"9223372036854775807", Value(std::numeric_limits<int64_t>::max()), Kind::Int64},
      {"9223372036854775808", Value(9223372036854775808.0), Kind::Double},
      {"1.5", Value(1.5), Kind::Double},
      {"1.0", Value(1.0), Kind::Double},
      {"-2.5e3", Value(-2500.0), Kind::Double},
      {"1E-2", Value(0.01), Kind::Double},
      {"1e-400", Value(0.0), Kind::Double},
      {"\"\"", Value(""), Kind::String},
      {"\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", Value("a\"b\\c/d\b\f\n\r\t"), Kind::String},
      {"\"\\u0041\\u00e9\\u4E09\"", Value("A\xC3\xA9\xE4\xB8\x89"), Kind::String},
      {"\"\\ud83d\\ude00\"", Value("\xF0\x9F\x98\x80"), Kind::String},
      {"\"\\u0000\"", Value(std::string(1, '\0')), Kind::String},
      {"\"\xE4\xB8\x89\xE5\x9B\xBD\"", Value("\xE4\xB8\x89\xE5\x9B\xBD"), Kind::String},
      {"\xEF\xBB\xBF[]", Value(ValueList{}), Kind::List},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Value> parsed = ParseJson(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    // Checked apart from the value, so the test doesn't depend on how equality treats an Int64 and
    // a Double of the same number.
    EXPECT_EQ(parsed->kind(), c.kind);
    EXPECT_EQ(*parsed, c.expected);
  }
}

TEST(Json, ObjectsKeepDocumentOrderAndNest) {
  Result<Value> parsed = ParseJson(R"({"z": 1, "a": [1, {"k": null}, []], "m": {}, "b": "x"})");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_TRUE(parsed->IsMap());
  std::vector<std::string> keys;
  for (const auto& [key, value] : parsed->AsMap()) {
    EXPECT_TRUE(key.IsString());
    keys.push_back(key.AsString());
  }
  // The order is that of the text, neither sorted nor hashed.
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "b"}));
  const Value* list = parsed->AsMap().Get("a");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(*list, Value(ValueList{int64_t{1}, ValueMap{{"k", Value()}}, ValueList{}}));
}

TEST(Json, ErrorsNameWhatAndWhere) {
  struct Case {
    std::string text;
    // Lines and columns start at 1 and columns count characters, not bytes: in the last row the
    // three-byte character takes one column, which puts x at column 5. Input that ends early is
    // reported one past its last character, a bad literal at its first letter, a bad escape at its
    // backslash and a bad hex digit at the first of the four digits.
    const char* where;
    const char* what;
  } cases[] = {
      {"", "line 1, column 1", "empty document"},
      {"   \n  ", "line 2, column 3", "empty document"},
      {"[1, 2", "line 1, column 6", "end of input in an array"},
      {"[1,]", "line 1, column 4", "expected a value"},
      {"[1 2]", "line 1, column 4", "expected ',' or ']'"},
      {"{\"a\" 1}", "line 1, column 6", "expected ':'"},
      {"{a: 1}", "line 1, column 2", "expected a string key"},
      {"{\"a\": 1,}", "line 1, column 9", "expected a string key"},
      {"{\n  \"a\": 1,\n  \"a\": 2\n}", "line 3, column 3", "duplicate key \"a\""},
      {"01", "line 1, column 1", "leading zero"},
      {"1.", "line 1, column 3", "digits after the decimal point"},
      {"1e", "line 1, column 3", "digits in the exponent"},
      {"-", "line 1, column 2", "incomplete number"},
      {"+1", "line 1, column 1", "unexpected character"},
      {".5", "line 1, column 1", "unexpected character"},
      {"1e400", "line 1, column 1", "number out of range"},
      {"NaN", "line 1, column 1", "unexpected character"},
      {"tru", "line 1, column 1", "invalid literal"},
      {"nul", "line 1, column 1", "invalid literal"},
      {"\"abc", "line 1, column 5", "unterminated string"},
      {"\"a\tb\"", "line 1, column 3", "control character"},
      {"\"\\x\"", "line 1, column 2", "invalid escape"},
      {"\"\\u12G4\"", "line 1, column 4", "invalid hex digit"},
      {"\"\\ud83d\"", "line 1, column 2", "high surrogate without its low surrogate"},
      {"\"\\ud83d\\u0041\"", "line 1, column 2", "high surrogate without its low surrogate"},
      {"\"\\ude00\"", "line 1, column 2", "lone low surrogate"},
      {"\"\xC3\xA9\xFF\"", "line 1, column 3", "malformed UTF-8"},
      {"[1] [2]", "line 1, column 5", "unexpected text after"},
      {"[1] // comment", "line 1, column 5", "unexpected text after"},
      {"{\"k\": 'single'}", "line 1, column 7", "unexpected character"},
      {"\"\xE4\xB8\x89\" x", "line 1, column 5", "unexpected text after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Value> parsed = ParseJson(c.text);
    ASSERT_FALSE(parsed.ok());
    // Both texts are searched for within the message, so its other wording may change freely.
    EXPECT_NE(parsed.error().find(c.where), std::string::npos) << parsed.error();
    EXPECT_NE(parsed.error().find(c.what), std::string::npos) << parsed.error();
  }
}

TEST(Json, DeepNestingFailsCleanlyInsteadOfOverflowingTheStack) {
  // The brackets are never closed, yet the error must be about depth: the limit has to act on the
  // way down, before the end of the input is reached.
  std::string deep(100000, '[');
  Result<Value> parsed = ParseJson(deep);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().find("nesting deeper than 256"), std::string::npos) << parsed.error();

  // The limit is inclusive: 256 open lists parse, 257 don't, and max_depth moves the limit for a
  // single call.
  std::string allowed = std::string(256, '[') + std::string(256, ']');
  EXPECT_TRUE(ParseJson(allowed).ok());
  std::string one_more = std::string(257, '[') + std::string(257, ']');
  EXPECT_FALSE(ParseJson(one_more).ok());
  EXPECT_TRUE(ParseJson(one_more, JsonParseOptions{.max_depth = 300}).ok());
}

TEST(Json, WritesCompactAndPretty) {
  // The integer key 7 has to come out as the string "7", since JSON keys are strings. Valid UTF-8
  // is written as it is, and empty maps and lists stay on one line even in the indented form.
  Value value = ValueMap{{"name", "\xE4\xB8\x89 \"q\"\n"},
                         {"list", ValueList{1, 2.5, true, Value()}},
                         {7, ValueMap{}},
                         {"empty", ValueList{}}};
  EXPECT_EQ(ToJson(value), R"({"name":"三 \"q\"\n","list":[1,2.5,true,null],"7":{},"empty":[]})");
  EXPECT_EQ(ToJson(value, true),
            "{\n"
            "  \"name\": \"三 \\\"q\\\"\\n\",\n"
            "  \"list\": [\n"
            "    1,\n"
            "    2.5,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"7\": {},\n"
            "  \"empty\": []\n"
            "}");
}

TEST(Json, WritesWhatJsonCannotHoldAsNullOrValidText) {
  // 3.0 keeps its ".0", so it reads back as a Double and not as an Int64. The float 0.1f is
  // written with a float's shortest digits, and the Decimal 1250 with scale 2 keeps its trailing
  // zero as 12.50. A byte that isn't UTF-8 becomes U+FFFD. The literals around it are split
  // because a hex escape would otherwise swallow the b that follows.
  struct Case {
    Value value;
    const char* json;
  } cases[] = {
      {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
      {Value(std::numeric_limits<double>::infinity()), "null"},
      {Value(-std::numeric_limits<float>::infinity()), "null"},
      {Value(3.0), "3.0"},
      {Value(1e21), "1e+21"},
      {Value(0.1f), "0.1"},
      {Value(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {Value(Decimal{1250, 0, 0, 2u << 16}), "12.50"},
      {Value(std::string("\x01\x1f")), "\"\\u0001\\u001f\""},
      {Value(std::string("a\xFF"
                         "b")),
       "\"a\xEF\xBF\xBD"
       "b\""},
      {Value(MakeRef<Object>()), "null"},
      {Value(Callable([](std::span<const Value>) { return Value(); })), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToJson(c.value), c.json) << c.value.DebugString();

  Value cycle = Value::MakeList();
  cycle.AsList().push_back(1);
  // The list now contains itself; the inner occurrence is written as null, which ends the
  // recursion.
  cycle.AsList().push_back(cycle);
  EXPECT_EQ(ToJson(cycle), "[1,null]");
  // Drops the list's reference to itself, which would otherwise keep it alive.
  cycle.AsList().clear();
}

TEST(Json, RoundTripsThroughText) {
  // The fifth document has 2 to the power of 64, too large for any 64-bit integer, and a negative
  // zero with a fraction, which stays a Double.
  const char* documents[] = {
      "null",
      "[]",
      "{}",
      R"({"a":[1,-2,3.25,1e-7,"x\u0000y"],"b":{"c":{"d":[true,false,null]}},"e":"\ud83d\ude00"})",
      R"([9223372036854775807,-9223372036854775808,18446744073709551616,0.1,-0.0])",
      R"({"\u4e09\u56fd":"\u5149","tab\t":"line\nbreak"})",
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    Result<Value> first = ParseJson(document);
    ASSERT_TRUE(first.ok()) << first.error();
    for (bool pretty : {false, true}) {
      std::string written = ToJson(*first, pretty);
      Result<Value> second = ParseJson(written);
      ASSERT_TRUE(second.ok()) << second.error() << "\n" << written;
      EXPECT_EQ(*second, *first) << written;
      // Writing must settle after one pass: the text made from the reparsed value is the same,
      // byte for byte.
      EXPECT_EQ(ToJson(*second, pretty), written);
    }
  }
}

}  // namespace
}  // namespace core
