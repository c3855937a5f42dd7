// qo-script: runs a script file's Program.Main() or evaluates one expression.
#include <cstring>
#include <iostream>

#include "script/RegisterCode.h"
#include "script/ScriptRunner.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "run") == 0) return script::RunScriptFile(argv[2], std::cout, std::cerr);
  // The same with register code taking every body it accepts, for measuring that compiled form.
  if (argc == 4 && std::strcmp(argv[1], "run") == 0 && std::strcmp(argv[2], "--register-code-first") == 0) {
    script::SetRegisterCodeFirst(true);
    return script::RunScriptFile(argv[3], std::cout, std::cerr);
  }
  if (argc == 3 && std::strcmp(argv[1], "eval") == 0) return script::EvalScriptText(argv[2], std::cout, std::cerr);
  std::cerr << "usage: qo-script run [--register-code-first] FILE | qo-script eval TEXT\n";
  return 2;
}
