// Generated UI atlases: common frames, buttons, bars and marks (nine-sliced where they stretch), and icons.
#include <functional>

#include "tools/content-gen/ContentGen.h"
#include "tools/content-gen/Json.h"
#include "tools/content-gen/Paint.h"

namespace contentgen {
namespace {

// One atlas entry: its size in pixels and the callback that draws it. `paint` gets the whole page
// and the sprite's top-left corner, so it must add that corner to each coordinate and keep its
// drawing within w by h. The lists below fill the fields by position, so their order matters.
struct Sprite {
  std::string name;
  int w, h;
  int border = 0;  // the same on every side; 0 for none
  std::function<void(Image&, int x, int y)> paint;
};

// Shelf packing into a square page, one pixel of space around each sprite; writes the page and its description.
core::Status WriteAtlas(Output& out, const std::string& folder, const std::string& name, int size,
                        const std::vector<Sprite>& sprites) {
  // The page stays in memory until each sprite has been placed, so a list that does not fit leaves
  // neither output file written.
  Image page(size, size);
  Value list = Value::MakeList();
  // x and y are the top-left corner of the next sprite, and row is the height of the tallest
  // sprite on the current shelf. Starting at 1 keeps the page's edge pixels free.
  int x = 1, y = 1, row = 0;
  for (const Sprite& sprite : sprites) {
    // The extra 1 reserves the free pixel on the right. On a 512 page, a 32 wide sprite at x = 477
    // still fits (510), while the next one at 511 starts a new shelf.
    if (x + sprite.w + 1 > size) {
      x = 1;
      // The 2 is one free pixel below this shelf and one above the next. Row must be read here
      // before it is reset, or the new shelf would overlap the old one.
      y += row + 2;
      row = 0;
    }
    if (y + sprite.h + 1 > size) return core::Fail("atlas " + name + " is too small for " + sprite.name);
    sprite.paint(page, x, y);
    Value entry = Obj({{"name", sprite.name}, {"x", x}, {"y", y}, {"w", sprite.w}, {"h", sprite.h}});
    // Sprites that don't stretch get no border key at all, rather than four zeros.
    if (sprite.border > 0) Put(entry, "border", Arr({sprite.border, sprite.border, sprite.border, sprite.border}));
    Push(list, entry);
    x += sprite.w + 2;
    row = std::max(row, sprite.h);
  }
  if (auto s = out.Png(folder + name + ".png", page); !s) return s;
  // The image is named without its folder, since both files are written side by side. The
  // description comes second, so it is not written when the picture fails.
  return out.Json(folder + name + ".atlas.json", Obj({{"name", name}, {"image", name + ".png"}, {"sprites", list}}));
}

// Makes a stretchable rounded box. In the calls below the border is at least the corner radius and
// less than half of either side, so the curves stay in the corner slices and a middle remains to
// stretch: progress_bg is 16 high with borders of 6, leaving 4.
Sprite Box(std::string name, int w, int h, int border, float radius, uint32_t top, uint32_t bottom, uint32_t outline,
           float outlineWidth = 2) {
  // The lambda captures by value because it runs later, in WriteAtlas, when these parameters no
  // longer exist.
  return {std::move(name), w, h, border, [=](Image& page, int x, int y) {
            RoundedBox(page, x, y, w, h, radius, Rgb(top), Rgb(bottom), Rgb(outline), outlineWidth);
          }};
}

}  // namespace

core::Status WriteUiAtlases(Output& out) {
  // The trailing slash is needed, as file names are appended directly.
  const std::string folder = "Interface/generated_ui/";
  std::vector<Sprite> common = {
      {"white", 8, 8, 0,
       [](Image& p, int x, int y) { RoundedBox(p, x, y, 8, 8, 0.1f, Rgb(0xffffff), Rgb(0xffffff), Rgb(0xffffff), 0); }},
      Box("button", 48, 48, 14, 10, 0xf6d27a, 0xc98a2c, 0x6a4210),
      Box("button_pressed", 48, 48, 14, 10, 0xc98a2c, 0xa86e1c, 0x6a4210),
      Box("button_disabled", 48, 48, 14, 10, 0xc0c0c0, 0x8a8a8a, 0x505050),
      Box("button_blue", 48, 48, 14, 10, 0x8cc8f8, 0x3a78c0, 0x1a3a6a),
      Box("panel_bg", 64, 64, 20, 14, 0xf3e6c8, 0xe0cca0, 0x7a5a2a, 3),
      Box("frame", 32, 32, 8, 6, 0x2a2420, 0x1a1410, 0xb08a4a, 2),
      Box("title_bar", 64, 32, 12, 8, 0xa0302a, 0x6a1a16, 0xf2c14e, 2),
      Box("tab", 48, 32, 10, 8, 0xe0cca0, 0xc0a878, 0x7a5a2a),
      Box("tab_selected", 48, 32, 10, 8, 0xfff0d0, 0xf0d8a0, 0xa0302a),
      Box("progress_bg", 32, 16, 6, 6, 0x302820, 0x201810, 0x100c08, 1),
      Box("progress_fill", 32, 16, 6, 6, 0x8ef06a, 0x3a9a2a, 0x1a5a10, 1),
      Box("progress_hp", 32, 16, 6, 6, 0xff7a6a, 0xc02a1a, 0x6a1010, 1),
      Box("input_bg", 32, 32, 8, 6, 0xffffff, 0xeeeae0, 0x8a7a5a),
      // Quality frames for item and general icons: white, green, blue, purple, orange.
      Box("quality1", 64, 64, 10, 8, 0xf0f0f0, 0xb0b0b0, 0xe0e0e0, 4),
      Box("quality2", 64, 64, 10, 8, 0xc8f0c0, 0x60b050, 0x40c040, 4),
      Box("quality3", 64, 64, 10, 8, 0xc0dcff, 0x4a80d0, 0x3a80ff, 4),
      Box("quality4", 64, 64, 10, 8, 0xe8c8ff, 0x9050d0, 0xb050ff, 4),
      Box("quality5", 64, 64, 10, 8, 0xffe0b0, 0xe08a20, 0xff9a20, 4),
      {"close", 40, 40, 0,
       [](Image& p, int x, int y) {
         Disc(p, x + 20.0f, y + 20.0f, 18, Rgb(0xe05a4a), Rgb(0xa02a1a));
         Stroke(p, x + 12.0f, y + 12.0f, x + 28.0f, y + 28.0f, 4, Rgb(0xffffff));
         Stroke(p, x + 28.0f, y + 12.0f, x + 12.0f, y + 28.0f, 4, Rgb(0xffffff));
       }},
      {"check_bg", 28, 28, 0,
       [](Image& p, int x, int y) { RoundedBox(p, x, y, 28, 28, 5, Rgb(0xffffff), Rgb(0xe0dcd0), Rgb(0x7a5a2a), 2); }},
      {"check", 28, 28, 0,
       [](Image& p, int x, int y) {
         // Both strokes share the point (12, 21), which closes the corner of the tick. The sprite
         // is the same size as check_bg, so the two line up when laid over each other.
         Stroke(p, x + 6.0f, y + 15.0f, x + 12.0f, y + 21.0f, 4, Rgb(0x2a9a2a));
         Stroke(p, x + 12.0f, y + 21.0f, x + 23.0f, y + 7.0f, 4, Rgb(0x2a9a2a));
       }},
      {"radio_bg", 28, 28, 0, [](Image& p, int x, int y) { Ring(p, x + 14.0f, y + 14.0f, 10, 13, Rgb(0x7a5a2a)); }},
      {"radio", 28, 28, 0,
       [](Image& p, int x, int y) { Disc(p, x + 14.0f, y + 14.0f, 7, Rgb(0xf0a030), Rgb(0xc06a10)); }},
      {"red_dot", 20, 20, 0,
       [](Image& p, int x, int y) { Disc(p, x + 10.0f, y + 10.0f, 8.5f, Rgb(0xff6a5a), Rgb(0xd0200a)); }},
      {"arrow_left", 32, 32, 0,
       [](Image& p, int x, int y) {
         Stroke(p, x + 20.0f, y + 6.0f, x + 9.0f, y + 16.0f, 5, Rgb(0xf2c14e));
         Stroke(p, x + 9.0f, y + 16.0f, x + 20.0f, y + 26.0f, 5, Rgb(0xf2c14e));
       }},
      {"arrow_right", 32, 32, 0,
       [](Image& p, int x, int y) {
         // The left arrow mirrored in its 32 pixel width: x = 20 becomes 12 and the tip at 9
         // becomes 23.
         Stroke(p, x + 12.0f, y + 6.0f, x + 23.0f, y + 16.0f, 5, Rgb(0xf2c14e));
         Stroke(p, x + 23.0f, y + 16.0f, x + 12.0f, y + 26.0f, 5, Rgb(0xf2c14e));
       }},
      {"star", 32, 32, 0, [](Image& p, int x, int y) { Star(p, x + 16.0f, y + 17.0f, 15, 6.5f, Rgb(0xffd03a)); }},
      {"star_empty", 32, 32, 0, [](Image& p, int x, int y) { Star(p, x + 16.0f, y + 17.0f, 15, 6.5f, Rgb(0x707070)); }},
      {"mask_circle", 64, 64, 0,
       [](Image& p, int x, int y) { Disc(p, x + 32.0f, y + 32.0f, 31, Rgb(0xffffff), Rgb(0xffffff)); }},
  };
  // The first shelf ends after progress_bg. Its tallest sprite is panel_bg at 64, so progress_fill
  // opens the second at y = 1 + 64 + 2 = 67.
  if (auto s = WriteAtlas(out, folder, "ui_common", 512, common); !s) return s;

  std::vector<Sprite> icons = {
      {"icon_coin", 48, 48, 0,
       [](Image& p, int x, int y) {
         Disc(p, x + 24.0f, y + 24.0f, 21, Rgb(0xffe27a), Rgb(0xd09a20));
         // Both squares are centred on the disc at (24, 24), and the smaller, lighter one must
         // come last to leave a dark rim.
         RoundedBox(p, x + 18, y + 18, 12, 12, 1, Rgb(0x8a5a10), Rgb(0x8a5a10), Rgb(0x6a4008), 0);
         RoundedBox(p, x + 21, y + 21, 6, 6, 0.5f, Rgb(0xf0c050), Rgb(0xf0c050), Rgb(0xf0c050), 0);
       }},
      {"icon_ingot", 48, 48, 0,
       [](Image& p, int x, int y) {
         RoundedBox(p, x + 6, y + 20, 36, 18, 8, Rgb(0xfff0a0), Rgb(0xe0a020), Rgb(0x9a6a10), 2);
         Disc(p, x + 24.0f, y + 20.0f, 9, Rgb(0xfff6c0), Rgb(0xe8b030));
       }},
      {"icon_stamina", 48, 48, 0,
       [](Image& p, int x, int y) {
         // Each stroke starts where the last one ended, so the three form one unbroken zigzag.
         Stroke(p, x + 28.0f, y + 4.0f, x + 16.0f, y + 26.0f, 6, Rgb(0x4ad0ff));
         Stroke(p, x + 16.0f, y + 26.0f, x + 32.0f, y + 22.0f, 6, Rgb(0x4ad0ff));
         Stroke(p, x + 32.0f, y + 22.0f, x + 20.0f, y + 44.0f, 6, Rgb(0x4ad0ff));
       }},
      {"icon_exp", 48, 48, 0,
       [](Image& p, int x, int y) {
         Disc(p, x + 24.0f, y + 24.0f, 20, Rgb(0xd0a0ff), Rgb(0x7040c0));
         Star(p, x + 24.0f, y + 25.0f, 13, 5.5f, Rgb(0xffffff));
       }},
      {"icon_item", 48, 48, 0,
       [](Image& p, int x, int y) {
         RoundedBox(p, x + 8, y + 14, 32, 28, 4, Rgb(0xc08a50), Rgb(0x8a5a2a), Rgb(0x5a3a1a), 2);
         // The lid overhangs the body by 2 pixels on either side and covers its top edge; the
         // clasp is painted last because it spans the seam between them.
         RoundedBox(p, x + 6, y + 8, 36, 10, 3, Rgb(0xd8a060), Rgb(0xa06a30), Rgb(0x5a3a1a), 2);
         RoundedBox(p, x + 20, y + 14, 8, 10, 2, Rgb(0xf2c14e), Rgb(0xc09020), Rgb(0x6a4a10), 1);
       }},
      {"icon_general", 48, 48, 0,
       [](Image& p, int x, int y) {
         Disc(p, x + 24.0f, y + 18.0f, 11, Rgb(0xf6d0a8), Rgb(0xe0b088));
         RoundedBox(p, x + 10, y + 30, 28, 16, 7, Rgb(0xc03a2e), Rgb(0x8a1e1e), Rgb(0x5a1010), 2);
       }},
      {"icon_sword", 48, 48, 0,
       [](Image& p, int x, int y) {
         // Blade and grip lie on one diagonal, where x + y = 48, and the guard crosses it at a
         // right angle at (14, 34).
         Stroke(p, x + 12.0f, y + 36.0f, x + 38.0f, y + 10.0f, 5, Rgb(0xd8dde6));
         Stroke(p, x + 9.0f, y + 29.0f, x + 19.0f, y + 39.0f, 4, Rgb(0xf2c14e));
         Stroke(p, x + 7.0f, y + 41.0f, x + 13.0f, y + 35.0f, 4, Rgb(0x5a3a1a));
       }},
  };
  // Five 48 pixel icons fit on a shelf of the 256 page, the fifth at x = 201, and the other two go
  // on the next shelf at y = 51.
  return WriteAtlas(out, folder, "ui_icons", 256, icons);
}

}  // namespace contentgen
