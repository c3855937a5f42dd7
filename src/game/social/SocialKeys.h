// Panel, member, store and message names of the social screens and the chat's client side.
#pragma once

#include <string_view>

#include "game/rules/ChatRules.h"

namespace game::social {

// The chat's wire names and limits (shared with the game server).
namespace chat = rules::chat;

// Panels and rows.
namespace panel {
inline constexpr std::string_view PanelChat = "PanelChat";
inline constexpr std::string_view OneChatMessage = "OneChatMessage";
inline constexpr std::string_view PanelKTHorseLight = "PanelKTHorseLight";
inline constexpr std::string_view PanelServerOpenEvent = "PanelServerOpenEvent";
inline constexpr std::string_view PanelLuckyWheel = "PanelLuckyWheel";
inline constexpr std::string_view PanelFortuneWheel = "PanelFortuneWheel";
}  // namespace panel

// Members called by name.
namespace member {
inline constexpr std::string_view SendChat = "SendChat";
inline constexpr std::string_view CB_SendChat = "CB_SendChat";
inline constexpr std::string_view CB_ChatMessage = "CB_ChatMessage";
inline constexpr std::string_view LogServerOpenMessage = "LogServerOpenMessage";
inline constexpr std::string_view LogLuckyWheelMessage = "LogLuckyWheelMessage";
inline constexpr std::string_view AddMessage = "AddMessage";
inline constexpr std::string_view SetData = "SetData";
inline constexpr std::string_view AddHorseLight = "AddHorseLight";
inline constexpr std::string_view ReceiveBroadcastText = "ReceiveBroadcastText";
}  // namespace member

// Entries of the protocol panel's own store.
namespace store {
inline constexpr std::string_view ChatLogServerOpen = "ChatLogServerOpen";
inline constexpr std::string_view ChatLogLuckyWheel = "ChatLogLuckyWheel";
}  // namespace store

// Preference keys (followed by the player id).
namespace preference {
inline constexpr std::string_view CHAT_TYPE_PRIVATE = "CHAT_TYPE_PRIVATE";
inline constexpr std::string_view CHAT_TYPE_Ally = "CHAT_TYPE_Ally";
inline constexpr std::string_view myChatType = "myChatType";
}  // namespace preference

inline constexpr size_t kLogLength = 21;      // texts kept in each event log
inline constexpr size_t kHeldMessages = 100;  // ordinary messages held until the chat panel and account exist

}  // namespace game::social
