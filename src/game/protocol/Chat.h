// The chat's client protocol: the 1800 sender, the entry every received chat table passes through, its routing by
// type, the event logs, and the hand-over of ordinary messages to the chat panel and the strip.
#pragma once

namespace game::protocol {

class ProcessNetwork;

// Registers "SendChat", "CB_SendChat", "CB_ChatMessage", "LogServerOpenMessage", "LogLuckyWheelMessage" and the
// flush of held messages.
void RegisterChatProtocol(ProcessNetwork& pn);

}  // namespace game::protocol
