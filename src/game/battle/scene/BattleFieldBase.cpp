// BattleField's shared helpers (delayed work, fighter calls, widgets, stores) and its members by name.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::battle::scene {

using core::Value;

namespace {

// The parameters are taken by value because the coroutine suspends at the wait: the callable has
// to live in the coroutine's frame until it is run. Later uses the plain wait and LaterReal the
// real-time one.
engine::Routine RunAfter(std::function<void()> work, double delay, bool realTime) {
  if (realTime) {
    co_await engine::WaitRealtime(delay);
  } else {
    co_await engine::Wait(delay);
  }
  work();
}

// Clamps instead of casting straight away, so a value outside 32 bits ends at the nearest limit
// and keeps its sign: 3000000000 becomes 2147483647, where a bare cast would give a negative
// number.
int32_t Narrow(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The mask holds one bit per kind: 0xFDE is 1111 1101 1110 in binary, so bits 1 to 4 and 6 to 11
// are set, while 0 and 5 are clear. With the test above it, the plain kinds are 1-4, 6-11, 13 and
// 14. The range check has to stay in front of the shift, since shifting by a negative or too large
// count is undefined.
bool IsPlainServerKind(int64_t kind) {
  if (kind == 13 || kind == 14) return true;
  return kind >= 0 && kind <= 11 && ((0xFDE >> kind) & 1) != 0;
}

// Adds 0, 5 and 12 to the plain kinds, which makes the whole range 0 to 14 true and everything
// outside it false. OnAutoToggle reports to the network by this wider set, whereas pause, resume
// and speed use the plain one.
bool IsServerKind(int64_t kind) {
  return IsPlainServerKind(kind) || kind == 0 || kind == 5 || kind == 12;
}

// The set is built on the first call and shared from then on. It is returned by mutable reference,
// so its callbacks can be replaced; CallEngine, CallNetwork and Tip therefore test a callback for
// being empty before they use it.
BattleFieldServices& BattleFieldServices::Instance() {
  static BattleFieldServices services = [] {
    BattleFieldServices s;
    s.callNetwork = [](std::string_view op, std::vector<Value> args) {
      auto* network = ui::QoScirptBehaviour::ProcessNetworkPanel();
      // The panel is looked up on each call and not kept, so a panel opened or closed in between
      // is noticed. Without one the operation is logged and dropped; it is not queued for later.
      if (!network) {
        core::Logger::LogError("BattleField: no ProcessNetwork panel for " + std::string(op));
        return;
      }
      network->MemberCall(op, args);
    };
    // The asking variant has to answer something: without a panel, the caller gets a default
    // Value, which it must be ready to handle.
    s.askNetwork = [](std::string_view op, std::vector<Value> args) {
      Value result;
      if (auto* network = ui::QoScirptBehaviour::ProcessNetworkPanel()) network->InvokeMember(op, args, result);
      return result;
    };
    s.callEngine = [](std::string_view member, std::vector<Value> args) {
      Value result;
      if (auto* engine = ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kEngine))
        engine->InvokeMember(member, args, result);
      return result;
    };
    s.tips = [](std::string_view text) { app::QoMain::ShowTips(text); };
    return s;
  }();
  return services;
}

// Work runs on the behaviour returned by dsb(), and without one it is logged and lost. A negative
// delay is raised to 0. Callers also pass 0 on purpose, to split a long job into steps, as
// ShowBattleResult does.
void BattleField::Later(float delay, std::function<void()> work) {
  ui::QoScirptBehaviour* behaviour = dsb();
  if (!behaviour) {
    core::Logger::LogError("BattleField: no behaviour to run delayed work on; dropped");
    return;
  }
  behaviour->StartRoutine(RunAfter(std::move(work), std::max(0.0f, delay), false));
}

// Counterpart of Later on the real-time wait. The delay is passed on unclamped, and without a
// behaviour the work is dropped silently.
void BattleField::LaterReal(float delay, std::function<void()> work) {
  if (ui::QoScirptBehaviour* behaviour = dsb()) behaviour->StartRoutine(RunAfter(std::move(work), delay, true));
}

// Null, a fighter being destroyed and an object without a behaviour are all ignored here, so
// callers can hand over the result of a lookup or of a handle unchecked.
void BattleField::CallFighter(engine::GameObject* fighter, std::string_view member, std::vector<Value> args) {
  if (!fighter || fighter->destroying()) return;
  if (auto* behaviour = fighter->GetComponent<ui::QoScirptBehaviour>()) behaviour->MemberCall(member, args);
}

// Looks among the known fighters first and turns to GetFighter only when FighterAt finds none. If
// that gives null too, CallFighter drops the call.
void BattleField::CallFighterAt(int64_t position, std::string_view member, std::vector<Value> args) {
  engine::GameObject* fighter = FighterAt(position);
  CallFighter(fighter ? fighter : GetFighter(position, member), member, std::move(args));
}

// The order of the maps matters: while one fighter leaves a position and another has taken it, the
// one in actorsByPos_ wins. A handle whose object is gone counts as no entry, so the search goes
// on to the leaving fighters.
engine::GameObject* BattleField::FighterAt(int64_t position) const {
  for (const auto* map : {&actorsByPos_, &leavingByPos_}) {
    auto found = map->find(position);
    if (found != map->end() && found->second.Get()) return found->second.Get();
  }
  return nullptr;
}

// The fighter may be destroyed during the delay, so a handle is kept instead of the pointer; if it
// has emptied, CallFighter ignores the null. The member name is copied into a string because the
// caller's view need not outlive this call.
void BattleField::CallFighterLater(engine::GameObject* fighter, float delay, std::string_view member,
                                   std::vector<Value> args) {
  engine::Handle<engine::GameObject> handle(fighter);
  Later(delay, [this, handle, member = std::string(member), args = std::move(args)]() mutable {
    CallFighter(handle.Get(), member, std::move(args));
  });
}

// Without a fighter or a behaviour the fallback comes back in full 64 bits; otherwise it passes
// through Narrow first, because GetInt takes a 32-bit default.
int64_t BattleField::FighterInt(engine::GameObject* fighter, std::string_view key, int64_t fallback) const {
  auto* behaviour = fighter ? fighter->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  return behaviour ? behaviour->GetInt(std::string(key), Narrow(fallback)) : fallback;
}

// Two sources can say that a fighter is down: the roster's state and the dead flag on the
// fighter's own behaviour. Either is enough. A position that neither knows gives false, so false
// does not prove that somebody stands there.
bool BattleField::FighterFallen(int64_t position) const {
  auto found = roster_.fighters().find(position);
  if (found != roster_.fighters().end() && found->second.fallen) return true;
  auto actor = actorsByPos_.find(position);
  if (actor == actorsByPos_.end()) return false;
  auto* behaviour = actor->second.Get() ? actor->second.Get()->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  return behaviour && behaviour->GetBool(std::string(fighter::kDead), false);
}

// Reverse lookup by walking the maps, with the current actors ahead of those of the wave. A result
// of 0 means that the fighter was not found.
int64_t BattleField::PositionOf(engine::GameObject* fighter) const {
  for (const auto& [position, handle] : actorsByPos_) {
    if (handle.Get() == fighter) return position;
  }
  for (const auto& [position, handle] : waveActorsByPos_) {
    if (handle.Get() == fighter) return position;
  }
  return 0;
}

// Creates the fighter under the field root or, failing that, under the panel's own object; null
// comes back when there is neither. The fighter is not entered in any position map here, which is
// left to the caller.
engine::GameObject* BattleField::MakeFighter(const Value& record, engine::Vector3 at) {
  engine::GameObject* layer = Child(widget::kFieldRoot);
  if (!layer) layer = gameObject();
  if (!layer) return nullptr;
  const int64_t position = RecordInt(record, keys::kPosition);
  engine::GameObject* object = nullptr;
  if (auto* behaviour = ui::QoScirptBehaviour::NewInstance(templates::kFighter, layer, at)) {
    object = behaviour->gameObject();
    // The position is stored before the setup member is called, so it is already in place while
    // the setup runs.
    behaviour->SetInt(std::string(fighter::kPos), Narrow(position));
    behaviour->MemberCall(actor::kSetup, std::vector<Value>{record, Value(battleId_)});
  } else {
    // Without the fighter template the fighter is a bare place holder: the scene still plays its record.
    object = engine::GameObject::Create("Fighter" + std::to_string(position), layer);
    object->SetLocalPosition(at);
  }
  return object;
}

// The HP change goes to two places: the roster's state, which holds the numbers, and the fighter
// in the scene, which is told to show them. A position missing from the roster still gets the
// second call. Four bits of the flags are passed as booleans in fixed order: flags 1028 (1024 + 4)
// gives true, true, false, false.
void BattleField::FighterChangeHp(int64_t position, int64_t amount, int64_t flags) {
  if (FighterState* state = roster_.Find(position)) state->ChangeHp(amount);
  CallFighterAt(position, actor::kChangeHp,
                {Value(amount), Value((flags & 4) != 0), Value((flags & 1024) != 0), Value((flags & 8192) != 0),
                 Value((flags & 262144) != 0)});
}

// Follows the same two steps as FighterChangeHp, roster first and then the fighter. The amount is
// a change, not a new total; rage and combo energy below work alike.
void BattleField::FighterChangeShield(int64_t position, int64_t amount) {
  if (FighterState* state = roster_.Find(position)) state->ChangeShield(amount);
  CallFighterAt(position, actor::kChangeShield, {Value(amount)});
}

void BattleField::FighterChangeRage(int64_t position, int64_t amount) {
  if (FighterState* state = roster_.Find(position)) state->ChangeRage(amount);
  CallFighterAt(position, actor::kChangeRage, {Value(amount)});
}

// The roster half matters beyond display: OnComboButton reads comboEnergy from the roster to
// decide which skill is ready.
void BattleField::FighterChangeCombo(int64_t position, int64_t amount) {
  if (FighterState* state = roster_.Find(position)) state->ChangeComboEnergy(amount);
  CallFighterAt(position, actor::kChangeComboEnergy, {Value(amount)});
}

// A path of "0" stands for no effect, just like an empty one; LoadEffect follows the same rule.
void BattleField::PlayOnFighter(int64_t position, const std::string& path, bool flip) {
  if (path.empty() || path == "0") return;
  CallFighterAt(position, actor::kPlayEffect, {Value(path), Value(flip), Value(1.0), Value(int64_t{0})});
}

// Ids start at 1; 0 and below mean that there is no buff to name.
void BattleField::ShowBuffName(int64_t position, int64_t buffId) {
  if (buffId < 1) return;
  CallFighterAt(position, actor::kShowBuffName, {Value(buffId)});
}

// Returns null for an empty or "0" path and for a missing parent, so a parent taken straight from
// Child may be passed in.
engine::GameObject* BattleField::LoadEffect(const std::string& path, engine::GameObject* parent, engine::Vector3 at,
                                            float life) {
  if (path.empty() || path == "0" || !parent) return nullptr;
  const size_t slash = path.find_last_of('/');
  // The loader is given the bare name after the last slash: "fx/hit/spark" is loaded as "spark". A
  // path without a slash is used whole.
  return boot::QoResourceManager::LoadEffect(slash == std::string::npos ? path : path.substr(slash + 1), parent, at, 1,
                                             life);
}

// An unset callback yields a default Value, the same answer as a missing engine panel gives, so
// callers have one case to handle.
Value BattleField::CallEngine(std::string_view member, std::vector<Value> args) {
  auto& services = BattleFieldServices::Instance();
  return services.callEngine ? services.callEngine(member, std::move(args)) : Value();
}

void BattleField::CallNetwork(std::string_view op, std::vector<Value> args) {
  auto& services = BattleFieldServices::Instance();
  if (services.callNetwork) services.callNetwork(op, std::move(args));
}

// Fills numbered slots in the stored message: "Stage {0}-{1}" with the arguments 3 and 5 becomes
// "Stage 3-5". A slot may occur several times, and a slot without an argument stays in the text.
void BattleField::Tip(std::string_view key, std::vector<std::string> args) {
  std::string text = ui::GlobalStore().GetMsg(key);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string slot = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted text. Starting again from the front would loop
    // forever if an argument contained its own slot.
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + args[i].size())) {
      text.replace(at, slot.size(), args[i]);
    }
  }
  auto& services = BattleFieldServices::Instance();
  if (services.tips) services.tips(text);
}

// The widget helpers rest on this lookup. An empty path or a missing object gives null, and they
// treat null as nothing to do, so a layout lacking a widget is tolerated without a message.
engine::GameObject* BattleField::Child(std::string_view path) const {
  engine::GameObject* root = gameObject();
  return root && !path.empty() ? root->FindChild(path) : nullptr;
}

void BattleField::SetText(std::string_view path, const std::string& text) const {
  if (auto* label = ChildComponent<engine::ui::UILabel>(path)) label->SetText(text);
}

void BattleField::ShowObject(std::string_view path, bool shown) {
  if (engine::GameObject* object = Child(path)) object->SetActive(shown);
}

void BattleField::ShowHud(bool shown) {
  ShowObject(widget::kTop, shown);
  ShowObject(widget::kBottom, shown);
}

// kReset leaves the bars at the start of their slide, kPlay runs the slide from there, and the
// remaining value puts them at its end without motion. A bar without a tween is skipped and the
// other one still handled.
void BattleField::SlideHud(HudSlide how) {
  // The parents of the leave button and of the auto checkbox carry the slides.
  for (std::string_view bar : {widget::kTop, widget::kBottom}) {
    auto* tween = ChildComponent<engine::ui::TweenPosition>(bar);
    if (!tween) continue;
    if (how == HudSlide::kReset) {
      tween->ResetToBeginning();
      tween->SetEnabled(false);
    } else if (how == HudSlide::kPlay) {
      // Rewinding first makes the slide run in full even if it was played in an earlier fight.
      tween->ResetToBeginning();
      tween->PlayForward();
    } else {
      // Sampling at 1 applies the end position at once; the tween is then disabled so that it does
      // not go on moving the bar.
      tween->Sample(1, true);
      tween->SetEnabled(false);
    }
  }
}

// Asks for the state in the hierarchy, so a widget that is switched on under a hidden parent does
// not count as shown.
bool BattleField::ObjectShown(std::string_view path) const {
  engine::GameObject* object = Child(path);
  return object && object->activeInHierarchy();
}

// Prefers the manager's layer for pop-ups and otherwise uses the root above this panel; null is
// possible when both are missing.
engine::GameObject* BattleField::PopupLayer() const {
  if (auto* manager = ui::QoUIManager::instance.Get())
    if (engine::GameObject* layer = manager->goAllPopPanel.Get()) return layer;
  return gameObject() ? gameObject()->root() : nullptr;
}

// The PvP loading screen is tried before the ordinary one, and a panel must be shown as well as
// found. Null means that no loading screen is up, in which case AddLoadingProgress does nothing.
engine::GameObject* BattleField::LoadingScreen() const {
  for (std::string_view name : {templates::kLoadingPvp, templates::kLoading}) {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(name)) {
      if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(name)) return panel->gameObject();
    }
  }
  return nullptr;
}

void BattleField::AddLoadingProgress(float amount) {
  if (engine::GameObject* screen = LoadingScreen()) {
    if (auto* behaviour = screen->GetComponent<ui::QoScirptBehaviour>()) {
      behaviour->MemberCall(member::kAddProgress, std::vector<Value>{Value(static_cast<double>(amount))});
    }
  }
}

// Without a stored account the fallback is returned as given; with one it is narrowed to 32 bits
// before the lookup.
int64_t BattleField::AccountInt(std::string_view key, int64_t fallback) const {
  const net::DynNetObject* account = protocol::StoredAccount();
  return account ? account->GetInt(key, Narrow(fallback)) : fallback;
}

int64_t BattleField::GlobalInt(std::string_view key, int64_t fallback) const {
  return ui::GlobalStore().GetInt(key, Narrow(fallback));
}

// Values beyond 32 bits are stored as the nearest limit, so reading one back need not give the
// number that was set.
void BattleField::SetGlobalInt(std::string_view key, int64_t value) {
  ui::GlobalStore().SetInt(key, Narrow(value));
}

// The clock lives in the global store instead of a member, so whoever uses that key shares it. It
// reads 0 until set and can be negative: StartFighting sets it to -2.5.
float BattleField::BattleClock() const {
  return ui::GlobalStore().GetFloat(keys::kBattleClock, 0);
}

void BattleField::SetBattleClock(float seconds) {
  ui::GlobalStore().SetFloat(keys::kBattleClock, seconds);
}

// The due time is in whole milliseconds on the battle clock: at clock 12.5 with 1.5 seconds to go
// it is 14000. It is a point on that clock, so setting the clock anew shifts when the record falls
// due.
void BattleField::DueIn(SceneRecord& record, float seconds) const {
  record.dueTime = static_cast<int64_t>((BattleClock() + seconds) * 1000.0f);
}

// Gives the queued record itself, so changes reach the queue. The pointer must not be kept once
// the queue may have changed.
SceneRecord* BattleField::RecordById(int64_t id) {
  for (SceneRecord& record : intake_.queue()) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

// The ids are compared so that ending some other record leaves the mark of the one still forward
// untouched.
void BattleField::FinishRecord(const SceneRecord& record) {
  // A record that ends takes its forward mark with it: nothing may walk its attacker home later.
  if (forwardRecordId_ && *forwardRecordId_ == record.id) forwardRecordId_.reset();
}

// A missing row or cell reads as 0, which the caller cannot tell from a real 0 in the table.
int64_t BattleField::getIntBattleCSV(std::string_view column) const {
  return ui::GlobalStore().GetCsvInt(keys::kBattleTable, std::to_string(battleId_), column).value_or(0);
}

std::string BattleField::getStringBattleCSV(std::string_view column) const {
  return ui::GlobalStore().GetCsvString(keys::kBattleTable, std::to_string(battleId_), column);
}

// ---- members by name ----

void RegisterBattleField() {
  using F = BattleField;
  // These strings are the names by which the panel's members are called, so a rename here has to
  // be matched by the callers. OnLeaveButton, for one, hands "LeaveBattle" and "OnCancel" to the
  // confirm box as text. Each Defaults list belongs to the Method directly before it and fills in
  // arguments the caller leaves out; moving a line away from its partner would give the defaults
  // to another method.
  engine::binding::ClassBinding<F> b(ui::RegisterNativePanel<F>(std::string(F::kClass)));
  const Value no(false), zero(0);
  b.Method("OnPanelTick", &F::OnPanelTick)
      .Defaults({zero})
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("OnPanelShow", &F::OnPanelShow)
      .Method("OnPanelHide", &F::OnPanelHide)
      .Method("SetupServerBattle", &F::SetupServerBattle)
      .Defaults({Value()})
      .Method("IsViewerDefender", &F::IsViewerDefender)
      .Method("SetupPveBattle", &F::SetupPveBattle)
      .Defaults({Value(), Value()})
      .Method("BeginBattle", &F::BeginBattle)
      .Defaults({Value(), Value(), no, zero, zero, Value(kStageKind), zero, zero})
      .Method("ChangeSideHp", &F::ChangeSideHp)
      .Defaults({zero, no})
      // The fighters report their HP changes under the class's name.
      .Method(std::string(F::kClass) + ".ChangeSideHp", &F::ChangeSideHp)
      .Defaults({zero, no})
      .Method("GetActorByOrder", &F::GetActorByOrder)
      .Defaults({zero})
      .Method(std::string(member::kGetComboPartners), &F::GetComboPartners)
      .Defaults({zero})
      .Method("getIntBattleCSV", &F::getIntBattleCSV)
      .Method("getStringBattleCSV", &F::getStringBattleCSV)
      .Method("LoadStep", &F::LoadStep)
      .Method("BeginServerPlayback", &F::BeginServerPlayback)
      .Method("ReceiveServerTurns", &F::ReceiveServerTurns)
      .Defaults({Value()})
      .Method("QueueTurnRecords", &F::QueueTurnRecords)
      .Defaults({Value()})
      .Method("ReceiveServerNewWave", &F::ReceiveServerNewWave)
      .Defaults({Value()})
      .Method("ShowNewWave", &F::ShowNewWave)
      .Defaults({Value()})
      .Method("CreateNextWaveActor", &F::CreateNextWaveActor)
      .Method("CreateActors", &F::CreateActors)
      .Defaults({Value()})
      .Method("OnPvpResult", &F::OnPvpResult)
      .Defaults({Value()})
      .Method("OnPveResult", &F::OnPveResult)
      .Defaults({Value()})
      .Method("OnPveResultRefused", &F::OnPveResultRefused)
      .Method("ShowBattleResult", &F::ShowBattleResult)
      .Method("OnEndSkip", &F::OnEndSkip)
      .Method("OnSkipButton", &F::OnSkipButton)
      .Method("PauseBattle", &F::PauseBattle)
      .Method("ResumeBattle", &F::ResumeBattle)
      .Method("OnLeaveButton", &F::OnLeaveButton)
      .Method("OnCancel", &F::OnCancel)
      .Method("LeaveBattle", &F::LeaveBattle)
      .Method("OnBackKey", &F::OnBackKey)
      .Method("ShowHudButtons", &F::ShowHudButtons)
      .Method("OnAutoToggle", &F::OnAutoToggle)
      .Defaults({no})
      .Method("OnSpeedButton", &F::OnSpeedButton)
      .Method("StartFighting", &F::StartFighting)
      .Defaults({Value(true)})
      .Method("ShowComboTip", &F::ShowComboTip)
      .Defaults({zero, Value(), no, Value(core::ValueList{zero, zero})})
      .Method("CollectDropIcon", &F::CollectDropIcon)
      .Defaults({Value()})
      .Method("CountDrop", &F::CountDrop)
      .Method("OnResultContinue", &F::OnResultContinue)
      .Method("ShowContinueHint", &F::ShowContinueHint)
      .Method("ReturnToOrigin", &F::ReturnToOrigin)
      .Defaults({no})
      .Method("CloseResultStay", &F::CloseResultStay)
      .Method("CheckForceBack2Login", &F::CheckForceBack2Login)
      .Method("OnAutoButton", &F::OnAutoButton)
      .Method("OnComboButton", &F::OnComboButton)
      .Method("SetSpeedUp", &F::SetSpeedUp)
      .Method("IsPlainServerKind", [](F& f) { return IsPlainServerKind(f.battleType()); })
      .Method("ShakeField", &F::ShakeField)
      .Method("SetPhase", &F::SetPhase)
      .Defaults({zero})
      .Method("ShowVictory", &F::ShowVictory)
      .Method("ShowDefeat", &F::ShowDefeat)
      .Method("ClearScene", &F::ClearScene)
      .Defaults({no})
      .Method("ShowExpGain", &F::ShowExpGain)
      .Method("SetLevelDigits", &F::SetLevelDigits)
      .Defaults({zero})
      .Method("ReCalcNextWave", &F::ReCalcNextWave)
      .Method("ShowBossWarning", &F::ShowBossWarning)
      .Method("ResetCamera", &F::ResetCamera)
      .Method("GetHeadIconName", &F::GetHeadIconName)
      .Defaults({zero})
      .Method("IsFreeAniKind", [](F&, int64_t kind) { return F::IsFreeAniKind(kind); })
      .Defaults({zero});
  // Each result pop-up's close button closes its own pop-up.
  static constexpr std::pair<const char*, const char*> kClosers[] = {
      {"CloseChallengeResult", "PanelChallengeResult"},      {"ClosePvpResult", "PanelPvpResult"},
      {"CloseBossDamageResult", "PanelBossDamageResult"},    {"CloseWinLoseResult", "PanelBattleWinLose"},
      {"CloseSimpleResultPanel", "PanelBattleResultSimple"}, {"CloseKind9Result", "PanelKind9Result"},
      {"CloseSimpleResultPopup", "PopupBattleResultSimple"}, {"CloseWorldBossResult", "PanelWorldBossResult"},
  };
  // The pop-up's name is copied into the stored lambda as a string, so the binding owns it for as
  // long as it exists.
  for (const auto& [name, popup] : kClosers)
    b.Method(name, [popup = std::string(popup)](F& f) { f.CloseResultPopup(popup); });
  // The result pop-ups by kind, called by name from the end of a fight.
  for (const KindResult& entry : kKindResults)
    b.Method(std::string(entry.member), [kind = entry.kind](F& f) { return f.ShowKindResult(kind); });
  b.Method("CloseTourneyResult", &F::CloseTourneyResult)
      .Method("GetVipBonusText", &F::GetVipBonusText)
      .Method("ShowItemTip", &F::ShowItemTip)
      .Defaults({zero})
      .Method("PlayTweenGroup", &F::PlayTweenGroup)
      .Method("ShowMarker", &F::ShowMarker)
      .Method("HideMarker", &F::HideMarker)
      .Method("ShowSharePrompt", [](F& f) { f.ShowSharePrompt(1); })
      .Method("IsSameDay", [](F&, std::string first, std::string second) { return IsSameDay(first, second); })
      .Defaults({Value(""), Value("")})
      .Method("GetTopEntry", [](F&, const Value& group) { return GetTopEntry(group); })
      .Defaults({Value()})
      .Method("ShowBattleTip", &F::ShowBattleTip)
      .Method("PlayKoSound", &F::PlayKoSound)
      .Method("CheckReSendPVP_Request", &F::CheckReSendPVP_Request)
      // The stage result's scale tween ends: the tap hint a second later in real time.
      .Method("OnTweenScaleEnd", [](F& f, const Value&) { f.OnTweenScaleEnd(); })
      .Defaults({Value()})
      .Method("ShowLevelUp", &F::ShowLevelUp)
      .Defaults({zero, zero, zero});
  // These names must match the table in GoToMain letter for letter; one that is not found there
  // just leads back to the main screen.
  for (const char* shortcut :
       {"GoToGear", "GoToPartnerLevel", "GoToPartnerTab2", "GoToPartnerTab3", "GoToPartnerTab4", "GoToRecruit"})
    b.Method(shortcut, [name = std::string(shortcut)](F& f) { f.GoToMain(name); });
}

}  // namespace game::battle::scene
