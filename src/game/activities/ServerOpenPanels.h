// The server-opening event's panel and its tab rows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {
class DynNetObject;
}
namespace engine {
class GameObject;
}
namespace engine::ui {
class UISprite;
}

namespace game::activities {

// PanelServerOpenEvent and OneServerOpenTab (template also "_jtc5") (ServerOpenPanels.cpp).
void RegisterServerOpenPanels();
// Its task row PanelKaiFuReward (template also "_7mle") and rank reward row OneKaiFuRankRow (template also
// "_h0fb") (ServerOpenTaskRows.cpp).
void RegisterServerOpenTaskRows();

// The level-recharge groups on offer, by level: a running group offers its three gifts, an ended one only those
// bought and not yet claimed; groups without an end time are left out.
std::map<int32_t, std::vector<int32_t>> CollectLevelGroups(const net::DynNetObject& activity, int64_t now);

// The server-opening event's pages (OpeningPages.cpp): PanelOpeningDiamondRebate with its broadcast row
// OneRebateMessage (template also "_lwoi"), PanelDailyGiftPack, PanelOpeningLevelGifts and PanelLuckyDog.
void RegisterOpeningPages();
// A cell of ST_KaiFuReward as an int (0 when missing) or a list of ints (empty when missing).
int32_t OpeningCell(int32_t id, std::string_view column);
std::vector<int32_t> OpeningCellList(int32_t id, std::string_view column);
// The rebate tier shown after `used` tiers: the next one while it is below the highest tier of `tiers`, else the
// highest's row (the first of equal highest); 0 when no row has the tier.
int32_t RebateTierOnShow(const std::vector<int32_t>& tiers, int32_t used);
// What a daily gift's reward items hold, in the order found, each once with its first count: the items they list,
// then their pool's rows of ST_Getitemrank.
std::vector<std::pair<int32_t, int32_t>> GiftPackContents(const std::vector<int32_t>& rewardItems);

// How a task row of the server-opening and seven-day events shows where it stands: claimed (the claimed stamp,
// the reward cells' effects off, no claim button), not reached (the not-reached stamp, no button), reached (the
// button, no stamp). A stamp given a height is moved to it (x and z kept).
enum class TaskRowLook { Claimed, NotReached, Reached };
void ShowTaskRowLook(TaskRowLook look, engine::ui::UISprite* stamp, engine::GameObject* button,
                     engine::GameObject* cells, std::optional<float> stampY = std::nullopt);

// The time text of a server-opening type with `secondsLeft` to run.
std::string OpeningTimeText(int32_t type, int64_t secondsLeft);

}  // namespace game::activities
