// The campaign panels registered once.
#include "game/campaign/CampaignPanels.h"

#include "game/campaign/GuideRows.h"
#include "game/campaign/StoryPanels.h"
#include "game/campaign/TutorialGuide.h"

namespace game::campaign {

// Runs the campaign's registrations on the first call; later calls return at once. The flag is set
// before the work, so a call made during registration returns too. A new panel group needs its
// call added here.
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
  RegisterQuestClaimRows();
  RegisterWorldBossPanels();
  RegisterChallengePanels();
  RegisterTowerPopups();
  RegisterChallengeTiers();
  RegisterChallengeResults();
  RegisterStonePanels();
  tutorial::RegisterTutorialGuide();
  tutorial::RegisterStoryPanels();
  RegisterGuideRows();
}

}  // namespace game::campaign
