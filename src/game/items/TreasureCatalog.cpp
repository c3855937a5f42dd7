// PanelTreasureCatalog: the generals and items one catalogue of ST_PmilkLst lists, in six tabs; the generals by
// star group, highest first, under headers sized to their rows, a cell a delayed pass; OneCatalogueGeneral and
// OneDanAnShiItem (template OneCatalogueItem) are its cells.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Global.h"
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
#include "game/items/RewardIds.h"
#include "game/rules/LotteryRules.h"
#include "ui/QoScirptBehaviour.h"

namespace game::items {

using core::Value;

namespace {

// kCellsPerRow only sizes the general groups in LayOut; the items tab places its own cells five to
// a row in BuildCells.
constexpr int32_t kTabs = 6, kItemsTab = 5, kStarGroups = 7, kCellsPerRow = 4;
constexpr float kBuildDelay = 0.01f;
constexpr std::string_view kCellNamePrefix = "OneDanAnShiPartner";

using Groups = std::map<int32_t, std::vector<int32_t>>;  // group key (10 - stars) -> general ids

}  // namespace

// A general of the catalogue: head, frame and name; a locked one darkened with the level that unlocks it.
class OneCatalogueGeneral : public ui::PanelBase {
  static constexpr size_t kHeadTexture = 0, kFrameSprite = 0, kNameLabel = 0, kLockLabel = 1, kLockObject = 0;

 public:
  // Every part is set whether or not the general is locked, so a second call leaves no lock text
  // or dark tint behind. The quality is raised to at least 1 before a frame is chosen, so a
  // general with quality 0 gets the frame of quality 1.
  void SetData(int32_t generalId, int32_t level, bool locked) {
    LoadCharHead(ListItem<engine::ui::UITexture>(texs, kHeadTexture), generalId);
    const int32_t quality = ItemInt(generalId, column::quality);
    SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(std::max(1, quality)));
    SetLabel(kNameLabel, CharText(generalId, column::name));
    SetActive(GameObjectAt(kLockObject), locked);
    SetLabel(kLockLabel, locked ? Fmt(msg::CATALOGUE_LOCKED, {std::to_string(level)}) : std::string());
    if (auto* head = ListItem<engine::ui::UITexture>(texs, kHeadTexture))
      head->SetColor(locked ? engine::ui::Color::FromBytes(90, 90, 90) : engine::ui::Color::White());
  }
};

// An item or currency of the catalogue (the item-and-currency cell): reward ids below 50 by the reward-id unit's
// display item, others by ST_Item with their quality frame; a general's item shows the general and its mark; the
// reward tip while pressed.
class OneDanAnShiItem : public ui::PanelBase {
  static constexpr size_t kIconTexture = 0, kFrameSprite = 0, kMarkSprite = 1, kNameLabel = 0;
  static constexpr int32_t kLastCurrency = 49;

 public:
  // The id is kept because OnPanelPress gets only the pressed state and needs it for the tip.
  void SetItem(int32_t id) {
    id_ = id;
    if (auto* object = gameObject()) object->SetName(std::string(kCellNamePrefixItem) + std::to_string(id));
    auto* icon = ListItem<engine::ui::UITexture>(texs, kIconTexture);
    // This branch sets only icon and name; the frame sprite and the name's colour stay as the cell
    // had them.
    if (id <= kLastCurrency) {
      // Ids below 50 without an attachment kind set neither icon nor name.
      if (const auto kind = AttachmentKindOf(id)) {
        LoadItemIcon(icon, kind->displayItem);
        SetLabel(kNameLabel, ItemName(kind->displayItem));
      }
    } else {
      const int32_t quality = ItemInt(id, column::quality);
      SetLabel(kNameLabel, ItemName(id));
      SetSprite(ListItem<engine::ui::UISprite>(sprites, kFrameSprite), QualityFrame(quality));
      ColorByQuality(ListItem<engine::ui::UILabel>(labels, kNameLabel), quality);
    }
    // Asked for currency ids too: an id above 49 has its own icon loaded here, while one up to 49
    // keeps the display item's icon from above unless its type is general.
    const bool general = ItemInt(id, column::Type) == kTypeGeneral;
    if (general || id > kLastCurrency) LoadIcon(icon, id);
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kMarkSprite)) SetActive(mark->gameObject(), general);
  }
  void OnPanelPress(bool pressed) {
    if (pressed)
      OpenRewardTip(0, id_);
    else
      CloseRewardTip();
  }

 private:
  static constexpr std::string_view kCellNamePrefixItem = "OneDanAnShiItem";
  int32_t id_ = 0;
};
// SetData sorts one catalogue into per-tab groups. Refresh picks the groups for the current tab,
// and LayOut places their headers and copies their ids into pending_. BuildCells then empties
// pending_ one cell at a time by rescheduling itself. SetData has to run before there is anything
// to draw, and each tab change goes through SelectTab and Refresh again.
class PanelTreasureCatalog : public ui::PanelBase {
  // Indexes into the panel's object list: the six checkboxes take 2 to 7 and the seven headers 8
  // to 14, the header for s stars being 8 + s - 1. Adding a tab would run into the headers.
  static constexpr size_t kGeneralScroll = 0, kItemScroll = 1, kFirstCheckbox = 2, kFirstHeader = 8;
  // Grid 0 holds the items; the grid for s stars has index s, so 1 to 7.
  static constexpr size_t kItemGrid = 0, kItemsHiddenSprite = 1;
  // The position in this list is the tab number, and each name must be bound in
  // RegisterTreasureCatalog to SelectTab with that same number. Defence comes before intelligence
  // here, the reverse of the catalogue's rows.
  static constexpr std::string_view kTabMembers[kTabs] = {"ShowAll",          "ShowAttack",  "ShowDefence",
                                                          "ShowIntelligence", "ShowHealing", "ShowItems"};

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (size_t t = 0; t < kTabs; ++t)
      if (auto* toggle = Checkbox(static_cast<int32_t>(t)))
        toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(kTabMembers[t]));
  }
  // Until this has run, Refresh leaves the scroll positions alone; SetData may still be called
  // earlier.
  void OnPanelShow() { started_ = true; }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelTreasureCatalog, false); }

  // Catalogue n: rows n_0 attack, n_1 intelligence, n_2 defence, n_3 healing, n_4 items; each entry shown as the
  // kind its row gives in the draws, an entry that is no row of its kind's tables left out, logged.
  void SetData(int32_t n) {
    namespace lr = game::rules::lottery;
    for (Groups* groups : {&attack_, &intelligence_, &defence_, &healing_, &all_}) groups->clear();
    items_.clear();
    levels_.clear();
    // Indexed by row number, so only rows 0 to 3 may have a kind other than Item; the item row
    // leaves the loop body before this is used.
    Groups* byRow[] = {&attack_, &intelligence_, &defence_, &healing_};
    // Tells a missing row (no value) from a row whose column has no number (0), so an entry with a
    // blank column still counts as present.
    const lr::TableCell cell = [](std::string_view table, int32_t id,
                                  std::string_view column) -> std::optional<int64_t> {
      const auto rows = ui::GlobalStore().GetCsvTable(table);
      if (!rows || !rows->HasRow(std::to_string(id))) return std::nullopt;
      const auto value = rows->GetInt(std::to_string(id), column);
      return value ? int64_t{*value} : 0;
    };
    for (int32_t row = 0; row < lr::kPoolRows; ++row) {
      const std::string key = lr::PoolRowKey(n, row);
      const lr::PoolEntryKind kind = *lr::PoolEntryKindOf(row);
      const auto ids = ui::GlobalStore().GetCsvIntList(kCatalogueTable, key, "itemIDs");
      const auto lvs = ui::GlobalStore().GetCsvIntList(kCatalogueTable, key, "itemLv");
      // A row lacking either list is skipped alone; the other rows are still read.
      if (!ids || !lvs) continue;
      if (ids->size() != lvs->size())
        core::Logger::LogWarning("catalogue " + key + ": itemIDs and itemLv differ in length; the common part shown");
      const size_t count = std::min(ids->size(), lvs->size());
      for (size_t i = 0; i < count; ++i) {
        const int32_t id = (*ids)[i], level = (*lvs)[i];
        if (!lr::EntryResolves(kind, id, cell)) {
          core::Logger::LogError("catalogue " + key + ": entry " + std::to_string(id) +
                                 " is no row of its kind's tables");
          continue;
        }
        if (kind == lr::PoolEntryKind::Item) {
          // Keyed by id, so an item listed twice appears once, with the later level.
          items_[id] = level;
          continue;
        }
        // The key falls as stars rise: 7 stars give 3 and 1 star gives 9, so walking the map in
        // key order visits the highest stars first.
        const int32_t group = CatalogueGroupKey(id, CharInt(id, column::shengXing));
        if (group < 10 - kStarGroups || group > 9) continue;  // a star rank outside 1..7 has no group
        (*byRow[row])[group].push_back(id);
        // A general listed in two rows is drawn twice on the first tab, and both cells show the
        // level read last, since levels_ holds one per id.
        all_[group].push_back(id);
        levels_[id] = level;
      }
    }
    tab_ = 0;
    Refresh();
  }

  // Toggles also report being switched off; that call is ignored, so only the newly chosen tab
  // redraws.
  void SelectTab(int32_t tab, bool on) {
    if (!on || tab < 0 || tab >= kTabs) return;
    tab_ = tab;
    Refresh();
  }
  // Stops at the first tab, as NextTab does at the last; pressing on at the end still rebuilds the
  // tab shown.
  void PrevTab() { SelectTab(std::max(0, tab_ - 1), true); }
  void NextTab() { SelectTab(std::min(kTabs - 1, tab_ + 1), true); }

  // Order matters here: old routines are stopped before the queue is emptied, or a BuildCells
  // chain from the previous tab could go on drawing from the new queue beside the new chain. Grids
  // are cleared before LayOut fills the queue, and the first build pass is scheduled last.
  void Refresh() {
    if (auto* behaviour = dsb()) behaviour->StopAllRoutines();
    pending_.clear();
    if (started_) {
      ResetScroll(GameObjectAt(kGeneralScroll), {0, 0, -5}, 0, -70, 910, 400);
      ResetScroll(GameObjectAt(kItemScroll), {0, 0, -5}, 0, -60, 910, 410);
    }
    const bool itemsTab = tab_ == kItemsTab;
    SetActive(GameObjectAt(kItemScroll), itemsTab);
    SetActive(GameObjectAt(kGeneralScroll), !itemsTab);
    if (auto* sprite = ListItem<engine::ui::UISprite>(sprites, kItemsHiddenSprite))
      SetActive(sprite->gameObject(), !itemsTab);
    // The toggle's receiver leads back through SelectTab to Refresh, so a change made here must
    // not be reported to it.
    if (auto* toggle = Checkbox(tab_)) toggle->Set(true, false);
    // Only the grids of the tab being opened are cleared; the other side's cells stay under their
    // inactive scroll until it is opened again.
    if (itemsTab) {
      ClearGrid(kItemGrid);
    } else {
      // All seven headers are hidden, as the new tab may lack some groups; BuildCells shows a
      // header again when it draws into that group.
      for (int32_t s = 1; s <= kStarGroups; ++s) {
        ClearGrid(static_cast<size_t>(s));
        SetActive(GameObjectAt(kFirstHeader + static_cast<size_t>(s) - 1), false);
      }
      // Tab order differs from row order: tab 2 is defence and tab 3 intelligence.
      LayOut(tab_ == 0 ? all_ : tab_ == 1 ? attack_ : tab_ == 2 ? defence_ : tab_ == 3 ? intelligence_ : healing_);
    }
    cellCount_ = 0;
    if (itemsTab || !pending_.empty())
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("BuildCells", {}, kBuildDelay);
  }

  // The items at once; else one general, the builder called again on the next pass until every group is drawn.
  void BuildCells() {
    if (tab_ == kItemsTab) {
      auto* grid = ListItem<engine::ui::UIGrid>(grids, kItemGrid);
      if (!grid) return;
      int32_t i = 0;
      for (const auto& [id, level] : items_) {
        (void)level;
        // Cells are placed by hand in id order: the eighth (i = 7) goes to column 2, row 1, at x
        // 360, y -190. A cell that can't be created leaves its place empty because i still
        // advances.
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(
                panel::OneCatalogueItem, grid->gameObject(),
                {180.0f * static_cast<float>(i % 5), -190.0f * static_cast<float>(i / 5), -5})) {
          Value arg(id);
          cell->MemberCall("SetItem", std::span<const Value>(&arg, 1));
        }
        ++i;
      }
      return;
    }
    if (pending_.empty()) return;
    // The lowest key is the group with the most stars. No queue in pending_ is ever empty, which
    // std::prev below relies on: groups are only created by adding an id, and a queue is erased
    // once drained.
    auto first = pending_.begin();
    const int32_t group = first->first, stars = 10 - group;
    std::deque<int32_t>& ids = first->second;
    // An unlocked general first (its level reached), else the group's last one, locked.
    const int32_t level = AccountInt(account::level);
    // Unlocked generals keep their list order and locked ones come out from the back. At account
    // level 25, levels 10, 40, 20, 60 are drawn as 10, 20, 60, 40.
    auto unlocked = std::find_if(ids.begin(), ids.end(), [&](int32_t id) { return LevelOf(id) <= level; });
    const bool locked = unlocked == ids.end();
    auto taken = locked ? std::prev(ids.end()) : unlocked;
    const int32_t id = *taken;
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, static_cast<size_t>(stars))) {
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneCatalogueGeneral, grid->gameObject(), {0, 0, -5},
                                                          {0.84f, 0.84f, 1})) {
        // Starting at 10000 keeps the numbers at five digits, so the names sort as text in the
        // order drawn.
        cell->gameObject()->SetName(std::string(kCellNamePrefix) + std::to_string(10000 + cellCount_));
        Value args[] = {Value(id), Value(LevelOf(id)), Value(locked)};
        cell->MemberCall("SetData", args);
      }
      SetActive(GameObjectAt(kFirstHeader + static_cast<size_t>(stars) - 1), true);
      grid->Reposition();
    }
    // Removed even when the grid or cell was missing, so the chain of passes always ends. The ids
    // reference is dead once its group is erased and must not be used after that.
    ids.erase(taken);
    if (ids.empty()) pending_.erase(first);
    ++cellCount_;
    // Scheduled even after the last cell; that extra pass finds pending_ empty and ends the chain.
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("BuildCells", {}, 0);
  }

  int32_t tab() const { return tab_; }

 private:
  engine::ui::UIToggle* Checkbox(int32_t tab) const {
    auto* object = GameObjectAt(kFirstCheckbox + static_cast<size_t>(tab));
    return object ? object->GetComponent<engine::ui::UIToggle>() : nullptr;
  }
  void ClearGrid(size_t index) {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, index))
      app::Global::DestroyChildrenImmediate(grid->gameObject());
  }
  int32_t LevelOf(int32_t id) const {
    auto it = levels_.find(id);
    return it == levels_.end() ? 0 : it->second;
  }

  // Each group's header under the one before, its background as high as its rows; its ids queued to draw.
  void LayOut(const Groups& groups) {
    float y = 0;
    bool first = true;
    for (const auto& [group, ids] : groups) {
      const int32_t stars = 10 - group;
      // Rounds up, so 9 generals take (9 + 3) / 4 = 3 rows.
      const int32_t rows = static_cast<int32_t>((ids.size() + kCellsPerRow - 1) / kCellsPerRow);
      const auto height = static_cast<float>(CatalogueGroupHeight(rows));
      if (auto* header = GameObjectAt(kFirstHeader + static_cast<size_t>(stars) - 1)) {
        header->SetLocalPosition({0, first ? 110.0f : y, 0});
        if (auto* title = header->FindChild("Title"))
          if (auto* label = title->GetComponent<engine::ui::UILabel>())
            label->SetText(Fmt(msg::CATALOGUE_STARS, {std::to_string(stars)}));
      }
      // The group's background, 890 wide and as high as its rows.
      if (auto* background = ListItem<engine::ui::UISprite>(sprites, static_cast<size_t>(stars) - 1))
        background->SetDimensions(890, static_cast<int>(height));
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, static_cast<size_t>(stars)))
        SetActive(grid->gameObject(), true);
      y = (first ? 95.0f : y - 15.0f) - height - 20.0f;
      first = false;
      // The ids are copied, so BuildCells can drain the queue while the tab's group stays whole
      // for the next visit.
      pending_.try_emplace(group, ids.begin(), ids.end());
    }
  }

  Groups attack_, intelligence_, defence_, healing_, all_;
  // The level is stored but not shown; the items tab draws from the ids alone.
  std::map<int32_t, int32_t> items_;   // item id -> level
  std::map<int32_t, int32_t> levels_;  // general id -> "itemLv"
  // Generals of the current tab still to be drawn, under the same keys as Groups; rebuilt by each
  // Refresh.
  std::map<int32_t, std::deque<int32_t>> pending_;
  // cellCount_ counts the general cells drawn since the last Refresh, across all groups, and only
  // serves their names.
  int32_t tab_ = 0, cellCount_ = 0;
  bool started_ = false;
};

// Cells and build passes are called by name through MemberCall and MemberCallDelayed, so SetData,
// SetItem and BuildCells must be bound under exactly the strings used there; a renamed binding
// would still compile.
void RegisterTreasureCatalog() {
  using engine::binding::ClassBinding;
  ClassBinding<OneCatalogueGeneral>(
      ui::RegisterNativePanel<OneCatalogueGeneral>(std::string(panel::OneCatalogueGeneral)))
      .Method("SetData", &OneCatalogueGeneral::SetData);
  // SetItem is bound under two names, and both run the same code.
  ClassBinding<OneDanAnShiItem>(ui::RegisterNativePanel<OneDanAnShiItem>(std::string(panel::OneCatalogueItem)))
      .Method("SetItem", &OneDanAnShiItem::SetItem)
      .Method("_t8ZP", &OneDanAnShiItem::SetItem)
      .Method("OnPanelPress", &OneDanAnShiItem::OnPanelPress);
  // Both aliases lead to the template registered above, so a cell asked for by either name is a
  // OneDanAnShiItem.
  ui::QoScirptBehaviour::AddTemplateAlias("_httb", std::string(panel::OneCatalogueItem));
  ui::QoScirptBehaviour::AddTemplateAlias("OneDanAnShiItem", std::string(panel::OneCatalogueItem));
  using P = PanelTreasureCatalog;
  // The tab members are small wrappers that fix the tab number and pass on the toggle's state;
  // their numbers must match the order of kTabMembers.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelTreasureCatalog)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("SetData", &P::SetData)
      .Method("_FpXJ", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("BuildCells", &P::BuildCells)
      .Method("PrevTab", &P::PrevTab)
      .Method("NextTab", &P::NextTab)
      .Method("Close", &P::Close)
      .Method("ShowAll", [](P& p, bool on) { p.SelectTab(0, on); })
      .Method("ShowAttack", [](P& p, bool on) { p.SelectTab(1, on); })
      .Method("ShowDefence", [](P& p, bool on) { p.SelectTab(2, on); })
      .Method("ShowIntelligence", [](P& p, bool on) { p.SelectTab(3, on); })
      .Method("ShowHealing", [](P& p, bool on) { p.SelectTab(4, on); })
      .Method("ShowItems", [](P& p, bool on) { p.SelectTab(5, on); });
}

}  // namespace game::items
