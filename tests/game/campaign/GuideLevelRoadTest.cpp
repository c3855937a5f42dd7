// Guide lines against the local stack on the manual clock, each from a login that resumes at it and each row pressed
// where the guide's cut-out lies (the press must land on the control the row names): line 7's line-up from the
// bottom menu's formation entry over two generals not in the line-up yet into line 8; the arena's rank rewards
// (line 53) from the city's arena entry to the rewards' close; the martial souls (line 59) from the activity bar's
// entry over the four beasts, the skill-book catalogue and its first book to the skill-book entry; line 3's follower
// (a new account's leader) and promotion from the leader into line 4; line 12's level page to the menu's close;
// line 55's alliance entry for a player without an alliance, to the list; line 14's elite stage from
// the chapter selection through its fight into line 15; line 11's seven-day task claimed, its end sent to the
// stack, to the generals list's close; line 13's two strengthenings; line 9's star-up from the leader back to the
// campaign; the growth quests (line 58), the underground hall (line 56) and the challenge tiers (line 60) from the
// city. The level guides end with their mark in the world.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Log.h"
#include "devstack/GameCommands.h"
#include "game/campaign/TutorialKeys.h"
#include "game/rules/GeneralRules.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/home/RoadSupport.h"
#include "ui/PanelInstance.h"

namespace {

using namespace roadtest;
namespace tutorial = game::campaign::tutorial;

constexpr std::string_view kGuide = guidetest::kGuide, kStory = "PanelStoryDialog", kSouls = "PanelHeroWuHun",
                           kCatalogue = "PanelSoulSkillBook", kArena = "PanelArena",
                           kRankRewards = "PanelArenaRankReward";

using guidetest::At;
using guidetest::BuiltRow;
using guidetest::Control;
using guidetest::PickerCard;

class GuideLevelRoadTest : public RoadFixture {
 protected:
  // A player past the new-player guide whose next level guide is `line`, at its level gate.
  void ArrangeLevelGuide(devstack::LocalStackOptions& options, int32_t line, int32_t level) {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"LV":)" + std::to_string(level) +
                                                            R"(,"money":100000,"values":{"12":100},"guideStep":30})");
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":)" + std::to_string(line) + "}");
  }
  Value WorldAccount() { return stack().world->Record(1, devstack::kind::Account).value(); }
  int WorldMark() {
    const Value account = WorldAccount();
    const Value* values = account.IsMap() ? account.AsMap().Get("values") : nullptr;
    return values ? IntOf(*values, "37") : -1;
  }

  // The road of one line: the line's story at login (when its first step plays one), then each row drawn, looked
  // at and pressed, then its end.
  void Walk(int32_t line,
            const std::function<void(std::vector<Step>&, std::function<void(int32_t, Control, bool)>)>& rows,
            const std::function<void(std::vector<Step>&)>& end, bool story = true) {
    core::LogSink::Capture log(/*forward_to_output=*/false);
    RoadRun run;
    run.frames = 30 * 600;
    run.timeoutSeconds = 300;
    RoadTools tools(run, shots_);
    tools_ = &tools;
    auto tap = [&](std::string_view panel) { return tools.PressObjectAt(PanelObject(panel), std::string(panel)); };
    std::vector<Step> steps;
    auto guided = [&](int32_t row, Control control, bool placed) {
      const std::string name = "row " + std::to_string(row);
      steps.push_back({name + " drawn", [row, placed] { return guidetest::RowDrawn(row, placed); }});
      steps.push_back({name + " settles", tools.Settle(15)});
      steps.push_back({name + " still drawn", [row, placed] { return guidetest::RowDrawn(row, placed); }});
      steps.push_back({"screenshot " + name, [&tools, row] { return tools.Shoot("row-" + std::to_string(row)); }});
      steps.push_back({"press where " + name + " points", [&, row, control] {
                         guidetest::PressWherePointed(run, tools, row, control.find(), control.name);
                         return true;
                       }});
    };
    ReachMainScreen(steps, tools);
    // (Line 56's first step saves no line: a guide running is what shows it started; its rows say which.)
    steps.push_back({"line " + std::to_string(line) + " runs", [line] {
                       auto& global = app::QoMain::gGlobal();
                       return global.GetInt(tutorial::kTutorialRunning, 0) > 0 &&
                              (line == 56 || global.GetInt(tutorial::kTutorialLine, 0) == line);
                     }});
    auto playStory = [&] {
      steps.push_back({"a story plays", [] { return Shown(kStory); }});
      for (int tap_ = 0; tap_ < 4; ++tap_) {
        steps.push_back({"the story settles", tools.Settle(10)});
        steps.push_back({"the story: tap", [&] { return !Shown(kStory) || tap(kStory); }});
      }
      steps.push_back({"the story over", [] { return !Shown(kStory); }});
    };
    if (story) playStory();
    story_ = playStory;
    rows(steps, guided);
    end(steps);
    Player road(std::move(steps), 30 * 120);
    const int status = run.Run(*this, road);
    story_ = nullptr;
    tools_ = nullptr;
    ExpectRoadFinished(status, road, log, tools, {kGuide, kStory, kSouls, kCatalogue});
  }
  // A story of the line played through, in the rows of Walk.
  void PlayStory() { story_(); }
  // The account's guide line in the world (the line a login resumes at).
  int WorldLine() { return IntOf(WorldAccount(), "guideStep"); }
  // A press on a control a step finds (its collider), and frames let pass, in the rows of Walk.
  bool Press(const Control& control) {
    return tools_->PressObjectAt(guidetest::Pressable(control.find()), control.name);
  }
  std::function<bool()> Settle(int frames) { return tools_->Settle(frames); }
  std::function<void()> story_;
  RoadTools* tools_ = nullptr;

  // A level guide's end: the guide finished and the world's mark moved on.
  std::function<void(std::vector<Step>&)> FinishedWithMark(int32_t mark) {
    return [this, mark](std::vector<Step>& steps) {
      steps.push_back(
          {"the guide finished", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; }});
      steps.push_back({"the world's level-guide mark", OnStack([this, mark] { return WorldMark() == mark; })});
    };
  }
};

class GuideLineUpRoadTest : public GuideLevelRoadTest {
 protected:
  // Line 7 saved: the leader alone in the line-up, two more generals owned.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":8,"guideStep":7,"values":{"12":100},"lineup":[1003]})");
    for (int32_t general : {1001, 1002})
      options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(general));
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":0,"38":0})");
  }
  std::string ShotsFolder() const override { return "guide-line-up"; }
};

TEST_F(GuideLineUpRoadTest, TheLineUpRowsPointAtTheGeneralsNotInTheLineUpYet) {
  Walk(
      7,
      [&](std::vector<Step>& steps, auto guided) {
        guided(80, At("BottomMenuPanel", "Formation"), false);
        steps.push_back({"the formation screen", [] { return Shown("PanelFormation"); }});
        guided(81, PickerCard(1001), true);
        guided(82, PickerCard(1002), true);
      },
      [](std::vector<Step>& steps) {
        steps.push_back(
            {"line 8 saved", [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == 8; }});
        steps.push_back({"row 90 drawn", [] { return guidetest::RowDrawn(90, false); }});
      });
}

class GuideArenaRewardsRoadTest : public GuideLevelRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override { ArrangeLevelGuide(options, 53, 18); }
  std::string ShotsFolder() const override { return "guide-arena-rewards"; }
};

TEST_F(GuideArenaRewardsRoadTest, TheRankRewardsLineGoesFromTheCitysArenaToTheRewardsClose) {
  Walk(
      53,
      [&](std::vector<Step>& steps, auto guided) {
        guided(190, At("MainCityPanel", "Arena"), false);
        steps.push_back({"the arena", OnStack([] { return Shown(kArena); })});
        guided(191, At(kArena, "RankRewardsButton"), false);
        steps.push_back({"the rank rewards", [] { return Shown(kRankRewards); }});
        guided(192, At(kRankRewards, "CloseButton"), false);
        steps.push_back({"the rank rewards closed", [] { return !Shown(kRankRewards); }});
      },
      FinishedWithMark(54));
}

class GuideSoulsRoadTest : public GuideLevelRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override { ArrangeLevelGuide(options, 59, 30); }
  std::string ShotsFolder() const override { return "guide-souls"; }
};

TEST_F(GuideSoulsRoadTest, TheMartialSoulLineGoesFromTheActivityBarOverTheBeastsAndTheBooks) {
  Walk(
      59,
      [&](std::vector<Step>& steps, auto guided) {
        guided(290, At("ActivityBarPanel", "Souls"), false);
        steps.push_back({"the martial-soul screen", [] { return Shown(kSouls); }});
        for (int32_t beast = 0; beast < 4; ++beast)
          guided(291 + beast, BuiltRow(kSouls, "Beasts/Beast" + std::to_string(beast), "LevelUp"), true);
        guided(295, At(kSouls, "CatalogueButton"), true);
        steps.push_back({"the catalogue", [] { return Shown(kCatalogue); }});
        guided(296, BuiltRow(kCatalogue, "Catalogue/Clip/Grid", ""), true);
        guided(297, At(kCatalogue, "Action"), false);
        guided(298, At(kCatalogue, "CloseButton"), false);
        steps.push_back({"the catalogue closed", [] { return !Shown(kCatalogue); }});
        guided(299, At(kSouls, "SkillBook"), true);
      },
      FinishedWithMark(60));
}

// The new-player guide's later lines, each from a login that resumes at it.
class GuideLineRoadTest : public GuideLevelRoadTest {
 protected:
  // A player whose guide is saved at `line`: the generals `owned` besides the leader, the line-up, the campaign's
  // chapters won up to `stage` (the line's gate) and the items.
  void ArrangeLine(devstack::LocalStackOptions& options, int32_t line, int32_t level, const std::string& lineup,
                   std::vector<int32_t> owned, int32_t stage, std::vector<std::pair<int32_t, int32_t>> items = {}) {
    options.starter.accountMembers =
        net::JsonCodec::Decode(R"({"LV":)" + std::to_string(level) + R"(,"money":100000,"guideStep":)" +
                               std::to_string(line) + R"(,"values":{"12":100},"lineup":)" + lineup + "}");
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":0,"38":0})");
    for (int32_t general : owned)
      options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(general));
    for (const auto& [item, count] : items)
      options.starter.records.emplace_back(devstack::kind::Item,
                                           devstack::Table({{"itemId", Value(item)}, {"count", Value(count)}}));
    // Each chapter's five stages: the chapters before the gate's own are won through, which opens their three
    // elite stages, as the stack leaves them.
    for (int32_t chapter = 0; 10001 + 5 * chapter <= stage; ++chapter) {
      const int32_t last = 10005 + 5 * chapter;
      const std::string cleared = stage > last ? R"(,"eliteStage":)" + std::to_string(20001 + 3 * chapter) : "";
      options.starter.records.emplace_back(
          devstack::kind::Chapter,
          net::JsonCodec::Decode(R"({"chapterId":)" + std::to_string(1000 + chapter) + R"(,"normalStage":)" +
                                 std::to_string(std::min(stage, last)) + cleared + "}"));
    }
  }
  static std::function<bool()> LineIs(int32_t line) {
    return [line] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == line; };
  }
  static std::function<bool()> Finished() {
    return [] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialRunning, 1) == 0; };
  }
};

class GuideFollowerRoadTest : public GuideLineRoadTest {
 protected:
  // Line 3: the leader alone in the line-up, one general to follow him, the promotion's material. The leader is
  // the one a new account starts with: his stars open the first follower slot.
  void Arrange(devstack::LocalStackOptions& options) override {
    ArrangeLine(options, 3, 5, "[1003]", {1001}, 10003, {{3901, 1}});
    // What a new account holds once line 2's victory is won: 1000 to start, 200 and 3000 won.
    options.starter.accountMembers.AsMap().Set("money", Value(4200));
  }
  std::string ShotsFolder() const override { return "guide-follower"; }
};

TEST_F(GuideFollowerRoadTest, TheFollowerLineGoesFromTheLeaderOverTheFollowerAndThePromotionToTheCampaign) {
  constexpr std::string_view kMenu = "PanelPartnerMenu", kPicker = "PanelMainPartnerMenuFollower";
  Walk(
      3,
      [&](std::vector<Step>& steps, auto guided) {
        guided(40, guidetest::Leader(), true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        // The follower tab's row stands without the mask, so the follower page's slot and picker stay the
        // player's; its first general becomes the follower and the picker closes.
        steps.push_back({"row 41 without the mask",
                         [] { return guidetest::RowDrawn(41, false) && !ObjectShown(guidetest::kGuide, "Mask"); }});
        guided(41, At(kMenu, "Tabs/Tab4"), false);
        steps.push_back({"the follower page", [=] { return ObjectShown(kMenu, "FollowerPage/Slot0"); }});
        steps.push_back({"open the first slot", [=, this] { return Press(At(kMenu, "FollowerPage/Slot0")); }});
        steps.push_back({"the picker", [=] { return Shown(kPicker); }});
        steps.push_back(
            {"the picker's rows", [=] { return BuiltRow(kPicker, "ListArea/ListPanel/List", "").find() != nullptr; }});
        steps.push_back({"choose the first general",
                         [=, this] { return Press(BuiltRow(kPicker, "ListArea/ListPanel/List", "")); }});
        steps.push_back({"the picker closed", OnStack([=] { return !Shown(kPicker); })});
        guided(42, At(kMenu, "Tabs/Tab0"), false);
        PlayStory();
        guided(43, At(kMenu, "PromotionPage/PromoteButton"), false);
        guidetest::ClosePromotion(steps, *tools_);
      },
      [&](std::vector<Step>& steps) {
        steps.push_back({"line 4 saved", LineIs(4)});
        steps.push_back({"the menu closed", [=] { return !Shown(kMenu); }});
        steps.push_back({"row 50 at the campaign's entry", [] { return guidetest::RowDrawn(50, false); }});
        // The promotion moved the line the stack keeps; the leader has his follower.
        steps.push_back({"the world resumes at line 4", OnStack([this] { return WorldLine() == 4; })});
        steps.push_back({"the world's follower", [this] {
                           std::string leader;
                           const auto generals = stack().world->Records(1, devstack::kind::Partner);
                           for (const Value& general : generals ? generals.value() : std::vector<Value>{})
                             if (auto text = net::JsonCodec::Encode(general);
                                 text && IntOf(general, "partnerId") == 1003)
                               leader = text.value();
                           EXPECT_NE(leader.find(R"("followerIds":[1001,)"), std::string::npos) << leader;
                           return true;
                         }});
        // The promotion took the stone and 3000 coins.
        steps.push_back({"the world's stone and coins spent", [this] {
                           int stones = 0;
                           const auto items = stack().world->Records(1, devstack::kind::Item);
                           for (const Value& item : items ? items.value() : std::vector<Value>{})
                             if (IntOf(item, "itemId") == 3901) stones += IntOf(item, "count");
                           EXPECT_EQ(stones, 0);
                           EXPECT_EQ(IntOf(WorldAccount(), "money"), 1200);
                           return true;
                         }});
      });
}

class GuideLevelPageRoadTest : public GuideLineRoadTest {
 protected:
  // Line 12: the level page's gate stage won, experience items in the bag.
  void Arrange(devstack::LocalStackOptions& options) override {
    ArrangeLine(options, 12, 12, "[1001,1003,1002]", {1001, 1002}, 10009, {{3801, 20}});
  }
  std::string ShotsFolder() const override { return "guide-level-page"; }
};

TEST_F(GuideLevelPageRoadTest, TheLevelLineGoesFromTheLeaderOverTheLevelPageToTheMenusClose) {
  constexpr std::string_view kMenu = "PanelPartnerMenu";
  Walk(
      12,
      [&](std::vector<Step>& steps, auto guided) {
        guided(120, guidetest::Leader(), true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        guided(121, At(kMenu, "Tabs/Tab1"), false);
        guided(122, At(kMenu, "LevelPage/AutoLevelButton"), false);
        guided(123, At(kMenu, "CloseButton"), false);
      },
      [&](std::vector<Step>& steps) {
        steps.push_back({"the menu closed", [=] { return !Shown(kMenu); }});
        steps.push_back({"the guide finished at line 13", [] { return Finished()() && LineIs(13)(); }});
      });
}

class GuideEliteRoadTest : public GuideLineRoadTest {
 protected:
  // Line 14: the elite gate won; three strong generals for the first elite stage.
  void Arrange(devstack::LocalStackOptions& options) override {
    ArrangeLine(options, 14, 20, "[1001,1003,1002]", {1001, 1002}, 10013);
    options.stageFightDraw = [] { return uint64_t{0x5eed2}; };
  }
  std::string ShotsFolder() const override { return "guide-elite"; }
};

TEST_F(GuideEliteRoadTest, TheEliteLineGoesFromTheChapterSelectionIntoTheFirstEliteFightAndOnToLine15) {
  constexpr std::string_view kScene = "PanelBattle";
  Walk(
      14,
      [&](std::vector<Step>& steps, auto guided) {
        guided(140, At("PanelChapterSelect", "Buttons/Elite"), false);
        guided(141, At("PanelCampaignChapters", "Drag/Pages/OneChapter1000/EliteLayer/Nodes/OneFuBen20001"), false);
        guided(142, At("PanelChapterStages", "Info/Open/Fight"), false);
        steps.push_back({"the fight's scene", OnStack([=] { return Shown(kScene); })});
        steps.push_back({"the guide hidden over the fight",
                         [] { return !ObjectShown(kGuide, "Step") && !ObjectShown(kGuide, "Mask"); }});
        // Won or lost, the fight's result closed moves the line on (a victory once its continue hint shows).
        steps.push_back({"the fight's result", [=] {
                           return ObjectShown(kScene, "VictoryWindow/Hint") ||
                                  ObjectShown(kScene, "DefeatWindow/CloseResultStay");
                         }});
        steps.push_back({"the result settles", Settle(30)});
        steps.push_back({"screenshot the result", [this] { return tools_->Shoot("elite-result"); }});
        steps.push_back({"close the result", [=, this] {
                           return Press(ObjectShown(kScene, "VictoryWindow/Shade")
                                            ? At(kScene, "VictoryWindow/Shade")
                                            : At(kScene, "DefeatWindow/CloseResultStay"));
                         }});
        PlayStory();
      },
      [&](std::vector<Step>& steps) {
        steps.push_back({"line 15 saved", LineIs(15)});
        steps.push_back({"row 150 at the development entry", [] { return guidetest::RowDrawn(150, false); }});
      });
}

class GuideSevenDayRoadTest : public GuideLineRoadTest {
 protected:
  // Line 11: the seven-day line's gate stage won; the server's switch for it (bit value 2) on beside the switches
  // a new world starts with (6, 7, 8, 10, 13, 14, 19 to 22 and 28).
  void Arrange(devstack::LocalStackOptions& options) override {
    ArrangeLine(options, 11, 10, "[1001,1003,1002]", {1001, 1002}, 10007);
    int64_t switches = 2;
    for (int bit : {6, 7, 8, 10, 13, 14, 19, 20, 21, 22, 28}) switches |= int64_t{1} << bit;
    options.starter.serverMembers = devstack::Table({{"switchBits", Value(switches)}});
  }
  std::string ShotsFolder() const override { return "guide-seven-day"; }
};

TEST_F(GuideSevenDayRoadTest, TheSevenDayLineClaimsATaskAndEndsAtTheGeneralsListsClose) {
  constexpr std::string_view kEvent = "PanelSevenDayEvent", kRewards = "PanelGetRewardsShow",
                             kList = "PanelPartnerList";
  Walk(
      11,
      [&](std::vector<Step>& steps, auto guided) {
        guided(940, At("ActivityBarPanel", "SevenDay"), false);
        steps.push_back({"the seven-day event", [=] { return Shown(kEvent); }});
        guided(941, BuiltRow(kEvent, "TaskHolder/TaskView/Tasks", "Button"), true);
        steps.push_back({"the task's rewards", OnStack([=] { return Shown(kRewards); })});
        // The rewards come cell by cell; a close while they come only hurries them.
        steps.push_back({"the rewards shown", Settle(90)});
        guided(942, At(kRewards, "CloseButton"), false);
        // The reward's close sent the line's end to the stack (4014 {12}).
        steps.push_back({"the world resumes at line 12", OnStack([this] { return WorldLine() == 12; })});
        steps.push_back({"the event closed", [=] { return !Shown(kEvent); }});
        guided(943, At("BottomMenuPanel", "Generals"), false);
        steps.push_back({"the generals list", [=] { return Shown(kList); }});
        guided(944, At(kList, "CloseButton"), false);
      },
      [&](std::vector<Step>& steps) {
        steps.push_back({"the list closed", [=] { return !Shown(kList); }});
        steps.push_back({"the guide finished", Finished()});
      },
      /*story=*/false);
}

class GuideStrengthenRoadTest : public GuideLineRoadTest {
 protected:
  // Line 13: its gate stage won, below the level of the first level guide (which would follow the line).
  void Arrange(devstack::LocalStackOptions& options) override {
    ArrangeLine(options, 13, 12, "[1001,1003,1002]", {1001, 1002}, 10011);
  }
  std::string ShotsFolder() const override { return "guide-strengthen"; }
};

TEST_F(GuideStrengthenRoadTest, TheEquipmentLineGoesFromTheBottomMenuOverBothStrengthenings) {
  constexpr std::string_view kDevelop = "PanelPartnerDevelop";
  Walk(
      13,
      [&](std::vector<Step>& steps, auto guided) {
        guided(130, At("BottomMenuPanel", "Develop"), false);
        steps.push_back({"the development panel", [=] { return Shown(kDevelop); }});
        guided(131, At(kDevelop, "StrengthenView/StrengthenButton"), false);
        guided(132, At(kDevelop, "StrengthenView/OneClickButton"), false);
      },
      [&](std::vector<Step>& steps) {
        steps.push_back({"the guide finished at line 14", [] { return Finished()() && LineIs(14)(); }});
      },
      /*story=*/false);
}

class GuideGrowthQuestsRoadTest : public GuideLevelRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override { ArrangeLevelGuide(options, 58, 28); }
  std::string ShotsFolder() const override { return "guide-growth-quests"; }
};

TEST_F(GuideGrowthQuestsRoadTest, TheGrowthQuestLineGoesFromTheCitysQuestsOverTheGrowthTabToTheClose) {
  constexpr std::string_view kQuests = "PanelDailyQuest";
  Walk(
      58,
      [&](std::vector<Step>& steps, auto guided) {
        guided(240, At("MainCityPanel", "Quests"), false);
        steps.push_back({"the quests", [=] { return Shown(kQuests); }});
        guided(241, At(kQuests, "Tabs/GrowthTab"), false);
        guided(242, At(kQuests, "CloseButton"), false);
        steps.push_back({"the quests closed", [=] { return !Shown(kQuests); }});
      },
      FinishedWithMark(59));
}

class GuideChallengeTiersRoadTest : public GuideLevelRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override { ArrangeLevelGuide(options, 60, 33); }
  std::string ShotsFolder() const override { return "guide-challenge-tiers"; }
};

TEST_F(GuideChallengeTiersRoadTest, TheTiersLineGoesFromTheCitysChallengesOverTheTiersCardToItsChallenge) {
  constexpr std::string_view kHub = "PanelChallengeHub", kTiers = "PanelChallengeTiers";
  Walk(
      60,
      [&](std::vector<Step>& steps, auto guided) {
        guided(250, At("MainCityPanel", "Challenge"), false);
        steps.push_back({"the challenge hub", [=] { return Shown(kHub); }});
        guided(251, At(kHub, "Cards/OneChallengeEntry0"), true);
        steps.push_back({"the tiers", [=] { return Shown(kTiers); }});
        guided(252, At(kTiers, "Challenge/ChallengeButton"), false);
      },
      FinishedWithMark(61));
}

class GuideStarRoadTest : public GuideLineRoadTest {
 protected:
  // Line 9: its gate stage won, the leader's fragments for a star in the bag.
  void Arrange(devstack::LocalStackOptions& options) override {
    ArrangeLine(options, 9, 10, "[1001,1003,1002]", {1001, 1002}, 10005, {{1003, 200}});
  }
  std::string ShotsFolder() const override { return "guide-star"; }
};

TEST_F(GuideStarRoadTest, TheStarLineGoesFromTheLeaderOverTheStarUpAndItsResultBackToTheCampaign) {
  constexpr std::string_view kMenu = "PanelPartnerMenu", kResult = "PopupStarUpResult";
  Walk(
      9,
      [&](std::vector<Step>& steps, auto guided) {
        guided(100, guidetest::Leader(), true);
        steps.push_back({"the generals menu", [=] { return Shown(kMenu); }});
        guided(101, At(kMenu, "Tabs/Tab2"), false);
        guided(102, At(kMenu, "StarPage/StarUpButton"), false);
        steps.push_back({"the star-up's result", OnStack([=] { return Shown(kResult); })});
        // The step lit no new star, yet its result shows each figure rising by the step's share of the next star.
        steps.push_back({"the result's figures rise", [=, this] {
                           for (int i = 0; i < 5; ++i) {
                             const std::string before = LabelText(kResult, "Before" + std::to_string(i)),
                                               after = LabelText(kResult, "After" + std::to_string(i));
                             tools_->Check(!before.empty() && std::atoi(after.c_str()) > std::atoi(before.c_str()),
                                           "figure " + std::to_string(i) + ": " + before + " > " + after);
                           }
                           return true;
                         }});
        guided(103, At(kResult, "CloseButton"), false);
        guided(104, At(kMenu, "CloseButton"), false);
        guided(105, At("MainCityPanel", "Campaign"), false);
      },
      [&](std::vector<Step>& steps) {
        steps.push_back({"the chapter selection", [] { return Shown("PanelChapterSelect"); }});
        steps.push_back({"the guide finished", Finished()});
        // One press is one star step: the new leader's stars and one step's fragments.
        steps.push_back({"the world's leader a step on", OnStack([this] {
                           namespace gk = game::rules::general;
                           const int32_t stepped =
                               gk::kLeaderStars * gk::kStarUnit +
                               gk::kStarStepFragments[static_cast<size_t>(gk::kLeaderStars - gk::kInitialStars)];
                           const auto generals = stack().world->Records(1, devstack::kind::Partner);
                           for (const Value& general : generals ? generals.value() : std::vector<Value>{})
                             if (IntOf(general, "partnerId") == 1003) return IntOf(general, "starValue") == stepped;
                           return false;
                         })});
      });
}

class GuideHallRoadTest : public GuideLevelRoadTest {
 protected:
  void Arrange(devstack::LocalStackOptions& options) override { ArrangeLevelGuide(options, 56, 24); }
  std::string ShotsFolder() const override { return "guide-hall"; }
};

TEST_F(GuideHallRoadTest, TheHallLineGoesFromTheCitysChallengesToTheHallsCardAndItsStory) {
  constexpr std::string_view kHub = "PanelChallengeHub";
  Walk(
      56,
      [&](std::vector<Step>& steps, auto guided) {
        guided(220, At("MainCityPanel", "Challenge"), false);
        steps.push_back({"the challenge hub", [=] { return Shown(kHub); }});
        guided(221, At(kHub, "Cards/OneChallengeEntry1"), true);
        PlayStory();
      },
      FinishedWithMark(57));
}

class GuideAllianceEntryRoadTest : public GuideLevelRoadTest {
 protected:
  // Line 55 at its gate, for a player in no alliance: the city's entry opens the alliance list.
  void Arrange(devstack::LocalStackOptions& options) override { ArrangeLevelGuide(options, 55, 20); }
  std::string ShotsFolder() const override { return "guide-alliance-entry"; }
};

TEST_F(GuideAllianceEntryRoadTest, TheAllianceLineGoesOnWhenTheEntryOpensTheListForAPlayerWithoutOne) {
  Walk(
      55,
      [&](std::vector<Step>& steps, auto guided) {
        guided(200, At("MainCityPanel", "Alliance"), false);
        steps.push_back({"the alliance list", OnStack([] { return Shown("PanelAllyList"); })});
        PlayStory();
      },
      FinishedWithMark(56));
}

}  // namespace
