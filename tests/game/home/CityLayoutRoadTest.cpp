// The main city with one, three and five generals in the line-up, against the local stack and on screens of
// 3:2, 4:3 and 16:9: the figures stand at their display's places, and no button of the main screen lies over a
// figure or under another's press.
#include <cstdio>

#include "devstack/GameWorld.h"
#include "net/JsonCodec.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

// The line-up, leader first; row i of the city stands at slot kSlots[i], whose place is kPlaces[i].
constexpr int32_t kLineup[] = {1003, 1001, 1002, 1004, 1005};
// Runs in step with kLineup and kPlaces: index 2 is general 1002 in slot 4 at (240, -175). There
// is no slot 3, so a slot number cannot serve as an index.
constexpr int32_t kSlots[] = {1, 2, 4, 5, 6};
constexpr float kPlaces[][2] = {{-38, -181}, {138, -127}, {240, -175}, {-332, -168}, {420, -175}};

struct Case {
  int generals;
  engine::render::SizeI screen;
};
// gtest takes only letters, digits and underscores in a test name, so the parts are joined without
// separators, as in "5Generals1024x768". The screenshot step uses the same name.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const Case& c = info.param;
  return std::to_string(c.generals) + "Generals" + std::to_string(c.screen.width) + "x" +
         std::to_string(c.screen.height);
}

class CityLayoutRoadTest : public RoadFixture, public ::testing::WithParamInterface<Case> {
 protected:
  // Three generals give the line-up "1003,1001,1002" and Partner records for 1001 and 1002. The
  // leader at index 0 gets no record here.
  void Arrange(devstack::LocalStackOptions& options) override {
    std::string lineup;
    for (int i = 0; i < GetParam().generals; ++i) {
      lineup += (i ? "," : "") + std::to_string(kLineup[i]);
      if (i > 0) options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(kLineup[i]));
    }
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"lineup":[)" + lineup + "]}");
  }
  std::string ShotsFolder() const override { return "city"; }
};

// An object counts as being under itself. A null top matches nothing, so callers can pass the
// result of a child lookup that found none.
bool Under(const engine::GameObject* object, const engine::GameObject* top) {
  for (; object; object = object->parent())
    if (object == top) return true;
  return false;
}

// An empty first rectangle gives back the second, so a sum can start from a default rectangle
// without pulling the result towards the origin.
engine::render::RectF Union(const engine::render::RectF& a, const engine::render::RectF& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  // The far edges are compared and the near edge taken off: spans 10 to 30 and 25 to 55 give left
  // 10 and width 45.
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

std::string Describe(const engine::render::RectF& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f px)", r.x, r.y, r.width, r.height);
  return text;
}

bool OnScreen(const engine::render::RectF& r, engine::render::SizeI screen) {
  // On a 960 wide screen a right edge at 960.5 still passes and one at 961 does not.
  constexpr float kSlack = 0.5f;  // rounding of the pixel rectangles
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= static_cast<float>(screen.width) + kSlack &&
         r.y + r.height <= static_cast<float>(screen.height) + kSlack;
}

// Each figure's row at its slot's place; no shown button of the main screen lies over its rectangles on the screen,
// and each such button's centre is hit by itself; the city's own buttons lie inside the screen.
void ExpectFiguresClear(engine::ui::EventSystem& events, engine::render::SizeI screen, size_t generals,
                        std::vector<std::string>& problems) {
  auto* city = PanelObject("MainCityPanel");
  auto* holder = Child("MainCityPanel", "Generals");
  auto* root = engine::GameObject::Find("MainMenuRoot");
  // The loops below index the holder's children up to generals, so a wrong count is reported and
  // ends the check here.
  if (!holder || !root || holder->childCount() != generals) {
    problems.push_back("the city shows " + std::to_string(holder ? holder->childCount() : 0) + " figures");
    return;
  }
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // Screens wider than the design spread the places sideways: 2340x1080 gives 2.1667 / 1.78125 =
  // 1.216, which moves x 420 to about 511. The screens listed at the end all stay below the limit,
  // so f is 1 for them.
  const float f = aspect > 1.78125f ? aspect / 1.78125f : 1.0f;
  for (size_t i = 0; i < generals; ++i) {
    // This is the row's position inside its holder, not in pixels, so it compares with kPlaces
    // directly. Only x takes the factor.
    const engine::Vector3 at = holder->children()[i]->localPosition();
    if (std::abs(at.x - kPlaces[i][0] * f) > 0.01f || std::abs(at.y - kPlaces[i][1]) > 0.01f)
      problems.push_back("figure " + std::to_string(i) + " (slot " + std::to_string(kSlots[i]) + ") stands at " +
                         std::to_string(at.x) + ", " + std::to_string(at.y));
  }
  // A figure's body (its model, touch area and name plate) as one rectangle, its level and stars as their own.
  engine::ui::SceneWalk walk;
  // One walk supplies the widgets and colliders for all the checks below, so every rectangle comes
  // from the same moment and the same screen size.
  walk.Build(engine::Engine::Current()->RootObjects(), screen);
  std::vector<engine::render::RectF> figures(generals);
  // The figure without its model, whose idle pose swings its weapon: this part stands wholly on the screen.
  std::vector<engine::render::RectF> bodies(generals);
  // Pairs a figure's index with one rectangle, so a problem can name the figure that is covered.
  std::vector<std::pair<size_t, engine::render::RectF>> parts;
  for (const auto& entry : walk.widgets())
    for (size_t i = 0; i < generals; ++i) {
      const engine::GameObject* row = holder->children()[i];
      const engine::GameObject* object = entry.widget->gameObject();
      if (!Under(object, row)) continue;
      const auto rect = walk.ScreenBounds(entry.world, entry.widget->localRect());
      // The plate and the name count towards both sums, the model only towards the figure.
      // Whatever else the row draws becomes a part of its own, so the gap between it and the body
      // is not treated as covered.
      const bool plate = Under(object, row->FindChild("Plate")) || object == row->FindChild("Name");
      if (plate) bodies[i] = Union(bodies[i], rect);
      if (plate || Under(object, row->FindChild("Model")))
        figures[i] = Union(figures[i], rect);
      else
        parts.emplace_back(i, rect);
    }
  for (const auto& entry : walk.colliders())
    for (size_t i = 0; i < generals; ++i)
      if (holder->children()[i] == entry.collider->gameObject()) {
        // The row's own touch area belongs to both sums: no button may lie over it, and it has to
        // stay on the screen.
        const auto rect = walk.ScreenBounds(entry.world, entry.collider->localRect());
        figures[i] = Union(figures[i], rect);
        bodies[i] = Union(bodies[i], rect);
      }
  for (size_t i = 0; i < generals; ++i) {
    // A figure that drew nothing would have an empty rectangle that no button can cover, and the
    // check would pass for the wrong reason. The least height follows the screen's pixel scale,
    // while the width is a flat 100 pixels.
    if (figures[i].width < 100 || figures[i].height < 200 * engine::ui::UIRoot::PixelScale(screen))
      problems.push_back("figure " + std::to_string(i) + " draws only " + Describe(figures[i]));
    // Added only once the unions are complete, because the button loop below tests against parts
    // alone.
    parts.emplace_back(i, figures[i]);
  }
  size_t buttons = 0;
  for (const auto& entry : walk.colliders()) {
    const engine::GameObject* button = entry.collider->gameObject();
    // The figures' own touch areas are left out, as they lie on the figures by nature, and so is
    // anything outside the main menu.
    if (!Under(button, root) || Under(button, holder)) continue;
    ++buttons;
    const auto rect = walk.ScreenBounds(entry.world, entry.collider->localRect());
    // A button is held against every figure's parts, so one that covers two figures is reported
    // for each.
    for (const auto& [i, part] : parts)
      if (Cover(rect, part) > 1.0f)
        problems.push_back(button->GetPath() + " " + Describe(rect) + " lies over figure " + std::to_string(i) + " " +
                           Describe(part));
    const engine::ui::Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const bool onScreen = centre.x >= 0 && centre.y >= 0 && centre.x < static_cast<float>(screen.width) &&
                          centre.y < static_cast<float>(screen.height);
    // A centre outside the screen cannot be pressed, so the hit is not judged there; the rectangle
    // check after it covers that button. A hit on any other object, or on none, is a problem.
    if (auto* hit = events.Raycast(centre); onScreen && hit != button)
      problems.push_back(button->GetPath() + ": a press on it lands on " + (hit ? hit->GetPath() : "nothing"));
    // Every bar and button of the main screen stands wholly on the screen, a 4:3 one too.
    if (!OnScreen(rect, screen)) problems.push_back(button->GetPath() + " " + Describe(rect) + " runs off the screen");
  }
  for (size_t i = 0; i < generals; ++i)
    if (!OnScreen(bodies[i], screen))
      problems.push_back("figure " + std::to_string(i) + " " + Describe(bodies[i]) + " runs off the screen");
  for (const auto& entry : walk.widgets()) {
    const engine::GameObject* object = entry.widget->gameObject();
    // The figures were judged above, and the city's own scenery is not held to the screen's edges;
    // its buttons already were, in the collider loop.
    if (!Under(object, root) || Under(object, holder) || Under(object, city)) continue;
    // A backdrop as tall as the screen may run past its sides.
    const auto rect = walk.ScreenBounds(entry.world, entry.widget->localRect());
    // On a 1024x768 screen a picture 1400 x 768 is let through, while one of 1400 x 700 is
    // reported.
    if (rect.height < static_cast<float>(screen.height) && !OnScreen(rect, screen))
      problems.push_back(object->GetPath() + " " + Describe(rect) + " runs off the screen");
  }
  // Guards against a walk that found few buttons or none, which would leave the loops above with
  // nothing to report.
  if (buttons < 40) problems.push_back("only " + std::to_string(buttons) + " buttons on the main screen");
}

TEST_P(CityLayoutRoadTest, NoButtonLiesOverAFigure) {
  const Case& c = GetParam();
  // The step lambdas hold run, tools and c by reference, so these locals have to outlive run.Run
  // below.
  RoadRun run;
  run.screenSize = c.screen;
  RoadTools tools(run, shots_);
  std::vector<Step> steps;
  // Appends the steps that lead to the main screen, so the steps added after it can count on the
  // city being up.
  ReachMainScreen(steps, tools);
  // Every figure has its model.
  steps.push_back({"the figures", [&] {
                     // Answers false while the row count is wrong or any row's Model is missing or
                     // still has no children, so the measuring does not start on half-built
                     // figures.
                     auto* holder = Child("MainCityPanel", "Generals");
                     if (!holder || holder->childCount() != static_cast<size_t>(c.generals)) return false;
                     for (auto* row : holder->children())
                       if (auto* model = row->FindChild("Model"); !model || model->childCount() == 0) return false;
                     return true;
                   }});
  // Tips and movement are waited out before the picture is taken and the rectangles are read, so
  // neither catches a passing state.
  steps.push_back({"tips fade", RoadTools::TipsFaded()});
  steps.push_back({"the figures settle", tools.Settle(15)});
  // CaseName looks only at the param, so the index 0 given here has no effect.
  steps.push_back({"screenshot", [&] { return tools.Shoot(CaseName({c, 0})); }});
  // The vote button shows only while a vote runs; its place is checked with the rest.
  steps.push_back({"the vote button up", [] {
                     auto* vote = Child("PanelMainLeft", "Vote");
                     if (vote) vote->SetActive(true);
                     return vote != nullptr;
                   }});
  // The step itself succeeds whatever is found. Findings collect in tools.problems, so one run can
  // report all of them and not just the first.
  steps.push_back({"no button over a figure", [&] {
                     ExpectFiguresClear(run.ui->events(), c.screen, static_cast<size_t>(c.generals), tools.problems);
                     return true;
                   }});
  // The steps are moved into the player, so the vector must not be added to after this.
  Player player(std::move(steps));
  // Created before the run so that it holds the log of the whole run, which ExpectRoadFinished
  // then receives.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {"MainCityPanel", "ActivityBarPanel", "OneMainShowPartner"});
}

// A full-screen window opened from the city keeps every button on the screen, on a 4:3 screen too.
class PanelFitRoadTest : public RoadFixture, public ::testing::WithParamInterface<engine::render::SizeI> {
 protected:
  std::string ShotsFolder() const override { return "city"; }
};

TEST_P(PanelFitRoadTest, TheArenaWindowKeepsItsButtonsOnTheScreen) {
  const engine::render::SizeI screen = GetParam();
  RoadRun run;
  run.screenSize = screen;
  RoadTools tools(run, shots_);
  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back({"tips fade", RoadTools::TipsFaded()});
  // Goes in through the city's own entry, so the window opens the way a player opens it.
  steps.push_back({"press the arena entry", [&] { return tools.PressAt("MainCityPanel", "Arena"); }});
  steps.push_back({"the arena", [] { return Shown("PanelArena"); }});
  steps.push_back({"the arena settles", tools.Settle(30)});
  steps.push_back({"screenshot", [&] {
                     return tools.Shoot("arena" + std::to_string(screen.width) + "x" + std::to_string(screen.height));
                   }});
  steps.push_back({"its buttons on the screen", [&] {
                     auto* panel = PanelObject("PanelArena");
                     // May be null if the window has no such child; Under then matches nothing and
                     // no button is skipped.
                     auto* rows = Child("PanelArena", "Rows");  // a scrolled list: its rows leave the view by design
                     engine::ui::SceneWalk walk;
                     walk.Build(engine::Engine::Current()->RootObjects(), screen);
                     size_t buttons = 0;
                     for (const auto& entry : walk.colliders()) {
                       const engine::GameObject* button = entry.collider->gameObject();
                       // The panel's own collider is not one of its buttons, so it is neither
                       // counted nor measured.
                       if (!Under(button, panel) || button == panel || Under(button, rows)) continue;
                       ++buttons;
                       const auto rect = walk.ScreenBounds(entry.world, entry.collider->localRect());
                       if (!OnScreen(rect, screen))
                         tools.problems.push_back(button->GetPath() + " " + Describe(rect) + " runs off the screen");
                     }
                     // Without a least count, a window that shows no buttons would pass.
                     tools.Check(buttons >= 5, "the arena shows " + std::to_string(buttons) + " buttons");
                     return true;
                   }});
  Player player(std::move(steps));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);
  ExpectRoadFinished(status, player, log, tools, {"MainCityPanel", "PanelArena"});
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelFitRoadTest,
                         ::testing::Values(engine::render::SizeI{960, 640}, engine::render::SizeI{1024, 768},
                                           engine::render::SizeI{1920, 1080}),
                         [](const ::testing::TestParamInfo<engine::render::SizeI>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The line-up grows on the 3:2 screen, then the fullest one is tried on 4:3 and 16:9. generals
// must not exceed five, the length of kLineup, kSlots and kPlaces.
INSTANTIATE_TEST_SUITE_P(Lineups, CityLayoutRoadTest,
                         ::testing::Values(Case{1, {960, 640}}, Case{3, {960, 640}}, Case{5, {960, 640}},
                                           Case{5, {1024, 768}}, Case{5, {1920, 1080}}),
                         CaseName);

}  // namespace
