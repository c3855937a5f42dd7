// The gem panels opened from the general gem panel: compose (four gems into one of the next kind), decompose (gems
// into dust), refine (new amounts for a worn gem) and the set-bonus rules; and the gem kind cell.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/gear/GearKeys.h"
#include "game/gear/GemListPanel.h"
#include "game/gear/GemSlots.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/RealTimeAnimation.h"

namespace game::gear {

using core::Value;
namespace gem = rules::gem;

namespace {

// Drives the kind cell and four panels that work on gems. Compose and decompose share the list of
// their base class: they pick gems, send their uids, and on the result take the used rows out,
// sort again and rebuild. Refine works on one worn gem, showing the new amounts beside the current
// ones until they are applied or discarded. The rules panel only fills rows from tables. Later
// steps often run as delayed calls or confirm boxes that name a method, so the names registered at
// the end are part of the control flow.
constexpr engine::render::Color kButtonOn{1.0f, 206 / 255.0f, 122 / 255.0f, 1}, kButtonOff{0.5f, 0.5f, 0.5f, 1};
constexpr engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};
constexpr engine::render::Color kRaised{0, 1, 0, 1}, kLowered{1, 0, 0, 1};

std::string ItemText(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvString("ST_Item", std::to_string(item), column);
}
void ShowItemIcon(engine::ui::UITexture* texture, int32_t item) {
  if (!texture) return;
  texture->gameObject()->SetActive(true);
  boot::QoResourceManager::LoadImage(image::items, ItemText(item, "icon"), texture);
}
// Reads the balance from the account's entries; without an account or the entry it is 0.
int32_t Dust() {
  auto account = generals::Account();
  return account ? account->GetMapInt(gem::kAccountEntries, gem::kDustEntry, 0) : 0;
}
// The cell is made on the first call and reused through the caller's handle. When the handle gives
// nothing, a new cell is made, and without a holder nothing is shown.
void ShowDustIn(engine::GameObject* holder, engine::Handle<ui::QoScirptBehaviour>& cell, int32_t amount) {
  if (!cell.Get() && holder)
    if (auto* made = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, holder, {0, 0, 0}))
      cell = engine::Handle<ui::QoScirptBehaviour>(made);
  if (auto* c = cell.Get()) {
    Value args[] = {Value(gem::kDustItem), Value(amount), Value(0)};
    c->MemberCall("SetData", args);
  }
}
// A button's two looks: collider on, caption in gold, background white; or off, grey, black.
void SetButton(engine::GameObject* button, engine::ui::UILabel* caption, engine::ui::UISprite* background, bool on) {
  // The collider is what takes the clicks, so switching it off disables the button while the
  // colours only show it. Each of the three parts may be absent.
  if (button)
    if (auto* box = button->GetComponent<engine::ui::BoxCollider>()) box->SetEnabled(on);
  if (caption) caption->SetColor(on ? kButtonOn : kButtonOff);
  if (background) background->SetColor(on ? kWhite : kBlack);
}
// Whether the panel is shown is checked now, not when the delay ends.
void CallIfShown(std::string_view panel, std::string_view member, std::vector<Value> args, float delay) {
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel)) return;
  if (auto* p = ui::QoScirptBehaviour::FindHotUpdatePanel(panel)) p->MemberCallDelayed(member, std::move(args), delay);
}
// The names fill the panel's textures from index 0 in the order given. A panel's own icon
// therefore follows them: compose and refine load three and use texture 3, decompose loads two and
// uses texture 2.
void LoadBackgrounds(const ui::PanelBase& panel, std::initializer_list<std::string_view> names) {
  size_t i = 0;
  for (std::string_view name : names)
    boot::QoResourceManager::LoadImage(image::folder, name, panel.ListItem<engine::ui::UITexture>(panel.texs, i++));
}
// The general gem panel comes back when a panel it opened goes.
void ReactivateGemPanel() {
  if (auto* gems = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelHeroGems)) gems->gameObject()->SetActive(true);
}

}  // namespace

// ---- the kind cell ----

class OneGemKindCell : public ui::PanelBase {
  static constexpr size_t kNormalSprite = 0, kQualitySprite = 1, kChosenSprite = 2, kCaptionLabel = 0, kIconTexture = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Shows how many whole compositions the materials allow. With four gems to a composition, 11
  // materials show as 2 and the remaining 3 are not counted.
  void SetData(int32_t kind, int32_t materials) { Fill(kind, materials / gem::kComposeCount); }
  void SetCount(int32_t kind, int32_t count) { Fill(kind, count); }
  // The normal and chosen sprites swap, so one shows at a time.
  void ShowChosen(bool chosen) {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kNormalSprite)) s->gameObject()->SetActive(!chosen);
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kChosenSprite)) s->gameObject()->SetActive(chosen);
  }
  void OnPanelClick() {
    // The cell passes itself along so that the panel can tell it from its other cells and mark
    // only this one.
    Value args[] = {Value(kind_), Value(dsb() ? Value::Weak(dsb()) : Value())};
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelGemDecompose)) {
      if (auto* p = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelGemDecompose))
        p->MemberCall("ChooseKind", args);
      // Decompose takes the click when shown, even if the panel was not found, so compose never
      // gets the same click.
      return;
    }
    // Kind 0 means the cell was never filled, and such a cell chooses no target.
    if (kind_ != 0 && ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelGemCompose))
      if (auto* p = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelGemCompose))
        p->MemberCall("ChooseTarget", args);
  }

 private:
  void Fill(int32_t kind, int32_t shown) {
    kind_ = kind;
    ShowItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), kind);
    if (KindQuality(kind) >= 7)
      if (auto* q = ListItem<engine::ui::UISprite>(sprites, kQualitySprite))
        q->SetSpriteName(std::string(frame::highQuality));
    SetLabel(kCaptionLabel, ItemText(kind, "name") + "x" + std::to_string(shown));
  }
  int32_t kind_ = 0;
};

// ---- compose ----

class PanelGemCompose : public GemListPanel {
 public:
  static constexpr std::string_view kName = key::PanelGemCompose;

 private:
  static constexpr size_t kTickSprite = 0, kBatchSprite = 1, kCostLabel = 0, kBatchLabel = 1, kTargetIcon = 3;
  static constexpr size_t kSlotHolder = 0, kResultGroup = 2, kEffectAnchor = 3, kBatchButton = 4;
  static constexpr std::string_view kEffect = "Baoshihe.P";

 public:
  // Nine target cells begin one above the first kind, since a target is made from the kind below
  // it. The cells count materials, the scroll bar is object 1, and tab builds leave the rows of
  // composed gems in place.
  PanelGemCompose() : GemListPanel(Flags{9, gem::kFirstKind + 1, true, 1, false}) {}

  // OnPanelInit builds from these lists without sorting them itself, so its rows depend on this
  // having run before.
  void OnPanelShow() {
    SortLists(true);
    bag_.SetTab(0);
  }
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadBackgrounds(*this, {image::background, image::midStar, image::midStarShadow});
    MakeSlots();
    chosen_.clear();
    ShowTabMarks();
    Build(false);
  }
  void OnPanelRemove() { ReactivateGemPanel(); }

  // Puts a gem into the lowest free slot, or takes it out when it is already in one. The first gem
  // fixes the target, and further gems must have the same quality. Each gem put in rebuilds the
  // list so that only fitting materials remain.
  void ToggleGem(int32_t kind, const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    // Picking single gems turns the batch button off; it comes back when the last gem is taken out
    // or a target cell is chosen.
    SetBatch(false);
    const int32_t uid = record->GetInt(gem::field::instanceId, 0);
    const int32_t held = SlotOf(uid);
    // Full slots turn away only new gems; one that is already held can still be taken out.
    if (held < 0 && chosen_.size() >= static_cast<size_t>(gem::kComposeCount)) return;
    const int32_t q = KindQuality(kind);
    // The first gem decides the quality: a gem of quality 3 sets the target to 4, and after that
    // only gems with quality + 1 equal to 4, so again quality 3, get past this point.
    if (chosen_.empty())
      targetQuality_ = q + 1;
    else if (targetQuality_ != 0 && q + 1 != targetQuality_)
      return;
    // Quality 3 costs 30000. ShowTarget reaches the same figure from the target's side as (4 - 1)
    // * 10000.
    SetLabel(kCostLabel, std::to_string(q * 10000));
    slotCursor_ = held >= 0 ? held : FreeSlot();
    if (slotCursor_ < 0) return;
    if (held >= 0) {
      TakeOut(slotCursor_, uid);
      // With no gem left the target goes too, so that Skips lets every kind through again in the
      // build below.
      if (chosen_.empty()) {
        ClearTarget();
        SetBatch(true);
      }
      // While gems remain, tab 0 needs no new walk, but on an element tab the row just released
      // may belong to another element and has to be hidden.
      if (chosen_.empty() || bag_.tab() != 0) Build(false);
      return;
    }
    chosen_[slotCursor_] = uid;
    if (auto* row = RowOf(uid)) {
      // Only a gem that has a row joins this list, which drives the row marks and names; the slot
      // map above holds the uid either way.
      chosenList_.push_back(uid);
      Value on(true);
      row->MemberCall("ShowSelected", std::span<const Value>(&on, 1));
    }
    if (auto* slot = SlotView(slotCursor_)) {
      Value args[] = {Value(kind), Value(uid)};
      slot->MemberCall("FillSlot", args);
    }
    // Kinds follow one another by id, so four of kind 4250 aim at 4251.
    target_ = kind + 1;
    ShowTarget();
    // The build comes before the automatic fill, which picks from the rows that the walk has just
    // left visible.
    Build(false);
    if (autoFill_) AutoFill();
  }
  // Starts over with the kind of a clicked cell as target. Gems chosen for another quality are
  // released first; a cell of the present quality changes nothing.
  void ChooseTarget(int32_t kind, const Value& cellValue) {
    const int32_t q = KindQuality(kind);
    if (targetQuality_ != 0) {
      if (q == targetQuality_) return;
      // The marks are cleared while the list still names the rows; it is emptied just below.
      for (int32_t uid : chosenList_) ShowRowSelected(uid, false);
      ClearSlots();
    }
    chosenList_.clear();
    chosen_.clear();
    for (auto& cell : cells_)
      if (auto* c = cell.Get()) {
        // Compared with the cell that sent the click, so exactly that one is marked and the others
        // lose their mark.
        Value on(c == cellValue.ObjectAs<ui::QoScirptBehaviour>());
        c->MemberCall("ShowChosen", std::span<const Value>(&on, 1));
      }
    targetQuality_ = q;
    target_ = kind;
    ShowTarget();
    Build(false);
    if (autoFill_) AutoFill();
    // Has to come after the automatic fill, because each ToggleGem inside it turns the batch
    // button off.
    SetBatch(true);
  }
  // The slot number alone decides what is taken out, since the slot map already knows the uid that
  // stands there. An empty slot only leads to a new layout and, when nothing is chosen, to the
  // full list.
  void RemoveFromSlot(int32_t slot, int32_t uid) {
    (void)uid;
    auto it = chosen_.find(slot);
    if (it != chosen_.end()) {
      if (slot > SlotCount() - 1) return;
      TakeOut(slot, it->second);
    }
    if (auto* list = Grid(kRowGrid)) list->Reposition();
    if (chosen_.empty()) {
      ClearTarget();
      SetBatch(true);
      Build(false);
    }
  }
  // Empties the slots and hides the target icon but leaves chosenList_ and the target values,
  // which the callers reset as they need.
  void ClearSlots() {
    chosen_.clear();
    for (int32_t i = 0; i < SlotCount(); ++i)
      if (auto* s = SlotView(i)) s->MemberCall("ClearSlot");
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kTargetIcon)) icon->gameObject()->SetActive(false);
  }
  void ComposeChosen() {
    if (chosen_.size() < static_cast<size_t>(gem::kComposeCount)) {
      app::QoMain::ShowTips(ui::GlobalStore().GetMsg(msg::composeNeedsFour));
      return;
    }
    // The uids go out in slot order, because the map is sorted by slot.
    Value ids = Value::MakeList();
    for (const auto& [slot, uid] : chosen_) ids.AsList().push_back(Value(uid));
    // The leading 0 marks a request for the listed gems; ComposeAll sends 1 with an empty list and
    // the target quality only.
    generals::CallProcessNetwork("SendComposeGems", {Value(0), Value(targetQuality_), ids});
  }
  void ComposeAll() {
    if (targetQuality_ == 0) return;
    generals::CallProcessNetwork("SendComposeGems", {Value(1), Value(targetQuality_), Value::MakeList()});
  }
  // Only flips the switch and its tick; gems already in the slots get company at the next pick.
  void ToggleAutoFill() {
    autoFill_ = !autoFill_;
    if (auto* tick = ListItem<engine::ui::UISprite>(sprites, kTickSprite)) tick->gameObject()->SetActive(autoFill_);
  }
  // Clears the choice at once but changes the list later, to let the effect play. The uids to take
  // out wait in removed_, and tab builds in the meantime leave those rows alone.
  void OnComposed(const Value& removeIds) {
    ClearSlots();
    chosenList_.clear();
    // Goes over all rows, as the used gems need not be the ones that were picked by hand.
    for (auto& [uid, row] : rows_) ShowRowSelected(uid, false);
    PlayComposeEffect();
    removed_.clear();
    if (removeIds.IsList())
      for (const Value& v : removeIds.AsList()) removed_.push_back(net::DynNetObject::ToInt(v).value_or(0));
    if (auto* b = dsb()) {
      // The sort runs a second before the build, since the build walks the maps that the sort
      // fills.
      b->MemberCallDelayed("ResortAscending", {}, 4.0f);
      b->MemberCallDelayed("BuildBag", {}, 5.0f);
    }
  }
  // Resets the target along with the slots, so the next build shows gems of every kind.
  void PlayComposeEffect() {
    chosen_.clear();
    targetQuality_ = 0;
    target_ = 0;
    boot::QoResourceManager::LoadEffect(kEffect, GameObjectAt(kEffectAnchor), {-11, 195, -40}, 1);
  }
  void ResortAscending() { SortLists(true); }
  void BuildBag() {
    Build(false);
    // Cleared only after the build has used it, so that a later build does not take out the same
    // uids again.
    removed_.clear();
  }
  int32_t target() const { return target_; }
  int32_t chosenCount() const { return static_cast<int32_t>(chosen_.size()); }

 protected:
  // With target 4252 only gems of kind 4251 pass; with target 0 nothing is skipped.
  bool Skips(const net::DynNetObject& stone) const override {
    return target_ != 0 && stone.GetInt(gem::field::itemId, 0) + 1 != target_;
  }
  bool IsChosen(int32_t uid) const override {
    return std::find(chosenList_.begin(), chosenList_.end(), uid) != chosenList_.end();
  }
  // Remembers each record once, in walk order, for the automatic fill. Records of earlier walks
  // stay in, which is why the fill checks the row of each before using it.
  void Walked(const Value& record) override {
    if (std::find(shown_.begin(), shown_.end(), record) == shown_.end()) shown_.push_back(record);
  }
  // Chosen gems may be missing from the current tab's map, and Build has then hidden their rows.
  // They are shown again here as long as their kind still fits the target.
  void AfterWalk() override {
    const Value store = Store();
    for (int32_t uid : chosenList_) {
      auto* row = RowOf(uid);
      auto* stone = net::AsRecord(StoneOf(store, uid));
      if (!row || !stone) continue;
      row->gameObject()->SetActive(target_ == 0 || stone->GetInt(gem::field::itemId, 0) + 1 == target_);
    }
  }

 private:
  void MakeSlots() { SlotViews(GameObjectAt(kSlotHolder), gem::kComposeCount, 120); }
  int32_t SlotCount() const {
    auto* holder = GameObjectAt(kSlotHolder);
    return holder ? static_cast<int32_t>(holder->children().size()) : 0;
  }
  // A number outside the holder's children gives null, so callers can pass an unchecked slot.
  ui::QoScirptBehaviour* SlotView(int32_t i) const {
    auto* holder = GameObjectAt(kSlotHolder);
    if (!holder || i < 0 || i >= SlotCount()) return nullptr;
    return holder->children()[static_cast<size_t>(i)]->GetComponent<ui::QoScirptBehaviour>();
  }
  // Gives -1 when the gem is in no slot; ToggleGem uses that sign to choose between putting in and
  // taking out.
  int32_t SlotOf(int32_t uid) const {
    for (const auto& [slot, held] : chosen_)
      if (held == uid) return slot;
    return -1;
  }
  // Takes the lowest gap: with slots 0 and 2 filled the answer is 1. With no gap it is -1.
  int32_t FreeSlot() const {
    for (int32_t i = 0; i < SlotCount(); ++i)
      if (!chosen_.count(i)) return i;
    return -1;
  }
  void ShowRowSelected(int32_t uid, bool on) {
    if (auto* row = RowOf(uid)) {
      Value flag(on);
      row->MemberCall("ShowSelected", std::span<const Value>(&flag, 1));
    }
  }
  // Undoes one pick in both the slot map and the list. The row gets its sort name back before the
  // grid is laid out, because the name decides where the row lands.
  void TakeOut(int32_t slot, int32_t uid) {
    chosen_.erase(slot);
    if (auto* s = SlotView(slot)) s->MemberCall("ClearSlot");
    if (auto* row = RowOf(uid)) {
      Value off(false);
      row->MemberCall("ShowSelected", std::span<const Value>(&off, 1));
      row->MemberCall("KeepName", std::span<const Value>(&off, 1));
    }
    if (auto* list = Grid(kRowGrid)) list->Reposition();
    chosenList_.erase(std::remove(chosenList_.begin(), chosenList_.end(), uid), chosenList_.end());
  }
  void ShowTarget() {
    if (auto* group = GameObjectAt(kResultGroup)) group->SetActive(true);
    // The floor keeps the cost at 0 when no target quality is set.
    SetLabel(kCostLabel, std::to_string(std::max(0, targetQuality_ - 1) * 10000));
    ShowItemIcon(ListItem<engine::ui::UITexture>(texs, kTargetIcon), target_);
  }
  // Both target values go to 0 together; 0 stands for no target throughout the panel.
  void ClearTarget() {
    targetQuality_ = 0;
    target_ = 0;
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kTargetIcon)) icon->gameObject()->SetActive(false);
    if (auto* group = GameObjectAt(kResultGroup)) group->SetActive(false);
  }
  void SetBatch(bool on) {
    SetButton(GameObjectAt(kBatchButton), ListItem<engine::ui::UILabel>(labels, kBatchLabel),
              ListItem<engine::ui::UISprite>(sprites, kBatchSprite), on);
  }
  // The first listed gem of the material kind not chosen yet goes in; each nested call fills the next slot.
  void AutoFill() {
    // Walks a copy, because ToggleGem rebuilds the list and may add to shown_ while this record is
    // still in use.
    for (const Value& record : std::vector<Value>(shown_)) {
      auto* stone = net::AsRecord(record);
      if (!stone) continue;
      const int32_t uid = stone->GetInt(gem::field::instanceId, 0);
      auto* row = RowOf(uid);
      // An active row means that the gem fits the target and the current tab. Chosen gems are
      // passed over in both the list and the slots, so none goes in twice.
      if (!row || !row->gameObject()->activeSelf() || IsChosen(uid) || SlotOf(uid) >= 0) continue;
      if (chosen_.size() >= static_cast<size_t>(gem::kComposeCount)) return;
      // ToggleGem calls back into this method, so one pick here goes on until the slots are full
      // or no gem fits; the return ends this level.
      ToggleGem(target_ - 1, record);
      return;
    }
  }

  std::map<int32_t, int32_t> chosen_;  // slot -> uid
  // The chosen uids in the order picked, kept beside the slot map for marking and naming rows.
  std::vector<int32_t> chosenList_;
  std::vector<Value> shown_;
  // The target is held twice, as a quality for the match and the request and as an item kind for
  // the filter and icon.
  int32_t slotCursor_ = -1, targetQuality_ = 0, target_ = 0;
  bool autoFill_ = false;
};

// ---- decompose ----

class PanelGemDecompose : public GemListPanel {
 public:
  static constexpr std::string_view kName = key::PanelGemDecompose;

 private:
  static constexpr size_t kSingleSprite = 0, kBatchSprite = 1, kKindLabel = 0, kSingleLabel = 1, kYieldLabel = 2,
                          kBatchLabel = 3, kIconTexture = 2;
  static constexpr size_t kSingleButton = 1, kGainedCell = 2, kGainedGroup = 3, kBalanceCell = 4, kEffectAnchor = 5,
                          kBatchButton = 6;
  static constexpr std::string_view kFirstEffect = "Baoshifen_1.P", kSecondEffect = "Baoshifen_2.P";
  // Seconds to wait for the result when the first effect is absent or carries no lifetime of its
  // own.
  static constexpr float kFallbackLife = 1.0f;

 public:
  // Ten cells begin at the first kind and count gems of their own quality. The scroll bar is
  // object 0, and rows of removed gems go on tab builds too.
  PanelGemDecompose() : GemListPanel(Flags{10, gem::kFirstKind, false, 0, true}) {}

  void OnPanelInit() {
    // The lists have to be filled before BuildList walks them further down.
    SortLists(true);
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadBackgrounds(*this, {image::background, image::fenJieStar});
    ShowTabMarks();
    BuildList();
    ShowDustIn(GameObjectAt(kBalanceCell), balance_, Dust());
  }
  void OnPanelRemove() { ReactivateGemPanel(); }
  void Refresh() { RefreshKindCells(); }
  // Relies on the cells standing in kind order from the first kind on, as Build made them. The
  // counts are those of the last sort, so a changed store shows only after SortLists.
  void RefreshKindCells() {
    for (size_t i = 0; i < cells_.size(); ++i)
      if (auto* c = cells_[i].Get()) FillCell(*c, flags_.firstKind + static_cast<int32_t>(i));
  }
  void BuildList() { Build(false); }

  // Picks one gem for decomposing, replacing the last pick; a second click on the same gem undoes
  // it. Single and batch are alternatives, so picking a gem turns the batch button off.
  void ToggleStone(int32_t kind, const Value& recordValue, int32_t uid) {
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kKindLabel)) l->gameObject()->SetActive(false);
    SetSingle(true);
    SetBatch(false);
    if (record->GetInt(gem::field::instanceId, 0) == chosenStone_) {
      // With the stone at 0, DecomposeChosen sends nothing.
      chosenStone_ = 0;
      chosenKind_ = 0;
      chosenRow_ = {};
      if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture)) icon->gameObject()->SetActive(false);
      SetLabel(kYieldLabel, "");
      if (auto* row = RowOf(uid)) {
        Value off(false);
        row->MemberCall("ShowSelected", std::span<const Value>(&off, 1));
        // AfterWalk may have given the row the chosen name, so its saved sort name is put back.
        row->MemberCall("KeepName", std::span<const Value>(&off, 1));
      }
      return;
    }
    // The old mark is cleared before the handle moves on to the new row, since only this handle
    // remembers it.
    if (auto* previous = chosenRow_.Get()) {
      Value off(false);
      previous->MemberCall("ShowSelected", std::span<const Value>(&off, 1));
    }
    chosenStone_ = record->GetInt(gem::field::instanceId, 0);
    if (auto* row = RowOf(uid)) {
      Value on(true);
      row->MemberCall("ShowSelected", std::span<const Value>(&on, 1));
      chosenRow_ = engine::Handle<ui::QoScirptBehaviour>(row);
    }
    ShowItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), kind);
    ShowYield(gem::DecomposeDust(KindQuality(kind)));
  }
  // Switches to decomposing a whole kind: the single pick is dropped and unmarked, the batch
  // button takes over, and the cell that sent the click is the only one marked.
  void ChooseKind(int32_t kind, const Value& cellValue) {
    chosenStone_ = 0;
    chosenKind_ = kind;
    ShowItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), kind);
    SetLabel(kKindLabel, ui::GlobalStore().GetMsg(msg::decomposeKind) + ItemText(kind, "name"));
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kKindLabel)) l->gameObject()->SetActive(true);
    // The yield of every loose gem of the kind: what the batch sends.
    const int32_t n = static_cast<int32_t>(LooseOfKind(kind).size());
    // The yield is per gem times the number of loose gems: at 5 dust each, 3 gems show 15.
    ShowYield(gem::DecomposeDust(KindQuality(kind)) * n);
    SetSingle(false);
    SetBatch(true);
    if (auto* row = chosenRow_.Get()) {
      Value off(false);
      row->MemberCall("ShowSelected", std::span<const Value>(&off, 1));
    }
    chosenRow_ = {};
    for (auto& cell : cells_)
      if (auto* c = cell.Get()) {
        Value on(c == cellValue.ObjectAs<ui::QoScirptBehaviour>());
        c->MemberCall("ShowChosen", std::span<const Value>(&on, 1));
      }
    // Hides what the last decomposition gained, as the panel now shows what the next one would
    // yield.
    ShowGained(0, false);
  }
  void DecomposeChosen() {
    if (chosenStone_ == 0) return;
    Value ids = Value::MakeList();
    ids.AsList().push_back(Value(chosenStone_));
    generals::CallProcessNetwork("SendDecomposeGems", {ids});
    HideYield();
  }
  void DecomposeKind() {
    if (chosenKind_ == 0) return;
    Value ids = Value::MakeList();
    // The gems are looked up again at this moment, so the request follows the store and not the
    // number shown when the kind was chosen.
    for (int32_t uid : LooseOfKind(chosenKind_)) ids.AsList().push_back(Value(uid));
    // A kind with no loose gem decomposes nothing: no request goes out.
    if (ids.AsList().empty()) return;
    generals::CallProcessNetwork("SendDecomposeGems", {ids});
    HideYield();
  }
  // Rows go in the order that Build needs: the uids are noted, the maps are sorted from the store,
  // the list is built, and only then are the uids dropped.
  void OnDecomposed(const Value& uids, int32_t gained) {
    removed_.clear();
    if (uids.IsList())
      for (const Value& v : uids.AsList()) removed_.push_back(net::DynNetObject::ToInt(v).value_or(0));
    // Keeps the direction of the last sort for the rebuild.
    SortLists(bag_.ascending());
    BuildList();
    removed_.clear();
    PlayDecomposeEffects(gained);
  }
  void PlayDecomposeEffects(int32_t gained) {
    SortLists(true);
    chosenStone_ = 0;
    chosenKind_ = 0;
    chosenRow_ = {};
    SetSingle(true);
    // Effects from an earlier decomposition are destroyed first, so a quick second one does not
    // pile up on them.
    for (auto* effect : {first_.Get(), second_.Get()})
      if (effect) engine::Destroy(effect);
    first_ = {};
    second_ = {};
    // Stops a result still waiting from before. It has to come ahead of the delayed call below,
    // which it would otherwise stop as well.
    if (auto* b = dsb()) b->StopAllRoutines();
    if (auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture)) icon->gameObject()->SetActive(false);
    float life = kFallbackLife;
    if (auto* effect = boot::QoResourceManager::LoadEffect(kFirstEffect, GameObjectAt(kEffectAnchor))) {
      first_ = engine::Handle<engine::GameObject>(effect);
      // The effect's own lifetime sets the wait: 2.5 waits 2.5 seconds, and a negative one counts
      // as 0.
      if (auto* motion = effect->GetComponent<ui::AnimationPerfabScript>()) life = std::max(0.0f, motion->deadTime);
    }
    if (auto* b = dsb()) b->MemberCallDelayed("ShowDecomposeResult", {Value(gained)}, life);
  }
  // Runs when the first effect has ended: starts the second one, shows the gain and the new
  // balance here, and lets the other open gem panels refresh theirs two seconds later.
  void ShowDecomposeResult(int32_t gained) {
    if (auto* effect = boot::QoResourceManager::LoadEffect(kSecondEffect, GameObjectAt(kEffectAnchor), {-9, -198, -20}))
      second_ = engine::Handle<engine::GameObject>(effect);
    ShowGained(gained, true);
    ShowDustIn(GameObjectAt(kBalanceCell), balance_, Dust());
    CallIfShown(key::PanelHeroGems, "RefreshDustBalance", {}, 2.0f);
    CallIfShown(key::PanelGemRefine, "RefreshDustBalance", {}, 2.0f);
  }
  void ShowGained(int32_t amount, bool shown) {
    if (auto* group = GameObjectAt(kGainedGroup)) group->SetActive(shown);
    // The cell is filled only when the group is shown; hiding leaves its last amount in place.
    if (shown) ShowDustIn(GameObjectAt(kGainedCell), gained_, amount);
  }
  int32_t chosenStone() const { return chosenStone_; }
  int32_t chosenKind() const { return chosenKind_; }

 protected:
  // Walk has just given the row its sort name and saved it, or Build has hidden the row for
  // another tab. Naming it as chosen afterwards keeps it visible and leaves the saved name intact
  // for unpicking.
  void AfterWalk() override {
    if (auto* row = chosenRow_.Get()) {
      row->gameObject()->SetName(std::string(gem::kChosenRowName));
      row->gameObject()->SetActive(true);
    }
  }

 private:
  // Reads the store and not the sorted lists, which are keyed for order and do not give the kind.
  // Worn gems, those with a partner, are left out.
  std::vector<int32_t> LooseOfKind(int32_t kind) const {
    std::vector<int32_t> out;
    const Value store = Store();
    if (store.IsMap())
      for (const auto& [uid, record] : store.AsMap())
        if (auto* s = net::AsRecord(record);
            s && s->GetInt(gem::field::itemId, 0) == kind && s->GetInt(gem::field::partnerId, 0) == 0)
          out.push_back(s->GetInt(gem::field::instanceId, 0));
    return out;
  }
  void ShowYield(int32_t dust) {
    // HideYield switches the label off after a request, so it has to be switched on again here.
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kYieldLabel)) l->gameObject()->SetActive(true);
    SetLabel(kYieldLabel, ui::GlobalStore().GetMsg(msg::decomposeYield) + std::to_string(dust));
  }
  void HideYield() {
    SetLabel(kYieldLabel, "");
    if (auto* l = ListItem<engine::ui::UILabel>(labels, kYieldLabel)) l->gameObject()->SetActive(false);
  }
  void SetSingle(bool on) {
    SetButton(GameObjectAt(kSingleButton), ListItem<engine::ui::UILabel>(labels, kSingleLabel),
              ListItem<engine::ui::UISprite>(sprites, kSingleSprite), on);
  }
  void SetBatch(bool on) {
    SetButton(GameObjectAt(kBatchButton), ListItem<engine::ui::UILabel>(labels, kBatchLabel),
              ListItem<engine::ui::UISprite>(sprites, kBatchSprite), on);
  }

  // 0 means that nothing is chosen, for the stone and the kind alike.
  int32_t chosenStone_ = 0, chosenKind_ = 0;
  engine::Handle<ui::QoScirptBehaviour> chosenRow_, balance_, gained_;
  engine::Handle<engine::GameObject> first_, second_;
};

// ---- refine ----

class PanelGemRefine : public ui::PanelBase {
  // The labels come in runs of five, one per element: 2 to 6 hold the current amounts with the
  // bonus names at 7, and 8 to 12 the rolled ones with their bonus names at 13.
  static constexpr size_t kNameLabel = 0, kGemLabel = 1, kFirstNow = 2, kNowBonus = 7, kFirstRolled = 8,
                          kRolledBonus = 13, kCostLabel = 14;
  static constexpr size_t kNamesColumn = 0, kArrowColumn = 1, kNowColumn = 2, kRolledColumn = 3, kGeneralScroll = 4,
                          kSlotHolder = 5, kKeepButtons = 6, kRefineButton = 7, kBalanceCell = 8, kClosedGroup = 9,
                          kGeneralGrid = 0, kDustIcon = 3;
  // How far the comparison's columns slide when it opens, and where the rolled amounts stand from the current ones.
  static constexpr float kRolledBeside = 265;
  // The last value serves the arrow column; the rolled column takes its target from the current
  // amounts instead.
  static constexpr float CompareShift(size_t column) {
    return column == kNamesColumn ? -55.0f : column == kNowColumn ? -155.0f : -120.0f;
  }

 public:
  // Starts the general list afresh and adds its rows one delayed call at a time, so that they are
  // not all made in one go. The slot views are dropped too and made again with the first row.
  void OnPanelShow() {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kGeneralGrid))
      app::Global::DestroyChildren(grid->gameObject());
    slotViews_.clear();
    pending_ = GeneralsBySortKey();
    rows_.clear();
    rowCount_ = 0;
    // With no general selected, the first in sort order becomes the selection, so that one of the
    // rows to come will match and be opened.
    if (Selected() == 0 && !pending_.empty())
      if (auto* first = net::AsRecord(pending_.begin()->second))
        ui::GlobalStore().SetInt(store::selectedPartnerId, first->GetInt("partnerId", 0));
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextGeneralRow", {}, 0);
  }
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadBackgrounds(*this, {image::background, image::midStar, image::midStarShadow});
    ShowItemIcon(ListItem<engine::ui::UITexture>(texs, kDustIcon), gem::kDustItem);
    RefreshDustBalance();
    // The comparison's columns as laid out closed; each slides with a position tween of its own.
    for (size_t column : {kNamesColumn, kNowColumn, kArrowColumn, kRolledColumn})
      if (auto* object = GameObjectAt(column)) {
        // Taken once while the comparison is closed; all later slides are worked out from these
        // places, so repeated openings do not drift.
        restPlaces_[column] = object->localPosition();
        if (auto* slide = Slide(column)) {
          // Equal ends and a disabled tween keep the column still until ShowCompare sets a real
          // target.
          slide->from = slide->to = restPlaces_[column];
          slide->SetEnabled(false);
        }
      }
  }
  void OnPanelRemove() {
    // Ends the chain of delayed row calls before the panel goes.
    if (auto* b = dsb()) b->StopAllRoutines();
    ReactivateGemPanel();
  }
  void OnPanelTick(float) {}
  void Refresh() {
    ShowGeneralGems(shown_);
    RefreshGemValues();
  }
  void RefreshDustBalance() { ShowDustIn(GameObjectAt(kBalanceCell), balance_, Dust()); }
  // Takes the general with the lowest sort key, makes its row and schedules itself again; the
  // chain ends when nothing is pending. The row of the selected general opens its gems as soon as
  // it is made.
  void AddNextGeneralRow() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kGeneralGrid);
    if (!grid || pending_.empty()) return;
    // The pair is copied out, since the entry is erased on the next line and a reference into it
    // would dangle.
    auto [sortKey, record] = *pending_.begin();
    pending_.erase(pending_.begin());
    auto* r = net::AsRecord(record);
    const int32_t id = r ? r->GetInt("partnerId", 0) : 0;
    if (auto* cell = MakeGeneralCell(grid->gameObject(), sortKey, record)) {
      rows_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
      ++rowCount_;
    }
    grid->Reposition();
    // The first row stands in as the shown general until the selected one has its row.
    if (shown_ == 0) shown_ = id;
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextGeneralRow", {}, 0);
    // Needed before the selection below, because ShowGeneralGems does nothing without slot views.
    // Later rounds find the views already made.
    MakeSlots();
    if (id == Selected()) SelectGeneral(id);
  }
  // Accepts only a general that has a row; an unknown id leaves the shown one in place. The shared
  // selection is written only on a change, but the gems are redrawn either way.
  void SelectGeneral(int32_t id) {
    if (id != shown_ && rows_.count(id)) {
      ui::GlobalStore().SetInt(store::selectedPartnerId, id);
      shown_ = id;
    } else if (rows_.count(id)) {
      shown_ = id;
    }
    ShowGeneralGems(shown_);
    RefreshGemValues();
  }
  void ShowGeneralGems(int32_t id) {
    auto* holder = GameObjectAt(kSlotHolder);
    auto* record = generals::General(id);
    // Waits until every child of the holder has its view, so a call that comes too early draws
    // nothing.
    if (!holder || slotViews_.size() < holder->children().size() || !record) return;
    SetLabel(kNameLabel, generals::DisplayName(*record, id));
    // The first worn gem is the one refined until a slot is chosen.
    const std::vector<Value> worn = ShowWornGems(slotViews_, id);
    shownGem_ = worn.empty() ? Value() : worn.front();
    // No slot has the number -1, so without a worn gem all frames are set to normal.
    int32_t framed = -1;
    if (auto* first = net::AsRecord(shownGem_)) {
      currentHigh_ = false;
      SetLabel(kGemLabel, ItemText(first->GetInt(gem::field::itemId, 0), "name"));
      // Positions count from 1 and slots from 0: a gem at position 3 frames slot 2.
      framed = first->GetInt(gem::field::pos, 0) - 1;
    }
    Frame(framed);
    if (shownGem_.IsNull()) SetLabel(kGemLabel, "");
  }
  void SelectSlot(int32_t slot, const Value& record) {
    auto* rolled = GameObjectAt(kRolledColumn);
    // An empty slot cannot be refined, and while the rolled amounts are open the gem may not
    // change beneath them.
    if (slot < 0 || !net::AsRecord(record) || (rolled && rolled->activeSelf())) return;
    shownGem_ = record;
    // Reset here because RefreshGemValues only ever raises the flag.
    currentHigh_ = false;
    Frame(slot);
    RefreshGemValues();
  }
  // Shows the general's bonus names and the amounts and cost of the shown gem. The names come from
  // the general's entries, one per bonus, and the amounts from the gem's own record.
  void RefreshGemValues() {
    if (auto* g = GameObjectAt(kClosedGroup)) g->SetActive(true);
    auto* record = generals::General(shown_);
    if (!record) return;
    std::string names;
    for (int32_t n = 0; n < gem::kBonusEntries; ++n) {
      const int32_t buff = record->GetMapInt(gem::kGeneralEntries, std::to_string(gem::kFirstBonusEntry + n), 0);
      if (buff <= 0) continue;
      if (n > 0) names += ";";
      names += ui::GlobalStore().GetCsvString(gem::ST_Buff, std::to_string(buff), "name");
    }
    SetLabel(kNowBonus, names);
    auto* gemRecord = net::AsRecord(shownGem_);
    auto* cost = ListItem<engine::ui::UILabel>(labels, kCostLabel);
    // The gem must be worn by the general now shown; otherwise the amounts read x0 and the cost is
    // hidden.
    if (gemRecord && gemRecord->GetInt(gem::field::partnerId, 0) == shown_) {
      for (size_t e = 0; e < gem::kElements.size(); ++e) {
        const int32_t v = gemRecord->GetInt(gem::kElements[e], 0);
        SetLabel(kFirstNow + e, "x" + std::to_string(v));
        // One amount above 2 is enough: 1, 3, 0, 2, 1 sets the flag. AskApplyResult then asks
        // before these amounts are replaced.
        currentHigh_ = currentHigh_ || v > 2;
      }
      if (cost) cost->gameObject()->SetActive(true);
      SetLabel(kCostLabel, std::to_string(RefineCost()));
      SetLabel(kGemLabel, ItemText(gemRecord->GetInt(gem::field::itemId, 0), "name"));
      RefreshDustBalance();
    } else {
      for (size_t e = 0; e < gem::kElements.size(); ++e) SetLabel(kFirstNow + e, "x0");
      if (cost) cost->gameObject()->SetActive(false);
    }
  }
  // The box is given the method name Refine and this panel's behaviour, so the name has to match
  // the registered one.
  void AskRefine() {
    if (!net::AsRecord(shownGem_)) return;
    app::QoMain::ShowConfirmBoxForScript(
        "Refine", generals::Format(ui::GlobalStore().GetMsg(msg::refineAsk), {std::to_string(RefineCost())}), dsb());
  }
  // Sends only the uid; the new amounts come in through ShowRefineResult.
  void Refine() {
    auto* g = net::AsRecord(shownGem_);
    if (!g) return;
    generals::CallProcessNetwork("SendRefineGem", {Value(g->GetInt(gem::field::instanceId, 0))});
  }
  // Opens the comparison and fills the rolled side with the new bonus names and amounts. The shown
  // gem and its current amounts stay until the result is taken or discarded.
  void ShowRefineResult(const Value& after, const Value& before, const Value& newBuffIds) {
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshDustBalance", {}, 2.0f);
    CallIfShown(key::PanelHeroGems, "RefreshDustBalance", {}, 2.0f);
    ShowCompare(true);
    SetLabel(kRolledBonus, "");
    if (auto* g = GameObjectAt(kClosedGroup)) g->SetActive(false);
    std::string names;
    if (newBuffIds.IsList())
      for (const Value& id : newBuffIds.AsList())
        names += ui::GlobalStore().GetCsvString(gem::ST_Buff, std::to_string(net::DynNetObject::ToInt(id).value_or(0)),
                                                "name") +
                 ";";
    SetLabel(kRolledBonus, names);
    const auto a = generals::IntList(after), b = generals::IntList(before);
    // The loop below reads five amounts, so a shorter list stops here with the comparison open and
    // the names set.
    if (a.size() < 5) return;
    rolledHigh_ = false;
    for (size_t e = 0; e < 5; ++e) {
      rolledHigh_ = rolledHigh_ || a[e] > 2;
      SetLabel(kFirstRolled + e, "x" + std::to_string(a[e]));
      // From 2 to 4 is +2 and colours the amount as raised; from 3 to 1 is -2 and colours it as
      // lowered.
      const int32_t change = a[e] - generals::At(b, static_cast<int32_t>(e));
      if (auto* l = ListItem<engine::ui::UILabel>(labels, kFirstRolled + e)) {
        if (change >= 1) l->SetColor(kRaised);
        if (change < 0) l->SetColor(kLowered);
      }
    }
  }
  // Opening slides the names, the current amounts and the arrow left and brings the rolled amounts in beside the
  // current ones; closing plays the slides back. Each slide runs between the column's closed place (kept from the
  // template) and its shifted one, so a comparison reopened while a slide runs lines up the same.
  void ShowCompare(bool open) {
    auto* rolled = GameObjectAt(kRolledColumn);
    // Made active before its slide is started below, so that the movement can be seen.
    if (open && rolled) rolled->SetActive(true);
    // Filled by the column of current amounts and read by the rolled one, so the rolled column has
    // to come last in the list.
    engine::Vector3 nowTarget{};
    for (size_t column : {kNamesColumn, kNowColumn, kArrowColumn, kRolledColumn}) {
      auto* object = GameObjectAt(column);
      auto* slide = Slide(column);
      if (!object || !slide) continue;
      const engine::Vector3 rest = restPlaces_[column];
      if (column == kRolledColumn) {
        slide->to = nowTarget + engine::Vector3{kRolledBeside, 0, 0};
      } else {
        // With the current amounts resting at x 100 the target is 100 - 155 = -55, and the rolled
        // column then stops at -55 + 265 = 210.
        slide->to = {rest.x + CompareShift(column), 0, 0};
        if (column == kNowColumn) nowTarget = slide->to;
      }
      slide->from = rest;
      slide->SetEnabled(true);
      if (open) {
        slide->PlayForward();
      } else if (column == kRolledColumn) {
        slide->ResetToBeginning();  // hidden at once: back to its closed place for the next opening
        slide->SetEnabled(false);
      } else {
        slide->PlayReverse();
      }
    }
    if (!open) {
      if (rolled) rolled->SetActive(false);
      if (auto* g = GameObjectAt(kClosedGroup)) g->SetActive(true);
    }
    // The refine button and the buttons for keeping or dropping the result are never switched on
    // together here.
    if (auto* refine = GameObjectAt(kRefineButton)) refine->SetActive(!open);
    if (auto* keep = GameObjectAt(kKeepButtons)) keep->SetActive(open);
  }
  // Copies the rolled texts into the current labels without reading the gem again. The high flag
  // moves with them, so the next warning judges the new amounts.
  void TakeNewValues() {
    for (size_t e = 0; e < 5; ++e)
      if (auto* from = ListItem<engine::ui::UILabel>(labels, kFirstRolled + e)) SetLabel(kFirstNow + e, from->text());
    currentHigh_ = rolledHigh_;
    if (auto* from = ListItem<engine::ui::UILabel>(labels, kRolledBonus)) SetLabel(kNowBonus, from->text());
    if (auto* g = GameObjectAt(kClosedGroup)) g->SetActive(true);
  }
  // The rolled column is hidden by the first call, but its labels keep their texts for the second
  // to copy.
  void CloseRefineResult() {
    ShowCompare(false);
    TakeNewValues();
  }
  // Asks only when the amounts about to be replaced include one above 2; otherwise the result is
  // applied directly.
  void AskApplyResult() {
    if (!currentHigh_) return ApplyResult();
    app::QoMain::ShowConfirmBoxForScript("ApplyResult", ui::GlobalStore().GetMsg(msg::refineReplaceHigh), dsb());
  }
  void ApplyResult() { generals::CallProcessNetwork("SendApplyRefine", {Value(1)}); }
  // The mirror case: asks when the rolled amounts include one above 2, which discarding would
  // lose.
  void AskDiscardResult() {
    if (!rolledHigh_) return DiscardResult();
    app::QoMain::ShowConfirmBoxForScript("DiscardResult", ui::GlobalStore().GetMsg(msg::refineLoseHigh), dsb());
  }
  // Closes the comparison without sending anything, and the current amounts stay on show.
  void DiscardResult() {
    ShowCompare(false);
    if (auto* refine = GameObjectAt(kRefineButton)) refine->SetActive(true);
    if (auto* keep = GameObjectAt(kKeepButtons)) keep->SetActive(false);
  }
  void OpenDecompose() {
    // The top bar is told the panel's name only when the panel was really opened.
    if (generals::ShowOn(home::MainLayer(), key::PanelGemDecompose, {0, 0, -550}))
      if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelTopBar)) {
        Value name{std::string(key::PanelGemDecompose)};
        top->MemberCall("SetData", std::span<const Value>(&name, 1));
      }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelGemRefine, true); }
  int32_t shownGemUid() const {
    auto* g = net::AsRecord(shownGem_);
    return g ? g->GetInt(gem::field::instanceId, 0) : 0;
  }

 private:
  engine::ui::TweenPosition* Slide(size_t column) const {
    auto* object = GameObjectAt(column);
    return object ? object->GetComponent<engine::ui::TweenPosition>() : nullptr;
  }
  static int32_t Selected() { return ui::GlobalStore().GetInt(store::selectedPartnerId, 0); }
  // The cost depends on the gem's quality alone, and without a gem it is 0.
  int32_t RefineCost() const {
    auto* g = net::AsRecord(shownGem_);
    return g ? gem::RefineDust(KindQuality(g->GetInt(gem::field::itemId, 0))) : 0;
  }
  void MakeSlots() {
    // Made once per showing, since OnPanelShow empties the list; later calls keep the same views.
    if (slotViews_.empty()) slotViews_ = SlotViews(GameObjectAt(kSlotHolder), gem::kSlots, 110);
  }
  // Every view gets a frame, so choosing a slot also takes the mark off the earlier one.
  void Frame(int32_t slot) {
    for (size_t i = 0; i < slotViews_.size(); ++i)
      if (auto* v = slotViews_[i].Get()) {
        Value name(std::string(static_cast<int32_t>(i) == slot ? frame::selected : frame::normal));
        v->MemberCall("SetFrame", std::span<const Value>(&name, 1));
      }
  }

  // Generals whose rows are still to be made, by sort key, so that the front entry is the next
  // row.
  std::map<int32_t, Value> pending_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> slotViews_;
  engine::Handle<ui::QoScirptBehaviour> balance_;
  Value shownGem_;
  int32_t shown_ = 0, rowCount_ = 0;
  bool currentHigh_ = false, rolledHigh_ = false;
  // Indexed by column number; the rolled column is the highest at 3, so there are four places.
  engine::Vector3 restPlaces_[kRolledColumn + 1]{};
};

// ---- rules ----

class PanelGemRules : public ui::PanelBase {
  static constexpr size_t kCaptionLabel = 0, kOverview = 0, kElementPage = 1, kRowGrid = 0;
  static constexpr std::string_view kRowTemplate = "OneThreeTextRow", kCaptionKey = "MSG_STONE_RULE_TIPS_ATT";

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadBackgrounds(*this, {image::rulesBackground, image::rulesMesh});
    ShowOverview();
  }
  void ShowElement(int32_t element) {
    if (auto* o = GameObjectAt(kOverview)) o->SetActive(false);
    if (auto* p = GameObjectAt(kElementPage)) p->SetActive(true);
    // Set before the rules are filled, because the caption and the page sprite both depend on it.
    element_ = element;
    // Each element has its own hundred in the table: element 2 starts at row 200 and element 5 at
    // 500.
    ShowElementRules(100 * element, 100 * element + gem::kBonusRowsPerElement - 1);
  }
  void ShowElementRules(int32_t first, int32_t last) {
    ShowPageSprite();
    auto& g = ui::GlobalStore();
    // The element number completes the message key, so element 3 reads the key ending in ATT3.
    if (element_ != 0) SetLabel(kCaptionLabel, g.GetMsg(std::string(kCaptionKey) + std::to_string(element_)));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    if (!grid) return;
    for (int32_t id = first; id <= last; ++id) {
      const std::string row = std::to_string(id);
      const int32_t buff = g.GetCsvInt(gem::ST_StoneBuff, row, "buffId").value_or(0);
      const int32_t dot = g.GetCsvInt(gem::ST_StoneBuff, row, "dot").value_or(0);
      // Rows are kept by their offset and not by table id, so all elements share them: id 203 in a
      // range from 200 refills row 3.
      auto& made = rows_[id - first];
      if (!made.Get())
        if (auto* r = ui::QoScirptBehaviour::NewInstance(kRowTemplate, grid->gameObject(), {0, 0, 0}))
          made = engine::Handle<ui::QoScirptBehaviour>(r);
      if (auto* r = made.Get()) {
        Value args[] = {Value(g.GetCsvString(gem::ST_Buff, std::to_string(buff), "name")), Value(std::to_string(dot)),
                        Value(g.GetCsvString(gem::ST_Buff, std::to_string(buff), "desc"))};
        r->MemberCall("SetData", args);
      }
      grid->Reposition();
    }
    grid->Reposition();
  }
  void ShowOverview() {
    if (auto* o = GameObjectAt(kOverview)) o->SetActive(true);
    if (auto* p = GameObjectAt(kElementPage)) p->SetActive(false);
    // 0 stands for the overview, which makes ShowPageSprite pick sprite 0.
    element_ = 0;
    ShowPageSprite();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelGemRules, false); }

 private:
  void ShowPageSprite() {
    // Sprite 0 belongs to the overview and 1 to 5 to the elements, so just the one equal to
    // element_ is on.
    for (size_t i = 0; i < 6; ++i)
      if (auto* s = ListItem<engine::ui::UISprite>(sprites, i))
        s->gameObject()->SetActive(static_cast<int32_t>(i) == element_);
  }
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  int32_t element_ = 0;
};

// Delayed calls, confirm boxes and clicks from cells find methods by these strings, so a method
// called by name must be listed here under that same name.
void RegisterGemPanels() {
  using engine::binding::ClassBinding;
  using K = OneGemKindCell;
  ClassBinding<K>(ui::RegisterNativePanel<K>(std::string(key::OneGemKindCell)))
      .Method("OnPanelInit", &K::OnPanelInit)
      .Method("SetData", &K::SetData)
      .Method("SetCount", &K::SetCount)
      .Method("ShowChosen", &K::ShowChosen)
      .Method("OnPanelClick", &K::OnPanelClick);

  // Registers what the two list panels have in common. It works for any type with the members of
  // GemListPanel and a kName, which the Close binding uses to close the right panel.
  auto tabs = []<typename P>(engine::binding::ClassBinding<P>& b) -> engine::binding::ClassBinding<P>& {
    return b.Method("ShowAllTab", [](P& p) { p.ShowTab(0); })
        .Method("ShowMetalTab", [](P& p) { p.ShowTab(1); })
        .Method("ShowWoodTab", [](P& p) { p.ShowTab(2); })
        .Method("ShowWaterTab", [](P& p) { p.ShowTab(3); })
        .Method("ShowFireTab", [](P& p) { p.ShowTab(4); })
        .Method("ShowEarthTab", [](P& p) { p.ShowTab(5); })
        .Method("OnPanelTick", &P::OnPanelTick)
        .Method("SortLists", &P::SortLists)
        .Method("LoadMoreRows", &P::LoadMoreRows)
        .Method("rowCount", &P::rowCount)
        .Method("hasMore", &P::hasMore)
        .Method("Close", [](P&) { ui::QoScirptBehaviour::CloseHotUpdatePanel(P::kName, true); });
  };

  using C = PanelGemCompose;
  // Kept in a named variable, because the shared helper takes the binding by a reference that a
  // temporary could not fill.
  engine::binding::ClassBinding<C> compose(ui::RegisterNativePanel<C>(std::string(key::PanelGemCompose)));
  tabs(compose)
      .Method("CountMaterials", &C::CountMaterials)
      .Method("OnPanelShow", &C::OnPanelShow)
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("OnPanelRemove", &C::OnPanelRemove)
      .Method("ToggleGem", &C::ToggleGem)
      .Method("ChooseTarget", &C::ChooseTarget)
      .Method("RemoveFromSlot", &C::RemoveFromSlot)
      .Method("ClearSlots", &C::ClearSlots)
      .Method("ComposeChosen", &C::ComposeChosen)
      .Method("ComposeAll", &C::ComposeAll)
      .Method("ToggleAutoFill", &C::ToggleAutoFill)
      .Method("OnComposed", &C::OnComposed)
      .Method("PlayComposeEffect", &C::PlayComposeEffect)
      .Method("ResortAscending", &C::ResortAscending)
      .Method("BuildBag", &C::BuildBag)
      .Method("target", &C::target)
      .Method("chosenCount", &C::chosenCount);

  using D = PanelGemDecompose;
  engine::binding::ClassBinding<D> decompose(ui::RegisterNativePanel<D>(std::string(key::PanelGemDecompose)));
  tabs(decompose)
      .Method("CountKind", &D::CountKind)
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("OnPanelRemove", &D::OnPanelRemove)
      .Method("Refresh", &D::Refresh)
      .Method("RefreshKindCells", &D::RefreshKindCells)
      .Method("BuildList", &D::BuildList)
      .Method("ToggleStone", &D::ToggleStone)
      .Method("ChooseKind", &D::ChooseKind)
      .Method("DecomposeChosen", &D::DecomposeChosen)
      .Method("DecomposeKind", &D::DecomposeKind)
      .Method("OnDecomposed", &D::OnDecomposed)
      .Method("PlayDecomposeEffects", &D::PlayDecomposeEffects)
      .Method("ShowDecomposeResult", &D::ShowDecomposeResult)
      .Method("ShowGained", &D::ShowGained)
      .Method("chosenStone", &D::chosenStone)
      .Method("chosenKind", &D::chosenKind);

  using R = PanelGemRefine;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(key::PanelGemRefine)))
      .Method("OnPanelShow", &R::OnPanelShow)
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("OnPanelRemove", &R::OnPanelRemove)
      .Method("OnPanelTick", &R::OnPanelTick)
      .Method("Refresh", &R::Refresh)
      .Method("RefreshDustBalance", &R::RefreshDustBalance)
      .Method("AddNextGeneralRow", &R::AddNextGeneralRow)
      .Method("SelectGeneral", &R::SelectGeneral)
      .Method("ShowGeneralGems", &R::ShowGeneralGems)
      .Method("RefreshGemValues", &R::RefreshGemValues)
      .Method("SelectSlot", &R::SelectSlot)
      .Method("AskRefine", &R::AskRefine)
      .Method("Refine", &R::Refine)
      .Method("ShowRefineResult", &R::ShowRefineResult)
      .Method("ShowCompare", &R::ShowCompare)
      .Method("TakeNewValues", &R::TakeNewValues)
      .Method("CloseRefineResult", &R::CloseRefineResult)
      .Method("AskApplyResult", &R::AskApplyResult)
      .Method("ApplyResult", &R::ApplyResult)
      .Method("AskDiscardResult", &R::AskDiscardResult)
      .Method("DiscardResult", &R::DiscardResult)
      .Method("OpenDecompose", &R::OpenDecompose)
      .Method("Close", &R::Close)
      .Method("shownGemUid", &R::shownGemUid);

  using U = PanelGemRules;
  engine::binding::ClassBinding<U> rules(ui::RegisterNativePanel<U>(std::string(key::PanelGemRules)));
  rules.Method("OnPanelInit", &U::OnPanelInit)
      .Method("ShowElementRules", &U::ShowElementRules)
      .Method("ShowOverview", &U::ShowOverview)
      .Method("Close", &U::Close);
  // The order fixes the element numbers: Metal is 1 and Earth 5, the same as the tabs.
  const char* elements[] = {"Metal", "Wood", "Water", "Fire", "Earth"};
  // Each pass registers one name, such as ShowWaterRules for 3. The number is captured by value,
  // since the call comes long after the loop has ended.
  for (int32_t k = 1; k <= 5; ++k)
    rules.Method(std::string("Show") + elements[k - 1] + "Rules", [k](U& u) { u.ShowElement(k); });
}

}  // namespace game::gear
