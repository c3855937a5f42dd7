// The panel behaviour: template fields, binder, hooks at their rates, stores and calls by name.
#include "ui/QoScirptBehaviour.h"

#include "app/QoMain.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "engine/Time.h"
#include "engine/ui/Widget.h"
#include "ui/UiKeys.h"

namespace ui {
namespace {

// Turns handles into a value list of the same length. A destroyed or missing item becomes a null
// value instead of being left out, so index 2 still means the third entry of the template. The
// references are weak, so holding the list does not keep a widget alive.
template <typename T>
core::Value ListOf(const std::vector<engine::Handle<T>>& items) {
  core::ValueList list;
  for (const auto& item : items) list.push_back(item.Get() ? core::Value::Weak(item.Get()) : core::Value());
  return core::Value(list);
}

// A template list entry: an object reference; widget lists take the widget of that kind on the object.
template <typename T>
core::Status ReadList(const core::Value& value, engine::ui::TemplateContext& context,
                      std::vector<engine::Handle<T>>& out, bool& present) {
  if (!value.IsList()) return core::Fail("expects a list of object references");
  // Clearing first means a field given twice keeps only the last list. The present flag is set
  // even for an empty list, which tells "given but empty" apart from "not given".
  out.clear();
  present = true;
  core::Value resolved = context.ResolveReferences(value);
  for (const core::Value& entry : resolved.AsList()) {
    auto* object = entry.ObjectAs<engine::GameObject>();
    if constexpr (std::is_same_v<T, engine::GameObject>) {
      // Added even when null, so later entries keep their index.
      out.emplace_back(object);
    } else {
      // The entry may already be the widget itself; only otherwise is it looked up on the
      // referenced object. If neither gives one, a null handle holds the place.
      T* widget = entry.ObjectAs<T>();
      if (!widget && object) widget = object->GetComponent<T>();
      out.emplace_back(widget);
    }
  }
  return {};
}

// Points handles at the copies after a clone. An item for which the map has no copy, such as an
// object outside the cloned tree, keeps its original reference, and a null handle is left as it
// is.
template <typename T>
void Remap(std::vector<engine::Handle<T>>& items, const engine::CloneMap& map) {
  for (auto& item : items)
    if (T* original = item.Get())
      if (T* copy = map.MapAs<T>(original)) item = engine::Handle<T>(copy);
}

}  // namespace

// Copies the authored fields only. The binder, the five stores, deltaTime and mFrameTime start
// fresh, because the binder is built around one behaviour's address and the clone has to make its
// own in Awake or Start. A new authored field must be added to this list, or clones will silently
// get its default.
QoScirptBehaviour::QoScirptBehaviour(const QoScirptBehaviour& other)
    : engine::Component(other),
      engine::ui::PointerHandler(),
      engine::ui::TemplateFieldReceiver(),
      sprites(other.sprites),
      labels(other.labels),
      texs(other.texs),
      grids(other.grids),
      gameObjects(other.gameObjects),
      hasSprites(other.hasSprites),
      hasLabels(other.hasLabels),
      hasTexs(other.hasTexs),
      hasGrids(other.hasGrids),
      hasGameObjects(other.hasGameObjects),
      scriptFileName(other.scriptFileName),
      keepInMemory(other.keepInMemory),
      scriptUpdateFPS(other.scriptUpdateFPS),
      enableOnDrag(other.enableOnDrag) {}

core::Value QoScirptBehaviour::SpritesValue() const {
  return ListOf(sprites);
}
core::Value QoScirptBehaviour::LabelsValue() const {
  return ListOf(labels);
}
core::Value QoScirptBehaviour::TexsValue() const {
  return ListOf(texs);
}
core::Value QoScirptBehaviour::GridsValue() const {
  return ListOf(grids);
}
core::Value QoScirptBehaviour::GameObjectsValue() const {
  return ListOf(gameObjects);
}

// Fills one authored field by name and reports a wrong type or an unknown name as a failure. On a
// wrong type the field keeps its earlier value, since each check comes before the write.
core::Status QoScirptBehaviour::SetTemplateField(std::string_view field, const core::Value& value,
                                                 engine::ui::TemplateContext& context) {
  if (field == Slot::kSprites) return ReadList(value, context, sprites, hasSprites);
  if (field == Slot::kLabels) return ReadList(value, context, labels, hasLabels);
  if (field == Slot::kTexs) return ReadList(value, context, texs, hasTexs);
  if (field == Slot::kGrids) return ReadList(value, context, grids, hasGrids);
  if (field == Slot::kGameObjects) return ReadList(value, context, gameObjects, hasGameObjects);
  if (field == Field::kScriptFileName) {
    if (!value.IsString()) return core::Fail("scriptFileName expects a text");
    scriptFileName = value.AsString();
    return {};
  }
  if (field == Field::kKeepInMemory || field == Field::kEnableOnDrag) {
    if (!value.IsBool()) return core::Fail(std::string(field) + " expects true or false");
    (field == Field::kKeepInMemory ? keepInMemory : enableOnDrag) = value.AsBool();
    return {};
  }
  if (field == Field::kScriptUpdateFPS) {
    auto number = value.ToDouble();
    if (!number) return core::Fail("scriptUpdateFPS expects a number");
    scriptUpdateFPS = static_cast<float>(*number);
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

// The copy constructor leaves the clone's lists pointing at the original's widgets; this moves
// them over to the clone's own.
void QoScirptBehaviour::RemapReferences(const engine::CloneMap& map) {
  Remap(sprites, map);
  Remap(labels, map);
  Remap(texs, map);
  Remap(grids, map);
  Remap(gameObjects, map);
}

// Needs scriptFileName to be set already. On failure instanceHelper_ stays null, which is why the
// hooks and calls below test it first.
void QoScirptBehaviour::MakeBinder() {
  auto binder = std::make_unique<ScriptPanelProxy>(scriptFileName, this);
  // A class that lacks a panel member leaves the behaviour without a binder.
  if (binder->constructed()) instanceHelper_ = std::move(binder);
}

void QoScirptBehaviour::Awake() {
  if (!instanceHelper_) MakeBinder();
  if (instanceHelper_) instanceHelper_->OnPanelCreate();
}

void QoScirptBehaviour::Start() {
  // Second attempt when Awake got no binder, for instance because the class name was filled in
  // between. A binder made here receives OnPanelInit but no OnPanelCreate.
  if (!instanceHelper_) MakeBinder();
  // Seconds between ticks: a rate of 20 gives 0.05. From 100 upwards the step is -1, which the
  // accumulated time always exceeds, so every Update ticks. For zero or negative rates the result
  // is not used, as Update returns before reading it.
  mFrameTime = scriptUpdateFPS >= 100 ? -1.0f : 1.0f / scriptUpdateFPS;
  if (instanceHelper_) instanceHelper_->OnPanelInit();
}

void QoScirptBehaviour::OnEnable() {
  if (instanceHelper_) instanceHelper_->OnPanelShow();
}
void QoScirptBehaviour::OnDisable() {
  if (instanceHelper_) instanceHelper_->OnPanelHide();
}
void QoScirptBehaviour::OnDestroy() {
  if (instanceHelper_) instanceHelper_->OnPanelRemove();
}

void QoScirptBehaviour::Update() {
  if (!(scriptUpdateFPS > 0)) return;
  deltaTime += static_cast<float>(engine::Time::deltaTime());
  // With a step of 0.1 s and frames of 0.04 s the sum runs 0.04, 0.08, 0.12, so the third frame
  // ticks and the hook gets 0.12, the time really accumulated. The sum then restarts at zero; the
  // extra 0.02 is not carried over.
  if (mFrameTime < deltaTime) {
    if (instanceHelper_) instanceHelper_->OnPanelTick(deltaTime);
    deltaTime = 0;
  }
}

void QoScirptBehaviour::OnClick() {
  if (instanceHelper_) instanceHelper_->OnPanelClick();
}
void QoScirptBehaviour::OnPress(bool pressed) {
  if (instanceHelper_) instanceHelper_->OnPanelPress(pressed);
}
void QoScirptBehaviour::OnDrag(engine::ui::Vec2 delta) {
  if (enableOnDrag && instanceHelper_) instanceHelper_->OnPanelDrag(delta.x, delta.y);
}

void QoScirptBehaviour::OnServerReply(const core::Value& table) {
  if (!instanceHelper_) return;
  // The caller gets no status back, so a failure in the panel's reply handler ends here as a log
  // entry.
  auto status = instanceHelper_->OnServerReply(table);
  if (!status.ok()) core::LogError(status.error());
}

bool QoScirptBehaviour::ColliderEnabled() const {
  auto* collider = gameObject() ? gameObject()->GetComponent<engine::ui::BoxCollider>() : nullptr;
  return collider && collider->enabled();
}
void QoScirptBehaviour::SetColliderEnabled(bool enabled) {
  if (auto* collider = gameObject() ? gameObject()->GetComponent<engine::ui::BoxCollider>() : nullptr)
    collider->SetEnabled(enabled);
}

namespace {
// Shared by the five typed getters. It uses find rather than the index operator, so asking for an
// absent key returns the default and does not create an entry.
template <typename Map, typename T>
T Lookup(const Map& map, const std::string& key, T def) {
  auto it = map.find(key);
  return it == map.end() ? def : it->second;
}
}  // namespace

core::Value QoScirptBehaviour::GetObject(const std::string& key, core::Value def) const {
  return Lookup(mObjectDatas, key, std::move(def));
}
int32_t QoScirptBehaviour::GetInt(const std::string& key, int32_t def) const {
  return Lookup(mIntDatas, key, def);
}
std::string QoScirptBehaviour::GetString(const std::string& key, std::string def) const {
  return Lookup(mStringDatas, key, std::move(def));
}
float QoScirptBehaviour::GetFloat(const std::string& key, float def) const {
  return Lookup(mFloatDatas, key, def);
}
bool QoScirptBehaviour::GetBool(const std::string& key, bool def) const {
  return Lookup(mBoolDatas, key, def);
}

void QoScirptBehaviour::Save() {
  if (instanceHelper_) instanceHelper_->Save();
}

void QoScirptBehaviour::OnClickMessage(std::string_view member) {
  if (instanceHelper_) instanceHelper_->OnButtonMessage(member);
}

// Calls by name.

void QoScirptBehaviour::MemberCall(std::string_view name, std::span<const core::Value> arguments) {
  // Ten arguments pass, eleven are refused. The test comes before the binder check, so the warning
  // appears even for a panel without a binder.
  if (arguments.size() > static_cast<size_t>(kMaxArguments)) {
    core::Logger::LogWarning("MemberCall " + std::string(name) + ": more than ten arguments");
    return;
  }
  if (!instanceHelper_) return;
  // The member's return value is dropped here; InvokeMember is the path that hands it back.
  auto result = instanceHelper_->MemberCall(name, arguments);
  if (!result) core::LogError(result.error());
}

void QoScirptBehaviour::MemberCallList(const core::ValueList& list) {
  const size_t n = list.size();
  // Entry 0 is the name, so nine entries mean at most eight arguments. An empty or longer list is
  // ignored without a log entry.
  if (n < 1 || n > static_cast<size_t>(kMaxListEntries)) return;
  auto name = list[0].ToString();
  if (!name) return;
  std::vector<core::Value> arguments;
  for (size_t i = 1; i < n; ++i) arguments.push_back(list[i]);
  MemberCall(*name, arguments);
}

void QoScirptBehaviour::MemberCallEx(std::string_view text) {
  core::Logger::LogWarning(std::string(LogText::kMemberCallEx) + std::string(text));
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t plus = text.find('+', start);
    // Splits at each plus sign: "Open+3+a" gives "Open", "3" and "a", which calls Open with the
    // texts "3" and "a"; digits are not turned into numbers. "Open+" passes one empty text. At
    // least one piece is added even for an empty text, so pieces[0] below is valid.
    pieces.emplace_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  if (pieces.size() > static_cast<size_t>(kMaxTextPieces)) return;
  std::vector<core::Value> arguments;
  for (size_t i = 1; i < pieces.size(); ++i) arguments.emplace_back(pieces[i]);
  MemberCall(pieces[0], arguments);
}

// The routine keeps its own copy of the arguments but only a view of the name, so the name's
// characters must outlive the wait. That is why MemberCallDelayed interns it first.
engine::Routine QoScirptBehaviour::DelayedCall(std::string_view name, core::CallArguments arguments, float delay) {
  co_await engine::Wait(delay);
  MemberCall(name, arguments.values());
}

void QoScirptBehaviour::MemberCallDelayed(std::string_view name, core::CallArguments arguments, float delay) {
  // One fewer than MemberCall allows, because the delay counts as the tenth argument.
  if (arguments.size() > static_cast<size_t>(kMaxArguments - 1)) return;
  if (gameObject() && gameObject()->activeInHierarchy() && isActiveAndEnabled()) {
    StartRoutine(DelayedCall(core::InternName(name), arguments, delay));
    return;
  }
  // An inactive panel cannot run routines: the entry object waits and calls only if the panel is back by then.
  if (app::QoMain* main = app::QoMain::instance.Get()) {
    main->CallLater(this, name, arguments, delay);
  } else {
    core::Logger::LogWarning("MemberCallDelayed " + std::string(name) + ": no entry object, call dropped");
  }
}

// Tries the behaviour's own messages, then the bound class, then the base component. A class
// member named like one of the four messages is therefore not looked up directly by this method.
bool QoScirptBehaviour::InvokeMember(std::string_view name, std::span<const core::Value> arguments,
                                     core::Value& result) {
  result = core::Value();
  // A missing or non-text first argument is read as an empty text.
  const auto text = [&]() -> std::string {
    return !arguments.empty() && arguments[0].IsString() ? arguments[0].AsString() : std::string();
  };
  if (name == Message::kMemberCallEx) {
    MemberCallEx(text());
    return true;
  }
  if (name == Message::kOnClickMessage) {
    OnClickMessage(text());
    return true;
  }
  if (name == Message::kSave) {
    Save();
    return true;
  }
  if (name == Hook::kOnServerReply) {
    OnServerReply(arguments.empty() ? core::Value() : arguments[0]);
    return true;
  }
  if (instanceHelper_) {
    bool called = false;
    auto value = instanceHelper_->MemberCall(name, arguments, &called);
    // The flag separates "no such member" from "the member ran and failed". A failure is logged
    // and still counts as handled with a null result, so the base class is asked only when nothing
    // was called.
    if (called) {
      if (value)
        result = *value;
      else
        core::LogError(value.error());
      return true;
    }
  }
  return engine::Component::InvokeMember(name, arguments, result);
}

}  // namespace ui
