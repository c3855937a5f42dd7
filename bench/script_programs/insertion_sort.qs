// Insertion sort over an int[] with a while loop inside a for loop.
class Program {
  public static void Main() {
    int n = 1000;
    int[] a = new int[n];
    int seed = 777;
    for (int i = 0; i < n; i++) {
      seed = (seed * 1103 + 12345) % 65536;
      a[i] = seed;
    }
    for (int i = 1; i < n; i++) {
      int key = a[i];
      int j = i - 1;
      while (j >= 0 && a[j] > key) {
        a[j + 1] = a[j];
        j--;
      }
      a[j + 1] = key;
    }
    int check = 0;
    for (int i = 0; i < n; i++) {
      check = (check * 31 + a[i]) % 1000003;
    }
    trace(a[0], a[n - 1], check);
  }
}
