// Two counting loops around int arithmetic.
class Program {
  public static void Main() {
    int sum = 0;
    for (int i = 0; i < 600; i++) {
      for (int j = 0; j < 600; j++) {
        sum += i * j % 7;
      }
    }
    trace(sum);
  }
}
