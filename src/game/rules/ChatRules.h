// The chat's wire names, channels and limits both sides compute with, and the cleaning of a line before it is sent.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// A line made safe to send: '"' becomes '\'', ',' the full-width comma, control characters and malformed UTF-8 go,
// and the text is cut to kMaxCharacters code points. Backslashes stay: the command's encoder escapes them.
std::string CleanChatText(std::string_view text);

// Emoticons: "/g" and two digits 01..27 inside a text.
inline constexpr int kEmoticons = 27;
// The emoticon code at `at`, or 0.
int EmoticonAt(std::string_view text, size_t at);
// The effect that draws an emoticon: "Expression_gif0" + two digits + ".P".
std::string EmoticonEffect(int code);
// Replaces each emoticon code of `text`, in order, by `gap` and calls found(at, code) with where that gap starts (the
// codes before it already replaced). Other "/g" texts stay as written.
template <typename Found>
void ReplaceEmoticons(std::string& text, std::string_view gap, Found&& found) {
  for (size_t at = text.find("/g"); at != std::string::npos; at = text.find("/g", at)) {
    const int code = EmoticonAt(text, at);
    if (code == 0) {
      at += 2;  // shown as written
      continue;
    }
    text.replace(at, 4, gap);
    found(at, code);
    at += gap.size();
  }
}

// The main screen's strip: where a line's emoticons sit. Each code's four characters are replaced by `gap`; its slot
// is found from the measured widths before it (b) and through the gap (e): on the first line at b while b is inside
// it (a gap reaching past the line's end makes e the wrap width of the rest), else at b modulo the wrap width on
// line b / wrap width; a taken slot moves right by a slot, and past the line's end down a line and back by a slot.
// y counts down from the line `lineOffset` lines below the strip's top.
struct StripLayout {
  float lineWidth = 162;
  float lineHeight = 17;
  float slotWidth = 28;
};
struct StripEmoticon {
  float x = 0, y = 0;
  int code = 0;
};
std::vector<StripEmoticon> TakeStripEmoticons(std::string& text, std::string_view gap, int lineOffset,
                                              const StripLayout& layout,
                                              const std::function<float(std::string_view)>& measure);

// True for a non-empty, well-formed line of at most kMaxCharacters code points without control characters.
bool AcceptableChatText(std::string_view text);

}  // namespace game::rules::chat
