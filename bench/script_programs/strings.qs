// Building a string by appending numbers.
class Program {
  public static void Main() {
    string s = "";
    for (int i = 0; i < 8000; i++) { s += i; }
    trace(s.Length);
  }
}
