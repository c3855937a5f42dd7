// The gem list of the compose and decompose panels: the six sorted maps, rows made lazily a page at a time and
// kept across tabs and builds, named so the grid orders them, the kind cells above, and the removals of a reply.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "game/gear/GemBag.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"

namespace ui {
class QoScirptBehaviour;
}
namespace engine::ui {
class UIGrid;
class UIScrollBar;
}  // namespace engine::ui

namespace game::gear {

class GemListPanel : public ui::PanelBase {
 public:
  static constexpr size_t kKindGrid = 0, kRowGrid = 1;

  // What differs between the panels that list gems.
  struct Flags {
    int32_t kinds = 10;           // kind cells
    int32_t firstKind = 4250;     // the first cell's kind
    bool materialCounts = false;  // cells count the gems one quality below (compose targets)
    size_t scrollObject = 0;      // the scroll bar's game object
    bool removeOnTabBuild = true;
  };

  void SortLists(bool ascending) { bag_.SortLists(Store(), ascending); }
  void OnPanelTick(float) {
    auto* bar = ScrollBar();
    if (bar && BarValue() >= 0.9f && more_) LoadMoreRows();
  }
  // Tab 0 always rebuilds; an element tab only when it is not already current.
  void ShowTab(int32_t tab);
  void LoadMoreRows();
  // Counts from the last sort for a kind cell: the loose gems one quality below the kind (a compose target's
  // materials), or of the kind's own quality.
  int32_t CountMaterials(int32_t kind) const;
  int32_t CountKind(int32_t kind) const;
  int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }
  bool hasMore() const { return more_; }

 protected:
  explicit GemListPanel(Flags flags) : flags_(flags) {}
  static core::Value Store();
  static core::Value StoneOf(const core::Value& store, int32_t uid);

  // The cells, the removals, the first page; `byTab` when a tab button started it.
  void Build(bool byTab);
  // The walk over the current map; rows shown, made (up to a page), named.
  void Walk();
  virtual bool Skips(const net::DynNetObject&) const { return false; }
  virtual bool IsChosen(int32_t) const { return false; }
  virtual void Walked(const core::Value&) {}
  virtual void AfterWalk() {}
  virtual void FillCell(ui::QoScirptBehaviour& cell, int32_t kind);
  void ShowTabMarks();
  void ScrollTo(float value);
  float BarValue() const;
  engine::ui::UIScrollBar* ScrollBar() const;
  ui::QoScirptBehaviour* RowOf(int32_t uid) const;
  engine::ui::UIGrid* Grid(size_t index) const;

  Flags flags_;
  GemBag bag_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> cells_;
  std::vector<int32_t> removed_;
  int32_t created_ = 0;
  bool more_ = false;
};

}  // namespace game::gear
