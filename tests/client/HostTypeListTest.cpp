// The host types every script environment of the running client has: each keyword of the list below names a type
// in a fresh environment of the loader's pool (a keyword is filed without its blanks, as "int [,]" is found as
// "int[,]"), and the types that could change what the client runs or sends are names only, with nothing a script
// can call.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boot/PanelDownloadAndLoading.h"
#include "client/ClientHost.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "script/Environment.h"
#include "script/NativeType.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "tests/ui/ClassDeclarationChecks.h"
#include "ui/ForTestScript.h"
#include "ui/PanelInstance.h"
#include "ui/ScriptBindings.h"

namespace client {
namespace {

// The program's own classes and nested types, the interpreter's types, the callback types and the container
// keywords scripts write, by the group that owns them.
struct Group {
  // Printed in a failure message to show which group a keyword comes from; it takes no part in the
  // lookup, so it can be reworded freely.
  const char* owner;
  // Spelled as scripts write them, blanks included. The lookup goes through Filed first, so an
  // entry may keep a blank that the environment's own key does not have.
  std::vector<const char*> keywords;
};
// One entry is enough to make a keyword required in each environment of the pool. The check runs
// one way only: a listed keyword that is not found fails, while a type the environments know but
// this list omits goes unnoticed, so a new host type has to be added here by hand. Nested types
// are written with their outer type and a dot.
const Group kHostTypes[] = {
    {"application core",
     {"QoMain", "Global", "Logger", "BgTheadManager", "AsyncTheadOperation", "MyThreadParam", "DiversePlatformPath"}},
    {"script host and panel framework",
     {"QoScirptBehaviour",
      "ScriptPanelProxy",
      "ForTestScript",
      "ScriptThreadTask",
      "QoUIManager",
      "QoUIManager.PanelType",
      "QoSwitchPanel",
      "QoSwitchPanel.MoveEff",
      "QoSwitchPanel.parentTransform",
      "HidePopup",
      "PanelOffset",
      "PanelOffsetBoxCollider",
      "OffsetScaleType",
      "PanelOffsetDrag",
      "PanelOffsetGrid",
      "PanelOffsetSize",
      "PanelOffsetIpadScale",
      "PanelOffsetIpad",
      "PanelDragScroll",
      "OneTipsBox",
      "OneTipsTop",
      "ShowClickEffect",
      "AnimationPerfabScript",
      "AnimationIgronTime",
      "ParabolaScript",
      "UITextureEnableUV",
      "TweenCirclePosition",
      "TweenActorAlpha",
      "TweenEulerAngle",
      "TweenNumber",
      "TweenFillAmount",
      "TweenScrollBar",
      "TweenNumberSprite",
      "UIButtonMessageEx",
      "UIButtonPressColor",
      "ParticleSystemScale",
      "ParticleSystemIgnoreTime",
      "UISpriteAnimationIgnoreTime"}},
    {"networking and synchronised data", {"PacketBuff",       "RPCHeader",   "RPCContext",   "SessionID",
                                          "RPCNetID",         "RPCMask",     "NetObject",    "NetGroup",
                                          "MiddleFilter",     "CRC",         "AHuffman",     "PacketCipher",
                                          "DataCipher",       "Player",      "DynNetObject", "NetPacketDispatcher",
                                          "NetTcpConnection", "DynNetGroup", "DynObject",    "DynObjectDataType",
                                          "JsonCodec"}},
    {"resources, loading and login",
     {"QoResourceManager", "QoResourceManager.ContentPackageKind", "QoPanelKTLogin", "QoPanelKTLogin.AssetContent",
      "PanelDownloadAndLoading", "PanelConfrimUpdate", "PanelUser", "UserSystem", "ServerList", "MessageService",
      "PlatformSdkBridge", "PayBridge", "PasswordHash", "RenderTextureRoot", "LoadEffect", "OneLoadingSkill"}},
    {"main screen",
     {"PanelKTHorseLight", "PanelKTHorseLight.OneHorseLight", "PanelKTWorldHorseLight", "ShowTips", "MusicControl",
      "playAnimSE"}},
    {"UI toolkit",
     {// widgets
      "UISprite", "UISlicedSprite", "UILabel", "UITexture", "Widget", "Panel", "UIGrid", "UITable", "UIScrollBar",
      "UISlider", "UIToggle", "UIInput", "UIInputValidator", "UIPopupList", "UITextList", "UITooltip", "UIViewport",
      "UIScrollView", "UIDraggableCamera", "UIRoot", "UIAnchor", "UIStretch", "UICamera", "UIOrthoCamera", "UIAtlas",
      "UIFont", "BitmapFont", "BitmapGlyph", "BitmapSymbol", "UISpriteData", "UIProgressBar", "UIRect",
      "UIWidgetContainer",
      // stock tweens
      "UITweener", "TweenPosition", "TweenScale", "TweenRotation", "TweenAlpha", "TweenColor", "TweenTransform",
      "TweenVolume", "TweenWidth", "TweenHeight", "TweenFOV", "TweenOrthoSize", "TweenFill", "TweenScrollValue",
      // button behaviours
      "UIButton", "UIButtonScale", "UIPlaySound", "UIButtonTween", "UIButtonColor", "UIButtonRotation",
      "UIButtonActivate", "UIButtonKeyBinding", "UIButtonKeys", "UIButtonPlayAnimation", "UIImageButton",
      "UIButtonMessage",
      // drag components, spring movers, localisation, the event listener, draw calls and geometry
      "UIDragObject", "UIDragScrollView", "UIDragCamera", "UIDragResize", "SpringPosition", "SpringPanel",
      "Localization", "UILocalize", "UIEventListener", "UIDrawCall", "UIGeometry",
      // nested enumerations (the pivot under two prefixes)
      "Widget.Pivot", "UIRect.Pivot", "UITweener.Method", "UITweener.Style", "UIButtonMessage.Trigger",
      "UIButtonColor.State", "UIDragObject.DragEffect", "UIDrawCall.Clipping", "UILabel.Effect", "UILabel.Overflow",
      "UISprite.Type", "UISprite.FillDirection", "UIAnchor.Side", "UIStretch.Style", "UIScrollView.Movement",
      "UIScrollView.DragEffect", "UIScrollView.ShowCondition", "UIProgressBar.FillDirection", "UIGrid.Arrangement",
      "UITable.Direction", "UIInput.KeyboardType", "UIInput.Validation", "UIInput.InputType", "UIPopupList.Position",
      "UIRoot.Scaling", "UICamera.ClickNotification", "UICamera.EventType"}},
    {"engine",
     {"Vector2",
      "Vector3",
      "Vector4",
      "Quaternion",
      "Matrix4x4",
      "Rect",
      "Color",
      "Ray",
      "RaycastHit",
      "Ray2D",
      "RaycastHit2D",
      "Object",
      "GameObject",
      "Component",
      "Behaviour",
      "Transform",
      "Renderer",
      "MeshRenderer",
      "Material",
      "Shader",
      "Texture",
      "Texture2D",
      "Texture3D",
      "RenderTexture",
      "TextureFormat",
      "RenderTextureFormat",
      "TextureWrapMode",
      "Sprite",
      "Mesh",
      "Camera",
      "Screen",
      "Input",
      "Touch",
      "TouchPhase",
      "Event",
      "EventType",
      "Time",
      "Application",
      "RuntimePlatform",
      "SystemLanguage",
      "NetworkReachability",
      "SystemInfo",
      "ScreenOrientation",
      "AudioSource",
      "AudioClip",
      "AudioListener",
      "Animation",
      "AnimationClip",
      "ParticleSystem",
      "ParticleSystemRenderer",
      "Rigidbody",
      "Rigidbody2D",
      "Collision",
      "Collision2D",
      "BoxCollider",
      "ForceMode",
      "PrimitiveType",
      "WaitForSeconds",
      "AsyncOperation",
      "ContentPackage",
      "BuiltinResources",
      "Caching",
      "Prefs",
      "TextAsset",
      "WebRequest",
      "WebForm",
      "Debug",
      "Mathf"}},
    {"skeletal animation runtime", {"Anim.Skeleton",          "Anim.Bone",           "Anim.Slot",
                                    "Anim.SlotData",          "Anim.Skin",           "Anim.SkeletonData",
                                    "Anim.Animation",         "Anim.AnimationState", "Anim.AnimationStateData",
                                    "Anim.TrackEntry",        "Anim.Event",          "Anim.EventData",
                                    "Anim.AttachmentType",    "Anim.Format",         "Anim.AtlasAsset",
                                    "Anim.SkeletonDataAsset", "SkeletonRenderer",    "SkeletonAnimation",
                                    "BoneFollower",           "SkeletonUtility",     "SkeletonUtilityBone"}},
    {"push-notification bridge", {"PushServiceBridge"}},
    {"interpreter",
     {"QXqo_Environment", "IQXqo_Type", "IQXqo_TokenParser", "IQXqo_Expression_Compiler", "Token", "TokenType"}},
    {"class library", {"object",    "String",    "string",    "char",        "bool",       "UInt16",    "DateTime",
                       "DayOfWeek", "Math",      "Convert",   "ByteBuffer",  "FileStream", "FileMode",  "FileAccess",
                       "Thread",    "ArrayList", "Hashtable", "IEnumerator", "List",       "Dictionary"}},
    {"callback types",
     {"UIEventListener.ObjectCallback", "SkeletonAnimation.TrackCallback", "UITweener.FinishedCallback",
      "UIInput.SubmitCallback", "Panel.ChangeCallback", "MessageBox2.OnConfirm", "MessageBox2.OnCancel",
      "MessageBox.OnPopupConfirm", "QoScirptBehaviour.OnEvenInt", "QoScirptBehaviour.OnEvenFloat",
      "QoScirptBehaviour.OnEvenBool", "QoScirptBehaviour.OnEvenString", "QoScirptBehaviour.OnEvenIntList",
      "QoScirptBehaviour.OnEvenStringList", "QoScirptBehaviour.OnEvenIntMap", "QoScirptBehaviour.OnEvenStringMap",
      "QoScirptBehaviour.OnEvenVoid", "QoScirptBehaviour.OnEvenDynObject"}},
    {"container instances",
     {"int[]",
      "float[]",
      "string[]",
      "bool[]",
      "byte[]",
      "long[]",
      "double[]",
      "object[]",
      "short[]",
      "uint[]",
      "char[]",
      "GameObject[]",
      "Component[]",
      "Transform[]",
      "Widget[]",
      "UILabel[]",
      "UISprite[]",
      "UITexture[]",
      "UIGrid[]",
      "UITable[]",
      "UIButton[]",
      "UIToggle[]",
      "UIInput[]",
      "UIScrollView[]",
      "UITweener[]",
      "TweenPosition[]",
      "TweenScale[]",
      "TweenAlpha[]",
      "TweenRotation[]",
      "TweenColor[]",
      "BoxCollider[]",
      "SkeletonAnimation[]",
      "SkeletonRenderer[]",
      "AudioClip[]",
      "AudioSource[]",
      "QoScirptBehaviour[]",
      "DynObject[]",
      "DynNetObject[]",
      "DynNetGroup[]",
      "Vector2[]",
      "Vector3[]",
      "Color[]",
      "Texture2D[]",
      "TextAsset[]",
      "Anim.Bone[]",
      "int [,]",
      "float [,]",
      "QoScirptBehaviour [,]",
      "List<int>",
      "List<float>",
      "List<string>",
      "List<String>",
      "List<bool>",
      "List<long>",
      "List<object>",
      "List<GameObject>",
      "List<DynObject>",
      "List<DynNetObject>",
      "List<Vector3>",
      "List<Vector2>",
      "List<UILabel>",
      "List<UISprite>",
      "List<UITexture>",
      "List<Transform>",
      "List<QoScirptBehaviour>",
      "Dictionary<int,int>",
      "Dictionary<string,string>",
      "Dictionary<int,string>",
      "Dictionary<string,int>",
      "Dictionary<int,object>",
      "Dictionary<string,object>",
      "Dictionary<int,DynObject>",
      "Dictionary<long,DynNetObject>",
      "Dictionary<string,GameObject>",
      "Dictionary<int,GameObject>",
      "Dictionary<string,DynObject>",
      "SortedDictionary<int,int>",
      "SortedDictionary<string,string>",
      "SortedDictionary<int,string>",
      "SortedDictionary<string,int>",
      "SortedDictionary<int,object>",
      "SortedDictionary<string,object>",
      "SortedDictionary<int,float>",
      "KeyValuePair<int,int>",
      "KeyValuePair<string,string>",
      "KeyValuePair<int,string>",
      "KeyValuePair<string,int>",
      "KeyValuePair<int,object>",
      "IReadOnlyList<IQXqo_Type>",
      "IReadOnlyList<Token>",
      "Queue<TextAsset>"}},
};

// What a downloaded script must not use: the connection and its ciphers, the packet path, the interpreter itself,
// files and threads of its own.
const char* const kNamesOnly[] = {"NetTcpConnection",
                                  "PacketCipher",
                                  "DataCipher",
                                  "NetPacketDispatcher",
                                  "QXqo_Environment",
                                  "IQXqo_Type",
                                  "IQXqo_TokenParser",
                                  "IQXqo_Expression_Compiler",
                                  "Token",
                                  "TokenType",
                                  "FileStream",
                                  "Thread",
                                  "IReadOnlyList<IQXqo_Type>",
                                  "IReadOnlyList<Token>"};

// The keyword as the environment files it.
std::string Filed(std::string keyword) {
  // Takes out each space character wherever it stands, and only spaces. "QoScirptBehaviour [,]"
  // becomes "QoScirptBehaviour[,]", while "Dictionary<int,int>" comes back as it went in. The
  // parameter is taken by value, so the edit works on a copy and the caller's text is untouched.
  std::erase(keyword, ' ');
  return keyword;
}

// Puts a whole client host on a headless engine for each test, so the tests below see the types
// and classes as the host registers them and not a hand-made selection. The environments are
// static state of ForTestScript, shared by the process, which is why they are reset on the way in
// and cleared on the way out.
class HostTypeListFixture : public ::testing::Test {
 protected:
  // Declared before the engine because members are initialised in order of declaration and the
  // engine is constructed from this clock.
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(clock);
  ClientHost host;
  void SetUp() override {
    // Comes before ResetEnvs, so the environments the tests look at are ones reset with the host
    // already in place.
    host.Install(*engine);
    // Put in place before the reset, so the pool is set up with a processor count of one whatever
    // machine runs the test. The tests still go by envs.size() and do not assume how many
    // environments that gives.
    ui::ForTestScript::processorCount = [] { return 1; };
    ui::ForTestScript::ResetEnvs();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the script state goes while the host is still installed, and the
    // host is uninstalled while its engine still exists. Resetting the engine first would leave
    // Uninstall working without the engine it was installed on.
    ui::ForTestScript::ResetClassState();
    host.Uninstall();
    engine.reset();
  }
};

// Looks up the full product of environments and keywords. The lookups use EXPECT, not ASSERT, so
// one run reports each missing keyword with its group and the index of the environment that lacks
// it.
TEST_F(HostTypeListFixture, EveryListedKeywordNamesATypeInEveryEnvironment) {
  // An empty pool would skip the loop below and let the test pass with nothing looked up.
  ASSERT_FALSE(ui::ForTestScript::envs.empty());
  for (size_t i = 0; i < ui::ForTestScript::envs.size(); ++i) {
    script::QXqo_Environment& env = *ui::ForTestScript::Env(i);
    for (const Group& group : kHostTypes)
      for (const char* keyword : group.keywords)
        EXPECT_NE(env.GetTypeByKeywordQuiet(Filed(keyword)), nullptr) << group.owner << ": " << keyword << " in " << i;
  }
}

// Checks identity and not just presence: two spellings of the text type must lead to the same
// underlying type, alone and as a list element, and a two-dimensional array must be built on the
// same element type that its own keyword names.
TEST_F(HostTypeListFixture, TextKeywordsNameOneTypeAndTwoDimensionalArraysTheirElements) {
  script::QXqo_Environment& env = *ui::ForTestScript::Env(0);
  // Guards the dereferences that follow, since the quiet lookup answers an unknown keyword with
  // null.
  ASSERT_TRUE(env.GetTypeByKeywordQuiet("String") && env.GetTypeByKeywordQuiet("string"));
  // Compares the type behind each keyword, not the objects the lookup returns. The two keywords
  // may therefore have separate script-side descriptions as long as both describe one type.
  EXPECT_EQ(env.GetTypeByKeywordQuiet("String")->type(), env.GetTypeByKeywordQuiet("string")->type());
  ASSERT_TRUE(env.GetTypeByKeywordQuiet("List<String>") && env.GetTypeByKeywordQuiet("List<string>"));
  EXPECT_EQ(env.GetTypeByKeywordQuiet("List<String>")->type(), env.GetTypeByKeywordQuiet("List<string>")->type());
  for (const char* element : {"int", "float", "QoScirptBehaviour"}) {
    // Builds the key without a blank, as the environment files it, so Filed is not needed: "int"
    // gives "int[,]".
    script::IQXqo_Type* array = env.GetTypeByKeywordQuiet(std::string(element) + "[,]");
    // Three steps can each be null: the keyword's entry, the type it describes and the native type
    // behind that. All are checked here because the next line goes through them unguarded.
    ASSERT_TRUE(array && array->type() && array->type()->type()) << element;
    const script::NativeType* native = array->type()->type();
    // Compares addresses, so it relies on MakeArray handing back the same object for the same
    // element and rank; a new object on each call would fail here. The rank is 2 because one comma
    // separates two dimensions.
    EXPECT_EQ(native, script::NativeType::MakeArray(env.GetTypeByKeywordQuiet(element)->type()->type(), 2)) << element;
  }
}

// The keywords must stay known, so that a script mentioning one still resolves the name, but they
// must offer nothing to call. Binding a member to one of these classes makes this test fail, and
// that is its purpose.
TEST_F(HostTypeListFixture, TypesThatCouldChangeWhatTheClientRunsOrSendsAreNamesOnly) {
  script::QXqo_Environment& env = *ui::ForTestScript::Env(0);
  // Each of these keywords also stands in kHostTypes, so the first test covers their presence in
  // all environments and this one looks at the first environment only. None contains a blank, so
  // they are looked up as written.
  for (const char* keyword : kNamesOnly) {
    // A dynamic_cast of a null pointer gives null, so an unknown keyword and one described by some
    // other kind of type both end at the assertion below.
    auto* described = dynamic_cast<script::RegHelper_Type*>(env.GetTypeByKeywordQuiet(keyword));
    ASSERT_NE(described, nullptr) << keyword;
    ASSERT_NE(described->nativeType(), nullptr) << keyword;
    // An empty method list rules out properties as well, because a property reaches scripts as
    // methods named with get_ and set_, the form in which ScriptMember finds them further down.
    EXPECT_TRUE(described->nativeType()->methods().empty()) << keyword << " has members scripts can call";
  }
}

// In the running client every folder's classes are registered: each has one declaration and the base its native
// class names on every path, and a sample from each folder is reached as it should be (a script type, or by name
// only for a class no script reaches).
TEST_F(HostTypeListFixture, EveryFoldersClassesHaveOneDeclarationAndOneBase) {
  script::QXqo_Environment& env = *ui::ForTestScript::Env(0);
  // Runs the declaration checks over the registered classes and keeps the names of those it
  // covered. The samples below are compared with that set, so a class the checks passed over is
  // noticed here.
  const std::set<std::string> checked = ui::test::ExpectOneDeclarationPerClass(env);
  struct Sample {
    // Used in messages only. The text is free, as "engine (core's classes)" shows, and the same
    // folder may appear in several rows.
    const char* folder;
    const char* className;
    // True when scripts reach the class as a type, false when it is registered but reached by name
    // only. A false row must be absent from the checked set, so it fails if the class later
    // becomes a script type.
    bool scriptType;
  };
  // BattleServer is the one row with false. Without it the comparisons below would also pass if
  // each registered class counted as a script type.
  const Sample samples[] = {
      {"engine", "GameObject", true},
      {"engine (core's classes)", "Convert", true},
      {"engine/ui", "UILabel", true},
      {"net", "DynNetObject", true},
      {"ui", "QoScirptBehaviour", true},
      {"ui", "ScriptThreadTask", true},
      {"app", "QoMain", true},
      {"boot", "QoPanelKTLogin", true},
      {"boot", "BoneFollower", true},
      {"game/home", "MusicControl", true},
      {"game/home", "PanelKTHorseLight", true},
      {"game/generals", "OnePartnerSkill", true},
      {"game/battle", "BattleField", true},
      {"game/items", "OneItemCell", true},
      {"game/protocol", "BattleServer", false},
  };
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  for (const Sample& s : samples) {
    const engine::NativeClass* source = registry.Find(s.className);
    // Stops the test here, because the pointer is dereferenced for the script-type check below.
    ASSERT_NE(source, nullptr) << s.folder << ": " << s.className << " is not registered";
    // A set holds a name at most once, so the count is 1 for a covered class and 0 for any other.
    // This line and the next ask two sources, the declaration checks and IsScriptType, and both
    // have to agree with the row.
    EXPECT_EQ(checked.count(s.className), s.scriptType ? 1u : 0u) << s.folder << ": " << s.className;
    EXPECT_EQ(ui::host::IsScriptType(*source), s.scriptType) << s.folder << ": " << s.className;
  }
}

// The script member of a class (or a base) by its script name and count of parameters.
const script::NativeMethod* ScriptMember(const std::string& className, const std::string& name, size_t arity) {
  // Searches from the class itself up through its bases, so the nearest declaration wins over an
  // inherited one. Name and parameter count pick the member, and parameter types are not compared:
  // of two overloads with the same count, the first in the list is returned. An unbound class
  // gives null at once and the loop does not run.
  for (const script::NativeType* t = ui::host::BoundType(className); t; t = t->base())
    for (const script::NativeMethod& method : t->methods())
      if (method.name == name && method.parameters.size() == arity) return &method;
  return nullptr;
}

// A receiver of a class: a scene object, a component on a new object, a native panel, or an object its class or
// its bound constructor makes.
core::Value Receiver(const std::string& className, std::vector<std::unique_ptr<ui::NativePanelInstance>>& panels) {
  // The order of the cases below matters. Scene objects and components need a place in the scene
  // and panels need their instance, so these are handled before the general ways of making an
  // object. An unregistered class gives an empty value, which the caller's assertion catches.
  const engine::NativeClass* source = engine::ClassRegistry::Instance().Find(className);
  if (!source) return core::Value();
  // A weak value does not own its object, so the value returned here and the one for components
  // refer to scene objects without keeping them alive.
  if (className == "GameObject") return core::Value::Weak(engine::GameObject::Create("Named"));
  // A component is not made on its own but added to a game object, so each call creates a new
  // holder for it. Two receivers of one class therefore never share a holder.
  if (source->isComponent())
    return core::Value::Weak(engine::GameObject::Create("Holder" + className)->AddComponent(className));
  // Matches only classes whose direct base is the panel base class; one derived from it at a
  // further remove falls through to the creation steps below.
  if (source->baseName() == ui::kPanelBaseClass) {
    // The caller's vector owns the instance, which would otherwise be destroyed on return while
    // the panel inside it is still in use. A failed creation leaves a null entry in the vector and
    // yields an empty value.
    panels.push_back(ui::NativePanelInstance::Create(className));
    return panels.back() ? core::Value::Strong(core::Ref<core::Object>(&panels.back()->panel())) : core::Value();
  }
  if (source->canCreate()) return core::Value::Strong(source->Create());
  // Made by its bound constructor, with the defaults of its parameters.
  for (const engine::BoundMember& member : source->boundMembers())
    if (member.role == engine::BoundMember::Role::Constructor && member.RequiredCount() == 0)
      if (auto made = member.Invoke(nullptr, {}); made) return *made;
  // Nothing could make an object of this class. The caller checks AsObject before using either
  // receiver, so this shows as a failed assertion there.
  return core::Value();
}

// A call by name and a script's access to the same member agree, for a class of every folder with a binding.
TEST_F(HostTypeListFixture, CallsByNameAndScriptsAgreeOnAClassOfEveryFolder) {
  // Refused: both paths refuse the arguments with the same message and the member does not run.
  enum class Kind { Property, Method, Static, Refused };
  // One row states a single expectation, and both paths are measured against it. A new row needs a
  // class that Receiver can make, unless the member is static.
  struct Case {
    const char* folder;
    const char* className;
    const char* member;
    Kind kind;
    std::vector<core::Value> arguments;  // a property's one stored value
    core::Value expected;                // the read after the store, the result, or the refusal's message
  };
  // The expected values are chosen to tell results apart. For DisplayWidth the text has two
  // letters and two ideographs: counting characters would give 4 and counting UTF-8 bytes 8, while
  // the expected width is 6. GetInt asks a new object for a key it does not hold, so the fallback
  // 4 comes back. ChangeCount gets an int where a bool is declared, which must be refused and not
  // converted.
  const Case cases[] = {
      {"engine/ui", "UILabel", "text", Kind::Property, {core::Value("hello")}, core::Value("hello")},
      {"engine", "GameObject", "name", Kind::Property, {core::Value("Renamed")}, core::Value("Renamed")},
      {"engine (core's classes)", "Convert", "ToInt32", Kind::Static, {core::Value("12")}, core::Value(12)},
      {"net", "DynObject", "GetInt", Kind::Method, {core::Value("none"), core::Value(4)}, core::Value(4)},
      {"ui", "ScriptThreadTask", "iValue", Kind::Property, {core::Value(3)}, core::Value(3)},
      {"app", "Global", "DisplayWidth", Kind::Static, {core::Value("ab三国")}, core::Value(6)},
      {"boot",
       "PanelDownloadAndLoading",
       "PercentLabel",
       Kind::Static,
       {core::Value(0.25f)},
       core::Value(boot::PanelDownloadAndLoading::PercentLabel(0.25f))},
      {"game/home", "MusicControl", "isFading", Kind::Property, {core::Value(true)}, core::Value(true)},
      {"game/generals",
       "OnePartnerSkill",
       "ValueText",
       Kind::Method,
       {core::Value(1), core::Value(1)},
       core::Value("0.00")},
      {"game/battle", "BattleField", "IsFreeAniKind", Kind::Method, {core::Value(int64_t{3})}, core::Value(false)},
      {"game/items",
       "OneItemCell",
       "ChangeCount",
       Kind::Refused,
       {core::Value(1)},
       core::Value("OneItemCell.ChangeCount: argument 1: a bool expected")},
  };
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  // Lives outside the loop so that each panel instance outlasts the values that refer to its
  // panel; those are destroyed at the end of their own pass.
  std::vector<std::unique_ptr<ui::NativePanelInstance>> panels;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ": " + c.className + "." + c.member);
    if (c.kind == Kind::Static) {
      const engine::NativeClass* source = registry.Find(c.className);
      ASSERT_NE(source, nullptr);
      // The registry's function is fetched and called directly here, where the other kinds go
      // through registry.Call, which works on a real receiver of the class.
      const engine::MemberFunction* byName = registry.FindMember(c.className, c.member);
      ASSERT_NE(byName, nullptr);
      // A static called by name takes any receiver; scripts call it with none.
      auto holder = core::MakeRef<core::Object>();
      EXPECT_EQ((*byName)(*holder, c.arguments), c.expected);
      // The parameter count is that of the arguments alone, and for a static the argument list is
      // passed on unchanged, with no receiver in front.
      const script::NativeMethod* method = ScriptMember(c.className, c.member, c.arguments.size());
      ASSERT_NE(method, nullptr);
      EXPECT_EQ(method->invoke(c.arguments), c.expected);
      // Statics are finished here, so no receiver is made for them and a class that has only
      // static members can still have a row.
      continue;
    }
    // Each path gets its own object. With a shared one, a value stored by name could be what the
    // script's getter reads, and a script setter that does nothing would pass.
    const core::Value byName = Receiver(c.className, panels);
    const core::Value byScript = Receiver(c.className, panels);
    ASSERT_TRUE(byName.AsObject() && byScript.AsObject());
    core::Object& named = *byName.AsObject();
    if (c.kind == Kind::Refused) {
      const auto refused = registry.Call(named, c.member, c.arguments);
      ASSERT_FALSE(refused.ok());
      // Looks for the expected text within the error, so either path may add words of its own
      // around it.
      EXPECT_NE(refused.error().find(c.expected.AsString()), std::string::npos) << refused.error();
      const script::NativeMethod* method = ScriptMember(c.className, c.member, c.arguments.size());
      ASSERT_NE(method, nullptr);
      // An instance member takes its receiver as the first value, yet the receiver is not among
      // the counted parameters: ChangeCount is looked up with one parameter and invoked with two
      // values.
      std::vector<core::Value> withReceiver{byScript};
      withReceiver.insert(withReceiver.end(), c.arguments.begin(), c.arguments.end());
      // The two paths refuse in different ways: the call by name returns an error, the script's
      // call throws. Reaching the line after the call means nothing was refused. Only ScriptError
      // is caught, so an exception of another type leaves the loop and fails the test.
      try {
        method->invoke(withReceiver);
        ADD_FAILURE() << "scripts ran what calls by name refuse";
      } catch (const script::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected.AsString()), std::string::npos) << e.what();
      }
    } else if (c.kind == Kind::Property) {
      // The same call serves both directions: with one argument it stores the property, and with
      // none, as in the last line of this branch, it reads it back.
      const auto stored = registry.Call(named, c.member, c.arguments);
      ASSERT_TRUE(stored.ok()) << stored.error();
      // For scripts one property is two members, a setter with one parameter and a getter with
      // none. A row for "text" therefore needs both set_text and get_text on the class or one of
      // its bases.
      const script::NativeMethod* set = ScriptMember(c.className, std::string("set_") + c.member, 1);
      const script::NativeMethod* get = ScriptMember(c.className, std::string("get_") + c.member, 0);
      ASSERT_TRUE(set && get);
      const core::Value store[] = {byScript, c.arguments[0]};
      set->invoke(store);
      const core::Value read[] = {byScript};
      EXPECT_EQ(get->invoke(read), c.expected);
      // Reads the object written by name, while the line above read the one written by script, so
      // each path's store is confirmed by its own read.
      EXPECT_EQ(registry.Call(named, c.member, {}).value(), c.expected);
    } else {
      EXPECT_EQ(registry.Call(named, c.member, c.arguments).value(), c.expected);
      const script::NativeMethod* method = ScriptMember(c.className, c.member, c.arguments.size());
      ASSERT_NE(method, nullptr);
      // GetInt, for example, is found by its two parameters and invoked with three values: the
      // receiver, "none" and 4.
      std::vector<core::Value> withReceiver{byScript};
      withReceiver.insert(withReceiver.end(), c.arguments.begin(), c.arguments.end());
      EXPECT_EQ(method->invoke(withReceiver), c.expected);
    }
  }
}

}  // namespace
}  // namespace client
