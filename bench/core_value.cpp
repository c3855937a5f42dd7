// Copying and hashing Values against a std::variant + std::shared_ptr equivalent, the obvious alternative layout;
// filling and reading a ValueMap against std::unordered_map (no insertion order kept), the obvious hash map.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/Value.h"

namespace {

// Declared ahead because the list alias and the variant below refer to each other; the variant
// holds its list through a pointer, which breaks the cycle.
struct VariantValue;
using VariantList = std::vector<VariantValue>;
// Numbers and booleans sit inside the variant, while strings and lists are shared: copying one of
// those raises a reference count and leaves the text or the elements uncopied.
struct VariantValue {
  std::variant<std::monostate, bool, int32_t, int64_t, double, std::shared_ptr<const std::string>,
               std::shared_ptr<VariantList>>
      v;
};

// Hashes by content: strings and lists are followed through their pointers, which must not be
// null, and nested lists recurse.
size_t HashVariant(const VariantValue& value) {
  return std::visit(
      [](const auto& x) -> size_t {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return 0;
        } else if constexpr (std::is_same_v<T, std::shared_ptr<const std::string>>) {
          return std::hash<std::string>()(*x);
        } else if constexpr (std::is_same_v<T, std::shared_ptr<VariantList>>) {
          // Starting from the size and multiplying by 31 makes length and order count. Where an
          // integer hashes to itself, the list {1, 2} gives 2 * 31 + 1 = 63, then 63 * 31 + 2 =
          // 1955.
          size_t h = x->size();
          for (const VariantValue& item : *x) h = h * 31 + HashVariant(item);
          return h;
        } else {
          return std::hash<T>()(x);
        }
      },
      value.v);
}

// A multiple of 8, so each case of the switches below comes up equally often, 128 times per
// remainder.
constexpr int kCount = 1024;

// The same mix for both: mostly numbers, some strings, a few small lists.
std::vector<core::Value> MakeValues() {
  std::vector<core::Value> values;
  for (int i = 0; i < kCount; ++i) {
    switch (i % 8) {
      case 0:
        values.emplace_back(std::string("name_") + std::to_string(i));
        break;
      case 1:
        values.emplace_back(core::ValueList{i, i + 1});
        break;
      case 2:
      case 3:
        values.emplace_back(i * 0.5);
        break;
      case 4:
        // Widened before the shift, since the result needs 64 bits: the first one, i = 4, is
        // already 34,359,738,368.
        values.emplace_back(int64_t{i} << 33);
        break;
      case 5:
        values.emplace_back(i % 3 == 0);
        break;
      default:
        values.emplace_back(i);
        break;
    }
  }
  return values;
}

// Must stay in step with MakeValues, case by case; otherwise the copy and hash benchmarks would
// compare different data.
std::vector<VariantValue> MakeVariants() {
  std::vector<VariantValue> values;
  for (int i = 0; i < kCount; ++i) {
    switch (i % 8) {
      case 0:
        values.push_back({std::make_shared<const std::string>("name_" + std::to_string(i))});
        break;
      case 1:
        // The explicit int32_t selects the 32-bit alternative of the variant for both elements.
        values.push_back({std::make_shared<VariantList>(VariantList{{int32_t{i}}, {int32_t{i + 1}}})});
        break;
      case 2:
      case 3:
        values.push_back({i * 0.5});
        break;
      case 4:
        values.push_back({int64_t{i} << 33});
        break;
      case 5:
        values.push_back({i % 3 == 0});
        break;
      default:
        values.push_back({int32_t{i}});
        break;
    }
  }
  return values;
}

void BM_CopyValues(benchmark::State& state) {
  std::vector<core::Value> values = MakeValues();
  for (auto _ : state) {
    // The copy is also destroyed within the iteration, so the time covers the vector's allocation,
    // the element copies and their release, here and in the reference.
    std::vector<core::Value> copy = values;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  // The size of the object itself; text and list elements on the heap are not included.
  state.counters["bytes_per_value"] = sizeof(core::Value);
}
BENCHMARK(BM_CopyValues);

void BM_CopyVariantReference(benchmark::State& state) {
  std::vector<VariantValue> values = MakeVariants();
  for (auto _ : state) {
    std::vector<VariantValue> copy = values;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["bytes_per_value"] = sizeof(VariantValue);
}
BENCHMARK(BM_CopyVariantReference);

void BM_HashValues(benchmark::State& state) {
  std::vector<core::Value> values = MakeValues();
  for (auto _ : state) {
    size_t h = 0;
    // XOR folds the hashes into one result, so none of the calls can be dropped as unused.
    for (const core::Value& v : values) h ^= v.Hash();
    benchmark::DoNotOptimize(h);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashValues);

void BM_HashVariantReference(benchmark::State& state) {
  std::vector<VariantValue> values = MakeVariants();
  for (auto _ : state) {
    size_t h = 0;
    for (const VariantValue& v : values) h ^= HashVariant(v);
    benchmark::DoNotOptimize(h);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_HashVariantReference);

constexpr int kMapCount = 20000;

// Keys are made before the timed loops, which keeps number formatting and concatenation out of the
// string map results.
std::vector<std::string> MapTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < kMapCount; ++i) texts.push_back("field_" + std::to_string(i));
  return texts;
}

// Insert then look up every key, as the script dictionary benchmark does.
void BM_MapIntKeys(benchmark::State& state) {
  // Each iteration starts with an empty map and destroys it at the end, so growth and teardown are
  // timed along with the inserts and lookups.
  for (auto _ : state) {
    core::ValueMap map;
    for (int i = 0; i < kMapCount; ++i) map.Set(i, core::Value(i * 2));
    int64_t sum = 0;
    // The result is dereferenced unchecked, which relies on the loop above having set every key
    // from 0 to kMapCount - 1.
    for (int i = 0; i < kMapCount; ++i) sum += map.Get(i)->AsInt32();
    benchmark::DoNotOptimize(sum);
  }
  // Doubled because each key is inserted once and read once: 40,000 items an iteration.
  state.SetItemsProcessed(state.iterations() * kMapCount * 2);
}
BENCHMARK(BM_MapIntKeys);

void BM_MapIntKeysUnorderedReference(benchmark::State& state) {
  for (auto _ : state) {
    // Holds the same core::Value as the ValueMap run, so the difference measured lies in the
    // containers.
    std::unordered_map<int64_t, core::Value> map;
    // operator[] first creates an empty Value for a new key and then assigns to it, so that step
    // is part of the reference's insert cost.
    for (int i = 0; i < kMapCount; ++i) map[i] = core::Value(i * 2);
    int64_t sum = 0;
    for (int i = 0; i < kMapCount; ++i) sum += map.find(i)->second.AsInt32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMapCount * 2);
}
BENCHMARK(BM_MapIntKeysUnorderedReference);

void BM_MapStringKeys(benchmark::State& state) {
  std::vector<std::string> texts = MapTexts();
  for (auto _ : state) {
    core::ValueMap map;
    for (int i = 0; i < kMapCount; ++i) map.Set(texts[i], core::Value(i));
    int64_t sum = 0;
    for (int i = 0; i < kMapCount; ++i) sum += map.Get(texts[i])->AsInt32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMapCount * 2);
}
BENCHMARK(BM_MapStringKeys);

void BM_MapStringKeysUnorderedReference(benchmark::State& state) {
  std::vector<std::string> texts = MapTexts();
  for (auto _ : state) {
    std::unordered_map<std::string, core::Value> map;
    // The key text is copied into the map when its entry is created, and that copy is timed.
    for (int i = 0; i < kMapCount; ++i) map[texts[i]] = core::Value(i);
    int64_t sum = 0;
    for (int i = 0; i < kMapCount; ++i) sum += map.find(texts[i])->second.AsInt32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMapCount * 2);
}
BENCHMARK(BM_MapStringKeysUnorderedReference);

}  // namespace
