// Recursion, loops and string building.
class Program {
  static int Fib(int n) {
    if (n < 2) return n;
    return Fib(n - 1) + Fib(n - 2);
  }
  public static void Main() {
    trace(Fib(20));
    string line = "";
    for (int i = 0; i < 5; i++) {
      line += i;
    }
    trace(line);
  }
}
