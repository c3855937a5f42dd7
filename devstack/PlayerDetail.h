// What the stack shows of another player (func 4's "player" and "teams"): public fields of the account and its
// line-up only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Value.h"
#include "devstack/GameWorld.h"

namespace devstack {

struct PublicDetail {
  core::Value player;  // a table
  core::Value teams;   // a list of team records (TeamRecord)
};
// Nothing for an id that is no player of the world.
std::optional<PublicDetail> PlayerPublicDetail(GameWorld& world, int64_t player);

// One general of a shown line-up from its record (a general record, or a table of its id and level): its id under
// the team's and the general's names, head, level, stars, quality and power as the head cells read them, and its
// figures, relations and equipment for the other player's general panel.
core::Value TeamRecord(int64_t owner, const core::Value& general);

// The player card of the tower's recommendation: name, level, power, VIP, head and the line-up's generals as four
// parallel lists (ids, levels, stars, qualities); nothing for an id that is no player of the world.
std::optional<core::Value> PlayerCardRecord(GameWorld& world, int64_t player);
// The player other than `asker` who reached the highest tower floor, at least `floor`; none when nobody did.
std::optional<int64_t> TowerRecommendation(GameWorld& world, int64_t asker, int32_t floor);

struct PublicAlliance {
  int64_t id = 0;
  std::string name;
};
// The alliance a player belongs to; none (id 0) when the alliances are not kept in this world.
PublicAlliance AllianceOfPlayer(GameWorld& world, int64_t player);

}  // namespace devstack
