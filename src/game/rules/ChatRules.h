// The chat's wire names, channels and limits both sides compute with, and the cleaning of a line before it is sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::rules::chat {

// Request 1800's members.
inline constexpr int32_t kSendFunc = 1800;
namespace request {
inline constexpr std::string_view msg = "msg";
inline constexpr std::string_view msgType = "msgType";
inline constexpr std::string_view targetUID = "targetUID";
inline constexpr std::string_view toNickName = "toNickName";
}  // namespace request

// Members of one chat object's JSON text (the chat record's fields).
namespace field {
inline constexpr std::string_view RPCNetID = "RPCNetID";
inline constexpr std::string_view ClassID = "ClassID";
inline constexpr std::string_view msgType = "msgType";
inline constexpr std::string_view msg = "msg";
inline constexpr std::string_view senderId = "senderId";
inline constexpr std::string_view senderName = "senderName";
inline constexpr std::string_view targetId = "targetId";
inline constexpr std::string_view targetName = "targetName";
inline constexpr std::string_view camp = "camp";
inline constexpr std::string_view titleCode = "titleCode";
inline constexpr std::string_view vipBadge = "vipBadge";
inline constexpr std::string_view isSystem = "isSystem";
inline constexpr std::string_view areaId = "areaId";
inline constexpr std::string_view showInSystem = "showInSystem";
inline constexpr std::string_view msgSeq = "msgSeq";
inline constexpr std::string_view sortPriority = "sortPriority";
inline constexpr std::string_view sendTime = "sendTime";
inline constexpr std::string_view SortName = "SortName";
}  // namespace field

inline constexpr int32_t kChatClassId = 2;  // the "ClassID" of a chat record

// Channels (msgType).
inline constexpr int32_t kWorld = 0;
inline constexpr int32_t kAlliance = 1;
inline constexpr int32_t kPrivate = 2;
inline constexpr int32_t kMarquee = 4;
inline constexpr int32_t kArea = 6;
inline constexpr int32_t kServerOpen = 7;
inline constexpr int32_t kLuckyWheel = 8;
inline constexpr int32_t kFortuneWheel = 9;

inline constexpr size_t kMaxCharacters = 120;    // code points of one line
inline constexpr int64_t kMinIntervalMs = 2000;  // one line per player every 2 s
inline constexpr int32_t kWorldChatLevel = 1;
// The account's day counter of world lines ("buyToday"), the timed effect of free chat ("times": its end), and the
// text a privileged account's world line carries to pass the level gate.
inline constexpr std::string_view kWorldLinesEntry = "6";
inline constexpr int32_t kFreeWorldLines = 20;  // a day, before each world line costs its price
inline constexpr int32_t kWorldLinePrice = 5;   // diamonds
inline constexpr std::string_view kFreeChatEffect = "140";
inline constexpr std::string_view kCommandMarker = "@@";

// The channels a player may send on; the others are the server's own.
bool PlayerMaySend(int32_t msgType);

// A line made safe to send: '"' becomes '\'', ',' the full-width comma, backslashes, control characters and
// malformed UTF-8 go, and the text is cut to kMaxCharacters code points.
std::string CleanChatText(std::string_view text);

// True for a non-empty, well-formed line of at most kMaxCharacters code points without control characters.
bool AcceptableChatText(std::string_view text);

}  // namespace game::rules::chat
