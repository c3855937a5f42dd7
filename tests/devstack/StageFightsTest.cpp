// Stage fights served from the world and the client's tables: the start, the report with its rewards saved once,
// the identical report answered alike, a second report refused, the quit, and the refusals of bad starts.
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/Log.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/StageFights.h"
#include "game/battle/FightDocument.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;

class StageFightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("stages").value();
    auto opened = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(opened) << opened.error();
    tables = opened.value();
    uint64_t next = 1234;
    fights = std::make_shared<devstack::StageFights>(tables, devstack::StageFightSettings{},
                                                     [next]() mutable { return next += 7919; });
    devstack::RegisterStageFights(table, fights);
  }
  static int64_t Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  std::vector<std::string> RunTexts(const std::string& json) {
    // As the server reads a command: strict JSON first (integers stay integers).
    auto strict = core::ParseJson(json);
    Value request = strict ? strict.value() : net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(static_cast<int32_t>(Int(request, "func")));
    EXPECT_NE(handler, nullptr);
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    return c.replies;
  }
  std::vector<Value> Run(const std::string& json) {
    std::vector<Value> out;
    for (const auto& text : RunTexts(json)) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  Value Find(const std::vector<Value>& replies, int func) {
    for (const auto& r : replies) {
      if (Int(r, "func") == func) return r;
    }
    return Value();
  }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  // The client's fight over the 1101 reply, on auto as the stack re-runs it; returns the report text.
  std::string PlayReport(const Value& start) {
    game::battle::FightInput input;
    input.battleId = Int(start, "battleId");
    input.seed = std::stoull(start.AsMap().Get("seed")->AsString());
    input.reportCheckValue = Int(start, "num");
    auto actors = [](const Value& list) {
      std::vector<game::battle::Actor> out;
      for (const Value& v : list.AsList()) {
        auto strict = core::ParseJson(net::JsonCodec::Encode(v).value());
        out.push_back(game::battle::ReadActor(strict.value(), "actor").value());
      }
      return out;
    };
    input.ownTeam = actors(*start.AsMap().Get("leftActors"));
    for (int64_t i = 0; i < Int(start, "rightActorCount"); ++i) {
      input.waves.push_back(actors(*start.AsMap().Get("rightActors" + std::to_string(i))));
    }
    game::battle::BattleEngine engine(tables.get(), nullptr);
    game::battle::FightRecorder recorder;
    recorder.quiet = true;
    game::battle::BattleEngine run(tables.get(), &recorder);
    game::battle::SetUpFight(run, input, tables.get());
    for (int64_t frame = 0; !run.resultSent && frame < input.maxFrames; ++frame) {
      game::battle::StepFrame(run, input.frameSeconds);
    }
    return recorder.report.value_or("");
  }

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::StageFights> fights;
  devstack::CommandTable table;
};

TEST_F(StageFightsTest, AFightStartsFromTheLineupAndItsVictoryIsRewardedOnce) {
  const int64_t coinsBefore = Int(Account(), "money");
  auto replies = Run(R"({"func":1201,"r":3,"battleId":10001,"atkCount":0})");
  // The fight begun, the account's line-up speed (the side plate's value), the fight.
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(Int(replies[0], "func"), 1200);
  EXPECT_EQ(Int(replies[0], "subFunc"), 1202);
  EXPECT_EQ(Int(replies[0], "result"), 0);
  EXPECT_EQ(Int(replies[0], "atkCount"), 0);
  EXPECT_EQ(Int(*replies[1].AsMap().Get("NetObject"), "beginValue"), Int(Account(), "beginValue"));
  EXPECT_GT(Int(Account(), "beginValue"), 0);
  const Value& start = replies[2];
  EXPECT_EQ(Int(start, "func"), 1101);
  EXPECT_EQ(Int(start, "rightActorCount"), 2);  // two waves: the guide's first fight changes wave once
  const Value& wave = *start.AsMap().Get("rightActors0");
  ASSERT_EQ(wave.AsList().size(), 6u);  // the stage's team: six generals at 11 to 16
  EXPECT_EQ(Int(wave.AsList()[0], "charId"), 2001);
  EXPECT_EQ(Int(wave.AsList()[5], "position"), 16);
  const Value& own = *start.AsMap().Get("leftActors");
  ASSERT_EQ(own.AsList().size(), 1u);  // the new player's line-up: the leader alone
  EXPECT_EQ(Int(own.AsList()[0], "charId"), 1003);
  EXPECT_EQ(Int(own.AsList()[0], "position"), 1);
  EXPECT_TRUE(fights->HasOpenFight(player));

  const std::string report = PlayReport(start);
  ASSERT_FALSE(report.empty());
  const std::vector<std::string> first = RunTexts(report);
  Value result = Find(
      [&] {
        std::vector<Value> v;
        for (auto& t : first) v.push_back(net::JsonCodec::Decode(t));
        return v;
      }(),
      1103);
  ASSERT_TRUE(result.IsMap()) << (first.empty() ? "" : first.front());
  const Value& info = *result.AsMap().Get("resultInfo");
  EXPECT_EQ(Int(info, "isLose"), 0);
  EXPECT_GE(Int(info, "stars"), 1);
  EXPECT_EQ(Int(info, "rewardAmount1"), 150);  // chapter 1, first stage
  // The first of five stages: a fifteenth of the lord's way from level 1 to the second chapter's level 4 (100, 400
  // and 900 experience), rounded up; the generals get twice that.
  EXPECT_EQ(Int(info, "generalExpGain"), 188);
  EXPECT_EQ(Int(info, "resultExpGain"), 94);
  EXPECT_EQ(Int(info, "resultLevel"), 1);
  EXPECT_EQ(net::JsonCodec::Encode(*info.AsMap().Get("dropItems")).value(), "[2101]");
  EXPECT_EQ(net::JsonCodec::Encode(*info.AsMap().Get("levelUpGenerals")).value(), "[1003]");
  EXPECT_EQ(Int(Account(), "money"), coinsBefore + 150);
  // The stars and the progress stand on the chapter's record: the stage can be swept, the next one is open.
  Value chapter = world->Record(player, devstack::kind::Chapter).value();
  EXPECT_EQ(Int(chapter, "normalStage"), 10002);
  const Value* stars = chapter.AsMap().Get("stageStars");
  ASSERT_TRUE(stars && stars->IsMap());
  EXPECT_EQ(Int(*stars, "10001"), Int(info, "stars"));

  // The identical report again: the same answer, nothing given twice.
  EXPECT_EQ(RunTexts(report), first);
  EXPECT_EQ(Int(Account(), "money"), coinsBefore + 150);
}

// The account update after a victory names its changes: the coins, the stamina the stage took, and the level when
// it rose (what the client's level-up pop-up follows).
int64_t NestedStamina(const Value& account) {
  const Value* values = account.IsMap() ? account.AsMap().Get("values") : nullptr;
  const Value* stamina = values && values->IsMap() ? values->AsMap().Get("12") : nullptr;
  return stamina ? stamina->ToInt64().value_or(0) : 0;
}

TEST_F(StageFightsTest, TheVictorysAccountUpdateNamesTheLevelOnlyWhenItRose) {
  auto accountUpdateMask = [&] {
    auto replies = Run(R"({"func":1201,"r":3,"battleId":10001,"atkCount":0})");
    if (!Find(replies, 1101).IsMap()) return std::string("no fight");
    for (const Value& reply : Run(PlayReport(Find(replies, 1101)))) {
      const Value* kind = reply.AsMap().Get("subFunc");
      if (Int(reply, "func") != 2 || !kind || !kind->IsString() || kind->AsString() != "Account") continue;
      const Value* mask = reply.AsMap().Get("NetObject")->AsMap().Get("PRCMask");
      return mask && mask->IsString() ? mask->AsString() : std::string("no mask");
    }
    return std::string("no account update");
  };
  EXPECT_EQ(accountUpdateMask(), "24,17");
  Value account = Account().CloneDeep();
  account.AsMap().Set("exp", Value(int64_t{1000000}));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  const int64_t staminaBefore = NestedStamina(Account());
  EXPECT_EQ(accountUpdateMask(), "24,9,17");
  const int64_t levels = Int(Account(), "LV") - 1;
  EXPECT_GT(levels, 0);
  // Each level brings its stamina; the stage takes its own (6).
  EXPECT_EQ(NestedStamina(Account()), staminaBefore + levels * game::rules::account::kStaminaPerLevel - 6);
}

TEST_F(StageFightsTest, ASecondDifferentReportAndAReportAfterTheQuitAreRefused) {
  auto replies = Run(R"({"func":1201,"r":3,"battleId":10001,"atkCount":0})");
  ASSERT_TRUE(Find(replies, 1101).IsMap());
  const std::string report = PlayReport(Find(replies, 1101));
  ASSERT_FALSE(Find(Run(report), 1103).IsNull());
  Value forged = net::JsonCodec::Decode(report);
  forged.AsMap().Set("star", Value(Int(forged, "star") % 3 + 1));
  auto refused = Run(net::JsonCodec::Encode(forged).value());
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_LT(Int(refused[0], "ret"), 0);

  replies = Run(R"({"func":1201,"r":4,"battleId":10001,"atkCount":0})");
  ASSERT_TRUE(Find(replies, 1101).IsMap());
  EXPECT_TRUE(Run(R"({"func":3112,"r":5,"battleType":255})").empty());
  EXPECT_FALSE(fights->HasOpenFight(player));
  const int64_t coins = Int(Account(), "money");
  refused = Run(PlayReport(Find(replies, 1101)));
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_LT(Int(refused[0], "ret"), 0);
  EXPECT_EQ(Int(Account(), "money"), coins);
}

TEST_F(StageFightsTest, BadStartsAreRefused) {
  struct Case {
    std::string request;
    int64_t ret;
  };
  // A stage the campaign does not know is refused before any fight: the stage reply's result and a message.
  const Case cases[] = {
      {R"({"func":1201,"r":1,"battleId":99999,"atkCount":0})", devstack::kStageUnknown},
      {R"({"func":1201,"r":1,"battleId":10003,"atkCount":0})", devstack::kStageLocked},
  };
  for (const auto& c : cases) {
    auto replies = Run(c.request);
    ASSERT_EQ(replies.size(), 2u) << c.request;
    EXPECT_EQ(Int(replies[0], "result"), c.ret) << c.request;
    EXPECT_FALSE(fights->HasOpenFight(player));
  }
  // A count above 0 is a sweep: the stage commands answer it and no fight opens.
  Run(R"({"func":1201,"r":2,"battleId":10001,"atkCount":3})");
  EXPECT_FALSE(fights->HasOpenFight(player));
  Value account = Account();
  account.AsMap().Set("lineup", Value::MakeList());
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  auto replies = Run(R"({"func":1201,"r":3,"battleId":10001,"atkCount":0})");
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(Int(replies[0], "ret"), devstack::kRetNoLineup);
  EXPECT_FALSE(fights->HasOpenFight(player));
}

TEST_F(StageFightsTest, ADefeatGivesNothing) {
  const int64_t coins = Int(Account(), "money");
  Value chapter = world->Record(player, devstack::kind::Chapter).value();
  chapter.AsMap().Set("normalStage", Value(10004));  // the campaign has reached the stage
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Chapter, chapter));
  auto replies = Run(R"({"func":1201,"r":3,"battleId":10004,"atkCount":0})");
  ASSERT_TRUE(Find(replies, 1101).IsMap());
  Value result = Find(Run(PlayReport(Find(replies, 1101))), 1103);
  ASSERT_TRUE(result.IsMap());
  const Value& info = *result.AsMap().Get("resultInfo");
  EXPECT_EQ(Int(info, "isLose"), 1);
  EXPECT_EQ(Int(info, "rewardAmount1"), 0);
  EXPECT_EQ(Int(Account(), "money"), coins);
}

// The victory that opens the guide's promotion line (stage 10002 at line 2) brings the promotion's stone and its
// coins, once: the same stage won again, the line already past, gives its plain rewards.
TEST_F(StageFightsTest, TheVictoryOpeningThePromotionLineBringsItsStoneAndCoinsOnce) {
  Value leader = world->Record(player, devstack::kind::Partner).value().CloneDeep();
  leader.AsMap().Set("level", Value(int64_t{60}));  // the leader alone wins the stage
  devstack::RefreshGeneralStats(leader);
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Partner, leader));
  Value chapter = world->Record(player, devstack::kind::Chapter).value();
  chapter.AsMap().Set("normalStage", Value(10002));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Chapter, chapter));
  Value account = Account().CloneDeep();
  account.AsMap().Set("guideStep", Value(int64_t{2}));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  auto stones = [&] {
    int64_t count = 0;
    const auto items = world->Records(player, devstack::kind::Item);
    for (const Value& item : items.value())
      if (Int(item, "itemId") == 3901) count += Int(item, "count");
    return count;
  };
  struct Case {
    int64_t coins;
    const char* drops;
    int64_t stonesAfter;
  } cases[] = {{200 + 3000, "[2101,3901]", 1}, {200, "[2101]", 1}};
  for (const Case& k : cases) {
    const int64_t coinsBefore = Int(Account(), "money");
    auto replies = Run(R"({"func":1201,"r":3,"battleId":10002,"atkCount":0})");
    ASSERT_TRUE(Find(replies, 1101).IsMap());
    Value result = Find(Run(PlayReport(Find(replies, 1101))), 1103);
    ASSERT_TRUE(result.IsMap());
    const Value& info = *result.AsMap().Get("resultInfo");
    ASSERT_EQ(Int(info, "isLose"), 0);
    EXPECT_EQ(Int(info, "rewardAmount1"), k.coins);
    EXPECT_EQ(net::JsonCodec::Encode(*info.AsMap().Get("dropItems")).value(), k.drops);
    EXPECT_EQ(Int(Account(), "money"), coinsBefore + k.coins);
    EXPECT_EQ(stones(), k.stonesAfter);
    EXPECT_EQ(Int(Account(), "guideStep"), 3);
  }
}

// The guided elite stage's first victory, which opens the equipment's promotion line, brings a first promotion's
// stones and coins, once.
TEST_F(StageFightsTest, TheGuidedEliteStagesFirstVictoryBringsAFirstPromotionsStonesAndCoinsOnce) {
  namespace eq = game::rules::equip;
  Value leader = world->Record(player, devstack::kind::Partner).value().CloneDeep();
  leader.AsMap().Set("level", Value(int64_t{60}));  // the leader alone wins the stage
  devstack::RefreshGeneralStats(leader);
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Partner, leader));
  Value chapter = world->Record(player, devstack::kind::Chapter).value();
  chapter.AsMap().Set("normalStage", Value(10006));
  chapter.AsMap().Set("eliteStage", Value(game::rules::guide::kGuideEliteStage));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Chapter, chapter));
  Value account = Account().CloneDeep();
  account.AsMap().Set("guideStep", Value(int64_t{14}));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  std::vector<int64_t> coins;
  std::vector<std::string> drops;
  for (int run = 0; run < 2; ++run) {
    auto replies = Run(R"({"func":1201,"r":3,"battleId":20001,"atkCount":0})");
    ASSERT_TRUE(Find(replies, 1101).IsMap());
    Value result = Find(Run(PlayReport(Find(replies, 1101))), 1103);
    ASSERT_TRUE(result.IsMap());
    const Value& info = *result.AsMap().Get("resultInfo");
    ASSERT_EQ(Int(info, "isLose"), 0);
    coins.push_back(Int(info, "rewardAmount1"));
    drops.push_back(net::JsonCodec::Encode(*info.AsMap().Get("dropItems")).value());
    EXPECT_EQ(Int(Account(), "guideStep"), 15);
  }
  EXPECT_EQ(coins[0] - coins[1], eq::GradeEntry(eq::shengPingNormMoney, 0));
  auto stones = [](const std::string& list) {
    const std::string stone = std::to_string(eq::kPromotionStone);
    int count = 0;
    for (size_t at = list.find(stone); at != std::string::npos; at = list.find(stone, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(stones(drops[0]), stones(drops[1]) + 1) << drops[0] << " then " << drops[1];
}

TEST_F(StageFightsTest, TheGuidesFightsBeforeItsLineUpLineFieldTheLeaderBetweenTheFirstOpenedGenerals) {
  const struct {
    const char* account;
    int64_t battleId;
    const char* team;
  } cases[] = {
      {R"({"guideStep":1})", 10001, "1001,1003,1002"},                                 // line 1's fight
      {R"({"guideStep":2})", 10002, "1001,1003,1002"},                                 // line 2's
      {R"({"guideStep":4})", 10003, "1001,1003,1002"},                                 // line 4's
      {R"({"guideStep":2,"leaderKind":1,"lineup":[1023]})", 10002, "1001,1023,1002"},  // the second leader
      {R"({"guideStep":1,"lineup":[1003]})", 10002, "1003"},                           // not the line's own stage
      {R"({"guideStep":8})", 10004, "1003"},                                           // after the line-up's line
      {R"({"guideStep":30})", 10001, "1003"},                                          // the guide done
  };
  for (const auto& c : cases) {
    Value account = Account().CloneDeep();
    account.AsMap().Set("leaderKind", Value(int64_t{0}));
    account.AsMap().Set("lineup", net::JsonCodec::Decode("[1003]"));
    const Value members = net::JsonCodec::Decode(c.account);
    for (const auto& [key, value] : members.AsMap()) account.AsMap().Set(key, value);
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    auto setup = fights->Setup(*world, player, c.battleId);
    ASSERT_TRUE(setup) << setup.error();
    std::string team;
    for (const Value& actor : setup.value().ownTeam.AsList()) {
      team += (team.empty() ? "" : ",") + std::to_string(Int(actor, "charId"));
      EXPECT_EQ(Int(actor, "position"), static_cast<int64_t>(std::count(team.begin(), team.end(), ',') + 1));
    }
    EXPECT_EQ(team, c.team) << c.account << " " << c.battleId;
    // The account's line-up is left as it was.
    EXPECT_EQ(net::JsonCodec::Encode(*Account().AsMap().Get("lineup")).value(),
              net::JsonCodec::Encode(*account.AsMap().Get("lineup")).value());
  }
}

}  // namespace
