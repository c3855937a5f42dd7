// Fuzz target: arbitrary text lexed, compiled, folded and run briefly; errors are fine, crashes are not.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>

#include "script/Environment.h"
#include "script/ScriptError.h"

namespace {
class QuietLogger : public script::IQXqo_Logger {
 public:
  void Log(std::string_view) override {}
  void Log_Warn(std::string_view) override {}
  void Log_Error(std::string_view) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  script::QXqo_Environment environment(std::make_shared<QuietLogger>());
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Loops in fuzzed code could run forever: only code without loops is run.
  bool runnable = text.find("for") == std::string_view::npos && text.find("while") == std::string_view::npos;
  try {
    script::TokenList tokens = environment.ParserToken(text);
    script::ExprPtr tree = environment.Expr_Optimize(environment.Expr_CompileToken(tokens));
    if (tree && runnable) environment.Expr_Execute(tree);
    environment.Expr_CompileToken(tokens, true);
  } catch (const script::ScriptError&) {
  }
  // The same text as a class file of a project.
  script::QXqo_Environment project(std::make_shared<QuietLogger>());
  try {
    script::Project files;
    files.Set("fuzz.qs", project.ParserToken(text));
    project.Project_Compile(files, true);
    // A Program.Main runs (as register code or on the tree) until it ends or a short time has passed: the stop flag
    // ends loops and deep recursion alike.
    if (script::IQXqo_Type* program = project.GetTypeByKeywordQuiet("Program")) {
      std::atomic<bool> stop{false};
      project.SetStopFlag(&stop);
      std::mutex lock;
      std::condition_variable ended;
      bool done = false;
      std::thread watchdog([&] {
        std::unique_lock<std::mutex> guard(lock);
        if (!ended.wait_for(guard, std::chrono::milliseconds(50), [&] { return done; })) stop = true;
      });
      try {
        auto content = project.CreateContent();
        program->function()->StaticCall(*content, "Main", {});
      } catch (const std::exception&) {
      }
      {
        std::lock_guard<std::mutex> guard(lock);
        done = true;
      }
      ended.notify_one();
      watchdog.join();
    }
  } catch (const script::ScriptError&) {
  }
  return 0;
}
