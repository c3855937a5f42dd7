// The chat's layout and sending rules: bubble lines, system-line widths, emoticon codes, day texts, row heights,
// the world channel's hint and sending rule, emoticon counts and badges, and the strip's emoticon slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/social/ChatLayout.h"

namespace {

using namespace game::social;

TEST(ChatLayout, BubblesTakeOneTwoOrThreeLinesByWidthAndLimit) {
  struct Case {
    int32_t type;
    bool system, title, badge;
    float width;
    int lines, height;
  } cases[] = {
      {0, false, false, false, 714 - 120, 1, 30},   // exactly the limit
      {0, false, false, false, 714 - 119, 2, 44},   // just past it
      {0, false, false, false, 1428 - 120, 2, 44},  // twice the limit
      {0, false, false, false, 1428 - 119, 3, 60},
      {0, false, true, true, 550 - 119, 2, 44},  // title and badge shorten the line
      {6, false, true, false, 646 - 119, 2, 44},
      {1, false, false, false, 760 - 120, 1, 30},
      {1, false, true, false, 700 - 119, 2, 44},
      {1, false, true, true, 610 - 119, 2, 44},
      {2, false, true, true, 790 - 120, 1, 30},  // private lines are never decorated
      {0, true, true, true, 790 - 119, 2, 44},   // nor system lines
  };
  for (const Case& c : cases) {
    const BubbleSize size = SizeBubble(c.width, BubbleLimit(c.type, c.system, c.title, c.badge));
    EXPECT_EQ(size.lineCount, c.lines) << c.type << " " << c.width;
    EXPECT_EQ(size.height, c.height) << c.type << " " << c.width;
  }
}

TEST(ChatLayout, SystemLinesAreMeasuredWithoutTheirColourTags) {
  struct Case {
    const char* text;
    const char* measured;
  } cases[] = {
      {"[ff0000]red[-] plain", "red plain"},
      {"no tags at all", "no tags at all"},
      {"[ff0000]kept without a closing tag", "[ff0000]kept without a closing tag"},
      {"[-]at the end [ab", "at the end [ab"},  // fewer than 8 characters from the "[": kept
      {"[00ff00]a[-][0000ff]b[-]", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemLineForWidth(c.text), c.measured) << c.text;
}

TEST(ChatLayout, OnlyTheTwentySevenCodesInsideTheTextBecomeEmoticons) {
  auto measure = [](std::string_view s) { return static_cast<float>(s.size()); };
  struct Case {
    const char* text;
    const char* after;
    std::vector<std::pair<float, int>> marks;
  } cases[] = {
      {"hi/g01", "hi__", {{2, 1}}},
      {"/g27/g28", "__/g28", {{0, 27}}},
      {"/g99 stays", "/g99 stays", {}},
      {"/g00/g", "/g00/g", {}},
      {"end /g1", "end /g1", {}},  // the two digits must lie inside the text
      {"a/g05b/g05", "a__b__", {{1, 5}, {4, 5}}},
      {"/gx/g12", "/gx__", {{3, 12}}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    const auto marks = TakeEmoticons(text, "__", measure);
    EXPECT_EQ(text, c.after) << c.text;
    ASSERT_EQ(marks.size(), c.marks.size()) << c.text;
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i].x, c.marks[i].first) << c.text;
      EXPECT_EQ(marks[i].code, c.marks[i].second) << c.text;
    }
  }
  // One emoticon per x: a gap measured as nothing puts the second on the first's place.
  std::string twice = "/g01/g02";
  EXPECT_EQ(TakeEmoticons(twice, "", measure).size(), 1u);
  EXPECT_EQ(EmoticonEffect(1), "Expression_gif01.P");
  EXPECT_EQ(EmoticonEffect(27), "Expression_gif27.P");
}

TEST(ChatLayout, TheDayTextCountsWholeDaysBeforeMidnight) {
  const int64_t now = 1'000'000'000, sinceMidnight = 10 * 3600;  // 10:00
  struct Case {
    int64_t ago;
    DayText text;
    int64_t days;
  } cases[] = {
      {600, DayText::kToday, 0},
      {sinceMidnight, DayText::kToday, 0},
      {sinceMidnight + 1, DayText::kYesterday, 0},
      {sinceMidnight + 86399, DayText::kYesterday, 0},
      {sinceMidnight + 30 * 3600, DayText::kTwoDaysAgo, 0},  // 30 hours before midnight
      {sinceMidnight + 172799, DayText::kTwoDaysAgo, 0},
      {sinceMidnight + 172800, DayText::kDaysAgo, 3},
      {sinceMidnight + 5 * 86400, DayText::kDaysAgo, 6},
      {-600, DayText::kToday, 0},  // a clock ahead of ours: measured the other way
  };
  for (const Case& c : cases) {
    const DayOf day = DayOfSend(now - c.ago, now, sinceMidnight);
    EXPECT_EQ(day.text, c.text) << c.ago;
    EXPECT_EQ(day.days, c.days) << c.ago;
  }
}

TEST(ChatLayout, RowsStepByTheirLines) {
  EXPECT_EQ(RowHeight(1), 40);
  EXPECT_EQ(RowHeight(2), 55);
  EXPECT_EQ(RowHeight(3), 71);
  EXPECT_EQ(RowHeight(0), 71);
}

TEST(ChatLayout, TheWorldChannelsHintAndSendingRule) {
  EXPECT_EQ(WorldHintFor(0, true, 0), WorldHint::kLevel);
  EXPECT_EQ(WorldHintFor(5, true, 30), WorldHint::kFreeChat);
  EXPECT_EQ(WorldHintFor(5, false, 20), WorldHint::kPrice);
  EXPECT_EQ(WorldHintFor(5, false, 19), WorldHint::kFreeLeft);
  struct Case {
    int32_t level;
    bool privileged, marker, freeChat;
    int32_t sent;
    int64_t diamonds;
    WorldSend expected;
  } cases[] = {
      {1, false, false, false, 0, 0, WorldSend::kSend},
      {0, false, false, false, 0, 100, WorldSend::kLocked},
      {0, true, false, false, 0, 100, WorldSend::kLocked},  // privileged, but not a marked line
      {0, true, true, false, 0, 100, WorldSend::kSend},
      {10, false, false, false, 19, 0, WorldSend::kSend},  // the 20th line is free
      {10, false, false, false, 20, 4, WorldSend::kNeedDiamonds},
      {10, false, false, false, 20, 5, WorldSend::kSend},
      {10, false, false, true, 20, 0, WorldSend::kSend},  // free chat never asks for diamonds
  };
  for (const Case& c : cases)
    EXPECT_EQ(WorldSendFor(c.level, c.privileged, c.marker, c.freeChat, c.sent, c.diamonds), c.expected)
        << c.level << " " << c.sent << " " << c.diamonds;
}

TEST(ChatLayout, EmoticonCodesAreCountedOncePerOccurrence) {
  const std::vector<std::string> codes = {"[smile]", "/e01", "/E01", "[sad]"};
  EXPECT_EQ(CountEmoticonCodes("", codes), 0);
  EXPECT_EQ(CountEmoticonCodes("[smile][smile]/e01", codes), 3);
  EXPECT_EQ(CountEmoticonCodes("[sad]/E01 text /e01", codes), 3);
  EXPECT_EQ(CountEmoticonCodes("[smi le]", codes), 0);
  EXPECT_EQ(BadgeText(0), "");
  EXPECT_EQ(BadgeText(-1), "");
  EXPECT_EQ(BadgeText(9), "9");
  EXPECT_EQ(BadgeText(10), "N");
}

}  // namespace

namespace {

TEST(ChatLayout, StripEmoticonsFindFreeSlotsAcrossTheLines) {
  namespace chat = game::rules::chat;
  // Widths: six per character, or six per character that is not a space (gaps measured as nothing).
  const auto every = [](std::string_view s) { return static_cast<float>(s.size() * 6); };
  const auto printed = [](std::string_view s) {
    return static_cast<float>(6 * std::count_if(s.begin(), s.end(), [](char c) { return c != ' '; }));
  };
  const std::string gap = "     ";
  struct Case {
    std::string text;
    int offset;
    bool gapsMeasured;
    std::vector<std::pair<float, float>> slots;
  } cases[] = {
      {"ab/g01cd", 0, true, {{12, 0}}},
      {"/g01/g02", 0, false, {{0, 0}, {28, 0}}},                             // one slot: the second 28 along
      {std::string(25, 'x') + "/g01/g02", 0, false, {{150, 0}, {150, 17}}},  // past the end: a line down
      {std::string(25, 'a') + "/g01" + std::string(10, 'b') + "/g02", 0, true, {{150, 0}, {60, 17}}},  // wrapped at 180
      {std::string(30, 'a') + "/g03", 0, true, {{18, 17}}},
      {std::string(30, 'a') + "/g03", 2, true, {{18, 51}}},
      {"/g99 /g1 /g00", 0, true, {}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    const auto marks = chat::TakeStripEmoticons(text, gap, c.offset, {}, c.gapsMeasured ? every : printed);
    ASSERT_EQ(marks.size(), c.slots.size()) << c.text;
    for (size_t i = 0; i < marks.size(); ++i) {
      EXPECT_FLOAT_EQ(marks[i].x, c.slots[i].first) << c.text << " #" << i;
      EXPECT_FLOAT_EQ(marks[i].y, c.slots[i].second) << c.text << " #" << i;
    }
  }
}

}  // namespace
