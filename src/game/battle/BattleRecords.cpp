// Display records: making and stamping them, handing them to the scene, and the skill timing lookups.
#include "game/battle/BattleEngine.h"

namespace game::battle {

// The pool owns the records and reuses them. It holds them by unique_ptr, so pointers already
// handed out stay valid when the vector grows.
DisplayRecord* BattleEngine::AllocateRecord() {
  if (recordsUsed_ == recordPool_.size()) recordPool_.push_back(std::make_unique<DisplayRecord>());
  DisplayRecord* record = recordPool_[recordsUsed_++].get();
  record->Clear();
  return record;
}

DisplayRecord* BattleEngine::NewDisplayRecord(float offset) {
  DisplayRecord* record = AllocateRecord();
  // Seconds to whole milliseconds, rounded up: clock 12.5, wait 0.25 and offset 0.25 give 13000.
  record->timeMs = Ceil((shared.battleClock + shared.battleWaitTimer + offset) * 1000.0f);
  record->turn = turn;
  return record;
}

void BattleEngine::FlushDisplayRecords() {
  // Records kept back here are dropped by the next DoAction or TryQueuedSkill, which clear the
  // list.
  if (!recordDisplay) return;
  host_->QueueTurnRecords(std::span<DisplayRecord* const>(displayRecords.data(), displayRecords.size()));
  displayRecords.clear();
}

// Time to the first hurt entry, where GetSkillHitTime takes the last. With show time 0.5, hurt
// times {0.25, 0.75} and a non-zero place, the two give 1.05 and 1.55.
float BattleEngine::GetSkillShowTime(int64_t skillId) {
  const SkillRow& skill = tables_.Skill(skillId);
  float time = skill.EffectAtk_ShowTime;
  if (!skill.ShowHurtTime.empty()) time = time + skill.ShowHurtTime.front();
  if (skill.place != 0) time = time + 0.3f;
  return time;
}

float BattleEngine::GetSkillHitTime(int64_t skillId) {
  const SkillRow& skill = tables_.Skill(skillId);
  float time = skill.EffectAtk_ShowTime;
  if (!skill.ShowHurtTime.empty()) time = time + skill.ShowHurtTime.back();
  if (skill.place != 0) time = time + 0.3f;
  return time;
}

}  // namespace game::battle
