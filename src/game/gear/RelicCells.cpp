// The relic panel's cells: the relic row OneDressItem, the weapon-type tab OneWeaponName, the strengthen result
// PopupRelicStrengthen with its two OneRelicCard cards; and the registration of the relic panels.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/gear/GearKeys.h"
#include "game/gear/PanelRelic.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/RelicRules.h"
#include "net/DynNetObject.h"

namespace game::gear {

using core::Value;
namespace rr = rules::relic;
namespace gk = rules::general;

// One relic of the relic list: named by its order number so the list shows the selected general's relic first.
class OneDressItem : public ui::PanelBase {
 public:
  // Runs again on the same cell at each list refresh, so it must overwrite whatever an earlier
  // relic left. A value that is no record leaves the drawn row as it was.
  void SetData(const Value& relic) {
    BindToggle();
    record_ = relic;
    auto* r = net::AsRecord(relic);
    if (!r) return;
    itemId_ = r->GetInt(rr::field::itemId, 0);
    level_ = r->GetInt(rr::field::level, 0);
    worn_ = r->GetInt(rr::field::partnerId, 0) > 0;
    generals::CallProcessNetwork("SetRelicFrame", {Value::Weak(w().Get<engine::ui::UISprite>("Frame")), Value(level_)});
    // The order also depends on the selected general in the global store, so the same relic can
    // get another name or be hidden after a change of general; the rows have to be redrawn then.
    const rr::RowOrder order =
        rr::RowOrderOf(r->GetInt(rr::field::uid, 0), itemId_, level_, r->GetInt(rr::field::partnerId, 0),
                       ui::GlobalStore().GetInt(store::selectedPartnerId, 0));
    if (auto* self = gameObject()) {
      self->SetName(rr::RowName(order.number));
      // Overrides the active state the list gave the row just before this call.
      self->SetActive(order.shown);
    }
    // A row redrawn for the same relic item keeps its picture: a list refresh reloads none.
    if (iconItem_ != itemId_) {
      LoadRelicIcon(w().Get<engine::ui::UITexture>("Icon"), itemId_, false);
      iconItem_ = itemId_;
    }
    w().Text("Level", std::to_string(level_));
    if (auto* colour = w().Get<engine::ui::UISprite>("Colour")) colour->SetSpriteName(LevelColour(level_));
    // Any wearer counts here, not just the selected general.
    w().Show("WornMark", worn_);
    w().Show("RemoveButton", worn_);
  }
  static std::string LevelColour(int32_t level) { return std::string(rr::LevelColour(level)); }
  // A radio group reports the released toggle as well as the pressed one; dropping the off report
  // makes one pick redraw the view once. The panel is looked up by name and may not be open, hence
  // the test.
  void OnSelect(bool on) {
    if (!on) return;
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(relic::PanelRelic))
      panel->MemberCall("ShowRelic", std::span<const Value>(&record_, 1));
  }
  // Takes the relic off straight from the row, with the same message and closing 0 as the panel's
  // own OnRemove. The row keeps no general of its own, so the id comes from the global store.
  void OnRemove() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    generals::CallProcessNetwork("SendEquipRelic", {Value(ui::GlobalStore().GetInt(store::selectedPartnerId, 0)),
                                                    Value(r->GetInt(rr::field::uid, 0)), Value(0)});
  }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  // SetData runs on every refresh, so bound_ limits the binding to one time. Without a game object
  // the flag stays false and a later call can still bind.
  void BindToggle() {
    if (bound_ || !gameObject()) return;
    bound_ = true;
    generals::BindToggle(dsb(), gameObject()->GetComponent<engine::ui::UIToggle>(), "OnSelect");
  }

  Value record_;
  // iconItem_ is the item whose picture was last loaded, 0 before the first; SetData compares it
  // with itemId_ to tell whether a load is needed.
  int32_t itemId_ = 0, level_ = 0, iconItem_ = 0;
  bool worn_ = false, bound_ = false;
};

// One weapon-type tab of the compose view.
class OneWeaponName : public ui::PanelBase {
 public:
  // The type ends both the object name and the message key: type 3 gives a name and a key ending
  // in 3.
  void SetData(int32_t type) {
    type_ = type;
    if (auto* self = gameObject()) self->SetName(std::string(relic::OneWeaponName) + std::to_string(type));
    generals::PathWidgets{gameObject()}.Text(
        "Name", ui::GlobalStore().GetMsg(std::string(relic::msg::weaponName) + std::to_string(type)));
  }
  // Passes just the type number; the panel holds the selection, and the tab redraws nothing
  // itself.
  void OnSelect() {
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(relic::PanelRelic)) {
      Value type(type_);
      panel->MemberCall("SelectWeaponType", std::span<const Value>(&type, 1));
    }
  }

 private:
  int32_t type_ = 0;
};

// A relic at one level: icon, the level as stars, its two attributes.
class OneRelicCard : public ui::PanelBase {
 public:
  // The level is an argument of its own and not read from the record, because the strengthen
  // result shows one record at two levels. The record supplies only the icon; the attributes come
  // from the table row of weapon type and level.
  void SetData(const Value& relic, int32_t level, int32_t weaponType) {
    auto* r = net::AsRecord(relic);
    const int32_t itemId = r ? r->GetInt(rr::field::itemId, 0) : 0;
    generals::PathWidgets widgets{gameObject()};
    LoadRelicIcon(widgets.Get<engine::ui::UITexture>("Icon"), itemId, false);
    PaintRelicStars(widgets.At("Stars"), level);
    auto& global = ui::GlobalStore();
    const std::string row = rr::RowKey(rr::FamilyOf(weaponType), level);
    const auto types =
        global.GetCsvIntList(rr::ST_Relic, row, rr::column::attribTypes).value_or(std::vector<int32_t>{});
    const auto values =
        global.GetCsvIntList(rr::ST_Relic, row, rr::column::attribValues).value_or(std::vector<int32_t>{});
    std::string text;
    // Stops at two lines or at the end of the shorter list. Types {1, 2} with values {30, 8} give
    // two lines with a blank one between; a single entry gives no trailing gap.
    for (size_t i = 0; i < 2 && i < types.size() && i < values.size(); ++i) {
      if (i > 0) text += "\n\n";
      text += global.GetMsg(std::string(relic::msg::attribute) + std::to_string(types[i])) + std::to_string(values[i]);
    }
    widgets.Text("Attributes", text);
  }
};

// The strengthen result: success or failure, the relic before and after.
class PopupRelicStrengthen : public ui::PanelBase {
 public:
  // Draws the levels as given and does not compare them. A success value other than 0 or 1 shows
  // neither banner.
  void SetData(int32_t success, const Value& relic, int32_t oldLevel, int32_t newLevel) {
    FillRelicWeaponMap(weaponOfItem_);
    auto* r = net::AsRecord(relic);
    auto it = r ? weaponOfItem_.find(r->GetInt(rr::field::itemId, 0)) : weaponOfItem_.end();
    // A value that is no record and an item missing from the map both end as type 0.
    const int32_t type = it == weaponOfItem_.end() ? 0 : it->second;
    generals::PathWidgets widgets{gameObject()};
    widgets.Show("Failure", success == 0);
    widgets.Show("Success", success == 1);
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Card("Before", relic, oldLevel, type);
    Card("After", relic, newLevel, type);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(relic::PopupRelicStrengthen, false); }

 private:
  // Reuses the first script child of the holder, so filling the popup again redraws the two cards
  // instead of stacking new ones. A missing holder skips its card and leaves the other unaffected.
  void Card(std::string_view holderPath, const Value& relic, int32_t level, int32_t type) {
    auto* holder = gameObject() ? gameObject()->FindChild(holderPath) : nullptr;
    if (!holder) return;
    auto cells = generals::ScriptChildren(holder);
    ui::QoScirptBehaviour* card =
        cells.empty() ? ui::QoScirptBehaviour::NewInstance(relic::OneRelicCard, holder, {0, 0, 0}) : cells.front();
    if (!card) return;
    // The order has to match the parameters of OneRelicCard::SetData, which is reached by name and
    // not through a typed call.
    Value args[] = {relic, Value(level), Value(type)};
    card->MemberCall("SetData", args);
  }

  std::map<int32_t, int32_t> weaponOfItem_;
};

void RegisterRelicPanels() {
  using engine::binding::ClassBinding;
  using P = PanelRelic;
  // Other code reaches the panel through these strings: the rows call ShowRelic, the weapon tabs
  // SelectWeaponType, and the strengthen delay EnableStrengthenButton. ShowPartner is a second
  // name for SelectPartner, and OnTab0 to OnTab2 do the same as the three named tab handlers. The
  // lambdas add the tab number, because the handlers receive only the on state.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(relic::PanelRelic)))
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SelectPartner", &P::SelectPartner)
      .Method("ShowPartner", &P::SelectPartner)
      .Method("ShowTab", &P::ShowTab)
      .Method("SelectWeaponType", &P::SelectWeaponType)
      .Method("RefreshPartnerDots", &P::RefreshPartnerDots)
      .Method("Refresh", &P::Refresh)
      .Method("AddNextPartnerCell", &P::AddNextPartnerCell)
      .Method("ShowTabDots", &P::ShowTabDots)
      .Method("ShowComposeTab", &P::ShowComposeTab)
      .Method("ShowCompose", &P::ShowCompose)
      .Method("CanCompose", &P::CanCompose)
      .Method("OnCompose", &P::OnCompose)
      .Method("OnComposeTab", [](P& p, bool on) { p.OnTab(P::kCompose, on); })
      .Method("OnEquipTab", [](P& p, bool on) { p.OnTab(P::kEquip, on); })
      .Method("OnStrengthenTab", [](P& p, bool on) { p.OnTab(P::kStrengthen, on); })
      .Method("OnTab0", [](P& p, bool on) { p.OnTab(P::kCompose, on); })
      .Method("OnTab1", [](P& p, bool on) { p.OnTab(P::kEquip, on); })
      .Method("OnTab2", [](P& p, bool on) { p.OnTab(P::kStrengthen, on); })
      .Method("ToggleOverlay", &P::ToggleOverlay)
      .Method("HideOverlay", &P::HideOverlay)
      .Method("OpenExtraPanel", &P::OpenExtraPanel)
      .Method("Close", &P::Close)
      .Method("Init", &P::Init)
      .Method("SortRelicsByType", &P::SortRelicsByType)
      .Method("RefreshRelicRows", &P::RefreshRelicRows)
      .Method("RebuildRelicList", &P::RebuildRelicList)
      .Method("ShowRelic", &P::ShowRelic)
      .Method("GetMaxLV", &P::GetMaxLV)
      .Method("ShowEquipTab", &P::ShowEquipTab)
      .Method("ShowStrengthenTab", &P::ShowStrengthenTab)
      .Method("ResetRelicScroll", &P::ResetRelicScroll)
      .Method("ShowEquipRelic", &P::ShowEquipRelic)
      .Method("SetEquipButton", &P::SetEquipButton)
      .Method("ShowStrengthenRelic", &P::ShowStrengthenRelic)
      .Method("OnEquip", &P::OnEquip)
      .Method("OnReplace", &P::OnReplace)
      .Method("OnRemove", &P::OnRemove)
      .Method("OnEquipAction", &P::OnEquipAction)
      .Method("OnStrengthen", &P::OnStrengthen)
      .Method("EnableStrengthenButton", &P::EnableStrengthenButton)
      .Method("selectedPartnerId", &P::selectedPartnerId)
      .Method("currentTab", &P::currentTab)
      .Method("weaponType", &P::weaponType)
      .Method("equipUid", &P::equipUid)
      .Method("strengthenUid", &P::strengthenUid)
      .Method("partnerCellCount", &P::partnerCellCount)
      .Method("equipButtonSprite", &P::equipButtonSprite);
  using D = OneDressItem;
  // LevelColour is static, so a lambda that ignores the instance fits it to a method binding.
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(relic::OneDressItem)))
      .Method("SetData", &D::SetData)
      .Method("LevelColour", [](D&, int32_t level) { return D::LevelColour(level); })
      .Method("OnSelect", &D::OnSelect)
      .Method("OnRemove", &D::OnRemove);
  using N = OneWeaponName;
  // OnSelect takes no argument here, unlike the one of OneDressItem, which receives the toggle
  // state.
  ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(relic::OneWeaponName)))
      .Method("SetData", &N::SetData)
      .Method("OnSelect", &N::OnSelect);
  using C = OneRelicCard;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(relic::OneRelicCard))).Method("SetData", &C::SetData);
  using S = PopupRelicStrengthen;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(relic::PopupRelicStrengthen)))
      .Method("SetData", &S::SetData)
      .Method("Close", &S::Close);
}

}  // namespace game::gear
