// Templates: building, lifecycle on instantiation, and bad parts logged and skipped.
#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/Recorder.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// A component of another layer that takes its template fields through registry members.
class Mover final : public Component {
  QO_COMPONENT(Mover)
 public:
  double speed = 0;
};

// The fixture registers the two non-widget component classes the documents below name, so that
// templates can create them by type. The tests then follow one path: parse text into a template,
// read its error count and log, instantiate it under a fresh root and look at the copy.
class Templates : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Nothing in these tests reads pixels, so frames run without drawing.
    ui->drawEnabled = false;
    ClassRegistry::Instance().RegisterComponent<Recorder>();
    // The template field "speed" reaches the component through the registry member named
    // "set_speed". A field with no such member is reported as unknown, which the "colour" field of
    // a later test relies on.
    ClassRegistry::Instance().RegisterComponent<Mover>().AddMember<Mover>(
        "set_speed", [](Mover& self, std::span<const core::Value> args) {
          // A call without arguments leaves the speed alone, while an argument that does not
          // convert to a number sets it to 0.
          if (!args.empty()) self.speed = args[0].ToDouble().value_or(0);
          return core::Value();
        });
  }
  // A document that does not parse records a test failure and gives null, so callers assert on the
  // pointer before using it. Errors in single parts do not make parsing fail; they are counted in
  // errorCount().
  std::shared_ptr<UiTemplate> Parse(const std::string& text) {
    auto parsed = UiTemplate::Parse(text, "Test", TestContent());
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    return parsed.ok() ? parsed.value() : nullptr;
  }
};

TEST_F(Templates, BadPartsAreLoggedAndSkipped) {
  // The capture has to exist before Parse, because the messages checked below are logged while the
  // document is read.
  core::LogSink::Capture capture;
  auto parsed = Parse(R"({"atlases": ["ui-test.atlas.json"], "root": {"name": "Panel", "children": [
      {"name": "Icon", "components": [{"type": "UISprite", "atlas": "UiTest", "sprite": "star", "width": "wide"}]},
      {"name": "Odd", "components": [{"type": "NoSuchWidget"}, {"type": "UILabel", "text": "kept", "fontSize": 18}]},
      {"name": "Behaviour", "components": [{"type": "Recorder", "className": "PanelLogin",
        "sprites": [{"ref": "Icon"}, {"ref": "Missing"}, {"ref": "Odd"}], "unknownField": 1}]},
      {"name": "Toggle", "position": "here", "components": [{"type": "UIToggle", "radioRoot": "Nowhere"}]}
  ]}})");
  ASSERT_NE(parsed, nullptr);
  // The six are the sprite's width, the unknown component type, the reference to "Missing", the
  // unknown field, the toggle's position and its radioRoot. The first five are also matched by
  // message here; the last shows in the null radio root at the end.
  EXPECT_EQ(parsed->errorCount(), 6);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "unknown component \"NoSuchWidget\""));
  // A field is its class's bound property: a value the property's type does not take is refused by its rule.
  EXPECT_TRUE(
      capture.Contains(core::LogLevel::Error, "field \"width\": Widget.width: argument 1: an integer expected"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "no object \"Missing\""));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "field \"unknownField\": unknown field"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "field \"position\" has the wrong type"));

  // A template with errors can still be instantiated: the count informs the caller and does not
  // block the copy.
  GameObject* root = parsed->Instantiate(MakeRoot());
  ASSERT_NE(root, nullptr);
  // The good parts are there.
  auto* sprite = root->FindChild("Icon")->GetComponent<UISprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->spriteName(), "star");
  EXPECT_EQ(sprite->width(), 100) << "the bad width was skipped, not zeroed";
  EXPECT_EQ(root->FindChild("Odd")->GetComponent<UILabel>()->text(), "kept");
  // The list keeps its indices: the missing object leaves a null in its place.
  auto* behaviour = root->FindChild("Behaviour")->GetComponent<Recorder>();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->className, "PanelLogin");
  ASSERT_TRUE(behaviour->sprites.IsList());
  ASSERT_EQ(behaviour->sprites.AsList().size(), 3u);
  EXPECT_TRUE(behaviour->sprites.AsList()[1].IsNull());
  // "Odd" lost one of its two components, yet the object itself exists, so a reference to it still
  // resolves.
  EXPECT_FALSE(behaviour->sprites.AsList()[2].IsNull());
  EXPECT_EQ(root->FindChild("Toggle")->GetComponent<UIToggle>()->radioButtonRoot(), nullptr);
}

TEST_F(Templates, OtherClassesTakeFieldsThroughSetMembers) {
  core::LogSink::Capture capture;
  auto parsed = Parse(R"({"root": {"components": [{"type": "Mover", "speed": 2.5, "colour": "red"}]}})");
  ASSERT_NE(parsed, nullptr);
  // One error for "colour" alone means that "speed" was accepted.
  EXPECT_EQ(parsed->errorCount(), 1);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "unknown field \"colour\""));
  GameObject* root = parsed->Instantiate(MakeRoot());
  ASSERT_NE(root, nullptr);
  // The copy is made by the copy constructor: the field travels with it.
  EXPECT_DOUBLE_EQ(root->GetComponent<Mover>()->speed, 2.5);
}

TEST_F(Templates, BrokenDocumentsFailCleanly) {
  // In order: no text, a cut-off document, a top level that is not an object, a root of the wrong
  // type, and no root at all. These call UiTemplate::Parse directly because the fixture's helper
  // expects success.
  const char* cases[] = {"", "{", "[1, 2]", R"({"root": 5})", R"({"noRoot": {}})"};
  for (const char* text : cases) {
    auto parsed = UiTemplate::Parse(text, "Broken", TestContent());
    EXPECT_FALSE(parsed.ok()) << text;
    // The name given to Parse has to appear in the message, so that a failure can be traced to its
    // template.
    EXPECT_NE(parsed.error().find("template Broken"), std::string::npos) << parsed.error();
  }
  core::LogSink::Capture capture;
  // One path climbs out of the content folder and the other is absolute. Each costs one error, but
  // the document is well formed, so parsing still succeeds and the count is 2.
  auto outside = Parse(R"({"atlases": ["../../../etc/passwd"], "root": {"components": [
      {"type": "UITexture", "image": "/etc/hostname"}]}})");
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->errorCount(), 2) << "files outside the template folder are refused";
}

TEST_F(Templates, InstancesWakeInsideInstantiateAndReferencesPointIntoTheCopy) {
  auto parsed = Parse(R"({"root": {"name": "Tabs", "children": [
      {"name": "A", "components": [{"type": "UIToggle", "radioRoot": {"ref": ""}, "value": true}]},
      {"name": "B", "components": [{"type": "UIToggle", "radioRoot": {"ref": ""}}]}]}})");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->errorCount(), 0);
  // Two copies of one template are needed here: with a single copy, a reference left pointing at
  // the prototype or shared between copies could go unnoticed.
  GameObject* first = parsed->Instantiate(MakeRoot());
  GameObject* second = parsed->Instantiate(MakeRoot());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* a1 = first->FindChild("A")->GetComponent<UIToggle>();
  auto* a2 = second->FindChild("A")->GetComponent<UIToggle>();
  // No frame has run yet, so waking must have happened inside Instantiate.
  EXPECT_TRUE(a1->awoken());
  EXPECT_EQ(a1->radioButtonRoot(), first);
  EXPECT_EQ(a2->radioButtonRoot(), second);
  // The copies are separate groups.
  second->FindChild("B")->GetComponent<UIToggle>()->Set(true);
  // Ticking B in the second copy unticks A in that copy, since both share its root as their radio
  // group. A in the first copy belongs to another root and stays ticked.
  EXPECT_TRUE(a1->value());
  EXPECT_FALSE(a2->value());
}

// A checkbox that starts ticked tells its listeners so on its first frame, once: they bind after the copy wakes
// (a panel binds its receivers in its own init), and a panel keyed on that report opens on the ticked choice.
TEST_F(Templates, ACheckboxThatStartsTickedReportsItOnItsFirstFrame) {
  auto parsed = Parse(R"({"root": {"name": "Tabs", "children": [
      {"name": "A", "components": [{"type": "UIToggle", "radioRoot": {"ref": ""}, "startsActive": true}]},
      {"name": "B", "components": [{"type": "UIToggle", "radioRoot": {"ref": ""}}]}]}})");
  ASSERT_NE(parsed, nullptr);
  GameObject* root = parsed->Instantiate(MakeRoot());
  ASSERT_NE(root, nullptr);
  std::vector<std::pair<std::string, bool>> reports;
  // The lambda takes name by value because the loop variable is gone by the time a frame calls the
  // listener; reports is taken by reference so that both toggles append to one list.
  for (const char* name : {"A", "B"})
    root->FindChild(name)->GetComponent<UIToggle>()->AddOnChange(
        [&reports, name](bool on) { reports.emplace_back(name, on); });
  EXPECT_TRUE(root->FindChild("A")->GetComponent<UIToggle>()->value());
  EXPECT_TRUE(reports.empty()) << "nothing reported before the first frame";
  Step();
  // The second frame would expose a repeated report. B is not ticked at the start and must not
  // show up in the list at all.
  Step();
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"A", true}}));
}

TEST_F(Templates, RenderTextureRigsAreCopiedWithTheirOwnTexture) {
  // The rig stands 3000 units to the side, far outside the 960-unit-wide screen. The picture
  // refers to the rig object, not to a texture, so the link has to be resolved again in every
  // copy.
  auto parsed = Parse(R"({"root": {"name": "Head", "children": [
      {"name": "Rig", "position": [3000, 0, 0], "components": [{"type": "RenderTextureCamera", "size": [64, 32]}]},
      {"name": "Picture", "components": [{"type": "UITexture", "renderTexture": {"ref": "Rig"}}]}]}})");
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(parsed->errorCount(), 0);
  GameObject* a = parsed->Instantiate(MakeRoot());
  GameObject* b = parsed->Instantiate(MakeRoot());
  auto* cameraA = a->FindChild("Rig")->GetComponent<RenderTextureCamera>();
  auto* cameraB = b->FindChild("Rig")->GetComponent<RenderTextureCamera>();
  ASSERT_NE(cameraA->target(), nullptr);
  // Sharing one target would make both pictures show the same rig, so each copied camera needs a
  // texture of its own, and each picture must follow the camera in its own copy.
  EXPECT_NE(cameraA->target(), cameraB->target());
  EXPECT_EQ(cameraA->target()->width(), 64);
  EXPECT_EQ(a->FindChild("Picture")->GetComponent<UITexture>()->renderTexture(), cameraA->target());
  EXPECT_EQ(b->FindChild("Picture")->GetComponent<UITexture>()->renderTexture(), cameraB->target());
}

TEST_F(Templates, ScenesLoadByName) {
  // The loader must be set before the first LoadScene, since it is what turns a scene name into a
  // template from the content folder.
  engine->SetSceneLoader(std::make_shared<TemplateSceneLoader>(TestContent()));
  ASSERT_TRUE(engine->LoadScene("UiTest").ok());
  EXPECT_NE(GameObject::Find("UiTestRoot"), nullptr);
  core::LogSink::Capture quiet;
  // A scene is asked for by plain name: one with a path in it is refused, and an unknown one comes
  // back as a failed result.
  EXPECT_FALSE(engine->LoadScene("../UiTest").ok());
  EXPECT_FALSE(engine->LoadScene("Nothing").ok());
}

}  // namespace
}  // namespace engine::ui::testing
