// Registration of the items and shops features' native panel and cell classes by class name.
#pragma once

namespace game::items {

void RegisterItemPanels();

}  // namespace game::items
