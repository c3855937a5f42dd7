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

std::mutex& StorageGuard() {
  static std::mutex guard;
  return guard;
}
std::deque<NativeType>& Storage() {
  static std::deque<NativeType> storage;  // process-wide, like every native type
  return storage;
}

// A second keyword for a descriptor the environment already has: every operation is the original's.
class KeywordAlias final : public script::IQXqo_Type {
 public:
  KeywordAlias(script::IQXqo_Type* original, std::string keyword) : original_(original), keyword_(std::move(keyword)) {}
  const std::string& keyword() const override { return keyword_; }
  std::string _namespace() const override { return original_->_namespace(); }
  script::TypeHandle type() const override { return original_->type(); }
  core::Value DefValue() const override { return original_->DefValue(); }
  script::ExprPtr MakeValue(const core::Value& value) const override { return original_->MakeValue(value); }
  core::Value ConvertTo(script::QXqo_Content& content, const core::Value& src, script::TypeHandle target) override {
    return original_->ConvertTo(content, src, target);
  }
  core::Value Math2Value(script::QXqo_Content& content, char code, const core::Value& left,
                         const script::ScriptValue& right, script::TypeHandle& returntype) override {
    return original_->Math2Value(content, code, left, right, returntype);
  }
  bool MathLogic(script::QXqo_Content& content, script::logictoken code, const core::Value& left,
                 const script::ScriptValue& right) override {
    return original_->MathLogic(content, code, left, right);
  }
  script::IQXqo_TypeFunction* function() override { return original_->function(); }

 private:
  script::IQXqo_Type* original_;
  std::string keyword_;
};

void Alias(script::QXqo_Environment& env, const std::string& existing, const std::string& keyword) {
  if (script::IQXqo_Type* original = env.GetTypeByKeyword(existing))
    env.RegType(std::make_shared<KeywordAlias>(original, keyword));
}

// Container instances by keyword; the environment makes each from its generic list and map definitions and its
// array rule, as it would on first use.
constexpr const char* kContainers[] = {
    "int[]",
    "float[]",
    "string[]",
    "bool[]",
    "byte[]",
    "long[]",
    "double[]",
    "object[]",
    "GameObject[]",
    "UILabel[]",
    "UISprite[]",
    "UITexture[]",
    "DynObject[]",
    "DynNetObject[]",
    "Vector3[]",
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
    "List<UILabel>",
    "List<UISprite>",
    "Dictionary<int,int>",
    "Dictionary<string,string>",
    "Dictionary<int,string>",
    "Dictionary<string,int>",
    "Dictionary<int,object>",
    "Dictionary<string,object>",
    "Dictionary<int,DynObject>",
    "Dictionary<long,DynNetObject>",
    "Dictionary<string,GameObject>",
};

}  // namespace

void RegisterAll(script::QXqo_Environment& env, const Registrations& registrations) {
  for (const auto& [type, keyword] : registrations) env.RegType(script::RegHelper_Type::MakeType(type, keyword));
}

NativeType& NewClass(std::string name, const NativeType* base, NativeType::Kind kind) {
  std::lock_guard lock(StorageGuard());
  return Storage().emplace_back(std::move(name), "Qo", kind, base);
}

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

float F(const core::Value& v) {
  return static_cast<float>(v.ToDouble().value_or(0));
}
int32_t I(const core::Value& v) {
  return v.ToInt32().value_or(0);
}
std::string S(const core::Value& v) {
  return v.IsString() ? v.AsString() : std::string();
}
bool B(const core::Value& v) {
  return v.IsBool() && v.AsBool();
}

engine::Vector3 ToVector(const core::Value& v) {
  if (!v.IsList() || v.AsList().size() < 2) return {};
  const auto& l = v.AsList();
  return {F(l[0]), F(l[1]), l.size() > 2 ? F(l[2]) : 0.0f};
}
core::Value FromVector(engine::Vector3 v) {
  return core::Value(core::ValueList{core::Value(v.x), core::Value(v.y), core::Value(v.z)});
}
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
    if (!env.GetTypeByKeyword(keyword))
      core::Logger::LogWarning(std::string("host container type not made: ") + keyword);
  }
  // Two-dimensional arrays, by their element's keyword.
  for (const char* element : {"int", "float", "QoScirptBehaviour"}) {
    script::IQXqo_Type* type = env.GetTypeByKeywordQuiet(element);
    const NativeType* native = type && type->type() ? type->type()->type() : nullptr;
    if (native)
      env.RegType(script::RegHelper_Type::MakeType(NativeType::MakeArray(native, 2), std::string(element) + " [,]"));
  }
}

}  // namespace ui::host
