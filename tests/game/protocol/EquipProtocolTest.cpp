// The equipment commands: the five senders' bodies, the material lists, and what each 1600 reply opens and calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Global.h"
#include "core/Log.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

using prototest::Json;

// Records panel closings in the same call list as the RecordingHost it wraps, so the tests below
// can compare the order of a closing with the shows and calls around it.
class Layers : public game::protocol::HomeReplyHost {
 public:
  // Only a reference is kept, so the fixture's host has to outlive the Layers object handed to the
  // protocol.
  explicit Layers(prototest::RecordingHost& host) : host_(host) {}
  void ClosePanel(std::string_view panel) override {
    host_.calls.push_back("Close " + std::string(panel));
    // The closed panel also leaves the shown set, so code asking about it later in the same reply
    // finds it gone.
    host_.shown.erase(std::string(panel));
  }

 private:
  prototest::RecordingHost& host_;
};

class EquipProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  // The base SetUp runs first, because registering uses the fixture's pn and host.
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterEquipProtocol(pn, std::make_shared<Layers>(host));
  }
  // The members after the envelope, as "name=value" in order.
  static std::vector<std::string> Members(const std::string& text) {
    // Values are encoded again after decoding, so text keeps its quotes: 1601 becomes func=1601,
    // while the joined list becomes ids="4201,4203" with its quotation marks. A value that cannot
    // be encoded shows as "?" and fails the comparison.
    std::vector<std::string> out;
    const Value decoded = Json(text);
    for (const auto& [name, value] : decoded.AsMap()) {
      // "r" belongs to the envelope and not to the command, so it is left out of the expected
      // members.
      if (name.AsString() == "r") continue;
      out.push_back(name.AsString() + "=" + net::JsonCodec::Encode(value).value_or("?"));
    }
    return out;
  }
  // Hides the fixture's three-argument Reply and fixes the function at 1600. The qualified call is
  // needed because the inherited overload is no longer found by its plain name here.
  void Reply(int32_t subFunc, const std::string& members) { ProtocolFixture::Reply(1600, subFunc, members); }
};

TEST_F(EquipProtocolTest, SendersShowTheWaitingPanelAndWriteTheirMembersInOrder) {
  struct Case {
    const char* op;
    std::vector<Value> args;
    std::vector<std::string> members;
  };
  auto list = [](std::vector<int32_t> v) {
    Value l = Value::MakeList();
    for (int32_t n : v) l.AsList().push_back(Value(n));
    return l;
  };
  // Each row gives a sender's arguments and its whole member list in order. The second row passes
  // no lists at all and expects the same empty texts as the one-click row, so omitted and empty
  // lists are written alike.
  const Case cases[] = {
      // One-click: empty lists, never left out.
      {"SendEquipLevelUp",
       {Value(1003), Value(0), Value(1), list({}), list({})},
       {"func=1601", "partnerId=1003", "equipIndex=0", "oneClick=1", "ids=\"\"", "nums=\"\""}},
      {"SendEquipLevelUp",
       {Value(1003), Value(2), Value(0)},
       {"func=1601", "partnerId=1003", "equipIndex=2", "oneClick=0", "ids=\"\"", "nums=\"\""}},
      {"SendEquipLevelUp",
       {Value(1003), Value(4), Value(0), list({4201, 4203}), list({3, 1})},
       {"func=1601", "partnerId=1003", "equipIndex=4", "oneClick=0", "ids=\"4201,4203\"", "nums=\"3,1\""}},
      // Lists of different lengths are no materials at all.
      {"SendEquipLevelUp",
       {Value(1003), Value(4), Value(0), list({4201, 4203}), list({3})},
       {"func=1601", "partnerId=1003", "equipIndex=4", "oneClick=0", "ids=\"\"", "nums=\"\""}},
      {"SendEquipPromote", {Value(1001), Value(3)}, {"func=1603", "partnerId=1001", "equipIndex=3"}},
      {"SendEquipAwaken", {Value(1001), Value(5)}, {"func=1605", "partnerId=1001", "equipIndex=5"}},
      {"SendResetEquipAwaken", {Value(1001), Value(1)}, {"func=1607", "partnerId=1001", "equipIndex=1"}},
      {"SendResetEquipment", {Value(1002)}, {"func=1611", "partnerId=1002"}},
      {"SendFormationLineup", {list({1003, 1001, 1002})}, {"func=1529", "lineup=\"1003,1001,1002\""}},
  };
  for (const Case& c : cases) {
    CallFresh(c.op, c.args);
    // An assertion rather than an expectation, since the next lines index sent[0] and must not run
    // on an empty vector.
    ASSERT_EQ(sent.size(), 1u) << c.op;
    EXPECT_EQ(Members(sent[0]), c.members) << sent[0];
    EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
    // No argument in the table contains a space, so one found here could only come from the
    // writing of the message itself.
    EXPECT_EQ(sent[0].find(' '), std::string::npos) << sent[0];
  }
}

TEST_F(EquipProtocolTest, ChosenMaterialsTravelInAscendingItemOrder) {
  // The pairs go in with 4203 first and come out with 4201 first. Each count must move with its
  // id, hence "3,1" and not "1,3".
  const auto [ids, counts] = game::protocol::MaterialLists({{4203, 1}, {4201, 3}});
  EXPECT_EQ(ids, "4201,4203");
  EXPECT_EQ(counts, "3,1");
  const auto [noIds, noCounts] = game::protocol::MaterialLists({});
  EXPECT_EQ(noIds, "");
  EXPECT_EQ(noCounts, "");
}

TEST_F(EquipProtocolTest, RepliesOpenTheirPopupsAndReachTheDevelopmentPanelOnlyWhereTheyShould) {
  struct Case {
    const char* what;
    int32_t subFunc;
    std::string members;
    bool panelShown;
    bool confirmShown;
    std::vector<std::string> calls;
  };
  // The two "strengthened" rows send the same body and differ only in panelShown, which accounts
  // for the two PanelPartnerDevelop calls. In the last row itemIds is text instead of a list: the
  // confirmation still closes, but no reward panel opens.
  const Case cases[] = {
      {"strengthened, panel open",
       1602,
       R"("oldPower":100,"Power":130,"oldLV":3,"LV":5)",
       true,
       false,
       {"CloseWaiting player", "Show PopupPowerChange z=-300", "PopupPowerChange.SetData/3",
        "PanelPartnerDevelop.OnEquipLevelResult/2", "PanelPartnerDevelop.RefreshEquipStats/0"}},
      {"strengthened, panel closed",
       1602,
       R"("oldPower":100,"Power":130,"oldLV":3,"LV":5)",
       false,
       false,
       {"CloseWaiting player", "Show PopupPowerChange z=-300", "PopupPowerChange.SetData/3"}},
      {"promoted: one refresh 0.1 s later",
       1604,
       R"("oldPower":1,"Power":2,"oldShengPin":0,"ShengPin":1,"partnerId":1003,"equipIndex":0)",
       true,
       false,
       {"CloseWaiting player", "Show PopupEquipPromote z=-250", "PopupEquipPromote.Show/6",
        "PanelPartnerDevelop.Refresh/0 after 0.10"}},
      {"awakened: the panel is not called",
       1606,
       R"("partnerId":1003,"equipIndex":0,"oldPower":1,"Power":2,"oldJueXing":0,"JueXing":1)",
       true,
       false,
       {"CloseWaiting player", "Show PopupEquipAwaken z=0", "PopupEquipAwaken.Show/6"}},
      {"awakening taken back", 1608, R"("ret":0)", true, false, {"CloseWaiting player"}},
      {"reset with refunds, confirmation open",
       1612,
       R"("partnerId":1003,"oldPower":5,"Power":1,"costGMoney":0,"itemIds":[4301],"itemCounts":[3])",
       true,
       true,
       {"CloseWaiting player", "Close PanelResetConfirm", "Show PanelGetRewardsShow z=-100",
        "PanelGetRewardsShow.SetData/2"}},
      {"reset after the confirmation closed still shows the refund",
       1612,
       R"("partnerId":1003,"itemIds":[4301],"itemCounts":[3])",
       true,
       false,
       {"CloseWaiting player", "Show PanelGetRewardsShow z=-100", "PanelGetRewardsShow.SetData/2"}},
      {"reset without refunds",
       1612,
       R"("partnerId":1003,"itemIds":[])",
       true,
       true,
       {"CloseWaiting player", "Close PanelResetConfirm"}},
      {"reset with a broken list",
       1612,
       R"("partnerId":1003,"itemIds":"4301")",
       true,
       true,
       {"CloseWaiting player", "Close PanelResetConfirm"}},
  };
  for (const Case& c : cases) {
    // The shown set is rebuilt for each row, so a panel left open by an earlier reply cannot
    // change which calls the next one makes.
    host.shown.clear();
    if (c.panelShown) host.shown.insert("PanelPartnerDevelop");
    if (c.confirmShown) host.shown.insert("PanelResetConfirm");
    // Created before the reply and destroyed at the end of the pass, so the log line looked for
    // below must come from this row's reply.
    core::LogSink::Capture capture;
    Reply(c.subFunc, c.members);
    // Compares the complete list, so an extra call or a changed order fails too. This relies on
    // Reply starting from an empty call list, as the rows share one host.
    EXPECT_EQ(host.calls, c.calls) << c.what;
    EXPECT_TRUE(capture.Contains("CB_EquipSystem:" + std::to_string(c.subFunc))) << c.what;
  }
}

}  // namespace
