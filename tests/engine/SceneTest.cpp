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
  // The journal is optional so that the component can also be added where nothing needs recording.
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
    // A component without an object is written as "?", and a null journal makes every hook do
    // nothing.
    if (journal_) journal_->push_back((gameObject() ? gameObject()->name() : std::string("?")) + "." + hook);
  }
  // Not owned. A copy made by Instantiate writes to the same journal as its prototype, so the
  // journal must outlive both.
  std::vector<std::string>* journal_;
};

struct SceneFixture : ::testing::Test {
  std::vector<std::string> journal;  // outlives the engine, whose teardown still records
  ManualClock clock;
  Engine engine{clock};
  // The clock is advanced first so that the frame sees this step as its delta; the default is one
  // frame at 30 a second.
  void Frame(double seconds = 1.0 / 30) {
    clock.Advance(seconds);
    engine.RunFrame();
  }
};

TEST_F(SceneFixture, InstantiateWakesAndEnablesBeforeReturning) {
  auto prototype = GameObject::CreateDetached("Panel");
  prototype->AddComponent<Recorder>(&journal);
  // A child made under a detached parent is detached as well, so adding a component to it runs no
  // hook either.
  GameObject::Create("Child", prototype.get())->AddComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty()) << "a detached prototype runs no lifecycle";

  GameObject* parent = GameObject::Create("Root");
  GameObject* copy = GameObject::Instantiate(*prototype, Vector3{1, 2, 3}, Vector3{});
  ASSERT_NE(copy, nullptr);
  // Going down the tree, each object is woken and enabled before its child wakes, and all of it
  // has happened by the time Instantiate returns.
  EXPECT_EQ(journal, (std::vector<std::string>{"Panel.Awake", "Panel.OnEnable", "Child.Awake", "Child.OnEnable"}));
  EXPECT_EQ(copy->parent(), nullptr);
  copy->SetParent(parent);
  EXPECT_EQ(copy->parent(), parent);
  // SetParent without its second argument keeps the local position as it was.
  EXPECT_EQ(copy->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(journal.size(), 4u) << "parenting an already awake copy runs nothing again";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(SceneFixture, StartRunsOnceBeforeTheFirstUpdate) {
  GameObject* object = GameObject::Create("A");
  object->AddComponent<Recorder>(&journal);
  // On an active object AddComponent runs Awake and OnEnable itself; Start waits for a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  journal.clear();
  Frame();
  Frame();
  // Two frames, but a single Start, ahead of the first Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
}

// A component added during a frame's updates gets its Start (and first Update) in the next frame only.
class Spawner : public Component {
  QO_COMPONENT(Spawner)
 public:
  explicit Spawner(std::vector<std::string>* journal = nullptr) : journal_(journal) {}
  void Update() override {
    if (!spawned_) {
      // Set before the creation, so later updates do not create a second object.
      spawned_ = true;
      GameObject::Create("Late")->AddComponent<Recorder>(journal_);
    }
  }

 private:
  std::vector<std::string>* journal_;
  bool spawned_ = false;
};

TEST_F(SceneFixture, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject::Create("S")->AddComponent<Spawner>(&journal);
  Frame();
  // The new component gets no LateUpdate in this frame either, although that phase comes after the
  // Update that created it.
  EXPECT_EQ(journal, (std::vector<std::string>{"Late.Awake", "Late.OnEnable"}));
  journal.clear();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Late.Start", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(SceneFixture, ActivityChangesPropagateThroughTheHierarchy) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root);
  GameObject* hidden = GameObject::Create("Hidden", root);
  // Done before the component is added, so the Recorder on this object has not woken when the
  // steps begin.
  hidden->SetActive(false);
  child->AddComponent<Recorder>(&journal);
  hidden->AddComponent<Recorder>(&journal);
  EXPECT_EQ(journal, (std::vector<std::string>{"Child.Awake", "Child.OnEnable"})) << "inactive: no Awake yet";

  struct Step {
    GameObject* target;
    bool active;
    std::vector<std::string> expected;
  };
  // The steps build on each other. Turning the root back on only enables the child again, as it
  // woke earlier, but gives the hidden object its first Awake. Switching the child off a second
  // time changes nothing, so no hook runs.
  const std::vector<Step> steps = {
      {root, false, {"Child.OnDisable"}},
      {hidden, true, {}},  // its parent is still inactive
      {root, true, {"Child.OnEnable", "Hidden.Awake", "Hidden.OnEnable"}},
      {child, false, {"Child.OnDisable"}},
      {child, false, {}},
      {child, true, {"Child.OnEnable"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    journal.clear();
    steps[i].target->SetActive(steps[i].active);
    EXPECT_EQ(journal, steps[i].expected) << "step " << i;
  }
  EXPECT_TRUE(hidden->activeInHierarchy());
  root->SetActive(false);
  // activeSelf is the object's own flag and survives the parent's switch; activeInHierarchy also
  // needs the parents to be active.
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_FALSE(hidden->activeInHierarchy());
}

TEST_F(SceneFixture, DisabledComponentWakesButIsNotEnabledOrUpdated) {
  auto prototype = GameObject::CreateDetached("P");
  // The disabled state is set on the prototype and must be carried over to the copy.
  prototype->AddComponent<Recorder>(&journal)->SetEnabled(false);
  GameObject* copy = GameObject::Instantiate(*prototype);
  // Awake depends on the object being active, not on the component being enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"P.Awake"}));
  Frame();
  // The frame adds nothing: a disabled component gets neither Start nor Update.
  EXPECT_EQ(journal.size(), 1u);
  copy->GetComponent<Recorder>()->SetEnabled(true);
  Frame();
  // Enabling runs OnEnable but no second Awake, and the postponed Start comes before the first
  // Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.LateUpdate"}));
}

TEST_F(SceneFixture, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* object = GameObject::Create("D");
  auto* recorder = object->AddComponent<Recorder>(&journal);
  GameObject::Create("Kid", object)->AddComponent<Recorder>(&journal);
  Handle<GameObject> handle(object);
  Handle<Recorder> componentHandle(recorder);
  core::Value weak = core::Value::Weak(object);
  // Gets Start out of the way, so that the journal below holds only what follows Destroy.
  Frame();
  journal.clear();

  Destroy(object);
  EXPECT_EQ(handle.Get(), object) << "still there until the frame ends";
  EXPECT_EQ(GameObject::Find("D"), object);
  Frame();
  // The doomed objects still get their full frame. Then OnDisable runs from parent to child and
  // OnDestroy from child to parent, so a parent's OnDestroy comes after its child's.
  EXPECT_EQ(journal, (std::vector<std::string>{"D.Update", "Kid.Update", "D.LateUpdate", "Kid.LateUpdate",
                                               "D.OnDisable", "Kid.OnDisable", "Kid.OnDestroy", "D.OnDestroy"}));
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(componentHandle.Get(), nullptr);
  EXPECT_TRUE(weak.IsNull()) << "a weak Value reads null after destruction";
  EXPECT_EQ(GameObject::Find("D"), nullptr);
  // The child was never a root, so removing "D" empties the list.
  EXPECT_TRUE(engine.RootObjects().empty());
}

TEST_F(SceneFixture, DestroyWithDelayUsesScaledTime) {
  GameObject* object = GameObject::Create("T");
  Handle<GameObject> handle(object);
  Destroy(object, 0.5);
  Frame(0.3);
  EXPECT_TRUE(handle);
  engine.SetTimeScale(0);
  // A full second passes on the clock but adds nothing to scaled time, which stays at 0.3 of the
  // 0.5 s.
  Frame(1.0);
  EXPECT_TRUE(handle) << "time scale 0 freezes the delay";
  engine.SetTimeScale(1);
  Frame(0.3);
  // Scaled time is now 0.3 + 0.3 = 0.6 s, past the delay.
  EXPECT_FALSE(handle);
}

TEST_F(SceneFixture, DestroyImmediateAndDestroyComponent) {
  GameObject* object = GameObject::Create("X");
  auto* first = object->AddComponent<Recorder>(&journal);
  // This Spawner has no journal and hands null on to the Recorder it creates during the frame,
  // which then records nothing.
  object->AddComponent<Spawner>();
  Handle<Recorder> handle(first);
  Destroy(first);
  // Destroying a component is deferred too, so it can still be found until the frame ends.
  EXPECT_NE(object->GetComponent<Recorder>(), nullptr);
  Frame();
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
  EXPECT_FALSE(handle);
  // The object and its other component must outlive the destroyed one.
  EXPECT_NE(object->GetComponent<Spawner>(), nullptr);

  Handle<GameObject> objectHandle(object);
  DestroyImmediate(object);
  EXPECT_FALSE(objectHandle);
  // The handle yields null by now, and IsDestroyed counts null as destroyed.
  EXPECT_TRUE(IsDestroyed(objectHandle.Get()));
}

// A component that destroys its own object from Update: the rest of the frame must not touch freed memory.
class SelfDestroyer : public Component {
  QO_COMPONENT(SelfDestroyer)
 public:
  void Update() override { DestroyImmediate(gameObject()); }
};

TEST_F(SceneFixture, DestroyingItselfInsideUpdateIsSafe) {
  GameObject* object = GameObject::Create("Self");
  // Added before the Recorder so that it updates first; the Recorder's own Update on this object
  // must then be skipped.
  object->AddComponent<SelfDestroyer>();
  object->AddComponent<Recorder>(&journal);
  GameObject::Create("Other")->AddComponent<Recorder>(&journal);
  Frame();
  EXPECT_EQ(GameObject::Find("Self"), nullptr);
  // Shows that the update pass went on to the remaining objects after one vanished in the middle
  // of it.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "Other.Update"), journal.end());
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "Self.Update"), journal.end());
}

TEST_F(SceneFixture, FindByNameAndPath) {
  GameObject* ui = GameObject::Create("LoginUIRoot");
  GameObject* panel = GameObject::Create("Panel", ui);
  GameObject* button = GameObject::Create("Button", panel);
  GameObject* off = GameObject::Create("Off", panel);
  off->SetActive(false);
  struct Case {
    const char* query;
    GameObject* expected;
  };
  // A plain name or relative path matches at any depth, while a leading slash ties the path to a
  // root object: "/Panel/Button" fails because "Panel" is not a root. Inactive objects and the
  // empty query give null.
  const std::vector<Case> cases = {
      {"LoginUIRoot", ui},        {"Button", button}, {"Panel/Button", button}, {"/LoginUIRoot/Panel/Button", button},
      {"/Panel/Button", nullptr}, {"Off", nullptr},   {"Missing", nullptr},     {"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
  EXPECT_EQ(ui->FindChild("Panel/Off"), off) << "a child path finds inactive objects";
  // FindChild works from the object itself: an empty path returns that object, and leading,
  // trailing or doubled slashes are ignored. It does not search deeper levels, so "Button" is null
  // although "Panel/Button" exists.
  for (const auto& [path, expected] : std::vector<std::pair<const char*, GameObject*>>{{"", ui},
                                                                                       {"Panel", panel},
                                                                                       {"Panel/", panel},
                                                                                       {"Panel//Button", button},
                                                                                       {"/Panel/Button", button},
                                                                                       {"Panel/Button/", button},
                                                                                       {"Panel/Missing", nullptr},
                                                                                       {"Button", nullptr}})
    EXPECT_EQ(ui->FindChild(path), expected) << path;
  EXPECT_EQ(button->GetPath(), "LoginUIRoot/Panel/Button");
  EXPECT_EQ(panel->childCount(), 2u);
  EXPECT_EQ(panel->GetChild(1), off);
  // Moves "Off" in front of "Button", which slides to index 1.
  off->SetSiblingIndex(0);
  EXPECT_EQ(panel->GetChild(0), off);
  EXPECT_EQ(off->siblingIndex(), 0u);
}

// The children view reads the object's own list: it follows changes, a walk that changes the list ends at its end
// instead of reading freed entries, and a copy or the destroy helpers reach every child.
TEST_F(SceneFixture, ChildrenViewFollowsTheListAndChangingWalksUseACopy) {
  GameObject* list = GameObject::Create("List");
  // Asks for the children anew on each call, so the result shows the list as it is at that moment.
  auto names = [&] {
    std::string out;
    for (GameObject* child : list->children()) out += child->name();
    return out;
  };
  for (const char* name : {"a", "b", "c", "d"}) GameObject::Create(name, list);
  // Kept across the creation of "e" below to show that an existing view also sees the new child.
  const auto view = list->children();
  ASSERT_EQ(view.size(), 4u);
  EXPECT_EQ(view.front()->name(), "a");
  EXPECT_EQ(view.back()->name(), "d");
  EXPECT_EQ(view[2]->name(), "c");
  GameObject::Create("e", list);
  EXPECT_EQ(view.size(), 5u) << "the view is not a copy";
  EXPECT_EQ(names(), "abcde");

  // Destroying at once while walking the view itself: the walk skips, never reads a freed child.
  int walked = 0;
  // Each removal shifts the rest one place forward while the walk moves on: "a" goes, then "c",
  // then "e", and the walk ends with "b" and "d" left.
  for (GameObject* child : list->children()) {
    ++walked;
    DestroyImmediate(child);
  }
  EXPECT_LT(walked, 5);
  EXPECT_EQ(list->childCount(), 2u);

  // Copy takes the pointers before anything is destroyed, so removals from the real list cannot
  // make this walk skip a child.
  for (GameObject* child : list->children().Copy()) DestroyImmediate(child);
  EXPECT_TRUE(list->children().empty());

  for (const char* name : {"f", "g", "h"}) GameObject::Create(name, list);
  DestroyChildren(list);
  EXPECT_EQ(list->childCount(), 3u) << "Destroy waits for the end of the frame";
  Frame();
  EXPECT_EQ(list->childCount(), 0u);
  for (const char* name : {"i", "j"}) GameObject::Create(name, list);
  // Unlike DestroyChildren above, this needs no frame before the count drops.
  DestroyChildrenImmediate(list);
  EXPECT_EQ(list->childCount(), 0u);
  // Both helpers accept null and do nothing.
  DestroyChildren(nullptr);
  DestroyChildrenImmediate(nullptr);
}

TEST_F(SceneFixture, SetParentRefusesCyclesAndKeepsWorldPositionWhenAsked) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  core::LogSink::Capture capture;
  // "B" is a child of "A", so this would close a loop. The call leaves the parent as it was and
  // logs an error.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "descendant"));

  GameObject* c = GameObject::Create("C");
  c->SetLocalPosition({10, 0, 0});
  c->SetLocalScale({2, 2, 1});
  GameObject* d = GameObject::Create("D");
  d->SetLocalPosition({1, 1, 0});
  d->SetParent(c, true);
  EXPECT_TRUE(NearlyEqual(d->position(), Vector3{1, 1, 0}));
  // The parent sits at x 10 with scale 2, so the local position becomes (1 - 10) / 2 = -4.5 and 1
  // / 2 = 0.5.
  EXPECT_TRUE(NearlyEqual(d->localPosition(), Vector3{-4.5f, 0.5f, 0}));
  GameObject* e = GameObject::Create("E");
  e->SetLocalPosition({1, 1, 0});
  e->SetParent(c);
  // Without the flag the local position is kept and the world one changes: 10 + 2 * 1 = 12 and 2 *
  // 1 = 2.
  EXPECT_TRUE(NearlyEqual(e->position(), Vector3{12, 2, 0}));
}

// Moved keeping its world place, a mirrored object still faces the way it faced: in world space, and on its own
// axis under a parent that does not mirror.
TEST_F(SceneFixture, SetParentKeepingTheWorldKeepsAMirroring) {
  GameObject* plain = GameObject::Create("Plain");
  plain->SetLocalScale({2, 2, 1});
  GameObject* mirror = GameObject::Create("Mirror");
  mirror->SetLocalScale({-1, 1, 1});
  // `own` is the scale before the move, `to` the new parent and `local` the scale expected
  // afterwards, which is own divided by the parent's scale on each axis: -1 / 2 = -0.5 under the
  // plain parent, -1 / -1 = 1 under the mirroring one.
  const struct {
    Vector3 own;
    GameObject* to;
    Vector3 local;
  } cases[] = {
      {{-1, 1, 1}, plain, {-0.5f, 0.5f, 1}},  // mirrored on x, moved under a plain parent
      {{1, -1, 1}, plain, {0.5f, -0.5f, 1}},  // on y
      {{-1, 1, 1}, mirror, {1, 1, 1}},        // under a mirroring parent it faces the same way unmirrored
      {{1, 1, 1}, mirror, {-1, 1, 1}},        // and a plain one is mirrored back
      {{1, 1, 1}, plain, {0.5f, 0.5f, 1}},
  };
  for (const auto& c : cases) {
    GameObject* o = GameObject::Create("O");
    o->SetLocalPosition({3, 4, 0});
    o->SetLocalScale(c.own);
    // Both world axes are taken before the move, since SetParent rewrites the local values they
    // come from.
    const Vector3 right = o->localToWorld().ApplyVector({1, 0, 0}), up = o->localToWorld().ApplyVector({0, 1, 0});
    o->SetParent(c.to, true);
    // Mirroring on x gives the same picture as mirroring on y plus a half turn, so the axes below
    // would not tell the two apart; this check ties the sign to its axis.
    EXPECT_TRUE(NearlyEqual(o->localScale(), c.local)) << c.own.x << "," << c.own.y << " under " << c.to->name();
    EXPECT_TRUE(NearlyEqual(o->localToWorld().ApplyVector({1, 0, 0}), right)) << c.own.x << "," << c.own.y;
    EXPECT_TRUE(NearlyEqual(o->localToWorld().ApplyVector({0, 1, 0}), up)) << c.own.x << "," << c.own.y;
    EXPECT_TRUE(NearlyEqual(o->position(), Vector3{3, 4, 0}));
  }
}

TEST_F(SceneFixture, WorldTransformFollowsParentsRotationAndScale) {
  GameObject* parent = GameObject::Create("P");
  parent->SetLocalPosition({100, 50, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("C", parent);
  child->SetLocalPosition({10, 0, -5});
  // Scale, then rotation, then offset: (10, 0, -5) doubles to (20, 0, -10), a quarter turn about z
  // makes it (0, 20, -10), and adding (100, 50, 0) gives (100, 70, -10).
  EXPECT_TRUE(NearlyEqual(child->position(), Vector3{100, 70, -10}));
  EXPECT_TRUE(NearlyEqual(child->lossyScale(), Vector3{2, 2, 2}));
  // An object's own world position is the origin of its local space.
  EXPECT_TRUE(NearlyEqual(child->InverseTransformPoint(child->position()), Vector3{0, 0, 0}));
  // Takes a world position, so the parent's transform has to be undone: the local position that
  // lands on the world origin is (-25, 50, 0).
  child->SetPosition({0, 0, 0});
  EXPECT_TRUE(NearlyEqual(child->position(), Vector3{0, 0, 0}));
}

// Holds a reference to a child widget, remapped on instantiation.
class Holder : public Component {
  QO_COMPONENT(Holder)
 public:
  Handle<GameObject> target;
  Handle<Component> peer;
  int value = 0;
  // A copied component starts with handles to the original's objects. Each handle field has to be
  // passed through the map here, or the copy would go on pointing into the original tree.
  void RemapReferences(const CloneMap& map) override {
    target = map.MapHandle(target);
    peer = map.MapHandle(peer);
  }
};

TEST_F(SceneFixture, InstantiateCopiesTheSubtreeAndRemapsReferences) {
  GameObject* original = GameObject::Create("Box");
  original->SetLayer(5);
  GameObject* label = GameObject::Create("Label", original);
  // Must be carried over: the copied label has to be inactive by its own flag as well.
  label->SetActive(false);
  auto* holder = original->AddComponent<Holder>();
  holder->target = Handle<GameObject>(label);
  // Held through the base type, so the remapping must also find the right component on the copied
  // object, not just the object.
  holder->peer = Handle<Component>(label->AddComponent<Spawner>());
  holder->value = 7;
  GameObject* outside = GameObject::Create("Outside");
  auto* second = GameObject::Create("Second")->AddComponent<Holder>();
  second->target = Handle<GameObject>(outside);

  // This form takes the new parent. "Outside" is not part of the copied tree.
  GameObject* copy = GameObject::Instantiate(*original, outside);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Box");
  EXPECT_EQ(copy->parent(), outside);
  EXPECT_EQ(copy->layer(), 5);
  ASSERT_EQ(copy->childCount(), 1u);
  GameObject* copiedLabel = copy->GetChild(0);
  EXPECT_FALSE(copiedLabel->activeSelf());
  auto* copiedHolder = copy->GetComponent<Holder>();
  ASSERT_NE(copiedHolder, nullptr);
  EXPECT_NE(copiedHolder, holder);
  // A plain value needs no remapping and comes over with the copy.
  EXPECT_EQ(copiedHolder->value, 7);
  EXPECT_EQ(copiedHolder->target.Get(), copiedLabel);
  EXPECT_EQ(copiedHolder->peer.Get(), copiedLabel->GetComponent<Spawner>());
  EXPECT_EQ(holder->target.Get(), label) << "the original is untouched";

  // The target of this holder lies outside the copied tree, so the map has no counterpart for it
  // and hands the same handle back.
  GameObject* secondCopy = GameObject::Instantiate(*second->gameObject());
  EXPECT_EQ(secondCopy->GetComponent<Holder>()->target.Get(), outside) << "outside references stay";
}

TEST_F(SceneFixture, ComponentQueriesIncludingInactiveChildren) {
  GameObject* root = GameObject::Create("R");
  GameObject* on = GameObject::Create("On", root);
  GameObject* off = GameObject::Create("Off", root);
  off->SetActive(false);
  auto* a = on->AddComponent<Holder>();
  auto* b = off->AddComponent<Holder>();
  auto* c = on->AddComponent<Holder>();
  // `a` and `c` sit on the same object; the result follows the order in which they were added.
  EXPECT_EQ(on->GetComponents<Holder>(), (std::vector<Holder*>{a, c}));
  EXPECT_EQ(root->GetComponentInChildren<Holder>(), a);
  // Inactive children are left out unless the argument is true, which adds `b` in the next check.
  EXPECT_EQ(root->GetComponentsInChildren<Holder>(), (std::vector<Holder*>{a, c}));
  EXPECT_EQ(root->GetComponentsInChildren<Holder>(true), (std::vector<Holder*>{a, c, b}));
  // The search begins at the object itself and finds its component even though that object is
  // inactive.
  EXPECT_EQ(off->GetComponentInParent<Holder>(), b);
  // Lookup by class name gives the first match, as the typed query does.
  EXPECT_EQ(on->GetComponent("Holder"), a);
  EXPECT_EQ(on->GetComponent("Nothing"), nullptr);
}

// A class registered by name with members callable by name.
class Counter : public Component {
  QO_COMPONENT(Counter)
 public:
  int hits = 0;
  std::string last;
};

TEST_F(SceneFixture, SendMessageCallsMembersByNameWithoutNeedingAReceiver) {
  // One registry is shared by the whole process, so what is registered here stays until it is
  // removed at the end of the test.
  auto& registry = ClassRegistry::Instance();
  registry.RegisterComponent<Counter>().AddMember<Counter>("Hit",
                                                           [](Counter& self, std::span<const core::Value> arguments) {
                                                             ++self.hits;
                                                             // A message may come without arguments, as the
                                                             // broadcast below does, so emptiness is tested
                                                             // before the first one is read.
                                                             if (!arguments.empty() && arguments[0].IsString())
                                                               self.last = arguments[0].AsString();
                                                             // The new count is the call's result; SendMessage
                                                             // drops it, while a direct Call hands it back.
                                                             return core::Value(self.hits);
                                                           });
  GameObject* object = GameObject::Create("M");
  Component* byName = object->AddComponent("Counter");
  ASSERT_NE(byName, nullptr);
  auto* counter = dynamic_cast<Counter*>(byName);
  ASSERT_NE(counter, nullptr);
  object->AddComponent<Holder>();  // no such member: ignored
  GameObject* child = GameObject::Create("Child", object);
  auto* childCounter = child->AddComponent<Counter>();

  object->SendMessage("Hit", core::Value("x"));
  // An unknown member is ignored without an error, unlike in registry.Call.
  object->SendMessage("Missing");
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->last, "x");
  // SendMessage stays on its own object; only BroadcastMessage goes on to the children.
  EXPECT_EQ(childCounter->hits, 0);
  object->BroadcastMessage("Hit");
  EXPECT_EQ(counter->hits, 2);
  EXPECT_EQ(childCounter->hits, 1);

  auto result = registry.Call(*counter, "Hit", {});
  ASSERT_TRUE(result.ok());
  // The third hit on this counter, after one message and one broadcast.
  EXPECT_EQ(result.value(), core::Value(3));
  EXPECT_FALSE(registry.Call(*counter, "Nope", {}).ok());

  core::LogSink::Capture capture;
  EXPECT_EQ(object->AddComponent("NoSuchClass"), nullptr);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "NoSuchClass"));
  registry.Unregister("Counter");
}

// Scenes: a loader that builds one named root per scene.
class TestLoader : public SceneLoader {
 public:
  // Lets a scene be looked up without building it, so that an unknown name can be turned down
  // while the current scene is still loaded.
  bool HasScene(std::string_view name) const override { return name == "Login" || name == "Main"; }
  core::Status Load(std::string_view name, Engine&) override {
    // "Login" becomes "LoginRoot", the name the test searches for.
    GameObject::Create(std::string(name) + "Root");
    return core::OkStatus();
  }
};

class Loader : public Component {
  QO_COMPONENT(Loader)
 public:
  void Update() override {
    if (!done) {
      // Set before the request, so a later Update would not ask for the scene again.
      done = true;
      (void)Engine::Current()->LoadScene("Main");
    }
  }
  bool done = false;
};

TEST_F(SceneFixture, SceneChangeKeepsObjectsMarkedToSurvive) {
  engine.SetSceneLoader(std::make_shared<TestLoader>());
  ASSERT_TRUE(engine.LoadScene("Login").ok());
  // Outside a frame the scene is loaded before LoadScene returns.
  EXPECT_NE(GameObject::Find("LoginRoot"), nullptr);
  GameObject* keeper = GameObject::Create("Keeper");
  GameObject* keeperChild = GameObject::Create("KeeperChild", keeper);
  GameObject::DontDestroyOnLoad(keeperChild);  // marks its root
  keeper->AddComponent<Recorder>(&journal);
  // A handle, because a raw pointer to this object would dangle after the scene change.
  Handle<GameObject> login(GameObject::Find("LoginRoot"));

  // Requested inside a frame: happens at its end.
  GameObject::Create("Trigger")->AddComponent<Loader>();
  Frame();
  EXPECT_FALSE(login);
  // The object that asked for the change belongs to the old scene and goes with it.
  EXPECT_EQ(GameObject::Find("Trigger"), nullptr);
  EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(engine.sceneName(), "Main");

  // A child moved out of a surviving tree keeps surviving; one moved out of a scene tree does not.
  GameObject* moved = GameObject::Create("Moved", keeper);
  // Now a root of its own, it must have taken the survive mark with it from "Keeper".
  moved->SetParent(nullptr);
  GameObject* sceneChild = GameObject::Create("SceneChild", GameObject::Find("MainRoot"));
  sceneChild->SetParent(nullptr);
  // The second change shows which of the two detached roots carries the mark: "Moved" stays and
  // "SceneChild" goes.
  ASSERT_TRUE(engine.LoadScene("Login").ok());
  EXPECT_NE(GameObject::Find("Moved"), nullptr);
  EXPECT_EQ(GameObject::Find("SceneChild"), nullptr);

  core::LogSink::Capture capture;
  EXPECT_FALSE(engine.LoadScene("Nowhere").ok());
  EXPECT_NE(GameObject::Find("LoginRoot"), nullptr) << "an unknown scene unloads nothing";
}

// Uses plain TEST, as the fixture would bring an engine with it.
TEST(EngineStandalone, CreateWithoutEngineFailsCleanly) {
  core::LogSink::Capture capture;
  EXPECT_EQ(GameObject::Create("Nobody"), nullptr);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "no engine"));
  // Detached objects and their children need no engine, as they are not part of any scene.
  auto detached = GameObject::CreateDetached("Proto");
  EXPECT_NE(GameObject::Create("Child", detached.get()), nullptr);
  // A copy would have to join a scene, so without an engine the result is null.
  EXPECT_EQ(GameObject::Instantiate(*detached), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Destroys its object as soon as it wakes: callers must get null, not a dangling pointer.
class WakeDestroyer : public Component {
  QO_COMPONENT(WakeDestroyer)
 public:
  void Awake() override { DestroyImmediate(gameObject()); }
};

TEST_F(SceneFixture, HooksThatDestroyDuringCreationYieldNull) {
  GameObject* object = GameObject::Create("Doomed");
  // The new component wakes inside AddComponent and takes its object with it, so there is nothing
  // left to return.
  EXPECT_EQ(object->AddComponent<WakeDestroyer>(), nullptr);
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  auto prototype = GameObject::CreateDetached("Proto");
  // A detached object does not wake its components, so the prototype survives carrying this one.
  prototype->AddComponent<WakeDestroyer>();
  // It is the copy that wakes and destroys itself. The prototype is untouched and can be used
  // again for the positioned form.
  EXPECT_EQ(GameObject::Instantiate(*prototype), nullptr);
  EXPECT_EQ(GameObject::Instantiate(*prototype, Vector3{}, Vector3{}), nullptr);
  // None of the destroyed objects may be left behind in the root list, half built or otherwise.
  EXPECT_TRUE(engine.RootObjects().empty());
}

}  // namespace
}  // namespace engine
