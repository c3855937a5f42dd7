// The social screens' native panel classes, registered by class name.
#pragma once

namespace game::social {

// PanelChat, OneChatBubble and OneChatEmote.
void RegisterChatPanels();
// Every panel class of the social screens.
void RegisterSocialPanels();

}  // namespace game::social
