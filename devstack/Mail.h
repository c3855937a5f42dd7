// The game server's mail: the player's "Mail" records in the world, read (4008 mailType 0), their attachments
// taken once (4008 mailType 1, the items and the claimed flag saved together) and deleted (4035) when nothing is
// left to take.
#pragma once

#include <cstdint>
#include <string_view>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRetMailNotOwned = -462;       // an id that is none of the player's mails
inline constexpr int32_t kRetMailNothingToTake = -463;  // every listed attachment taken already, or none
inline constexpr int32_t kRetMailNotTaken = -464;       // a mail to delete whose attachments are still waiting
inline constexpr int32_t kRetMailBadRequest = -465;     // ids that are no list, an unknown mailType

void RegisterMail(CommandTable& table);

// A mail to `player` from the game: its Mail record made (the next mail id) and, for an online player, sent as an
// update; `attachment` as mails list them ("itemId,count itemId,count"; empty: none).
core::Status SendMail(CommandContext& c, int64_t player, std::string_view title, std::string_view content,
                      std::string_view attachment);

}  // namespace devstack
