// The reward cell, the reward tip and the reward pop-ups headless under the manual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Widget.h"
#include "game/items/ItemKeys.h"
#include "tests/game/items/ItemsTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace {

using core::Value;
using itemstest::ItemsFixture;

struct RewardPanelsTest : ItemsFixture {};

TEST_F(RewardPanelsTest, CellShowsFrameNameAndCountByMode) {
  Account(R"({"nickName":"Player[7]","leaderKind":0})");
  auto* cell = ui::QoScirptBehaviour::NewInstance("PanelItemShow", root);
  ASSERT_NE(cell, nullptr);
  Frame();
  Call(cell, "SetData", {Value(2103), Value(123456), Value(2)});
  EXPECT_EQ(SpriteName(cell, "Frame"), "kuang4");
  EXPECT_EQ(Text(cell, "Name"), "玄玉");
  EXPECT_EQ(Text(cell, "Count"), "12万");
  EXPECT_TRUE(ShownChild(cell, "Count"));
  // Mode 1: the name without the count; a quality above 6 caps the frame.
  Call(cell, "SetData", {Value(2), Value(50), Value(1)});
  EXPECT_EQ(Text(cell, "Name"), "元宝");
  EXPECT_FALSE(ShownChild(cell, "Count"));
  // Mode 0 hides a general card's count and shows its stars; the own lord's card by gender.
  Call(cell, "SetData", {Value(11000), Value(1), Value(0)});
  EXPECT_FALSE(ShownChild(cell, "Count"));
  EXPECT_TRUE(ShownChild(cell, "Stars/Star3"));
  EXPECT_FALSE(ShownChild(cell, "Stars/Star4"));
  // Item 1000 is the own lord: its name is the player's, escaped for the label's colour tags.
  Call(cell, "SetData", {Value(1000), Value(1), Value(2)});
  EXPECT_EQ(Text(cell, "Name"), "主公Player[[7]");
  // The recharge style: quality 1 uses chongzhi5.
  Call(cell, "ShowItemWithStyle", {Value(2101), Value(3), Value(0), Value(true), Value(true)});
  EXPECT_EQ(SpriteName(cell, "Frame"), "chongzhi2");
  EXPECT_EQ(SpriteName(cell, "Recharge"), "chongzhiUp");
}

TEST_F(RewardPanelsTest, PressOpensTheTipWithHeldAmountAndReleaseClosesIt) {
  Account(R"({"values":{"12":88}})");
  Items({{2102, 4}});
  auto* cell = ui::QoScirptBehaviour::NewInstance("PanelItemShow", root);
  Frame();
  Call(cell, "SetData", {Value(4), Value(30), Value(2)});
  Call(cell, "OnPanelPress", {Value(true)});
  Frame();
  auto* tip = ui::QoScirptBehaviour::FindHotUpdatePanel("RewardTipText");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("RewardTipText"));
  EXPECT_EQ(Text(tip, "Name"), "体力");
  EXPECT_EQ(Text(tip, "Held"), "当前体力：88");
  EXPECT_TRUE(ShownChild(tip, "Held"));
  Call(cell, "OnPanelPress", {Value(false)});
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("RewardTipText"));
  // An item: held count shown only when held; kind 5 draws 908 with 904's frame.
  Call(cell, "OnPanelPress", {Value(true)});
  Frame();
  tip = ui::QoScirptBehaviour::FindHotUpdatePanel("RewardTipText");
  ASSERT_NE(tip, nullptr);
  Call(tip, "BuildTip", {Value(0), Value(2102), Value(""), Value("")});
  EXPECT_EQ(Text(tip, "Held"), "拥有：4");
  EXPECT_EQ(SpriteName(tip, "Frame"), "kuang3");
  Call(tip, "BuildTip", {Value(0), Value(2103), Value(""), Value("")});
  EXPECT_EQ(Text(tip, "Held"), "拥有：0");
  EXPECT_FALSE(Child(tip, "Held")->activeSelf());
  Call(tip, "BuildTip", {Value(0), Value(5), Value(""), Value("")});
  EXPECT_EQ(Text(tip, "Name"), "联盟经验");
  EXPECT_EQ(SpriteName(tip, "Frame"), "kuang4");
  // A VIP title.
  Call(tip, "BuildTip", {Value(2), Value(10000003), Value(""), Value("")});
  EXPECT_EQ(SpriteName(tip, "VipTitle"), "vip3");
  EXPECT_EQ(Text(tip, "Name"), "MSG_VIP_CHENGHAO_NAME_10000003");
}

// The content opens the tip by its opaque name and fills it by the opaque SetData: one template, one cached panel.
TEST_F(RewardPanelsTest, TheTipOpensAndFillsByItsOpaqueNames) {
  Items({{2102, 4}});
  auto* tip = Open("_4d_t");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(ui::QoScirptBehaviour::FindHotUpdatePanel("RewardTipText"), tip);
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("RewardTipText"));
  EXPECT_EQ(Open("RewardTipText"), tip) << "the readable name reached another panel";
  Call(tip, "_rd_v", {Value(0), Value(2102), Value(""), Value("")});
  EXPECT_EQ(Text(tip, "Held"), "拥有：4");
  ui::QoScirptBehaviour::CloseHotUpdatePanel("_4d_t", false);
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("RewardTipText"));
}

TEST_F(RewardPanelsTest, SevenRewardsShowAsPagesOfFiveAndTwoAndTheSameIdSums) {
  auto* popup = Open("PanelGetRewardsShow");
  ASSERT_NE(popup, nullptr);
  Call(popup, "SetData", {Ints({2101, 2102, 2103, 2201, 2202, 3801, 3802, 2101}), Ints({1, 2, 3, 4, 5, 6, 7, 10})});
  auto* grid = Child(popup, "Box/Cells");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->childCount(), 0u);
  Seconds(0.75, 0.05);
  EXPECT_EQ(grid->childCount(), 1u);  // the first after 0.7 s
  // Closing while cells still appear only hurries them.
  Call(popup, "OnCloseButton");
  Seconds(1.0, 0.05);
  ASSERT_EQ(grid->childCount(), 5u);
  EXPECT_EQ(Text(popup, "Box/Cells/PanelItemShow/Count"), "11");  // 2101 summed: 1 + 10
  EXPECT_FLOAT_EQ(grid->children()[4]->localPosition().x, 4 * 130 - 60);
  Call(popup, "OnCloseButton");
  EXPECT_EQ(grid->childCount(), 0u);
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelGetRewardsShow"));
  Seconds(1.5, 0.05);
  ASSERT_EQ(grid->childCount(), 2u);
  EXPECT_FLOAT_EQ(grid->children()[0]->localPosition().x, 100);
  EXPECT_FLOAT_EQ(grid->children()[1]->localPosition().x, 270);
  Call(popup, "OnCloseButton");
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelGetRewardsShow"));
}

// A pop-up's buttons stand on its plate, not below its edge over the screen behind; the shop's goods plate stays
// inside its window.
TEST_F(RewardPanelsTest, PopUpButtonsStandOnTheirPlates) {
  struct Case {
    const char* panel;
    const char* plate;
    std::vector<const char*> parts;
  };
  const Case cases[] = {
      {"PanelGetRewardsShow", "Box/Bg", {"CloseButton"}},
      {"PanelGetItems", "Box/Bg", {"ConfirmButton", "CloseButton"}},
      {"PanelShop", "Bg", {"Goods/Frame", "CloseButton"}},
  };
  for (const Case& c : cases) {
    auto* popup = Open(c.panel);
    ASSERT_NE(popup, nullptr) << c.panel;
    Frame();
    auto* plate = Child(popup, c.plate);
    ASSERT_NE(plate, nullptr) << c.panel;
    const auto frame = ui::test::WorldRect(*plate->GetComponent<engine::ui::Widget>());
    for (const char* path : c.parts) {
      auto* button = Child(popup, path);
      ASSERT_NE(button, nullptr) << c.panel << " " << path;
      const auto rect = ui::test::WorldRect(*button->GetComponent<engine::ui::Widget>());
      EXPECT_TRUE(frame.Contains(rect.left, rect.bottom) && frame.Contains(rect.right, rect.top))
          << c.panel << " " << path << " runs out of its plate: " << rect.left << ".." << rect.right << " x "
          << rect.bottom << ".." << rect.top << ", plate " << frame.left << ".." << frame.right << " x " << frame.bottom
          << ".." << frame.top;
    }
  }
}

// A press before the first cell, while the guide runs: the cells only hurry, the guide waits for the real close.
struct CountingGuide : ui::PanelBase {
  static int& steps() {
    static int n = 0;
    return n;
  }
};

TEST_F(RewardPanelsTest, ClosingBeforeTheCellsAppearNeitherClosesNorMovesTheGuideOn) {
  ui::RegisterNativePanel<CountingGuide>("CountingGuide")
      .AddMember<CountingGuide>("NextTutorial", [](CountingGuide&, std::span<const Value>) {
        ++CountingGuide::steps();
        return Value();
      });
  CountingGuide::steps() = 0;
  AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "CountingGuide"));
  ASSERT_NE(ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", root), nullptr);
  app::QoMain::gGlobal().SetInt(game::items::global::tutorialActive, 1);
  auto* popup = Open("PanelGetRewardsShow");
  Call(popup, "SetData", {Ints({2101, 2102}), Ints({1, 2})});
  Call(popup, "OnCloseButton");
  EXPECT_EQ(CountingGuide::steps(), 0);
  Seconds(1.0, 0.05);
  EXPECT_EQ(Child(popup, "Box/Cells")->childCount(), 2u);
  Call(popup, "OnCloseButton");
  Frame();
  EXPECT_EQ(CountingGuide::steps(), 1);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelGetRewardsShow"));
  app::QoMain::gGlobal().SetInt(game::items::global::tutorialActive, 0);
}

TEST_F(RewardPanelsTest, AGeneralCardWithoutShowcaseGivesTheTimeScaleBack) {
  auto* popup = Open("PanelGetRewardsShow");
  Call(popup, "SetData", {Ints({11001}), Ints({1})});
  Seconds(0.8, 0.05);
  // No showcase template: nothing would restore the scale, so the pop-up keeps time running.
  EXPECT_EQ(engine::Time::timeScale(), 1.0);
  EXPECT_EQ(Child(popup, "Box/Cells")->childCount(), 1u);
}

TEST_F(RewardPanelsTest, SelectionChestOffersItsItemsAndSendsTheChoice) {
  auto* box = Open("PanelGetItems");
  ASSERT_NE(box, nullptr);
  Call(box, "SetData", {Value(2301)});
  Frame();
  auto* rows = Child(box, "Rows");
  ASSERT_EQ(rows->childCount(), 3u);
  EXPECT_FLOAT_EQ(rows->localPosition().x, -130);
  Call(box, "ConfirmChoice");
  EXPECT_EQ(tips, (std::vector<std::string>{"请先选择一件物品"}));
  EXPECT_TRUE(requests.empty() || requests.back().rfind("SendExchangeItem", 0) != 0);
  Call(box, "ShowItem", {Value(11002)});
  auto* chosen = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelGetItems");
  ASSERT_NE(chosen, nullptr);
  Call(box, "ConfirmChoice");
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), "SendExchangeItem 2301 11002");
}

}  // namespace
