// Filling a Dictionary<int, int>, then walking its entries with foreach.
class Program {
  public static void Main() {
    Dictionary<int, int> d = new Dictionary<int, int>();
    for (int i = 0; i < 20000; i++) {
      d[i * 7] = i;
    }
    int keys = 0;
    int values = 0;
    for (int pass = 0; pass < 5; pass++) {
      foreach (var kv in d) {
        keys += kv.Key % 1000;
        values += kv.Value;
      }
    }
    trace(d.Count, keys, values);
  }
}
