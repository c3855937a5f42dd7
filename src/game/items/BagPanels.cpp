// The bag: PanelBag's three tabs of held items in one grid, built a cell a frame and kept current by the item
// updates, its cells OneBagItemCell, and the embedded detail PanelItemDetail whose use button routes an item by its
// useType to the dialog or screen that uses it.
#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/items/BagRules.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;

namespace {

// Items of this Type use a character head in place of an item icon and show the fragment marker,
// both in the cells and in the detail.
constexpr int32_t kTypeFragment = 3;
namespace field {
// On the records of an item update: non-zero leaves the cell's new mark as it is.
inline constexpr std::string_view change = "change";
}  // namespace field
constexpr int32_t kUniversalShard = 8;
// Shared by the cell's SetData, which shows the new mark, and OnChosen, which clears it, so that
// both agree on which items can carry one.
bool MarksNew(int32_t useType) {
  return useType == 1 || useType == 4 || useType == 8;
}

// TabOfType can also answer something other than the three tabs. Such types must be filtered out
// here before QueueOfType is used.
bool HasTab(int32_t type) {
  const int32_t tab = TabOfType(type);
  return tab == kUseTab || tab == kMaterialTab || tab == kFragmentTab;
}

// The bag queue of a Type (usable goods, materials, fragments).
size_t QueueOfType(int32_t type) {
  // Anything that is neither usable nor material falls to queue 2, so a type without a tab would
  // land among the fragments. Both callers check HasTab first.
  const int32_t tab = TabOfType(type);
  return tab == kUseTab ? 0 : (tab == kMaterialTab ? 1 : 2);
}

// Reads through a value that may not be a record at all; then the fallback is the answer, just as
// for a missing field.
int32_t RecordInt(const Value& record, std::string_view field, int32_t fallback = 0) {
  auto* r = net::AsRecord(record);
  return r ? r->GetInt(field, fallback) : fallback;
}

// Shows a panel on the main screen: under the main layer, and the main screen told its key.
void CloseBag() {
  // Checked first because the detail's actions can run while the bag is not the panel on show.
  if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelBag))
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelBag, false);
}

}  // namespace

// The detail of the chosen item: icon, name, counts, descriptions, and a use or a sell button with the sources.
class PanelItemDetail : public ui::PanelBase {
  // Labels, objects, textures and sprites are separate widget lists, which is why index 0 occurs
  // in each group.
  static constexpr size_t kNameLabel = 0, kOwnedLabel = 1, kDescLabel = 2, kDesc2Label = 3, kSaleLabel = 4,
                          kCountLabel = 5;
  static constexpr size_t kFragmentObject = 0, kUseObject = 1, kSellObject = 2, kPriceObject = 3;
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The record is kept because selling, the source list and the use router all work on the item
  // shown last.
  void SetItem(const Value& record) {
    record_ = record;
    Refresh();
  }

  void Refresh() {
    // A null record also reads as count 0. The method then returns before touching anything, so
    // the earlier contents stay; hiding the detail is left to the bag.
    const int32_t count = RecordInt(record_, protocol::field::count);
    if (count == 0) return;
    SetActive(gameObject(), true);
    const int32_t id = RecordInt(record_, protocol::field::itemId);
    const int32_t type = ItemInt(id, column::Type);
    const int32_t quality = ItemInt(id, column::quality);
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    if (type == kTypeFragment)
      LoadCharHead(icon, id);
    else
      LoadItemIcon(icon, id);
    SetActive(GameObjectAt(kFragmentObject), type == kTypeFragment);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
    const int32_t leaderKind = AccountInt(account::leaderKind);
    // For these two pairs of item id and leaderKind the item stands for the player's own leader,
    // so the texts are built from the player name. It is escaped because labels interpret markup,
    // and the description takes it twice.
    if ((id == 1003 && leaderKind == 0) || (id == 1023 && leaderKind == 1)) {
      const std::string name = engine::render::EscapeMarkup(PlayerName());
      SetLabel(kNameLabel, Fmt(msg::BAG_LEADER_NAME, {name}));
      SetLabel(kDescLabel, Fmt(msg::BAG_LEADER_DESC, {name, name}));
    } else {
      SetLabel(kNameLabel, ItemText(id, column::name));
      SetLabel(kDescLabel, ItemText(id, column::desc1));
    }
    // Follows the SetLabel calls above, so it applies to whichever of the two names was chosen.
    ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    SetLabel(kOwnedLabel, Fmt(msg::HELD_COUNT, {std::to_string(count)}));
    SetLabel(kCountLabel, std::to_string(count));
    SetLabel(kDesc2Label, ItemText(id, column::desc2));
    const int32_t useType = ItemInt(id, column::useType);
    // An item is either usable or offered for sale, never both: this branch returns before the
    // sell part. Each branch sets the use, sell and price objects explicitly, because the same
    // detail is reused for the next item.
    if (useType != 0 && type != 0) {
      SetActive(GameObjectAt(kUseObject), true);
      SetActive(GameObjectAt(kSellObject), false);
      SetActive(GameObjectAt(kPriceObject), false);
      // Meeting the item's Lv exactly is enough. Below it the button stays visible but disabled.
      SetButtonEnabled(GameObjectAt(kUseObject), AccountInt(account::level) >= ItemInt(id, column::Lv));
      return;
    }
    // An item with nosell set keeps its sell button on view, disabled, while the price object is
    // hidden and the label says it cannot be sold.
    const bool sellable = ItemInt(id, column::nosell) == 0;
    SetActive(GameObjectAt(kUseObject), false);
    SetActive(GameObjectAt(kSellObject), true);
    SetButtonEnabled(GameObjectAt(kSellObject), sellable);
    SetActive(GameObjectAt(kPriceObject), sellable);
    SetLabel(kSaleLabel, sellable ? Fmt(msg::BAG_SELL_PRICE, {std::to_string(ItemInt(id, column::sellPrice))})
                                  : Msg(msg::BAG_NOT_SELLABLE));
  }

  void OpenSell() {
    if (auto* sell = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemSellOne, ui::MainLayer(), {0, 0, -400}))
      sell->MemberCall("SetData", std::span<const Value>(&record_, 1));
  }

  void OpenSources() {
    const int32_t id = RecordInt(record_, protocol::field::itemId);
    // Items with a hall of their own go straight to that panel, and the bag closes. For all others
    // the list of sources opens over the bag, which stays open.
    if (const std::string_view hall = TokenHallOf(id); !hall.empty()) {
      ShowOnMain(hall, -150);
      CloseBag();
      return;
    }
    if (auto* sources =
            ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemSource, ui::MainLayer(), {0, 0, -400})) {
      // Needs a named variable because the span only points at the value and does not own it.
      Value item(id);
      sources->MemberCall("ShowItem", std::span<const Value>(&item, 1));
    }
  }

  // The use router: by useType, after its level and stage gates.
  void OnUse() {
    const int32_t id = RecordInt(record_, protocol::field::itemId);
    const UseRoute route = UseRouteOf(ItemInt(id, column::useType));
    // A route level of 0 means no gate. With a gate of 20, level 19 gets the tip and stops here,
    // while level 20 passes. The level is tested before the stage, so only one tip appears when
    // both fail.
    if (route.level > 0 && AccountInt(account::level) < route.level) {
      ShowTip(Fmt(msg::BAG_LEVEL_NEEDED, {std::to_string(route.level)}));
      return;
    }
    // The progress compared and the stage named in the tip are separate route fields; the tip
    // turns its stage into chapter, position and name.
    if (route.progress > 0 && ui::GlobalStore().GetInt(global::normalProgressStage, 0) < route.progress) {
      ShowTip(Fmt(msg::BAG_STAGE_NEEDED,
                  {ChineseNumeral(StageChapterNumber(route.tipStage), Msg),
                   std::to_string(StagePosition(route.tipStage)), ItemBattleText(route.tipStage, column::name)}));
      return;
    }
    switch (route.action) {
      case UseAction::UseDialog:
        if (auto* use = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemUse, ui::MainLayer(), {0, 0, -400}))
          use->MemberCall("SetData", std::span<const Value>(&record_, 1));
        break;
      case UseAction::GeneralMenu:
        // Preselects this general if the player owns it; otherwise the earlier selection stays.
        if (OwnsGeneral(1003)) ui::GlobalStore().SetInt(protocol::generalstore::selectedGeneralId, 1003);
        OpenGeneralMenu(route.menuTab);
        break;
      case UseAction::UniversalShard:
        UseUniversalShard(id, route.menuTab);
        break;
      case UseAction::Development:
        // The bag closes before the new screen opens, and the main layer is hidden only after
        // that.
        CloseBag();
        OpenWithTab(panel::PanelPartnerDevelop, -250, route.menuTab);
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        break;
      case UseAction::Shop:
        ui::GlobalStore().SetInt(global::shopOpenId, rules::shop::kAwakeningBox);
        CloseBag();
        ShowOnMain(panel::PanelShop, -250);
        break;
      case UseAction::Alliance:
        // A player in an alliance requests its data, others the list of alliances; both end on the
        // same alliance screen.
        if (AccountInt(account::allyId) > 0) {
          ui::GlobalStore().SetInt(global::allyScreenFlag, 0);
          CallNetwork("RequestMyAlly");
        } else {
          CallNetwork("RequestAllyList");
        }
        CloseBag();
        ui::GlobalStore().SetInt(global::allyScreenFlag, 1);
        ShowOnMain(panel::PanelAllyMain, -250);
        break;
      case UseAction::ChestDialog:
        // The same dialog as UseDialog, but opened on the pop-up layer and filled through
        // SetChestData.
        if (auto* use = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemUse, ui::PopLayer(), {0, 0, -5}))
          use->MemberCall("SetChestData", std::span<const Value>(&record_, 1));
        break;
      case UseAction::SelectionChest:
        if (auto* box = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelGetItems, ui::PopLayer(), {0, 0, -600})) {
          // This panel is given only the item id, not the held record.
          Value item(id);
          box->MemberCall("SetData", std::span<const Value>(&item, 1));
        }
        break;
      case UseAction::None:
        break;
    }
  }

 private:
  // The tab is chosen by a delayed call on the opened panel, not directly. If the panel could not
  // be opened, nothing is selected.
  static void OpenWithTab(std::string_view key, float z, int32_t tab) {
    if (auto* opened = ShowOnMain(key, z)) opened->MemberCallDelayed("SelectTab", {Value(tab)}, 0);
  }
  static void OpenGeneralMenu(int32_t tab) {
    CloseBag();
    OpenWithTab(panel::PanelPartnerMenu, -300, tab);
  }
  // The first general, in the general list's order, this shard stands for; none: the tip with the last one's shard.
  static void UseUniversalShard(int32_t shard, int32_t tab) {
    const Value partners = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    // Starts as the shard itself, so a player without generals gets the message for the shard
    // being used.
    int32_t lastShard = shard;
    if (partners.IsMap())
      for (const auto& [key, entry] : partners.AsMap()) {
        auto* general = net::AsRecord(entry);
        if (!general) continue;
        const int32_t id = general->GetInt(protocol::field::partnerId, 0);
        // Stored before the comparison, so after a loop without a match it holds the shard of the
        // last general looked at, which completes the message key below.
        lastShard = rules::UniversalShardOfAptitude(CharInt(id, column::zizhi));
        if (lastShard != shard) continue;
        // The selection is written before the menu opens, so the menu can start on the matching
        // general.
        ui::GlobalStore().SetInt(protocol::generalstore::selectedGeneralId, id);
        OpenGeneralMenu(tab);
        return;
      }
    ShowTip(Msg(std::string(msg::BAG_SHARD_NO_GENERAL) + std::to_string(lastShard)));
  }

  Value record_;
};

// One held item of the bag: icon, frame, count, the fragment marker and the new mark; choosing it shows its detail.
class OneBagItemCell : public ui::PanelBase {
  // Each index belongs to its own widget list, so the repeated zeros do not clash.
  static constexpr size_t kFrameSprite = 0, kNewSprite = 1, kCountLabel = 0, kFragmentObject = 0, kIconTexture = 0;

 public:
  // Runs both for a new cell and for a later change of the same item. The record is kept so that
  // OnChosen can pass it to the bag and mark it as seen.
  void SetData(const Value& record, bool updateNewMark) {
    record_ = record;
    const int32_t id = RecordInt(record, protocol::field::itemId);
    const int32_t type = ItemInt(id, column::Type);
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    if (type == kTypeFragment)
      LoadCharHead(icon, id);
    else
      LoadItemIcon(icon, id);
    SetActive(GameObjectAt(kFragmentObject), type == kTypeFragment);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(ItemInt(id, column::quality)));
    SetLabel(kCountLabel, std::to_string(RecordInt(record, protocol::field::count)));
    if (updateNewMark)
      if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kNewSprite))
        SetActive(mark->gameObject(), MarksNew(ItemInt(id, column::useType)));
  }

  void OnChosen(bool on) {
    // The toggle also reports being switched off when another cell takes over; that report needs
    // no action.
    if (!on) return;
    auto* bag = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelBag);
    if (bag) bag->MemberCall("ShowItemDetail", std::span<const Value>(&record_, 1));
    const int32_t id = RecordInt(record_, protocol::field::itemId);
    if (MarksNew(ItemInt(id, column::useType))) {
      // Only the first choice of an unseen item sets the flag and asks for a recount; choosing it
      // again just shows the detail.
      if (auto* record = net::AsRecord(record_); record && record->GetInt(protocol::field::seen, 0) == 0) {
        record->SetInt(protocol::field::seen, 1);
        CallNetwork("CountNewUsableItems");
      }
      if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kNewSprite)) SetActive(mark->gameObject(), false);
    }
    // Comes after the recount request, because the bag's dot depends on newItemCount.
    if (bag) bag->MemberCall("RefreshNewItemDot");
  }

  int32_t itemId() const { return RecordInt(record_, protocol::field::itemId); }

 private:
  Value record_;
};

// Keeps one cell per held item id for all tabs in a single grid and shows only those of the
// current tab. RebuildCells queues the items that have no cell yet, AddNextCell turns the queues
// into cells one call at a time, and ApplyItemChanges keeps both in step with updates. A chosen
// cell calls back into ShowItemDetail, which feeds the embedded detail.
class PanelBag : public ui::PanelBase {
  static constexpr size_t kGrid = 0, kDetailObject = 0, kUseTabObject = 1, kScrollObject = 2, kNewDotSprite = 0;
  static constexpr size_t kBackgroundTexture = 0, kHeaderTexture = 1;
  static constexpr size_t kQueues = 3;
  static constexpr std::array<std::string_view, 3> kTabs = {"Tabs/UseTab", "Tabs/MaterialTab", "Tabs/FragmentTab"};
  // Matched by position with kTabs; each name must also be registered in RegisterBagPanels for the
  // toggle to reach it.
  static constexpr std::array<std::string_view, 3> kTabMembers = {"ShowUseTab", "ShowMaterialTab", "ShowFragmentTab"};

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    setUp_ = true;
    boot::QoResourceManager::LoadImage(folder::Bag, "bg_long.png",
                                       ListItem<engine::ui::UITexture>(texs, kBackgroundTexture));
    boot::QoResourceManager::LoadImage(folder::ChapterImg, "ChapterRuKouBg.png",
                                       ListItem<engine::ui::UITexture>(texs, kHeaderTexture));
    // Reads the scroll area's clip region as the template has it, before the first RebuildCells,
    // so that every later reset returns to the same window.
    if (auto* scroll = GameObjectAt(kScrollObject))
      if (auto* panel = scroll->GetComponent<engine::ui::Panel>()) clip_ = panel->baseClipRegion();
    for (size_t i = 0; i < kTabs.size(); ++i)
      if (auto* toggle = Toggle(gameObject() ? gameObject()->FindChild(kTabs[i]) : nullptr))
        toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(kTabMembers[i]));
    // The embedded detail.
    if (auto* holder = GameObjectAt(kDetailObject))
      if (auto* detail = ui::QoScirptBehaviour::NewInstance(panel::PanelItemDetail, holder, {0, 0, 0}))
        detail_ = engine::Handle<ui::QoScirptBehaviour>(detail);
  }
  void OnPanelShow() {
    RebuildCells();
    RefreshNewItemDot();
  }

  void RebuildCells() {
    // Skipped until OnPanelInit has run, since clip_ holds no template values before that.
    if (setUp_) ResetScroll(GameObjectAt(kScrollObject), {-9, 0, 0}, clip_.x, clip_.y, clip_.width, clip_.height);
    // Stops work left from an earlier build before the queues are emptied and filled again.
    if (auto* behaviour = dsb()) behaviour->StopAllRoutines();
    for (auto& queue : queues_) queue.clear();
    // Without an item map there is nothing to queue, but the selection still runs so that the
    // detail is hidden when no cell is visible.
    const Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
    if (!items.IsMap()) {
      SelectFirstCell();
      return;
    }
    for (const auto& [key, entry] : items.AsMap()) {
      const int32_t id = RecordInt(entry, protocol::field::itemId);
      // Items that already have a cell are not queued, so a tab change reuses the cells and only
      // switches their visibility below. Spent items are left out as well.
      if (cells_.count(id) || RecordInt(entry, protocol::field::count) <= 0) continue;
      // An id the item table does not know has nothing to show.
      if (!ItemKnown(id)) {
        core::Logger::LogWarning("PanelBag: held item " + std::to_string(id) + " is not in " +
                                 std::string(table::Item));
        continue;
      }
      // Types of no tab (equipment, cards) would get cells that are never shown.
      const int32_t type = ItemInt(id, column::Type);
      if (!HasTab(type)) continue;
      // The queue is a map keyed by item id, which gives ascending order and at most one entry for
      // each id.
      queues_[QueueOfType(type)][id] = entry;
    }
    // The handle is checked because a cell's object may be gone while its entry remains.
    for (auto& [id, cell] : cells_)
      if (auto* behaviour = cell.Get()) SetActive(behaviour->gameObject(), TabOf(id) == tab_);
    auto* behaviour = dsb();
    if (behaviour && std::any_of(queues_.begin(), queues_.end(), [](const auto& q) { return !q.empty(); }))
      behaviour->MemberCallDelayed("AddNextCell", {}, 0);
    // The selection waits a little longer than the first AddNextCell call, so on a first opening
    // there is already a cell to choose.
    if (behaviour) behaviour->MemberCallDelayed("SelectFirstCell", {}, 0.1f);
    if (auto* grid = Grid()) grid->Reposition();
  }

  // At most one cell a call: usable goods first, then materials, then fragments, each by ascending item id.
  void AddNextCell() {
    // Restarts at queue 0 on each call. With two usable items and one material, the first two
    // calls place the usable ones, the third the material, and a fourth finds every queue empty
    // and lays out the grid.
    for (size_t q = 0; q < kQueues; ++q) {
      if (queues_[q].empty()) continue;
      auto first = queues_[q].begin();
      const int32_t id = first->first;
      // An item can be queued twice over, by a rebuild and by an update; the check keeps it to one
      // cell, and the entry is removed either way.
      if (!cells_.count(id)) {
        // Each queue counts its own places, so every tab starts at the top left. Four cells go in
        // a row: n = 5 gives column 1 and row 1, so x is 120 and y is -130.
        const int32_t n = placed_[q]++;
        AddCell(first->second,
                engine::Vector3{static_cast<float>(n % 4 * 120), static_cast<float>(-(n / 4) * 130), -10},
                TabOf(id) == tab_);
      }
      queues_[q].erase(first);
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("AddNextCell", {}, 0);
      return;
    }
    if (auto* grid = Grid()) grid->Reposition();
  }

  void AddCell(const Value& record, engine::Vector3 position, bool visible) {
    auto* grid = Grid();
    if (!grid) return;
    auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneBagItemCell, grid->gameObject(), position);
    if (!cell) return;
    const int32_t id = RecordInt(record, protocol::field::itemId);
    // The grid lays the cells out sorted by name: by item id within a tab.
    std::string name = std::to_string(id);
    // Padded with zeros to eight digits because names sort as text: 999 and 1003 become 00000999
    // and 00001003, which keeps them in numeric order. Longer ids get no padding.
    cell->gameObject()->SetName("OneBagItem" + std::string(name.size() < 8 ? 8 - name.size() : 0, '0') + name);
    if (auto* toggle = Toggle(cell->gameObject())) {
      // Sharing the grid as root makes the cells one radio group, so choosing one releases the
      // other.
      toggle->SetRadioButtonRoot(grid->gameObject());
      toggle->SetEventReceiver(engine::Handle<engine::Component>(cell), "OnChosen");
    }
    Value args[] = {record, Value(true)};
    cell->MemberCall("SetData", args);
    // Entered only once the cell exists, so a failed creation leaves the id free to be queued by
    // the next rebuild.
    cells_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
    // Cells of other tabs are built hidden, and ActiveToggles passes over them.
    SetActive(cell->gameObject(), visible);
  }

  void ShowItemDetail(const Value& record) {
    // Remembered so that ApplyItemChanges can refresh the detail when the count of this very item
    // changes.
    chosenId_ = RecordInt(record, protocol::field::itemId);
    if (auto* detail = detail_.Get()) detail->MemberCall("SetItem", std::span<const Value>(&record, 1));
  }

  // Handles each changed record in one of three ways: a cell whose count fell below 1 is removed,
  // a cell still held is refilled, and a held item without a cell is queued. Changes to items with
  // neither cell nor count are ignored.
  void ApplyItemChanges(const Value& groupValue) {
    auto* group = groupValue.ObjectAs<net::DynNetGroup>();
    if (!group) return;
    bool queued = false;
    for (const auto& changed : group->mDatas) {
      if (!changed) continue;
      const int32_t id = changed->GetInt(protocol::field::itemId, 0);
      const int32_t count = changed->GetInt(protocol::field::count, 0);
      // The held record, which the cells keep and mark as seen.
      const Value record = HeldRecord(id, Value(changed));
      auto found = cells_.find(id);
      if (found != cells_.end() && count < 1) {
        // Hidden at once: the destruction waits for the frame's end, the next choice does not.
        if (auto* cell = found->second.Get()) {
          cell->gameObject()->SetActive(false);
          engine::Destroy(cell->gameObject());
        }
        // Erased before the remaining toggles are gathered; the iterator must not be used after
        // this point.
        cells_.erase(found);
        auto active = ActiveToggles();
        // The next item is chosen only while the bag is shown, but the detail is hidden in either
        // case once no visible cell is left.
        if (!active.empty() && ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelBag)) active.front()->Set(true);
        SetActive(GameObjectAt(kDetailObject), !active.empty());
        if (auto* grid = Grid()) grid->Reposition();
      } else if (found != cells_.end()) {
        if (auto* cell = found->second.Get()) {
          Value args[] = {record, Value(changed->GetInt(field::change, 0) == 0)};
          cell->MemberCall("SetData", args);
        }
        if (id == chosenId_) ShowItemDetail(record);
      } else if (count > 0) {
        const int32_t type = ItemInt(id, column::Type);
        // Skips only this record; the others in the group are still handled.
        if (!HasTab(type) || !ItemKnown(id)) continue;
        auto& queue = queues_[QueueOfType(type)];
        if (!queue.count(id)) queue[id] = record;
        // One flag for the whole group, so several new items start a single delayed call, which
        // then works through the queues.
        queued = true;
      }
    }
    if (queued)
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("AddNextCell", {}, 0);
  }

  // The three tab members exist apart because each toggle reports to a method by name and passes
  // only its on or off state.
  void ShowUseTab(bool on) { ShowTab(on, kUseTab); }
  void ShowMaterialTab(bool on) { ShowTab(on, kMaterialTab); }
  void ShowFragmentTab(bool on) { ShowTab(on, kFragmentTab); }

  // Also hides the detail when the current tab is empty. The first cell is the one with the lowest
  // item id, as the toggles come sorted by name.
  void SelectFirstCell() {
    auto active = ActiveToggles();
    SetActive(GameObjectAt(kDetailObject), !active.empty());
    if (!active.empty()) {
      if (active.front()->value())
        active.front()->Set(false, false);  // chosen again so that the detail follows the tab
      active.front()->Set(true);
    }
  }
  void SelectDefaultTab() {
    if (auto* toggle = Toggle(GameObjectAt(kUseTabObject))) toggle->Set(true);
    // Called directly as well, because ShowTab does nothing when the usable tab is already the
    // current one.
    SelectFirstCell();
  }
  void RefreshNewItemDot() {
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kNewDotSprite))
      SetActive(dot->gameObject(), ui::GlobalStore().GetInt(protocol::reddot::newItemCount, 0) > 0);
  }
  bool HasGuideItem() const {
    // An unset guide id reads as 0, which means there is no guide item to look for.
    const int32_t id = ui::GlobalStore().GetInt(global::guideItemId, 0);
    return id > 0 && HeldCount(id) > 0;
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelBag, false); }

 private:
  // Accepts null, so a missing tab or object simply gives no toggle.
  static engine::ui::UIToggle* Toggle(engine::GameObject* object) {
    return object ? object->GetComponent<engine::ui::UIToggle>() : nullptr;
  }
  engine::ui::UIGrid* Grid() const { return ListItem<engine::ui::UIGrid>(grids, kGrid); }
  static int32_t TabOf(int32_t itemId) { return TabOfType(ItemInt(itemId, column::Type)); }
  // The held record of an item (the store's), or the changed record when the store has none.
  static Value HeldRecord(int32_t itemId, Value fallback) {
    // Preferring the store's record means that the seen flag set by a cell lands on the held item
    // and not on the passing update.
    Value held = HeldItemRecord(itemId);
    return held.IsNull() ? fallback : held;
  }
  // The checkboxes of the shown cells, in the grid's order.
  std::vector<engine::ui::UIToggle*> ActiveToggles() const {
    std::vector<engine::ui::UIToggle*> toggles;
    auto* grid = Grid();
    if (!grid) return toggles;
    // Sorting works on a copy, so the grid object's own child order stays untouched.
    std::vector<engine::GameObject*> children = grid->gameObject()->children().Copy();
    std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    // Leaves out cells of other tabs and cells waiting for destruction, so neither can be chosen
    // as the next item.
    for (auto* child : children)
      if (child->activeSelf() && !child->destroying())
        if (auto* toggle = Toggle(child)) toggles.push_back(toggle);
    return toggles;
  }
  void ShowTab(bool on, int32_t tab) {
    // Ignores the toggle that is being released and a repeat of the current tab. A real change
    // stores the tab first, because RebuildCells uses it to decide which cells are visible.
    if (!on || tab == tab_) return;
    tab_ = tab;
    RebuildCells();
  }

  // Holds the cells of all tabs, hidden ones included, and survives tab changes.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> cells_;
  // Items waiting for a cell: usable goods, materials and fragments in that order.
  std::array<std::map<int32_t, Value>, kQueues> queues_;
  // Counts cells ever placed in each queue and is not lowered on removal; the grid's Reposition
  // closes the gaps.
  std::array<int32_t, kQueues> placed_{};
  engine::Handle<ui::QoScirptBehaviour> detail_;
  engine::ui::Panel::ClipRange clip_;
  // Must be changed before a rebuild, never after it.
  int32_t tab_ = kUseTab;
  int32_t chosenId_ = 0;
  bool setUp_ = false;
};

void RegisterBagPanels() {
  using engine::binding::ClassBinding;
  {
    using P = PanelBag;
    // Methods are reached by these names from toggles, cells and delayed calls, so each string has
    // to match the one used at the call site.
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelBag)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("OnPanelShow", &P::OnPanelShow)
        .Method("RebuildCells", &P::RebuildCells)
        .Method("AddNextCell", &P::AddNextCell)
        .Method("AddCell", &P::AddCell)
        .Method("ShowItemDetail", &P::ShowItemDetail)
        .Method("ApplyItemChanges", &P::ApplyItemChanges)
        .Method("ShowUseTab", &P::ShowUseTab)
        .Method("ShowMaterialTab", &P::ShowMaterialTab)
        .Method("ShowFragmentTab", &P::ShowFragmentTab)
        .Method("SelectFirstCell", &P::SelectFirstCell)
        .Method("SelectDefaultTab", &P::SelectDefaultTab)
        .Method("RefreshNewItemDot", &P::RefreshNewItemDot)
        .Method("HasGuideItem", &P::HasGuideItem)
        .Method("Close", &P::Close);
  }
  // The default stands for updateNewMark, so a caller may pass the record alone and still have the
  // new mark updated.
  ClassBinding<OneBagItemCell>(ui::RegisterNativePanel<OneBagItemCell>(std::string(panel::OneBagItemCell)))
      .Method("SetData", &OneBagItemCell::SetData)
      .Defaults({Value(true)})
      .Method("OnChosen", &OneBagItemCell::OnChosen);
  {
    using P = PanelItemDetail;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelItemDetail)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetItem", &P::SetItem)
        .Method("Refresh", &P::Refresh)
        .Method("OpenSell", &P::OpenSell)
        .Method("OpenSources", &P::OpenSources)
        .Method("OnUse", &P::OnUse);
  }
}

}  // namespace game::items
