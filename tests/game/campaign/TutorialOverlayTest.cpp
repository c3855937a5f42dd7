// The guide's template headless: a step's placement and scale on a 4:3 screen, the overlay's box, hand, cut-out and
// mask for plain, mirrored, delayed and shifted rows, and bad rows and stories logged without moving anything.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "core/Log.h"
#include "engine/Application.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/TutorialKeys.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"

namespace game::campaign {
namespace {

using core::Value;

std::string Read(const std::string& name) {
  return testfiles::InterfaceTemplate("campaign", name);
}

struct TutorialOverlayTest : ui::test::UiFixture {
  TutorialOverlayTest() {
    RegisterCampaignPanels();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("TutorialGuide", Read("TutorialGuide"));
    AddTemplate("PanelStoryDialog", Read("PanelStoryDialog"));
    tables.files["ST_Tutorial"] =
        "id,Pos,offscale,IsAlpha,delay,IsShowMessage,CharIco,MessageMirror,MessageX,MessageY,Txt,HandX,HandY,HandRZ,"
        "CPX,CPY,CPWidth,CPHeight,sound,dalaySound\n"
        "10,4,0.5,0,0,1,Char001.png,0,0,180,MSG_T10,-340,-240,0,-340,-280,160,60,voice_tutorial_10,1.5\n"
        "70,0,0,0,0,1,Char003.png,1,100,-200,MSG_T70,200,100,45,200,60,80,80,voice_tutorial_70,0\n"
        "71,0,0,0,0,0,,0,0,0,MSG_T71,100,100,0,100,100,50,50,,0\n"
        "72,0,0,1,1,1,,0,0,0,MSG_T72,0,0,0,0,0,50,50,,0\n"
        "33,0,0,0,0,1,,1,0,180,MSG_T33,235,-198,0,235,-250,84,84,,0\n"
        "40,0,0,0,0,1,,0,0,-200,MSG_T40,0,0,0,0,0,100,120,,0\n"
        "171,0,0,0,0,1,,0,0,180,MSG_T171,-360,-121,0,-360,-148,120,34,,0\n";
    tables.files["ST_Localization"] = "MSG_KEY,MSG_CONTENT\nMSG_T10,Recruit\nMSG_T70,Generals\n";
    tables.files["ST_GuideStory"] =
        "id,speaker,text,right,voice\n101,1001,MSG_T10,0,\n501,1001,MSG_T10,0,voice_story_5_1\n"
        "502,1001,MSG_T70,0,voice_story_5_2\n";
    ui::GlobalStore().loadCsv("ST_Tutorial", "id");
    ui::GlobalStore().loadCsv("ST_GuideStory", "id");
    ui::GlobalStore().LoadLocalization("ST_Localization");
    root = engine::GameObject::Create("MainMenuRoot");
    guide = ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", root, {0, 0, -300});
  }
  ~TutorialOverlayTest() override { engine::Screen::SetSize(960, 640); }
  void Call(std::string_view member, std::vector<Value> args = {}) { guide->MemberCall(member, args); }
  engine::GameObject* At(std::string_view path) { return guide->gameObject()->FindChild(path); }
  bool Active(std::string_view path) { return At(path) && At(path)->activeInHierarchy(); }
  void GiveAccount(std::string_view json) {
    ui::GlobalStore().SetObject(protocol::store::AccountRecord,
                                Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json))));
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* guide = nullptr;
};

TEST_F(TutorialOverlayTest, ARowIsPlacedAndScaledForANarrowScreen) {
  ASSERT_NE(guide, nullptr);
  engine::Screen::SetSize(1024, 768);
  Call("SetLineAndStep", {Value(0), Value(1)});
  Call("NextTutorial");
  // Row 10: "Pos" 4 on a screen narrower than 3:2 shifts by 53.3 x 0.5 at z -30 and draws at 0.88.
  const auto p = guide->gameObject()->localPosition();
  EXPECT_NEAR(p.x, 26.67f, 0.05f);
  EXPECT_EQ(p.z, -30);
  EXPECT_FLOAT_EQ(guide->gameObject()->localScale().x, 0.88f);
  EXPECT_TRUE(Active("Step/Hand"));
  EXPECT_TRUE(Active("Mask"));  // row 10 keeps the mask, with the target's rectangle free
  EXPECT_NEAR(At("Step/Hand")->localPosition().x, -340, 0.01f);
  EXPECT_NEAR(At("Step/CutOut")->localScale().x, 160, 0.01f);
  EXPECT_EQ(At("Step/MessageBox/Text")->GetComponent<engine::ui::UILabel>()->text(), "Recruit");
  EXPECT_EQ(At("Step/MessageBox/Text")->localPosition().x, -200);
  EXPECT_EQ(ui::GlobalStore().GetInt(tutorial::kTutorialStep, 0), 2);
}

// A fight step's delayed pause is dropped when the player answers the step first: the answer resumes the fight, and
// a pause coming after it would freeze the fight for good.
TEST_F(TutorialOverlayTest, AFightStepsDelayedPauseIsDroppedOnceThePlayerAnswers) {
  ASSERT_NE(guide, nullptr);
  ui::test::RegisterRecordingPanel("GuideFightRecorder");
  if (auto* type = engine::ClassRegistry::Instance().FindMutable("GuideFightRecorder"))
    for (const char* member : {"PauseBattle", "ResumeBattle"})
      type->AddMember<ui::test::RecordingPanel>(member, [member](ui::test::RecordingPanel&, std::span<const Value>) {
        ui::test::RecordingPanel::Calls().push_back({member, {}, 0, true});
        return Value();
      });
  AddTemplate("GuideFight", PanelJson(std::string(app::SceneName::kBattleField), "GuideFightRecorder", "", false));
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("GuideFight", root), nullptr);
  Frame();
  struct Case {
    double answerAfter;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{0.5, {"ResumeBattle"}}, Case{3, {"PauseBattle", "ResumeBattle"}}}) {
    ui::test::RecordingPanel::Calls().clear();
    Call("SetLineAndStep", {Value(2), Value(16)});
    ui::GlobalStore().SetInt(tutorial::kTutorialStep, 16);
    Call("NextTutorial");  // the combination row; the fight pauses 2 s later
    Seconds(c.answerAfter);
    Call("NextTutorial");  // the player answers: the fight resumes
    Seconds(3);
    EXPECT_EQ(ui::test::RecordingPanel::Names(), c.calls) << "answered after " << c.answerAfter << " s";
  }
}

// The combination row with no mark in the fight: the fight pauses under it (the game's clock stands still), the
// mark is waited for in real time and, 5 s on, the step is skipped with a note and the fight resumes.
TEST_F(TutorialOverlayTest, AFightRowWhoseControlNeverComesIsSkipped) {
  ASSERT_NE(guide, nullptr);
  ui::test::RegisterRecordingPanel("GuideFightStandIn");
  if (auto* type = engine::ClassRegistry::Instance().FindMutable("GuideFightStandIn"))
    for (const char* member : {"PauseBattle", "ResumeBattle"})
      type->AddMember<ui::test::RecordingPanel>(member, [member](ui::test::RecordingPanel&, std::span<const Value>) {
        ui::test::RecordingPanel::Calls().push_back({member, {}, 0, true});
        engine::Time::SetTimeScale(std::string_view(member) == "PauseBattle" ? 0.0f : 1.0f);
        return Value();
      });
  AddTemplate("GuideFight", PanelJson(std::string(app::SceneName::kBattleField), "GuideFightStandIn", "", false));
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("GuideFight", root), nullptr);
  Frame();
  core::LogSink::Capture log;
  ui::test::RecordingPanel::Calls().clear();
  // Line 2's fight: rows 31 and 32, the fight's steps, then row 33 with no mark to point at.
  Call("SetLineAndStep", {Value(2), Value(12)});
  Call("ContinueWaitingStep");
  Call("ContinueWaitingStep");
  for (int press = 0; press < 3; ++press) Call("NextTutorial");
  Seconds(4);
  EXPECT_EQ(ui::test::RecordingPanel::Names(), std::vector<std::string>{"PauseBattle"});
  EXPECT_EQ(ui::GlobalStore().GetInt(tutorial::kTutorialStep, 0), 16);
  Seconds(1.5);
  EXPECT_TRUE(log.Contains("no OneComboSkillButton for row 33"));
  EXPECT_EQ(ui::test::RecordingPanel::Names(), (std::vector<std::string>{"PauseBattle", "ResumeBattle"}));
  EXPECT_EQ(ui::GlobalStore().GetInt(tutorial::kTutorialStep, 0), 18);
  EXPECT_FALSE(Active("Step"));
  EXPECT_FALSE(Active("Mask"));
  engine::Time::SetTimeScale(1);
}

// A hidden step leaves the mask whole: no hole stays over the control the step pointed at.
TEST_F(TutorialOverlayTest, AHiddenStepClosesTheMasksHole) {
  ASSERT_NE(guide, nullptr);
  Call("SetLineAndStep", {Value(0), Value(1)});
  Call("NextTutorial");  // row 10, its target's rectangle free
  auto height = [&](std::string_view piece) {
    auto* widget = At(piece)->GetComponent<engine::ui::Widget>();
    return widget ? widget->height() : -1;
  };
  EXPECT_EQ(height("Mask/Left"), 60);
  Call("HideStep");
  EXPECT_TRUE(Active("Mask"));
  EXPECT_FALSE(Active("Step"));
  EXPECT_EQ(height("Mask/Left"), 0);
  EXPECT_EQ(height("Mask/Top") + height("Mask/Bottom"), 1600);
}

TEST_F(TutorialOverlayTest, AMirroredRowTurnsItsBoxAndRowSeventyOneShiftsOnANarrowScreen) {
  ASSERT_NE(guide, nullptr);
  engine::Screen::SetSize(1024, 768);
  GiveAccount(R"({"LV":20,"leaderKind":1})");
  core::LogSink::Capture log;
  Call("SetLineAndStep", {Value(6), Value(61)});
  Call("NextTutorial");  // row 70
  EXPECT_EQ(At("Step/MessageBox/Frame")->localEulerAngles().y, 180);
  const auto text = At("Step/MessageBox/Text")->localPosition();
  EXPECT_EQ(text.x, 0);
  EXPECT_EQ(text.z, 15);
  EXPECT_EQ(At("Step/MessageBox/Portrait")->localPosition().z, 15);
  EXPECT_TRUE(log.Contains("Char/Char023.png"));  // the second leader's portrait
  EXPECT_TRUE(Active("Mask"));                    // row 70 keeps the mask
  Call("ContinueWaitingStep");  // row 71 ("row +1"): the mask goes; moved by (-60, 50) on the narrow screen
  EXPECT_FALSE(Active("Mask"));
  EXPECT_NEAR(At("Step/Hand")->localPosition().x, 40, 0.01f);
  EXPECT_NEAR(At("Step/Hand")->localPosition().y, 150, 0.01f);
  EXPECT_FALSE(Active("Step/MessageBox"));
}

TEST_F(TutorialOverlayTest, AnAlphaRowShowsOnlyTheMaskUntilItsDelay) {
  ASSERT_NE(guide, nullptr);
  Call("SetLineAndStep", {Value(6), Value(61)});
  Call("NextTutorial");
  Call("ContinueWaitingStep");
  Call("ContinueWaitingStep");  // row 72: "IsAlpha" with a delay of 1 s
  EXPECT_FALSE(Active("Step/Hand"));
  EXPECT_TRUE(Active("Step/StepMask"));
  EXPECT_TRUE(Active("Mask"));
  Seconds(1.3);
  EXPECT_TRUE(Active("Step/Hand"));
  EXPECT_FALSE(Active("Step/StepMask"));
  EXPECT_FALSE(Active("Mask"));
  // The hand fades in: its picture ends drawn.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(At("Step/Hand/Look/Pointer/Picture")->GetComponent<engine::ui::Widget>()->alpha(), 1);
}

// Rows whose control a running panel builds: the leader standing on the city (waited for at most 5 s, then the row's
// own place) and a fighter's control in the fight, found by its panel and the fighter's place; the cut-out and the
// mask's hole follow the control.
TEST_F(TutorialOverlayTest, RowsOfRunTimeControlsGoWhereTheControlsAre) {
  ASSERT_NE(guide, nullptr);
  ui::test::RegisterRecordingPanel("GuideRunTimeStandIn");
  ui::test::RegisterRecordingPanel("OneComboSkillButton");
  AddTemplate("MainCityPanel", PanelJson("MainCityPanel", "GuideRunTimeStandIn", "", false));
  AddTemplate("PanelBattle", PanelJson("PanelBattle", "GuideRunTimeStandIn", "", false));
  AddTemplate("OneComboSkillButton", PanelJson("OneComboSkillButton", "OneComboSkillButton", "", false));
  core::LogSink::Capture log;
  auto cut = [&] { return At("Step/CutOut")->localPosition(); };
  auto leftOfHole = [&] { return At("Mask/Left")->GetComponent<engine::ui::Widget>()->width(); };

  Call("SetLineAndStep", {Value(3), Value(21)});
  Call("NextTutorial");  // row 40, no city yet
  Seconds(5.5);
  EXPECT_TRUE(log.Contains("no control for row 40"));
  EXPECT_NEAR(cut().x, 0, 0.01f);

  auto* city = ui::QoScirptBehaviour::ShowHotUpdatePanel("MainCityPanel", root);
  ASSERT_NE(city, nullptr);
  engine::GameObject* leader = engine::GameObject::Create("Leader");
  leader->SetParent(city->gameObject(), false);
  leader->SetLocalPosition({-38, -181, 0});
  Value heads = Value::MakeMap();
  heads.AsMap().Set("1003", Value::Weak(leader));
  city->SetObject("leaderHeads", heads);
  Call("SetLineAndStep", {Value(3), Value(21)});
  Call("NextTutorial");
  EXPECT_NEAR(cut().x, -8, 0.01f);
  EXPECT_NEAR(cut().y, -46, 0.01f);
  EXPECT_NEAR(At("Step/Hand")->localPosition().y, -46, 0.01f);
  EXPECT_EQ(leftOfHole(), 800 - 8 - 50);

  auto* scene = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", root);
  ASSERT_NE(scene, nullptr);
  for (auto [position, x] : {std::pair{2, 100.0f}, std::pair{1, -120.0f}}) {
    auto* mark = ui::QoScirptBehaviour::NewInstance("OneComboSkillButton", scene->gameObject(), {x, -60, 0});
    ASSERT_NE(mark, nullptr);
    mark->SetObject("record", Value(core::MakeRef<net::DynNetObject>(
                                  net::JsonCodec::Decode(R"({"position":)" + std::to_string(position) + "}"))));
  }
  // Line 2's fight: rows 31 and 32 (not in this table), the fight's steps, then row 33.
  Call("SetLineAndStep", {Value(2), Value(12)});
  Call("ContinueWaitingStep");
  Call("ContinueWaitingStep");
  for (int press = 0; press < 3; ++press) Call("NextTutorial");  // row 33: the mark over the fighter at position 1
  EXPECT_NEAR(cut().x, -120, 0.01f);
  EXPECT_NEAR(cut().y, -60, 0.01f);
  EXPECT_NEAR(At("Step/Hand")->localPosition().y, -60 + 52, 0.01f);  // the row's hand stays above its cut-out
  EXPECT_EQ(leftOfHole(), 800 - 120 - 42);
}

TEST_F(TutorialOverlayTest, ALiveRowWaitsForItsPanelAndGoesOnTheFirstRowThatTakesAPress) {
  ASSERT_NE(guide, nullptr);
  ui::test::RegisterRecordingPanel("GuideRunTimeStandIn");
  ui::test::RegisterRecordingPanel("OneJingJiChangRank");
  // Every stand-in rival can be challenged (the guide asks the row).
  if (auto* type = engine::ClassRegistry::Instance().FindMutable("OneJingJiChangRank"))
    type->AddMember<ui::test::RecordingPanel>(
        "challengeable", [](ui::test::RecordingPanel&, std::span<const core::Value>) { return core::Value(true); });
  AddTemplate("PanelArena", PanelJson("PanelArena", "GuideRunTimeStandIn", "", false));
  AddTemplate("OneJingJiChangRank", PanelJson("OneJingJiChangRank", "OneJingJiChangRank", "", false));
  core::LogSink::Capture log;
  auto cut = [&] { return At("Step/CutOut")->localPosition(); };
  // Line 51's challenge row (after row 170, not in this table) before the arena is there: the guide keeps looking.
  auto challengeRow = [&] {
    Call("SetLineAndStep", {Value(51), Value(201)});
    Call("NextTutorial");
    Call("ContinueWaitingStep");
  };
  challengeRow();
  EXPECT_EQ(At("Step/CutOut")->localScale().x, 120);
  auto* arena = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelArena", root);
  ASSERT_NE(arena, nullptr);
  auto* grid = engine::GameObject::Create("Grid");
  auto* rows = engine::GameObject::Create("Rows");
  rows->SetParent(arena->gameObject(), false);
  grid->SetParent(rows, false);
  // A rival's row with its challenge button, shown or not.
  auto addRow = [&](float x, bool challenge) {
    auto* row = ui::QoScirptBehaviour::NewInstance("OneJingJiChangRank", grid, {x, 20, 0});
    ASSERT_NE(row, nullptr);
    auto* action = engine::GameObject::Create("Action");
    action->SetParent(row->gameObject(), false);
    action->SetLocalPosition({0, -158, 0});
    action->AddComponent<engine::ui::BoxCollider>()->SetSize({120, 34, 0});
    action->SetActive(challenge);
  };
  // Three rivals side by side; the leftmost is the player's own (no challenge) and the middle one was built last.
  for (auto [x, own] : {std::pair{-300.0f, true}, std::pair{100.0f, false}, std::pair{-100.0f, false}}) addRow(x, !own);
  Seconds(0.3);
  EXPECT_NEAR(cut().x, -100, 0.01f);
  EXPECT_NEAR(cut().y, -138, 0.01f);
  EXPECT_NEAR(At("Step/Hand")->localPosition().y, -138 + 27, 0.01f);
  EXPECT_FALSE(log.Contains("no control for row 171"));
  // A list still adding its rows (a slow device builds one a frame) keeps the wait open past its five seconds.
  for (auto* row : grid->children()) row->FindChild("Action")->SetActive(false);
  challengeRow();
  for (int added = 0; added < 8; ++added) {
    Seconds(1);
    addRow(-200, false);
  }
  EXPECT_FALSE(log.Contains("no control for row 171"));
  addRow(200, true);
  Seconds(0.3);
  EXPECT_NEAR(cut().x, 200, 0.01f);
  EXPECT_FALSE(log.Contains("no control for row 171"));
  // Without any challenge the row stays at its own place after the bounded wait, logged.
  for (auto* row : grid->children()) row->FindChild("Action")->SetActive(false);
  challengeRow();
  Seconds(5.5);
  EXPECT_TRUE(log.Contains("no control for row 171"));
  EXPECT_NEAR(cut().x, -360, 0.01f);
}

// What the audio layer was asked to play, in order.
std::vector<std::string> Played() {
  std::vector<std::string> clips;
  for (const auto& event : engine::audio::AudioSystem::Instance().events())
    if (event.kind == engine::audio::AudioEvent::Kind::Play) clips.push_back(event.clip);
  return clips;
}

// A row's voice plays on the single-sound source once the row's "dalaySound" has passed, a story line's with its
// line; a voice the content lacks is logged, plays nothing and leaves the step drawn and the story going.
TEST_F(TutorialOverlayTest, RowsAndStoryLinesPlayTheirVoices) {
  ASSERT_NE(guide, nullptr);
  auto* sources = engine::GameObject::Create("as");
  app::QoMain::soundSources.emplace_back(sources->AddComponent<engine::audio::AudioSource>());
  for (const char* name : {"voice_tutorial_10", "voice_story_5_1"})
    host.sounds[name] = engine::audio::AudioSystem::Instance().LoadClip(engine::audio::ToneWav(2, 440), name).value();
  auto& audio = engine::audio::AudioSystem::Instance();
  audio.ClearEvents();
  core::LogSink::Capture log;

  Call("SetLineAndStep", {Value(0), Value(1)});
  Call("NextTutorial");  // row 10, its voice 1.5 s on
  Seconds(1.4);
  EXPECT_TRUE(Played().empty()) << "before the row's delay";
  Seconds(0.2);
  EXPECT_EQ(Played(), std::vector<std::string>{"voice_tutorial_10"});

  Call("SetLineAndStep", {Value(6), Value(61)});
  Call("NextTutorial");  // row 70, whose voice the content lacks
  Seconds(0.5);
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "no sound voice_tutorial_70"));
  EXPECT_EQ(audio.events().size(), 1u) << "the missing voice neither plays nor stops the one playing";
  EXPECT_TRUE(Active("Step/Hand"));

  auto* story = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelStoryDialog", root, {0, 0, -500});
  ASSERT_NE(story, nullptr);
  Value n(5);
  story->MemberCall("PlayStory", std::span<const Value>(&n, 1));
  EXPECT_EQ(Played(), (std::vector<std::string>{"voice_tutorial_10", "voice_story_5_1"}));
  story->MemberCall("OnPanelClick");
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "no sound voice_story_5_2"));
  EXPECT_EQ(Played().size(), 2u);
  Value shown;
  ASSERT_TRUE(story->InvokeMember("shownLine", {}, shown));
  EXPECT_EQ(shown.ToInt64().value_or(0), 2) << "the line is shown without its voice";
}

TEST_F(TutorialOverlayTest, BadRowsAndStoriesAreLoggedAndMoveNothing) {
  ASSERT_NE(guide, nullptr);
  core::LogSink::Capture log;
  // A row ST_Tutorial lacks: logged, the hand at the origin, no box.
  Call("SetLineAndStep", {Value(7), Value(71)});
  Call("NextTutorial");
  EXPECT_TRUE(log.Contains("ST_Tutorial has no row 80"));
  EXPECT_EQ(At("Step/Hand")->localPosition().x, 0);
  EXPECT_FALSE(Active("Step/MessageBox"));
  // A pair the table does not know.
  Call("SetLineAndStep", {Value(7), Value(999)});
  Call("NextTutorial");
  Call("ContinueWaitingStep");
  // A story without lines: logged, its player closed, the guide's step unchanged.
  auto* story = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelStoryDialog", root, {0, 0, -500});
  ASSERT_NE(story, nullptr);
  Value n(77);
  story->MemberCall("PlayStory", std::span<const Value>(&n, 1));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "story 77 has no lines"));
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelStoryDialog"));
  story->MemberCall("OnPanelClick");
  EXPECT_EQ(ui::GlobalStore().GetInt(tutorial::kTutorialStep, -1), -1);
}

}  // namespace
}  // namespace game::campaign
