// Scroll view.
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/ui/Grid.h"

namespace engine::ui {

// Scrolls content by moving the view's own object and shifting the panel's clip offset the
// opposite way, so the window stays put while the children slide through it. Drags, the wheel,
// springs, momentum and scroll bars end in MoveRelative, which also refreshes the bars.
// ConstrainOffset measures how far the content is out of place, and RestrictWithinBounds corrects
// that at once or by a spring that Update plays out. ignoreBarChange_ keeps bar updates made by
// the view from scrolling it again.
Panel* UIScrollView::panel() const {
  return gameObject()->GetComponent<Panel>();
}

// The union of the children's rectangles in this object's space. Children without bounds are
// skipped so that they do not stretch the result; with none left it is a default rectangle.
LocalRect UIScrollView::bounds() const {
  LocalRect total;
  bool any = false;
  GameObject& self = *gameObject();
  for (size_t i = 0; i < self.childCount(); ++i) {
    LocalRect part;
    if (!CalculateRelativeBounds(self, *self.GetChild(i), part)) continue;
    if (!any) {
      total = part;
      any = true;
    } else {
      total.left = std::min(total.left, part.left), total.right = std::max(total.right, part.right);
      total.bottom = std::min(total.bottom, part.bottom), total.top = std::max(total.top, part.top);
    }
  }
  return total;
}

bool UIScrollView::shouldMove() const {
  if (!disableDragIfFits) return true;
  Panel* p = panel();
  if (p == nullptr) return true;
  LocalRect clip = p->clipRect(), content = bounds();
  // The half unit of slack keeps content that practically fits from being draggable: 100.4 in a
  // clip of 100 stays put.
  return (CanMoveHorizontally() && content.Width() > clip.Width() + 0.5f) ||
         (CanMoveVertically() && content.Height() > clip.Height() + 0.5f);
}

void UIScrollView::Start() {
  // ResetPosition may run this before the regular Start; the flag keeps the second run from saving
  // an already scrolled position.
  if (!startSaved_) {
    startPosition_ = gameObject()->localPosition();
    if (Panel* p = panel()) {
      startClipOffset_ = p->clipOffset();
      startClipRange_ = p->baseClipRegion();
    }
    startSaved_ = true;
  }
  UpdateScrollbars();
}

void UIScrollView::MoveRelative(Vector3 offset) {
  GameObject& self = *gameObject();
  self.SetLocalPosition(self.localPosition() + offset);
  if (Panel* p = panel()) {
    Vec2 clip = p->clipOffset();
    p->SetClipOffset({clip.x - offset.x, clip.y - offset.y});
  }
  UpdateScrollbars();
}

void UIScrollView::ResetPosition() {
  if (!startSaved_) Start();
  // A spring or momentum left running would carry the content off again in the next Update.
  springing_ = false;
  momentum_ = {};
  gameObject()->SetLocalPosition(startPosition_);
  if (Panel* p = panel()) {
    p->SetClipOffset(startClipOffset_);
    p->SetBaseClipRegion(startClipRange_);
  }
  UpdateScrollbars();
}

// Returns the move that would put the content in place, zero on an axis that is fine or locked.
// With a horizontal clip of 0 to 100, content from 20 to 220 yields -20, and content from 30 to
// 80, which fits, yields -30.
Vector3 UIScrollView::ConstrainOffset() const {
  Panel* p = panel();
  if (p == nullptr) return {};
  LocalRect clip = p->clipRect(), content = bounds();
  if (content.Width() <= 0 && content.Height() <= 0) return {};
  // Content larger than the clip may not leave a gap at either edge; content that fits sits at the top (vertical)
  // or the left (horizontal) edge.
  auto axis = [](float min, float max, float clipMin, float clipMax, bool fitToLow) {
    if (max - min > clipMax - clipMin) {
      if (min > clipMin) return clipMin - min;
      if (max < clipMax) return clipMax - max;
      return 0.0f;
    }
    return fitToLow ? clipMin - min : clipMax - max;
  };
  Vector3 offset;
  if (CanMoveHorizontally()) offset.x = axis(content.left, content.right, clip.left, clip.right, true);
  if (CanMoveVertically()) offset.y = axis(content.bottom, content.top, clip.bottom, clip.top, false);
  return offset;
}

// Returns whether a correction was needed. The spring case leaves the content where it is for now
// and lets Update move it.
bool UIScrollView::RestrictWithinBounds(bool instant) {
  Vector3 offset = ConstrainOffset();
  if (std::fabs(offset.x) < 0.01f && std::fabs(offset.y) < 0.01f) return false;
  if (instant || dragEffect != DragEffect::MomentumAndSpring) {
    MoveRelative(offset);
    momentum_ = {};
    springing_ = false;
  } else {
    SpringTo(gameObject()->localPosition() + offset);
  }
  return true;
}

void UIScrollView::SpringTo(Vector3 position) {
  springTarget_ = position;
  springing_ = true;
  momentum_ = {};
}

Vector3 UIScrollView::Constrain(Vector3 offset) const {
  if (!CanMoveHorizontally()) offset.x = 0;
  if (!CanMoveVertically()) offset.y = 0;
  offset.z = 0;
  return offset;
}

void UIScrollView::OnPress(bool pressed) {
  if (pressed) {
    pressed_ = true;
    dragged_ = false;
    springing_ = false;
    momentum_ = {};
    return;
  }
  pressed_ = false;
  if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
    // Momentum that would carry the content further out is dropped; spring back instead.
    if (std::fabs(ConstrainOffset().x) > 0.01f || std::fabs(ConstrainOffset().y) > 0.01f) {
      momentum_ = {};
      RestrictWithinBounds(false);
    }
  } else if (restrictWithinPanel) {
    RestrictWithinBounds(true);
  }
}

void UIScrollView::OnDrag(Vec2 delta) {
  if (!dragEnabled || !shouldMove()) return;
  dragged_ = true;
  springing_ = false;
  Vector3 offset = Constrain({delta.x, delta.y, 0});
  if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
    // Past the edge the content follows at half speed (elastic).
    Vector3 outside = ConstrainOffset();
    // Opposite signs mean the drag leads further out: with a correction of -20, a drag of 10 moves
    // 5. One such axis halves both.
    if ((outside.x != 0 && outside.x * offset.x < 0) || (outside.y != 0 && outside.y * offset.y < 0)) {
      offset = offset * 0.5f;
    }
  }
  MoveRelative(offset);
  if (dragEffect != DragEffect::None) {
    float weight = 0.01f * momentumAmount;
    momentum_ = momentum_ * 0.33f + (momentum_ + offset * weight) * 0.67f;
  }
  if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring) RestrictWithinBounds(true);
}

void UIScrollView::OnDragEnd() {
  if (!pressed_) OnPress(false);
}

void UIScrollView::OnScroll(float delta) {
  if (!dragEnabled || !shouldMove()) return;
  Panel* p = panel();
  // A wheel step is a share of the visible size: delta 0.1 with clip height 400 and
  // scrollWheelFactor 1 moves 40. Vertical takes precedence when both axes can move.
  float step = p != nullptr ? (CanMoveVertically() ? p->clipRect().Height() : p->clipRect().Width()) : 100;
  Vector3 offset = CanMoveVertically() ? Vector3{0, -delta * step * scrollWheelFactor, 0}
                                       : Vector3{delta * step * scrollWheelFactor, 0, 0};
  MoveRelative(Constrain(offset));
  if (restrictWithinPanel) RestrictWithinBounds(true);
}

void UIScrollView::Update() {
  float delta = static_cast<float>(Time::unscaledDeltaTime());
  if (delta <= 0) return;
  if (springing_) {
    GameObject& self = *gameObject();
    Vector3 current = self.localPosition();
    // The exponential makes the motion independent of the frame rate. With springStrength 8 and
    // delta 0.1, t is about 0.55.
    float t = 1 - std::exp(-springStrength * delta);
    Vector3 next = current + (springTarget_ - current) * t;
    // The curve only approaches its target, so the last half unit is jumped.
    if ((springTarget_ - next).Length() < 0.5f) {
      next = springTarget_;
      springing_ = false;
    }
    MoveRelative(next - current);
    return;
  }
  if (pressed_ || dragEffect == DragEffect::None) return;
  if (momentum_.Length() > 0.01f) {
    // Momentum decays exponentially; the content keeps gliding for a moment after release.
    Vector3 step = momentum_ * (delta * 9.0f);
    // Unless an edge stops them, the steps sum to roughly the starting momentum: 100 glides about
    // 100 units in all.
    momentum_ = momentum_ * std::exp(-9.0f * delta);
    MoveRelative(Constrain(step));
    if (restrictWithinPanel) {
      Vector3 outside = ConstrainOffset();
      if (std::fabs(outside.x) > 0.01f || std::fabs(outside.y) > 0.01f) {
        momentum_ = {};
        RestrictWithinBounds(dragEffect != DragEffect::MomentumAndSpring);
      }
    }
  } else {
    momentum_ = {};
  }
}

// A null argument leaves that axis's bar as it was rather than detaching it.
void UIScrollView::SetScrollBars(UIScrollBar* horizontal, UIScrollBar* vertical) {
  if (horizontal != nullptr) {
    horizontalBar_ = Handle<UIScrollBar>(horizontal);
    horizontal->SetScrollView(this);
  }
  if (vertical != nullptr) {
    verticalBar_ = Handle<UIScrollBar>(vertical);
    vertical->SetScrollView(this);
  }
  UpdateScrollbars();
}

void UIScrollView::OnScrollBarChanged(UIScrollBar& bar) {
  if (ignoreBarChange_) return;
  // The -1 tells SetDragAmount to leave the other axis alone.
  if (&bar == horizontalBar_.Get()) SetDragAmount(bar.value(), -1);
  if (&bar == verticalBar_.Get()) SetDragAmount(-1, bar.value());
}

void UIScrollView::UpdateScrollbars() {
  Panel* p = panel();
  if (p == nullptr) return;
  LocalRect clip = p->clipRect(), content = bounds();
  // SetValue notifies, and the bar would report back through OnScrollBarChanged; the flag stops
  // that, while the bar's other callbacks still run.
  ignoreBarChange_ = true;
  if (UIScrollBar* bar = verticalBar_.Get()) {
    float range = content.Height() - clip.Height();
    bar->SetBarSize(content.Height() > 0 ? std::min(1.0f, clip.Height() / content.Height()) : 1);
    // Content 400 high in a clip of 100 has a range of 300 and a bar size of 0.25; a content top
    // 150 above the clip's gives 0.5. SetValue clamps any overshoot past an edge.
    bar->SetValue(range > 0 ? (content.top - clip.top) / range : 0);
  }
  if (UIScrollBar* bar = horizontalBar_.Get()) {
    float range = content.Width() - clip.Width();
    bar->SetBarSize(content.Width() > 0 ? std::min(1.0f, clip.Width() / content.Width()) : 1);
    bar->SetValue(range > 0 ? (clip.left - content.left) / range : 0);
  }
  ignoreBarChange_ = false;
}

void UIScrollView::SetDragAmount(float x, float y) {
  Panel* p = panel();
  if (p == nullptr) return;
  LocalRect clip = p->clipRect(), content = bounds();
  Vector3 offset;
  if (x >= 0 && CanMoveHorizontally()) {
    float range = std::max(0.0f, content.Width() - clip.Width());
    // The inverse of UpdateScrollbars: with range 300 and the clip's left at 0, x 0.5 wants the
    // content's left at -150. A range of 0 aligns the left edges.
    float wantedLeft = clip.left - range * std::clamp(x, 0.0f, 1.0f);
    offset.x = wantedLeft - content.left;
  }
  if (y >= 0 && CanMoveVertically()) {
    float range = std::max(0.0f, content.Height() - clip.Height());
    float wantedTop = clip.top + range * std::clamp(y, 0.0f, 1.0f);
    offset.y = wantedTop - content.top;
  }
  springing_ = false;
  momentum_ = {};
  ignoreBarChange_ = true;
  MoveRelative(offset);
  ignoreBarChange_ = false;
}

// The bars' own handles back to the view are remapped by UIScrollBar.
void UIScrollView::RemapReferences(const CloneMap& map) {
  horizontalBar_ = map.MapHandle(horizontalBar_);
  verticalBar_ = map.MapHandle(verticalBar_);
}

}  // namespace engine::ui
