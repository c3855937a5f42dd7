// Delegates handed to native code by a pool environment keep working safely after the pool drops that
// environment: they log once and give null instead of running against freed interpreter state.
#include "UiTestSupport.h"

namespace ui::test {
namespace {

constexpr const char* kHandlers = R"(
class PanelHandlers {
  public static QoScirptBehaviour.OnEvenInt onFunction;
  public static QoScirptBehaviour.OnEvenInt onLambda;
  static int total = 0;
  static void Add(int x) { total += x; }
  public static void Make() {
    onFunction = Add;
    onLambda = (int x) => { total += x * 10; };
  }
  public static int Total() { return total; }
}
)";

struct LifetimeFixture : UiFixture {
  LifetimeFixture() {
    ForTestScript::processorCount = [] { return 2; };
    ForTestScript::ResetEnvs();
  }
  // Compiles the handlers into pool environment `index` and takes the two delegates it makes.
  std::vector<core::Callable> Handlers(size_t index) {
    std::vector<core::Callable> out;
    {
      auto compiled = ForTestScript::CompileScriptInto(ForTestScript::Env(index), "PanelHandlers", kHandlers, false);
      EXPECT_TRUE(compiled.ok()) << compiled.error();
    }
    ScriptClassLookup found = ForTestScript::GetScriptType("PanelHandlers");
    EXPECT_TRUE(found);
    if (!found) return out;
    script::IQXqo_TypeFunction* cls = found.type->function();
    cls->StaticCall(*found.content, "Make", {});
    for (const char* name : {"onFunction", "onLambda"}) {
      core::Value delegate = cls->StaticValueGet(*found.content, name)->value;
      EXPECT_TRUE(delegate.IsCallable()) << name;
      if (delegate.IsCallable()) out.push_back(delegate.AsCallable());
    }
    for (const core::Callable& callable : out) callable.Call({core::Value(1)});
    EXPECT_EQ(cls->StaticCall(*found.content, "Total", {})->value.AsInt32(), 11);
    return out;
  }
};

TEST_F(LifetimeFixture, DelegatesOutliveTheirEnvironmentWithoutTouchingIt) {
  const std::function<void()> drops[] = {
      [] { ForTestScript::ResetEnvs(); },
      [] { ForTestScript::NewEnv(ForTestScript::Env(0).get()); },
  };
  for (const auto& drop : drops) {
    std::vector<core::Callable> held = Handlers(0);
    ASSERT_EQ(held.size(), 2u);
    drop();
    core::LogSink::Capture log;
    for (int round = 0; round < 3; ++round)
      for (const core::Callable& callable : held) EXPECT_TRUE(callable.Call({core::Value(2)}).IsNull());
    EXPECT_EQ(log.Count(core::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, "PanelHandlers::Add"));
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, "environment was dropped"));
    ForTestScript::ResetEnvs();
  }
}

}  // namespace
}  // namespace ui::test
