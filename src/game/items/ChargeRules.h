// The charge features' rules: VIP pages and their digits, privileges heights and gift dots, the editions' packs and
// cards, first-charge tiers, welfare-card days, the VIP unlock rows and the catalogue's group heights.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game::items {

// The highest VIP page shown: 13 below VIP 13, the next level below the configured maximum, else that maximum.
int32_t VipPageMaximum(int32_t vip, int32_t configured);
// The height of the privileges text on the page of a level.
int32_t PrivilegesTextHeight(int32_t level);

// A level as two digit sprites: the tens and units above 9, else the level alone with the second hidden (empty).
// The small form appends "_small".
struct DigitSprites {
  std::string first, second;
};
DigitSprites LevelDigits(int32_t level, bool small);

// Whether the VIP gift of some level L with from <= L < to and L <= vip is unbought (bit L + 1 of the gift bits
// clear): the red dot of a page arrow.
bool UnboughtGiftBetween(int64_t giftBits, int32_t vip, int32_t from, int32_t to);
bool VipGiftBought(int64_t giftBits, int32_t level);

// The editions: marker A is tested before marker B; a package id holding neither is the default edition.
enum class Edition { Default, A, B };
Edition EditionOf(std::string_view packageId, std::string_view markerA, std::string_view markerB);
// Whether a charge pack of an ST_ChargeShop "type" is listed: below 1 never, 1 except in edition B, 2 only there,
// any other value everywhere.
bool ChargePackListed(int32_t type, Edition edition);
// The ST_ChargeShop rows of the welfare card and the supreme card in an edition.
struct CardRows {
  int32_t welfare, supreme;
};
CardRows WelfareCardRows(Edition edition);
// A card is active with a second or more left; its days are the seconds left rounded up to whole days.
bool CardActive(int64_t secondsLeft);
int64_t CardDaysLeft(int64_t secondsLeft);

// First charge: tiers tried in the order 1, 3, 4, 2; the first not claimed, 0 when all four are. A tier's claimed
// flag is bit tier + 4 of "Mask".
int32_t FirstUnclaimedTier(const std::function<bool(int32_t tier)>& claimed);
inline constexpr int32_t FirstChargeClaimBit(int32_t tier) {
  return tier + 4;
}
// The amount still to charge in displayed units ((threshold - charged) / 10); 0 once reached.
int32_t FirstChargeMissing(int32_t threshold, int32_t charged);

// The VIP unlock list's rows: levels 3 to the list's maximum (one past the player's level when that is below it),
// never 10, 23, 24 or 25, nor a level without text; 50 high for 3, 11, 13, 15, 20, 21 and 22, else 30.
struct VipUnlockRow {
  int32_t level = 0;
  bool reached = false;
  int32_t index = 0;
  int32_t y = 0;  // the sum of the heights above it
  int32_t height = 0;
};
// `maxLevel` is lowered to vip + 1 when the player is below it, as the list keeps it for later refreshes.
std::vector<VipUnlockRow> VipUnlockRows(int32_t vip, int32_t& maxLevel, const std::function<bool(int32_t)>& hasText);

// The catalogue: a star group's background height by its rows of four.
int32_t CatalogueGroupHeight(int32_t rows);
// The group key of a general: 10 - its star rank, the two leaders always 6 (four stars).
int32_t CatalogueGroupKey(int32_t generalId, int32_t starRank);

}  // namespace game::items
