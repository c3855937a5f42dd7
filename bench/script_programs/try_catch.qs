// try/catch inside a loop; one turn in ten throws.
class Program {
  static int Check(int i) {
    if (i % 10 == 0) {
      throw new Exception("bad " + i);
    }
    return i % 5;
  }
  public static void Main() {
    int sum = 0;
    int failed = 0;
    for (int i = 0; i < 20000; i++) {
      try {
        sum += Check(i);
      } catch (Exception e) {
        failed++;
      }
    }
    trace(sum, failed);
  }
}
