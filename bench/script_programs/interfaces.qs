// Calls through an interface to objects of three classes.
interface IShape { int Area(); int Sides(); }
class Square : IShape {
  int side;
  public Square(int s) { side = s; }
  public int Area() { return side * side; }
  public int Sides() { return 4; }
}
class Rect : IShape {
  int w;
  int h;
  public Rect(int a, int b) { w = a; h = b; }
  public int Area() { return w * h; }
  public int Sides() { return 4; }
}
class Tri : IShape {
  int b;
  int h;
  public Tri(int x, int y) { b = x; h = y; }
  public int Area() { return b * h / 2; }
  public int Sides() { return 3; }
}
class Program {
  public static void Main() {
    List<IShape> shapes = new List<IShape>();
    for (int i = 0; i < 30; i++) {
      if (i % 3 == 0) {
        shapes.Add(new Square(i));
      } else if (i % 3 == 1) {
        shapes.Add(new Rect(i, 2));
      } else {
        shapes.Add(new Tri(i, 3));
      }
    }
    int total = 0;
    for (int pass = 0; pass < 2000; pass++) {
      for (int i = 0; i < shapes.Count; i++) {
        IShape s = shapes[i];
        total += s.Area() % 100 + s.Sides();
      }
    }
    trace(total);
  }
}
