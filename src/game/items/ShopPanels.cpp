// The shops: PanelShop (tabs of the fixed-currency shops, goods grids, balance, manual refreshes and the countdown),
// PanelRefreshShop (one refreshing shop), and their goods row and tab, which open the buy dialogs.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/ItemRules.h"
#include "game/rules/Purchases.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;
namespace rules = game::rules;
namespace shop = rules::shop;

namespace {

// The war shop's area rows (OneAllyWarShopItem, 640 x 110) in the goods view.
constexpr float kAllyWarRowWidth = 660, kAllyWarRowHeight = 122, kAllyWarFirstRowX = -70, kAllyWarFirstRowY = 128;

// The lists of one shop table, cut to their common length (a table with lists of unequal length is logged).
struct ShopSlots {
  int32_t shopId = 0, refreshCount = 0;
  int64_t nextRefreshTime = 0;
  // Parallel lists: index i is the same slot in all five. ReadShop makes them equally long, which
  // is why size() can look at ids alone and the row code can index the others without checks.
  std::vector<int32_t> ids, counts, orgCounts, costTypes, costValues;
  size_t size() const { return ids.size(); }
};

// Gives null both for a missing field and for a table that is not a map, so the callers have one
// case to test.
const Value* Field(const Value& table, std::string_view name) {
  return table.IsMap() ? table.AsMap().Get(name) : nullptr;
}

// The goods grid of each shop that has one in PanelShop (the awakening box draws its own panel).
constexpr std::pair<int32_t, size_t> kShopGrids[] = {
    {shop::kGeneral, 1}, {shop::kArena, 2}, {shop::kUnderground, 3}, {shop::kAlliance, 4},
    {shop::kAllyWar, 5}, {shop::kShip, 6},  {shop::kTournament, 7}};

// Read alone by the countdown, every frame, without copying the table's lists.
int64_t NextRefreshTime(const Value& table) {
  // A missing or unreadable time becomes 0, which SecondsUntil reports as already passed.
  const Value* next = Field(table, "nextRefreshTime");
  return next ? next->ToInt64().value_or(0) : 0;
}

// The countdown line, formatted when its second changes rather than every frame, into a text kept with the panel
// so that a ticking line allocates nothing.
struct Countdown {
  // Starts at -1, a value TickRefresh never passes on, so the first line is drawn even when it
  // shows zero seconds.
  int64_t shown = -1;  // the seconds the line shows
  std::string text;
};
void ShowCountdown(const ui::PanelBase& panel, size_t label, int64_t left, Countdown& countdown) {
  if (left == countdown.shown) return;
  countdown.shown = left;
  protocol::FormatCountdownInto(countdown.text, ui::GlobalStore().GetMsgView(msg::SHOP_NEXT_REFRESH), left,
                                protocol::CountdownForm::kHms);
  panel.SetLabel(label, countdown.text);
}

// Turns a raw shop table into typed fields. Missing numbers become 0 and missing lists empty, so a
// table without one of the lists yields no slots at all. All lists are copied on each call, so the
// per-frame path uses NextRefreshTime instead.
ShopSlots ReadShop(const Value& table) {
  ShopSlots s;
  auto i = [&](std::string_view name) {
    const Value* v = Field(table, name);
    return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
  };
  s.shopId = i("shopId");
  s.refreshCount = i("refreshCount");
  s.nextRefreshTime = NextRefreshTime(table);
  auto list = [&](std::string_view name) {
    const Value* v = Field(table, name);
    return v ? IntList(*v) : std::vector<int32_t>{};
  };
  s.ids = list("itemIds");
  s.counts = list("itemCounts");
  s.orgCounts = list("itemOrgCounts");
  s.costTypes = list("itemCostTypes");
  s.costValues = list("itemCostValues");
  // The shortest list decides: twelve ids with eleven prices give eleven slots, so no slot is
  // shown with a field missing.
  const size_t n =
      std::min({s.ids.size(), s.counts.size(), s.orgCounts.size(), s.costTypes.size(), s.costValues.size()});
  if (n != s.ids.size() || n != s.counts.size() || n != s.orgCounts.size() || n != s.costTypes.size() ||
      n != s.costValues.size())
    core::Logger::LogWarning("shop " + std::to_string(s.shopId) + ": slot lists of unequal length; " +
                             std::to_string(n) + " slots shown");
  // n is the minimum of the sizes, so this only ever cuts the lists and never pads them with
  // zeros.
  for (auto* v : {&s.ids, &s.counts, &s.orgCounts, &s.costTypes, &s.costValues}) v->resize(n);
  return s;
}

// The player's balance of a cost type.
int64_t Balance(int32_t costType) {
  const auto currency = rules::CurrencyOfCost(costType);
  using S = rules::CostCurrency::Store;
  // The cost type is first mapped to the place where its currency is stored. Account, counter and
  // member amounts below zero count as 0, as does a missing alliance member record or a currency
  // with no store.
  switch (currency.store) {
    case S::AccountField:
      return std::max(0, AccountInt(currency.field));
    case S::Diamonds:
      return Diamonds();
    case S::Counter:
      return std::max(0, Counter(currency.counter));
    case S::AllyMember: {
      auto* member = AllyMember();
      return member ? std::max(0, member->GetInt(currency.field, 0)) : 0;
    }
    case S::None:
      break;
  }
  return 0;
}

int32_t Affordable(int32_t costType, int32_t price) {
  // A free slot is limited only by the integer range; the early return also keeps a zero price out
  // of the division below.
  if (price <= 0) return INT32_MAX;
  // Whole units only: a balance of 250 at price 100 gives 2, and 99 gives 0. The quotient is
  // capped because the balance is 64 bits wide and the result 32.
  return static_cast<int32_t>(std::min<int64_t>(Balance(costType) / price, INT32_MAX));
}

// Seconds from the server-corrected now to a server time (negative once it has passed).
int64_t SecondsUntil(int64_t serverTime) {
  // Zero stands for no time set, and a value above UINT32_MAX would be cut by the cast below; both
  // are treated as passed.
  if (serverTime <= 0 || serverTime > UINT32_MAX) return -1;
  auto seconds = app::Global::SecondsBetween(static_cast<uint32_t>(serverTime), app::Global::GetNow());
  return seconds ? int64_t{seconds.value()} : -1;
}

// A shop's refresh countdown, ticked every frame; once it has run out the list is asked again after 2 s, once per
// panel: a second expiry on the same panel asks nothing.
void TickRefresh(const ui::PanelBase& panel, size_t label, const Value& shop, Countdown& countdown, bool& asked) {
  // Zero seconds left is still drawn as a countdown; the list is asked for only once the result is
  // negative.
  const int64_t left = SecondsUntil(NextRefreshTime(shop));
  if (left >= 0) {
    ShowCountdown(panel, label, left, countdown);
    return;
  }
  if (asked) return;
  // Set before the delayed call goes out, because this runs every frame and would otherwise queue
  // a request on each one. The flag belongs to the calling panel, and PanelShop also uses it to
  // recognise the answer.
  asked = true;
  // Called by name on the panel that ticks, so a panel that uses this function has to bind a
  // method called AskListAgain.
  if (auto* behaviour = panel.dsb()) behaviour->MemberCallDelayed("AskListAgain", {}, 2.0f);
}

// Fills a grid with one goods row per slot, three to a line, and marks the sold-out ones a moment later.
void FillRows(engine::GameObject* grid, const ShopSlots& slots) {
  auto* layout = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr;
  // This only adds rows. A caller that wants to replace old ones has to empty the grid first.
  if (!grid) return;
  const float w = layout ? layout->cellWidth() : 240, h = layout ? layout->cellHeight() : 130;
  for (size_t i = 0; i < slots.size(); ++i) {
    const engine::Vector3 at{w * static_cast<float>(i % 3), -h * static_cast<float>(i / 3), -10};
    auto* row = ui::QoScirptBehaviour::NewInstance(panel::ShopGoodsRow, grid, at);
    if (!row) continue;
    // The order has to match the parameters of ShopGoodsRow::SetData; the last value is the slot's
    // index, which the row passes on to the buy dialog.
    Value args[] = {Value(slots.shopId),           Value(slots.ids[i]),       Value(slots.counts[i]),
                    Value(slots.orgCounts[i]),     Value(slots.costTypes[i]), Value(slots.costValues[i]),
                    Value(static_cast<int32_t>(i))};
    row->MemberCall("SetData", args);
    if (slots.counts[i] == 0) row->MemberCallDelayed("SetAvailable", {Value(false)}, 0.01f);
  }
}

// Redraws the existing rows with the new table's slots (a purchase changed their stock).
void RedrawRows(engine::GameObject* grid, const ShopSlots& slots) {
  // Matches rows to slots by their order under the grid, which is the order FillRows created them
  // in. No rows are added or removed: surplus rows keep their content and surplus slots are not
  // drawn.
  if (!grid) return;
  size_t i = 0;
  for (auto* child : grid->children()) {
    if (i >= slots.size()) break;
    auto* row = child->GetComponent<ui::QoScirptBehaviour>();
    // A child without a behaviour is not a goods row and uses up no slot, so i moves on only for
    // real rows.
    if (!row) continue;
    if (slots.counts[i] == 0) row->MemberCallDelayed("SetAvailable", {Value(false)}, 0.01f);
    Value args[] = {Value(slots.shopId),           Value(slots.ids[i]),       Value(slots.counts[i]),
                    Value(slots.orgCounts[i]),     Value(slots.costTypes[i]), Value(slots.costValues[i]),
                    Value(static_cast<int32_t>(i))};
    row->MemberCall("SetData", args);
    ++i;
  }
}

}  // namespace

// Opening the panel asks for the shop list; ShowShopList stores the tables and starts the tab
// build, whose closing step shows the current shop. From then on currentShopId_ decides the
// visible grid, balance, frame and countdown, and OnShopTab is what changes it. Goods are drawn
// from the stored tables, except for the war shop, whose rows come from the area list, and the
// awakening box, which has its own panel.
class PanelShop : public ui::PanelBase {
  static constexpr size_t kCountdownLabel = 0, kRefreshLeftLabel = 1, kBalanceLabel = 2, kAllyCoinLabel = 4,
                          kThirdCoinLabel = 5, kScoreLabel = 6;
  static constexpr size_t kCurrencySprite = 0, kBackgroundTexture = 0, kHeaderTexture = 1, kTabGrid = 0;
  static constexpr size_t kScrollObject = 0, kGoodsObject = 1, kBoxHolderObject = 2, kCurrencyObject = 3,
                          kIconHolderObject = 4, kRefreshObject = 5, kCountdownObject = 6;
  // Between levels 20 and 24 the awakening box's tab is shown but locked; from 25 it can be
  // opened. ShopTabButton compares with its own literal 25, so the two values have to change
  // together.
  static constexpr int32_t kBoxOpenLevel = 25, kBoxTabFromLevel = 20;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    maxVip_ = ui::GlobalStore().GetInt(global::maxVipLevel, rules::kDefaultVipCap);
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "ChapterRuKouBg.png",
                                       ListItem<engine::ui::UITexture>(texs, kHeaderTexture));
  }

  void OnPanelShow() {
    // The opener may leave the wanted shop in the store; 0 means none was named. OnPanelHide sets
    // it back to 0 so that a later opening does not inherit it.
    currentShopId_ = ui::GlobalStore().GetInt(global::shopOpenId, 0);
    // The alliance war home panel is hidden while the shop is up, and OnPanelHide shows it again.
    if (auto* home = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelAllyWarHome))
      SetActive(home->gameObject(), false);
    CallNetwork("RequestShopList", {Value(currentShopId_)});
  }

  void OnPanelHide() {
    CloseRewardTip();
    if (auto* home = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelAllyWarHome))
      SetActive(home->gameObject(), true);
    ui::GlobalStore().SetInt(global::shopOpenId, 0);
  }

  // Receives the list for the first opening as well as for a refresh after the countdown ran out.
  // The tables are replaced in both cases, but the tab buttons are built only once for a panel.
  void ShowShopList(const Value& list) {
    shops_.clear();
    tabs_.clear();
    if (list.IsList()) {
      for (const Value& table : list.AsList()) {
        const ShopSlots slots = ReadShop(table);
        // The diamond shop gets no tab here, and id 0 is what ReadShop gives for a table without a
        // readable shop id.
        if (slots.shopId == shop::kDiamond || slots.shopId == 0) continue;
        if (slots.shopId == shop::kAwakeningBox)
          tabs_.insert(tabs_.begin(), slots.shopId);
        else
          tabs_.push_back(slots.shopId);
        // The whole table is kept, not the parsed slots; each use reads it again through ReadShop
        // or NextRefreshTime.
        shops_[slots.shopId] = table;
      }
    }
    if (autoRefreshAsked_) {
      // Emptied at once, since FillRows only adds and the new goods would otherwise join the old
      // ones.
      if (auto* grid = GridOf(currentShopId_)) app::Global::DestroyChildrenImmediate(grid);
      FillCurrent();
    } else {
      currentShopId_ = ui::GlobalStore().GetInt(global::shopOpenId, currentShopId_);
      if (!tabsStarted_) {
        tabsStarted_ = true;
        BuildTabsStep();
      }
    }
    SetActive(GameObjectAt(kRefreshObject), currentShopId_ != shop::kAllyWar && currentShopId_ != shop::kAwakeningBox);
  }

  // One step of the tab build; the first call starts a second chain so that about two tabs appear a frame.
  void BuildTabsStep() {
    // Worked out before the step counter moves, as it is what limits the extra chain to the very
    // first call.
    const bool first = tabBuildStep_ == 0 && !secondChainStarted_;
    const size_t count = tabs_.size();
    // With three shops the first call adds one tab and queues two calls, and those add the other
    // two and queue one call each. Of the last two calls, one does the closing step and the other
    // the war shop's step.
    if (tabBuildStep_ < count) {
      AddTab(tabs_[tabBuildStep_]);
      ++tabBuildStep_;
      Next();
    } else if (tabBuildStep_ == count) {
      const int32_t level = AccountInt(account::level);
      // A player who is close to the box's level sees its tab even though the list did not contain
      // the shop. It is added last, not at the front.
      if (level >= kBoxTabFromLevel && level < kBoxOpenLevel && !autoRefreshAsked_ && !HasTab(shop::kAwakeningBox))
        AddTab(shop::kAwakeningBox);
      TellTabs();
      ShowCurrent();
      // Neither this step nor the next one queues a further call. The second chain brings the call
      // that reaches count + 1, so with a single chain the war shop's tab would not be added.
      ++tabBuildStep_;
    } else if (tabBuildStep_ == count + 1) {
      const Value areas = ui::GlobalStore().GetObject(global::allyWarAreas, Value());
      // The war shop gets its tab from the area list when the shop list brought none, and only if
      // there is at least one area to show.
      if (areas.IsList() && !areas.AsList().empty() && !HasTab(shop::kAllyWar)) {
        AddTab(shop::kAllyWar);
        TellTabs();
      }
      ++tabBuildStep_;
    }
    if (first) {
      secondChainStarted_ = true;
      Next();
    }
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kTabGrid)) grid->Reposition();
    ShowShopFrame();
  }

  void OnShopTab(int32_t shopId, bool on) {
    // A tab being switched off and a press on the shop already open both change nothing, so the
    // goods are not drawn again for them.
    if (!on || shopId == currentShopId_) return;
    currentShopId_ = shopId;
    ShowShopFrame();
    ShowGrids();
    FillCurrent();
    for (auto& tab : tabButtons_)
      if (auto* behaviour = tab.Get()) behaviour->MemberCallDelayed("SetCurrentShop", {Value(currentShopId_)}, 0.01f);
  }

  void OnPanelTick() {
    // These shops have no countdown. ShowShopFrame hides the label for the same four, so a shop
    // added to one list belongs in the other too.
    if (currentShopId_ == shop::kAwakeningBox || currentShopId_ == shop::kShip || currentShopId_ == shop::kTournament ||
        currentShopId_ == shop::kAllyWar)
      return;
    auto found = shops_.find(currentShopId_);
    if (found == shops_.end()) return;
    TickRefresh(*this, kCountdownLabel, found->second, countdown_, autoRefreshAsked_);
  }

  void AskListAgain() { CallNetwork("RequestShopList", {Value(currentShopId_)}); }

  // Chooses what the refresh dialog is to offer. Mode 3 means refreshes are left and the diamonds
  // suffice, 2 that the diamonds fall short, 1 that the day's refreshes are used up but a higher
  // VIP level exists. At the highest VIP level there is only a tip.
  void OnRefreshClicked() {
    auto found = shops_.find(currentShopId_);
    if (found == shops_.end()) return;
    const int32_t used = ReadShop(found->second).refreshCount;
    // The price depends on how many refreshes were already used, so it is worked out from the
    // stored table on every press.
    const int32_t cost = rules::ShopRefreshPrice(used);
    int32_t mode = 0;
    if (used < RefreshLimit()) {
      mode = Diamonds() >= cost ? 3 : 2;
    } else if (AccountInt(account::vip) >= maxVip_) {
      ShowTip(Msg(msg::SHOP_REFRESH_USED_UP));
      return;
    } else {
      mode = 1;
    }
    auto* dialog = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::ShopRefreshDialog, ui::MainLayer(),
                                                             engine::Vector3{0, 0, -1300});
    if (dialog) dialog->MemberCallDelayed("SetData", {Value(currentShopId_), Value(mode), Value(cost)}, 0.02f);
  }

  // Takes the new table after a refresh and clears the visible goods. The fill follows 0.2 s later
  // because FillGoods normally draws only into a grid without children, and a grid not yet emptied
  // would be left as it is.
  void UpdateShop(const Value& table) {
    const ShopSlots slots = ReadShop(table);
    if (auto* grid = GridOf(currentShopId_)) {
      app::Global::DestroyChildren(grid);
      if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) layout->Reposition();
    }
    shops_[slots.shopId] = table;
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("FillCurrent", {}, 0.2f);
  }

  // Closes whichever buy dialog is open, then redraws the balance and the stock in place, so the
  // list keeps its rows. The war shop's rows are not built from slots, so only its balance is
  // redrawn.
  void AfterBuy(const Value& table) {
    for (auto key : {panel::PanelBuyConfirm, panel::PanelBuyCount})
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key)) ui::QoScirptBehaviour::CloseHotUpdatePanel(key, false);
    if (currentShopId_ == shop::kAllyWar) {
      ShowBalance();
      return;
    }
    ShowBalance();
    RedrawRows(GridOf(currentShopId_), ReadShop(table));
  }

  void Refresh() {
    RefreshBoxShopTab();
    SetLabel(kBalanceLabel, std::to_string(Counter(61)));
    SetLabel(kScoreLabel, std::to_string(Counter(96)));
  }

  // Only recolours the prices after a change of balance; names, stock and icons stay as the last
  // SetData left them.
  void RefreshGoodsRows() {
    if (auto* grid = GridOf(currentShopId_))
      for (auto* child : grid->children())
        if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
          Value off(false);
          row->MemberCall("Refresh", std::span<const Value>(&off, 1));
        }
  }

  void RefreshBoxShopTab() {
    // The handle is empty until AddTab has made the awakening box's tab, and the call then does
    // nothing.
    if (auto* tab = boxTab_.Get()) tab->MemberCall("Refresh");
  }

  void HighlightAreaRow(int32_t index) {
    // All rows receive the same index, so one pass covers both the newly chosen row and the one
    // chosen before.
    if (auto* grid = GridOf(shop::kAllyWar))
      for (auto* child : grid->children())
        if (auto* row = child->GetComponent<ui::QoScirptBehaviour>()) {
          Value i(index);
          row->MemberCall("OneAllyWarShopItem.Deselect", std::span<const Value>(&i, 1));
        }
  }

  // Names the item that SetCurrencyIcon last recorded, so the tip follows the currency drawn for
  // the open shop.
  void ShowCurrencyNameTip() { ShowTip(ItemText(currencyItemId_, column::name)); }
  void ShowItemNameTip(int32_t itemId) { ShowTip(ItemText(itemId, column::name)); }
  void ShowBoxLockedTip() { ShowTip(Fmt(msg::SHOP_BOX_OPEN_LEVEL, {std::to_string(kBoxOpenLevel)})); }
  void OnGoToPay() { ShowTip(Msg(msg::SHOP_GOTO_PAY)); }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelShop, false);
    // The city panel is told which panel went away, if it exists.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key(panel::PanelShop);
      city->MemberCall("OnPanelClosed", std::span<const Value>(&key, 1));
    }
  }

  void FillCurrent() {
    // The awakening box draws its goods in PanelJueXingBox, so there is no grid to fill here.
    if (currentShopId_ == shop::kAwakeningBox) return;
    auto found = shops_.find(currentShopId_);
    // The war shop passes no table on purpose: FillGoods then builds its rows from the area list.
    FillGoods(currentShopId_ == shop::kAllyWar || found == shops_.end() ? nullptr : &found->second,
              GridOf(currentShopId_));
  }

  int32_t currentShopId() const { return currentShopId_; }

 private:
  // Read from the VIP level each time: a VIP level gained while the panel stays cached counts at once.
  static int32_t RefreshLimit() { return rules::ShopRefreshDailyLimit(AccountInt(account::vip)); }

  void Next() {
    // Queued with zero delay rather than called directly, so building many tabs is spread out and
    // does not nest one step inside another.
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("BuildTabsStep", {}, 0);
  }

  bool HasTab(int32_t shopId) const {
    // Looks at the buttons that exist, not at tabs_, because the extra tabs from the closing steps
    // are never entered there.
    return std::any_of(tabButtons_.begin(), tabButtons_.end(), [&](const auto& t) {
      auto* b = t.Get();
      return b && b->GetInt("shopId", 0) == shopId;
    });
  }

  void AddTab(int32_t shopId) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kTabGrid);
    if (!grid) return;
    auto* tab = ui::QoScirptBehaviour::NewInstance(panel::ShopTabButton, grid->gameObject(), {0, 0, 0});
    if (!tab) return;
    // Stored on the behaviour itself as well, since HasTab reads the id back from there.
    tab->SetInt("shopId", shopId);
    tab->gameObject()->SetName("ShopTab" + std::to_string(shopId));
    Value id(shopId);
    tab->MemberCall("SetData", std::span<const Value>(&id, 1));
    if (shopId == shop::kAwakeningBox) boxTab_ = engine::Handle<ui::QoScirptBehaviour>(tab);
    Value current(currentShopId_);
    // Has to come after SetData: the tab compares the current shop with its own id, which SetData
    // stores.
    tab->MemberCall("SetCurrentShop", std::span<const Value>(&current, 1));
    tabButtons_.emplace_back(tab);
  }

  void TellTabs() {
    for (auto& tab : tabButtons_)
      if (auto* behaviour = tab.Get()) {
        Value current(currentShopId_);
        behaviour->MemberCall("SetCurrentShop", std::span<const Value>(&current, 1));
      }
  }

  void ShowCurrent() {
    ShowGrids();
    if (currentShopId_ == shop::kAwakeningBox) {
      SetActive(GameObjectAt(kGoodsObject), false);
      return;
    }
    FillCurrent();
  }

  // Null for the awakening box, which has no entry in kShopGrids, and for a shop whose grid is
  // missing from the panel; callers test for it before touching rows.
  engine::GameObject* GridOf(int32_t shopId) const {
    for (const auto& [id, index] : kShopGrids)
      if (id == shopId)
        if (auto* grid = ListItem<engine::ui::UIGrid>(grids, index)) return grid->gameObject();
    return nullptr;
  }

  // Sets everything around the goods for the current shop: the box panel or the goods area, the
  // refresh button, the countdown and the background. It draws no goods and runs after each tab
  // step too, so it has to bear repeated calls.
  void ShowShopFrame() {
    const int32_t s = currentShopId_;
    if (s == shop::kAwakeningBox) {
      if (auto* box = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelJueXingBox, GameObjectAt(kBoxHolderObject),
                                                                engine::Vector3{0, 0, -100})) {
        // The box panel gets its table only if the list contained the shop; for a player below the
        // level there may be none.
        auto found = shops_.find(shop::kAwakeningBox);
        if (found != shops_.end()) box->SetObject("shop", found->second);
      }
      SetActive(GameObjectAt(kGoodsObject), false);
    } else {
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelJueXingBox))
        ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelJueXingBox, false);
      SetActive(GameObjectAt(kGoodsObject), true);
    }
    SetActive(GameObjectAt(kRefreshObject),
              s == shop::kGeneral || s == shop::kUnderground || s == shop::kAlliance || s == shop::kArena);
    const bool countdown =
        s != shop::kAwakeningBox && s != shop::kShip && s != shop::kTournament && s != shop::kAllyWar;
    SetActive(ListItem<engine::ui::UILabel>(labels, kCountdownLabel), countdown);
    SetActive(GameObjectAt(kCountdownObject), countdown);
    if (auto* background = ListItem<engine::ui::UITexture>(texs, kBackgroundTexture)) {
      // The box background needs both the level and the open box shop; otherwise the common
      // background is used with its own size.
      const bool boxLook = AccountInt(account::level) >= kBoxOpenLevel && s == shop::kAwakeningBox;
      boot::QoResourceManager::LoadImage(folder::Shop, boxLook ? "boxBG.png" : "mainBG.png", background);
      background->SetDimensions(boxLook ? 333 : 437, boxLook ? 194 : 242);
    }
  }

  void ShowGrids() {
    // Goes through all grids, so the one left behind is hidden in the same pass that shows the new
    // one.
    for (const auto& [id, index] : kShopGrids) SetActive(GridOf(id), id == currentShopId_);
    RefreshBoxShopTab();
    ShowBalance();
  }

  // The kind is this table's own numbering, not a shop id: the arena passes 6 and the tournament
  // shop 10. A kind that is not listed changes nothing.
  void SetCurrencyIcon(int32_t kind) {
    struct Icon {
      int32_t kind;
      const char* sprite;
      int32_t item;
      float scale;
    };
    static constexpr Icon kIcons[] = {{1, "money", 901, 0.65f},       {2, "gmoney", 900, 0.68f},
                                      {3, "quanguan", 907, 0.8f},     {4, "ally", 909, 0.8f},
                                      {6, "fight", 905, 0.85f},       {7, "cost", 0, 0.8f},
                                      {8, "allyWar", 911, 0.8f},      {9, "ship", 916, 0.7f},
                                      {10, "wanzhedahui", 917, 0.8f}, {11, "countryWar", 918, 0.8f}};
    for (const Icon& icon : kIcons) {
      if (icon.kind != kind) continue;
      SetSprite(ListItem<engine::ui::UISprite>(sprites, kCurrencySprite), icon.sprite, true);
      if (icon.item != 0) currencyItemId_ = icon.item;
      if (auto* holder = GameObjectAt(kIconHolderObject)) {
        // Kind 7 sits 10 units further left and 3 lower than the others.
        holder->SetLocalPosition(kind == 7 ? engine::Vector3{-120, 3, 0} : engine::Vector3{-110, 6, 0});
        holder->SetLocalScale({icon.scale, icon.scale, icon.scale});
      }
      return;
    }
  }

  // Draws the currency of the open shop. The extra labels are switched on every call, as they
  // belong to single shops: two more coins for the war shop and the score for the tournament.
  void ShowBalance() {
    auto* member = AllyMember();
    auto memberInt = [&](std::string_view field) { return member ? member->GetInt(field, 0) : 0; };
    SetActive(GameObjectAt(kCurrencyObject), currentShopId_ != shop::kGeneral);
    SetActive(ListItem<engine::ui::UILabel>(labels, kAllyCoinLabel), currentShopId_ == shop::kAllyWar);
    SetActive(ListItem<engine::ui::UILabel>(labels, kThirdCoinLabel), currentShopId_ == shop::kAllyWar);
    SetActive(ListItem<engine::ui::UILabel>(labels, kScoreLabel), currentShopId_ == shop::kTournament);
    switch (currentShopId_) {
      case shop::kUnderground:
        SetCurrencyIcon(3);
        SetLabel(kBalanceLabel, std::to_string(Counter(28)));
        break;
      case shop::kAlliance:
        SetCurrencyIcon(4);
        // Without a member record the label is left as it is rather than set to 0; the war shop's
        // three labels do the same.
        if (member) SetLabel(kBalanceLabel, std::to_string(memberInt(allyMember::allyCoin)));
        break;
      case shop::kArena:
        SetCurrencyIcon(6);
        SetLabel(kBalanceLabel, std::to_string(Counter(20)));
        break;
      case shop::kAwakeningBox:
        SetCurrencyIcon(7);
        SetLabel(kBalanceLabel, std::to_string(Counter(24)));
        break;
      case shop::kShip:
        SetCurrencyIcon(9);
        SetLabel(kBalanceLabel, std::to_string(Counter(60)));
        break;
      case shop::kTournament:
        SetCurrencyIcon(10);
        SetLabel(kBalanceLabel, std::to_string(Counter(61)));
        SetLabel(kScoreLabel, std::to_string(Counter(96)));
        break;
      case shop::kAllyWar:
        SetCurrencyIcon(8);
        if (member) {
          SetLabel(kBalanceLabel, std::to_string(memberInt(allyMember::allyWarCoin)));
          SetLabel(kAllyCoinLabel, std::to_string(memberInt(allyMember::allyCoin)));
          SetLabel(kThirdCoinLabel, std::to_string(memberInt(allyMember::thirdCoin)));
        }
        break;
      // The general shop ends here; its currency display was already hidden above.
      default:
        break;
    }
  }

  // A table means slot goods, null means the war shop's area rows. The scroll view is put back to
  // its start position in both cases.
  void FillGoods(const Value* table, engine::GameObject* grid) {
    if (auto* scroll = GameObjectAt(kScrollObject)) {
      SetActive(scroll, true);
      scroll->SetLocalPosition({80, -2, 0});
    }
    if (!grid) return;
    if (table) {
      const ShopSlots slots = ReadShop(*table);
      // A grid that already has rows is normally kept, so going back to a tab does not build it
      // again.
      if (grid->childCount() == 0 || autoRefreshAsked_) FillRows(grid, slots);
      SetLabel(kRefreshLeftLabel,
               Fmt(msg::SHOP_REFRESH_LEFT,
                   {std::to_string(std::max(0, RefreshLimit() - slots.refreshCount)), std::to_string(RefreshLimit())}));
      ShowBalance();
      // Draws the countdown right away instead of leaving the previous shop's time until the next
      // frame.
      OnPanelTick();
    } else {
      // The war shop's rows are one wide row an area, in a column centred in the goods view.
      if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) {
        layout->SetMaxPerLine(1);
        layout->SetCellWidth(kAllyWarRowWidth);
        layout->SetCellHeight(kAllyWarRowHeight);
        grid->SetLocalPosition({kAllyWarFirstRowX, kAllyWarFirstRowY, 0});
      }
      const Value areas = ui::GlobalStore().GetObject(global::allyWarAreas, Value());
      if (areas.IsList() && !areas.AsList().empty() && grid->childCount() < 3) {
        int32_t index = 0;
        for (const Value& area : areas.AsList()) {
          auto* row = ui::QoScirptBehaviour::NewInstance("OneAllyWarShopItem", grid, {0, 0, -10});
          if (!row) continue;
          // The index grows only for rows that were created, so the numbers stay consecutive even
          // when one could not be made.
          Value args[] = {Value(net::DynNetObject::ToInt(area).value_or(0)), Value(index++)};
          row->MemberCall("SetData", args);
        }
      }
      if (currentShopId_ == shop::kAllyWar) {
        SetActive(GameObjectAt(kCurrencyObject), true);
        ShowBalance();
      }
    }
    if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) layout->Reposition();
  }

  std::vector<int32_t> tabs_;
  // Raw tables by shop id, as last received. A shop that is not in here has no countdown, and a
  // press on refresh does nothing for it.
  std::map<int32_t, Value> shops_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> tabButtons_;
  engine::Handle<ui::QoScirptBehaviour> boxTab_;
  int32_t currentShopId_ = 0;
  int32_t maxVip_ = rules::kDefaultVipCap;
  int32_t currencyItemId_ = 0;
  size_t tabBuildStep_ = 0;
  bool secondChainStarted_ = false;
  bool tabsStarted_ = false;
  // Set by TickRefresh when the countdown has run out. It makes the next ShowShopList redraw the
  // goods in place and keep the current shop, instead of reading the wanted shop from the store.
  bool autoRefreshAsked_ = false;
  Countdown countdown_;
};

// One goods slot: icon, frame, name, stock, price in its currency; a press on it opens the buy dialog.
class ShopGoodsRow : public ui::PanelBase {
  static constexpr size_t kNameLabel = 0, kPriceLabel = 1, kStockLabel = 2;
  static constexpr size_t kFrameSprite = 1, kCurrencySprite = 2, kSoldOutSprite = 3, kGeneralSprite = 4;
  static constexpr size_t kIconTexture = 0;

 public:
  void SetData(int32_t shopId, int32_t itemCode, int32_t count, int32_t orgCount, int32_t costType, int32_t costValue,
               int32_t index) {
    shopId_ = shopId;
    itemCode_ = itemCode;
    count_ = count;
    orgCount_ = orgCount;
    costType_ = costType;
    costValue_ = costValue;
    index_ = index;
    // The item code carries a prefix above the item id, and the remainder removes it. The full
    // code is kept in itemCode_, because the buy dialogs are given that one.
    const int32_t itemId = itemCode % rules::kShopPrefixFactor;
    const int32_t type = ItemInt(itemId, column::Type);
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    if (type == kTypeGeneral)
      LoadCharHead(icon, itemId);
    else if (type == kTypeGeneralCard)
      LoadCharHead(icon, itemId - kGeneralCardOffset);
    else
      LoadItemIcon(icon, itemId);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kGeneralSprite))
      SetActive(mark->gameObject(), type == kTypeGeneral || type == kTypeGeneralCard);
    const int32_t quality = ItemInt(itemId, column::quality);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    SetLabel(kNameLabel, ItemName(itemId));
    SetLabel(kStockLabel, Fmt(msg::SHOP_STOCK, {std::to_string(count), std::to_string(orgCount)}));
    SetLabel(kPriceLabel, std::to_string(costValue));
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kCurrencySprite), rules::CurrencyOfCost(costType).sprite);
    // Follows from the stock, so a redraw after a purchase marks a row that has just sold out and
    // clears the mark on one that was restocked.
    SetAvailable(count > 0);
    // Comes after the cost fields are stored, as the colour is worked out from them.
    Refresh(false);
  }

  void SetAvailable(bool available) {
    // Kept besides the sprite because OnPanelClick checks the flag; a row marked as sold out does
    // not open a dialog.
    available_ = available;
    if (auto* soldOut = ListItem<engine::ui::UISprite>(sprites, kSoldOutSprite))
      SetActive(soldOut->gameObject(), !available);
  }

  // The price turns red when the player cannot pay for one.
  void Refresh(bool) {
    // A price of 0 or less counts as affordable whatever the balance, so it keeps the normal
    // colour. The argument has no effect; it only gives the method the form its callers use.
    if (auto* price = ListItem<engine::ui::UILabel>(labels, kPriceLabel))
      price->SetColor(Affordable(costType_, costValue_) >= 1 ? engine::ui::Color::FromBytes(176, 58, 32)
                                                             : engine::ui::Color::FromBytes(230, 30, 20));
  }

  void OnPanelClick() {
    if (!available_ || count_ <= 0) {
      ShowTip(Msg(msg::SHOP_SOLD_OUT));
      return;
    }
    const int32_t itemId = itemCode_ % rules::kShopPrefixFactor;
    const int32_t type = ItemInt(itemId, column::Type);
    // Worked out again at the press, so the dialog starts from the balance of this moment and not
    // from the one when the row was drawn.
    const int32_t affordable = Affordable(costType_, costValue_);
    // Generals, cards and single pieces are bought at their fixed quantity; stacks by count.
    if (type == kTypeGeneral || type == kTypeGeneralCard || orgCount_ <= 1) {
      auto* confirm = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelBuyConfirm, ui::PopLayer(),
                                                                engine::Vector3{0, 0, -600});
      if (!confirm) return;
      // The quantity is fixed at 1 here, while the count dialog below receives the remaining stock
      // in that place. The affordable number goes to both.
      Value args[] = {Value(shopId_),    Value(itemCode_),  Value(1),
                      Value(costType_),  Value(costValue_), Value(index_),
                      Value(affordable), Value(1.0),        Value(rules::CurrencyOfCost(costType_).sprite)};
      confirm->MemberCall("SetData", args);
      return;
    }
    auto* dialog =
        ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelBuyCount, ui::PopLayer(), engine::Vector3{0, 0, -600});
    if (!dialog) return;
    Value args[] = {Value(shopId_),    Value(itemCode_), Value(count_),    Value(costType_),
                    Value(costValue_), Value(index_),    Value(affordable)};
    dialog->MemberCall("SetData", args);
  }

  // Holding shows the reward tip for the item and letting go closes it. The tip works with plain
  // item ids, so the prefix is removed here as well.
  void OnPanelPress(bool pressed) {
    if (pressed)
      OpenRewardTip(0, itemCode_ % rules::kShopPrefixFactor);
    else
      CloseRewardTip();
  }

 private:
  int32_t shopId_ = 0, itemCode_ = 0, count_ = 0, orgCount_ = 0, costType_ = 0, costValue_ = 0, index_ = 0;
  bool available_ = true;
};

// A shop's tab; the awakening box's stays locked below its level.
class ShopTabButton : public ui::PanelBase {
  static constexpr size_t kBgSprite = 0, kNameLabel = 0;

 public:
  void SetData(int32_t shopId) {
    shopId_ = shopId;
    SetLabel(kNameLabel, Msg("MSG_SHOP_TAB_" + std::to_string(shopId)));
    // Needs the id stored first, since the locked colour applies to the awakening box alone.
    Refresh();
  }
  void SetCurrentShop(int32_t shopId) {
    // Each tab decides for itself whether it is the current one, so the panel can send the same id
    // to all of them.
    current_ = shopId == shopId_;
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kBgSprite), current_ ? "tab_on" : "tab");
  }
  void Refresh() {
    // Read from the account on each call, so the tab loses its grey colour at the next refresh
    // after the level is reached.
    const bool locked = shopId_ == shop::kAwakeningBox && AccountInt(account::level) < 25;
    if (auto* name = ListItem<engine::ui::UILabel>(labels, kNameLabel))
      name->SetColor(locked ? engine::ui::Color::FromBytes(150, 150, 150) : engine::ui::Color::White());
  }
  void OnPanelClick() {
    auto* shopPanel = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelShop);
    if (!shopPanel) return;
    // The level is checked at the press too, so a locked tab gives its tip and leaves the open
    // shop as it is.
    if (shopId_ == shop::kAwakeningBox && AccountInt(account::level) < 25) {
      shopPanel->MemberCall("ShowBoxLockedTip");
      return;
    }
    Value args[] = {Value(shopId_), Value(true)};
    shopPanel->MemberCall("OnShopTab", args);
  }

 private:
  int32_t shopId_ = 0;
  bool current_ = false;
};

// Shows a single shop, named by the refreshShopId entry of the store, with the same goods rows and
// countdown code as PanelShop but without tabs. Showing it asks for the list, SetData picks out
// the table that matches shopId_, and AfterBuy updates the rows in place. Only the diamond shop
// has a countdown here.
class PanelRefreshShop : public ui::PanelBase {
  static constexpr size_t kIconSprite = 0, kTitleSprite = 1;
  static constexpr size_t kBalanceLabel = 0, kCountdownLabel = 2, kScoreLabel = 3, kGoodsGrid = 0;
  static constexpr size_t kBoxOnlyObject = 0, kDiamondOnlyObject = 1;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    shopId_ = ui::GlobalStore().GetInt(global::refreshShopId, shop::kDiamond);
    DrawHeader();
  }
  void OnPanelShow() {
    // Read again on every show, because a panel that is already initialised can be opened for
    // another shop; with no entry in the store the last shop stays.
    shopId_ = ui::GlobalStore().GetInt(global::refreshShopId, shopId_);
    DrawHeader();
    CallNetwork("RequestShopList", {Value(shopId_)});
  }

  void SetData(const Value& list) {
    if (list.IsList())
      for (const Value& table : list.AsList())
        if (ReadShop(table).shopId == shopId_) shop_ = table;
    // Nothing has been received for this shop so far, so there is nothing to draw.
    if (shop_.IsNull()) return;
    OnPanelTick();
    FillGoods();
  }

  void AfterBuy(const Value& table) {
    ShowBalance();
    // The box panel can be up at the same time and shows a free count of its own, which is brought
    // up to date after a purchase.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelJueXingBox))
      if (auto* box = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelJueXingBox))
        box->MemberCall("ShowFreeCount");
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kGoodsGrid)) RedrawRows(grid->gameObject(), ReadShop(table));
  }

  void OnPanelTick() {
    // Switched before the return below, so the label is also hidden for the shops that have no
    // countdown.
    SetActive(ListItem<engine::ui::UILabel>(labels, kCountdownLabel), shopId_ == shop::kDiamond);
    if (shopId_ != shop::kDiamond || shop_.IsNull()) return;
    TickRefresh(*this, kCountdownLabel, shop_, countdown_, autoRefreshAsked_);
  }
  void AskListAgain() { CallNetwork("RequestShopList", {Value(shopId_)}); }

  void OnPanelClick() {
    // The diamond shop has no coin of its own to explain; the tips cover the awakening box, the
    // ship shop and, for the remaining ids, the tournament.
    if (shopId_ == shop::kDiamond) return;
    const std::string_view key = shopId_ == shop::kAwakeningBox ? msg::SHOP_BOX_COIN_TIP
                                 : shopId_ == shop::kShip       ? msg::SHOP_SHIP_COIN_TIP
                                                                : msg::SHOP_TOURNAMENT_COIN_TIP;
    ShowTip(Msg(key));
  }
  void ShowCouponNameTip() { ShowTip(ItemText(920, column::name)); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelRefreshShop, false); }

 private:
  // The title sprite is chosen by the shop id, and icons fall back to the diamond one for a shop
  // without its own. Called on init and on every show, since the shop may have changed in between.
  void DrawHeader() {
    const char* icon = shopId_ == shop::kAwakeningBox ? "juexingBox"
                       : shopId_ == shop::kShip       ? "ship"
                       : shopId_ == shop::kTournament ? "wanzhedahui"
                                                      : "gmoney";
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kIconSprite), icon);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kTitleSprite), "title" + std::to_string(shopId_), true);
    SetActive(GameObjectAt(kBoxOnlyObject), shopId_ == shop::kAwakeningBox);
    SetActive(GameObjectAt(kDiamondOnlyObject), shopId_ == shop::kDiamond);
  }

  void ShowBalance() {
    int64_t balance = 0;
    switch (shopId_) {
      case shop::kAwakeningBox:
        balance = Counter(24);
        break;
      case shop::kShip:
        balance = Counter(60);
        break;
      case shop::kTournament:
        balance = Counter(61);
        break;
      // A shop without its own counter is paid in diamonds as far as this label goes, which
      // includes the diamond shop itself.
      default:
        balance = Diamonds();
        break;
    }
    SetLabel(kBalanceLabel, std::to_string(balance));
    SetLabel(kScoreLabel, std::to_string(Counter(96)));
  }

  void FillGoods() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kGoodsGrid);
    if (!grid) return;
    // Always starts from an empty grid, unlike PanelShop, which keeps rows it has already built;
    // FillRows would otherwise put the new rows on top of the old.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    FillRows(grid->gameObject(), ReadShop(shop_));
    ShowBalance();
  }

  int32_t shopId_ = shop::kDiamond;
  // Null until SetData has found a matching table; the tick and the fill both depend on that
  // check.
  Value shop_;
  bool autoRefreshAsked_ = false;
  Countdown countdown_;
};

// Binds the names under which the panels, rows and tabs call one another. AfterBuy answers to
// further names in both shop panels, so a change to its parameters affects those callers too.
void RegisterShopPanels() {
  using engine::binding::ClassBinding;
  {
    using P = PanelShop;
    ui::QoScirptBehaviour::OpenOverItsLayer(std::string(panel::PanelShop));
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelShop)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("OnPanelShow", &P::OnPanelShow)
        .Method("OnPanelHide", &P::OnPanelHide)
        .Method("OnPanelTick", &P::OnPanelTick)
        .Method("BuildTabsStep", &P::BuildTabsStep)
        .Method("AskListAgain", &P::AskListAgain)
        .Method("OnRefreshClicked", &P::OnRefreshClicked)
        .Method("Refresh", &P::Refresh)
        .Method("RefreshGoodsRows", &P::RefreshGoodsRows)
        .Method("RefreshBoxShopTab", &P::RefreshBoxShopTab)
        .Method("FillCurrent", &P::FillCurrent)
        .Method("ShowCurrencyNameTip", &P::ShowCurrencyNameTip)
        .Method("ShowBoxLockedTip", &P::ShowBoxLockedTip)
        .Method("OnGoToPay", &P::OnGoToPay)
        .Method("Close", &P::Close)
        .Method("ShowShopList", &P::ShowShopList)
        .Method("UpdateShop", &P::UpdateShop)
        .Method("AfterBuy", &P::AfterBuy)
        .Method("ApplyShopTable", &P::AfterBuy)  // the shop commands' name for the same redraw
        .Method("PanelShop.ApplyShopTable", &P::AfterBuy)
        .Method("HighlightAreaRow", &P::HighlightAreaRow)
        .Method("OnShopTab", &P::OnShopTab)
        .Method("ShowAllyCoinNameTip", [](P& p) { p.ShowItemNameTip(909); })
        .Method("ShowCountryWarCoinNameTip", [](P& p) { p.ShowItemNameTip(918); })
        .Method("ShowCouponNameTip", [](P& p) { p.ShowItemNameTip(920); });
  }
  {
    using P = ShopGoodsRow;
    // These names are the ones FillRows, RedrawRows and RefreshGoodsRows use on the rows; the
    // bound parameter order is that of the methods, so the argument arrays there have to follow
    // it.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::ShopGoodsRow)))
        .Method("SetData", &P::SetData)
        .Method("SetAvailable", &P::SetAvailable)
        .Method("Refresh", &P::Refresh)
        .Method("OnPanelClick", &P::OnPanelClick)
        .Method("OnPanelPress", &P::OnPanelPress);
  }
  {
    using P = ShopTabButton;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::ShopTabButton)))
        .Method("SetData", &P::SetData)
        .Method("SetCurrentShop", &P::SetCurrentShop)
        .Method("Refresh", &P::Refresh)
        .Method("OnPanelClick", &P::OnPanelClick);
  }
  {
    using P = PanelRefreshShop;
    ui::QoScirptBehaviour::OpenOverItsLayer(std::string(panel::PanelRefreshShop));
    // The shop list arrives here through SetData, whereas PanelShop takes it through ShowShopList.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelRefreshShop)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("OnPanelShow", &P::OnPanelShow)
        .Method("OnPanelTick", &P::OnPanelTick)
        .Method("AskListAgain", &P::AskListAgain)
        .Method("OnPanelClick", &P::OnPanelClick)
        .Method("ShowCouponNameTip", &P::ShowCouponNameTip)
        .Method("Close", &P::Close)
        .Method("SetData", &P::SetData)
        .Method("AfterBuy", &P::AfterBuy)
        .Method("ApplyShopTable", &P::AfterBuy)
        .Method("PanelRefreshShop.ApplyShopTable", &P::AfterBuy);
  }
}

}  // namespace game::items
