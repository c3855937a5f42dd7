// Scroll view on a clipping panel: drag with momentum, spring back within bounds, wheel steps, scroll bars.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UIScrollView final : public Component, public PointerHandler {
  QO_COMPONENT(UIScrollView)

 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };
  enum class DragEffect { None, Momentum, MomentumAndSpring };

  Movement movement = Movement::Vertical;
  DragEffect dragEffect = DragEffect::MomentumAndSpring;
  bool restrictWithinPanel = true;
  bool disableDragIfFits = false;
  float momentumAmount = 35;
  float scrollWheelFactor = 0.25f;  // fraction of the clip height per wheel step
  float springStrength = 8;
  // Dragging can be switched off (while a guide runs, for example).
  bool dragEnabled = true;

  Panel* panel() const;
  // Content bounds in the panel's local space; empty rectangle when there is no content.
  LocalRect bounds() const;
  bool shouldMove() const;
  bool isDragging() const { return pressed_ && dragged_; }
  bool isSpringing() const { return springing_; }

  // Moves the content by `offset` (the clip follows so it stays put on screen).
  void MoveRelative(Vector3 offset);
  // Back to where the view started (position, clip offset and clip range as they were at Start).
  void ResetPosition();
  // The clip range remembered at Start (callers that resize the clip restore it from here).
  const Panel::ClipRange& startClipRange() const { return startClipRange_; }
  void SetStartClipRange(const Panel::ClipRange& range) { startClipRange_ = range; }
  // Brings the content back inside the clip: at once, or with a spring when `instant` is false.
  bool RestrictWithinBounds(bool instant);
  // Springs the panel to `position` (local).
  void SpringTo(Vector3 position);
  // One wheel step (positive scrolls up / left).
  void Scroll(float delta) { OnScroll(delta); }
  // Scroll bars follow the content; a scroll bar moved by the user moves the content.
  void SetScrollBars(UIScrollBar* horizontal, UIScrollBar* vertical);
  void UpdateScrollbars();
  // Positions the content so that the given fractions of the scrollable range (0 = top/left) show.
  void SetDragAmount(float x, float y);
  // A linked scroll bar was moved by the user (or by code with notification).
  void OnScrollBarChanged(UIScrollBar& bar);

  // Remembers the starting position for ResetPosition.
  void Start() override;
  void Update() override;
  void RemapReferences(const CloneMap& map) override;

  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;
  void OnDragEnd() override;
  void OnScroll(float delta) override;

 private:
  Vector3 Constrain(Vector3 offset) const;
  Vector3 ConstrainOffset() const;
  bool CanMoveHorizontally() const { return movement != Movement::Vertical; }
  bool CanMoveVertically() const { return movement != Movement::Horizontal; }

  bool pressed_ = false;
  bool dragged_ = false;
  bool springing_ = false;
  bool ignoreBarChange_ = false;
  Vector3 springTarget_;
  Vector3 momentum_;
  Vector3 startPosition_;
  Vec2 startClipOffset_;
  Panel::ClipRange startClipRange_;
  bool startSaved_ = false;
  Handle<UIScrollBar> horizontalBar_;
  Handle<UIScrollBar> verticalBar_;
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UIScrollView::Movement>> BoundEnumNames(UIScrollView::Movement) {
  static constexpr std::pair<std::string_view, UIScrollView::Movement> kNames[] = {
      {"Horizontal", UIScrollView::Movement::Horizontal},
      {"Vertical", UIScrollView::Movement::Vertical},
      {"Unrestricted", UIScrollView::Movement::Unrestricted}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, UIScrollView::DragEffect>> BoundEnumNames(UIScrollView::DragEffect) {
  static constexpr std::pair<std::string_view, UIScrollView::DragEffect> kNames[] = {
      {"None", UIScrollView::DragEffect::None},
      {"Momentum", UIScrollView::DragEffect::Momentum},
      {"MomentumAndSpring", UIScrollView::DragEffect::MomentumAndSpring}};
  return kNames;
}

}  // namespace engine::ui
