// Buttons, explicit-list grids, the string button message, the press colour, the scroll step and the input validator.
#include "ui/ButtonsAndGrids.h"

#include <algorithm>

#include "app/AppHost.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "core/Utf.h"
#include "engine/Binding.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace ui {

// Gives UI objects their click, press, layout and text-check behaviour, and fills component fields
// from templates. Handlers reach other objects through handles and test them before use, since the
// object may be gone. Grids keep a list of child handles that Layout turns into positions, at once
// when the grid has started and otherwise later. The template setters match a field name, convert
// the value and answer with an empty status or a failure text. RegisterButtonsAndGrids makes the
// components known to the class registry and the binding layer.
bool KTGOButton::isEnable() const {
  auto* collider = gameObject()->GetComponent<engine::ui::BoxCollider>();
  return collider && collider->enabled();
}
void KTGOButton::SetIsEnable(bool enable) {
  // Without a BoxCollider the call has no effect, and isEnable goes on answering false.
  if (auto* collider = gameObject()->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(enable);
}

void KTGrid::AddChild(engine::GameObject* object) {
  if (!object) return;
  // An object is listed at most once; adding it again keeps its old place in the order.
  for (const auto& child : children)
    if (child.Get() == object) return;
  children.emplace_back(object);
}
void KTGrid::removeChild(engine::GameObject* object) {
  if (!object) return;
  // Entries are compared by the object they still point to, so handles whose object is gone stay
  // in the list and are passed over by Layout.
  std::erase_if(children, [&](const auto& child) { return child.Get() == object; });
}
void KTGrid::Reposition() {
  // Before Start the request is only noted in repositionNow; afterwards the layout happens inside
  // the call.
  if (!mStarted) {
    repositionNow = true;
    return;
  }
  Layout();
}
void KTGrid::Start() {
  mStarted = true;
  Layout();
}
void KTGrid::Update() {
  // Setting the public flag from outside also asks for a layout at the next Update. It is cleared
  // first, so that one request gives one layout here.
  if (!repositionNow) return;
  repositionNow = false;
  Layout();
}

void KTGrid::Layout() {
  // The sort changes the order of children itself. The comparer must be a strict weak ordering, as
  // std::sort requires, and must accept null, because entries whose object is gone are still in
  // the list at this point.
  if (comparer)
    std::sort(children.begin(), children.end(),
              [&](const auto& a, const auto& b) { return comparer(a.Get(), b.Get()); });
  int line = 0, place = 0;
  for (const auto& child : children) {
    engine::GameObject* object = child.Get();
    // An entry whose object is gone takes no cell in either kind of grid, whatever keepsGaps says.
    if (!object) continue;
    if (!keepsGaps() && !object->activeSelf()) continue;
    const float z = object->localPosition().z;
    if (arrangement == Arrangement::Horizontal)
      object->SetLocalPosition({cellWidth * place, -cellHeight * line, z});
    else
      object->SetLocalPosition({cellWidth * line, -cellHeight * place, z});
    // With maxPerLine 3 the placed entries get line and place 0,0 then 0,1 then 0,2 then 1,0, so
    // in a horizontal grid of 200 by 200 cells the fourth one lands at x 0, y -200. A maxPerLine
    // of 0 or less keeps everything on one line.
    if (maxPerLine > 0 && place + 1 >= maxPerLine) {
      ++line;
      place = 0;
    } else {
      ++place;
    }
  }
  if (auto* view = gameObject()->GetComponentInParent<engine::ui::UIScrollView>()) view->UpdateScrollbars();
}

void UIButtonMessageEx::Send() {
  // Both names must be set: without an argument text the message is not sent at all.
  if (functionName.empty() || functionNameEx.empty()) return;
  // An empty or gone target is replaced by the button's own object, and the replacement is kept
  // for later sends.
  if (!target.Get()) target = engine::Handle<engine::GameObject>(gameObject());
  const core::Value argument(functionNameEx);
  // Every component that has the member gets the call; a target without it is no error.
  if (includeChildren)
    target.Get()->BroadcastMessage(functionName, argument);
  else
    target.Get()->SendMessage(functionName, argument);
}

core::Status UIButtonMessageEx::SetTemplateField(std::string_view field, const core::Value& value,
                                                 engine::ui::TemplateContext& context) {
  if (field == "target") {
    // The value either holds the object itself or is a reference for the context to resolve. If
    // that gives null, the handle ends up empty and Send falls back to the button's own object.
    auto* object = value.ObjectAs<engine::GameObject>();
    target = engine::Handle<engine::GameObject>(object ? object : context.ResolveReference(value));
    return {};
  }
  if (field == "functionName" || field == "functionNameEx") {
    if (!value.IsString()) return core::Fail(std::string(field) + " expects a text");
    (field == "functionName" ? functionName : functionNameEx) = value.AsString();
    return {};
  }
  if (field == "includeChildren") {
    if (!value.IsBool()) return core::Fail("includeChildren expects true or false");
    includeChildren = value.AsBool();
    return {};
  }
  if (field == "trigger") {
    // The numbers follow the order in which the Trigger enum is declared (0 OnClick, 1 OnPress, 2
    // OnRelease), so reordering the enum would change the meaning of existing templates.
    auto n = value.ToInt32();
    if (!n || *n < 0 || *n > 2) return core::Fail("trigger expects 0, 1 or 2");
    trigger = static_cast<Trigger>(*n);
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

void UIInputValidator::Start() {
  if (auto* input = gameObject()->GetComponent<engine::ui::UIInput>()) {
    // The callback is stored in the input and may outlive this component, so it captures a handle
    // instead of the raw pointer. Once the handle is empty, characters pass through unchanged.
    engine::Handle<UIInputValidator> self(this);
    input->validator = [self](const std::string& text, char32_t c) -> char32_t {
      return self.Get() ? self.Get()->Validate(text, c) : c;
    };
  }
}

// Answers with the character to take, lowercased for a user name, or with 0 for a refused one. A
// refusal returns before OnSubmit and so leaves the mark as it was.
char32_t UIInputValidator::Validate(const std::string& text, char32_t c) {
  if (logic == Validation::None || !enabled()) return c;
  const size_t length = core::Utf16Length(text);
  // Length is counted in UTF-16 units, not in bytes of the UTF-8 text. With maxLenght 8, a text of
  // 7 units takes one more character and a text of 8 takes none.
  if (maxLenght > 0 && length >= static_cast<size_t>(maxLenght)) return 0;
  if (logic == Validation::Username) {
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
    const bool allowed = c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    if (!allowed) return 0;
  }
  // The mark has to judge the text with the new character already in it: for a user name with
  // minLenght 3, the third accepted character is the one that gives "v".
  std::string next = text;
  if (c < 0x80)
    next.push_back(static_cast<char>(c));
  else
    next += core::Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(c)));
  OnSubmit(next);
  return c;
}

void UIInputValidator::OnSubmit(const std::string& text) {
  if (logic == Validation::None) return;
  const size_t length = core::Utf16Length(text);
  bool valid = true;
  // Both limits are inclusive, so 3 and 8 accept lengths 3 to 8, and a limit of 0 or less is not
  // checked.
  if (minLenght > 0 && length < static_cast<size_t>(minLenght)) valid = false;
  if (maxLenght > 0 && length > static_cast<size_t>(maxLenght)) valid = false;
  // Without an inputMatch to compare with, a password is judged by its length alone.
  if (logic == Validation::Password && inputMatch.Get() && inputMatch.Get()->text() != text) valid = false;
  setXorV(valid);
}

void UIInputValidator::setXorV(bool valid) {
  engine::ui::UISprite* mark = spriteXorV.Get();
  if (!mark) return;
  mark->SetSpriteName(valid ? "v" : "x");
  // The mark's object may be hidden until there is a verdict, so showing one also activates it.
  if (!mark->gameObject()->activeSelf()) mark->gameObject()->SetActive(true);
}

namespace {

core::Result<engine::ui::Color> ColorOf(const core::Value& value) {
  if (!value.IsList() || value.AsList().size() < 3 || value.AsList().size() > 4)
    return core::Fail("a colour is a list of 3 or 4 numbers from 0 to 1");
  // The fourth channel starts at 1, so a list of three numbers still fills the colour: 1, 0, 0
  // becomes 1, 0, 0, 1.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < value.AsList().size(); ++i) {
    auto n = value.AsList()[i].ToDouble();
    if (!n) return core::Fail("a colour is a list of 3 or 4 numbers from 0 to 1");
    channels[i] = static_cast<float>(*n);
  }
  return engine::ui::Color{channels[0], channels[1], channels[2], channels[3]};
}

core::Result<float> FloatOf(std::string_view field, const core::Value& value) {
  auto n = value.ToDouble();
  if (!n) return core::Fail(std::string(field) + " expects a number");
  return static_cast<float>(*n);
}

}  // namespace

void UIButtonPressColor::EnsureStarted() {
  if (mStarted) return;
  // Set before the lookup, so that a target without a widget is searched and reported once, not at
  // every press.
  mStarted = true;
  engine::GameObject* target = Target();
  // Only widgets carry a colour in this engine (no material or light colours to fall back to).
  if (auto* widget = target ? target->GetComponent<engine::ui::Widget>() : nullptr) {
    mColor = widget->color();
    return;
  }
  core::LogWarning("UIButtonPressColor: nothing to colour on " +
                   (target ? target->GetPath() : std::string("no object")));
  SetEnabled(false);
}

engine::ui::Color UIButtonPressColor::defaultColor() {
  EnsureStarted();
  return mColor;
}

void UIButtonPressColor::SetDefaultColor(const engine::ui::Color& color) {
  // Starting first matters: otherwise a later Start would overwrite the given colour with the
  // widget's own.
  EnsureStarted();
  mColor = color;
}

void UIButtonPressColor::OnPress(bool isPressed) {
  if (!enabled()) return;
  EnsureStarted();
  // EnsureStarted may just have disabled the component for want of a widget, so the state is read
  // a second time before a tween is requested.
  if (!enabled()) return;
  engine::ui::TweenColor* tween = mTC.Get();
  if (!tween) {
    // While no tween is held, Begin supplies one heading for the pressed or the default colour.
    // Its handle is kept, so later presses and releases only set new ends on the same tween.
    tween = engine::ui::TweenColor::Begin(Target(), duration, isPressed ? pressed : mColor);
    mTC = engine::Handle<engine::ui::TweenColor>(tween);
    return;
  }
  if (isPressed) {
    tween->from = mColor;
    tween->to = pressed;
    tween->delay = 0;
    tween->PlayForward();
  } else {
    // The release runs from pressed back to the default colour, and the delay holds it back for
    // delayHideTime. The rewind is needed because the press may have left the tween partway or at
    // its end.
    tween->from = pressed;
    tween->to = mColor;
    tween->delay = delayHideTime;
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void UIButtonPressColor::OnDisable() {
  // Until the component has started, mColor is just its initial white and must not be written to
  // the widget.
  if (!mStarted) return;
  engine::GameObject* target = Target();
  if (!target || target->destroying()) return;
  // A hidden button never keeps its pressed colour.
  if (auto* tween = target->GetComponent<engine::ui::TweenColor>()) {
    // With both ends at the default colour, the sample puts that colour on the target at once, and
    // switching the tween off then ends a running fade.
    tween->from = mColor;
    tween->to = mColor;
    tween->Sample(1, true);
    tween->SetEnabled(false);
  }
}

core::Status UIButtonPressColor::SetTemplateField(std::string_view field, const core::Value& value,
                                                  engine::ui::TemplateContext& context) {
  if (field == "tweenTarget") {
    auto* object = value.ObjectAs<engine::GameObject>();
    tweenTarget = engine::Handle<engine::GameObject>(object ? object : context.ResolveReference(value));
    return {};
  }
  if (field == "pressed" || field == "defaultColor") {
    auto color = ColorOf(value);
    if (!color) return core::Fail(std::string(field) + ": " + color.error());
    if (field == "pressed")
      pressed = *color;
    else {
      // A default colour from the template takes the place of the start: with mStarted set,
      // EnsureStarted no longer reads the widget's colour over it.
      mColor = *color;
      mStarted = true;
    }
    return {};
  }
  if (field == "duration" || field == "delayHideTime") {
    auto n = FloatOf(field, value);
    if (!n) return core::Fail(n.error());
    (field == "duration" ? duration : delayHideTime) = *n;
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

void PanelDragScroll::OnClick() {
  if (auto* view = draggablePanel.Get()) view->Scroll(isLeft ? -delta : delta);
}

core::Status PanelDragScroll::SetTemplateField(std::string_view field, const core::Value& value,
                                               engine::ui::TemplateContext& context) {
  if (field == "draggablePanel") {
    auto* object = value.ObjectAs<engine::GameObject>();
    if (!object) object = context.ResolveReference(value);
    auto* view = object ? object->GetComponent<engine::ui::UIScrollView>() : nullptr;
    // No object at all is accepted and leaves the handle empty, in which case OnClick does
    // nothing; only an object lacking a scroll view is a failure.
    if (object && !view) return core::Fail("draggablePanel: " + object->name() + " has no scroll view");
    draggablePanel = engine::Handle<engine::ui::UIScrollView>(view);
    return {};
  }
  if (field == "delta") {
    auto n = FloatOf(field, value);
    if (!n) return core::Fail(n.error());
    delta = *n;
    return {};
  }
  if (field == "isLeft") {
    if (!value.IsBool()) return core::Fail("isLeft expects true or false");
    isLeft = value.AsBool();
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

core::Status ButtonMainScale::SetTemplateField(std::string_view field, const core::Value& value,
                                               engine::ui::TemplateContext& context) {
  if (field == "spriteUp" || field == "spriteDown") {
    auto* object = value.ObjectAs<engine::GameObject>();
    if (!object) object = context.ResolveReference(value);
    auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
    // A failure returns before the assignment, so the sprite handle keeps its earlier value.
    if (object && !sprite) return core::Fail(std::string(field) + ": " + object->name() + " has no sprite");
    (field == "spriteUp" ? spriteUp : spriteDown) = engine::Handle<engine::ui::UISprite>(sprite);
    return {};
  }
  if (field == "bShow") {
    if (!value.IsBool()) return core::Fail("bShow expects true or false");
    bShow = value.AsBool();
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

core::Status ChangeMap::SetTemplateField(std::string_view field, const core::Value& value,
                                         engine::ui::TemplateContext&) {
  if (field == "isCorChangeMap") {
    if (!value.IsBool()) return core::Fail("isCorChangeMap expects true or false");
    isCorChangeMap = value.AsBool();
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

void ButtonRecoonect::OnClick() {
  app::AppHost& host = app::AppHost::Current();
  app::Global& global = app::QoMain::gGlobal();
  host.ClearSendQueue();
  core::Logger::LogInfo("ButtonRecoonect: Reconnect");
  if (global.gConnection) global.gConnection->Close();
  global.gConnection = host.NewConnection(global);
  // Connecting comes after the new connection is stored, so code that looks in the Global
  // meanwhile finds this one and not the closed one.
  if (global.gConnection) global.gConnection->Connect();
}

void RegisterButtonsAndGrids() {
  auto& registry = engine::ClassRegistry::Instance();
  registry.RegisterComponent<KTGOButton>();
  // The name passed along is that of the C++ base class, here and for the grid below.
  registry.RegisterComponent<QoGOButton>("KTGOButton");
  registry.RegisterComponent<KTGrid>();
  registry.RegisterComponent<QoGOGrid>("KTGrid");
  using engine::binding::Register;
  Register<UIButtonMessageEx>().Property("functionNameEx", &UIButtonMessageEx::functionNameEx);
  Register<UIInputValidator>().Method("OnSubmit", &UIInputValidator::OnSubmit);
  Register<UIButtonPressColor>()
      .Property("defaultColor", &UIButtonPressColor::defaultColor, &UIButtonPressColor::SetDefaultColor)
      .Property("pressed", &UIButtonPressColor::pressed);
  Register<PanelDragScroll>().Property("delta", &PanelDragScroll::delta).Property("isLeft", &PanelDragScroll::isLeft);
  Register<ButtonMainScale>().Method("Show", &ButtonMainScale::Show);
  registry.RegisterComponent<ChangeMap>();
  registry.RegisterComponent<ButtonRecoonect>();
}

void SpellWithSprites(engine::GameObject* row, std::string_view text, bool pixelPerfect) {
  if (!row) return;
  // Counts sprites, not children, so a child without a sprite uses up no character. With the text
  // "42" and three sprites, the first shows "4", the second "2" and the third is hidden. One byte
  // is taken per sprite, so the text must consist of single-byte characters such as digits.
  size_t i = 0;
  for (engine::GameObject* child : row->children()) {
    auto* sprite = child->GetComponent<engine::ui::UISprite>();
    if (!sprite) continue;
    const bool shown = i < text.size();
    child->SetActive(shown);
    if (shown) {
      sprite->SetSpriteName(std::string(1, text[i]));
      if (pixelPerfect) sprite->MakePixelPerfect();
    }
    ++i;
  }
}

}  // namespace ui
