// Appearance codes and model names of the arena's figures.
#include "game/pvp/ArenaLooks.h"

#include "game/rules/AccountKeys.h"

namespace game::pvp {

// Unpacks the decimal digits of appearance codes into a general, awakening, weapon grade, skin and
// variant, which ArenaModelName then turns into a model name. Small values are plain general ids;
// larger ones are packed, with a different layout for map figures than for arena fighters.
ArenaAppearance DecodeArenaAppearance(int32_t value) {
  ArenaAppearance look;
  if (value < 10001) {
    look.general = value < 0 ? 0 : value;
    return look;
  }
  // For 12031205, e is 1203: general 1003, awakening 12 - 10 = 2, weapon grade 12 and low 5.
  const int32_t e = (value / 10000) % 10000;
  look.general = e % 100 + 1000;
  look.awakening = e / 100 - 10;
  look.weaponGrade = (value % 10000) / 100;
  const int32_t low = value % 100;
  if ((look.general == rules::kFirstLeader && low <= 9) ||
      (look.general == rules::kSecondLeader && low >= 10 && low <= 19)) {
    look.skin = value % 10;
    look.variant = value / 100000000;
  }
  return look;
}

ArenaAppearance DecodeTourneyFighterAppearance(int32_t value) {
  constexpr int32_t kFirstAwakening = 1100;
  if (value <= 10000) return DecodeArenaAppearance(value);
  ArenaAppearance look = DecodeArenaAppearance(value);
  // Below 1100 the subtraction of 10 gives zero or less, so 905 would mean awakening -1; it
  // becomes 0.
  if ((value / 10000) % 10000 < kFirstAwakening) look.awakening = 0;
  return look;
}

bool TourneyFighterMirrored(int32_t figureSlot) {
  return figureSlot == 101 || (figureSlot >= 4 && figureSlot <= 12);
}

ArenaAppearance DecodeMapFigureAppearance(int32_t code) {
  constexpr int32_t kPacked = 10000000, kPackedWeaponGrade = 10;
  ArenaAppearance look;
  if (code <= kPacked) {
    look.general = code < 0 ? 0 : code;
    return look;
  }
  // 10020003 gives general 1002 and skin 3.
  look.general = (code / 10000) % 100 + 1000;
  look.skin = code % 10;
  look.weaponGrade = kPackedWeaponGrade;
  return look;
}

std::string ArenaModelName(const protocol::CharColumns& table, const ArenaAppearance& look, int32_t ownGrade) {
  const int32_t grade = look.weaponGrade == kOwnGeneralGrade ? ownGrade : look.weaponGrade;
  const bool leader = look.general == rules::kFirstLeader || look.general == rules::kSecondLeader;
  // Only the leaders wear skins and variants.
  return protocol::GetModelNameForWeapon(table, look.general, grade, look.awakening, leader ? look.skin : 0,
                                         leader ? look.variant : 0);
}

}  // namespace game::pvp
