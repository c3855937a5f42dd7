// Panel depths as panels open through the framework: one registered to open over its layer is raised once, when it
// opens; what it opens afterwards (a pop-up in another layer, a panel inside it) draws above it, and presses land
// there; shown again after closing it starts from its own depths.
#include "ScreenFixture.h"

namespace ui::test {
namespace {

constexpr int kOverDepth = 59, kTabsDepth = 61, kPopDepth = 80, kCoverDepth = 95, kLowDepth = 40;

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
  engine::GameObject* cover = nullptr;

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
    mainLayer = Layer("Main");
    popLayer = Layer("Pop");
    // Shown before anything opens and deeper than it, like a scrolling notice; it catches no press.
    cover = Layer("Cover");
    cover->SetParent(mainLayer);
    cover->AddComponent<engine::ui::Panel>()->SetDepth(kCoverDepth);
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

TEST_F(OpeningFixture, OpenedOverItsLayerOnceWithWhatItOpensAbove) {
  engine::GameObject* over = Open("PanelOver", mainLayer);
  ASSERT_NE(over, nullptr);
  engine::GameObject* tabs = over->FindChild("Tabs");
  // Over the deepest shown panel of its layer, its own panels keeping their order.
  EXPECT_EQ(Depth(over), kCoverDepth + 1);
  EXPECT_EQ(Depth(tabs), kCoverDepth + 1 + kTabsDepth - kOverDepth);
  EXPECT_EQ(PressedAt(0, 0), over);

  // Its pop-up, in another layer and shallower by its own depth, opens above it.
  engine::GameObject* pop = Open("PanelPop", popLayer);
  EXPECT_GT(Depth(pop), Depth(over));
  EXPECT_EQ(PressedAt(0, 0), pop);
  // Shown again while open (a refresh), it stays where it is: under its pop-up.
  const int popDepth = Depth(pop);
  EXPECT_EQ(Open("PanelOver", mainLayer), over);
  EXPECT_EQ(Depth(over), kCoverDepth + 1);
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
  cover->SetActive(false);
  EXPECT_EQ(Open("PanelOver", mainLayer), over);
  EXPECT_EQ(Depth(over), kOverDepth);
  EXPECT_EQ(Depth(tabs), kTabsDepth);
  EXPECT_EQ(Depth(inner), kOverDepth);
  EXPECT_EQ(PressedAt(-200, 0), inner);
  EXPECT_EQ(PressedAt(0, 0), over);
}

}  // namespace
}  // namespace ui::test
