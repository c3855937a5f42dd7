// The client's click buttons, grids over an explicit list of objects, the button message carrying a string
// argument, the press colour, the scroll step button and the per-character input validator.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Tween.h"

namespace ui {

class KTGOButton : public engine::Component, public engine::ui::PointerHandler {
  QO_COMPONENT(KTGOButton)
 public:
  std::function<void()> onButtonClick;
  bool isEnable() const;
  void SetIsEnable(bool enable);
  void OnClick() override {
    if (onButtonClick) onButtonClick();
  }
};
// The same button under its second name.
class QoGOButton final : public KTGOButton {
  QO_COMPONENT(QoGOButton)
};

// Lays out `children` in order; KTGrid skips gone or inactive entries, QoGOGrid leaves a gap for inactive ones.
class KTGrid : public engine::Component {
  QO_COMPONENT(KTGrid)
 public:
  enum class Arrangement { Horizontal = 0, Vertical = 1 };
  Arrangement arrangement = Arrangement::Horizontal;
  int maxPerLine = 0;
  float cellWidth = 200, cellHeight = 200;
  bool repositionNow = false;
  std::vector<engine::Handle<engine::GameObject>> children;
  std::function<bool(engine::GameObject*, engine::GameObject*)> comparer;

  void AddChild(engine::GameObject* object);
  void removeChild(engine::GameObject* object);
  void removeAllChild() { children.clear(); }
  void Reposition();
  void Start() override;
  void Update() override;

 protected:
  virtual bool keepsGaps() const { return false; }

 private:
  void Layout();
  bool mStarted = false;
};
class QoGOGrid final : public KTGrid {
  QO_COMPONENT(QoGOGrid)
 protected:
  bool keepsGaps() const override { return true; }
};

// A button message that passes `functionNameEx` as the single argument to every component that has the method.
class UIButtonMessageEx final : public engine::Component,
                                public engine::ui::PointerHandler,
                                public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(UIButtonMessageEx)
 public:
  enum class Trigger { OnClick, OnPress, OnRelease };
  engine::Handle<engine::GameObject> target;
  std::string functionName;
  std::string functionNameEx;
  Trigger trigger = Trigger::OnClick;
  bool includeChildren = false;

  void Send();
  void OnClick() override {
    if (trigger == Trigger::OnClick) Send();
  }
  void OnPress(bool pressed) override {
    if ((pressed && trigger == Trigger::OnPress) || (!pressed && trigger == Trigger::OnRelease)) Send();
  }
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override { target = map.MapHandle(target); }
};

// Tints the target while pressed; the default colour returns `delayHideTime` after the release.
class UIButtonPressColor final : public engine::Component,
                                 public engine::ui::PointerHandler,
                                 public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(UIButtonPressColor)
 public:
  engine::Handle<engine::GameObject> tweenTarget;
  engine::ui::Color pressed = engine::ui::Color::White();
  float duration = 0.2f;
  float delayHideTime = 0.5f;

  engine::ui::Color defaultColor();
  void SetDefaultColor(const engine::ui::Color& color);
  void Start() override { EnsureStarted(); }
  void OnPress(bool isPressed) override;
  void OnDisable() override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override { tweenTarget = map.MapHandle(tweenTarget); }

 private:
  // Reads the default colour once; a target with nothing to colour is reported and disables the component.
  void EnsureStarted();
  engine::GameObject* Target() const { return tweenTarget.Get() ? tweenTarget.Get() : gameObject(); }
  engine::ui::Color mColor = engine::ui::Color::White();
  bool mStarted = false;
  engine::Handle<engine::ui::TweenColor> mTC;
};

// A click scrolls the scroll view by one wheel step of `delta` (backwards when `isLeft`).
class PanelDragScroll final : public engine::Component,
                              public engine::ui::PointerHandler,
                              public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(PanelDragScroll)
 public:
  engine::Handle<engine::ui::UIScrollView> draggablePanel;
  float delta = 1;
  bool isLeft = false;

  void OnClick() override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override { draggablePanel = map.MapHandle(draggablePanel); }
};

class UIInputValidator final : public engine::Component {
  QO_COMPONENT(UIInputValidator)
 public:
  enum class Validation { None = 0, Username = 1, Password = 2 };
  Validation logic = Validation::None;
  int minLenght = 0, maxLenght = 0;
  engine::Handle<engine::ui::UIInput> inputMatch;
  engine::Handle<engine::ui::UISprite> spriteXorV;

  void Start() override;
  char32_t Validate(const std::string& text, char32_t character);
  void OnSubmit(const std::string& text);
  void setXorV(bool valid);
};

// Field holders that templates carry: their press, click and Show do nothing.
class ButtonMainScale final : public engine::Component,
                              public engine::ui::PointerHandler,
                              public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(ButtonMainScale)
 public:
  engine::Handle<engine::ui::UISprite> spriteUp, spriteDown;
  bool bShow = false;

  void OnPress(bool) override {}
  void OnClick() override {}
  void Show() {}
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
  void RemapReferences(const engine::CloneMap& map) override {
    spriteUp = map.MapHandle(spriteUp);
    spriteDown = map.MapHandle(spriteDown);
  }
};

class ChangeMap final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(ChangeMap)
 public:
  bool isCorChangeMap = false;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
};

// A click forces a new game-server connection: both send queues emptied, then a new connection in the Global that
// connects at once. The one it replaces is closed first, so that it neither leaks nor keeps delivering.
class ButtonRecoonect final : public engine::Component, public engine::ui::PointerHandler {
  QO_COMPONENT(ButtonRecoonect)
 public:
  void OnClick() override;
};

void RegisterButtonsAndGrids();

// Spells `text` with the sprites among `row`'s children, in order: each shows its character as its sprite name
// (pixel-sized when `pixelPerfect`) and the sprites past the text are hidden; children without a sprite are skipped.
void SpellWithSprites(engine::GameObject* row, std::string_view text, bool pixelPerfect);

}  // namespace ui
