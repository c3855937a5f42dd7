// The activity command family 3400: its senders and the replies this client handles.
#pragma once

namespace game::protocol {

class ProcessNetwork;

// Registers SendActivityRewardClaim (3401), SendActivityRequest3403, RequestDailyDiscountCounts (3404),
// SendActivityClaimAll (3406) and the handlers CB_DailyDiscountCounts (3405), CB_ActivityKindAck (3407),
// CB_HuntActionAck (3418) and the operation CB_ActivityRewardPopup.
void RegisterActivityCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
