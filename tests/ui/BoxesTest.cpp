// Boxes, tips and the waiting panel end to end through the application core's openers, drawn offscreen.
#include "ScreenFixture.h"
#include "app/AppKeys.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "net/NetSignals.h"

namespace ui::test {
namespace {

struct BoxFixture : ScreenFixture {
  static std::string Text(engine::GameObject* box, const char* path) {
    auto* object = box ? box->FindChild(path) : nullptr;
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
};

TEST_F(BoxFixture, OneBoxAtATimeWithLocalisedKeysAndItsConfirmRoute) {
  // The first box's callback adds 1 and the second's adds 10, so the final 10 shows that only the
  // second ran, and once: 11 would mean both, 20 a double call.
  int confirmed = 0;
  app::QoMain::ShowMessageBox("first", core::Callable([&](std::span<const core::Value>) {
                                ++confirmed;
                                return core::Value();
                              }));
  // A handle can still be asked after its object is destroyed and then gives null, which is what
  // the check after the frame relies on.
  engine::Handle<engine::GameObject> first(app::QoMain::messageBoxGo.Get());
  app::QoMain::ShowMessageBox("MSG_TITLE", "MSG_LOGIN_FAILD", "", core::Callable([&](std::span<const core::Value>) {
                                confirmed += 10;
                                return core::Value();
                              }));
  engine::Handle<engine::GameObject> boxHandle(app::QoMain::messageBoxGo.Get());
  engine::GameObject* box = boxHandle.Get();
  ASSERT_NE(box, nullptr);
  // The new box is the current one as soon as the call returns; the old one is only expected to be
  // gone after a frame.
  EXPECT_NE(box, first.Get());
  Frame();
  EXPECT_EQ(first.Get(), nullptr);  // the open box is replaced
  EXPECT_EQ(Text(box, "Title"), "Notice");
  EXPECT_EQ(Text(box, "Content/Msg"), "Login failed");
  EXPECT_EQ(Text(box, "BtnOk/Label"), "OK");  // an empty caption shows the confirm key's text
  Frame();
  Shot("message_box.png");
  // Goes through the screen's input at the confirm button's position, so hit testing is covered
  // along with the callback.
  Click(0, -100);
  EXPECT_EQ(confirmed, 10);
  Frame();
  EXPECT_EQ(boxHandle.Get(), nullptr);
  EXPECT_EQ(app::QoMain::messageBoxGo.Get(), nullptr);
}

// Both a "MSG_" key and a text with a leading underscore are looked up. An underscore further in,
// as in "a_b", does not make a key, and empty text stays empty.
TEST_F(BoxFixture, MessageTextRule) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {{"MSG_LOGIN_FAILD", "Login failed"},
                        {"_HELLO", "Hello there"},
                        {"plain text", "plain text"},
                        {"a_b", "a_b"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(BoxText(c.text), c.shown) << c.text;
}

TEST_F(BoxFixture, ConfirmBoxScriptRoutesAndPictureTitle) {
  // The class and its template are both registered under the name before NewInstance asks for it.
  RegisterRecordingPanel("PanelRec");
  AddTemplate("PanelRec", PanelJson("PanelRec", "PanelRec"));
  QoScirptBehaviour* panel = QoScirptBehaviour::NewInstance("PanelRec", root);
  ASSERT_NE(panel, nullptr);
  // "SetData" and "Refresh" are names of functions on the panel, not callbacks. The empty confirm
  // caption falls back to the default text, while "No" is shown as given.
  app::QoMain::ShowConfirmBoxForScript("SetData", "title.png", "MSG_LOGIN_FAILD", "", "No", panel);
  app::QoMain::SetConfirmBoxCancel("Refresh");
  engine::GameObject* box = app::QoMain::messageBoxGo.Get();
  ASSERT_NE(box, nullptr);
  Frame();
  EXPECT_EQ(Text(box, "BtnOk/Label"), "OK");
  EXPECT_EQ(Text(box, "BtnCancel/Label"), "No");
  // A picture title hides the title label.
  EXPECT_FALSE(box->FindChild("Title")->activeSelf());
  Shot("confirm_box.png");
  auto* component = box->GetComponent<MessageBox2>();
  ASSERT_NE(component, nullptr);
  // Drops what the panel recorded while it was being set up, so the comparison sees only the call
  // made by the cancel click.
  RecordingPanel::Calls().clear();
  component->OnClickCancel();
  EXPECT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"Refresh"}));
  // A script box whose behaviour is gone just closes.
  app::QoMain::ShowConfirmBoxForScript("SetData", "", "bye", "", "", panel);
  // Destroys the panel at once, without waiting for a frame, so the open box already points at a
  // missing behaviour when it is confirmed.
  engine::DestroyImmediate(panel->gameObject());
  RecordingPanel::Calls().clear();
  app::QoMain::messageBoxGo.Get()->GetComponent<MessageBox2>()->OnClickOK();
  EXPECT_TRUE(RecordingPanel::Calls().empty());
}

// The box's shade darkens everything behind it, a panel deeper than the box's own depth included: the box is
// lifted over the deepest panel of the scene, and the screen behind it reads dark.
TEST_F(BoxFixture, TheShadeDarkensPanelsDeeperThanTheBox) {
  // Read from the box's template so that the test follows a change of its depth. A missing
  // template or panel gives 0, which the assertion below rejects.
  const int boxDepth = [] {
    auto prototype = app::AppHost::Current().LoadBuiltinTemplate(app::Builtin::kMessageBox2);
    auto* panel = prototype ? prototype->prototype().GetComponent<engine::ui::Panel>() : nullptr;
    return panel ? panel->depth() : 0;
  }();
  ASSERT_GT(boxDepth, 0);
  // A white plate at the top left, outside the box's window, in a panel far deeper than the box.
  auto* deep = engine::GameObject::Create("Deep", root);
  deep->AddComponent<engine::ui::Panel>()->SetDepth(boxDepth + 500);
  auto* plate = engine::GameObject::Create("Plate", deep);
  plate->SetLocalPosition({-400, 250, 0});
  auto* sprite = plate->AddComponent<engine::ui::UISprite>();
  sprite->SetAtlas(engine::ui::AtlasLibrary::Instance().Find("Login"));
  sprite->SetSpriteName("white");
  sprite->SetDimensions(100, 100);
  sprite->SetDepth(50);
  Frame();
  const engine::ui::Vec2 at = Pixel(-400, 250);
  // Takes a new screenshot on each call and returns the red channel at the plate. A failed
  // screenshot returns -1, which would pass the later less-than check, so the expectation inside
  // the lambda records that failure itself.
  auto shade = [&] {
    auto shot = screen->Screenshot();
    EXPECT_TRUE(shot.ok());
    return shot.ok() ? shot.value().At(static_cast<int>(at.x), static_cast<int>(at.y)).r : -1;
  };
  const int before = shade();
  // Makes sure the plate is really drawn and near white before the box opens; with 255 here, the
  // shaded value must be below 127.
  EXPECT_GT(before, 240);
  app::QoMain::ShowConfirmBox("MSG_LOGIN_FAILD", core::Callable(), core::Callable());
  engine::GameObject* box = app::QoMain::messageBoxGo.Get();
  ASSERT_NE(box, nullptr);
  Frame();
  Shot("confirm_box_over_a_deep_panel.png");
  EXPECT_GT(box->GetComponent<engine::ui::Panel>()->depth(), boxDepth + 500);
  EXPECT_LT(shade(), before / 2) << "the plate behind the box is not darkened";
  // With nothing deeper the box keeps its own depth.
  engine::DestroyImmediate(deep);
  // The box lifted above boxDepth + 500 is still open when this one is asked for, so the expected
  // depth also shows that a replaced box does not push its successor up.
  app::QoMain::ShowConfirmBox("MSG_LOGIN_FAILD", core::Callable(), core::Callable());
  EXPECT_EQ(app::QoMain::messageBoxGo.Get()->GetComponent<engine::ui::Panel>()->depth(), boxDepth);
}

TEST_F(BoxFixture, TipsAreLocalisedAndRateLimited) {
  app::QoMain::ShowTips("MSG_TITLE");
  // No time passes between the two requests, so this one is dropped and a single tip is left.
  app::QoMain::ShowTips("second within the second");
  Frame();
  auto tips = root->GetComponentsInChildren<OneTipsBox>(true);
  ASSERT_EQ(tips.size(), 1u);
  auto* label = tips[0]->gameObject()->GetComponentInChildren<engine::ui::UILabel>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Notice");
  // The box grows with the text it is handed (the entry object looks the key up first: "Notice", 6 characters).
  auto* background = tips[0]->gameObject()->FindChild("Background");
  ASSERT_NE(background, nullptr);
  // The looked-up text gives 100 + 33 * 6 / 30 = 106.6. Counting the nine characters of
  // "MSG_TITLE" would give 109.9, so the check tells the two apart.
  EXPECT_FLOAT_EQ(background->localScale().y, 100 + 33 * 6 / 30.0f);
  EXPECT_FLOAT_EQ(background->localScale().x, 374);
  Frame();
  Shot("tip.png");
  engine::Handle<engine::GameObject> tip(tips[0]->gameObject());
  // The tip must outlast these 3 seconds and be gone 0.3 seconds later, which brackets its life
  // from both sides.
  Seconds(3.0);
  EXPECT_NE(tip.Get(), nullptr);
  Seconds(0.3);
  EXPECT_EQ(tip.Get(), nullptr);
}

// The top tip lasts its template's clip, shown from its first frame.
TEST_F(BoxFixture, ATopTipLastsItsClip) {
  app::QoMain::ShowTopTips("MSG_TITLE");
  Frame();
  auto tips = root->GetComponentsInChildren<OneTipsTop>(true);
  ASSERT_EQ(tips.size(), 1u);
  engine::Handle<engine::GameObject> tip(tips[0]->gameObject());
  // Well inside the clip the tip is still there and nearly opaque; by 2.7 seconds in all it must
  // have removed itself.
  Seconds(1.0);
  ASSERT_NE(tip.Get(), nullptr);
  auto* label = tip.Get()->GetComponentInChildren<engine::ui::UILabel>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Notice");
  EXPECT_GT(label->alpha(), 0.9f);
  Shot("top_tip.png");
  Seconds(1.7);
  EXPECT_EQ(tip.Get(), nullptr);
}

TEST_F(BoxFixture, TipsShownWhileAnOlderOneLastsStackAboveIt) {
  app::QoMain::ShowTips("first tip");
  Frame();
  // Lets the one-second limit between tips run out, or the second tip would be dropped.
  Seconds(1.0);
  app::QoMain::ShowTips("a second tip asked for a second later, long enough for two lines of text");
  Frame();
  Seconds(0.3);
  // The indices below rely on the tips being returned oldest first.
  auto tips = root->GetComponentsInChildren<OneTipsBox>(true);
  ASSERT_EQ(tips.size(), 2u);
  engine::GameObject* older = tips[0]->gameObject();
  engine::GameObject* newer = tips[1]->gameObject();
  // The newer tip keeps the middle; the older one stands above it, clear of its plate.
  EXPECT_FLOAT_EQ(newer->localPosition().y, 0);
  const float olderHeight = tips[0]->bg()->localScale().y;
  const float newerHeight = tips[1]->bg()->localScale().y;
  // Positions are centres, so two plates clear each other at half of each height plus the gap:
  // heights of 110 and 180 would put the centres 55 + 90 + kStackGap apart.
  EXPECT_FLOAT_EQ(older->localPosition().y, olderHeight / 2 + newerHeight / 2 + OneTipsBox::kStackGap);
  EXPECT_FLOAT_EQ(older->localPosition().z, newer->localPosition().z);
  Frame();
  Shot("tips_stacked.png");
  // A third tip pushes both.
  Seconds(0.8);
  // About 1.1 seconds after the second tip, so past the limit. The first tip is then about 2.1
  // seconds old, short of its 3 seconds, so all three are on screen together.
  app::QoMain::ShowTips("third");
  Frame();
  Seconds(0.3);
  // Fetched again because the earlier list was taken before the third tip existed.
  tips = root->GetComponentsInChildren<OneTipsBox>(true);
  ASSERT_EQ(tips.size(), 3u);
  const float thirdHeight = tips[2]->bg()->localScale().y;
  // The distance from the third tip to the second. The oldest tip keeps its distance from the
  // second and moves up by this same step.
  const float step = thirdHeight / 2 + newerHeight / 2 + OneTipsBox::kStackGap;
  EXPECT_FLOAT_EQ(newer->localPosition().y, step);
  EXPECT_FLOAT_EQ(older->localPosition().y, olderHeight / 2 + newerHeight / 2 + OneTipsBox::kStackGap + step);
}

TEST_F(BoxFixture, WaitingPanelTimesOutInRealTimeAndDisconnects) {
  app::QoMain::ShowWaiting(10, true);
  engine::Handle<engine::GameObject> waitHandle(app::QoMain::goWaitting.Get());
  engine::GameObject* wait = waitHandle.Get();
  ASSERT_NE(wait, nullptr);
  auto* component = wait->GetComponent<QoPanelWait>();
  ASSERT_NE(component, nullptr);
  ASSERT_NE(component->goContent.Get(), nullptr);
  EXPECT_TRUE(component->goContent.Get()->activeSelf());
  // The 30 does not replace the running 10 seconds: the panel is gone after 10.5 seconds in all,
  // which a restarted count-down would not allow.
  app::QoMain::ShowWaiting(30, false);  // content hidden, count-down kept
  EXPECT_FALSE(component->goContent.Get()->activeSelf());
  // With scaled time stopped, the panel can only time out if it counts real time.
  engine->SetTimeScale(0);
  Seconds(9.5);
  EXPECT_NE(waitHandle.Get(), nullptr);
  EXPECT_FALSE(app::QoMain::isDisconnected());
  // Capturing starts just before the deadline, so the warning has to come from the time-out
  // itself.
  core::LogSink::Capture log;
  Seconds(1);
  Frame();
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "waiting panel timed out"));
  EXPECT_EQ(app::QoMain::goWaitting.Get(), nullptr);
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

TEST_F(BoxFixture, PopupCloserPlaysItsGroupBackwardsThenHides) {
  auto* popup = engine::GameObject::Create("Popup", root);
  auto* tween = popup->AddComponent<engine::ui::TweenScale>();
  // The closer below uses the same group number, which is how it finds the tween to play
  // backwards.
  tween->tweenGroup = 2;
  tween->duration = 0.3f;
  tween->from = {0, 0, 0};
  tween->to = {1, 1, 1};
  // Longer than the 0.3 second tween, so the popup is fully open before it is closed.
  Seconds(0.5);
  auto* closer = popup->AddComponent<HidePopup>();
  closer->mainPanel = popup;
  closer->tweenGroup = 2;
  int begun = 0;
  closer->beginHide = [&] { ++begun; };
  closer->hide();
  // beginHide runs inside hide() itself, before any frame passes.
  EXPECT_EQ(begun, 1);
  Frame();
  // The popup stays active while the tween runs back and is hidden only once that has finished.
  EXPECT_TRUE(popup->activeSelf());
  Seconds(0.5);
  EXPECT_FALSE(popup->activeSelf());
  EXPECT_FALSE(closer->isStart);

  // Taps 0.2 s apart: the second is ignored while the close flag is down.
  auto* a = engine::GameObject::Create("A", root);
  auto* b = engine::GameObject::Create("B", root);
  // These popups have no tweens, so the first tap hides its panel without an animation to wait
  // for.
  auto* closeA = a->AddComponent<HidePopup>();
  closeA->mainPanel = a;
  auto* closeB = b->AddComponent<HidePopup>();
  closeB->mainPanel = b;
  closeA->OnClick();
  Seconds(0.2);
  // This is a different closer on a different popup, so the flag that blocks the tap is shared
  // between closers and not kept in each one.
  closeB->OnClick();
  Frame();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(BoxFixture, CurrentPanelsHideOlderOnes) {
  auto* a = engine::GameObject::Create("A", root);
  // Inactive before the component is added, so that the SetActive calls below decide when, and in
  // which order, the panels become current.
  a->SetActive(false);
  a->AddComponent<PanelCurrent>();
  auto* b = engine::GameObject::Create("B", root);
  b->SetActive(false);
  auto* bCurrent = b->AddComponent<PanelCurrent>();
  a->SetActive(true);
  b->SetActive(true);
  EXPECT_FALSE(a->activeSelf());
  ASSERT_EQ(PanelCurrent::mCurrentPanelGos.size(), 1u);
  EXPECT_EQ(PanelCurrent::mCurrentPanelGos[0].Get(), b);
  EXPECT_TRUE(PanelCurrent::hasCurrentPanel());
  // Hiding a panel takes it off the shared list, which leaves the list empty because a was dropped
  // when b appeared.
  b->SetActive(false);
  EXPECT_FALSE(PanelCurrent::hasCurrentPanel());
  // Set on the panel that is shown later, since that is the one that would hide the others. With
  // it off, a stays active and both are listed.
  bCurrent->removeOldPanel = false;
  a->SetActive(true);
  b->SetActive(true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(PanelCurrent::mCurrentPanelGos.size(), 2u);
}

TEST_F(BoxFixture, SwitchSlidesAPanelInAndOut) {
  RegisterRecordingPanel("PanelRec");
  AddTemplate("PanelRec", PanelJson("PanelRec", "PanelRec"));
  auto* layers = engine::GameObject::Create("Layers", root);
  auto* manager = layers->AddComponent<QoUIManager>();
  // The layer that receives switched panels; the parent check below expects the new panel under
  // it.
  manager->goAllMainPanel = engine::GameObject::Create("AllMain", layers);
  Frame();
  auto* button = engine::GameObject::Create("Switch", root)->AddComponent<QoSwitchPanel>();
  button->panelClassName = "PanelRec";
  button->isShow = true;
  button->OnClick();
  QoScirptBehaviour* panel = QoScirptBehaviour::FindHotUpdatePanel("PanelRec");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject()->parent(), manager->goAllMainPanel.Get());
  // Read before any time passes: the panel starts 2000 units to the side and slides to 0.
  EXPECT_FLOAT_EQ(panel->gameObject()->localPosition().x, 2000);
  Seconds(0.4);
  EXPECT_NEAR(panel->gameObject()->localPosition().x, 0, 1e-3);
  EXPECT_FLOAT_EQ(panel->gameObject()->localPosition().z, -250);
  // The same button now works the other way and slides the panel out.
  button->isShow = false;
  button->OnClick();
  // The slide is over but the panel still exists, so its position can be read through the pointer.
  // Removal follows within the next 0.2 seconds, after which the panel is looked up by name only.
  Seconds(0.3);
  EXPECT_TRUE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
  EXPECT_NEAR(panel->gameObject()->localPosition().x, 2000, 1e-3);
  Seconds(0.2);
  Frame();
  EXPECT_FALSE(QoScirptBehaviour::HasHotUpdatePanel("PanelRec"));
}

}  // namespace
}  // namespace ui::test
