// The binder: class resolution, instance creation with the seven panel members, hooks and calls by name.
#include "ui/ScriptPanelProxy.h"

#include "app/BgTheadManager.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "engine/ClassRegistry.h"
#include "script/SType.h"
#include "script/ScriptError.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace ui {
namespace {

// Connects a panel behaviour to the class that implements it, script or native, and forwards panel
// events to it. The ScriptPanelProxy constructor looks the class name up, makes a PanelInstance
// and writes the widget lists, the game object and the behaviour into its slots. The hooks then
// pass through RunHook, which takes the shared call lock and calls the instance by member name;
// for script classes ScriptPanelInstance wraps the values in script types and turns exceptions
// into results. Most hooks log their failure, while OnServerReply and MemberCall hand it back.
// Without an instance the proxy stays usable and does nothing.
script::TypeHandle HandleFor(ArgKind kind) {
  switch (kind) {
    case ArgKind::Bool:
      return script::handles::Bool();
    case ArgKind::Float:
      return script::QXType::Of(script::types::Float());
    case ArgKind::Table:
      // The table argument is typed as a dictionary from object to object.
      return script::QXType::Of(script::NativeType::MakeGeneric(script::types::Dictionary(),
                                                                {script::types::Object(), script::types::Object()}));
    // A Vector2 argument arrives as a list of two values, so it travels as plain object.
    case ArgKind::Vector2:
    case ArgKind::Object:
      break;
  }
  return script::handles::Object();
}

// Presents one script object as a PanelInstance, so the proxy need not know whether a panel is
// script or native.
class ScriptPanelInstance final : public PanelInstance {
 public:
  ScriptPanelInstance(script::SType* stype, std::shared_ptr<script::QXqo_Content> content, core::Value self)
      : stype_(stype), content_(std::move(content)), self_(std::move(self)) {}

  bool HasMember(std::string_view name) const override { return stype_->hasMemberCall(std::string(name)); }

  // One kind covers the whole call: each argument is wrapped under the same script type. A failure
  // names the class and the member.
  core::Result<core::Value> Call(std::string_view name, std::span<const core::Value> arguments, ArgKind kind) override {
    // Fewer values than the method declares is the caller's error; extra values are ignored.
    if (const script::SType::Function* function = stype_->FindFunction(std::string(name));
        function && function->_paramnames.size() > arguments.size())
      return core::Fail(stype_->Name + "." + std::string(name) + ": " + std::to_string(function->_paramnames.size()) +
                        " arguments expected, " + std::to_string(arguments.size()) + " given");
    std::vector<script::ValuePtr> params;
    params.reserve(arguments.size());
    for (const core::Value& argument : arguments) params.push_back(script::MakeValue(HandleFor(kind), argument));
    // Exceptions end here and become failed results, so the hooks' native callers do not have to
    // catch them. ScriptError has its own clause for its message().
    try {
      script::ValuePtr result = stype_->MemberCall(*content_, self_, std::string(name), params);
      // A call that yields no value gives an empty one, which still counts as success.
      return result ? result->value : core::Value();
    } catch (const script::ScriptError& e) {
      return core::Fail(stype_->Name + "." + std::string(name) + ": " + e.message());
    } catch (const std::exception& e) {
      return core::Fail(stype_->Name + "." + std::string(name) + ": " + e.what());
    }
  }

  // Written straight into the instance's member table under the member's declared type: the widgets and
  // objects are the host's, so no script conversion applies to them.
  core::Status SetSlot(std::string_view name, const core::Value& value) override {
    // The instance or the member may be absent. Writing then fails, and that makes the proxy
    // constructor drop the whole panel; GetSlot answers such a case with an empty value.
    auto* instance = self_.ObjectAs<script::SInstance>();
    script::ValuePtr* slot = instance ? instance->FindMember(std::string(name)) : nullptr;
    if (!slot) return core::Fail(stype_->Name + " has no member " + std::string(name));
    (*slot)->value = value;
    return {};
  }

  core::Value GetSlot(std::string_view name) const override {
    auto* instance = self_.ObjectAs<script::SInstance>();
    if (!instance) return {};
    script::ValuePtr* slot = instance->FindMember(std::string(name));
    return slot ? (*slot)->value : core::Value();
  }

  std::string_view ClassName() const override { return stype_->Name; }
  bool isScript() const override { return true; }

 private:
  // Not owned: the script class must outlive this instance.
  script::SType* stype_;
  // Shared ownership keeps the execution context alive for later calls.
  std::shared_ptr<script::QXqo_Content> content_;
  core::Value self_;
};

}  // namespace

// Null has two meanings, told apart by status: still ok when the lookup gives no class that can be
// instantiated, failed when the constructor threw.
std::unique_ptr<PanelInstance> MakeScriptPanelInstance(const ScriptClassLookup& lookup, core::Status& status) {
  if (!lookup.type || !lookup.type->type() || !lookup.type->type()->stype()) return nullptr;  // a host type
  // The cast picks out classes run by the interpreter; another kind of function gives null.
  // Interfaces are refused because they cannot be instantiated.
  auto* stype = dynamic_cast<script::SType*>(lookup.type->function());
  if (!stype || stype->bInterface) return nullptr;
  script::QXqo_Content& content = *lookup.content;
  core::Value self;
  try {
    script::ValuePtr made = stype->New(content, {});
    // Anything but a real script instance is refused, since the slots are written into its member
    // table.
    if (!made || !made->value.ObjectAs<script::SInstance>()) return nullptr;
    self = made->value;
  } catch (const std::exception& e) {
    status = core::Fail(stype->Name + " constructor: " + e.what());
    return nullptr;
  }
  // Set once the object exists, so that later code in this context runs as a member of this class
  // with this object as its this.
  content.CallType = stype;
  content.CallThis = core::Ref<script::SInstance>(self.ObjectAs<script::SInstance>());
  return std::make_unique<ScriptPanelInstance>(stype, lookup.content, self);
}

ScriptPanelProxy::ScriptPanelProxy(std::string_view className, QoScirptBehaviour* dsb) {
  // A loaded script class of that name (after the replacement table) wins, so a package can replace a native
  // panel; else the native registry.
  core::Status status;
  ScriptClassLookup lookup = ForTestScript::GetScriptType(className);
  if (lookup) {
    // The lists are visible as variables of the context too, as the class's code may read them there.
    if (dsb->hasSprites)
      lookup.content->DefineAndSet(std::string(Slot::kSprites), script::handles::Object(), dsb->SpritesValue());
    if (dsb->hasLabels)
      lookup.content->DefineAndSet(std::string(Slot::kLabels), script::handles::Object(), dsb->LabelsValue());
    if (dsb->hasTexs)
      lookup.content->DefineAndSet(std::string(Slot::kTexs), script::handles::Object(), dsb->TexsValue());
    if (dsb->hasGrids)
      lookup.content->DefineAndSet(std::string(Slot::kGrids), script::handles::Object(), dsb->GridsValue());
    if (dsb->hasGameObjects)
      lookup.content->DefineAndSet(std::string(Slot::kGameObjects), script::handles::Object(), dsb->GameObjectsValue());
    // Made after the lists are defined in the context, so the script constructor can read them
    // there. The members of the same names are filled further down and are not yet set while it
    // runs.
    instance_ = MakeScriptPanelInstance(lookup, status);
  } else {
    std::string native(className);
    if (ForTestScript::replacementOf) {
      const std::string replacement = ForTestScript::replacementOf(className);
      // A replacement applies only if it is registered; otherwise the requested name stays.
      if (!replacement.empty() && engine::ClassRegistry::Instance().Find(replacement)) native = replacement;
    }
    instance_ = NativePanelInstance::Create(native);
  }
  if (!status.ok()) core::LogError(status.error());
  // A failed script constructor also ends here, already logged. The null-type message is kept for
  // names without a script class, and for when the process has a network panel.
  if (!instance_) {
    if (!lookup && QoScirptBehaviour::HasProcessNetworkPanel())
      core::Logger::LogError(std::string(LogText::kNullType) + std::string(className));
    return;
  }
  // Flag and value go together: a list whose flag is off is not written, so a class need not
  // declare a member for it.
  const std::pair<std::string_view, std::pair<bool, core::Value>> lists[] = {
      {Slot::kSprites, {dsb->hasSprites, dsb->SpritesValue()}},
      {Slot::kLabels, {dsb->hasLabels, dsb->LabelsValue()}},
      {Slot::kTexs, {dsb->hasTexs, dsb->TexsValue()}},
      {Slot::kGrids, {dsb->hasGrids, dsb->GridsValue()}},
      {Slot::kGameObjects, {dsb->hasGameObjects, dsb->GameObjectsValue()}},
  };
  core::Status written;
  for (const auto& [name, list] : lists)
    if (list.first && written.ok()) written = instance_->SetSlot(name, list.second);
  // Weak values, so the panel object does not keep its game object or behaviour alive. Both slots
  // are required, unlike the lists.
  if (written.ok()) written = instance_->SetSlot(Slot::kGameObject, core::Value::Weak(dsb->gameObject()));
  if (written.ok()) written = instance_->SetSlot(Slot::kDsb, core::Value::Weak(dsb));
  if (!written.ok()) {
    core::LogError(std::string(className) + ": " + written.error());
    // A panel with part of its slots missing is dropped whole, and later hooks then do nothing.
    instance_.reset();
    constructed_ = false;
  }
}

ScriptPanelProxy::~ScriptPanelProxy() = default;

// One application-wide script lock, not one per proxy. Being recursive, it lets a hook call back
// into a panel on the same thread.
std::recursive_mutex& ScriptPanelProxy::CallGuard() {
  return app::ScriptCallLock(nullptr);
}

// With check set, a hook the class does not define counts as success; without it the call goes
// ahead and a missing member is left for the instance to deal with. The lock is taken before
// instance_ is read and held through the call.
core::Status ScriptPanelProxy::RunHook(std::string_view hook, std::span<const core::Value> arguments, ArgKind kind,
                                       bool check) {
  std::lock_guard lock(CallGuard());
  if (!instance_) return {};
  if (check && !instance_->HasMember(hook)) return {};
  auto result = instance_->Call(hook, arguments, kind);
  if (!result) return core::Fail(result.error());
  return {};
}

namespace {
// For callers that return nothing: the log is where their failures show.
void Report(const core::Status& status) {
  if (!status.ok()) core::LogError(status.error());
}
}  // namespace

// Like the other event hooks below, this is optional for the class, as check is true.
void ScriptPanelProxy::OnPanelCreate() {
  Report(RunHook(Hook::kOnPanelCreate, {}, ArgKind::Object, true));
}
void ScriptPanelProxy::OnPanelInit() {
  Report(RunHook(Hook::kOnPanelInit, {}, ArgKind::Object, true));
}
void ScriptPanelProxy::OnPanelShow() {
  Report(RunHook(Hook::kOnPanelShow, {}, ArgKind::Object, true));
}
void ScriptPanelProxy::OnPanelHide() {
  Report(RunHook(Hook::kOnPanelHide, {}, ArgKind::Object, true));
}
void ScriptPanelProxy::OnPanelRemove() {
  Report(RunHook(Hook::kOnPanelRemove, {}, ArgKind::Object, true));
}
void ScriptPanelProxy::OnPanelClick() {
  Report(RunHook(Hook::kOnPanelClick, {}, ArgKind::Object, true));
}
void ScriptPanelProxy::OnPanelPress(bool pressed) {
  const core::Value args[] = {core::Value(pressed)};
  Report(RunHook(Hook::kOnPanelPress, args, ArgKind::Bool, true));
}
void ScriptPanelProxy::OnPanelDrag(float x, float y) {
  // Both coordinates form one argument. A drag of 3, -2 arrives as a single list, so a script
  // method must declare one parameter; with two, Call fails with "2 arguments expected, 1 given".
  const core::Value args[] = {core::Value(core::ValueList{core::Value(x), core::Value(y)})};
  Report(RunHook(Hook::kOnPanelDrag, args, ArgKind::Vector2, true));
}
void ScriptPanelProxy::OnPanelTick(float deltaTime) {
  const core::Value args[] = {core::Value(deltaTime)};
  Report(RunHook(Hook::kOnPanelTick, args, ArgKind::Float, true));
}
core::Status ScriptPanelProxy::OnServerReply(const core::Value& table) {
  const core::Value args[] = {table};
  // No check for the member and no logging here: the caller gets the status and can see that a
  // reply was not handled.
  return RunHook(Hook::kOnServerReply, args, ArgKind::Table, false);
}

// The member name comes from the button message, and a name the class lacks is ignored without a
// log entry.
void ScriptPanelProxy::OnButtonMessage(std::string_view member) {
  Report(RunHook(member, {}, ArgKind::Object, true));
}

core::Result<core::Value> ScriptPanelProxy::MemberCall(std::string_view name, std::span<const core::Value> arguments,
                                                       bool* called) {
  std::lock_guard lock(CallGuard());
  // Tells a missing member from a method that returned nothing, as both give an empty value. It is
  // true once the member is found, even if the call then fails.
  if (called) *called = false;
  if (!instance_ || !instance_->HasMember(name)) return core::Value();
  if (called) *called = true;
  return instance_->Call(name, arguments, ArgKind::Object);
}

core::Value ScriptPanelProxy::dsb() const {
  if (!instance_) return {};
  core::Value value = instance_->GetSlot(Slot::kDsb);
  // The slot can hold any value, as scripts and SetDsb write to it, so the type is tested on each
  // read and a mismatch reads as empty.
  return value.ObjectAs<QoScirptBehaviour>() ? value : core::Value();
}
core::Value ScriptPanelProxy::gameObject() const {
  if (!instance_) return {};
  core::Value value = instance_->GetSlot(Slot::kGameObject);
  return value.ObjectAs<engine::GameObject>() ? value : core::Value();
}
// Stores the value without a type test; one that is not a behaviour is accepted here but reads
// back as empty from dsb().
void ScriptPanelProxy::SetDsb(const core::Value& value) {
  if (instance_) Report(instance_->SetSlot(Slot::kDsb, value));
}
// Follows the same rule as SetDsb, with gameObject() doing the test on reading. Without an
// instance the value is dropped.
void ScriptPanelProxy::SetGameObject(const core::Value& value) {
  if (instance_) Report(instance_->SetSlot(Slot::kGameObject, value));
}

}  // namespace ui
