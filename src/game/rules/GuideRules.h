// What the client's guide and the game server agree on: the guide line that means "finished", the account's
// guide entries, the level guides' gates and the mark a finished level guide leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace game::rules::guide {

// The account's guide line ("guideStep") once the new-player guide is behind the player.
inline constexpr int32_t kFinishedLine = 30;
// The account's "values" entries of the guide: the next level-guide line, and the branch guides run (bits).
inline constexpr std::string_view kLevelGuideMarkEntry = "37";
inline constexpr std::string_view kBranchGuideBitsEntry = "38";
// The branch guides' bits in "38": line 100 (the alliance) and line 103 (the generals menu).
inline constexpr int32_t kAllianceBranchBit = 2;
inline constexpr int32_t kGeneralsBranchBit = 8;
// The level guides run from line 50 to 61; 70 once all are done.
inline constexpr int32_t kFirstLevelGuide = 50;
inline constexpr int32_t kLastLevelGuide = 61;
inline constexpr int32_t kLevelGuidesDone = 70;

// The mark left once level guide `line` is done (51 after 50, ..., 70 after 61); none for any other line.
constexpr std::optional<int32_t> NextLevelGuideMark(int32_t line) {
  if (line < kFirstLevelGuide || line > kLastLevelGuide) return std::nullopt;
  return line == kLastLevelGuide ? kLevelGuidesDone : line + 1;
}

// The account level from which the level guide `line` (51 to 61) starts; none for any other line.
constexpr std::optional<int32_t> LevelGuideGate(int32_t line) {
  constexpr std::pair<int32_t, int32_t> kGates[] = {{51, 15}, {52, 15}, {53, 18}, {54, 19}, {55, 20}, {56, 24},
                                                    {57, 25}, {58, 28}, {59, 30}, {60, 33}, {61, 37}};
  for (const auto& [gated, level] : kGates)
    if (gated == line) return level;
  return std::nullopt;
}

}  // namespace game::rules::guide
