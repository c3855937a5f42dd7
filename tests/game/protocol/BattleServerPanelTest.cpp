// The "BattleServer" panel class: a stage fight started by the 1101 reply, played frame by frame under a manual
// clock against a fake scene, reporting 1102 as the headless run of the same fight does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "core/Json.h"
#include "core/Log.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Singleton.h"
#include "engine/crypto/Digest.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/FightDocument.h"
#include "game/protocol/BattleServerPanel.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
using game::protocol::BattleServerPanel;
using game::protocol::ProcessNetwork;
namespace bkeys = game::battle::keys;

using testfiles::ReadFile;

const std::string kFightPath = std::string(QO_SOURCE_DIR) + "/tests/game/battle/data/three_waves.json";

// One cell of a JSON table as the CSV text the game's tables hold: lists joined with "|".
std::string CellText(const Value& cell) {
  if (cell.IsString()) return cell.AsString();
  if (cell.IsList()) {
    std::string out;
    for (size_t i = 0; i < cell.AsList().size(); ++i) out += (i ? "|" : "") + CellText(cell.AsList()[i]);
    return out;
  }
  return core::ToJson(cell, false);
}

// The fight document's tables loaded into the Global as CSV tables keyed by "id".
void InstallTables(app::Global& global, const Value& tables) {
  for (const auto& [name, rows] : tables.AsMap()) {
    std::vector<std::string> columns;
    for (const auto& [rowKey, row] : rows.AsMap()) {
      for (const auto& [column, cell] : row.AsMap()) {
        (void)cell;
        if (std::find(columns.begin(), columns.end(), column.ToString()) == columns.end())
          columns.push_back(column.ToString());
      }
    }
    std::string text = "id";
    for (const auto& c : columns) text += "," + c;
    text += "\n";
    for (const auto& [rowKey, row] : rows.AsMap()) {
      text += rowKey.ToString();
      for (const auto& c : columns) {
        const Value* cell = row.AsMap().Get(core::MapKey(c));
        text += "," + (cell ? CellText(*cell) : std::string());
      }
      text += "\n";
    }
    auto table = net::CsvTable::FromText(name.ToString(), text, "id");
    ASSERT_TRUE(table.ok()) << table.error();
    global.gCsvs[name.ToString()] = std::make_shared<net::CsvTable>(std::move(table.value()));
  }
}

// The protocol host of the game: the "BattleServer" panel made when shown, member calls reaching it.
class PanelHost : public prototest::RecordingHost {
 public:
  bool ShowPanel(std::string_view panel, game::protocol::PanelLayer layer, game::protocol::PanelPosition p) override {
    RecordingHost::ShowPanel(panel, layer, p);
    if (panel != game::protocol::panel::BattleServer) return true;
    if (!engine) {
      engine = ui::NativePanelInstance::Create(panel);
      if (!engine) return false;
      EXPECT_TRUE(engine->Call("OnPanelInit", {}, ui::ArgKind::Object).ok());
    }
    return true;
  }
  void CallPanel(std::string_view panel, std::string_view member, std::span<const Value> args) override {
    RecordingHost::CallPanel(panel, member, args);
    if (panel == game::protocol::panel::BattleServer && engine) {
      auto result = engine->Call(member, args, ui::ArgKind::Object);
      EXPECT_TRUE(result.ok()) << result.error();
      lastResult = result.ok() ? result.value() : Value();
    }
  }
  void StopPanelRoutines(std::string_view panel) override {
    RecordingHost::StopPanelRoutines(panel);
    if (panel == game::protocol::panel::BattleServer) pending.clear();
  }
  BattleServerPanel& Panel() { return static_cast<BattleServerPanel&>(engine->panel()); }

  struct Pending {
    std::function<void()> work;
    float due;
    int64_t frame;
  };
  std::unique_ptr<ui::NativePanelInstance> engine;
  Value lastResult;
  std::vector<Pending> pending;
};

class BattleServerPanelTest : public prototest::ProtocolFixture<PanelHost> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    auto document = core::ParseJson(ReadFile(kFightPath));
    ASSERT_TRUE(document.ok()) << document.error();
    fight = document.value();
    auto input = game::battle::ReadFightValue(fight);
    ASSERT_TRUE(input.ok()) << input.error();
    input_ = std::move(input.value());
    InstallTables(global, fight.AsMap().Get(core::MapKey("tables"))->CloneDeep());

    game::protocol::RegisterBattleServerPanel(pn, {input_.digestPrefix});
    game::protocol::BattleServerPanelServices services;
    // A 0 s call runs in the next frame, a longer one once the manual clock has reached it.
    services.later = [this](std::function<void()> work, float delay, ui::PanelBase&) {
      host.pending.push_back({std::move(work), now + delay, frame});
    };
    services.callScene = [this](std::string_view member, std::span<const Value> args) {
      if (!sceneOpen) return false;
      if (member == "BeginBattle") {
        global.SetInt(bkeys::kSceneReady, 1);
        Value stop[] = {Value(true)};
        host.Panel().CallMember("SetStopped", stop);  // the opening
        opening = true;
      } else if (member == "QueueTurnRecords") {
        groups.AsList().push_back(args[0]);
      }
      return true;
    };
    game::protocol::SetBattleServerPanelServices(std::move(services));
  }
  void TearDown() override {
    game::protocol::SetBattleServerPanelServices({});
    ProtocolFixture::TearDown();
  }

  void RunDue() {
    std::vector<PanelHost::Pending> due, rest;
    for (auto& p : host.pending) (p.frame < frame && p.due <= now ? due : rest).push_back(std::move(p));
    host.pending = std::move(rest);
    for (auto& p : due) p.work();
  }

  // The 1101 reply the stack sends for this fight: records with identities, "num" and the seed as text.
  Value Reply(bool withSeed) {
    Value reply = Value::MakeMap();
    auto& m = reply.AsMap();
    m.Set("func", Value(int64_t{1101}));
    m.Set("battleId", Value(input_.battleId));
    m.Set("num", Value(input_.reportCheckValue));
    if (withSeed) m.Set("seed", Value(std::to_string(input_.seed)));
    int id = 0;
    auto identify = [&id](Value group) {
      for (Value& record : group.AsList()) record.AsMap().Set("RPCNetID", Value("5," + std::to_string(++id)));
      return group;
    };
    m.Set("leftActors", identify(fight.AsMap().Get(core::MapKey("ownTeam"))->CloneDeep()));
    const auto& waves = fight.AsMap().Get(core::MapKey("waves"))->AsList();
    m.Set("rightActorCount", Value(static_cast<int64_t>(waves.size())));
    for (size_t i = 0; i < waves.size(); ++i) m.Set("rightActors" + std::to_string(i), identify(waves[i].CloneDeep()));
    return reply;
  }

  // Plays the started fight as the scene does; returns the output document built from what the panel handed out.
  Value Play() {
    const float dt = input_.frameSeconds;
    int64_t frames = 0;
    bool playing = false;
    auto& engine = host.Panel().server()->engine();
    for (int guard = 0; guard < 3000000 && !engine.resultSent; ++guard) {
      ++frame;
      now = now + dt;
      RunDue();
      if (!playing) {
        if (opening && !engine.paused) {
          global.SetFloat(bkeys::kBattleClock, 0.0f);
          Value go[] = {Value(false)};
          host.Panel().CallMember("SetStopped", go);
          playing = true;
        }
        continue;
      }
      if (!engine.running) {
        Value go[] = {Value(false)};
        host.Panel().CallMember("SetStopped", go);  // the boss show has ended
      }
      global.SetFloat(bkeys::kBattleClock, global.GetFloat(bkeys::kBattleClock, 0) + dt);
      global.SetFloat(bkeys::kBattleWaitTimer, global.GetFloat(bkeys::kBattleWaitTimer, 0) - dt);
      // The panel's hook, as the behaviour calls it each frame.
      EXPECT_TRUE(host.engine->Call("OnPanelTick", std::vector<Value>{Value(dt)}, ui::ArgKind::Float).ok());
      ++frames;
    }
    ++frame;
    now = now + 1.0f;
    RunDue();  // the last records arrive a frame later
    std::optional<std::string> report;
    if (!sent.empty()) report = sent.back();
    return game::battle::BuildOutput(engine, groups, report, frames);
  }

  void Start(bool withSeed) {
    global.SetInt(bkeys::kAutoBattle, static_cast<int32_t>(input_.autoBattle));
    global.SetInt(bkeys::kStageProgress, static_cast<int32_t>(input_.stageProgress));
    global.SetInt(bkeys::kStageProgressAlt, static_cast<int32_t>(input_.stageProgressAlt));
    pn.CB_EnterPve(Reply(withSeed));
    ASSERT_TRUE(host.engine);
    ASSERT_TRUE(host.lastResult.IsBool() && host.lastResult.AsBool()) << "StartBattle refused the reply's groups";
  }

  Value fight;
  game::battle::FightInput input_;
  Value groups = Value::MakeList();
  float now = 0;
  int64_t frame = 0;
  bool sceneOpen = true;
  bool opening = false;
};

TEST_F(BattleServerPanelTest, ReplyStartsTheFightAndTheReportMatchesTheHeadlessRun) {
  core::LogSink::Capture quiet;
  const Value expected = game::battle::RunFight(input_, true);
  Start(true);
  const Value actual = Play();
  ASSERT_TRUE(host.Panel().server()->engine().resultSent);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(core::ToJson(actual, true), core::ToJson(expected, true));

  // The report: exact text, digest over the prefix, outcome, stage and the reply's "num".
  const std::string star = std::to_string(actual.AsMap().Get(core::MapKey("star"))->ToInt64().value());
  const std::string result = std::to_string(actual.AsMap().Get(core::MapKey("result"))->ToInt64().value());
  const std::string id = std::to_string(input_.battleId);
  const std::string digest =
      engine::crypto::Md5Hex(input_.digestPrefix + star + id + result + std::to_string(input_.reportCheckValue));
  EXPECT_EQ(sent[0], "{\"func\":1102,\"star\":" + star + ",\"battleId\":" + id + ",\"result\":" + result + ",\"m\":\"" +
                         digest + "\"}");
  // The engine showed its own waiting panel before the report, and only that one.
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ShowWaiting 10"), 1);

  // The command-line tool gives the same report for the same document, when it is built next to this test.
  const std::string tool = std::string(QO_BINARY_DIR) + "/qo-battle";
  if (!std::ifstream(tool)) GTEST_SKIP() << "qo-battle not built";
  FILE* pipe = popen((tool + " run " + kFightPath + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string printed;
  char buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);
  auto document = core::ParseJson(printed);
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document.value().AsMap().Get(core::MapKey("report"))->AsString(), sent[0]);
}

TEST_F(BattleServerPanelTest, PanelClassCarriesEveryEngineMember) {
  host.ShowPanel(game::protocol::panel::BattleServer, game::protocol::PanelLayer::Battle, {});
  ASSERT_TRUE(host.engine);
  for (const auto& entry : game::battle::BattleServer::Members()) EXPECT_TRUE(host.engine->HasMember(entry.name));
  EXPECT_FALSE(host.engine->HasMember("NoSuchMember"));
}

TEST_F(BattleServerPanelTest, MissingSceneIsLoggedAndTheEngineWaits) {
  core::LogSink::Capture log;
  sceneOpen = false;
  Start(true);
  for (int i = 0; i < 200; ++i) {
    ++frame;
    now += 0.02f;
    RunDue();
    EXPECT_TRUE(host.engine->Call("OnPanelTick", std::vector<Value>{Value(0.02f)}, ui::ArgKind::Float).ok());
  }
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "no battle scene for BattleField.BeginBattle"));
  EXPECT_TRUE(sent.empty());
  // The 1103 reply stops the engine's pending calls.
  pn.CB_PveResult(Value::MakeMap());
  EXPECT_TRUE(host.pending.empty());
}

// The scene object of a running game: records the members called on it; BeginBattle makes it ready.
class SceneRecorder final : public engine::Component {
  QO_COMPONENT(SceneRecorder)
 public:
  bool InvokeMember(std::string_view name, std::span<const Value> args, Value&) override {
    calls.push_back(std::string(name) + "/" + std::to_string(args.size()));
    if (name == "BeginBattle" && global) global->SetInt(bkeys::kSceneReady, 1);
    return true;
  }
  std::vector<std::string> calls;
  app::Global* global = nullptr;
};

// In a running engine: the panel bound by a behaviour, its delayed calls as the behaviour's routines, the scene found
// by name.
TEST_F(BattleServerPanelTest, InTheEngineDelayedCallsAreThePanelsRoutines) {
  game::protocol::SetBattleServerPanelServices({});
  core::LogSink::Capture log;
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "routines stopped" : "running");
    engine::ManualClock clock;
    auto running = std::make_unique<engine::Engine>(clock);
    auto frame = [&](double seconds) {
      clock.Advance(seconds);
      running->RunFrame();
    };
    auto* scene = engine::GameObject::Create(std::string(app::SceneName::kBattleField))->AddComponent<SceneRecorder>();
    scene->global = &global;
    auto made = core::MakeRef<ui::QoScirptBehaviour>();
    made->scriptFileName = std::string(game::protocol::panel::BattleServer);  // as its template sets it
    auto* behaviour =
        static_cast<ui::QoScirptBehaviour*>(engine::GameObject::Create("BattleServer")->AddComponent(made));
    frame(0.02);  // Start binds the class and runs OnPanelInit

    global.SetFloat(bkeys::kBattleWaitTimer, 0.0f);
    Value reply = Reply(true);
    std::vector<Value> start{Value(net::DynNetGroup::FromReply(reply, "leftActors")),
                             Value(core::ValueList{Value(net::DynNetGroup::FromReply(reply, "rightActors0"))}),
                             Value(input_.battleId), Value(std::to_string(input_.seed))};
    behaviour->MemberCall("StartBattle", start);
    frame(0.02);
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"BeginBattle/8"}));
    if (stopped) behaviour->StopAllRoutines();
    for (int i = 0; i < 50; ++i) frame(0.02);
    // WaitSceneReady, due 0.5 s after the start, found the scene ready and set the first wait.
    EXPECT_EQ(global.GetFloat(bkeys::kBattleWaitTimer, 0.0f), stopped ? 0.0f : 0.05f);

    // Without the scene a call to it is a logged no-op.
    engine::DestroyImmediate(scene->gameObject());
    frame(0.02);
    behaviour->MemberCall("StartBattle", start);  // its BeginBattle finds no scene
    for (int i = 0; i < 3; ++i) frame(0.02);
    running.reset();
    engine::Singleton::Reset();
  }
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "no battle scene for BattleField."));
}

TEST(CsvBattleTablesTest, CellsReadAsTheEngineReadsThem) {
  app::Global global;
  auto table = net::CsvTable::FromText("ST_Skill", "id,Type,ShowHurtTime,Bad,Ids\n9001, 7 ,0.2|0.4,x1,3|4\n", "id");
  ASSERT_TRUE(table.ok());
  global.gCsvs["ST_Skill"] = std::make_shared<net::CsvTable>(std::move(table.value()));
  game::protocol::CsvBattleTables tables(global);
  EXPECT_EQ(tables.GetInt("ST_Skill", "9001", "Type"), 7);
  EXPECT_EQ(tables.GetInt("ST_Skill", "9001", "Bad"), 0);
  EXPECT_EQ(tables.GetInt("ST_Skill", "9002", "Type"), 0);
  EXPECT_EQ(tables.GetInt("ST_Missing", "9001", "Type"), 0);
  EXPECT_EQ(tables.GetFloatList("ST_Skill", "9001", "ShowHurtTime"), (std::vector<float>{0.2f, 0.4f}));
  EXPECT_EQ(tables.GetIntList("ST_Skill", "9001", "Ids"), (std::vector<int64_t>{3, 4}));
  EXPECT_TRUE(tables.GetIntList("ST_Skill", "9001", "Nothing").empty());
}

}  // namespace

namespace {

// A stage reply decodes its numbers as doubles; the engine's actor records take the whole ones as integers, so a
// fighter of the reply reaches the engine with its values.
TEST(BattleServerPanelActors, ReplyNumbersReachTheEngineAsIntegers) {
  Value reply = net::JsonCodec::Decode(std::string_view(
      R"({"leftActors":[{"RPCNetID":"8,901","charId":1003,"position":1,"hp":2720,"maxHp":2720,"rage":40,)"
      R"("comboEnergy":60,"level":1,"normalSkillId":9001,"startBuffIds":[501]}]})"));
  auto group = net::DynNetGroup::FromReply(reply, "leftActors");
  ASSERT_EQ(group->Count(), 1);
  Value list = game::protocol::BattleServerPanel::ActorList(Value(group));
  ASSERT_TRUE(list.IsList());
  ASSERT_EQ(list.AsList().size(), 1u);
  auto actor = game::battle::ReadActor(list.AsList()[0], "leftActors[0]");
  ASSERT_TRUE(actor.ok()) << actor.error();
  EXPECT_EQ(actor.value().charId, 1003);
  EXPECT_EQ(actor.value().hp, 2720);
  net::DynNetObject::ClearAll();
}

}  // namespace
