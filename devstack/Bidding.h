// The weekly bidding on the game server: three lots bid for with gold on the bidding day, the outbid refunded and
// each lot delivered once by mail at the close (family 5250).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetBidBadLot = -432;    // no lot 1..3
inline constexpr int32_t kRetBidClosed = -433;    // the lot is not open for bids now
inline constexpr int32_t kRetBidOffSteps = -434;  // the amount is none of the lot's bid steps
inline constexpr int32_t kRetBidNoGold = -435;    // the gold of the bid not held

class Bidding {
 public:
  struct Settings {
    // The bidding runs every Thursday from this second of the day to the close (UTC+8).
    int64_t openSecondOfDay = 12 * 3600;
    int64_t closeSecondOfDay = 21 * 3600;
    // The steps a bid may add to the top price.
    int32_t steps[3] = {10, 50, 100};
  };
  explicit Bidding(Settings settings) : settings_(settings) {}

  // The bidding day of `now`'s week: its open and close (Unix seconds); the next one once this one has closed.
  int64_t OpenTime(int64_t now) const;
  int64_t CloseTime(int64_t now) const {
    return OpenTime(now) - settings_.openSecondOfDay + settings_.closeSecondOfDay;
  }

  // 5251 {"State"} -> 5253 (255 opens the panel, whose player then gets the pushes until 5252); 5255
  // {"gmoney","pos"} bids.
  core::Status Serve(CommandContext& c, int32_t func);
  // Delivers the lots of a closed bidding once and tells the viewers (5254).
  core::Status Close(CommandContext& c);
  bool CloseDue() const;

 private:
  core::Status Ready(GameWorld& world);
  core::Result<core::Value> Info(CommandContext& c, int32_t state, int32_t pos);
  core::Status Bid(CommandContext& c);
  // Each viewer but the bidder gets the panel refreshed as they see it.
  void ToViewers(CommandContext& c);

  Settings settings_;
  std::mutex lock_;
  std::set<const GameWorld*> prepared_;
  std::set<int64_t> viewers_;
  std::atomic<int64_t> closedThrough_{0};  // the close time of the last bidding delivered
};

void RegisterBiddingCommands(CommandTable& table, std::shared_ptr<Bidding> bidding);

}  // namespace devstack
