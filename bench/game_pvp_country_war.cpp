// The country war's field with 200 actors (and the two bases) marching their lines, offscreen: the half-second pass
// (goal: under 4 ms) and the slowest frame of ten seconds (goal: under 16 ms), against an empty frame of the same
// engine and backend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/pvp/PvpPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using Clock = std::chrono::steady_clock;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/";
constexpr int kActors = 200;

// The two bases, the player's actor and 199 others, half a camp, marching the three lines from their ends.
Value Actors() {
  std::string list;
  auto add = [&](int64_t uid, int camp, int state, double x, int line) {
    list += std::string(list.empty() ? "" : ",") + R"({"RPCNetID":"3,)" + std::to_string(uid) + R"(","uid":)" +
            std::to_string(uid) + R"(,"actorUid":)" + std::to_string(uid) + R"(,"campSide":)" + std::to_string(camp) +
            R"(,"warSide":)" + std::to_string(camp) + R"(,"actorState":)" + std::to_string(state) + R"(,"warLine":)" +
            std::to_string(line) + R"(,"posX":)" + std::to_string(x) + R"(,"posY":20,"caption":"兵)" +
            std::to_string(uid) + R"(","actorName":"兵)" + std::to_string(uid) +
            R"(","level":30,"appearance":1003,"baseValue":800,"baseValueUnit":1,"baseValueMax":1000,)"
            R"("baseCaptionValue":800,"baseCaptionUnit":1,"PRCMask":"4,5"})";
  };
  add(100000001, 0, 0, -1105.5, 2);
  add(100000002, 1, 0, 1105.5, 2);
  for (int i = 0; i < kActors; ++i) {
    const int camp = i % 2;
    add(7 + i, camp, 2, (camp == 0 ? -765.5 : 765.5) + (camp == 0 ? 1 : -1) * (i % 9) * 25.0, 1 + i % 3);
  }
  return Value(net::DynNetGroup::FromReply(net::JsonCodec::Decode(R"({"g":[)" + list + "]}"), "g"));
}

struct Stage : bench::PanelFrameStage {
  ui::QoScirptBehaviour* field = nullptr;

  explicit Stage(bool withField) {
    if (withField) Build();
  }
  ~Stage() {
    Teardown();
    app::QoMain::gGlobal().SetObject("AccountRecord", Value());
  }

  void Build() {
    game::pvp::RegisterPvpPanels();
    game::home::RegisterHomePanels();
    game::protocol::LoadInterfaceAtlases(kContent + "builtin");
    ServeTemplates(
        {kContent + "packages/Interface/pvp/", kContent + "packages/Interface/home/", kContent + "builtin/"});
    ServeTables(kContent + "packages/Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.SetObject(
        "AccountRecord",
        Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"playerId":7,"LV":40,"campSide":1})"))));
    QuietServices<game::home::HomeServices>();
    field = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelCountryWarField", root);
    Frame();
    if (field) field->MemberCall("SetData", std::vector<Value>{Actors()});
  }
  int64_t Rows() const {
    Value n;
    if (field) field->InvokeMember("rowCount", {}, n);
    return n.ToInt64().value_or(0);
  }
};

// Ten seconds of frames; the slowest of them and the rows the field holds.
void Frames(benchmark::State& state, bool withField) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no models in the checkout) stay out of the report
  Stage stage(withField);
  stage.Settle();
  double slowest = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    stage.Frame();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["rows"] = static_cast<double>(stage.Rows());
}

void FieldTwoHundredActorsFrames(benchmark::State& state) {
  Frames(state, true);
}
BENCHMARK(FieldTwoHundredActorsFrames)->Unit(benchmark::kMillisecond)->Iterations(300);

// The half-second pass alone: every row's view check, the countdowns and the badge, by a tick past the half second.
void FieldTwoHundredActorsHalfSecondPass(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(true);
  stage.Settle();
  double slowest = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (stage.field) stage.field->MemberCall("OnPanelTick", std::vector<Value>{Value(0.6)});
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["slowest_pass_ms"] = slowest;
  state.counters["rows"] = static_cast<double>(stage.Rows());
}
BENCHMARK(FieldTwoHundredActorsHalfSecondPass)->Unit(benchmark::kMillisecond)->Iterations(100);

void EmptyFrame(benchmark::State& state) {
  Frames(state, false);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
