// Panel depths as panels open through the framework: one registered to open over its layer is raised once, when it
// opens, over the deep content shown there but never over an overlay (a scrolling notice stays on top); what it
// opens afterwards (a pop-up in another layer, a panel inside it) draws above it, and presses land there; shown
// again after closing it starts from its own depths.
#include "ScreenFixture.h"

namespace ui::test {
namespace {

constexpr int kOverDepth = 59, kTabsDepth = 61, kPopDepth = 80, kDeepDepth = 90, kTickerDepth = 95, kLowDepth = 40,
              kTallListDepth = 69;
// The notice strip, over the upper part of an opened panel (as the main screen's notice is).
constexpr float kTickerY = 110;

std::string Template(const std::string& name, int depth, int width, int height, const std::string& children = "") {
  return R"({"root": {"name": ")" + name + R"(", "components": [
      {"type": "Panel", "depth": )" +
         std::to_string(depth) + R"(},
      {"type": "BoxCollider", "size": [)" +
         std::to_string(width) + ", " + std::to_string(height) + R"(, 0]},
      {"type": "QoScirptBehaviour", "scriptFileName": "PanelRec"}]
    )" + (children.empty() ? "" : ", \"children\": [" + children + "]") +
         "}}";
}

struct OpeningFixture : ScreenFixture {
  engine::GameObject* mainLayer = nullptr;
  engine::GameObject* popLayer = nullptr;
  engine::GameObject* deep = nullptr;
  engine::GameObject* ticker = nullptr;

  OpeningFixture() {
    RegisterRecordingPanel("PanelRec");
    QoScirptBehaviour::OpenOverItsLayer("PanelOver");
    AddTemplate("PanelOver", Template("PanelOver", kOverDepth, 600, 400,
                                      R"({"name": "Tabs", "position": [0, 150, 0], "components": [
                                            {"type": "Panel", "depth": 61},
                                            {"type": "BoxCollider", "size": [300, 40, 0]}]},
                                         {"name": "Holder", "position": [-200, 0, 0]})"));
    AddTemplate("PanelPop", Template("PanelPop", kPopDepth, 200, 100));
    AddTemplate("PanelInner", Template("PanelInner", kOverDepth, 100, 60));
    AddTemplate("PanelLow", Template("PanelLow", kLowDepth, 800, 560));
    // Opened over its layer with an inner list deeper than its own depth by more than the notice is above the
    // deep content: lifted, the list alone would reach over the notice.
    QoScirptBehaviour::OpenOverItsLayer("PanelTall");
    AddTemplate("PanelTall", Template("PanelTall", kOverDepth, 600, 400,
                                      R"({"name": "List", "components": [
                                            {"type": "Panel", "depth": )" +
                                          std::to_string(kTallListDepth) + R"(},
                                            {"type": "UISprite", "atlas": "Login", "sprite": "white", "width": 600,
                                             "height": 400, "depth": 1, "color": "3060D0FF"}]})"));
    // A notice strip floating over its layer, declared so by its template; it catches presses here to show where
    // it draws.
    AddTemplate("Ticker", R"({"root": {"name": "Ticker", "position": [0, )" + std::to_string(kTickerY) + R"(, 0],
        "components": [{"type": "Panel", "depth": )" +
                              std::to_string(kTickerDepth) + R"(, "overlay": true},
                       {"type": "BoxCollider", "size": [700, 40, 0]}],
        "children": [{"name": "Text", "components": [{"type": "Panel", "depth": 97},
            {"type": "UISprite", "atlas": "Login", "sprite": "white", "width": 700, "height": 40, "depth": 1,
             "color": "D03020FF"}]}]}})");
    mainLayer = Layer("Main");
    popLayer = Layer("Pop");
    // Shown before anything opens and deeper than it: screen-wide content of the main screen.
    deep = Layer("Deep");
    deep->SetParent(mainLayer);
    deep->AddComponent<engine::ui::Panel>()->SetDepth(kDeepDepth);
    deep->AddComponent<engine::ui::BoxCollider>()->SetSize({960, 640, 0});
    auto notice = QoScirptBehaviour::LoadHotUpdatePrefab("Ticker");
    EXPECT_TRUE(notice);
    if (notice) ticker = notice->Instantiate(mainLayer);
  }
  engine::GameObject* Layer(const std::string& name) {
    engine::GameObject* layer = engine::GameObject::Create(name);
    layer->SetParent(root);
    return layer;
  }
  static engine::GameObject* Open(const std::string& name, engine::GameObject* parent) {
    QoScirptBehaviour* panel = QoScirptBehaviour::ShowHotUpdatePanel(name, parent, {0, 0, 0});
    return panel ? panel->gameObject() : nullptr;
  }
  static int Depth(const engine::GameObject* object) {
    const auto* panel = object ? object->GetComponent<engine::ui::Panel>() : nullptr;
    return panel ? panel->depth() : INT_MIN;
  }
  static void Hide(const std::string& name) {
    QoScirptBehaviour::FindHotUpdatePanel(name)->keepInMemory = true;
    QoScirptBehaviour::CloseHotUpdatePanel(name, false);
  }
  engine::GameObject* PressedAt(float x, float y) { return system->events().Raycast(Pixel(x, y)); }
};

TEST_F(OpeningFixture, OpenedOverDeepContentUnderTheNotice) {
  engine::GameObject* over = Open("PanelOver", mainLayer);
  ASSERT_NE(over, nullptr);
  ASSERT_NE(ticker, nullptr);
  // Over the deep content; the notice and the panels inside it count for nothing, so it stays on top.
  EXPECT_EQ(Depth(over), kDeepDepth + 1);
  EXPECT_LT(Depth(over->FindChild("Tabs")), kTickerDepth);
  EXPECT_EQ(Depth(ticker), kTickerDepth);
  EXPECT_EQ(PressedAt(0, kTickerY), ticker);
  EXPECT_EQ(PressedAt(0, 0), over);
  EXPECT_EQ(PressedAt(420, 0), deep);

  // Opened again with the deep content hidden: at its own depths, though the notice is deeper still.
  Hide("PanelOver");
  Frame();
  deep->SetActive(false);
  EXPECT_EQ(Open("PanelOver", mainLayer), over);
  EXPECT_EQ(Depth(over), kOverDepth);
  EXPECT_EQ(PressedAt(0, kTickerY), ticker);
  EXPECT_EQ(PressedAt(0, 0), over);
}

TEST_F(OpeningFixture, OpenedOverItsLayerOnceWithWhatItOpensAbove) {
  engine::GameObject* over = Open("PanelOver", mainLayer);
  ASSERT_NE(over, nullptr);
  engine::GameObject* tabs = over->FindChild("Tabs");
  // Over the deepest shown panel of its layer, its own panels keeping their order.
  EXPECT_EQ(Depth(over), kDeepDepth + 1);
  EXPECT_EQ(Depth(tabs), kDeepDepth + 1 + kTabsDepth - kOverDepth);
  EXPECT_EQ(PressedAt(0, 0), over);

  // Its pop-up, in another layer and shallower by its own depth, opens above it.
  engine::GameObject* pop = Open("PanelPop", popLayer);
  EXPECT_GT(Depth(pop), Depth(over));
  EXPECT_EQ(PressedAt(0, 0), pop);
  // Shown again while open (a refresh), it stays where it is: under its pop-up.
  const int popDepth = Depth(pop);
  EXPECT_EQ(Open("PanelOver", mainLayer), over);
  EXPECT_EQ(Depth(over), kDeepDepth + 1);
  EXPECT_EQ(Depth(pop), popDepth);
  EXPECT_EQ(PressedAt(0, 0), pop);
  Hide("PanelPop");
  Frame();

  // A panel opened inside it is raised as far as it: over its background, under its deeper tabs.
  engine::GameObject* inner = Open("PanelInner", over->FindChild("Holder"));
  EXPECT_EQ(Depth(inner), Depth(over));
  EXPECT_LT(Depth(inner), Depth(tabs));
  EXPECT_EQ(PressedAt(-200, 0), inner);
  // One shallower by its own depth opened afterwards stays below it.
  engine::GameObject* low = Open("PanelLow", mainLayer);
  EXPECT_EQ(Depth(low), kLowDepth);
  EXPECT_EQ(PressedAt(0, 0), over);
  EXPECT_EQ(PressedAt(-200, 0), inner);
  EXPECT_EQ(PressedAt(0, 150), tabs);

  // Closed, then opened again with nothing deep shown: back at its own depths, what is inside it with it.
  Hide("PanelOver");
  Frame();
  deep->SetActive(false);
  EXPECT_EQ(Open("PanelOver", mainLayer), over);
  EXPECT_EQ(Depth(over), kOverDepth);
  EXPECT_EQ(Depth(tabs), kTabsDepth);
  EXPECT_EQ(Depth(inner), kOverDepth);
  EXPECT_EQ(PressedAt(-200, 0), inner);
  EXPECT_EQ(PressedAt(0, 0), over);
}

// Lifted over the deep content with its whole depth span: the notice, reached by the inner list, is raised over it
// (its own panels keeping their order) and still draws and takes presses on top.
TEST_F(OpeningFixture, ADeeperInnerPanelOfALiftedPanelStaysUnderTheNotice) {
  engine::GameObject* tall = Open("PanelTall", mainLayer);
  ASSERT_NE(tall, nullptr);
  ASSERT_NE(ticker, nullptr);
  engine::GameObject* list = tall->FindChild("List");
  EXPECT_EQ(Depth(tall), kDeepDepth + 1);
  EXPECT_EQ(Depth(list), kDeepDepth + 1 + kTallListDepth - kOverDepth);
  EXPECT_GT(Depth(ticker), Depth(list));
  EXPECT_EQ(Depth(ticker->FindChild("Text")) - Depth(ticker), 2) << "the notice's own order";
  EXPECT_EQ(PressedAt(0, kTickerY), ticker);
  EXPECT_EQ(PressedAt(0, 0), tall);
  Frame();
  Shot("lifted_panel_under_the_notice.png");
  auto shot = screen->Screenshot();
  ASSERT_TRUE(shot.ok());
  const engine::ui::Vec2 notice = Pixel(0, kTickerY), body = Pixel(0, -60);
  const auto noticeColour = shot.value().At(static_cast<int>(notice.x), static_cast<int>(notice.y));
  const auto bodyColour = shot.value().At(static_cast<int>(body.x), static_cast<int>(body.y));
  EXPECT_GT(noticeColour.r, noticeColour.b) << "the list draws over the notice";
  EXPECT_GT(bodyColour.b, bodyColour.r) << "the list is not drawn";

  // Opened again with the deep content hidden, it stays under the notice raised before.
  Hide("PanelTall");
  Frame();
  deep->SetActive(false);
  EXPECT_EQ(Open("PanelTall", mainLayer), tall);
  EXPECT_EQ(Depth(list), kTallListDepth);
  EXPECT_GT(Depth(ticker), Depth(list));
}

}  // namespace
}  // namespace ui::test
