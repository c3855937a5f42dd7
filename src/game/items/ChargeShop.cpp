// The charge shop: PanelChargeShop's charge view (a row a charge pack, bought through the platform bridge) and VIP
// view (a page a VIP level with its privileges, rewards and gift), under a header of the player's VIP level and
// experience; OneChargePackRow is a pack's row.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/DisplayHelpers.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/Purchases.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;

// Builds pack rows and VIP pages from the CSV tables and the stored account record, and turns
// button presses into payments, network requests or other panels. OnPanelInit fixes the highest
// page and remembers the scroll clip; OnPanelShow rebuilds the rows and forces DrawHeader, which
// goes on through ShowPage to ShowGiftState. A later Refresh redraws in place and turns the page
// only if VIP level or experience has changed. The page on view is separate from the account's VIP
// level, and gift state depends on both. Rows are called by bound name, so RegisterChargeShop has
// to run first.
EditionMarkers& EditionSettings() {
  static EditionMarkers markers;
  return markers;
}

// Worked out again on each call, so markers changed through the reference from EditionSettings
// count from the next call on.
Edition ClientEdition() {
  const EditionMarkers& markers = EditionSettings();
  return EditionOf(boot::PlatformSdkBridge::GetPackageName(), markers.a, markers.b);
}

std::string ChargeText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(kChargeTable, std::to_string(id), column);
}
// A missing row or a cell without a number gives 0, so callers cannot tell it from a real 0.
int32_t ChargeInt(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(kChargeTable, std::to_string(id), column).value_or(0);
}
int32_t VipInt(int32_t level, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(kVipTable, std::to_string(level), column).value_or(0);
}

// Both bridges get the same iap_productID; the name and the price go to the first alone. The price
// is passed as the table holds it, and PriceText is for display only.
void BuyChargePack(int32_t id) {
  core::Logger::LogWarning("ChongZhi id:" + std::to_string(id));
  // The price goes on in hundredths: the host shows and charges it exactly.
  boot::PlatformSdkBridge::Pay(ChargeText(id, "iap_productID"), ChargeText(id, "name"), ChargeInt(id, "money"));
  boot::PayBridge::Pay(ChargeText(id, "iap_productID"));
}

void OpenChargeShop(float z) {
  ShowOnMain(panel::PanelChargeShop, z);
}

namespace {

// The sum of both account fields is what the VIP table's "gmoney" thresholds are measured against.
int32_t VipExperience() {
  return AccountInt(rules::account::vipExp) + AccountInt(rules::account::vipExpFree);
}
// A price in hundredths as the player reads it: "25" or "30.99".
std::string PriceText(int64_t hundredths) {
  std::string text = std::to_string(hundredths / 100);
  if (hundredths % 100 != 0) {
    // The extra zero keeps the place of a single digit: 3005 gives 30 and 5, written "30.05",
    // where a bare point would make it "30.5". 2500 has no remainder and stays "25".
    const int64_t cents = hundredths % 100;
    text += (cents < 10 ? ".0" : ".") + std::to_string(cents);
  }
  return text;
}
// Seconds left of an account time field (0 without the record).
int64_t SecondsLeft(std::string_view field) {
  auto* account = StoredAccount();
  return account ? account->GetTimeLeft(field, 0) : 0;
}
// Two digit sprites of a level, each resized to its picture; the second hidden for one digit.
void ShowDigits(engine::ui::UISprite* first, engine::ui::UISprite* second, int32_t level, bool small) {
  const DigitSprites digits = LevelDigits(level, small);
  SetSprite(first, digits.first, true);
  if (first) SetActive(first->gameObject(), true);
  if (!second) return;
  if (digits.second.empty()) {
    SetActive(second->gameObject(), false);
    return;
  }
  SetSprite(second, digits.second, true);
  // Shown again explicitly, because an earlier one-digit level may have hidden this sprite: paging
  // from 9 to 10 needs it back.
  SetActive(second->gameObject(), true);
}
// In this panel white marks a gift or card that is available and black one that is locked or
// inactive.
void Tint(engine::ui::UISprite* sprite, bool white) {
  if (sprite) sprite->SetColor(white ? engine::ui::Color::White() : engine::ui::Color::Black());
}

}  // namespace

// One charge pack: its name, diamonds and price; its button pays through the platform bridge.
class OneChargePackRow : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kDiamondsLabel = 1, kPriceLabel = 2;

 public:
  // BuildChargeList calls this by its bound name with the pack's table key. The id is stored first
  // because Refresh and OnBuy both work from it.
  void SetData(int32_t id) {
    id_ = id;
    Refresh();
  }
  // Reads the texts anew from the tables by the stored id, so PanelChargeShop::Refresh can call it
  // without passing the pack again.
  void Refresh() {
    SetLabel(kNameLabel, ChargeText(id_, "name"));
    SetLabel(kDiamondsLabel, Fmt(msg::CHARGE_DIAMONDS, {std::to_string(ChargeInt(id_, "gmoney"))}));
    SetLabel(kPriceLabel, Fmt(msg::CHARGE_PRICE, {PriceText(ChargeInt(id_, "money"))}));
  }
  void OnBuy() { BuyChargePack(id_); }

 private:
  int32_t id_ = 0;
};

// Three levels are in play and must not be mixed up: the account's VIP level, the page being read
// (pageVip_) and the highest page (vipMax_). Both views live in the one panel, and vipView_
// chooses which is active.
class PanelChargeShop : public ui::PanelBase {
  static constexpr size_t kExpLabel = 0, kMissingLabel = 1, kOldPriceLabel = 4, kNewPriceLabel = 5, kDescLabel = 6,
                          kSwitchLabel = 9;
  // The names ending in Digit are the first of two neighbouring slots, as ShowDigits is given the
  // index and the index plus one. Slots 2, 4, 6 and 14 are therefore taken although no constant
  // names them.
  static constexpr size_t kVipDigit = 1, kNextDigit = 3, kSmallPageDigit = 5, kGiftFace = 7, kBoughtMark = 8,
                          kSwitchDot = 9, kGiftDot = 10, kPrevDot = 11, kNextDot = 12, kLargePageDigit = 13,
                          kWelfareCardSprite = 15, kSupremeCardSprite = 16, kVipBadge = 17;
  static constexpr size_t kChargeView = 0, kVipView = 1, kSlider = 2, kPrevArrow = 3, kNextArrow = 4, kNextMarker = 5,
                          kGiftButton = 6, kRewardCells = 8, kPrivilegesScroll = 10;
  static constexpr size_t kChargeGrid = 0, kHeaderBackgroundTexture = 0;
  // The activities' gift-pack kind whose page is the welfare cards' block.
  static constexpr int32_t kCardGiftKind = 100;
  // VIP pages from 20 on get a title cell after their items. The other number is a player level,
  // not a VIP level: OpenBuyCoins answers with a tip below it.
  static constexpr int32_t kFirstVipTitlePage = 20, kBuyCoinsLevel = 10;

 public:
  void OnPanelInit() {
    // Set here and nowhere else, from the account's VIP level at this moment and the configured
    // cap. Paging, clamping and the header's next level all rely on it as the upper bound.
    vipMax_ =
        VipPageMaximum(AccountInt(account::vip), ui::GlobalStore().GetInt(global::maxVipLevel, rules::kDefaultVipCap));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "ChapterRuKouBg.png",
                                       ListItem<engine::ui::UITexture>(texs, kHeaderBackgroundTexture));
    // The clip rectangle is kept so that ResetPrivilegesScroll can hand the same one back after a
    // page turn.
    if (auto* scroll = GameObjectAt(kPrivilegesScroll))
      if (auto* clip = scroll->GetComponent<engine::ui::Panel>()) privilegesClip_ = clip->baseClipRegion();
    boot::PayBridge::Init();
  }
  void OnPanelShow() {
    BuildChargeList();
    // Forced because the last drawn values start at 0: an account with VIP 0 and no experience
    // would look unchanged, and its header and page would not be drawn.
    DrawHeader(true);
    // vipView_ is not reset here, so a panel object shown again returns to the view it was left
    // in.
    ShowView();
    boot::PayBridge::RetryPay(false);
  }
  void Refresh() {
    // The handles do not own the rows; one whose row is gone gives null and is passed over.
    for (auto& row : rows_)
      if (auto* behaviour = row.Get()) behaviour->MemberCall("Refresh");
    DrawHeader(false);
  }

  // The level is clamped to the existing pages: with a maximum of 13, a request for 20 opens 13
  // and one for -1 opens 0. Call it after OnPanelShow, whose forced header draw turns the page
  // back to the account's own level.
  void OpenAtVipPage(int32_t level) {
    vipView_ = true;
    ShowPage(std::clamp(level, 0, vipMax_));
    ShowView();
  }
  void ToggleView() {
    vipView_ = !vipView_;
    ShowView();
  }
  // Besides being bound for buttons, this is the member BuyVipGift names to the confirm box, so a
  // new name has to be changed there and in the registration too.
  void ShowChargeList() {
    vipView_ = false;
    ShowView();
  }
  // Does nothing on page 0. The scroll goes back to its start after a turn, or the new text would
  // open wherever the last one was left.
  void PrevVipPage() {
    if (pageVip_ <= 0) return;
    ShowPage(pageVip_ - 1);
    ResetPrivilegesScroll();
  }
  void NextVipPage() {
    if (pageVip_ >= vipMax_) return;
    ShowPage(pageVip_ + 1);
    ResetPrivilegesScroll();
  }
  // Buys the gift of the page on view, not of the account's level; ShowGiftState enables the
  // button for pages up to that level. Having exactly the price is enough: with a price of 500,
  // 499 diamonds bring the prompt and 500 send the claim. Without an account record the check is
  // skipped and the request goes out.
  void BuyVipGift() {
    const int32_t price = VipInt(pageVip_, "needNewGMoney");
    if (StoredAccount() && Diamonds() < price) {
      // The box is given this panel and a member name as text, so the string has to match the name
      // bound in RegisterChargeShop.
      app::QoMain::ShowConfirmBoxForScript("ShowChargeList", "", Msg(msg::CHARGE_NO_DIAMONDS),
                                           Msg(msg::CHARGE_GO_CHARGE), "", dsb());
      return;
    }
    CallNetwork("SendVipRewardClaim", {Value(pageVip_)});
  }
  void OpenVipUnlocks() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelVipUnlocks, ui::PopLayer(), engine::Vector3{0, 0, -150});
  }
  // The number is the card kind handed to PanelVipWelfare, and the field is the account time that
  // decides whether the card is active. The two must stay paired.
  void OpenWelfareCard() { OpenCard(1, rules::account::vipFLTime); }
  void OpenSupremeCard() { OpenCard(2, rules::account::vipZZFLTime); }
  void CloseVipWelfare() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelVipWelfare, false); }
  void OpenBuyCoins() {
    if (AccountInt(account::level) < kBuyCoinsLevel) {
      ShowTip(Msg(msg::CHARGE_COINS_LEVEL));
      return;
    }
    ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PopupBuyCoins, ui::PopLayer(), engine::Vector3{0, 0, -150});
  }
  // Takes the height from the same function and page as ShowPage uses to size the description
  // label, so a caller gets the height on view.
  int32_t GetPageTextHeight() const { return PrivilegesTextHeight(pageVip_); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelChargeShop, false); }

 private:
  engine::ui::UISprite* SpriteAt(size_t index) const { return ListItem<engine::ui::UISprite>(sprites, index); }

  // The listed packs of this edition, on an empty grid each show (an earlier show's rows do not stay).
  void BuildChargeList() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kChargeGrid);
    if (!grid) return;
    // The old rows have to be gone before new ones are added, or the grid would lay out both sets.
    // rows_ is cleared along with them, since its handles point at the destroyed rows.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    rows_.clear();
    auto table = ui::GlobalStore().GetCsvTable(kChargeTable);
    if (!table) return;
    const Edition edition = ClientEdition();
    for (const std::string& key : table->RowKeys()) {
      const auto id = net::CsvTable::ParseInt(key);
      // Keys that are not numbers are passed over, as are packs whose type is not listed for this
      // edition.
      if (!id || !ChargePackListed(ChargeInt(static_cast<int32_t>(*id), "type"), edition)) continue;
      core::Logger::LogWarning("ChargeShop" + key);
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneChargePackRow, grid->gameObject(), {0, 0, -10});
      if (!row) continue;
      // Pads the key to five digits so that name order equals number order: "12" gives
      // "OneChargePack00012". The min keeps the unsigned subtraction from wrapping for a key
      // longer than five characters, which then gets no zeros.
      row->gameObject()->SetName("OneChargePack" + std::string(5 - std::min<size_t>(5, key.size()), '0') + key);
      // Needs to be a named local: the span below only points at it and does not keep a copy.
      Value arg(static_cast<int32_t>(*id));
      row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      rows_.emplace_back(row);
      grid->Reposition();
    }
  }

  // Draws the level, the progress to the next one and then the account's own page. With forced
  // false and nothing changed it leaves the page alone, so a refresh does not pull the player away
  // from the page being read.
  void DrawHeader(bool forced) {
    const int32_t vip = AccountInt(account::vip);
    const int32_t experience = VipExperience();
    // Drawn before both early returns, so it is refreshed each time. With 1000 needed and 700
    // gathered it says 300; experience past the threshold gives 0, not a negative, and the top
    // level shows an empty text.
    SetLabel(kMissingLabel,
             vip >= vipMax_
                 ? std::string()
                 : Fmt(msg::CHARGE_MISSING, {std::to_string(std::max(0, VipInt(vip + 1, "gmoney") - experience))}));
    if (!StoredAccount()) return;
    // A bought gift or a new red dot can come without a change of level or experience, so these
    // two are redrawn even here. Skipping ShowPage also spares rebuilding the reward cells.
    if (!forced && vip == shownVip_ && experience == shownExp_) {
      ShowGiftState();
      ShowSwitchDot();
      return;
    }
    shownVip_ = vip;
    shownExp_ = experience;
    ShowDigits(SpriteAt(kVipDigit), SpriteAt(kVipDigit + 1), vip, false);
    int32_t target = vip + 1;
    SetActive(GameObjectAt(kNextMarker), target <= vipMax_);
    // At the top level there is no next one, so the bar measures against the top level's own
    // threshold: 13 of 13 makes the target 14, then 13 again.
    if (target > vipMax_)
      target = vipMax_;
    else
      ShowDigits(SpriteAt(kNextDigit), SpriteAt(kNextDigit + 1), target, false);
    const int32_t needed = VipInt(target, "gmoney");
    SetLabel(kExpLabel, std::to_string(experience) + "/" + std::to_string(needed));
    if (auto* slider = GameObjectAt(kSlider))
      if (auto* bar = slider->GetComponent<engine::ui::UIProgressBar>())
        // A missing threshold fills the bar only when there is experience.
        bar->SetValue(
            needed > 0 ? static_cast<float>(experience) / static_cast<float>(needed) : (experience > 0 ? 1.0f : 0.0f),
            false);
    // A changed level or experience brings the view back to the account's own page, whichever page
    // was open.
    ShowPage(vip);
    ShowSwitchDot();
  }

  // Redraws all that depends on the page. pageVip_ is set first because ShowGiftState, called at
  // the end, reads it. Callers keep the level between 0 and vipMax_.
  void ShowPage(int32_t level) {
    pageVip_ = level;
    const int32_t vip = AccountInt(account::vip);
    // One counter holds the bought gifts for the arrow dots here and for VipGiftBought in
    // ShowGiftState.
    const int64_t bits = Counter(kVipGiftCounter);
    SetActive(GameObjectAt(kNextArrow), level < vipMax_);
    SetActive(GameObjectAt(kPrevArrow), level > 0);
    if (auto* dot = SpriteAt(kNextDot))
      SetActive(dot->gameObject(), UnboughtGiftBetween(bits, vip, level + 1, vipMax_));
    if (auto* dot = SpriteAt(kPrevDot)) SetActive(dot->gameObject(), UnboughtGiftBetween(bits, vip, 0, level));
    if (auto* cells = GameObjectAt(kRewardCells)) {
      app::Global::DestroyChildrenImmediate(cells);
      const std::string row = std::to_string(level);
      const auto ids = ui::GlobalStore().GetCsvIntList(kVipTable, row, "itemIDs");
      const auto nums = ui::GlobalStore().GetCsvIntList(kVipTable, row, "itemNums");
      // Counts on past the loop so that the title cell takes the next column: two items stand at x
      // 0 and 80, the title at 160. If the two lists are missing or differ in length no item is
      // shown, and the title stands at 0.
      size_t count = 0;
      if (ids && nums && ids->size() == nums->size())
        for (; count < ids->size(); ++count)
          if (auto* cell = ui::QoScirptBehaviour::NewInstance(
                  panel::PanelItemShow, cells, {80.0f * static_cast<float>(count), 0, -5}, {0.66f, 0.66f, 1})) {
            Value args[] = {Value((*ids)[count]), Value((*nums)[count]), Value(0)};
            cell->MemberCall("SetData", args);
          }
      if (level >= kFirstVipTitlePage)
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(
                panel::PanelItemShow, cells, {80.0f * static_cast<float>(count), 0, -5}, {0.66f, 0.66f, 1})) {
          Value arg(level);
          cell->MemberCall("ShowVipTitle", std::span<const Value>(&arg, 1));
        }
    }
    ShowDigits(SpriteAt(kLargePageDigit), SpriteAt(kLargePageDigit + 1), level, false);
    ShowDigits(SpriteAt(kSmallPageDigit), SpriteAt(kSmallPageDigit + 1), level, true);
    protocol::SetVipBadge(SpriteAt(kVipBadge), level, true);
    // Both prices are shown as the table writes them, while BuyVipGift reads the new price as a
    // number from the same column.
    SetLabel(kOldPriceLabel, ui::GlobalStore().GetCsvString(kVipTable, std::to_string(level), "needOldGMoney"));
    SetLabel(kNewPriceLabel, ui::GlobalStore().GetCsvString(kVipTable, std::to_string(level), "needNewGMoney"));
    SetLabel(kDescLabel, ui::GlobalStore().GetCsvString(kVipTable, std::to_string(level), "desc"));
    // Only the height follows the page's text; the width stays as it was.
    if (auto* desc = ListItem<engine::ui::UILabel>(labels, kDescLabel))
      desc->SetDimensions(desc->width(), PrivilegesTextHeight(level));
    ShowGiftState();
  }

  // Shows one of three states: locked, for sale or bought. For VIP level 5, page 6 is locked with
  // a dark, disabled button, page 5 is for sale with a dot, and once bought its button gives way
  // to the mark. The level is tested first, so a page above it looks locked whatever the counter
  // says. Each branch sets dot, button and mark, because the page before may have left them in
  // another state.
  void ShowGiftState() {
    const int32_t vip = AccountInt(account::vip);
    const bool bought = VipGiftBought(Counter(kVipGiftCounter), pageVip_);
    auto* gift = GameObjectAt(kGiftButton);
    auto* dot = SpriteAt(kGiftDot);
    auto* mark = SpriteAt(kBoughtMark);
    if (pageVip_ > vip) {
      if (dot) SetActive(dot->gameObject(), false);
      SetActive(gift, true);
      SetButtonEnabled(gift, false);
      Tint(SpriteAt(kGiftFace), false);
      if (mark) SetActive(mark->gameObject(), false);
    } else if (!bought) {
      if (dot) SetActive(dot->gameObject(), true);
      SetActive(gift, true);
      SetButtonEnabled(gift, true);
      Tint(SpriteAt(kGiftFace), true);
      if (mark) SetActive(mark->gameObject(), false);
    } else {
      if (dot) SetActive(dot->gameObject(), false);
      SetActive(gift, false);
      if (mark) SetActive(mark->gameObject(), true);
    }
    // OpenCard uses the same test, so a dark card leads to its purchase and a light one to its
    // remaining days.
    Tint(SpriteAt(kWelfareCardSprite), CardActive(SecondsLeft(rules::account::vipFLTime)));
    Tint(SpriteAt(kSupremeCardSprite), CardActive(SecondsLeft(rules::account::vipZZFLTime)));
  }

  // The dot calls the player over to the VIP view, so it is off while that view is open. ShowView
  // runs this again for that reason.
  void ShowSwitchDot() {
    if (auto* dot = SpriteAt(kSwitchDot))
      SetActive(dot->gameObject(), !vipView_ && ui::GlobalStore().GetInt(protocol::reddot::vipRewardRedDot, 0) >= 1);
  }

  void ShowView() {
    SetActive(GameObjectAt(kChargeView), !vipView_);
    SetActive(GameObjectAt(kVipView), vipView_);
    // The caption names the view a press leads to, not the one on screen.
    SetLabel(kSwitchLabel, Msg(vipView_ ? msg::CHARGE_TO_LIST : msg::CHARGE_TO_VIP));
    ShowSwitchDot();
  }

  void ResetPrivilegesScroll() {
    ResetScroll(GameObjectAt(kPrivilegesScroll), {114, 0, 0}, privilegesClip_.x, privilegesClip_.y,
                privilegesClip_.width, privilegesClip_.height);
  }

  // An inactive card is bought among the activities; an active one shows its days in the welfare pop-up.
  void OpenCard(int32_t kind, std::string_view field) {
    // The shop itself is among the panels closed here, so nothing after the loop on this path may
    // use its members; what follows works from constants and locals.
    if (!CardActive(SecondsLeft(field))) {
      for (std::string_view open : {panel::PanelVipUnlocks, panel::PanelFirstCharge, panel::PanelFirstChargeTiers,
                                    panel::PanelBag, panel::PanelShop, panel::PanelChargeShop})
        if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(open)) ui::QoScirptBehaviour::CloseHotUpdatePanel(open, false);
      // The cards are sold among the activities, as their gift-pack page; a client without that panel offers the
      // card block itself.
      if (!ui::QoScirptBehaviour::LoadHotUpdatePrefab(panel::PanelHuoDongSystem)) {
        ShowOnMain(panel::PanelWelfareCard, -1500);
        return;
      }
      // Without a panel to call there is nothing to turn to the gift-pack page, so a null result
      // is passed over.
      if (auto* activities = ShowOnMain(panel::PanelHuoDongSystem, -1500)) {
        Value giftPacks(kCardGiftKind);
        activities->MemberCall("ShowFixedActivity", std::span<const Value>(&giftPacks, 1));
      }
      return;
    }
    if (auto* welfare = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelVipWelfare, ui::PopLayer(), {0, 0, 0})) {
      Value arg(kind);
      welfare->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }

  // The rows belong to the grid's object; these handles serve Refresh alone.
  std::vector<engine::Handle<ui::QoScirptBehaviour>> rows_;
  engine::ui::Panel::ClipRange privilegesClip_;
  // vipMax_ holds 13 until OnPanelInit works out the real bound. shownVip_ and shownExp_ are the
  // values last drawn, which DrawHeader compares to tell whether anything moved.
  int32_t vipMax_ = 13, pageVip_ = 0, shownVip_ = 0, shownExp_ = 0;
  bool vipView_ = false;
};

// The prompt shown when gold runs short: tops up in the charge shop or closes.
class PanelTopUpPrompt : public ui::PanelBase {
 public:
  // Registration and Close share this name; if they differed, Close would ask for a panel that was
  // not registered under it.
  static constexpr std::string_view kClassName = "PanelTopUpPrompt";
  static constexpr float kChargeShopZ = -1350;

  void OnPanelInit() { app::QoMain::gGlobal().LocalizeLabels(gameObject(), true); }
  void TopUp() {
    Close();
    // A shop that already exists is left as it is, so no second one is opened over it.
    if (!ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelChargeShop)) OpenChargeShop(kChargeShopZ);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// The strings are the contract with callers by name: SetData and Refresh of a row are called from
// PanelChargeShop, and ShowChargeList comes from the confirm box. Private helpers are left unbound
// and can be renamed freely.
void RegisterChargeShop() {
  using TP = PanelTopUpPrompt;
  engine::binding::ClassBinding<TP>(ui::RegisterNativePanel<TP>(std::string(TP::kClassName)))
      .Method("OnPanelInit", &TP::OnPanelInit)
      .Method("TopUp", &TP::TopUp)
      .Method("Close", &TP::Close);
  using engine::binding::ClassBinding;
  ClassBinding<OneChargePackRow>(ui::RegisterNativePanel<OneChargePackRow>(std::string(panel::OneChargePackRow)))
      .Method("SetData", &OneChargePackRow::SetData)
      .Method("Refresh", &OneChargePackRow::Refresh)
      .Method("OnBuy", &OneChargePackRow::OnBuy);
  using P = PanelChargeShop;
  ui::QoScirptBehaviour::OpenOverItsLayer(std::string(panel::PanelChargeShop));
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
      .Method("OpenVipUnlocks", &P::OpenVipUnlocks)
      .Method("OpenWelfareCard", &P::OpenWelfareCard)
      .Method("OpenSupremeCard", &P::OpenSupremeCard)
      .Method("CloseVipWelfare", &P::CloseVipWelfare)
      .Method("OpenBuyCoins", &P::OpenBuyCoins)
      .Method("GetPageTextHeight", &P::GetPageTextHeight)
      .Method("Close", &P::Close);
}

}  // namespace game::items
