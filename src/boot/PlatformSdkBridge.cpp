// The host plug-in bridge and the payment stand-in.
#include "boot/PlatformSdkBridge.h"

#include <algorithm>
#include <cmath>

#include "boot/LoginKeys.h"
#include "boot/ServerList.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "game/rules/ActivityRules.h"

namespace boot {

using core::Logger;
namespace sdk = engine::sdk;

// Passes client requests to the attached plug-in by method name and turns the plug-in's queued
// messages into calls on the client-side host. Outgoing operations go through Call, which does
// nothing without a plug-in; incoming ones go from PumpMessages through Dispatch to a handler.
// Login, payment and share state sits in these statics, so a request and its later answer meet
// there. Attach has to come before Init, and Init before a share, a saved photo or a wait for the
// login screen, because those routines run on the scene object that Init makes.
std::string PlatformSdkBridge::loginName;
std::string PlatformSdkBridge::loginPassword;
std::string PlatformSdkBridge::channel;
bool PlatformSdkBridge::mIsClickLogin = false;
std::string PlatformSdkBridge::mPackageNameSuffix;
std::map<std::string, std::string, std::less<>> PlatformSdkBridge::mLocalPrices;
bool PlatformSdkBridge::isInitOK = false;
std::string PlatformSdkBridge::activityProductPrefix;
core::Value PlatformSdkBridge::mDsbShareNotify;

namespace {
// Neither pointer is owned: nothing here deletes what Attach stores, so both objects must live
// until the next Attach or ResetClassState. gPlugin may be null and is tested before use, while
// gHost falls back to the do-nothing default and is used without a test.
sdk::IHostPlugin* gPlugin = nullptr;
SdkBridgeHost gDefaultHost;
SdkBridgeHost* gHost = &gDefaultHost;

std::string Prefixed(std::string_view text) {
  return std::string(PlatformSdkBridge::kClassName) + std::string(text);
}

engine::Handle<PlatformSdkBridgeObject> gBridgeObject;

// A rectangle from scripts: four numbers.
core::Result<PlatformSdkBridge::PhotoRect> PhotoRectOf(const core::ValueList& rect) {
  if (rect.size() != 4) return core::Fail("a rectangle of four numbers expected");
  float parts[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    auto number = rect[i].ToDouble();
    if (!rect[i].IsNumber() || !number) return core::Fail("a rectangle of four numbers expected");
    parts[i] = static_cast<float>(*number);
  }
  return PlatformSdkBridge::PhotoRect{parts[0], parts[1], parts[2], parts[3]};
}

// Makes the bridge's object in the running scene once.
void MakeBridgeObject() {
  // A second Init finds the object through the handle and makes no other. Without a running engine
  // there is no scene to hold it, so the handle stays empty and StartOnBridge refuses routines.
  if (gBridgeObject.Get() || !engine::Engine::Current()) return;
  engine::GameObject* object = engine::GameObject::Create(std::string(PlatformSdkBridge::kClassName));
  if (!object) return;
  // At once, not only when it starts: a scene load in this frame must not take it.
  engine::GameObject::DontDestroyOnLoad(object);
  gBridgeObject = engine::Handle<PlatformSdkBridgeObject>(object->AddComponent<PlatformSdkBridgeObject>());
}

}  // namespace

void PlatformSdkBridge::Attach(sdk::IHostPlugin* plugin, SdkBridgeHost* host) {
  gPlugin = plugin;
  gHost = host ? host : &gDefaultHost;
}

// Routines are stopped before the plug-in and host are detached, so a waiting share or login
// cannot resume against the defaults. The scene object itself stays, and a later Init uses it
// again.
void PlatformSdkBridge::ResetClassState() {
  loginName.clear();
  loginPassword.clear();
  channel.clear();
  mIsClickLogin = false;
  mPackageNameSuffix.clear();
  mLocalPrices.clear();
  isInitOK = false;
  activityProductPrefix.clear();
  mDsbShareNotify = core::Value();
  if (auto* bridge = gBridgeObject.Get()) bridge->StopAllRoutines();
  Attach(nullptr, nullptr);
}

void PlatformSdkBridgeObject::Start() {
  engine::GameObject::DontDestroyOnLoad(gameObject());
  PlatformSdkBridge::mPackageNameSuffix = PlatformSdkBridge::GetPackageName();
}

PlatformSdkBridgeObject* PlatformSdkBridge::BridgeObject() {
  return gBridgeObject.Get();
}

// An object already being destroyed counts as none, since a routine started on it could not
// finish. On false the routine is dropped unrun; the callers here do not retry.
bool PlatformSdkBridge::StartOnBridge(std::string_view name, engine::Routine routine) {
  auto* bridge = gBridgeObject.Get();
  if (!bridge || bridge->destroying()) {
    Logger::LogWarning(Prefixed(": no bridge object to run ") + std::string(name));
    return false;
  }
  bridge->StartRoutine(std::string(name), std::move(routine));
  return true;
}

core::Value PlatformSdkBridge::Call(std::string_view method, std::vector<core::Value> args) {
  // Without a plug-in the answer is a default Value. The callers that read an answer check its
  // type first, so text queries give "" and yes/no queries give false.
  if (!gPlugin) return {};
  return gPlugin->Call(method, args);
}

std::string PlatformSdkBridge::CallText(std::string_view method) {
  auto value = Call(method);
  return value.IsString() ? value.AsString() : std::string();
}

void PlatformSdkBridge::Dispatch(const sdk::HostMessage& message) {
  namespace cb = sdk::callback;
  const std::string& name = message.method;
  const std::string& arg = message.argument;
  if (name == cb::kOnInitOK) {
    OnInitOK();
  } else if (name == cb::kOnInitResult) {
    OnInitResult(arg);
  } else if (name == cb::kOnLoginResult) {
    OnLoginResult(arg);
  } else if (name == cb::kOnPayResult) {
    OnPayResult(arg);
  } else if (name == cb::kOnNotifyPaySuccess) {
    OnNotifyPaySuccess();
  } else if (name == cb::kOnShowTips) {
    gHost->ShowTips(arg);
  } else if (name == cb::kOnGetLocalPrices) {
    OnGetLocalPrices(arg);
  } else if (name == cb::kOnShareSuccess) {
    Logger::LogWarning("OnShareSuccess");
    // The panel stays stored after this call; the next Share replaces it, and ResetClassState
    // clears it.
    gHost->CallShareNotify(mDsbShareNotify);
  } else if (name == cb::kBack2Login) {
    Back2Login();
  } else if (name == cb::kOnQuitGame) {
    LogAccount("gameexit");
    gHost->QuitAfterLeaving();
  } else if (name == cb::kProcessQuitGameInClient) {
    gHost->ShowLeaveGameConfirm();
  } else if (name == cb::kShowNotice) {
    gHost->ShowNotice();
  } else if (name == cb::kOnShowWaiting) {
    gHost->ShowWaiting();
  } else if (name == cb::kOnCloseWaiting) {
    gHost->CloseWaiting();
  } else {
    Logger::LogWarning(Prefixed(": unknown host message ") + name);
  }
}

void PlatformSdkBridge::PumpMessages() {
  if (!gPlugin) return;
  for (const auto& message : gPlugin->TakeMessages()) Dispatch(message);
}

// The plug-in is initialised before it is asked for the package name. Without a plug-in this
// returns early and no bridge object is made.
void PlatformSdkBridge::Init() {
  if (!gPlugin) {
    Logger::Log("Init faild or plugin==null");
    return;
  }
  Call(sdk::method::kInit);
  mPackageNameSuffix = GetPackageName();
  MakeBridgeObject();
}

void PlatformSdkBridge::LoginReady() {
  Call(sdk::method::kLoginReady);
}
void PlatformSdkBridge::OnInitGame() {
  Call(sdk::method::kOnInitGame);
}

void PlatformSdkBridge::Login() {
  // This flag lets OnLoginResult accept an answer; a result arriving without it is ignored. A
  // login name kept from an earlier result skips the plug-in and goes straight to the confirm
  // step.
  mIsClickLogin = true;
  if (!loginName.empty()) {
    gHost->ConfrimEnter();
    return;
  }
  Call(sdk::method::kLogin);
}

void PlatformSdkBridge::Logout() {
  // With the name gone, the next Login asks the plug-in again instead of confirming the old
  // account. Switch and Back2Login clear it for the same reason.
  loginName.clear();
  Call(sdk::method::kLogout);
}

void PlatformSdkBridge::Switch() {
  loginName.clear();
  Call(sdk::method::kSwitch);
}

// The plug-in is first asked whether it handles quitting. False, which is also the result without
// a plug-in, leaves the quitting to the caller.
bool PlatformSdkBridge::QuitGame() {
  auto handled = Call(sdk::method::kGetQuitGame);
  if (handled.IsBool() && handled.AsBool()) {
    Call(sdk::method::kQuitGame);
    return true;
  }
  return false;
}

// Sends the name and token that the last accepted OnLoginResult stored, together with the host's
// current account type and server. The random number's upper bound is exclusive.
void PlatformSdkBridge::StartLogin() {
  gHost->SendStartLogin(loginName, loginPassword, gHost->AccountType(), gHost->ServerId(),
                        gHost->RandomInt(kLoginDumpMin, kLoginDumpMax));
}

std::string PlatformSdkBridge::GetPackageName() {
  return CallText(sdk::method::kGetPackageName);
}
std::string PlatformSdkBridge::GetVersionName() {
  return CallText(sdk::method::kGetVersionName);
}
std::string PlatformSdkBridge::getChannelInfo() {
  return CallText(sdk::method::kGetChannelInfo);
}
std::string PlatformSdkBridge::getLanguage() {
  return CallText(sdk::method::kGetLanguage);
}
std::string PlatformSdkBridge::GetFromClip() {
  return CallText(sdk::method::kGetTextFromClipboard);
}
void PlatformSdkBridge::CopyToClip(std::string_view text) {
  Call(sdk::method::kCopyTextToClipboard, {core::Value(text)});
}
bool PlatformSdkBridge::IsLiuHai() {
  auto value = Call(sdk::method::kIsLiuHai);
  return value.IsBool() && value.AsBool();
}
void PlatformSdkBridge::PushTopic(std::string_view topic, bool subscribe) {
  Call(sdk::method::kPushTopic, {core::Value(topic), core::Value(subscribe)});
}
std::string PlatformSdkBridge::PushDeviceToken() {
  return CallText(sdk::method::kPushDeviceToken);
}
void PlatformSdkBridge::Invite(std::string_view a, std::string_view b, std::string_view c) {
  Call(sdk::method::kInvite, {core::Value(a), core::Value(b), core::Value(c)});
}

// The checks run from shape to content, and the error texts name the failed rule without quoting
// the input, because the second field is the token. For example, "u7#tok#ch#3" gives uid u7,
// channel ch and account type 3, while "u7#tok#ch" fails on its field count and "#tok#ch#3" on its
// empty user id.
core::Result<SdkLogin> ParseSdkLoginResult(std::string_view result) {
  auto fields = core::Split(result, sdk::kResultSeparator);
  if (fields.size() != 4) return core::Fail("a login result has four fields, not " + std::to_string(fields.size()));
  std::optional<int64_t> type = ParseDecimal(fields[3]);
  if (!type) return core::Fail("the account type is not a number");
  if (*type < INT32_MIN || *type > INT32_MAX) return core::Fail("the account type is out of range");
  if (fields[0].empty()) return core::Fail("the user id is empty");
  return SdkLogin{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), static_cast<int32_t>(*type)};
}

// For "a#5,b,a#7" the result is only a with price 5: "b" has no "#" and is skipped, and emplace
// leaves the existing a alone. Prices stay text and are not parsed as numbers.
std::map<std::string, std::string, std::less<>> ParseLocalPrices(std::string_view prices) {
  std::map<std::string, std::string, std::less<>> out;
  for (auto piece : core::Split(prices, ',')) {
    auto parts = core::Split(piece, '#');
    if (parts.size() != 2) continue;
    out.emplace(std::string(parts[0]), std::string(parts[1]));  // the first entry wins
  }
  return out;
}

void PlatformSdkBridge::OnInitResult(std::string_view text) {
  Logger::Log(Prefixed(":OnInitResult:") + std::string(text));
}

void PlatformSdkBridge::OnLoginResult(std::string_view result) {
  gHost->CloseWaiting();
  auto fields = core::Split(result, sdk::kResultSeparator);
  // The result carries the SDK token: only its shape, the user id and the channel are logged.
  if (fields.size() == 4) {
    Logger::LogWarning(Prefixed(":OnLoginResult:fields=4 uid=") + std::string(fields[0]) +
                       " channel=" + std::string(fields[2]));
  } else {
    Logger::LogWarning(Prefixed(":OnLoginResult:fields=") + std::to_string(fields.size()));
  }
  if (!mIsClickLogin) {
    Logger::LogWarning(Prefixed(":OnLoginResult:not click Login button,and ignore it"));
    return;
  }
  // Cleared before parsing, so one click accepts one answer: a repeated result is ignored, and
  // after a failed one the player has to click again.
  mIsClickLogin = false;
  auto login = ParseSdkLoginResult(result);
  if (!login) {
    // A wrong field count was already logged above, so only the errors of a four-field result are
    // logged here.
    if (fields.size() == 4) Logger::LogError(Prefixed(":OnLoginResult: ") + login.error());
    gHost->ShowTips(LoginMsg::kLoginFaild);
    loginName.clear();
    if (!gHost->HasLoginScreen()) gHost->BackToLogin();
    return;
  }
  channel = login->channel;
  // Channel and user id together form the account name: channel "ch" and uid "u7" give "ch_u7". It
  // has to be set before LoadAccountRecords, which looks up the records under it, and before the
  // confirm step.
  loginName = channel + "_" + login->uid;
  loginPassword = login->password;
  gHost->SetAccountType(login->accountType);
  gHost->LoadAccountRecords(loginName);
  if (gHost->HasLoginScreen()) {
    gHost->ConfrimEnter();
    return;
  }
  // The login screen does not exist yet at this point, so the confirm step is left to a routine.
  // It runs on the bridge object because that one survives the scene change BackToLogin may cause.
  gHost->BackToLogin();
  StartOnBridge(kCorWaitLoginPanel, CorWaitLoginPanel());
}

engine::Routine PlatformSdkBridge::CorWaitLoginPanel() {
  // If the login screen is already there, the loop does not wait at all. There is no time limit:
  // the routine polls until a screen appears or the bridge's routines are stopped.
  gHost->ShowWaiting();
  while (!gHost->HasLoginScreen()) co_await engine::Wait(kLoginPanelPollSeconds);
  gHost->ConfrimEnter();
  gHost->CloseWaiting();
}

void PlatformSdkBridge::Back2Login() {
  loginName.clear();
  // A login screen that is already up is left alone, unless a loading screen covers it; then the
  // return to login is still requested.
  if (!gHost->HasLoginScreen() || gHost->IsLoadingScreenActive()) gHost->BackToLogin();
}

void PlatformSdkBridge::SendPayCheck() {
  // The amount is a random number from 1 to 9999, not the price paid. With the default host it is
  // 1 + 9999 / 2 = 5000 in whole numbers.
  int32_t money = gHost->RandomInt(kPayCheckMin, kPayCheckMax);
  gHost->SendCommand("{\"func\":" + std::to_string(kPayCheckFunc) + ",\"money\":" + std::to_string(money) + "}");
}

void PlatformSdkBridge::OnPayResult(std::string_view result) {
  // Closed before the answer is looked at, so the waiting panel goes away whatever the plug-in
  // reports. Cancelled and failed payments show a tip and send no check.
  gHost->CloseWaiting();
  if (result == sdk::kPaySuccess) {
    gHost->ShowTips(LoginMsg::kPaySuccess);
    SendPayCheck();
  } else if (result == sdk::kPayCancel) {
    gHost->ShowTips(LoginMsg::kPayCancel);
  } else if (result == sdk::kPayFailed) {
    gHost->ShowTips(LoginMsg::kPayFaild);
  } else {
    // Unknown answers may still be a payment: the server's check decides, nothing is granted here.
    SendPayCheck();
  }
}

void PlatformSdkBridge::OnNotifyPaySuccess() {
  SendPayCheck();
}

// Finds the charge-shop row of the product, lets that row replace the id, name and price when it
// has a usable pid, and then sends the order. The searches run in turn and stop at the first
// match, which `found` records for the later ones. Without an account nothing is sent.
void PlatformSdkBridge::Pay(std::string productId, std::string productName, int32_t price) {
  if (!gHost->HasAccount()) {
    Logger::LogWarning("Pay null");
    return;
  }
  int32_t row = 1;
  bool found = false;
  for (int32_t r = 1; r <= kChargeShopRows; ++r) {
    std::string id = gHost->ChargeShopCell(r, "iap_productID");
    // The first rows are taken as contiguous, so an empty cell ends the search. An empty productId
    // therefore cannot match here; the later searches test for it themselves, since a missing cell
    // also reads as "".
    if (id.empty()) break;
    if (id == productId) {
      row = r;
      found = true;
      break;
    }
  }
  // The welfare cards' rows lie past the packs: a card found nowhere would be charged as row 1's pack.
  for (int32_t r = kFirstWelfareCardRow; !found && !productId.empty() && r <= kLastWelfareCardRow; ++r)
    if (gHost->ChargeShopCell(r, "iap_productID") == productId) {
      row = r;
      found = true;
    }
  // So do the server-opening packs: found nowhere, a gift would be charged as row 1's pack.
  for (int32_t r = kFirstOpeningPackRow; !found && !productId.empty() && r <= kLastOpeningPackRow; ++r)
    if (gHost->ChargeShopCell(r, "iap_productID") == productId) {
      row = r;
      found = true;
    }
  // So do the activities' packs (the growth fund, the luxury and weekly packs, the investment plan).
  namespace act = game::rules::activity;
  for (int32_t r : {act::kFundChargeRow, act::kLuxuryChargeRow, act::kWeekPackChargeRow, act::kPlanChargeRow})
    if (!found && !productId.empty() && gHost->ChargeShopCell(r, "iap_productID") == productId) {
      row = r;
      found = true;
    }
  // An activity product carries its row after the last dot, and that row overrides one found
  // above. If the prefix is "act", then "act.pack.37" gives row 37 and id "act.pack". The prefix
  // is tested for being empty because find("") matches any id. A missing, negative or too large
  // number cancels the order.
  if (!activityProductPrefix.empty() && productId.find(activityProductPrefix) != std::string::npos) {
    auto dot = productId.rfind('.');
    std::optional<int64_t> number;
    if (dot != std::string::npos) number = ParseDecimal(std::string_view(productId).substr(dot + 1));
    if (!number || *number < 0 || *number > INT32_MAX) {
      Logger::LogError("Pay: activity product without a row number");
      return;
    }
    row = static_cast<int32_t>(*number);
    productId.erase(dot);
  }
  int32_t chargeId = row;
  // A positive pid makes the table row the source of the order. Otherwise the caller's name and
  // price are kept, and the row number itself goes out as the charge id.
  auto pid = ParseDecimal(gHost->ChargeShopCell(row, "pid"));
  if (pid && *pid > 0 && *pid <= INT32_MAX) {
    std::string ex = gHost->ChargeShopCell(row, "ExProductId");
    if (!ex.empty()) productId = ex;
    // A column named after the package beats the plain ExProductId, so one table can serve several
    // packages. When neither cell has text, the product id stays as it was.
    std::string exSuffixed = gHost->ChargeShopCell(row, "ExProductId" + mPackageNameSuffix);
    if (!mPackageNameSuffix.empty() && !exSuffixed.empty()) productId = exSuffixed;
    productName = gHost->ChargeShopCell(row, "name");
    // The price in hundredths, as the table has it: the order keeps the cents the game server checks it by.
    price = static_cast<int32_t>(
        std::clamp<int64_t>(ParseDecimal(gHost->ChargeShopCell(row, "money")).value_or(0), 0, INT32_MAX));
    chargeId = static_cast<int32_t>(*pid);
  }
  // The arguments are matched by position, so their order is part of the contract with the
  // plug-in.
  Call(sdk::method::kPay,
       {core::Value(productId), core::Value(productName), core::Value(price), core::Value(gHost->ServerId()),
        core::Value(gHost->AccountInt("UID")), core::Value(chargeId)});
}

void PlatformSdkBridge::LogAccount(std::string_view logType) {
  if (!gHost->HasAccount()) {
    Logger::LogWarning("LogAccount null");
    return;
  }
  std::string alliance = gHost->AllianceName();
  // A player without an alliance is reported with a localised text, so the field is not sent
  // empty.
  if (alliance.empty()) alliance = gHost->GetMsg(LoginMsg::kNoAlliance);
  // The two gmoney balances are reported as one sum. The creation time is in Unix seconds and is
  // turned into local ticks first, because DateTimeToTimestamp expects a local date-time.
  Call(sdk::method::kLogAccount,
       {core::Value(gHost->AccountInt("UID")), core::Value(gHost->AccountText("nickName")),
        core::Value(gHost->AccountInt("LV")), core::Value(gHost->ServerId()), core::Value(gHost->ServerName()),
        core::Value(gHost->AccountInt("vip")), core::Value(gHost->AccountInt("money")),
        core::Value(gHost->AccountInt("gmoney") + gHost->AccountInt("gmoneyFree")), core::Value(alliance),
        core::Value(DateTimeToTimestamp(
            core::WallClock::Default().ToLocal(core::Ticks::FromUnixSeconds(gHost->AccountInt("createTime"))))),
        core::Value(logType)});
}

void PlatformSdkBridge::LogEvent(std::string_view name, bool unique) {
  // The mark is kept in the preference store, so a unique event stays sent across restarts. It is
  // written before the call, and a second LogEvent of the same name returns without reaching the
  // plug-in.
  if (unique) {
    auto& prefs = engine::Prefs::Store();
    std::string key = std::string(LoginPref::kEventPrefix) + std::string(name);
    if (prefs.GetInt(key, 0) != 0) return;
    (void)prefs.SetInt(key, 1);
    (void)prefs.Save();
  }
  Call(sdk::method::kLogEvent, {core::Value(name)});
}

void PlatformSdkBridge::OnGetLocalPrices(std::string_view prices) {
  mLocalPrices.clear();
  Logger::LogWarning(Prefixed(":OnGetLocalPrices:") + std::string(prices));
  // A new list replaces the old one as a whole: a product missing from it has no local price any
  // more, and GetLocalPriceByProductId then returns "".
  mLocalPrices = ParseLocalPrices(prices);
}

std::string PlatformSdkBridge::GetLocalPriceByProductId(std::string_view productId) {
  auto it = mLocalPrices.find(productId);
  return it == mLocalPrices.end() ? std::string() : it->second;
}

PlatformSdkBridge::PhotoArea PlatformSdkBridge::TakePhotoArea(float rectY, float rectWidth, float rectHeight,
                                                              int32_t screenWidth, int32_t screenHeight) {
  PhotoArea area;
  // Scales from design units to pixels by height. On a 1280 by 720 screen the factor is 1.125, so
  // a 400 by 300 rectangle at y 100 becomes 450 by 337 pixels at y 112, fractions being cut off.
  // It is centred across the screen, x = 640 - 225 = 415; the rectangle's own x plays no part.
  float a = static_cast<float>(screenHeight) / 640.0f;
  auto w = static_cast<int32_t>(rectWidth);
  auto h = static_cast<int32_t>(rectHeight);
  float scaledWidth = a * static_cast<float>(w);
  area.width = scaledWidth > static_cast<float>(screenWidth) ? screenWidth : static_cast<int32_t>(scaledWidth);
  area.height = static_cast<int32_t>(a * static_cast<float>(h));
  area.x =
      static_cast<int32_t>(std::max(0.0f, static_cast<float>(screenWidth) * 0.5f - static_cast<float>(w) * 0.5f * a));
  area.y = static_cast<int32_t>(std::max(0.0f, a * rectY));
  return area;
}

void PlatformSdkBridge::Share(std::string sceneType, std::string msgType, std::string msg, PhotoRect rect,
                              core::Value dsbNotify, int32_t qualityJPG) {
  // Stored before the routine starts, because the success message comes later through Dispatch and
  // carries no panel. There is one slot, so a second share takes over the notification of the
  // first.
  mDsbShareNotify = std::move(dsbNotify);
  StartOnBridge(kCorShare, CorShare(std::move(sceneType), std::move(msgType), std::move(msg), rect, qualityJPG));
}

void PlatformSdkBridge::SavePhoto(PhotoRect rect, int32_t qualityJPG) {
  StartOnBridge(kCorSavePhoto, CorSavePhoto(rect, qualityJPG));
}

// The texts and the rectangle are taken by value: the routine goes on after Share has returned,
// and references to the caller's strings would dangle after the first co_await.
engine::Routine PlatformSdkBridge::CorShare(std::string sceneType, std::string msgType, std::string msg, PhotoRect rect,
                                            int32_t qualityJPG) {
  // The screenshot is taken at the end of the frame, when the picture has been drawn. The plug-in
  // is called one frame later.
  co_await engine::EndOfFrame();
  if (msgType == sdk::kShareImage) msg = TakePhoto(rect, qualityJPG);
  co_await engine::NextFrame();
  Call(sdk::method::kShare, {core::Value(sceneType), core::Value(msgType), core::Value(msg)});
}

engine::Routine PlatformSdkBridge::CorSavePhoto(PhotoRect rect, int32_t qualityJPG) {
  co_await engine::EndOfFrame();
  std::string path = TakePhoto(rect, qualityJPG);
  co_await engine::NextFrame();
  // A picture that could not be taken (logged) is not handed on.
  if (!path.empty()) Call(sdk::method::kSavePhoto, {core::Value(path)});
}

std::string PlatformSdkBridge::TakePhoto(PhotoRect rect, int32_t qualityJPG) {
  const auto [screenWidth, screenHeight] = gHost->ScreenSize();
  const PhotoArea area = TakePhotoArea(rect.y, rect.width, rect.height, screenWidth, screenHeight);
  // "ScreenShot" + the local time as yyyyMMddhhmmss, hours on the 12-hour dial.
  const core::CivilTime now = core::ToCivil(core::WallClock::Default().NowLocalTicks());
  char stamp[32];
  // The 12-hour dial turns hour 0 into 12 and hour 15 into 03, so 15:04:05 ends the stamp with
  // 030405.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day,
                now.hour % 12 == 0 ? 12 : now.hour % 12, now.minute, now.second);
  const std::string path = engine::Application::persistentDataPath() + "/ScreenShot" + stamp + ".jpg";
  // An area without pixels is refused before the host is asked to read the screen. This also
  // covers the default host, whose screen size is 0 by 0.
  if (area.width <= 0 || area.height <= 0) {
    Logger::LogError("TakePhoto: an empty rectangle; no picture taken");
    return {};
  }
  // The quality is brought into 1 to 100 here, so a script's 0 becomes 1 and 150 becomes 100.
  auto saved = gHost->SaveScreenArea(area.x, area.y, area.width, area.height, path, std::clamp(qualityJPG, 1, 100));
  if (!saved) {
    Logger::LogError("TakePhoto: " + saved.error());
    return {};
  }
  return path;
}

int64_t PlatformSdkBridge::DateTimeToTimestamp(int64_t localTicks) {
  const auto& clock = core::WallClock::Default();
  // Subtracting the local form of the epoch cancels the time zone. If the zone's offset was the
  // same at both dates, the result equals the Unix time of that moment.
  const int64_t localEpoch = clock.ToLocal(core::Ticks::kUnixEpoch);
  return std::llround(core::Ticks::ToSeconds(localTicks - localEpoch));
}

void PayBridge::OnShowTips(std::string_view result) {
  gHost->ShowTips(result);
}

void PlatformSdkBridge::RegisterClass() {
  using engine::binding::RegisterStatics;
  using Sdk = PlatformSdkBridge;
  // The properties are registered with a getter alone, and loginPassword is left out so that
  // scripts cannot read the token.
  RegisterStatics(std::string(kClassName))
      .StaticProperty("loginName", [] { return loginName; })
      .StaticProperty("channel", [] { return channel; })
      .StaticProperty("isInitOK", [] { return isInitOK; })
      .Static("GetPackageName", &Sdk::GetPackageName)
      .Static("GetVersionName", &Sdk::GetVersionName)
      .Static("getChannelInfo", &Sdk::getChannelInfo)
      .Static("getLanguage", &Sdk::getLanguage)
      .Static("GetFromClip", &Sdk::GetFromClip)
      .Static("PushDeviceToken", &Sdk::PushDeviceToken)
      .Static("Login", &Sdk::Login)
      .Static("Logout", &Sdk::Logout)
      .Static("Switch", &Sdk::Switch)
      .Static("BTBindFacebook", &Sdk::BTBindFacebook)
      .Static("BTShare", &Sdk::BTShare)
      .Static("QuitGame", &Sdk::QuitGame)
      .Static("IsLiuHai", &Sdk::IsLiuHai)
      .Static("CopyToClip", &Sdk::CopyToClip)
      .Static("PushTopic", &Sdk::PushTopic)
      .Static("Invite", &Sdk::Invite)
      .Static("Pay", &Sdk::Pay)
      .Static("LogAccount", &Sdk::LogAccount)
      .Static("LogEvent", &Sdk::LogEvent)
      .Defaults({core::Value(false)})
      .Static("GetLocalPriceByProductId", &Sdk::GetLocalPriceByProductId)
      // The rectangle is a Rect (x, y, width, height in design units); the notify panel is held weakly.
      .Static("Share",
              [](std::string sceneType, std::string msgType, std::string msg, core::ValueList rect, core::Value notify,
                 int32_t quality) -> core::Status {
                auto area = PhotoRectOf(rect);
                // A bad rectangle fails before Share is called, so the panel stored by an earlier
                // share stays in place.
                if (!area) return core::Fail(area.error());
                // A value that is no Component gives null here; the share still goes ahead, with
                // an empty Value in place of the panel.
                auto* panel = notify.ObjectAs<engine::Component>();
                Share(std::move(sceneType), std::move(msgType), std::move(msg), *area,
                      panel ? core::Value::Weak(panel) : core::Value(), quality);
                return {};
              })
      .Static("SavePhoto",
              [](core::ValueList rect, int32_t quality) -> core::Status {
                auto area = PhotoRectOf(rect);
                if (!area) return core::Fail(area.error());
                SavePhoto(*area, quality);
                return {};
              })
      .Static("DateTimeToTimestamp", &Sdk::DateTimeToTimestamp);
  RegisterStatics("PayBridge").Static("Pay", &PayBridge::Pay).Static("RetryPay", &PayBridge::RetryPay);
}

}  // namespace boot
