// The development panel's material cells OneEquipChoice (chosen experience items, or the cost of a step) and the
// experience picker PanelEquipMaterialSelect with its unit cells OneExpItem.
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/gear/GearKeys.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/EquipRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace eq = rules::equip;
namespace es = protocol::equipstore;

namespace {

// The item's quality follows this prefix directly, so an item of quality 4 gets the sprite name
// "kuang4".
constexpr std::string_view kBorderPrefix = "kuang";
// The item's useValue is appended without a space: a value of 50 shows as "EXP +50".
constexpr std::string_view kExpPrefix = "EXP +";
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// The item table is keyed by the id written as text, so each lookup converts the number first.
std::string ItemText(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvString("ST_Item", std::to_string(item), column);
}
// A missing row or number reads as 0, so an item without a useValue adds no experience to the
// picker's total, and one without a quality gets the border "kuang0".
int32_t ItemInt(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvInt("ST_Item", std::to_string(item), column).value_or(0);
}
std::string BorderOf(int32_t item) {
  return std::string(kBorderPrefix) + std::to_string(ItemInt(item, "quality"));
}
// A null texture is passed over, as null widgets are in Paint and ShowWidget, so a template that
// lacks one part still fills its others.
void LoadIcon(engine::ui::UITexture* texture, int32_t item) {
  if (texture) boot::QoResourceManager::LoadImage(image::items, ItemText(item, "icon"), texture);
}
void Paint(engine::ui::Widget* widget, const engine::render::Color& color) {
  if (widget) widget->SetColor(color);
}
// This switches the widget's whole game object, not only its drawing, so whatever hangs below that
// object goes with it.
void ShowWidget(engine::ui::Widget* widget, bool shown) {
  if (widget && widget->gameObject()) widget->gameObject()->SetActive(shown);
}
// The development panel while it is shown, else null.
ui::QoScirptBehaviour* ShownDevelopPanel() {
  // Being shown is tested before the lookup, so a development panel that is loaded but hidden
  // counts as absent. Nothing is then read from it or handed to it.
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelPartnerDevelop)) return nullptr;
  return ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelPartnerDevelop);
}
// The answer 0 means either that slot 0 is selected or that the panel is not shown. A caller that
// must tell these apart has to ask ShownDevelopPanel itself, as OnPanelShow does.
int32_t DevelopSlot() {
  auto* panel = ShownDevelopPanel();
  return panel ? panel->GetInt(std::string(es::selectedSlot), 0) : 0;
}
// The held units of the slot's experience items (item id -> count above 0).
std::map<int32_t, int32_t> HeldMaterials(int32_t slot) {
  std::map<int32_t, int32_t> held;
  // Without an item map in the store the fallback is an empty Value, which is no map, and the
  // result is simply empty.
  Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
  if (!items.IsMap()) return held;
  for (const auto& [key, value] : items.AsMap())
    if (auto* item = net::AsRecord(value)) {
      // The id comes from the record's own itemId field; the key of the store's map is not used.
      const int32_t id = item->GetInt("itemId", 0), count = item->GetInt(protocol::field::count, 0);
      // Only materials that feed this slot pass. The count is assigned, not added, so the result
      // holds one number per item id.
      if (count > 0 && eq::FeedsSlot(id, slot)) held[id] = count;
    }
  return held;
}
// The development panel's choice as stored: a map of whole numbers, anything else read as no choice.
std::map<int32_t, int32_t> StoredChoice() {
  std::map<int32_t, int32_t> chosen;
  Value stored = ui::GlobalStore().GetObject(es::chosenEquipMaterials, Value());
  if (!stored.IsMap()) return chosen;
  for (const auto& [key, value] : stored.AsMap()) {
    const auto count = net::DynNetObject::ToInt(value);
    // One bad entry drops the whole choice, including entries already read. With a good entry of 2
    // units followed by one whose key is text, the result is empty and not a choice of 2, so the
    // picker never opens on half a choice.
    if (!key.IsInt() || !count) {
      core::Logger::LogWarning("PanelEquipMaterialSelect: the stored choice holds a malformed entry; opened empty");
      return {};
    }
    chosen[static_cast<int32_t>(key.AsInt())] = *count;
  }
  return chosen;
}
// The item goes to the panel as an argument, the wanted count through the global store. The count
// is written whether or not the panel could be opened.
void OpenItemSourceFor(int32_t item, int32_t wanted) {
  if (auto* source = ui::QoScirptBehaviour::ShowHotUpdatePanel(key::PanelItemSource, home::PopLayer())) {
    // The span only points at this local value, which therefore has to live until the call
    // returns.
    Value arg(item);
    source->MemberCall("ShowItem", std::span<const Value>(&arg, 1));
  }
  ui::GlobalStore().SetInt(es::itemSourceWantCount, wanted);
}

}  // namespace

// A material cell: the experience items chosen for a special slot (material mode), or what a step costs against
// what is held (cost mode).
class OneEquipChoice : public ui::PanelBase {
  // The indices count within separate widget lists (sprites, labels, textures), which is why 0
  // occurs several times. They must follow the order of those lists in the cell's template.
  static constexpr size_t kBorderSprite = 0, kPlusSprite = 1, kCountLabel = 0, kIconTexture = 0;

 public:
  // Sets material mode. A count below 1 makes the empty look: no icon, black border and the plus
  // sign. Any other count shows the icon in full colour without the plus.
  void SetItem(int32_t item, int32_t count) {
    itemId_ = item;
    count_ = count;
    costMode_ = false;
    auto* icon = Icon();
    // This branch leaves the border's sprite name as it was and only darkens it, so a reused cell
    // keeps the frame of its former item.
    if (count < 1) {
      ShowWidget(icon, false);
      Paint(Border(), kBlack);
      ShowWidget(Plus(), true);
    } else {
      SetBorder(item);
      ShowWidget(Plus(), false);
      ShowWidget(icon, true);
      LoadIcon(icon, item);
      // The colour is set again because SetCost may have painted the same cell black before.
      Paint(icon, kWhite);
      Paint(Border(), kWhite);
    }
    SetLabel(kCountLabel, std::to_string(count));
  }
  // Sets cost mode. The cell looks available when the held count reaches the needed one; otherwise
  // icon and border go black and the plus invites a click for the item's sources.
  void SetCost(int32_t item, int32_t needed) {
    itemId_ = item;
    count_ = needed;
    costMode_ = true;
    auto* icon = Icon();
    int32_t held = 0;
    // An id below 1 means no item: plus and icon are hidden, the border is left alone and held
    // stays 0.
    if (item < 1) {
      ShowWidget(Plus(), false);
      ShowWidget(icon, false);
    } else {
      SetBorder(item);
      held = generals::ItemCount(item);
      ShowWidget(icon, true);
      LoadIcon(icon, item);
      // Equality is enough: 5 held for 5 needed shows white, 4 held for 5 shows black with the
      // plus.
      const bool enough = held >= needed;
      ShowWidget(Plus(), !enough);
      Paint(icon, enough ? kWhite : kBlack);
      Paint(Border(), enough ? kWhite : kBlack);
    }
    // Held stands before needed, so 3 of 5 reads "3/5". A step that needs nothing shows a plain
    // "0", whatever is held.
    SetLabel(kCountLabel, needed == 0 ? "0" : std::to_string(held) + "/" + std::to_string(needed));
  }
  // The setter called last decides what a click does: after SetCost it leads to the item's
  // sources, after SetItem to the picker.
  void OnPanelClick() {
    if (costMode_)
      OpenItemSource();
    else
      OpenMaterialPicker();
  }
  void OpenItemSource() {
    // A cost cell without an item ignores the click. Otherwise the needed amount travels along as
    // the wanted count.
    if (itemId_ >= 1) OpenItemSourceFor(itemId_, count_);
  }
  // The picker opens only when the selected slot takes experience items and at least one is held,
  // so it is not opened from here with nothing to pick. In the other cases a tip appears, followed
  // by the source panel.
  void OpenMaterialPicker() {
    const int32_t slot = DevelopSlot();
    if (eq::IsSpecialSlot(slot) && !HeldMaterials(slot).empty()) {
      ui::QoScirptBehaviour::ShowHotUpdatePanel(key::PanelEquipMaterialSelect, home::PopLayer(), {0, 0, 0});
      return;
    }
    generals::Tip(ui::GlobalStore().GetMsg(std::string(msg::equipAddError) + std::to_string(slot)));
    // The source panel needs one concrete item, so the first material of the slot's list stands
    // for all of them. Slot 5 has its own list; any other value uses that of slot 4.
    OpenItemSourceFor(slot == 5 ? eq::kSlot5Materials[0] : eq::kSlot4Materials[0], count_);
  }

  int32_t itemId() const { return itemId_; }
  int32_t count() const { return count_; }
  bool costMode() const { return costMode_; }

 private:
  engine::ui::UITexture* Icon() const { return ListItem<engine::ui::UITexture>(texs, kIconTexture); }
  engine::ui::UISprite* Border() const { return ListItem<engine::ui::UISprite>(sprites, kBorderSprite); }
  engine::ui::UISprite* Plus() const { return ListItem<engine::ui::UISprite>(sprites, kPlusSprite); }
  // Only the frame's sprite is chosen here. Its colour shows whether the cell is filled or
  // affordable and is painted separately by the setters.
  void SetBorder(int32_t item) const {
    if (auto* border = Border()) border->SetSpriteName(BorderOf(item));
  }

  // Before any setter has run the cell is in material mode with a count of 0.
  int32_t itemId_ = 0, count_ = 0;
  bool costMode_ = false;
};

// One held unit of an experience item in the picker; a touch ticks or unticks it.
class OneExpItem : public ui::PanelBase {
  static constexpr size_t kBorderSprite = 0, kCheckSprite = 1, kNameLabel = 0, kValueLabel = 1, kIconTexture = 0;

 public:
  // The tick is set without telling the picker, because the picker has already counted the unit in
  // its own choice when it passes the flag. Reporting it here would count the unit twice.
  void SetItem(int32_t item, bool chosen) {
    itemId_ = item;
    LoadIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), item);
    if (auto* border = ListItem<engine::ui::UISprite>(sprites, kBorderSprite)) border->SetSpriteName(BorderOf(item));
    SetLabel(kNameLabel, ItemText(item, "name"));
    SetLabel(kValueLabel, std::string(kExpPrefix) + std::to_string(ItemInt(item, "useValue")));
    SetChosen(chosen);
  }
  // The cell flips its own tick first and then reports the new state by name, so an unticked cell
  // sends "Select" and a ticked one "Deselect". With the picker not shown, only the tick changes.
  void OnPanelClick() {
    SetChosen(!chosen_);
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelEquipMaterialSelect)) return;
    if (auto* picker = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelEquipMaterialSelect)) {
      Value arg(itemId_);
      picker->MemberCall(chosen_ ? "Select" : "Deselect", std::span<const Value>(&arg, 1));
    }
  }
  // Called by the picker when it clears everything. It does not report back, since the picker has
  // already emptied its choice.
  void Deselect() { SetChosen(false); }

  int32_t itemId() const { return itemId_; }
  bool chosen() const { return chosen_; }

 private:
  // Flag and check mark change together here, so the visible tick cannot differ from what the next
  // click will toggle.
  void SetChosen(bool chosen) {
    chosen_ = chosen;
    ShowWidget(ListItem<engine::ui::UISprite>(sprites, kCheckSprite), chosen);
  }

  int32_t itemId_ = 0;
  bool chosen_ = false;
};

// The experience picker of slots 4 and 5: one cell per held unit, a frame each. It works on a copy of the
// development panel's choice and hands it over on Confirm, so a closed picker leaves nothing chosen that the
// panel's cells do not show.
class PanelEquipMaterialSelect : public ui::PanelBase {
  static constexpr size_t kCellGrid = 0, kCountLabel = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    // Old cells go before the new list is built; otherwise a picker shown again would hold the
    // units of both showings.
    ClearCells();
    chosen_.clear();
    // With the development panel hidden the choice starts empty, and slot_ keeps the value of the
    // last showing.
    if (ShownDevelopPanel()) {
      slot_ = DevelopSlot();
      chosen_ = StoredChoice();
    }
    // The list is fixed at this moment from what is held and what was chosen. Items gained while
    // the picker is open appear at its next showing.
    pending_ = eq::PickerCells(HeldMaterials(slot_), chosen_);
    next_ = 0;
    created_ = 0;
    RefreshCountLine();
    if (!pending_.empty()) AddNextCell();
  }
  // Makes one cell per call and schedules itself for the next, so a long list does not stall a
  // single frame. Progress lives in next_ and created_, which OnPanelShow must reset before the
  // chain starts.
  void AddNextCell() {
    // The chain stops when the picker hides (its object inactive) or every cell is made.
    auto* self = gameObject();
    if (next_ >= pending_.size() || !self || !self->activeInHierarchy()) {
      RefreshCountLine();
      return;
    }
    // The index moves on before the cell is made, so a cell that fails to load is skipped and not
    // tried again forever.
    const eq::PickerCell cell = pending_[next_++];
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kCellGrid);
    if (auto* made =
            grid ? ui::QoScirptBehaviour::NewInstance(key::OneExpItem, grid->gameObject(), {0, -640, -1}) : nullptr) {
      // The chosen flag comes from PickerCells, which spreads the chosen counts over the single
      // units.
      Value args[] = {Value(cell.itemId), Value(cell.chosen)};
      made->MemberCall("SetItem", args);
      // Handles are kept instead of plain pointers, and ClearAll asks each one whether its cell
      // still exists.
      cells_.emplace_back(made);
      grid->repositionNow = true;
    }
    // Attempts are counted, not successes, so the limit of kPickerCells also holds when instances
    // cannot be made.
    ++created_;
    if (created_ < static_cast<int32_t>(eq::kPickerCells) && next_ < pending_.size()) {
      // Even a delay of 0 goes through the scheduler and does not recurse, which leaves room for
      // the picker to hide between two cells.
      if (auto* self = dsb()) self->MemberCallDelayed("AddNextCell", {}, 0.0f);
      return;
    }
    RefreshCountLine();
  }
  // An item not chosen before starts from 0 through the map's default, so its first tick gives 1.
  void Select(int32_t item) {
    ++chosen_[item];
    RefreshCountLine();
  }
  void Deselect(int32_t item) {
    // A count never falls below 0. An entry that reaches 0 stays in the map and is left out when
    // the choice is handed over.
    if (auto it = chosen_.find(item); it != chosen_.end() && it->second > 0) --it->second;
    RefreshCountLine();
  }
  // The choice is passed on before the picker closes. Close alone passes nothing on, which is how
  // leaving without confirming keeps the earlier choice.
  void Confirm() {
    HandOver();
    Close();
  }
  // Unlike single ticks, clearing takes effect at once: the development panel receives two empty
  // lists without waiting for Confirm.
  void ClearAll() {
    chosen_.clear();
    for (auto& cell : cells_)
      if (auto* c = cell.Get()) c->MemberCall("Deselect");
    HandOver();
    RefreshCountLine();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelEquipMaterialSelect, false); }

  int32_t cellCount() const { return static_cast<int32_t>(cells_.size()); }
  int32_t chosenUnits(int32_t item) const {
    auto it = chosen_.find(item);
    return it == chosen_.end() ? 0 : it->second;
  }

 private:
  // The choice to the development panel (when it is shown), units left at 0 dropped.
  void HandOver() {
    auto* panel = ShownDevelopPanel();
    if (!panel) return;
    // The two lists run in parallel: position i of one is the item, position i of the other its
    // units. A choice of 2 units of item 7 and 1 of item 9 is sent as 7, 9 and 2, 1.
    Value ids = Value::MakeList(), nums = Value::MakeList();
    for (const auto& [id, count] : chosen_) {
      if (count < 1) continue;
      ids.AsList().push_back(Value(id));
      nums.AsList().push_back(Value(count));
    }
    Value args[] = {ids, nums};
    panel->MemberCall("SetMaterials", args);
  }
  void RefreshCountLine() {
    // The totals are recomputed from the whole choice each time, so there is no running sum that
    // could drift from the ticks.
    const eq::PickedTotals totals = eq::PickedTotalsOf(chosen_, [](int32_t id) { return ItemInt(id, "useValue"); });
    SetLabel(kCountLabel, generals::Format(ui::GlobalStore().GetMsg(msg::materialCountLine),
                                           {std::to_string(totals.units), std::to_string(eq::kPickerCells),
                                            std::to_string(totals.exp)}));
  }
  void ClearCells() {
    // The handles are dropped together with the cells, so cellCount starts again from 0. The
    // children are destroyed at once, which keeps the old ones out of the grid when the first new
    // cell is laid out.
    cells_.clear();
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCellGrid))
      app::Global::DestroyChildrenImmediate(grid->gameObject());
  }

  int32_t slot_ = 0, created_ = 0;
  size_t next_ = 0;
  std::map<int32_t, int32_t> chosen_;
  std::vector<eq::PickerCell> pending_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> cells_;
};

void RegisterEquipMaterials() {
  using engine::binding::ClassBinding;
  using C = OneEquipChoice;
  // The names given here are what MemberCall looks up, for example the "Select" and "Deselect" a
  // unit cell sends to the picker. Renaming one means changing the calling strings too.
  // SetRequiredItem is a second name for SetCost.
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(key::OneEquipChoice)))
      .Method("SetItem", &C::SetItem)
      .Method("SetCost", &C::SetCost)
      .Method("SetRequiredItem", &C::SetCost)
      .Method("OnPanelClick", &C::OnPanelClick)
      .Method("OpenItemSource", &C::OpenItemSource)
      .Method("OpenMaterialPicker", &C::OpenMaterialPicker)
      .Method("itemId", &C::itemId)
      .Method("count", &C::count)
      .Method("costMode", &C::costMode);
  using X = OneExpItem;
  ClassBinding<X>(ui::RegisterNativePanel<X>(std::string(key::OneExpItem)))
      .Method("SetItem", &X::SetItem)
      .Method("OnPanelClick", &X::OnPanelClick)
      .Method("Deselect", &X::Deselect)
      .Method("itemId", &X::itemId)
      .Method("chosen", &X::chosen);
  using P = PanelEquipMaterialSelect;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(key::PanelEquipMaterialSelect)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("AddNextCell", &P::AddNextCell)
      .Method("Select", &P::Select)
      .Method("Deselect", &P::Deselect)
      .Method("Confirm", &P::Confirm)
      .Method("ClearAll", &P::ClearAll)
      .Method("Close", &P::Close)
      .Method("cellCount", &P::cellCount)
      .Method("chosenUnits", &P::chosenUnits);
}

}  // namespace game::gear
