// The friends' client protocol: the family-2700 senders and the handlers of their replies.
#pragma once

namespace game::protocol {

class ProcessNetwork;

// Registers "RequestFriendSearch" .. "RequestFriendGiftSend" and the handlers of 2702 .. 2716.
void RegisterFriendsProtocol(ProcessNetwork& pn);

}  // namespace game::protocol
