// The game server's friends (family 2700): search and recommendations, applications, acceptance, removal and the
// daily stamina gifts, each kept in both players' "Friend" records and told to both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRetFriendNoPlayer = -456;     // no such player, or oneself
inline constexpr int32_t kRetFriendListFull = -457;     // the friends' limit reached
inline constexpr int32_t kRetFriendTargetFull = -458;   // the other player has too many applications waiting
inline constexpr int32_t kRetFriendNotListed = -459;    // nothing sent to the player under these ids
inline constexpr int32_t kRetFriendGiftsUsedUp = -460;  // the day's gifts given or collected already
inline constexpr int32_t kRetFriendBadRequest = -461;   // ids that are no list, an empty name

// Registers 2701 .. 2715; `now` is the world's clock (Unix seconds), which sets the gifts' game day (UTC+8).
void RegisterFriends(CommandTable& table, std::function<int64_t()> now);

// A friend record as the login sends it: the other player's name, level, side and head read again from that
// player's account, which has changed since the record was made.
core::Value WithCurrentProfile(GameWorld& world, const core::Value& record);

}  // namespace devstack
