// Static and instance calls with arguments and results.
class Counter {
  int n = 0;
  public void Inc() { n++; }
  public int Add(int k) { n += k; return n; }
  public int Get() { return n; }
}
class Program {
  static int Twice(int x) { return x + x; }
  static int Mix(int a, int b) { return Twice(a) - b; }
  public static void Main() {
    Counter c = new Counter();
    int total = 0;
    for (int i = 0; i < 60000; i++) {
      c.Inc();
      total += Mix(i % 100, 3) + c.Add(1) % 5;
    }
    trace(total, c.Get());
  }
}
