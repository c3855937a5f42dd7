// The tournament's list of the player's own bets headless on its template: rows at their bet groups' places, the
// third-place bet's target found below its offset, and the participant lookups called by name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Label.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TourneyProtocol.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/TourneyRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace tr = game::rules::tourney;

// The fixture answers the panel's questions from its own participants and odds, so nothing goes
// out to a network. The services are one shared instance: SetUp keeps a copy before replacing the
// callbacks, and TearDown puts it back, since the callbacks point into this test.
class TourneyBetListTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterTourneyBetPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelTourneyBet", "OneTournamentRankRow"}) {
      AddTemplate(name, testfiles::InterfaceTemplate("pvp", name));
    }
    // Participant 3 (uid 500) won its first round from slot 5; participant 7 (uid 900) plays for third place on
    // side 3 and won it.
    participants = Value::MakeMap();
    participants.AsMap().Set(int64_t{7},
                             Record(R"({"participantId":7,"uid":900,"nickName":"Yan","bracketSlot":9,)"
                                    R"("round1Result":2,"round2Result":2,"round3Result":1,"finalCode":33})"));
    participants.AsMap().Set(int64_t{3}, Record(R"({"participantId":3,"uid":500,"nickName":"Wei","bracketSlot":5,)"
                                                R"("round1Result":2})"));
    odds = Value::MakeList();
    // Each value names its own index, 100 + i, so an expected figure tells which entry was read:
    // 105 can only be entry 5.
    for (int32_t i = 0; i < 32; ++i) odds.AsList().push_back(Value(100 + i));
    auto& services = game::home::HomeServices::Instance();
    saved_ = services;
    services.callNetwork = [](std::string_view, std::vector<Value>) {};
    services.askNetwork = [this](std::string_view op, std::vector<Value> args) {
      if (op != "GetTourneyObject" || args.empty() || !args[0].IsString()) return Value();
      const std::string key = args[0].AsString();
      if (key == game::protocol::tourney::participants) return participants;
      // Money and voucher odds share one list, so the expected texts depend on the entry chosen
      // and not on the currency.
      return key == game::protocol::tourney::moneyOdds || key == game::protocol::tourney::voucherOdds ? odds : Value();
    };
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override { game::home::HomeServices::Instance() = saved_; }
  static Value Record(const std::string& json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  // Stakes in groups 3 (money, 5 units) and 16 (vouchers, its target stored with the third-place offset).
  void SetBets(int32_t phase) {
    // The lists have 16 places, one for each group, and count from 0: index 2 is group 3 and index
    // 15 is group 16. A zero place is a group without a bet and must produce no row.
    auto list = [](std::initializer_list<std::pair<size_t, int64_t>> set) {
      Value out = Value::MakeList();
      for (int i = 0; i < 16; ++i) out.AsList().push_back(Value(0));
      for (auto [i, v] : set) out.AsList()[i] = Value(v);
      return out;
    };
    Value account = Record("{}");
    auto* a = net::AsRecord(account);
    // Uid 900 is stored with the offset added, and the panel has to take it off again to find
    // "Yan".
    a->SetObject(tr::betTargets, list({{2, 500}, {15, 900 + tr::kThirdPlaceTargetOffset}}));
    a->SetObject(tr::betValues, list({{2, 5 * tr::kMoneyUnit}, {15, 20}}));
    a->SetObject(tr::betTypes, list({{2, tr::kMoneyBet}, {15, tr::kVoucherBet}}));
    ui::GlobalStore().SetObject(game::protocol::store::AccountRecord, account);
    ui::GlobalStore().SetObject(game::protocol::store::GlobalRecord,
                                Record("{\"tourneyState\":" + std::to_string(phase) + "}"));
  }
  // A member the panel doesn't know fails the test here by name, and the empty result goes on to
  // the caller.
  static Value Ask(ui::QoScirptBehaviour* panel, std::string_view member, std::vector<Value> args) {
    Value result;
    EXPECT_TRUE(panel->InvokeMember(member, args, result)) << member;
    return result;
  }
  // A missing row, child or label gives an empty string, so the comparison fails with a message
  // instead of a crash.
  static std::string Text(engine::GameObject* row, const char* label) {
    auto* child = row ? row->FindChild(label) : nullptr;
    auto* l = child ? child->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : std::string();
  }

  engine::GameObject* root = nullptr;
  Value participants, odds;
  game::home::HomeServices saved_;
};

TEST_F(TourneyBetListTest, OwnBetsSitAtTheirGroupsWithTheirParticipantsOddsAndOutcomes) {
  // The records must be in the store before ShowMyBets reads them.
  SetBets(21);
  auto* panel = ui::QoScirptBehaviour::NewInstance("PanelTourneyBet", root, engine::Vector3{0, 0, 0});
  ASSERT_NE(panel, nullptr);
  Frame();
  panel->MemberCall("ShowMyBets");
  auto* grid = panel->gameObject()->FindChild("Rows");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->childCount(), 2u);
  // The last group is listed first (order 0), each row at its own group's height.
  struct Expect {
    const char* name;
    // The height follows the group, not the order in the list: 55 for each place above, so 15 * 55
    // = 825 for group 16 and 2 * 55 = 110 for group 3.
    float y;
    const char* player;
    // Odds are hundredths with two entries a group. Group 16 has entries 30 and 31, and 130 shows
    // as 1.30; group 3 has 4 and 5, and 105 shows as 1.05.
    const char* odds;
  } rows[] = {{"OneWanZheDaHuiRank000", -825, "Yan", "1.30"}, {"OneWanZheDaHuiRank001", -110, "Wei", "1.05"}};
  for (const Expect& e : rows) {
    auto* row = grid->FindChild(e.name);
    ASSERT_NE(row, nullptr) << e.name;
    EXPECT_FLOAT_EQ(row->localPosition().y, e.y) << e.name;
    EXPECT_EQ(Text(row, "L1"), e.player) << e.name;
    EXPECT_EQ(Text(row, "L3"), e.odds) << e.name;
  }
  // The lookups by name: the first participant with the uid, nothing for an unknown or empty uid.
  EXPECT_EQ(Ask(panel, "GetParticipantName", {Value(900)}).AsString(), "Yan");
  EXPECT_EQ(Ask(panel, "GetParticipantName", {Value(0)}).AsString(), "");
  EXPECT_NE(net::AsRecord(Ask(panel, "FindParticipant", {Value(500)})), nullptr);
  EXPECT_EQ(net::AsRecord(Ask(panel, "FindParticipant", {Value(501)})), nullptr);
  EXPECT_EQ(Ask(panel, "GetBetOutcome", {Value(5), Value(900), Value(21)}).ToInt64().value_or(-1), 2);
  // The record already holds a first-round win, yet at state 5 the outcome is still 0; the same
  // question at state 6 gives 2. The outcome depends on the tournament's state as well as on the
  // stored result.
  EXPECT_EQ(Ask(panel, "GetBetOutcome", {Value(1), Value(500), Value(5)}).ToInt64().value_or(-1), 0)
      << "still fighting";
  EXPECT_EQ(Ask(panel, "GetBetOutcome", {Value(1), Value(500), Value(6)}).ToInt64().value_or(-1), 2);
  // 118 is entry 18, not the entry 5 this participant has in its first-round group: the first
  // argument moves the place that is read. An unknown uid gives 0.
  EXPECT_EQ(Ask(panel, "GetOdds", {Value(2), Value(500), odds}).ToInt64().value_or(-1), 118);
  EXPECT_EQ(Ask(panel, "GetOdds", {Value(1), Value(12345), odds}).ToInt64().value_or(-1), 0);
}

}  // namespace
