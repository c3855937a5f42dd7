// A new player against the local stack on the manual clock: the opening story typed and tapped through, the role
// created by pressing on screen, and the guide's line 0 started by the role's reply: story 1 played line by line,
// then the guide's first row drawn with its box, hand and cut-out where ST_Tutorial puts them, and line 0's rows
// pressed where they point (the recruit hall, a coin draw, its result) into line 1.
#include <cmath>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/render/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Texture.h"
#include "net/JsonCodec.h"
#include "tests/game/campaign/GuideRoadSupport.h"
#include "tests/game/home/RoadSupport.h"

namespace {

using namespace roadtest;

constexpr std::string_view kOpening = "PanelOpeningStory", kRole = "RoleCreationPanel", kGuide = "TutorialGuide",
                           kStory = "PanelStoryDialog";

class GuideRoadTest : public RoadFixture {
 protected:
  // A real new player: no role yet, the guide at its line 0.
  void Arrange(devstack::LocalStackOptions& options) override {
    options.starter.accountMembers = net::JsonCodec::Decode(R"({"guideStep":0})");
    options.starter.accountValues = net::JsonCodec::Decode(R"({"37":0,"38":0})");
  }
  std::string ShotsFolder() const override { return "guide"; }
};

bool Active(std::string_view panel, std::string_view path) {
  auto* object = Child(panel, path);
  return object && object->activeInHierarchy();
}

TEST_F(GuideRoadTest, ANewPlayerWatchesTheOpeningStoryCreatesTheRoleAndIsLedByTheGuide) {
  ASSERT_TRUE(stack().world->SetNewPlayersCreateRole(true));
  core::LogSink::Capture log(/*forward_to_output=*/false);
  RoadRun run;
  run.frames = 30 * 600;
  run.timeoutSeconds = 300;
  RoadTools tools(run, shots_);
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto press = [&](std::string_view panel, std::string_view path) { return tools.PressAt(panel, path); };
  auto tap = [&](std::string_view panel) { return tools.PressObjectAt(PanelObject(panel), std::string(panel)); };
  double shownAt = 0;

  std::vector<Step> steps;
  // The story opens on the stack's login replies, which take wall time while the manual clock's frames take none.
  steps.push_back({"the opening story", OnStack([&] {
                     if (!Shown(kOpening)) return false;
                     shownAt = engine::Time::time();
                     return true;
                   })});
  steps.push_back({"a tap while it types does nothing", [&] {
                     if (engine::Time::time() - shownAt < 1.0) return false;
                     tap(kOpening);
                     return true;
                   }});
  steps.push_back({"typing goes on", [&] {
                     const std::string typed = LabelText(kOpening, "Typed");
                     check(!typed.empty() && !Active(kOpening, "Step1"), "typing " + typed);
                     return true;
                   }});
  steps.push_back({"screenshot the opening story", [&] { return tools.Shoot("opening-story"); }});
  // Typed at 0.07 s a character (a delayed call fires on the first frame past its delay), then step 0 at 13 s
  // less the typing delays.
  steps.push_back({"step 0 at 13 s", [&] {
                     if (!Active(kOpening, "Step1")) return false;
                     const double at = engine::Time::time() - shownAt;
                     check(at > 12.9 && at < 14.6, "step 0 after " + std::to_string(at) + " s");
                     return true;
                   }});
  // Each step's picture comes from the served image package: a missing one leaves the story on black. (A shown
  // picture's object takes the picture's name, so they are counted rather than found by name.)
  auto pictured = [&](size_t wanted) {
    auto* panel = PanelObject(kOpening);
    size_t shown = 0;
    if (panel)
      for (auto* texture : panel->GetComponentsInChildren<engine::ui::UITexture>())
        shown += texture->mainTexture() != nullptr;
    check(shown == wanted, std::to_string(shown) + " opening pictures shown, not " + std::to_string(wanted));
    return true;
  };
  steps.push_back({"story settles", tools.Settle(4)});
  steps.push_back({"the first picture", [&] { return pictured(1); }});
  steps.push_back({"screenshot the first picture", [&] { return tools.Shoot("opening-picture"); }});
  for (int tap_ = 1; tap_ <= 10; ++tap_) {
    steps.push_back({"story settles", tools.Settle(4)});
    if (tap_ == 10) {
      steps.push_back({"the two final pictures", [&] { return pictured(2); }});
      steps.push_back({"screenshot the final pictures", [&] { return tools.Shoot("opening-final"); }});
    }
    steps.push_back({"tap the story", [&] { return !Shown(kOpening) || tap(kOpening); }});
  }
  steps.push_back({"the role creation after the last step", [&] { return !Shown(kOpening) && Shown(kRole); }});
  steps.push_back({"role creation settles", tools.Settle(10)});
  steps.push_back({"name the role", [&] {
                     press(kRole, "NameInput");
                     auto* input = Child(kRole, "NameInput");
                     auto* field = input ? input->GetComponent<engine::ui::UIInput>() : nullptr;
                     check(field != nullptr, "no name field");
                     if (field) field->SetText("LiuBei");
                     return true;
                   }});
  steps.push_back({"press create", [&] { return press(kRole, "CreateButton"); }});
  steps.push_back({"story 1 plays", OnStack([&] { return Shown(kGuide) && Shown(kStory); })});
  steps.push_back({"story settles", tools.Settle(10)});
  steps.push_back({"the first line", [&] {
                     check(!LabelText(kStory, "Line/Bubble/Text").empty(), "story line text");
                     return true;
                   }});
  steps.push_back({"screenshot a story line", [&] { return tools.Shoot("story-line"); }});
  steps.push_back({"tap to the second line", [&] { return tap(kStory); }});
  steps.push_back({"story settles", tools.Settle(10)});
  steps.push_back({"tap past the last line", [&] { return tap(kStory); }});
  steps.push_back({"row 10 drawn", [&] { return !Shown(kStory) && Active(kGuide, "Step/Hand"); }});
  steps.push_back({"step settles", tools.Settle(15)});
  // Row 10 points at the recruit hall's entry on the city.
  auto cell = [](std::string_view column) {
    return ui::GlobalStore().GetCsvFloat("ST_Tutorial", "10", column).value_or(0);
  };
  steps.push_back({"the step where its row puts it", [&] {
                     auto* hand = Child(kGuide, "Step/Hand");
                     auto* cut = Child(kGuide, "Step/CutOut");
                     check(hand && std::abs(hand->localPosition().x - cell("HandX")) < 0.5f &&
                               std::abs(hand->localPosition().y - cell("HandY")) < 0.5f,
                           "hand of row 10");
                     check(cut && std::abs(cut->localScale().x - cell("CPWidth")) < 0.5f &&
                               std::abs(cut->localPosition().x - cell("CPX")) < 0.5f,
                           "cut-out of row 10");
                     auto* recruit = Child("MainCityPanel", "Recruit");
                     check(recruit && std::abs(recruit->localPosition().x - cell("CPX")) < 0.5f &&
                               std::abs(recruit->localPosition().y - cell("CPY")) < 0.5f,
                           "row 10 over the recruit hall's entry");
                     check(Active(kGuide, "Step/MessageBox") && !LabelText(kGuide, "Step/MessageBox/Text").empty(),
                           "message box of row 10");
                     check(app::QoMain::gGlobal().GetInt("guideActive", 0) == 1, "guide running");
                     // The mask dims all but the target's rectangle: its top piece ends at the cut-out's top.
                     const float holeTop = cell("CPY") + cell("CPHeight") / 2;
                     auto* top = Child(kGuide, "Mask/Top");
                     auto* piece = top ? top->GetComponent<engine::ui::UISprite>() : nullptr;
                     check(piece && top->activeInHierarchy() &&
                               std::abs(top->localPosition().y - (holeTop + 800) / 2.0f) < 1 &&
                               std::abs(piece->height() - (800 - holeTop)) < 1,
                           "mask around row 10's target");

                     return true;
                   }});
  steps.push_back({"screenshot the guide step", [&] { return tools.Shoot("guide-step"); }});
  // The same frame without the mask, for a look at what it dims; the mask comes back after the shot.
  steps.push_back({"the mask hidden", [&] {
                     if (auto* mask = Child(kGuide, "Mask")) mask->SetActive(false);
                     return true;
                   }});
  steps.push_back({"frame drawn", tools.Settle(2)});
  steps.push_back({"screenshot without the mask", [&] { return tools.Shoot("guide-step-unmasked"); }});
  steps.push_back(
      {"the city dims around the hole", [&] {
         if (auto* mask = Child(kGuide, "Mask")) mask->SetActive(true);
         auto masked = engine::render::LoadImageFile((shots_ / "guide-step.png").string());
         auto plain = engine::render::LoadImageFile((shots_ / "guide-step-unmasked.png").string());
         if (!masked || !plain) return check(false, "screenshots of the guide step"), true;
         // Sums of a patch of the city floor, clear of the step's box and hand, and of the patch in the
         // hole (the recruit hall's entry the hand points at), in the 960 x 640 frame.
         auto sum = [](const engine::render::Image& image, int x0, int y0) {
           int64_t total = 0;
           for (int y = y0; y < y0 + 40; ++y)
             for (int x = x0; x < x0 + 40; ++x) {
               const engine::render::Color32 p = image.At(x, y);
               total += p.r + p.g + p.b;
             }
           return static_cast<double>(total);
         };
         const double floor = sum(*masked, 600, 330) / sum(*plain, 600, 330);
         check(floor > 0.25 && floor < 0.35, "city under the mask at " + std::to_string(floor));
         const int holeX = 480 + static_cast<int>(cell("CPX")) - 20, holeY = 320 - static_cast<int>(cell("CPY")) - 20;
         check(sum(*masked, holeX, holeY) == sum(*plain, holeX, holeY), "the hole keeps the target's pixels");
         return true;
       }});

  // Line 0 on the stack: the recruit hall's entry, its coin draw, one draw and its result closed, each pressed
  // where the guide points, into line 1 at the campaign's entry.
  struct Guided {
    int32_t row;
    std::string_view panel, path;
  };
  for (const Guided& g : {Guided{10, "MainCityPanel", "Recruit"}, Guided{11, "PanelHeroShowcase", "Kinds/Coin"},
                          Guided{12, "PanelDrawLotsEvent", "Once"}, Guided{13, "PanelRecruit", "AgainBar/Close"}}) {
    const std::string name = "row " + std::to_string(g.row);
    steps.push_back({name + " drawn", OnStack([g] { return guidetest::RowDrawn(g.row, false); })});
    steps.push_back({name + " settles", tools.Settle(15)});
    steps.push_back({"screenshot " + name, [&tools, g] { return tools.Shoot("row-" + std::to_string(g.row)); }});
    steps.push_back({"press where " + name + " points", [&, g] {
                       guidetest::PressWherePointed(run, tools, g.row, Child(g.panel, g.path),
                                                    std::string(g.panel) + "/" + std::string(g.path));
                       return true;
                     }});
  }
  steps.push_back({"line 1 at the campaign's entry", [] { return guidetest::RowDrawn(20, false); }});
  steps.push_back({"line 1's row settles", tools.Settle(15)});
  steps.push_back({"screenshot line 1", [&] { return tools.Shoot("line-1"); }});

  // A step's frame budget bounds its wait on the stack's login (10 ms a frame): enough for a loaded machine.
  Player road(std::move(steps), 30 * 240);
  EXPECT_EQ(run.Run(*this, road), 0);
  EXPECT_TRUE(road.finished()) << road.failure() << " (step " << road.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error &&
        (line.text.find("OnEnterMainSence") != std::string::npos || line.text.find("Tutorial") != std::string::npos ||
         line.text.find("Story") != std::string::npos))
      ADD_FAILURE() << line.text;
}

}  // namespace
