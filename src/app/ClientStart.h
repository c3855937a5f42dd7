// The client's hook into the application core: settings, class registrations and the entry object.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

// Reads settings.json from the persistent data folder, registers the core's classes, points the default host at
// the built-in resources (`builtinFolder` unless the program's own "builtin" folder exists) and creates the
// entry object with its music and sound-effect sources. Call once, after the engine is made.
void StartClient(engine::Engine& engine, const std::string& builtinFolder);

}  // namespace app
