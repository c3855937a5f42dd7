// The frame's passes over components and hooks: what a pass sees when its calls add, remove or start another pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// Notes its Start, Update and pause notices as "<object>.<event>"; optional actions run inside them.
class Probe : public Component {
  QO_COMPONENT(Probe)
 public:
  Probe(std::vector<std::string>* journal, std::function<void()> onUpdate = {}, std::function<void()> onPause = {})
      : journal_(journal), onUpdate_(std::move(onUpdate)), onPause_(std::move(onPause)) {}
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate_) onUpdate_();
  }
  void OnApplicationPause(bool) override {
    Note("Pause");
    if (onPause_) onPause_();
  }

 private:
  void Note(const char* event) { journal_->push_back(gameObject()->name() + "." + event); }
  std::vector<std::string>* journal_;
  std::function<void()> onUpdate_;
  std::function<void()> onPause_;
};

struct FramePassFixture : ::testing::Test {
  std::vector<std::string> journal;
  ManualClock clock;
  Engine engine{clock};
  void Frame() {
    clock.Advance(1.0 / 30);
    engine.RunFrame();
  }
};

// An Update that starts another pass (a pause notice) must leave the update pass it runs in whole, in every frame;
// a component added inside the inner pass joins neither pass of this frame.
TEST_F(FramePassFixture, APassStartedInsideUpdateLeavesTheOuterPassWhole) {
  bool added = false;
  GameObject::Create("A")->AddComponent<Probe>(&journal, [this] { engine.NotifyPause(true); });
  GameObject::Create("B")->AddComponent<Probe>(&journal, std::function<void()>{}, [this, &added] {
    if (added) return;
    added = true;
    GameObject::Create("D")->AddComponent<Probe>(&journal);
  });
  GameObject::Create("C")->AddComponent<Probe>(&journal);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "B.Start", "C.Start", "A.Update", "A.Pause", "B.Pause",
                                               "C.Pause", "B.Update", "C.Update"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"D.Start", "A.Update", "A.Pause", "B.Pause", "C.Pause", "D.Pause",
                                               "B.Update", "C.Update", "D.Update"}));
}

// Hooks present when a pass starts all run in it, even one removed by an earlier hook; one added runs from the next
// pass; a hook removing itself keeps running safely to its end.
TEST_F(FramePassFixture, HooksAddedOrRemovedDuringAPassTakeEffectNextPass) {
  int second = 0;
  int third = 0;
  bool changed = false;
  engine.AddHook(FrameHook::BeforeUpdate, [&] {
    journal.push_back("first");
    if (changed) return;
    changed = true;
    engine.RemoveHook(second);
    third = engine.AddHook(FrameHook::BeforeUpdate, [&] { journal.push_back("third"); });
  });
  second = engine.AddHook(FrameHook::BeforeUpdate, [&] { journal.push_back("second"); });
  int self = 0;
  const std::string text(64, 'x');  // held by the hook itself, read after it removed itself
  self = engine.AddHook(FrameHook::AfterLateUpdate, [&, text] {
    engine.RemoveHook(self);
    journal.push_back("last " + std::to_string(text.size()));
  });
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "last 64"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "third"}));
  EXPECT_NE(third, 0);
}

}  // namespace
}  // namespace engine
