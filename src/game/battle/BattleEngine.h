// The client-computed stage fight: state, set-up, action order, targets, buffs, skill resolution, end and report.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/BattleMath.h"
#include "game/battle/BattleRandom.h"
#include "game/battle/BattleTables.h"
#include "game/battle/BattleTypes.h"

namespace game::battle {

class BattleEngine;

// Values of the shared typed store that the engine and the scene both read and write.
struct SharedValues {
  float battleWaitTimer = 0.0f;
  float battleClock = 0.0f;
  int64_t autoBattle = 1;
  // The right side plays itself unless a player takes it by hand (the invited side of a friend duel).
  int64_t rightAutoBattle = 1;
  int64_t sceneReady = 0;
  int64_t stageProgress = 0;
  int64_t stageProgressAlt = 0;
  int64_t reportCheckValue = 0;
  int64_t beginValue = 0;
  int64_t battleFlagA = 0;
  int64_t battleFlagB = 0;
};

enum class BattleLogLevel { Warning, Error };

// What the engine calls outside itself: the scene, the command channel, the framework's delayed self-calls.
class BattleHost {
 public:
  virtual ~BattleHost() = default;
  // Scene calls (the framework delivers them a frame later; the engine does not rely on when).
  virtual void BeginBattle(const BattleEngine& engine) { (void)engine; }
  virtual void ShowNewWave(const BattleEngine& engine, size_t waveIndex) {
    (void)engine;
    (void)waveIndex;
  }
  // The group belongs to the receiver once handed over; the pointers stay valid until the next fight starts.
  virtual void QueueTurnRecords(std::span<DisplayRecord* const> records) { (void)records; }
  virtual void ShowWaiting(float seconds, bool showContent) {
    (void)seconds;
    (void)showContent;
  }
  virtual void SendCommand(const std::string& text) { (void)text; }
  // A by-name call of the engine itself after the delay (0: next frame).
  virtual void CallSelfLater(std::string_view member, float delaySeconds) {
    (void)member;
    (void)delaySeconds;
  }
  virtual bool Reconnecting() const { return false; }
  virtual void Log(BattleLogLevel level, std::string_view text);
};

using Side = std::array<Actor*, 6>;

// An input from outside the fight, with the number of engine steps taken before it: the report carries them so a
// re-run applies each before the same step and computes the same fight. `value` is a position for casts and
// fills, the new switch for auto.
struct EngineInput {
  enum Kind : int64_t {
    kRageCast = 1,
    kComboCast = 2,
    kAuto = 3,
    kFillRage = 4,
    kFillCombo = 5,
    kSkip = 6,
    kRightAuto = 7
  };
  int64_t step = 0;
  int64_t kind = 0;
  int64_t value = 0;
  friend bool operator==(const EngineInput&, const EngineInput&) = default;
};
// A fight's log holds at most this many inputs (a longer one is not sent and its report not re-run alike).
inline constexpr size_t kMaxEngineInputs = 10000;

struct DroppedRecord {
  int group = -1;  // -1 own team, k: wave k
  size_t index = 0;
  int64_t position = 0;
};

class BattleEngine {
 public:
  BattleEngine();
  explicit BattleEngine(const BattleTables* tables, BattleHost* host = nullptr);
  BattleEngine(const BattleEngine&) = delete;
  BattleEngine& operator=(const BattleEngine&) = delete;

  void SetTables(const BattleTables* tables) { tables_.SetTables(tables); }
  void SetHost(BattleHost* host) { host_ = host ? host : &defaultHost_; }
  BattleHost& host() const { return *host_; }
  TableCache& tables() { return tables_; }

  // --- set-up and lifecycle
  void OnPanelInit();
  void StartBattle(std::vector<Actor> ownTeamRecords, std::vector<std::vector<Actor>> waveRecords, int64_t battleIdArg);
  void SetPaused(bool value) { paused = value; }
  void SetStopped(bool stopped) { running = !stopped; }
  void WaitSceneReady();
  // The per-frame hook with the frame time. The timer test comes first: it fails on almost every frame.
  void OnPanelTick(float dt) {
    if (shared.battleWaitTimer > 0.0f || dt <= 0.0f || paused || !running || host_->Reconnecting()) return;
    Step();
  }
  // One step once the gate is open: the start buffs first, then one action per step.
  void Step();
  void ClearTeams();
  void ApplyStartBuffs();
  Actor* FindActorById(const Side& actors, int64_t charId) const;
  void LinkComboPartners(Actor& general, Side& side);

  // --- action order and choice
  void BuildActionOrder(bool newWave);
  void ChooseNextAction();
  void DoAction(Actor* actor);
  Actor* NextActor();
  Actor* FindExtraActionActor() const;
  bool TryQueuedSkill(Side& attackingSide, Side& defendingSide, int64_t code);
  // Positions 1..6 the left side's, 11..16 the right side's (played by hand only with rightAutoBattle 0).
  void QueueRageSkill(int64_t position);
  void QueueComboSkill(int64_t position);
  int64_t QueuedSkillCode(int64_t position, bool combo, Actor** actor);
  void FillRage(int64_t charId);
  void FillComboEnergy(int64_t charId);
  void SkipToEnd();
  int64_t PeekNextAction();
  bool ComboPossible(const Actor& actor) const;
  bool IsAutomatic(const Actor& actor) const {
    return actor.position > 9 ? shared.rightAutoBattle >= 1 : shared.autoBattle >= 1;
  }

  // --- targets
  void SelectTargets(std::vector<Actor*>& targets, Side& casterSide, Side& opposingSide, int64_t position,
                     int64_t skillId, bool allyMode);
  Actor* FindTargetByPosition(int64_t position, const Side& side);

  // --- buffs
  BuffInstance* MakeBuff(int64_t buffId, int64_t level);
  int64_t AddBuff(Actor& actor, int64_t buffId, int64_t level, int64_t displayPosition, int64_t sourceAmount);
  void UpdateActorBuffs(Actor& actor, int64_t position);
  static bool HasBuffType(const Actor& actor, int64_t type);
  static BuffInstance* GetBuffOfType(const Actor& actor, int64_t type);
  static std::vector<BuffInstance*> GetBuffsOfType(const Actor& actor, int64_t type);
  static BuffInstance* GetBuffById(const Actor& actor, int64_t buffId);
  static bool HasBuffKey(const Actor& actor, int64_t key);
  static int64_t GetBuffLevelById(const Actor& actor, int64_t buffId);
  void RemoveBuffsOfType(Actor& actor, int64_t type, int64_t displayPosition);
  void ClearBuffs(Actor& actor, bool wantBuff, int64_t displayPosition);
  static int64_t ChangeHp(Actor& actor, int64_t amount);

  // --- skill resolution
  bool ResolveSkill(Side& casterSide, Side& opposingSide, int64_t position, int64_t skillId, int64_t level,
                    bool rageFlag, bool extraAction);

  // --- end and report
  void CheckBattleEnd();
  void ReportResult(int64_t star, int64_t result);
  // The 1102 command; the inputs follow the digest only when there are any (the digest does not cover them).
  static std::string ReportText(int64_t star, int64_t battleId, int64_t result, const std::string& digest,
                                const std::vector<EngineInput>& inputs = {});
  std::string ReportDigest(int64_t star, int64_t result) const;

  // --- inputs from outside the fight
  // Inputs for a re-run, applied each before the step it names (sorted by step).
  void ScheduleInputs(std::vector<EngineInput> inputs);
  const std::vector<EngineInput>& inputLog() const { return inputLog_; }

  // --- display records
  DisplayRecord* NewDisplayRecord(float offset);
  void AppendRecord(DisplayRecord* record) { displayRecords.push_back(record); }
  void FlushDisplayRecords();
  float GetSkillShowTime(int64_t skillId);
  float GetSkillHitTime(int64_t skillId);

  int64_t RandomRange(int64_t min, int64_t max) { return random.RandomRange(min, max); }
  void Warn(std::string_view text) { host_->Log(BattleLogLevel::Warning, text); }
  void Error(std::string_view text) { host_->Log(BattleLogLevel::Error, text); }

  // --- settings and shared values
  std::string digestPrefix;
  SharedValues shared;
  BattleRandom random;

  // --- engine state
  std::vector<Actor> ownStore;                // the own team's records, input order (dropped ones kept, marked)
  std::vector<std::vector<Actor>> waveStore;  // the enemy waves' records
  std::vector<Actor*> ownTeam;                // the own team group
  std::vector<Actor*> enemyWave;              // the wave group in play
  std::vector<size_t> pendingWaves;           // waves not yet in play, by index into waveStore
  size_t currentWave = 0;
  std::vector<bool> waveEntered;
  std::vector<DroppedRecord> dropped;
  Side ownActors{};
  Side enemyActors{};
  int64_t battleId = 0;
  int64_t waveCount = 0;
  int64_t ownSpeedSum = 0;
  int64_t enemySpeedSum = 0;
  int64_t turn = 1;
  int64_t maxTurn = 0;
  std::vector<Actor*> actionOrder;
  size_t orderCursor = 0;
  size_t peekCursor = 0;
  std::vector<int64_t> queuedSkills;
  std::vector<DisplayRecord*> displayRecords;
  std::array<std::array<int64_t, 6>, 7> targetOrderTable{};
  bool paused = true;
  bool running = false;
  bool startBuffsPending = true;
  bool resultSent = false;
  bool recordDisplay = true;
  DisplayRecord* currentRecord = nullptr;
  // What the report carried: -1 until it was sent.
  int64_t lastStar = -1;
  int64_t lastResult = -1;

 private:
  // One skill use in progress.
  struct Use;
  void LogInput(int64_t kind, int64_t value);
  void ApplyScheduledInputs();
  std::vector<EngineInput> inputLog_, scheduled_;
  size_t nextScheduled_ = 0;
  int64_t steps_ = 0;
  int64_t loggedAuto_ = 1;  // a re-run starts on auto
  int64_t loggedRightAuto_ = 1;
  void PlaceGroup(std::vector<Actor*>& group, Side& side, int64_t& speedSum, bool freshPartnerIds, int groupIndex);
  std::vector<Actor*> ValidateGroup(std::vector<Actor>& records, int groupIndex, bool own);
  void StartNextWave();
  void EffectiveOffence(const Actor& user, std::array<int64_t, 10>& out) const;
  static int64_t EffectiveDefence(const Actor& target, int k);
  int64_t SourceValue(const Use& use, int64_t buffId);
  void WriteRise(std::vector<int64_t>& changes, int64_t position, int64_t d);
  int64_t RaiseRage(Actor& actor, int64_t gain);
  bool StartOfAction(Use& use);
  void DisplayTime(Use& use);
  void BeforeTargets(Use& use);
  void HealTarget(Use& use, Actor& target);
  void DamageTarget(Use& use, Actor& target);
  int64_t ApplyScaled(Use& use, Actor& target, int64_t buffId, int64_t level);
  bool TryRevive(Actor& actor, int64_t& revivalBuffId);
  void EndOfAction(Use& use);
  DisplayRecord* SubRecord(float offset, int64_t target, int64_t amount, int64_t kind, int64_t shownBuffId,
                           bool withBuffId);
  BuffInstance* AllocateBuff();
  DisplayRecord* AllocateRecord();
  void RemoveBuffAt(Actor& actor, size_t index);
  void NoteRemoval(int64_t buffKey, int64_t displayPosition);

  TableCache tables_;
  BattleHost defaultHost_;
  BattleHost* host_;
  std::vector<std::unique_ptr<BuffInstance>> buffPool_;
  size_t buffsUsed_ = 0;
  std::vector<std::unique_ptr<DisplayRecord>> recordPool_;
  size_t recordsUsed_ = 0;
};

}  // namespace game::battle
