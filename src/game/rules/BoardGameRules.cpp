// The dice board's places, walk legs and chest states.
#include "game/rules/BoardGameRules.h"

namespace game::rules::board {

Place PlaceOf(int32_t steps) {
  if (steps < 1) steps = 1;
  const int32_t c = steps % kCells;
  return {steps / kCells, c == 0 ? kCells : c};
}

std::vector<Leg> WalkLegs(int32_t from, int32_t to) {
  std::vector<Leg> legs;
  if (from < 1 || from > kCells || to <= from) return legs;
  std::vector<int32_t> corners;
  if (from <= 7) {
    if (to >= 13)
      corners = {8, 12};
    else if (to >= 9)
      corners = {8};
  } else if (from <= 11) {
    if (to >= 13) corners = {12};
  } else if (from <= 18) {
    if (to >= 24)
      corners = {19, 23};
    else if (to >= 20)
      corners = {19};
  } else if (to >= 24) {
    corners = {23};
  }
  int32_t at = from;
  for (int32_t k : corners) {
    legs.push_back({at, k, true, static_cast<float>(k - at) * kSecondsPerCell});
    at = k;
  }
  // After the start is passed the walk goes on from cell 1's position of the new lap.
  legs.push_back({at, to, false, static_cast<float>(to - at) * kSecondsPerCell});
  return legs;
}

Chest ChestState(int32_t n, int32_t lapsDone, int32_t claimedBits) {
  if (n < 1 || n > lapsDone) return Chest::Locked;
  const bool claimed = (static_cast<uint32_t>(claimedBits) >> (n % 32)) & 1u;
  return claimed ? Chest::Opened : Chest::Claimable;
}

std::string_view ChestSprite(int32_t n) {
  return n <= 3 ? "bx1" : (n <= 6 ? "bx2" : "bx3");
}

}  // namespace game::rules::board
