// Progress bars, sliders and scroll bars.
#include "engine/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

#include "engine/Binding.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// Keeps a value from 0 to 1 and shows it by filling, resizing or moving a widget. SetValue stores
// the value, redraws through the virtual ForceUpdate and, on a notified change, calls
// OnValueChanged and then the callbacks. Progress bars and sliders scale the foreground from a
// captured full size, while a scroll bar moves a thumb along its background. Presses and drags run
// the drawing arithmetic backwards, from pointer position to value. A scroll bar also hands its
// changes to its scroll view.
void UIProgressBar::SetValue(float value, bool notify) {
  // Non-finite input becomes 0 before the clamp, because std::clamp would let NaN through;
  // positive infinity therefore gives 0, not 1.
  value = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
  if (value == value_) {
    ForceUpdate();
    return;
  }
  value_ = value;
  ForceUpdate();
  if (!notify) return;
  OnValueChanged();
  // Runs on a copy, so a callback may add or clear callbacks without breaking the loop; such
  // changes count from the next notification.
  std::vector<ChangeCallback> callbacks = callbacks_;
  for (ChangeCallback& callback : callbacks) callback(value_);
}

void UIProgressBar::SetForeground(Widget* widget) {
  // A new widget has its own full size. For the same widget the capture stays, since its present
  // size may already be a shrunken fill: 200 wide at value 0.5 would be reread as 100.
  if (widget != foreground_.Get()) fullSizeKnown_ = false;
  foreground_ = Handle<Widget>(widget);
  // Before the bar starts, a template may still be sizing the fill: it is read and resized from Start on.
  if (started()) ForceUpdate();
}

void UIProgressBar::CaptureFullSize() {
  Widget* widget = foreground_.Get();
  if (fullSizeKnown_ || widget == nullptr) return;
  fullWidth_ = widget->width();
  fullHeight_ = widget->height();
  fullSizeKnown_ = true;
}

void UIProgressBar::ForceUpdate() {
  Widget* widget = foreground_.Get();
  if (widget == nullptr || !started()) return;
  CaptureFullSize();
  if (auto* sprite = dynamic_cast<UISprite*>(widget); sprite != nullptr && sprite->type() == UISprite::Type::Filled) {
    sprite->SetFillAmount(value_);
    return;
  }
  bool horizontal = fillDirection_ == FillDirection::LeftToRight || fillDirection_ == FillDirection::RightToLeft;
  if (horizontal) {
    // Scaled from the captured size, not the current one, so rounding does not build up: 200 at
    // 0.25 gives 50.
    widget->SetWidth(static_cast<int>(std::lround(fullWidth_ * value_)));
  } else {
    widget->SetHeight(static_cast<int>(std::lround(fullHeight_ * value_)));
  }
}

void UIProgressBar::SetValueFromLocal(Vector3 local) {
  CaptureFullSize();
  Widget* widget = foreground_.Get();
  // A size of zero falls back to 100, which keeps the divisions below off zero.
  float width = fullWidth_ > 0 ? static_cast<float>(fullWidth_) : 100.0f;
  float height = fullHeight_ > 0 ? static_cast<float>(fullHeight_) : 100.0f;
  // The bar spans its foreground's full rectangle, anchored at the foreground's position.
  Vector3 origin = widget != nullptr ? widget->gameObject()->localPosition() : Vector3{};
  Vec2 pivot = widget != nullptr ? PivotFraction(widget->pivot()) : Vec2{0.5f, 0.5f};
  // With width 200, a centred pivot and origin 0, left is -100, so a point at x 50 gives 0.75 left
  // to right and 0.25 right to left. SetValue clamps points beyond the ends.
  float left = origin.x - pivot.x * width, bottom = origin.y - pivot.y * height;
  float value = 0;
  switch (fillDirection_) {
    case FillDirection::LeftToRight:
      value = (local.x - left) / width;
      break;
    case FillDirection::RightToLeft:
      value = 1 - (local.x - left) / width;
      break;
    case FillDirection::BottomToTop:
      value = (local.y - bottom) / height;
      break;
    case FillDirection::TopToBottom:
      value = 1 - (local.y - bottom) / height;
      break;
  }
  SetValue(value);
}

void UISlider::OnPress(bool pressed) {
  if (!pressed) return;
  if (EventSystem* events = EventSystem::Current()) {
    Vec2 p = events->pointerDesign();
    SetValueFromLocal(gameObject()->InverseTransformPoint({p.x, p.y, 0}));
  }
}

// The delta is unused: reading the pointer's position afresh keeps the value from drifting away
// from it.
void UISlider::OnDrag(Vec2) {
  OnPress(true);
}

void UIScrollBar::SetScrollView(UIScrollView* view) {
  scrollView_ = Handle<UIScrollView>(view);
}

UIScrollView* UIScrollBar::scrollView() const {
  return scrollView_.Get();
}

void UIScrollBar::RemapReferences(const CloneMap& map) {
  UIProgressBar::RemapReferences(map);
  background_ = map.MapHandle(background_);
  scrollView_ = map.MapHandle(scrollView_);
}

// SetValue calls this before the callbacks, so the view has reacted by the time they run.
void UIScrollBar::OnValueChanged() {
  if (UIScrollView* view = scrollView_.Get()) view->OnScrollBarChanged(*this);
}

void UIScrollBar::SetBarSize(float size) {
  barSize_ = std::clamp(size, 0.0f, 1.0f);
  ForceUpdate();
}

// Replaces the base drawing altogether: the thumb's length comes from the track and barSize_, so
// no full size is captured, and it does not wait for Start.
void UIScrollBar::ForceUpdate() {
  Widget* thumb = foreground_.Get();
  Widget* track = background_.Get();
  if (thumb == nullptr || track == nullptr) return;
  bool horizontal = fillDirection_ == FillDirection::LeftToRight || fillDirection_ == FillDirection::RightToLeft;
  LocalRect area = track->localRect();
  Vector3 trackPosition = track->gameObject()->localPosition();
  float length = horizontal ? area.Width() : area.Height();
  // With a track 200 long and barSize_ 0.25 the thumb is 50 and travel 150; value 0.5 then puts a
  // left-to-right thumb's centre 100 from the left edge.
  float thumbLength = std::max(8.0f, length * barSize_);
  float travel = length - thumbLength;
  float v = (fillDirection_ == FillDirection::RightToLeft || fillDirection_ == FillDirection::TopToBottom) ? 1 - value_
                                                                                                           : value_;
  Vector3 position = thumb->gameObject()->localPosition();
  thumb->SetPivot(Pivot::Center);
  if (horizontal) {
    thumb->SetWidth(static_cast<int>(thumbLength));
    position.x = trackPosition.x + area.left + thumbLength / 2 + travel * v;
  } else {
    thumb->SetHeight(static_cast<int>(thumbLength));
    // Value 0 at the top for a vertical bar, like a scrolled list.
    position.y = trackPosition.y + area.top - thumbLength / 2 - travel * v;
  }
  thumb->gameObject()->SetLocalPosition(position);
}

void UIScrollBar::OnPress(bool pressed) {
  if (!pressed) return;
  EventSystem* events = EventSystem::Current();
  Widget* track = background_.Get();
  if (events == nullptr || track == nullptr) return;
  Vec2 p = events->pointerDesign();
  Vector3 local = gameObject()->InverseTransformPoint({p.x, p.y, 0});
  bool horizontal = fillDirection_ == FillDirection::LeftToRight || fillDirection_ == FillDirection::RightToLeft;
  LocalRect area = track->localRect();
  Vector3 origin = track->gameObject()->localPosition();
  float length = horizontal ? area.Width() : area.Height();
  float thumbLength = std::max(8.0f, length * barSize_);
  // At least 1, so a thumb that fills the track does not cause a division by zero.
  float travel = std::max(1.0f, length - thumbLength);
  // The inverse of ForceUpdate, bringing the thumb's centre to the pointer: on a track 200 long
  // with a thumb of 50, a press 100 from the left gives (100 - 25) / 150 = 0.5.
  float v = horizontal ? (local.x - origin.x - area.left - thumbLength / 2) / travel
                       : (origin.y + area.top - local.y - thumbLength / 2) / travel;
  if (fillDirection_ == FillDirection::RightToLeft || fillDirection_ == FillDirection::TopToBottom) v = 1 - v;
  SetValue(v);
}

void UIScrollBar::OnDrag(Vec2) {
  OnPress(true);
}

// The class binding: the members scripts and calls by name reach.
void BindScrollClasses() {
  using binding::Register;
  // Each bar setter passes null for the other axis, which SetScrollBars leaves as it was, so the
  // two can be set in either order.
  Register<UIScrollView>()
      .Method("ResetPosition", &UIScrollView::ResetPosition)
      .Method("UpdateScrollbars", &UIScrollView::UpdateScrollbars)
      .Method("Scroll", &UIScrollView::Scroll)
      .Method("SetDragAmount", &UIScrollView::SetDragAmount)
      .Property("movement", &UIScrollView::movement)
      .Property("dragEffect", &UIScrollView::dragEffect)
      .Property("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
      .Property("disableDragIfFits", &UIScrollView::disableDragIfFits)
      .Property("momentumAmount", &UIScrollView::momentumAmount)
      .Property("scrollWheelFactor", &UIScrollView::scrollWheelFactor)
      .Setter("verticalScrollBar", [](UIScrollView& view, UIScrollBar* bar) { view.SetScrollBars(nullptr, bar); })
      .Setter("horizontalScrollBar", [](UIScrollView& view, UIScrollBar* bar) { view.SetScrollBars(bar, nullptr); });
  // The value is written through a lambda, as a member pointer would not carry the default notify
  // argument; a write by name therefore notifies.
  Register<UIProgressBar>()
      .Property("value", &UIProgressBar::value, [](UIProgressBar& bar, float value) { bar.SetValue(value); })
      .Property("foreground", &UIProgressBar::foreground, &UIProgressBar::SetForeground)
      .Property("fillDirection", &UIProgressBar::fillDirection, &UIProgressBar::SetFillDirection);
  Register<UISlider>(std::string(UIProgressBar::kClassName));
  Register<UIScrollBar>(std::string(UIProgressBar::kClassName))
      .Property("barSize", &UIScrollBar::barSize, &UIScrollBar::SetBarSize)
      .Setter("background", &UIScrollBar::SetBackground);
}

}  // namespace engine::ui
