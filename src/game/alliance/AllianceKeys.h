// The alliance's names: templates, store entries, per-panel entries and message keys, one spelling each.
#pragma once

#include <string_view>

#include "game/rules/AllianceRules.h"

namespace game::alliance {

namespace field = rules::ally::field;

namespace panel {
inline constexpr std::string_view PanelAllyMain = "PanelAllyMain";
inline constexpr std::string_view OneAllyMemberRow = "OneAllyMemberRow";
inline constexpr std::string_view AllyActivityCell = "AllyActivityCell";
inline constexpr std::string_view PanelAllyList = "PanelAllyList";
inline constexpr std::string_view OneAllyRow = "OneAllyRow";
inline constexpr std::string_view OneAllyFlagRow = "OneAllyFlagRow";
inline constexpr std::string_view PanelAllyApplications = "PanelAllyApplications";
inline constexpr std::string_view OneApplyRow = "OneApplyRow";
inline constexpr std::string_view PanelAllyConfirm = "PanelAllyConfirm";
inline constexpr std::string_view PanelTypedConfirm = "PanelTypedConfirm";
inline constexpr std::string_view PanelAllyPositionDialog = "PanelAllyPositionDialog";
inline constexpr std::string_view PanelAllyOfficeChooser = "PanelAllyOfficeChooser";
inline constexpr std::string_view PanelAllyNoticeEdit = "PanelAllyNoticeEdit";
inline constexpr std::string_view PanelAllyRename = "PanelAllyRename";
inline constexpr std::string_view PanelAllyContactEdit = "PanelAllyContactEdit";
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
inline constexpr std::string_view PanelPowerChange = "PanelPowerChange";
// Issue 19's reward pop-up stands for the Parts' PopupRewards.
inline constexpr std::string_view PopupRewards = "PanelGetRewardsShow";
inline constexpr std::string_view PanelWeeklyEvents = "PanelWeeklyEvents";
inline constexpr std::string_view PanelAllServerHunt = "PanelAllServerHunt";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
}  // namespace panel

// Global store entries.
namespace store {
inline constexpr std::string_view MyAlly = "AllyRecord";              // the subsystem's AllyRecord
inline constexpr std::string_view MyAllyMember = "AllyMemberRecord";  // the subsystem's AllyMemberRecord
inline constexpr std::string_view MyAllyMembers = "MyAllyMembers";
inline constexpr std::string_view SelectedAllyMember = "SelectedAllyMember";
inline constexpr std::string_view SelectedAllyOffice = "SelectedAllyOffice";
inline constexpr std::string_view AllyStartTab = "AllyStartTab";
inline constexpr std::string_view AllyRedDot = "AllyRedDot";
inline constexpr std::string_view AllyBossCurrent = "AllyBossCurrent";
// Per-panel entries.
inline constexpr std::string_view AllyView = "AllyView";
inline constexpr std::string_view AllyViewMembers = "AllyViewMembers";
inline constexpr std::string_view SelectedAllyRow = "SelectedAllyRow";
}  // namespace store

namespace msg {
inline constexpr std::string_view MSG_ALLY_POSITION_ = "MSG_ALLY_POSITION_";  // + position 0..5
inline constexpr std::string_view MSG_ALLY_ZUOGUAN_ = "MSG_ALLY_ZUOGUAN_";    // + office 1..12
inline constexpr std::string_view MSG_ALLY_CHANGED = "MSG_ALLY_CHANGED";
inline constexpr std::string_view MSG_ALLY_SETTINGS_SAVED = "MSG_ALLY_SETTINGS_SAVED";
inline constexpr std::string_view MSG_ALLY_TAKEOVER_DONE = "MSG_ALLY_TAKEOVER_DONE";
inline constexpr std::string_view MSG_ALLY_SERVER = "MSG_ALLY_SERVER";  // "S{0} " before a name
inline constexpr std::string_view MSG_ALLY_NO_RIGHT = "MSG_ALLY_NO_RIGHT";
inline constexpr std::string_view MSG_ALLY_NAME_SHORT = "MSG_ALLY_NAME_SHORT";
inline constexpr std::string_view MSG_ALLY_NAME_LONG = "MSG_ALLY_NAME_LONG";
inline constexpr std::string_view MSG_ALLY_CREATE_CONFIRM = "MSG_ALLY_CREATE_CONFIRM";  // {0} the name
inline constexpr std::string_view MSG_ALLY_FLAG_NUMBER = "MSG_ALLY_FLAG_NUMBER";
inline constexpr std::string_view MSG_ALLY_NEEDS_APPROVAL = "MSG_ALLY_NEEDS_APPROVAL";
inline constexpr std::string_view MSG_ALLY_AUTO_JOIN = "MSG_ALLY_AUTO_JOIN";
inline constexpr std::string_view MSG_ALLY_LEAVE = "MSG_ALLY_LEAVE";
inline constexpr std::string_view MSG_ALLY_DISSOLVE = "MSG_ALLY_DISSOLVE";
inline constexpr std::string_view MSG_ALLY_LEAVE_TEXT = "MSG_ALLY_LEAVE_TEXT";
inline constexpr std::string_view MSG_ALLY_LEADER_CANNOT_LEAVE = "MSG_ALLY_LEADER_CANNOT_LEAVE";
inline constexpr std::string_view MSG_ALLY_ONLINE = "MSG_ALLY_ONLINE";
inline constexpr std::string_view MSG_ALLY_LEADER_ONLINE = "MSG_ALLY_LEADER_ONLINE";
inline constexpr std::string_view MSG_ALLY_LEVEL_NEEDED = "MSG_ALLY_LEVEL_NEEDED";
inline constexpr std::string_view MSG_ALLY_NOTICE_EMPTY = "MSG_ALLY_NOTICE_EMPTY";
inline constexpr std::string_view MSG_ALLY_BOSS_NO_RANKING = "MSG_ALLY_BOSS_NO_RANKING";
inline constexpr std::string_view MSG_ALLY_QUEST_DONE_TODAY = "MSG_ALLY_QUEST_DONE_TODAY";
}  // namespace msg

}  // namespace game::alliance
