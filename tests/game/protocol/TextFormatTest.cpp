// Placeholders of localised texts: filled by index, missing ones empty, other braces kept; the in-place form gives
// the same text whatever its string held. Countdown lines in each form the screens show, refilled in place.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/protocol/TextFormat.h"

namespace game::protocol {
namespace {

TEST(TextFormat, FillsPlaceholdersByIndexInBothForms) {
  struct Case {
    std::string_view text;
    std::vector<std::string> args;
    std::string_view expected;
  } cases[] = {
      {"剩余{0}", {"7/100"}, "剩余7/100"},
      {"{1} then {0}", {"a", "b"}, "b then a"},
      {"{0}{0}", {"x"}, "xx"},
      {"no {2} arg", {"a"}, "no  arg"},
      {"{} {x} {12345} {", {"a"}, "{} {x} {12345} {"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
      {"", {"a"}, ""},
  };
  std::string out = "text of an earlier fill, longer than any of these";
  for (const Case& c : cases) {
    EXPECT_EQ(FormatMsg(c.text, c.args), c.expected) << c.text;
    const std::vector<std::string_view> views(c.args.begin(), c.args.end());
    FormatMsgInto(out, c.text, views);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(TextFormat, CountdownLinesInEachForm) {
  using enum CountdownForm;
  struct Case {
    std::string_view text;
    int64_t seconds;
    CountdownForm form;
    std::string_view dayUnit;
    std::string_view expected;
  } cases[] = {
      {"{0}秒后选择路线", 0, kSeconds, "", "0秒后选择路线"},
      {"Revive in {0}s", 75, kSeconds, "", "Revive in 75s"},
      {"下次刷新：{0}", 75, kHms, "", "下次刷新：00:01:15"},
      {"{0}", 0, kHms, "", "00:00:00"},
      {"{0}", 86400, kHms, "天", "24:00:00"},
      {"{0}", 360000, kHms, "", "100:00:00"},
      {"剩余{0}", 86399, kDayTime, "天", "剩余23:59:59"},
      {"{0}", 86400, kDayTime, "d ", "1d 00:00:00"},
      {"活动剩余：{0}", 90061, kDayTime, "天", "活动剩余：1天01:01:01"},
      {"{0}", 12 * 86400 + 59, kDayTime, "天", "12天00:00:59"},
      {"{0} / {1}", 5, kSeconds, "", "5 / "},
      {"no time", 5, kHms, "", "no time"},
  };
  std::string out = "line of an earlier fill";
  for (const Case& c : cases) {
    FormatCountdownInto(out, c.text, c.seconds, c.form, c.dayUnit);
    EXPECT_EQ(out, c.expected) << c.text << " " << c.seconds;
  }
  // A ticking line keeps its room: the next second is written where the last one was.
  FormatCountdownInto(out, "剩余{0}", 90061, kDayTime, "天");
  const char* room = out.data();
  FormatCountdownInto(out, "剩余{0}", 90060, kDayTime, "天");
  EXPECT_EQ(out, "剩余1天01:01:00");
  EXPECT_EQ(out.data(), room);
}

}  // namespace
}  // namespace game::protocol
