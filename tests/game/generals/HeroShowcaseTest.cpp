// The draw's showcase on the client against the local stack, headless: shown where the recruit panel holds it, a
// draw record shows its general's name, stars, the conversion note and the model of its grade performing its
// skill; a table general shown next replaces the first model.
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "game/home/HomePanels.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kShow = "PanelNewHeroShow";

// Adds nothing to the shared fixture; TEST_F takes the suite's name from the class, so these tests
// are listed under their own.
class HeroShowcaseTest : public GeneralsRoadFixture {};

ui::QoScirptBehaviour* ShowPanel() {
  return ui::QoScirptBehaviour::FindHotUpdatePanel(kShow);
}
// Child names of the holder in order, empty when the holder is missing. Callers compare the whole
// list, so a leftover second model fails as surely as a wrong one.
std::vector<std::string> Models() {
  std::vector<std::string> names;
  if (auto* holder = Child(kShow, "Stage/Holder"))
    for (auto* model : holder->children()) names.push_back(model->name());
  return names;
}
// The animation the shown model plays now.
std::string Playing() {
  // Every link may be absent while the model loads, so each is tested before use and a gap gives
  // an empty string, which matches no awaited animation.
  auto* holder = Child(kShow, "Stage/Holder");
  auto* skeleton = holder ? holder->GetComponentInChildren<engine::anim::SkeletonAnimation>(true) : nullptr;
  auto entry = skeleton && skeleton->valid() ? skeleton->state().GetCurrent(0) : nullptr;
  return entry && entry->animation ? entry->animation->name : std::string();
}
// Counts by sprite name, not by number of children: a row child with another sprite, or without a
// UISprite, adds 0.
int LitStars() {
  int lit = 0;
  if (auto* row = Child(kShow, "Stars"))
    for (auto* star : row->children())
      if (auto* s = star->GetComponent<engine::ui::UISprite>()) lit += s->spriteName() == "Star" ? 1 : 0;
  return lit;
}

TEST_F(HeroShowcaseTest, ADrawRecordShowsItsGeneralAndATableGeneralReplacesIt) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // The steps capture this and tools by reference and run later, inside run.Run, so these locals
  // must stay in scope until it returns.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };

  std::vector<Step> steps;
  ReachMainScreen(steps, tools);
  steps.push_back(
      {"the showcase with a draw record", [&] {
         ui::QoScirptBehaviour::ShowHotUpdatePanel(kShow, game::home::MainLayer(), engine::Vector3{0, 0, -400});
         auto* show = ShowPanel();
         if (!show) return false;
         // The values checked below come from here: shengXing 4 must light 4 stars, and partnerId
         // 1002 picks the expected name.
         const Value args[] = {net::JsonCodec::Decode(R"({"partnerId":1002,"shengXing":4,"shengPin":1})"), Value(0)};
         show->MemberCall("ShowRecord", args);
         return true;
       }});
  steps.push_back({"its skill starts", [&] { return Playing() == "skill_b"; }});
  steps.push_back({"the record's general", [&] {
                     check(LabelText(kShow, "Name") == app::QoMain::gGlobal().GetCsvString("ST_Char", "1002", "name"),
                           "name " + LabelText(kShow, "Name"));
                     check(LitStars() == 4, "stars " + std::to_string(LitStars()));
                     // The label must also differ from the message key, so a lookup that merely
                     // echoes the key cannot pass.
                     auto* note = Child(kShow, "Note");
                     // Position 0 marked: the top-tier note.
                     check(note && note->activeSelf() &&
                               LabelText(kShow, "Note") == app::QoMain::gGlobal().GetMsg("MSG_DRAW_TOP_TIER") &&
                               LabelText(kShow, "Note") != "MSG_DRAW_TOP_TIER",
                           "note " + LabelText(kShow, "Note"));
                     check(Models() == std::vector<std::string>{"zhangfei_1_2.P"}, "model of grade 1");
                     return true;
                   }});
  steps.push_back({"the showcase settles", tools.Settle(30)});
  steps.push_back({"screenshot the draw's showcase", [&] { return tools.Shoot("showcase-draw"); }});
  steps.push_back({"a table general next", [&] {
                     const Value args[] = {Value(1023), Value(0), Value(3)};
                     ShowPanel()->MemberCall("SetData", args);
                     // Checked right after SetData with no wait between, so the swap has to be
                     // complete when the call returns. The texts given to check describe the
                     // failure.
                     check(Models() == std::vector<std::string>{"sunshangxiang_1_3.P"}, "the first model stays");
                     auto* note = Child(kShow, "Note");
                     check(note && !note->activeSelf(), "the note stays");
                     return true;
                   }});
  // Both generals use the same animation name; the one-model check before this ensures the match
  // comes from the new model.
  steps.push_back({"its skill starts too", [&] { return Playing() == "skill_b"; }});
  // The list is moved away here, so every step must be pushed before this line.
  Player player(std::move(steps));

  run.timeoutSeconds = 60;
  // Created before the run so that the log lines read at the end include those written during it.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  ExpectRoadFinished(status, player, log, tools, {kShow});
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error && line.text.find("LoadActor") != std::string::npos)
      ADD_FAILURE() << line.text;  // every look the showcase asks for is in the content
}

}  // namespace
