// The resource and login layer's host type table, filed with the script loader under the folder "boot".
#pragma once

namespace script {
class QXqo_Environment;
}

namespace boot {

// Registers the resource manager with its package kinds, the login screen's flow with its package descriptor,
// the loading screen, the login panels and records, the SDK and payment bridges, the credential digest, the
// render-texture rigs, the effect holder and the skeleton renderer into one environment.
void RegisterBootHostTypes(script::QXqo_Environment& env);

}  // namespace boot
