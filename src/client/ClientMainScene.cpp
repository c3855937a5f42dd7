// The main scene's entry operations: the main screen's panels under their layers, then the hand-over's follow-ups.
#include "client/ClientMainScene.h"

#include <string>

#include "app/AppKeys.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleKeys.h"
#include "game/home/Marquees.h"
#include "game/home/MusicControl.h"
#include "game/protocol/AccountCommands.h"
#include "game/protocol/Activities.h"
#include "game/protocol/Alliance.h"
#include "game/protocol/AllianceActivity.h"
#include "game/protocol/AllianceWar.h"
#include "game/protocol/Bidding.h"
#include "game/protocol/Chat.h"
#include "game/protocol/CountryWarProtocol.h"
#include "game/protocol/DisplayMembers.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/Friends.h"
#include "game/protocol/GearAwakening.h"
#include "game/protocol/GearGems.h"
#include "game/protocol/GearRelics.h"
#include "game/protocol/GearSouls.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/Lottery.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/MiniGames.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/protocol/QuestCommands.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/ShipRobberyProtocol.h"
#include "game/protocol/StageCommands.h"
#include "game/protocol/TourneyProtocol.h"
#include "game/protocol/TowerCommands.h"
#include "game/protocol/WorldBossCommands.h"
#include "game/social/SocialKeys.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"
#include "ui/ScreenFit.h"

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

// A panel of a later feature: without its template in the content it is only noted.
engine::GameObject* ShowAhead(std::string_view panel, engine::GameObject* layer, engine::Vector3 position) {
  if (!layer) return nullptr;
  auto* shown = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer, position);
  if (!shown) Logger::LogWarning("OnEnterMainSence: " + std::string(panel) + " not shown (no template in the content)");
  return shown ? shown->gameObject() : nullptr;
}

engine::GameObject* NewParent(std::string_view name, engine::GameObject* parent, engine::Vector3 position) {
  auto* object = engine::GameObject::Create(std::string(name), parent);
  object->SetLocalPosition(position);
  object->SetLocalScale({1, 1, 1});
  return object;
}

// Keeps an object at its 3:2 distance from the left (or right) screen edge: `PanelOffset` moves it outwards on
// wider screens, `PanelOffsetIpad` inwards on narrower ones.
void AnchorToSide(engine::GameObject* object, bool left) {
  if (!object) return;
  object->AddComponent<ui::PanelOffset>()->isLeft = left;
  object->AddComponent<ui::PanelOffsetIpad>()->isLeft = left;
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
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(MainScreen::kMainCity)) city->MemberCall("Init");
  // The chat panel and the main screen's chat strip, beside the full-screen panels.
  engine::GameObject* full = Layer(&M::goAllMainPanel, "goAllMainPanel");
  if (full) {
    auto* chatParent = NewParent(MainScreen::kChatParent, full->parent(), {0, 0, 0});
    engine::GameObject* chat = ShowAhead(MainScreen::kChat, chatParent, {0, 0, -150});
    auto* mini =
        NewParent(MainScreen::kChatMiniParent, chat && chat->parent() ? chat->parent() : chatParent, {-480, 0, 0});
    AnchorToSide(mini, true);
    const float y = game::protocol::ChatStripY(engine::Screen::width(), engine::Screen::height());
    ShowAhead(MainScreen::kChatStrip, mini, {0, y, 70});
  }
  // The battle engine and scene are made once now, so that the first battle finds them; their templates are kept
  // in memory, so the close below only hides them and every fight reuses them.
  engine::GameObject* battle = Layer(&M::goPanelBattle, "goPanelBattle");
  const std::string_view battleEngine = game::protocol::panel::BattleServer;
  const std::string_view battleScene = game::battle::keys::kSceneTemplate;
  Show(battleEngine, battle, kDefaultPosition);
  Show(battleScene, battle, kDefaultPosition);
  // Closed again: each plays its closing tweens and hides. The city stays up: it is the main screen here.
  for (std::string_view panel : {battleEngine, battleScene, MainScreen::kChat})
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel, false);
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
  // On screens narrower than 3:2 the whole main screen shrinks to fit the width (the guide draws its rows there at
  // the matching 0.88); on wider ones the left bar keeps its 3:2 distance from the left edge. The activity bar stays
  // put: guide rows point at its buttons, and a row can follow an edge on every screen or on narrow ones only.
  main->AddComponent<ui::PanelOffsetScale>();
  manager->goPanelMainLeft.Get()->AddComponent<ui::PanelOffset>()->isLeft = true;
  // Outside the main layer, so hiding it (a full-screen panel, a battle) leaves these up.
  manager->goPanelBattle = H(NewLayer(root, MainScreen::kBattleLayer, {0, 0, 0}));
  manager->goAllMainPanel = H(NewLayer(root, MainScreen::kFullScreenLayer, {0, 0, 0}));
  manager->goAllPopPanel = H(NewLayer(root, MainScreen::kPopLayer, {0, 0, 0}));
  // The panels are laid out 960 wide: on screens narrower than 3:2 their two layers shrink as the main screen does,
  // so a full-screen window keeps its sides and close button on the screen.
  manager->goAllMainPanel.Get()->AddComponent<ui::PanelOffsetScale>();
  manager->goAllPopPanel.Get()->AddComponent<ui::PanelOffsetScale>();
  manager->goPanelTutorial = H(NewLayer(root, MainScreen::kTutorialLayer, {0, 0, 0}));
  // The scene's music: the entry object's one music source, cross-faded between the scene's musics.
  game::home::AddMusicControl(NewLayer(root, MainScreen::kMusicControl, {0, 0, 0}));
  auto* map = NewLayer(root, MainScreen::kMapTexture, {0, 0, 0}, false);
  manager->texMap = engine::Handle<engine::ui::UITexture>(map->AddComponent<engine::ui::UITexture>());
  // Current at once: the entry operations may run before the manager's first frame.
  ui::QoUIManager::instance = engine::Handle<ui::QoUIManager>(manager);
  return root;
}

void RegisterSessionOperations(game::protocol::ProcessNetwork& network) {
  game::protocol::RegisterDisplayMembers(network);
  game::protocol::RegisterRedDotPass(network);
  game::protocol::RegisterHomeReplies(network);
  game::protocol::RegisterGeneralProtocol(network);
  game::protocol::RegisterEquipProtocol(network);
  game::protocol::RegisterGearGems(network);
  game::protocol::RegisterGearRelics(network);
  game::protocol::RegisterGearSouls(network);
  game::protocol::RegisterGearAwakening(network);
  game::protocol::RegisterItemsShops(network);
  game::protocol::RegisterItemCommands(network);
  game::protocol::RegisterStageCommands(network);
  game::protocol::RegisterQuestCommands(network);
  game::protocol::RegisterActivityCommands(network);
  game::protocol::RegisterWorldBossCommands(network);
  game::protocol::RegisterTourneyProtocol(network);
  game::protocol::RegisterShipRobberyProtocol(network);
  game::protocol::RegisterTowerCommands(network);
  game::protocol::RegisterPvpProtocol(network);
  game::protocol::RegisterAllianceProtocol(network);
  game::protocol::RegisterAllianceWarProtocol(network);
  game::protocol::RegisterCountryWarProtocol(network);
  game::protocol::RegisterBiddingProtocol(network);
  game::protocol::RegisterAllianceActivityProtocol(network);
  game::protocol::RegisterAccountCommands(network);
  game::protocol::RegisterChatProtocol(network);
  game::protocol::RegisterFriendsProtocol(network);
  game::protocol::RegisterLotteryProtocol(network);
  game::protocol::RegisterMiniGameSenders(network);
  game::protocol::RegisterWhackAMoleReplies(network);
  game::protocol::RegisterProtectionFeeReplies(network);
  RegisterMainSceneOperations(network);
}

void RegisterMainSceneOperations(game::protocol::ProcessNetwork& network) {
  network.RegisterOperation("OnEnterMainSence", [] { EnterMainScene(); });
  // The chat's marquee notices: the marquee lives above the protocol layer.
  network.RegisterOperation(std::string(game::social::member::AddHorseLight),
                            [](std::string text) { game::home::PanelKTHorseLight::AddHorseLight(text); });
}

}  // namespace client
