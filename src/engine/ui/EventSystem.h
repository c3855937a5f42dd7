// The event system: mouse as touch (press, release, click, drag start/move/end), hit testing against colliders in
// depth order through clipping, wheel, text input to the selected object, and the Escape key as the back key.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Pointer.h"
#include "engine/ui/SceneWalk.h"

union SDL_Event;

namespace engine::ui {

class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;
  static EventSystem* Current();

  // The screen the pointer positions refer to (pixels).
  void SetScreenSize(render::SizeI size) { screen_ = size; }
  render::SizeI screenSize() const { return screen_; }
  // Roots to hit-test; by default the running engine's scene roots.
  void SetRoots(std::function<std::vector<GameObject*>()> roots) { roots_ = std::move(roots); }

  // Pointer input in screen pixels.
  void PointerDown(Vec2 pixel);
  void PointerMove(Vec2 pixel);
  void PointerUp(Vec2 pixel);
  void Wheel(float steps);
  void KeyDown(PointerHandler::Key key);
  void TextInput(std::string_view utf8);
  void TextComposition(std::string_view utf8);
  // Feeds one SDL event; returns false for a quit request (window closed).
  bool HandleSdlEvent(const SDL_Event& event);

  // The topmost object under a screen point whose collider is hit, inside every clip around it; null for none.
  GameObject* Raycast(Vec2 pixel);

  Vec2 pointerPixel() const { return pointer_; }
  // The pointer in the UI root's design units (origin at the centre, y up).
  Vec2 pointerDesign() const;
  GameObject* pressedObject() const { return pressed_.Get(); }
  GameObject* hoveredObject() const { return hovered_.Get(); }
  GameObject* selectedObject() const { return selected_.Get(); }
  void Select(GameObject* object);
  bool isDragging() const { return dragging_; }

  // The back key (Escape) went down this frame; cleared by EndFrame.
  bool backKeyDown() const { return backKeyDown_; }
  void AddBackListener(std::function<void()> listener) { backListeners_.push_back(std::move(listener)); }
  void EndFrame() { backKeyDown_ = false; }

  // Window coordinates of SDL mouse events times this are screen pixels (2 on a high-density display).
  Vec2 pointerScale{1, 1};
  // Pixels the pointer must move after a press before it counts as a drag (and the click is cancelled).
  float dragThreshold = 8;
  // Switches the platform's text input (IME) on and off; set by whoever owns the window.
  std::function<void(bool)> textInputSwitch;
  void SetTextInputActive(bool active);
  bool textInputActive() const { return textInputActive_; }
  // Where the IME's candidate window goes: the selected field's rectangle in window coordinates (screen pixels
  // divided by pointerScale). Given to `textInputArea` when text input starts and whenever the rectangle changes.
  std::function<void(const render::RectI&)> textInputArea;
  // Follows the selected field (it may have moved or been resized); called once a frame. Stops text input when
  // the selected object is gone.
  void UpdateTextInputArea();
  const std::optional<render::RectI>& textInputRect() const { return textInputRect_; }

 private:
  std::vector<GameObject*> Roots() const;
  GameObject* DragReceiver(GameObject* pressed) const;

  render::SizeI screen_{960, 640};
  std::function<std::vector<GameObject*>()> roots_;
  SceneWalk walk_;
  Vec2 pointer_;
  Vec2 pressPoint_;
  Handle<GameObject> pressed_;
  Handle<GameObject> hovered_;
  Handle<GameObject> selected_;
  Handle<GameObject> dragTarget_;
  std::vector<Handle<Component>> pressedScrollViews_;
  bool dragging_ = false;
  bool backKeyDown_ = false;
  bool textInputActive_ = false;
  std::optional<render::RectI> textInputRect_;
  std::vector<std::function<void()>> backListeners_;
  EventSystem* previous_ = nullptr;
};

// Callbacks on one object for the app layer: `Get(object).onClick = ...`.
class UIEventListener final : public Component, public PointerHandler {
  QO_COMPONENT(UIEventListener)

 public:
  static UIEventListener* Get(GameObject* object);
  std::function<void(GameObject*)> onClick;
  std::function<void(GameObject*, bool)> onPress;
  std::function<void(GameObject*, Vec2)> onDrag;
  std::function<void(GameObject*, bool)> onSelect;
  void OnClick() override {
    if (onClick) onClick(gameObject());
  }
  void OnPress(bool pressed) override {
    if (onPress) onPress(gameObject(), pressed);
  }
  void OnDrag(Vec2 delta) override {
    if (onDrag) onDrag(gameObject(), delta);
  }
  void OnSelect(bool selected) override {
    if (onSelect) onSelect(gameObject(), selected);
  }
};

}  // namespace engine::ui
