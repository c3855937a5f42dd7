// The list builders fill their grid in order (one row a frame, or at once with 1-based positions), the digit
// reel shows its digits on time and stops on the asked one, and the number roll spells its value and goes.
#include "ScreenFixture.h"
#include "engine/ui/Tween.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/ListBuilders.h"

namespace ui::test {
namespace {

// Extends the screen fixture with what these tests share: record groups, panels opened by class
// name, and the SetData calls that rows received.
struct ListFixture : ScreenFixture {
  // Makes a separate object for each entry, so a test can tell by pointer which record a row was
  // given. A count of 0 gives an empty group, not a null one.
  core::Ref<net::DynNetGroup> Group(int count) {
    auto group = core::MakeRef<net::DynNetGroup>();
    for (int i = 0; i < count; ++i) group->Add(core::MakeRef<net::DynNetObject>());
    return group;
  }
  // One name serves as template, object and script class. The panel is cached under it, so a test
  // that opens the same name twice has to close it with the delete flag in between.
  QoScirptBehaviour* Open(const std::string& className) {
    AddTemplate(className, PanelJson(className, className));
    return QoScirptBehaviour::ShowHotUpdatePanel(className, root);
  }
  static engine::GameObject* GridOf(QoScirptBehaviour* panel) { return panel->grids[0].Get()->gameObject(); }
  // Returns copies, so the result outlives a later Calls().clear(). The filter is needed because
  // the recorder also holds the rows' lifecycle hooks, such as OnPanelCreate.
  std::vector<RecordingPanel::Call> SetDataCalls() {
    std::vector<RecordingPanel::Call> calls;
    for (const auto& call : RecordingPanel::Calls())
      if (call.name == "SetData") calls.push_back(call);
    return calls;
  }
};

TEST_F(ListFixture, TwoGridsAddsOneRowPerFrameInOrderWithEitherRowTemplate) {
  struct Case {
    const char* member;
    const char* row;
  };
  for (const Case& c : {Case{"SetData", "OneArenaRecord"}, Case{"SetList", "OneWhackAMoleLog"}}) {
    RegisterRecordingPanel(c.row);
    AddTemplate(c.row, PanelJson(c.row, c.row));
    QoScirptBehaviour* panel = Open("ListBuilderTwoGrids");
    ASSERT_NE(panel, nullptr);
    engine::GameObject* grid = GridOf(panel);
    // A leftover child shows that the builder clears the grid before it fills it.
    engine::GameObject::Create("Stale", grid);
    RecordingPanel::Calls().clear();
    auto group = Group(3);
    const core::Value args[] = {core::Value(group)};
    panel->MemberCall(c.member, args);
    // Three rows need three frames; the two spare ones would expose a surplus row.
    for (int i = 0; i < 5; ++i) Frame();
    const auto calls = SetDataCalls();
    ASSERT_EQ(calls.size(), 3u) << c.member;
    for (size_t i = 0; i < calls.size(); ++i) {
      ASSERT_EQ(calls[i].args.size(), 1u);
      EXPECT_EQ(calls[i].args[0].ObjectAs<net::DynNetObject>(), group->mDatas[i].get()) << i;
      if (i > 0) {
        EXPECT_EQ(calls[i].frame, calls[i - 1].frame + 1) << "one row per frame";
      }
    }
    ASSERT_EQ(grid->childCount(), 3u);  // the stale row went at the end of the first frame
    for (auto* child : grid->children()) EXPECT_EQ(child->name(), c.row);

    // An empty group empties the grid and adds nothing.
    RecordingPanel::Calls().clear();
    const core::Value none[] = {core::Value(Group(0))};
    panel->MemberCall(c.member, none);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(grid->childCount(), 0u);
    EXPECT_TRUE(SetDataCalls().empty());
    // Without the delete the next case would get this cached panel back, and the frame after it
    // lets the old object go.
    QoScirptBehaviour::CloseHotUpdatePanel("ListBuilderTwoGrids", true);
    Frame();
  }
}

TEST_F(ListFixture, GridBuilderNumbersRowsByPositionAndSkipsAbsentRecords) {
  RegisterRecordingPanel("OneListBuilderRow");
  AddTemplate("OneListBuilderRow", PanelJson("OneListBuilderRow", "OneListBuilderRow"));
  QoScirptBehaviour* panel = Open("ListBuilderGrid");
  ASSERT_NE(panel, nullptr);
  auto group = Group(3);
  // The gap sits in the middle, so numbering by position (1, 3) differs from numbering by rows
  // made (1, 2).
  group->mDatas[1] = nullptr;
  RecordingPanel::Calls().clear();
  panel->MemberCall("SetData", {});  // no group: nothing
  const core::Value args[] = {core::Value(group)};
  panel->MemberCall("SetData", args);
  // No frame runs before this, so the rows must be made inside the call. The count of 2 also
  // proves that the call without a group added none.
  const auto calls = SetDataCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args[0].ObjectAs<net::DynNetObject>(), group->mDatas[0].get());
  EXPECT_EQ(calls[0].args[1].ToInt32().value(), 1);
  EXPECT_EQ(calls[1].args[0].ObjectAs<net::DynNetObject>(), group->mDatas[2].get());
  EXPECT_EQ(calls[1].args[1].ToInt32().value(), 3);
  EXPECT_EQ(GridOf(panel)->childCount(), 2u);
}

// Builds the reel template: children D0 to D9, all inactive, and a sprite list that refers to them
// in the same order, so sprites[k] is the object of digit k. The ternaries put a comma before
// every entry but the first, which keeps the JSON valid.
std::string ReelJson() {
  std::string sprites, children;
  for (int k = 0; k < 10; ++k) {
    const std::string name = "D" + std::to_string(k);
    sprites += std::string(k ? ", " : "") + R"({"ref": ")" + name + R"("})";
    children += std::string(k ? ", " : "") + R"({"name": ")" + name + R"(", "active": false, "position": [0, 40, 0],
      "components": [{"type": "UISprite", "width": 40, "height": 40},
                     {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 1},
                     {"type": "TweenPosition", "from": [0, 40, 0], "to": [0, -40, 0], "duration": 1}]})";
  }
  return R"({"root": {"name": "DigitRollReel", "components": [
      {"type": "QoScirptBehaviour", "scriptFileName": "DigitRollReel", "sprites": [)" +
         sprites + R"(]}],
    "children": [)" +
         children + "]}}";
}

TEST_F(ListFixture, DigitReelShowsEachDigitOnTimeAndStopsOnTheAskedOne) {
  AddTemplate("DigitRollReel", ReelJson());
  struct Case {
    int digit;
    std::vector<int> order;
  };
  // The order starts one past the asked digit and wraps after 9, so the asked one comes tenth: 3
  // gives 4 to 9, then 0 to 3.
  for (const Case& c : {Case{3, {4, 5, 6, 7, 8, 9, 0, 1, 2, 3}}, Case{9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
    QoScirptBehaviour* reel = QoScirptBehaviour::NewInstance("DigitRollReel", root);
    ASSERT_NE(reel, nullptr);
    const core::Value args[] = {core::Value(77), core::Value(c.digit), core::Value(2.0f)};
    reel->MemberCall("SetData", args);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(reel->sprites[k].Get()->spriteName(), "hurt" + std::to_string(k));
    // The asked digit has to stay, so its slide must be off from the start.
    auto* lastSlide = reel->sprites[c.digit].Get()->gameObject()->GetComponent<engine::ui::TweenPosition>();
    EXPECT_FALSE(lastSlide->enabled());
    auto* slide = reel->sprites[c.order[0]].Get()->gameObject()->GetComponent<engine::ui::TweenPosition>();
    // Two seconds over ten digits give 0.2 s each: the slide waits half of that, then lasts one
    // full share, while the fade takes half.
    EXPECT_FLOAT_EQ(slide->delay, 0.1f);
    EXPECT_FLOAT_EQ(slide->duration, 0.2f);
    EXPECT_FLOAT_EQ(reel->sprites[0].Get()->gameObject()->GetComponent<engine::ui::TweenAlpha>()->duration, 0.1f);
    // When each digit first appears.
    std::vector<double> shownAt(10, -1);
    double t = 0;
    // 250 steps of 0.01 s make 2.5 s, enough for the 2 s roll and the last slide out.
    for (int step = 0; step < 250; ++step) {
      Frame(0.01);
      t += 0.01;
      for (int k = 0; k < 10; ++k)
        if (shownAt[k] < 0 && reel->sprites[k].Get()->gameObject()->activeSelf()) shownAt[k] = t;
    }
    for (size_t position = 0; position < c.order.size(); ++position) {
      const int k = c.order[position];
      // Position 0 is due at 0.1 s and position 9 at 1.9 s; the tolerance covers about two steps.
      EXPECT_NEAR(shownAt[k], 0.2 * (position + 1) - 0.1, 0.025) << "digit " << k;
      // A digit is still sliding out for 0.1 s after the next one appears, so the two need
      // different depths, rising with position.
      EXPECT_EQ(reel->sprites[k].Get()->depth(), static_cast<int>(position));
    }
    // Every digit slid away and hid itself but the last, which stays.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(reel->sprites[k].Get()->gameObject()->activeSelf(), k == c.digit) << k;
    engine::DestroyImmediate(reel->gameObject());
  }
  // A digit outside 0 to 9 is refused.
  QoScirptBehaviour* reel = QoScirptBehaviour::NewInstance("DigitRollReel", root);
  core::LogSink::Capture log;
  // 10 is the first value past the range.
  const core::Value args[] = {core::Value(0), core::Value(10), core::Value(2.0f)};
  reel->MemberCall("SetData", args);
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "DigitRollReel"));
  // Runs longer than a full roll, so a digit that appeared late would be caught too.
  Seconds(2.5);
  for (int k = 0; k < 10; ++k) EXPECT_FALSE(reel->sprites[k].Get()->gameObject()->activeSelf());
}

TEST_F(ListFixture, NumberRollSpellsTheValueInTimeAndRemovesItself) {
  AddTemplate("OneRollDigit", R"({"root": {"name": "OneRollDigit", "components": [
      {"type": "QoScirptBehaviour", "scriptFileName": "OneRollDigit", "sprites": [{"ref": "Digit"}]}],
    "children": [{"name": "Digit", "components": [
      {"type": "UISprite", "atlas": "Login", "sprite": "number0", "width": 30, "height": 40, "depth": 5},
      {"type": "TweenScale", "from": [2, 2, 1], "to": [1, 1, 1], "duration": 0.15}]}]}})");
  AddTemplate("EffectNumberRoll", R"({"root": {"name": "EffectNumberRoll", "components": [
      {"type": "QoScirptBehaviour", "scriptFileName": "EffectNumberRoll", "sprites": [{"ref": "Title"}],
       "grids": [{"ref": "Digits"}]}],
    "children": [{"name": "Title", "position": [0, 60, 0],
                  "components": [{"type": "UISprite", "atlas": "Login", "sprite": "star", "width": 48, "height": 48}]},
                 {"name": "Digits", "position": [-45, 0, 0],
                  "components": [{"type": "UIGrid", "cellWidth": 30, "cellHeight": 40}]}]}})");
  QoScirptBehaviour* effect = QoScirptBehaviour::NewInstance("EffectNumberRoll", root);
  ASSERT_NE(effect, nullptr);
  // The effect destroys itself, so its life is followed through a handle, which reads null once
  // the object is gone; a raw pointer would dangle.
  engine::Handle<engine::GameObject> object(effect->gameObject());
  const core::Value args[] = {core::Value(1500), core::Value(-1500), core::Value("star")};
  effect->MemberCall("SetData", args);
  EXPECT_EQ(effect->sprites[0].Get()->spriteName(), "star");
  engine::GameObject* grid = effect->grids[0].Get()->gameObject();
  // All four digits exist as soon as SetData returns, with none for a sign; only their showing is
  // spread over time.
  ASSERT_EQ(grid->childCount(), 4u);
  const char* names[] = {"number1", "number5", "number0", "number0"};
  std::vector<double> shownAt(4, -1);
  std::vector<engine::ui::UISprite*> digits;
  for (size_t i = 0; i < 4; ++i) {
    // The true argument includes inactive objects, which is needed because the digits are still
    // hidden here.
    digits.push_back(grid->GetChild(i)->GetComponentInChildren<engine::ui::UISprite>(true));
    EXPECT_EQ(digits[i]->spriteName(), names[i]);
  }
  double t = 0;
  // Covers 1 s, and stops early if the effect goes, since the digit pointers would then be
  // invalid.
  for (int step = 0; step < 100 && object.Get(); ++step) {
    Frame(0.01);
    t += 0.01;
    // This is 0.96 s in: the last digit appears at 0.8 s and its 0.15 s scale tween has had time
    // to end.
    if (step == 95) Shot("number_roll.png");
    for (size_t i = 0; i < 4; ++i)
      if (shownAt[i] < 0 && digits[i]->gameObject()->activeSelf()) shownAt[i] = t;
  }
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(shownAt[i], 0.2 * (i + 1), 0.025) << i;
  // Still alive at 1.0 s; the next 0.3 s carry the clock to 1.3 s, past the removal.
  EXPECT_NE(object.Get(), nullptr);
  Seconds(0.3, 0.01);
  EXPECT_EQ(object.Get(), nullptr);  // 1.2 s after SetData
}

}  // namespace
}  // namespace ui::test
