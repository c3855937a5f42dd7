// Shared helpers of ProcessNetwork for panels: the back key's priority list on the main screen, the tutorial
// click, the recruitment draw check, and the share, mail, lucky dog, monopoly and numbered request senders.
#pragma once

#include <cstdint>

#include "core/Value.h"
#include "game/rules/LotteryRules.h"

namespace game::protocol {

class ProcessNetwork;

// What the draw check reads, gathered from the records (kept apart so the rules can be tested alone).
struct DrawInputs {
  int32_t kind = 0, count = 0;
  int32_t tokens4100 = 0, tokens4101 = 0;
  int64_t coins = 0, diamonds = 0;  // diamonds: ordinary plus bonus
  int32_t freeSecondsKind1 = 1, freeSecondsKind2 = 1;
  int32_t tenDrawPrice = 1980;
};
bool DrawAllowedFor(const DrawInputs& in);
// The gold ten-draw price's inputs from the account and activity records (VIP, daily counters, the discount).
rules::lottery::TenPriceInputs DrawPriceInputs();

// Whether a share id may be sent: the account's counters and soul-level bits say which were rewarded.
bool ShareRewardWanted(int32_t shareId, const core::Value& accountRecord);

void DoEscapeFunc(ProcessNetwork& processNetwork);
void RegisterSharedPanelHelpers(ProcessNetwork& processNetwork);

// The tip shown when the back key is pressed during the guide (a key of the localisation table).
inline constexpr const char* kGuideBackKeyTip = "MSG_GUIDE_BACK_KEY";
// The long-press tip of reward and item cells, which the back key closes on its way to the popup it closes.
inline constexpr std::string_view kRewardTipPanel = "RewardTipText";

}  // namespace game::protocol
