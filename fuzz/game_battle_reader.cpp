// Fuzz target: the fight document reader, and a short run of every document it accepts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/battle/FightDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto input = game::battle::ReadFight(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!input) return 0;
  // A bounded run: the frame loop is the only loop whose length the document chooses.
  input.value().maxFrames = std::min<int64_t>(input.value().maxFrames, 2000);
  (void)game::battle::RunFight(input.value(), true);
  return 0;
}
