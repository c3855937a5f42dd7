// The three-wave 6-against-6 stage fight played by the battle scene and the fight engine offscreen at X3, 30 frames
// a second (the engine stepped inside a frame whenever the scene has played its records): the slowest and the mean
// frame of the whole fight, against an empty scene frame of the same engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/PanelFrameStage.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleServer.h"
#include "game/battle/FightDocument.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/HudPanels.h"
#include "game/battle/scene/SceneRecord.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/CsvTable.h"
#include "tests/game/battle/scene/PackedBattleContent.h"
#include "ui/PanelInstance.h"

namespace {

using core::Value;
using namespace game::battle;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";

const FightInput& Fight() {
  static const FightInput input = [] {
    auto parsed = ReadFight(bench::ReadFile(std::string(QO_SOURCE_DIR) + "/tests/game/battle/data/three_waves.json"));
    if (!parsed) std::abort();
    return std::move(parsed.value());
  }();
  return input;
}

Value Group(const std::vector<Actor>& actors) {
  Value list = Value::MakeList();
  for (const Actor& actor : actors) list.AsList().push_back(BattleServer::ActorToValue(actor));
  return list;
}

// The stage with the battle scene shown, its templates and tables read from the checkout, the fight begun at X3.
struct Stage : bench::PanelFrameStage {
  scene::BattleField* field = nullptr;
  // The fight engine, stepped whenever the scene has played what it had: its groups are collected here.
  FightRecorder recorder;
  std::unique_ptr<BattleEngine> engine;
  int64_t engineFrames = 0;
  size_t next = 0, wave = 0;
  size_t packagesRegistered = 0;

  explicit Stage(bool withFight) {
    if (withFight) Build();
    Settle();
  }
  ~Stage() {
    Teardown();
    boot::QoResourceManager::ResetClassState();
  }

  void Build() {
    engine::anim::RegisterAnimClasses();
    boot::RegisterSkeletonClasses();
    scene::RegisterBattleField();
    scene::RegisterBattleHudPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/battle/");
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    for (const char* table : {"ST_Char", "ST_Skill", "ST_Buff", "ST_Battle", "ST_HeTiJi"}) global.loadCsv(table, "id");
    global.loadCsv("ST_Exp", "lv", "isChar");
    packagesRegistered = battlecontent::RegisterPackedContent();
    global.SetInt("highestNormalStage", 10003);  // the speed button is open
    auto& services = QuietServices<scene::BattleFieldServices>();
    services.callEngine = [](std::string_view, std::vector<Value>) { return Value(); };
    auto* behaviour = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", root);
    auto* native = behaviour && behaviour->instanceHelper()
                       ? dynamic_cast<ui::NativePanelInstance*>(behaviour->instanceHelper()->instance())
                       : nullptr;
    field = native ? dynamic_cast<scene::BattleField*>(&native->panel()) : nullptr;
    if (!field) std::abort();
    const FightInput& input = Fight();
    recorder.quiet = true;
    engine = std::make_unique<BattleEngine>(&input.tables, &recorder);
    SetUpFight(*engine, input);
    field->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
    // Stage 10002 has no opening story line.
    field->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10002, 3, scene::kStageKind, 0, 0);
    while (field->speedLevel() != 3) field->OnSpeedButton();
  }
  // Hands the scene the engine's next record group once its queue has run dry (stepping the engine until it makes
  // one), a new wave before its wave record.
  void Feed() {
    if (!field || !field->intake().queue().empty()) return;
    const Value& groups = recorder.groups;
    while (next >= groups.AsList().size() && !EngineDone()) {
      ++engineFrames;
      StepFrame(*engine, Fight().frameSeconds);
    }
    if (next >= groups.AsList().size()) return;
    const Value& group = groups.AsList()[next++];
    bool waveRecord = false;
    for (const Value& r : group.AsList()) {
      const Value* kind = r.AsMap().Get(core::MapKey(keys::kRecordKind));
      waveRecord = waveRecord || (kind && kind->ToInt64().value_or(0) == scene::kNewWaveKind);
    }
    if (waveRecord && wave + 1 < Fight().waves.size()) field->ShowNewWave(Group(Fight().waves[++wave]));
    field->QueueTurnRecords(group);
  }
  bool EngineDone() const { return !engine || engine->resultSent || engineFrames >= Fight().maxFrames; }
  bool Over() const {
    return !field || (EngineDone() && next == recorder.groups.AsList().size() && field->intake().queue().empty());
  }
};

// Frames of the whole fight (or as many of an empty scene): the slowest and the mean.
void RunFrames(benchmark::State& state, bool withFight) {
  double slowest = 0, total = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage(withFight);
    state.ResumeTiming();
    for (int frame = 0; frame < 30 * 600; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      stage.Feed();
      stage.Frame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      slowest = std::max(slowest, ms);
      total += ms;
      ++frames;
      if (withFight ? stage.Over() : frame >= 30 * 60) break;
    }
    // The engine ended the fight (its report is what a stage fight then waits an answer to).
    if (withFight) {
      state.counters["fight ended"] = stage.engine && stage.engine->resultSent ? 1 : 0;
      state.counters["packages"] = static_cast<double>(stage.packagesRegistered);
    }
  }
  state.counters["slowest frame ms"] = slowest;
  state.counters["mean frame ms"] = frames ? total / static_cast<double>(frames) : 0;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["goal slowest ms"] = 16;
  state.counters["goal mean ms"] = 4;
}

void BM_EmptySceneFrame(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThreeWaveFightFramesAtX3(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_ThreeWaveFightFramesAtX3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
