// Value: the one dynamic value shared by scripts, tables, records, JSON and calls by name. Its layout lives here.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/Decimal.h"
#include "core/Object.h"
#include "core/Result.h"

namespace core {

class Value;
class ValueList;
class ValueMap;
class Callable;

namespace detail {
// A shared immutable string: the text of string Values and string map keys.
struct StringCell final : RefCounted {
  explicit StringCell(std::string t) : text(std::move(t)) {}
  std::string text;
  // std::hash of the text, worked out on its first use: a key hashed for one lookup or store is not hashed again.
  size_t Hash() const {
    size_t hash = hash_.load(std::memory_order_relaxed);
    if (hash == kUnknown) [[unlikely]] {
      hash = std::hash<std::string_view>()(text);
      hash_.store(hash, std::memory_order_relaxed);
    }
    return hash;
  }

 private:
  static constexpr size_t kUnknown = 0;  // a text that really hashes to it is hashed on every use
  mutable std::atomic<size_t> hash_{kUnknown};
};
struct DecimalCell;

// The shared cell of a callable: what it runs, and the tag its maker marked it with (see Callable::TagFor). A maker
// with state of its own derives its cell from this one and keeps that state in it, so that a callable is made with
// one allocation.
struct CallableCell : RefCounted {
  CallableCell() = default;
  CallableCell(const void* k, const void* t) : key(k), tag(t) {}
  CallableCell(const CallableCell&) = delete;
  CallableCell& operator=(const CallableCell&) = delete;
  virtual Value Invoke(std::span<const Value> arguments) const = 0;
  const void* TagFor(const void* wanted) const { return key == wanted ? tag : nullptr; }
  const void* key = nullptr;
  const void* tag = nullptr;
};
}  // namespace detail

// A map key: a string or a 64-bit integer, in 16 bytes. The string is a shared cell, so copying a key (as copying
// a map does) counts a reference instead of copying text, and a key holds no pointer into itself: entries move as
// plain bytes when a map grows.
class MapKey {
 public:
  MapKey() : is_string_(false) { payload_.number = 0; }
  MapKey(const char* text) : MapKey(std::string_view(text)) {}
  MapKey(std::string text) : is_string_(true) { payload_.cell = NewCell(std::move(text)); }
  MapKey(std::string_view text) : is_string_(true) { payload_.cell = NewCell(std::string(text)); }
  // A string key sharing the text (and its hash) of a string cell.
  explicit MapKey(detail::StringCell& cell) : is_string_(true) {
    cell.AddRef();
    payload_.cell = &cell;
  }
  template <std::integral T>
  requires(!std::is_same_v<T, bool>) MapKey(T number) : is_string_(false) {
    payload_.number = static_cast<int64_t>(number);
  }
  MapKey(const MapKey& other) : payload_(other.payload_), is_string_(other.is_string_) {
    if (is_string_) payload_.cell->AddRef();
  }
  // The moved-from key is the integer 0.
  MapKey(MapKey&& other) noexcept : payload_(other.payload_), is_string_(other.is_string_) {
    other.payload_.number = 0;
    other.is_string_ = false;
  }
  MapKey& operator=(const MapKey& other) {
    MapKey copy(other);
    Swap(copy);
    return *this;
  }
  MapKey& operator=(MapKey&& other) noexcept {
    MapKey moved(std::move(other));
    Swap(moved);
    return *this;
  }
  ~MapKey() {
    if (is_string_) payload_.cell->Release();
  }
  void Swap(MapKey& other) noexcept {
    std::swap(payload_, other.payload_);
    std::swap(is_string_, other.is_string_);
  }

  bool IsString() const { return is_string_; }
  bool IsInt() const { return !is_string_; }
  // Preconditions: IsString() / IsInt().
  const std::string& AsString() const { return payload_.cell->text; }
  int64_t AsInt() const { return payload_.number; }
  // The key as text: the string itself or the integer in decimal.
  std::string ToString() const;
  size_t Hash() const;

  friend class MapKeyView;
  friend bool operator==(const MapKey& a, const MapKey& b) {
    if (a.is_string_ != b.is_string_) return false;
    if (!a.is_string_) return a.payload_.number == b.payload_.number;
    return a.payload_.cell == b.payload_.cell || a.payload_.cell->text == b.payload_.cell->text;
  }

 private:
  static detail::StringCell* NewCell(std::string text);

  union Payload {
    int64_t number;
    detail::StringCell* cell;
  } payload_;
  bool is_string_;
};

static_assert(sizeof(MapKey) == 16, "MapKey must stay 16 bytes");

// A key to look up without building a MapKey (no string copy): from a MapKey, any string or an integer.
class MapKeyView {
 public:
  MapKeyView(const MapKey& key)
      : is_string_(key.IsString()),
        text_(is_string_ ? std::string_view(key.AsString()) : std::string_view()),
        number_(is_string_ ? 0 : key.AsInt()),
        cell_(is_string_ ? key.payload_.cell : nullptr) {}
  // A string key whose text is held by a shared cell: its hash is the cell's, worked out once.
  explicit MapKeyView(const detail::StringCell& cell) : is_string_(true), text_(cell.text), cell_(&cell) {}
  MapKeyView(const char* text) : is_string_(true), text_(text) {}
  MapKeyView(const std::string& text) : is_string_(true), text_(text) {}
  MapKeyView(std::string_view text) : is_string_(true), text_(text) {}
  template <std::integral T>
  requires(!std::is_same_v<T, bool>) MapKeyView(T number) : is_string_(false), number_(static_cast<int64_t>(number)) {}

  bool IsString() const { return is_string_; }
  std::string_view Text() const { return text_; }
  int64_t Number() const { return number_; }
  // Equal to MapKey::Hash of the same key.
  size_t Hash() const;
  bool Matches(const MapKey& key) const {
    return is_string_ ? key.IsString() && key.AsString() == text_ : key.IsInt() && key.AsInt() == number_;
  }

 private:
  bool is_string_;
  std::string_view text_;
  int64_t number_ = 0;
  const detail::StringCell* cell_ = nullptr;
};

}  // namespace core

template <>
struct std::hash<core::MapKey> {
  size_t operator()(const core::MapKey& key) const { return key.Hash(); }
};

namespace core {

// A callable shared by reference: a native function taking Values. Empty when default-constructed.
class Callable {
 public:
  using Function = std::function<Value(std::span<const Value>)>;

  Callable();
  ~Callable();
  Callable(const Callable& other);
  Callable(Callable&& other) noexcept;
  Callable& operator=(const Callable& other);
  Callable& operator=(Callable&& other) noexcept;
  template <typename F>
  requires(std::is_invocable_r_v<Value, F&, std::span<const Value>> &&
           !std::is_same_v<std::remove_cvref_t<F>, Callable>) Callable(F&& function)
      : Callable(Function(std::forward<F>(function)), 0) {}

  // A callable its maker marks with `tag` under `key` (an address only that maker uses): TagFor(key) gives the tag
  // back, so what the maker keeps for each of its callables is found by the callable itself, with no table beside
  // it, and lives exactly as long as the callable's cell.
  template <typename F>
  requires(std::is_invocable_r_v<Value, F&, std::span<const Value>> &&
           !std::is_same_v<std::remove_cvref_t<F>, Callable>) Callable(F&& function, const void* key, const void* tag)
      : Callable(Function(std::forward<F>(function)), key, tag, 0) {}

  // A callable running the cell its maker derived (see detail::CallableCell); empty for a null cell.
  explicit Callable(Ref<detail::CallableCell> cell);

  Value operator()(std::span<const Value> arguments) const;
  Value Call(std::initializer_list<Value> arguments) const;
  explicit operator bool() const { return cell_ != nullptr; }

  friend bool operator==(const Callable& a, const Callable& b) { return a.cell_ == b.cell_; }
  const void* Identity() const { return cell_.get(); }
  // The tag the maker set under `key`; null for a callable made without one or under another key.
  const void* TagFor(const void* key) const;

 private:
  friend class Value;
  Callable(Function function, int);
  Callable(Function function, const void* key, const void* tag, int);
  Ref<detail::CallableCell> cell_;
};

class Value {
 public:
  enum class Kind : uint8_t {
    Null,
    Bool,
    Int32,
    Int64,
    UInt32,
    UInt64,
    Float,
    Double,
    Decimal,
    String,
    List,
    Map,
    Object,
    Callable
  };

  Value() : kind_(Kind::Null) { payload_.u64 = 0; }
  Value(std::nullptr_t) : Value() {}
  Value(bool b) : kind_(Kind::Bool) {
    payload_.u64 = 0;
    payload_.b = b;
  }
  // Any integer type lands on the 32- or 64-bit kind of its signedness.
  template <std::integral T>
  requires(!std::is_same_v<T, bool>) Value(T number) {
    payload_.u64 = 0;
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      kind_ = Kind::Int32;
      payload_.i32 = number;
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int64;
      payload_.i64 = number;
    } else if constexpr (sizeof(T) <= 4) {
      kind_ = Kind::UInt32;
      payload_.u32 = number;
    } else {
      kind_ = Kind::UInt64;
      payload_.u64 = number;
    }
  }
  Value(float f) : kind_(Kind::Float) {
    payload_.u64 = 0;
    payload_.f = f;
  }
  Value(double d) : kind_(Kind::Double) { payload_.d = d; }
  Value(const Decimal& d);
  Value(const char* text) : Value(std::string_view(text)) {}
  Value(char* text) : Value(std::string_view(text)) {}
  // Other pointers would silently become Bool; objects go through Strong() or Weak().
  template <typename T>
  requires(!std::is_same_v<std::remove_cv_t<T>, char>) Value(T*)
  = delete;
  Value(std::string_view text);
  Value(const std::string& text) : Value(std::string_view(text)) {}
  Value(std::string&& text);
  Value(ValueList list);
  Value(ValueMap map);
  Value(Ref<ValueList> list);
  Value(Ref<ValueMap> map);
  Value(Callable callable);
  // A strong reference to a native object.
  template <typename T>
  requires std::is_base_of_v<Object, T> Value(const Ref<T>& object) : Value(Strong(object)) {}
  template <typename T>
  requires std::is_base_of_v<Object, T> Value(const WeakRef<T>& object) : Value(Weak(object)) {}

  Value(const Value& other) : kind_(other.kind_), weak_(other.weak_), payload_(other.payload_) {
    if (IsHeapKind(kind_)) payload_.cell->AddRef();
  }
  Value(Value&& other) noexcept : kind_(other.kind_), weak_(other.weak_), payload_(other.payload_) {
    other.kind_ = Kind::Null;
    other.weak_ = false;
    other.payload_.u64 = 0;
  }
  Value& operator=(const Value& other) {
    Value copy(other);
    Swap(copy);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    Value moved(std::move(other));
    Swap(moved);
    return *this;
  }
  ~Value() {
    if (IsHeapKind(kind_)) payload_.cell->Release();
  }
  void Swap(Value& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(weak_, other.weak_);
    std::swap(payload_, other.payload_);
  }

  static Value MakeList();
  static Value MakeMap();
  static Value Strong(ObjectPtr object);
  // Reads as null once the object is destroyed or marked destroyed.
  static Value Weak(Object* object);
  static Value Weak(const ObjectPtr& object) { return Weak(object.get()); }
  template <typename T>
  static Value Weak(const WeakRef<T>& object) {
    return FromControl(object.ControlRef());
  }

  // The kind; a weak reference to a destroyed object reports Null. Always inline: it is on every hot path.
  [[gnu::always_inline]] Kind kind() const {
    if (weak_ && !WeakAlive()) return Kind::Null;
    return kind_;
  }
  static std::string_view KindName(Kind kind);

  bool IsNull() const { return kind() == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsNumber() const { return kind_ >= Kind::Int32 && kind_ <= Kind::Decimal; }
  bool IsIntegral() const { return kind_ >= Kind::Int32 && kind_ <= Kind::UInt64; }
  // Only objects are weak, so an int needs no liveness check.
  bool IsInt32() const { return kind_ == Kind::Int32; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsList() const { return kind_ == Kind::List; }
  bool IsMap() const { return kind_ == Kind::Map; }
  bool IsObject() const { return kind() == Kind::Object; }
  bool IsCallable() const { return kind_ == Kind::Callable; }
  // True for a weak object reference, alive or not.
  bool IsWeak() const { return weak_; }
  // Whether the value counts a reference to a cell (text, decimal, container, object, callable): what releasing it
  // has to release. Always inline: frames of the interpreter ask it of every register as they end.
  [[gnu::always_inline]] bool HoldsCell() const { return IsHeapKind(kind_); }

  // Exact accessors; the kind must match. On a mismatch AsString() gives "" and AsDecimal() zero, AsList() and
  // AsMap() stop the process with a message (a caller bug, never silently a shared dummy container).
  bool AsBool() const { return payload_.b; }
  int32_t AsInt32() const { return payload_.i32; }
  int64_t AsInt64() const { return payload_.i64; }
  uint32_t AsUInt32() const { return payload_.u32; }
  uint64_t AsUInt64() const { return payload_.u64; }
  float AsFloat() const { return payload_.f; }
  double AsDouble() const { return payload_.d; }
  const Decimal& AsDecimal() const;
  const std::string& AsString() const;
  // A string as a map key, sharing its text and the hash worked out for it (precondition: IsString()).
  MapKeyView StringKeyView() const { return MapKeyView(*static_cast<const detail::StringCell*>(payload_.cell)); }
  MapKey StringKey() const { return MapKey(*static_cast<detail::StringCell*>(payload_.cell)); }
  // Lists and maps are shared: the container is the same for every copy of this Value.
  inline ValueList& AsList() const;
  inline ValueMap& AsMap() const;
  Ref<ValueList> ListRef() const;
  Ref<ValueMap> MapRef() const;
  // The object, or null for a destroyed weak reference.
  ObjectPtr AsObject() const;
  // The object as a T, or null when it is another type or destroyed. No reference is taken.
  template <typename T>
  T* ObjectAs() const {
    Object* object = PeekObject();
    return object ? dynamic_cast<T*>(object) : nullptr;
  }
  Object* PeekObject() const {
    if (kind_ != Kind::Object) return nullptr;
    if (!weak_) [[likely]]
      return static_cast<Object*>(payload_.cell);
    return PeekWeak();
  }
  Callable AsCallable() const;
  // The Identity() of the callable held, read without taking a reference (null for any other kind).
  const void* CallableIdentity() const {
    return kind_ == Kind::Callable ? static_cast<const void*>(static_cast<detail::CallableCell*>(payload_.cell))
                                   : nullptr;
  }
  // The TagFor(key) of the callable held, read the same way (null for any other kind).
  const void* CallableTagFor(const void* key) const {
    return kind_ == Kind::Callable && key ? static_cast<const detail::CallableCell*>(payload_.cell)->TagFor(key)
                                          : nullptr;
  }

  // Checked conversions: numbers convert when the value fits exactly (a fraction or an out-of-range value fails);
  // strings are not parsed; null and containers fail. ToString writes numbers and booleans as text.
  Result<bool> ToBool() const;
  Result<int32_t> ToInt32() const;
  Result<int64_t> ToInt64() const;
  Result<uint32_t> ToUInt32() const;
  Result<uint64_t> ToUInt64() const;
  Result<float> ToFloat() const;
  Result<double> ToDouble() const;
  Result<std::string> ToString() const;

  // Lists and maps copied recursively (shared containers inside become separate); other kinds are shared.
  Value CloneDeep() const;

  // Same kind and value; numbers of different kinds compare by exact value (NaN equals NaN so Values can be
  // keys; a decimal with a fraction equals only decimals); lists element-wise, maps by key set regardless of
  // order; objects and callables by identity. A weak reference hashes as null once its object is gone.
  friend bool operator==(const Value& a, const Value& b);
  size_t Hash() const;
  // Readable form for logs and tests: strings quoted, containers spelled out.
  std::string DebugString() const;

 private:
  friend class ValueList;
  friend class ValueMap;
  static bool IsHeapKind(Kind kind) { return kind >= Kind::Decimal; }
  [[noreturn, gnu::cold]] void FailAsList() const;
  [[noreturn, gnu::cold]] void FailAsMap() const;
  static Value FromControl(const Ref<ObjectControl>& control);
  bool WeakAlive() const;
  Object* PeekWeak() const;

  Kind kind_;
  bool weak_ = false;  // Object kind only: the cell is an ObjectControl, not the Object
  union Payload {
    bool b;
    int32_t i32;
    int64_t i64;
    uint32_t u32;
    uint64_t u64;
    float f;
    double d;
    RefCounted* cell;
  } payload_;
};

static_assert(sizeof(Value) == 16, "Value must stay 16 bytes");

inline std::string_view KindName(Value::Kind kind) {
  return Value::KindName(kind);
}

// Writes DebugString(), so test failures show the value.
std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const MapKey& key);

// A shared, growable list of Values. Like ValueMap, not synchronised: share across threads read-only.
class ValueList final : public RefCounted {
 public:
  using iterator = std::vector<Value>::iterator;
  using const_iterator = std::vector<Value>::const_iterator;

  ValueList() = default;
  ValueList(std::initializer_list<Value> items) : items_(items) {}
  explicit ValueList(std::vector<Value> items) : items_(std::move(items)) {}
  ValueList(const ValueList& other) : RefCounted(), items_(other.items_), tag_(other.tag_) {}
  ValueList(ValueList&& other) noexcept : RefCounted(), items_(std::move(other.items_)), tag_(other.tag_) {}
  ValueList& operator=(const ValueList& other) {
    items_ = other.items_;
    return *this;
  }
  ValueList& operator=(ValueList&& other) noexcept {
    items_ = std::move(other.items_);
    return *this;
  }

  void push_back(Value value) { items_.push_back(std::move(value)); }
  void insert(size_t index, Value value) {
    items_.insert(items_.begin() + static_cast<ptrdiff_t>(index), std::move(value));
  }
  void erase(size_t index) { items_.erase(items_.begin() + static_cast<ptrdiff_t>(index)); }
  void pop_back() { items_.pop_back(); }
  void clear() { items_.clear(); }
  void resize(size_t size) { items_.resize(size); }
  void reserve(size_t size) { items_.reserve(size); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Value& operator[](size_t index) { return items_[index]; }
  const Value& operator[](size_t index) const { return items_[index]; }
  // Bounds-checked: null when out of range.
  const Value* At(size_t index) const { return index < items_.size() ? &items_[index] : nullptr; }
  Value& back() { return items_.back(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::vector<Value>& items() { return items_; }
  const std::vector<Value>& items() const { return items_; }
  // An opaque word the container's maker may set and read back (the interpreter keeps the container's own type
  // there); copies made by construction keep it.
  const void* tag() const { return tag_; }
  void set_tag(const void* tag) { tag_ = tag; }

 private:
  std::vector<Value> items_;
  const void* tag_ = nullptr;
};

// A shared map from MapKey to Value that keeps insertion order. Setting an existing key keeps its position.
// A map whose keys are exactly 0..n-1 in insertion order (the common list-like use) keeps no index at all: the key
// is the position. The first other key, or an erase that is not of the last key, builds the index.
class ValueMap final : public RefCounted {
 public:
  using Entry = std::pair<MapKey, Value>;
  using const_iterator = const Entry*;

  ValueMap() = default;
  ValueMap(std::initializer_list<Entry> entries);
  ValueMap(const ValueMap& other);
  ValueMap(ValueMap&& other) noexcept;
  ValueMap& operator=(const ValueMap& other);
  ValueMap& operator=(ValueMap&& other) noexcept;
  ~ValueMap() override;

  void Set(MapKey key, Value value);
  // An integer key without building a MapKey first.
  template <std::integral T>
  requires(!std::is_same_v<T, bool>) void Set(T key, Value value) {
    SetInt(static_cast<int64_t>(key), std::move(value));
  }
  // Inline for the next key of a map whose keys are its positions, and for a key it already holds.
  [[gnu::always_inline]] void SetInt(int64_t key, Value value) {
    if (dense_) {
      const size_t size = entries_.size();
      if (static_cast<uint64_t>(key) < size) {
        entries_[static_cast<size_t>(key)].second = std::move(value);
        return;
      }
      if (static_cast<uint64_t>(key) == size) return entries_.AppendInt(key, std::move(value));
    }
    Set(MapKey(key), std::move(value));
  }
  const Value* Get(MapKeyView key) const;
  const Value* GetInt(int64_t key) const {
    if (dense_)
      return static_cast<uint64_t>(key) < entries_.size() ? &entries_[static_cast<size_t>(key)].second : nullptr;
    return Get(MapKeyView(key));
  }
  Value* GetMutable(MapKeyView key);
  bool Contains(MapKeyView key) const { return Get(key) != nullptr; }
  // Removes the key, keeping the order of the rest; false when it was absent.
  bool Erase(MapKeyView key);
  void Clear();
  // Makes room for this many entries, so filling the map up to it neither moves entries nor regrows the index.
  void Reserve(size_t count);
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const Entry& EntryAt(size_t index) const { return entries_[index]; }
  Value& ValueAt(size_t index) { return entries_[index].second; }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  // An opaque word the container's maker may set and read back (the interpreter keeps the container's own type
  // there); copies made by construction keep it.
  const void* tag() const { return tag_; }
  void set_tag(const void* tag) { tag_ = tag; }

 private:
  static constexpr size_t kNotFound = static_cast<size_t>(-1);
  // Small maps are scanned; larger ones keep a hash index from key to position.
  static constexpr size_t kIndexThreshold = 8;
  // Where a key is: its entry position (kNotFound when absent) and its index slot, or the free slot it would take.
  struct Probe {
    size_t position;
    size_t slot;
  };
  size_t Find(const MapKeyView& key) const;
  size_t FindOther(const MapKeyView& key) const;
  // Ends the keys-are-positions form before a key or erase it cannot hold.
  void LeaveDense();
  void SetScanned(MapKey&& key, Value&& value);
  // Probes the index for a key with this hash; integer keys have their own path that never touches a string.
  Probe FindIndexed(const MapKeyView& key, uint32_t hash) const;
  Probe FindNumber(int64_t number, uint32_t hash) const;
  Probe FindText(std::string_view text, uint32_t hash) const;
  template <class Matches>
  Probe ProbeIndex(uint32_t hash, const Matches& matches) const;
  size_t FreeSlot(uint32_t hash) const;
  // Builds the index at this capacity from the entries' keys; ResizeIndex moves the slots, hashing no key.
  void BuildIndex(size_t capacity);
  void ResizeIndex(size_t capacity);
  void DropIndex();
  void RemoveSlot(size_t slot);

  // The entries in order, grown with realloc: neither a key nor a value points into itself, so entries move as
  // plain bytes, and a large block grows in place or by remapping its pages rather than by copying them.
  class Entries {
   public:
    Entries() = default;
    Entries(const Entries& other);
    Entries(Entries&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    Entries& operator=(const Entries& other) {
      Entries copy(other);
      swap(copy);
      return *this;
    }
    Entries& operator=(Entries&& other) noexcept {
      Entries moved(std::move(other));
      swap(moved);
      return *this;
    }
    ~Entries();
    void swap(Entries& other) noexcept {
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    Entry& operator[](size_t i) { return data_[i]; }
    const Entry& operator[](size_t i) const { return data_[i]; }
    Entry* begin() { return data_; }
    Entry* end() { return data_ + size_; }
    const Entry* begin() const { return data_; }
    const Entry* end() const { return data_ + size_; }
    Entry& back() { return data_[size_ - 1]; }
    void emplace_back(MapKey&& key, Value&& value) {
      if (size_ == capacity_) Grow();
      new (data_ + size_) Entry(std::move(key), std::move(value));
      ++size_;
    }
    // An integer key and its value built in place.
    void AppendInt(int64_t key, Value&& value) {
      if (size_ == capacity_) Grow();
      new (data_ + size_)
          Entry(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(std::move(value)));
      ++size_;
    }
    void pop_back() { data_[--size_].~Entry(); }
    // Destroys the entry and moves the later ones down.
    void erase(size_t position);
    void reserve(size_t capacity) {
      if (capacity > capacity_) Reallocate(capacity);
    }

   private:
    void Grow();
    void Reallocate(size_t capacity);
    Entry* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
  };
  Entries entries_;
  // Open addressing over a power of two of slots, at most three quarters full, probed linearly. A slot is 0 when
  // empty, else the low 32 bits of the key's hash (high half) and position + 1 (low half): probing compares hashes
  // before keys, and growing moves slots without hashing a key again. Allocated zeroed, so large indexes come
  // straight from fresh pages.
  uint64_t* index_ = nullptr;
  size_t index_capacity_ = 0;
  // Every key is an integer equal to its position; there is no index while this holds.
  bool dense_ = true;
  const void* tag_ = nullptr;
};

inline ValueList& Value::AsList() const {
  if (kind_ != Kind::List) [[unlikely]]
    FailAsList();
  return *static_cast<ValueList*>(payload_.cell);
}

inline ValueMap& Value::AsMap() const {
  if (kind_ != Kind::Map) [[unlikely]]
    FailAsMap();
  return *static_cast<ValueMap*>(payload_.cell);
}

}  // namespace core

template <>
struct std::hash<core::Value> {
  size_t operator()(const core::Value& value) const { return value.Hash(); }
};
