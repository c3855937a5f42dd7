// A List<int> of 1,000,000 entries.
class Program {
  public static void Main() {
    List<int> xs = new List<int>();
    for (int i = 0; i < 1000000; i++) { xs.Add(i); }
    trace(xs.Count);
  }
}
