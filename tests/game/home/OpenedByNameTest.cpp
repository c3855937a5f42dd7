// Panels opened by a name: each name (its readable one, or the opaque string it is also called by) reaches a
// template of the generated content whose behaviour names a registered panel class; and the shared rules pop-up
// shows the help text it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "client/ClientHost.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "fixtures/TestFiles.h"
#include "game/gear/GearKeys.h"
#include "game/home/HelpTexts.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/CsvTable.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

const fs::path kSource = QO_SOURCE_DIR;
// The generated feature templates and the built-in ones shipped with the client.
const fs::path kTemplateRoots[] = {kSource / "content/packages/Interface", kSource / "content/builtin/Interface"};

using testfiles::ReadFile;

// The template file of a name in any feature folder; empty when there is none.
fs::path TemplatePath(std::string_view fileName) {
  const std::string file = std::string(fileName) + ".prefab.json";
  for (const fs::path& root : kTemplateRoots)
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file() && entry.path().filename() == file) return entry.path();
  return {};
}

// Every name the client code passes as a literal to a call that opens a panel.
std::set<std::string> LiteralOpenedNames() {
  static const std::regex kOpen(R"re((?:ShowHotUpdatePanel|OpenPopup|ShowPop|NewInstance)\(\s*"([^"]+)")re");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string text = ReadFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), kOpen), end; it != end; ++it) names.insert((*it)[1].str());
  }
  return names;
}

// The panel class the template's root behaviour names.
std::string RootScript(const std::string& json) {
  static const std::regex kScript("\"scriptFileName\":\\s*\"([^\"]+)\"");
  std::smatch match;
  return std::regex_search(json, match, kScript) ? match[1].str() : std::string();
}

// Names the code opens panels by through named constants (the pop-ups and help windows opened from buttons).
constexpr std::string_view kOpenedByName[] = {
    "PopupHelpText",
    "_put9",
    "_4pof",
    "_fqon",
    "_xyh5",
    "PanelAllyWarHelp",
    "PanelStaticPopup4",
    "PanelStaticTextB",
    "PopupRobberyRules",
    "PanelStaticInfoC",
    "PopupArenaRules",
    "PanelWhackAMoleHelp",
    "PanelProtectionFeeHelp",
    "PopupAllyWarInfo",
    "PanelFortuneWheelRules",
    "PanelTopUpPrompt",
    "PopupShare",
};

struct OpenedByNameTest : ui::test::UiFixture {
  OpenedByNameTest() {
    client::RegisterPanelClasses();  // the client's own set
  }
};

TEST_F(OpenedByNameTest, EveryNameReachesATemplateOfARegisteredPanel) {
  std::set<std::string> names = LiteralOpenedNames();
  EXPECT_GT(names.size(), 10u);  // the scan found the code's calls
  names.insert(std::begin(kOpenedByName), std::end(kOpenedByName));
  std::vector<std::string> unresolved;
  for (std::string_view name : names) {
    const std::string fileName(ui::QoScirptBehaviour::TemplateFileName(name));
    const fs::path path = TemplatePath(fileName);
    const std::string script = path.empty() ? std::string() : RootScript(ReadFile(path));
    if (path.empty() || script.empty() || !engine::ClassRegistry::Instance().Find(script))
      unresolved.push_back(std::string(name) + (path.empty() ? " (no template)" : " (no panel class " + script + ")"));
  }
  EXPECT_TRUE(unresolved.empty()) << ::testing::PrintToString(unresolved);
}

struct HelpPopupTest : OpenedByNameTest {
  HelpPopupTest() {
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (std::string_view name : {game::home::help::PopupHelpText, game::home::help::PanelAllyWarHelp})
      AddTemplate(std::string(name), ReadFile(TemplatePath(name)));
    auto localisation = net::CsvTable::FromText(
        "ST_Localization", ReadFile(fs::path(QO_SOURCE_DIR) / "content/packages/Csv/tables/ST_Localization.csv"),
        "MSG_KEY");
    if (localisation) app::QoMain::gGlobal().gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    layer = engine::GameObject::Create("PopLayer");
  }
  std::string Text(ui::QoScirptBehaviour* panel, const char* path) {
    auto* object = panel->gameObject()->FindChild(path);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<missing>";
  }
  engine::GameObject* layer = nullptr;
};

TEST_F(HelpPopupTest, SetDataShowsTheNumberedTextAndAnUnknownNumberTheFallback) {
  auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(game::home::help::PopupHelpText, layer);
  ASSERT_NE(popup, nullptr);
  auto& msg = app::QoMain::gGlobal();
  struct Case {
    int id;
    const char *title, *text;
  };
  for (const Case& c :
       {Case{11, "MSG_HELP_ALLY_WAR_TITLE", "MSG_HELP_ALLY_WAR_TEXT"},
        Case{12, "MSG_HELP_BIDDING_TITLE", "MSG_HELP_BIDDING_TEXT"}, Case{1, "MSG_BOARD_TITLE", "MSG_BOARD_HELP"},
        Case{99, "MSG_HELP_MISSING_TITLE", "MSG_HELP_MISSING_TEXT"}}) {
    SCOPED_TRACE(c.id);
    popup->MemberCall("SetData", std::vector<Value>{Value(c.id)});
    EXPECT_NE(msg.GetMsg(c.text), c.text);  // the key has its text
    EXPECT_EQ(Text(popup, "TitleBar/Caption"), msg.GetMsg(c.title));
    EXPECT_EQ(Text(popup, "Body/Text"), msg.GetMsg(c.text));
  }
  // The opaque name reaches the same panel.
  EXPECT_EQ(ui::QoScirptBehaviour::FindHotUpdatePanel("_put9"), popup);
  popup->MemberCall("Close");
  Seconds(1.0);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown(game::home::help::PopupHelpText));
}

TEST_F(HelpPopupTest, AFeatureHelpWindowShowsItsOwnTextAndClosesItself) {
  auto* help = ui::QoScirptBehaviour::ShowHotUpdatePanel(game::home::help::PanelAllyWarHelp, layer);
  ASSERT_NE(help, nullptr);
  Frame();
  EXPECT_EQ(Text(help, "Body/Text"), app::QoMain::gGlobal().GetMsg("MSG_HELP_ALLY_WAR_TEXT"));
  help->MemberCall("Close");
  Seconds(1.0);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown(game::home::help::PanelAllyWarHelp));
}

}  // namespace
