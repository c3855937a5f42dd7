// Lambdas and class functions handed to native code as delegates of the host's callback types.
#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "script/SType.h"

namespace script::test {
namespace {

struct Host {
  Fixture f;
  Host() { RegisterStandardTypes(f.environment); }
  // Compiles the class file and runs Program.Main.
  void Run(const std::string& source) {
    Project project;
    project.Set("Delegates.qs", f.environment.ParserToken(source));
    f.environment.Project_Compile(project, false);
    f.environment.GetTypeByKeywordQuiet("Program")->function()->StaticCall(*f.content, "Main", {});
  }
  core::Value Static(const std::string& name) {
    return f.environment.GetTypeByKeywordQuiet("Program")->function()->StaticValueGet(*f.content, name)->value;
  }
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const std::string& line : f.logger->lines)
      if (line.rfind("I:trace:", 0) == 0) out.push_back(line.substr(8));
    return out;
  }
};

TEST(Delegates, LambdasCaptureByReference) {
  Host host;
  host.Run(R"(
class Program {
  public static QoScirptBehaviour.OnEvenInt onInt;
  public static QoScirptBehaviour.OnEvenVoid onVoid;
  public static void Main() {
    int total = 10;
    onInt = (int x) => { total += x; trace("got", x, total); };
    onVoid = () => { trace("void", total); };
    total = 100;
  }
}
)");
  core::Value onInt = host.Static("onInt");
  ASSERT_TRUE(onInt.IsCallable());
  onInt.AsCallable().Call({core::Value(5)});
  host.Static("onVoid").AsCallable().Call({});
  EXPECT_EQ(host.Traces(), (std::vector<std::string>{"got,5,105", "void,105"}));
}

TEST(Delegates, FunctionsGiveTheSameDelegateEveryTime) {
  Host host;
  host.Run(R"(
class Program {
  public static QoScirptBehaviour.OnEvenString first;
  public static QoScirptBehaviour.OnEvenString second;
  static void Show(string s) { trace("show", s); }
  public static void Main() {
    first = Show;
    second = Show;
  }
}
)");
  core::Value first = host.Static("first");
  core::Value second = host.Static("second");
  ASSERT_TRUE(first.IsCallable());
  EXPECT_EQ(first.AsCallable().Identity(), second.AsCallable().Identity());
  first.AsCallable().Call({core::Value("hi")});
  EXPECT_EQ(host.Traces(), std::vector<std::string>{"show,hi"});
}

TEST(Delegates, AFailingCallbackIsLoggedAndRaised) {
  Host host;
  host.Run(R"(
class Program {
  public static QoScirptBehaviour.OnEvenVoid fails;
  public static void Main() { fails = () => { int x = 1 / 0; }; }
}
)");
  EXPECT_THROW(host.Static("fails").AsCallable().Call({}), ScriptError);
  bool logged = false;
  for (const std::string& line : host.f.logger->lines) logged = logged || line.rfind("E:Dump Call lambda in:", 0) == 0;
  EXPECT_TRUE(logged);
}

TEST(Delegates, AddAndRemoveByIdentity) {
  Host host;
  host.Run(R"(
class Program {
  public static QoScirptBehaviour.OnEvenInt handlers;
  static void A(int x) { trace("A", x); }
  static void B(int x) { trace("B", x); }
  public static void Main() {
    handlers += A;
    handlers += B;
    handlers += A;
    handlers(1);
    handlers -= A;
    handlers(2);
    handlers -= (int x) => { trace("never added"); };
    handlers -= B;
    handlers -= A;
    trace(handlers == null);
  }
}
)");
  EXPECT_EQ(host.Traces(), (std::vector<std::string>{"A,1", "B,1", "A,1", "A,2", "B,2", "True"}));
}

TEST(Delegates, ADelegateVariableIsCalledByName) {
  Host host;
  host.Run(R"(
class Program {
  public static void Main() {
    QoScirptBehaviour.OnEvenInt shout = (int x) => { trace(x * 2); };
    shout(21);
  }
}
)");
  EXPECT_EQ(host.Traces(), std::vector<std::string>{"42"});
}

}  // namespace
}  // namespace script::test
