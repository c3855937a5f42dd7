// The toolkit's class bindings: every widget, panel, bar, button, listener and tween class with the members
// scripts and calls by name reach, and the toolkit's callback types.
#include "engine/Binding.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"

namespace engine::ui {

namespace {

using binding::Register;
using binding::RegisterBase;

void BindWidgets() {
  RegisterBase<Widget>()
      .Property("width", &Widget::width, &Widget::SetWidth)
      .Property("height", &Widget::height, &Widget::SetHeight)
      .Property("depth", &Widget::depth, &Widget::SetDepth)
      .Property("color", &Widget::color, &Widget::SetColor)
      .Property("alpha", &Widget::alpha, &Widget::SetAlpha)
      .Method("MakePixelPerfect", &Widget::MakePixelPerfect);
  Register<Panel>()
      .Property("alpha", &Panel::alpha, &Panel::SetAlpha)
      .Property("depth", &Panel::depth, &Panel::SetDepth);
  ClassRegistry::Instance().DeclareCallback({"ChangeCallback", "Panel", {}});
  Register<UIRoot>();
  Register<BoxCollider>();
  Register<UILabel>("Widget")
      .Property("text", &UILabel::text, &UILabel::SetText)
      .Property("fontSize", &UILabel::fontSize, &UILabel::SetFontSize)
      .Property("maxLineWidth", &UILabel::maxLineWidth, &UILabel::SetMaxLineWidth)
      .Property("password", &UILabel::password, &UILabel::SetPassword)
      .Property("multiLine", &UILabel::multiLine, &UILabel::SetMultiLine)
      .Property("supportEncoding", &UILabel::supportEncoding, &UILabel::SetSupportEncoding);
  Register<UISprite>("Widget")
      .Property("spriteName", &UISprite::spriteName, &UISprite::SetSpriteName)
      .Property("fillAmount", &UISprite::fillAmount, &UISprite::SetFillAmount);
  Register<UITexture>("Widget");
}

void BindLayout() {
  Register<UIGrid>()
      .Property("cellWidth", &UIGrid::cellWidth, &UIGrid::SetCellWidth)
      .Property("cellHeight", &UIGrid::cellHeight, &UIGrid::SetCellHeight)
      .Property("repositionNow", &UIGrid::repositionNow)
      .Method("Reposition", &UIGrid::Reposition);
  Register<UITable>().Property("repositionNow", &UITable::repositionNow).Method("Reposition", &UITable::Reposition);
  Register<UIScrollView>()
      .Method("ResetPosition", &UIScrollView::ResetPosition)
      .Method("UpdateScrollbars", &UIScrollView::UpdateScrollbars)
      .Method("Scroll", &UIScrollView::Scroll)
      .Method("SetDragAmount", &UIScrollView::SetDragAmount);
  Register<UIProgressBar>().Property("value", &UIProgressBar::value,
                                     [](UIProgressBar& bar, float value) { bar.SetValue(value); });
  Register<UISlider>(std::string(UIProgressBar::kClassName));
  Register<UIScrollBar>(std::string(UIProgressBar::kClassName));
  Register<UIToggle>().Property("value", &UIToggle::value, &UIToggle::SetValue);
  Register<UIAnchor>();
  Register<UIStretch>();
  Register<RenderTextureCamera>();
}

void BindInput() {
  ClassRegistry::Instance().DeclareCallback({"SubmitCallback", "UIInput", {BoundType::Kind::String, {}}});
  Register<UIInput>()
      .Property("text", &UIInput::text, &UIInput::SetText)
      .Property("defaultText", &UIInput::defaultText, &UIInput::SetDefaultText)
      .Property("maxChars", &UIInput::maxChars)
      .Property("maxCharsIsChinese", &UIInput::maxCharsIsChinese)
      .Property("limitLoginName", &UIInput::limitLoginName)
      .Method("CheckIsEmpty", &UIInput::CheckIsEmpty)
      .Method("CheckMaxChars", &UIInput::CheckMaxChars)
      .Method("CheckLimitLoginNameInvalid", &UIInput::CheckLimitLoginNameInvalid)
      .Method("AddOnSubmit",
              [](UIInput& input, std::function<void(std::string)> callback) {
                if (callback) input.AddOnSubmit([callback](const std::string& text) { callback(text); });
              })
      .CallbackParameter(0, "UIInput.SubmitCallback");
  Register<UIButton>();
  Register<UIButtonScale>();
  Register<UIButtonTween>();
  Register<UIButtonMessage>();
  ClassRegistry::Instance().DeclareCallback(
      {"ObjectCallback", "UIEventListener", {BoundType::Kind::Object, "GameObject"}});
  Register<UIEventListener>()
      .Static("Get", &UIEventListener::Get)
      .Setter("onClick", [](UIEventListener& listener,
                            std::function<void(GameObject*)> callback) { listener.onClick = std::move(callback); })
      .CallbackParameter(0, "UIEventListener.ObjectCallback");
}

void BindTweens() {
  ClassRegistry::Instance().DeclareCallback({"FinishedCallback", "UITweener", {BoundType::Kind::Object, "UITweener"}});
  // The tween base cannot be created by name; tween classes name it as their base.
  RegisterBase<UITweener>()
      .Property("duration", &UITweener::duration)
      .Property("delay", &UITweener::delay)
      .Property("tweenGroup", &UITweener::tweenGroup)
      .Property("tweenFactor", &UITweener::tweenFactor)
      .Method("PlayForward", &UITweener::PlayForward)
      .Method("PlayReverse", &UITweener::PlayReverse)
      .Method("ResetToBeginning", &UITweener::ResetToBeginning)
      .Method("Sample", &UITweener::Sample)
      .Method("SetOnFinished",
              [](UITweener& tween, std::function<void(UITweener*)> callback) {
                if (!callback)
                  tween.ClearOnFinished();
                else
                  tween.SetOnFinished([callback](UITweener& finished) { callback(&finished); });
              })
      .CallbackParameter(0, "UITweener.FinishedCallback");
  const std::string tweener(UITweener::kClassName);
  Register<TweenPosition>(tweener).Static(
      "Begin", static_cast<TweenPosition* (*)(GameObject*, float, Vector3)>(&TweenPosition::Begin));
  Register<TweenScale>(tweener).Static("Begin",
                                       static_cast<TweenScale* (*)(GameObject*, float, Vector3)>(&TweenScale::Begin));
  Register<TweenRotation>(tweener);
  Register<TweenAlpha>(tweener).Static("Begin",
                                       static_cast<TweenAlpha* (*)(GameObject*, float, float)>(&TweenAlpha::Begin));
  Register<TweenColor>(tweener).Static("Begin",
                                       static_cast<TweenColor* (*)(GameObject*, float, Color)>(&TweenColor::Begin));
  Register<TweenFill>(tweener);
  Register<TweenScrollValue>(tweener);
  Register<SpringPosition>().Static("Begin", &SpringPosition::Begin);
}

}  // namespace

void RegisterUiClasses() {
  static const bool registered = [] {
    BindWidgets();
    BindLayout();
    BindInput();
    BindTweens();
    RegisterClipAnimationClasses();
    return true;
  }();
  (void)registered;
}

}  // namespace engine::ui
