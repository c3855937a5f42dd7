// The packed appearance code of a player's figure and the model file it shows, with the variants explicit.
#pragma once

#include <cstdint>
#include <string>

#include "game/protocol/PartnerDisplay.h"

namespace game::pvp {

// A code of 10001 or more packs the general, its awakening, weapon grade and, for the two leaders, a skin and a
// variant (also the tournament title); smaller values are plain general ids.
struct ArenaAppearance {
  int32_t general = 0;
  int32_t awakening = 0;
  int32_t weaponGrade = 0;
  int32_t skin = 0;
  int32_t variant = 0;
  friend bool operator==(const ArenaAppearance&, const ArenaAppearance&) = default;
};
ArenaAppearance DecodeArenaAppearance(int32_t value);
// The map figure's reading of a code: above 10000000 it packs the general ((code / 10000) % 100 + 1000) and its
// skin (the last digit), shown with weapon grade 10; a smaller code is the general itself.
ArenaAppearance DecodeMapFigureAppearance(int32_t code);
// The tournament figure's reading: packed above 10000, with no awakening below its first step (never negative).
ArenaAppearance DecodeTourneyFighterAppearance(int32_t value);
// A tournament figure slot faces left (x scale -1) in slot 101 and slots 4 to 12.
bool TourneyFighterMirrored(int32_t figureSlot);

// The grade that stands for "the player's own general": its record's grade is used.
inline constexpr int32_t kOwnGeneralGrade = 255;

// The model file of a figure: the weapon model by awakening, else by grade, with the leaders' skin and variant;
// `ownGrade` answers kOwnGeneralGrade.
std::string ArenaModelName(const protocol::CharColumns& table, const ArenaAppearance& look, int32_t ownGrade);

}  // namespace game::pvp
