// The script loader: the pool of interpreter environments with their host types, the tables of loaded and
// loading classes under one re-entrant guard, class resolution with the replacement table and the bounded wait,
// the boot script and the debug console's code runner.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "script/Content.h"
#include "script/Environment.h"

namespace ui {

// The interpreter's logger for every environment of the pool: information dropped, warnings and errors to the
// engine's log directly (no time suffix).
class ScriptLogger final : public script::IQXqo_Logger {
 public:
  void Log(std::string_view text) override { (void)text; }
  void Log_Warn(std::string_view text) override;
  void Log_Error(std::string_view text) override;
};

// A resolved script class with a fresh context of the environment that knows it.
struct ScriptClassLookup {
  script::IQXqo_Type* type = nullptr;
  std::shared_ptr<script::QXqo_Content> content;
  script::QXqo_Environment* env = nullptr;
  explicit operator bool() const { return type != nullptr; }
};

class ForTestScript final : public engine::Component {
  QO_COMPONENT(ForTestScript)

 public:
  using EnvPtr = std::shared_ptr<script::QXqo_Environment>;
  using HostTypeTable = std::function<void(script::QXqo_Environment&)>;

  static constexpr int kCountSpecialStart = 4;
  static constexpr int kWaitBudgetMs = 5200;
  static constexpr int kWaitStepMs = 200;

  static engine::Handle<ForTestScript> mInstance;
  static engine::Handle<engine::GameObject> gGo;
  static std::vector<EnvPtr> envs;
  static std::deque<EnvPtr> envsFree;
  static std::recursive_mutex mGuard;
  static std::map<std::string, int, std::less<>> mLoadedScripts;
  static std::vector<std::string> mLoadingScripts;
  static int mCountSpecial;
  static std::atomic<bool> bootScriptReady;

  // Seams: the processor count, the sleep of the bounded wait (seconds), whether the script package holds a
  // class (only such names wait), the replacement table lookup, and the debug console switch.
  static std::function<int()> processorCount;
  static std::function<void(double)> sleep;
  static std::function<bool(std::string_view)> packageHolds;
  static std::function<std::string(std::string_view)> replacementOf;
  static bool debugConsole;
  // Stops every script worker task (the reset does it inside the guard); returns how many are still running.
  static std::function<size_t()> stopTasks;

  // Host type registration, one table per source folder; every environment gets all of them.
  static void AddHostTypeTable(std::string folder, HostTypeTable table);
  static std::vector<std::string> HostTypeFolders();

  static void Init();
  void Start() override;
  static void ResetEnvs();
  static int GetThreadCount();
  static EnvPtr NewEnv(const script::QXqo_Environment* env);
  static EnvPtr GetFreeEnv();
  static void ReleaseEnv(const script::QXqo_Environment* env);
  static void SubCountSpecial(const script::QXqo_Environment* env);
  static int GetCountSpecial();
  static void ClearLoadScript();
  static bool AddLoadingScript(std::string_view name, const script::QXqo_Environment* env);
  static void AddLoadedScript(std::string_view name, const script::QXqo_Environment* env, bool toFree);
  static std::optional<std::string> GetLoadedScript(std::string_view name, bool first);
  static ScriptClassLookup GetScriptType(std::string_view name);
  static void init(script::QXqo_Environment& env);
  void RunCode(std::string_view text);
  void CompileBootScript(std::string_view text);
  static void LoadScriptBundle();

  // Compiles one script file into an environment of the pool and, on success, reports each class it declares
  // as loaded (the work a loader panel does for a class it was asked for).
  static core::Status CompileScriptInto(const EnvPtr& env, const std::string& fileName, std::string_view source,
                                        bool toFree);
  static EnvPtr Env(size_t index);
  // Class state back to its start (tests).
  static void ResetClassState();

 private:
  static bool InPool(const script::QXqo_Environment* env);
  // A fresh environment with the pool's logger, the worker tasks' stop flag and every host type table.
  static EnvPtr MakeEnv();
  static void AskLoaderPanel(const std::string& name);
};

void RegisterForTestScriptClass();

}  // namespace ui
