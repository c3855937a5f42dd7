// Registers the social screens' panel classes.
#include "game/social/SocialPanels.h"

namespace game::social {

void RegisterSocialPanels() {
  RegisterChatPanels();
}

}  // namespace game::social
