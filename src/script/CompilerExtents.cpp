// Extent finders and the operator splitter: where a statement, argument or group ends, and where an expression
// divides into its two operands (the rank table is the language's precedence).
#include <climits>

#include "script/Compiler.h"

namespace script {

namespace {
// Works on token indices alone: it finds the last token of a statement, argument or group, and the
// operator at which an expression divides. One scanning loop serves four modes and hands keyword
// statements to helpers, which call it back for their parts, so nested statements recurse and a
// per-thread counter limits the depth. Ends are inclusive, and a negative result means that no
// extent was found. For expressions, the splitter first collects the operators outside brackets,
// then the rank table decides which of them binds loosest.
bool IsPunct(const Token& t, const char* text) {
  return t.type == TokenType::PUNCTUATION && t.text == text;
}
}  // namespace

// Expects pos just after an opening brace and returns the token before the brace that closes it,
// or the last token if the list ends first. In a ; { b ; } } from 0, the brace at 6 takes the
// depth to -1 and the result is 5.
int QXqo_Expression_Compiler::FindCodeBlock(const TokenList& tokens, int pos) {
  int depth = 0;
  const int n = static_cast<int>(tokens.size());
  for (int i = pos; i < n; ++i) {
    if (IsPunct(tokens[i], "{")) ++depth;
    if (IsPunct(tokens[i], "}") && --depth < 0) return i - 1;
  }
  return depth != 0 ? -1 : n - 1;
}

namespace {
// Keyword extents nest (while while while ...): past this depth an extent counts as unbalanced.
constexpr int kMaxExtentDepth = 200;
thread_local int extentDepth = 0;
// Counts in the constructor and destructor, so each early return of the scanner also gives its
// level back.
struct ExtentDepth {
  ExtentDepth() { ++extentDepth; }
  ~ExtentDepth() { --extentDepth; }
};
}  // namespace

// Moves pos forward to the first token that is not a comment and reports in depstyle how the
// extent closes: 2 for a leading brace, 1 for a leading bracket, 0 when a separator or an outer
// closer ends it. Keyword statements leave it at 0. The separator itself is not part of the
// extent.
int QXqo_Expression_Compiler::FindCode(const TokenList& tokens, int& pos, int& depstyle, Scan mode) {
  ExtentDepth guard;
  depstyle = 0;
  if (extentDepth > kMaxExtentDepth) return -1;
  int depth = 0;
  bool first = true;
  std::string firstText;
  const int n = static_cast<int>(tokens.size());
  for (int i = pos < 0 ? 0 : pos; i < n; ++i) {
    const Token& t = tokens[i];
    if (t.type == TokenType::COMMENT) continue;
    if (first) {
      first = false;
      pos = i;
      firstText = t.type == TokenType::PUNCTUATION ? t.text : std::string();
      if (mode == Scan::WithoutKeyword) {
        if (firstText == "{") depstyle = 2;
        if (firstText == "(") depstyle = 1;
      } else {
        if (firstText == "{") depstyle = 2;
        if (firstText == "(" || firstText == "[") depstyle = 1;
        if (t.type == TokenType::KEYWORD) {
          // In the block and argument modes the plain scan goes on instead, so the .b of new A().b
          // stays in the extent.
          if (t.text == "new" && mode == Scan::Any) return FindCodeKeyWord_New(tokens, i);
          if (t.text == "for" || t.text == "foreach" || t.text == "while") return FindCodeKeyWord_For(tokens, i);
          if (t.text == "do") return FindCodeKeyWord_Dowhile(tokens, i);
          if (t.text == "if") return FindCodeKeyWord_If(tokens, i);
          if (t.text == "return") return FindCodeKeyWord_Return(tokens, i);
          if (t.text == "try") return FindCodeKeyWord_Try(tokens, i);
        }
      }
    }
    if (t.type != TokenType::PUNCTUATION) continue;
    const std::string& s = t.text;
    if (s == "{") {
      ++depth;
    } else if (s == "}") {
      --depth;
      if (depth == 0 && depstyle == 2) return i;
      // A closer without an opener belongs to the surrounding construct, so the extent ends just
      // before it.
      if (depth < 0) return i - 1;
    } else if (s == "(") {
      ++depth;
    } else if (s == ")") {
      --depth;
      if (depth == 0 && depstyle == 1) {
        // A statement such as (a as B).c(); goes on after its group. Setting depstyle to 0 lets
        // the scan run to the semicolon; without a dot the group is the whole extent.
        if (mode == Scan::InBlock && firstText == "(") {
          if (i + 1 >= n || tokens[i + 1].text != ".") return i;
          depstyle = 0;
          continue;
        }
        // An argument may go on after its leading group: in f((a + b) * c, d) the first one runs
        // to the comma, not to the inner parenthesis.
        if (mode == Scan::InFunc && firstText == "(") {
          depstyle = 0;
          continue;
        }
        if (firstText == "(") return i;
      }
      if (depth < 0) return i - 1;
    } else if ((s == "[" || s == "]") && mode != Scan::WithoutKeyword) {
      if (s == "[") {
        ++depth;
      } else {
        --depth;
        if (depth == 0 && depstyle == 1 && firstText == "[") return i;
        if (depth < 0) return i - 1;
      }
    }
    if (depstyle == 0 && depth == 0 && (s == "," || s == ";")) return i - 1;
  }
  return depth != 0 ? -1 : n - 1;
}

int QXqo_Expression_Compiler::FindCodeAny(const TokenList& tokens, int& pos, int& depstyle) {
  return FindCode(tokens, pos, depstyle, Scan::Any);
}
int QXqo_Expression_Compiler::FindCodeInBlock(const TokenList& tokens, int& pos, int& depstyle) {
  return FindCode(tokens, pos, depstyle, Scan::InBlock);
}
int QXqo_Expression_Compiler::FindCodeAnyInFunc(const TokenList& tokens, int& pos, int& depstyle) {
  return FindCode(tokens, pos, depstyle, Scan::InFunc);
}
int QXqo_Expression_Compiler::FindCodeAnyWithoutKeyword(const TokenList& tokens, int& pos, int& depstyle) {
  return FindCode(tokens, pos, depstyle, Scan::WithoutKeyword);
}

int QXqo_Expression_Compiler::FindCodeKeyWord_For(const TokenList& tokens, int pos) {
  int start = pos + 1, style = 0;
  int header = FindCodeAny(tokens, start, style);
  if (header < 0) return -1;
  int body = header + 1;
  return FindCodeAny(tokens, body, style);
}

int QXqo_Expression_Compiler::FindCodeKeyWord_Dowhile(const TokenList& tokens, int pos) {
  int start = pos + 1, style = 0;
  int body = FindCodeAny(tokens, start, style);
  if (body < 0) return -1;
  int next = body + 1;
  // For a braced body the next token is while, which is scanned as a loop of its own with an empty
  // body. In do { } while (x); the header ends at 6, the semicolon at 7 stops the body scan at
  // once, and the result is 6.
  return FindCodeAny(tokens, next, style);
}

int QXqo_Expression_Compiler::FindCodeKeyWord_If(const TokenList& tokens, int pos) {
  int start = pos + 1, style = 0;
  int condition = FindCodeAny(tokens, start, style);
  if (condition < 0) return -1;
  int branchStart = condition + 1, branchStyle = 0;
  int branch = FindCodeAny(tokens, branchStart, branchStyle);
  if (branch < 0) return -1;
  // A bracketed branch ends on its own closer, but a plain one ends before its semicolon, which
  // has to be stepped over as well. In if (a) b; else c; the branch ends at 4, so else is looked
  // for at 6.
  int next = branchStyle != 0 ? branch + 1 : branch + 2;
  while (next < static_cast<int>(tokens.size()) && tokens[next].type == TokenType::COMMENT) ++next;
  if (next < static_cast<int>(tokens.size()) && tokens[next].Is(TokenType::KEYWORD, "else")) {
    int elseStart = next + 1;
    return FindCodeAny(tokens, elseStart, style);
  }
  return branch;
}

// A try statement ends with its last catch block, so a statement written after it is a statement of its own.
int QXqo_Expression_Compiler::FindCodeKeyWord_Try(const TokenList& tokens, int pos) {
  int start = pos + 1, style = 0;
  int end = FindCodeAny(tokens, start, style);
  const int n = static_cast<int>(tokens.size());
  // Each round moves the end past one more catch. A catch block with no extent makes it negative,
  // which stops the loop and is returned.
  while (end >= 0) {
    int next = end + 1;
    while (next < n && tokens[next].type == TokenType::COMMENT) ++next;
    if (next >= n || !tokens[next].Is(TokenType::KEYWORD, "catch")) return end;
    int header = next + 1;
    int headerEnd = FindCodeAny(tokens, header, style);
    if (headerEnd < 0) return -1;
    int block = headerEnd + 1;
    end = FindCodeAny(tokens, block, style);
  }
  return end;
}

int QXqo_Expression_Compiler::FindCodeKeyWord_Return(const TokenList& tokens, int pos) {
  if (pos + 1 >= static_cast<int>(tokens.size()) || IsPunct(tokens[pos + 1], ";")) return pos;
  // Scanning starts at the keyword itself, in the mode that ignores keywords, or this would call
  // itself forever. As the first token is then not a parenthesis, return (a) + b; runs to the
  // semicolon.
  int start = pos, style = 0;
  return FindCodeAnyWithoutKeyword(tokens, start, style);
}

int QXqo_Expression_Compiler::FindCodeKeyWord_New(const TokenList& tokens, int pos) {
  // Skips new and the type name. After a closing square bracket the scan goes on, to take in the
  // initial values of new int[] { 1, 2 }; for new int[5]; it meets the semicolon and gives the
  // bracket again.
  int start = pos + 2, style = 0;
  int e = FindCodeAny(tokens, start, style);
  if (e < 0 || tokens[e].text != "]") return e;
  int next = e + 1;
  return FindCodeAny(tokens, next, style);
}

// Counts only the kind of bracket found at start; other kinds inside are not checked. A start
// outside the list gives -1, so callers need to test the result only.
int QXqo_Expression_Compiler::FindBlock(const TokenList& tokens, int start) {
  if (start < 0 || start >= static_cast<int>(tokens.size())) return -1;
  if (tokens[start].type != TokenType::PUNCTUATION && logger_) logger_->Log_Error("(script)FindBlock 没有从符号开始");
  const std::string open = tokens[start].text;
  const std::string close = open == "[" ? "]" : open == "(" ? ")" : "}";
  int count = 0;
  for (int i = start; i < static_cast<int>(tokens.size()); ++i) {
    if (tokens[i].type != TokenType::PUNCTUATION) continue;
    if (tokens[i].text == open) {
      ++count;
    } else if (tokens[i].text == close) {
      if (count == 1) return i;
      --count;
    }
  }
  return -1;
}

std::vector<int> QXqo_Expression_Compiler::SplitExpressionWithOp(const TokenList& tokens, int pos, int posend,
                                                                 bool& balanced) {
  std::vector<int> main, statics;
  balanced = true;
  int depth = 0;
  // The index where an operand is expected. An operator found there is a prefix: in a * -b the
  // star at 1 is listed and moves the mark to 2, so the minus at 2 is left out.
  int mark = pos;
  for (int i = pos; i <= posend && i < static_cast<int>(tokens.size()); ++i) {
    const Token& t = tokens[i];
    bool isOperator =
        t.type == TokenType::PUNCTUATION || t.Is(TokenType::KEYWORD, "as") || t.Is(TokenType::KEYWORD, "is");
    if (!isOperator) continue;
    const std::string& s = t.text;
    if (s == "(" && t.type == TokenType::PUNCTUATION) {
      // A parenthesis with a type behind it, at the start or after punctuation, is listed as a
      // cast. The test against posend keeps the look-ahead inside the range.
      if (depth == 0 && (i == pos || tokens[i - 1].type == TokenType::PUNCTUATION) && i < posend &&
          tokens[i + 1].type == TokenType::TYPE)
        main.push_back(i);
      ++depth;
      mark = i + 1;
    } else if (s == "{" && t.type == TokenType::PUNCTUATION) {
      ++depth;
      mark = i + 1;
    } else if (s == "[" && t.type == TokenType::PUNCTUATION) {
      if (depth == 0) main.push_back(i);
      ++depth;
      mark = i + 1;
    } else if ((s == ")" || s == "}" || s == "]") && t.type == TokenType::PUNCTUATION) {
      if (--depth < 0) {
        balanced = false;
        return {};
      }
    } else {
      if (i != mark && i > pos && i < posend && depth == 0) {
        if (s == "." && tokens[i - 1].type == TokenType::TYPE) {
          statics.push_back(i);
        } else {
          main.push_back(i);
        }
      }
      mark = i + 1;
    }
  }
  // A dot after a type name divides the expression only when nothing else does: T.a.b splits at
  // the second dot first, and T.a is left for a later split.
  return main.empty() ? statics : main;
}

int QXqo_Expression_Compiler::Rank(const std::string& op) {
  // A lambda's body runs to the end of its range: (x) => x + 1 is one lambda, the right side of an assignment.
  if (op == "=>") return -2;
  // Assignments bind loosest of all (below ?:), so that `a.b = c ? 1 : 2` stores the conditional's value.
  if (op == "=" || op == "+=" || op == "-=" || op == "*=" || op == "/=" || op == "%=") return -3;
  if (op == "?") return -1;
  // || below &&, as in the C family: a || b && c is a || (b && c).
  if (op == "||") return 2;
  if (op == "&&") return 3;
  if (op == "==" || op == "!=") return 4;
  if (op == "<" || op == ">" || op == "<=" || op == ">=") return 5;
  if (op == "+" || op == "-") return 6;
  if (op == "*" || op == "/" || op == "%") return 7;
  if (op == "(" || op == "is" || op == "as") return 9;
  if (op == "." || op == "[") return 10;
  // Other operators, the colon of a conditional among them, rank above the question mark, so a ? b
  // : c divides at the question mark.
  return 0;
}

int QXqo_Expression_Compiler::GetLowestMathOp(const TokenList& tokens, const std::vector<int>& list) {
  int best = INT_MAX;
  int result = -1;
  for (int position : list) {
    const std::string& op = tokens[position].text;
    int rank = Rank(op);
    // Assignments and the conditional group from the right: the leftmost of equal rank wins.
    bool rightAssociative = rank < 0;
    // On equal rank the rightmost wins, so a - b - c divides at the second minus into (a - b) - c.
    // Casts need a strictly lower rank: in (A)(B)x the first one stays chosen and is applied last.
    // An empty list gives -1.
    bool take = op == "(" || rightAssociative ? rank < best : rank <= best;
    if (take) {
      best = rank;
      result = position;
    }
  }
  return result;
}

}  // namespace script
