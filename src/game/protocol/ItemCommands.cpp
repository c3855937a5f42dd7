// Item use and sale requests, their replies, and the reward notice.
#include "game/protocol/ItemCommands.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"

namespace game::protocol {

using core::Value;

namespace {

namespace SubFunc = rules::SubFunc;
namespace ReplyFunc = rules::ReplyFunc;

// Sends item use and sale requests, answers their replies with tips, and turns reward replies into
// a popup and panel refreshes. RegisterItemCommands creates one shared object and hands its
// methods to ProcessNetwork as named operations and reply handlers, so control arrives through
// those tables. A request leaves through pn_ and its outcome comes back later in a separate CB_
// call; the class keeps no record linking the two. Both reward paths, CB_ShowReward for replies
// and ShowRewardLists for direct callers, meet in OpenPopup.
class ItemCommands {
 public:
  explicit ItemCommands(ProcessNetwork& pn) : pn_(pn) {}

  void SendUseItem(int32_t itemId, int32_t count) {
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(
        rules::Func::kSendUseItem,
        {{std::string(member::item_id), Value(itemId)}, {std::string(member::item_count), Value(count)}}));
  }

  // Ids and counts travel as two separate values, so position alone ties a count to its item: ids
  // {7, 9} with counts {1, 4} stand for one of item 7 and four of item 9. Callers must build both
  // lists in the same order.
  void SendSellItems(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts) {
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(rules::Func::kSendSellItems,
                                            {{std::string(member::items), Value(app::Global::JoinComma(ids))},
                                             {std::string(member::nums), Value(app::Global::JoinComma(counts))}}));
  }

  void CB_UseItem(const Value& r) {
    auto result = ReplyInt(r, member::result, "CB_UseItem");
    if (!result) return;
    if (*result != 0) {
      // The failure code is part of the message key: result 2 looks up MSG_USE_ITEM_FAILD_2. A new
      // code therefore needs a message entry, not a new branch.
      pn_.host().ShowTips(pn_.global().GetMsg(std::string(items::kUseItemFailPrefix) + std::to_string(*result)));
      return;
    }
    auto msg = ReplyText(r, member::msg, "CB_UseItem");
    if (msg && !msg->empty()) pn_.host().ShowTips(*msg);
  }

  void CB_ItemNotice(const Value& r) {
    auto msg = ReplyText(r, member::msg, "CB_ItemNotice");
    if (msg && !msg->empty()) pn_.host().ShowTips(*msg);
  }

  void CB_SellItems(const Value& r) {
    // Closed before the result is read, so a failed or unreadable reply does not leave the
    // indicator up.
    pn_.host().CloseWaiting(true);
    auto result = ReplyInt(r, member::result, "CB_SellItems");
    if (!result) return;
    if (*result != 0) {
      pn_.host().ShowTips(pn_.global().GetMsg(std::string(items::kSellItemFailPrefix) + std::to_string(*result)));
      return;
    }
    auto msg = ReplyText(r, member::msg, "CB_SellItems");
    // An empty text shows no tip.
    if (msg && !msg->empty()) pn_.host().ShowTips(*msg);
    // Reached only with result 0; a refused sale returns earlier and leaves both sale panels as
    // they were.
    for (std::string_view panel : {items::PanelItemSellOne, items::PanelBatchSell}) {
      if (pn_.host().IsPanelShown(panel)) pn_.host().ClosePanel(panel, false);
    }
  }

  void CB_ShowReward(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto result = ReplyInt(r, member::result, "CB_ShowReward");
    if (!result || *result != 0) return;
    // HasPanel rather than IsPanelShown, so the panel is closed even if it exists without being
    // shown.
    if (pn_.host().HasPanel(items::PanelGetItems)) pn_.host().ClosePanel(items::PanelGetItems, false);
    auto lists = ReplyRewardLists(r, member::reward_items, member::reward_nums, "CB_ShowReward");
    // Missing or empty lists skip only the popup. The refreshes below still run, because result 0
    // has already confirmed the reply.
    if (lists && !lists->ids.empty()) OpenPopup(*lists, PanelPosition{});
    for (std::string_view panel : items::kRewardRefreshedPanels) {
      if (pn_.host().IsPanelShown(panel)) pn_.host().CallPanel(panel, "Refresh", {});
    }
    if (pn_.host().IsPanelShown(items::PanelMonopoly)) {
      // Delayed by kMonopolyRefreshDelay, while the event panels above refresh at once.
      pn_.host().CallPanelDelayed(items::PanelMonopoly, "RefreshCells", items::kMonopolyRefreshDelay, {});
    }
  }

  // Called with (counts, ids): the popup takes them the other way round.
  void ShowRewardLists(const Value& counts, const Value& ids) {
    // The arguments are swapped back here, since RewardListsOf takes ids first. Counts [3] and ids
    // [501] become three of item 501.
    auto lists = RewardListsOf(ids, counts, "ShowRewardLists");
    if (!lists) return;
    // Opens at z kRewardsPopupZ, whereas CB_ShowReward uses the default position.
    OpenPopup(*lists, PanelPosition{0, 0, items::kRewardsPopupZ});
  }

 private:
  void OpenPopup(const RewardLists& lists, PanelPosition position) {
    // SetData must follow a successful ShowPanel, as it addresses the panel by name; on failure
    // the rewards are only logged as not shown.
    if (!pn_.host().ShowPanel(items::PanelGetRewardsShow, PanelLayer::Popup, position)) {
      core::Logger::LogError("the rewards popup could not be shown");
      return;
    }
    std::vector<Value> args{lists.IdsValue(), lists.CountsValue()};
    pn_.host().CallPanel(items::PanelGetRewardsShow, "SetData", args);
  }

  // Not owned: the registered lambdas keep this object alive, and it refers back to the network
  // they are registered with.
  ProcessNetwork& pn_;
};

}  // namespace

void RegisterItemCommands(ProcessNetwork& pn) {
  // Each lambda that captures self shares this one object, so it lives as long as any of those
  // registrations does.
  auto self = std::make_shared<ItemCommands>(pn);
  pn.RegisterOperation("SendUseItem", [self](int32_t itemId, int32_t count) { self->SendUseItem(itemId, count); });
  pn.RegisterOperation("SendSellItems", [self](std::vector<int32_t> ids, std::vector<int32_t> counts) {
    self->SendSellItems(ids, counts);
  });
  auto reward = [self](const Value& r) { self->CB_ShowReward(r); };
  pn.RegisterOperation("CB_ShowReward", reward);
  pn.RegisterOperation("CB_RewardReply", reward);
  // The lambdas that need the host directly capture this pointer, because pn_ is private to
  // ItemCommands.
  ProcessNetwork* network = &pn;
  pn.RegisterOperation("CB_RewardReplyClosingWait", [self, network](const Value& reply) {
    network->host().CloseWaiting(true);
    self->CB_ShowReward(reply);
  });
  pn.RegisterOperation("CB_RewardReplyKeepingWait", reward);
  for (const char* name : {"ShowRewardLists", "ShowRewardItems"}) {
    pn.RegisterOperation(name, [self](const Value& counts, const Value& ids) { self->ShowRewardLists(counts, ids); });
  }

  pn.RegisterDirect(ReplyFunc::kCB_ShowReward, "CB_ShowReward", reward);
  pn.RegisterSubFunc(ReplyFunc::kCB_Item, SubFunc::kCB_UseItem, "CB_UseItem",
                     [self](const Value& r) { self->CB_UseItem(r); });
  pn.RegisterSubFunc(ReplyFunc::kCB_Item, SubFunc::kCB_ItemNotice, "CB_ItemNotice",
                     [self](const Value& r) { self->CB_ItemNotice(r); });
  pn.RegisterSubFunc(ReplyFunc::kCB_Item, SubFunc::kCB_SellItems, "CB_SellItems",
                     [self](const Value& r) { self->CB_SellItems(r); });
  pn.RegisterSubFunc(ReplyFunc::kCB_Item, SubFunc::kCB_ItemReward, "CB_ShowReward", reward);
  // The reward replies of other families that end in the same notice; their features may route them again.
  pn.RegisterSubFunc(ReplyFunc::kCB_RewardSystem, SubFunc::kCB_RewardClaim, "CB_ShowReward", reward);
  // Steps by two, so only every second number of the range is routed here: a range of 11 to 15
  // would register 11, 13 and 15. The numbers between are left for other handlers.
  for (int32_t sub = SubFunc::kCB_RetentionRewardFirst; sub <= SubFunc::kCB_RetentionRewardLast; sub += 2) {
    pn.RegisterSubFunc(ReplyFunc::kCB_RetentionSystem, sub, "CB_ShowReward", reward);
  }
  // A retention type paid out whole: the notice, then the retention panel's type dot while it is cached.
  pn.RegisterSubFunc(ReplyFunc::kCB_RetentionSystem, SubFunc::kCB_RetentionTypeReward, "CB_RetentionReward",
                     [self, network](const Value& r) {
                       // On success the notice runs first, so a shown retention panel gets Refresh
                       // before RefreshAfterClaim.
                       self->CB_ShowReward(r);
                       if (network->host().HasPanel(items::PanelRetentionEvent))
                         network->host().CallPanel(items::PanelRetentionEvent, "RefreshAfterClaim", {});
                     });
  pn.RegisterSubFunc(ReplyFunc::kCB_ActivitySystem, SubFunc::kCB_ActivityReward, "CB_ShowReward", reward);
}

}  // namespace game::protocol
