// Runs a program as register code and with every body forced onto the tree, for tests comparing them.
#pragma once

#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "TreeBuilder.h"
#include "script/RegisterCode.h"
#include "script/SType.h"

namespace script::test {

struct Outcome {
  std::string out;        // trace lines joined by "|", then "!" and the error when Main failed
  bool compiled = false;  // Program.Main has register code
  std::string dump;       // the context's dump after a failure
  std::string errors;     // compile errors logged, joined by "|", without their token numbers
  std::string refused;    // compiled: the bodies the builder refused, "Class.function" joined by " "
};

// `tree`: every body runs on the tree (compiled bodies off for the run). An `@` in the source (where bodies once
// got a statement forcing them onto the tree) is dropped.
// `setup` registers what the program needs beyond the standard types.
inline Outcome RunProgram(const std::string& source, bool tree,
                          const std::function<void(QXqo_Environment&)>& setup = nullptr) {
  struct TreeOnly {
    explicit TreeOnly(bool on) : on_(on) {
      if (on_) SetCompiledBodies(false);
    }
    ~TreeOnly() {
      if (on_) SetCompiledBodies(true);
    }
    bool on_;
  } scope(tree);
  Fixture f;
  RegisterStandardTypes(f.environment);
  if (setup) setup(f.environment);
  std::string text = std::regex_replace(source, std::regex("@"), "");
  Outcome run;
  try {
    Project project;
    project.Set("Program.cs", f.environment.ParserToken(text));
    f.environment.Project_Compile(project, true);
    auto* program = dynamic_cast<QXqo_Type_Class*>(f.environment.GetTypeByKeywordQuiet("Program"));
    if (!program) return {"no Program", false, "", "", ""};
    program->function()->StaticCall(*f.content, "Main", {});
  } catch (const ScriptError& e) {
    run.out = "!" + e.message();
    run.dump = f.content->Dump();
  }
  if (auto* program = dynamic_cast<QXqo_Type_Class*>(f.environment.GetTypeByKeywordQuiet("Program")))
    if (const SType::Function* main = program->stype()->FindFunction("Main"))
      run.compiled = RegisterBody(*program->stype(), *main) != nullptr;
  if (CompiledBodiesOn()) {
    for (const auto& type : f.environment.ownedTypes()) {
      auto* script = dynamic_cast<QXqo_Type_Class*>(type.get());
      if (!script) continue;
      for (const auto& [name, function] : script->stype()->functions)
        if (function.expr_runtime && !RegisterBody(*script->stype(), function))
          run.refused += (run.refused.empty() ? "" : " ") + script->keyword() + "." + name;
    }
  }
  std::string traced;
  for (const std::string& line : f.logger->lines) {
    if (line.rfind("I:trace:", 0) == 0) {
      if (!traced.empty()) traced += "|";
      traced += line.substr(8);
    } else if (line.rfind("E:", 0) == 0) {
      if (!run.errors.empty()) run.errors += "|";
      // Token numbers name places in one token list; the lines name them for the reader.
      run.errors += std::regex_replace(line.substr(2), std::regex(R"(\(\d+-\d+\))"), "");
    }
  }
  run.out = traced + (!traced.empty() && !run.out.empty() ? "|" : "") + run.out;
  return run;
}

// The register code's dump may leave out lines the tree's holds (variables that hold null), never add one: each of
// its lines is in the tree's, in the same order.
inline bool LinesWithin(const std::string& part, const std::string& whole) {
  std::istringstream lines(part);
  size_t at = 0;
  for (std::string line; std::getline(lines, line);) {
    at = whole.find(line + "\n", at);
    if (at == std::string::npos) return false;
    at += line.size() + 1;
  }
  return true;
}

}  // namespace script::test
