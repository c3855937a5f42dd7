// BattleField's end of a fight: the phase switch, the victory (once, after any closing story line) and defeat
// displays, the experience gain with one level-up, and the clear-up of the scene.
#include <algorithm>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/battle/scene/StoryDialoguePanel.h"
#include "game/rules/AccountKeys.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

namespace {

// The experience a level needs (ST_Exp row level + "_0"); 0 for a missing row.
int64_t ExpNeed(int64_t level) {
  return ui::GlobalStore().GetCsvInt(keys::kExpTable, std::to_string(level) + "_0", "exp").value_or(0);
}

// The recheck interval is also the amount ShowVictory adds to its waiting time per check, so
// changing it alters how often the panel is polled but not the total wait.
constexpr float kStoryRecheckSeconds = 0.1f, kStoryStartSeconds = 0.3f;
// The experience bar's fill to the gained total, and to what is left over a level-up.
constexpr float kExpFillSeconds = 1.0f, kLevelUpFillSeconds = 0.3f;

}  // namespace

// Phase 2 goes through the "ready go" sequence, which sets the phase itself; every other value is
// stored directly after the engine is told whether to stand still.
void BattleField::SetPhase(int64_t phase) {
  auto readyGo = [this] {
    // The phase reads 2 at once, while the engine is released only 2.5 seconds later. That release
    // is delayed work on the scene's behaviour, so a ClearScene in between drops it.
    scenePhase_ = 2;
    LoadEffect(ui::GlobalStore().GetMsg(msg::kReadyGoEffect), Child(widget::kReadyGoAnchor), {});
    app::QoMain::PlaySoundSingle(sound::kReadyGo);
    Later(2.5f, [this] { CallEngine(member::kEngineSetStopped, {Value(false)}); });
    SlideHud(HudSlide::kPlay);
  };
  if (phase == 2) {
    if (mBattleType_ == kStageKind) {
      // A stage fight starts only when both flags are set. Otherwise the call changes nothing, and
      // phase 2 has to be asked for again.
      if (GlobalInt(keys::kSceneReady, 0) < 1 || GlobalInt(store::kOpeningDone, 0) < 1) return;
      SetGlobalInt(store::kBattleStarted, 1);
      readyGo();
      // The negative start equals the delay before readyGo releases the engine; the two numbers
      // belong together.
      SetBattleClock(-2.5f);
    } else {
      readyGo();
    }
    return;
  }
  // Phases 1 and 4 hold the engine; any other value reaching this line, such as the victory's 3,
  // lets it run.
  CallEngine(member::kEngineSetStopped, {Value(phase == 1 || phase == 4)});
  scenePhase_ = phase;
}

// Calls itself again through Later until no story panel is in the way. victoryStarted_ guards the
// one-time clean-up of the first pass, while victoryShown_ is set only when the display really
// begins.
void BattleField::ShowVictory() {
  // Once per fight: the end check and the last fall may both ask for it.
  if (victoryShown_) return;
  if (!victoryStarted_) {
    victoryStarted_ = true;
    victoryWait_ = 0;
    ClearOverlays();
    EndCutShortCombinations();
  }
  const bool storyShown = ui::QoScirptBehaviour::IsHotUpdatePanelShown(templates::kStoryDialogue);
  if (closingLineId_ >= 1) {
    const int64_t line = closingLineId_;
    // Cleared before the dialogue opens, so the repeated calls find no line left and go on to wait
    // for the panel to close. A line the account has already seen is dropped the same way.
    closingLineId_ = 0;
    if (engine::Prefs::GetInt(AccountSeenLineKey(line), 0) == 0) {
      if (auto* dialogue =
              ui::QoScirptBehaviour::ShowHotUpdatePanel(templates::kStoryDialogue, PopupLayer(), {0, 0, -500})) {
        dialogue->MemberCall(member::kPlayLines, std::vector<Value>{Value(line), Value(false)});
        Later(kStoryStartSeconds, [this] { ShowVictory(); });
        return;
      }
    }
  }
  if (storyShown) {
    // The story panel is a script of its own: a panel that never closes is not waited on past ten seconds.
    victoryWait_ += kStoryRecheckSeconds;
    // At 0.1 seconds per check the limit of 10 is reached after about a hundred checks. The checks
    // run in scaled time, so a faster fight waits less real time.
    if (victoryWait_ < kLongestWaitSeconds) {
      Later(kStoryRecheckSeconds, [this] { ShowVictory(); });
      return;
    }
    core::Logger::LogWarning("BattleField.ShowVictory: the story dialogue did not close; the victory shows");
  }
  victoryShown_ = true;
  SetPhase(3);
  SetSpeedUp();
  // When the kind's own result pop-up shows, the scene's victory window and everything below are
  // skipped.
  if (ShowOwnKindResult(mBattleType_)) return;
  ShowHud(false);
  // Visibility is tested before the next line shows the panel; in the other order the hint would
  // never be scheduled. Real time keeps the delay independent of the fight's speed.
  if (!ObjectShown(widget::kVictoryPanel)) LaterReal(2.0f, [this] { ShowContinueHint(); });
  ShowObject(widget::kVictoryPanel, true);
  OfferDailyShare();
  ShowObject(widget::kShareHint, hubSkipGuideFlag_);
  StopMusic();
  app::QoMain::PlaySound(sound::kVictory);
  if (resultRecord_.IsMap() && RecordInt(resultRecord_, keys::kIsLose) == 0) Later(2.0f, [this] { ShowExpGain(); });
  static constexpr int64_t kGuideStepsAtVictory[] = {8, 18, 24, 31};
  const int64_t guideStep = GlobalInt(store::kGuideStep, 0);
  if (GlobalInt(store::kGuideActive, 0) > 0 &&
      std::find(std::begin(kGuideStepsAtVictory), std::end(kGuideStepsAtVictory), guideStep) !=
          std::end(kGuideStepsAtVictory)) {
    // The guide points at the victory once a tap continues it (the continue hint); a guide's step pointing at it
    // earlier would take a tap that does nothing.
    guideAtContinue_ = true;
    if (resultPopupShown_) ContinueGuideAtVictory();
  }
  static constexpr int64_t kSpecialStages[] = {10003, 10005, 10007, 10009, 10011, 10014, 10015, 10016};
  // Written on each victory that gets here, so an earlier value does not linger: stage 10005
  // stores 1, stage 10006 stores 0.
  SetGlobalInt(store::kSpecialStageWon,
               mBattleType_ == kStageKind && std::find(std::begin(kSpecialStages), std::end(kSpecialStages),
                                                       battleId_) != std::end(kSpecialStages));
  CloseFixedOverlays();
}

void BattleField::ShowDefeat() {
  if (defeatShown_) return;
  defeatShown_ = true;
  ClearOverlays();
  EndCutShortCombinations();
  // Only these four kinds try their own pop-up on a defeat. If it shows, the method leaves without
  // clearing the scene; otherwise the scene's defeat panel is used.
  if ((mBattleType_ == 1 || mBattleType_ == 2 || mBattleType_ == 4 || mBattleType_ == 8) &&
      ShowOwnKindResult(mBattleType_))
    return;
  ShowHud(false);
  ShowObject(widget::kDefeatPanel, true);
  StopMusic();
  app::QoMain::PlaySound(sound::kDefeat);
  if (auto* map = Child(widget::kMapTexture)) {
    if (auto* widget = map->GetComponent<engine::ui::Widget>()) widget->SetColor({0, 0, 0, 1});
  }
  // The left group's records survive a defeat; the right group, the queue and the fighters go.
  ClearScene(false);
  CloseFixedOverlays();
}

void BattleField::ClearOverlays() {
  if (auto* picture = Child(widget::kComboBackground))
    if (picture->parent()) picture->parent()->SetActive(false);
  if (engine::GameObject* cover = Child(widget::kCover)) {
    // The tween is switched off first, since a running one would overwrite the alpha set on the
    // next line.
    if (auto* tween = cover->GetComponent<engine::ui::TweenAlpha>()) tween->SetEnabled(false);
    if (auto* panel = cover->GetComponent<engine::ui::Panel>()) panel->SetAlpha(0);
  }
}

void BattleField::EndCutShortCombinations() {
  bool cutShort = false;
  for (SceneRecord& record : intake_.queue()) {
    // Records still at the start step have displayed nothing yet, so they need no ending.
    if (record.finished || record.isComboSkill < 1 || record.step == step::kStart) continue;
    cutShort = true;
    EndComboDisplay(record);
  }
  if (!cutShort) return;
  for (const auto& [position, handle] : actorsByPos_) {
    engine::GameObject* fighter = handle.Get();
    // The handle gives null for a fighter that no longer exists, and fallen fighters must not be
    // faded back in.
    if (!fighter || FighterFallen(position)) continue;
    fighter->SetActive(true);
    const auto* panel = fighter->GetComponent<engine::ui::Panel>();
    // Starting from the present alpha avoids a jump: a fighter caught at 0.4 goes from 0.4 to 1.
    // Without a panel the fade starts at 0.
    const double from = panel ? panel->alpha() : 0.0;
    CallFighter(fighter, actor::kFadeAlpha, {Value(0.3), Value(from), Value(1.0), Value(true)});
  }
}

void BattleField::CloseFixedOverlays() {
  for (std::string_view overlay : templates::kFixedOverlays) ui::QoScirptBehaviour::CloseHotUpdatePanel(overlay, false);
}

void BattleField::ClearScene(bool clearLeft) {
  forwardRecordId_.reset();
  // Drops all pending delayed work. It has to come before the Later call below, which would
  // otherwise be dropped too.
  if (ui::QoScirptBehaviour* behaviour = dsb()) behaviour->StopAllRoutines();
  ClearOverlays();
  if (skipOffered_) ShowObject(widget::kSkipButton, true);
  if (mBattleType_ == 7 || mBattleType_ == 8) {
    Later(0.5f, [this] { ShowHudButtons(); });
  } else {
    ShowHudButtons();
  }
  leftHeadIcon_ = rightHeadIcon_ = leftLevel_ = rightLevel_ = 0;
  leftName_.clear();
  rightName_.clear();
  if (clearLeft) leftGroup_.clear();
  rightGroup_.clear();
  // The combination displays are reached only through their records, so they are destroyed before
  // the queue is emptied.
  for (SceneRecord& record : intake_.queue()) {
    if (auto* display = record.comboDisplay.ObjectAs<engine::GameObject>()) engine::Destroy(display);
  }
  intake_.Clear();
  if (engine::GameObject* field = Child(widget::kFieldRoot)) {
    engine::DestroyChildren(field);
  }
  CallEngine(member::kEngineSetPaused, {Value(true)});
  waveActorsByPos_.clear();
  waitingServerWaves_.clear();
  serverWaveShown_ = false;
  // With both flags at 0, SetPhase(2) refuses to start a stage fight until they are set again.
  SetGlobalInt(keys::kSceneReady, 0);
  SetGlobalInt(store::kOpeningDone, 0);
  idleTime_ = 0;
  actorsByPos_.clear();
  leavingByPos_.clear();
  recordsByPos_.clear();
  ResetCamera();
}

// The key joins server and account, so server 3 with account 42 gives "3_42" plus the suffix, and
// each pair has its own day.
void BattleField::OfferDailyShare() {
  const std::string key = std::to_string(ui::GlobalStore().gServerId) + "_" +
                          std::to_string(AccountInt(rules::account::UID, 0)) +
                          std::string(store::kSharePromptDaySuffix);
  const std::string last = engine::Prefs::GetString(key);
  const std::string now = core::FormatDateTime(core::WallClock::Default().NowLocalTicks());
  // An empty or unreadable stored date counts as another day.
  if (IsSameDay(last, now) || GlobalInt(store::kGuideActive, 0) != 0 || !hubSkipGuideFlag_) return;
  ShowSharePrompt(1);
  // Stored only after a prompt was shown; a day on which the guide suppressed it can still offer
  // one later.
  engine::Prefs::SetString(key, now);
}

void BattleField::ShowExpGain() {
  // A level-up shown after the last fight is not this fight's.
  ShowObject(widget::kLevelUpMark, false);
  const int64_t gain = RecordInt(resultRecord_, keys::kResultExpGain);
  if (gain < 1) {
    ShowObject(widget::kExpBlock, false);
    return;
  }
  ShowObject(widget::kExpBlock, true);
  const int64_t level = RecordInt(resultRecord_, keys::kResultLevel);
  const int64_t exp = RecordInt(resultRecord_, keys::kResultExp);
  // A missing level row yields 0, which the checks below use to avoid dividing by zero.
  const int64_t need = ExpNeed(level);
  const int64_t total = game::battle::scene::RecordInt(resultRecord_, keys::kResultExpGain) + exp;
  // The bar fills from the experience held before the fight to the total.
  const float before = need > 0 ? std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f) : 0.0f;
  // With 80 held, 50 gained and 100 needed, the bar runs from 0.8 towards 1.3, which TweenExpFill
  // cuts to 1, and the label reads "130/100".
  TweenExpFill(before, need > 0 ? static_cast<float>(total) / static_cast<float>(need) : 0.0f, kExpFillSeconds);
  SetLevelDigits(level);
  SetText(widget::kExpLabel, std::to_string(total) + "/" + std::to_string(need));
  SetText(widget::kGainTextLabel, "+" + std::to_string(gain) + ui::GlobalStore().GetMsg(msg::kExpGainTail));
  // A missing row is no need at all, not a level gained.
  if (need > 0 && total >= need) {
    // The 1.5 seconds let the one-second fill finish first. In the example above, 30 is carried
    // into the next level. Only one level is raised, so a larger remainder shows as a full bar.
    Later(1.5f, [this, level, total, need] { ShowLevelUp(level + 1, total - need, ExpNeed(level + 1)); });
  }
}

void BattleField::ShowLevelUp(int64_t level, int64_t left, int64_t need) {
  SetLevelDigits(level);
  SetText(widget::kExpLabel, std::to_string(left) + "/" + std::to_string(need));
  TweenExpFill(0, need > 0 ? static_cast<float>(left) / static_cast<float>(need) : 0.0f, kLevelUpFillSeconds);
  ShowObject(widget::kLevelUpMark, true);
}

void BattleField::TweenExpFill(float from, float to, float seconds) {
  engine::GameObject* fill = Child(widget::kExpFill);
  auto* sprite = fill ? fill->GetComponent<engine::ui::UISprite>() : nullptr;
  if (!sprite) return;
  // Set at once so the bar does not show its old fill before the tween's first update.
  sprite->SetFillAmount(from);
  if (auto* tween = ui::TweenFillAmount::Begin(fill, seconds, std::clamp(to, 0.0f, 1.0f))) {
    tween->from = from;
  } else {
    // Without a tween the bar jumps straight to its final fill.
    sprite->SetFillAmount(std::clamp(to, 0.0f, 1.0f));
  }
}

void BattleField::SetLevelDigits(int64_t number) {
  auto* grid = Child(widget::kLevelDigits);
  if (!grid) return;
  // A negative level is shown as 0, so no minus sign reaches the digit sprites.
  const std::string digits = std::to_string(std::max<int64_t>(number, 0));
  ui::SpellWithSprites(grid, digits, true);
  // The grid is laid out after the digits are placed, because their number can change, as from 9
  // to 10.
  if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) layout->Reposition();
}

}  // namespace game::battle::scene
