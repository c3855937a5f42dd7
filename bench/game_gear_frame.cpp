// The general gem panel with 500 gems held (its bag shown, the list built) updated and drawn offscreen: time and
// heap allocations per idle frame (the goal: none), against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/gear/GearKeys.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GemRules.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
namespace gem = game::rules::gem;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr int kGems = 500;

Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// 500 gems of every kind, one in eight worn by the leader (six at most, in slots 1..6), the rest loose.
Value Gems() {
  Value store = Value::MakeMap();
  int worn = 0;
  for (int uid = 1; uid <= kGems; ++uid) {
    auto stone = core::MakeRef<net::DynNetObject>();
    stone->SetInt(gem::field::instanceId, uid);
    stone->SetInt(gem::field::itemId, gem::kFirstKind + uid % gem::kKinds);
    const bool wear = uid % 8 == 0 && worn < gem::kSlots;
    stone->SetInt(gem::field::partnerId, wear ? 1003 : 0);
    stone->SetInt(gem::field::pos, wear ? ++worn : 0);
    for (size_t e = 0; e < gem::kElements.size(); ++e)
      stone->SetInt(gem::kElements[e], static_cast<int32_t>((uid + e) % 4));
    store.AsMap().Set(uid, Value(stone));
  }
  return store;
}

struct Stage : bench::PanelFrameStage {
  engine::GameObject* bag = nullptr;

  explicit Stage(bool withPanel) {
    if (withPanel) Build();
    for (int i = 0; i < 4; ++i) Settle();  // the general rows and the bag's first pages built, tweens ended
    bag = root->FindChild("PanelHeroGems/Bag/List/Clip/Grid");
  }
  void Build() {
    game::gear::RegisterGearPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    // The gem panel's templates, and the general cell from the generals' folder.
    ServeTemplates({kContent + "Interface/gear/", kContent + "Interface/generals/", kContent + "Interface/items/"});
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Item", "ST_Char", "ST_StoneBuff", "ST_Buff"}) global.loadCsv(table, "id");
    global.SetObject(
        game::protocol::store::AccountRecord,
        Record(R"({"nickName":"曹孟德","LV":35,"money":123456,"lineup":[1003,1001],"values":{"90":800}})"));
    Value generals = Value::MakeMap();
    generals.AsMap().Set(1003, Record(R"({"partnerId":1003,"level":35,"shengPin":3,"starValue":30000})"));
    generals.AsMap().Set(1001, Record(R"({"partnerId":1001,"level":30,"shengPin":1,"starValue":20000})"));
    global.SetObject(game::protocol::store::PartnerMap, generals);
    global.SetObject(game::protocol::store::StoneMap, Gems());
    global.SetInt(game::gear::store::selectedPartnerId, 1003);
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(game::gear::key::PanelHeroGems, root);
    Settle();
    // The bag: the first empty slot shows it.
    if (panel) {
      Value args[] = {Value(0), Value(gem::kSlots - 1), Value()};
      panel->MemberCall("OnSlotClick", args);
    }
  }
};

void Measure(benchmark::State& state, bool withPanel) {
  core::LogSink::Capture quiet;  // no protocol object: the panels' calls to it are logged and skipped
  Stage stage(withPanel);
  bench::FrameAllocations allocations;
  for (auto _ : state) {
    allocations.Begin();
    stage.Frame();
    allocations.End();
  }
  state.counters["allocs_per_idle_frame"] = allocations.PerFrame();
  state.counters["bag_rows"] = stage.bag ? static_cast<double>(stage.bag->childCount()) : 0.0;
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
  state.counters["goal_allocs"] = 0;
}

void GemPanelWithFiveHundredGemsFrame(benchmark::State& state) {
  Measure(state, true);
}
BENCHMARK(GemPanelWithFiveHundredGemsFrame)->Unit(benchmark::kMillisecond);

// Reference: an empty frame of the same engine and backend.
void EmptyFrame(benchmark::State& state) {
  Measure(state, false);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
