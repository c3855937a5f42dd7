// The general record's field names and the tables of general development, one spelling for the client and the stack.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rules::general {

// Fields of a general record ("Partner" kind).
inline constexpr std::string_view partnerId = "partnerId";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view exp = "exp";
inline constexpr std::string_view starValue = "starValue";  // stars x 10000 + progress toward the next star
inline constexpr std::string_view shengPin = "shengPin";    // promotion grade 0..25
inline constexpr std::string_view power = "power";
inline constexpr std::string_view displayName = "displayName";
inline constexpr std::string_view followerIds = "followerIds";  // three general ids, 0 for an empty slot
inline constexpr std::string_view extraValues = "extraValues";  // numbered int values (below)
inline constexpr std::string_view skillLevels = "skillLevels";
inline constexpr std::string_view attributeText = "attributeText";
inline constexpr std::string_view relationStates = "relationStates";
inline constexpr std::string_view stat1 = "stat1";  // hit points
inline constexpr std::string_view stat3 = "stat3";  // physical attack
inline constexpr std::string_view stat5 = "stat5";  // physical defence
inline constexpr std::string_view stat7 = "stat7";  // strategy attack
inline constexpr std::string_view stat9 = "stat9";  // strategy defence
inline constexpr std::string_view equipsLvs = "equipsLvs";
inline constexpr std::string_view equipsExps = "equipsExps";
inline constexpr std::string_view equipsShengPins = "equipsShengPins";
inline constexpr std::string_view equipsJueXings = "equipsJueXings";

// Entries of `extraValues`.
inline constexpr std::string_view skinEntry = "1";
inline constexpr std::string_view lookGradeEntry = "18";
inline constexpr std::string_view tallyIdEntry = "19";         // "19".."22": the tally carried and its values
inline constexpr std::string_view wornRelicUidEntry = "40";    // uid of the relic worn, 0 for none
inline constexpr std::string_view relicBuffEntry = "41";       // the worn relic's buff
inline constexpr std::string_view wornRelicLevelEntry = "42";  // the worn relic's level, which the models' look reads

// Star values: stars x kStarUnit + progress; seven stars at most.
inline constexpr int32_t kStarUnit = 10000;
inline constexpr int32_t kMaxStars = 7;
inline constexpr int32_t kMaxShengPin = 25;
// The follower slot i opens at 2i + 3 stars.
inline constexpr int32_t kFollowerSlots = 3;
constexpr int32_t FollowerSlotStars(int32_t slot) {
  return 2 * slot + 3;
}
// Experience items 3801..3806.
inline constexpr int32_t kFirstExpItem = 3801;
inline constexpr int32_t kExpItemCount = 6;
// Skill points: the account's values entry, full at 20.
inline constexpr std::string_view skillPointsEntry = "14";
inline constexpr std::string_view skillPointTimeEntry = "15";
inline constexpr int32_t kMaxSkillPoints = 20;

// Tables and columns.
inline constexpr std::string_view ST_Char = "ST_Char";
inline constexpr std::string_view ST_Exp = "ST_Exp";
inline constexpr std::string_view ST_Skill = "ST_Skill";
inline constexpr std::string_view ST_SkillMoney = "ST_SkillMoney";
inline constexpr std::string_view ST_Item = "ST_Item";

}  // namespace game::rules::general
