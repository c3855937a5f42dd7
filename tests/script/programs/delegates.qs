// Lambdas and class functions as the host's callback delegates: capture by reference, += and -=.
class Program {
  public static QoScirptBehaviour.OnEvenInt handlers;
  static void Log(int x) { trace("log", x); }
  public static void Main() {
    int seen = 0;
    QoScirptBehaviour.OnEvenInt count = (int x) => { seen += x; };
    handlers += Log;
    handlers += count;
    handlers(2);
    handlers(3);
    handlers -= Log;
    handlers(4);
    trace("seen", seen);
  }
}
