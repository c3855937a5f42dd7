// All display members and shared panel helpers of ProcessNetwork, and the battle engine's panel class, registered
// by name in one call.
#pragma once

#include "game/protocol/BattleServerPanel.h"
#include "game/protocol/DisplayHelpers.h"
#include "game/protocol/LabelDisplay.h"
#include "game/protocol/MiniGames.h"
#include "game/protocol/PartnerBoneEffects.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/protocol/PartnerPictures.h"
#include "game/protocol/QualityDisplay.h"
#include "game/protocol/SharedPanelHelpers.h"

namespace game::protocol {

inline void RegisterDisplayMembers(ProcessNetwork& processNetwork) {
  RegisterQualityDisplay(processNetwork);
  RegisterPartnerDisplay(processNetwork);
  RegisterPartnerPictures(processNetwork);
  RegisterPartnerBoneEffects(processNetwork);
  RegisterLabelDisplay(processNetwork);
  RegisterSharedPanelHelpers(processNetwork);
  RegisterBattleServerPanel(processNetwork);
  RegisterDisplayHelpers(processNetwork);
  RegisterMiniGameSenders(processNetwork);
}

}  // namespace game::protocol
