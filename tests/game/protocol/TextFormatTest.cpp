// Placeholders of localised texts: filled by index, missing ones empty, other braces kept; the in-place form gives
// the same text whatever its string held.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace game::protocol
