// Progress bars read their fill's full size when they first resize it, so the order in which a template names the
// bar's fields and sizes the fill does not change what the bar shows; a new fill is measured afresh.
#include <string>

#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// These tests watch a fill's width as the bar's value changes, building the bar from template text
// or by hand. Drawing is off because only widget sizes are checked, so Step serves to run the
// frame in which a new bar first applies its value; later setters are checked without another
// Step.
class ProgressBarFill : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui->drawEnabled = false;
  }
  // A parse error is reported but does not stop the test, so callers must check for nullptr. Each
  // call instantiates under a root of its own.
  GameObject* Instantiate(const std::string& text) {
    auto parsed = UiTemplate::Parse(text, "Bar", TestContent());
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    return parsed.ok() ? parsed.value()->Instantiate(MakeRoot()) : nullptr;
  }
};

TEST_F(ProgressBarFill, TemplateFieldOrderDoesNotMatter) {
  // The width of 300 gives each value used below its own result: 0.5 makes 150, 1 makes 300 and
  // 0.25 makes 75.
  const std::string fill = R"({"name": "Fill", "components": [{"type": "UISprite", "width": 300, "height": 20}]})";
  const std::string foregroundFirst = R"({"type": "UIProgressBar", "foreground": {"ref": "Fill"}, "value": 0.5})";
  const std::string valueFirst = R"({"type": "UIProgressBar", "value": 0.5, "foreground": {"ref": "Fill"}})";
  struct Case {
    const char* name;
    std::string text;
  };
  // In the cases that place the fill after the bar, or beneath it, the "ref" names an object that
  // comes later in the text, and it must still resolve.
  const Case cases[] = {
      {"fill sized before the bar, foreground first", R"({"root": {"name": "Root", "children": [)" + fill +
                                                          R"(, {"name": "Bar", "components": [)" + foregroundFirst +
                                                          "]}]}}"},
      {"fill sized before the bar, value first", R"({"root": {"name": "Root", "children": [)" + fill +
                                                     R"(, {"name": "Bar", "components": [)" + valueFirst + "]}]}}"},
      {"fill sized after the bar, foreground first",
       R"({"root": {"name": "Root", "children": [{"name": "Bar", "components": [)" + foregroundFirst + R"(]}, )" +
           fill + "]}}"},
      {"fill sized after the bar, value first",
       R"({"root": {"name": "Root", "children": [{"name": "Bar", "components": [)" + valueFirst + R"(]}, )" + fill +
           "]}}"},
      {"fill a child of the bar",
       R"({"root": {"name": "Bar", "components": [)" + foregroundFirst + R"(], "children": [)" + fill + "]}}"},
  };
  for (const Case& c : cases) {
    GameObject* root = Instantiate(c.text);
    ASSERT_NE(root, nullptr) << c.name;
    // In the last case the bar is itself the root, so searching the root's children for it would
    // find nothing.
    GameObject* barObject = root->name() == "Bar" ? root : root->FindChild("Bar");
    ASSERT_NE(barObject, nullptr) << c.name;
    auto* bar = barObject->GetComponent<UIProgressBar>();
    auto* sprite = root->FindChild("Fill") ? root->FindChild("Fill")->GetComponent<UISprite>()
                                           : barObject->FindChild("Fill")->GetComponent<UISprite>();
    ASSERT_NE(bar, nullptr) << c.name;
    ASSERT_NE(sprite, nullptr) << c.name;
    Step();
    EXPECT_EQ(sprite->width(), 150) << c.name;
    // Raising the value after a shrink is the telling step: a bar that took the current 150 for
    // the full size would stay at 150 here.
    bar->SetValue(1);
    EXPECT_EQ(sprite->width(), 300) << c.name << ": the full size is the fill's own";
    bar->SetValue(0.25f);
    EXPECT_EQ(sprite->width(), 75) << c.name;
    EXPECT_EQ(sprite->height(), 20) << c.name;
    DestroyImmediate(root);
    Step();
  }
}

TEST_F(ProgressBarFill, ANewFillIsMeasuredAfreshAndTheOldOneLeftAlone) {
  GameObject* root = MakeRoot();
  auto* first = GameObject::Create("First", root)->AddComponent<UISprite>();
  first->SetDimensions(200, 10);
  auto* second = GameObject::Create("Second", root)->AddComponent<UISprite>();
  second->SetDimensions(80, 10);
  auto* bar = GameObject::Create("Bar", root)->AddComponent<UIProgressBar>();
  bar->SetForeground(first);
  bar->SetValue(0.5f);
  Step();
  // Half of 200. The first fill is now shrunk, which matters when the bar returns to it below.
  EXPECT_EQ(first->width(), 100);
  // Once live, a change of fill applies at once; the shrunk first fill keeps what it had.
  bar->SetForeground(second);
  // The value is still 0.5, so half of the second fill's own 80, with no Step in between.
  EXPECT_EQ(second->width(), 40);
  bar->SetValue(1);
  EXPECT_EQ(second->width(), 80);
  EXPECT_EQ(first->width(), 100);
  // Back to the first fill: measured again as it is now.
  bar->SetForeground(first);
  // The value is 1 by now and the first fill was left at 100, so 100 counts as its full size; the
  // earlier 200 is forgotten, and 0.5 then gives 50 rather than 100.
  EXPECT_EQ(first->width(), 100);
  bar->SetValue(0.5f);
  EXPECT_EQ(first->width(), 50);
}

TEST_F(ProgressBarFill, ACopyOfAShownBarKeepsTheFullSize) {
  GameObject* root = MakeRoot();
  GameObject* barObject = GameObject::Create("Bar", root);
  auto* fill = GameObject::Create("Fill", barObject)->AddComponent<UISprite>();
  fill->SetDimensions(300, 20);
  auto* bar = barObject->AddComponent<UIProgressBar>();
  bar->SetForeground(fill);
  bar->SetValue(0.5f);
  Step();
  ASSERT_EQ(fill->width(), 150);
  GameObject* copy = GameObject::Instantiate(*barObject, root);
  Step();
  auto* copiedBar = copy->GetComponent<UIProgressBar>();
  auto* copiedFill = copy->FindChild("Fill")->GetComponent<UISprite>();
  // The copied bar must point at the copied child; still tied to the original fill, it would
  // resize the wrong sprite.
  ASSERT_EQ(copiedBar->foreground(), copiedFill);
  // Measuring the copied fill afresh would take 150 as full and halve it to 75.
  EXPECT_EQ(copiedFill->width(), 150);
  copiedBar->SetValue(1);
  EXPECT_EQ(copiedFill->width(), 300) << "the copy's fill was already shrunk; its full size comes with the bar";
  EXPECT_EQ(fill->width(), 150);
}

}  // namespace
}  // namespace engine::ui::testing
