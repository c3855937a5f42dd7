// The same small programs in our script language and in Lua 5.4 (Debian's lua5.4, run as a child process that
// times itself), measured in one run; each of our benchmarks reports ratio_vs_lua = our time / Lua's time.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <ctime>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "script/Environment.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"

namespace {

using namespace script;

struct Program {
  const char* name;
  const char* ours;  // body of Program.Main plus helper members
  const char* lua;
};

const Program kPrograms[] = {
    {"fib27",
     "static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }\n"
     "public static void Main() { int r = Fib(27); }",
     "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end local r = fib(27)"},
    {"loops",
     "public static void Main() { int sum = 0; for (int i = 0; i < 300; i++) { for (int j = 0; j < 300; j++) {"
     " sum += i * j % 7; } } }",
     "local sum = 0 for i = 0, 299 do for j = 0, 299 do sum = sum + (i * j) % 7 end end"},
    {"methods",
     "public static void Main() { Counter c = new Counter(); for (int i = 0; i < 100000; i++) { c.Inc(); } }",
     "local C = {} C.__index = C function C.new() return setmetatable({n = 0}, C) end "
     "function C:inc() self.n = self.n + 1 end local c = C.new() for i = 1, 100000 do c:inc() end"},
    {"strings",
     "public static void Main() { string s = \"\"; for (int i = 0; i < 5000; i++) { s += i; } }",
     "local s = \"\" for i = 0, 4999 do s = s .. i end"},
    {"dictionary",
     "public static void Main() { Dictionary<int, int> d = new Dictionary<int, int>();"
     " for (int i = 0; i < 20000; i++) { d[i] = i * 2; } int sum = 0;"
     " for (int i = 0; i < 20000; i++) { sum += d[i]; } }",
     "local d = {} for i = 0, 19999 do d[i] = i * 2 end local sum = 0 for i = 0, 19999 do sum = sum + d[i] end"},
};

constexpr int kRuns = 7;    // runs per side in one round; the best counts
constexpr int kRounds = 3;  // rounds alternate the two sides, so a machine that changes speed meets both alike

// Lua's own time for the program, in seconds: the best of kRuns runs in one process, so both sides are measured
// warm; negative when lua5.4 is not available.
double LuaRound(const Program& program) {
  std::string script = std::string("local best = math.huge for run = 1, ") + std::to_string(kRuns) +
                       " do local t = os.clock(); (function() " + program.lua +
                       " end)() best = math.min(best, os.clock() - t) end io.write(best)";
  std::string command = "lua5.4 -e '" + script + "' 2>/dev/null";
  double best = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[64] = {};
    size_t read = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    if (read > 0) best = std::atof(buffer);
  }
  return best;
}

// Lua's best over all rounds of a program, for its own report line.
std::map<std::string, double>& LuaBest() {
  static std::map<std::string, double> best;
  return best;
}

void BM_Ours(benchmark::State& state, const Program& program) {
  QXqo_Environment environment;
  RegisterStandardTypes(environment);
  std::string source = std::string("class Counter { int n = 0; public void Inc() { n++; } }\nclass Program {\n") +
                       program.ours + "\n}\n";
  Project project;
  project.Set("bench.qs", environment.ParserToken(source));
  environment.Project_Compile(project, false);
  IQXqo_Type* type = environment.GetTypeByKeywordQuiet("Program");
  // The best runs of each side: other processes on the machine only ever make a run slower.
  double best = -1;
  double lua = -1;
  for (auto _ : state) {
    double seconds = LuaRound(program);
    if (seconds > 0 && (lua < 0 || seconds < lua)) lua = seconds;
    double round = -1;
    for (int run = 0; run < kRuns; ++run) {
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
      if (round < 0 || elapsed < round) round = elapsed;
    }
    state.SetIterationTime(round);
    if (best < 0 || round < best) best = round;
  }
  LuaBest()[program.name] = lua;
  if (lua > 0 && best >= 0) state.counters["ratio_vs_lua"] = best / lua;
}

void BM_Lua(benchmark::State& state, const Program& program) {
  for (auto _ : state) {
    double seconds = LuaBest()[program.name];
    if (seconds <= 0) {
      state.SkipWithError("lua5.4 is not available");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

const bool kRegistered = [] {
  // Both sides on one processor (the Lua child inherits the mask): the processors of a shared machine can differ
  // in speed by a factor of two, which would swamp the comparison.
  if (int cpu = sched_getcpu(); cpu >= 0) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(cpu, &only);
    sched_setaffinity(0, sizeof only, &only);
  }
  for (const Program& program : kPrograms) {
    benchmark::RegisterBenchmark((std::string("Ours/") + program.name).c_str(), BM_Ours, program)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(kRounds);
    benchmark::RegisterBenchmark((std::string("Lua/") + program.name).c_str(), BM_Lua, program)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
