// The game server's world store: players and their records, hostile texts, answers, persistence across reopen.
#include <gtest/gtest.h>

#include <filesystem>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "game/rules/AccountKeys.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::GameWorld;

TEST(GameWorldTest, HostileTextsAreDataNotStatements) {
  auto world = GameWorld::Open("").value();
  const char* names[] = {"a'; DROP TABLE players; --", "x\" OR 1=1 --", "\xE4\xB8\xAD\xE6\x96\x87", "back\\slash"};
  for (const char* name : names) {
    auto player = world->PlayerFor(name);
    ASSERT_TRUE(player) << player.error();
    EXPECT_EQ(world->FindPlayer(name), player.value()) << name;
  }
  EXPECT_FALSE(world->FindPlayer("anyone"));
  ASSERT_TRUE(world->AddGiftCode("' OR '1'='1", 5));
  int32_t coins = 0;
  EXPECT_EQ(world->ClaimGiftCode("anything' OR '1'='1", 1, &coins).value(), GameWorld::GiftClaim::Unknown);
  EXPECT_EQ(world->ClaimGiftCode("' OR '1'='1", 1, &coins).value(), GameWorld::GiftClaim::Credited);
  EXPECT_EQ(coins, 5);
  EXPECT_EQ(world->ClaimGiftCode("' OR '1'='1", 2, &coins).value(), GameWorld::GiftClaim::Used);
  // A record text keeps every character exactly.
  auto id = world->FindPlayer(names[2]).value();
  auto account = world->Record(id, devstack::kind::Account).value();
  account.AsMap().Set("name", Value(names[2]));
  ASSERT_TRUE(world->SaveRecord(id, devstack::kind::Account, account));
  EXPECT_EQ(world->Record(id, devstack::kind::Account).value().AsMap().Get("name")->AsString(), names[2]);
}

TEST(GameWorldTest, NewPlayersHaveEverySnapshotTheClientWaitsFor) {
  auto world = GameWorld::Open("").value();
  int64_t id = world->PlayerFor("p").value();
  auto replies = devstack::InitialSync(*world, id, 1700000000).value();
  ASSERT_FALSE(replies.empty());
  // The login's kinds end with "QuestReward", the client's sign that the sync is over; the starter mails come just
  // before it as their kind's update.
  ASSERT_GE(replies.size(), 2u);
  Value last = net::JsonCodec::Decode(std::string_view(replies.back()));
  EXPECT_EQ(last.AsMap().Get("subFunc")->AsString(), "QuestReward");
  Value mails = net::JsonCodec::Decode(std::string_view(replies[replies.size() - 2]));
  EXPECT_EQ(mails.AsMap().Get("subFunc")->AsString(), "Mail");
  EXPECT_EQ(mails.AsMap().Get("func")->ToInt32().value_or(0), 2);
  // Every record carries an identity and its class.
  for (const auto& text : replies) {
    Value reply = net::JsonCodec::Decode(std::string_view(text));
    ASSERT_TRUE(reply.IsMap()) << text;
    if (const Value* object = reply.AsMap().Get("NetObject")) {
      EXPECT_TRUE(object->AsMap().Get("RPCNetID")->IsString()) << text;
      EXPECT_TRUE(object->AsMap().Contains("ClassID")) << text;
    }
  }
  // The account carries its stamina entry from the start: the campaign and the resource bar read one value.
  const Value account = world->Record(id, devstack::kind::Account).value();
  const Value* values = account.AsMap().Get("values");
  ASSERT_TRUE(values && values->IsMap() && values->AsMap().Get("12"));
  EXPECT_EQ(values->AsMap().Get("12")->ToInt64().value_or(-1), game::rules::account::kStartStamina);
  // Long item lists continue as "ItemEx".
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(world->AddRecord(id, devstack::kind::Item, Value::MakeMap()));
  auto longer = devstack::InitialSync(*world, id, 0).value();
  int itemEx = 0;
  for (const auto& text : longer) itemEx += text.find("\"subFunc\":\"ItemEx\"") != std::string::npos;
  EXPECT_EQ(itemEx, 1);
}

TEST(GameWorldTest, AnswersAndWorldSurviveAReopen) {
  auto dir = std::filesystem::temp_directory_path() / ("qo-world-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string file = (dir / "world.db").string();
  {
    auto world = GameWorld::Open(file).value();
    int64_t id = world->PlayerFor("p").value();
    ASSERT_TRUE(world->RememberAnswer(id, 77, "cmd", {"{\"ret\":0}", ""}));
    ASSERT_TRUE(world->SetLoginResult("p", 12));
    // A failed transaction leaves nothing behind.
    auto status = world->Transaction([&]() -> core::Status {
      EXPECT_TRUE(world->RememberAnswer(id, 78, "cmd", {"x"}));
      return core::Fail("abandoned");
    });
    EXPECT_FALSE(status);
  }
  {
    auto world = GameWorld::Open(file).value();
    int64_t id = world->FindPlayer("p").value();
    auto answered = world->AnsweredCommand(id, 77, "cmd").value();
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, (std::vector<std::string>{"{\"ret\":0}", ""}));
    EXPECT_FALSE(world->AnsweredCommand(id, 78, "cmd").value());
    // Another command that drew the same "r" is not a repeat.
    EXPECT_FALSE(world->AnsweredCommand(id, 77, "other").value());
    EXPECT_EQ(world->LoginResultFor("p"), 12);
  }
  std::filesystem::remove_all(dir);
}

TEST(GameWorldTest, OnlyTheLatestAnswersAreKept) {
  auto world = GameWorld::Open("").value();
  int64_t id = world->PlayerFor("p").value();
  for (int64_t r = 1; r <= GameWorld::kAnswersKept + 10; ++r) ASSERT_TRUE(world->RememberAnswer(id, r, "c", {"a"}));
  EXPECT_FALSE(world->AnsweredCommand(id, 10, "c").value());
  EXPECT_TRUE(world->AnsweredCommand(id, 11, "c").value());
  EXPECT_TRUE(world->AnsweredCommand(id, GameWorld::kAnswersKept + 10, "c").value());
}

}  // namespace
