// The guide's story scenes: the lines of a story from the story table and the characters the opening story types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::campaign::tutorial {

struct StoryLine {
  std::string portrait;  // a picture of the "Char" folder; empty: none
  std::string name;
  std::string text;
  bool right = false;
  std::string voice;
};

// Story n's lines (rows n x 100 + 1, + 2, ... of the story table, up to the first missing one), texts localised.
std::vector<StoryLine> StoryLines(int32_t story);
// The characters of a text, one code point each.
std::vector<std::string> TypedCharacters(std::string_view text);

void RegisterStoryPanels();

}  // namespace game::campaign::tutorial
