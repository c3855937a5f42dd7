// The first-charge gifts: PanelFirstCharge shows the first unclaimed tier (in the order 1, 3, 4, 2) with what is
// still to charge, and PanelFirstChargeTiers shows any tier on its tab; both claim a reached tier or open the
// charge shop.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::items {

using core::Value;

namespace {

// Decides for each tier whether its gift can be claimed, by comparing the charged counter with the
// tier's table threshold and reading its claim flag from the account. The file-local helpers do
// this for both panels and also draw the rewards and the button. Either panel's Refresh clears the
// reward grid, redraws the button and schedules FillRewards by name a moment later, so that method
// has to stay bound. In PanelFirstChargeTiers a tab press runs through ShowTier and SetData to
// Refresh. ClaimOrCharge reads the counter and flag again before it sends a request.
constexpr int32_t kTiers = 4;

int32_t TierThreshold(int32_t tier) {
  return ui::GlobalStore().GetCsvInt(kFirstChargeTable, std::to_string(tier), "rmb").value_or(0);
}
// The flag's position comes from FirstChargeClaimBit, not from the tier number itself. Without an
// account record each tier counts as unclaimed. PanelFirstCharge also hands this function to
// FirstUnclaimedTier as its test.
bool TierClaimed(int32_t tier) {
  auto* account = StoredAccount();
  return account && account->GetFlagInWords(rules::account::Mask, FirstChargeClaimBit(tier), false);
}
// Asks a shown activity bar, after `delay`, to redraw its first-charge entry.
void RedrawFirstChargeEntry(float delay) {
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::ActivityBarPanel)) return;
  if (auto* bar = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::ActivityBarPanel)) {
    // A delayed call is placed on the bar, not on the calling panel, so it does not depend on that
    // panel staying open. A delay of 0 redraws at once.
    if (delay > 0)
      bar->MemberCallDelayed("RefreshFirstChargeDot", {}, delay);
    else
      bar->MemberCall("RefreshFirstChargeDot");
  }
}
void CloseCachedShop() {
  if (ui::QoScirptBehaviour::HasHotUpdatePanel(panel::PanelShop))
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelShop, false);
}
// A tier's gift as standard item cells under the grid, up to the shorter of its two lists.
void FillTierRewards(engine::ui::UIGrid* grid, int32_t tier) {
  // Adds cells without removing old ones, so the grid has to be cleared beforehand, as both
  // Refresh methods do.
  if (!grid) return;
  const std::string row = std::to_string(tier);
  const auto ids = ui::GlobalStore().GetCsvIntList(kFirstChargeTable, row, "itemIds");
  const auto counts = ui::GlobalStore().GetCsvIntList(kFirstChargeTable, row, "counts");
  if (ids && counts) {
    // Stopping at the shorter list keeps both indices in range: three ids with two counts give two
    // cells.
    const size_t n = std::min(ids->size(), counts->size());
    for (size_t i = 0; i < n; ++i)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::PanelItemShow, grid->gameObject(), {0, 0, -5},
                                                          {0.9f, 0.9f, 1})) {
        Value args[] = {Value((*ids)[i]), Value((*counts)[i]), Value(0), Value(true), Value(true)};
        cell->MemberCall("SetDataWithStyle", args);
      }
  }
  // The cells are all created at the same spot and this spreads them out. It runs even if the
  // lists are missing.
  grid->Reposition();
}
// Clearing and filling are separate steps: Refresh clears here, and the new cells follow in the
// delayed FillRewards.
void ClearGrid(engine::ui::UIGrid* grid) {
  if (grid) app::Global::DestroyChildren(grid->gameObject());
}
// The one button's face and caption: claim once the tier is reached, else go and charge.
void SetClaimOrChargeButton(engine::ui::UISprite* button, bool claim) {
  // A missing button, caption object or label is passed over, so a template without a caption
  // still gets its picture.
  if (!button) return;
  SetSprite(button, claim ? "lingqu" : "chongzhi");
  if (auto* caption = button->gameObject()->FindChild("Text"))
    if (auto* label = caption->GetComponent<engine::ui::UILabel>())
      label->SetText(Msg(claim ? msg::FIRST_CHARGE_CLAIM : msg::FIRST_CHARGE_GO_CHARGE));
}
// The charge shop in the main panel layer over this panel, which closes.
void GoCharge(std::string_view self) {
  // The shop is opened at the same depth PanelTopUpPrompt uses, and the caller's panel is closed
  // after it.
  OpenChargeShop(-1350);
  ui::QoScirptBehaviour::CloseHotUpdatePanel(self, false);
}

}  // namespace

// Shows one tier at a time and picks it anew on each Refresh, so a claimed tier gives way to the
// next without any choice by the player.
class PanelFirstCharge : public ui::PanelBase {
  static constexpr size_t kMissingLabel = 1;
  static constexpr size_t kBackgroundTexture = 0, kTitleTexture = 1, kThresholdTexture = 2;
  static constexpr size_t kTierTwoBadge = 0, kTierOneBanner = 1, kTierTwoBanner = 2, kThresholdPlate = 3, kGiftGlow = 4;
  static constexpr size_t kButtonSprite = 0, kRewardGrid = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { Refresh(); }
  void OnPanelHide() { CloseCachedShop(); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelFirstCharge, false); }

  void Refresh() {
    // With tiers 1 and 3 claimed this gives 4. A result of 0 means no tier is left, and the panel
    // closes instead of drawing.
    tier_ = FirstUnclaimedTier(TierClaimed);
    if (tier_ == 0) {
      CloseAllClaimed();
      return;
    }
    const int32_t threshold = TierThreshold(tier_), charged = Counter(kChargedCounter);
    // The same comparison as for the button below, so text and button agree: one short of the
    // threshold still shows what is missing, and exactly the threshold counts as reached.
    SetLabel(kMissingLabel, charged < threshold ? Fmt(msg::FIRST_CHARGE_MISSING,
                                                      {std::to_string(FirstChargeMissing(threshold, charged))})
                                                : Msg(msg::FIRST_CHARGE_REACHED));
    auto* title = ListItem<engine::ui::UITexture>(texs, kTitleTexture);
    auto* threshold_picture = ListItem<engine::ui::UITexture>(texs, kThresholdTexture);
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "chouchong1.png",
                                       ListItem<engine::ui::UITexture>(texs, kBackgroundTexture));
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "title" + std::to_string(tier_) + ".png", title);
    auto* missing = ListItem<engine::ui::UILabel>(labels, kMissingLabel);
    // Tiers 3 and 4 share a layout in which a picture of the threshold stands in place of the
    // title.
    if (tier_ == 3 || tier_ == 4) {
      SetActive(GameObjectAt(kTierOneBanner), false);
      SetActive(GameObjectAt(kTierTwoBanner), false);
      SetActive(GameObjectAt(kGiftGlow), true);
      if (threshold_picture) {
        SetActive(threshold_picture->gameObject(), true);
        // The picture is named after a tenth of the threshold, rounded down: 980 loads "98.png". A
        // new threshold in the table therefore needs a picture of the matching name.
        boot::QoResourceManager::LoadImage(folder::ChapterImg, std::to_string(threshold / 10) + ".png",
                                           threshold_picture);
        threshold_picture->SetDimensions(239, tier_ == 3 ? 124 : 67);
        threshold_picture->gameObject()->SetLocalPosition({154, 65, -1});
      }
      SetActive(GameObjectAt(kThresholdPlate), true);
      if (missing) missing->gameObject()->SetLocalPosition({105, 90, -15});
      if (title) SetActive(title->gameObject(), false);
    } else if (tier_ == 1) {
      if (threshold_picture) SetActive(threshold_picture->gameObject(), false);
      SetActive(GameObjectAt(kTierOneBanner), true);
      SetActive(GameObjectAt(kThresholdPlate), false);
      SetActive(GameObjectAt(kGiftGlow), true);
    } else {
      // Of the four tiers only 2 gets here: 0 has already returned, and 1, 3 and 4 have their own
      // branches.
      if (threshold_picture) SetActive(threshold_picture->gameObject(), false);
      if (missing) missing->gameObject()->SetLocalPosition({98, 80, -15});
      SetActive(GameObjectAt(kTierOneBanner), false);
      SetActive(GameObjectAt(kTierTwoBanner), true);
      SetActive(GameObjectAt(kThresholdPlate), true);
      SetActive(GameObjectAt(kGiftGlow), false);
    }
    SetActive(GameObjectAt(kTierTwoBadge), tier_ == 2);
    RedrawFirstChargeEntry(0);
    ClearGrid(ListItem<engine::ui::UIGrid>(grids, kRewardGrid));
    SetClaimOrChargeButton(ListItem<engine::ui::UISprite>(sprites, kButtonSprite), charged >= threshold);
    // FillRewards is called by name and reads tier_ when it runs, so it fills in whichever tier is
    // current by then.
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("FillRewards", {}, 0.05f);
  }
  void FillRewards() { FillTierRewards(ListItem<engine::ui::UIGrid>(grids, kRewardGrid), tier_); }

  void ClaimOrCharge() {
    // Checks the account afresh, as the button may have been drawn before the last change.
    // Anything that fails here, including tier_ 0, goes to the charge shop. After a claim the
    // panel closes without waiting for the answer.
    if (tier_ != 0 && !TierClaimed(tier_) && Counter(kChargedCounter) >= TierThreshold(tier_)) {
      CallNetwork("SendFirstChargeClaim", {Value(tier_)});
      Close();
      return;
    }
    GoCharge(panel::PanelFirstCharge);
  }
  // Closed on the next pass: a panel that refreshes while it is being shown cannot close itself then.
  void CloseAllClaimed() {
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("Close", {}, 0);
    RedrawFirstChargeEntry(0.1f);
  }

 private:
  // Tier 1 to 4 on view; 0 before the first Refresh and once nothing is left to claim.
  int32_t tier_ = 0;
};

// Unlike PanelFirstCharge, it leaves the choice of tier to the tabs and also shows claimed tiers,
// without their button.
class PanelFirstChargeTiers : public ui::PanelBase {
  static constexpr size_t kBackgroundTexture = 0, kPortraitTexture = 1;
  static constexpr size_t kButtonSprite = 0, kTitleSmallSprite = 1, kTitleSprite = 2, kRewardGrid = 0;
  static constexpr size_t kButtonParent = 4, kHiddenA = 5, kTabBar = 6, kHiddenB = 7, kShownC = 8;
  static constexpr std::string_view kTabs[kTiers] = {"TabBar/Tier1", "TabBar/Tier2", "TabBar/Tier3", "TabBar/Tier4"};
  // Entry i belongs to tier i + 1 in both arrays, and the names here must match those bound in
  // RegisterFirstCharge.
  static constexpr std::string_view kTabMembers[kTiers] = {"ShowTier1", "ShowTier2", "ShowTier3", "ShowTier4"};

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "chouchongTwoBg.png",
                                       ListItem<engine::ui::UITexture>(texs, kBackgroundTexture));
    boot::QoResourceManager::LoadImage("CharFull", "CharFull040.png",
                                       ListItem<engine::ui::UITexture>(texs, kPortraitTexture));
    for (size_t i = 0; i < kTiers; ++i)
      if (auto* tab = gameObject() ? gameObject()->FindChild(kTabs[i]) : nullptr)
        if (auto* toggle = tab->GetComponent<engine::ui::UIToggle>()) {
          // The toggle reports to this panel by member name. The type_ test below lets the first
          // ticked tab win, since showing it sets type_; a second ticked tab is then ignored.
          toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(kTabMembers[i]));
          // The template's ticked tab opens first.
          if (toggle->value() && type_ < 0) ShowTier(static_cast<int32_t>(i) + 1, true);
        }
  }
  // A tab already chosen is drawn again from the account when the panel shows again.
  void OnPanelShow() {
    // With no tab chosen yet there is no tier to draw, so nothing happens.
    if (type_ >= 0) Refresh();
  }
  void OnPanelHide() { CloseCachedShop(); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelFirstChargeTiers, false); }

  // The parameter names mislead: ShowTier passes the tier's claim bit as type and the tier number
  // as mask. The same type again is logged and dropped, so a repeated event for the open tab does
  // not rebuild it; to redraw the same tier, call Refresh.
  void SetData(int32_t type, int32_t mask) {
    if (type == type_) {
      core::Logger::LogWarning("Data error");
      return;
    }
    type_ = type;
    mask_ = mask;
    Refresh();
  }
  void ShowTier(int32_t n, bool on) {
    // A tab being switched off reports here too; only the one switched on draws.
    if (!on) return;
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kTitleSmallSprite), "title" + std::to_string(n) + "_1");
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kTitleSprite), "title" + std::to_string(n));
    HighlightTab(n);
    SetData(FirstChargeClaimBit(n), n);
  }

  // Works from type_ and mask_, so a tab has to be chosen first; OnPanelShow checks that before
  // calling.
  void Refresh() {
    ClearGrid(ListItem<engine::ui::UIGrid>(grids, kRewardGrid));
    SetActive(GameObjectAt(kHiddenA), false);
    SetActive(GameObjectAt(kHiddenB), false);
    SetActive(GameObjectAt(kShownC), true);
    const int32_t charged = Counter(kChargedCounter), threshold = TierThreshold(mask_);
    RedrawFirstChargeEntry(0);
    auto* account = StoredAccount();
    // type_ is the bit position here, so for values set by ShowTier this agrees with
    // TierClaimed(mask_).
    const bool claimed = account && account->GetFlagInWords(rules::account::Mask, type_, false);
    SetActive(GameObjectAt(kButtonParent), !claimed);
    // Remembers what the button offers, for ClaimOrCharge. A claimed tier hides the button's
    // parent, so its face needs no update then.
    canClaim_ = !claimed && charged >= threshold;
    if (!claimed) SetClaimOrChargeButton(ListItem<engine::ui::UISprite>(sprites, kButtonSprite), charged >= threshold);
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("FillRewards", {}, 0.1f);
  }
  void FillRewards() { FillTierRewards(ListItem<engine::ui::UIGrid>(grids, kRewardGrid), mask_); }

  void ClaimOrCharge() {
    if (canClaim_) {
      core::Logger::LogWarning("type:" + std::to_string(type_) + "mask:" + std::to_string(mask_));
      // canClaim_ dates from the last Refresh, so both conditions are read again. If they no
      // longer hold nothing is sent, and the press does not lead to the shop either. The panel
      // stays open in both cases.
      if (Counter(kChargedCounter) >= TierThreshold(mask_) && !TierClaimed(mask_))
        CallNetwork("SendFirstChargeClaim", {Value(mask_)});
      return;
    }
    GoCharge(panel::PanelFirstChargeTiers);
  }
  void CloseAllClaimed() {
    // Closes at once, where PanelFirstCharge puts it off: this panel's own Refresh does not call
    // it.
    Close();
    RedrawFirstChargeEntry(0.1f);
  }

 private:
  // The chosen tab's label large, white and outlined; the others smaller, pale and plain.
  void HighlightTab(int32_t n) {
    auto* bar = GameObjectAt(kTabBar);
    // Inactive labels are asked for too. The labels are matched to tiers by position, so the tab
    // bar needs its labels in tier order, with no other label ahead of them.
    auto tabLabels =
        bar ? bar->GetComponentsInChildren<engine::ui::UILabel>(true) : std::vector<engine::ui::UILabel*>{};
    // With fewer labels than tiers the positions cannot be relied on, so the tabs keep their look;
    // the tier itself is still shown.
    if (tabLabels.size() < kTiers) {
      core::Logger::LogWarning("ButtonCount less than");
      return;
    }
    for (size_t i = 0; i < tabLabels.size(); ++i) {
      engine::ui::UILabel* label = tabLabels[i];
      // Positions count from 0 and tiers from 1: tier 3 is the label at position 2.
      const bool chosen = static_cast<int32_t>(i) + 1 == n;
      label->SetFontSize(chosen ? 20 : 18);
      label->SetColor(chosen ? engine::ui::Color::White() : engine::ui::Color::FromBytes(212, 211, 255));
      label->SetEffectStyle(chosen ? engine::ui::UILabel::Effect::Outline : engine::ui::UILabel::Effect::None);
      if (chosen) label->SetEffectColor(engine::ui::Color::FromBytes(204, 97, 21));
    }
  }

  // A type_ of -1 means no tab has been chosen, which OnPanelInit and OnPanelShow both test. mask_
  // is the tier number, despite its name.
  int32_t type_ = -1, mask_ = 0;
  bool canClaim_ = false;
};

// FillRewards and Close are reached by delayed calls that name them as text, so dropping either
// binding would break the panel without a compile error.
void RegisterFirstCharge() {
  using engine::binding::ClassBinding;
  using P = PanelFirstCharge;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelFirstCharge)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("Refresh", &P::Refresh)
      .Method("FillRewards", &P::FillRewards)
      .Method("ClaimOrCharge", &P::ClaimOrCharge)
      .Method("CloseAllClaimed", &P::CloseAllClaimed)
      .Method("Close", &P::Close);
  using T = PanelFirstChargeTiers;
  // The toggles hand over only their on or off state, so each of the four ShowTier names gets a
  // small function that supplies its tier number.
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(panel::PanelFirstChargeTiers)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("OnPanelShow", &T::OnPanelShow)
      .Method("OnPanelHide", &T::OnPanelHide)
      .Method("SetData", &T::SetData)
      .Method("Refresh", &T::Refresh)
      .Method("FillRewards", &T::FillRewards)
      .Method("ClaimOrCharge", &T::ClaimOrCharge)
      .Method("CloseAllClaimed", &T::CloseAllClaimed)
      .Method("Close", &T::Close)
      .Method("ShowTier1", [](T& p, bool on) { p.ShowTier(1, on); })
      .Method("ShowTier2", [](T& p, bool on) { p.ShowTier(2, on); })
      .Method("ShowTier3", [](T& p, bool on) { p.ShowTier(3, on); })
      .Method("ShowTier4", [](T& p, bool on) { p.ShowTier(4, on); });
}

}  // namespace game::items
