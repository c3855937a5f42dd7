// The shop with 30 goods opened, the rewards pop-up with its five cells and the bag of 400 held items, each updated
// and drawn offscreen: time and heap allocations per idle frame, and the bag's frames while its cell builder makes
// a cell each, against an empty frame of the same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";

// Shop 1 with `goods` slots in coins, every third sold out, the next refresh an hour away.
Value ShopList(int goods) {
  static const int kIds[] = {2001, 2002, 2003, 2101, 2102, 2103, 2201, 2202, 2301, 3001,
                             3002, 3003, 3405, 3406, 3407, 3408, 3801, 3802, 3803, 11001};
  Value ids = Value::MakeList(), counts = Value::MakeList(), original = Value::MakeList(), types = Value::MakeList(),
        prices = Value::MakeList();
  for (int i = 0; i < goods; ++i) {
    ids.AsList().push_back(Value(kIds[i % std::size(kIds)]));
    counts.AsList().push_back(Value(i % 3 == 2 ? 0 : 5));
    original.AsList().push_back(Value(5));
    types.AsList().push_back(Value(1));
    prices.AsList().push_back(Value(100 + 10 * i));
  }
  Value shop = Value::MakeMap();
  shop.AsMap().Set("shopId", Value(1));
  shop.AsMap().Set("refreshCount", Value(0));
  shop.AsMap().Set("nextRefreshTime", Value(core::WallClock::Default().NowUnixSeconds() + 3600));
  shop.AsMap().Set("itemIds", ids);
  shop.AsMap().Set("itemCounts", counts);
  shop.AsMap().Set("itemOrgCounts", original);
  shop.AsMap().Set("itemCostTypes", types);
  shop.AsMap().Set("itemCostValues", prices);
  Value list = Value::MakeList();
  list.AsList().push_back(shop);
  return list;
}

Value Ints(std::initializer_list<int> values) {
  Value list = Value::MakeList();
  for (int v : values) list.AsList().push_back(Value(v));
  return list;
}

constexpr int kBagItems = 400, kFirstBenchItem = 500000;

// The content's tables in a folder of the bench's, ST_Item with `extra` goods and materials more (ids from
// 500000, by turns usable and material, with the pictures of two real items).
std::string TablesWithItems(int extra) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qo_bench_bag_tables";
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(kContent + "Csv/tables/"))
    if (entry.path().extension() == ".csv")
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  std::ofstream items(folder / "ST_Item.csv", std::ios::app);
  for (int i = 0; i < extra; ++i) {
    const bool usable = i % 2 == 0;
    items << kFirstBenchItem + i << ",物品" << i << ",,," << (usable ? 1 : 0) << "," << (usable ? 1 : 0) << ","
          << 1 + i % 5 << "," << (usable ? "item2001.png" : "item3001.png") << ",1,0,10," << i
          << ",999,,0,,,0,,,,,,,\n";
  }
  return folder.string() + "/";
}

// The held items: the bench's extra goods and materials, ten each.
Value HeldItems(int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(kFirstBenchItem + i);
  Value map = Value::MakeMap();
  for (int id : ids) {
    Value record = Value::MakeMap();
    record.AsMap().Set("itemId", Value(id));
    record.AsMap().Set("count", Value(10));
    map.AsMap().Set(std::to_string(id), Value(core::MakeRef<net::DynNetObject>(record)));
  }
  return map;
}
enum class Scene { Empty, Shop, Rewards, Bag };

// The stage with the item panels registered, their templates and tables read from the checkout, and the session's
// calls answered with nothing (the scene's data is handed to the panels directly).
struct Stage : bench::PanelFrameStage {
  engine::GameObject* grid = nullptr;  // the shop's goods grid or the pop-up's cells

  explicit Stage(Scene scene) {
    if (scene != Scene::Empty) Build(scene);
    Settle();
    Settle();  // six seconds: the pop-up's last one-off work ends after its cells' entrance, past three
    if (scene == Scene::Bag)
      for (int i = 0; i < 4; ++i) Settle();  // every cell built, a frame each
    grid = scene == Scene::Shop      ? root->FindChild("PanelShop/Goods/Scroll/Goods1")
           : scene == Scene::Rewards ? root->FindChild("PanelGetRewardsShow/Box/Cells")
           : scene == Scene::Bag     ? root->FindChild("PanelBag/Scroll/Grid")
                                     : nullptr;
  }
  void Build(Scene scene) {
    game::items::RegisterItemPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/items/");
    ServeTables(scene == Scene::Bag ? TablesWithItems(kBagItems) : kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_Item", "id");
    global.loadCsv("ST_Char", "id");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                         R"({"nickName":"曹孟德","LV":35,"vip":12,"money":123456,"gmoney":300,"gmoneyFree":20})"))));
    QuietServices<game::items::ItemServices>();
    if (scene == Scene::Shop) {
      global.SetInt("shopOpenId", 1);
      auto* shop = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelShop", root);
      Frame();
      Frame();
      const Value list = ShopList(30);
      if (shop) shop->MemberCall("ShowShopList", std::span<const Value>(&list, 1));
    } else if (scene == Scene::Bag) {
      global.SetObject(game::protocol::store::ItemMap, HeldItems(kBagItems));
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", root);
    } else {
      auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelGetRewardsShow", root);
      Frame();
      Frame();
      const Value args[] = {Ints({2101, 2102, 2103, 2201, 3801}), Ints({1, 2, 3, 4, 5})};
      if (popup) popup->MemberCall("SetData", args);
    }
  }
};

// Idle frames (the wall-clock second unchanged) are counted apart from the frames where the shop's countdown turns.
void Measure(benchmark::State& state, Scene scene) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no models, no protocol object) stay out of the report
  Stage stage(scene);
  bench::SecondTurnAllocations allocations;
  for (auto _ : state) allocations.Measure(stage);
  allocations.Report(state);
  // The shop's countdown line turns every second; neither those frames nor the idle ones allocate.
  if (scene == Scene::Shop)
    for (const bench::FrameAllocations* frames : {&allocations.idle, &allocations.turn})
      if (const std::string failure = frames->Failure(); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        break;
      }
  // What the frame holds: 30 goods rows or five reward cells.
  state.counters["cells"] = stage.grid ? static_cast<double>(stage.grid->childCount()) : 0.0;
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
  state.counters["widgets_drawn"] = stage.ui->renderer().stats().widgetsDrawn;
}

void ShopWithThirtyGoodsFrame(benchmark::State& state) {
  Measure(state, Scene::Shop);
}
BENCHMARK(ShopWithThirtyGoodsFrame)->Unit(benchmark::kMillisecond);

void RewardsPopupFiveCellsFrame(benchmark::State& state) {
  Measure(state, Scene::Rewards);
}
BENCHMARK(RewardsPopupFiveCellsFrame)->Unit(benchmark::kMillisecond);

void BagOfFourHundredBuiltFrame(benchmark::State& state) {
  Measure(state, Scene::Bag);
}
BENCHMARK(BagOfFourHundredBuiltFrame)->Unit(benchmark::kMillisecond);

// The bag's frames while its builder adds a cell each; a bag whose cells are all made is closed and opened anew
// outside the timing.
void BagCellBuilderFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(Scene::Empty);
  stage.Build(Scene::Bag);
  stage.Frame();
  size_t frames = 0, allocations = 0;
  for (auto _ : state) {
    auto* grid = stage.root->FindChild("PanelBag/Scroll/Grid");
    if (!grid || grid->childCount() >= static_cast<size_t>(kBagItems)) {
      state.PauseTiming();
      ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelBag", true);
      stage.Frame();
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBag", stage.root);
      stage.Frame();
      state.ResumeTiming();
    }
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    stage.Frame();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_built_cell"] =
      benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}
BENCHMARK(BagCellBuilderFrame)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  Measure(state, Scene::Empty);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
