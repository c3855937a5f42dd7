// Offscreen drawing, batching, images and atlases.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {
namespace {

const RectF kWhole{0, 0, 1, 1};

// Uses EXPECT because a fatal ASSERT returns without a value, which a function with a result does
// not allow.
std::unique_ptr<OffscreenBackend> MakeScreen(int w, int h) {
  auto backend = OffscreenBackend::Create(w, h);
  EXPECT_TRUE(backend.ok()) << backend.error();
  return std::move(backend).value();
}

TEST(Offscreen, DrawsColouredAndTexturedQuadsAndClips) {
  auto screen = MakeScreen(64, 32);
  Image red(4, 4, {255, 0, 0, 255});
  TextureId texture = screen->CreateTexture(red);
  ASSERT_NE(texture, kNoTexture);

  screen->Clear({0, 0, 0, 255});
  DrawList list;
  list.AddQuad(kNoTexture, RectF{0, 0, 16, 16}, kWhole, {0, 255, 0, 255});
  list.AddQuad(texture, RectF{16, 0, 16, 16}, kWhole, {255, 255, 255, 255});
  // The clip lets through x 32 to 40, so only the first 8 columns of the 32-wide quad added next
  // may appear.
  list.SetClip(RectI{32, 0, 8, 32});
  list.AddQuad(texture, RectF{32, 0, 32, 32}, kWhole, {255, 255, 255, 128});
  list.Flush(*screen);
  auto shot = screen->Screenshot();
  ASSERT_TRUE(shot.ok()) << shot.error();
  const Image& image = shot.value();

  EXPECT_EQ(image.At(8, 8), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(image.At(24, 8), (Color32{255, 0, 0, 255}));
  Color32 blended = image.At(36, 20);
  // Red at alpha 128 over black gives 255*128/255=128; the margin of 2 allows for different
  // rounding in the blend.
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_EQ(blended.g, 0);
  // This point lies inside the quad but beyond the clip's right edge at 40, so only the clip can
  // keep it black.
  EXPECT_EQ(image.At(48, 20), (Color32{0, 0, 0, 255})) << "outside the clip";
  EXPECT_EQ(image.At(8, 24), (Color32{0, 0, 0, 255}));
}

TEST(DrawList, MergesConsecutiveQuadsOfOneTextureAndClip) {
  auto screen = MakeScreen(32, 32);
  TextureId a = screen->CreateTexture(Image(2, 2, {255, 255, 255, 255}));
  TextureId b = screen->CreateTexture(Image(2, 2, {255, 255, 255, 255}));
  DrawList list;
  for (int i = 0; i < 10; ++i) list.AddQuad(a, RectF{0, 0, 4, 4}, kWhole, {});
  list.AddQuad(b, RectF{0, 0, 4, 4}, kWhole, {});
  list.AddQuad(a, RectF{0, 0, 4, 4}, kWhole, {});
  list.SetClip(RectI{0, 0, 8, 8});
  list.AddQuad(a, RectF{0, 0, 4, 4}, kWhole, {});
  // The batches are the ten quads of a, the one of b, a again, and a under a clip. The third
  // cannot join the first even though the texture is the same, because that would move it ahead of
  // b in drawing order.
  EXPECT_EQ(list.BatchCount(), 4u);
  list.Flush(*screen);
  screen->Present();
  // The count is read after Present, which ends the frame it describes.
  EXPECT_EQ(screen->drawCallsLastFrame, 4);
  // Flushing empties the list, so it can be filled again for the next frame.
  EXPECT_EQ(list.QuadCount(), 0u);
}

TEST(DrawList, TrianglesCarryPerVertexColourAndUvAndShareBatchesWithQuads) {
  auto screen = MakeScreen(64, 32);
  // Left half of the texture red, right half blue: the uv picks the half.
  Image halves(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) halves.Set(x, y, x < 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
  }
  TextureId texture = screen->CreateTexture(halves);
  screen->Clear({0, 0, 0, 255});
  DrawList list;
  // A uv width of 0.5 covers only the two red columns of the four, so the whole quad is red.
  list.AddQuad(texture, RectF{0, 0, 16, 16}, {0, 0, 0.5f, 1}, {255, 255, 255, 255});
  // A right triangle over x 32..64, y 0..32 sampling the blue half, white at the right angle, green elsewhere.
  const Vertex vertices[3] = {{{32, 0}, {255, 255, 255, 255}, {0.75f, 0.25f}},
                              {{64, 0}, {0, 255, 0, 255}, {0.8f, 0.25f}},
                              {{32, 32}, {0, 255, 0, 255}, {0.75f, 0.75f}}};
  const int indices[] = {0, 1, 2, 0, 1, 7};  // the second triangle names a missing vertex and is dropped
  list.AddTriangles(texture, vertices, indices);
  // The quad and the triangle use one texture and no clip, so they form one batch. The vertex
  // count is 4+3=7; the dropped triangle adds nothing to it.
  EXPECT_EQ(list.BatchCount(), 1u);
  EXPECT_EQ(list.VertexCount(), 7u);
  list.Flush(*screen);
  screen->Present();
  EXPECT_EQ(screen->drawCallsLastFrame, 1);
  auto shot = screen->Screenshot();
  ASSERT_TRUE(shot.ok()) << shot.error();
  EXPECT_EQ(shot->At(8, 8), (Color32{255, 0, 0, 255}));
  // Texture colour and vertex colour multiply. Close to the white vertex the blue survives, while
  // red stays near 0 because the blue half has none.
  EXPECT_GT(shot->At(33, 1).b, 200) << "next to the white vertex the texture's blue shows";
  EXPECT_LT(shot->At(33, 1).r, 20);
  const Color32 far = shot->At(50, 10);  // mostly the green vertices: blue times green is dark
  // At (50,10) the white vertex weighs about 0.09, so blue is roughly 24 of 255, far below the
  // limit.
  EXPECT_LT(far.b, 128);
  // The slanted edge is where (x-32)+y reaches 32; this point gives 28+28=56, well past it.
  EXPECT_EQ(shot->At(60, 28), (Color32{0, 0, 0, 255})) << "outside the triangle";
}

TEST(Offscreen, RenderTargetsCanBeDrawnIntoAndSampled) {
  auto screen = MakeScreen(16, 16);
  TextureId target = screen->CreateRenderTarget(8, 8);
  ASSERT_NE(target, kNoTexture);
  screen->SetTarget(target);
  screen->Clear({0, 0, 255, 255});
  screen->SetTarget(kNoTexture);
  // Clear acts on the current target. Once the screen is selected again it blackens the screen and
  // leaves the blue in the texture.
  screen->Clear({0, 0, 0, 255});
  DrawList list;
  list.AddQuad(target, RectF{0, 0, 8, 8}, kWhole, {255, 255, 255, 255});
  list.Flush(*screen);
  Image image = screen->Screenshot().value();
  EXPECT_EQ(image.At(4, 4), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(image.At(12, 12), (Color32{0, 0, 0, 255}));
}

TEST(Image, PngRoundTripJpegAndBadBytes) {
  Image image(5, 3, {10, 20, 30, 255});
  // One differing translucent pixel in the last corner would expose swapped axes or channels, or a
  // lost alpha. PNG is lossless, so the comparison further down allows no difference.
  image.Set(4, 2, {200, 100, 50, 128});
  std::string dir = std::string(QO_BINARY_DIR) + "/tests-render";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(SavePng(image, dir + "/round.png").ok());
  auto back = LoadImageFile(dir + "/round.png");
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(CompareImages(image, back.value(), 0).pixelsOverTolerance, 0);
  EXPECT_TRUE(CompareImages(image, back.value(), 0).sameSize);

  ASSERT_TRUE(SaveJpeg(Image(16, 16, {255, 0, 0, 255}), dir + "/shot.jpg", 90).ok());
  auto jpeg = LoadImageFile(dir + "/shot.jpg");
  ASSERT_TRUE(jpeg.ok());
  // JPEG is lossy, so even a plain red picture may come back a little off; the pixel is taken from
  // the middle and compared within 3.
  EXPECT_NEAR(jpeg.value().At(8, 8).r, 254, 3);

  const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Unknown bytes have to come back as an error with a message, and empty input and a missing file
  // as errors too, without a crash.
  auto bad = DecodeImage(garbage);
  EXPECT_FALSE(bad.ok());
  EXPECT_FALSE(bad.error().empty());
  EXPECT_FALSE(DecodeImage({}).ok());
  EXPECT_FALSE(LoadImageFile(dir + "/missing.png").ok());
}

TEST(Image, GreyscaleAndAlphaMask) {
  Image image(2, 1, {255, 0, 0, 200});
  Image grey = MakeGreyscale(image);
  // Red weighs 0.299 in the usual luma formula: 255*0.299=76.2, stored as 76. The alpha of 200
  // passes through unchanged.
  EXPECT_EQ(grey.At(0, 0), (Color32{76, 76, 76, 200}));
  Image mask(2, 1, {0, 0, 0, 255});
  mask.Set(1, 0, {0, 0, 0, 0});
  Image masked = ApplyAlphaMask(image, mask);
  // The mask works through its alpha: 255 keeps the image's 200, 0 clears the pixel.
  EXPECT_EQ(masked.At(0, 0).a, 200);
  EXPECT_EQ(masked.At(1, 0).a, 0);
}

TEST(Atlas, LoadsTheTestAtlasAndSkipsBadEntries) {
  auto atlas = Atlas::LoadFile(std::string(QO_SOURCE_DIR) + "/content/builtin/ui-test/ui-test.atlas.json");
  ASSERT_TRUE(atlas.ok()) << atlas.error();
  const SpriteData* button = atlas.value()->Find("button");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->HasBorder());
  EXPECT_EQ(button->borderLeft, 12);
  EXPECT_EQ(atlas.value()->SpriteNames().front(), "white");
  EXPECT_EQ(atlas.value()->Find("nothing"), nullptr);

  std::string dir = std::string(QO_SOURCE_DIR) + "/content/builtin/ui-test/";
  // The capture has to exist before Parse runs, so that the messages logged there are counted.
  core::LogSink::Capture capture;
  // One good entry stands beside three bad ones: a rectangle reaching to x=184, a position given
  // as text, and a border with two numbers. Each bad entry costs itself and one logged error, and
  // the atlas still loads with the good sprite.
  auto partial = Atlas::Parse(R"({"image": "ui-test.png", "sprites": [
      {"name": "ok", "x": 0, "y": 0, "w": 8, "h": 8},
      {"name": "outside", "x": 120, "y": 0, "w": 64, "h": 8},
      {"name": "text", "x": "zero", "y": 0, "w": 8, "h": 8},
      {"name": "badborder", "x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 2]}]})",
                              dir);
  ASSERT_TRUE(partial.ok()) << partial.error();
  EXPECT_EQ(partial.value()->SpriteNames(), std::vector<std::string>{"ok"});
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 3u);

  // Unlike a bad sprite, these fail the whole atlas: an image path that climbs out of the
  // directory, an image that is not there, and JSON that does not parse.
  EXPECT_FALSE(Atlas::Parse(R"({"image": "../../etc/passwd"})", dir).ok());
  EXPECT_FALSE(Atlas::Parse(R"({"image": "none.png"})", dir).ok());
  EXPECT_FALSE(Atlas::Parse("{broken", dir).ok());
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// Textures cached by their owners follow the backend: a new backend (even at the old address) gets its own copy,
// and a destroyed one is never called.
TEST(BackendTexture, OwnersSurviveTheirBackendAndMoveToTheNextOne) {
  // The atlas is made once, outside the loop, and outlives the three backends, so each round asks
  // it for a texture on a backend it has not seen.
  auto atlas = Atlas::FromImage("Solid", Image(4, 4, {0, 0, 255, 255}), {{"all", {0, 0, 4, 4}}});
  for (int round = 0; round < 3; ++round) {
    auto screen = OffscreenBackend::Create(8, 8).value();
    screen->Clear({0, 0, 0, 255});
    DrawList list;
    list.AddQuad(atlas->Texture(*screen), RectF{0, 0, 8, 8}, RectF{0, 0, 1, 1}, {255, 255, 255, 255});
    list.Flush(*screen);
    EXPECT_EQ(screen->Screenshot().value().At(4, 4), (Color32{0, 0, 255, 255})) << "round " << round;
    // While a backend lives, its serial leads back to it. An address alone would not do as
    // identity, since the allocator may hand the same one to the next backend.
    EXPECT_EQ(RenderBackend::FromSerial(screen->serial()), screen.get());
  }
  // Declared outside the block so that it outlives the backend it is used on.
  BackendTexture orphan;
  {
    auto screen = OffscreenBackend::Create(8, 8).value();
    orphan.On(*screen, [](RenderBackend& b) { return b.CreateTexture(Image(1, 1)); });
  }
  orphan.Release();  // its backend is gone: nothing to call
}

}  // namespace
}  // namespace engine::render

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::render {
namespace {

// The system's video and GL drivers keep some allocations for the life of the process; they are not ours.
struct IgnoreDriverLeaks {
#if defined(__SANITIZE_ADDRESS__)
  // Allocations made between the disable and the enable call are left out of the leak report. The
  // calls must be balanced, and doing the second in the destructor covers the early return of a
  // skipped test as well.
  IgnoreDriverLeaks() {
    __lsan_disable();
  }
  ~IgnoreDriverLeaks() {
    __lsan_enable();
  }
#endif
};

// The window backend on SDL's display-less video driver: the same drawing reaches the window's pixels.
TEST(WindowBackend, DrawsIntoARealWindow) {
  // SDL reads this variable when its video subsystem starts, so it has to be set before the window
  // is created. The final 1 replaces a value that is already there.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Without the address sanitiser the struct is empty and the variable has no effect, hence
  // maybe_unused. It is declared before the window so that it covers the drivers' start.
  [[maybe_unused]] IgnoreDriverLeaks ignore;
  auto window = WindowBackend::Create("test", 64, 48);
  // A machine where the window cannot be created skips the test and reports why, so it does not
  // count as a failure.
  if (!window.ok()) GTEST_SKIP() << window.error();
  WindowBackend& backend = *window.value();
  EXPECT_EQ(backend.OutputSize(), (SizeI{64, 48}));
  backend.Clear({0, 0, 0, 255});
  DrawList list;
  list.AddQuad(kNoTexture, RectF{0, 0, 32, 48}, RectF{0, 0, 1, 1}, {0, 200, 0, 255});
  list.Flush(backend);
  // The pixels are read before Present, because SDL does not keep the back buffer's content valid
  // after presenting.
  auto pixels = backend.ReadPixels({0, 0, 64, 48});
  ASSERT_TRUE(pixels.ok()) << pixels.error();
  EXPECT_EQ(pixels.value().At(10, 10), (Color32{0, 200, 0, 255}));
  EXPECT_EQ(pixels.value().At(50, 10), (Color32{0, 0, 0, 255}));
  backend.Present();
  EXPECT_EQ(backend.drawCallsLastFrame, 1);
  // The window is destroyed before the video subsystem it lives on is shut down; backend refers to
  // that object and must not be used from here on.
  window.value().reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine::render
