// A while loop with an if/else chain: steps of the 3n+1 sequence for many starts.
class Program {
  public static void Main() {
    int steps = 0;
    int start = 1;
    while (start < 3000) {
      int n = start;
      while (n != 1) {
        if (n % 2 == 0) {
          n = n / 2;
        } else if (n % 3 == 0) {
          n = n * 3 + 1;
        } else {
          n = 3 * n + 1;
        }
        steps++;
      }
      start++;
    }
    trace(steps);
  }
}
