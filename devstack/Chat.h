// The game server's chat: 1800 sends one line to its recipients as chat objects, sender and addressee taken from
// the world's records, never from the line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRetChatBadChannel = -450;  // a channel only the server sends on
inline constexpr int32_t kRetChatBadText = -451;     // empty, too long, malformed or holding control characters
inline constexpr int32_t kRetChatLowLevel = -452;    // below the world chat's level
inline constexpr int32_t kRetChatNoTarget = -453;    // a private line to nobody, to oneself or to no such player
inline constexpr int32_t kRetChatNoAlliance = -454;  // an alliance line without an alliance
inline constexpr int32_t kRetChatNoDiamonds = -455;  // a world line past the day's free ones without its price

// The tip of a line sent sooner than the interval after the last (a func 3 message).
inline constexpr const char* kMsgChatTooFast = "MSG_CHAT_TOO_FAST";

// Hands chat objects (JSON texts) to a player's connections; false when none is logged in.
using ChatDelivery = std::function<bool(int64_t player, const std::vector<std::string>& texts)>;

class Chat {
 public:
  Chat(std::function<int64_t()> now, ChatDelivery deliver) : now_(std::move(now)), deliver_(std::move(deliver)) {}
  // 1800 {"msg","msgType","targetUID","toNickName"}; "toNickName" is not trusted, the target's record names it.
  core::Status Send(CommandContext& c);
  // A marquee notice (type 4) from the server to every online player; the number of players it reached.
  size_t Announce(GameWorld& world, const std::string& text);
  // A system line of `msgType` to every online player, sent from inside a command (its transaction open).
  size_t Broadcast(CommandContext& c, int32_t msgType, const std::string& text);

 private:
  std::vector<int64_t> Recipients(CommandContext& c, int32_t msgType, const core::Value& account, int64_t target);
  // The next chat object's identity and sequence number (under lock_).
  core::Value NewMessage(int32_t msgType, const std::string& text, int64_t now);

  std::function<int64_t()> now_;
  ChatDelivery deliver_;
  std::mutex lock_;
  std::map<int64_t, int64_t> lastSent_;  // player -> Unix second of the last line taken
  int64_t nextSeq_ = 1;
  uint32_t nextId_ = 1;
};

void RegisterChat(CommandTable& table, std::shared_ptr<Chat> chat);

}  // namespace devstack
