// Host types in the loader's environments: a script reaches a member of a type from every folder's table, the
// second keywords name the same types, and scripts run worker tasks that the loader stops between statements.
#include <chrono>
#include <thread>

#include "UiTestSupport.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "net/DynObject.h"
#include "script/ScriptError.h"
#include "ui/ScriptThreadTask.h"

namespace ui::test {
namespace {

constexpr const char* kProbe = R"(
class HostProbe {
  public static ScriptThreadTask task;
  static void Work(DynObject d) { d.SetInt("seen", d.GetInt("base", 0) + 1); }
  static void Spin(int n) { while (true) { n++; } }
  public static string Reach() {
    string r = "" + Convert.ToInt32("12");
    Vector3 v = new Vector3(1, 2, 3);
    r += "|" + v.y;
    GameObject go = GameObject.Find("Probe");
    r += "|" + go.name;
    UILabel label = go.GetComponent<UILabel>();
    label.text = "from script";
    r += "|" + label.text;
    SkeletonAnimation actor = go.GetComponent<SkeletonAnimation>();
    r += "|" + actor.valid;
    DynObject bag = new DynObject();
    bag.SetInt("n", 7);
    r += "|" + bag.GetInt("n", 0);
    Global.SetInt("probe", 5);
    r += "|" + Global.GetInt("probe", 0);
    ScriptThreadTask t = new ScriptThreadTask();
    r += "|" + t.iCount + "," + t.isDone;
    r += "|" + Math.Max(3, 4);
    List<int> list = new List<int>();
    list.Add(9);
    int[] numbers = new int[2];
    r += "|" + list.Count + "," + numbers.Length;
    UILabel[] labels = go.root.GetComponentsInChildren<UILabel>(true);
    UILabel first = go.root.GetComponentInChildren<UILabel>(false);
    r += "|" + labels.Length + "," + first.text;
    String upper = "text";
    r += "|" + upper.Length;
    return r;
  }
  public static int Ping() { return 1; }
  public static string answer = "";
  static void Yes() { answer = "yes"; }
  static void No() { answer = "no"; }
  public static void Ask() { QoMain.ShowConfirmBox("sure?", Yes, No); }
  public static string clicked = "";
  static void OnClicked(GameObject g) { clicked = g.name; }
  public static void Listen(GameObject go) { UIEventListener.Get(go).onClick = OnClicked; }
  public static string moved = "";
  static void Moved(UITweener tw) { moved = "at " + tw.gameObject.localPosition.x; }
  public static void Move(GameObject go) {
    TweenPosition tw = TweenPosition.Begin(go, 0.5f, new Vector3(30, 0, 0));
    tw.SetOnFinished(Moved);
  }
  public static void StartWork(DynObject d) {
    task = ScriptThreadTask.NewThread(new ScriptThreadTask());
    task.doValue = d;
    QoScirptBehaviour.OnEvenDynObject work = Work;
    task.onEvenDynObject += work;
    task.Start();
  }
  public static void StartSpin() {
    task = ScriptThreadTask.NewThread(new ScriptThreadTask());
    task.iValue = 1;
    task.onEvenInt += Spin;
    task.onEvenIntError += Spin;
    task.Start();
  }
}
)";

struct HostTypesFixture : UiFixture {
  ForTestScript::EnvPtr env;
  // Declared after env, so it is destroyed first; it was created from that environment.
  std::shared_ptr<script::QXqo_Content> content;
  HostTypesFixture() {
    ForTestScript::processorCount = [] { return 1; };
    ForTestScript::ResetEnvs();
    env = ForTestScript::Env(0);
    content = env->CreateContent();
  }
  // Runs before the members are released, so that worker threads are told to stop while the
  // environment and content they run on still exist.
  ~HostTypesFixture() override { ScriptThreadTask::Clear(); }
  // Has to run before Call and Task, which look up HostProbe and use the result without a null
  // check. It is kept out of the constructor so that each test can catch a compile error itself.
  void Compile() {
    script::Project project;
    project.Set("HostProbe.cs", env->ParserToken(kProbe));
    env->Project_Compile(project, true);
  }
  script::ValuePtr Call(const std::string& name, std::vector<script::ValuePtr> params = {}) {
    return env->GetTypeByKeywordQuiet("HostProbe")->function()->StaticCall(*content, name, params);
  }
  // Gives a borrowed pointer: the script's static field is what refers to the task. A caller that
  // needs it beyond that must take its own reference, as the stop test does.
  ScriptThreadTask* Task() {
    return env->GetTypeByKeywordQuiet("HostProbe")
        ->function()
        ->StaticValueGet(*content, "task")
        ->value.ObjectAs<ScriptThreadTask>();
  }
};

TEST_F(HostTypesFixture, AScriptReachesATypeOfEveryTable) {
  const auto folders = ForTestScript::HostTypeFolders();
  for (const char* folder : {"script", "core", "bindings", "engine"})
    EXPECT_NE(std::find(folders.begin(), folders.end(), folder), folders.end()) << folder;
  // The name matters, since the script looks the object up with GameObject.Find("Probe"). It must
  // exist, with its label and skeleton component, before Reach is called.
  engine::GameObject* probe = engine::GameObject::Create("Probe");
  auto* label = probe->AddComponent<engine::ui::UILabel>();
  engine::GameObject* hidden = engine::GameObject::Create("Hidden", probe);
  hidden->AddComponent<engine::ui::UILabel>();
  // Switched off so that the two searches in the script differ: the one that includes inactive
  // objects finds 2 labels, while the one that does not must return Probe's own.
  hidden->SetActive(false);
  probe->AddComponent<engine::anim::SkeletonAnimation>();
  ASSERT_NO_THROW(Compile());
  script::ValuePtr result;
  ASSERT_NO_THROW(result = Call("Reach"));
  // The part "5,False" is a new task's iCount and isDone; the 5 before it is the stored global.
  // "1,2" is the list's count and the array's length, and "2,from script" comes from the two label
  // searches. The skeleton component was given no data, so valid is False.
  EXPECT_EQ(result->value, core::Value("12|2|Probe|from script|False|7|5|5,False|4|1,2|2,from script|4"));
  EXPECT_EQ(label->text(), "from script");

  // A script function where the toolkit's event listener expects its callback.
  script::IQXqo_Type* objectType = env->GetTypeByKeyword("GameObject");
  ASSERT_NO_THROW(Call("Listen", {script::MakeValue(objectType->type(), core::Value::Weak(probe))}));
  auto* listener = probe->GetComponent<engine::ui::UIEventListener>();
  ASSERT_NE(listener, nullptr);
  ASSERT_TRUE(listener->onClick);
  // Fires the callback from the native side, as a click would. The script function receives the
  // object and leaves its name in the static field read next.
  listener->onClick(probe);
  EXPECT_EQ(env->GetTypeByKeywordQuiet("HostProbe")->function()->StaticValueGet(*content, "clicked")->value,
            core::Value("Probe"));

  // The toolkit's tween-finished callback type, on a stock tween started by the script.
  ASSERT_NO_THROW(Call("Move", {script::MakeValue(objectType->type(), core::Value::Weak(probe))}));
  // The tween lasts 0.5 seconds. After 0.3 the finish callback must not have run yet; the further
  // 0.4 make 0.7, past the end, and the callback then sees the target position of 30.
  Seconds(0.3);
  EXPECT_EQ(env->GetTypeByKeywordQuiet("HostProbe")->function()->StaticValueGet(*content, "moved")->value,
            core::Value(""));
  Seconds(0.4);
  EXPECT_EQ(env->GetTypeByKeywordQuiet("HostProbe")->function()->StaticValueGet(*content, "moved")->value,
            core::Value("at 30"));
}

TEST_F(HostTypesFixture, ScriptFunctionsAnswerAConfirmBox) {
  ASSERT_NO_THROW(Compile());
  // The static answer survives from one round to the next. The second round expects "no" where
  // "yes" still stands, so a callback that did not run would be noticed.
  for (bool ok : {true, false}) {
    ASSERT_NO_THROW(Call("Ask"));
    engine::GameObject* box = app::QoMain::messageBoxGo.Get();
    ASSERT_NE(box, nullptr);
    Frame();
    auto* confirm = box->GetComponent<MessageBox2>();
    ASSERT_NE(confirm, nullptr);
    ok ? confirm->OnClickOK() : confirm->OnClickCancel();
    EXPECT_EQ(env->GetTypeByKeywordQuiet("HostProbe")->function()->StaticValueGet(*content, "answer")->value,
              core::Value(ok ? "yes" : "no"));
    Frame();
  }
}

TEST_F(HostTypesFixture, SecondKeywordsNameTheSameTypes) {
  for (const auto& [first, second] :
       {std::pair{"String", "string"}, {"List<String>", "List<string>"}, {"UInt16", "ushort"}}) {
    script::IQXqo_Type* a = env->GetTypeByKeyword(first);
    script::IQXqo_Type* b = env->GetTypeByKeyword(second);
    ASSERT_NE(a, nullptr) << first;
    ASSERT_NE(b, nullptr) << second;
    // Compares the underlying types, not the two descriptors, since each keyword may have a
    // descriptor of its own.
    EXPECT_EQ(a->type(), b->type()) << first;
  }
  // The text type maps back to the lower-case keyword, registered later.
  EXPECT_EQ(env->GetType(env->GetTypeByKeyword("String")->type())->keyword(), "string");
  // Keywords lose their blanks: "int [,]" is filed as "int[,]".
  for (const char* keyword : {"int[,]", "QoScirptBehaviour[,]", "DynNetObject[]", "Dictionary<int,int>",
                              "QoUIManager.PanelType", "QoScirptBehaviour.OnEvenDynObject", "MessageBox2.OnConfirm",
                              "UIButtonPressColor", "PanelDragScroll", "TweenActorAlpha", "UIInput"})
    EXPECT_NE(env->GetTypeByKeyword(keyword), nullptr) << keyword;
}

TEST_F(HostTypesFixture, ScriptTaskHandsItsValueBagToAScriptFunctionOnItsThread) {
  ASSERT_NO_THROW(Compile());
  auto bag = core::MakeRef<net::DynObject>();
  bag->SetInt("base", 41);
  script::IQXqo_Type* dynType = env->GetTypeByKeyword("DynObject");
  // The script and its worker get this very bag, not a copy, so the test can read from it what the
  // worker wrote.
  ASSERT_NO_THROW(Call("StartWork", {script::MakeValue(dynType->type(), core::Value::Strong(bag))}));
  ScriptThreadTask* task = Task();
  ASSERT_NE(task, nullptr);
  // Waits at least two seconds in the worst case, but leaves as soon as the task is done. The bag
  // is read only afterwards, when the worker has finished with it: 41 plus 1 gives 42.
  for (int i = 0; i < 2000 && !task->isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(task->isDone());
  EXPECT_EQ(bag->GetInt("seen", 0), 42);
  // Checked with no further wait, so a task has to be out of the running count by the time isDone
  // reads true.
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 0u);
}

TEST_F(HostTypesFixture, TheLoaderStopsARunningScriptTaskBetweenStatements) {
  ASSERT_NO_THROW(Compile());
  core::LogSink::Capture log;
  ASSERT_NO_THROW(Call("StartSpin"));
  ScriptThreadTask* task = Task();
  ASSERT_NE(task, nullptr);
  // Task() returns a borrowed pointer, and the checks below still read the task after Clear. This
  // reference keeps it alive until then.
  core::Ref<ScriptThreadTask> keep(task);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // well inside the endless loop
  // The result is the number of threads still running when the wait is over. Spin has no exit of
  // its own, so 0 means that the stop took effect inside the loop.
  EXPECT_EQ(ScriptThreadTask::Clear(), 0u) << "the thread ended within the wait";
  EXPECT_FALSE(task->isDone()) << "a stopped task is not done";
  EXPECT_FALSE(log.Contains("crack in thread")) << "a stop is no failure: no error line, no error callback";
  EXPECT_EQ(ScriptThreadTask::RunningCount(), 0u);
  // The flag is down again: the same environment runs scripts afterwards.
  script::ValuePtr ping;
  ASSERT_NO_THROW(ping = Call("Ping"));
  EXPECT_EQ(ping->value, core::Value(1));
}

// Stand-ins of platform types this engine has no class for: value types, pure functions, enumerations, dates on
// the world's clock, sorted maps, hash tables made by scripts and read from JSON, and the desktop's fixed answers,
// used together by one script.
TEST_F(HostTypesFixture, AScriptUsesTheStandInsOfPlatformTypes) {
  constexpr const char* kStandIns = R"(
class StandInProbe {
  public static string Use() {
    Vector4 v = new Vector4(1, 2, 3, 4);
    string r = "" + v.w;
    Quaternion q = Quaternion.identity;
    r += "|" + q.w;
    r += "|" + Mathf.Clamp(7, 0, 5) + "," + Mathf.RoundToInt(2.6f) + "," + Mathf.Lerp(0f, 10f, 0.25f);
    r += "|" + (UITweener.Method.EaseOut == 2) + "," + (Widget.Pivot.Center == UIRect.Pivot.Center);
    r += "|" + Input.GetKey("a") + "," + Input.touchCount + "," + SystemInfo.deviceModel;
    DateTime day = new DateTime(2026, 12, 31, 8, 30, 0);
    r += "|" + day.Year + "-" + day.Month + "-" + day.Day + " " + day.Hour + ":" + day.Minute;
    r += "," + (day.DayOfWeek == DayOfWeek.Thursday) + "," + day.AddDays(1).Year;
    DateTime now = DateTime.UtcNow;
    r += "|" + now.Year;
    WaitForSeconds wait = new WaitForSeconds(0.5f);
    r += "|" + wait.seconds;
    SortedDictionary<int,string> sorted = new SortedDictionary<int,string>();
    sorted.Add(3, "c");
    sorted.Add(1, "a");
    sorted[2] = "b";
    r += "|";
    foreach (int key in sorted.Keys) r += key;
    r += "," + sorted[2];
    Hashtable h = new Hashtable();
    h["k"] = 3;
    r += "|" + h["k"];
    Hashtable reply = (Hashtable)JsonCodec.Decode("{\"ret\":0,\"name\":\"x\"}");
    r += "," + reply["name"] + "," + h.ContainsKey("k");
    ArrayList list = new ArrayList();
    list.Add("x");
    r += "|" + list.Count;
    Debug.Log("stand-ins used");
    UISlicedSprite sliced = null;
    UIPopupList popup = null;
    r += "|" + (sliced == null) + "," + (popup == null);
    return r;
  }
}
)";
  // Must outlive the scoped default below, so it is declared first. The fixed time falls in
  // January 2027, which is why the script's UtcNow gives the year 2027 on whatever day the test
  // runs.
  core::ManualWallClock clock(core::Ticks::FromUnixSeconds(1'800'000'000));
  core::WallClock::ScopedDefault useClock(clock);
  script::Project project;
  project.Set("StandInProbe.cs", env->ParserToken(kStandIns));
  ASSERT_NO_THROW(env->Project_Compile(project, true));
  core::LogSink::Capture log;
  script::ValuePtr result;
  // Caught by hand so that a failure prints the script error's own text, which helps to find the
  // statement that failed in this long script.
  try {
    result = env->GetTypeByKeywordQuiet("StandInProbe")->function()->StaticCall(*content, "Use", {});
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  // Clamp(7, 0, 5) is 5, 2.6 rounds to 3, and a quarter of the way from 0 to 10 is 2.5. One day
  // after 31 December 2026 falls in 2027. The keys were added as 3, 1, 2 but come out as 123,
  // because the map is sorted.
  EXPECT_EQ(result->value, core::Value("4|1|5,3,2.5|True,True|False,0,desktop|2026-12-31 8:30,True,2027|2027|0.5|"
                                       "123,b|3,x,True|1|True,True"));
  EXPECT_TRUE(log.Contains("stand-ins used"));
}

}  // namespace
}  // namespace ui::test
