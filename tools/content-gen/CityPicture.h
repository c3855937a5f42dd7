// The city picture: sky, hills, the city wall with its gate tower and halls, and the stone square before it. The
// main city's map (content-gen) and the stack's loading pictures (in other light) are drawn by it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/content-gen/Paint.h"

namespace contentgen::city {

// A deterministic hash of a cell, 0..1, for texture noise without a random generator.
inline float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

inline void FillRect(Image& image, int x0, int y0, int w, int h, Color32 top, Color32 bottom) {
  for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y) {
    const Color32 c = Mix(top, bottom, static_cast<float>(y - y0) / std::max(1, h));
    for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) Blend(image, x, y, c, 1);
  }
}

// A ridge line of layered sines: every pixel below it gets `colour`, lighter towards its crest.
inline void Hills(Image& image, float base, float height, float phase, Color32 crest, Color32 foot) {
  for (int x = 0; x < image.width; ++x) {
    const float t = static_cast<float>(x) / image.width;
    const float top =
        base - height * (0.55f + 0.25f * std::sin(t * 9.0f + phase) + 0.2f * std::sin(t * 23.0f + phase * 2));
    for (int y = static_cast<int>(std::floor(top)); y < image.height; ++y) {
      const float coverage = std::clamp(static_cast<float>(y) + 1.0f - top, 0.0f, 1.0f);
      Blend(image, x, y, Mix(crest, foot, (y - top) / 120.0f), coverage);
    }
  }
}

// A curved tiled roof: eaves wider than the ridge, the ends turned up.
inline void Roof(Image& image, float cx, float bottom, float width, float height, Color32 tile) {
  const float half = width / 2;
  const int x0 = static_cast<int>(cx - half - 2), y0 = static_cast<int>(bottom - height - 2);
  FillShape(
      image, x0, y0, static_cast<int>(width + 4), static_cast<int>(height + 4),
      [=](float px, float py) {
        const float u = std::abs(px - cx) / half;  // 0 at the ridge, 1 at the eaves
        // Steep by the ridge, flattening towards the eaves, whose tips turn up.
        const float fall = 1 - (1 - u) * (1 - u);
        const float top = bottom - height + height * 0.8f * fall - (u > 0.85f ? (u - 0.85f) * height * 1.8f : 0);
        return std::max({top - py, py - bottom, std::abs(px - cx) - half});
      },
      [=](float px, float py) {
        const bool groove = static_cast<int>(std::floor((px - cx) / 7)) % 2 == 0;
        return Mix(Shade(tile, groove ? 1.0f : 0.85f), Shade(tile, 0.6f), (py - (bottom - height)) / height);
      });
  Stroke(image, cx - half * 0.9f, bottom, cx + half * 0.9f, bottom, 2.5f, Shade(tile, 0.45f));
}

// A hall: roof over red pillars and a wall with a dark doorway.
inline void Hall(Image& image, float cx, float bottom, float width, float height, Color32 roof) {
  const float body = height * 0.55f;
  RoundedBox(image, static_cast<int>(cx - width * 0.4f), static_cast<int>(bottom - body),
             static_cast<int>(width * 0.8f), static_cast<int>(body), 1, Rgb(0xe8d8b8), Rgb(0xc8b490), Rgb(0x6a5030),
             1.5f);
  for (int i = 0; i < 4; ++i) {
    const float x = cx - width * 0.36f + i * width * 0.24f;
    Stroke(image, x, bottom - body + 2, x, bottom - 1, width * 0.045f, Rgb(0xa8321e));
  }
  RoundedBox(image, static_cast<int>(cx - width * 0.08f), static_cast<int>(bottom - body * 0.7f),
             static_cast<int>(width * 0.16f), static_cast<int>(body * 0.7f), 2, Rgb(0x3a2418), Rgb(0x24160e),
             Rgb(0x140c06), 1);
  Roof(image, cx, bottom - body + 2, width, height * 0.45f, roof);
}

// Washes the whole picture in a colour (its alpha: how much), for other times of day.
inline void Wash(Image& image, Color32 light) {
  if (light.a == 0) return;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) Blend(image, x, y, {light.r, light.g, light.b, 255}, light.a / 255.0f);
}

// The city at 960 x 640, the UI's screen.
inline Image CityPicture() {
  constexpr int kWidth = 960, kHeight = 640;
  Image image(kWidth, kHeight);
  // Sky: deep blue to a warm haze over the horizon, a pale sun, a few soft clouds.
  FillRect(image, 0, 0, kWidth, 330, Rgb(0x4a78b8), Rgb(0xf0d8a8));
  Disc(image, 700, 120, 46, Rgb(0xfff8e0, 230), Rgb(0xffe8b0, 0));
  for (int i = 0; i < 6; ++i) {
    const float cx = 90.0f + i * 160 + 40 * Hash(i, 1), cy = 70.0f + 60 * Hash(i, 2);
    for (int k = 0; k < 4; ++k)
      Disc(image, cx + k * 26 - 40, cy + (k % 2) * 8, 22 + 6 * Hash(i, k), Rgb(0xffffff, 120), Rgb(0xffffff, 0));
  }
  // Hills in three layers, paler with distance.
  Hills(image, 300, 120, 0.7f, Rgb(0x8aa0b8), Rgb(0xa8b4c0));
  Hills(image, 330, 90, 2.1f, Rgb(0x5f8a6a), Rgb(0x7a9a78));
  Hills(image, 360, 60, 4.3f, Rgb(0x4a7a4a), Rgb(0x5a8050));
  // The city wall with crenellations and the gate tower in its middle.
  const int wallTop = 300, wallBottom = 400;
  FillRect(image, 0, wallTop, kWidth, wallBottom - wallTop, Rgb(0x9a8a78), Rgb(0x6a5a4a));
  for (int x = 0; x < kWidth; x += 40) FillRect(image, x, wallTop - 16, 24, 16, Rgb(0xa89888), Rgb(0x8a7a68));
  for (int row = 0; row < 5; ++row) {
    const int y = wallTop + row * 20;
    for (int x = (row % 2) * 30; x < kWidth; x += 60) Stroke(image, x, y + 1, x, y + 19, 1, Rgb(0x5a4a3a, 120));
    Stroke(image, 0, y, kWidth, y, 1, Rgb(0x5a4a3a, 140));
  }
  RoundedBox(image, 420, 330, 120, 70, 30, Rgb(0x2a1a12), Rgb(0x1a100a), Rgb(0x4a3424), 3);  // the gate
  Hall(image, 480, wallTop - 88, 190, 110, Rgb(0x3a4a6a));  // the upper storey, behind the hall's roof
  Hall(image, 480, wallTop - 10, 300, 170, Rgb(0x3a4a6a));
  // Side towers and the roofs of the town behind the wall.
  Hall(image, 130, wallTop - 8, 170, 110, Rgb(0x4a3a5a));
  Hall(image, 830, wallTop - 8, 170, 110, Rgb(0x4a3a5a));
  // Banners on the wall.
  for (int i = 0; i < 6; ++i) {
    const float x = 60.0f + i * 168 + (i >= 3 ? 30 : -30);
    Stroke(image, x, wallTop - 70, x, wallTop, 3, Rgb(0x5a3a1a));
    FillShape(
        image, static_cast<int>(x), wallTop - 70, 36, 44,
        [=](float px, float py) {
          return std::max(
              {x + 2 - px, px - (x + 32 - (py - (wallTop - 70)) * 0.15f), wallTop - 68 - py, py - (wallTop - 30)});
        },
        [](float, float py) { return Mix(Rgb(0xd83a2a), Rgb(0xa0201a), (py - 230) / 40); });
  }
  // The square: stone flags in perspective, lighter near the wall.
  FillRect(image, 0, wallBottom, kWidth, kHeight - wallBottom, Rgb(0xb8a888), Rgb(0x8a7a60));
  for (int row = 0; row < 8; ++row) {
    const float y = wallBottom + 8 + row * row * 4.0f + row * 6;
    Stroke(image, 0, y, kWidth, y, 1.2f, Rgb(0x6a5a44, 150));
  }
  for (int i = -12; i <= 12; ++i) {
    const float top = 480 + i * 40.0f, bottomX = 480 + i * 110.0f;
    Stroke(image, top, wallBottom, bottomX, kHeight, 1.2f, Rgb(0x6a5a44, 110));
  }
  // Grain: a little per-pixel variation so the flat fills read as stone and plaster.
  for (int y = wallTop - 16; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) Blend(image, x, y, Rgb(Hash(x, y) > 0.5f ? 0xffffff : 0x000000), 0.04f);
  // Lanterns either side of the gate.
  for (float x : {400.0f, 560.0f}) {
    Stroke(image, x, 318, x, 330, 1.5f, Rgb(0x3a2a1a));
    RoundedBox(image, static_cast<int>(x - 9), 330, 18, 24, 8, Rgb(0xff8a4a), Rgb(0xd0401a), Rgb(0x6a1a0a), 1.5f);
  }
  return image;
}

}  // namespace contentgen::city
