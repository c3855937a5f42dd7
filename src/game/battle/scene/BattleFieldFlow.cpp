// BattleField's flow while a fight runs and after it: results arriving and their stepped display, skip with its
// rights, pause, speed, auto, leaving, the start after the opening dialogue, the show and hide hooks.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/AppHost.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/StageCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::battle::scene {

using core::Value;

namespace {

// The hidden scene's assets are unloaded half a second later, once its objects are gone.
constexpr float kHiddenUnloadDelay = 0.5f;

// A result can arrive as a net record or as a plain value. The record is reduced to its data, so
// that the later IsMap and AsMap calls work for both; anything else passes through unchanged.
Value AsTable(const Value& record) {
  if (const net::DynNetObject* r = net::AsRecord(record)) return r->mData;
  return record;
}

}  // namespace

// Decides from its argument alone and returns the key of the message to show; an empty view means
// that the skip is allowed. Kinds other than the stage kind are let through at once.
std::string_view SkipRefusal(const SkipPress& p) {
  if (p.kind != kStageKind) return {};
  // Map type 3 is settled here, before the restricted flag is looked at: it needs VIP 19 or more
  // whatever the flag says.
  if (p.mapType == 3) return p.vip <= 18 ? msg::kTipSkipVipTooLow : std::string_view();
  // One of the two conditions is enough: VIP 5 or level 50. VIP 0 at level 50 may skip, VIP 4 at
  // level 49 may not.
  if (!p.restricted) return (p.vip <= 4 && p.level <= 49) ? msg::kTipSkipNeedsVipOrLevel : std::string_view();
  // The right itself is tested before its remaining time, so a player who has no right is told
  // that and not that it ran out. A restricted press on a map type other than 1, 2 or 3 falls
  // through and is allowed.
  if (p.mapType == 1) {
    if (p.normalFlag < 1) return msg::kTipSkipNoRightNormal;
    if (p.normalTimeLeft < 1) return msg::kTipSkipTimeOverNormal;
  } else if (p.mapType == 2) {
    if (p.eliteFlag < 1) return msg::kTipSkipNoRightElite;
    if (p.eliteTimeLeft < 1) return msg::kTipSkipTimeOverElite;
  }
  return {};
}

// Stage fights take their result through OnPveResult, so one arriving here for them is ignored.
// Setting the step to 0 starts the display from its first part, and ShowBattleResult itself turns
// away a value that is not a map.
void BattleField::OnPvpResult(const Value& record) {
  if (mBattleType_ == kStageKind) return;
  core::Logger::LogWarning("PVP_CB_ResultInfo:");
  resultRecord_ = AsTable(record);
  resultStep_ = 0;
  Later(0, [this] { ShowBattleResult(); });
}

void BattleField::OnPveResult(const Value& record) {
  resultRecord_ = AsTable(record);
  if (!resultRecord_.IsMap()) {
    core::Logger::LogError("BattleField.OnPveResult: the result is not a record");
    // Cleared so that the rest of the class sees no result yet: OnPveResultRefused and
    // OnLeaveButton both take a map in resultRecord_ as the sign that the fight is decided.
    resultRecord_ = Value();
    return;
  }
  resultStep_ = 0;
  Later(0, [this] { ShowBattleResult(); });
}

// Stands in for a result that will not come: a small record with a loss and no stars is built, so
// the ordinary end of a fight can use it like a real one. If a real result is already held, it
// wins and nothing happens.
void BattleField::OnPveResultRefused() {
  if (resultRecord_.IsMap()) return;
  core::Logger::LogWarning("BattleField.OnPveResultRefused: the fight ends lost");
  Value lost = Value::MakeMap();
  lost.AsMap().Set(keys::kIsLose, Value(int64_t{1}));
  lost.AsMap().Set(keys::kStars, Value(int64_t{0}));
  resultRecord_ = lost;
  resultStep_ = 0;
  EndFight(true);
}

// Below the experience row and its level-up marks.
constexpr float kRewardRowY = -128;

// The reward row is centred on the window and its backing frame spans the row (hidden without rewards).
void BattleField::PlaceRewardRow(engine::GameObject* grid, size_t count) {
  auto* layout = grid->GetComponent<engine::ui::UIGrid>();
  // Without a grid layout a cell width of 80 is assumed, and the steps below still work.
  const float cell = layout ? layout->cellWidth() : 80.0f;
  engine::Vector3 at = grid->localPosition();
  // Shifts the row left by half the distance between its first and last cell. Four cells of 80
  // give x = -80 * 3 / 2 = -120, so the centres lie at -120, -40, 40 and 120. The test for 0 is
  // needed because count is unsigned and 0 - 1 would wrap to a huge number.
  at.x = -cell * static_cast<float>(count > 0 ? count - 1 : 0) / 2;
  at.y = kRewardRowY;
  grid->SetLocalPosition(at);
  if (layout) layout->Reposition();
  engine::GameObject* back = Child(widget::kRewardBackground);
  if (!back) return;
  back->SetActive(count > 0);
  engine::Vector3 place = back->localPosition();
  place.x = 0;
  place.y = at.y;
  back->SetLocalPosition(place);
  // The frame is 30 wider than the cells together: four cells of 80 give 350.
  if (auto* frame = back->GetComponent<engine::ui::Widget>())
    frame->SetDimensions(static_cast<int>(cell * static_cast<float>(count)) + 30, 78);
}

// Shows the result in steps kept in resultStep_, going through Later(0) between them: 0 fills
// stars, gains and rewards, 1 to 49 empties the experience list, and 50 to 99 adds one row per
// call for leftGroup_. The victory follows after the last row. A loss skips the steps. A call
// without a result returns at once, which also ends a chain whose result OnPanelHide has cleared.
void BattleField::ShowBattleResult() {
  if (!resultRecord_.IsMap()) return;
  const bool queued = !intake_.queue().empty();
  const int64_t endAtOnce = RecordInt(resultRecord_, keys::kEndAtOnce);
  if (RecordInt(resultRecord_, keys::kIsLose) != 0) {
    // With records still queued, a loss is shown now only if the result asks for an immediate end
    // and this is no replay.
    if (queued && (endAtOnce < 1 || intake_.isReplay())) return;  // the playback ends the fight later
    SetPhase(3);
    ShowDefeat();
    return;
  }
  if (resultStep_ == 0) {
    // The step moves on before the widgets are filled, so a further call goes to the next part
    // instead of building this one twice.
    resultStep_ = 1;
    const int64_t stars = RecordInt(resultRecord_, keys::kStars);
    if (engine::GameObject* row = Child(widget::kStarsRow)) {
      size_t i = 0;
      // Lights the first children of the row: with 2 stars, children 0 and 1 are on and the
      // following ones off. Setting both states also clears what an earlier fight left.
      for (engine::GameObject* star : row->children()) star->SetActive(static_cast<int64_t>(i++) < stars);
    }
    const int64_t gain1 = RecordInt(resultRecord_, keys::kRewardAmount1);
    const int64_t gain2 = RecordInt(resultRecord_, keys::kRewardAmount2);
    ShowObject(widget::kGain1, gain1 >= 1);
    ShowObject(widget::kGain2, gain2 >= 1);
    SetText(widget::kGain1Label, std::to_string(gain1));
    SetText(widget::kGain2Label, std::to_string(gain2));
    if (auto* grid = Child(widget::kRewardGrid)) {
      // Cells of an earlier result are removed first; otherwise the new ones would be added behind
      // them.
      engine::DestroyChildren(grid);
      const Value* items = resultRecord_.AsMap().Get(keys::kDropItems);
      const Value* counts = resultRecord_.AsMap().Get(keys::kDropCounts);
      size_t shown = 0;
      if (items && items->IsList()) {
        // At most ten rewards get a cell; further entries of the list are not shown.
        for (size_t i = 0; i < items->AsList().size() && i < 10; ++i) {
          if (auto* cell = ui::QoScirptBehaviour::NewInstance("OneItemIconQuality", grid, {0, 0, 0}, {0.8f, 0.8f, 1})) {
            // The counts run parallel to the items by index. If that list is missing or shorter,
            // the item counts as 1.
            const Value count =
                counts && counts->IsList() && i < counts->AsList().size() ? counts->AsList()[i] : Value(1);
            cell->MemberCall(member::kSetData, std::vector<Value>{items->AsList()[i], count, Value(int64_t{0})});
            // Counted per cell that was really made, so PlaceRewardRow centres what is there even
            // if some cell could not be created.
            ++shown;
          }
        }
      }
      PlaceRewardRow(grid, shown);
    }
    Later(0, [this] { ShowBattleResult(); });
    return;
  }
  if (resultStep_ >= 1 && resultStep_ < 50) {
    resultStep_ = 50;
    if (auto* grid = Child(widget::kExpGrid)) {
      engine::DestroyChildren(grid);
    }
    Later(0, [this] { ShowBattleResult(); });
    return;
  }
  if (resultStep_ >= 50 && resultStep_ < 100) {
    // The step doubles as the index: step 52 is entry 2 of leftGroup_. The range ends below 100,
    // which bounds the display to 50 rows.
    const size_t i = static_cast<size_t>(resultStep_ - 50);
    if (i < leftGroup_.size()) {
      const int64_t general = RecordInt(leftGroup_[i], keys::kCharId);
      const int64_t gain = RecordInt(resultRecord_, keys::kGeneralExpGain);
      bool levelUp = false;
      if (const Value* ups = resultRecord_.AsMap().Get(keys::kLevelUpGenerals); ups && ups->IsList()) {
        // Entries that are no number are read as 0 and so match only an id of 0.
        for (const Value& v : ups->AsList()) levelUp = levelUp || v.ToInt64().value_or(0) == general;
      }
      // The three escaped bytes are an upward arrow in UTF-8. The space after them has to stay
      // apart from the escape: a hex digit in its place would be read as part of the last byte.
      const std::string text = levelUp ? "[FFAE00]Level Up\xE2\x86\x91 [-]" : "EXP +" + std::to_string(gain);
      // The flag is written anew for each row and before the row is created, so it describes the
      // row being built and not the group as a whole.
      SetGlobalInt(store::kLevelUpShown, levelUp ? 1 : 0);
      if (auto* grid = Child(widget::kExpGrid)) {
        if (auto* row = ui::QoScirptBehaviour::NewInstance(templates::kPartnerWin, grid)) {
          row->MemberCall(member::kSetExpText, std::vector<Value>{Value(text), Value(gain)});
          row->MemberCall(member::kIconSetup, std::vector<Value>{leftGroup_[i]});
        }
      }
    }
    ++resultStep_;
    // Decides whether another row follows: with three entries, steps 50 and 51 go on, and at step
    // 52 the test 2 + 1 < 3 fails. An empty group passes straight on to the check below.
    if (i + 1 < leftGroup_.size()) {
      Later(0, [this] { ShowBattleResult(); });
      return;
    }
    // If records are still playing, nothing is shown yet and the step stays past the last entry. A
    // later call then finds no entry to add and just makes this check again.
    if (intake_.queue().empty() || (endAtOnce >= 1 && !intake_.isReplay())) ShowVictory();
  }
}

// The small tolerance lets a countdown that ends a rounding error above 0 count as finished. The
// digits are rounded up: 2.1 seconds left shows 3, and a 0 is not shown while there is time left.
void BattleField::ShowSkipState() {
  const bool ready = skipCountdown_ <= 0.00001f;
  ShowObject(widget::kSkipReady, ready);
  SetText(widget::kSkipDigitsLabel, ready ? "" : std::to_string(static_cast<int64_t>(std::ceil(skipCountdown_))));
}

// The same text, such as "X2", is the label's caption and the name of the button's sprite, so a
// sprite must exist under that name for each speed level. The button is found as the label's
// parent.
void BattleField::ShowSpeed() {
  const std::string text = "X" + std::to_string(speedLevel_);
  SetText(widget::kSpeedLabel, text);
  engine::GameObject* label = Child(widget::kSpeedLabel);
  engine::GameObject* button = label ? label->parent() : nullptr;
  if (!button) return;
  for (auto* sprite : button->GetComponentsInChildren<engine::ui::UISprite>(true))
    if (sprite->gameObject()->name() == widget::kSpeedSpriteName) sprite->SetSpriteName(text);
}

void BattleField::OnEndSkip() {
  ShowSkipState();
}

// Works only in phase 2, which StartFighting sets, and with the HUD's toggles on. The countdown is
// checked next, then the rights for a stage fight. Stage fights are then finished by the engine,
// while other kinds ask the network to skip.
void BattleField::OnSkipButton() {
  if (scenePhase_ != 2 || !hudTogglesOn_) return;
  const bool restricted = SkipRestricted();
  // While the countdown runs the press is refused. Kind 3 is told its level gate and an
  // unrestricted stage fight the seconds left; in the remaining cases nothing is said.
  if (skipCountdown_ > 0) {
    if (mBattleType_ == 3) {
      Tip(msg::kTipSkipLevelGate, {std::to_string(skipLevelGate_)});
    } else if (mBattleType_ == kStageKind && !restricted) {
      Tip(msg::kTipSkipCountdown, {std::to_string(static_cast<int64_t>(std::ceil(skipCountdown_)))});
    }
    return;
  }
  if (mBattleType_ == kStageKind) {
    // What the decision needs is collected into one record, so SkipRefusal does not have to read
    // any store. The map type comes from the global store, with the battle table as fallback.
    SkipPress press;
    press.mapType = GlobalInt(store::kCurMapType, getIntBattleCSV("Map_Type"));
    press.vip = AccountInt(rules::account::vip, 0);
    press.level = AccountInt(rules::account::LV, 0);
    press.restricted = restricted;
    press.normalFlag = AccountInt(store::kSkipFlagNormal, 0);
    press.eliteFlag = AccountInt(store::kSkipFlagElite, 0);
    press.normalTimeLeft = AccountTimeLeft(rules::account::vipFLTime);
    press.eliteTimeLeft = AccountTimeLeft(rules::account::vipZZFLTime);
    std::string_view refusal = SkipRefusal(press);
    if (!refusal.empty()) {
      // A refused skip changes nothing: the fight plays on and ends by itself.
      Tip(refusal);
      return;
    }
    skipToEnd_ = true;
    // The engine must have run to the end before it is asked for the final actors, because the
    // second call reads what the first one produced.
    CallEngine(member::kEngineSkipToEnd);
    ShowFinalActors(CallEngine(member::kEngineFinalActors));
  } else {
    skipToEnd_ = true;
    CallNetwork("SendPvpSkip", {Value(mBattleType_)});
  }
  // Kind 0 keeps its scene after a skip; the other kinds clear theirs.
  if (mBattleType_ != 0) ClearScene(false);
}

// Until the hint appears resultPopupShown_ is not set here, so a tap during this second is ignored
// by OnResultContinue.
void BattleField::OnTweenScaleEnd() {
  LaterReal(1.0f, [this] { ShowContinueHint(); });
}

// Brings the scene to the state the engine reports at the end of a skipped fight. For each
// position the roster takes the final values, then the fighter's record, then its icon if there is
// one. Anything but a list is ignored, which covers the default Value of a missing engine.
void BattleField::ShowFinalActors(const Value& finals) {
  if (!finals.IsList()) return;
  auto narrow = [](int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  for (const Value& final : finals.AsList()) {
    const int64_t position = RecordInt(final, keys::kPosition);
    const int64_t hp = RecordInt(final, keys::kHp), rage = RecordInt(final, keys::kRage),
                  energy = RecordInt(final, keys::kComboEnergy);
    if (FighterState* state = roster_.Find(position)) {
      state->hp = hp;
      state->rage = rage;
      state->comboEnergy = energy;
    }
    auto found = recordsByPos_.find(position);
    net::DynNetObject* record = found == recordsByPos_.end() ? nullptr : net::AsRecord(found->second);
    // A position without a stored record is done once the roster is updated, as there is nothing
    // to show it on.
    if (!record) continue;
    // The change has to be taken before the record is overwritten in the next line: a record at
    // 800 and a final 500 give -300, whereas afterwards the difference would be 0.
    const int64_t hpChange = hp - record->GetInt(keys::kHp, 0);
    record->SetInt(keys::kHp, narrow(hp));
    // The icon changes its own record's rage and energy by the amounts it is given.
    const int64_t rageChange = rage - record->GetInt(keys::kRage, 0);
    const int64_t energyChange = energy - record->GetInt(keys::kComboEnergy, 0);
    auto fighter = actorsByPos_.find(position);
    auto* behaviour = fighter == actorsByPos_.end() || !fighter->second.Get()
                          ? nullptr
                          : fighter->second.Get()->GetComponent<ui::QoScirptBehaviour>();
    // The icon hangs on the fighter's behaviour, so a missing fighter, behaviour or icon object
    // all end in the branch that writes to the record.
    if (auto* icon = behaviour ? BehaviourOf(behaviour->GetObject(std::string(fighter::kPartnerIcon))) : nullptr) {
      icon->MemberCall(member::kIconHpChanged, std::vector<Value>{Value(hpChange)});
      icon->MemberCall(member::kIconRage, std::vector<Value>{Value(rageChange)});
      icon->MemberCall(member::kIconComboEnergy, std::vector<Value>{Value(energyChange)});
    } else {
      // Without an icon nobody applies the changes, so the final values are set directly. Doing
      // this with an icon as well would count rage and energy twice.
      record->SetInt(keys::kRage, narrow(rage));
      record->SetInt(keys::kComboEnergy, narrow(energy));
    }
  }
}

// Kind 2 cannot be paused. Elsewhere time stops locally, and for the plain server kinds the
// network is told with a 1; ResumeBattle sends 0 for the same kinds.
void BattleField::PauseBattle() {
  if (mBattleType_ == 2) return;
  engine::Time::SetTimeScale(0);
  if (IsPlainServerKind(mBattleType_)) CallNetwork("SendPvpPause", {Value(mBattleType_), Value(int64_t{1})});
}

// Goes back to timeScale_ and not to 1, so a fight that was sped up continues at the speed it had.
void BattleField::ResumeBattle() {
  engine::Time::SetTimeScale(timeScale_);
  if (IsPlainServerKind(mBattleType_)) CallNetwork("SendPvpPause", {Value(mBattleType_), Value(int64_t{0})});
}

// Once a result is held there is nothing left to leave: the player gets a tip and any pause is
// lifted, because no box will follow to do that. Otherwise the box calls LeaveBattle or OnCancel
// by name on this panel's behaviour, so both must stay registered in RegisterBattleField.
void BattleField::OnLeaveButton() {
  if (mBattleType_ == 2) return;
  if (resultRecord_.IsMap()) {
    Tip(msg::kTipBattleOver);
    ResumeBattle();
    return;
  }
  app::QoMain::ShowConfirmBoxForScript("LeaveBattle", ui::GlobalStore().GetMsg(msg::kLeaveConfirm), dsb());
  app::QoMain::SetConfirmBoxCancel("OnCancel");
}

void BattleField::OnCancel() {
  ResumeBattle();
}

// The quit request is sent before OnPanelHide takes the scene down. Both the confirm box and the
// back key end up here.
void BattleField::LeaveBattle() {
  if (engine::GameObject* object = gameObject()) object->SetActive(false);
  ShowObject(widget::kExtraHud, false);
  CallNetwork(member::kRequestPvpQuit, {Value(mBattleType_)});
  OnPanelHide();
}

// The store entry tells the caller whether the press was used: it is cleared first and set to 1
// only if the fight was left. The leave button must be visible, so the key does no more than the
// button on screen would allow, and kind 2 cannot be left this way.
void BattleField::OnBackKey() {
  SetGlobalInt(store::kBackKeyHandled, 0);
  if (ObjectShown(widget::kLeaveButton) && mBattleType_ != 2) {
    LeaveBattle();
    SetGlobalInt(store::kBackKeyHandled, 1);
  }
}

void BattleField::ShowHudButtons() {
  ShowObject(widget::kLeaveButton, true);
  ShowObject(widget::kAutoCheckbox, true);
  ShowObject(widget::kSpeedButton, true);
}

// The stage that opens auto and speed: its chapter's place, its place in the chapter and its name.
std::vector<std::string> BattleField::StageGateArgs() {
  auto& global = ui::GlobalStore();
  const std::string stage = std::to_string(kSpeedGateStage);
  // The lookup takes two steps: the stage's row names its chapter, and the chapter's row holds
  // that chapter's place. The three strings fill the slots {0}, {1} and {2} of the stage gate
  // message in this order.
  const std::string chapter = global.GetCsvString(keys::kBattleTable, stage, "chapter");
  return {global.GetCsvString(keys::kChapterTable, chapter, "Chapter_Pos"),
          global.GetCsvString(keys::kBattleTable, stage, "pos"),
          global.GetCsvString(keys::kBattleTable, stage, "name")};
}

// Changes the stored auto setting after passing the checks in turn. Since a refusal leaves the
// store as it was, callers have to read the setting back to learn the outcome, as OnAutoButton
// does.
void BattleField::OnAutoToggle(bool on) {
  if (mBattleType_ == 2) return;
  // While the guide runs on its elite stage, the setting is fixed and a press does nothing.
  if (GlobalInt(store::kGuideActive, 0) > 0 && battleId_ == game::rules::guide::kGuideEliteStage) return;
  // The guide's auto step goes on once the player turns auto on.
  if (on && GlobalInt(store::kGuideActive, 0) > 0 && GlobalInt(store::kGuideLine, 0) == 8) {
    if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kTutorialGuide))
      guide->MemberCall(member::kNextTutorial);
  }
  // The gate applies to switching on only; a player below stage 10003 can still switch auto off.
  if (on && GlobalInt(store::kHighestNormalStage, 0) < 10003) {
    Tip(msg::kStageGate, StageGateArgs());
    return;
  }
  const int64_t wanted = on ? 1 : 0;
  // An unchanged value ends here, so the network is told about real changes and not about repeated
  // presses.
  if (GlobalInt(keys::kAutoBattle, 0) == wanted) return;
  SetGlobalInt(keys::kAutoBattle, wanted);
  if (IsServerKind(mBattleType_)) CallNetwork("SendPvpAuto", {Value(mBattleType_), Value(wanted)});
}

void BattleField::OnSpeedButton() {
  if (mBattleType_ == 2) return;
  if (GlobalInt(store::kHighestNormalStage, 0) < 10003) {
    Tip(msg::kStageGate, StageGateArgs());
    return;
  }
  // Cycles 1, 2, 3 and back to 1. Testing for 3 or more also brings a larger value back into the
  // range.
  speedLevel_ = speedLevel_ >= 3 ? 1 : speedLevel_ + 1;
  SetSpeedUp();
  ShowSpeed();
  if (IsPlainServerKind(mBattleType_)) CallNetwork("SendPvpSpeed", {Value(mBattleType_), Value(speedLevel_)});
}

// Starts the fight once the opening is over. For a stage fight with its scene ready this sets
// phase 2, which the skip button needs, and plays the start effect if wanted. Other kinds only get
// the delayed release of the engine, the HUD placement and the time scale.
void BattleField::StartFighting(bool withEffect) {
  SetGlobalInt(store::kOpeningDone, 1);
  // Holds the engine for 2.5 seconds, the same length by which the battle clock is set below zero
  // when the "ready go" is played. Changing one means changing the other.
  Later(2.5f, [this] { CallEngine(member::kEngineSetStopped, {Value(false)}); });
  if (mBattleType_ == kStageKind && GlobalInt(keys::kSceneReady, 0) > 0) {
    SetGlobalInt(store::kBattleStarted, 1);
    scenePhase_ = 2;
    if (withEffect) {
      LoadEffect(ui::GlobalStore().GetMsg(msg::kReadyGoEffect), Child(widget::kReadyGoAnchor), {});
      app::QoMain::PlaySoundSingle(sound::kReadyGo);
      SlideHud(HudSlide::kPlay);
      SetBattleClock(-2.5f);
    }
  }
  // Without the "ready go" the HUD is put in place: a fight is never played without its buttons.
  if (!withEffect) SlideHud(HudSlide::kPlace);
  engine::Time::SetTimeScale(timeScale_);
}

// Places and fills the box that names the partners of a general's combined skill. The position is
// set even when hiding; the text is built only when showing.
void BattleField::ShowComboTip(int64_t generalId, const Value& activePartners, bool show, engine::Vector3 position) {
  engine::GameObject* box = Child(widget::kComboTipBox);
  if (!box) return;
  box->SetActive(show);
  engine::Vector3 grid{};
  if (auto* g = Child(widget::kIconGrid)) grid = g->localPosition();
  // The box sits 300 to the left of the icon and 100 above it, but not further left than -520:
  // with the grid at 0, an icon at x 100 gives -200, and one at -300 gives -520 instead of -600.
  box->SetLocalPosition({std::max(position.x + grid.x - 300, -520.0f), position.y + grid.y + 100, position.z});
  if (!show) return;
  auto active = [&](int64_t id) {
    if (!activePartners.IsList()) return false;
    for (const Value& v : activePartners.AsList())
      if (v.ToInt64().value_or(0) == id) return true;
    return false;
  };
  auto name = [&](int64_t id) {
    // The player's own leader is shown under the account's nickname. Which of the two ids is the
    // leader depends on leaderKind: 1003 for 0 and 1023 for 1. Without a stored account the name
    // from the table is used.
    const bool lead =
        (id == 1003 && AccountInt("leaderKind", 0) == 0) || (id == 1023 && AccountInt("leaderKind", 0) == 1);
    if (lead) {
      const net::DynNetObject* account = protocol::StoredAccount();
      if (account) return account->GetString(rules::account::nickName, "");
    }
    return ui::GlobalStore().GetCsvString(keys::kCharTable, std::to_string(id), "name");
  };
  // Partners in the active list are green and the others white; the closing tag returns to the
  // label's own colour.
  auto coloured = [&](int64_t id) { return std::string(active(id) ? "[00ff00]" : "[ffffff]") + name(id) + "[-]"; };
  std::string text = ui::GlobalStore().GetMsg(msg::kComboTipHead);
  std::vector<int32_t> entries = ui::GlobalStore()
                                     .GetCsvIntList(keys::kCharTable, std::to_string(generalId), "partnersHeTi")
                                     .value_or(std::vector<int32_t>{});
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) text += ",";
    // An entry of 10000 or more packs two alternatives into one number: 10051012 is split into
    // 10051012 / 10000 = 1005 and 10051012 % 10000 = 1012, joined by the "or" text. Smaller
    // entries are a single id, so ids must stay below 10000.
    const int64_t e = entries[i];
    text +=
        e >= 10000 ? coloured(e / 10000) + ui::GlobalStore().GetMsg(msg::kComboOr) + coloured(e % 10000) : coloured(e);
  }
  text += ui::GlobalStore().GetMsg(msg::kComboTail);
  SetText(widget::kComboTipLabel, text);
}

void BattleField::CollectDropIcon(engine::GameObject* icon) {
  engine::GameObject* area = Child(widget::kDropArea);
  if (!icon || !area) return;
  icon->SetParent(area, true);
  engine::ui::TweenPosition::Begin(icon, 0.4f, {0, 0, -1000});
  engine::ui::TweenScale::Begin(icon, 0.5f, {0.4f, 0.4f, 1});
  app::QoMain::DestoryDelay(icon, 0.5f);
  Later(0.4f, [this] { CountDrop(); });
}

void BattleField::CountDrop() {
  ++dropCount_;
  SetText(widget::kDropCountLabel, std::to_string(dropCount_));
}

// Opens the way for OnResultContinue, which refuses a tap until resultPopupShown_ is set.
void BattleField::ShowContinueHint() {
  ShowObject(widget::kContinueHint, true);
  resultPopupShown_ = true;
  ContinueGuideAtVictory();
}

void BattleField::ContinueGuideAtVictory() {
  if (!guideAtContinue_) return;
  // Cleared before the guide is called, so the step is taken once even if this is reached again.
  guideAtContinue_ = false;
  if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kTutorialGuide))
    guide->MemberCall(member::kNextTutorial);
}

// Leaves the victory screen. The flag is dropped first, so a second tap does nothing, and the HUD
// is switched on again for the next fight. OnPanelHide comes last because it clears the scene and
// the result.
void BattleField::OnResultContinue() {
  if (!resultPopupShown_) return;
  resultPopupShown_ = false;
  ShowObject(widget::kContinueHint, false);
  ShowObject(widget::kVictoryPanel, false);
  ShowHud(true);
  if (engine::GameObject* object = gameObject()) object->SetActive(false);
  ContinueGuide();
  // Back to the kind's own screen.
  if (mBattleType_ == 5) ReturnToWarArea();
  if (mBattleType_ == 9)
    CallNetwork("RequestRobberyTargets", {Value(int64_t{2}), Value(GlobalInt(store::kRobberyTargetItem, 0))});
  if (mBattleType_ == 12) CallNetwork("RequestCountryWarReturn");
  if (mBattleType_ == 13) CallNetwork("RequestRankedSeason");
  OnPanelHide();
}

// Two separate cases. A running guide moves on if its current line is one of those that wait for a
// result, and in either case nothing more is done. Without a running guide, the table decides
// whether the finished stage starts a new line.
void BattleField::ContinueGuide() {
  if (GlobalInt(store::kGuideActive, 0) > 0) {
    static constexpr int64_t kLinesAfterResult[] = {1, 2, 4, 14, 51};
    const int64_t line = GlobalInt(store::kGuideLine, 0);
    if (std::find(std::begin(kLinesAfterResult), std::end(kLinesAfterResult), line) != std::end(kLinesAfterResult))
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kTutorialGuide))
        guide->MemberCall(member::kNextTutorial);
    return;
  }
  // (the account's guide line, stage) -> guide line; the first is shown in front of the pop-ups.
  static constexpr std::array<std::array<int64_t, 3>, 7> kLines = {{{9, 10004, 9},
                                                                    {10, 10006, 10},
                                                                    {12, 10008, 12},
                                                                    {13, 10010, 13},
                                                                    {14, 10012, 14},
                                                                    {15, game::rules::guide::kGuideEliteStage, 15},
                                                                    {16, 10013, 16}}};
  const net::DynNetObject* account = protocol::StoredAccount();
  const int64_t mark = account ? account->GetInt(store::kAccountGuideLine, 0) : 0;
  for (const auto& [wantedMark, stage, line] : kLines) {
    if (mark != wantedMark || battleId_ != stage) continue;
    // A login after the guide finished its last line opened no guide: it is opened for the line as for line 9.
    auto* popups = ui::QoUIManager::instance.Get() ? ui::QoUIManager::instance.Get()->goAllPopPanel.Get() : nullptr;
    ui::QoScirptBehaviour* guide =
        line == 9 && popups ? nullptr : ui::QoScirptBehaviour::FindHotUpdatePanel(templates::kTutorialGuide);
    if (!guide && popups)
      guide = ui::QoScirptBehaviour::ShowHotUpdatePanel(templates::kTutorialGuide, popups, {0, 0, -300});
    if (!guide) {
      core::Logger::LogWarning("BattleField: no tutorial guide for line " + std::to_string(line));
      return;
    }
    guide->MemberCall(member::kStartGuideLine, std::vector<Value>{Value(line)});
    return;
  }
}

// An alliance-war fight won or lost goes back to the area's battlefield, which the stack sends again as it now is.
void BattleField::ReturnToWarArea() {
  // With no area known the request carries 0 as its id.
  const net::DynNetObject* area = AllyWarArea();
  CallNetwork("RequestAllyWarReturnToArea", {Value(int64_t{area ? area->GetInt("areaId", 0) : 0})});
}

// Closes the result without the tap that OnResultContinue needs. GoToMain also falls back to it
// when a shortcut has no panel to open.
void BattleField::CloseResultStay() {
  ReturnToOrigin(false);
  // Back to the kind's own screen, fresh: the season's standing, the robbery targets.
  if (mBattleType_ == 5) ReturnToWarArea();
  if (mBattleType_ == 13) CallNetwork("RequestRankedSeason");
  if (mBattleType_ == 9)
    CallNetwork("RequestRobberyTargets", {Value(int64_t{2}), Value(GlobalInt(store::kRobberyTargetItem, 0))});
  if (engine::GameObject* object = gameObject()) object->SetActive(false);
  // A running guide's fight lost moves its line on as a won one does: the guide does not wait over a fight left
  // (no line starts here: those follow stages won).
  if (GlobalInt(store::kGuideActive, 0) > 0) ContinueGuide();
  OnPanelHide();
}

// Shared end of the close buttons bound in RegisterBattleField; the name decides which pop-up is
// closed. The HUD is restored before the teardown, so the next fight starts with it switched on.
void BattleField::CloseResultPopup(std::string_view popup) {
  if (engine::GameObject* object = gameObject()) object->SetActive(false);
  ShowHud(true);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(popup, true);
  OnPanelHide();
}

// The check mark is set from the stored value after the attempt, not from the wish: if
// OnAutoToggle refuses, the mark stays as it was.
void BattleField::OnAutoButton() {
  OnAutoToggle(GlobalInt(keys::kAutoBattle, 0) == 0);
  ShowObject(widget::kAutoCheck, GlobalInt(keys::kAutoBattle, 0) > 0);
}

void BattleField::OnComboButton() {
  // The combination button casts the first ready combination skill of the viewer's side.
  for (const auto& [position, partners] : comboPartners_) {
    // Positions below 10 are the viewer's side. Entries without partners and fallen fighters are
    // passed over, so they do not block a later one that is ready.
    if (position >= 10 || partners.empty() || FighterFallen(position)) continue;
    // Presence is tested first because at() throws for a missing key; a position outside the
    // roster is treated as not ready.
    const FighterState* state = roster_.fighters().count(position) ? &roster_.fighters().at(position) : nullptr;
    if (state && state->comboEnergy >= kMaxComboEnergy) {
      // One press queues one skill: the loop ends here, and further ready fighters wait for the
      // next press.
      CallEngine("QueueComboSkill", {Value(position)});
      return;
    }
  }
}

// Goes from the result to a panel of the main screen. The checks come before anything is closed,
// so a locked shortcut leaves the player where he was, with a tip.
void BattleField::GoToMain(std::string_view shortcut) {
  // Each shortcut opens its panel behind the stage that unlocks it; the general menu's open on a tab.
  struct Shortcut {
    std::string_view shortcut;
    int64_t gate;  // highest normal stage needed (0: none)
    std::string_view panel;
    int64_t tab;  // of the general menu; -1 for another panel
    float delay;  // before the tab's own member
  };
  static constexpr Shortcut kShortcuts[] = {{"GoToGear", 10011, templates::kGearDevelop, -1, 0},
                                            {"GoToPartnerLevel", 0, templates::kPartnerMenu, 0, 0},
                                            {"GoToPartnerTab2", 10005, templates::kPartnerMenu, 2, 0},
                                            {"GoToPartnerTab3", 10007, templates::kPartnerMenu, 3, 0},
                                            {"GoToPartnerTab4", 0, templates::kPartnerMenu, 4, 0.5f},
                                            {"GoToRecruit", 0, templates::kRecruit, -1, 0}};
  const Shortcut* target = nullptr;
  for (const Shortcut& s : kShortcuts)
    if (s.shortcut == shortcut) target = &s;
  if (!target) {
    core::Logger::LogInfo("BattleField." + std::string(shortcut) + ": back to the main screen");
    CloseResultStay();
    return;
  }
  // The gate names the lowest value that passes: GoToGear needs 10011, so 10010 is refused. A gate
  // of 0 skips the test.
  if (target->gate > 0 && GlobalInt(store::kHighestNormalStage, 0) < target->gate) {
    Tip(msg::kFeatureLocked);
    return;
  }
  // A panel this client has no template for: the main screen instead.
  if (!ui::QoScirptBehaviour::HasHotUpdatePanel(target->panel) &&
      !ui::QoScirptBehaviour::LoadHotUpdatePrefab(target->panel)) {
    core::Logger::LogWarning("BattleField." + std::string(shortcut) + ": no " + std::string(target->panel) +
                             "; back to the main screen");
    CloseResultStay();
    return;
  }
  ReturnToOrigin(true);
  auto* manager = ui::QoUIManager::instance.Get();
  engine::GameObject* main = home::MainLayer();
  const float depth = ui::GlobalStore().GetFloat(protocol::stages::battleOriginDepth, 0);
  if (main) {
    // The panel works on a selected general; if none was chosen yet, the first leader is entered
    // before it opens.
    if (GlobalInt(protocol::generalstore::selectedGeneralId, 0) == 0)
      SetGlobalInt(protocol::generalstore::selectedGeneralId, rules::kFirstLeader);
    if (auto* panel =
            ui::QoScirptBehaviour::ShowHotUpdatePanel(target->panel, main, {0, 0, depth != 0 ? depth - 150 : -500})) {
      if (target->tab >= 0) {
        // The member name is built from the tab's number, so tab 2 calls "OnTab2". Tab 4 alone has
        // a delay, half a second, given in the table.
        const std::string onTab = "OnTab" + std::to_string(target->tab);
        if (target->delay > 0)
          panel->MemberCallDelayed(onTab, {Value(true)}, target->delay);
        else
          panel->MemberCall(onTab, std::vector<Value>{Value(true)});
        panel->MemberCallDelayed(member::kSelectTab, {Value(target->tab)}, 0);
      }
      // The main city is opened if it is not there yet and the manager has a layer for it; it is
      // then told the name of the panel shown.
      auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(origin::kMainCity);
      if (!city && manager && manager->goPanelMain.Get())
        city = ui::QoScirptBehaviour::ShowHotUpdatePanel(origin::kMainCity, manager->goPanelMain.Get());
      if (city) city->MemberCall(member::kSetData, std::vector<Value>{Value(std::string(target->panel))});
    }
  }
  if (engine::GameObject* object = gameObject()) object->SetActive(false);
  OnPanelHide();
}

// Writes both outcomes, so a 1 from an earlier fight of kind 0 does not survive into one of
// another kind.
void BattleField::CheckForceBack2Login() {
  SetGlobalInt("ForceBack2Login", mBattleType_ == 0 ? 1 : 0);
}

void BattleField::OnPanelShow() {
  engine::Time::SetTimeScale(timeScale_);
  ShowObject(widget::kLowLevelObject, AccountInt(rules::account::LV, 0) < 31);
  // Above 10002 is the same limit as the test for less than 10003 in OnAutoToggle and
  // OnSpeedButton. They must change together, or the locks would disagree with what the buttons
  // do.
  if (GlobalInt(store::kHighestNormalStage, 0) > 10002) {
    ShowObject(widget::kAutoLock, false);
    ShowObject(widget::kSpeedLock, false);
    ShowSpeed();
  }
  // The layers hidden here are shown again by OnPanelHide, so a way out of the fight that missed
  // it would leave the main screen hidden.
  if (ui::QoUIManager::instance.Get()) {
    for (auto layer :
         {ui::QoUIManager::PanelType::Other, ui::QoUIManager::PanelType::Main, ui::QoUIManager::PanelType::Map})
      ui::QoUIManager::HideLayer(layer);
  }
}

// Restarts the watch from a known state: the running check is stopped and the idle time zeroed
// first, so time that passed before does not count against the new watch. Off is written as an
// interval of -1, and the timeout then keeps its last value.
void BattleField::WatchHeartbeat(bool on) {
  app::QoMain::StopInstanceRoutine("CorCheckHeartbeatTimeout");
  app::QoMain::netIdleTime = 0;
  // Without a session there is nothing to answer a heartbeat: the watch would only report a disconnect.
  const auto& connection = app::QoMain::gGlobal().gConnection;
  if (on && !(connection && connection->aesReady())) on = false;
  app::QoMain::heartbeatInterval = on ? 10.0f : -1.0f;
  if (on) app::QoMain::heartbeatTimeout = 5.0f;
}

void BattleField::StopMusic() {
  if (auto* music = app::QoMain::musicSource.Get()) music->Stop();
}

void BattleField::ShowChatStrip(engine::Vector3 at) {
  engine::GameObject* main = home::MainLayer();
  if (!main) return;
  if (!ui::QoScirptBehaviour::ShowHotUpdatePanel(templates::kChatStrip, main, at))
    core::Logger::LogWarning("BattleField: no chat strip to show");
}

// The common way out, reached from leaving, from the result screens and from the shortcuts. It
// undoes what the fight changed outside its own panel, such as heartbeat, music, time scale and
// hidden layers.
void BattleField::OnPanelHide() {
  WatchHeartbeat(false);
  finishEffect_ = engine::Handle<engine::GameObject>();
  // Back to the main screen's music (the battle loading screen switched to the battle's).
  if (auto* music = app::QoMain::gMusicControl.Get()) app::QoMain::MemberCall(music, "PlayNormalBGM", {});
  // The time scale is global, so a pause or a raised speed would otherwise carry over to the
  // screens after the fight.
  engine::Time::SetTimeScale(1);
  // Dropping the result stops a display step that is still waiting, and lets the leave button work
  // in the next fight, where a held result would read as already over.
  resultRecord_ = Value();
  ClearScene(true);
  if (ui::QoUIManager::instance.Get()) {
    for (auto layer : {ui::QoUIManager::PanelType::Other, ui::QoUIManager::PanelType::Map})
      ui::QoUIManager::ShowLayer(layer, true);
    // A full-screen panel the fight came from keeps the main screen hidden behind it.
    const bool fullScreen =
        std::any_of(std::begin(origin::kFullScreenPanels), std::end(origin::kFullScreenPanels),
                    [](std::string_view panel) { return ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel); });
    // The main layer is handled apart from the other two, because it returns only when no
    // full-screen panel covers it.
    if (!fullScreen) ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
  }
  // The result's share panel goes with the result: a later fight must not show it again.
  ui::QoScirptBehaviour::CloseHotUpdatePanel(home::panel::SharePanel, false);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(templates::kStageDetail, false);
  if (waveEffect_.Get()) engine::Destroy(waveEffect_.Get());
  // The robbery panel, if it exists, gets a fresh list of targets, since the fight may have
  // changed them.
  if (ui::QoScirptBehaviour::HasHotUpdatePanel(origin::kRobbery))
    CallNetwork("RequestRobberyTargets", {Value(int64_t{2}), Value(GlobalInt(store::kRobberyTargetItem, 0))});
  CallNetwork("CheckUnloadUnusedAssets", {Value(kHiddenUnloadDelay)});
  app::QoMain::CloseWaiting(true);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(templates::kLoading, false);
  ShowObject(widget::kComboTipBox, false);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(templates::kChat, false);
  ShowChatStrip({0, protocol::ChatStripY(engine::Screen::width(), engine::Screen::height()), 70});
}

}  // namespace game::battle::scene
