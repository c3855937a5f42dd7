// Registration of the battle scene's fighter, HUD, pop-up and dialogue classes.
#include "game/battle/scene/HudPanels.h"

#include "game/battle/scene/BattleActor.h"
#include "game/battle/scene/BattleCutIns.h"
#include "game/battle/scene/BattleNumbers.h"
#include "game/battle/scene/BattleResultPopups.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/battle/scene/OneComboSkillButton.h"
#include "game/battle/scene/StoryDialoguePanel.h"

namespace game::battle::scene {

// Makes the battle scene's native panel classes known by name, one Register call after another. It
// takes no input, returns nothing and keeps no state of its own, so another panel class of the
// scene joins by having its header included and its call added here.
void RegisterBattleHudPanels() {
  BattleActor::Register();
  // Binds, among others, AreComboPartnersAlive, which the icons call by name when a fighter falls
  // or revives.
  OneBattlePartnerIcon::Register();
  OneComboSkillButton::Register();
  OneHurtNumber::Register();
  HealNumberPopup::Register();
  OneBattleStatBar::Register();
  BattleDigitReel::Register();
  OneBuffNamePopup::Register();
  OneBattleDropItem::Register();
  PanelSpecialSkillCutIn::Register();
  PanelComboSkillCutIn::Register();
  OneHeTiSkillEffect::Register();
  HeTiEffectCasters::Register();
  ActorAttachmentToggle::Register();
  PanelBattleResultSimple::Register();
  PopupBattleResultSimple::Register();
  PanelKind9Result::Register();
  PanelBossDamageResult::Register();
  PanelBattleWinLose::Register();
  OneBattlePartnerWin::Register();
  PanelScoreGradeResult::Register();
  StoryDialoguePanel::Register();
}

}  // namespace game::battle::scene
