// The script loader: environment pool, class tables, class resolution with the bounded wait, boot script.
#include "ui/ForTestScript.h"

#include <algorithm>
#include <thread>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "core/Log.h"
#include "engine/Binding.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"
#include "ui/HostTypes.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/ScriptBindings.h"
#include "ui/ScriptThreadTask.h"
#include "ui/UiKeys.h"

namespace ui {

// Keeps a pool of interpreter environments and finds the one that holds a given script class.
// Start builds the pool through ResetEnvs, and each environment is filled from the host type
// tables; some of them enter a free queue that GetFreeEnv and ReleaseEnv work on. Compiled classes
// are reported with AddLoadedScript. GetScriptType checks the loaded names, asks the loader panel,
// waits if the package holds the class, then searches the pool. Pool, queue and name tables share
// mGuard, and reports or releases for an environment the pool has dropped are ignored.
void ScriptLogger::Log_Warn(std::string_view text) {
  core::LogWarning(text);
}
void ScriptLogger::Log_Error(std::string_view text) {
  core::LogError(text);
}

engine::Handle<ForTestScript> ForTestScript::mInstance;
engine::Handle<engine::GameObject> ForTestScript::gGo;
std::vector<ForTestScript::EnvPtr> ForTestScript::envs;
std::deque<ForTestScript::EnvPtr> ForTestScript::envsFree;
// Re-entrant because locked methods call each other: AddLoadedScript still holds it when
// ReleaseEnv takes it again.
std::recursive_mutex ForTestScript::mGuard;
// The boot panel counts as loaded from the start, so looking it up does not send a request to the
// loader panel, which is that same panel. Lookups here test only whether a name is present, not
// its number.
std::map<std::string, int, std::less<>> ForTestScript::mLoadedScripts{{std::string(Name::kBootPanel), 0}};
std::vector<std::string> ForTestScript::mLoadingScripts;
int ForTestScript::mCountSpecial = ForTestScript::kCountSpecialStart;
std::atomic<bool> ForTestScript::bootScriptReady{false};
bool ForTestScript::debugConsole = false;
std::function<size_t()> ForTestScript::stopTasks = ScriptThreadTask::Clear;

namespace {

int HardwareProcessors() {
  return static_cast<int>(std::thread::hardware_concurrency());
}
void RealSleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
// A class the script package carries has its file there under the class name.
bool PackageHoldsClass(std::string_view name) {
  return app::AppHost::Current().LoadScriptPackageText(name).has_value();
}
std::string ReplacementFromTable(std::string_view name) {
  return app::QoMain::gGlobal().GetCsvString(Table::kSpecialPrefabAndCS, name, Table::kDst);
}

struct HostTable {
  std::string folder;
  ForTestScript::HostTypeTable table;
};
// The folders below this one file their tables here; the layers above add theirs with AddHostTypeTable.
std::vector<HostTable>& HostTables() {
  // Order counts: the core table gives second keywords to types that the script table registers,
  // so script stays ahead of it.
  static std::vector<HostTable> tables{
      {"script", script::RegisterStandardTypes},   {"core", host::RegisterCoreHostTypes},
      {"bindings", host::RegisterBoundHostTypes},  {"engine", host::RegisterEngineHostTypes},
      {"toolkit", host::RegisterToolkitHostTypes}, {"platform", host::RegisterPlatformHostTypes},
  };
  return tables;
}

// Environments of a pool whose worker tasks did not stop in time: kept, since those threads still run in them.
std::vector<ForTestScript::EnvPtr>& RetiredEnvs() {
  static std::vector<ForTestScript::EnvPtr> retired;
  return retired;
}

}  // namespace

std::function<int()> ForTestScript::processorCount = HardwareProcessors;
std::function<void(double)> ForTestScript::sleep = RealSleep;
std::function<bool(std::string_view)> ForTestScript::packageHolds = PackageHoldsClass;
std::function<std::string(std::string_view)> ForTestScript::replacementOf = ReplacementFromTable;

// A second table for the same folder replaces the first and keeps its place in the order; a new
// folder goes to the end. Environments that already exist are not filled again, so only those made
// afterwards see the change.
void ForTestScript::AddHostTypeTable(std::string folder, HostTypeTable table) {
  std::lock_guard lock(mGuard);
  for (auto& entry : HostTables()) {
    if (entry.folder == folder) {
      entry.table = std::move(table);
      return;
    }
  }
  HostTables().push_back({std::move(folder), std::move(table)});
}

std::vector<std::string> ForTestScript::HostTypeFolders() {
  std::lock_guard lock(mGuard);
  std::vector<std::string> folders;
  for (const auto& entry : HostTables()) folders.push_back(entry.folder);
  return folders;
}

// Takes no lock while it walks HostTables; ResetEnvs and NewEnv already hold mGuard when they get
// here through MakeEnv.
void ForTestScript::init(script::QXqo_Environment& env) {
  for (const auto& entry : HostTables()) entry.table(env);
  // Containers name element types of every table, so they come last.
  host::RegisterContainerHostTypes(env);
}

ForTestScript::EnvPtr ForTestScript::MakeEnv() {
  auto env = std::make_shared<script::QXqo_Environment>(std::make_shared<ScriptLogger>());
  env->SetStopFlag(ScriptThreadTask::StopFlag());
  init(*env);
  return env;
}

// Replaces the loader object and drops the old handle first, so a failed Create leaves no instance
// set. The pool is not built here but in Start.
void ForTestScript::Init() {
  if (auto* old = mInstance.Get()) app::QoMain::DestoryDelay(old->gameObject(), 0);
  mInstance.reset();
  engine::GameObject* object = engine::GameObject::Create(std::string(Name::kForTestScript));
  if (!object) return;
  engine::GameObject::DontDestroyOnLoad(object);
  mInstance = engine::Handle<ForTestScript>(object->AddComponent<ForTestScript>());
}

void ForTestScript::Start() {
  gGo = engine::Handle<engine::GameObject>(gameObject());
  ResetEnvs();
}

// From three processors up, one is left for other work: 8 give 7 and 3 give 2. Two give 2, and 0
// (count unknown) or 1 gives 1.
int ForTestScript::GetThreadCount() {
  const int processors = processorCount ? processorCount() : 1;
  if (processors < 2) return 1;
  if (processors == 2) return 2;
  return processors - 1;
}

void ForTestScript::ResetEnvs() {
  {
    std::lock_guard lock(mGuard);
    // Workers are stopped before the pool is cleared because they run inside its environments. If
    // some still run, the retired list takes a share of each environment, so the clearing below
    // does not destroy one under a live thread.
    if (stopTasks && stopTasks() > 0) {
      core::LogWarning("the script environments of stopped worker tasks are kept while those tasks run");
      RetiredEnvs().insert(RetiredEnvs().end(), envs.begin(), envs.end());
    }
    envsFree.clear();
    envs.clear();
    // With 8 processors the thread count is 7 and n is 12. Indices 4 to 10 enter the free queue,
    // one per thread, while 0 to 3 and the last, 11, are held back from it.
    const int n = GetThreadCount() + 5;
    for (int i = 0; i < n; ++i) {
      EnvPtr env = MakeEnv();
      envs.push_back(env);
      if (i >= 4 && i != n - 1) envsFree.push_back(env);
    }
  }
  ClearLoadScript();
}

// The caller holds mGuard. Only addresses are compared, so a pointer to an environment the pool
// has already dropped can be passed; null gives false.
bool ForTestScript::InPool(const script::QXqo_Environment* env) {
  return env && std::any_of(envs.begin(), envs.end(), [&](const EnvPtr& e) { return e.get() == env; });
}

// The fresh environment goes to the end of the pool, so those behind the replaced one move down an
// index: after replacing the first, Env(0) is the former second. If env is not in the pool,
// nothing is removed and the pool grows by one.
ForTestScript::EnvPtr ForTestScript::NewEnv(const script::QXqo_Environment* env) {
  std::lock_guard lock(mGuard);
  EnvPtr fresh = MakeEnv();
  auto it = std::find_if(envs.begin(), envs.end(), [&](const EnvPtr& e) { return e.get() == env; });
  if (it != envs.end()) envs.erase(it);
  envs.push_back(fresh);
  // A replaced environment that was waiting to be handed out gives its place in the queue to the fresh one.
  for (EnvPtr& queued : envsFree)
    if (queued.get() == env) queued = fresh;
  return fresh;
}

ForTestScript::EnvPtr ForTestScript::GetFreeEnv() {
  std::lock_guard lock(mGuard);
  // The last mCountSpecial queued environments are a reserve. With 7 queued and a count of 4,
  // three calls succeed and the fourth gets null; lowering the count by one lets one more through.
  // Callers must expect null.
  if (static_cast<int>(envsFree.size()) <= mCountSpecial) return nullptr;
  EnvPtr env = envsFree.front();
  envsFree.pop_front();
  return env;
}

// Only an environment still in the pool is queued, so a worker that finishes after a reset cannot
// bring its old one back. The queue is not searched for an existing entry: release once per
// hand-out.
void ForTestScript::ReleaseEnv(const script::QXqo_Environment* env) {
  std::lock_guard lock(mGuard);
  for (const auto& e : envs)
    if (e.get() == env) envsFree.push_back(e);
}

void ForTestScript::SubCountSpecial(const script::QXqo_Environment* env) {
  std::lock_guard lock(mGuard);
  // The pool check keeps a late call for an environment of an earlier pool from lowering the
  // reserve that the reset restored.
  if (InPool(env)) --mCountSpecial;
}

int ForTestScript::GetCountSpecial() {
  std::lock_guard lock(mGuard);
  return mCountSpecial;
}

void ForTestScript::ClearLoadScript() {
  std::lock_guard lock(mGuard);
  mLoadedScripts.clear();
  mLoadingScripts.clear();
  mCountSpecial = kCountSpecialStart;
  mLoadedScripts[std::string(Name::kBootPanel)] = 0;
}

// True goes only to the first caller for a name, which makes it the claim to load that class.
// Others get false until AddLoadedScript or a reset takes the name off the list.
bool ForTestScript::AddLoadingScript(std::string_view name, const script::QXqo_Environment* env) {
  std::lock_guard lock(mGuard);
  if (!InPool(env)) return false;
  if (std::find(mLoadingScripts.begin(), mLoadingScripts.end(), name) != mLoadingScripts.end()) return false;
  mLoadingScripts.emplace_back(name);
  return true;
}

void ForTestScript::AddLoadedScript(std::string_view name, const script::QXqo_Environment* env, bool toFree) {
  std::lock_guard lock(mGuard);
  // A report from a dropped environment must not mark the class as loaded: GetScriptType would
  // then search the pool for a type that none of its environments compiled.
  if (!InPool(env)) return;
  if (!mLoadedScripts.contains(name)) mLoadedScripts.emplace(std::string(name), 1);
  auto it = std::find(mLoadingScripts.begin(), mLoadingScripts.end(), name);
  if (it != mLoadingScripts.end()) mLoadingScripts.erase(it);
  if (toFree) ReleaseEnv(env);
}

void ForTestScript::AskLoaderPanel(const std::string& name) {
  QoScirptBehaviour* loader = QoScirptBehaviour::FindHotUpdatePanel(Name::kBootPanel);
  if (!loader) return;
  const core::Value args[] = {core::Value(name)};
  loader->MemberCall(Name::kLoadScriptByName, args);
}

// Returns the name the class is loaded under: its own if present, otherwise its replacement's. If
// neither is loaded, first decides whether the loader panel is asked, so polling with false does
// not repeat the request.
std::optional<std::string> ForTestScript::GetLoadedScript(std::string_view name, bool first) {
  std::string ask;
  {
    std::lock_guard lock(mGuard);
    if (mLoadedScripts.contains(name)) return std::string(name);
    const std::string replacement = replacementOf ? replacementOf(name) : std::string();
    if (!replacement.empty() && mLoadedScripts.contains(replacement)) return replacement;
    ask = replacement.empty() ? std::string(name) : replacement;
  }
  // Outside the table's lock: the loader panel's call takes the panel-call guard, which panel hooks hold when they
  // come here, so holding both in this order could deadlock against them.
  if (first) AskLoaderPanel(ask);
  return std::nullopt;
}

ScriptClassLookup ForTestScript::GetScriptType(std::string_view name) {
  std::optional<std::string> key = GetLoadedScript(name, true);
  if (!key) {
    // Only a class the script package holds is worth waiting for; native panels resolve without delay.
    const std::string replacement = replacementOf ? replacementOf(name) : std::string();
    // The same choice as in GetLoadedScript, so the name checked against the package is the one
    // that was requested.
    const std::string wanted = replacement.empty() ? std::string(name) : replacement;
    if (packageHolds && packageHolds(wanted)) {
      // The budget drops before each sleep: 5000 after the first step, down to 200, which is under
      // 201 and ends the loop. That is 24 sleeps of 0.2 s, about 4.8 s at most. This function does
      // not hold mGuard meanwhile, so a worker can report the class.
      int budget = kWaitBudgetMs;
      while (!key) {
        budget -= kWaitStepMs;
        if (budget < 201) break;
        if (sleep) sleep(kWaitStepMs / 1000.0);
        key = GetLoadedScript(name, false);
      }
    }
  }
  if (!key) return {};
  std::vector<EnvPtr> pool;
  {
    std::lock_guard lock(mGuard);
    // The copy shares ownership, so the search can run without mGuard even if another thread
    // replaces or resets the pool.
    pool = envs;
  }
  for (const EnvPtr& env : pool) {
    // Every environment knows the host types; only the one that compiled the script class has it as a class.
    script::IQXqo_Type* type = env->GetTypeByKeywordQuiet(*key);
    if (type && type->type() && type->type()->stype()) {
      ScriptClassLookup found;
      found.type = type;
      found.content = env->CreateContent();
      found.env = env.get();
      return found;
    }
  }
  return {};
}

ForTestScript::EnvPtr ForTestScript::Env(size_t index) {
  std::lock_guard lock(mGuard);
  return index < envs.size() ? envs[index] : nullptr;
}

void ForTestScript::RunCode(std::string_view text) {
  // Arbitrary script text: only from the developer's console, never from a template's button message.
  if (!debugConsole) {
    core::LogWarning("RunCode refused: the debug console is off");
    return;
  }
  EnvPtr env = Env(0);
  if (!env) return;
  // Created outside the try so that the handler can still read its values and stack for the log.
  std::shared_ptr<script::QXqo_Content> content = env->CreateContent();
  try {
    script::ExprPtr expression = env->Expr_CompilerToken(env->ParserToken(text));
    if (expression) expression->ComputeValue(*content);
  } catch (const std::exception& e) {
    core::LogError(content->DumpValue() + content->DumpStack(nullptr) + e.what());
  }
}

void ForTestScript::CompileBootScript(std::string_view text) {
  bootScriptReady = false;
  if (EnvPtr env = Env(0)) {
    try {
      script::Project project;
      project.Set(std::string(Name::kCompileBootScript), env->ParserToken(text));
      env->Project_Compile(project, false);
    } catch (const std::exception&) {
      // A broken boot script leaves the loader panel without a class; the panel reports that.
    }
  }
  // Set even if the compile failed or the pool is empty: it says the attempt is over, not that the
  // class exists.
  bootScriptReady = true;
}

void ForTestScript::LoadScriptBundle() {}

core::Status ForTestScript::CompileScriptInto(const EnvPtr& env, const std::string& fileName, std::string_view source,
                                              bool toFree) {
  if (!env) return core::Fail("no environment");
  std::vector<std::string> declared;
  try {
    script::TokenList tokens = env->ParserToken(source);
    // Types compiled from this file are appended to ownedTypes, so only entries from this index on
    // are its own: with 40 before and 43 after, 40 to 42 are checked.
    const size_t before = env->ownedTypes().size();
    env->File_CompileToken(fileName, tokens, true);
    for (size_t i = before; i < env->ownedTypes().size(); ++i) {
      const auto& type = env->ownedTypes()[i];
      if (type->type() && type->type()->stype()) declared.push_back(type->keyword());
    }
  } catch (const std::exception& e) {
    return core::Fail(fileName + ": " + e.what());
  }
  if (declared.empty()) return core::Fail(fileName + ": declares no class");
  // The release waits until after the loop, because passing toFree on would queue the environment
  // once per declared class and two workers could then get the same one. The failure returns come
  // earlier, so toFree takes effect only on success.
  for (const auto& name : declared) AddLoadedScript(name, env.get(), false);
  if (toFree) ReleaseEnv(env.get());
  return {};
}

// Also restores the replaceable functions, which a test may have swapped. Host type tables that
// were added and the retired environments stay.
void ForTestScript::ResetClassState() {
  std::lock_guard lock(mGuard);
  mInstance.reset();
  gGo.reset();
  envs.clear();
  envsFree.clear();
  mLoadedScripts.clear();
  mLoadedScripts[std::string(Name::kBootPanel)] = 0;
  mLoadingScripts.clear();
  mCountSpecial = kCountSpecialStart;
  bootScriptReady = false;
  processorCount = HardwareProcessors;
  sleep = RealSleep;
  packageHolds = PackageHoldsClass;
  replacementOf = ReplacementFromTable;
  debugConsole = false;
  stopTasks = ScriptThreadTask::Clear;
}

void RegisterForTestScriptClass() {
  // Running or compiling code and loading the bundle stay native: no script starts code of its own.
  engine::binding::Register<ForTestScript>()
      .Static("GetThreadCount", &ForTestScript::GetThreadCount)
      .Method("RunCode", &ForTestScript::RunCode)
      .Hidden()
      .Method("CompileBootScript", &ForTestScript::CompileBootScript)
      .Hidden()
      .Static("LoadScriptBundle", &ForTestScript::LoadScriptBundle)
      .Hidden();
  ScriptThreadTask::RegisterClass();
  // The interpreter's own types are names scripts may write, never a way to compile or run code.
  for (const char* name :
       {"QXqo_Environment", "IQXqo_Type", "IQXqo_TokenParser", "IQXqo_Expression_Compiler", "Token", "TokenType"})
    engine::binding::RegisterStatics(name);
}

}  // namespace ui
