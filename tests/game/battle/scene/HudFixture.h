// The battle HUD's fixture: the panel framework on a manual clock, the battle templates and tables of the checkout,
// the packed actors, effects and pictures, and the requests the HUD sends recorded.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "engine/ClassRegistry.h"
#include "engine/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleActor.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/HudPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/client/CheckoutContent.h"
#include "tests/game/battle/scene/PackedBattleContent.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace battlehud {

using battlecontent::PackedContent;
using core::Value;

// Sets up what a HUD panel needs before each test and takes the shared state down afterwards. A
// test makes a fighter or a scene, drives it by member name through Call, moves the manual clock,
// and reads the result from the native panel or the UI tree.
class HudFixture : public ui::test::UiFixture {
 protected:
  HudFixture() {
    engine::anim::RegisterAnimClasses();
    boot::RegisterSkeletonClasses();
    game::battle::scene::RegisterBattleHudPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::filesystem::path interface = std::filesystem::path(QO_SOURCE_DIR) / "content/packages/Interface/battle";
    // Each prefab file becomes a template named after the file without its suffix, so a new one is
    // picked up with no change here. A missing folder throws and fails the test during set-up.
    for (const auto& entry : std::filesystem::directory_iterator(interface)) {
      const std::string file = entry.path().filename().string();
      const std::string suffix = ".prefab.json";
      if (!file.ends_with(suffix)) continue;
      AddTemplate(file.substr(0, file.size() - suffix.size()), testfiles::ReadFile(entry.path()));
    }
    const std::filesystem::path csv = std::filesystem::path(QO_SOURCE_DIR) / "content/packages/Csv/tables";
    // The table texts are put in place before LoadLocalization and loadCsv ask for them by name.
    for (const char* table : kTables) tables.files[table] = testfiles::ReadFile(csv / (std::string(table) + ".csv"));
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    // ST_Localization is passed over because it has its own loader above. ST_Exp is keyed by lv
    // together with isChar, the other tables by id.
    for (const char* table : kTables)
      if (std::string_view(table) != "ST_Localization")
        global.loadCsv(table, std::string_view(table) == "ST_Exp" ? "lv" : "id",
                       std::string_view(table) == "ST_Exp" ? "isChar" : "");
    battlecontent::RegisterPackedContent();
    auto& services = game::home::HomeServices::Instance();
    // HomeServices is one shared instance, so the old callback is kept here and put back by the
    // destructor.
    savedNetwork_ = services.callNetwork;
    // Nothing is sent: each request becomes one line of text, the operation followed by its
    // arguments in debug form. The lambda holds this fixture's address and must not stay installed
    // after the fixture is gone.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + a.DebugString();
      requests.push_back(text);
    };
    field = engine::GameObject::Create("Field");
    // The layer is itself a child of the field, so a search through the field's children meets it
    // next to the hurt numbers.
    layer = engine::GameObject::Create("Fighters", field);
  }
  // Clears what outlives a fixture: the callback, the resource manager's class state, the tables
  // and the localization. Without this the next test in the process would start with them.
  ~HudFixture() override {
    game::home::HomeServices::Instance().callNetwork = savedNetwork_;
    boot::QoResourceManager::ResetClassState();
    auto& global = app::QoMain::gGlobal();
    for (const char* table : kTables) global.gCsvs.erase(std::string(table));
    global.gLocalization.reset();
  }

  static Value Record(std::string_view json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  // A fighter made from its template in the fighter layer and set up with a record.
  ui::QoScirptBehaviour* MakeFighter(const Value& record, int fight = 10001) {
    auto* fighter = ui::QoScirptBehaviour::NewInstance("BattleActor", layer);
    EXPECT_NE(fighter, nullptr);
    if (!fighter) return nullptr;
    Value args[] = {record, Value(fight)};
    fighter->MemberCall("BattleActor.Setup", args);
    // The model's look is read on a loader thread: wait (briefly, in real time) until it plays.
    for (int i = 0; i < 400 && !Actor(fighter)->skeleton(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Frame(0.001);
    }
    EXPECT_NE(Actor(fighter)->skeleton(), nullptr);
    return fighter;
  }
  // The battle scene (its panel class over a bare template) begun with these line-ups, as the engine begins it:
  // the combination partners the HUD asks it for are the ones it finds. Its loading steps are not run.
  ui::QoScirptBehaviour* BeginScene(const Value& own, const Value& enemies) {
    game::battle::scene::RegisterBattleField();
    AddTemplate("PanelBattle", PanelJson("BattleField", "BattleField", "", false));
    auto* scene = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelBattle", field);
    EXPECT_NE(scene, nullptr);
    if (!scene) return nullptr;
    Frame();
    scene->MemberCall("BeginBattle", std::vector<Value>{own, enemies, Value(false), Value(10001), Value(1), Value(255),
                                                        Value(0), Value(0)});
    // Stops the loading steps before any frame runs after BeginBattle, leaving a scene with its
    // line-ups set and no routine working on it.
    scene->StopAllRoutines();
    return scene;
  }
  // Gives null for a null behaviour, for one without a native panel, and for a panel of another
  // class, so a wrong template shows up as a null actor.
  static game::battle::scene::BattleActor* Actor(ui::QoScirptBehaviour* b) {
    auto* native = b ? dynamic_cast<ui::NativePanelInstance*>(b->instanceHelper()->instance()) : nullptr;
    return native ? dynamic_cast<game::battle::scene::BattleActor*>(&native->panel()) : nullptr;
  }
  // Does the same as Actor for a panel class the test chooses.
  template <typename T>
  static T* Panel(ui::QoScirptBehaviour* b) {
    auto* native = b ? dynamic_cast<ui::NativePanelInstance*>(b->instanceHelper()->instance()) : nullptr;
    return native ? dynamic_cast<T*>(&native->panel()) : nullptr;
  }
  static void Call(ui::QoScirptBehaviour* b, std::string_view member, std::vector<Value> args = {}) {
    b->MemberCall(member, args);
  }
  // The sprite names of the shown children of an object, in order.
  static std::vector<std::string> ShownSprites(engine::GameObject* parent) {
    std::vector<std::string> names;
    if (!parent) return names;
    for (auto* child : parent->children())
      if (child->activeSelf())
        if (auto* sprite = child->GetComponent<engine::ui::UISprite>()) names.push_back(sprite->spriteName());
    return names;
  }
  static std::string LabelText(engine::GameObject* root, const char* path) {
    auto* object = root ? root->FindChild(path) : nullptr;
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }

  // The constructor and the destructor both run over this list, so a table added here is loaded
  // and also removed again.
  static constexpr const char* kTables[] = {"ST_Localization",
                                            "ST_Char",
                                            "ST_Skill",
                                            "ST_Buff",
                                            "ST_Battle",
                                            "ST_HeTiJi",
                                            "ST_Exp",
                                            "ST_NpcTeam",
                                            "ST_Chapter",
                                            "ST_StoryLine",
                                            "ST_ActorRelicGuanXiao"};
  engine::GameObject* field = nullptr;
  engine::GameObject* layer = nullptr;
  // Filled in the order the requests are made, so a test can check their sequence as well as their
  // content.
  std::vector<std::string> requests;

 private:
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork_;
};

}  // namespace battlehud
