// A panel written in the script language: it fills its label, lays out its grid and slides its content.
class PanelScoreBoard {
  public QoScirptBehaviour dsb;
  public GameObject gameObject;
  public List<UISprite> sprites;
  public List<UILabel> labels;
  public List<UITexture> texs;
  public List<UIGrid> grids;
  public List<GameObject> gameObjects;
  int score = 0;

  public void OnPanelInit() {
    labels[0].text = "Score " + score;
    grids[0].cellWidth = 50;
    grids[0].Reposition();
    TweenPosition.Begin(gameObjects[0], 0.5, new Vector3(100, 0, 0));
  }
  public void AddScore(object points) {
    score = score + (int)points;
    labels[0].text = "Score " + score;
    dsb.SetInt("score", score);
  }
  public void OnPanelClick() {
    dsb.MemberCallDelayed("AddScore", 5, 0.2);
  }
}
