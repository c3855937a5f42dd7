// The resource and login layer's host types in the loader's environments: a script in a pool environment reaches
// members of those types, and what it is handed (package descriptors) are copies it cannot change.
#include <algorithm>

#include "BootTestSupport.h"
#include "boot/PanelDownloadAndLoading.h"
#include "boot/PasswordHash.h"
#include "boot/QoPanelKTLogin.h"
#include "boot/SkeletonRenderer.h"
#include "script/Environment.h"
#include "ui/ForTestScript.h"
#include "ui/QoScirptBehaviour.h"

namespace boot::test {
namespace {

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

constexpr const char* kWrite = R"(
class BootWrite {
  public static string TryWrite() {
    QoPanelKTLogin.AssetContent first = QoPanelKTLogin.GetContents(QoResourceManager.ContentPackageKind.Image)[0];
    first.url = "http://elsewhere";
    return first.url;
  }
}
)";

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
  ~HostTypesBootFixture() override { QoPanelKTLogin::ResetClassState(); }
  void Compile(const char* name, const char* source) {
    script::Project project;
    project.Set(std::string(name) + ".cs", env->ParserToken(source));
    env->Project_Compile(project, true);
  }
  script::ValuePtr Call(const std::string& type, const std::string& name) {
    std::vector<script::ValuePtr> params;
    return env->GetTypeByKeywordQuiet(type)->function()->StaticCall(*content, name, params);
  }
};

TEST_F(HostTypesBootFixture, AScriptInAPoolEnvironmentReachesTheBootTypes) {
  const auto folders = ui::ForTestScript::HostTypeFolders();
  EXPECT_NE(std::find(folders.begin(), folders.end(), "boot"), folders.end());
  for (const char* keyword : {"QoResourceManager", "QoResourceManager.ContentPackageKind", "QoPanelKTLogin",
                              "QoPanelKTLogin.AssetContent", "PanelDownloadAndLoading", "PanelConfrimUpdate",
                              "PanelUser", "UserSystem", "ServerList", "MessageService", "PlatformSdkBridge",
                              "PayBridge", "PasswordHash", "RenderTextureRoot", "LoadEffect", "SkeletonRenderer"}) {
    // Every environment of the pool has them, not only the first.
    for (size_t i = 0; i < ui::ForTestScript::envs.size(); ++i)
      EXPECT_NE(ui::ForTestScript::Env(i)->GetTypeByKeywordQuiet(keyword), nullptr) << keyword << " in " << i;
  }

  engine::GameObject* actor = engine::GameObject::Create("Actor");
  auto* renderer = actor->AddComponent<SkeletonRenderer>();
  ASSERT_NO_THROW(Compile("BootProbe", kProbe));
  script::ValuePtr result;
  ASSERT_NO_THROW(result = Call("BootProbe", "Reach"));
  EXPECT_EQ(result->value, core::Value(PasswordHash::HashCredentials("name", "secret") + "|2|1," +
                                       "http://127.0.0.1/images.pkg,3,1200|False,0.5,Actor|True|" +
                                       PanelDownloadAndLoading::PercentLabel(0.25f)));
  EXPECT_FLOAT_EQ(renderer->alpha(), 0.5f);
}

TEST_F(HostTypesBootFixture, PackageDescriptorsAreReadOnlyCopies) {
  // A store to a getter-only member fails, when compiled or when run.
  std::string error;
  try {
    Compile("BootWrite", kWrite);
    Call("BootWrite", "TryWrite");
  } catch (const std::exception& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("url"), std::string::npos) << error;
  EXPECT_EQ(QoPanelKTLogin::abContents[ContentPackageKind::Image][0].url, "http://127.0.0.1/images.pkg");
}

}  // namespace
}  // namespace boot::test
