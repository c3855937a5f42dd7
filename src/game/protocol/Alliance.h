// The alliance family of ProcessNetwork (requests 5001-5032, replies 5002-5033 under CB_AllySystem), the
// alliance card request 4030 and the alliance quests' paid refresh (1409, answered by 1410).
#pragma once

namespace game::protocol {

class ProcessNetwork;

// Registers the senders (RequestMyAlly ... RequestAllyLeaderTakeover, RequestAllyCard, RequestAllyQuestRefresh),
// the handlers of family 5000 and CB_AllyQuestRefresh. The member pages of 5002 gather in
// ProcessNetwork::allyMemberPages, at most rules::ally::kMaxMemberPages of them.
void RegisterAllianceProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
