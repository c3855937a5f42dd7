// Grid and table layouts.
#include "engine/ui/Grid.h"

#include <algorithm>
#include <cmath>

#include "engine/Binding.h"
#include "engine/ui/ClassBindings.h"

namespace engine::ui {
namespace {

// Places the children of an object in fixed cells (UIGrid) or in rows and columns sized by their
// contents (UITable). Both gather their children here and write local positions in Reposition,
// which runs at Start, on a direct call, or at the next Update after repositionNow was set. The
// table first measures each child with CalculateRelativeBounds, then sizes its columns and rows,
// and finally places the children and records their extents for ChildExtent. Positions run right
// and down from the parent's origin, so y goes negative.
std::vector<GameObject*> Children(const GameObject& parent, bool sorted, bool hideInactive) {
  std::vector<GameObject*> list;
  for (GameObject* child : parent.children()) {
    if (hideInactive && !child->activeSelf()) continue;
    list.push_back(child);
  }
  if (sorted) {
    // Names compare character by character, so "Item10" comes before "Item2". The stable sort
    // keeps children with equal names in their original order.
    std::stable_sort(list.begin(), list.end(),
                     [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
  }
  return list;
}

}  // namespace

std::vector<GameObject*> UIGrid::GetChildList() const {
  return Children(*gameObject(), sorted(), hideInactive_);
}

void UIGrid::Reposition() {
  repositionNow = false;
  int index = 0;
  for (GameObject* child : GetChildList()) {
    int line = maxPerLine_ > 0 ? index / maxPerLine_ : 0;
    int slot = maxPerLine_ > 0 ? index % maxPerLine_ : index;
    Vector3 position = child->localPosition();
    if (arrangement_ == Arrangement::Horizontal) {
      position.x = cellWidth_ * slot;
      position.y = -cellHeight_ * line;
    } else {
      position.x = cellWidth_ * line;
      position.y = -cellHeight_ * slot;
    }
    // The position was read from the child first, so its z survives the layout.
    child->SetLocalPosition(position);
    ++index;
  }
}

void UIGrid::Start() {
  Reposition();
}

void UIGrid::Update() {
  if (repositionNow) Reposition();
}

std::vector<GameObject*> UITable::GetChildList() const {
  return Children(*gameObject(), sorted_, hideInactive_);
}

void UITable::Reposition() {
  // Cleared before the work, so a request made later is kept for the next Update.
  repositionNow = false;
  std::vector<GameObject*> children = GetChildList();
  std::vector<LocalRect> bounds(children.size());
  std::vector<bool> hasBounds(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    // Measured in the child's own space, so the result does not depend on where the child stands
    // and repeating the layout does not shift it.
    hasBounds[i] = CalculateRelativeBounds(*children[i], *children[i], bounds[i]);
  }
  // Zero columns means one row as wide as the child count. At least 1 is kept, since an empty
  // table would otherwise divide by zero below.
  int columns = columns_ > 0 ? columns_ : static_cast<int>(std::max<size_t>(1, children.size()));
  // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  int rows = static_cast<int>((children.size() + columns - 1) / columns);
  std::vector<float> columnWidth(columns, 0), rowHeight(std::max(0, rows), 0);
  for (size_t i = 0; i < children.size(); ++i) {
    // A child without bounds adds nothing to its column or row size, yet it still takes up a cell.
    if (!hasBounds[i]) continue;
    columnWidth[i % columns] = std::max(columnWidth[i % columns], bounds[i].Width());
    rowHeight[i / columns] = std::max(rowHeight[i / columns], bounds[i].Height());
  }
  // Dropped on each layout, so children that are no longer laid out have no extent.
  extents_.clear();
  float y = 0;
  for (int row = 0; row < rows; ++row) {
    float x = 0;
    for (int column = 0; column < columns; ++column) {
      size_t i = static_cast<size_t>(row) * columns + column;
      if (i >= children.size()) break;
      // Top-left of each child's bounds at the top-left of its cell.
      LocalRect b = hasBounds[i] ? bounds[i] : LocalRect{};
      Vector3 position = children[i]->localPosition();
      // Subtracting the left edge makes up for the pivot: with padding 5 and bounds from -50 to
      // 50, the first child goes to x = 0 + 5 + 50 = 55, and the next cell starts at 110.
      position.x = x + padding_.x - b.left;
      position.y = y - padding_.y - b.top;
      children[i]->SetLocalPosition(position);
      extents_[children[i]] = {b.left - padding_.x, b.bottom - padding_.y, b.right + padding_.x, b.top + padding_.y};
      x += columnWidth[column] + padding_.x * 2;
    }
    y -= rowHeight[row] + padding_.y * 2;
  }
}

bool UITable::ChildExtent(const GameObject* child, LocalRect& out) const {
  auto found = extents_.find(child);
  if (found == extents_.end()) return false;
  out = found->second;
  return true;
}

void UITable::Start() {
  Reposition();
}

void UITable::Update() {
  if (repositionNow) Reposition();
}

// Carries the corners of each enabled widget into the target space and grows one rectangle around
// them, which also covers rotated widgets.
bool CalculateRelativeBounds(const GameObject& relativeTo, const GameObject& object, LocalRect& out,
                             bool includeInactive) {
  Affine toLocal = relativeTo.worldToLocal();
  bool any = false;
  object.Visit(includeInactive, [&](const GameObject& current) {
    for (Widget* widget : current.GetComponents<Widget>()) {
      if (!widget->enabled()) continue;
      LocalRect rect = widget->localRect();
      Affine transform = toLocal * current.localToWorld();
      float xs[2] = {rect.left, rect.right}, ys[2] = {rect.bottom, rect.top};
      for (float x : xs) {
        for (float y : ys) {
          Vector3 p = transform.Apply({x, y, 0});
          if (!any) {
            // The first corner replaces whatever the caller passed in; if no widget is found,
            // `out` stays untouched.
            out = {p.x, p.y, p.x, p.y};
            any = true;
          }
          out.left = std::min(out.left, p.x);
          out.right = std::max(out.right, p.x);
          out.bottom = std::min(out.bottom, p.y);
          out.top = std::max(out.top, p.y);
        }
      }
    }
    return true;
  });
  return any;
}

// The class binding: the members scripts and calls by name reach.
void BindGridClasses() {
  using binding::Register;
  // The setters just store their values; a script must call Reposition or set repositionNow to see
  // the effect.
  Register<UIGrid>()
      .Property("cellWidth", &UIGrid::cellWidth, &UIGrid::SetCellWidth)
      .Property("cellHeight", &UIGrid::cellHeight, &UIGrid::SetCellHeight)
      .Property("repositionNow", &UIGrid::repositionNow)
      .Property("maxPerLine", &UIGrid::maxPerLine, &UIGrid::SetMaxPerLine)
      .Property("sorted", &UIGrid::sorted, &UIGrid::SetSorted)
      .Property("hideInactive", &UIGrid::hideInactive, &UIGrid::SetHideInactive)
      .Property("arrangement", &UIGrid::arrangement, &UIGrid::SetArrangement)
      .Method("Reposition", &UIGrid::Reposition);
  Register<UITable>()
      .Property("repositionNow", &UITable::repositionNow)
      .Property("columns", &UITable::columns, &UITable::SetColumns)
      // The padding as [x, y].
      .Property(
          "padding",
          [](UITable& x) {
            return Vector3{x.padding().x, x.padding().y, 0};
          },
          [](UITable& x, Vector3 v) {
            // The z of the incoming vector is dropped; the getter fills it with 0.
            x.SetPadding({v.x, v.y});
          })
      .Property("sorted", &UITable::sorted, &UITable::SetSorted)
      .Property("hideInactive", &UITable::hideInactive, &UITable::SetHideInactive)
      .Method("Reposition", &UITable::Reposition);
}

}  // namespace engine::ui
