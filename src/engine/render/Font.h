// TrueType fonts through SDL2_ttf: metrics for layout, and a per-backend glyph cache that draws text as quads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Result.h"
#include "engine/render/DrawList.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// The font every label uses unless told otherwise; it covers Chinese.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct GlyphMetrics {
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  int advance = 0;
  bool present = false;
};

class Font {
 public:
  static core::Result<std::shared_ptr<Font>> Open(const std::string& path, int pixelSize);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int PixelSize() const { return pixelSize_; }
  int Ascent() const { return ascent_; }
  int Height() const { return height_; }
  int LineSkip() const { return lineSkip_; }
  // Cached; characters the font lacks fall back to the metrics of '?'.
  const GlyphMetrics& Metrics(char32_t character);
  int Kerning(char32_t previous, char32_t character);
  TTF_Font* Handle() const { return font_; }
  uint32_t Id() const { return id_; }

 private:
  Font(TTF_Font* font, int pixelSize);
  TTF_Font* font_;
  int pixelSize_;
  int ascent_ = 0;
  int height_ = 0;
  int lineSkip_ = 0;
  uint32_t id_;
  bool kerning_ = false;
  std::unordered_map<char32_t, GlyphMetrics> metrics_;
};

// Fonts by (path, size), opened once; the library must outlive the fonts it hands out only as long as callers hold
// their shared pointers.
class FontLibrary {
 public:
  static FontLibrary& Instance();
  // Falls back to the default font when `path` cannot be opened; fails only if that also fails.
  core::Result<std::shared_ptr<Font>> Get(const std::string& path, int pixelSize);
  core::Result<std::shared_ptr<Font>> Default(int pixelSize) { return Get(kDefaultFontPath, pixelSize); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;
};

// Rasterised glyphs of any font packed into atlas pages of one backend. Entries stay valid until the cache is
// destroyed (nothing evicts them; a page fills and a new one starts).
class GlyphCache {
 public:
  struct Glyph {
    TextureId page = kNoTexture;
    RectF uv;
    int width = 0;  // rasterised size in font pixels
    int height = 0;
    int offsetX = 0;  // from the pen position to the bitmap's left edge
  };

  explicit GlyphCache(RenderBackend& backend, int pageSize = 1024);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Glyph of `character` in `font`, rasterising on first use; width 0 for blanks and missing glyphs.
  const Glyph& Get(Font& font, char32_t character);
  size_t PageCount() const { return pages_.size(); }

 private:
  struct Page {
    TextureId texture;
    int shelfY = 0;
    int shelfHeight = 0;
    int cursorX = 0;
  };
  const Glyph& Add(Font& font, char32_t character, uint64_t key);

  RenderBackend& backend_;
  int pageSize_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine::render
