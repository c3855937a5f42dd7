// Small deterministic painting helpers for generated pictures: filled shapes with soft edges, gradients, outlines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/render/Image.h"

namespace contentgen {

using engine::render::Color32;
using engine::render::Image;

// Takes 0xRRGGBB. The casts keep only the low byte, so each shift leaves a single channel:
// 0x3a2a5a gives 58, 42, 90. Alpha is a separate argument, and bits above the low 24 are dropped.
inline Color32 Rgb(uint32_t rgb, uint8_t alpha = 255) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), alpha};
}

// Interpolates alpha along with the colour, so a gradient towards a colour of alpha 0 fades out.
inline Color32 Mix(Color32 a, Color32 b, float t) {
  // Soft edges sample slightly past a gradient's ends. Without the clamp, the result could leave
  // 0..255 and wrap in the cast.
  t = std::clamp(t, 0.0f, 1.0f);
  auto lerp = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// A factor above 1 brightens and saturates: 200 at 1.4 is 280, stored as 255. Alpha stays as it
// was.
inline Color32 Shade(Color32 c, float factor) {
  auto channel = [factor](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L)); };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// Source-over blending of `c` with coverage `coverage` (0..1) onto the pixel.
inline void Blend(Image& image, int x, int y, Color32 c, float coverage) {
  // Shapes may hang over the picture's border. This test is what clips them, for FillShape and
  // Star alike.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0) return;
  // Deep inside a shape FillShape passes coverages far above 1, hence the cap.
  const float a = c.a / 255.0f * std::min(coverage, 1.0f);
  const Color32 d = image.At(x, y);
  const float da = d.a / 255.0f;
  const float outA = a + da * (1 - a);
  // A clear source over a clear pixel would otherwise divide by zero below.
  if (outA <= 0) return;
  // Pixels hold colour not multiplied by alpha, so the weighted sum is divided by the resulting
  // alpha. With both alphas 0.5, 200 over 100 gives (100 + 25) / 0.75, about 167; over a clear
  // pixel the source colour stays unchanged.
  auto channel = [&](uint8_t s, uint8_t t) {
    return static_cast<uint8_t>(std::lround((s * a + t * da * (1 - a)) / outA));
  };
  image.Set(x, y,
            {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), static_cast<uint8_t>(std::lround(outA * 255))});
}

// Paints every pixel of the box whose signed distance (negative inside) `shape` gives, with a one-pixel soft edge;
// `paint` picks the colour at a point (for gradients).
inline void FillShape(Image& image, int x0, int y0, int w, int h, const std::function<float(float, float)>& shape,
                      const std::function<Color32(float, float)>& paint) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      // Distances are measured at the pixel's centre, not its corner.
      const float px = x + 0.5f, py = y + 0.5f;
      const float distance = shape(px, py);
      // Coverage falls linearly across the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives
      // nothing.
      if (distance < 0.5f) Blend(image, x, y, paint(px, py), 0.5f - distance);
    }
  }
}

// Measures from the box shrunk by `radius`, then subtracts the radius. For half sizes 5 and 3 and
// radius 1, a point 7 right of the centre gives 3 - 1 = 2, and the centre gives -2 - 1 = -3. The
// radius must not exceed the smaller half size.
inline float RoundedBoxDistance(float px, float py, float cx, float cy, float halfW, float halfH, float radius) {
  const float qx = std::abs(px - cx) - (halfW - radius), qy = std::abs(py - cy) - (halfH - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rounded rectangle at (x, y, w, h) with a vertical gradient from `top` to `bottom` and an outline.
inline void RoundedBox(Image& image, int x, int y, int w, int h, float radius, Color32 top, Color32 bottom,
                       Color32 outline, float outlineWidth) {
  const float cx = x + w / 2.0f, cy = y + h / 2.0f;
  FillShape(
      image, x, y, w, h,
      [&](float px, float py) { return RoundedBoxDistance(px, py, cx, cy, w / 2.0f, h / 2.0f, radius); },
      [&](float, float py) { return Mix(top, bottom, (py - y) / std::max(1, h)); });
  if (outlineWidth > 0) {
    // Shifting the distance by half the width puts the outline between -outlineWidth and 0, just
    // inside the edge, as FillShape would cut off anything beyond the box. It is drawn second, to
    // lie over the fill.
    FillShape(
        image, x, y, w, h,
        [&](float px, float py) {
          return std::abs(RoundedBoxDistance(px, py, cx, cy, w / 2.0f, h / 2.0f, radius) + outlineWidth / 2) -
                 outlineWidth / 2;
        },
        [&](float, float) { return outline; });
  }
}

inline void Disc(Image& image, float cx, float cy, float radius, Color32 inner, Color32 outer) {
  const int x0 = static_cast<int>(std::floor(cx - radius - 1)), y0 = static_cast<int>(std::floor(cy - radius - 1));
  // The box leaves a margin for the soft edge: centre 48 and radius 30 scan pixels 17 to 79.
  const int size = static_cast<int>(std::ceil(radius * 2 + 3));
  FillShape(
      image, x0, y0, size, size, [&](float px, float py) { return std::hypot(px - cx, py - cy) - radius; },
      [&](float px, float py) { return Mix(inner, outer, std::hypot(px - cx, py - cy) / std::max(radius, 1.0f)); });
}

// A ring between `inner` and `outer` radius.
inline void Ring(Image& image, float cx, float cy, float innerRadius, float outerRadius, Color32 color) {
  const int x0 = static_cast<int>(std::floor(cx - outerRadius - 1)),
            y0 = static_cast<int>(std::floor(cy - outerRadius - 1));
  const int size = static_cast<int>(std::ceil(outerRadius * 2 + 3));
  // The distance is taken from the middle circle: radii 8 and 16 give middle 12 and half 4, so
  // radius 12 yields -4 and both rims yield 0.
  const float middle = (innerRadius + outerRadius) / 2, half = (outerRadius - innerRadius) / 2;
  FillShape(
      image, x0, y0, size, size,
      [&](float px, float py) { return std::abs(std::hypot(px - cx, py - cy) - middle) - half; },
      [&](float, float) { return color; });
}

// A thick line segment with round ends.
inline void Stroke(Image& image, float ax, float ay, float bx, float by, float width, Color32 color) {
  const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - width - 1));
  const int y0 = static_cast<int>(std::floor(std::min(ay, by) - width - 1));
  const int w = static_cast<int>(std::ceil(std::abs(bx - ax) + width * 2 + 3));
  const int h = static_cast<int>(std::ceil(std::abs(by - ay) + width * 2 + 3));
  // The floor avoids dividing by zero when both ends coincide; the stroke is then a round dot.
  const float dx = bx - ax, dy = by - ay, length2 = std::max(dx * dx + dy * dy, 1e-6f);
  FillShape(
      image, x0, y0, w, h,
      [&](float px, float py) {
        // Finds the nearest point on the segment. Clamping `t` to the ends is what makes them
        // round.
        const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0f, 1.0f);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - width / 2;
      },
      [&](float, float) { return color; });
}

// A five-pointed star.
inline void Star(Image& image, float cx, float cy, float outer, float inner, Color32 fill) {
  constexpr float kPi = 3.14159265f;
  float xs[10], ys[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at the top, since y grows downwards, and steps 36 degrees, alternating outer and
    // inner corners.
    const float angle = -kPi / 2 + i * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    xs[i] = cx + r * std::cos(angle);
    ys[i] = cy + r * std::sin(angle);
  }
  const int x0 = static_cast<int>(cx - outer - 1), y0 = static_cast<int>(cy - outer - 1);
  const int size = static_cast<int>(outer * 2 + 3);
  for (int y = y0; y < y0 + size; ++y) {
    for (int x = x0; x < x0 + size; ++x) {
      // Coverage by 4x4 supersampling of the even-odd polygon test.
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
          bool inside = false;
          // `j` trails `i` by one corner; starting at 9 closes the outline.
          for (int i = 0, j = 9; i < 10; j = i++) {
            // The first test holds only if the edge's ends lie on different sides of the sample's
            // row, so the division never meets equal heights.
            if ((ys[i] > py) != (ys[j] > py) && px < (xs[j] - xs[i]) * (py - ys[i]) / (ys[j] - ys[i]) + xs[i]) {
              inside = !inside;
            }
          }
          hits += inside;
        }
      }
      // Four hits of 16 give coverage 0.25, and none leaves the pixel alone. The fill darkens
      // towards 75% at the bottom.
      Blend(image, x, y, Mix(fill, Shade(fill, 0.75f), (y - y0) / static_cast<float>(size)), hits / 16.0f);
    }
  }
}

}  // namespace contentgen
