// The red-dot pass: account-level flags computed from the synchronised records, written to the global int store
// or ProcessNetwork's bool store, then the open panels that draw them are poked by member name.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace reddot {
inline constexpr std::string_view vipRewardRedDot = "vipRewardRedDot";
inline constexpr std::string_view bagRedDot = "bagRedDot";
inline constexpr std::string_view undergroundArenaRewardRedDot = "undergroundArenaRewardRedDot";
inline constexpr std::string_view undergroundArenaRedDot = "undergroundArenaRedDot";
inline constexpr std::string_view formationRedDot = "formationRedDot";
inline constexpr std::string_view arenaRankRewardRedDot = "arenaRankRewardRedDot";
inline constexpr std::string_view arenaScoreRewardRedDot = "arenaScoreRewardRedDot";
inline constexpr std::string_view stepRewardRedDot = "stepRewardRedDot";
inline constexpr std::string_view firstChargeRedDot = "firstChargeRedDot";
inline constexpr std::string_view rewardTableRedDot = "rewardTableRedDot";
inline constexpr std::string_view weekWelfareDot = "HuoDongSystem_Reddot_Type_102";
inline constexpr std::string_view retentionPrefix = "HuoDongRedDot_";
inline constexpr std::string_view partnersReady = "partnersReady";
// The server-global record's opening time (Unix seconds).
inline constexpr std::string_view serverOpenTime = "serverOpenTime";
}  // namespace reddot

// The clocks the pass reads; the defaults use the session's clocks.
struct RedDotClock {
  std::function<int64_t()> unixNow;       // server Unix time now
  std::function<int32_t()> serverHour;    // hour of the server's clock, 0-23
  std::function<int32_t()> dayOfYear;     // day of the year of the device clock, 1-366
  std::function<int32_t(std::string_view key)> preferenceInt;
};

// Polls for records that are not there yet stop after this many tries (and log once).
inline constexpr int kRedDotMaxPolls = 600;

void RegisterRedDotPass(ProcessNetwork& pn, RedDotClock clock = {});

}  // namespace game::protocol
