// The server-opening event's panel and its tab rows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace net {
class DynNetObject;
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

// The time text of a server-opening type with `secondsLeft` to run.
std::string OpeningTimeText(int32_t type, int64_t secondsLeft);

}  // namespace game::activities
