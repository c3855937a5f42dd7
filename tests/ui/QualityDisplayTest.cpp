// The quality frame family of ProcessNetwork's display members: names, diamonds and row offsets by band, colours.
#include <algorithm>
#include <tuple>

#include "UiTestSupport.h"
#include "game/campaign/TutorialKeys.h"
#include "game/protocol/GearAwakening.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/QualityDisplay.h"
#include "game/protocol/SharedPanelHelpers.h"
#include "net/JsonCodec.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace ui::test {
namespace {

namespace gp = game::protocol;

// One set of widgets for the frame members: a background, a frame and a row with five diamond
// sprites. The diamonds are children of the row, so moving or hiding the row affects all of them.
struct QualityFixture : UiFixture {
  engine::GameObject* row = nullptr;
  gp::SpriteList diamonds;
  engine::ui::UISprite* bg = nullptr;
  engine::ui::UISprite* frame = nullptr;
  QualityFixture() {
    auto* root = engine::GameObject::Create("Head");
    bg = engine::GameObject::Create("Bg", root)->AddComponent<engine::ui::UISprite>();
    frame = engine::GameObject::Create("Frame", root)->AddComponent<engine::ui::UISprite>();
    row = engine::GameObject::Create("Row", root);
    // The x of 5 matches no offset in the tables below, so a row that was never moved would be
    // noticed. The y of 7 has to survive, because the members are expected to shift the row
    // sideways only.
    row->SetLocalPosition({5, 7, 1});
    for (int i = 0; i < 5; ++i)
      diamonds.push_back(
          engine::GameObject::Create("d" + std::to_string(i), row)->AddComponent<engine::ui::UISprite>());
  }
  // Counts the diamonds' own active flags. A hidden row does not change the result, so the row's
  // flag is checked separately.
  int Shown() const {
    int n = 0;
    for (auto* d : diamonds) n += d->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
};

// The background and frame names follow the band, and the diamonds show the step within it: from
// band start 15, quality 18 shows 18 - 15 = 3. The diamond sprite changes again above 20, where 23
// shows 23 - 20 = 3 of zuan6.
TEST_F(QualityFixture, FrameMemberByQuality) {
  struct Case {
    int quality;
    const char *bg, *frame, *diamond;
    int shown;
    float rowX;
  };
  // The row offset depends on the band as well as on the number of diamonds: three diamonds sit at
  // -16 for quality 9 but at -18 for quality 18. Quality 27 still shows five, as many as there are
  // sprites.
  const Case cases[] = {
      {0, "bg6", "Frame0", "", 0, 0},          {2, "bg7", "Frame1", "zuan1", 1, 0},
      {5, "bg8", "Frame2", "zuan2", 2, -8},    {9, "bg9", "Frame3", "zuan3", 3, -16},
      {14, "bg10", "Frame4", "zuan4", 4, -28}, {15, "bg15", "Frame5", "", 0, 0},
      {18, "bg15", "Frame5", "zuan5", 3, -18}, {20, "bg15", "Frame5", "zuan5", 5, -36},
      {23, "bg15", "Frame5", "zuan6", 3, -18}, {27, "bg15", "Frame5", "zuan6", 5, -36},
  };
  // The widgets are reused from case to case, so each call also has to undo the one before.
  // Quality 15 follows 14, for example, and must hide the four diamonds and the row that 14 left
  // showing.
  for (const Case& c : cases) {
    gp::SetQualityFrame(c.quality, bg, frame, diamonds, row);
    EXPECT_EQ(bg->spriteName(), c.bg) << c.quality;
    EXPECT_EQ(frame->spriteName(), c.frame) << c.quality;
    EXPECT_EQ(Shown(), c.shown) << c.quality;
    EXPECT_EQ(row->activeSelf(), c.shown > 0) << c.quality;
    // With no diamonds the row is hidden, and its sprite name and offset are left unchecked.
    if (c.shown > 0) {
      EXPECT_EQ(diamonds[0]->spriteName(), c.diamond) << c.quality;
      EXPECT_FLOAT_EQ(row->localPosition().x, c.rowX) << c.quality;
      EXPECT_FLOAT_EQ(row->localPosition().y, 7);
    }
  }
  EXPECT_EQ(diamonds[0]->gameObject()->localScale(), (engine::Vector3{21, 21, 1}));  // zuan6 is scaled
  // A negative quality changes nothing.
  gp::SetQualityFrame(-1, bg, frame, diamonds, row);
  // The name is left over from quality 27, the last case of the loop; a negative quality must not
  // fall into the lowest band, which would give bg6.
  EXPECT_EQ(bg->spriteName(), "bg15");
  // Border member: same name on both, its own row offsets.
  gp::SetQualityBorder(14, bg, frame, diamonds, row);
  EXPECT_EQ(bg->spriteName(), "kuang5");
  EXPECT_EQ(frame->spriteName(), "kuang5");
  // The frame member puts the row at -28 for the same quality 14, so the two offset tables must
  // not be merged.
  EXPECT_FLOAT_EQ(row->localPosition().x, -24);
}

// Qualities outside the coloured bands, such as 0, -3 and 27, share one pale default. Red ends at
// 26 here, although the frame member above still draws quality 27 in its top band.
TEST_F(QualityFixture, QualityColours) {
  const std::pair<int, std::array<int, 3>> cases[] = {{1, {25, 255, 0}},    {4, {3, 166, 255}},   {9, {255, 0, 255}},
                                                      {10, {230, 180, 0}},  {26, {255, 0, 0}},    {27, {230, 255, 255}},
                                                      {0, {230, 255, 255}}, {-3, {230, 255, 255}}};
  for (const auto& [quality, rgb] : cases) {
    // The expected values are written as 0 to 255 and divided by 255, the form in which the colour
    // stores them.
    const auto color = gp::PartnerQualityColor(quality);
    EXPECT_FLOAT_EQ(color.r, rgb[0] / 255.0f) << quality;
    EXPECT_FLOAT_EQ(color.g, rgb[1] / 255.0f) << quality;
    EXPECT_FLOAT_EQ(color.b, rgb[2] / 255.0f) << quality;
    EXPECT_FLOAT_EQ(color.a, 1);
  }
}

}  // namespace
}  // namespace ui::test

#include "game/protocol/PartnerDisplay.h"
#include "net/DynNetObject.h"

namespace ui::test {
namespace {

namespace gp2 = game::protocol;

// Stands in for the character table with a single row: the row id is ignored, so any id gives the
// same answers. Columns other than the three named here read as empty text or 0.
gp2::CharColumns Table(std::string modle, std::string test, int weaponType) {
  gp2::CharColumns t;
  // Captures by value, because the returned functions outlive this function's parameters.
  t.text = [=](int32_t, std::string_view column) {
    return column == "modle" ? modle : (column == "testModle" ? test : "");
  };
  t.number = [=](int32_t, std::string_view column) { return column == "weaponType" ? weaponType : 0; };
  return t;
}

// Each case changes one or two inputs, so a failure points to the rule concerned. When several
// inputs are set, as in the first case, the test shows which one wins.
TEST(PartnerDisplay, ModelNamesByLookSkinRelicAndGrade) {
  struct Case {
    std::string modle, test;
    int weaponType, grade, relic, look, skin;
    std::string expected;
  };
  // In these cases the number in the name is the look plus one, so look 2 turns guan_1 into
  // guan_3. The grade adds half its value (10 gives _5, 16 gives _8), skins 2 and 3 add _b and _c,
  // and relics 3 and 11 add _sq1 and _sq5. The ending _relex is missing for weapon type 0, for
  // skin 5 and for a test model. An empty base name still receives its number and ending.
  const Case cases[] = {
      {"guan_1.P", "special", 1, 3, 2, 1, 1, "special"},  // a test model wins over everything
      {"guan_1.P", "", 0, 0, 0, 0, 2, "guan_1_b.P"},
      {"guan_1.P", "", 1, 10, 0, 0, 0, "guan_1_5.P_relex"},
      {"guan_1.P", "", 1, 10, 0, 2, 0, "guan_3_5.P_relex"},
      {"guan_1.P", "", 1, 0, 0, 1, 5, "guan_2.P"},  // skin 5: the base, ".P" kept
      {"guan_1.P", "", 1, 0, 3, 0, 0, "guan_1_sq1.P_relex"},
      {"guan_1.P", "", 1, 0, 11, 0, 0, "guan_1_sq5.P_relex"},
      {"guan_1.P", "", 1, 16, 0, 0, 0, "guan_1_8.P_relex"},
      {"guan_1.P", "", 1, 0, 0, 0, 3, "guan_1_c.P_relex"},
      {"", "", 1, 0, 0, 0, 0, "_1.P_relex"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gp2::GetModelNameForWeapon(Table(c.modle, c.test, c.weaponType), 7, c.grade, c.relic, c.look, c.skin),
              c.expected)
        << c.modle << " grade " << c.grade << " relic " << c.relic << " look " << c.look << " skin " << c.skin;
}

// The counters take "at least" the given level and read null or empty data as nothing to count.
TEST(PartnerDisplay, CountersAndDefeatedBosses) {
  core::Value map = core::Value::MakeMap();
  // Builds one partner record and stores it under its id as text. The equipment argument is passed
  // through unchanged, so a list, an empty list and a null value can all be tried.
  auto add = [&](int id, int star, int grade, core::Value equips) {
    auto record = core::MakeRef<net::DynNetObject>();
    record->SetInt("starValue", star);
    record->SetInt("shengPin", grade);
    record->SetObject("equipsShengPins", equips);
    map.AsMap().Set(std::to_string(id), core::Value::Strong(record));
  };
  // Only the third slot reaches grade 10, so finding this partner requires looking past the first
  // slots.
  core::ValueList slots{core::Value(0), core::Value(0), core::Value(12),
                        core::Value(0), core::Value(0), core::Value(0)};
  add(1, 50000, 10, core::Value(slots));
  add(2, 30000, 3, core::Value::MakeList());
  // 59999 is the last value before six stars, and the null equipment value has to be accepted
  // without an error.
  add(3, 59999, 15, core::Value());
  // The star is starValue divided by 10000 and rounded down: 50000 and 59999 both count as 5,
  // 30000 as 3. That makes two partners at 5 or more, three at 3 or more and none at 6.
  EXPECT_EQ(gp2::CountPartnersByStar(map, 5), 2);
  EXPECT_TRUE(gp2::HasPartnersByStar(map, 3, 3));
  EXPECT_FALSE(gp2::HasPartnersByStar(map, 6, 1));
  // The limit itself counts: grades 10 and 15 pass and 3 does not.
  EXPECT_EQ(gp2::CountPartnersByPromotion(map, 10), 2);
  EXPECT_EQ(gp2::CountPartnersByEquipGrade(map, 10), 1);  // counted once
  EXPECT_EQ(gp2::CountPartnersByStar(core::Value(), 1), 0);

  auto ally = core::MakeRef<net::DynNetObject>();
  ally->SetObject("bossStates", core::Value(core::ValueList{core::Value(0), core::Value(5)}));
  const core::Value allyValue = core::Value::Strong(ally);
  // Boss numbers start at 1, so boss n is entry n - 1. The callback does no range check of its
  // own, which is why numbers such as 0 and 3 have to be rejected before it is called.
  auto state = [](const core::Value& states, int32_t n) { return states.AsList()[n - 1].ToInt32().value(); };
  // State 0 means defeated: the list holds 0 and 5, so boss 1 is reported and boss 2, still at 5,
  // is not.
  EXPECT_EQ(gp2::GetDefeatedAllianceBoss(allyValue, 1, state), 1);
  EXPECT_EQ(gp2::GetDefeatedAllianceBoss(allyValue, 2, state), 0);
  // Numbers outside the list are no defeated boss.
  EXPECT_EQ(gp2::GetDefeatedAllianceBoss(allyValue, 0, state), 0);
  EXPECT_EQ(gp2::GetDefeatedAllianceBoss(allyValue, 3, state), 0);
  // Without an alliance record no boss counts as defeated, although a zero state would.
  EXPECT_EQ(gp2::GetDefeatedAllianceBoss(core::Value(), 1, state), 0);
}

}  // namespace
}  // namespace ui::test

#include "game/protocol/LabelDisplay.h"

namespace ui::test {
namespace {

namespace gp3 = game::protocol;

TEST(LabelDisplay, ItemColoursTagsStepsAndAptitude) {
  // Only 2 to 6 have tags of their own, with 3 and 5 sharing one; values on either side, negative
  // ones included, fall back to the same grey.
  const std::pair<int, const char*> tags[] = {{2, "19E632"}, {3, "1E96C8"}, {4, "B41EAA"}, {5, "1E96C8"},
                                              {6, "DC3232"}, {7, "D7D7D7"}, {1, "D7D7D7"}, {-1, "D7D7D7"}};
  for (auto [quality, tag] : tags) EXPECT_EQ(gp3::ItemQualityTag(quality), tag) << quality;
  // The name is wrapped in the label's inline colour code, and the closing [-] keeps the colour
  // from running into the text that follows.
  EXPECT_EQ(gp3::ColoredItemName("Sword", 4), "[B41EAA]Sword[-]");
  // The colour cannot be derived from the tag: quality 5 has red 200 here, while its tag 1E96C8
  // has red 1E, which is 30.
  EXPECT_FLOAT_EQ(gp3::ItemQualityColor(5).r, 200 / 255.0f);
  EXPECT_FLOAT_EQ(gp3::ItemQualityColor(9).g, 50 / 255.0f);
  // The step is the distance from the start of the band: 5 is two above 3, 14 is four above 10 and
  // 25 is ten above 15. The first quality of a band and qualities outside the bands give empty
  // text, not "+ 0".
  const std::pair<int, const char*> steps[] = {{1, ""},      {2, "+ 1"}, {5, "+ 2"}, {14, "+ 4"},
                                               {25, "+ 10"}, {26, ""},   {0, ""}};
  for (auto [quality, step] : steps) EXPECT_EQ(gp3::QualityStepText(quality), step) << quality;
  // The match is exact and not by range: 17 lies between 16 and 18 but gets the same fallback "n"
  // as 5.
  const std::pair<int, const char*> aptitudes[] = {{16, "r"}, {17, "n"}, {18, "sr"}, {20, "ssr"}, {22, "xr"}, {5, "n"}};
  for (auto [zizhi, name] : aptitudes) EXPECT_STREQ(gp3::AptitudeSpriteName(zizhi), name) << zizhi;
}

// The quality's band name with its step, from the band's message.
TEST(LabelDisplay, QualityNamesWithSteps) {
  // Returns a text that contains its own key and a {0} placeholder, so one comparison shows both
  // which message was chosen and what was filled in.
  auto msg = [](std::string_view key) { return "<" + std::string(key) + ":{0}>"; };
  // Quality 9 is in the third band, three above its start at 6, hence NAME_3 with "+ 3". Without a
  // step the placeholder is filled with empty text, and it must not remain in the name. Qualities
  // 0 and 26 are outside the bands and use NAME_0.
  const std::pair<int, const char*> cases[] = {{1, "<MSG_QUALITY_NAME_1:>"},      {4, "<MSG_QUALITY_NAME_2:+ 1>"},
                                               {9, "<MSG_QUALITY_NAME_3:+ 3>"},   {14, "<MSG_QUALITY_NAME_4:+ 4>"},
                                               {25, "<MSG_QUALITY_NAME_5:+ 10>"}, {26, "<MSG_QUALITY_NAME_0:>"},
                                               {0, "<MSG_QUALITY_NAME_0:>"}};
  for (auto [quality, name] : cases) EXPECT_EQ(gp3::QualityName(msg, quality), name) << quality;
}

TEST(LabelDisplay, TitlesBeforeNames) {
  auto msg = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  // The title's number is the id's count of whole hundred millions: 200000005 / 100000000 = 2. An
  // id of 99999999 stays just below the first title, and 400000000 is past the last, so both leave
  // the name without a title line.
  EXPECT_EQ(gp3::GetNameWithTitle(200000005, "Zhao", msg), "<MSG_WANZHEDAHUI_CHENGHAO_2>\nZhao");
  EXPECT_EQ(gp3::GetNameWithTitle(99999999, "Zhao", msg), "Zhao");
  EXPECT_EQ(gp3::GetNameWithTitle(400000000, "Zhao", msg), "Zhao");
  EXPECT_EQ(gp3::GetNameWithTitle(1003, "Zhao", msg), "Zhao");
  EXPECT_EQ(gp3::GetTitleSpriteScale(1), (engine::Vector3{162, 69, 1}));
  EXPECT_EQ(gp3::GetTitleSpriteScale(3), (engine::Vector3{176, 44, 1}));
}

}  // namespace
}  // namespace ui::test

#include "game/protocol/SharedPanelHelpers.h"

namespace ui::test {
namespace {

namespace gp4 = game::protocol;

// The cases sit on the limits: a single diamond draw needs 198, so 198 passes and 197 fails. Ten
// draws use the price passed in, need no diamonds when there are ten tokens, and for coins cost
// 90000 against 10000 for one. An unknown kind is refused however much is owned.
TEST(SharedPanelHelpers, DrawRules) {
  struct Case {
    int kind, count, tokens4101, coins;
    int64_t diamonds;
    int freeKind2;
    int price;
    bool allowed;
  };
  const Case cases[] = {
      {2, 1, 0, 0, 198, 5, 1980, true},         {2, 1, 0, 0, 197, 5, 1980, false},   {2, 1, 0, 0, 197, 0, 1980, true},
      {3, 1, 0, 0, 197, 0, 1980, false},        {2, 10, 0, 0, 990, 5, 990, true},    {2, 10, 0, 0, 989, 5, 990, false},
      {2, 10, 10, 0, 0, 5, 1980, true},         {1, 10, 0, 90000, 0, 5, 1980, true}, {1, 1, 0, 10000, 0, 5, 1980, true},
      {9, 1, 50, 99999, 99999, 0, 1980, false},
  };
  for (const Case& c : cases) {
    gp4::DrawInputs in;
    in.kind = c.kind;
    in.count = c.count;
    in.tokens4101 = c.tokens4101;
    in.coins = c.coins;
    in.diamonds = c.diamonds;
    // Seconds until the free draw, so 0 means it is available now. It helps kind 2 only: with 197
    // diamonds and 0 seconds kind 2 passes and kind 3 does not.
    in.freeSecondsKind2 = c.freeKind2;
    in.tenDrawPrice = c.price;
    EXPECT_EQ(gp4::DrawAllowedFor(in), c.allowed) << c.kind << "/" << c.count << "/" << c.diamonds;
  }
}

// The draw check reads the account's purse under the record's own names: paid and free diamonds, coins.
TEST(SharedPanelHelpers, DrawCheckReadsTheAccountsPurse) {
  // Net objects and the global store are shared by the whole process, so the test clears them
  // before it starts and again at the end to keep its account away from other tests.
  net::DynNetObject::ClearAll();
  auto& global = app::QoMain::gGlobal();
  prototest::RecordingHost host;
  gp4::ProcessNetwork pn(global, host);
  gp4::RegisterSharedPanelHelpers(pn);
  struct Case {
    const char* purse;
    int kind, count;
    bool allowed;
  };
  // Paid and free diamonds are added: 150 + 48 reaches the 198 a draw needs, 150 + 47 is one
  // short. Kind 3 is used because the free timer does not open it and so cannot hide a wrong sum.
  const Case cases[] = {
      {R"("gmoney":150,"gmoneyFree":48,"money":0)", 3, 1, true},
      {R"("gmoney":150,"gmoneyFree":47,"money":0)", 3, 1, false},
      {R"("gmoney":0,"gmoneyFree":0,"money":90000)", 1, 10, true},
      {R"("gmoney":0,"gmoneyFree":0,"money":89999)", 1, 10, false},
  };
  for (const Case& c : cases) {
    // Sends the purse as an account message, the way the server would. Each case gives all three
    // amounts, so nothing from the case before is needed.
    pn.CB_Dispatch(net::JsonCodec::Decode(
        std::string(R"({"func":1,"subFunc":"Account","NetObject":{"RPCNetID":"1,7","ClassID":1,)") + c.purse + "}}"));
    pn.Call("CheckDrawAllowed", {core::Value(c.kind), core::Value(c.count)});
    // The fallback is the opposite of the expected answer, so a call that never stores DrawAllowed
    // fails here and does not pass by luck.
    EXPECT_EQ(pn.GetBool("DrawAllowed", !c.allowed), c.allowed) << c.purse << " kind " << c.kind;
  }
  net::DynNetObject::ClearAll();
  // The store would otherwise keep the account record after the test.
  global.SetObject(gp4::store::AccountRecord, core::Value());
}

TEST(SharedPanelHelpers, ShareChecks) {
  auto account = core::MakeRef<net::DynNetObject>();
  // Share ids from 1000 use one bit each, counted from the id minus 1000. Bit 5 is set here, so
  // 1005 has been rewarded already and 1006 has not.
  account->SetMapInt("values", "63", 1 << 5);  // the numbered entries the stack sends
  account->SetMapInt("dailyCounters", "53", 1);
  const core::Value value = core::Value::Strong(account);
  EXPECT_FALSE(gp4::ShareRewardWanted(1005, value));
  EXPECT_TRUE(gp4::ShareRewardWanted(1006, value));
  // Bit 40 does not fit in a 32-bit number, yet the id still has to count as not rewarded.
  EXPECT_TRUE(gp4::ShareRewardWanted(1040, value));
  EXPECT_FALSE(gp4::ShareRewardWanted(1, value));
  EXPECT_TRUE(gp4::ShareRewardWanted(2, value));
  // Ids outside the known ranges are refused even though nothing marks them as rewarded.
  EXPECT_FALSE(gp4::ShareRewardWanted(500, value));
  EXPECT_FALSE(gp4::ShareRewardWanted(2000, value));
  EXPECT_FALSE(gp4::ShareRewardWanted(1000, core::Value()));  // no account: nothing is sent
}

}  // namespace
}  // namespace ui::test

namespace ui::test {
namespace {

// A tap's effect moves a running guide on only at its step 150 (the end of the new-player guide).
TEST_F(UiFixture, ATapMovesTheGuideOnAtItsStepOneHundredFifty) {
  namespace tutorial = game::campaign::tutorial;
  auto& global = app::QoMain::gGlobal();
  prototest::RecordingHost protocolHost;
  gp4::ProcessNetwork pn(global, protocolHost);
  gp4::RegisterSharedPanelHelpers(pn);
  const std::string guide(tutorial::panel::TutorialGuide);
  // The guide is replaced by a recording panel whose NextTutorial only notes the call, so the test
  // can count how often it was moved on.
  RegisterNativePanel<RecordingPanel>(guide).AddMember<RecordingPanel>(
      "NextTutorial", [](RecordingPanel&, std::span<const core::Value>) {
        RecordingPanel::Calls().push_back({"NextTutorial", {}, 0, false});
        return core::Value();
      });
  AddTemplate(guide, PanelJson(guide, guide));
  // The guide has to be on screen before the tap, since it is the one that receives NextTutorial.
  ASSERT_NE(QoScirptBehaviour::ShowHotUpdatePanel(guide, engine::GameObject::Create("Layer")), nullptr);
  auto nexts = [] {
    const auto names = RecordingPanel::Names();
    return std::count(names.begin(), names.end(), "NextTutorial");
  };
  // Both conditions are needed: step 150 without a running guide and a running guide at step 151
  // each leave it where it is.
  for (auto [running, step, moved] : {std::tuple{1, 150, 1}, std::tuple{1, 151, 0}, std::tuple{0, 150, 0}}) {
    // The recorded calls are kept in one shared list, so it is emptied for each case to make the
    // count belong to this tap alone.
    RecordingPanel::Calls().clear();
    global.SetInt(tutorial::kTutorialRunning, running);
    global.SetInt(tutorial::kTutorialStep, step);
    pn.Call("ShowClickEffectOnClick");
    EXPECT_EQ(nexts(), moved) << "running " << running << ", step " << step;
  }
}

// The back key closes an open item tip and goes on to the first popup of its list; during the guide it only tips.
TEST_F(UiFixture, TheBackKeyClosesTheItemTipAndThenThePopupOnTop) {
  auto& global = app::QoMain::gGlobal();
  prototest::RecordingHost protocolHost;
  gp4::ProcessNetwork pn(global, protocolHost);
  gp4::RegisterSharedPanelHelpers(pn);
  auto* layer = engine::GameObject::Create("Layer");
  for (const std::string& name : {std::string(gp4::kRewardTipPanel), std::string("PanelSettings"),
                                  std::string(game::home::panel::MainCityPanel)}) {
    RegisterRecordingPanel(name);
    AddTemplate(name, PanelJson(name, name));
    ASSERT_NE(QoScirptBehaviour::ShowHotUpdatePanel(name, layer), nullptr) << name;
  }
  // While the guide runs, the key must close neither the tip nor the popup.
  global.SetInt(game::campaign::tutorial::kTutorialRunning, 1);
  pn.Call("DoEscapeFunc");
  Frame();
  EXPECT_TRUE(QoScirptBehaviour::IsHotUpdatePanelShown(gp4::kRewardTipPanel));
  EXPECT_TRUE(QoScirptBehaviour::IsHotUpdatePanelShown("PanelSettings"));
  global.SetInt(game::campaign::tutorial::kTutorialRunning, 0);
  // A single press closes both the tip and the settings popup. The main screen is shown as well
  // but is not a popup, so it stays.
  pn.Call("DoEscapeFunc");
  Frame();
  EXPECT_FALSE(QoScirptBehaviour::IsHotUpdatePanelShown(gp4::kRewardTipPanel));
  EXPECT_FALSE(QoScirptBehaviour::IsHotUpdatePanelShown("PanelSettings"));
  EXPECT_TRUE(QoScirptBehaviour::IsHotUpdatePanelShown(game::home::panel::MainCityPanel));
}

// The awakening box's pop-ups go before the later panels of the list: the drop preview first, then the quest list;
// while the box's result panel is shown the key does nothing.
TEST_F(UiFixture, TheBackKeyClosesTheAwakeningPopupsUnlessTheResultIsShown) {
  namespace ap = game::protocol::awakenpanel;
  auto& global = app::QoMain::gGlobal();
  prototest::RecordingHost protocolHost;
  gp4::ProcessNetwork pn(global, protocolHost);
  gp4::RegisterSharedPanelHelpers(pn);
  auto* layer = engine::GameObject::Create("Layer");
  // An ordinary popup further down the back key's list; it must wait until both awakening pop-ups
  // are gone.
  const std::string later = "PanelStageSweep";
  for (const std::string& name : {std::string(game::home::panel::MainCityPanel), std::string(ap::PanelJueXingBox),
                                  later, std::string(ap::PanelAwakenQuestList), std::string(ap::PanelAwakenDropPreview),
                                  std::string(ap::PanelAwakenReward)}) {
    RegisterRecordingPanel(name);
    AddTemplate(name, PanelJson(name, name));
    ASSERT_NE(QoScirptBehaviour::ShowHotUpdatePanel(name, layer), nullptr) << name;
  }
  auto shown = [](std::string_view name) { return QoScirptBehaviour::IsHotUpdatePanelShown(name); };
  // One press of the key followed by a frame, so that a close which finishes only with the frame
  // is already visible to the checks.
  auto back = [&] {
    pn.Call("DoEscapeFunc");
    Frame();
  };
  back();
  EXPECT_TRUE(shown(ap::PanelAwakenReward));
  EXPECT_TRUE(shown(ap::PanelAwakenDropPreview)) << "the result panel holds the key";
  // Closed directly, because the key does nothing while this panel is shown. From here on each
  // press closes exactly one panel.
  QoScirptBehaviour::CloseHotUpdatePanel(ap::PanelAwakenReward, false);
  back();
  EXPECT_FALSE(shown(ap::PanelAwakenDropPreview));
  EXPECT_TRUE(shown(ap::PanelAwakenQuestList));
  back();
  EXPECT_FALSE(shown(ap::PanelAwakenQuestList));
  EXPECT_TRUE(shown(later));
  back();
  EXPECT_FALSE(shown(later));
  // The awakening box itself and the main screen are still open after the last popup has gone: the
  // key closes what lies over them, not them.
  EXPECT_TRUE(shown(ap::PanelJueXingBox));
  EXPECT_TRUE(shown(game::home::panel::MainCityPanel));
}

}  // namespace
}  // namespace ui::test
