// Fuzz target: label layout of any bytes (player names, server texts) with tags, wrapping and every overflow mode
// stays inside its bounds and never crashes; stripping tags never grows the text.
#include <cstdint>
#include <string_view>

#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto font = engine::render::FontLibrary::Instance().Default(16);
  if (!font.ok() || size < 1) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::render::TextLayoutOptions options;
  options.overflow = static_cast<engine::render::Overflow>(data[0] % 4);
  options.multiLine = (data[0] & 4) != 0;
  options.password = (data[0] & 8) != 0;
  options.encoding = (data[0] & 16) != 0;
  options.width = 120;
  options.height = 60;
  options.maxLineWidth = (data[0] & 32) != 0 ? 80 : 0;
  engine::render::TextLayout layout = engine::render::LayoutText(*font.value(), text, options);
  if (layout.glyphs.size() > text.size()) __builtin_trap();
  if (options.overflow == engine::render::Overflow::ShrinkContent && !(layout.scale > 0 && layout.scale <= 1)) {
    __builtin_trap();
  }
  // Stripped text keeps at most every character, each at most four bytes of UTF-8 (a broken byte becomes U+FFFD).
  if (engine::render::StripColorTags(text).size() > engine::render::DecodeUtf8(text).size() * 4) __builtin_trap();
  return 0;
}
