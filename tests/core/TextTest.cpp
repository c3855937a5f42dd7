// Splitting keeps empty pieces, so positional fields ("a||c") stay in their places; outside text is escaped
// for log lines.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "core/Text.h"

namespace {

// Compares Split and EscapeForLog with tables of expected texts, and checks by address that
// InternName keeps one copy of a name. Split gives one piece more than there are separators, so
// empty text gives one empty piece.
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
  // A backslash is doubled as well, so an escaped newline can't be confused with a backslash and
  // an n in the input. The explicit length 3 keeps the zero byte, at which a plain literal would
  // end.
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

// Kept names are one lasting copy each, whatever view asked; string maps find by views.
TEST(InternName, OneLastingCopyPerName) {
  std::string name = "PanelAllyWarBattlefield.TickTweens";
  const std::string_view kept = core::InternName(name);
  // Overwriting the source shows that kept doesn't point into it.
  name.assign("changed after interning");
  EXPECT_EQ(kept, "PanelAllyWarBattlefield.TickTweens");
  EXPECT_EQ(core::InternName("PanelAllyWarBattlefield.TickTweens").data(), kept.data());
  EXPECT_NE(core::InternName("Another").data(), kept.data());
  // The hash and std::equal_to<> both accept views, so find needn't build a std::string first.
  std::unordered_map<std::string, int, core::StringHash, std::equal_to<>> map{{"a long key past the small buffer", 1}};
  EXPECT_EQ(map.find(std::string_view("a long key past the small buffer"))->second, 1);
  EXPECT_EQ(map.find("absent"), map.end());
}

}  // namespace
