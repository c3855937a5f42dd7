// The battle scene panel headless on a manual clock: speeds, skip rules, the staged loading, one fight played from
// the engine's flushed groups and from a defending viewer's mirrored server messages, and how a fight ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "boot/SkeletonRenderer.h"
#include "core/Clock.h"
#include "core/Json.h"
#include "engine/ClassRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleServer.h"
#include "game/battle/FightDocument.h"
#include "game/battle/scene/BattleField.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/RealTimeAnimation.h"

namespace game::battle::scene {
namespace {

using core::Value;

using testfiles::ReadFile;

// The scene's template: the widgets the scene reaches by path.
constexpr const char* kSceneTemplate = R"({"root": {"name": "BattleField", "components": [
    {"type": "QoScirptBehaviour", "scriptFileName": "BattleField", "scriptUpdateFPS": 30}],
  "children": [
    {"name": "Map", "components": [{"type": "UITexture", "width": 960, "height": 640}]},
    {"name": "Fighters"},
    {"name": "Top", "children": [
      {"name": "Turn", "children": [
        {"name": "TurnText", "components": [{"type": "UILabel", "text": ""}]},
        {"name": "WaveText", "components": [{"type": "UILabel", "text": ""}]}]},
      {"name": "LeaveButton"}]},
    {"name": "Bottom", "children": [
      {"name": "Icons", "components": [{"type": "UIGrid"}]},
      {"name": "SpeedButton", "children": [{"name": "Label", "components": [{"type": "UILabel", "text": ""}]}]},
      {"name": "AutoButton"},
      {"name": "SkipButton", "children": [{"name": "Countdown", "components": [{"type": "UILabel", "text": ""}]},
        {"name": "Restricted", "active": false}]}]},
    {"name": "Cover", "components": [{"type": "Panel", "alpha": 0}]},
    {"name": "VictoryWindow", "active": false, "children": [{"name": "Hint"}]},
    {"name": "DefeatWindow", "active": false}]}})";

// The scene reaches the engine, the network and the tips through hooks in one shared services
// object. The fixture swaps in recorders that note the calls, so no engine runs behind the scene
// and a test decides itself what the scene is fed.
class BattleFieldTest : public ui::test::UiFixture {
 protected:
  BattleFieldTest() {
    // The class must be known by name before the template, which names BattleField as its script,
    // can be shown.
    RegisterBattleField();
    const std::filesystem::path folder = std::filesystem::path(QO_SOURCE_DIR) / "content/packages/Csv/tables";
    for (const char* table : {"ST_Char", "ST_Skill", "ST_Buff", "ST_Battle", "ST_HeTiJi"}) {
      // The text is put in place under the table's bare name before loadCsv asks for it by that
      // name.
      tables.files[table] = ReadFile(folder / (std::string(table) + ".csv"));
      ui::GlobalStore().loadCsv(table, "id");
    }
    tables.files["ST_Exp"] = ReadFile(folder / "ST_Exp.csv");
    // This table is loaded with two key columns, lv and isChar, where the others use id alone.
    ui::GlobalStore().loadCsv("ST_Exp", "lv", "isChar");
    AddTemplate("PanelBattle", kSceneTemplate);
    auto& services = BattleFieldServices::Instance();
    // Copied before the hooks are replaced. The new hooks capture this fixture, so the destructor
    // must put the old ones back before another test uses the shared object.
    saved_ = services;
    services.callEngine = [this](std::string_view member, std::vector<Value>) {
      engineCalls.emplace_back(member);
      return Value();
    };
    services.callNetwork = [this](std::string_view op, std::vector<Value>) { networkCalls.emplace_back(op); };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    // The store is shared as well; a guide left active there would change the skip and share rules
    // the tests count on.
    ui::GlobalStore().SetInt("guideActive", 0);
  }
  ~BattleFieldTest() override { BattleFieldServices::Instance() = saved_; }

  // Gives the open battle panel, or shows it first. Calling it again in a loop therefore returns
  // the same scene with the state of the round before, unless the panel was closed in between.
  // Null means the panel, its instance or its type was not found, so callers assert on it before
  // use.
  BattleField* Scene() {
    auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelBattle");
    if (!behaviour)
      behaviour = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", engine::GameObject::Find("QoMain"));
    if (!behaviour || !behaviour->instanceHelper()) return nullptr;
    auto* native = dynamic_cast<ui::NativePanelInstance*>(behaviour->instanceHelper()->instance());
    return native ? dynamic_cast<BattleField*>(&native->panel()) : nullptr;
  }
  // Frames until the condition holds (true) or the seconds are spent (false).
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    // The condition is checked before each frame and once more after the last one, so a state
    // reached in the final frame still counts. Five seconds are about 150 frames.
    for (double t = 0; t < seconds; t += 1.0 / 30) {
      if (done()) return true;
      Frame(1.0 / 30);
    }
    return done();
  }

  BattleFieldServices saved_;
  std::vector<std::string> engineCalls, networkCalls, tips;
};

FightInput ThreeWaves() {
  // EXPECT is used here because ASSERT can't be used in a function that returns a value.
  auto input = ReadFight(ReadFile(std::string(QO_SOURCE_DIR) + "/tests/game/battle/data/three_waves.json"));
  EXPECT_TRUE(input.ok()) << input.error();
  return input.ok() ? std::move(input.value()) : FightInput{};
}

// Builds the list of records the scene takes. Mirrored, a fighter goes to the same slot of the
// other side, so position 1 becomes 11, which is how a server describes a fight to a defending
// viewer.
Value Group(const std::vector<Actor>& actors, bool mirrored = false) {
  Value list = Value::MakeList();
  for (const Actor& actor : actors) {
    Value record = BattleServer::ActorToValue(actor);
    if (mirrored) record.AsMap().Set(keys::kPosition, Value(MirrorPosition(actor.position)));
    list.AsList().push_back(record);
  }
  return list;
}

// A missing key and a value without an integer form both give -1, so a record without a kind does
// not pass for a new wave.
int64_t IntOf(const Value& table, const char* key) {
  const Value* v = table.AsMap().Get(core::MapKey(key));
  return v ? v->ToInt64().value_or(-1) : -1;
}

TEST(BattleFieldRules, SpeedLevelsScaleTime) {
  struct Case {
    int64_t level;
    float factor;
    std::optional<float> scale;
  };
  // The levels 1 to 3 give 0.9, 1.1 and 2.0, multiplied by the factor: level 3 at a factor of 0.5
  // gives 1.0. Levels 0 and 4 have no scale at all, which differs from a scale of 0.
  for (const Case& c :
       {Case{1, 1, 0.9f}, Case{2, 1, 1.1f}, Case{3, 1, 2.0f}, Case{3, 0.5f, 1.0f}, Case{4, 1, {}}, Case{0, 1, {}}}) {
    auto scale = SpeedScale(c.level, c.factor);
    // Compared first, so that both optionals are known to hold a value when they are read below.
    ASSERT_EQ(scale.has_value(), c.scale.has_value()) << c.level;
    if (scale) {
      EXPECT_FLOAT_EQ(*scale, *c.scale) << c.level;
    }
  }
}

TEST(BattleFieldRules, SkipRulesAtTheStart) {
  struct Case {
    const char* what;
    SkipInputs in;
    bool offered;
    float countdown;
  };
  // The starting point is battle 10005 with a wait of 20 seconds; the tweak then changes what a
  // case is about and runs last, so it can override these values.
  auto in = [](int64_t kind, int64_t skip, auto&& tweak) {
    SkipInputs s;
    s.kind = kind;
    s.battleId = 10005;
    s.skipColumn = skip;
    s.skipTime = 20;
    s.mapType = 1;
    tweak(s);
    return s;
  };
  auto none = [](SkipInputs&) {};
  // A countdown of 0 allows the skip at once, 20 is the skip time passed in, and -1000 goes with a
  // skip that is not offered. Skip column 2 with the restriction on needs progress up to the
  // battle itself: progress 10005 for battle 10005 is enough, but the 20 seconds still apply.
  const Case cases[] = {
      {"no skip column", in(kStageKind, 0, none), false, -1000},
      {"stage, switch off, skip count 30", in(kStageKind, 1, none), true, 0},
      {"stage, switch off, no skips left", in(kStageKind, 1, [](SkipInputs& s) { s.skipCount = 0; }), true, 20},
      {"stage, VIP 5", in(kStageKind, 1, [](SkipInputs& s) { s.skipCount = 0, s.vip = 5; }), true, 0},
      {"cleared-only stage not cleared, switch on", in(kStageKind, 2, [](SkipInputs& s) { s.restricted = true; }),
       false, -1000},
      {"cleared-only stage during the tutorial", in(kStageKind, 2, [](SkipInputs& s) { s.tutorial = true; }), false,
       -1000},
      {"cleared-only stage, switch off", in(kStageKind, 2, none), true, 0},
      {"cleared-only stage cleared", in(kStageKind, 2, [](SkipInputs& s) { s.restricted = true, s.progress = 10005; }),
       true, 20},
      {"kind 3 from the level gate", in(3, 1, [](SkipInputs& s) { s.level = 33; }), true, 0},
      {"kind 3 below it", in(3, 1, [](SkipInputs& s) { s.level = 32; }), true, 20},
      {"kind 2 above VIP 4", in(2, 1, [](SkipInputs& s) { s.vip = 5; }), true, 0},
      {"kind 8", in(8, 1, none), true, 0},
      {"kind 1", in(1, 1, none), true, 20},
  };
  for (const Case& c : cases) {
    // The second argument is the level gate for kind 3, and the gate itself counts: level 33 skips
    // at once, level 32 waits.
    SkipRule rule = DecideSkip(c.in, 33);
    EXPECT_EQ(rule.offered, c.offered) << c.what;
    EXPECT_FLOAT_EQ(rule.countdown, c.countdown) << c.what;
  }
}

TEST(BattleFieldRules, PressedSkipRights) {
  struct Case {
    SkipPress press;
    std::string_view refusal;
  };
  auto press = [](int64_t vip, int64_t level, auto&& tweak) {
    SkipPress p;
    p.mapType = 1;
    p.vip = vip;
    p.level = level;
    // Runs after VIP and level are set, so a case can replace them: the map type 3 case passes VIP
    // 20 and then lowers it to 18.
    tweak(p);
    return p;
  };
  auto none = [](SkipPress&) {};
  // The result is the key of the tip to show, and empty means the skip is allowed. VIP 5 or level
  // 50 is enough by itself. Map type 3 refuses VIP 18 although that passes the general gate. Under
  // the restriction the flag and the remaining time are both needed, and a flag without time gets
  // its own message. Kind 1 asks for nothing, even at VIP 0 and level 1.
  const Case cases[] = {
      {press(4, 49, none), "tipSkipNeedsVipOrLevel"},
      {press(5, 49, none), ""},
      {press(4, 50, none), ""},
      {press(20, 80, [](SkipPress& p) { p.mapType = 3, p.vip = 18; }), "tipSkipVipTooLow"},
      {press(20, 80, [](SkipPress& p) { p.restricted = true; }), "tipSkipNoRightNormal"},
      {press(20, 80, [](SkipPress& p) { p.restricted = true, p.normalFlag = 1; }), "tipSkipTimeOverNormal"},
      {press(20, 80, [](SkipPress& p) { p.restricted = true, p.normalFlag = 1, p.normalTimeLeft = 60; }), ""},
      {press(0, 1, [](SkipPress& p) { p.kind = 1; }), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SkipRefusal(c.press), c.refusal) << c.press.vip << "/" << c.press.level;
}

TEST(BattleFieldRules, TheSkipRestrictionMarker) {
  struct Case {
    const char* what;
    SkipMarkerInputs in;
    bool shown;
  };
  auto in = [](int64_t kind, int64_t mapType, bool restricted, int64_t timeLeft, int64_t flag, int64_t vip = 0) {
    SkipMarkerInputs m;
    m.kind = kind, m.curMapType = mapType, m.restricted = restricted, m.timeLeft = timeLeft, m.skipFlag = flag;
    m.vip = vip;
    return m;
  };
  // On map type 3 a stage fight depends on VIP 19 alone. Elsewhere the marker needs the
  // restriction switched on and disappears when time left and flag are both present: 60 seconds
  // with flag 0 still show it. Kinds 1 and 2 do not show it even where a stage fight would.
  const Case cases[] = {
      {"map type 3 below VIP 19", in(kStageKind, 3, false, 0, 0, 18), true},
      {"map type 3 at VIP 19", in(kStageKind, 3, false, 0, 0, 19), false},
      {"map type 3, a watched fight", in(2, 3, false, 0, 0, 0), false},
      {"switch off", in(kStageKind, 1, false, 0, 0), false},
      {"switch on, a server kind", in(1, 1, true, 0, 0), false},
      {"switch on, no privilege", in(kStageKind, 1, true, 0, 1), true},
      {"switch on, privilege without the right", in(kStageKind, 1, true, 60, 0), true},
      {"switch on, privilege and right", in(kStageKind, 2, true, 60, 1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(SkipMarkerShown(c.in), c.shown) << c.what;
}

TEST(BattleFieldRules, PlainServerKinds) {
  for (int64_t kind = 0; kind <= 15; ++kind) {
    // Written out as ranges apart from the function under test. Within 0 to 15 this leaves out 0,
    // 5, 12 and 15.
    const bool plain = (kind >= 1 && kind <= 4) || (kind >= 6 && kind <= 11) || kind == 13 || kind == 14;
    EXPECT_EQ(IsPlainServerKind(kind), plain) << kind;
  }
  EXPECT_FALSE(IsPlainServerKind(kStageKind));
}

// The staged loading of a stage fight: the fighters one per frame, then the entry and, 3.25 s later, play.
TEST_F(BattleFieldTest, AStageFightLoadsItsFightersAndStartsPlaying) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  const FightInput input = ThreeWaves();
  // The own team is handed over before the battle begins, and the same records are then passed
  // again as the left side.
  scene->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
  // Stage 10006 has no opening story line.
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10006, 3, kStageKind, 0, 0);
  // The phase is 0 while loading, 1 at the entry, 2 in play and 3 once the result shows; 4 is the
  // opening line, which this stage skips.
  EXPECT_EQ(scene->scenePhase(), 0);
  // The total, 26900, is taken from the records when the battle begins: no frame has run since, so
  // it can't depend on fighters that are built one per frame.
  EXPECT_EQ(scene->leftHpMax(), 5200 + 4800 + 6000 + 3600 + 3900 + 3400);
  ASSERT_TRUE(RunUntil([&] { return scene->scenePhase() == 1; }, 5)) << scene->loadStep();
  // Six fighters on each side.
  EXPECT_EQ(scene->actorsByPos().size(), 12u);
  // Step 1000 is the wait for the models; 1001 means the loading is through.
  EXPECT_EQ(scene->loadStep(), 1001);
  EXPECT_EQ(ui::GlobalStore().GetInt(keys::kSceneReady, 0), 1);
  ASSERT_TRUE(RunUntil([&] { return scene->scenePhase() == 2; }, 4));
  // The first records fall due 2.5 s after the start.
  EXPECT_LT(ui::GlobalStore().GetFloat(keys::kBattleClock, 0), 0.0f);
}

// A new wave's fighters have only their own combination partners, never those of the wave that stood there.
TEST_F(BattleFieldTest, ANewWaveDropsThePartnersOfTheWaveBefore) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  const FightInput input = ThreeWaves();
  // The own team on the right side: 1001 and 1002 partner each other, 1003 has 1004 or 1006.
  scene->ShowNewWave(Group(input.ownTeam, true));
  // Mirroring puts the own positions 1, 2 and 3 on 11, 12 and 13. The next wave takes the same
  // places, so a link left behind would show up there.
  for (int64_t position : {11, 12, 13}) EXPECT_FALSE(scene->GetComboPartners(position).AsList().empty()) << position;
  // Nobody of the next wave has partners.
  scene->ShowNewWave(Group(input.waves[0]));
  // The list must be empty and not merely different, because a partner from the old wave would be
  // a fighter who has left the field.
  for (int64_t position : {11, 12, 13}) EXPECT_TRUE(scene->GetComboPartners(position).AsList().empty()) << position;
}

// The guide's lines 4 and 8 play the opening line even on a stage without one of its own.
TEST_F(BattleFieldTest, TheGuidesOpeningLinesPlayTheOpeningLine) {
  for (const int64_t line : {4, 8}) {
    BattleField* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // Set before the battle is begun, so the scene finds the guide line in the store whenever it
    // decides on the opening.
    ui::GlobalStore().SetInt("tutorialLine", line);
    const FightInput input = ThreeWaves();
    scene->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
    scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10004, 3, kStageKind, 0, 0);
    // Phase 4 is the opening line. Without the guide line this stage would go on to the entry.
    EXPECT_TRUE(RunUntil([&] { return scene->scenePhase() == 4; }, 5)) << "guide line " << line;
    // Cleared so that the next round and later tests do not start with a guide line.
    ui::GlobalStore().SetInt("tutorialLine", 0);
  }
}

// With no guide running, closing a guided stage's result starts the line the account's guide line and the stage
// name (the line the stack keeps, not a level-guide mark).
TEST_F(BattleFieldTest, ClosingAGuidedStagesResultStartsTheAccountsLine) {
  ui::test::RegisterRecordingPanel("ResultGuideStandIn");
  // The scene starts a line by calling StartLine by name on the guide panel. The recording class
  // has no such member of its own, so one is added that notes its arguments.
  if (auto* type = engine::ClassRegistry::Instance().FindMutable("ResultGuideStandIn"))
    type->AddMember<ui::test::RecordingPanel>("StartLine", [](ui::test::RecordingPanel&, std::span<const Value> args) {
      ui::test::RecordingPanel::Calls().push_back({"StartLine", {args.begin(), args.end()}, 0, true});
      return Value();
    });
  AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "ResultGuideStandIn"));
  // The guide panel has to be open, or there would be nobody to receive the call.
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", engine::GameObject::Find("QoMain")), nullptr);
  struct Case {
    int32_t accountLine;
    int64_t stage;
    int32_t started;  // 0: none
  };
  for (const Case& c :
       {Case{10, 10006, 10}, Case{9, 10004, 9}, Case{16, 10013, 16}, Case{10, 10008, 0}, Case{30, 10006, 0}}) {
    // A fresh account is stored each round. guideStep carries the line, and entry 37 of its values
    // carries the last two digits of the stage, so 10013 is stored as 13.
    ui::GlobalStore().SetObject(protocol::store::AccountRecord,
                                Value(core::MakeRef<net::DynNetObject>(
                                    core::ParseJson(R"({"guideStep":)" + std::to_string(c.accountLine) +
                                                    R"(,"values":{"37":)" + std::to_string(c.stage % 100) + "}}")
                                        .value())));
    BattleField* scene = Scene();
    ASSERT_NE(scene, nullptr);
    const FightInput input = ThreeWaves();
    scene->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
    scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, c.stage, 3, kStageKind, 0, 0);
    // Cleared after the battle has begun, so what is recorded from here on comes from closing the
    // result.
    ui::test::RecordingPanel::Calls().clear();
    scene->gameObject()->SetActive(true);
    scene->dsb()->MemberCall("ShowContinueHint");
    scene->dsb()->MemberCall("OnResultContinue");
    int32_t started = 0;
    // Without a call the value stays 0, which is what the cases for no line expect. An argument
    // that is not a number gives -1 and matches none of them.
    for (const auto& call : ui::test::RecordingPanel::Calls())
      if (call.name == "StartLine" && !call.args.empty()) started = call.args[0].ToInt32().value_or(-1);
    EXPECT_EQ(started, c.started) << "line " << c.accountLine << ", stage " << c.stage;
  }
  // The account record lives in the shared store and would otherwise reach the tests that follow.
  ui::GlobalStore().SetObject(protocol::store::AccountRecord, Value());
}

// Leaving a lost fight from its defeat window asks the kind's own screen for fresh data: the ranked season its
// standing, the robbery its targets for the item looked for; a stage fight asks for nothing.
TEST_F(BattleFieldTest, LeavingTheDefeatAsksTheKindsScreenForFreshData) {
  std::vector<std::pair<std::string, std::vector<Value>>> calls;
  // Replaces the fixture's recorder, which keeps the names alone; here the arguments are checked
  // too. The fixture's destructor restores the hook.
  BattleFieldServices::Instance().callNetwork = [&](std::string_view op, std::vector<Value> args) {
    calls.emplace_back(std::string(op), std::move(args));
  };
  ui::GlobalStore().SetInt("robberyTargetItem", 3002);
  // The expected text is the operation followed by its arguments. The robbery's second argument is
  // the item put in the store above; the ranked season is asked without any.
  const std::pair<int64_t, std::string> cases[] = {
      {13, "RequestRankedSeason"}, {9, "RequestRobberyTargets 2 3002"}, {kStageKind, ""}};
  for (const auto& [kind, expected] : cases) {
    BattleField* scene = Scene();
    ASSERT_NE(scene, nullptr);
    const FightInput input = ThreeWaves();
    scene->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
    scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10006, 3, kind, 0, 0);
    // Requests made while the battle was set up do not count; those made on leaving do.
    calls.clear();
    // The round before ended with the scene inactive, as the last check of the loop shows, and
    // Scene() returns that same panel.
    scene->gameObject()->SetActive(true);
    scene->dsb()->MemberCall("CloseResultStay");
    std::string sent;
    // Other operations are passed over, because leaving the scene may ask the network for things
    // that do not depend on the kind.
    for (const auto& [op, args] : calls)
      if (op == "RequestRankedSeason" || op == "RequestRobberyTargets") {
        sent = op;
        for (const Value& a : args) sent += " " + std::to_string(a.ToInt64().value_or(-1));
      }
    EXPECT_EQ(sent, expected) << "kind " << kind;
    EXPECT_FALSE(scene->gameObject()->activeSelf()) << "kind " << kind;
  }
  ui::GlobalStore().SetInt("robberyTargetItem", 0);
}

// The loading's last step waits until every fighter's model plays an animation (a look still read in the
// background plays none), and starts without one after ten seconds.
TEST_F(BattleFieldTest, TheLoadingWaitsForTheFightersModelsToPlay) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  const FightInput input = ThreeWaves();
  scene->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10006, 3, kStageKind, 0, 0);
  // Waits until the last fighter exists but not for the entry, so that the model can be added
  // while the loading is still going on.
  ASSERT_TRUE(RunUntil([&] { return scene->actorsByPos().size() == 12; }, 5));
  engine::GameObject* fighter = scene->actorsByPos().begin()->second.Get();
  ASSERT_NE(fighter, nullptr);
  fighter->AddComponent<boot::SkeletonRenderer>();  // a model without its look yet
  // The renderer never gets a look in this test, so it can't start playing and the time limit
  // alone can end the wait. Six seconds lie inside the limit of ten; the six that follow carry the
  // total past it.
  EXPECT_FALSE(RunUntil([&] { return scene->scenePhase() == 1; }, 6));
  // The loading is held at its last step and has not failed at an earlier one.
  EXPECT_EQ(scene->loadStep(), 1000);
  EXPECT_TRUE(RunUntil([&] { return scene->scenePhase() == 1; }, 6));
}

// Plays a fight's record groups as they came out of the engine (or, mirrored, as a server sends them to a
// defending viewer), each group once the queue has run dry and each new wave before its wave record.
// Plays the engine's groups as they were flushed (or as the server sends them); the darkest the cover got on the
// way in `darkest`.
void PlayGroups(BattleFieldTest& test, BattleField& scene, const FightInput& input, const Value& groups, bool server,
                float* darkest = nullptr) {
  // The cover is looked up once, and a missing one is tolerated here: the darkest value then stays
  // where it was, and the caller's check on it fails.
  auto* cover = engine::GameObject::Find("QoMain")->FindChild("BattleField/Cover");
  auto* coverPanel = cover ? cover->GetComponent<engine::ui::Panel>() : nullptr;
  size_t next = 0, wave = 0;
  // A limit of 18000 frames, or 600 seconds, so a queue that never empties ends the loop instead
  // of hanging the test.
  for (int frame = 0; frame < 30 * 600; ++frame) {
    if (scene.intake().queue().empty() && next < groups.AsList().size()) {
      const Value& group = groups.AsList()[next++];
      bool waveRecord = false;
      // The whole group is searched, because the wave record may stand anywhere in it.
      for (const Value& r : group.AsList()) waveRecord = waveRecord || IntOf(r, keys::kRecordKind) == kNewWaveKind;
      // BeginBattle has already placed wave 0, so the index is raised first and the first wave
      // record brings in wave 1. These fighters are not mirrored on either road, since they go
      // straight into the scene's own positions.
      if (waveRecord && wave + 1 < input.waves.size()) scene.ShowNewWave(Group(input.waves[++wave], false));
      if (server) {
        Value netGroup = Value::MakeList();
        for (const Value& record : group.AsList()) {
          // Mirroring changes the record itself. A deep copy keeps the caller's groups as the
          // engine wrote them.
          Value copy = record.CloneDeep();
          copy.AsMap().Set(keys::kFieldMask, Value("2,3,5,7"));
          // Puts the positions on the other side, as a server would send them. The scene, showing
          // the defender's view, turns them back, and that is why both roads can be compared
          // position by position.
          MirrorServerRecord(copy);
          netGroup.AsList().push_back(copy);
        }
        Value message = Value::MakeMap();
        // The server road wraps the records in a message map, while the engine road takes the bare
        // list.
        message.AsMap().Set(keys::kNetGroup, netGroup);
        scene.ReceiveServerTurns(message);
      } else {
        scene.QueueTurnRecords(group);
      }
    }
    // Both conditions are needed: the queue also runs empty between two groups.
    if (next == groups.AsList().size() && scene.intake().queue().empty()) break;
    test.Frame(1.0 / 30);
    // The highest value is kept over all frames, because the cover has cleared again by the time
    // the playing is over.
    if (darkest && coverPanel) *darkest = std::max(*darkest, coverPanel->alpha());
  }
  test.Seconds(4);  // the last delayed hits land
}

TEST_F(BattleFieldTest, TheEngineFlushAndTheMirroredServerMessagesEndAlikeAndWhereTheEngineEnded) {
  const FightInput input = ThreeWaves();
  const Value out = RunFight(input, true);
  const Value& groups = *out.AsMap().Get(core::MapKey("records"));
  // Guards against a fight too short to show anything, in which the comparisons below would hold
  // trivially.
  ASSERT_GT(groups.AsList().size(), 10u);

  // The engine's road: a stage fight.
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  scene->SetupPveBattle(Group(input.ownTeam), Value::MakeList());
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 101, 3, kStageKind, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return scene->scenePhase() == 2; }, 10));
  float darkest = 0;
  PlayGroups(*this, *scene, input, groups, false, &darkest);
  // A copy, not a reference: the same scene plays the second fight and its roster changes with it.
  const FighterRoster fromEngine = scene->roster();
  // Waves are counted from 1, so two changes were played.
  EXPECT_EQ(scene->curWave(), 3);
  // Each wave change darkens the field and clears it again.
  EXPECT_GT(darkest, 0.99f);
  auto* cover = engine::GameObject::Find("QoMain")->FindChild("BattleField/Cover");
  ASSERT_NE(cover, nullptr);
  EXPECT_LT(cover->GetComponent<engine::ui::Panel>()->alpha(), 0.01f);

  // The server's road: a live duel whose viewer is the defender, so every position arrives on the other side.
  Value account = Value::MakeMap();
  account.AsMap().Set("UID", Value(int64_t{77}));
  ui::GlobalStore().SetObject(protocol::store::AccountRecord, Value(core::MakeRef<net::DynNetObject>(account)));
  // The same id as the account's UID above and as desUID in the start message, which makes the
  // viewer the defender.
  ui::GlobalStore().SetInt("pvpDesUid", 77);
  Value start = Value::MakeMap();
  start.AsMap().Set("battleType", Value(int64_t{0}));
  start.AsMap().Set("battleId", Value(int64_t{101}));
  start.AsMap().Set("maxWave", Value(int64_t{3}));
  start.AsMap().Set("speedUp", Value(int64_t{3}));
  start.AsMap().Set("srcUID", Value(int64_t{5}));
  start.AsMap().Set("desUID", Value(int64_t{77}));
  // The left side is the attacker's, so it is sent with positions on the right; the enemies below
  // are mirrored the other way.
  start.AsMap().Set("leftActors", Group(input.ownTeam, true));
  start.AsMap().Set("rightActorCount", Value(int64_t{1}));
  start.AsMap().Set("rightActors0", Group(input.waves[0], true));
  // Ends the first fight in the scene, so that its fighters do not carry over into the second.
  scene->OnPanelHide();
  scene->SetupServerBattle(start);
  // A server fight stays here after loading; it does not go on to play until the playback is
  // begun.
  ASSERT_TRUE(RunUntil([&] { return scene->loadStep() == 1001; }, 10));
  // The request goes out while the fight is being loaded, before any turn has been shown.
  EXPECT_NE(std::find(networkCalls.begin(), networkCalls.end(), "RequestPvpBattleEnd"), networkCalls.end());
  scene->BeginServerPlayback();
  ASSERT_TRUE(RunUntil([&] { return scene->scenePhase() == 2; }, 10));
  PlayGroups(*this, *scene, input, groups, true);
  const FighterRoster fromServer = scene->roster();

  // The loop below goes through one roster, so a fighter found in the other alone would go
  // unnoticed without this check.
  ASSERT_EQ(fromEngine.fighters().size(), fromServer.fighters().size());
  // Makes sure that at least one fighter fell; otherwise comparing the fallen flags would prove
  // little.
  bool someoneFell = false;
  for (const auto& [position, a] : fromEngine.fighters()) {
    auto it = fromServer.fighters().find(position);
    ASSERT_NE(it, fromServer.fighters().end()) << position;
    EXPECT_EQ(a.hp, it->second.hp) << position;
    EXPECT_EQ(a.comboEnergy, it->second.comboEnergy) << position;
    EXPECT_EQ(a.fallen, it->second.fallen) << position;
    someoneFell = someoneFell || a.fallen;
  }
  EXPECT_TRUE(someoneFell);
  // Where the engine's fighters ended: the own side and the last wave.
  const core::ValueList& waves = out.AsMap().Get(core::MapKey("waves"))->AsList();
  // The own side and the last wave are compared because the earlier waves no longer stand on the
  // field; their positions were taken over.
  for (const Value* side : {out.AsMap().Get(core::MapKey("own")), &waves[waves.size() - 1]}) {
    for (const Value& final : side->AsList()) {
      const int64_t position = IntOf(final, keys::kPosition);
      auto it = fromEngine.fighters().find(position);
      ASSERT_NE(it, fromEngine.fighters().end()) << position;
      EXPECT_EQ(it->second.hp, IntOf(final, keys::kHp)) << position;
    }
  }
}

// The end of a won fight: 0.82 s after the last enemy's fall, 20 s after the queue ran empty with one still
// standing, 2 s at the turn limit (all in scaled time).
TEST_F(BattleFieldTest, AWonFightEndsByTheIdleRules) {
  struct Case {
    const char* what;
    bool enemyStanding;
    bool turnLimit;
    double endsAfter;
  };
  const Case cases[] = {{"the last enemy falls: slow motion, then the victory", false, false, 0.82},
                        {"an enemy standing", true, false, 20.0},
                        {"the turn limit", true, true, 2.0}};
  const FightInput input = ThreeWaves();
  for (const Case& c : cases) {
    BattleField* scene = Scene();
    ASSERT_NE(scene, nullptr);
    // Clears the round before, since Scene() gives back the same panel with its victory still
    // shown.
    scene->OnPanelHide();
    // One enemy of the wave is enough: a single hit can then decide whether anyone is left
    // standing.
    std::vector<Actor> enemies(input.waves[0].begin(), input.waves[0].begin() + 1);
    scene->BeginBattle(Group(input.ownTeam), Group(enemies), true, 10001, 1, kStageKind, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return scene->scenePhase() == 2; }, 10)) << c.what;
    // One record, due a little later: the enemy takes a hit, falling unless it is to stand. The result comes
    // while it is queued, so the playback's end rules decide when the fight is over.
    Value record = Value::MakeMap();
    const float clock = ui::GlobalStore().GetFloat(keys::kBattleClock, 0);
    // Record times are milliseconds on the battle clock, which is still below 0 early in play. A
    // clock of -2.4 gives (-2.4 + 0.5) x 1000 = -1900.
    record.AsMap().Set(keys::kTimeMs, Value(static_cast<int64_t>((clock + 0.5f) * 1000)));
    // A record of the last turn is what tells the playback that the limit is reached; otherwise
    // turn 1 is used.
    record.AsMap().Set(keys::kTurn, Value(int64_t{c.turnLimit ? scene->maxTurn() : 1}));
    Value targets = Value::MakeList(), amounts = Value::MakeList(), kinds = Value::MakeList();
    // Targets, amounts and kinds are parallel lists: the entries at one index describe one number
    // on one fighter.
    targets.AsList().push_back(Value(int64_t{11}));
    amounts.AsList().push_back(Value(int64_t{-100}));
    // The kind decides about the fall, not the amount, which is -100 in all cases: 3 makes the
    // target fall, 1 is a plain hit.
    kinds.AsList().push_back(Value(int64_t{c.enemyStanding ? 1 : 3}));
    record.AsMap().Set(keys::kNumberTargets, targets);
    record.AsMap().Set(keys::kNumberAmounts, amounts);
    record.AsMap().Set(keys::kNumberKinds, kinds);
    Value group = Value::MakeList();
    group.AsList().push_back(record);
    scene->QueueTurnRecords(group);
    Value result = Value::MakeMap();
    result.AsMap().Set(keys::kIsLose, Value(int64_t{0}));
    result.AsMap().Set(keys::kStars, Value(int64_t{3}));
    scene->OnPveResult(result);
    // The idle time is counted from the moment the queue runs empty, so the measuring below starts
    // there.
    ASSERT_TRUE(RunUntil([&] { return scene->intake().queue().empty(); }, 5)) << c.what;
    // Counted in scaled time, as the playback counts it.
    double scaled = 0;
    // The limit of 30 lies well above the longest wait of 20, so a result that never comes ends
    // the loop and fails the check after it.
    while (!scene->victoryShown() && scaled < 30) {
      Frame(1.0 / 30);
      // In slow motion a frame counts for less: at a time scale of 0.5 it adds 1/60 instead of
      // 1/30.
      scaled += engine::Time::timeScale() / 30;
    }
    ASSERT_TRUE(scene->victoryShown()) << c.what;
    // The tolerance covers the whole frames in which both the queue and the wait are seen to end.
    EXPECT_NEAR(scaled, c.endsAfter, 0.2) << c.what;
    EXPECT_EQ(scene->scenePhase(), 3) << c.what;
  }
}

TEST(BattleFieldRules, VipBonusLinesAndOriginPanelsByKind) {
  // VIP 12 and 13 share one line, and below 12 there is none, which is returned as an empty key.
  const std::pair<int64_t, std::string_view> lines[] = {{20, "msgVipBonusTop"},
                                                        {16, "msgVipBonus16"},
                                                        {15, "msgVipBonus15"},
                                                        {14, "msgVipBonus14"},
                                                        {13, "msgVipBonus12"},
                                                        {12, "msgVipBonus12"},
                                                        {11, ""},
                                                        {0, ""}};
  for (const auto& [vip, key] : lines) EXPECT_EQ(VipBonusKey(vip), key) << vip;
  // Counts of the panels a kind leads back to. Kinds without an origin, such as 0, 7 and 255, give
  // an empty list, so it must not be indexed unchecked.
  const std::pair<int64_t, size_t> panels[] = {{1, 3},  {2, 1},  {3, 2},  {4, 2}, {5, 3}, {6, 1},  {9, 1},
                                               {10, 2}, {11, 1}, {12, 2}, {0, 0}, {7, 0}, {255, 0}};
  for (const auto& [kind, count] : panels) EXPECT_EQ(OriginPanels(kind).size(), count) << kind;
  EXPECT_EQ(OriginPanels(2)[0], "PanelArena");
}

// The end of a server fight by kind, reached by its member's name: a kind whose pop-up exists gets it with the
// result record (the scene's own window stays hidden); a kind whose pop-up is not built ends in the scene's window.
TEST_F(BattleFieldTest, EachKindEndsInItsResultPopUpOrTheScenesOwnWindow) {
  // Recording panels are registered under the names of the four pop-ups. SetData is added to each
  // because the scene hands the result over by calling that member by name.
  for (const char* popup :
       {"PanelBossDamageResult", "PanelBattleWinLose", "PanelBattleResultSimple", "PopupBattleResultSimple"}) {
    ui::test::RegisterRecordingPanel(popup);
    engine::ClassRegistry::Instance().FindMutable(popup)->AddMember<ui::test::RecordingPanel>(
        "SetData", [](ui::test::RecordingPanel&, std::span<const Value> args) {
          ui::test::RecordingPanel::Calls().push_back({"SetData", {args.begin(), args.end()}, 0, true});
          return Value();
        });
    AddTemplate(popup, PanelJson(popup, popup, "", false));
  }
  const FightInput input = ThreeWaves();
  struct Case {
    int64_t kind;
    bool popup;
  };
  // Covers both outcomes: for the first four kinds a pop-up is registered above, for the last four
  // it is not, so those must fall back to the scene's own window.
  for (const Case& c : {Case{4, true}, Case{6, true}, Case{7, true}, Case{10, true}, Case{1, false}, Case{2, false},
                        Case{9, false}, Case{11, false}}) {
    SCOPED_TRACE(c.kind);
    BattleField* scene = Scene();
    ASSERT_NE(scene, nullptr);
    scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10001, 1, c.kind, 0, 0);
    Value result = Value::MakeMap();
    result.AsMap().Set(keys::kIsLose, Value(int64_t{0}));
    // The result is kept first and shown by ShowVictory; the clearing in between leaves just the
    // calls made by the showing.
    scene->OnPvpResult(result);
    ui::test::RecordingPanel::Calls().clear();
    scene->ShowVictory();
    const auto names = ui::test::RecordingPanel::Names();
    // Exactly one call: a second would fill the pop-up twice, and a kind without a pop-up must not
    // reach another kind's.
    EXPECT_EQ(std::count(names.begin(), names.end(), "SetData"), c.popup ? 1 : 0);
    auto* victory = engine::GameObject::Find("QoMain")->FindChild("BattleField/VictoryWindow");
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(victory->activeSelf(), !c.popup);
    const KindResult* entry = FindKindResult(c.kind);
    ASSERT_NE(entry, nullptr);
    // The member is found by its name at run time, so a name that was never registered would still
    // compile. The same holds for the list below.
    EXPECT_TRUE(engine::ClassRegistry::Instance().FindMember("BattleField", entry->member) != nullptr);
    for (const char* member : {"OnTweenScaleEnd", "ShowLevelUp", "CheckReSendPVP_Request", "ShowItemTip",
                               "GetVipBonusText", "PlayTweenGroup", "ShowMarker", "HideMarker"})
      EXPECT_TRUE(engine::ClassRegistry::Instance().FindMember("BattleField", member) != nullptr) << member;
    // Both panels are closed and a frame is run, so the next kind starts with a new scene and with
    // its victory window hidden.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(entry->popup, true);
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelBattle", true);
    Frame();
  }
}

// A flown effect follows its descriptor: stopped flyWidth short, timed by moveSpeed or the skill's time, its life
// the shorter (or, for the longest, the longer) of flight and dead time; upAndDown hands the flight length to its
// parabola mover, whose duration is then the life; flyAngle turns it along the flight.
TEST_F(BattleFieldTest, FlownEffectsFollowTheirDescriptors) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  struct Case {
    const char* what;
    float flyWidth, moveSpeed, deadTime;
    bool upAndDown, longest;
    float life;         // expected
    float reachX;       // where the flight ends
    float moverSpeedX;  // -1: no mover
  };
  // Without a speed the flight takes the skill's time of 0.5 s, and the shorter of that and the
  // dead time is the life. At speed 300 and stopped 100 short, 312.31 takes about 1.04 s and ends
  // near x = 303. The parabola's duration of 1.6 at a time scale of 2 gives 0.8.
  const Case cases[] = {
      // The flight from (0, 0) to (400, 100): 412.31 long.
      {"straight over the time", 0, 0, 2, false, false, 0.5f, 400, -1},
      {"at its speed, stopped short", 100, 300, 5, false, false, 312.31f / 300, 400 * 312.31f / 412.31f, -1},
      {"the longest lives its dead time", 0, 0, 2, false, true, 2.0f, 400, -1},
      {"along its parabola", 0, 0, 2, true, false, 0.8f, 0, 412.31f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* effect = engine::GameObject::Create("Effect");
    effect->SetLocalPosition({0, 0, 0});
    auto* look = effect->AddComponent<ui::AnimationPerfabScript>();
    look->flyWidth = c.flyWidth;
    look->moveSpeed = c.moveSpeed;
    look->deadTime = c.deadTime;
    look->upAndDown = c.upAndDown;
    // Set in every case: the turning tween it creates is where the life is read from below.
    look->flyAngle = true;
    ui::ParabolaScript* mover = nullptr;
    if (c.moverSpeedX >= 0) {
      // The mover sits on a child of the effect, so the flight has to look for it below the effect
      // itself.
      auto* child = engine::GameObject::Create("Mover", effect);
      mover = child->AddComponent<ui::ParabolaScript>();
      mover->duration = 1.6f;
      mover->timeScale = 2;
    }
    // 0.5 is the skill's time, which is used where the descriptor has no speed of its own.
    scene->FlyEffect(effect, *look, {400, 100, 0}, 0.5f, c.longest, true);
    if (mover) {
      // The mover gets the length of the flight as its x speed, not the 400 of the x distance.
      EXPECT_NEAR(mover->speed.x, c.moverSpeedX, 0.01f);
    } else {
      auto* flight = effect->GetComponent<engine::ui::TweenPosition>();
      ASSERT_NE(flight, nullptr);
      EXPECT_NEAR(flight->to.x, c.reachX, 1.0f);
    }
    auto* turn = effect->GetComponent<ui::TweenEulerAngle>();
    ASSERT_NE(turn, nullptr);
    EXPECT_NEAR(turn->duration, c.life, 0.01f);
    // The effects are separate objects, so each is removed before the next case creates its own.
    engine::Destroy(effect);
  }
}

// A lost fight shows the defeat; the skip a player presses refuses without a right and leaves the flag clear.
TEST_F(BattleFieldTest, ARefusedSkipChangesNothingAndADefeatShows) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  const FightInput input = ThreeWaves();
  Value account = Value::MakeMap();
  // Level 10 and VIP 0 are below both gates, so the press has no right to skip.
  account.AsMap().Set("LV", Value(int64_t{10}));
  account.AsMap().Set("vip", Value(int64_t{0}));
  ui::GlobalStore().SetObject(protocol::store::AccountRecord, Value(core::MakeRef<net::DynNetObject>(account)));
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10001, 1, kStageKind, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return scene->scenePhase() == 2; }, 10));
  ASSERT_TRUE(scene->skipOffered());
  // The countdown has to run out first; otherwise the refusal could come from the wait and not
  // from the missing right.
  ASSERT_TRUE(RunUntil([&] { return scene->skipCountdown() <= 0; }, 25));
  scene->OnSkipButton();
  EXPECT_FALSE(scene->skipToEnd());
  EXPECT_EQ(tips.size(), 1u);
  // The engine is not told either: a refusal that still reached it would finish the fight behind
  // the scene.
  EXPECT_TRUE(std::find(engineCalls.begin(), engineCalls.end(), "SkipToEnd") == engineCalls.end());

  Value result = Value::MakeMap();
  result.AsMap().Set(keys::kIsLose, Value(int64_t{1}));
  scene->OnPveResult(result);
  // No record was queued in this fight, so nothing is left to play and the loss shows soon after
  // the result.
  ASSERT_TRUE(RunUntil([&] { return scene->defeatShown(); }, 5));
  EXPECT_EQ(scene->scenePhase(), 3);
  auto* defeat = engine::GameObject::Find("QoMain")->FindChild("BattleField/DefeatWindow");
  ASSERT_NE(defeat, nullptr);
  EXPECT_TRUE(defeat->activeSelf());
}

// The privileges are stored as expiry times: an expired one gives no instant skip, and the marker says so.
TEST_F(BattleFieldTest, AnExpiredSkipPrivilegeKeepsTheCountdownAndShowsTheMarker) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  const FightInput input = ThreeWaves();
  Value switches = Value::MakeMap();
  // Bit 11, a value of 2048, turns the skip restriction on; with it off the marker would stay
  // hidden in both cases.
  switches.AsMap().Set("switchBits", Value(int64_t{1} << 11));
  ui::GlobalStore().SetObject(protocol::store::GlobalRecord, Value(core::MakeRef<net::DynNetObject>(switches)));
  ui::GlobalStore().SetInt("curMapType", 1);
  // Taken from the record class's own clock, so the expiry times below are measured on the same
  // scale.
  const int64_t now = net::DynNetObject::Now();
  // Stores an account with the given expiry, begins the fight anew and tells whether the marker is
  // shown. The right flag is 1 both times, so the expiry alone makes the difference.
  auto begin = [&](int64_t expiry) {
    Value account = Value::MakeMap();
    account.AsMap().Set("LV", Value(int64_t{60}));
    account.AsMap().Set("vip", Value(int64_t{0}));
    account.AsMap().Set("vipFLTime", Value(expiry));
    account.AsMap().Set("skipFlagNormal", Value(int64_t{1}));
    ui::GlobalStore().SetObject(protocol::store::AccountRecord, Value(core::MakeRef<net::DynNetObject>(account)));
    scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10001, 1, kStageKind, 0, 0);
    auto* marker = engine::GameObject::Find("QoMain")->FindChild("BattleField/Bottom/SkipButton/Restricted");
    // A marker that can't be found also reads as not shown. The first call expects it shown and
    // thereby proves that it exists.
    return marker && marker->activeSelf();
  };
  EXPECT_TRUE(begin(now - 100)) << "an expired privilege";
  EXPECT_FLOAT_EQ(scene->skipCountdown(), 20) << "an expired privilege";
  EXPECT_FALSE(begin(now + 3600)) << "a privilege with an hour left";
  EXPECT_FLOAT_EQ(scene->skipCountdown(), 0) << "a privilege with an hour left";
  // The switch would otherwise stay on for the tests that share the store.
  ui::GlobalStore().SetObject(protocol::store::GlobalRecord, Value());
}

// The war fights: the defender is the west camp of a country war and the holder of an alliance-war area (taken
// back from the battlefield's own store when the global entry is gone); the field is told of the fight and its
// marches are ticked every 0.1 s while the fight plays.
TEST_F(BattleFieldTest, WarFightsFindTheDefenderAndTickTheirField) {
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  const FightInput input = ThreeWaves();
  // Replaces the account record. The checks below call it without beginning a new fight, so the
  // scene has to read camp and alliance when it is asked and may not keep them from the start.
  auto account = [](int64_t camp, int64_t ally) {
    Value a = Value::MakeMap();
    a.AsMap().Set("campSide", Value(camp));
    a.AsMap().Set("allyId", Value(ally));
    ui::GlobalStore().SetObject(protocol::store::AccountRecord, Value(core::MakeRef<net::DynNetObject>(a)));
  };
  account(1, 7);
  // Kind 12 is the country war, where camp side 1 is the defender's; kind 5, used further down, is
  // the alliance war.
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 30001, 1, 12, 0, 0);
  EXPECT_TRUE(scene->IsViewerDefender()) << "the west camp";
  account(0, 7);
  EXPECT_FALSE(scene->IsViewerDefender()) << "the east camp";

  auto& fieldClass = ui::RegisterNativePanel<ui::test::RecordingPanel>("AllyWarFieldRec");
  for (const char* member : {"OnBattleBegin", "AdvanceMoveTweens"}) {
    ui::AddPanelMember<ui::test::RecordingPanel>(fieldClass, member,
                                                 [member](ui::test::RecordingPanel&, std::span<const Value>) {
                                                   ui::test::RecordingPanel::Calls().push_back({member, {}, 0, true});
                                                   return Value();
                                                 });
  }
  AddTemplate("PanelAllyWarBattlefield", PanelJson("PanelAllyWarBattlefield", "AllyWarFieldRec"));
  // Cleared so that the first alliance fight finds no area, neither in the store nor in a
  // battlefield panel, which is not open yet.
  ui::GlobalStore().SetObject(protocol::store::AllyWarCurrentArea, Value());
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 30001, 1, 5, 0, 0);
  EXPECT_FALSE(scene->IsViewerDefender()) << "no area anywhere";
  auto* field =
      ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyWarBattlefield", engine::GameObject::Find("QoMain"));
  ASSERT_NE(field, nullptr);
  Frame();
  Value area = Value::MakeMap();
  area.AsMap().Set("areaId", Value(int64_t{4}));
  area.AsMap().Set("ownerAllyId", Value(int64_t{7}));
  // The area is put into the panel's own store and not into the global one, so the scene has to
  // fetch it from there.
  field->SetObject("AllyWarCurrentArea", Value(core::MakeRef<net::DynNetObject>(area)));
  // Opening the panel may have been recorded as well; from here on the calls belong to the fight.
  ui::test::RecordingPanel::Calls().clear();
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 30001, 1, 5, 0, 0);
  const auto begun = ui::test::RecordingPanel::Names();
  EXPECT_EQ(std::count(begun.begin(), begun.end(), "OnBattleBegin"), 1);
  EXPECT_TRUE(scene->IsViewerDefender()) << "the area's holder";
  EXPECT_NE(net::AsRecord(ui::GlobalStore().GetObject(protocol::store::AllyWarCurrentArea, Value())), nullptr)
      << "the area is stored back";
  // The area's owner is alliance 7, so a viewer from alliance 8 is the attacker.
  account(0, 8);
  EXPECT_FALSE(scene->IsViewerDefender()) << "the attacker";
  ui::test::RecordingPanel::Calls().clear();
  Seconds(1.0, 1.0 / 30);
  const auto names = ui::test::RecordingPanel::Names();
  const auto ticks = std::count(names.begin(), names.end(), "AdvanceMoveTweens");
  // One each 0.1 s of the fight's time (which runs at the speed's time scale), counted in whole frames.
  EXPECT_GE(static_cast<double>(ticks), 5.0 * scene->timeScale());
  EXPECT_LE(static_cast<double>(ticks), 10.0 * scene->timeScale() + 1);
  ui::GlobalStore().SetObject(protocol::store::AllyWarCurrentArea, Value());
}

// The hub's share switch is read once, when the scene is made; the victory offers the share panel at the day's
// first victory only, never in the tutorial nor with the switch off; the watched fight's tip answers by name.
TEST_F(BattleFieldTest, TheShareSwitchIsReadOnceAndTheVictoryOffersSharingOnceADay) {
  bool shareSwitch = true;
  auto& services = BattleFieldServices::Instance();
  // Answers the one question about the share switch and gives an empty value to any other. It
  // reads the local variable at the time of the call, so a second reading after the change below
  // would be noticed.
  services.askNetwork = [&](std::string_view op, std::vector<Value> args) {
    const bool asked = op == "GetBool" && !args.empty() && args[0].IsString() && args[0].AsString() == "ShareEnabled";
    return asked ? Value(shareSwitch) : Value();
  };
  ui::test::RegisterRecordingPanel("SharePanelRec");
  AddTemplate("SharePanel", PanelJson("SharePanel", "SharePanelRec"));
  // A clock set by hand decides what counts as the same day. The scoped default puts the former
  // clock back when the test ends.
  core::ManualWallClock clock(core::Ticks::FromUnixSeconds(1'800'000'000));
  core::WallClock::ScopedDefault useClock(clock);
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  Frame(1.0 / 30);  // the scene's start hook
  EXPECT_TRUE(scene->hubSkipGuideFlag());
  shareSwitch = false;
  const FightInput input = ThreeWaves();
  // The share panel is closed before each victory, so finding it open afterwards means that this
  // victory offered it.
  auto victory = [&] {
    ui::QoScirptBehaviour::CloseHotUpdatePanel("SharePanel", true);
    Frame(1.0 / 30);
    scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10001, 1, kStageKind, 0, 0);
    scene->ShowVictory();
    return ui::QoScirptBehaviour::IsHotUpdatePanelShown("SharePanel");
  };
  EXPECT_TRUE(victory()) << "the day's first victory";
  EXPECT_TRUE(scene->hubSkipGuideFlag()) << "the switch is read once";
  EXPECT_FALSE(victory()) << "a second victory the same day";
  // One day on, a new offer is due, so the guide alone can be what holds it back in the next
  // check.
  clock.AdvanceSeconds(24 * 3600);
  ui::GlobalStore().SetInt("guideActive", 1);
  EXPECT_FALSE(victory()) << "in the tutorial";
  ui::GlobalStore().SetInt("guideActive", 0);
  // Still the same day as the victory in the tutorial: a victory that offered nothing does not use
  // up the day's offer.
  EXPECT_TRUE(victory()) << "the next day";

  Value tip;
  // Kind 2 is a watched fight. The tips are cleared after the beginning so that the tip called by
  // name is the one counted.
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10001, 1, 2, 0, 0);
  tips.clear();
  ASSERT_TRUE(scene->dsb()->InvokeMember("ShowBattleTip", {}, tip));
  EXPECT_EQ(tips.size(), 1u);
  scene->BeginBattle(Group(input.ownTeam), Group(input.waves[0]), true, 10001, 1, kStageKind, 0, 0);
  scene->dsb()->InvokeMember("ShowBattleTip", {}, tip);
  // The count is still the one from the watched fight, so the second call added nothing.
  EXPECT_EQ(tips.size(), 1u) << "a stage fight shows no watched fight's tip";
}

// Hiding the scene shows the main screen again unless one of the full-screen panels a fight comes from is open; the
// assets it leaves are unloaded half a second later.
TEST_F(BattleFieldTest, HidingTheSceneShowsTheMainScreenUnlessAFullScreenPanelIsOpen) {
  // Names and arguments are both kept, because the delay of the unloading is an argument of its
  // request.
  std::vector<std::pair<std::string, std::vector<Value>>> calls;
  BattleFieldServices::Instance().callNetwork = [&](std::string_view op, std::vector<Value> args) {
    calls.emplace_back(std::string(op), std::move(args));
  };
  auto* root = engine::GameObject::Find("QoMain");
  auto* layers = engine::GameObject::Create("Layers", root);
  auto* manager = layers->AddComponent<ui::QoUIManager>();
  auto* main = engine::GameObject::Create("Main", layers);
  auto* other = engine::GameObject::Create("AllMain", layers);
  // The manager is given two layers: the main screen, which the test watches, and another one that
  // holds the panels opened by the cases.
  manager->goPanelMain = main;
  manager->goAllMainPanel = other;
  Frame();
  BattleField* scene = Scene();
  ASSERT_NE(scene, nullptr);
  ui::test::RegisterRecordingPanel("FullScreenRec");
  // The flag says whether the main screen comes back. With no panel open, or with the bag, it
  // does; each of the other names keeps it hidden.
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"PanelBag", true},
      {"PanelArena", false},
      {"PanelPartnerMenu", false},
      {"PanelPartnerList", false},
      {"PanelAllyWarBattlefield", false},
      {"PanelCountryWarField", false},
      {"PanelWorldBoss", false},
      {"PanelRobbery", false},
      {"PanelChallengeHub", false},
      {"PanelKingTournamentEntry", false},
      {"PanelRankedSeason", false},
      {"PanelUndergroundArena", false},
      {"PanelAllyBoss", false},
      {"PanelAllyWarHome", false},
      {"PanelAllyWarArea", false},
      {"PanelAllyMain", false},
      {"PanelPartnerDevelop", false},
  };
  for (const auto& [panel, mainShown] : cases) {
    SCOPED_TRACE(panel);
    const std::string name(panel);
    if (!name.empty()) {
      AddTemplate(name, PanelJson(name, "FullScreenRec"));
      ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel(name, other), nullptr);
    }
    // The main screen is hidden beforehand, so if it is active after the call, hiding the scene
    // has brought it back.
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    scene->gameObject()->SetActive(false);
    // Cleared after the scene is switched off, so the unload request found below was made by
    // OnPanelHide itself.
    calls.clear();
    scene->OnPanelHide();
    EXPECT_EQ(main->activeSelf(), mainShown);
    auto unload =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.first == "CheckUnloadUnusedAssets"; });
    ASSERT_NE(unload, calls.end());
    ASSERT_EQ(unload->second.size(), 1u);
    EXPECT_FLOAT_EQ(unload->second[0].ToDouble().value_or(0), 0.5);
    // Closed before the next case; a panel left open would keep the main screen hidden there too.
    if (!name.empty()) ui::QoScirptBehaviour::CloseHotUpdatePanel(name, true);
    scene->gameObject()->SetActive(true);
  }
}

}  // namespace
}  // namespace game::battle::scene
