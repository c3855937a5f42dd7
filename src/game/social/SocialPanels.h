// The social screens' native panel classes, registered by class name.
#pragma once

#include <cstdint>

namespace game::social {

// PanelChat, OneChatBubble and OneChatEmote.
void RegisterChatPanels();
// PanelMail, PanelMailList and PanelMailDetail.
void RegisterMailPanels();
// PanelGloryThrone, OneThroneFigure, OneLogRow and OneHeadChoiceCell.
void RegisterViewPanels();
// The hall of fame's slot of a rank (ranks 1 to 99: slots 0 to 98; from 100: slots from 12).
int32_t ThroneSlot(int32_t rank);
// PanelPlayerDetail, PanelPlayerInfo and OnePlayerHead.
void RegisterPlayerPanels();
// PanelRanking, OneRankInfo and OneRankRow.
void RegisterRankingPanels();
// PopupInfoCard and PopupPlayerCard.
void RegisterInfoCards();
// PanelOtherPartnerDetail.
void RegisterOtherPartnerDetail();
// Every panel class of the social screens.
void RegisterSocialPanels();

}  // namespace game::social
