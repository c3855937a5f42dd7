// The resource and login layer's host types for scripts. Scripts read the login flow's state and records and ask
// for resources; nothing here lets a script choose a file to write, change the image server or the digest's salt,
// reach the SDK token, or load code: the package table and the server records are handed out as copies.
#include "boot/HostTypesBoot.h"

#include <mutex>

#include "boot/LoginPanels.h"
#include "boot/LoginScreens.h"
#include "boot/MessageService.h"
#include "boot/OneLoadingSkill.h"
#include "boot/PanelDownloadAndLoading.h"
#include "boot/PasswordHash.h"
#include "boot/PlatformSdkBridge.h"
#include "boot/QoPanelKTLogin.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "boot/ServerList.h"
#include "boot/SkeletonRenderer.h"
#include "boot/UserSystem.h"
#include "script/Environment.h"
#include "ui/HostTypes.h"

namespace boot {
namespace {

using namespace ui::host;
using core::Value;

// A package descriptor as scripts see it: a read-only copy.
class AssetContentValue final : public core::Object {
 public:
  explicit AssetContentValue(AssetContent content) : content(std::move(content)) {}
  // The same text under which RegisterBootHostTypes registers this type; a change to one needs the
  // other changed too.
  std::string_view TypeName() const override { return "QoPanelKTLogin.AssetContent"; }
  // Const and held by value: a script that keeps the descriptor sees it as it was when GetContents
  // ran, whatever happens to the package table later.
  const AssetContent content;
};

// Creates every script type before any member is added, so that signatures can refer to types in
// any order, as GetContents does with the descriptor and the package kind. A new type needs an
// entry here, its members in one of the functions below and a line in RegisterBootHostTypes.
struct BootTypes {
  NativeType& resources = NewClass("QoResourceManager", ComponentType());
  NativeType& packageKind = NewClass("ContentPackageKind", script::types::Object(), NativeType::Kind::Enum);
  NativeType& login = NewClass("QoPanelKTLogin");
  NativeType& assetContent = NewClass("AssetContent");
  NativeType& loading = NewClass("PanelDownloadAndLoading");
  NativeType& confirmUpdate = NewClass("PanelConfrimUpdate");
  NativeType& user = NewClass("PanelUser");
  NativeType& userSystem = NewClass("UserSystem");
  NativeType& server = NewClass("ServerList");
  NativeType& messageService = NewClass("MessageService");
  NativeType& sdk = NewClass("PlatformSdkBridge");
  NativeType& pay = NewClass("PayBridge");
  NativeType& passwordHash = NewClass("PasswordHash");
  NativeType& renderTextureRoot = NewClass("RenderTextureRoot", ComponentType());
  NativeType& loadEffect = NewClass("LoadEffect", ComponentType());
  NativeType& skeletonRenderer = NewClass("SkeletonRenderer", ComponentType());
  NativeType& loadingSkill = NewClass("OneLoadingSkill", ComponentType());
};

BootTypes& Boot() {
  // Built on the first call and then shared by all environments; the language guarantees that a
  // local static is constructed once, even with several threads arriving together.
  static BootTypes t;
  return t;
}

// Gives null for an argument the script left out, so handlers can pass on a parent or target
// without testing the count themselves.
engine::GameObject* ObjectArg(Args a, size_t i) {
  return i < a.size() ? a[i].ObjectAs<engine::GameObject>() : nullptr;
}

// In these tables P gives a parameter's type, whether it may be left out and its default, and the
// handler reads the arguments by position. The order in a signature and the indexes in its handler
// have to be changed together.
void ResourceMembers(BootTypes& t) {
  const NativeType* s = script::types::String();
  const NativeType* f = script::types::Float();
  const NativeType* b = script::types::Bool();
  const NativeType* o = script::types::Object();
  const NativeType* go = GameObjectType();
  using R = QoResourceManager;
  ComponentMembers(t.resources, go);
  // Only the getter is added, so scripts can read the image server's address but not set it;
  // AppLoginScreenHost::SetImageServer is the native way to change it.
  Static(t.resources, "get_url", s, {}, [](Args) { return Value(R::url); });
  // The clip goes out as a strong value, unlike the game objects below, which go out through Weak.
  // A clip that was not found gives an empty value.
  Static(t.resources, "LoadSound", o, {P(s)}, [](Args a) {
    auto clip = R::LoadSound(S(a[0]));
    return clip ? Value::Strong(clip) : Value();
  });
  // The instantiating loads: name, parent and the optional position, scale, destroy time and flip.
  using Load = engine::GameObject* (*)(std::string_view, engine::GameObject*, engine::Vector3, float, float, bool);
  // The three loads share one signature and differ only in the function called, so one handler
  // serves them all. The first element spells out the pair type, from which the type of the whole
  // list is deduced.
  for (auto [name, load] : {std::pair<const char*, Load>{"LoadEffect", &R::LoadEffect},
                            {"LoadFuBen", &R::LoadFuBen},
                            {"LoadBuff", &R::LoadBuff}}) {
    Static(t.resources, name, go,
           {P(s), P(go), P(Vector3Type(), true), P(f, true, Value(1.0f)), P(f, true, Value(0.0f)),
            P(b, true, Value(false))},
           [load = load](Args a) {
             // The sizes are tested because the argument list may stop after any required
             // argument. Called with only a name and a parent, the load gets a zero position,
             // scale 1, destroy time 0 and no flip, the same values as the defaults declared
             // above.
             return Weak(load(S(a[0]), ObjectArg(a, 1), a.size() > 2 ? ToVector(a[2]) : engine::Vector3{},
                              a.size() > 3 ? F(a[3]) : 1.0f, a.size() > 4 ? F(a[4]) : 0.0f, a.size() > 5 && B(a[5])));
           });
  }
  // Shows an image on a texture widget; fetched pictures go to the image cache under hashed names only.
  Static(t.resources, "LoadImage", nullptr,
         {P(s), P(s), P(WidgetType()), P(b, true, Value(false)), P(b, true, Value(false)), P(s, true, Value("")),
          P(s, true, Value(""))},
         [](Args a) {
           // Starts from the defaults of ImageOptions; material and mask are overwritten only when
           // the script passes them.
           ImageOptions options;
           options.grey = a.size() > 3 && B(a[3]);
           options.ignoreLocal = a.size() > 4 && B(a[4]);
           if (a.size() > 5) options.material = S(a[5]);
           if (a.size() > 6) options.mask = S(a[6]);
           R::LoadImage(S(a[0]), S(a[1]), a[2].ObjectAs<engine::ui::UITexture>(), options);
           return Value();
         });
  Static(t.resources, "GetStreamingAssetsImagePath", s, {P(s)},
         [](Args a) { return Value(R::GetStreamingAssetsImagePath(S(a[0]))); });
  Static(t.resources, "Descramble", s, {P(s)}, [](Args a) { return Value(R::Descramble(S(a[0]))); });

  // Adds one getter per package kind, which returns the kind's number, the same number GetContents
  // casts back. MAX is the end of the range and gets no getter. The name table is indexed by that
  // number, so it must follow the order of the enum.
  for (int32_t k = 0; k < static_cast<int32_t>(ContentPackageKind::MAX); ++k) {
    Static(t.packageKind, "get_" + std::string(engine::assets::kContentPackageKindNames[k]), &t.packageKind, {},
           [k](Args) { return Value(k); });
  }
}

void LoginMembers(BootTypes& t) {
  const NativeType* s = script::types::String();
  const NativeType* i = script::types::Int();
  const NativeType* b = script::types::Bool();
  const NativeType* u = script::types::UInt();
  using Content = AssetContentValue;
  Static(t.login, "get_inited", b, {}, [](Args) { return Value(QoPanelKTLogin::inited); });
  // The package descriptors of one kind, in download order.
  Static(t.login, "GetContents", NativeType::MakeGeneric(script::types::List(), {&t.assetContent}), {P(&t.packageKind)},
         [](Args a) {
           Value list = Value::MakeList();
           // Uses find and not the index operator, which would add an empty entry to the table for
           // each unknown kind. A number outside the enum therefore just gives an empty list.
           auto found = QoPanelKTLogin::abContents.find(static_cast<ContentPackageKind>(I(a[0])));
           if (found != QoPanelKTLogin::abContents.end())
             for (const AssetContent& content : found->second)
               list.AsList().push_back(Value::Strong(core::MakeRef<Content>(content)));
           return list;
         });
  // Descriptors get getters only. Each one reads from the copy inside the value, not from the
  // package table.
  Get<Content>(t.assetContent, "ver", i, [](Content& c) { return c.content.ver; });
  Get<Content>(t.assetContent, "crc", u, [](Content& c) { return c.content.crc; });
  Get<Content>(t.assetContent, "bin", b, [](Content& c) { return c.content.bin; });
  Get<Content>(t.assetContent, "size", script::types::Long(), [](Content& c) { return c.content.size; });
  Get<Content>(t.assetContent, "url", s, [](Content& c) { return c.content.url; });
  Get<Content>(t.assetContent, "fileName", s, [](Content& c) { return c.content.fileName; });
  Get<Content>(t.assetContent, "isCached", b, [](Content& c) { return c.content.isCached; });
  Get<Content>(t.assetContent, "isEncrypt", b, [](Content& c) { return c.content.isEncrypt; });
  Method<Content>(t.assetContent, "summary", s, {}, [](Content& c, Args) { return Value(c.content.summary()); });

  using L = PanelDownloadAndLoading;
  Static(t.loading, "get_waittingDataSynFromServer", b, {}, [](Args) { return Value(L::waittingDataSynFromServer); });
  Static(t.loading, "get_CHANGE_TIPS_TIME", script::types::Float(), {},
         [](Args) { return Value(L::CHANGE_TIPS_TIME); });
  Static(t.loading, "PercentLabel", s, {P(script::types::Float())},
         [](Args a) { return Value(L::PercentLabel(F(a[0]))); });

  // Handlers have to return a value even where the native method returns nothing, hence the empty
  // Value here and in the calls below.
  Method<PanelConfrimUpdate>(t.confirmUpdate, "Init", nullptr, {P(script::types::Float())},
                             [](PanelConfrimUpdate& p, Args a) {
                               p.Init(F(a[0]));
                               return Value();
                             });
  Method<PanelConfrimUpdate>(t.confirmUpdate, "OnClickOK", nullptr, {}, [](PanelConfrimUpdate& p, Args) {
    p.OnClickOK();
    return Value();
  });
  Method<PanelConfrimUpdate>(t.confirmUpdate, "OnClickCancel", nullptr, {}, [](PanelConfrimUpdate& p, Args) {
    p.OnClickCancel();
    return Value();
  });

  // Handed out through Weak, so a script that holds on to the panel does not decide how long it
  // lives.
  Static(t.user, "get_instance", &t.user, {}, [](Args) { return Weak(PanelUser::instance()); });
  Method<PanelUser>(t.user, "InputText", s, {P(s)}, [](PanelUser& p, Args a) { return Value(p.InputText(S(a[0]))); });
  Method<PanelUser>(t.user, "SetInputText", nullptr, {P(s), P(s)}, [](PanelUser& p, Args a) {
    p.SetInputText(S(a[0]), S(a[1]));
    return Value();
  });
  // The clicks take no arguments and return nothing, so a table of member function pointers is
  // enough; another click of that shape needs only a line here.
  for (auto [name, click] :
       {std::pair<const char*, void (PanelUser::*)()>{"OnClickLoginLogin", &PanelUser::OnClickLoginLogin},
        {"OnClickRegister", &PanelUser::OnClickRegister},
        {"OnClickPasswordChange", &PanelUser::OnClickPasswordChange},
        {"OnClickHideAccountList", &PanelUser::OnClickHideAccountList}}) {
    // The init-capture copies the pointer into the handler, which is called long after this pass
    // of the loop has ended.
    Method<PanelUser>(t.user, name, nullptr, {}, [click = click](PanelUser& p, Args) {
      (p.*click)();
      return Value();
    });
  }

  Static(t.userSystem, "get_mUid", s, {}, [](Args) { return Value(UserSystem::mUid); });
  // Find returns null for an index without a record. Scripts get an empty string then, so they
  // need no test for a missing value, but cannot tell it from a record that is empty.
  Static(t.userSystem, "GetRecord", s, {P(i)}, [](Args a) {
    const std::string* record = UserSystem::Find(I(a[0]));
    return record ? Value(*record) : Value(std::string());
  });
  Static(t.userSystem, "SetLoginedAccountLvAndHeadicon", nullptr, {P(i), P(i), P(i), P(i)}, [](Args a) {
    UserSystem::SetLoginedAccountLvAndHeadicon(I(a[0]), I(a[1]), I(a[2]), I(a[3]));
    return Value();
  });

  // Server records are read-only for scripts as well: there are getters and a summary, but no
  // setter.
  Get<ServerList>(t.server, "Id", i, [](ServerList& x) { return x.Id; });
  Get<ServerList>(t.server, "HostName", s, [](ServerList& x) { return x.HostName; });
  Get<ServerList>(t.server, "Host", s, [](ServerList& x) { return x.Host; });
  Get<ServerList>(t.server, "state", i, [](ServerList& x) { return x.state; });
  Method<ServerList>(t.server, "summary", s, {}, [](ServerList& x, Args) { return Value(x.summary()); });
}

void BridgeMembers(BootTypes& t) {
  const NativeType* s = script::types::String();
  const NativeType* i = script::types::Int();
  const NativeType* b = script::types::Bool();
  using Sdk = PlatformSdkBridge;
  // The login name is the SDK's user id; the token stays native.
  Static(t.sdk, "get_loginName", s, {}, [](Args) { return Value(Sdk::loginName); });
  Static(t.sdk, "get_channel", s, {}, [](Args) { return Value(Sdk::channel); });
  Static(t.sdk, "get_isInitOK", b, {}, [](Args) { return Value(Sdk::isInitOK); });
  // Queries without arguments that return a text. They are called anew on each script call, and
  // nothing is kept here between calls.
  for (auto [name, text] : {std::pair<const char*, std::string (*)()>{"GetPackageName", &Sdk::GetPackageName},
                            {"GetVersionName", &Sdk::GetVersionName},
                            {"getChannelInfo", &Sdk::getChannelInfo},
                            {"getLanguage", &Sdk::getLanguage},
                            {"GetFromClip", &Sdk::GetFromClip},
                            {"PushDeviceToken", &Sdk::PushDeviceToken}}) {
    Static(t.sdk, name, s, {}, [text = text](Args) { return Value(text()); });
  }
  // The same pattern for actions without a result. Functions that take arguments or return a bool
  // do not fit either table and are added one by one below.
  for (auto [name, action] : {std::pair<const char*, void (*)()>{"Login", &Sdk::Login},
                              {"Logout", &Sdk::Logout},
                              {"Switch", &Sdk::Switch},
                              {"BTBindFacebook", &Sdk::BTBindFacebook},
                              {"BTShare", &Sdk::BTShare}}) {
    Static(t.sdk, name, nullptr, {}, [action = action](Args) {
      action();
      return Value();
    });
  }
  Static(t.sdk, "QuitGame", b, {}, [](Args) { return Value(Sdk::QuitGame()); });
  Static(t.sdk, "IsLiuHai", b, {}, [](Args) { return Value(Sdk::IsLiuHai()); });
  Static(t.sdk, "CopyToClip", nullptr, {P(s)}, [](Args a) {
    Sdk::CopyToClip(S(a[0]));
    return Value();
  });
  Static(t.sdk, "PushTopic", nullptr, {P(s), P(b)}, [](Args a) {
    Sdk::PushTopic(S(a[0]), B(a[1]));
    return Value();
  });
  Static(t.sdk, "Invite", nullptr, {P(s), P(s), P(s)}, [](Args a) {
    Sdk::Invite(S(a[0]), S(a[1]), S(a[2]));
    return Value();
  });
  Static(t.sdk, "Pay", nullptr, {P(s), P(s), P(i)}, [](Args a) {
    Sdk::Pay(S(a[0]), S(a[1]), I(a[2]));
    return Value();
  });
  Static(t.sdk, "LogAccount", nullptr, {P(s)}, [](Args a) {
    Sdk::LogAccount(S(a[0]));
    return Value();
  });
  Static(t.sdk, "LogEvent", nullptr, {P(s), P(b, true, Value(false))}, [](Args a) {
    // The second argument may be missing and then counts as false, the default declared in the
    // signature; testing the size first keeps the index within the list.
    Sdk::LogEvent(S(a[0]), a.size() > 1 && B(a[1]));
    return Value();
  });
  Static(t.sdk, "GetLocalPriceByProductId", s, {P(s)},
         [](Args a) { return Value(Sdk::GetLocalPriceByProductId(S(a[0]))); });

  // A type of its own beside the SDK's: this Pay takes a single text, while the SDK's Pay takes
  // two texts and a number.
  Static(t.pay, "Pay", nullptr, {P(s)}, [](Args a) {
    PayBridge::Pay(S(a[0]));
    return Value();
  });
  Static(t.pay, "RetryPay", nullptr, {P(b)}, [](Args a) {
    PayBridge::RetryPay(B(a[0]));
    return Value();
  });

  // The digest only: the salt is a setting of the client, not a script's to change.
  Static(t.passwordHash, "Sha1Base64", s, {P(s)}, [](Args a) { return Value(PasswordHash::Sha1Base64(S(a[0]))); });
  Static(t.passwordHash, "Md5Base64", s, {P(s)}, [](Args a) { return Value(PasswordHash::Md5Base64(S(a[0]))); });
  Static(t.passwordHash, "HashCredentials", s, {P(s), P(s)},
         [](Args a) { return Value(PasswordHash::HashCredentials(S(a[0]), S(a[1]))); });
}

void DisplayMembers(BootTypes& t) {
  const NativeType* s = script::types::String();
  const NativeType* i = script::types::Int();
  const NativeType* f = script::types::Float();
  const NativeType* b = script::types::Bool();
  const NativeType* go = GameObjectType();
  // The members common to all components are added first, then those particular to each type.
  ComponentMembers(t.renderTextureRoot, go);
  ComponentMembers(t.loadEffect, go);
  ComponentMembers(t.skeletonRenderer, go);
  Static(t.renderTextureRoot, "get_maxCount", i, {}, [](Args) { return Value(RenderTextureRoot::maxCount); });
  // Scripts get back the number that the native call returns, not an object. An object argument
  // that was left out reaches the native side as null.
  Static(t.renderTextureRoot, "NewInstance", i, {P(go), P(go)},
         [](Args a) { return Value(RenderTextureRoot::NewInstance(ObjectArg(a, 0), ObjectArg(a, 1))); });
  Static(t.renderTextureRoot, "NewInstanceParticle", i, {P(go), P(go)},
         [](Args a) { return Value(RenderTextureRoot::NewInstanceParticle(ObjectArg(a, 0), ObjectArg(a, 1))); });

  // The setters of these three properties store the field and do nothing else; ChangeEffectScale
  // is a separate call that takes a vector, not the single number of effectScale.
  Prop<LoadEffect>(
      t.loadEffect, "effectName", s, [](LoadEffect& e) { return e.effectName; },
      [](LoadEffect& e, const Value& v) { e.effectName = S(v); });
  Prop<LoadEffect>(
      t.loadEffect, "effectScale", f, [](LoadEffect& e) { return e.effectScale; },
      [](LoadEffect& e, const Value& v) { e.effectScale = F(v); });
  Prop<LoadEffect>(
      t.loadEffect, "effectDestroyAfterDisable", b, [](LoadEffect& e) { return e.effectDestroyAfterDisable; },
      [](LoadEffect& e, const Value& v) { e.effectDestroyAfterDisable = B(v); });
  // Without a setter, as the effect object belongs to the component; the handle is resolved on
  // each read, so a script does not get a pointer kept from earlier.
  Get<LoadEffect>(t.loadEffect, "goEffect", go, [](LoadEffect& e) { return Weak(e.goEffect.Get()); });
  Method<LoadEffect>(t.loadEffect, "ChangeEffectScale", nullptr, {P(Vector3Type())}, [](LoadEffect& e, Args a) {
    e.ChangeEffectScale(ToVector(a[0]));
    return Value();
  });

  using SR = SkeletonRenderer;
  Get<SR>(t.skeletonRenderer, "valid", b, [](SR& r) { return r.valid(); });
  // Goes through SetAlpha, since alpha is not a plain field like the properties that follow.
  Prop<SR>(
      t.skeletonRenderer, "alpha", f, [](SR& r) { return r.alpha(); }, [](SR& r, const Value& v) { r.SetAlpha(F(v)); });
  // This and the next four properties write the renderer's public fields directly. The handlers do
  // not call Reset; it is exposed as a method of its own, so a script can set several fields
  // before calling it once.
  Prop<SR>(
      t.skeletonRenderer, "replaces", s, [](SR& r) { return r.replaces; },
      [](SR& r, const Value& v) { r.replaces = S(v); });
  Prop<SR>(
      t.skeletonRenderer, "initialSkinName", s, [](SR& r) { return r.initialSkinName; },
      [](SR& r, const Value& v) { r.initialSkinName = S(v); });
  Prop<SR>(
      t.skeletonRenderer, "animationName", s, [](SR& r) { return r.animationName; },
      [](SR& r, const Value& v) { r.animationName = S(v); });
  Prop<SR>(
      t.skeletonRenderer, "loop", b, [](SR& r) { return r.loop; }, [](SR& r, const Value& v) { r.loop = B(v); });
  Prop<SR>(
      t.skeletonRenderer, "timeScale", f, [](SR& r) { return r.timeScale; },
      [](SR& r, const Value& v) { r.timeScale = F(v); });
  Method<SR>(t.skeletonRenderer, "Reset", nullptr, {}, [](SR& r, Args) {
    r.Reset();
    return Value();
  });
  Method<SR>(t.skeletonRenderer, "SetMaskColor", nullptr, {P(ColorType())}, [](SR& r, Args a) {
    // The colour is converted once and then passed on channel by channel, in the order red, green,
    // blue, alpha.
    const engine::render::Color c = ToColor(a[0]);
    r.SetMaskColor({c.r, c.g, c.b, c.a});
    return Value();
  });
  // Typed as a plain object because BootTypes has no entry for the animation. It goes out through
  // Weak, so the renderer keeps control of its lifetime.
  Get<SR>(t.skeletonRenderer, "skeletonAnimation", script::types::Object(),
          [](SR& r) { return Weak(r.skeletonAnimation()); });
}

void SkillRowMembers(BootTypes& t) {
  const NativeType* s = script::types::String();
  ComponentMembers(t.loadingSkill, GameObjectType());
  Method<OneLoadingSkill>(t.loadingSkill, "SetData", script::types::Void(), {P(s), P(s), P(s)},
                          [](OneLoadingSkill& row, Args a) {
                            row.SetData(S(a[0]), S(a[1]), S(a[2]));
                            return Value();
                          });
}

// The types are shared by all environments, so their members may be added only once; a second pass
// would add each of them again. call_once also makes a second thread wait until the first has
// finished, so it never sees types that are half filled.
void InstallBootMembers() {
  static std::once_flag once;
  std::call_once(once, [] {
    BootTypes& t = Boot();
    ResourceMembers(t);
    LoginMembers(t);
    BridgeMembers(t);
    DisplayMembers(t);
    SkillRowMembers(t);
  });
}

}  // namespace

// Can be called for any number of environments: the members are installed on the first call only,
// while the names are registered in each environment passed in.
void RegisterBootHostTypes(script::QXqo_Environment& env) {
  InstallBootMembers();
  BootTypes& t = Boot();
  // These are the names scripts use. The dotted ones place the package kind and the descriptor
  // under their owning class, although NewClass was given only the short name.
  RegisterAll(env, {{&t.resources, "QoResourceManager"},
                    {&t.packageKind, "QoResourceManager.ContentPackageKind"},
                    {&t.login, "QoPanelKTLogin"},
                    {&t.assetContent, "QoPanelKTLogin.AssetContent"},
                    {&t.loading, "PanelDownloadAndLoading"},
                    {&t.confirmUpdate, "PanelConfrimUpdate"},
                    {&t.user, "PanelUser"},
                    {&t.userSystem, "UserSystem"},
                    {&t.server, "ServerList"},
                    {&t.messageService, "MessageService"},
                    {&t.sdk, "PlatformSdkBridge"},
                    {&t.pay, "PayBridge"},
                    {&t.passwordHash, "PasswordHash"},
                    {&t.renderTextureRoot, "RenderTextureRoot"},
                    {&t.loadEffect, "LoadEffect"},
                    {&t.skeletonRenderer, "SkeletonRenderer"},
                    {&t.loadingSkill, "OneLoadingSkill"}});
}

}  // namespace boot
