// Math calls on doubles and ints in a loop.
class Program {
  public static void Main() {
    double acc = 0;
    int best = 0;
    for (int i = 1; i < 60000; i++) {
      double r = Math.Sqrt(i);
      acc += Math.Floor(r) + Math.Abs(-0.5);
      best = Math.Max(best, Math.Abs(i % 1000 - 500));
    }
    int whole = (int)acc;
    trace(whole, best);
  }
}
