// The whack-a-mole and protection fee requests: codes, payload members in order, lists as comma-joined text.
#include <gtest/gtest.h>

#include <initializer_list>

#include "app/Global.h"
#include "core/Random.h"
#include "game/protocol/MiniGames.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

// Calls the mini-game senders by operation name and decodes the JSON that each one adds to the
// fixture's sent list. Set-up registers the senders on the network object first, since a call by
// name can only reach what is registered. The checks then read the newest message, so several
// requests can follow one another in a test without clearing the list. Integer lists are built as
// Value lists here and must arrive as one text member.
Value Ints(std::initializer_list<int32_t> values) {
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}

class MiniGameSendersTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterMiniGameSenders(pn);
  }
  // Needs at least one sent message, because back() on an empty list is undefined; the tests
  // assert on the list before the first use.
  Value Last() { return net::JsonCodec::Decode(sent.back()); }
  // A missing member and a member of another type both read as empty text, so a list sent as a
  // JSON array would fail the comparison with "3,7".
  std::string Text(const Value& v, const char* name) {
    const Value* m = v.AsMap().Get(name);
    return m && m->IsString() ? m->AsString() : "";
  }
};

TEST_F(MiniGameSendersTest, PlainRequestsByEitherNameSendTheirCodeAndWait) {
  struct Case {
    const char* name;
    const char* member;
    int32_t func;
  };
  const Case cases[] = {{"SendWhackAMoleStart", "_BNRM", 4101},
                        {"SendWhackAMoleLogs", "_PXMM", 4105},
                        {"SendWhackAMoleBuyTry", "_MdAd", 4107},
                        {"SendWhackAMoleOpen", "_8gKo", 4108},
                        {"SendProtectionFeeOpen", "_WPSK", 4111}};
  for (const Case& c : cases) {
    for (const char* name : {c.name, c.member}) {
      pn.Call(name);
      ASSERT_FALSE(sent.empty()) << name;
      EXPECT_EQ(ProcessNetwork::IntMember(Last(), "func"), c.func) << name;
    }
  }
  EXPECT_TRUE(host.Called("ShowWaiting 10 content"));
}

TEST_F(MiniGameSendersTest, ListsGoAsCommaJoinedText) {
  pn.Call("_4EZL", {Ints({3, 7}), Ints({41, 902})});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ProcessNetwork::IntMember(Last(), "func"), 4103);
  EXPECT_EQ(Text(Last(), "ids"), "3,7");
  EXPECT_EQ(Text(Last(), "results"), "41,902");
  pn.Call("SendWhackAMoleReport", {Ints({5}), Ints({12})});
  EXPECT_EQ(Text(Last(), "ids"), "5");  // one hit: no comma
  // The chapter stays a number while the list beside it is joined into text.
  pn.Call("_0WTx", {Value(2), Ints({12, 40})});
  EXPECT_EQ(ProcessNetwork::IntMember(Last(), "func"), 4113);
  EXPECT_EQ(ProcessNetwork::IntMember(Last(), "chapterId"), 2);
  EXPECT_EQ(Text(Last(), "partnerIds"), "12,40");
  pn.Call("_HwL4", {Value(3)});
  EXPECT_EQ(ProcessNetwork::IntMember(Last(), "func"), 4115);
  EXPECT_EQ(ProcessNetwork::IntMember(Last(), "chapterId"), 3);
}

}  // namespace
