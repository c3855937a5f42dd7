// Short strings built in a loop and compared with each other and with constants.
class Program {
  public static void Main() {
    int equal = 0;
    int length = 0;
    string previous = "";
    for (int i = 0; i < 40000; i++) {
      string word = "w" + i % 50;
      if (word == previous) {
        equal++;
      } else if (word == "w7" || word != "w8") {
        length += word.Length;
      }
      previous = "w" + (i * 3 + 1) % 50;
    }
    trace(equal, length);
  }
}
