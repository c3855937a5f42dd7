// Screen-fit adapters on the screens of the design notes: 3:2, 16:9, a very wide phone, 4:3, and portrait first.
#include "UiTestSupport.h"
#include "engine/ui/Grid.h"
#include "ui/ScreenFit.h"

namespace ui::test {
namespace {

// Checks how the screen-fit adapters move or scale an object for a given screen size. The fixture
// replaces the global size query with its own field, so a test changes the screen by assigning to
// it. Adapter creates an object with one adapter on it, and the adaptation is read after a Frame.
// Because an adapter works once, every new size needs new objects.
struct FitFixture : UiFixture {
  engine::render::SizeI screen{960, 640};
  FitFixture() {
    ScreenMetrics::screenSize = [this] { return screen; };
  }
  ~FitFixture() override {
    // The installed function refers to this fixture, so it must be replaced before the fixture is
    // gone.
    ScreenMetrics::screenSize = [] { return engine::render::SizeI{960, 640}; };
    // -1 stands for not asked yet; without it a test's answer would carry over to the next one.
    PanelOffsetIphoneX::mIsLiuHai = -1;
  }
  template <typename T>
  T* Adapter(engine::GameObject*& object, engine::Vector3 position = {}, engine::Vector3 scale = {1, 1, 1}) {
    object = engine::GameObject::Create("Fit");
    object->SetLocalPosition(position);
    object->SetLocalScale(scale);
    return object->AddComponent<T>();
  }
};

TEST_F(FitFixture, AdaptersOnTheTestScreens) {
  struct Case {
    engine::render::SizeI size;
    float offsetX;       // PanelOffset, isLeft, percent 1
    float gridFactor;    // PanelOffsetGrid, percent 0.5, cell width 100
    float fullScaleX;    // PanelFixFullSrceen
    float scaleXY;       // PanelOffsetScale, percent 1
    float ipadX, ipadY;  // PanelOffsetIpad with isScale and isTop
  };
  // The width in design units is 640 * width / height. For 2340x1080 that is 1386.667, so each
  // side gains 213.333. The grid factor is 1 + 0.5 * (aspect - 1.5), here 1.33333. At 4:3 the
  // scale is 1.33333 / 1.5 = 0.888889.
  const Case cases[] = {
      {{960, 640}, 0, 1, 1, 1, 0, 0},
      {{1920, 1080}, -88.888f, 1.13889f, 1, 1, 0, 0},
      {{2340, 1080}, -213.333f, 1.33333f, 1.21637f, 1, 0, 0},
      {{2048, 1536}, 0, 0.916667f, 1, 0.888889f, 53.333f, 40},
  };
  for (const Case& c : cases) {
    screen = c.size;
    engine::GameObject *a, *b, *d, *e, *f;
    Adapter<PanelOffset>(a);
    auto* gridAdapter = Adapter<PanelOffsetGrid>(b);
    auto* grid = b->AddComponent<engine::ui::UIGrid>();
    // The grid is added after its adapter but before the frame, in time for the adapter to find it
    // and its width of 100.
    grid->SetCellWidth(100);
    (void)gridAdapter;
    Adapter<PanelFixFullSrceen>(d);
    Adapter<PanelOffsetScale>(e);
    auto* ipad = Adapter<PanelOffsetIpad>(f);
    ipad->isScale = true;
    ipad->isTop = true;
    Frame();
    const std::string at = std::to_string(c.size.width) + "x" + std::to_string(c.size.height);
    EXPECT_NEAR(a->localPosition().x, c.offsetX, 0.01) << at;
    EXPECT_NEAR(grid->cellWidth(), 100 * c.gridFactor, 0.01) << at;
    EXPECT_NEAR(d->localScale().x, c.fullScaleX, 1e-4) << at;
    EXPECT_NEAR(e->localScale().x, c.scaleXY, 1e-4) << at;
    EXPECT_NEAR(e->localScale().y, c.scaleXY, 1e-4) << at;
    EXPECT_NEAR(f->localPosition().x, c.ipadX, 0.01) << at;
    EXPECT_NEAR(f->localPosition().y, c.ipadY, 0.01) << at;
    for (auto* object : {a, b, d, e, f}) engine::DestroyImmediate(object);
  }
}

TEST_F(FitFixture, ZoomFiltersAndPortraitFirstFrames) {
  screen = {1920, 1080};
  engine::GameObject* object = nullptr;
  auto* size = Adapter<PanelOffsetSize>(object);
  size->ost = OffsetScaleType::OnlyZoomIn;
  Frame();
  EXPECT_FLOAT_EQ(object->localScale().x, 1);  // a zoom-in adapter does nothing on a wide screen

  screen = {1080, 1920};  // still portrait: wait
  auto* offset = Adapter<PanelOffset>(object);
  (void)offset;
  Frame();
  Frame();
  // Portrait frames neither move the object nor use up its single adaptation, which happens on the
  // first landscape frame below.
  EXPECT_FLOAT_EQ(object->localPosition().x, 0);
  screen = {1920, 1080};
  Frame();
  EXPECT_NEAR(object->localPosition().x, -88.888, 0.01);
  screen = {2340, 1080};
  Frame();
  // A second adaptation would have given -213.333 here.
  EXPECT_NEAR(object->localPosition().x, -88.888, 0.01);  // adapted once only
}

TEST_F(FitFixture, NotchIsAskedOnce) {
  EXPECT_FALSE(PanelOffsetIphoneX::isLiuHai());
  EXPECT_EQ(PanelOffsetIphoneX::mIsLiuHai, 0);
  // With an answer already stored, the adapter uses it and shifts the object by 50.
  PanelOffsetIphoneX::mIsLiuHai = 1;  // a host that said yes
  engine::GameObject* object = engine::GameObject::Create("Notch");
  object->AddComponent<PanelOffsetIphoneX>();
  Frame();
  EXPECT_FLOAT_EQ(object->localPosition().x, 50);
}

}  // namespace
}  // namespace ui::test
