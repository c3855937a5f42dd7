// The all-server hunt on the stack: each player's chain of ten beasts, fought through the server fights (battle
// kind 6) with attacks counted by the stack; the damage a fight deals is the stack's own and gives the evidence,
// which counts for the player and the player's alliance; tiers are claimed once each by the alliance's evidence.
#pragma once

#include <cstdint>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetHuntNoTier = -641;         // no tier of that id
inline constexpr int32_t kRetHuntTierUnreached = -642;  // the alliance's evidence is below the tier's
inline constexpr int32_t kRetHuntTierClaimed = -643;    // claimed before
inline constexpr int32_t kRetHuntAttacksLeft = -644;    // an extra attack bought while attacks are left
inline constexpr int32_t kRetHuntNoDiamonds = -645;     // the extra attack's price not held
inline constexpr int32_t kRetHuntNoAttacks = -646;      // a fight without attacks left
inline constexpr int32_t kRetHuntNotBeast = -647;       // a fight against another beast than the current one
inline constexpr int32_t kRetHuntOver = -648;           // the ten beasts have fallen

class CsvFolderTables;
class ServerFights;
// The hunt's requests 3412, 3414 and 3417, and its fight mode on `fights` (when there are fights).
void RegisterHuntCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                          const std::shared_ptr<ServerFights>& fights);

// A beast's health when it is first met.
int32_t HuntBeastHealth(int32_t beast);
// The evidence a fight's damage earns.
int32_t HuntEvidenceFor(int64_t damage);

}  // namespace devstack
