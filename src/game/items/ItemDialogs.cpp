// Item use and sale: PanelItemUse (plain use, and chests opened with keys, missing keys paid in diamonds),
// PanelItemUseConfirm (the martial-soul skill refresh), PanelItemSellOne, PanelBatchSell with its OneSellItemIcon
// rows, and OneItemInfoRow (experience items for diamonds). Every count stays within what is held or payable.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/ItemRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::items {

using core::Value;
namespace rules = game::rules;

namespace {

// Runs the dialogs that spend, sell or buy items: each takes a record or item id, lets the player
// choose a count, and sends one network request. Records are read through two tolerant helpers,
// and the counts live in a CountSteps, which must know the held amount before a count is set.
// Every change of count goes through a clamp and then a redraw, so labels, prices and button
// states follow the stored number. Requests are sent with CallNetwork, and no dialog here changes
// the inventory itself. RegisterItemDialogs binds the methods to the names used by buttons,
// confirm boxes and other panels.
int32_t RecordItemId(const Value& record) {
  auto* r = net::AsRecord(record);
  return r ? r->GetInt(protocol::field::itemId, 0) : 0;
}
// A value that is not a record, a missing field and a negative count all come out as 0, so callers
// can treat 0 as nothing to use or sell.
int32_t RecordCount(const Value& record) {
  auto* r = net::AsRecord(record);
  return r ? std::max(0, r->GetInt(protocol::field::count, 0)) : 0;
}

// The shared count buttons of the use and sale dialogs: one up or down, ten up, all; all within 1..held (0..0 when
// nothing is held).
struct CountSteps {
  int32_t count = 1, held = 0;
  // The sum is made in 64 bits, so a step from a count near the 32-bit limit cannot overflow
  // before it is clamped.
  void AddOne() { Set(int64_t{count} + 1); }
  void SubtractOne() { Set(int64_t{count} - 1); }
  void AddTen() { Set(int64_t{count} + 10); }
  void SetMax() { Set(held); }
  void Step(int32_t by) { Set(int64_t{count} + by); }
  // Every step ends here. With held = 3, Set(11) gives 3 and Set(0) gives 1; with held = 0 any
  // value gives 0, which DoUse and Sell then refuse to send.
  void Set(int64_t value) { count = held < 1 ? 0 : rules::ClampCount(value, 1, held); }
};

}  // namespace

// Works in two modes chosen by the data call: SetData for a plain item, SetChestData for a chest
// with its key. chestMode_ decides whether the key line is drawn and whether OnUse checks keys.
class PanelItemUse : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kKeyTexture = 1, kFrameSprite = 0, kUseSprite = 1;
  static constexpr size_t kHeldLabel = 0, kNameLabel = 1, kDescLabel = 2, kCountLabel = 3, kKeyLineLabel = 4;
  static constexpr size_t kKeyObject = 0;
  static constexpr std::string_view kKeyCostHolder = "KeySection/KeyCost";

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(const Value& record) {
    itemId_ = RecordItemId(record);
    // Turned off explicitly because the same panel may have shown a chest before; the key fields
    // left from then are not read in plain mode.
    chestMode_ = false;
    // The held amount has to be set before Set(1), which clamps against it; the other way round,
    // the count would follow the previous item's stock.
    steps_.held = RecordCount(record);
    steps_.Set(1);
    SetActive(GameObjectAt(kKeyObject), false);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kUseSprite), "use2");
    DrawItem();
  }

  // An id with no chest and key pair falls back to the plain dialog, and SetData then switches
  // chestMode_ off again.
  void SetChestData(const Value& record) {
    chestMode_ = true;
    const int32_t id = RecordItemId(record);
    const auto pair = rules::ChestOf(id);
    if (!pair) {
      SetData(record);
      return;
    }
    // The chest id comes from the pair and not from the record, and the held amounts below are
    // looked up by id, so the record's own count is not used in this mode.
    itemId_ = pair->chest;
    keyId_ = pair->key;
    keyPrice_ = pair->keyPrice;
    keys_ = HeldCount(keyId_);
    steps_.held = HeldCount(itemId_);
    // Remembered apart from the count because it selects a different message and button sprite,
    // and makes OnUse stop early.
    hasChests_ = steps_.held > 0;
    steps_.Set(1);
    LoadItemIcon(ListItem<engine::ui::UITexture>(texs, kKeyTexture), keyId_);
    SetActive(GameObjectAt(kKeyObject), true);
    ShowKeyCost();
    DrawItem();  // draws the key line too
  }

  void AddOne() { Changed(&CountSteps::AddOne); }
  void SubtractOne() { Changed(&CountSteps::SubtractOne); }
  void AddTen() { Changed(&CountSteps::AddTen); }
  void SetMax() { Changed(&CountSteps::SetMax); }
  // The held buttons' steps: bounded like the others.
  void Step(int32_t by) {
    steps_.Step(by);
    Redraw();
  }

  // Plain items go straight to DoUse. Chests pass three gates first: at least one chest held,
  // enough keys, or enough diamonds for the missing keys plus the player's consent.
  void OnUse() {
    if (!chestMode_) {
      DoUse();
      return;
    }
    if (!hasChests_) {
      NoChestTip();
      return;
    }
    // Only the missing keys are priced: 5 chests with 2 keys at a price of 25 lack 3 keys and cost
    // 75 diamonds. Holding exactly 75 is enough.
    if (steps_.count > keys_) {
      const int32_t missing = steps_.count - keys_;
      const int64_t cost = int64_t{keyPrice_} * missing;
      const std::string keyName = ItemText(keyId_, column::name);
      if (Diamonds() < cost) {
        ShowTip(Fmt(msg::USE_KEYS_SHORT, {std::to_string(cost), keyName}));
        return;
      }
      // Nothing is sent yet. The confirm box gets the method name "DoUse" and this panel's script
      // object, so that name must stay bound in RegisterItemDialogs.
      app::QoMain::ShowConfirmBoxForScript(
          "DoUse", Fmt(msg::USE_BUY_KEYS, {keyName, std::to_string(cost), std::to_string(missing)}), dsb());
      return;
    }
    DoUse();
  }

  // Reached directly or from the confirm box. It sends only the item and the count; the number of
  // bought keys and their cost are not part of the request.
  void DoUse() {
    // The count is 0 when nothing is held, so an empty stack neither sends a request nor closes
    // the dialog.
    if (steps_.count < 1) return;
    CallNetwork("SendUseItem", {Value(itemId_), Value(steps_.count)});
    Close();
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemUse, false); }

 private:
  // The key as a cost cell over the key's icon: its name and held count, and a press that lists where keys are
  // found.
  void ShowKeyCost() {
    auto* holder = gameObject() ? gameObject()->FindChild(kKeyCostHolder) : nullptr;
    if (!holder) return;
    ui::QoScirptBehaviour* cell = nullptr;
    // A cell made on an earlier opening is reused, so showing chest after chest does not stack
    // cells in the holder.
    if (!holder->children().empty()) cell = holder->children().front()->GetComponent<ui::QoScirptBehaviour>();
    if (!cell) cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemCost, holder, {0, 0, -2}, {0.5f, 0.5f, 1});
    if (!cell) return;
    // SetItem on OneItemCost clears the need, so this cell shows just the number of keys held; the
    // comparison with the count is on the separate key line.
    Value key(keyId_);
    cell->MemberCall("SetItem", std::span<const Value>(&key, 1));
  }
  // Draws the parts that depend on the item alone, then calls Redraw for those that depend on the
  // count. The fields must therefore be set before it is called.
  void DrawItem() {
    LoadItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), itemId_);
    const int32_t quality = ItemInt(itemId_, column::quality);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    SetLabel(kHeldLabel, Fmt(msg::HELD_COUNT, {std::to_string(steps_.held)}));
    SetLabel(kNameLabel, ItemName(itemId_));
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    SetLabel(kDescLabel, ItemDesc1(itemId_));
    Redraw();
  }

  // Takes the step as a member pointer, so the four buttons share one path and none can change the
  // count without a redraw.
  void Changed(void (CountSteps::*step)()) {
    (steps_.*step)();
    Redraw();
  }

  void Redraw() {
    SetLabel(kCountLabel, std::to_string(steps_.count));
    if (chestMode_) RefreshKeyNeed();
  }

  void RefreshKeyNeed() {
    auto* use = ListItem<engine::ui::UISprite>(sprites, kUseSprite);
    // Without chests the count is 0, and the line reads "0/" and the keys held. The tip is raised
    // on each redraw, so it appears on opening and again at every press of a count button.
    if (!hasChests_) {
      SetLabel(kKeyLineLabel, "0/" + std::to_string(keys_));
      SetSprite(use, "use1");
      NoChestTip();
      return;
    }
    const std::string count = std::to_string(steps_.count), keys = std::to_string(keys_);
    const bool short_ = steps_.count > keys_;
    // Only the wanted count turns red: 5 chosen with 2 keys gives "[ff0000]5[-]/2", while 2 with 2
    // keys gives a plain "2/2".
    SetLabel(kKeyLineLabel, short_ ? "[ff0000]" + count + "[-]/" + keys : count + "/" + keys);
    // The sprite only signals the shortage. OnUse still accepts the press and offers to buy the
    // missing keys.
    SetSprite(use, short_ ? "use1" : "use2");
  }

  void NoChestTip() {
    ShowTip(Fmt(msg::USE_NO_CHEST, {ItemText(itemId_, column::name), ItemText(keyId_, column::name)}));
  }

  // keys_ is a snapshot taken by SetChestData, and both the key line and the purchase sum rely on
  // it. The initial price is replaced by the pair's own price before it is used.
  int32_t itemId_ = 0, keyId_ = 0, keys_ = 0, keyPrice_ = 25;
  bool chestMode_ = false, hasChests_ = false;
  CountSteps steps_;
};

class PanelItemUseConfirm : public ui::PanelBase {
  static constexpr size_t kTextLabel = 0, kCostLabel = 1;

 public:
  // lockedCount only decides whether the cost text is shown and is not kept; the locked ids are
  // stored and passed on unchanged when the player confirms.
  void SetData(int32_t itemId, const Value& lockedIds, int32_t lockedCount, const std::string& costText) {
    itemId_ = itemId;
    lockedIds_ = lockedIds;
    SetLabel(kTextLabel, Fmt(msg::SKILL_REFRESH_CONFIRM, {ItemText(itemId, column::name)}));
    SetLabel(kCostLabel, lockedCount > 0 ? costText : std::string());
  }
  void Confirm() {
    // Refused until the martial-soul panel has marked a beast as active.
    if (ui::GlobalStore().GetInt(global::wuHunActive, 0) < 1) {
      app::QoMain::ShowMessageBox(Msg(msg::SKILL_REFRESH_REFUSED));
      return;
    }
    // The partner is read at the moment of confirming, not when the dialog opened, so the request
    // follows the partner selected by then.
    CallNetwork("SendMartialSoulSkillRefresh",
                {Value(itemId_), Value(ui::GlobalStore().GetInt(global::currentPartnerId, 0)), lockedIds_});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemUseConfirm, false); }

 private:
  int32_t itemId_ = 0;
  Value lockedIds_;
};

class PanelItemSellOne : public ui::PanelBase {
  static constexpr size_t kHeldLabel = 0, kNameLabel = 1, kDescLabel = 2, kValueLabel = 3, kCountLabel = 4;
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(const Value& record) {
    itemId_ = RecordItemId(record);
    // Held comes first for the same reason as in PanelItemUse: Set clamps against it.
    steps_.held = RecordCount(record);
    steps_.Set(1);
    Redraw();
  }
  // Redraws the whole dialog after each step, since the sale value changes together with the
  // count.
  void Redraw() {
    const int32_t quality = ItemInt(itemId_, column::quality);
    SetLabel(kHeldLabel, Fmt(msg::HELD_COUNT, {std::to_string(steps_.held)}));
    SetLabel(kNameLabel, ItemName(itemId_));
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    SetLabel(kDescLabel, ItemDesc1(itemId_));
    SetLabel(kCountLabel, std::to_string(steps_.count));
    // Multiplied in 64 bits so that a large stack cannot overflow: a price of 50 and a count of 3
    // give 150.
    SetLabel(kValueLabel,
             Fmt(msg::SELL_VALUE, {std::to_string(int64_t{ItemInt(itemId_, column::sellPrice)} * steps_.count)}));
    LoadItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), itemId_);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
  }
  void Step(void (CountSteps::*step)()) {
    (steps_.*step)();
    Redraw();
  }
  void StepBy(int32_t by) {
    steps_.Step(by);
    Redraw();
  }
  // Uses the same request as PanelBatchSell, which takes parallel lists of ids and counts, so a
  // single item goes out as two lists of one element. The dialog is not closed here.
  void Sell() {
    if (steps_.count < 1) return;
    CallNetwork("SendSellItems", {IntsValue({itemId_}), IntsValue({steps_.count})});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelItemSellOne, false); }
  static Value IntsValue(std::initializer_list<int32_t> values) {
    Value list = Value::MakeList();
    for (int32_t v : values) list.AsList().push_back(Value(v));
    return list;
  }

 private:
  int32_t itemId_ = 0;
  CountSteps steps_;
};

class PanelBatchSell : public ui::PanelBase {
  static constexpr size_t kTotalLabel = 0, kRowGrid = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Rebuilds the rows and the three lists from the record list stored on the panel's script
  // object, so that list has to be set before this is called. Without a list or grid the total
  // shows 0 and nothing can be sold.
  void ShowSellList() {
    ids_.clear();
    counts_.clear();
    prices_.clear();
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    // The old rows must be gone at once, because Reposition below lays out whatever children the
    // grid has at that moment.
    if (grid) app::Global::DestroyChildrenImmediate(grid->gameObject());
    const Value list = dsb() ? dsb()->GetObject(std::string(kSellListKey)) : Value();
    if (list.IsList() && grid) {
      for (const Value& record : list.AsList()) {
        const int32_t id = RecordItemId(record), count = RecordCount(record);
        // Records without a valid id or count get neither a row nor a list entry, so they do not
        // reach the sale request.
        if (id <= 0 || count <= 0) continue;
        if (auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneSellItemIcon, grid->gameObject(), {0, 0, -10}))
          row->MemberCall("SetData", std::span<const Value>(&record, 1));
        // The three lists grow together, one entry per accepted record, which keeps ids_ and
        // counts_ matched by index. The entry is added even if no row could be made for it.
        ids_.push_back(id);
        counts_.push_back(count);
        // One record's value is capped at the 32-bit maximum before the cast: 50000 times 50000 is
        // 2500000000 and is stored as 2147483647.
        prices_.push_back(
            static_cast<int32_t>(std::min<int64_t>(int64_t{ItemInt(id, column::sellPrice)} * count, INT32_MAX)));
      }
      grid->Reposition();
    }
    // The sum is kept in 64 bits, as several capped values together can exceed 32 bits.
    int64_t total = 0;
    for (int32_t p : prices_) total += p;
    SetLabel(kTotalLabel, std::to_string(total));
  }
  // With an empty list it merely closes. Otherwise the waiting display goes up before the request
  // is sent, and the panel closes without waiting for a reply.
  void Sell() {
    if (!ids_.empty() && ids_.size() == counts_.size()) {
      app::QoMain::ShowWaiting(10, true);
      Value ids = Value::MakeList(), counts = Value::MakeList();
      for (int32_t id : ids_) ids.AsList().push_back(Value(id));
      for (int32_t n : counts_) counts.AsList().push_back(Value(n));
      CallNetwork("SendSellItems", {ids, counts});
    }
    Close();
  }
  void Close() {
    // Closing is skipped when the panel is not shown, so a repeated call does nothing.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelBatchSell))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelBatchSell, false);
  }

 private:
  std::vector<int32_t> ids_, counts_, prices_;
};

class OneSellItemIcon : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kCountLabel = 1, kFrameSprite = 0, kIconTexture = 0, kFragmentObject = 0;

 public:
  // Gets the same record that ShowSellList used for the request, so the row's count matches what
  // will be sold.
  void SetData(const Value& record) {
    const int32_t id = RecordItemId(record);
    const int32_t quality = ItemInt(id, column::quality);
    SetLabel(kNameLabel, ItemName(id));
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    SetLabel(kCountLabel, "X" + std::to_string(RecordCount(record)));
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    // Items of the general type use the head picture and show the fragment mark. The mark is set
    // in both cases, so it goes off for other types.
    const bool fragment = ItemInt(id, column::Type) == kTypeGeneral;
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    if (fragment)
      LoadCharHead(icon, id);
    else
      LoadItemIcon(icon, id);
    SetActive(GameObjectAt(kFragmentObject), fragment);
  }
};

// The experience item purchase: the price of one, the count within 1..(diamonds / price, at most 100).
class OneItemInfoRow : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kDescLabel = 1, kPriceLabel = 2, kCountLabel = 3, kTotalLabel = 4;
  static constexpr size_t kBuyObject = 0;
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t itemId) {
    itemId_ = itemId;
    // An item without a listed price gets 0, and Buy refuses any price below 1.
    price_ = rules::ExpItemPrice(itemId).value_or(0);
    const int32_t quality = ItemInt(itemId, column::quality);
    SetLabel(kNameLabel, ItemName(itemId));
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    SetLabel(kDescLabel, ItemDesc1(itemId));
    SetLabel(kPriceLabel, std::to_string(price_));
    LoadItemIcon(ListItem<engine::ui::UITexture>(texs, kIconTexture), itemId);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    // Set directly and then limited in Show. This dialog uses only the count of CountSteps: its
    // bound is what can be paid for, not what is held.
    steps_.count = 1;
    Show();
  }
  void AddOne() { Apply(int64_t{steps_.count} + 1); }
  void SubtractOne() { Apply(int64_t{steps_.count} - 1); }
  void AddTen() { Apply(int64_t{steps_.count} + 10); }
  void SetMax() { Apply(Maximum()); }
  // The limit is worked out again at the press, so diamonds spent elsewhere since the last redraw
  // are taken into account. After sending, the dialog stays open with the same count.
  void Buy() {
    // Nothing is sent when not even one can be paid for.
    if (Maximum() < 1 || price_ < 1) {
      ShowTip(Msg(std::string(msg::BuyPrefix) + std::string(msg::NO_DIAMONDS)));
      return;
    }
    CallNetwork("SendBuyExpItems", {Value(itemId_), Value(steps_.count)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::OneItemInfoRow, false); }
  // Computed from the current diamonds on every call and not stored. With 100 diamonds and a price
  // of 30 it is 3.
  int32_t Maximum() const { return rules::ExpItemMaximum(Diamonds(), price_); }

 private:
  void Apply(int64_t value) {
    // The upper bound is raised to at least 1 so that the range stays valid when nothing can be
    // paid for; the count then shows 1 while the buy button is disabled.
    steps_.count = rules::ClampCount(value, 1, std::max(1, Maximum()));
    Show();
  }
  void Show() {
    // Clamped again because SetData sets the count without a check and comes here directly, not
    // through Apply.
    steps_.count = rules::ClampCount(steps_.count, 1, std::max(1, Maximum()));
    SetLabel(kCountLabel, std::to_string(steps_.count));
    // The total is multiplied in 64 bits: 3 at a price of 30 give 90.
    SetLabel(kTotalLabel, Fmt("MSG_EXP_ITEM_TOTAL", {std::to_string(int64_t{price_} * steps_.count)}));
    SetButtonEnabled(GameObjectAt(kBuyObject), Maximum() >= 1);
  }

  int32_t itemId_ = 0, price_ = 0;
  CountSteps steps_;
};

// Must run before these dialogs are opened by name. It also turns the loose step argument of the
// held buttons into a plain direction, so its size has no effect.
void RegisterItemDialogs() {
  using engine::binding::ClassBinding;
  // The held steps pass a direction: below zero steps down, otherwise up.
  auto direction = [](int32_t by) { return by < 0 ? -1 : 1; };
  {
    using P = PanelItemUse;
    // A held button without an argument steps up, since the default is 1. For "StepTen", an
    // argument of -4 becomes -1 and so a step of -10.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelItemUse)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", &P::SetData)
        .Method("SetChestData", &P::SetChestData)
        .Method("AddOne", &P::AddOne)
        .Method("SubtractOne", &P::SubtractOne)
        .Method("AddTen", &P::AddTen)
        .Method("SetMax", &P::SetMax)
        .Method("OnUse", &P::OnUse)
        .Method("DoUse", &P::DoUse)
        .Method("Close", &P::Close)
        .Method("StepOne", [direction](P& p, int32_t by) { p.Step(direction(by)); })
        .Defaults({Value(1)})
        .Method("StepTen", [direction](P& p, int32_t by) { p.Step(10 * direction(by)); })
        .Defaults({Value(1)});
  }
  {
    using P = PanelItemUseConfirm;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelItemUseConfirm)))
        .Method("SetData", &P::SetData)
        .Method("Confirm", &P::Confirm)
        .Method("Close", &P::Close);
  }
  {
    using P = PanelItemSellOne;
    // The four count buttons are bound through lambdas because Step takes a member pointer, which
    // a script call cannot supply.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelItemSellOne)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", &P::SetData)
        .Method("Redraw", &P::Redraw)
        .Method("AddOne", [](P& p) { p.Step(&CountSteps::AddOne); })
        .Method("SubtractOne", [](P& p) { p.Step(&CountSteps::SubtractOne); })
        .Method("AddTen", [](P& p) { p.Step(&CountSteps::AddTen); })
        .Method("SetMax", [](P& p) { p.Step(&CountSteps::SetMax); })
        .Method("StepOne", [direction](P& p, int32_t by) { p.StepBy(direction(by)); })
        .Defaults({Value(1)})
        .Method("StepTen", [direction](P& p, int32_t by) { p.StepBy(10 * direction(by)); })
        .Defaults({Value(1)})
        .Method("Sell", &P::Sell)
        .Method("Close", &P::Close);
  }
  {
    using P = PanelBatchSell;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelBatchSell)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("ShowSellList", &P::ShowSellList)
        .Method("Sell", &P::Sell)
        .Method("Close", &P::Close);
  }
  // The row has no actions of its own; it only needs the "SetData" that ShowSellList calls by
  // name.
  ClassBinding<OneSellItemIcon>(ui::RegisterNativePanel<OneSellItemIcon>(std::string(panel::OneSellItemIcon)))
      .Method("SetData", &OneSellItemIcon::SetData);
  {
    using P = OneItemInfoRow;
    // Has no held-step methods, unlike the use and sale dialogs; its count changes only through
    // the four buttons bound here.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::OneItemInfoRow)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", &P::SetData)
        .Method("AddOne", &P::AddOne)
        .Method("SubtractOne", &P::SubtractOne)
        .Method("AddTen", &P::AddTen)
        .Method("SetMax", &P::SetMax)
        .Method("Buy", &P::Buy)
        .Method("Close", &P::Close);
  }
}

}  // namespace game::items
