// The roster over a catalogue of 200 generals and the formation screen's drag, drawn offscreen with the checkout's
// packed models: the roster's build frames (one cell a frame, none over 16 ms the goal), a frame of a model carried
// across the slots (under 4 ms the goal), against an empty frame of the same engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "bench/PanelFrameStage.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Input.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/battle/scene/PackedBattleContent.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr int kCatalogue = 200, kOwned = 100;
constexpr std::string_view kRoster = "PanelPartnerList", kFormation = "PanelFormation";

using bench::Milliseconds;

// The stage with the general panels, their templates and tables from the checkout, the packed models, a catalogue
// of 200 generals (the table's own first, then stand-ins of their looks), the first 100 owned and six in the
// line-up, and the session's calls answered with nothing.
struct Stage : bench::PanelFrameStage {
  explicit Stage(bool panels) {
    if (panels) Build();
    Settle();
  }
  ~Stage() {
    Teardown();
    boot::QoResourceManager::ResetClassState();
    auto& global = app::QoMain::gGlobal();
    global.SetObject(game::protocol::store::PartnerMap, Value());
    global.SetObject(game::protocol::store::AccountRecord, Value());
    global.SetObject(game::protocol::reddot::openPartnerIds, Value());
  }

  void Build() {
    engine::anim::RegisterAnimClasses();
    boot::RegisterSkeletonClasses();
    game::generals::RegisterGeneralPanels();
    game::generals::RegisterDevelopPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/generals/");
    ServeTables(kContent + "Csv/tables/");
    battlecontent::RegisterPackedContent();
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Item", "ST_Char", "ST_Skill"}) global.loadCsv(table, "id");
    global.loadCsv("ST_Exp", "lv", "isChar");
    const int32_t table[] = {1001, 1002, 1003, 1004, 1023};
    Value catalogue = Value::MakeList(), generals = Value::MakeMap();
    for (int i = 0; i < kCatalogue; ++i) {
      const int32_t id = i < 5 ? table[i] : 3000 + i;
      catalogue.AsList().push_back(Value(id));
      if (i >= kOwned) continue;
      Value record = net::JsonCodec::Decode(R"({"level":40,"shengPin":3,"starValue":30000})");
      record.AsMap().Set("partnerId", Value(id));
      record.AsMap().Set("power", Value(10000 + 37 * i));
      generals.AsMap().Set(int64_t{id}, Value(core::MakeRef<net::DynNetObject>(record)));
    }
    global.SetObject(game::protocol::reddot::openPartnerIds, catalogue);
    global.SetObject(game::protocol::store::PartnerMap, generals);
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(
                         net::JsonCodec::Decode(R"({"nickName":"曹孟德","LV":60,"money":123456,"gmoney":77,)"
                                                R"("lineup":[1003,1001,1002,1004,1023,3005]})"))));
    auto& services = QuietServices<game::home::HomeServices>();
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(); };
  }

  size_t Cells() {
    size_t cells = 0;
    // The roster names its object as the menu it replaced.
    for (const char* grid : {"PanelMainPartnerMenu/Scroll/Owned", "PanelMainPartnerMenu/Scroll/NotOwned"})
      if (auto* g = root->FindChild(grid)) cells += g->childCount();
    return cells;
  }
  Clock::duration TimedFrame() {
    const auto start = Clock::now();
    Frame();
    return Clock::now() - start;
  }
  engine::ui::Vec2 Pixel(engine::GameObject* o) {
    const engine::Vector3 d = root->InverseTransformPoint(o->position());
    return engine::ui::UIRoot::DesignToScreen(screen->OutputSize(), {d.x, d.y});
  }
};

// Each iteration opens the roster, builds its 200 cells and closes it again; the iteration's time is the first
// frame's, the counters say how the building went.
void RosterOpensOverTwoHundredGenerals(benchmark::State& state) {
  core::LogSink::Capture quiet;  // the stand-in generals have no table rows: their cells log once each
  Stage stage(true);
  double slowest = 0, buildFrames = 0, firstFrames = 0, cells = 0, opened = 0, over16 = 0;
  for (auto _ : state) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kRoster, stage.root);
    const Clock::duration first = stage.TimedFrame();
    state.SetIterationTime(std::chrono::duration<double>(first).count());
    firstFrames += Milliseconds(first);
    int frames = 0;
    for (int guard = 0; guard < 3 * kCatalogue && stage.Cells() < static_cast<size_t>(kCatalogue); ++guard) {
      const double ms = Milliseconds(stage.TimedFrame());
      slowest = std::max(slowest, ms);
      over16 += ms > 16 ? 1 : 0;
      ++frames;
    }
    cells += static_cast<double>(stage.Cells());
    buildFrames += frames;
    ++opened;
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kRoster, false);
    for (int i = 0; i < 10; ++i) stage.Frame();
  }
  state.counters["first_frame_ms"] = firstFrames / std::max(1.0, opened);
  state.counters["slowest_build_frame_ms"] = slowest;
  state.counters["frames_over_16ms"] = over16;
  state.counters["cells_per_frame"] = buildFrames > 0 ? cells / buildFrames : 0;
  state.counters["cells"] = cells / std::max(1.0, opened);
}
BENCHMARK(RosterOpensOverTwoHundredGenerals)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame of the formation screen while the leader's model is carried to and fro across the slots, the press held.
void FormationDragFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(true);
  ui::QoScirptBehaviour::ShowHotUpdatePanel(kFormation, stage.root);
  stage.Settle();
  auto* slot = stage.root->FindChild("PanelFormation/Slots/Slot1");
  if (!slot) {
    state.SkipWithError("no formation slot");
    return;
  }
  auto* grid = slot->FindChild("ModelGrid");
  state.counters["slot_models"] = grid ? static_cast<double>(grid->childCount()) : 0;
  const engine::ui::Vec2 from = stage.Pixel(slot);
  auto& events = stage.ui->events();
  if (events.Raycast(from) != slot) {
    state.SkipWithError("the press does not land on the slot");
    return;
  }
  events.PointerDown(from);
  for (int i = 0; i < 45; ++i) stage.Frame();  // held past the arming time
  double slowest = 0;
  int step = 0;
  for (auto _ : state) {
    const float t = std::sin(static_cast<float>(++step) * 0.15f);
    events.PointerMove({from.x + 260 * t, from.y + 40 * t});
    slowest = std::max(slowest, Milliseconds(stage.TimedFrame()));
  }
  auto* drag = stage.root->FindChild("PanelFormation/DragLayer");
  state.counters["carried_models"] = drag ? static_cast<double>(drag->childCount()) : 0;
  state.counters["slowest_frame_ms"] = slowest;
  events.PointerUp(from);
}
BENCHMARK(FormationDragFrame)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(false);
  for (auto _ : state) stage.Frame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
