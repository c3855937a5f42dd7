// The social screens' rules without UI: the alliance leaders' management of members, the detail popup's VIP row
// and the ranking rows' columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  // The country war's rankings: the side's base values (the base's full value and its unit); 0 when unknown.
  int64_t sideBase = 0, sideFactor = 0;
};
struct RankColumns {
  std::string third, fourth;
  bool nameLine = false;
};
RankColumns RankColumnsFor(int32_t type, const RankEntry& entry);
// A country-war entry's share: (rankValue / base) x factor x 10, truncated; 0 without a base.
int64_t CountryWarShare(int64_t rankValue, int64_t base, int64_t factor);

// The info card's title and grade of a ranked score (the season's title rule without its stars).
struct CardTitle {
  int32_t title = 1, grade = 1;
};
CardTitle RankedCardTitle(int32_t score);

// Another player's general: the table id of a packed id (more than four digits), the name's colour code and
// enhancement suffix by quality, the power grid's x for its digits, the model file and the step through the
// player's generals (to the last from the first, to the first from the last, or from an id not in the list).
int32_t OtherPartnerTableId(int64_t id);
struct NameColour {
  std::string code, suffix;
};
NameColour OtherPartnerNameColour(int32_t quality);
float OtherPartnerPowerX(int32_t digits);
struct ModelInputs {
  int32_t id = 0, quality = 0, weaponLook = 0, variant = 0, kind = 0;
  std::string testModel, model;
  int32_t weaponType = 0;
};
std::string OtherPartnerModelName(const ModelInputs& in);
int64_t StepGeneral(const std::vector<int64_t>& ids, int64_t current, bool forward);

// The x of the detail popup's VIP digits: the row is centred on two cells.
float VipRowX(float cellWidth, int32_t digits);

}  // namespace game::social
