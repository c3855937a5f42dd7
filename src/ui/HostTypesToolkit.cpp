// Stand-ins for the UI toolkit's types that this engine has no class for: scripts can name them (declarations,
// casts, tests, GetComponent<T> reading null), and the enumerations carry their values, numbered as the engine's
// own enums of the same role (engine/ui) where one exists.
#include <mutex>

#include "script/Environment.h"
#include "ui/HostTypes.h"
#include "ui/ScriptBindings.h"

namespace ui::host {

namespace {

const NativeType* BaseOr(std::string_view className) {
  const NativeType* bound = BoundType(className);
  return bound ? bound : script::types::Object();
}

const Registrations& ToolkitStandIns() {
  static const Registrations registrations = [] {
    Registrations r;
    auto standIn = [&r](const char* keyword, std::string_view base) {
      r.emplace_back(&NewStandIn(keyword, BaseOr(base)), keyword);
    };
    // Widgets and their helpers: sliced sprites are UISprite's Sliced type here, the rest have no class.
    standIn("UISlicedSprite", "UISprite");
    for (const char* widget : {"UIPopupList", "UITextList", "UITooltip", "UIViewport", "UIDraggableCamera", "UICamera",
                               "UIOrthoCamera", "UIWidgetContainer", "UIRect"})
      standIn(widget, "Component");
    for (const char* asset : {"UIAtlas", "UIFont", "BitmapFont", "BitmapGlyph", "BitmapSymbol", "UISpriteData"})
      standIn(asset, "");
    // Stock tweens this engine does not animate: camera, volume and size tweens.
    for (const char* tween :
         {"TweenTransform", "TweenVolume", "TweenWidth", "TweenHeight", "TweenFOV", "TweenOrthoSize"})
      standIn(tween, "UITweener");
    // Button behaviours beyond scale, tween and message, and the drag components.
    for (const char* button :
         {"UIPlaySound", "UIButtonColor", "UIButtonRotation", "UIButtonActivate", "UIButtonKeyBinding", "UIButtonKeys",
          "UIButtonPlayAnimation", "UIImageButton", "UIDragObject", "UIDragScrollView", "UIDragCamera", "UIDragResize",
          "SpringPanel", "UILocalize"})
      standIn(button, "Component");
    // Localisation is Global's (its tables and GetLocalizeValue); the draw calls and geometry are the renderer's.
    for (const char* service : {"Localization", "UIDrawCall", "UIGeometry"}) standIn(service, "");

    // Enumerations, the engine's values in its order where the engine has the enum.
    auto enumeration = [&r](const char* keyword, std::initializer_list<const char*> names) {
      r.emplace_back(&NewEnum(keyword, names), keyword);
      return r.back().first;
    };
    const NativeType* pivot = enumeration("Widget.Pivot", {"TopLeft", "Top", "TopRight", "Left", "Center", "Right",
                                                           "BottomLeft", "Bottom", "BottomRight"});
    r.emplace_back(pivot, "UIRect.Pivot");
    enumeration("UITweener.Method", {"Linear", "EaseIn", "EaseOut", "EaseInOut", "BounceIn", "BounceOut"});
    enumeration("UITweener.Style", {"Once", "Loop", "PingPong"});
    enumeration("UIButtonMessage.Trigger", {"OnClick", "OnPress", "OnRelease", "OnDoubleClick"});
    enumeration("UIButtonColor.State", {"Normal", "Hover", "Pressed", "Disabled"});
    enumeration("UIDragObject.DragEffect", {"None", "Momentum", "MomentumAndSpring"});
    enumeration("UIDrawCall.Clipping", {"None", "SoftClip"});
    enumeration("UILabel.Effect", {"None", "Shadow", "Outline"});
    enumeration("UILabel.Overflow", {"ShrinkContent", "ClampContent", "ResizeFreely", "ResizeHeight"});
    enumeration("UISprite.Type", {"Simple", "Sliced", "Filled"});
    enumeration("UISprite.FillDirection", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    enumeration("UIAnchor.Side",
                {"BottomLeft", "Left", "TopLeft", "Top", "TopRight", "Right", "BottomRight", "Bottom", "Center"});
    enumeration("UIStretch.Style", {"None", "Horizontal", "Vertical", "Both", "BasedOnHeight", "FillKeepingRatio",
                                    "FitInternalKeepingRatio"});
    enumeration("UIScrollView.Movement", {"Horizontal", "Vertical", "Unrestricted"});
    enumeration("UIScrollView.DragEffect", {"None", "Momentum", "MomentumAndSpring"});
    enumeration("UIScrollView.ShowCondition", {"Always", "OnlyIfNeeded", "WhenDragging"});
    enumeration("UIProgressBar.FillDirection", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    enumeration("UIGrid.Arrangement", {"Horizontal", "Vertical"});
    enumeration("UITable.Direction", {"Down", "Up"});
    enumeration("UIInput.KeyboardType", {"Default", "ASCIICapable", "NumbersAndPunctuation", "URL", "NumberPad",
                                         "PhonePad", "NamePhonePad", "EmailAddress"});
    enumeration("UIInput.Validation", {"None", "Integer", "Float", "Alphanumeric", "Username", "Name"});
    enumeration("UIInput.InputType", {"Standard", "AutoCorrect", "Password"});
    enumeration("UIPopupList.Position", {"Auto", "Above", "Below"});
    enumeration("UIRoot.Scaling", {"PixelPerfect", "FixedSize", "FixedSizeOnMobiles"});
    enumeration("UICamera.ClickNotification", {"None", "Always", "BasedOnDelta"});
    enumeration("UICamera.EventType", {"World_3D", "UI_3D", "World_2D", "UI_2D"});
    return r;
  }();
  return registrations;
}

}  // namespace

void RegisterToolkitHostTypes(script::QXqo_Environment& env) {
  RegisterMissing(env, ToolkitStandIns());
}

}  // namespace ui::host
