// A protocol host for tests: records every call as text and answers panel questions from sets.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/protocol/ProtocolHost.h"
#include "net/PacketBuff.h"
#include "net/SessionHooks.h"

namespace prototest {

class RecordingHost : public game::protocol::ProtocolHost {
 public:
  std::vector<std::string> calls;
  std::vector<std::vector<core::Value>> delayedArgs;  // the arguments of each delayed panel call, in order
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

  bool Called(std::string_view text) const {
    for (const auto& c : calls) {
      if (c == text) return true;
    }
    return false;
  }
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

}  // namespace prototest
