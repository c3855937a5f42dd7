// The development panel's guide actions: promoting moves guide line 15 on and awakening line 57 (which then tells
// the server the level guide is done), each by the guide's line, whatever its step.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ClassRegistry.h"
#include "engine/Time.h"
#include "game/generals/DevelopPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct DevelopGuideTest : ui::test::UiFixture {
  DevelopGuideTest() {
    ui::test::RegisterRecordingPanel("DevelopGuideStandIn");
    if (auto* type = engine::ClassRegistry::Instance().FindMutable("DevelopGuideStandIn"))
      type->AddMember<ui::test::RecordingPanel>(
          "NextTutorial", [](ui::test::RecordingPanel& self, std::span<const Value> args) {
            ui::test::RecordingPanel::Calls().push_back({"NextTutorial", std::vector<Value>(args.begin(), args.end()),
                                                         engine::Time::frameCount(), self.gameObject() != nullptr});
            return Value();
          });
    game::generals::RegisterDevelopPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate(
        "PanelPartnerDevelop",
        ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/generals/PanelPartnerDevelop.prefab.json"));
    AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "DevelopGuideStandIn"));
    layer = engine::GameObject::Create("MainMenuRoot");
    develop = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPartnerDevelop", layer);
    ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer);
  }
  size_t Nexts(std::string_view action, int32_t line, int32_t step) {
    auto& global = ui::GlobalStore();
    global.SetInt("guideActive", 1);
    global.SetInt("tutorialLine", line);
    global.SetInt("guideStep", step);
    ui::test::RecordingPanel::Calls().clear();
    develop->MemberCall(action);
    size_t nexts = 0;
    for (const auto& call : ui::test::RecordingPanel::Calls()) nexts += call.name == "NextTutorial";
    return nexts;
  }

  engine::GameObject* layer = nullptr;
  ui::QoScirptBehaviour* develop = nullptr;
};

TEST_F(DevelopGuideTest, PromotingAndAwakeningMoveTheirGuideLinesOn) {
  ASSERT_NE(develop, nullptr);
  ui::GlobalStore().SetInt("highestEliteStage", 20001);
  struct Case {
    std::string_view action;
    int32_t line, step;
    size_t nexts;
  };
  for (const Case& c : {Case{"OnAwakenClick", 57, 263, 1}, Case{"OnAwakenClick", 30, 57, 0},
                        Case{"OnPromoteClick", 15, 142, 1}, Case{"OnPromoteClick", 2, 15, 0}})
    EXPECT_EQ(Nexts(c.action, c.line, c.step), c.nexts) << c.action << " at line " << c.line << ", step " << c.step;
}

}  // namespace
