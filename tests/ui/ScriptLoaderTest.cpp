// The script loader: pool sizes and free environments, class tables, resolution with the replacement table,
// the bounded wait only for classes the script package holds, script classes bound as panels and replacing
// native ones by name.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "UiTestSupport.h"
#include "app/BgTheadManager.h"
#include "fixtures/TestFiles.h"

namespace ui::test {
namespace {

// Exercises the static environment pool of ForTestScript and the way QoScirptBehaviour finds the
// class for a panel. The panel tests follow one path: CompileScriptInto puts a class into a pool
// environment, AddTemplate supplies the prefab JSON that names it, ShowHotUpdatePanel or
// NewInstance binds it, and GetSlot reads the script's public fields back. The script below counts
// its hook calls in such fields. Pool, tables and hooks are static, so the fixture sets the hooks
// and resets the pool before each test body.
constexpr const char* kScriptPanel = R"(
class PanelScript {
  public object dsb;
  public object gameObject;
  public object sprites;
  public object labels;
  public object texs;
  public object grids;
  public object gameObjects;
  public int creates = 0;
  public int inits = 0;
  public int shows = 0;
  public int hides = 0;
  public int clicks = 0;
  public int ticks = 0;
  public float lastTick = 0;
  public bool pressed = false;
  public string got = "";
  public void OnPanelCreate() { creates++; }
  public void OnPanelInit() { inits++; }
  public void OnPanelShow() { shows++; }
  public void OnPanelHide() { hides++; }
  public void OnPanelClick() { clicks++; }
  public void OnPanelPress(bool down) { pressed = down; }
  public void OnPanelTick(float dt) { ticks++; lastTick = dt; }
  public void SetData(object a, object b) { got = "" + a + "|" + b; }
}
)";

// Gives each test a pool of seven environments, a loader that does not really sleep, and a parent
// object for panels.
struct LoaderFixture : UiFixture {
  engine::GameObject* layer = nullptr;
  int sleeps = 0;
  // Runs inside the replaced sleep, after the counter has gone up, so a test can change the
  // loader's state between two lookups of one wait.
  std::function<void()> onSleep;
  LoaderFixture() {
    // Two processors give a pool of seven, so the tests can count on environments 4 and 5.
    ForTestScript::processorCount = [] { return 2; };
    // No time passes here; the loader would have waited sleeps * 0.2 s. A pause of another length
    // fails the test.
    ForTestScript::sleep = [this](double seconds) {
      EXPECT_DOUBLE_EQ(seconds, 0.2);
      ++sleeps;
      if (onSleep) onSleep();
    };
    // Comes after processorCount is set, since the reset sizes the pool from it.
    ForTestScript::ResetEnvs();
    RegisterRecordingPanel("PanelRec");
    layer = engine::GameObject::Create("Layer");
  }
  // Replaces only the first PanelScript, which in kScriptPanel is the class name: "class
  // PanelScript {" becomes "class LateClass {". The source must contain it, because replace at
  // npos throws std::out_of_range.
  static std::string Renamed(std::string source, const std::string& name) {
    const std::string from = "PanelScript";
    source.replace(source.find(from), from.size(), name);
    return source;
  }
  // Gives null for a null panel, a missing helper and a helper without an instance, so one check
  // covers all three.
  PanelInstance* Bound(QoScirptBehaviour* panel) const {
    return panel && panel->instanceHelper() ? panel->instanceHelper()->instance() : nullptr;
  }
};

TEST_F(LoaderFixture, PoolSizesFollowTheProcessorCount) {
  struct Case {
    int processors;
    size_t envs;
    size_t free;
    int handedOutAtStart;
  };
  // The free count is the pool size minus five. The number handed out is the free count minus the
  // special count of four, but not below zero. Eight processors give 12 - 5 = 7 free and 7 - 4 = 3
  // handed out; two give 2 free and none handed out.
  const Case cases[] = {{1, 6, 1, 0}, {2, 7, 2, 0}, {8, 12, 7, 3}};
  for (const Case& c : cases) {
    ForTestScript::processorCount = [&] { return c.processors; };
    ForTestScript::ResetEnvs();
    EXPECT_EQ(ForTestScript::envs.size(), c.envs) << c.processors;
    EXPECT_EQ(ForTestScript::envsFree.size(), c.free) << c.processors;
    int handed = 0;
    while (ForTestScript::GetFreeEnv()) ++handed;
    EXPECT_EQ(handed, c.handedOutAtStart) << c.processors;
    // Each lowering of the special count lets one more out.
    if (c.processors == 1) {
      // One free environment against a special count of four means nothing goes out. Four
      // lowerings bring the count to zero and release it. Env(0) is passed because only a pool
      // member can lower the count.
      for (int i = 0; i < 4; ++i) ForTestScript::SubCountSpecial(ForTestScript::Env(0).get());
      EXPECT_NE(ForTestScript::GetFreeEnv(), nullptr);
    }
  }
  // An environment outside the pool changes nothing; replacing one keeps the pool size.
  script::QXqo_Environment stranger;
  ForTestScript::SubCountSpecial(&stranger);
  // The last reset put the count back to four, so four here means the stranger's call was ignored.
  EXPECT_EQ(ForTestScript::GetCountSpecial(), 4);
  EXPECT_FALSE(ForTestScript::AddLoadingScript("X", &stranger));
  const size_t size = ForTestScript::envs.size();
  ASSERT_FALSE(ForTestScript::envsFree.empty());
  auto replaced = ForTestScript::envsFree.back();  // one waiting to be handed out
  const size_t free = ForTestScript::envsFree.size();
  auto fresh = ForTestScript::NewEnv(replaced.get());
  EXPECT_EQ(ForTestScript::envs.size(), size);
  EXPECT_EQ(ForTestScript::envs.back().get() != replaced.get(), true);
  // The free queue never hands out the replaced environment; the fresh one waits in its place.
  EXPECT_EQ(ForTestScript::envsFree.size(), free);
  for (const auto& queued : ForTestScript::envsFree) EXPECT_NE(queued.get(), replaced.get());
  EXPECT_NE(std::find(ForTestScript::envsFree.begin(), ForTestScript::envsFree.end(), fresh),
            ForTestScript::envsFree.end());
}

TEST_F(LoaderFixture, LoadingTablesAndResetForgetAllButTheBootPanel) {
  auto env = ForTestScript::Env(4);
  EXPECT_TRUE(ForTestScript::AddLoadingScript("A", env.get()));
  EXPECT_FALSE(ForTestScript::AddLoadingScript("A", env.get()));
  // Marking A as loaded also ends its loading state, so the name can be claimed again.
  ForTestScript::AddLoadedScript("A", env.get(), false);
  EXPECT_TRUE(ForTestScript::AddLoadingScript("A", env.get()));
  EXPECT_EQ(ForTestScript::GetLoadedScript("A", false), "A");
  EXPECT_EQ(ForTestScript::GetLoadedScript("TestBgMap", false), "TestBgMap");
  ForTestScript::ResetEnvs();
  EXPECT_EQ(ForTestScript::GetLoadedScript("A", false), std::nullopt);
  EXPECT_EQ(ForTestScript::GetLoadedScript("TestBgMap", false), "TestBgMap");
  // Every environment carries every folder's host types.
  const auto folders = ForTestScript::HostTypeFolders();
  EXPECT_NE(std::find(folders.begin(), folders.end(), "script"), folders.end());
  for (const auto& e : ForTestScript::envs) EXPECT_NE(e->GetTypeByKeywordQuiet("Exception"), nullptr);
}

TEST_F(LoaderFixture, ScriptPanelIsBoundAndDrivenThroughItsHooks) {
  ASSERT_TRUE(ForTestScript::CompileScriptInto(ForTestScript::Env(4), "PanelScript", kScriptPanel, false).ok());
  // At 100 updates a second the interval is 0.01 s, shorter than the 0.05 s frames below, so each
  // frame brings one tick.
  AddTemplate("PanelScript", PanelJson("PanelScript", "PanelScript", R"(, "scriptUpdateFPS": 100)"));
  QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel("PanelScript", layer);
  PanelInstance* instance = Bound(panel);
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->isScript());
  // Create and show have already run when ShowHotUpdatePanel returns; init is checked only after
  // frames have passed.
  EXPECT_EQ(instance->GetSlot("creates"), core::Value(1));
  EXPECT_EQ(instance->GetSlot("shows"), core::Value(1));
  EXPECT_EQ(instance->GetSlot("dsb").ObjectAs<QoScirptBehaviour>(), panel);
  EXPECT_EQ(instance->GetSlot("gameObject").ObjectAs<engine::GameObject>(), panel->gameObject());
  ASSERT_TRUE(instance->GetSlot("labels").IsList());
  EXPECT_NE(instance->GetSlot("labels").AsList()[0].ObjectAs<engine::ui::UILabel>(), nullptr);
  Frame(0.05);
  Frame(0.05);
  EXPECT_EQ(instance->GetSlot("inits"), core::Value(1));
  EXPECT_EQ(instance->GetSlot("ticks").ToInt32().value(), 2);
  // The tick receives the elapsed 0.05 s, not the 0.01 s interval. The tolerance is needed because
  // the script stores it as a float.
  EXPECT_NEAR(instance->GetSlot("lastTick").ToDouble().value(), 0.05, 1e-5);
  panel->OnClick();
  panel->OnPress(true);
  EXPECT_EQ(instance->GetSlot("clicks"), core::Value(1));
  EXPECT_EQ(instance->GetSlot("pressed"), core::Value(true));
  // The text is split at the plus signs: the first piece names the member, the rest are its
  // arguments, so a is 3 and b is abc.
  panel->MemberCallEx("SetData+3+abc");
  EXPECT_EQ(instance->GetSlot("got"), core::Value("3|abc"));
  // Too few arguments is the script's error, logged; a missing member is nothing.
  core::LogSink::Capture log;
  panel->MemberCallEx("SetData+only");
  EXPECT_GE(log.Count(core::LogLevel::Error), 1u);
  // The error lines of the failed call would otherwise count against the missing member.
  log.Clear();
  panel->MemberCall("Missing");
  EXPECT_EQ(log.Count(core::LogLevel::Error), 0u);
  // Deactivating the object runs OnPanelHide within the call, so no frame is needed before the
  // check.
  panel->gameObject()->SetActive(false);
  EXPECT_EQ(instance->GetSlot("hides"), core::Value(1));
}

// The class is chosen anew at each NewInstance: with the same template, the panel made before the
// compile is native and the one made after it is a script.
TEST_F(LoaderFixture, ScriptClassOfTheSameNameReplacesANativePanel) {
  AddTemplate("PanelRec", PanelJson("PanelRec", "PanelRec"));
  QoScirptBehaviour* native = QoScirptBehaviour::NewInstance("PanelRec", layer);
  ASSERT_NE(Bound(native), nullptr);
  EXPECT_FALSE(Bound(native)->isScript());
  ASSERT_TRUE(
      ForTestScript::CompileScriptInto(ForTestScript::Env(4), "PanelRec", Renamed(kScriptPanel, "PanelRec"), false)
          .ok());
  QoScirptBehaviour* replaced = QoScirptBehaviour::NewInstance("PanelRec", layer);
  ASSERT_NE(Bound(replaced), nullptr);
  EXPECT_TRUE(Bound(replaced)->isScript());
  EXPECT_EQ(Bound(replaced)->ClassName(), "PanelRec");
}

TEST_F(LoaderFixture, ScriptClassNamedLikeAHostTypeIsLoadedAndShadowsIt) {
  // "HidePopup" is a host type every environment knows; a package's class of that name still loads and binds.
  auto env = ForTestScript::Env(4);
  ASSERT_NE(env->GetTypeByKeywordQuiet("HidePopup"), nullptr);
  ASSERT_TRUE(ForTestScript::CompileScriptInto(env, "HidePopup", Renamed(kScriptPanel, "HidePopup"), false).ok());
  EXPECT_NE(ForTestScript::GetLoadedScript("HidePopup", true), std::nullopt);
  AddTemplate("HidePopup", PanelJson("HidePopup", "HidePopup"));
  QoScirptBehaviour* panel = QoScirptBehaviour::NewInstance("HidePopup", layer);
  ASSERT_NE(Bound(panel), nullptr);
  EXPECT_TRUE(Bound(panel)->isScript());
}

// Both table rows redirect, but only PanelNew is compiled. PanelOld therefore resolves at once,
// while PanelOther ends at a missing class and leads to a request for it.
TEST_F(LoaderFixture, ReplacementTableRedirectsAndTheLoaderPanelIsAskedForTheTarget) {
  tables.files["ST_SpecialPrefabAndCS"] = "src,dst\nPanelOld,PanelNew\nPanelOther,PanelMissing\n";
  app::QoMain::gGlobal().loadCsv("ST_SpecialPrefabAndCS", "src", "");
  RegisterRecordingPanel("TestBgMap");
  AddTemplate("TestBgMap", PanelJson("TestBgMap", "TestBgMap"));
  ASSERT_NE(QoScirptBehaviour::ShowHotUpdatePanel("TestBgMap", layer), nullptr);
  ASSERT_TRUE(
      ForTestScript::CompileScriptInto(ForTestScript::Env(4), "PanelNew", Renamed(kScriptPanel, "PanelNew"), false)
          .ok());
  // Showing TestBgMap may have recorded calls of its own, which must not mix with those checked
  // below.
  RecordingPanel::Calls().clear();
  AddTemplate("PanelOld", PanelJson("PanelOld", "PanelOld"));
  QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel("PanelOld", layer);
  ASSERT_NE(Bound(panel), nullptr);
  EXPECT_EQ(Bound(panel)->ClassName(), "PanelNew");
  EXPECT_TRUE(RecordingPanel::Calls().empty());  // resolved at once, nobody asked
  EXPECT_EQ(ForTestScript::GetLoadedScript("PanelOther", true), std::nullopt);
  ASSERT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"LoadScriptByName"}));
  // The request names PanelMissing, the target of the redirection, not PanelOther, the name that
  // was looked up.
  EXPECT_EQ(RecordingPanel::Calls()[0].args, (std::vector<core::Value>{core::Value("PanelMissing")}));
}

TEST_F(LoaderFixture, BoundedWaitOnlyForClassesThePackageHolds) {
  // The entries make the loader wait for these names, but no class comes from them here: LateClass
  // arrives through the worker and NeverClass stays missing.
  host.package["LateClass"] = kScriptPanel;
  host.package["NeverClass"] = kScriptPanel;
  // A class that a worker finishes loading one second (five sleeps) into the wait.
  std::thread worker;
  // The counter goes up before this runs, so the worker starts during the fifth sleep. Joining it
  // before the sleep returns makes the class complete for the next lookup; it also keeps a
  // joinable std::thread from being destroyed, which would end the process.
  onSleep = [&] {
    if (sleeps == 5)
      worker = std::thread([] {
        ASSERT_TRUE(ForTestScript::CompileScriptInto(ForTestScript::Env(5), "LateClass",
                                                     Renamed(kScriptPanel, "LateClass"), false)
                        .ok());
      });
    if (worker.joinable()) worker.join();
  };
  AddTemplate("LateClass", PanelJson("LateClass", "LateClass"));
  QoScirptBehaviour* late = QoScirptBehaviour::ShowHotUpdatePanel("LateClass", layer);
  ASSERT_NE(Bound(late), nullptr);
  EXPECT_EQ(sleeps, 5);  // found at the lookup right after the fifth sleep (1 s)
  EXPECT_EQ(Bound(late)->GetSlot("creates"), core::Value(1));

  // A class that never arrives: 25 lookups, 24 sleeps of 0.2 s (4.8 s), then an empty binder.
  sleeps = 0;
  // With the counter back at zero, the old hook would start a worker again at the fifth sleep.
  onSleep = nullptr;
  AddTemplate("NeverClass", PanelJson("NeverClass", "NeverClass"));
  QoScirptBehaviour* never = QoScirptBehaviour::ShowHotUpdatePanel("NeverClass", layer);
  // The call still returns a panel with a helper; only the script instance is absent.
  ASSERT_NE(never, nullptr);
  EXPECT_EQ(sleeps, 24);
  EXPECT_FALSE(never->instanceHelper()->bound());

  // A native panel the package does not hold never waits.
  sleeps = 0;
  AddTemplate("PanelRec", PanelJson("PanelRec", "PanelRec"));
  ASSERT_NE(Bound(QoScirptBehaviour::ShowHotUpdatePanel("PanelRec", layer)), nullptr);
  EXPECT_EQ(sleeps, 0);
}

TEST_F(LoaderFixture, RunCodeNeedsTheDebugConsoleAndBootScriptRaisesReady) {
  core::LogSink::Capture log;
  ForTestScript loader;
  // The snippet is valid code, so the warning comes from the console check and not from the
  // compiler.
  loader.RunCode("1 + 1");
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "RunCode refused"));
  ForTestScript::debugConsole = true;
  log.Clear();
  loader.RunCode("1 +* 2");
  EXPECT_GE(log.Count(core::LogLevel::Error), 1u);
  loader.CompileBootScript("class TestBgMap { public void LoadScriptByName(string n) { } }");
  EXPECT_TRUE(ForTestScript::bootScriptReady);
  EXPECT_NE(ForTestScript::Env(0)->GetTypeByKeywordQuiet("TestBgMap"), nullptr);
  // A broken boot script still raises the flag.
  ForTestScript::bootScriptReady = false;
  // The flag was lowered by hand just before, because the first boot script had already raised it
  // and the check would pass without this call.
  loader.CompileBootScript("class {{{");
  EXPECT_TRUE(ForTestScript::bootScriptReady);
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

using testfiles::ReadFile;

TEST_F(LoaderFixture, ScriptPanelDrivesLabelsGridAndTween) {
  const std::string source = ReadFile(std::string(QO_SOURCE_DIR) + "/tests/ui/scripts/PanelScoreBoard.qs");
  ASSERT_FALSE(source.empty());
  core::LogSink::Capture log(true);
  auto compiled = ForTestScript::CompileScriptInto(ForTestScript::Env(4), "PanelScoreBoard", source, false);
  ASSERT_TRUE(compiled.ok()) << compiled.error();
  AddTemplate("PanelScoreBoard", R"({"root": {"name": "PanelScoreBoard", "components": [
      {"type": "BoxCollider", "size": [200, 100, 0]},
      {"type": "QoScirptBehaviour", "scriptFileName": "PanelScoreBoard",
       "labels": [{"ref": "Title"}], "grids": [{"ref": "List"}], "gameObjects": [{"ref": "Content"}]}],
    "children": [
      {"name": "Title", "components": [{"type": "UILabel", "text": "", "fontSize": 24}]},
      {"name": "List", "components": [{"type": "UIGrid", "cellWidth": 10}],
       "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
      {"name": "Content"}
    ]}})");
  QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel("PanelScoreBoard", layer);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(Bound(panel), nullptr);
  Frame();
  engine::GameObject* root = panel->gameObject();
  EXPECT_EQ(root->FindChild("Title")->GetComponent<engine::ui::UILabel>()->text(), "Score 0");
  // C has index 2, so 2 * 50 = 100. With the template's cell width of 10 it would stand at 20, so
  // the script must have changed the width.
  EXPECT_FLOAT_EQ(root->FindChild("List/C")->localPosition().x, 100);  // third cell of 50
  Seconds(0.6);
  EXPECT_NEAR(root->FindChild("Content")->localPosition().x, 100, 1e-3);
  panel->OnClick();
  Seconds(0.1);
  // The fallback of -1 means that score is not stored yet. At 0.1 s after the click the call is
  // pending; at 0.3 s it has run and stored 5.
  EXPECT_EQ(panel->GetInt("score", -1), -1);  // the delayed call waits 0.2 s
  Seconds(0.2);
  EXPECT_EQ(panel->GetInt("score", -1), 5);
  EXPECT_EQ(root->FindChild("Title")->GetComponent<engine::ui::UILabel>()->text(), "Score 5");
  EXPECT_EQ(log.Count(core::LogLevel::Error), 0u);
}

// A script panel queues its own members on the background worker, with arguments, and reads their results on the
// main thread: through a parameter block both sides hold and through the thread store.
constexpr const char* kWorkerPanel = R"(
class PanelWorker {
  public QoScirptBehaviour dsb;
  public object gameObject;
  public List<UISprite> sprites;
  public List<UILabel> labels;
  public object texs;
  public object grids;
  public object gameObjects;
  public MyThreadParam block;
  public string fresh = "";
  public string seen = "";
  public void OnPanelInit() {
    block = new MyThreadParam();
    fresh = "" + block.running + "," + block.iValue + "," + block.bValue + "," + block.fValue + "," + block.strValue +
            "," + (block.doValue != null);
    BgTheadManager.AddOperation(dsb, "Double", block, 21);
    BgTheadManager.AddOperation(dsb, "Nine", 1, 2, 3, 4, 5, 6, 7, 8, 9);
    BgTheadManager.AddOperation(dsb, "Plain");
    AsyncTheadOperation op = new AsyncTheadOperation();
    op.dsb = dsb;
    op.strFuncName = "Echo";
    List<object> args = new List<object>();
    args.Add("a");
    args.Add(2);
    op.param = args;
    BgTheadManager.AddOperation(op);
  }
  public void Double(object holder, object n) {
    MyThreadParam shared = (MyThreadParam)holder;
    shared.iValue = (int)n * 2;
    shared.strValue = "doubled";
    shared.running = true;
  }
  public void Nine(object a, object b, object c, object d, object e, object f, object g, object h, object i) {
    Global.SetThreadObject("nine", "" + a + b + c + d + e + f + g + h + i);
  }
  public void Plain() { Global.SetThreadObject("plain", "ran"); }
  public void Echo(object a, object b) { Global.SetThreadObject("echo", "" + a + b); }
  public void OnPanelTick(float dt) {
    if (seen == "" && block != null && block.running) {
      seen = block.strValue + " " + block.iValue;
      labels[0].text = seen;
    }
  }
}
)";

// OnPanelInit queues four calls: Double with the shared block, Nine with nine arguments, Plain
// with none, and Echo through an operation object filled by hand. Double answers through the
// block, the others through the thread store.
TEST_F(LoaderFixture, AScriptQueuesBackgroundCallsWithArgumentsAndReadsTheirResultsOnTheMainThread) {
  auto compiled = ForTestScript::CompileScriptInto(ForTestScript::Env(4), "PanelWorker", kWorkerPanel, false);
  ASSERT_TRUE(compiled.ok()) << compiled.error();
  AddTemplate("PanelWorker", PanelJson("PanelWorker", "PanelWorker", R"(, "scriptUpdateFPS": 100)"));
  core::LogSink::Capture log;
  QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel("PanelWorker", layer);
  PanelInstance* instance = Bound(panel);
  ASSERT_NE(instance, nullptr);
  auto& global = app::QoMain::gGlobal();
  // seen is filled by OnPanelTick, so it shows that the main thread has read the block, not just
  // that Double ran.
  auto done = [&] {
    return instance->GetSlot("seen") != core::Value("") && !global.GetThreadObject("echo").IsNull() &&
           !global.GetThreadObject("nine").IsNull() && !global.GetThreadObject("plain").IsNull();
  };
  // The real sleep gives the worker time, and Frame lets OnPanelTick run; done needs both. 400
  // rounds of 5 ms bound the wait at about 2 s plus the frames.
  for (int i = 0; i < 400 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frame(0.02);
  }
  app::BgTheadManager::Shutdown();
  // A new block's fields in the order the script joins them. The two commas in a row enclose the
  // empty strValue, and the last True says that doValue is already set.
  EXPECT_EQ(instance->GetSlot("fresh"), core::Value("False,0,False,0,,True"));
  EXPECT_EQ(instance->GetSlot("seen"), core::Value("doubled 42"));
  EXPECT_EQ(panel->gameObject()->GetComponentInChildren<engine::ui::UILabel>(true)->text(), "doubled 42");
  EXPECT_EQ(global.GetThreadObject("nine"), core::Value("123456789"));
  // The operation's param list is spread over the parameters of Echo, so a and 2 join to a2.
  EXPECT_EQ(global.GetThreadObject("echo"), core::Value("a2"));
  EXPECT_EQ(global.GetThreadObject("plain"), core::Value("ran"));
  EXPECT_EQ(log.Count(core::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ui::test
