// The main screen's host type table, filed with the script loader under the folder "game/home".
#pragma once

namespace script {
class QXqo_Environment;
}

namespace game::home {

// Registers the two marquees, the music cross-fader and the animation sound player into one environment.
void RegisterHomeHostTypes(script::QXqo_Environment& env);

}  // namespace game::home
