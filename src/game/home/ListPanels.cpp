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

app::Global& G() { return app::QoMain::gGlobal(); }
net::DynNetObject* StoredAccount() { return net::AsRecord(G().GetObject(protocol::store::AccountRecord, Value())); }

engine::GameObject* MainRoot() {
  auto* manager = ui::QoUIManager::instance.Get();
  return manager ? manager->goAllMainPanel.Get() : nullptr;
}

void OpenChargeShopOverCity(float z) {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChargeShop, MainRoot(), engine::Vector3{0, 0, z});
  if (auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::MainCityPanel, MainRoot())) {
    Value key(kPanelChargeShop);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

int32_t ArgInt(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}

template <typename T>
void Member(engine::NativeClass& type, const char* name, std::function<void(T&, std::span<const Value>)> body) {
  ui::AddPanelMember<T>(type, name, std::function<Value(T&, std::span<const Value>)>([body](T& p, std::span<const Value> a) {
                          body(p, a);
                          return Value();
                        }));
}

}  // namespace

class PopupShopRefreshConfirm : public ui::PanelBase {
 public:
  void SetData(int32_t shopId, int32_t state, int32_t price) {
    shopId_ = shopId;
    state_ = state;
    for (int i = 0; i < 3; ++i) {
      if (auto* object = GameObjectAt(static_cast<size_t>(i))) object->SetActive(state == i + 1);
    }
    if (auto* label = ListItem<engine::ui::UILabel>(labels, 0)) label->SetText("X" + std::to_string(price));
  }
  void Confirm() {
    Close();
    if (state_ == 3) {
      HomeServices::Instance().callNetwork("RequestShopRefresh", {Value(shopId_)});
      return;
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelShop", false);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key("PanelShop");
      city->MemberCall("OnPanelClosed", std::span<const Value>(&key, 1));
    }
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    OpenChargeShopOverCity(-1350);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupShopRefreshConfirm", false); }

 private:
  int32_t shopId_ = 0;
  int32_t state_ = 0;
};

class PopupBidConfirm : public ui::PanelBase {
 public:
  void SetData(const Value& item, int32_t current, int32_t raise, int32_t position) {
    current_ = current;
    raise_ = raise;
    position_ = position;
    auto* account = StoredAccount();
    int32_t mine = account ? account->GetMapInt(account::bids, std::to_string(position), 0) : 0;
    auto* record = net::AsRecord(item);
    int32_t top = record ? record->GetInt("bid", 0) : 0;
    std::vector<std::string> total{std::to_string(current), std::to_string(raise),
                                   std::to_string(int64_t{current} + raise)};
    SetLabel(0, FormatMsg(G().GetMsg("msgBidTotal"), total));
    std::vector<std::string> cost{std::to_string(BidCostShown(current, raise, top, mine))};
    SetLabel(1, FormatMsg(G().GetMsg("msgBidCost"), cost));
  }
  void Confirm() {
    if (BidAffordable(current_, raise_, Diamonds(StoredAccount()))) {
      HomeServices::Instance().callNetwork("SendBid", {Value(current_ + raise_), Value(position_)});
    } else {
      OpenChargeShopOverCity(-800);
    }
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupBidConfirm", false); }

 private:
  void SetLabel(size_t i, const std::string& text) {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, i)) label->SetText(text);
  }
  int32_t current_ = 0, raise_ = 0, position_ = 0;
};

class PanelFixedIdGrid : public ui::PanelBase {
 public:
  void OnPanelInit() {
    G().LocalizeLabels(gameObject(), true);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    int32_t k = 0;
    for (engine::GameObject* child : grid->gameObject()->children()) {
      if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
        Value id(FixedGridRowId(k));
        row->MemberCall("SetData", std::span<const Value>(&id, 1));
      }
      ++k;
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelFixedIdGrid", false); }
};

void RegisterListPanels() {
  auto& shop = ui::RegisterNativePanel<PopupShopRefreshConfirm>("PopupShopRefreshConfirm");
  Member<PopupShopRefreshConfirm>(shop, "SetData", [](PopupShopRefreshConfirm& p, std::span<const Value> a) {
    p.SetData(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2));
  });
  Member<PopupShopRefreshConfirm>(shop, "Confirm", [](PopupShopRefreshConfirm& p, auto) { p.Confirm(); });
  Member<PopupShopRefreshConfirm>(shop, "Close", [](PopupShopRefreshConfirm& p, auto) { p.Close(); });

  auto& bid = ui::RegisterNativePanel<PopupBidConfirm>("PopupBidConfirm");
  Member<PopupBidConfirm>(bid, "SetData", [](PopupBidConfirm& p, std::span<const Value> a) {
    p.SetData(a.empty() ? Value() : a[0], ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3));
  });
  Member<PopupBidConfirm>(bid, "Confirm", [](PopupBidConfirm& p, auto) { p.Confirm(); });
  Member<PopupBidConfirm>(bid, "Close", [](PopupBidConfirm& p, auto) { p.Close(); });

  auto& fixed = ui::RegisterNativePanel<PanelFixedIdGrid>("PanelFixedIdGrid");
  Member<PanelFixedIdGrid>(fixed, "OnPanelInit", [](PanelFixedIdGrid& p, auto) { p.OnPanelInit(); });
  Member<PanelFixedIdGrid>(fixed, "Close", [](PanelFixedIdGrid& p, auto) { p.Close(); });
}

}  // namespace game::home
