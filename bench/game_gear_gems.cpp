// Sorting 1,000 loose gems into the gem lists' six maps and walking the first page (the goal: under 2 ms), against
// the reference of one pass over the same store reading the same fields.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "app/QoMain.h"
#include "core/Value.h"
#include "game/gear/GemBag.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GemRules.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"

namespace {

using core::Value;
namespace gem = game::rules::gem;
constexpr int kGems = 1000;

// The ten gem kinds' qualities, as the content's ST_Item spells them.
void LoadKinds() {
  std::string csv = "id,quality\n";
  for (int32_t kind = gem::kFirstKind; kind <= gem::kLastKind; ++kind)
    csv += std::to_string(kind) + "," + std::to_string(gem::KindQuality(kind)) + "\n";
  net::CsvTable::SetSources([csv](std::string_view) -> std::optional<std::string> { return csv; },
                            [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  app::QoMain::gGlobal().loadCsv("ST_Item", "id");
}

Value Store() {
  Value store = Value::MakeMap();
  for (int uid = 1; uid <= kGems; ++uid) {
    auto stone = core::MakeRef<net::DynNetObject>();
    stone->SetInt(gem::field::instanceId, uid);
    stone->SetInt(gem::field::itemId, gem::kFirstKind + uid % gem::kKinds);
    stone->SetInt(gem::field::partnerId, uid % 7 == 0 ? 1003 : 0);
    for (size_t e = 0; e < gem::kElements.size(); ++e)
      stone->SetInt(gem::kElements[e], static_cast<int32_t>((uid + e) % 4));
    store.AsMap().Set(uid, Value(stone));
  }
  return store;
}

// The first page: the first ten uids in key order.
int32_t FirstPage(game::gear::GemBag& bag) {
  int32_t taken = 0, sum = 0;
  for (const auto& [key, uids] : bag.Current())
    for (int32_t uid : uids) {
      if (taken == gem::kPageSize) return sum;
      sum += uid;
      ++taken;
    }
  return sum;
}

void SortThousandGemsAndTheFirstPage(benchmark::State& state) {
  LoadKinds();
  const Value store = Store();
  game::gear::GemBag bag;
  for (auto _ : state) {
    bag.SortLists(store, false);
    benchmark::DoNotOptimize(FirstPage(bag));
  }
  state.counters["goal_ms"] = 2;
}
BENCHMARK(SortThousandGemsAndTheFirstPage)->Unit(benchmark::kMillisecond);

// Reference: one pass over the same store reading each gem's fields and quality, no maps filled.
void ReadThousandGems(benchmark::State& state) {
  LoadKinds();
  const Value store = Store();
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& [key, value] : store.AsMap()) {
      auto* stone = net::AsRecord(value);
      if (!stone || stone->GetInt(gem::field::partnerId, 0) != 0) continue;
      sum += game::gear::KindQuality(stone->GetInt(gem::field::itemId, 0));
      for (std::string_view element : gem::kElements) sum += stone->GetInt(element, 0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ReadThousandGems)->Unit(benchmark::kMillisecond);

}  // namespace
