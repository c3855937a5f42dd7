// The panel framework's test fixture.
#include "UiTestSupport.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/Time.h"

namespace ui::test {

// Builds the surroundings a panel test runs in and the panel classes that log what is done to
// them. The registered members append their name, arguments and frame number to one static list,
// which the fixture's constructor empties so that a test starts without earlier entries. The
// constructor sets up host, classes, tables and engine in that order and runs one frame; the
// destructor starts with the engine. AddTemplate fills the map that the template source reads, so
// a template has to be added before a panel is asked for by its name.
void RegisterRecordingPanel(const std::string& className) {
  auto& type = RegisterNativePanel<RecordingPanel>(className);
  auto record = [](const char* name) {
    // Keeps just the pointer to the hook's name, which works because the names are literals. The
    // span is a view of the caller's values, so they are copied.
    return [name](RecordingPanel& self, std::span<const core::Value> args) {
      engine::GameObject* object = self.gameObject();
      RecordingPanel::Calls().push_back({name, std::vector<core::Value>(args.begin(), args.end()),
                                         engine::Time::frameCount(), object && object->parent() != nullptr});
      return core::Value();
    };
  };
  for (const char* hook :
       {"OnPanelCreate", "OnPanelInit", "OnPanelShow", "OnPanelHide", "OnPanelRemove", "OnPanelClick", "OnPanelPress",
        "OnPanelDrag", "OnPanelTick", "OnServerReply", "Refresh", "SetData", "LoadScriptByName"})
    type.AddMember<RecordingPanel>(hook, record(hook));
  // A member with two required arguments, the native form of a script method's parameters.
  type.AddMember<RecordingPanel>("TakeTwo", [](RecordingPanel& self, std::span<const core::Value> args) {
    // Checked before anything is recorded, so a call with one argument throws and leaves no entry.
    if (args.size() < 2) throw std::invalid_argument("TakeTwo needs 2 arguments");
    RecordingPanel::Calls().push_back({"TakeTwo", std::vector<core::Value>(args.begin(), args.end()),
                                       engine::Time::frameCount(), self.gameObject() != nullptr});
    return core::Value();
  });
}

// The basic class is registered first, because the extra members go onto the type it leaves in the
// registry. The names have to outlive the registration, as literals do.
void RegisterRecordingPanel(const std::string& className, std::initializer_list<const char*> members) {
  RegisterRecordingPanel(className);
  auto* type = engine::ClassRegistry::Instance().FindMutable(className);
  if (!type) return;
  for (const char* member : members)
    type->AddMember<RecordingPanel>(member, [member](RecordingPanel& self, std::span<const core::Value> args) {
      RecordingPanel::Calls().push_back({member, std::vector<core::Value>(args.begin(), args.end()),
                                         engine::Time::frameCount(), self.gameObject() != nullptr});
      return core::Value();
    });
}

UiFixture::UiFixture() {
  app::AppHost::Install(&host);
  engine::ui::RegisterUiClasses();
  engine::audio::RegisterAudioClasses();
  app::RegisterAppClasses();
  RegisterUiPanelClasses();
  engine::Prefs::Close();
  tables.files["ST_Localization"] =
      "MSG_KEY,MSG_CONTENT\nMSG_BUTTON_CONFIRM,OK\nMSG_BUTTON_CANCEL,Cancel\nMSG_LOGIN_FAILD,Login failed\n"
      "_HELLO,Hello there\nMSG_TITLE,Notice\n";
  engine = std::make_unique<engine::Engine>(clock);
  engine::audio::AudioSystem::Instance().Open(engine::audio::AudioMode::Silent).value();
  app::QoMain::ResetClassState();
  ForTestScript::ResetClassState();
  QoScirptBehaviour::ResetClassState();
  ForTestScript::sleep = [](double) {};
  RecordingPanel::Calls().clear();
  // The map is searched at each call, so templates added after construction are found; an unknown
  // name gives null. The lambda holds this fixture's address and may not be called once the
  // fixture is gone.
  QoScirptBehaviour::templateSource = [this](std::string_view name) -> std::shared_ptr<engine::ui::UiTemplate> {
    auto it = templates.find(std::string(name));
    return it == templates.end() ? nullptr : it->second;
  };
  engine::GameObject::Create(std::string(app::SceneName::kLoginUIRoot));
  auto* entry = engine::GameObject::Create("QoMain");
  main = static_cast<app::QoMain*>(entry->AddComponent(core::MakeRef<app::QoMain>()));
  Frame();
}

// The engine goes while the clock, tables and host are still alive, since members are destroyed
// after this body ends.
UiFixture::~UiFixture() {
  engine.reset();
  engine::Singleton::Reset();
  app::QoMain::ResetClassState();
  ForTestScript::ResetClassState();
  QoScirptBehaviour::ResetClassState();
  PanelCurrent::mCurrentPanelGos.clear();
  app::AppHost::Install(nullptr);
  engine::Prefs::Close();
}

// An ASSERT leaves just this function, so the calling test goes on after a bad template. A second
// template under the same name replaces the first.
void UiFixture::AddTemplate(const std::string& fileName, const std::string& json) {
  auto parsed = engine::ui::UiTemplate::Parse(json, fileName, std::string(QO_SOURCE_DIR) + "/content/builtin");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  ASSERT_EQ((*parsed)->errorCount(), 0) << fileName;
  templates[fileName] = *parsed;
}

// The extra text lands inside the behaviour's object after its last list, so it has to start with
// a comma. Without the grid the List child stays and the reference to it goes.
std::string UiFixture::PanelJson(const std::string& rootName, const std::string& className, const std::string& extra,
                                 bool withGrid) {
  return R"({"root": {"name": ")" + rootName + R"(", "components": [
      {"type": "BoxCollider", "size": [200, 100, 0]},
      {"type": "QoScirptBehaviour", "scriptFileName": ")" +
         className + R"(",
       "labels": [{"ref": "Title"}], "sprites": [{"ref": "Icon"}],)" +
         (withGrid ? R"( "grids": [{"ref": "List"}],)" : "") + R"( "gameObjects": [{"ref": "Content"}])" + extra +
         R"(}],
    "children": [
      {"name": "Title", "components": [{"type": "UILabel", "text": "", "fontSize": 24}]},
      {"name": "Icon", "components": [{"type": "UISprite", "width": 40, "height": 40}]},
      {"name": "List", "components": [{"type": "UIGrid"}]},
      {"name": "Content"}
    ]}})";
}

// Two opposite corners are transformed and then sorted, so a mirrored object still gives left
// before right: edges 0 and 10 under a scale of -1 become 0 and -10 and are returned as -10 and 0.
engine::ui::LocalRect WorldRect(const engine::ui::Widget& widget) {
  const auto r = widget.localRect();
  const auto* o = widget.gameObject();
  const auto a = o->TransformPoint({r.left, r.bottom, 0}), b = o->TransformPoint({r.right, r.top, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace ui::test
