// The display record as the battle scene plays it: parsed once from an engine or server record, plus the scene's
// own playback state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"

namespace game::battle::scene {

// Bounds on what one record may carry; the excess is dropped at intake and logged.
inline constexpr size_t kMaxRecordTargets = 12;
inline constexpr size_t kMaxRecordDrops = 10;

// The record kind of an enemy wave coming on; the scene starts such a record at the same step number.
inline constexpr int64_t kNewWaveKind = 8;

struct SceneRecord {
  int64_t timeMs = 0;
  int64_t turn = 0;
  std::vector<int64_t> numberTargets, numberAmounts, numberKinds;
  // Buff keys on the acting fighter (holder position + 100 x buff id).
  std::vector<int64_t> buffsAdded, buffsRemoved;
  // Buff key x 100 + the position of the fighter that shows it.
  std::vector<int64_t> buffsAddedBy, buffsRemovedBy;
  // Position + 100 x amount (minus the position for losses).
  std::vector<int64_t> rageChanges, comboChanges;
  std::vector<int64_t> dropItems;
  int64_t actorPosition = 0;
  int64_t skillId = 0;
  int64_t shownBuffId = 0;
  int64_t recordKind = 0;
  int64_t bossEffect = 0;
  int64_t placeFlag = 0;
  int64_t attackerRevived = 0;

  // Playback state, owned by the scene: the current step and when it is due (ms on the play clock), the
  // record's identity in the queue and the marks its steps leave for the later ones.
  int64_t step = 0;
  int64_t dueTime = 0;
  int64_t id = 0;
  int64_t ultimatePending = 0;
  int64_t zoomIn = 0;
  int64_t isComboSkill = 0;
  int64_t returnHome = 0;
  int64_t hasDeath = 0;
  bool finished = false;
  core::Value comboDisplay;  // the combination portraits' object (weak)
};

// A position the fighter tables know: 1-6, 11-16 or 21-26.
bool IsValidPosition(int64_t position);

// A position of the other side: below 10 gains 10, else loses 10.
int64_t MirrorPosition(int64_t position);
// A "By" buff entry (buff key x 100 + position): the position part moves to the other side, the key stays.
int64_t MirrorBuffEntry(int64_t entry);
// A rage or combination energy entry: the position part moves to the other side, the amount stays.
int64_t MirrorChangeEntry(int64_t entry);

// The position and amount of a rage or combination energy entry (-3012: a loss of 30 at position 12).
int64_t ChangeEntryPosition(int64_t entry);
int64_t ChangeEntryAmount(int64_t entry);

// The field-mask groups a server record names; only these are mirrored.
namespace mask {
inline constexpr int64_t kActor = 2;
inline constexpr int64_t kTargets = 3;
inline constexpr int64_t kBuffs = 5;
inline constexpr int64_t kChanges = 7;
}  // namespace mask

// The mask list of a server record: a comma-separated text of numbers (or a single number); entries that are
// not numbers are skipped.
std::vector<int64_t> ReadFieldMask(const core::Value& record);

// Mirrors a server record (a map) in place by its field mask, for a viewer who defends.
void MirrorServerRecord(core::Value& record);

// Reads one record. A record that is not a map or holds a field of the wrong type is an error naming the
// field; positions outside the fighter tables, unequal number lists and lists past their bounds are repaired
// and logged under `where`.
core::Result<SceneRecord> ReadSceneRecord(const core::Value& record, const std::string& where);

}  // namespace game::battle::scene
