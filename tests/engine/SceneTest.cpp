// Scene objects and the engine order: creation and enable inside instantiate, start before the first update,
// disable on deactivation, deferred destruction at the end of the frame, weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Value.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {
namespace {

// Records every hook into a shared journal as "<object>.<hook>".
class Recorder : public Component {
  QO_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* hook) {
    if (journal_) journal_->push_back((gameObject() ? gameObject()->name() : std::string("?")) + "." + hook);
  }
  std::vector<std::string>* journal_;
};

struct SceneFixture : ::testing::Test {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still records
  ManualClock clock;
  Engine engine{clock};
  void Frame(double seconds = 1.0 / 30) {
    clock.Advance(seconds);
    engine.RunFrame();
  }
};

TEST_F(SceneFixture, InstantiateWakesAndEnablesBeforeReturning) {
  auto prototype = GameObject::CreateDetached("Panel");
  prototype->AddComponent<Recorder>(&journal);
  GameObject::Create("Child", prototype.get())->AddComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty()) << "a detached prototype runs no lifecycle";

  GameObject* parent = GameObject::Create("Root");
  GameObject* copy = GameObject::Instantiate(*prototype, Vector3{1, 2, 3}, Vector3{});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Awake", "Panel.OnEnable", "Child.Awake", "Child.OnEnable"}));
  EXPECT_EQ(copy->parent(), nullptr);
  copy->SetParent(parent);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(journal.size(), 4u) << "parenting an already awake copy runs nothing again";
}

}  // namespace
}  // namespace engine
