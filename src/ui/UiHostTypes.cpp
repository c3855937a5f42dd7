// Host types of the panel framework for scripts: the panel behaviour with its stores, calls by name and panel
// cache, the loader, the layer manager, popups and tips, the screen-fit adapters, the client's tweens and buttons,
// the worker tasks and their value bag's callback type. Objects cross as weak references: a destroyed
// widget reads as null, and a member call on it fails as a call on no object.
#include "ui/UiHostTypes.h"

#include <mutex>

#include "script/Environment.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/ClientTweens.h"
#include "ui/ForTestScript.h"
#include "ui/HostTypes.h"
#include "ui/MessageBoxes.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/ScriptThreadTask.h"

namespace ui {
namespace {

using namespace host;

// The default member initialisers create the native types in declaration order when the one Types
// object is built. They set only name, base and kind; members follow in Install, once every type
// here exists. That split lets signatures refer to any type, as a task event takes onDynObject and
// ShowHotUpdatePanel returns the behaviour. A new component type needs three edits: a field here,
// an entry in the ComponentMembers loop of Install, and a keyword in RegisterUiHostTypes.
struct Types {
  NativeType& behaviour = NewClass("QoScirptBehaviour", ComponentType());
  NativeType& proxy = NewClass("ScriptPanelProxy");
  NativeType& loader = NewClass("ForTestScript", ComponentType());
  NativeType& task = NewClass("ScriptThreadTask");
  NativeType& manager = NewClass("QoUIManager", ComponentType());
  // Kind is the third argument, so an enum has to spell out its base. The enum types nested in a
  // C++ class are created under their short name here; the dotted name, such as
  // QoUIManager.PanelType, is given at registration.
  NativeType& panelType = NewClass("PanelType", script::types::Object(), NativeType::Kind::Enum);
  NativeType& switchPanel = NewClass("QoSwitchPanel", ComponentType());
  NativeType& moveEff = NewClass("MoveEff", script::types::Object(), NativeType::Kind::Enum);
  NativeType& parentTransform = NewClass("parentTransform", script::types::Object(), NativeType::Kind::Enum);
  NativeType& hidePopup = NewClass("HidePopup", ComponentType());
  NativeType& tipsBox = NewClass("OneTipsBox", ComponentType());
  NativeType& tipsTop = NewClass("OneTipsTop", ComponentType());
  NativeType& offset = NewClass("PanelOffset", ComponentType());
  NativeType& offsetCollider = NewClass("PanelOffsetBoxCollider", ComponentType());
  NativeType& offsetScaleType = NewClass("OffsetScaleType", script::types::Object(), NativeType::Kind::Enum);
  NativeType& offsetDrag = NewClass("PanelOffsetDrag", ComponentType());
  NativeType& offsetGrid = NewClass("PanelOffsetGrid", ComponentType());
  NativeType& offsetSize = NewClass("PanelOffsetSize", ComponentType());
  NativeType& offsetTabletScale = NewClass("PanelOffsetIpadScale", ComponentType());
  NativeType& offsetTablet = NewClass("PanelOffsetIpad", ComponentType());
  NativeType& dragScroll = NewClass("PanelDragScroll", ComponentType());
  // The tweens build on TweenerType() instead of ComponentType(), and so are absent from the
  // ComponentMembers loop in Install. TweenMembers gives them what is their own.
  NativeType& actorAlpha = NewClass("TweenActorAlpha", TweenerType());
  NativeType& circle = NewClass("TweenCirclePosition", TweenerType());
  NativeType& euler = NewClass("TweenEulerAngle", TweenerType());
  // The type's own name and its keyword differ: it is created as TweenNumberClient, after the C++
  // class, but registered as TweenNumber.
  NativeType& number = NewClass("TweenNumberClient", TweenerType());
  NativeType& fill = NewClass("TweenFillAmount", TweenerType());
  NativeType& scrollBar = NewClass("TweenScrollBar", TweenerType());
  NativeType& numberSprite = NewClass("TweenNumberSprite", TweenerType());
  NativeType& messageEx = NewClass("UIButtonMessageEx", ComponentType());
  NativeType& pressColor = NewClass("UIButtonPressColor", ComponentType());
  NativeType& validator = NewClass("UIInputValidator", ComponentType());
  // The real-time animation helpers, reached by name (their fields are authored in templates).
  NativeType& clickEffect = NewClass("ShowClickEffect", ComponentType());
  NativeType& prefabAnimation = NewClass("AnimationPerfabScript", ComponentType());
  NativeType& realTimeAnimation = NewClass("AnimationIgronTime", ComponentType());
  NativeType& parabola = NewClass("ParabolaScript", ComponentType());
  NativeType& textureUv = NewClass("UITextureEnableUV", ComponentType());
  NativeType& particleScale = NewClass("ParticleSystemScale", ComponentType());
  NativeType& particleRealTime = NewClass("ParticleSystemIgnoreTime", ComponentType());
  NativeType& spriteAnimationRealTime = NewClass("UISpriteAnimationIgnoreTime", ComponentType());
  // Callback type for the task events that carry a DynObject. TaskMembers falls back to it for the
  // slot in kSlots whose callback name is null.
  NativeType& onDynObject = NewCallback("OnEvenDynObject", "Qo.QoScirptBehaviour", DynObjectType());
};

// A function-local static: the types are made on the first call, under the language's guarantee of
// one initialisation even with several threads, and later calls return the same object. Signatures
// keep pointers to these types, so they must not be built a second time or per environment.
Types& Built() {
  static Types t;
  return t;
}

// Turns a C++ enum into static getters on its native type, one per pair: {"TopToBom",
// MoveEff::TopToBom} becomes get_TopToBom. The getter returns a plain 32-bit integer, which is why
// functions taking such an enum read it with I() and cast it back.
template <typename E>
void EnumValues(NativeType& type, std::initializer_list<std::pair<const char*, E>> values) {
  // The number is copied into the lambda, since the initializer list is gone by the time a script
  // calls the getter.
  for (auto [name, value] : values)
    Static(type, std::string("get_") + name, &type, {},
           [n = static_cast<int32_t>(value)](Args) { return core::Value(n); });
}

// The ten typed slots of a task: its work and error events, with the input each passes.
struct SlotInfo {
  // Selects the handler list inside the task; passed to Add and Remove together with the error
  // flag.
  ScriptThreadTask::Slot slot;
  // Base of the script event names: it is used as is for the work event and with "Error" appended
  // for the error event.
  const char* name;
  // Full name of a standard callback type to look up, or null for the type built in this file.
  const char* callback;
};
// The event name and the callback name are separate columns because they don't always match: the
// string map event is onStringMap, while its callback is OnEvenStringMap. Adding a row is enough
// to give scripts the add and remove members for both its events.
constexpr SlotInfo kSlots[] = {
    {ScriptThreadTask::OnEvenVoid, "onEvenVoid", "QoScirptBehaviour.OnEvenVoid"},
    {ScriptThreadTask::OnEvenInt, "onEvenInt", "QoScirptBehaviour.OnEvenInt"},
    {ScriptThreadTask::OnEvenFloat, "onEvenFloat", "QoScirptBehaviour.OnEvenFloat"},
    {ScriptThreadTask::OnEvenBool, "onEvenBool", "QoScirptBehaviour.OnEvenBool"},
    {ScriptThreadTask::OnEvenString, "onEvenString", "QoScirptBehaviour.OnEvenString"},
    {ScriptThreadTask::OnEvenIntList, "onEvenIntList", "QoScirptBehaviour.OnEvenIntList"},
    {ScriptThreadTask::OnEvenStringList, "onEvenStringList", "QoScirptBehaviour.OnEvenStringList"},
    {ScriptThreadTask::OnEvenIntMap, "onEvenIntMap", "QoScirptBehaviour.OnEvenIntMap"},
    {ScriptThreadTask::OnStringMap, "onStringMap", "QoScirptBehaviour.OnEvenStringMap"},
    {ScriptThreadTask::OnEvenDynObject, "onEvenDynObject", nullptr},
};

// Gives scripts the task: construction, start, the value fields its callbacks work with, and the
// events from kSlots. Needs the whole Types, not just the task type, because one slot takes
// t.onDynObject.
void TaskMembers(Types& t) {
  NativeType& task = t.task;
  const NativeType* i = script::types::Int();
  const NativeType* f = script::types::Float();
  const NativeType* b = script::types::Bool();
  const NativeType* s = script::types::String();
  using script::types::Dictionary;
  using script::types::List;
  // Returned as Strong, unlike the widgets elsewhere in this file: the MakeRef temporary lets go
  // at the end of the statement and no scene object owns a task, so the script's value has to keep
  // it alive.
  Static(task, ".ctor", &task, {}, [](Args) { return Strong(core::MakeRef<ScriptThreadTask>().get()); });
  // The task stands for its thread: scripts start it with Start() once its values and callbacks are set.
  Static(task, "NewThread", &task, {P(&task)}, [](Args a) {
    // For a static function a[0] is the first argument, not an instance. The task is checked here
    // because it is wrapped in a Ref and handed on, with no Self or Method step to reject a
    // missing object.
    auto* given = a[0].ObjectAs<ScriptThreadTask>();
    if (!given) script::FailNull("NewThread of no task");
    return Strong(ScriptThreadTask::NewThread(core::Ref<ScriptThreadTask>(given)).get());
  });
  // No Clear for scripts: stopping every task is the loader's, and a task asking it would wait for itself.
  Method<ScriptThreadTask>(task, "Start", nullptr, {}, [](ScriptThreadTask& self, Args) {
    // Start has no result; the empty core::Value stands for void, as in the other members declared
    // with a null return type.
    self.Start();
    return core::Value();
  });
  // Read-only for scripts: Get registers no setter, so completion is reported by the task alone.
  Get<ScriptThreadTask>(task, "isDone", b, [](ScriptThreadTask& self) { return self.isDone(); });
  // iCount is read through load(), unlike the fields after it, which are read and written directly
  // with no synchronisation here. Those are therefore to be filled in before Start().
  Prop<ScriptThreadTask>(
      task, "iCount", i, [](ScriptThreadTask& self) { return self.iCount.load(); },
      [](ScriptThreadTask& self, const core::Value& v) { self.iCount = I(v); });
  Prop<ScriptThreadTask>(
      task, "iValue", i, [](ScriptThreadTask& self) { return self.iValue; },
      [](ScriptThreadTask& self, const core::Value& v) { self.iValue = I(v); });
  Prop<ScriptThreadTask>(
      task, "fValue", f, [](ScriptThreadTask& self) { return self.fValue; },
      [](ScriptThreadTask& self, const core::Value& v) { self.fValue = F(v); });
  Prop<ScriptThreadTask>(
      task, "bValue", b, [](ScriptThreadTask& self) { return self.bValue; },
      [](ScriptThreadTask& self, const core::Value& v) { self.bValue = B(v); });
  Prop<ScriptThreadTask>(
      task, "strValue", s, [](ScriptThreadTask& self) { return self.strValue; },
      [](ScriptThreadTask& self, const core::Value& v) { self.strValue = S(v); });
  // Adds a get_/set_ pair for a field that stores its list or map as a core::Value, with no
  // conversion to a C++ container. The outer lambda may capture by reference because it runs only
  // within TaskMembers; the inner ones outlive it and copy what they need. Copying name copies
  // just the pointer, so callers must pass a string literal.
  auto container = [&](const char* name, const NativeType* type, core::Value ScriptThreadTask::*field, bool list) {
    Add(task, std::string("get_") + name, false, type, {},
        [field](Args a) { return Self<ScriptThreadTask>(a[0]).*field; });
    // Added with Add, so a[0] is the task and a[1] the new value.
    Add(task, std::string("set_") + name, false, nullptr, {P(SetterParameter(type))}, [field, list, name](Args a) {
      // Checks the kind of container, not its elements. A map given to set_iListValues fails with
      // "iListValues takes a list". The assignment below counts on FailArgument not returning.
      if (!(list ? a[1].IsList() : a[1].IsMap()))
        script::FailArgument(std::string(name) + " takes a " + (list ? "list" : "map"));
      Self<ScriptThreadTask>(a[0]).*field = a[1];
      return core::Value();
    });
  };
  // The generic type tells scripts the element type, here a list of int. The last argument must
  // agree with it: true makes the setter ask for a list, false for a map.
  container("iListValues", NativeType::MakeGeneric(List(), {i}), &ScriptThreadTask::iListValues, true);
  container("strListValues", NativeType::MakeGeneric(List(), {s}), &ScriptThreadTask::strListValues, true);
  // Dictionary takes key type then value type; both maps use the same type for the two.
  container("iMapValues", NativeType::MakeGeneric(Dictionary(), {i, i}), &ScriptThreadTask::iMapValues, false);
  container("strMapValues", NativeType::MakeGeneric(Dictionary(), {s, s}), &ScriptThreadTask::strMapValues, false);
  // The object is held by a core::Ref and returned as Strong, so it does not depend on a scene
  // object's life the way the weakly returned widgets do.
  Prop<ScriptThreadTask>(
      task, "doValue", DynObjectType(), [](ScriptThreadTask& self) { return Strong(self.doValue.get()); },
      [](ScriptThreadTask& self, const core::Value& v) {
        // ObjectAs picks the DynObject out of the script value; the previous one is replaced, not
        // merged.
        self.doValue = core::Ref<net::DynObject>(v.ObjectAs<net::DynObject>());
      });
  // Each row yields four members. For onEvenInt they are add_onEvenInt, remove_onEvenInt,
  // add_onEvenIntError and remove_onEvenIntError.
  for (const SlotInfo& info : kSlots) {
    const NativeType* callback = info.callback ? StandardCallback(info.callback) : &t.onDynObject;
    // A standard callback type that cannot be found drops the slot's four members and leaves the
    // other slots working; without the test, P() would be given a null type.
    if (!callback) continue;
    // The same callback type serves both passes, so an error handler has the signature of the work
    // handler.
    for (bool error : {false, true}) {
      const std::string event = std::string(info.name) + (error ? "Error" : "");
      const ScriptThreadTask::Slot slot = info.slot;
      Add(task, "add_" + event, false, nullptr, {P(callback)}, [slot, error](Args a) {
        // A value that is not callable is ignored without an error, so adding an empty handler
        // changes nothing.
        if (a[1].IsCallable()) Self<ScriptThreadTask>(a[0]).Add(slot, a[1].AsCallable(), error);
        return core::Value();
      });
      Add(task, "remove_" + event, false, nullptr, {P(callback)}, [slot, error](Args a) {
        // Removal uses the same slot and error flag as the matching add: a handler added to
        // onEvenIntError is not taken off by remove_onEvenInt.
        if (a[1].IsCallable()) Self<ScriptThreadTask>(a[0]).Remove(slot, a[1].AsCallable(), error);
        return core::Value();
      });
    }
  }
}

// Adds the behaviour's own members. Argument positions depend on the helper: with Add, a[0] is the
// instance and the script's arguments start at a[1]; with Static there is no instance and they
// start at a[0]. Changing a member from one helper to the other means shifting each index.
void BehaviourMembers(NativeType& qb) {
  const NativeType* f = script::types::Float();
  const NativeType* s = script::types::String();
  const NativeType* b = script::types::Bool();
  const NativeType* i = script::types::Int();
  const NativeType* o = script::types::Object();
  const NativeType* go = GameObjectType();
  Add(qb, "SetInt", false, nullptr, {P(s), P(i)}, [](Args a) {
    Self<QoScirptBehaviour>(a[0]).SetInt(S(a[1]), I(a[2]));
    return core::Value();
  });
  Add(qb, "GetInt", false, i, {P(s), P(i)},
      [](Args a) { return core::Value(Self<QoScirptBehaviour>(a[0]).GetInt(S(a[1]), I(a[2]))); });
  Add(qb, "SetString", false, nullptr, {P(s), P(s)}, [](Args a) {
    Self<QoScirptBehaviour>(a[0]).SetString(S(a[1]), S(a[2]));
    return core::Value();
  });
  Add(qb, "GetString", false, s, {P(s), P(s)},
      [](Args a) { return core::Value(Self<QoScirptBehaviour>(a[0]).GetString(S(a[1]), S(a[2]))); });
  Add(qb, "MemberCallEx", false, nullptr, {P(s)}, [](Args a) {
    Self<QoScirptBehaviour>(a[0]).MemberCallEx(S(a[1]));
    return core::Value();
  });
  // Two overloads share this name and differ in their parameters. This one passes an empty
  // argument list to the member, and the delay is a[2].
  Add(qb, "MemberCallDelayed", false, nullptr, {P(s), P(f)}, [](Args a) {
    Self<QoScirptBehaviour>(a[0]).MemberCallDelayed(S(a[1]), {}, F(a[2]));
    return core::Value();
  });
  // The object parameter becomes a one-item argument list and pushes the delay to a[3]. For
  // ("Refresh", item, 0.5) the member Refresh gets item after a delay value of 0.5.
  Add(qb, "MemberCallDelayed", false, nullptr, {P(s), P(o), P(f)}, [](Args a) {
    Self<QoScirptBehaviour>(a[0]).MemberCallDelayed(S(a[1]), {a[2]}, F(a[3]));
    return core::Value();
  });
  Static(qb, "IsHotUpdatePanelShown", b, {P(s)},
         [](Args a) { return core::Value(QoScirptBehaviour::IsHotUpdatePanelShown(S(a[0]))); });
  Static(qb, "HasHotUpdatePanel", b, {P(s)},
         [](Args a) { return core::Value(QoScirptBehaviour::HasHotUpdatePanel(S(a[0]))); });
  Static(qb, "CloseHotUpdatePanel", nullptr, {P(s), P(b)}, [](Args a) {
    QoScirptBehaviour::CloseHotUpdatePanel(S(a[0]), B(a[1]));
    return core::Value();
  });
  // The panel comes back as Weak, so a script that keeps it does not keep the panel alive, and
  // must expect null after it is closed and destroyed.
  Static(qb, "ShowHotUpdatePanel", &qb, {P(s), P(go)}, [](Args a) {
    return Weak(QoScirptBehaviour::ShowHotUpdatePanel(S(a[0]), a[1].ObjectAs<engine::GameObject>()));
  });
  Static(qb, "NewInstance", &qb, {P(s), P(go)},
         [](Args a) { return Weak(QoScirptBehaviour::NewInstance(S(a[0]), a[1].ObjectAs<engine::GameObject>())); });
}

// Gives each tween its static Begin, which takes the target object, a float and then the values
// particular to that tween, and returns the component weakly. Three of them also expose their
// current value as a property.
void TweenMembers(Types& t) {
  const NativeType* f = script::types::Float();
  const NativeType* i = script::types::Int();
  const NativeType* go = GameObjectType();
  const NativeType* v3 = Vector3Type();
  // Unwraps the target object. The Begin lambdas capture it by copy because they are called long
  // after this function has returned.
  auto object = [](const core::Value& v) { return v.ObjectAs<engine::GameObject>(); };
  Static(t.actorAlpha, "Begin", &t.actorAlpha, {P(go), P(f), P(f)},
         [object](Args a) { return Weak(TweenActorAlpha::Begin(object(a[0]), F(a[1]), F(a[2]))); });
  // Reads and writes go through alpha() and SetAlpha() instead of a field, so a script's write
  // takes the same path as one from C++.
  Prop<TweenActorAlpha>(
      t.actorAlpha, "alpha", f, [](TweenActorAlpha& w) { return w.alpha(); },
      [](TweenActorAlpha& w, const core::Value& v) { w.SetAlpha(F(v)); });
  // The one Begin here with three floats after the target; the parameter list and the F() calls
  // have to stay in step.
  Static(t.circle, "Begin", &t.circle, {P(go), P(f), P(f), P(f)},
         [object](Args a) { return Weak(TweenCirclePosition::Begin(object(a[0]), F(a[1]), F(a[2]), F(a[3]))); });
  // The end value is a vector, declared as Vector3Type() and converted by ToVector, where the
  // other tweens take numbers.
  Static(t.euler, "Begin", &t.euler, {P(go), P(f), P(v3)},
         [object](Args a) { return Weak(TweenEulerAngle::Begin(object(a[0]), F(a[1]), ToVector(a[2]))); });
  // The last value is an integer, declared with Int() and read with I(); the float before it is
  // read with F().
  Static(t.number, "Begin", &t.number, {P(go), P(f), P(i)},
         [object](Args a) { return Weak(TweenNumberClient::Begin(object(a[0]), F(a[1]), I(a[2]))); });
  Static(t.fill, "Begin", &t.fill, {P(go), P(f), P(f)},
         [object](Args a) { return Weak(TweenFillAmount::Begin(object(a[0]), F(a[1]), F(a[2]))); });
  Prop<TweenFillAmount>(
      t.fill, "fillAmount", f, [](TweenFillAmount& w) { return w.fillAmount(); },
      [](TweenFillAmount& w, const core::Value& v) { w.SetFillAmount(F(v)); });
  Static(t.scrollBar, "Begin", &t.scrollBar, {P(go), P(f), P(f)},
         [object](Args a) { return Weak(TweenScrollBar::Begin(object(a[0]), F(a[1]), F(a[2]))); });
  Static(t.numberSprite, "Begin", &t.numberSprite, {P(go), P(f), P(i)},
         [object](Args a) { return Weak(TweenNumberSprite::Begin(object(a[0]), F(a[1]), I(a[2]))); });
  // Integer counterpart of the alpha and fillAmount properties, again through the accessor pair.
  Prop<TweenNumberSprite>(
      t.numberSprite, "currentNumber", i, [](TweenNumberSprite& w) { return w.currentNumber(); },
      [](TweenNumberSprite& w, const core::Value& v) { w.SetCurrentNumber(I(v)); });
}

// Fills the types from Built() with their members, once per process. The types are shared by every
// environment that is registered, so a second pass would add the same members again; call_once
// also makes a concurrent caller wait until the members are in place.
void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    Types& t = Built();
    const NativeType* f = script::types::Float();
    const NativeType* s = script::types::String();
    const NativeType* b = script::types::Bool();
    const NativeType* i = script::types::Int();
    const NativeType* go = GameObjectType();
    // Lists exactly the types created on ComponentType(), which get the common component members
    // with GameObject as the object type. Tweens, enums, the proxy, the task and the callback type
    // are left out.
    for (NativeType* component : {&t.behaviour,         &t.loader,
                                  &t.manager,           &t.switchPanel,
                                  &t.hidePopup,         &t.tipsBox,
                                  &t.tipsTop,           &t.offset,
                                  &t.offsetCollider,    &t.offsetDrag,
                                  &t.offsetGrid,        &t.offsetSize,
                                  &t.offsetTabletScale, &t.offsetTablet,
                                  &t.dragScroll,        &t.messageEx,
                                  &t.pressColor,        &t.validator,
                                  &t.clickEffect,       &t.prefabAnimation,
                                  &t.realTimeAnimation, &t.parabola,
                                  &t.textureUv,         &t.particleScale,
                                  &t.particleRealTime,  &t.spriteAnimationRealTime})
      ComponentMembers(*component, go);
    BehaviourMembers(t.behaviour);
    TaskMembers(t);
    TweenMembers(t);

    // A static function without parameters, not a property: scripts have to call it.
    Static(t.loader, "GetThreadCount", i, {}, [](Args) { return core::Value(ForTestScript::GetThreadCount()); });

    using PanelType = QoUIManager::PanelType;
    // The strings follow the C++ enumerators letter for letter, so Turorial is read through
    // get_Turorial. Renaming one changes what scripts can find.
    EnumValues<PanelType>(t.panelType, {{"Main", PanelType::Main},
                                        {"Battle", PanelType::Battle},
                                        {"Other", PanelType::Other},
                                        {"Pop", PanelType::Pop},
                                        {"Turorial", PanelType::Turorial},
                                        {"Map", PanelType::Map}});
    // The layer arrives as the integer that EnumValues handed out and is cast back. The number is
    // not compared with the enumerators here, so ShowLayer receives whatever the script passed.
    Static(t.manager, "ShowLayer", nullptr, {P(&t.panelType), P(b)}, [](Args a) {
      QoUIManager::ShowLayer(static_cast<PanelType>(I(a[0])), B(a[1]));
      return core::Value();
    });
    Static(t.manager, "HideLayer", nullptr, {P(&t.panelType)}, [](Args a) {
      QoUIManager::HideLayer(static_cast<PanelType>(I(a[0])));
      return core::Value();
    });
    using MoveEff = QoSwitchPanel::MoveEff;
    EnumValues<MoveEff>(
        t.moveEff, {{"None", MoveEff::None}, {"RightToLeft", MoveEff::RightToLeft}, {"TopToBom", MoveEff::TopToBom}});
    using Parent = QoSwitchPanel::parentTransform;
    EnumValues<Parent>(t.parentTransform,
                       {{"panelAllMain", Parent::panelAllMain}, {"panelAllPop", Parent::panelAllPop}});
    // Method unpacks the instance first, so the lambda gets a typed reference and its Args hold
    // only the script's arguments.
    Method<QoSwitchPanel>(t.switchPanel, "OnShow", nullptr, {}, [](QoSwitchPanel& p, Args) {
      p.OnShow();
      return core::Value();
    });
    Method<QoSwitchPanel>(t.switchPanel, "OnHide", nullptr, {}, [](QoSwitchPanel& p, Args) {
      p.OnHide();
      return core::Value();
    });
    Method<HidePopup>(t.hidePopup, "hide", nullptr, {}, [](HidePopup& p, Args) {
      p.hide();
      return core::Value();
    });
    // The result is Weak: a script may hold on to the box, but once the box is destroyed the value
    // reads as null. The same goes for OneTipsTop below.
    Static(t.tipsBox, "NewInstance", &t.tipsBox, {P(go), P(s)},
           [](Args a) { return Weak(OneTipsBox::NewInstance(a[0].ObjectAs<engine::GameObject>(), S(a[1]))); });
    Static(t.tipsTop, "NewInstance", &t.tipsTop, {P(go), P(s)},
           [](Args a) { return Weak(OneTipsTop::NewInstance(a[0].ObjectAs<engine::GameObject>(), S(a[1]))); });

    Prop<PanelDragScroll>(
        t.dragScroll, "delta", f, [](PanelDragScroll& p) { return p.delta; },
        [](PanelDragScroll& p, const core::Value& v) { p.delta = F(v); });
    Prop<PanelDragScroll>(
        t.dragScroll, "isLeft", b, [](PanelDragScroll& p) { return p.isLeft; },
        [](PanelDragScroll& p, const core::Value& v) { p.isLeft = B(v); });
    Prop<UIButtonMessageEx>(
        t.messageEx, "functionNameEx", s, [](UIButtonMessageEx& p) { return p.functionNameEx; },
        [](UIButtonMessageEx& p, const core::Value& v) { p.functionNameEx = S(v); });
    // Colours are converted on both ways, FromColor on reading and ToColor on writing.
    // defaultColor goes through its accessors, whereas pressed below is a plain field.
    Prop<UIButtonPressColor>(
        t.pressColor, "defaultColor", ColorType(), [](UIButtonPressColor& p) { return FromColor(p.defaultColor()); },
        [](UIButtonPressColor& p, const core::Value& v) { p.SetDefaultColor(ToColor(v)); });
    Prop<UIButtonPressColor>(
        t.pressColor, "pressed", ColorType(), [](UIButtonPressColor& p) { return FromColor(p.pressed); },
        [](UIButtonPressColor& p, const core::Value& v) { p.pressed = ToColor(v); });
    // The text is a[0] here, because Method has already split off the instance; with Add it would
    // be a[1].
    Method<UIInputValidator>(t.validator, "OnSubmit", nullptr, {P(s)}, [](UIInputValidator& p, Args a) {
      p.OnSubmit(S(a[0]));
      return core::Value();
    });
  });
}

}  // namespace

// Makes the types known to one script environment under the names scripts use. It can be called
// for several environments: the types and their members are made once and shared, and only the
// registration is repeated.
void RegisterUiHostTypes(script::QXqo_Environment& env) {
  // Must come before RegisterAll, so that the environment is given types that already have their
  // members.
  Install();
  Types& t = Built();
  // The behaviour's own callback types come last, as their keywords name nested types of it.
  RegisterAll(env, {{&t.behaviour, "QoScirptBehaviour"},
                    {&t.proxy, "ScriptPanelProxy"},
                    {&t.loader, "ForTestScript"},
                    {&t.task, "ScriptThreadTask"},
                    {&t.manager, "QoUIManager"},
                    {&t.panelType, "QoUIManager.PanelType"},
                    {&t.switchPanel, "QoSwitchPanel"},
                    {&t.moveEff, "QoSwitchPanel.MoveEff"},
                    {&t.parentTransform, "QoSwitchPanel.parentTransform"},
                    {&t.hidePopup, "HidePopup"},
                    {&t.offset, "PanelOffset"},
                    {&t.offsetCollider, "PanelOffsetBoxCollider"},
                    {&t.offsetScaleType, "OffsetScaleType"},
                    {&t.offsetDrag, "PanelOffsetDrag"},
                    {&t.offsetGrid, "PanelOffsetGrid"},
                    {&t.offsetSize, "PanelOffsetSize"},
                    {&t.offsetTabletScale, "PanelOffsetIpadScale"},
                    {&t.offsetTablet, "PanelOffsetIpad"},
                    {&t.dragScroll, "PanelDragScroll"},
                    {&t.tipsBox, "OneTipsBox"},
                    {&t.tipsTop, "OneTipsTop"},
                    {&t.circle, "TweenCirclePosition"},
                    {&t.actorAlpha, "TweenActorAlpha"},
                    {&t.euler, "TweenEulerAngle"},
                    {&t.number, "TweenNumber"},
                    {&t.fill, "TweenFillAmount"},
                    {&t.scrollBar, "TweenScrollBar"},
                    {&t.numberSprite, "TweenNumberSprite"},
                    {&t.messageEx, "UIButtonMessageEx"},
                    {&t.pressColor, "UIButtonPressColor"},
                    {&t.validator, "UIInputValidator"},
                    {&t.clickEffect, "ShowClickEffect"},
                    {&t.prefabAnimation, "AnimationPerfabScript"},
                    {&t.realTimeAnimation, "AnimationIgronTime"},
                    {&t.parabola, "ParabolaScript"},
                    {&t.textureUv, "UITextureEnableUV"},
                    {&t.particleScale, "ParticleSystemScale"},
                    {&t.particleRealTime, "ParticleSystemIgnoreTime"},
                    {&t.spriteAnimationRealTime, "UISpriteAnimationIgnoreTime"},
                    {&t.onDynObject, "QoScirptBehaviour.OnEvenDynObject"}});
}

}  // namespace ui
