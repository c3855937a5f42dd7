// Small geometry and colour types shared by the render backends and the UI toolkit.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine::render {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct SizeI {
  int width = 0;
  int height = 0;
  friend bool operator==(SizeI, SizeI) = default;
};

// Integer pixel rectangle, y down.
struct RectI {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  RectI Intersect(const RectI& other) const {
    int left = std::max(x, other.x), top = std::max(y, other.y);
    int right = std::min(x + width, other.x + other.width), bottom = std::min(y + height, other.y + other.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
  }
  friend bool operator==(const RectI&, const RectI&) = default;
};

// Floating rectangle (pixels or uv, depending on use).
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

// 8-bit RGBA colour as it reaches the rasteriser.
struct Color32 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;
  friend bool operator==(Color32, Color32) = default;
};

// Float RGBA colour, 0..1 per channel, as scripts and widgets hold it.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Rounded to the nearest byte, clamped.
  Color32 ToBytes() const {
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(r), byte(g), byte(b), byte(a)};
  }
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  friend bool operator==(const Color&, const Color&) = default;
};

// One vertex of a textured, coloured triangle in pixels (same layout as SDL_Vertex).
struct Vertex {
  Vec2 position;
  Color32 color;
  Vec2 uv;
};

using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

}  // namespace engine::render
