// The toolkit's class registration: every widget, panel, bar, button, listener and tween class declares its
// binding in its own file; this calls them once.
#include "engine/ui/ClassBindings.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Template.h"

namespace engine::ui {

void RegisterUiClasses() {
  static const bool registered = [] {
    BindWidgetClasses();
    BindColliderClass();
    BindLabelClass();
    BindSpriteClass();
    BindTextureClass();
    BindGridClasses();
    BindScrollClasses();
    BindToggleClass();
    BindAnchorClasses();
    BindRenderTextureClass();
    BindInputClass();
    BindButtonClasses();
    BindEventListenerClass();
    BindTweenClasses();
    RegisterClipAnimationClasses();
    return true;
  }();
  (void)registered;
}

}  // namespace engine::ui
