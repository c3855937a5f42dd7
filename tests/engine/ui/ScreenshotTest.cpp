// Offscreen screenshots of the test template compared with reference pictures.
#include <cstdlib>
#include <filesystem>

#include "engine/render/Image.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

std::string ReferencePath(const std::string& name) {
  return std::string(QO_SOURCE_DIR) + "/tests/engine/ui/reference/" + name;
}

// Compares with the stored reference; QO_UPDATE_REFERENCES=1 rewrites it instead. The output of every run is kept
// in the build folder for a look.
void ExpectMatchesReference(const render::Image& shot, const std::string& name) {
  std::string outDir = std::string(QO_BINARY_DIR) + "/screenshots";
  std::filesystem::create_directories(outDir);
  ASSERT_TRUE(render::SavePng(shot, outDir + "/" + name).ok());
  const char* update = std::getenv("QO_UPDATE_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(render::SavePng(shot, ReferencePath(name)).ok());
    return;
  }
  auto reference = render::LoadImageFile(ReferencePath(name));
  ASSERT_TRUE(reference.ok()) << reference.error() << " (run with QO_UPDATE_REFERENCES=1 to create it)";
  // Small per-pixel tolerance for rasteriser and font-hinting differences; a handful of pixels may differ more.
  render::ImageDifference difference = render::CompareImages(shot, reference.value(), 24);
  EXPECT_TRUE(difference.sameSize);
  EXPECT_LE(difference.pixelsOverTolerance, 200)
      << "max channel delta " << difference.maxChannelDelta << "; see " << outDir << "/" << name;
}

class Screenshot : public UiFixture {};

TEST_F(Screenshot, TestTemplateWithTweenHalfWay) {
  Step();
  GameObject* root = LoadTestTemplate();
  ASSERT_NE(root, nullptr);
  Step(1.0);  // the 2 s position tween is half-way
  GameObject* mover = root->FindChild("Mover");
  ASSERT_NE(mover, nullptr);
  EXPECT_NEAR(mover->localPosition().x, -250, 3);

  // The grid sorted its rows by name.
  auto* grid = root->FindChild("List/Grid")->GetComponent<UIGrid>();
  std::vector<GameObject*> rows = grid->GetChildList();
  ASSERT_EQ(rows.size(), 8u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->name(), "Row0" + std::to_string(i));
    EXPECT_FLOAT_EQ(rows[i]->localPosition().y, -50.0f * i);
  }
  // Rows below the clip are skipped, not drawn.
  EXPECT_GT(ui->renderer().stats().widgetsCulled + static_cast<int>(ui->renderer().stats().subtreesSkipped), 0);

  auto shot = screen->Screenshot();
  ASSERT_TRUE(shot.ok()) << shot.error();
  ExpectMatchesReference(shot.value(), "ui_test_template.png");
}

// Frames of the running template redraw only what changed since the frame before; each must equal the same frame
// drawn whole.
TEST_F(Screenshot, FramesRedrawnInPartEqualWholeRedraws) {
  Step();
  ASSERT_NE(LoadTestTemplate(), nullptr);
  Step();
  int partial = 0;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    Step(0.15);  // the tween moves on
    const int64_t redrawn = screen->pixelsRedrawnLastFrame();
    partial += redrawn < 960 * 640 ? 1 : 0;
    render::Image incremental = screen->Screenshot().value();
    // Another clear colour leaves nothing to reuse; the colour back redraws the whole frame again.
    ui->renderer().RenderFrame(engine->RootObjects(), {1, 2, 3, 255});
    ui->renderer().RenderFrame(engine->RootObjects(), ui->clearColor);
    ASSERT_EQ(screen->pixelsRedrawnLastFrame(), 960 * 640);
    render::ImageDifference difference = render::CompareImages(incremental, screen->Screenshot().value(), 0);
    EXPECT_EQ(difference.pixelsOverTolerance, 0) << "max delta " << difference.maxChannelDelta;
  }
  EXPECT_GT(partial, 6) << "most frames redraw only part of the screen";
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

// At twice the design size the text is rasterised at twice the font size rather than blown up.
TEST(ScreenshotLarge, TextStaysSharpOnALargerScreen) {
  auto big = render::OffscreenBackend::Create(1920, 1280).value();
  ManualClock clock;
  Engine engine(clock);
  UiSystem ui(engine, *big);
  auto loaded = UiTemplate::LoadFile(TestContent() + "/UiTest.json");
  ASSERT_TRUE(loaded.ok());
  loaded.value()->Instantiate(nullptr);
  engine.RunFrame();
  render::Image image = big->Screenshot().value();
  std::filesystem::create_directories(std::string(QO_BINARY_DIR) + "/screenshots");
  ASSERT_TRUE(render::SavePng(image, std::string(QO_BINARY_DIR) + "/screenshots/ui_test_template_2x.png").ok());
  auto font40 = render::FontLibrary::Instance().Default(60);  // the 30-unit Chinese label at scale 2
  ASSERT_TRUE(font40.ok());
  const render::GlyphCache::Glyph& glyph = ui.renderer().glyphs().Get(*font40.value(), U'龙');
  EXPECT_GT(glyph.width, 40) << "the large glyph was rasterised for this frame";
}

}  // namespace
}  // namespace engine::ui::testing
