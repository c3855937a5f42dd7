// The stack's dice board (4037, 4039, 4041): cells drawn once and kept, rolls paid by the day's free roll or a die
// and capped at the board's end, the landed cell paid once, a lap's chest once its lap is walked; refusals that
// leave the world as it was.
#include <random>
#include <set>
#include <string>

#include "devstack/MiniGameCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/BoardGameRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using namespace devstacktest;
namespace bd = game::rules::board;

constexpr int kFamily = 4000, kRewardFamily = 6;

// The generator has a fixed seed, so runs repeat, but its state moves on with each draw. The tests
// therefore check ranges and relations between values instead of exact rolls.
class MiniGameCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value();
    devstack::RegisterMiniGameCommands(table, tables, [this] { return random(); });
  }
  // Adds a new item record for the player. A failed assertion here leaves this helper but not the
  // calling test.
  void GiveItem(int item, int count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}})));
  }
  Value Roll(int* ret = nullptr) { return RunFor(R"({"func":4039})", kFamily, ret); }
  // Asks for the board with 4037, which also draws it if the player has none yet. A reply without
  // blocks gives a null Value, so callers that index the list should check it first.
  Value Blocks() {
    Value board = RunFor(R"({"func":4037})", kFamily);
    const Value* blocks = board.IsMap() ? board.AsMap().Get("blocks") : nullptr;
    return blocks ? *blocks : Value();
  }
  // Reads the stored step count, to be compared with the position a reply reports.
  int Steps() { return Nested("values", std::to_string(bd::entry::steps)); }

  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::mt19937_64 random{11};
};

TEST_F(MiniGameCommandsTest, TheBoardIsDrawnOnceFromTheKindsAndKept) {
  const Value first = Blocks();
  ASSERT_TRUE(first.IsList());
  ASSERT_EQ(first.AsList().size(), static_cast<size_t>(bd::kLastStep));
  std::set<int> kinds;
  for (const Value& b : first.AsList()) {
    const int kind = Int(b, bd::field::kind);
    kinds.insert(kind);
    EXPECT_TRUE(tables->Table(bd::ST_Monopoly)->HasRow(std::to_string(kind))) << kind;
    // Comparing the two conditions checks both directions: a no-reward cell has item 0, and a cell
    // of any other kind has a real item.
    EXPECT_EQ(kind == bd::kNoRewardKind, Int(b, bd::field::itemId) == 0) << kind;
  }
  EXPECT_GT(kinds.size(), 2u);
  EXPECT_EQ(devstack::ReplyText(Blocks()), devstack::ReplyText(first));
}

TEST_F(MiniGameCommandsTest, RollsTakeTheFreeRollThenADieAndPayTheLandedCellOnce) {
  const Value blocks = Blocks();
  Value free = Roll();
  ASSERT_FALSE(free.IsNull());
  const int dice = Int(free, "dice");
  EXPECT_TRUE(dice >= 1 && dice <= bd::kDieFaces) << dice;
  EXPECT_EQ(Int(free, "pos"), 1 + dice);
  EXPECT_EQ(Steps(), 1 + dice);
  EXPECT_EQ(Nested("dailyCounters", std::to_string(bd::entry::freeRollUsed)), 1);
  // Positions count from 1 and the list from 0, so the landed cell's index equals the dice. A
  // first roll of 3 moves from position 1 to 4, which is index 3.
  const Value& landed = blocks.AsList()[static_cast<size_t>(dice)];
  if (Int(landed, bd::field::itemId) > 0) {
    EXPECT_EQ(Ints(free, "itemIds"), std::vector<int>{Int(landed, bd::field::itemId)});
  }
  const Value* block = free.AsMap().Get("block");
  ASSERT_TRUE(block && block->IsMap());
  EXPECT_EQ(Int(*block, bd::field::itemId), 0) << "the landed cell's reward is taken";
  // The earlier copy of the blocks still holds the reward, so the board is asked for again to see
  // that the stored cell was emptied too.
  EXPECT_EQ(Int(Blocks().AsList()[static_cast<size_t>(dice)], bd::field::itemId), 0);

  int ret = 0;
  // The free roll is now spent and no die is held, so the next roll must be refused without a
  // trace.
  const std::string before = Snapshot();
  EXPECT_TRUE(Roll(&ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetBoardNoDice);
  EXPECT_EQ(Snapshot(), before);
  GiveItem(bd::kDie, 1);
  EXPECT_FALSE(Roll().IsNull());
  EXPECT_EQ(Held(bd::kDie), 0);
}

TEST_F(MiniGameCommandsTest, TheBoardEndsAtTwoHundredTwentySteps) {
  Blocks();
  // Entry 65 holds the steps. From 218 just two remain before 220, so the reported dice is at most
  // 2 whatever the generator gives.
  Account(R"({"values":{"65":218}})");
  Value last = Roll();
  EXPECT_LE(Int(last, "dice"), 2);
  EXPECT_EQ(Int(last, "pos"), std::min(bd::kLastStep, 218 + Int(last, "dice")));
  Account(R"({"values":{"65":220}})");
  // Dice are in hand, so the refusal can come from the finished board and not from a lack of dice.
  GiveItem(bd::kDie, 3);
  int ret = 0;
  const std::string before = Snapshot();
  EXPECT_TRUE(Roll(&ret).IsNull());
  EXPECT_EQ(ret, devstack::kRetBoardFinished);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MiniGameCommandsTest, ALapsChestPaysOnceItsLapIsWalked) {
  Account(R"({"money":0,"values":{"65":45}})");  // two laps done
  // The order matters: lap 2 is paid first, and the last row then finds it claimed. With 45 steps
  // lap 2 is complete and lap 3 is not.
  const struct {
    const char* what;
    int lap, ret;
  } cases[] = {
      {"no such lap", 0, devstack::kRetChestBadLap},           {"past the laps", 11, devstack::kRetChestBadLap},
      {"an unfinished lap", 3, devstack::kRetChestLocked},     {"the second lap", 2, 0},
      {"the second lap again", 2, devstack::kRetChestClaimed},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, since the paid chest changes the world that the following refusal
    // is compared with.
    const std::string before = Snapshot();
    int ret = 0;
    const Value notice = RunFor(R"({"func":4041,"quan":)" + std::to_string(c.lap) + "}", kRewardFamily, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    if (c.ret != 0) {
      EXPECT_EQ(Snapshot(), before) << c.what;
      continue;
    }
    EXPECT_FALSE(notice.IsNull()) << c.what;
    // Claimed chests are kept as bits, with lap n at bit n, so lap 2 alone gives 1 << 2 = 4.
    EXPECT_EQ(Nested("values", std::to_string(bd::entry::chestsClaimed)), 1 << 2) << c.what;
    EXPECT_GT(Int(Stored(), "money"), 0) << c.what;
  }
}

}  // namespace
