// The host type building blocks, the second keywords of the text and 16-bit unsigned types, and the container
// instances scripts name.
#include "ui/HostTypes.h"

#include <deque>
#include <map>
#include <mutex>

#include "core/Logger.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "script/StandardTypes.h"

namespace ui::host {

namespace {

// Builds native type descriptors for the host type tables and converts values between script and
// engine form. The New functions put a descriptor into one process-wide store and return a
// reference, to which methods can then be added; RegisterAll or RegisterMissing enters descriptors
// into an environment under their keywords. A descriptor is made once and can serve many
// environments, while registration is repeated for each. Second keywords need the standard types
// to be present, and containers need their element types, which sets the order of the calls.
std::mutex& StorageGuard() {
  static std::mutex guard;
  return guard;
}
// A deque because emplace_back leaves existing elements where they are: references handed out
// earlier, and base pointers to them, stay valid as the store grows. A vector would move them.
std::deque<NativeType>& Storage() {
  static std::deque<NativeType> storage;  // process-wide, like every native type
  return storage;
}

// Does nothing if the environment does not know the existing keyword, so the original has to be
// registered first.
void Alias(script::QXqo_Environment& env, const std::string& existing, const std::string& keyword) {
  if (script::IQXqo_Type* original = env.GetTypeByKeyword(existing))
    env.RegType(std::make_shared<KeywordAlias>(original, keyword));
}

// Container instances by keyword; the environment makes each from its generic list and map definitions and its
// array rule, as it would on first use.
constexpr const char* kContainers[] = {
    // One-dimensional arrays.
    "int[]",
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
    // Lists.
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
    // Maps.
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
    // Entries of maps, as foreach hands them out.
    "KeyValuePair<int,int>",
    "KeyValuePair<string,string>",
    "KeyValuePair<int,string>",
    "KeyValuePair<string,int>",
    "KeyValuePair<int,object>",
};

}  // namespace

void RegisterAll(script::QXqo_Environment& env, const Registrations& registrations) {
  for (const auto& [type, keyword] : registrations) env.RegType(script::RegHelper_Type::MakeType(type, keyword));
}

NativeType& NewClass(std::string name, const NativeType* base, NativeType::Kind kind) {
  std::lock_guard lock(StorageGuard());
  return Storage().emplace_back(std::move(name), "Qo", kind, base);
}

NativeType& NewStandIn(std::string keyword, const NativeType* base) {
  return NewClass(std::move(keyword), base);
}

// Values follow the position in the list, from 0: for names A, B, C the static getter get_B
// returns 1. Inserting a name in the middle therefore renumbers those after it. Each getter
// captures its own copy of the number.
NativeType& NewEnum(std::string keyword, std::initializer_list<const char*> names) {
  NativeType& type = NewClass(std::move(keyword), script::types::Object(), NativeType::Kind::Enum);
  int32_t value = 0;
  for (const char* name : names) {
    Static(type, std::string("get_") + name, &type, {}, [value](Args) { return core::Value(value); });
    ++value;
  }
  return type;
}

// Unlike RegisterAll, leaves a keyword alone if the environment already knows it, so an earlier,
// fuller registration is not replaced.
void RegisterMissing(script::QXqo_Environment& env, const Registrations& registrations) {
  for (const auto& [type, keyword] : registrations)
    if (!env.GetTypeByKeywordQuiet(keyword)) env.RegType(script::RegHelper_Type::MakeType(type, keyword));
}

// Describes a delegate whose Invoke takes one argument, or none if argument is null. Its body does
// nothing and returns an empty value. The lock covers only the append to the store, not the adding
// of Invoke.
NativeType& NewCallback(std::string name, std::string nameSpace, const NativeType* argument) {
  NativeType* type = nullptr;
  {
    std::lock_guard lock(StorageGuard());
    type = &Storage().emplace_back(std::move(name), std::move(nameSpace), NativeType::Kind::Delegate,
                                   script::types::DelegateBase());
  }
  std::vector<P> parameters;
  if (argument) parameters.push_back(P(argument));
  Add(*type, "Invoke", false, nullptr, std::move(parameters), [](Args) { return core::Value(); });
  return *type;
}

// Returns null for a keyword that is not a standard delegate. The map is filled on the first call
// and keeps only descriptor pointers; these must outlive the scratch environment, which is gone
// once the map is built.
const NativeType* StandardCallback(const std::string& keyword) {
  // The interpreter's standard registration owns these; a scratch environment shows its descriptors once.
  static const std::map<std::string, const NativeType*> callbacks = [] {
    std::map<std::string, const NativeType*> found;
    script::QXqo_Environment scratch;
    script::RegisterStandardTypes(scratch);
    for (const auto& type : scratch.ownedTypes()) {
      auto* described = dynamic_cast<script::RegHelper_Type*>(type.get());
      if (described && described->nativeType() && described->nativeType()->IsDelegate())
        found[type->keyword()] = described->nativeType();
    }
    return found;
  }();
  auto it = callbacks.find(keyword);
  return it == callbacks.end() ? nullptr : it->second;
}

void Add(NativeType& type, std::string name, bool isStatic, const NativeType* returns, std::vector<P> parameters,
         std::function<core::Value(Args)> invoke) {
  type.AddMethod(script::NativeMethod{std::move(name), isStatic, returns, std::move(parameters), std::move(invoke)});
}

// These four converters give a default instead of failing: 0, an empty string or false.
float F(const core::Value& v) {
  return static_cast<float>(v.ToDouble().value_or(0));
}
int32_t I(const core::Value& v) {
  return v.ToInt32().value_or(0);
}
// A number is not turned into text; anything but a string gives an empty one.
std::string S(const core::Value& v) {
  return v.IsString() ? v.AsString() : std::string();
}
// Only a real bool counts, so the number 1 gives false.
bool B(const core::Value& v) {
  return v.IsBool() && v.AsBool();
}

// Needs at least two elements, otherwise the result is a default vector. The list 3, 4 becomes (3,
// 4, 0); elements after the third are ignored.
engine::Vector3 ToVector(const core::Value& v) {
  if (!v.IsList() || v.AsList().size() < 2) return {};
  const auto& l = v.AsList();
  return {F(l[0]), F(l[1]), l.size() > 2 ? F(l[2]) : 0.0f};
}
core::Value FromVector(engine::Vector3 v) {
  return core::Value(core::ValueList{core::Value(v.x), core::Value(v.y), core::Value(v.z)});
}
// Fewer than three elements, or no list, gives white. The list 1, 0, 0 becomes opaque red, since a
// missing alpha counts as 1.
engine::render::Color ToColor(const core::Value& v) {
  if (!v.IsList() || v.AsList().size() < 3) return engine::render::Color::White();
  const auto& l = v.AsList();
  return {F(l[0]), F(l[1]), F(l[2]), l.size() > 3 ? F(l[3]) : 1.0f};
}
core::Value FromColor(const engine::render::Color& c) {
  return core::Value(core::ValueList{core::Value(c.r), core::Value(c.g), core::Value(c.b), core::Value(c.a)});
}

void RegisterCoreHostTypes(script::QXqo_Environment& env) {
  Alias(env, "string", "String");
  Alias(env, "string", "string");
  Alias(env, "ushort", "UInt16");
}

// Container instances need the element types of every table, so they come after the others.
void RegisterContainerHostTypes(script::QXqo_Environment& env) {
  for (const char* keyword : kContainers) {
    // An array of a class the layers above register (a skeleton renderer) is made once they have.
    const std::string_view text(keyword);
    // For "GameObject[]" the element keyword is "GameObject". The skip is silent, while a list or
    // map that cannot be made reaches the warning below and the loop goes on.
    if (text.ends_with("[]") && !env.GetTypeByKeywordQuiet(std::string(text.substr(0, text.size() - 2)))) continue;
    if (!env.GetTypeByKeyword(keyword))
      core::Logger::LogWarning(std::string("host container type not made: ") + keyword);
  }
  // Two-dimensional arrays, by their element's keyword.
  for (const char* element : {"int", "float", "QoScirptBehaviour"}) {
    script::IQXqo_Type* type = env.GetTypeByKeywordQuiet(element);
    const NativeType* native = type && type->type() ? type->type()->type() : nullptr;
    // The element's descriptor is needed to build the rank 2 array; without one the element is
    // skipped. The keyword has a space before the brackets, as in "int [,]".
    if (native)
      env.RegType(script::RegHelper_Type::MakeType(NativeType::MakeArray(native, 2), std::string(element) + " [,]"));
  }
}

}  // namespace ui::host
