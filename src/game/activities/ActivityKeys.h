// Names the activity system keeps: record fields (shared with the stack), flags, preferences, templates, members
// and message keys.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/rules/ActivityRules.h"

namespace game::activities {

namespace field = rules::activity;  // record fields and the reward table's columns
using rules::activity::ST_HuoDongSystemReward;
inline constexpr std::string_view ST_WeekFuLiReward = "ST_WeekFuLiReward";
inline constexpr std::string_view ST_ChargeShop = "ST_ChargeShop";
inline constexpr std::string_view imagePack = "HuoDongSystem";

// Flags of the ProcessNetwork bool store: the type flag of a kind, the day flag of a discount day, the discount's
// new-day flag.
inline constexpr std::string_view typeFlagPrefix = "HuoDongSystem_Reddot_Type_";
inline constexpr std::string_view discountDayFlagPrefix = "_CD9p";
inline constexpr std::string_view discountNewDayFlag = "_Is066";
inline constexpr std::string_view targetRaceRunningFlag = "_uNIv";
inline constexpr std::string_view targetRaceTierFlag = "_JuhZ";
inline constexpr std::string_view targetRaceRefreshInt = "_r7wR";
// Preferences: the discount day last seen (shared by every player of the device).
inline constexpr std::string_view prefDiscountDay = "HuoDongSystem_MeiRiZheKou_Day";

// The command family, its payload and reply members: shared with the stack.
namespace command = rules::activity::command;
namespace member = rules::activity::member;

// Panel templates a reply goes to.
inline constexpr std::string_view PanelHuoDongSystem = "PanelHuoDongSystem";
inline constexpr std::string_view PanelAllServerHunt = "PanelAllServerHunt";

// Refusals of the stack's activity commands, each with its numbered command-error message.
inline constexpr int32_t kRefusalFirst = -579, kRefusalLast = -550;

}  // namespace game::activities
