// The guide's placement rules: the horizontal margin of a screen wider than 3:2, the rows drawn smaller on narrow
// screens, and where a row's step sits; the guide's panels are registered by RegisterTutorialGuide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace game::campaign::tutorial {

// Half the surplus width of the screen over a 960 x 640 frame, in 640-unit-high layout units (negative when
// narrower than 3:2).
float OffsetX(float screenWidth, float screenHeight);
// The rows drawn at 0.88 on screens narrower than 3:2.
bool IsScaledRow(int32_t row);

struct RowPlacement {
  engine::Vector3 position;
  float scale = 1;
};
// Where the guide's own object goes for a row with its "Pos" and "offscale" cells.
RowPlacement PlaceRow(int32_t row, int32_t pos, float offscale, float screenWidth, float screenHeight);

// The hand and cut-out shift of rows 71 and 140 on screens narrower than 3:2 (zero otherwise).
engine::Vector3 NarrowScreenShift(int32_t row, float screenWidth, float screenHeight);
// "Char003.png" becomes "Char023.png" for the second leader.
std::string PortraitFor(std::string_view file, bool secondLeader);

void RegisterTutorialGuide();

}  // namespace game::campaign::tutorial
