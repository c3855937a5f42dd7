// QoMain: HTTP requests handed to script members, the installer download (https, SHA-256 checked), push
// callbacks, permissions, asset unload, garbage collection, movies and background skeleton preparation.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/AppKeys.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/PreferenceStore.h"
#include "engine/crypto/Digest.h"
#include "net/JsonCodec.h"

namespace app {
namespace {

// Serves twice: as the pause in seconds between two progress reports while downloading, and as the
// pause between the report that the file is saved and the start of the installer.
constexpr double kProgressStep = 0.2;

// The parameters are taken by value because the routine outlives the call that started it. The
// member is called for failed requests too and receives the request object itself, so the receiver
// has to look at its outcome.
engine::Routine RequestAndCall(core::Ref<engine::http::WebRequest> request, engine::Handle<engine::Component> dsb,
                               std::string func) {
  co_await engine::WaitFor(*request);
  // Tested after the wait, not before it: the component can go away while the request is running.
  if (!dsb || func.empty()) co_return;
  const core::Value args[] = {core::Value(request)};
  QoMain::MemberCall(dsb.Get(), func, args);
}

// Carries one number to whoever started the download. The member of dsb comes first; the message
// to mb's object is sent only when dsb is empty, so a receiver never gets the same report twice.
struct Reporter {
  engine::Handle<engine::Component> dsb;
  engine::Handle<engine::Component> mb;
  std::string func;
  void operator()(float value) const {
    const core::Value args[] = {core::Value(value)};
    if (dsb) {
      QoMain::MemberCall(dsb.Get(), func, args);
    } else if (mb && mb->gameObject()) {
      mb->gameObject()->SendMessage(func, args[0]);
    }
  }
};

// The error_code overload keeps a file that is missing or still held open from throwing out of the
// routine. The preference is cleared along with it, so it does not go on naming a removed
// installer.
void DeleteInstaller(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  engine::Prefs::SetString(PrefKey::kLastInstallApk, "");
  engine::Prefs::Save();
}

// The values reported are the request's own progress while it loads, -1 when any step up to saving
// the file fails, 2 once it is saved, then 4 if the installer started or 3 if it did not. Each -1
// is the last report, as the routine ends there.
engine::Routine CorDownloadApkAndInstall(std::string url, std::string expectedSha256, Reporter report) {
  if (!engine::http::IsSecureOrLoopback(url)) {
    core::Logger::LogError("installer download refused: only https addresses are accepted");
    report(-1);
    co_return;
  }
  // A SHA-256 digest is 32 bytes, hence 64 hex digits. An empty argument stops here, before any
  // request is made; 64 characters that are not hex get through and fail at the comparison below.
  if (expectedSha256.size() != 64) {
    core::Logger::LogError("installer download refused: no expected SHA-256 digest");
    report(-1);
    co_return;
  }
  core::Ref<engine::http::WebRequest> request = AppHost::Current().Get(url);
  // Polled, not awaited, so that progress can be reported every 0.2 seconds; a request that is
  // already done skips the loop.
  while (!request->isDone()) {
    report(request->progress());
    co_await engine::Wait(kProgressStep);
  }
  if (request->failed()) {
    core::Logger::LogError("download " + url + " faild for " + request->error());
    report(-1);
    co_return;
  }
  const auto& bytes = request->bytes();
  std::string digest = engine::crypto::Sha256Hex(std::span(bytes.data(), bytes.size()));
  // Only the expected text is lowered, so a digest given in capitals matches as well; this relies
  // on Sha256Hex returning lower-case digits. The lambda takes unsigned char because tolower is
  // undefined for negative values.
  std::transform(expectedSha256.begin(), expectedSha256.end(), expectedSha256.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Compared while the download is still only in memory: bytes with another digest are never
  // written to the installer's path.
  if (!engine::crypto::ConstantTimeEqual(
          std::span(reinterpret_cast<const uint8_t*>(digest.data()), digest.size()),
          std::span(reinterpret_cast<const uint8_t*>(expectedSha256.data()), expectedSha256.size()))) {
    core::Logger::LogError("download " + url + " refused: its SHA-256 digest does not match");
    report(-1);
    co_return;
  }
  // The two parts are joined without a separator, so the data path has to bring its own. The name
  // is the same for each download, and a new installer replaces the one before it.
  const std::string path =
      engine::DiversePlatformPath::GetLocalDataPath() + AppHost::Current().GetPackageName() + ".apk";
  {
    // The inner block ends the stream's life, which closes the file before its path is recorded
    // and the installer opens it.
    std::error_code error;
    std::filesystem::remove(path, error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test covers a failed open and a failed write, since a stream that did not open stays in
    // its failed state through the write.
    if (!out) {
      core::Logger::LogError("installer not saved to " + path);
      report(-1);
      co_return;
    }
  }
  // Stored before the installer starts, so the path is still on record if the application ends
  // during the installation; DeleteInstaller clears it.
  engine::Prefs::SetString(PrefKey::kLastInstallApk, path);
  engine::Prefs::Save();
  report(2);
  co_await engine::Wait(kProgressStep);
  const std::string failure = QoMain::InstallApk(path, true);
  report(failure.empty() ? 4 : 3);
  // The installer reads the file after it has started: it is removed once the host says it is done with it.
  if (failure.empty()) {
    // Named first: a lambda temporary inside a co_await expression is destroyed twice by some compilers.
    std::function<bool()> finished = [path] { return AppHost::Current().InstallerFinished(path); };
    co_await engine::Until(finished);
  }
  // Reached after a finished installation and after one that could not start; in the second case
  // there is nothing to wait for and the file goes at once.
  DeleteInstaller(path);
}

}  // namespace

// Without an entry object there is nothing to run the routine, so no request is sent and func is
// never called.
void QoMain::HttpGet(const std::string& url, engine::Component* dsb, std::string func) {
  QoMain* main = instance.Get();
  if (!main) return;
  main->StartRoutine(RequestAndCall(AppHost::Current().Get(url), dsb, std::move(func)));
}

void QoMain::HttpPost(const std::string& url, engine::http::Form data, engine::Component* dsb, std::string func) {
  QoMain* main = instance.Get();
  if (!main) return;
  main->StartRoutine(RequestAndCall(AppHost::Current().Post(url, data), dsb, std::move(func)));
}

void QoMain::DownloadApkAndInstall(const std::string& strUrl, std::string expectedSha256, std::string strFunc,
                                   engine::Component* dsb, engine::Component* mb) {
  QoMain* main = instance.Get();
  if (!main) return;
  main->StartRoutine(
      std::string(RoutineName::kCorDownloadApkAndInstall),
      CorDownloadApkAndInstall(strUrl, std::move(expectedSha256), Reporter{dsb, mb, std::move(strFunc)}));
}

// Returns the host's error text, or an empty string for success; CorDownloadApkAndInstall tells
// the two apart by emptiness alone.
std::string QoMain::InstallApk(const std::string& path, bool bReTry) {
  auto status = AppHost::Current().StartInstaller(path, bReTry);
  if (!status) {
    core::Logger::LogError("Error Install APK:" + status.error() + " -- " + " bRetry=" + (bReTry ? "True" : "False"));
    return status.error();
  }
  core::Logger::LogWarning("Install New Apk Ok");
  return "";
}

void QoMain::OnMiPushRequestSucc(std::string_view jsonData) {
  core::Value decoded = net::JsonCodec::Decode(jsonData);
  if (!decoded.IsMap()) {
    core::Logger::LogWarning("Unable to parse Json string: " + std::to_string(jsonData.size()) + " bytes");
    return;
  }
  // A selector that is missing or not a string becomes an empty text, which is logged and leaves
  // isMiPushSuccess as it was; only "bindDeviceToken:" sets it.
  const core::Value* selector = decoded.AsMap().Get("selector");
  const std::string text = selector && selector->IsString() ? selector->AsString() : std::string();
  core::Logger::LogWarning("selector:" + text);
  if (text == "bindDeviceToken:") isMiPushSuccess = true;
}

void QoMain::OnMiPushRequestErr(std::string_view jsonData) {
  isMiPushSuccess = false;
  // The payload may carry device identifiers: only its size is logged.
  core::Logger::LogWarning("MiPushRequestErr: " + std::to_string(jsonData.size()) + " bytes");
}

bool QoMain::HasUserAuthorizedPermission(std::string_view permission) {
  return AppHost::Current().HasUserAuthorizedPermission(permission);
}

void QoMain::RequestUserPermission(std::string_view permission) {
  AppHost::Current().RequestUserPermission(permission);
}

namespace {
// An operation that never finishes. It fills assetUnloadOperation during the delay, when the real
// operation does not exist yet, so that further unload calls are turned away.
struct Pending final : engine::AsyncOperation {
  bool isDone() const override { return false; }
};

engine::Routine CorUnloadAssets(float dt) {
  const std::string name(RoutineName::kCorUnloadAssets);
  // The test of UnloadUnusedAssets is repeated here because the slot may have been filled by the
  // time the routine runs.
  if (QoMain::assetUnloadOperation) co_return;
  core::Logger::LogInfo(name + ":start");
  if (dt > 0) {
    QoMain::assetUnloadOperation = std::make_shared<Pending>();
    co_await engine::Wait(dt);
  } else {
    QoMain::assetUnloadOperation = std::make_shared<Pending>();
    co_await engine::NextFrame();
  }
  auto operation = AppHost::Current().UnloadUnusedAssets();
  QoMain::assetUnloadOperation = operation;
  while (operation && !operation->isDone()) co_await engine::NextFrame();
  // An empty slot is what lets the next unload in; without this line every later call would return
  // early.
  QoMain::assetUnloadOperation.reset();
  core::Logger::LogInfo(name + ":end");
}
}  // namespace

// A call made while an unload is waiting or running is dropped, not queued, and its dt has no
// effect.
void QoMain::UnloadUnusedAssets(float dt) {
  if (assetUnloadOperation) return;
  QoMain* main = instance.Get();
  if (!main) return;
  main->StartRoutine(std::string(RoutineName::kCorUnloadAssets), CorUnloadAssets(dt));
}

void QoMain::GarbageCollect() {
  AppHost::Current().GarbageCollect();
}

void QoMain::PlayMovie(std::string_view fileName) {
  AppHost::Current().PlayMovie(std::string(fileName) + ".mp4");
}

// The first caller for a key runs its job on a thread; callers that come while the key is listed
// wait for it, and their own job is never run. Each caller's reset runs at the end, even after a
// failed job, so it must cope with nothing having been prepared.
engine::Routine QoMain::LoadSkeletonInBackground(std::string strKey, std::function<void()> job,
                                                 std::function<void()> reset) {
  auto& list = mCorLoadingSkeletonList;
  if (std::find(list.begin(), list.end(), strKey) == list.end()) {
    list.push_back(strKey);
    // Shared between the routine and the detached thread, so the flag stays valid whichever of the
    // two ends first.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([job = std::move(job), done] {
      // An exception that leaves a thread's function terminates the process. Here it is logged and
      // the flag is still set, so the waiting routine goes on.
      try {
        if (job) job();
      } catch (const std::exception& failure) {
        core::Logger::LogError(std::string("skeleton preparation failed: ") + failure.what());
      }
      done->store(true);
    }).detach();
    // At least one frame, however fast the thread: renderers asking for the same key in this frame find it listed.
    do {
      co_await engine::NextFrame();
    } while (!done->load());
    list.erase(std::remove(list.begin(), list.end(), strKey), list.end());
  } else {
    while (std::find(list.begin(), list.end(), strKey) != list.end()) co_await engine::NextFrame();
  }
  if (reset) reset();
}

}  // namespace app
