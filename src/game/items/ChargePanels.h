// What the charge panels share: the tables they read, the client's edition, the charge shop opened over the main
// screen, and the purchase of a charge pack through the platform bridge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/items/ChargeRules.h"

namespace game::items {

inline constexpr std::string_view kChargeTable = "ST_ChargeShop";
inline constexpr std::string_view kVipTable = "ST_VipList";
inline constexpr std::string_view kFirstChargeTable = "ST_ShouChong";
inline constexpr std::string_view kWeekWelfareTable = "ST_WeekFuLiReward";
inline constexpr std::string_view kCatalogueTable = "ST_PmilkLst";
// The currency counters: the VIP gift bits, the charged amount (tenths of the displayed unit), the weekly
// welfare pack bought.
inline constexpr int32_t kVipGiftCounter = 34, kChargedCounter = 106, kWeekPackCounter = 1;

// The edition markers, settings of the client: a package id holding marker A is edition A, else one holding B.
struct EditionMarkers {
  std::string a = "editionA";
  std::string b = "editionB";
};
EditionMarkers& EditionSettings();
// The edition of this client's package id (from the platform bridge).
Edition ClientEdition();

std::string ChargeText(int32_t id, std::string_view column);
int32_t ChargeInt(int32_t id, std::string_view column);
int32_t VipInt(int32_t level, std::string_view column);

// Logs "ChongZhi id:" + id and pays the pack's row through the platform bridge, then the payment bridge.
void BuyChargePack(int32_t id);
// The charge shop in the main panel layer at local z, the main screen told it is current.
void OpenChargeShop(float z);

}  // namespace game::items
