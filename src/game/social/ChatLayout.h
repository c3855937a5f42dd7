// The chat panel's and rows' rules without widgets: bubble sizing, emoticon codes in a line, the day text of a send
// time, the row heights of the list, the world channel's hint and sending rule, and the emoticon count of an input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/ChatRules.h"

namespace game::social {

inline constexpr int kEmoticons = rules::chat::kEmoticons;  // "/g01" .. "/g27"
inline constexpr int kMaxEmoticonsInput = 8;                // codes the emoticon grid puts into one input
inline constexpr int kRowsPerChannel = 20;
inline constexpr int kFreeWorldLines = rules::chat::kFreeWorldLines;
inline constexpr int kWorldLinePrice = rules::chat::kWorldLinePrice;
inline constexpr int kAreaChannelLevel = 5;  // the area channel opens above level 4

// The lines and height of a row's bubble for a measured text width and the channel's line limit.
struct BubbleSize {
  int lineCount = 1;
  int height = 30;
};
BubbleSize SizeBubble(float textWidth, float limit);

// The line limit of a row by channel, system flag and decorations (title, badge).
float BubbleLimit(int32_t msgType, bool system, bool title, bool badge);

// A system line's text as measured: without "[-]" and without the 8-character tags opening at a "[" while one
// with room for 8 characters remains (only when the text holds "[-]").
std::string SystemLineForWidth(std::string_view text);

using rules::chat::EmoticonAt;
using rules::chat::EmoticonEffect;

// Every emoticon of a line: each code's four characters replaced by `gap`, its x the measured width of the text
// before it; one emoticon per x. Other "/g" texts stay as written.
struct EmoticonMark {
  float x = 0;
  int code = 0;
};
std::vector<EmoticonMark> TakeEmoticons(std::string& text, std::string_view gap,
                                        const std::function<float(std::string_view)>& measure);

// The day text of a row: which key, and for kDaysAgo the days to format it with.
enum class DayText { kToday, kYesterday, kTwoDaysAgo, kDaysAgo };
struct DayOf {
  DayText text = DayText::kToday;
  int64_t days = 0;
};
// `secondsSinceMidnight` of now; `sendTime` and `now` in the same seconds.
DayOf DayOfSend(int64_t sendTime, int64_t now, int64_t secondsSinceMidnight);

// The list's step below a row of this many lines.
int RowHeight(int lineCount);

// The world channel's hint on the input row.
enum class WorldHint { kLevel, kFreeChat, kPrice, kFreeLeft };
WorldHint WorldHintFor(int32_t level, bool freeChat, int32_t sentToday);

// What the send button does on the world channel.
enum class WorldSend { kSend, kNeedDiamonds, kLocked };
WorldSend WorldSendFor(int32_t level, bool privileged, bool carriesMarker, bool freeChat, int32_t sentToday,
                       int64_t diamonds);

// The emoticon codes an input already holds: each code counted once per occurrence, in list order, an occurrence
// taken away once counted (so a code inside another is not counted twice).
int CountEmoticonCodes(std::string_view text, const std::vector<std::string>& codes);

// An unread badge's text: empty at 0 or less, the number below 10, else "N".
std::string BadgeText(int32_t count);

}  // namespace game::social
