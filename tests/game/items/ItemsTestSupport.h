// The items panels' fixture: the panel framework's, with the feature's templates, tables and texts loaded from the
// content folder, the session's calls and tips recorded, and records set from JSON.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace itemstest {

using core::Value;

using testfiles::ReadFile;

// Builds a panel test environment out of real content: panels, atlases, prefab templates and three
// tables are loaded on construction, and two callbacks of the shared ItemServices are swapped for
// recorders. A test puts its state in the global store with Account and Items, calls Open, then
// reads labels, sprites and visibility by child path. What the panels send or announce collects in
// requests and tips. The destructor puts the saved callbacks back, because the service object is
// shared beyond one fixture.
struct ItemsFixture : ui::test::UiFixture {
  ItemsFixture() {
    game::items::RegisterItemPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/";
    for (const auto& entry : std::filesystem::directory_iterator(content + "Interface/items")) {
      const std::string file = entry.path().filename().string();
      const std::string suffix = ".prefab.json";
      // The strict size test keeps a file named only ".prefab.json" from becoming a template with
      // an empty name; "shop.prefab.json" would be added as "shop".
      if (file.size() > suffix.size() && file.ends_with(suffix))
        AddTemplate(file.substr(0, file.size() - suffix.size()), ReadFile(entry.path().string()));
    }
    // The texts go in before the load calls below, which ask for these same tables by name.
    for (const char* table : {"ST_Item", "ST_Char", "ST_Localization"})
      tables.files[table] = ReadFile(content + "Csv/tables/" + table + ".csv");
    auto& global = app::QoMain::gGlobal();
    global.LoadLocalization("ST_Localization");
    global.loadCsv("ST_Item", "id");
    global.loadCsv("ST_Char", "id");
    auto& services = game::items::ItemServices::Instance();
    // Saved before the replacements: both lambdas capture this, so leaving them installed would
    // let the service call into a destroyed fixture.
    savedNetwork = services.callNetwork;
    savedTips = services.tips;
    // Records one string per call: the operation, then each argument after a space, with objects
    // reduced to "<object>". The caller gets a default Value back, so no reply data reaches the
    // panel.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + (a.IsObject() ? std::string("<object>") : a.DebugString());
      requests.push_back(text);
      return Value();
    };
    services.tips = [this](std::string_view text) { tips.push_back(std::string(text)); };
    root = engine::GameObject::Create("PopRoot");
  }
  ~ItemsFixture() override {
    game::items::ItemServices::Instance().callNetwork = savedNetwork;
    game::items::ItemServices::Instance().tips = savedTips;
  }
  void Account(std::string_view json) {
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord,
                                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json))));
  }
  // The held items: id -> count.
  void Items(std::initializer_list<std::pair<int, int>> held) {
    // Each call builds a new map, so it replaces the earlier items instead of adding to them, and
    // an empty list stores an empty map. Keys are decimal strings while itemId stays a number:
    // {2101, 3} is stored under "2101" with itemId 2101 and count 3.
    Value map = Value::MakeMap();
    for (auto [id, count] : held) {
      Value record = Value::MakeMap();
      record.AsMap().Set("itemId", Value(id));
      record.AsMap().Set("count", Value(count));
      map.AsMap().Set(std::to_string(id), Value(core::MakeRef<net::DynNetObject>(record)));
    }
    app::QoMain::gGlobal().SetObject(game::protocol::store::ItemMap, map);
  }
  // Runs two frames before returning, so checks see the panel after it has been updated and not
  // straight after creation.
  ui::QoScirptBehaviour* Open(std::string_view name) {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(name, root);
    Frame();
    Frame();
    return panel;
  }
  // Accepts a null panel and passes the null on, so the readers below report a missing object
  // instead of crashing.
  static engine::GameObject* Child(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = panel ? panel->gameObject() : nullptr;
    return object ? object->FindChild(path) : nullptr;
  }
  static std::string Text(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = Child(panel, path);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  static std::string SpriteName(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = Child(panel, path);
    auto* sprite = object ? object->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? sprite->spriteName() : "<none>";
  }
  // False means missing as well as hidden, and an inactive parent also makes it false.
  static bool ShownChild(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* object = Child(panel, path);
    return object && object->activeInHierarchy();
  }
  // Dereferences the panel without the null check that Child makes, so Open must have returned
  // one.
  static void Call(ui::QoScirptBehaviour* panel, std::string_view member, std::vector<Value> args = {}) {
    panel->MemberCall(member, args);
  }
  static Value Ints(std::initializer_list<int> values) {
    Value list = Value::MakeList();
    for (int v : values) list.AsList().push_back(Value(v));
    return list;
  }

  engine::GameObject* root = nullptr;
  // Grows in call order for the whole life of the fixture; a test interested in later calls only
  // has to clear it first.
  std::vector<std::string> requests;
  std::vector<std::string> tips;
  decltype(game::items::ItemServices::callNetwork) savedNetwork;
  decltype(game::items::ItemServices::tips) savedTips;
};

}  // namespace itemstest
