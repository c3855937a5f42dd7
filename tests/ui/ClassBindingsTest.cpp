// Class bindings: each class scripts or calls by name reach has one declaration with the same base on both paths,
// calls by name and scripts agree on the same members, and a wrong argument is one clear logged error.
#include "UiTestSupport.h"
#include "core/Json.h"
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
#include "tests/ui/ClassDeclarationChecks.h"
#include "ui/ScriptBindings.h"

namespace ui::test {
namespace {

using engine::ClassRegistry;

// Drives the same class members along several paths and demands one answer: ClassRegistry::Call by
// name, the native methods that scripts invoke, and in some tests UI templates or compiled script
// source. The fixture makes a new script environment for each test, Make supplies components on
// holder objects of their own, and ScriptMember finds the native method behind a script name.
// Tests with script source keep one order: tokenise and compile into env, create a content, look
// up the probe class, then call its static functions. Refusals are compared too: a call by name
// returns a failed result, a native method throws ScriptError.
struct ClassBindingsFixture : UiFixture {
  ForTestScript::EnvPtr env;
  ClassBindingsFixture() {
    // The processor count is fixed at one before the environments are reset and the first one is
    // fetched, so the order of these three statements matters. FrameworkProbe below expects
    // GetThreadCount to answer 1.
    ForTestScript::processorCount = [] { return 1; };
    ForTestScript::ResetEnvs();
    env = ForTestScript::Env(0);
  }
};

// The helper reports each mismatch as it goes and returns the names it checked. It skips classes
// that are hidden or have no script type, so an empty set would mean that nothing was compared;
// that is why emptiness fails the test.
TEST_F(ClassBindingsFixture, EveryReachableClassHasOneDeclarationAndOneBase) {
  EXPECT_FALSE(ExpectOneDeclarationPerClass(*env).empty());
}

// Creates a new holder for each call, so two calls with "UILabel" give two labels on two objects,
// both named HolderUILabel. A store on one path then cannot be mistaken for a store on the other.
core::Ref<engine::Component> Make(const char* className) {
  engine::GameObject* holder = engine::GameObject::Create(std::string("Holder") + className);
  return core::Ref<engine::Component>(holder->AddComponent(className));
}

// The member by its script name in the class's host type or a base.
const script::NativeMethod* ScriptMember(const std::string& className, const std::string& name, size_t arity) {
  // Starts at the class's own type and moves to its bases, so a member declared in the derived
  // type wins over one of the same name and count in a base. Overloads are told apart by the
  // number of parameters alone: the first listed one of that count is returned. The receiver is
  // not counted, an optional parameter is.
  for (const script::NativeType* t = host::BoundType(className); t; t = t->base())
    for (const script::NativeMethod& method : t->methods())
      if (method.name == name && method.parameters.size() == arity) return &method;
  // Null covers both a class with no bound type, where the loop has nothing to walk, and a name or
  // count that matches nowhere.
  return nullptr;
}

// Each row is applied to two separate components, one per path, and both results are compared with
// the same expected value. The paths therefore agree with each other and with a known answer, not
// just with each other.
TEST_F(ClassBindingsFixture, CallsByNameAndScriptsAgreeOnTheSameMembers) {
  struct Case {
    const char* className;
    const char* member;  // a property's name, or a method's
    // Chooses the branch of the loop: true stores the argument and reads it back, false makes one
    // call and compares its result.
    bool property;
    std::vector<core::Value> arguments;  // one for a property's store
    core::Value read;                    // what the read gives after the store (or the method's result)
  };
  // No frame runs between a store and its read, so a request flag such as repositionNow is read
  // back as stored. The two method rows rely on newly made components: the Animation has been
  // given no clip, so HasClip("none") gives false.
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
      // For a property the number of arguments decides what a call by name does: one stores and
      // none reads. With fontSize, the call with {31} stores and the later call with an empty list
      // gives 31.
      ASSERT_TRUE(registry.Call(*byName, c.member, c.arguments).ok());
      // Scripts reach a property as two methods, so "text" becomes set_text with one parameter and
      // get_text with none.
      const script::NativeMethod* set = ScriptMember(c.className, std::string("set_") + c.member, 1);
      const script::NativeMethod* get = ScriptMember(c.className, std::string("get_") + c.member, 0);
      ASSERT_TRUE(set && get);
      const core::Value receiver = core::Value::Weak(byScript.get());
      // A native method expects its receiver as the first value and the arguments after it. The
      // setter looked up with a count of 1 is therefore invoked with two values, and the getter
      // below with one.
      const core::Value store[] = {receiver, c.arguments[0]};
      set->invoke(store);
      const core::Value read[] = {receiver};
      EXPECT_EQ(get->invoke(read), c.read);
      // Reads the component that the call by name stored into, while the line above reads the one
      // the setter stored into. Swapping them would compare a value with a component that was left
      // at its default.
      EXPECT_EQ(registry.Call(*byName, c.member, {}).value(), c.read);
    } else {
      // A method's arguments are passed in the same call that gives the result, so there is no
      // separate read as there is for a property.
      EXPECT_EQ(registry.Call(*byName, c.member, c.arguments).value(), c.read);
      const script::NativeMethod* method = ScriptMember(c.className, c.member, c.arguments.size());
      ASSERT_NE(method, nullptr);
      // The receiver goes in front of the row's arguments. For HasClip the lookup asks for one
      // parameter, but the call carries two values: the component and "none".
      std::vector<core::Value> withReceiver{core::Value::Weak(byScript.get())};
      withReceiver.insert(withReceiver.end(), c.arguments.begin(), c.arguments.end());
      EXPECT_EQ(method->invoke(withReceiver), c.read);
    }
  }
}

// A template field is the class's bound property: a field, a call by name and a script's store of the same value
// give the same member value (hex colours and enum names included), and a value the property does not take is one
// logged error on each path that leaves the member as it was.
TEST_F(ClassBindingsFixture, TemplateFieldsCallsByNameAndScriptStoresAgree) {
  struct Case {
    const char* className;
    const char* field;
    core::Value value;
    bool fits;
  };
  // The last four rows must be refused, each for its own reason: a name that is no alignment,
  // letters that are no hex digits, a fraction for a whole number, and a list of one where the
  // accepted row has four. The rows above them cover enum names, an enum given as a number, hex
  // colours with and without alpha, and lists.
  const Case cases[] = {
      {"UILabel", "color", core::Value("FF000080"), true},
      {"UILabel", "color", core::Value(core::ValueList{core::Value(0.5f), core::Value(1), core::Value(0)}), true},
      {"UILabel", "alignment", core::Value("Right"), true},
      {"UILabel", "effect", core::Value("Outline"), true},
      {"UILabel", "overflow", core::Value(2), true},
      {"UISprite", "spriteType", core::Value("Sliced"), true},
      {"UISprite", "pivot", core::Value("BottomRight"), true},
      {"UIGrid", "arrangement", core::Value("Vertical"), true},
      {"UIGrid", "maxPerLine", core::Value(4), true},
      {"TweenColor", "from", core::Value("00FF00"), true},
      {"TweenPosition", "to", core::Value(core::ValueList{core::Value(1), core::Value(2), core::Value(3)}), true},
      {"UIScrollView", "movement", core::Value("Horizontal"), true},
      {"UIButtonMessage", "trigger", core::Value("OnDoubleClick"), true},
      {"Panel", "clipRange",
       core::Value(core::ValueList{core::Value(0), core::Value(0), core::Value(200), core::Value(100)}), true},
      {"UILabel", "alignment", core::Value("Middle"), false},
      {"UILabel", "color", core::Value("GG0000"), false},
      {"UIGrid", "maxPerLine", core::Value(1.5), false},
      {"Panel", "clipRange", core::Value(core::ValueList{core::Value(1)}), false},
  };
  const ClassRegistry& registry = ClassRegistry::Instance();
  for (const Case& c : cases) {
    // The value is part of the trace because class and field repeat: UILabel.color alone has three
    // rows.
    SCOPED_TRACE(std::string(c.className) + "." + c.field + " = " + c.value.DebugString());
    core::Ref<engine::Component> fresh = Make(c.className);
    // The default, read from a component that nothing has written to. It is the reference for both
    // outcomes: an accepted value must differ from it and a refused one must leave it in place.
    const core::Value before = registry.Call(*fresh, c.field, {}).value();
    // The template path.
    core::ValueMap component;
    // The document is built from the inside out, since each map is moved into the one around it
    // and is spent afterwards. The first row ends up as a root named Probe whose components list
    // holds one entry with type UILabel and color FF000080.
    component.Set("type", core::Value(c.className));
    component.Set(c.field, c.value);
    core::ValueMap root;
    root.Set("name", core::Value("Probe"));
    root.Set("components", core::Value(core::ValueList{core::Value(std::move(component))}));
    core::ValueMap document;
    document.Set("root", core::Value(std::move(root)));
    std::shared_ptr<engine::ui::UiTemplate> made;
    {
      // The capture lives in a block of its own, so the errors counted here are those of parsing
      // alone. Instantiating the template and the call by name further down do not add to this
      // count.
      core::LogSink::Capture log;
      // A refused field does not fail the parse. The result is still ok and the template usable,
      // with the refusal showing up in errorCount and as one logged error. The later steps depend
      // on that, because they instantiate the template in the refused rows as well.
      auto parsed = engine::ui::UiTemplate::Parse(core::ToJson(core::Value(std::move(document))), "Probe", ".");
      ASSERT_TRUE(parsed.ok()) << parsed.error();
      made = parsed.value();
      EXPECT_EQ(made->errorCount(), c.fits ? 0 : 1);
      EXPECT_EQ(log.Count(core::LogLevel::Error), c.fits ? 0u : 1u);
    }
    engine::GameObject* instance = made->Instantiate(nullptr);
    ASSERT_NE(instance, nullptr);
    // The component must exist in the refused rows too: a bad value costs the component that one
    // field, not its place on the object.
    engine::Component* fromTemplate = instance->GetComponent(c.className);
    ASSERT_NE(fromTemplate, nullptr);
    // All three paths are read back by name. With a single way of reading, a difference between
    // the values can come only from how they were stored.
    const core::Value templated = registry.Call(*fromTemplate, c.field, {}).value();
    // The call by name.
    core::Ref<engine::Component> byName = Make(c.className);
    {
      core::LogSink::Capture log;
      // The span covers the row's value in place, as a list of exactly one argument. That makes
      // the call a store; an empty span would have been a read.
      EXPECT_EQ(registry.Call(*byName, c.field, std::span<const core::Value>(&c.value, 1)).ok(), c.fits);
      EXPECT_EQ(log.Count(core::LogLevel::Error), c.fits ? 0u : 1u);
    }
    // The script's store.
    core::Ref<engine::Component> byScript = Make(c.className);
    const script::NativeMethod* set = ScriptMember(c.className, std::string("set_") + c.field, 1);
    ASSERT_NE(set, nullptr);
    const core::Value store[] = {core::Value::Weak(byScript.get()), c.value};
    // Turns the setter's way of refusing, a ScriptError, into a flag that can be compared with
    // fits, as ok() is on the path by name.
    bool stored = true;
    try {
      set->invoke(store);
    } catch (const script::ScriptError&) {
      stored = false;
    }
    EXPECT_EQ(stored, c.fits);
    const core::Value named = registry.Call(*byName, c.field, {}).value();
    const core::Value scripted = registry.Call(*byScript, c.field, {}).value();
    // Two comparisons tie the three values together. For a refused row the check against the
    // default below then holds for all three components, although it names the template's value
    // alone.
    EXPECT_EQ(templated, named);
    EXPECT_EQ(named, scripted);
    if (c.fits) {
      // Without this check a row whose value equals the default would pass even if no path had
      // stored anything, since three untouched components agree as well.
      EXPECT_NE(templated, before) << "the case should change the member";
    } else {
      EXPECT_EQ(templated, before) << "a refused value leaves the member as it was";
    }
  }
}

// A template names the object an object-typed field takes by path or {"ref": path}; the component of the
// property's class on that object is what the member holds, as a call by name handing the object over gives.
TEST_F(ClassBindingsFixture, TemplateReferencesReachTheObjectsComponentAsCallsByNameDo) {
  // Field names the label by a bare path and Other by the ref form; both must end at the same
  // component. Text, which carries the UILabel, is their sibling under Probe.
  auto parsed = engine::ui::UiTemplate::Parse(R"({"root": {"name": "Probe", "children": [
      {"name": "Text", "components": [{"type": "UILabel", "text": "typed"}]},
      {"name": "Field", "components": [{"type": "UIInput", "label": "Text"}]},
      {"name": "Other", "components": [{"type": "UIInput", "label": {"ref": "Text"}}]}]}})",
                                              "Probe", ".");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.value()->errorCount(), 0);
  engine::GameObject* instance = parsed.value()->Instantiate(nullptr);
  ASSERT_NE(instance, nullptr);
  // Taken from the instance, and compared by address below. A reference that led to some other
  // label, even one with the same text, would fail.
  auto* label = instance->FindChild("Text")->GetComponent<engine::ui::UILabel>();
  for (const char* field : {"Field", "Other"})
    EXPECT_EQ(instance->FindChild(field)->GetComponent<engine::ui::UIInput>()->label(), label) << field;
  core::Ref<engine::Component> byName = Make("UIInput");
  // The value handed over is the scene object, not its label. The property takes a UILabel, so the
  // call has to find that component on the object, just as the template does with the object its
  // path names.
  const core::Value object = core::Value::Weak(label->gameObject());
  ASSERT_TRUE(ClassRegistry::Instance().Call(*byName, "label", std::span<const core::Value>(&object, 1)).ok());
  EXPECT_EQ(static_cast<engine::ui::UIInput&>(*byName).label(), label);
}

TEST_F(ClassBindingsFixture, ObjectsThatAreNoComponentsAnswerBothPathsAlike) {
  // A value bag of the network folder: stored by name, read by script, with the fallback left out.
  auto bag = core::MakeRef<net::DynObject>();
  // Name and value are two separate arguments of SetInt, so this is a method call with two values
  // and not a property store.
  const core::Value entry[] = {core::Value("n"), core::Value(7)};
  ASSERT_TRUE(ClassRegistry::Instance().Call(*bag, "SetInt", entry).ok());
  // The count is 2 because the fallback is a declared parameter even when a call leaves it out.
  // The invocation below passes the receiver and "n" and still gets the stored 7.
  const script::NativeMethod* getInt = ScriptMember("DynObject", "GetInt", 2);
  ASSERT_NE(getInt, nullptr);
  // The bag sits on no scene object, so the value carries a strong reference, where the tests on
  // components use weak ones and keep the component alive through their own reference.
  const core::Value read[] = {core::Value::Strong(core::Ref<core::Object>(bag.get())), core::Value("n")};
  EXPECT_EQ(getInt->invoke(read), core::Value(7));
  // Nothing was stored under "m". With the fallback left out by name as well, the answer is the
  // default fallback, 0.
  const core::Value missing[] = {core::Value("m")};
  EXPECT_EQ(ClassRegistry::Instance().Call(*bag, "GetInt", missing).value(), core::Value(0));
}

// Unlike the tests that give each path its own component, this one stores by name and reads by
// script on one object, so it also shows that both reach the same underlying name.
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
  // The lookup starts at UILabel and climbs until a base declares get_gameObject. The result is
  // compared by address with the owner the component itself reports.
  const script::NativeMethod* owner = ScriptMember("UILabel", "get_gameObject", 0);
  ASSERT_NE(owner, nullptr);
  const core::Value component[] = {core::Value::Weak(label.get())};
  EXPECT_EQ(owner->invoke(component).ObjectAs<engine::GameObject>(), label->gameObject());
  EXPECT_EQ(ClassRegistry::Instance().Call(*label, "gameObject", {}).value().ObjectAs<engine::GameObject>(),
            label->gameObject());
}

TEST_F(ClassBindingsFixture, AWrongArgumentIsOneClearErrorOnBothPaths) {
  core::Ref<engine::Component> label = Make("UILabel");
  // Opened after the label is made, so that only what the calls below log is counted.
  core::LogSink::Capture log;
  const core::Value wrong[] = {core::Value("big")};
  auto byName = ClassRegistry::Instance().Call(*label, "fontSize", wrong);
  ASSERT_FALSE(byName.ok());
  // The message names class and member, counts arguments from 1, and gives both the expected and
  // the received kind. It is searched for as part of the error, so text may stand around it, but a
  // change of this wording breaks the test.
  EXPECT_NE(byName.error().find("UILabel.fontSize: argument 1: an integer expected, String given"), std::string::npos)
      << byName.error();
  // Counted before the other failing calls of this test, which run under the same capture and
  // could raise the number. Keep the check ahead of them.
  EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
  // 20 is the font size the label started with, so the refused string left it alone.
  EXPECT_EQ(static_cast<engine::ui::UILabel&>(*label).fontSize(), 20) << "the store was not made";

  // Scripts get the same message as an error of the call.
  const script::NativeMethod* set = ScriptMember("UILabel", "set_fontSize", 1);
  ASSERT_NE(set, nullptr);
  // A number this time, but not a whole one: 2.5 must be refused, not rounded or cut to 2.
  const core::Value store[] = {core::Value::Weak(label.get()), core::Value(2.5)};
  try {
    set->invoke(store);
    // Reached only when the setter returned normally. Without it a setter that accepted 2.5 would
    // skip the catch block and the test would pass.
    ADD_FAILURE() << "a fraction was stored in an integer";
  } catch (const script::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("an integer expected"), std::string::npos) << e.what();
  }

  // Too few arguments for every overload fail; more than a member takes (as a tween's notice passes) are left off.
  core::Ref<engine::Component> view = Make("UIScrollView");
  const core::Value half[] = {core::Value(0.5f)};
  EXPECT_FALSE(ClassRegistry::Instance().Call(*view, "SetDragAmount", half).ok());
  // Passes the same string that fontSize refused. Here it is a surplus argument, so its kind does
  // not matter.
  EXPECT_TRUE(ClassRegistry::Instance().Call(*label, "MakePixelPerfect", wrong).ok());
  // A receiver of another class.
  core::Ref<engine::Component> grid = Make("UIGrid");
  // The getter belongs to UILabel but is given a grid. It has to check the receiver's class before
  // use and throw, as a grid has no text to read.
  const script::NativeMethod* text = ScriptMember("UILabel", "get_text", 0);
  const core::Value other[] = {core::Value::Weak(grid.get())};
  EXPECT_THROW(text->invoke(other), script::ScriptError);
}

TEST_F(ClassBindingsFixture, ScriptsReachTheEntryObjectAndTheGlobalStoreButStartNoRequest) {
  // Several pieces depend on their order. GetThreadObject is read before ResetGlobals, and "kept"
  // is set to 3 just before the reset, so that GetInt with fallback -1 shows whether the value was
  // dropped. The lists are stored after the reset. Fetch, Casts and Login are separate functions
  // because each is called and judged on its own.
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
  // The probe class exists in the environment only once the project is compiled, so the lookup has
  // to follow the compile step.
  script::IQXqo_Type* probe = env->GetTypeByKeywordQuiet("EntryProbe");
  ASSERT_NE(probe, nullptr);
  script::ValuePtr result;
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Reach", {}));
  // The last group reads 2,-4,6,1,2,120,2. ShiftLeft(1, 33) gives 2 because a 32-bit shift uses 33
  // modulo 32, which is 1; ShiftRight(-8, 1) keeps the sign and gives -4. The width is 6: two
  // letters of one and two wide characters of two. The "1,2" is the single text from JoinComma,
  // followed by 120 and the array's count of 2.
  EXPECT_EQ(result->value, core::Value("1.5|2.5|2,5,-1|kept|-1,plain|east wind,0,0|2,-4,6,1,2,120,2"));
  // The class that contains Fetch compiled without error above, so the refusal comes when the call
  // runs, not at compile time.
  EXPECT_THROW(probe->function()->StaticCall(*content, "Fetch", {}), script::ScriptError);
  // An application object held as object casts back to its class and its bases, never to another class.
  core::Ref<engine::Component> label = Make("UILabel");
  ASSERT_NO_THROW(
      result = probe->function()->StaticCall(
          *content, "Casts",
          {script::MakeValue(env->GetTypeByKeywordQuiet("object")->type(), core::Value::Weak(label.get()))}));
  // Two successful casts each add True, then the cast to UIGrid throws and the script's own catch
  // adds "refused". Had that cast gone through, the text would end in "cast".
  EXPECT_EQ(result->value, core::Value("TrueTruerefused"));
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Login", {}));
  EXPECT_EQ(result->value, core::Value("none"));
  // The request starter stays a native member, reached by name only.
  const engine::NativeClass* main = ClassRegistry::Instance().Find("QoMain");
  ASSERT_NE(main, nullptr);
  EXPECT_NE(main->FindOwnMember("HttpGet"), nullptr);
}

// The table, time, colour, scene and byte helpers of the global store, each called from a script.
TEST_F(ClassBindingsFixture, ScriptsReachTheGlobalTableSceneAndByteHelpers) {
  // The tables must be in place before the script loads them. Row 2 is the poor one on purpose:
  // its area has three parts instead of four and its list cells are empty.
  tables.files["ST_Probe"] = "id,area,dots,spots,scales\n1,1|2|3|4,1:2|3:4,1:2:3,0.5|2\n2,1|2|3,,,\n";
  tables.files["ST_Pairs"] = "a,b\n3,30\n4,40\n";
  // The key has to match the name of the label object created further down, because the label is
  // found through its object's name.
  tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_PROBE,localised\n";
  constexpr const char* kProbe = R"(
class GlobalProbe {
  public static string Tables() {
    Global.loadCsv("ST_Probe", "id");
    Rect r = Global.GetCsvRect("ST_Probe", "1", "area");
    Rect unit = Global.GetCsvRect("ST_Probe", "2", "area");
    string s = "" + r.x + "," + r.y + "," + r.width + "," + r.height + "|" + unit.x + "," + unit.width;
    List<Vector2> dots = Global.GetCsvVector2List("ST_Probe", "1", "dots");
    s += "|" + dots.Count + "," + dots[1].x + "," + dots[1].y + "," + Global.GetCsvVector2List("ST_Probe", "2", "dots").Count;
    List<Vector3> spots = Global.GetCsvVector3List("ST_Probe", "1", "spots");
    List<float> scales = Global.GetCsvFloatList("ST_Probe", "1", "scales");
    s += "|" + spots[0].z + "," + scales[0];
    List<int> keys = Global.GetCsvKeys("ST_Probe");
    s += "|" + keys.Count + "," + keys[0] + keys[1];
    Global.loadCsv("ST_Pairs", "a", "b");
    Dictionary<int,int> pairs = Global.GetCsvIntMap("ST_Pairs");
    Dictionary<int,int> parsed = Global.ParseIntPairs("1,5 2,7");
    s += "|" + pairs[3] + "," + pairs[4] + "," + parsed[2];
    return s;
  }
  public static string Helpers(GameObject digits, GameObject labels, GameObject rows) {
    string s = Global.ColorCode(new Color(1.0f, 0.5f, 0.0f));
    long now = Global.GetNow();
    s += "|" + Global.SecondsBetween(now + (long)30000000, now);
    long opened = Global.ServerTimeToDate((uint)0);
    s += "," + Global.SecondsBetween((uint)10, opened) + "," + Global.SecondsBetween(opened, (uint)10);
    Global.ShowDigitSprites(digits, 305, 2.0f);
    Global.Initialize();
    Global.LoadLocalization("ST_Localization");
    Global.LocalizeLabels(labels, true);
    Global.DestroyChildren(rows);
    return s;
  }
  public static string Bytes(List<int> bytes) {
    return Global.BytesToText(bytes) + "|" + Global.byte2int(bytes, 1);
  }
  public static string OutOfRange(List<int> bytes) { return "" + Global.byte2int(bytes, 3); }
  public static string Address() {
    try { return "ip " + Global.GetLocalIp().Length; } catch (Exception e) { return "refused"; }
  }
}
)";
  script::Project project;
  project.Set("GlobalProbe.cs", env->ParserToken(kProbe));
  ASSERT_NO_THROW(env->Project_Compile(project, true));
  auto content = env->CreateContent();
  script::IQXqo_Type* probe = env->GetTypeByKeywordQuiet("GlobalProbe");
  ASSERT_NE(probe, nullptr);
  script::ValuePtr result;
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Tables", {}));
  // Row 2's three-part area gives a rect with x 0 and width 1 in place of its numbers, and its
  // empty dots cell gives a list of 0. The "12" is no sum: the keys 1 and 2 are appended to a
  // string one after the other. The 7 is the value ParseIntPairs found for key 2 in "1,5 2,7".
  EXPECT_EQ(result->value, core::Value("1,2,3,4|0,1|2,3,4,0|3,0.5|2,12|30,40,7"));

  // Five digit sprites, a label named by its key, a row holder with two rows.
  engine::GameObject* digits = engine::GameObject::Create("Digits");
  // Five sprites for a three-digit number, so that the check below can tell whether the two spare
  // ones were switched off.
  for (int i = 0; i < 5; ++i) engine::GameObject::Create("D" + std::to_string(i), digits)->AddComponent("UISprite");
  engine::GameObject* labels = engine::GameObject::Create("Labels");
  engine::GameObject::Create("MSG_PROBE", labels)->AddComponent("UILabel");
  engine::GameObject* rows = engine::GameObject::Create("Rows");
  engine::GameObject::Create("Row1", rows);
  engine::GameObject::Create("Row2", rows);
  auto object = [&](engine::GameObject* o) {
    return script::MakeValue(env->GetTypeByKeywordQuiet("GameObject")->type(), core::Value::Weak(o));
  };
  ASSERT_NO_THROW(
      result = probe->function()->StaticCall(*content, "Helpers", {object(digits), object(labels), object(rows)}));
  // 0.5 of 255 is 127.5, cut to 127, which is 7F. The 30000000 added to the time count as 3
  // seconds, so one second is ten million units. Swapping the arguments of SecondsBetween flips
  // the sign, from 10 to -10.
  EXPECT_EQ(result->value, core::Value("[FF7F00]|3,10,-10"));
  std::string spelled;
  // Inactive children are passed over, so the joined sprite names spell 305 only if exactly the
  // three digit sprites are active and in order.
  for (auto* child : digits->children())
    if (child->activeSelf()) spelled += child->GetComponent<engine::ui::UISprite>()->spriteName();
  EXPECT_EQ(spelled, "305");
  EXPECT_FLOAT_EQ(digits->localPosition().x, 4.0f);
  EXPECT_EQ(labels->FindChild("MSG_PROBE")->GetComponent<engine::ui::UILabel>()->text(), "localised");
  // DestroyChildren only queues the rows; a frame has to pass before the holder is empty.
  Frame();
  EXPECT_TRUE(rows->children().empty()) << "the rows were queued for destruction";

  // Bytes as a list of numbers: the text of them, and a little-endian int from an index (refused past the end).
  core::ValueList bytes;
  for (int b : {104, 1, 0, 0, 0}) bytes.push_back(core::Value(b));
  auto list = [&] { return script::MakeValue(env->GetTypeByKeywordQuiet("List<int>")->type(), core::Value(bytes)); };
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Bytes", {list()}));
  // The length of 7 is given because the text holds zero bytes, at which a plain C string would
  // end: h, the byte 1, three zeros, the bar and the digit 1. From index 1 the bytes 1,0,0,0 make
  // the int 1, lowest byte first. Index 3 has just two bytes left, so the next call throws.
  EXPECT_EQ(result->value, core::Value(std::string("h\x01\x00\x00\x00|1", 7)));
  EXPECT_THROW(probe->function()->StaticCall(*content, "OutOfRange", {list()}), script::ScriptError);
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Address", {}));
  // The expected answer is computed at run time, as the address depends on the machine. An empty
  // result of the native call corresponds to an exception in the script, which it turns into
  // "refused".
  auto ip = app::Global::GetLocalIp();
  EXPECT_EQ(result->value, ip ? core::Value("ip " + std::to_string(ip->size())) : core::Value("refused"));
}

// The entry object's text, time, tween and object helpers and its boxes for panels, as scripts call them; each
// answers as the native helper does.
TEST_F(ClassBindingsFixture, ScriptsReachTheEntryObjectsHelpersAndBoxes) {
  constexpr const char* kProbe = R"(
class EntryHelpersProbe {
  public static string Texts() {
    List<int> parts = new List<int>();
    parts.Add(3);
    parts.Add(4);
    return QoMain.Md5Hex("abc") + "|" + QoMain.FormatDaysOrHms((uint)86399) + "|" + QoMain.FormatHms((uint)3725) +
           "|" + QoMain.StripSymbols("a,b!") + "|" + QoMain.HasTwoOrMoreChars("ab") + "|" +
           QoMain.CountVisibleChars("[ff0000]ab[-]") + "|" + QoMain.ColorCode(new Color(1.0f, 0.5f, 0.0f)) + "|" +
           QoMain.JoinToText(parts);
  }
  public static string Objects(GameObject a, GameObject b, QoScirptBehaviour panel) {
    Vector3 p = QoMain.MapPosition(a, b);
    QoMain.PlayTweens(a, 0, true, true, true);
    QoMain.ShowConfirmBoxForScript("OnOk", "sure?", panel);
    QoMain.ShowWaiting(-1.0f, true);
    QoMain.CloseWaiting(true);
    return "" + p.x + "," + QoMain.IsAlive(a) + "," + QoMain.IsObjectDestroyed(panel);
  }
}
)";
  script::Project project;
  project.Set("EntryHelpersProbe.cs", env->ParserToken(kProbe));
  ASSERT_NO_THROW(env->Project_Compile(project, true));
  auto content = env->CreateContent();
  script::IQXqo_Type* probe = env->GetTypeByKeywordQuiet("EntryHelpersProbe");
  ASSERT_NE(probe, nullptr);
  script::ValuePtr result;
  ASSERT_NO_THROW(result = probe->function()->StaticCall(*content, "Texts", {}));
  core::ValueList parts{core::Value(3), core::Value(4)};
  // The native helpers supply the expected text, apart from the colour code, which is written out.
  // Booleans need translating, since a script spells them True and False.
  EXPECT_EQ(result->value, core::Value(app::QoMain::Md5Hex("abc") + "|" + app::QoMain::FormatDaysOrHms(86399) + "|" +
                                       app::QoMain::FormatHms(3725) + "|" + app::QoMain::StripSymbols("a,b!") + "|" +
                                       (app::QoMain::HasTwoOrMoreChars("ab") ? "True" : "False") + "|" +
                                       std::to_string(app::QoMain::CountVisibleChars("[ff0000]ab[-]")) + "|[FF7F00]|" +
                                       app::QoMain::JoinToText(parts)));

  engine::GameObject* a = engine::GameObject::Create("A");
  a->SetLocalPosition({5, 0, 0});
  engine::GameObject* b = engine::GameObject::Create("B");
  core::Ref<engine::Component> panel = Make("QoScirptBehaviour");
  auto object = [&](const char* keyword, core::Object* o) {
    return script::MakeValue(env->GetTypeByKeywordQuiet(keyword)->type(), core::Value::Weak(o));
  };
  ASSERT_NO_THROW(result = probe->function()->StaticCall(
                      *content, "Objects",
                      {object("GameObject", a), object("GameObject", b), object("QoScirptBehaviour", panel.get())}));
  // A stands at x 5 and B was left where it was created, so the mapped x is 5. The component is
  // still held by panel, so IsObjectDestroyed answers False.
  EXPECT_EQ(result->value, core::Value("5,True,False"));
  // The script shows the confirmation box before it opens and closes the waiting display, so this
  // also shows that closing the latter leaves the box alone.
  EXPECT_NE(app::QoMain::messageBoxGo.Get(), nullptr) << "the confirmation box was not shown";
}

TEST_F(ClassBindingsFixture, ScriptsReachTheFrameworkClassesThroughTheirBindings) {
  // The list is taken from the task into a variable, changed there, and counted through the task
  // again. That works only if the property hands out the task's own list and not a copy.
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
  // The count of 1 is the number added through the variable, and 3 is the plain int store. The
  // final 1 is the thread count under the single processor set by the fixture.
  EXPECT_EQ(result->value, core::Value("True,False|1,3|False,1"));
  // A container of the wrong kind is refused, not stored.
  EXPECT_THROW(probe->function()->StaticCall(*content, "StoreWrongKind", {}), script::ScriptError);
}

TEST_F(ClassBindingsFixture, ParametersLeftOutTakeTheirDefaults) {
  core::Ref<engine::Component> emitter = Make("ParticleEmitter");
  const core::Value seconds[] = {core::Value(0.5f)};
  EXPECT_TRUE(ClassRegistry::Instance().Call(*emitter, "Simulate", seconds).ok());
  // Found under its full count of two, though the call above passed one argument and succeeded.
  // The default recorded in the parameter is what fills the gap.
  const script::NativeMethod* simulate = ScriptMember("ParticleEmitter", "Simulate", 2);
  ASSERT_NE(simulate, nullptr);
  EXPECT_TRUE(simulate->parameters[1].optional);
  EXPECT_EQ(simulate->parameters[1].defaultValue, core::Value(false));
}

}  // namespace
}  // namespace ui::test
