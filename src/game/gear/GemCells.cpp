// The gem slot view OneGemSlot and the gem row OneGemRow: one gem drawn with its frame, icon and amounts; a click
// goes to whichever gem panel is shown.
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/gear/GearKeys.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace gem = rules::gem;

namespace {

// Gives the slot and the row their drawing and click handling, which other panels reach by method
// name through the bindings registered at the end. A fill call draws the gem and also stores the
// kind, record or uid it was given. A later click passes those stored values on, so it sends what
// the last fill left behind. Clicks try the compose panel first, then refine for a slot or
// decompose for a row, and the general gem panel last.
std::string ItemText(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvString("ST_Item", std::to_string(item), column);
}
int32_t ItemQuality(int32_t item) {
  return ui::GlobalStore().GetCsvInt("ST_Item", std::to_string(item), "quality").value_or(0);
}
// ClearSlot and others switch the icon's object off, so it is switched on again before the image
// is loaded.
void ShowIcon(engine::ui::UITexture* texture, int32_t item) {
  if (!texture) return;
  texture->gameObject()->SetActive(true);
  boot::QoResourceManager::LoadImage(image::items, ItemText(item, "icon"), texture);
}
// A member call on a shown panel; false when it is not shown.
bool CallShown(std::string_view panel, std::string_view member, std::span<const Value> args) {
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel)) return false;
  auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  if (!behaviour) return false;
  // True says that the panel was found and called, not that it did anything with the click.
  // Callers stop at the first true, so the order of their attempts sets which panel wins.
  behaviour->MemberCall(member, args);
  return true;
}

}  // namespace

class OneGemSlot : public ui::PanelBase {
  static constexpr size_t kFrameSprite = 0, kIconTexture = 0, kEmptyObject = 1, kFilledObject = 2;
  static constexpr std::string_view kSlotName = "OneWuXingBaoShiMidGem";

 public:
  // The slot learns its number from its parent's children, either by its numbered name or by its
  // place. The loop does not stop at a match, so the later one counts: a slot named with 0 but
  // standing at place 2 gets 0 first and ends with 2. Without a parent it stays 0.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* self = gameObject();
    auto* parent = self ? self->parent() : nullptr;
    if (!parent) return;
    const auto& children = parent->children();
    for (size_t i = 0; i < children.size(); ++i)
      if (self->name() == std::string(kSlotName) + std::to_string(i) || children[i] == self)
        slotIndex_ = static_cast<int32_t>(i);
  }
  void SetFrame(const std::string& name) {
    if (auto* frameSprite = ListItem<engine::ui::UISprite>(sprites, kFrameSprite)) {
      frameSprite->SetSpriteName(name);
      // Runs after the name is set because it sizes the sprite from the image that the name
      // selects.
      frameSprite->MakePixelPerfect();
    }
  }
  // Shows the gem only while a partner wears it; a loose gem gives the empty look. Without a
  // record only the look changes, and the frame and item id stay as they were.
  void ShowStone(const Value& recordValue) {
    record_ = recordValue;
    auto* r = net::AsRecord(recordValue);
    if (!r) {
      Look(false);
      return;
    }
    itemId_ = r->GetInt(gem::field::itemId, 0);
    if (r->GetInt(gem::field::partnerId, 0) != 0) {
      ShowIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), itemId_);
      Look(true);
    } else {
      Look(false);
    }
    SetFrame(std::string(frame::normal));
  }
  void SetData(int32_t mode, const Value& recordValue) {
    record_ = recordValue;
    auto* r = net::AsRecord(recordValue);
    itemId_ = r ? r->GetInt(gem::field::itemId, 0) : 0;
    SetFrame(std::string(frame::normal));
    // Mode 0 empties the slot even when a record is given, and the stored record and id are
    // dropped so that a click sends no gem.
    if (mode == 0 || !r) {
      Look(false);
      record_ = Value();
      itemId_ = 0;
      return;
    }
    ShowIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), itemId_);
    Look(true);
  }
  void FillSlot(int32_t item, int32_t uid) {
    ShowIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), item);
    // The uid is kept for the click, which hands it to the compose panel together with the slot
    // number.
    composeUid_ = uid;
    itemId_ = item;
    Look(true);
    SetFrame(std::string(frame::composing));
  }
  void ClearSlot() {
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture)) icon->gameObject()->SetActive(false);
    if (auto* filled = GameObjectAt(kFilledObject)) filled->SetActive(false);
    SetFrame(std::string(frame::normal));
    itemId_ = 0;
  }
  // Each panel takes its own arguments: compose the slot and uid, refine the slot and record, the
  // general gem panel the item, slot and record.
  void OnPanelClick() {
    Value compose[] = {Value(slotIndex_), Value(composeUid_)};
    if (CallShown(key::PanelGemCompose, "RemoveFromSlot", compose)) return;
    Value refine[] = {Value(slotIndex_), record_};
    if (CallShown(key::PanelGemRefine, "SelectSlot", refine)) return;
    Value gems[] = {Value(itemId_), Value(slotIndex_), record_};
    CallShown(key::PanelHeroGems, "OnSlotClick", gems);
  }

  int32_t slotIndex() const { return slotIndex_; }

 private:
  // The filled and empty objects are switched as a pair, so one shows while the other is hidden.
  void Look(bool filled) {
    if (auto* f = GameObjectAt(kFilledObject)) f->SetActive(filled);
    if (auto* e = GameObjectAt(kEmptyObject)) e->SetActive(!filled);
  }

  Value record_;
  int32_t slotIndex_ = 0, itemId_ = 0, composeUid_ = 0;
};

class OneGemRow : public ui::PanelBase {
  static constexpr size_t kSelectedObject = 1, kQualitySprite = 5, kNameLabel = 0, kIconTexture = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Counts down from 10000, so a higher kind gets a lower number: item 4250 gives 5750 here and
  // 14250 in SetData. A missing record gives 10000 in both.
  void SetStone(int32_t kind, const Value& recordValue) { Fill(kind, recordValue, 10000 - ItemId(recordValue)); }
  void SetData(int32_t kind, const Value& recordValue) { Fill(kind, recordValue, ItemId(recordValue) + 10000); }
  // True saves the present name and false puts the saved one back. The list saves a row's sort
  // name this way before the row is renamed as chosen, so unpicking returns it to its sorted
  // place. False needs an earlier true, as the saved name starts empty.
  void KeepName(bool keep) {
    auto* self = gameObject();
    if (!self) return;
    if (keep)
      savedName_ = self->name();
    else
      self->SetName(savedName_);
  }
  void ShowSelected(bool shown) {
    if (auto* mark = GameObjectAt(kSelectedObject)) mark->SetActive(shown);
  }
  // Compose needs only the kind and record; the two other panels also get the uid, by which they
  // find the row.
  void OnPanelClick() {
    Value compose[] = {Value(kind_), record_};
    if (CallShown(key::PanelGemCompose, "ToggleGem", compose)) return;
    Value decompose[] = {Value(kind_), record_, Value(uid_)};
    if (CallShown(key::PanelGemDecompose, "ToggleStone", decompose)) return;
    CallShown(key::PanelHeroGems, "OnGemRowClick", decompose);
  }

 private:
  static int32_t ItemId(const Value& recordValue) {
    auto* r = net::AsRecord(recordValue);
    return r ? r->GetInt(gem::field::itemId, 0) : 0;
  }
  void Fill(int32_t kind, const Value& recordValue, int32_t number) {
    kind_ = kind;
    record_ = recordValue;
    auto* r = net::AsRecord(recordValue);
    uid_ = r ? r->GetInt(gem::field::instanceId, 0) : 0;
    if (auto* self = gameObject()) self->SetName(gem::FillName(number));
    // The kind's icon in its frame (the row draws it itself: an item cell made inside the row would sit under the
    // row's own background).
    ShowIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), kind);
    // From quality 7 up the sprite name is replaced; below that the sprite is left as it stands.
    if (ItemQuality(kind) >= 7)
      if (auto* q = ListItem<engine::ui::UISprite>(sprites, kQualitySprite))
        q->SetSpriteName(std::string(frame::highQuality));
    SetLabel(kNameLabel, ItemText(kind, "name"));
    // Label 0 holds the name, so element 0 goes to label 1, element 1 to label 2 and so on.
    // Without a record each amount reads x0.
    for (size_t e = 0; e < gem::kElements.size(); ++e)
      SetLabel(1 + e, "x" + std::to_string(r ? r->GetInt(gem::kElements[e], 0) : 0));
  }

  int32_t kind_ = 0, uid_ = 0;
  Value record_;
  std::string savedName_;
};

// The strings are the names that the panels pass to MemberCall, so a renamed method needs the same
// change at its callers.
void RegisterGemCells() {
  using engine::binding::ClassBinding;
  using S = OneGemSlot;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(key::OneGemSlot)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("SetFrame", &S::SetFrame)
      .Method("ShowStone", &S::ShowStone)
      .Method("SetData", &S::SetData)
      .Method("FillSlot", &S::FillSlot)
      .Method("ClearSlot", &S::ClearSlot)
      .Method("OnPanelClick", &S::OnPanelClick);
  using R = OneGemRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(key::OneGemRow)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetStone", &R::SetStone)
      .Method("SetData", &R::SetData)
      .Method("KeepName", &R::KeepName)
      .Method("ShowSelected", &R::ShowSelected)
      .Method("OnPanelClick", &R::OnPanelClick);
}

}  // namespace game::gear
