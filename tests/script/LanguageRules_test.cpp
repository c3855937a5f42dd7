// Programs a script writer would write, each run as register code and on the tree: both runs must trace the same
// lines, fail with the same error and leave the same dump, and the traces must be what the language promises.
#include <gtest/gtest.h>
#include <pthread.h>

#include <sstream>
#include <thread>

#include "BothWays.h"
#include "core/Log.h"

namespace script::test {
namespace {

// One program and what it must trace. Both runs are judged against each other first and then
// against expected, so a rule that both break alike is still found.
struct Case {
  const char* name;
  const char* source;
  // A failing run's output ends in "!" and the error. With the error written out, as in "12|!the
  // value 12 does not fit Int32", the text is compared whole; a text ending in "!" is compared
  // only as a beginning, which leaves the wording open. So a program that ends well must not have
  // an expected text ending in "!".
  const char* expected;           // traces joined by "|"; ending in "!": then failing, with an error starting so
  const char* dumpHas = nullptr;  // a text the dump of the failure holds
};

// Each entry is named by the rule it keeps. The name starting with "recursion as deep as the stack
// holds" is also looked up by the last test, so the two must be changed together. In the first
// entry c["a"] goes from 1 to 2 and then to 2 - 3 = -1, c["b"] becomes -1 * 10 = -10, and later v
// is -10 - 1 = -11 and Twice(-10 + 1) is -18. In the lambda entry Make(3) adds 5 + 3 and then 5 +
// 0 to the static seen: 1000 becomes 1013.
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
    {"containers keep their types: stores from outside, through indexers, casts back from object, is", R"(
class Box {
  public List<int> items;
  public static List<string> names;
  public int[] arr;
  public Dictionary<string, List<int>> groups;
  public void Fill() { @ items = new List<int>(); names = new List<string>(); arr = new int[2]; }
}
class Program {
  static List<int> kept;
  static int Sum(List<int> l) { @ int s = 0; foreach (int x in l) { s += x; } return s; }
  static List<int> Make() { @ List<int> l = new List<int>(); l.Add(4); return l; }
  public static void Main() { @
    Box b = new Box();
    b.items = new List<int>(); b.items.Add(1);
    Box.names = new List<string>(); Box.names.Add("n");
    b.arr = new int[3]; b.arr[2] = 7;
    b.groups = new Dictionary<string, List<int>>();
    trace(b.items.Count, Box.names[0], b.arr[2], b.groups.Count);
    List<List<int>> ll = new List<List<int>>(); ll.Add(new List<int>()); ll[0] = new List<int>(); ll[0].Add(5);
    Dictionary<string, List<int>> m = new Dictionary<string, List<int>>(); List<int> a = new List<int>();
    m["x"] = a; m["x"].Add(6);
    Dictionary<int, int[]> arrays = new Dictionary<int, int[]>(); arrays[1] = new int[2];
    trace(ll[0][0], a[0], m["x"].Count, arrays[1].Length);
    object o = a; List<int> back = (List<int>)o; object d = m;
    trace(back.Count, o is List<int>, o is List<string>, (o as List<string>) == null,
          d is Dictionary<string, List<int>>, d is Dictionary<string, int>);
    kept = Make(); Program.kept.Add(5); trace(Sum(kept), Sum(Make()));
    var v = new List<string>(); v.Add("q"); List<string> typed = v; trace(typed[0]);
    int[] ints = new int[] { 1, 2 }; object oi = ints; int[] again = (int[])oi;
    string[] parts = "a,b".Split(","); object op = parts;
    trace(oi is int[], again[1], op is string[], op is int[]);
    Box c = new Box(); c.Fill(); trace(c.items.Count, c.arr.Length, m.Keys.Count, m.Values[0].Count);
    c.items = null; trace(c.items == null);
  }
})",
     "1,n,7,0|5,6,1,2|1,True,False,True,True,False|9,4|q|True,2,True,False|0,2,1,1|True"},
    {"a foreach variable's declared type converts each element as a store does", R"(
class Program {
  public static void Main() { @
    List<int> ints = new List<int>(); ints.Add(3);
    foreach (long n in ints) { trace(n + 3000000000); }
    foreach (double d in ints) { trace(d / 2); }
    List<string> words = new List<string>(); words.Add("12");
    foreach (object o in words) { trace(o); }
    foreach (int x in words) { trace(x + 1); }
  }
})",
     "3000000003|1.5|12|!the value 12 does not fit Int32"},
    {"foreach over a dictionary gives pairs of its key and value types, in its order", R"(
class Program {
  static Dictionary<string, int> scores = new Dictionary<string, int>();
  public static void Main() { @
    Dictionary<int, string> d = new Dictionary<int, string>(); d[5] = "x"; d[2] = "y"; d[9] = "z";
    string order = ""; int keys = 0;
    foreach (var kv in d) { order += kv.Key + 1 + kv.Value; int k = kv.Key; keys += k; }
    trace(order, keys);
    foreach (var kv in d) { if (kv.Value == "y") { d.Remove(kv.Key); } }
    trace(d.Count, d.ContainsKey(2));
    scores["b"] = 2; scores["a"] = 1; scores["b"] = 3;
    int total = 0; string names = "";
    foreach (KeyValuePair<string, int> kv in scores) { total += kv.Value * 10; names += kv.Key.Length + kv.Key; }
    trace(total, names);
    Dictionary<long, double> w = new Dictionary<long, double>(); w[3000000000] = 0.5;
    foreach (var kv in w) { long big = kv.Key + 1; double half = kv.Value * 2; trace(big, half); }
    Dictionary<string, List<int>> groups = new Dictionary<string, List<int>>(); groups["g"] = new List<int>();
    foreach (var kv in groups) { kv.Value.Add(7); }
    trace(groups["g"][0]);
  }
})",
     "6x3y10z,16|2,False|40,1b1a|3000000001,1|7"},
    {"callback fields called and stored by their bare names, also where lambdas use those names", R"(
class Button {
  public QoScirptBehaviour.OnEvenInt onClick;
  public static QoScirptBehaviour.OnEvenInt onAny;
  public QoScirptBehaviour.OnEvenVoid later;
  public Button() { @ onClick = (x) => { trace("made", x); }; }
  public void Press(int v) { @ onClick(v); }
  public void Defer(int v) { @ later = () => { onClick(v); }; onClick(v + 1); later(); }
  public void Replace() { @ onClick = (n) => { trace("once", n); onClick = null; }; trace(onClick); onClick(2); trace(onClick == null); }
  public static void Wire() { @ onAny = (n) => { trace("any", n); }; QoScirptBehaviour.OnEvenVoid f = () => { onAny(1); }; f(); onAny(2); }
  public void Local() { @ QoScirptBehaviour.OnEvenInt cb = null; cb = (n) => { trace("local", n); }; QoScirptBehaviour.OnEvenVoid f = () => { cb(3); }; f(); }
}
class Program {
  public static void Main() { @
    Button b = new Button();
    b.Press(1); b.Defer(10);
    b.onClick = (int x) => { trace("set", x); }; b.Press(4);
    b.Replace(); Button.Wire(); Button.onAny(3); b.Local();
    try { b.Press(5); } catch (Exception e) { trace(e.Message); }
  }
})",
     "made,1|made,11|made,10|set,4|Qo.Delegate|once,2|True|any,1|any,2|any,3|local,3|找不到函数:onClick"},
    {"lambdas read and write the variables they captured, as the body around them sees them", R"(
class Program {
  static int member = 100;
  static int seen = 1000;
  static QoScirptBehaviour.OnEvenInt Make(int k) { @ return (int x) => { seen += x + k; k = 0; }; }
  public static void Main() { @
    int seen = 0; string text = "a"; double total = 0.5; int steps = 0;
    QoScirptBehaviour.OnEvenInt add = (int x) => { seen += x; text += x; total = x; steps++; member += x; };
    add(1); seen = seen * 10; add(2); text = text + "|"; add(3);
    trace(seen, text, total, steps, member);
    QoScirptBehaviour.OnEvenInt set = (int x) => { seen = x; text = x + "!"; seen -= 1; };
    set(7); trace(seen, text);
    QoScirptBehaviour.OnEvenInt first = null; QoScirptBehaviour.OnEvenInt last = null;
    for (int i = 0; i < 3; i++) {
      int k = i * 2; QoScirptBehaviour.OnEvenInt one = (int x) => { seen += x * k; k++; };
      if (i == 0) first = one; last = one;
    }
    seen = 0; first(5); last(5); last(5); QoScirptBehaviour.OnEvenInt made = Make(3); made(5); made(5); trace(seen);
    QoScirptBehaviour.OnEvenInt wrong = (int x) => { seen = "no"; };
    try { wrong(1); } catch (Exception e) { trace("wrong", seen); }
    trace(Program.seen);
  }
})",
     "15,a12|3,3,3,106|6,7!|45|wrong,45|1013"},
    {"int arrays and lists indexed by int variables: in range, past either end, of no object", R"(
class Program {
  static int Sum(int[] a, int n) { @ int s = 0; for (int i = 0; i < n; i++) { s += a[i]; } return s; }
  public static void Main() { @
    int[] a = new int[4]; List<int> l = new List<int>();
    for (int i = 0; i < 4; i++) { a[i] = i * i; l.Add(i + 10); }
    int j = 3; a[j] = a[j - 1] + l[j]; l[j - 3] = a[j];
    trace(a[3], l[0], Sum(a, 4));
    int k = 4;
    try { trace(a[k]); } catch (Exception e) { trace("read past", e.Message); }
    try { a[k] = 1; } catch (Exception e) { trace("store past", e.Message); }
    k = -1;
    try { trace(l[k]); } catch (Exception e) { trace("read before", e.Message); }
    int[] none = null; k = 0;
    try { trace(none[k]); } catch (Exception e) { trace("no array", e.Message); }
    try { none[k] = 2; } catch (Exception e) { trace("no array store", e.Message); }
    a = new int[] { 5, 6 }; trace(a[1]);
    List<long> big = new List<long>(); big.Add(5); k = 0; long v = big[k]; trace(v + 1);
  }
})",
     "17,17,22|read past,index 4 out of range 0-4|store past,index 4 out of range 0-4|"
     "read before,index -1 out of range 0-4|no array,indexer of no object|no array store,indexer of no object|6|6"},
    {"objects of several classes stored again and again into interface variables; one that does not fit fails", R"(
interface IShape { int Sides(); }
class Square : IShape { public int Sides() { @ return 4; } }
class Tri : IShape { public int Sides() { @ return 3; } }
class Line : IShape { public int Sides() { @ return 1; } }
class Circle { public int Sides() { @ return 0; } }
class Program {
  public static void Main() { @
    List<object> all = new List<object>(); all.Add(new Square()); all.Add(new Tri()); all.Add(new Line());
    int total = 0;
    for (int pass = 0; pass < 3; pass++) {
      for (int i = 0; i < all.Count; i++) { IShape s = all[i]; total += s.Sides(); IShape t = null; t = all[i]; total += t.Sides(); }
    }
    trace(total);
    all.Add(new Circle());
    try { IShape s = all[3]; trace(s == null); } catch (Exception e) { trace("define", e.Message); }
    IShape u = new Square();
    try { u = all[3]; } catch (Exception e) { trace("store", u.Sides()); }
  }
})",
     "48|define,a Circle does not convert to IShape|store,4"},
    {"native member calls made again: other argument types, no object", R"(
class Program {
  public static void Main() { @
    List<int> xs = new List<int>(); List<string> names = new List<string>();
    for (int i = 0; i < 3; i++) { xs.Add(i); names.Add("n" + i); }
    object o = 5; string s = "a,b";
    for (int i = 0; i < 2; i++) {
      try { xs.Add(o); } catch (Exception e) { trace("object", xs.Count); }
      trace(xs.Contains(i), names.Contains("n" + i), s.Contains(","), s.IndexOf(","));
    }
    List<int> none = null;
    try { none.Add(1); } catch (Exception e) { trace(e.Message); }
    xs.Clear(); trace(xs.Count);
  }
})",
     "True,True,True,1|True,True,True,1|call of Add on no object|0"},
    {"strings joined with strings, ints, chars, bools and null, and compared", R"(
class Program {
  public static void Main() { @
    string a = "k"; int n = -12; char c = 'z'; string none = null; bool b = true; long big = 5000000000;
    string joined = a + n; trace(joined, a + 7, a + c, a + none, a + b, a + big, a + a, a + 2.5);
    string built = ""; for (int i = 0; i < 3; i++) { built = built + i; } trace(built, built == "012", built != "012");
    trace(joined == "k-12", none == null, a == none, "x" + n == "x-12");
    try { trace(none + 1); } catch (Exception e) { trace("null left", e.Message); }
  }
})",
     "k-12,k7,kz,knull,kTrue,k5000000000,kk,k2.5|012,True,False|True,True,False,True|1"},
    {"delegates held in variables stored into another class's statics and fields", R"(
class Helper {
  public static void Show(int x) { @ trace("show", x); }
  public void Own(int x) { @ trace("own", x); }
  public void Give(Program p) { @ QoScirptBehaviour.OnEvenInt mine = Own; p.field = mine; }
  public static void Wire(Program p) { @
    QoScirptBehaviour.OnEvenInt all = (int n) => { trace("lambda", n); };
    Program.all = all; Program.all(1);
    QoScirptBehaviour.OnEvenInt shown = Show; Program.other = shown; Program.other(2);
    p.field = all; p.field(3);
    QoScirptBehaviour.OnEvenInt both = all; both += shown; p.field = both; p.field(4);
    new Helper().Give(p); p.field(5);
    QoScirptBehaviour.OnEvenVoid none = () => { trace("void"); };
    try { Program.all = none; } catch (Exception e) { trace("wrong type"); }
  }
}
class Program {
  public static QoScirptBehaviour.OnEvenInt all;
  public static QoScirptBehaviour.OnEvenInt other;
  public QoScirptBehaviour.OnEvenInt field;
  public static void Main() { @
    Program p = new Program();
    Helper.Wire(p);
    all(6); other(7); p.field(8);
  }
})",
     "lambda,1|show,2|lambda,3|lambda,4|show,4|own,5|wrong type|lambda,6|show,7|own,8"},
    {"a conversion that cannot succeed fails as a store does; as gives null and is says no", R"qs(
interface IShape { }
class Square : IShape { }
class Circle { }
class Holder { public string name; public Circle circle; }
class Program {
  static int Same(int x) { @ return x; }
  public static void Main() { @
    object text = "abc"; object square = new Square(); object number = 5;
    try { trace((int)"abc"); } catch (Exception e) { trace("cast", e.Message); }
    try { trace((int)text); } catch (Exception e) { trace("cast object", e.Message); }
    try { Circle c = (Circle)square; trace(c == null); } catch (Exception e) { trace("cast class"); }
    try { string s = 5; trace(s); } catch (Exception e) { trace("store", e.Message); }
    try { List<int> l = "x"; trace(l == null); } catch (Exception e) { trace("store list", e.Message); }
    Holder h = new Holder();
    try { h.name = 7; trace(h.name); } catch (Exception e) { trace("field", e.Message, h.name == null); }
    try { h.circle = new Square(); } catch (Exception e) { trace("field class", h.circle == null); }
    trace((text as string) + "!", (number as string) == null, (square as Circle) == null, (square as IShape) == null);
    trace(text is string, number is int, number is string, square is Square, square is IShape, square is Circle);
    object none = null;
    trace(none is string, (none as string) == null, (string)none == null, (int)2.5, (long)number, Same((int)number));
  }
})qs",
     "cast,the value abc does not fit Int32|cast object,the value abc does not fit Int32|cast class|"
     "store,the value 5 does not fit String|store list,the value x does not fit List<Qo.Int32>|"
     "field,the value 7 does not fit String,True|field class,True|abc!,True,True,False|"
     "True,True,False,True,True,False|False,True,True,2,5,5"},
    {"string indexers, char arguments of string members, and the dump of a store to an undefined name", R"(
class Program {
  public static void Main() { @
    string s = "héllo"; trace(s[1], s[4], s.Length);
    char c = s[0]; trace(c == 'h', c);
    string[] parts = "a,b,,c".Split(','); trace(parts.Length, parts[1], parts[2] == "", parts[3]);
    trace("a;b".Split(";").Length, "x,y".IndexOf(','), "x,y".Contains(','), "a-b-c".Replace('-', '+'));
    try { trace(s[9]); } catch (Exception e) { trace("outside"); }
    int a = 1;
    while (a > 0) a = a - 1;
    if (a == 0) { undefinedName = a + 1; }
  }
})",
     "é,o,5|True,h|4,b,True,c|2,1,True,a+b+c|outside|!", "<QXRT>:line(11-11)undefinedName = a + 1 \n"},
    {"recursion as deep as the stack holds; construction that never ends fails as deep recursion does", R"(
class Node { public Node next = new Node(); }
class Chain { public Chain next; public Chain(int n) { @ if (n > 0) next = new Chain(n - 1); } }
class Program {
  public static QoScirptBehaviour.OnEvenInt step;
  static int count = 0;
  static int Down(int n) { @ if (n == 0) { return 0; } return Down(n - 1) + 1; }
  static int Mutual(int n) { @ if (n == 0) return 0; return Other(n - 1) + 1; }
  static int Other(int n) { @ return Mutual(n); }
  static int Forever(int n) { @ return Forever(n + 1); }
  public static void Main() { @
    trace(Down(10000), Mutual(20000));
    step = (int n) => { count++; if (n > 0) step(n - 1); };
    step(10000); trace(count);
    Chain c = new Chain(10000); int links = 0; while (c != null) { links++; c = c.next; } trace(links);
    try { Node n = new Node(); } catch (Exception e) { trace("node", e.Message); }
    try { Forever(0); } catch (Exception e) { trace("forever", e.Message); }
    trace(Down(30000));
  }
})",
     "10000,20000|10001|10001|node,script calls nested too deep for the native stack|"
     "forever,script calls nested too deep for the native stack|30000"},
};

// A list and a map made by native code, which know no element types: `hostList()` and `hostMap()`.
class HostContainer final : public IQXqo_Function {
 public:
  // name_ is chosen from the parameter, not from map_, and kept as a member because keyword()
  // returns a reference to it.
  explicit HostContainer(bool map) : map_(map), name_(map ? "hostMap" : "hostList") {}
  const std::string& keyword() const override { return name_; }
  // Ignores its arguments and makes a new container on each call, so two calls never share
  // elements. The list holds 3, the map holds 4 under "k".
  ValuePtr Call(QXqo_Content&, const std::vector<ValuePtr>&) override {
    core::Value made = map_ ? core::Value::MakeMap() : core::Value::MakeList();
    if (map_)
      made.AsMap().Set(core::MapKey("k"), core::Value(4));
    else
      made.AsList().push_back(core::Value(3));
    // The type comes from the value itself, as nothing here names element types;
    // ContainersMadeByNativeCodePassForAnyListOrDictionaryType relies on that.
    return MakeValue(QXType::Of(types::RuntimeTypeOf(made)), made);
  }

 private:
  bool map_;
  std::string name_;
};

// A parameter declared var offers the members of what was passed: Count gives 1 + 4 = 5, Up joins
// "b" with the length 2, and Read adds the field's 3 and the method's 3. A null argument has to
// get through the call as well and gives "none".
TEST(LanguageRules, AVarParameterHoldsItsArgumentInTheArgumentsType) {
  const char* source = R"(
class Box { public int x = 3; public int Get() { return x; } }
class Program {
  static int Count(var l) { @ return l.Count + l[0]; }
  static string Up(var s) { @ return s.Substring(1) + s.Length; }
  static int Read(var b) { @ return b.x + b.Get(); }
  static string Kind(var v) { @ return v == null ? "none" : "some"; }
  public static void Main() { @
    List<int> l = new List<int>(); l.Add(4);
    trace(Count(l), Up("ab"), Read(new Box()), Kind(null), Kind(1));
  }
})";
  // false runs register code, true runs the tree; the expected line is the same for both.
  for (bool tree : {false, true}) {
    Outcome run = RunProgram(source, tree);
    // All five results come from one trace call, so commas and not "|" separate them; the dump
    // shows where a failing run stopped.
    EXPECT_EQ(run.out, "5,b2,6,none,some") << run.dump;
  }
}

// The values could come out right while the log still complains, so the log is checked too: the
// loops need pair types for the dictionary types that this source introduces.
TEST(LanguageRules, ForeachOverANewDictionaryTypeLogsNoUnregisteredType) {
  const char* source = R"(
class Program {
  public static void Main() { @
    Dictionary<string, long> d = new Dictionary<string, long>(); d["a"] = 1;
    foreach (var kv in d) { trace(kv.Key, kv.Value); }
    Dictionary<int, List<string>> g = new Dictionary<int, List<string>>(); g[2] = new List<string>();
    foreach (KeyValuePair<int, List<string>> kv in g) { trace(kv.Key, kv.Value.Count); }
  }
})";
  for (bool tree : {false, true}) {
    // Made before the run and anew for each, so the texts checked are those logged while
    // RunProgram works.
    core::LogSink::Capture capture;
    Outcome run = RunProgram(source, tree);
    EXPECT_EQ(run.out, "a,1|2,0");
    // The text searched for reads "type not registered"; a line holding it fails the test and is
    // printed.
    for (const std::string& line : capture.Texts()) EXPECT_EQ(line.find("类型未注册"), std::string::npos) << line;
  }
}

// A container without known element types is accepted where a list or a dictionary is asked for,
// whatever the element types, even as List<string> while it holds the int 3. The kind still
// counts: a map is no List<int>, hence the final False.
TEST(LanguageRules, ContainersMadeByNativeCodePassForAnyListOrDictionaryType) {
  const char* source = R"(
class Box { public List<int> items; public static Dictionary<string, int> counts; }
class Program {
  public static void Main() { @
    List<int> l = hostList(); Box b = new Box(); b.items = hostList(); Box.counts = hostMap();
    object o = hostList(); List<string> s = (List<string>)o;
    trace(l[0] + 1, b.items.Count, Box.counts["k"], s.Count, o is List<int>, hostMap() is List<int>);
  }
})";
  for (bool tree : {false, true}) {
    // The callback receives the environment of the run, where the two functions are registered so
    // that the source can call hostList() and hostMap(); each run registers new ones.
    Outcome run = RunProgram(source, tree, [](QXqo_Environment& environment) {
      environment.RegFunction(std::make_shared<HostContainer>(false));
      environment.RegFunction(std::make_shared<HostContainer>(true));
    });
    // In order: 3 + 1, the one element in items, the 4 under "k", the one element in s, then the
    // two tests with is.
    EXPECT_EQ(run.out, "4,1,4,1,True,False") << run.errors;
  }
}

// A chain of operators without brackets groups to the left, so it can nest one level for each
// operator although it looks flat; neither compiling nor running may give up at about 1500 levels.
TEST(LanguageRules, LongFlatExpressionsCompileAndRun) {
  // sum starts with one x, so its loop starts at 1 and leaves 1500 of them, 1500 * 2 = 3000. text
  // starts with an empty string literal, which makes each + a concatenation; otherwise the digits
  // would be added as numbers.
  std::string sum = "x", text = "\"\"";
  for (int i = 1; i < 1500; ++i) sum += " + x";
  // i % 10 keeps each part to one character, so the 1200 parts give a text of length 1200.
  for (int i = 0; i < 1200; ++i) text += " + " + std::to_string(i % 10);
  std::string source = "class Program { public static void Main() { @ int x = 2; trace(" + sum +
                       "); string s = " + text + "; trace(s.Length); } }";
  for (bool tree : {false, true}) {
    Outcome run = RunProgram(source, tree);
    EXPECT_EQ(run.out, "3000|1200") << run.errors;
    // Checked apart from the output, since a run could trace the right values and still report an
    // error.
    EXPECT_EQ(run.errors, "");
  }
}

// Depth and failure are both needed: Down(10000) has to finish, and Forever has to end in a script
// exception that the program can catch, rather than in a crash of the process. Neither may depend
// on the stack of the thread that calls RunProgram, so the same source runs on a thread with the
// default stack and on one with a small stack.
TEST(LanguageRules, DeepRecursionOnAWorkerThreadAndFailingOnAThreadWithASmallStack) {
  const char* source = R"(
class Program {
  static int Down(int n) { @ if (n == 0) return 0; return Down(n - 1) + 1; }
  static int Forever(int n) { @ return Forever(n + 1); }
  public static void Main() { @ trace(Down(10000)); try { Forever(0); } catch (Exception e) { trace(e.Message); } }
})";
  // The second part is the message of the caught exception, traced by the script itself, so it is
  // not preceded by "!".
  const std::string expected = "10000|script calls nested too deep for the native stack";
  for (bool tree : {false, true}) {
    Outcome worker;
    // Joined at once, so the write to worker is finished before it is read and the references to
    // the loop's variables stay valid.
    std::thread([&] { worker = RunProgram(source, tree); }).join();
    EXPECT_EQ(worker.out, expected);
    // A thread with a stack of its own far too small for the recursion: the script runs on a stack of its own.
    Outcome small;
    // std::thread has no way to set a stack size, hence the pthread calls.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Set before pthread_create, which reads the attributes; changing them later has no effect on
    // the thread. 256 << 10 is 262144 bytes.
    pthread_attr_setstacksize(&attributes, size_t{256} << 10);
    // pthread_create passes a single pointer to a plain function, so the lambda below cannot
    // capture and gets what it needs through this struct. run is on this thread's stack and must
    // stay alive until the join.
    struct Run {
      const char* source;
      bool tree;
      Outcome* out;
    } run{source, tree, &small};
    pthread_t thread;
    // Fatal on failure, because thread would have no value to join.
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* argument) -> void* {
                    auto* r = static_cast<Run*>(argument);
                    *r->out = RunProgram(r->source, r->tree);
                    return nullptr;
                  },
                  &run),
              0);
    // Has to come before small is read and before run goes out of scope; the join also makes the
    // other thread's writes visible here.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(small.out, expected);
  }
}

// These targets give a value but no place to store one: calls written in three ways and a literal.
// The file and line are part of what is promised, so that the script's writer can find the
// statement.
TEST(LanguageRules, ACompoundAssignmentToWhatIsNoPlaceIsACompileErrorNamingFileAndLine) {
  for (const char* target : {"One()", "this.Two()", "Program.One()", "3"}) {
    std::string source = std::string(R"(
class Program {
  static int One() { return 1; }
  int Two() { return 2; }
  public static void Main() {
    int a = 1;
    )") + target + R"( += 1;
    trace("ran");
  }
})";
    for (bool tree : {false, true}) {
      Outcome run = RunProgram(source, tree);
      // The error is found before the program starts, so nothing is traced, not even by the valid
      // statement after the wrong one.
      EXPECT_EQ(run.out.find("ran"), std::string::npos) << target;
      EXPECT_NE(run.errors.find("Program.cs: the target of += is not a variable, member or indexer"), std::string::npos)
          << target << "\n"
          << run.errors;
      // The line is searched for separately, so the text between message and number is free to
      // change.
      EXPECT_NE(run.errors.find("line 7"), std::string::npos) << target << "\n" << run.errors;
    }
  }
}

// Judges each entry of kCases in three steps: both runs agree, the register run matches the
// expected text, and the dumps hold the extra text if one is given. The checks are EXPECTs, so a
// failing entry does not keep the later ones from running.
TEST(LanguageRules, EveryProgramRunsAsPromisedAsRegisterCodeAndOnTheTree) {
  for (const Case& c : kCases) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's frames are several times larger, so the depths promised for the script stack do not
    // hold under it; the runaway cases still fail cleanly in Classes.RunawayRecursionFailsCleanly.
    if (std::string_view(c.name).starts_with("recursion as deep as the stack holds")) continue;
#endif
    Outcome compiled = RunProgram(c.source, false);
    Outcome tree = RunProgram(c.source, true);
    EXPECT_EQ(compiled.out, tree.out) << c.name;
    // Dumps need not be equal texts, unlike traces and errors: LinesWithin takes the register
    // run's dump first and the tree's second. Both are printed on failure.
    EXPECT_TRUE(LinesWithin(compiled.dump, tree.dump)) << c.name << "\n" << compiled.dump << "\n" << tree.dump;
    EXPECT_EQ(compiled.errors, tree.errors) << c.name;
    // The test for empty comes first, since back() on an empty string is undefined; a program that
    // traces nothing takes the other branch and must give an empty output.
    if (std::string expected = c.expected; !expected.empty() && expected.back() == '!') {
      // Cuts the output to the length of the expected text, "!" included: an ending of "outside|!"
      // demands that the run fails after tracing "outside" and accepts whatever the error says.
      // substr gives the shorter text when the output is too short, which then does not match.
      EXPECT_EQ(compiled.out.substr(0, expected.size()), expected) << c.name;
    } else {
      // Only the register run is compared here; the tree's traces were already held equal to it
      // above.
      EXPECT_EQ(compiled.out, expected) << c.name;
    }
    // Looked for in both dumps, because a text missing from both would not be noticed by comparing
    // them.
    if (c.dumpHas) {
      EXPECT_NE(compiled.dump.find(c.dumpHas), std::string::npos) << c.name << "\n" << compiled.dump;
      EXPECT_NE(tree.dump.find(c.dumpHas), std::string::npos) << c.name << "\n" << tree.dump;
    }
  }
}

}  // namespace
}  // namespace script::test
