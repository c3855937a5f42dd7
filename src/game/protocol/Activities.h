// The activity command family 3400: its senders and the replies this client handles; and the readings of the
// activity record that the red dots and the activity pages share.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/ActivityRules.h"

namespace app {
class Global;
}
namespace net {
class DynNetObject;
}

namespace game::protocol {

class ProcessNetwork;

// Registers SendActivityRewardClaim (3401), SendActivityRequest3403, RequestDailyDiscountCounts (3404),
// SendActivityClaimAll (3406), the handlers CB_DailyDiscountCounts (3405), CB_ActivityKindAck (3407),
// CB_HuntRewardClaimed (3413), CB_HuntRankPage (3415), CB_HuntAttackResult (3416), CB_HuntActionAck (3418) and the
// operation CB_ActivityRewardPopup.
void RegisterActivityCommands(ProcessNetwork& processNetwork);

// The reward row `id` of ST_HuoDongSystemReward as the entry-state rule takes it; nullopt (logged) when the table
// or the row is missing.
std::optional<rules::activity::Entry> ReadActivityEntry(const app::Global& global, int32_t id);
// The ids a kind lists for this player: its reward list, or its single id when above 0; a list over
// kMaxListedIds is cut (logged).
std::vector<int32_t> ActivityIds(const net::DynNetObject& activity, int32_t kind);
// What a kind's entries are judged against, from the activity record and the account record (null: none).
rules::activity::Standing ActivityStanding(int32_t kind, const net::DynNetObject& activity,
                                           const net::DynNetObject* account, int64_t now);

}  // namespace game::protocol
