// Widgets beyond the screenshot: scroll bars driving scroll views, render-texture rigs, textures from bytes,
// screen anchors.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/Log.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Grid.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"
#include "fixtures/TestFiles.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// Drawing stays on unless a test turns it off, because several of these read pixels back from the
// offscreen screen.
class Widgets : public UiFixture {};

TEST_F(Widgets, ScrollBarAndScrollViewFollowEachOther) {
  GameObject* root = LoadTestTemplate();
  ASSERT_NE(root, nullptr);
  // This test compares positions and sizes, not pixels.
  ui->drawEnabled = false;
  GameObject* barObject = GameObject::Create("Bar", root);
  GameObject* track = GameObject::Create("Track", barObject);
  auto* trackSprite = track->AddComponent<UISprite>();
  trackSprite->SetDimensions(20, 200);
  GameObject* thumb = GameObject::Create("Thumb", barObject);
  auto* thumbSprite = thumb->AddComponent<UISprite>();
  auto* bar = barObject->AddComponent<UIScrollBar>();
  bar->SetFillDirection(UIProgressBar::FillDirection::TopToBottom);
  bar->SetBackground(trackSprite);
  bar->SetForeground(thumbSprite);
  GameObject* list = root->FindChild("List");
  auto* view = list->GetComponent<UIScrollView>();
  Step();
  // The null stands for the bar that is not used. From here on the view sets the bar's size and
  // value, and the bar moves the view.
  view->SetScrollBars(nullptr, bar);
  const float contentHeight = view->bounds().Height();
  EXPECT_GT(contentHeight, 390);
  // With content a little over 390 units high and 200 of them visible, the thumb takes just over
  // half of the track.
  EXPECT_NEAR(bar->barSize(), 200.0f / contentHeight, 0.02) << "the thumb is the visible fraction";
  // The list opens 3 units away from its top. Over a travel of at least 190 units that is under
  // 0.016, within the tolerance.
  EXPECT_NEAR(bar->value(), 0, 0.02);

  // The opening position is kept because it is not the exact top; the later check against it finds
  // the 3-unit difference.
  float start = list->localPosition().y;
  bar->SetValue(1);  // to the end of the list: its bottom meets the clip's bottom
  Panel* panel = list->GetComponent<Panel>();
  EXPECT_NEAR(view->bounds().bottom, panel->clipRect().bottom, 0.5);
  float end = list->localPosition().y;
  view->SetDragAmount(-1, 0);
  EXPECT_NEAR(view->bounds().top, panel->clipRect().top, 0.5);
  float top = list->localPosition().y;
  EXPECT_NEAR(top, start + 3, 0.5) << "the template's list starts 3 units below the top";
  view->SetDragAmount(-1, 0.5f);
  EXPECT_NEAR(bar->value(), 0.5, 0.02) << "moving the content moves the bar";
  // Position follows the drag amount linearly, so an amount of 0.5 lies midway between the two
  // ends measured above.
  EXPECT_NEAR(list->localPosition().y, (top + end) / 2, 0.5);
  // A positive step moves towards the start of the list, which lowers the bar's value.
  view->Scroll(1);  // one wheel step up
  EXPECT_LT(bar->value(), 0.5);
}

TEST_F(Widgets, RenderTextureRigDrawsItsSubtreeIntoATexture) {
  GameObject* root = MakeRoot();
  GameObject* rig = GameObject::Create("RenderTextureRoot1", root);
  // Moved 2000 units aside, the rig is outside the 960-unit screen, and the camera must still
  // render it around its own position.
  rig->SetLocalPosition({2000, 0, 0});
  // One shared target connects the two halves: the camera draws into it and the UITexture further
  // down shows it.
  auto target = std::make_shared<RenderTexture>(64, 64);
  rig->AddComponent<RenderTextureCamera>()->SetTarget(target);
  GameObject* model = GameObject::Create("Model", rig);
  auto* red = model->AddComponent<UISprite>();
  auto atlas = AtlasLibrary::Instance().Load(TestContent() + "/ui-test.atlas.json");
  ASSERT_TRUE(atlas.ok()) << atlas.error();
  red->SetAtlas(atlas.value());
  red->SetSpriteName("white");
  red->SetColor({1, 0, 0, 1});
  // A 32 by 64 sprite centred at x = -16 spans -32 to 0, which is exactly the left half of the 64
  // by 64 target.
  red->SetDimensions(32, 64);
  model->SetLocalPosition({-16, 0, 0});  // the left half of the texture
  GameObject* shown = GameObject::Create("Shown", root);
  auto* texture = shown->AddComponent<UITexture>();
  texture->SetRenderTexture(target);
  texture->SetDimensions(128, 128);
  // One frame is enough, so the rig must be rendered before the widget that shows its texture.
  Step();
  render::Image image = screen->Screenshot().value();
  // The shown texture is 128 wide around the origin and spans -64 to 64, so -32 and 32 are the
  // middles of its halves: the red one, and the one where nothing was drawn.
  Vec2 left = Pixel(-32, 0), right = Pixel(32, 0);
  EXPECT_EQ(image.At(static_cast<int>(left.x), static_cast<int>(left.y)), (render::Color32{255, 0, 0, 255}));
  EXPECT_EQ(image.At(static_cast<int>(right.x), static_cast<int>(right.y)), (render::Color32{0, 0, 0, 255}));
  // The one widget in the screen's walk is "Shown"; the red sprite belongs to the rig's camera.
  EXPECT_EQ(ui->renderer().lastWalk().widgets().size(), 1u) << "the rig's own subtree is not drawn on the screen";
}

// The shared test helper returns a string, while LoadBytes works on unsigned bytes.
std::vector<uint8_t> ReadFile(const std::string& path) {
  const std::string bytes = testfiles::ReadFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

TEST_F(Widgets, TexturesFromBytesAreOwnedAndFreedOnReplace) {
  GameObject* root = MakeRoot();
  auto* texture = GameObject::Create("Picture", root)->AddComponent<UITexture>();
  std::vector<uint8_t> png = ReadFile(TestContent() + "/ui-test.png");
  ASSERT_TRUE(texture->LoadBytes(png).ok());
  // A weak pointer does not keep the texture alive, so its expiry below proves that nobody else
  // still holds it.
  std::weak_ptr<SharedTexture> first = texture->mainTexture();
  texture->MakePixelPerfect();
  EXPECT_EQ(texture->width(), 128);
  // Drawing the texture once lets the renderer see it; the check after the next load then also
  // shows that the renderer keeps no reference.
  Step();
  // The same bytes are loaded again and must still replace the old texture with a new one.
  ASSERT_TRUE(texture->LoadBytes(png).ok());
  EXPECT_TRUE(first.expired()) << "the replaced texture is freed";
  core::LogSink::Capture quiet;
  // It begins like a PNG but breaks off inside the signature, so decoding has to fail.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
  EXPECT_FALSE(texture->LoadBytes(junk).ok());
  EXPECT_NE(texture->mainTexture(), nullptr) << "a bad picture keeps the previous one";
  // The failed load logs exactly one error. The good loads came before the capture and are not
  // part of this count.
  EXPECT_EQ(quiet.Count(core::LogLevel::Error), 1u);
}

TEST_F(Widgets, AnchorsFollowTheScreenEdges) {
  GameObject* root = MakeRoot();
  GameObject* corner = GameObject::Create("Corner", root);
  auto* anchor = corner->AddComponent<UIAnchor>();
  anchor->side = UIAnchor::Side::TopLeft;
  anchor->pixelOffset = {10, -10};
  // The top left corner of the 960 by 640 design space is (-480, 320); the offset of (10, -10)
  // brings the object to (-470, 310).
  Step();
  EXPECT_FLOAT_EQ(corner->position().x, -470);
  EXPECT_FLOAT_EQ(corner->position().y, 310);
  // A wider screen of the same height keeps the height at 640 design units and widens the design width.
  ui->events().SetScreenSize({1136, 640});
  // No frame runs after the size change, so the anchor is applied by hand. Half of 1136 is 568,
  // and -568 + 10 = -558.
  anchor->Apply();
  EXPECT_FLOAT_EQ(corner->position().x, -558);
  ui->events().SetScreenSize({1920, 1280});  // twice the size: same design space
  anchor->Apply();
  EXPECT_FLOAT_EQ(corner->position().x, -470);
  EXPECT_FLOAT_EQ(corner->position().y, 310);
}

TEST_F(Widgets, ScreenshotCallWritesAJpegOfARectangle) {
  MakeRoot();
  // A screenshot takes the last frame, so one has to be drawn first.
  Step();
  std::string path = std::string(QO_BINARY_DIR) + "/screenshots/area.jpg";
  // The folder is made here so that saving does not depend on another test having created it.
  std::filesystem::create_directories(std::string(QO_BINARY_DIR) + "/screenshots");
  ASSERT_TRUE(render::SaveScreenshotJpeg(*screen, {100, 100, 200, 120}, path, 80).ok());
  auto back = render::LoadImageFile(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value().width, 200);
  EXPECT_EQ(back.value().height, 120);
  // A rectangle wholly outside the 960 by 640 screen is an error and not an empty picture.
  EXPECT_FALSE(render::SaveScreenshotJpeg(*screen, {2000, 2000, 10, 10}, path, 80).ok());
}

// A plain white sprite on a black screen makes every tested pixel either full white or full black,
// so a point is clearly inside the wedge or outside it.
TEST_F(Widgets, RadialFillsCoverTheirWedge) {
  GameObject* root = MakeRoot();
  auto atlas = render::Atlas::FromImage("White", render::Image(8, 8, {255, 255, 255, 255}), {{"dot", {0, 0, 8, 8}}});
  auto* sprite = GameObject::Create("Dial", root)->AddComponent<UISprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName("dot");
  sprite->SetDimensions(200, 200);
  sprite->SetType(UISprite::Type::Filled);
  using F = UISprite::FillDirection;
  struct Point {
    float x, y;  // design units from the sprite's centre, y up
  };
  // Radial360 sweeps clockwise from the top, or the other way when inverted. At 0.1 the wedge is
  // 36 degrees: (10, 90) lies about 6 degrees from the top and is filled, (90, 10) about 84 and is
  // empty. Radial180 at one half fills the left half. Radial90 at one half fills the part above
  // the diagonal from the lower left corner. The points keep clear of the edges.
  struct Case {
    F direction;
    float amount;
    bool invert;
    std::vector<Point> filled, empty;
  } cases[] = {
      {F::Radial360, 0.25f, false, {{50, 50}}, {{-50, 50}, {50, -50}, {-50, -50}}},
      {F::Radial360, 0.5f, false, {{50, 50}, {50, -50}}, {{-50, 50}, {-50, -50}}},
      {F::Radial360, 0.75f, true, {{-50, 50}, {50, -50}, {-50, -50}}, {{50, 50}}},
      {F::Radial360, 0.1f, false, {{10, 90}}, {{90, 10}, {-10, 90}}},
      {F::Radial180, 0.5f, false, {{-50, 0}}, {{50, 0}}},
      {F::Radial180, 0.5f, true, {{50, 0}}, {{-50, 0}}},
      {F::Radial90, 0.5f, false, {{-80, 50}}, {{50, -80}}},
      {F::Radial90, 0.5f, true, {{50, -80}}, {{-80, 50}}},
      {F::Radial90, 1.0f, false, {{-80, 50}, {50, -80}, {90, 90}}, {}},
  };
  for (const Case& c : cases) {
    // The sprite is reused, so all three settings are written for every case; one left out would
    // carry over from the case before.
    sprite->SetFillDirection(c.direction);
    sprite->SetFillAmount(c.amount);
    sprite->SetInvert(c.invert);
    // A step of zero seconds redraws with the new settings without advancing time.
    Step(0);
    auto shot = screen->Screenshot();
    ASSERT_TRUE(shot.ok());
    const std::string what =
        std::to_string(static_cast<int>(c.direction)) + " " + std::to_string(c.amount) + (c.invert ? " inverted" : "");
    // The sprite's centre is at pixel (480, 320), and pixel rows count downwards while the points
    // have y up. So (10, 90) is read at (490, 230).
    auto pixel = [&](Point p) { return shot->At(static_cast<int>(480 + p.x), static_cast<int>(320 - p.y)); };
    for (Point p : c.filled)
      EXPECT_EQ(pixel(p), (render::Color32{255, 255, 255, 255})) << what << " at " << p.x << "," << p.y;
    for (Point p : c.empty) EXPECT_EQ(pixel(p), (render::Color32{0, 0, 0, 255})) << what << " at " << p.x << "," << p.y;
  }
  // Templates name the radial directions.
  auto made = UiTemplate::Parse(R"({"root": {"name": "Dial", "components": [
      {"type": "UISprite", "spriteType": "Filled", "fillDirection": "Radial180", "fillAmount": 0.5, "invert": true}]}})",
                                "dial", TestContent());
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made.value()->errorCount(), 0);
  // The prototype already carries the parsed fields, so they can be read without making an
  // instance.
  auto* fromTemplate = made.value()->prototype().GetComponent<UISprite>();
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->fillDirection(), F::Radial180);
  EXPECT_TRUE(fromTemplate->invert());
}

// The greyed look: a sprite or texture tinted opaque black draws its picture in grey; any other tint (a translucent
// black shade included) multiplies as usual.
TEST_F(Widgets, OpaqueBlackTintDrawsThePictureInGrey) {
  GameObject* root = MakeRoot();
  const render::Color32 red{200, 40, 40, 255};
  auto atlas = render::Atlas::FromImage("Red", render::Image(8, 8, red), {{"plate", {0, 0, 8, 8}}});
  auto* sprite = GameObject::Create("Sprite", root)->AddComponent<UISprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName("plate");
  sprite->SetDimensions(100, 100);
  // Sprite and texture stand 200 units either side of the centre and are 100 wide, so they do not
  // overlap and both can be read from one screenshot.
  sprite->gameObject()->SetLocalPosition({-200, 0, 0});
  auto* texture = GameObject::Create("Texture", root)->AddComponent<UITexture>();
  texture->SetImage(render::Image(8, 8, red));
  texture->SetDimensions(100, 100);
  texture->gameObject()->SetLocalPosition({200, 0, 0});
  // The weights add up to 1000, and the 500 rounds to the nearest: 59800 + 23480 + 4560 + 500 =
  // 88340, which gives 88.
  const uint8_t grey = static_cast<uint8_t>((200 * 299 + 40 * 587 + 40 * 114 + 500) / 1000);
  // Half grey is the counter-case: it multiplies, so 200 becomes 100 and 40 becomes 20. The second
  // white case shows that the grey look goes away with the tint.
  struct Case {
    const char* name;
    Color tint;
    render::Color32 drawn;
  } cases[] = {
      {"white", Color::White(), red},
      {"opaque black", Color::Black(), {grey, grey, grey, 255}},
      {"half grey", {0.5f, 0.5f, 0.5f, 1}, {100, 20, 20, 255}},
      {"white again", Color::White(), red},
  };
  for (const Case& c : cases) {
    sprite->SetColor(c.tint);
    texture->SetColor(c.tint);
    Step(0);
    auto shot = screen->Screenshot();
    ASSERT_TRUE(shot.ok());
    // The two columns are the centres of the widgets: 480 - 200 and 480 + 200.
    for (int x : {280, 680}) {
      const render::Color32 at = shot->At(x, 320);
      EXPECT_NEAR(at.r, c.drawn.r, 2) << c.name << " at " << x;
      EXPECT_NEAR(at.g, c.drawn.g, 2) << c.name << " at " << x;
      EXPECT_NEAR(at.b, c.drawn.b, 2) << c.name << " at " << x;
    }
  }
}

// Container and bar have different pivots and the container is off centre, so a mix-up of local,
// world or pivot positions would show in the numbers.
TEST_F(Widgets, StretchedSidesFollowTheContainer) {
  GameObject* root = MakeRoot();
  GameObject* frameObject = GameObject::Create("Frame", root);
  frameObject->SetLocalPosition({100, 50, 0});
  auto* frame = frameObject->AddComponent<UISprite>();
  frame->SetDimensions(400, 200);
  GameObject* barObject = GameObject::Create("Bar", frameObject);
  auto* bar = barObject->AddComponent<UISprite>();
  // With a left pivot the object's position is the middle of the bar's left edge, which is why the
  // checks compare x with the left side and y with the vertical middle.
  bar->SetPivot(Pivot::Left);
  bar->SetDimensions(10, 30);
  auto* stretch = barObject->AddComponent<UIStretch>();
  stretch->SetContainer(frame);
  // The values are whether the side is anchored, where across the container it sits (0 is left or
  // bottom, 1 is right or top) and an offset in units. Here the left side is -100 + 10 = -90 and
  // the right 300 - 10 = 290, so the width is 380.
  stretch->left = {true, 0, 10};
  stretch->right = {true, 1, -10};
  stretch->top = {true, 1, -5};  // bottom free: the height stays, the bar moves
  Step();
  EXPECT_EQ(bar->width(), 380);
  EXPECT_EQ(bar->height(), 30);
  // Frame: world x -100..300, y -50..150. Bar: x -90..290, top at 145.
  EXPECT_FLOAT_EQ(barObject->position().x, -90);
  // The top is at 150 - 5 = 145 and the height stays 30, so the middle is at 130.
  EXPECT_FLOAT_EQ(barObject->position().y, 130);
  // The container grows: the bar follows; both vertical sides anchored stretch the height too.
  frame->SetDimensions(600, 300);
  // The frame now spans x -200 to 400 and y -100 to 200. The bar's sides are -190 and 390, hence
  // 580 wide; its bottom is at the frame's middle, 50, and its top at 195, hence 145 high.
  stretch->bottom = {true, 0.5f, 0};
  Step();
  EXPECT_EQ(bar->width(), 580);
  EXPECT_EQ(bar->height(), 145);
  EXPECT_FLOAT_EQ(barObject->position().x, -190);
  EXPECT_FLOAT_EQ(barObject->position().y, 50 + 145 / 2.0f);

  // Against the screen, in a template.
  auto made = UiTemplate::Parse(R"({"root": {"name": "Strip", "components": [
      {"type": "UISprite", "width": 10, "height": 40},
      {"type": "UIStretch", "left": [0, 0], "right": [1, 0], "top": [1, 0]}]}})",
                                "strip", TestContent());
  ASSERT_TRUE(made.ok()) << made.error();
  EXPECT_EQ(made.value()->errorCount(), 0);
  GameObject* strip = made.value()->Instantiate(root);
  ASSERT_NE(strip, nullptr);
  Step();
  auto* stripSprite = strip->GetComponent<UISprite>();
  EXPECT_EQ(stripSprite->width(), 960);
  // With no container the screen is used. The top edge is at 320 and the strip is 40 high, so its
  // centre is at 300.
  EXPECT_FLOAT_EQ(strip->position().y, 300);
  ui->events().SetScreenSize({1136, 640});
  // Applied by hand because no frame follows the new size. The strip widens on both sides, so its
  // centre stays at 0.
  strip->GetComponent<UIStretch>()->Apply();
  EXPECT_EQ(stripSprite->width(), 1136);
  EXPECT_FLOAT_EQ(strip->position().x, 0);
}

}  // namespace
}  // namespace engine::ui::testing

#include "engine/ui/UiTools.h"

namespace engine::ui::testing {
namespace {

// The free function SetActive is under test here; the member of the same name on the object just
// sets that one object and is used to prepare the states.
TEST_F(Widgets, ToolkitActivationBringsUpAllHiddenChildrenOnly) {
  GameObject* root = MakeRoot();
  GameObject* popup = GameObject::Create("Popup", root);
  GameObject* a = GameObject::Create("A", popup);
  GameObject* b = GameObject::Create("B", popup);
  GameObject* leaf = GameObject::Create("Leaf", a);
  // Every object is hidden on its own, so showing the popup alone would bring up an empty one.
  for (GameObject* o : {popup, a, b, leaf}) o->SetActive(false);
  // As no child of the popup is active, all of them are switched on, and the leaf below A as well.
  SetActive(popup, true);
  EXPECT_TRUE(popup->activeSelf() && a->activeSelf() && b->activeSelf() && leaf->activeSelf());

  // Hiding touches the popup itself and leaves the children's own flags. If it cleared them too,
  // the next call would find no active child and wrongly bring B back.
  SetActive(popup, false);
  b->SetActive(false);  // one child stays active: the others keep their state
  SetActive(popup, true);
  EXPECT_TRUE(popup->activeInHierarchy());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // A null object must be accepted without a crash.
  SetActive(nullptr, true);
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

// Sprites of equal depth may be drawn in any order, which lets the renderer group them by atlas.
// Different depths fix the order, and a batch cannot reach across a sprite of another atlas in
// between.
TEST_F(Widgets, EqualDepthWidgetsBatchByAtlas) {
  GameObject* root = MakeRoot();
  auto first = AtlasLibrary::Instance().Load(TestContent() + "/ui-test.atlas.json");
  ASSERT_TRUE(first.ok());
  auto second = render::Atlas::FromImage("Other", render::Image(8, 8, {255, 255, 255, 255}), {{"dot", {0, 0, 8, 8}}});
  for (int i = 0; i < 10; ++i) {
    auto* sprite = GameObject::Create("S" + std::to_string(i), root)->AddComponent<UISprite>();
    // Even sprites use the first atlas and odd ones the second, so drawing them in creation order
    // would need ten calls.
    sprite->SetAtlas(i % 2 == 0 ? first.value() : second);
    sprite->SetSpriteName(i % 2 == 0 ? "star" : "dot");
    sprite->gameObject()->SetLocalPosition({-200.0f + 40 * i, 0, 0});
  }
  Step();
  EXPECT_EQ(screen->drawCallsLastFrame, 2) << "ten interleaved sprites of two atlases, one draw call per atlas";
  // Depth still rules: a sprite of the first atlas above the second atlas's sprites needs a batch of its own.
  for (int i = 1; i < 10; i += 2) root->FindChild("S" + std::to_string(i))->GetComponent<UISprite>()->SetDepth(1);
  // The even sprites stay at depth 0 and the odd ones are now at 1. That order has one change of
  // atlas, so two calls still suffice.
  Step();
  EXPECT_EQ(screen->drawCallsLastFrame, 2);
  // S4 uses the first atlas but now lies above the second one's sprites. The order becomes first,
  // second, first: three calls.
  root->FindChild("S4")->GetComponent<UISprite>()->SetDepth(2);
  Step();
  EXPECT_EQ(screen->drawCallsLastFrame, 3);
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

TEST_F(Widgets, HorizontalScrollViewsKeepContentWithinTheClip) {
  // The items are 100 wide, so three make 300, which fits the 500-wide clip, and ten make 1000,
  // which does not. Ten items put at -800 end at 200 and leave a gap of 300 on the right; moving
  // them by 300 puts the left edge at -500.
  struct Case {
    int items;
    float startX;     // where the content is put before restricting
    float leftAfter;  // where the content's left edge ends up, relative to the clip's left edge
  } cases[] = {
      {3, 120, 0},                    // fits: sits at the left edge
      {3, -80, 0},      {10, 50, 0},  // too wide, gap on the left: pulled back
      {10, -800, -500},               // too wide, gap on the right: its right edge meets the clip's right edge
      {10, -200, -200},               // inside: stays
  };
  for (const Case& c : cases) {
    GameObject* root = MakeRoot();
    GameObject* list = GameObject::Create("List", root);
    auto* panel = list->AddComponent<Panel>();
    panel->SetClipping(Panel::Clipping::SoftClip);
    // The clip is centred on the origin and spans -250 to 250. The first item starts at -250 with
    // a left pivot, so the content begins flush with the clip and startX is its offset from there.
    panel->SetBaseClipRegion({0, 0, 500, 100});
    auto* view = list->AddComponent<UIScrollView>();
    view->movement = UIScrollView::Movement::Horizontal;
    for (int i = 0; i < c.items; ++i) {
      GameObject* item = GameObject::Create("I" + std::to_string(i), list);
      auto* sprite = item->AddComponent<UISprite>();
      sprite->SetDimensions(100, 80);
      sprite->SetPivot(Pivot::Left);
      item->SetLocalPosition({-250.0f + 100 * i, 0, 0});
    }
    Step();
    view->MoveRelative({c.startX, 0, 0});
    view->RestrictWithinBounds(true);
    // No frame runs after the restriction, so it has to take effect at once.
    EXPECT_NEAR(view->bounds().left - panel->clipRect().left, c.leftAfter, 0.5) << c.items << " at " << c.startX;
    // The next case builds its own root, and this one must not remain in the scene beside it.
    DestroyImmediate(root);
  }
}

// A dark translucent shade the way an overlay's mask is made: the home atlas's "white" sprite, sliced, tinted
// black or near-black at alpha B4, in a panel above a picture; its four pieces reach far off the screen around a
// hole. Every shaded pixel is the picture's darkened to about 30 %; the hole keeps the picture.
TEST_F(Widgets, DarkTranslucentShadeDimsThePictureUnderIt) {
  auto atlas =
      AtlasLibrary::Instance().Load(std::string(QO_SOURCE_DIR) + "/content/builtin/Interface/home/HomeUi.atlas.json");
  ASSERT_TRUE(atlas.ok()) << atlas.error();
  // The picture varies in all three channels, so a shade drawn at the wrong place or strength
  // shows up in the comparison. The largest red is 40 + 95 * 2 = 230 and the smallest green 255 -
  // 63 * 3 = 66, so no value wraps in its byte.
  render::Image picture(96, 64);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.Set(x, y,
                  {static_cast<uint8_t>(40 + x * 2), static_cast<uint8_t>(255 - y * 3),
                   static_cast<uint8_t>(90 + (x * y) % 160), 255});
    }
  }
  struct Piece {
    float left, bottom, right, top;
  };
  // Design units: the screen is 960 x 640 around the origin; the hole is [-380, -310] .. [-220, -250].
  constexpr float kFar = 800;
  // Above, below, left and right of the hole. The pieces share edges but do not overlap, since an
  // overlap would be shaded twice and come out too dark.
  const Piece aroundHole[] = {
      {-kFar, -250, kFar, kFar}, {-kFar, -kFar, kFar, -310}, {-kFar, -310, -380, -250}, {-220, -310, kFar, -250}};
  const Piece wholeScreen[] = {{-480, -320, 480, 320}};
  struct Case {
    const char* name;
    Color tint;
    std::span<const Piece> pieces;
  };
  // All these tints are translucent, so black here has to blend as usual and not switch to the
  // grey look, which needs an opaque black.
  const Case cases[] = {
      {"black, whole screen", {0, 0, 0, 0xB4 / 255.0f}, wholeScreen},
      {"black, around a hole", {0, 0, 0, 0xB4 / 255.0f}, aroundHole},
      {"near-black, around a hole", {0x10 / 255.0f, 0x10 / 255.0f, 0x10 / 255.0f, 0xB4 / 255.0f}, aroundHole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = MakeRoot();
    GameObject* city = GameObject::Create("City", root);
    city->AddComponent<Panel>()->SetDepth(0);
    auto* texture = city->AddComponent<UITexture>();
    texture->SetImage(picture);
    texture->SetDimensions(960, 640);
    GameObject* overlay = GameObject::Create("Overlay", root);
    // The overlay's panel depth lies above the city's, so the shade is drawn over the picture.
    overlay->AddComponent<Panel>()->SetDepth(900);
    GameObject* mask = GameObject::Create("Mask", overlay);
    // The mask stays hidden while it is built, so the first frame gives the plain picture to
    // compare with.
    mask->SetActive(false);
    for (const Piece& piece : c.pieces) {
      GameObject* object = GameObject::Create("Piece", mask);
      // The position is the piece's centre, matching the dimensions set below. The right-hand
      // piece from -220 to 800 is centred at x = 290 and is 1020 wide.
      object->SetLocalPosition({(piece.left + piece.right) / 2, (piece.bottom + piece.top) / 2, 0});
      auto* sprite = object->AddComponent<UISprite>();
      sprite->SetAtlas(atlas.value());
      sprite->SetSpriteName("white");
      sprite->SetType(UISprite::Type::Sliced);
      sprite->SetDepth(2);
      sprite->SetColor(c.tint);
      sprite->SetDimensions(static_cast<int>(piece.right - piece.left), static_cast<int>(piece.top - piece.bottom));
    }
    Step();
    const render::Image before = screen->Screenshot().value();
    mask->SetActive(true);
    Step();
    const render::Image after = screen->Screenshot().value();
    const render::Color32 shade = c.tint.ToBytes();
    // The sprite's corners are rounded: pixels within a few of the hole's or the screen's edge are left out.
    const Vec2 low = Pixel(-380, -250), high = Pixel(-220, -310);
    // A positive margin widens the hole and a negative one shrinks it. The whole-screen case has a
    // single piece and so no hole.
    auto inHole = [&](int x, int y, int margin) {
      return c.pieces.size() > 1 && x >= low.x - margin && x < high.x + margin && y >= low.y - margin &&
             y < high.y + margin;
    };
    // A pixel inside the widened hole but outside the shrunken one lies in the band around its
    // edge, three pixels to either side.
    auto nearEdge = [&](int x, int y) {
      return (inHole(x, y, 3) && !inHole(x, y, -3)) || x < 3 || y < 3 || x >= after.width - 3 || y >= after.height - 3;
    };
    auto channelOf = [](render::Color32 color, int channel) {
      return channel == 0 ? color.r : channel == 1 ? color.g : color.b;
    };
    // Both loops stop after five bad pixels, so a wrong shade does not flood the log with one
    // failure per pixel.
    int wrong = 0;
    for (int y = 0; y < after.height && wrong < 5; ++y) {
      for (int x = 0; x < after.width && wrong < 5; ++x) {
        const render::Color32 was = before.At(x, y), now = after.At(x, y);
        if (nearEdge(x, y)) continue;
        const bool hole = inHole(x, y, 0);
        for (int channel = 0; channel < 3; ++channel) {
          const int original = channelOf(was, channel), drawn = channelOf(now, channel);
          // Ordinary alpha blending in bytes, with a shade alpha of 180. A channel of 200 under
          // black becomes 200 * 75 / 255 = 58; under the near-black tint of 16 it becomes (15000 +
          // 2880) / 255 = 70.
          const int expected =
              hole ? original : (original * (255 - shade.a) + channelOf(shade, channel) * shade.a) / 255;
          // A difference of up to 2 is allowed for rounding in the blend. After a bad channel the
          // rest of the pixel is skipped, so it counts once.
          if (std::abs(drawn - expected) > 2) {
            ADD_FAILURE() << "pixel " << x << "," << y << " channel " << channel << ": " << drawn << " from "
                          << original << ", expected " << expected << (hole ? " (in the hole)" : "");
            ++wrong;
            break;
          }
        }
      }
    }
    // The old city and overlay must be gone before the next case draws, or its plain picture would
    // already be shaded.
    DestroyImmediate(root);
    Step();
  }
}

}  // namespace
}  // namespace engine::ui::testing
