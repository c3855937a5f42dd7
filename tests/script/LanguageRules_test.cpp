// Programs a script writer would write, each run as slot code and on the tree: both runs must trace the same
// lines, fail with the same error and leave the same dump, and the traces must be what the language promises.
#include <gtest/gtest.h>

#include "BothWays.h"

namespace script::test {
namespace {

struct Case {
  const char* name;
  const char* source;
  const char* expected;           // traces joined by "|"; ending in "!": then failing, with an error starting so
  const char* dumpHas = nullptr;  // a text the dump of the failure holds
};

const Case kCases[] = {
    {"a store of an expression that reads the same entry keeps the new value", R"(
class Box {
  public Dictionary<string, int> d = new Dictionary<string, int>();
  public static Dictionary<string, int> s = new Dictionary<string, int>();
}
class Program {
  static Dictionary<string, int> counts = new Dictionary<string, int>();
  static int Twice(int n) { @ return n * 2; }
  public static void Main() { @
    Dictionary<string, int> c = new Dictionary<string, int>();
    c["a"] = 1; c["a"] = c["a"] + 1; trace(c["a"]);
    string key = "a"; c[key] = c[key] - 3; c["b"] = c["a"] * 10; trace(c["a"], c["b"]);
    Dictionary<long, int> w = new Dictionary<long, int>(); w[5] = 1; w[5] = w[5] + 1;
    Dictionary<int, int> d = new Dictionary<int, int>(); d[1] = 1; d[1] = d[1] + 1;
    Dictionary<string, long> g = new Dictionary<string, long>(); g["x"] = 1; g["x"] = g["x"] + 1;
    List<int> l = new List<int>(); l.Add(1); l[0] = l[0] + 1;
    int[] arr = new int[2]; arr[1] = arr[0] + 5; arr[0] = arr[1] * 2;
    trace(w[5], d[1], g["x"], l[0], arr[0], arr[1]);
    Box b = new Box(); b.d["k"] = 1; b.d["k"] = b.d["k"] + 1; Box.s["k"] = 3; Box.s["k"] = Box.s["k"] + 1;
    counts["z"] = 1; counts["z"] = counts["z"] + 1;
    int v = c["a"] + 1; v = c["b"] - 1;
    trace(b.d["k"], Box.s["k"], counts["z"], v, Twice(c["b"] + 1));
    Dictionary<string, int> words = new Dictionary<string, int>();
    foreach (string word in "to be or not to be".Split(" ")) {
      if (words.ContainsKey(word)) { words[word] = words[word] + 1; } else { words[word] = 1; }
    }
    string seen = ""; foreach (string word in words.Keys) { seen += word + words[word] + " "; }
    trace(seen);
  }
})",
     "2|-1,-10|2,2,2,2,10,5|2,4,2,-11,-18|to2 be2 or1 not1 "},
};

TEST(LanguageRules, EveryProgramRunsAsPromisedAsSlotCodeAndOnTheTree) {
  for (const Case& c : kCases) {
    Outcome slot = RunProgram(c.source, false);
    Outcome tree = RunProgram(c.source, true);
    Outcome registers = RunRegisterCodeFirst(c.source);
    EXPECT_EQ(slot.out, tree.out) << c.name;
    EXPECT_EQ(slot.dump, tree.dump) << c.name;
    EXPECT_EQ(slot.errors, tree.errors) << c.name;
    EXPECT_EQ(registers.out, tree.out) << c.name << " (register code first)";
    EXPECT_EQ(registers.dump, tree.dump) << c.name << " (register code first)";
    EXPECT_EQ(registers.errors, tree.errors) << c.name << " (register code first)";
    if (std::string expected = c.expected; !expected.empty() && expected.back() == '!') {
      EXPECT_EQ(slot.out.substr(0, expected.size()), expected) << c.name;
    } else {
      EXPECT_EQ(slot.out, expected) << c.name;
    }
    if (c.dumpHas) {
      EXPECT_NE(slot.dump.find(c.dumpHas), std::string::npos) << c.name << "\n" << slot.dump;
    }
  }
}

}  // namespace
}  // namespace script::test
