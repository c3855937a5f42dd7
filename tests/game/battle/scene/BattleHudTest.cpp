// The battle HUD headless: the partner icon's bars, effects, death and revival and what a cast sends by fight type,
// the combination button, cut-in heads, result formulas and pop-ups, the story dialogue; and screenshots of a
// fight, a cut-in, a victory, a defeat and the loading screen.
#include <gtest/gtest.h>

#include "boot/BoneFollower.h"
#include "boot/LoginPanels.h"
#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/scene/BattleCutIns.h"
#include "game/battle/scene/BattleNumbers.h"
#include "game/battle/scene/BattleResultPopups.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/battle/scene/OneComboSkillButton.h"
#include "game/battle/scene/StoryDialoguePanel.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/game/battle/scene/HudFixture.h"
#include "ui/ClientTweens.h"
#include "ui/RealTimeAnimation.h"

namespace game::battle::scene {
// Runs single steps of the scene's record machine on fighters placed by the test.
struct BattleFieldAccess {
  // Unwraps the native panel behind a scene behaviour in two casts. A null scene, or a panel of
  // another class, gives null, so the tests assert the result before they use it.
  static BattleField* Of(ui::QoScirptBehaviour* scene) {
    auto* native = scene ? dynamic_cast<ui::NativePanelInstance*>(scene->instanceHelper()->instance()) : nullptr;
    return native ? dynamic_cast<BattleField*>(&native->panel()) : nullptr;
  }
  // Puts a fighter where the scene looks one up by position; a second call for the same position
  // replaces the first. The map keeps a handle and not a raw pointer, and a handle reads as null
  // once its object is destroyed.
  static void Place(BattleField& scene, int64_t position, engine::GameObject* fighter) {
    scene.actorsByPos_[position] = engine::Handle<engine::GameObject>(fighter);
  }
  // Runs just this step on a record the test holds, outside the queue. The step may move
  // record.step on, and its result is passed through unchanged.
  static bool ComboFadeOut(BattleField& scene, SceneRecord& record) { return scene.StepComboFadeOut(record); }
  static bool ComboEnd(BattleField& scene, SceneRecord& record) { return scene.StepComboEnd(record); }
  static engine::GameObject* WaveEffect(BattleField& scene) { return scene.waveEffect_.Get(); }
  // This is the live queue, not a copy: the tests push into it, clear it and read back what the
  // scene put there.
  static std::deque<SceneRecord>& Queue(BattleField& scene) { return scene.intake_.queue(); }
  // The scene keeps fighters and their records in two separate maps. A test that performs an
  // action with an actorPosition fills both, Place for the object and Remember for its record.
  static void Remember(BattleField& scene, int64_t position, const core::Value& record) {
    scene.recordsByPos_[position] = record;
  }
};
}  // namespace game::battle::scene

namespace battlehud {
namespace {

using namespace game::battle::scene;

TEST(HudFormulas, DigitsTagsAndReels) {
  // The sign is dropped and the prefix is put before every digit, highest digit first: -12345 with
  // "hurt" gives hurt1 to hurt5.
  EXPECT_EQ(DigitSprites(-12345, "hurt"), (std::vector<std::string>{"hurt1", "hurt2", "hurt3", "hurt4", "hurt5"}));
  // INT64_MIN has nineteen digits and no positive counterpart in int64_t, so a plain negation
  // would overflow; the result is cut to ten sprites instead.
  EXPECT_EQ(DigitSprites(INT64_MIN, "").size(), 10u);  // at most ten digits, no overflow on the magnitude
  // The expected scale and offset of the tag grid for one, two and three tags: more tags make the
  // grid smaller and shift it, from scale 1 down to 0.4.
  struct Tag {
    int tags;
    float scale, x, y;
  } tags[] = {{1, 1, -10, 0}, {2, 0.6f, -13, 10}, {3, 0.4f, -13, 15}};
  for (const auto& t : tags) {
    const TagGridLayout layout = TagLayout(t.tags);
    EXPECT_FLOAT_EQ(layout.scale, t.scale);
    EXPECT_FLOAT_EQ(layout.x, t.x);
    EXPECT_FLOAT_EQ(layout.y, t.y);
  }
  // The reel starts at the digit after the wanted one and wraps past 9, so the wanted digit comes
  // last. For 3 it runs 4 to 9, then 0 to 3; for 9 the start itself wraps and the order is plain 0
  // to 9.
  EXPECT_EQ(ReelOrder(3), (std::vector<int>{4, 5, 6, 7, 8, 9, 0, 1, 2, 3}));
  EXPECT_EQ(ReelOrder(9), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The grid moves left as the level gets longer: one digit stands at 36, three digits at 24. The
  // icon tests below meet the same two places with levels 7 and 123.
  EXPECT_FLOAT_EQ(LevelGridX(1), 36);
  EXPECT_FLOAT_EQ(LevelGridX(3), 24);
}

TEST(HudFormulas, ResultTextsAndGrades) {
  EXPECT_EQ(DamagePercentText(1234, 10000), "12.34%");
  // With the total read as 1, 50 damage would be 5000 percent, and the upper limit brings it down
  // to 100. The next check covers the lower limit, where negative damage reads as zero percent.
  EXPECT_EQ(DamagePercentText(50, 0), "100.00%");  // no HP reads as 1, clamped
  EXPECT_EQ(DamagePercentText(-5, 100), "0.00%");
  EXPECT_EQ(BossDamageText(1234, 0), "1234");
  // The flag 1 counts damage in thousands. 2500000 would become 2500000000, which is cut to the
  // ceiling of 2100000000, while 2000 stays under it and becomes 2000000.
  EXPECT_EQ(BossDamageText(2500000, 1), "2100000000");
  EXPECT_EQ(BossDamageText(2000, 1), "2000000");
  EXPECT_EQ(RatioText(1, 4), "25.00%");
  // A zero base gives zero percent here, unlike the damage percentage above, which reads a zero
  // total as 1.
  EXPECT_EQ(RatioText(3, 0), "0.00%");
  // The scores sit on the edges the test pins down: only 0 is a D, C runs from 1 to 199 and B
  // begins at 200. From 1500 the S is doubled and from 2000 tripled, while 1499 still has a single
  // one.
  struct Grade {
    int64_t score;
    const char* letter;
    int letters;
  } grades[] = {{0, "D", 1},    {1, "C", 1},    {199, "C", 1},  {200, "B", 1}, {999, "A", 1},
                {1499, "S", 1}, {1500, "S", 2}, {1999, "S", 2}, {2000, "S", 3}};
  for (const auto& g : grades) {
    EXPECT_EQ(GradeOf(g.score).letter, g.letter) << g.score;
    EXPECT_EQ(GradeOf(g.score).letters, g.letters) << g.score;
  }
  // The three parts are joined around the word Scene, so the mark for a line that was seen differs
  // for each pair of leading values.
  EXPECT_EQ(SeenLineKey("3", "77", 12), "3_77_Scene_12");
}

TEST(HudFormulas, CombinationPartnersInTheLineUp) {
  // An entry can hold two ids in one number: 10041006 is 1004 followed by 1006, that is 10041006 /
  // 10000 and 10041006 % 10000. Either of them in the line-up is enough, so 1005 matches neither
  // and fails. The first entry is skipped in the search for partners.
  struct Case {
    std::vector<int32_t> partners, own;
    bool present;
  } cases[] = {{{1001}, {}, true},  // one entry: the first is not a partner
               {{1001, 1002}, {1001, 1002}, true},
               {{1001, 1002}, {1001, 1003}, false},
               {{1003, 10041006}, {1003, 1004}, true},  // the first of two alternatives
               {{1003, 10041006}, {1003, 1006}, true},  // or the second
               {{1003, 10041006}, {1003, 1005}, false}};
  for (const auto& c : cases) EXPECT_EQ(ComboPartnersPresent(c.partners, c.own), c.present);
}

// Shared setup for the HUD tests: the panels that the HUD talks to are recorders, so a test drives
// one real widget and then reads which members it called, and in what order, from
// RecordingPanel::Calls().
class BattleHudTest : public HudFixture {
 protected:
  BattleHudTest() {
    // The listed names are the members these recorders answer to. A call the HUD starts making on
    // BattleServer or BattleField has to be added here before a test can look for it.
    ui::test::RegisterRecordingPanel("BattleServer", {"QueueRageSkill", "QueueComboSkill", "NextTutorial"});
    ui::test::RegisterRecordingPanel(
        "BattleField", {"CloseSimpleResultPanel", "CloseBossDamageResult", "CloseWinLoseResult",
                        "CloseSimpleResultPopup", "StartFighting", "BattleField.ChangeSideHp", "ShowComboTip"});
    AddTemplate("BattleServer", PanelJson("BattleServer", "BattleServer", "", false));
    // The guide's template is built on the BattleServer recorder class too, so a NextTutorial sent
    // to the guide lands in the same list of calls.
    AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "BattleServer", "", false));
  }
  // Makes an icon under the field and gives it its general and team, with a frame before and after
  // SetPartner. The icon works on the record passed in, not on a copy: a test reads the icon's
  // changes back through its own Value. EXPECT is used because ASSERT needs a function that
  // returns void.
  ui::QoScirptBehaviour* Icon(const Value& record, const Value& team) {
    auto* icon = ui::QoScirptBehaviour::NewInstance("OneBattlePartnerIcon", field);
    EXPECT_NE(icon, nullptr);
    Frame();
    icon->MemberCall("SetPartner", std::vector<Value>{record, team});
    Frame();
    return icon;
  }
  static Value Team(std::initializer_list<Value> records) {
    Value list = Value::MakeList();
    for (const Value& r : records) list.AsList().push_back(r);
    return list;
  }
  static net::DynNetObject* R(const Value& v) { return net::AsRecord(v); }
  // Searches depth first below the root; the root itself is not compared. A destroyed object stays
  // in the tree for a while, so a match already marked for destruction does not count, and null
  // can be read as "the widget is gone". A null root also gives null.
  static engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (auto* child : root->children()) {
      if (child->name() == name && !child->destroying()) return child;
      if (auto* found = FindNamed(child, name)) return found;
    }
    return nullptr;
  }
  // The battle scene on its own template: the field's layers with their camera tweens, the result window.
  ui::QoScirptBehaviour* OpenScene() {
    // The constructor registered a recorder under the name BattleField. The real scene class has
    // to be registered before the panel is shown, or the recorder would be created in its place
    // and BattleFieldAccess::Of would find no scene.
    game::battle::scene::RegisterBattleField();
    auto* scene = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", field);
    EXPECT_NE(scene, nullptr);
    Frame();
    return scene;
  }
  std::vector<std::string> EngineCalls() {
    // Keeps just the two calls that cast a skill and writes each as its name and first argument,
    // such as "QueueRageSkill 3", so a test can compare the whole list at once. Other recorded
    // calls are left out.
    std::vector<std::string> calls;
    for (const auto& call : ui::test::RecordingPanel::Calls())
      if (call.name == "QueueRageSkill" || call.name == "QueueComboSkill")
        calls.push_back(call.name + " " + call.args.at(0).DebugString());
    return calls;
  }
};

TEST_F(BattleHudTest, RageFillsClampsAndReadiesTheIconOnce) {
  // Rage 95 starts just below the full 100, so the icon is not ready yet and the next gain crosses
  // the limit.
  Value record = Record(R"({"charId":1001,"position":1,"hp":500,"maxHp":1000,"rage":95,"level":7,"quality":4,)"
                        R"("starValue":50000,"comboEnergy":0})");
  auto* icon = Icon(record, Team({record}));
  auto* panel = Panel<OneBattlePartnerIcon>(icon);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(LabelText(icon->gameObject(), "Bars/RageText"), "95/100");
  EXPECT_EQ(LabelText(icon->gameObject(), "Bars/HpText"), "500/1000");
  EXPECT_FLOAT_EQ(icon->gameObject()->FindChild("Level")->localPosition().x, 36);
  EXPECT_EQ(ShownSprites(icon->gameObject()->FindChild("Stars")).size(), 4u);
  EXPECT_EQ(ShownSprites(icon->gameObject()->FindChild("HighStars")).size(), 1u);
  EXPECT_FALSE(panel->ultimateReady());

  // 95 + 35 would be 130; the record is held at 100. Reaching full makes the icon ready and
  // creates its effect within the call, before any frame has run.
  icon->MemberCall("ChangeRage", std::vector<Value>{Value(35)});
  EXPECT_EQ(R(record)->GetInt("rage", 0), 100);
  EXPECT_EQ(LabelText(icon->gameObject(), "Bars/RageText"), "100/100");
  EXPECT_TRUE(panel->ultimateReady());
  engine::GameObject* ready = panel->readyEffect();
  ASSERT_NE(ready, nullptr);
  icon->MemberCall("ChangeRage", std::vector<Value>{Value(10)});
  // The same pointer shows that a gain at full rage neither restarts nor doubles the effect, since
  // the icon was ready already.
  EXPECT_EQ(panel->readyEffect(), ready);  // nothing new
  // The text follows the rage at once, but the fill is animated, so it is read only after 0.7 s,
  // and with a tolerance.
  Seconds(0.7);
  EXPECT_NEAR(icon->gameObject()->FindChild("Bars/RageFill")->GetComponent<engine::ui::UISprite>()->fillAmount(), 1,
              1e-4);

  // 100 - 300 is held at 0, not stored as a negative number. Losing the rage also takes away the
  // ready state and its effect, and the effect is looked at after a frame.
  icon->MemberCall("ChangeRage", std::vector<Value>{Value(-300)});
  Frame();
  EXPECT_EQ(panel->readyEffect(), nullptr);
  EXPECT_FALSE(panel->ultimateReady());
  EXPECT_EQ(LabelText(icon->gameObject(), "Bars/RageText"), "0/100");
}

TEST_F(BattleHudTest, ADeadGeneralShowsEmptyBarsAndGetsThemBackOnRevival) {
  Value record = Record(R"({"charId":1001,"position":2,"hp":300,"maxHp":1000,"rage":60,"comboEnergy":40,"level":123})");
  auto* icon = Icon(record, Team({record}));
  EXPECT_FLOAT_EQ(icon->gameObject()->FindChild("Level")->localPosition().x, 24);
  // The record gets its new hp before the icon is told; the argument carries the change, and the
  // record's hp of 0 is what makes the general dead.
  R(record)->SetInt("hp", 0);
  icon->MemberCall("OnHpChanged", std::vector<Value>{Value(-300)});
  EXPECT_EQ(LabelText(icon->gameObject(), "Bars/RageText"), "0/100");
  // The default of -1 tells a stored 0 from a field that is not there, so this proves that the
  // energy was written as 0.
  EXPECT_EQ(R(record)->GetInt("comboEnergy", -1), 0);
  // The bars are emptied, but the values are moved to the icon's own fields: 60 rage and 40
  // combination energy wait there for the revival.
  EXPECT_EQ(icon->GetInt(hud::kSavedRage, 0), 60);
  EXPECT_EQ(icon->GetInt(hud::kSavedComboEnergy, 0), 40);
  // A second death before the revival keeps what was saved.
  icon->MemberCall("OnHpChanged", std::vector<Value>{Value(0)});
  // By now the record's rage is 0. Saving again on the repeated death would overwrite the 60 with
  // 0 and the revival would bring nothing back.
  EXPECT_EQ(icon->GetInt(hud::kSavedRage, 0), 60);
  const auto* back = icon->gameObject()->FindChild("Back")->GetComponent<engine::ui::UISprite>();
  EXPECT_FLOAT_EQ(back->color().r, 0);

  // A revival puts the saved values back into the record and the bars and then clears the saved
  // field to 0, so the same rage cannot be given back twice. The background, dark while the
  // general was dead, regains its colour.
  R(record)->SetInt("hp", 200);
  icon->MemberCall("OnRevived");
  EXPECT_EQ(LabelText(icon->gameObject(), "Bars/RageText"), "60/100");
  EXPECT_EQ(R(record)->GetInt("comboEnergy", 0), 40);
  EXPECT_EQ(icon->GetInt(hud::kSavedRage, -1), 0);
  EXPECT_FLOAT_EQ(back->color().r, 1);
}

TEST_F(BattleHudTest, CastingAReadyIconGoesByFightType) {
  // The server panel must be up before a tap, since the icon's cast for type 255 is a call on it.
  ui::QoScirptBehaviour::ShowHotUpdatePanel("BattleServer", field);
  Frame();
  // What one tap on a full icon does for each fight type: type 2 casts nothing, type 255 queues
  // the skill with the panel under the general's position, and type 7 sends a request with the
  // type and the position instead.
  struct Case {
    int type;
    std::vector<std::string> engine;
    std::vector<std::string> requests;
  } cases[] = {{2, {}, {}}, {255, {"QueueRageSkill 3"}, {}}, {7, {}, {"SendPvpUltimate 7 3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Recorded calls and requests pile up over the whole test, so each round starts from empty
    // lists.
    ui::test::RecordingPanel::Calls().clear();
    requests.clear();
    app::QoMain::gGlobal().SetInt(hud::kBattleType, c.type);
    // The rage is full from the beginning, so SetPartner alone must make the icon ready, without
    // any ChangeRage.
    Value record = Record(R"({"charId":1003,"position":3,"hp":800,"maxHp":1000,"rage":100})");
    auto* icon = Icon(record, Team({record}));
    auto* panel = Panel<OneBattlePartnerIcon>(icon);
    ASSERT_TRUE(panel->ultimateReady());
    // The tap comes from the icon's collider, found by hit-testing the screen.
    icon->OnClick();
    Frame();
    EXPECT_EQ(EngineCalls(), c.engine);
    std::vector<std::string> sent;
    for (const auto& r : requests)
      if (r.rfind("SendPvp", 0) == 0) sent.push_back(r);
    EXPECT_EQ(sent, c.requests);
    // For type 2 the tap is refused and the icon keeps its ready state. The second tap below is
    // silent there because the type does not cast, and for the other types because the icon has
    // been used.
    EXPECT_EQ(panel->ultimateReady(), c.type == 2);
    if (c.type != 2) {
      EXPECT_NE(panel->usedEffect(), nullptr);
    }
    // A second tap sends nothing more: the icon is no longer ready.
    icon->OnClick();
    Frame();
    EXPECT_EQ(EngineCalls(), c.engine);
    // The icon goes before the next round makes its own, so that no two icons for position 3 stand
    // in the field together.
    engine::Destroy(icon->gameObject());
    Frame();
  }
}

TEST_F(BattleHudTest, FullEnergyWithStandingPartnersMakesTheButtonThatCastsAtItsLine) {
  ui::QoScirptBehaviour::ShowHotUpdatePanel("BattleServer", field);
  app::QoMain::gGlobal().SetInt(hud::kBattleType, 255);
  // The scene pairs 1001 with 1002 (ST_Char); the fighters play the scene's records, as on the field.
  auto* scene = BeginScene(Team({Record(R"({"charId":1001,"position":1,"hp":900,"maxHp":1000})"),
                                 Record(R"({"charId":1002,"position":2,"hp":900,"maxHp":1000})")}),
                           Team({}));
  Value result, partner;
  // The scene hands out its own records through the last argument. The fighter is built on one of
  // them, so a change made through the fighter is also seen by the scene when it checks the
  // partners.
  scene->InvokeMember("GetActorByOrder", std::vector<Value>{Value(1)}, result);
  scene->InvokeMember("GetActorByOrder", std::vector<Value>{Value(2)}, partner);
  auto* fighter = MakeFighter(result);
  Value record = fighter->GetObject(std::string(fighter::kRecord));
  // Energy 90 leaves the mark one gain of 10 away from appearing.
  R(record)->SetInt("comboEnergy", 90);
  // The record points to the fighter while the fighter holds the record, and further down the
  // fighter points to its icon. The back links are weak so that they do not keep one another
  // alive.
  R(record)->SetObject(game::battle::keys::kActor, Value::Weak(fighter));
  auto* icon = Icon(record, Team({record, partner}));
  fighter->SetObject(std::string(fighter::kPartnerIcon), Value::Weak(icon));
  ui::test::RecordingPanel::Calls().clear();

  // 90 + 10 reaches the full 100, and with partner 1002 standing this sets the ready flag and
  // creates the button.
  fighter->MemberCall("BattleActor.ChangeComboEnergy", std::vector<Value>{Value(10)});
  Frame();
  EXPECT_EQ(R(record)->GetInt("comboEnergy", 0), 100);
  EXPECT_TRUE(fighter->GetBool(std::string(fighter::kComboReady), false));
  ASSERT_NE(FindNamed(field, "OneComboSkillButton"), nullptr);
  // The face drifts down to its trigger line and the skill fires without a tap.
  Seconds(7);
  EXPECT_EQ(EngineCalls(), (std::vector<std::string>{"QueueComboSkill 1"}));
  EXPECT_FALSE(fighter->GetBool(std::string(fighter::kComboReady), true));  // the button is gone and told its owner

  // With a fallen partner a new button removes itself at its next check.
  R(partner)->SetInt("hp", 0);
  // The energy is full again and the mark is created directly, so the fallen partner is the only
  // thing left that can stop it. The count of casts stays at the one from before.
  R(record)->SetInt("comboEnergy", 100);
  fighter->MemberCall("BattleActor.CreateComboMark");
  Seconds(0.5);
  EXPECT_EQ(FindNamed(field, "OneComboSkillButton"), nullptr);
  EXPECT_EQ(EngineCalls().size(), 1u);
}

// A fighter's mark comes again each time its energy fills anew; while the guide's combination step waits, the mark
// does not fire by its drift but waits for the tap the guide teaches, and that tap moves the guide on only once the
// guide shows the row pointing at the mark (a step stored early, in the first wave, is not advanced).
TEST_F(BattleHudTest, TheCombinationMarkReturnsAndMovesTheGuideOnlyFromItsRow) {
  // Static, because the member registered below is a lambda without captures and because the
  // registry can call it after this function's locals would be gone. The loop sets it before each
  // round.
  static int64_t guideOwnStep = 0;
  // Gives the recorder a readable "step", which stands for the row the guide itself shows. It is
  // apart from the stored guideStep, which stays at 16 for the whole test.
  if (auto* type = engine::ClassRegistry::Instance().FindMutable("BattleServer"))
    type->AddMember<ui::test::RecordingPanel>(
        "step", [](ui::test::RecordingPanel&, std::span<const Value>) { return Value(guideOwnStep); });
  ui::QoScirptBehaviour::ShowHotUpdatePanel("BattleServer", field);
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer), nullptr);
  auto& global = app::QoMain::gGlobal();
  global.SetInt(hud::kBattleType, 255);
  global.SetInt("guideActive", 1);
  global.SetInt("guideStep", 16);
  auto* scene = BeginScene(Team({Record(R"({"charId":1001,"position":1,"hp":900,"maxHp":1000})"),
                                 Record(R"({"charId":1002,"position":2,"hp":900,"maxHp":1000})")}),
                           Team({}));
  Value result, partner;
  scene->InvokeMember("GetActorByOrder", std::vector<Value>{Value(1)}, result);
  scene->InvokeMember("GetActorByOrder", std::vector<Value>{Value(2)}, partner);
  auto* fighter = MakeFighter(result);
  Value record = fighter->GetObject(std::string(fighter::kRecord));
  R(record)->SetObject(game::battle::keys::kActor, Value::Weak(fighter));
  auto* icon = Icon(record, Team({record, partner}));
  fighter->SetObject(std::string(fighter::kPartnerIcon), Value::Weak(icon));
  // Counts the times the guide was moved on; each comparison adds 0 or 1.
  auto nexts = [] {
    size_t n = 0;
    for (const auto& call : ui::test::RecordingPanel::Calls()) n += call.name == "NextTutorial";
    return n;
  };
  struct Case {
    int64_t guideOwnStep;  // 16: the row not shown yet; 17: the row points at the mark
    size_t nexts;
  };
  // The two rounds differ only in the guide's own step. The skill must be cast in both, but the
  // guide moves on only in the second, where its row already points at the mark.
  for (const Case& c : {Case{16, 0}, Case{17, 1}}) {
    guideOwnStep = c.guideOwnStep;
    ui::test::RecordingPanel::Calls().clear();
    // The energy used up by the last combination, then full again.
    fighter->MemberCall("BattleActor.ChangeComboEnergy", std::vector<Value>{Value(-100)});
    fighter->MemberCall("BattleActor.ChangeComboEnergy", std::vector<Value>{Value(100)});
    Frame();
    Seconds(7);  // past its trigger line: the mark still waits
    EXPECT_TRUE(EngineCalls().empty()) << "guide at " << c.guideOwnStep;
    auto* mark = FindNamed(field, "OneComboSkillButton");
    ASSERT_NE(mark, nullptr) << "guide at " << c.guideOwnStep;
    // FindNamed gives the bare object, so the tap goes through its behaviour component.
    mark->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick");
    Frame();
    EXPECT_EQ(EngineCalls(), (std::vector<std::string>{"QueueComboSkill 1"})) << "guide at " << c.guideOwnStep;
    EXPECT_EQ(nexts(), c.nexts) << "guide at " << c.guideOwnStep;
    // After the cast the button is gone and the fighter's ready flag is cleared; without that the
    // next round could not create a new mark.
    EXPECT_EQ(FindNamed(field, "OneComboSkillButton"), nullptr);
    EXPECT_FALSE(fighter->GetBool(std::string(fighter::kComboReady), true));
  }
  // The guide's state lives in the global store and not in the fixture's objects, so the test puts
  // it back to the inactive values.
  global.SetInt("guideActive", 0);
  global.SetInt("guideStep", 0);
}

TEST_F(BattleHudTest, ComboCutInShowsTwoOrThreeHeadsOfTheCurrentCaster) {
  auto& global = app::QoMain::gGlobal();
  // The panel reads the current caster from the global store as it starts, so the caster has to be
  // stored before this is called.
  auto cutIn = [&]() {
    auto* panel = ui::QoScirptBehaviour::NewInstance("PanelComboSkillCutIn", field);
    Frame();
    return panel;
  };
  {
    // The capture lives only in this block, so the single error counted belongs to the panel
    // opened without a caster.
    core::LogSink::Capture log;
    global.SetObject(hud::kCurrentComboCaster, Value());
    cutIn();
    EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
    EXPECT_NE(log.Texts().front().find("CurrentHetijiMob null"), std::string::npos);
  }
  // The caster's partners are the scene's: ST_Char pairs 1001 with 1002; 1004 has none.
  Value a = Record(R"({"charId":1001,"position":1})"), b = Record(R"({"charId":1002,"position":2})"),
        c = Record(R"({"charId":1004,"position":3})");
  // The scene must be running before the next panels open, since the caster's partners are looked
  // up in it.
  BeginScene(Team({a, b, c}), Team({}));
  global.SetObject(hud::kCurrentComboCaster, a);
  auto* two = cutIn();
  // 1001 has one partner, which makes two heads, and the middle place stays hidden. The name shown
  // is that of the combination skill 9201, read from the table and not written into the test.
  EXPECT_FALSE(two->gameObject()->FindChild("Middle")->activeSelf());
  EXPECT_EQ(LabelText(two->gameObject(), "Name"), global.GetCsvString("ST_Skill", "9201", "name"));
  auto* three = cutIn();
  // SetData with three ids replaces what the panel chose for itself and opens the middle place. A
  // third id of 0, as in the screenshot test, stands for no third head.
  three->MemberCall("SetData", std::vector<Value>{Value(1001), Value(1002), Value(1004)});
  EXPECT_TRUE(three->gameObject()->FindChild("Middle")->activeSelf());
  {
    core::LogSink::Capture log;
    // Caster 1004 is in the scene but has no partners. The panel logs this and does not fail.
    global.SetObject(hud::kCurrentComboCaster, c);
    cutIn();
    EXPECT_NE(log.Texts().front().find("hetijis null or count 0"), std::string::npos);
  }
  // The ultimate's cut-in: the skill's name and the general's colour; an unknown kind keeps the template's.
  auto* special = ui::QoScirptBehaviour::NewInstance("PanelSpecialSkillCutIn", field);
  // General 1002 gives the blue background here. With the third argument true the name's own x
  // scale is negative.
  special->MemberCall("SetData", std::vector<Value>{Value(9101), Value("char1001.png"), Value(true), Value(1002)});
  EXPECT_EQ(LabelText(special->gameObject(), "Name"), global.GetCsvString("ST_Skill", "9101", "name"));
  EXPECT_EQ(special->gameObject()->FindChild("Sweep")->GetComponent<engine::ui::UISprite>()->spriteName(), "bg-blue");
  EXPECT_LT(special->gameObject()->FindChild("Name")->localScale().x, 0);
  EXPECT_EQ(CutInBackground(5), "");
}

TEST_F(BattleHudTest, ResultPopUpsShowTheirRecordsAndCloseThroughTheScene) {
  // PanelBattle is built on the recorder here, so the close calls that the pop-ups send to the
  // scene can be read back by name.
  AddTemplate("PanelBattle", PanelJson("BattleField", "BattleField", "", false));
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", field);
  Frame();
  // Opens a pop-up, lets it run a frame and then hands it its record, in that order, as the texts
  // are written by SetData.
  auto open = [&](const char* name, std::string_view json) {
    auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(name, field);
    Frame();
    popup->MemberCall("SetData", std::vector<Value>{Record(json)});
    return popup;
  };
  // The second value is a ratio of two fields: 1.5 / 6 = 0.25, shown as 25.00%.
  auto* simple = open("PanelBattleResultSimple", R"({"isLose":0,"resultCount":7,"ratioValue":1.5,"ratioBase":6})");
  EXPECT_EQ(LabelText(simple->gameObject(), "Value0"), "7");
  EXPECT_EQ(LabelText(simple->gameObject(), "Value1"), "25.00%");
  // The tap does not have to close the pop-up within the call, so the scene's close member is
  // looked for two frames later.
  simple->OnClick();
  Frame();
  Frame();
  auto names = ui::test::RecordingPanel::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "CloseSimpleResultPanel"), names.end());

  // Battle 10001 counts its damage singly: 1234 of 10000 is 12.34 percent, and the amount stays
  // 1234.
  app::QoMain::gGlobal().SetInt(hud::kBattleId, 10001);
  auto* boss = open("PanelBossDamageResult", R"({"damageDealt":1234,"enemyTotalHp":10000})");
  EXPECT_EQ(LabelText(boss->gameObject(), "Value0"), "12.34%");
  EXPECT_EQ(LabelText(boss->gameObject(), "Value1"), "1234");
  // The fight's teams, one a wave: a boss team with a damage reduction in any wave counts in thousands.
  tables.files["ST_Battle"] = "id,npcteam\n90001,1001|6101\n90002,1001|1002\n";
  // Changing the text alone has no effect; the table must be read again before the battles 90001
  // and 90002 exist.
  app::QoMain::gGlobal().loadCsv("ST_Battle", "id");
  // The two battles differ only in the second wave's team. Looking at the first wave alone would
  // give both 1234, so 1234000 for 90001 shows that the later waves are checked as well.
  for (auto [battle, shown] : {std::pair{90001, "1234000"}, std::pair{90002, "1234"}}) {
    app::QoMain::gGlobal().SetInt(hud::kBattleId, battle);
    boss = open("PanelBossDamageResult", R"({"damageDealt":1234,"enemyTotalHp":10000})");
    EXPECT_EQ(LabelText(boss->gameObject(), "Value1"), shown) << battle;
  }
  auto* winLose = open("PanelBattleWinLose", R"({"isLose":1,"resultValue":42})");
  EXPECT_TRUE(Panel<PanelBattleWinLose>(winLose)->lost());
  EXPECT_EQ(LabelText(winLose->gameObject(), "Value0"), "42");

  // Rewards come one cell a call, in list order.
  AddTemplate("RewardItemCell", PanelJson("RewardItemCell", "BattleServer", "", false));
  // Four rewards in two lists of equal length, where the count at an index belongs to the id at
  // the same index.
  auto* rewards = open("PopupBattleResultSimple",
                       R"({"isLose":0,"rewardItemIds":[4101,4201,4301,4401],"rewardItemCounts":[1,2,3,4]})");
  auto* grid = rewards->gameObject()->FindChild("Rewards");
  // The limit grows by one each frame, so a frame that made two cells would break it at once,
  // while a later start is still allowed. One more frame after the loop leaves room for the last
  // cell.
  for (size_t cells = 1; cells <= 4; ++cells) {
    Frame();
    EXPECT_LE(grid->childCount(), cells);
  }
  Frame();
  EXPECT_EQ(grid->childCount(), 4u);
  EXPECT_EQ(Panel<PopupBattleResultSimple>(rewards)->pendingCells(), 0u);
  rewards->OnClick();
  Frame();
  Frame();
  names = ui::test::RecordingPanel::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "CloseSimpleResultPopup"), names.end());
}

TEST_F(BattleHudTest, WinRowsShowExperienceOrTheLevelUp) {
  auto* row = ui::QoScirptBehaviour::NewInstance("OneBattlePartnerWin", field);
  Frame();
  Value record = Record(R"({"charId":1001,"level":9,"quality":4,"starValue":30000})");
  // The row shows the letters EXP as a badge, so that word is cut from the front of the text and
  // the space after it stays.
  row->MemberCall("SetExpText", std::vector<Value>{Value("EXP +120"), Value(120)});
  EXPECT_EQ(LabelText(row->gameObject(), "Text"), " +120");
  EXPECT_TRUE(row->gameObject()->FindChild("ExpBadge")->activeSelf());
  // The level-up mark is set before the texts and the general are given, since both calls depend
  // on it.
  app::QoMain::gGlobal().SetInt(store::kLevelUpShown, 1);
  row->MemberCall("SetExpText", std::vector<Value>{Value("[FFAE00]Level Up↑ [-]"), Value(120)});
  row->MemberCall("SetPartner", std::vector<Value>{record});
  EXPECT_FALSE(row->gameObject()->FindChild("ExpBadge")->activeSelf());
  // The record still says level 9; with the level-up shown the row displays the level after it,
  // 10, as the two sprites 1 and 0.
  EXPECT_EQ(ShownSprites(row->gameObject()->FindChild("Level")), (std::vector<std::string>{"1", "0"}));
  int stars = 0;
  for (auto* star : row->gameObject()->FindChild("Stars")->children()) stars += star->activeSelf() ? 1 : 0;
  EXPECT_EQ(stars, 3);
  // The mark is kept in the global store, so it is cleared for whatever builds such a row next.
  app::QoMain::gGlobal().SetInt(store::kLevelUpShown, 0);
}

TEST_F(BattleHudTest, StoryLinesPlayInOrderAndTheOpeningReleasesTheFight) {
  AddTemplate("PanelBattle", PanelJson("BattleField", "BattleField", "", false));
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", field);
  auto* story = ui::QoScirptBehaviour::ShowHotUpdatePanel("StoryDialoguePanel", field, {0, 0, -500});
  Frame();
  // Each line asks for its voice as it shows (the fixture packs no sounds: the ask is logged).
  app::QoMain::soundSources.emplace_back(engine::GameObject::Create("as")->AddComponent<engine::audio::AudioSource>());
  core::LogSink::Capture log;
  story->MemberCall("PlayLines", std::vector<Value>{Value(1), Value(true)});
  EXPECT_EQ(LabelText(story->gameObject(), "Box/Speaker"), "关羽");
  EXPECT_EQ(LabelText(story->gameObject(), "Box/Text"), "黄巾作乱，百姓受苦。我等当挺身而出！");
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "voice_line_1"));
  // The voice of the second line must not be asked for ahead of time, only when that line appears.
  EXPECT_FALSE(log.Contains(core::LogLevel::Warning, "voice_line_2"));
  story->OnClick();
  EXPECT_EQ(LabelText(story->gameObject(), "Box/Speaker"), "张飞");
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "voice_line_2"));
  // No tap here: a line left alone gives way to the next one by itself within 2.6 s.
  Seconds(2.6);
  EXPECT_EQ(LabelText(story->gameObject(), "Box/Speaker"), "赵云");
  auto names = ui::test::RecordingPanel::Names();
  // The third line is still on screen, so the fight has to wait; only the tap that ends the
  // dialogue lets it start.
  EXPECT_EQ(std::find(names.begin(), names.end(), "StartFighting"), names.end());
  story->OnClick();
  names = ui::test::RecordingPanel::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "StartFighting"), names.end());
  EXPECT_FALSE(story->gameObject()->activeSelf());
  // The end of the dialogue is remembered under the key 0_0_Scene_3. The default is 0, so reading
  // 1 proves that the mark was written.
  EXPECT_EQ(engine::Prefs::GetInt(SeenLineKey("0", "0", 3), 0), 1);
}

// Closing a fight's result moves the guide on while its line (not its step) is one of the lines that fight.
TEST_F(BattleHudTest, ClosingTheResultMovesTheGuideOnForTheFightingLines) {
  auto* scene = OpenScene();
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer), nullptr);
  Frame();
  auto& global = ui::GlobalStore();
  global.SetInt("guideActive", 1);
  struct Case {
    int line, step;
    size_t nexts;
  };
  for (const Case& c : {Case{2, 19, 1}, Case{14, 135, 1}, Case{3, 2, 0}, Case{51, 206, 1}, Case{7, 51, 0}}) {
    global.SetInt("tutorialLine", c.line);
    global.SetInt("guideStep", c.step);
    ui::test::RecordingPanel::Calls().clear();
    // The window is shown again, so every round closes a visible result, whatever the one before
    // left behind.
    scene->gameObject()->SetActive(true);
    scene->MemberCall("ShowContinueHint");
    scene->MemberCall("OnResultContinue");
    size_t nexts = 0;
    for (const auto& call : ui::test::RecordingPanel::Calls()) nexts += call.name == "NextTutorial";
    EXPECT_EQ(nexts, c.nexts) << "line " << c.line << ", step " << c.step;
  }
}

// A guided fight's opening dialogue is a step of the guide: its end moves the guide on before it releases the fight;
// without a guide, or after the closing lines, the guide is not told.
TEST_F(BattleHudTest, AGuidedFightsOpeningDialogueMovesTheGuideOnFirst) {
  AddTemplate("PanelBattle", PanelJson("BattleField", "BattleField", "", false));
  ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", field);
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer), nullptr);
  auto* story = ui::QoScirptBehaviour::ShowHotUpdatePanel("StoryDialoguePanel", field, {0, 0, -500});
  Frame();
  // The expected calls are compared as a list, so the order counts too: the guide must hear of the
  // end before the fight is released. A closing dialogue sends neither call.
  struct Case {
    int guideActive;
    bool opening;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{1, true, {"NextTutorial", "StartFighting"}}, Case{0, true, {"StartFighting"}}, Case{1, false, {}}}) {
    ui::GlobalStore().SetInt("guideActive", c.guideActive);
    ui::test::RecordingPanel::Calls().clear();
    // A finished dialogue hides its panel, so the same panel is shown again for the next case.
    story->gameObject()->SetActive(true);
    // The dialogue that starts at 5 ends with a single tap, so the calls checked below come from
    // that one tap.
    story->MemberCall("PlayLines", std::vector<Value>{Value(5), Value(c.opening)});
    story->OnClick();
    std::vector<std::string> calls;
    for (const auto& call : ui::test::RecordingPanel::Calls())
      if (call.name == "NextTutorial" || call.name == "StartFighting") calls.push_back(call.name);
    EXPECT_EQ(calls, c.calls) << "guide " << c.guideActive << ", opening " << c.opening;
  }
}

// A model on two atlas pages: the body on the first, the plume on the second. Without the plume it draws with one
// material.
constexpr const char* kTwoPageAtlas =
    "page body.png 16 16\nregion body 0 0 16 16\npage plume.png 16 16\nregion plume 0 0 16 16\n";
// Each slot starts with its own attachment, so the model begins with both pages in use. Emptying
// the plume slot or filling it again by name switches the second page off and on.
constexpr const char* kTwoPageSkeleton = R"({
  "skeleton": { "name": "model" },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
             { "name": "plume", "bone": "root", "attachment": "plume" } ],
  "skins": { "default": { "body": { "body": { "width": 16, "height": 16 } },
                          "plume": { "plume": { "width": 16, "height": 16 } } } }
})";

TEST_F(BattleHudTest, AttachmentsFollowTheModelsMaterialCount) {
  auto atlas = engine::anim::Atlas::Parse(kTwoPageAtlas);
  ASSERT_TRUE(atlas) << atlas.error();
  auto data = engine::anim::SkeletonJson(*atlas).ReadSkeletonData(kTwoPageSkeleton);
  ASSERT_TRUE(data) << data.error();
  auto* model = engine::GameObject::Create("Model", field);
  // The toggle sits on the model's root and the follower two levels below it, so the toggle has to
  // find its followers through the whole subtree.
  auto* toggle = model->AddComponent<ActorAttachmentToggle>();
  auto* follower = engine::GameObject::Create("Plume", engine::GameObject::Create("Anchor", model));
  follower->AddComponent<boot::BoneFollower>();
  Frame();  // no skeleton yet: nothing to follow
  EXPECT_TRUE(follower->activeSelf());
  auto* skeleton = engine::GameObject::Create("Look", model)->AddComponent<engine::anim::SkeletonAnimation>();
  // One texture for each of the two atlas pages; the images are blank, since only the number of
  // materials matters here.
  skeleton->SetSkeleton(std::make_shared<engine::anim::AnimationStateData>(*data),
                        {std::make_shared<engine::ui::SharedTexture>(engine::render::Image(16, 16)),
                         std::make_shared<engine::ui::SharedTexture>(engine::render::Image(16, 16))});
  EXPECT_EQ(skeleton->MaterialCount(), 2);
  Frame();
  EXPECT_TRUE(follower->activeSelf());
  // An empty attachment name clears the slot, and the count drops from 2 to 1. The follower is
  // hidden only when the toggle sees the lower count in the next frame.
  ASSERT_TRUE(skeleton->skeleton().SetAttachment("plume", ""));
  EXPECT_EQ(skeleton->MaterialCount(), 1);
  Frame();
  EXPECT_FALSE(follower->activeSelf());
  follower->SetActive(true);  // shown by hand: the count has not changed, so it stays
  Frame();
  EXPECT_TRUE(follower->activeSelf());
  // Hidden by hand this time, so that the return from 1 to 2 materials has something to show
  // again.
  follower->SetActive(false);
  ASSERT_TRUE(skeleton->skeleton().SetAttachment("plume", "plume"));
  Frame();
  EXPECT_TRUE(follower->activeSelf());
  toggle->SetAttachmentsShown(false);
  ASSERT_TRUE(skeleton->skeleton().SetAttachment("plume", ""));
  // The frame between the two changes is needed: without it the toggle would see 2 before and 2
  // after and would not react at all.
  Frame();
  ASSERT_TRUE(skeleton->skeleton().SetAttachment("plume", "plume"));
  Frame();
  EXPECT_FALSE(follower->activeSelf());  // forced hidden until released
  // The release is proved by another full round, 2 to 1 to 2. The change back to 2 now shows the
  // follower, which the forced hide had prevented.
  toggle->ReleaseForcedHide();
  ASSERT_TRUE(skeleton->skeleton().SetAttachment("plume", ""));
  Frame();
  ASSERT_TRUE(skeleton->skeleton().SetAttachment("plume", "plume"));
  Frame();
  EXPECT_TRUE(follower->activeSelf());
}

TEST_F(BattleHudTest, GradePopUpShowsLettersChestsAndClosesOnlyAfterItsTween) {
  AddTemplate("RewardItemCell", PanelJson("RewardItemCell", "BattleServer", "", false));
  auto* grade = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelScoreGradeResult", field);
  Frame();
  Value ids = Value::MakeList(), counts = Value::MakeList();
  ids.AsList().push_back(Value(4101));
  counts.AsList().push_back(Value(3));
  // Score 1500 is the first one with a double S, so the second letter is shown and the third stays
  // hidden. With 2 as the second argument the first two chests use one picture and the last chest
  // the other.
  grade->MemberCall("SetData", std::vector<Value>{Value(1500), Value(2), Value(800), ids, counts, Value(), Value(),
                                                  Value(), Value()});
  auto* root = grade->gameObject();
  EXPECT_EQ(root->FindChild("Grade")->GetComponent<engine::ui::UISprite>()->spriteName(), "S");
  EXPECT_TRUE(root->FindChild("Grade2")->activeSelf());
  EXPECT_FALSE(root->FindChild("Grade3")->activeSelf());
  EXPECT_EQ(LabelText(root, "Score"), "1500");
  const char* boxes[] = {"Chests/C0/Box", "Chests/C1/Box", "Chests/C2/Box"};
  EXPECT_EQ(root->FindChild(boxes[0])->GetComponent<engine::ui::UISprite>()->spriteName(), "chapterGiftL");
  EXPECT_EQ(root->FindChild(boxes[1])->GetComponent<engine::ui::UISprite>()->spriteName(), "chapterGiftL");
  EXPECT_EQ(root->FindChild(boxes[2])->GetComponent<engine::ui::UISprite>()->spriteName(), "chapterGift");
  // While the opening tween is still running, Close is ignored and the panel stays. Once the tween
  // has reported its end, the same call takes the panel away within a second.
  grade->MemberCall("Close");
  Frame();
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelScoreGradeResult"));
  grade->MemberCall("OnOpenTweenFinished");
  grade->MemberCall("Close");
  Seconds(1);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelScoreGradeResult"));
}

TEST_F(BattleHudTest, TheCombinationEffectMovesTargetsToItsSlotsAndBackMirroredForTheEnemy) {
  // The caster stands at 11 on the enemy's side and the target at 4 on the player's, so the effect
  // has to play the other way round.
  auto* caster = MakeFighter(Record(R"({"charId":2001,"position":11,"hp":900,"maxHp":1000,"appearance":7})"));
  auto* target = MakeFighter(Record(R"({"charId":1001,"position":4,"hp":900,"maxHp":1000})"));
  Call(target, "BattleActor.PlaceAtEntry", {Value(false)});
  auto* effect = ui::QoScirptBehaviour::NewInstance("OneHeTiSkillEffect", field);
  Frame();
  Value casters = Value::MakeList(), targets = Value::MakeList();
  casters.AsList().push_back(Value::Weak(caster));
  targets.AsList().push_back(Value::Weak(target));
  // From this call the target is marked as part of the effect, and the mark must be off again
  // after EndComboSkill.
  effect->MemberCall("SetData", std::vector<Value>{casters, Value("9201"), targets, Value(false)});
  EXPECT_TRUE(target->GetBool(std::string(fighter::kInComboEffect), false));
  Seconds(0.2);
  // The table's first slot (2) on the target's own side.
  EXPECT_FLOAT_EQ(target->gameObject()->localPosition().x, HomePlace(2).x);
  auto* stage = effect->gameObject()->FindChild("Stage");
  // Checked with ASSERT because the next line takes the first child.
  ASSERT_GT(stage->childCount(), 0u);
  EXPECT_LT(stage->GetChild(0)->localScale().x, 0);  // the enemy's effect is mirrored
  // The caster rides the effect's first anchor, facing the effect's way, its name readable under the mirror.
  auto* name = Actor(caster)->ListItem<engine::ui::UILabel>(Actor(caster)->labels, 0)->gameObject();
  // The world x length of the object's own x axis. Its sign tells whether text on it reads
  // normally (positive) or mirrored (negative), whatever scales the parents have.
  auto worldX = [](engine::GameObject* o) { return o->TransformPoint({1, 0, 0}).x - o->TransformPoint({}).x; };
  EXPECT_EQ(caster->gameObject()->parent(), stage->GetChild(0)->FindChild("Casters/Caster0"));
  EXPECT_FALSE(caster->GetBool(std::string(fighter::kFlipped), true));
  EXPECT_GT(worldX(name), 0);
  // Remembered to compare after the return. Under the mirrored effect and at home the parents'
  // scales have opposite signs, so the name's own scale must change its sign for the text to stay
  // readable in both places.
  const float nameScale = name->localScale().x;
  // The argument is the layer the caster goes back to. It has to leave the effect's anchor, or it
  // would be lost with the effect and keep its mirroring.
  effect->MemberCall("EndComboSkill", std::vector<Value>{Value::Weak(layer)});
  Seconds(0.2);
  EXPECT_FALSE(target->GetBool(std::string(fighter::kInComboEffect), true));
  EXPECT_FLOAT_EQ(target->gameObject()->localPosition().x, HomePlace(4).x);
  // Home again: the name turned back and the enemy facing its foes.
  EXPECT_EQ(caster->gameObject()->parent(), layer);
  EXPECT_FLOAT_EQ(name->localScale().x, -nameScale);
  EXPECT_GT(worldX(name), 0);
  EXPECT_FLOAT_EQ(caster->gameObject()->localPosition().x, HomePlace(11).x);
  EXPECT_TRUE(caster->GetBool(std::string(fighter::kFlipped), false));
}

// The combination's fade-out takes only the fighters fully shown: one still fading keeps its own tween.
TEST_F(BattleHudTest, TheComboFadeOutLeavesAFighterMidFadeToItsOwnTween) {
  // Empty teams: the scene has no fighters of its own, and just the two placed below are in its
  // map.
  auto* scene = BeginScene(Team({}), Team({}));
  BattleField* field = BattleFieldAccess::Of(scene);
  ASSERT_NE(field, nullptr);
  auto* shown = MakeFighter(Record(R"({"charId":1001,"position":1,"hp":900,"maxHp":1000})"));
  auto* fading = MakeFighter(Record(R"({"charId":1001,"position":2,"hp":900,"maxHp":1000})"));
  ASSERT_TRUE(shown && fading);
  BattleFieldAccess::Place(*field, 1, shown->gameObject());
  BattleFieldAccess::Place(*field, 2, fading->gameObject());
  // One fighter is fully shown and the other is at 0.4 on its way to 1. This difference in alpha
  // is all that the step can tell them apart by.
  shown->gameObject()->GetComponent<engine::ui::Panel>()->SetAlpha(1);
  fading->gameObject()->GetComponent<engine::ui::Panel>()->SetAlpha(0.4f);
  auto* ownFade = engine::ui::TweenAlpha::Begin(fading->gameObject(), 1, 1);
  ASSERT_NE(ownFade, nullptr);
  ownFade->PlayForward();

  SceneRecord record;
  record.step = step::kComboFadeOut;
  // False means that the record goes on; the step has moved it to the combination's end, where the
  // fighters come back.
  EXPECT_FALSE(BattleFieldAccess::ComboFadeOut(*field, record));
  EXPECT_EQ(record.step, step::kComboEnd);
  auto* shownFade = shown->gameObject()->GetComponent<engine::ui::TweenAlpha>();
  ASSERT_NE(shownFade, nullptr);
  EXPECT_FLOAT_EQ(shownFade->to, 0);
  // The tween still aims at 1. A fade-out that took this fighter too would have turned the target
  // to 0.
  EXPECT_FLOAT_EQ(fading->gameObject()->GetComponent<engine::ui::TweenAlpha>()->to, 1);
  EXPECT_FLOAT_EQ(fading->gameObject()->GetComponent<engine::ui::Panel>()->alpha(), 0.4f);
}

// Each fade ends where it goes in what the frame draws, whatever it starts from: the combination's fade-out hides
// the fighter, its end (or a victory that cuts it short) shows it again, a fade-in from nothing and a model faded
// out and in on a wave change.
TEST_F(BattleHudTest, FighterFadesEndWhereTheyGoInWhatIsDrawn) {
  // The checks read the alpha that is really drawn for the model. A panel or a tween could hold
  // the right number while the picture stays at another one.
  auto* scene = BeginScene(Team({}), Team({}));
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  auto* fighter = MakeFighter(Record(R"({"charId":1001,"position":1,"hp":900,"maxHp":1000})"));
  ASSERT_NE(fighter, nullptr);
  BattleFieldAccess::Place(*battle, 1, fighter->gameObject());
  engine::anim::SkeletonAnimation* model = Actor(fighter)->skeleton();
  ASSERT_NE(model, nullptr);
  using engine::anim::testing::DrawnAlpha;
  EXPECT_NEAR(DrawnAlpha(*model), 1, 1e-3);

  SceneRecord record;
  record.step = step::kComboFadeOut;
  BattleFieldAccess::ComboFadeOut(*battle, record);
  Seconds(0.5);
  EXPECT_NEAR(DrawnAlpha(*model), 0, 1e-3) << "after the combination's fade-out";
  // The fade-out has already moved the record to this step, so the same record is used for both
  // calls.
  BattleFieldAccess::ComboEnd(*battle, record);
  Seconds(0.5);
  EXPECT_NEAR(DrawnAlpha(*model), 1, 1e-3) << "after the combination's end";

  struct Fade {
    const char* member;
    std::vector<Value> args;
    float drawn;
  };
  // The arguments are the seconds, the start and the end, and each fade starts where the one
  // before it ended. The wait of 3 s in the loop is longer than the longest fade, 2.5 s.
  const Fade fades[] = {
      {"BattleActor.FadeAlpha", {Value(0.3), Value(1.0), Value(0.0), Value(true)}, 0},
      {"BattleActor.FadeAlpha", {Value(0.3), Value(0.0), Value(1.0), Value(true)}, 1},
      {"BattleActor.FadeModel", {Value(0.8), Value(1.0), Value(0.0)}, 0},
      {"BattleActor.FadeModel", {Value(2.5), Value(0.0), Value(1.0)}, 1},
  };
  for (const auto& fade : fades) {
    Call(fighter, fade.member, fade.args);
    Seconds(3);
    EXPECT_NEAR(DrawnAlpha(*model), fade.drawn, 1e-3) << fade.member << " to " << fade.drawn;
  }

  // The last foe falls before the combination's end: the victory brings back the fighter its intro faded out.
  Call(fighter, "BattleActor.FadeAlpha", {Value(0.3), Value(1.0), Value(0.0), Value(true)});
  Seconds(0.5);
  // The record waits in the queue at its fade-out, so its end step, which would show the fighter,
  // never runs. The victory has to bring the fighter back itself.
  SceneRecord cutShort;
  cutShort.isComboSkill = 1;
  cutShort.step = step::kComboFadeOut;
  BattleFieldAccess::Queue(*battle).push_back(cutShort);
  Call(scene, "ShowVictory");
  Seconds(1);
  EXPECT_NEAR(DrawnAlpha(*model), 1, 1e-3) << "behind a victory that cut the combination short";
}

// The guide's auto step goes on when the player turns auto on, and only then.
TEST_F(BattleHudTest, TurningAutoOnAdvancesTheGuidesAutoStep) {
  auto* scene = OpenScene();
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer), nullptr);
  Frame();
  auto& global = ui::GlobalStore();
  global.SetInt("guideActive", 1);
  global.SetInt("highestNormalStage", 10005);
  auto nexts = [] {
    size_t count = 0;
    for (const auto& call : ui::test::RecordingPanel::Calls()) count += call.name == "NextTutorial";
    return count;
  };
  // Line 8's auto step, whatever step number it stands at.
  struct Case {
    int64_t line, step;
    bool on;
    size_t nexts;
  };
  for (const Case& c : {Case{8, 85, true, 1}, Case{8, 85, false, 0}, Case{7, 8, true, 0}}) {
    global.SetInt("tutorialLine", c.line);
    global.SetInt("guideStep", c.step);
    // The stored setting is the opposite of the new one, so each toggle is a real change.
    global.SetInt("autoBattle", c.on ? 0 : 1);
    ui::test::RecordingPanel::Calls().clear();
    scene->MemberCall("OnAutoToggle", std::vector<Value>{Value(c.on)});
    EXPECT_EQ(nexts(), c.nexts) << "line " << c.line << " on " << c.on;
  }
  global.SetInt("guideActive", 0);
  global.SetInt("tutorialLine", 0);
  global.SetInt("guideStep", 0);
}

// A refresh of the fighters takes away a combination show cut short, with its backdrop.
TEST_F(BattleHudTest, ARefreshRemovesACombinationShowCutShort) {
  auto* scene = OpenScene();
  engine::GameObject* layerOfEffects = scene->gameObject()->FindChild("Fighters");
  ASSERT_NE(layerOfEffects, nullptr);
  // A bare object with nothing but the name of the combination effect, so the refresh has to find
  // it by that name. The handle shows later whether it was destroyed.
  engine::Handle<engine::GameObject> show(engine::GameObject::Create("OneHeTiSkillEffect", layerOfEffects));
  engine::GameObject* backdrop = scene->gameObject()->FindChild("ComboBack");
  ASSERT_NE(backdrop, nullptr);
  if (!backdrop->FindChild("Picture")) engine::GameObject::Create("Picture", backdrop);
  backdrop->SetActive(true);
  scene->MemberCall("CreateActors", std::vector<Value>{net::JsonCodec::Decode(R"({"rightActorCount":0})")});
  // The backdrop is hidden within the call, while the effect is only marked for destruction and is
  // gone after the next frame.
  EXPECT_FALSE(backdrop->activeSelf());
  Frame();
  EXPECT_EQ(show.Get(), nullptr);
}

// A running server fight's fighters refreshed: the queued records go, each fighter takes its fresh values.
TEST_F(BattleHudTest, ARefreshDropsTheQueuedRecordsAndResetsTheFighters) {
  auto* scene = BeginScene(Team({Record(R"({"charId":1001,"position":1,"hp":900,"maxHp":1000,"rage":20})")}), Team({}));
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  Value known;
  // Taken before the refresh. If the refresh put a new record in place of this one, it would still
  // read 900 and 20 at the end.
  scene->InvokeMember("GetActorByOrder", std::vector<Value>{Value(1)}, known);
  ASSERT_NE(R(known), nullptr);
  // The turn is due at 99000 ms, far beyond the clock of this test, so it stays in the queue until
  // the refresh removes it.
  scene->MemberCall("ReceiveServerTurns",
                    std::vector<Value>{net::JsonCodec::Decode(R"({"NetGroup":[{"timeMs":99000,"turn":1}]})")});
  ASSERT_EQ(BattleFieldAccess::Queue(*battle).size(), 1u);
  scene->MemberCall("CreateActors", std::vector<Value>{net::JsonCodec::Decode(
                                        R"({"leftActors":[{"charId":1001,"position":1,"hp":300,"maxHp":1000,)"
                                        R"("rage":100}],"rightActorCount":0})")});
  EXPECT_TRUE(BattleFieldAccess::Queue(*battle).empty());
  EXPECT_EQ(R(known)->GetInt("hp", 0), 300);
  EXPECT_EQ(R(known)->GetInt("rage", 0), 100);
}

// A boss warning shown under the tutorial sits behind it, so the tutorial keeps the touches.
TEST_F(BattleHudTest, ABossWarningUnderTheTutorialStaysBehindIt) {
  auto* scene = BeginScene(Team({}), Team({}));
  BattleField* field = BattleFieldAccess::Of(scene);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer), nullptr);
  Frame();
  // The guide is shown first, since the warning chooses its depth by whether the tutorial is up.
  field->ShowBossWarning();
  engine::GameObject* warning = BattleFieldAccess::WaveEffect(*field);
  ASSERT_NE(warning, nullptr);
  EXPECT_FLOAT_EQ(warning->localPosition().z, 100);
  // The warning may have no collider; if it has one it must be off, so that it takes no touches
  // from the tutorial.
  if (auto* box = warning->GetComponent<engine::ui::BoxCollider>()) {
    EXPECT_FALSE(box->enabled());
  }
}

// A skill's effect starts from where its attacker stands (its stored place and depth scale: mid-walk its object is
// elsewhere); a flying skill's record of several targets is divided into one timed record per target with a fighter,
// and is done even when none of them has one; the camera focus runs the layers' own tweens of the template.
TEST_F(BattleHudTest, EffectsStartFromTheAttackersPlaceFlyingHitsDivideAndTheCameraRunsItsLayersTweens) {
  // The poisoned arrow flies: 1200 units a second, stopping 80 short, launched 0.3 s into the attack.
  auto& global = app::QoMain::gGlobal();
  ui::QoScirptBehaviour* scene = OpenScene();
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  auto* attacker = MakeFighter(Record(R"({"charId":1001,"position":2,"hp":900,"maxHp":1000})"));
  auto* near = MakeFighter(Record(R"({"charId":2001,"position":11,"hp":900,"maxHp":1000})"));
  auto* far = MakeFighter(Record(R"({"charId":2001,"position":14,"hp":900,"maxHp":1000})"));
  ASSERT_TRUE(attacker && near && far);
  // Puts the three fighters at their home places and stores them; the distances below are measured
  // between these places.
  for (auto* f : {attacker, near, far}) Call(f, "BattleActor.PlaceAtEntry", {Value(false)});
  BattleFieldAccess::Place(*battle, 2, attacker->gameObject());
  BattleFieldAccess::Place(*battle, 11, near->gameObject());
  BattleFieldAccess::Place(*battle, 14, far->gameObject());

  // Placement: from the stored place, scaled by the stored depth scale.
  const engine::Vector3 place = attacker->gameObject()->localPosition();
  const float depth = attacker->GetFloat(std::string(fighter::kDepthScale), 0);
  ASSERT_GT(depth, 0);
  // Moves the object but not the stored place. An effect that used the object's position would be
  // off by 300 and 80.
  attacker->gameObject()->SetLocalPosition(place + engine::Vector3{300, 80, 0});
  battle->AddSkillEffect("Effect/hitSpark", 0, attacker->gameObject(), {}, 0);
  engine::GameObject* layerOfEffects = scene->gameObject()->FindChild("Fighters");
  ASSERT_NE(layerOfEffects, nullptr);
  engine::GameObject* effect = nullptr;
  // The created object may carry more than the effect's name, so it is matched by the beginning.
  for (auto* child : layerOfEffects->children())
    if (child->name().starts_with("Effect/hitSpark")) effect = child;
  ASSERT_NE(effect, nullptr);
  const auto* look = effect->GetComponent<ui::AnimationPerfabScript>();
  ASSERT_NE(look, nullptr);
  // The expected place is the stored one plus the offset from the effect's own script, and the
  // scale is that script's scale times the attacker's depth scale.
  EXPECT_NEAR(effect->localPosition().x, place.x + look->offset.x, 0.01f);
  EXPECT_NEAR(effect->localPosition().y, place.y + look->offset.y, 0.01f);
  EXPECT_NEAR(effect->localScale().x, look->scale * depth, 0.001f);
  attacker->gameObject()->SetLocalPosition(place);

  // Division.
  auto& queue = BattleFieldAccess::Queue(*battle);
  queue.clear();
  // Targets, amounts and kinds are parallel lists, one entry per target. There is only one rage
  // change, and it goes with the first of the divided records.
  SceneRecord record;
  record.skillId = 9007;
  record.numberTargets = {11, 14};
  record.numberAmounts = {-100, -200};
  record.numberKinds = {1, 4};
  record.rageChanges = {5};
  const float clock = global.GetFloat(std::string(game::battle::keys::kBattleClock), 0);
  ASSERT_TRUE(battle->DivBattleTurnInfo(attacker->gameObject(), record, 2));
  ASSERT_EQ(queue.size(), 2u);
  auto distance = [&](ui::QoScirptBehaviour* target) {
    const engine::Vector3 d = target->gameObject()->localPosition() - place;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  };
  const ui::QoScirptBehaviour* targets[] = {near, far};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // For a target 680 units away the flight covers 680 - 80 = 600 units in 600 / 1200 = 0.5 s, so
    // with the launch the hit is due 0.8 s after the clock. The clock is in seconds and dueTime in
    // milliseconds, hence the factor 1000.
    const float due = clock + 0.3f + (distance(const_cast<ui::QoScirptBehaviour*>(targets[i])) - 80) / 1200;
    EXPECT_NEAR(static_cast<double>(queue[i].dueTime), due * 1000, 1.5);
    EXPECT_EQ(queue[i].numberTargets, std::vector<int64_t>{record.numberTargets[i]});
    EXPECT_EQ(queue[i].numberAmounts, std::vector<int64_t>{record.numberAmounts[i]});
    EXPECT_EQ(queue[i].rageChanges.size(), i == 0 ? 1u : 0u);
  }
  queue.clear();
  SceneRecord lost = record;
  lost.numberTargets = {12, 13};  // no fighters there
  EXPECT_TRUE(battle->DivBattleTurnInfo(attacker->gameObject(), lost, 2)) << "done, not played whole";
  EXPECT_TRUE(queue.empty());
  // A single target is not divided: the call returns false, queues nothing of its own and writes
  // the due time into the record it was given. At 680 units that would be 0.5 s after the clock.
  SceneRecord single = record;
  single.numberTargets = {11};
  single.numberAmounts = {-100};
  single.numberKinds = {1};
  EXPECT_FALSE(battle->DivBattleTurnInfo(attacker->gameObject(), single, 5)) << "one target plays as one";
  EXPECT_NEAR(static_cast<double>(single.dueTime), (clock + (distance(near) - 80) / 1200) * 1000, 1.5)
      << "type 5 adds no launch time";

  // The camera: the layers' own tweens, over the durations the template gives them.
  engine::GameObject* map = scene->gameObject()->FindChild("Map");
  ASSERT_NE(map, nullptr);
  auto* mapMove = map->GetComponent<engine::ui::TweenPosition>();
  auto* fieldScale = layerOfEffects->GetComponent<engine::ui::TweenScale>();
  ASSERT_TRUE(mapMove && fieldScale);
  mapMove->duration = 0.6f;
  // The tweens' times below hold only at normal speed, so the time scale is set here.
  engine::Time::SetTimeScale(1);
  battle->FocusCamera(near->gameObject(), true);
  EXPECT_FLOAT_EQ(mapMove->duration, 0.6f);
  EXPECT_TRUE(mapMove->enabled());
  EXPECT_FLOAT_EQ(fieldScale->to.x, 1.3f);
  // 0.4 s is inside the 0.6 s of the tween and 0.4 + 0.3 = 0.7 s is past it. Together the two
  // checks bound the duration from both sides.
  Seconds(0.4, 0.05);
  EXPECT_TRUE(mapMove->enabled()) << "still moving at 0.4 s";
  Seconds(0.3, 0.05);
  EXPECT_FALSE(mapMove->enabled());
  const engine::Vector3 focused = map->localPosition();
  // Without a target the camera goes home: the map to x 0 and the fighters' layer to scale 1,
  // starting from where they are now so that the picture does not jump.
  battle->FocusCamera(nullptr, false);
  EXPECT_FLOAT_EQ(mapMove->from.x, focused.x) << "back from where it is";
  Seconds(0.7, 0.05);
  EXPECT_NEAR(map->localPosition().x, 0, 0.01f);
  EXPECT_NEAR(layerOfEffects->localScale().x, 1, 0.001f);
}

// An ultimate cast on auto turns its own icon to the used look half a second into its start; a combination's intro
// takes the caster's ready flag and the glow its record carries, and a glowing caster goes to its intro at once.
TEST_F(BattleHudTest, AnUltimateOnAutoMarksItsIconUsedAndACombinationTakesItsCastersGlow) {
  ui::QoScirptBehaviour* scene = OpenScene();
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  const Value record = Record(R"({"charId":1001,"position":2,"hp":900,"maxHp":1000,"rage":100})");
  auto* attacker = MakeFighter(record);
  ASSERT_NE(attacker, nullptr);
  auto* icon = Icon(record, Team({record}));
  ASSERT_NE(icon, nullptr);
  attacker->SetObject(std::string(fighter::kPartnerIcon), Value::Weak(icon));
  BattleFieldAccess::Place(*battle, 2, attacker->gameObject());
  // Performing an action needs both the fighter placed above and the record stored here for
  // position 2.
  BattleFieldAccess::Remember(*battle, 2, record);
  app::QoMain::gGlobal().SetInt(game::battle::keys::kAutoBattle, 1);

  SceneRecord ultimate;
  ultimate.actorPosition = 2;
  ultimate.skillId = 9101;
  EXPECT_FALSE(battle->PerformTurnInfo(ultimate));
  // The cast is under way but the icon still has its old look; the pending mark is what brings the
  // used look later, without a tap.
  EXPECT_EQ(ultimate.ultimatePending, 1);
  auto* look = Panel<OneBattlePartnerIcon>(icon);
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->usedEffect(), nullptr);
  Seconds(0.6, 0.05);
  EXPECT_NE(look->usedEffect(), nullptr) << "the used look half a second later";

  auto* glow = engine::GameObject::Create("Glow", field);
  const engine::Handle<engine::GameObject> glowHandle(glow);
  // The record refers to the glow weakly, and the handle above shows whether the intro really
  // destroyed the object.
  net::AsRecord(record)->SetObject(game::battle::keys::kComboGlow, Value::Weak(glow));
  attacker->SetBool(std::string(fighter::kComboReady), true);
  SceneRecord combo;
  combo.actorPosition = 2;
  combo.skillId = 9201;
  EXPECT_FALSE(battle->PerformTurnInfo(combo));
  EXPECT_EQ(combo.step, step::kComboPortraits) << "no pause on auto for a glowing caster";
  EXPECT_FALSE(attacker->GetBool(std::string(fighter::kComboReady), true));
  Frame();
  EXPECT_EQ(glowHandle.Get(), nullptr);
  // The glow was used up by the record before, so the same cast now has to take the longer way
  // through the intro step.
  SceneRecord again;
  again.actorPosition = 2;
  again.skillId = 9201;
  EXPECT_FALSE(battle->PerformTurnInfo(again));
  EXPECT_EQ(again.step, step::kComboIntro) << "without a glow an own combination on auto pauses first";
  app::QoMain::gGlobal().SetInt(game::battle::keys::kAutoBattle, 0);
}

// A skill that goes to its target stops short of the target's home place by its range times the attacker's scale,
// also while the target's object is elsewhere.
TEST_F(BattleHudTest, AnApproachGoesToTheTargetsHomePlaceShortOfItsRange) {
  ui::QoScirptBehaviour* scene = OpenScene();
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  auto* attacker = MakeFighter(Record(R"({"charId":1001,"position":2,"hp":900,"maxHp":1000})"));
  auto* target = MakeFighter(Record(R"({"charId":2001,"position":11,"hp":900,"maxHp":1000})"));
  ASSERT_TRUE(attacker && target);
  for (auto* f : {attacker, target}) Call(f, "BattleActor.PlaceAtEntry", {Value(false)});
  BattleFieldAccess::Place(*battle, 2, attacker->gameObject());
  BattleFieldAccess::Place(*battle, 11, target->gameObject());
  BattleFieldAccess::Remember(*battle, 2, Record(R"({"charId":1001,"position":2})"));
  const engine::Vector3 home = HomePlace(11);
  // The target's object is moved away from home, so a walk that aimed at the object would end 200
  // units to the left and 40 higher.
  target->gameObject()->SetLocalPosition(home + engine::Vector3{-200, 40, 0});
  SceneRecord record;
  record.step = step::kApproach;
  record.actorPosition = 2;
  record.skillId = 9004;  // the double slash: to the target, range 110
  record.numberTargets = {11};
  EXPECT_FALSE(battle->PerformTurnInfo(record));
  EXPECT_EQ(record.step, step::kAttack);
  auto* walk = attacker->gameObject()->GetComponent<engine::ui::TweenPosition>();
  ASSERT_NE(walk, nullptr);
  // The range shrinks with the attacker: at a scale of 0.9 it would stop 110 * 0.9 = 99 units
  // short. The attacker comes from the left, so the distance is taken off the target's x.
  const float r = 110 * attacker->gameObject()->localScale().y;
  EXPECT_NEAR(walk->to.x, home.x - r, 0.01f);
  EXPECT_NEAR(walk->to.y, home.y - 5, 0.01f);
  EXPECT_NEAR(walk->to.z, home.z - 5, 0.01f);
  EXPECT_NEAR(walk->duration, 0.3f, 0.001f);
}

// Each target of a hit takes the hurt of its own place in the skill's hurt list (a knock-down for the first, a
// knock-up for the second here); a new action's total replaces the one still shown.
TEST_F(BattleHudTest, EachTargetTakesItsOwnHurtAndANewActionReplacesTheTotal) {
  // The sweep with hurt codes: 1 (down) for the first target, 20 (up) for the second.
  std::string& skills = tables.files["ST_Skill"];
  // Adds a column to the table's text: its name in the header, 1|20 in the row of skill 9002 and
  // an empty cell in the other rows, so that every row keeps the same number of cells. Empty lines
  // are dropped.
  std::string out;
  size_t at = 0;
  for (size_t line = 0; at < skills.size(); ++line) {
    size_t end = skills.find('\n', at);
    // The last line may have no line break; it then ends with the text, and at = end + 1 stops the
    // loop.
    if (end == std::string::npos) end = skills.size();
    std::string row = skills.substr(at, end - at);
    if (!row.empty()) out += row + (line == 0 ? ",EffectHurtAni" : row.starts_with("9002,") ? ",1|20" : ",") + "\n";
    at = end + 1;
  }
  skills = out;
  // The table is read again before the scene opens, so that the skill's hurt list is there for the
  // hits.
  app::QoMain::gGlobal().loadCsv("ST_Skill", "id");

  ui::QoScirptBehaviour* scene = OpenScene();
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  auto* first = MakeFighter(Record(R"({"charId":2001,"position":11,"hp":900,"maxHp":1000})"));
  auto* second = MakeFighter(Record(R"({"charId":2001,"position":12,"hp":900,"maxHp":1000})"));
  ASSERT_TRUE(first && second);
  BattleFieldAccess::Place(*battle, 11, first->gameObject());
  BattleFieldAccess::Place(*battle, 12, second->gameObject());
  // A fresh record for each action, since performing one moves its step on and a used record could
  // not play the same hits again.
  auto hits = [] {
    SceneRecord record;
    record.step = step::kHits;
    record.skillId = 9002;
    record.numberTargets = {11, 12};
    record.numberAmounts = {-100, -100};
    record.numberKinds = {1, 1};
    return record;
  };
  SceneRecord sweep = hits();
  EXPECT_FALSE(battle->PerformTurnInfo(sweep));
  // The first target's code 1 gives the lying animation. The second target's code 20 gives the
  // wound animation, and the tween on its holder lifts it.
  EXPECT_EQ(Actor(first)->CurrentAnimation(), "down");
  EXPECT_EQ(Actor(second)->CurrentAnimation(), "wound");
  auto* holder = Actor(second)->ListItem<engine::GameObject>(Actor(second)->gameObjects, 0);
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetComponent<engine::ui::TweenPosition>(), nullptr) << "knocked up";

  // Finds the totals by a part of their name. One already marked for destruction does not count,
  // as it may stay in the tree until the frame ends.
  auto totals = [&] {
    std::vector<engine::GameObject*> found;
    for (auto* child : scene->gameObject()->children())
      if (child->name().find("StatBar") != std::string::npos && !child->destroying()) found.push_back(child);
    return found;
  };
  const auto before = totals();
  ASSERT_EQ(before.size(), 1u);
  SceneRecord next = hits();
  EXPECT_FALSE(battle->PerformTurnInfo(next));
  Frame();
  const auto after = totals();
  ASSERT_EQ(after.size(), 1u) << "one total at a time";
  EXPECT_NE(after[0], before[0]);
}

// The level digits of the victory's experience row are laid out side by side, one sprite per digit.
TEST_F(BattleHudTest, TheLevelDigitsAreLaidOutOnePerDigit) {
  ui::QoScirptBehaviour* scene = OpenScene();
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  engine::GameObject* digits = scene->gameObject()->FindChild("VictoryWindow/Exp/Level");
  ASSERT_NE(digits, nullptr);
  // The row must have more sprites than 47 has digits, so that the test also sees the spare ones
  // hidden.
  ASSERT_GE(digits->childCount(), 3u);
  // All digits start on the same spot, so the order checked at the end can come only from a new
  // layout by SetLevelDigits.
  for (engine::GameObject* child : digits->children()) child->SetLocalPosition({0, 0, 0});
  battle->SetLevelDigits(47);
  std::vector<std::string> shown;
  for (engine::GameObject* child : digits->children())
    if (child->activeSelf()) shown.push_back(child->GetComponent<engine::ui::UISprite>()->spriteName());
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "7"}));
  EXPECT_LT(digits->GetChild(0)->localPosition().x, digits->GetChild(1)->localPosition().x) << "laid out again";
}

// Every effect the fight names, by itself or through its message keys, is in the content the client downloads.
TEST_F(BattleHudTest, EveryFixedEffectOfTheFightLoads) {
  std::vector<std::string> names = {"UIEffect_BiShaUsed", "UIEffect_RpMax", "bisha.P",      "HETIJI-fd-eff",
                                    "bisha-eff",          "bisha_action",   "Battle-win.P", "UIEffect_Hetijimap"};
  for (const char* key :
       {"msgReadyGoEffect", "msgFinishEffect", "msgBossWarningEffect", "msgUltimateOnFighter", "msgHpChangeEffect",
        "msgRageEffect", "msgComboEnergyEffect", "MSG_BATTLE_LIE_EFFECT", "MSG_BATTLE_MOVE_DUST"})
    names.push_back(app::QoMain::gGlobal().GetMsg(key));
  // EXPECT lets the loop run on, so one run reports each effect that does not load, with its name
  // in the trace.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::GameObject* effect = boot::QoResourceManager::LoadEffect(name, field, {0, 0, 0});
    EXPECT_NE(effect, nullptr);
    if (effect) engine::Destroy(effect);
  }
}

// A killing hit whose number and fall come after its record has ended (and the fighter has left the field's map)
// still reaches the fighter: the last HP goes and it falls.
TEST_F(BattleHudTest, AFallShownAfterItsRecordEndedStillReachesTheFighter) {
  ui::QoScirptBehaviour* scene = OpenScene();
  BattleField* battle = BattleFieldAccess::Of(scene);
  ASSERT_NE(battle, nullptr);
  // The fighter has exactly as much HP as the hit takes, 100 - 100 = 0.
  const Value record = Record(R"({"charId":2001,"position":11,"hp":100,"maxHp":1000})");
  auto* target = MakeFighter(record);
  ASSERT_NE(target, nullptr);
  BattleFieldAccess::Place(*battle, 11, target->gameObject());
  SceneRecord hit;
  hit.step = step::kHits;
  hit.skillId = 9002;  // two hurt times, one hurt effect: the number comes a frame later
  hit.numberTargets = {11};
  hit.numberAmounts = {-100};
  // The kind is a set of bits: 1 | 2 = 3, the ordinary hit of the other tests with one more bit
  // added.
  hit.numberKinds = {1 | 2};
  EXPECT_FALSE(battle->PerformTurnInfo(hit));
  EXPECT_TRUE(battle->PerformTurnInfo(hit)) << "the buffs' step ends the record";
  // The fighter has left the map before its number is due, so the late number and the fall cannot
  // look it up by position any more.
  EXPECT_EQ(battle->actorsByPos().count(11), 0u);
  // Started only now, so that it holds just what the late number and the fall write.
  core::LogSink::Capture log;
  Seconds(0.2, 0.05);
  EXPECT_EQ(net::AsRecord(record)->GetInt(game::battle::keys::kHp, -1), 0);
  EXPECT_TRUE(target->GetBool(std::string(fighter::kDead), false));
  EXPECT_FALSE(log.Contains("can't find"));
}

// ---- screenshots ----

class BattleScreenshotTest : public BattleHudTest {
 protected:
  // Builds a real picture for the tests: an offscreen target of 960 by 640 and a UI system that
  // draws the engine's objects into it. EXPECT is used because ASSERT cannot be used in a
  // constructor.
  BattleScreenshotTest() {
    auto backend = engine::render::OffscreenBackend::Create(960, 640);
    EXPECT_TRUE(backend.ok());
    screen = std::move(backend).value();
    system = std::make_unique<engine::ui::UiSystem>(*engine, *screen);
    root = engine::GameObject::Find(app::SceneName::kLoginUIRoot);
    root->AddComponent<engine::ui::UIRoot>();
    // The session object's picture loader, as the client's: the general's head picture.
    game::home::HomeServices::Instance().callNetwork = [](std::string_view op, std::vector<Value> args) {
      // Only the head picture request is served, and only with both arguments, the general's id
      // and the texture to fill. Other requests pass without effect.
      if (op != "LoadPartnerImage" || args.size() < 2) return;
      if (auto* texture = args[1].ObjectAs<engine::ui::UITexture>())
        boot::QoResourceManager::LoadImage("CharHead", "head" + std::to_string(args[0].ToInt32().value_or(0)) + ".png",
                                           texture);
    };
  }
  // The UI system was given the engine and the screen, so it is destroyed while both still exist.
  ~BattleScreenshotTest() override { system.reset(); }
  void Shot(const std::string& name) {
    // One frame first, so that changes made just before the shot are in the picture.
    Frame();
    engine::ui::testing::SaveScreenshot(*screen, name);
  }
  // The field with six fighters a side at home, their HUD icons, and the map.
  ui::QoScirptBehaviour* Field(std::vector<ui::QoScirptBehaviour*>& fighters) {
    auto* scene = ui::QoScirptBehaviour::NewInstance("PanelBattle", root);
    Frame();
    // Turns the fixture's field and layer to this scene, so that the helpers used from here on
    // build inside it.
    field = scene->gameObject();
    layer = field->FindChild("Fighters");
    boot::QoResourceManager::LoadImage("BattleMap", "battlemap1.png",
                                       field->FindChild("Map")->GetComponent<engine::ui::UITexture>());
    const int own[] = {1001, 1002, 1003, 1004, 1023, 1001};
    Value team = Value::MakeList();
    for (int i = 0; i < 6; ++i) {
      // The values are spread so that the bars differ: hp runs from 600 to 950 and rage from 20 to
      // 95, except for the third general, whose rage is 100 so that one icon shows its ready look.
      Value r = Record(R"({"charId":)" + std::to_string(own[i]) + R"(,"position":)" + std::to_string(i + 1) +
                       R"(,"hp":)" + std::to_string(600 + 70 * i) + R"(,"maxHp":1000,"rage":)" +
                       std::to_string(i == 2 ? 100 : 20 + 15 * i) + R"(,"level":)" + std::to_string(20 + i) +
                       R"(,"quality":)" + std::to_string(2 + 2 * i) + R"(,"starValue":)" +
                       std::to_string(10000 * (i + 1)) + "}");
      team.AsList().push_back(r);
      fighters.push_back(MakeFighter(r));
    }
    for (int i = 0; i < 6; ++i)
      fighters.push_back(MakeFighter(Record(R"({"charId":2001,"position":)" + std::to_string(11 + i) + R"(,"hp":)" +
                                            std::to_string(900 - 120 * i) + R"(,"maxHp":1000})")));
    auto* icons = field->FindChild("Bottom/Icons");
    // The icons come after the whole team is built, since each one is given the complete list. The
    // grid is laid out once all six are in it.
    for (const Value& r : team.AsList()) {
      auto* icon = ui::QoScirptBehaviour::NewInstance("OneBattlePartnerIcon", icons);
      Frame();
      icon->MemberCall("SetPartner", std::vector<Value>{r, team});
    }
    icons->GetComponent<engine::ui::UIGrid>()->Reposition();
    for (auto* f : fighters) {
      f->MemberCall("BattleActor.PlaceAtEntry", std::vector<Value>{Value(false)});
      f->MemberCall("BattleActor.LayBarOnGround");
      f->MemberCall("SetCurAniType", std::vector<Value>{Value(1)});
    }
    auto label = [&](const char* path, const char* text) {
      field->FindChild(path)->GetComponent<engine::ui::UILabel>()->SetText(text);
    };
    label("Top/Sides/Left/Name", "曹操");
    label("Top/Sides/Right/Name", "黄巾前军");
    app::Global::ShowDigitSprites(field->FindChild("Top/Sides/Left/Level/Digits"), 35, 0);
    app::Global::ShowDigitSprites(field->FindChild("Top/Sides/Right/Level/Digits"), 25, 0);
    label("Top/Turn/TurnText", "3/30");
    label("Top/Turn/WaveText", "1/3");
    app::QoMain::gGlobal().LocalizeLabels(field, true);
    boot::QoResourceManager::LoadImage("CharHead", "head1003.png",
                                       field->FindChild("Top/Sides/Left/Head")->GetComponent<engine::ui::UITexture>());
    boot::QoResourceManager::LoadImage("CharHead", "head1002.png",
                                       field->FindChild("Top/Sides/Right/Head")->GetComponent<engine::ui::UITexture>());
    Seconds(0.3);
    return scene;
  }
  // The screen is declared before the UI system, which keeps a reference to it; members are
  // destroyed in reverse order, so the system would go first here too.
  std::unique_ptr<engine::render::OffscreenBackend> screen;
  std::unique_ptr<engine::ui::UiSystem> system;
  engine::GameObject* root = nullptr;
};

TEST_F(BattleScreenshotTest, FightCutInVictoryDefeatAndLoading) {
  std::vector<ui::QoScirptBehaviour*> fighters;
  // The list is filled in order: indices 0 to 5 are the player's positions 1 to 6 and indices 6 to
  // 11 the enemy's positions 11 to 16, so fighters[7] stands at 12.
  auto* scene = Field(fighters);
  // Mid-fight: one attacks, two take hits (one critical, on a shield), one heals, one falls, one knocked down.
  fighters[0]->MemberCall("SetCurAniType", std::vector<Value>{Value(aniKind::kAttack)});
  // The shield is given before the hit, so the damage meets it.
  fighters[7]->MemberCall("BattleActor.ChangeShield", std::vector<Value>{Value(100)});
  fighters[7]->MemberCall("BattleActor.ChangeHp",
                          std::vector<Value>{Value(-348), Value(true), Value(false), Value(false), Value(false)});
  fighters[8]->MemberCall("BattleActor.ChangeHp",
                          std::vector<Value>{Value(-125), Value(false), Value(false), Value(false), Value(false)});
  fighters[8]->MemberCall("BattleActor.PlayHurt", std::vector<Value>{Value(0)});
  fighters[3]->MemberCall("BattleActor.ChangeHp",
                          std::vector<Value>{Value(260), Value(false), Value(false), Value(false), Value(false)});
  fighters[10]->MemberCall("BattleActor.PlayHurt", std::vector<Value>{Value(1)});
  fighters[11]->MemberCall("BattleActor.ShowValuePopup", std::vector<Value>{Value(-1520), Value(true)});
  fighters[9]->MemberCall("BattleActor.AddBuff", std::vector<Value>{Value(50101), Value(false), Value(1.0f)});
  // Short enough to catch the attack, the hurts and the numbers while they are still moving.
  Seconds(0.25);
  Shot("battle_mid_fight.png");

  // The ultimate's cut-in over the field.
  auto* special =
      ui::QoScirptBehaviour::NewInstance("PanelSpecialSkillCutIn", scene->gameObject()->FindChild("CutIns"));
  special->MemberCall("SetData", std::vector<Value>{Value(9101), Value("char1001.png"), Value(false), Value(1001)});
  Seconds(0.4);
  Shot("battle_cut_in.png");
  // Each cut-in is removed before the next picture, so that it does not show up there.
  engine::Destroy(special->gameObject());
  Frame();

  // A combination skill: its backdrop over the map, the two casters' heads cut in over the field.
  auto* backdrop = scene->gameObject()->FindChild("ComboBack");
  ASSERT_NE(backdrop, nullptr);
  backdrop->SetActive(true);
  boot::QoResourceManager::LoadImage("BattleMap", "BattleMap_HeTiJiBg.jpg",
                                     backdrop->FindChild("Picture")->GetComponent<engine::ui::UITexture>());
  auto* combo = ui::QoScirptBehaviour::NewInstance("PanelComboSkillCutIn", scene->gameObject()->FindChild("CutIns"));
  ASSERT_NE(combo, nullptr);
  Frame();
  combo->MemberCall("SetData", std::vector<Value>{Value(1001), Value(1002), Value(0)});
  Seconds(0.4);
  Shot("battle_combination.png");
  engine::Destroy(combo->gameObject());
  backdrop->SetActive(false);
  Frame();

  // Victory: three stars, gains and one experience row per general.
  auto* victory = scene->gameObject()->FindChild("VictoryWindow");
  victory->SetActive(true);
  victory->FindChild("Gain1/Amount")->GetComponent<engine::ui::UILabel>()->SetText("500");
  victory->FindChild("Gain2/Amount")->GetComponent<engine::ui::UILabel>()->SetText("60");
  auto* exp = victory->FindChild("ExpGrid");
  // Five rows for the first five generals, whose records are read back from their fighters; the
  // second row has the level-up text.
  for (int i = 0; i < 5; ++i) {
    auto* row = ui::QoScirptBehaviour::NewInstance("OneBattlePartnerWin", exp);
    Frame();
    row->MemberCall("SetExpText", std::vector<Value>{Value(i == 1 ? "[FFAE00]Level Up↑ [-]" : "EXP +120"), Value(120)});
    row->MemberCall("SetPartner",
                    std::vector<Value>{fighters[static_cast<size_t>(i)]->GetObject(std::string(fighter::kRecord))});
  }
  exp->SetLocalPosition({-220, -21, -1});
  exp->GetComponent<engine::ui::UIGrid>()->Reposition();
  Seconds(0.3);
  Shot("battle_victory.png");
  // The victory window is hidden because the defeat is shown in the same scene and would lie over
  // it.
  victory->SetActive(false);

  // Defeat.
  scene->gameObject()->FindChild("DefeatWindow")->SetActive(true);
  Seconds(0.2);
  Shot("battle_defeat.png");
  engine::Destroy(scene->gameObject());
  Frame();

  // Loading: the stage loading screen, its bar moved by the load's steps.
  boot::RegisterLoginPanels();
  auto* loading = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattleLoading", root, {0, 0, -5000});
  ASSERT_NE(loading, nullptr);
  loading->MemberCall("AddProgress", std::vector<Value>{Value(0.6f)});
  // Its pictures come from the image server on the road; here the battle map stands behind the bar.
  if (auto* background = loading->gameObject()->GetComponentInChildren<engine::ui::UITexture>(true))
    boot::QoResourceManager::LoadImage("BattleMap", "battlemap1.png", background);
  // The bar moves towards its new value of 0.6, so it gets a second to arrive before the shot.
  Seconds(1.0);
  Shot("battle_loading.png");
}

}  // namespace
}  // namespace battlehud
