// Event system: hit testing through clips and in depth order, clicks, drags on scroll views, radio groups, input.
#include <SDL.h>

#include "core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/Recorder.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

class Events : public UiFixture {
 protected:
  void SetUp() override {
    // The base SetUp comes first because the next line uses the ui object it provides.
    UiFixture::SetUp();
    ui->drawEnabled = false;  // hit testing walks the scene itself; drawing would only cost time
  }
  // An object with a collider and a click counter.
  GameObject* MakeButton(GameObject* parent, const std::string& name, Vector3 position, int* clicks, int depth = 0) {
    // Collider and sprite have the same size, so the area that takes clicks is the area that is
    // seen. The sprite's depth decides which of several overlapping buttons is in front.
    GameObject* object = GameObject::Create(name, parent);
    object->SetLocalPosition(position);
    object->AddComponent<BoxCollider>()->SetSize({100, 50, 0});
    auto* sprite = object->AddComponent<UISprite>();
    sprite->SetDimensions(100, 50);
    sprite->SetDepth(depth);
    // The handler keeps the raw pointer, so the counter must live as long as the button can be
    // clicked.
    UIEventListener::Get(object)->onClick = [clicks](GameObject*) { ++*clicks; };
    return object;
  }
  // Each point is worked out from the start, so rounding does not add up. Drag({200, 25}, {0,
  // -120}) visits y = 1, -23, -47, -71 and -95. A frame passes after each move, and the release
  // happens at the last point.
  void Drag(Vec2 fromDesign, Vec2 byDesign, int steps = 5) {
    Vec2 from = Pixel(fromDesign.x, fromDesign.y);
    ui->events().PointerDown(from);
    for (int i = 1; i <= steps; ++i) {
      Vec2 p = Pixel(fromDesign.x + byDesign.x * i / steps, fromDesign.y + byDesign.y * i / steps);
      ui->events().PointerMove(p);
      Step();
    }
    ui->events().PointerUp(Pixel(fromDesign.x + byDesign.x, fromDesign.y + byDesign.y));
  }
};

TEST_F(Events, ClicksDoNotReachButtonsClippedAway) {
  GameObject* root = MakeRoot();
  int behind = 0, clipped = 0, visible = 0;
  // Depth -5 and the root's panel put this button behind the clipped one at the same place, which
  // shows where the click goes once the clip has ruled the front one out.
  MakeButton(root, "Behind", {0, 150, 0}, &behind, -5);
  GameObject* panelObject = GameObject::Create("Clip", root);
  auto* panel = panelObject->AddComponent<Panel>();
  panel->SetDepth(2);
  panel->SetClipping(Panel::Clipping::SoftClip);
  // The clip covers y from -50 to 50, while the clipped button covers 125 to 175 and lies wholly
  // outside.
  panel->SetBaseClipRegion({0, 0, 200, 100});
  MakeButton(panelObject, "Clipped", {0, 150, 0}, &clipped);
  MakeButton(panelObject, "Visible", {0, 0, 0}, &visible);
  Step();

  Click(0, 150);
  EXPECT_EQ(clipped, 0);
  EXPECT_EQ(behind, 1) << "the click goes to what is visible there";
  Click(0, 0);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(ui->events().Raycast(Pixel(0, 150))->name(), "Behind");
}

TEST_F(Events, HigherPanelThenHigherWidgetDepthWins) {
  GameObject* root = MakeRoot();
  int low = 0, high = 0, top = 0;
  MakeButton(root, "Low", {0, 0, 0}, &low, 1);
  MakeButton(root, "High", {0, 0, 0}, &high, 7);
  Step();
  Click(0, 0);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(low, 0);

  GameObject* popup = GameObject::Create("Popup", root);
  popup->AddComponent<Panel>()->SetDepth(10);
  // Its widget depth of 0 is below the 7 of the button underneath, so the win comes from the
  // panel's depth of 10.
  MakeButton(popup, "Top", {0, 0, 0}, &top, 0);
  Click(0, 0);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(high, 1);

  // A disabled collider takes nothing; the next one down gets the click.
  popup->FindChild("Top")->GetComponent<BoxCollider>()->SetEnabled(false);
  Click(0, 0);
  EXPECT_EQ(high, 2);
}

TEST_F(Events, AmongPanelsOfEqualDepthTheNearerOneIsInFront) {
  GameObject* root = MakeRoot();
  int front = 0, back = 0;
  GameObject* near = GameObject::Create("Near", root);
  near->AddComponent<Panel>();
  near->SetLocalPosition({0, 0, -10});
  MakeButton(near, "Front", {0, 0, 0}, &front);
  GameObject* far = GameObject::Create("Far", root);
  far->AddComponent<Panel>();
  // Far is created later and its widget has depth 50; neither may outweigh the distance when the
  // panels have equal depth.
  MakeButton(far, "Back", {0, 0, 0}, &back, 50);
  Step();
  Click(0, 0);
  EXPECT_EQ(front, 1) << "smaller z is nearer the camera, whatever the tree order and widget depth";
  EXPECT_EQ(back, 0);
}

TEST_F(Events, PressReleaseAndMessagesReachScriptMembers) {
  GameObject* root = MakeRoot();
  int clicks = 0;
  GameObject* button = MakeButton(root, "Button", {0, 0, 0}, &clicks);
  GameObject* target = GameObject::Create("Target", root);
  auto* recorder = target->AddComponent<Recorder>();
  auto* message = button->AddComponent<UIButtonMessage>();
  message->SetTarget(target);
  // The message name is plain text that is looked up on the target, so the Recorder there receives
  // OnOkClicked with the clicked button as its argument.
  message->functionName = "OnOkClicked";
  auto* own = button->AddComponent<Recorder>();
  Step();
  Click(0, 0);
  EXPECT_EQ(recorder->Count("OnOkClicked"), 1u);
  EXPECT_EQ(recorder->arguments.back().PeekObject(), button);
  // A click sends OnPress twice, once for going down and once for coming up, but OnClick once.
  EXPECT_EQ(own->Count("OnPress"), 2u);
  EXPECT_EQ(own->Count("OnClick"), 1u);
  // Released elsewhere: pressed and released, no click.
  ui->events().PointerDown(Pixel(0, 0));
  // The collider ends at 50 by 25 from the centre, so (300, 300) is well outside and the release
  // does not complete a click.
  ui->events().PointerUp(Pixel(300, 300));
  EXPECT_EQ(own->Count("OnClick"), 1u);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, DragMovesTheScrollViewAndItSpringsBack) {
  GameObject* root = LoadTestTemplate();
  ASSERT_NE(root, nullptr);
  Step();
  GameObject* list = root->FindChild("List");
  auto* view = list->GetComponent<UIScrollView>();
  const float start = list->localPosition().y;

  // Pulling the top of the list down past the edge: it follows (elastically), then springs back on release.
  Drag({200, 25}, {0, -120});
  // Read before more frames run, since the spring would already be pulling the list back. The
  // pointer moved 120 down; the list must follow by more than 40 but less than the full way.
  float pulled = list->localPosition().y;
  EXPECT_LT(pulled, start - 40);
  EXPECT_GT(pulled, start - 120) << "past the edge the content follows at reduced speed";
  // Ninety frames give the spring time to come to rest before its end position is compared.
  for (int i = 0; i < 90; ++i) Step();
  EXPECT_FALSE(view->isSpringing());
  EXPECT_NEAR(list->localPosition().y, start + 3, 1.0) << "back within bounds (the top row at the clip's top)";

  // Scrolling into the list stays where it was left.
  Drag({200, -25}, {0, 120});
  // The same wait as above, here to show that a list left within its bounds is not pulled back to
  // the start.
  for (int i = 0; i < 90; ++i) Step();
  EXPECT_GT(list->localPosition().y, start + 60);
  // Clip stays on screen: offset moved opposite to the content.
  Panel* panel = list->GetComponent<Panel>();
  // If the list moved up by 100, the clip offset must be -100; otherwise the clip window would
  // travel with the content.
  EXPECT_NEAR(panel->clipOffset().y, -(list->localPosition().y - start), 0.01);
  // The region is changed on purpose so that ResetPosition has something to restore besides the
  // scrolled position.
  panel->SetBaseClipRegion({0, -60, 300, 80});
  view->ResetPosition();
  EXPECT_FLOAT_EQ(list->localPosition().y, start);
  EXPECT_EQ(panel->baseClipRegion(), (Panel::ClipRange{0, 0, 300, 200}));
}

TEST_F(Events, DragStartingOnAButtonInAScrollViewScrollsAndDoesNotClick) {
  GameObject* root = LoadTestTemplate();
  ASSERT_NE(root, nullptr);
  Step();
  GameObject* row = root->FindChild("List/Grid/Row01");
  ASSERT_NE(row, nullptr);
  int clicks = 0;
  UIEventListener::Get(row)->onClick = [&](GameObject*) { ++clicks; };
  GameObject* list = root->FindChild("List");
  float start = list->localPosition().y;
  Vector3 rowWorld = row->position();
  // Makes sure that the drag below really starts on the row; if something else were hit, the
  // missing click would prove nothing.
  ASSERT_EQ(ui->events().Raycast(Pixel(rowWorld.x, rowWorld.y)), row);

  // The release comes 80 units from the press, and by then the gesture belongs to the scroll view,
  // so the row gets no click.
  Drag({rowWorld.x, rowWorld.y}, {0, 80});
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(list->localPosition().y, start + 40);

  // A plain click on a row in view does click it.
  for (int i = 0; i < 60; ++i) Step();
  GameObject* shown = nullptr;
  // The drag has changed which rows are in view, so a row is looked up by its current place. If
  // several lie within 60 of the centre, the last one is taken.
  for (GameObject* candidate : root->FindChild("List/Grid")->children()) {
    if (std::abs(candidate->position().y) < 60) shown = candidate;
  }
  ASSERT_NE(shown, nullptr);
  int shownClicks = 0;
  UIEventListener::Get(shown)->onClick = [&](GameObject*) { ++shownClicks; };
  Click(shown->position().x, shown->position().y);
  EXPECT_EQ(shownClicks, 1);
}

TEST_F(Events, RadioGroupKeepsExactlyOneTicked) {
  GameObject* root = MakeRoot();
  GameObject* tabs = GameObject::Create("Tabs", root);
  std::vector<UIToggle*> toggles;
  // Sized before the handlers are added: each one keeps a reference to the list and writes to its
  // own index.
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    GameObject* object = GameObject::Create("Tab" + std::to_string(i), tabs);
    // The tabs stand at x = -200, 0 and 200 and are 100 wide, so a click at the centre hits the
    // second one alone.
    object->SetLocalPosition({-200.0f + 200 * i, 0, 0});
    object->AddComponent<BoxCollider>()->SetSize({100, 50, 0});
    auto* toggle = object->AddComponent<UIToggle>();
    toggle->SetRadioButtonRoot(tabs);
    toggle->AddOnChange([&changes, i](bool) { ++changes[i]; });
    toggles.push_back(toggle);
  }
  toggles[0]->Set(true, false);
  EXPECT_EQ(changes, (std::vector<int>{0, 0, 0})) << "set from code without notification";
  Step();

  Click(0, 0);
  EXPECT_FALSE(toggles[0]->value());
  EXPECT_TRUE(toggles[1]->value());
  // Ticking the second tab also unticks the first, and both report a change.
  EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
  Click(0, 0);  // ticking the ticked one again changes nothing
  EXPECT_TRUE(toggles[1]->value());
  EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
  toggles[1]->Set(false);  // the only ticked member cannot be unticked
  EXPECT_TRUE(toggles[1]->value());
  // From {1, 1, 0} the second tab reports turning off and the third turning on, which gives {1, 2,
  // 1}. The refused Set(false) before it reported nothing.
  toggles[2]->Set(true);
  int ticked = 0;
  for (UIToggle* toggle : toggles) ticked += toggle->value();
  EXPECT_EQ(ticked, 1);
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
}

TEST_F(Events, InputFieldTakesTypedTextWithinMaxCharacters) {
  GameObject* root = LoadTestTemplate();
  ASSERT_NE(root, nullptr);
  Step();
  GameObject* field = root->FindChild("NameInput");
  auto* input = field->GetComponent<UIInput>();
  auto* label = root->FindChild("NameInput/Label")->GetComponent<UILabel>();
  EXPECT_EQ(label->text(), "输入名字 Name…") << "placeholder while empty";
  std::string submitted;
  input->AddOnSubmit([&](const std::string& text) { submitted = text; });

  ui->events().TextInput("ignored");  // nothing is selected yet
  EXPECT_EQ(input->text(), "");
  Vector3 at = field->position();
  Click(at.x, at.y);
  ASSERT_TRUE(input->isSelected());
  // An IME composition shows after the text without becoming it; the commit replaces it.
  ui->events().TextComposition("zhang");
  // The stored text and the shown text differ during a composition: text() stays empty while the
  // label already shows the letters.
  EXPECT_EQ(input->text(), "");
  EXPECT_EQ(label->text().substr(0, 5), "zhang");
  // The literal is split because a hex escape takes as many hex digits as follow: in "\x01fei" the
  // f and the e would become part of the escape.
  ui->events().TextComposition(
      "zhang\x01"
      "fei");
  EXPECT_EQ(input->composition(), "zhangfei") << "control characters never show";
  ui->events().TextInput("张飞");  // IME text arrives as UTF-8
  EXPECT_EQ(input->composition(), "");
  EXPECT_EQ(label->text().find("zhang"), std::string::npos);
  // Two characters are already in the field, so six of these eight fit and the last two are
  // dropped. The limit counts characters, not UTF-8 bytes.
  ui->events().TextInput("关羽刘备曹操孙权");
  EXPECT_EQ(input->text(), "张飞关羽刘备曹操") << "eight characters at most";
  // Removes a whole character, which is three bytes here; removing one byte would leave broken
  // UTF-8.
  ui->events().KeyDown(PointerHandler::Key::Backspace);
  EXPECT_EQ(input->text(), "张飞关羽刘备曹");
  // Added just before Enter, so its count covers this one submit.
  auto* listener = field->AddComponent<Recorder>();
  ui->events().KeyDown(PointerHandler::Key::Enter);
  EXPECT_EQ(submitted, "张飞关羽刘备曹");
  EXPECT_EQ(listener->Count("OnSubmit"), 1u) << "without a receiver the field's own object hears the submit";
  EXPECT_EQ(listener->arguments.back(), core::Value("张飞关羽刘备曹"));

  // Typed colour tags stay literal text in the label.
  input->SetText("");
  // The field keeps the tag as typed while the label gets a form that survives StripColorTags.
  // Without that, the typed tag would vanish from view and colour the text.
  ui->events().TextInput("[ff0000]");
  EXPECT_EQ(input->text(), "[ff0000]");
  EXPECT_EQ(render::StripColorTags(label->text()).substr(0, 8), "[ff0000]");

  input->SetText("");
  // The validator returns the character to insert, or 0 to leave it out, so of "a1b2c3" the digits
  // remain.
  input->validator = [](const std::string&, char32_t c) -> char32_t { return c >= U'0' && c <= U'9' ? c : 0; };
  ui->events().TextInput("a1b2c3");
  EXPECT_EQ(input->text(), "123");

  // Clicking elsewhere deselects; the placeholder comes back when empty.
  input->SetText("");
  Click(-450, 300);
  EXPECT_FALSE(input->isSelected());
  EXPECT_EQ(label->text(), "输入名字 Name…");
}

// The IME's candidate window follows the field being typed into: its rectangle in window coordinates goes to the
// platform when text input starts and whenever the field moves, and text input stops when the field loses focus.
TEST_F(Events, InputFieldTellsTheImeWhereItIs) {
  GameObject* root = MakeRoot();
  GameObject* field = GameObject::Create("Field");
  field->SetParent(root);
  field->SetLocalPosition({100, 50, 0});
  field->AddComponent<BoxCollider>()->SetSize({200, 40, 0});
  auto* input = field->AddComponent<UIInput>();
  std::vector<bool> switches;
  std::vector<render::RectI> areas;
  // The two callbacks stand in for the platform and record each call, so the lists show how often
  // it was told as well as what.
  ui->events().textInputSwitch = [&](bool on) { switches.push_back(on); };
  ui->events().textInputArea = [&](const render::RectI& area) { areas.push_back(area); };
  ui->events().pointerScale = {2, 2};  // a high-density window: two pixels a window unit
  Step();

  Click(100, 50);
  ASSERT_TRUE(input->isSelected());
  // Design x 0..200, y 30..70 is screen x 480..680, y 250..290; halved for the window.
  ASSERT_EQ(switches, std::vector<bool>{true});
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0], (render::RectI{240, 125, 100, 20}));

  // The field now covers x -200 to 0 and y -20 to 20 in design units. That is screen x 280 to 480
  // and y 300 to 340, which halves to 140, 150, 100, 20.
  field->SetLocalPosition({-100, 0, 0});
  Step();
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[1], (render::RectI{140, 150, 100, 20}));
  Step();
  EXPECT_EQ(areas.size(), 2u) << "an unmoved field is not sent again";

  Click(400, -300);
  EXPECT_FALSE(input->isSelected());
  EXPECT_EQ(switches, (std::vector<bool>{true, false}));
  // With no field selected there is no rectangle at all, rather than an empty or outdated one.
  EXPECT_FALSE(ui->events().textInputRect().has_value());

  // A field destroyed while typed into ends text input too.
  Click(-100, 0);
  ASSERT_TRUE(input->isSelected());
  Destroy(field, 0);
  // Destroy works with a delay, unlike DestroyImmediate, so frames are run for the field to go and
  // for text input to be switched off.
  Step();
  Step();
  EXPECT_EQ(switches, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Events, InputFieldLimitsForChineseWeightAndLoginNames) {
  GameObject* root = LoadTestTemplate();
  ASSERT_NE(root, nullptr);
  Step();
  GameObject* field = root->FindChild("NameInput");
  auto* input = field->GetComponent<UIInput>();
  auto* label = root->FindChild("NameInput/Label")->GetComponent<UILabel>();
  // The field is selected once and stays selected through the table below; typed text would
  // otherwise be ignored.
  Click(field->position().x, field->position().y);

  // With the Chinese weight a Chinese character counts 2 and a Latin one 1: for "ab张飞" at a limit
  // of 5 the sum is 4 after 张, and 飞 would make 6. A limit of 0 means none, as the
  // fifteen-character login name shows.
  struct Case {
    bool chinese;
    bool login;
    int max;
    const char* typed;
    const char* expected;
  } cases[] = {
      {true, false, 8, "张飞ab关羽", "张飞ab关"},  // 2+2+1+1+2 = 8; the next would make 10
      {true, false, 5, "ab张飞", "ab张"},
      {false, false, 3, "张飞关羽", "张飞关"},
      {false, true, 0, "Zhang_Fei@qo.cn 张", "Zhang_Fei@qo.cn"},
      {false, true, 0, "a中b", "ab"},  // a refused character does not end the typing
      {false, false, 0, "[00ff00]", "[00ff00]"},
  };
  for (const Case& c : cases) {
    // The limits are set before the typing, because they are applied while text goes in. The field
    // is then emptied so that the last case's text does not use up the limit.
    input->maxCharsIsChinese = c.chinese;
    input->limitLoginName = c.login;
    input->maxChars = c.max;
    input->SetText("");
    ui->events().TextInput(c.typed);
    EXPECT_EQ(input->text(), c.expected) << c.typed;
  }
  // Text set from code is cut the same way.
  input->limitLoginName = true;
  // maxChars is 0 from the last case, so length plays no part here. The text ends at the space,
  // which a login name does not take, and "name" is not joined on.
  input->SetText("bad name");
  EXPECT_EQ(input->text(), "bad");

  // The hint shows while empty; a new hint replaces an old one that is still shown.
  input->limitLoginName = false;
  input->SetText("");
  input->CheckIsEmpty();
  EXPECT_EQ(label->text(), "输入名字 Name…");
  input->SetDefaultText("MSG_ACCOUNT_TIPS");
  EXPECT_EQ(label->text(), "MSG_ACCOUNT_TIPS");
  input->isPassword = true;
  // The label shows one asterisk for each of the six letters.
  input->SetText("secret");
  input->CheckIsEmpty();
  EXPECT_EQ(label->text().substr(0, 6), "******");
}

TEST_F(Events, ButtonsTintAndScaleWhilePressed) {
  GameObject* root = MakeRoot();
  int clicks = 0;
  GameObject* button = MakeButton(root, "Button", {0, 0, 0}, &clicks);
  auto* sprite = button->GetComponent<UISprite>();
  auto* tint = button->AddComponent<UIButton>();
  tint->pressed = Color{1, 0, 0, 1};
  auto* scale = button->AddComponent<UIButtonScale>();
  scale->duration = 0.1f;
  Step();
  ui->events().PointerDown(Pixel(0, 0));
  // The tint is there straight after the press, without a frame, while the scale grows over
  // several frames.
  EXPECT_EQ(sprite->color(), (Color{1, 0, 0, 1}));
  // Six frames have to cover the duration of 0.1 set above; a longer duration would need more
  // steps here and after the release.
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_NEAR(button->localScale().x, 1.05, 1e-4);
  ui->events().PointerUp(Pixel(0, 0));
  EXPECT_EQ(sprite->color(), Color::White());
  for (int i = 0; i < 6; ++i) Step();
  EXPECT_NEAR(button->localScale().x, 1.0, 1e-4);
  EXPECT_EQ(clicks, 1);

  tint->SetEnabled(false);  // the collider goes off: greyed, and no more clicks
  EXPECT_FALSE(tint->isEnabled());
  // Disabling changes the colour at once, so no step is needed before the check.
  EXPECT_EQ(sprite->color(), tint->disabledColor);
  Click(0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, EscapeIsTheBackKeyForOneFrame) {
  MakeRoot();
  int backs = 0;
  ui->events().AddBackListener([&] { ++backs; });
  Step();
  ui->events().KeyDown(PointerHandler::Key::Escape);
  EXPECT_TRUE(ui->events().backKeyDown());
  // The listener runs inside KeyDown. backKeyDown() stays true until the next step, for code that
  // asks once a frame.
  EXPECT_EQ(backs, 1);
  Step();
  EXPECT_FALSE(ui->events().backKeyDown());
}

TEST_F(Events, SliderFollowsThePointer) {
  GameObject* root = MakeRoot();
  GameObject* object = GameObject::Create("Slider", root);
  object->AddComponent<BoxCollider>()->SetSize({200, 30, 0});
  GameObject* thumb = GameObject::Create("Fill", object);
  auto* fill = thumb->AddComponent<UISprite>();
  // The fill has its full width of 200 when it is handed to the slider, which makes 200 the width
  // for a value of 1.
  fill->SetDimensions(200, 20);
  auto* slider = object->AddComponent<UISlider>();
  slider->SetForeground(fill);
  Step();
  ui->events().PointerDown(Pixel(50, 0));
  // The press alone sets the value. The collider covers x from -100 to 100, so 50 gives (50 + 100)
  // / 200 = 0.75, and -50 gives 0.25 below.
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
  ui->events().PointerMove(Pixel(-50, 0));
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  ui->events().PointerUp(Pixel(-50, 0));
  // A quarter of the full width: 0.25 * 200 = 50.
  EXPECT_EQ(fill->width(), 50);
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

TEST(SdlEvents, MouseBecomesTouchAndClosingTheWindowQuits) {
  EventSystem events;
  // No fixture is used here, so the event system gets an empty list of roots and the pointer has
  // nothing to hit.
  events.SetRoots([] { return std::vector<GameObject*>(); });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The return value tells the main loop whether to go on: false for quitting and for closing the
  // window, true for the events below.
  EXPECT_FALSE(events.HandleSdlEvent(quit));
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(events.HandleSdlEvent(close));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 480;
  // SDL counts y downwards from the top edge, while design units count upwards from the centre, so
  // 0 becomes +320.
  motion.motion.y = 0;
  EXPECT_TRUE(events.HandleSdlEvent(motion));
  EXPECT_FLOAT_EQ(events.pointerDesign().y, 320) << "the top edge is +320 in design units";
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_TRUE(events.HandleSdlEvent(escape));
  EXPECT_TRUE(events.backKeyDown());
}

}  // namespace
}  // namespace engine::ui::testing

namespace engine::ui::testing {
namespace {

// Derives from UiFixture and not from Events, so drawing stays as the base fixture sets it.
class EventsDestroying : public UiFixture {};

// A click handler that destroys its own button at once does not bring the event system down.
TEST_F(EventsDestroying, HandlersMayDestroyTheirObjectImmediately) {
  GameObject* root = MakeRoot();
  GameObject* button = GameObject::Create("Button", root);
  button->AddComponent<BoxCollider>();
  // The object is gone before the handler returns, so the event system may not touch it in the
  // rest of the same click.
  UIEventListener::Get(button)->onClick = [](GameObject* self) { DestroyImmediate(self); };
  // A second receiver on the same button: it disappears with the object while the click is still
  // being handled.
  button->AddComponent<Recorder>();
  Step();
  Click(0, 0);
  EXPECT_EQ(GameObject::Find("UIRoot/Button"), nullptr);
  // Clicks the same spot again to show that no pointer to the destroyed button was kept from the
  // first click.
  Click(0, 0);
  Step();
}

}  // namespace
}  // namespace engine::ui::testing
