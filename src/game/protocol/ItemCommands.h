// Item use and sale (the 1300 family) and the shared reward notice that opens the rewards popup.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace items {
inline constexpr std::string_view kUseItemFailPrefix = "MSG_USE_ITEM_FAILD_";
inline constexpr std::string_view kSellItemFailPrefix = "MSG_SELL_ITEM_FAILD_";
inline constexpr std::string_view PanelGetRewardsShow = "PanelGetRewardsShow";
inline constexpr std::string_view PanelGetItems = "PanelGetItems";
inline constexpr std::string_view PanelItemSellOne = "PanelItemSellOne";
inline constexpr std::string_view PanelBatchSell = "PanelBatchSell";
// PanelBatchSell's own store: the records it lists, left there by its opener.
inline constexpr std::string_view sellListKey = "sellList";
inline constexpr std::string_view PanelMonopoly = "PanelMonopoly";
inline constexpr std::string_view PanelRetentionEvent = "PanelRetentionEvent";
// The event panels a reward refreshes, in this order.
inline constexpr std::string_view kRewardRefreshedPanels[] = {PanelRetentionEvent, "PanelServerOpenEvent",
                                                              "PanelSevenDayEvent"};
inline constexpr float kMonopolyRefreshDelay = 0.3f;
inline constexpr float kRewardsPopupZ = -300;
}  // namespace items

// Registers SendUseItem, SendSellItems, CB_ShowReward, CB_RewardReply, CB_RewardReplyClosingWait and
// ShowRewardLists (also as ShowRewardItems), the 1300 family's handlers, and the reward notice of func 6 and of
// the reward, retention and activity families' reward replies.
void RegisterItemCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
