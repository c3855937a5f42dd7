// Instances, statics, interfaces and exceptions.
interface IGreeter { string Greet(string name); }
class Polite : IGreeter {
  public static int made = 0;
  string prefix = "Hello, ";
  public Polite() { made++; }
  public string Greet(string name) { return prefix + name; }
}
class Program {
  public static void Main() {
    IGreeter g = new Polite();
    IGreeter h = new Polite();
    trace(g.Greet("Guan Yu"), Polite.made);
    try {
      int zero = 0;
      trace(1 / zero);
    } catch (Exception e) {
      trace("division failed");
    }
    int total = 0;
    int i = 0;
    while (true) {
      i++;
      if (i % 2 == 0) continue;
      if (i > 9) break;
      total += i;
    }
    trace(total, i > 9 ? "done" : "early");
  }
}
