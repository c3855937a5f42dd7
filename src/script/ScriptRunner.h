// Running a script file or one expression the way the command-line runner does.
#pragma once

#include <iosfwd>
#include <string>

namespace script {

// Compiles the file as a one-file project and calls Program.Main(). Trace lines go to `out`; compile errors and
// a failure escaping Main go to `err`. Returns the process exit code: 0, or 1 on any failure.
int RunScriptFile(const std::string& path, std::ostream& out, std::ostream& err);
// The same for source text already in memory, named `filename` in messages.
int RunScriptSource(const std::string& filename, const std::string& source, std::ostream& out, std::ostream& err);
// Evaluates one expression and prints its text form (nothing for no value). Returns the exit code.
int EvalScriptText(const std::string& text, std::ostream& out, std::ostream& err);

}  // namespace script
