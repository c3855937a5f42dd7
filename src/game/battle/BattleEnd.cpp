// The end check after decisive actions, the next wave's set-up, stars and the result report.
#include "engine/crypto/Digest.h"
#include "game/battle/BattleEngine.h"
#include "game/battle/BattleKeys.h"

namespace game::battle {

// Decides after an action whether the fight goes on, moves to the next enemy wave or is over. The
// turn limit is tested first, then the own team, then the enemies, so a fight past its limit is
// lost even with no enemy standing. An empty wave queue ends in ReportResult, which sends the
// outcome with its digest and closes the step gate. Result 0 is a win, 1 a fallen team, 2 the turn
// limit.
void BattleEngine::CheckBattleEnd() {
  if (maxTurn < turn) {
    ReportResult(0, 2);
    return;
  }
  bool ownAlive = false;
  for (Actor* actor : ownActors) ownAlive = ownAlive || (actor && actor->hp > 0);
  if (!ownAlive) {
    ReportResult(0, 1);
    return;
  }
  for (Actor* actor : enemyActors) {
    if (actor && actor->hp > 0) return;
  }
  if (pendingWaves.empty()) {
    int dead = 0;
    for (Actor* actor : ownActors) dead += (actor && actor->hp == 0) ? 1 : 0;
    // Empty slots do not count as dead: no dead gives 3 stars, one gives 2, two or more give 1.
    ReportResult(dead == 0 ? 3 : dead == 1 ? 2 : 1, 0);
    return;
  }
  StartNextWave();
}

void BattleEngine::StartNextWave() {
  // Needs a non-empty queue, which CheckBattleEnd has tested.
  currentWave = pendingWaves.front();
  pendingWaves.erase(pendingWaves.begin());
  waveEntered[currentWave] = true;
  enemyWave = ValidateGroup(waveStore[currentWave], static_cast<int>(currentWave), false);
  // The turn limit applies to each wave anew.
  turn = 1;
  enemyActors.fill(nullptr);
  actionOrder.clear();
  enemySpeedSum = 0;
  PlaceGroup(enemyWave, enemyActors, enemySpeedSum, false, static_cast<int>(currentWave));
  BuildActionOrder(true);
  // The cursor ends one past the last own actor whose low actionState bit is set: with such actors
  // at 0 and 2 it becomes 3. With none it stays as it was.
  for (size_t i = 0; i < actionOrder.size(); ++i) {
    if (actionOrder[i]->position < 10 && (actionOrder[i]->actionState & 1)) orderCursor = i + 1;
  }
  if (orderCursor >= actionOrder.size()) {
    for (Actor* actor : actionOrder) actor->actionState = 0;
    orderCursor = 0;
  }
  for (Actor* actor : enemyWave) actor->buffs.clear();
  if (recordDisplay) {
    host_->ShowNewWave(*this, currentWave);
    DisplayRecord* record = NewDisplayRecord(0.0f);
    record->SetRecordKind(8);
    AppendRecord(record);
    const int64_t boss = tables_.Battle(battleId).showBossEffect;
    // This wave has already left the queue, so an empty queue means it is the last one. Clearing
    // running holds OnPanelTick until SetStopped(false).
    if ((battleId == shared.stageProgress || battleId == shared.stageProgressAlt) && boss > 0 && pendingWaves.empty()) {
      record->SetBossEffect(boss);
      running = false;
    }
    FlushDisplayRecords();
    shared.battleWaitTimer = shared.battleWaitTimer + 2.0f + 1.2f;
  } else {
    shared.battleWaitTimer = 0.0f;
  }
}

std::string BattleEngine::ReportDigest(int64_t star, int64_t result) const {
  // The numbers are joined without separators, so their order matters: star 3, battle 12, result 0
  // give 3120 before the check value.
  return engine::crypto::Md5Hex(digestPrefix + std::to_string(star) + std::to_string(battleId) +
                                std::to_string(result) + std::to_string(shared.reportCheckValue));
}

std::string BattleEngine::ReportText(int64_t star, int64_t battleIdValue, int64_t result, const std::string& digest,
                                     const std::vector<EngineInput>& inputs) {
  std::string text = "{\"func\":" + std::to_string(keys::kReportFunc) + ",\"star\":" + std::to_string(star) +
                     ",\"battleId\":" + std::to_string(battleIdValue) + ",\"result\":" + std::to_string(result) +
                     ",\"m\":\"" + digest + "\"";
  if (!inputs.empty()) {
    text += ",\"" + std::string(keys::kReportInputs) + "\":[";
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (i > 0) text += ",";
      text += "[" + std::to_string(inputs[i].step) + "," + std::to_string(inputs[i].kind) + "," +
              std::to_string(inputs[i].value) + "]";
    }
    text += "]";
  }
  return text + "}";
}

void BattleEngine::ReportResult(int64_t star, int64_t result) {
  host_->ShowWaiting(10.0f, false);
  resultSent = true;
  // The command text and its digest input are never logged.
  host_->SendCommand(ReportText(star, battleId, result, ReportDigest(star, result), inputLog_));
  // OnPanelTick takes no step while this timer is above zero.
  shared.battleWaitTimer = 1e13f;
  ClearTeams();
  lastStar = star;
  lastResult = result;
}

}  // namespace game::battle
