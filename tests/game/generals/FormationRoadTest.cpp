// From login to the formation screen against the local stack, headless and in-process: the bottom menu's
// formation entry opens it; two generals added from the picker; a model dragged to another slot, one dropped past
// the remove line, the leader refusing to leave; closing keeps the line-up in the world (1529).
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "net/JsonCodec.h"
#include "tests/game/generals/GeneralsRoad.h"

namespace {

using namespace generalsroad;

constexpr std::string_view kPanel = "PanelFormation";

class FormationRoadTest : public GeneralsRoadFixture {
 protected:
  // Supplies the two generals the picker has to offer; the line-up itself is expected to start
  // with 1003 alone.
  void Arrange(devstack::LocalStackOptions& options) override {
    // 1001's record raises two hint flags: its model wears two arrows; the others none.
    Value flagged = devstack::NewGeneralRecord(1001);
    flagged.AsMap().Set("hintFlags", Value(core::ValueList{Value(0), Value(1), Value(2)}));
    options.starter.records.emplace_back(devstack::kind::Partner, flagged);
    options.starter.records.emplace_back(devstack::kind::Partner, devstack::NewGeneralRecord(1002));
  }
  std::vector<int32_t> WorldLineup() { return Ints(WorldAccount(), "lineup"); }
};

// The client's own copy of the line-up, to set against the world's. Without an account it is
// empty, which no step here accepts as a result.
std::vector<int32_t> ClientLineup() {
  auto* account = ClientAccount();
  return account ? Ints(account->GetObject("lineup", Value())) : std::vector<int32_t>{};
}
// 1 when a model stands on the slot, else 0.
int32_t SlotGeneral(int32_t slot) {
  auto* grid = Child(kPanel, "Slots/Slot" + std::to_string(slot) + "/ModelGrid");
  return grid && !grid->children().empty() ? 1 : 0;
}
// The model standing on the slot (null for none).
engine::GameObject* SlotModel(int32_t slot) {
  auto* grid = Child(kPanel, "Slots/Slot" + std::to_string(slot) + "/ModelGrid");
  return grid && !grid->children().empty() ? grid->children().front() : nullptr;
}
// Finds a picker card under either of its names, the id itself or the id plus 10000. It returns
// null while the grid is not there, so a step can use it to wait for the cards.
engine::GameObject* Card(int32_t id) {
  auto* grid = Child(kPanel, "Picker/Scroll/Grid");
  if (!grid) return nullptr;
  for (auto* c : grid->children())
    if (c->name() == "OneFormatPartner" + std::to_string(id) ||
        c->name() == "OneFormatPartner" + std::to_string(id + 10000))
      return c;
  return nullptr;
}

// A press held on a slot, the pointer carried to a design point over some frames, and released there.
class Drag {
 public:
  // The steps capture this object and run later, so it has to outlive the player that runs them.
  // One object can serve several drags in turn, since each press sets the start point and frame
  // count again.
  Drag(RoadRun& run, RoadTools& tools) : run_(run), tools_(tools) {}
  std::vector<Step> Steps(const std::string& what, int32_t slot, engine::ui::Vec2 to, std::function<bool()> during) {
    std::vector<Step> steps;
    steps.push_back({what + ": press", [this, slot] {
                       auto* o = Child(kPanel, "Slots/Slot" + std::to_string(slot));
                       if (!o) return false;
                       from_ = Pixel(DesignOf(o));
                       auto* hit = run_.ui->events().Raycast(from_);
                       // Something lying over the slot is recorded as a problem, but the press is
                       // still sent, so the run goes on and later steps show what followed.
                       if (hit != o)
                         tools_.Check(false, "slot press lands on " + (hit ? hit->GetPath() : std::string("nothing")));
                       run_.ui->events().PointerDown(from_);
                       frame_ = 0;
                       return true;
                     }});
    steps.push_back(
        {what + ": carry", [this, to] {
           // The step returns false until the last frame and so is run again each time. At frame 3
           // of 12 the pointer is a quarter of the way along; at frame 12 t is 1 and it is exactly
           // on the target. Moving in small parts gives the panel a run of move events instead of
           // one jump.
           constexpr int kFrames = 12;
           ++frame_;
           const engine::ui::Vec2 target = Pixel(to);
           const float t = static_cast<float>(frame_) / kFrames;
           run_.ui->events().PointerMove({from_.x + (target.x - from_.x) * t, from_.y + (target.y - from_.y) * t});
           return frame_ >= kFrames;
         }});
    // Runs after the pointer has arrived and before the release, the one moment when highlights
    // and the remove zone can be seen.
    if (during) steps.push_back({what + ": while dragging", during});
    steps.push_back({what + ": release", [this, to] {
                       run_.ui->events().PointerUp(Pixel(to));
                       return true;
                     }});
    return steps;
  }

 private:
  // Climbs to the object holding the UIRoot and expresses the position in that root's space, the
  // same space as the drag targets. Pixel then turns it into a screen point for the current output
  // size.
  engine::ui::Vec2 DesignOf(engine::GameObject* o) {
    engine::GameObject* root = o;
    while (root && !root->GetComponent<engine::ui::UIRoot>()) root = root->parent();
    const engine::Vector3 d = root ? root->InverseTransformPoint(o->position()) : o->position();
    return {d.x, d.y};
  }
  engine::ui::Vec2 Pixel(engine::ui::Vec2 design) {
    return engine::ui::UIRoot::DesignToScreen(run_.screen->OutputSize(), design);
  }
  RoadRun& run_;
  RoadTools& tools_;
  engine::ui::Vec2 from_{};
  int frame_ = 0;
};

TEST_F(FormationRoadTest, ModelsAreDraggedAddedAndRemovedAndTheLineupIsKept) {
  RoadRun run;
  RoadTools tools(run, shots_);
  // Failures are collected in tools.problems rather than ending the run; they become test failures
  // after it.
  auto check = [&](bool ok, const std::string& what) { tools.Check(ok, what); };
  auto settle = [&](int frames) { return tools.Settle(frames); };
  Drag drag(run, tools);
  // Filled in one step and compared in a later one, so it must live outside both. The steps hold
  // references to this and the other locals until Run returns.
  std::pair<engine::GameObject*, engine::GameObject*> swapModels{};
  // Reads the line-up the open panel holds, which is what changes during editing; the world's and
  // the client's copies are compared after closing. Without the panel it is empty.
  auto stored = [] {
    auto* b = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel);
    return b ? Ints(b->GetObject("lineup")) : std::vector<int32_t>{};
  };
  auto add = [&](std::vector<Step>& steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
  };

  std::vector<Step> steps;
  OpenFromBottomMenu(steps, tools, "Formation", kPanel, 20);
  steps.push_back({"the picker's cards", [&] { return Card(1001) && Card(1002); }});
  steps.push_back({"the leader stands on slot 0", [&] {
                     check(stored() == std::vector<int32_t>{1003}, "stored line-up");
                     return SlotGeneral(0) == 1;
                   }});
  steps.push_back({"add 1001 from the picker", [&] {
                     PressObject(*run.screen, *run.ui, Card(1001), "card 1001", tools.problems);
                     return true;
                   }});
  // Waiting here before the next press fixes the order, so 1001 is on slot 1 and 1002 on slot 2 in
  // what follows.
  steps.push_back({"added", [&] { return stored() == std::vector<int32_t>{1003, 1001}; }});
  steps.push_back({"add 1002 from the picker", [&] {
                     PressObject(*run.screen, *run.ui, Card(1002), "card 1002", tools.problems);
                     return true;
                   }});
  steps.push_back({"added too", [&] { return stored() == std::vector<int32_t>{1003, 1001, 1002}; }});
  // The line-up fills the slots in order, so three generals stand on 0 to 2 and slot 3 stays
  // empty.
  steps.push_back({"models on three slots", [&] {
                     return SlotGeneral(0) == 1 && SlotGeneral(1) == 1 && SlotGeneral(2) == 1 && SlotGeneral(3) == 0;
                   }});
  steps.push_back({"the hint arrows of the flagged general only", [&] {
                     // Counts the visible arrows, or gives -1 when the model has no arrow row, so
                     // that a row with nothing lit is not mistaken for no row.
                     auto arrowsOn = [](engine::GameObject* model) {
                       auto* row = model ? model->FindChild("OneHintArrows") : nullptr;
                       int shown = 0;
                       if (row)
                         for (int i = 0; i < 3; ++i)
                           if (auto* a = row->FindChild("Arrows/A" + std::to_string(i)); a && a->activeSelf()) ++shown;
                       return row ? shown : -1;
                     };
                     check(arrowsOn(SlotModel(1)) == 2, "1001's model does not wear its two hint arrows");
                     check(arrowsOn(SlotModel(0)) == -1 && arrowsOn(SlotModel(2)) == -1, "arrows without flags");
                     return true;
                   }});
  steps.push_back({"settle before dragging", settle(10)});
  // Slot 1 to slot 4 (an empty slot: the general goes to the line-up's end).
  add(steps, drag.Steps("to slot 4", 1, {-110, 15}, [&] {
    auto* mark = Child(kPanel, "Slots/Slot4/Highlight");
    check(mark && mark->activeSelf(), "slot 4 not highlighted while over it");
    return tools.Shoot("formation-drag");
  }));
  // A drop on an empty slot leaves no gap: 1001 is taken out, 1002 moves up to slot 1, and 1001
  // goes to the end on slot 2 rather than staying on slot 4.
  steps.push_back({"moved", [&] { return stored() == std::vector<int32_t>{1003, 1002, 1001}; }});
  steps.push_back({"settle after the move", settle(10)});
  // Slot 1 (1002) onto slot 2 (1001): the two swap, each slot taking over the other's model as it stood.
  steps.push_back({"the models before the swap", [&] {
                     // The pointers are kept to tell moved models from rebuilt ones; the ids in
                     // the line-up alone could not show the difference. The step waits until both
                     // slots hold a model.
                     swapModels = {SlotModel(1), SlotModel(2)};
                     return swapModels.first && swapModels.second;
                   }});
  add(steps, drag.Steps("onto slot 2", 1, {-280, -120}, nullptr));
  steps.push_back({"swapped", [&] { return stored() == std::vector<int32_t>{1003, 1001, 1002}; }});
  steps.push_back({"each slot took over the other's model", [&] {
                     check(SlotModel(2) == swapModels.first, "slot 2 does not hold the model dragged onto it");
                     check(SlotModel(1) == swapModels.second, "slot 1 does not hold the model it gave way to");
                     return true;
                   }});
  steps.push_back({"settle after the swap", settle(10)});
  // Slot 2 (now 1002) past the remove line.
  add(steps, drag.Steps("out", 2, {-440, -100}, [&] {
    auto* zone = Child(kPanel, "RemoveZone/Active");
    check(zone && zone->activeSelf(), "the remove zone does not show");
    return true;
  }));
  steps.push_back({"removed", [&] { return stored() == std::vector<int32_t>{1003, 1001}; }});
  steps.push_back({"settle after the removal", settle(10)});
  // The leader refuses to leave.
  add(steps, drag.Steps("the leader out", 0, {-440, 150}, [&] {
    // A zone that is absent passes as well as one that is hidden, since neither offers to remove
    // the leader.
    auto* zone = Child(kPanel, "RemoveZone/Active");
    check(!zone || !zone->activeSelf(), "the remove zone shows for the leader");
    return true;
  }));
  // The line-up expected is the one from before the drag, so the list alone would match at once;
  // the check on slot 0 also shows that the leader's model is still there.
  steps.push_back({"the leader stays", [&] {
                     check(SlotGeneral(0) == 1, "the leader's model is gone");
                     return stored() == std::vector<int32_t>{1003, 1001};
                   }});
  steps.push_back({"settle before closing", settle(10)});
  steps.push_back({"close", [&] { return tools.PressAt(kPanel, "CloseButton"); }});
  steps.push_back({"closed after the stack kept it", [&] { return !Shown(kPanel); }});
  // The world's line-up is checked as the step runs, while the client's decides whether the step
  // is done. Both must show 1003 and 1001 after the add, move, swap and removal.
  steps.push_back({"the world and the client", [&] {
                     check(WorldLineup() == std::vector<int32_t>{1003, 1001}, "world line-up");
                     return ClientLineup() == std::vector<int32_t>{1003, 1001};
                   }});
  Player player(std::move(steps));

  run.timeoutSeconds = 120;
  // Must be in place before Run, because the loop at the end searches the lines it gathers.
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = run.Run(*this, player);

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(player.finished()) << player.failure() << " (step " << player.reached() << ")";
  for (const auto& problem : tools.problems) ADD_FAILURE() << problem;
  for (const auto& file : tools.saved) std::cout << "screenshot " << file << "\n";
  // Errors whose text does not mention Formation are left out, so noise from other parts of the
  // program does not fail this test.
  for (const auto& line : log.Lines())
    if (line.level == core::LogLevel::Error && line.text.find("Formation") != std::string::npos)
      ADD_FAILURE() << line.text;
}

}  // namespace
