// Label widget: text with colour tags, effects, overflow handling and password masking.
#pragma once

#include <memory>

#include "engine/render/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UILabel final : public Widget {
  QO_COMPONENT(UILabel)

 public:
  using Overflow = render::Overflow;
  using Effect = render::TextEffect;
  using Alignment = render::TextAlignment;

  const std::string& text() const { return text_; }
  // Equal text changes nothing; other text is copied into the label's own room (no allocation when it fits).
  void SetText(std::string_view text);
  // Shows `text` exactly as given (for player-written text): escaped when the label parses colour tags.
  void SetLiteralText(std::string_view text) { SetText(encoding_ ? render::EscapeMarkup(text) : std::string(text)); }
  // The text without colour tags.
  std::string processedText() const { return render::StripColorTags(text_); }

  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  const std::string& fontPath() const { return fontPath_; }
  void SetFontPath(std::string path);
  Overflow overflow() const { return overflow_; }
  void SetOverflow(Overflow overflow);
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment alignment);
  int maxLineWidth() const { return maxLineWidth_; }
  void SetMaxLineWidth(int width);
  bool multiLine() const { return multiLine_; }
  void SetMultiLine(bool multiLine);
  bool password() const { return password_; }
  void SetPassword(bool password);
  // Whether colour tags are parsed ("supports encoding"); off shows every label text literally.
  bool supportEncoding() const { return encoding_; }
  void SetSupportEncoding(bool encoding);
  int spacingX() const { return spacingX_; }
  void SetSpacingX(int spacing);
  int spacingY() const { return spacingY_; }
  void SetSpacingY(int spacing);

  Effect effectStyle() const { return effect_; }
  void SetEffectStyle(Effect effect) { effect_ = effect; }
  const Color& effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color) { effectColor_ = color; }
  float effectDistance() const { return effectDistance_; }
  void SetEffectDistance(float distance) { effectDistance_ = distance; }
  bool applyGradient() const { return gradient_; }
  void SetApplyGradient(bool gradient) { gradient_ = gradient; }
  const Color& gradientTop() const { return gradientTop_; }
  void SetGradientTop(const Color& color) { gradientTop_ = color; }
  const Color& gradientBottom() const { return gradientBottom_; }
  void SetGradientBottom(const Color& color) { gradientBottom_ = color; }

  // Size of the laid-out text in design units.
  Vec2 printedSize();
  // Relative printed size (printed / widget size).
  Vec2 relativeSize();
  const render::TextLayout& layout();

  LocalRect localRect() const override;
  // Glyphs of every font share the glyph cache's pages.
  const void* batchKey() const override { return &kGlyphBatch; }
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  void MakePixelPerfect() override;
  void Fill(DrawContext& context) override;

 private:
  void Relayout();
  render::Font* font();

  std::string text_;
  int fontSize_ = 20;
  std::string fontPath_ = render::kDefaultFontPath;
  Overflow overflow_ = Overflow::ShrinkContent;
  Alignment alignment_ = Alignment::Left;
  int maxLineWidth_ = 0;
  bool multiLine_ = true;
  bool password_ = false;
  bool encoding_ = true;
  int spacingX_ = 0;
  int spacingY_ = 0;
  Effect effect_ = Effect::None;
  Color effectColor_ = Color::Black();
  float effectDistance_ = 1;
  bool gradient_ = false;
  Color gradientTop_ = Color::White();
  Color gradientBottom_{0.7f, 0.7f, 0.7f, 1};

  // Cache: rebuilt when `changed_` is set (any layout input or the label colour changed).
  std::shared_ptr<render::Font> font_;
  std::shared_ptr<render::Font> glyphFont_;  // the same face at screen pixel size, when larger
  render::TextLayout layout_;
  Color layoutColor_;
  bool resizing_ = false;
  static constexpr int kGlyphBatch = 0;
};

}  // namespace engine::ui
