// The daily login: the list of login days PanelDayLoginList and its day rows PanelDayLogin, each showing the day's
// reward and state, claiming the day (or a VIP's second claim) on a press and showing the reward's tip on a hold.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;

namespace {

inline constexpr std::string_view PanelDayLoginList = "PanelDayLoginList";
inline constexpr std::string_view PanelDayLogin = "PanelDayLogin";
inline constexpr std::string_view PanelChargeShop = "PanelChargeShop";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
// Message keys: the day's tip once claimed, the VIP box's text ({0} the level) and its OK caption, the effect of
// the day to claim today, the list's title.
inline constexpr std::string_view kMsgClaimed = "MSG_DAYLOGIN_CLAIMED";
inline constexpr std::string_view kMsgVipNeeded = "MSG_DAYLOGIN_VIP_NEEDED";
inline constexpr std::string_view kMsgGoCharge = "MSG_DAYLOGIN_GO_CHARGE";
inline constexpr std::string_view kMsgTodayEffect = "MSG_DAYLOGIN_TODAY_EFFECT";
inline constexpr float kTipHoldSeconds = 0.3f;
inline constexpr int32_t kMaxDays = 60;  // the list shows the table's days from 1 on, at most this many

// The currency ids below 10 by the constants that name them, with their icon and item row, in matching order.
struct Currency {
  std::string_view constant;
  std::string_view icon;
  int32_t row;
};
constexpr Currency kCurrencies[] = {
    {"MAIL_ATTACH_TYPE_MONEY", "item901.png", 901},       {"MAIL_ATTACH_TYPE_GMONEY", "item900.png", 900},
    {"MAIL_ATTACH_TYPE_EXP", "item904.png", 904},         {"MAIL_ATTACH_TYPE_VP", "item906.png", 906},
    {"MAIL_ATTACH_TYPE_ALLY_EXP", "item905.png", 905},    {"MAIL_ATTACH_TYPE_ALLY_PERSONAL_EXP", "item900.png", 900},
    {"MAIL_ATTACH_TYPE_JINGJICHANG", "item905.png", 905}, {"MAIL_ATTACH_TYPE_DIXIAQUANGUAN", "item907.png", 907},
};

std::vector<int32_t> DayList(int32_t day, std::string_view column) {
  auto list = ui::GlobalStore().GetCsvIntList(ev::ST_DayLoginReward, std::to_string(day), column);
  return list ? list.value() : std::vector<int32_t>{};
}

}  // namespace

DayLoginLook DayLoginLookOf(int32_t day, const DayLoginStanding& s, int32_t vipNeeded) {
  const int32_t n = s.claimedDays;
  // A day claimed once is open for a second claim only when it has one (a VIP level above 0) the player reaches.
  if (day <= n && s.entry == 1 && vipNeeded > 0 && s.vip >= vipNeeded) return DayLoginLook::SecondClaim;
  if (day <= n && (s.entry == 1 || s.entry == 2)) return DayLoginLook::Claimed;
  if ((day == n + 1 && !s.todayClaimed) || (n == 0 && day == 1)) return DayLoginLook::ClaimToday;
  return DayLoginLook::Unchanged;
}

DayLoginPress DayLoginPressOf(int32_t day, const DayLoginStanding& s, int32_t vipNeeded) {
  const int32_t n = s.claimedDays;
  if (n == 0) return day == 1 ? DayLoginPress::Claim : DayLoginPress::Nothing;
  if (day > n + 1) return DayLoginPress::Nothing;
  if (day == n + 1) return s.todayClaimed ? DayLoginPress::Nothing : DayLoginPress::Claim;
  if (s.entry != 1 || vipNeeded <= 0) return DayLoginPress::ClaimedTip;
  return s.vip < vipNeeded ? DayLoginPress::VipBox : DayLoginPress::Claim;
}

// One login day. Widgets: texture 0 the icon; labels 0 the count, 1 the day; sprites 0 the VIP badge, 1 the
// background, 2 the quality frame, 3 and 4 the claimed marks, 6 the general-card mark; objects 0 the VIP second
// claim mark, 1 where the today effect sits.
class PanelDayLoginRow : public ui::PanelBase {
 public:
  void SetDay(int32_t day, int32_t choice) {
    if (gameObject()) gameObject()->SetName("OneDayLogin" + std::to_string(day + 1000));
    day_ = day;
    const auto ids = DayList(day, "ItemId");
    item_ = choice >= 1 && static_cast<size_t>(choice) <= ids.size() ? ids[static_cast<size_t>(choice - 1)]
            : ids.empty()                                            ? 0
                                                                     : ids.front();
    auto* icon = ListItem<engine::ui::UITexture>(texs, 0);
    int32_t quality = 0;
    if (item_ <= 9) {
      for (const Currency& c : kCurrencies) {
        auto value = ui::GlobalStore().GetConstInt(c.constant);
        if (!value || value.value() != item_) continue;
        boot::QoResourceManager::LoadImage("Item", c.icon, icon);
        quality = items::ItemInt(c.row, "quality");
        break;
      }
      items::SetActive(GameObjectOf(sprites, 6), false);
    } else {
      quality = items::ItemInt(item_, "quality");
      const bool card = items::ItemInt(item_, "Type") == 3;
      if (card) {
        items::CallNetwork("LoadOwnPartnerImage", {Value(item_), ItemValue(texs, 0), Value(0)});
      } else {
        items::LoadItemIcon(icon, item_);
      }
      items::SetActive(GameObjectOf(sprites, 6), card);
    }
    const auto nums = DayList(day, "ItemNum");
    SetLabel(0, nums.empty() ? std::string() : std::to_string(nums.front()));
    SetLabel(1, std::to_string(day));
    const auto vip = DayList(day, "VIPlv");
    vipNeeded_ = vip.empty() ? 0 : vip.front();
    if (vipNeeded_ != 0)
      items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), "vip" + std::to_string(vipNeeded_));
    items::SetActive(GameObjectOf(sprites, 0), vipNeeded_ != 0);
    // Items without a quality take the plainest frame.
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 2), "kuang" + std::to_string(std::max(1, quality)));
    Refresh();
  }

  void Refresh() {
    switch (DayLoginLookOf(day_, Standing(), vipNeeded_)) {
      case DayLoginLook::SecondClaim:
        DropEffect();
        SecondClaimLook();
        break;
      case DayLoginLook::Claimed:
        DropEffect();
        ClaimedLook();
        break;
      case DayLoginLook::ClaimToday:
        items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 1), "tuceng7");
        // The effect lives under its holder: a holder with a child has it already.
        if (auto* holder = GameObjectAt(1); holder && holder->children().empty())
          boot::QoResourceManager::LoadEffect(ui::GlobalStore().GetMsg(kMsgTodayEffect), holder);
        break;
      case DayLoginLook::Unchanged:
        break;
    }
  }

  void OnPanelClick() {
    switch (DayLoginPressOf(day_, Standing(), vipNeeded_)) {
      case DayLoginPress::Claim:
        items::CallNetwork("RequestDayLoginReward", {Value(day_)});
        break;
      case DayLoginPress::ClaimedTip:
        items::ShowTip(items::Msg(kMsgClaimed));
        break;
      case DayLoginPress::VipBox:
        app::QoMain::ShowConfirmBoxForScript("GoToCharge", "", items::Fmt(kMsgVipNeeded, {std::to_string(vipNeeded_)}),
                                             items::Msg(kMsgGoCharge), "", dsb());
        break;
      case DayLoginPress::Nothing:
        break;
    }
  }

  void OnPanelPress(bool pressed) {
    held_ = 0;
    pressing_ = pressed;
    tipShown_ = false;
    if (!pressed) items::CloseRewardTip();
  }
  void OnPanelTick() {
    if (!pressing_ || tipShown_) return;
    held_ += static_cast<float>(engine::Time::deltaTime());
    if (held_ >= kTipHoldSeconds) ShowItemTip();
  }
  void ShowItemTip() {
    tipShown_ = true;
    items::OpenRewardTip(0, item_);
  }

  // The VIP box's OK: the recharge panel over the city in place of the list.
  void GoToCharge() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelDayLoginList, false);
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(PanelChargeShop, ui::MainLayer(), engine::Vector3{0, 0, -1350}))
      if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(MainCityPanel)) {
        Value args[] = {Value(std::string(PanelChargeShop))};
        city->MemberCall("SetData", args);
      }
  }

  int32_t day() const { return day_; }

 private:
  DayLoginStanding Standing() const {
    DayLoginStanding s;
    auto* account = protocol::StoredAccount();
    if (!account) return s;
    const std::vector<int32_t> claimed = items::IntList(account->GetObject(ev::dayLoginList, Value()));
    s.claimedDays = static_cast<int32_t>(claimed.size());
    if (day_ >= 1 && day_ <= s.claimedDays) s.entry = claimed[static_cast<size_t>(day_ - 1)];
    s.todayClaimed = account->GetFlagInWords(rules::account::Mask, ev::kDayLoginTodayBit, false);
    s.vip = account->GetInt(rules::account::vip, 0);
    return s;
  }
  void SecondClaimLook() {
    items::SetActive(GameObjectAt(0), true);
    items::SetActive(GameObjectOf(sprites, 3), false);
    items::SetActive(GameObjectOf(sprites, 4), false);
    if (auto* frame = ListItem<engine::ui::UISprite>(sprites, 2)) frame->SetColor(engine::ui::Color::White());
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 1), "tuceng8");
  }
  void ClaimedLook() {
    items::SetActive(GameObjectAt(0), false);
    items::SetActive(GameObjectOf(sprites, 3), true);
    items::SetActive(GameObjectOf(sprites, 4), true);
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 1), "tuceng4");
    if (auto* frame = ListItem<engine::ui::UISprite>(sprites, 2)) frame->SetColor(engine::ui::Color::Black());
  }
  void DropEffect() {
    if (auto* holder = GameObjectAt(1)) engine::DestroyChildren(holder);
  }
  engine::GameObject* GameObjectOf(const Value& list, size_t index) const {
    auto* component = ListItem<engine::Component>(list, index);
    return component ? component->gameObject() : nullptr;
  }

  int32_t day_ = -1, item_ = 0, vipNeeded_ = -1;
  float held_ = 0;
  bool pressing_ = false, tipShown_ = false;
};

// The list of login days: a row for every day of the table, refreshed with the account. Widgets: grid 0 the rows.
class PanelDayLoginListPanel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    MakeRows();
    // After the rows, so that their captions (the hidden VIP mark's too) are localised with the list's.
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
  }
  void MakeRows() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    auto table = ui::GlobalStore().GetCsvTable(ev::ST_DayLoginReward);
    if (!table) core::Logger::LogError(std::string(ev::ST_DayLoginReward) + " is not loaded: no login days to show");
    for (int32_t day = 1; table && day <= kMaxDays && table->HasRow(std::to_string(day)); ++day) {
      auto* row = ui::QoScirptBehaviour::NewInstance(PanelDayLogin, grid->gameObject());
      if (!row) break;
      Value args[] = {Value(day), Value(1)};
      row->MemberCall("SetDay", args);
    }
    grid->repositionNow = true;
  }
  void Refresh() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    for (auto* child : grid->gameObject()->children())
      if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) row->MemberCall("Refresh");
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelDayLoginList, false); }
};

void RegisterDayLoginPanels() {
  using engine::binding::ClassBinding;
  using R = PanelDayLoginRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(PanelDayLogin)))
      .Method("SetDay", &R::SetDay)
      .Method("Refresh", &R::Refresh)
      .Method("OnPanelClick", &R::OnPanelClick)
      .Method("OnPanelPress", &R::OnPanelPress)
      .Method("OnPanelTick", &R::OnPanelTick)
      .Method("ShowItemTip", &R::ShowItemTip)
      .Method("GoToCharge", &R::GoToCharge);
  using L = PanelDayLoginListPanel;
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(PanelDayLoginList)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("Refresh", &L::Refresh)
      .Method("Close", &L::Close);
}

}  // namespace game::activities
