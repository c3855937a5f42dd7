// A list of ST_HuoDongRankReward's rank ranges built one row a frame under a panel's grid 0, from the next row up to
// the end row or the first row starting at rank 0: the ranking reward pop-ups' and the weekly calendar's.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/PanelInstance.h"

namespace game::activities {

class RankRewardList : public ui::PanelBase {
 public:
  // Adds the next row and calls `member` (one of the two below) again the next frame.
  void AddNextRankRow(std::string_view member);
  void AddNextHuntRankRow() { AddNextRankRow("_mJRZ"); }
  void AddNextWorldBossRankRow() { AddNextRankRow("_13sE"); }

  // The rows of the hunt's and the world boss's ranking.
  static constexpr int32_t kHuntFirst = 100, kHuntEnd = 120, kWorldBossFirst = 300, kWorldBossEnd = 320;

 protected:
  // Empties grid 0 at once and starts the rows from `first`, the builder `member` called the next frame.
  void StartList(int32_t first, int32_t end, std::string_view member);
  // Empties grid 0 at once and ends a list still being built.
  void ClearList();

 private:
  int32_t next_ = kHuntFirst, end_ = kHuntEnd;
};

}  // namespace game::activities
