// Store keys, reply members and panel names of the command protocol and the player-state sync; one spelling each.
#pragma once

#include <string_view>

namespace game::protocol {

// Object store of Global.
namespace store {
// Every key here has to match, character for character and in case, the name its value is stored
// under. A mismatch raises no error: readers pass a default, as OwnUid does with an empty Value
// for this key, and carry on with that default.
inline constexpr std::string_view AccountRecord = "AccountRecord";
inline constexpr std::string_view PartnerGroup = "PartnerGroup";
inline constexpr std::string_view PartnerMap = "PartnerMap";
inline constexpr std::string_view ItemGroup = "ItemGroup";
inline constexpr std::string_view ItemMap = "ItemMap";
inline constexpr std::string_view QuestHisGroup = "QuestHisGroup";
inline constexpr std::string_view ChapterGroup = "ChapterGroup";
inline constexpr std::string_view ChapterMap = "ChapterMap";
// Shares its subject with FriendMap below, but PvpProtocol looks friends up one at a time and
// reads just the map.
inline constexpr std::string_view FriendGroup = "FriendGroup";
// Looked up by player uid. PvpProtocol tries the uid as a 64-bit integer key first and then as
// decimal text, so 1001 and "1001" both find the same friend.
inline constexpr std::string_view FriendMap = "FriendMap";
inline constexpr std::string_view QuestRewardGroup = "QuestRewardGroup";
inline constexpr std::string_view QuestRewardMap = "QuestRewardMap";
inline constexpr std::string_view AllyRecord = "AllyRecord";
inline constexpr std::string_view AllyMemberRecord = "AllyMemberRecord";
inline constexpr std::string_view GlobalRecord = "GlobalRecord";
inline constexpr std::string_view HuoDongRecord = "HuoDongRecord";
inline constexpr std::string_view HuFuGroup = "HuFuGroup";
inline constexpr std::string_view HuFuMap = "HuFuMap";
inline constexpr std::string_view StoneGroup = "StoneGroup";
inline constexpr std::string_view StoneMap = "StoneMap";
inline constexpr std::string_view RelicGroup = "RelicGroup";
inline constexpr std::string_view RelicMap = "RelicMap";
inline constexpr std::string_view MailMap = "MailMap";
inline constexpr std::string_view AllyWarCurrentArea = "AllyWarCurrentArea";
inline constexpr std::string_view OtherPlayerTeams = "OtherPlayerTeams";
inline constexpr std::string_view OtherPlayerPartnerIds = "OtherPlayerPartnerIds";
inline constexpr std::string_view OtherPlayerPartnerStars = "OtherPlayerPartnerStars";
inline constexpr std::string_view OtherPlayerPartnerGrades = "OtherPlayerPartnerGrades";
inline constexpr std::string_view OtherPlayerPartnerGrowth = "OtherPlayerPartnerGrowth";
inline constexpr std::string_view OtherPlayerPartnerTitles = "OtherPlayerPartnerTitles";
inline constexpr std::string_view OtherPlayerRecord = "OtherPlayerRecord";
// Int store.
inline constexpr std::string_view LastShownLevel = "LastShownLevel";
// Three near names stay apart: this store key, the reply member LoginTime with a capital L, and
// the record field loginTime with a small one.
inline constexpr std::string_view LoginTimeReceived = "LoginTimeReceived";
inline constexpr std::string_view AllyRedDot = "AllyRedDot";
inline constexpr std::string_view FocusedPartnerId = "FocusedPartnerId";
inline constexpr std::string_view PveBattleNum = "PveBattleNum";
// The invitation handlers of PvpProtocol write this pair as well: an echoed invitation, an answer
// and an agreed duel set it, and a matching cancellation sets both halves to 0. Zero stands for no
// pair, which is why RequestPvpQuit tests for a value of at least 1.
inline constexpr std::string_view pvpSrcUid = "pvpSrcUid";  // the running fight's pair, set by the battle scene
// Written together with pvpSrcUid wherever PvpProtocol sets or clears it. Changing just one half
// would make CB_PvpInviteCancelled miss its comparison, because it matches both.
inline constexpr std::string_view pvpDesUid = "pvpDesUid";
// Bool store of ProcessNetwork's own behaviour.
inline constexpr std::string_view ShareEnabled = "ShareEnabled";
inline constexpr std::string_view GlobalRecordReady = "GlobalRecordReady";
// The general panels' "new" marks are shown (the server record's switch).
inline constexpr std::string_view newMarksEnabled = "newMarksEnabled";
inline constexpr std::string_view SoulUpgradeHint = "SoulUpgradeHint";
}  // namespace store

// Reply and request members.
namespace member {
// These names are looked up in, or written into, the command JSON, so each is part of the wire
// format. Renaming the constant is free, while changing its text has to go together with the
// server.
inline constexpr std::string_view ret = "ret";
inline constexpr std::string_view func = "func";
inline constexpr std::string_view subFunc = "subFunc";
inline constexpr std::string_view r = "r";
inline constexpr std::string_view NetObject = "NetObject";
// CB_ArenaInfo builds its list for the arena panel from the group under this member.
inline constexpr std::string_view NetGroup = "NetGroup";
inline constexpr std::string_view LoginTime = "LoginTime";
inline constexpr std::string_view msg = "msg";
inline constexpr std::string_view msgType = "msgType";
// The doubled t belongs to the key. Lookups compare the text exactly, so a tidied spelling would
// no longer find the member.
inline constexpr std::string_view hideWaitting = "hideWaitting";
// CB_ArenaEntryUpdate merges the record under this member before it asks the arena panel to
// refresh.
inline constexpr std::string_view player = "player";
inline constexpr std::string_view teams = "teams";
inline constexpr std::string_view partnerIds = "partnerIds";
inline constexpr std::string_view partnerShengXins = "partnerShengXins";
inline constexpr std::string_view partnerShengPins = "partnerShengPins";
inline constexpr std::string_view partnerChengZhangLvs = "partnerChengZhangLvs";
inline constexpr std::string_view partnerChengHaos = "partnerChengHaos";
inline constexpr std::string_view battleId = "battleId";
// PvpProtocol writes this member and the two uid members below as literals, so a change of text
// here has to be repeated there.
inline constexpr std::string_view battleType = "battleType";
inline constexpr std::string_view srcUID = "srcUID";
inline constexpr std::string_view desUID = "desUID";
inline constexpr std::string_view num = "num";
inline constexpr std::string_view seed = "seed";
inline constexpr std::string_view leftActors = "leftActors";
inline constexpr std::string_view rightActorCount = "rightActorCount";
inline constexpr std::string_view rightActors = "rightActors";
// CB_PvpResult stops after closing the waiting panel when a reply lacks this member. It also
// spells the name as a literal.
inline constexpr std::string_view resultInfo = "resultInfo";
inline constexpr std::string_view orderId = "orderId";
inline constexpr std::string_view data = "data";
inline constexpr std::string_view SN = "SN";
inline constexpr std::string_view wanZheDaHuiState = "wanZheDaHuiState";
inline constexpr std::string_view result = "result";
inline constexpr std::string_view item_id = "item_id";
inline constexpr std::string_view item_count = "item_count";
inline constexpr std::string_view items = "items";
inline constexpr std::string_view nums = "nums";
// A different key from rewardItems below, as reward_nums is from rewardNums. Both spellings are
// needed because a lookup under one does not find the other.
inline constexpr std::string_view reward_items = "reward_items";
inline constexpr std::string_view reward_nums = "reward_nums";
inline constexpr std::string_view atkCount = "atkCount";
inline constexpr std::string_view rewardItems = "rewardItems";
inline constexpr std::string_view rewardNums = "rewardNums";
inline constexpr std::string_view chapter_id = "chapter_id";
inline constexpr std::string_view chapter_type = "chapter_type";
inline constexpr std::string_view gift_pos = "gift_pos";
// Also a field of the friend records, from which the duel messages take the name they insert, and
// of the banner record StoreDuelOpponent builds.
inline constexpr std::string_view nickName = "nickName";
inline constexpr std::string_view actorId = "actorId";
inline constexpr std::string_view area = "area";
inline constexpr std::string_view partnerId = "partnerId";
inline constexpr std::string_view skillId = "skillId";
inline constexpr std::string_view modeType = "modeType";
inline constexpr std::string_view id = "id";
inline constexpr std::string_view day = "day";
}  // namespace member

// Record fields read or written by the sync.
namespace field {
// Fields live in records, members in replies. Some texts occur in both namespaces, such as
// partnerId, while others differ, such as chapter_id in a reply and chapterId in a record, so pick
// the constant by where the value is read.
inline constexpr std::string_view level = "level";
inline constexpr std::string_view leaderKind = "leaderKind";
inline constexpr std::string_view Mask = "Mask";
inline constexpr std::string_view switchBits = "switchBits";
inline constexpr std::string_view loginTime = "loginTime";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view lineup = "lineup";
inline constexpr std::string_view playerId = "playerId";
inline constexpr std::string_view partnerId = "partnerId";
inline constexpr std::string_view itemId = "itemId";
// Separate from seenCount and seen below; the three texts are distinct keys of a record.
inline constexpr std::string_view count = "count";
inline constexpr std::string_view seenCount = "seenCount";
inline constexpr std::string_view seen = "seen";
inline constexpr std::string_view chapterId = "chapterId";
inline constexpr std::string_view friendState = "friendState";
inline constexpr std::string_view questRewardId = "questRewardId";
inline constexpr std::string_view memberPlayerId = "memberPlayerId";
inline constexpr std::string_view mailId = "mailId";
inline constexpr std::string_view instanceId = "instanceId";
inline constexpr std::string_view removed = "removed";
inline constexpr std::string_view areaId = "areaId";
inline constexpr std::string_view tourneyState = "tourneyState";
}  // namespace field

// Panels named by the protocol core.
namespace panel {
// Panels are found by these texts alone. With a name the host does not know, its queries answer
// false and its calls do nothing in the default host, so a misspelling shows up as a panel that
// stays silent.
inline constexpr std::string_view PanelRanking = "PanelRanking";
// CB_RankedPlayerLineup hands its group to this card through ShowLineup, but only while the card
// is cached; it does not open the card itself.
inline constexpr std::string_view PopupInfoCard = "PopupInfoCard";
inline constexpr std::string_view PanelAllyMain = "PanelAllyMain";
inline constexpr std::string_view PanelChat = "PanelChat";
// PvpProtocol.cpp takes its arena panel name from the pvp namespace, so a change here does not
// reach that code.
inline constexpr std::string_view PanelArena = "PanelArena";
inline constexpr std::string_view PanelPlayerDetail = "PanelPlayerDetail";
inline constexpr std::string_view PanelPlayerInfo = "PanelPlayerInfo";
// Opened at z -5000 when a fight starts and the duel's own loading panel, PanelBattleLoadingPvp,
// is not cached.
inline constexpr std::string_view PanelBattleLoading = "PanelBattleLoading";
// PvpProtocol addresses the battle scene through kSceneTemplate of the battle keys and not through
// this constant.
inline constexpr std::string_view BattleServer = "BattleServer";
// Asked to redraw its friend badge whenever a duel invitation is stored or cleared, but only while
// it is shown.
inline constexpr std::string_view PanelMainLeft = "PanelMainLeft";
// The level-up summary; its owner names it so.
inline constexpr std::string_view PopupLevelUp = "PopupLevelUp";
// The campaign's announcement of a chapter just opened; its owner names it so.
inline constexpr std::string_view PanelNewChapterOpen = "PanelNewChapterOpen";
inline constexpr std::string_view PanelMyPlayerInfo = "PanelMyPlayerInfo";
inline constexpr std::string_view PanelPartnerMenu = "PanelPartnerMenu";
inline constexpr std::string_view PanelPartnerList = "PanelPartnerList";
inline constexpr std::string_view PanelBag = "PanelBag";
// The friends panel, owned by the social feature under this name.
inline constexpr std::string_view PanelFriends = "PanelFriends";
// The main screen's activity button bar.
inline constexpr std::string_view ActivityBarPanel = "ActivityBarPanel";
inline constexpr std::string_view PanelKingTournamentEntry = "PanelKingTournamentEntry";
}  // namespace panel

// Message keys and log texts.
inline constexpr std::string_view kMsgSendCommanError = "MSG_CB_SENDCOMMAN_ERROR";
// The tip of a stage result without its record (the key the name map resolves).
inline constexpr std::string_view kMsgPveResultMissing = "MSG_PVE_RESULT_MISSING";
// A sound name and not a message key, so it must not be passed to GetMsg like the two constants
// above.
inline constexpr std::string_view kSoundLevelUp = "St_huode";

}  // namespace game::protocol
