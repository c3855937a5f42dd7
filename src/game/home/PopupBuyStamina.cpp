// PopupBuyStamina: stamina against its cap, the time to the next point, and purchases with the day's limit.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/GameObject.h"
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

// Both the manager and its main layer may be null here, and either case simply does nothing.
// HideLayer is called only while the layer itself is active, so a second call in a row does not
// hide it again.
void HideMainLayerWhenActive() {
  auto* manager = ui::QoUIManager::instance.Get();
  auto* layer = manager ? manager->Layer(ui::QoUIManager::PanelType::Main) : nullptr;
  if (layer && layer->activeSelf()) ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
}

// Shows the city panel on the main layer and hands it the key of the panel that is opening with
// it. The key is wrapped as a one-element span over a local Value, so it has to stay alive until
// MemberCall returns; if the city could not be shown, nothing is told.
void ShowCityWith(std::string_view panelKey) {
  if (auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::MainCityPanel, MainLayer())) {
    Value key(panelKey);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}

}  // namespace

// Refresh reads the account into state_ and fills the labels, OnPanelTick keeps the countdown
// label going from that snapshot, and Buy reads again before it decides. The boxes that Buy opens
// answer by member name through dsb(), which is how control comes back to OpenChargeShop.
class PopupBuyStamina : public ui::PanelBase {
  // Widget roles.
  static constexpr size_t kPriceLabel = 0, kFixedAmountLabel = 1, kTimesLabel = 2, kNextPointLabel = 3,
                          kStaminaLabel = 4;
  static constexpr size_t kVipButtonObject = 0;

 public:
  static constexpr std::string_view kClass = "PopupBuyStamina";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The cap is copied once per init. Buy works with this copy, so a later change of the stored
    // value has no effect until OnPanelInit runs again.
    vipCap_ = ui::GlobalStore().GetInt(global::VipCap, kDefaultVipCap);
    SetLabel(kFixedAmountLabel, "120");  // a fixed text of the pop-up
    // Fills the countdown label at once instead of leaving it until the next tick. It uses state_
    // as it stands, since the account is first read in Refresh or Buy.
    OnPanelTick();
  }

  // Registered both as OnPanelShow and as Refresh, so opening the pop-up and an explicit call take
  // the same path.
  void Refresh() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kPanelChargeShop)) {
      if (auto* vipButton = GameObjectAt(kVipButtonObject)) vipButton->SetActive(false);
    }
    // This snapshot also decides which text OnPanelTick shows, so the tick follows a changed
    // stamina only after the next Refresh or Buy.
    state_ = ReadBuyStamina(StoredAccount());
    SetLabel(kPriceLabel, std::to_string(state_.price));
    SetLabel(kTimesLabel,
             FormatMsg(ui::GlobalStore().GetMsg("msgBuyStaminaTimes"),
                       std::vector<std::string>{std::to_string(state_.remaining), std::to_string(state_.dailyTotal),
                                                std::to_string(state_.vip)}));
    // Stamina 30 with a cap of 60 reads "30/60"; a value above the cap is shown as it is.
    SetLabel(kStaminaLabel, std::to_string(state_.stamina) + "/" + std::to_string(state_.staminaCap));
  }

  // With a cap of 60, a snapshot of 59 shows the time to the next point, while 60 or 75 shows the
  // full text. The comparison uses state_, but the seconds are worked out from the stored account
  // on each call, which keeps the countdown moving between refreshes.
  void OnPanelTick() {
    if (state_.stamina < state_.staminaCap) {
      std::vector<std::string> args{app::Global::FormatMs(StaminaSecondsLeft(StoredAccount()))};
      SetLabel(kNextPointLabel, FormatMsg(ui::GlobalStore().GetMsg("msgStaminaNext"), args));
    } else {
      SetLabel(kNextPointLabel, ui::GlobalStore().GetMsg("msgStaminaFull"));
    }
  }

  void Buy() {
    // The account may have changed since the pop-up was last refreshed, so the check runs on a new
    // reading and not on the one behind the labels.
    state_ = ReadBuyStamina(StoredAccount());
    switch (CheckBuyStamina(state_, vipCap_)) {
      case BuyOutcome::NoDiamondBox:
        // The first argument is the member called back on this panel. It must match a name added
        // in RegisterBuyStaminaPanel, as must the one given to the message box below.
        app::QoMain::ShowConfirmBoxForScript(
            "OpenChargeShopForDiamonds", "", ui::GlobalStore().GetMsg(msg::msgBuyStaminaNoDiamond),
            ui::GlobalStore().GetMsg("msgBuyStaminaGoCharge"), ui::GlobalStore().GetMsg("msgBuyStaminaCancel"), dsb());
        return;
      case BuyOutcome::VipUpBox:
        app::QoMain::ShowMessageBoxForScript("OpenChargeShopForVip", ui::GlobalStore().GetMsg(msg::msgBuyStaminaVipUp),
                                             dsb());
        return;
      case BuyOutcome::NoTimesTip:
        HomeServices::Instance().tips(ui::GlobalStore().GetMsg(msg::tipBuyStaminaNoTimes));
        return;
      default:
        break;
    }
    // Reached only when none of the three refusals applied. Nothing is added to state_ here, so
    // the labels keep their old numbers until a Refresh.
    HomeServices::Instance().callNetwork("RequestBuyCurrency", {Value(kBuyTypeStamina), Value(1)});
  }

  // The city panel is told before the VIP view opens, but only if it already exists: this path
  // looks it up, while OpenChargeShop shows it through ShowCityWith.
  void OpenVipPanel() {
    Close();
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall("BeforeFeatureOpen");
    OpenVipView(engine::Vector3{0, 0, -950});
    HideMainLayerWhenActive();
  }

  void OpenChargeShop() {
    Close();
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kPanelChargeShop, MainLayer(), engine::Vector3{0, 0, -1350});
    ShowCityWith(kPanelChargeShop);
    HideMainLayerWhenActive();
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClass, false); }

 private:
  // The last reading of the account, replaced as a whole by Refresh and Buy.
  BuyStaminaState state_;
  int32_t vipCap_ = kDefaultVipCap;
};

void RegisterBuyStaminaPanel() {
  auto& type = ui::RegisterNativePanel<PopupBuyStamina>(std::string(PopupBuyStamina::kClass));
  using Fn = std::function<Value(PopupBuyStamina&, std::span<const Value>)>;
  // Wraps a method without parameters as a panel member: script arguments are ignored and an empty
  // Value is returned. The method pointer is captured by value because the stored function
  // outlives this call, while type is used only during registration.
  auto add = [&type](const char* name, void (PopupBuyStamina::*method)()) {
    ui::AddPanelMember<PopupBuyStamina>(type, name, Fn([method](PopupBuyStamina& p, std::span<const Value>) {
                                          (p.*method)();
                                          return Value();
                                        }));
  };
  add("OnPanelInit", &PopupBuyStamina::OnPanelInit);
  add("OnPanelShow", &PopupBuyStamina::Refresh);
  add("OnPanelTick", &PopupBuyStamina::OnPanelTick);
  add("Refresh", &PopupBuyStamina::Refresh);
  add("Buy", &PopupBuyStamina::Buy);
  add("OpenVipPanel", &PopupBuyStamina::OpenVipPanel);
  add("OpenChargeShopForDiamonds", &PopupBuyStamina::OpenChargeShop);
  add("OpenChargeShopForVip", &PopupBuyStamina::OpenChargeShop);
  add("Close", &PopupBuyStamina::Close);
  // Accepts any arguments and changes nothing, so an opener that calls SetData on every panel can
  // do so here too.
  ui::AddPanelMember<PopupBuyStamina>(type, "SetData",
                                      Fn([](PopupBuyStamina&, std::span<const Value>) { return Value(); }));
}

}  // namespace game::home
