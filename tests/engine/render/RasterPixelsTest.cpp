// The rasteriser's exact pixels over many varied draws, held as checksums: a faster inner loop must not change a
// single pixel of any of them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextLayout.h"

namespace engine::render {
namespace {

// A repeatable stream of numbers, the same on every machine.
struct Numbers {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  float Between(float low, float high) { return low + (high - low) * static_cast<float>(Next() % 10000) / 10000; }
  uint8_t Byte() { return static_cast<uint8_t>(Next()); }
  // Alphas weighted toward the values with fast paths (clear, opaque) and their neighbours.
  uint8_t Alpha() {
    static constexpr uint8_t kEdges[] = {0, 1, 254, 255, 255, 255, 128};
    return Below(3) == 0 ? Byte() : kEdges[Below(7)];
  }
};

uint64_t Checksum(const Image& image) {
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t byte : image.pixels) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// Texels of every kind: clear, opaque, translucent, in runs (as atlases have) and scattered.
Image Texture(Numbers& numbers, int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int run = (x / 5 + y / 3) % 4;
      const uint8_t alpha = run == 0 ? 0 : run == 1 ? 255 : numbers.Alpha();
      image.Set(x, y, {numbers.Byte(), numbers.Byte(), numbers.Byte(), alpha});
    }
  }
  return image;
}

Color32 Tint(Numbers& numbers) {
  switch (numbers.Below(4)) {
    case 0:
      return {};
    case 1:
      return {numbers.Byte(), numbers.Byte(), numbers.Byte(), 255};
    default:
      return {numbers.Byte(), numbers.Byte(), numbers.Byte(), numbers.Alpha()};
  }
}

// One frame of varied draws into `list`: plain, stretched, shrunk, mirrored, rotated, gradient, filled, clipped.
void AddDraws(Numbers& numbers, DrawList& list, const TextureId textures[3], int width, int height) {
  for (int i = 0; i < 40; ++i) {
    const int kind = numbers.Below(8);
    const TextureId texture = kind == 7 ? kNoTexture : textures[numbers.Below(3)];
    if (numbers.Below(4) == 0) {
      list.SetClip(
          RectI{numbers.Below(width) - 10, numbers.Below(height) - 10, numbers.Below(width), numbers.Below(height)});
    } else if (numbers.Below(3) == 0) {
      list.SetClip(std::nullopt);
    }
    const float x = numbers.Between(-30, static_cast<float>(width)),
                y = numbers.Between(-30, static_cast<float>(height));
    const bool whole = numbers.Below(2) == 0;
    const float w = whole ? std::floor(numbers.Between(1, 80)) : numbers.Between(0.5f, 80);
    const float h = whole ? std::floor(numbers.Between(1, 60)) : numbers.Between(0.5f, 60);
    RectF uv{numbers.Between(0, 0.5f), numbers.Between(0, 0.5f), numbers.Between(0.05f, 0.5f),
             numbers.Between(0.05f, 0.5f)};
    if (kind == 0) uv = {0, 0, 1, 1};
    if (kind == 1) uv.x += uv.width, uv.width = -uv.width;
    if (kind == 2) uv.y += uv.height, uv.height = -uv.height;
    if (kind <= 2 || kind == 7) {
      list.AddQuad(texture, RectF{x, y, w, h}, uv, Tint(numbers));
      continue;
    }
    Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Color32 colors[4];
    for (Color32& c : colors) c = kind == 3 ? colors[0] : Tint(numbers);
    if (kind == 3 || kind == 4) {
      colors[0] = Tint(numbers);
      if (kind == 3) colors[1] = colors[2] = colors[3] = colors[0];
      const float angle = numbers.Between(0, 6.28f), c = std::cos(angle), s = std::sin(angle);
      const Vec2 centre{x + w / 2, y + h / 2};
      for (Vec2& p : corners) {
        const Vec2 d = p - centre;
        p = {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
      }
    } else if (kind == 5) {
      colors[1] = colors[0], colors[3] = colors[2];  // a vertical gradient
    }
    if (kind == 6) {
      // A fan of triangles, as radial fills are.
      Vertex fan[7];
      int indices[15];
      const Vec2 centre{x, y};
      fan[0] = {centre, Tint(numbers), {0.5f, 0.5f}};
      for (int k = 0; k < 6; ++k) {
        const float angle = static_cast<float>(k) * 1.1f;
        fan[k + 1] = {{centre.x + std::cos(angle) * w, centre.y + std::sin(angle) * h},
                      Tint(numbers),
                      {0.5f + std::cos(angle) / 2, 0.5f + std::sin(angle) / 2}};
      }
      for (int k = 0; k < 5; ++k) indices[3 * k] = 0, indices[3 * k + 1] = k + 1, indices[3 * k + 2] = k + 2;
      list.AddTriangles(texture, fan, indices);
      continue;
    }
    list.AddQuad(texture, corners, uv, colors);
  }
  list.SetClip(std::nullopt);
}

void AddText(DrawList& list, GlyphCache& glyphs, Font& font, int seed) {
  TextLayoutOptions options;
  options.width = 150;
  options.height = 60;
  const TextLayout layout = LayoutText(font, "[ffcc00]三国[-] Alliance 猛虎 123 [00ff0080]白鹤[-]", options);
  TextDrawParams params;
  params.origin = {3.5f + static_cast<float>(seed % 7), 10.0f + static_cast<float>(seed % 5)};
  params.alpha = seed % 2 == 0 ? 1 : 0.6f;
  params.effect = static_cast<TextEffect>(seed % 4);
  params.gradient = seed % 3 == 0;
  if (seed % 5 == 4) params.axisX = {0.9f, 0.3f}, params.axisY = {-0.3f, 0.9f};
  AppendText(list, glyphs, font, layout, params);
}

// Checksums of the screens and of a render target drawn by the current rasteriser; a change in the inner loops that
// alters any pixel changes them.
TEST(RasterPixels, VariedDrawsKeepTheirExactPixels) {
  constexpr uint64_t kExpected[] = {
      0xbb0d51d7e272078full, 0x3e3b35ff2e3d40feull, 0x671cf4238b6e6775ull, 0xf288565b688a81b2ull, 0xe80e5b08b85a8e9full,
      0x4d37a5807d4a657aull, 0xab93aa7663af3e09ull, 0x90e0683a37d68a7bull, 0xa9cbd5c5ce9aa7f8ull, 0x60df644a3dedbd8full,
      0x6e85e6199fdb76f3ull, 0x6662a1b46a88a305ull, 0x84812238da535631ull,
  };
  constexpr int kWidth = 200, kHeight = 150;
  auto backend = OffscreenBackend::Create(kWidth, kHeight).value();
  Numbers numbers{12345};
  TextureId textures[3] = {backend->CreateTexture(Texture(numbers, 16, 16)),
                           backend->CreateTexture(Texture(numbers, 64, 40)),
                           backend->CreateTexture(Texture(numbers, 7, 33))};
  const TextureId target = backend->CreateRenderTarget(60, 40);
  auto font = FontLibrary::Instance().Default(18);
  ASSERT_TRUE(font.ok());
  GlyphCache glyphs(*backend);
  std::vector<uint64_t> sums;
  DrawList list;
  for (int frame = 0; frame < 12; ++frame) {
    // A target drawn into, then drawn onto the screen stretched.
    backend->SetTarget(target);
    backend->Clear({0, 0, 0, 0});
    AddDraws(numbers, list, textures, 60, 40);
    list.Flush(*backend);
    backend->SetTarget(kNoTexture);
    backend->Clear({20, 30, numbers.Byte(), 255});
    // Every other frame only moves a little, so the redraw of what changed is checked too.
    Numbers scene{static_cast<uint64_t>(frame % 2 == 1 ? frame - 1 : frame) * 977 + 5};
    AddDraws(scene, list, textures, kWidth, kHeight);
    list.AddQuad(target, RectF{numbers.Between(-10, 150), numbers.Between(-10, 100), 90, 55}, {0, 0, 1, 1},
                 Tint(numbers));
    AddText(list, glyphs, *font.value(), frame);
    list.Flush(*backend);
    backend->Present();
    sums.push_back(Checksum(backend->Screenshot().value()));
  }
  // The rasteriser on its own with a scissor narrower than the clip, as a partial redraw draws.
  Image image(kWidth, kHeight, {5, 6, 7, 255});
  Numbers direct{99};
  const Image source = Texture(direct, 32, 24);
  for (int i = 0; i < 300; ++i) {
    const raster::Region region{{direct.Below(100) - 20, direct.Below(80) - 20, direct.Below(220), direct.Below(170)},
                                {direct.Below(150), direct.Below(100), direct.Below(100), direct.Below(80)}};
    raster::Copy copy{{direct.Below(16), direct.Below(12), 1 + direct.Below(16), 1 + direct.Below(12)},
                      {direct.Below(220) - 20, direct.Below(170) - 20, 1 + direct.Below(90), 1 + direct.Below(70)},
                      direct.Below(4) == 0,
                      direct.Below(4) == 0,
                      Tint(direct)};
    if (direct.Below(3) == 0)
      copy.destination.width = copy.sourceRect.width, copy.destination.height = copy.sourceRect.height;
    raster::CopyRect(image, region, source, copy);
    raster::FillRect(image, region, {direct.Below(200), direct.Below(150), direct.Below(60), direct.Below(40)},
                     Tint(direct));
  }
  sums.push_back(Checksum(image));
  ASSERT_EQ(sums.size(), std::size(kExpected));
  for (size_t i = 0; i < sums.size(); ++i) EXPECT_EQ(sums[i], kExpected[i]) << "picture " << i;
}

}  // namespace
}  // namespace engine::render
