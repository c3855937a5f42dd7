// The Singleton registry and the platform path helpers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Log.h"
#include "engine/Application.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace engine {
namespace {

// A registered component class with no behaviour of its own is enough here, because the tests look
// only at identity, type name and lifetime.
class AudioManagerStub : public Component {
  QO_COMPONENT(AudioManagerStub)
};

// The singleton and class registries are static and outlive a single test, so setup and teardown
// both reset them. Members initialise in declaration order, so clock must stay above engine, whose
// initialiser uses it.
struct SingletonFixture : ::testing::Test {
  ManualClock clock;
  Engine engine{clock};
  SingletonFixture() {
    Singleton::Reset();
    ClassRegistry::Instance().RegisterComponent<AudioManagerStub>();
    // Registers a name that creates an object which is not a component, so a lookup can find the
    // class and still have to refuse it.
    ClassRegistry::Instance().Register(
        "PlainObject", [] { return core::MakeRef<core::Object>(); }, false);
  }
  // A destructor body runs before the members are destroyed, so this cleanup happens while engine
  // still exists.
  ~SingletonFixture() override {
    ClassRegistry::Instance().Unregister("AudioManagerStub");
    ClassRegistry::Instance().Unregister("PlainObject");
    Singleton::Reset();
  }
  // Moves the clock on by a thirtieth of a second before running the frame. Tests call it when a
  // deferred destruction has to be carried out.
  void Frame() {
    clock.Advance(1.0 / 30);
    engine.RunFrame();
  }
};

TEST_F(SingletonFixture, CreatesOneComponentPerNameOnASurvivingHolder) {
  EXPECT_FALSE(Singleton::IsCreatedInstance("AudioManagerStub"));
  EXPECT_FALSE(Singleton::IsDestroying());
  Component* first = Singleton::getInstance("AudioManagerStub");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TypeName(), "AudioManagerStub");
  EXPECT_TRUE(Singleton::IsCreatedInstance("AudioManagerStub"));
  GameObject* holder = GameObject::Find("Singleton");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(first->gameObject(), holder);
  EXPECT_NE(holder->GetComponent<Singleton>(), nullptr);
  EXPECT_TRUE(holder->survivesSceneChange());

  EXPECT_EQ(Singleton::getInstance("AudioManagerStub"), first);
  // The two components are the Singleton itself and the stub.
  EXPECT_EQ(holder->components().size(), 2u) << "a second request adds nothing";
  EXPECT_EQ(Singleton::getInstance<AudioManagerStub>(), first);
}

TEST_F(SingletonFixture, RemoveInstanceDestroysAtTheEndOfTheFrameAndAllowsANewOne) {
  Component* first = Singleton::getInstance("AudioManagerStub");
  // The handle turns false once its component is destroyed, which the raw pointer could not show.
  Handle<Component> handle(first);
  Singleton::RemoveInstance("AudioManagerStub");
  // The name is given up at once, while the component itself lives until the frame ends.
  EXPECT_FALSE(Singleton::IsCreatedInstance("AudioManagerStub"));
  EXPECT_TRUE(handle) << "destroyed at the end of the frame";
  Frame();
  EXPECT_FALSE(handle);
  // Comparing this pointer with the first would prove nothing, since freed memory can be reused at
  // the same address.
  Component* second = Singleton::getInstance("AudioManagerStub");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(Singleton::IsCreatedInstance("AudioManagerStub"));
  Singleton::RemoveInstance("NeverRegistered");  // nothing to do
}

TEST_F(SingletonFixture, UnknownOrNonComponentNamesRegisterNothing) {
  for (const char* name : {"NoSuchClass", "PlainObject", ""}) {
    // A new capture for each name keeps an error logged for an earlier one from satisfying this
    // check.
    core::LogSink::Capture capture;
    EXPECT_EQ(Singleton::getInstance(name), nullptr) << name;
    EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "no component class")) << name;
    EXPECT_FALSE(Singleton::IsCreatedInstance(name)) << name;
  }
}

TEST_F(SingletonFixture, QuitDestroysTheHolder) {
  Singleton::getInstance("AudioManagerStub");
  engine.Quit();
  // Both answers change as soon as Quit returns; the holder is looked up only after a further
  // frame.
  EXPECT_TRUE(Singleton::IsDestroying());
  EXPECT_FALSE(Singleton::IsCreatedInstance("AudioManagerStub"));
  Frame();
  EXPECT_EQ(GameObject::Find("Singleton"), nullptr);
}

TEST_F(SingletonFixture, AHolderDestroyedFromOutsideIsRecreated) {
  Component* first = Singleton::getInstance("AudioManagerStub");
  // This goes round RemoveInstance, so the registry has to notice by itself that its holder has
  // gone, without a frame in between.
  DestroyImmediate(first->gameObject());
  EXPECT_FALSE(Singleton::IsCreatedInstance("AudioManagerStub"));
  Component* second = Singleton::getInstance("AudioManagerStub");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(GameObject::Find("Singleton"), nullptr);
}

struct PathsFixture : ::testing::Test {
  // Saved before the test body runs and put back by the destructor, so a failed assertion cannot
  // leak changed paths into later tests.
  ApplicationPaths saved = Application::paths();
  ~PathsFixture() override { Application::SetPaths(saved); }
};

TEST_F(PathsFixture, HelpersEndInASlash) {
  struct Case {
    const char* folder;
    std::string expectedBase;
  };
  // No slash, one slash and two slashes at the end must all give the same base, to which the
  // helpers add exactly one.
  const std::vector<Case> cases = {
      {"/tmp/qo-data", "/tmp/qo-data"}, {"/tmp/qo-data/", "/tmp/qo-data"}, {"/tmp/qo-data//", "/tmp/qo-data"}};
  for (const auto& c : cases) {
    Application::SetPaths(Application::DesktopPaths(c.folder));
    EXPECT_EQ(DiversePlatformPath::GetLocalDataPath(), c.expectedBase + "/") << c.folder;
    EXPECT_EQ(DiversePlatformPath::GetCustomFacePath(), c.expectedBase + "/") << c.folder;
    EXPECT_EQ(DiversePlatformPath::GetPhotoPath(), c.expectedBase + "/") << c.folder;
    const std::string assets = DiversePlatformPath::GetStreamingAssetsPath();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(assets.rfind("file:///", 0), 0u) << assets;
    // The suffix is 8 characters long, as is the prefix above, so a string that passed that check
    // is long enough for the subtraction.
    EXPECT_EQ(assets.substr(assets.size() - 8), "/assets/") << assets;
  }
}

TEST_F(PathsFixture, PhoneLayoutAndUserDataDefault) {
  Application::SetPaths({"/data/app/base.apk", "/data/data/files", "", true});
  EXPECT_EQ(DiversePlatformPath::GetStreamingAssetsPath(), "jar:file:///data/app/base.apk!/assets/");
  EXPECT_EQ(DiversePlatformPath::GetLocalDataPath(), "/data/data/files/");

  const char* home = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv. The pointer's null state still
  // decides below whether the variable is restored or removed.
  const std::string savedHome = home ? home : "";
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-home", 1);
  EXPECT_EQ(Application::DesktopPaths().persistentDataPath, "/tmp/xdg-home/qo");
  if (home) {
    ::setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(Application::DesktopPaths("relative/dir").dataPath.front(), '/') << "made absolute";
}

TEST(ApplicationFacts, MemoryProcessorsAndScreen) {
  EXPECT_GT(Application::systemMemorySize(), 0);
  EXPECT_GE(Application::processorCount(), 1);
  Screen::SetSize(1280, 720);
  Screen::SetSize(0, 100);  // ignored
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  Screen::SetSize(960, 640);
  ManualClock clock;
  Engine engine(clock);
  EXPECT_TRUE(Application::isPlaying());
  // The static call reaches the engine constructed above and leaves status 4 on it; isPlaying is
  // checked as false only after engine.Quit().
  Application::Quit(4);
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_EQ(engine.quitStatus(), 4);
  engine.Quit();
  EXPECT_FALSE(Application::isPlaying());
}

}  // namespace
}  // namespace engine
