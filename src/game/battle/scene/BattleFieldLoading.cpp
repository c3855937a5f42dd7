// BattleField's staged loading (labels and map, the fighters one per frame, warm-ups, the wait for the field, the
// start by kind), the entry of a server fight, and the intake of turn records and new waves.
#include <algorithm>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "core/Logger.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Texture.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {

// Load steps: 0, 1, 2 (waits), 10.. left fighters, 100.. right fighters, 200.. later waves, 300.. effects, 1000
// (waits for the field), 1001 start.
constexpr int64_t kLeftFighters = 10, kRightFighters = 100, kLaterWaves = 200, kEffects = 300, kFieldWait = 1000,
                  kStart = 1001;
constexpr float kWaitStep = 0.05f, kFieldWaitStep = 0.1f;

}  // namespace

void BattleField::ShowTurn() {
  SetText(widget::kTurnLabel, std::to_string(curTurn_) + "/" + std::to_string(maxTurn_));
}

// The text is a pattern from the message store with the slots {0} and {1}. An empty answer, or one
// that is just the key again, counts as not found and falls back to the plain pattern, so wave 1
// of 3 reads "1/3".
void BattleField::ShowWave() {
  std::string text = ui::GlobalStore().GetMsg(msg::kWaveFormat);
  if (text.empty() || text == msg::kWaveFormat) text = "{0}/{1}";
  for (auto [slot, value] : {std::pair{"{0}", curWave_}, std::pair{"{1}", maxWave_}}) {
    // A slot the pattern lacks is skipped. The 3 is the length of "{0}", and just the first
    // occurrence of a slot is filled.
    const size_t at = text.find(slot);
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  }
  SetText(widget::kWaveLabel, text);
}

// Runs one step per call: a branch does its piece, names the next step through next() and returns.
// The exception is the field wait, which falls through to the start at the bottom once it is over.
// Any step value that matches no branch also lands in the start.
void BattleField::LoadStep() {
  const int64_t current = loadStep_;
  // The new step is stored before the callback is queued, because LoadStep takes no argument and
  // reads loadStep_ when it runs.
  auto next = [this](int64_t to, float delay) {
    loadStep_ = to;
    Later(delay, [this] { LoadStep(); });
  };
  const bool screen = LoadingScreen() != nullptr;
  if (current == 0) {
    ShowWave();
    ShowTurn();
    dropCount_ = 0;
    SetText(widget::kDropCountLabel, "0");
    SetText(widget::kLeftSpeedLabel, std::to_string(leftSpeed_));
    SetText(widget::kRightSpeedLabel, std::to_string(rightSpeed_));
    AddLoadingProgress(0.1f);
    if (auto* map = ChildComponent<engine::ui::UITexture>(widget::kMapTexture)) {
      boot::QoResourceManager::LoadImage("BattleMap", getStringBattleCSV("map"), map);
    }
    next(1, 0);
    return;
  }
  if (current == 1) {
    // The previous screen's assets go first; step 2 waits for that unload.
    CallNetwork("CheckUnloadUnusedAssets", {Value(0.0f)});
    AddLoadingProgress(0.05f);
    next(2, kWaitStep);
    return;
  }
  if (current == 2) {
    // The unload of unused assets runs first; a wait that never ends is cut after ten seconds.
    waitedSeconds_ += kWaitStep;
    // The wait adds up the nominal delays, not measured time: at 0.05 a pass, ten seconds are
    // about 200 passes.
    if (app::QoMain::IsAssetUnloadIdle() || waitedSeconds_ >= kLongestWaitSeconds) {
      if (!app::QoMain::IsAssetUnloadIdle()) core::Logger::LogWarning("BattleField.LoadStep: asset unload still busy");
      // The field wait at step 1000 counts with the same variable, so without this reset it would
      // begin with part of its time already spent.
      waitedSeconds_ = 0;
      next(kLeftFighters, 0);
    } else {
      next(2, kWaitStep);
    }
    return;
  }
  // The step minus 10 is the index, so step 12 builds leftGroup_[2]. The range up to 99 leaves
  // room for 90 fighters. An empty group builds nothing and passes straight on to the right side.
  if (current >= kLeftFighters && current < kRightFighters) {
    const size_t i = static_cast<size_t>(current - kLeftFighters);
    if (i < leftGroup_.size()) {
      const Value& record = leftGroup_[i];
      const int64_t position = RecordInt(record, keys::kPosition);
      ui::QoScirptBehaviour* icon = nullptr;
      // The icon is made before its fighter, because the fighter is handed a link to it below.
      // Without a grid the fighter is still built, just without that link.
      if (auto* grid = Child(widget::kIconGrid)) {
        if (auto* row = ui::QoScirptBehaviour::NewInstance(templates::kPartnerIcon, grid)) {
          icon = row;
          Value group = Value::MakeList();
          for (const Value& r : leftGroup_) group.AsList().push_back(r);
          row->MemberCall(member::kIconSetup, std::vector<Value>{record, group});
        }
      }
      engine::GameObject* fighter = MakeFighter(record, {});
      if (fighter) {
        if (auto* behaviour = fighter->GetComponent<ui::QoScirptBehaviour>(); behaviour && icon)
          behaviour->SetObject(std::string(fighter::kPartnerIcon), Value::Weak(icon));
        // Both sides share this map, so positions must differ across them; a second fighter at the
        // same position would replace the first entry. BeginServerPlayback tells the sides apart
        // by position, with the left below 10.
        actorsByPos_[position] = engine::Handle<engine::GameObject>(fighter);
      }
    }
    // The step's share of the bar is split over the group: four fighters add 0.0125 each. The
    // check keeps an empty group from dividing by zero.
    if (!leftGroup_.empty()) AddLoadingProgress(0.05f / static_cast<float>(leftGroup_.size()));
    // The icons are linked after the last one exists, since each gets the list of the whole row,
    // itself included.
    if (i + 1 >= leftGroup_.size()) {
      if (auto* grid = Child(widget::kIconGrid)) {
        std::vector<Value> icons;
        for (engine::GameObject* child : grid->children()) icons.push_back(Value::Weak(child));
        Value siblings = Value::MakeList();
        for (const Value& v : icons) siblings.AsList().push_back(v);
        for (engine::GameObject* child : grid->children()) {
          if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
            row->SetObject(std::string(member::kIconSiblings), siblings);
            row->MemberCall(member::kIconLinkSiblings);
          }
        }
        // The icons stand side by side in their grid, each where a press on it lands.
        if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) layout->Reposition();
      }
      next(kRightFighters, 0);
    } else {
      next(current + 1, 0);
    }
    return;
  }
  if (current >= kRightFighters && current < kLaterWaves) {
    const size_t i = static_cast<size_t>(current - kRightFighters);
    if (i < rightGroup_.size()) {
      const Value& record = rightGroup_[i];
      if (engine::GameObject* fighter = MakeFighter(record, {}))
        actorsByPos_[RecordInt(record, keys::kPosition)] = engine::Handle<engine::GameObject>(fighter);
    }
    if (!rightGroup_.empty()) AddLoadingProgress(0.1f / static_cast<float>(rightGroup_.size()));
    next(i + 1 >= rightGroup_.size() ? kLaterWaves : current + 1, 0);
    return;
  }
  if (current >= kLaterWaves && current < kEffects) {
    const size_t i = static_cast<size_t>(current - kLaterWaves);
    if (laterWaveActors_.empty()) {
      AddLoadingProgress(0.1f);
      next(kEffects, 0);
      return;
    }
    if (i < laterWaveActors_.size()) {
      // A throwaway fighter far off at x 10000 loads the model of a later wave and is handed over
      // for destruction at once. It never enters actorsByPos_, so the field wait and the start
      // don't see it.
      if (auto* warm =
              ui::QoScirptBehaviour::NewInstance(templates::kFighter, Child(widget::kFieldRoot), {10000, 0, 0})) {
        warm->MemberCall(actor::kPreloadModel, std::vector<Value>{laterWaveActors_[i]});
        app::QoMain::DestoryDelay(warm->gameObject(), 0);
      }
    }
    AddLoadingProgress(0.1f / static_cast<float>(laterWaveActors_.size()));
    next(i + 1 >= laterWaveActors_.size() ? kEffects : current + 1, 0);
    return;
  }
  if (current >= kEffects && current < 400) {
    const size_t i = static_cast<size_t>(current - kEffects);
    if (i < preloadEffects_.size()) {
      if (engine::GameObject* effect = LoadEffect(preloadEffects_[i], Child(widget::kFieldRoot), {10000, 0, 0}))
        app::QoMain::DestoryDelay(effect, 0);
    }
    // Effects carry the largest share of the bar. With no list empty, the steps add 0.1, 0.05,
    // 0.05, 0.1, 0.1 and 0.55, which makes 0.95; the start adds the rest.
    if (!preloadEffects_.empty()) AddLoadingProgress(0.55f / static_cast<float>(preloadEffects_.size()));
    next(i + 1 >= preloadEffects_.size() ? kFieldWait : current + 1, 0);
    return;
  }
  if (current == kFieldWait) {
    // The map and every fighter's animation must be ready; a field that never gets ready starts after ten seconds.
    waitedSeconds_ += kFieldWaitStep;
    bool ready = true;
    if (auto* map = Child(widget::kMapTexture)) ready = map->activeSelf();
    // A model whose look is still read in the background has no animation playing yet.
    for (const auto& [position, handle] : actorsByPos_) {
      // A handle whose fighter is gone, or a fighter without a renderer, is passed over and
      // doesn't hold up the start. One fighter with a renderer but no named animation on track 0
      // keeps the whole field waiting.
      engine::GameObject* fighter = handle.Get();
      auto* renderer = fighter ? fighter->GetComponentInChildren<boot::SkeletonRenderer>(true) : nullptr;
      if (!renderer) continue;
      auto* animation = renderer->valid() ? renderer->skeletonAnimation() : nullptr;
      auto current = animation && animation->valid() ? animation->state().GetCurrent(0) : nullptr;
      if (!current || !current->animation || current->Name().empty()) ready = false;
    }
    if (!ready && waitedSeconds_ < kLongestWaitSeconds) {
      next(kFieldWait, kFieldWaitStep);
      return;
    }
    if (!ready) core::Logger::LogWarning("BattleField.LoadStep: the field was not ready in time; the fight starts");
    waitedSeconds_ = 0;
    // No callback is queued here: the start below runs within this same call.
    loadStep_ = kStart;
  }
  // The start.
  if (mBattleType_ == kStageKind) {
    if (screen) AddLoadingProgress(1.0f);
    // Without a loading screen the fight still starts.
    for (const auto& [position, handle] : actorsByPos_) CallFighterLater(handle.Get(), 0.5f, actor::kWalkIn);
    Later(0.45f, [this] { SetGlobalInt(store::kMoveToBattleDone, 1); });
    // The scene is ready: the engine waits for this before its first turn.
    SetGlobalInt(keys::kSceneReady, 1);
    SetPhase(1);
    // With an opening line the phase goes to 4, and this method neither sets the opening flag nor
    // queues phase 2. Otherwise the flag is set at once and phase 2 follows after 3.25 seconds,
    // well after the walk-in begins at 0.5.
    if (playOpeningLine_) {
      SetPhase(4);
    } else {
      SetGlobalInt(store::kOpeningDone, 1);
      Later(3.25f, [this] { SetPhase(2); });
    }
    if (ObjectShown(widget::kSkipButton)) Later(1.2f, [this] { OnEndSkip(); });
  } else if (intake_.isReplay()) {
    BeginServerPlayback();
  } else {
    CallNetwork("RequestPvpBattleEnd", {Value(mBattleType_)});
  }
  if (GlobalInt(keys::kAutoBattle, 0) > 0) {
    if (auto* box = Child(widget::kAutoCheckbox)) box->SendMessage("Check");
  }
  ShowObject(widget::kKind2Marker, mBattleType_ == 2);
  ShowObject(widget::kAutoLock, mBattleType_ == 2);
  ShowObject(widget::kSpeedLock, mBattleType_ == 2);
  WatchHeartbeat(true);
}

void BattleField::BeginServerPlayback() {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(templates::kLoadingPvp, true);
  if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(templates::kLoading)) AddLoadingProgress(1.0f);
  // The right side stands still only at speed 0, and then for kind 7 with any battle id, or for
  // kinds 5 and 12 with ids 30001 to 30003 inclusive. Kind 12 with id 30002 qualifies at speed 0
  // but not at speed 1.
  const bool rightStill =
      (rightSpeed_ == 0 && ((mBattleType_ == 12 || mBattleType_ == 5) && battleId_ >= 30001 && battleId_ <= 30003)) ||
      (rightSpeed_ == 0 && mBattleType_ == 7);
  for (const auto& [position, handle] : actorsByPos_) {
    // Kind 1 also keeps the right side standing, but its staged hurt is switched off only when
    // rightStill holds. Positions below 10 walk in either way.
    if (rightStill || mBattleType_ == 1) {
      if (position < 10) {
        CallFighterLater(handle.Get(), 0.5f, actor::kWalkIn);
      } else {
        CallFighter(handle.Get(), actor::kStandInPlace);
        if (rightStill) CallFighter(handle.Get(), actor::kDisableStagedHurt);
      }
    } else {
      CallFighterLater(handle.Get(), 0.5f, actor::kWalkIn);
    }
  }
  // The move flag is set at 0.45 seconds, just ahead of the walk-in calls at 0.5, and OnEndSkip
  // follows at 0.55.
  Later(0.45f, [this] { SetGlobalInt(store::kMoveToBattleDone, 1); });
  SetPhase(1);
  Later(3.25f, [this] { SetPhase(2); });
  Later(0.55f, [this] { OnEndSkip(); });
}

void BattleField::ReceiveServerTurns(const Value& message) {
  intake_.ReceiveServerTurns(message, IsViewerDefender());
}

void BattleField::QueueTurnRecords(const Value& group) {
  // A skipped stage fight has shown its end: records the engine flushed before the skip come too late.
  if (skipToEnd_ && mBattleType_ == kStageKind) return;
  intake_.QueueTurnRecords(group);
}

void BattleField::ReceiveServerNewWave(const Value& message) {
  Value fighters = intake_.ReceiveServerNewWave(message);
  // Anything but a list means there is no wave to show for this message.
  if (!fighters.IsList()) return;
  // The stream runs ahead of the play: a wave comes in only after the one before it has walked in.
  if (serverWaveShown_) {
    waitingServerWaves_.push_back(fighters);
    return;
  }
  // Set before the wave is built, so one that arrives meanwhile is queued. If A, B and C come in a
  // row, A is shown and B and C wait in that order.
  serverWaveShown_ = true;
  ShowNewWave(fighters);
}

void BattleField::ShowNewWave(const Value& group) {
  // The new wave is gathered in its own map, apart from actorsByPos_, which this method leaves as
  // it is.
  waveActorsByPos_.clear();
  rightGroup_ = GroupRecords(group, false);
  // The partners of the wave that left go with it: a new fighter at the same place has only its own.
  std::erase_if(comboPartners_, [](const auto& entry) { return entry.first >= 10; });
  ComboPartnersOf(rightGroup_, &comboPartners_, nullptr);
  // From here loadStep_ is a plain index into rightGroup_. LoadStep reads the same counter, so the
  // two chains must not overlap.
  loadStep_ = 0;
  Later(0, [this] { CreateNextWaveActor(); });
}

// Builds one fighter per call and queues itself while records remain: three records take three
// calls, with loadStep_ at 0, 1 and 2. An empty group ends at once.
void BattleField::CreateNextWaveActor() {
  const size_t i = static_cast<size_t>(std::max<int64_t>(loadStep_, 0));
  if (i < rightGroup_.size()) {
    const Value& record = rightGroup_[i];
    if (engine::GameObject* fighter = MakeFighter(record, {}))
      waveActorsByPos_[RecordInt(record, keys::kPosition)] = engine::Handle<engine::GameObject>(fighter);
  }
  if (i + 1 < rightGroup_.size()) {
    loadStep_ = static_cast<int64_t>(i) + 1;
    Later(0, [this] { CreateNextWaveActor(); });
  }
}

// Builds no fighters: it brings the existing ones back in line with fresh records. The records are
// merged first, because the roster and the fighters' reset further down work from them. A message
// that is not a map changes nothing.
void BattleField::CreateActors(const Value& message) {
  if (!message.IsMap()) return;
  const bool mirror = IsViewerDefender();
  auto refresh = [&](const Value* group) {
    if (!group) return;
    for (const Value& record : GroupRecords(*group, mirror)) {
      const int64_t position = RecordInt(record, keys::kPosition);
      if (!IsValidPosition(position)) continue;
      // The fresh values go into the record the fighter and its icon already hold.
      auto known = recordsByPos_.find(position);
      net::DynNetObject* object = known != recordsByPos_.end() ? net::AsRecord(known->second) : nullptr;
      if (object && object->mData.IsMap()) {
        // Values are set key by key, so a key the message leaves out keeps its old value.
        for (const auto& [key, value] : RecordTable(record).AsMap()) object->mData.AsMap().Set(key, value);
      } else {
        recordsByPos_[position] = record;
      }
    }
  };
  refresh(message.AsMap().Get("leftActors"));
  const int64_t count = RecordInt(message, "rightActorCount");
  // Each group sits under its own key, rightActors0, rightActors1 and so on, so there can't be
  // more groups than entries in the message. That bound keeps an oversized count from running a
  // long loop; a missing key is ignored by refresh.
  for (int64_t i = 0; i < count && i < static_cast<int64_t>(message.AsMap().size()); ++i)
    refresh(message.AsMap().Get("rightActors" + std::to_string(i)));
  for (SceneRecord& record : intake_.queue()) {
    // The display objects go before the queue is cleared, as the records are what leads to them
    // here.
    if (auto* display = record.comboDisplay.ObjectAs<engine::GameObject>()) engine::Destroy(display);
  }
  intake_.queue().clear();
  forwardRecordId_.reset();
  // A combination show cut short by the refresh goes with its records, and so does its backdrop.
  if (engine::GameObject* layer = Child(widget::kFieldRoot)) {
    // The loop walks a copy of the children, since destroying one may change the list.
    for (engine::GameObject* child : layer->children().Copy())
      if (child->name() == templates::kComboPortraits && !child->destroying()) engine::Destroy(child);
  }
  if (engine::GameObject* picture = Child(widget::kComboBackground))
    if (picture->parent()) picture->parent()->SetActive(false);
  // The roster is rebuilt from every known record, not just those in the message, so fighters it
  // didn't mention stay in.
  Value all = Value::MakeList();
  for (const auto& [position, record] : recordsByPos_) all.AsList().push_back(RecordTable(record));
  roster_.SetFighters(all);
  for (const auto& [position, handle] : actorsByPos_) {
    if (!handle.Get()) continue;
    CallFighter(handle.Get(), actor::kResetToRecord);
    // A fighter that was hidden is shown again, after its reset, so it doesn't appear with its old
    // state.
    if (!handle.Get()->activeSelf()) handle.Get()->SetActive(true);
  }
  if (mBattleType_ == 0 || mBattleType_ == 5 || mBattleType_ == 12) {
    ShowObject(widget::kLeaveButton, false);
    ShowObject(widget::kSkipButton, false);
    ShowObject(widget::kSpeedButton, false);
  } else {
    ShowObject(widget::kLeaveButton, GlobalInt(store::kGuideActive, 0) < 1);
    ShowObject(widget::kSkipButton, skipOffered_);
    ShowObject(widget::kAutoCheckbox, true);
    ShowObject(widget::kSpeedButton, true);
  }
}

}  // namespace game::battle::scene
