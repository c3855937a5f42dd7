// Register code against the tree: each program runs once as register code and once with every body forced onto
// the tree, and both runs must trace the same lines, fail with the same errors and leave the same dumps.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "BothWays.h"
#include "fixtures/TestFiles.h"

namespace script::test {
namespace {

// Runs script programs through two evaluators, register code and the tree, and demands that both
// behave alike. The tables hold sources with the trace text they must give; a table test passes
// each source to RunProgram twice, with false for register code and true for the tree, compares
// the two Outcome records field by field, and holds a trace against the table. Further tests look
// into the dump a failure leaves, recurse on a small thread stack, and take programs from folders
// on disk. Each run fills its own Outcome, so no result is carried from one test to the next.
struct Case {
  // Printed with each failed check, which is what tells the entries of a table apart. In kTries it
  // also selects: ACaughtFailureLeavesNoFramesBehind looks in it for the phrases "caught failure
  // in a call" and "failed calls' frames", so rewording those two names takes their programs out
  // of that test.
  const char* name;
  // The whole script, started at Main of its class Program. Both runs get the same text, so a
  // difference between their results comes from the evaluator and not from the program.
  const char* source;
  // The trace wanted: the arguments of one trace call are joined by commas, calls are separated by
  // a bar, and a failure that ends the program adds an exclamation mark and its message. So "3|!"
  // means that one call traced 3 and then the program failed. In kCases and kShapes a text that
  // ends in the mark is compared as a prefix and leaves the message open; with a message after the
  // mark the whole text must match.
  const char* expected;
};

// The first entry shows how to read the table. With m = -7, division rounds toward zero and the
// remainder takes the sign of its left operand, so 7 / 2, m / 2 and m % 3 give 3, -3 and -1, and 3
// - 5 * 2 gives -7. All six values belong to one trace call, hence the commas. Then 5 / z with z =
// 0 fails before its trace call can run, which adds the bar and the mark but no value.
const Case kCases[] = {
    {"int arithmetic, overflow and division", R"(
class Program { public static void Main() { @
  int a = 2147483647; int z = 0; int m = -7;
  trace(7 / 2, m / 2, m % 3, -a, 3 - 5 * 2, a - 1);
  trace(5 / z);
} })",
     "3,-3,-1,-2147483647,-7,2147483646|!"},
    {"int overflow", R"(
class Program { public static void Main() { @ int a = 2147483647; trace(a + 1); } })",
     "!"},
    {"conversions on stores, arguments and returns", R"(
class Program {
  static double Half(double d) { @ return d / 2; }
  static int Trunc(double d) { @ return d; }
  public static void Main() { @
    double d = 3; int i = 3.9; long l = i; float g = 1;
    i = 7.5; l += 2; g += 0.5;
    trace(d / 2, i, l * 3000000000, g, Half(5), Trunc(2.75), Half(i));
  }
})",
     "1.5,7,15000000000,1.5,2.5,2,3.5"},  // a return takes its declared type
    {"a value that does not fit a number parameter or return fails the call", R"(
class Program {
  static int Same(int x) { @ return x; }
  static int FromText(string s) { @ return s; }
  static long Wide(long x) { @ return x; }
  public static void Main() { @
    long big = 5000000000; object none = null;
    try { trace(Same("abc")); } catch (Exception e) { trace(e.Message); }
    try { trace(FromText("abc")); } catch (Exception e) { trace(e.Message); }
    try { trace(Same(big)); } catch (Exception e) { trace(e.Message); }
    trace(Same(none) == null, Wide(big), Same(7));
    trace(Same(2.5));
  }
})",
     "the value abc does not fit Int32|the value abc does not fit Int32|the value 5000000000 does not fit Int32|"
     "True,5000000000,7|2"},
    {"strings and bools", R"(
class Program { public static void Main() { @
  string s = ""; for (int i = 0; i < 4; i++) { s += i; } bool b = !(s == "0123");
  int n = 0; bool t = n > 0 && 1 / n > 0; bool u = n == 0 || 1 / n > 0;
  trace(s, s + 1, 1 + s, b, t, u, s.Length, n == 0 ? "zero" : "more");
} })",
     "0123,01231,10123,False,False,True,4,zero"},
    {"loops: break, continue, return from inside, do-while, nested scopes", R"(
class Program {
  static int Find(int limit) { @
    for (int i = 0; ; i++) { if (i * i > limit) return i; }
  }
  public static void Main() { @
    int sum = 0;
    for (int i = 0; i < 10; i++) { if (i % 2 == 0) continue; if (i > 7) break; sum += i; }
    int k = 0; while (true) { k++; if (k == 5) break; }
    int j = 10; do { j -= 3; } while (j > 0);
    for (int i = 0; i < 2; i++) { int inner = i * 10; sum += inner; }
    trace(sum, k, j, Find(50));
  }
})",
     "26,5,-2,8"},
    {"a body's last statement is its result", R"(
class Program {
  static int Last() { @ int x = 5; x++; }
  static int Nothing() { @ int x = 5; }
  public static void Main() { @ trace(Last()); Nothing(); trace(Nothing() + 1); }
})",
     "5|!"},
    {"members, statics and calls on objects", R"(
class Counter {
  public static int made = 0;
  public int n = 0;
  public string label = "c";
  public Counter(int start) { @ n = start; made++; }
  public void Inc() { @ n++; }
  public int Add(int k) { @ n += k; return this.n; }
  public string Name() { @ return label + n; }
}
class Program {
  public static void Main() { @
    Counter a = new Counter(1); Counter b = new Counter(10);
    for (int i = 0; i < 3; i++) { a.Inc(); }
    trace(a.n, b.Add(5), a.Name(), Counter.made, a.Add(a.Add(1)));
    a.label = "x"; a.n = 2; Counter.made += 10;
    trace(a.Name(), Counter.made);
    Counter none = null;
    none.Inc();
  }
})",
     "4,15,c4,2,10|x2,12|!"},
    {"too few arguments and undefined names", R"(
class Program {
  static int Two(int a, int b) { @ return a + b; }
  public static void Main() { @ trace(Two(1, 2)); trace(Two(1)); }
})",
     "3|!Program.Two: 2 arguments expected, 1 given"},
    {"an undefined name", R"(
class Program { public static void Main() { @ int x = 1; trace(x); trace(missing + x); } })",
     "1|!"},
    {"a variable defined twice stays the tree's error", R"(
class Program { public static void Main() { @ int x = 1; if (x > 0) { int x = 2; } } })",
     "!"},
    {"recursion", R"(
class Program {
  static int Fib(int n) { @ if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }
  static int Down(int n) { @ return Down(n + 1); }
  public static void Main() { @ trace(Fib(20)); trace(Down(0)); }
})",
     "6765|!script calls nested too deep for the native stack"},
    {"returns a call runs in place: guarded, final, converted, missing, failing", R"(
class Program {
  static int Pick(int n) { @ if (n < 2) return n; return n * 10; }
  static long Wide(int n) { @ if (n < 0) return n; return n + 1; }
  static double Half(int n) { @ if (n > 0) return n; return 0.5; }
  static string Word(int n) { @ if (n < 1) return "low"; return "high" + n; }
  static int Tail(int n) { @ int k = n + 1; if (k > 5) return k; }
  static object Boxed(int n) { @ if (n == 1) return n; return "s"; }
  static void Nothing(int n) { @ if (n > 0) return; trace("went on", n); }
  static int Two(int a, int b) { @ if (a < b) return b - a; return a - b; }
  public static void Main() { @
    trace(Pick(1), Pick(3), Wide(-4), Wide(4), Half(3), Half(-3), Word(0), Word(2));
    trace(Tail(9), Boxed(1), Boxed(2), Two(3, 8), Two(8, 3), Pick(Pick(Pick(4))));
    Nothing(1); Nothing(0);
    int missing = Tail(1);
  }
})",
     "1,30,-4,5,3,0.5,low,high2|10,1,s,5,5,4000|went on,0|!"},
    {"an int overflow in a guarded return", R"(
class Program {
  static int Fails(int n) { @ if (n < 0) return n - 2147483647; return n; }
  public static void Main() { @ trace(Fails(3)); trace(Fails(-5)); }
})",
     "3|!"},
    {"a local and a constant or two locals in one step, and every way out of it", R"(
class Program { public static void Main() { @
  int a = 2147483647; int b = -2147483648; int z = 0; int i = 6; int j = 7; long w = 5; double d = 1.5;
  trace(i * j, i - 1, 1 - i, j / 2, j % i, a - 1, b + 1, w * 2, d * i, i / d);
  trace(b * -1);
} })",
     "42,5,-5,3,1,2147483646,-2147483647,10,9,4|!"},
    {"any value and an int constant in one step", R"(
class Program {
  static int Three() { @ return 3; }
  static void Nothing() { @ }
  public static void Main() { @
    int i = 6; int j = 7; double d = 2.5; long w = 4000000000; int a = 2147483647;
    trace(i * j % 5, (i + j) * 2, Three() - 1, d * 2, w + 1, (i - j) / 2, -(i) % 4);
    trace((a - 1) + 1);
    int z = 0; trace(1);
    trace((i + j) % z);
  }
})",
     "2,26,2,5,4000000001,0,-2|2147483647|1|!"},
    {"counting loops whose bound or counter is no int", R"(
class Program { public static void Main() { @
  double d = 2.5; long w = 3; int n = 0; int m = 2;
  for (int i = 0; i < d; i++) { n += 1; }
  for (int i = 0; i < w; i++) { n += 10; }
  for (long i = 0; i < m; i++) { n += 100; }
  for (int i = 3; i > m; i--) { n += 1000; }
  trace(n);
  int u; for (int i = 0; i < u; i++) { n++; }
} })",
     "1233"},
    {"negative int constants in steps and conditions", R"(
class Program {
  static int F(int n) { @ int y = n + -5; if (n > -3) { y = y * -2; } while (y < -20) { y = y - -7; } return y % -4; }
  public static void Main() { @ trace(F(10), F(-10), F(-30), F(-2)); }
})",
     "-2,-3,-2,2"},
    {"the constant step overflowing or given no value", R"(
class Program {
  static void Nothing() { @ }
  public static void Main() { @ int a = 2147483647; int b = 1; trace((a - 1) + 2); } })",
     "!"},
    {"if with a return in place and in a block", R"(
class Program {
  static int Sign(int n) { @ if (n < 0) return -1; if (n == 0) { return 0; } else return 1; }
  static string Name(int n) { @ if (n > 1) return "many"; return "few"; }
  static void Early(int n) { @ if (n > 0) return; trace("not early"); }
  public static void Main() { @ trace(Sign(-5), Sign(0), Sign(9), Name(2), Name(0)); Early(1); Early(0); }
})",
     "-1,0,1,many,few|not early"},
    {"counting loops to the end of the int range and conditions on an int local", R"(
class Program { public static void Main() { @
  int n = 0; for (int i = -3; i < 2; i++) { n += i; } trace(n);
  for (int i = 3; i < 2; i++) { trace("never"); }
  for (int i = 2; i > 0; i--) { trace(i); }
  int u; if (u < 1) { trace("u"); }
  for (int i = 2147483646; i > 0; i++) { trace(i); }
} })",
     "-5|2|1|u|2147483646|2147483647|!"},
    {"int sums in place up to the end of the range", R"(
class Program { public static void Main() { @
  int s = 2147483640; s += 7; trace(s); s -= 2147483647; s += -1; trace(s); s += 2147483647; trace(s);
  s += 2;
} })",
     "2147483647|-1|2147483646|!"},
    {"the fused steps on an int local without a value", R"(
class Program { public static void Main() { @ int u; trace(1); trace(u - 1); } })",
     "1|-1"},
    {"the fused steps dividing by zero", R"(
class Program { public static void Main() { @ int z = 0; int i = 3; trace(i % z); } })",
     "!"},
    {"results of calls in arithmetic: ints, other types, overflow and none", R"(
class Program {
  static int Big() { @ return 2147483647; }
  static double Half(int n) { @ return n / 2.0; }
  static int Twice(int n) { @ return n * 2; }
  static void Nothing() { @ }
  public static void Main() { @
    trace(Twice(3) + Twice(4), Half(3) + Half(4), Twice(Twice(5)) - 1);
    int r = Twice(6); trace(r);
    trace(Big() - Big());
    trace(Big() + Big());
  }
})",
     "14,3.5,19|12|0|!"},
    {"a call's result where an int is missing", R"(
class Program {
  static void Nothing() { @ }
  public static void Main() { @ trace(1); int x = Nothing() + 1; } })",
     "1|!"},
    {"collections through their members and indexers", R"(
class Program { public static void Main() { @
  Dictionary<int, int> d = new Dictionary<int, int>(); List<string> l = new List<string>();
  for (int i = 0; i < 5; i++) { d[i] = i * i; l.Add("v" + i); }
  int sum = 0; for (int i = 0; i < 5; i++) { sum += d[i]; }
  trace(sum, d.Count, l[3], l.Count, d.ContainsKey(4), d[2]);
} })",
     "30,5,v3,5,True,4"},
    {"int dictionaries read in place: sums, other key kinds, missing keys", R"(
class Program { public static void Main() { @
  Dictionary<int, int> d = new Dictionary<int, int>(); d[1] = 10; d[-3] = 7; d[1] = 11;
  int sum = 0; sum += d[1]; sum += d[-3] * 2; int x = d[1] + d[1];
  long k = 1; short s = -3; int got = 0;
  trace(sum, x, d[k], d[s], d.ContainsKey(2), d.TryGetValue(-3, out got), got, d.Count);
  Dictionary<string, int> m = new Dictionary<string, int>(); m["a"] = 2; m["a"] += 3; string key = "a";
  trace(m[key] + 1, m.ContainsKey("b"));
  try { trace(m["b"]); } catch (Exception e) { trace(e.Message); }
  try { sum += d[2]; } catch (Exception e) { trace(e.Message, sum); }
  Dictionary<int, string> names = new Dictionary<int, string>(); names[4] = "four";
  trace(names[4] + "!");
  long big = 5; short small = 6;
  try { d[3] = big; trace(d[3]); } catch (Exception e) { trace("no long"); }
  d[5] = small; d[-1] = d[5] + 1;
  trace(d[5], d[-1], d.Count);
  string nokey = null;
  trace(d.ContainsKey(-1), d.ContainsKey(big), d.ContainsKey(small), m.ContainsKey(key), m.ContainsKey("zz"));
  try { trace(m.ContainsKey(nokey)); } catch (Exception e) { trace("no null key"); }
  trace(d[99]);
} })",
     "25,22,11,7,False,True,7,2|6,False|the key b is not in the dictionary|the key 2 is not in the "
     "dictionary,25|four!|5|6,7,5|True,True,False,True,False|no null key|!"},
    {"compound stores through indexers and members", R"(
class Box { public int n = 1; }
class Program { public static void Main() { @
  Dictionary<int, int> d = new Dictionary<int, int>(); d[2] = 4; d[2] += 100;
  Box b = new Box(); b.n += 5; b.n++;
  trace(d[2], b.n);
} })",
     "104,7"},
    {"int entries as parts of int trees: keys that are trees, compound stores", R"(
class Program {
  public static void Main() { @
    Dictionary<int, int> d = new Dictionary<int, int>();
    for (int i = 0; i < 4; i++) { d[i * 2] = i + 1; }
    int k = 2; d[k] += 10; d[k * 2] *= 3; d[7] = d[k] - d[0] * 2;
    int sum = 0; for (int i = 0; i < 4; i++) { sum += d[i * 2]; }
    trace(d[2], d[4], d[7], sum, d.Count);
  }
})",
     "12,9,10,26,5"},
    {"try and catch: classes, variables of the failed body, rethrow, signals from inside", R"(
class Program {
  static int Risky(int n) { @ if (n > 2) throw new Exception("big " + n); return n; }
  static int Guarded(int n) { @
    try { int inner = Risky(n); return inner * 10; }
    catch (NullReferenceException e) { trace("null"); }
    catch (Exception e) { trace("caught", e.Message); }
    return -1;
  }
  public static void Main() { @
    trace(Guarded(1), Guarded(5));
    int found = 0;
    for (int i = 0; i < 5; i++) { try { Risky(i); } catch (Exception e) { found = i; break; } }
    string s = null;
    try { trace(s.Length); } catch (NullReferenceException e) { trace("no string", e is Exception); }
    try { try { Risky(9); } catch (NullReferenceException e) { trace("wrong"); } } catch (Exception e) { trace("outer"); }
    trace(found);
    try { Risky(7); } catch (NullReferenceException e) { trace("never"); }
  }
})",
     "caught,big 5|10,-1|no string,True|outer|3|!big 7"},
    {"a failing tree statement caught again and again", R"(
class Program {
  static int s = 1;
  public static void Main() { @
    int caught = 0;
    for (int i = 0; i < 3; i++) { try { Program.s = Program.s / 0; } catch (Exception e) { caught++; } }
    trace(caught, Program.s);
  }
})",
     "3,1"},
    {"var locals take the type of their first value", R"(
class Program {
  static int Twice(int x) { @ return x * 2; }
  public static void Main() { @
    var a = 5; var d = 2.5; var s = "t"; var n; var big = 4294967295;
    a += 2; a++; d = d * 2; s += a; n = 3; n = 4.9;
    var sum = 0; for (var i = 0; i < 4; i++) { sum += i; }
    for (int k = 0; k < 2; k++) { var inner = k; inner += 10; sum += inner; }
    List<int> l = new List<int>(); l.Add(7); l.Add(8);
    var total = 0; foreach (var x in l) { total += x; }
    Dictionary<string, int> m = new Dictionary<string, int>(); m["k"] = 3;
    foreach (var kv in m) { trace(kv.Key, kv.Value); }
    trace(a, d, s, n, big, sum, total, Twice(a));
  }
})",
     "k,3|8,5,t8,4,4294967295,27,15,16"},
    {"int dictionaries: list-like keys, then gaps, removals and a variable that holds no map", R"(
class Program { public static void Main() { @
  Dictionary<int, int> d = new Dictionary<int, int>();
  for (int i = 0; i < 12; i++) { d[i] = i * 3; }
  d[20] = 1; d.Remove(11); d.Remove(3); d[3] = 4; d[-1] = d[0] + d[3];
  string order = ""; foreach (var kv in d) { order += kv.Key + ":" + kv.Value + " "; }
  trace(d.Count, d[3], d[20], d[-1], d.ContainsKey(11), order);
  Dictionary<int, int> e = new Dictionary<int, int>(); e[0] = 5; e[1] = 6; e.Remove(1); e[1] = 7; e[2] = e[0] * e[1];
  trace(e[2], e.Count);
  int k = 1; int big = 2147483647;
  try { e[k] = big + e[k]; } catch (Exception x) { trace("overflow", e[k]); }
  Dictionary<int, int> none = null;
  try { none[k] = 1; trace("stored"); } catch (Exception x) { trace("no store"); }
  try { trace(none[k] + 1); } catch (Exception x) { trace("no read"); }
  try { trace(e[k + 5]); } catch (Exception x) { trace(x.Message); }
  trace(e[k] * 2);
  none[0] = 1;
} })",
     "13,4,1,4,False,0:0 1:3 2:6 4:12 5:15 6:18 7:21 8:24 9:27 10:30 20:1 3:4 -1:4 |35,3|overflow,7|no store|no "
     "read|the key 6 is not in the dictionary|14|!"},
    {"out and ref arguments on locals, defined there or before", R"(
class Program { public static void Main() { @
  Dictionary<string, int> d = new Dictionary<string, int>(); d["a"] = 5;
  int found = -1; bool has = d.TryGetValue("a", out found);
  if (d.TryGetValue("b", out int missing)) { trace("never"); }
  if (d.TryGetValue("a", out var typed)) { typed += 1; }
  trace(has, found, missing, typed);
} })",
     "True,5,0,6"},
    {"TryGetValue into variables of its value type, wider, object, var, fresh and unfitting ones", R"(
class Program { public static void Main() { @
  Dictionary<int, int> d = new Dictionary<int, int>(); d[1] = 10;
  Dictionary<string, string> s = new Dictionary<string, string>(); s["a"] = "x";
  int a = -1; long b = -1; object o = null; var v = 3; string t = "none";
  trace(d.TryGetValue(1, out a), a); trace(d.TryGetValue(2, out a), a);
  trace(d.TryGetValue(1, out b), b); trace(d.TryGetValue(1, out o), o); trace(d.TryGetValue(1, out v), v);
  trace(s.TryGetValue("a", out t), t); trace(s.TryGetValue("b", out t), t == null);
  short key = 1; a = 0; trace(d.TryGetValue(key, out a), a);
  if (d.TryGetValue(1, out int fresh)) { trace(fresh + 1); }
  if (s.TryGetValue("a", out var st)) { trace(st + "!"); }
  try { trace(s.TryGetValue("a", out a), a); } catch (Exception e) { trace("no fit", a); }
  Dictionary<int, int> none = null;
  try { none.TryGetValue(1, out a); trace("looked"); } catch (Exception e) { trace("null dictionary", a); }
  string nokey = null;
  try { s.TryGetValue(nokey, out t); trace("null key", t); } catch (Exception e) { trace("no null key"); }
  d.TryGetValue(1, out b); b += 1; trace(b);
  s.TryGetValue("a", out a);
} })",
     "True,10|False,0|True,10|True,10|True,10|True,x|False,True|True,10|11|x!|no fit,10|null dictionary,10|"
     "no null key|11|!the value written to TryGetValue's argument does not fit its variable"},
    {"a throw in a callee taken by a try of a frame that called it, and going on past every try", R"(
class Program {
  static int Inner(int i) { @ int local = i * 2; if (i % 3 == 0) { throw new Exception("inner " + i); } return local; }
  static int Middle(int i) { @ int m = i + 1; return Inner(i) + m; }
  static int Rethrow(int i) { @ try { return Inner(i); } catch (Exception e) { throw new Exception("again " + e.Message); } }
  public static void Main() { @
    int sum = 0; int failed = 0; string last = "";
    for (int i = 0; i < 7; i++) {
      try { sum += Middle(i); } catch (Exception e) { failed++; last = e.Message; }
    }
    trace(sum, failed, last);
    try { Rethrow(3); } catch (Exception e) { trace(e.Message); }
    trace(Rethrow(1));
    Middle(6);
  }
})",
     "40,3,inner 6|again inner 3|2|!inner 6"},
    {"lambdas capture locals by reference, one variable per run of its definition", R"(
class Program {
  public static QoScirptBehaviour.OnEvenInt handlers;
  public static void Main() { @
    int seen = 0; int untouched = 5;
    QoScirptBehaviour.OnEvenInt count = (int x) => { seen += x; };
    count(2); count(3); seen++;
    trace(seen, untouched);
    for (int i = 0; i < 3; i++) {
      int copy = i * 10;
      handlers += (int x) => { trace("copy", copy + x); };
    }
    handlers(1);
    string label = "a";
    QoScirptBehaviour.OnEvenVoid show = () => { label += "!"; trace(label); };
    show(); label = "b"; show();
    try { int inner = 1; QoScirptBehaviour.OnEvenVoid bad = () => { inner = inner / 0; }; bad(); }
    catch (Exception e) { trace("caught"); }
    trace(label);
  }
})",
     "6,5|copy,1|copy,11|copy,21|a!|b!|caught|b!"},
    {"foreach over lists, strings and dictionaries", R"(
class Program { public static void Main() { @
  List<int> l = new List<int>(); l.Add(3); l.Add(4); l.Add(5);
  int sum = 0; foreach (int x in l) { if (x == 4) continue; sum += x; }
  string word = ""; foreach (char c in "abc") { word = c + word; }
  Dictionary<string, int> d = new Dictionary<string, int>(); d["a"] = 1; d["b"] = 2;
  string pairs = ""; foreach (string k in d.Keys) { pairs += k + d[k]; }
  foreach (int x in l) { if (x > 3) { trace("first big", x); break; } }
  trace(sum, word, pairs);
  foreach (int x in 5) { }
} })",
     "first big,4|8,cba,a1b2|!"},
    {"int trees: every operator, negation, constants folded in, and ints that are missing", R"(
class Program { public static void Main() { @
  int i = 6; int j = 7; int k = -3; int u;
  trace(i * j % 5 + k, (i + j) * (i - j), -i * 2 + j / 2, i - -k, 10 % k, -7 / 2 * k, i * j - j * i);
  trace(u * 2 + 1, i * u - u, 1 + 2 * 3);
  int s = 0; s += i * j % 5; s -= k * k; s *= j - i + 1; s /= k + 1; s %= i - 2; trace(s);
  int t; t += i * 2; trace(t);
} })",
     "-1,-13,-9,3,1,9,0|1,0,7|3|12"},
    {"an int tree overflowing inside, in a sum in place and in a loop's bound", R"(
class Program { public static void Main() { @
  int a = 2147483647; int b = -2147483648; int s = 0;
  for (int i = 0; i < 5; i++) { s += i * 400000000 % 7; }
  trace(s);
  try { s += a * 2 - a; } catch (Exception e) { trace("inner", s); }
  try { s += (a - 1) + 2 * 1; } catch (Exception e) { trace("outer", s); }
  try { trace(-b); } catch (Exception e) { trace("negate"); }
  try { for (int i = 0; i < a + 1; i++) { } } catch (Exception e) { trace("bound"); }
  trace(b / -1);
} })",
     "10|inner,10|outer,10|negate|bound|!"},
    {"an int tree dividing by zero part way through a loop", R"(
class Program { public static void Main() { @
  int s = 0; int d = 3;
  for (int i = 0; i < 10; i++) { s += 100 / (d - i) % 7; trace(s); }
} })",
     "5|6|8|!"},
    {"counting loops: break, continue, return, the counter and the bound changed by the body", R"(
class Program {
  static int First(int limit) { @ for (int i = 0; i < limit; i++) { if (i * i > 20) return i; } return -1; }
  public static void Main() { @
    int s = 0;
    for (int i = 0; i < 10; i++) { if (i % 3 == 0) continue; if (i > 7) break; s += i; }
    int n = 10; int turns = 0;
    for (int i = 0; i < n; i++) { n -= 1; turns += 1; }
    for (int i = 10; i >= 0; i--) { i -= 2; s += i; }
    for (int i = 0; i <= 3; i++) { for (int j = i; j < 3; j++) { s += i * j; } }
    for (int i = 0; i < 2; i++) { for (int k = 0; k < 2; k++) { int i2 = i * 10 + k; s += i2; } }
    for (int i = 0; i < 3; i++) { } for (int i = 5; i < 7; i++) { s += i; }
    trace(s, n, turns, First(100), First(3));
  }
})",
     "73,5,5,5,-1"},
    {"counting loops whose counter or bound has no int", R"(
class Program { public static void Main() { @
  int u; int s = 0;
  for (int i = 0; i < u; i++) { s += 1; }
  for (int i = u; i < 3; i++) { s += 10; }
  trace(s);
  for (int i; i < 2; i++) { s += 100; }
  trace(s);
} })",
     "30|230"},
    {"int locals written by out arguments inside counting loops", R"(
class Program { public static void Main() { @
  Dictionary<string, int> d = new Dictionary<string, int>(); d["k"] = 2; d["n"] = 6;
  int s = 0; int n = 3;
  for (int i = 0; i < 10; i++) { d.TryGetValue("k", out i); d["k"] += 3; s += i; }
  for (int i = 0; i < n; i++) { if (d.TryGetValue("n", out n)) { d["n"] = n - 1; } s += i * 100; }
  trace(s, n);
} })",
     "626,3"},
    {"a number variable refuses a value that does not fit it; one without an initial value holds null", R"(
class Program {
  static long big = 3000000000;
  public static int field = 1;
  public static void Main() { @
    int none; trace(none == null, none);
    try { int x = "abc"; trace(x); } catch (Exception e) { trace("define", e.Message); }
    int y = 1;
    try { y = "abc"; } catch (Exception e) { trace("assign", e.Message, y); }
    try { int q = big; trace(q); } catch (Exception e) { trace(e.Message); }
    try { field = "no"; } catch (Exception e) { trace("member", field); }
    try { var v = 5; v = "x"; } catch (Exception e) { trace("var"); }
    int n = null; long l = 7; int k = l; double d = k;
    trace(n == null, k, d);
    int z = "1";
  }
})",
     "True,null|define,the value abc does not fit Int32|assign,the value abc does not fit Int32,1|"
     "the value 3000000000 does not fit Int32|member,1|var|True,7,7|!the value 1 does not fit Int32"},
    {"int stores as statements: trees, locals, constants, and values without an int", R"(
class Program {
  static int Three() { @ return 3; }
  public static void Main() { @
    int a = 5; int b = 0; int u; long w = 4;
    b = a; trace(b); b = 7; trace(b); b = a * a - 1; trace(b); b = u; trace(b == null); b = u + 1; trace(b);
    b = Three() * 2; trace(b); b = w; trace(b); b = a / 2.0; trace(b);
    for (int i = 0; i < 3; i++) { b = i * a; a = b + 1; }
    trace(a, b);
    b = a * 2147483647;
  }
})",
     "5|7|24|True|1|6|4|2|5,4|!"},
    {"a counting loop whose body defines variables lambdas capture, and a captured counter", R"(
class Program {
  public static QoScirptBehaviour.OnEvenInt handlers;
  public static QoScirptBehaviour.OnEvenInt counters;
  static void Captured() { @
    for (int j = 0; j < 2; j++) { counters += (int x) => { trace("j", j + x); }; }
    counters(5);
  }
  public static void Main() { @
    int sum = 0;
    for (int i = 0; i < 3; i++) {
      int copy = 0; copy += i * 10; handlers += (int x) => { trace("copy", copy + x); }; sum += i * 2;
    }
    handlers(1);
    trace(sum);
    Captured();
  }
})",
     "copy,1|copy,11|copy,21|6|j,7|j,7"},
};

// Tries as register code: failures of every origin, clauses chosen by class, rethrown, left by break and continue.
const Case kTries[] = {
    {"a throw in the same body, in a callee, from native code and from a conversion", R"(
class Program {
  static int Check(int i) { @ if (i % 3 == 0) { throw new Exception("bad " + i); } return i; }
  public static void Main() { @
    int sum = 0; int failed = 0; string last = "";
    for (int i = 0; i < 7; i++) {
      try { sum += Check(i); if (i == 5) throw new Exception("own " + i); } catch (Exception e) { failed++; last = e.Message; }
    }
    trace(sum, failed, last);
    List<int> l = new List<int>();
    try { int x = l[3]; trace("no"); } catch (Exception e) { trace("index"); }
    try { int y = "abc"; trace("no"); } catch (InvalidCastException e) { trace("cast", e.Message); }
    try { throw "text"; } catch (Exception e) { trace(e.Message); }
  }
})",
     "12,4,bad 6|index|cast,the value abc does not fit Int32|<Qo.String>text"},
    {"clauses by class, nested tries, rethrow to the outer try, failures inside a clause, no clause at all", R"(
class Program {
  static void Inner(int k) { @
    try {
      try { if (k == 0) { int z = "q"; } if (k == 1) { throw new Exception("one"); } trace("inner ran", k); }
      catch (InvalidCastException e) { trace("cast caught", k); throw new Exception("from clause"); }
    } catch (Exception outer) { trace("outer caught", k, outer.Message); }
  }
  public static void Main() { @
    Inner(0); Inner(1); Inner(2);
    int n = 0;
    while (true) { try { n++; if (n > 3) break; continue; } catch (Exception e) { trace("never"); } }
    for (int i = 0; i < 3; i++) { try { if (i == 1) continue; trace("turn", i); } catch (Exception e) { } }
    try { throw new Exception("twice"); } catch (Exception e) { trace("first", n); }
    try { throw new Exception("out"); } catch (InvalidCastException e) { trace("wrong clause"); }
  }
})",
     "cast caught,0|outer caught,0,from clause|outer caught,1,one|inner ran,2|turn,0|turn,2|first,4|!out"},
    {"a failure caught around a call leaves none of the failed calls' frames for a later failure's dump", R"(
class Program {
  static int zero = 0;
  static int Deep(int n) { @ int below = n * 2; string word = "w" + n; return below / zero; }
  static int Middle(int n) { @ int mid = n + 1; return Deep(mid); }
  public static void Main() { @
    int kept = 3;
    try { Middle(kept); } catch (Exception e) { trace("caught"); }
    QoScirptBehaviour.OnEvenInt h = (int x) => { int inside = x; trace(inside / zero); };
    try { h(4); } catch (Exception e) { trace("caught lambda"); }
    try { try { Deep(5); } catch (InvalidCastException e) { trace("wrong"); } } catch (Exception e) { trace("outer"); }
    int after = kept / zero;
  }
})",
     "caught|caught lambda|outer|!numeric operation failed (out of range or division by zero): 3 / 0"},
    {"a failure inside a clause after a caught failure in a call leaves the clause's frame, not the call's", R"(
class Program {
  static int zero = 0;
  static int Deep(int n) { @ int below = n * 2; return below / zero; }
  static int Middle(int n) { @ int mid = n + 1; return Deep(mid); }
  public static void Main() { @
    int kept = 3;
    try { Middle(kept); } catch (Exception e) { int inClause = kept + 1; trace("caught"); trace(inClause / zero); }
  }
})",
     "caught|!numeric operation failed (out of range or division by zero): 4 / 0"},
};

// The shapes register code once left to the tree: each body must have register code and run as the tree runs.
const Case kShapes[] = {
    {"a call without arguments on a local receiver: script, native and missing objects, the result into it", R"(
class Node {
  public int tag; public Node next;
  public Node(int t, Node n) { @ tag = t; next = n; }
  public Node Next() { @ return next; }
  public int Tag() { @ return tag; }
}
class Program {
  public static void Main() { @
    Node n = new Node(1, new Node(2, new Node(3, null)));
    int sum = 0;
    while (n != null) { sum += n.Tag(); n = n.Next(); }
    string s = "ab";
    List<int> list = new List<int>(); list.Add(4);
    Node m = new Node(7, null);
    Node other = m.Next();
    int k = 42;
    trace(sum, s.ToString(), k.ToString(), list.Count, m.Tag(), other == null);
    Node gone = null;
    trace(gone.Tag());
  }
})",
     "6,ab,42,1,7,True|!"},
    {"a frame releases what its registers hold, strings in and around int locals", R"(
class Program {
  static int Keep(int a) { @ int b = a; int c = b; string s = "t" + c; return 1; }
  static string Join(string a, string b) { @ string t = a + b; return t + Keep(3); }
  public static void Main() { @
    List<string> words = new List<string>(); words.Add("abc"); words.Add("de");
    foreach (string x in words) { trace(Keep(x.Length), Join(words[0], "z")); }
  }
})",
     "1,abcz1|1,abcz1"},
    {"lambdas capture locals and parameters by reference, loops make fresh ones", R"(
class Program {
  static QoScirptBehaviour.OnEvenInt Adder(int step) { @
    int calls = 0;
    return (int x) => { calls++; trace("adder", x + step, calls); };
  }
  public static void Main() { @
    int seen = 0;
    QoScirptBehaviour.OnEvenInt count = (int x) => { seen += x; };
    for (int i = 0; i < 4; i++) { count(i); }
    for (int i = 0; i < 3; i++) { int k = i * 10; QoScirptBehaviour.OnEvenInt once = (int x) => { seen += x + k; }; once(1); }
    seen = seen * 2;
    count(1);
    QoScirptBehaviour.OnEvenInt add = Adder(5);
    add(1); add(2);
    List<int> items = new List<int>(); items.Add(7); items.Add(8);
    foreach (int item in items) { count(item); }
    trace(seen);
  }
})",
     "adder,6,1|adder,7,2|94"},
    {"captured variables: shared by two lambdas, many around a lambda, written after it was made, a failing run", R"(
class Program {
  static QoScirptBehaviour.OnEvenInt bump;
  static QoScirptBehaviour.OnEvenVoid show;
  static void Pair(int start) { @
    int shared = start;
    bump = (int x) => { shared += x; };
    show = () => { trace("shared", shared); };
    shared = shared * 2;
  }
  public static void Main() { @
    Pair(5);
    bump(1); show(); bump(10); show();
    int a = 1; int b = 2; int c = 3; int d = 4; int e = 5; int f = 6; string s = "s"; int total = 0;
    int odd = 0; int even = 0;
    QoScirptBehaviour.OnEvenInt all = (int x) => { a += x; f += a + b + c + d + e; s += x + total; };
    all(1); all(2); b = 100;
    all(3);
    trace(a, f, s);
    QoScirptBehaviour.OnEvenInt[] made = new QoScirptBehaviour.OnEvenInt[3];
    for (int i = 0; i < 3; i++) { int own = i; made[i] = (int x) => { own += x; total += own; }; }
    QoScirptBehaviour.OnEvenInt first = made[0]; QoScirptBehaviour.OnEvenInt last = made[2];
    first(10); last(10); first(1);
    trace(total);
    for (int i = 0; i < 6; i++) {
      QoScirptBehaviour.OnEvenInt h;
      if (i % 2 == 0) { h = (int x) => { even += x; }; } else { h = (int x) => { odd += x * 10; }; }
      h(i);
    }
    trace(odd, even);
    Divide();
  }
  static void Divide() { @
    int zero = 0;
    QoScirptBehaviour.OnEvenInt divide = (int x) => { trace(x / zero); };
    try { divide(1); } catch (Exception ex) { trace("caught"); }
    zero = 2; divide(8);
    zero = 0; divide(3);
  }
})",
     "shared,11|shared,21|7,159,s123|33|90,6|caught|4|!"},
    {"lambdas stored into parameters and locals of other types than a delegate's: object, a later conversion, none",
     R"(
class Program {
  static void Take(QoScirptBehaviour.OnEvenInt h, object any) { @
    h(1); h = (int x) => { trace("replaced", x); }; h(2);
    any = (int x) => { trace("any", x); };
    QoScirptBehaviour.OnEvenInt back = any; back(3);
  }
  public static void Main() { @
  Take((int x) => { trace("given", x); }, null);
  object o = (int x) => { trace("o", x); };
  QoScirptBehaviour.OnEvenInt h = null;
  h = (int x) => { trace("h", x); };
  h(2);
  QoScirptBehaviour.OnEvenInt back = o;
  back(3);
  o = (int x) => { trace("again", x); };
  back = o;
  back(4);
  int bad = (int x) => { };
} })",
     "given,1|replaced,2|any,3|h,2|o,3|again,4|!"},
    {"lambda bodies: captured names before members, this, nested lambdas, loops, parameter conversions", R"(
class Counter {
  public int seen = 100;
  public int hits = 0;
  public void Run() { @
    int seen = 1;
    QoScirptBehaviour.OnEvenInt add = (int x) => { seen += x; hits++; };
    add(2); add(3);
    QoScirptBehaviour.OnEvenInt own = (x) => { this.seen += x; if (x > 5) { return; } trace("small", x, seen); };
    own(4); own(9);
    QoScirptBehaviour.OnEvenString text = (s) => trace(s + seen);
    text("s");
    QoScirptBehaviour.OnEvenFloat half = (float f) => { double h = f / 2; trace(h); };
    half(3);
    QoScirptBehaviour.OnEvenInt wrong = (string s) => { trace(s); };
    try { wrong(1); } catch (Exception e) { trace(e.Message); }
    trace(seen, this.seen, hits);
  }
}
class Program {
  public static void Main() { @
    new Counter().Run();
    int depth = 0;
    QoScirptBehaviour.OnEvenInt outer = (int n) => {
      QoScirptBehaviour.OnEvenInt inner = (int m) => { depth += m * n; };
      inner(n); inner(1);
      int local = n * 2;
      for (int j = 0; j < n; j++) { local += j; }
      trace("outer", local, depth);
    };
    outer(2); outer(3);
    QoScirptBehaviour.OnEvenInt fails = (int n) => { int q = n; trace(q / (n - n)); };
    try { fails(4); } catch (Exception e) { trace("caught"); }
    fails(5);
  }
})",
     "small,4,6|s6|1.5|the value 1 does not fit String|6,113,2|outer,5,6|outer,9,18|caught|!"},
    {"lambdas called straight from the loop: recursion, an object's lambda, a throw to the caller's try, a field", R"(
class Node {
  public int value = 3;
  public QoScirptBehaviour.OnEvenInt onHit;
  public void Arm() { @ onHit = (int x) => { value += x; trace("hit", value); }; }
}
class Program {
  static QoScirptBehaviour.OnEvenInt self;
  public static void Main() { @
    int depth = 0;
    self = (int n) => { depth++; if (n > 0) { self(n - 1); } };
    self(2000);
    trace(depth);
    Node node = new Node(); node.Arm();
    node.onHit(4); node.onHit(5);
    QoScirptBehaviour.OnEvenInt thrower = (int n) => { if (n > 1) { throw new Exception("deep " + n); } trace("ok", n); };
    for (int i = 0; i < 3; i++) { try { thrower(i); } catch (Exception e) { trace(e.Message); } }
    short s = 4;
    QoScirptBehaviour.OnEvenInt widened = (int n) => { trace("widened", n + 1); };
    widened(s);
    QoScirptBehaviour.OnEvenInt failing = (int n) => { int[] a = new int[2]; a[n] = 1; };
    failing(1);
    failing(7);
  }
})",
     "2001|hit,7|hit,12|ok,0|ok,1|deep 2|widened,5|!"},
    {"scopes that define no captured variable in a body with lambdas, left by break and continue", R"(
class Program {
  public static void Main() { @
    int seen = 0;
    QoScirptBehaviour.OnEvenInt add = (int x) => { seen += x; };
    QoScirptBehaviour.OnEvenVoid last = null;
    for (int i = 0; i < 6; i++) {
      if (i == 1) { continue; }
      { int plain = i * 2; add(plain); }
      if (i % 2 == 0) { int k = i; last = () => { trace("k", k, seen); }; }
      while (true) { if (i > 3) { break; } add(100); break; }
      if (i == 5) { break; }
      add(1);
    }
    last();
    trace(seen);
  }
})",
     "k,4,332|332"},
    {"one call site re-pointed between calls: a class function, a lambda, combined delegates recombined, none", R"(
class Program {
  static int total = 0;
  static void One(int x) { @ total += x; }
  static void Two(int x) { @ total += 10 * x; }
  public static void Main() { @
    QoScirptBehaviour.OnEvenInt lambda = (int x) => { total += 100 * x; };
    QoScirptBehaviour.OnEvenInt both = null;
    both += One;
    both += lambda;
    both += Two;
    QoScirptBehaviour.OnEvenInt h = null;
    for (int i = 0; i < 10; i++) {
      if (i % 5 == 0) { h = One; } else if (i % 5 == 1) { h = lambda; } else if (i % 5 == 2) { h = both; }
      else if (i % 5 == 3) { h = Two; } else { h = null; }
      try { h(i); } catch (Exception e) { trace("none", i); }
      both -= lambda;
      both += lambda;
    }
    trace(total);
  }
}
)",
     "none,4|none,9|1814"},
    {"one call site: lambdas made anew, combined with a lambda first, its local re-pointed by its own run, a throw", R"(
class Program {
  static int total = 0;
  static void Ten(int x) { @ total += 10 * x; }
  public static void Main() { @
    QoScirptBehaviour.OnEvenInt h = null;
    for (int i = 0; i < 6; i++) {
      int k = i;
      QoScirptBehaviour.OnEvenInt made = (int x) => { total += k * x; };
      if (i % 3 == 0) { h = made; } else if (i % 3 == 1) { h = made; h += Ten; } else { h = Ten; h += made; }
      h(2);
    }
    QoScirptBehaviour.OnEvenInt self = null;
    self = (int x) => { total += x; self = Ten; };
    self(1000);
    self(1);
    QoScirptBehaviour.OnEvenInt fails = (int x) => { total += 100000 / x; };
    for (int i = 1; i >= 0; i--) {
      try { fails(i); } catch (Exception e) { trace("failed", i); }
    }
    trace(total);
  }
}
)",
     "failed,0|101120"},
    {"int elements read into int arithmetic, stores and compound stores; overflow, no array, out of range", R"(
class Program {
  public static void Main() { @
    List<int> l = new List<int>();
    for (int i = 0; i < 5; i++) { l.Add(i * 3); }
    int[] a = new int[5];
    for (int i = 0; i < 5; i++) { int t = l[i]; a[4 - i] = t; a[i] += l[i] * 2; }
    int big = 2147483000;
    a[0] = big;
    trace(a[0], a[1], a[2], a[3], a[4], l[4] - l[0]);
    try { int x = a[0] + a[0]; trace(x); } catch (Exception e) { trace("overflow"); }
    int[] none = null;
    try { int y = none[0]; trace(y); } catch (Exception e) { trace("no array"); }
    trace(a[5]);
  }
}
)",
     "2147483000,9,18,21,24,12|overflow|no array|!"},
    {"loop bounds of int arithmetic: written by the body, by an out argument, nested, overflowing, no value", R"(
class Program {
  public static void Main() { @
    int n = 6;
    int count = 0;
    for (int i = 0; i < n - 1; i++) { count++; if (i == 1) { n -= 2; } }
    trace("compound", count, n);
    n = 6; count = 0;
    Dictionary<int, int> d = new Dictionary<int, int>(); d[1] = 2;
    for (int i = 0; i < n * 2 - 1; i++) { count++; if (i == 0) { d.TryGetValue(1, out n); } }
    trace("out", count, n);
    n = 5; count = 0;
    int j = 0;
    while (j < n + 1) { j++; count += 2; }
    trace("while", count, j);
    for (int a = 0; a < 3; a++) { for (int b = 0; b < n - a - 1; b++) { count++; } }
    trace("nested", count);
    int big = 2147483647;
    try { for (int i = 0; i < big + 1; i++) { count++; } } catch (Exception e) { trace("overflow", count); }
    int none;
    for (int i = 0; i < none - 1; i++) { count++; }
  }
}
)",
     "compound,3,4|out,3,2|while,12,6|nested,21|overflow,21"},
    {"&& and || of comparisons in conditions: short cuts, nesting, calls and a failure in the second operand", R"(
class Program {
  static int Seen(int v) { @ trace("seen", v); return v; }
  public static void Main() { @
    int[] a = new int[3];
    a[0] = 5; a[1] = 7; a[2] = 9;
    int j = 2;
    while (j >= 0 && a[j] > 6) { j--; }
    trace("while", j);
    for (int i = 0; i < 4 && Seen(i) < 2 || i == 3; i++) { trace("for", i); }
    if (j < 0 || Seen(j) == 0) { trace("if"); } else { trace("else"); }
    if (!(j == 0) && j > 5 || j == 0 && Seen(j + 10) > 0) { trace("nested"); }
    int k = 3;
    do { k--; } while (k > 0 && k != 1);
    trace("do", k);
    string s = null;
    if (k == 1 && s == null) { trace("null"); }
    if (k == 2 || a[k + 5] > 0) { trace("never"); }
  }
}
)",
     "while,0|seen,0|for,0|seen,1|for,1|seen,2|seen,0|if|seen,10|nested|do,1|null|!"},
    {"constructors run for new: nested deep, converted arguments, none, a failure caught, too few arguments", R"(
class Node {
  public Node next;
  public int depth;
  public int tag = 7;
  public Node(int n) { @ depth = n; if (n > 0) { next = new Node(n - 1); } }
}
class Pair {
  public long a;
  public int b;
  public Pair(long x, int y) { @ a = x; b = y; if (y < 0) { int[] t = new int[1]; t[y] = 1; } }
}
class Plain { public int v = 3; }
class Program {
  public static void Main() { @
    Node n = new Node(3000);
    int count = 0;
    while (n != null) { count += n.tag; n = n.next; }
    trace(count);
    short s = 5;
    Pair p = new Pair(s, s);
    trace(p.a + p.b, new Plain().v);
    for (int i = 0; i < 3; i++) {
      try { Pair q = new Pair(i, i - 1); trace("made", q.b); } catch (Exception e) { trace("failed", i); }
    }
  }
}
)",
     "21007|10,3|failed,0|made,0|made,1"},
    {"a constructor given too few arguments", R"(
class Pair { public int a; public Pair(int x, int y) { @ a = x + y; } }
class Program {
  public static void Main() { @
    Pair p = new Pair(1, 2);
    trace(p.a);
    Pair r = new Pair(1);
  }
}
)",
     "3|!"},
    {"one lambda made again and again, turned into delegates of two types in turn", R"(
class Program {
  static object Make(int k) { @ return (x) => { trace("got", x, k); }; }
  public static void Main() { @
    for (int i = 0; i < 3; i++) {
      QoScirptBehaviour.OnEvenInt a = Make(i);
      QoScirptBehaviour.OnEvenString b = Make(i + 10);
      a(i * 2);
      b("s" + i);
    }
  }
})",
     "got,0,0|got,s0,10|got,2,1|got,s1,11|got,4,2|got,s2,12"},
    {"delegates of class functions and lambdas combined: order, removal, an object's function, a failing part", R"(
class Counter {
  public int total = 0;
  public QoScirptBehaviour.OnEvenInt all;
  public void Add(int x) { @ total += x; trace("member", x, total); }
  public void Wide(long x) { @ total += 1; trace("wide", x); }
  public void Run(QoScirptBehaviour.OnEvenInt start) { @
    all = start; all += Add; all += Wide;
    for (int i = 0; i < 3; i++) { all(i); }
    all -= Add;
    all(5);
  }
}
class Program {
  static int sum = 0;
  static void Twice(int x) { @ sum += 2 * x; }
  static void Check(int x) { @ if (x > 2) { int[] a = new int[1]; a[x] = 1; } trace("checked", x); }
  public static void Main() { @
    Counter c = new Counter();
    QoScirptBehaviour.OnEvenInt start = null;
    start += Twice;
    start += (int x) => { sum += 100; };
    c.Run(start);
    trace(sum, c.total);
    QoScirptBehaviour.OnEvenInt checks = null;
    checks += Check;
    checks += Twice;
    for (int i = 0; i < 5; i++) { try { checks(i); } catch (Exception e) { trace("caught", i, sum); } }
    checks(9);
  }
})",
     "member,0,0|wide,0|member,1,2|wide,1|member,2,5|wide,2|wide,5|416,7|checked,0|checked,1|checked,2|"
     "caught,3,422|caught,4,422|!"},
    {"double arithmetic: exact halves and counts, decimal fractions and zeros as the decimal rule gives them", R"(
class Program {
  public static void Main() { @
    double acc = 0; double tenth = 0.1; double big = 12345678901234.5; double z = 0; double negative = -2.5;
    for (int i = 0; i < 5; i++) { acc += i + 0.5; acc -= 0.25; }
    trace(acc, acc * 3, tenth + 0.2, tenth * 3, big + 0.25, big * 2, negative + 2.5, negative * z, z - 0.0);
    trace(acc < 11.25, acc == 11.25, acc > 11, tenth + 0.2 == 0.3, negative * 2 < -4.5, 100000000000000000000.0 + 1, 0.5 - 1);
    trace(7.5 % 2, 1.0 / 3, 3 * 0.5, 1 - 0.125);
  }
})",
     "11.25,33.75,0.3,0.3,12345678901234.75,24691357802469,0,0,0|False,True,True,True,True,1e+20,-0.5|"
     "1.5,0.3333333333333333,1.5,0.875"},
    {"foreach over dictionary entries: kept, stored and captured entries keep their own key and value", R"(
class Program {
  public static void Main() { @
    Dictionary<int, int> d = new Dictionary<int, int>();
    for (int i = 0; i < 4; i++) { d[i * 3] = i; }
    List<KeyValuePair<int, int>> kept = new List<KeyValuePair<int, int>>();
    int sum = 0;
    foreach (var kv in d) { sum += kv.Key * 10 + kv.Value; if (kv.Value % 2 == 0) { kept.Add(kv); } }
    foreach (KeyValuePair<int, int> kv in d) { sum += kv.Key; }
    object last = null;
    foreach (var kv in d) { last = kv; }
    QoScirptBehaviour.OnEvenVoid show = null;
    foreach (var kv in d) { if (kv.Key == 3) { show = () => { trace("captured", kv.Key, kv.Value); }; } }
    foreach (var kv in kept) { trace(kv.Key, kv.Value); }
    show();
    trace(sum, ((KeyValuePair<int, int>)last).Key);
    Dictionary<string, string> names = new Dictionary<string, string>(); names["a"] = "x"; names["b"] = "y";
    string joined = "";
    foreach (var kv in names) { joined += kv.Key + kv.Value; }
    trace(joined);
  }
})",
     "0,0|6,2|captured,9,3|204,9|axby"},
    {"a delegate in a local, a class function of the same name first", R"(
class Program {
  static int total = 0;
  static void Twice(int x) { @ total += 2 * x; }
  public static void Main() { @
    QoScirptBehaviour.OnEvenInt handler = null;
    handler += Twice;
    for (int i = 0; i < 3; i++) { handler(i); }
    QoScirptBehaviour.OnEvenInt Twice = null;
    Twice(10);
    trace(total);
    QoScirptBehaviour.OnEvenInt none = null;
    none(1);
  }
})",
     "26|!找不到函数:none"},
    {"compound stores and steps through receivers, indexers and statics", R"(
class Box { public int n = 1; public double d = 0.5; public static int count = 0; public Box next; }
class Program {
  static Box Make() { @ Box b = new Box(); b.next = new Box(); return b; }
  public static void Main() { @
    Box b = Make(); int k = 3;
    b.n += k; b.n++; b.next.n -= 2; b.d *= k; b.n--;
    int before = b.next.n++;
    List<int> l = new List<int>(); l.Add(1); l.Add(2); l.Add(3);
    l[k - 2] += 10; l[0] *= k;
    Dictionary<string, int> d = new Dictionary<string, int>(); string key = "a"; d[key] = 1; d[key] += k;
    Box.count += k; Box.count++; int c = Box.count--;
    Box.count = k * 4;
    int[] a = new int[] { k, k + 1, 5 }; a[2] -= k;
    trace(b.n, b.next.n, before, b.d, l[0], l[1], d[key], c, Box.count, a[0], a[1], a[2], a.Length);
    Box none = null;
    none.n += k;
  }
})",
     "4,0,-1,1.5,3,12,4,4,12,3,4,2,3|!member n of no object"},
    {"conditional operator, type tests and arrays with elements", R"(
class Animal { public int legs = 4; }
class Program {
  public static void Main() { @
    int n = 5; object o = n; string s = "x";
    string size = n > 3 ? "big" : "small";
    int pick = n % 2 == 0 ? n : n * 10;
    bool isInt = o is int; bool isText = o is string; bool animal = new Animal() is Animal;
    string[] words = new string[] { s, s + "y", size };
    int[] sized = new int[2] { n, pick };
    trace(size, pick, isInt, isText, animal, words[1], words.Length, sized[1]);
    int z = n > 3 ? "no" : 1;
  }
})",
     "big,50,True,False,True,xy,3,50|!the value no does not fit Int32"},
    {"a catch clause names the variables its try defined", R"(
class Program {
  public static void Main() { @
    for (int i = 0; i < 3; i++) {
      try { int got = i * 2; string label = "L" + i; if (i == 1) { throw new Exception("one"); } trace(label); }
      catch (Exception e) { trace("caught", got, label, e.Message); }
    }
    try { int early = 1; int late = early / 0; } catch (Exception e) { trace("late", late); }
  }
})",
     "L0|caught,2,L1,one|L2|!"},
    {"one member site meets objects of classes that keep the member in other slots; an int into a double member", R"(
class A { public int v; public double scale; }
class B { public string name = "b"; public double scale; public int v; }
class Program { public static void Main() { @
  List<object> all = new List<object>();
  all.Add(new A()); all.Add(new B()); all.Add(new A()); all.Add(new B());
  int n = 0;
  foreach (var s in all) { n++; s.v = n; s.scale = n; }
  int total = 0;
  foreach (var s in all) { total += s.v; trace(s.v, s.scale / 2); }
  trace(total, all[1].name);
} })",
     "1,0.5|2,1|3,1.5|4,2|10,b"},
    {"one call site meets more classes than it remembers; members, statics and calls by bare name alone", R"(
interface IValue { int Get(); }
class Box { public int n = 1; }
class A : IValue { int v = 1; public int Get() { @ return v; } }
class B : IValue { int v = 2; public int Get() { @ return v * 10; } }
class C : IValue { int w = 3; public int Get() { @ return w + w; } }
class D : IValue { public int Get() { @ return Program.count; } }
class E : IValue { int v; public int Get() { @ v++; return v; } }
class F : IValue { Box b; public int Get() { @ return Read(); } int Read() { @ return b.n; } }
class Program {
  public static int count = 5;
  static int twice = 10;
  static int Twice() { @ return twice + twice; }
  static void Note(int x) { @ count += x % 3; }
  public static void Main() { @
    List<IValue> all = new List<IValue>();
    all.Add(new A()); all.Add(new B()); all.Add(new C()); all.Add(new D()); all.Add(new E()); all.Add(new A());
    int sum = 0;
    for (int pass = 0; pass < 3; pass++) { for (int i = 0; i < all.Count; i++) { sum += all[i].Get(); } }
    count += Twice();
    QoScirptBehaviour.OnEvenInt note = null;
    note += Note;
    note += Note;
    for (int i = 0; i < 4; i++) { note(i); }
    trace(sum, count, Twice());
    all.Add(new F());
    foreach (IValue x in all) { sum += x.Get(); }
  }
})",
     "105,31,20|!"},
    {"a failure's dump lists captured and plain locals and parameters in definition order, in a lambda too", R"(
class Program {
  static int zero = 0;
  static void Mixed(int first, int kept, string last) { @
    int a = 1; int b = 2; string c = "c";
    QoScirptBehaviour.OnEvenInt h = (int x) => { b += x + kept; int inner = 5; int own = x * 2;
      QoScirptBehaviour.OnEvenVoid g = () => { own++; }; g(); trace(inner / zero); };
    int d = 4;
    { int e = 5; string f = "f"; trace(a, c, d, e, f, first, last); }
    h(3);
  }
  public static void Main() { @ Mixed(1, 2, "z"); }
})",
     "1,c,4,5,f,1,z|!"},
    {"checks of a statement, a receiver or an operand dropped where they repeat one that passed; kept elsewhere", R"(
class Box { public int v; }
class Program {
  static int Seen() { @ trace("seen"); return 2; }
  static void Nothing() { @ }
  static int Pick(int n) { @ int r = 0; if (n > 1) { r = n * 2; } else { r = n - 1; } { int k = r + 1; r = k; }
    if (r > 3) { return r; } return -r; }
  public static void Main() { @
    int sum = 0;
    for (int i = 0; i < 6; i++) { if (i > 2) { if (i % 2 == 0) { sum += 1; } else { sum += 2; } }
      int j = i; j = j + 1; if (j > 4) { sum += Pick(j); } else { sum -= Pick(j); } }
    trace(sum);
    try { int a = 1; a = a + 1; int c = a * 2; trace(c / (a - 2)); } catch (Exception e) { int d = 3; d = d + 1;
      trace("caught", d); }
    for (int i = 0; i < 2; i++) {
      Box b = new Box(); b.v = i; Box c = b; c.v = c.v + Seen(); trace(b.v);
      if (i == 1) { Nothing().v = Seen(); }
    }
  }
})",
     "9|caught,4|seen|2|seen|3|!"},
    {"a return of a register that may hold no record keeps its test", R"(
class Program {
  static void Nothing() { @ }
  static int Back(int n) { @ if (n > 0) { return n + 1; } int k = n; if (k < 0) { return k; } return Nothing(); }
  public static void Main() { @ trace(Back(1), Back(-1)); trace(Back(0)); }
})",
     "2,-1|!"},
    {"a name defined twice, a definition shadowing a parameter, break outside a loop", R"(
class Program {
  static int Shadow(int x) { @ trace("in", x); int x = 2; return x; }
  static int Stop(int x) { @ if (x > 0) { break; } return 7; }
  public static void Main() { @
    trace(Stop(1) == null, Stop(0));
    int y = 1;
    if (y > 0) { int y = 3; }
  }
})",
     "True,7|!"},
};

// The two runs are compared with each other first, and then only the tree's trace is held against
// the table; that covers the register run too, since its trace must equal the tree's. The checks
// are EXPECT and not ASSERT, so an entry that fails is reported in full and the loop still goes on
// to the remaining entries. An entry belongs in kShapes only if its register run leaves refused
// empty.
TEST(RegisterCode, TakesEveryShapeAsTheTreeRunsIt) {
  // Many entries fold a long run of steps into one total, so that a single wrong step shows. In
  // the entry that re-points one call site, h(i) for i from 0 to 9 adds 0, 100, 222, 30, nothing,
  // 5, 600, 777, 80 and nothing, together 1814. The 222 comes from the combined delegate at i = 2:
  // 2 from One, 200 from the lambda and 20 from Two. The two turns that add nothing have h = null
  // and trace none,4 and none,9.
  for (const Case& c : kShapes) {
    // True forces every body onto the tree, and this run is the reference for the next one. The
    // order of the two runs carries no meaning: RunsEveryProgramAsTheTreeDoes makes the register
    // run first.
    Outcome tree = RunProgram(c.source, true);
    Outcome registers = RunProgram(c.source, false);
    // This must come on top of the comparisons below. A body that ran on the tree in both runs
    // would give equal traces, dumps and errors, so equality alone can't show that register code
    // took the shape.
    EXPECT_EQ(registers.refused, "") << c.name;
    // Equal traces also cover the moment at which a value is read. Pair(5) makes two lambdas over
    // shared = 5 and doubles it afterwards; bump(1) and show() must then trace 11, because the
    // lambdas hold the variable itself. A copy taken when the lambdas were made would give 6.
    EXPECT_EQ(registers.out, tree.out) << c.name;
    // Dumps are compared whole, so the order of their lines counts as much as the values. In the
    // entry that calls Mixed(1, 2, "z"), h(3) raises b to 2 + 3 + 2 = 7, the nested lambda raises
    // own from 6 to 7, and inner / zero then fails with inner at 5. Whatever the dump says of
    // these captured and plain variables, both runs must say it in the same order.
    EXPECT_EQ(registers.dump, tree.dump) << c.name;
    // Many expectations of this table stop at the mark. For those entries the wording of the final
    // failure is held only by comparing one run with the other, here and in the trace.
    EXPECT_EQ(registers.errors, tree.errors) << c.name;
    // A mark in last place means that the table names only the start of the trace. The test for an
    // empty text has to come first, because back() on an empty string is undefined.
    if (std::string expected = c.expected; !expected.empty() && expected.back() == '!') {
      // Cutting from position 0 can't throw, and it returns the whole trace when that is shorter
      // than the expectation, so a program that stopped early fails the check instead of ending
      // the test with an exception. For "6,ab,42,1,7,True|!" the first 18 characters are compared
      // and the message after the mark is left open. The full trace and the errors are printed
      // because the cut text alone would not tell why the program failed.
      EXPECT_EQ(tree.out.substr(0, expected.size()), expected) << c.name << ": " << tree.out << " " << tree.errors;
    } else {
      // Here the whole trace must match, which also shows that nothing failed after the last
      // value. In the constructor entry, Node(3000) builds 3001 nodes by nested new; each carries
      // tag 7, so the walk along next gives 3001 * 7 = 21007. A constructor that lost a level or
      // skipped the initial value of tag would change that number.
      EXPECT_EQ(tree.out, expected) << c.name << ": " << tree.errors;
    }
  }
}

// Unlike the other two tables, kTries is compared whole in every entry, with the message of a
// final failure included: "!out" at the end of a text is the mark followed by the message of the
// exception that no clause took. A new entry must therefore spell its last message out and can't
// end in the bare mark.
TEST(RegisterCode, TakesTriesAndFailsAsTheTreeDoes) {
  // The first entry mixes two places of failure in one try. Check(i) throws for 0, 3 and 6, before
  // anything is added to sum. For i = 5 the 5 is added first and the throw of the same body
  // follows, so the sum keeps it: 1 + 2 + 4 + 5 = 12. That makes four failures, the last with the
  // message "bad 6", and the trace starts with 12,4,bad 6.
  for (const Case& c : kTries) {
    Outcome tree = RunProgram(c.source, true);
    Outcome registers = RunProgram(c.source, false);
    // This asks the register run whether it really had register code. Without it, tries left to
    // the tree would pass all the comparisons below, since both runs would then be the same run.
    EXPECT_TRUE(registers.compiled) << c.name;
    // The traces show which clause took a failure. In Inner(0) the store of "q" into an int fails,
    // the InvalidCastException clause traces "cast caught" and throws again, and that second
    // exception goes to the outer try and not back to the clauses beside it. In Inner(1) the inner
    // clause does not fit a plain Exception, so "one" reaches the outer clause directly.
    EXPECT_EQ(registers.out, tree.out) << c.name;
    // A failure that was caught must not change what a later, uncaught one leaves behind.
    // Comparing the dumps whole shows that the runs agree on this; whether what they agree on is
    // right is left to ACaughtFailureLeavesNoFramesBehind.
    EXPECT_EQ(registers.dump, tree.dump) << c.name;
    EXPECT_EQ(registers.errors, tree.errors) << c.name;
    // The tree's trace is the one held against the table; the register trace was already compared
    // with it above.
    EXPECT_EQ(tree.out, c.expected) << c.name;
  }
}

// Both evaluators agree, and on what is right: a caught call's frame and variables are gone from a later dump.
TEST(RegisterCode, ACaughtFailureLeavesNoFramesBehind) {
  // In the first program chosen, Middle(3) sets mid to 4 and Deep(4) sets below to 8, then 8 / 0
  // fails and Main catches it. Main goes on and fails itself at kept / zero, that is 3 / 0. The
  // second program fails inside the clause instead, with inClause = 4. In both, Deep and Middle
  // ended long before the failure that the dump is about.
  for (const Case& c : kTries) {
    // The programs are picked by a phrase of their name, and an entry with neither phrase is
    // skipped. The two other entries of kTries have no Deep or Middle, so the checks below would
    // say nothing about them.
    if (std::string(c.name).find("caught failure in a call") == std::string::npos &&
        std::string(c.name).find("failed calls' frames") == std::string::npos)
      continue;
    // Both evaluators are tested against fixed names and not against each other, because two dumps
    // that kept the same stale frame would compare equal.
    for (bool tree : {true, false}) {
      Outcome run = RunProgram(c.source, tree);
      // Main is where the last failure happens, so its frame must be there. This also gives the
      // absence checks below their meaning: an empty dump would satisfy every one of them.
      EXPECT_NE(run.dump.find("Program:Main"), std::string::npos) << c.name << "\n" << run.dump;
      // Two frames and one variable of each frame. The variables are looked for separately, since
      // values left on a register stack could be listed under Main even when the frames themselves
      // are gone.
      for (const char* gone : {"Program:Deep", "Program:Middle", "V:below", "V:mid"})
        EXPECT_EQ(run.dump.find(gone), std::string::npos) << c.name << " tree " << tree << ": " << gone << "\n"
                                                          << run.dump;
    }
  }
}

// Register code calls register code in its own loop: no native stack per call, so recursion goes as deep as the
// frame count allows on any thread, and past it fails as the tree's runaway recursion does.
TEST(RegisterCode, CallsRecurseInTheLoopOnAnyStack) {
  // Down(50000) counts one level for each call and returns 50000. Mutual(30000) goes through Other
  // at each level, so it needs about 60000 frames for its 30000, and the Down of Node shows the
  // same for calls on an object. Caught(0) then runs into the depth limit, takes the failure in
  // its own try and returns -1, and Down(10) after it shows that calls still work once the deep
  // frames have been dropped. The last Forever(0) has no try around it and ends the program.
  const char* source = R"(
class Node { public int Down(int n) { @ if (n == 0) return 0; return Down(n - 1) + 1; } }
class Program {
  static int Down(int n) { @ if (n == 0) { return 0; } return Down(n - 1) + 1; }
  static int Mutual(int n) { @ if (n == 0) return 0; return Other(n - 1) + 1; }
  static int Other(int n) { @ return Mutual(n); }
  static int Forever(int n) { @ return Forever(n + 1); }
  static int Caught(int n) { @ try { return Forever(n); } catch (Exception e) { trace(e.Message); } return -1; }
  public static void Main() { @
    trace(Down(50000), Mutual(30000), new Node().Down(20000));
    trace(Caught(0), Down(10));
    Forever(0);
  }
})";
  // The message of the caught overflow comes before -1,10 because the arguments of the outer trace
  // are evaluated first, and Caught traces while it runs. The text stops in the middle of the last
  // message, so the end of the uncaught failure's wording is left open.
  const std::string expected =
      "50000,30000,20000|script calls nested too deep for the native stack|-1,10|!script calls nested too deep";
  // Filled by the other thread through a pointer, so it must outlive that thread and must not be
  // read before the join.
  Outcome run;
  pthread_attr_t attributes;
  // The attributes have to be initialised before the size is set, and the size has to be set
  // before the thread is created, because a thread's stack is fixed at its creation.
  pthread_attr_init(&attributes);
  // 256 << 10 is 262144 bytes. Spread over 50000 nested calls that leaves about 5 bytes for each,
  // less than one return address on a 64-bit platform, so an evaluator that used native stack for
  // every script call could not reach the depths above. Raising this size would weaken what the
  // test shows.
  pthread_attr_setstacksize(&attributes, size_t{256} << 10);
  pthread_t thread;
  // The lambda captures nothing, which is what lets it turn into the plain function pointer that
  // pthread_create takes. Everything it needs must come through the one argument.
  auto body = [](void* argument) -> void* {
    // The cast must name exactly the type of job below, as the void pointer carries no type of its
    // own and a mismatch would go unnoticed by the compiler.
    auto* job = static_cast<std::pair<const char*, Outcome*>*>(argument);
    *job->second = RunProgram(job->first, false);
    // The thread's result travels through job, so the value returned here is unused and the join
    // below passes no place for it.
    return nullptr;
  };
  // Pairs the source with the place for the result. It lives on the stack of the test, which is
  // allowed only because the test waits for the thread before it leaves this scope.
  std::pair<const char*, Outcome*> job{source, &run};
  // ASSERT is needed here: if no thread was made, the handle holds nothing that could be joined,
  // so the test has to stop before the next line.
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  // After the join the other thread has finished writing, so run can be read below without a lock.
  pthread_join(thread, nullptr);
  // The attributes matter only for creating the thread, so they can be released once it exists.
  pthread_attr_destroy(&attributes);
  // Only the length of the expectation is compared. A run that broke off early gives a shorter
  // text and fails here without an exception from substr.
  EXPECT_EQ(run.out.substr(0, expected.size()), expected);
  // Nothing in the program may be refused as register code, or the depths reached above would say
  // nothing about calls made in the loop.
  EXPECT_EQ(run.refused, "");
  // Even a failure at the depth limit must leave a dump that names the function which ran away.
  EXPECT_NE(run.dump.find("Program:Forever"), std::string::npos);
}

// Like the test of kShapes, this one runs both evaluators and wants refused to stay empty, but it
// differs in two points: the register trace is the one held against the table, and the dumps go
// through LinesWithin and not through a plain comparison. It also checks that the tree run had no
// register code at all.
TEST(RegisterCode, RunsEveryProgramAsTheTreeDoes) {
  // Several entries turn on a rule for an int without a value: it compares equal to null, yet
  // counts as 0 in arithmetic and in loop conditions. With u unset, the loop with i < u makes no
  // turn, the loop starting at i = u runs for 0, 1 and 2 and adds 30, and one with an unset
  // counter below 2 adds 200, hence "30|230". The result of a method that returns nothing is
  // different: Nothing() + 1 fails.
  for (const Case& c : kCases) {
    // Sums at the edge of the int range must succeed up to the last value and fail one step later.
    // In the entry on sums in place, 2147483640 + 7 gives 2147483647, taking that away and adding
    // -1 gives -1, and adding 2147483647 gives 2147483646. The next += 2 would pass the limit, so
    // it must fail and not wrap round to a negative number.
    Outcome compiled = RunProgram(c.source, false);
    // The same source with all bodies on the tree. The last check of the loop makes sure that this
    // really happened.
    Outcome tree = RunProgram(c.source, true);
    // A trace can show which variable a lambda holds. A variable defined in a loop's body is new
    // on each turn, so the three lambdas over copy trace 1, 11 and 21. The counter of a for loop
    // is one variable for the whole loop: both lambdas over j see the 2 it ended with, and
    // counters(5) traces j,7 twice.
    EXPECT_EQ(compiled.out, tree.out) << c.name;
    // Runaway recursion stops at a depth each evaluator's stack sets, so only those dumps differ.
    if (compiled.out.find("nested too deep") == std::string::npos) {
      // The register dump is passed first and the tree's second, and that order matters if one of
      // them may hold lines that the other lacks. Both dumps are printed on failure, since the
      // result alone does not tell which line was at fault.
      EXPECT_TRUE(LinesWithin(compiled.dump, tree.dump)) << c.name << "\n" << compiled.dump << "\n" << tree.dump;
    }
    // This stands outside the condition above, so programs that recurse without end are still held
    // to the same errors in both runs, even though their dumps are not compared.
    EXPECT_EQ(compiled.errors, tree.errors) << c.name;
    // An entry that register code can't take has no place in this table, even when its result is
    // right, because then the tree would be compared with itself.
    EXPECT_EQ(compiled.refused, "") << c.name;
    // Error texts are compared between the runs above; the expectation names only their start.
    if (std::string expected = c.expected; !expected.empty() && expected.back() == '!') {
      // The cut trace is compared, so the table need not repeat the message that follows the mark.
      // With "1|-1" there is no mark and the other branch applies; with "1|!" two things are
      // fixed, the traced 1 and the fact that the program failed next.
      EXPECT_EQ(compiled.out.substr(0, expected.size()), expected) << c.name;
    } else {
      // A whole trace must match here. In the entry on counting loops changed by their body, the
      // loop with i < n takes 1 from n on each turn and so meets it half way, after 5 turns with n
      // = 5. A bound read only once, before the loop, would give 10 turns and n = 0.
      EXPECT_EQ(compiled.out, expected) << c.name;
    }
    // Shows that forcing the tree took effect. If register code were still used in this run, each
    // comparison above would hold for the wrong reason.
    EXPECT_FALSE(tree.compiled) << c.name;
  }
}

// Checks the content of a dump against fixed text and not against the tree: for each function
// still running, its name and its variables with type and value, and for the failing one also the
// statement. The inner function must come with the variables it had at the moment of failure.
TEST(RegisterCode, AFailureLeavesItsFunctionAndVariablesForTheDump) {
  Outcome run = RunProgram(R"(
class Program {
  static int Inner(int depth) { int local = depth * 2; string word = "w"; return local / (depth - depth); }
  public static void Main() { int outer = 7; trace(Inner(outer)); }
})",
                           false);
  // The failure happens while the argument of trace is computed, so nothing is traced before the
  // mark. ASSERT stops the test here if the program did not fail, as there would be no dump worth
  // searching.
  ASSERT_EQ(run.out.substr(0, 1), "!");
  // Each part is a run of lines that must stand together, so a part fixes the order of the
  // variables inside a frame: the parameter first, then the locals in the order of their
  // definition. The parts are searched for one by one, so where one block stands relative to
  // another is left open.
  for (const char* part :
       {"DumpValue:(Program.cs)Program:Inner\nV:depth=<Qo.Int32>7\nV:local=<Qo.Int32>14\nV:word=<Qo.String>w",
        "DumpValue:(Program.cs)Program:Main\nV:outer=<Qo.Int32>7",
        "DumpStack:(Program.cs)Program:Inner\n<QXRT>:line(3-3)local / ( depth - depth ) \n"})
    EXPECT_NE(run.dump.find(part), std::string::npos) << part << "\n" << run.dump;
}

// One("stale") runs and returns before Two is called, so its argument may still lie where Two's
// frame is placed. Two then fails on its first statement, 1 / zero, when neither x nor later has a
// value. If a new frame did not start out empty, the dump would list "stale" as a variable of Two.
TEST(RegisterCode, AFrameStartsWithNoValueLeftByTheCallBefore) {
  // One's parameter and Two's first local share a place on the register stack; Two fails before defining anything.
  Outcome run = RunProgram(R"(
class Program {
  static int zero = 0;
  static int One(string word) { return 1; }
  static int Two() { int x = 1 / zero; string later = "w"; return x; }
  public static void Main() { trace(One("stale")); trace(Two()); }
})",
                           false);
  // The first call must have succeeded, or there would be no earlier frame whose leftovers could
  // show up. The three characters are the traced 1, the bar and the mark.
  EXPECT_EQ(run.out.substr(0, 3), "1|!");
  // The frame of the failing function has to be in the dump before it makes sense to ask which
  // variables are listed under it.
  EXPECT_NE(run.dump.find("Program:Two"), std::string::npos) << run.dump;
  // The two headings must follow each other directly. Any line between them would be a variable
  // listed for Two, which has none defined at that point.
  EXPECT_NE(run.dump.find("DumpValue:(Program.cs)Program:Two\nDumpValue:(Program.cs)Program:Main\n"), std::string::npos)
      << run.dump;
  // Looks for One's parameter by name in the whole dump, so it would also be found if it were
  // listed under Main.
  EXPECT_EQ(run.dump.find("V:word"), std::string::npos) << run.dump;
}

// A loop that register code runs in fused steps must still have its variables in place when one of
// those steps fails. Both runs are held to the same fixed text, so the values are checked for
// being right and not only for being equal.
TEST(RegisterCode, AFailureInAFusedLoopLeavesTheLoopsVariablesForTheDump) {
  // With n = 7 the turns give 10 / 2 % 7 = 5 for i = 0 and 10 / 1 % 7 = 3 for i = 1, so s is 8
  // when i = 2 makes the divisor 0. The failing turn must leave s at 8 and i at 2: neither a
  // half-finished sum nor a counter that has already moved on may be seen.
  const char* source = R"(
class Program {
  static int Inner(int n) { @ int s = 0; for (int i = 0; i < n; i++) { s += 10 / (2 - i) % 7; } return s; }
  public static void Main() { @ int outer = 7; trace(Inner(outer)); }
})";
  Outcome compiled = RunProgram(source, false);
  Outcome tree = RunProgram(source, true);
  // The comparison comes first, so the check of the mark below needs only one of the traces. Both
  // are ASSERT, since the dumps are worth reading only if both programs failed in the same way.
  ASSERT_EQ(compiled.out, tree.out);
  // Inner fails inside the argument of trace, so the mark is the first character.
  ASSERT_EQ(compiled.out.substr(0, 1), "!");
  // The second part puts s directly before i, which fixes both values and the order in which the
  // loop's variables follow the earlier local. The parts are kept apart so that each failure names
  // the exact piece that was not found.
  for (const Outcome* run : {&compiled, &tree})
    for (const char* part :
         {"DumpValue:(Program.cs)Program:Inner\nV:n=<Qo.Int32>7\n", "V:s=<Qo.Int32>8\nV:i=<Qo.Int32>2",
          "DumpValue:(Program.cs)Program:Main\n", "V:outer=<Qo.Int32>7"})
      EXPECT_NE(run->dump.find(part), std::string::npos) << part << "\n" << run->dump;
}

// The benchmark programs (bench/script_programs), one test each: heavy under the sanitizers.
std::vector<std::string> BenchmarkPrograms() {
  // Holds file names without folder or extension; the parameterised test puts both back on and
  // also uses the bare name as the name of the test.
  std::vector<std::string> names;
  // QO_SOURCE_DIR is a string fixed at build time, so the folder is found whatever directory the
  // tests are started from. A folder that does not exist makes directory_iterator throw.
  const std::filesystem::path folder = std::filesystem::path(QO_SOURCE_DIR) / "bench/script_programs";
  // Only the folder itself is read, not folders inside it, and files with another extension are
  // passed over.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".qs") names.push_back(entry.path().stem().string());
  // The order in which a directory is read is not specified. Sorting gives the tests the same
  // order on each machine and in each run.
  std::sort(names.begin(), names.end());
  return names;
}

// The parameter is the stem of one benchmark file. The fixture adds no state of its own, so the
// tests share nothing and can be run singly or in any order.
class BenchmarkProgram : public ::testing::TestWithParam<std::string> {};

// Every body as register code and then every body on the tree: the same traces, errors and dumps.
TEST_P(BenchmarkProgram, RunsAsTheTreeDoes) {
  // The name is copied because it is used for the path and for the text of every check below.
  const std::string name = GetParam();
  // Puts back the folder and the extension that BenchmarkPrograms took off, so the two must agree
  // on both.
  const auto file = testfiles::SourcePath("bench/script_programs") / (name + ".qs");
  // Stops with the program's name if the file is gone, before an attempt to read it could fail in
  // a less telling way.
  ASSERT_TRUE(std::filesystem::exists(file)) << name;
  // Read once, so that both runs get exactly the same text.
  const std::string text = testfiles::ReadFile(file);
  Outcome compiled = RunProgram(text, false);
  Outcome tree = RunProgram(text, true);
  EXPECT_EQ(compiled.out, tree.out) << name;
  // Dumps are compared for equality here, more strictly than in the test of kCases. That fits
  // because a benchmark must end without a failure, so there is no runaway recursion whose depth
  // could differ.
  EXPECT_EQ(compiled.dump, tree.dump) << name;
  EXPECT_EQ(compiled.errors, tree.errors) << name;
  // A benchmark must be taken by register code as a whole. One refused body could leave the
  // results right and yet make the program exercise the wrong evaluator.
  EXPECT_EQ(compiled.refused, "") << name;
  // Agreement is not enough, since two runs that failed alike would also be equal. No mark may
  // appear anywhere in the trace, which also means that a benchmark must not trace text containing
  // an exclamation mark.
  EXPECT_EQ(compiled.out.find('!'), std::string::npos) << name << ": " << compiled.out;
  // This and the next check form a pair: the first run had register code and the second had none,
  // so the comparisons above were between two different evaluators.
  EXPECT_TRUE(compiled.compiled) << name;
  EXPECT_FALSE(tree.compiled) << name;
}

// The example programs (tests/script/programs) as register code, against the tree.
TEST(RegisterCode, RunsEveryExampleProgramAsTheTreeDoes) {
  // The same folder that the Programs tests read. There the output is held against the stored text
  // of each program; here only the two evaluators are held against each other, so no expected text
  // is read.
  const std::filesystem::path folder = std::filesystem::path(QO_SOURCE_DIR) / "tests/script/programs";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The folder also holds the expected output of each program, which must not be run as a
    // script.
    if (entry.path().extension() != ".qs") continue;
    // The source is passed on as text and not as a path, so unlike in the Programs tests both runs
    // work without the script's file name.
    const std::string text = testfiles::ReadFile(entry.path());
    Outcome registers = RunProgram(text, false);
    Outcome tree = RunProgram(text, true);
    // One of these programs is meant to fail, so the mark is allowed here and only a difference
    // between the two runs counts as an error.
    EXPECT_EQ(registers.out, tree.out) << entry.path();
    // For the program that fails, the dump must be the same to the last line; there is no
    // allowance here for lines that only one evaluator writes.
    EXPECT_EQ(registers.dump, tree.dump) << entry.path();
    EXPECT_EQ(registers.errors, tree.errors) << entry.path();
    // Keeps each example within what register code can take. A new example that uses something it
    // refuses fails here even when both results agree.
    EXPECT_EQ(registers.refused, "") << entry.path();
  }
}

// Makes one test for each name found when the tests are registered, so a new benchmark file needs
// no change here. The last argument turns the name into the test's name, and GoogleTest accepts
// only letters, digits and underscores there and wants each name to be unique, so a file name with
// a hyphen or a dot in its stem would not do.
INSTANTIATE_TEST_SUITE_P(RegisterCode, BenchmarkProgram, ::testing::ValuesIn(BenchmarkPrograms()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The parameterised test has as many cases as there are files, so with a folder that is empty or
// half filled it would just run fewer of them and still pass. This test sets a lower limit on the
// number.
TEST(RegisterCode, TheBenchmarkProgramsAreFound) {
  // A lower bound and not an exact count, so programs can be added freely; removing them below 15
  // needs a change here. The suffix keeps the comparison unsigned, like size().
  EXPECT_GE(BenchmarkPrograms().size(), 15u);
}

}  // namespace
}  // namespace script::test
