// Script files and classes: declarations, statics, construction, member calls, interfaces, the hide mark.
#include <gtest/gtest.h>

#include <regex>

#include "TreeBuilder.h"
#include "script/SType.h"

namespace script::test {
namespace {

// Compiles the files as one project, then runs Program.Main; the trace lines joined by "|", or "!" + error.
std::string RunProject(std::vector<std::pair<std::string, std::string>> files, Fixture* given = nullptr) {
  Fixture local;
  Fixture& f = given ? *given : local;
  try {
    Project project;
    for (auto& [name, source] : files) project.Set(name, f.environment.ParserToken(source));
    f.environment.Project_Compile(project, true);
    IQXqo_Type* program = f.environment.GetTypeByKeywordQuiet("Program");
    if (!program) return "no Program";
    program->function()->StaticCall(*f.content, "Main", {});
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

TEST(Classes, StaticsInstancesAndCalls) {
  const char* source = R"(
using System.Text;
namespace Game {
  class Counter {
    public static int created = 0;
    public int count = 1;
    public float ratio = 1;
    string label;
    public Counter(int start) { count = start; created++; }
    public int Add(int n) { count += n; return count; }
    public static int Twice(int n) { return n * 2; }
  }
  class Program {
    static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }
    public static void Main() {
      Counter a = new Counter(5);
      Counter b = new Counter(10);
      trace(a.Add(2), b.count, Counter.created, Counter.Twice(21));
      a.count = 100;
      a.count += 1;
      a.count++;
      trace(a.count, a.ratio, a.label);
      Counter.created = 7;
      Counter.created++;
      trace(Counter.created, Fib(15));
      object o = a;
      trace(o.Add(1), a is Counter, b == a, b == b);
      trace(a.count++, a.count, Counter.created--, Counter.created);
    }
  }
}
)";
  EXPECT_EQ(RunProject({{"Game.cs", source}}), "7,10,2,42|102,1,null|8,610|103,True,False,True|103,104,8,7");
}

TEST(Classes, FilesReferToEachOtherAndInterfacesDispatch) {
  const char* shapes = R"(
interface IShape { int Area(int scale); }
class Square : IShape {
  public int side = 3;
  public int Area(int scale) { return side * side * scale; }
}
[NotScipt]
class Hidden { public static void Main() { trace("hidden"); } }
)";
  const char* program = R"(
class Program {
  public static void Main() {
    IShape s = new Square();
    trace(s.Area(2));
    try { trace(s.Missing()); } catch (Exception e) { trace("no member"); }
    trace("after");
  }
}
)";
  Fixture f;
  EXPECT_EQ(RunProject({{"Program.cs", program}, {"Shapes.cs", shapes}}, &f), "18|no member|after");
  EXPECT_EQ(f.environment.GetTypeByKeywordQuiet("Hidden"), nullptr);
}

TEST(Classes, DeclarationDetails) {
  Fixture f;
  Project project;
  project.Set("A.cs", f.environment.ParserToken(R"(
class A : B {
  public static int n = 5;
  int m;
  public int P { get; set; }
  public int Q { get; private set; }
  public A(int x) { }
  void Run();
}
class B { }
)"));
  f.environment.Project_Compile(project, false);
  auto* a = dynamic_cast<QXqo_Type_Class*>(f.environment.GetTypeByKeywordQuiet("A"));
  ASSERT_NE(a, nullptr);
  SType& s = *a->stype();
  const SType::Member* n = s.FindMember("n");
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(n->bPublic && n->bStatic && !n->bReadOnly && n->expr_defvalue);
  const SType::Member* m = s.FindMember("m");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->bPublic || m->bStatic);
  EXPECT_FALSE(s.FindMember("P")->bReadOnly);
  EXPECT_TRUE(s.FindMember("Q")->bReadOnly);
  ASSERT_NE(s.FindFunction("A"), nullptr);
  EXPECT_EQ(s.FindFunction("A")->_paramnames, std::vector<std::string>{"x"});
  EXPECT_EQ(s.FindFunction("Run")->expr_runtime, nullptr);
  ASSERT_EQ(a->baseTypes().size(), 1u);
  EXPECT_EQ(a->baseTypes()[0], f.environment.GetTypeByKeywordQuiet("B")->type());
  EXPECT_TRUE(s.hasMemberCall("A"));
  EXPECT_FALSE(s.hasMemberCall("n"));
}

TEST(Classes, ArgumentsTakeTheParameterTypes) {
  const char* program = R"(
class Program {
  static void Show(int x, double d, string s) { trace(x, d * 2, s); }
  public static void Main() { Show(3.9, 1, "s"); Show(1, 2, %); }
}
)";
  auto with = [&](const char* last) { return std::regex_replace(program, std::regex("%"), last); };
  EXPECT_EQ(RunProject({{"Args.cs", with("null")}}), "3,2,s|1,4,null");  // 3.9 truncates to int, 1 widens to double
  EXPECT_EQ(RunProject({{"Args.cs", with("5")}}), "!the value 5 does not fit String");  // a number is no string
}

TEST(Classes, TooFewArgumentsNameTheFunctionAndTheCounts) {
  const char* classes = R"(
interface IShape { int Area(int scale, int extra); }
class Square : IShape {
  public Square() { }
  public int Area(int scale, int extra) { return scale + extra; }
  public int Add(int a, int b) { return a + b; }
}
class Boxed { public Boxed(int size) { } }
)";
  struct Case {
    const char* call;
    const char* expected;
  };
  const Case cases[] = {
      {"trace(Program.Pair(1));", "!Program.Pair: 2 arguments expected, 1 given"},
      {"trace(Pair());", "!Program.Pair: 2 arguments expected, 0 given"},
      {"Square s = new Square(); trace(s.Add(1));", "!Square.Add: 2 arguments expected, 1 given"},
      {"IShape s = new Square(); trace(s.Area(3));", "!Square.Area: 2 arguments expected, 1 given"},
      {"Boxed b = new Boxed();", "!Boxed.Boxed: 1 arguments expected, 0 given"},
      // Caught as an argument error; enough arguments (extra ones are ignored) still run.
      {"try { Pair(1); } catch (ArgumentException e) { trace(\"caught\"); } trace(Pair(1, 2), Pair(1, 2, 3));",
       "caught|3,3"},
  };
  for (const Case& c : cases) {
    std::string program = std::string(
                              "class Program { static int Pair(int a, int b) { return a + b; }\n"
                              "public static void Main() { ") +
                          c.call + " } }";
    EXPECT_EQ(RunProject({{"Program.cs", program}, {"Shapes.cs", classes}}), c.expected) << c.call;
  }
}

TEST(Classes, APackageRoundTripCompilesAndRuns) {
  Fixture writer;
  Project project;
  project.Set("Program.qs",
              writer.environment.ParserToken(
                  "class Program { public static void Main() { Helper h = new Helper(); trace(h.Twice(21)); } }"));
  project.Set("Helper.qs",
              writer.environment.ParserToken("class Helper { public int Twice(int x) { return x * 2; } }"));
  std::string bytes;
  ASSERT_TRUE(writer.environment.Project_PacketToStream(project, bytes).ok());

  Fixture reader;
  ByteReader stream(bytes);
  auto read = reader.environment.Project_FromPacketStream(stream);
  ASSERT_TRUE(read.ok()) << read.error();
  reader.environment.Project_Compile(read.value(), false);
  reader.environment.GetTypeByKeywordQuiet("Program")->function()->StaticCall(*reader.content, "Main", {});
  EXPECT_EQ(reader.logger->lines.back(), "I:trace:42");
}

TEST(Classes, RunawayRecursionFailsCleanly) {
  std::string got = RunProject({{"Deep.cs",
                                 "class Program { static int Down(int n) { return Down(n + 1); }\n"
                                 "public static void Main() { Down(0); } }"}});
  EXPECT_EQ(got, "!script calls nested too deep for the native stack");
  // The stack is given back: a later deep-but-finite run works.
  EXPECT_EQ(RunProject({{"Ok.cs",
                         "class Program { static int Down(int n) { if (n == 0) return 0; return Down(n - 1); }\n"
                         "public static void Main() { trace(Down(10000)); } }"}}),
            "0");
}

TEST(Classes, CompileFailures) {
  Fixture f;
  EXPECT_EQ(RunProject({{"Bad.cs", "class Program { int 5; }"}}, &f).substr(0, 1), "!");
  EXPECT_EQ(RunProject({{"Twice.cs", "class Program { void Run() { } void Run() { } }"}}, &f).substr(0, 1), "!");
  Fixture g;
  EXPECT_EQ(RunProject({{"Open.cs", "class Program { "}}, &g), "no Program");
  bool logged = false;
  for (const std::string& line : g.logger->lines) logged = logged || line == "E:Open.cs 查找文件尾失败。";
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace script::test
