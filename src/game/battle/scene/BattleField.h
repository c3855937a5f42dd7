// BattleField: the battle scene panel. It plays display records on the fighters and never computes a fight: set-up
// and controls, the staged loading and record intake, the playback driver and step machine, hits and effects, and
// the end of a fight. Each concern lives in a file of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/battle/scene/FighterState.h"
#include "game/battle/scene/RecordIntake.h"
#include "game/battle/scene/SceneRecord.h"
#include "ui/PanelInstance.h"

namespace net {
class DynNetObject;
}
namespace ui {
class QoScirptBehaviour;
class AnimationPerfabScript;
}  // namespace ui

namespace game::battle::scene {

// Fight kinds: 255 is the stage fight the client's engine computes; the others come from the server.
inline constexpr int64_t kStageKind = 255;
bool IsPlainServerKind(int64_t kind);
bool IsServerKind(int64_t kind);

// Playback steps of a display record.
namespace step {
inline constexpr int64_t kStart = 0, kAttack = 1, kHits = 2, kAfterHits = 3, kApproach = 5, kWaveOut = 8, kWaveIn = 9,
                         kComboIntro = 11, kComboPortraits = 12, kComboAttack = 13, kComboFadeOut = 14, kComboEnd = 15;
}

// Waits the scene never lets run past this (a wait that nothing ends would stall the fight).
inline constexpr float kLongestWaitSeconds = 10.0f;

// How the scene reaches the session and the world outside the panel; the defaults use the framework.
struct BattleFieldServices {
  // A ProcessNetwork operation by name, and one whose answer the scene reads.
  std::function<void(std::string_view op, std::vector<core::Value> args)> callNetwork;
  std::function<core::Value(std::string_view op, std::vector<core::Value> args)> askNetwork;
  // A member of the engine panel by name, and its result.
  std::function<core::Value(std::string_view member, std::vector<core::Value> args)> callEngine;
  std::function<void(std::string_view text)> tips;
  static BattleFieldServices& Instance();
};

// The time scale of a speed level (1 to 3); nothing for another level.
std::optional<float> SpeedScale(int64_t level, float factor);

// The skip rules of a fight's start.
struct SkipInputs {
  int64_t kind = kStageKind;
  int64_t battleId = 0;
  int64_t skipColumn = 0, skipTime = 0, mapType = 0;
  int64_t vip = 0, level = 0;
  bool restricted = false;  // the server's skip-restriction switch
  bool tutorial = false;
  int64_t progress = 0;  // cleared stage of the map type
  int64_t normalTimeLeft = 0, eliteTimeLeft = 0;
  int64_t skipCount = 30;
};
struct SkipRule {
  bool offered = false;
  float countdown = -1000;
};
SkipRule DecideSkip(const SkipInputs& in, int64_t skipLevelGate);

// Whether the skip button carries its restriction marker.
struct SkipMarkerInputs {
  int64_t kind = kStageKind, curMapType = 0, vip = 0;
  bool restricted = false;
  int64_t timeLeft = 0;  // of the current map type's privilege
  int64_t skipFlag = 0;  // the account's skip right of that map type
};
bool SkipMarkerShown(const SkipMarkerInputs& in);

// Whether a pressed skip goes through (empty) or the message key of its refusal.
struct SkipPress {
  int64_t kind = kStageKind, mapType = 0, vip = 0, level = 0;
  bool restricted = false;
  int64_t normalFlag = 0, eliteFlag = 0, normalTimeLeft = 0, eliteTimeLeft = 0;
};
std::string_view SkipRefusal(const SkipPress& press);

// The result pop-up of a server kind: its member, reached by name, and its template.
struct KindResult {
  int64_t kind;
  std::string_view member;
  std::string_view popup;
};
inline constexpr KindResult kKindResults[] = {
    {1, "ShowKind1Result", "PanelChallengeResult"},    {2, "ShowKind2Result", "PanelPvpResult"},
    {4, "ShowKind4Result", "PanelBossDamageResult"},   {6, "ShowKind6Result", "PanelBattleWinLose"},
    {7, "ShowKind7Result", "PanelBattleResultSimple"}, {8, "ShowKind8Result", "PanelTourneyMatchResult"},
    {9, "ShowKind9Result", "PanelKind9Result"},        {10, "ShowKind10Result", "PopupBattleResultSimple"},
    {11, "ShowKind11Result", "PanelWorldBossResult"},
};
const KindResult* FindKindResult(int64_t kind);
// The panels ReturnToOrigin(true) closes for a kind, in order.
std::span<const std::string_view> OriginPanels(int64_t kind);
// The message key of the VIP bonus line of a VIP level (empty below 12).
std::string_view VipBonusKey(int64_t vip);
// Whether two date-times ("yyyy-MM-dd HH:mm:ss", or a date alone) fall on one calendar day; false when either does
// not read as one.
bool IsSameDay(std::string_view first, std::string_view second);
// The entry of a group of records (records or tables with "id" and "value") with the largest value, the earliest
// on equal values, as [id, value]; [0, 0] for an empty group.
core::Value GetTopEntry(const core::Value& group);

class BattleField : public ui::PanelBase {
 public:
  static constexpr std::string_view kClass = "BattleField";

  // ---- set-up ----
  void SetupServerBattle(const core::Value& message);
  bool IsViewerDefender();
  void SetupPveBattle(const core::Value& ownGroup, const core::Value& waveGroups);
  void BeginBattle(const core::Value& left, const core::Value& right, bool autoBattle, int64_t battleId,
                   int64_t maxWave, int64_t kind, int64_t leftSpeed, int64_t rightSpeed);
  void ChangeSideHp(int64_t amount, bool left);
  core::Value GetActorByOrder(int64_t position);
  // The records of the combination partners of the fighter at `position` (itself included): ST_Char's partners of
  // its general found on its side, an empty list when it has none. The one source the fighters, icons and cut-ins
  // ask (a record holding its partners would hold itself).
  core::Value GetComboPartners(int64_t position) const;
  int64_t getIntBattleCSV(std::string_view column) const;
  std::string getStringBattleCSV(std::string_view column) const;

  // ---- loading and intake ----
  void LoadStep();
  void BeginServerPlayback();
  void ReceiveServerTurns(const core::Value& message);
  void QueueTurnRecords(const core::Value& group);
  void ReceiveServerNewWave(const core::Value& message);
  void ShowNewWave(const core::Value& group);
  void CreateNextWaveActor();
  void CreateActors(const core::Value& message);

  // ---- flow, results, controls ----
  void OnPvpResult(const core::Value& record);
  void OnPveResult(const core::Value& record);
  // The server refused the fight's report: the fight is lost at once, nothing given.
  void OnPveResultRefused();
  void ShowBattleResult();
  void OnEndSkip();
  void OnSkipButton();
  void PauseBattle();
  void ResumeBattle();
  void OnLeaveButton();
  void OnCancel();
  void LeaveBattle();
  void OnBackKey();
  void ShowHudButtons();
  void OnAutoToggle(bool on);
  void OnSpeedButton();
  void StartFighting(bool withEffect);
  void ShowComboTip(int64_t generalId, const core::Value& activePartners, bool show, engine::Vector3 position);
  void CollectDropIcon(engine::GameObject* icon);
  void CountDrop();
  void OnResultContinue();
  // After a stage result: the tutorial's next step, or the guide line the account's mark and the stage start.
  void ContinueGuide();
  void ShowContinueHint();
  void ContinueGuideAtVictory();
  // The stage result's scale tween ended: the tap hint follows a second later in real time.
  void OnTweenScaleEnd();
  void ReturnToOrigin(bool reopen);
  // Opens the kind's result pop-up with the result record; false (the scene's own window shows) when the kind
  // has none or its template is missing.
  bool ShowKindResult(int64_t kind);
  void CloseTourneyResult();
  std::string GetVipBonusText() const;
  void ShowItemTip(int64_t itemId);
  void PlayTweenGroup(engine::GameObject* object, int64_t group);
  void ShowMarker();
  void HideMarker();
  void ShowSharePrompt(int64_t shareKind);
  // A watched fight's floating tip; nothing in other kinds.
  void ShowBattleTip();
  void PlayKoSound();
  // The mean of the local places of the targets' fighters that exist; the origin when none does.
  engine::Vector3 GetTargetsCentre(const std::vector<int64_t>& targets);
  void CheckReSendPVP_Request();
  void CloseResultStay();
  void CloseResultPopup(std::string_view popup);
  void OnAutoButton();
  void OnComboButton();
  void GoToMain(std::string_view shortcut);
  void CheckForceBack2Login();
  void OnPanelShow();
  void OnPanelHide();

  // ---- playback ----
  void OnPanelInit();
  void OnPanelTick(float dt);
  void SetSpeedUp();
  void ShakeField();

  // ---- steps and hits ----
  // Plays the record's current step; true when the record is done.
  bool PerformTurnInfo(SceneRecord& record);

  // ---- hit division and effects ----
  engine::GameObject* GetFighter(int64_t position, std::string_view label = {});
  engine::GameObject* FindFighter(bool leftSide, int64_t generalId);
  bool DivBattleTurnInfo(engine::GameObject* attacker, SceneRecord& record, int64_t effectKind);
  void AddSkillEffect(const std::string& path, int64_t kind, engine::GameObject* attacker,
                      const std::vector<int64_t>& targets, float time);
  void FlyEffect(engine::GameObject* effect, const ui::AnimationPerfabScript& look, engine::Vector3 to, float time,
                 bool longest, bool leftSide);
  void ApplyHit(const std::string& path, engine::GameObject* attacker, int64_t target, int64_t change, int64_t flags,
                int64_t hurtCode);
  static bool IsFreeAniKind(int64_t kind);
  void OnFighterFall(int64_t position);
  void FocusCamera(engine::GameObject* fighter, bool on);
  void ResetCamera();
  void ReCalcNextWave();
  void ShowBossWarning();
  std::string GetHeadIconName(int64_t code) const;

  // ---- end ----
  void SetPhase(int64_t phase);
  void ShowVictory();
  void ShowDefeat();
  void ClearScene(bool clearLeft);
  void ShowExpGain();
  void ShowLevelUp(int64_t level, int64_t left, int64_t need);
  void SetLevelDigits(int64_t number);
  // The experience bar from one fill to another over some seconds.
  void TweenExpFill(float from, float to, float seconds);

  // ---- state read by tests and by the other panels ----
  int64_t battleType() const { return mBattleType_; }
  int64_t battleId() const { return battleId_; }
  int64_t scenePhase() const { return scenePhase_; }
  int64_t loadStep() const { return loadStep_; }
  int64_t speedLevel() const { return speedLevel_; }
  float timeScale() const { return timeScale_; }
  float skipCountdown() const { return skipCountdown_; }
  bool skipOffered() const { return skipOffered_; }
  bool skipToEnd() const { return skipToEnd_; }
  int64_t curTurn() const { return curTurn_; }
  int64_t maxTurn() const { return maxTurn_; }
  int64_t curWave() const { return curWave_; }
  int64_t leftHp() const { return leftHp_; }
  int64_t leftHpMax() const { return leftHpMax_; }
  int64_t rightHp() const { return rightHp_; }
  int64_t rightHpMax() const { return rightHpMax_; }
  int64_t rightSpeed() const { return rightSpeed_; }
  int64_t resultStep() const { return resultStep_; }
  bool hubSkipGuideFlag() const { return hubSkipGuideFlag_; }
  bool victoryShown() const { return victoryShown_; }
  bool defeatShown() const { return defeatShown_; }
  const core::Value& resultRecord() const { return resultRecord_; }
  const std::vector<int64_t>& activeComboSkills() const { return activeComboSkills_; }
  const std::vector<std::string>& preloadEffects() const { return preloadEffects_; }
  const RecordIntake& intake() const { return intake_; }
  const FighterRoster& roster() const { return roster_; }
  std::optional<int64_t> forwardRecord() const { return forwardRecordId_; }
  const std::map<int64_t, engine::Handle<engine::GameObject>>& actorsByPos() const { return actorsByPos_; }

 private:
  friend struct BattleFieldAccess;

  // Work after a delay in scaled time (0: the next frame), on the scene's behaviour; dropped with its routines.
  void Later(float delay, std::function<void()> work);
  void LaterReal(float delay, std::function<void()> work);
  // A member of a fighter by name; nothing for a fighter without a panel.
  void CallFighter(engine::GameObject* fighter, std::string_view member, std::vector<core::Value> args = {});
  void CallFighterAt(int64_t position, std::string_view member, std::vector<core::Value> args = {});
  // The fighter at a position, a fallen one still leaving included; null (quietly) without one.
  engine::GameObject* FighterAt(int64_t position) const;
  void CallFighterLater(engine::GameObject* fighter, float delay, std::string_view member,
                        std::vector<core::Value> args = {});
  int64_t FighterInt(engine::GameObject* fighter, std::string_view key, int64_t fallback) const;
  bool FighterFallen(int64_t position) const;
  int64_t PositionOf(engine::GameObject* fighter) const;
  engine::GameObject* MakeFighter(const core::Value& record, engine::Vector3 at);
  // The fighter HP, shield, rage and energy changes go through the roster and then to the fighter.
  void FighterChangeHp(int64_t position, int64_t amount, int64_t flags);
  void FighterChangeShield(int64_t position, int64_t amount);
  void FighterChangeRage(int64_t position, int64_t amount);
  void FighterChangeCombo(int64_t position, int64_t amount);
  void PlayOnFighter(int64_t position, const std::string& path, bool flip);
  void ShowBuffName(int64_t position, int64_t buffId);
  // An effect by file name (the part after the last "/"); with a life it is destroyed that many seconds later.
  engine::GameObject* LoadEffect(const std::string& path, engine::GameObject* parent, engine::Vector3 at,
                                 float life = 0);
  core::Value CallEngine(std::string_view member, std::vector<core::Value> args = {});
  // Puts the engine's end of a skipped fight on the fighters' states, records and HUD icons.
  void ShowFinalActors(const core::Value& finals);
  void CallNetwork(std::string_view op, std::vector<core::Value> args = {});
  void Tip(std::string_view key, std::vector<std::string> args = {});
  // A widget of the template by its path under the scene's root; null when the template has none.
  engine::GameObject* Child(std::string_view path) const;
  template <typename T>
  T* ChildComponent(std::string_view path) const {
    engine::GameObject* object = Child(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  void SetText(std::string_view path, const std::string& text) const;
  void ShowObject(std::string_view path, bool shown);
  bool ObjectShown(std::string_view path) const;
  void ShowHud(bool shown);
  // The HUD bars' slide-in: back off screen at a fight's start, played in at its "ready go" (or put in place).
  enum class HudSlide { kReset, kPlay, kPlace };
  void SlideHud(HudSlide how);
  void PlaceRewardRow(engine::GameObject* grid, size_t count);
  void ShowSidePlates();
  // The combination backdrop hidden and the cover cleared (its alpha tween off, its panel transparent).
  void ClearOverlays();
  // A fight that ends during a combination never runs the combination's end: its display sends the casters and
  // targets home, and the standing fighters (faded out by its intro) fade back in from where they are.
  void EndCutShortCombinations();
  static void CloseFixedOverlays();
  // The session's heartbeat watch: every 10 s with a 5 s time-out while a fight is loaded, off once it is hidden.
  static void WatchHeartbeat(bool on);
  // Stops the music (a victory or defeat plays its sound alone); the hidden scene restores the normal music.
  static void StopMusic();
  engine::GameObject* LoadingScreen() const;
  // The UI manager's all-pop-ups layer (the story lines open there); the scene's root without a manager.
  engine::GameObject* PopupLayer() const;
  void AddLoadingProgress(float amount);
  void ShowSkipState();
  // "X" and the speed level on the speed label and on every "LabelImg" sprite beside it.
  void ShowSpeed();
  void ShowTurn();
  void ShowWave();
  int64_t AccountInt(std::string_view key, int64_t fallback) const;
  // Seconds left of an account time field (0 when missing or past).
  int64_t AccountTimeLeft(std::string_view key) const;
  // The server's skip-restriction switch.
  static bool SkipRestricted();
  // The alliance war's current area: the global entry, else the battlefield's own (stored back); null without one.
  const net::DynNetObject* AllyWarArea() const;
  void ReturnToWarArea();
  // The main screen's chat strip under the main layer at a place.
  void ShowChatStrip(engine::Vector3 at);
  int64_t GlobalInt(std::string_view key, int64_t fallback) const;
  void SetGlobalInt(std::string_view key, int64_t value);
  float BattleClock() const;
  void SetBattleClock(float seconds);
  void DueIn(SceneRecord& record, float seconds) const;
  SceneRecord* RecordById(int64_t id);
  void FinishRecord(const SceneRecord& record);
  void ComboPartnersOf(const std::vector<core::Value>& group, std::map<int64_t, std::vector<core::Value>>* out,
                       std::vector<int64_t>* activeCombos) const;
  bool SideFallen(bool left) const;
  void EndFight(bool lose);
  // The kind's result by its member's name (kind 8 only at the tournament's result stages); true when shown.
  bool ShowOwnKindResult(int64_t kind);
  bool SharePromptDue(std::string_view accountKey) const;
  // The stage whose clearing opens auto and speed, named in their refusal.
  static constexpr int64_t kSpeedGateStage = 10002;
  static std::vector<std::string> StageGateArgs();
  // The victory's share panel, at most once a calendar day per server and account, never in the tutorial.
  void OfferDailyShare();

  // The full-screen cover's alpha from one value to another after a delay (the wave change, the combination).
  void FadeCover(float delay, float duration, float from, float to);
  // The tutorial guide's next step after some seconds of the fight's time.
  void NextTutorialLater(float delay);

  // Steps.
  bool StepStart(SceneRecord& record);
  bool StepApproach(SceneRecord& record);
  bool StepAttack(SceneRecord& record);
  bool AttackEffects(engine::GameObject* attacker, SceneRecord& record);
  bool StepHits(SceneRecord& record);
  bool StepAfterHits(SceneRecord& record);
  bool StepWaveOut(SceneRecord& record);
  bool StepWaveIn(SceneRecord& record);
  void ComboIntro(SceneRecord& record, engine::GameObject* attacker);
  // Destroys and clears the combination glow the fighter record at `position` carries; false without one.
  bool DropComboGlow(int64_t position);
  bool StepComboPortraits(SceneRecord& record);
  bool StepComboAttack(SceneRecord& record);
  bool StepComboFadeOut(SceneRecord& record);
  bool StepComboEnd(SceneRecord& record);
  // Sends the combination display's casters and targets home and destroys it.
  void EndComboDisplay(SceneRecord& record);
  void MultiHit(SceneRecord& record, int64_t target, int64_t amount, int64_t flags, const std::vector<float>& times,
                const std::vector<std::string>& effects, const std::vector<int64_t>& anis, bool firstShowsHp,
                float* delay);

  // Fight.
  int64_t mBattleType_ = kStageKind;
  int64_t battleId_ = 0;
  std::vector<core::Value> leftGroup_, rightGroup_;
  RecordIntake intake_;
  core::Value resultRecord_;
  std::map<int64_t, engine::Handle<engine::GameObject>> actorsByPos_, waveActorsByPos_;
  // Fighters that fell and left `actorsByPos_` at their record's end, still reached by the hits and the fall shown
  // after it, until a new fighter takes their place or the scene is cleared.
  std::map<int64_t, engine::Handle<engine::GameObject>> leavingByPos_;
  std::map<int64_t, core::Value> recordsByPos_;
  std::map<int64_t, std::vector<core::Value>> comboPartners_;
  FighterRoster roster_;
  std::string leftName_, rightName_;
  int64_t leftHeadIcon_ = 0, rightHeadIcon_ = 0, leftLevel_ = 0, rightLevel_ = 0;
  bool isMaster_ = true;
  int64_t leftSpeed_ = 0, rightSpeed_ = 0;
  int64_t curTurn_ = 0, maxTurn_ = 0, curWave_ = 0, maxWave_ = 0;
  int64_t speedLevel_ = 3;
  float timeScale_ = 1;
  float skipCountdown_ = 20;
  bool skipOffered_ = false;
  int64_t skipLevelGate_ = 33;
  bool skipToEnd_ = false;
  int64_t openingLineId_ = 0, closingLineId_ = 0;
  bool playOpeningLine_ = false;
  std::vector<int64_t> activeComboSkills_;
  std::vector<std::string> preloadEffects_;
  std::vector<core::Value> laterWaveActors_;
  // A server fight's waves that arrived while the one before had not walked in yet (their fighter groups).
  std::vector<core::Value> waitingServerWaves_;
  bool serverWaveShown_ = false;
  int64_t leftHp_ = 0, leftHpMax_ = 1, rightHp_ = 0, rightHpMax_ = 1;
  int64_t dropCount_ = 0;
  int64_t scenePhase_ = 0;
  int64_t resultStep_ = 0;
  float idleTime_ = 0, fieldTickTime_ = 0;
  bool hudTogglesOn_ = true;
  engine::Handle<engine::GameObject> finishEffect_, waveEffect_, hitTotalPanel_;
  int64_t effectSerial_ = 0;
  float effectLife_ = 0;  // of the effect flown last
  std::optional<int64_t> forwardRecordId_;
  bool resultPopupShown_ = false;
  bool guideAtContinue_ = false;  // the guide's victory step waits for the continue hint
  bool hubSkipGuideFlag_ = false;
  int64_t loadStep_ = 0;
  float waitedSeconds_ = 0;  // of the current load wait
  bool victoryShown_ = false, defeatShown_ = false, victoryStarted_ = false;
  float victoryWait_ = 0;
  int64_t nextRecordId_ = 1;
  std::vector<std::string> pendingBuffNames_;
};

// Registers the panel class "BattleField" and its members by name.
void RegisterBattleField();

}  // namespace game::battle::scene
