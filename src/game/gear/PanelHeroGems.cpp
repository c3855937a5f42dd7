// The general gem panel PanelHeroGems: the generals (lineup first), the six gem slots of the shown general with
// their tips, and either the gem summary or the gem bag, from which a loose gem goes into the chosen slot.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/gear/GearKeys.h"
#include "game/gear/GemBag.h"
#include "game/gear/GemSlots.h"
#include "game/gear/PanelRelic.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace gem = rules::gem;

namespace {

// Attribute bonus of each element per point: metal, wood, water, fire, earth.
constexpr int32_t kBonusPerPoint[] = {300, 3000, 10000, 3000, 500};
// The label that shows each element's bonus.
constexpr size_t kBonusLabel[] = {2, 3, 0, 1, 4};
// Positions in the panel's label list: 0 to 4 take the bonuses in the order of kBonusLabel, the
// totals follow from 5 in element order, and 10 takes the set bonus names.
constexpr size_t kFirstTotalLabel = 5, kSetBonusLabel = 10;
// Positions in the panel's object list, read through GameObjectAt. The two scroll entries are
// objects that carry a scroll bar, which Scroll looks up on them.
constexpr size_t kSlotContainer = 0, kGeneralScroll = 1, kSummaryGroup = 3, kBagGroup = 4, kBagScroll = 5,
                 kTipContainer = 6, kDustCell = 7;
constexpr size_t kGeneralGrid = 0, kBagGrid = 1;
// Delays are in the unit of MemberCallDelayed: the first general row comes after kRowDelay, the
// slower refreshes after kRefreshDelay. The radius places the slot views around their container.
constexpr float kRowDelay = 0.5f, kRefreshDelay = 1.0f, kSlotRadius = 140.0f;

// Gives an empty Value when the store has no gems yet, so users test IsMap before they read it.
Value StoneStore() {
  return ui::GlobalStore().GetObject(protocol::store::StoneMap, Value());
}
// A uid that is not in the store gives an empty Value. OnInlayResult passes that on to the slot
// view as it is.
Value StoneRecord(int32_t uid) {
  Value store = StoneStore();
  const Value* r = store.IsMap() ? store.AsMap().Get(uid) : nullptr;
  return r ? *r : Value();
}
// Map entries are keyed by the decimal text of their number, so entry 12 is read under "12"; an
// absent entry counts as 0.
int32_t Entry(const net::DynNetObject& record, std::string_view map, int32_t entry) {
  return record.GetMapInt(map, std::to_string(entry), 0);
}

}  // namespace

// Two lists fill step by step: general rows one per delayed call from pending_, bag rows one page
// at a time from bag_. The selected general lives in the global store, while shown_ is the one
// this panel displays. Clicks on gems only send a request; the slot and the bag change when
// OnInlayResult arrives. Gems removed elsewhere come in through OnGemsRemoved, which keeps them
// out of the bag for a while.
class PanelHeroGems : public ui::PanelBase {
 public:
  void OnPanelShow() {
    // The rows of an earlier showing are destroyed before the list is built again. The handles and
    // the row count that belong to them are reset below, before the first delayed row call can
    // run.
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kGeneralGrid))
      app::Global::DestroyChildren(grid->gameObject());
    slotViews_.clear();
    pending_ = GeneralsBySortKey();
    // A stored selection of 0 means that no general was chosen yet. The lowest sort key, so the
    // strongest general of the line-up if there is one, then becomes the selection.
    if (Selected() == 0 && !pending_.empty())
      if (auto* first = net::AsRecord(pending_.begin()->second))
        ui::GlobalStore().SetInt(store::selectedPartnerId, first->GetInt("partnerId", 0));
    rows_.clear();
    rowCount_ = 0;
    if (auto* b = dsb()) {
      // The calls are made by method name, so these strings must match the names bound in
      // RegisterGearPanels.
      b->MemberCallDelayed("AddNextGeneralRow", {}, kRowDelay);
      b->MemberCallDelayed("Refresh", {}, kRefreshDelay);
      b->MemberCallDelayed("RefreshDustBalance", {}, kRefreshDelay);
    }
    FillSlotViews();
    // BuildBag walks the lists that SortLists fills from the store, so the sort has to come first.
    SortLists(false);
    BuildBag();
    ShowSummary(true);
  }
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    const std::string_view pictures[] = {image::background, image::midStar, image::midStarShadow};
    // Picture i goes into texture i; the order of the array is the order of the panel's texture
    // list.
    for (size_t i = 0; i < std::size(pictures); ++i)
      boot::QoResourceManager::LoadImage(image::folder, pictures[i], ListItem<engine::ui::UITexture>(texs, i));
    // The cell must exist before RefreshDustBalance runs at the end of this method, because that
    // call fills it through the handle and does nothing without it.
    if (auto* holder = GameObjectAt(kDustCell))
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, holder, {0, 0, 0}))
        dustCell_ = engine::Handle<ui::QoScirptBehaviour>(cell);
    FillSlotViews();
    AddNextGeneralRow();
    RefreshGeneralHints();
    Refresh();
    RefreshDustBalance();
    ShowSummary(true);
  }
  // The gems are drawn at once and the summary follows after the delay. Open tips are closed
  // because they may describe a gem of the general shown before.
  void Refresh() {
    ShowGeneralGems(shown_);
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshSummary", {}, kRefreshDelay);
    HideGemTips();
  }
  void OnPanelTick(float) {
    // Runs each tick. Near the end of the bag, from 0.9 on, the next page is loaded; LoadMoreRows
    // first moves the bar back to 0.8, below this limit, so that one approach to the end does not
    // load page after page.
    auto* bar = Scroll(kBagScroll);
    if (bar && bar->value() >= 0.9f && more_) LoadMoreRows();
  }

  // ---- generals ----
  void AddNextGeneralRow() {
    // Makes one row per call and posts itself again, which spreads the cost of a long list. The
    // chain ends with the call that finds pending_ empty, and that call settles the scroll bar for
    // the last time.
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kGeneralGrid);
    if (!grid) return;
    if (pending_.empty()) {
      SettleGeneralScroll();
      return;
    }
    // The binding copies key and record out of the map, so both stay valid after the erase on the
    // next line.
    auto [sortKey, record] = *pending_.begin();
    pending_.erase(pending_.begin());
    auto* r = net::AsRecord(record);
    const int32_t id = r ? r->GetInt("partnerId", 0) : 0;
    if (auto* cell = MakeGeneralCell(grid->gameObject(), sortKey, record)) {
      // Only the first cell of an id is kept for later calls, while rowCount_ counts every cell
      // that was made.
      if (!rows_.count(id)) rows_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
      ++rowCount_;
    }
    grid->Reposition();
    // The first row is shown provisionally, and the selected general replaces it when its row
    // arrives. With 7 selected and rows 3, 5, 7, shown_ is 3 until the third row sets it to 7 and
    // refreshes. Rows that are not selected never trigger a refresh here.
    if (shown_ == 0 || (id == Selected() && shown_ != id)) {
      shown_ = id;
      if (id == Selected()) Refresh();
    }
    // Counts from 1 and is taken after the increment, so it is the position of the row just made.
    if (id == Selected()) selectedRow_ = rowCount_;
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextGeneralRow", {}, 0);
    if (rowCount_ > 4) SettleGeneralScroll();
  }
  // A handle outlives its cell and then gives null, so each row is tested before the call.
  void RefreshGeneralHints() {
    for (auto& [id, row] : rows_)
      if (auto* cell = row.Get()) cell->MemberCall("RefreshGemDot");
  }
  void SelectGeneral(int32_t id) {
    // The stored selection changes only for a general whose row has been made; the panel shows the
    // given id in either case.
    if (id != Selected() && rows_.count(id)) ui::GlobalStore().SetInt(store::selectedPartnerId, id);
    shown_ = id;
    Refresh();
  }
  void ShowGeneralGems(int32_t id) {
    auto* container = GameObjectAt(kSlotContainer);
    // Stops unless there is a view for each child of the container and the general is known, since
    // the worn gems are drawn by view index.
    if (!container || slotViews_.size() < container->children().size() || !generals::General(id)) return;
    ShowWornGems(slotViews_, id);
    // The remembered general's row runs its hints (the last row when it lies past the end).
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kGeneralGrid);
        grid && !grid->gameObject()->children().empty()) {
      const auto& children = grid->gameObject()->children();
      // Turns the row number, which counts from 1, into an index. With six children, 0 gives index
      // 0, 3 gives index 2 and 9 gives index 5. The clamp needs at least one child, which the
      // condition above ensures.
      const size_t at = std::clamp<size_t>(static_cast<size_t>(std::max(selectedRow_, 1)), 1, children.size()) - 1;
      if (auto* row = children[at]->GetComponent<ui::QoScirptBehaviour>()) {
        // The row receives this panel's script as a weak reference, together with the id, so that
        // it can call back.
        Value args[] = {Value::Weak(dsb()), Value(id)};
        row->MemberCall("RefreshHints", args);
      }
    }
  }
  void RefreshSummary() {
    auto* r = generals::General(shown_);
    if (!r) return;
    auto& g = ui::GlobalStore();
    for (size_t e = 0; e < gem::kElements.size(); ++e) {
      // Each element has one total in the general's entries, and both labels come from it. A total
      // of 4 for the first element shows 4 * 300 = 1200 on label 2 and "x4" on label 5.
      const int32_t total = Entry(*r, gem::kGeneralEntries, gem::kFirstTotalEntry + static_cast<int32_t>(e));
      SetLabel(kBonusLabel[e], g.GetMsg(msg::elementAttribute[e]) + std::to_string(total * kBonusPerPoint[e]));
      SetLabel(kFirstTotalLabel + e, "x" + std::to_string(total));
    }
    std::string names;
    for (int32_t n = 0; n < gem::kBonusEntries; ++n) {
      // The bonus entries are filled from the front, so the first 0 ends the list; the separator
      // left by the last name is dropped there.
      const int32_t buff = Entry(*r, gem::kGeneralEntries, gem::kFirstBonusEntry + n);
      if (buff == 0) {
        if (!names.empty()) names.pop_back();
        break;
      }
      names += g.GetCsvString(gem::ST_Buff, std::to_string(buff), "name") + ";";
    }
    SetLabel(kSetBonusLabel, names);
  }
  void RefreshDustBalance() {
    auto account = generals::Account();
    // Without an account the balance is shown as 0 rather than left at its old value.
    const int32_t dust = account ? account->GetMapInt(gem::kAccountEntries, gem::kDustEntry, 0) : 0;
    if (auto* cell = dustCell_.Get()) {
      Value args[] = {Value(gem::kDustItem), Value(dust), Value(0)};
      cell->MemberCall("SetData", args);
    }
  }

  // ---- slots and tips ----
  void OnSlotClick(int32_t itemId, int32_t slot, const Value& record) {
    // A slot that holds a gem opens or closes its tip and leaves the bag alone. Only an empty slot
    // goes on to become the target for a gem from the bag.
    if (itemId != 0 && net::AsRecord(record)) {
      ToggleGemTip(slot, record);
      return;
    }
    // Read before the switch below, so that only a bag just opened is scrolled to its start;
    // choosing another slot keeps the scroll position. The scroll has to follow ShowSummary,
    // because ScrollBagTo ignores a hidden bag.
    const bool wasBag = GameObjectAt(kBagGroup) && GameObjectAt(kBagGroup)->activeSelf();
    ShowSummary(false);
    if (!wasBag) ScrollBagTo(0.01f);
    // Held from 0 and kept inside the slots; the requests to the server add 1.
    selectedSlot_ = std::clamp(slot, 0, gem::kSlots - 1);
    for (size_t i = 0; i < slotViews_.size(); ++i)
      if (auto* v = slotViews_[i].Get()) {
        // Every view gets a frame, not just the chosen one, which also clears the mark of the slot
        // chosen before.
        Value name(std::string(static_cast<int32_t>(i) == selectedSlot_ ? frame::selected : frame::normal));
        v->MemberCall("SetFrame", std::span<const Value>(&name, 1));
      }
  }
  void ToggleGemTip(int32_t slot, const Value& record) {
    auto* container = GameObjectAt(kTipContainer);
    if (!container) return;
    const auto tips = container->children();
    // The slot is an index from 0 into the tips, which therefore have to stand in slot order under
    // their container.
    if (slot < 0 || slot >= static_cast<int32_t>(tips.size())) return;
    auto* tip = tips[static_cast<size_t>(slot)];
    // A second click on the same slot closes its tip and changes nothing else.
    if (tip->activeSelf()) {
      tip->SetActive(false);
      return;
    }
    // Closing all tips first leaves at most one open. Its record is kept because the take-off
    // button passes no argument and TakeOffShownGem reads it from tipRecord_.
    HideGemTips();
    tip->SetActive(true);
    tipRecord_ = record;
    FillTip(*tip, record);
  }
  void HideGemTips() {
    if (auto* container = GameObjectAt(kTipContainer))
      for (auto* tip : container->children()) tip->SetActive(false);
  }
  // The take-off button of the shown tip.
  void TakeOffShownGem() { TakeOffGem(tipRecord_); }
  void TakeOffGem(const Value& record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    generals::CallProcessNetwork("SendInlayGem", {Value(0), Value(shown_), Value(selectedSlot_ + 1),
                                                  Value(r->GetInt(gem::field::instanceId, 0))});
  }
  void OnGemRowClick(int32_t kind, const Value& record, int32_t uid) {
    (void)kind;
    auto* r = net::AsRecord(record);
    if (!r) return;
    clickedRowUid_ = uid;
    // Sends the same four values as TakeOffGem, with 1 instead of 0 in front. The slot counts from
    // 1 on the wire, so index 2 goes out as 3. Nothing is moved here; the answer comes back
    // through OnInlayResult.
    generals::CallProcessNetwork("SendInlayGem", {Value(1), Value(shown_), Value(selectedSlot_ + 1),
                                                  Value(r->GetInt(gem::field::instanceId, 0))});
  }
  // A gem chosen outside the bag (a material row) is marked in it: its row alone shows the selection mark.
  void SelectGem(const Value& record) {
    auto* r = net::AsRecord(record);
    // A value that is not a record gives uid 0, which matches no row and so removes the mark from
    // all of them.
    const int32_t uid = r ? r->GetInt(gem::field::instanceId, 0) : 0;
    for (auto& [rowUid, handle] : bagRows_)
      if (auto* row = handle.Get()) {
        const Value on(uid != 0 && rowUid == uid);
        row->MemberCall("ShowSelected", std::span<const Value>(&on, 1));
      }
  }
  void OnInlayResult(int32_t pos, int32_t mode, int32_t uid, int32_t partnerId) {
    (void)partnerId;
    auto* container = GameObjectAt(kSlotContainer);
    // The position counts from 1, as in the request. An answer that names no existing slot is
    // dropped before it touches the bag.
    if (!container || pos < 1 || pos > static_cast<int32_t>(container->children().size())) return;
    auto* view = container->children()[static_cast<size_t>(pos - 1)]->GetComponent<ui::QoScirptBehaviour>();
    if (!view) return;
    Value args[] = {Value(mode), StoneRecord(uid)};
    view->MemberCall("SetData", args);
    // A gem taken out needs a row again, so the lists are sorted and the bag is rebuilt. In the
    // other branch the gem has just left the bag: hiding its one row is enough and the loaded
    // pages stay.
    if (mode == 0) {
      SortLists(false);
      BuildBag();
      HideGemTips();
    } else if (clickedRowUid_ >= 0) {
      SortLists(false);
      auto it = bagRows_.find(uid);
      if (it != bagRows_.end())
        if (auto* row = it->second.Get()) row->gameObject()->SetActive(false);
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kBagGrid)) grid->Reposition();
      ScrollBagTo(0.01f);
    }
    clickedRowUid_ = 0;
    ShowSummary(true);
    if (auto* b = dsb()) {
      // The summary and the dots on the general rows follow after the delay, in contrast to the
      // slot view, which is already up to date.
      b->MemberCallDelayed("RefreshSummary", {}, kRefreshDelay);
      b->MemberCallDelayed("RefreshGeneralHints", {}, kRefreshDelay);
    }
  }
  // The steps have to run in this order: the sort takes the lists from the store at 1.5, the build
  // at 2.0 drops the hidden uids from them, and only at 3.0 is the hidden list emptied. Clearing
  // it earlier would let gems still in the store come back as rows. An entry that is no number is
  // kept as 0.
  void OnGemsRemoved(const Value& uids) {
    hidden_.clear();
    if (uids.IsList())
      for (const Value& v : uids.AsList()) hidden_.push_back(net::DynNetObject::ToInt(v).value_or(0));
    if (auto* b = dsb()) {
      b->MemberCallDelayed("SortLists", {Value(false)}, 1.5f);
      b->MemberCallDelayed("BuildBag", {}, 2.0f);
      b->MemberCallDelayed("ClearHiddenList", {}, 3.0f);
    }
  }
  void ClearHiddenList() { hidden_.clear(); }

  // ---- the bag ----
  void SortLists(bool ascending) { bag_.SortLists(StoneStore(), ascending); }
  // Starts over with the first page. The bag's own lists stay sorted as they are; only rows,
  // counters and hidden gems are dealt with here.
  void BuildBag() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kBagGrid);
    if (!grid) return;
    Value store = StoneStore();
    // The old rows must be gone before new ones are laid out, or the grid would give them places
    // too.
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    bagRows_.clear();
    created_ = 0;
    more_ = false;
    // Gems just removed stay out until the hidden list is cleared.
    if (!hidden_.empty()) {
      // The uids are collected first and removed after the loop, because removing them inside it
      // would change the lists being walked. Only gems that are in the store and not worn are
      // taken.
      std::vector<int32_t> gone;
      for (const auto& [k, list] : bag_.Current())
        for (int32_t uid : list)
          if (std::find(hidden_.begin(), hidden_.end(), uid) != hidden_.end() && IsLoose(store, uid))
            gone.push_back(uid);
      bag_.Remove(gone);
    }
    for (const auto& [k, list] : bag_.Current()) {
      for (int32_t uid : list) {
        // MakeRow counts created_, so a uid without a record uses up no place on the page. The
        // flag is set only when another uid follows a full page: a bag of exactly one page leaves
        // more_ false. The inner break leaves one list, the test after it leaves them all.
        if (created_ >= gem::kPageSize) {
          more_ = true;
          break;
        }
        MakeRow(*grid, store, uid, k);
      }
      if (more_) break;
    }
    grid->Reposition();
    ScrollBagTo(0.01f);
  }
  void LoadMoreRows() {
    if (!more_) return;
    // Cleared before the work, so it is true afterwards only if rows are still missing.
    more_ = false;
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kBagGrid);
    if (!grid) return;
    ScrollBagTo(0.8f);
    // Counts the rows of this page alone, not those already in the grid.
    created_ = 0;
    Value store = StoneStore();
    size_t total = 0;
    for (const auto& [k, list] : bag_.Current()) {
      // The sum needs every list, so a full page ends only the inner loop and the outer one runs
      // on.
      total += list.size();
      for (int32_t uid : list) {
        if (created_ >= gem::kPageSize) break;
        // Rows of earlier pages are recognised by their uid. The walk starts from the front each
        // time and makes its first row where the last page stopped.
        if (bagRows_.count(uid)) continue;
        MakeRow(*grid, store, uid, k);
      }
    }
    // With 50 gems in the lists and 40 rows made, another page is still due.
    if (bagRows_.size() < total) {
      more_ = true;
      ScrollBagTo(0.8f);
    }
    grid->Reposition();
  }
  void ShowTab(int32_t tab) {
    // A tab other than 0 has to be accepted by the bag; if it is refused, marks and rows stay as
    // they are. Tab 0, the whole bag, is set without that test.
    if (tab != 0 && !bag_.SetTab(tab)) return;
    if (tab == 0) bag_.SetTab(0);
    ShowTabMarks();
    BuildBag();
  }
  void ShowTabMarks() {
    // Exactly the mark of the current tab is switched on, so the sprites have to stand in tab
    // order.
    for (int32_t i = 0; i < GemBag::kTabs; ++i)
      if (auto* s = ListItem<engine::ui::UISprite>(sprites, static_cast<size_t>(i)))
        s->gameObject()->SetActive(i == bag_.tab());
  }

  // ---- other panels ----
  void OpenPanel(std::string_view panel, float z, bool popup) {
    auto* opened = generals::ShowOn(popup ? home::PopLayer() : home::MainLayer(), panel, {0, 0, z});
    HideGemTips();
    // A pop-up leaves this panel visible below it, and a panel that could not be opened must not
    // hide this one; both stop here.
    if (!opened || popup) return;
    if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelTopBar)) {
      Value name{std::string(panel)};
      top->MemberCall("SetData", std::span<const Value>(&name, 1));
    }
    // The opened panel takes the screen; it brings this one back when it is removed.
    if (auto* b = dsb()) b->StopAllRoutines();
    // Hidden rather than closed, so its rows and its state are still there when it returns.
    if (auto* self = gameObject()) self->SetActive(false);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelHeroGems, false); }

  // What the road and its checks read.
  int32_t shownPartnerId() const { return shown_; }
  int32_t bagRowCount() const { return static_cast<int32_t>(bagRows_.size()); }
  bool hasMore() const { return more_; }

 private:
  static int32_t Selected() { return ui::GlobalStore().GetInt(store::selectedPartnerId, 0); }
  // Loose means present in the store with no wearer. An absent partner field reads as 0 and counts
  // as loose, while an unknown uid does not.
  static bool IsLoose(const Value& store, int32_t uid) {
    const Value* r = store.IsMap() ? store.AsMap().Get(uid) : nullptr;
    auto* stone = r ? net::AsRecord(*r) : nullptr;
    return stone && stone->GetInt(gem::field::partnerId, 0) == 0;
  }
  int32_t WornCount(int32_t id) const {
    int32_t n = 0;
    Value store = StoneStore();
    if (store.IsMap())
      for (const auto& [uid, record] : store.AsMap())
        if (auto* r = net::AsRecord(record); r && r->GetInt(gem::field::partnerId, 0) == id) ++n;
    return n;
  }
  // Null when either the object or the scroll bar on it is missing; callers test for it.
  engine::ui::UIScrollBar* Scroll(size_t index) const {
    auto* o = GameObjectAt(index);
    return o ? o->GetComponent<engine::ui::UIScrollBar>() : nullptr;
  }
  // The bag's scroll bar moves the list only while the bag is shown: a hidden list has no extent to scroll.
  void ScrollBagTo(float value) {
    auto* group = GameObjectAt(kBagGroup);
    if (!group || !group->activeInHierarchy()) return;
    if (auto* bar = Scroll(kBagScroll)) bar->SetValue(value);
  }
  void FillSlotViews() {
    // Called from both the init and the show, and builds the views only while none are held.
    // OnPanelShow empties the list first so that the handles are read anew from the container.
    if (slotViews_.empty()) slotViews_ = SlotViews(GameObjectAt(kSlotContainer), gem::kSlots, kSlotRadius);
  }
  // Summary and bag exclude each other; the bag's active state also tells OnSlotClick which of
  // them was open.
  void ShowSummary(bool summary) {
    if (auto* s = GameObjectAt(kSummaryGroup)) s->SetActive(summary);
    if (auto* b = GameObjectAt(kBagGroup)) b->SetActive(!summary);
  }
  void SettleGeneralScroll() {
    auto* bar = Scroll(kGeneralScroll);
    // Up to four rows need no scrolling. Beyond that, selected row 6 of 10 sets the bar to 0.6,
    // while a selection among the first four sets it to 0.
    if (!bar || rowCount_ < 5) return;
    bar->SetValue(selectedRow_ > 4 ? static_cast<float>(selectedRow_) / static_cast<float>(rowCount_) : 0.0f);
  }
  void MakeRow(engine::ui::UIGrid& grid, const Value& store, int32_t uid, int32_t sortKey) {
    const Value* record = store.IsMap() ? store.AsMap().Get(uid) : nullptr;
    auto* stone = record ? net::AsRecord(*record) : nullptr;
    // A uid whose record has left the store makes no row and is not counted.
    if (!stone) return;
    auto* row = ui::QoScirptBehaviour::NewInstance(key::OneGemRow, grid.gameObject(), {0, 0, 0});
    if (!row) return;
    Value args[] = {Value(stone->GetInt(gem::field::itemId, 0)), *record};
    row->MemberCall("SetData", args);
    row->gameObject()->SetName(gem::RowName(sortKey));
    // This entry is what keeps LoadMoreRows from making the same row twice and lets OnInlayResult
    // find the row to hide.
    bagRows_[uid] = engine::Handle<ui::QoScirptBehaviour>(row);
    ++created_;
    grid.Reposition();
  }
  void FillTip(engine::GameObject& tip, const Value& record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    const int32_t kind = r->GetInt(gem::field::itemId, 0);
    std::string amounts;
    auto& g = ui::GlobalStore();
    for (size_t e = 0; e < gem::kElements.size(); ++e) {
      const int32_t v = r->GetInt(gem::kElements[e], 0);
      // Elements without points are left out, and two spaces go before each entry but the first:
      // points 3, 0, 2 give the first name with "x3", two spaces, then the third name with "x2".
      if (v > 0) amounts += (amounts.empty() ? "" : "  ") + g.GetMsg(msg::elementName[e]) + "x" + std::to_string(v);
    }
    if (auto* name = tip.FindChild("Name"))
      if (auto* l = name->GetComponent<engine::ui::UILabel>())
        l->SetText(g.GetCsvString("ST_Item", std::to_string(kind), "name"));
    if (auto* text = tip.FindChild("Amounts"))
      if (auto* l = text->GetComponent<engine::ui::UILabel>()) l->SetText(amounts);
  }

  // Generals still waiting for a row, in list order; each AddNextGeneralRow takes the first.
  std::map<int32_t, Value> pending_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> slotViews_;
  // Rows made so far by gem uid, over all loaded pages; the size is compared with the lists to see
  // whether more remain.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> bagRows_;
  engine::Handle<ui::QoScirptBehaviour> dustCell_;
  GemBag bag_;
  // Uids that BuildBag leaves out until ClearHiddenList runs.
  std::vector<int32_t> hidden_;
  Value tipRecord_;
  // shown_ is 0 until a general is displayed. selectedRow_ counts from 1 with 0 for none,
  // selectedSlot_ counts from 0, and created_ covers only the page being built.
  int32_t shown_ = 0, selectedRow_ = 0, rowCount_ = 0, selectedSlot_ = 0, clickedRowUid_ = -1, created_ = 0;
  bool more_ = false;
};

// Declared here without a header, so a changed signature has to be changed here as well.
void RegisterGemCells();
void RegisterEquipPopups();
void RegisterGemPanels();
void RegisterEquipMaterials();

void RegisterSoulPanels();
void RegisterAwakenPanels();
void RegisterTallyPanels();
void RegisterRelicCatalogue();

// The single entry point for the gear panels: it runs the other register functions, then binds the
// gem panel itself.
void RegisterGearPanels() {
  RegisterRelicPanels();
  RegisterSoulPanels();
  RegisterAwakenPanels();
  RegisterTallyPanels();
  RegisterRelicCatalogue();
  RegisterGemCells();
  RegisterGemPanels();
  RegisterEquipPopups();
  RegisterEquipMaterials();
  using P = PanelHeroGems;
  // The names below are what delayed calls and other scripts use. Renaming a bound string breaks
  // calls such as the delayed "AddNextGeneralRow" or "SortLists" without a compile error. Two
  // names lead to the take-off button's method, and the element tabs 1 to 5 follow the order
  // metal, wood, water, fire, earth.
  engine::binding::ClassBinding<P> gems(ui::RegisterNativePanel<P>(std::string(key::PanelHeroGems)));
  gems.Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("Refresh", &P::Refresh)
      .Method("AddNextGeneralRow", &P::AddNextGeneralRow)
      .Method("RefreshGeneralHints", &P::RefreshGeneralHints)
      .Method("SelectGeneral", &P::SelectGeneral)
      .Method("ShowGeneralGems", &P::ShowGeneralGems)
      .Method("RefreshSummary", &P::RefreshSummary)
      .Method("RefreshDustBalance", &P::RefreshDustBalance)
      .Method("OnSlotClick", &P::OnSlotClick)
      .Method("ToggleGemTip", &P::ToggleGemTip)
      .Method("HideGemTips", &P::HideGemTips)
      .Method("TakeOffGem", &P::TakeOffGem)
      .Method("TakeOffShownGem", &P::TakeOffShownGem)
      .Method("TakeOff", &P::TakeOffShownGem)
      .Method("OnGemRowClick", &P::OnGemRowClick)
      .Method("SelectGem", &P::SelectGem)
      .Method("OnInlayResult", &P::OnInlayResult)
      .Method("OnGemsRemoved", &P::OnGemsRemoved)
      .Method("ClearHiddenList", &P::ClearHiddenList)
      .Method("SortLists", &P::SortLists)
      .Method("BuildBag", &P::BuildBag)
      .Method("LoadMoreRows", &P::LoadMoreRows)
      .Method("ShowTabMarks", &P::ShowTabMarks)
      .Method("ShowAllTab", [](P& p) { p.ShowTab(0); })
      .Method("ShowMetalTab", [](P& p) { p.ShowTab(1); })
      .Method("ShowWoodTab", [](P& p) { p.ShowTab(2); })
      .Method("ShowWaterTab", [](P& p) { p.ShowTab(3); })
      .Method("ShowFireTab", [](P& p) { p.ShowTab(4); })
      .Method("ShowEarthTab", [](P& p) { p.ShowTab(5); })
      .Method("OpenRules", [](P& p) { p.OpenPanel(key::PanelGemRules, -150, true); })
      .Method("OpenCompose", [](P& p) { p.OpenPanel(key::PanelGemCompose, -450, false); })
      .Method("OpenRefine", [](P& p) { p.OpenPanel(key::PanelGemRefine, -450, false); })
      .Method("OpenDecompose", [](P& p) { p.OpenPanel(key::PanelGemDecompose, -550, false); })
      .Method("Close", &P::Close)
      .Method("shownPartnerId", &P::shownPartnerId)
      .Method("bagRowCount", &P::bagRowCount)
      .Method("hasMore", &P::hasMore);
}

}  // namespace game::gear
