// A protocol host for tests that records every call as text and answers panel questions from sets, and the fixture
// every protocol test starts from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolHost.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/PacketBuff.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"

namespace prototest {

class RecordingHost : public game::protocol::ProtocolHost {
 public:
  std::vector<std::string> calls;
  std::vector<std::vector<core::Value>> delayedArgs;  // the arguments of each delayed panel call, in order
  std::vector<core::Value> lastArgs;                  // the arguments of the last panel call
  std::set<std::string, std::less<>> shown;
  std::set<std::string, std::less<>> cached;
  std::map<std::string, float, std::less<>> depths;
  bool panelsCanBeMade = true;
  bool waitingSyn = true;

  void ShowWaiting(float seconds, bool content) override {
    calls.push_back("ShowWaiting " + std::to_string(static_cast<int>(seconds)) + (content ? " content" : ""));
  }
  void CloseWaiting(bool player) override { calls.push_back(player ? "CloseWaiting player" : "CloseWaiting"); }
  void ShowTips(std::string_view text) override { calls.push_back("Tips " + std::string(text)); }
  void ShowTopTips(std::string_view text) override { calls.push_back("TopTips " + std::string(text)); }
  void ShowMessageBox(std::string_view text) override { calls.push_back("Box " + std::string(text)); }
  bool IsPanelShown(std::string_view panel) override { return shown.count(panel) != 0; }
  bool HasPanel(std::string_view panel) override { return shown.count(panel) != 0 || cached.count(panel) != 0; }
  bool ShowPanel(std::string_view panel, game::protocol::PanelLayer, game::protocol::PanelPosition p) override {
    calls.push_back("Show " + std::string(panel) + " z=" + std::to_string(static_cast<int>(p.z)));
    if (panelsCanBeMade) cached.insert(std::string(panel));
    return panelsCanBeMade;
  }
  void ClosePanel(std::string_view panel, bool destroy) override {
    calls.push_back((destroy ? "Delete " : "Close ") + std::string(panel));
    shown.erase(std::string(panel));
    if (destroy) cached.erase(std::string(panel));
  }
  std::optional<float> PanelDepth(std::string_view panel) override {
    auto it = depths.find(panel);
    if (it == depths.end()) return std::nullopt;
    return it->second;
  }
  void CallPanel(std::string_view panel, std::string_view member, std::span<const core::Value> args) override {
    lastArgs.assign(args.begin(), args.end());
    calls.push_back(std::string(panel) + "." + std::string(member) + "/" + std::to_string(args.size()));
  }
  void CallPanelDelayed(std::string_view panel, std::string_view member, float delay,
                        std::span<const core::Value> args) override {
    calls.push_back(std::string(panel) + "." + std::string(member) + "/" + std::to_string(args.size()) + " after " +
                    std::to_string(delay).substr(0, 4));
    delayedArgs.emplace_back(args.begin(), args.end());
  }
  void CallOwn(std::string_view member, float delay, std::span<const core::Value> args) override {
    std::string text = "PN." + std::string(member) + "/" + std::to_string(args.size());
    if (delay >= 0) text += " after " + std::to_string(delay).substr(0, 3);
    calls.push_back(text);
  }
  void StopPanelRoutines(std::string_view panel) override { calls.push_back("StopRoutines " + std::string(panel)); }
  void PlaySoundSingle(std::string_view sound) override { calls.push_back("Sound " + std::string(sound)); }
  void LogAccount(std::string_view event) override { calls.push_back("LogAccount " + std::string(event)); }
  void SetLoginedAccountLvAndHeadicon(int32_t level, int32_t head, int32_t, int32_t) override {
    calls.push_back("AccountList " + std::to_string(level) + " " + std::to_string(head));
  }
  void RemovePayRetry(std::string_view order) override { calls.push_back("RemovePayRetry " + std::string(order)); }
  void SetWaitingDataSyn(bool waiting) override {
    waitingSyn = waiting;
    calls.push_back(std::string("WaitingDataSyn ") + (waiting ? "1" : "0"));
  }

  bool Called(std::string_view text) const { return std::find(calls.begin(), calls.end(), text) != calls.end(); }
  int Count(std::string_view text) const { return static_cast<int>(std::count(calls.begin(), calls.end(), text)); }
};

// Hands the text of every command the session sends to `seen`, in place of a connection.
inline void OnSentText(std::function<void(const std::string&)> seen) {
  net::SessionHooks::Instance().send = [seen = std::move(seen)](net::PacketPtr p) {
    p->SetCursor(net::PacketBuff::kPlainHeaderSize);
    net::RPCNetID id;
    std::string text;
    p->Read(id);
    p->Read(text);
    seen(text);
  };
}
// Keeps the text of every command the session sends, in order.
inline void RecordSentTexts(std::vector<std::string>& into) {
  OnSentText([&into](const std::string& text) { into.push_back(text); });
}

// A reply or record text as a value (the lenient reader the session uses).
inline core::Value Json(std::string_view text) {
  return net::JsonCodec::Decode(text);
}

// Clean records and session hooks, a player, and every text the session sends kept in `sent`; the session's
// protocol object `pn` answers to `host`.
template <class Host = RecordingHost>
class ProtocolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    net::DynNetObject::ClearAll();
    net::SessionHooks::Instance().Reset();
    RecordSentTexts(sent);
    global.gPlayer = core::Value(core::MakeRef<net::Player>());
  }
  void TearDown() override {
    net::SessionHooks::Instance().Reset();
    net::DynNetObject::ClearAll();
  }
  // A sent text's members after its "r", as written.
  static std::string Body(const std::string& text) {
    const size_t r = text.find("\"r\":");
    const size_t comma = text.find(',', r);
    return comma == std::string::npos ? "" : text.substr(comma + 1, text.size() - comma - 2);
  }
  // The last text sent without its "r".
  std::string LastWithoutR() const {
    return sent.empty() ? "" : std::regex_replace(sent.back(), std::regex(R"("r":\d+,|,"r":\d+)"), "");
  }
  // From here on the sent texts read "r":R in place of their running number, so that whole texts compare.
  void MaskSentR() {
    OnSentText([this](const std::string& text) {
      sent.push_back(std::regex_replace(text, std::regex(R"("r":\d+)"), R"("r":R)"));
    });
  }
  // Calls an operation by name from clean sent and call records.
  void CallFresh(std::string_view op, std::vector<core::Value> args) {
    sent.clear();
    host.calls.clear();
    pn.Call(op, std::move(args));
  }
  // A sender called by name, and the body (as Body reads it) of the one command it must send.
  struct SentBody {
    const char* op;
    std::vector<core::Value> args;
    const char* body;
  };
  // Each sender sends its one command with exactly its body and shows the waiting panel.
  void ExpectBodies(std::span<const SentBody> cases) {
    for (const SentBody& c : cases) {
      CallFresh(c.op, c.args);
      ASSERT_EQ(sent.size(), 1u) << c.op;
      EXPECT_EQ(Body(sent[0]), c.body) << sent[0];
      EXPECT_TRUE(host.Called("ShowWaiting 10 content")) << c.op;
    }
  }
  void Reply(std::string_view json) { pn.CB_Dispatch(Json(json)); }
  // The host's calls of one reply, from a clean call record.
  std::vector<std::string> Handle(std::string_view reply) {
    host.calls.clear();
    pn.CB_Dispatch(Json(reply));
    return host.calls;
  }
  // The reply `func`/`subFunc` with `members` (text inside the braces), from a clean call record.
  void Reply(int32_t func, int32_t subFunc, const std::string& members) {
    host.calls.clear();
    pn.CB_Dispatch(Json(R"({"func":)" + std::to_string(func) + R"(,"subFunc":)" + std::to_string(subFunc) +
                        (members.empty() ? "" : ",") + members + "}"));
  }

  app::Global global;
  Host host;
  game::protocol::ProcessNetwork pn{global, host};
  std::vector<std::string> sent;
};

}  // namespace prototest
