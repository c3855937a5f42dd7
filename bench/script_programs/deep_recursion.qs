// Deep non-tail recursion, repeated.
class Program {
  static int Depth(int n) {
    if (n == 0) {
      return 0;
    }
    return Depth(n - 1) + 1;
  }
  public static void Main() {
    int total = 0;
    for (int i = 0; i < 28; i++) {
      total += Depth(5000);
    }
    trace(total);
  }
}
