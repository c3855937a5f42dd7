// Friend duels on the stack: an invitation (3110 with battle type 0 and the friend's id as "value") reaches both
// players (3111), the invited one answers (3114: refused or timed out ends it with 3113 to both, accepted opens the
// line-up phase with 3120 to both), each side sends its line-up (3119, answered by 3120 with the done flags to both),
// and when both are done one fight is run and streamed to both. Leaving (3112) before the fight ends it for both.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "devstack/GameCommands.h"
#include "devstack/ServerFight.h"

namespace devstack {

// Refusals of the duel commands (negative "ret").
inline constexpr int32_t kRetDuelNotFriend = -373;  // the invited player is not the inviter's friend, or is the inviter
inline constexpr int32_t kRetDuelOffline = -374;    // the invited player is not online
inline constexpr int32_t kRetDuelBusy = -375;       // one of them is in another duel or server fight
inline constexpr int32_t kRetDuelUnknown = -376;    // no such duel, or the sender is not one of its two players

struct DuelSettings {
  int64_t inviteSeconds = 30;  // an invitation's time to answer
  int64_t lineupSeconds = 60;  // the line-up phase's time
};

class Duels {
 public:
  Duels(std::shared_ptr<ServerFights> fights, std::function<int64_t()> now, std::function<bool(int64_t)> online,
        DuelSettings settings = {});

  core::Status Invite(CommandContext& c);  // 3110, battle type 0
  core::Status Answer(CommandContext& c);  // 3114
  core::Status Lineup(CommandContext& c);  // 3119
  // 3112: true when the player's duel was ended (3113 to both).
  bool Quit(CommandContext& c);
  bool InDuel(int64_t playerId) const;

 private:
  struct Duel {
    int64_t src = 0, des = 0;
    bool accepted = false;
    int64_t deadline = 0;
    std::vector<int32_t> srcLineup, desLineup;
  };
  // Both with mutex_ held.
  std::shared_ptr<Duel> Find(int64_t playerId) const;
  void End(CommandContext& c, const Duel& duel);
  void ToBoth(CommandContext& c, const Duel& duel, const core::Value& message);

  std::shared_ptr<ServerFights> fights_;
  std::function<int64_t()> now_;
  std::function<bool(int64_t)> online_;
  DuelSettings settings_;
  mutable std::mutex mutex_;
  std::map<int64_t, std::shared_ptr<Duel>> byPlayer_;  // both players of each duel
};

// Registers the duel side of 3110, 3112, 3114 and 3119 over the server fights' handlers (after them).
void RegisterDuels(CommandTable& table, std::shared_ptr<Duels> duels);

}  // namespace devstack
