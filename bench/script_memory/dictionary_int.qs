// A Dictionary<int, int> of 1,000,000 entries with keys spread out (no dense range).
class Program {
  public static void Main() {
    Dictionary<int, int> d = new Dictionary<int, int>();
    for (int i = 0; i < 1000000; i++) { d[i * 7 + 3] = i; }
    trace(d.Count);
  }
}
