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
inline constexpr std::string_view shipRedDot = "shipRedDot";  // the ship stages: a step, a free reset or an exit
inline constexpr std::string_view arenaRankRewardRedDot = "arenaRankRewardRedDot";
inline constexpr std::string_view arenaScoreRewardRedDot = "arenaScoreRewardRedDot";
inline constexpr std::string_view stepRewardRedDot = "stepRewardRedDot";
inline constexpr std::string_view firstChargeRedDot = "firstChargeRedDot";
inline constexpr std::string_view rewardTableRedDot = "rewardTableRedDot";
inline constexpr std::string_view weekWelfareDot = "HuoDongSystem_Reddot_Type_102";
// The activity system's flags: a kind's type flag (prefix + kind), a discount day's flag (prefix + day), the
// discount's new-day flag, the target race's running and tier flags and the global int that asks for a new ranking.
inline constexpr std::string_view activityTypeFlagPrefix = "HuoDongSystem_Reddot_Type_";
inline constexpr std::string_view discountDayFlagPrefix = "_CD9p";
inline constexpr std::string_view discountNewDayFlag = "_Is066";
inline constexpr std::string_view targetRaceRunningFlag = "_uNIv";
inline constexpr std::string_view targetRaceTierFlag = "_JuhZ";
inline constexpr std::string_view targetRaceRefreshInt = "_r7wR";
// Preference (shared by every player of the device): the discount day last seen.
inline constexpr std::string_view prefDiscountDay = "HuoDongSystem_MeiRiZheKou_Day";
inline constexpr std::string_view retentionPrefix = "HuoDongRedDot_";
inline constexpr std::string_view openPartnersReady = "openPartnersReady";
// The server-global record's opening time (Unix seconds).
inline constexpr std::string_view serverOpenTime = "serverOpenTime";
inline constexpr std::string_view accountUid = "UID";
// Object store: the general ids open to the player.
inline constexpr std::string_view openPartnerIds = "openPartnerIds";

// Development hints of generals and items (ProcessNetwork's bool store unless noted).
inline constexpr std::string_view equipHint = "equipHint";
inline constexpr std::string_view awakenHint = "awakenHint";
inline constexpr std::string_view tallyHint = "tallyHint";
inline constexpr std::string_view relicSuffix = "_Relic";
inline constexpr std::string_view anyEquipHint = "anyEquipHint";
inline constexpr std::string_view anyAwakenHint = "anyAwakenHint";
inline constexpr std::string_view promoteHint = "promoteHint";
inline constexpr std::string_view expItemHint = "expItemHint";
inline constexpr std::string_view starUpHint = "starUpHint";
inline constexpr std::string_view skillUpHint = "skillUpHint";
inline constexpr std::string_view followerSlotHint = "followerSlotHint";
inline constexpr std::string_view token4100Held = "token4100Held";
inline constexpr std::string_view token4101Held = "token4101Held";
inline constexpr std::string_view newItemCount = "newItemCount";  // global int store
// Campaign progress (global int store); the highest normal stage is home::global::highestNormalStage.
inline constexpr std::string_view highestNormalChapter = "highestNormalChapter";
inline constexpr std::string_view highestEliteStage = "highestEliteStage";
inline constexpr std::string_view highestEliteChapter = "highestEliteChapter";
inline constexpr std::string_view highestHardStage = "highestHardStage";
inline constexpr std::string_view highestHardChapter = "highestHardChapter";

// Event dots (ProcessNetwork's bool store).
inline constexpr std::string_view kaiFuPrefix = "KaiFuHuoDongSystemReddot_";
inline constexpr std::string_view kaiFuLevelDayPrefix = "KaiFuHuoDongSystemReddot_LevelChongZhi_Day_";
inline constexpr std::string_view kaiFuLevelSlotPrefix = "KaiFuHuoDongSystemReddot_9_";
inline constexpr std::string_view sevenDayDot = "KaiSevenDayReddot_Day";
inline constexpr std::string_view activityOnceDot = "activityOnceDot";
// Preference suffixes after the account prefix.
inline constexpr std::string_view prefLuckyDog = "_luckyDog";
inline constexpr std::string_view prefDailyGift = "_dailyGift";
inline constexpr std::string_view prefLevelChongZhi = "_levelChongZhi_";
inline constexpr std::string_view prefOnceHuoDong = "_Once_HuoDong";
inline constexpr std::string_view prefOnceShouChong = "_Once_ShouChong";
inline constexpr std::string_view prefOnceKaiFuHuoDong = "_Once_KaiFuHuoDong";

// Friend counters (global int store) and alliance dots (ProcessNetwork's bool store).
inline constexpr std::string_view friendApplicationCount = "friendApplicationCount";
inline constexpr std::string_view duelTimeoutCount = "duelTimeoutCount";
inline constexpr std::string_view giftWaitingCount = "giftWaitingCount";
inline constexpr std::string_view giftCollectedCount = "giftCollectedCount";
inline constexpr std::string_view allyApplicantsRedDot = "allyApplicantsRedDot";
inline constexpr std::string_view allyBossRedDot = "allyBossRedDot";
inline constexpr std::string_view allyBossDamageRewardRedDot = "allyBossDamageRewardRedDot";
inline constexpr std::string_view allyBossKillRewardRedDot = "allyBossKillRewardRedDot";
inline constexpr std::string_view allySkillRedDot = "allySkillRedDot";
inline constexpr std::string_view allyDailyCountRedDot = "allyDailyCountRedDot";
}  // namespace reddot

// The clocks the pass reads; the defaults use the session's clocks.
struct RedDotClock {
  std::function<int64_t()> unixNow;     // server Unix time now
  std::function<int32_t()> serverHour;  // hour of the server's clock, 0-23
  // The device clock's local date as yyyymmdd: what the once-a-day marks hold, so a year-old mark is not today.
  std::function<int32_t()> today;
  std::function<int32_t()> dayStamp;  // day of month + 30 x month (1-12) of the device clock
  std::function<int32_t(std::string_view key)> preferenceInt;
  std::function<void(std::string_view key, int32_t value)> setPreferenceInt;
  // Sees every flag and counter write, in order (tests); may be empty.
  std::function<void(std::string_view key, int32_t value)> written;
};

// Polls for records that are not there yet stop after this many tries (and log once).
inline constexpr int kRedDotMaxPolls = 600;

// Registers every red-dot computation (account, development hints, events, friends, quests, alliance) by name.
void RegisterRedDotPass(ProcessNetwork& pn, RedDotClock clock = {});

}  // namespace game::protocol
