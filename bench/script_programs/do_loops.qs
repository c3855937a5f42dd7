// do-while loops with a counter and an early exit by condition.
class Program {
  public static void Main() {
    int total = 0;
    int outer = 0;
    do {
      int k = outer;
      do {
        total += k % 16;
        k = k + 7;
      } while (k < 2000);
      outer++;
    } while (outer < 2000);
    trace(total);
  }
}
