// Type handles (interned under one lock), result records and the text form of payloads.
#include "script/Interfaces.h"

#include <charconv>
#include <mutex>
#include <unordered_map>

#include "core/Utf.h"
#include "script/PooledBlocks.h"
#include "script/SType.h"
#include "script/ScriptError.h"

namespace script {

namespace {
// Both Of overloads draw from this one counter, so a native type's handle and a script class's
// handle do not share an id; the first handle made gets 0.
std::atomic<uint32_t> nextHandleId{0};
}  // namespace

void* ScriptValue::operator new(size_t size) {
  return PooledBlocks<sizeof(ScriptValue)>::Take(size);
}

// ScriptValue::Release ends here when the count reaches zero. The pool must be the same
// instantiation as in operator new, so that a block returns to the list it was taken from.
void ScriptValue::operator delete(void* pointer, size_t size) noexcept {
  PooledBlocks<sizeof(ScriptValue)>::Give(pointer, size);
}

namespace {
// A function-local static is built on first use, so a handle requested while other globals are
// still being initialised finds a working lock. The same lock guards the native table, the class
// table and the id order.
std::mutex& HandleLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

const QXType* QXType::Of(const NativeType* type) {
  if (!type) return nullptr;
  // The common path takes no lock. This acquire load pairs with the release store below, so a
  // thread that sees the pointer also sees a fully built handle.
  if (const void* cached = type->handle.load(std::memory_order_acquire)) return static_cast<const QXType*>(cached);
  static std::unordered_map<const NativeType*, std::unique_ptr<QXType>> table;
  std::lock_guard<std::mutex> guard(HandleLock());
  // Two threads can both miss the cached pointer; the second one finds the slot filled and returns
  // the same handle, which keeps comparison by address valid. The unique_ptr keeps that address
  // fixed when the map rehashes.
  auto& slot = table[type];
  if (!slot) slot = std::make_unique<QXType>(type, nullptr, nextHandleId++);
  type->handle.store(slot.get(), std::memory_order_release);
  return slot.get();
}

namespace {
// Handles of live script classes by class, and those of dead ones, kept so that a handle never dangles.
struct ClassHandles {
  std::unordered_map<const SType*, std::unique_ptr<QXType>> live;
  std::vector<std::unique_ptr<QXType>> dead;
};
ClassHandles& ClassHandleTable() {
  static ClassHandles* table = new ClassHandles();  // never destroyed: classes may die during exit
  return *table;
}
constexpr const char* kDroppedClass = "(dropped script class)";
}  // namespace

const QXType* QXType::Of(const SType* stype) {
  if (!stype) return nullptr;
  if (const QXType* cached = stype->handle.load(std::memory_order_acquire)) return cached;
  std::lock_guard<std::mutex> guard(HandleLock());
  auto& slot = ClassHandleTable().live[stype];
  if (!slot) slot = std::make_unique<QXType>(nullptr, stype, nextHandleId++);
  stype->handle.store(slot.get(), std::memory_order_release);
  return slot.get();
}

void QXType::Forget(const SType* stype) {
  if (!stype) return;
  std::lock_guard<std::mutex> guard(HandleLock());
  ClassHandles& table = ClassHandleTable();
  auto found = table.live.find(stype);
  // A class that was never asked for a handle has no entry, and there is nothing to retire.
  if (found == table.live.end()) return;
  found->second->stype_ = nullptr;
  // The handle must move out before the erase, which would otherwise destroy it while records may
  // still point to it.
  table.dead.push_back(std::move(found->second));
  table.live.erase(found);
}

std::string QXType::Name() const {
  // After Forget both pointers are null, so the last alternative is what a retired handle reports.
  return type_ ? type_->Name() : stype_ ? stype_->Name : kDroppedClass;
}
std::string QXType::NameSpace() const {
  return type_ ? type_->NameSpace() : stype_ ? stype_->Namespace : "";
}
std::string QXType::ToString() const {
  return type_ ? type_->FullName() : "Cqo.SType";
}

namespace handles {
// Each of these accessors resolves its handle on the first call and keeps it in a static, so later
// calls do no lookup.
TypeHandle Void() {
  static TypeHandle h = QXType::Of(types::Void());
  return h;
}
TypeHandle Bool() {
  static TypeHandle h = QXType::Of(types::Bool());
  return h;
}
TypeHandle String() {
  static TypeHandle h = QXType::Of(types::String());
  return h;
}
TypeHandle Int() {
  static TypeHandle h = QXType::Of(types::Int());
  return h;
}
TypeHandle Object() {
  static TypeHandle h = QXType::Of(types::Object());
  return h;
}
TypeHandle Var() {
  static TypeHandle h = QXType::Of(types::VarMarker());
  return h;
}
}  // namespace handles

std::string_view LogicTokenName(logictoken code) {
  switch (code) {
    case logictoken::less:
      return "less";
    case logictoken::less_equal:
      return "less_equal";
    case logictoken::more:
      return "more";
    case logictoken::more_equal:
      return "more_equal";
    case logictoken::equal:
      return "equal";
    case logictoken::not_equal:
      return "not_equal";
  }
  // Reached only by a value cast from outside the six enumerators.
  return "unknown";
}

std::string PayloadText(const core::Value& value, TypeHandle type) {
  using K = core::Value::Kind;
  // This test must precede the switch, because a char is held as an integer and only the handle
  // tells them apart: Int32 65 gives "A" with the char handle and "65" without it.
  if (type && type->type() == types::Char() && value.IsIntegral()) {
    const auto unit = static_cast<char16_t>(value.kind() == K::Int32 ? value.AsInt32() : value.AsUInt32());
    return core::Utf16ToUtf8(std::u16string(1, unit));
  }
  switch (value.kind()) {
    case K::Null:
      // Null adds nothing to a concatenation, so ScriptValue::ToString then shows the type prefix
      // alone.
      return "";
    case K::Bool:
      return value.AsBool() ? "True" : "False";
    case K::Int32:
      return std::to_string(value.AsInt32());
    case K::Int64:
      return std::to_string(value.AsInt64());
    case K::UInt32:
      return std::to_string(value.AsUInt32());
    case K::UInt64:
      return std::to_string(value.AsUInt64());
    case K::Float:
    case K::Double: {
      char buffer[64];
      // A float is formatted as a float because to_chars writes the shortest text that reads back
      // to the same value: 0.1f gives "0.1", while widened to double it would give
      // "0.10000000149011612".
      auto result = value.kind() == K::Float ? std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat())
                                             : std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble());
      // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
      std::string text(buffer, result.ptr);
      if (text == "inf") return "Infinity";
      if (text == "-inf") return "-Infinity";
      if (text == "nan" || text == "-nan") return "NaN";
      return text;
    }
    case K::Decimal:
    case K::String:
      return value.ToString().value_or(std::string());
    case K::Object: {
      if (InstanceOf(value)) return "Cqo.SInstance";
      if (auto* native = value.ObjectAs<NativeObject>()) return native->nativeType()->FullName();
      return "Qo.Object";
    }
    case K::List:
    case K::Map:
    case K::Callable:
      // Containers and callables are shown by their runtime type's full name, not by their
      // contents.
      return types::RuntimeTypeOf(value)->FullName();
  }
  return "";
}

std::string ScriptValue::ToString() const {
  // The handle goes along with the payload so that a char prints as its character and not as its
  // number.
  return "<" + (type ? type->ToString() : std::string("null")) + ">" + PayloadText(value, type);
}

// CachedCall gets here only when Usable accepts a record, which needs a recorded method. The
// default StaticCallWithCache records none and sets cachefail, so a table that overrides it to
// fill the record must override this one too.
ValuePtr IQXqo_TypeFunction::StaticCallCache(QXqo_Content&, const std::vector<ValuePtr>&, MethodCache&) {
  FailNotImplemented("this type's calls are not cached");
}

ValuePtr IQXqo_TypeFunction::MemberCallCache(QXqo_Content&, const core::Value&, const std::vector<ValuePtr>&,
                                             MethodCache&) {
  FailNotImplemented("this type's calls are not cached");
}

}  // namespace script
