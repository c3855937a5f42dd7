// Bubble sort over an int[] filled from a linear congruential sequence.
class Program {
  public static void Main() {
    int n = 700;
    int[] a = new int[n];
    int seed = 12345;
    for (int i = 0; i < n; i++) {
      seed = (seed * 1103 + 12345) % 65536;
      a[i] = seed;
    }
    for (int i = 0; i < n - 1; i++) {
      for (int j = 0; j < n - 1 - i; j++) {
        if (a[j] > a[j + 1]) {
          int t = a[j];
          a[j] = a[j + 1];
          a[j + 1] = t;
        }
      }
    }
    int check = 0;
    for (int i = 0; i < n; i++) {
      check = (check * 31 + a[i]) % 1000003;
    }
    trace(a[0], a[n - 1], check);
  }
}
