// The gem lists' six sorted maps (all gems and one per element), filled from the gem store; the panels walk the
// current tab's map a page at a time.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/Value.h"

namespace game::gear {

class GemBag {
 public:
  using Map = std::map<int32_t, std::vector<int32_t>>;
  static constexpr int32_t kTabs = 6;  // 0 all, 1 metal .. 5 earth

  // Empties the six maps in place and sorts the loose gems of `store` (uid -> Stone record) into them.
  void SortLists(const core::Value& store, bool ascending);
  bool ascending() const { return ascending_; }
  // The map of a tab (0 all, 1..5 the elements); the current tab's.
  Map& MapOf(int32_t tab) { return maps_[static_cast<size_t>(tab >= 0 && tab < kTabs ? tab : 0)]; }
  Map& Current() { return MapOf(tab_); }
  int32_t tab() const { return tab_; }
  // Switches the tab; false when it already was the current one.
  bool SetTab(int32_t tab);
  // Removes each uid from the first list of every map that holds it.
  void Remove(const std::vector<int32_t>& uids);
  // The size of the `allsorts` list of a quality as last sorted (0 when absent).
  int32_t CountOfQuality(int32_t quality) const;

 private:
  std::array<Map, kTabs> maps_;
  int32_t tab_ = 0;
  bool ascending_ = true;
};

// The quality of a gem kind (ST_Item "quality").
int32_t KindQuality(int32_t itemId);

}  // namespace game::gear
