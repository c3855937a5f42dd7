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

// Lines 0 to 8 of the new-player guide run into each other, leading the player over the campaign map to its fights;
// from line 9 on each line starts after a given stage's fight.
inline constexpr int32_t kFirstLineAfterStage = 9;
// The elite stage line 14 leads the player to fight: the first chapter's first; its victory opens line 15.
inline constexpr int32_t kGuideEliteStage = 20001;
// The new-player guide's line that builds the player's line-up (the formation's two picks).
inline constexpr int32_t kLineupGuideLine = 7;

// Whether line `line`, once started, counts as a running guide: lines 30 to 49 and 70 to 99 start none.
constexpr bool LineRuns(int32_t line) {
  return !((line >= 30 && line <= 49) || (line >= 70 && line <= 99));
}

// The mark left once level guide `line` is done (51 after 50, ..., 70 after 61); none for any other line.
constexpr std::optional<int32_t> NextLevelGuideMark(int32_t line) {
  if (line < kFirstLevelGuide || line > kLastLevelGuide) return std::nullopt;
  return line == kLastLevelGuide ? kLevelGuidesDone : line + 1;
}

// The account's guide line once the guided stage `battleId` is won: the fights of lines 1, 2, 4 and 8 move the
// new-player guide on to lines 2, 3, 5 and 9, and the later guided stages open the line that their result starts
// (10 after 10006 ... 16 after 10013, 15 after the guided elite stage); none for any other stage. The line only rises.
constexpr std::optional<int32_t> GuideLineAfterVictory(int32_t battleId) {
  constexpr std::pair<int32_t, int32_t> kLines[] = {{10001, 2},  {10002, 3},  {10003, 5},
                                                    {10004, 9},  {10006, 10}, {10008, 12},
                                                    {10010, 13}, {10012, 14}, {kGuideEliteStage, 15},
                                                    {10013, 16}};
  for (const auto& [stage, line] : kLines)
    if (stage == battleId) return line;
  return std::nullopt;
}

// The account's guide line once command `func` is sent at guide line `line`: the lines of the new-player guide
// that end in a command the server sees move on with it (line 0's recruit draw, line 3's promotion, line 5's star
// gift, line 6's summoned general, line 7's line-up, line 12's experience pills, line 13's strengthened and line
// 15's promoted equipment), so that a login after the line does not play it again; none for any other pair. The
// first five move once the command is done; the later three at the tap whatever its answer, as the guide's step goes
// on at the tap (a general already at the lord's level takes no pills, yet line 12 is behind the player).
struct GuideMove {
  int32_t line;
  bool evenRefused;
};
constexpr std::optional<GuideMove> GuideLineAfterCommand(int32_t func, int32_t line) {
  struct Move {
    int32_t func, from, to;
    bool evenRefused;
  };
  constexpr Move kMoves[] = {{4001, 0, 1, false},
                             {1501, 3, 4, false},
                             {1207, 5, 6, false},
                             {1511, 6, 7, false},
                             {1529, kLineupGuideLine, kLineupGuideLine + 1, false},
                             {1503, 12, 13, true},
                             {1601, 13, 14, true},
                             {1603, 15, 16, true}};
  for (const Move& m : kMoves)
    if (m.func == func && m.from == line) return GuideMove{m.to, m.evenRefused};
  return std::nullopt;
}

// The account level from which the level guide `line` (51 to 61) starts; none for any other line.
constexpr std::optional<int32_t> LevelGuideGate(int32_t line) {
  constexpr std::pair<int32_t, int32_t> kGates[] = {{51, 15}, {52, 15}, {53, 18}, {54, 19}, {55, 20}, {56, 24},
                                                    {57, 25}, {58, 28}, {59, 30}, {60, 33}, {61, 37}};
  for (const auto& [gated, level] : kGates)
    if (gated == line) return level;
  return std::nullopt;
}

// The level guide due for a player of `level` whose level-guide mark is `mark`: the first one (50) above level 12
// while no level guide has run (mark 0) or it is still pending; a later one once its gate is reached. Line 52 is
// never due by itself: line 51 runs into it.
constexpr std::optional<int32_t> DueLevelGuide(int32_t mark, int32_t level) {
  if (level <= 12) return std::nullopt;
  if (mark == 0 || mark == kFirstLevelGuide) return kFirstLevelGuide;
  if (mark == kFirstLevelGuide + 2) return std::nullopt;
  if (auto gate = LevelGuideGate(mark); gate && level >= *gate) return mark;
  return std::nullopt;
}

}  // namespace game::rules::guide
