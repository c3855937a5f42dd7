// What outlives an environment: delegates native code still holds, and the handles of the classes it declared.
#include <gtest/gtest.h>

#include <memory>

#include "TreeBuilder.h"
#include "core/Log.h"
#include "script/Delegates.h"
#include "script/SType.h"

namespace script::test {
namespace {

// An environment on the heap, so a test can drop it while native code keeps what it handed out.
struct Env {
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
  std::unique_ptr<QXqo_Environment> environment = std::make_unique<QXqo_Environment>(logger);
  std::shared_ptr<QXqo_Content> content = environment->CreateContent();
  Env() {
    RegisterExceptionTypes(*environment);
    RegisterStandardTypes(*environment);
  }
  void Compile(const std::string& source) {
    Project project;
    project.Set("Lifetime.qs", environment->ParserToken(source));
    environment->Project_Compile(project, false);
  }
  IQXqo_TypeFunction* Class(const std::string& name) { return environment->GetTypeByKeywordQuiet(name)->function(); }
  ValuePtr Call(const std::string& cls, const std::string& name) { return Class(cls)->StaticCall(*content, name, {}); }
  core::Value Static(const std::string& cls, const std::string& name) {
    return Class(cls)->StaticValueGet(*content, name)->value;
  }
  // Drops the environment and everything it declared.
  void Drop() {
    content.reset();
    environment.reset();
  }
};

constexpr const char* kHandlers = R"(
class Program {
  public static QoScirptBehaviour.OnEvenInt onStatic;
  public static QoScirptBehaviour.OnEvenInt onMember;
  public static QoScirptBehaviour.OnEvenInt onLambda;
  public static QoScirptBehaviour.OnEvenInt onBoth;
  public static Program keep;
  int seen = 0;
  static void Count(int x) { trace("static", x); }
  void Remember(int x) { seen = x; trace("member", x); }
  void Hook() { onMember = Remember; }
  public static void Main() {
    Program p = new Program();
    p.Hook();
    keep = p;
    int total = 1;
    onStatic = Count;
    onLambda = (int x) => { total += x; trace("lambda", total); };
    onBoth += Count;
    onBoth += (int x) => { trace("both", x); };
  }
}
)";

TEST(Lifetime, DelegatesOfADroppedEnvironmentLogOnceAndGiveNull) {
  const char* names[] = {"onStatic", "onMember", "onLambda", "onBoth"};
  std::vector<core::Callable> held;
  core::Ref<SInstance> object;
  {
    Env env;
    env.Compile(kHandlers);
    env.Call("Program", "Main");
    for (const char* name : names) {
      core::Value delegate = env.Static("Program", name);
      ASSERT_TRUE(delegate.IsCallable()) << name;
      held.push_back(delegate.AsCallable());
    }
    // While the environment lives they run.
    for (const core::Callable& callable : held) EXPECT_TRUE(callable.Call({core::Value(2)}).IsNull());
    EXPECT_GE(env.logger->lines.size(), 4u);
    object = core::Ref<SInstance>(InstanceOf(env.Static("Program", "keep")));
    ASSERT_TRUE(object);
    env.Drop();
  }
  core::LogSink::Capture capture;
  for (int round = 0; round < 2; ++round)
    for (const core::Callable& callable : held) EXPECT_TRUE(callable.Call({core::Value(3)}).IsNull());
  // Once per callable: Count gives the same delegate in onStatic and onBoth, whose lambda reports for itself.
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 4u);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "Program::Count"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "Program::Remember"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "lambda"));
  // Dropping them after their environment is safe too, and frees the object the member delegate kept.
  core::WeakRef<SInstance> watch(object);
  object = nullptr;
  EXPECT_TRUE(watch.Get());
  held.clear();
  EXPECT_FALSE(watch.Get());
}

TEST(Lifetime, ADelegateMadeFromAnotherEnvironmentsClassChecksThatClassToo) {
  // The delegate is made in `host` from a function value of a class declared by `owner`.
  Env host;
  host.Compile(R"(
class Program {
  public static QoScirptBehaviour.OnEvenInt held;
}
)");
  std::vector<core::Callable> kept;
  {
    Env owner;
    owner.Compile(R"(
class Other {
  static void Hit(int x) { trace("hit", x); }
  public static object Give() { return Hit; }
}
)");
    ValuePtr function = owner.Call("Other", "Give");
    ASSERT_TRUE(function && function->value.ObjectAs<DeleFunction>());
    host.Class("Program")->StaticValueSet(*host.content, "held", function->value);
    core::Value held = host.Static("Program", "held");
    ASSERT_TRUE(held.IsCallable());
    kept.push_back(held.AsCallable());
    kept[0].Call({core::Value(1)});
    owner.Drop();
  }
  core::LogSink::Capture capture;
  EXPECT_TRUE(kept[0].Call({core::Value(2)}).IsNull());
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 1u);
}

TEST(Lifetime, AClassMadeAgainAfterAResetGetsAFreshHandleAndTheOldOneNamesNothing) {
  const std::string source = "class Again { public static int One() { return 1; } }";
  TypeHandle old;
  {
    Env env;
    env.Compile(source);
    old = env.environment->GetTypeByKeywordQuiet("Again")->type();
    ASSERT_TRUE(old && old->stype());
    EXPECT_EQ(old->Name(), "Again");
    env.Drop();
  }
  EXPECT_EQ(old->stype(), nullptr);
  EXPECT_EQ(old->Name(), "(dropped script class)");
  Env again;
  again.Compile(source);
  TypeHandle fresh = again.environment->GetTypeByKeywordQuiet("Again")->type();
  ASSERT_TRUE(fresh && fresh->stype());
  EXPECT_NE(fresh, old);
  EXPECT_NE(fresh->id(), old->id());
  EXPECT_EQ(QXType::Of(fresh->stype()), fresh);
  EXPECT_EQ(again.Call("Again", "One")->value.AsInt32(), 1);
  // The old handle is not a type of the new environment.
  EXPECT_THROW(again.environment->GetType(old), ScriptError);

  // Classes made one after another, often at the address of the one before: never the dead one's handle.
  for (int i = 0; i < 8; ++i) {
    auto first = std::make_unique<SType>("Reused", false, "Reused.qs");
    const SType* address = first.get();
    TypeHandle before = QXType::Of(address);
    first.reset();
    auto second = std::make_unique<SType>("Reused", false, "Reused.qs");
    TypeHandle after = QXType::Of(second.get());
    EXPECT_NE(after, before) << (second.get() == address ? "same address" : "other address");
    EXPECT_EQ(after->stype(), second.get());
    EXPECT_EQ(before->stype(), nullptr);
  }
}

}  // namespace
}  // namespace script::test
