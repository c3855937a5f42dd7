// The cooperative stop flag: a running script unwinds at its next statement, catch clauses do not take the stop,
// and the environment runs code again afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TreeBuilder.h"

namespace script::test {
namespace {

// Runs Program.Main of the source on the fixture's environment; "ok", or the error's kind and message.
std::string RunMain(Fixture& f, const std::string& source) {
  Project project;
  project.Set("Program.cs", f.environment.ParserToken(source));
  f.environment.Project_Compile(project, true);
  try {
    f.environment.GetTypeByKeywordQuiet("Program")->function()->StaticCall(*f.content, "Main", {});
  } catch (const ScriptError& e) {
    return (e.kind() == ErrorKind::Stopped ? "stopped:" : "error:") + e.message();
  }
  return "ok";
}

bool Traced(const Fixture& f, const std::string& text) {
  for (const std::string& line : f.logger->lines)
    if (line == "I:trace:" + text) return true;
  return false;
}

TEST(Stop, AnEndlessLoopStopsFromAnotherThreadAndTheEnvironmentRunsAgain) {
  // Loops with a block body, with a bare statement body, inside calls and inside try/catch clauses that
  // would catch every exception.
  const char* loops[] = {
      "while (true) { n++; }",
      "while (true) n++;",
      "for (;;) n++;",
      "do { Spin(); } while (true);",
      "while (true) { try { Spin(); } catch (Exception e) { trace(\"caught\"); } }",
      "try { while (true) n++; } catch (Exception e) { trace(\"caught\"); }",
      // Counting loops whose counter the body keeps back.
      "for (int i = 0; i < 10; i++) { n += i * 2 % 3; i -= 1; }",
      "for (int i = 0; i < 10; i++) i = 0;",
  };
  for (const char* loop : loops) {
    Fixture f;
    std::atomic<bool> stop{false};
    f.environment.SetStopFlag(&stop);
    EXPECT_EQ(f.environment.stopFlag(), &stop);
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      stop = true;
    });
    std::string got = RunMain(f, std::string("class Program { static int n = 0;\n"
                                             "static void Spin() { for (int i = 0; i < 10; i++) { n += i; } }\n"
                                             "public static void Main() { ") +
                                     loop + " } }");
    stopper.join();
    EXPECT_EQ(got, "stopped:stopped") << loop;
    EXPECT_FALSE(Traced(f, "caught")) << loop;

    // Still raised: the next run stops at once, before its first statement.
    EXPECT_EQ(RunMain(f, "class Program { public static void Main() { trace(\"ran\"); } }"), "stopped:stopped");
    EXPECT_FALSE(Traced(f, "ran"));
    // Cleared: the same environment and context run code again, calls and catches included.
    stop = false;
    EXPECT_EQ(RunMain(f,
                      "class Program { static int Twice(int x) { return x * 2; }\n"
                      "public static void Main() { try { throw new Exception(\"e\"); } catch (Exception e) {"
                      " trace(\"caught\"); } trace(Twice(21)); } }"),
              "ok")
        << loop;
    EXPECT_TRUE(Traced(f, "caught"));
    EXPECT_TRUE(Traced(f, "42"));
  }
}

// A global function that raises the stop flag when given 399: the call it feeds is the first past the depth limit.
class RaiseStop final : public IQXqo_Function {
 public:
  explicit RaiseStop(std::atomic<bool>& flag) : flag_(flag) {}
  const std::string& keyword() const override { return name_; }
  ValuePtr Call(QXqo_Content&, const std::vector<ValuePtr>& params) override {
    if (!params.empty() && params[0] && params[0]->value == core::Value(399)) flag_ = true;
    return MakeValue(handles::Int(), core::Value(0));
  }

 private:
  std::atomic<bool>& flag_;
  std::string name_ = "raiseStop";
};

TEST(Stop, AStopRaisedForACallPastTheDepthLimitIsAStopNotADepthError) {
  Fixture f;
  std::atomic<bool> stop{false};
  f.environment.SetStopFlag(&stop);
  f.environment.RegFunction(std::make_shared<RaiseStop>(stop));
  EXPECT_EQ(RunMain(f,
                    "class Program {\n"
                    "static int Deep(int n) { if (n < 0) return 0; return Deep(n + 1 + raiseStop(n)); }\n"
                    "public static void Main() { trace(Deep(1)); } }"),
            "stopped:stopped");
  stop = false;
  EXPECT_EQ(RunMain(f,
                    "class Program { static int Deep(int n) { return Deep(n + 1); }\n"
                    "public static void Main() { trace(Deep(1)); } }"),
            "error:script calls nested too deep for the native stack");
}

TEST(Stop, NoFlagOrAnotherEnvironmentsFlagNeverStops) {
  Fixture stopped;
  Fixture running;
  std::atomic<bool> stop{true};
  stopped.environment.SetStopFlag(&stop);
  const std::string source =
      "class Program { public static void Main() { int s = 0; for (int i = 0; i < 1000; i++) { s += i; } trace(s); } }";
  EXPECT_EQ(RunMain(running, source), "ok");
  EXPECT_TRUE(Traced(running, "499500"));
  EXPECT_EQ(RunMain(stopped, source), "stopped:stopped");
  stopped.environment.SetStopFlag(nullptr);
  EXPECT_EQ(RunMain(stopped, source), "ok");
  EXPECT_TRUE(Traced(stopped, "499500"));
}

}  // namespace
}  // namespace script::test
