// One instance method that changes a field, called in a loop.
class Counter { int n = 0; public void Inc() { n++; } public int Get() { return n; } }
class Program {
  public static void Main() {
    Counter c = new Counter();
    for (int i = 0; i < 200000; i++) { c.Inc(); }
    trace(c.Get());
  }
}
