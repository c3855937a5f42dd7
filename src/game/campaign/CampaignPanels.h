// The campaign's native panel classes, registered by class name (each file declares its classes' members beside
// them with engine/Binding.h).
#pragma once

namespace game::campaign {

void RegisterChapterCards();
void RegisterChapterPager();
void RegisterChapterPages();
void RegisterStagePopups();
void RegisterStageSweep();
void RegisterChestRewards();
void RegisterQuestPanels();
void RegisterQuestClaimRows();
void RegisterWorldBossPanels();
void RegisterChallengePanels();
void RegisterTowerPopups();
void RegisterChallengeTiers();
void RegisterChallengeResults();
void RegisterStonePanels();
// All of the above, once.
void RegisterCampaignPanels();

}  // namespace game::campaign
