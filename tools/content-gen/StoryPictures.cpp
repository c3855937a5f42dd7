// The new player's opening story pictures: a burning land at dusk, an army on the march, a city gate, a council
// tent and the two heroes who face each other at its end; and the guide's pointing hands.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/content-gen/CityPicture.h"
#include "tools/content-gen/ContentGen.h"

namespace contentgen {
namespace {

using city::FillRect;
using city::Hash;

struct Point {
  float x, y;
};

// A filled polygon (even-odd rule), its edges smoothed by 3x3 supersampling; `paint` picks the colour at a point.
void Polygon(Image& image, const std::vector<Point>& points, const std::function<Color32(float, float)>& paint) {
  if (points.size() < 3) return;
  float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Point& p : points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
            x1 = std::min(image.width, static_cast<int>(maxX) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
            y1 = std::min(image.height, static_cast<int>(maxY) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 3; ++sy) {
        for (int sx = 0; sx < 3; ++sx) {
          const float px = x + (sx + 0.5f) / 3, py = y + (sy + 0.5f) / 3;
          bool inside = false;
          for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point &a = points[i], &b = points[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
          }
          hits += inside;
        }
      }
      if (hits) Blend(image, x, y, paint(x + 0.5f, y + 0.5f), hits / 9.0f);
    }
  }
}

void Polygon(Image& image, const std::vector<Point>& points, Color32 color) {
  Polygon(image, points, [color](float, float) { return color; });
}

// A column of smoke: soft grey puffs rising from (x, y), widening and drifting with the wind.
void Smoke(Image& image, float x, float y, float height, float drift, int seed) {
  for (int k = 0; k < 18; ++k) {
    const float t = k / 17.0f;
    const float cx = x + drift * t * t + 14 * (Hash(seed, k) - 0.5f), cy = y - height * t;
    const float radius = 16 + 46 * t + 8 * Hash(k, seed);
    const uint8_t alpha = static_cast<uint8_t>(150 - 90 * t);
    Disc(image, cx, cy, radius, Rgb(0x3a3438, alpha), Rgb(0x5a4a4a, 0));
  }
}

// A flame: an orange glow with a bright core.
void Fire(Image& image, float x, float y, float size) {
  Disc(image, x, y - size * 0.2f, size * 2.2f, Rgb(0xff7a2a, 90), Rgb(0xff5a1a, 0));
  Polygon(image,
          {{x - size * 0.6f, y},
           {x - size * 0.3f, y - size * 1.1f},
           {x, y - size * 0.6f},
           {x + size * 0.15f, y - size * 1.5f},
           {x + size * 0.6f, y}},
          [=](float, float py) { return Mix(Rgb(0xffe070), Rgb(0xe0401a), (y - py) / (size * 1.5f)); });
}

// A banner on a pole: a swallow-tailed flag in `color` with a pale emblem disc.
void Banner(Image& image, float x, float bottom, float height, float flag, Color32 color, bool facingRight = true) {
  Stroke(image, x, bottom, x, bottom - height, std::max(2.0f, flag * 0.08f), Rgb(0x4a2e16));
  const float d = facingRight ? 1.0f : -1.0f, top = bottom - height + 4;
  Polygon(image,
          {{x, top},
           {x + d * flag, top + flag * 0.12f},
           {x + d * flag * 0.8f, top + flag * 0.6f},
           {x + d * flag, top + flag * 1.1f},
           {x, top + flag * 1.0f}},
          [=](float, float py) { return Mix(color, Shade(color, 0.65f), (py - top) / flag); });
  Disc(image, x + d * flag * 0.42f, top + flag * 0.5f, flag * 0.2f, Rgb(0xf0e0b0), Rgb(0xd8c090));
}

// A soldier in silhouette seen from the side: helmet, body, legs mid-stride, a spear over the shoulder.
void Soldier(Image& image, float x, float ground, float size, Color32 body, float stride) {
  const float head = size * 0.11f;
  Stroke(image, x, ground - size * 0.45f, x - size * 0.15f * stride, ground, size * 0.1f, Shade(body, 0.7f));
  Stroke(image, x, ground - size * 0.45f, x + size * 0.15f * stride, ground, size * 0.1f, Shade(body, 0.8f));
  RoundedBox(image, static_cast<int>(x - size * 0.13f), static_cast<int>(ground - size * 0.82f),
             static_cast<int>(size * 0.26f), static_cast<int>(size * 0.42f), size * 0.06f, body, Shade(body, 0.7f),
             Shade(body, 0.4f), 1);
  Disc(image, x, ground - size * 0.9f, head, Rgb(0xc89a70), Rgb(0xa07a50));
  Polygon(
      image,
      {{x - head * 1.3f, ground - size * 0.9f}, {x, ground - size * 1.08f}, {x + head * 1.3f, ground - size * 0.9f}},
      Shade(body, 0.5f));
  Stroke(image, x - size * 0.2f, ground - size * 0.3f, x + size * 0.45f, ground - size * 1.4f, size * 0.035f,
         Rgb(0x5a3a1a));
  Polygon(image,
          {{x + size * 0.43f, ground - size * 1.36f},
           {x + size * 0.52f, ground - size * 1.56f},
           {x + size * 0.49f, ground - size * 1.34f}},
          Rgb(0xd0d8e0));
}

// A land at war at dusk: a blood-red sky, burning ruins on the hills, smoke drifting over a scorched plain.
Image WarTornLand() {
  Image image(1140, 640);
  FillRect(image, 0, 0, 1140, 380, Rgb(0x2a1a3a), Rgb(0xe0643a));
  Disc(image, 820, 330, 70, Rgb(0xffd890, 240), Rgb(0xff8a3a, 0));
  Disc(image, 820, 330, 200, Rgb(0xff9a4a, 70), Rgb(0xff7a3a, 0));
  city::Hills(image, 360, 120, 1.3f, Rgb(0x5a3040), Rgb(0x3a2030));
  // Ruins on the ridge: broken walls and a roofless tower, black against the sky.
  const Color32 ruin = Rgb(0x1e1418);
  for (int i = 0; i < 7; ++i) {
    const float x = 90 + i * 150 + 40 * Hash(i, 3), w = 50 + 40 * Hash(i, 4), h = 40 + 60 * Hash(i, 5);
    const float base = 370;
    Polygon(image,
            {{x, base},
             {x, base - h},
             {x + w * 0.3f, base - h * 0.75f},
             {x + w * 0.55f, base - h * 0.95f},
             {x + w, base - h * 0.5f},
             {x + w, base}},
            ruin);
  }
  city::Hills(image, 420, 70, 3.7f, Rgb(0x3a2420), Rgb(0x22140e));
  // The scorched plain, embers in its furrows.
  FillRect(image, 0, 420, 1140, 220, Rgb(0x3a2418), Rgb(0x140a06));
  for (int i = 0; i < 140; ++i) {
    const float x = 1140 * Hash(i, 11), y = 430 + 200 * Hash(i, 12);
    Disc(image, x, y, 1.5f + 2.5f * Hash(i, 13), Rgb(0xffa040, 200), Rgb(0xff5010, 0));
  }
  // Fires and their smoke; dead trees in front.
  const float fires[][3] = {{180, 372, 18}, {430, 380, 24}, {640, 368, 16}, {960, 376, 22}, {300, 470, 30}};
  int seed = 0;
  for (const auto& f : fires) Smoke(image, f[0], f[1] - f[2], 300, 160, ++seed);
  for (const auto& f : fires) Fire(image, f[0], f[1], f[2]);
  for (int i = 0; i < 4; ++i) {
    const float x = 60 + i * 330 + 60 * Hash(i, 20), ground = 600 - 40 * Hash(i, 21);
    Stroke(image, x, ground, x + 10, ground - 150, 10, ruin);
    Stroke(image, x + 6, ground - 90, x + 60, ground - 140, 5, ruin);
    Stroke(image, x + 8, ground - 120, x - 40, ground - 175, 4, ruin);
  }
  // A broken banner of a fallen camp.
  Stroke(image, 760, 600, 800, 470, 5, Rgb(0x2a1a10));
  Polygon(image, {{798, 476}, {860, 500}, {840, 520}, {866, 548}, {792, 530}}, Rgb(0x8a1a12));
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 1140; ++x) Blend(image, x, y, Rgb(Hash(x, y) > 0.5f ? 0xffffff : 0x000000), 0.03f);
  return image;
}

// An army on the march along a road through the hills, banners high, dust behind it.
Image ArmyOnTheMarch() {
  Image image(1140, 640);
  FillRect(image, 0, 0, 1140, 330, Rgb(0x4a3a6a), Rgb(0xf0a868));
  Disc(image, 200, 250, 60, Rgb(0xfff0c0, 230), Rgb(0xffc070, 0));
  city::Hills(image, 300, 120, 0.4f, Rgb(0x7a6a8a), Rgb(0x5a4a6a));
  city::Hills(image, 350, 80, 2.6f, Rgb(0x5a6a40), Rgb(0x3a4a28));
  FillRect(image, 0, 340, 1140, 300, Rgb(0x6a7a38), Rgb(0x34401a));
  // The road rising from the lower left to the far right.
  Polygon(image, {{0, 640}, {0, 520}, {700, 380}, {1140, 350}, {1140, 372}, {760, 420}, {260, 640}},
          [](float, float py) { return Mix(Rgb(0xb08a5a), Rgb(0x8a6a40), (py - 350) / 290); });
  // Dust kicked up behind the column.
  for (int k = 0; k < 14; ++k)
    Disc(image, 80 + k * 60.0f, 560 - k * 14.0f, 50 + 20 * Hash(k, 1), Rgb(0xd8b888, 60), Rgb(0xd8b888, 0));
  // The column: ranks of soldiers smaller with distance, banners among them; red for the marching army.
  for (int rank = 11; rank >= 0; --rank) {
    const float t = rank / 11.0f;
    const float ground = 610 - 230 * t, size = 120 - 90 * t;
    const float x = 150 + 750 * t;
    for (int file = 0; file < 3; ++file) {
      const float fx = x + (file - 1) * size * 0.5f, fg = ground + (file - 1) * size * 0.12f;
      Soldier(image, fx, fg, size, Rgb(file == 1 ? 0xa8321e : 0x8a2a1a), (rank + file) % 2 ? 1.0f : -1.0f);
    }
    if (rank % 3 == 1) Banner(image, x + size * 0.2f, ground - size * 0.6f, size * 1.6f, size * 0.6f, Rgb(0xd83a2a));
  }
  // The leading general on horseback.
  const float hx = 980, hy = 352;
  RoundedBox(image, static_cast<int>(hx - 30), static_cast<int>(hy - 34), 60, 22, 10, Rgb(0x3a2418), Rgb(0x24160e),
             Rgb(0x140a06), 1);
  for (float leg : {-22.0f, -12.0f, 14.0f, 24.0f}) Stroke(image, hx + leg, hy - 16, hx + leg, hy, 4, Rgb(0x24160e));
  Stroke(image, hx + 26, hy - 28, hx + 40, hy - 46, 9, Rgb(0x3a2418));
  Soldier(image, hx - 4, hy - 26, 46, Rgb(0xd0a040), 0.3f);
  Banner(image, hx - 18, hy - 40, 90, 34, Rgb(0xe0c030));
  city::Wash(image, Rgb(0xff9050, 30));
  return image;
}

// A city gate close to: the stone wall, the gate tower's two roofs, the studded gate ajar, torches and banners.
Image CityGate() {
  Image image(1140, 640);
  FillRect(image, 0, 0, 1140, 300, Rgb(0x3a3a6a), Rgb(0xe8a878));
  city::Hills(image, 260, 80, 1.9f, Rgb(0x6a5a7a), Rgb(0x4a3a5a));
  // The wall and its crenellations.
  const int wallTop = 250, wallBottom = 560;
  FillRect(image, 0, wallTop, 1140, wallBottom - wallTop, Rgb(0x9a8a78), Rgb(0x5a4a3a));
  for (int x = 0; x < 1140; x += 52) FillRect(image, x, wallTop - 22, 32, 22, Rgb(0xa89888), Rgb(0x8a7a68));
  for (int row = 0; row * 26 < wallBottom - wallTop; ++row) {
    const int y = wallTop + row * 26;
    Stroke(image, 0, y, 1140, y, 1.2f, Rgb(0x4a3a2a, 150));
    for (int x = (row % 2) * 40; x < 1140; x += 80) Stroke(image, x, y + 1, x, y + 25, 1.2f, Rgb(0x4a3a2a, 120));
  }
  // The gate's arch, dark inside, the two doors with studs ajar.
  const float cx = 570;
  RoundedBox(image, static_cast<int>(cx - 150), 330, 300, 240, 150, Rgb(0x6a5a4a), Rgb(0x4a3a2a), Rgb(0x2a1e14), 6);
  RoundedBox(image, static_cast<int>(cx - 130), 350, 260, 220, 130, Rgb(0x1a100a), Rgb(0x2a1a10), Rgb(0x100806), 2);
  Disc(image, cx, 520, 60, Rgb(0xffc880, 120), Rgb(0xffa050, 0));  // light through the gap
  for (int side = -1; side <= 1; side += 2) {
    const float inner = cx + side * 24, outer = cx + side * 128;
    Polygon(image, {{inner, 560}, {inner, 396}, {outer, 382}, {outer, 570}},
            [](float, float py) { return Mix(Rgb(0x8a3a1e), Rgb(0x5a200e), (py - 380) / 190); });
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        Disc(image, cx + side * (48 + col * 30.0f), 410 + row * 32.0f, 4.5f, Rgb(0xf0d070), Rgb(0xa07a20));
  }
  // The gate tower: two storeys of halls over the arch.
  city::Hall(image, cx, wallTop - 8, 420, 200, Rgb(0x3a4a6a));
  city::Hall(image, cx, wallTop - 118, 280, 140, Rgb(0x3a4a6a));
  // A plaque under the eaves.
  RoundedBox(image, static_cast<int>(cx - 50), wallTop - 88, 100, 40, 4, Rgb(0x2a3a5a), Rgb(0x1a2440), Rgb(0xe0c060),
             3);
  Star(image, cx, wallTop - 68, 14, 6, Rgb(0xf0d070));
  // Torches and banners either side.
  for (int side = -1; side <= 1; side += 2) {
    const float x = cx + side * 200;
    Stroke(image, x, 380, x, 420, 6, Rgb(0x3a2414));
    Fire(image, x, 382, 14);
    Banner(image, cx + side * 420, wallTop - 18, 170, 60, Rgb(0xd83a2a), side < 0);
  }
  // The paved approach.
  FillRect(image, 0, wallBottom, 1140, 640 - wallBottom, Rgb(0xa89878), Rgb(0x6a5a44));
  for (int i = -8; i <= 8; ++i) Stroke(image, cx + i * 50, wallBottom, cx + i * 140, 640, 1.2f, Rgb(0x4a3a2a, 110));
  for (int row = 0; row < 4; ++row) {
    const float y = wallBottom + 6 + row * row * 6.0f + row * 8;
    Stroke(image, 0, y, 1140, y, 1.2f, Rgb(0x4a3a2a, 130));
  }
  for (int y = wallTop - 22; y < 640; ++y)
    for (int x = 0; x < 1140; ++x) Blend(image, x, y, Rgb(Hash(x, y) > 0.5f ? 0xffffff : 0x000000), 0.04f);
  city::Wash(image, Rgb(0xff9060, 30));
  return image;
}

// A council tent by lamplight: cloth walls in folds, a banner behind, a table with the war map, lamps either side,
// and the council's chairs around it.
Image CouncilTent() {
  Image image(1140, 500);
  FillRect(image, 0, 0, 1140, 500, Rgb(0x5a2a1a), Rgb(0x2a140c));
  // The folds of the cloth, hanging from the tent's peak.
  const float peakX = 570, peakY = -40;
  for (int i = -10; i <= 10; ++i) {
    const float x = peakX + i * 90;
    Polygon(image, {{peakX, peakY}, {x - 30, 520}, {x + 30, 520}},
            [=](float, float) { return Rgb(i % 2 ? 0x7a3a22 : 0x6a301c, static_cast<uint8_t>(80 + 20 * (i & 1))); });
  }
  for (int i = -10; i <= 10; ++i) Stroke(image, peakX, peakY, peakX + i * 90, 520, 2, Rgb(0x2a120a, 120));
  // The centre pole and the lord's banner on it.
  Stroke(image, peakX, 0, peakX, 330, 12, Rgb(0x3a2212));
  RoundedBox(image, static_cast<int>(peakX - 70), 40, 140, 190, 6, Rgb(0xd83a2a), Rgb(0x8a1a10), Rgb(0xe0c060), 4);
  Disc(image, peakX, 120, 44, Rgb(0xf0e0b0), Rgb(0xd0b880));
  Star(image, peakX, 122, 32, 13, Rgb(0xa8321e));
  // The lamps and their warm light.
  for (int side = -1; side <= 1; side += 2) {
    const float x = peakX + side * 380;
    Disc(image, x, 210, 220, Rgb(0xffb060, 70), Rgb(0xff8030, 0));
    Stroke(image, x, 220, x, 420, 6, Rgb(0x3a2212));
    RoundedBox(image, static_cast<int>(x - 18), 186, 36, 42, 12, Rgb(0xffd080), Rgb(0xe07030), Rgb(0x5a2a0a), 2);
    Fire(image, x, 196, 8);
  }
  // Chairs along the table, their backs to the viewer.
  for (int i = 0; i < 6; ++i) {
    const float x = 250 + i * 128.0f;
    RoundedBox(image, static_cast<int>(x - 30), 300, 60, 70, 8, Rgb(0x6a4020), Rgb(0x3a2210), Rgb(0x1a0e06), 2);
  }
  // The table with the war map: a land, a river and the armies' marks.
  Polygon(image, {{170, 360}, {970, 360}, {1060, 470}, {80, 470}},
          [](float, float py) { return Mix(Rgb(0x8a5a30), Rgb(0x5a3618), (py - 360) / 110); });
  Polygon(image, {{300, 368}, {840, 368}, {880, 440}, {260, 440}},
          [](float, float py) { return Mix(Rgb(0xe8d4a8), Rgb(0xc8ae80), (py - 368) / 72); });
  for (int k = 0; k < 24; ++k) {
    const float t = k / 23.0f;
    Disc(image, 320 + 520 * t, 404 + 18 * std::sin(t * 9), 3, Rgb(0x4a7ab0), Rgb(0x3a5a90));
  }
  for (const auto& mark : {Point{400, 390}, Point{520, 420}, Point{700, 395}, Point{780, 425}}) {
    const bool ours = mark.x < 600;
    Stroke(image, mark.x, mark.y, mark.x, mark.y - 22, 2, Rgb(0x3a2212));
    Polygon(image, {{mark.x, mark.y - 22}, {mark.x + 14, mark.y - 17}, {mark.x, mark.y - 12}},
            Rgb(ours ? 0xd83a2a : 0x3a5aa0));
  }
  Stroke(image, 420, 398, 690, 400, 3, Rgb(0xa8321e, 200));
  Polygon(image, {{690, 392}, {706, 400}, {690, 408}}, Rgb(0xa8321e, 220));
  Stroke(image, 80, 470, 1060, 470, 4, Rgb(0x2a160a));
  return image;
}

// A hero's half-length figure for the closing face-off, facing the picture's inner edge: a sky of his colour, the
// helmet with its plume, armour plates, the cloak, and his weapon held up before him.
struct Hero {
  uint32_t skyTop, skyLow, armour, cloak, plume;
  bool spear;  // a spear, or a broad blade
};

Image HeroHalf(const Hero& hero, bool facingRight) {
  Image image(480, 640);
  FillRect(image, 0, 0, 480, 640, Rgb(hero.skyTop), Rgb(hero.skyLow));
  // Rays behind the figure.
  const float ox = facingRight ? 120 : 360;
  for (int k = 0; k < 10; ++k) {
    const float a = -1.4f + k * 0.3f;
    Polygon(image,
            {{ox, 320},
             {ox + 900 * std::cos(a - 0.06f), 320 + 900 * std::sin(a - 0.06f)},
             {ox + 900 * std::cos(a + 0.06f), 320 + 900 * std::sin(a + 0.06f)}},
            Rgb(0xffffff, 28));
  }
  city::Hills(image, 560, 60, facingRight ? 1.0f : 4.0f, Shade(Rgb(hero.skyLow), 0.55f),
              Shade(Rgb(hero.skyLow), 0.35f));
  // Drawn facing right; mirrored afterwards for the right half.
  const Color32 armour = Rgb(hero.armour), cloak = Rgb(hero.cloak), skin = Rgb(0xd8a878), gold = Rgb(0xe0b850);
  Polygon(image, {{40, 640}, {70, 330}, {200, 290}, {260, 640}},
          [=](float, float py) { return Mix(cloak, Shade(cloak, 0.5f), (py - 290) / 350); });
  // Torso and shoulder plates.
  Polygon(image, {{110, 640}, {120, 380}, {170, 330}, {300, 330}, {350, 380}, {360, 640}},
          [=](float, float py) { return Mix(armour, Shade(armour, 0.55f), (py - 330) / 310); });
  for (int row = 0; row < 6; ++row) {
    const float y = 420 + row * 34.0f;
    Stroke(image, 130, y, 345, y, 2.5f, Shade(armour, 0.4f));
    for (int k = 0; k < 7; ++k)
      Stroke(image, 140 + k * 30.0f + (row % 2) * 15, y, 140 + k * 30.0f + (row % 2) * 15, y + 34, 1.5f,
             Shade(armour, 0.5f));
  }
  Disc(image, 235, 470, 30, gold, Shade(gold, 0.6f));  // the breast mirror
  Disc(image, 235, 470, 16, Rgb(0xfff0c0), gold);
  for (float sx : {130.0f, 335.0f}) Disc(image, sx, 360, 52, Shade(armour, 1.25f), Shade(armour, 0.6f));
  Stroke(image, 120, 395, 350, 395, 6, gold);  // the belt of the shoulder plates
  // Neck, face in profile towards the right, the eye and beard.
  RoundedBox(image, 210, 280, 50, 60, 10, Shade(skin, 0.9f), Shade(skin, 0.7f), Shade(skin, 0.5f), 0);
  Polygon(image,
          {{190, 290},
           {185, 200},
           {215, 160},
           {270, 160},
           {295, 200},
           {310, 230},
           {296, 240},
           {298, 270},
           {270, 300},
           {220, 305}},
          [=](float, float py) { return Mix(skin, Shade(skin, 0.8f), (py - 160) / 150); });
  Polygon(image, {{250, 250}, {302, 262}, {296, 330}, {262, 350}, {236, 300}}, Rgb(0x1a1210));  // beard
  Stroke(image, 262, 212, 282, 208, 4, Rgb(0x1a1210));                                          // brow
  Disc(image, 274, 220, 4, Rgb(0x1a1210), Rgb(0x1a1210));
  // Helmet with a gold rim and a plume streaming back.
  Polygon(image, {{180, 205}, {188, 150}, {225, 115}, {270, 118}, {300, 160}, {302, 196}, {268, 186}, {220, 190}},
          [=](float, float py) { return Mix(Shade(armour, 1.3f), Shade(armour, 0.6f), (py - 115) / 90); });
  Stroke(image, 182, 200, 302, 192, 7, gold);
  Stroke(image, 240, 118, 246, 88, 5, gold);
  Polygon(image, {{246, 90}, {200, 60}, {120, 80}, {60, 130}, {130, 110}, {190, 100}},
          [=](float px, float) { return Mix(Rgb(hero.plume), Shade(Rgb(hero.plume), 0.6f), (246 - px) / 190); });
  // The weapon held before him, its head up by his face.
  const Color32 steel = Rgb(0xe0e8f0), shaft = Rgb(0x5a3a1a);
  if (hero.spear) {
    Stroke(image, 330, 640, 430, 120, 12, shaft);
    Polygon(image, {{424, 130}, {470, 20}, {446, 140}}, steel);
    Disc(image, 430, 138, 14, Rgb(0xd83a2a), Rgb(0x8a1a10));  // the tassel
  } else {
    Stroke(image, 330, 640, 400, 170, 12, shaft);
    Polygon(image, {{392, 200}, {380, 90}, {430, 30}, {460, 70}, {420, 130}, {414, 210}},
            [=](float px, float) { return Mix(steel, Rgb(0x9aa8b8), (px - 380) / 80); });
    Stroke(image, 370, 212, 434, 200, 8, gold);
  }
  // The fist on the shaft.
  Disc(image, 352, 500, 26, Shade(armour, 1.1f), Shade(armour, 0.6f));
  Disc(image, 360, 486, 18, skin, Shade(skin, 0.7f));
  if (!facingRight) {
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width / 2; ++x) {
        const Color32 left = image.At(x, y);
        image.Set(x, y, image.At(image.width - 1 - x, y));
        image.Set(image.width - 1 - x, y, left);
      }
  }
  return image;
}

// The guide's pointing hand, its index finger pointing down at the bottom edge: a red cuff, the back of the hand, the
// thumb and three curled fingers; the fighter's hand (the guide's fight steps) has a golden outline.
Image GuideHand(bool fighter) {
  Image image(96, 96);
  const Color32 outline = Rgb(fighter ? 0xf2c14e : 0x5a3a1a), skin = Rgb(0xf8d8b0), shade = Rgb(0xe2b084);
  constexpr float kEdge = 3;
  const float finger = 13, thumb = 10, knuckle = 7.5f;
  // Outlines first, then the fills over them, so the parts join without inner edges.
  for (int pass = 0; pass < 2; ++pass) {
    const float grow = pass == 0 ? kEdge : 0;
    const Color32 top = pass == 0 ? outline : skin, bottom = pass == 0 ? outline : shade;
    Stroke(image, 42, 40, 42, 88 - kEdge, finger + 2 * grow, top);
    Stroke(image, 32, 30, 23, 47, thumb + 2 * grow, top);
    for (const auto& [x, y] : {std::pair{57.0f, 52.0f}, {66.0f, 48.0f}, {73.0f, 41.0f}})
      Disc(image, x, y, knuckle + grow, top, bottom);
    RoundedBox(image, static_cast<int>(30 - grow), static_cast<int>(14 - grow), static_cast<int>(46 + 2 * grow),
               static_cast<int>(36 + 2 * grow), 12 + grow, top, bottom, top, 0);
  }
  RoundedBox(image, 28, 2, 50, 16, 4, Rgb(0xd8402a), Rgb(0x8a1a10), Rgb(0xf2c14e), 2);
  return image;
}

}  // namespace

core::Status WriteStoryPictures(Output& out) {
  const std::string folder = "Image/generated_images/";
  if (auto s = out.Png(folder + "guide_hand.png", GuideHand(false)); !s) return s;
  if (auto s = out.Png(folder + "guide_hand_fighter.png", GuideHand(true)); !s) return s;
  if (auto s = out.Png(folder + "move1.png", WarTornLand()); !s) return s;
  if (auto s = out.Png(folder + "move2.png", ArmyOnTheMarch()); !s) return s;
  if (auto s = out.Png(folder + "move3.png", CityGate()); !s) return s;
  if (auto s = out.Png(folder + "move4.png", CouncilTent()); !s) return s;
  // The face-off: a red-cloaked spearman on the left, a blue-armoured swordsman on the right, facing each other.
  if (auto s = out.Png(folder + "move5L.png", HeroHalf({0x8a2a1a, 0xf0a050, 0x8a3a2a, 0xc8321e, 0xe83a2a, true}, true));
      !s)
    return s;
  if (auto s =
          out.Png(folder + "move5R.png", HeroHalf({0x1a2a5a, 0x7a90c0, 0x3a4a6a, 0x2a3a7a, 0x2a2a3a, false}, false));
      !s)
    return s;
  // The charge tiers' portrait: a green-cloaked spearman under a clear sky.
  return out.Png(folder + "CharFull040.png", HeroHalf({0x2a5a8a, 0xa0d0f0, 0x4a5a3a, 0x2a7a3a, 0xe0c040, true}, true));
}

}  // namespace contentgen
