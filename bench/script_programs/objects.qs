// Constructing small objects and calling a method that reads their fields.
class Point {
  public int x;
  public int y;
  public Point(int px, int py) { x = px; y = py; }
  public int Dot(Point other) { return x * other.x + y * other.y; }
}
class Program {
  public static void Main() {
    int sum = 0;
    Point origin = new Point(1, 2);
    for (int i = 0; i < 60000; i++) {
      Point p = new Point(i % 10, i % 7);
      sum += p.Dot(origin);
    }
    trace(sum);
  }
}
