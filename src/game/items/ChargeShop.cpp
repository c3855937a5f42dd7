// The charge shop: PanelChargeShop's charge view (a row a charge pack, bought through the platform bridge) and VIP
// view (a page a VIP level with its privileges and gift), under a header of the player's VIP level and experience;
// OneChargePackRow is a pack's row.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/Purchases.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::items {

using core::Value;

namespace {

constexpr std::string_view kChargeTable = "ST_ChargeShop";
constexpr std::string_view kVipTable = "ST_VipList";
constexpr int32_t kVipGiftCounter = 34;

std::string ChargeText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(kChargeTable, std::to_string(id), column);
}
int32_t ChargeInt(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(kChargeTable, std::to_string(id), column).value_or(0);
}
int32_t VipInt(int32_t level, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(kVipTable, std::to_string(level), column).value_or(0);
}
int32_t VipExperience() {
  return AccountInt(rules::account::vipExp) + AccountInt(rules::account::vipExpFree);
}
// A price in hundredths as the player reads it: "25" or "30.99".
std::string PriceText(int64_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  if (hundredths % 100 != 0) {
    const int64_t cents = hundredths % 100;
    text += (cents < 10 ? ".0" : ".") + std::to_string(cents);
  }
  return text;
}

}  // namespace

// One charge pack: its name, diamonds and price; its button pays through the platform bridge.
class OneChargePackRow : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kDiamondsLabel = 1, kPriceLabel = 2;

 public:
  void SetData(int32_t id) {
    id_ = id;
    Refresh();
  }
  void Refresh() {
    SetLabel(kNameLabel, ChargeText(id_, "name"));
    SetLabel(kDiamondsLabel, Fmt(msg::CHARGE_DIAMONDS, {std::to_string(ChargeInt(id_, "gmoney"))}));
    SetLabel(kPriceLabel, Fmt(msg::CHARGE_PRICE, {PriceText(ChargeInt(id_, "money"))}));
  }
  void OnBuy() {
    boot::PlatformSdkBridge::Pay(ChargeText(id_, "iap_productID"), ChargeText(id_, "name"), ChargeInt(id_, "money"));
  }

 private:
  int32_t id_ = 0;
};

class PanelChargeShop : public ui::PanelBase {
  static constexpr size_t kExpLabel = 0, kMissingLabel = 1, kVipLabel = 2, kNextLabel = 3, kOldPriceLabel = 4,
                          kNewPriceLabel = 5, kDescLabel = 6, kPageLabel = 7, kSwitchLabel = 9;
  static constexpr size_t kChargeView = 0, kVipView = 1, kSlider = 2, kPrevArrow = 3, kNextArrow = 4, kNextMarker = 5,
                          kGiftButton = 6, kBoughtMark = 7, kRewardCells = 8;
  static constexpr size_t kChargeGrid = 0, kSwitchDot = 0, kHeaderBackgroundTexture = 0;

 public:
  void OnPanelInit() {
    const int32_t configured = ui::GlobalStore().GetInt(global::maxVipLevel, rules::kDefaultVipCap);
    const int32_t vip = AccountInt(account::vip);
    vipMax_ = vip < 13 ? std::min(13, configured) : (vip < configured ? vip + 1 : configured);
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "ChapterRuKouBg.png",
                                       ListItem<engine::ui::UITexture>(texs, kHeaderBackgroundTexture));
  }
  void OnPanelShow() {
    BuildChargeList();
    DrawHeader(true);
    ShowView();
  }
  void Refresh() {
    for (auto& row : rows_)
      if (auto* behaviour = row.Get()) behaviour->MemberCall("Refresh");
    DrawHeader(false);
  }

  void OpenAtVipPage(int32_t level) {
    vipView_ = true;
    ShowPage(std::clamp(level, 0, vipMax_));
    ShowView();
  }
  void ToggleView() {
    vipView_ = !vipView_;
    ShowView();
  }
  void ShowChargeList() {
    vipView_ = false;
    ShowView();
  }
  void PrevVipPage() {
    if (pageVip_ > 0) ShowPage(pageVip_ - 1);
  }
  void NextVipPage() {
    if (pageVip_ < vipMax_) ShowPage(pageVip_ + 1);
  }
  void BuyVipGift() {
    const int32_t price = VipInt(pageVip_, "needNewGMoney");
    if (Account() && Diamonds() < price) {
      app::QoMain::ShowConfirmBoxForScript("ShowChargeList", "", Msg(msg::CHARGE_NO_DIAMONDS),
                                           Msg(msg::CHARGE_GO_CHARGE), "", dsb());
      return;
    }
    CallNetwork("SendVipRewardClaim", {Value(pageVip_)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelChargeShop, false); }

  int32_t vipMax() const { return vipMax_; }

 private:
  // The listed packs, on an empty grid each show (an earlier show's rows do not stay).
  void BuildChargeList() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kChargeGrid);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    rows_.clear();
    auto table = ui::GlobalStore().GetCsvTable(kChargeTable);
    if (!table) return;
    for (const std::string& key : table->RowKeys()) {
      const auto id = net::CsvTable::ParseInt(key);
      if (!id) continue;
      const int32_t type = ChargeInt(static_cast<int32_t>(*id), "type");
      if (type < 1 || type == 2) continue;  // unlisted, or of the other edition only
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneChargePackRow, grid->gameObject(), {0, 0, -10});
      if (!row) continue;
      row->gameObject()->SetName("OneChargePack" + std::string(5 - std::min<size_t>(5, key.size()), '0') + key);
      Value arg(static_cast<int32_t>(*id));
      row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      rows_.emplace_back(row);
    }
    grid->Reposition();
  }

  void DrawHeader(bool forced) {
    const int32_t vip = AccountInt(account::vip);
    const int32_t experience = VipExperience();
    SetLabel(kMissingLabel,
             vip >= vipMax_
                 ? std::string()
                 : Fmt(msg::CHARGE_MISSING, {std::to_string(std::max(0, VipInt(vip + 1, "gmoney") - experience))}));
    if (!Account()) return;
    if (!forced && vip == shownVip_ && experience == shownExp_) {
      ShowGiftState();
      return;
    }
    shownVip_ = vip;
    shownExp_ = experience;
    SetLabel(kVipLabel, "VIP" + std::to_string(vip));
    int32_t target = vip + 1;
    SetActive(GameObjectAt(kNextMarker), target <= vipMax_);
    if (target > vipMax_) target = vipMax_;
    SetLabel(kNextLabel, "VIP" + std::to_string(target));
    const int32_t needed = VipInt(target, "gmoney");
    SetLabel(kExpLabel, std::to_string(experience) + "/" + std::to_string(needed));
    if (auto* slider = GameObjectAt(kSlider))
      if (auto* bar = slider->GetComponent<engine::ui::UIProgressBar>())
        // A missing threshold fills the bar only when there is experience.
        bar->SetValue(
            needed > 0 ? static_cast<float>(experience) / static_cast<float>(needed) : (experience > 0 ? 1.0f : 0.0f),
            false);
    ShowPage(vip);
  }

  void ShowPage(int32_t level) {
    pageVip_ = level;
    SetActive(GameObjectAt(kNextArrow), level < vipMax_);
    SetActive(GameObjectAt(kPrevArrow), level > 0);
    SetLabel(kPageLabel, Fmt(msg::CHARGE_PAGE, {std::to_string(level)}));
    SetLabel(kOldPriceLabel, std::to_string(VipInt(level, "needOldGMoney")));
    SetLabel(kNewPriceLabel, std::to_string(VipInt(level, "needNewGMoney")));
    SetLabel(kDescLabel, ui::GlobalStore().GetCsvString(kVipTable, std::to_string(level), "desc"));
    if (auto* cells = GameObjectAt(kRewardCells)) {
      app::Global::DestroyChildrenImmediate(cells);
      const auto ids = ui::GlobalStore().GetCsvIntList(kVipTable, std::to_string(level), "itemIDs");
      const auto nums = ui::GlobalStore().GetCsvIntList(kVipTable, std::to_string(level), "itemNums");
      if (ids && nums && ids->size() == nums->size())
        for (size_t i = 0; i < ids->size(); ++i)
          if (auto* cell = ui::QoScirptBehaviour::NewInstance(
                  panel::PanelItemShow, cells, {80.0f * static_cast<float>(i), 0, -5}, {0.66f, 0.66f, 1})) {
            Value args[] = {Value((*ids)[i]), Value((*nums)[i]), Value(0)};
            cell->MemberCall("SetData", args);
          }
    }
    ShowGiftState();
  }

  void ShowGiftState() {
    const int32_t vip = AccountInt(account::vip);
    const bool bought = (Counter(kVipGiftCounter) >> (pageVip_ + 1) & 1) != 0;
    auto* gift = GameObjectAt(kGiftButton);
    if (pageVip_ > vip) {
      SetActive(gift, true);
      SetButtonEnabled(gift, false);
      SetActive(GameObjectAt(kBoughtMark), false);
    } else if (!bought) {
      SetActive(gift, true);
      SetButtonEnabled(gift, true);
      SetActive(GameObjectAt(kBoughtMark), false);
    } else {
      SetActive(gift, false);
      SetActive(GameObjectAt(kBoughtMark), true);
    }
  }

  void ShowView() {
    SetActive(GameObjectAt(kChargeView), !vipView_);
    SetActive(GameObjectAt(kVipView), vipView_);
    SetLabel(kSwitchLabel, Msg(vipView_ ? msg::CHARGE_TO_LIST : msg::CHARGE_TO_VIP));
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kSwitchDot))
      SetActive(dot->gameObject(), !vipView_ && ui::GlobalStore().GetInt(protocol::reddot::vipRewardRedDot, 0) >= 1);
  }

  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
  int32_t vipMax_ = 13, pageVip_ = 0, shownVip_ = 0, shownExp_ = 0;
  bool vipView_ = false;
};

void RegisterChargeShop() {
  using engine::binding::ClassBinding;
  ClassBinding<OneChargePackRow>(ui::RegisterNativePanel<OneChargePackRow>(std::string(panel::OneChargePackRow)))
      .Method("SetData", &OneChargePackRow::SetData)
      .Method("Refresh", &OneChargePackRow::Refresh)
      .Method("OnBuy", &OneChargePackRow::OnBuy);
  using P = PanelChargeShop;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelChargeShop)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("Refresh", &P::Refresh)
      .Method("OpenAtVipPage", &P::OpenAtVipPage)
      .Method("ToggleView", &P::ToggleView)
      .Method("ShowChargeList", &P::ShowChargeList)
      .Method("PrevVipPage", &P::PrevVipPage)
      .Method("NextVipPage", &P::NextVipPage)
      .Method("BuyVipGift", &P::BuyVipGift)
      .Method("Close", &P::Close);
}

}  // namespace game::items
