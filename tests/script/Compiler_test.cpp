// Script text to trees and runs: statements, precedence and associativity, literals, folding, compile errors.
#include "script/Compiler.h"

#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "script/CallNodes.h"

namespace script::test {
namespace {

// Lexes, compiles and runs; the trace lines (without "trace:"), or "!" and the error, or "compile failed".
std::string RunScript(const std::string& source, Fixture* given = nullptr) {
  Fixture local;
  Fixture& f = given ? *given : local;
  f.logger->lines.clear();
  try {
    ExprPtr tree = f.environment.Expr_CompileToken(f.environment.ParserToken(source));
    if (!tree) {
      for (const std::string& line : f.logger->lines)
        if (line.rfind("E:", 0) == 0) return "compile failed";
    }
    if (tree) tree->ComputeValue(*f.content);
  } catch (const ScriptError& e) {
    return "!" + e.message();
  }
  std::string out;
  for (const std::string& line : f.logger->lines) {
    if (line.rfind("I:trace:", 0) != 0) continue;
    if (!out.empty()) out += "|";
    out += line.substr(8);
  }
  return out;
}

TEST(Compiler, StatementsAndControlFlow) {
  const std::pair<const char*, const char*> cases[] = {
      {"int a = 1; int b = a + 2; trace(b);", "3"},
      {"trace 1 + 2 * 3;", "7"},
      {"trace(1, \"a\", null, true);", "1,a,null,True"},
      {"int s = 0; for (int i = 0; i < 5; i++) { s += i; } trace(s);", "10"},
      {"int s = 0; for (int i = 0; i < 10; i++) { if (i == 3) continue; if (i == 6) break; s += i; } trace(s);", "12"},
      {"int n = 0; while (n < 3) n++; trace(n);", "3"},
      {"int n = 5; do { n--; } while (n > 10); trace(n);", "4"},
      {"int x = 3; if (x > 2) trace(\"big\"); else trace(\"small\");", "big"},
      {"int x = 1; if (x > 2) { trace(\"big\"); } else if (x > 0) { trace(\"mid\"); } else { trace(\"small\"); }",
       "mid"},
      {"var v = 2.5; trace(v * 2);", "5"},
      {"string s = \"a\"; s += 1; trace(s);", "a1"},
      {"int i = 5; int j = i++; trace(i, j);", "6,5"},  // the value before the step
      {"try { throw \"x\"; } catch (Exception e) { trace(\"caught\"); } trace(\"after\");", "caught|after"},
      {"for (;;) { trace(\"once\"); break; }", "once"},
      {"bool b = true; trace(!b, b == true);", "False,True"},
      {"int x = 4; trace(x > 3 ? \"yes\" : \"no\");", "yes"},
      {"// only a comment\n", ""},
      {"else", ""},
      {"int a = 1; int a = 2;", "!Qo.Int32:a已经定义过"},
      {"trace(nothing);", "!值nothing没有定义过"},
      {"missing(1);", "!找不到函数:missing"},
  };
  for (auto [source, expected] : cases) EXPECT_EQ(RunScript(source), expected) << source;
}

TEST(Compiler, PrecedenceAndAssociativity) {
  const std::pair<const char*, const char*> cases[] = {
      {"trace(10 - 4 - 3);", "3"},
      {"trace(2 * 3 % 4);", "2"},
      {"trace(true || false && false);", "True"},  // && binds tighter than ||
      {"trace(false && false || true);", "True"},
      {"bool a = true; bool b = false; trace(!(a && b));", "True"},  // ! applies to the group
      {"bool a = true; bool b = false; trace(!a && b, !a || true);", "False,True"},
      {"int a = 2; int b = 3; trace(-a + b);", "1"},  // unary minus only on a
      {"int a = 2; trace(-a * 3 + 1);", "-5"},
      {"trace(-5 + 1);", "-4"},
      {"trace(false ? 1 : true ? 2 : 3);", "2"},  // ?: groups from the right
      {"trace(true ? 1 : false ? 2 : 3);", "1"},
      {"int x = 1; int y = 2; x += y += 3; trace(x, y);", "!"},
      {"trace((1 + 2) * 3);", "9"},
      {"trace(1 < 2 == true);", "True"},
  };
  for (auto [source, expected] : cases) {
    std::string got = RunScript(source);
    if (std::string(expected) == "!") {
      EXPECT_EQ(got.substr(0, 1), "!") << source << " gave " << got;
    } else {
      EXPECT_EQ(got, expected) << source;
    }
  }
}

TEST(Compiler, Literals) {
  const std::pair<const char*, const char*> cases[] = {
      {"var a = 1.5f; trace(a);", "1.5"},
      {"var a = 4294967295; trace(a + 1);", "4294967296"},  // a long, not -1
      {"var a = 2147483648; trace(a);", "2147483648"},
      {"int a = -2147483648; trace(a);", "-2147483648"},
      {"var a = 0x1F; trace(a);", "31"},
      {"var c = 'x'; trace(c);", "x"},
      {"trace('a' + 1);", "98"},
      {"var d = 3.; trace(d);", "3"},
      {"trace(\"tab\\there\");", "tab\there"},
      {"var big = 18446744073709551615; trace(big);", "18446744073709551615"},
  };
  for (auto [source, expected] : cases) EXPECT_EQ(RunScript(source), expected) << source;
  EXPECT_EQ(RunScript("var x = 99999999999999999999;").substr(0, 1), "!");
  std::string sum = "trace(1";
  for (int i = 0; i < 299; ++i) sum += " + 1";
  EXPECT_EQ(RunScript(sum + ");"), "300");  // a long chain stays within the nesting bound
}

TEST(Compiler, BlocksAndFolding) {
  Fixture f;
  auto compile = [&](const char* source) { return f.environment.Expr_CompileToken(f.environment.ParserToken(source)); };
  EXPECT_NE(dynamic_cast<QXqo_Expression_SetValue*>(compile("{ a = 1; }").get()), nullptr);
  ExprPtr two = compile("a = 1; b = 2;");
  ASSERT_NE(dynamic_cast<QXqo_Expression_Block*>(two.get()), nullptr);
  EXPECT_EQ(two->tokenBegin, 0);
  EXPECT_EQ(two->tokenEnd, 6);
  f.logger->lines.clear();
  EXPECT_EQ(compile(""), nullptr);
  EXPECT_EQ(f.logger->lines, std::vector<std::string>{"W:编译为null:"});
  f.logger->lines.clear();
  EXPECT_EQ(compile("a = 1; }"), nullptr);
  EXPECT_EQ(f.logger->lines.at(0), "E:CodeBlock 识别问题,异常结尾:a = 1 ; (0-3) line 1");

  ExprPtr folded = f.environment.Expr_Optimize(compile("1 + 2 * 3"));
  auto* constant = dynamic_cast<QXqo_Value_Object*>(folded.get());
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->value(), core::Value(7));
  EXPECT_EQ(folded->tokenBegin, 0);
  EXPECT_EQ(folded->tokenEnd, 4);
  ExprPtr comparison = f.environment.Expr_Optimize(compile("1 < 2"));
  EXPECT_NE(dynamic_cast<QXqo_Value_Value*>(comparison.get()), nullptr);
  ExprPtr chosen = f.environment.Expr_Optimize(compile("true ? x : y"));
  ASSERT_NE(dynamic_cast<QXqo_Expression_GetValue*>(chosen.get()), nullptr);
  EXPECT_EQ(static_cast<QXqo_Expression_GetValue*>(chosen.get())->value_name, "x");
  ExprPtr kept = compile("a + 1");
  EXPECT_EQ(f.environment.Expr_Optimize(kept), kept);
  ExprPtr call = f.environment.Expr_CompileToken(f.environment.ParserToken("trace x"), true);
  auto* trace = dynamic_cast<QXqo_Expression_Function*>(call.get());
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->children.size(), 1u);
}

TEST(Compiler, ErrorsAreReportedWithTokens) {
  Fixture f;
  EXPECT_EQ(RunScript("int x = ;", &f), "compile failed");
  EXPECT_EQ(RunScript("int a, b;", &f), "compile failed");
  EXPECT_EQ(RunScript("for (int i = 0; i < 3) { }", &f), "compile failed");
  bool named = false;
  for (const std::string& line : f.logger->lines) named = named || line.find("不可识别的For头:") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(RunScript("x ? 1", &f).substr(0, 1), "!");
  // Deep nesting is refused instead of exhausting the stack.
  std::string deep(5000, '(');
  deep += "1" + std::string(5000, ')') + ";";
  EXPECT_NE(RunScript(deep, &f), "1");
  std::string loops;
  for (int i = 0; i < 20000; ++i) loops += "while (true) ";
  EXPECT_EQ(RunScript(loops + "x;", &f), "compile failed");
  // A string token without quotes, as a corrupt package could carry, is an error, not a crash.
  TokenList corrupt = {{"", 0, 1, TokenType::STRING}};
  EXPECT_THROW(f.environment.Expr_CompileToken(corrupt), ScriptError);
}

TEST(Compiler, ExtentsAndSplitting) {
  QXqo_TokenParser lexer;
  TokenList call = lexer.Parse("f(a, b);");
  int pos = 0, style = 0;
  EXPECT_EQ(QXqo_Expression_Compiler::FindCodeAny(call, pos, style), 5);
  pos = 2;
  EXPECT_EQ(QXqo_Expression_Compiler::FindCodeAnyInFunc(call, pos, style), 2);
  TokenList branch = lexer.Parse("if (x) a = 1; else b = 2;");
  EXPECT_EQ(QXqo_Expression_Compiler::FindCodeKeyWord_If(branch, 0), 11);
  TokenList empty = lexer.Parse("if (x) { }");
  EXPECT_EQ(QXqo_Expression_Compiler::FindCodeKeyWord_If(empty, 0), 5);
  TokenList bare = lexer.Parse("return;");
  EXPECT_EQ(QXqo_Expression_Compiler::FindCodeKeyWord_Return(bare, 0), 0);
  TokenList sub = lexer.Parse("a - b - c");
  bool balanced = true;
  EXPECT_EQ(QXqo_Expression_Compiler::GetLowestMathOp(
                sub, QXqo_Expression_Compiler::SplitExpressionWithOp(sub, 0, 4, balanced)),
            3);
  TokenList unary = lexer.Parse("a * -b");
  EXPECT_EQ(QXqo_Expression_Compiler::SplitExpressionWithOp(unary, 0, 3, balanced), std::vector<int>{1});
  TokenList cast = lexer.Parse("(int)a.b");
  EXPECT_EQ(QXqo_Expression_Compiler::SplitExpressionWithOp(cast, 0, 5, balanced), (std::vector<int>{0, 4}));
  TokenList surplus = lexer.Parse("a + b)");
  EXPECT_TRUE(QXqo_Expression_Compiler::SplitExpressionWithOp(surplus, 0, 3, balanced).empty());
  EXPECT_FALSE(balanced);
}

}  // namespace
}  // namespace script::test
