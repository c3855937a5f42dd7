// Grid and table layouts: children in fixed cells (grid) or rows and columns sized by content (table).
#pragma once

#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class UIGrid final : public Component {
  QO_COMPONENT(UIGrid)

 public:
  enum class Arrangement { Horizontal, Vertical };
  enum class Sorting { None, Alphabetic };

  float cellWidth() const { return cellWidth_; }
  void SetCellWidth(float width) { cellWidth_ = width; }
  float cellHeight() const { return cellHeight_; }
  void SetCellHeight(float height) { cellHeight_ = height; }
  Arrangement arrangement() const { return arrangement_; }
  void SetArrangement(Arrangement arrangement) { arrangement_ = arrangement; }
  // Cells per row (horizontal) or column (vertical); 0 puts every child on one line.
  int maxPerLine() const { return maxPerLine_; }
  void SetMaxPerLine(int count) { maxPerLine_ = std::max(0, count); }
  Sorting sorting() const { return sorting_; }
  void SetSorting(Sorting sorting) { sorting_ = sorting; }
  // Sort children by name before laying out ("sorted").
  bool sorted() const { return sorting_ == Sorting::Alphabetic; }
  void SetSorted(bool sorted) { sorting_ = sorted ? Sorting::Alphabetic : Sorting::None; }
  // Inactive children take no cell (and keep their position).
  bool hideInactive() const { return hideInactive_; }
  void SetHideInactive(bool hide) { hideInactive_ = hide; }

  // Lays the children out now.
  void Reposition();
  // Lays them out at the next update.
  bool repositionNow = false;
  // Children in layout order (sorted when sorting, inactive ones left out when hiding them).
  std::vector<GameObject*> GetChildList() const;

  void Start() override;
  void Update() override;

 private:
  float cellWidth_ = 200;
  float cellHeight_ = 200;
  Arrangement arrangement_ = Arrangement::Horizontal;
  int maxPerLine_ = 0;
  Sorting sorting_ = Sorting::None;
  bool hideInactive_ = true;
};

class UITable final : public Component {
  QO_COMPONENT(UITable)

 public:
  // Columns per row; 0 puts every child in one row.
  int columns() const { return columns_; }
  void SetColumns(int columns) { columns_ = std::max(0, columns); }
  Vec2 padding() const { return padding_; }
  void SetPadding(Vec2 padding) { padding_ = padding; }
  bool sorted() const { return sorted_; }
  void SetSorted(bool sorted) { sorted_ = sorted; }
  bool hideInactive() const { return hideInactive_; }
  void SetHideInactive(bool hide) { hideInactive_ = hide; }

  void Reposition();
  bool repositionNow = false;
  std::vector<GameObject*> GetChildList() const;
  // A laid-out child's cell around the child's own position (its bounds plus padding, in the child's local
  // units), so a clipped table can skip drawing children out of view; false for a child not laid out yet.
  bool ChildExtent(const GameObject* child, LocalRect& out) const;

  void Start() override;
  void Update() override;

 private:
  std::unordered_map<const GameObject*, LocalRect> extents_;
  int columns_ = 0;
  Vec2 padding_;
  bool sorted_ = false;
  bool hideInactive_ = true;
};

// Bounds of every widget under `object` (itself included) in `relativeTo`'s local space; false when none.
bool CalculateRelativeBounds(const GameObject& relativeTo, const GameObject& object, LocalRect& out,
                             bool includeInactive = false);

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UIGrid::Arrangement>> BoundEnumNames(UIGrid::Arrangement) {
  static constexpr std::pair<std::string_view, UIGrid::Arrangement> kNames[] = {
      {"Horizontal", UIGrid::Arrangement::Horizontal}, {"Vertical", UIGrid::Arrangement::Vertical}};
  return kNames;
}

}  // namespace engine::ui
