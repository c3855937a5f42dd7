// The offscreen rasteriser against SDL's software renderer, the renderer windows fall back to: the same draw calls
// must give the same pixels within a small tolerance.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "engine/render/DrawList.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {
namespace {

// SDL's software renderer over a memory surface, as the reference picture.
class SdlSoftwareBackend final : public SdlRendererBackend {
 public:
  // Returns null when either SDL call fails. The surface belongs to this function until the
  // backend takes it, so a failed renderer has to free it here.
  static std::unique_ptr<SdlSoftwareBackend> Create(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
      SDL_FreeSurface(surface);
      return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    return std::unique_ptr<SdlSoftwareBackend>(new SdlSoftwareBackend(surface, renderer));
  }
  ~SdlSoftwareBackend() override {
    // The renderer draws into surface_, so it has to go first. The base destructor runs only after
    // this body, when the surface is already freed, so the renderer cannot be left to it.
    DestroyRenderer();
    SDL_FreeSurface(surface_);
  }

 private:
  SdlSoftwareBackend(SDL_Surface* surface, SDL_Renderer* renderer) : SdlRendererBackend(renderer), surface_(surface) {}
  SDL_Surface* surface_;
};

// A texture with every kind of texel: opaque, translucent and clear, in varied colours.
Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The zero test comes first and wins over the 255 test: (0,0) satisfies both and is clear,
      // (1,1) gives 3+1=4 and is opaque, (1,0) gets 40+13=53. In a 32-wide pattern the ramp wraps
      // past 255 from x=17, where 261 becomes 5.
      const uint8_t alpha = (x + y) % 5 == 0 ? 0 : (x * 3 + y) % 4 == 0 ? 255 : static_cast<uint8_t>(40 + 13 * x);
      // The casts wrap on purpose-sized steps: red at x=7 is 259, stored as 3, and blue at (15,15)
      // is 200-225=-25, stored as 231. Neighbouring texels therefore differ strongly, and sampling
      // one texel off shows up well beyond the tolerance.
      image.Set(x, y,
                {static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 53), static_cast<uint8_t>(200 - x * y), alpha});
    }
  }
  return image;
}

// The draw function sees only the base interface, so one function serves both backends. It creates
// its textures itself, because an id from one backend means nothing to the other.
struct Case {
  const char* name;
  std::function<void(RenderBackend&)> draw;
};

const RectF kWhole{0, 0, 1, 1};

// Each call fills and flushes a list of its own, so successive calls reach the backend in order as
// separate draws. The cases that change a texture between two draws rely on that. The clip is set
// before the quad because it applies to what is added after it.
void Quad(RenderBackend& backend, TextureId texture, RectF rect, RectF uv, Color32 color,
          std::optional<RectI> clip = std::nullopt) {
  DrawList list;
  list.SetClip(clip);
  list.AddQuad(texture, rect, uv, color);
  list.Flush(backend);
}

const Case kCases[] = {
    {"unscaled at a fractional position",
     [](RenderBackend& b) {
       // The size equals the texture's, so no scaling takes place, but the edges fall between
       // pixels: this checks which pixels a fractional rectangle covers and which texel each one
       // takes.
       Quad(b, b.CreateTexture(Pattern(16, 16)), {10.6f, 5.3f, 16, 16}, kWhole, {});
     }},
    {"tinted and translucent",
     [](RenderBackend& b) {
       // The tint's alpha of 170 multiplies with a texel alpha that itself varies, so modulation
       // and blending are tested together.
       Quad(b, b.CreateTexture(Pattern(16, 16)), {3, 3, 16, 16}, kWhole, {200, 120, 255, 170});
     }},
    {"stretched up and shrunk",
     [](RenderBackend& b) {
       TextureId t = b.CreateTexture(Pattern(16, 12));
       // The two axes stretch by different factors, 37.5/16 (about 2.34) and 29/12 (about 2.42);
       // the next quad skips texels instead, 16 by 12 going into 9 by 7.
       Quad(b, t, {1.2f, 2, 37.5f, 29}, kWhole, {});
       Quad(b, t, {40, 30, 9, 7}, kWhole, {255, 255, 255, 200});
     }},
    {"part of an atlas, clipped",
     [](RenderBackend& b) {
       TextureId t = b.CreateTexture(Pattern(32, 32));
       // The uv picks texels 8 to 24 on both axes and shows them at 1.5 times their size. The quad
       // covers x -4 to 20 and the clip begins at 5, so 9 pixels are cut on the left and the first
       // visible column samples near texel 8+9/1.5=14. Clipping must move the sampling start along
       // with the edge.
       Quad(b, t, {-4, 6, 24, 24}, {0.25f, 0.25f, 0.5f, 0.5f}, {}, RectI{5, 10, 40, 12});
       // Here the clip reaches to x=99 and y=64, past the 64 by 48 picture, so it has to be
       // limited by the picture as well.
       Quad(b, t, {30, 6, 16, 16}, {0.5f, 0, 0.5f, 0.5f}, {}, RectI{35, 0, 64, 64});
     }},
    {"mirrored",
     [](RenderBackend& b) {
       // A uv that starts at 1 with width -1 runs from the right edge of the texture to the left
       // one.
       Quad(b, b.CreateTexture(Pattern(16, 16)), {8, 8, 16, 16}, {1, 0, -1, 1}, {});
     }},
    {"filled rectangles",
     [](RenderBackend& b) {
       // All four edges are fractional: x runs from 2.5 to 23.2 and y from 2.5 to 12.7. The second
       // rectangle is translucent and overlaps this one, so it blends over both the fill and the
       // background.
       Quad(b, kNoTexture, {2.5f, 2.5f, 20.7f, 10.2f}, kWhole, {0, 200, 100, 255});
       Quad(b, kNoTexture, {10, 5, 30, 30}, kWhole, {250, 10, 100, 90});
     }},
    {"vertical gradient over a texture",
     [](RenderBackend& b) {
       TextureId t = b.CreateTexture(Image(8, 8, {255, 255, 255, 255}));
       DrawList list;
       // Corners go clockwise from the top left and the colours follow the same order, so the top
       // pair is yellow, the bottom pair blue, and the colour changes only with y. The white
       // texture leaves the interpolated colour as it is.
       Vec2 corners[4] = {{4, 4}, {44, 4}, {44, 30}, {4, 30}};
       Color32 colors[4] = {{255, 220, 0, 255}, {255, 220, 0, 255}, {40, 80, 255, 255}, {40, 80, 255, 255}};
       list.AddQuad(t, corners, kWhole, colors);
       list.Flush(b);
     }},
    {"rotated translucent quad",
     [](RenderBackend& b) {
       TextureId t = b.CreateTexture(Image(4, 4, {255, 255, 255, 255}));
       DrawList list;
       // No edge is parallel to an axis, so this cannot be drawn as a rectangle. With alpha 160, a
       // pixel blended twice along an edge shared by two triangles would come out visibly
       // stronger.
       Vec2 corners[4] = {{20, 2}, {40, 20}, {22, 40}, {3, 22}};
       Color32 colors[4] = {{255, 0, 0, 160}, {255, 0, 0, 160}, {255, 0, 0, 160}, {255, 0, 0, 160}};
       list.AddQuad(t, corners, kWhole, colors);
       list.Flush(b);
     }},
    {"a texture updated between two draws of it",
     [](RenderBackend& b) {
       TextureId t = b.CreateTexture(Pattern(16, 16));
       Quad(b, t, {2, 2, 16, 16}, kWhole, {});
       // The first quad must keep the old texels and the second must show the green corner. A
       // backend that postpones its drawing has to finish the first draw before it changes the
       // texture.
       b.UpdateTexture(t, {0, 0, 8, 8}, Image(8, 8, {0, 255, 0, 255}));
       Quad(b, t, {30, 2, 16, 16}, kWhole, {});
     }},
    {"a render target redrawn between two draws of it",
     [](RenderBackend& b) {
       TextureId target = b.CreateRenderTarget(8, 8);
       // The first pass leaves an opaque red square at x 4 to 20, the second a half-transparent
       // blue one at 24 to 40. If the first draw read the target late, both would be blue.
       for (int i = 0; i < 2; ++i) {
         b.SetTarget(target);
         b.Clear(i == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 128});
         // Drawing goes back to the screen before the target is sampled, so a texture is never
         // source and destination at once.
         b.SetTarget(kNoTexture);
         Quad(b, target, {4.0f + 20 * i, 30, 16, 16}, kWhole, {});
       }
     }},
    {"render target drawn onto the screen",
     [](RenderBackend& b) {
       TextureId target = b.CreateRenderTarget(20, 20);
       b.SetTarget(target);
       // Starting from full transparency makes the alpha stored in the target matter: translucent
       // texels are blended once into it, and the result is blended again onto the screen.
       b.Clear({0, 0, 0, 0});
       Quad(b, b.CreateTexture(Pattern(16, 16)), {2, 2, 16, 16}, kWhole, {});
       Quad(b, kNoTexture, {0, 0, 10, 10}, kWhole, {0, 0, 255, 128});
       b.SetTarget(kNoTexture);
       Quad(b, target, {10, 10, 20, 20}, kWhole, {});
     }},
};

TEST(Raster, DrawsWhatTheSoftwareRendererDraws) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both backends are new for each case, so no texture, target or pixel carries over from the
    // case before.
    auto reference = SdlSoftwareBackend::Create(64, 48);
    auto offscreen = OffscreenBackend::Create(64, 48).value();
    ASSERT_NE(reference, nullptr);
    // The casts give both list elements one type; without them the braces hold two unrelated
    // pointer types and the loop does not compile.
    for (RenderBackend* backend :
         {static_cast<RenderBackend*>(reference.get()), static_cast<RenderBackend*>(offscreen.get())}) {
      backend->Clear({30, 40, 60, 255});
      c.draw(*backend);
    }
    // SDL reads pixels from the current render target, so the screen is selected before reading.
    reference->SetTarget(kNoTexture);
    Image expected = reference->ReadPixels({0, 0, 64, 48}).value();
    Image got = offscreen->Screenshot().value();
    // Both pictures are kept in the build folder for a look.
    const std::string stem = std::string(QO_BINARY_DIR) + "/raster/" + std::to_string(&c - kCases);
    std::filesystem::create_directories(std::string(QO_BINARY_DIR) + "/raster");
    ASSERT_TRUE(SavePng(expected, stem + "-sdl.png").ok());
    ASSERT_TRUE(SavePng(got, stem + "-ours.png").ok());
    ImageDifference difference = CompareImages(got, expected, 3);
    // -1 stands for no difference found. The inner break leaves only the current row, and the
    // firstX < 0 condition then ends the outer loop, so the position reported is the first in row
    // order.
    int firstX = -1, firstY = -1;
    for (int y = 0; y < 48 && firstX < 0; ++y) {
      for (int x = 0; x < 64; ++x) {
        Color32 p = got.At(x, y), q = expected.At(x, y);
        // The channels are promoted to int before subtracting, so 2 - 5 is -3 and does not wrap.
        // The limit is the 3 given to CompareImages, so the position belongs to a pixel counted
        // there.
        if (std::abs(p.r - q.r) > 3 || std::abs(p.g - q.g) > 3 || std::abs(p.b - q.b) > 3 || std::abs(p.a - q.a) > 3) {
          firstX = x, firstY = y;
          break;
        }
      }
    }
    EXPECT_EQ(difference.pixelsOverTolerance, 0)
        << "max delta " << difference.maxChannelDelta << ", first at " << firstX << "," << firstY;
  }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A small scene of one frame: a few quads over a background, varied by the step number.
struct Scene {
  // Both ids belong to the backend that made them. A copy of the scene meant for another backend
  // needs both replaced.
  TextureId pattern = kNoTexture;
  TextureId target = kNoTexture;
  int step = 0;
  Color32 clear{30, 40, 60, 255};
  bool dropLast = false;
  // Limits only the stretched quad in DrawScene; the other items are added with no clip.
  std::optional<RectI> clip;
};

// Draws one complete frame, Present included. What it draws depends only on the scene and the
// texture's content, so two backends given equal scenes should end with equal pixels.
void DrawScene(RenderBackend& b, const Scene& s) {
  if (s.target != kNoTexture) {
    b.SetTarget(s.target);
    b.Clear({0, 0, 0, 0});
    // The width cycles 8, 9, 10 for steps 0, 1, 2 and is 8 again at step 3, so the target's
    // content can change while the quad that shows it stays where it is.
    Quad(b, kNoTexture, {2, 2, 8.0f + s.step % 3, 8}, kWhole, {255, 0, 0, 200});
    b.SetTarget(kNoTexture);
  }
  b.Clear(s.clear);
  DrawList list;
  for (int i = 0; i < 6; ++i) {
    if (s.dropLast && i == 5) break;
    // The quads are 13 apart and 16 wide, so neighbours overlap by 3 pixels and drawing order
    // matters. Only the third one moves: x is 30 at step 0, 33.5 at step 1 and 37 at step 2.
    const float x = 4.0f + i * 13 + (i == 2 ? s.step * 3.5f : 0);
    const Color32 tint = i == 4 && s.step >= 2 ? Color32{255, 100, 100, 180} : Color32{};
    list.AddQuad(s.pattern, RectF{x, 6.0f + i * 5, 16, 12}, kWhole, tint);
  }
  // A strip of two quads sharing an edge; a corner's colour keeps the first from being drawn as a rectangle.
  const Color32 corner = s.step >= 2 ? Color32{255, 255, 0, 255} : Color32{};
  const Vertex strip[6] = {{{100, 34}, {}, {0, 0}},    {{116, 34}, corner, {1, 0}}, {{100, 46}, {}, {0, 0.5f}},
                           {{116, 46}, {}, {1, 0.5f}}, {{100, 58}, {}, {0, 1}},     {{116, 58}, {}, {1, 1}}};
  // The first six indices make the quad from y 34 to 46 and the last six the one from 46 to 58.
  // Both use vertices 2 and 3, the shared edge, where a pixel must be neither missed nor blended
  // twice.
  const int stripIndices[] = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
  list.AddTriangles(s.pattern, strip, stripIndices);
  list.SetClip(s.clip);
  // The 16 by 16 pattern is stretched to 30 by 30. The clip is taken off right after, or it would
  // cut the target's quad too.
  list.AddQuad(s.pattern, RectF{40, 20, 30, 30}, kWhole, {});
  list.SetClip(std::nullopt);
  if (s.target != kNoTexture) list.AddQuad(s.target, RectF{90, 10, 20, 20}, kWhole, {});
  list.Flush(b);
  // Present closes the frame; the tests read the redrawn pixel count only after it.
  b.Present();
}

TEST(OffscreenFrames, RedrawingWhatChangedGivesTheFullRedrawsPixels) {
  auto screen = OffscreenBackend::Create(128, 64).value();
  Scene scene;
  scene.pattern = screen->CreateTexture(Pattern(16, 16));
  scene.target = screen->CreateRenderTarget(20, 20);
  struct Step {
    const char* what;
    std::function<void(Scene&, RenderBackend&)> change;
    bool small;  // nothing changed: only the render target's tiles should be redrawn
  };
  // Changes add up, because every step alters the same scene. The order matters too: the
  // comparison below applies the texture update from index 3 onward, so the update step has to
  // stay at that index.
  const Step steps[] = {
      {"the same frame again", [](Scene&, RenderBackend&) {}, true},
      {"one quad moved", [](Scene& s, RenderBackend&) { s.step = 1; }, false},
      {"one quad tinted, the target's content changed", [](Scene& s, RenderBackend&) { s.step = 2; }, false},
      {"the texture's pixels updated",
       [](Scene& s, RenderBackend& b) {
         b.UpdateTexture(s.pattern, {0, 0, 2, 2}, Image(2, 2, {0, 255, 0, 255}));
       },
       false},
      {"the last quad gone", [](Scene& s, RenderBackend&) { s.dropLast = true; }, false},
      {"the clip cuts the stretched quad",
       [](Scene& s, RenderBackend&) {
         // The quad covers x 40 to 70 and y 20 to 50; this clip leaves x 47 to 62 and y 25 to 50
         // of it.
         s.clip = RectI{47, 25, 15, 40};
       },
       false},
      {"another clear colour",
       [](Scene& s, RenderBackend&) {
         s.clear = {90, 10, 10, 255};
       },
       false},
      {"the same frame once more", [](Scene&, RenderBackend&) {}, true},
  };
  screen->SetTarget(kNoTexture);
  // The first frame gives the screen something to compare the next one with, so that even the
  // first step is an incremental redraw.
  DrawScene(*screen, scene);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(scene, *screen);
    DrawScene(*screen, scene);
    Image incremental = screen->Screenshot().value();

    // The same frame drawn from nothing on a fresh backend, with the texture as it now stands.
    auto fresh = OffscreenBackend::Create(128, 64).value();
    // The copy keeps the step, clear colour, clip and dropped quad; only the two ids are replaced,
    // as they belong to the other backend.
    Scene copy = scene;
    copy.pattern = fresh->CreateTexture(Pattern(16, 16));
    if (&step - steps >= 3) fresh->UpdateTexture(copy.pattern, {0, 0, 2, 2}, Image(2, 2, {0, 255, 0, 255}));
    copy.target = fresh->CreateRenderTarget(20, 20);
    DrawScene(*fresh, copy);
    Image full = fresh->Screenshot().value();
    // The tolerance is 0, since both pictures come from the same rasteriser and a partial redraw
    // may not differ at all.
    EXPECT_EQ(CompareImages(incremental, full, 0).pixelsOverTolerance, 0);
    // An unchanged frame redraws only the tiles under the render target, whose pixels are drawn anew every frame.
    if (step.small) {
      // The target's quad spans x 90 to 110 and y 10 to 30. In blocks of 32 pixels it crosses x=96
      // but no row boundary, which makes two blocks, 2048 of the screen's 8192 pixels.
      EXPECT_LE(screen->pixelsRedrawnLastFrame(), 2 * 32 * 32);
    }
  }
  // A moved quad redraws around where it was and is, not the screen.
  scene.step = 3;
  DrawScene(*screen, scene);
  EXPECT_GT(screen->pixelsRedrawnLastFrame(), 0);
  EXPECT_LT(screen->pixelsRedrawnLastFrame(), 128 * 64 / 2);
}

// A frame whose changed area lies under an opaque quad (a pattern and a translucent layer beneath it, the layer in
// the same call, an item on top) is redrawn from that quad up and still gives the pixels of a full redraw; a cover
// with a clear texel or a translucent tint does not hide what is under it.
TEST(OffscreenFrames, WhatAnOpaqueQuadCoversIsNotDrawnAndThePixelsStayTheSame) {
  // Left half translucent (the layer), right half opaque (the cover).
  Image atlas(8, 4, {200, 50, 50, 120});
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) atlas.Set(x, y, {30, 60, 90, 255});
  Image holed = atlas;
  // One clear texel in the far corner of the cover's half is enough to let the layers below show
  // through.
  holed.Set(7, 3, {0, 0, 0, 0});
  struct Look {
    const char* what;
    const Image* texture;
    Color32 tint;
  };
  // The opaque look has to stay first: the expectation below recognises it by its address, &look
  // == looks.
  const Look looks[] = {
      {"opaque", &atlas, {}}, {"a clear texel", &holed, {}}, {"a translucent tint", &atlas, {255, 255, 255, 200}}};
  const RectF left{0, 0, 0.5f, 1}, right{0.5f, 0, 0.5f, 1};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.what);
    // These are the same rectangle and texture half as the cover drawn in the lambda, x 8 to 120
    // and y 8 to 56, given directly as vertices to query the cover search.
    const Vertex quad[4] = {{{8, 8}, look.tint, {0.5f, 0}},
                            {{120, 8}, look.tint, {1, 0}},
                            {{120, 56}, look.tint, {1, 1}},
                            {{8, 56}, look.tint, {0.5f, 1}}};
    const int quadIndices[] = {0, 1, 2, 0, 2, 3};
    const raster::Region whole = raster::Region::Clip({0, 0, 128, 64});
    // The area runs from 16 to 48 on both axes, wholly inside the quad, so the answer depends only
    // on texture and tint.
    const auto cover = raster::LastOpaqueCover(whole, look.texture, quad, quadIndices, RectI{16, 16, 32, 32});
    EXPECT_EQ(cover.has_value(), &look == looks);
    // This area starts at 0 while the quad starts at 8, so part of it stays uncovered and no look
    // may count as a cover.
    EXPECT_FALSE(raster::LastOpaqueCover(whole, look.texture, quad, quadIndices, RectI{0, 0, 32, 32}));
    // The ids are parameters because the same frame is drawn on two backends. The layer and the
    // cover use one texture and no clip, so they can share a batch, and the cover then lies in the
    // middle of a call.
    auto draw = [&](RenderBackend& b, TextureId pattern, TextureId sheet, float x) {
      b.Clear({10, 20, 30, 255});
      DrawList list;
      list.AddQuad(pattern, RectF{0, 0, 128, 64}, kWhole, {});
      list.AddQuad(sheet, RectF{0, 0, 128, 64}, left, {});
      list.AddQuad(sheet, RectF{8, 8, 112, 48}, right, look.tint);
      list.AddQuad(pattern, RectF{x, 20, 16, 16}, kWhole, {});
      list.Flush(b);
      b.Present();
    };
    auto screen = OffscreenBackend::Create(128, 64).value();
    const TextureId pattern = screen->CreateTexture(Pattern(16, 16)), sheet = screen->CreateTexture(*look.texture);
    draw(*screen, pattern, sheet, 20);
    draw(*screen, pattern, sheet, 60);  // the small quad moved: its tiles are redrawn
    Image incremental = screen->Screenshot().value();
    auto fresh = OffscreenBackend::Create(128, 64).value();
    const TextureId freshPattern = fresh->CreateTexture(Pattern(16, 16)),
                    freshSheet = fresh->CreateTexture(*look.texture);
    draw(*fresh, freshPattern, freshSheet, 60);
    EXPECT_EQ(CompareImages(incremental, fresh->Screenshot().value(), 0).pixelsOverTolerance, 0);
  }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// Geometry from a broken template or animation: nothing is drawn outside the clip and nothing is read outside the
// texture (the sanitiser build checks the second).
TEST(Raster, HostileGeometryStaysInsideTheClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // 3e9 exceeds the int range, where a plain conversion is undefined; 1e30 overflows a float to
  // infinity when squared; 1e-30 gives edges of almost no length. Every ordered pair is tried, 144
  // in all.
  const float values[] = {nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 1e9f - 1, -0.5f, 7.5f, 40, 1e-30f};
  Image texture = Pattern(16, 16);
  // The clip covers x 8 to 40 and y 8 to 32 of a 48 by 40 target, leaving a margin of 8 pixels on
  // every side to catch stray writes.
  const RectI clip{8, 8, 32, 24};
  for (float a : values) {
    for (float b : values) {
      SCOPED_TRACE(testing::Message() << a << ", " << b);
      Image target(48, 40, {1, 2, 3, 255});
      const Vertex quad[4] = {{{a, 10}, {}, {b, 0}}, {{b, 10}, {}, {a, 0}}, {{b, a}, {}, {a, b}}, {{a, b}, {}, {b, a}}};
      // The last two triangles split the quad along its other diagonal and repeat 0, 2, 3 in
      // reverse order, so both windings are tried.
      const int indices[] = {0, 1, 2, 0, 2, 3, 1, 2, 3, 3, 2, 0};
      raster::DrawTriangles(target, raster::Region::Clip(clip), &texture, quad, indices);
      raster::DrawTriangles(target, raster::Region::Clip(clip), nullptr, quad, indices);
      // CopyRect takes whole numbers, so the value is made finite and clamped to a million either
      // way before the cast. The destination runs from y -5 to 45, past both the top and the
      // bottom of the target.
      raster::CopyRect(target, raster::Region::Clip(clip), texture,
                       {{0, 0, 16, 16},
                        {std::isfinite(a) ? static_cast<int>(std::clamp(a, -1e6f, 1e6f)) : 0, -5, 30, 50},
                        true,
                        true,
                        {}});
      for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
          const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
          if (!inside) {
            // The parentheses around Color32 keep the commas inside its braces from splitting the
            // macro's arguments.
            ASSERT_EQ(target.At(x, y), (Color32{1, 2, 3, 255})) << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace engine::render
