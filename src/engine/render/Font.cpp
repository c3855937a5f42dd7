// TrueType fonts and the glyph atlas.
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "core/Logger.h"
#include "engine/render/GlyphRaster.h"

namespace engine::render {
namespace {

// Opens fonts, caches their metrics, and packs rasterised glyphs into texture pages. FontLibrary
// shares each opened font by path and size, and a Font answers layout questions from its metrics
// cache. GlyphCache::Get looks a glyph up by font id and character, and on a miss Add rasterises
// it, finds room on the last page and uploads it. SDL_ttf must be running before a font is opened,
// so Font::Open goes through this check, whose first result is kept for the life of the process.
bool EnsureTtf() {
  static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  return ready;
}

// Ids count up and are not handed out again when a font closes, so glyphs cached for a closed font
// are not mistaken for those of a newer one.
uint32_t NextFontId() {
  static uint32_t next = 1;
  return next++;
}

}  // namespace

// Takes ownership of the handle, which the destructor closes.
Font::Font(TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize), id_(NextFontId()) {
  ascent_ = TTF_FontAscent(font_);
  height_ = TTF_FontHeight(font_);
  lineSkip_ = TTF_FontLineSkip(font_);
  kerning_ = TTF_GetFontKerning(font_) != 0;
  // Digits measured up front, as the glyph cache draws them (below).
  for (char32_t digit = U'0'; digit <= U'9'; ++digit) Metrics(digit);
}

Font::~Font() {
  TTF_CloseFont(font_);
}

core::Result<std::shared_ptr<Font>> Font::Open(const std::string& path, int pixelSize) {
  if (!EnsureTtf()) return core::Fail(std::string("font: ") + TTF_GetError());
  if (pixelSize < 1 || pixelSize > 512) return core::Fail("font " + path + ": size out of range");
  TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
  if (font == nullptr) return core::Fail("font " + path + ": " + TTF_GetError());
  return std::shared_ptr<Font>(new Font(font, pixelSize));
}

const GlyphMetrics& Font::Metrics(char32_t character) {
  auto it = metrics_.find(character);
  if (it != metrics_.end()) return it->second;
  // Stays all zero when neither the character nor '?' can be measured.
  GlyphMetrics metrics;
  if (TTF_GlyphIsProvided32(font_, character) != 0 &&
      TTF_GlyphMetrics32(font_, character, &metrics.minX, &metrics.maxX, &metrics.minY, &metrics.maxY,
                         &metrics.advance) == 0) {
    metrics.present = true;
  } else if (character != U'?') {
    // Borrows the size of '?' but keeps present false, which tells RasteriseGlyph to draw '?'
    // instead. The test above stops the recursion when '?' itself is missing.
    metrics = Metrics(U'?');
    metrics.present = false;
  }
  // The map keeps references to its elements valid as it grows, so callers may hold one metrics
  // reference while asking for others.
  return metrics_.emplace(character, metrics).first->second;
}

// A previous character of 0 means there is none, as at the start of a line.
int Font::Kerning(char32_t previous, char32_t character) {
  if (!kerning_ || previous == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(font_, previous, character);
}

FontLibrary& FontLibrary::Instance() {
  static FontLibrary library;
  return library;
}

core::Result<std::shared_ptr<Font>> FontLibrary::Get(const std::string& path, int pixelSize) {
  std::string key = path + "#" + std::to_string(pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  auto opened = Font::Open(path, pixelSize);
  if (!opened) {
    if (path == kDefaultFontPath) return opened;
    core::Logger::LogWarning(opened.error() + "; using the default font");
    // Recurses at most once, because a failure on the default path returns just above. The
    // fallback font is stored under the default path's key.
    return Get(kDefaultFontPath, pixelSize);
  }
  fonts_[key] = opened.value();
  return opened;
}

GlyphCache::GlyphCache(RenderBackend& backend, int pageSize) : backend_(backend), pageSize_(pageSize) {}

// The backend is held by reference and used here, so it must outlive the cache.
GlyphCache::~GlyphCache() {
  for (const Page& page : pages_) backend_.DestroyTexture(page.texture);
}

Image RasteriseGlyph(Font& font, char32_t character) {
  const GlyphMetrics& metrics = font.Metrics(character);
  char32_t drawn = metrics.present ? character : U'?';
  // Control characters, the space and the ideographic space U+3000 have no bitmap; their advance
  // still comes from Metrics.
  if (character <= U' ' || character == 0x3000) return {};
  SDL_Surface* raw = TTF_RenderGlyph32_Blended(font.Handle(), drawn, SDL_Color{255, 255, 255, 255});
  if (raw == nullptr) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (rgba == nullptr) return {};
  Image bitmap;
  if (rgba->w > 0 && rgba->h > 0) {
    bitmap = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Copied row by row because a surface's pitch may be wider than its pixels, while Image has
      // no padding.
      std::memcpy(&bitmap.pixels[static_cast<size_t>(y) * rgba->w * 4],
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return bitmap;
}

const GlyphCache::Glyph& GlyphCache::Get(Font& font, char32_t character) {
  // The font id fills the high 32 bits and the character the low ones: font 2 with 'A' (65) gives
  // 0x200000041.
  const auto key = [&font](char32_t c) { return (static_cast<uint64_t>(font.Id()) << 32) | c; };
  if (auto it = glyphs_.find(key(character)); it != glyphs_.end()) return it->second;
  // A font's digits go in with its first glyph: counters and clocks turn their digits over while the game runs, and
  // a digit drawn for the first time would then be rasterised in the middle of play.
  if (!glyphs_.contains(key(U'0'))) {
    for (char32_t digit = U'0'; digit <= U'9'; ++digit) Add(font, digit, key(digit));
    // Looks again because the requested character may be one of the digits just added; adding it
    // twice would use page space twice.
    if (auto it = glyphs_.find(key(character)); it != glyphs_.end()) return it->second;
  }
  return Add(font, character, key(character));
}

const GlyphCache::Glyph& GlyphCache::Add(Font& font, char32_t character, uint64_t key) {
  Glyph glyph;
  const GlyphMetrics& metrics = font.Metrics(character);
  Image bitmap = RasteriseGlyph(font, character);
  // Blank glyphs and those too large for a page skip the packing but are still stored, with width
  // 0 and no texture, so they are not tried again.
  if (!bitmap.Empty() && bitmap.width + 2 <= pageSize_ && bitmap.height + 2 <= pageSize_) {
    // One-pixel gutter so linear filtering does not bleed neighbours.
    int w = bitmap.width + 1, h = bitmap.height + 1;
    // The row is full, so start a new shelf below it if the glyph fits there. On a 1024 page with
    // the cursor at 1010, a glyph of w 21 would reach 1031; a shelf at 0 of height 31 then moves
    // to 31 and the cursor to 0.
    if (pages_.empty() || pages_.back().cursorX + w > pageSize_) {
      if (!pages_.empty() && pages_.back().shelfY + pages_.back().shelfHeight + h <= pageSize_) {
        Page& page = pages_.back();
        page.shelfY += page.shelfHeight;
        page.shelfHeight = 0;
        page.cursorX = 0;
      }
    }
    // Reached with no page yet, no room for another shelf, or a glyph taller than the space left
    // below this shelf's top. Earlier pages are not searched again.
    if (pages_.empty() || pages_.back().cursorX + w > pageSize_ || pages_.back().shelfY + h > pageSize_) {
      Image blank(pageSize_, pageSize_);
      pages_.push_back({backend_.CreateTexture(blank), 0, 0, 0});
    }
    Page& page = pages_.back();
    backend_.UpdateTexture(page.texture, {page.cursorX, page.shelfY, bitmap.width, bitmap.height}, bitmap);
    glyph.page = page.texture;
    glyph.uv = {static_cast<float>(page.cursorX) / pageSize_, static_cast<float>(page.shelfY) / pageSize_,
                static_cast<float>(bitmap.width) / pageSize_, static_cast<float>(bitmap.height) / pageSize_};
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    // A negative minX moves the bitmap left of the pen: -2 gives -2. A positive one gives 0,
    // because the bitmap already contains that gap.
    glyph.offsetX = std::min(0, metrics.minX);
    page.cursorX += w;
    // The shelf grows to its tallest glyph, so the next shelf starts below all of them.
    page.shelfHeight = std::max(page.shelfHeight, h);
  }
  return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine::render
