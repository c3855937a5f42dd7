// Set-up of a fight: placing the groups, linking combination partners, the start buffs and the frame gate.
#include <algorithm>
#include <charconv>

#include "core/Logger.h"
#include "game/battle/BattleEngine.h"
#include "game/battle/BattleKeys.h"

namespace game::battle {

// Prepares a fight and gates its steps. StartBattle takes over the records, validates and places
// both groups, links combination partners, builds the action order and leaves the engine paused
// until WaitSceneReady sees the scene's flag. Step then applies scheduled inputs, logs changed
// auto switches, spends one step on the start buffs and later ones on the next action. The input
// log and the scheduled list use the same step counter, so logged inputs can be fed back at the
// steps where they took effect.
void BattleHost::Log(BattleLogLevel level, std::string_view text) {
  if (level == BattleLogLevel::Warning) {
    core::Logger::LogWarning(text);
  } else {
    core::Logger::LogError(text);
  }
}

BattleEngine::BattleEngine() : BattleEngine(nullptr, nullptr) {}

// A null host falls back to the engine's own defaultHost_, so the other methods call host_ without
// a check.
BattleEngine::BattleEngine(const BattleTables* tables, BattleHost* host)
    : digestPrefix(keys::kDefaultDigestPrefix), host_(host ? host : &defaultHost_) {
  tables_.SetTables(tables);
  OnPanelInit();
}

void BattleEngine::OnPanelInit() {
  // Enemy slots tried for the facing target, by the attacker's column.
  static constexpr std::array<int64_t, 6> kLeft = {1, 2, 3, 4, 5, 6};
  static constexpr std::array<int64_t, 6> kMiddle = {2, 1, 3, 5, 4, 6};
  static constexpr std::array<int64_t, 6> kRight = {3, 2, 1, 6, 5, 4};
  targetOrderTable[0] = {};
  // Rows are indexed by position 1 to 6, and row 0 is only filler. Position 5 gives 5 % 3 = 2, the
  // middle column, so slots are tried as 2, 1, 3, 5, 4, 6; positions 3 and 6 give 0 and take
  // kRight.
  for (int p = 1; p <= 6; ++p) {
    int column = p % 3;
    targetOrderTable[p] = column == 1 ? kLeft : column == 2 ? kMiddle : kRight;
  }
}

// The result points into records, so that vector must not grow or be replaced while the group is
// in use. Own positions run from 1 to 6, enemy ones from 11 to 16; of two records with the same
// position the first keeps it.
std::vector<Actor*> BattleEngine::ValidateGroup(std::vector<Actor>& records, int groupIndex, bool own) {
  std::vector<Actor*> group;
  std::array<bool, 6> taken{};
  const int64_t low = own ? 1 : 11;
  for (size_t i = 0; i < records.size(); ++i) {
    Actor& actor = records[i];
    const int64_t p = actor.position;
    // The range test has to come first, as it keeps the index into taken within 0 to 5.
    bool valid = p >= low && p <= low + 5 && !taken[static_cast<size_t>(p - low)];
    if (!valid) {
      actor.dropped = true;
      dropped.push_back({groupIndex, i, p});
      Error("battle record dropped: group " + std::to_string(groupIndex) + " index " + std::to_string(i) +
            " position " + std::to_string(p));
      continue;
    }
    taken[static_cast<size_t>(p - low)] = true;
    if (actor.maxHp < 1) actor.maxHp = 1;
    // Runs after maxHp is lifted to at least 1: a record with maxHp 0 and hp 50 ends as 1 of 1,
    // and a negative hp becomes 0.
    actor.hp = Max<int64_t>(0, Min(actor.hp, actor.maxHp));
    group.push_back(&actor);
  }
  return group;
}

void BattleEngine::PlaceGroup(std::vector<Actor*>& group, Side& side, int64_t& speedSum, bool freshPartnerIds,
                              int groupIndex) {
  (void)groupIndex;
  speedSum = 0;
  // Everyone is placed and has the partner list cleared before any linking. LinkComboPartners
  // searches the side and also writes into the partner's list, so a single pass would miss later
  // actors and wipe links already made.
  for (Actor* actor : group) {
    speedSum = Add(speedSum, tables_.Char(actor->charId).speed);
    side[static_cast<size_t>(actor->Slot())] = actor;
    actor->comboPartners.clear();
    if (freshPartnerIds) {
      actor->comboPartnerIds.clear();
      actor->hasComboPartnerIds = true;
    }
  }
  for (Actor* actor : group) {
    if (freshPartnerIds || actor->hasComboPartnerIds) LinkComboPartners(*actor, side);
  }
}

void BattleEngine::StartBattle(std::vector<Actor> ownTeamRecords, std::vector<std::vector<Actor>> waveRecords,
                               int64_t battleIdArg) {
  Warn("BattleServer.StartBattle begin");
  paused = true;
  // The team lists point into the old stores, so they are emptied before the stores are replaced.
  ClearTeams();
  buffsUsed_ = 0;
  recordsUsed_ = 0;
  currentRecord = nullptr;
  dropped.clear();

  ownStore = std::move(ownTeamRecords);
  waveStore = std::move(waveRecords);
  waveEntered.assign(waveStore.size(), false);
  ownTeam = ValidateGroup(ownStore, -1, true);
  pendingWaves.clear();
  for (size_t i = 0; i < waveStore.size(); ++i) pendingWaves.push_back(i);
  currentWave = 0;
  enemyWave.clear();
  if (!waveStore.empty()) {
    enemyWave = ValidateGroup(waveStore[0], 0, false);
    waveEntered[0] = true;
  }
  battleId = battleIdArg;
  waveCount = static_cast<int64_t>(waveStore.size());
  // The first wave is already in play, so only the later indexes stay pending: three waves leave 1
  // and 2.
  if (!pendingWaves.empty()) pendingWaves.erase(pendingWaves.begin());
  turn = 1;

  maxTurn = tables_.Battle(battleId).maxTurn;
  recordDisplay = true;
  startBuffsPending = true;
  running = false;
  resultSent = false;
  ownActors.fill(nullptr);
  enemyActors.fill(nullptr);
  queuedSkills.clear();
  displayRecords.clear();
  actionOrder.clear();
  inputLog_.clear();
  steps_ = 0;
  // The baseline Step compares with. shared.autoBattle is not reset here, so a fight entered with
  // any value but 1 logs that switch at step 0.
  loggedAuto_ = 1;
  loggedRightAuto_ = 1;
  shared.rightAutoBattle = 1;

  PlaceGroup(ownTeam, ownActors, ownSpeedSum, true, -1);
  PlaceGroup(enemyWave, enemyActors, enemySpeedSum, true, 0);
  BuildActionOrder(false);
  orderCursor = 0;
  for (Actor* actor : ownTeam) actor->buffs.clear();
  for (Actor* actor : enemyWave) actor->buffs.clear();
  shared.battleFlagA = 0;
  shared.battleFlagB = 0;
  host_->BeginBattle(*this);
  host_->CallSelfLater("WaitSceneReady", 0.5f);
  Warn("BattleServer.StartBattle end");
}

Actor* BattleEngine::FindActorById(const Side& actors, int64_t charId) const {
  for (Actor* actor : actors) {
    if (actor && actor->charId == charId) return actor;
  }
  return nullptr;
}

// Entries from 10000 up pack two alternative ids: 10021003 means 1002, or 1003 if 1002 is not on
// the side. For general 1001 with the list 1001, 10021003 and 1002 present, ids becomes 1002, the
// count check 2 = 1 + 1 holds and comboSkillId becomes 10011002. Ids from pairs go to the front,
// because the first one forms the skill id.
void BattleEngine::LinkComboPartners(Actor& general, Side& side) {
  const std::vector<int64_t>& list = tables_.Char(general.charId).partnersHeTi;
  if (!general.hasComboPartnerIds || list.empty()) return;
  auto link = [&general](Actor* partner) {
    auto has = [](const std::vector<Actor*>& v, const Actor* a) {
      for (const Actor* x : v) {
        if (x == a) return true;
      }
      return false;
    };
    if (!has(general.comboPartners, partner)) general.comboPartners.push_back(partner);
    if (!has(partner->comboPartners, &general)) partner->comboPartners.push_back(&general);
  };
  bool pairUsed = false;
  std::vector<int64_t>& ids = general.comboPartnerIds;
  for (int64_t entry : list) {
    if (entry >= 10000) {
      const int64_t a = entry / 10000;
      const int64_t b = entry % 10000;
      if (a != general.charId) {
        if (Actor* partner = FindActorById(side, a)) {
          link(partner);
          ids.insert(ids.begin(), a);
          pairUsed = true;
          continue;
        }
      }
      if (b == general.charId) continue;
      if (Actor* partner = FindActorById(side, b)) {
        link(partner);
        ids.insert(ids.begin(), b);
        pairUsed = true;
      }
    } else if (entry != general.charId) {
      if (Actor* partner = FindActorById(side, entry)) {
        link(partner);
        ids.push_back(entry);
      }
    }
  }
  // Every partner must be present; the general itself occurs once in the list.
  if (list.size() != ids.size() + 1) {
    // Only the ids are dropped; links already made in comboPartners stay.
    ids.clear();
    return;
  }
  if (pairUsed && !ids.empty()) {
    const std::string text = std::to_string(general.charId) + std::to_string(ids[0]);
    int64_t combined = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), combined);
    if (error == std::errc() && end == text.data() + text.size()) {
      general.comboSkillId = combined;
    } else {
      Error("combined skill id out of range: " + text);
    }
  }
}

void BattleEngine::ClearTeams() {
  ownTeam.clear();
  enemyWave.clear();
  pendingWaves.clear();
}

void BattleEngine::WaitSceneReady() {
  // Asks again each frame until the flag is set; the engine stays paused meanwhile.
  if (shared.sceneReady == 0) {
    host_->CallSelfLater("WaitSceneReady", 0.0f);
    return;
  }
  SetPaused(false);
  shared.battleWaitTimer = 0.05f;
}

void BattleEngine::ApplyStartBuffs() {
  for (const Side* side : {&ownActors, &enemyActors}) {
    for (Actor* actor : *side) {
      if (!actor) continue;
      for (size_t i = 0; i < actor->startBuffIds.size(); ++i) {
        // A buff without a matching level entry gets level 0.
        const int64_t level = i < actor->startBuffLevels.size() ? actor->startBuffLevels[i] : 0;
        AddBuff(*actor, actor->startBuffIds[i], level, actor->position, 0);
      }
    }
  }
}

void BattleEngine::Step() {
  ApplyScheduledInputs();
  if (resultSent) return;  // a replayed skip ended the fight
  // The auto switch in effect for this step is an input when it changed since the last step.
  if (shared.autoBattle != loggedAuto_) {
    LogInput(EngineInput::kAuto, shared.autoBattle);
    loggedAuto_ = shared.autoBattle;
  }
  if (shared.rightAutoBattle != loggedRightAuto_) {
    LogInput(EngineInput::kRightAuto, shared.rightAutoBattle);
    loggedRightAuto_ = shared.rightAutoBattle;
  }
  // Counted after the switches are logged: a change seen at count 7 is logged as 7, and on replay
  // it is due at the start of that same step.
  ++steps_;
  if (startBuffsPending) {
    ApplyStartBuffs();
    startBuffsPending = false;
    return;
  }
  ChooseNextAction();
}

void BattleEngine::LogInput(int64_t kind, int64_t value) {
  if (inputLog_.size() >= kMaxEngineInputs) {
    Error("engine input log full: input " + std::to_string(kind) + " not logged");
    return;
  }
  inputLog_.push_back({steps_, kind, value});
}

void BattleEngine::ScheduleInputs(std::vector<EngineInput> inputs) {
  // The sort is stable, so inputs of the same step keep their given order.
  std::stable_sort(inputs.begin(), inputs.end(),
                   [](const EngineInput& a, const EngineInput& b) { return a.step < b.step; });
  scheduled_ = std::move(inputs);
  nextScheduled_ = 0;
}

void BattleEngine::ApplyScheduledInputs() {
  while (nextScheduled_ < scheduled_.size() && scheduled_[nextScheduled_].step <= steps_ && !resultSent) {
    // The entry is copied and the cursor moved on before the call, so whatever the call runs finds
    // this input already spent.
    const EngineInput input = scheduled_[nextScheduled_++];
    switch (input.kind) {
      case EngineInput::kRageCast:
        QueueRageSkill(input.value);
        break;
      case EngineInput::kComboCast:
        QueueComboSkill(input.value);
        break;
      case EngineInput::kAuto:
        shared.autoBattle = input.value;
        break;
      case EngineInput::kRightAuto:
        shared.rightAutoBattle = input.value;
        break;
      case EngineInput::kFillRage:
      case EngineInput::kFillCombo:
        // The logged value is an own position, while the fill methods take a character id, so it
        // is translated here; an empty slot is ignored.
        if (input.value >= 1 && input.value <= 6) {
          if (Actor* a = ownActors[static_cast<size_t>(input.value - 1)]) {
            if (input.kind == EngineInput::kFillRage)
              FillRage(a->charId);
            else
              FillComboEnergy(a->charId);
          }
        }
        break;
      case EngineInput::kSkip:
        SkipToEnd();
        break;
      default:
        Error("unknown engine input " + std::to_string(input.kind));
        break;
    }
  }
}

}  // namespace game::battle
