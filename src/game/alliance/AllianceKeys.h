// The alliance's names: templates, store entries, per-panel entries and message keys, one spelling each.
#pragma once

#include <string_view>

#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/GuideRules.h"

namespace game::alliance {

namespace field = rules::ally::field;
namespace account = rules::account;
namespace guide = rules::guide;

// The ranking kind of the alliance boss damage.
inline constexpr int32_t kBossDamageRanking = 12;
// The ranking kind of the alliances.
inline constexpr int32_t kAllyRanking = 5;
// The guide line the alliance main panel starts: the alliance guide entered at its tab step.
inline constexpr int32_t kAllianceGuideLine = 101;
// The level guide whose row points at the city's alliance entry: for a player without an alliance the list is
// what that entry opens.
inline constexpr int32_t kAllianceEntryGuideLine = 55;

namespace panel {
// Both the template name and the class name PanelAllyMain registers under. The qualified member
// names such as "PanelAllyMain.Refresh" are separate literals in AlliancePanels.cpp and do not
// follow a change of this value; there the bindings and the calls only have to agree with each
// other.
inline constexpr std::string_view PanelAllyMain = "PanelAllyMain";
// The main panel makes one of these for each member record, under its member grid and one a call,
// and keeps them by the member's player id.
inline constexpr std::string_view OneAllyMemberRow = "OneAllyMemberRow";
// The main panel hands each cell its activity id as the only argument of SetData: ids 2 to 4 are
// made without a condition, id 1 only when the server's mask has its bit.
inline constexpr std::string_view AllyActivityCell = "AllyActivityCell";
// On closing, the list passes this same string to MainCityPanel's "OnPanelClosed", so the city
// panel receives it as the key of what closed.
inline constexpr std::string_view PanelAllyList = "PanelAllyList";
inline constexpr std::string_view OneAllyRow = "OneAllyRow";
// Not a row of a list, whatever the name suggests: the list opens it as a pop-up and it holds the
// whole creation form.
inline constexpr std::string_view OneAllyFlagRow = "OneAllyFlagRow";
inline constexpr std::string_view PanelAllyApplications = "PanelAllyApplications";
inline constexpr std::string_view OneApplyRow = "OneApplyRow";
// Its SetData takes a title, a text and a mode, and the mode alone decides what its Ok button
// sends, so every opener has to pass the mode that fits its text.
inline constexpr std::string_view PanelAllyConfirm = "PanelAllyConfirm";
// Leave opens this one instead of PanelAllyConfirm when at most one member remains, and switches
// it to its second mode with a delayed call after opening.
inline constexpr std::string_view PanelTypedConfirm = "PanelTypedConfirm";
inline constexpr std::string_view PanelAllyPositionDialog = "PanelAllyPositionDialog";
// Whether this panel is open also steers the member rows: with it open a click on a row appoints
// the member to the chosen office, without it the click asks for the player's detail.
inline constexpr std::string_view PanelAllyOfficeChooser = "PanelAllyOfficeChooser";
inline constexpr std::string_view PanelAllyNoticeEdit = "PanelAllyNoticeEdit";
inline constexpr std::string_view PanelAllyRename = "PanelAllyRename";
inline constexpr std::string_view PanelAllyContactEdit = "PanelAllyContactEdit";
// The main panel's log button only sends the request for the logs; it does not open this panel
// itself.
inline constexpr std::string_view PanelAllyLogs = "PanelAllyLogs";
inline constexpr std::string_view OneAllyLogRow = "OneAllyLogRow";
inline constexpr std::string_view PanelAllyBoss = "PanelAllyBoss";
inline constexpr std::string_view OneAllyBossCheckbox = "OneAllyBossCheckbox";
inline constexpr std::string_view PanelAllyBossDamageReward = "PanelAllyBossDamageReward";
inline constexpr std::string_view OneAllyBossReward = "OneAllyBossReward";
inline constexpr std::string_view PanelAllySkill = "PanelAllySkill";
inline constexpr std::string_view PanelAllyQuest = "PanelAllyQuest";
inline constexpr std::string_view OneAllyQuestInfo = "OneAllyQuestInfo";
inline constexpr std::string_view PanelPlayerInfo = "PanelPlayerInfo";
// The constant and its string differ: the code says PanelPowerChange, the template is
// "PopupPowerChange". Search for both when tracing its use.
inline constexpr std::string_view PanelPowerChange = "PopupPowerChange";
// Issue 19's reward pop-up stands for the Parts' PopupRewards.
inline constexpr std::string_view PopupRewards = "PanelGetRewardsShow";
inline constexpr std::string_view PanelWeeklyEvents = "PanelWeeklyEvents";
inline constexpr std::string_view PanelAllServerHunt = "PanelAllServerHunt";
// Looked up by the alliance list and the main panel when they close; with no such panel open they
// close without telling anyone.
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr std::string_view PanelFormation = "PanelFormation";
// The item subsystem's reward cell (an item and its count) and its showcase.
inline constexpr std::string_view OneShowItemCell = "OneShowItemCell";
inline constexpr std::string_view PanelItemShow = "PanelItemShow";
inline constexpr std::string_view PanelStaticInfoC = "PanelStaticInfoC";
// The running guide is driven through this panel: "StartLine" with a line number begins a line and
// "NextTutorial" moves it on.
inline constexpr std::string_view TutorialGuide = "TutorialGuide";
inline constexpr std::string_view OneSkillIcon = "OneSkillIcon";
// ShopStartTab has to be stored before this panel is opened, as the main panel's OpenShop does
// with tab 3.
inline constexpr std::string_view PanelShop = "PanelShop";
inline constexpr std::string_view PanelKingElection = "PanelKingElection";
}  // namespace panel

// Global store entries.
namespace store {
// The main panel prefers this entry to the record it was given through SetData, which serves only
// as the fallback while the entry is missing.
inline constexpr std::string_view MyAlly = "AllyRecord";              // the subsystem's AllyRecord
inline constexpr std::string_view MyAllyMember = "AllyMemberRecord";  // the subsystem's AllyMemberRecord
// When this entry holds a group other than the one the main panel shows, the panel's Refresh takes
// the stored group and rebuilds its rows. The comparison is by object and not by content, so a
// changed member inside the same group does not cause a rebuild.
inline constexpr std::string_view MyAllyMembers = "MyAllyMembers";
// A member row stores its record here before it asks for the player's detail, and PanelAllyConfirm
// in mode 1 reads the player id back from it.
inline constexpr std::string_view SelectedAllyMember = "SelectedAllyMember";
// The office number a click on a member row appoints to. It is read twice, once for the
// confirmation text and once more when the appointment is confirmed.
inline constexpr std::string_view SelectedAllyOffice = "SelectedAllyOffice";
inline constexpr std::string_view AllyStartTab = "AllyStartTab";
// Written by the main panel's RefreshBadges: 1 when an application or any of the checked
// activities waits, 0 otherwise.
inline constexpr std::string_view AllyRedDot = "AllyRedDot";
inline constexpr std::string_view AllyBossCurrent = "AllyBossCurrent";
// The main panel takes the guide bits, the account's alliance id and the entry condition of the
// country war from this record.
inline constexpr std::string_view AccountRecord = "AccountRecord";
inline constexpr std::string_view ItemMap = "ItemMap";
// The server's opening record is the Global record (its "serverOpenTime", its "activityMask").
inline constexpr std::string_view ServerOpenInfo = protocol::store::GlobalRecord;
// Above 0 a guide is running; a missing entry reads as 0, which means none.
inline constexpr std::string_view GuideActive = "guideActive";
// Compared with kAllianceEntryGuideLine (55) when the alliance list is shown; it counts only while
// GuideActive is above 0.
inline constexpr std::string_view GuideLine = "tutorialLine";
// The fight the formation screen starts: the fight family's prepared flag, battle type and target list.
inline constexpr std::string_view BattleLaunchMode = "pendingTeamBattleFlag";
inline constexpr std::string_view BattleLaunchKind = "pendingTeamBattleType";
inline constexpr std::string_view BattleLaunchTarget = "pendingBattleTarget";
// The shop's opening tab.
inline constexpr std::string_view ShopStartTab = "shopOpenId";
// Per-panel entries.
inline constexpr std::string_view AllyView = "AllyView";
// The main panel writes this entry and AllyView twice, to its own store and to the global one, so
// both copies have to be changed together.
inline constexpr std::string_view AllyViewMembers = "AllyViewMembers";
// Holds a weak reference to the row and not the record it shows, so a reader has to allow for a
// row that is gone.
inline constexpr std::string_view SelectedAllyRow = "SelectedAllyRow";
inline constexpr std::string_view Claimable = "Claimable";
// The answer of the main panel's FindCityMember, which returns nothing itself: the caller reads
// the name here after the call, and an empty string means that nobody is posted there.
inline constexpr std::string_view FoundCityMember = "FoundCityMember";
}  // namespace store

// Image folders of the panels' pictures.
namespace folder {
// Passed to LoadPicture apart from the file name, for the banner and for the activity buttons.
inline constexpr std::string_view Ally = "Ally";
// The main panel's title strip comes from this folder, not from "Ally" like the pictures around
// it.
inline constexpr std::string_view ChapterImg = "ChapterImg";
}  // namespace folder
// The server's opened features: bit 18 of "activityMask" opens the first alliance activity.
inline constexpr std::string_view activityMask = "activityMask";
// Counted from 0, so the bit's value is 1 << 18 = 262144. A mask of 262144 shifted right by 18
// gives 1 and opens the activity; 262143, with all the lower bits set, gives 0.
inline constexpr int kFirstActivityBit = 18;

namespace table {
inline constexpr std::string_view ST_AllyBoss = "ST_AllyBoss";
inline constexpr std::string_view ST_AllyBossDamageReward = "ST_AllyBossDamageReward";
inline constexpr std::string_view ST_Battle = "ST_Battle";
inline constexpr std::string_view ST_Char = "ST_Char";
inline constexpr std::string_view ST_Exp = "ST_Exp";
inline constexpr std::string_view ST_Skill = "ST_Skill";
inline constexpr std::string_view ST_Item = "ST_Item";
}  // namespace table

namespace msg {
// A trailing underscore marks a prefix and not a whole key: position 5 gives
// "MSG_ALLY_POSITION_5". A std::string has to be made from the view before the number can be
// added, since a string_view has no + with a string here.
inline constexpr std::string_view MSG_ALLY_POSITION_ = "MSG_ALLY_POSITION_";  // + position 0..5
// Office 3 gives "MSG_ALLY_ZUOGUAN_3". The resulting text names the office in the confirmation and
// in the tip that the member already holds it.
inline constexpr std::string_view MSG_ALLY_ZUOGUAN_ = "MSG_ALLY_ZUOGUAN_";    // + office 1..12
inline constexpr std::string_view MSG_ALLY_CHANGED = "MSG_ALLY_CHANGED";
inline constexpr std::string_view MSG_ALLY_SETTINGS_SAVED = "MSG_ALLY_SETTINGS_SAVED";
inline constexpr std::string_view MSG_ALLY_TAKEOVER_DONE = "MSG_ALLY_TAKEOVER_DONE";
inline constexpr std::string_view MSG_ALLY_RECALL_DONE = "MSG_ALLY_RECALL_DONE";
inline constexpr std::string_view MSG_ALLY_SERVER = "MSG_ALLY_SERVER";  // "S{0} " before a name
// The tip for a member whose position may not manage the alliance, shared by the contact, notice
// and rename buttons and the switch for accepting applications.
inline constexpr std::string_view MSG_ALLY_NO_RIGHT = "MSG_ALLY_NO_RIGHT";
// This and the next one bound the name's length in characters, not bytes, as the creation panel
// checks it.
inline constexpr std::string_view MSG_ALLY_NAME_SHORT = "MSG_ALLY_NAME_SHORT";
inline constexpr std::string_view MSG_ALLY_NAME_LONG = "MSG_ALLY_NAME_LONG";
// The name is typed by the player, so it goes in with its markup escaped.
inline constexpr std::string_view MSG_ALLY_CREATE_CONFIRM = "MSG_ALLY_CREATE_CONFIRM";  // {0} the name
// The number is appended straight after this text, so the text itself has to bring any space
// wanted between them. The creation panel uses it for the banner's number and for the style's.
inline constexpr std::string_view MSG_ALLY_FLAG_NUMBER = "MSG_ALLY_FLAG_NUMBER";
// Chosen when bit 0 of the alliance's join flags is set; MSG_ALLY_AUTO_JOIN is chosen when it is
// clear.
inline constexpr std::string_view MSG_ALLY_NEEDS_APPROVAL = "MSG_ALLY_NEEDS_APPROVAL";
inline constexpr std::string_view MSG_ALLY_AUTO_JOIN = "MSG_ALLY_AUTO_JOIN";
// The button's caption while more than one member is listed and also the title of the leave
// dialog; with one or none the caption is MSG_ALLY_DISSOLVE.
inline constexpr std::string_view MSG_ALLY_LEAVE = "MSG_ALLY_LEAVE";
inline constexpr std::string_view MSG_ALLY_DISSOLVE = "MSG_ALLY_DISSOLVE";
inline constexpr std::string_view MSG_ALLY_LEAVE_TEXT = "MSG_ALLY_LEAVE_TEXT";
// Shown to a leader while the alliance has two or more members, in a dialog that has no Cancel and
// sends nothing.
inline constexpr std::string_view MSG_ALLY_LEADER_CANNOT_LEAVE = "MSG_ALLY_LEADER_CANNOT_LEAVE";
inline constexpr std::string_view MSG_ALLY_ONLINE = "MSG_ALLY_ONLINE";
// The refusal of a takeover: the leader's record says online, so no request is sent.
inline constexpr std::string_view MSG_ALLY_LEADER_ONLINE = "MSG_ALLY_LEADER_ONLINE";
inline constexpr std::string_view MSG_ALLY_LEVEL_NEEDED = "MSG_ALLY_LEVEL_NEEDED";
// Stands in the contact editor's notice field as a brown hint when the alliance has no inner
// notice yet.
inline constexpr std::string_view MSG_ALLY_NOTICE_EMPTY = "MSG_ALLY_NOTICE_EMPTY";
inline constexpr std::string_view MSG_ALLY_BOSS_NO_RANKING = "MSG_ALLY_BOSS_NO_RANKING";
inline constexpr std::string_view MSG_ALLY_QUEST_DONE_TODAY = "MSG_ALLY_QUEST_DONE_TODAY";
// The skills' detail.
inline constexpr std::string_view MSG_ALLY_SKILL_ADDTYPE_ = "MSG_ALLY_SKILL_ADDTYPE_";      // + the bonus kind
// The numbered placeholders are part of the contract with the translated text: a translation may
// move {0} but has to keep it, or the value is not shown.
inline constexpr std::string_view MSG_ALLY_SKILL_LEVEL_LINE = "MSG_ALLY_SKILL_LEVEL_LINE";  // {0} the level
inline constexpr std::string_view MSG_ALLY_SKILL_ALLY_LEVEL = "MSG_ALLY_SKILL_ALLY_LEVEL";  // {0} the alliance's
inline constexpr std::string_view MSG_ALLY_SKILL_NEED_PLAYER = "MSG_ALLY_SKILL_NEED_PLAYER";
inline constexpr std::string_view MSG_ALLY_SKILL_NEED_ALLY = "MSG_ALLY_SKILL_NEED_ALLY";
inline constexpr std::string_view MSG_ALLY_SKILL_MAX_TITLE = "MSG_ALLY_SKILL_MAX_TITLE";
// Two placeholders, filled in order: the items first, the coins second.
inline constexpr std::string_view MSG_ALLY_SKILL_MAX_CONFIRM = "MSG_ALLY_SKILL_MAX_CONFIRM";    // {0} items, {1} coins
inline constexpr std::string_view MSG_ALLY_SKILL_TRAIN_EFFECT = "MSG_ALLY_SKILL_TRAIN_EFFECT";  // the effect's file
inline constexpr std::string_view MSG_BOX_OK = "MSG_BOX_OK";
inline constexpr std::string_view MSG_BOX_CANCEL = "MSG_BOX_CANCEL";
// The quests.
inline constexpr std::string_view MSG_ALLY_QUEST_NAME = "MSG_ALLY_QUEST_NAME";          // {0} the quest's number
// Like the other texts with one placeholder, it is given a list with a single string, so numbers
// have to be turned into text before the call.
inline constexpr std::string_view MSG_ALLY_QUEST_PROGRESS = "MSG_ALLY_QUEST_PROGRESS";  // {0} its progress
inline constexpr std::string_view MSG_ALLY_QUEST_REFRESH_CONFIRM = "MSG_ALLY_QUEST_REFRESH_CONFIRM";  // {0} the price
inline constexpr std::string_view MSG_ALLY_QUEST_REMAINING = "MSG_ALLY_QUEST_REMAINING";  // {0} quests left today
// The editors and the activities page.
inline constexpr std::string_view MSG_ALLY_NOTICE_LONG = "MSG_ALLY_NOTICE_LONG";
inline constexpr std::string_view MSG_ALLY_OFFICE_HINT = "MSG_ALLY_OFFICE_HINT";  // {0} the chosen office
inline constexpr std::string_view MSG_ALLY_ACTIVITY_ = "MSG_ALLY_ACTIVITY_";      // + the activity 1..4
// The string breaks with the constant's name: it points at the quests' key for a feature that is
// not open, so changing that text changes both places.
inline constexpr std::string_view MSG_ALLY_NOT_OPEN = "MSG_QUEST_FEATURE_NOT_OPEN";
// The tip of the country war button, shown when the account record is missing or its value is 19
// or lower.
inline constexpr std::string_view MSG_ALLY_COUNTRY_WAR_LEVEL = "MSG_ALLY_COUNTRY_WAR_LEVEL";
}  // namespace msg

// The alliance war, bidding and patrol: their panels, store entries, tables and message keys.
namespace war {
// The names in this namespace are plain strings like those in panel, store and msg above, only
// grouped by feature; the kind of each has to be read from its group here.
inline constexpr std::string_view PanelAllyWarHome = "PanelAllyWarHome";
inline constexpr std::string_view PanelAllyWarBattlefield = "PanelAllyWarBattlefield";
inline constexpr std::string_view PopupAllyWarAreaInfo = "PopupAllyWarAreaInfo";
inline constexpr std::string_view OneAllyWarArea = "OneAllyWarArea";
inline constexpr std::string_view PopupAllyWarInfo = "PopupAllyWarInfo";
inline constexpr std::string_view PanelAllyWarHelp = "PanelAllyWarHelp";
inline constexpr std::string_view PopupHelpText = "PopupHelpText";
inline constexpr std::string_view OneAllyWarShopItem = "OneAllyWarShopItem";
inline constexpr std::string_view PanelBattleScene = "PanelBattleScene";
inline constexpr std::string_view PanelBattleLoading = "PanelBattleLoading";
inline constexpr std::string_view PanelBattleLoadingPvp = "PanelBattleLoadingPvp";
inline constexpr std::string_view PanelJingBiao = "PanelJingBiao";
inline constexpr std::string_view PanelAllyPatrol = "PanelAllyPatrol";
inline constexpr std::string_view PanelAllyPatrolRoutes = "PanelAllyPatrolRoutes";
inline constexpr std::string_view OneDiceRoll = "OneDiceRoll";
inline constexpr std::string_view OneAllyPatrolEntry = "OneAllyPatrolEntry";
inline constexpr std::string_view PopupAllyPatrolInfo = "PopupAllyPatrolInfo";
inline constexpr std::string_view PopupAllyDiceReward = "PopupAllyDiceReward";
inline constexpr std::string_view OneAllyEventAvatar = "OneAllyEventAvatar";
inline constexpr std::string_view PanelAllyQuiz = "PanelAllyQuiz";
inline constexpr std::string_view OneQuizOption = "OneQuizOption";
inline constexpr std::string_view PanelChat = "PanelChat";
// The constant's name and the template's differ: it stands for "OneChatMessage", not for a
// template called PanelMainChatBar.
inline constexpr std::string_view PanelMainChatBar = "OneChatMessage";
// The main panel's events page makes these once a slot and names them "City0", "City1" and so on,
// then finds them again by that name.
inline constexpr std::string_view OneAllyWarCity = "OneAllyWarCity";
inline constexpr std::string_view OneAllyWarActor = "OneAllyWarActor";
inline constexpr std::string_view OneAllyWarTeamIcon = "OneAllyWarTeamIcon";
inline constexpr std::string_view OneFieldPlayerPlate = "OneFieldPlayerPlate";
inline constexpr std::string_view PanelRanking = "PanelRanking";
inline constexpr std::string_view PanelJingBiaoLots = "PanelJingBiaoLots";
inline constexpr std::string_view OneJingBiaoLot = "OneJingBiaoLot";
inline constexpr std::string_view OneJingBiaoBidder = "OneJingBiaoBidder";
// The bid popup is the home screen's bid confirmation.
inline constexpr std::string_view PopupJingBiaoBid = "PopupBidConfirm";
// The timed notice is the weekly calendar's bidding notice.
inline constexpr std::string_view PopupTimedNotice = "OneTimedNotice";

// Global store entries.
inline constexpr std::string_view AllyWarAreas = "AllyWarAreas";
// This entry, AllyWarBattleArea and AllyWarCityArea are three separate ideas of an area: the
// current one, the one the formation joins and the one the office chooser posts to. Setting one
// leaves the others as they were.
inline constexpr std::string_view AllyWarCurrentArea = "AllyWarCurrentArea";
inline constexpr std::string_view AllyWarIsAttacker = "AllyWarIsAttacker";
inline constexpr std::string_view AllyEventMembers = "AllyEventMembers";
inline constexpr std::string_view AllyWarBattleArea = "AllyWarBattleArea";  // the area the formation joins
inline constexpr std::string_view AllyWarEndStage = "AllyWarEndStage";
inline constexpr std::string_view AllyWarCityArea = "AllyWarCityArea";  // the city the office chooser posts to
// Per-panel: the battlefield's end and a troop row's record.
inline constexpr std::string_view BattleWon = "BattleWon";
// The three Battle entries are per-panel, so a value set on one panel's store is not found through
// the global store.
inline constexpr std::string_view BattleEnded = "BattleEnded";
inline constexpr std::string_view BattleEndType = "BattleEndType";
inline constexpr std::string_view ActorRecord = "ActorRecord";
// The ranking's sort key and the side columns of its rows.
inline constexpr std::string_view SortName = "SortName";
// These three begin with a lower-case letter, and the case counts: keys are compared as written.
inline constexpr std::string_view allyName = "allyName";
inline constexpr std::string_view flagId = "flagId";
inline constexpr std::string_view flagStyle = "flagStyle";
// A ranking number of its own beside 5 and 12 above. The 255 that PanelAllyMain::ShowTab tests is
// a tab number written out there and has nothing to do with this constant.
inline constexpr int32_t kRankingType = 255;
// The field's pictures (image folder "AllyWar") and the activity marker's effect.
inline constexpr std::string_view AllyWarFolder = "AllyWar";
// Picture names keep their extension and leave out the folder, which is a constant of its own
// above.
inline constexpr std::string_view kFieldPicture = "AllyWarFieldBg20170414.jpg";
inline constexpr std::string_view kFieldCenterPicture = "AllyWarCenter.png";
// No extension here: this names an effect, not a picture file.
inline constexpr std::string_view kActivityEffect = "UI_huoyue";
// The bidding's pictures (image folder "JingBiao").
inline constexpr std::string_view JingBiaoFolder = "JingBiao";
inline constexpr std::string_view kPanelPicture = "jingbiaobg1.png";
inline constexpr std::string_view kLotsPagePicture = "jingbibg2.png";
// The running and the waiting lot's pictures differ only in the last digit, 1 for running and 2
// for waiting.
inline constexpr std::string_view kLotRunningPicture = "onejingbiaobg1.png";
inline constexpr std::string_view kLotWaitingPicture = "onejingbiaobg2.png";
// Members of the bidding's lot and bidder records.
inline constexpr std::string_view slot = "slot";
// Members of a record are found by string at run time, so the compiler catches a misspelt constant
// but not a misspelt value.
inline constexpr std::string_view lotType = "lotType";
inline constexpr std::string_view itemId = "itemId";
inline constexpr std::string_view itemCount = "itemCount";
inline constexpr std::string_view basePrice = "basePrice";
inline constexpr std::string_view buyerId = "buyerId";
inline constexpr std::string_view buyerAlly = "buyerAlly";
// Easily confused with basePrice, bidPrices and price: four different members, none of which
// stands in for another.
inline constexpr std::string_view buyerPrice = "buyerPrice";
inline constexpr std::string_view buyerVip = "buyerVip";
inline constexpr std::string_view buyerHead = "buyerHead";
inline constexpr std::string_view bidPrices = "bidPrices";
inline constexpr std::string_view sTime = "sTime";
inline constexpr std::string_view eTime = "eTime";
inline constexpr std::string_view buyerTime = "buyerTime";
inline constexpr std::string_view price = "price";
// Per-panel: an area node's record.
inline constexpr std::string_view AreaRecord = "AllyWarArea";

// Table names, kept here and not in the table namespace above because only the war, bidding and
// patrol group lists them.
inline constexpr std::string_view ST_AllyWar = "ST_AllyWar";
inline constexpr std::string_view ST_AllyHuoDongXunLuo = "ST_AllyHuoDongXunLuo";
inline constexpr std::string_view ST_AllyHuoDongAnswer = "ST_AllyHuoDongAnswer";

// The area needs its leading zero: area 7 makes "MSG_ALLYWAR_AREA_07", while "MSG_ALLYWAR_AREA_7"
// is a different key.
inline constexpr std::string_view MSG_ALLYWAR_AREA_ = "MSG_ALLYWAR_AREA_";              // + the area in two digits
inline constexpr std::string_view MSG_ALLYWAR_AREA_RESULT = "MSG_ALLYWAR_AREA_RESULT";  // {0} the area's name
inline constexpr std::string_view MSG_ALLYWAR_NEW_HOLDER = "MSG_ALLYWAR_NEW_HOLDER";    // {0} the holder's name
// Phases count from 0, so the three keys end in 0, 1 and 2; a number outside that range makes a
// key that is not in this set.
inline constexpr std::string_view MSG_ALLYWAR_PHASE_ = "MSG_ALLYWAR_PHASE_";            // + the phase 0..2
// The order matters: the area's name goes in first and its holder second, and swapping them gives
// a sentence that still reads but is wrong.
inline constexpr std::string_view MSG_ALLYWAR_HELD_NOTICE = "MSG_ALLYWAR_HELD_NOTICE";  // {0} the area, {1} its holder
inline constexpr std::string_view MSG_ALLYWAR_CLOSING_NOTICE = "MSG_ALLYWAR_CLOSING_NOTICE";
inline constexpr std::string_view MSG_ALLYWAR_DEFAULT_NOTICE = "MSG_ALLYWAR_DEFAULT_NOTICE";
inline constexpr std::string_view MSG_ALLYWAR_NOBODY = "MSG_ALLYWAR_NOBODY";
inline constexpr std::string_view MSG_ALLYWAR_CITY_TITLE = "MSG_ALLYWAR_CITY_TITLE";
inline constexpr std::string_view MSG_ALLYWAR_CITY_UNLOCK = "MSG_ALLYWAR_CITY_UNLOCK";  // {0} the alliance level
inline constexpr std::string_view MSG_ALLYWAR_CITY_RECALL = "MSG_ALLYWAR_CITY_RECALL";
inline constexpr std::string_view MSG_ALLYWAR_CITY_NOT_HELD = "MSG_ALLYWAR_CITY_NOT_HELD";
inline constexpr std::string_view MSG_ALLYWAR_CITY_NO_RIGHT = "MSG_ALLYWAR_CITY_NO_RIGHT";
inline constexpr std::string_view MSG_ALLYWAR_CITY_EMPTY = "MSG_ALLYWAR_CITY_EMPTY";
inline constexpr std::string_view MSG_ALLYWAR_LINE_COUNTDOWN = "MSG_ALLYWAR_LINE_COUNTDOWN";      // {0} seconds
inline constexpr std::string_view MSG_ALLYWAR_REVIVE_COUNTDOWN = "MSG_ALLYWAR_REVIVE_COUNTDOWN";  // {0} seconds
inline constexpr std::string_view MSG_ALLYWAR_LEAVE_CONFIRM = "MSG_ALLYWAR_LEAVE_CONFIRM";
// The suffix is not the end type: END_1 belongs to type 2 and END_2 to type 1. Building the key by
// appending the type would swap the two texts, so the choice has to be written out.
inline constexpr std::string_view MSG_ALLYWAR_END_1 = "MSG_ALLYWAR_END_1";  // end type 2: the hour is over
inline constexpr std::string_view MSG_ALLYWAR_END_2 = "MSG_ALLYWAR_END_2";  // end type 1: a side's strength ran out
inline constexpr std::string_view MSG_ALLYWAR_CONQUERED = "MSG_ALLYWAR_CONQUERED";  // {0} the area's name
inline constexpr std::string_view MSG_ALLYWAR_TO_SHOP = "MSG_ALLYWAR_TO_SHOP";
inline constexpr std::string_view MSG_JINGBIAO_PRICE = "MSG_JINGBIAO_PRICE";                // {0} the base price
inline constexpr std::string_view MSG_JINGBIAO_BIDDER_PRICE = "MSG_JINGBIAO_BIDDER_PRICE";  // {0} the top bid
inline constexpr std::string_view MSG_JINGBIAO_OPENS_AT = "MSG_JINGBIAO_OPENS_AT";          // {0} the closing time
inline constexpr std::string_view MSG_JINGBIAO_RUNNING = "MSG_JINGBIAO_RUNNING";
// Takes ready-made text and not a number of seconds: 125 seconds go in as "02:05".
inline constexpr std::string_view MSG_JINGBIAO_HOLD = "MSG_JINGBIAO_HOLD";  // {0} MM:SS
inline constexpr std::string_view MSG_JINGBIAO_NOT_OPEN = "MSG_JINGBIAO_NOT_OPEN";
inline constexpr std::string_view MSG_JINGBIAO_OUT_OF_WINDOW = "MSG_JINGBIAO_OUT_OF_WINDOW";
// The patrol's route columns and pictures (the routes' in image folder "BattleMap", the quiz board's in "Ally").
inline constexpr std::string_view BattleMapFolder = "BattleMap";
// The same string as folder::Ally, repeated so that this group is complete; a renamed folder has
// to be changed in both.
inline constexpr std::string_view AllyFolder = "Ally";
inline constexpr std::string_view kQuizBoardPicture = "AnswerBg.png";
// Members of the alliance-event member record.
inline constexpr std::string_view accountId = "accountId";
inline constexpr std::string_view nickName = "nickName";
inline constexpr std::string_view appearance = "appearance";
// The number that completes MSG_ALLY_HUODONG_ACCOUNT_TIPS_ is the tip, so the two belong together.
inline constexpr std::string_view tipId = "tipId";
inline constexpr std::string_view MSG_ALLY_PATROL_MONEY = "MSG_ALLY_PATROL_MONEY";            // {0} coins
inline constexpr std::string_view MSG_ALLY_PATROL_GOLD = "MSG_ALLY_PATROL_GOLD";              // {0} gold
// Two numbers in this order: what one cheer adds, then the most that can be reached.
inline constexpr std::string_view MSG_ALLY_PATROL_VALUE = "MSG_ALLY_PATROL_VALUE";            // {0} a cheer, {1} most
inline constexpr std::string_view MSG_ALLY_PATROL_CHEER_COST = "MSG_ALLY_PATROL_CHEER_COST";  // {0} gold
inline constexpr std::string_view MSG_ALLY_PATROL_TITLE_1 = "MSG_ALLY_PATROL_TITLE_1";
inline constexpr std::string_view MSG_ALLY_PATROL_HINT_1 = "MSG_ALLY_PATROL_HINT_1";
inline constexpr std::string_view MSG_ALLY_PATROL_PHASE_2 = "MSG_ALLY_PATROL_PHASE_2";  // {0} seconds of the march
inline constexpr std::string_view MSG_ALLY_PATROL_QUIZ = "MSG_ALLY_PATROL_QUIZ";
inline constexpr std::string_view MSG_ALLY_PATROL_TITLE_4 = "MSG_ALLY_PATROL_TITLE_4";
inline constexpr std::string_view MSG_ALLY_PATROL_HINT_4 = "MSG_ALLY_PATROL_HINT_4";
inline constexpr std::string_view MSG_ALLY_PATROL_END = "MSG_ALLY_PATROL_END";
inline constexpr std::string_view MSG_ALLY_PATROL_PHASE_OVER = "MSG_ALLY_PATROL_PHASE_OVER";
inline constexpr std::string_view MSG_ALLY_PATROL_NO_DIAMONDS = "MSG_ALLY_PATROL_NO_DIAMONDS";
inline constexpr std::string_view MSG_ALLY_PATROL_FULL = "MSG_ALLY_PATROL_FULL";
inline constexpr std::string_view MSG_ALLY_PATROL_CLOSE_CONFIRM = "MSG_ALLY_PATROL_CLOSE_CONFIRM";
inline constexpr std::string_view MSG_ALLY_PATROL_LEVEL = "MSG_ALLY_PATROL_LEVEL";  // {0} the alliance level
inline constexpr std::string_view MSG_ALLY_PATROL_LEVEL_LOW = "MSG_ALLY_PATROL_LEVEL_LOW";
inline constexpr std::string_view MSG_ALLY_PATROL_CHOOSE_ROUTE = "MSG_ALLY_PATROL_CHOOSE_ROUTE";
inline constexpr std::string_view MSG_ALLY_PATROL_SCORE = "MSG_ALLY_PATROL_SCORE";                    // {0} the score
// A prefix like the others that end in an underscore: tip 2 gives
// "MSG_ALLY_HUODONG_ACCOUNT_TIPS_2".
inline constexpr std::string_view MSG_ALLY_HUODONG_ACCOUNT_TIPS_ = "MSG_ALLY_HUODONG_ACCOUNT_TIPS_";  // + the tip
inline constexpr std::string_view MSG_ALLY_QUIZ_NUMBER = "MSG_ALLY_QUIZ_NUMBER";  // {0} the question's number
inline constexpr std::string_view MSG_ALLY_QUIZ_SUFFIX = "MSG_ALLY_QUIZ_SUFFIX";
inline constexpr std::string_view MSG_ALLY_QUIZ_RUNNING = "MSG_ALLY_QUIZ_RUNNING";
inline constexpr std::string_view MSG_ALLY_QUIZ_OVER = "MSG_ALLY_QUIZ_OVER";
inline constexpr std::string_view MSG_ALLY_QUIZ_CHOOSE = "MSG_ALLY_QUIZ_CHOOSE";
inline constexpr std::string_view MSG_ALLY_QUIZ_WRONG = "MSG_ALLY_QUIZ_WRONG";
inline constexpr std::string_view MSG_ALLY_QUIZ_RIGHT = "MSG_ALLY_QUIZ_RIGHT";  // {0} the score
inline constexpr std::string_view MSG_ALLY_QUIZ_ANSWERED = "MSG_ALLY_QUIZ_ANSWERED";
// Effect template names.
inline constexpr std::string_view MSG_ALLYWAR_JOIN_ARROW_EFFECT = "MSG_ALLYWAR_JOIN_ARROW_EFFECT";
// The key's text is the name of an effect template and not a sentence for the player, so a
// translation has to leave it as it is.
inline constexpr std::string_view MSG_ALLYWAR_WIN_EFFECT = "MSG_ALLYWAR_WIN_EFFECT";
inline constexpr std::string_view MSG_ALLYWAR_LOSE_EFFECT = "MSG_ALLYWAR_LOSE_EFFECT";
inline constexpr std::string_view MSG_ALLYWAR_HELD_EFFECT = "MSG_ALLYWAR_HELD_EFFECT";
inline constexpr std::string_view MSG_ALLYWAR_ATTACK_EFFECT = "MSG_ALLYWAR_ATTACK_EFFECT";
}  // namespace war

}  // namespace game::alliance
