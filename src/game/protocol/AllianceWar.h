// The alliance-war family of ProcessNetwork (requests 3251-3269, replies 3252-3270 under CB_AllyWarSystem).
#pragma once

namespace game::protocol {

class ProcessNetwork;

// Registers the senders (RequestAllyWarAreas ... RequestAllyWarReplace), the replace question's members and the
// handlers of family 3250. The battlefield's actor pages gather in ProcessNetwork::allyWarActorPages, at most
// rules::allywar::kMaxBattlefieldPages of them.
void RegisterAllianceWarProtocol(ProcessNetwork& processNetwork);

}  // namespace game::protocol
