// The game server's mail: the player's "Mail" records in the world, read (4008 mailType 0), their attachments
// taken once (4008 mailType 1, the items and the claimed flag saved together) and deleted (4035) when nothing is
// left to take.
#pragma once

#include <cstdint>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRetMailNotOwned = -462;       // an id that is none of the player's mails
inline constexpr int32_t kRetMailNothingToTake = -463;  // every listed attachment taken already, or none
inline constexpr int32_t kRetMailNotTaken = -464;       // a mail to delete whose attachments are still waiting
inline constexpr int32_t kRetMailBadRequest = -465;     // ids that are no list, an unknown mailType

void RegisterMail(CommandTable& table);

}  // namespace devstack
