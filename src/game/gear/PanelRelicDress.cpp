// The relic panel's relic list (the rows of the selected general's weapon type) and its equip and strengthen views.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/gear/GearKeys.h"
#include "game/gear/PanelRelic.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"

namespace game::gear {

using core::Value;
namespace rr = rules::relic;
namespace gk = rules::general;

namespace {

// Sorts the held relics into one map per weapon type, keeps a list row per relic uid, and fills
// the equip and strengthen views. Opening either tab rebuilds maps and rows, resets the scroll,
// then chooses the worn relic or a free one; a click on a row comes in through ShowRelic, which
// goes by the open tab. The relic on view is kept as equipRelic_ or strengthenRelic_, and the
// buttons send that record's uid over the network. Everything here depends on weaponType_ and
// selected_, so both must be set before a tab is drawn.
constexpr engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};
// Where the relic grid stands on each tab, and where the list returns to.
constexpr engine::Vector3 kEquipGridPosition{0, 172, 0}, kStrengthenGridPosition{0, 172, 0}, kListPosition{0, 0, 0};
constexpr float kMaterialScale = 0.6f, kStrengthenLockout = 1.5f;

net::DynNetObject* Record(const Value& v) {
  return net::AsRecord(v);
}
// Gives 0 both for an unknown general and for one without an entry; the callers read 0 as nothing
// worn.
int32_t WornUid(int32_t general) {
  auto* record = generals::General(general);
  return record ? record->GetMapInt(rr::kGeneralEntries, rr::wornUidEntry, 0) : 0;
}
std::string ItemText(int32_t itemId, std::string_view column) {
  return itemId != 0 ? ui::GlobalStore().GetCsvString(gk::ST_Item, std::to_string(itemId), column) : std::string();
}
// A missing row or cell comes back as an empty list, so callers check sizes instead of testing for
// absence.
std::vector<int32_t> RowList(int32_t family, int32_t level, std::string_view column) {
  return ui::GlobalStore()
      .GetCsvIntList(rr::ST_Relic, rr::RowKey(family, level), column)
      .value_or(std::vector<int32_t>{});
}
// The attribute text of the type followed by the value, for attribute `i` of row (family, level); empty when the
// row lists fewer.
std::string AttributeLine(int32_t family, int32_t level, size_t i) {
  // The two lists are paired by index. With types {3, 5} and values {40, 12}, i = 1 gives the
  // message of attribute 5 followed by 12. Both sizes are checked, so an uneven row gives an empty
  // line instead of a read past the end.
  const auto types = RowList(family, level, rr::column::attribTypes);
  const auto values = RowList(family, level, rr::column::attribValues);
  if (i >= types.size() || i >= values.size()) return {};
  return ui::GlobalStore().GetMsg(std::string(relic::msg::attribute) + std::to_string(types[i])) +
         std::to_string(values[i]);
}
std::string BuffText(int32_t family, int32_t level) {
  auto& global = ui::GlobalStore();
  const int32_t buff = global.GetCsvInt(rr::ST_Relic, rr::RowKey(family, level), rr::column::buffId).value_or(0);
  return buff != 0 ? global.GetCsvString(rr::ST_Buff, std::to_string(buff), rr::buffDesc) : std::string();
}
// The name of a relic item, with "+" and the level above level 0.
std::string NameWithLevel(int32_t itemId, int32_t level) {
  std::string name = ItemText(itemId, "name");
  if (level > 0) name += "+" + std::to_string(level);
  return name;
}

}  // namespace

// Types count from 1 and the array from 0: type 1 reads relics_[0] and type 7 relics_[6]. An item
// without a weapon type has type 0 and gets null, so callers must test the result.
const std::map<int64_t, Value>* PanelRelic::RelicsOf(int32_t type) const {
  return type >= 1 && type <= kWeaponTypes ? &relics_[static_cast<size_t>(type - 1)] : nullptr;
}

// Collects the material cells already standing in the panel so that StrengthenMaterials reuses
// them. This has to come before ShowTab, or a strengthen view drawn there would add cells beside
// the existing ones.
void PanelRelic::Init() {
  SortRelicsByType();
  materialCells_.clear();
  for (auto* cell : generals::ScriptChildren(w().At("StrengthenGroup/Block/Materials")))
    materialCells_.emplace_back(cell);
  // The tab shown before the panel was set up is drawn again now its cells exist.
  ShowTab();
}

// Clears the maps before looking at the store, so a missing store leaves them empty and not stale.
// Values that are no record, or whose item has no weapon type, are left out.
void PanelRelic::SortRelicsByType() {
  for (auto& map : relics_) map.clear();
  Value store = ui::GlobalStore().GetObject(protocol::store::RelicMap, Value());
  if (!store.IsMap()) return;
  for (const auto& [key, value] : store.AsMap()) {
    auto* r = Record(value);
    const int32_t type = r ? TypeOfItem(r->GetInt(rr::field::itemId, 0)) : 0;
    if (type >= 1 && type <= kWeaponTypes) relics_[static_cast<size_t>(type - 1)][r->GetInt(rr::field::uid, 0)] = value;
  }
}

// Brings the rows in line with the map of the current weapon type; SortRelicsByType must have
// filled it. Rows are found by uid and hidden, not destroyed, when their relic is gone or of
// another type, so switching back reuses them.
void PanelRelic::RefreshRelicRows() {
  const auto* current = RelicsOf(weaponType_);
  for (auto& [uid, row] : rows_) {
    auto* cell = row.Get();
    if (!cell) continue;
    const Value* relic = nullptr;
    if (current)
      if (auto it = current->find(uid); it != current->end()) relic = &it->second;
    // Activation comes before SetData because the row's SetData sets the active state again from
    // its own order and may hide the row. The other way round, this line would bring it back.
    cell->gameObject()->SetActive(relic != nullptr);
    if (relic) cell->MemberCall("SetData", std::span<const Value>(relic, 1));
  }
  auto* grid = w().Get<engine::ui::UIGrid>("DressGroup/RelicList/Clip/Grid");
  if (current && grid)
    for (const auto& [uid, relic] : *current) {
      if (rows_.count(uid)) continue;
      auto* row = ui::QoScirptBehaviour::NewInstance(relic::OneDressItem, grid->gameObject(), {0, 0, 0});
      if (!row) continue;
      if (auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>())
        toggle->SetRadioButtonRoot(grid->gameObject());
      row->MemberCall("SetData", std::span<const Value>(&relic, 1));
      rows_[uid] = engine::Handle<ui::QoScirptBehaviour>(row);
    }
  // Laid out last, after rows have been hidden, renamed and added.
  if (grid) grid->Reposition();
}

void PanelRelic::RebuildRelicList() {
  SortRelicsByType();
  RefreshRelicRows();
  ShowTabDots();
}

// Rows do not know which tab is open, so they hand their relic here. On the compose tab neither
// test matches and the click has no effect.
void PanelRelic::ShowRelic(const Value& relic) {
  if (tab_ == kEquip) ShowEquipRelic(relic);
  if (tab_ == kStrengthen) ShowStrengthenRelic(relic);
}

// Gives the uid of the free relic with the highest level, not the level itself, and 0 when there
// is none. Relics with a wearer are passed over. With free uids 11 at level 2, 15 at level 4 and
// 19 at level 4 the result is 15: the map runs by ascending uid and a tie does not displace the
// earlier one.
int32_t PanelRelic::GetMaxLV(int32_t type) const {
  const auto* map = RelicsOf(type);
  int32_t best = 0, bestLevel = 0;
  if (!map) return 0;
  for (const auto& [uid, relic] : *map) {
    auto* r = Record(relic);
    if (!r || r->GetInt(rr::field::partnerId, 0) != 0) continue;
    const int32_t level = r->GetInt(rr::field::level, 0);
    // The test for 0 lets the first free relic in even at level 0, where the strict comparison
    // alone would refuse it.
    if (best == 0 || level > bestLevel) {
      best = static_cast<int32_t>(uid);
      bestLevel = level;
    }
  }
  return best;
}

// The clip's position and the panel's clip offset go back together; resetting just one would leave
// the rows shifted against the visible window.
void PanelRelic::ResetRelicScroll() {
  if (auto* clip = w().At("DressGroup/RelicList/Clip")) {
    if (auto* view = clip->GetComponent<engine::ui::UIScrollView>()) view->ResetPosition();
    clip->SetLocalPosition(kListPosition);
    if (auto* panel = clip->GetComponent<engine::ui::Panel>()) {
      auto offset = panel->clipOffset();
      offset.x = 0;
      offset.y = 0;
      panel->SetClipOffset(offset);
    }
  }
}

// Steps 2..4 of both tabs: the worn relic, else the best free one, shown and its row ticked.
void PanelRelic::ShowRelicInList(int32_t type, Tab tab) {
  const auto* map = RelicsOf(type);
  auto show = [&](const Value& relic) {
    if (tab == kEquip)
      ShowEquipRelic(relic);
    else
      ShowStrengthenRelic(relic);
  };
  // A reference, so the assignments below land in the field of the tab being drawn. It must be set
  // before show runs, since ShowEquipRelic reads equipUid_ to light the view and show its button.
  int32_t& chosen = tab == kEquip ? equipUid_ : strengthenUid_;
  if (!map || map->empty()) {
    chosen = 0;
    show(Value());
    return;
  }
  const int32_t worn = WornUid(selected_);
  // A worn relic wins over a free one whatever their levels.
  chosen = worn != 0 ? worn : GetMaxLV(type);
  auto it = chosen != 0 ? map->find(chosen) : map->end();
  if (it == map->end()) {
    chosen = 0;
    show(Value());
    return;
  }
  show(it->second);
  if (auto rowIt = rows_.find(chosen); rowIt != rows_.end())
    if (auto* row = rowIt->second.Get())
      if (auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>()) toggle->Set(true, false);
}

// The rebuild has to come before the choice, which looks the relic up in the fresh maps and ticks
// one of the rows.
void PanelRelic::ShowEquipTab() {
  RebuildRelicList();
  equipUid_ = 0;
  if (auto* grid = w().At("DressGroup/RelicList/Clip/Grid")) grid->SetLocalPosition(kEquipGridPosition);
  ResetRelicScroll();
  ShowRelicInList(weaponType_, kEquip);
}

// strengthenUid_ needs no reset here, because ShowRelicInList assigns it on every path.
void PanelRelic::ShowStrengthenTab() {
  RebuildRelicList();
  if (auto* grid = w().At("DressGroup/RelicList/Clip/Grid")) grid->SetLocalPosition(kStrengthenGridPosition);
  ResetRelicScroll();
  ShowRelicInList(weaponType_, kStrengthen);
}

// Draws a relic, or clears the view when given an empty value: without a record the item id and
// level fall to 0 and the texts go blank. The value is stored first because SetEquipButton and the
// network calls read equipRelic_.
void PanelRelic::ShowEquipRelic(const Value& relic) {
  equipRelic_ = relic;
  auto* r = Record(relic);
  const int32_t itemId = r ? r->GetInt(rr::field::itemId, 0) : 0, level = r ? r->GetInt(rr::field::level, 0) : 0;
  const int32_t family = rr::FamilyOf(TypeOfItem(itemId));
  w().Text("EquipGroup/Plate/Attr0", r ? AttributeLine(family, level, 0) : std::string());
  w().Text("EquipGroup/Plate/Attr1", r ? AttributeLine(family, level, 1) : std::string());
  w().Text("EquipGroup/Plate/Buff", r ? BuffText(family, level) : std::string());
  LoadRelicIcon(w().Get<engine::ui::UITexture>("EquipGroup/Icon"), itemId, true);
  // Goes by the tab's choice, not by the relic passed in: while equipUid_ is 0 the backdrop is
  // black and the action button hidden.
  const bool chosen = equipUid_ >= 1;
  for (std::string_view p : {"EquipGroup/Background", "EquipGroup/Light"})
    if (auto* t = w().Get<engine::ui::UITexture>(p)) t->SetColor(chosen ? kWhite : kBlack);
  w().Show("EquipGroup/ActionButton", chosen);
  const std::string name = NameWithLevel(itemId, level);
  w().Text("EquipGroup/Name", name);
  w().Text("EquipGroup/Plate/Name", name);
  PaintRelicStars(w().At("EquipGroup/Stars"), level);
  SetEquipButton();
}

// Compares the shown relic with the worn one. With uid 7 worn, showing 7 gives the demount look
// and showing 9 the replace look; with nothing worn the dress look stays. The look is also stored
// in equipButton_, from which OnEquipAction picks the action, so the picture and the click agree.
void PanelRelic::SetEquipButton() {
  const int32_t worn = WornUid(selected_);
  auto* shown = Record(equipRelic_);
  const int32_t uid = shown ? shown->GetInt(rr::field::uid, 0) : 0;
  std::string_view look = relic::dressLook, caption = relic::msg::dressCaption;
  // The test for 0 keeps an empty view, whose uid is 0, from matching a general who wears nothing.
  if (worn != 0 && uid == worn) {
    look = relic::demountLook;
    caption = relic::msg::demountCaption;
  } else if (worn != 0) {
    look = relic::replaceLook;
    caption = relic::msg::replaceCaption;
  }
  equipButton_ = std::string(look);
  if (auto* sprite = w().Get<engine::ui::UISprite>("EquipGroup/ActionButton")) sprite->SetSpriteName(equipButton_);
  w().Text("EquipGroup/ActionButton/ActionButtonText", ui::GlobalStore().GetMsg(caption));
}

// One button serves three actions. While equipButton_ is still empty a click falls through to
// OnEquip, which sends nothing without a record.
void PanelRelic::OnEquipAction() {
  if (equipButton_ == relic::demountLook)
    OnRemove();
  else if (equipButton_ == relic::replaceLook)
    OnReplace();
  else
    OnEquip();
}

// The last argument tells putting on (1) from taking off (0); OnRemove sends the same message with
// 0. Nothing is redrawn here.
void PanelRelic::OnEquip() {
  if (auto* r = Record(equipRelic_))
    generals::CallProcessNetwork("SendEquipRelic", {Value(selected_), Value(r->GetInt(rr::field::uid, 0)), Value(1)});
}
void PanelRelic::OnReplace() {
  OnEquip();
}
void PanelRelic::OnRemove() {
  if (auto* r = Record(equipRelic_))
    generals::CallProcessNetwork("SendEquipRelic", {Value(selected_), Value(r->GetInt(rr::field::uid, 0)), Value(0)});
}

// Shows one cell per material, with ids and nums paired by index. Surplus cells are hidden and
// kept: going from a row of three materials to a row of one leaves two inactive for later use.
void PanelRelic::StrengthenMaterials(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums) {
  auto* grid = w().At("StrengthenGroup/Block/Materials");
  if (!grid) return;
  // The cells are made once and reused; a row listing more materials than there are cells adds the missing ones.
  for (size_t i = materialCells_.size(); i < ids.size(); ++i)
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(relic::OneItemCost, grid, {0, 0, 0},
                                                        {kMaterialScale, kMaterialScale, 1}))
      materialCells_.emplace_back(cell);
  for (size_t i = 0; i < materialCells_.size(); ++i) {
    auto* cell = materialCells_[i].Get();
    if (!cell) continue;
    cell->gameObject()->SetActive(i < ids.size());
    if (i < ids.size()) {
      Value args[] = {Value(ids[i]), Value(generals::At(nums, static_cast<int32_t>(i)))};
      cell->MemberCall("SetItemNeed", args);
    }
  }
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->Reposition();
}

// Has three states: no relic hides the block and the info, a relic below the top level shows
// materials, chance, money and next values, and one at the top level shows the mark in place of
// the block.
void PanelRelic::ShowStrengthenRelic(const Value& relic) {
  strengthenRelic_ = relic;
  auto* r = Record(relic);
  const int32_t itemId = r ? r->GetInt(rr::field::itemId, 0) : 0, level = r ? r->GetInt(rr::field::level, 0) : 0;
  const int32_t family = rr::FamilyOf(TypeOfItem(itemId));
  generals::CallProcessNetwork("SetRelicFrame",
                               {Value::Weak(w().Get<engine::ui::UISprite>("StrengthenGroup/Frame")), Value(level)});
  LoadRelicIcon(w().Get<engine::ui::UITexture>("StrengthenGroup/Icon"), itemId, true);
  w().Text("StrengthenGroup/Name", r ? NameWithLevel(itemId, level) : std::string());
  PaintRelicStars(w().At("StrengthenGroup/Stars"), level);
  const bool top = r && level >= rr::kTopLevel;
  w().Show("StrengthenGroup/TopMark", top);
  w().Show("StrengthenGroup/Block", r && !top);
  w().Show("StrengthenGroup/Info", r != nullptr);
  // Blanked up front because only the branch below the top level writes it; otherwise the previous
  // relic's text would stay.
  w().Text("StrengthenGroup/Next", "");
  auto& global = ui::GlobalStore();
  if (r && !top) {
    StrengthenMaterials(RowList(family, level, rr::column::strongItemIds),
                        RowList(family, level, rr::column::strongItemNums));
    const auto row = rr::RowKey(family, level);
    // Whole-number division drops the rest, so a table value of 7550 is shown as 75.
    const int32_t chance = global.GetCsvInt(rr::ST_Relic, row, rr::column::probability).value_or(0) / 100;
    w().Text("StrengthenGroup/Block/Chance",
             generals::Format(global.GetMsg(relic::msg::chance), {std::to_string(chance)}));
    w().Text("StrengthenGroup/Block/Money/Value",
             std::to_string(global.GetCsvInt(rr::ST_Relic, row, rr::column::strongMoney).value_or(0)));
    // Reads the row of level + 1, which is why it stays inside the branch below the top level.
    const auto next = RowList(family, level + 1, rr::column::attribValues);
    const std::string caption = global.GetMsg(relic::msg::nextLevel);
    w().Text("StrengthenGroup/Next", caption + std::to_string(generals::At(next, 0)) + "\n\n" + caption +
                                         std::to_string(generals::At(next, 1)));
  }
  if (r) {
    w().Text("StrengthenGroup/Info/Attr", AttributeLine(family, level, 0) + "\n\n" + AttributeLine(family, level, 1));
    w().Text("StrengthenGroup/Info/Buff", BuffText(family, level));
    w().Text("StrengthenGroup/Info/Desc",
             global.GetCsvString(rr::ST_Relic, rr::RowKey(family, level), rr::column::dec));
  } else {
    for (std::string_view p : {"StrengthenGroup/Info/Attr", "StrengthenGroup/Info/Buff", "StrengthenGroup/Info/Desc"})
      w().Text(p, "");
  }
}

// Turns the button's collider off before sending, so a second click cannot send again at once. It
// comes back after a fixed delay, not on an answer. The delayed call finds EnableStrengthenButton
// by its registered name, so renaming it means changing both places.
void PanelRelic::OnStrengthen() {
  auto* r = Record(strengthenRelic_);
  if (!r) return;
  if (auto* box = w().Get<engine::ui::BoxCollider>("StrengthenGroup/Block/StrengthenButton")) box->SetEnabled(false);
  generals::CallProcessNetwork("SendUpgradeRelic", {Value(r->GetInt(rr::field::uid, 0)), Value(0)});
  if (auto* b = self()) b->MemberCallDelayed("EnableStrengthenButton", {}, kStrengthenLockout);
}

void PanelRelic::EnableStrengthenButton() {
  if (auto* box = w().Get<engine::ui::BoxCollider>("StrengthenGroup/Block/StrengthenButton")) box->SetEnabled(true);
}

}  // namespace game::gear
