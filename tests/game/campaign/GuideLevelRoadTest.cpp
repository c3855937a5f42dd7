// Guide lines whose rows point at controls the screens build or place, against the local stack on the manual clock,
// each row pressed where the guide's cut-out lies (the press must land on the control the row names): line 7's
// line-up from the bottom menu's formation entry over two generals not in the line-up yet into line 8; the arena's
// rank rewards (line 53) from the city's arena entry to the rewards' close; and the martial souls (line 59) from the
// activity bar's entry over the four beasts, the skill-book catalogue and its first book to the skill-book entry.
// The level guides end with their mark in the world.
#include <cmath>

#include "core/Log.h"
#include "game/campaign/TutorialKeys.h"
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

// The control a row points at, found when its step is pressed.
struct Control {
  std::string name;
  std::function<engine::GameObject*()> find;
};
Control At(std::string_view panel, std::string_view path) {
  return {std::string(panel) + "/" + std::string(path),
          [panel = std::string(panel), path = std::string(path)] { return Child(panel, path); }};
}
// The control `press` of the first row a panel built under `holder` (the pressable collider of the row itself when
// `press` is empty).
Control BuiltRow(std::string_view panel, std::string_view holder, std::string_view press) {
  return {
      std::string(panel) + "/" + std::string(holder) + "/*/" + std::string(press),
      [panel = std::string(panel), holder = std::string(holder), press = std::string(press)] {
        auto* parent = Child(panel, holder);
        engine::GameObject* row = nullptr;
        for (auto* child : parent ? parent->children() : std::vector<engine::GameObject*>{})
          if (child->activeInHierarchy() && child->GetComponent<ui::QoScirptBehaviour>()) {
            if (!row || child->position().y > row->position().y + 0.5f ||
                (std::abs(child->position().y - row->position().y) <= 0.5f && child->position().x < row->position().x))
              row = child;
          }
        return row && !press.empty() ? row->FindChild(press) : row;
      }};
}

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

  // The road of one line: the line's story at login, then each row drawn, looked at and pressed, then its end.
  void Walk(int32_t line,
            const std::function<void(std::vector<Step>&, std::function<void(int32_t, Control, bool)>)>& rows,
            const std::function<void(std::vector<Step>&)>& end) {
    core::LogSink::Capture log(/*forward_to_output=*/false);
    RoadRun run;
    run.frames = 30 * 600;
    run.timeoutSeconds = 300;
    RoadTools tools(run, shots_);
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
    steps.push_back({"line " + std::to_string(line) + " runs",
                     [line] { return app::QoMain::gGlobal().GetInt(tutorial::kTutorialLine, 0) == line; }});
    steps.push_back({"its story plays", [] { return Shown(kStory); }});
    for (int tap_ = 0; tap_ < 4; ++tap_) {
      steps.push_back({"the story settles", tools.Settle(10)});
      steps.push_back({"the story: tap", [&] { return !Shown(kStory) || tap(kStory); }});
    }
    steps.push_back({"the story over", [] { return !Shown(kStory); }});
    rows(steps, guided);
    end(steps);
    Player road(std::move(steps), 30 * 120);
    const int status = run.Run(*this, road);
    ExpectRoadFinished(status, road, log, tools, {kGuide, kStory, kSouls, kCatalogue});
  }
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

// The picker's card of a general (its id) in the formation screen.
Control PickerCard(int32_t general) {
  return {"the picker's card of " + std::to_string(general), [general]() -> engine::GameObject* {
            auto* grid = Child("PanelFormation", "Picker/Scroll/Grid");
            for (auto* card : grid ? grid->children() : std::vector<engine::GameObject*>{}) {
              auto* behaviour = card->GetComponent<ui::QoScirptBehaviour>();
              Value id;
              if (behaviour && behaviour->InvokeMember("generalId", {}, id) && id.ToInt64().value_or(0) == general)
                return card;
            }
            return nullptr;
          }};
}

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

}  // namespace
