// The server's JSON dialect: decoding rules case by case, error positions, and the compact encoder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Value.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using net::JsonCodec;

Value IntList(std::initializer_list<int32_t> items) {
  Value list = Value::MakeList();
  for (int32_t item : items) list.AsList().push_back(item);
  return list;
}

TEST(JsonCodec, DialectCases) {
  struct Case {
    const char* json;
    std::string expected;  // DebugString of the decoded value
    int errorIndex;
  } cases[] = {
      // Number arrays become int32 lists; numbers elsewhere are doubles.
      {"{\"a\":1,\"b\":[1,2,3]}", Value(core::ValueMap{{"a", 1.0}, {"b", IntList({1, 2, 3})}}).DebugString(), -1},
      {"[]", IntList({}).DebugString(), -1},
      // Mixed arrays drop their numbers.
      {"[1,\"x\",2]", Value(core::ValueList{"x"}).DebugString(), -1},
      {"[1,null,true]", Value(core::ValueList{Value(), true}).DebugString(), -1},
      // Halves round to the even neighbour.
      {"[2.5,3.5,-2.5,7.5,0.49]", IntList({2, 4, -2, 8, 0}).DebugString(), -1},
      // Out of the int32 range fails the array; its enclosing object then resumes at the "]" and fails too.
      {"[2147483648]", Value().DebugString(), -1},
      {"{\"a\":[2147483648]}", Value().DebugString(), -1},
      {"{\"a\":[1],\"b\":{\"c\":[-2147483649]}}", Value().DebugString(), -1},
      {"[2147483647.4,-2147483648.5]", IntList({2147483647, -2147483647 - 1}).DebugString(), -1},
      // A space is no token: the member's value fails, so the object does, but not the decode.
      {"{\"a\": 1}", Value().DebugString(), -1},
      // A text that starts with a space fails at position 0.
      {" {\"a\":1}", Value().DebugString(), 0},
      // Tab, line feed and carriage return are whitespace.
      {"\t{\r\n\"a\"\t:\n2}", Value(core::ValueMap{{"a", 2.0}}).DebugString(), -1},
      // Texts spanning lines: line breaks (LF or CRLF) and tabs between any two tokens, a raw line break inside a
      // text kept.
      {"{\n\t\"a\":[1,\r\n2\n],\r\n\t\"b\":{\n\t\t\"c\":true\n\t},\n\t\"d\":\"x\ny\"\n}\n",
       Value(core::ValueMap{{"a", IntList({1, 2})}, {"b", Value(core::ValueMap{{"c", true}})}, {"d", "x\ny"}})
           .DebugString(),
       -1},
      {"[\r\n\"a\",\r\nnull\r\n]", Value(core::ValueList{"a", Value()}).DebugString(), -1},
      // Lines indented with spaces are no exception to the space rule.
      {"{\n  \"a\":1\n}", Value().DebugString(), -1},
      // Commas are optional and may repeat.
      {"{\"a\":1\"b\":2}", Value(core::ValueMap{{"a", 1.0}, {"b", 2.0}}).DebugString(), -1},
      {"{,,\"a\":1,,\"b\":2,}", Value(core::ValueMap{{"a", 1.0}, {"b", 2.0}}).DebugString(), -1},
      {"[,1,,2,]", IntList({1, 2}).DebugString(), -1},
      // Duplicate names: the last value wins.
      {"{\"a\":1,\"a\":\"x\"}", Value(core::ValueMap{{"a", "x"}}).DebugString(), -1},
      // \u arrives as an HTML-style reference; the other escapes as characters; an unknown escape is dropped.
      {"\"\\u4e2d\"", Value("&#x4e2d;").DebugString(), -1},
      {"\"a\\\"b\\\\c\\/d\\n\\t\\q\"", Value("a\"b\\c/d\n\t").DebugString(), -1},
      // A nested value that fails is none; the decode still counts as successful.
      {"{\"a\":{\"name\"}}", Value(core::ValueMap{{"a", Value()}}).DebugString(), -1},
      {"{\"a\":\"open", Value().DebugString(), -1},
      {"{\"a\":\"\\u12\"}", Value().DebugString(), -1},
      // Keywords; units after the first value are ignored.
      {"true", Value(true).DebugString(), -1},
      {"false xyz", Value(false).DebugString(), -1},
      {"null", Value().DebugString(), -1},
      {"-1.5e2", Value(-150.0).DebugString(), -1},
      // A run of number characters that is no number fails the decode after the run.
      {"1-2", Value().DebugString(), 3},
      {"", Value().DebugString(), 0},
      {"nul", Value().DebugString(), 0},
  };
  for (const auto& c : cases) {
    Value value = JsonCodec::Decode(std::string_view(c.json));
    EXPECT_EQ(value.DebugString(), c.expected) << c.json;
    EXPECT_EQ(JsonCodec::getLastErrorIndex(), c.errorIndex) << c.json;
  }
}

TEST(JsonCodec, NumbersOutsideArraysAreDoublesAndIntsInside) {
  Value value = JsonCodec::Decode(std::string_view("{\"n\":3,\"l\":[3]}"));
  ASSERT_TRUE(value.IsMap());
  EXPECT_EQ(value.AsMap().Get("n")->kind(), Value::Kind::Double);
  EXPECT_EQ((*value.AsMap().Get("l")).AsList()[0].kind(), Value::Kind::Int32);
  EXPECT_TRUE(JsonCodec::lastDecodeSuccessful());
}

TEST(JsonCodec, NonAsciiTextDecodesFromUtf16Units) {
  std::u16string text = u"{\"msg\":\"\u4e2d\u6587\"}";
  Value value = JsonCodec::Decode(std::u16string_view(text));
  ASSERT_TRUE(value.IsMap());
  EXPECT_EQ(value.AsMap().Get("msg")->AsString(), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(JsonCodec, ErrorSnippet) {
  JsonCodec::Decode(std::string_view(" 2345678901"));  // 12 units, failing at 0
  EXPECT_EQ(JsonCodec::GetLastErrorSnippet(), " 2345678901");
  JsonCodec::Decode(std::string_view("0123456789012345678901234567890-x"));
  EXPECT_EQ(JsonCodec::getLastErrorIndex(), 32);
  EXPECT_EQ(JsonCodec::GetLastErrorSnippet(), "7890-x");
  JsonCodec::Decode(std::string_view("0123456-89 abcdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(JsonCodec::getLastErrorIndex(), 10);
  EXPECT_EQ(JsonCodec::GetLastErrorSnippet(), "56-89 abcdefghijklmno");
  JsonCodec::Decode(std::string_view("{}"));
  EXPECT_EQ(JsonCodec::GetLastErrorSnippet(), "");
}

TEST(JsonCodec, Encoding) {
  struct Case {
    Value value;
    const char* json;
  } cases[] = {
      {Value(core::ValueMap{{"a", 1}, {"b", "x"}}), "{\"a\":1,\"b\":\"x\"}"},
      {Value("\xE4\xB8\xAD"), "\"\\u4e2d\""},
      {Value("q\"b\\s/\b\t\n\f\r\x01"), "\"q\\\"b\\\\s/\\b\\t\\n\\f\\r\\u0001\""},
      {Value(core::ValueList{1, 2.5, true, Value(), "t"}), "[1,2.5,true,null,\"t\"]"},
      {Value(3.0), "3"},
      {Value(-0.125f), "-0.125"},
      {Value(int64_t{9007199254740993}), "9007199254740993"},
      {Value(core::ValueMap{{7, false}}), "{\"7\":false}"},
      {Value(), "null"},
  };
  for (const auto& c : cases) {
    auto json = JsonCodec::Encode(c.value);
    ASSERT_TRUE(json) << c.json;
    EXPECT_EQ(*json, c.json);
  }
  EXPECT_FALSE(JsonCodec::Encode(Value(core::ValueList{std::nan("")})));
  EXPECT_FALSE(JsonCodec::Encode(Value(core::Callable([](std::span<const Value>) { return Value(); }))));
}

TEST(JsonCodec, PlayerTextCannotAddFields) {
  // A quote, backslash or control character in a text stays inside its string.
  Value command(core::ValueMap{{"func", 5021}, {"notice", "x\",\"func\":1,\"y\":\"\\"}});
  auto json = JsonCodec::Encode(command);
  ASSERT_TRUE(json);
  Value back = JsonCodec::Decode(std::string_view(*json));
  ASSERT_TRUE(back.IsMap());
  EXPECT_EQ(back.AsMap().size(), 2u);
  EXPECT_EQ(back.AsMap().Get("func")->AsDouble(), 5021.0);
  EXPECT_EQ(back.AsMap().Get("notice")->AsString(), "x\",\"func\":1,\"y\":\"\\");
}

TEST(JsonCodec, DeepNestingFailsInsteadOfOverflowingTheStack) {
  // 30,000 levels fit easily in one frame; each would take a stack frame or more.
  auto nested = [](int depth, std::string_view open, std::string_view close, std::string_view inner = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const int limit = JsonCodec::MAX_NESTING;
  struct Case {
    std::string text;
    bool decodes;
  } cases[] = {
      {nested(30000, "[", "]"), false},
      {nested(30000, "{\"a\":", "}", "1"), false},
      {std::string(30000, '['), false},                               // never closed
      {"{\"func\":1,\"x\":" + nested(30000, "[", "]") + "}", false},  // deep below a command
      {nested(limit, "[", "]"), true},
      {nested(limit + 1, "[", "]"), false},
      {nested(limit, "{\"a\":", "}", "1"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 24) + "... (" + std::to_string(c.text.size()) + " bytes)");
    Value value = JsonCodec::Decode(std::string_view(c.text));
    EXPECT_EQ(JsonCodec::lastDecodeSuccessful(), c.decodes);
    if (c.decodes) {
      auto again = JsonCodec::Encode(value);
      ASSERT_TRUE(again) << again.error();  // whatever decodes also encodes
      EXPECT_EQ(*again, c.text);
    } else {
      EXPECT_TRUE(value.IsNull());
    }
  }
  // A value built deeper than a decode allows, or holding itself, is refused rather than recursed into.
  Value deep = Value::MakeList();
  for (int i = 0; i < 2 * limit; ++i) deep = Value(core::ValueList{deep});
  EXPECT_FALSE(JsonCodec::Encode(deep));
  Value loop = Value::MakeList();
  loop.AsList().push_back(loop);
  EXPECT_FALSE(JsonCodec::Encode(loop));
  loop.AsList().clear();
}

}  // namespace
