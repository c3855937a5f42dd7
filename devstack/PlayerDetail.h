// What the stack shows of another player (func 4's "player" and "teams"): public fields of the account and its
// line-up only.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Value.h"
#include "devstack/GameWorld.h"

namespace devstack {

struct PublicDetail {
  core::Value player;  // a table
  core::Value teams;   // a list of {partnerId, level}
};
// Nothing for an id that is no player of the world.
std::optional<PublicDetail> PlayerPublicDetail(GameWorld& world, int64_t player);

}  // namespace devstack
