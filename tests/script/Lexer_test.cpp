// Lexer rules and look-aheads, the token list and the project package formats.
#include <gtest/gtest.h>

#include "script/ScriptError.h"
#include "script/TokenListFormat.h"
#include "script/TokenParser.h"

namespace script {
namespace {

// "KIND:text" per token, joined by blanks: compact enough for a table.
std::string Describe(const TokenList& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    // The blank goes before every token but the first, so the result never ends in one and an
    // empty list gives "", which is what the empty-source row of the table expects.
    if (!out.empty()) out += ' ';
    out += std::string(TokenTypeName(t.type)) + ":" + t.text;
  }
  return out;
}

// One row: the source to lex, and the whole token list as Describe prints it. Comparing the full
// string also catches surplus or missing tokens, not just wrong ones.
struct LexCase {
  const char* source;
  const char* expected;
};

// No row registers a type, so "List<int>" comes out as an IDENTIFIER here, while "int" and
// "string" are TYPE without any registration. A "<" starts a generic name only if the look-ahead
// finds its ">": "a<b,c> d" gives one identifier first, "a < b && c" gives separate tokens.
TEST(Lexer, FirstCharacterRulesAndLookAheads) {
  const LexCase cases[] = {
      {"a>=1", "IDENTIFIER:a PUNCTUATION:>= VALUE:1"},
      {"a++", "IDENTIFIER:a PUNCTUATION:++"},
      {">>", "PUNCTUATION:> PUNCTUATION:>"},
      {"x as int", "IDENTIFIER:x KEYWORD:as TYPE:int"},
      {"return 0", "KEYWORD:return VALUE:0"},
      {"a -", "IDENTIFIER:a PUNCTUATION:-"},
      {"a<b,c> d", "IDENTIFIER:a<b,c> IDENTIFIER:d"},
      {"a<b,c > d", "IDENTIFIER:a PUNCTUATION:< IDENTIFIER:b PUNCTUATION:, IDENTIFIER:c PUNCTUATION:> IDENTIFIER:d"},
      {"a < b && c", "IDENTIFIER:a PUNCTUATION:< IDENTIFIER:b PUNCTUATION:&& IDENTIFIER:c"},
      {"List<int> x", "IDENTIFIER:List<int> IDENTIFIER:x"},
      {"1.5f 3. 2f", "VALUE:1.5f VALUE:3. VALUE:2f"},
      {"0x1F+1", "VALUE:0x1F PUNCTUATION:+ VALUE:1"},
      {"0x", "VALUE:0x"},
      {"a/=b/c", "IDENTIFIER:a PUNCTUATION:/= IDENTIFIER:b PUNCTUATION:/ IDENTIFIER:c"},
      {"/*x", "PUNCTUATION:/ PUNCTUATION:* IDENTIFIER:x"},
      {"a=>b==c=d", "IDENTIFIER:a PUNCTUATION:=> IDENTIFIER:b PUNCTUATION:== IDENTIFIER:c PUNCTUATION:= IDENTIFIER:d"},
      {"!a!=b", "PUNCTUATION:! IDENTIFIER:a PUNCTUATION:!= IDENTIFIER:b"},
      {"a+=b--", "IDENTIFIER:a PUNCTUATION:+= IDENTIFIER:b PUNCTUATION:--"},
      {"a*=b%c<=d", "IDENTIFIER:a PUNCTUATION:*= IDENTIFIER:b PUNCTUATION:% IDENTIFIER:c PUNCTUATION:<= IDENTIFIER:d"},
      {"a||b&&c", "IDENTIFIER:a PUNCTUATION:|| IDENTIFIER:b PUNCTUATION:&& IDENTIFIER:c"},
      {"if(x){}", "KEYWORD:if PUNCTUATION:( IDENTIFIER:x PUNCTUATION:) PUNCTUATION:{ PUNCTUATION:}"},
      {"_a1 b_2", "IDENTIFIER:_a1 IDENTIFIER:b_2"},
      {"\"a\\tb\"", "STRING:\"a\tb\""},
      {"'\\n'", "VALUE:'\n'"},
      {"'a'", "VALUE:'a'"},
      {"#x y", "PUNCTUATION:# IDENTIFIER:x IDENTIFIER:y"},  // '#' is punctuation
      {"$x y", "UNKNOWN:$x IDENTIFIER:y"},
      {"$ab", "UNKNOWN:$a IDENTIFIER:b"},  // never takes in the last character
      {"int x", "TYPE:int IDENTIFIER:x"},
      {"int int", "TYPE:int IDENTIFIER:int"},  // a variable named like its type
      {"a.int", "IDENTIFIER:a PUNCTUATION:. IDENTIFIER:int"},
      {"int<", "TYPE:int"},
      {"string ( x", "TYPE:string PUNCTUATION:( IDENTIFIER:x"},
      {"名字 = 1", "IDENTIFIER:名字 PUNCTUATION:= VALUE:1"},
      {"", ""},
  };
  for (const LexCase& c : cases) {
    // A new parser for each row keeps state left by one source from changing the result of the
    // next.
    QXqo_TokenParser lexer;
    EXPECT_EQ(Describe(lexer.Parse(c.source)), c.expected) << c.source;
  }
}

// Types added with AddType stay known across Parse calls on the same parser, so the order matters:
// all four names are in place before the first Parse, and "if" is added only for the last check.
TEST(Lexer, RegisteredTypesAndJoins) {
  QXqo_TokenParser lexer;
  lexer.AddType("List");
  lexer.AddType("Dictionary");
  lexer.AddType("Cqo.Thing");
  lexer.AddType("Cqo");
  // The same source gives IDENTIFIER:List<int> in the table above; registering "List" is what
  // turns it into a TYPE.
  EXPECT_EQ(Describe(lexer.Parse("List<int> x")), "TYPE:List<int> IDENTIFIER:x");
  // The token text is rebuilt without the blank after the comma. The closing ">>" ends two nested
  // argument lists, which fits the lexer giving ">" one at a time.
  EXPECT_EQ(Describe(lexer.Parse("Dictionary<int, List<int>> d")), "TYPE:Dictionary<int,List<int>> IDENTIFIER:d");
  EXPECT_EQ(Describe(lexer.Parse("List<int;")), "TYPE:List PUNCTUATION:;");
  // The longest registered dotted name wins. "Cqo.Thing" becomes one token although "Cqo" is
  // registered too, while "Cqo.Other" falls back to "Cqo" and leaves the dot and the rest as
  // tokens of their own.
  EXPECT_EQ(Describe(lexer.Parse("Cqo.Thing t")), "TYPE:Cqo.Thing IDENTIFIER:t");
  EXPECT_EQ(Describe(lexer.Parse("Cqo.Other")), "TYPE:Cqo PUNCTUATION:. IDENTIFIER:Other");
  // An identifier, "<", a type and ">" fold into one identifier when the look-ahead did not already.
  QXqo_TokenParser fresh;
  EXPECT_EQ(Describe(fresh.Parse("f< int>")), "IDENTIFIER:f<int>");
  // Keywords win over type names.
  lexer.AddType("if");
  EXPECT_EQ(Describe(lexer.Parse("if")), "KEYWORD:if");
}

TEST(Lexer, LinesAndPositions) {
  QXqo_TokenParser lexer;
  // Lines count from 1 and positions from 0, over the whole source rather than per line: "// note"
  // and its line break fill 0 to 7, so x is at 8. After two more breaks and two blanks, y is at
  // 13.
  TokenList tokens = lexer.Parse("// note\nx\n\n  y<z\n,w>");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].type, TokenType::COMMENT);
  EXPECT_EQ(tokens[0].text, "// note");
  EXPECT_EQ(tokens[0].line, 1);
  EXPECT_EQ(tokens[1].line, 2);
  EXPECT_EQ(tokens[1].pos, 8);
  EXPECT_EQ(tokens[2].text, "y<z,w>");
  EXPECT_EQ(tokens[2].line, 4);
  // ToString gives kind, text and position but no line; SourcePos below gives line and position.
  EXPECT_EQ(tokens[2].ToString(), "IDENTIFIER|y<z,w>|13");
  EXPECT_EQ(tokens[2].SourcePos(), "@line4,pos13");
  // Positions count UTF-16 units: the astral character before x takes two.
  TokenList wide = lexer.Parse("\"\xF0\x9F\x98\x80\" x");
  ASSERT_EQ(wide.size(), 2u);
  // The opening quote is at 0, the astral character takes 1 and 2, the closing quote 3 and the
  // blank 4, so x is at 5. Counting UTF-8 bytes would give 7, counting code points 4.
  EXPECT_EQ(wide[1].pos, 5);
}

struct FailCase {
  const char* source;
  const char* message;
};

// Each source must make Parse throw a ScriptError with exactly this message. For the single "&"
// and "|" the number in brackets is the line: "a\n|" reports 2, "a & b" reports 1. The doubled
// forms "&&" and "||" are ordinary tokens.
TEST(Lexer, Failures) {
  const FailCase cases[] = {
      {"\"abc", "查找字符串失败"},
      {"\"ab\ncd\"", "查找字符串失败"},
      {"\"ab\\", "查找字符串失败"},
      {"\"ab\\q\"", "不可识别的转义序列:\"ab"},
      {"'abc", "查找字符失败"},
      {"\n'ab'", "char 不可超过一个字节(2)"},
      {"'\\q'", "不可识别的转义序列:\\q'"},
      {"a & b", "不可识别的运算符&(1)"},
      {"a\n|", "不可识别的运算符|(2)"},
      {"a &", "不可识别的运算符&(1)"},
  };
  for (const FailCase& c : cases) {
    QXqo_TokenParser lexer;
    try {
      lexer.Parse(c.source);
      // Reached only when Parse returns normally. Without it, a source that lexes without an error
      // would pass unnoticed; as it does not throw, the remaining rows still run.
      ADD_FAILURE() << "no failure for " << c.source;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.message(), c.message) << c.source;
    }
  }
}

// None of the 3000 "a<" is ever closed, so each look-ahead has to give up and leave an identifier
// and a "<": 2 * 3000 = 6000 tokens. A look-ahead that nested once per "<" could go 3000 levels
// deep on this source.
TEST(Lexer, DeepGenericLookAheadStaysBounded) {
  std::string source;
  for (int i = 0; i < 3000; ++i) source += "a<";
  QXqo_TokenParser lexer;
  EXPECT_EQ(lexer.Parse(source).size(), 6000u);
}

// Saves and reads back a list. ASSERT macros need a function returning void, so failures are
// recorded with EXPECT and an empty list is returned; callers therefore assert the size before
// they index the result.
TokenList RoundTrip(const TokenList& tokens) {
  std::string bytes;
  EXPECT_TRUE(SaveTokenList(tokens, bytes).ok());
  ByteReader reader(bytes);
  auto read = ReadTokenList(reader);
  EXPECT_TRUE(read.ok()) << read.error();
  return read.ok() ? read.value() : TokenList{};
}

TEST(TokenList, WritesSharedStringsAndLineTable) {
  TokenList tokens = {
      {"a", 0, 1, TokenType::IDENTIFIER}, {"=", 2, 1, TokenType::PUNCTUATION}, {"a", 0, 3, TokenType::IDENTIFIER}};
  std::string bytes;
  ASSERT_TRUE(SaveTokenList(tokens, bytes).ok());
  const std::string expected(
      "\x03\x00\x02\x00"
      "\x01\x00"
      "a"
      "\x01\x00"
      "="
      "\x03\x00\x00\x00"
      "\x02\x01\x00\x00"
      "\x03\x00\x00\x00"
      "\x03\x00"
      "\x00\x00\x02\x00\x02\x00",
      4 + 3 + 3 + 12 + 2 + 6);
  EXPECT_EQ(bytes, expected);
  TokenList back = RoundTrip(tokens);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].line, 1);
  EXPECT_EQ(back[1].line, 1);
  EXPECT_EQ(back[2].line, 3);
  EXPECT_EQ(back[1].text, "=");
  // The token had position 2 when saved; the format stores no positions, so it reads back as 0.
  EXPECT_EQ(back[1].pos, 0);
}

// The source has an empty line and a non-ASCII string, to exercise the line table and multi-byte
// text. Positions are left out of the comparison because they are not saved.
TEST(TokenList, RoundTripsLexedSource) {
  QXqo_TokenParser lexer;
  TokenList tokens = lexer.Parse("class A {\n  int f(int x) {\n\n    return x + \"名\";\n  }\n}\n");
  TokenList back = RoundTrip(tokens);
  ASSERT_EQ(back.size(), tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(back[i].text, tokens[i].text);
    EXPECT_EQ(back[i].type, tokens[i].type);
    EXPECT_EQ(back[i].line, tokens[i].line);
  }
}

TEST(TokenList, LimitOfTokens) {
  // 65535 is the largest count the 16-bit header field can hold. All tokens share the string "x",
  // so the token count alone reaches the limit.
  TokenList tokens(65535, Token{"x", 0, 0, TokenType::IDENTIFIER});
  std::string bytes;
  EXPECT_TRUE(SaveTokenList(tokens, bytes).ok());
  tokens.push_back(tokens.back());
  std::string more;
  auto status = SaveTokenList(tokens, more);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "不支持这么复杂的token保存");
  // A refused save leaves the output untouched, so no half-written list is left behind.
  EXPECT_TRUE(more.empty());
}

TEST(TokenList, WithoutLineTableLinesStayZero) {
  // The data stops right after the single token: 2 + 2 + 3 + 4 = 11 bytes. A missing line table is
  // accepted, whereas one that is cut short is an error, as the next test shows.
  std::string bytes("\x01\x00\x01\x00\x01\x00x\x03\x00\x00\x00", 11);
  ByteReader reader(bytes);
  auto read = ReadTokenList(reader);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value()[0].line, 0);
}

TEST(TokenList, CorruptDataIsAFailure) {
  const std::string cases[] = {
      std::string("\x01", 1),                                                        // truncated header
      std::string("\x01\x00\x01\x00\x05\x00x", 7),                                   // string longer than the data
      std::string("\x01\x00\x01\x00\x01\x00x\x03\x01\x00\x00", 11),                  // string index 1 of 1
      std::string("\x02\x00\x01\x00\x01\x00x\x03\x00\x00\x00", 11),                  // a token word missing
      std::string("\x01\x00\x01\x00\x01\x00x\x03\x00\x00\x00\x02\x00\x00\x00", 15),  // line table cut
      std::string("\x01\x00\x01\x00\x01\x00x\x03\x00\x00\x00\x01\x00\x07\x00", 15),  // entry past the tokens
      std::string("\x01\x00\x01\x00\x01\x00x\x09\x00\x00\x00", 11),                  // unknown kind
  };
  for (const std::string& bytes : cases) {
    ByteReader reader(bytes);
    EXPECT_FALSE(ReadTokenList(reader).ok());
  }
}

TEST(Package, RoundTripAndMagic) {
  QXqo_TokenParser lexer;
  Project project;
  project.Set("A.cs", lexer.Parse("class A {}"));
  project.Set("B.cs", lexer.Parse("class B {\n}"));
  std::string bytes;
  ASSERT_TRUE(SaveProject(project, bytes).ok());
  EXPECT_EQ(bytes.substr(0, 8), "QXRT-DLL");
  ByteReader reader(bytes);
  auto read = ReadProject(reader);
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read.value().size(), 2u);
  EXPECT_EQ(read.value().files()[1].name, "B.cs");
  EXPECT_EQ(read.value().files()[1].tokens.back().line, 2);

  // Only one byte of the magic differs from a package that has just been read, so nothing else can
  // cause the refusal.
  std::string wrong = bytes;
  wrong[0] = 'X';
  ByteReader wrongReader(wrong);
  EXPECT_FALSE(ReadProject(wrongReader).ok());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // Only a cut exactly before the last file's line table still reads, as a list without lines.
    ByteReader truncated(std::string_view(bytes).substr(0, cut));
    auto partial = ReadProject(truncated);
    if (partial.ok()) {
      EXPECT_EQ(partial.value().files().back().tokens.back().line, 0) << cut;
    }
  }
}

TEST(Package, DuplicateNameKeepsLaterAndLongNamesAreRefused) {
  std::string bytes(kPackageMagic);
  bytes += std::string("\x02\x00", 2);
  // The package is put together by hand so that it holds two files of the same name: a file count
  // of 2, then for each a one-byte name length, the name and its token list.
  for (const char* text : {"a", "b"}) {
    // Two literals, because "\x01F" would be read as the single hex escape 0x1F.
    bytes += std::string(
        "\x01"
        "F",
        2);
    // SaveTokenList appends to what `bytes` already holds, so the lists follow the header and
    // names in place.
    SaveTokenList({{text, 0, 1, TokenType::IDENTIFIER}}, bytes).value();
  }
  ByteReader reader(bytes);
  auto read = ReadProject(reader);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.value().size(), 1u);
  EXPECT_EQ(read.value().Find("F")->at(0).text, "b");

  Project project;
  // The name length is stored in one byte, so 255 is the longest possible name and 256 must be
  // refused.
  project.Set(std::string(256, 'n'), {});
  std::string out;
  EXPECT_FALSE(SaveProject(project, out).ok());
}

}  // namespace
}  // namespace script
