// The programs of bench/script_programs (NAME.qs in our script language, NAME.lua in Lua 5.4, Debian's lua5.4 run
// as a child process that times itself), measured in one run: each reports ratio_vs_lua = our time / Lua's, after
// checking that both printed the same line. Memory: peak resident size of `qo-script run` against lua5.4 for the
// containers of bench/script_memory, both as child processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "script/Environment.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"

extern char** environ;

namespace {

using namespace script;

const std::filesystem::path kPrograms = std::filesystem::path(QO_SOURCE_DIR) / "bench/script_programs";
const std::filesystem::path kMemory = std::filesystem::path(QO_SOURCE_DIR) / "bench/script_memory";

constexpr int kRuns = 5;    // runs per side in one round; the best counts
constexpr int kRounds = 3;  // rounds alternate the two sides, so a machine that changes speed meets both alike

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stems that have both a .qs and a .lua file, in name order.
std::vector<std::string> Pairs(const std::filesystem::path& folder) {
  std::vector<std::string> stems;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::filesystem::path path = entry.path();
    if (path.extension() != ".qs") continue;
    if (std::filesystem::exists(std::filesystem::path(path).replace_extension(".lua")))
      stems.push_back(path.stem().string());
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

// Trace lines without their "trace:" prefix, as Lua's print writes them.
class TraceLogger : public IQXqo_Logger {
 public:
  void Log(std::string_view text) override {
    if (text.rfind("trace:", 0) == 0) text.remove_prefix(6);
    out.append(text);
    out += "\n";
  }
  void Log_Warn(std::string_view) override {}
  void Log_Error(std::string_view text) override { errors.append(text); }
  std::string out;
  std::string errors;
};

struct LuaResult {
  double seconds = -1;  // the best of kRuns runs in one process, so both sides are measured warm
  std::string out;      // what the first run printed
};

// Lua's own time for the program: negative when lua5.4 is not available.
LuaResult LuaRound(const std::filesystem::path& file) {
  std::string script =
      "local chunk = assert(loadfile('" + file.string() +
      "')) local text = {} local first = true "
      "print = function(...) if first then local parts = {} for i = 1, select('#', ...) do "
      "parts[#parts + 1] = tostring((select(i, ...))) end text[#text + 1] = table.concat(parts, '\\t') end end "
      "local best = math.huge for run = 1, " +
      std::to_string(kRuns) +
      " do local t = os.clock() chunk() best = math.min(best, os.clock() - t) first = false end "
      "io.write(best, '\\n', table.concat(text, '\\n'), '\\n')";
  std::string command = "lua5.4 -e \"" + script + "\" 2>/dev/null";
  LuaResult result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string text;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, read);
    pclose(pipe);
    size_t line = text.find('\n');
    if (line != std::string::npos) {
      result.seconds = std::atof(text.substr(0, line).c_str());
      result.out = text.substr(line + 1);
    }
  }
  return result;
}

// Lua's best over all rounds of a program, for its own report line.
std::map<std::string, double>& LuaBest() {
  static std::map<std::string, double> best;
  return best;
}

void BM_Ours(benchmark::State& state, const std::string& stem) {
  auto logger = std::make_shared<TraceLogger>();
  QXqo_Environment environment(logger);
  RegisterStandardTypes(environment);
  Project project;
  project.Set(stem + ".qs", environment.ParserToken(ReadFile(kPrograms / (stem + ".qs"))));
  environment.Project_Compile(project, false);
  IQXqo_Type* type = environment.GetTypeByKeywordQuiet("Program");
  if (!type || !logger->errors.empty()) {
    state.SkipWithError(("does not compile: " + logger->errors).c_str());
    return;
  }
  // The best runs of each side: other processes on the machine only ever make a run slower.
  double best = -1;
  double lua = -1;
  for (auto _ : state) {
    LuaResult round = LuaRound(kPrograms / (stem + ".lua"));
    if (round.seconds > 0 && (lua < 0 || round.seconds < lua)) lua = round.seconds;
    double ours = -1;
    for (int run = 0; run < kRuns; ++run) {
      logger->out.clear();
      QXqo_Content content(&environment);
      // Processor time, as Lua's os.clock measures it, so a busy machine does not skew the ratio.
      std::clock_t start = std::clock();
      try {
        type->function()->StaticCall(content, "Main", {});
      } catch (const ScriptError& e) {
        state.SkipWithError(e.what());
        return;
      }
      double elapsed = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      if (ours < 0 || elapsed < ours) ours = elapsed;
      if (run == 0 && round.seconds > 0 && logger->out != round.out) {
        state.SkipWithError(("the outputs differ: ours " + logger->out + " Lua " + round.out).c_str());
        return;
      }
    }
    state.SetIterationTime(ours);
    if (best < 0 || ours < best) best = ours;
  }
  LuaBest()[stem] = lua;
  if (lua > 0 && best >= 0) state.counters["ratio_vs_lua"] = best / lua;
}

void BM_Lua(benchmark::State& state, const std::string& stem) {
  for (auto _ : state) {
    double seconds = LuaBest()[stem];
    if (seconds <= 0) {
      state.SkipWithError("lua5.4 is not available");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// The peak resident size in KiB of a child process running `arguments`, or -1.
long PeakKilobytes(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// Peak memory of one container program, ours against Lua's, the best of the rounds (a smaller peak is never
// noise); the empty programs give each side's own start-up size.
void BM_Memory(benchmark::State& state, const std::string& stem) {
  const std::string ours = (kMemory / (stem + ".qs")).string();
  const std::string lua = (kMemory / (stem + ".lua")).string();
  long oursPeak = -1, luaPeak = -1, oursEmpty = -1, luaEmpty = -1;
  auto least = [](long& best, long value) {
    if (value > 0 && (best < 0 || value < best)) best = value;
  };
  for (auto _ : state) {
    least(oursPeak, PeakKilobytes({QO_SCRIPT_TOOL, "run", ours}));
    least(luaPeak, PeakKilobytes({"lua5.4", lua}));
    least(oursEmpty, PeakKilobytes({QO_SCRIPT_TOOL, "run", (kMemory / "empty.qs").string()}));
    least(luaEmpty, PeakKilobytes({"lua5.4", (kMemory / "empty.lua").string()}));
    state.SetIterationTime(1);
  }
  if (oursPeak < 0 || luaPeak < 0) {
    state.SkipWithError("a program failed or lua5.4 is not available");
    return;
  }
  state.counters["ours_KiB"] = static_cast<double>(oursPeak);
  state.counters["lua_KiB"] = static_cast<double>(luaPeak);
  state.counters["ratio_vs_lua"] = static_cast<double>(oursPeak) / static_cast<double>(luaPeak);
  if (oursEmpty > 0 && luaEmpty > 0 && luaPeak > luaEmpty)
    state.counters["ratio_above_start"] =
        static_cast<double>(oursPeak - oursEmpty) / static_cast<double>(luaPeak - luaEmpty);
}

const bool kRegistered = [] {
  // Both sides on one processor (the children inherit the mask): the processors of a shared machine can differ
  // in speed by a factor of two, which would swamp the comparison.
  if (int cpu = sched_getcpu(); cpu >= 0) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(cpu, &only);
    sched_setaffinity(0, sizeof only, &only);
  }
  for (const std::string& stem : Pairs(kPrograms)) {
    benchmark::RegisterBenchmark(("Ours/" + stem).c_str(), BM_Ours, stem)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(kRounds);
    benchmark::RegisterBenchmark(("Lua/" + stem).c_str(), BM_Lua, stem)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  for (const std::string& stem : Pairs(kMemory)) {
    if (stem == "empty") continue;
    benchmark::RegisterBenchmark(("PeakMemory/" + stem).c_str(), BM_Memory, stem)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(2);
  }
  return true;
}();

}  // namespace
