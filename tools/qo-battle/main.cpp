// qo-battle: runs one client-computed stage fight headless and prints its output document.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "core/Json.h"
#include "game/battle/FightDocument.h"

namespace {

// Loads a fight file, parses it, runs it and prints JSON to stdout; messages go to stderr, with
// exit code 2 for bad usage and 1 for unreadable or rejected input.
int Usage() {
  std::fprintf(stderr, "usage: qo-battle run FIGHT.json\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when it exists.
  if (argc != 3 || std::string(argv[1]) != "run") return Usage();
  std::ifstream file(argv[2], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "qo-battle: cannot read %s\n", argv[2]);
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  auto input = game::battle::ReadFight(text.str());
  // Must precede input.value(), which needs a successful parse.
  if (!input) {
    std::fprintf(stderr, "qo-battle: %s\n", input.error().c_str());
    return 1;
  }
  core::Value output = game::battle::RunFight(input.value());
  std::cout << core::ToJson(output, true) << "\n";
  return 0;
}
