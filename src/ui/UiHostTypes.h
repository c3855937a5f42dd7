// The framework's types as scripts see them: scene objects, labels, sprites, grids, textures, the position tween,
// 3-vectors and the panel behaviour with its stores, calls by name and panel cache.
#pragma once

namespace script {
class QXqo_Environment;
}

namespace ui {

// The host type table of this folder; every environment of the loader's pool gets it.
void RegisterUiHostTypes(script::QXqo_Environment& env);

}  // namespace ui
