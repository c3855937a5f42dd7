// The fighter on the field: places and scales, model names, hurt codes, shields and HP stages, hurts on the
// skeleton, walks, stacked numbers and the buff-name throttle, read from the UI tree on a manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Log.h"
#include "engine/ui/Tween.h"
#include "game/battle/scene/BattleActor.h"
#include "game/battle/scene/BattleNumbers.h"
#include "tests/game/battle/scene/HudFixture.h"
#include "ui/ClientTweens.h"

namespace battlehud {
namespace {

using namespace game::battle::scene;

// A position in the twenties stands in the slot ten lower: 21 gives slot 11 and 26 gives slot 16.
// Positions 7 and 27 belong to no slot; they give slot 0, whose home is the zero place.
TEST(FighterPlaces, PositionsSlotsAndDepthScales) {
  struct Case {
    int position;
    int slot;
    engine::Vector3 home;
    float scale;
  } cases[] = {{14, 14, {290, 96, 480}, 0.85f},  {3, 3, {-216, -63, -315}, 1.0f}, {21, 11, {171, 95, 475}, 0.85096f},
               {26, 16, {392, -61, -305}, 1.0f}, {7, 0, {0, 0, 0}, 1.0f},         {27, 0, {0, 0, 0}, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(SlotOf(c.position), c.slot);
    const engine::Vector3 home = HomePlace(SlotOf(c.position));
    EXPECT_FLOAT_EQ(home.x, c.home.x);
    EXPECT_FLOAT_EQ(home.y, c.home.y);
    EXPECT_FLOAT_EQ(home.z, c.home.z);
    // The scale is checked for real slots alone, so the 1.0 in the slot 0 rows is a filler and not
    // an expected result.
    if (c.slot) {
      EXPECT_NEAR(DepthScale(home.y), c.scale, 1e-4);
    }
  }
  // The scale grows in a straight line from 0.85 at y 96 to 1.0 at y -61, a span of 157. Here (96
  // - 17.5) / 157 is 0.5, so the result is 0.925. Slot 3 above, at y -63, shows that the scale
  // stops at 1.0 below that span.
  EXPECT_NEAR(DepthScale(17.5f), 0.85f + (96 - 17.5f) / 157 * 0.15f, 1e-5);
  // The index does not simply rise with the quality: 0 and -4 share index 2 with quality 3, while
  // 1 and 2 give index 1.
  const int qualities[][2] = {{0, 2},  {1, 1},  {2, 1},  {3, 2},  {-4, 2}, {9, 3},
                              {10, 4}, {11, 5}, {14, 6}, {18, 7}, {25, 8}};
  for (const auto& q : qualities) EXPECT_EQ(QualityColorIndex(q[0]), q[1]) << q[0];
}

// One number packs the kind of hurt and its measures. The code over 10000 is the time before a
// knocked-down fighter rises, so 20001 gives 2.0001 seconds, but a bare 1 gives 0. The code over
// 100000 is the height, so 5000010 gives 50.0001.
TEST(FighterHurtCodes, PackedCodesUnpack) {
  struct Case {
    int64_t code;
    bool down, up;
    float rise, height;
  } cases[] = {{1, true, false, 0, 0.00001f},
               {20001, true, false, 2.0001f, 0.20001f},
               {10, false, true, 0, 0.0001f},
               {5000010, false, true, 0, 50.0001f},
               {0, false, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const HurtCode h = ParseHurtCode(c.code);
    EXPECT_EQ(h.knockDown, c.down);
    EXPECT_EQ(h.knockUp, c.up);
    // The tolerance must stay below 0.0001, or code 1 could return 1 / 10000 instead of the plain
    // 0 and still pass.
    EXPECT_NEAR(h.riseAfter, c.rise, 1e-5);
    EXPECT_NEAR(h.height, c.height, 1e-4);
  }
  EXPECT_FALSE(ParseHurtCode(-5).knockDown);
}

// The look level is added to the number in the base name, so look 2 turns guanyu_1 into guanyu_3.
// The variant letter is added at look 0 only: variant 2 gives _b, but look 1 with variant 7 gives
// plain guanyu_2.
TEST(FighterModels, NamesFollowLooksWeaponsAndQualities) {
  EXPECT_EQ(BaseModelName("guanyu_1.P", 0, 0), "guanyu_1.P");
  EXPECT_EQ(BaseModelName("guanyu_1.P", 2, 0), "guanyu_3.P");
  EXPECT_EQ(BaseModelName("guanyu_1.P", 0, 2), "guanyu_1_b.P");
  EXPECT_EQ(BaseModelName("guanyu_1.P", 1, 7), "guanyu_2.P");
  // Quality suffixes follow a scale of their own: quality 2 gives _2 and 10 gives _5, where
  // QualityColorIndex gives 1 and 4. Quality 255 stands for the owned general's quality, so an
  // owned 12 gives _7. An sq suffix, a variant letter or a raised look each takes the place of the
  // quality suffix.
  struct Case {
    // The rows fill ModelInputs by position, so reordering its fields changes what every row
    // means. With the third value at 0 the base name comes back without a quality suffix; with 1 a
    // given second name replaces it.
    ModelInputs in;
    int quality, look, variant;
    const char* model;
  } cases[] = {
      {{"guanyu_1.P", "", 0}, 5, 0, 0, "guanyu_1.P"},
      {{"guanyu_1.P", "test_x.P", 1}, 5, 0, 0, "test_x.P"},
      {{"lead_1.P", "", 1}, 255, 0, 0, "lead_1_1.P"},            // no such general owned: quality 0
      {{"lead_1.P", "", 1, true, 12}, 255, 0, 0, "lead_1_7.P"},  // the owned general's quality
      {{"lead_1.P", "", 1}, 2, 0, 0, "lead_1_2.P"},
      {{"lead_1.P", "", 1, true, 4, 1}, 4, 0, 0, "lead_1_sq.P"},
      {{"lead_1.P", "", 1, true, 4, 9}, 4, 0, 0, "lead_1_sq4.P"},
      {{"lead_1.P", "", 1, true, 4, 12}, 4, 0, 0, "lead_1_sq5.P"},
      {{"lead_1.P", "", 1}, 10, 0, 0, "lead_1_5.P"},
      {{"lead_1.P", "", 1}, 20, 0, 0, "lead_1_8.P"},
      {{"lead_1.P", "", 1}, 4, 0, 3, "lead_1_c.P"},
      {{"lead_1.P", "", 1}, 4, 1, 5, "lead_2.P"},
  };
  for (const auto& c : cases) EXPECT_EQ(ModelName(c.in, c.quality, c.look, c.variant), c.model) << c.model;
}

class FighterActorTest : public HudFixture {
 protected:
  // Builds the record as JSON text around the four values that vary; quality and combo energy are
  // fixed. The defaults give a fighter at full health, so each damage amount can be read as tenths
  // of a percent of the maximum.
  ui::QoScirptBehaviour* Fighter(int position, int hp = 1000, int maxHp = 1000, int general = 1001) {
    return MakeFighter(Record(R"({"charId":)" + std::to_string(general) + R"(,"position":)" + std::to_string(position) +
                              R"(,"hp":)" + std::to_string(hp) + R"(,"maxHp":)" + std::to_string(maxHp) +
                              R"(,"quality":3,"comboEnergy":0})"));
  }
  // Reads the HP from the record the fighter holds and not from its bar, so it can be checked
  // straight after ChangeHp, before a frame has run. A missing key reads as 0.
  static int64_t Hp(ui::QoScirptBehaviour* f) {
    return net::AsRecord(f->GetObject(std::string(fighter::kRecord)))->GetInt(game::battle::keys::kHp, 0);
  }
  // The index is one of BattleActor's part constants, such as kShieldFill, and not a child index
  // in the tree.
  static engine::GameObject* Part(ui::QoScirptBehaviour* f, size_t index) { return Actor(f)->GameObjectAt(index); }
  static float Fill(ui::QoScirptBehaviour* f, size_t index) {
    return Part(f, index)->GetComponent<engine::ui::UISprite>()->fillAmount();
  }
  // The digits of the newest hurt number under the field.
  std::vector<std::string> NewestHurtDigits() {
    engine::GameObject* newest = nullptr;
    // Runs through all children and keeps the last match, so it relies on new numbers being
    // appended at the end. Only the start of the name is compared, which lets a suffix differ.
    // With no number under the field the digits come back empty.
    for (auto* child : field->children())
      if (child->name().rfind("OneHurtNumber", 0) == 0) newest = child;
    return newest ? ShownSprites(newest->FindChild("Rise/Digits")) : std::vector<std::string>{};
  }
};

// Entry places lie 600 units outside the home places on the same line: slot 3 goes from -216 to
// -816 and slot 14 from 290 to 890.
TEST_F(FighterActorTest, SetUpStandsAtTheEntryPlaceMirroredOnTheRightWithItsModel) {
  auto* left = Fighter(3);
  auto* right = Fighter(14, 1000, 1000, 2001);
  auto* unknown = Fighter(12, 1000, 1000, 9999);  // no row, no model: the stand-in soldier
  ASSERT_TRUE(left && right && unknown);
  EXPECT_EQ(left->gameObject()->name(), "Actor3");
  EXPECT_FLOAT_EQ(left->gameObject()->localPosition().x, -816);
  EXPECT_FLOAT_EQ(left->gameObject()->localPosition().z, -315);
  EXPECT_FLOAT_EQ(right->gameObject()->localPosition().x, 890);
  EXPECT_NEAR(right->gameObject()->localScale().x, 0.85f, 1e-5);
  EXPECT_TRUE(right->GetBool(std::string(fighter::kFlipped), false));
  // The mirroring is a negative x scale on the ModelHolder alone; the actor object above it keeps
  // its positive 0.85.
  EXPECT_LT(right->gameObject()->FindChild("ModelHolder")->localScale().x, 0);
  EXPECT_FALSE(left->GetBool(std::string(fighter::kFlipped), false));
  for (auto* f : {left, right, unknown}) {
    Frame();
    EXPECT_NE(Actor(f)->skeleton(), nullptr) << f->gameObject()->name();
  }
  EXPECT_EQ(left->GetInt(std::string(fighter::kCharId), 0), 1001);
  EXPECT_EQ(left->GetInt(std::string(fighter::kIdleKind), 0), 1);

  // Walking in: 500 units a second to the home place, then idle.
  Call(left, "BattleActor.WalkIn");
  Frame();
  EXPECT_EQ(Actor(left)->CurrentAnimation(), "move");
  // The walk of 600 units at 500 a second takes 1.2 seconds, so at 1.4 the fighter has arrived and
  // idles.
  Seconds(1.4);
  EXPECT_FLOAT_EQ(left->gameObject()->localPosition().x, -216);
  EXPECT_EQ(Actor(left)->CurrentAnimation(), "relex");
}

TEST_F(FighterActorTest, WalksTakeDistanceOverSpeedOrTheGivenTime) {
  auto* f = Fighter(1);
  Call(f, "BattleActor.PlaceAtEntry", {Value(false)});
  // Both targets are measured from this copy. No frame runs between the two MoveTo calls, so the
  // fighter still stands here when the second walk begins.
  const engine::Vector3 at = f->gameObject()->localPosition();
  auto* actor = Actor(f);
  EXPECT_NEAR(actor->MoveTo({at.x + 250, at.y, at.z}, 500), 0.5f, 1e-4);
  EXPECT_TRUE(f->GetBool(std::string(fighter::kFlipped), false) == false);
  EXPECT_NEAR(actor->MoveTo({at.x - 900, at.y, at.z}, -0.01f), 0.01f, 1e-6);
  EXPECT_TRUE(f->GetBool(std::string(fighter::kFlipped), false));  // walking left turns a left fighter round
  Seconds(0.2);
  EXPECT_FALSE(f->GetBool(std::string(fighter::kFlipped), false));  // and it faces its side again at the end
}

// A hit of 80 on a shield of 50 lets 30 through, which leaves 970 HP, yet the number reads 80. A
// hit of 20 leaves 30 of the 50, a fill of 0.6, and the HP untouched.
TEST_F(FighterActorTest, ShieldsTakeDamageFirstAndTheNumberShowsTheWholeHit) {
  struct Case {
    int64_t damage;
    int64_t hpAfter;
    bool shieldShown;
    // The bar of a used-up shield rests at 0.01 and not at 0; hiding its parent is what takes it
    // off the screen.
    float fill;
    std::vector<std::string> digits;
  } cases[] = {{-80, 970, false, 0.01f, {"hurt8", "hurt0"}}, {-20, 1000, true, 0.6f, {"hurt2", "hurt0"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    auto* f = Fighter(2);
    Call(f, "BattleActor.ChangeShield", {Value(50)});
    Frame();
    EXPECT_TRUE(Part(f, BattleActor::kShieldFill)->parent()->activeSelf());
    Call(f, "BattleActor.ChangeHp", {Value(c.damage), Value(false), Value(false), Value(false), Value(false)});
    EXPECT_EQ(Hp(f), c.hpAfter);
    // Read with no frame after ChangeHp, so the number and its digits must exist by the time that
    // call returns.
    EXPECT_EQ(NewestHurtDigits(), c.digits);
    Seconds(0.5);
    EXPECT_EQ(Part(f, BattleActor::kShieldFill)->parent()->activeSelf(), c.shieldShown);
    EXPECT_NEAR(Fill(f, BattleActor::kShieldFill), c.fill, 1e-3);
    // Both cases use position 2, so the fighter is removed and its number given time to run out
    // before the next one is made.
    engine::Destroy(f->gameObject());
    Seconds(2.1);
  }
}

// The HP goes from 1000 to 700, 500 and 200, which crosses the stage borders at 60 and 30 percent.
// The name of the hurt animation changes within the ChangeHp call, while the new idle is looked at
// after time has passed.
TEST_F(FighterActorTest, StagedFightersChangeTheirHurtsAndIdlesWithTheirHp) {
  auto* f = Fighter(4);
  Call(f, "BattleActor.StandInPlace");
  Call(f, "BattleActor.ChangeHp", {Value(-300), Value(false), Value(false), Value(false), Value(false)});  // 70 %
  EXPECT_EQ(Actor(f)->hurtAniName(), "hurt");
  Call(f, "BattleActor.ChangeHp", {Value(-200), Value(false), Value(false), Value(false), Value(false)});  // 50 %
  EXPECT_EQ(Actor(f)->hurtAniName(), "hurt2");
  EXPECT_EQ(f->GetInt(std::string(fighter::kIdleKind), 0), 2);
  Seconds(0.4);
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "relex2");
  // The change to the second stage already shows relex2, so the animation name cannot tell it from
  // the idle that follows; the animation kind can.
  EXPECT_EQ(f->GetInt(std::string(fighter::kAniType), 0), aniKind::kToSecondStage);
  Seconds(2.0);
  EXPECT_EQ(f->GetInt(std::string(fighter::kAniType), 0), aniKind::kIdleSecond);
  Call(f, "BattleActor.ChangeHp", {Value(-300), Value(false), Value(false), Value(false), Value(false)});  // 20 %
  EXPECT_EQ(Actor(f)->hurtAniName(), "hurt3");
  EXPECT_TRUE(Part(f, BattleActor::kLowHpMarker)->activeSelf());
  Seconds(0.4);
  // Unlike the second stage, the third has a passage of its own: dead2 plays first and relex3
  // follows it.
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "dead2");
  Seconds(1.5);
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "relex3");
  // A staged hurt plays the stage's hurt and returns to the stage's idle.
  Call(f, "BattleActor.PlayHurt", {Value(0)});
  Frame();
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "hurt3");
  Seconds(1.0);
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "relex3");
}

TEST_F(FighterActorTest, HurtCodesKnockDownRiseAndBounce) {
  auto* f = Fighter(5);
  Call(f, "SetCurAniType", {Value(1)});
  Call(f, "BattleActor.PlayHurt", {Value(1)});
  Frame();
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "down");
  Seconds(3);
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "down");  // code 1 stays down
  // Bouncing stays set for as long as the fighter lies on the ground, even with no new hit, and is
  // cleared when it rises.
  EXPECT_TRUE(Actor(f)->bouncing());
  // A second knock-down while lying: the bounce starts and the pose jumps to 90 % of the fall.
  Call(f, "BattleActor.PlayHurt", {Value(20001)});
  // Taken before any frame runs, so the time of the entry is the point the pose jumped to and not
  // one it played up to.
  auto entry = Actor(f)->skeleton()->state().GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_NEAR(entry->time, 0.9f * entry->animation->duration, 1e-4);
  // The bounce moves the model's own object, the first child of ModelHolder, while a knock-up
  // moves the holder, so the two do not write to the same position.
  auto* bounce = f->gameObject()->FindChild("ModelHolder")->GetChild(0)->GetComponent<engine::ui::TweenPosition>();
  ASSERT_NE(bounce, nullptr);
  EXPECT_TRUE(bounce->enabled());
  // The rise time of 2.0001 seconds counts from the second hurt: at 1.9 the fighter still lies, at
  // 2.1 it is up.
  Seconds(1.9);
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "down");
  Seconds(0.2);  // up after 2.0001 s, to idle
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "relex");
  EXPECT_FALSE(Actor(f)->bouncing());
  // Knock-up: the model holder rises by code / 100000 and comes back.
  Call(f, "BattleActor.PlayHurt", {Value(5000010)});
  Seconds(0.4);
  EXPECT_NEAR(f->gameObject()->FindChild("ModelHolder")->localPosition().y, 50, 0.5);
  Seconds(0.5);
  EXPECT_NEAR(f->gameObject()->FindChild("ModelHolder")->localPosition().y, 0, 0.01);
  // Fallen: nothing changes its animation again and the object goes.
  Call(f, "SetCurAniType", {Value(aniKind::kDead)});
  Call(f, "BattleActor.PlayHurt", {Value(0)});
  Call(f, "SetCurAniType", {Value(1)});
  Frame();
  EXPECT_EQ(Actor(f)->CurrentAnimation(), "dead");
  EXPECT_TRUE(f->GetBool(std::string(fighter::kDead), false));
  Seconds(2.5);
  // Looked up by name because f points to a destroyed object by now and must not be used.
  EXPECT_EQ(layer->FindChild("Actor5"), nullptr);
}

TEST_F(FighterActorTest, HitNumbersStackUpwardNewestLowestAndLeaveTheirList) {
  auto* f = Fighter(1);
  for (int i = 0; i < 3; ++i) {
    // The second argument marks a critical hit. Only the third number has it, so only that one
    // uses the Crit digits and shows its tags.
    Call(f, "BattleActor.ChangeHp", {Value(-10 - i), Value(i == 2), Value(false), Value(false), Value(false)});
    Frame();
  }
  std::vector<engine::GameObject*> numbers;
  for (auto* child : field->children())
    if (child->name().rfind("OneHurtNumber", 0) == 0) numbers.push_back(child);
  ASSERT_EQ(numbers.size(), 3u);
  // Children come in the order they were made, so numbers[0] is the oldest and each newer number
  // lies 20 units below the one before.
  EXPECT_NEAR(numbers[0]->localPosition().y - numbers[1]->localPosition().y, 20, 1e-3);
  EXPECT_NEAR(numbers[1]->localPosition().y - numbers[2]->localPosition().y, 20, 1e-3);
  EXPECT_GT(numbers[0]->localPosition().z, numbers[2]->localPosition().z);  // newer numbers nearer
  EXPECT_EQ(ShownSprites(numbers[2]->FindChild("Rise/Digits")), (std::vector<std::string>{"Crit1", "Crit2"}));
  EXPECT_TRUE(numbers[2]->FindChild("Rise/Tags")->activeSelf());
  EXPECT_EQ(Actor(f)->hurtNumbers().AsList().size(), 3u);
  Seconds(2.2);
  EXPECT_EQ(Actor(f)->hurtNumbers().AsList().size(), 0u);
  // A heal number sits centred over its anchor: five digits 2.5 cells to the left.
  Call(f, "BattleActor.ChangeHp", {Value(12345), Value(false), Value(false), Value(false), Value(false)});
  engine::GameObject* heal = nullptr;
  for (auto* child : field->children())
    if (child->name().rfind("HealNumberPopup", 0) == 0) heal = child;
  ASSERT_NE(heal, nullptr);
  auto* digits = heal->FindChild("Rise/Digits");
  EXPECT_NEAR(digits->localPosition().x, -2.5f * digits->GetComponent<engine::ui::UIGrid>()->cellWidth(), 1e-3);
  EXPECT_EQ(ShownSprites(digits).front(), "heal1");
}

// Three requests arrive within a tenth of a second. The first name shows at once and the others
// wait their turn, so none is dropped and none overlaps the one before.
TEST_F(FighterActorTest, BuffNamesComeAboutOneSecondApart) {
  auto* f = Fighter(2);
  std::vector<double> shownAt;
  // A popup counted is renamed, so that one made later at the same address counts again.
  auto count = [&] {
    // Popups are looked for under both the field and the fighter layer, so the test does not
    // depend on which of the two is their parent.
    for (auto* parent : {field, layer})
      for (auto* child : parent->children())
        if (child->name().rfind("OneBuffNamePopup", 0) == 0) {
          child->SetName("CountedPopup");
          shownAt.push_back(engine::Time::unscaledTime());
        }
  };
  for (int i = 0; i < 3; ++i) {
    Call(f, "BattleActor.ShowBuffName", {Value(501)});
    count();
    Frame(0.03);
  }
  // Steps of 0.01 seconds keep the measured times well inside the 0.05 tolerance. The limit of 400
  // steps, 4 seconds, ends the test if a popup never comes.
  for (int step = 0; step < 400 && shownAt.size() < 3; ++step) {
    count();
    Frame(0.01);
  }
  ASSERT_EQ(shownAt.size(), 3u);
  EXPECT_NEAR(shownAt[1] - shownAt[0], 1.02, 0.05);
  EXPECT_NEAR(shownAt[2] - shownAt[1], 1.02, 0.05);
}

}  // namespace
}  // namespace battlehud
