// Registers the social screens' panel classes.
#include "game/social/SocialPanels.h"

namespace game::social {

void RegisterSocialPanels() {
  RegisterChatPanels();
  RegisterMailPanels();
  RegisterViewPanels();
  RegisterPlayerPanels();
  RegisterRankingPanels();
  RegisterInfoCards();
  RegisterOtherPartnerDetail();
}

}  // namespace game::social
