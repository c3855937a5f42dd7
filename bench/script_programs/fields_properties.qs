// Reading and writing fields and auto-properties of an object from outside it.
class Account {
  public int balance;
  public int Deposits { get; set; }
  public int limit = 1000;
}
class Program {
  public static void Main() {
    Account a = new Account();
    a.Deposits = 0;
    for (int i = 0; i < 300000; i++) {
      a.balance = a.balance + i % 13;
      a.Deposits = a.Deposits + 1;
      if (a.balance > a.limit) {
        a.balance = a.balance - a.limit;
      }
    }
    trace(a.balance, a.Deposits);
  }
}
