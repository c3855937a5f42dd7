// Sorting the loose gems into the six maps of the gem lists.
#include "game/gear/GemBag.h"

#include <algorithm>
#include <string>

#include "app/Global.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"

namespace game::gear {

namespace gem = rules::gem;

// Sorts the gems that no partner wears into maps from a sort key to a list of uids, and counts
// them back out of the first map. A gem with amounts in several elements stands in several maps,
// so a removal goes through all of them. The direction of the last sort is kept because a count
// has to build the same key that the sort used.
int32_t KindQuality(int32_t itemId) {
  return ui::GlobalStore().GetCsvInt("ST_Item", std::to_string(itemId), "quality").value_or(0);
}

void GemBag::SortLists(const core::Value& store, bool ascending) {
  ascending_ = ascending;
  for (Map& m : maps_) m.clear();
  if (!store.IsMap()) return;
  for (const auto& [key, value] : store.AsMap()) {
    auto* stone = net::AsRecord(value);
    if (!stone || stone->GetInt(gem::field::partnerId, 0) != 0) continue;
    const int32_t uid = stone->GetInt(gem::field::instanceId, 0);
    const int32_t q = KindQuality(stone->GetInt(gem::field::itemId, 0));
    for (size_t e = 0; e < gem::kElements.size(); ++e) {
      const int32_t v = stone->GetInt(gem::kElements[e], 0);
      if (v <= 0) continue;
      // Only positive keys are filed under an element; the gem still goes into the map of all gems
      // below.
      const int32_t k = gem::ElementKey(q, v, ascending);
      if (k > 0) maps_[e + 1][k].push_back(uid);
    }
    maps_[0][gem::AllKey(q, ascending)].push_back(uid);
  }
}

bool GemBag::SetTab(int32_t tab) {
  if (tab < 0 || tab >= kTabs || tab == tab_) return false;
  tab_ = tab;
  return true;
}

void GemBag::Remove(const std::vector<int32_t>& uids) {
  for (int32_t uid : uids)
    for (Map& m : maps_)
      for (auto& [key, list] : m) {
        auto it = std::find(list.begin(), list.end(), uid);
        if (it == list.end()) continue;
        // A list that becomes empty keeps its key, so the map can still be iterated and a count
        // gives 0.
        list.erase(it);
        break;
      }
}

int32_t GemBag::CountOfQuality(int32_t quality) const {
  const auto& all = maps_[0];
  auto it = all.find(gem::AllKey(quality, ascending_));
  return it == all.end() ? 0 : static_cast<int32_t>(it->second.size());
}

}  // namespace game::gear
