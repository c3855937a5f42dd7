// String keys: counting words in a Dictionary<string, int> and looking them up.
class Program {
  public static void Main() {
    Dictionary<string, int> counts = new Dictionary<string, int>();
    for (int i = 0; i < 30000; i++) {
      string key = "k" + i % 200;
      if (counts.ContainsKey(key)) {
        counts[key] = counts[key] + 1;
      } else {
        counts[key] = 1;
      }
    }
    int found = 0;
    for (int i = 0; i < 30000; i++) {
      int n = 0;
      if (counts.TryGetValue("k" + i % 300, out n)) {
        found += n;
      }
    }
    trace(counts.Count, found);
  }
}
