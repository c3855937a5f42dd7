// Lambdas and class functions handed to native code as delegates of the host's callback types.
#include "script/Delegates.h"

#include <gtest/gtest.h>

#include "TreeBuilder.h"
#include "script/SType.h"

namespace script::test {
namespace {

using Args = std::span<const core::Value>;
using P = NativeMethod::Parameter;

// A native object with an instance event Clicked and a static event Ticked, both of the host's int callback type.
class Button : public NativeObject {
 public:
  // The type is built once for the process. The handler type counts only on the first call, which
  // fills in the methods, so that call has to come from Host, not from nativeType(), which passes
  // nullptr.
  static const NativeType* Type(const NativeType* handler) {
    static NativeType type = [] { return NativeType("Button", "Test", NativeType::Kind::Class, types::Object()); }();
    static bool filled = false;
    if (filled) return &type;
    filled = true;
    // An instance method gets its object in a[0] and its arguments from a[1] on; the static
    // add_Ticked and remove_Ticked find the handler in a[0].
    auto self = [](const core::Value& v) { return v.ObjectAs<Button>(); };
    type.AddMethod({".ctor", true, &type, {}, [](Args) { return core::Value(core::MakeRef<Button>()); }});
    // The script's += and -= on Clicked reach this pair of add_ and remove_ methods; b.Count
    // reaches get_Count in the same way.
    type.AddMethod({"add_Clicked", false, nullptr, {P(handler)}, [self](Args a) {
                      self(a[0])->clicked.push_back(a[1].AsCallable());
                      return core::Value();
                    }});
    type.AddMethod({"remove_Clicked", false, nullptr, {P(handler)}, [self](Args a) {
                      Remove(self(a[0])->clicked, a[1].AsCallable());
                      return core::Value();
                    }});
    type.AddMethod({"add_Ticked", true, nullptr, {P(handler)}, [](Args a) {
                      ticked().push_back(a[0].AsCallable());
                      return core::Value();
                    }});
    type.AddMethod({"remove_Ticked", true, nullptr, {P(handler)}, [](Args a) {
                      Remove(ticked(), a[0].AsCallable());
                      return core::Value();
                    }});
    type.AddMethod({"Fire", false, nullptr, {P(types::Int())}, [self](Args a) {
                      // Goes over a copy, because a handler may add or remove handlers, which
                      // would invalidate an iterator into clicked.
                      for (const core::Callable& c : std::vector<core::Callable>(self(a[0])->clicked)) c.Call({a[1]});
                      return core::Value();
                    }});
    type.AddMethod({"get_Count", false, types::Int(), {}, [self](Args a) {
                      return core::Value(static_cast<int32_t>(self(a[0])->clicked.size()));
                    }});
    return &type;
  }
  // Static handlers outlive the Host of one test, so the test that uses them clears the list
  // before and after.
  static std::vector<core::Callable>& ticked() {
    static std::vector<core::Callable> handlers;
    return handlers;
  }
  static void Remove(std::vector<core::Callable>& list, const core::Callable& c) {
    // Searches from the end and removes one entry: taking A from A, B, A leaves A, B. A handler
    // that is not in the list changes nothing. The condition i-- > 0 lets the unsigned index reach
    // 0 without wrapping inside the loop.
    for (size_t i = list.size(); i-- > 0;)
      if (list[i] == c) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  const NativeType* nativeType() const override { return Type(nullptr); }
  std::vector<core::Callable> clicked;
};

struct Host {
  Fixture f;
  Host() {
    RegisterStandardTypes(f.environment);
    auto* handler = static_cast<RegHelper_Type*>(f.environment.GetTypeByKeywordQuiet("QoScirptBehaviour.OnEvenInt"));
    // Each Host has an environment of its own and registers Button there anew, though the
    // NativeType behind it is shared.
    f.environment.RegType(RegHelper_Type::MakeType(Button::Type(handler->nativeType()), "Button"));
  }
  // Compiles the class file and runs Program.Main.
  void Run(const std::string& source) {
    Project project;
    project.Set("Delegates.qs", f.environment.ParserToken(source));
    f.environment.Project_Compile(project, false);
    // The source needs a class Program with a static Main; what Main leaves in statics can be read
    // through Static afterwards.
    f.environment.GetTypeByKeywordQuiet("Program")->function()->StaticCall(*f.content, "Main", {});
  }
  core::Value Static(const std::string& name) {
    return f.environment.GetTypeByKeywordQuiet("Program")->function()->StaticValueGet(*f.content, name)->value;
  }
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    // Keeps only the output of trace() and cuts the 8 characters of its prefix:
    // "I:trace:got,5,105" becomes "got,5,105".
    for (const std::string& line : f.logger->lines)
      if (line.rfind("I:trace:", 0) == 0) out.push_back(line.substr(8));
    return out;
  }
};

// Both delegates are called after Main has returned, so the captured variable must outlive it.
// They share one total: the later store of 100 is seen, 100 + 5 gives 105, and onVoid sees that
// sum too.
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
  for (const std::string& line : host.f.logger->lines) logged = logged || line.rfind("I:Dump Call lambda in:", 0) == 0;
  EXPECT_TRUE(logged);
}

// handlers grows to A, B, A; removing A takes the last one, so the call with 2 runs A, B. The
// lambda was never added and removes nothing. Taking B and the remaining A leaves null, not an
// empty delegate.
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

// After A is removed only the lambda is left, so Count is 1, and it stays 1 when null is assigned
// to the event: the assignment detaches nothing.
TEST(Delegates, NativeEventsTakeAndGiveBackHandlers) {
  Host host;
  Button::ticked().clear();
  host.Run(R"(
class Program {
  static void A(int x) { trace("A", x); }
  static void Tick(int x) { trace("tick", x); }
  public static void Main() {
    Button b = new Button();
    b.Clicked += A;
    b.Clicked += (int x) => { trace("lambda", x); };
    b.Fire(1);
    b.Clicked -= A;
    b.Fire(2);
    b.Clicked -= (int x) => { trace("lambda", x); };
    b.Fire(3);
    trace(b.Count);
    b.Clicked = null;
    trace(b.Count);
    Button.Ticked += Tick;
    Button.Ticked += Tick;
    Button.Ticked -= Tick;
  }
}
)");
  // A script function converts to the same delegate every time, so -= finds it; a second lambda is a new one.
  EXPECT_EQ(host.Traces(), (std::vector<std::string>{"A,1", "lambda,1", "lambda,2", "lambda,3", "1", "1"}));
  // Two additions and one removal leave one Tick; the size has to hold before element 0 is called.
  ASSERT_EQ(Button::ticked().size(), 1u);
  host.f.logger->lines.clear();
  Button::ticked()[0].Call({core::Value(7)});
  EXPECT_EQ(host.Traces(), std::vector<std::string>{"tick,7"});
  // The handler belongs to a script of this Host, so it leaves the list before the Host is gone.
  Button::ticked().clear();
}

TEST(Delegates, FailingHandlersAreDumpedAndRaised) {
  Host host;
  host.Run(R"(
class Program {
  public static Button b;
  static void Bad(int x) { int y = x / 0; }
  public static void Main() {
    b = new Button();
    b.Clicked += Bad;
  }
}
)");
  core::Value button = host.Static("b");
  ASSERT_TRUE(button.ObjectAs<Button>());
  EXPECT_THROW(button.ObjectAs<Button>()->clicked.at(0).Call({core::Value(1)}), ScriptError);
  int dumps = 0;
  // The line break in the prefix ends the function's name, so a longer name starting with Bad is
  // not counted; exactly one dump must be left.
  for (const std::string& line : host.f.logger->lines) dumps += line.rfind("I:Dump Call in:Program::Bad\n", 0) == 0;
  EXPECT_EQ(dumps, 1);
}

TEST(Delegates, EventOperatorsOtherThanAddAndRemoveFail) {
  Host host;
  // *= has no add_ or remove_ method to go to; the error may come from compiling or from running,
  // since Run does both.
  EXPECT_THROW(host.Run(R"(
class Program {
  static void A(int x) { }
  public static void Main() { Button b = new Button(); b.Clicked *= A; }
}
)"),
               ScriptError);
}

// A delegate type with a result: string Ask(int).
const NativeType* AskType() {
  // Shared by all Hosts, so filled keeps Invoke from being added twice. Invoke gives the parameter
  // and result types; its empty body is not what runs, as Call reaches the script function that
  // was assigned.
  static NativeType type("Ask", "Test", NativeType::Kind::Delegate, types::DelegateBase());
  static bool filled = false;
  if (!filled) {
    filled = true;
    type.AddMethod({"Invoke", false, types::String(), {P(types::Int())}, [](Args) { return core::Value(); }});
  }
  return &type;
}

// The assignment bad = B succeeds, although B returns an int; the mismatch shows only when the
// delegate is called. A null result passes for a string.
TEST(Delegates, ResultsOfAnotherKindFailTheInvoker) {
  Host host;
  host.f.environment.RegType(RegHelper_Type::MakeType(AskType(), "Ask"));
  host.Run(R"(
class Program {
  public static Ask good;
  public static Ask bad;
  public static Ask none;
  static string G(int x) { return "n" + x; }
  static int B(int x) { return x; }
  static string N(int x) { return null; }
  public static void Main() { good = G; bad = B; none = N; }
}
)");
  EXPECT_EQ(host.Static("good").AsCallable().Call({core::Value(3)}), core::Value("n3"));
  EXPECT_TRUE(host.Static("none").AsCallable().Call({core::Value(3)}).IsNull());
  // Cleared so that lines[0] is the first line of the failing call.
  host.f.logger->lines.clear();
  EXPECT_THROW(host.Static("bad").AsCallable().Call({core::Value(3)}), ScriptError);
  ASSERT_FALSE(host.f.logger->lines.empty());
  EXPECT_EQ(host.f.logger->lines[0].rfind("I:Dump Call in:Program::B\n", 0), 0u);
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
