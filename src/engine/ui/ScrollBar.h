// Progress bars, sliders and scroll bars: a value 0..1 shown by a foreground widget, with change callbacks.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Pointer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UIProgressBar : public Component {
 public:
  QO_COMPONENT(UIProgressBar)
 public:
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  using ChangeCallback = std::function<void(float)>;

  float value() const { return value_; }
  // Clamped to 0..1; callbacks run when the value changes and `notify` is set.
  void SetValue(float value, bool notify = true);
  FillDirection fillDirection() const { return fillDirection_; }
  void SetFillDirection(FillDirection direction) { fillDirection_ = direction; }
  // The widget that shows the value: a filled sprite's fill amount, else its width or height. The fill's full
  // size is read when the bar first resizes it (from Start on), so template field order does not matter.
  void SetForeground(Widget* widget);
  Widget* foreground() const { return foreground_.Get(); }
  void AddOnChange(ChangeCallback callback) { callbacks_.push_back(std::move(callback)); }
  void ClearOnChange() { callbacks_.clear(); }
  // Sets the value from a point in the bar's local space (sliders and scroll bars under a drag).
  void SetValueFromLocal(Vector3 local);

  void Start() override { ForceUpdate(); }
  void RemapReferences(const CloneMap& map) override { foreground_ = map.MapHandle(foreground_); }
  virtual void ForceUpdate();

 protected:
  // After a notified change, before the callbacks.
  virtual void OnValueChanged() {}
  // The fill's size at full value, read once per fill before the bar first changes it.
  void CaptureFullSize();
  float value_ = 1;
  FillDirection fillDirection_ = FillDirection::LeftToRight;
  Handle<Widget> foreground_;
  int fullWidth_ = 0;
  int fullHeight_ = 0;
  bool fullSizeKnown_ = false;
  std::vector<ChangeCallback> callbacks_;
};

class UISlider final : public UIProgressBar, public PointerHandler {
  QO_COMPONENT(UISlider)
 public:
  bool WantsDrag() const override { return true; }
  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;
};

// A scroll bar: `barSize` is the visible fraction, the foreground (thumb) moves along the background.
class UIScrollView;

class UIScrollBar final : public UIProgressBar, public PointerHandler {
  QO_COMPONENT(UIScrollBar)
 public:
  // The scroll view this bar drives (set by the view); value changes from the user move its content.
  void SetScrollView(UIScrollView* view);
  UIScrollView* scrollView() const;
  bool horizontal() const {
    return fillDirection_ == FillDirection::LeftToRight || fillDirection_ == FillDirection::RightToLeft;
  }
  float barSize() const { return barSize_; }
  void SetBarSize(float size);
  void SetBackground(Widget* widget) { background_ = Handle<Widget>(widget); }
  bool WantsDrag() const override { return true; }
  void OnPress(bool pressed) override;
  void OnDrag(Vec2 delta) override;
  void ForceUpdate() override;
  void RemapReferences(const CloneMap& map) override;

 protected:
  void OnValueChanged() override;

 private:
  float barSize_ = 1;
  Handle<Widget> background_;
  Handle<UIScrollView> scrollView_;
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UIProgressBar::FillDirection>> BoundEnumNames(
    UIProgressBar::FillDirection) {
  static constexpr std::pair<std::string_view, UIProgressBar::FillDirection> kNames[] = {
      {"LeftToRight", UIProgressBar::FillDirection::LeftToRight},
      {"RightToLeft", UIProgressBar::FillDirection::RightToLeft},
      {"BottomToTop", UIProgressBar::FillDirection::BottomToTop},
      {"TopToBottom", UIProgressBar::FillDirection::TopToBottom}};
  return kNames;
}

}  // namespace engine::ui
