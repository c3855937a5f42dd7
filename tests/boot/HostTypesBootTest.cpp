// The resource and login layer's host types in the loader's environments: a script in a pool environment reaches
// members of those types, and what it is handed (package descriptors) are copies it cannot change.
#include <algorithm>

#include "BootTestSupport.h"
#include "boot/LoginPanels.h"
#include "boot/OneLoadingSkill.h"
#include "boot/PanelDownloadAndLoading.h"
#include "boot/PasswordHash.h"
#include "boot/QoPanelKTLogin.h"
#include "boot/SkeletonRenderer.h"
#include "engine/ClassRegistry.h"
#include "engine/ui/Label.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "tests/ui/ClassDeclarationChecks.h"
#include "ui/ForTestScript.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/ScriptBindings.h"

namespace boot::test {
namespace {

// Compiles small scripts in the first environment of the script pool, runs them and compares their
// answer with what the native classes give. A source goes through Compile, which turns it into
// tokens and compiles them as a one-file project, and then through Call, which looks the type up
// by name and runs a static function. The package list and the loading overlay are static native
// state shared with the scripts, so they are filled or reset around the tests that use them.
constexpr const char* kProbe = R"(
class BootProbe {
  public static string Reach() {
    string r = PasswordHash.HashCredentials("name", "secret");
    r += "|" + QoResourceManager.ContentPackageKind.Interface;
    List<QoPanelKTLogin.AssetContent> contents = QoPanelKTLogin.GetContents(QoResourceManager.ContentPackageKind.Image);
    QoPanelKTLogin.AssetContent first = contents[0];
    r += "|" + contents.Count + "," + first.url + "," + first.ver + "," + first.size;
    GameObject go = GameObject.Find("Actor");
    SkeletonRenderer actor = go.GetComponent<SkeletonRenderer>();
    actor.alpha = 0.5f;
    r += "|" + actor.valid + "," + actor.alpha + "," + actor.gameObject.name;
    GameObject effect = QoResourceManager.LoadEffect("missing", go);
    r += "|" + (effect == null);
    r += "|" + PanelDownloadAndLoading.PercentLabel(0.25f);
    return r;
  }
}
)";

// The store to url is the statement under test. Were it to go through, the function would return
// the new text and no error would be raised.
constexpr const char* kWrite = R"(
class BootWrite {
  public static string TryWrite() {
    QoPanelKTLogin.AssetContent first = QoPanelKTLogin.GetContents(QoResourceManager.ContentPackageKind.Image)[0];
    first.url = "http://elsewhere";
    return first.url;
  }
}
)";

// Sets up the environment that the scripts run in, plus one known Image package. The classes are
// registered before the pool is reset and its first environment taken, so that this environment
// can offer them. The list is cleared before the package goes in, so a script asking for Image
// contents finds exactly one.
struct HostTypesBootFixture : BootFixture {
  ui::ForTestScript::EnvPtr env;
  std::shared_ptr<script::QXqo_Content> content;
  HostTypesBootFixture() {
    ui::RegisterUiPanelClasses();
    RegisterResourceClasses();
    ui::ForTestScript::processorCount = [] { return 1; };
    ui::ForTestScript::stopTasks = nullptr;
    ui::ForTestScript::ResetEnvs();
    env = ui::ForTestScript::Env(0);
    content = env->CreateContent();
    QoPanelKTLogin::abContents.clear();
    AssetContent image;
    image.url = "http://127.0.0.1/images.pkg";
    image.ver = 3;
    image.size = 1200;
    QoPanelKTLogin::abContents[ContentPackageKind::Image] = {image};
  }
  // The package list is static and outlives the fixture, so it is reset here for whatever test
  // runs next.
  ~HostTypesBootFixture() override { QoPanelKTLogin::ResetClassState(); }
  // A source that doesn't compile makes this throw, which callers either forbid with
  // ASSERT_NO_THROW or catch.
  void Compile(const char* name, const char* source) {
    script::Project project;
    project.Set(std::string(name) + ".cs", env->ParserToken(source));
    env->Project_Compile(project, true);
  }
  // Passes no arguments, so it suits only static script functions without parameters. The type
  // must have been compiled in this environment beforehand, because the lookup result is used at
  // once.
  script::ValuePtr Call(const std::string& type, const std::string& name) {
    std::vector<script::ValuePtr> params;
    return env->GetTypeByKeywordQuiet(type)->function()->StaticCall(*content, name, params);
  }
};

TEST_F(HostTypesBootFixture, AScriptInAPoolEnvironmentReachesTheBootTypes) {
  // Nested types are looked up by their dotted name, such as the package kind inside the resource
  // manager. A name the environment doesn't have gives null.
  for (const char* keyword :
       {"QoResourceManager", "QoResourceManager.ContentPackageKind", "QoPanelKTLogin", "QoPanelKTLogin.AssetContent",
        "PanelDownloadAndLoading", "PanelConfrimUpdate", "PanelUser", "UserSystem", "ServerList", "MessageService",
        "PlatformSdkBridge", "PayBridge", "PasswordHash", "PanelKTLoading", "RenderTextureRoot", "LoadEffect",
        "SkeletonRenderer", "OneLoadingSkill"}) {
    // Every environment of the pool has them, not only the first.
    for (size_t i = 0; i < ui::ForTestScript::envs.size(); ++i)
      EXPECT_NE(ui::ForTestScript::Env(i)->GetTypeByKeywordQuiet(keyword), nullptr) << keyword << " in " << i;
  }

  // The script finds this object by its name, so it must exist before the call. The native pointer
  // is kept to see afterwards that the script's alpha reached the real component and not a copy.
  engine::GameObject* actor = engine::GameObject::Create("Actor");
  auto* renderer = actor->AddComponent<SkeletonRenderer>();
  ASSERT_NO_THROW(Compile("BootProbe", kProbe));
  script::ValuePtr result;
  ASSERT_NO_THROW(result = Call("BootProbe", "Reach"));
  // The script joins its answers with bars: the hash, the kind Interface printed as its number 2,
  // then one package with its address, version 3 and size 1200. The fresh actor has valid False
  // and alpha 0.5, and the missing effect compares equal to null, hence True. Hash and percent
  // label are computed natively here, so both sides must agree.
  EXPECT_EQ(result->value, core::Value(PasswordHash::HashCredentials("name", "secret") + "|2|1," +
                                       "http://127.0.0.1/images.pkg,3,1200|False,0.5,Actor|True|" +
                                       PanelDownloadAndLoading::PercentLabel(0.25f)));
  EXPECT_FLOAT_EQ(renderer->alpha(), 0.5f);
}

using ui::test::EnvType;

TEST_F(HostTypesBootFixture, EveryBootClassHasOneDeclarationAndTheBaseOfItsNativeClass) {
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  ui::test::ExpectOneDeclarationPerClass(*env);
  // The login panels: scripts see the panel base their native objects derive from.
  for (const char* panel : {"QoPanelKTLogin", "PanelDownloadAndLoading", "PanelConfrimUpdate", "PanelUser"}) {
    // Each panel is checked on both sides. The registry makes a real object, whose cast to the
    // panel base must succeed, and the script type must name the same base; otherwise scripts
    // would miss the members that the native object inherits.
    const engine::NativeClass* type = registry.Find(panel);
    ASSERT_NE(type, nullptr) << panel;
    core::Ref<core::Object> made = type->Create();
    EXPECT_NE(dynamic_cast<ui::PanelBase*>(made.get()), nullptr) << panel;
    const script::NativeType* scripts = EnvType(*env, panel);
    ASSERT_TRUE(scripts && scripts->base()) << panel;
    EXPECT_EQ(scripts->base()->Name(), "PanelBase") << panel;
  }
}

TEST_F(HostTypesBootFixture, PackageDescriptorsAreReadOnlyCopies) {
  // A store to a getter-only member fails, when compiled or when run.
  std::string error;
  // Both steps share one try block, because either may be the one to refuse the store. If neither
  // throws, the error text stays empty and the search for the member's name fails the test.
  try {
    Compile("BootWrite", kWrite);
    Call("BootWrite", "TryWrite");
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("url"), std::string::npos) << error;
  // The native list must still hold the address set by the fixture, whatever the script attempted.
  EXPECT_EQ(QoPanelKTLogin::abContents[ContentPackageKind::Image][0].url, "http://127.0.0.1/images.pkg");
}

TEST_F(HostTypesBootFixture, TheSkillRowShowsItsTextsByNameAndFromAScript) {
  RegisterLoginPanels();
  engine::GameObject* row = engine::GameObject::Create("Skill");
  auto* skill = row->AddComponent<OneLoadingSkill>();
  engine::GameObject* type = engine::GameObject::Create("Type", row);
  engine::GameObject* name = engine::GameObject::Create("Name", row);
  skill->skillType = engine::Handle<engine::ui::UILabel>(type->AddComponent<engine::ui::UILabel>());
  skill->skillName = engine::Handle<engine::ui::UILabel>(name->AddComponent<engine::ui::UILabel>());
  // Hidden on purpose, so that the check after SetData can tell that filling the label also
  // activates it.
  name->SetActive(false);
  // By name, as the downloaded scripts reach it; no icon widget is no error.
  const core::Value args[] = {core::Value("[ff0000]主动[-]"), core::Value("火攻"), core::Value("skill1.png")};
  core::Value result;
  // The arguments go by position: type, name, icon. The colour marks in the first stay part of the
  // label's text and are not stripped.
  ASSERT_TRUE(skill->InvokeMember("SetData", args, result));
  EXPECT_EQ(skill->skillType.Get()->text(), "[ff0000]主动[-]");
  EXPECT_EQ(skill->skillName.Get()->text(), "火攻");
  EXPECT_TRUE(name->activeSelf());  // a hidden label is shown

  // The same call, this time from compiled script code and with an empty icon name. Returning the
  // object's name shows that the script got hold of this very row.
  constexpr const char* kRow = R"(
class SkillProbe {
  public static string Fill() {
    OneLoadingSkill row = GameObject.Find("Skill").GetComponent<OneLoadingSkill>();
    row.SetData("被动", "连环", "");
    return row.gameObject.name;
  }
}
)";
  ASSERT_NO_THROW(Compile("SkillProbe", kRow));
  script::ValuePtr filled;
  ASSERT_NO_THROW(filled = Call("SkillProbe", "Fill"));
  EXPECT_EQ(filled->value, core::Value("Skill"));
  EXPECT_EQ(skill->skillName.Get()->text(), "连环");
}

// A script raises the loading overlay's steps, even before the overlay exists, and reads them back.
TEST_F(HostTypesBootFixture, AScriptDrivesTheLoadingOverlaysStatics) {
  RegisterLoginPanels();
  PanelKTLoading::ResetClassState();
  // Assigning loadingStepIn adds to the limit and doesn't replace it. The first 0.25 gives
  // "0.00/0.25" while the overlay is still hidden. ShowLoading sets the values back to 0, then 0.5
  // + 0.75 = 1.25 is held at 1, which prints as "0.00/1.00". After HideLoading activeSelf is False
  // again.
  constexpr const char* kOverlay = R"(
class OverlayProbe {
  public static string Steps() {
    PanelKTLoading.loadingStepIn = 0.25f;
    string r = PanelKTLoading.strPercent + "," + PanelKTLoading.activeSelf;
    PanelKTLoading.ShowLoading();
    PanelKTLoading.loadingStepIn = 0.5f;
    PanelKTLoading.loadingStepIn = 0.75f;
    r += "|" + PanelKTLoading.strPercent;
    PanelKTLoading.ForceChangeBg();
    PanelKTLoading.HideLoading();
    return r + "," + PanelKTLoading.activeSelf;
  }
}
)";
  ASSERT_NO_THROW(Compile("OverlayProbe", kOverlay));
  script::ValuePtr result;
  ASSERT_NO_THROW(result = Call("OverlayProbe", "Steps"));
  // ShowLoading starts the values again; the limit stops at 1.
  EXPECT_EQ(result->value, core::Value("0.00/0.25,False|0.00/1.00,False"));
  EXPECT_FALSE(PanelKTLoading::shown);
  // The overlay's values are static, so they are cleared for later tests.
  PanelKTLoading::ResetClassState();
}

}  // namespace
}  // namespace boot::test
