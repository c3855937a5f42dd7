// Delayed member calls (real time walked last to first, game time), delayed store writes, list calls, deferred
// destruction at the end of the frame, message boxes, tips with their rate limit and the waiting panel.
#include "AppTestSupport.h"

namespace app::test {
namespace {

// Every test starts from a login scene that has already run one frame. The panel is created after
// that frame and stands in as the call target: it records each member call with its arguments, in
// the order they arrive.
struct CallsFixture : AppFixture {
  QoMain* main = nullptr;
  Recorder* panel = nullptr;
  CallsFixture() {
    main = MakeLoginScene();
    Frame();
    panel = engine::GameObject::Create("Panel")->AddComponent<Recorder>();
  }
};

TEST_F(CallsFixture, RealTimeCallsDueTogetherRunLastQueuedFirst) {
  QoMain::CallLaterRealTime(panel, "first", {core::Value(1)}, 0.2f);
  QoMain::CallLaterRealTime(panel, "second", {core::Value(2), core::Value("b")}, 0.2f);
  QoMain::CallLaterRealTime(panel, "later", {}, 5);
  // The two frames add up to 0.25 s. After 0.1 s nothing is due; after 0.25 s both 0.2 s calls
  // have fallen due in the same frame, which is what makes their relative order visible.
  Frame(0.1);
  EXPECT_TRUE(panel->calls.empty());
  Frame(0.15);
  EXPECT_EQ(panel->Names(), (std::vector<std::string>{"second", "first"}));
  // Index 0 is the call that ran first, so it carries the arguments queued with "second".
  EXPECT_EQ(panel->calls[0].args, (std::vector<core::Value>{core::Value(2), core::Value("b")}));
  // The one record left is "later" with its 5 s delay; calls that have run must leave the list.
  EXPECT_EQ(QoMain::mIgnoreTimeScaleDelayMemberCallInfos.size(), 1u);
}

TEST_F(CallsFixture, RealTimeCallsRunWhileGameTimeStandsStillAndGameTimeCallsWait) {
  engine->SetTimeScale(0);
  QoMain::CallLaterRealTime(panel, "real", {}, 0.5f);
  main->CallLater(panel, "game", {core::Value(3)}, 0.5f);
  // SetIntLater shares the game clock with CallLater, so at time scale 0 this write has to stay
  // pending together with "game".
  main->SetIntLater("flag", 4, 0.5f);
  Seconds(1);
  EXPECT_EQ(panel->Names(), (std::vector<std::string>{"real"}));
  EXPECT_EQ(QoMain::gGlobal().GetInt("flag", 0), 0);
  engine->SetTimeScale(1);
  // One second at scale 1 takes both game-time delays past 0.5 s. "real" must not show up a second
  // time.
  Seconds(1);
  EXPECT_EQ(panel->Names(), (std::vector<std::string>{"real", "game"}));
  EXPECT_EQ(QoMain::gGlobal().GetInt("flag", 0), 4);
}

// The four delayed store writes answer by name, as scripts reach them on the entry object.
TEST_F(CallsFixture, DelayedStoreWritesAnswerByName) {
  // The member name doubles as the store key, so the four writes cannot overwrite one another and
  // each value can be read back under the name that wrote it. The arguments are key, value and
  // delay in seconds.
  auto later = [&](std::string_view member, core::Value value) {
    const core::Value args[] = {core::Value(std::string(member)), std::move(value), core::Value(0.5)};
    core::Value result;
    EXPECT_TRUE(main->InvokeMember(member, args, result)) << member;
  };
  later("SetIntLater", core::Value(4));
  later("SetFloatLater", core::Value(1.5));
  later("SetStringLater", core::Value("east"));
  later("SetObjectLater", core::Value("kept"));
  // The checks sit on either side of the 0.5 s delay: at 0.25 s the key still gives the default,
  // at 0.75 s the value is there.
  Seconds(0.25);
  EXPECT_EQ(QoMain::gGlobal().GetInt("SetIntLater", 0), 0);
  Seconds(0.5);
  EXPECT_EQ(QoMain::gGlobal().GetInt("SetIntLater", 0), 4);
  EXPECT_FLOAT_EQ(QoMain::gGlobal().GetFloat("SetFloatLater", 0), 1.5f);
  EXPECT_EQ(QoMain::gGlobal().GetString("SetStringLater", ""), "east");
  EXPECT_EQ(QoMain::gGlobal().GetObject("SetObjectLater", core::Value()), core::Value("kept"));
}

TEST_F(CallsFixture, ACallQueuedByACalledMemberWaitsForTheNextFrameAndDelayZeroRunsInThisFramesPump) {
  int queued = 0;
  panel->onCall = [&](std::string_view name, std::span<const core::Value>) {
    // The counter limits "outer" to queuing "inner" once. It is raised only for "outer", because
    // the name is compared first.
    if (name == "outer" && queued++ == 0) QoMain::CallLaterRealTime(panel, "inner", {}, 0);
  };
  QoMain::CallLaterRealTime(panel, "outer", {}, 0);
  EXPECT_TRUE(panel->calls.empty());  // never inside the queuing call
  // "inner" is queued with delay 0 while the pump is running "outer". If the pump picked up
  // records added during its own walk, both names would appear after this frame, and a member that
  // requeues itself could keep the pump from ending.
  Frame(0.01);
  EXPECT_EQ(panel->Names(), (std::vector<std::string>{"outer"}));
  Frame(0.01);
  EXPECT_EQ(panel->Names(), (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(CallsFixture, CallsToInactiveOrDestroyedBehavioursAreDropped) {
  auto* inactive = engine::GameObject::Create("Inactive")->AddComponent<Recorder>();
  auto* gone = engine::GameObject::Create("Gone")->AddComponent<Recorder>();
  QoMain::CallLaterRealTime(inactive, "x", {}, 0.1f);
  QoMain::CallLaterRealTime(gone, "x", {}, 0.1f);
  main->CallLater(inactive, "y", {}, 0.1f);
  // Both targets change after their calls were queued, so the state that counts is the one at the
  // time the call falls due.
  inactive->gameObject()->SetActive(false);
  // From here on the pointer gone dangles and must not be read. The empty list below is what shows
  // that its call was discarded.
  engine::DestroyImmediate(gone->gameObject());
  Seconds(0.5);
  EXPECT_TRUE(inactive->calls.empty());
  EXPECT_TRUE(QoMain::mIgnoreTimeScaleDelayMemberCallInfos.empty());
  core::LogSink::Capture log;
  // Ten arguments are one over the limit of nine. No frame runs before the log is checked, so the
  // error has to come from the queuing call itself.
  QoMain::CallLaterRealTime(panel, "many", std::vector<core::Value>(10, core::Value(1)), 0);
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "more than 9"));
}

TEST_F(CallsFixture, CallMemberListTakesTheBehaviourFromTheEnd) {
  // Layout of the list: member name first, then the arguments, the target behaviour last.
  core::ValueList list{core::Value("member"), core::Value(1), core::Value(2), core::Value::Weak(panel)};
  main->CallMemberList(list);
  ASSERT_EQ(panel->calls.size(), 1u);
  EXPECT_EQ(panel->calls[0].name, "member");
  EXPECT_EQ(panel->calls[0].args.size(), 2u);
  // The target is taken off the caller's own list; the name and the two arguments stay, 4 - 1 = 3.
  EXPECT_EQ(list.size(), 3u);
  core::ValueList notABehaviour{core::Value("member"), core::Value(1)};
  main->CallMemberList(notABehaviour);
  // When the last element is no behaviour, the list keeps its size and no call is made.
  EXPECT_EQ(notABehaviour.size(), 2u);
  core::ValueList empty;
  main->CallMemberList(empty);
  EXPECT_EQ(panel->calls.size(), 1u);
}

TEST_F(CallsFixture, DeferredDestructionHappensAtTheEndOfTheFrame) {
  auto* a = engine::GameObject::Create("A");
  auto* b = engine::GameObject::Create("B");
  // Handles turn false once their object is destroyed, which a raw pointer could not show.
  engine::Handle<engine::GameObject> ha(a), hb(b);
  QoMain::DestoryDelay(a, 0);
  QoMain::DestoryDelay(a, 0);  // twice: destroyed once
  QoMain::DestoryDelay(b, 0.5f);
  EXPECT_TRUE(ha);
  Frame();
  EXPECT_FALSE(ha);
  EXPECT_TRUE(hb);
  // The list is empty although b still lives: its remaining 0.5 s is not tracked here, so an empty
  // list does not mean that every delayed object is gone.
  EXPECT_TRUE(QoMain::mDestoryDelay.empty());
  Seconds(0.6);
  EXPECT_FALSE(hb);
  QoMain::DestoryDelay(nullptr, 0);  // a record whose object is gone is skipped
  Frame();
}

// Message boxes.
TEST_F(CallsFixture, TheSecondBoxReplacesTheFirstUnderTheLoginRoot) {
  int confirmed = 0;
  QoMain::ShowMessageBox("first");
  engine::Handle<engine::GameObject> first = QoMain::messageBoxGo;
  QoMain::ShowMessageBox("T", "MSG_TIP", "OK", core::Callable([&](std::span<const core::Value>) {
                           ++confirmed;
                           return core::Value();
                         }));
  engine::GameObject* second = QoMain::messageBoxGo.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.Get(), second);
  EXPECT_EQ(second->parent()->name(), SceneName::kLoginUIRoot);
  EXPECT_FLOAT_EQ(second->localPosition().z, -5000);
  auto* box = second->GetComponent<FakeMessageBox>();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->setup.size(), 4u);
  EXPECT_EQ(box->setup[0], core::Value("T"));
  // The box is given the key unchanged, unlike a tip, whose key has become its text by the time
  // the host gets it.
  EXPECT_EQ(box->setup[1], core::Value("MSG_TIP"));
  // Index 3 is the last of the four setup values, the confirm callback.
  box->Press(3);
  EXPECT_EQ(confirmed, 1);
  Frame();
  EXPECT_FALSE(first);
  // Pressing the button runs the callback but leaves the box up; it goes with CloseMessageBox
  // below.
  EXPECT_TRUE(QoMain::messageBoxGo);
  QoMain::SetConfirmBoxCancel("OnCancel");  // a one-button box: nothing changes
  QoMain::CloseMessageBox();
  Frame();
  EXPECT_EQ(engine::GameObject::Find("MessageBox"), nullptr);
}

TEST_F(CallsFixture, ConfirmBoxesUnderTheMainRootAndTheScriptCancelMember) {
  // The login root has to go first, so that the main menu root is the one left to hold the box.
  engine::DestroyImmediate(engine::GameObject::Find(SceneName::kLoginUIRoot));
  engine::GameObject::Create(std::string(SceneName::kMainMenuRoot));
  QoMain::ShowConfirmBoxForScript("OnOk", "title.png", "text", "", "", panel, "pic", {1, 2, 3}, {1, 1, 1});
  auto* box = QoMain::messageBoxGo->GetComponent<FakeMessageBox2>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(QoMain::messageBoxGo->localPosition().z, -3000);
  ASSERT_EQ(box->setup.size(), 10u);
  EXPECT_EQ(box->setup[2], core::Value("pic"));
  // The script variant passes a member name and, as the last value, the behaviour that owns it, in
  // place of a callable.
  EXPECT_EQ(box->setup[5], core::Value("OnOk"));
  EXPECT_EQ(box->setup[9].ObjectAs<Recorder>(), panel);
  QoMain::SetConfirmBoxCancel("OnCancel");
  EXPECT_EQ(box->cancel, "OnCancel");
}

// Tips.
TEST_F(CallsFixture, AtMostOneTipASecondOfGameTime) {
  QoMain::ShowTips("MSG_TIP");
  // Both kinds of tip share one limit, so a top tip is dropped right after an ordinary one.
  QoMain::ShowTopTips("dropped");
  ASSERT_EQ(host.tips.size(), 1u);
  EXPECT_EQ(host.tips[0].text, "a tip");
  EXPECT_EQ(host.tips[0].parent, SceneName::kLoginUIRoot);
  Seconds(0.5);
  QoMain::ShowTips("dropped");
  // 0.5 + 0.6 = 1.1 s since the tip that was shown, but 0.6 s since the dropped one. The next tip
  // appears, so a dropped tip does not restart the limit.
  Seconds(0.6);
  QoMain::ShowTopTips("plain text");
  ASSERT_EQ(host.tips.size(), 2u);
  EXPECT_EQ(host.tips[1].kind, TipKind::Top);
  EXPECT_EQ(host.tips[1].text, "plain text");
  // While game time stands still nothing more is shown.
  engine->SetTimeScale(0);
  Seconds(1.1);
  QoMain::ShowTips("paused");
  Seconds(2);
  QoMain::ShowTips("paused");
  EXPECT_EQ(host.tips.size(), 2u);
  engine->SetTimeScale(1);
  Seconds(1.1);
  QoMain::ShowTips("running");
  EXPECT_EQ(host.tips.size(), 3u);
  // Without a root a tip is dropped.
  engine::DestroyImmediate(engine::GameObject::Find(SceneName::kLoginUIRoot));
  // Waiting out the limit first leaves the absent root as the reason the tip is dropped.
  Seconds(1.1);
  QoMain::ShowTips("no root");
  EXPECT_EQ(host.tips.size(), 3u);
}

// The waiting panel.
TEST_F(CallsFixture, WaitingPanelTimesOutInRealTimeAndClosesTheConnection) {
  engine->SetTimeScale(0);
  QoMain::ShowWaiting(2, false);
  engine::GameObject* panelObject = QoMain::goWaitting.Get();
  ASSERT_NE(panelObject, nullptr);
  EXPECT_FLOAT_EQ(panelObject->localPosition().z, -200);
  EXPECT_FALSE(panelObject->FindChild("goContent")->activeSelf());
  // The second call reuses the panel and reveals its content. Its -1 does not cancel the 2 s
  // already running, as the time-out below shows.
  QoMain::ShowWaiting(-1, true);
  EXPECT_TRUE(panelObject->FindChild("goContent")->activeSelf());
  // Closes are compared with this count, so any made earlier do not matter. The steps reach 1.5 s
  // and then 2.1 s, either side of the 2 s limit.
  const int closes = host.last().closes;
  Seconds(1.5);
  EXPECT_EQ(host.last().closes, closes);
  Seconds(0.6);
  EXPECT_GT(host.last().closes, closes);
  EXPECT_FALSE(QoMain::goWaitting);
  Frame();
  // The disconnect watch has turned it into the offline box.
  ASSERT_TRUE(QoMain::messageBoxGo);
  EXPECT_NE(QoMain::messageBoxGo->GetComponent<FakeMessageBox2>(), nullptr);
}

TEST_F(CallsFixture, AWaitingPanelShownWithoutTimeOutTakesTheFirstOneAskedFor) {
  QoMain::ShowWaiting(-1, true);
  // With -1 there is no time-out, so the panel is still up after 20 s.
  Seconds(20);
  EXPECT_TRUE(QoMain::goWaitting);
  QoMain::ShowWaiting(10, true);
  QoMain::ShowWaiting(50, true);  // the panel now has a time-out: it keeps it
  // Time counts from the call that set 10 s, not from when the panel first appeared: it is up at
  // 9.5 s and gone at 10.5 s. Had the 50 replaced the 10, it would still be up.
  Seconds(9.5);
  EXPECT_TRUE(QoMain::goWaitting);
  Seconds(1);
  EXPECT_FALSE(QoMain::goWaitting);
  // Closing with clearPlayer makes the player forget its remembered command.
  const int clears = host.playerClears;
  QoMain::ShowWaiting(-1, true);
  QoMain::CloseWaiting(true);
  EXPECT_EQ(host.playerClears, clears + 1);
}

}  // namespace
}  // namespace app::test
