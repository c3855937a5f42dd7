// The stack's weekly bidding and alliance patrol on its clock: bids on the steps within the hours, the gold held
// back and the outbid refunded by mail, each lot delivered once at the close; the patrol's route by the leader, its
// phases and cheers, answers once a question inside its time, and one dice a member. Refusals change nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Clock.h"
#include "devstack/AlliancePatrol.h"
#include "devstack/Bidding.h"
#include "devstack/GameWorld.h"
#include "game/rules/AllianceWarRules.h"
#include "tests/devstack/AllianceFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;

// 13:00 of a Thursday (UTC+8): the bidding opened at 12:00 and closes at 21:00.
constexpr int64_t kThursday = 1'800'507'600, kOpen = kThursday - 3600, kClose = kThursday + 8 * 3600;

class StackFixture : public devstacktest::AllianceFixture {
 protected:
  StackFixture() : AllianceFixture(kThursday) {}
  void SetUp() override {
    AllianceFixture::SetUp();
    first = player;
    second = world->PlayerFor("peer").value();
    for (int64_t id : {first, second}) Raise(id, {{"LV", 30}, {"gmoney", 1000}, {"gmoneyFree", 0}, {"money", 50000}});
  }
  void At(int64_t unix) { SetClock(unix); }
  // The players' accounts and mails and the feature's tables, as text.
  std::string World(std::initializer_list<const char*> sqls) {
    return Records({first, second}, {devstack::kind::Account, devstack::kind::Mail, devstack::kind::Item}) + Rows(sqls);
  }
  int Diamonds(int64_t who) { return Int(world->Record(who, devstack::kind::Account).value(), "gmoney"); }
  // The mails the game sent the player, without the starter mails every new player finds.
  std::vector<Value> Mails(int64_t who) {
    std::set<std::string> starters;
    for (const Value& m : devstack::StarterMails(0)) starters.insert(m.AsMap().Get("title")->AsString());
    std::vector<Value> records = world->Records(who, devstack::kind::Mail).value(), mails;
    for (Value& m : records)
      if (!starters.count(m.AsMap().Get("title")->AsString())) mails.push_back(std::move(m));
    return mails;
  }
  int64_t first = 0, second = 0;
};

class BiddingTest : public StackFixture {
 protected:
  void SetUp() override {
    StackFixture::SetUp();
    bidding = std::make_shared<devstack::Bidding>(devstack::Bidding::Settings{});
    devstack::RegisterBiddingCommands(table, bidding);
  }
  void ExpectRefused(int64_t who, const std::string& json, int ret) {
    const char* sqls[] = {"SELECT * FROM bidding_lots", "SELECT * FROM bidding_bids"};
    const std::string before = World({sqls[0], sqls[1]});
    int got = 0;
    As(who, json, &got);
    EXPECT_EQ(got, ret) << json;
    EXPECT_EQ(World({sqls[0], sqls[1]}), before) << json;
  }
  static std::string Bid(int gmoney, int pos) {
    return R"({"func":5255,"gmoney":)" + std::to_string(gmoney) + R"(,"pos":)" + std::to_string(pos) + "}";
  }
  std::shared_ptr<devstack::Bidding> bidding;
};

TEST_F(BiddingTest, BidsOnTheStepsHoldGoldBackRefundTheOutbidAndDeliverOnce) {
  EXPECT_EQ(bidding->OpenTime(kThursday), kOpen);
  EXPECT_EQ(bidding->OpenTime(kClose), kOpen + 7 * 86400);
  auto opened = As(first, R"({"func":5251,"State":255})");
  const Value info = Find(opened, 5250, 5253);
  ASSERT_TRUE(info.IsMap());
  EXPECT_EQ(Int(info, "State"), 255);
  EXPECT_EQ(Int(info, "JingBiaoState"), 2);
  EXPECT_EQ(Int(info, "nextTime"), static_cast<int>(kOpen));
  const Value* lots = info.AsMap().Get("JingBiaoGroup");
  ASSERT_TRUE(lots && lots->IsList());
  ASSERT_EQ(lots->AsList().size(), 3u);
  EXPECT_EQ(Ints(lots->AsList()[0], "bidPrices"), (std::vector<int>{210, 250, 300}));
  As(second, R"({"func":5251,"State":255})");

  ExpectRefused(first, Bid(205, 1), devstack::kRetBidOffSteps);
  ExpectRefused(first, Bid(210, 4), devstack::kRetBidBadLot);
  ExpectRefused(first, Bid(2010, 1), devstack::kRetBidOffSteps);
  Value poor = world->Record(second, devstack::kind::Account).value();
  poor.AsMap().Set("gmoney", Value(100));
  ASSERT_TRUE(world->SaveRecord(second, devstack::kind::Account, poor));
  ExpectRefused(second, Bid(210, 1), devstack::kRetBidNoGold);
  poor.AsMap().Set("gmoney", Value(1000));
  ASSERT_TRUE(world->SaveRecord(second, devstack::kind::Account, poor));

  int ret = 0;
  As(first, Bid(210, 1), &ret);
  ASSERT_EQ(ret, 0);
  EXPECT_EQ(Diamonds(first), 790);
  // The other viewer sees the new top.
  ASSERT_FALSE(PushesTo(second).empty());
  EXPECT_EQ(Int(PushesTo(second).front(), "subFunc"), 5253);

  // Outbid: the first bidder's gold comes back by mail.
  auto replies = As(second, Bid(260, 1), &ret);
  ASSERT_EQ(ret, 0);
  EXPECT_EQ(Int(Find(replies, 5250, 5253), "TopGMoney"), 260);
  EXPECT_EQ(Int(Find(replies, 5250, 5253), "myRank"), 1);
  ASSERT_EQ(Mails(first).size(), 1u);
  EXPECT_EQ(Mails(first)[0].AsMap().Get("attachment")->AsString(), "2,210");
  EXPECT_EQ(Diamonds(second), 740);

  // Before the opening of next week and after this close, no bids.
  At(kClose);
  auto closing = As(first, R"({"func":5251,"State":1})");
  ASSERT_EQ(Mails(second).size(), 1u);
  EXPECT_EQ(Mails(second)[0].AsMap().Get("attachment")->AsString(), "2201,5");
  EXPECT_EQ(Find(closing, 5250, 5254).IsMap() || !PushesTo(second).empty(), true);
  As(first, R"({"func":5251,"State":1})");
  EXPECT_EQ(Mails(second).size(), 1u) << "delivered once";
  ExpectRefused(first, Bid(210, 1), devstack::kRetBidClosed);
}

class PatrolTest : public StackFixture {
 protected:
  void SetUp() override {
    StackFixture::SetUp();
    patrol = std::make_shared<devstack::AlliancePatrol>(tables, devstack::AlliancePatrol::Settings{},
                                                        [](int64_t) { return true; });
    devstack::RegisterAlliancePatrolCommands(table, patrol);
    As(first, R"({"func":5022,"strName":"Tigers","strNotice":"","flag":3})");
    ally = Int(world->Record(first, devstack::kind::Account).value(), "allyId");
    ASSERT_GT(ally, 0);
    As(second, R"({"func":5007,"allyUID":)" + std::to_string(ally) + "}");
    ASSERT_EQ(Int(world->Record(second, devstack::kind::Account).value(), "allyId"), ally);
  }
  void ExpectRefused(int64_t who, const std::string& json, int ret) {
    const char* sqls[] = {"SELECT * FROM ally_patrols", "SELECT * FROM ally_patrol_members",
                          "SELECT * FROM ally_patrol_answers"};
    const std::string before = World({sqls[0], sqls[1], sqls[2]});
    int got = 0;
    As(who, json, &got);
    EXPECT_EQ(got, ret) << json;
    EXPECT_EQ(World({sqls[0], sqls[1], sqls[2]}), before) << json;
  }
  std::shared_ptr<devstack::AlliancePatrol> patrol;
  int64_t ally = 0;
};

TEST_F(PatrolTest, RouteCheersQuizAndDice) {
  ExpectRefused(first, R"({"func":5271})", devstack::kRetPatrolNone);
  ExpectRefused(second, R"({"func":5278,"XunLuoId":1,"SelectTime":0})", devstack::kRetPatrolNoRight);
  ExpectRefused(first, R"({"func":5278,"XunLuoId":3,"SelectTime":0})", devstack::kRetPatrolRoute);  // level 5
  ExpectRefused(first, R"({"func":5278,"XunLuoId":9,"SelectTime":0})", devstack::kRetPatrolRoute);
  int ret = 0;
  auto chosen = As(first, R"({"func":5278,"XunLuoId":1,"SelectTime":0})", &ret);
  ASSERT_EQ(ret, 0);
  const Value info = Find(chosen, 5270, 5272);
  ASSERT_TRUE(info.IsMap());
  EXPECT_EQ(Int(info, "AllyHuoDongState"), 1);
  EXPECT_EQ(Int(Stored(), "money"), 50000 - 2000);
  EXPECT_FALSE(PushesTo(second).empty()) << "the members hear of the patrol";
  ExpectRefused(first, R"({"func":5278,"XunLuoId":1,"SelectTime":0})", devstack::kRetPatrolRunning);
  const std::vector<int> questions = Ints(info, "AllyAnswerIds");
  ASSERT_FALSE(questions.empty());

  // Cheers cost the shown price ("useGMoney") and fill to "maxValue".
  auto cheered = As(second, R"({"func":5275})", &ret);
  ASSERT_EQ(ret, 0);
  EXPECT_EQ(Int(Find(cheered, 5270, 5276), "GuWu"), 1000);
  EXPECT_EQ(Diamonds(second), 1000 - 10);

  // The quiz: question 1 from the end of phase 2 (120 + 60 s), answers until 55 s into it.
  ExpectRefused(first, R"({"func":5274,"id":)" + std::to_string(questions[0]) + R"(,"answer":1})",
                devstack::kRetPatrolLate);
  const int64_t quiz = kThursday + 180;
  At(quiz + 5);
  const int id = questions[0];
  const int wrong = 999999;  // no question's key
  auto answered =
      As(first, R"({"func":5274,"id":)" + std::to_string(id) + R"(,"answer":)" + std::to_string(wrong) + "}", &ret);
  ASSERT_EQ(ret, 0);
  const Value result = Find(answered, 5270, 5280);
  EXPECT_EQ(Int(result, "OK"), 0);
  EXPECT_EQ(Int(result, "AnswerId"), id);
  ExpectRefused(first, R"({"func":5274,"id":)" + std::to_string(id) + R"(,"answer":1})", devstack::kRetPatrolAnswered);
  // The other member answers right; late answers are refused.
  const int64_t key = Int(result, "Answer");
  auto rightReply =
      As(second, R"({"func":5274,"id":)" + std::to_string(id) + R"(,"answer":)" + std::to_string(key) + "}", &ret);
  ASSERT_EQ(ret, 0);
  EXPECT_EQ(Int(Find(rightReply, 5270, 5280), "OK"), 1);
  EXPECT_EQ(Int(Find(rightReply, 5270, 5280), "sumAnswer"), 10);
  if (questions.size() > 1) {
    At(quiz + 60 + 55);
    ExpectRefused(first, R"({"func":5274,"id":)" + std::to_string(questions[1]) + R"(,"answer":1})",
                  devstack::kRetPatrolLate);
  }

  // The phase change reaches the members once.
  CommandContext step{*world, 0, Value::MakeMap(), {}, {}, {}};
  ASSERT_TRUE(patrol->Step(step));
  EXPECT_FALSE(step.pushes.empty());
  CommandContext again{*world, 0, Value::MakeMap(), {}, {}, {}};
  ASSERT_TRUE(patrol->Step(again));
  EXPECT_TRUE(again.pushes.empty());

  // The dice: once a member in the phase after the quiz.
  ExpectRefused(first, R"({"func":5281})", devstack::kRetPatrolNoDice);
  At(kThursday + 120 + 60 + 300 + 5);
  auto rolled = As(first, R"({"func":5281})", &ret);
  ASSERT_EQ(ret, 0);
  const Value dice = Find(rolled, 5270, 5282);
  EXPECT_GE(Int(dice, "saizi"), 1);
  EXPECT_LE(Int(dice, "saizi"), 6);
  EXPECT_EQ(Ints(dice, "reward_nums"), (std::vector<int>{Int(dice, "saizi") * 500}));
  ExpectRefused(first, R"({"func":5281})", devstack::kRetPatrolNoDice);
  // After the last phase a new route may be chosen.
  At(kThursday + 120 + 60 + 300 + 120);
  As(first, R"({"func":5278,"XunLuoId":1,"SelectTime":0})", &ret);
  EXPECT_EQ(ret, 0);
}

}  // namespace
