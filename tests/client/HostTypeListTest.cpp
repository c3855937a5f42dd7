// The host types every script environment of the running client has: each keyword of the list below names a type
// in a fresh environment of the loader's pool (a keyword is filed without its blanks, as "int [,]" is found as
// "int[,]"), and the types that could change what the client runs or sends are names only, with nothing a script
// can call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ClientHost.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "script/Environment.h"
#include "script/NativeType.h"
#include "script/RegHelperType.h"
#include "ui/ForTestScript.h"

namespace client {
namespace {

// The program's own classes and nested types, the interpreter's types, the callback types and the container
// keywords scripts write, by the group that owns them.
struct Group {
  const char* owner;
  std::vector<const char*> keywords;
};
const Group kHostTypes[] = {
    {"application core",
     {"QoMain", "Global", "Logger", "BgTheadManager", "AsyncTheadOperation", "MyThreadParam", "DiversePlatformPath"}},
    {"script host and panel framework",
     {"QoScirptBehaviour",
      "ScriptPanelProxy",
      "ForTestScript",
      "ScriptThreadTask",
      "QoUIManager",
      "QoUIManager.PanelType",
      "QoSwitchPanel",
      "QoSwitchPanel.MoveEff",
      "QoSwitchPanel.parentTransform",
      "HidePopup",
      "PanelOffset",
      "PanelOffsetBoxCollider",
      "OffsetScaleType",
      "PanelOffsetDrag",
      "PanelOffsetGrid",
      "PanelOffsetSize",
      "PanelOffsetIpadScale",
      "PanelOffsetIpad",
      "PanelDragScroll",
      "OneTipsBox",
      "OneTipsTop",
      "ShowClickEffect",
      "AnimationPerfabScript",
      "AnimationIgronTime",
      "ParabolaScript",
      "UITextureEnableUV",
      "TweenCirclePosition",
      "TweenActorAlpha",
      "TweenEulerAngle",
      "TweenNumber",
      "TweenFillAmount",
      "TweenScrollBar",
      "TweenNumberSprite",
      "UIButtonMessageEx",
      "UIButtonPressColor",
      "ParticleSystemScale",
      "ParticleSystemIgnoreTime",
      "UISpriteAnimationIgnoreTime"}},
    {"networking and synchronised data", {"PacketBuff",       "RPCHeader",   "RPCContext",   "SessionID",
                                          "RPCNetID",         "RPCMask",     "NetObject",    "NetGroup",
                                          "MiddleFilter",     "CRC",         "AHuffman",     "PacketCipher",
                                          "DataCipher",       "Player",      "DynNetObject", "NetPacketDispatcher",
                                          "NetTcpConnection", "DynNetGroup", "DynObject",    "DynObjectDataType",
                                          "JsonCodec"}},
    {"resources, loading and login",
     {"QoResourceManager", "QoResourceManager.ContentPackageKind", "QoPanelKTLogin", "QoPanelKTLogin.AssetContent",
      "PanelDownloadAndLoading", "PanelConfrimUpdate", "PanelUser", "UserSystem", "ServerList", "MessageService",
      "PlatformSdkBridge", "PayBridge", "PasswordHash", "RenderTextureRoot", "LoadEffect", "OneLoadingSkill"}},
    {"main screen",
     {"PanelKTHorseLight", "PanelKTHorseLight.OneHorseLight", "PanelKTWorldHorseLight", "ShowTips", "MusicControl",
      "playAnimSE"}},
    {"interpreter",
     {"QXqo_Environment", "IQXqo_Type", "IQXqo_TokenParser", "IQXqo_Expression_Compiler", "Token", "TokenType"}},
    {"class library", {"object", "String", "string", "char", "bool", "UInt16", "List", "Dictionary"}},
    {"callback types",
     {"UIEventListener.ObjectCallback", "SkeletonAnimation.TrackCallback", "UITweener.FinishedCallback",
      "UIInput.SubmitCallback", "Panel.ChangeCallback", "MessageBox2.OnConfirm", "MessageBox2.OnCancel",
      "MessageBox.OnPopupConfirm", "QoScirptBehaviour.OnEvenInt", "QoScirptBehaviour.OnEvenFloat",
      "QoScirptBehaviour.OnEvenBool", "QoScirptBehaviour.OnEvenString", "QoScirptBehaviour.OnEvenIntList",
      "QoScirptBehaviour.OnEvenStringList", "QoScirptBehaviour.OnEvenIntMap", "QoScirptBehaviour.OnEvenStringMap",
      "QoScirptBehaviour.OnEvenVoid", "QoScirptBehaviour.OnEvenDynObject"}},
    {"container instances",
     {"int[]", "DynNetObject[]", "int [,]", "float [,]", "QoScirptBehaviour [,]", "List<string>", "List<String>",
      "Dictionary<int,int>", "Dictionary<string,string>"}},
};

// What a downloaded script must not use: the connection and its ciphers, the packet path, the interpreter itself.
const char* const kNamesOnly[] = {"NetTcpConnection",
                                  "PacketCipher",
                                  "DataCipher",
                                  "NetPacketDispatcher",
                                  "QXqo_Environment",
                                  "IQXqo_Type",
                                  "IQXqo_TokenParser",
                                  "IQXqo_Expression_Compiler",
                                  "Token",
                                  "TokenType"};

// The keyword as the environment files it.
std::string Filed(std::string keyword) {
  std::erase(keyword, ' ');
  return keyword;
}

class HostTypeListFixture : public ::testing::Test {
 protected:
  engine::ManualClock clock;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(clock);
  ClientHost host;
  void SetUp() override {
    host.Install(*engine);
    ui::ForTestScript::processorCount = [] { return 1; };
    ui::ForTestScript::ResetEnvs();
  }
  void TearDown() override {
    ui::ForTestScript::ResetClassState();
    host.Uninstall();
    engine.reset();
  }
};

TEST_F(HostTypeListFixture, EveryListedKeywordNamesATypeInEveryEnvironment) {
  ASSERT_FALSE(ui::ForTestScript::envs.empty());
  for (size_t i = 0; i < ui::ForTestScript::envs.size(); ++i) {
    script::QXqo_Environment& env = *ui::ForTestScript::Env(i);
    for (const Group& group : kHostTypes)
      for (const char* keyword : group.keywords)
        EXPECT_NE(env.GetTypeByKeywordQuiet(Filed(keyword)), nullptr) << group.owner << ": " << keyword << " in " << i;
  }
}

TEST_F(HostTypeListFixture, TextKeywordsNameOneTypeAndTwoDimensionalArraysTheirElements) {
  script::QXqo_Environment& env = *ui::ForTestScript::Env(0);
  ASSERT_TRUE(env.GetTypeByKeywordQuiet("String") && env.GetTypeByKeywordQuiet("string"));
  EXPECT_EQ(env.GetTypeByKeywordQuiet("String")->type(), env.GetTypeByKeywordQuiet("string")->type());
  ASSERT_TRUE(env.GetTypeByKeywordQuiet("List<String>") && env.GetTypeByKeywordQuiet("List<string>"));
  EXPECT_EQ(env.GetTypeByKeywordQuiet("List<String>")->type(), env.GetTypeByKeywordQuiet("List<string>")->type());
  for (const char* element : {"int", "float", "QoScirptBehaviour"}) {
    script::IQXqo_Type* array = env.GetTypeByKeywordQuiet(std::string(element) + "[,]");
    ASSERT_TRUE(array && array->type() && array->type()->type()) << element;
    const script::NativeType* native = array->type()->type();
    EXPECT_EQ(native, script::NativeType::MakeArray(env.GetTypeByKeywordQuiet(element)->type()->type(), 2)) << element;
  }
}

TEST_F(HostTypeListFixture, TypesThatCouldChangeWhatTheClientRunsOrSendsAreNamesOnly) {
  script::QXqo_Environment& env = *ui::ForTestScript::Env(0);
  for (const char* keyword : kNamesOnly) {
    auto* described = dynamic_cast<script::RegHelper_Type*>(env.GetTypeByKeywordQuiet(keyword));
    ASSERT_NE(described, nullptr) << keyword;
    ASSERT_NE(described->nativeType(), nullptr) << keyword;
    EXPECT_TRUE(described->nativeType()->methods().empty()) << keyword << " has members scripts can call";
  }
}

}  // namespace
}  // namespace client
