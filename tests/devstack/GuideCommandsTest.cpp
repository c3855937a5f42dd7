// The stack's guide reports against its world: the line, the level guides' mark and the branch bits kept on the
// account, answered by no reply of their own.
#include <gtest/gtest.h>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GuideCommands.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;

class GuideCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("guide").value();
    devstack::RegisterGuideCommands(table);
  }
  // Runs one command; the refusal's ret (0 when none) and the count of replies other than the account's update.
  int Run(const std::string& json, size_t* replies = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler =
        table.Find(static_cast<int32_t>(net::DynNetObject::ToInt(*request.AsMap().Get("func")).value()));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return -999;
    EXPECT_TRUE((*handler)(c));
    if (replies) *replies = 0;
    for (const auto& text : c.replies) {
      Value reply = net::JsonCodec::Decode(text);
      // The account's update (func 2) is the only answer a report gets.
      if (!reply.IsMap()) continue;
      const Value* func = reply.AsMap().Get("func");
      if (replies && (!func || net::DynNetObject::ToInt(*func).value_or(0) != 2)) ++*replies;
      if (const Value* ret = reply.AsMap().Get("ret"))
        return static_cast<int>(net::DynNetObject::ToInt(*ret).value_or(0));
    }
    return 0;
  }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  int Field(std::string_view name) {
    const Value account = Account();
    const Value* v = account.AsMap().Get(name);
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-1)) : -1;
  }
  int Counter(std::string_view entry) {
    const Value account = Account();
    const Value* values = account.AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-1)) : 0;
  }
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
};

TEST_F(GuideCommandsTest, TheGuideLineIsKeptOnTheAccountWithoutAReply) {
  size_t replies = 9;
  EXPECT_EQ(Run(R"({"func":4014,"Step":12})", &replies), 0);
  EXPECT_EQ(replies, 0u);
  EXPECT_EQ(Field("guideStep"), 12);
  EXPECT_LT(Run(R"({"func":4014,"Step":-3})"), 0);
  EXPECT_EQ(Field("guideStep"), 12);
}

// The mark the stack keeps for a finished level guide is the one the client's guide writes.
TEST_F(GuideCommandsTest, AFinishedLevelGuideMovesTheMarkToTheNextOne) {
  for (int32_t line = game::rules::guide::kFirstLevelGuide; line <= game::rules::guide::kLastLevelGuide; ++line) {
    EXPECT_EQ(Run(R"({"func":4020,"dengJiZhiYinStep":)" + std::to_string(line) + "}"), 0);
    EXPECT_EQ(Counter("37"), game::rules::guide::NextLevelGuideMark(line).value()) << line;
  }
  EXPECT_EQ(Counter("37"), 70);
  EXPECT_LT(Run(R"({"func":4020,"dengJiZhiYinStep":12})"), 0);
  EXPECT_EQ(Counter("37"), 70);
}

TEST_F(GuideCommandsTest, BranchGuidesSetTheirBits) {
  EXPECT_EQ(Run(R"({"func":4021,"dengJiZhiYinZhiXianStep":2})"), 0);
  EXPECT_EQ(Run(R"({"func":4021,"dengJiZhiYinZhiXianStep":8})"), 0);
  EXPECT_EQ(Counter("38"), 10);
  EXPECT_LT(Run(R"({"func":4021,"dengJiZhiYinZhiXianStep":4})"), 0);
  EXPECT_EQ(Counter("38"), 10);
}

}  // namespace
