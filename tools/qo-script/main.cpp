// qo-script: runs a script file's Program.Main() or evaluates one expression.
#include <cstring>
#include <iostream>

#include "script/ScriptRunner.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "run") == 0) return script::RunScriptFile(argv[2], std::cout, std::cerr);
  if (argc == 3 && std::strcmp(argv[1], "eval") == 0) return script::EvalScriptText(argv[2], std::cout, std::cerr);
  std::cerr << "usage: qo-script run FILE | qo-script eval TEXT\n";
  return 2;
}
