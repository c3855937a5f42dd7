// The king election's rules: each camp's order, the vote gates on the game day's clock, and the votes a level gives.
#include <gtest/gtest.h>

#include "game/protocol/PvpProtocol.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/ArenaRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using game::pvp::KingVoteGate;

// Checks the election's rules on plain data, with no panel or stack: the order of decoded
// candidates, the gate a voter meets, and the votes two levels give. The net objects are cleared
// before and after the ordering test because they live in static state that other tests would
// share.
TEST(KingElectionTest, CandidatesGoByVotesThenSecondCountThenRank) {
  net::DynNetObject::ClearAll();
  const core::Value reply = net::JsonCodec::Decode(
      R"({"list":[{"RPCNetID":"6,1","rank":1,"votes":120,"secondCount":3},{"RPCNetID":"6,2","rank":2,"votes":95,"secondCount":9},)"
      R"({"RPCNetID":"6,3","rank":3,"votes":120,"secondCount":5},{"RPCNetID":"6,4","rank":5,"votes":7,"secondCount":1},)"
      R"({"RPCNetID":"6,5","rank":4,"votes":7,"secondCount":1},{"RPCNetID":"6,6","rank":6,"votes":100000000,"secondCount":0}]})");
  auto group = net::DynNetGroup::FromReply(reply, "list");
  const auto order = game::protocol::pvp::OrderCandidates(*group);
  ASSERT_EQ(order.size(), 6u);
  // The 100000000 votes lead; the two with 120 are split by second count, 5 before 3; then 95; the
  // last two tie on 7 and 1, so rank 4 precedes 5.
  const int expectedRanks[] = {6, 3, 1, 2, 4, 5};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i]->GetInt("rank", 0), expectedRanks[i]) << i;
    EXPECT_EQ(order[i]->GetInt("position", 0), static_cast<int>(i) + 1);
  }
  // Second place has 120 votes, padded with zeros to eight digits.
  EXPECT_EQ(order[1]->GetString("SortName", ""), "00000120");
  // The group itself keeps the reply's order.
  EXPECT_EQ(group->mDatas[0]->GetInt("rank", 0), 1);
  net::DynNetObject::ClearAll();
}

TEST(KingElectionTest, AVoteNeedsTheLevelTheCampSundayBefore19AndNoCoolDown) {
  const int64_t sunday = 1767456000;  // Sunday 2026-01-04 0:00 UTC+8
  struct Case {
    const char* what;
    int32_t level, camp, candidateCamp;
    int64_t now, again;
    KingVoteGate gate;
  };
  // Offsets are seconds from Sunday's midnight: 68400 is 19 * 3600, the first second too late. The
  // "other camp" case also fails on level and time, which pins the camp as the gate tested first.
  // A cool-down ending exactly now counts as over.
  const Case cases[] = {
      {"level 20 on Sunday at 18:59:59", 20, 0, 0, sunday + 68399, 0, KingVoteGate::Open},
      {"19:00:00", 20, 0, 0, sunday + 68400, 0, KingVoteGate::NotTime},
      {"Sunday 0:00", 20, 0, 0, sunday, 0, KingVoteGate::Open},
      {"Saturday 23:59:59", 20, 0, 0, sunday - 1, 0, KingVoteGate::NotTime},
      {"level 19", 19, 0, 0, sunday + 100, 0, KingVoteGate::Level},
      {"the other camp first", 19, 1, 0, sunday - 1, 0, KingVoteGate::OtherCamp},
      {"voted this window", 30, 1, 1, sunday + 100, sunday + 86400, KingVoteGate::Voted},
      {"the cool-down over", 30, 1, 1, sunday + 100, sunday + 100, KingVoteGate::Open},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::pvp::KingVoteCheck(c.level, c.camp, c.candidateCamp, c.now, c.again), c.gate) << c.what;
  // Both fit one vote per five levels, rounded down: 47 / 5 is 9 and 19 / 5 is 3.
  EXPECT_EQ(game::rules::arena::KingVotes(47), 9);
  EXPECT_EQ(game::rules::arena::KingVotes(19), 3);
}

}  // namespace
