// BattleServer panel: the engine's host over Global's stores and tables, the scene object, the command channel.
#include "game/protocol/BattleServerPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::protocol {
namespace {

using core::Value;
namespace bkeys = battle::keys;

// Lets panel code drive the battle engine by member name while the engine reads and writes the
// game's own stores. RegisterBattleServerPanel keeps the network and settings in file-level
// variables and adds a forwarding member for each engine member. Such a call goes through
// CallMember, which builds the engine at first use and reshapes StartBattle's arguments. In the
// other direction the engine calls Host, which maps store keys, clamps integers, and delays scene
// and self calls behind the panel's lifetime token. Registration must come before the first call,
// or no engine is built.
ProcessNetwork* gNetwork = nullptr;
// The prefix is copied into an engine when that engine is built, so settings registered later do
// not reach engines that already exist.
BattleServerPanelSettings gSettings;
// An empty member means the default. `later` is looked up when work is queued, `callScene` only
// when the queued work runs.
BattleServerPanelServices gServices;

// Store names of the game where the engine's own names differ: the 1101 reply's "num" is the report's check value,
// and the player record is the account record.
std::string_view StoreName(std::string_view engineKey) {
  if (engineKey == bkeys::kReportCheckValue) return store::PveBattleNum;
  if (engineKey == bkeys::kPlayerRecord) return store::AccountRecord;
  // Other keys return the caller's own view, so the result is valid only as long as the text
  // behind engineKey.
  return engineKey;
}

// Both parameters are taken by value: a coroutine keeps its own copies across the wait, where a
// reference could dangle once the caller has returned.
engine::Routine RunAfter(std::function<void()> work, float delay) {
  co_await engine::Wait(delay);
  work();
}

// Without a behaviour the work is dropped, not run at once, so callers must not count on delayed
// work happening.
void DefaultLater(std::function<void()> work, float delay, ui::PanelBase& panel) {
  ui::QoScirptBehaviour* behaviour = panel.dsb();
  if (!behaviour) {
    core::Logger::LogError("BattleServer: no behaviour to run a delayed call on; dropped");
    return;
  }
  behaviour->StartRoutine(RunAfter(std::move(work), delay));
}

bool DefaultCallScene(std::string_view member, std::span<const Value> args) {
  // Looked up by name on every call, so no pointer to a destroyed scene is kept and a scene
  // created later is found.
  engine::GameObject* scene = engine::GameObject::Find(app::SceneName::kBattleField);
  if (!scene) return false;
  return app::CallMemberOnObject(scene, member, args);
}

// Clamps before the cast: 3000000000 becomes 2147483647, where the cast alone would wrap to a
// negative number.
int32_t Narrow(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Reply numbers decode as doubles; the engine reads whole numbers as the integers they are.
Value WholeNumbers(const Value& value) {
  if (value.IsNumber() && !value.IsIntegral()) {
    // The fallback 0.5 fails the whole-number test below, so a number that yields no double is
    // returned unchanged.
    const double d = value.ToDouble().value_or(0.5);
    // The limit lies just below 2^53, up to which a double holds every whole number exactly. So
    // 3.0 becomes the integer 3, while 3.5, NaN and infinity stay as they are.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) return Value(static_cast<int64_t>(d));
    return value;
  }
  // Lists and maps are rebuilt at every depth instead of edited, so the caller's table keeps its
  // doubles.
  if (value.IsList()) {
    Value list = Value::MakeList();
    for (const Value& element : value.AsList()) list.AsList().push_back(WholeNumbers(element));
    return list;
  }
  if (value.IsMap()) {
    Value map = Value::MakeMap();
    for (const auto& [key, element] : value.AsMap()) map.AsMap().Set(key, WholeNumbers(element));
    return map;
  }
  return value;
}

Value RecordTable(const Value& element) {
  if (const net::DynNetObject* record = net::AsRecord(element)) return WholeNumbers(record->mData);
  return WholeNumbers(element);
}

}  // namespace

// ---- tables ----

Value CsvBattleTables::Cell(std::string_view table, std::string_view row, std::string_view column) const {
  std::string text = global_.GetCsvString(table, row, column);
  // Empty text becomes a default Value, so the cell readers are given an absent cell and not an
  // empty string.
  return text.empty() ? Value() : Value(std::move(text));
}

int64_t CsvBattleTables::GetInt(std::string_view table, std::string_view row, std::string_view column) const {
  return battle::ReadIntCell(Cell(table, row, column));
}
float CsvBattleTables::GetFloat(std::string_view table, std::string_view row, std::string_view column) const {
  return battle::ReadFloatCell(Cell(table, row, column));
}
std::vector<int64_t> CsvBattleTables::GetIntList(std::string_view table, std::string_view row,
                                                 std::string_view column) const {
  return battle::ReadIntListCell(Cell(table, row, column));
}
std::vector<float> CsvBattleTables::GetFloatList(std::string_view table, std::string_view row,
                                                 std::string_view column) const {
  return battle::ReadFloatListCell(Cell(table, row, column));
}

// ---- host ----

class BattleServerPanel::Host final : public battle::BattleServerHost {
 public:
  Host(BattleServerPanel& panel, ProcessNetwork& network) : panel_(panel), network_(network) {}

  int64_t GetInt(std::string_view key, int64_t fallback) override {
    // The fallback is clamped too, so one outside the 32-bit range comes back as the nearest bound
    // and not as it was given.
    return global().GetInt(StoreName(key), Narrow(fallback));
  }
  void SetInt(std::string_view key, int64_t value) override {
    // The int store holds 32 bits; a larger value is kept at the nearest bound rather than wrapped.
    global().SetInt(StoreName(key), Narrow(value));
  }
  float GetFloat(std::string_view key, float fallback) override { return global().GetFloat(StoreName(key), fallback); }
  void SetFloat(std::string_view key, float value) override { global().SetFloat(StoreName(key), value); }
  Value GetObject(std::string_view key) override { return RecordTable(global().GetObject(StoreName(key), Value())); }

  void CallScene(std::string_view member, std::vector<Value> args, float delaySeconds) override {
    // The closure owns the name and the arguments, because the call happens after this method has
    // returned and a view could then dangle.
    Later(
        [member = std::string(member), args = std::move(args)] {
          // Chosen when the delay ends, so a service replaced in the meantime applies to calls
          // that are already waiting.
          auto call = gServices.callScene ? gServices.callScene : DefaultCallScene;
          if (!call(member, args)) {
            core::Logger::LogWarning("BattleServer: no battle scene for " + std::string(app::SceneName::kBattleField) +
                                     "." + member);
          }
        },
        delaySeconds);
  }
  void CallSelf(std::string_view member, float delaySeconds) override {
    // Capturing `this` relies on the guard in Later: the host belongs to the panel, so the work is
    // skipped once the panel's token is gone.
    Later(
        [this, member = std::string(member)] {
          // Uses the existing engine directly, without arguments, and never builds one as
          // CallMember would.
          if (panel_.server_) panel_.server_->Call(member);
        },
        delaySeconds);
  }
  // The engine shows its own waiting panel before the report, so the command goes without a second one.
  void SendComman(const std::string& text) override { network_.SendWithoutWaiting(text); }
  void ShowWaiting(float seconds, bool showContent) override { network_.host().ShowWaiting(seconds, showContent); }
  bool Reconnecting() override { return app::QoMain::isReconnecting; }

 private:
  app::Global& global() { return network_.global(); }
  // Delayed work runs only while this panel lives.
  void Later(std::function<void()> work, float delay) {
    // Only a weak reference is held, so waiting work does not prolong the token. Once the panel is
    // destroyed, lock() fails and the work is skipped.
    std::weak_ptr<bool> alive = panel_.alive_;
    auto guarded = [alive, work = std::move(work)] {
      if (alive.lock()) work();
    };
    auto later = gServices.later ? gServices.later : DefaultLater;
    later(std::move(guarded), delay, panel_);
  }

  BattleServerPanel& panel_;
  ProcessNetwork& network_;
};

// ---- panel ----

BattleServerPanel::BattleServerPanel() : alive_(std::make_shared<bool>(true)) {}
// Defined here because destroying the unique_ptr to Host needs the complete class. Members go in
// reverse order of declaration: the engine first, then the host and the tables it points to.
BattleServerPanel::~BattleServerPanel() = default;

battle::BattleServer* BattleServerPanel::server() {
  if (server_) return server_.get();
  if (!gNetwork) {
    core::Logger::LogError("BattleServer: no ProcessNetwork registered; the engine cannot run");
    return nullptr;
  }
  // The engine takes raw pointers to the tables and the host, so both are made first and kept in
  // members beside it.
  tables_ = std::make_unique<CsvBattleTables>(gNetwork->global());
  host_ = std::make_unique<Host>(*this, *gNetwork);
  server_ = std::make_unique<battle::BattleServer>(tables_.get(), host_.get());
  server_->SetDigestPrefix(gSettings.digestPrefix);
  return server_.get();
}

Value BattleServerPanel::ActorList(const Value& group) {
  Value list = Value::MakeList();
  if (const net::DynNetGroup* records = net::AsGroup(group)) {
    for (const auto& record : records->mDatas) {
      // Empty record slots are skipped, so the list can be shorter than the group and later actors
      // move up.
      if (record) list.AsList().push_back(WholeNumbers(record->mData));
    }
    return list;
  }
  if (!group.IsList()) return group;  // the engine names what is wrong
  for (const Value& element : group.AsList()) list.AsList().push_back(RecordTable(element));
  return list;
}

Value BattleServerPanel::WaveList(const Value& waves) {
  if (!waves.IsList()) return waves;
  Value list = Value::MakeList();
  for (const Value& wave : waves.AsList()) list.AsList().push_back(ActorList(wave));
  return list;
}

Value BattleServerPanel::CallMember(std::string_view member, std::span<const Value> args) {
  battle::BattleServer* engine = server();
  if (!engine) return Value();
  if (member == "StartBattle" && args.size() >= 2) {
    // The span is read-only, so the arguments are copied. Only the first two are converted; the
    // rest pass as they came. With fewer than two arguments the call goes to the engine untouched.
    std::vector<Value> converted(args.begin(), args.end());
    converted[0] = ActorList(args[0]);
    converted[1] = WaveList(args[1]);
    return engine->Call(member, converted);
  }
  return engine->Call(member, args);
}

void RegisterBattleServerPanel(ProcessNetwork& processNetwork, BattleServerPanelSettings settings) {
  gNetwork = &processNetwork;
  gSettings = std::move(settings);
  auto& type = ui::RegisterNativePanel<BattleServerPanel>(std::string(BattleServerPanel::kClass));
  using Fn = std::function<Value(BattleServerPanel&, std::span<const Value>)>;
  // The names come from the engine's own member table, so a member added there becomes reachable
  // here without another edit.
  for (const auto& entry : battle::BattleServer::Members()) {
    std::string name = entry.name;
    ui::AddPanelMember<BattleServerPanel>(type, name, Fn([name](BattleServerPanel& panel, std::span<const Value> args) {
                                            return panel.CallMember(name, args);
                                          }));
  }
}

void SetBattleServerPanelServices(BattleServerPanelServices services) {
  // The whole set is replaced: passing only one service puts the other back to its default.
  gServices = std::move(services);
}

}  // namespace game::protocol
