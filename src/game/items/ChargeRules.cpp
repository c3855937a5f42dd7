// The charge features' rules.
#include "game/items/ChargeRules.h"

#include <algorithm>

#include "game/rules/AccountKeys.h"

namespace game::items {

// Pure functions turn levels, amounts and stored bits into what the charge screens show; nothing
// is kept between calls. Callers supply the player's state, and pass callbacks where a rule
// depends on claims or texts. VipUnlockRows is the exception to plain input and output, since it
// also lowers the caller's maximum.
int32_t VipPageMaximum(int32_t vip, int32_t configured) {
  if (vip < 13) return 13;
  return vip < configured ? vip + 1 : configured;
}

int32_t PrivilegesTextHeight(int32_t level) {
  switch (level) {
    case 0:
      return 200;
    case 3:
    case 7:
    case 9:
      return 360;
    case 10:
      return 270;
    case 11:
    case 15:
      return 400;
    case 13:
      return 440;
    default:
      return 300;
  }
}

DigitSprites LevelDigits(int32_t level, bool small) {
  const std::string suffix = small ? "_small" : "";
  level = std::max(0, level);
  // Only the last two digits are kept: 12 gives "1" and "2", and 123 would give "2" and "3".
  if (level > 9) return {std::to_string(level / 10 % 10) + suffix, std::to_string(level % 10) + suffix};
  return {std::to_string(level) + suffix, {}};
}

bool VipGiftBought(int64_t giftBits, int32_t level) {
  // Level 3 is tested at bit 4. The bound keeps the shift at 62 or less, clear of the sign bit; a
  // level outside it counts as not bought.
  return level >= 0 && level + 1 < 63 && ((giftBits >> (level + 1)) & 1) != 0;
}

bool UnboughtGiftBetween(int64_t giftBits, int32_t vip, int32_t from, int32_t to) {
  // With from 3, to 6 and vip 4, only levels 3 and 4 are tested.
  for (int32_t level = std::max(0, from); level < to && level <= vip; ++level)
    if (!VipGiftBought(giftBits, level)) return true;
  return false;
}

Edition EditionOf(std::string_view packageId, std::string_view markerA, std::string_view markerB) {
  // An empty marker would be found in every package id, so it is skipped.
  if (!markerA.empty() && packageId.find(markerA) != std::string_view::npos) return Edition::A;
  if (!markerB.empty() && packageId.find(markerB) != std::string_view::npos) return Edition::B;
  return Edition::Default;
}

bool ChargePackListed(int32_t type, Edition edition) {
  if (type < 1) return false;
  if (type == 1) return edition != Edition::B;
  if (type == 2) return edition == Edition::B;
  return true;
}

CardRows WelfareCardRows(Edition edition) {
  switch (edition) {
    case Edition::A:
      return {106, 107};
    case Edition::B:
      return {108, 109};
    default:
      return {104, 105};
  }
}

bool CardActive(int64_t secondsLeft) {
  return secondsLeft >= 1;
}

int64_t CardDaysLeft(int64_t secondsLeft) {
  if (secondsLeft <= 0) return 0;
  // A started day counts in full: 86400 seconds give 1 day and 86401 give 2.
  return secondsLeft / 86400 + (secondsLeft % 86400 != 0 ? 1 : 0);
}

int32_t FirstUnclaimedTier(const std::function<bool(int32_t)>& claimed) {
  for (int32_t tier : {1, 3, 4, 2})
    if (!claimed(tier)) return tier;
  return 0;
}

int32_t FirstChargeMissing(int32_t threshold, int32_t charged) {
  // With a threshold of 600 and 250 charged, 350 / 10 leaves 35 to show.
  return charged < threshold ? (threshold - charged) / 10 : 0;
}

std::vector<VipUnlockRow> VipUnlockRows(int32_t vip, int32_t& maxLevel, const std::function<bool(int32_t)>& hasText) {
  // At vip 5 a maximum of 12 becomes 6, so the list ends with the one level still to reach. At vip
  // 1 it becomes 2 and the list is empty.
  if (vip < maxLevel) maxLevel = vip + 1;
  std::vector<VipUnlockRow> rows;
  if (maxLevel < 3) return rows;
  int32_t y = 0;
  for (int32_t level = 3; level <= maxLevel; ++level) {
    if (level == 10 || (level >= 23 && level <= 25) || !hasText(level)) continue;
    const bool tall = level == 3 || level == 11 || level == 13 || level == 15 || (level >= 20 && level <= 22);
    const int32_t height = tall ? 50 : 30;
    // Index and y advance only for rows kept, so skipped levels leave no gap. If levels 3, 4 and 5
    // all have text, they start at 0, 50 and 80.
    rows.push_back({level, vip >= level, static_cast<int32_t>(rows.size()), y, height});
    y += height;
  }
  return rows;
}

int32_t CatalogueGroupHeight(int32_t rows) {
  // The heights are not exact multiples of 255 (three rows take 770, not 765), hence a table.
  // Eight rows give 1530 + 2 * 255 = 2040.
  static constexpr int32_t kHeights[] = {255, 510, 770, 1020, 1290, 1530};
  if (rows >= 1 && rows <= 6) return kHeights[rows - 1];
  // Beyond six rows each further row adds one row's height; a group always has at least one row.
  if (rows > 6) return kHeights[5] + 255 * (rows - 6);
  return kHeights[0];
}

int32_t CatalogueGroupKey(int32_t generalId, int32_t starRank) {
  if (generalId == rules::kFirstLeader || generalId == rules::kSecondLeader) return 6;
  // A higher star rank gives a smaller key: rank 5 gives 5 and rank 4 gives 6, the leaders' group.
  return 10 - starRank;
}

}  // namespace game::items
