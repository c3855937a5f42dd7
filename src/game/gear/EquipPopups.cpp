// The equipment result pop-ups: PopupEquipPromote (a piece promoted) and PopupEquipAwaken (a piece awakened), each
// comparing the general's power and the piece's attributes before and after in OneEquipAttribRow rows; the
// awakening summary cell OneGeneralEquipSummary.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/gear/GearKeys.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace gk = rules::general;
namespace eq = rules::equip;

namespace {

// The attribute type completes this key, so type 3 reads the message "MSG_EQUIP_ATTRIB_TYPE_3".
constexpr std::string_view kAttributeKey = "MSG_EQUIP_ATTRIB_TYPE_";
constexpr std::string_view kPowerKey = "MSG_EQUIP_ATTRIB_POWER";

// The piece of a slot, its level, grade and awakening as the record holds them.
struct Piece {
  // types and values belong together by position: values[i] is the base amount of attribute
  // types[i].
  int32_t itemId = 0, level = 1, grade = 0, awakening = 0;
  std::vector<int32_t> types, values;
};
// The item id is read through the general's id, while level, grade and awakening come from lists
// in the record, all at the same slot index. The attributes then come from the item table by that
// id.
Piece PieceOf(const net::DynNetObject& record, int32_t general, int32_t slot) {
  Piece p;
  p.itemId = generals::At(generals::CharList(general, "equipsIds"), slot);
  // The level is raised to at least 1, so a stored 0 is calculated as level 1.
  p.level = std::max(1, generals::At(generals::IntList(record.GetObject(gk::equipsLvs, Value())), slot));
  p.grade = generals::At(generals::IntList(record.GetObject(gk::equipsShengPins, Value())), slot);
  p.awakening = generals::At(generals::IntList(record.GetObject(gk::equipsJueXings, Value())), slot);
  const std::string row = std::to_string(p.itemId);
  // A missing column becomes an empty list. The pop-up then shows its power row and no attributes,
  // without failing.
  p.types = ui::GlobalStore().GetCsvIntList("ST_Item", row, "addTypes").value_or(std::vector<int32_t>{});
  p.values = ui::GlobalStore().GetCsvIntList("ST_Item", row, "addValues").value_or(std::vector<int32_t>{});
  return p;
}
// One attribute's text at a grade and awakening: whole numbers for slots 0..3, per cents for 4 and 5.
std::string ValueText(int32_t slot, int32_t grade, int32_t awakening, int32_t level, int32_t base, bool percent) {
  // The percent flag has no effect for normal slots. For the special ones it only adds the sign;
  // the number stays the same.
  if (!eq::IsSpecialSlot(slot)) return std::to_string(generals::NormalSlotValue(grade, awakening, level, base));
  return generals::FloatText(generals::SpecialSlotValue(grade, awakening, level, base)) + (percent ? "%" : "");
}

// What both pop-ups share: the rows under their grid, the first one the power.
class EquipResult : public ui::PanelBase {
 protected:
  static constexpr size_t kRowGrid = 0;

  // The general's record, or null after the pop-up removed itself (a general no longer owned).
  net::DynNetObject* RecordOrClose(int32_t general, std::string_view self) {
    // The caller must stop when this returns null, since the pop-up has then been told to close
    // and there is nothing to fill it with.
    auto* record = generals::General(general);
    if (!record) ui::QoScirptBehaviour::CloseHotUpdatePanel(self, true);
    return record;
  }
  // Rows are destroyed immediately, so a pop-up shown a second time does not lay out its old rows
  // among the new ones.
  void ClearRows() {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid))
      app::Global::DestroyChildrenImmediate(grid->gameObject());
  }
  // The texts arrive finished; a row does no calculation. Without a grid, or when the row cannot
  // be made, the rest of the pop-up still works.
  void AddRow(int32_t type, const std::string& before, const std::string& after) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    if (!grid) return;
    if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OneEquipAttribRow, grid->gameObject(), {0, 0, 0})) {
      Value args[] = {Value(type), Value(before), Value(after)};
      row->MemberCall("SetRow", args);
    }
    // The grid is laid out after each row, so the rows are in place whichever of them turns out to
    // be the last.
    grid->Reposition();
  }
  // The power row, then one row per shown attribute, the changing value taken from `before` and `after`.
  template <typename ValueAt>
  void FillRows(int32_t oldPower, int32_t newPower, const Piece& piece, ValueAt valueAt) {
    ClearRows();
    // Type 0 is reserved for the power; SetRow picks its caption by that number.
    AddRow(0, std::to_string(oldPower), std::to_string(newPower));
    // The shorter list sets the limit: two types with only one value give one attribute row, and
    // nothing is read past the end.
    for (size_t i = 0; i < piece.types.size() && i < piece.values.size(); ++i) {
      if (!generals::ShownAttribute(piece.types[i], piece.values[i])) continue;
      AddRow(piece.types[i], valueAt(false, piece.values[i]), valueAt(true, piece.values[i]));
    }
  }
};

}  // namespace

class OneEquipAttribRow : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kBeforeLabel = 1, kAfterLabel = 2;

 public:
  void SetRow(int32_t type, const std::string& before, const std::string& after) {
    auto& g = ui::GlobalStore();
    // Type 0 has a key of its own, any other type is appended to the attribute prefix.
    SetLabel(kNameLabel, type == 0 ? g.GetMsg(kPowerKey) : g.GetMsg(std::string(kAttributeKey) + std::to_string(type)));
    SetLabel(kBeforeLabel, before);
    SetLabel(kAfterLabel, after);
  }
};

class PopupEquipPromote : public EquipResult {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Power and grade before and after come from the caller, because the record holds only one
  // state. Awakening and level are the same on both sides and are taken from the record.
  void Show(int32_t general, int32_t slot, int32_t oldPower, int32_t newPower, int32_t oldGrade, int32_t newGrade) {
    auto* record = RecordOrClose(general, key::PopupEquipPromote);
    if (!record) return;
    const Piece piece = PieceOf(*record, general, slot);
    // The piece's recorded grade is not used here; the lambda picks one of the two grades passed
    // in. It captures by reference, which is sound because FillRows calls it before Show returns.
    FillRows(oldPower, newPower, piece, [&](bool after, int32_t base) {
      return ValueText(slot, after ? newGrade : oldGrade, piece.awakening, piece.level, base, false);
    });
  }
  void OnPanelClick() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupEquipPromote, false); }
};

class PopupEquipAwaken : public EquipResult {
  // Sprite 0 is the border and sprites 1 to 5 are the diamonds, so the diamonds must stay next to
  // each other in the template's list.
  static constexpr size_t kIconTexture = 0, kBorderSprite = 0, kFirstDiamond = 1, kDiamonds = 5, kBeforeName = 0,
                          kAfterName = 1;
  // These index the game object list, which is separate from the sprites and labels above.
  static constexpr size_t kBeforeStars = 0, kAfterStars = 1, kHintObject = 2, kDiamondRow = 3;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { app::QoMain::PlaySoundSingle(kEquipShownSound); }
  // The counterpart of the promotion's Show: here the awakening step changes, while grade and
  // level stay fixed at the record's values.
  void Show(int32_t general, int32_t slot, int32_t oldPower, int32_t newPower, int32_t oldStep, int32_t newStep) {
    auto* record = RecordOrClose(general, key::PopupEquipAwaken);
    if (!record) return;
    const Piece piece = PieceOf(*record, general, slot);
    // The border routine gets the diamonds as one list, in template order from kFirstDiamond on,
    // together with the object that holds their row.
    Value diamonds = Value::MakeList();
    for (size_t i = 0; i < kDiamonds; ++i) diamonds.AsList().push_back(ItemValue(sprites, kFirstDiamond + i));
    generals::CallProcessNetwork("SetQualityBorder", {Value(piece.grade), ItemValue(sprites, kBorderSprite), Value(),
                                                      diamonds, ItemValue(gameObjects, kDiamondRow)});
    // The piece's picture by the general's own grade, as the development panel shows it.
    const std::string icon = ui::GlobalStore().GetCsvString("ST_Item", std::to_string(piece.itemId), "icon");
    // LoadImage receives the texture slot last. The file name is worked out from the item's icon,
    // its id and the general's grade, not the piece's.
    boot::QoResourceManager::LoadImage("Item",
                                       generals::AwakenPicture(icon, piece.itemId, record->GetInt(gk::shengPin, 0)),
                                       ListItem<engine::ui::UITexture>(texs, kIconTexture));
    // Both names get the same grade and colour, since an awakening leaves the grade as it is; only
    // the stars below differ.
    for (size_t label : {kBeforeName, kAfterName}) {
      generals::CallProcessNetwork("SetItemGradeName",
                                   {Value(piece.itemId), Value(piece.grade), ItemValue(labels, label)});
      generals::CallProcessNetwork("SetPartnerQualityColor", {Value(piece.grade), Value(), ItemValue(labels, label)});
    }
    // Old and new step fill two separate star groups from the caller's numbers, so the comparison
    // does not depend on what the record holds by now.
    ShowStars(kBeforeStars, oldStep);
    ShowStars(kAfterStars, newStep);
    FillRows(oldPower, newPower, piece, [&](bool after, int32_t base) {
      // Grade and level are constant here and the step varies; true adds the per cent sign for
      // slots 4 and 5.
      return ValueText(slot, piece.grade, after ? newStep : oldStep, piece.level, base, true);
    });
  }
  // Reveals the hint object. Nothing in this class hides it again, so its starting state comes
  // from the template.
  void OnTweenEnd() {
    if (auto* hint = GameObjectAt(kHintObject)) hint->SetActive(true);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupEquipAwaken, false); }

 private:
  // The awakening steps as lit diamonds under a star group.
  void ShowStars(size_t group, int32_t steps) {
    auto* holder = GameObjectAt(group);
    if (!holder) return;
    int32_t i = 0;
    // The first `steps` children are switched on and the others off: 3 steps on 5 stars give on,
    // on, on, off, off. A step of 0 turns all of them off, and one above the number of stars
    // lights them all. Setting every child makes a repeated Show correct.
    for (auto* star : holder->children()) star->SetActive(i++ < steps);
  }
};

// The same piece before and after an awakening: icons and names of the slot's piece, the two levels as star markers.
class OneGeneralEquipSummary : public ui::PanelBase {
  // Icons, names and markers are each indexed in their own list, with 0 for the state before and 1
  // for the state after.
  static constexpr size_t kBeforeIcon = 0, kAfterIcon = 1, kBeforeName = 0, kAfterName = 1;
  static constexpr size_t kBeforeMarker = 0, kAfterMarker = 1;

 public:
  // Puts one marker into each holder, which SetMarker later expects as the first child. A holder
  // that already has a child is left alone, so running this twice does not stack markers.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (size_t holder : {kBeforeMarker, kAfterMarker})
      if (auto* at = GameObjectAt(holder); at && at->children().empty())
        ui::QoScirptBehaviour::NewInstance(key::OneStateMarker, at, {0, 0, 0});
  }
  // Icon and name are the same on both sides because the item does not change; the two markers
  // alone carry the difference.
  void Show(int32_t general, int32_t slot, int32_t before, int32_t after) {
    const int32_t item = generals::At(generals::CharList(general, "equipsIds"), slot);
    const std::string row = std::to_string(item);
    const std::string icon = ui::GlobalStore().GetCsvString("ST_Item", row, "icon");
    const std::string name = ui::GlobalStore().GetCsvString("ST_Item", row, "name");
    for (size_t texture : {kBeforeIcon, kAfterIcon})
      boot::QoResourceManager::LoadImage(image::items, icon, ListItem<engine::ui::UITexture>(texs, texture));
    SetLabel(kBeforeName, name);
    SetLabel(kAfterName, name);
    SetMarker(kBeforeMarker, before);
    SetMarker(kAfterMarker, after);
  }

 private:
  void SetMarker(size_t holder, int32_t state) {
    auto* at = GameObjectAt(holder);
    // Without a marker in the holder the state is skipped, so OnPanelInit has to run before Show
    // for the levels to appear.
    if (!at || at->children().empty()) return;
    // The marker is reached through its behaviour component and called by name, so this class
    // needs no knowledge of the marker's own type.
    if (auto* marker = at->children()[0]->GetComponent<ui::QoScirptBehaviour>()) {
      Value arg(state);
      marker->MemberCall("SetState", std::span<const Value>(&arg, 1));
    }
  }
};

void RegisterEquipPopups() {
  using engine::binding::ClassBinding;
  // Each class is bound under its template key. The bound names are the ones used in calls by
  // name, such as the "SetRow" that AddRow sends, and must be kept in step with them.
  ClassBinding<OneEquipAttribRow>(ui::RegisterNativePanel<OneEquipAttribRow>(std::string(key::OneEquipAttribRow)))
      .Method("SetRow", &OneEquipAttribRow::SetRow);
  using G = OneGeneralEquipSummary;
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(key::OneGeneralEquipSummary)))
      .Method("OnPanelInit", &G::OnPanelInit)
      .Method("Show", &G::Show);
  using P = PopupEquipPromote;
  // The shared base EquipResult is not registered: it has no template of its own, and its helpers
  // are reachable only from the derived pop-ups.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(key::PopupEquipPromote)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("Show", &P::Show)
      .Method("OnPanelClick", &P::OnPanelClick);
  using A = PopupEquipAwaken;
  ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(key::PopupEquipAwaken)))
      .Method("OnPanelInit", &A::OnPanelInit)
      .Method("OnPanelShow", &A::OnPanelShow)
      .Method("Show", &A::Show)
      .Method("OnTweenEnd", &A::OnTweenEnd)
      .Method("Close", &A::Close);
}

}  // namespace game::gear
