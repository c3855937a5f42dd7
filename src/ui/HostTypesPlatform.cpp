// Stand-ins for the platform types scripts may name that this engine has no class for: engine types (maths
// values, rendering, physics, input, device information), the skeletal runtime's data classes, the class library's
// date, collections, files and threads, and the push-service bridge. Value types and pure functions get working
// members; device and rendering types are names with fixed desktop answers; files and threads are names only, so
// that a downloaded script can neither open a file nor start a thread of its own (worker tasks are
// ScriptThreadTask's).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Clock.h"
#include "core/Logger.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "script/StandardTypes.h"
#include "ui/HostTypes.h"
#include "ui/ScriptBindings.h"

namespace ui::host {

namespace {

const NativeType* BaseOr(std::string_view className) {
  const NativeType* bound = className.empty() ? nullptr : BoundType(className);
  return bound ? bound : script::types::Object();
}

core::Value Numbers(std::initializer_list<float> parts) {
  core::ValueList list;
  for (float p : parts) list.push_back(core::Value(p));
  return core::Value(std::move(list));
}
core::Value Part(const core::Value& v, size_t index) {
  return core::Value(v.IsList() && index < v.AsList().size() ? F(v.AsList()[index]) : 0.0f);
}

// What a log line shows of a value: its text, its number or its truth.
std::string Shown(const core::Value& v) {
  if (v.IsString()) return v.AsString();
  if (v.IsBool()) return v.AsBool() ? "True" : "False";
  if (auto number = v.ToDouble()) {
    const double d = *number;
    return d == std::floor(d) && std::fabs(d) < 1e15 ? std::to_string(static_cast<int64_t>(d)) : std::to_string(d);
  }
  return v.IsNull() ? "null" : "<object>";
}

void AddValueMembers(NativeType& vector4, NativeType& quaternion) {
  const NativeType* f = script::types::Float();
  Static(vector4, ".ctor", &vector4, {P(f), P(f), P(f), P(f)}, [](Args a) {
    return Numbers({F(a[0]), F(a[1]), F(a[2]), F(a[3])});
  });
  Static(quaternion, "get_identity", &quaternion, {}, [](Args) { return Numbers({0, 0, 0, 1}); });
  // From angles in degrees about x, then y, then z.
  Static(quaternion, "Euler", &quaternion, {P(f), P(f), P(f)}, [](Args a) {
    const double k = std::numbers::pi / 360.0;
    const double cx = std::cos(F(a[0]) * k), sx = std::sin(F(a[0]) * k);
    const double cy = std::cos(F(a[1]) * k), sy = std::sin(F(a[1]) * k);
    const double cz = std::cos(F(a[2]) * k), sz = std::sin(F(a[2]) * k);
    return Numbers({static_cast<float>(sx * cy * cz + cx * sy * sz), static_cast<float>(cx * sy * cz - sx * cy * sz),
                    static_cast<float>(cx * cy * sz - sx * sy * cz), static_cast<float>(cx * cy * cz + sx * sy * sz)});
  });
  for (NativeType* type : {&vector4, &quaternion})
    for (auto [name, index] : {std::pair{"x", 0}, {"y", 1}, {"z", 2}, {"w", 3}})
      Add(*type, std::string("get_") + name, false, f, {}, [index = index](Args a) { return Part(a[0], index); });
}

void AddMathMembers(NativeType& maths) {
  const NativeType* f = script::types::Float();
  const NativeType* i = script::types::Int();
  auto unary = [&](const char* name, float (*op)(float)) {
    Static(maths, name, f, {P(f)}, [op](Args a) { return core::Value(op(F(a[0]))); });
  };
  unary("Abs", [](float x) { return std::fabs(x); });
  unary("Sqrt", [](float x) { return std::sqrt(x); });
  unary("Sin", [](float x) { return std::sin(x); });
  unary("Cos", [](float x) { return std::cos(x); });
  unary("Floor", [](float x) { return std::floor(x); });
  unary("Ceil", [](float x) { return std::ceil(x); });
  unary("Clamp01", [](float x) { return std::clamp(x, 0.0f, 1.0f); });
  Static(maths, "Clamp", f, {P(f), P(f), P(f)},
         [](Args a) { return core::Value(std::max(F(a[1]), std::min(F(a[2]), F(a[0])))); });
  Static(maths, "Clamp", i, {P(i), P(i), P(i)},
         [](Args a) { return core::Value(std::max(I(a[1]), std::min(I(a[2]), I(a[0])))); });
  Static(maths, "Lerp", f, {P(f), P(f), P(f)},
         [](Args a) { return core::Value(F(a[0]) + (F(a[1]) - F(a[0])) * std::clamp(F(a[2]), 0.0f, 1.0f)); });
  Static(maths, "Max", f, {P(f), P(f)}, [](Args a) { return core::Value(std::max(F(a[0]), F(a[1]))); });
  Static(maths, "Min", f, {P(f), P(f)}, [](Args a) { return core::Value(std::min(F(a[0]), F(a[1]))); });
  // Saturating: a value beyond the int range reads as its end.
  auto toInt = [](double x) {
    if (std::isnan(x)) return int32_t{0};
    return static_cast<int32_t>(std::clamp(x, double{INT32_MIN}, double{INT32_MAX}));
  };
  Static(maths, "FloorToInt", i, {P(f)}, [toInt](Args a) { return core::Value(toInt(std::floor(F(a[0])))); });
  Static(maths, "CeilToInt", i, {P(f)}, [toInt](Args a) { return core::Value(toInt(std::ceil(F(a[0])))); });
  Static(maths, "RoundToInt", i, {P(f)}, [toInt](Args a) { return core::Value(toInt(std::nearbyint(F(a[0])))); });
  Static(maths, "get_PI", f, {}, [](Args) { return core::Value(std::numbers::pi_v<float>); });
  Static(maths, "get_Deg2Rad", f, {}, [](Args) { return core::Value(std::numbers::pi_v<float> / 180.0f); });
  Static(maths, "get_Rad2Deg", f, {}, [](Args) { return core::Value(180.0f / std::numbers::pi_v<float>); });
}

void AddLogMembers(NativeType& log) {
  const NativeType* o = script::types::Object();
  Static(log, "Log", nullptr, {P(o)}, [](Args a) {
    core::Logger::Log(Shown(a[0]));
    return core::Value();
  });
  Static(log, "LogWarning", nullptr, {P(o)}, [](Args a) {
    core::Logger::LogWarning(Shown(a[0]));
    return core::Value();
  });
  Static(log, "LogError", nullptr, {P(o)}, [](Args a) {
    core::Logger::LogError(Shown(a[0]));
    return core::Value();
  });
}

// The desktop host has no touch screen or keyboard reader of its own: input reaches panels through the event
// system, so scripts polling it see nothing pressed.
void AddInputMembers(NativeType& input) {
  const NativeType* b = script::types::Bool();
  const NativeType* s = script::types::String();
  const NativeType* i = script::types::Int();
  for (const char* name : {"GetKey", "GetKeyDown", "GetKeyUp"})
    Static(input, name, b, {P(s)}, [](Args) { return core::Value(false); });
  for (const char* name : {"GetMouseButton", "GetMouseButtonDown", "GetMouseButtonUp"})
    Static(input, name, b, {P(i)}, [](Args) { return core::Value(false); });
  Static(input, "get_touchCount", i, {}, [](Args) { return core::Value(0); });
  Static(input, "get_mousePosition", Vector3Type(), {}, [](Args) { return FromVector({0, 0, 0}); });
}

void AddDeviceMembers(NativeType& device) {
  const NativeType* s = script::types::String();
  const NativeType* i = script::types::Int();
  Static(device, "get_deviceModel", s, {}, [](Args) { return core::Value("desktop"); });
  Static(device, "get_operatingSystem", s, {}, [](Args) { return core::Value("desktop"); });
  Static(device, "get_systemMemorySize", i, {}, [](Args) { return core::Value(4096); });
  Static(device, "get_supportsVibration", script::types::Bool(), {}, [](Args) { return core::Value(false); });
}

// A pause a routine yields; the routine host reads its seconds.
void AddWaitMembers(NativeType& wait) {
  const NativeType* f = script::types::Float();
  Static(wait, ".ctor", &wait, {P(f)}, [](Args a) { return core::Value(F(a[0])); });
  Add(wait, "get_seconds", false, f, {}, [](Args a) { return core::Value(F(a[0])); });
}

// A finished operation: content here loads at once.
void AddOperationMembers(NativeType& operation) {
  Add(operation, "get_isDone", false, script::types::Bool(), {}, [](Args) { return core::Value(true); });
  Add(operation, "get_progress", false, script::types::Float(), {}, [](Args) { return core::Value(1.0f); });
}

// The fields of an HTTP form, in the order they were added.
void AddFormMembers(NativeType& form) {
  const NativeType* s = script::types::String();
  Static(form, ".ctor", &form, {}, [](Args) { return core::Value::MakeMap(); });
  Add(form, "AddField", false, nullptr, {P(s), P(s)}, [](Args a) {
    if (a[0].IsMap()) a[0].AsMap().Set(core::MapKey(S(a[1])), a[2]);
    return core::Value();
  });
}

// Dates as ticks (100 ns since 0001-01-01), read from the world's clock: tests move it, nothing reads the
// system time directly. Now is the clock's local time, UtcNow its universal time.
void AddDateMembers(NativeType& date, const NativeType* dayOfWeek) {
  const NativeType* i = script::types::Int();
  const NativeType* l = script::types::Long();
  const NativeType* d = script::types::Double();
  auto ticks = [](const core::Value& v) { return v.ToInt64().value_or(0); };
  Static(date, ".ctor", &date,
         {P(i), P(i), P(i), P(i, true, core::Value(0)), P(i, true, core::Value(0)), P(i, true, core::Value(0))},
         [](Args a) {
           const int64_t made = core::FromCivil(I(a[0]), I(a[1]), I(a[2]), a.size() > 3 ? I(a[3]) : 0,
                                                a.size() > 4 ? I(a[4]) : 0, a.size() > 5 ? I(a[5]) : 0);
           if (made < 0) script::FailArgument("a date out of range");
           return core::Value(made);
         });
  Static(date, "get_Now", &date, {}, [](Args) {
    const core::WallClock& clock = core::WallClock::Default();
    const int64_t utc = clock.NowUtcTicks();
    return core::Value(utc + clock.LocalOffsetTicks(utc));
  });
  Static(date, "get_UtcNow", &date, {}, [](Args) { return core::Value(core::WallClock::Default().NowUtcTicks()); });
  Add(date, "get_Ticks", false, l, {}, [ticks](Args a) { return core::Value(ticks(a[0])); });
  using Field = int (*)(const core::CivilTime&);
  const std::pair<const char*, Field> fields[] = {
      {"Year", [](const core::CivilTime& c) { return c.year; }},
      {"Month", [](const core::CivilTime& c) { return c.month; }},
      {"Day", [](const core::CivilTime& c) { return c.day; }},
      {"Hour", [](const core::CivilTime& c) { return c.hour; }},
      {"Minute", [](const core::CivilTime& c) { return c.minute; }},
      {"Second", [](const core::CivilTime& c) { return c.second; }},
  };
  for (const auto& [name, field] : fields)
    Add(date, std::string("get_") + name, false, i, {},
        [ticks, field = field](Args a) { return core::Value(field(core::ToCivil(ticks(a[0])))); });
  Add(date, "get_DayOfWeek", false, dayOfWeek, {},
      [ticks](Args a) { return core::Value(core::ToCivil(ticks(a[0])).day_of_week); });
  auto adding = [&](const char* name, int64_t unit) {
    Add(date, name, false, &date, {P(d)}, [ticks, unit](Args a) {
      const double added = a[1].ToDouble().value_or(0) * static_cast<double>(unit);
      const double sum = static_cast<double>(ticks(a[0])) + added;
      if (!(sum >= 0 && sum <= static_cast<double>(core::Ticks::kMax))) script::FailArgument("a date out of range");
      return core::Value(static_cast<int64_t>(sum));
    });
  };
  adding("AddSeconds", core::Ticks::kPerSecond);
  adding("AddMinutes", core::Ticks::kPerMinute);
  adding("AddHours", core::Ticks::kPerHour);
  adding("AddDays", core::Ticks::kPerDay);
  Add(date, "ToString", false, script::types::String(), {},
      [ticks](Args a) { return core::Value(core::FormatDateTime(ticks(a[0]))); });
}

void AddPushMembers(NativeType& push) {
  // No push service on the desktop: registering does nothing and no token is ever issued.
  Static(push, "Init", nullptr, {}, [](Args) { return core::Value(); });
  Static(push, "get_registrationId", script::types::String(), {}, [](Args) { return core::Value(""); });
}

// A map kept in the order of its keys (numbers by value, texts by their bytes), re-sorted after each insertion.
void SortByKey(core::ValueMap& map) {
  std::vector<std::pair<core::MapKey, core::Value>> entries;
  entries.reserve(map.size());
  for (const auto& [key, value] : map) entries.emplace_back(key, value);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    if (a.first.IsInt() != b.first.IsInt()) return a.first.IsInt();
    return a.first.IsInt() ? a.first.AsInt() < b.first.AsInt() : a.first.ToString() < b.first.ToString();
  });
  map.Clear();
  for (auto& [key, value] : entries) map.Set(std::move(key), std::move(value));
}

// The sorted map of its key and value keywords: the members of a dictionary of the same arguments, its
// insertions keeping the keys in order.
NativeType& SortedMap(const std::string& keyword, const char* key, const char* value) {
  auto element = [](std::string_view name) -> const NativeType* {
    if (name == "int") return script::types::Int();
    if (name == "string") return script::types::String();
    if (name == "float") return script::types::Float();
    return script::types::Object();
  };
  const NativeType* k = element(key);
  const NativeType* v = element(value);
  const NativeType* dictionary = NativeType::MakeGeneric(script::types::Dictionary(), {k, v});
  NativeType& sorted = NewStandIn(keyword);
  for (const script::NativeMethod& method : dictionary->methods())
    if (method.name != ".ctor" && method.name != "Add" && method.name != "set_Item") sorted.AddMethod(method);
  Static(sorted, ".ctor", &sorted, {}, [dictionary](Args) { return script::types::NewMap(dictionary); });
  Add(sorted, "Add", false, nullptr, {P(k), P(v)}, [dictionary](Args a) {
    if (script::DictionaryContains(a[0], a[1])) script::FailArgument("an item with that key has already been added");
    script::DictionarySet(a[0], a[1], a[2]);
    SortByKey(a[0].AsMap());
    return core::Value();
  });
  Add(sorted, "set_Item", false, nullptr, {P(k), P(v)}, [](Args a) {
    script::DictionarySet(a[0], a[1], a[2]);
    SortByKey(a[0].AsMap());
    return core::Value();
  });
  return sorted;
}

// A first-in first-out queue of any values.
void AddQueueMembers(NativeType& queue, const NativeType* element) {
  Static(queue, ".ctor", &queue, {}, [](Args) { return core::Value::MakeList(); });
  Add(queue, "Enqueue", false, nullptr, {P(element)}, [](Args a) {
    a[0].AsList().push_back(a[1]);
    return core::Value();
  });
  Add(queue, "Dequeue", false, element, {}, [](Args a) {
    core::ValueList& list = a[0].AsList();
    if (list.empty()) script::FailArgument("the queue is empty");
    core::Value first = list[0];
    list.erase(0);
    return first;
  });
  Add(queue, "get_Count", false, script::types::Int(), {},
      [](Args a) { return core::Value(static_cast<int32_t>(a[0].AsList().size())); });
}

const Registrations& PlatformStandIns() {
  static const Registrations registrations = [] {
    Registrations r;
    auto standIn = [&r](const char* keyword, std::string_view base = {}) -> NativeType& {
      NativeType& type = NewStandIn(keyword, BaseOr(base));
      r.emplace_back(&type, keyword);
      return type;
    };
    auto enumeration = [&r](const char* keyword, std::initializer_list<const char*> names) -> const NativeType* {
      r.emplace_back(&NewEnum(keyword, names), keyword);
      return r.back().first;
    };

    // Engine: maths values, scene parts and rendering.
    NativeType& vector4 = standIn("Vector4");
    NativeType& quaternion = standIn("Quaternion");
    AddValueMembers(vector4, quaternion);
    for (const char* value : {"Matrix4x4", "Ray", "RaycastHit", "Ray2D", "RaycastHit2D"}) standIn(value);
    // Scene objects carry their own position, scale and angles here: the transform is a name.
    standIn("Object");  // the engine's object base; scene objects and components are GameObject and Component
    for (const char* part : {"Behaviour", "Transform", "Renderer", "MeshRenderer", "Camera", "AudioListener",
                             "ParticleSystem", "ParticleSystemRenderer", "Rigidbody", "Rigidbody2D"})
      standIn(part, "Component");
    for (const char* asset :
         {"Material", "Shader", "Texture", "Texture2D", "Texture3D", "RenderTexture", "Sprite", "Mesh", "AnimationClip",
          "ContentPackage", "BuiltinResources", "Caching", "Touch", "Event", "Collision", "Collision2D"})
      standIn(asset);
    const NativeType* textAsset = &standIn("TextAsset");
    enumeration("TextureFormat",
                {"Alpha8", "RGB24", "RGBA32", "ARGB32", "RGB565", "RGBA4444", "ETC_RGB4", "PVRTC_RGB4", "PVRTC_RGBA4"});
    enumeration("RenderTextureFormat", {"ARGB32", "Depth", "ARGBHalf", "RGB565", "ARGB4444", "Default"});
    enumeration("TextureWrapMode", {"Repeat", "Clamp"});
    enumeration("TouchPhase", {"Began", "Moved", "Stationary", "Ended", "Canceled"});
    enumeration("EventType", {"MouseDown", "MouseUp", "MouseMove", "MouseDrag", "KeyDown", "KeyUp", "ScrollWheel",
                              "Repaint", "Layout"});
    enumeration("RuntimePlatform", {"WindowsPlayer", "OSXPlayer", "LinuxPlayer", "Android", "IPhonePlayer"});
    enumeration("SystemLanguage",
                {"Chinese", "ChineseSimplified", "ChineseTraditional", "English", "Japanese", "Korean", "Unknown"});
    enumeration("NetworkReachability",
                {"NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork"});
    enumeration("ScreenOrientation",
                {"Unknown", "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "AutoRotation"});
    enumeration("ForceMode", {"Force", "Acceleration", "Impulse", "VelocityChange"});
    enumeration("PrimitiveType", {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"});
    AddInputMembers(standIn("Input"));
    AddDeviceMembers(standIn("SystemInfo"));
    AddWaitMembers(standIn("WaitForSeconds"));
    AddOperationMembers(standIn("AsyncOperation"));
    AddFormMembers(standIn("WebForm"));
    AddLogMembers(standIn("Debug"));
    AddMathMembers(standIn("Mathf"));

    // The skeletal runtime's data classes, under its namespace (its Animation is not the engine's).
    for (const char* data :
         {"Anim.Skeleton", "Anim.Bone", "Anim.Slot", "Anim.SlotData", "Anim.Skin", "Anim.SkeletonData",
          "Anim.Animation", "Anim.AnimationState", "Anim.AnimationStateData", "Anim.TrackEntry", "Anim.Event",
          "Anim.EventData", "Anim.AtlasAsset", "Anim.SkeletonDataAsset"})
      standIn(data);
    enumeration("Anim.AttachmentType", {"Region", "Mesh", "SkinnedMesh", "BoundingBox"});
    enumeration("Anim.Format", {"Alpha", "Intensity", "LuminanceAlpha", "RGB565", "RGBA4444", "RGB888", "RGBA8888"});
    for (const char* component : {"SkeletonUtility", "SkeletonUtilityBone"}) standIn(component, "Component");

    // The class library.
    const NativeType* dayOfWeek =
        enumeration("DayOfWeek", {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
    AddDateMembers(standIn("DateTime"), dayOfWeek);
    standIn("IEnumerator");
    standIn("ByteBuffer");
    enumeration("FileMode", {"CreateNew", "Create", "Open", "OpenOrCreate", "Truncate", "Append"});
    enumeration("FileAccess", {"Read", "Write", "ReadWrite"});
    for (const char* namesOnly : {"FileStream", "Thread"}) standIn(namesOnly);

    AddPushMembers(standIn("PushServiceBridge"));

    // Containers the interpreter has no definition of: sorted maps, the interpreter's read-only lists (names
    // only, as their elements are) and a queue of text assets.
    for (auto [key, value] : {std::pair{"int", "int"},
                              {"string", "string"},
                              {"int", "string"},
                              {"string", "int"},
                              {"int", "object"},
                              {"string", "object"},
                              {"int", "float"}}) {
      const std::string keyword = std::string("SortedDictionary<") + key + "," + value + ">";
      r.emplace_back(&SortedMap(keyword, key, value), keyword);
    }
    standIn("IReadOnlyList<IQXqo_Type>");
    standIn("IReadOnlyList<Token>");
    NativeType& queue = standIn("Queue<TextAsset>");
    AddQueueMembers(queue, textAsset);
    return r;
  }();
  return registrations;
}

// A hash table's member table: the untyped dictionary's, except that `new Hashtable()` makes an empty one (the
// dictionary refuses keys of type object at construction; a hash table checks each key as it is stored, strings
// and integers being what a map holds).
class HashtableFunctions final : public script::IQXqo_TypeFunction {
 public:
  HashtableFunctions(script::IQXqo_TypeFunction* original, script::TypeHandle type) : o_(original), type_(type) {}
  script::ValuePtr New(script::QXqo_Content& content, const std::vector<script::ValuePtr>& params) override {
    if (params.empty() && type_) return script::MakeValue(type_, script::types::NewMap(type_->type()));
    return o_->New(content, params);
  }
  script::ValuePtr StaticCall(script::QXqo_Content& c, const std::string& name,
                              const std::vector<script::ValuePtr>& params) override {
    return o_->StaticCall(c, name, params);
  }
  script::ValuePtr StaticValueGet(script::QXqo_Content& c, const std::string& name) override {
    return o_->StaticValueGet(c, name);
  }
  bool StaticValueSet(script::QXqo_Content& c, const std::string& name, const core::Value& value) override {
    return o_->StaticValueSet(c, name, value);
  }
  bool hasMemberCall(const std::string& name) override { return o_->hasMemberCall(name); }
  script::ValuePtr MemberCall(script::QXqo_Content& c, const core::Value& self, const std::string& name,
                              const std::vector<script::ValuePtr>& params) override {
    return o_->MemberCall(c, self, name, params);
  }
  script::ValuePtr MemberValueGet(script::QXqo_Content& c, const core::Value& self, const std::string& name) override {
    return o_->MemberValueGet(c, self, name);
  }
  const script::NativeMethod* InstanceGetter(const std::string& name) override { return o_->InstanceGetter(name); }
  bool MemberValueSet(script::QXqo_Content& c, const core::Value& self, const std::string& name,
                      const core::Value& value) override {
    return o_->MemberValueSet(c, self, name, value);
  }
  script::ValuePtr IndexGet(script::QXqo_Content& c, const core::Value& self, const core::Value& key) override {
    return o_->IndexGet(c, self, key);
  }
  void IndexSet(script::QXqo_Content& c, const core::Value& self, const core::Value& key,
                const core::Value& value) override {
    o_->IndexSet(c, self, key, value);
  }
  script::ValuePtr StaticCallWithCache(script::QXqo_Content& c, const std::string& name,
                                       const std::vector<script::ValuePtr>& params,
                                       script::MethodCache& cache) override {
    return o_->StaticCallWithCache(c, name, params, cache);
  }
  script::ValuePtr StaticCallCache(script::QXqo_Content& c, const std::vector<script::ValuePtr>& params,
                                   script::MethodCache& cache) override {
    return o_->StaticCallCache(c, params, cache);
  }
  script::ValuePtr MemberCallWithCache(script::QXqo_Content& c, const core::Value& self, const std::string& name,
                                       const std::vector<script::ValuePtr>& params,
                                       script::MethodCache& cache) override {
    return o_->MemberCallWithCache(c, self, name, params, cache);
  }
  script::ValuePtr MemberCallCache(script::QXqo_Content& c, const core::Value& self,
                                   const std::vector<script::ValuePtr>& params, script::MethodCache& cache) override {
    return o_->MemberCallCache(c, self, params, cache);
  }

 private:
  script::IQXqo_TypeFunction* o_;
  script::TypeHandle type_;
};

class HashtableKeyword final : public KeywordAlias {
 public:
  explicit HashtableKeyword(script::IQXqo_Type* dictionary)
      : KeywordAlias(dictionary, "Hashtable"), functions_(dictionary->function(), dictionary->type()) {}
  script::IQXqo_TypeFunction* function() override { return &functions_; }

 private:
  HashtableFunctions functions_;
};

// The untyped collections are the interpreter's own: a hash table is what a JSON object reads as, an array list
// a list of any values.
void AliasCollections(script::QXqo_Environment& env) {
  if (!env.GetTypeByKeywordQuiet("Hashtable"))
    if (script::IQXqo_Type* dictionary = env.GetTypeByKeyword("Dictionary<object,object>"))
      env.RegType(std::make_shared<HashtableKeyword>(dictionary));
  if (!env.GetTypeByKeywordQuiet("ArrayList"))
    if (script::IQXqo_Type* list = env.GetTypeByKeyword("List<object>"))
      env.RegType(std::make_shared<KeywordAlias>(list, "ArrayList"));
}

}  // namespace

void RegisterPlatformHostTypes(script::QXqo_Environment& env) {
  RegisterMissing(env, PlatformStandIns());
  AliasCollections(env);
}

}  // namespace ui::host
