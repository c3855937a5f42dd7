// The main screen's host types in the loader's environments: a script queues marquee texts and reaches the music
// cross-fader and the animation sound player by their keywords.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "game/home/HomePanels.h"
#include "game/home/Marquees.h"
#include "game/home/MusicControl.h"
#include "script/Environment.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/ForTestScript.h"
#include "ui/QoScirptBehaviour.h"

namespace game::home::test {
namespace {

// Script source that the first test compiles and runs. Reach uses both AddHorseLight overloads,
// one string and then a list, and packs what it sees into one comma-separated string so that a
// single comparison covers it. Booleans joined to a string come out as "False" and "True".
constexpr const char* kProbe = R"(
class HomeProbe {
  public static string Reach() {
    PanelKTHorseLight.AddHorseLight("first");
    List<string> more = new List<string>();
    more.Add("second");
    more.Add("third");
    PanelKTHorseLight.AddHorseLight(more);
    GameObject go = GameObject.Find("Music");
    MusicControl music = go.GetComponent<MusicControl>();
    string r = "" + music.isFading + "," + (PanelKTHorseLight.mInstance == null);
    playAnimSE se = go.GetComponent<playAnimSE>();
    se.play("missing");
    return r + "," + se.gameObject.name;
  }
}
)";

struct HostTypesHomeFixture : engine::ui::testing::UiFixture {
  ui::ForTestScript::EnvPtr env;
  void SetUp() override {
    UiFixture::SetUp();
    // The classes are registered before the environments are reset and Env(0) is taken, because
    // the tests look up their keywords in those environments.
    ui::RegisterUiPanelClasses();
    RegisterHomePanels();
    RegisterMusicClasses();
    ui::ForTestScript::processorCount = [] { return 1; };
    ui::ForTestScript::stopTasks = nullptr;
    ui::ForTestScript::ResetEnvs();
    env = ui::ForTestScript::Env(0);
    // The marquee queue is static, so it outlives a test. It is emptied here and again in
    // TearDown, because the tests compare its exact size.
    PanelKTHorseLight::ResetClassState();
  }
  void TearDown() override {
    PanelKTHorseLight::ResetClassState();
    UiFixture::TearDown();
  }
};

TEST_F(HostTypesHomeFixture, AScriptQueuesMarqueeTextsAndReachesTheMusicClasses) {
  // Goes through all the environments, not just the one that compiles the probe, and the quiet
  // lookup returns null for an unknown keyword.
  for (const char* keyword : {"PanelKTHorseLight", "PanelKTWorldHorseLight", "MusicControl", "playAnimSE"})
    for (size_t i = 0; i < ui::ForTestScript::envs.size(); ++i)
      EXPECT_NE(ui::ForTestScript::Env(i)->GetTypeByKeywordQuiet(keyword), nullptr) << keyword << " in " << i;

  // The object and both components must exist before Reach runs, since the script finds them by
  // the name "Music".
  engine::GameObject* go = engine::GameObject::Create("Music");
  go->AddComponent<MusicControl>();
  go->AddComponent<playAnimSE>();
  script::Project project;
  project.Set("HomeProbe.cs", env->ParserToken(kProbe));
  // An assertion rather than an expectation: the HomeProbe lookup below is dereferenced at once
  // and needs the compiled class.
  ASSERT_NO_THROW(env->Project_Compile(project, true));
  auto content = env->CreateContent();
  std::vector<script::ValuePtr> params;
  script::ValuePtr result;
  ASSERT_NO_THROW(result = env->GetTypeByKeywordQuiet("HomeProbe")->function()->StaticCall(*content, "Reach", params));
  // "False" is isFading on a new MusicControl, "True" means that no marquee instance exists, and
  // "Music" shows that the script went on after playing an unknown sound.
  EXPECT_EQ(result->value, core::Value("False,True,Music"));
  // One text from the string overload plus two from the list, in the order added. With no marquee
  // to show them they stay queued.
  ASSERT_EQ(PanelKTHorseLight::mHorseLight.size(), 3u);
  EXPECT_EQ(PanelKTHorseLight::mHorseLight[0].msg, "first");
  EXPECT_EQ(PanelKTHorseLight::mHorseLight[2].msg, "third");
}

// Calls by name read the same declarations as scripts: the music fade is reachable both ways, and a marquee text
// that is no text is refused with a logged error on either path instead of being dropped silently.
TEST_F(HostTypesHomeFixture, CallsByNameAndScriptsShareTheMainScreenMembers) {
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  EXPECT_NE(registry.FindMember("MusicControl", "startFade"), nullptr);
  engine::GameObject* holder = engine::GameObject::Create("Marquee");
  auto* marquee = holder->AddComponent<PanelKTHorseLight>();
  core::LogSink::Capture log;
  const core::Value number[] = {core::Value(5)};
  auto refused = registry.Call(*marquee, "AddHorseLight", number);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("PanelKTHorseLight.AddHorseLight"), std::string::npos) << refused.error();
  // The refusal is both returned to the caller and logged once, and the queue stays untouched.
  EXPECT_EQ(log.Count(core::LogLevel::Error), 1u);
  EXPECT_TRUE(PanelKTHorseLight::mHorseLight.empty());
  const core::Value text[] = {core::Value("news")};
  ASSERT_TRUE(registry.Call(*marquee, "AddHorseLight", text).ok());
  ASSERT_EQ(PanelKTHorseLight::mHorseLight.size(), 1u);
  EXPECT_EQ(PanelKTHorseLight::mHorseLight[0].msg, "news");
}

}  // namespace
}  // namespace game::home::test
