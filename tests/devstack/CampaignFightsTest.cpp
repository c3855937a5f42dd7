// The challenge levels and the tower floors as server-run fights: who may fight or sweep what, what a win writes
// in the world (tries, cool-down, progress digit, drops; floor, highest floor, score), the later wave streamed
// in its own message, and the refusals that leave the world unchanged.
#include <gtest/gtest.h>

#include "core/Json.h"
#include "devstack/CampaignFights.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace challenge = devstack::challenge;

// Every test gets a new fixture, and so its own world, player, clock and handler table. Requests
// go in as JSON through Run, replies come back decoded, and what a fight wrote is read from the
// account record afterwards.
class CampaignFightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("climber").value();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    uint64_t next = 17;
    // The number source is a plain counter: 17 + 7919 gives 7936 first, then 15855, and so on.
    // With no chance in it, a fight runs the same way each time. The lambda owns its copy of next,
    // so the source goes on working after SetUp has returned.
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 7919; });
    devstack::RegisterServerFights(table, fights);
    devstack::RegisterCampaignFightModes(*fights, [this] { return now; });
    // Strong generals, so that the fights are won; the account old enough for every level.
    const std::vector<Value> partners = world->Records(player, devstack::kind::Partner).value();
    for (const Value& record : partners) {
      Value partner = record.CloneDeep();
      partner.AsMap().Set("level", Value(400));
      ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Partner, partner));
    }
    SetAccount([](Value& a) { a.AsMap().Set(game::rules::account::LV, Value(99)); });
  }
  // Yields -999 when the value is no map, the field is absent or it can't be read as a number. A
  // missing field therefore fails a check for 0 instead of passing it.
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  // Plays one client command: finds the handler by the request's func, runs it and decodes the
  // replies in sending order. A func without a handler fails the test and yields an empty list.
  // The JSON has to parse, since its value is taken unchecked.
  std::vector<Value> Run(const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = world->Transaction([&] { return (*handler)(c); });
    // gtest evaluates the streamed part only when the check fails, so error() isn't called on a
    // successful status.
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // Keeps the sending order. An empty result means that no such message was sent, which is how the
  // sweep test proves that no fight was started.
  static std::vector<Value> All(const std::vector<Value>& replies, int subFunc) {
    std::vector<Value> out;
    for (const auto& r : replies)
      if (Int(r, "subFunc") == subFunc) out.push_back(r);
    return out;
  }
  // Looks at the first reply only, so a refusal has to come first to be seen. No reply at all
  // gives -999.
  static int Ret(const std::vector<Value>& replies) {
    return replies.empty() ? -999 : static_cast<int>(Int(replies[0], "ret"));
  }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  template <typename Change>
  void SetAccount(Change change) {
    Value a = Account().CloneDeep();
    change(a);
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, a));
  }
  // Creates the inner map when it is absent or of another type, and otherwise leaves its other
  // entries alone. The map is looked up again after the Set, as the earlier lookup may have found
  // nothing.
  static void SetEntry(Value& a, std::string_view map, std::string_view entry, int64_t value) {
    if (!a.AsMap().Get(map) || !a.AsMap().Get(map)->IsMap()) a.AsMap().Set(map, Value::MakeMap());
    a.AsMap().Get(map)->AsMap().Set(entry, Value(value));
  }
  // Unlike Int, an absent map or entry reads as 0, so a counter never written equals one at zero.
  // An entry that isn't a number gives -1.
  int Entry(std::string_view map, std::string_view entry) {
    Value a = Account();
    const Value* m = a.AsMap().Get(map);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-1)) : 0;
  }
  std::string LineupSlots() {
    std::string text;
    const Value account = Account();
    const Value* lineup = account.AsMap().Get(game::rules::account::lineup);
    int n = 0;
    if (lineup && lineup->IsList())
      for (const Value& id : lineup->AsList())
        text += (n++ ? "," : "") + std::to_string(net::DynNetObject::ToInt(id).value_or(0));
    // The request needs six slots, so a shorter line-up is filled with zeros: ids 5 and 9 become
    // "5,9,0,0,0,0".
    for (; n < 6; ++n) text += ",0";
    return text;
  }
  // The value holds eight parts: the level, six slots and the sweep flag. Challenge(2, 11, true)
  // sends "11,0,0,0,0,0,0,1"; a fight sends the account's own line-up and ends in 0.
  std::string Challenge(int r, int level, bool sweep) {
    const std::string slots = sweep ? "0,0,0,0,0,0" : LineupSlots();
    return R"({"func":3110,"r":)" + std::to_string(r) + R"(,"battleType":1,"value":")" + std::to_string(level) + "," +
           slots + (sweep ? ",1" : ",0") + "\"}";
  }
  // Covers the account record alone, as text to compare before and after a request.
  std::string World() { return Account().DebugString(); }

  // The fight modes read this through the lambda from SetUp. It stands still unless a test moves
  // it, so a cool-down end can be checked to the second.
  int64_t now = 1767225600;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  devstack::CommandTable table;
};

TEST(ChallengeProgress, EachTierIsOneDecimalDigitOfThePackedCount) {
  struct Case {
    int packed, tier, digit;
  };
  // In 4302, tier 1 is the ones digit (2), tier 2 the tens (0), tier 3 the hundreds (3) and tier 4
  // the thousands (4). Tier 5 lies past the last digit and reads as 0.
  for (const Case& c :
       {Case{4302, 1, 2}, Case{4302, 2, 0}, Case{4302, 3, 3}, Case{4302, 4, 4}, Case{0, 1, 0}, Case{4302, 5, 0}}) {
    EXPECT_EQ(challenge::ProgressDigit(c.packed, c.tier), c.digit) << c.packed << " tier " << c.tier;
  }
  // Only the tier's own digit is replaced: the tens go from 0 to 1, the other three digits stay.
  EXPECT_EQ(challenge::WithProgressDigit(4302, 2, 1), 4312);
  EXPECT_EQ(challenge::WithProgressDigit(4302, 1, 3), 4303);
  // The tier is the level's tens digit. 0 stands for a level outside the tiers, below as with 9 or
  // above as with 50.
  EXPECT_EQ(challenge::TierOf(23), 2);
  EXPECT_EQ(challenge::TierOf(9), 0);
  EXPECT_EQ(challenge::TierOf(50), 0);
}

TEST_F(CampaignFightsTest, ASweepOfAClearedLevelPaysWithoutAFightAndTakesATry) {
  // Difficulties count from 0, so digit 2 means that level 11 is cleared and level 12 is the next
  // one to fight.
  SetAccount([](Value& a) { SetEntry(a, "values", "11", 2); });
  const int64_t coins = Int(Account(), game::rules::account::money);
  auto replies = Run(Challenge(2, 11, true));
  ASSERT_EQ(All(replies, 3111).size(), 1u) << Ret(replies);
  EXPECT_TRUE(All(replies, 3102).empty()) << "a sweep is no fight";
  ASSERT_EQ(All(replies, 3104).size(), 1u);
  // The list from All is gone at the end of this statement, so info has to be a Value of its own
  // and not a reference into it.
  const Value info = *All(replies, 3104)[0].AsMap().Get("resultInfo");
  EXPECT_EQ(Int(info, "resultLost"), 0);
  EXPECT_EQ(Int(info, "levelId"), 11);
  // Tier 1 keeps its tries under 13 and its cool-down end under 7; the level 23 test finds tier
  // 2's under 14 and 8.
  EXPECT_EQ(Entry("buyToday", "13"), 1);
  EXPECT_EQ(Entry("times", "7"), now + challenge::kCooldownSeconds);
  EXPECT_EQ(Entry("values", "11"), 2) << "a sweep moves no progress";
  EXPECT_EQ(Int(Account(), game::rules::account::money), coins + 2000);
}

TEST_F(CampaignFightsTest, AWonFightOfTheNextDifficultyMovesTheDigitAndStreamsTheLaterWaveApart) {
  SetAccount([](Value& a) { SetEntry(a, "values", "11", 30); });  // tier 2 at difficulty 3
  auto replies = Run(Challenge(2, 23, false));
  ASSERT_EQ(All(replies, 3102).size(), 1u) << Ret(replies);
  const Value start = All(replies, 3102)[0];
  EXPECT_EQ(Int(start, "rightActorCount"), 2);
  // The stream follows the loading.
  auto loaded = Run(R"({"func":3116,"r":3,"battleType":1,"srcUID":0,"desUID":0})");
  replies = loaded;
  auto waves = All(replies, 3103);
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0].AsMap().Get("rightActorInfos")->AsList().size(), 4u) << "the main team comes second";
  EXPECT_EQ(Int(*waves[0].AsMap().Get("turnInfoNewWave"), "recordKind"), 8);
  // The wave's message stands between the records of the first and the second wave.
  size_t waveAt = 0, lastTurns = 0;
  // lastTurns ends at the last turn message, which has to follow the wave. If no turns came it
  // would stay 0 and the check would fail.
  for (size_t i = 0; i < replies.size(); ++i) {
    if (Int(replies[i], "subFunc") == 3103) waveAt = i;
    if (Int(replies[i], "subFunc") == 3101) lastTurns = i;
  }
  EXPECT_GT(lastTurns, waveAt);
  const Value info = *All(loaded, 3104).at(0).AsMap().Get("resultInfo");
  // Stops here on a defeat, because the entries checked next are those of a win.
  ASSERT_EQ(Int(info, "resultLost"), 0) << "the strong line-up lost";
  // The tens digit goes from 3 to 4, which turns the packed 30 into 40.
  EXPECT_EQ(Entry("values", "11"), 40);
  EXPECT_EQ(Entry("buyToday", "14"), 1);
  EXPECT_EQ(Entry("times", "8"), now + challenge::kCooldownSeconds);
}

TEST_F(CampaignFightsTest, RefusedChallengesChangeNothing) {
  struct Case {
    const char* what;
    int progress, level, triesUsed;
    int64_t cooldownEnd;
    bool sweep;
    int ret;
  };
  // Each row breaks one condition. With digit 2 a sweep reaches up to level 11 and a fight up to
  // 12, so sweeping 12 and fighting 13 are both refused. The cool-down row ends one second after
  // now.
  const Case cases[] = {
      {"a sweep of an uncleared level", 2, 12, 0, 0, true, devstack::kRetChallengeLocked},
      {"a fight above the next difficulty", 2, 13, 0, 0, false, devstack::kRetChallengeLocked},
      {"no tries left", 2, 11, 3, 0, true, devstack::kRetChallengeNoTries},
      {"the cool-down's last second", 2, 11, 0, 1767225601, true, devstack::kRetChallengeCooling},
      {"no such level", 2, 16, 0, 0, true, devstack::kRetFightNoTarget},
  };
  int r = 10;
  for (const Case& c : cases) {
    // All three entries are written for every row, so nothing carries over from the row before.
    SetAccount([&](Value& a) {
      SetEntry(a, "values", "11", c.progress);
      SetEntry(a, "buyToday", "13", c.triesUsed);
      SetEntry(a, "times", "7", c.cooldownEnd);
    });
    // Taken after the row's setup, so a difference can only come from the request.
    const std::string before = World();
    auto replies = Run(Challenge(++r, c.level, c.sweep));
    EXPECT_EQ(Ret(replies), c.ret) << c.what;
    EXPECT_EQ(World(), before) << c.what;
  }
  // Below the level's account level.
  SetAccount([](Value& a) {
    // The last row left digit 2, no tries used and no cool-down, so only the account level can
    // refuse level 10.
    a.AsMap().Set(game::rules::account::LV, Value(10));
    SetEntry(a, "times", "7", 0);
  });
  EXPECT_EQ(Ret(Run(Challenge(++r, 10, false))), devstack::kRetChallengeLocked);
  // The cool-down's end itself is open again.
  SetAccount([&](Value& a) {
    a.AsMap().Set(game::rules::account::LV, Value(99));
    // An end equal to now no longer blocks, while now + 1 in the table above still does.
    SetEntry(a, "times", "7", now);
  });
  EXPECT_EQ(All(Run(Challenge(++r, 11, true)), 3104).size(), 1u);
  // A value of another shape.
  EXPECT_EQ(Ret(Run(R"({"func":3110,"r":40,"battleType":1,"value":"11,1"})")), devstack::kRetFightBadValue);
}

TEST_F(CampaignFightsTest, ATowerFloorIsFoughtOnlyAtTheCurrentFloorAndAWinClimbs) {
  const std::string before = World();
  // The tower's value puts the six slots first and the floor last, the other way round from a
  // challenge. The account starts at floor 1, so floor 2 is refused.
  auto refused = Run(R"({"func":3110,"r":2,"battleType":3,"value":")" + LineupSlots() + ",2\"}");
  EXPECT_EQ(Ret(refused), devstack::kRetTowerNotThisFloor);
  EXPECT_EQ(World(), before);
  auto replies = Run(R"({"func":3110,"r":3,"battleType":3,"value":")" + LineupSlots() + ",1\"}");
  ASSERT_EQ(All(replies, 3102).size(), 1u) << Ret(replies);
  auto loaded = Run(R"({"func":3116,"r":4,"battleType":3,"srcUID":0,"desUID":0})");
  const Value info = *All(loaded, 3104).at(0).AsMap().Get("resultInfo");
  ASSERT_EQ(Int(info, "resultLost"), 0);
  // Entry 26 holds the floor to fight next and 33 the highest one won, so winning floor 1 leaves 2
  // and 1.
  EXPECT_EQ(Entry("values", "26"), 2);
  EXPECT_EQ(Entry("values", "33"), 1);
  EXPECT_EQ(Int(Account(), "undergroundPoints"), 10);
}

}  // namespace
