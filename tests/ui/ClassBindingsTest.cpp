// Class bindings: each class scripts or calls by name reach has one declaration with the same base on both paths,
// calls by name and scripts agree on the same members, and a wrong argument is one clear logged error.
#include <set>

#include "UiTestSupport.h"
#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "net/DynObject.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "ui/ScriptBindings.h"

namespace ui::test {
namespace {

using engine::ClassRegistry;

const script::NativeType* EnvType(script::QXqo_Environment& env, const std::string& keyword) {
  script::IQXqo_Type* type = env.GetTypeByKeywordQuiet(keyword);
  auto* described = dynamic_cast<script::RegHelper_Type*>(type);
  return described ? described->nativeType() : nullptr;
}

struct ClassBindingsFixture : UiFixture {
  ForTestScript::EnvPtr env;
  ClassBindingsFixture() {
    ForTestScript::processorCount = [] { return 1; };
    ForTestScript::ResetEnvs();
    env = ForTestScript::Env(0);
  }
};

TEST_F(ClassBindingsFixture, EveryReachableClassHasOneDeclarationAndOneBase) {
  std::set<std::string> described;
  for (const auto& [name, source] : ClassRegistry::Instance().classes()) {
    if (!source->scriptVisible()) continue;
    const script::NativeType* scripts = EnvType(*env, name);
    ASSERT_NE(scripts, nullptr) << name << " is reached by name but not by scripts";
    if (scripts != host::BoundType(name)) {
      described.insert(name);
      continue;
    }
    // The base scripts see is the registry's, on every path.
    const std::string expectedBase = !source->baseName().empty()
                                         ? source->baseName()
                                         : (source->isComponent() && name != "Component" ? "Component" : "Object");
    ASSERT_NE(scripts->base(), nullptr) << name;
    EXPECT_EQ(scripts->base()->Name(), expectedBase) << name;
    // A name is typed or untyped, never both: both would let the two paths answer differently.
    std::set<std::string> bound;
    for (const engine::BoundMember& member : source->boundMembers()) bound.insert(member.name);
    for (const std::string& untyped : source->untypedMembers())
      EXPECT_EQ(bound.count(untyped), 0u) << name << "." << untyped << " is declared twice";
  }
  std::string listed;
  for (const std::string& name : described) listed += " " + name;
  EXPECT_TRUE(described.empty()) << "described twice (binding and a host type table):" << listed;
}

core::Ref<engine::Component> Make(const char* className) {
  engine::GameObject* holder = engine::GameObject::Create(std::string("Holder") + className);
  return core::Ref<engine::Component>(holder->AddComponent(className));
}

// The member by its script name in the class's host type or a base.
const script::NativeMethod* ScriptMember(const std::string& className, const std::string& name, size_t arity) {
  for (const script::NativeType* t = host::BoundType(className); t; t = t->base())
    for (const script::NativeMethod& method : t->methods())
      if (method.name == name && method.parameters.size() == arity) return &method;
  return nullptr;
}

TEST_F(ClassBindingsFixture, CallsByNameAndScriptsAgreeOnTheSameMembers) {
  struct Case {
    const char* className;
    const char* member;  // a property's name, or a method's
    bool property;
    std::vector<core::Value> arguments;  // one for a property's store
    core::Value read;                    // what the read gives after the store (or the method's result)
  };
  const Case cases[] = {
      {"UILabel", "text", true, {core::Value("hello")}, core::Value("hello")},
      {"UILabel", "fontSize", true, {core::Value(31)}, core::Value(31)},
      {"UILabel", "width", true, {core::Value(120)}, core::Value(120)},
      {"UISprite", "fillAmount", true, {core::Value(0.25f)}, core::Value(0.25f)},
      {"UIGrid", "cellWidth", true, {core::Value(64.0f)}, core::Value(64.0f)},
      {"UIGrid", "repositionNow", true, {core::Value(true)}, core::Value(true)},
      {"UIProgressBar", "value", true, {core::Value(0.5f)}, core::Value(0.5f)},
      {"UIInput", "maxChars", true, {core::Value(8)}, core::Value(8)},
      {"TweenPosition", "duration", true, {core::Value(2.0f)}, core::Value(2.0f)},
      {"ParticleEmitter", "rate", true, {core::Value(4.0f)}, core::Value(4.0f)},
      {"AudioSource", "volume", true, {core::Value(0.5f)}, core::Value(0.5f)},
      {"AudioSource", "loop", true, {core::Value(true)}, core::Value(true)},
      {"UIInput", "CheckLimitLoginNameInvalid", false, {}, core::Value(false)},
      {"Animation", "HasClip", false, {core::Value("none")}, core::Value(false)},
  };
  const ClassRegistry& registry = ClassRegistry::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.member);
    core::Ref<engine::Component> byName = Make(c.className);
    core::Ref<engine::Component> byScript = Make(c.className);
    ASSERT_TRUE(byName && byScript);
    if (c.property) {
      ASSERT_TRUE(registry.Call(*byName, c.member, c.arguments).ok());
      const script::NativeMethod* set = ScriptMember(c.className, std::string("set_") + c.member, 1);
      const script::NativeMethod* get = ScriptMember(c.className, std::string("get_") + c.member, 0);
      ASSERT_TRUE(set && get);
      const core::Value receiver = core::Value::Weak(byScript.get());
      const core::Value store[] = {receiver, c.arguments[0]};
      set->invoke(store);
      const core::Value read[] = {receiver};
      EXPECT_EQ(get->invoke(read), c.read);
      EXPECT_EQ(registry.Call(*byName, c.member, {}).value(), c.read);
    } else {
      EXPECT_EQ(registry.Call(*byName, c.member, c.arguments).value(), c.read);
      const script::NativeMethod* method = ScriptMember(c.className, c.member, c.arguments.size());
      ASSERT_NE(method, nullptr);
      std::vector<core::Value> withReceiver{core::Value::Weak(byScript.get())};
      withReceiver.insert(withReceiver.end(), c.arguments.begin(), c.arguments.end());
      EXPECT_EQ(method->invoke(withReceiver), c.read);
    }
  }
}

TEST_F(ClassBindingsFixture, ObjectsThatAreNoComponentsAnswerBothPathsAlike) {
  // A value bag of the network folder: stored by name, read by script, with the fallback left out.
  auto bag = core::MakeRef<net::DynObject>();
  const core::Value entry[] = {core::Value("n"), core::Value(7)};
  ASSERT_TRUE(ClassRegistry::Instance().Call(*bag, "SetInt", entry).ok());
  const script::NativeMethod* getInt = ScriptMember("DynObject", "GetInt", 2);
  ASSERT_NE(getInt, nullptr);
  const core::Value read[] = {core::Value::Strong(core::Ref<core::Object>(bag.get())), core::Value("n")};
  EXPECT_EQ(getInt->invoke(read), core::Value(7));
  const core::Value missing[] = {core::Value("m")};
  EXPECT_EQ(ClassRegistry::Instance().Call(*bag, "GetInt", missing).value(), core::Value(0));
}

TEST_F(ClassBindingsFixture, SceneObjectsAnswerBothPathsAlike) {
  engine::GameObject* object = engine::GameObject::Create("Before");
  const core::Value name[] = {core::Value("After")};
  ASSERT_TRUE(ClassRegistry::Instance().Call(*object, "name", name).ok());
  const script::NativeMethod* get = ScriptMember("GameObject", "get_name", 0);
  ASSERT_NE(get, nullptr);
  const core::Value receiver[] = {core::Value::Weak(object)};
  EXPECT_EQ(get->invoke(receiver), core::Value("After"));
  // A component's scene object, through the component base both paths share.
  core::Ref<engine::Component> label = Make("UILabel");
  const script::NativeMethod* owner = ScriptMember("UILabel", "get_gameObject", 0);
  ASSERT_NE(owner, nullptr);
  const core::Value component[] = {core::Value::Weak(label.get())};
  EXPECT_EQ(owner->invoke(component).ObjectAs<engine::GameObject>(), label->gameObject());
  EXPECT_EQ(ClassRegistry::Instance().Call(*label, "gameObject", {}).value().ObjectAs<engine::GameObject>(),
            label->gameObject());
}

TEST_F(ClassBindingsFixture, AWrongArgumentIsOneClearErrorOnBothPaths) {
  core::Ref<engine::Component> label = Make("UILabel");
  core::LogSink::Capture log;
  const core::Value wrong[] = {core::Value("big")};
  auto byName = ClassRegistry::Instance().Call(*label, "fontSize", wrong);
  ASSERT_FALSE(byName.ok());
  EXPECT_NE(byName.error().find("UILabel.fontSize: argument 1: an integer expected, String given"), std::string::npos)
      << byName.error();
  EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
  EXPECT_EQ(static_cast<engine::ui::UILabel&>(*label).fontSize(), 20) << "the store was not made";

  // Scripts get the same message as an error of the call.
  const script::NativeMethod* set = ScriptMember("UILabel", "set_fontSize", 1);
  ASSERT_NE(set, nullptr);
  const core::Value store[] = {core::Value::Weak(label.get()), core::Value(2.5)};
  try {
    set->invoke(store);
    ADD_FAILURE() << "a fraction was stored in an integer";
  } catch (const script::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("an integer expected"), std::string::npos) << e.what();
  }

  // Too few arguments for every overload fail; more than a member takes (as a tween's notice passes) are left off.
  core::Ref<engine::Component> view = Make("UIScrollView");
  const core::Value half[] = {core::Value(0.5f)};
  EXPECT_FALSE(ClassRegistry::Instance().Call(*view, "SetDragAmount", half).ok());
  EXPECT_TRUE(ClassRegistry::Instance().Call(*label, "MakePixelPerfect", wrong).ok());
  // A receiver of another class.
  core::Ref<engine::Component> grid = Make("UIGrid");
  const script::NativeMethod* text = ScriptMember("UILabel", "get_text", 0);
  const core::Value other[] = {core::Value::Weak(grid.get())};
  EXPECT_THROW(text->invoke(other), script::ScriptError);
}

TEST_F(ClassBindingsFixture, ScriptsReachTheEntryObjectAndTheGlobalStoreButStartNoRequest) {
  constexpr const char* kProbe = R"(
class EntryProbe {
  public static string Reach() {
    Global.SetFloat("speed", 1.5f);
    Global.SetThreadObject("bag", "kept");
    string r = "" + Global.GetFloat("speed") + "|" + Global.GetFloat("none", 2.5f);
    r += "|" + Global.BitAnd(6, 3) + "," + Global.BitOr(4, 1) + "," + Global.BitNot(0);
    r += "|" + Global.GetThreadObject("bag");
    Global.SetInt("kept", 3);
    Global.ResetGlobals();
    r += "|" + Global.GetInt("kept", -1) + "," + Global.MapIntKey("plain");
    List<string> lines = new List<string>();
    lines.Add("east wind");
    Global.horseLightMsgList = lines;
    r += "|" + Global.horseLightMsgList[0] + "," + Global.horseLightMsgListLoop.Count + "," + Global.gServerId;
    List<int> parts = new List<int>();
    parts.Add(1);
    parts.Add(2);
    r += "|" + Global.ShiftLeft(1, 33) + "," + Global.ShiftRight(-8, 1) + "," + Global.DisplayWidth("ab三国") + "," +
         Global.JoinComma(parts) + "," + Global.CalcPromotionValue(3, 10) + "," + Global.NewStringArray(2).Count;
    QoMain.ShowTips("hello");
    QoMain.PlaySound("click");
    return r;
  }
  public static void Fetch() { QoMain.HttpGet("http://127.0.0.1/", null, "Done"); }
  public static string Casts(object label) {
    UILabel own = (UILabel)label;
    Component base = (Component)label;
    string r = "" + (own != null) + (base != null);
    try { UIGrid wrong = (UIGrid)label; r += "cast"; } catch (Exception e) { r += "refused"; }
    return r;
  }
  public static string Login() {
    QoScirptBehaviour login = QoMain.panelKTLogin;
    if (login == null) return "none";
    login.MemberCallEx("OnPanelFirstDone");
    return "told";
  }
}
)";
  script::Project project;
  project.Set("EntryProbe.cs", env->ParserToken(kProbe));
  ASSERT_NO_THROW(env->Project_Compile(project, true));
  auto content = env->CreateContent();
  script::IQXqo_Type* probe = env->GetTypeByKeywordQuiet("EntryProbe");
  ASSERT_NE(probe, nullptr);
  script::ValuePtr result;
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Reach", {}));
  EXPECT_EQ(result->value, core::Value("1.5|2.5|2,5,-1|kept|-1,plain|east wind,0,0|2,-4,6,1,2,120,2"));
  EXPECT_THROW(probe->function()->StaticCall(*content, "Fetch", {}), script::ScriptError);
  // An application object held as object casts back to its class and its bases, never to another class.
  core::Ref<engine::Component> label = Make("UILabel");
  ASSERT_NO_THROW(
      result = probe->function()->StaticCall(
          *content, "Casts",
          {script::MakeValue(env->GetTypeByKeywordQuiet("object")->type(), core::Value::Weak(label.get()))}));
  EXPECT_EQ(result->value, core::Value("TrueTruerefused"));
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Login", {}));
  EXPECT_EQ(result->value, core::Value("none"));
  // The request starter stays a native member, reached by name only.
  const engine::NativeClass* main = ClassRegistry::Instance().Find("QoMain");
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->FindOwnMember("HttpGet"), nullptr);
}

TEST_F(ClassBindingsFixture, ScriptsReachTheFrameworkClassesThroughTheirBindings) {
  constexpr const char* kProbe = R"(
class FrameworkProbe {
  public static string Reach() {
    QoUIManager.PanelType pop = QoUIManager.PanelType.Pop;
    QoUIManager.HideLayer(pop);
    string r = "" + (pop == QoUIManager.PanelType.Pop) + "," + (pop == QoUIManager.PanelType.Main);
    ScriptThreadTask t = new ScriptThreadTask();
    List<int> numbers = t.iListValues;
    numbers.Add(4);
    t.iValue = 3;
    r += "|" + t.iListValues.Count + "," + t.iValue;
    r += "|" + QoScirptBehaviour.HasHotUpdatePanel("none") + "," + ForTestScript.GetThreadCount();
    return r;
  }
  public static void StoreWrongKind() {
    ScriptThreadTask t = new ScriptThreadTask();
    t.strMapValues = new List<string>();
  }
}
)";
  script::Project project;
  project.Set("FrameworkProbe.cs", env->ParserToken(kProbe));
  ASSERT_NO_THROW(env->Project_Compile(project, true));
  auto content = env->CreateContent();
  script::IQXqo_Type* probe = env->GetTypeByKeywordQuiet("FrameworkProbe");
  ASSERT_NE(probe, nullptr);
  script::ValuePtr result;
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Reach", {}));
  EXPECT_EQ(result->value, core::Value("True,False|1,3|False,1"));
  // A container of the wrong kind is refused, not stored.
  EXPECT_THROW(probe->function()->StaticCall(*content, "StoreWrongKind", {}), script::ScriptError);
}

TEST_F(ClassBindingsFixture, ParametersLeftOutTakeTheirDefaults) {
  core::Ref<engine::Component> emitter = Make("ParticleEmitter");
  const core::Value seconds[] = {core::Value(0.5f)};
  EXPECT_TRUE(ClassRegistry::Instance().Call(*emitter, "Simulate", seconds).ok());
  const script::NativeMethod* simulate = ScriptMember("ParticleEmitter", "Simulate", 2);
  ASSERT_NE(simulate, nullptr);
  EXPECT_TRUE(simulate->parameters[1].optional);
  EXPECT_EQ(simulate->parameters[1].defaultValue, core::Value(false));
}

}  // namespace
}  // namespace ui::test
