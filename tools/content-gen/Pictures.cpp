// Generated full pictures of the image package: the main city's map, the battle maps, the items' icons, the shop
// backgrounds and the banners' titles (drawn in the game's font).
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Logger.h"
#include "engine/render/GlyphRaster.h"
#include "tools/content-gen/CityPicture.h"
#include "tools/content-gen/ContentGen.h"

namespace contentgen {
namespace {

// A battlefield: sky, two ridges, a plain that the fighters stand on with a worn road across it, stones and grass.
// `dusk` turns the light to evening (the later fights of a chapter).
Image BattleMap(bool dusk) {
  Image image(1280, 720);
  using city::FillRect;
  using city::Hash;
  const Color32 skyTop = dusk ? Rgb(0x3a2a5a) : Rgb(0x6aa8e0), skyLow = dusk ? Rgb(0xe8905a) : Rgb(0xd8ecf8);
  FillRect(image, 0, 0, 1280, 330, skyTop, skyLow);
  // Clouds: soft discs in rows.
  for (int i = 0; i < 9; ++i) {
    const float cx = 80 + i * 150 + 40 * Hash(i, 1), cy = 70 + 60 * Hash(i, 2);
    for (int k = 0; k < 4; ++k)
      Disc(image, cx + k * 26, cy + 6 * std::sin(k * 1.7f), 24 - 3 * k, Rgb(dusk ? 0xf0c0a0 : 0xffffff, 170),
           Rgb(dusk ? 0xd09080 : 0xe8f0f8, 0));
  }
  city::Hills(image, 300, 120, 0.7f, dusk ? Rgb(0x6a5a7a) : Rgb(0x8aa8b8), dusk ? Rgb(0x4a3a5a) : Rgb(0x6a8898));
  city::Hills(image, 340, 80, 2.1f, dusk ? Rgb(0x5a6a4a) : Rgb(0x6a9a5a), dusk ? Rgb(0x3a4a2a) : Rgb(0x4a7a3a));
  // The plain: grass brighter towards the viewer.
  FillRect(image, 0, 330, 1280, 390, dusk ? Rgb(0x5a7a3a) : Rgb(0x7aa84a), dusk ? Rgb(0x3a5a22) : Rgb(0x5a8a30));
  // The road: a band of packed earth across the middle of the plain, its edges wavy.
  for (int x = 0; x < 1280; ++x) {
    const float t = x / 1280.0f;
    const float centre = 500 + 20 * std::sin(t * 5.0f), half = 95 + 15 * std::sin(t * 11.0f + 1);
    for (int y = static_cast<int>(centre - half); y < centre + half; ++y) {
      const float edge = std::min(y - (centre - half), centre + half - y);
      const float n = Hash(x / 3, y / 3);
      Blend(image, x, y, Mix(dusk ? Rgb(0x8a6a4a) : Rgb(0xc8a070), dusk ? Rgb(0x6a4a30) : Rgb(0xa07a4a), n),
            std::clamp(edge / 12.0f, 0.0f, 0.9f));
    }
  }
  // Stones and grass tufts, fixed by the hash.
  for (int i = 0; i < 70; ++i) {
    const float x = 1280 * Hash(i, 7), y = 360 + 350 * Hash(i, 8);
    if (Hash(i, 9) < 0.35f) {
      Disc(image, x, y, 4 + 6 * Hash(i, 10), Rgb(0xb0aaa0), Rgb(0x6a645a));
    } else {
      for (int k = -2; k <= 2; ++k)
        Stroke(image, x, y, x + k * 3.0f, y - 10 - 4 * Hash(i, k + 20), 1.6f, dusk ? Rgb(0x3a5a20) : Rgb(0x4a7a28));
    }
  }
  // Banners at the field's far edge: the two camps.
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? 120.0f : 1160.0f;
    Stroke(image, x, 300, x, 380, 3, Rgb(0x5a3a1a));
    RoundedBox(image, static_cast<int>(x) + (side == 0 ? 0 : -36), 302, 36, 26, 2,
               side == 0 ? Rgb(0xd03a2a) : Rgb(0xe0c030), side == 0 ? Rgb(0x902010) : Rgb(0xb09010), Rgb(0x3a2010), 1);
  }
  if (dusk) city::Wash(image, Rgb(0xff9060, 40));
  return image;
}

// The combination skill's backdrop: a dark violet field with light rays out of a bright core and a ring of sparks,
// the field dimmed towards the edges so that the fighters in front stand out.
Image ComboBackdrop() {
  Image image(1280, 720);
  const float cx = 640, cy = 330;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      const float dx = x - cx, dy = (y - cy) * 1.4f;
      const float r = std::sqrt(dx * dx + dy * dy) / 760.0f;
      const float angle = std::atan2(dy, dx);
      const float rays = 0.5f + 0.5f * std::cos(angle * 14.0f);
      const float glow = std::clamp(1.0f - r, 0.0f, 1.0f);
      const Color32 base = Mix(Rgb(0x120820), Rgb(0x5a2a9a), glow * glow);
      image.Set(x, y, Mix(base, Rgb(0xe0b0ff), std::clamp(rays * glow * glow * 0.55f, 0.0f, 1.0f)));
    }
  Disc(image, cx, cy, 110, Rgb(0xfff0ff, 230), Rgb(0xb070ff, 0));
  for (int i = 0; i < 24; ++i) {
    const float a = i * 6.2831853f / 24, d = 200 + 40 * city::Hash(i, 3);
    Star(image, cx + d * std::cos(a), cy + d * std::sin(a) / 1.4f, 9, 3, Rgb(0xffe8a0, 220));
  }
  return image;
}

enum class Glyph { Coin, Gem, Orb, Bolt, Banner, Scroll, Ore, Potion, Bag, Chest, Key, Pill, Crown, Blade, Shield };

struct IconSpec {
  int id;
  Glyph glyph;
  uint32_t top, bottom;
};

// One icon: a framed tile in the item's colours with the glyph of its kind.
engine::render::Image ItemIcon(const IconSpec& spec) {
  Image image(96, 96);
  RoundedBox(image, 2, 2, 92, 92, 14, Rgb(spec.top), Rgb(spec.bottom), Rgb(0x3a2a1a), 3);
  const Color32 light = Rgb(0xfff6d8), dark = Rgb(0x4a3010);
  switch (spec.glyph) {
    case Glyph::Coin:
      Disc(image, 48, 48, 30, Rgb(0xffe27a), Rgb(0xc8901e));
      RoundedBox(image, 40, 40, 16, 16, 2, Rgb(0x8a5a10), Rgb(0x8a5a10), Rgb(0x6a4008), 0);
      break;
    case Glyph::Gem:
      Stroke(image, 48, 18, 74, 44, 10, Rgb(0x8ee0ff));
      Stroke(image, 74, 44, 48, 78, 10, Rgb(0x4aa0e8));
      Stroke(image, 48, 78, 22, 44, 10, Rgb(0x4aa0e8));
      Stroke(image, 22, 44, 48, 18, 10, Rgb(0x8ee0ff));
      Disc(image, 48, 46, 12, Rgb(0xeaf8ff), Rgb(0x9ad8ff));
      break;
    case Glyph::Orb:
      Disc(image, 48, 48, 28, light, Shade(Rgb(spec.top), 0.6f));
      Star(image, 48, 50, 18, 8, Rgb(0xffffff));
      break;
    case Glyph::Bolt:
      Stroke(image, 56, 14, 36, 50, 10, Rgb(0x5ad8ff));
      Stroke(image, 36, 50, 62, 46, 10, Rgb(0x5ad8ff));
      Stroke(image, 62, 46, 40, 82, 10, Rgb(0x5ad8ff));
      break;
    case Glyph::Banner:
      Stroke(image, 28, 16, 28, 82, 6, dark);
      RoundedBox(image, 30, 18, 44, 32, 4, light, Shade(Rgb(spec.top), 0.8f), dark, 2);
      Star(image, 52, 34, 11, 5, Rgb(spec.bottom));
      break;
    case Glyph::Scroll:
      RoundedBox(image, 22, 24, 52, 48, 6, light, Rgb(0xe8d8b0), dark, 2);
      Stroke(image, 32, 40, 64, 40, 4, dark);
      Stroke(image, 32, 54, 58, 54, 4, dark);
      break;
    case Glyph::Ore:
      Disc(image, 40, 56, 20, Shade(Rgb(spec.top), 1.2f), Shade(Rgb(spec.bottom), 0.7f));
      Disc(image, 60, 44, 16, Shade(Rgb(spec.top), 1.3f), Shade(Rgb(spec.bottom), 0.8f));
      Disc(image, 52, 64, 12, light, Shade(Rgb(spec.top), 0.9f));
      break;
    case Glyph::Potion:
      RoundedBox(image, 40, 14, 16, 18, 3, light, Rgb(0xd0c8b0), dark, 2);
      Disc(image, 48, 58, 24, Rgb(0xff8a7a), Rgb(0xc0301a));
      Disc(image, 42, 52, 7, Rgb(0xffffff), Rgb(0xffd0c8));
      break;
    case Glyph::Bag:
      Disc(image, 48, 58, 26, Rgb(0xd8a060), Rgb(0x8a5a2a));
      Stroke(image, 38, 28, 58, 28, 8, Rgb(0x8a5a2a));
      Disc(image, 48, 60, 10, Rgb(0xffe27a), Rgb(0xc8901e));
      break;
    case Glyph::Chest:
      RoundedBox(image, 16, 38, 64, 40, 5, Rgb(spec.top), Shade(Rgb(spec.bottom), 0.7f), dark, 3);
      RoundedBox(image, 14, 24, 68, 18, 6, Shade(Rgb(spec.top), 1.2f), Rgb(spec.bottom), dark, 3);
      RoundedBox(image, 42, 36, 12, 16, 2, Rgb(0xffe27a), Rgb(0xc8901e), dark, 2);
      break;
    case Glyph::Key:
      Ring(image, 34, 36, 8, 16, Rgb(0xffd050));
      Stroke(image, 44, 46, 76, 78, 8, Rgb(0xffd050));
      Stroke(image, 64, 66, 72, 58, 6, Rgb(0xffd050));
      break;
    case Glyph::Pill:
      Disc(image, 48, 48, 26, Shade(Rgb(spec.top), 1.4f), Shade(Rgb(spec.bottom), 0.8f));
      Disc(image, 40, 40, 8, Rgb(0xffffff), Shade(Rgb(spec.top), 1.4f));
      break;
    case Glyph::Blade:
      Stroke(image, 24, 74, 70, 24, 9, Rgb(0xe8eef8));
      Stroke(image, 26, 72, 66, 28, 3, Rgb(0xffffff));
      Stroke(image, 22, 58, 40, 76, 7, Rgb(0xc8901e));
      Stroke(image, 18, 80, 28, 70, 7, dark);
      break;
    case Glyph::Shield:
      RoundedBox(image, 24, 18, 48, 44, 8, light, Shade(Rgb(spec.top), 0.8f), dark, 3);
      Stroke(image, 26, 58, 48, 80, 8, Shade(Rgb(spec.top), 0.8f));
      Stroke(image, 70, 58, 48, 80, 8, Shade(Rgb(spec.top), 0.8f));
      Star(image, 48, 42, 12, 5, Rgb(spec.bottom));
      break;
    case Glyph::Crown:
      Stroke(image, 20, 66, 76, 66, 10, Rgb(0xffd050));
      Stroke(image, 22, 64, 26, 30, 8, Rgb(0xffd050));
      Stroke(image, 26, 30, 48, 52, 8, Rgb(0xffd050));
      Stroke(image, 48, 52, 70, 30, 8, Rgb(0xffd050));
      Stroke(image, 70, 30, 74, 64, 8, Rgb(0xffd050));
      break;
  }
  return image;
}

// A panel's picture: a soft vertical gradient in a frame with faint rings around its middle.
engine::render::Image PanelPicture(int w, int h, uint32_t top, uint32_t bottom, uint32_t ring) {
  Image image(w, h);
  city::FillRect(image, 0, 0, w, h, Rgb(top), Rgb(bottom));
  for (int k = 1; k <= 4; ++k) {
    const float r = std::min(w, h) * 0.12f * k;
    for (int a = 0; a < 360; a += 2) {
      const float t = a * 3.14159265f / 180;
      Blend(image, static_cast<int>(w / 2 + r * std::cos(t)), static_cast<int>(h / 2 + r * std::sin(t)), Rgb(ring),
            0.35f);
    }
  }
  city::Wash(image, Rgb(0x000000, 30));
  return image;
}

// The recruit hall's dais seen from the front: a round stone step (its front face in shade under a lit top) with
// a gold rim and an inlaid ring the general stands in, on a transparent picture.
engine::render::Image PedestalPicture(int w, int h) {
  Image image(w, h);
  const float cx = w / 2.0f, rx = w * 0.47f, ry = h * 0.28f, top = h * 0.38f, bottom = h * 0.66f;
  auto ellipse = [](float px, float py, float ex, float ey, float ax, float ay) {
    return (std::hypot((px - ex) / ax, (py - ey) / ay) - 1) * std::min(ax, ay);
  };
  // The front face: the lower ellipse and the band up to the top's middle.
  FillShape(
      image, 0, 0, w, h,
      [&](float px, float py) {
        const float band = std::max(std::abs(px - cx) - rx, std::max(top - py, py - bottom));
        return std::min(band, ellipse(px, py, cx, bottom, rx, ry));
      },
      [&](float px, float) { return Mix(Rgb(0x6a5a48), Rgb(0x2a2018), std::abs(px - cx) / rx); });
  // The lit top with its gold rim and the inlaid ring.
  FillShape(
      image, 0, 0, w, h, [&](float px, float py) { return ellipse(px, py, cx, top, rx, ry); },
      [&](float, float py) { return Mix(Rgb(0xc8b898), Rgb(0x8a7a62), (py - (top - ry)) / (2 * ry)); });
  FillShape(
      image, 0, 0, w, h, [&](float px, float py) { return std::abs(ellipse(px, py, cx, top, rx, ry) + 2) - 2; },
      [&](float, float) { return Rgb(0xe8c060); });
  for (float scale : {0.72f, 0.62f})
    FillShape(
        image, 0, 0, w, h,
        [&](float px, float py) { return std::abs(ellipse(px, py, cx, top, rx * scale, ry * scale)) - 1.2f; },
        [&](float, float) { return Rgb(0xb08a3a, 200); });
  // A gold band along the foot of the front face.
  FillShape(
      image, 0, 0, w, h,
      [&](float px, float py) {
        return std::abs(ellipse(px, py, cx, bottom - 6, rx, ry)) - 1.5f + (py < bottom ? 99 : 0);
      },
      [&](float, float) { return Rgb(0xb08a3a); });
  return image;
}

// The martial-soul panel's backdrop: a night-blue field under drifting cloud bands, with the four beasts' glows
// (azure, white, dark and vermilion) in its corners. `level` makes the narrower band behind the beasts' row: a
// darker field with four framed rings, one per beast, on a line.
engine::render::Image SoulPicture(int w, int h, bool level) {
  Image image(w, h);
  using city::Hash;
  city::FillRect(image, 0, 0, w, h, Rgb(level ? 0x1a2440 : 0x24305a), Rgb(level ? 0x0c1020 : 0x10142a));
  for (int band = 0; band < 5; ++band) {
    const float y = h * (0.15f + 0.18f * band);
    for (int k = 0; k < 7; ++k)
      Disc(image, w * (k / 6.0f) + 30 * Hash(band, k), y + 10 * std::sin(k * 1.3f + band), 40 + 20 * Hash(k, band),
           Rgb(0x8a9ad0, 36), Rgb(0x5a6aa0, 0));
  }
  static const uint32_t kBeasts[] = {0x3ac08a, 0xe8e8f0, 0x4a5a8a, 0xe8503a};
  if (level) {
    for (int i = 0; i < 4; ++i) {
      const float cx = w * (0.14f + 0.24f * i), cy = h * 0.5f, r = std::min(w / 10.0f, h * 0.3f);
      Disc(image, cx, cy, r * 1.5f, Rgb(kBeasts[i], 90), Rgb(kBeasts[i], 0));
      Disc(image, cx, cy, r, Rgb(0x2a3050), Rgb(0x12162a));
      Ring(image, cx, cy, r - 4, r, Rgb(0xd8b060));
      Ring(image, cx, cy, r * 0.55f, r * 0.55f + 2, Rgb(kBeasts[i], 200));
    }
  } else {
    const float corners[4][2] = {{0.12f, 0.14f}, {0.88f, 0.14f}, {0.12f, 0.86f}, {0.88f, 0.86f}};
    for (int i = 0; i < 4; ++i)
      Disc(image, w * corners[i][0], h * corners[i][1], std::min(w, h) * 0.22f, Rgb(kBeasts[i], 110),
           Rgb(kBeasts[i], 0));
  }
  RoundedBox(image, 2, 2, w - 4, h - 4, 10, Rgb(0, 0), Rgb(0, 0), Rgb(0xc8a050), 3);
  return image;
}

// The six equipment pieces, each at its seven looks (grade steps 0 and 1 to 6, brighter and golder by step), the
// development materials and stones, and the pictures of the development, showcase and growth panels.
core::Status WriteEquipmentPictures(Output& out) {
  const IconSpec pieces[] = {
      {1101, Glyph::Blade, 0x8a6a4a, 0x4a3020},  {1102, Glyph::Shield, 0x7a8aa0, 0x3a4a60},
      {1103, Glyph::Shield, 0x8a7a60, 0x4a3a28}, {1104, Glyph::Banner, 0x7a6a8a, 0x3a2a4a},
      {1105, Glyph::Scroll, 0x6a8a6a, 0x2a4a2a}, {1106, Glyph::Orb, 0x8a5a5a, 0x4a2020},
  };
  for (const IconSpec& piece : pieces) {
    for (int step = 0; step <= 6; ++step) {
      IconSpec look = piece;
      const float lift = 1.0f + 0.12f * step;
      auto brighten = [lift](uint32_t rgb) {
        uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
          const float c = static_cast<float>((rgb >> shift) & 0xff) * lift + 6.0f * (shift == 16 ? 1 : 0);
          out |= static_cast<uint32_t>(std::min(255.0f, c)) << shift;
        }
        return out;
      };
      look.top = brighten(piece.top);
      look.bottom = brighten(piece.bottom);
      const std::string name =
          "item" + std::to_string(piece.id) + (step == 0 ? std::string() : "_" + std::to_string(step)) + ".png";
      if (auto s = out.Png("Image/generated_images/" + name, ItemIcon(look)); !s) return s;
    }
  }
  const IconSpec materials[] = {
      {4201, Glyph::Scroll, 0x90c090, 0x3a6a3a},
      {4202, Glyph::Scroll, 0x80a0e0, 0x2a4a90},
      {4203, Glyph::Scroll, 0xc090e0, 0x5a2a90},
      {4204, Glyph::Scroll, 0xf0c060, 0xa06a10},
      {4211, Glyph::Orb, 0x90c090, 0x3a6a3a},
      {4212, Glyph::Orb, 0x80a0e0, 0x2a4a90},
      {4213, Glyph::Orb, 0xc090e0, 0x5a2a90},
      {4214, Glyph::Orb, 0xf0c060, 0xa06a10},
      {4301, Glyph::Ore, 0xa0a8b8, 0x505a6a},
      {4302, Glyph::Gem, 0xd0a0f0, 0x6a3aa0},
      {4401, Glyph::Gem, 0xf08060, 0xa0301a},
      {4402, Glyph::Crown, 0xf0d060, 0xa07a10},
      {4111, Glyph::Banner, 0xd0a060, 0x7a5020},
      // The draws' tokens, the milestone chests, the wheels' token and tickets.
      {4100, Glyph::Scroll, 0xe0c080, 0x8a6020},
      {4101, Glyph::Scroll, 0xf0a0c0, 0x902a5a},
      {4112, Glyph::Coin, 0xf0e070, 0xa07010},
      {4109, Glyph::Gem, 0xf8f0e0, 0x9a8a7a},  // the board's die
      {3450, Glyph::Chest, 0xa08060, 0x5a3a1a},
      {3451, Glyph::Chest, 0xa0b0c0, 0x4a5a6a},
      {3452, Glyph::Chest, 0xf0d060, 0x9a6a10},
      {3453, Glyph::Chest, 0xc090e0, 0x5a2a90},
      {3454, Glyph::Chest, 0xf08060, 0xa0301a},
      {3460, Glyph::Bolt, 0x80c0f0, 0x2a5a90},
      {3461, Glyph::Bolt, 0xf0c060, 0xa06a10},
  };
  for (const IconSpec& spec : materials)
    if (auto s = out.Png("Image/generated_images/item" + std::to_string(spec.id) + ".png", ItemIcon(spec)); !s)
      return s;
  struct Picture {
    const char* name;
    int w, h;
    uint32_t top, bottom, ring;
  };
  const Picture pictures[] = {
      {"qianghuaBg", 420, 420, 0x3a2a4a, 0x181020, 0x9a80e0},
      {"juexingBg", 420, 420, 0x4a2a1a, 0x200c08, 0xf09040},
      {"czbgTex", 600, 420, 0x2a3a4a, 0x101820, 0x80c0f0},
      {"dragonBg", 400, 400, 0x3a2a1a, 0x140c08, 0xf0c060},
      {"JuYiTai_bg", 960, 640, 0x3a1a2a, 0x100810, 0xe080a0},
      {"ArenaTowerBg", 960, 640, 0x2a2a3a, 0x0c0c14, 0xa0a0c0},
      // The draw panel's backgrounds by kind, the wheels' faces and backdrops, the vote's pictures.
      {"jingbibg1", 788, 492, 0x5a4a2a, 0x201808, 0xf0d080},
      {"jingbibg2", 788, 492, 0x5a2a3a, 0x200810, 0xf090b0},
      {"jingbibg3", 788, 492, 0x3a2a5a, 0x100820, 0xb090f0},
      {"ZhuanPanMain", 420, 420, 0x7a3a1a, 0x2a0c04, 0xf0c060},
      {"ZhuanPanBgRight", 300, 460, 0x3a2a1a, 0x140c08, 0xc0a060},
      {"EffectTitle", 300, 60, 0xa06a1a, 0x4a2a08, 0xf0e0a0},
      {"EffectBottom", 300, 40, 0x6a4a1a, 0x2a1a08, 0xf0d080},
      {"TianJiLunRankBg", 420, 420, 0x2a2a4a, 0x0c0c1a, 0x8090d0},
      {"TianJiLunMain", 420, 300, 0x4a2a1a, 0x1a0a04, 0xf0b050},
      {"TianJiLunMainBg", 960, 640, 0x2a1a2a, 0x0c060c, 0xc080a0},
      {"beijing", 960, 640, 0x2a4a2a, 0x0c1a0c, 0xc0d080},  // the dice board
      {"bg", 700, 460, 0x4a3a2a, 0x1a120c, 0xe0b070},       // the treasure bouts
  };
  if (auto s = out.Png("Image/generated_images/taizi.png", PedestalPicture(420, 160)); !s) return s;
  for (const Picture& p : pictures)
    if (auto s = out.Png(std::string("Image/generated_images/") + p.name + ".png",
                         PanelPicture(p.w, p.h, p.top, p.bottom, p.ring));
        !s)
      return s;
  return {};
}

// A shop's background: a warm wall with shelves.
engine::render::Image ShopBackground(int w, int h, uint32_t top, uint32_t bottom) {
  Image image(w, h);
  RoundedBox(image, 0, 0, w, h, 10, Rgb(top), Rgb(bottom), Rgb(0x5a3a1a), 4);
  for (int y = h / 4; y < h; y += h / 4)
    RoundedBox(image, 12, y, w - 24, 8, 3, Rgb(0x9a6a3a), Rgb(0x6a4020), Rgb(0x4a2a10), 1);
  return image;
}

}  // namespace

// A banner's title in the game's font, centred on a transparent w x h picture: gold from light at the top to deep at
// the bottom over a dark outline `ring` pixels wide. A missing font leaves the picture blank (logged).
Image TitlePicture(std::u32string_view text, int pixelSize, int w, int h, int ring = 2) {
  Image image(w, h);
  auto opened = engine::render::FontLibrary::Instance().Default(pixelSize);
  if (!opened) {
    core::Logger::LogError("content-gen: no font for a title: " + opened.error());
    return image;
  }
  engine::render::Font& font = *opened.value();
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    width += font.Metrics(text[i]).advance + (i > 0 ? font.Kerning(text[i - 1], text[i]) : 0);
  }
  std::vector<float> cover(static_cast<size_t>(w) * h, 0.0f);
  int pen = (w - width) / 2;
  const int top = (h - font.Height()) / 2;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0) pen += font.Kerning(text[i - 1], text[i]);
    const Image glyph = engine::render::RasteriseGlyph(font, text[i]);
    const int left = pen + std::min(0, font.Metrics(text[i]).minX);
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x) {
        const int tx = left + x, ty = top + y;
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        float& c = cover[static_cast<size_t>(ty) * w + tx];
        c = std::max(c, glyph.At(x, y).a / 255.0f);
      }
    pen += font.Metrics(text[i]).advance;
  }
  const Color32 outline = Rgb(0x3a1408), light = Rgb(0xfff4c0), deep = Rgb(0xd88a20);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float edge = 0;
      for (int dy = -ring; dy <= ring; ++dy)
        for (int dx = -ring; dx <= ring; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h || dx * dx + dy * dy > ring * ring + 1) continue;
          edge = std::max(edge, cover[static_cast<size_t>(sy) * w + sx]);
        }
      Blend(image, x, y, outline, edge);
      Blend(image, x, y, Mix(light, deep, static_cast<float>(y - top) / std::max(1, font.Height())),
            cover[static_cast<size_t>(y) * w + x]);
    }
  return image;
}

core::Status WritePictures(Output& out) {
  if (auto s = out.Png("Image/generated_images/MainCity.png", city::CityPicture()); !s) return s;
  if (auto s = WriteStoryPictures(out); !s) return s;
  // The seven-day event's banner title.
  if (auto s = out.Png("Image/generated_images/BannerTxt.png", TitlePicture(U"七日豪礼送不停", 38, 320, 56)); !s)
    return s;
  // The limited draw's featured general (ST_HuoDongSystemReward's "showMainIcon"): a violet ribbon with the name
  // written down it, and two emblems of the general (the blade, the crown).
  {
    Image plate(60, 200);
    RoundedBox(plate, 1, 1, 58, 198, 10, Rgb(0x7a4a9a), Rgb(0x2a1040), Rgb(0xf0d080), 3);
    const std::u32string_view name = U"孙尚香";
    for (size_t i = 0; i < name.size(); ++i) {
      const Image glyph = TitlePicture(name.substr(i, 1), 36, 56, 56);
      const int y0 = 16 + static_cast<int>(i) * 56;
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
          const Color32 c = glyph.At(x, y);
          Blend(plate, 2 + x, y0 + y, {c.r, c.g, c.b, 255}, c.a / 255.0f);
        }
    }
    if (auto s = out.Png("Image/generated_images/LimitName_1023.png", plate); !s) return s;
    if (auto s = out.Png("Image/generated_images/1023_1.png", ItemIcon({1023, Glyph::Blade, 0x9a6ac0, 0x3a1a5a})); !s)
      return s;
    if (auto s = out.Png("Image/generated_images/1023_2.png", ItemIcon({1023, Glyph::Crown, 0x6a8ad0, 0x1a2a5a})); !s)
      return s;
  }
  const IconSpec icons[] = {
      {2001, Glyph::Bag, 0xe0c070, 0x8a6a20},
      {2002, Glyph::Bag, 0x90a0b8, 0x4a5a70},
      {2003, Glyph::Chest, 0xb0a0d0, 0x5a4a80},
      {3001, Glyph::Ore, 0x909aa8, 0x4a505a},
      {3002, Glyph::Banner, 0xe0a040, 0x8a5010},
      {3003, Glyph::Gem, 0x80d0a0, 0x2a7a4a},
      {900, Glyph::Gem, 0x6ab0f0, 0x2a5aa0},
      {901, Glyph::Coin, 0xc8a060, 0x7a5020},
      {904, Glyph::Orb, 0xb080f0, 0x5a30a0},
      {905, Glyph::Banner, 0xf0a060, 0xa04a20},
      {906, Glyph::Bolt, 0x60a0d0, 0x2a4a80},
      {907, Glyph::Banner, 0xe07060, 0x902a1a},
      {908, Glyph::Orb, 0x80d080, 0x2a7a2a},
      {909, Glyph::Banner, 0x80c080, 0x2a6a2a},
      {910, Glyph::Orb, 0xd0d0a0, 0x7a7a40},
      {911, Glyph::Banner, 0xd05a4a, 0x7a1a10},
      {912, Glyph::Coin, 0x60b0e0, 0x205a90},
      {913, Glyph::Orb, 0x60b0e0, 0x205a90},
      {914, Glyph::Gem, 0x60b0e0, 0x205a90},
      {915, Glyph::Banner, 0x60b0e0, 0x205a90},
      {916, Glyph::Scroll, 0x60b0e0, 0x205a90},
      {917, Glyph::Coin, 0xf0c060, 0xa05a10},
      {918, Glyph::Banner, 0xc09060, 0x6a4020},
      {919, Glyph::Gem, 0xe080c0, 0x802060},
      {920, Glyph::Scroll, 0xf0d080, 0xa07a20},
      {2101, Glyph::Ore, 0x909aa8, 0x4a505a},
      {2102, Glyph::Ore, 0x7a9ad0, 0x2a4a80},
      {2103, Glyph::Ore, 0xb080e0, 0x5a2a90},
      {2201, Glyph::Potion, 0x80c0e0, 0x2a6a90},
      {2202, Glyph::Bag, 0xc0e090, 0x4a7a2a},
      {2301, Glyph::Chest, 0xf0a0d0, 0xa03a80},
      {3405, Glyph::Chest, 0xd09060, 0x8a5020},
      {3406, Glyph::Chest, 0xc0c8d8, 0x6a7a90},
      {3407, Glyph::Chest, 0xf0d060, 0xa07a10},
      {3408, Glyph::Key, 0xa07050, 0x5a3a20},
      {4105, Glyph::Banner, 0xf0b050, 0x8a4a10},
      {3409, Glyph::Key, 0x8090a8, 0x3a4a60},
      {3410, Glyph::Key, 0xc0a040, 0x6a5010},
      {3801, Glyph::Pill, 0x80d080, 0x2a7a2a},
      {3802, Glyph::Pill, 0x80d080, 0x2a7a2a},
      {3803, Glyph::Pill, 0x70a0f0, 0x2a4aa0},
      {3804, Glyph::Pill, 0x70a0f0, 0x2a4aa0},
      {3805, Glyph::Pill, 0xc080f0, 0x6a2aa0},
      {3806, Glyph::Pill, 0xf0a040, 0xa05010},
      {999999, Glyph::Crown, 0xe05a4a, 0x801a10},
      {4104, Glyph::Key, 0xd080f0, 0x6a2a90},
      // Promotion materials and the generals' fragments.
      {3901, Glyph::Gem, 0x90c0f0, 0x2a5a90},
      {3902, Glyph::Gem, 0xf0a0f0, 0x8a2a8a},
      {3905, Glyph::Gem, 0xf0d060, 0x9a6a10},
      {1001, Glyph::Banner, 0x60b070, 0x1e5a2a},
      {1002, Glyph::Banner, 0x707080, 0x24242e},
      {1003, Glyph::Banner, 0x80a8e0, 0x2e5aa0},
      {1004, Glyph::Banner, 0x9a7ac0, 0x3a2a6a},
      {1005, Glyph::Banner, 0xd0a050, 0x7a4a10},
      {1006, Glyph::Banner, 0xe0e0f0, 0x4a4a6a},
      {1023, Glyph::Banner, 0xe07080, 0x8a1e3a},
      // The universal shards.
      {4102, Glyph::Orb, 0xf0a040, 0xa05010},
      {4114, Glyph::Orb, 0x70a0f0, 0x2a4aa0},
      {4115, Glyph::Orb, 0x80d080, 0x2a7a2a},
      {4116, Glyph::Orb, 0xc080f0, 0x6a2aa0},
      // The ten gem kinds, their frames rising with the quality.
      {4250, Glyph::Gem, 0xd8d8d8, 0x7a7a7a},
      {4251, Glyph::Gem, 0xc8e8c8, 0x4a8a4a},
      {4252, Glyph::Gem, 0x90d890, 0x2a7a2a},
      {4253, Glyph::Gem, 0x90c0f0, 0x2a5a9a},
      {4254, Glyph::Gem, 0x70a0f0, 0x2a3aa0},
      {4255, Glyph::Gem, 0xc090f0, 0x5a2a9a},
      {4256, Glyph::Gem, 0xb070e0, 0x4a1a8a},
      {4257, Glyph::Gem, 0xf0c070, 0xa06a10},
      {4258, Glyph::Gem, 0xf0a050, 0xa04a10},
      {4259, Glyph::Gem, 0xf07060, 0x9a1a10},
      // The seven relics, their shards and the whetstone.
      {4501, Glyph::Blade, 0xf0c070, 0xa06a10},
      {4502, Glyph::Blade, 0xf0a050, 0xa04a10},
      {4503, Glyph::Blade, 0xf07060, 0x9a1a10},
      {4504, Glyph::Blade, 0xc090f0, 0x5a2a9a},
      {4505, Glyph::Blade, 0x90c0f0, 0x2a5a9a},
      {4506, Glyph::Blade, 0x90d890, 0x2a7a2a},
      {4507, Glyph::Blade, 0xe080c0, 0x802060},
      {4511, Glyph::Orb, 0xf0c070, 0xa06a10},
      {4512, Glyph::Orb, 0xf0a050, 0xa04a10},
      {4513, Glyph::Orb, 0xf07060, 0x9a1a10},
      {4514, Glyph::Orb, 0xc090f0, 0x5a2a9a},
      {4515, Glyph::Orb, 0x90c0f0, 0x2a5a9a},
      {4516, Glyph::Orb, 0x90d890, 0x2a7a2a},
      {4517, Glyph::Orb, 0xe080c0, 0x802060},
      {4520, Glyph::Ore, 0xb0b8c8, 0x4a505a},
  };
  for (const IconSpec& spec : icons)
    if (auto s = out.Png("Image/generated_images/item" + std::to_string(spec.id) + ".png", ItemIcon(spec)); !s)
      return s;
  // The martial-soul skill books: three tiers of eleven, the frame's colours rising with the tier.
  const std::pair<uint32_t, uint32_t> kBookTiers[] = {{0x90c0f0, 0x2a5a9a}, {0xc090f0, 0x5a2a9a}, {0xf0c070, 0xa06a10}};
  for (int tier = 0; tier < 3; ++tier)
    for (int k = 1; k <= 11; ++k) {
      const IconSpec spec{5000 + 100 * tier + k, Glyph::Scroll, kBookTiers[tier].first, kBookTiers[tier].second};
      if (auto s = out.Png("Image/generated_images/item" + std::to_string(spec.id) + ".png", ItemIcon(spec)); !s)
        return s;
    }
  // The skills' icons (ST_Skill "icon"): attacks, heals and guards, ultimates, combined skills.
  static const IconSpec kSkillIcons[] = {
      {9001, Glyph::Bolt, 0xd0d0d8, 0x6a6a78},
      {9002, Glyph::Bolt, 0xf0a060, 0xa04a20},
      {9003, Glyph::Bolt, 0xf08060, 0x902a1a},
      {9004, Glyph::Bolt, 0xe0c070, 0x8a6a20},
      {9005, Glyph::Potion, 0x90e090, 0x2a7a2a},
      {9006, Glyph::Orb, 0x90b0d0, 0x3a5a7a},
      {9007, Glyph::Potion, 0xa0d060, 0x4a6a10},
      {9008, Glyph::Banner, 0xf0d080, 0xa07a20},
      {9101, Glyph::Crown, 0x60c080, 0x1e6a3a},
      {9102, Glyph::Crown, 0x8080a0, 0x30304a},
      {9103, Glyph::Crown, 0x80b0f0, 0x2a5aa0},
      {9104, Glyph::Crown, 0xb090e0, 0x4a2a7a},
      {9105, Glyph::Crown, 0xf08090, 0x8a2a3a},
      {9106, Glyph::Crown, 0xe0a060, 0x7a4a1a},
      {9201, Glyph::Gem, 0xf0c060, 0xa06010},
      {9202, Glyph::Gem, 0xe07060, 0x8a2a1a},
      {10031004, Glyph::Gem, 0x80c0f0, 0x2a5a90},
      {10031006, Glyph::Gem, 0xc0a0f0, 0x5a3a90},
      // The eight alliance skills.
      {801, Glyph::Shield, 0xa0b0c8, 0x404a60},
      {802, Glyph::Blade, 0xf0a070, 0x8a3a1a},
      {803, Glyph::Shield, 0xd0b070, 0x6a4a1a},
      {804, Glyph::Orb, 0x90c0f0, 0x2a4a8a},
      {805, Glyph::Bolt, 0x90e0b0, 0x2a7a4a},
      {806, Glyph::Orb, 0xe0a0f0, 0x6a2a8a},
      {807, Glyph::Blade, 0xf07060, 0x8a1a1a},
      {808, Glyph::Potion, 0xa0e080, 0x3a7a1a},
  };
  for (const IconSpec& spec : kSkillIcons)
    if (auto s = out.Png("Image/generated_images/skill" + std::to_string(spec.id) + ".png", ItemIcon(spec)); !s)
      return s;
  // The quests' icons (ST_QuestReward "Quest_Image"): coins, stamina, the lord's growth, the three campaign modes,
  // the arena, the shop, the challenge levels, the world boss, the king's tournament and the day's share.
  static const IconSpec kQuestIcons[] = {
      {1, Glyph::Coin, 0xf0d060, 0xa07a10},   {2, Glyph::Potion, 0x90e090, 0x2a7a2a},
      {3, Glyph::Crown, 0xf0c070, 0xa06a10},  {4, Glyph::Blade, 0xd0d0d8, 0x6a6a78},
      {5, Glyph::Blade, 0xc090f0, 0x5a2a9a},  {8, Glyph::Banner, 0xf09060, 0x9a3a1a},
      {10, Glyph::Bag, 0xa0d0a0, 0x2a6a3a},   {11, Glyph::Key, 0xa0c0f0, 0x2a4a8a},
      {18, Glyph::Blade, 0xf07060, 0x9a1a10}, {19, Glyph::Shield, 0xf0a050, 0xa04a10},
      {23, Glyph::Crown, 0xf0e080, 0xb08010}, {27, Glyph::Scroll, 0x90d0f0, 0x2a6a9a},
  };
  for (const IconSpec& spec : kQuestIcons)
    if (auto s = out.Png("Image/generated_images/quest" + std::to_string(spec.id) + ".png", ItemIcon(spec)); !s)
      return s;
  if (auto s = WriteEquipmentPictures(out); !s) return s;
  // The gem panels' backgrounds and the star they dress around.
  if (auto s = out.Png("Image/generated_images/WuXingBaoShiBg.png", ShopBackground(940, 620, 0x3a2a4a, 0x1a1226)); !s)
    return s;
  if (auto s = out.Png("Image/generated_images/WuXingBaoShiRuleBg.png", ShopBackground(620, 460, 0xf0dcb0, 0xc8a070));
      !s)
    return s;
  if (auto s = out.Png("Image/generated_images/WuXingBaoShiRuleMesh1.png", ShopBackground(560, 80, 0x8a5a3a, 0x5a3420));
      !s)
    return s;
  for (const char* name : {"texMidStar", "texMidStarShadow", "texFenJieMidStar"}) {
    Image star(300, 300);
    const bool shadow = std::string_view(name) == "texMidStarShadow";
    Disc(star, 150, 150, 140, shadow ? Rgb(0x1a1020) : Rgb(0x4a3a6a), shadow ? Rgb(0x0a0610) : Rgb(0x24183a));
    Star(star, 150, 152, 130, 52, shadow ? Rgb(0x2a2030) : Rgb(0xc8a050));
    Star(star, 150, 152, 96, 38, shadow ? Rgb(0x3a3040) : Rgb(0x6a4a2a));
    if (auto s = out.Png(std::string("Image/generated_images/") + name + ".png", star); !s) return s;
  }
  if (auto s = out.Png("Image/generated_images/mainBG.png", ShopBackground(437, 242, 0xf0dcb0, 0xc8a070)); !s) return s;
  if (auto s = out.Png("Image/generated_images/boxBG.png", ShopBackground(333, 194, 0xd8c0f0, 0x8a60b0)); !s) return s;
  // The awakening box's panel and result backgrounds, and its quests' pictures.
  if (auto s =
          out.Png("Image/generated_images/juexingBG0120.png", PanelPicture(640, 400, 0x3a2a5a, 0x1a1230, 0xc8a0f0));
      !s)
    return s;
  if (auto s =
          out.Png("Image/generated_images/juexingReward.png", PanelPicture(720, 460, 0x2a1a40, 0x120a20, 0xf0c860));
      !s)
    return s;
  // The tally panel's background and its skills' tier backgrounds (empty, then three tiers).
  static const uint32_t kTallySkillTops[] = {0x5a5a5a, 0x2a6a2a, 0x2a4a8a, 0x6a2a8a, 0x3a2a1a};
  for (int tier = 0; tier < 5; ++tier) {
    const bool panel = tier == 4;
    if (auto s = out.Png("Image/generated_images/skillBg" + std::to_string(tier) + ".png",
                         PanelPicture(panel ? 560 : 300, panel ? 460 : 64, kTallySkillTops[tier], 0x120c08,
                                      panel ? 0xc8a050 : 0xa08060));
        !s)
      return s;
  }
  static const IconSpec kBoxQuestIcons[] = {
      {1, Glyph::Gem, 0xc0a0f0, 0x5a3a90},    {2, Glyph::Gem, 0xa0c0f0, 0x2a4a90},
      {3, Glyph::Crown, 0xf0c070, 0xa06a10},  {4, Glyph::Crown, 0xf08090, 0x8a2a3a},
      {5, Glyph::Banner, 0xf0d080, 0xa07a20},
  };
  for (const IconSpec& spec : kBoxQuestIcons)
    if (auto s = out.Png("Image/generated_images/questbox" + std::to_string(spec.id) + ".png", ItemIcon(spec)); !s)
      return s;
  // The common backdrop of the chapter, shop and activity panels: plain, as their views lie over it at any height.
  if (auto s =
          out.Png("Image/generated_images/ChapterRuKouBg.png", PanelPicture(960, 640, 0x8a3a2a, 0x5a1a10, 0x5a3a1a));
      !s)
    return s;
  // Whack-a-mole's meadow (PNG data under the name the panel asks for).
  if (auto s =
          out.Png("Image/generated_images/QiongKouZhuiJiBg.jpg", PanelPicture(960, 640, 0x5a8a3a, 0x2a4a1a, 0xc8e0a0));
      !s)
    return s;
  // The all-server hunt's backdrop, the previous beast's two backgrounds and the dark backing.
  for (const auto& [file, w, h, light, dark, edge] :
       {std::tuple{"QuanMinXuanShangDi.png", 960, 640, 0x5a2a1au, 0x1a0a06u, 0xe0a860u},
        std::tuple{"quanMingJiXiongbg_di.png", 230, 230, 0x3a2a4au, 0x120a1au, 0xa080c0u},
        std::tuple{"quanMingJiXiongbg_top20180324.png", 230, 230, 0x6a4a2au, 0x2a1a0au, 0xf0c860u},
        std::tuple{"bg_an20180324.png", 960, 160, 0x2a1a12u, 0x0a0604u, 0x6a4a2au}})
    if (auto s = out.Png("Image/generated_images/" + std::string(file), PanelPicture(w, h, light, dark, edge)); !s)
      return s;
  // The hall of fame's throne hall.
  if (auto s = out.Png("Image/generated_images/RongYaoWangZuoBg20180324_1.png",
                       PanelPicture(960, 640, 0x6a3a1a, 0x1a0c06, 0xf0c860));
      !s)
    return s;
  // The ship voyage's sea.
  if (auto s = out.Png("Image/generated_images/ShipChoose.png", PanelPicture(960, 640, 0x2a6a8a, 0x0a2a40, 0x8ac0e0));
      !s)
    return s;
  // The relic panel's backgrounds: the general list's, the compose view's, the equip view's and its light.
  if (auto s = out.Png("Image/generated_images/LeftBg.png", ShopBackground(274, 562, 0x4a3424, 0x24160e)); !s) return s;
  if (auto s =
          out.Png("Image/generated_images/RelicCompoundBg.png", PanelPicture(600, 470, 0x3a2e4a, 0x1a1424, 0xc8a050));
      !s)
    return s;
  // The martial-soul panels' pictures: the soul panel's backdrop and beast band, the skill books' page, slots and
  // compounding field.
  if (auto s = out.Png("Image/generated_images/WuHunBg20180103.png", SoulPicture(620, 560, false)); !s) return s;
  if (auto s = out.Png("Image/generated_images/WuHunLevelBg20180103.png", SoulPicture(610, 300, true)); !s) return s;
  if (auto s = out.Png("Image/generated_images/WuHunSkillBook20180103.png",
                       PanelPicture(640, 560, 0x3a2a4a, 0x1a1226, 0xc8a0f0));
      !s)
    return s;
  if (auto s = out.Png("Image/generated_images/WuHunSkillBg20180208.png",
                       PanelPicture(300, 320, 0x2a3a5a, 0x121a2a, 0x8ac0e0));
      !s)
    return s;
  if (auto s = out.Png("Image/generated_images/CompoundBg.png", PanelPicture(480, 500, 0x4a2a2a, 0x221212, 0xf0a060));
      !s)
    return s;
  if (auto s = out.Png("Image/generated_images/DressBg.png", PanelPicture(440, 470, 0x2a3a4a, 0x121a24, 0x8ac0e0)); !s)
    return s;
  {
    Image light(260, 260);
    Disc(light, 130, 130, 124, Rgb(0xfff0b0), Rgb(0x6a4a1a));
    Disc(light, 130, 130, 84, Rgb(0xffe080), Rgb(0xa07020));
    if (auto s = out.Png("Image/generated_images/DressLight.png", light); !s) return s;
  }
  if (auto s = out.Png("Image/generated_images/bg_long.png", ShopBackground(450, 270, 0x6a4a32, 0x3a2616)); !s)
    return s;
  // The charge panels' pictures: the first charge's backgrounds, tier titles and threshold plates, the welfare
  // cards' pictures and band (the tiers' portrait is a story figure).
  // A banner picture may carry its words (drawn in the game's font over the plate), as a title picture does.
  struct Picture {
    const char* name;
    int w, h;
    uint32_t top, bottom, ring;
    std::u32string_view words = {};
    int wordsSize = 0;
  };
  static const Picture kChargePictures[] = {
      {"chouchong1.png", 720, 400, 0xc8402a, 0x6a1410, 0xffd070},
      {"chouchongTwoBg.png", 660, 480, 0xb0382a, 0x501010, 0xffc060},
      {"title1.png", 320, 64, 0xffd070, 0xd07a20, 0xfff0c0},
      {"title2.png", 320, 64, 0xf0a0ff, 0x8a3ab0, 0xfff0ff},
      {"title3.png", 320, 64, 0x90d0ff, 0x2a70c0, 0xf0f8ff},
      {"title4.png", 320, 64, 0xa0f090, 0x2a8a3a, 0xf0fff0},
      {"30.png", 240, 124, 0xfff0c0, 0xf0a030, 0xffffff},
      {"98.png", 240, 124, 0xffe0f0, 0xe060a0, 0xffffff},
      {"fuli.png", 260, 150, 0xffe08a, 0xd08a20, 0xfff8d0},
      {"fulizhizun.png", 260, 150, 0xe0b0ff, 0x7a3ab0, 0xfff0ff},
      {"HengTiao.png", 700, 50, 0xb04a2a, 0x6a2010, 0xffc080},
      // The activities panel: each activity's tab icon, the event views' banners, the growth fund's offer.
      {"leiji.png", 48, 48, 0xffd070, 0xc06a20, 0xfff0c0},
      {"xiaofei.png", 48, 48, 0xa0e0ff, 0x2a6ab0, 0xf0f8ff},
      {"meiri.png", 48, 48, 0xffb0a0, 0xb03a2a, 0xfff0f0},
      {"vipzhou.png", 48, 48, 0xf0d0ff, 0x7a3ab0, 0xfff0ff},
      {"zhekou.png", 48, 48, 0xffe080, 0xd05a20, 0xffffff},
      {"jijin.png", 48, 48, 0xc0f0a0, 0x3a8a2a, 0xf0fff0},
      {"denglu.png", 48, 48, 0xa0f0e0, 0x2a8a7a, 0xf0fffa},
      {"diaoluo.png", 48, 48, 0xe0c0a0, 0x7a4a2a, 0xfff0e0},
      {"gonggao.png", 48, 48, 0xd0d0ff, 0x4a4ab0, 0xf8f8ff},
      {"jinri.png", 48, 48, 0xffc0d0, 0xc03a6a, 0xfff0f4},
      {"touzi.png", 48, 48, 0xfff0a0, 0xb08a20, 0xffffe0},
      {"weekfuli.png", 48, 48, 0xffd0a0, 0xc0602a, 0xfff4e0},
      {"libao2.png", 48, 48, 0xffa0c0, 0xb02a5a, 0xfff0f8},
      {"fubendiaoluo.png", 600, 160, 0x8ab0e0, 0x2a3a6a, 0xe0f0ff},
      {"gonggao_bg.png", 600, 160, 0xe0c08a, 0x6a4a1a, 0xfff0d0},
      {"jinri_bg.png", 600, 160, 0xffb0c0, 0x8a2a4a, 0xfff0f4},
      {"redbg.png", 600, 120, 0xc8402a, 0x6a1410, 0xffd070},
      // The investment plan: its page, its rows and each row's day plate.
      {"touzhibigbg.jpg", 620, 390, 0x7a4a2a, 0x3a2010, 0xd0a060},
      {"touzhibg.png", 600, 46, 0xe0b070, 0x8a5a2a, 0xfff0c0},
      {"day1.png", 80, 40, 0xff9060, 0xb03a20, 0xffe0c0},
      {"day2.png", 80, 40, 0xffb060, 0xb05a20, 0xffe0c0},
      {"day3.png", 80, 40, 0xffd060, 0xb08a20, 0xffe0c0},
      {"day4.png", 80, 40, 0xa0e060, 0x4a8a20, 0xf0ffc0},
      {"day5.png", 80, 40, 0x60d0e0, 0x207a8a, 0xd0f8ff},
      {"day6.png", 80, 40, 0x80a0ff, 0x2a4ab0, 0xe0e8ff},
      {"day7.png", 80, 40, 0xd080ff, 0x7a2ab0, 0xf8e0ff},
      // The daily discount's two pack plates, the weekly pages' banners and pack plates, the luxury pack and the
      // stage-clear pop-up.
      {"bluebg.png", 300, 250, 0x3a6ab0, 0x14204a, 0xa0d0ff},
      {"weekfuliTop.png", 600, 100, 0xd07a3a, 0x6a2a10, 0xffd090},
      {"zhoulibao.png", 600, 110, 0x8a4ab0, 0x2a1040, 0xf0c0ff},
      {"oneZhouLiBao.png", 140, 236, 0x6a3a8a, 0x1a0a2a, 0xe0b0ff},
      {"haoHuaLiBaoBg.png", 640, 420, 0x8a2a1a, 0x2a0a08, 0xffc060},
      {"haoHuaLiBaoTop20210317.png", 420, 80, 0xffd070, 0xb06a10, 0xfff0c0, U"豪华礼包", 44},
      {"haoHuaLiBaoTop2.png", 300, 40, 0xffa060, 0xa03a10, 0xffe0c0, U"限购一次", 24},
      {"tongGuanJianLi_BG_4.png", 420, 260, 0x5a3a20, 0x1a0e08, 0xe0b070},
  };
  for (const Picture& picture : kChargePictures) {
    Image image = PanelPicture(picture.w, picture.h, picture.top, picture.bottom, picture.ring);
    if (!picture.words.empty()) {
      const Image words = TitlePicture(picture.words, picture.wordsSize, picture.w, picture.h);
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
          const Color32 c = words.At(x, y);
          Blend(image, x, y, {c.r, c.g, c.b, 255}, c.a / 255.0f);
        }
    }
    if (auto s = out.Png(std::string("Image/generated_images/") + picture.name, image); !s) return s;
  }
  // The alliance main panel's pictures: the banner's plate, the frame behind its flag and the activity buttons.
  if (auto s = out.Png("Image/generated_images/AllyBar1.png", PanelPicture(900, 130, 0x6a2a1a, 0x2a1008, 0xd8a050)); !s)
    return s;
  if (auto s = out.Png("Image/generated_images/AllyFlag.png", PanelPicture(112, 112, 0x4a3020, 0x1a0e08, 0xffd070)); !s)
    return s;
  static const std::pair<const char*, IconSpec> kAllyButtons[] = {
      {"AllyButtonQuest.png", {0, Glyph::Scroll, 0xf0d090, 0x9a6a20}},
      {"AllyButtonBoss.png", {0, Glyph::Blade, 0xf08060, 0x8a2a1a}},
      {"AllyButtonShop.png", {0, Glyph::Bag, 0x90d0a0, 0x2a6a3a}},
      {"AllyButtonSkill.png", {0, Glyph::Bolt, 0xa0c0f0, 0x2a4a9a}},
  };
  for (const auto& [name, spec] : kAllyButtons)
    if (auto s = out.Png(std::string("Image/generated_images/") + name, ItemIcon(spec)); !s) return s;
  if (auto s = out.Png("Image/generated_images/battlemap1.png", BattleMap(false)); !s) return s;
  if (auto s = out.Png("Image/generated_images/BattleMap_HeTiJiBg.png", ComboBackdrop()); !s) return s;
  return out.Png("Image/generated_images/battlemap2.png", BattleMap(true));
}

}  // namespace contentgen
