// The social screens' rules without UI: the alliance leaders' management of members, the detail popup's VIP row
// and the ranking rows' columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::social {

// The position of a player who is in no alliance (lower numbers rank higher; 0 leads).
inline constexpr int32_t kNoPosition = 99;
// Leader and second in command manage the members.
bool Leads(int32_t position);

// A position action refused: the tip's message key, which names the target's position when `namesPosition`.
struct ManageCheck {
  std::string_view key;
  bool namesPosition = false;
};
// Code 0 makes the target leader, 1 second in command, 2 to 5 the ranks, 6 gives an office; an empty key allows.
ManageCheck ManageRefusal(int32_t ownPosition, int32_t targetPosition, int32_t code);
// The kick: only positions 0 to 3 kick, the leader anybody but a leader, the others only lower positions.
std::string_view KickRefusal(int32_t ownPosition, int32_t targetPosition);

// A ranking entry's values that its columns show, and the columns 3 and 4 of a row by the ranking type (the third
// a name line for the alliance rankings).
struct RankEntry {
  int32_t level = 0, figure = 0;
  int64_t rankValue = 0;
  int32_t arenaValue = 0;
  std::string playerName, allyName;
};
struct RankColumns {
  std::string third, fourth;
  bool nameLine = false;
};
RankColumns RankColumnsFor(int32_t type, const RankEntry& entry);

// The x of the detail popup's VIP digits: the row is centred on two cells.
float VipRowX(float cellWidth, int32_t digits);

}  // namespace game::social
