// The main scene's entry operations: the main screen's panels under their layers, then the hand-over's follow-ups.
#include "client/ClientMainScene.h"

#include <string>

#include "app/AppKeys.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/protocol/ProcessNetwork.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace client {

namespace {

using core::Logger;
using LayerSlot = engine::Handle<engine::GameObject> ui::QoUIManager::*;

constexpr engine::Vector3 kDefaultPosition{0, 0, -5};
constexpr engine::Vector3 kCityPosition{0, 282, -500};

// The UI manager's layer; null (logged) when the main scene has no manager or the manager lacks that layer.
engine::GameObject* Layer(LayerSlot slot, std::string_view what) {
  auto* manager = ui::QoUIManager::instance.Get();
  auto* layer = manager ? (manager->*slot).Get() : nullptr;
  if (!layer) Logger::LogError("OnEnterMainSence: the main scene has no UI layer " + std::string(what));
  return layer;
}

engine::GameObject* NewLayer(engine::GameObject* parent, std::string_view name, engine::Vector3 position,
                             bool active = true) {
  auto* layer = engine::GameObject::Create(std::string(name), parent);
  layer->SetLocalPosition(position);
  if (!active) layer->SetActive(false);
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
  engine::GameObject* center = Layer(&M::goPanelMainCenter, "goPanelMainCenter");
  Show(MainScreen::kBottomMenu, center, kDefaultPosition);
  Show(MainScreen::kFormationEntry, center, kDefaultPosition);
  Show(MainScreen::kMainLeft, Layer(&M::goPanelMainLeft, "goPanelMainLeft"), kDefaultPosition);
  Show(MainScreen::kActivityBar, Layer(&M::goPanelMainRight, "goPanelMainRight"), kDefaultPosition);
  // The city screen stays up: the loading screen's hand-over waits for it. It is shown here only when the scene
  // load did not bring it.
  if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(MainScreen::kMainCity))
    Show(MainScreen::kMainCity, Layer(&M::goPanelMain, "goPanelMain"), kCityPosition);
}

}  // namespace

engine::GameObject* BuildMainSceneRoot() {
  if (auto* existing = engine::GameObject::Find(app::SceneName::kMainMenuRoot)) return existing;
  auto* root = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
  root->AddComponent<engine::ui::UIRoot>();  // the UI is drawn under its roots
  auto* manager = root->AddComponent<ui::QoUIManager>();
  using H = engine::Handle<engine::GameObject>;
  // The main city screen with its three parts; the left bar's template is laid out around its layer's corner.
  auto* main = NewLayer(root, MainScreen::kMainLayer, {0, 0, 0});
  manager->goPanelMain = H(main);
  manager->goPanelMainCenter = H(NewLayer(main, MainScreen::kCenterLayer, {0, 0, 0}));
  manager->goPanelMainLeft = H(NewLayer(main, MainScreen::kLeftLayer, {-290, 250, 0}));
  manager->goPanelMainRight = H(NewLayer(main, MainScreen::kRightLayer, {0, 0, 0}));
  // Outside the main layer, so hiding it (a full-screen panel, a battle) leaves these up.
  manager->goPanelBattle = H(NewLayer(root, MainScreen::kBattleLayer, {0, 0, 0}));
  manager->goAllMainPanel = H(NewLayer(root, MainScreen::kFullScreenLayer, {0, 0, 0}));
  manager->goAllPopPanel = H(NewLayer(root, MainScreen::kPopLayer, {0, 0, 0}));
  manager->goPanelTutorial = H(NewLayer(root, MainScreen::kTutorialLayer, {0, 0, 0}));
  auto* map = NewLayer(root, MainScreen::kMapTexture, {0, 0, 0}, false);
  manager->texMap = engine::Handle<engine::ui::UITexture>(map->AddComponent<engine::ui::UITexture>());
  // Current at once: the entry operations may run before the manager's first frame.
  ui::QoUIManager::instance = engine::Handle<ui::QoUIManager>(manager);
  return root;
}

void RegisterMainSceneOperations(game::protocol::ProcessNetwork& network) {
  network.RegisterOperation("OnEnterMainSence", [](std::span<const core::Value>) {
    EnterMainScene();
    return core::Value();
  });
}

}  // namespace client
