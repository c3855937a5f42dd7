// Filling a Dictionary<int, int>, then walking its keys with foreach.
class Program {
  public static void Main() {
    Dictionary<int, int> d = new Dictionary<int, int>();
    for (int i = 0; i < 20000; i++) {
      d[i * 7] = i;
    }
    int keys = 0;
    int values = 0;
    for (int pass = 0; pass < 5; pass++) {
      foreach (int k in d.Keys) {
        keys += k % 1000;
        values += d[k];
      }
    }
    trace(d.Count, keys, values);
  }
}
