// The awakening box panels: PanelJueXingBox (the shop's box tab: shards, showcase, prices of one and ten, the
// one-request guards, the links), the result panel PanelAwakenReward (the items won and another opening), the quest
// row OneAwakenQuest with its list PanelAwakenQuestList, and the drop preview PanelAwakenDropPreview.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/gear/GearKeys.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AwakenRules.h"
#include "net/CsvTable.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace aw = rules::awaken;
namespace ak = awaken;

namespace {

// Both the quest rows and the quest list read this table, and a quest's id is its row key.
constexpr std::string_view kQuestTable = "ST_QuestReward";
// Seconds: the first lets the opening effect play before the items appear, the second puts off the
// redraw of the shop's tab after the quest hint was cleared.
constexpr float kResultDelay = 2.5f, kTabRefreshDelay = 0.05f;
// The number of cells made for a ten-fold result; ShowItems hides those that get no item.
constexpr int32_t kResultCells = 10;

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
int32_t GlobalInt(std::string_view key) {
  return app::QoMain::gGlobal().GetInt(key, 0);
}
void SetGlobalInt(std::string_view key, int32_t value) {
  app::QoMain::gGlobal().SetInt(key, value);
}
// One number out of the account's entries map; an entry the map lacks reads as 0, so a new account
// counts as having no shards and a free opening not yet used.
int32_t Entry(const net::DynNetObject& account, std::string_view entry) {
  return account.GetMapInt(aw::kAccountEntries, entry, 0);
}
int32_t Keys() {
  return generals::ItemCount(aw::kKeyItem);
}
// Both gold fields count as one purse. The first is widened before the addition, so two large
// 32-bit amounts cannot overflow the sum.
int64_t Gold(const net::DynNetObject& account) {
  return int64_t{account.GetInt("gmoney", 0)} + account.GetInt("gmoneyFree", 0);
}
// The ST_Item icon of an item into a texture.
void LoadItemIcon(engine::ui::UITexture* texture, int32_t itemId) {
  if (!texture) return;
  const std::string icon = ui::GlobalStore().GetCsvString("ST_Item", std::to_string(itemId), "icon");
  // An item without an icon name leaves the texture as it was.
  if (!icon.empty()) boot::QoResourceManager::LoadImage("Item", icon, texture);
}
// A "|"-separated list of ids of a table cell: empty, logged, when it is malformed.
std::vector<int32_t> TableInts(std::string_view table, const std::string& row, std::string_view column) {
  auto list = ui::GlobalStore().GetCsvIntList(table, row, column);
  if (!list) {
    core::Logger::LogError(std::string(table) + " row " + row + " " + std::string(column) + ": " + list.error());
    return {};
  }
  return list.value();
}
// Packs ids or counts into a script list, the form in which a panel's SetData receives them
// through MemberCall.
Value IntValues(const std::vector<int32_t>& list) {
  Value out = Value::MakeList();
  for (int32_t v : list) out.AsList().push_back(Value(v));
  return out;
}
// The price line: the amount and its icon (gold or keys).
void ShowPrice(const generals::PathWidgets& w, std::string_view at, std::string text, bool keys) {
  w.Text(std::string(at) + "/Label", std::move(text));
  // The icon is found by its component: the image loader renames the object after the image it shows.
  auto* price = w.At(at);
  LoadItemIcon(price ? price->GetComponentInChildren<engine::ui::UITexture>(true) : nullptr,
               keys ? aw::kKeyItem : aw::kGoldItem);
}
// A shared item cell under a grid at a scale, showing an item.
void AddItemCell(engine::GameObject* grid, int32_t id, int32_t count, int32_t mode, float scale) {
  if (!grid) return;
  // The cell is driven by name through MemberCall, so its arguments must stay in the order id,
  // count, mode. The small negative z sets it apart from the grid's own plane.
  if (auto* cell = ui::QoScirptBehaviour::NewInstance(ak::PanelItemShow, grid, {0, 0, -5})) {
    cell->gameObject()->SetLocalScale({scale, scale, 1});
    Value args[] = {Value(id), Value(count), Value(mode)};
    cell->MemberCall("SetData", args);
  }
}
// Accepts a null grid and an object without a UIGrid, so callers may pass on whatever the path
// lookup gave them.
void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) g->Reposition();
}
// Shows the charge shop at the given depth and then hands its name to the main city panel, if that
// one is found.
void OpenChargeShopOnMain(float z) {
  generals::ShowOn(home::MainLayer(), ak::PanelChargeShop, {0, 0, z});
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(ak::MainCityPanel)) {
    Value key(ak::PanelChargeShop);
    city->MemberCall("SetData", std::span<const Value>(&key, 1));
  }
}
// Reaches the box panel by name, because the result panel holds no pointer to it; nothing happens
// when the box is not found.
void RefreshBox() {
  if (auto* box = ui::QoScirptBehaviour::FindHotUpdatePanel(ak::PanelJueXingBox)) box->MemberCall("Refresh");
}

}  // namespace

// The box tab. Refresh redraws from the account, OpenOne and OpenTen send a request and shut their
// guard, and ShowOpenResult passes the won items on to PanelAwakenReward, whose hiding opens the
// guards again. The guards are global values, not fields, so both panels can reach them.
class PanelJueXingBox : public ui::PanelBase {
 public:
  // Draws the prices and counts first, then the showcase, and ends by opening both guards, so that
  // a value left at 0 by an earlier panel does not block the buttons.
  void OnPanelInit() {
    boot::QoResourceManager::LoadImage(ak::shopFolder, ak::boxBackground, w().Get<engine::ui::UITexture>("Background"));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Refresh();
    BuildDropList();
    SetGlobalInt(ak::mayOpenOneBox, 1);
    SetGlobalInt(ak::mayOpenTenBoxes, 1);
  }

  // Redraws the tab from the account as it is now and can be called at any time. Without an
  // account it returns at once and the old labels stay.
  void Refresh() {
    auto account = generals::Account();
    if (!account) return;
    shards_ = Entry(*account, aw::shardEntry);
    counter_ = Entry(*account, aw::counterEntry);
    freeUsed_ = Entry(*account, aw::freeUsedEntry);
    keys_ = CountBoxKeys();
    w().Text("Shards/Label", std::to_string(shards_));
    w().Text("CounterNote", counter_ != 0 ? generals::Format(Msg(ak::msg::counterFormat), {std::to_string(counter_)})
                                          : Msg(ak::msg::counterZero));
    SetSprite("OpenOne", ak::look::openButton);
    // Only the value 1 means that the free opening is used; anything else, a missing entry
    // included, takes the free branch.
    if (freeUsed_ == 1) {
      w().Text("OneTitle", Msg(ak::msg::openOne));
      // Keys come before gold: with 0 keys the line shows the gold price and the gold icon, with 3
      // keys it shows "3/1" and the key icon, and the hint is lit.
      ShowPrice(w(), "OnePrice", keys_ < 1 ? std::to_string(aw::kOneGold) : std::to_string(keys_) + "/1", keys_ >= 1);
      w().Show("OneHint", keys_ >= 1);
    } else {
      // A free opening is waiting.
      w().Text("OneTitle", Msg(ak::msg::freeTitle));
      ShowPrice(w(), "OnePrice", Msg(ak::msg::freeCost), false);
      SetSprite("OpenOne", ak::look::openFree);
      w().Show("OneHint", true);
    }
    // The same limit as in the price line below: 9 keys show the gold price without a hint, 10
    // keys show "10/10" with it.
    w().Show("TenHint", keys_ > 9);
    ShowPrice(w(), "TenPrice", keys_ < 10 ? std::to_string(aw::kTenGold) : std::to_string(keys_) + "/10", keys_ >= 10);
    ShowQuestHint(*account);
  }

  // Fills the showcase from one special row and collects the other rows for the drop preview. The
  // lists are cleared first, so a repeated call replaces them, and a missing table leaves them
  // empty.
  void BuildDropList() {
    previewIds_.clear();
    previewCounts_.clear();
    const auto table = ui::GlobalStore().GetCsvTable(aw::ST_JueXingBox);
    auto account = generals::Account();
    const int32_t level = account ? account->GetInt(rules::account::LV, 0) : 0;
    if (!table) return;
    auto* grid = w().At("Showcase");
    for (const std::string& row : table->RowKeys()) {
      const auto ids = TableInts(aw::ST_JueXingBox, row, aw::column::dropItemIds);
      const auto counts = TableInts(aw::ST_JueXingBox, row, aw::column::dropItemCounts);
      if (row == aw::kShowcaseRow) {
        // The showcase is filled only while its grid has no children, so another call adds no
        // second set of cells.
        if (grid && grid->children().empty())
          for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) AddItemCell(grid, ids[i], counts[i], 3, 0.64f);
        continue;
      }
      // A row joins the preview only when its level is below the player's: at level 30 a row of
      // level 29 is taken and one of level 30 is skipped. A row without a readable level gets the
      // player's own level and is skipped too.
      if (table->GetInt(row, aw::column::lv).value_or(level) >= level) continue;
      // Ids and counts are later paired by position across all rows, so each row must hold as many
      // counts as ids, or the counts of the rows after it would shift.
      previewIds_.insert(previewIds_.end(), ids.begin(), ids.end());
      previewCounts_.insert(previewCounts_.end(), counts.begin(), counts.end());
    }
    Reposition(grid);
  }

  int32_t CountBoxKeys() const { return Keys(); }

  // Reads the free flag and the keys afresh, lets the rules choose the way to pay, and sends the
  // request if the guard is open.
  void OpenOne() {
    auto account = generals::Account();
    if (!account) return;
    freeUsed_ = Entry(*account, aw::freeUsedEntry);
    keys_ = CountBoxKeys();
    const auto useType = aw::UseTypeForOne(freeUsed_, keys_, Gold(*account));
    // No way to pay means too little gold. This comes before the guard, so the question about
    // charging appears even while a request is under way.
    if (!useType) return GoldShort(ak::msg::goldShort, ak::msg::goCharge);
    // The guard is 0 from the sent request until the result panel is hidden or this panel is
    // initialised again, so repeated taps send nothing more.
    if (GlobalInt(ak::mayOpenOneBox) != 1) return;
    generals::CallProcessNetwork("SendOpenAwakenBox", {Value(1), Value(*useType)});
    SetGlobalInt(ak::mayOpenOneBox, 0);
  }
  // As OpenOne, but without a free opening and with a guard of its own. The key count is the one
  // stored by the last Refresh or OpenOne.
  void OpenTen() {
    auto account = generals::Account();
    if (!account) return;
    const auto useType = aw::UseTypeForTen(keys_, Gold(*account));
    if (!useType) return GoldShort(ak::msg::goldShort, ak::msg::goCharge);
    if (GlobalInt(ak::mayOpenTenBoxes) != 1) return;
    generals::CallProcessNetwork("SendOpenAwakenBox", {Value(10), Value(*useType)});
    SetGlobalInt(ak::mayOpenTenBoxes, 0);
  }

  // Takes the outcome of an opening. A result panel already on screen gets the new items through a
  // delayed call; otherwise the panel is opened and filled directly.
  void ShowOpenResult(const Value& ids, const Value& counts, int32_t suiPian, int32_t useType) {
    Value args[] = {ids, counts, Value(suiPian), Value(useType)};
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(ak::PanelAwakenReward)) {
      if (auto* result = ui::QoScirptBehaviour::FindHotUpdatePanel(ak::PanelAwakenReward))
        result->MemberCallDelayed("SetResult", {args[0], args[1], args[2], args[3]}, 0);
    } else if (auto* result = generals::ShowOn(home::MainLayer(), ak::PanelAwakenReward, {0, 0, -1500})) {
      result->MemberCall("SetResult", args);
    }
    // The label is written after Refresh, because Refresh puts the account's own shard count there
    // and the count handed in must win.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(ak::PanelJueXingBox)) {
      Refresh();
      w().Text("Shards/Label", std::to_string(suiPian));
    }
  }
  // Rewrites the label alone and leaves shards_ as it is. It is also bound under a second name, so
  // its signature serves both callers.
  void ShowShardCount() {
    if (auto account = generals::Account()) w().Text("Shards/Label", std::to_string(Entry(*account, aw::shardEntry)));
  }

  // Shows what the last BuildDropList collected; the table is not read again here.
  void ShowDropPreview() {
    if (auto* preview = generals::ShowOn(home::PopLayer(), ak::PanelAwakenDropPreview, {0, 0, -1200})) {
      Value args[] = {IntValues(previewIds_), IntValues(previewCounts_)};
      preview->MemberCall("SetData", args);
    }
  }
  // The shop id is stored before the panel is opened, so that it is in place when the refresh shop
  // starts.
  void OpenShardShop() {
    SetGlobalInt(ak::refreshShopId, aw::kShardShop);
    generals::ShowOn(home::MainLayer(), ak::PanelRefreshShop, {0, 0, ShopDepth(-750, -250, true)});
  }
  // Unlike OpenShardShop, this takes its depth from the shop's panel even when that panel is found
  // but not shown.
  void OpenQuestList() {
    generals::ShowOn(home::MainLayer(), ak::PanelAwakenQuestList, {0, 0, ShopDepth(-1200, -200, false)});
  }
  void OpenChargeShop() { OpenChargeShopOnMain(-1700); }
  void ShowFirstNote() { ShowNote("Note1", 1.0f); }
  void ShowSecondNote() { ShowNote("Note2", 2.0f); }
  // Hides both notes at once, so when both are on screen the timer that ends first clears the two
  // together.
  void HideNotes() {
    w().Show("Note1", false);
    w().Show("Note2", false);
  }

  // Counts the collected preview ids; the showcase items are not among them.
  int32_t previewCount() const { return static_cast<int32_t>(previewIds_.size()); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  // The sprite sits in a child named Back under the given path. The name is set before the resize,
  // since MakePixelPerfect takes its size from the current sprite.
  void SetSprite(std::string_view path, std::string_view name) {
    if (auto* s = w().Get<engine::ui::UISprite>(std::string(path) + "/Back")) {
      s->SetSpriteName(std::string(name));
      s->MakePixelPerfect();
    }
  }
  // The first claimable quest lights the hint; a walk that finds none clears it and asks the shop's tab to redraw.
  void ShowQuestHint(const net::DynNetObject& account) {
    Value states = account.GetObject(aw::awakenQuestStates, Value());
    // An account without quest states leaves the hint, the global flag and the shop's tab
    // untouched.
    if (!states.IsMap() || states.AsMap().empty()) return;
    for (const auto& [id, state] : states.AsMap()) {
      (void)id;
      if (net::DynNetObject::ToInt(state).value_or(0) == aw::kClaimable) {
        w().Show("QuestButton/Hint", true);
        // The flag is kept in the global store beside the visible hint, so that code outside this
        // panel can read it; the two must change together.
        SetGlobalInt(ak::awakenQuestHint, 1);
        return;
      }
      w().Show("QuestButton/Hint", false);
      SetGlobalInt(ak::awakenQuestHint, 0);
    }
    if (auto* shop = ui::QoScirptBehaviour::FindHotUpdatePanel(ak::PanelShop))
      shop->MemberCallDelayed("RefreshBoxShopTab", {}, kTabRefreshDelay);
  }
  // The box is given the method name OpenChargeShop and this panel's script side, so that name
  // must stay registered for the confirm button to work.
  void GoldShort(std::string_view text, std::string_view ok) {
    app::QoMain::ShowConfirmBoxForScript("OpenChargeShop", "", Msg(text), Msg(ok), "", dsb());
  }
  // The depth of a panel opened over the shop: `alone` without it, else the shop's own depth moved forward.
  static float ShopDepth(float alone, float inFront, bool onlyWhenShown) {
    // With the shop at z -400 and inFront -250 the result is -650; without a usable shop it is the
    // fixed depth passed as alone.
    auto* shop = ui::QoScirptBehaviour::FindHotUpdatePanel(ak::PanelShop);
    if (!shop || (onlyWhenShown && !ui::QoScirptBehaviour::IsHotUpdatePanelShown(ak::PanelShop))) return alone;
    return shop->gameObject()->localPosition().z + inFront;
  }
  void ShowNote(std::string_view note, float seconds) {
    w().Show(note, true);
    // HideNotes is called by name after the delay; without a script side the note stays until
    // something else hides it.
    if (auto* self = dsb()) self->MemberCallDelayed("HideNotes", {}, seconds);
  }

  // Copies of the account's numbers from the last Refresh, not a source of truth; OpenOne renews
  // freeUsed_ and keys_ before using them.
  int32_t shards_ = 0, counter_ = 0, freeUsed_ = 0, keys_ = 0;
  std::vector<int32_t> previewIds_, previewCounts_;
};

// The result panel. SetResult starts the effect and a timer, ShowItems fills the cells and sets
// ready_, and OpenAgain may then send one more request before the panel gives way to the box.
class PanelAwakenReward : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(ak::shopFolder, ak::rewardBackground,
                                       w().Get<engine::ui::UITexture>("Background"));
    // Cells are made once and reused by later results; the check for children keeps a second
    // initialisation from doubling them.
    if (auto* one = w().At("Result/One"); one && one->children().empty())
      ui::QoScirptBehaviour::NewInstance(ak::OneItemNameIcon, one, {0, 0, 0});
    if (auto* ten = w().At("Result/Ten"); ten && ten->children().empty()) {
      for (int32_t i = 0; i < kResultCells; ++i)
        ui::QoScirptBehaviour::NewInstance(ak::OneItemNameIcon, ten, {0, 0, 0});
      Reposition(ten);
    }
  }
  void OnPanelShow() { app::QoMain::PlaySoundSingle(ak::rewardSound); }
  // Hiding this panel ends an opening: both guards go back to 1 and the box's buttons can send
  // again.
  void OnPanelHide() {
    SetGlobalInt(ak::mayOpenOneBox, 1);
    SetGlobalInt(ak::mayOpenTenBoxes, 1);
  }

  // Stores how many items were won and shows them only after the delay, to give the effect its
  // time. An empty or malformed counts list changes nothing and starts no timer.
  void SetResult(const Value& ids, const Value& counts, int32_t suiPian, int32_t useType) {
    (void)useType;
    if (!counts.IsList() || counts.AsList().empty()) return;
    resultCount_ = static_cast<int32_t>(counts.AsList().size());
    // The effect is loaded only when the handle is empty, so a later result does not stack a
    // second one on the panel.
    if (!effect_.Get())
      effect_ = engine::Handle<engine::GameObject>(
          boot::QoResourceManager::LoadEffect(Msg(ak::msg::resultEffect), gameObject(), {2, 80, 0}));
    if (auto* self = dsb()) self->MemberCallDelayed("ShowItems", {ids, counts, Value(suiPian)}, kResultDelay);
  }

  // Runs after the delay: shows the items in the single or the ten-fold layout, sets the price of
  // another opening, and unlocks OpenAgain.
  void ShowItems(const Value& idsValue, const Value& countsValue, int32_t suiPian) {
    (void)suiPian;
    const auto ids = generals::IntList(idsValue), counts = generals::IntList(countsValue);
    w().Show("Result", true);
    ready_ = true;
    w().Text("Result/CountText", generals::Format(Msg(ak::msg::resultCount), {std::to_string(ids.size())}));
    // The keys are counted now, after the opening, so the price fits what is left; OpenAgain pays
    // by this same number.
    keys_ = Keys();
    const bool one = resultCount_ == 1;
    w().Show("Result/One", one);
    w().Show("Result/Ten", !one);
    if (one) {
      if (auto* cell = FirstScriptChild("Result/One"); cell && !ids.empty()) {
        Value args[] = {Value(ids[0]), Value(generals::At(counts, 0))};
        cell->MemberCall("ShowItem", args);
      }
      ShowPrice(w(), "Result/Price", keys_ < 1 ? std::to_string(aw::kOneGold) : std::to_string(keys_) + "/1",
                keys_ >= 1);
      w().Text("Result/AgainButton/Caption", Msg(ak::msg::againOne));
    } else {
      // Keys pay for ten only when there are at least 10: 4 keys show the gold price, 12 keys show
      // "12/10".
      const bool gold = LacksBoxKey() || keys_ < 10;
      ShowPrice(w(), "Result/Price", gold ? std::to_string(aw::kTenGold) : std::to_string(keys_) + "/10", !gold);
      size_t i = 0;
      for (auto* cell : generals::ScriptChildren(w().At("Result/Ten"))) {
        const bool shown = i < ids.size();
        // Set in both directions, because the cells are reused and one hidden by a shorter result
        // must come back for a longer one.
        cell->gameObject()->SetActive(shown);
        if (shown) {
          Value args[] = {Value(ids[i]), Value(generals::At(counts, static_cast<int32_t>(i)))};
          cell->MemberCall("ShowItem", args);
        }
        ++i;
      }
      w().Text("Result/AgainButton/Caption", Msg(ak::msg::againTen));
    }
  }

  // Repeats the opening of the same size: picks the payment, sends the request and returns to the
  // box.
  void OpenAgain() {
    if (!ready_) return;
    // Cleared before anything else, so a second tap does nothing until ShowItems has run again.
    ready_ = false;
    auto account = generals::Account();
    // Without an account the gold counts as 0, so gold cannot pay for the opening.
    const int64_t gold = account ? Gold(*account) : 0;
    // Exactly 10 items repeat the ten-fold opening; every other count repeats the single one.
    const int32_t n = resultCount_ == 10 ? 10 : 1;
    const auto useType = aw::UseTypeForAgain(n, LacksBoxKey(), keys_, gold);
    if (!useType) {
      app::QoMain::ShowConfirmBoxForScript("OpenChargeShop", "", Msg(ak::msg::resultGoldShort),
                                           Msg(ak::msg::resultGoCharge), "", dsb());
      return;
    }
    generals::CallProcessNetwork("SendOpenAwakenBox", {Value(n), Value(*useType)});
    BackToBox();
  }
  // Counts the keys afresh instead of using keys_. It is static, so the registration wraps it in a
  // lambda that takes the panel.
  static bool LacksBoxKey() { return Keys() < 1; }
  void Close() { BackToBox(); }
  // Called by name from the confirm box. The box is shown again and this panel closed before the
  // charge shop opens, so the shop lies over the box and not over an old result.
  void OpenChargeShop() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(ak::PanelJueXingBox);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(ak::PanelAwakenReward, true);
    OpenChargeShopOnMain(-1350);
    RefreshBox();
  }

  bool ready() const { return ready_; }
  int32_t resultCount() const { return resultCount_; }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  ui::QoScirptBehaviour* FirstScriptChild(std::string_view path) const {
    const auto children = generals::ScriptChildren(w().At(path));
    return children.empty() ? nullptr : children.front();
  }
  // The box is shown before this panel closes, and refreshed last so that its counts and prices
  // are current.
  static void BackToBox() {
    ui::QoScirptBehaviour::ShowHotUpdatePanel(ak::PanelJueXingBox);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(ak::PanelAwakenReward, true);
    RefreshBox();
  }

  // resultCount_ comes from the counts list and decides both the layout and the size of the next
  // opening. ready_ is true only between ShowItems and the next OpenAgain.
  int32_t resultCount_ = 0, keys_ = 0;
  bool ready_ = false;
  engine::Handle<engine::GameObject> effect_;
};

// One row of the quest list. SetData fixes the quest and its unchanging parts, Refresh redraws
// what depends on the account, and Claim sends the request for the reward.
class OneAwakenQuest : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t questId, int32_t state) {
    (void)state;  // the row reads the state itself
    // Stored first, because Refresh at the end and Claim later on both work from this id.
    questId_ = questId;
    const std::string row = std::to_string(questId);
    gameObject()->SetName("OneJueXingBoxQuest" + row);
    w().Text("Name", ui::GlobalStore().GetCsvString(kQuestTable, row, aw::quest::Quest_Name));
    boot::QoResourceManager::LoadImage(ak::questFolder,
                                       ui::GlobalStore().GetCsvString(kQuestTable, row, aw::quest::Quest_Image),
                                       w().Get<engine::ui::UITexture>("Image"));
    const auto awards = TableInts(kQuestTable, row, aw::quest::Quest_Awards);
    const auto values = TableInts(kQuestTable, row, aw::quest::Quest_Values);
    auto* grid = w().At("Rewards");
    // Rewards are added only to an empty grid, so the first SetData decides the cells. With 3
    // awards and 2 values two cells are made.
    if (grid && grid->children().empty()) {
      for (size_t i = 0; i < std::min(awards.size(), values.size()); ++i)
        AddItemCell(grid, awards[i], values[i], 0, 0.7f);
      Reposition(grid);
    }
    Refresh();
  }
  // Redraws state, look and progress from the account; without an account the row keeps its last
  // look.
  void Refresh() {
    auto account = generals::Account();
    if (!account) return;
    const std::string row = std::to_string(questId_);
    const int32_t target = ui::GlobalStore().GetCsvInt(kQuestTable, row, aw::quest::Quest_Num).value_or(0);
    // The progress is one account entry shared by all the quests; only the target differs from row
    // to row.
    const int32_t progress = Entry(*account, aw::progressEntry);
    const int32_t state = account->GetMapInt(aw::awakenQuestStates, row, 0);
    const bool claimable = state == aw::kClaimable;
    // The button and the stamp exclude each other: a claimable quest shows the button, any other a
    // stamp saying claimed or not yet.
    w().Show("ClaimButton", claimable);
    w().Show("Stamp", !claimable);
    if (!claimable) SetLook("Stamp", state == aw::kClaimed ? ak::look::claimed : ak::look::notYet, true);
    for (int i = 0; i < 2; ++i)
      SetLook("Bg" + std::to_string(i + 1), claimable ? ak::look::light[i] : ak::look::grey[i], false);
    // The text stops at the target: progress 12 of 10 reads "10/10".
    w().Text("Progress", std::to_string(std::min(progress, target)) + "/" + std::to_string(target));
    // A quest without a target is complete: its bar is full.
    if (auto* bar = w().Get<engine::ui::UIProgressBar>("Bar"))
      bar->SetValue(target > 0 ? static_cast<float>(progress) / static_cast<float>(target) : 1.0f);
  }
  // Sends the request and changes nothing in the row; the new state appears with the next Refresh.
  void Claim() { generals::CallProcessNetwork("RequestAwakeningQuestReward", {Value(questId_)}); }

  int32_t questId() const { return questId_; }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  // The stamp takes the size of its sprite, while the backgrounds keep the size they have in the
  // layout.
  void SetLook(const std::string& path, std::string_view name, bool pixelPerfect) {
    if (auto* s = w().Get<engine::ui::UISprite>(path)) {
      s->SetSpriteName(std::string(name));
      if (pixelPerfect) s->MakePixelPerfect();
    }
  }
  int32_t questId_ = 0;
};

// The quest list: one row per awakening quest (ST_QuestReward's family 9), in table order.
class PanelAwakenQuestList : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* grid = w().At("List/Clip/Grid");
    const auto table = ui::GlobalStore().GetCsvTable(kQuestTable);
    // The rows are made once; a grid that already has children is left alone, and Refresh then
    // only updates them.
    if (!grid || !table || !grid->children().empty()) return;
    for (const std::string& row : table->RowKeys()) {
      // A row without a readable type counts as 0 and is left out of the list.
      if (table->GetInt(row, aw::quest::Quest_Type01).value_or(0) != aw::kQuestFamily) continue;
      const int32_t id = std::atoi(row.c_str());
      if (auto* quest = ui::QoScirptBehaviour::NewInstance(ak::OneAwakenQuest, grid, {0, 0, 0})) {
        // The state passed is a placeholder: the row ignores it and reads its own from the
        // account.
        Value args[] = {Value(id), Value(0)};
        quest->MemberCall("SetData", args);
      }
    }
    Reposition(grid);
  }
  // Adds and removes no rows; each row reads its own state again.
  void Refresh() {
    for (auto* row : generals::ScriptChildren(w().At("List/Clip/Grid"))) row->MemberCall("Refresh");
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(ak::PanelAwakenQuestList, false); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
};

// The drop preview: the drops the box can give at the player's level, one cell each.
class PanelAwakenDropPreview : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(const Value& ids, const Value& counts) {
    auto* grid = w().At("List/Clip/Grid");
    if (!grid) return;
    // The old cells are destroyed at once, before the new ones are added, so that Reposition does
    // not lay out both sets.
    app::Global::DestroyChildrenImmediate(grid);
    const auto i = generals::IntList(ids), c = generals::IntList(counts);
    // Pairs ids and counts by position and stops at the shorter list.
    for (size_t k = 0; k < i.size() && k < c.size(); ++k) AddItemCell(grid, i[k], c[k], 3, 0.8f);
    Reposition(grid);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(ak::PanelAwakenDropPreview, false); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
};

// Registers the five panels under their panel names and binds their methods to strings. MemberCall
// and the delayed calls find methods by these strings, so a renamed method needs its string kept
// or each caller changed.
void RegisterAwakenPanels() {
  using engine::binding::ClassBinding;
  using B = PanelJueXingBox;
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(ak::PanelJueXingBox)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("Refresh", &B::Refresh)
      .Method("BuildDropList", &B::BuildDropList)
      .Method("CountBoxKeys", &B::CountBoxKeys)
      .Method("OpenOne", &B::OpenOne)
      .Method("OpenTen", &B::OpenTen)
      .Method("ShowOpenResult", &B::ShowOpenResult)
      .Method("ShowShardCount", &B::ShowShardCount)
      .Method("ShowFreeCount", &B::ShowShardCount)  // the name the refresh shop calls it by
      .Method("ShowDropPreview", &B::ShowDropPreview)
      .Method("OpenShardShop", &B::OpenShardShop)
      .Method("OpenQuestList", &B::OpenQuestList)
      .Method("OpenChargeShop", &B::OpenChargeShop)
      .Method("ShowFirstNote", &B::ShowFirstNote)
      .Method("ShowSecondNote", &B::ShowSecondNote)
      .Method("HideNotes", &B::HideNotes)
      .Method("previewCount", &B::previewCount);
  using R = PanelAwakenReward;
  // ShowItems and OpenChargeShop must be bound although no code here calls them directly: the
  // first is reached by the delayed call in SetResult, the second by the confirm box.
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(ak::PanelAwakenReward)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("OnPanelShow", &R::OnPanelShow)
      .Method("OnPanelHide", &R::OnPanelHide)
      .Method("SetResult", &R::SetResult)
      .Method("ShowItems", &R::ShowItems)
      .Method("OpenAgain", &R::OpenAgain)
      .Method("LacksBoxKey", [](R&) { return R::LacksBoxKey(); })
      .Method("Close", &R::Close)
      .Method("OpenChargeShop", &R::OpenChargeShop)
      .Method("ready", &R::ready)
      .Method("resultCount", &R::resultCount);
  using Q = OneAwakenQuest;
  // The quest list calls SetData and Refresh on its rows through these names.
  ClassBinding<Q>(ui::RegisterNativePanel<Q>(std::string(ak::OneAwakenQuest)))
      .Method("OnPanelInit", &Q::OnPanelInit)
      .Method("SetData", &Q::SetData)
      .Method("Refresh", &Q::Refresh)
      .Method("Claim", &Q::Claim)
      .Method("questId", &Q::questId);
  using L = PanelAwakenQuestList;
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(ak::PanelAwakenQuestList)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("Refresh", &L::Refresh)
      .Method("Close", &L::Close);
  using D = PanelAwakenDropPreview;
  // SetData is the entry that ShowDropPreview calls right after opening the panel.
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(ak::PanelAwakenDropPreview)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("SetData", &D::SetData)
      .Method("Close", &D::Close);
}

}  // namespace game::gear
