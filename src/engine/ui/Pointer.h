// What a component implements to receive pointer, scroll, selection and key events from the event system.
#pragma once

#include <string_view>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPress(bool pressed) { (void)pressed; }
  virtual void OnClick() {}
  virtual void OnDragStart() {}
  // Movement since the last drag event, in the design units of the UI root.
  virtual void OnDrag(Vec2 delta) { (void)delta; }
  virtual void OnDragEnd() {}
  // True: drags starting here go to this object instead of the scroll view around it.
  virtual bool WantsDrag() const { return false; }
  // Mouse wheel steps (positive away from the user).
  virtual void OnScroll(float delta) { (void)delta; }
  virtual void OnSelect(bool selected) { (void)selected; }
  // Text typed while selected (UTF-8, IME compositions included) and editing keys.
  virtual void OnTextInput(std::string_view text) { (void)text; }
  // The IME's composition in progress (UTF-8; empty when it ends), shown but not yet typed.
  virtual void OnTextComposition(std::string_view text) { (void)text; }
  enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape };
  virtual void OnKey(Key key) { (void)key; }
};

}  // namespace engine::ui
