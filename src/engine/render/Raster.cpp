// Software rasteriser: row loops over packed 32-bit pixels, integer blending two channels per multiply.
#include "engine/render/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render::raster {
namespace {

// A pixel as it sits in memory (bytes r, g, b, a) read as a little-endian word; the word may alias the image's bytes.
using PixelWord = uint32_t __attribute__((__may_alias__));
constexpr uint32_t kLowLanes = 0x00ff00ffu;
constexpr uint32_t kAlphaByte = 0xff000000u;

uint32_t Pack(Color32 c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b) << 16 |
         static_cast<uint32_t>(c.a) << 24;
}

// floor(x / 255) in each 16-bit lane, exact for lane values up to 255 * 255.
inline uint32_t Div255Lanes(uint32_t x) {
  return ((x + 0x00010001u + ((x >> 8) & kLowLanes)) >> 8) & kLowLanes;
}
inline uint32_t Div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

// `source` (straight colour, its own alpha `alpha`, 1..254) over `destination`.
inline uint32_t BlendOver(uint32_t source, uint32_t alpha, uint32_t destination) {
  const uint32_t inverse = 255 - alpha;
  // The source's alpha lane is replaced by 255 so that its product is the alpha itself.
  const uint32_t opaque = source | kAlphaByte;
  const uint32_t sourceRb = Div255Lanes((opaque & kLowLanes) * alpha);
  const uint32_t sourceGa = Div255Lanes(((opaque >> 8) & kLowLanes) * alpha);
  const uint32_t destinationRb = Div255Lanes((destination & kLowLanes) * inverse);
  const uint32_t destinationGa = Div255Lanes(((destination >> 8) & kLowLanes) * inverse);
  return (sourceRb + destinationRb) | (sourceGa + destinationGa) << 8;
}

// `source` over `destination` with the fast paths for fully transparent and opaque sources.
inline void Put(PixelWord* destination, uint32_t source) {
  const uint32_t alpha = source >> 24;
  if (alpha == 0) return;
  if (alpha == 255) {
    *destination = source;
    return;
  }
  *destination = BlendOver(source, alpha, *destination);
}

// Each channel of `texel` times the tint's.
inline uint32_t Modulate(uint32_t texel, uint32_t tintR, uint32_t tintG, uint32_t tintB, uint32_t tintA) {
  const uint32_t a = Div255((texel >> 24) * tintA);
  if (a == 0) return 0;
  const uint32_t r = Div255((texel & 0xff) * tintR);
  const uint32_t g = Div255(((texel >> 8) & 0xff) * tintG);
  const uint32_t b = Div255(((texel >> 16) & 0xff) * tintB);
  return r | g << 8 | b << 16 | a << 24;
}

// `count` texels, tinted when `tint` is given, over `out`. Four pixels at a time in 16-bit lanes with the same
// integer formulas as Put and Modulate, so both give identical pixels; groups that are all clear are skipped and
// untinted groups that are all opaque stored as they are.
void BlendSpan(PixelWord* out, const PixelWord* in, int count, const Color32* tint) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(kAlphaByte));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i full = _mm_set1_epi16(255);
  // 255 in the alpha lane of each pixel (lanes 3 and 7), so that the premultiplied alpha lane is alpha itself.
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i tintLanes =
      tint ? _mm_set_epi16(tint->a, tint->b, tint->g, tint->r, tint->a, tint->b, tint->g, tint->r) : zero;
  auto divide255 = [&](__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  };
  for (; x + 4 <= count; x += 4) {
    __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    __m128i alphas = _mm_and_si128(source, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) continue;
    __m128i low = _mm_unpacklo_epi8(source, zero);
    __m128i high = _mm_unpackhi_epi8(source, zero);
    if (tint != nullptr) {
      low = divide255(_mm_mullo_epi16(low, tintLanes));
      high = divide255(_mm_mullo_epi16(high, tintLanes));
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaMask)) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), source);
      continue;
    }
    const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i alphaLow = _mm_shufflehi_epi16(_mm_shufflelo_epi16(low, 0xff), 0xff);
    const __m128i alphaHigh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(high, 0xff), 0xff);
    const __m128i resultLow =
        _mm_add_epi16(divide255(_mm_mullo_epi16(_mm_or_si128(low, alphaLane), alphaLow)),
                      divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(destination, zero), _mm_sub_epi16(full, alphaLow))));
    const __m128i resultHigh =
        _mm_add_epi16(divide255(_mm_mullo_epi16(_mm_or_si128(high, alphaLane), alphaHigh)),
                      divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(destination, zero), _mm_sub_epi16(full, alphaHigh))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(resultLow, resultHigh));
  }
#endif
  if (tint == nullptr) {
    for (; x < count; ++x) Put(out + x, in[x]);
  } else {
    for (; x < count; ++x) {
      if ((in[x] >> 24) != 0) Put(out + x, Modulate(in[x], tint->r, tint->g, tint->b, tint->a));
    }
  }
}

inline PixelWord* Row(Image& image, int y) {
  return reinterpret_cast<PixelWord*>(image.pixels.data()) + static_cast<size_t>(y) * image.width;
}
inline const PixelWord* Row(const Image& image, int y) {
  return reinterpret_cast<const PixelWord*>(image.pixels.data()) + static_cast<size_t>(y) * image.width;
}

RectI Bounds(const Image& image, const RectI& clip) {
  return clip.Intersect({0, 0, image.width, image.height});
}

// `count` pixels set to `value`, sixteen bytes a store (the compiler leaves this loop at one pixel a store).
void FillWords(PixelWord* pixels, size_t count, uint32_t value) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i fill = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), fill);
#endif
  for (; i < count; ++i) pixels[i] = value;
}

// Triangle corners beyond this many pixels are pulled in, which keeps the edge functions' products within 64 bits.
constexpr int kFarPixel = 1 << 20;

// Truncation toward zero, as the screen renderer rounds rectangle edges.
int Truncate(float v) {
  if (!(v > -1e9f && v < 1e9f)) return 0;
  return static_cast<int>(v);
}

}  // namespace

void Clear(Image& target, Color32 color) {
  if (target.Empty()) return;
  const uint32_t packed = Pack(color);
  PixelWord* pixels = Row(target, 0);
  FillWords(pixels, static_cast<size_t>(target.width) * target.height, packed);
}

void Clear(Image& target, const RectI& area, Color32 color) {
  const RectI inside = area.Intersect({0, 0, target.width, target.height});
  if (inside.Empty()) return;
  const uint32_t packed = Pack(color);
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    PixelWord* row = Row(target, y) + inside.x;
    FillWords(row, static_cast<size_t>(inside.width), packed);
  }
}

void FillRect(Image& target, const Region& region, const RectI& rect, Color32 color) {
  const RectI area = rect.Intersect(Bounds(target, region.clip)).Intersect(region.scissor);
  if (area.Empty() || color.a == 0) return;
  const uint32_t packed = Pack(color);
  for (int y = area.y; y < area.y + area.height; ++y) {
    PixelWord* row = Row(target, y) + area.x;
    if (color.a == 255) {
      FillWords(row, static_cast<size_t>(area.width), packed);
    } else {
      for (int x = 0; x < area.width; ++x) row[x] = BlendOver(packed, color.a, row[x]);
    }
  }
}

namespace {

// Which source texel each destination pixel of one axis takes: nearest sample at pixel centres, 16.16 fixed point.
struct AxisMap {
  int sourceStart = 0;
  int sourceLength = 0;
  int destinationStart = 0;
  int destinationLength = 0;
  bool mirror = false;
  uint64_t step = 0;

  void Finish() { step = (static_cast<uint64_t>(sourceLength) << 16) / static_cast<uint64_t>(destinationLength); }
  int Texel(int pixel) const {
    int index = pixel - destinationStart;
    if (mirror) index = destinationLength - 1 - index;
    return sourceStart +
           std::min(static_cast<int>((step / 2 + static_cast<uint64_t>(index) * step) >> 16), sourceLength - 1);
  }
};

// A stretched copy that the clip cuts: the source span is cut in proportion and rounded, and sampling restarts at
// the cut edge, as the screen renderer's scaled blit does.
bool CutByClip(AxisMap& axis, int clipStart, int clipLength, int textureLength) {
  const double scaling = static_cast<double>(axis.destinationLength) / axis.sourceLength;
  double source0 = axis.sourceStart, source1 = source0 + axis.sourceLength;
  double destination0 = axis.destinationStart - clipStart, destination1 = destination0 + axis.destinationLength;
  if (destination0 < 0) {
    source0 -= destination0 / scaling;
    destination0 = 0;
  }
  if (destination1 > clipLength) {
    source1 -= (destination1 - clipLength) / scaling;
    destination1 = clipLength;
  }
  int sourceStart = static_cast<int>(std::round(source0));
  int sourceEnd = sourceStart + static_cast<int>(std::round(source1 - source0));
  int destinationStart = static_cast<int>(std::round(destination0)) + clipStart;
  int destinationEnd = destinationStart + static_cast<int>(std::round(destination1 - destination0));
  sourceStart = std::max(sourceStart, 0), sourceEnd = std::min(sourceEnd, textureLength);
  destinationStart = std::max(destinationStart, clipStart);
  destinationEnd = std::min(destinationEnd, clipStart + clipLength);
  if (sourceEnd <= sourceStart || destinationEnd <= destinationStart) return false;
  axis.sourceStart = sourceStart, axis.sourceLength = sourceEnd - sourceStart;
  axis.destinationStart = destinationStart, axis.destinationLength = destinationEnd - destinationStart;
  return true;
}

// Source columns and gathered texels of one stretched span, reused between calls so that steady frames do not
// allocate.
struct Scratch {
  std::vector<int> columns;
  std::vector<uint32_t> texels;
};
Scratch& RowScratch() {
  thread_local Scratch scratch;
  return scratch;
}

}  // namespace

void CopyRect(Image& target, const Region& region, const Image& source, const Copy& copy) {
  const RectI& from = copy.sourceRect;
  const RectI& to = copy.destination;
  if (from.Empty() || to.Empty() || source.Empty() || copy.tint.a == 0) return;
  if (from.x < 0 || from.y < 0 || from.x + from.width > source.width || from.y + from.height > source.height) return;
  const RectI bounds = Bounds(target, region.clip);
  AxisMap horizontal{from.x, from.width, to.x, to.width, copy.mirrorX};
  AxisMap vertical{from.y, from.height, to.y, to.height, copy.mirrorY};
  const bool scaled = from.width != to.width || from.height != to.height;
  const bool insideTarget =
      to.x >= 0 && to.y >= 0 && to.x + to.width <= target.width && to.y + to.height <= target.height;
  if (scaled && insideTarget && !copy.mirrorX && !copy.mirrorY) {
    if (!CutByClip(horizontal, bounds.x, bounds.width, source.width) ||
        !CutByClip(vertical, bounds.y, bounds.height, source.height)) {
      return;
    }
  }
  // Otherwise (mirrored, unscaled, or partly off the target) the whole rectangle is sampled, then clipped.
  horizontal.Finish();
  vertical.Finish();
  const RectI area = RectI{horizontal.destinationStart, vertical.destinationStart, horizontal.destinationLength,
                           vertical.destinationLength}
                         .Intersect(bounds)
                         .Intersect(region.scissor);
  if (area.Empty()) return;

  const bool untinted = copy.tint == Color32{255, 255, 255, 255};
  const bool straight = horizontal.sourceLength == horizontal.destinationLength && !horizontal.mirror;
  Scratch& scratch = RowScratch();
  if (!straight) {
    if (scratch.columns.size() < static_cast<size_t>(area.width)) {
      scratch.columns.resize(static_cast<size_t>(area.width));
      scratch.texels.resize(static_cast<size_t>(area.width));
    }
    for (int x = 0; x < area.width; ++x) scratch.columns[x] = horizontal.Texel(area.x + x);
  }
  int gatheredRow = -1;
  for (int y = area.y; y < area.y + area.height; ++y) {
    const int sourceRow = vertical.Texel(y);
    const PixelWord* texels = Row(source, sourceRow);
    const PixelWord* in;
    if (straight) {
      in = texels + horizontal.Texel(area.x);
    } else {
      // Stretched rows are gathered once per source row (a stretched row repeats when scaled up).
      if (sourceRow != gatheredRow) {
        for (int x = 0; x < area.width; ++x) scratch.texels[x] = texels[scratch.columns[x]];
        gatheredRow = sourceRow;
      }
      in = scratch.texels.data();
    }
    BlendSpan(Row(target, y) + area.x, in, area.width, untinted ? nullptr : &copy.tint);
  }
}

void FillTriangle(Image& target, const Region& region, const Image* source, const Vertex& a, const Vertex& b,
                  const Vertex& c) {
  if (source != nullptr && source->Empty()) source = nullptr;
  // Corners on whole pixels, as rectangles are, so that a gradient quad lines up with its plain neighbours; in
  // doubled units so that pixel centres (x + 0.5) are whole too and every test below is exact integer arithmetic.
  const Vertex* corner[3] = {&a, &b, &c};
  int64_t px[3], py[3];
  for (int i = 0; i < 3; ++i) {
    px[i] = 2 * static_cast<int64_t>(std::clamp(Truncate(corner[i]->position.x), -kFarPixel, kFarPixel));
    py[i] = 2 * static_cast<int64_t>(std::clamp(Truncate(corner[i]->position.y), -kFarPixel, kFarPixel));
  }
  int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
  if (area == 0) return;
  // Clockwise on the y-down screen, so that the edge functions are positive inside.
  if (area < 0) {
    std::swap(corner[1], corner[2]);
    std::swap(px[1], px[2]);
    std::swap(py[1], py[2]);
    area = -area;
  }
  const RectI bounds = Bounds(target, region.clip).Intersect(region.scissor);
  const int left = std::max<int64_t>(bounds.x, std::min({px[0], px[1], px[2]}) / 2);
  const int right = std::min<int64_t>(bounds.x + bounds.width, std::max({px[0], px[1], px[2]}) / 2);
  const int top = std::max<int64_t>(bounds.y, std::min({py[0], py[1], py[2]}) / 2);
  const int bottom = std::min<int64_t>(bounds.y + bounds.height, std::max({py[0], py[1], py[2]}) / 2);
  if (left >= right || top >= bottom) return;

  // Edge i runs between the other two corners; its function is corner i's weight (times the area). A pixel centre
  // on an edge belongs to the triangle when the edge is a top or a left one, so shared edges are drawn once.
  struct Edge {
    int64_t dx, dy, fromX, fromY, least, stepX;
  };
  Edge edges[3];
  for (int i = 0; i < 3; ++i) {
    const int from = (i + 1) % 3, to = (i + 2) % 3;
    const int64_t dx = px[to] - px[from], dy = py[to] - py[from];
    const bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
    edges[i] = {dx, dy, px[from], py[from], topOrLeft ? 0 : 1, -2 * dy};
  }

  // Texel coordinates of the corners, whole texels, the far edge pulled in by one so that the last texel is not
  // overrun: the screen renderer's triangle mapping, which a textured gradient quad must match.
  int64_t texelX[3] = {0, 0, 0}, texelY[3] = {0, 0, 0};
  if (source != nullptr) {
    for (int i = 0; i < 3; ++i) {
      texelX[i] = std::clamp(Truncate(corner[i]->uv.x * source->width), 0, source->width);
      texelY[i] = std::clamp(Truncate(corner[i]->uv.y * source->height), 0, source->height);
    }
    for (int64_t* axis : {texelX, texelY}) {
      const int64_t low = std::min({axis[0], axis[1], axis[2]}), high = std::max({axis[0], axis[1], axis[2]});
      if (high > low) {
        for (int i = 0; i < 3; ++i) axis[i] -= axis[i] == high ? 1 : 0;
      }
    }
  }
  const bool uniform = corner[0]->color == corner[1]->color && corner[1]->color == corner[2]->color;
  const Color32 flat = corner[0]->color;
  const bool white = uniform && flat == Color32{255, 255, 255, 255};
  const double inverseArea = 1.0 / static_cast<double>(area);
  // floor(numerator / area) for a numerator of 0 or more, by a multiply and a correction.
  auto quotient = [&](int64_t numerator) {
    int64_t q = static_cast<int64_t>(static_cast<double>(numerator) * inverseArea);
    if ((q + 1) * area <= numerator) {
      ++q;
    } else if (q * area > numerator) {
      --q;
    }
    return q;
  };

  for (int y = top; y < bottom; ++y) {
    const int64_t centreY = 2 * static_cast<int64_t>(y) + 1, centreX = 2 * static_cast<int64_t>(left) + 1;
    int64_t weight[3];
    int first = left, last = right - 1;
    for (int i = 0; i < 3 && first <= last; ++i) {
      const Edge& e = edges[i];
      weight[i] = e.dx * (centreY - e.fromY) - e.dy * (centreX - e.fromX);
      // The pixels of this row where the function reaches `least`: a span, as the function is linear in x.
      if (e.stepX > 0) {
        if (weight[i] < e.least) first = std::max<int64_t>(first, left + (e.least - weight[i] + e.stepX - 1) / e.stepX);
      } else if (weight[i] < e.least) {
        first = last + 1;
      } else if (e.stepX < 0) {
        last = std::min<int64_t>(last, left + (weight[i] - e.least) / -e.stepX);
      }
    }
    if (first > last) continue;
    for (int i = 0; i < 3; ++i) weight[i] += edges[i].stepX * (first - left);
    int64_t u = 0, v = 0, stepU = 0, stepV = 0;
    for (int i = 0; i < 3; ++i) {
      u += weight[i] * texelX[i], v += weight[i] * texelY[i];
      stepU += edges[i].stepX * texelX[i], stepV += edges[i].stepX * texelY[i];
    }
    // Colour of a gradient, interpolated in floating point along the row.
    float channel[4] = {0, 0, 0, 0}, stepChannel[4] = {0, 0, 0, 0};
    if (!uniform) {
      for (int i = 0; i < 3; ++i) {
        const Color32 k = corner[i]->color;
        const float w = static_cast<float>(weight[i] * inverseArea),
                    s = static_cast<float>(edges[i].stepX * inverseArea);
        const float values[4] = {float(k.r), float(k.g), float(k.b), float(k.a)};
        for (int n = 0; n < 4; ++n) channel[n] += w * values[n], stepChannel[n] += s * values[n];
      }
    }
    PixelWord* out = Row(target, y);
    for (int x = first; x <= last; ++x, u += stepU, v += stepV) {
      uint32_t r = flat.r, g = flat.g, blue = flat.b, alpha = flat.a;
      if (!uniform) {
        auto byte = [](float value) { return static_cast<uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)); };
        r = byte(channel[0]), g = byte(channel[1]), blue = byte(channel[2]), alpha = byte(channel[3]);
        for (int n = 0; n < 4; ++n) channel[n] += stepChannel[n];
      }
      uint32_t color = r | g << 8 | blue << 16 | alpha << 24;
      if (source != nullptr) {
        const int tx = static_cast<int>(std::min<int64_t>(quotient(u), source->width - 1));
        const int ty = static_cast<int>(std::min<int64_t>(quotient(v), source->height - 1));
        const uint32_t texel = Row(*source, ty)[tx];
        if ((texel >> 24) == 0) continue;
        color = white ? texel : Modulate(texel, r, g, blue, alpha);
      }
      Put(out + x, color);
    }
  }
}

namespace {

// Whether the two triangles (six vertex numbers, two shared) make an axis-aligned rectangle of one colour with uv
// along the axes; `copy` gets the rectangle.
bool AsRectangle(std::span<const Vertex> vertices, const int first[3], const int second[3], const Image* source,
                 Copy& copy) {
  int corners[4];
  int count = 0;
  for (int i = 0; i < 3; ++i) corners[count++] = first[i];
  int shared = 0;
  for (int i = 0; i < 3; ++i) {
    const bool inFirst = second[i] == first[0] || second[i] == first[1] || second[i] == first[2];
    if (inFirst) {
      ++shared;
    } else if (count < 4) {
      corners[count++] = second[i];
    } else {
      return false;
    }
  }
  if (shared != 2 || count != 4) return false;
  const Vertex& origin = vertices[corners[0]];
  float minX = origin.position.x, maxX = minX, minY = origin.position.y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    const Vertex& v = vertices[corners[i]];
    if (!(v.color == origin.color)) return false;
    minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
  }
  if (!(minX < maxX) || !(minY < maxY)) return false;
  // Each corner of the rectangle exactly once; u depends on x only and v on y only.
  bool seen[4] = {false, false, false, false};
  float uAt[2] = {0, 0}, vAt[2] = {0, 0};
  bool uSet[2] = {false, false}, vSet[2] = {false, false};
  for (int i = 0; i < 4; ++i) {
    const Vertex& v = vertices[corners[i]];
    const bool right = v.position.x == maxX, bottom = v.position.y == maxY;
    if ((!right && v.position.x != minX) || (!bottom && v.position.y != minY)) return false;
    const int corner = (right ? 1 : 0) + (bottom ? 2 : 0);
    if (seen[corner]) return false;
    seen[corner] = true;
    if (uSet[right] && uAt[right] != v.uv.x) return false;
    if (vSet[bottom] && vAt[bottom] != v.uv.y) return false;
    uAt[right] = v.uv.x, uSet[right] = true;
    vAt[bottom] = v.uv.y, vSet[bottom] = true;
  }
  copy.destination = {Truncate(minX), Truncate(minY), Truncate(maxX - minX), Truncate(maxY - minY)};
  copy.tint = origin.color;
  if (source != nullptr) {
    copy.mirrorX = uAt[1] < uAt[0];
    copy.mirrorY = vAt[1] < vAt[0];
    const float u0 = std::min(uAt[0], uAt[1]) * source->width, u1 = std::max(uAt[0], uAt[1]) * source->width;
    const float v0 = std::min(vAt[0], vAt[1]) * source->height, v1 = std::max(vAt[0], vAt[1]) * source->height;
    copy.sourceRect.x = Truncate(u0);
    copy.sourceRect.y = Truncate(v0);
    copy.sourceRect.width = Truncate(u1 - copy.sourceRect.x);
    copy.sourceRect.height = Truncate(v1 - copy.sourceRect.y);
    // A uv range a little outside the texture is clamped rather than dropped.
    copy.sourceRect = copy.sourceRect.Intersect({0, 0, source->width, source->height});
  }
  return true;
}

}  // namespace

namespace {

bool ValidTriangle(const int corners[3], int count) {
  return corners[0] >= 0 && corners[1] >= 0 && corners[2] >= 0 && corners[0] < count && corners[1] < count &&
         corners[2] < count;
}

// The pixels FillTriangle can write for these corners: its corners truncated and pulled in as it does.
RectI TriangleBounds(const Vertex& a, const Vertex& b, const Vertex& c) {
  auto pixel = [](float v) { return std::clamp(Truncate(v), -kFarPixel, kFarPixel); };
  const int x0 = pixel(a.position.x), x1 = pixel(b.position.x), x2 = pixel(c.position.x);
  const int y0 = pixel(a.position.y), y1 = pixel(b.position.y), y2 = pixel(c.position.y);
  const int left = std::min({x0, x1, x2}), top = std::min({y0, y1, y2});
  return {left, top, std::max({x0, x1, x2}) - left, std::max({y0, y1, y2}) - top};
}

// Whether every texel of `rect` is opaque; a rectangle too large to read at draw time counts as not opaque.
bool OpaqueTexels(const Image& source, const RectI& rect) {
  constexpr int64_t kLargestRead = 1 << 16;
  if (rect.Empty() || int64_t{rect.width} * rect.height > kLargestRead) return false;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const PixelWord* texels = Row(source, y) + rect.x;
    for (int x = 0; x < rect.width; ++x)
      if ((texels[x] >> 24) != 0xff) return false;
  }
  return true;
}

std::vector<Piece>& PieceScratch() {
  thread_local std::vector<Piece> pieces;
  pieces.clear();
  return pieces;
}

}  // namespace

void SplitTriangles(const Image* source, std::span<const Vertex> vertices, std::span<const int> indices,
                    std::vector<Piece>& pieces) {
  if (source != nullptr && source->Empty()) source = nullptr;
  const int count = static_cast<int>(vertices.size());
  // The triangle waiting to be paired with the next into a rectangle.
  bool hasPending = false;
  auto flushPending = [&] {
    if (!hasPending) return;
    Piece& piece = pieces.back();
    piece.bounds = TriangleBounds(vertices[piece.corners[0]], vertices[piece.corners[1]], vertices[piece.corners[2]]);
    hasPending = false;
  };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int current[3] = {indices[i], indices[i + 1], indices[i + 2]};
    if (!ValidTriangle(current, count)) continue;
    Copy copy;
    if (hasPending && AsRectangle(vertices, pieces.back().corners, current, source, copy)) {
      Piece& piece = pieces.back();
      piece.rectangle = true;
      piece.copy = copy;
      piece.bounds = copy.destination;
      hasPending = false;
      continue;
    }
    flushPending();
    Piece& piece = pieces.emplace_back();
    piece.index = i;
    std::copy(current, current + 3, piece.corners);
    hasPending = true;
  }
  flushPending();
}

void DrawPieces(Image& target, const Region& region, const Image* source, std::span<const Vertex> vertices,
                std::span<const Piece> pieces) {
  if (source != nullptr && source->Empty()) source = nullptr;
  const RectI reach = Bounds(target, region.clip).Intersect(region.scissor);
  if (reach.Empty()) return;
  for (const Piece& piece : pieces) {
    if (piece.bounds.Intersect(reach).Empty()) continue;
    if (!piece.rectangle) {
      FillTriangle(target, region, source, vertices[piece.corners[0]], vertices[piece.corners[1]],
                   vertices[piece.corners[2]]);
    } else if (source != nullptr) {
      CopyRect(target, region, *source, piece.copy);
    } else {
      FillRect(target, region, piece.copy.destination, piece.copy.tint);
    }
  }
}

void DrawTriangles(Image& target, const Region& region, const Image* source, std::span<const Vertex> vertices,
                   std::span<const int> indices) {
  std::vector<Piece>& pieces = PieceScratch();
  SplitTriangles(source, vertices, indices, pieces);
  DrawPieces(target, region, source, vertices, pieces);
}

std::optional<size_t> LastOpaqueCover(const Region& region, const Image* source, std::span<Piece> pieces,
                                      const RectI& area) {
  if (area.Empty() || !(region.clip.Intersect(area) == area) || !(region.scissor.Intersect(area) == area))
    return std::nullopt;
  if (source != nullptr && source->Empty()) source = nullptr;
  for (size_t p = pieces.size(); p-- > 0;) {
    Piece& piece = pieces[p];
    if (!piece.rectangle || piece.copy.tint.a != 0xff || !(piece.copy.destination.Intersect(area) == area)) continue;
    if (source == nullptr) return p;
    const RectI& from = piece.copy.sourceRect;
    if (from.x < 0 || from.y < 0 || from.x + from.width > source->width || from.y + from.height > source->height)
      continue;
    if (piece.opaqueTexels < 0) piece.opaqueTexels = OpaqueTexels(*source, from) ? 1 : 0;
    if (piece.opaqueTexels == 1) return p;
  }
  return std::nullopt;
}

std::optional<size_t> LastOpaqueCover(const Region& region, const Image* source, std::span<const Vertex> vertices,
                                      std::span<const int> indices, const RectI& area) {
  std::vector<Piece>& pieces = PieceScratch();
  SplitTriangles(source, vertices, indices, pieces);
  const auto at = LastOpaqueCover(region, source, pieces, area);
  if (!at) return std::nullopt;
  return pieces[*at].index;
}

}  // namespace engine::render::raster
