// Registration of the battle scene's fighter, HUD, pop-up and dialogue classes (native panel classes by name).
#pragma once

namespace game::battle::scene {

// Registers BattleActor, the HUD icons and buttons, the numbers, cut-ins, result pop-ups and the story dialogue.
// Idempotent.
void RegisterBattleHudPanels();

}  // namespace game::battle::scene
