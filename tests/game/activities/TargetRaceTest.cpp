// The target race's ranking: when a ranking counts as present, the podium, the own record and the highest rank;
// which detailed-ranking bands the highest rank opens.
#include <gtest/gtest.h>

#include "core/Value.h"
#include "game/activities/ActivityPanels.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"

namespace {

using core::Value;
namespace race = game::rules::event::race;

// Sets the id and the rank and nothing else, which is what the summary is tested on here. Rank 0
// stands for unranked.
Value Player(int32_t id, int32_t rank) {
  core::Ref<net::DynNetObject> r = core::MakeRef<net::DynNetObject>();
  r->SetInt(race::playerId, id);
  r->SetInt(race::rank, rank);
  return Value(r);
}
Value List(std::initializer_list<Value> records) {
  Value list = Value::MakeList();
  for (const Value& r : records) list.AsList().push_back(r);
  return list;
}

// A ranking counts as present when the player has a rank in it; others alone are not enough. The
// highest rank, the largest number seen, is reported independently: another player alone at rank 1
// gives present false and highest 1. Null entries are skipped.
TEST(TargetRace, WhenARankingIsPresent) {
  constexpr int32_t me = 7;
  struct Case {
    const char* what;
    Value list;
    bool present;
    int32_t highest;
  } cases[] = {
      {"no list", Value(), false, 0},
      {"an empty list", List({}), false, 0},
      {"another player alone", List({Player(3, 1)}), false, 1},
      {"the player alone, ranked", List({Player(me, 1)}), true, 1},
      {"the player alone, unranked", List({Player(me, 0)}), false, 0},
      {"two players", List({Player(3, 1), Player(me, 2)}), true, 2},
      {"a null entry beside the player", List({Value(), Player(me, 1)}), true, 1},
      {"twenty-one places", List({Player(3, 1), Player(4, 21)}), true, 21},
  };
  for (const Case& c : cases) {
    const auto s = game::activities::SummarizeRaceRanking(c.list, me);
    EXPECT_EQ(s.present, c.present) << c.what;
    EXPECT_EQ(s.highestRank, c.highest) << c.what;
  }
}

TEST(TargetRace, PodiumAndOwnRecord) {
  // Records a to c fill ranks 1 to 3, late repeats rank 2, and mine at 12 lies off the podium.
  const Value a = Player(1, 1), b = Player(2, 2), c = Player(3, 3), late = Player(4, 2), mine = Player(9, 12);
  const auto s = game::activities::SummarizeRaceRanking(List({a, b, c, mine, late}), 9);
  // Index i of places holds rank i + 1. The comparison is with the very record passed in, not with
  // its fields, so two records of rank 2 can be told apart.
  EXPECT_EQ(s.places[0], net::AsRecord(a));
  EXPECT_EQ(s.places[1], net::AsRecord(late)) << "a later record of the same rank replaces the earlier";
  EXPECT_EQ(s.places[2], net::AsRecord(c));
  EXPECT_EQ(s.own, net::AsRecord(mine));
  EXPECT_EQ(s.highestRank, 12);
}

// A band opens once the highest rank reaches its lower edge: band 1 at 4, band 2 at 21. The upper
// edge does not close it, so band 1 is open at 20, and kind 5, which has no band here, opens even
// at 0.
TEST(TargetRace, BandsOpenByTheHighestRankSeen) {
  struct Case {
    int32_t kind, highest;
    bool opens;
  } cases[] = {{0, 0, true},  {0, 3, true},   {1, 3, false}, {1, 4, true},
               {1, 20, true}, {2, 20, false}, {2, 21, true}, {5, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(game::activities::RaceBandOpens(c.kind, c.highest), c.opens) << c.kind << " at " << c.highest;
  EXPECT_EQ(game::activities::RaceBandOf(1).lowest, 4);
  EXPECT_EQ(game::activities::RaceBandOf(2).highest, 50);
  // Kind 0 has the lower edge 0, so it opens even before any rank has been seen.
  EXPECT_EQ(game::activities::RaceBandOf(0).lowest, 0);
}

}  // namespace
