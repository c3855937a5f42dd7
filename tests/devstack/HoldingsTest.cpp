// One command's holdings: every change it makes to one item lands in one record.
#include <gtest/gtest.h>

#include "devstack/Holdings.h"
#include "tests/devstack/CommandFixture.h"

namespace devstacktest {
namespace {

// Checks that item changes collected during one command are written as a single record per item.
// Holdings are loaded from the world, changed in memory and written back by the commit, so the
// tests count records only after it.
class HoldingsTest : public CommandFixture {
 protected:
  int RecordsOf(int item) {
    int n = 0;
    const auto items = world->Records(player, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == item) ++n;
    return n;
  }
  // Runs the changes in one command's holdings and commits them.
  void Apply(std::initializer_list<std::pair<int32_t, int32_t>> changes) {
    // Holdings work on a command's context, so an empty request stands in for one; no handler
    // runs.
    Value request = net::JsonCodec::Decode("{}");
    CommandContext c{*world, player, request, "{}", {}, {}};
    devstack::Holdings h(c);
    EXPECT_TRUE(h.Load());
    for (const auto& [id, delta] : changes) h.ChangeItem(id, delta);
    EXPECT_TRUE(h.Commit());
  }
};

TEST_F(HoldingsTest, ANewItemChangedSeveralTimesInOneCommandKeepsOneRecord) {
  constexpr int kItem = 987001;
  // The changes apply in order: 2 + 3 - 1 = 4.
  Apply({{kItem, 2}, {kItem, 3}, {kItem, -1}});
  EXPECT_EQ(RecordsOf(kItem), 1);
  EXPECT_EQ(Held(kItem), 4);
  // The item now has a stored record, which must be raised to 4 + 5 + 1 = 10 without adding a
  // second one.
  Apply({{kItem, 5}, {kItem, 1}});
  EXPECT_EQ(RecordsOf(kItem), 1);
  EXPECT_EQ(Held(kItem), 10);
}

TEST_F(HoldingsTest, ANewItemSeesItsOwnGainAndSpendsNoMoreThanItHolds) {
  constexpr int kItem = 987002;
  Value request = net::JsonCodec::Decode("{}");
  CommandContext c{*world, player, request, "{}", {}, {}};
  devstack::Holdings h(c);
  ASSERT_TRUE(h.Load());
  h.ChangeItem(kItem, 3);
  EXPECT_EQ(h.Held(kItem), 3);
  // Spending 5 of 3 stops at zero and does not go negative.
  h.ChangeItem(kItem, -5);
  EXPECT_EQ(h.Held(kItem), 0);
  h.ChangeItem(kItem, -1);
  ASSERT_TRUE(h.Commit());
  // An item that ends at zero may have an empty record or none at all.
  EXPECT_LE(RecordsOf(kItem), 1);
  EXPECT_EQ(Held(kItem), 0);
}

}  // namespace
}  // namespace devstacktest
