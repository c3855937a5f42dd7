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
inline constexpr std::string_view OneChatBubble = "OneChatBubble";
inline constexpr std::string_view OneChatEmote = "OneChatEmote";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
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
inline constexpr std::string_view AddEmoticon = "AddEmoticon";
inline constexpr std::string_view SelectTab = "SelectTab";
inline constexpr std::string_view ClearAllyRows = "ClearAllyRows";
inline constexpr std::string_view RefreshBadge = "RefreshBadge";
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

// The chat panel's table, the Global int entries it writes, a row's own entries, the protocol panel's switch of
// the emoticon button.
inline constexpr std::string_view kChatGifTable = "ST_ChatGif";
inline constexpr std::string_view kUnreadPrivateCount = "UnreadPrivateCount";
inline constexpr std::string_view kUnreadAllyCount = "UnreadAllyCount";
inline constexpr std::string_view kRowRecord = "ChatRowRecord";
inline constexpr std::string_view kLineCount = "lineCount";
inline constexpr std::string_view kEmoticonsEnabled = "EmoticonsEnabled";
inline constexpr int32_t kSystem = 4;  // the chat panel's system channel (every type that is no other channel)

// Message keys of the chat panel and its rows.
namespace msg {
inline constexpr std::string_view kEmpty = "MSG_CHAT_EMPTY";
inline constexpr std::string_view kWorldLevel = "MSG_CHAT_WORLD_LEVEL";
inline constexpr std::string_view kFreeLow = "MSG_CHAT_FREE_LOW";
inline constexpr std::string_view kFreeMid = "MSG_CHAT_FREE_MID";
inline constexpr std::string_view kFreeHigh = "MSG_CHAT_FREE_HIGH";
inline constexpr std::string_view kFreeLeft = "MSG_CHAT_FREE_LEFT";
inline constexpr std::string_view kNoTarget = "MSG_CHAT_NO_TARGET";
inline constexpr std::string_view kWorldLocked = "MSG_CHAT_WORLD_LOCKED";
inline constexpr std::string_view kNoDiamonds = "MSG_CHAT_NO_DIAMONDS";
inline constexpr std::string_view kRechargeButton = "MSG_BUTTON_RECHARGE";
inline constexpr std::string_view kNoAlly = "MSG_CHAT_NO_ALLY";
inline constexpr std::string_view kAreaLocked = "MSG_CHAT_AREA_LOCKED";
inline constexpr std::string_view kAreaChannel = "MSG_CHAT_AREACHANNEL";  // followed by the area
inline constexpr std::string_view kNameFormat = "MSG_CHAT_NAME_FORMAT";
inline constexpr std::string_view kLineFormat = "MSG_CHAT_LINE_FORMAT";
inline constexpr std::string_view kAllyLineFormat = "MSG_CHAT_ALLY_LINE_FORMAT";
inline constexpr std::string_view kPrivateToFormat = "MSG_CHAT_PRIVATE_TO_FORMAT";
inline constexpr std::string_view kPrivateFromFormat = "MSG_CHAT_PRIVATE_FROM_FORMAT";
inline constexpr std::string_view kSystemNamedFormat = "MSG_CHAT_SYSTEM_NAMED_FORMAT";
inline constexpr std::string_view kSystemFormat = "MSG_CHAT_SYSTEM_FORMAT";
inline constexpr std::string_view kEmoteGap = "MSG_CHAT_EMOTE_GAP";
inline constexpr std::string_view kStripEmoteGap = "MSG_CHAT_STRIP_EMOTE_GAP";
inline constexpr std::string_view kToday = "MSG_CHAT_TODAY";
inline constexpr std::string_view kYesterday = "MSG_CHAT_YESTERDAY";
inline constexpr std::string_view kTwoDaysAgo = "MSG_CHAT_TWO_DAYS_AGO";
inline constexpr std::string_view kDaysAgo = "MSG_CHAT_DAYS_AGO";
}  // namespace msg

inline constexpr size_t kLogLength = 21;      // texts kept in each event log
inline constexpr size_t kHeldMessages = 100;  // ordinary messages held until the chat panel and account exist

}  // namespace game::social
