// What the battle scene knows of each fighter by position, and how a display record changes it: HP with its
// stages, shields, rage and combination energy, buffs and falls, and how a hit's amount splits over its hurt times.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/Value.h"
#include "game/battle/scene/SceneRecord.h"

namespace game::battle::scene {

inline constexpr int64_t kMaxRage = 100;
inline constexpr int64_t kMaxComboEnergy = 100;

// The HP stage a staged fighter shows: its hurt and idle animations follow the stage.
enum class HpStage { kHigh = 1, kMiddle = 2, kLow = 3 };

// The stage of hp out of maxHp: above 0.6, above 0.3, or at most 0.3 (no maximum reads as no HP).
HpStage StageOf(int64_t hp, int64_t maxHp);

// Number kinds the playback reads.
namespace numberKind {
inline constexpr int64_t kHit = 0x1;
inline constexpr int64_t kFall = 0x2;
inline constexpr int64_t kShield = 0x8;
inline constexpr int64_t kBuffName = 0x40;
inline constexpr int64_t kLongerStep = 0x800;
inline constexpr int64_t kFixedHp = 0x1000;
inline constexpr int64_t kStoredAmount = 0x4000;
inline constexpr int64_t kFixedHpToo = 0x8000;
inline constexpr int64_t kFixedRage = 0x10000;
inline constexpr int64_t kFixedCombo = 0x20000;
inline constexpr int64_t kNameOnly = 0x80000;
}  // namespace numberKind

// Whether a number kind is one that shows on its target alone and ends the record's hits.
bool IsSingleTargetKind(int64_t kind);

// The parts one hit's amount shows as over `count` hurt times (one fewer when the first time shows no number):
// losses round down, gains up, and the last part carries what is left (-100 over 3: -34, -34, -32).
std::vector<int64_t> SplitHitAmount(int64_t amount, size_t count, bool firstTimeShowsHp);

// What one HP change did, for the bars, numbers and animations that show it.
struct HpChange {
  int64_t asked = 0;      // the amount the number shows
  int64_t effective = 0;  // what reached HP after the shield
  int64_t hpDelta = 0;    // the actual change of HP after the bounds
  HpStage stageBefore = HpStage::kHigh;
  HpStage stageAfter = HpStage::kHigh;
  bool lowHp = false;  // the low-HP marker shows
};

struct FighterState {
  // The actor record's fields.
  int64_t charId = 0;
  int64_t position = 0;
  int64_t hp = 0;
  int64_t maxHp = 0;
  int64_t rage = 0;
  int64_t comboEnergy = 0;
  int64_t level = 0;
  // Display fields of the record.
  int64_t quality = 0;
  int64_t starValue = 0;
  int64_t lookLevel = 0;
  int64_t weaponForm = 0;
  int64_t skinLevel = 0;
  int64_t appearance = 0;
  std::vector<int64_t> drops;

  // Scene state.
  int64_t shield = 0;
  int64_t shieldMax = 0;
  int64_t pendingHp = 0;  // held while the fighter lies able to rise
  bool fallen = false;
  std::set<int64_t> buffKeys;

  // HP change: a loss wears the shield first; HP stays within 0 and the maximum.
  HpChange ChangeHp(int64_t amount);
  // A new shield (amount 1 or more) or wear on it; returns the damage the shield did not take (0 or negative).
  int64_t ChangeShield(int64_t amount);
  void EndShield() { shield = 0; }
  void ChangeRage(int64_t amount);
  void ChangeComboEnergy(int64_t amount);
  HpStage Stage() const { return StageOf(hp, maxHp); }
};

// A fighter from an actor record (a map); a record without a valid position is an error.
core::Result<FighterState> ReadFighter(const core::Value& record);

// The fighters of the field by position.
class FighterRoster {
 public:
  // Puts the fighters of a group (a list of actor records) on the field; bad records are logged and left out.
  void SetFighters(const core::Value& group);
  // Replaces the right side with a new wave's group.
  void SetRightSide(const core::Value& group);
  void Clear() { fighters_.clear(); }

  FighterState* Find(int64_t position);
  const std::map<int64_t, FighterState>& fighters() const { return fighters_; }

  // Everything a record leaves on its fighters once played: numbers, buffs, rage and energy, falls.
  void ApplyRecord(const SceneRecord& record);

 private:
  void ApplyNumbers(const SceneRecord& record);
  std::map<int64_t, FighterState> fighters_;
};

}  // namespace game::battle::scene
