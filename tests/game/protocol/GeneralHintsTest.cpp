// General development hints (promotion, experience items, stars, skills, a free follower slot), the follower
// lookups and the bone-effect tables: tiers, effect lists and their scales, the leaders' weapon lights.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "app/QoMain.h"
#include "fixtures/TestFiles.h"
#include "game/protocol/GeneralHints.h"
#include "game/protocol/PartnerBoneEffects.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace game::protocol {
namespace {

using core::Value;

// The returned reference stays valid as long as keep holds the record. Later calls may make the
// vector grow, but that moves only its Refs and not the records they point to, so earlier
// references survive.
net::DynNetObject& Record(std::vector<core::Ref<net::DynNetObject>>& keep, std::string_view json) {
  keep.push_back(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  return *keep.back();
}
// Builds a bag keyed by item id, each entry a record with its count. The star test uses the same
// shape for fragments, stored under the general's own id.
Value Items(std::initializer_list<std::pair<int32_t, int32_t>> held) {
  Value map = Value::MakeMap();
  for (auto [id, count] : held) {
    auto item = core::MakeRef<net::DynNetObject>();
    item->SetInt("count", count);
    // The map needs a strong reference, since the local item goes out of scope at the end of each
    // pass.
    map.AsMap().Set(int64_t{id}, Value::Strong(item));
  }
  return map;
}

// One general's tables: promotion materials 3901 x (grade + 1) with entries of id 0 counting 5, levels 5 x grade,
// star steps of 10/20/30 fragments and 1000/2000/3000 coins from one initial star, experience 60 x level^2,
// experience items worth 100 ... 50000, a special skill (kind 2) of type 2 at 100 coins a level.
HintTables Tables(int32_t stage) {
  HintTables t;
  // Serves the list columns by name. A column without a branch gives an empty list.
  t.charList = [](int32_t, std::string_view column) -> std::vector<int32_t> {
    if (column == "shengPinItemIds") {
      std::vector<int32_t> ids;
      // Four entries a grade make 100 in all, so grade g owns entries 4g to 4g + 3. Grade 2 starts
      // at entry 8, where the counts below ask for 3 of item 3901.
      for (int g = 0; g < 25; ++g) ids.insert(ids.end(), {3901, 0, 0, 0});
      return ids;
    }
    if (column == "shengPinItemCounts") {
      std::vector<int32_t> counts;
      // Runs parallel to the id list. The 5 stands beside an id of 0, so a check that read counts
      // without looking at ids would ask for five of nothing.
      for (int g = 0; g < 25; ++g) counts.insert(counts.end(), {g + 1, 5, 0, 0});
      return counts;
    }
    if (column == "shengPinLvs") {
      std::vector<int32_t> levels;
      // Entry g is the level needed at grade g: grade 2 asks for level 10. The list ends at index
      // 24, so the top grade 25 has no entry.
      for (int g = 0; g < 25; ++g) levels.push_back(5 * g);
      return levels;
    }
    // Indexed by the present stars less the initial ones. With three stars and one initial star
    // the index is 2, which gives 30 fragments here and 3000 coins in the next list.
    if (column == "shengXingCounts") return {10, 20, 30, 40, 50, 60, 60};
    if (column == "shengXingMoneys") return {1000, 2000, 3000, 4000, 5000, 6000, 6000};
    // Index 2 is the position the skill test turns on: it varies the third entry of skillLevels.
    if (column == "skills") return {9001, 9201, 9101};
    // Entry s is the kind of bonus that follower slot s adds. The next list names the designated
    // follower of the same slot, with 0 where there is none, as in slot 1.
    if (column == "followerTypes") return {3, 1, 2};
    if (column == "followerIds") return {1001, 0, 1002};
    return {};
  };
  t.charInt = [](int32_t, std::string_view column) { return column == "shengXing" ? 1 : 0; };
  // At level 10 this gives 60 * 10 * 10 = 6000, the figure the experience test counts from.
  t.expNeed = [](int32_t level, int32_t) { return 60 * level * level; };
  t.itemExp = [](int32_t item) {
    static const std::map<int32_t, int32_t> values = {{3801, 100},  {3802, 500},   {3803, 1500},
                                                      {3804, 5000}, {3805, 15000}, {3806, 50000}};
    // at() throws for an id that is not listed, so asking for the worth of any other item makes
    // the test fail instead of counting it as 0.
    return values.at(item);
  };
  t.skillMoney = [](std::string_view row) {
    // The number before the underscore is the level being bought, so a row key starting with "5_"
    // costs 500. Text that does not start with a number makes stoi throw.
    const size_t cut = row.find('_');
    return 100 * std::stoi(std::string(row.substr(0, cut)));
  };
  t.skillType = [](int32_t) { return std::string("2"); };
  t.highestNormalStage = stage;
  // A default only: tests that judge the player's level overwrite it on their own copy of the
  // tables.
  t.playerLevel = 35;
  return t;
}

// Every requirement has a row that misses it by one while the others are met, so a dropped check
// fails its own row. Coins depend on the grade: 3000 at grade 0 and 10000 at grade 2. The row at
// grade 25 is rich in everything and must still give false, without reading past the 25 grades of
// the lists.
TEST(GeneralHints, PromotionNeedsGradeCoinsLevelAndMaterials) {
  std::vector<core::Ref<net::DynNetObject>> keep;
  struct Case {
    const char* record;
    int32_t money, materials;
    bool hint;
  } cases[] = {
      {R"({"shengPin":2,"level":10})", 10000, 3, true},
      {R"({"shengPin":2,"level":10})", 9999, 3, false},            // coins of grade 2
      {R"({"shengPin":2,"level":9})", 10000, 3, false},            // level 10 needed
      {R"({"shengPin":2,"level":10})", 10000, 2, false},           // three materials
      {R"({"shengPin":25,"level":200})", 2000000000, 100, false},  // the top grade
      {R"({"shengPin":0,"level":0})", 3000, 1, true},              // an entry of id 0 needs nothing, whatever its count
  };
  for (const Case& c : cases)
    EXPECT_EQ(PromoteHint(Tables(10010), c.money, 1003, Record(keep, c.record), Items({{3901, c.materials}})), c.hint)
        << c.record << " " << c.money << " " << c.materials;
}

// By name, as the red-dot pass and the general rows call them, on the content's tables: each check writes its flag
// into ProcessNetwork's bool store, overwritten by the next call.
TEST(GeneralHints, TheChecksByNameWriteTheirFlagsFromTheContentsTables) {
  // The sources are shared by the whole process and must be set before loadCsv below asks for a
  // table. A name without a file gives nullopt.
  net::CsvTable::SetSources(
      [](std::string_view name) -> std::optional<std::string> {
        const auto file = testfiles::SourcePath("content/packages/Csv/tables") / (std::string(name) + ".csv");
        if (!std::filesystem::exists(file)) return std::nullopt;
        return testfiles::ReadFile(file);
      },
      [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  // Clears what earlier tests left in the class state, so that the checks see just the tables
  // loaded next.
  app::QoMain::ResetClassState();
  for (const char* table : {"ST_Char", "ST_Item", "ST_Exp", "ST_Skill", "ST_SkillMoney"})
    app::QoMain::gGlobal().loadCsv(table, "id");
  // Global and host are declared before pn and so are destroyed after it, which matters because pn
  // is built on both.
  app::Global global;
  prototest::RecordingHost host;
  ProcessNetwork pn{global, host};
  RegisterGeneralHints(pn);
  // General 1003 at grade 0 needs level 1, 3000 coins and one 3901 (its ST_Char row).
  const Value record = Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"shengPin":0,"level":1})")));
  struct Case {
    int32_t money, held;
    bool flag;
  };
  // The true case comes first, so the two false cases also prove that a call overwrites the flag
  // left by the one before.
  for (const Case& c : {Case{3000, 1, true}, Case{2999, 1, false}, Case{3000, 0, false}}) {
    pn.Call("CheckPromoteHint", {Value(c.money), Value(1003), record, Items({{3901, c.held}})});
    // The fallback is the opposite of the expected flag, so a check that wrote nothing would fail
    // here instead of passing by chance.
    EXPECT_EQ(pn.GetBool("promoteHint", !c.flag), c.flag) << c.money << " " << c.held;
  }
  // A missing record writes false.
  pn.Call("CheckPromoteHint", {Value(3000), Value(1003), Value(), Items({{3901, 1}})});
  EXPECT_FALSE(pn.GetBool("promoteHint", true));
  // For the other four checks just the registration under their names is tested here. Their rules
  // are tested directly in the cases below.
  for (const char* name : {"CheckExpItemHint", "CheckStarUpHint", "CheckSkillUpHint", "CheckFollowerSlotHint"})
    EXPECT_TRUE(pn.HasOperation(name)) << name;
  // Puts the shared class state and sources back, so that later tests do not find the content's
  // tables.
  app::QoMain::ResetClassState();
  net::CsvTable::SetSources({}, {});
}

// The worth of all held items is summed against the gap: 50 * 100 = 5000 covers it, 49 * 100 =
// 4900 does not, and 40 * 100 + 2 * 500 = 5000 does again. The two refused rows with nine of item
// 3806 hold 450000, so the refusal there comes from the level or the stage alone.
TEST(GeneralHints, ExperienceItemsMustCoverTheMissingExperience) {
  std::vector<core::Ref<net::DynNetObject>> keep;
  // Level 10 needs 6000; 1000 held: 5000 missing.
  struct Case {
    int32_t stage, playerLevel, level;
    Value items;
    bool hint;
  } cases[] = {
      {10009, 35, 10, Items({{3801, 50}}), true},             // exactly covered
      {10009, 35, 10, Items({{3801, 49}}), false},            // one hundred short
      {10009, 35, 10, Items({{3801, 40}, {3802, 2}}), true},  // two kinds together
      {10009, 10, 10, Items({{3806, 9}}), false},             // at the player's level
      {10008, 35, 10, Items({{3806, 9}}), false},             // before the stage
      {10009, 35, 10, Items({}), false},
  };
  for (const Case& c : cases) {
    // The general's level varies by case, while the experience already held stays at 1000.
    auto& record = Record(keep, R"({"partnerId":1003,"level":)" + std::to_string(c.level) + R"(,"exp":1000})");
    EXPECT_EQ(ExpItemHint(Tables(c.stage), c.playerLevel, record, c.items), c.hint)
        << c.stage << " " << c.playerLevel << " " << c.level;
  }
}

// The star value carries the stars in its ten-thousands, so 30000 is three stars and 70000 seven.
// From seven stars on the fragments and coins no longer decide: 70000 passes with none of either,
// and 80000 fails with plenty of both.
TEST(GeneralHints, StarStepsAndTheSevenStarPotential) {
  std::vector<core::Ref<net::DynNetObject>> keep;
  struct Case {
    int32_t stage, starValue, shards, money, playerLevel;
    bool hint;
  } cases[] = {
      {10005, 30000, 30, 3000, 20, true},  // index 2: 30 fragments, 3000 coins
      {10005, 30000, 29, 3000, 20, false}, {10005, 30000, 30, 2999, 20, false},
      {10004, 30000, 30, 3000, 20, false},  // before the stage only star skills count, none open below 7 stars
      {10005, 70000, 0, 0, 35, true},       // seven stars: the potential from level 35
      {10005, 70000, 0, 0, 34, false},     {10005, 80000, 500, 99999, 99, false},
  };
  for (const Case& c : cases) {
    HintTables t = Tables(c.stage);
    // Replaces the default of 35, so that the rows for 34 and 35 can test the level limit.
    t.playerLevel = c.playerLevel;
    auto& record = Record(keep, R"({"starValue":)" + std::to_string(c.starValue) + R"(,"skillLevels":[1,1,1,0,0,0]})");
    // Fragments are looked up as an item whose id is the general's own, hence the key 1003.
    EXPECT_EQ(StarUpHint(t, c.money, 1003, record, Items({{1003, c.shards}})), c.hint)
        << c.stage << " " << c.starValue << " " << c.shards << " " << c.money << " " << c.playerLevel;
  }
}

// The price is that of the level to be reached: a skill at 4 pays for level 5, so 500 coins pass
// and 499 do not. A cap equal to the present level refuses whatever the coins. In the row with 0
// at index 2 the skill is locked, and the high levels around it must not raise a hint.
TEST(GeneralHints, OnlyTheSkillThatRisesWithPointsBelowTheLevelCap) {
  std::vector<core::Ref<net::DynNetObject>> keep;
  struct Case {
    int32_t stage, levelCap, money;
    const char* levels;
    bool hint;
  } cases[] = {
      {10007, 10, 500, "[1,1,4,1,1,1]", true},                                              // level 5 costs 500
      {10007, 10, 499, "[1,1,4,1,1,1]", false},  {10007, 4, 9999, "[1,1,4,1,1,1]", false},  // at the cap
      {10007, 10, 9999, "[9,9,0,9,9,9]", false},  // locked; the others never rise with points
      {10006, 10, 9999, "[1,1,4,1,1,1]", false},  // before the stage
  };
  for (const Case& c : cases) {
    auto& record = Record(keep, std::string(R"({"skillLevels":)") + c.levels + "}");
    EXPECT_EQ(SkillUpHint(Tables(c.stage), c.money, 1003, c.levelCap, record), c.hint) << c.levels << " " << c.money;
  }
}

TEST(GeneralHints, AFreeFollowerSlotNeedsAFullLineupAndAnIdleGeneral) {
  std::vector<core::Ref<net::DynNetObject>> keep;
  // Builds a fresh set: owner 1003 with three empty follower slots, the five generals who share
  // the line-up with it, and the idle ones of the case.
  auto generals = [&](int32_t ownerStars, std::vector<int32_t> idle) {
    Value map = Value::MakeMap();
    auto add = [&](int32_t id, const std::string& json) {
      // The map gets a further reference to a record that keep holds as well, so the record
      // outlives the map and both see the same object.
      map.AsMap().Set(int64_t{id}, Value(core::Ref<net::DynNetObject>(&Record(keep, json))));
    };
    add(1003, R"({"partnerId":1003,"starValue":)" + std::to_string(ownerStars) + R"(,"followerIds":[0,0,0]})");
    for (int32_t id = 2001; id <= 2005; ++id) add(id, R"({"partnerId":)" + std::to_string(id) + "}");
    for (int32_t id : idle) add(id, R"({"partnerId":)" + std::to_string(id) + "}");
    return map;
  };
  const Value six = net::JsonCodec::Decode("[1003,2001,2002,2003,2004,2005]");
  // The 0 is an empty place, so this line-up counts five generals although the list has six
  // entries.
  const Value five = net::JsonCodec::Decode("[1003,2001,2002,2003,2004,0]");
  struct Case {
    int32_t stars;
    std::vector<int32_t> idle;
    Value lineup;
    int32_t selected;
    bool hint;
  } cases[] = {
      {29999, {1001}, six, 0, false},    {30000, {1001}, six, 0, true},  {79999, {1001}, six, 0, true},
      {80000, {1001}, six, 0, true},     {150000, {1001}, six, 0, true},  // three slots from 7 stars up, as the menu
      {50000, {1001}, five, 0, false},                                    // five in the line-up
      {50000, {1001}, six, 1001, false},                                  // the only idle general is selected
      {50000, {}, six, 0, false},
  };
  for (const Case& c : cases) {
    HintTables t = Tables(10010);
    // The selected general does not count as idle, which is why the row that selects 1001, the
    // sole spare general, expects no hint.
    t.selectedGeneralId = c.selected;
    const Value map = generals(c.stars, c.idle);
    // The owner is taken from the same map that is searched for idle generals, so both arguments
    // describe one state.
    EXPECT_EQ(FollowerSlotHint(t, *net::AsRecord(*map.AsMap().Get(int64_t{1003})), map, c.lineup), c.hint)
        << c.stars << " " << c.selected;
  }
}

TEST(GeneralHints, FollowerLookupsAndTheBonusText) {
  std::vector<core::Ref<net::DynNetObject>> keep;
  Value map = Value::MakeMap();
  auto add = [&](int32_t id, const std::string& json) {
    map.AsMap().Set(int64_t{id}, Value(core::Ref<net::DynNetObject>(&Record(keep, json))));
  };
  // The position in followerIds is the slot: 1002 follows in slot 0 and 1001 in slot 1. The 0 is
  // an empty slot.
  add(1003, R"({"partnerId":1003,"followerIds":[1002,1001,0]})");
  add(1001, R"({"partnerId":1001,"stat1":45,"stat3":45})");
  add(1002, R"({"partnerId":1002,"stat3":45})");
  add(1004, R"({"partnerId":1004})");
  const HintTables t = Tables(10010);
  EXPECT_EQ(FindFollowerOwner(1001, map), 1003);
  // An owner of 0 means the general follows nobody. A slot uses -1 for the same answer, because 0
  // is a real slot.
  EXPECT_EQ(FindFollowerOwner(1004, map), 0);
  EXPECT_EQ(GetFollowerSlot(map, 1003, 1001), 1);
  EXPECT_EQ(GetFollowerSlot(map, 1003, 1004), -1);
  // An owner that is not in the map also gives -1.
  EXPECT_EQ(GetFollowerSlot(map, 9999, 1001), -1);
  EXPECT_TRUE(IsDesignatedFollower(t, 0, 1003, 1001));
  // Slot 1 has 0 as its designated id, which matches no general. Slot 5 lies past the list and
  // gives false as well.
  EXPECT_FALSE(IsDesignatedFollower(t, 1, 1003, 1001));
  EXPECT_FALSE(IsDesignatedFollower(t, 5, 1003, 1001));
  // Keeps the last character of the message key, so the expected text shows which bonus type was
  // looked up. This matters for 1001, whose stat1 and stat3 are both 45.
  auto message = [](std::string_view key) { return std::string(key.substr(key.size() - 1)) + ":"; };
  // Slot 1 adds type 1 (stat1): not the designated follower of slot 1, so half of 45, truncated.
  EXPECT_EQ(FollowerBonusText(t, map, 1001, message), "1:+22");
  // Slot 0 adds type 3 (stat3); 1002 is not its designated follower.
  EXPECT_EQ(FollowerBonusText(t, map, 1002, message), "3:+22");
  EXPECT_EQ(FollowerBonusText(t, map, 1004, message), "");  // follows nobody
}

TEST(PartnerBoneEffects, TiersOfGradesAndRelicLevels) {
  // The pairs sit on both sides of the steps: 2 and 3, 5 and 6, 9 and 10, 14 and 15. Grade -1
  // matches none of the lower ranges and lands in the last tier with 15 and above.
  const std::pair<int32_t, int32_t> lights[] = {{0, 1},  {1, 2},  {2, 2},  {3, 3},  {5, 3},  {6, 4},  {9, 4},
                                                {10, 5}, {11, 6}, {12, 7}, {14, 7}, {15, 8}, {25, 8}, {-1, 8}};
  for (auto [grade, tier] : lights) EXPECT_EQ(LightTier(grade), tier) << grade;
  // Relic levels step at 5, 7, 9 and 11. Tier 5 has no upper end in these pairs, as level 40
  // shows.
  const std::pair<int32_t, int32_t> relics[] = {{1, 1}, {4, 1}, {5, 2},  {6, 2},  {7, 3},
                                                {8, 3}, {9, 4}, {10, 4}, {11, 5}, {40, 5}};
  for (auto [level, tier] : relics) EXPECT_EQ(RelicTier(level), tier) << level;
}

TEST(PartnerBoneEffects, EffectListsAndScales) {
  // Five texts make one effect: its name, the bone, x, y and the rotation. Ten texts make two
  // effects in the order given.
  auto one = ParseBoneEffects({"glow", "weapon", "1.5", "-2", "30"});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].effect, "glow");
  EXPECT_EQ(one[0].bone, "weapon");
  EXPECT_FLOAT_EQ(one[0].x, 1.5f);
  EXPECT_FLOAT_EQ(one[0].y, -2);
  EXPECT_FLOAT_EQ(one[0].rotation, 30);
  auto two = ParseBoneEffects({"a", "b1", "0", "0", "0", "c", "b2", "4", "5", "6"});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].bone, "b2");
  EXPECT_FLOAT_EQ(two[1].rotation, 6);
  // A list that does not fill a group of five yields nothing at all, not a partly filled effect.
  EXPECT_TRUE(ParseBoneEffects({"a", "b", "0", "0"}).empty());
  EXPECT_TRUE(ParseBoneEffects({}).empty());
  EXPECT_FLOAT_EQ(ParseBoneEffects({"a", "b", "x", "0", "0"})[0].x, 0);  // not a number reads 0

  // Six numbers are two scales of x, y and z, so index 4 of the texts becomes scales[1].y.
  auto scales = ParseBoneEffectScales({"0.5", "0.5", "1", "2", "2", "1"});
  EXPECT_FLOAT_EQ(scales[0].x, 0.5f);
  EXPECT_FLOAT_EQ(scales[1].y, 2);
  auto ignored = ParseBoneEffectScales({"3", "3", "3"});  // three entries are ignored: both at 1
  EXPECT_FLOAT_EQ(ignored[0].x, 1);
  EXPECT_FLOAT_EQ(ignored[1].z, 1);
}

TEST(PartnerBoneEffects, OnlyTheLeadersCarryWeaponLights) {
  // The letter in the effect name follows the tier, b for 2 and c for 3, while the bone belongs to
  // the leader: bone17 for 1003 and bone30 for 1023.
  EXPECT_EQ(LeaderWeaponLight(1003, 2).effect, "mob_003_1b_eff.P");
  EXPECT_EQ(LeaderWeaponLight(1003, 2).bone, "bone17");
  EXPECT_EQ(LeaderWeaponLight(1023, 3).effect, "mob_023_1c_eff.P");
  EXPECT_EQ(LeaderWeaponLight(1023, 1).bone, "bone30");
  // Tiers 0 and 4 lie just outside the range of 1 to 3 and give an empty effect, as does a general
  // who is no leader.
  EXPECT_TRUE(LeaderWeaponLight(1023, 0).effect.empty());
  EXPECT_TRUE(LeaderWeaponLight(1023, 4).effect.empty());
  EXPECT_TRUE(LeaderWeaponLight(1001, 1).effect.empty());
}

}  // namespace
}  // namespace game::protocol
