// Filling an int[] and reading it back in several passes.
class Program {
  public static void Main() {
    int n = 20000;
    int[] a = new int[n];
    for (int i = 0; i < n; i++) {
      a[i] = i * 3 % 1000;
    }
    int total = 0;
    for (int pass = 0; pass < 10; pass++) {
      for (int i = 1; i < n; i++) {
        a[i] = (a[i - 1] + a[i]) % 1000;
        total += a[i];
      }
    }
    trace(total);
  }
}
