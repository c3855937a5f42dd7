// Field names of the account record: the game server stores and syncs it, the client reads it.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules {

// The two leader generals a player chooses between at role creation; "secondLeader" is 1 for the second.
inline constexpr int32_t kFirstLeader = 1003;
inline constexpr int32_t kSecondLeader = 1023;

// Fields of the account record.
namespace account {
inline constexpr std::string_view UID = "UID";
inline constexpr std::string_view nickName = "nickName";
inline constexpr std::string_view LV = "LV";
inline constexpr std::string_view vip = "vip";
inline constexpr std::string_view money = "money";
inline constexpr std::string_view gmoney = "gmoney";
inline constexpr std::string_view gmoneyFree = "gmoneyFree";
inline constexpr std::string_view headIcon = "headIcon";
inline constexpr std::string_view guideStep = "guideStep";
inline constexpr std::string_view secondLeader = "secondLeader";
inline constexpr std::string_view Mask = "Mask";
// Nested maps keyed by decimal text.
inline constexpr std::string_view values = "values";      // "12" stamina
inline constexpr std::string_view times = "times";        // "13" time of the next stamina point
inline constexpr std::string_view buyToday = "buyToday";  // "1" stamina, "2" coins bought today
inline constexpr std::string_view bids = "bids";          // the player's own bid by item position
inline constexpr std::string_view staminaEntry = "12";
inline constexpr std::string_view staminaTimeEntry = "13";
inline constexpr int kPushOffBit = 12;
}  // namespace account

}  // namespace game::rules
