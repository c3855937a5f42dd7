// Compiler entry points, the statement list, the statement dispatcher, the construct compilers and folding.
#include "script/Compiler.h"

#include <cerrno>
#include <cstdlib>

#include "core/Utf.h"
#include "script/CallNodes.h"
#include "script/MemberNodes.h"
#include "script/NativeStack.h"
#include "script/OperatorNodes.h"
#include "script/SType.h"
#include "script/ScriptError.h"
#include "script/ValueNodes.h"

namespace script {

namespace {

// A long chain of a + b + ... nests one level per operator; the native stack left is the real bound.
constexpr int kMaxCompileDepth = 1000000;

// The bounds test lets callers probe positions such as pos + 4 or -1 without checking the list's
// length first; outside the list the answer is false.
bool IsPunct(const TokenList& t, int i, const char* text) {
  return i >= 0 && i < static_cast<int>(t.size()) && t[i].type == TokenType::PUNCTUATION && t[i].text == text;
}
bool IsKind(const TokenList& t, int i, TokenType kind) {
  return i >= 0 && i < static_cast<int>(t.size()) && t[i].type == kind;
}
bool IsKeyword(const TokenList& t, int i, const char* text) {
  return i >= 0 && i < static_cast<int>(t.size()) && t[i].type == TokenType::KEYWORD && t[i].text == text;
}

template <typename T>
std::shared_ptr<T> Over(std::shared_ptr<T> node, const TokenList& t, int a, int b) {
  node->tokenBegin = a;
  node->tokenEnd = b;
  node->lineBegin = a >= 0 && a < static_cast<int>(t.size()) ? t[a].line : 0;
  node->lineEnd = b >= 0 && b < static_cast<int>(t.size()) ? t[b].line : 0;
  return node;
}

// Moves only the end of a node's range, for constructs such as `if` whose last token becomes known
// while their parts are compiled.
void Widen(IQXqo_Expression& node, const TokenList& t, int end) {
  node.tokenEnd = end;
  node.lineEnd = end >= 0 && end < static_cast<int>(t.size()) ? t[end].line : 0;
}

// Can return the list's size when nothing but comments remain, so the result must go through the
// bounds-checked tests or be compared with the size before indexing.
int SkipComments(const TokenList& t, int i) {
  while (i < static_cast<int>(t.size()) && t[i].type == TokenType::COMMENT) ++i;
  return i;
}

// Parses an integer literal: decimal, or hexadecimal after "0x".
bool ParseUnsigned(const std::string& text, uint64_t& out) {
  // A bare "0x" is too short to count as hexadecimal; it is read as decimal and fails at the 'x'.
  // An uppercase "0X" fails the same way.
  bool hex = text.size() > 2 && text[0] == '0' && text[1] == 'x';
  const char* begin = text.c_str() + (hex ? 2 : 0);
  if (!*begin) return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good literal.
  errno = 0;
  unsigned long long value = std::strtoull(begin, &end, hex ? 16 : 10);
  // strtoull accepts a sign and would turn "-1" into a huge unsigned number, so signs are refused.
  // The errno test rejects 18446744073709551616, one past the 64-bit range, and the end test
  // rejects trailing characters.
  if (errno != 0 || *end != '\0' || *begin == '-' || *begin == '+') return false;
  out = value;
  return true;
}

// Malformed literals end the compile through Fail, unlike most syntax errors here, which are
// logged and reported with false or null.
[[noreturn]] void FormatError(const Token& token) {
  Fail("数字格式错误:" + token.ToString() + token.SourcePos());
}

// Counts nesting for as long as it is in scope. The recursive compile methods hold one, so deeply
// nested source ends in a script error instead of overflowing the native stack.
struct DepthGuard {
  explicit DepthGuard(int& depth) : depth_(depth) {
    if (++depth_ > kMaxCompileDepth || NativeStackLow()) {
      // The destructor does not run for an object whose constructor throws, so the count is taken
      // back by hand before failing.
      --depth_;
      Fail("表达式嵌套过深");
    }
  }
  ~DepthGuard() { --depth_; }
  int& depth_;
};

}  // namespace

// Joins the tokens from pos to posend inclusive, passing over positions outside the list, so
// callers may hand in ranges that are empty or run past the end.
void QXqo_Expression_Compiler::LogError(const TokenList& tlist, const std::string& text, int pos, int posend) {
  std::string joined;
  for (int i = pos; i <= posend; ++i)
    if (i >= 0 && i < static_cast<int>(tlist.size())) joined += tlist[i].text + " ";
  // The source line of the range's first token makes the message findable in the file.
  int line = pos >= 0 && pos < static_cast<int>(tlist.size()) ? tlist[pos].line : 0;
  if (logger_)
    logger_->Log_Error(text + ":" + joined + "(" + std::to_string(pos) + "-" + std::to_string(posend) + ")" +
                       (line > 0 ? " line " + std::to_string(line) : ""));
}

// Entry point for a list that is exactly one code block. A null result has two meanings: after a
// failure an error has been logged, while source without any statement gives null with only a
// warning.
ExprPtr QXqo_Expression_Compiler::Compile(const TokenList& tlist, QXqo_Environment& content) {
  int end = FindCodeBlock(tlist, 0);
  // `end` is the index of the block's last token, so a list of 10 tokens must give 9. Tokens left
  // over after the block are an error rather than being ignored.
  if (static_cast<int>(tlist.size()) != end + 1) {
    LogError(tlist, "CodeBlock 识别问题,异常结尾", 0, end);
    return nullptr;
  }
  ExprPtr value;
  if (!Compiler_Expression_Block(tlist, content, 0, end, value)) {
    LogError(tlist, "编译失败:", 0, end);
    return nullptr;
  }
  if (!value && logger_) logger_->Log_Warn("编译为null:");
  return value;
}

// Entry point for a single expression over the whole list. An empty list gives end = -1, which
// Compiler_Expression refuses, so it is reported as a failed compile.
ExprPtr QXqo_Expression_Compiler::Compile_NoBlock(const TokenList& tlist, QXqo_Environment& content) {
  int end = static_cast<int>(tlist.size()) - 1;
  ExprPtr value;
  if (!Compiler_Expression(tlist, content, 0, end, value)) {
    LogError(tlist, "编译失败:", 0, end);
    return nullptr;
  }
  if (!value && logger_) logger_->Log_Warn("编译为null:");
  return value;
}

// Cuts the range into statements and compiles them in order. Success with a null value means there
// was nothing to run, as between the braces of `{}`, where the range arrives with pos after
// posend. Callers must therefore test the returned bool and the node separately.
bool QXqo_Expression_Compiler::Compiler_Expression_Block(const TokenList& tlist, QXqo_Environment& content, int pos,
                                                         int posend, ExprPtr& value) {
  DepthGuard guard(depth_);
  value = nullptr;
  std::vector<ExprPtr> statements;
  int lastEnd = pos;
  int cursor = pos;
  while (cursor <= posend) {
    if (IsKind(tlist, cursor, TokenType::COMMENT) || IsPunct(tlist, cursor, ";")) {
      ++cursor;
      continue;
    }
    int start = cursor, style = 0;
    int last = FindCodeInBlock(tlist, start, style);
    // A negative result means no end was found, and the statement takes the rest of the range. The
    // clamp keeps a statement from reaching past the block it is in, for example over the closing
    // brace.
    int end = last < 0 ? posend : std::min(last, posend);
    if (end < start) {
      // A stray "," or closing bracket at statement level: no statement can start here.
      LogError(tlist, "表达式编译失败", start, posend);
      return false;
    }
    ExprPtr node;
    if (style == 2) {
      // Style 2 is a braced block. Its braces are dropped from the range: a block at tokens 4 to 7
      // is compiled from 5 to 6.
      if (!Compiler_Expression_Block(tlist, content, start + 1, end - 1, node)) {
        LogError(tlist, "表达式编译失败", start + 1, end - 1);
        return false;
      }
    } else if (!Compiler_Expression(tlist, content, start, end, node)) {
      LogError(tlist, "表达式编译失败", start, end);
      return false;
    }
    if (node) statements.push_back(node);
    lastEnd = end;
    cursor = end + 1;
  }
  // One statement is returned as itself, without a Block around it, so callers cannot count on
  // getting a Block node.
  if (statements.size() == 1) {
    value = statements[0];
  } else if (statements.size() > 1) {
    // The extent stops at the last compiled statement; trailing semicolons and comments are not
    // part of it.
    auto block = Over(std::make_shared<QXqo_Expression_Block>(), tlist, pos, lastEnd);
    block->children = std::move(statements);
    value = block;
  }
  return true;
}

// The dispatcher for one statement or expression. It finds the first unit, tokens index to a, and
// picks a construct compiler by the unit's first token and shape. If more code follows the unit,
// the whole range is an operator expression and goes to Math, which calls back here for its
// operands. True with a null value is possible, so callers that need an operand test the pointer
// too.
bool QXqo_Expression_Compiler::Compiler_Expression(const TokenList& tlist, QXqo_Environment& content, int pos,
                                                   int posend, ExprPtr& value) {
  DepthGuard guard(depth_);
  value = nullptr;
  if (posend < pos) return false;
  std::vector<ExprPtr> collected;
  int cursor = pos;
  const int n = static_cast<int>(tlist.size());
  while (cursor <= posend && cursor < n) {
    if (IsKind(tlist, cursor, TokenType::COMMENT) || IsPunct(tlist, cursor, ";")) {
      ++cursor;
      continue;
    }
    // A by-reference argument: `out v`, `ref v`, `out T v` spanning exactly the argument.
    if (IsKind(tlist, cursor, TokenType::IDENTIFIER) && (tlist[cursor].text == "out" || tlist[cursor].text == "ref")) {
      // `out` and `ref` are ordinary identifiers to the tokenizer, so they act as markers only
      // when the pattern fills the range exactly: `out v` at 5 to 6, `out int v` at 5 to 7.
      // Otherwise the name is handled like any other.
      bool plain = posend == cursor + 1 && IsKind(tlist, cursor + 1, TokenType::IDENTIFIER);
      bool typed = posend == cursor + 2 && IsKind(tlist, cursor + 1, TokenType::TYPE) &&
                   IsKind(tlist, cursor + 2, TokenType::IDENTIFIER);
      if (plain || typed) {
        TypeHandle define = nullptr;
        if (typed) {
          IQXqo_Type* type = content.GetTypeByKeyword(tlist[cursor + 1].text);
          if (!type) {
            LogError(tlist, "不正确的定义表达式:", cursor, posend);
            return false;
          }
          define = type->type();
        }
        value = Over(std::make_shared<QXqo_Expression_OutArgument>(tlist[posend].text, define), tlist, cursor, posend);
        return true;
      }
    }
    int index = cursor, depstyle = 0;
    int a = FindCodeAny(tlist, index, depstyle);
    // The scan does not know the caller's range, so a unit reaching beyond it is cut at posend.
    if (a > posend) a = posend;
    bool restIsOperator = a < 0;
    // Comments and semicolons after the unit do not count as code. In `(a) + b` at tokens 0 to 4,
    // with the unit `(a)` ending at 2, the `+` at 3 sends 0 to 4 to Math.
    for (int i = a + 1; !restIsOperator && a >= 0 && i <= posend; ++i)
      if (!IsKind(tlist, i, TokenType::COMMENT) && !IsPunct(tlist, i, ";")) restIsOperator = true;
    if (restIsOperator) {
      value = Math(tlist, content, index, posend);
      // An operator expression that yields nothing is an error, never code dropped without a word.
      if (!value) {
        LogError(tlist, "无法识别的表达式:", index, posend);
        return false;
      }
      return true;
    }
    // An empty unit is no error here: the result stays null, and the caller decides whether a
    // value was required.
    if (a < index) return true;
    const Token& first = tlist[index];
    const int off = index + 1;
    auto fail = [&](const char* message, int from, int to) {
      LogError(tlist, message, from, to);
      return false;
    };
    auto collect = [&](ExprPtr node) {
      if (node) collected.push_back(std::move(node));
    };
    if (a == index) {
      if (first.type != TokenType::KEYWORD) {
        // A single token that is not a keyword is a name or a literal. Value has already logged or
        // thrown when it gives null, so no message is added here.
        ExprPtr node = Value(tlist, index);
        if (!node) return false;
        collect(node);
      } else if (first.text == "return") {
        collect(Return(tlist, content, a, a));
      } else if (first.text == "break") {
        collect(Over(std::make_shared<QXqo_Expression_LoopBreak>(), tlist, a, a));
      } else if (first.text == "continue") {
        collect(Over(std::make_shared<QXqo_Expression_LoopContinue>(), tlist, a, a));
      } else if (first.text == "true" || first.text == "false") {
        collect(MakeBoolConstant(first.text == "true"));
      } else if (first.text == "null") {
        collect(std::make_shared<QXqo_Value_Null>());
      }
      cursor = a + 1;
      continue;
    }
    ExprPtr node;
    if (depstyle == 1) {
      // Style 1 is a parenthesised group. Only its inside is compiled; the parentheses have done
      // their grouping and leave no node.
      ExprPtr inner;
      if (!Compiler_Expression(tlist, content, off, a - 1, inner)) return fail("表达式编译失败", off, a - 1);
      collect(inner);
    } else if (first.Is(TokenType::PUNCTUATION, "-") && IsKind(tlist, a, TokenType::VALUE) && a == off) {
      // A minus directly before a literal becomes a negative constant. This is also how the
      // smallest int can be written, since its positive counterpart does not fit an int.
      node = SubValue(tlist, a);
      if (!node) return false;
      collect(node);
    } else if (first.Is(TokenType::PUNCTUATION, "-") || first.Is(TokenType::PUNCTUATION, "!")) {
      node = Unary(tlist, content, index, a, first.text == "!");
      if (!node) return fail("表达式编译失败", off, a);
      collect(node);
    } else if (first.type == TokenType::TYPE && IsKind(tlist, off, TokenType::IDENTIFIER)) {
      // Two tokens, `int x`, are a definition without a value. With `=` at index + 2, at least one
      // token must follow it, hence the test against a.
      if (a == off) {
        node = Define(tlist, content, index, a, false);
      } else if (IsPunct(tlist, index + 2, "=") && index + 2 < a) {
        node = Define(tlist, content, index, a, true);
      } else {
        return fail("无法识别的表达式:", index, a);
      }
      if (!node) return false;
      collect(node);
    } else if (first.type == TokenType::TYPE && IsPunct(tlist, off, "[") && IsPunct(tlist, index + 2, "]") &&
               IsKind(tlist, index + 3, TokenType::IDENTIFIER)) {
      // The name sits after `T [ ]`, at index + 3. If the unit goes on, the next token must be `=`
      // with something after it.
      bool withValue = a != index + 3;
      if (withValue && !(IsPunct(tlist, index + 4, "=") && index + 4 < a)) return fail("无法识别的表达式:", index, a);
      node = DefineArray(tlist, content, index, a, withValue);
      if (!node) return fail("无法识别的数组:", index, a);
      collect(node);
    } else if (first.type == TokenType::TYPE && IsPunct(tlist, off, ".")) {
      // A type name followed by a dot is a static member; Math turns it into one of the static
      // nodes.
      node = Math(tlist, content, index, a);
      if (!node) return fail("无法识别的表达式:", index, a);
      collect(node);
    } else if (first.type == TokenType::IDENTIFIER && a == off) {
      if (!IsPunct(tlist, a, "++") && !IsPunct(tlist, a, "--")) return fail("无法识别的表达式:", index, a);
      // The operator is passed on as its first character: `i++` gives '+', `i--` gives '-'.
      collect(Over(std::make_shared<QXqo_Expression_SelfOp>(first.text, tlist[a].text[0]), tlist, index, a));
    } else if (first.type == TokenType::IDENTIFIER && IsPunct(tlist, off, "=")) {
      node = Set(tlist, content, index, a);
      if (!node) return fail("无法识别的表达式:", index, a);
      collect(node);
    } else if (first.type == TokenType::IDENTIFIER || first.type == TokenType::VALUE ||
               first.type == TokenType::STRING || first.type == TokenType::TYPE) {
      node = Math(tlist, content, index, a);
      if (!node) return fail("无法识别的表达式:", index, a);
      collect(node);
    } else if (first.type != TokenType::KEYWORD) {
      return fail("无法识别的表达式:", index, a);
    } else if (first.text == "for") {
      // The construct compilers return null when their shape does not match; the message is added
      // here, where the full extent of the statement is known.
      if (!(node = For(tlist, content, index, a))) return fail("不可识别的For头:", index, a);
      collect(node);
    } else if (first.text == "foreach") {
      if (!(node = ForEach(tlist, content, index, a))) return fail("不可识别的ForEach头:", index, a);
      collect(node);
    } else if (first.text == "while") {
      if (!(node = While(tlist, content, index, a))) return fail("不可识别的while头:", index, a);
      collect(node);
    } else if (first.text == "do") {
      if (!(node = DoWhile(tlist, content, index, a))) return false;
      collect(node);
    } else if (first.text == "if") {
      if (!(node = If(tlist, content, index, a))) return fail("不可识别的if判断:", index, a);
      collect(node);
    } else if (first.text == "try") {
      if (!(node = Try(tlist, content, index, a))) return false;
      collect(node);
    } else if (first.text == "return") {
      if (!(node = Return(tlist, content, index, a))) return fail("不可识别的return:", index, a);
      collect(node);
    } else if (first.text == "trace") {
      if (!(node = Trace(tlist, content, index, a))) return false;
      collect(node);
    } else if (first.text == "throw") {
      if (!(node = Throw(tlist, content, index, a))) return false;
      collect(node);
    } else if (first.text == "new" && IsKind(tlist, off, TokenType::TYPE)) {
      collect(New(tlist, content, index, posend));
    } else if (first.text == "true" || first.text == "false" || first.text == "null") {
      node = Math(tlist, content, index, a);
      if (!node) return fail("无法识别的表达式:", index, a);
      collect(node);
    } else {
      return fail("无法识别的表达式:", index, a);
    }
    cursor = a + 1;
  }
  // A range with further code after its first unit went to Math above, so at most one node has
  // been collected. None means that the range held nothing that yields a node, which still counts
  // as success.
  if (!collected.empty()) value = collected.back();
  return true;
}

// Makes the node for one token. Null means a token kind that cannot stand alone as a value; a
// literal of the right kind but with bad text throws instead.
ExprPtr QXqo_Expression_Compiler::Value(const TokenList& tlist, int pos) {
  const Token& token = tlist[pos];
  switch (token.type) {
    case TokenType::IDENTIFIER:
      return Over(std::make_shared<QXqo_Expression_GetValue>(token.text), tlist, pos, pos);
    case TokenType::TYPE: {
      // A type name used as a value is read as a plain name by its last part: "A.B.C" reads C.
      size_t dot = token.text.rfind('.');
      std::string name = dot == std::string::npos ? token.text : token.text.substr(dot + 1);
      return Over(std::make_shared<QXqo_Expression_GetValue>(name), tlist, pos, pos);
    }
    case TokenType::VALUE: {
      const std::string& text = token.text;
      // Hexadecimal digits include f, so a text with an x is left for the integer parser: 0x1f is
      // 31, not a float.
      if (!text.empty() && text.back() == 'f' && text.find('x') == std::string::npos) {
        char* end = nullptr;
        std::string digits = text.substr(0, text.size() - 1);
        float f = std::strtof(digits.c_str(), &end);
        // The suffix is already cut off, so anything strtof leaves unread is an error, and so is a
        // lone "f".
        if (digits.empty() || *end) FormatError(token);
        return MakeFloatConstant(f);
      }
      if (text.find('.') != std::string::npos) {
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        if (*end) FormatError(token);
        return MakeDoubleConstant(d);
      }
      if (text.find('\'') != std::string::npos) {
        std::u16string units = core::Utf8ToUtf16Lossy(text);
        // The token keeps its quotes: 'a' is three UTF-16 units and the character is unit 1. Fewer
        // than three means that nothing stands between the quotes.
        if (units.size() < 3) FormatError(token);
        return MakeCharConstant(units[1]);
      }
      uint64_t value = 0;
      if (!ParseUnsigned(text, value)) FormatError(token);
      // A literal keeps its value: beyond int it becomes a long (or ulong), never a wrapped int.
      if (value <= static_cast<uint64_t>(INT32_MAX)) return MakeIntConstant(static_cast<int32_t>(value));
      // Here 2147483647 has already become an int; 2147483648 becomes a long, and
      // 9223372036854775808 falls through to ulong.
      if (value <= static_cast<uint64_t>(INT64_MAX)) return MakeLongConstant(static_cast<int64_t>(value));
      return std::make_shared<QXqo_Value_Value>(QXType::Of(types::ULong()), core::Value(value));
    }
    case TokenType::STRING:
      // Token lists come from packages too: a string token without its quotes is malformed input.
      if (token.text.size() < 2) FormatError(token);
      // Only the first and last characters, the quotes, are removed; the text between them is
      // taken as it stands.
      return MakeStringConstant(token.text.substr(1, token.text.size() - 2));
    default:
      if (logger_) logger_->Log_Error("无法识别的简单表达式" + token.ToString());
      return nullptr;
  }
}

// Builds the negative of a literal at compile time. The positive constant is made first, so its
// type has been chosen by magnitude before the sign is applied, and the two limits below need
// correcting.
ExprPtr QXqo_Expression_Compiler::SubValue(const TokenList& tlist, int pos) {
  const Token& token = tlist[pos];
  if (token.type != TokenType::VALUE) {
    if (logger_) logger_->Log_Error("无法识别的简单表达式" + token.ToString());
    return nullptr;
  }
  ExprPtr positive = Value(tlist, pos);
  auto* constant = dynamic_cast<QXqo_Value_Value*>(positive.get());
  if (!constant) return nullptr;
  const core::Value& v = constant->value_value;
  switch (v.kind()) {
    case core::Value::Kind::Float:
      return MakeFloatConstant(-v.AsFloat());
    case core::Value::Kind::Double:
      return MakeDoubleConstant(-v.AsDouble());
    case core::Value::Kind::Int32:
      // Cannot overflow: literals carry no sign, so the value lies between 0 and INT32_MAX.
      return MakeIntConstant(-v.AsInt32());
    case core::Value::Kind::Int64:
      // 2147483648 was read as a long because it does not fit an int, but -2147483648 does.
      // Without this case the smallest int would have type long.
      if (v.AsInt64() == static_cast<int64_t>(INT32_MAX) + 1) return MakeIntConstant(INT32_MIN);
      return MakeLongConstant(-v.AsInt64());
    case core::Value::Kind::UInt64:
      // The same step at the edge of long: only 9223372036854775808 has a negative that fits, and
      // a larger literal is a format error.
      if (v.AsUInt64() == static_cast<uint64_t>(INT64_MAX) + 1) return MakeLongConstant(INT64_MIN);
      FormatError(token);
    case core::Value::Kind::UInt32: {  // a char literal
      // A character is not folded; the node negates it when the script runs.
      auto node = std::make_shared<QXqo_Expression_NegativeValue>();
      node->children.push_back(positive);
      return node;
    }
    default:
      return nullptr;
  }
}

ExprPtr QXqo_Expression_Compiler::Unary(const TokenList& tlist, QXqo_Environment& content, int pos, int posend,
                                        bool logic) {
  // "-" and "!" bind to their own operand: when a looser operator follows, the whole range is that operator's.
  bool balanced = true;
  // Looks for an operator in the whole range, not just behind the sign. In `-a + b` the `+` takes
  // the range, and its left operand `-a` comes back here shorter, so the result is (-a) + b rather
  // than -(a + b).
  std::vector<int> splits = SplitExpressionWithOp(tlist, pos, posend, balanced);
  int split = GetLowestMathOp(tlist, splits);
  if (split >= 0 && Rank(tlist[split].text) < 8) return Math(tlist, content, pos, posend);
  int start = pos + 1, style = 0;
  int end = FindCodeAny(tlist, start, style);
  if (end > posend) end = posend;  // an operand inside a larger expression ends with its range
  ExprPtr operand;
  // The operand must fill the rest of the range exactly. Tokens left over, or an operand that
  // yields no node, make the expression an error instead of being dropped.
  if (end != posend || !Compiler_Expression(tlist, content, start, posend, operand) || !operand) {
    LogError(tlist, logic ? "无法识别的取反表达式:" : "无法识别的负号表达式:", start, posend);
    return nullptr;
  }
  ExprPtr node = logic ? ExprPtr(Over(std::make_shared<QXqo_Expression_NegativeLogic>(), tlist, pos, posend))
                       : ExprPtr(Over(std::make_shared<QXqo_Expression_NegativeValue>(), tlist, pos, posend));
  node->listParam()->push_back(operand);
  return node;
}

// Compiles `T name` or `T name = value`, with the name at pos + 1 and the value from pos + 3. The
// node has a child only when there is an initial value, so an empty child list means a plain
// definition.
ExprPtr QXqo_Expression_Compiler::Define(const TokenList& tlist, QXqo_Environment& content, int pos, int posend,
                                         bool withValue) {
  const std::string& typeName = tlist[pos].text;
  IQXqo_Type* type = typeName == "bool" ? content.GetTypeByKeyword("bool") : content.GetTypeByKeyword(typeName);
  if (!type) {
    LogError(tlist, "不正确的定义表达式:", pos, posend);
    return nullptr;
  }
  auto node = Over(std::make_shared<QXqo_Expression_Define>(tlist[pos + 1].text, type->type()), tlist, pos, posend);
  if (withValue) {
    int start = SkipComments(tlist, pos + 3);
    ExprPtr initial;
    // Success without a node is refused too: something written after `=` has to produce a value.
    if (!Compiler_Expression(tlist, content, start, posend, initial) || !initial) {
      LogError(tlist, "不正确的定义表达式:", pos, posend);
      return nullptr;
    }
    node->children.push_back(initial);
  }
  return node;
}

// The array counterpart of Define, with tokens `T [ ] name = value`: the name at pos + 3, the
// value from pos + 5. The array type is looked up under its own keyword, such as "int[]", so
// knowing `int` is not enough.
ExprPtr QXqo_Expression_Compiler::DefineArray(const TokenList& tlist, QXqo_Environment& content, int pos, int posend,
                                              bool withValue) {
  IQXqo_Type* type = content.GetTypeByKeyword(tlist[pos].text + "[]");
  if (!type) return nullptr;
  auto node = Over(std::make_shared<QXqo_Expression_Define>(tlist[pos + 3].text, type->type()), tlist, pos, posend);
  if (withValue) {
    ExprPtr initial;
    if (!Compiler_Expression(tlist, content, SkipComments(tlist, pos + 5), posend, initial) || !initial) {
      LogError(tlist, "不正确的定义表达式:", pos, posend);
      return nullptr;
    }
    node->children.push_back(initial);
  }
  return node;
}

// Compiles `name = value`, where the dispatcher has already seen `=` at pos + 1. The node keeps
// the name and has the value as its one child.
ExprPtr QXqo_Expression_Compiler::Set(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  auto node = Over(std::make_shared<QXqo_Expression_SetValue>(tlist[pos].text), tlist, pos, posend);
  int start = SkipComments(tlist, pos + 2);
  ExprPtr value;
  if (!Compiler_Expression(tlist, content, start, posend, value) || !value) {
    LogError(tlist, "不正确的定义表达式:", pos, posend);
    return nullptr;
  }
  node->children.push_back(value);
  return node;
}

// Compiles `name(arguments)`, where posend is the closing parenthesis. For `f(a, b)` at tokens 0
// to 5, the arguments are found at 2 and 4; the next start would be 6, which ends the loop. In
// `f()` start equals posend at once, and the node has no children.
ExprPtr QXqo_Expression_Compiler::Function(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  auto node = Over(std::make_shared<QXqo_Expression_Function>(tlist[pos].text), tlist, pos, posend);
  if (!IsPunct(tlist, pos + 1, "(")) return nullptr;
  int start = pos + 2;
  while (start < posend) {
    int style = 0;
    int end = FindCodeAnyInFunc(tlist, start, style);
    if (end < start || end >= posend) break;
    ExprPtr argument;
    if (!Compiler_Expression(tlist, content, start, end, argument)) return nullptr;
    if (argument) {
      node->children.push_back(argument);
      Widen(*node, tlist, end);
    }
    // end + 1 is the separating comma, so the next argument begins at end + 2.
    start = end + 2;
  }
  return node;
}

// Compiles `new T(...)` and the array forms. The type may be null when the keyword is unknown; the
// node is built regardless and fails when it runs.
ExprPtr QXqo_Expression_Compiler::New(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  if (IsPunct(tlist, pos + 2, "[")) {
    IQXqo_Type* arrayType = content.GetTypeByKeyword(tlist[pos + 1].text + "[]");
    auto node = Over(std::make_shared<QXqo_Expression_FunctionNewArray>(arrayType), tlist, pos, posend);
    // The position after `new T [ ]`. With a length given, it moves below to the token after the
    // closing bracket: in `new int[3] { 1 }` the length ends at 3, so next is 5, the brace.
    int next = pos + 4;
    if (IsPunct(tlist, pos + 3, "]")) {
      // The empty first child holds the place of the length, so elements start at child 1 in both
      // array forms. QXqo_Expression_FunctionNewArray counts on this when it derives the length
      // from the child count.
      node->children.push_back(nullptr);
    } else {
      int start = pos + 3, style = 0;
      int end = FindCodeAny(tlist, start, style);
      ExprPtr size;
      // A missing or bad length throws, since no sensible array node could be built without it.
      if (end < start || !Compiler_Expression(tlist, content, start, end, size) || !size)
        Fail("数组数量无法识别:" + tlist[pos].ToString() + tlist[pos].SourcePos());
      node->children.push_back(size);
      next = end + 2;
    }
    if (IsPunct(tlist, next, "{")) {
      int start = next + 1;
      while (start < posend && !IsPunct(tlist, start, "}")) {
        int style = 0;
        int end = FindCodeAny(tlist, start, style);
        if (end < start) break;
        ExprPtr element;
        if (Compiler_Expression(tlist, content, start, end, element) && element) node->children.push_back(element);
        // Without a comma after an element the list is over, and the loop stops there.
        if (!IsPunct(tlist, end + 1, ",")) break;
        start = end + 2;
      }
    }
    return node;
  }
  if (!IsPunct(tlist, pos + 2, "(")) {
    LogError(tlist, "不支持的表达式:", pos, posend);
    return nullptr;
  }
  IQXqo_Type* type = content.GetTypeByKeyword(tlist[pos + 1].text);
  auto node = Over(std::make_shared<QXqo_Expression_FunctionNew>(type), tlist, pos, posend);
  int start = pos + 3;
  while (start < posend) {
    int style = 0;
    int end = FindCodeAnyInFunc(tlist, start, style);
    if (end < start || end >= posend) break;
    ExprPtr argument;
    if (!Compiler_Expression(tlist, content, start, end, argument)) return nullptr;
    if (argument) node->children.push_back(argument);
    start = end + 2;
  }
  return node;
}

// Compiles `(parameters) => body`. In `(a, b) => a + b` the header ends at e = 4, the parameters
// are at 1 and 3, and the body starts at e + 2 = 6. The children are the parameter block, then the
// body.
ExprPtr QXqo_Expression_Compiler::Lambda(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  int start = pos, style = 0;
  int e = FindCodeAny(tlist, start, style);
  if (e < 0 || style != 1 || !IsPunct(tlist, e + 1, "=>")) return nullptr;
  auto node = Over(std::make_shared<QXqo_Expression_Lambda>(), tlist, pos, posend);
  // Parameters go into a Block even when there are none or just one, because
  // QXqo_Expression_Lambda::Make fails unless child 0 is a Block.
  auto params = Over(std::make_shared<QXqo_Expression_Block>(), tlist, start, e);
  int next = start + 1;
  while (next < e) {
    int paramStart = next, paramStyle = 0;
    int end = FindCodeAny(tlist, paramStart, paramStyle);
    // Keeps the last parameter from swallowing the closing parenthesis at e.
    if (end < paramStart || end >= e) end = e - 1;
    ExprPtr param;
    if (!Compiler_Expression(tlist, content, paramStart, end, param) || !param) break;
    params->children.push_back(param);
    next = end + 2;
  }
  node->children.push_back(params);
  int bodyStart = e + 2, bodyStyle = 0;
  int bodyEnd = FindCodeAny(tlist, bodyStart, bodyStyle);
  if (bodyEnd < 0 || bodyEnd > posend) bodyEnd = posend;
  // Only a braced body ends where the scan says. An expression body runs to the end of the range,
  // so operators after its first unit stay inside the lambda.
  if (bodyStyle != 2) bodyEnd = posend;
  ExprPtr body;
  int from = bodyStyle == 2 ? bodyStart + 1 : bodyStart;
  int to = bodyStyle == 2 ? bodyEnd - 1 : bodyEnd;
  if (!Compiler_Expression_Block(tlist, content, from, to, body)) return nullptr;
  // Pushed even when null, as for `() => {}`, so child 1 exists and stands for an empty body.
  node->children.push_back(body);
  return node;
}

// Turns both `trace(x)` and `trace x` into a call of the function named trace, so no special node
// is needed at run time.
ExprPtr QXqo_Expression_Compiler::Trace(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  if (IsPunct(tlist, pos + 1, "(")) {
    ExprPtr call = Function(tlist, content, pos, posend);
    if (auto* function = dynamic_cast<QXqo_Expression_Function*>(call.get())) function->funcname = "trace";
    return call;
  }
  int start = pos + 1, style = 0;
  // The form without parentheses takes one argument, which must reach the end of the range;
  // otherwise the statement is not recognised.
  if (FindCodeAnyInFunc(tlist, start, style) != posend) return nullptr;
  auto node = Over(std::make_shared<QXqo_Expression_Function>("trace"), tlist, pos, posend);
  ExprPtr argument;
  if (Compiler_Expression(tlist, content, start, posend, argument) && argument) node->children.push_back(argument);
  return node;
}

// A bare `return` arrives with pos equal to posend and gives a node without a child; a returned
// value is child 0.
ExprPtr QXqo_Expression_Compiler::Return(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  auto node = Over(std::make_shared<QXqo_Expression_LoopReturn>(), tlist, pos, posend);
  ExprPtr value;
  if (pos + 1 <= posend && Compiler_Expression(tlist, content, pos + 1, posend, value) && value)
    node->children.push_back(value);
  return node;
}

// Has the same form as Return: the thrown value is child 0, and a bare `throw` leaves the node
// without children.
ExprPtr QXqo_Expression_Compiler::Throw(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  auto node = Over(std::make_shared<QXqo_Expression_Throw>(), tlist, pos, posend);
  ExprPtr value;
  if (pos + 1 <= posend && Compiler_Expression(tlist, content, pos + 1, posend, value) && value)
    node->children.push_back(value);
  return node;
}

// The children are the condition, the branch and, if present, the else branch, so the child count
// tells whether there is an else. The end is widened as parts are found, because the else part
// shows up only after the first branch has been compiled.
ExprPtr QXqo_Expression_Compiler::If(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  auto node = Over(std::make_shared<QXqo_Expression_LoopIf>(), tlist, pos, posend);
  int start = pos + 1, style = 0;
  int end = FindCodeAny(tlist, start, style);
  ExprPtr condition;
  // The condition must be a parenthesised group, style 1. Its parentheses stay in the range, and
  // the dispatcher strips them.
  if (end < 0 || style != 1 || !Compiler_Expression(tlist, content, start, end, condition) || !condition)
    return nullptr;
  Widen(*node, tlist, end);
  node->children.push_back(condition);
  int branchStart = end + 1, branchStyle = 0;
  int branchEnd = FindCodeAny(tlist, branchStart, branchStyle);
  if (branchEnd < 0) return nullptr;
  ExprPtr branch;
  int from = branchStyle == 2 ? branchStart + 1 : branchStart;
  int to = branchStyle == 2 ? branchEnd - 1 : branchEnd;
  if (!Compiler_Expression_Block(tlist, content, from, to, branch)) return nullptr;
  Widen(*node, tlist, branchEnd);
  // An empty branch is pushed as null; leaving it out would move the else branch into its place.
  node->children.push_back(branch);
  // A braced branch ends on its brace, so `else` may follow at once. A single statement ends
  // before its semicolon, which has to be stepped over too: in `if (a) b; else c` the branch ends
  // at 4 and `else` is at 6.
  int next = SkipComments(tlist, branchStyle != 0 ? branchEnd + 1 : branchEnd + 2);
  // An `else` beyond posend does not belong to this statement and is left alone.
  if (next <= posend && IsKeyword(tlist, next, "else")) {
    int elseStart = next + 1, elseStyle = 0;
    int elseEnd = FindCodeAny(tlist, elseStart, elseStyle);
    if (elseEnd < 0) return nullptr;
    ExprPtr otherwise;
    int ef = elseStyle == 2 ? elseStart + 1 : elseStart;
    int et = elseStyle == 2 ? elseEnd - 1 : elseEnd;
    if (!Compiler_Expression_Block(tlist, content, ef, et, otherwise)) return nullptr;
    Widen(*node, tlist, elseEnd);
    node->children.push_back(otherwise);
  }
  return node;
}

namespace {
// The body of a loop or branch: a braced block without its braces, or one statement.
bool BodyRange(const TokenList& tlist, int start, int& from, int& to, int& end) {
  int style = 0;
  end = QXqo_Expression_Compiler::FindCodeAny(tlist, start, style);
  if (end < 0) return false;
  // A braced body at tokens 8 to 12 is compiled from 9 to 11, while `end` stays 12 for the caller
  // to go on from. An empty `{}` gives from greater than to, which Compiler_Expression_Block
  // accepts as nothing to run.
  from = style == 2 ? start + 1 : start;
  to = style == 2 ? end - 1 : end;
  return true;
}
}  // namespace

// The children are the condition, then the body. Both ends come from scanning, and the node is
// widened once the body's end is known.
ExprPtr QXqo_Expression_Compiler::While(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  int start = pos + 1, style = 0;
  int end = FindCodeAny(tlist, start, style);
  if (end < 0) return nullptr;
  auto node = Over(std::make_shared<QXqo_Expression_LoopWhile>(), tlist, pos, end);
  ExprPtr condition;
  if (!Compiler_Expression(tlist, content, start, end, condition) || !condition) return nullptr;
  node->children.push_back(condition);
  int from = 0, to = 0, bodyEnd = 0;
  ExprPtr body;
  if (!BodyRange(tlist, end + 1, from, to, bodyEnd) || !Compiler_Expression_Block(tlist, content, from, to, body))
    return nullptr;
  Widen(*node, tlist, bodyEnd);
  // An empty body stays as a null child, so the node has two children in either case.
  node->children.push_back(body);
  (void)posend;
  return node;
}

// The children follow the source: the body first, then the condition, the reverse of While.
ExprPtr QXqo_Expression_Compiler::DoWhile(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  int from = 0, to = 0, bodyEnd = 0;
  ExprPtr body;
  if (!BodyRange(tlist, pos + 1, from, to, bodyEnd) || !Compiler_Expression_Block(tlist, content, from, to, body))
    return nullptr;
  auto node = Over(std::make_shared<QXqo_Expression_LoopDowhile>(), tlist, pos, bodyEnd);
  node->children.push_back(body);
  int whilePos = SkipComments(tlist, bodyEnd + 1);
  // The body must be followed by `while`, with only comments between; a `do` without it is not
  // compiled.
  if (!IsKeyword(tlist, whilePos, "while")) return nullptr;
  int start = whilePos + 1, style = 0;
  int end = FindCodeAny(tlist, start, style);
  ExprPtr condition;
  if (end < 0 || !Compiler_Expression(tlist, content, start, end, condition) || !condition) return nullptr;
  Widen(*node, tlist, end);
  node->children.push_back(condition);
  (void)posend;
  return node;
}

// The children are the three header parts and then the body. An empty part is kept as null, so the
// positions stay fixed: in `for (; i < 3;)` the condition is still child 1.
ExprPtr QXqo_Expression_Compiler::For(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  int start = pos + 1, style = 0;
  int header = FindCodeAny(tlist, start, style);
  auto node = Over(std::make_shared<QXqo_Expression_LoopFor>(), tlist, pos, posend);
  if (header < 0 || style != 1) return nullptr;
  int part = start + 1;
  // `<=` rather than `<`: with an empty last part, `part` already stands on the closing
  // parenthesis and must still be counted as the third.
  while (part <= header) {
    int partStart = part, partStyle = 0;
    int end = FindCodeAny(tlist, partStart, partStyle);
    // Keeps the last part inside the header; it has no semicolon of its own to stop the scan.
    if (end < 0 || end >= header) end = header - 1;
    ExprPtr value;
    if (end < partStart || !Compiler_Expression(tlist, content, partStart, end, value)) value = nullptr;
    node->children.push_back(value);
    // Steps over the separating semicolon. In `for (int i = 0; i < 3; i++)` the parts end at 5, 9
    // and 12, so they start at 2, 7 and 11.
    part = end + 2;
    if (node->children.size() > 3) return nullptr;
  }
  // Fewer than three parts means a semicolon is missing. More than three has been refused inside
  // the loop, which also bounds it.
  if (node->children.size() != 3) return nullptr;
  int from = 0, to = 0, bodyEnd = 0;
  ExprPtr body;
  if (!BodyRange(tlist, header + 1, from, to, bodyEnd) || !Compiler_Expression_Block(tlist, content, from, to, body))
    return nullptr;
  Widen(*node, tlist, bodyEnd);
  node->children.push_back(body);
  return node;
}

// Splits the header at its first `in`: the loop variable is compiled from the left side and the
// collection from the right. The body is pushed last.
ExprPtr QXqo_Expression_Compiler::ForEach(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  int start = pos + 1, style = 0;
  int header = FindCodeAny(tlist, start, style);
  if (header < 0 || style != 1) return nullptr;
  auto node = Over(std::make_shared<QXqo_Expression_LoopForEach>(), tlist, pos, header);
  int in = -1;
  for (int i = start + 1; i < header; ++i)
    if (IsKeyword(tlist, i, "in")) {
      in = i;
      break;
    }
  if (in < 0) return nullptr;
  ExprPtr variable, collection;
  if (!Compiler_Expression(tlist, content, start + 1, in - 1, variable) ||
      !Compiler_Expression(tlist, content, in + 1, header - 1, collection))
    return nullptr;
  if (variable) node->children.push_back(variable);
  if (collection) node->children.push_back(collection);
  int from = 0, to = 0, bodyEnd = 0;
  ExprPtr body;
  if (!BodyRange(tlist, header + 1, from, to, bodyEnd) || !Compiler_Expression_Block(tlist, content, from, to, body))
    return nullptr;
  Widen(*node, tlist, bodyEnd);
  node->children.push_back(body);
  (void)posend;
  return node;
}

// The children are the try block followed by pairs of catch variable and catch block, so one catch
// gives three children and two give five. Each pass of the loop compiles a block and then looks
// for a further catch header.
ExprPtr QXqo_Expression_Compiler::Try(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  auto node = Over(std::make_shared<QXqo_Expression_LoopTry>(), tlist, pos, posend);
  int cursor = pos + 1;
  while (true) {
    int start = cursor, style = 0;
    int end = FindCodeAny(tlist, start, style);
    ExprPtr block;
    if (end < 0 || style != 2 || !Compiler_Expression_Block(tlist, content, start + 1, end - 1, block)) return nullptr;
    Widen(*node, tlist, end);
    // An empty block is pushed as null, because a dropped one would shift the pairs that follow.
    node->children.push_back(block);
    int next = SkipComments(tlist, end + 1);
    if (end >= posend || next >= static_cast<int>(tlist.size()) || tlist[next].text != "catch") break;
    int headerStart = next + 1, headerStyle = 0;
    int header = FindCodeAny(tlist, headerStart, headerStyle);
    ExprPtr definition;
    // The catch header must be parenthesised and contain a definition; a catch without one fails
    // the whole statement.
    if (header < 0 || headerStyle != 1 ||
        !Compiler_Expression(tlist, content, headerStart + 1, header - 1, definition) || !definition)
      return nullptr;
    Widen(*node, tlist, header);
    node->children.push_back(definition);
    // The next pass starts behind the header, at the catch block.
    cursor = header + 1;
  }
  return node;
}

// Compiles an operator expression by splitting it at its loosest operator, p, and compiling both
// sides through Compiler_Expression, which returns here for nested operators. The loosest operator
// becomes the root, so tighter ones end up deeper in the tree and run first.
ExprPtr QXqo_Expression_Compiler::Math(const TokenList& tlist, QXqo_Environment& content, int pos, int posend) {
  DepthGuard guard(depth_);
  bool balanced = true;
  std::vector<int> splits = SplitExpressionWithOp(tlist, pos, posend, balanced);
  int p = GetLowestMathOp(tlist, splits);
  if (p < 0) {
    // With no operator to split at, the one shape left is a plain call `f(...)`.
    if (IsKind(tlist, pos, TokenType::IDENTIFIER) && IsPunct(tlist, pos + 1, "("))
      return Function(tlist, content, pos, posend);
    return nullptr;
  }
  const std::string op = tlist[p].text;

  // Handled before any operand is compiled, because a parameter list such as `(a, b)` is not an
  // expression of its own.
  if (op == "=>") return Lambda(tlist, content, pos, posend);
  if (op == "." && p == pos + 1 && IsKind(tlist, pos, TokenType::TYPE)) {
    IQXqo_Type* type = content.GetTypeByKeyword(tlist[pos].text);
    ExprPtr member;
    if (!Compiler_Expression(tlist, content, p + 1, posend, member) || !member)
      Fail("不可识别的表达式:" + tlist[p].ToString() + tlist[p].SourcePos());
    // The part after the dot was compiled as if it stood alone, and its node kind now selects the
    // static form. For `int.Parse(s)` it is a call of Parse with child s, rebuilt as a static call
    // on int with the same child.
    if (auto* read = dynamic_cast<QXqo_Expression_GetValue*>(member.get()))
      return Over(std::make_shared<QXqo_Expression_StaticFind>(type, read->value_name), tlist, pos, posend);
    if (auto* call = dynamic_cast<QXqo_Expression_Function*>(member.get())) {
      auto node = Over(std::make_shared<QXqo_Expression_StaticFunction>(type, call->funcname), tlist, pos, posend);
      node->children = call->children;
      return node;
    }
    if (auto* step = dynamic_cast<QXqo_Expression_SelfOp*>(member.get()))
      return Over(std::make_shared<QXqo_Expression_StaticMath>(type, step->value_name, step->mathop), tlist, pos,
                  posend);
    Fail("不可识别的表达式:" + tlist[p].ToString() + tlist[p].SourcePos());
  }
  // The type named at `at`, an array type when `[ ]` follows; `last` is its last token.
  auto typeAt = [&](int at, int& last) -> IQXqo_Type* {
    last = at;
    if (at >= static_cast<int>(tlist.size())) return nullptr;
    if (IsPunct(tlist, at + 1, "[") && IsPunct(tlist, at + 2, "]")) {
      last = at + 2;
      return content.GetTypeByKeyword(tlist[at].text + "[]");
    }
    return content.GetTypeByKeyword(tlist[at].text);
  };
  if (op == "(" && tlist[p].type == TokenType::PUNCTUATION) {
    // An opening parenthesis as the operator is a cast. In `(int[])x` the type starts at 1 and
    // ends at 3, the closing parenthesis is at 4, and the operand starts at 5.
    int typeEnd = p + 1;
    IQXqo_Type* target = typeAt(p + 1, typeEnd);
    ExprPtr operand;
    if (!target || !IsPunct(tlist, typeEnd + 1, ")") ||
        !Compiler_Expression(tlist, content, typeEnd + 2, posend, operand) || !operand) {
      LogError(tlist, "编译表达式失败", p + 1, posend);
      return nullptr;
    }
    auto node = Over(std::make_shared<QXqo_Expression_TypeConvert>(target->type(), true), tlist, pos, posend);
    node->children.push_back(operand);
    return node;
  }
  if (op == "?") {
    // Find the ":" that pairs with this "?", skipping nested conditionals.
    int nested = 0, colon = -1;
    for (int i = p + 1; i <= posend && colon < 0; ++i) {
      // Only split positions count, so a ":" nested inside brackets is not mistaken for the
      // partner.
      if (!splits.empty() && std::find(splits.begin(), splits.end(), i) == splits.end()) continue;
      if (tlist[i].text == "?") ++nested;
      // In `a ? b ? c : d : e`, split at token 1, the inner "?" raises nested to 1, the ":" at 5
      // lowers it to 0, and the ":" at 7 is taken as the partner.
      if (tlist[i].text == ":" && nested-- == 0) colon = i;
    }
    ExprPtr condition, yes, no;
    if (colon < 0) Fail("三元表达式异常" + tlist[p].ToString() + tlist[p].SourcePos());
    if (!Compiler_Expression(tlist, content, pos, p - 1, condition) || !condition ||
        !Compiler_Expression(tlist, content, p + 1, colon - 1, yes) || !yes ||
        !Compiler_Expression(tlist, content, colon + 1, posend, no) || !no) {
      LogError(tlist, "编译表达式失败", p + 1, posend);
      return nullptr;
    }
    auto node = Over(std::make_shared<QXqo_Expression_Math3Value>(), tlist, pos, posend);
    node->children = {condition, yes, no};
    return node;
  }
  ExprPtr left, right;
  // The outcome is not tested at once: each operator below has its own message and range for a bad
  // left side.
  bool leftOk = Compiler_Expression(tlist, content, pos, p - 1, left);
  if (op == "[") {
    ExprPtr key;
    // The bracket pair must close the whole range; the key is what lies between p and posend.
    if (!leftOk || !left || !IsPunct(tlist, posend, "]") ||
        !Compiler_Expression(tlist, content, p + 1, posend - 1, key) || !key) {
      LogError(tlist, "编译表达式失败", p + 1, posend - 1);
      return nullptr;
    }
    auto node = Over(std::make_shared<QXqo_Expression_IndexFind>(), tlist, pos, posend - 1);
    node->children = {left, key};
    return node;
  }
  // The right side names a type and not a value, so this has to come before the right operand is
  // compiled.
  if (op == "as" || op == "is") {
    int typeEnd = p + 1;
    IQXqo_Type* target = typeAt(p + 1, typeEnd);
    if (!leftOk || !left || !target) {
      LogError(tlist, "编译表达式失败", pos, posend);
      return nullptr;
    }
    ExprPtr node =
        op == "as" ? ExprPtr(Over(std::make_shared<QXqo_Expression_TypeConvert>(target->type()), tlist, pos, typeEnd))
                   : ExprPtr(Over(std::make_shared<QXqo_Expression_TypeCheck>(target->type()), tlist, pos, typeEnd));
    node->listParam()->push_back(left);
    return node;
  }
  bool rightOk = Compiler_Expression(tlist, content, p + 1, posend, right);
  if (!leftOk || !rightOk || !left || !right) {
    LogError(tlist, "编译表达式失败", p + 1, posend);
    return nullptr;
  }
  if (op == "=") {
    // The left side was compiled as a read; a store reuses its parts. `a.b = v` turns the read of
    // member b on {a} into a member store of b with children {a, v}.
    if (auto* member = dynamic_cast<QXqo_Expression_MemberFind*>(left.get())) {
      auto node = Over(std::make_shared<QXqo_Expression_MemberSetValue>(member->membername), tlist, pos, posend);
      node->children = {member->children.at(0), right};
      return node;
    }
    if (auto* field = dynamic_cast<QXqo_Expression_StaticFind*>(left.get())) {
      auto node = Over(std::make_shared<QXqo_Expression_StaticSetValue>(field->type, field->staticmembername), tlist,
                       pos, posend);
      node->children = {right};
      return node;
    }
    if (auto* index = dynamic_cast<QXqo_Expression_IndexFind*>(left.get())) {
      auto node = Over(std::make_shared<QXqo_Expression_IndexSetValue>(), tlist, pos, posend);
      // The order target, key, value is the one QXqo_Expression_IndexSetValue evaluates.
      node->children = {index->children.at(0), index->children.at(1), right};
      return node;
    }
    if (auto* read = dynamic_cast<QXqo_Expression_GetValue*>(left.get())) {
      // A store to a plain name inside an expression is the plain assignment.
      auto node = Over(std::make_shared<QXqo_Expression_SetValue>(read->value_name), tlist, pos, posend);
      node->children.push_back(right);
      return node;
    }
    // Whatever is not a member, static member, indexer or variable has no place to store into.
    Fail("非法的Member Set表达式" + left->ToString());
  }
  if (op == ".") {
    // As with static members, the right side was compiled alone and is rebuilt here with the
    // object on its left.
    if (auto* read = dynamic_cast<QXqo_Expression_GetValue*>(right.get())) {
      auto node = Over(std::make_shared<QXqo_Expression_MemberFind>(read->value_name), tlist, pos, posend);
      node->children = {left};
      return node;
    }
    if (auto* call = dynamic_cast<QXqo_Expression_Function*>(right.get())) {
      auto node = Over(std::make_shared<QXqo_Expression_MemberFunction>(call->funcname), tlist, pos, posend);
      // The object becomes child 0 and the arguments follow: `a.f(x)` gives {a, x}, so argument
      // numbers are one less than child numbers.
      node->children.push_back(left);
      for (const ExprPtr& argument : call->children) node->children.push_back(argument);
      return node;
    }
    if (auto* step = dynamic_cast<QXqo_Expression_SelfOp*>(right.get())) {
      auto node =
          Over(std::make_shared<QXqo_Expression_MemberMath>(step->value_name, step->mathop), tlist, pos, posend);
      node->children = {left};
      return node;
    }
    Fail("不可识别的表达式" + left->ToString() + "." + right->ToString());
  }
  if (op == "+=" || op == "-=" || op == "*=" || op == "/=" || op == "%=") {
    // Only a place can take the result: a call's result or a constant would silently drop it.
    if (!dynamic_cast<QXqo_Expression_GetValue*>(left.get()) &&
        !dynamic_cast<QXqo_Expression_MemberFind*>(left.get()) &&
        !dynamic_cast<QXqo_Expression_StaticFind*>(left.get()) &&
        !dynamic_cast<QXqo_Expression_IndexFind*>(left.get())) {
      LogError(
          tlist,
          (filename_.empty() ? "" : filename_ + ": ") + "the target of " + op + " is not a variable, member or indexer",
          pos, posend);
      return nullptr;
    }
    // The first character is the arithmetic to perform: "+=" passes '+'. The left child remains a
    // read node, and an indexer among them writes the result through its StoreBack.
    auto node = Over(std::make_shared<QXqo_Expression_SelfOpWithValue>(op[0]), tlist, pos, posend);
    node->children = {left, right};
    return node;
  }
  if (op == "&&" || op == "||") {
    auto node = Over(std::make_shared<QXqo_Expression_Math2ValueAndOr>(op[0]), tlist, pos, posend);
    node->children = {left, right};
    return node;
  }
  // Compared by full text, because the first character alone cannot tell ">" from ">=".
  static const std::pair<const char*, logictoken> kLogic[] = {{">", logictoken::more},   {">=", logictoken::more_equal},
                                                              {"<", logictoken::less},   {"<=", logictoken::less_equal},
                                                              {"==", logictoken::equal}, {"!=", logictoken::not_equal}};
  for (auto [text, code] : kLogic) {
    if (op == text) {
      auto node = Over(std::make_shared<QXqo_Expression_Math2ValueLogic>(code), tlist, pos, posend);
      node->children = {left, right};
      return node;
    }
  }
  // A separator as the loosest operator belongs to no conditional or argument list. Without this
  // test it would fall through and become arithmetic with the code ':' or ','.
  if (op == ":" || op == ",") {
    LogError(tlist, "编译表达式失败", pos, posend);
    return nullptr;
  }
  // The operators that get here are identified to the node by their first character.
  auto node = Over(std::make_shared<QXqo_Expression_Math2Value>(op[0]), tlist, pos, posend);
  node->children = {left, right};
  return node;
}

// Folds constant parts of a compiled tree and returns the root to use from then on, which may be a
// different node. The folding runs in a fresh content that holds no variables of the script.
ExprPtr QXqo_Expression_Compiler::Optimize(ExprPtr value, QXqo_Environment& env) {
  if (!value) return nullptr;
  QXqo_Content content(&env);
  return OptimizeDepth(std::move(value), content);
}

// Folds children before their parent, so results travel upward: in `1 + 2 * 3` the product becomes
// 6 and the sum then sees two constants and becomes 7. Empty children are skipped but keep their
// positions.
ExprPtr QXqo_Expression_Compiler::OptimizeDepth(ExprPtr expr, QXqo_Content& content) {
  if (auto* children = expr->listParam()) {
    for (ExprPtr& child : *children)
      if (child) child = OptimizeDepth(child, content);
  }
  return OptimizeSingle(std::move(expr), content);
}

// Replaces one node whose children have already been handled. Only binary operators with two
// constant operands and conditionals with a constant condition are changed; other nodes come back
// as they are.
ExprPtr QXqo_Expression_Compiler::OptimizeSingle(ExprPtr expr, QXqo_Content& content) {
  if (!expr) return nullptr;
  bool binary = dynamic_cast<QXqo_Expression_Math2Value*>(expr.get()) ||
                dynamic_cast<QXqo_Expression_Math2ValueAndOr*>(expr.get()) ||
                dynamic_cast<QXqo_Expression_Math2ValueLogic*>(expr.get());
  auto* children = expr->listParam();
  auto constant = [&](size_t i) {
    return children && i < children->size() && (*children)[i] && (*children)[i]->AsConstant();
  };
  if (binary && constant(0) && constant(1)) {
    // Runs the node's own ComputeValue, so the folded value is the one the script would have
    // computed. An operator that fails on its constants fails here, before the script runs.
    ValuePtr result = expr->ComputeValue(content);
    ExprPtr replacement = result->type == handles::Bool()
                              ? MakeBoolConstant(result->value.AsBool())
                              : content.environment()->GetType(result->type)->MakeValue(result->value);
    // The operator's own extent covers the whole folded expression (constants carry none of their own).
    replacement->tokenBegin = expr->tokenBegin;
    replacement->lineBegin = expr->lineBegin;
    replacement->tokenEnd = expr->tokenEnd;
    replacement->lineEnd = expr->lineEnd;
    return replacement;
  }
  if (dynamic_cast<QXqo_Expression_Math3Value*>(expr.get()) && constant(0)) {
    // A constant bool condition leaves just the chosen branch: `true ? 4 : 5` becomes the node for
    // 4. A condition of another type stays in the tree and is dealt with when the script runs.
    ValuePtr condition = (*children)[0]->ComputeValue(content);
    if (condition->type == handles::Bool() && condition->value.IsBool())
      return (*children)[condition->value.AsBool() ? 1 : 2];
  }
  return expr;
}

}  // namespace script
