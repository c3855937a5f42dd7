// A lambda that captures a local, made once and called in a loop, and lambdas made inside the loop.
class Program {
  public static void Main() {
    int seen = 0;
    QoScirptBehaviour.OnEvenInt count = (int x) => { seen += x % 10; };
    for (int i = 0; i < 50000; i++) {
      count(i);
    }
    for (int i = 0; i < 5000; i++) {
      int k = i % 4;
      QoScirptBehaviour.OnEvenInt once = (int x) => { seen += x * k; };
      once(1);
    }
    trace(seen);
  }
}
