// Small list panels and confirmations: the padded simple list, the fixed-id grid, the log list filled a row a
// frame, the shop-refresh and bid confirmations, and the reward-record forwarder.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "game/home/HomePanels.h"
#include "game/home/HomeRules.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

namespace {

// Implements the main screen's small lists and confirmation pop-ups as native panels that are
// driven by member name. RegisterListPanels binds each name to a lambda that unpacks the argument
// span, fills in missing arguments and calls the typed method. The pop-ups keep what SetData gave
// them until Confirm, which either sends a network request or leads to the charge shop. The lists
// build their rows from templates and hand each row its data through the row's own SetData.
void OpenChargeShopOverCity(float z) {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChargeShop, MainLayer(), engine::Vector3{0, 0, z});
  // The city panel is shown as well and given the shop's name; if showing it yields no behaviour,
  // this step is skipped and the shop stays open.
  if (auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::MainCityPanel, MainLayer())) {
    Value key(kPanelChargeShop);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

// A missing argument and one that does not convert to an integer both read as 0, so the typed
// methods can be called with a short list.
int32_t ArgInt(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}

// Wraps a body that returns nothing in the Value-returning function AddPanelMember takes. The body
// is captured by copy and so lives as long as the registered member. T must be given explicitly,
// because it cannot be deduced from a lambda.
template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, std::span<const Value>)> body) {
  ui::AddPanelMember<T>(type, name,
                        std::function<Value(T&, std::span<const Value>)>([body](T& p, std::span<const Value> a) {
                          body(p, a);
                          return Value();
                        }));
}

void LocalizeLabels(ui::PanelBase& p) {
  if (p.gameObject()) ui::GlobalStore().LocalizeLabels(p.gameObject(), true);
}

}  // namespace

// Asks before a shop refresh. The state has the numbering of ShopRefreshState: 3 can refresh, 1
// and 2 cannot, and it decides both the view shown and what Confirm does.
class PopupShopRefreshConfirm : public ui::PanelBase {
  // Widget roles: objects 0..2 are the views of states 1..3.
  static constexpr size_t kFirstStateObject = 0, kStateObjectCount = 3;
  static constexpr size_t kPriceLabel = 0;

 public:
  void SetData(int32_t shopId, int32_t state, int32_t price) {
    shopId_ = shopId;
    state_ = state;
    for (size_t i = 0; i < kStateObjectCount; ++i) {
      // State 2 turns on object 1 and turns off objects 0 and 2, so the view of an earlier call
      // does not stay visible. A state outside 1 to 3 hides all three.
      if (auto* object = GameObjectAt(kFirstStateObject + i)) object->SetActive(state == static_cast<int32_t>(i) + 1);
    }
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kPriceLabel)) label->SetText("X" + std::to_string(price));
  }
  void Confirm() {
    Close();
    // State 3 is the one that sends the request; any other state goes on to the charge shop below.
    if (state_ == 3) {
      HomeServices::Instance().callNetwork("RequestShopRefresh", {Value(shopId_)});
      return;
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelShop", false);
    // The city panel is told by name that the shop has closed, if it can be found.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key("PanelShop");
      city->MemberCall("OnPanelClosed", std::span<const Value>(&key, 1));
    }
    // Hidden before the charge shop opens, because the shop is shown under the main layer too; in
    // the reverse order the hide would come after its opening.
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    OpenChargeShopOverCity(-1350);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupShopRefreshConfirm", false); }

 private:
  int32_t shopId_ = 0;
  int32_t state_ = 0;
};

// Asks before a bid. It shows the new total and what the player pays now, then sends the total
// when confirmed.
class PopupBidConfirm : public ui::PanelBase {
  static constexpr size_t kTotalLabel = 0, kCostLabel = 1;  // widget roles

 public:
  void SetData(const Value& item, int32_t current, int32_t raise, int32_t position) {
    current_ = current;
    raise_ = raise;
    position_ = position;
    auto* account = StoredAccount();
    // The player's own bid is looked up by position in the account; 0 means no bid there, as does
    // a missing account.
    int32_t mine = account ? account->GetMapInt(account::bids, std::to_string(position), 0) : 0;
    auto* record = net::AsRecord(item);
    // Without a record the top bid counts as 0.
    int32_t top = record ? record->GetInt("bid", 0) : 0;
    // For a current bid of 100 and a raise of 20 the message receives "100", "20" and "120". The
    // sum is widened so that the text cannot overflow.
    std::vector<std::string> total{std::to_string(current), std::to_string(raise),
                                   std::to_string(int64_t{current} + raise)};
    SetLabel(kTotalLabel, FormatMsg(ui::GlobalStore().GetMsg("msgBidTotal"), total));
    std::vector<std::string> cost{std::to_string(BidCostShown(current, raise, top, mine))};
    SetLabel(kCostLabel, FormatMsg(ui::GlobalStore().GetMsg("msgBidCost"), cost));
  }
  void Confirm() {
    // The account is read again at the press, so diamonds spent since SetData count. The test uses
    // the full total even when the cost label shows just the raise, and needs more than that
    // total: for 120, 120 diamonds lead to the charge shop and 121 send the bid.
    if (BidAffordable(current_, raise_, Diamonds(StoredAccount()))) {
      // The request carries the new total, not the raise.
      HomeServices::Instance().callNetwork("SendBid", {Value(current_ + raise_), Value(position_)});
    } else {
      OpenChargeShopOverCity(-800);
    }
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupBidConfirm", false); }

 private:
  int32_t current_ = 0, raise_ = 0, position_ = 0;
};

class PanelFixedIdGrid : public ui::PanelBase {
  static constexpr size_t kRowGrid = 0;  // widget role

 public:
  // The rows already stand in the template; this numbers them by their order among the grid's
  // children. Reordering the children therefore changes which id each row gets.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    if (!grid) return;
    int32_t k = 0;
    for (engine::GameObject* child : grid->gameObject()->children()) {
      if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
        Value id(FixedGridRowId(k));
        row->MemberCall("SetData", std::span<const Value>(&id, 1));
      }
      // Counts children without a behaviour too, so such a child uses up an index and the rows
      // after it keep the ids of their places.
      ++k;
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelFixedIdGrid", false); }
};

// A row of the simple list: its number and the record's name; an empty row shows only its number.
class OneSimpleListRow : public ui::PanelBase {
 public:
  void SetData(std::span<const Value> a) {
    // The number to print, already counted from 1 by the list; 0 when the argument is absent or
    // not a number.
    const int32_t index = !a.empty() && a[0].IsNumber() ? static_cast<int32_t>(a[0].ToDouble().value_or(0)) : 0;
    auto* record = a.size() > 1 ? a[1].ObjectAs<net::DynNetObject>() : nullptr;
    std::string text = std::to_string(index) + ".";
    // Number 3 with a record named "Abc" gives "3. Abc", without a record "3.".
    if (record) text += " " + record->GetString("name", "");
    auto* object = gameObject() ? gameObject()->FindChild("Text") : nullptr;
    if (auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr) label->SetText(text);
  }
};

// A list filled one row per call, padded with empty rows up to eight.
class PanelSimpleList : public ui::PanelBase {
  static constexpr size_t kRowGrid = 0;  // widget role

 public:
  static constexpr int32_t kPaddedRows = 8;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // One row per step, as a loop rather than the call to itself by name, so a long list cannot exhaust the stack.
  void SetData(const Value& group) {
    group_ = group;
    auto* g = net::AsGroup(group);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    if (!grid) return;
    int32_t count = g ? static_cast<int32_t>(g->mDatas.size()) : 0;
    // Runs until both bounds are met: 3 records give three filled rows and five empty ones, 10
    // records give ten rows and no padding.
    while (made_ < count || made_ < kPaddedRows) {
      int32_t i = made_;
      // Stays empty for a padding row, which makes the row show its number alone.
      Value record;
      if (i < count) record = Value(g->mDatas[static_cast<size_t>(i)]);
      if (auto* row = ui::QoScirptBehaviour::NewInstance("OneSimpleListRow", grid->gameObject())) {
        Value args[] = {Value(i + 1), record, group};
        row->MemberCall("SetData", args);
      }
      // Advanced even when no row could be made; otherwise a missing template would keep the loop
      // running forever.
      made_ = i + 1;
      grid->Reposition();
    }
  }
  int32_t made() const { return made_; }

 private:
  Value group_;
  int32_t made_ = 0;
};

// The robbery log: one row a frame.
class PanelLogList : public ui::PanelBase {
  static constexpr size_t kRowGrid = 0;  // widget role

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Starts the list over: the old rows go, the position returns to 0, and the first row is left to
  // a delayed call. An empty or missing group leaves the grid empty.
  void SetData(const Value& group) {
    next_ = 0;
    // Kept because AddNextRow runs later and receives no arguments.
    group_ = group;
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid)) {
      engine::DestroyChildren(grid->gameObject());
    }
    auto* g = net::AsGroup(group);
    if (g && !g->mDatas.empty()) {
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0.0f);
    }
  }
  // Adds the row at next_ and schedules itself again while records remain, which spreads the cost
  // of a long log over several calls.
  void AddNextRow() {
    auto* g = net::AsGroup(group_);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    // Checked on each call, since the group and the position are read afresh from the fields and
    // not carried by the delayed call.
    if (!g || !grid || next_ >= static_cast<int32_t>(g->mDatas.size())) return;
    if (auto* row =
            ui::QoScirptBehaviour::NewInstance("OneRobbedRecord", grid->gameObject(), engine::Vector3{0, 0, 0})) {
      Value arg(g->mDatas[static_cast<size_t>(next_)]);
      row->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
    grid->Reposition();
    // Moves on even if the row was not made, so one failure skips a record instead of repeating
    // it.
    ++next_;
    // Tested after the step, so the last record schedules no further call.
    if (next_ < static_cast<int32_t>(g->mDatas.size())) {
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {}, 0.0f);
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelLogList", false); }

 private:
  Value group_;
  int32_t next_ = 0;
};

// Passes one reward record on to its reward icon.
class OneRecordForward : public ui::PanelBase {
  static constexpr size_t kRewardIconObject = 0;  // widget role

 public:
  // Unpacks the record into the separate arguments the icon's SetReward takes. A missing record or
  // icon is logged and leaves the icon as it was; the record is tested first, so with both missing
  // one message is logged.
  void SetRecord(const Value& value) {
    auto* record = net::AsRecord(value);
    auto* object = GameObjectAt(kRewardIconObject);
    auto* icon = object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    if (!record) {
      core::Logger::LogError("OneRecordForward: SetRecord without a record");
      return;
    }
    if (!icon) {
      core::Logger::LogError("OneRecordForward: no reward icon on its object 0");
      return;
    }
    // The order is part of the call: kind, id, the two values, count. Fields the record lacks are
    // passed as 0.
    Value args[] = {Value(record->GetInt("kind", 0)), Value(record->GetInt("id", 0)),
                    Value(record->GetInt("value1", 0)), Value(record->GetInt("value2", 0)),
                    Value(record->GetInt("count", 0))};
    icon->MemberCall("SetReward", args);
  }
};

// The names given here are how the panels are reached, from templates and from MemberCall, so
// renaming one means changing its callers too. AddNextRow and the rows' SetData are called by name
// from this code itself.
void RegisterListPanels() {
  auto& shop = ui::RegisterNativePanel<PopupShopRefreshConfirm>("PopupShopRefreshConfirm");
  Member<PopupShopRefreshConfirm>(shop, "SetData", [](PopupShopRefreshConfirm& p, std::span<const Value> a) {
    p.SetData(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2));
  });
  Member<PopupShopRefreshConfirm>(shop, "OnPanelInit", [](PopupShopRefreshConfirm& p, auto) { LocalizeLabels(p); });
  Member<PopupShopRefreshConfirm>(shop, "Confirm", [](PopupShopRefreshConfirm& p, auto) { p.Confirm(); });
  Member<PopupShopRefreshConfirm>(shop, "Close", [](PopupShopRefreshConfirm& p, auto) { p.Close(); });

  auto& bid = ui::RegisterNativePanel<PopupBidConfirm>("PopupBidConfirm");
  Member<PopupBidConfirm>(bid, "SetData", [](PopupBidConfirm& p, std::span<const Value> a) {
    // Without arguments the item is an empty Value and the numbers are 0.
    p.SetData(a.empty() ? Value() : a[0], ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3));
  });
  Member<PopupBidConfirm>(bid, "OnPanelInit", [](PopupBidConfirm& p, auto) { LocalizeLabels(p); });
  Member<PopupBidConfirm>(bid, "Confirm", [](PopupBidConfirm& p, auto) { p.Confirm(); });
  Member<PopupBidConfirm>(bid, "Close", [](PopupBidConfirm& p, auto) { p.Close(); });

  auto& simpleRow = ui::RegisterNativePanel<OneSimpleListRow>("OneSimpleListRow");
  // The row takes the whole span, because it tells a missing record from a given one itself.
  Member<OneSimpleListRow>(simpleRow, "SetData", [](OneSimpleListRow& p, std::span<const Value> a) { p.SetData(a); });
  auto& simple = ui::RegisterNativePanel<PanelSimpleList>("PanelSimpleList");
  Member<PanelSimpleList>(simple, "OnPanelInit", [](PanelSimpleList& p, auto) { p.OnPanelInit(); });
  Member<PanelSimpleList>(simple, "SetData",
                          [](PanelSimpleList& p, std::span<const Value> a) { p.SetData(a.empty() ? Value() : a[0]); });

  auto& log = ui::RegisterNativePanel<PanelLogList>("PanelLogList");
  Member<PanelLogList>(log, "OnPanelInit", [](PanelLogList& p, auto) { p.OnPanelInit(); });
  Member<PanelLogList>(log, "SetData",
                       [](PanelLogList& p, std::span<const Value> a) { p.SetData(a.empty() ? Value() : a[0]); });
  Member<PanelLogList>(log, "AddNextRow", [](PanelLogList& p, auto) { p.AddNextRow(); });
  Member<PanelLogList>(log, "Close", [](PanelLogList& p, auto) { p.Close(); });

  auto& forward = ui::RegisterNativePanel<OneRecordForward>("OneRecordForward");
  // Both names run the same method, so either one reaches SetRecord.
  for (const char* name : {"SetRecord", "_3h3H"})
    Member<OneRecordForward>(
        forward, name, [](OneRecordForward& p, std::span<const Value> a) { p.SetRecord(a.empty() ? Value() : a[0]); });

  auto& fixed = ui::RegisterNativePanel<PanelFixedIdGrid>("PanelFixedIdGrid");
  Member<PanelFixedIdGrid>(fixed, "OnPanelInit", [](PanelFixedIdGrid& p, auto) { p.OnPanelInit(); });
  Member<PanelFixedIdGrid>(fixed, "Close", [](PanelFixedIdGrid& p, auto) { p.Close(); });
}

}  // namespace game::home
