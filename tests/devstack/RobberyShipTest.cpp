// The ship voyage and the robbery on the stack: the stage's figures, the step, the resets and the reward; figure
// fights (battle type 10) that beat slots and complete a stage; the robbery's targets, purchases, fights (battle
// type 9) that move the item and money with logs on both sides, and the collect; hostile requests refused with
// the world unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Json.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/RobberyShip.h"
#include "devstack/ServerFight.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ShipRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace ship = game::rules::ship;
namespace acc = game::rules::account;

class RobberyShipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("sailor").value();
    other = world->PlayerFor("victim").value();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    uint64_t next = 17;
    fights = std::make_shared<devstack::ServerFights>(tables, devstack::ServerFightSettings{},
                                                      [next]() mutable { return next += 7919; });
    devstack::RegisterServerFights(table, fights);
    devstack::RegisterRobberyShip(table, fights, [this] { return now; });
    // Strong generals, so that the fights are won.
    for (int64_t who : {player, other}) {
      const std::vector<Value> partners = world->Records(who, devstack::kind::Partner).value();
      for (const Value& record : partners) {
        Value partner = record.CloneDeep();
        partner.AsMap().Set("level", Value(400));
        ASSERT_TRUE(world->SaveRecord(who, devstack::kind::Partner, partner));
      }
    }
  }
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  std::vector<Value> Run(const std::string& json, int64_t who = 0) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, who ? who : player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = world->Transaction([&] { return table.Run(*handler, c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    pushes.insert(pushes.end(), c.pushes.begin(), c.pushes.end());
    return out;
  }
  static Value Sub(const std::vector<Value>& replies, int subFunc) {
    for (const auto& r : replies)
      if (Int(r, "subFunc") == subFunc) return r;
    return Value();
  }
  static int Ret(const std::vector<Value>& replies) {
    for (const auto& r : replies)
      if (Int(r, "ret") < 0) return static_cast<int>(Int(r, "ret"));
    return 0;
  }
  Value Account(int64_t who = 0) { return world->Record(who ? who : player, devstack::kind::Account).value(); }
  void SetAccount(std::string_view json, int64_t who = 0) {
    Value a = Account(who).CloneDeep();
    // Nested maps are merged entry by entry; the texts keep their keys as text, as the stack writes them.
    const Value members = core::ParseJson(json).value();
    for (const auto& [key, value] : members.AsMap()) {
      Value* held = a.AsMap().GetMutable(key.AsString());
      if (value.IsMap() && held && held->IsMap()) {
        for (const auto& [k, v] : value.AsMap()) held->AsMap().Set(k, v);
      } else {
        a.AsMap().Set(key, value);
      }
    }
    ASSERT_TRUE(world->SaveRecord(who ? who : player, devstack::kind::Account, a));
  }
  int Entry(std::string_view map, std::string_view entry, int64_t who = 0) {
    Value a = Account(who);
    const Value* m = a.AsMap().Get(map);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-1)) : 0;
  }
  int State(int stage) { return Entry(acc::values, ship::StageEntry(stage)); }
  std::string LineupSlots(int64_t who = 0) {
    std::string text;
    const Value account = Account(who);
    const Value* lineup = account.AsMap().Get(acc::lineup);
    int n = 0;
    if (lineup && lineup->IsList())
      for (const Value& id : lineup->AsList())
        text += (n++ ? "," : "") + std::to_string(net::DynNetObject::ToInt(id).value_or(0));
    for (; n < 6; ++n) text += ",0";
    return text;
  }
  // A fight of `type` against `target`, loaded and played to its result; the result's "resultLost" (-999 none).
  int64_t Fight(int type, int64_t target, int* ret = nullptr) {
    auto replies = Run(R"({"func":3110,"r":)" + std::to_string(++r) + R"(,"battleType":)" + std::to_string(type) +
                       R"(,"value":")" + LineupSlots() + "," + std::to_string(target) + "\"}");
    if (ret) *ret = Ret(replies);
    if (Ret(replies) != 0) return -999;
    auto loaded = Run(R"({"func":3116,"r":)" + std::to_string(++r) + R"(,"battleType":)" + std::to_string(type) +
                      R"(,"srcUID":0,"desUID":0})");
    const Value result = Sub(loaded, 3104);
    const Value* info = result.IsMap() ? result.AsMap().Get("resultInfo") : nullptr;
    return info ? Int(*info, "resultLost") : -999;
  }
  std::string World() {
    std::string text = Account().DebugString() + Account(other).DebugString();
    for (std::string_view kind : {devstack::kShipKind, devstack::kRobberyKind, devstack::kind::Item})
      for (int64_t who : {player, other}) {
        const std::vector<Value> records = world->Records(who, kind).value();
        for (const Value& record : records) text += record.DebugString();
      }
    return text;
  }
  std::string Stage(int stage) {
    return R"({"func":5131,"r":)" + std::to_string(++r) + R"(,"guanKa":)" + std::to_string(stage) + "}";
  }
  std::string Empty(int func) { return R"({"func":)" + std::to_string(func) + R"(,"r":)" + std::to_string(++r) + "}"; }

  int64_t now = 1767225600;
  int r = 0;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0, other = 0;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::ServerFights> fights;
  devstack::CommandTable table;
  std::vector<std::pair<int64_t, std::string>> pushes;
};

TEST(ShipRules, SlotsOpenByTheirBeatenNeighboursAndTheStepFollowsItsGates) {
  struct Open {
    int state, slot;
    bool open;
  };
  for (const Open& c : {Open{0, 1, true}, Open{0, 3, true}, Open{0, 4, false}, Open{8, 5, true}, Open{8, 7, true},
                        Open{8, 6, false}, Open{16, 4, true}, Open{16, 8, true}, Open{512, 11, true},
                        Open{512, 12, false}, Open{1024, 12, true}, Open{0, 13, false}, Open{0, 0, false}})
    EXPECT_EQ(ship::SlotOpen(c.state, c.slot), c.open) << c.state << " slot " << c.slot;
  struct Step {
    int stage, level, vip, state, steps;
    ship::StepGate gate;
  };
  using G = ship::StepGate;
  for (const Step& c :
       {Step{0, 50, 0, 0, 16, G::Open}, Step{0, 1, 9, 0, 1, G::Open}, Step{0, 49, 8, 0, 16, G::Requirement},
        Step{1, 60, 0, 0, 16, G::Open}, Step{2, 69, 15, 0, 16, G::Requirement}, Step{3, 200, 19, 0, 16, G::Requirement},
        Step{3, 1, 20, 0, 16, G::Open}, Step{0, 50, 0, 512, 16, G::LastRow},
        Step{0, 50, 0, 2048 | 4096, 16, G::LastRow}, Step{0, 50, 0, 8, 0, G::NoSteps}})
    EXPECT_EQ(ship::CheckStep(c.stage, c.level, c.vip, c.state, c.steps), c.gate)
        << "stage " << c.stage << " level " << c.level << " vip " << c.vip << " state " << c.state;
  EXPECT_TRUE(ship::ResetAllowed(0, 0));
  EXPECT_FALSE(ship::ResetAllowed(1, 9));
  EXPECT_TRUE(ship::ResetAllowed(1, 10));
  EXPECT_FALSE(ship::ResetAllowed(2, 20));
  EXPECT_EQ(game::rules::robbery::SortKey(95), "0999999905");
  EXPECT_LT(game::rules::robbery::SortKey(95), game::rules::robbery::SortKey(80));
}

TEST_F(RobberyShipTest, AStageShowsItsUnbeatenFiguresAndOnlyReachedStagesAreShown) {
  SetAccount(R"({"values":{"52":9}})");  // slots 1 and 4 beaten
  const Value reply = Sub(Run(Stage(0)), 5132);
  ASSERT_TRUE(reply.IsMap());
  EXPECT_EQ(Int(reply, "guanKa"), 0);
  EXPECT_FALSE(reply.AsMap().Get("player1")) << "a beaten slot has no figure";
  EXPECT_FALSE(reply.AsMap().Get("player4"));
  for (int slot : {2, 3, 5, 12}) {
    const Value* figure = reply.AsMap().Get("player" + std::to_string(slot));
    ASSERT_TRUE(figure && figure->IsMap()) << slot;
    EXPECT_GE(Int(*figure, "uid"), 100000000) << "computer players";
    EXPECT_FALSE(figure->AsMap().Get("generals")) << "the line-up stays on the stack";
    EXPECT_TRUE(figure->AsMap().Get("RPCNetID"));
  }
  const std::string before = World();
  EXPECT_EQ(Ret(Run(Stage(1))), devstack::kRetShipStageLocked);
  EXPECT_EQ(Ret(Run(Stage(7))), devstack::kRetShipStageLocked);
  EXPECT_EQ(World(), before);
  SetAccount(R"({"values":{"52":4608}})");
  EXPECT_TRUE(Sub(Run(Stage(1)), 5132).IsMap());
}

TEST_F(RobberyShipTest, TheStepBeatsTheFirstOpenSlotWithinItsGates) {
  Run(Stage(0));
  const std::string before = World();
  EXPECT_EQ(Ret(Run(Empty(5137))), devstack::kRetShipNoStep) << "level 1, VIP 0";
  EXPECT_EQ(World(), before);
  SetAccount(R"({"LV":50})");
  ASSERT_EQ(Ret(Run(Empty(5137))), 0);
  EXPECT_EQ(State(0), 1);
  EXPECT_EQ(Entry(acc::values, ship::stepsEntry), ship::kDefaultSteps - 1);
  Run(Empty(5137));
  Run(Empty(5137));
  Run(Empty(5137));
  EXPECT_EQ(State(0), 1 | 2 | 4 | 8) << "the first row, then slot 4 that slot 1 opened";
  SetAccount(R"({"values":{"51":0}})");
  const std::string spent = World();
  EXPECT_EQ(Ret(Run(Empty(5137))), devstack::kRetShipNoStep);
  EXPECT_EQ(World(), spent);
  SetAccount(R"({"values":{"51":5,"52":1024}})");
  EXPECT_EQ(Ret(Run(Empty(5137))), devstack::kRetShipNoStep) << "the last row is reached";
}

TEST_F(RobberyShipTest, ResetsAreFreeOnceThenNeedVipTenAndBringNewFigures) {
  SetAccount(R"({"values":{"52":4111,"53":7}})");
  const Value first = Sub(Run(Stage(0)), 5132);
  ASSERT_TRUE(first.IsMap());
  ASSERT_TRUE(Sub(Run(Empty(5135)), 5136).IsMap());
  EXPECT_EQ(State(0), 0);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(Entry(acc::buyToday, ship::resetsEntry), 1);
  const Value again = Sub(Run(Stage(0)), 5132);
  EXPECT_NE(Int(*again.AsMap().Get("player5"), "uid"), Int(*first.AsMap().Get("player5"), "uid"));
  const std::string before = World();
  EXPECT_EQ(Ret(Run(Empty(5135))), devstack::kRetShipNoReset) << "VIP 0";
  EXPECT_EQ(World(), before);
  SetAccount(R"({"vip":10})");
  EXPECT_EQ(Ret(Run(Empty(5135))), 0);
  EXPECT_EQ(Ret(Run(Empty(5135))), devstack::kRetShipNoReset) << "no third";
}

TEST_F(RobberyShipTest, TheRewardIsTakenOnceFromACompletedStage) {
  Run(Stage(0));
  const std::string before = World();
  EXPECT_EQ(Ret(Run(Empty(5133))), devstack::kRetShipNoReward);
  EXPECT_EQ(World(), before);
  SetAccount(R"({"values":{"52":4608}})");
  const int64_t coins = Int(Account(), acc::money);
  const Value reward = Sub(Run(Empty(5133)), 5134);
  ASSERT_TRUE(reward.IsMap());
  EXPECT_EQ(Int(reward, "itemId"), 901);
  EXPECT_EQ(Int(reward, "itemCount"), devstack::ship::RewardCoins(0));
  EXPECT_EQ(Int(Account(), acc::money), coins + devstack::ship::RewardCoins(0));
  EXPECT_EQ(State(0), 4608 | ship::kRewardTakenBit);
  EXPECT_EQ(Ret(Run(Empty(5133))), devstack::kRetShipNoReward) << "once";
}

TEST_F(RobberyShipTest, FigureFightsBeatOpenSlotsAndALastRowWinCompletesTheStage) {
  Run(Stage(0));
  const int64_t closed = Int(devstack::ship::SlotFigure(0, 4, 0), "uid");
  int ret = 0;
  const std::string before = World();
  Fight(ship::kBattleType, closed, &ret);
  EXPECT_EQ(ret, devstack::kRetShipSlotClosed) << "slot 4 is not open yet";
  Fight(ship::kBattleType, 12345, &ret);
  EXPECT_EQ(ret, devstack::kRetShipSlotClosed) << "no such figure";
  EXPECT_EQ(World(), before);
  ASSERT_EQ(Fight(ship::kBattleType, Int(devstack::ship::SlotFigure(0, 2, 0), "uid")), 0) << "the strong line-up lost";
  EXPECT_EQ(State(0), 2);
  Fight(ship::kBattleType, Int(devstack::ship::SlotFigure(0, 2, 0), "uid"), &ret);
  EXPECT_EQ(ret, devstack::kRetShipSlotClosed) << "a beaten slot is not fought again";
  SetAccount(R"({"values":{"52":130}})");  // slots 2 and 8: slot 11 is open
  ASSERT_EQ(Fight(ship::kBattleType, Int(devstack::ship::SlotFigure(0, 11, 0), "uid")), 0);
  EXPECT_EQ(State(0), 130 | 1024 | ship::kCompletedBit);
}

TEST_F(RobberyShipTest, RobberyTargetsAttemptsAndPurchases) {
  const Value reply = Sub(Run(R"({"func":5121,"r":1,"refresh":0,"targetItemId":4201})"), 5122);
  ASSERT_TRUE(reply.IsMap());
  const Value* players = reply.AsMap().Get("players");
  ASSERT_TRUE(players && players->IsList());
  EXPECT_EQ(players->AsList().size(), 5u);
  for (size_t i = 1; i <= 5; ++i) {
    const Value* team = reply.AsMap().Get("team" + std::to_string(i) + "s");
    ASSERT_TRUE(team && team->IsList()) << i;
    EXPECT_GE(team->AsList().size(), 3u) << "each target keeps its own team";
  }
  EXPECT_EQ(Int(reply, "beRobbedCount"), 0);
  const std::string before = World();
  EXPECT_EQ(Ret(Run(R"({"func":5121,"r":2,"refresh":0,"targetItemId":0})")), devstack::kRetRobberyNoItem);
  EXPECT_EQ(World(), before);
  // Three purchases a day at 100 gold.
  SetAccount(R"({"gmoney":1000})");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Ret(Run(Empty(5123))), 0) << i;
  EXPECT_EQ(Entry(acc::buyToday, "44"), 8);
  EXPECT_EQ(Int(Account(), acc::gmoney), 700);
  const std::string bought = World();
  EXPECT_EQ(Ret(Run(Empty(5123))), devstack::kRetRobberyNoBuys);
  EXPECT_EQ(World(), bought);
  SetAccount(R"({"gmoney":50,"buyToday":{"45":0}})");
  const std::string poor = World();
  EXPECT_EQ(Ret(Run(Empty(5123))), devstack::kRetRobberyNoGold);
  EXPECT_EQ(World(), poor);
}

TEST_F(RobberyShipTest, ARobberyOfAPlayerMovesTheItemAndMoneyWithLogsOnBothSides) {
  // The victim opened the robbery once (it is on the roster) and holds the wanted item.
  Run(R"({"func":5121,"r":1,"refresh":0,"targetItemId":4201})", other);
  Value item = core::ParseJson(R"({"itemId":4201,"count":2})").value();
  ASSERT_TRUE(world->AddRecord(other, devstack::kind::Item, item));
  const Value reply = Sub(Run(R"({"func":5121,"r":2,"refresh":0,"targetItemId":4201})"), 5122);
  ASSERT_TRUE(reply.IsMap());
  ASSERT_FALSE(reply.AsMap().Get("players")->AsList().empty());
  EXPECT_EQ(Int(reply.AsMap().Get("players")->AsList()[0], "uid"), other) << "a holder comes first";
  int ret = 0;
  Fight(game::rules::robbery::kBattleType, 424242, &ret);
  EXPECT_EQ(ret, devstack::kRetRobberyNotTarget);
  const int64_t coins = Int(Account(), acc::money);
  ASSERT_EQ(Fight(game::rules::robbery::kBattleType, other), 0);
  EXPECT_EQ(Entry(acc::buyToday, "44"), 4);
  const int32_t taken = devstack::robbery::MoneyTaken(static_cast<int32_t>(Int(Account(other), acc::LV)));
  EXPECT_EQ(Int(Account(), acc::money), coins + taken);
  auto heldBy = [&](int64_t who) {
    int n = 0;
    const std::vector<Value> items = world->Records(who, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == 4201) n += static_cast<int>(Int(i, "count"));
    return n;
  };
  const int held = heldBy(player), victimHeld = heldBy(other);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(victimHeld, 1);
  EXPECT_FALSE(pushes.empty()) << "the victim is told its item";
  // Both sides' logs.
  const Value mine = Sub(Run(Empty(5124)), 5125);
  ASSERT_TRUE(mine.IsMap());
  ASSERT_FALSE(mine.AsMap().Get("Logs")->AsList().empty());
  const Value& log = mine.AsMap().Get("Logs")->AsList()[0];
  EXPECT_EQ(Int(log, "logKind"), 1);
  EXPECT_EQ(Int(log, "pvpLost"), 0);
  EXPECT_EQ(Int(log, "createTime"), now);
  const Value theirs = Sub(Run(Empty(5124), other), 5125);
  ASSERT_TRUE(theirs.IsMap());
  ASSERT_FALSE(theirs.AsMap().Get("Logs")->AsList().empty());
  const Value& robbed = theirs.AsMap().Get("Logs")->AsList()[0];
  EXPECT_EQ(Int(robbed, "logKind"), 0);
  EXPECT_EQ(Int(robbed, "pvpLost"), 1);
  // The victim's count and compensation, collected once.
  const Value counts = Sub(Run(R"({"func":5121,"r":9,"refresh":1,"targetItemId":4201})", other), 5122);
  EXPECT_EQ(Int(counts, "beRobbedCount"), 1);
  EXPECT_EQ(Int(counts, "beRobbedMoney"), taken);
  const int64_t victimCoins = Int(Account(other), acc::money);
  EXPECT_EQ(Int(Sub(Run(Empty(5126), other), 5127), "beRobbedMoney"), taken);
  EXPECT_EQ(Int(Account(other), acc::money), victimCoins + taken);
  EXPECT_EQ(Int(Sub(Run(Empty(5126), other), 5127), "beRobbedMoney"), 0) << "once";
  // Without attempts no robbery starts.
  SetAccount(R"({"buyToday":{"44":0}})");
  const std::string before = World();
  Fight(game::rules::robbery::kBattleType, other, &ret);
  EXPECT_EQ(ret, devstack::kRetRobberyNoAttempts);
  EXPECT_EQ(World(), before);
}

}  // namespace
