// The campaign panels registered once.
#include "game/campaign/CampaignPanels.h"

namespace game::campaign {

void RegisterCampaignPanels() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterChapterCards();
  RegisterChapterPager();
  RegisterChapterPages();
  RegisterStagePopups();
  RegisterStageSweep();
  RegisterChestRewards();
  RegisterQuestPanels();
  RegisterWorldBossPanels();
  RegisterChallengePanels();
  RegisterTowerPopups();
  RegisterChallengeTiers();
  RegisterChallengeResults();
  RegisterStonePanels();
}

}  // namespace game::campaign
