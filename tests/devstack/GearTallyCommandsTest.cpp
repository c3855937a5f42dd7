// The stack's tally commands against its world: a tally put on, taken over from its wearer (who is named), taken
// off; a reroll that spends the reroll item and waits until it is applied to the tally and its wearer; every
// refusal leaves the world as it was.
#include <gtest/gtest.h>

#include "devstack/GearTallyCommands.h"
#include "devstack/GeneralCommands.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

constexpr int kLeader = 1003, kSecond = 1001;

class GearTallyCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterGearTallyCommands(table, [this] { return nextDraw++; });
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Partner, devstack::NewGeneralRecord(kSecond)));
    for (int uid : {7, 8})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::HuFu,
                                   net::JsonCodec::Decode(R"({"instanceId":)" + std::to_string(uid) +
                                                          R"(,"ownerId":0,"tallyValue2":6001,"tallyValue3":6002,)"
                                                          R"("tallyValue4":6003})")));
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(4110)}, {"count", Value(2)}})));
  }
  Value Tally(int uid) { return RecordWith(devstack::kind::HuFu, "instanceId", uid); }
  int Entry(int general, std::string_view entry) {
    return EntryOf(RecordWith(devstack::kind::Partner, "partnerId", general), "extraValues", entry);
  }
  std::string Snapshot() { return CommandFixture::Snapshot({devstack::kind::HuFu}); }
  Value Run(const std::string& json, int* ret = nullptr) { return RunFor(json, 1500, ret); }
  static std::string Swap(int mode, int first, int second, int uid) {
    return R"({"func":1523,"modeType":)" + std::to_string(mode) + R"(,"partnerId1":)" + std::to_string(first) +
           R"(,"partnerId2":)" + std::to_string(second) + R"(,"hufuUID":)" + std::to_string(uid) + "}";
  }
  static std::string Reroll(int uid) { return R"({"func":1525,"hufuId":)" + std::to_string(uid) + "}"; }
  static std::string Apply(int uid) { return R"({"func":1527,"hufuId":)" + std::to_string(uid) + "}"; }
  static std::vector<int> List(const Value& reply, std::string_view name) { return Ints(reply, name); }

  uint64_t nextDraw = 0;
};

TEST_F(GearTallyCommandsTest, PutOnTakeOverAndTakeOff) {
  Value reply = Run(Swap(1, kLeader, 0, 7));
  EXPECT_EQ(Int(reply, "subFunc"), 1524);
  EXPECT_EQ(List(reply, "values1"), (std::vector<int>{kLeader, 7, 6001, 6002, 6003}));
  EXPECT_EQ(List(reply, "hufus1"), (std::vector<int>{7, kLeader}));
  EXPECT_EQ(Int(Tally(7), "ownerId"), kLeader);
  EXPECT_EQ(Entry(kLeader, "19"), 7);
  // The second general takes it over, naming its wearer: the leader's entries clear.
  reply = Run(Swap(1, kSecond, kLeader, 7));
  EXPECT_EQ(List(reply, "values2"), (std::vector<int>{kLeader, 0, 0, 0, 0}));
  EXPECT_EQ(Int(Tally(7), "ownerId"), kSecond);
  EXPECT_EQ(Entry(kSecond, "22"), 6003);
  EXPECT_EQ(Entry(kLeader, "19"), 0);
  // Putting tally 8 on the second general frees tally 7.
  reply = Run(Swap(1, kSecond, 0, 8));
  EXPECT_EQ(List(reply, "hufus2"), (std::vector<int>{7, 0}));
  EXPECT_EQ(Int(Tally(7), "ownerId"), 0);
  reply = Run(Swap(0, kSecond, 0, 8));
  EXPECT_EQ(List(reply, "values1"), (std::vector<int>{kSecond, 0, 0, 0, 0}));
  EXPECT_EQ(Int(Tally(8), "ownerId"), 0);
}

TEST_F(GearTallyCommandsTest, ARerollWaitsUntilItIsApplied) {
  Run(Swap(1, kLeader, 0, 7));
  Value reply = Run(Reroll(7));
  EXPECT_EQ(Int(reply, "subFunc"), 1526);
  const std::vector<int> rolled = List(reply, "skills");
  ASSERT_EQ(rolled.size(), 3u);
  EXPECT_EQ(Held(4110), 1);
  EXPECT_EQ(Int(Tally(7), "tallyValue2"), 6001);  // not yet applied
  reply = Run(Apply(7));
  EXPECT_EQ(Int(reply, "subFunc"), 1528);
  EXPECT_EQ(List(reply, "hufus"), (std::vector<int>{7, kLeader, rolled[0], rolled[1], rolled[2]}));
  EXPECT_EQ(List(reply, "values"), (std::vector<int>{kLeader, 7, rolled[0], rolled[1], rolled[2]}));
  EXPECT_EQ(Int(Tally(7), "tallyValue4"), rolled[2]);
  EXPECT_EQ(Entry(kLeader, "21"), rolled[1]);
  for (int skill : rolled)
    EXPECT_TRUE((skill >= 6001 && skill <= 6008) || (skill >= 6101 && skill <= 6108) ||
                (skill >= 6203 && skill <= 6207))
        << skill;
}

TEST_F(GearTallyCommandsTest, RefusalsChangeNothing) {
  Run(Swap(1, kLeader, 0, 7));
  struct Case {
    const char* what;
    std::string json;
    int ret;
  };
  const Case cases[] = {
      {"a tally the player lacks", Swap(1, kLeader, 0, 99), devstack::kRetTallyNotOwned},
      {"a general the player lacks", Swap(1, 4444, 0, 8), devstack::kRetGeneralNotOwned},
      {"a take-over naming no wearer", Swap(1, kSecond, 0, 7), devstack::kRetTallyWrongWearer},
      {"a take-over naming a wrong wearer", Swap(1, kSecond, kSecond, 7), devstack::kRetTallyWrongWearer},
      {"a free tally said to be worn", Swap(1, kSecond, kLeader, 8), devstack::kRetTallyWrongWearer},
      {"taking off a tally the general does not wear", Swap(0, kSecond, 0, 7), devstack::kRetTallyWrongWearer},
      {"an unknown mode", Swap(3, kLeader, 0, 8), devstack::kRetBadCommand},
      {"rerolling a tally the player lacks", Reroll(99), devstack::kRetTallyNotOwned},
      {"applying without a roll", Apply(7), devstack::kRetTallyNoRoll},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot();
    int ret = 0;
    Run(c.json, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // Without a reroll item.
  Run(Reroll(7));
  Run(Reroll(7));
  const std::string before = Snapshot();
  int ret = 0;
  Run(Reroll(7), &ret);
  EXPECT_EQ(ret, devstack::kRetTallyNoReroll);
  EXPECT_EQ(Snapshot(), before);
  // A roll applied once cannot be applied again.
  Run(Apply(7));
  Run(Apply(7), &ret);
  EXPECT_EQ(ret, devstack::kRetTallyNoRoll);
}

}  // namespace
