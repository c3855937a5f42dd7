// What the gem panels that show a general's slots share: the generals in list order, the slot views on their circle
// and the worn gems drawn into them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}
namespace ui {
class QoScirptBehaviour;
}

namespace game::gear {

// The owned generals by sort key: 100000000 - power in the line-up, 200000000 - power outside it, a taken key
// raised by one (lineup first, each group by falling power, equal powers in the store's order).
std::map<int32_t, core::Value> GeneralsBySortKey();
// The general cell of one general under the list's grid, named "OnePartner" and its sort key; null when it cannot be
// made.
ui::QoScirptBehaviour* MakeGeneralCell(engine::GameObject* grid, int32_t sortKey, const core::Value& record);
// `count` slot views made under an empty holder on a circle (slot 1 at the top, clockwise), named by their index;
// then the holder's views in child order.
std::vector<engine::Handle<ui::QoScirptBehaviour>> SlotViews(engine::GameObject* holder, int32_t count, float radius);
// Every view emptied, then each gem the general wears shown in the view of its slot; the worn gems in store order.
std::vector<core::Value> ShowWornGems(const std::vector<engine::Handle<ui::QoScirptBehaviour>>& views,
                                      int32_t generalId);

}  // namespace game::gear
