// The bidding family of ProcessNetwork (requests 5251, 5252, 5255; replies 5253 and 5254 under CB_BiddingSystem).
#pragma once

namespace game::protocol {

class ProcessNetwork;

// SendBiddingStateRequest, SendBiddingInfoRequest, SendBid and the handlers of family 5250.
void RegisterBiddingProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
