// The chat's client protocol: sending 1800, routing received chat tables, and holding ordinary messages until the
// chat panel and the account exist.
#include "game/protocol/Chat.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/StoredAccount.h"
#include "game/social/SocialKeys.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace chat = social::chat;
namespace sm = social::member;
namespace sp = social::panel;

namespace {

// Cleans and sends chat text, and sorts received chat tables by message type. CB_SendChat merges a
// table into a record; marquee, wheel and event texts go to their own operation, log or panel, and
// the rest pass to CB_ChatMessage. That operation hands the record over at once when the account
// and the chat panel exist, or else queues it in a HeldMessages shared with the flush. The flush
// schedules itself again until both exist, then empties the queue in order.
constexpr std::string_view kFlushHeld = "FlushHeldChatMessages";
constexpr float kFlushDelay = 1.0f;

// Ordinary messages that arrived before the chat panel or the account: kept in order, the oldest dropped past the
// bound, flushed by one timer rather than one retry per message.
struct HeldMessages {
  std::deque<Value> messages;
  // True while a flush is scheduled, so further held messages do not start a second timer.
  bool flushPending = false;
};

// The chat panel only has to exist; it need not be shown, unlike the event panels in
// PassToEventPanel.
bool ReadyForMessages(ProcessNetwork& pn) {
  return StoredAccount(pn.global()) && pn.host().HasPanel(sp::PanelChat);
}

// Calls the chat panel without testing for it, so callers check ReadyForMessages first. The second
// panel is optional.
void HandOver(ProcessNetwork& pn, const Value& record) {
  const Value args[] = {record};
  pn.host().CallPanel(sp::PanelChat, sm::AddMessage, args);
  if (pn.host().HasPanel(sp::OneChatMessage)) pn.host().CallPanel(sp::OneChatMessage, sm::SetData, args);
}

// Copies the stored texts, trims them, adds the new one and stores the result as a new list. A
// missing or unusable log simply starts anew.
void AppendToLog(ProcessNetwork& pn, std::string_view key, const std::string& text) {
  std::vector<Value> texts;
  const Value stored = pn.GetOwnObject(key);
  if (stored.IsList()) {
    for (const Value& entry : stored.AsList()) {
      if (!entry.IsString()) {
        texts.clear();  // not a list of texts: started anew
        break;
      }
      texts.push_back(entry);
    }
  }
  // Makes room for the new text before it is added. If kLogLength were 3, a log of 5 would keep
  // its last 2 and end with 3, so an overlong stored log is cut in one go.
  if (texts.size() >= social::kLogLength) texts.erase(texts.begin(), texts.end() - (social::kLogLength - 1));
  texts.emplace_back(text);
  pn.SetOwnObject(key, Value(core::ValueList(std::move(texts))));
}

void PassToEventPanel(ProcessNetwork& pn, std::string_view panel, const std::string& text) {
  if (!pn.host().IsPanelShown(panel)) return;
  const Value args[] = {Value(text)};
  pn.host().CallPanel(panel, sm::ReceiveBroadcastText, args);
}

}  // namespace

void RegisterChatProtocol(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  // The receive and flush operations both capture this pointer, so they work on one queue that
  // lives as long as either is registered.
  auto held = std::make_shared<HeldMessages>();

  pn.RegisterOperation(std::string(sm::SendChat),
                       [network](std::string text, int32_t msgType, int64_t targetUid, std::string toNickName) {
                         const std::string cleaned = chat::CleanChatText(text);
                         // Tested after the cleaning, since text that was not empty may have
                         // nothing left.
                         if (cleaned.empty()) {
                           core::Logger::LogWarning("SendChat: nothing left to send");
                           return;
                         }
                         network->SendWithoutWaiting(network->MakeFuncJson(
                             chat::kSendFunc, {{std::string(chat::request::msg), Value(cleaned)},
                                               {std::string(chat::request::msgType), Value(msgType)},
                                               {std::string(chat::request::targetUID), Value(targetUid)},
                                               {std::string(chat::request::toNickName), Value(toNickName)}}));
                       });

  pn.RegisterOperation(std::string(sm::LogServerOpenMessage),
                       [network](std::string text) { AppendToLog(*network, social::store::ChatLogServerOpen, text); });
  // The rebate page replays the log when it is shown.
  pn.RegisterOperation("GetServerOpenLog",
                       [network] { return network->GetOwnObject(social::store::ChatLogServerOpen); });
  pn.RegisterOperation(std::string(sm::LogLuckyWheelMessage),
                       [network](std::string text) { AppendToLog(*network, social::store::ChatLogLuckyWheel, text); });
  // The lucky wheel replays its log when it is built.
  pn.RegisterOperation("GetLuckyWheelLog",
                       [network] { return network->GetOwnObject(social::store::ChatLogLuckyWheel); });

  pn.RegisterOperation(std::string(kFlushHeld), [network, held]() {
    // Cleared before the early returns. If it stayed true when the queue is empty, the next held
    // message would never schedule a flush.
    held->flushPending = false;
    if (held->messages.empty()) return;
    if (!ReadyForMessages(*network)) {
      // Still not ready: the messages stay queued and the flag is set again along with the new
      // timer.
      held->flushPending = true;
      network->CallDelayed(kFlushHeld, kFlushDelay);
      return;
    }
    while (!held->messages.empty()) {
      // The message leaves the queue before the hand-over. The loop tests the queue anew each
      // time, so one that is added meanwhile is delivered in the same pass, after those ahead of
      // it.
      Value record = std::move(held->messages.front());
      held->messages.pop_front();
      HandOver(*network, record);
    }
  });

  pn.RegisterOperation(std::string(sm::CB_ChatMessage), [network, held](Value record) {
    if (!net::AsRecord(record)) {
      core::Logger::LogWarning("CB_ChatMessage: not a chat record");
      return;
    }
    // The queue must be empty as well: with messages still waiting, a direct hand-over would
    // overtake them and break the order of arrival.
    if (held->messages.empty() && ReadyForMessages(*network)) {
      HandOver(*network, record);
      return;
    }
    // Tested before the push, so the queue stays within its bound and the newest message is the
    // one kept.
    if (held->messages.size() >= social::kHeldMessages) {
      held->messages.pop_front();
      core::Logger::LogWarning("CB_ChatMessage: the oldest held message dropped");
    }
    held->messages.push_back(std::move(record));
    if (!held->flushPending) {
      held->flushPending = true;
      network->CallDelayed(kFlushHeld, kFlushDelay);
    }
  });

  pn.RegisterOperation(std::string(sm::CB_SendChat), [network](Value table) {
    if (!table.IsMap()) {
      core::Logger::LogWarning("CB_SendChat: not a table");
      return;
    }
    auto record = net::DynNetObject::MergeOrCreate(table);
    if (!record) {
      core::Logger::LogWarning("CB_SendChat: a chat table without its record id");
      return;
    }
    const int32_t type = record->GetInt(chat::field::msgType, 0);
    const std::string text = record->GetString(chat::field::msg, "");
    switch (type) {
      case chat::kMarquee:
        network->Call(sm::AddHorseLight, {Value(text)});
        return;
      case chat::kLuckyWheel:
        // Logged before the panel is tried, so the text can be replayed later even if the panel is
        // not shown now.
        AppendToLog(*network, social::store::ChatLogLuckyWheel, text);
        PassToEventPanel(*network, sp::PanelLuckyWheel, text);
        return;
      case chat::kServerOpen:
        AppendToLog(*network, social::store::ChatLogServerOpen, text);
        PassToEventPanel(*network, sp::PanelServerOpenEvent, text);
        return;
      case chat::kFortuneWheel:
        // This type is not logged, so its text is lost when the panel is not shown.
        PassToEventPanel(*network, sp::PanelFortuneWheel, text);
        return;
      default:
        // Passes the merged record and not the table, because CB_ChatMessage refuses anything that
        // is no record.
        network->Call(sm::CB_ChatMessage, {Value(record)});
    }
  });
}

}  // namespace game::protocol
