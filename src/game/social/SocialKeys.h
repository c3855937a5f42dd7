// Panel, member, store and message names of the social screens and the chat's client side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/protocol/CountryWarProtocol.h"
#include "game/rules/ChatRules.h"
#include "game/rules/CountryWarRules.h"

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

// The mailbox: its panels and row, the client's own members of a mail record, its message keys.
namespace mail {
inline constexpr std::string_view PanelMail = "PanelMail";
inline constexpr std::string_view PanelMailList = "PanelMailList";
inline constexpr std::string_view PanelMailDetail = "PanelMailDetail";
inline constexpr std::string_view ItemCell = "PanelItemShow";
inline constexpr std::string_view RowPrefix = "onemail";
inline constexpr std::string_view SortName = "SortName";
inline constexpr std::string_view markedForDelete = "markedForDelete";
inline constexpr std::string_view kCounter = "MSG_MAIL_COUNTER";
inline constexpr std::string_view kSender = "MSG_MAIL_SENDER";
inline constexpr std::string_view kSystemSender = "MSG_MAIL_SYSTEM_SENDER";
inline constexpr std::string_view kNothingSelected = "MSG_MAIL_NOTHING_SELECTED";
inline constexpr std::string_view kDeleteConfirm = "MSG_MAIL_DELETE_CONFIRM";
inline constexpr std::string_view kOk = "MSG_MAIL_OK";
}  // namespace mail

// The hall of fame: its panel, figure and rules popup, the entry's rank, its slots (ranks from 100 on take the
// slots from 12 on), its picture and pace.
namespace throne {
inline constexpr std::string_view PanelGloryThrone = "PanelGloryThrone";
inline constexpr std::string_view Figure = "OneThroneFigure";
inline constexpr std::string_view Rules = "PanelTitleTextPopup";  // titled with the rules button's caption
inline constexpr std::string_view MSG_GLORY_RULES = "MSG_GLORY_RULES";
inline constexpr std::string_view MSG_GLORY_RULES_TEXT = "MSG_GLORY_RULES_TEXT";
inline constexpr std::string_view Group = "RongYaoWangZuo";
inline constexpr std::string_view throneRank = "throneRank";
inline constexpr int32_t kFirstOuterRank = 100, kOuterRankShift = 88;
inline constexpr std::string_view kPictureGroup = "RongYaoWangZuo";
inline constexpr std::string_view kPicture = "RongYaoWangZuoBg20180324_1.jpg";
inline constexpr float kStep = 0.05f;
}  // namespace throne

// The log row: its record's figures and time, and the captions of the figures.
namespace logrow {
inline constexpr std::string_view OneLogRow = "OneLogRow";
inline constexpr std::string_view logValue1 = "logValue1";
inline constexpr std::string_view logValue2 = "logValue2";
inline constexpr std::string_view logValue3 = "logValue3";
inline constexpr std::string_view CreateTime = "CreateTime";
inline constexpr std::string_view kValue1 = "MSG_LOG_VALUE_1";
inline constexpr std::string_view kValue2 = "MSG_LOG_VALUE_2";
inline constexpr std::string_view kValue3 = "MSG_LOG_VALUE_3";
}  // namespace logrow

// The head chooser's cell and the entry of its behaviour's store that keeps its general.
namespace head {
inline constexpr std::string_view OneHeadChoiceCell = "OneHeadChoiceCell";
inline constexpr std::string_view PanelChangeHeadIcon = "PanelChangeHeadIcon";
inline constexpr std::string_view HeadChoiceGeneral = "HeadChoiceGeneral";
}  // namespace head

// Another player's popups and head cell: panels, the records' members, Global entries and message keys.
namespace player {
inline constexpr std::string_view PanelPlayerDetail = "PanelPlayerDetail";
inline constexpr std::string_view PanelPlayerInfo = "PanelPlayerInfo";
inline constexpr std::string_view OnePlayerHead = "OnePlayerHead";
inline constexpr std::string_view PopupInfoCard = "PopupInfoCard";
inline constexpr std::string_view AllyConfirm = "PanelAllyConfirm";
inline constexpr std::string_view TeamCell = "MainShortcutButton";
inline constexpr std::string_view detailUid = "detailUid";
inline constexpr std::string_view detailCamp = "detailCamp";
inline constexpr std::string_view detailTitle = "detailTitle";
inline constexpr std::string_view detailFigureA = "detailFigureA";
inline constexpr std::string_view detailFigureB = "detailFigureB";
inline constexpr std::string_view detailFigureC = "detailFigureC";
inline constexpr std::string_view detailFigureD = "detailFigureD";
inline constexpr std::string_view detailLevel = "detailLevel";
inline constexpr std::string_view detailHead = "detailHead";
inline constexpr std::string_view detailVip = "detailVip";
inline constexpr std::string_view detailTitleId = "detailTitleId";
inline constexpr std::string_view detailTextA = "detailTextA";
inline constexpr std::string_view detailTextB = "detailTextB";
inline constexpr std::string_view vipLevel = "vipLevel";
inline constexpr std::string_view camp = "camp";
inline constexpr std::string_view power = "power";
inline constexpr std::string_view uid = "uid";
inline constexpr std::string_view shownLevel = "shownLevel";
inline constexpr std::string_view shownValue = "shownValue";
inline constexpr std::string_view shownGroupName = "shownGroupName";
inline constexpr std::string_view teamIds = "teamIds";
inline constexpr std::string_view teamPartnerId = "partnerId";  // a team record's general (the generals' name)
inline constexpr std::string_view headVip = "headVip";
inline constexpr std::string_view headCellIcon = "headCellIcon";
inline constexpr std::string_view PlayerDetailOpen = "PlayerDetailOpen";
inline constexpr std::string_view PlayerInfoOpen = "PlayerInfoOpen";
inline constexpr std::string_view PlayerDetailExtraMode = "PlayerDetailExtraMode";
inline constexpr std::string_view SelectedAllyMember = "SelectedAllyMember";
inline constexpr std::string_view MyAllyMember = "AllyMemberRecord";
inline constexpr std::string_view kDetailLevel = "MSG_PLAYERDETAIL_LEVEL";
inline constexpr std::string_view kInfoLevel = "MSG_PLAYERINFO_LEVEL";
inline constexpr std::string_view kInfoValue = "MSG_PLAYERINFO_VALUE";
inline constexpr std::string_view kInfoPower = "MSG_PLAYERINFO_POWER";
inline constexpr std::string_view kInfoGroup = "MSG_PLAYERINFO_GROUP";
inline constexpr std::string_view kNoRight = "MSG_ALLY_NO_RIGHT";
inline constexpr std::string_view kNotAllowed = "MSG_ALLY_NOT_ALLOWED";
inline constexpr std::string_view kAlreadySecond = "MSG_ALLY_ALREADY_SECOND";
inline constexpr std::string_view kAlready = "MSG_ALLY_ALREADY";
inline constexpr std::string_view kKickNoRight = "MSG_ALLY_KICK_NO_RIGHT";
inline constexpr std::string_view kKickSelf = "MSG_ALLY_KICK_SELF";
inline constexpr std::string_view kKickHigher = "MSG_ALLY_KICK_HIGHER";
inline constexpr std::string_view kKickTitle = "MSG_ALLY_KICK_TITLE";
inline constexpr std::string_view kKickText = "MSG_ALLY_KICK_TEXT";
inline constexpr std::string_view kAppointText = "MSG_ALLY_APPOINT_TEXT";
inline constexpr std::string_view kPositionPrefix = "MSG_ALLY_POSITION_";
inline constexpr int64_t kFirstRobotId = 100000000;  // shown players from here on are robots: no friend, no chat
}  // namespace player
// The rankings: panels, the entry's members, the tabs and message keys.
namespace ranking {
inline constexpr std::string_view PanelRanking = "PanelRanking";
inline constexpr std::string_view OneRankInfo = "OneRankInfo";
inline constexpr std::string_view OneRankRow = "OneRankRow";
inline constexpr std::string_view PopupInfoCard = "PopupInfoCard";
inline constexpr std::string_view playerId = "playerId";
inline constexpr std::string_view side = "side";
inline constexpr std::string_view level = "level";
inline constexpr std::string_view vipLevel = "vipLevel";
inline constexpr std::string_view serverNo = "serverNo";
inline constexpr std::string_view playerName = "playerName";
inline constexpr std::string_view allyName = "allyName";
inline constexpr std::string_view titleValue = "titleValue";
inline constexpr std::string_view badgeLevel = "badgeLevel";
inline constexpr std::string_view vipBadge = "vipBadge";
inline constexpr std::string_view figure = "figure";
inline constexpr std::string_view rankValue = "rankValue";
inline constexpr std::string_view arenaValue = "arenaValue";
inline constexpr std::string_view flagId = "flagId";
inline constexpr std::string_view allyId = "allyId";
inline constexpr std::string_view partnerId = "partnerId";
inline constexpr std::string_view partnerStar = "partnerStar";
inline constexpr std::string_view partnerGrade = "partnerGrade";
inline constexpr std::string_view partnerLevel = "partnerLevel";
inline constexpr std::string_view GeneralCell = "MainShortcutButton";
inline constexpr std::string_view ST_Char = "ST_Char";  // its "speed" column, summed over the line-up
// The country war's rankings (15, 16) read the open field's base records, by the entry's side, under the
// field's own names.
inline constexpr std::string_view PanelCountryWarField = protocol::countrywar::PanelCountryWarField;
inline constexpr std::string_view eastBaseRecord = protocol::countrywar::eastBaseRecord;
inline constexpr std::string_view westBaseRecord = protocol::countrywar::westBaseRecord;
inline constexpr std::string_view baseValueMax = rules::countrywar::field::baseValueMax;
inline constexpr std::string_view baseValueUnit = rules::countrywar::field::baseValueUnit;
inline constexpr int kCellDepthLift = 70;  // over the row (its widgets at 67..71)
inline constexpr int32_t kMaxRows = 2000;
inline constexpr float kRowHeight = 115;
// The tabs of the template, their objects and members.
inline constexpr int32_t kTabTypes[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 15, 16, 22, 255};
inline constexpr std::string_view kTabPaths[] = {
    "Tabs/T1",      "Tabs/T2",          "Tabs/T3",          "Tabs/T4",           "Tabs/T5",
    "Tabs/T7",      "ChallengeTabs/T8", "ChallengeTabs/T9", "ChallengeTabs/T10", "ChallengeTabs/T11",
    "SideTabs/T15", "SideTabs/T16",     "OwnTabs22/T22",    "OwnTabs255/T255"};
inline constexpr std::string_view kTabMembers[] = {"OnTab1",  "OnTab2",  "OnTab3",  "OnTab4",  "OnTab5",
                                                   "OnTab7",  "OnTab8",  "OnTab9",  "OnTab10", "OnTab11",
                                                   "OnTab15", "OnTab16", "OnTab22", "OnTab255"};
// The tab groups a first fill shows by its type; other types show the main group.
struct TabGroup {
  int32_t first, last;
  std::string_view path;
};
inline constexpr std::string_view kMainTabs = "Tabs";
inline constexpr TabGroup kTabGroups[] = {
    {8, 11, "ChallengeTabs"}, {15, 16, "SideTabs"}, {22, 22, "OwnTabs22"}, {255, 255, "OwnTabs255"}};
inline constexpr std::string_view kServerPrefix = "MSG_RANK_SERVER";
inline constexpr std::string_view kChallengePrefix = "MSG_RANK_TIAOZHANG_TYPE_";
inline constexpr std::string_view kTipPrefix = "MSG_WANZHEDAHUI_TIPS_TOP_";
inline constexpr std::string_view kHeadingPrefix = "MSG_RANK_HEAD_";  // + type + "_" + column
inline constexpr std::string_view kWest = "MSG_CAMP_WEST";
inline constexpr std::string_view kEast = "MSG_CAMP_EAST";
inline constexpr std::string_view kNotRanked = "MSG_RANK_NOT_RANKED";
inline constexpr std::string_view kLoadMore = "MSG_RANK_LOAD_MORE";
inline constexpr std::string_view kNoAlly = "MSG_RANK_NO_ALLY";
inline constexpr std::string_view kOwnName = "MSG_RANK_OWN_NAME";
inline constexpr std::string_view kRowCaption = "MSG_RANK_ROW_CAPTION";
inline constexpr std::string_view kRowFigure = "MSG_RANK_ROW_FIGURE";
}  // namespace ranking
// The info cards: panels, the fields each view reads (by the names their records' owners give them), the widgets
// and the message keys.
namespace infocard {
inline constexpr std::string_view PopupInfoCard = "PopupInfoCard";
inline constexpr std::string_view PopupPlayerCard = "PopupPlayerCard";
inline constexpr std::string_view PanelAllyWarBattlefield = "PanelAllyWarBattlefield";
// A player of the rank lists and of the detail reply.
inline constexpr std::string_view camp = "camp";
inline constexpr std::string_view cardServerId = "cardServerId";
inline constexpr std::string_view nickName = "nickName";
inline constexpr std::string_view cardAllyName = "cardAllyName";
inline constexpr std::string_view cardTitleName = "cardTitleName";
inline constexpr std::string_view cardBattlePower = "cardBattlePower";
inline constexpr std::string_view power = "power";
inline constexpr std::string_view cardFigureA = "cardFigureA";
inline constexpr std::string_view cardFigureB = "cardFigureB";
inline constexpr std::string_view cardFigureC = "cardFigureC";
inline constexpr std::string_view cardDeclaration = "cardDeclaration";
inline constexpr std::string_view appearance = "appearance";
inline constexpr std::string_view cardVip = "cardVip";
inline constexpr std::string_view cardVipBadge = "cardVipBadge";
inline constexpr std::string_view uid = "uid";
inline constexpr std::string_view lineupIds = "lineupIds";
inline constexpr std::string_view generalTypeId = "generalTypeId";
// An alliance of the info reply.
inline constexpr std::string_view allyFlagIcon = "allyFlagIcon";
inline constexpr std::string_view allyPlayerName = "playerName";
inline constexpr std::string_view cardSecondName = "cardSecondName";
inline constexpr std::string_view allyNotice = "allyNotice";
// A player of the ranked season, as the season names its fields.
inline constexpr std::string_view rankedServer = "serverNumber";
inline constexpr std::string_view rankedCharId = "uid";
inline constexpr std::string_view rankedLevel = "LV";
inline constexpr std::string_view rankedVip = "vip";
inline constexpr std::string_view rankedHead = "headIcon";
inline constexpr std::string_view rankedValues = "values";  // its map of numbered values
inline constexpr std::string_view rankedScore = "80";       // the ranked score's entry in that map
inline constexpr std::string_view kLineupRequest = "RequestServerPlayerLineup";
// A tournament's player and participant, as the tournaments name their fields.
inline constexpr std::string_view level = "level";
inline constexpr std::string_view vipLevel = "vipLevel";
inline constexpr std::string_view tourneyAllyName = "allianceName";
inline constexpr std::string_view tourneyHead = "headCode";
inline constexpr std::string_view participantCharId = "uid";
inline constexpr std::string_view participantDetail = "playerDetail1";
inline constexpr std::string_view participantTeams = "teams";
inline constexpr std::string_view kWinTeamsPrefix = "winteams";
// The tower's recommended line-up.
inline constexpr std::string_view cardGeneralIds = "cardGeneralIds";
inline constexpr std::string_view cardGeneralLevels = "cardGeneralLevels";
inline constexpr std::string_view cardGeneralStars = "cardGeneralStars";
inline constexpr std::string_view cardGeneralQualities = "cardGeneralQualities";
inline constexpr std::string_view kFloorEntry = "26";  // the account's values: the tower's current floor
// Widgets.
inline constexpr std::string_view kPlayerView = "PlayerView", kLineupView = "LineupView", kRankedView = "RankedView";
inline constexpr std::string_view kSide = "Side", kSideText = "SideText", kHead = "Head", kName = "Name",
                                  kRank = "Rank";
inline constexpr std::string_view kAllyLine = "PlayerView/AllyLine", kNameLine = "PlayerView/NameLine",
                                  kFigureA = "PlayerView/FigureA", kFigureB = "PlayerView/FigureB",
                                  kFigureC = "PlayerView/FigureC", kDeclaration = "PlayerView/Declaration";
inline constexpr std::string_view kBattlePower = "LineupView/BattlePower", kPower = "LineupView/Power",
                                  kAlliance = "LineupView/Alliance", kVip = "LineupView/Vip",
                                  kBadge = "LineupView/Badge", kOther = "LineupView/Other",
                                  kGrid = "LineupView/LineupBar/Lineup", kFriendButton = "LineupView/AddFriendButton";
inline constexpr std::string_view kServerLine = "RankedView/Server", kTitleText = "RankedView/TitleText";
// The ranked title's picture: the prefix, the title number and ".png", of the image package "PaiWeiSai".
inline constexpr std::string_view kTitleImageFolder = "PaiWeiSai", kTitleImagePrefix = "PaiWeiSaiCenterIconNew";
inline constexpr std::string_view kCell = "MainShortcutButton";
// The player card's widgets.
inline constexpr std::string_view kLevel = "Level", kFloor = "Floor", kVipUnits = "Vip/Units", kVipTens = "Vip/Tens",
                                  kCardGrid = "Generals";
// Message keys.
inline constexpr std::string_view kServer = "MSG_RANK_SERVER";
inline constexpr std::string_view kRankFormat = "MSG_INFO_CARD_RANK";
inline constexpr std::string_view kNameFormat = "MSG_INFO_CARD_NAME";
inline constexpr std::string_view kPowerFormat = "MSG_INFO_CARD_POWER";
inline constexpr std::string_view kIdFormat = "MSG_INFO_CARD_ID";
inline constexpr std::string_view kFigureFormat = "MSG_INFO_CARD_FIGURE";
inline constexpr std::string_view kBattlePowerFormat = "MSG_INFO_CARD_BATTLE_POWER";
inline constexpr std::string_view kAllianceFormat = "MSG_INFO_CARD_ALLIANCE";
inline constexpr std::string_view kNoAlliance = "MSG_RANK_NO_ALLY";
inline constexpr std::string_view kDefaultDeclaration = "MSG_INFO_CARD_NO_DECLARATION";
inline constexpr std::string_view kDefaultNotice = "MSG_INFO_CARD_NO_NOTICE";
inline constexpr std::string_view kTitleFormat = "MSG_INFO_CARD_TITLE_FORMAT";
inline constexpr std::string_view kTitleName = "MSG_PAIWEISAI_TITLE_NAME";
inline constexpr std::string_view kTitleRoman = "MSG_PAIWEISAI_TITLE_ROMAN";
inline constexpr int64_t kFirstRobotId = 100000000;
}  // namespace infocard
// Another player's general: the Global entries its opener writes, the general record's fields, the table's columns
// and the panel's widgets.
namespace otherpartner {
inline constexpr std::string_view PanelOtherPartnerDetail = "PanelOtherPartnerDetail";
inline constexpr std::string_view SelectedOtherPartnerId = "SelectedOtherPartnerId";
inline constexpr std::string_view OtherPlayerRecord = "OtherPlayerRecord";
inline constexpr std::string_view OtherPlayerPartners = "OtherPlayerPartners";
inline constexpr std::string_view OtherPlayerLineupIds = "OtherPlayerLineupIds";
inline constexpr std::string_view OtherPlayerLineupValues = "OtherPlayerLineupValues";
inline constexpr std::string_view OtherPartnerDetailOpen = "OtherPartnerDetailOpen";
inline constexpr std::string_view generalTypeId = "generalTypeId";
inline constexpr std::string_view quality = "quality";
inline constexpr std::string_view star = "star";
inline constexpr std::string_view power = "power";
inline constexpr std::string_view partnerStatRows = "partnerStatRows";
inline constexpr std::string_view relationStates = "relationStates";
inline constexpr std::string_view equipIds = "equipIds";
inline constexpr std::string_view gearIds = "gearIds";
inline constexpr std::string_view gearValues = "gearValues";
inline constexpr std::string_view modelKind = "modelKind";
inline constexpr std::string_view modelVariant = "modelVariant";
inline constexpr std::string_view leaderSex = "leaderSex";
inline constexpr std::string_view playerName = "nickName";  // the other player's name on the leader general
inline constexpr std::string_view ST_Char = "ST_Char";
inline constexpr int32_t kStatRows = 11, kRelations = 6, kStars = 7, kPowerDigits = 10, kSkillRows = 6;
inline constexpr std::string_view kDefaultActor = "mob_027_a.P";
inline constexpr std::string_view kIdle = "relex";
inline constexpr int kModelDepth = 40;  // above the panel's backgrounds, below its labels
inline constexpr std::string_view OtherPlayerSkins = "OtherPlayerSkins";  // the player's skin map
inline constexpr std::string_view headCode = "headCode";                  // its skin in the hundred-millions
inline constexpr std::string_view kSkillRow = "OneSkillInfo";
// The second list: the martial-soul row, one cell a slot with the slot's book (no held count).
inline constexpr std::string_view kSoulCell = "OneSoulSkillCell";
inline constexpr std::string_view extraValues = "extraValues";  // the general's numbered values: its soul skills
inline constexpr int32_t kSoulRows = 8;
inline constexpr float kSoulCellScale = 0.6f;
// The general's relations in full, opened with its table id.
inline constexpr std::string_view kRelationsPopup = "PanelPartnerRelations";
inline constexpr std::string_view kItemCell = "PanelItemShow";
// The view explained: a titled text over the pop-up root.
inline constexpr std::string_view kHelpPopup = "PanelTitleTextPopup";
inline constexpr std::string_view MSG_OTHER_GENERAL_HELP_TITLE = "MSG_OTHER_GENERAL_HELP_TITLE";
inline constexpr std::string_view MSG_OTHER_GENERAL_HELP = "MSG_OTHER_GENERAL_HELP";
}  // namespace otherpartner
inline constexpr int32_t kPrivateTab = 3;  // the chat panel's private channel

inline constexpr size_t kLogLength = 21;      // texts kept in each event log
inline constexpr size_t kHeldMessages = 100;  // ordinary messages held until the chat panel and account exist

}  // namespace game::social
