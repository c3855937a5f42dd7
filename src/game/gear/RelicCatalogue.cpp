// The relic catalogue the relic panel opens: one row per weapon family, its relic's picture, name and description,
// and how many of it the player holds and wears.
#include <string>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Texture.h"
#include "game/gear/GearKeys.h"
#include "game/gear/PanelRelic.h"
#include "game/generals/PanelSupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace rr = rules::relic;

// Counts the relics in the shared store by weapon type, then writes one panel row for each item in
// the map from FillRelicWeaponMap. The counting has to finish first, since the rows print its
// totals. No state is kept between calls: Refresh works everything out anew, both on opening and
// when called by name.
class PanelRelicCatalogue : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Refresh();
  }
  void Refresh() {
    std::map<int32_t, int32_t> typeOfItem;
    FillRelicWeaponMap(typeOfItem);
    std::map<int32_t, std::pair<int32_t, int32_t>> held;  // weapon type: held, worn
    Value store = ui::GlobalStore().GetObject(protocol::store::RelicMap, Value());
    if (store.IsMap())
      for (const auto& [key, value] : store.AsMap())
        if (auto* relic = net::AsRecord(value)) {
          auto it = typeOfItem.find(relic->GetInt(rr::field::itemId, 0));
          // Relics whose item is not in the map have no row and are not counted.
          if (it == typeOfItem.end()) continue;
          // The first number includes the worn ones: three relics of a type, one of them on a
          // general, give 3 and 1.
          ++held[it->second].first;
          if (relic->GetInt(rr::field::partnerId, 0) > 0) ++held[it->second].second;
        }
    for (const auto& [item, type] : typeOfItem) {
      // The weapon type is the row number, so type 3 is written to Rows/Row3 whatever its item id.
      const std::string row = "Rows/Row" + std::to_string(type);
      const std::string id = std::to_string(item);
      w().Show(row, true);
      LoadRelicIcon(w().Get<engine::ui::UITexture>(row + "/Icon"), item, true);
      w().Text(row + "/Name", ui::GlobalStore().GetCsvString("ST_Item", id, "name"));
      w().Text(row + "/Desc", ui::GlobalStore().GetCsvString("ST_Item", id, "desc1"));
      // A type without relics gets a fresh pair of zeros from operator[], so its row shows 0 and
      // 0.
      const auto counts = held[type];
      w().Text(row + "/Held", generals::Format(ui::GlobalStore().GetMsg(relic::msg::catalogueHeld),
                                               {std::to_string(counts.first), std::to_string(counts.second)}));
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(relic::PanelRelicCatalogue, false); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
};

void RegisterRelicCatalogue() {
  using P = PanelRelicCatalogue;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(relic::PanelRelicCatalogue)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("Refresh", &P::Refresh)
      .Method("Close", &P::Close);
}

}  // namespace game::gear
