// The game server's quests on the world's "QuestReward" records and "ST_QuestReward": the day's quests made and
// started again at the game day's midnight, the progress every command counts (CommandContext::CountQuest), quest
// claims (1401 -> 1402), the activity chests (1405 -> 1406) and the bit quests (4042).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// "result" codes of the quest family's refusals (1402, 1406, and the tip of 4042).
inline constexpr int32_t kQuestUnknown = 1;
inline constexpr int32_t kQuestNotDone = 2;
inline constexpr int32_t kQuestClaimed = 3;
inline constexpr int32_t kQuestNoChest = 4;

// The game day the account's quest counters and daily quests count (a member of the stack's own).
inline constexpr std::string_view kQuestDayMember = "questDay";

class Quests {
 public:
  explicit Quests(std::shared_ptr<const CsvFolderTables> tables);

  // Ahead of every command and of the login's sync: the player holds a record of every quest of the table, and a
  // new game day starts the daily ones, the activity points and the chests again.
  core::Status RollOver(CommandContext& c);
  // After every command: the counts it made move the player's daily quests of those types on (each at most to its
  // target), a growth chain's step follows the live value, and the changed records are sent.
  core::Status ApplyCounts(CommandContext& c);

  core::Status Claim(CommandContext& c);          // 1401
  core::Status ClaimChests(CommandContext& c);    // 1405
  core::Status ClaimBitQuest(CommandContext& c);  // 4042

 private:
  std::shared_ptr<const CsvFolderTables> tables_;
};

void RegisterCampaignModes(CommandTable& table, std::shared_ptr<Quests> quests);

}  // namespace devstack
