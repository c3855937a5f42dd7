// The rules of the five-element gems that the stack applies and the client previews: kinds and qualities, the
// dust and coin prices, the bag's sort keys and row names, element totals and the set bonuses they reach.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::gem {

// Fields of a gem record ("Stone" kind); the five element amounts are named by kElements.
namespace field {
inline constexpr std::string_view instanceId = "instanceId";
inline constexpr std::string_view itemId = "itemId";
inline constexpr std::string_view partnerId = "partnerId";
inline constexpr std::string_view pos = "pos";
inline constexpr std::string_view removed = "removed";
// The stack's own: the amounts of a refine not yet kept.
inline constexpr std::string_view pendingRoll = "pendingRoll";
}  // namespace field
// The general's numbered entries and the account's (both "extraValues" / "values" maps by decimal text).
inline constexpr std::string_view kGeneralEntries = "extraValues";
inline constexpr std::string_view kAccountEntries = "values";
// Tables.
inline constexpr std::string_view ST_StoneBuff = "ST_StoneBuff";
inline constexpr std::string_view ST_Buff = "ST_Buff";

// Gem kinds are ST_Item rows 4250..4259, quality 1..10 rising with the id.
inline constexpr int32_t kFirstKind = 4250;
inline constexpr int32_t kLastKind = 4259;
inline constexpr int32_t kKinds = kLastKind - kFirstKind + 1;
// Gem dust: the account's numbered entry "90", shown as item 919.
inline constexpr int32_t kDustItem = 919;
inline constexpr std::string_view kDustEntry = "90";
// Gem slots of a general: 1..6.
inline constexpr int32_t kSlots = 6;
// Four gems of one kind make one of the next.
inline constexpr int32_t kComposeCount = 4;
// Page size of the gem lists.
inline constexpr int32_t kPageSize = 10;

// The five elements, in this order everywhere: the record fields and the general's totals entries 23..27.
inline constexpr std::array<std::string_view, 5> kElements = {"metal", "wood", "water", "fire", "earth"};
inline constexpr int32_t kFirstTotalEntry = 23;
// The set bonuses in force: the general's entries 28..35 (0 = none).
inline constexpr int32_t kFirstBonusEntry = 28;
inline constexpr int32_t kBonusEntries = 8;
// ST_StoneBuff rows of element k (1 metal .. 5 earth): 100k .. 100k + 6.
inline constexpr int32_t kBonusRowsPerElement = 7;

constexpr bool IsKind(int32_t itemId) {
  return itemId >= kFirstKind && itemId <= kLastKind;
}
// The quality of a kind as the content's ST_Item "quality" spells it; 0 for no gem kind.
constexpr int32_t KindQuality(int32_t itemId) {
  return IsKind(itemId) ? itemId - kFirstKind + 1 : 0;
}
// Dust that refining a gem of quality q costs, and that decomposing one yields.
constexpr int32_t RefineDust(int32_t quality) {
  return quality * 400;
}
constexpr int32_t DecomposeDust(int32_t quality) {
  return quality * 400;
}
// Coins one compose into a gem of quality q costs: the material quality times 10000.
constexpr int64_t ComposeCoins(int32_t targetQuality) {
  return int64_t{targetQuality - 1} * 10000;
}
// The highest amount of one element a gem of quality q rolls.
constexpr int32_t MaxAmount(int32_t quality) {
  return 1 + quality / 2;
}

// The fighting power a general's worn element points add.
inline constexpr int32_t kPowerPerElementPoint = 25;

// Sort keys of the gem lists: lower keys come first. Ascending lists show low amounts and qualities first.
constexpr int32_t AllKey(int32_t quality, bool ascending) {
  return ascending ? quality : 1000 - quality;
}
// 0 or less leaves the gem out of that element's list.
constexpr int32_t ElementKey(int32_t quality, int32_t amount, bool ascending) {
  return ascending ? quality + 100 * amount : 1000 - quality - 100 * amount;
}

// Row names: the grid orders rows by name. Chosen rows come first; the others carry their key at a fixed width, so
// that keys of every length keep their order (a plain decimal key would put 90 after 890).
inline constexpr std::string_view kRowPrefix = "OneBaoShiHeChengBag";
inline constexpr std::string_view kChosenRowName = "OneBaoShiHeChengBag1";
std::string RowName(int32_t key);
// The name a gem row is first given: the prefix and a number of at least five digits.
std::string FillName(int32_t number);

// The set bonuses a general's element totals reach: per element, the ST_StoneBuff row of the highest "dot" the
// total reaches; `dot(row)` and `buff(row)` read the table (0 for a missing row). At most kBonusEntries ids.
template <typename Dot, typename Buff>
std::vector<int32_t> SetBonuses(const std::array<int32_t, 5>& totals, Dot dot, Buff buff) {
  std::vector<int32_t> out;
  for (int32_t k = 1; k <= 5; ++k) {
    int32_t best = 0, bestDot = 0;
    for (int32_t i = 0; i < kBonusRowsPerElement; ++i) {
      const int32_t row = 100 * k + i, need = dot(row), id = buff(row);
      if (id > 0 && need > 0 && totals[static_cast<size_t>(k - 1)] >= need && need >= bestDot) {
        best = id;
        bestDot = need;
      }
    }
    if (best > 0 && static_cast<int32_t>(out.size()) < kBonusEntries) out.push_back(best);
  }
  return out;
}

// The element amounts a compose gives: per element the highest of the materials', within the new quality's cap.
std::array<int32_t, 5> ComposedAmounts(const std::vector<std::array<int32_t, 5>>& materials, int32_t newQuality);

}  // namespace game::rules::gem
