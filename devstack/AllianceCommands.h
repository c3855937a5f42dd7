// The alliances on the game server: founding, joining and applications, members' positions and offices, settings
// and texts, the log, leaving and dissolving, the leader's takeover, skills, the boss chain's rewards and the
// alliance quests' paid refresh (family 5000, 4030 and 1409).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/Result.h"
#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;
struct FightMode;
class ServerFights;

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetAllyNone = -400;           // the player is in no alliance
inline constexpr int32_t kRetAllyMember = -401;         // the player is in an alliance already
inline constexpr int32_t kRetAllyNoRight = -402;        // the player's position does not allow it
inline constexpr int32_t kRetAllyNameLength = -403;     // a name outside 2..12 characters
inline constexpr int32_t kRetAllyNameTaken = -404;      // another alliance has the name
inline constexpr int32_t kRetAllyNoDiamonds = -405;     // the founding's diamonds not at hand
inline constexpr int32_t kRetAllyUnknown = -406;        // no such alliance
inline constexpr int32_t kRetAllyNotMember = -407;      // the member named is not of the player's alliance
inline constexpr int32_t kRetAllyFull = -408;           // the alliance has its member limit
inline constexpr int32_t kRetAllyLeaderStays = -409;    // the leader leaves while other members remain
inline constexpr int32_t kRetAllyNoApplication = -410;  // no such application to the player's alliance
inline constexpr int32_t kRetAllyLevelTooLow = -411;    // below the level the alliances open at
inline constexpr int32_t kRetAllyTextTooLong = -412;    // a notice or contact past its length
inline constexpr int32_t kRetAllyLeaderActive = -413;   // a takeover while the leader was seen in the last days
inline constexpr int32_t kRetAllyBadFlag = -414;        // a banner outside 1..12
inline constexpr int32_t kRetAllyBadSkill = -415;       // no skill 801..808, or an unknown training code
inline constexpr int32_t kRetAllyCannotTrain = -416;    // the skill's requirements or its price not met
inline constexpr int32_t kRetAllyRewardNotDue = -417;   // a boss reward not reached
inline constexpr int32_t kRetAllyRewardClaimed = -418;  // a boss reward claimed before
inline constexpr int32_t kRetAllyQuestsDone = -419;     // the day's quests are done, or the refresh's price not held
inline constexpr int32_t kRetAllyBadPosition = -420;    // a position or office change the rights table refuses
inline constexpr int32_t kRetAllyApplied = -421;        // an application to that alliance waits already
inline constexpr int32_t kRetAllyBossClosed = -422;     // the boss is not open, or no challenges are left today
inline constexpr int32_t kRetAllyNotPosted = -448;      // a recall while the member is posted to no city

class Alliances {
 public:
  struct Settings {
    // A leader not seen for this long may be replaced by a member's takeover.
    int64_t takeoverSeconds = 3 * 86400;
    // The boss chain starts over every this many seconds, from a game week's start (Monday 00:00 UTC+8).
    int64_t bossChainSeconds = 7 * 86400;
  };
  Alliances(std::shared_ptr<const CsvFolderTables> tables, Settings settings, std::function<bool(int64_t)> isOnline);

  // Makes the tables; once per world.
  core::Status Prepare(GameWorld& world);
  core::Status Serve(CommandContext& c, int32_t func);
  // Ahead of each alliance command and boss fight: the player's alliance counters roll over at the game day and
  // the boss chain with its week, and the member's last-seen time is now.
  core::Status BeforeCommand(CommandContext& c);
  // The alliance boss fight (server-run battle type 4): a plan against the player's alliance's open boss.
  FightMode BossFightMode(std::shared_ptr<ServerFights> fights);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

// Family 5000's requests, 4030 and 1409 on `alliances`; battle type 4 on `fights` when given.
void RegisterAllianceCommands(CommandTable& table, std::shared_ptr<Alliances> alliances,
                              std::shared_ptr<ServerFights> fights);

}  // namespace devstack
