// Generated full pictures of the image package: the main city's map and the battle maps.
#include <cmath>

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

}  // namespace

core::Status WritePictures(Output& out) {
  if (auto s = out.Png("Image/generated_images/MainCity.png", city::CityPicture()); !s) return s;
  if (auto s = out.Png("Image/generated_images/battlemap1.png", BattleMap(false)); !s) return s;
  return out.Png("Image/generated_images/battlemap2.png", BattleMap(true));
}

}  // namespace contentgen
