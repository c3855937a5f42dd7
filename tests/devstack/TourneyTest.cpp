// The tournament's week on the stack: the phase at each boundary of the table (±1 s), the countdown ends, the
// server record written once a change and sent, and the state request's replies.
#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Json.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/Tourney.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace tourney = devstack::tourney;

// Monday 2027-01-04 00:00 UTC+8.
const int64_t kMonday = core::Ticks::ToUnixSeconds(core::FromCivil(2027, 1, 3, 16, 0, 0));

TEST(TourneyWeek, EachPhaseStartsAtItsTimeOfTheWeek) {
  ASSERT_EQ(tourney::WeekStart(kMonday), kMonday);
  ASSERT_EQ(tourney::WeekStart(kMonday + 7 * 86400 - 1), kMonday);
  struct Case {
    int64_t at;
    int32_t phase;
  };
  const int64_t rounds = kMonday + tourney::kRoundsStart;
  const Case cases[] = {
      {kMonday, 1},
      {rounds - 1, 1},
      {rounds, 2},
      {rounds + 300 - 1, 2},
      {rounds + 300, 3},
      {rounds + 1500, 4},
      {rounds + 2100, 5},
      {rounds + 2700, 6},
      {rounds + 3600, 7},
      {rounds + 2 * 3600 + 2100, 15},
      {rounds + 3 * 3600, 17},
      {rounds + 3 * 3600 + 1500, 19},
      {rounds + 3 * 3600 + 2700, 21},
      {kMonday + tourney::kOverStart - 1, 21},
      {kMonday + tourney::kOverStart, 22},
      {kMonday + tourney::kClosedStart - 1, 22},
      {kMonday + tourney::kClosedStart, 255},
      {kMonday + 7 * 86400 - 1, 255},
      {kMonday + 7 * 86400, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(tourney::PhaseAt(c.at), c.phase) << "at " << c.at - kMonday;
}

TEST(TourneyWeek, TheCountdownOfEachPhaseEndsWhereTheNextBegins) {
  const Value times = tourney::PhaseTimes(kMonday + 1000);
  auto at = [&](const char* phase) { return net::DynNetObject::ToInt(*times.AsMap().Get(phase)).value_or(-1); };
  const int64_t rounds = kMonday + tourney::kRoundsStart;
  EXPECT_EQ(at("1"), rounds);
  EXPECT_EQ(at("2"), rounds + 300);
  EXPECT_EQ(at("4"), rounds + 2100);
  EXPECT_EQ(at("5"), rounds + 3600) << "the fighting phase counts down to its results' end";
  EXPECT_EQ(at("6"), rounds + 3600);
  EXPECT_EQ(at("21"), kMonday + tourney::kOverStart);
  EXPECT_EQ(at("22"), kMonday + tourney::kClosedStart);
  EXPECT_EQ(at("255"), kMonday + 7 * 86400);
}

class TourneyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("bettor").value();
    devstack::RegisterTourney(table, [this] { return now; });
  }
  std::vector<Value> Run(const std::string& json) {
    Value request = core::ParseJson(json).value();
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler =
        table.Find(static_cast<int32_t>(net::DynNetObject::ToInt(*request.AsMap().Get("func")).value()));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = world->Transaction([&] { return table.Run(*handler, c); });
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  int64_t WorldPhase() {
    Value global = world->Record(player, devstack::kind::Global).value();
    return Int(global, tourney::kStateField);
  }

  int64_t now = kMonday + 3600;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
};

TEST_F(TourneyTest, APhaseChangeWritesTheServerRecordOnceAndSendsIt) {
  auto first = Run(R"({"func":5212,"r":1})");
  ASSERT_EQ(first.size(), 1u) << "the record's update";
  EXPECT_EQ(Int(first[0], "func"), 2);
  EXPECT_EQ(WorldPhase(), 1);
  EXPECT_TRUE(Run(R"({"func":5212,"r":2})").empty()) << "no change, nothing sent";
  now = kMonday + tourney::kRoundsStart + 300;  // round 1 set
  auto changed = Run(R"({"func":5212,"r":3})");
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(WorldPhase(), 3);
}

TEST_F(TourneyTest, TheOpeningStateRequestOpensTheEntryWithThePastWinners) {
  Run(R"({"func":5212,"r":1})");
  auto replies = Run(R"({"func":5201,"r":2,"wanZheDaHuiState":255})");
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(Int(replies[0], "subFunc"), 5211);
  EXPECT_EQ(Int(replies[1], "subFunc"), 5202);
  EXPECT_EQ(Int(replies[1], "next"), 0);
  EXPECT_EQ(Int(replies[1], "HideWait"), 1);
  EXPECT_EQ(Int(replies[1], "WanZheDaHuiState"), 1);
  // A phase's own request is answered with the closing update, no opening.
  auto update = Run(R"({"func":5201,"r":3,"wanZheDaHuiState":1})");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(Int(update[0], "subFunc"), 5210);
  EXPECT_EQ(Int(update[0], "HideWait"), 0);
}

}  // namespace
