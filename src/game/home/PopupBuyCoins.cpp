// PopupBuyCoins: diamonds for coins, once or ten times, with the day's limit, price steps and result rows;
// OneBuyCoinsResultRow: one purchase's number, cost, coins and crit.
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
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::home {

using core::Value;

namespace {

std::vector<std::string> Texts(std::initializer_list<int64_t> numbers) {
  std::vector<std::string> out;
  for (int64_t n : numbers) out.push_back(std::to_string(n));
  return out;
}

void RemoveChildren(engine::GameObject* parent) {
  if (!parent) return;
  engine::DestroyChildren(parent);
}

// The charge shop over the city, with the city told which panel it is.
void OpenChargeShop(engine::Vector3 at) {
  ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChargeShop, MainLayer(), at);
  if (auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::MainCityPanel, MainLayer())) {
    Value key(kPanelChargeShop);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

bool MainLayerActive() {
  auto* manager = ui::QoUIManager::instance.Get();
  auto* layer = manager ? manager->Layer(ui::QoUIManager::PanelType::Main) : nullptr;
  return layer && layer->activeSelf();
}

}  // namespace

class OneBuyCoinsResultRow : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kPurchaseLabel = 0, kCostLabel = 1, kCoinsLabel = 2, kCritLabel = 3;

 public:
  void SetData(int32_t number, int32_t cost, int32_t coins, int32_t multiplier, bool single) {
    SetLabel(kPurchaseLabel, single ? ui::GlobalStore().GetMsg("msgBuyCoinSingle")
                                    : FormatMsg(ui::GlobalStore().GetMsg("msgNthTime"), Texts({number})));
    SetLabel(kCostLabel, std::to_string(cost));
    SetLabel(kCoinsLabel, std::to_string(coins));
    if (auto* crit = ListItem<engine::ui::UILabel>(labels, kCritLabel)) {
      crit->gameObject()->SetActive(multiplier > 1);
      if (multiplier > 1) crit->SetText(FormatMsg(ui::GlobalStore().GetMsg("msgBuyCoinCrit"), Texts({multiplier})));
    }
  }
};

class PopupBuyCoins : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kPriceLabel = 0, kCoinsPerPurchaseLabel = 1, kTimesLabel = 2, kVipLabel = 3,
                          kVipValueLabel = 4;
  static constexpr size_t kResultGrid = 0;
  static constexpr size_t kScrollContentObject = 0;

 public:
  static constexpr std::string_view kClass = "PopupBuyCoins";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    vipCap_ = ui::GlobalStore().GetInt(global::VipCap, kDefaultVipCap);
    initialised_ = true;
  }

  void Refresh() {
    if (initialised_) {
      if (auto* list = GameObjectAt(kScrollContentObject)) list->SetLocalPosition(engine::Vector3{0, 0, 0});
    }
    state_ = ReadBuyCoins(StoredAccount());
    SetLabel(kPriceLabel, std::to_string(state_.price));
    SetLabel(kCoinsPerPurchaseLabel, std::to_string(state_.coinsPerPurchase));
    SetLabel(kTimesLabel, FormatMsg(ui::GlobalStore().GetMsg("msgBuyCoinTimes"),
                                    Texts({state_.remaining, state_.dailyTotal, state_.vip})));
    SetLabel(kVipLabel, FormatMsg(ui::GlobalStore().GetMsg("msgBuyCoinVip"), Texts({state_.vip})));
    SetLabel(kVipValueLabel, FormatMsg(ui::GlobalStore().GetMsg("msgBuyCoinVipValue"), Texts({state_.vipValue})));
  }

  void Buy(bool ten) {
    ClearRows();
    state_ = ReadBuyCoins(StoredAccount());
    auto& services = HomeServices::Instance();
    switch (CheckBuyCoins(state_, ten, vipCap_)) {
      case BuyOutcome::LevelTip:
        services.tips(ui::GlobalStore().GetMsg(msg::tipBuyCoinLevel));
        return;
      case BuyOutcome::NoDiamondTip:
        services.tips(ui::GlobalStore().GetMsg(msg::msgBuyCoinNoDiamond));
        return;
      case BuyOutcome::NoTimesTip:
        services.tips(ui::GlobalStore().GetMsg(msg::tipBuyCoinNoTimes));
        return;
      case BuyOutcome::NoDiamondBox:
        app::QoMain::ShowConfirmBoxForScript(
            "OpenChargeShopForDiamonds", "", ui::GlobalStore().GetMsg(msg::msgBuyCoinNoDiamond),
            ui::GlobalStore().GetMsg("msgBuyCoinGoCharge"), ui::GlobalStore().GetMsg("msgBoxCancel"), dsb());
        return;
      case BuyOutcome::VipUpBox:
        app::QoMain::ShowMessageBoxForScript("OpenChargeShopForVip", ui::GlobalStore().GetMsg(msg::msgBuyCoinVipUp),
                                             dsb());
        return;
      case BuyOutcome::Send:
        break;
    }
    services.callNetwork("RequestBuyCurrency", {Value(kBuyTypeCoins), Value(ten ? 10 : 1)});
  }

  void OpenChargeShopForVip() {
    Close();
    OpenChargeShop(engine::Vector3{0, 0, -1350});
  }

  void OpenChargeShopForDiamonds() {
    OpenChargeShopForVip();
    if (MainLayerActive()) ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClass, false); }

  void ShowPurchaseResults(const Value& ns, const Value& costs, const Value& gains) {
    ClearRows();
    if (!ns.IsList() || !costs.IsList() || !gains.IsList() || ns.AsList().size() != costs.AsList().size() ||
        ns.AsList().size() != gains.AsList().size()) {
      core::Logger::LogError("PopupBuyCoins.ShowPurchaseResults: three lists of equal length expected");
      return;
    }
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kResultGrid);
    if (!grid) {
      core::Logger::LogError("PopupBuyCoins: no result grid");
      return;
    }
    size_t count = ns.AsList().size();
    bool single = count == 1;
    for (size_t i = 0; i < count; ++i) {
      auto number = net::DynNetObject::ToInt(ns.AsList()[i]).value_or(0);
      auto cost = net::DynNetObject::ToInt(costs.AsList()[i]).value_or(0);
      auto coins = net::DynNetObject::ToInt(gains.AsList()[i]).value_or(0);
      auto* row = ui::QoScirptBehaviour::NewInstance("OneBuyCoinsResultRow", grid->gameObject());
      if (row) {
        Value args[] = {Value(number + 1), Value(cost), Value(coins), Value(BuyCoinsMultiplier(coins, state_.level)),
                        Value(single)};
        row->MemberCall("SetData", args);
      }
      grid->Reposition();
    }
    grid->Reposition();
  }

 private:
  void ClearRows() {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kResultGrid)) RemoveChildren(grid->gameObject());
  }

  BuyCoinsState state_;
  int32_t vipCap_ = kDefaultVipCap;
  bool initialised_ = false;
};

namespace {

int32_t ArgInt(std::span<const Value> a, size_t i) {
  return i < a.size() ? net::DynNetObject::ToInt(a[i]).value_or(0) : 0;
}

}  // namespace

void RegisterBuyCoinsPanels() {
  auto& row = ui::RegisterNativePanel<OneBuyCoinsResultRow>("OneBuyCoinsResultRow");
  ui::AddPanelMember<OneBuyCoinsResultRow>(row, "SetData", [](OneBuyCoinsResultRow& self, std::span<const Value> a) {
    bool single = a.size() > 4 && a[4].IsBool() ? a[4].AsBool() : ArgInt(a, 4) != 0;
    self.SetData(ArgInt(a, 0), ArgInt(a, 1), ArgInt(a, 2), ArgInt(a, 3), single);
    return Value();
  });

  auto& type = ui::RegisterNativePanel<PopupBuyCoins>(std::string(PopupBuyCoins::kClass));
  using Fn = std::function<Value(PopupBuyCoins&, std::span<const Value>)>;
  auto add = [&type](const char* name, Fn fn) { ui::AddPanelMember<PopupBuyCoins>(type, name, std::move(fn)); };
  add("OnPanelInit", [](PopupBuyCoins& p, std::span<const Value>) {
    p.OnPanelInit();
    return Value();
  });
  add("OnPanelShow", [](PopupBuyCoins& p, std::span<const Value>) {
    p.Refresh();
    return Value();
  });
  add("Refresh", [](PopupBuyCoins& p, std::span<const Value>) {
    p.Refresh();
    return Value();
  });
  add("BuyOnce", [](PopupBuyCoins& p, std::span<const Value>) {
    p.Buy(false);
    return Value();
  });
  add("BuyTen", [](PopupBuyCoins& p, std::span<const Value>) {
    p.Buy(true);
    return Value();
  });
  add("OpenChargeShopForVip", [](PopupBuyCoins& p, std::span<const Value>) {
    p.OpenChargeShopForVip();
    return Value();
  });
  add("OpenChargeShopForDiamonds", [](PopupBuyCoins& p, std::span<const Value>) {
    p.OpenChargeShopForDiamonds();
    return Value();
  });
  add("Close", [](PopupBuyCoins& p, std::span<const Value>) {
    p.Close();
    return Value();
  });
  add("ShowPurchaseResults", [](PopupBuyCoins& p, std::span<const Value> a) {
    Value none;
    p.ShowPurchaseResults(a.size() > 0 ? a[0] : none, a.size() > 1 ? a[1] : none, a.size() > 2 ? a[2] : none);
    return Value();
  });
}

}  // namespace game::home
