// The main scene's entry operations: the main screen's panels under their layers, then the hand-over's follow-ups.
#include "client/ClientMainScene.h"

#include <string>

#include "app/AppKeys.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "game/protocol/ProcessNetwork.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace client {

namespace {

using core::Logger;
using LayerSlot = engine::Handle<engine::GameObject> ui::QoUIManager::*;

constexpr engine::Vector3 kDefaultPosition{0, 0, -5};
constexpr engine::Vector3 kCityPosition{0, 282, -500};
constexpr engine::Vector3 kHorseLightPosition{0, 110, 0};
constexpr float kLogEnterServerDelay = 2.0f;

// The UI manager's layer, or (a scene without one) a layer object of that name under the main scene root, made
// at `offset` so that panels shown at the default position land where their layer would have put them.
engine::GameObject* Layer(LayerSlot slot, std::string_view fallbackName, engine::Vector3 offset) {
  if (auto* manager = ui::QoUIManager::instance.Get())
    if (auto* layer = (manager->*slot).Get()) return layer;
  auto* root = engine::GameObject::Find(app::SceneName::kMainMenuRoot);
  if (!root) {
    Logger::LogError("OnEnterMainSence: no " + std::string(app::SceneName::kMainMenuRoot) + " for the layer " +
                     std::string(fallbackName));
    return nullptr;
  }
  if (fallbackName.empty()) return root;
  for (auto* child : root->children())
    if (child->name() == fallbackName) return child;
  auto* layer = engine::GameObject::Create(std::string(fallbackName), root);
  layer->SetLocalPosition(offset);
  return layer;
}

void Show(std::string_view panel, engine::GameObject* layer, engine::Vector3 position) {
  if (!layer) return;  // logged by Layer
  if (!ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer, position))
    Logger::LogError("OnEnterMainSence: " + std::string(panel) + " could not be shown");
}

void EnterMainScene() {
  Logger::LogWarning("OnEnterMainSence:");
  using M = ui::QoUIManager;
  // The left bar's template is laid out around its layer's corner, (-330, 250).
  engine::GameObject* center = Layer(&M::goPanelMainCenter, MainScreen::kCenterLayer, {0, 0, 0});
  Show(MainScreen::kBottomMenu, center, kDefaultPosition);
  Show(MainScreen::kFormationEntry, center, kDefaultPosition);
  Show(MainScreen::kMainLeft, Layer(&M::goPanelMainLeft, MainScreen::kLeftLayer, {-330, 250, 0}), kDefaultPosition);
  Show(MainScreen::kActivityBar, Layer(&M::goPanelMainRight, MainScreen::kRightLayer, {0, 0, 0}), kDefaultPosition);
  // The city screen stays up: the loading screen's hand-over waits for it. It is shown here only when the scene
  // load did not bring it.
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(MainScreen::kMainCity))
    Show(MainScreen::kMainCity, Layer(&M::goAllMainPanel, {}, {0, 0, 0}), kCityPosition);
}

void FinishEntering(game::protocol::ProcessNetwork& network) {
  network.CallDelayed("LogEnterServer", kLogEnterServerDelay);
  for (std::string_view name : {MainScreen::kHorseLight, MainScreen::kWorldHorseLight})
    if (auto* object = engine::GameObject::Find(name)) object->SetLocalPosition(kHorseLightPosition);
}

}  // namespace

void RegisterMainSceneOperations(game::protocol::ProcessNetwork& network) {
  network.RegisterOperation("OnEnterMainSence", [](std::span<const core::Value>) {
    EnterMainScene();
    return core::Value();
  });
  network.RegisterOperation("OnEnterMainSenceFinal", [&network](std::span<const core::Value>) {
    FinishEntering(network);
    return core::Value();
  });
}

}  // namespace client
