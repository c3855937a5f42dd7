// The martial-soul commands: every sender's exact body (the lists as one text), whom each 3330 reply calls; and the
// soul rules: slot opening, beast values, the raise check, lock costs and book tiers.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "game/protocol/GearSouls.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/SoulRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace soul = game::rules::soul;

// Keeps the ids in the order given, duplicates included, because the senders' texts depend on
// both.
Value Ints(std::initializer_list<int32_t> ids) {
  Value list = Value::MakeList();
  for (int32_t id : ids) list.AsList().push_back(Value(id));
  return list;
}

// Each test gets its own fixture object, so the panels put into host.cached or host.shown by one
// test do not reach the next.
class GearSoulsTest : public prototest::ProtocolFixture<> {
 protected:
  // The base part runs first. The martial-soul commands are then registered on the fixture's pn,
  // before a test calls a sender by name or delivers a reply.
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterGearSouls(pn);
  }
  // Fixes the family at 3330 and hides the base overload of the same name. The members text is the
  // inside of a JSON object, written without its braces.
  void Reply(int32_t subFunc, const std::string& members) { ProtocolFixture::Reply(3330, subFunc, members); }
};

// A list argument leaves as one comma-joined text in the given order. The compose case shows that
// repeats survive: all three 5001 entries are still in the text.
TEST_F(GearSoulsTest, SendersWriteTheirBodiesExactly) {
  const SentBody cases[] = {
      {"SendMartialSoulUpgrade", {Value(2), Value(1003)}, R"("wuHunType":2,"partnerId":1003)"},
      {"SendMartialSoulSkillRefresh",
       {Value(5002), Value(1003), Ints({5001, 5101})},
       R"("itemId":5002,"partnerId":1003,"lockSkillIds":"5001,5101")"},
      // No locks: an empty text, not an empty list.
      {"SendMartialSoulSkillRefresh",
       {Value(5002), Value(1003), Value::MakeList()},
       R"("itemId":5002,"partnerId":1003,"lockSkillIds":"")"},
      {"SendMartialSoulSkillCompose",
       {Ints({5001, 5001, 5002, 5003, 5001}), Value(0)},
       R"("skillIds":"5001,5001,5002,5003,5001","SkillComposeType":0)"},
  };
  ExpectBodies(cases);
}

TEST_F(GearSoulsTest, RepliesRefreshTheOpenPanelsAndShowThePower) {
  // Never opened: only the power pop-up.
  Reply(3332, R"("oldPower":100,"Power":130)");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_FALSE(host.Called("PanelHeroWuHun.Refresh/0 after 0.50"));
  EXPECT_TRUE(host.Called("PopupPowerChange.SetData/3"));
  // Being cached is enough for these two panels to be refreshed. The compound panel further down
  // is called once it is in host.shown.
  host.cached = {"PanelHeroWuHun", "PanelWuHunSkillBook"};
  Reply(3332, R"("oldPower":100,"Power":130)");
  EXPECT_TRUE(host.Called("PanelHeroWuHun.Refresh/0 after 0.50"));
  Reply(3334, R"("oldPower":130,"Power":150)");
  EXPECT_TRUE(host.Called("PanelHeroWuHun.Refresh/0 after 0.50"));
  EXPECT_TRUE(host.Called("PanelWuHunSkillBook.RefreshSlots/0 after 0.50"));
  EXPECT_TRUE(host.Called("PopupPowerChange.SetData/3"));
  // The compound result reaches only a shown compound panel.
  Reply(3336, R"("composeItemId":5103,"SkillComposeType":0,"skillIds":[5001,5001,5002,5003,5001])");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_FALSE(host.Called("PanelSoulSkillCompound.OnCompoundDone/2 after 0.30"));
  host.shown.insert("PanelSoulSkillCompound");
  Reply(3336, R"("composeItemId":5103,"SkillComposeType":0,"skillIds":[5001,5001,5002,5003,5001])");
  EXPECT_TRUE(host.Called("PanelSoulSkillCompound.OnCompoundDone/2 after 0.30"));
}

TEST(SoulRules, SlotsValuesCostsAndTiers) {
  using Levels = std::array<int32_t, soul::kBeasts>;
  struct Case {
    Levels levels;
    std::array<bool, soul::kSlots> open;
  };
  // In these rows the first four slots follow the beast of the same index: with levels {0, 5, 5,
  // 5} slot 0 is shut while slots 1 to 3 are open. The last slot tells {10, 10, 10, 9} from {10,
  // 10, 10, 10}, so a single missing level keeps it shut.
  const Case cases[] = {
      {{3, 3, 2, 2}, {true, true, true, true, true, false, false, false}},
      {{0, 5, 5, 5}, {false, true, true, true, true, false, false, false}},
      {{10, 10, 10, 9}, {true, true, true, true, true, true, true, false}},
      {{10, 10, 10, 10}, {true, true, true, true, true, true, true, true}},
      {{0, 0, 0, 0}, {false, false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases)
    for (int32_t s = 0; s < soul::kSlots; ++s)
      EXPECT_EQ(soul::SlotOpen(s, c.levels), c.open[static_cast<size_t>(s)]) << "slot " << s;

  // baiHu's first value is the table's alone; the others multiply by the general's column.
  auto table = [](int32_t level, std::string_view column) { return level * (column.size() % 7 + 1); };
  // The two stubs give different numbers for different columns, so reading a wrong column tends to
  // show. For "hpAdd", five letters long, table(3, ...) is 3 * (5 % 7 + 1) = 18 and character(...)
  // is 400.
  auto character = [](std::string_view column) { return column == "wlgjAdd" ? 40 : column == "hpAdd" ? 400 : 35; };
  for (int32_t beast = 0; beast < soul::kBeasts; ++beast) {
    const auto& b = soul::kBeastColumns[static_cast<size_t>(beast)];
    const auto values = soul::ValuesAt(beast, 3, table, character);
    // An empty multiplier name marks a first value taken straight from the table, so the factor is
    // 1 and no general's column is read.
    const int64_t factor = b.multiplier.empty() ? 1 : character(b.multiplier);
    EXPECT_EQ(values.first, factor * table(3, b.first)) << b.name;
    EXPECT_EQ(values.second, table(3, b.second)) << b.name;
    EXPECT_EQ(soul::ValuesAt(beast, 0, table, character).first, 0) << b.name;
  }
  // Index 4 lies just past the four beasts and has to give 0 instead of reading beyond the column
  // list.
  EXPECT_EQ(soul::ValuesAt(4, 3, table, character).first, 0);

  // The arguments are the present level, the material and coins held, then the material and coins
  // needed. Equal amounts pass. Level 10 refuses even when nothing is needed.
  EXPECT_TRUE(soul::CanRaise(0, 5, 1000, 5, 1000));   // exactly enough
  EXPECT_FALSE(soul::CanRaise(0, 4, 1000, 5, 1000));  // one short of the material
  EXPECT_FALSE(soul::CanRaise(0, 5, 999, 5, 1000));   // one short of the coins
  EXPECT_FALSE(soul::CanRaise(10, 99, 99999, 0, 0));  // at the top

  // The index is the number of locked skills. Four locks cost 3700, and five have no price, which
  // is reported as -1.
  const int32_t costs[] = {0, 200, 700, 1700, 3700, -1};
  for (int32_t locked = 0; locked <= 5; ++locked) EXPECT_EQ(soul::LockCost(locked), costs[locked]);
  // Tier 0 means the item is no soul book. The ids probe the edges: 5011 still belongs to tier 1,
  // while 5012 and 5000 fall outside it.
  for (auto [item, tier] : {std::pair{5001, 1}, std::pair{5011, 1}, std::pair{5012, 0}, std::pair{5101, 2},
                            std::pair{5211, 3}, std::pair{5000, 0}, std::pair{4104, 0}})
    EXPECT_EQ(soul::BookTier(item), tier) << item;
  // The argument is the SkillComposeType of the messages, the result the tier of the books put in.
  // Type 0 takes tier 1, as in the 3336 reply above, where books 5001 to 5003 go in. Type 2 has no
  // input tier and gives 0.
  EXPECT_EQ(soul::CompoundInputTier(0), 1);
  EXPECT_EQ(soul::CompoundInputTier(1), 2);
  EXPECT_EQ(soul::CompoundInputTier(2), 0);
}

}  // namespace
