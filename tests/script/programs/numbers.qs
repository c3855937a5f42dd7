// Number rules: promotion, exact decimal arithmetic, literals that keep their value.
class Program {
  public static void Main() {
    trace(7 / 2, -7 % 2, 1 / 2.0);
    trace(0.1 + 0.2 == 0.3);
    var big = 4294967295;
    trace(big + 1);
    trace(0x1F, 'a' + 1);
    long l = 3000000000;
    trace(l * 2);
  }
}
