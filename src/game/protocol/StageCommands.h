// Stage requests (fight or sweep, reset, stage and chapter chests, star gifts, the guided fight) and the 1200
// family's replies.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace stages {
// Global float store: the campaign chapter panel's z when a battle was asked for; the battle scene reads it.
inline constexpr std::string_view battleOriginDepth = "battleOriginDepth";
inline constexpr std::string_view PanelCampaignChapters = "PanelCampaignChapters";
inline constexpr std::string_view PanelStageDetail = "PanelStageDetail";
inline constexpr std::string_view PanelChapterStages = "PanelChapterStages";
inline constexpr std::string_view PanelStageSweep = "PanelStageSweep";
inline constexpr std::string_view MainCityPanel = "MainCityPanel";
inline constexpr float kSweepPanelZ = -450;
}  // namespace stages

// Registers SendStageBattle, SendResetStage, SendStageRequest (the stage chest), SendChapterGiftClaim,
// SendChapterChestClaim, SendStageMapBattle (the guided fight) and the handlers CB_StageSweep (1202), CB_ResetStage
// (1204), CB_ChapterChest (1209) and the refused stage chest (1206) and star gift (1208).
void RegisterStageCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
