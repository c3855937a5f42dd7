// The lexer: first-character rules, look-aheads, and the three rules that fix up the list as it grows.
#include "script/TokenParser.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>

#include "core/Utf.h"
#include "script/ScriptError.h"

namespace script {

// Lexes script text into a flat token list. Parse converts the text to UTF-16 and records its line
// feeds in a Run that lives for that one call, then alternates FindStart, which skips white space,
// with GetToken, which reads one token and returns the index behind it. GetToken and
// LookAheadGeneric call each other to decide whether a `<` after an identifier opens type
// arguments. Before appending a token, Parse may merge it with the ones before it or change its
// kind. Types and keywords steer these choices, so they must be registered before Parse.
std::string_view TokenTypeName(TokenType type) {
  switch (type) {
    case TokenType::UNKNOWN:
      return "UNKNOWN";
    case TokenType::KEYWORD:
      return "KEYWORD";
    case TokenType::PUNCTUATION:
      return "PUNCTUATION";
    case TokenType::IDENTIFIER:
      return "IDENTIFIER";
    case TokenType::TYPE:
      return "TYPE";
    case TokenType::COMMENT:
      return "COMMENT";
    case TokenType::VALUE:
      return "VALUE";
    case TokenType::STRING:
      return "STRING";
  }
  return "UNKNOWN";
}

std::string Token::ToString() const {
  return std::string(TokenTypeName(type)) + "|" + text + "|" + std::to_string(pos);
}

std::string Token::SourcePos() const {
  return "@line" + std::to_string(line) + ",pos" + std::to_string(pos);
}

namespace {

// Deeply nested generic look-aheads ("a<b<c<...") give up past this depth instead of exhausting the stack.
constexpr int kMaxLookAheadDepth = 64;

// Looks at one UTF-16 unit, so the halves of a character beyond U+FFFF are surrogates here and
// never count as letters, digits or punctuation.
int Category(char16_t c) {
  return u_charType(c);
}

bool IsSeparator(char16_t c) {
  int k = Category(c);
  return k == U_SPACE_SEPARATOR || k == U_LINE_SEPARATOR || k == U_PARAGRAPH_SEPARATOR;
}
bool IsWhite(char16_t c) {
  // Line feed, carriage return and tab are control characters in Unicode, not separators, so they
  // have to be named. Other control characters are not white space here.
  return IsSeparator(c) || c == u'\n' || c == u'\r' || c == u'\t';
}
bool IsLetter(char16_t c) {
  int k = Category(c);
  return k == U_UPPERCASE_LETTER || k == U_LOWERCASE_LETTER || k == U_TITLECASE_LETTER || k == U_MODIFIER_LETTER ||
         k == U_OTHER_LETTER;
}
bool IsLetterOrDigit(char16_t c) {
  return IsLetter(c) || Category(c) == U_DECIMAL_DIGIT_NUMBER;
}
bool IsNumber(char16_t c) {
  int k = Category(c);
  return k == U_DECIMAL_DIGIT_NUMBER || k == U_LETTER_NUMBER || k == U_OTHER_NUMBER;
}
bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool IsPunctuation(char16_t c) {
  int k = Category(c);
  return k == U_CONNECTOR_PUNCTUATION || k == U_DASH_PUNCTUATION || k == U_START_PUNCTUATION ||
         k == U_END_PUNCTUATION || k == U_INITIAL_PUNCTUATION || k == U_FINAL_PUNCTUATION || k == U_OTHER_PUNCTUATION;
}

// The escape table shared by strings and characters; 0 when the character after the backslash is not in it.
bool Escape(char16_t after, char16_t& out) {
  switch (after) {
    case u'"':
      out = u'"';
      return true;
    case u'\'':
      out = u'\'';
      return true;
    case u'0':
      // NUL is a valid result, which is why success is told by the return value and not by `out`.
      out = u'\0';
      return true;
    case u'\\':
      out = u'\\';
      return true;
    case u'a':
      out = 0x07;
      return true;
    case u'b':
      out = 0x08;
      return true;
    case u'f':
      out = 0x0C;
      return true;
    case u'n':
      out = u'\n';
      return true;
    case u'r':
      out = u'\r';
      return true;
    case u't':
      out = u'\t';
      return true;
    case u'v':
      out = 0x0B;
      return true;
    default:
      return false;
  }
}

// -1 stands for not found. A start beyond the end is allowed, since skipping an escape at the very
// end of the text leads there.
int IndexOf(const std::u16string& s, char16_t c, size_t from) {
  if (from >= s.size()) return -1;
  size_t at = s.find(c, from);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

void ReplaceAll(std::u16string& s, std::u16string_view from, char16_t to) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, from.size(), from) == 0) {
      out.push_back(to);
      i += from.size();
    } else {
      out.push_back(s[i++]);
    }
  }
  s = std::move(out);
}

}  // namespace

// Indexes in a Run are UTF-16 units of `text`, the same units Token::pos is given in.
struct QXqo_TokenParser::Run {
  std::u16string text;
  std::vector<int> lineFeeds;  // positions of every line feed, ascending
  // Identifier look-aheads already done, by start index: the result does not depend on anything else.
  std::map<int, std::pair<Token, int>> lookAheads;

  int n() const { return static_cast<int>(text.size()); }
  int LineAt(int pos) const {
    return 1 + static_cast<int>(std::lower_bound(lineFeeds.begin(), lineFeeds.end(), pos) - lineFeeds.begin());
  }
};

QXqo_TokenParser::QXqo_TokenParser() {
  set_types({"void", "bool", "int", "uint", "float", "double", "string"});
  set_keywords({"if",        "as",     "is",     "else",    "break",  "continue", "for",     "do",   "while",
                "trace",     "return", "true",   "false",   "null",   "new",      "foreach", "in",   "class",
                "interface", "using",  "public", "private", "static", "try",      "catch",   "throw"});
}

void QXqo_TokenParser::set_types(std::vector<std::string> types) {
  types_ = std::move(types);
  // Built from types_ because the parameter has been moved from by now. types_ keeps the order for
  // callers, typeSet_ answers the lookups, and both must change together.
  typeSet_ = std::unordered_set<std::string>(types_.begin(), types_.end());
}

void QXqo_TokenParser::AddType(const std::string& keyword) {
  if (typeSet_.insert(keyword).second) types_.push_back(keyword);
}

void QXqo_TokenParser::set_keywords(std::vector<std::string> keywords) {
  keywords_ = std::move(keywords);
  keywordSet_ = std::unordered_set<std::string>(keywords_.begin(), keywords_.end());
}

// -1 when only white space is left; GetToken passes that on as its own -1, which ends Parse.
int QXqo_TokenParser::FindStart(Run& run, int pos) const {
  if (pos < 0) return -1;
  while (pos < run.n() && IsWhite(run.text[pos])) ++pos;
  return pos < run.n() ? pos : -1;
}

// Expects `i` at the `<` and appends the argument list to `collected` without white space. True
// once the matching `>` is read, with `next` behind it; on false the caller must ignore
// `collected`, which may hold a partial list.
bool QXqo_TokenParser::LookAheadGeneric(Run& run, int i, int depth, std::u16string& collected, int& next) const {
  const std::u16string& t = run.text;
  int angle = 0;
  while (i < run.n()) {
    char16_t c = t[i];
    if (c == u'<') {
      ++angle;
      collected.push_back(u'<');
      ++i;
    } else if (c == u'>') {
      --angle;
      ++i;
      if (angle == 0) {
        collected.push_back(u'>');
        next = i;
        return true;
      }
    } else {
      int start = FindStart(run, i);
      if (start < 0) return false;
      Token inner;
      // A nested generic comes back from here as one token, so in `a<b<c>>` the inner call returns
      // `b<c>` and this level sees only its own closing `>`.
      int after = GetToken(run, start, inner, depth + 1);
      if (after < 0) return false;
      // Names, types and commas are all that an argument list may hold. In `a < 5` or `a < b && c`
      // the value or operator ends the attempt, and the `<` is lexed later as a comparison.
      if (inner.type == TokenType::IDENTIFIER || inner.type == TokenType::TYPE ||
          inner.Is(TokenType::PUNCTUATION, ",")) {
        collected += core::Utf8ToUtf16Lossy(inner.text);
        i = after;
      } else {
        return false;
      }
    }
  }
  return false;
}

// Reads the token at `start`, which must not be white space, and returns the index behind it, or
// -1 at the end of the text. `depth` counts the generic look-aheads this call is nested in; Parse
// passes 0.
int QXqo_TokenParser::GetToken(Run& run, int start, Token& token, int depth) const {
  token.pos = start;
  token.line = start >= 0 ? run.LineAt(start) : 0;
  token.type = TokenType::UNKNOWN;
  token.text = " ";
  if (start < 0 || start >= run.n()) return -1;
  const std::u16string& t = run.text;
  const int n = run.n();
  auto has = [&](int i) { return i < n; };
  auto set = [&](TokenType type, std::u16string_view text) {
    token.type = type;
    token.text = core::Utf16ToUtf8(text);
  };
  auto punct = [&](std::u16string_view text) {
    set(TokenType::PUNCTUATION, text);
    // The length is that of the operator text, so the caller goes on right behind what was
    // matched.
    return start + static_cast<int>(text.size());
  };
  const char16_t c = t[start];

  if (c == u'"') {
    std::u16string s = u"\"";
    int i = start + 1;
    while (true) {
      // A string must close on its own line. The next line reads t[i] unchecked, so it relies on
      // Fail not returning.
      if (i >= n || t[i] == u'\n') Fail("查找字符串失败");
      if (t[i] == u'\\') {
        if (i + 1 >= n) Fail("查找字符串失败");
        char16_t e;
        if (!Escape(t[i + 1], e)) Fail("不可识别的转义序列:" + core::Utf16ToUtf8(s));
        s.push_back(e);
        // Both units of the escape are passed at once, so an escaped quote never reaches the test
        // for the closing one.
        i += 2;
      } else if (t[i] == u'"') {
        s.push_back(u'"');
        set(TokenType::STRING, s);
        return i + 1;
      } else {
        s.push_back(t[i++]);
      }
    }
  }
  if (c == u'\'') {
    int from = start + 1;
    int close = IndexOf(t, u'\'', from);
    int slash = IndexOf(t, u'\\', from);
    // A quote right behind a backslash does not close the literal, so the search resumes after
    // each escape. For `'\''` starting at 0, the first search finds the slash at 1 and a quote at
    // 2; the second starts at 3 and finds the real end there.
    while (slash >= 0 && close >= 0 && slash < close) {
      from = slash + 2;
      close = IndexOf(t, u'\'', from);
      slash = IndexOf(t, u'\\', from);
    }
    if (close < 0) Fail("查找字符失败");
    std::u16string s = t.substr(start, close - start + 1);
    static const std::pair<char16_t, char16_t> kOrder[] = {{u'"', u'"'},  {u'\'', u'\''}, {u'\\', u'\\'}, {u'0', 0},
                                                           {u'a', 0x07},  {u'b', 0x08},   {u'f', 0x0C},   {u'n', u'\n'},
                                                           {u'r', u'\r'}, {u't', u'\t'},  {u'v', 0x0B}};
    for (auto [after, to] : kOrder) {
      char16_t seq[2] = {u'\\', after};
      ReplaceAll(s, std::u16string_view(seq, 2), to);
    }
    size_t left = s.find(u'\\');
    if (left != std::u16string::npos) Fail("不可识别的转义序列:" + core::Utf16ToUtf8(s.substr(left)));
    // One unit between two quotes makes a size of 3. A character beyond U+FFFF takes two units, so
    // it reaches 4 and is refused.
    if (s.size() >= 4) Fail("char 不可超过一个字节(" + std::to_string(token.line) + ")");
    set(TokenType::VALUE, s);
    return close + 1;
  }
  if (c == u'/') {
    if (has(start + 1) && t[start + 1] == u'=') return punct(u"/=");
    if (has(start + 1) && t[start + 1] == u'/') {
      // The comment stops before the line feed, which FindStart then skips; a carriage return in
      // front of it stays in the text.
      int end = IndexOf(t, u'\n', start);
      if (end < 0) end = n;
      set(TokenType::COMMENT, std::u16string_view(t).substr(start, end - start));
      return end;
    }
    return punct(u"/");
  }
  // Tells whether the next character is one of `seconds`, each of which forms a two-character
  // operator with the current one.
  auto two = [&](std::u16string_view seconds) -> bool {
    return has(start + 1) && seconds.find(t[start + 1]) != std::u16string_view::npos;
  };
  auto pair = [&]() { return punct(std::u16string_view(t).substr(start, 2)); };
  switch (c) {
    case u'=':
      return two(u"=>") ? pair() : punct(u"=");
    case u'!':
      return two(u"=") ? pair() : punct(u"!");
    case u'+':
      return two(u"=+") ? pair() : punct(u"+");
    case u'-':
      return two(u"=-") ? pair() : punct(u"-");
    case u'*':
    case u'%':
    case u'>':
    case u'<':
      // `>>` and `<<` are not joined, so two closing angle brackets in a row come out as two
      // tokens.
      return two(u"=") ? pair() : punct(std::u16string_view(t).substr(start, 1));
    case u'&':
    case u'|':
      if (two(c == u'&' ? u"&" : u"|")) return pair();
      // A lone '&' or '|' is no operator of the language; stopping silently would drop the rest of the file.
      Fail(std::string("不可识别的运算符") + static_cast<char>(c) + "(" + std::to_string(token.line) + ")");
    default:
      break;
  }
  if (IsLetter(c) || c == u'_') {
    int end = start + 1;
    while (end < n && (IsLetterOrDigit(t[end]) || t[end] == u'_')) ++end;
    std::u16string_view word16 = std::u16string_view(t).substr(start, end - start);
    std::string word = core::Utf16ToUtf8(word16);
    // Keywords are tested first, so a word registered as both keyword and type is a KEYWORD.
    if (keywordSet_.contains(word)) {
      token.type = TokenType::KEYWORD;
      token.text = std::move(word);
      return end;
    }
    // Only spaces are passed over: a `<` behind a tab or a line feed does not count as belonging
    // to the word.
    int look = end;
    while (look < n && t[look] == u' ') ++look;
    if (typeSet_.contains(word)) {
      token.type = TokenType::TYPE;
      if (look >= n || t[look] != u'<') {
        token.text = std::move(word);
        return end;
      }
      std::u16string collected;
      int angle = 0;
      int i = look;
      for (; i < n; ++i) {
        char16_t ch = t[i];
        if (ch == u';' || ch == u'(' || ch == u'{') break;
        // Leaving out spaces gives `Dictionary<string, int>` and `Dictionary<string,int>` the same
        // token text when Dictionary is a registered type.
        if (ch == u' ') continue;
        collected.push_back(ch);
        if (ch == u'<') ++angle;
        // Only the outermost `>` ends the type. In `List<List<int>>` the count runs 1, 2, 1, 0,
        // and the whole text becomes one TYPE token.
        if (ch == u'>' && --angle == 0) {
          token.text = word + core::Utf16ToUtf8(collected);
          return i + 1;
        }
      }
      token.text = std::move(word);
      return i;
    }
    token.type = TokenType::IDENTIFIER;
    token.text = word;
    if (look >= n || t[look] != u'<' || depth >= kMaxLookAheadDepth) return end;
    // Each look-ahead lexes the identifiers after it, and these look ahead in turn. Without stored
    // results an unclosed chain such as `a<b<c<d` would double the work with every further name.
    if (auto found = run.lookAheads.find(start); found != run.lookAheads.end()) {
      token = found->second.first;
      return found->second.second;
    }
    std::u16string collected(word16);
    int next = end;
    if (LookAheadGeneric(run, look, depth, collected, next)) {
      token.text = core::Utf16ToUtf8(collected);
      // The full text is looked up, so `Foo<int>` is a TYPE only if registered in exactly that
      // form, without spaces; otherwise it stays an IDENTIFIER that carries its arguments.
      token.type = typeSet_.contains(token.text) ? TokenType::TYPE : TokenType::IDENTIFIER;
    } else {
      next = end;
    }
    // Failed attempts are stored too, with the bare word and its end, as they are the ones that
    // get repeated.
    run.lookAheads.emplace(start, std::make_pair(token, next));
    return next;
  }
  // This has to follow the word branch, because `_` is punctuation in Unicode. The switch above is
  // needed for `+`, `<`, `=`, `>` and `|`, which Unicode classes as symbols.
  if (IsPunctuation(c)) return punct(std::u16string_view(t).substr(start, 1));
  // A sign is never part of the literal: `-1.5f` gives the tokens `-` and `1.5f`.
  if (IsNumber(c)) {
    int i = start + 1;
    if (c == u'0' && has(i) && t[i] == u'x') {
      // Hexadecimal digits include a-f and A-F, so "0x1F" is one literal.
      ++i;
      while (i < n && IsHexDigit(t[i])) ++i;
    } else {
      while (i < n && IsNumber(t[i])) ++i;
      if (has(i) && t[i] == u'.') {
        ++i;
        while (i < n && IsNumber(t[i])) ++i;
      }
      if (has(i) && t[i] == u'f') ++i;
    }
    set(TokenType::VALUE, std::u16string_view(t).substr(start, i - start));
    return i;
  }
  // Characters such as `$` and `^` fit no rule and are kept as UNKNOWN instead of failing.
  // Starting behind the first one makes sure that Parse moves on.
  int i = start + 1;
  while (i < n - 1 && !IsWhite(t[i])) ++i;
  set(TokenType::UNKNOWN, std::u16string_view(t).substr(start, i - start));
  return i;
}

TokenList QXqo_TokenParser::Parse(std::string_view text) {
  Run run;
  run.text = core::Utf8ToUtf16Lossy(text);
  for (int i = 0; i < run.n(); ++i)
    if (run.text[i] == u'\n') run.lineFeeds.push_back(i);
  TokenList list;
  int index = 0;
  while (true) {
    int start = FindStart(run, index);
    Token token;
    int next = GetToken(run, start, token, 0);
    if (next < 0) return list;
    const size_t size = list.size();
    // A dotted name registered as a type becomes one token: with `A` and `A.B` both registered,
    // `A`, `.`, `B` turn into the TYPE `A.B` at the position of `A`. The result can be extended
    // again by a registered `A.B.C`.
    if (token.type == TokenType::IDENTIFIER && size >= 2 && list[size - 1].text == "." &&
        list[size - 2].type == TokenType::TYPE && typeSet_.contains(list[size - 2].text + "." + token.text)) {
      Token joined = list[size - 2];
      joined.text += "." + token.text;
      list.resize(size - 2);
      token = std::move(joined);
    } else if (token.Is(TokenType::PUNCTUATION, ">") && size >= 3 && list[size - 1].type == TokenType::TYPE &&
               list[size - 2].Is(TokenType::PUNCTUATION, "<") && list[size - 3].type == TokenType::IDENTIFIER) {
      // Reached when white space stops the look-ahead. In `Foo<int >` the blank before `>` makes
      // LookAheadGeneric give up, so the four tokens are put together here as `Foo<int>`, still an
      // IDENTIFIER.
      Token joined = list[size - 3];
      joined.text += "<" + list[size - 1].text + ">";
      list.resize(size - 3);
      token = std::move(joined);
    } else if (token.type == TokenType::TYPE &&
               ((size >= 2 && list[size - 1].text == "." &&
                 (list[size - 2].type == TokenType::TYPE || list[size - 2].type == TokenType::IDENTIFIER)) ||
                (size >= 1 && list[size - 1].type == TokenType::TYPE))) {
      // A type name behind a dot or directly behind another type is a member or variable name: in
      // `Color Color` the second word is an IDENTIFIER.
      token.type = TokenType::IDENTIFIER;
    }
    list.push_back(std::move(token));
    // Merging changes only the list; lexing goes on behind the token just read, so no text is read
    // into the list twice.
    index = next;
  }
}

}  // namespace script
