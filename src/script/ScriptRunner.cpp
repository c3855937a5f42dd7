// The command-line runner's work: an environment with the standard registrations, trace to standard output.
#include "script/ScriptRunner.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "script/Environment.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"

namespace script {

namespace {

// Runs script text from start to finish and turns the outcome into an exit code. Both entry points
// that take text build a logger and a fresh environment, register the standard types, then parse,
// compile and run. Failures arrive by two routes: problems the compiler logs raise the logger's
// error count, which is checked before anything runs, while a ScriptError is caught and printed.
class StreamLogger : public IQXqo_Logger {
 public:
  StreamLogger(std::ostream& out, std::ostream& err, std::string prefix)
      : out_(out), err_(err), prefix_(std::move(prefix)) {}
  void Log(std::string_view text) override { out_ << text << "\n"; }
  void Log_Warn(std::string_view text) override { err_ << prefix_ << "warning: " << text << "\n"; }
  void Log_Error(std::string_view text) override {
    ++errors;
    err_ << prefix_ << text << "\n";
  }
  int errors = 0;

 private:
  std::ostream& out_;
  std::ostream& err_;
  std::string prefix_;
};

}  // namespace

int RunScriptSource(const std::string& filename, const std::string& source, std::ostream& out, std::ostream& err) {
  auto logger = std::make_shared<StreamLogger>(out, err, filename + ": ");
  QXqo_Environment environment(logger);
  RegisterStandardTypes(environment);
  // Declared outside the try so that the catch can dump it; it is still null when the failure came
  // before CreateContent.
  std::shared_ptr<QXqo_Content> content;
  try {
    Project project;
    project.Set(filename, environment.ParserToken(source));
    environment.Project_Compile(project, true);
    // Logged errors do not throw, so the count has to be read before Main is called.
    if (logger->errors > 0) {
      err << filename << ": compilation failed\n";
      return 1;
    }
    IQXqo_Type* program = environment.GetTypeByKeywordQuiet("Program");
    if (!program || !program->type() || !program->type()->stype()) {
      err << filename << ": no class Program\n";
      return 1;
    }
    content = environment.CreateContent();
    program->function()->StaticCall(*content, "Main", {});
  } catch (const ScriptError& e) {
    err << filename << ": " << e.message() << "\n";
    if (content) err << content->Dump();
    return 1;
  }
  out.flush();
  return 0;
}

int RunScriptFile(const std::string& path, std::ostream& out, std::ostream& err) {
  // Binary mode keeps the bytes as they are, with no newline translation on platforms that do it.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << path << ": cannot read the file\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return RunScriptSource(path, text.str(), out, err);
}

int EvalScriptText(const std::string& text, std::ostream& out, std::ostream& err) {
  auto logger = std::make_shared<StreamLogger>(out, err, "");
  QXqo_Environment environment(logger);
  RegisterStandardTypes(environment);
  try {
    ExprPtr tree = environment.Expr_CompileToken(environment.ParserToken(text), true);
    if (logger->errors > 0) return 1;
    tree = environment.Expr_Optimize(tree);
    // A null tree or a null result prints nothing and still ends with exit code 0.
    ValuePtr result = tree ? environment.Expr_Execute(tree) : nullptr;
    if (result) out << PayloadText(result->value, result->type) << "\n";
  } catch (const ScriptError& e) {
    err << e.message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace script
