// Stage fights served from the world: 1201 opens one from the player's line-up and the stage's enemy teams in the
// client's tables, 1102 reports it (rewards saved once, the identical report answered alike), 3112 closes it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/CampaignCommands.h"
#include "devstack/GameCommands.h"
#include "devstack/StageFight.h"
#include "game/battle/BattleTables.h"
#include "net/CsvTable.h"

namespace devstack {

// Refusals of the stage commands (negative "ret").
inline constexpr int32_t kRetNoStage = -20;       // no such stage in the tables, or one without enemy teams
inline constexpr int32_t kRetNoLineup = -21;      // the player's line-up is empty
inline constexpr int32_t kRetSweepNotHere = -22;  // "atkCount" above 0 is a sweep, not a fight

// The client's data tables as the stack reads them: every CSV file of a folder, keyed as the client keys them.
class CsvFolderTables final : public game::battle::BattleTables {
 public:
  static core::Result<std::shared_ptr<CsvFolderTables>> Open(const std::filesystem::path& folder);

  int64_t GetInt(std::string_view table, std::string_view row, std::string_view column) const override;
  float GetFloat(std::string_view table, std::string_view row, std::string_view column) const override;
  std::vector<int64_t> GetIntList(std::string_view table, std::string_view row, std::string_view column) const override;
  std::vector<float> GetFloatList(std::string_view table, std::string_view row, std::string_view column) const override;
  std::string GetText(std::string_view table, std::string_view row, std::string_view column) const;
  const net::CsvTable* Table(std::string_view table) const;

 private:
  std::map<std::string, net::CsvTable, std::less<>> tables_;
};

// A general of a line-up as the fight reads it: the ST_Char skills and stats that grow with the level.
core::Value GeneralActor(const CsvFolderTables& tables, int64_t generalId, int64_t level, int64_t position);
// An enemy of a stage team: the general's skills at the team's level, with the lighter stats of soldiers.
core::Value EnemyActor(const CsvFolderTables& tables, int64_t generalId, int64_t level, int64_t position);

// The generals the game opens first (ST_CharOpen row 1), in the table's order.
std::vector<int64_t> FirstOpenGenerals(const CsvFolderTables& tables);
// The team of a fight of the new-player guide before its line-up line (the leader at position 2 between the first
// open generals), for the account at its guide line; none when the fight is the line-up's own.
std::optional<std::vector<int64_t>> GuideFightTeam(const CsvFolderTables& tables, const core::Value& account,
                                                   int64_t battleId);

// The enemy waves of a stage: one per ST_NpcTeam team of its ST_Battle row; a failure names what is missing.
core::Result<core::Value> StageWaves(const CsvFolderTables& tables, int64_t battleId);

// The folder of the client's tables in the source tree.
std::filesystem::path DefaultTablesFolder();

// What a fight's victory gives, read from its ST_Battle row.
struct StageRewards {
  int64_t coins = 0;
  int64_t playerExp = 0;
  int64_t generalExp = 0;
  std::vector<int64_t> dropItems, dropCounts;
};

class StageFights {
 public:
  explicit StageFights(std::shared_ptr<CsvFolderTables> tables, StageFightSettings settings = {},
                       std::function<uint64_t()> draw = {});

  // The fight's set-up: the line-up's generals (or the guide's team) at positions 1.. and one wave per enemy team of
  // the stage.
  core::Result<StageFightSetup> Setup(GameWorld& world, int64_t playerId, int64_t battleId) const;
  StageRewards Rewards(int64_t battleId) const;

  void Begin(CommandContext& c);
  core::Status Report(CommandContext& c);
  void Quit(CommandContext& c);

  bool HasOpenFight(int64_t playerId) const;
  StageFight& fights() { return fights_; }
  const std::shared_ptr<Campaign>& campaign() const { return campaign_; }

 private:
  // The 1103 of the report last accepted from each player, kept to answer its identical repeat.
  struct Answered {
    std::string key;
    std::vector<std::string> replies;
  };
  core::Status SaveRewards(CommandContext& c, const StageFight::Verdict& verdict, core::Value& resultInfo);

  std::shared_ptr<CsvFolderTables> tables_;
  std::shared_ptr<Campaign> campaign_;
  StageFight fights_;
  mutable std::mutex mutex_;
  std::map<int64_t, Answered> answered_;
};

// Gives the lord `gain` experience over ST_Exp's levels, with the stamina each new level brings; the levels risen.
int64_t GiveLordExp(const CsvFolderTables& tables, core::Value& account, int64_t gain);

// Registers 1102, 3112 and the campaign's commands, whose 1201 and 4015 hand a fight to these fights.
void RegisterStageFights(CommandTable& table, std::shared_ptr<StageFights> fights);

}  // namespace devstack
