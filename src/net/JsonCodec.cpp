// JsonCodec: scanner, value parsers with the dialect's failure rules, and the compact encoder.
#include "net/JsonCodec.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Utf.h"
#include "engine/Binding.h"
#include "net/ClassBindings.h"

namespace net {
namespace {

// Decodes UTF-16 JSON text into core::Value trees and writes such trees back as compact ASCII
// text. Decode copies its input into lastDecode, and Parser walks that copy by recursive descent,
// moving one shared index forward with the scanner functions nextToken and lookAhead. Where a
// decode fails, the final index is kept in lastErrorIndex, so the error getters describe the
// latest Decode on the same thread. Encoding runs separately through SerializeValue and leaves
// that state alone.
thread_local std::u16string lastDecode;
// -1 stands for success; any other value is the UTF-16 index where the parser stopped.
thread_local int lastErrorIndex = -1;

// With the space left out, {"a": 1} is broken: the unit after the colon gives TOKEN_NONE, so the
// whole object becomes null.
bool IsWhitespace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r';
}

void EatWhitespace(std::u16string_view json, size_t& index) {
  while (index < json.size() && IsWhitespace(json[index])) ++index;
}

// Needs index <= json.size(), since the subtraction is unsigned. The unit after the word is not
// examined, so "nullx" matches null and leaves the x for the next token.
bool Matches(std::u16string_view json, size_t index, std::u16string_view word) {
  return json.size() - index >= word.size() && json.substr(index, word.size()) == word;
}

// Each parse method takes the index by reference and leaves it where reading stopped, even on
// failure. A method clears success on failure and never sets it to true, so callers pass in a flag
// that already holds true.
class Parser {
 public:
  explicit Parser(std::u16string_view json) : json_(json) {}

  // A malformed number or an unknown token clears the caller's flag and so breaks the enclosing
  // object or array. A broken string, object or array only turns into null, and the container
  // around it reads on from wherever the index stopped.
  core::Value ParseValue(size_t& index, bool& success) {
    switch (JsonCodec::lookAhead(json_, index)) {
      case JsonCodec::TOKEN_STRING: {
        bool ok = true;  // a failed string is none, and does not fail its caller
        core::Value text = ParseString(index, ok);
        return ok ? text : core::Value();
      }
      case JsonCodec::TOKEN_NUMBER:
        return ParseNumber(index, success);
      case JsonCodec::TOKEN_CURLY_OPEN:
      case JsonCodec::TOKEN_SQUARED_OPEN: {
        // Too deep fails every enclosing level too, unlike the dialect's other nested failures.
        if (depth_ >= JsonCodec::MAX_NESTING) tooDeep_ = true;
        if (tooDeep_) {
          success = false;
          return core::Value();
        }
        bool ok = true;
        ++depth_;
        core::Value nested = JsonCodec::lookAhead(json_, index) == JsonCodec::TOKEN_CURLY_OPEN ? ParseObject(index, ok)
                                                                                               : ParseArray(index, ok);
        --depth_;
        // Tested before ok, because a level that merely broke is replaced by null, while the depth
        // failure has to travel up to Decode.
        if (tooDeep_) {
          success = false;
          return core::Value();
        }
        // In [[2e],3] the number 2e breaks the inner array with the index before the first ]. The
        // outer array stores null, takes that ] as its own end and returns a list holding one
        // null; the rest stays unread.
        return ok ? nested : core::Value();
      }
      case JsonCodec::TOKEN_TRUE:
        JsonCodec::nextToken(json_, index);
        return true;
      case JsonCodec::TOKEN_FALSE:
        JsonCodec::nextToken(json_, index);
        return false;
      case JsonCodec::TOKEN_NULL:
        JsonCodec::nextToken(json_, index);
        return core::Value();
      default:
        success = false;
        return core::Value();
    }
  }

 private:
  // Walks the entries of an object or an array from its opening token: commas are skipped and `entry` reads each
  // entry (false: broken). True once `close` is read; false when the text ends first or an entry is broken.
  template <typename Entry>
  bool Entries(size_t& index, int close, Entry&& entry) {
    JsonCodec::nextToken(json_, index);  // { or [
    while (true) {
      const int token = JsonCodec::lookAhead(json_, index);
      if (token == JsonCodec::TOKEN_NONE) return false;
      // Commas are neither required nor counted: [1,,2,] reads the same as [1,2].
      if (token == JsonCodec::TOKEN_COMMA) {
        JsonCodec::nextToken(json_, index);
        continue;
      }
      if (token == close) {
        JsonCodec::nextToken(json_, index);
        return true;
      }
      if (!entry()) return false;
    }
  }

  core::Value ParseObject(size_t& index, bool& success) {
    core::Value table = core::Value::MakeMap();
    const bool read = Entries(index, JsonCodec::TOKEN_CURLY_CLOSE, [&] {
      bool nameOk = true;
      core::Value name = ParseString(index, nameOk);
      // The name is tested first, so a failed name consumes no further token. On success nextToken
      // has already moved past the colon and ParseValue starts right behind it.
      if (!nameOk || JsonCodec::nextToken(json_, index) != JsonCodec::TOKEN_COLON) return false;
      bool valueOk = true;
      core::Value value = ParseValue(index, valueOk);
      if (!valueOk) return false;
      table.AsMap().Set(name.AsString(), std::move(value));  // a later duplicate replaces the value
      return true;
    });
    if (!read) {
      success = false;
      return {};
    }
    return table;
  }

  // Numbers and other elements are collected apart, and the numbers are returned only when nothing
  // else occurred. [2.5,3.5] gives the Int32 list 2, 4, while [1,"a",2] gives a list holding just
  // "a". An empty array gives the empty integer list.
  core::Value ParseArray(size_t& index, bool& success) {
    core::Value integers = core::Value::MakeList();
    core::Value values = core::Value::MakeList();
    const bool read = Entries(index, JsonCodec::TOKEN_SQUARED_CLOSE, [&] {
      bool valueOk = true;
      core::Value value = ParseValue(index, valueOk);
      if (!valueOk) return false;
      if (value.kind() == core::Value::Kind::Double) {
        // The range check applies even to numbers that a mixed array later drops, so [3e9,"a"]
        // fails as a whole.
        auto integer = ToInt32Banker(value.AsDouble());
        if (!integer) return false;
        integers.AsList().push_back(*integer);
      } else {
        values.AsList().push_back(std::move(value));
      }
      return true;
    });
    if (!read) {
      success = false;
      return {};
    }
    return values.AsList().empty() ? integers : values;
  }

  // Rounds to the nearest integer, a half to the even neighbour; out of the int32 range fails.
  static core::Result<int32_t> ToInt32Banker(double value) {
    // The bounds are uneven because ties go to even: 2147483647.5 would round up to 2147483648 and
    // overflow, while -2147483648.5 rounds to -2147483648 and fits. The negated form rejects NaN
    // too, so the cast below stays defined.
    if (!(value < 2147483647.5 && value >= -2147483648.5)) return core::Fail("out of range");
    double rounded = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    return static_cast<int32_t>(rounded);
  }

  // Collects UTF-16 units up to the closing quote and returns them as UTF-8. ParseObject calls
  // this without testing the token first, so whatever unit begins an entry is consumed as the
  // opening quote.
  core::Value ParseString(size_t& index, bool& success) {
    std::u16string text;
    EatWhitespace(json_, index);
    ++index;  // the opening quote, not checked
    while (true) {
      if (index >= json_.size()) {
        success = false;
        return {};
      }
      char16_t c = json_[index++];
      if (c == u'"') break;
      if (c != u'\\') {
        text.push_back(c);
        continue;
      }
      if (index >= json_.size()) {
        success = false;
        return {};
      }
      c = json_[index++];
      switch (c) {
        case u'"':
        case u'\\':
        case u'/':
          text.push_back(c);
          break;
        case u'b':
          text.push_back(u'\b');
          break;
        case u'f':
          text.push_back(u'\f');
          break;
        case u'n':
          text.push_back(u'\n');
          break;
        case u'r':
          text.push_back(u'\r');
          break;
        case u't':
          text.push_back(u'\t');
          break;
        case u'u':
          // Fewer than four units left fails the string; the subtraction cannot wrap because index
          // never passes the end here.
          if (json_.size() - index < 4) {
            success = false;
            return {};
          }
          text += u"&#x";
          text += json_.substr(index, 4);
          text += u";";
          index += 4;
          break;
        default:
          break;  // an unknown escape drops both units
      }
    }
    return core::Utf16ToUtf8(text);
  }

  // Takes the longest run of number characters first and judges it afterwards, so 1-2 is one
  // malformed number and not two tokens.
  core::Value ParseNumber(size_t& index, bool& success) {
    EatWhitespace(json_, index);
    size_t end = index;
    while (end < json_.size() &&
           std::u16string_view(u"0123456789+-.eE").find(json_[end]) != std::u16string_view::npos) {
      ++end;
    }
    std::string run(json_.begin() + static_cast<ptrdiff_t>(index), json_.begin() + static_cast<ptrdiff_t>(end));
    // Moved before the conversion, so a failure is reported behind the bad run and an enclosing
    // container continues from there.
    index = end;
    double number = 0;
    if (!ParseDouble(run, number)) {
      success = false;
      return {};
    }
    return number;
  }

  // [sign] digits [. digits] [e [sign] digits], with at least one digit before the exponent.
  static bool ParseDouble(const std::string& run, double& number) {
    size_t i = 0;
    if (i < run.size() && (run[i] == '-' || run[i] == '+')) ++i;
    // Counts digits on both sides of the point, so "5." passes while "-" and "." fail.
    size_t digits = 0;
    while (i < run.size() && std::isdigit(static_cast<unsigned char>(run[i]))) ++i, ++digits;
    if (i < run.size() && run[i] == '.') {
      ++i;
      while (i < run.size() && std::isdigit(static_cast<unsigned char>(run[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
      ++i;
      if (i < run.size() && (run[i] == '-' || run[i] == '+')) ++i;
      size_t exponent = 0;
      while (i < run.size() && std::isdigit(static_cast<unsigned char>(run[i]))) ++i, ++exponent;
      if (exponent == 0) return false;
    }
    if (i != run.size()) return false;
    // std::from_chars accepts a minus but no leading plus, so a plus is stepped over. The run
    // cannot be empty here, since at least one digit was found.
    const char* begin = run.data() + (run[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, run.data() + run.size(), number);
    // A number too large for a double, such as 1e999, fails here instead of becoming infinity.
    return ec == std::errc() && end == run.data() + run.size() && std::isfinite(number);
  }

  std::u16string_view json_;
  // Containers now open around the current position; with a limit of 256, the 257th nested one
  // fails.
  int depth_ = 0;
  // Never cleared within a parse, so after one overdeep container every enclosing level fails as
  // well.
  bool tooDeep_ = false;
};

// Whole numbers below 1e15 are written without point or exponent, so 3.0 gives 3. Everything else
// takes the shortest text that reads back to the same double: 2.5 stays 2.5 and 1e15 becomes
// 1e+15. The caller has to rule out NaN and infinity.
void SerializeNumber(double value, std::string& out) {
  if (std::floor(value) == value && std::fabs(value) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.0f", value);
    out += buffer;
    return;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

// Appends to out as it goes, so a false return leaves partial text behind that the caller must
// discard, as Encode does.
bool SerializeValue(const core::Value& value, std::string& out, int depth = 0) {
  using Kind = core::Value::Kind;
  if ((value.IsMap() || value.IsList()) && depth >= JsonCodec::MAX_NESTING) return false;
  switch (value.kind()) {
    case Kind::Null:
      out += "null";
      return true;
    case Kind::String:
      JsonCodec::serializeString(core::Utf8ToUtf16Lossy(value.AsString()), out);
      return true;
    case Kind::Map: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.AsMap()) {
        if (!first) out += ',';
        first = false;
        // JSON allows only strings as names, so the key's text is quoted whatever kind the key
        // has.
        JsonCodec::serializeString(core::Utf8ToUtf16Lossy(key.ToString()), out);
        out += ':';
        if (!SerializeValue(member, out, depth + 1)) return false;
      }
      out += '}';
      return true;
    }
    case Kind::List: {
      out += '[';
      bool first = true;
      for (const core::Value& item : value.AsList()) {
        if (!first) out += ',';
        first = false;
        if (!SerializeValue(item, out, depth + 1)) return false;
      }
      out += ']';
      return true;
    }
    case Kind::Bool:
      out += value.AsBool() ? "true" : "false";
      return true;
    case Kind::Int32:
      out += std::to_string(value.AsInt32());
      return true;
    case Kind::Int64:
      out += std::to_string(value.AsInt64());  // exact, where a double would round above 2^53
      return true;
    case Kind::UInt32:
      out += std::to_string(value.AsUInt32());
      return true;
    case Kind::UInt64:
      out += std::to_string(value.AsUInt64());
      return true;
    case Kind::Float:
    case Kind::Double:
    case Kind::Decimal: {
      auto number = value.ToDouble();
      // NaN and infinity have no JSON form and fail the whole encode.
      if (!number || !std::isfinite(*number)) return false;
      SerializeNumber(*number, out);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// Skips whitespace and classifies the next token. Punctuation and words are consumed whole, but
// for a string or number only the first unit is, so the parser detects those with lookAhead and
// reads them from their start. At the end or on an unknown unit the index stays behind the skipped
// whitespace.
int JsonCodec::nextToken(std::u16string_view json, size_t& index) {
  EatWhitespace(json, index);
  if (index >= json.size()) return TOKEN_NONE;
  char16_t c = json[index++];
  switch (c) {
    case u'{':
      return TOKEN_CURLY_OPEN;
    case u'}':
      return TOKEN_CURLY_CLOSE;
    case u'[':
      return TOKEN_SQUARED_OPEN;
    case u']':
      return TOKEN_SQUARED_CLOSE;
    case u',':
      return TOKEN_COMMA;
    case u'"':
      return TOKEN_STRING;
    case u':':
      return TOKEN_COLON;
    case u'-':
    case u'0':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'5':
    case u'6':
    case u'7':
    case u'8':
    case u'9':
      return TOKEN_NUMBER;
    default:
      break;
  }
  // Steps back because the word tests start at the unit just read, and an unknown unit must remain
  // unconsumed.
  --index;
  if (Matches(json, index, u"false")) {
    index += 5;
    return TOKEN_FALSE;
  }
  if (Matches(json, index, u"true")) {
    index += 4;
    return TOKEN_TRUE;
  }
  if (Matches(json, index, u"null")) {
    index += 4;
    return TOKEN_NULL;
  }
  return TOKEN_NONE;
}

// The index is passed by value, so the caller's position does not move, not even over whitespace.
int JsonCodec::lookAhead(std::u16string_view json, size_t index) {
  return nextToken(json, index);
}

// Only the first value is read; text behind it is ignored, so 1}x decodes to 1.
core::Value JsonCodec::Decode(std::u16string_view json) {
  lastDecode.assign(json);
  bool success = true;
  size_t index = 0;
  Parser parser(lastDecode);
  core::Value value = parser.ParseValue(index, success);
  // A broken top-level object, array or string gives null yet counts as successful, because
  // ParseValue does not pass that failure on. An error index is recorded for an unknown or absent
  // first token, a malformed number and too deep nesting.
  lastErrorIndex = success ? -1 : static_cast<int>(index);
  return value;
}

// Error positions refer to the converted UTF-16 text, not to bytes of this argument.
core::Value JsonCodec::Decode(std::string_view utf8) {
  return Decode(core::Utf8ToUtf16Lossy(utf8));
}

bool JsonCodec::lastDecodeSuccessful() {
  return lastErrorIndex == -1;
}
int JsonCodec::getLastErrorIndex() {
  return lastErrorIndex;
}

std::string JsonCodec::GetLastErrorSnippet() {
  if (lastErrorIndex == -1 || lastDecode.empty()) return {};
  const size_t error = static_cast<size_t>(lastErrorIndex);
  const size_t start = error >= 5 ? error - 5 : 0;
  // The error may lie one past the last unit, so the end is clamped; the early return for empty
  // text keeps size() - 1 from wrapping. An error at 20 in 100 units gives units 15 to 35.
  const size_t end = std::min(error + 15, lastDecode.size() - 1);
  if (start > end) return {};
  return core::Utf16ToUtf8(std::u16string_view(lastDecode).substr(start, end - start + 1));
}

void JsonCodec::serializeString(std::u16string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char16_t c : text) {
    switch (c) {
      case u'\b':
        out += "\\b";
        break;
      case u'\t':
        out += "\\t";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\f':
        out += "\\f";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      default:
        if (c >= 32 && c <= 126) {
          out += static_cast<char>(c);
        } else {
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
        }
    }
  }
  out += '"';
}

core::Result<std::string> JsonCodec::Encode(const core::Value& value) {
  std::string out;
  out.reserve(BUILDER_CAPACITY);
  if (!SerializeValue(value, out))
    return core::Fail("JsonCodec: a value of kind " + std::string(core::Value::KindName(value.kind())) +
                      " or inside it cannot be written, or it nests deeper than " + std::to_string(MAX_NESTING));
  return out;
}

// The class binding: the members scripts and calls by name reach.
void BindJsonCodecClass() {
  // The lambda selects the UTF-8 overload, as the name Decode alone is ambiguous.
  engine::binding::RegisterStatics("JsonCodec").Static("Decode", [](std::string_view text) {
    return JsonCodec::Decode(text);
  });
}

}  // namespace net
