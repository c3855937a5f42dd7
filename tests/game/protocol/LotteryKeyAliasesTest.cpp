// The opaque spellings of the draw, wheel and vote keys: every alias of the table reads what its readable key holds
// (global stores, record getters, ProcessNetwork's bool store) and writes land where the readable key reads.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/Global.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/Lottery.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using app::KeyMapKind;
using core::Value;
using game::protocol::KeyAlias;
using game::protocol::ProcessNetwork;

// Each test gets a ProcessNetwork with the lottery replies registered. Records are built from JSON
// text, so a test can put any key into a record without a server message.
class LotteryKeyAliasesTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterLotteryProtocol(pn);
  }
  static core::Ref<net::DynNetObject> Record(const std::string& json) {
    return core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json));
  }
};

// The value n grows by one for each row and starts at 1, so it never equals the default 0 and
// cannot be a leftover from an earlier row. The kind of a row picks the getter that is tried,
// because an alias is resolved per kind.
TEST_F(LotteryKeyAliasesTest, EveryAliasAnswersItsReadableKey) {
  int n = 0;
  for (const KeyAlias& a : game::protocol::LotteryKeyAliases()) {
    const std::string key(a.key), alias(a.alias), what = alias + " for " + key;
    ++n;
    switch (a.kind) {
      // An object key is tried in two places: the global store must hand back the very same
      // object, and a record must find its list. For the fourth row the record text is
      // {"key":[4]}, with the row's own key in it.
      case KeyMapKind::Object: {
        const Value stored(core::MakeRef<net::DynNetObject>());
        global.SetObject(key, stored);
        EXPECT_EQ(global.GetObject(alias, Value()).AsObject(), stored.AsObject()) << what;
        const Value listed = Record("{\"" + key + "\":[" + std::to_string(n) + "]}")->GetObject(alias, Value());
        ASSERT_TRUE(listed.IsList()) << what;
        EXPECT_EQ(listed.AsList()[0].ToInt32().value_or(-1), n) << what;
        break;
      }
      case KeyMapKind::Int: {
        global.SetInt(key, n);
        EXPECT_EQ(global.GetInt(alias, 0), n) << what;
        EXPECT_EQ(Record("{\"" + key + "\":" + std::to_string(n) + "}")->GetInt(alias, 0), n) << what;
        break;
      }
      case KeyMapKind::MapInt:
        EXPECT_EQ(Record("{\"" + key + "\":{\"7\":" + std::to_string(n) + "}}")->GetMapInt(alias, "7", 0), n) << what;
        break;
      // The map holds an end moment in seconds and the getter answers what is left of it. The
      // clock may move on between Now() and the read, so 998 to 1002 pass.
      case KeyMapKind::MapTime: {
        const int64_t end = net::DynNetObject::Now() + 1000;
        const int32_t left =
            Record("{\"" + key + "\":{\"1\":" + std::to_string(end) + "}}")->GetMapTimeLeft(alias, "1", 0);
        EXPECT_NEAR(left, 1000, 2) << what;
        break;
      }
      // Each bool is read with the opposite default, so a name that is not resolved fails the
      // check. The value is written once by the key and once by the alias, which proves both
      // directions.
      default:
        // ProcessNetwork's own stores: bools directly and through the operation content calls, ints, objects.
        pn.SetBool(key, true);
        EXPECT_TRUE(pn.GetBool(alias, false)) << what;
        EXPECT_TRUE(pn.Call("GetBool", {Value(alias), Value(false)}).AsBool()) << what;
        pn.SetBool(alias, false);
        EXPECT_FALSE(pn.GetBool(key, true)) << what;
        pn.SetOwnInt(key, n);
        EXPECT_EQ(pn.GetOwnInt(alias, 0), n) << what;
        pn.SetOwnObject(alias, Value(std::string("line")));
        EXPECT_EQ(pn.GetOwnObject(key), Value(std::string("line"))) << what;
    }
  }
  // An empty table would skip the loop and pass without a single check.
  EXPECT_GT(n, 0);
}

TEST_F(LotteryKeyAliasesTest, AnAliasStandsForOneKeyOfItsKind) {
  std::map<std::pair<KeyMapKind, std::string_view>, std::string_view> seen;
  for (const KeyAlias& a : game::protocol::LotteryKeyAliases()) {
    // On a repeated pair emplace keeps the first key and added is false. A repeat of the same row
    // is accepted, the same alias for a second key of that kind is not; under another kind the
    // alias may stand for something else.
    auto [it, added] = seen.emplace(std::pair{a.kind, a.alias}, a.key);
    EXPECT_TRUE(added || it->second == a.key) << a.alias << " stands for " << it->second << " and " << a.key;
    EXPECT_NE(a.alias, a.key);
  }
}

// The draw panel's reads as content spells them: the account's VIP level and counters, the activity's discount, the
// discount's allowance and the draw check's answer.
TEST_F(LotteryKeyAliasesTest, TheDrawReadsByTheOpaqueNames) {
  global.SetObject(game::protocol::store::AccountRecord,
                   Value(Record(R"({"vip":24,"values":{"3":9,"19":40},"dailyCounters":{"110":1,"141":0}})")));
  global.SetObject(game::protocol::store::HuoDongRecord,
                   Value(Record(R"({"drawDiscountEventId":7,"eventDrawCounts":{"1":2}})")));
  global.SetInt(game::rules::lottery::EventDrawLimit, 3);
  // The account is fetched by its alias too, so a broken object alias stops here before the
  // pointer is used.
  auto* account = net::AsRecord(global.GetObject("_bIPq", Value()));
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->GetInt("_pP4v", 0), 24);
  EXPECT_EQ(account->GetMapInt("_FZIW", "3", 0), 9);
  // This alias and the one before it both end at the values map: entry 3 gives 9 and entry 19
  // gives 40.
  EXPECT_EQ(account->GetMapInt("_u0jb", "19", 0), 40);
  EXPECT_EQ(account->GetMapInt("_o2LJ", "110", 0), 1);
  auto* event = net::AsRecord(global.GetObject("_8jBN", Value()));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->GetInt("_AUpm", 0), 7);
  EXPECT_EQ(event->GetMapInt("_RjQI", "1", 0), 2);
  // Two aliases share one key here, so both must answer the limit of 3.
  EXPECT_EQ(global.GetInt("_QdVB", 0), 3);
  EXPECT_EQ(global.GetInt("_bgf8", 0), 3);
  pn.SetBool(game::protocol::lotterystore::kDrawAllowed, true);
  EXPECT_TRUE(pn.GetBool("_W8jR", false));
}

// The shared operations the panels call by their opaque members reach the readable ones.
TEST_F(LotteryKeyAliasesTest, OpaqueOperationsForwardToTheReadableOnes) {
  // The fixture registers only the lottery protocol, so the general operations have to be added
  // first.
  game::protocol::RegisterGeneralProtocol(pn);
  pn.Call("_CF73", {Value(23), Value(1)});
  ASSERT_FALSE(sent.empty());
  const Value last = net::JsonCodec::Decode(sent.back());
  // The number 2901 identifies the request, and the first argument, 23, arrives as its rankType.
  // The second argument is not checked.
  EXPECT_EQ(last.AsMap().Get("func")->ToInt32().value_or(0), 2901) << sent.back();
  EXPECT_EQ(last.AsMap().Get("rankType")->ToInt32().value_or(0), 23) << sent.back();
  EXPECT_TRUE(pn.HasOperation("_w3Ly"));
  EXPECT_TRUE(pn.HasOperation("_JJlK"));
}

}  // namespace
