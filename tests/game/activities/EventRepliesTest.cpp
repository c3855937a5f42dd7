// The new-server events' replies on the client: a retention type paid out whole shows its rewards and tells the
// retention panel while it is cached, shown or not.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Global.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

class EventRepliesTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterItemCommands(pn);
  }
  static bool Has(const std::vector<std::string>& calls, std::string_view call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(EventRepliesTest, ATypePaidOutWholeTellsTheRetentionPanelWhileItIsCached) {
  const std::string reply = R"({"func":2800,"subFunc":2812,"result":0,"reward_items":[2],"reward_nums":[50]})";
  EXPECT_FALSE(Has(Handle(reply), "PanelRetentionEvent.RefreshAfterClaim/0")) << "no panel made yet";
  host.cached.insert("PanelRetentionEvent");
  EXPECT_TRUE(Has(Handle(reply), "PanelRetentionEvent.RefreshAfterClaim/0")) << "cached, not shown";
  const auto entry = Handle(R"({"func":2800,"subFunc":2806,"result":0,"reward_items":[2],"reward_nums":[5]})");
  EXPECT_FALSE(Has(entry, "PanelRetentionEvent.RefreshAfterClaim/0")) << "an entry's claim only shows its rewards";
}

}  // namespace
