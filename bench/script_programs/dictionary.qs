// Int keys: inserting into a Dictionary<int, int> and reading every entry back.
class Program {
  public static void Main() {
    Dictionary<int, int> d = new Dictionary<int, int>();
    for (int i = 0; i < 200000; i++) { d[i] = i % 1000; }
    int sum = 0;
    for (int i = 0; i < 200000; i++) { sum += d[i]; }
    trace(sum);
  }
}
