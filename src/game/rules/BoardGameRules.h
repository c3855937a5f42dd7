// The dice board of 22 cells walked for ten laps: the geometry, the walk's legs and the lap chests, and the keys and
// items both the client and the stack use.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace game::rules::board {

// Cell kinds (sprite, rewardIds, rewardNums, weight); rows 100 + n hold lap chest n's rewards (weight 0).
inline constexpr std::string_view ST_Monopoly = "ST_Monopoly";
inline constexpr int32_t kChestRowBase = 100;
inline constexpr int32_t kCells = 22, kLaps = 10, kLastStep = kCells * kLaps;  // 220: the board's end
inline constexpr int32_t kNoRewardKind = 1;
inline constexpr int32_t kDie = 4109;
inline constexpr int32_t kDieFaces = 6;
inline constexpr float kSecondsPerCell = 0.5f;

// Account entries: the step total ("values" 65, 1 when absent), the lap chests claimed (bits 1..10 of "values" 66)
// and the day's free roll ("dailyCounters" 62, 0 while it is free).
namespace entry {
inline constexpr int32_t steps = 65, chestsClaimed = 66, freeRollUsed = 62;
}
// A board cell's record: its kind (a row of ST_Monopoly), reward item and count.
namespace field {
inline constexpr std::string_view kind = "blockType", itemId = "itemId", count = "itemNum";
}

// The lap and cell of a step total: L = p / 22, c = p mod 22 or 22 when that is 0 (p = 22 is cell 22 of lap 1).
struct Place {
  int32_t lap = 0, cell = 1;
};
Place PlaceOf(int32_t steps);
// The board cell of a walk position (23 and on are the next lap's 1 and on).
inline int32_t CellOf(int32_t position) {
  return position > kCells ? position - kCells : position;
}
// The model faces the other way on the board's far side, cells 8 to 18 (mirrored on reaching 8, back on 19).
inline bool Mirrored(int32_t cell) {
  return cell >= 8 && cell < 19;
}

// One leg of a walk: from a position to a position (23 is cell 1 of the next lap), a turning cell or the target.
struct Leg {
  int32_t from = 0, to = 0;
  bool corner = false;
  float seconds = 0;
};
// The legs from cell `from` to position `to` (from + dice, up to 28): each turning cell passed (8, 12, 19, 23) ends
// a leg; 0.5 s a cell. Empty when `to` is not past `from`.
std::vector<Leg> WalkLegs(int32_t from, int32_t to);

// Lap chest n (1..10): claimable once lap n is finished and its bit clear.
enum class Chest { Locked, Claimable, Opened };
Chest ChestState(int32_t n, int32_t lapsDone, int32_t claimedBits);
// The closed picture of chest n ("bx1" up to 3, "bx2" 4 to 6, "bx3" above); the open one adds "_2".
std::string_view ChestSprite(int32_t n);

}  // namespace game::rules::board
