// The game server's quests on the world's "QuestReward" records and "ST_QuestReward": the day's quests made and
// started again at the game day's midnight, the progress every command counts (CommandContext::CountQuest), quest
// claims (1401 -> 1402), the activity chests (1405 -> 1406) and the bit quests (4042); and the underground tower.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Writes quest records (new ones get their identity) and sends them in one QuestReward update.
core::Status SaveQuestRecords(CommandContext& c, std::vector<core::Value>& records);

// "result" codes of the quest family's refusals (1402, 1406, and the tip of 4042).
inline constexpr int32_t kQuestUnknown = 1;
inline constexpr int32_t kQuestNotDone = 2;
inline constexpr int32_t kQuestClaimed = 3;
inline constexpr int32_t kQuestNoChest = 4;
// Refusals of a counter quest's claim (1411): not completed, claimed before.
inline constexpr int32_t kRetCounterQuestNotDone = -326;
inline constexpr int32_t kRetCounterQuestClaimed = -327;
// Refusals of a share's reward (4033): a share id without a reward, a share rewarded today already.
inline constexpr int32_t kRetShareUnknown = -466;
inline constexpr int32_t kRetShareDone = -467;

// The game day the account's quest counters and daily quests count (a member of the stack's own).
inline constexpr std::string_view kQuestDayMember = "questDay";

class Quests {
 public:
  explicit Quests(std::shared_ptr<const CsvFolderTables> tables);

  // Ahead of every command and of the login's sync: the player holds a record of every quest of the table, and a
  // new game day starts the daily ones, the activity points and the chests again.
  core::Status RollOver(CommandContext& c);
  // After every command: the counts it made add to the account's quest counters (completing counter quests) and move
  // the player's daily quests of those types on (each at most to its target), a growth chain's step follows the live
  // value, and the changed records and account are sent.
  core::Status ApplyCounts(CommandContext& c);

  core::Status Claim(CommandContext& c);          // 1401
  core::Status ClaimChests(CommandContext& c);    // 1405
  core::Status ClaimBitQuest(CommandContext& c);  // 4042
  // 1411 for a counter quest (family 3): claimable in the account's quest-state map, then claimed.
  core::Status ClaimCounterQuest(CommandContext& c);
  // 4033: a share rewarded once a game day with the one-off share quest's (type 27) rewards; share 1 also closes
  // that quest for good.
  core::Status Share(CommandContext& c);

 private:
  bool CountOnAccount(CommandContext& c, core::Value& account) const;

  std::shared_ptr<const CsvFolderTables> tables_;
};

// "result" codes of the tower family's refusals (in 3302, 3304 and 3306, with a message).
inline constexpr int32_t kTowerResetLimit = 1;
inline constexpr int32_t kTowerNoGold = 2;
inline constexpr int32_t kTowerSweepRunning = 3;
inline constexpr int32_t kTowerNoSweep = 4;       // no sweep to start (no reset today, nothing below the highest floor)
inline constexpr int32_t kTowerSweepNotDone = 5;  // its time has not passed, or none runs
inline constexpr int32_t kTowerScoreNotReached = 6;
inline constexpr int32_t kTowerRewardClaimed = 7;
inline constexpr int32_t kTowerUnknown = 8;

// The underground tower (family 3300): 3301 resets the day's climb to floor 1 (the day's limit by VIP, the price
// by resets used) -> 3302; 3303 {"finished":0} starts a sweep after a reset, {"finished":1} ends it once its 30 s a
// floor have passed, paying the swept floors once -> 3304; 3305 {"score"} claims a reached score reward once ->
// 3306; 3307 {"iFloor"} -> 3308 with the card of the player who climbed highest (at least to that floor).
class Tower {
 public:
  explicit Tower(std::shared_ptr<const CsvFolderTables> tables);
  core::Status Reset(CommandContext& c);
  core::Status Sweep(CommandContext& c);
  core::Status ScoreReward(CommandContext& c);
  core::Status Recommend(CommandContext& c);

 private:
  std::shared_ptr<const CsvFolderTables> tables_;
};

// "result" codes of the treasure seize's attempt reset (5316 -> 5317).
inline constexpr int32_t kStoneNoResetLeft = 1;
inline constexpr int32_t kStoneNoGold = 2;
// The game day of the account's treasure-seize resets (a member of the stack's own).
inline constexpr std::string_view kStoneDayMember = "stoneDay";

// 5316: one more treasure-seize reset today within the VIP allowance, for 600 x (resets used + 1) gold -> 5317.
core::Status StoneBattleBuy(CommandContext& c);

void RegisterCampaignModes(CommandTable& table, std::shared_ptr<Quests> quests, std::shared_ptr<Tower> tower = {});

}  // namespace devstack
