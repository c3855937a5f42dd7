// A failure that escapes Main ends the run with exit code 1.
class Program {
  public static void Main() {
    trace("before");
    int x = 2147483647;
    x = x + 1;
    trace("never");
  }
}
