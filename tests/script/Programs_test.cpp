// The example programs under programs/: each NAME.qs runs as the command-line runner runs it and prints NAME.out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/TestFiles.h"
#include "script/ScriptRunner.h"

namespace script {
namespace {

using testfiles::ReadFile;

// Runs scripts through the script runner and compares captured output and exit code with what is
// expected: first the scripts of a folder, each against the text beside it, then single sources
// passed in as strings. Each run writes to its own pair of streams, so no text carries over into
// another comparison.
TEST(Programs, ExpectedOutput) {
  const std::filesystem::path folder = std::filesystem::path(QO_SOURCE_DIR) / "tests/script/programs";
  int programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".qs") continue;
    ++programs;
    std::ostringstream out, err;
    int code = RunScriptFile(entry.path().string(), out, err);
    std::filesystem::path expected = entry.path();
    expected.replace_extension(".out");
    EXPECT_EQ(out.str(), ReadFile(expected)) << entry.path() << "\n" << err.str();
    // Only the script with this stem must return 1 and leave a stack dump in its errors; a script
    // of another name must return 0.
    bool failing = entry.path().stem() == "failing";
    EXPECT_EQ(code, failing ? 1 : 0) << entry.path() << "\n" << err.str();
    if (failing) {
      EXPECT_NE(err.str().find("DumpStack:"), std::string::npos);
    }
  }
  // An empty folder would make the loop check nothing, so at least one script must have been seen.
  EXPECT_GT(programs, 0);
}

TEST(Programs, EvalAndCompileErrors) {
  std::ostringstream out, err;
  EXPECT_EQ(EvalScriptText("1 + 2 * 3", out, err), 0);
  EXPECT_EQ(out.str(), "7\n");
  std::ostringstream out2, err2;
  EXPECT_EQ(RunScriptSource("Bad.qs", "class Program { public static void Main() { int x = ; } }", out2, err2), 1);
  EXPECT_NE(err2.str().find("Bad.qs: "), std::string::npos);
  EXPECT_NE(err2.str().find("compilation failed"), std::string::npos);
  std::ostringstream out3, err3;
  EXPECT_EQ(RunScriptSource("None.qs", "class Other { }", out3, err3), 1);
}

}  // namespace
}  // namespace script
