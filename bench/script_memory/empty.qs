// Nothing: the runner's own start-up size.
class Program {
  public static void Main() { }
}
