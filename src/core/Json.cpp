// Strict JSON parser (RFC 8259) producing Values, and the compact and pretty writers.
#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/Utf.h"

namespace core {

namespace {

class Parser {
 public:
  // Keeps a view of the text and a reference to the options, so both must outlive the parser.
  Parser(std::string_view text, const JsonParseOptions& options) : text_(text), options_(options) {}

  Result<Value> Run() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") position_ = 3;  // a byte-order mark may lead a file
    SkipSpace();
    if (AtEnd()) return Error("empty document");
    Value value;
    if (!ParseValue(value, 0)) return Failure{message_};
    SkipSpace();
    if (!AtEnd()) return Error("unexpected text after the JSON value");
    return value;
  }

 private:
  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return text_[position_]; }

  void SkipSpace() {
    while (!AtEnd()) {
      char c = Peek();
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++position_;
    }
  }

  // Records the first error with its line and column (columns count characters, not bytes).
  Failure Error(std::string_view what) { return Error(what, position_); }
  // The first call builds the message and later ones return it unchanged. Line and column come
  // from rescanning the text from its start, a cost paid only on failure. Passing at lets an error
  // name the start of a token that position_ has already left.
  Failure Error(std::string_view what, size_t at) {
    if (message_.empty()) {
      size_t line = 1;
      size_t column = 1;
      for (size_t i = 0; i < at && i < text_.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text_[i]);
        if (c == '\n') {
          ++line;
          column = 1;
        } else if ((c & 0xC0) != 0x80) {
          // UTF-8 continuation bytes (10xxxxxx) do not move the column, so a two-byte character
          // counts once.
          ++column;
        }
      }
      message_ = "JSON error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                 std::string(what);
    }
    return Failure{message_};
  }
  bool Fails(std::string_view what) {
    Error(what);
    return false;
  }

  // Picks the parser by the first character and does not skip space, so callers do that first. out
  // is assigned only on success. depth is the number of containers already open around this value.
  bool ParseValue(Value& out, int depth) {
    if (AtEnd()) return Fails("unexpected end of input, expected a value");
    switch (Peek()) {
      case '{':
        return ParseObject(out, depth);
      case '[':
        return ParseArray(out, depth);
      case '"': {
        std::string text;
        if (!ParseString(text)) return false;
        out = Value(std::move(text));
        return true;
      }
      case 't':
        return ParseWord("true", Value(true), out);
      case 'f':
        return ParseWord("false", Value(false), out);
      case 'n':
        return ParseWord("null", Value(), out);
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber(out);
        return Fails("unexpected character, expected a value");
    }
  }

  bool ParseWord(std::string_view word, Value value, Value& out) {
    // substr stops at the end of the text, so a cut-off "tru" fails the comparison instead of
    // reading on.
    if (text_.substr(position_, word.size()) != word) return Fails("invalid literal");
    position_ += word.size();
    out = std::move(value);
    return true;
  }

  bool Enter(int depth) {
    // depth counts from 0, so max_depth is the number of containers that may be open at once: with
    // 2, [[1]] parses and [[[1]]] fails at the third bracket. This also bounds the recursion.
    if (depth >= options_.max_depth) return Fails("nesting deeper than " + std::to_string(options_.max_depth));
    return true;
  }

  bool ParseArray(Value& out, int depth) {
    if (!Enter(depth)) return false;
    ++position_;
    Value list = Value::MakeList();
    SkipSpace();
    // An empty array is handled here because the loop demands a value on each pass. For the same
    // reason a trailing comma is rejected: [1,] reaches ParseValue at the closing bracket.
    if (!AtEnd() && Peek() == ']') {
      ++position_;
      out = std::move(list);
      return true;
    }
    while (true) {
      SkipSpace();
      Value item;
      if (!ParseValue(item, depth + 1)) return false;
      list.AsList().push_back(std::move(item));
      SkipSpace();
      if (AtEnd()) return Fails("unexpected end of input in an array");
      if (Peek() == ',') {
        ++position_;
        continue;
      }
      if (Peek() == ']') {
        ++position_;
        out = std::move(list);
        return true;
      }
      return Fails("expected ',' or ']' in an array");
    }
  }

  bool ParseObject(Value& out, int depth) {
    if (!Enter(depth)) return false;
    ++position_;
    Value map = Value::MakeMap();
    SkipSpace();
    if (!AtEnd() && Peek() == '}') {
      ++position_;
      out = std::move(map);
      return true;
    }
    while (true) {
      SkipSpace();
      if (AtEnd() || Peek() != '"') return Fails("expected a string key in an object");
      // The key's start is kept because the duplicate check runs after the value has been parsed,
      // when position_ has moved past it.
      size_t key_position = position_;
      std::string key;
      if (!ParseString(key)) return false;
      SkipSpace();
      if (AtEnd() || Peek() != ':') return Fails("expected ':' after an object key");
      ++position_;
      SkipSpace();
      Value item;
      if (!ParseValue(item, depth + 1)) return false;
      if (map.AsMap().Contains(key)) {
        Error("duplicate key \"" + key + "\"", key_position);
        return false;
      }
      map.AsMap().Set(std::move(key), std::move(item));
      SkipSpace();
      if (AtEnd()) return Fails("unexpected end of input in an object");
      if (Peek() == ',') {
        ++position_;
        continue;
      }
      if (Peek() == '}') {
        ++position_;
        out = std::move(map);
        return true;
      }
      return Fails("expected ',' or '}' in an object");
    }
  }

  bool ParseHex4(uint32_t& unit) {
    if (position_ + 4 > text_.size()) return Fails("incomplete \\u escape");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[position_ + static_cast<size_t>(i)];
      unit <<= 4;
      if (c >= '0' && c <= '9')
        unit |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        unit |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        unit |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return Fails("invalid hex digit in a \\u escape");
    }
    position_ += 4;
    return true;
  }

  bool ParseString(std::string& out) {
    ++position_;  // opening quote
    // Each pass copies one run of plain bytes in a single append, then handles what ended it: a
    // closing quote, an escape or an error.
    while (true) {
      size_t run_start = position_;
      while (!AtEnd()) {
        unsigned char c = static_cast<unsigned char>(Peek());
        // The stop bytes are ASCII, which does not occur inside a multi-byte UTF-8 sequence. A run
        // ending here cannot cut a valid character in two, so it can be validated on its own.
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++position_;
      }
      std::string_view run = text_.substr(run_start, position_ - run_start);
      // The result is used as the length of the run's well-formed start, which puts the error on
      // the first bad byte.
      if (size_t valid = ValidUtf8Prefix(run); valid != run.size()) {
        Error("malformed UTF-8 in a string", run_start + valid);
        return false;
      }
      out.append(run);
      if (AtEnd()) return Fails("unterminated string");
      char c = Peek();
      if (c == '"') {
        ++position_;
        return true;
      }
      if (c != '\\') return Fails("control character in a string");
      ++position_;
      if (AtEnd()) return Fails("unterminated string");
      char escape = Peek();
      ++position_;
      switch (escape) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          // position_ is already past the u, so two back is the backslash.
          size_t escape_position = position_ - 2;
          uint32_t unit;
          if (!ParseHex4(unit)) return false;
          if (unit >= 0xDC00 && unit <= 0xDFFF) {
            Error("lone low surrogate in a \\u escape", escape_position);
            return false;
          }
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(position_, 2) != "\\u") {
              Error("high surrogate without its low surrogate", escape_position);
              return false;
            }
            position_ += 2;
            if (!ParseHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) {
              Error("high surrogate without its low surrogate", escape_position);
              return false;
            }
            // Joins the two ten-bit halves: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, which is appended as one code point.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, unit);
          break;
        }
        default:
          Error("invalid escape in a string", position_ - 2);
          return false;
      }
    }
  }

  // Checks the JSON grammar by hand and converts the slice only afterwards, because from_chars
  // also takes forms JSON forbids, such as inf or 01. Numbers with a point or an exponent become
  // doubles, and whole ones become int64_t where they fit.
  bool ParseNumber(Value& out) {
    size_t start = position_;
    auto digits = [&] {
      size_t begin = position_;
      while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++position_;
      return position_ - begin;
    };
    if (Peek() == '-') ++position_;
    if (AtEnd()) return Fails("incomplete number");
    if (Peek() == '0') {
      ++position_;
      // A leading 0 must stand alone: 0 and 0.5 pass, while 01 is reported at the number's start.
      if (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
        Error("leading zero in a number", start);
        return false;
      }
    } else if (digits() == 0) {
      return Fails("invalid number");
    }
    bool integral = true;
    if (!AtEnd() && Peek() == '.') {
      integral = false;
      ++position_;
      if (digits() == 0) return Fails("expected digits after the decimal point");
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      integral = false;
      ++position_;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++position_;
      if (digits() == 0) return Fails("expected digits in the exponent");
    }
    std::string_view number = text_.substr(start, position_ - start);
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // An integer beyond int64_t, such as 9223372036854775808, falls through and becomes the
    // nearest double.
    if (integral) {
      int64_t value;
      auto result = std::from_chars(first, last, value);
      if (result.ec == std::errc() && result.ptr == last) {
        out = Value(value);
        return true;
      }
    }
    double value;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
      // from_chars reports the same code in both directions and leaves value unset, so strtod
      // decides: 1e999 gives infinity and fails, 1e-999 gives 0 and is accepted. strtod needs a
      // terminated string, hence the copy.
      value = std::strtod(std::string(number).c_str(), nullptr);  // under- or overflow: look at which
      if (std::isinf(value)) {
        Error("number out of range", start);
        return false;
      }
    } else if (result.ec != std::errc() || result.ptr != last) {
      Error("invalid number", start);
      return false;
    }
    out = Value(value);
    return true;
  }

  std::string_view text_;
  const JsonParseOptions& options_;
  size_t position_ = 0;
  std::string message_;
};

class Writer {
 public:
  explicit Writer(bool pretty) : pretty_(pretty) {}

  void Write(const Value& value, int depth) {
    switch (value.kind()) {
      // Objects and callables get no JSON form of their own and are written like a real null.
      case Value::Kind::Null:
      case Value::Kind::Object:
      case Value::Kind::Callable:
        out_ += "null";
        return;
      case Value::Kind::Bool:
        out_ += value.AsBool() ? "true" : "false";
        return;
      case Value::Kind::Float:
        WriteDouble(value.AsFloat(), true);
        return;
      case Value::Kind::Double:
        WriteDouble(value.AsDouble(), false);
        return;
      case Value::Kind::Int32:
      case Value::Kind::Int64:
      case Value::Kind::UInt32:
      case Value::Kind::UInt64:
      case Value::Kind::Decimal:
        out_ += value.ToString().value();
        return;
      case Value::Kind::String:
        WriteString(value.AsString());
        return;
      case Value::Kind::List: {
        // The list's address identifies it on the open_ stack, so a list that contains itself is
        // recognised when it comes round again.
        const void* identity = &value.AsList();
        if (!Enter(identity, depth)) return;
        const ValueList& list = value.AsList();
        out_.push_back('[');
        for (size_t i = 0; i < list.size(); ++i) {
          if (i > 0) out_.push_back(',');
          NewLine(depth + 1);
          Write(list[i], depth + 1);
        }
        // An empty list stays [] even in pretty mode; otherwise the closing bracket goes on its
        // own line at the container's own indentation.
        if (!list.empty()) NewLine(depth);
        out_.push_back(']');
        // Pairs with the push in Enter and is skipped when Enter refuses. Once the list is off the
        // stack, a second reference to it from a sibling is written in full and not taken for a
        // cycle.
        open_.pop_back();
        return;
      }
      case Value::Kind::Map: {
        const void* identity = &value.AsMap();
        if (!Enter(identity, depth)) return;
        const ValueMap& map = value.AsMap();
        out_.push_back('{');
        bool first = true;
        for (const auto& [key, item] : map) {
          if (!first) out_.push_back(',');
          first = false;
          NewLine(depth + 1);
          WriteString(key.ToString());
          out_ += pretty_ ? ": " : ":";
          Write(item, depth + 1);
        }
        if (!map.empty()) NewLine(depth);
        out_.push_back('}');
        open_.pop_back();
        return;
      }
    }
  }

  // Moves the text out, so the writer is finished after this call.
  std::string Take() { return std::move(out_); }

 private:
  static constexpr int kMaxDepth = 512;

  // A container already being written (a cycle) or nested too deep is written as null.
  bool Enter(const void* identity, int depth) {
    // A container at depth 512 becomes null, which bounds the recursion; the parser's max_depth
    // plays no part here.
    if (depth >= kMaxDepth) {
      out_ += "null";
      return false;
    }
    for (const void* open : open_)
      if (open == identity) {
        out_ += "null";
        return false;
      }
    open_.push_back(identity);
    return true;
  }

  void NewLine(int depth) {
    if (!pretty_) return;
    out_.push_back('\n');
    out_.append(static_cast<size_t>(depth) * 2, ' ');
  }

  void WriteDouble(double d, bool single) {
    // JSON has no spelling for NaN or the infinities.
    if (!std::isfinite(d)) {
      out_ += "null";
      return;
    }
    char buffer[64];
    // A float is printed from its own type to get its shortest digits: 0.1f gives 0.1, where the
    // widened double would give 0.10000000149011612.
    auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(d))
                         : std::to_chars(buffer, buffer + sizeof buffer, d);
    // For 3.0 the text is 3, which ParseNumber would take for an integer, so the suffix below
    // makes it 3.0. 1e+20 needs none because of its e.
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    out_ += text;
    // Keep the number a fraction on the way back in.
    if (text.find_first_of(".e") == std::string_view::npos) out_ += ".0";
  }

  void WriteString(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out_.push_back('"');
    std::string_view source = text;
    // Declared outside the if because source may view it until the loop ends.
    std::string repaired;
    if (!IsValidUtf8(text)) {
      // Output must stay valid JSON: malformed bytes become U+FFFD.
      repaired = Utf16ToUtf8(Utf8ToUtf16Lossy(text));
      source = repaired;
    }
    // Reading the bytes as unsigned keeps those of 0x80 and above from turning negative where char
    // is signed and passing the c < 0x20 test. They are copied as they are, so non-ASCII text
    // stays unescaped.
    for (unsigned char c : source) {
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\b':
          out_ += "\\b";
          break;
        case '\f':
          out_ += "\\f";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          if (c < 0x20) {
            out_ += "\\u00";
            out_.push_back(kHex[c >> 4]);
            out_.push_back(kHex[c & 15]);
          } else {
            out_.push_back(static_cast<char>(c));
          }
      }
    }
    out_.push_back('"');
  }

  bool pretty_;
  std::string out_;
  std::vector<const void*> open_;
};

}  // namespace

Result<Value> ParseJson(std::string_view text, const JsonParseOptions& options) {
  return Parser(text, options).Run();
}

std::string ToJson(const Value& value, bool pretty) {
  Writer writer(pretty);
  writer.Write(value, 0);
  return writer.Take();
}

}  // namespace core
