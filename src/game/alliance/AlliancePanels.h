// The alliance's panel classes, registered by name for their templates.
#pragma once

namespace game::alliance {

// PanelAllyList, OneAllyRow, OneAllyFlagRow, PanelAllyMain, OneAllyMemberRow, PanelAllyApplications, OneApplyRow,
// PanelAllyConfirm, PanelAllyContactEdit, PanelAllyLogs and OneAllyLogRow.
void RegisterAlliancePanels();
// PanelAllyBoss, OneAllyBossCheckbox, PanelAllyBossDamageReward and OneAllyBossReward.
void RegisterAllianceBossPanels();
// PanelAllySkill, PanelAllyQuest and OneAllyQuestInfo.
void RegisterAllianceActivityPanels();
// PanelAllyNoticeEdit, PanelAllyRename, PanelAllyOfficeChooser and AllyActivityCell.
void RegisterAllianceEditorPanels();
// PanelAllyWarHome, OneAllyWarArea, PopupAllyWarAreaInfo, OneAllyWarShopItem, OneAllyWarCity and PopupAllyWarInfo.
void RegisterAllianceWarPanels();
// PanelAllyWarBattlefield, OneAllyWarActor, OneAllyWarTeamIcon and OneFieldPlayerPlate.
void RegisterAllianceBattlefieldPanels();
// PanelJingBiao, PanelJingBiaoLots, OneJingBiaoLot and OneJingBiaoBidder.
void RegisterAllianceBiddingPanels();
// PanelAllyPatrolRoutes, OneAllyPatrolEntry, PanelAllyPatrol, OneAllyEventAvatar, PopupAllyPatrolInfo, OneDiceRoll,
// PopupAllyDiceReward, PanelAllyQuiz and OneQuizOption.
void RegisterAlliancePatrolPanels();

}  // namespace game::alliance
