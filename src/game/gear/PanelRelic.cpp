// The relic panel's opening, general list, tab switch and compose view.
#include "game/gear/PanelRelic.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/gear/GearKeys.h"
#include "game/gear/GemSlots.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"

namespace game::gear {

using core::Value;
namespace rr = rules::relic;
namespace gk = rules::general;

namespace {

// Generals the relic panel never lists.
constexpr int32_t kUnlisted[] = {1026, 1029};
// The weapon types that get a compose tab (type 2 has none).
constexpr int32_t kTabbedTypes[] = {1, 3, 4, 5, 6, 7};
// The spacing is multiplied by the weapon type itself, not by a running index, so tab offsets
// follow the type numbers.
constexpr float kBuilderDelay = 0.2f, kTabSpacing = 35.0f;
// A selected general that never arrives stops the next-frame retries of Refresh after this many frames.
constexpr int32_t kRefreshRounds = 300;
// White marks lit stars, a usable compose button and an affordable price. Black marks unlit stars
// and a blocked button, and red a price the player can't pay.
const engine::render::Color kWhite = engine::ui::Color::White(), kBlack = engine::ui::Color::Black(),
                            kRed{1.0f, 0.25f, 0.2f, 1.0f};

// A missing row or column gives an empty list, so loops over the result simply run zero times.
std::vector<int32_t> TableList(int32_t family, int32_t level, std::string_view column) {
  return ui::GlobalStore()
      .GetCsvIntList(rr::ST_Relic, rr::RowKey(family, level), column)
      .value_or(std::vector<int32_t>{});
}
// A missing value reads as 0, which FillRelicWeaponMap takes as "no item for this type".
int32_t TableInt(int32_t family, int32_t level, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(rr::ST_Relic, rr::RowKey(family, level), column).value_or(0);
}
// Every gap on the way (no item map yet, no entry for the id, an entry that isn't a record) counts
// as holding none.
int32_t Held(int32_t itemId) {
  Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
  const Value* v = items.IsMap() ? items.AsMap().Get(itemId) : nullptr;
  auto* record = v ? net::AsRecord(*v) : nullptr;
  return record ? record->GetInt(protocol::field::count, 0) : 0;
}
// Lets CanCompose refuse while the item map is absent or empty. Without it, a recipe with an empty
// material list would pass the material loop unchecked.
bool AnyItems() {
  Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
  return items.IsMap() && items.AsMap().size() > 0;
}
// A null cell is skipped, so callers can pass the result of a handle's Get or of NewInstance
// directly. The span views the by-value args, which live until the call returns.
void Call(ui::QoScirptBehaviour* cell, std::string_view member, std::vector<Value> args = {}) {
  if (cell) cell->MemberCall(member, std::span<const Value>(args.data(), args.size()));
}

}  // namespace

// Returns 0 for an item that is no relic; real weapon types start at 1, so the two can't be
// confused. It depends on OnPanelShow having filled the map.
int32_t PanelRelic::TypeOfItem(int32_t itemId) const {
  auto it = weaponOfItem_.find(itemId);
  return it == weaponOfItem_.end() ? 0 : it->second;
}
int32_t PanelRelic::TypeOfRelic(const Value& relic) const {
  auto* r = net::AsRecord(relic);
  return r ? TypeOfItem(r->GetInt(rr::field::itemId, 0)) : 0;
}

// Maps each type's level 0 relic item back to the type. Because emplace keeps an existing entry,
// filling the map again is harmless, and an item shared by two types stays with the lower one.
void FillRelicWeaponMap(std::map<int32_t, int32_t>& map) {
  for (int32_t type = 1; type <= PanelRelic::kWeaponTypes; ++type) {
    const int32_t item = TableInt(rr::FamilyOf(type), 0, rr::column::item_id);
    if (item != 0) map.emplace(item, type);
  }
}
// An id of 0 or an item without an icon loads nothing. With hideWithout the texture is then
// hidden; otherwise it keeps whatever it showed before.
void LoadRelicIcon(engine::ui::UITexture* texture, int32_t itemId, bool hideWithout) {
  if (!texture) return;
  const std::string icon =
      itemId != 0 ? ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(itemId), "icon") : std::string();
  if (hideWithout) texture->gameObject()->SetActive(!icon.empty());
  if (!icon.empty()) boot::QoResourceManager::LoadImage(image::items, icon, texture);
}
// Only children with a sprite are counted, in child order. With five stars and level 3, the
// counter values 0, 1 and 2 turn white, 3 and 4 black. Level 0 blackens them all.
void PaintRelicStars(engine::GameObject* stars, int32_t level) {
  if (!stars) return;
  int32_t i = 0;
  for (auto* star : stars->children())
    if (auto* sprite = star->GetComponent<engine::ui::UISprite>()) sprite->SetColor(i++ < level ? kWhite : kBlack);
}

void PanelRelic::OnPanelShow() {
  FillRelicWeaponMap(weaponOfItem_);
  // A second showing of this instance starts the list anew rather than adding the generals twice.
  pending_.clear();
  for (auto& [key, record] : GeneralsBySortKey()) {
    auto* r = net::AsRecord(record);
    const int32_t id = r ? r->GetInt(gk::partnerId, 0) : 0;
    // Generals that already have a cell are left out too, so a repeated showing queues only those
    // still missing from the grid.
    if (std::find(std::begin(kUnlisted), std::end(kUnlisted), id) != std::end(kUnlisted) || cells_.count(id)) continue;
    pending_.emplace(key, record);
  }
  builderRounds_ = 0;
  // Starts the chain in which AddNextPartnerCell builds one cell per call and schedules itself
  // again. It is called by name, so renaming that method means changing this string as well.
  if (auto* b = self()) b->MemberCallDelayed("AddNextPartnerCell", {}, kBuilderDelay);
}

void PanelRelic::OnPanelInit() {
  auto& global = ui::GlobalStore();
  global.LocalizeLabels(gameObject(), true);
  auto load = [&](std::string_view folder, std::string_view file, std::string_view path) {
    boot::QoResourceManager::LoadImage(folder, file, w().Get<engine::ui::UITexture>(path));
  };
  load(relic::chapterFolder, relic::topBackground, "Top");
  load(relic::folder, relic::leftBackground, "LeftBackground");
  load(relic::folder, relic::composeBackground, "ComposeGroup/Background");
  load(relic::folder, relic::dressBackground, "EquipGroup/Background");
  load(relic::folder, relic::dressLight, "EquipGroup/Light");
  load(image::items, relic::moneyIcon, "ComposeGroup/Money/Icon");
  // The three tabs switch the view when turned on.
  if (auto* tabs = w().At("Tabs"))
    generals::BindToggles(self(), tabs, [](int32_t i) { return "OnTab" + std::to_string(i); });
  auto* weaponTabs = w().At("ComposeGroup/WeaponTabs");
  // Collects the materials of all tabbed types for the strip, each once and in first-seen order:
  // lists 5, 6 and 6, 7 give 5, 6, 7.
  for (int32_t type : kTabbedTypes) {
    for (int32_t material : TableList(rr::FamilyOf(type), 0, rr::column::composeItemIds))
      if (std::find(stripIds_.begin(), stripIds_.end(), material) == stripIds_.end()) stripIds_.push_back(material);
    // Type 1 sits at 35 and type 3 at 105, which leaves the place at 70 empty for the untabbed
    // type 2.
    if (weaponTabs)
      Call(ui::QoScirptBehaviour::NewInstance(relic::OneWeaponName, weaponTabs,
                                              {0, kTabSpacing * static_cast<float>(type), 0}),
           "SetData", {Value(type)});
  }
  if (auto* strip = w().At("ComposeGroup/Strip")) {
    for (int32_t material : stripIds_)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(relic::OneItemCost, strip, {0, 0, 0})) {
        Call(cell, "SetData", {Value(material)});
        // Kept by material id so that ShowComposeTab can refresh the strip cells each time the
        // compose view opens.
        strip_[material] = engine::Handle<ui::QoScirptBehaviour>(cell);
      }
    if (auto* grid = strip->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
  }
  // The compose view: one result cell, then the cells of the longest material list of any family.
  if (auto* area = w().At("ComposeGroup/Area"); area && area->children().empty()) {
    size_t most = 0;
    for (int32_t type = 1; type <= kWeaponTypes; ++type)
      most = std::max(most, TableList(rr::FamilyOf(type), 0, rr::column::composeItemIds).size());
    // The result cell has to be created before the material cells, since ShowCompose takes index 0
    // as the result and the rest as materials.
    ui::QoScirptBehaviour::NewInstance(relic::OneItemCost, area, {0, 70, 0});
    // Centres the row around 0 with cells 110 apart: for three materials, left is -110 and the
    // cells stand at -110, 0 and 110.
    const float left = -55.0f * static_cast<float>(most - 1);
    for (size_t i = 0; i < most; ++i)
      ui::QoScirptBehaviour::NewInstance(relic::OneItemCost, area, {left + 110.0f * static_cast<float>(i), -50, 0});
  }
  if (auto* b = self()) b->MemberCallDelayed("Init", {}, 0);
}

// The id goes into the global store as well as the member, because Refresh looks at the store to
// decide whether a general has been selected.
void PanelRelic::SelectPartner(int32_t id) {
  if (id == selected_) return;
  selected_ = id;
  ui::GlobalStore().SetInt(store::selectedPartnerId, id);
  ShowTab();
}

void PanelRelic::OnTab(int32_t tab, bool on) {
  // The toggle being switched off reports here too; ignoring it keeps one tab change from
  // redrawing the view twice.
  if (!on) return;
  tab_ = std::clamp(tab, 0, 2);
  ShowTab();
}

// The equip and strengthen views share DressGroup, so it shows for both, while their own groups
// show for one tab each.
void PanelRelic::ShowGroups() {
  w().Show("ComposeGroup", tab_ == kCompose);
  w().Show("DressGroup", tab_ != kCompose);
  w().Show("EquipGroup", tab_ == kEquip);
  w().Show("StrengthenGroup", tab_ == kStrengthen);
}

void PanelRelic::ShowTab() {
  ShowGroups();
  // With nothing selected, the first queued general in key order becomes the selection. This must
  // come before the dots and the weapon type, which both depend on the id.
  if (selected_ == 0 && !pending_.empty())
    if (auto* first = net::AsRecord(pending_.begin()->second)) {
      selected_ = first->GetInt(gk::partnerId, 0);
      ui::GlobalStore().SetInt(store::selectedPartnerId, selected_);
    }
  ShowTabDots();
  // If the general isn't found, the weapon type keeps its previous value.
  if (generals::General(selected_))
    weaponType_ = ui::GlobalStore().GetCsvInt(gk::ST_Char, std::to_string(selected_), "weaponType").value_or(0);
  switch (tab_) {
    case kCompose:
      ShowComposeTab();
      break;
    case kEquip:
      ShowEquipTab();
      break;
    default:
      ShowStrengthenTab();
  }
}

// Redraws just the recipe; the cells gathered by ShowComposeTab and the strip stay as they are.
void PanelRelic::SelectWeaponType(int32_t type) {
  if (type == weaponType_) return;
  weaponType_ = type;
  ShowCompose();
}

// Each flag's key is the hint name followed by the general's id, so the dots belong to the
// selected general and must be redrawn when the selection changes.
void PanelRelic::ShowTabDots() {
  const std::string id = std::to_string(selected_);
  w().Show("Tabs/Compose/Dot", generals::NetworkFlag(std::string(rr::hint::relicComposeHint) + id));
  w().Show("Tabs/Equip/Dot", generals::NetworkFlag(std::string(rr::hint::relicEquipHint) + id));
  w().Show("Tabs/Strengthen/Dot", generals::NetworkFlag(std::string(rr::hint::relicStrengthenHint) + id));
}

void PanelRelic::RefreshPartnerDots() {
  for (auto& [id, cell] : cells_) Call(cell.Get(), "ShowRelicDot");
}

void PanelRelic::Refresh() {
  if (ui::GlobalStore().GetInt(store::selectedPartnerId, 0) == 0) {
    // The count rises before the test, so 300 calls reschedule themselves and the 301st gives up.
    // The reset gives a later Refresh its full number of tries.
    if (++refreshRounds_ > kRefreshRounds) {
      core::Logger::LogWarning("PanelRelic.Refresh: no general was selected; the dots stay as they are");
      refreshRounds_ = 0;
      return;
    }
    if (auto* b = self()) b->MemberCallDelayed("Refresh", {}, 0);
    return;
  }
  refreshRounds_ = 0;
  RefreshPartnerDots();
}

// Builds one cell per call and reschedules itself, spreading the work instead of making the whole
// list at once. When the queue is empty, or there is no grid, it finishes with the dots and the
// scroll position.
void PanelRelic::AddNextPartnerCell() {
  auto* grid = w().Get<engine::ui::UIGrid>("Generals/Clip/Grid");
  if (pending_.empty() || !grid) {
    RefreshPartnerDots();
    // Scrolls only when more than four cells exist and the selected one lies beyond the fourth:
    // position 6 of 12 sets the bar to 0.5, position 3 sets it to 0.
    if (cellsMade_ > 4)
      if (auto* bar = w().Get<engine::ui::UIScrollBar>("Generals/ScrollBar"))
        bar->SetValue(selectedPosition_ > 4 ? static_cast<float>(selectedPosition_) / static_cast<float>(cellsMade_)
                                            : 0.0f);
    if (auto* clip = w().Get<engine::ui::Panel>("Generals/Clip")) {
      auto offset = clip->clipOffset();
      offset.x = 0;
      clip->SetClipOffset(offset);
    }
    return;
  }
  // Takes copies of the key and record. References into the map would dangle after the erase on
  // the next line.
  auto [key, record] = *pending_.begin();
  pending_.erase(pending_.begin());
  auto* r = net::AsRecord(record);
  const int32_t id = r ? r->GetInt(gk::partnerId, 0) : 0;
  if (auto* cell = MakeGeneralCell(grid->gameObject(), key, record)) {
    cells_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
    ++cellsMade_;
    if (id == selected_)
      if (auto* toggle = cell->gameObject()->GetComponent<engine::ui::UIToggle>()) toggle->Set(true, false);
  }
  grid->Reposition();
  if (auto* b = self()) b->MemberCallDelayed("AddNextPartnerCell", {}, 0);
  // The position counts from 1, as cellsMade_ already includes this cell.
  if (id == selected_) selectedPosition_ = cellsMade_;
}

void PanelRelic::ShowComposeTab() {
  composeCells_.clear();
  for (auto* cell : generals::ScriptChildren(w().At("ComposeGroup/Area")))
    if (cell->gameObject()->activeSelf()) composeCells_.emplace_back(cell);
  ShowCompose();
  for (auto& [id, cell] : strip_) Call(cell.Get(), "Refresh");
}

// Stores the recipe of the current weapon type in members as it draws. CanCompose reads those
// members, so they have to be set before it is asked.
void PanelRelic::ShowCompose() {
  auto& global = ui::GlobalStore();
  const int32_t family = rr::FamilyOf(weaponType_);
  w().Text("ComposeGroup/Title", global.GetMsg(std::string(relic::msg::weaponName) + std::to_string(weaponType_)));
  if (!composeCells_.empty())
    Call(composeCells_[0].Get(), "SetItem", {Value(TableInt(family, 1, rr::column::item_id))});
  // The materials, their numbers and the price come from the family's level 0 row, whereas the
  // result shown above is the item of its level 1 row.
  composeIds_ = TableList(family, 0, rr::column::composeItemIds);
  composeNums_ = TableList(family, 0, rr::column::composeItemNums);
  composeMoney_ = TableInt(family, 0, rr::column::composeMoney);
  w().Text("ComposeGroup/Money/Value", std::to_string(composeMoney_));
  // Cell i shows material i - 1, as cell 0 is the result. With two materials and four cells, cells
  // 1 and 2 are filled and cell 3 is hidden.
  for (size_t i = 1; i < composeCells_.size(); ++i) {
    auto* cell = composeCells_[i].Get();
    if (!cell) continue;
    const bool used = i - 1 < composeIds_.size();
    cell->gameObject()->SetActive(used);
    if (used)
      Call(cell, "SetItemNeed",
           {Value(composeIds_[i - 1]), Value(generals::At(composeNums_, static_cast<int32_t>(i - 1)))});
  }
  const bool can = CanCompose();
  auto* button = w().At("ComposeGroup/ComposeButton");
  // Disabling the collider stops the button from taking clicks; the tint below only shows that
  // state.
  if (auto* box = button ? button->GetComponent<engine::ui::BoxCollider>() : nullptr) box->SetEnabled(can);
  if (button)
    for (auto* sprite : button->GetComponentsInChildren<engine::ui::UISprite>(true))
      sprite->SetColor(can ? kWhite : kBlack);
}

// Besides answering, this colours the price, but only once the materials suffice. Holding exactly
// the needed number or exactly the price is enough.
bool PanelRelic::CanCompose() {
  if (!AnyItems()) return false;
  for (size_t i = 0; i < composeIds_.size(); ++i)
    if (Held(composeIds_[i]) < generals::At(composeNums_, static_cast<int32_t>(i))) return false;
  w().Color("ComposeGroup/Money/Value", kWhite);
  if (generals::AccountInt(rules::account::money) >= composeMoney_) return true;
  w().Color("ComposeGroup/Money/Value", kRed);
  return false;
}

// Checks again at the click, since items or money may have changed after the button was drawn. The
// request carries the family, not the weapon type.
void PanelRelic::OnCompose() {
  if (CanCompose()) generals::CallProcessNetwork("SendComposeRelic", {Value(rr::FamilyOf(weaponType_))});
}

void PanelRelic::ToggleOverlay() {
  if (!overlayShown_) w().Show("Overlay", true);
  overlayShown_ = !overlayShown_;
}

// The flag is cleared together with the widget, so the next ToggleOverlay shows the overlay again.
void PanelRelic::HideOverlay() {
  w().Show("Overlay", false);
  overlayShown_ = false;
}

// The relic catalogue: every family's relic with what the player holds of it.
void PanelRelic::OpenExtraPanel() {
  generals::ShowOn(home::MainLayer(), relic::PanelRelicCatalogue, {0, 0, -600});
}

void PanelRelic::Close() {
  // The panel is built anew on every opening.
  ui::QoScirptBehaviour::CloseHotUpdatePanel(relic::PanelRelic, true);
}

}  // namespace game::gear
