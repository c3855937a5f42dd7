// Filling a List<int> and summing it with foreach, several times.
class Program {
  public static void Main() {
    List<int> xs = new List<int>();
    for (int i = 0; i < 50000; i++) {
      xs.Add(i % 100);
    }
    int sum = 0;
    for (int pass = 0; pass < 6; pass++) {
      foreach (int x in xs) {
        sum += x;
      }
    }
    trace(xs.Count, sum);
  }
}
