// The entry points of the toolkit's class bindings, each declared in the file of its classes; RegisterUiClasses
// calls them once.
#pragma once

namespace engine::ui {

void BindWidgetClasses();
void BindColliderClass();
void BindLabelClass();
void BindSpriteClass();
void BindTextureClass();
void BindGridClasses();
void BindScrollClasses();
void BindToggleClass();
void BindAnchorClasses();
void BindRenderTextureClass();
void BindInputClass();
void BindButtonClasses();
void BindEventListenerClass();
void BindTweenClasses();

}  // namespace engine::ui
