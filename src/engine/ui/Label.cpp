// Label widget.
#include "engine/ui/Label.h"

#include <cmath>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"

namespace engine::ui {

// Turns a label's text and style into laid-out glyphs and appends them to the draw lists. Setters
// of layout inputs store the value and mark the label, and measuring waits until layout() is
// called, which runs Relayout() when the label is marked or its red, green or blue has changed.
// Measuring, drawing and, in the resizing modes, localRect() go through layout(). In those modes
// Relayout() also writes the widget's size, and resizing_ tells the label's own size setters to
// let such changes pass.
void UILabel::SetText(std::string_view text) {
  if (text_ == text) return;
  text_.assign(text);
  MarkAsChanged();
}

#define QO_LABEL_SETTER(Name, field, Type) \
  void UILabel::Name(Type value) {         \
    if (field == value) return;            \
    field = value;                         \
    MarkAsChanged();                       \
  }
QO_LABEL_SETTER(SetOverflow, overflow_, Overflow)
QO_LABEL_SETTER(SetAlignment, alignment_, Alignment)
QO_LABEL_SETTER(SetMaxLineWidth, maxLineWidth_, int)
QO_LABEL_SETTER(SetMultiLine, multiLine_, bool)
QO_LABEL_SETTER(SetPassword, password_, bool)
QO_LABEL_SETTER(SetSupportEncoding, encoding_, bool)
QO_LABEL_SETTER(SetSpacingX, spacingX_, int)
QO_LABEL_SETTER(SetSpacingY, spacingY_, int)
#undef QO_LABEL_SETTER

void UILabel::SetFontSize(int size) {
  // Clamped before the comparison, so asking for 400 on a label already at 256 returns without
  // dropping the font.
  size = std::clamp(size, 1, 256);
  if (size == fontSize_) return;
  fontSize_ = size;
  // The font was opened for the old size. glyphFont_ can stay, because Fill() compares its pixel
  // size and replaces it when it differs.
  font_.reset();
  MarkAsChanged();
}

void UILabel::SetFontPath(std::string path) {
  if (path == fontPath_) return;
  fontPath_ = std::move(path);
  font_.reset();
  // Fill() checks only the pixel size of this font, so one kept from the old path would go on
  // drawing the old face.
  glyphFont_.reset();
  MarkAsChanged();
}

LocalRect UILabel::localRect() const {
  // Resizing overflow modes take their size from the layout, which is a cache: bring it up to date first.
  if (overflow_ == Overflow::ResizeFreely || overflow_ == Overflow::ResizeHeight) {
    const_cast<UILabel*>(this)->layout();
  }
  return Widget::localRect();
}

void UILabel::SetWidth(int width) {
  // ResizeFreely takes its width from the text, so an outside width is dropped. ResizeHeight still
  // accepts one, since Relayout() sets only the height there.
  if (resizing_ || overflow_ != Overflow::ResizeFreely) Widget::SetWidth(width);
}

void UILabel::SetHeight(int height) {
  if (resizing_ || (overflow_ != Overflow::ResizeFreely && overflow_ != Overflow::ResizeHeight)) {
    Widget::SetHeight(height);
  }
}

render::Font* UILabel::font() {
  if (!font_) {
    auto opened = render::FontLibrary::Instance().Get(fontPath_, fontSize_);
    if (!opened) {
      core::Logger::LogError("UILabel: " + opened.error());
      return nullptr;
    }
    font_ = opened.value();
  }
  return font_.get();
}

void UILabel::Relayout() {
  render::Font* f = font();
  // Without a font the layout is emptied but the label stays marked, so the next layout() call
  // tries to open the font again.
  if (f == nullptr) {
    layout_ = {};
    return;
  }
  render::TextLayoutOptions options;
  options.width = static_cast<float>(width_);
  options.height = static_cast<float>(height_);
  options.overflow = overflow_;
  options.alignment = alignment_;
  options.multiLine = multiLine_;
  options.maxLineWidth = maxLineWidth_;
  options.encoding = encoding_;
  options.password = password_;
  options.spacingX = static_cast<float>(spacingX_);
  options.spacingY = static_cast<float>(spacingY_);
  // Alpha is left at 1 here and applied in Fill(), so fading a label needs no new layout.
  options.color = Color{color_.r, color_.g, color_.b, 1};
  render::LayoutText(*f, text_, options, layout_);
  layoutColor_ = color_;
  // Cleared before resizing, so a layout() call made during it would return this layout instead of
  // starting another.
  changed_ = false;
  resizing_ = true;
  if (overflow_ == Overflow::ResizeFreely) {
    // Rounded up so the widget is not smaller than its text: a printed width of 80.2 gives 81.
    Widget::SetWidth(static_cast<int>(std::ceil(layout_.printedWidth)));
    Widget::SetHeight(static_cast<int>(std::ceil(layout_.printedHeight)));
  } else if (overflow_ == Overflow::ResizeHeight) {
    Widget::SetHeight(static_cast<int>(std::ceil(layout_.printedHeight)));
  }
  resizing_ = false;
  // Cleared again so that a mark left by the size changes above does not cause another layout.
  changed_ = false;
  // Resizing freely after wrapping at a max width may have shifted aligned lines: lay out once more.
  if (overflow_ == Overflow::ResizeFreely && alignment_ != Alignment::Left) {
    options.width = static_cast<float>(width_);
    render::LayoutText(*f, text_, options, layout_);
  }
}

const render::TextLayout& UILabel::layout() {
  if (changed_ || layoutColor_.r != color_.r || layoutColor_.g != color_.g || layoutColor_.b != color_.b) Relayout();
  return layout_;
}

Vec2 UILabel::printedSize() {
  const render::TextLayout& current = layout();
  return {current.printedWidth, current.printedHeight};
}

Vec2 UILabel::relativeSize() {
  // Measured first, because in the resizing modes this updates the width_ and height_ read below.
  Vec2 printed = printedSize();
  return {width_ > 0 ? printed.x / width_ : 0, height_ > 0 ? printed.y / height_ : 0};
}

void UILabel::MakePixelPerfect() {
  Vec2 printed = printedSize();
  // In this mode printedSize() has already brought the widget to the text's size.
  if (overflow_ == Overflow::ResizeFreely) return;
  resizing_ = true;
  Widget::SetDimensions(static_cast<int>(std::ceil(printed.x)), static_cast<int>(std::ceil(printed.y)));
  resizing_ = false;
}

void UILabel::Fill(DrawContext& context) {
  const render::TextLayout& current = layout();
  // layout() has to run before this check, since it reopens the font after a size or path change.
  if (current.glyphs.empty() || font_ == nullptr) return;
  LocalRect rect = localRect();
  // Text shorter than the widget sits where the pivot is: top, middle or bottom.
  float slack = std::max(0.0f, rect.Height() - current.printedHeight);
  // With a height of 100 and a printed height of 40, a pivot fraction of 0.5 starts the text 30
  // units below the top edge.
  float top = rect.top - std::floor(slack * (1 - PivotFraction(pivot_).y));
  render::TextDrawParams params;
  params.origin = context.ToScreen(rect.left, top);
  // Mapping points one unit right and one unit down, then subtracting the origin, gives axes that
  // carry the scale and rotation of ToScreen(). Local y grows upwards, hence top - 1.
  Vec2 right = context.ToScreen(rect.left + 1, top);
  Vec2 down = context.ToScreen(rect.left, top - 1);
  params.axisX = right - params.origin;
  params.axisY = down - params.origin;
  params.alpha = color_.a * context.alpha;
  params.effect = effect_;
  params.effectColor = effectColor_;
  params.effectDistance = effectDistance_;
  params.gradient = gradient_;
  params.gradientTop = gradientTop_;
  params.gradientBottom = gradientBottom_;
  // On a screen larger than the design size the glyphs come from a larger font, so they are not blown up.
  int pixelSize = static_cast<int>(std::lround(fontSize_ * context.pixelScale));
  // A size of 20 at a pixel scale of 1.5 asks for a 30 pixel font. At a scale of 1 or less, or
  // above 256 pixels, the layout font draws the glyphs itself.
  if (pixelSize > fontSize_ && pixelSize <= 256) {
    if (!glyphFont_ || glyphFont_->PixelSize() != pixelSize) {
      auto opened = render::FontLibrary::Instance().Get(fontPath_, pixelSize);
      // A failed open leaves this null, so the layout font is used and the next Fill() tries
      // again.
      glyphFont_ = opened ? opened.value() : nullptr;
    }
    if (glyphFont_) {
      params.glyphFont = glyphFont_.get();
      // The layout stays in units of fontSize_, and this ratio relates the larger glyphs to it: 30
      // / 20 = 1.5.
      params.glyphFontScale = static_cast<float>(pixelSize) / fontSize_;
    }
  }
  render::AppendText(context.list, context.glyphs, *font_, current, params);
}

// The class binding: the members scripts and calls by name reach.
void BindLabelClass() {
  using binding::Register;
  Register<UILabel>("Widget")
      .Property("text", &UILabel::text, &UILabel::SetText)
      .Property("fontSize", &UILabel::fontSize, &UILabel::SetFontSize)
      .Property("maxLineWidth", &UILabel::maxLineWidth, &UILabel::SetMaxLineWidth)
      .Property("password", &UILabel::password, &UILabel::SetPassword)
      .Property("multiLine", &UILabel::multiLine, &UILabel::SetMultiLine)
      .Property("supportEncoding", &UILabel::supportEncoding, &UILabel::SetSupportEncoding)
      .Also("encoding")
      .Property("spacingX", &UILabel::spacingX, &UILabel::SetSpacingX)
      .Property("spacingY", &UILabel::spacingY, &UILabel::SetSpacingY)
      .Property("effectColor", &UILabel::effectColor, &UILabel::SetEffectColor)
      .Property("effectDistance", &UILabel::effectDistance, &UILabel::SetEffectDistance)
      .Property("gradient", &UILabel::applyGradient, &UILabel::SetApplyGradient)
      .Property("gradientTop", &UILabel::gradientTop, &UILabel::SetGradientTop)
      .Property("gradientBottom", &UILabel::gradientBottom, &UILabel::SetGradientBottom)
      .Property("overflow", &UILabel::overflow, &UILabel::SetOverflow)
      .Property("alignment", &UILabel::alignment, &UILabel::SetAlignment)
      .Property("effect", &UILabel::effectStyle, &UILabel::SetEffectStyle);
}

}  // namespace engine::ui
