// The stone chapters' positions, bouts and chests as the client's panels and the stack both read them: the flag
// word and paid tries of a chapter in the account's "values", the game positions of its "Battle" list, the price of
// a paid try and who wins a bout.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::rules::stonechapter {

inline constexpr std::string_view ST_StoneChapter = "ST_StoneChapter";
// Columns: the chapter's number (1-10), its positions (an entry below 10 is a game: 1 rock-paper-scissors, 2 dice;
// the others are fights), the n-th game position's rewards, and the chest's rewards (the stack's own columns).
inline constexpr std::string_view chapterPos = "Chapter_Pos", battle = "Battle", rewardIds = "RewardIds",
                                  rewardNums = "RewardNums", chestIds = "ChestIds", chestNums = "ChestNums";
inline constexpr int32_t kFirstChapter = 301000, kLastChapter = 310000, kChapterStep = 1000, kPositions = 5;
inline constexpr int32_t kRockPaperScissors = 1, kDice = 2;
// Hands: 1 stone, 2 shear, 3 cloth.
inline constexpr int32_t kStone = 1, kShear = 2, kCloth = 3;
// Bout results: 1 won, 2 lost, 3 a tie.
inline constexpr int32_t kWon = 1, kLost = 2, kTie = 3;

// The "values" entries of a chapter: its flag word (bit i + 1 the free try at position i used, bit i + 11 position
// i won or cleared, bit 21 the chest taken) and its paid tries (one byte per game position, the first three).
inline std::string FlagsEntry(int32_t chapterPosition) {
  return std::to_string(chapterPosition + 114);
}
inline std::string PaidTriesEntry(int32_t chapterPosition) {
  return std::to_string(chapterPosition + 125);
}
inline constexpr int32_t kFirstWonBit = 11, kChestBit = 21;
constexpr int64_t FreeTryBit(int32_t position) {
  return int64_t{1} << (position + 1);
}
constexpr int64_t WonBit(int32_t position) {
  return int64_t{1} << (position + kFirstWonBit);
}
constexpr int64_t ChestBit() {
  return int64_t{1} << kChestBit;
}
// The chest opens once, when all five positions are done.
constexpr bool ChestReady(int64_t flags) {
  for (int32_t i = 0; i < kPositions; ++i)
    if ((flags & WonBit(i)) == 0) return false;
  return (flags & ChestBit()) == 0;
}

// Game positions among entries 0..i of the "Battle" list (it names the reward columns of position i).
inline int32_t GamesUpTo(const std::vector<int32_t>& battles, int32_t i) {
  int32_t n = 0;
  for (int32_t k = 0; k <= i && k < static_cast<int32_t>(battles.size()); ++k)
    n += battles[static_cast<size_t>(k)] < 10;
  return n;
}
// The ordinal of game position i (1 for the first game), 0 for a fight or a position outside the list.
inline int32_t GameOrdinal(const std::vector<int32_t>& battles, int32_t i) {
  if (i < 0 || i >= static_cast<int32_t>(battles.size()) || battles[static_cast<size_t>(i)] >= 10) return 0;
  return GamesUpTo(battles, i);
}
// The paid tries of a game ordinal in the packed word (ordinals past the third count none).
constexpr int32_t PaidTries(int64_t word, int32_t ordinal) {
  return ordinal >= 1 && ordinal <= 3 ? static_cast<int32_t>((word >> (8 * (ordinal - 1))) & 0xFF) : 0;
}
constexpr int64_t WithPaidTries(int64_t word, int32_t ordinal, int32_t tries) {
  if (ordinal < 1 || ordinal > 3) return word;
  const int32_t shift = 8 * (ordinal - 1);
  return (word & ~(int64_t{0xFF} << shift)) | (int64_t{std::clamp(tries, 0, 255)} << shift);
}
// Gold of a paid try after t paid ones: 5 for the first, then t x 10, at most 200.
constexpr int32_t RetryPrice(int32_t paidTries) {
  return paidTries <= 0 ? 5 : std::min(200, paidTries * 10);
}

// Whether hand `mine` beats hand `theirs` (stone beats shear, shear beats cloth, cloth beats stone).
constexpr bool Beats(int32_t mine, int32_t theirs) {
  return (mine == kStone && theirs == kShear) || (mine == kShear && theirs == kCloth) ||
         (mine == kCloth && theirs == kStone);
}
constexpr int32_t DiceResult(int32_t mine, int32_t theirs) {
  return mine > theirs ? kWon : (mine < theirs ? kLost : kTie);
}

// The treasure seize's current chapter for the stages cleared in the mode.
constexpr int32_t CurrentChapter(int32_t cleared) {
  return cleared < 10 * kPositions ? kFirstChapter + std::max(0, cleared) / kPositions * kChapterStep : kLastChapter;
}

// A fight position's chapter and index from its battle id (chapter id + index + 1: 301001 is chapter 301000's
// first position); index -1 for an id outside the chapters.
struct FightPosition {
  int32_t chapterId = 0, index = -1;
};
constexpr FightPosition FightPositionOf(int32_t battleId) {
  const int32_t chapter = battleId / kChapterStep * kChapterStep, index = battleId % kChapterStep - 1;
  if (chapter < kFirstChapter || chapter > kLastChapter || index < 0 || index >= kPositions) return {};
  return {chapter, index};
}
// Whether position `index` of the chapter at `chapterPosition` (1-10) is the next one to clear at `cleared`
// positions cleared in the mode.
constexpr bool IsNextPosition(int32_t chapterPosition, int32_t index, int32_t cleared) {
  return cleared >= 0 && cleared < 10 * kPositions && chapterPosition == cleared / kPositions + 1 &&
         index == cleared % kPositions;
}

}  // namespace game::rules::stonechapter
