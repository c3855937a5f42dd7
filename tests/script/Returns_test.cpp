// Results of script functions come back in the declared type, converted as an assignment to a variable of that
// type is, whether the body ran as register code or on the tree.
#include <gtest/gtest.h>

#include <regex>

#include "TreeBuilder.h"
#include "script/RegisterCode.h"
#include "script/SType.h"

namespace script::test {
namespace {

constexpr const char* kProgram = R"(
interface IShape { double Area(); }
class Square : IShape {
  public double Area() { @ return 4; }
}
class Program {
  public static int Half() { @ double d = 7.0 / 2; return d; }
  public static int Literal() { @ return 2.75; }
  public static double Widened() { @ return 3; }
  public static long Long() { @ return 5; }
  public static var Loose() { @ return 1.5; }
  public static object Boxed() { @ return 1.5; }
  public static int Nothing() { @ return null; }
  public static IShape Shape() { @ return new Square(); }
  public static double ViaInterface() { @ IShape s = new Square(); return s.Area(); }
  public static int Bad() { @ return new Square(); }
  public static int BadAssignment() { @ int x = new Square(); return x; }
  public static double Twice() { @ return Half() * 2; }
}
)";

// `tree`: every body runs on the tree while the program lives.
struct Program {
  Fixture f;
  bool tree;
  explicit Program(bool onTree) : tree(onTree) {
    if (tree) SetCompiledBodies(false);
    RegisterStandardTypes(f.environment);
    Project project;
    project.Set("Program.qs", f.environment.ParserToken(std::regex_replace(kProgram, std::regex("@"), "")));
    f.environment.Project_Compile(project, false);
  }
  ~Program() {
    if (tree) SetCompiledBodies(true);
  }
  SType& Class() { return *dynamic_cast<QXqo_Type_Class*>(f.environment.GetTypeByKeywordQuiet("Program"))->stype(); }
  ValuePtr Call(const std::string& name) { return Class().StaticCall(*f.content, name, {}); }
  std::string Error(const std::string& name) {
    try {
      Call(name);
    } catch (const ScriptError& e) {
      f.content->Restore(f.content->Record(), nullptr);
      return e.message();
    }
    return "<no error>";
  }
};

TEST(Returns, ResultsComeBackInTheDeclaredType) {
  struct Case {
    const char* function;
    const NativeType* type;  // null: a script class
    std::string text;
  };
  const Case cases[] = {
      {"Half", types::Int(), "3"},
      {"Literal", types::Int(), "2"},
      {"Widened", types::Double(), "3"},
      {"Long", types::Long(), "5"},
      {"Loose", types::Double(), "1.5"},
      {"Boxed", types::Double(), "1.5"},
      {"ViaInterface", types::Double(), "4"},
      {"Twice", types::Double(), "6"},
  };
  for (bool tree : {false, true}) {
    Program run(tree);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.function) + (tree ? " on the tree" : " as register code"));
      const SType::Function* function = run.Class().FindFunction(c.function);
      ASSERT_NE(function, nullptr);
      ValuePtr result = run.Call(c.function);
      ASSERT_TRUE(result);
      EXPECT_EQ(result->type, QXType::Of(c.type));
      EXPECT_EQ(core::Value(result->value).ToString().value_or("?"), c.text);
      EXPECT_EQ(RegisterBody(run.Class(), *function) != nullptr, !tree);
    }
    // Null stays null; an object returned as its interface keeps its class.
    EXPECT_TRUE(run.Call("Nothing")->value.IsNull());
    ValuePtr shape = run.Call("Shape");
    ASSERT_TRUE(shape && InstanceOf(shape->value));
    EXPECT_EQ(shape->type, QXType::Of(InstanceOf(shape->value)->type()));
    EXPECT_EQ(shape->type->Name(), "Square");
  }
}

TEST(Returns, AResultThatDoesNotConvertFailsAsTheAssignmentWould) {
  for (bool tree : {false, true}) {
    Program run(tree);
    std::string assignment = run.Error("BadAssignment");
    EXPECT_NE(assignment, "<no error>");
    EXPECT_EQ(run.Error("Bad"), assignment) << (tree ? "tree" : "register code");
  }
}

// Register code calling register code passes results on in its own loop, without the common return path.
TEST(Returns, RegisterCodeCallingRegisterCodeConvertsToo) {
  Program run(false);
  ValuePtr result = run.Call("Twice");
  ASSERT_TRUE(result);
  EXPECT_EQ(core::Value(result->value).ToString().value_or("?"), "6");
}

}  // namespace
}  // namespace script::test
