// The chat window with 100 rows (twenty on each channel) drawn offscreen: time and heap allocations per idle frame
// and per frame where the rows' clocks turn, and the time of one message added and laid out (a row made, the
// oldest of its channel dropped), against an empty frame of the same engine and backend as the reference.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/CountingAllocator.h"
#include "bench/PanelFrameStage.h"
#include "core/Log.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/social/SocialPanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

const std::string kContent = std::string(QO_SOURCE_DIR) + "/content/packages/";
constexpr int kChannels[] = {0, 1, 2, 5, 6};  // world, alliance, private, system, area

struct Stage : bench::PanelFrameStage {
  ui::QoScirptBehaviour* chat = nullptr;
  int next = 0;

  explicit Stage(bool withChat) {
    if (withChat) Build();
    Settle();
  }
  Value Message(int type) {
    ++next;
    Value m = net::JsonCodec::Decode(R"({"ClassID":2,"senderId":2,"senderName":"对手","areaId":1,"camp":1})");
    m.AsMap().Set("RPCNetID", Value("bench_" + std::to_string(next)));
    m.AsMap().Set("msgType", Value(type));
    m.AsMap().Set("msg", Value("第" + std::to_string(next) + "句 /g01 /g02 [ff0000]你好[-]"));
    m.AsMap().Set("msgSeq", Value(next));
    m.AsMap().Set("sendTime", Value(core::WallClock::Default().NowUnixSeconds()));
    return Value(core::MakeRef<net::DynNetObject>(m));
  }
  void Add(int type) {
    const Value record = Message(type);
    chat->MemberCall("AddMessage", std::span<const Value>(&record, 1));
  }
  void Build() {
    game::home::RegisterHomePanels();
    game::social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    ServeTemplates(kContent + "Interface/social/");
    ServeTables(kContent + "Csv/tables/");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_ChatGif", "id");
    global.SetObject(game::protocol::store::AccountRecord,
                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(
                         R"({"UID":1,"nickName":"曹孟德","LV":35,"area":1,"allyId":3,"gmoney":300})"))));
    chat = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelChat", root);
    Frame();
    Frame();
    for (int type : kChannels)
      for (int i = 0; i < 20; ++i) Add(type);
  }
};

void Measure(benchmark::State& state, bool withChat) {
  core::LogSink::Capture quiet;  // the stage's set-up warnings (no effects package, no protocol object)
  Stage stage(withChat);
  bench::SecondTurnAllocations allocations;
  for (auto _ : state) allocations.Measure(stage);
  allocations.Report(state);
  auto* content = stage.root->FindChild("PanelChat/Rows/Content");
  state.counters["rows"] = content ? static_cast<double>(content->childCount()) : 0.0;
  state.counters["draw_calls"] = stage.screen->drawCallsLastFrame;
}

void ChatWithOneHundredRowsFrame(benchmark::State& state) {
  Measure(state, true);
}
BENCHMARK(ChatWithOneHundredRowsFrame)->Unit(benchmark::kMillisecond);

// One world line added to the full window: its row made and drawn, the oldest world row dropped, the list laid out.
void ChatMessageAddedAndLaidOut(benchmark::State& state) {
  core::LogSink::Capture quiet;
  Stage stage(true);
  for (auto _ : state) {
    stage.Add(0);
    state.PauseTiming();
    stage.Frame();  // the dropped row goes at the frame's end
    state.ResumeTiming();
  }
  auto* content = stage.root->FindChild("PanelChat/Rows/Content");
  state.counters["rows"] = content ? static_cast<double>(content->childCount()) : 0.0;
}
BENCHMARK(ChatMessageAddedAndLaidOut)->Unit(benchmark::kMillisecond);

// Reference: the same engine, entry object and backend with an empty main scene root.
void EmptyFrame(benchmark::State& state) {
  Measure(state, false);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
