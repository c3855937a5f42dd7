// Recursive calls with a block around the early return.
class Program {
  static int Fib(int n) {
    if (n < 2) {
      return n;
    }
    return Fib(n - 1) + Fib(n - 2);
  }
  public static void Main() { trace(Fib(30)); }
}
