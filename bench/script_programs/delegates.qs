// Calls through a delegate field holding two class functions.
class Program {
  static int total = 0;
  static void AddOne(int x) { total += x % 7; }
  static void AddTwo(int x) { total += x % 3; }
  public static void Main() {
    total = 0;
    QoScirptBehaviour.OnEvenInt handlers = null;
    handlers += AddOne;
    handlers += AddTwo;
    for (int i = 0; i < 120000; i++) {
      handlers(i);
    }
    trace(total);
  }
}
