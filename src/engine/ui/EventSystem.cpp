// The event system.
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Binding.h"
#include "engine/Engine.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {
namespace {

// Turns SDL events into calls on PointerHandler components and messages to the objects that hold
// them. HandleSdlEvent scales window coordinates to screen pixels for the pointer methods, and a
// press or a wheel step finds its object through Raycast. A press stores the pressed object, the
// selection and the surrounding scroll views; later moves and the release work from that state,
// and the release hit-tests again just to decide on a click. Keys and text go to the selected
// object, which stays selected after the release. Objects are kept in handles between events
// because a handler may destroy them.
EventSystem* gCurrent = nullptr;

// Calls `deliver` on every pointer handler of `object`, then sends the member message for script behaviours.
template <typename F>
void Deliver(GameObject* object, F&& deliver, std::string_view message, const core::Value& argument) {
  if (object == nullptr || IsDestroyed(object)) return;
  // Tells whether the object survived its own handlers; once it is gone, the remaining components
  // and the message are skipped.
  Handle<GameObject> guard(object);
  // Handles: a handler may destroy its object or other components at once.
  std::vector<Handle<Component>> components;
  for (Component* component : object->GetComponents<Component>()) components.emplace_back(component);
  for (Handle<Component>& handle : components) {
    Component* component = handle.Get();
    // Tested right before the call, so a component that an earlier handler disabled or destroyed
    // is passed over.
    if (component == nullptr || IsDestroyed(component) || !component->enabled()) continue;
    if (auto* handler = dynamic_cast<PointerHandler*>(component)) deliver(*handler);
    if (guard.Get() == nullptr) return;
  }
  // Sent once per delivery, even if no component is a pointer handler. An empty name means
  // handlers alone, as for keys and text.
  if (!message.empty() && guard.Get() != nullptr) object->SendMessage(message, argument);
}

core::Value DeltaValue(Vec2 delta) {
  core::Value list = core::Value::MakeList();
  list.AsList().push_back(delta.x);
  list.AsList().push_back(delta.y);
  return list;
}

}  // namespace

// Event systems nest: the new one becomes current and remembers its predecessor, which the
// destructor puts back. This relies on the last one created being destroyed first.
EventSystem::EventSystem() : previous_(gCurrent) {
  gCurrent = this;
}

EventSystem::~EventSystem() {
  if (gCurrent == this) gCurrent = previous_;
}

EventSystem* EventSystem::Current() {
  return gCurrent;
}

// An explicit root source wins over the running engine. With neither, the list is empty and
// nothing can be hit.
std::vector<GameObject*> EventSystem::Roots() const {
  if (roots_) return roots_();
  if (Engine* engine = Engine::Current()) return engine->RootObjects();
  return {};
}

Vec2 EventSystem::pointerDesign() const {
  return UIRoot::ScreenToDesign(screen_, pointer_);
}

GameObject* EventSystem::Raycast(Vec2 pixel) {
  // Rebuilt on each call, so a handler that moved or hid something affects the very next hit test.
  walk_.Build(Roots(), screen_);
  Vec2 design = UIRoot::ScreenToDesign(screen_, pixel);
  // The hit drawn last wins: its panel draws later, or in the same panel its widget depth is higher.
  const SceneWalk::ColliderEntry* best = nullptr;
  const auto& panels = walk_.panels();
  for (const SceneWalk::ColliderEntry& entry : walk_.colliders()) {
    // The point is taken into the collider's own space instead of the collider onto the screen, so
    // a rotated or scaled box is still tested as a plain rectangle.
    Vector3 local = entry.world.Inverse().Apply({design.x, design.y, 0});
    if (!entry.collider->localRect().Contains(local.x, local.y)) continue;
    if (!walk_.InsideClip(entry.panel, pixel)) continue;
    bool better = best == nullptr;
    if (!better) {
      const auto& mine = panels[entry.panel];
      const auto& theirs = panels[best->panel];
      // Panel order decides first. Depth counts within one panel, or between two panels of which
      // neither draws before the other.
      if (entry.panel != best->panel && SceneWalk::DrawsBefore(theirs, mine)) {
        better = true;
      } else if (entry.panel == best->panel || (!SceneWalk::DrawsBefore(mine, theirs))) {
        // Example: in one panel depth 5 beats depth 3 whatever their order; at equal depth, order
        // 9 beats order 7.
        better = entry.depth > best->depth || (entry.depth == best->depth && entry.order > best->order);
      }
    }
    if (better) best = &entry;
  }
  return best != nullptr ? best->collider->gameObject() : nullptr;
}

// Chooses who gets the drag: the pressed object if one of its handlers wants drags, else the
// nearest object from it upwards with an enabled scroll view, else the pressed object after all.
GameObject* EventSystem::DragReceiver(GameObject* pressed) const {
  if (pressed == nullptr) return nullptr;
  for (Component* component : pressed->GetComponents<Component>()) {
    if (auto* handler = dynamic_cast<PointerHandler*>(component); handler != nullptr && handler->WantsDrag()) {
      return pressed;
    }
  }
  // Drags on anything inside a scroll view move the view.
  for (GameObject* object = pressed; object != nullptr; object = object->parent()) {
    if (auto* view = object->GetComponent<UIScrollView>(); view != nullptr && view->enabled()) return object;
  }
  return pressed;
}

void EventSystem::Select(GameObject* object) {
  GameObject* current = selected_.Get();
  if (current == object) return;
  // Stored before either side is told, so a handler that asks for the selection during the change
  // already sees the new object.
  selected_ = Handle<GameObject>(object);
  // The old object must hear first: an input field switches text input off when it loses the
  // selection, and the newly selected field then switches it on again.
  Deliver(
      current, [](PointerHandler& h) { h.OnSelect(false); }, "OnSelect", core::Value(false));
  Deliver(
      object, [](PointerHandler& h) { h.OnSelect(true); }, "OnSelect", core::Value(true));
}

void EventSystem::PointerDown(Vec2 pixel) {
  pointer_ = pixel;
  pressPoint_ = pixel;
  dragging_ = false;
  GameObject* hit = Raycast(pixel);
  pressed_ = Handle<GameObject>(hit);
  dragTarget_ = Handle<GameObject>();
  pressedScrollViews_.clear();
  // A press on empty space selects null, which deselects the current object.
  Select(hit);
  if (hit == nullptr) return;
  // Scroll views around the pressed object stop gliding and learn about the press.
  for (GameObject* object = hit; object != nullptr; object = object->parent()) {
    if (auto* view = object->GetComponent<UIScrollView>(); view != nullptr && view->enabled()) {
      pressedScrollViews_.push_back(Handle<Component>(view));
      // The hit object's own view is left out here because the delivery below reaches it;
      // otherwise it would be told twice.
      if (object != hit) view->OnPress(true);
    }
  }
  Deliver(
      hit, [](PointerHandler& h) { h.OnPress(true); }, "OnPress", core::Value(true));
}

void EventSystem::PointerMove(Vec2 pixel) {
  Vec2 previous = pointer_;
  pointer_ = pixel;
  GameObject* pressed = pressed_.Get();
  // Without a pressed object a move just records the position, which Wheel uses later for its hit
  // test.
  if (pressed == nullptr) return;
  if (!dragging_) {
    float dx = pixel.x - pressPoint_.x, dy = pixel.y - pressPoint_.y;
    // With the default threshold of 8, a move of (6, 5) is about 7.8 pixels and stays a possible
    // click; (6, 6) is about 8.5 and starts a drag.
    if (std::sqrt(dx * dx + dy * dy) < dragThreshold) return;
    dragging_ = true;
    // The first delta is measured from the press point, so the distance covered below the
    // threshold is not lost.
    previous = pressPoint_;
    GameObject* receiver = DragReceiver(pressed);
    dragTarget_ = Handle<GameObject>(receiver);
    Deliver(receiver, [](PointerHandler& h) { h.OnDragStart(); }, "OnDragStart", {});
    // The pressed object's handlers stay out of a drag that another object receives; the empty
    // function leaves just the script message.
    if (receiver != pressed) Deliver(pressed, [](PointerHandler&) {}, "OnDragStart", {});
  }
  float scale = UIRoot::PixelScale(screen_);
  // Pixels have y down and design units y up, hence the sign. At a scale of 2, moving 10 pixels
  // right and 20 down gives (5, -10).
  Vec2 delta{(pixel.x - previous.x) / scale, -(pixel.y - previous.y) / scale};
  GameObject* receiver = dragTarget_.Get();
  Deliver(
      receiver, [delta](PointerHandler& h) { h.OnDrag(delta); }, "OnDrag", DeltaValue(delta));
  if (receiver != pressed)
    Deliver(
        pressed_.Get(), [](PointerHandler&) {}, "OnDrag", DeltaValue(delta));
}

void EventSystem::PointerUp(Vec2 pixel) {
  pointer_ = pixel;
  GameObject* pressed = pressed_.Get();
  // Press state is cleared before any handler runs, so a handler that asks for the pressed object
  // during the release gets null.
  pressed_ = Handle<GameObject>();
  std::vector<Handle<Component>> views = std::move(pressedScrollViews_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  pressedScrollViews_.clear();
  if (pressed != nullptr) {
    Handle<GameObject> guard(pressed);
    Deliver(
        pressed, [](PointerHandler& h) { h.OnPress(false); }, "OnPress", core::Value(false));
    // A drag and a click exclude each other: once the threshold was passed, releasing over the
    // same object does not click it.
    if (dragging_) {
      if (GameObject* receiver = dragTarget_.Get()) {
        Deliver(receiver, [](PointerHandler& h) { h.OnDragEnd(); }, "OnDragEnd", {});
      }
    } else if (guard.Get() != nullptr && Raycast(pixel) == pressed) {
      Deliver(pressed, [](PointerHandler& h) { h.OnClick(); }, "OnClick", {});
    }
  }
  for (Handle<Component>& handle : views) {
    auto* view = dynamic_cast<UIScrollView*>(handle.Get());
    // Mirrors PointerDown: the pressed object's own view already heard the release through
    // Deliver.
    if (view != nullptr && view->gameObject() != pressed) view->OnPress(false);
  }
  // Reset last, so isDragging() is still true while OnDragEnd runs.
  dragging_ = false;
  dragTarget_ = Handle<GameObject>();
}

// Climbs from the object under the pointer to the first ancestor with an enabled scroll view, so
// in nested views the inner one scrolls and the outer one stays put.
void EventSystem::Wheel(float steps) {
  GameObject* hit = Raycast(pointer_);
  for (GameObject* object = hit; object != nullptr; object = object->parent()) {
    bool handled = false;
    for (Component* component : object->GetComponents<Component>()) {
      if (auto* view = dynamic_cast<UIScrollView*>(component); view != nullptr && view->enabled()) {
        view->OnScroll(steps);
        handled = true;
      }
    }
    if (handled) return;
  }
}

void EventSystem::KeyDown(PointerHandler::Key key) {
  if (key == PointerHandler::Key::Escape) {
    backKeyDown_ = true;
    // A copy, because a listener may add another one, which could reallocate the vector during the
    // loop. Escape goes to these listeners and not to the selected object.
    std::vector<std::function<void()>> listeners = backListeners_;
    for (auto& listener : listeners) listener();
    return;
  }
  Deliver(selected_.Get(), [key](PointerHandler& h) { h.OnKey(key); }, "", {});
}

void EventSystem::TextInput(std::string_view utf8) {
  Deliver(selected_.Get(), [utf8](PointerHandler& h) { h.OnTextInput(utf8); }, "", {});
}

void EventSystem::TextComposition(std::string_view utf8) {
  Deliver(selected_.Get(), [utf8](PointerHandler& h) { h.OnTextComposition(utf8); }, "", {});
}

void EventSystem::SetTextInputActive(bool active) {
  if (active == textInputActive_) return;
  textInputActive_ = active;
  if (textInputSwitch) textInputSwitch(active);
  // Forgetting the last rectangle makes the next update report the area even if it has not changed
  // since the previous session.
  textInputRect_.reset();
  if (active) UpdateTextInputArea();
}

namespace {

// The screen rectangle (pixels, y down) of an object's collider, or else of its widget, through the transforms up
// to its UI root as the drawing walk composes them.
std::optional<render::RectF> ScreenRectOf(const GameObject& object, render::SizeI screen) {
  std::optional<LocalRect> local;
  // The collider is preferred over the widget, since it is the area that reacts to the pointer.
  if (auto* box = object.GetComponent<BoxCollider>()) {
    local = box->localRect();
  } else if (auto* widget = object.GetComponent<Widget>()) {
    local = widget->localRect();
  }
  if (!local) return std::nullopt;
  Affine world;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    // Each parent's transform is multiplied on the left, so a point passes through the object's
    // own transform first and the root's last. The root is included before the loop stops.
    world = Affine::Compose(o->localPosition(), o->localEulerAngles(), o->localScale()) * world;
    if (o->GetComponent<UIRoot>() != nullptr) break;
  }
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // All four corners are needed: under rotation any of them can be the outermost.
  for (float x : {local->left, local->right}) {
    for (float y : {local->bottom, local->top}) {
      Vector3 design = world.Apply({x, y, 0});
      Vec2 pixel = UIRoot::DesignToScreen(screen, {design.x, design.y});
      minX = std::min(minX, pixel.x), maxX = std::max(maxX, pixel.x);
      minY = std::min(minY, pixel.y), maxY = std::max(maxY, pixel.y);
    }
  }
  // Infinite or NaN edges give no rectangle; NaN would pass through the clamp in
  // UpdateTextInputArea, and casting it to int is undefined.
  if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return std::nullopt;
  return render::RectF{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

void EventSystem::UpdateTextInputArea() {
  if (!textInputActive_) return;
  GameObject* selected = selected_.Get();
  if (selected == nullptr || IsDestroyed(selected)) {
    // Calls back into SetTextInputActive, which does not return here because it updates the area
    // just when switching on.
    SetTextInputActive(false);
    return;
  }
  std::optional<render::RectF> pixels = ScreenRectOf(*selected, screen_);
  if (!pixels) return;
  // A scale of zero or less counts as 1, which avoids dividing by zero.
  const float scaleX = pointerScale.x > 0 ? pointerScale.x : 1, scaleY = pointerScale.y > 0 ? pointerScale.y : 1;
  // The clamp keeps the cast within the range of int.
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  // Edges are rounded outwards so the field stays covered. At scale 2, x 101 and width 50 give
  // left 50 and right 76, a width of 26.
  const int left = whole(std::floor(pixels->x / scaleX)), top = whole(std::floor(pixels->y / scaleY));
  const int right = whole(std::ceil((pixels->x + pixels->width) / scaleX));
  const int bottom = whole(std::ceil((pixels->y + pixels->height) / scaleY));
  const render::RectI rect{left, top, right - left, bottom - top};
  // Called every frame, so the platform is told just when the rounded rectangle differs.
  if (textInputRect_ == rect) return;
  textInputRect_ = rect;
  if (textInputArea) textInputArea(rect);
}

bool EventSystem::HandleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        PointerDown({event.button.x * pointerScale.x, event.button.y * pointerScale.y});
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        PointerUp({event.button.x * pointerScale.x, event.button.y * pointerScale.y});
      }
      break;
    case SDL_MOUSEMOTION:
      // Passed on with or without a button held; PointerMove itself ignores moves that have no
      // press.
      PointerMove({event.motion.x * pointerScale.x, event.motion.y * pointerScale.y});
      break;
    case SDL_MOUSEWHEEL:
      Wheel(static_cast<float>(event.wheel.y));
      break;
    case SDL_TEXTINPUT:
      TextInput(event.text.text);
      break;
    case SDL_TEXTEDITING:
      TextComposition(event.edit.text);
      break;
    // Key repeats are not filtered out, so holding Backspace keeps deleting.
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
          KeyDown(PointerHandler::Key::Escape);
          break;
        case SDLK_BACKSPACE:
          KeyDown(PointerHandler::Key::Backspace);
          break;
        case SDLK_DELETE:
          KeyDown(PointerHandler::Key::Delete);
          break;
        case SDLK_LEFT:
          KeyDown(PointerHandler::Key::Left);
          break;
        case SDLK_RIGHT:
          KeyDown(PointerHandler::Key::Right);
          break;
        case SDLK_HOME:
          KeyDown(PointerHandler::Key::Home);
          break;
        case SDLK_END:
          KeyDown(PointerHandler::Key::End);
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          KeyDown(PointerHandler::Key::Enter);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return true;
}

// Finds or adds the listener, so callers share one per object and assigning onClick again replaces
// the earlier callback.
UIEventListener* UIEventListener::Get(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* listener = object->GetComponent<UIEventListener>()) return listener;
  return object->AddComponent<UIEventListener>();
}

// The class binding: the members scripts and calls by name reach.
void BindEventListenerClass() {
  using binding::Register;
  // Declares the signature that the onClick setter below refers to as
  // UIEventListener.ObjectCallback.
  ClassRegistry::Instance().DeclareCallback(
      {"ObjectCallback", "UIEventListener", {BoundType::Kind::Object, "GameObject"}});
  Register<UIEventListener>()
      .Static("Get", &UIEventListener::Get)
      .Setter("onClick", [](UIEventListener& listener,
                            std::function<void(GameObject*)> callback) { listener.onClick = std::move(callback); })
      .CallbackParameter(0, "UIEventListener.ObjectCallback");
}

}  // namespace engine::ui
