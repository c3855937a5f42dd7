// Field names of the account record (the game server stores and syncs it, the client reads it), and the change
// groups of a general record.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules {

// The two leader generals a player chooses between at role creation; "leaderKind" is 1 for the second.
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
inline constexpr std::string_view leaderKind = "leaderKind";
inline constexpr std::string_view area = "area";
inline constexpr std::string_view Mask = "Mask";
inline constexpr std::string_view lineup = "lineup";      // the general ids of the line-up
inline constexpr std::string_view allyId = "allyId";      // the player's alliance, 0 without one
inline constexpr std::string_view campSide = "campSide";  // the country war's camp: 0 east, 1 west
inline constexpr std::string_view gmFlag = "gmFlag";      // a privileged account: 1
// VIP experience: what charges brought and what was given; the VIP level follows their sum.
inline constexpr std::string_view vipExp = "vipExp";
inline constexpr std::string_view vipExpFree = "vipExpFree";
// The welfare cards' expiry (Unix seconds).
inline constexpr std::string_view vipFLTime = "vipFLTime";
inline constexpr std::string_view vipZZFLTime = "vipZZFLTime";
// The currency counters of the charged amount (tenths of the currency unit, as the first-charge thresholds) and
// of the weekly welfare pack bought (its ST_WeekFuLiReward id).
inline constexpr std::string_view chargedEntry = "106";
inline constexpr std::string_view weekPackEntry = "1";
// Nested maps keyed by decimal text.
inline constexpr std::string_view values = "values";                // "12" stamina
inline constexpr std::string_view times = "times";                  // "13" time of the next stamina point
inline constexpr std::string_view buyToday = "buyToday";            // "1" stamina, "2" coins bought today
inline constexpr std::string_view bids = "bids";                    // the player's own bid by item position
inline constexpr std::string_view dailyCounters = "dailyCounters";  // the day's counters, reset at the game day
inline constexpr std::string_view allyQuests = "allyQuests";        // the offered alliance quests by quest id
// The mini-games' day counters ("58" whack-a-mole tries bought today, "59" tries left, 3 when absent) and the
// shown purchase counts ("57" whack-a-mole's best score today, as text).
inline constexpr std::string_view miniGameCounters = "miniGameCounters";
inline constexpr std::string_view buyCount = "buyCount";
inline constexpr std::string_view staminaEntry = "12";
inline constexpr std::string_view staminaTimeEntry = "13";
// Generals the player has seen, one bit each: general 1000 + b in entry "63", 1030 + b in "64"; a general whose bit
// is clear carries the "new" mark in the general panels.
inline constexpr std::string_view seenGeneralsEntry = "63";
inline constexpr std::string_view seenGeneralsHighEntry = "64";
inline constexpr int kPushOffBit = 12;
// Stamina each account level brings: the server adds it on a rise, the level-up summary counts back with it.
inline constexpr int32_t kStaminaPerLevel = 12;
// A new player's stamina: the stack gives every new account the entry, so the campaign and the bar read one value.
inline constexpr int32_t kStartStamina = 60;
}  // namespace account

// A general record's change groups, the numbers its "PRCMask" lists; the client finds them under the value
// constants "Mask_Partner_lvMask", "Mask_Partner_ShengPinMask" and "Mask_Partner_ShengXingMask".
namespace general {
inline constexpr int32_t kLevelGroup = 1;
inline constexpr int32_t kGradeGroup = 2;
inline constexpr int32_t kStarGroup = 3;
// A record sent whole carries every group.
inline constexpr std::string_view kWholeRecordMask = "1,2,3";
}  // namespace general

}  // namespace game::rules
