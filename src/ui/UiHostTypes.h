// The panel framework's own types as scripts see them: the panel behaviour, the loader, layers, popups, tips,
// screen-fit adapters, the client's tweens and buttons, the worker tasks and the box and task callback types.
#pragma once

namespace script {
class QXqo_Environment;
}

namespace ui {

// The host type table of this folder; every environment of the loader's pool gets it.
void RegisterUiHostTypes(script::QXqo_Environment& env);

}  // namespace ui
