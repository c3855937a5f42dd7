// Lists, dictionaries, arrays, string members and Math through the native member tables.
class Program {
  public static void Main() {
    List<int> xs = new List<int>();
    xs.Add(3); xs.Add(4); xs.Add(5);
    xs[0] = 10;
    xs[1] += 5;
    trace(xs.Count, xs[0], xs[1], xs.Contains(5), xs.IndexOf(5));
    int sum = 0;
    foreach (int x in xs) { sum += x; }
    trace(sum);
    Dictionary<string, int> d = new Dictionary<string, int>();
    d.Add("a", 1);
    d["b"] = 2;
    trace(d["a"] + d["b"], d.ContainsKey("c"), d.Count);
    int[] arr = new int[3];
    arr[2] = 7;
    string[] words = "a,b,c".Split(",");
    trace(arr.Length, arr[2], words.Length, words[1]);
    int[] init = new int[] { 4, 5 };
    trace(init[0] + init[1]);
    string s = "Hello";
    trace(s.Length, s.Substring(1, 3), s.Replace("l", "L"), s.StartsWith("He"));
    trace(Math.Max(3, 9), Math.Sqrt(16.0), Math.Abs(-2));
    string wide = "关羽abc";
    trace(wide.Length, wide.Substring(1, 2), wide.IndexOf("a"), "x😀y".Length);  // UTF-16 units
    foreach (var kv in d) { trace(kv.Key, kv.Value); }
    try { trace(xs[10]); } catch (Exception e) { trace("bad index"); }
    int found = -1;
    trace(d.TryGetValue("b", out found), found);
    trace(d.TryGetValue("zz", out found), found);
    if (d.TryGetValue("a", out var first)) { trace("first", first + 10); }
  }
}
