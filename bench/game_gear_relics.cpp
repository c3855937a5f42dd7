// The relic panel's list over 300 relics of the shown general's weapon type: sorted by type again and its rows
// refreshed, with the frame that finishes their pictures (the goal: under 3 ms), against two references: an idle
// frame of the same panel, and one pass over the same store reading the same fields.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/gear/GearKeys.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/RelicRules.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
namespace rr = game::rules::relic;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr int kRelics = 300;
constexpr int32_t kLeader = 1003, kRelicItem = 4503;  // the leader carries weapon type 3
constexpr std::string_view kPanel = "PanelRelic";

Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// 300 relics of the leader's family at levels 0..9, the first worn by the leader.
Value Relics() {
  Value store = Value::MakeMap();
  for (int uid = 1; uid <= kRelics; ++uid) {
    auto relic = core::MakeRef<net::DynNetObject>();
    relic->SetInt(rr::field::uid, uid);
    relic->SetInt(rr::field::itemId, kRelicItem);
    relic->SetInt(rr::field::level, uid % 10);
    relic->SetInt(rr::field::partnerId, uid == 1 ? kLeader : 0);
    store.AsMap().Set(uid, Value(relic));
  }
  return store;
}

struct Stage : bench::PanelFrameStage {
  ui::QoScirptBehaviour* panel = nullptr;
  engine::GameObject* list = nullptr;

  Stage() {
    game::gear::RegisterGearPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates({kContent + "Interface/gear/", kContent + "Interface/generals/", kContent + "Interface/items/"});
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Item", "ST_Char", "ST_Buff"}) global.loadCsv(table, "id");
    global.loadCsv(std::string(rr::ST_Relic), "type", "lv");
    global.SetObject(game::protocol::store::AccountRecord,
                     Record(R"({"nickName":"曹孟德","LV":35,"money":123456,"lineup":[1003]})"));
    Value generals = Value::MakeMap();
    generals.AsMap().Set(kLeader, Record(R"({"partnerId":1003,"level":35,"shengPin":3,"starValue":30000,)"
                                         R"("extraValues":{"40":1}})"));
    global.SetObject(game::protocol::store::PartnerMap, generals);
    global.SetObject(game::protocol::store::RelicMap, Relics());
    global.SetInt(game::gear::store::selectedPartnerId, kLeader);
    panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanel, root);
    Settle();
    if (panel) {
      Value id(kLeader), on(true);
      panel->MemberCall("ShowPartner", std::span<const Value>(&id, 1));
      Settle();
      panel->MemberCall("OnEquipTab", std::span<const Value>(&on, 1));
    }
    Settle();
    list = root->FindChild(std::string(kPanel) + "/DressGroup/RelicList/Clip/Grid");
  }
  ~Stage() {
    Teardown();
    auto& global = app::QoMain::gGlobal();
    global.SetObject(game::protocol::store::RelicMap, Value());
    global.SetObject(game::protocol::store::PartnerMap, Value());
    global.SetObject(game::protocol::store::AccountRecord, Value());
  }
};

void SortThreeHundredRelicsAndRefreshTheRows(benchmark::State& state) {
  core::LogSink::Capture quiet;  // no protocol object: the panels' calls to it are logged and skipped
  Stage stage;
  for (auto _ : state) {
    if (stage.panel) stage.panel->MemberCall("RebuildRelicList");
    stage.Frame();
  }
  state.counters["rows"] = stage.list ? static_cast<double>(stage.list->childCount()) : 0.0;
  state.counters["goal_ms"] = 3;
}
BENCHMARK(SortThreeHundredRelicsAndRefreshTheRows)->Unit(benchmark::kMillisecond);

// Reference: an idle frame of the same panel and list.
void IdleFrameOfThePanel(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage;
  for (auto _ : state) stage.Frame();
}
BENCHMARK(IdleFrameOfThePanel)->Unit(benchmark::kMillisecond);

// Reference: one pass over the same store reading each relic's fields, no list sorted and no row drawn.
void ReadThreeHundredRelics(benchmark::State& state) {
  const Value store = Relics();
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& [key, value] : store.AsMap())
      if (auto* relic = net::AsRecord(value))
        sum += relic->GetInt(rr::field::uid, 0) + relic->GetInt(rr::field::itemId, 0) +
               relic->GetInt(rr::field::level, 0) + relic->GetInt(rr::field::partnerId, 0);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ReadThreeHundredRelics)->Unit(benchmark::kMillisecond);

}  // namespace
