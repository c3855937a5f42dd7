// Delegates of script objects' member functions and lambdas: native code keeps the object alive, nothing else
// does (the object's own fields included).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "TreeBuilder.h"
#include "script/Delegates.h"
#include "script/SType.h"

namespace script::test {
namespace {

using Args = std::span<const core::Value>;
using P = NativeMethod::Parameter;

// Native code that holds handlers: a static event Clicked and a plain static slot `held`.
struct Native {
  // Both slots are function statics and live as long as the process, so handlers left by one test
  // would reach the next; Host empties them at its start and end.
  static std::vector<core::Callable>& clicked() {
    static std::vector<core::Callable> handlers;
    return handlers;
  }
  static core::Callable& held() {
    static core::Callable handler;
    return handler;
  }
  // Builds the type on the first call, with that call's `handler` as parameter type. Later calls
  // return the same object, and `filled` keeps the methods from being added a second time.
  static const NativeType* Type(const NativeType* handler) {
    static NativeType type("Native", "Test", NativeType::Kind::Class, types::Object());
    static bool filled = false;
    if (filled) return &type;
    filled = true;
    type.AddMethod({"add_Clicked", true, nullptr, {P(handler)}, [](Args a) {
                      clicked().push_back(a[0].AsCallable());
                      return core::Value();
                    }});
    type.AddMethod({"remove_Clicked", true, nullptr, {P(handler)}, [](Args a) {
                      auto& list = clicked();
                      // Searches from the back, so the handler added last goes first, as with a C#
                      // event. The base() of a reverse iterator points one past its element, hence
                      // the std::next: in a list of two equal handlers, index 1 is erased. A
                      // handler that is not found leaves the list as it is.
                      auto found = std::find(list.rbegin(), list.rend(), a[0].AsCallable());
                      if (found != list.rend()) list.erase(std::next(found).base());
                      return core::Value();
                    }});
    type.AddMethod({"Hold", true, nullptr, {P(handler)}, [](Args a) {
                      // Assigning replaces the handler held before and so releases this slot's
                      // reference to it.
                      held() = a[0].AsCallable();
                      return core::Value();
                    }});
    return &type;
  }
};

// The standard types are registered first, because the delegate type that Native's methods take is
// then looked up by name; Native itself must be registered before any script that uses it is
// compiled.
struct Host {
  Fixture f;
  Host() {
    RegisterStandardTypes(f.environment);
    auto* handler = static_cast<RegHelper_Type*>(f.environment.GetTypeByKeywordQuiet("QoScirptBehaviour.OnEvenInt"));
    f.environment.RegType(RegHelper_Type::MakeType(Native::Type(handler->nativeType()), "Native"));
    Native::clicked().clear();
    Native::held() = core::Callable();
  }
  // The destructor body runs before the member `f` is destroyed, so the handlers are dropped while
  // their environment still exists.
  ~Host() {
    Native::clicked().clear();
    Native::held() = core::Callable();
  }
  void Compile(const std::string& source) {
    Project project;
    project.Set("Members.qs", f.environment.ParserToken(source));
    f.environment.Project_Compile(project, false);
  }
  ValuePtr Call(const std::string& name) {
    return f.environment.GetTypeByKeywordQuiet("Program")->function()->StaticCall(*f.content, name, {});
  }
  // Returns the trace lines logged since the last call, without their 8-character prefix:
  // "I:trace:seen,2" gives "seen,2". It clears the whole log, other lines included, so each check
  // sees only its own output.
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const std::string& line : f.logger->lines)
      if (line.rfind("I:trace:", 0) == 0) out.push_back(line.substr(8));
    f.logger->lines.clear();
    return out;
  }
};

constexpr const char* kSource = R"(
class Program {
  public static Program keep;
  int seen = 0;
  void Remember(int x) { seen += x; trace("seen", seen); }
  void Hand() { Native.Hold(Remember); }
  void Twice() {
    Native.Clicked += Remember;
    Native.Clicked += Remember;
    Native.Clicked -= Remember;
  }
  void AddRemove() {
    Native.Clicked += Remember;
    Native.Clicked -= Remember;
  }
  public static Program Give() {
    Program p = new Program();
    p.Hand();
    return p;
  }
  public static Program AddTwiceRemoveOnce() {
    Program p = new Program();
    p.Twice();
    return p;
  }
  public static void Churn() {
    for (int i = 0; i < 50; i++) {
      Program p = new Program();
      p.AddRemove();
    }
  }
  public static void Make() { keep = new Program(); }
  public static void HandKept() { keep.Hand(); }
}
)";

// Watches an object without keeping it alive. Passed the temporary result of Call, it leaves the
// caller no strong reference once the statement ends, so a later Get() tells whether something
// else holds the object. A missing result or one that is no script object is turned into null.
core::WeakRef<SInstance> WeakOf(const ValuePtr& value) {
  auto* object = value ? value->value.ObjectAs<SInstance>() : nullptr;
  return core::WeakRef<SInstance>(object);
}

TEST(MemberDelegates, NativeCodeKeepsTheObjectUntilItDropsTheDelegate) {
  Host host;
  host.Compile(kSource);
  core::WeakRef<SInstance> object = WeakOf(host.Call("Give"));
  // The script holds nothing any more: the delegate native code keeps is what keeps the object.
  ASSERT_TRUE(object.Get());
  ASSERT_TRUE(Native::held());
  // The object keeps its state between calls: `seen` goes from 0 to 2, then to 5.
  Native::held().Call({core::Value(2)});
  Native::held().Call({core::Value(3)});
  EXPECT_EQ(host.Traces(), (std::vector<std::string>{"seen,2", "seen,5"}));
  // Emptying the slot drops the last reference, and the object is expected to be gone at once, not
  // at some later cleanup.
  Native::held() = core::Callable();
  EXPECT_FALSE(object.Get());
}

TEST(MemberDelegates, TheSameMemberGivesTheSameDelegateWhileItIsHeld) {
  Host host;
  host.Compile(kSource);
  core::WeakRef<SInstance> object = WeakOf(host.Call("AddTwiceRemoveOnce"));
  // Twice adds Remember two times and removes it once. The removal compares callables, so it finds
  // its match only if each mention of Remember on the same object gives an equal delegate;
  // otherwise two handlers would remain.
  ASSERT_EQ(Native::clicked().size(), 1u);
  ASSERT_TRUE(object.Get());
  Native::clicked()[0].Call({core::Value(4)});
  EXPECT_EQ(host.Traces(), std::vector<std::string>{"seen,4"});
  Native::clicked().clear();
  EXPECT_FALSE(object.Get());

  // Added and removed again and again: each object is freed with its delegate, and each removal found its add.
  host.Call("Churn");
  // Churn makes 50 objects with one add and one remove each; a removal that missed its handler
  // would leave it in this list.
  EXPECT_TRUE(Native::clicked().empty());
}

TEST(MemberDelegates, ADelegateDroppedOnAnotherThreadIsNeverHandedOutAgain) {
  Host host;
  host.Compile(kSource);
  // The static field `keep` holds the object through all rounds, so only its delegate dies and is
  // made again, never the object.
  host.Call("Make");
  // Whether the two threads really overlap is up to the scheduler, so many rounds are run to give
  // the race a chance to occur.
  for (int round = 0; round < 200; ++round) {
    host.Call("HandKept");
    // Empties the slot, so that the other thread has the delegate to itself and the drop there can
    // be the last one.
    core::Callable taken = std::exchange(Native::held(), core::Callable());
    std::thread dropper([moved = std::move(taken)]() mutable { moved = core::Callable(); });
    host.Call("HandKept");  // races the drop: either the live delegate or a new one, never a dying one
    // Joining first makes sure the drop has finished, so the call below would hit a delegate that
    // died with it.
    dropper.join();
    ASSERT_TRUE(Native::held());
    EXPECT_TRUE(Native::held().Call({core::Value(1)}).IsNull());
    host.f.logger->lines.clear();
  }
}

// Callables an object stores in its own fields: each holds the object, the object holds them.
constexpr const char* kOwnFields = R"(
class Widget {
  public QoScirptBehaviour.OnEvenInt onClick;
  public QoScirptBehaviour.OnEvenInt onBoth;
  public object plain;
  int seen = 0;
  void Remember(int x) { seen += x; trace("member", seen); }
  public Widget() { onClick = (x) => { seen += x; trace("lambda", seen); }; }
  public void Member() { onClick = Remember; }
  public void ThisLambda() { this.onClick = (x) => { trace("this", x + seen); }; }
  public void Combined() { onBoth += Remember; onBoth += (x) => { trace("both", seen); }; onBoth(1); }
  public void Plain() { plain = () => seen; }
  public void HandLambda() { Native.Hold((x) => { trace("held", x + seen); }); }
  public void HandOwn() { Native.Hold(onClick); }
}
class Program {
  public static Widget ByConstructor() { Widget w = new Widget(); w.onClick(1); return w; }
  public static Widget ByMember() { Widget w = new Widget(); w.Member(); w.onClick(2); return w; }
  public static Widget ByThis() { Widget w = new Widget(); w.ThisLambda(); w.onClick(3); return w; }
  public static Widget ByCombined() { Widget w = new Widget(); w.Combined(); return w; }
  public static Widget ByPlain() { Widget w = new Widget(); w.Plain(); return w; }
  public static Widget FromOutside() { Widget w = new Widget(); w.onClick = (int x) => { trace("outside", x); }; w.onClick(4); return w; }
  public static Widget HandedLambda() { Widget w = new Widget(); w.HandLambda(); return w; }
  public static Widget HandedOwn() { Widget w = new Widget(); w.HandOwn(); return w; }
}
)";

// A field holding its callable strongly would form a cycle with the object and keep both alive for
// good. Each script function returns the widget, and once that result is gone the object must be
// freed. The traces show that the callable worked before: in ByCombined, Remember raises `seen` to
// 1 and the lambda, added second, prints the same 1. ByPlain never calls its lambda, so it expects
// no traces.
TEST(MemberDelegates, CallablesStoredInTheirOwnObjectsFieldsDoNotKeepItAlive) {
  struct Case {
    const char* make;
    std::vector<std::string> traces;
  };
  for (const Case& c : std::vector<Case>{{"ByConstructor", {"lambda,1"}},
                                         {"ByMember", {"member,2"}},
                                         {"ByThis", {"this,3"}},
                                         {"ByCombined", {"member,1", "both,1"}},
                                         {"ByPlain", {}},
                                         {"FromOutside", {"outside,4"}}}) {
    // Every case gets its own environment and empty slots, so a handler left by one case cannot
    // keep an object of the next alive.
    Host host;
    host.Compile(kOwnFields);
    core::WeakRef<SInstance> object = WeakOf(host.Call(c.make));
    EXPECT_EQ(host.Traces(), c.traces) << c.make;
    EXPECT_FALSE(object.Get()) << c.make << " is kept alive by its own field";
  }
}

TEST(MemberDelegates, ALambdaHandedToNativeCodeKeepsItsObjectUnlessTheObjectHoldsItToo) {
  Host host;
  host.Compile(kOwnFields);
  core::WeakRef<SInstance> object = WeakOf(host.Call("HandedLambda"));
  // This lambda is stored in no field of the widget, so the native slot holds the object strongly.
  // `seen` is still 0, which makes the trace 5 + 0 = 5.
  ASSERT_TRUE(object.Get());
  Native::held().Call({core::Value(5)});
  EXPECT_EQ(host.Traces(), std::vector<std::string>{"held,5"});
  Native::held() = core::Callable();
  EXPECT_FALSE(object.Get());

  // The object's own field holds it weakly, so the object goes with the script's last reference; the delegate
  // native code still holds then fails instead of running on a freed object.
  object = WeakOf(host.Call("HandedOwn"));
  // HandOwn passes on the lambda that the constructor stored in onClick, so this time the same
  // callable sits in both the field and the native slot.
  EXPECT_FALSE(object.Get());
  // The slot is not emptied when the object dies: the callable still tests as set, and only
  // calling it shows that its object is gone.
  ASSERT_TRUE(Native::held());
  EXPECT_THROW(Native::held().Call({core::Value(6)}), ScriptError);
}

}  // namespace
}  // namespace script::test
