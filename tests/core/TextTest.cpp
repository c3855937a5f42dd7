// Splitting keeps empty pieces, so positional fields ("a||c") stay in their places; outside text is escaped
// for log lines.
#include <gtest/gtest.h>

#include "core/Text.h"

namespace {

TEST(Split, KeepsEmptyPiecesInPlace) {
  using Pieces = std::vector<std::string_view>;
  const std::tuple<std::string_view, char, Pieces> cases[] = {
      {"", '|', {""}},
      {"a", '|', {"a"}},
      {"a|b", '|', {"a", "b"}},
      {"a||b", '|', {"a", "", "b"}},
      {"|a|", '|', {"", "a", ""}},
      {"x:y:z", ':', {"x", "y", "z"}},
  };
  for (const auto& [text, separator, pieces] : cases) EXPECT_EQ(core::Split(text, separator), pieces) << text;
}

TEST(EscapeForLog, OutsideTextCannotEndOrFakeALogLine) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"tester", "tester"},
      {"a\nINFO game server: login admin -> 0", "a\\nINFO game server: login admin -> 0"},
      {"cr\rtab\tnul", "cr\\rtab\\tnul"},
      {std::string_view("z\0y", 3), "z\\x00y"},
      {"esc\x1b[2J del\x7f", "esc\\x1b[2J del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"\xE4\xB8\x89 kept", "\xE4\xB8\x89 kept"},
      {"bad \xC3 byte \xFF", "bad \\xc3 byte \\xff"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(core::EscapeForLog(text), escaped) << text;
}

}  // namespace
