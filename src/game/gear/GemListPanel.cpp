// The gem lists' builds, page walks and tabs.
#include "game/gear/GemListPanel.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "game/gear/GearKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace gem = rules::gem;

namespace {
// Sprites 2..7 mark the tabs.
constexpr size_t kFirstTabSprite = 2;
}  // namespace

// Turns the sorted uids into grid rows. Build refreshes the kind cells, takes out removed rows,
// then runs Walk and AfterWalk and lays the grid out; LoadMoreRows repeats the walk, which passes
// the rows already made and goes on to new ones. The maps hold only uids, so each walk reads the
// records from the store again. Build does not sort, so SortLists has to run first when the store
// has changed. Derived panels steer the walk through Skips, IsChosen, Walked and AfterWalk.
Value GemListPanel::Store() {
  return ui::GlobalStore().GetObject(protocol::store::StoneMap, Value());
}
Value GemListPanel::StoneOf(const Value& store, int32_t uid) {
  const Value* r = store.IsMap() ? store.AsMap().Get(uid) : nullptr;
  return r ? *r : Value();
}
engine::ui::UIGrid* GemListPanel::Grid(size_t index) const {
  return ListItem<engine::ui::UIGrid>(grids, index);
}
engine::ui::UIScrollBar* GemListPanel::ScrollBar() const {
  auto* o = GameObjectAt(flags_.scrollObject);
  return o ? o->GetComponent<engine::ui::UIScrollBar>() : nullptr;
}
float GemListPanel::BarValue() const {
  auto* bar = ScrollBar();
  return bar ? bar->value() : 0;
}
void GemListPanel::ScrollTo(float value) {
  auto* bar = ScrollBar();
  // A bar that is hidden, itself or through a parent, is left alone.
  if (bar && bar->gameObject()->activeInHierarchy()) bar->SetValue(value);
}
ui::QoScirptBehaviour* GemListPanel::RowOf(int32_t uid) const {
  auto it = rows_.find(uid);
  return it == rows_.end() ? nullptr : it->second.Get();
}

// A kind of quality 5 counts the loose gems of quality 4.
int32_t GemListPanel::CountMaterials(int32_t kind) const {
  return bag_.CountOfQuality(KindQuality(kind) - 1);
}
int32_t GemListPanel::CountKind(int32_t kind) const {
  return bag_.CountOfQuality(KindQuality(kind));
}

void GemListPanel::FillCell(ui::QoScirptBehaviour& cell, int32_t kind) {
  if (flags_.materialCounts) {
    Value args[] = {Value(kind), Value(CountMaterials(kind))};
    cell.MemberCall("SetData", args);
  } else {
    Value args[] = {Value(kind), Value(CountKind(kind))};
    cell.MemberCall("SetCount", args);
  }
}

void GemListPanel::Build(bool byTab) {
  auto* kinds = Grid(kKindGrid);
  auto* list = Grid(kRowGrid);
  if (!list) return;
  if (kinds) {
    const auto children = kinds->gameObject()->children().Copy();  // cells are added below
    for (int32_t i = 0; i < flags_.kinds; ++i) {
      ui::QoScirptBehaviour* cell = nullptr;
      if (static_cast<size_t>(i) < children.size())
        cell = children[static_cast<size_t>(i)]->GetComponent<ui::QoScirptBehaviour>();
      if (!cell) cell = ui::QoScirptBehaviour::NewInstance(key::OneGemKindCell, kinds->gameObject(), {0, 0, 0});
      if (!cell) continue;
      FillCell(*cell, flags_.firstKind + i);
      // Handles are added only until there is one per kind, so later builds add no duplicates and
      // cell i keeps standing for the first kind plus i.
      if (cells_.size() < static_cast<size_t>(flags_.kinds))
        cells_.push_back(engine::Handle<ui::QoScirptBehaviour>(cell));
    }
    kinds->Reposition();
  }
  // A panel may hold its removals back during tab builds; the uids then wait in removed_ for a
  // build not started by a tab.
  if (!removed_.empty() && (!byTab || flags_.removeOnTabBuild)) {
    for (int32_t uid : removed_) {
      auto it = rows_.find(uid);
      if (it == rows_.end()) continue;
      // Hidden at once: the grid lays out the rest before the row goes at the end of the frame.
      if (auto* row = it->second.Get()) {
        row->gameObject()->SetActive(false);
        engine::Destroy(row->gameObject());
      }
      rows_.erase(it);
    }
    list->Reposition();
  }
  // An element map lacks some gems, and the walk shows only rows it meets, so all rows are hidden
  // first.
  if (bag_.tab() != 0)
    for (auto& [uid, row] : rows_)
      if (auto* r = row.Get()) r->gameObject()->SetActive(false);
  Walk();
  AfterWalk();
  list->Reposition();
  ScrollTo(0.001f);
}

// Starts at the front of the map each time. Rows that exist are shown and renamed for free; only
// new ones count towards the page.
void GemListPanel::Walk() {
  auto* list = Grid(kRowGrid);
  if (!list) return;
  const Value store = Store();
  created_ = 0;
  more_ = false;
  for (const auto& [sortKey, uids] : bag_.Current()) {
    for (int32_t uid : uids) {
      const Value record = StoneOf(store, uid);
      auto* stone = net::AsRecord(record);
      if (!stone) continue;
      // Tested before a row is made, so a skipped gem takes nothing from the page.
      if (Skips(*stone)) {
        if (auto* row = RowOf(uid)) row->gameObject()->SetActive(false);
        continue;
      }
      auto* row = RowOf(uid);
      if (!row) {
        if (created_ >= gem::kPageSize) {
          // Set only when one more row is really needed, so a list that ends exactly at the page
          // size reports no more.
          more_ = true;
          return;
        }
        row = ui::QoScirptBehaviour::NewInstance(key::OneGemRow, list->gameObject(), {0, 0, 0});
        if (!row) continue;
        Value args[] = {Value(stone->GetInt(gem::field::itemId, 0)), record};
        row->MemberCall("SetStone", args);
        rows_[uid] = engine::Handle<ui::QoScirptBehaviour>(row);
        ++created_;
      }
      row->gameObject()->SetActive(true);
      // The chosen name is not saved through KeepName, so the row can still return to its last
      // sort name.
      if (IsChosen(uid)) {
        row->gameObject()->SetName(std::string(gem::kChosenRowName));
      } else {
        row->gameObject()->SetName(gem::RowName(sortKey));
        Value keep(true);
        row->MemberCall("KeepName", std::span<const Value>(&keep, 1));
      }
      Walked(record);
    }
  }
}

void GemListPanel::LoadMoreRows() {
  if (!more_) return;
  more_ = false;
  // Moves the bar below the 0.9 at which OnPanelTick loads, so one pull to the end does not load
  // page after page.
  ScrollTo(0.8f);
  Walk();
  AfterWalk();
  auto* list = Grid(kRowGrid);
  if (more_ && list) {
    list->Reposition();
    ScrollTo(0.8f);
  }
  if (list) list->Reposition();
}

void GemListPanel::ShowTab(int32_t tab) {
  // The result is ignored for tab 0, which rebuilds even when current; for the others a repeated
  // or out-of-range tab stops here.
  if (tab == 0)
    bag_.SetTab(0);
  else if (!bag_.SetTab(tab))
    return;
  ShowTabMarks();
  Build(true);
}

void GemListPanel::ShowTabMarks() {
  for (int32_t t = 0; t < GemBag::kTabs; ++t)
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, kFirstTabSprite + static_cast<size_t>(t)))
      s->gameObject()->SetActive(t == bag_.tab());
}

}  // namespace game::gear
