// Splitting keeps empty pieces, so positional fields ("a||c") stay in their places.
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

}  // namespace
