// The engine folder's class registration: scene objects, components, frame time, the application, the screen,
// platform paths and the preference store each declare their binding in their own file; this calls them once.
#include "engine/ClassBindings.h"
#include "engine/ClassRegistry.h"

namespace engine {

void RegisterEngineClasses() {
  static const bool registered = [] {
    BindGameObjectClass();
    BindComponentClass();
    BindTimeClass();
    BindApplicationClasses();
    BindPrefsClass();
    return true;
  }();
  (void)registered;
}

}  // namespace engine
