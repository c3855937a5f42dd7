// The chat's layout and sending rules, computed without widgets.
#include "game/social/ChatLayout.h"

#include <cstdlib>
#include <set>

namespace game::social {

// Answers the chat's layout and permission questions from its arguments alone, keeping no state
// between calls. For a row, BubbleLimit gives the line limit, and SizeBubble turns that and the
// measured width into lines and height. RowHeight then maps the same line count to the list's
// step. The measuring itself comes from the caller, so no label is needed here.
BubbleSize SizeBubble(float textWidth, float limit) {
  const float w = textWidth + 120;
  // The 120 is added before comparing: with a limit of 714, text up to 594 wide stays on one line,
  // up to 1308 takes two, and wider text takes three.
  if (w > 2 * limit) return {3, 60};
  if (w > limit) return {2, 44};
  return {1, 30};
}

float BubbleLimit(int32_t msgType, bool system, bool title, bool badge) {
  if (system) return 790;
  const int decorations = (title ? 1 : 0) + (badge ? 1 : 0);
  if (msgType == 0 || msgType == 6) return decorations == 2 ? 550 : decorations == 1 ? 646 : 714;
  if (msgType == 1) return decorations == 2 ? 610 : decorations == 1 ? 700 : 760;
  return 790;
}

std::string SystemLineForWidth(std::string_view text) {
  std::string out(text);
  if (out.find("[-]") == std::string::npos) return out;
  for (size_t at = out.find("[-]"); at != std::string::npos; at = out.find("[-]")) out.erase(at, 3);
  for (size_t at = out.find('['); at != std::string::npos && out.size() - at >= 8; at = out.find('[')) out.erase(at, 8);
  return out;
}

std::vector<EmoticonMark> TakeEmoticons(std::string& text, std::string_view gap,
                                        const std::function<float(std::string_view)>& measure) {
  std::vector<EmoticonMark> marks;
  std::set<float> taken;
  rules::chat::ReplaceEmoticons(text, gap, [&](size_t at, int code) {
    const float x = measure(std::string_view(text).substr(0, at));
    if (taken.insert(x).second) marks.push_back({x, code});
  });
  return marks;
}

DayOf DayOfSend(int64_t sendTime, int64_t now, int64_t secondsSinceMidnight) {
  // Taking off the seconds since midnight moves the boundary to midnight: at 01:00 a line sent two
  // hours ago gives 7200 - 3600 = 3600, which is yesterday.
  const int64_t d = std::llabs(now - sendTime) - secondsSinceMidnight;
  if (d <= 0) return {DayText::kToday, 0};
  if (d <= 86399) return {DayText::kYesterday, 0};
  if (d <= 172799) return {DayText::kTwoDaysAgo, 0};
  // Starts at three days: d = 172800 gives 172800 / 86400 + 1 = 3.
  return {DayText::kDaysAgo, d / 86400 + 1};
}

int RowHeight(int lineCount) {
  return lineCount == 1 ? 40 : lineCount == 2 ? 55 : 71;
}

WorldHint WorldHintFor(int32_t level, bool freeChat, int32_t sentToday) {
  if (level < 1) return WorldHint::kLevel;
  if (freeChat) return WorldHint::kFreeChat;
  if (sentToday >= kFreeWorldLines) return WorldHint::kPrice;
  return WorldHint::kFreeLeft;
}

WorldSend WorldSendFor(int32_t level, bool privileged, bool carriesMarker, bool freeChat, int32_t sentToday,
                       int64_t diamonds) {
  if (level <= 0 && !(privileged && carriesMarker)) return WorldSend::kLocked;
  // Free chat (the timed effect) costs nothing, so it never asks for diamonds.
  if (!freeChat && sentToday >= kFreeWorldLines && diamonds < kWorldLinePrice) return WorldSend::kNeedDiamonds;
  return WorldSend::kSend;
}

int CountEmoticonCodes(std::string_view text, const std::vector<std::string>& codes) {
  std::string rest(text);
  int count = 0;
  for (const std::string& code : codes) {
    // An empty code would be found at 0 for ever, as erasing nothing never ends the search.
    if (code.empty()) continue;
    for (size_t at = rest.find(code); at != std::string::npos; at = rest.find(code)) {
      rest.erase(at, code.size());
      ++count;
    }
  }
  return count;
}

std::string BadgeText(int32_t count) {
  return count < 1 ? std::string() : count < 10 ? std::to_string(count) : std::string("N");
}

}  // namespace game::social
