// Sound pool growth, loops and mute persistence; HTTP results reaching script members; the checked installer
// download; push callbacks; asset unload; the display helpers; and the background worker surviving failures.
#include <filesystem>
#include <thread>

#include "AppTestSupport.h"
#include "app/BgTheadManager.h"
#include "engine/Application.h"
#include "engine/crypto/Digest.h"
#include "engine/ui/Tween.h"

namespace app::test {
namespace {

struct ServicesFixture : AppFixture {
  QoMain* main = nullptr;
  std::filesystem::path folder = std::filesystem::path(QO_BINARY_DIR) / "app-services-test" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  ServicesFixture() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::ApplicationPaths paths;
    paths.dataPath = paths.persistentDataPath = paths.streamingAssetsPath = folder.string();
    engine::Application::SetPaths(paths);
    host.sounds["short"] = Tone(0.5, "short");
    host.sounds["long"] = Tone(3, "long");
    main = MakeLoginScene();
    Frame();
  }
};

TEST_F(ServicesFixture, TheOneShotPoolGrowsForOverlapsAndIsReusedWhenIdle) {
  for (int i = 0; i < 4; ++i) QoMain::PlaySound("short");
  ASSERT_EQ(QoMain::mAudioSources.size(), 4u);
  for (auto& source : QoMain::mAudioSources) EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(QoMain::mAudioSources[0]->gameObject()->parent(), QoMain::soundSources[0]->gameObject()->parent());
  Seconds(1);
  QoMain::PlaySound("short");
  EXPECT_EQ(QoMain::mAudioSources.size(), 4u);
  EXPECT_TRUE(QoMain::mAudioSources[0]->isPlaying());
  EXPECT_FALSE(QoMain::mAudioSources[1]->isPlaying());
  QoMain::PlaySound("missing");
  QoMain::PlaySound("");
  EXPECT_EQ(QoMain::mAudioSources.size(), 4u);
}

TEST_F(ServicesFixture, EffectPitchFollowsTheBattleSpeed) {
  engine::GameObject::Create(std::string(SceneName::kBattleField));
  engine->SetTimeScale(2.8);
  QoMain::PlaySound("short");
  EXPECT_FLOAT_EQ(QoMain::mAudioSources.back()->pitch(), 2);
  Seconds(1);
  engine->SetTimeScale(1.4);
  QoMain::PlaySound("short");
  EXPECT_FLOAT_EQ(QoMain::mAudioSources.back()->pitch(), 1);
  engine->SetTimeScale(0);
  Seconds(1);
  QoMain::PlaySound("short");
  EXPECT_FLOAT_EQ(QoMain::mAudioSources.back()->pitch(), 1);
}

TEST_F(ServicesFixture, MuteIsKeptInThePreferencesAndLeavesPlayingEffectsAlone) {
  QoMain::PlaySound("long");
  QoMain::SetSoundMute(true);
  QoMain::SetMusicMute(true);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKey::kSoundMute, 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKey::kMusicMute, 0), 1);
  EXPECT_TRUE(QoMain::soundSources[0]->mute());
  EXPECT_TRUE(QoMain::musicSource->mute());
  EXPECT_TRUE(QoMain::mAudioSources[0]->isPlaying());
  EXPECT_FALSE(QoMain::mAudioSources[0]->mute());
  const size_t pool = QoMain::mAudioSources.size();
  QoMain::PlaySound("short");
  QoMain::PlaySoundSingle("short");
  QoMain::PlayLoopSound("short");
  EXPECT_EQ(QoMain::mAudioSources.size(), pool);
  EXPECT_TRUE(QoMain::mAudioLoopSources.empty());
  // The next start restores the switches.
  QoMain::ResetClassState();
  MakeLoginScene();
  Frame();
  EXPECT_TRUE(QoMain::IsSoundMute());
  EXPECT_TRUE(QoMain::IsMusicMute());
  QoMain::SetSoundMute(false);
  EXPECT_EQ(engine::Prefs::GetInt(PrefKey::kSoundMute, 1), 0);
}

TEST_F(ServicesFixture, LoopsRestartByNameAndStopByName) {
  QoMain::PlayLoopSound("long");
  ASSERT_EQ(QoMain::mAudioLoopSources.size(), 1u);
  auto* source = QoMain::mAudioLoopSources["long"].Get();
  EXPECT_TRUE(source->loop());
  QoMain::PlayLoopSound("long");
  EXPECT_EQ(QoMain::mAudioLoopSources.size(), 1u);
  // An idle looping source takes the new clip and the new name.
  source->Stop();
  QoMain::PlayLoopSound("short");
  EXPECT_EQ(QoMain::mAudioLoopSources.size(), 1u);
  EXPECT_EQ(QoMain::mAudioLoopSources.count("short"), 1u);
  engine::Handle<engine::GameObject> object(source->gameObject());
  QoMain::StopLoopSound("short");
  EXPECT_TRUE(QoMain::mAudioLoopSources.empty());
  Frame();
  EXPECT_FALSE(object);
}

TEST_F(ServicesFixture, HttpResultsReachTheScriptMemberOnlyWhileItLives) {
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Recorder>();
  engine::http::ManualWebRequest pending("https://example.test/list");
  host.requests["https://example.test/list"] = pending.request();
  QoMain::HttpGet("https://example.test/list", panel, "OnList");
  Frames(3);
  EXPECT_TRUE(panel->calls.empty());
  pending.Succeed("hello");
  Frame();
  ASSERT_EQ(panel->Names(), (std::vector<std::string>{"OnList"}));
  EXPECT_EQ(panel->calls[0].args[0].ObjectAs<engine::http::WebRequest>()->text(), "hello");
  engine::http::ManualWebRequest later("https://example.test/later");
  host.requests["https://example.test/later"] = later.request();
  QoMain::HttpPost("https://example.test/later", {{"a", "1"}}, panel, "OnLater");
  engine::DestroyImmediate(panel->gameObject());
  later.Fail("HTTP 500");
  Frame();  // nothing to call, nothing breaks
}

TEST_F(ServicesFixture, TheInstallerMustComeOverHttpsWithTheExpectedDigest) {
  const std::string apk = "installer bytes";
  const std::string digest =
      engine::crypto::Sha256Hex(std::span(reinterpret_cast<const uint8_t*>(apk.data()), apk.size()));
  const std::string url = "https://content.test/game.apk";
  host.requests[url] = engine::http::ManualWebRequest::Finished(url, std::vector<uint8_t>(apk.begin(), apk.end()));
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Recorder>();
  auto reports = [&] {
    std::vector<float> values;
    for (const auto& call : panel->calls) values.push_back(call.args[0].AsFloat());
    return values;
  };
  struct Refusal {
    std::string url;
    std::string digest;
  };
  for (const auto& refused :
       {Refusal{"http://content.test/game.apk", digest}, Refusal{url, std::string(64, '0')}, Refusal{url, ""}}) {
    panel->calls.clear();
    QoMain::DownloadApkAndInstall(refused.url, refused.digest, "OnProgress", panel, nullptr);
    Seconds(1);
    EXPECT_EQ(reports(), (std::vector<float>{-1})) << refused.url << " " << refused.digest;
    EXPECT_TRUE(host.installRequests().empty());
  }
  panel->calls.clear();
  host.installerDone = false;
  QoMain::DownloadApkAndInstall(url, digest, "OnProgress", panel, nullptr);
  Seconds(1);
  EXPECT_EQ(reports(), (std::vector<float>{2, 4}));
  ASSERT_EQ(host.installRequests().size(), 1u);
  const std::string path = host.installRequests()[0].path;
  EXPECT_TRUE(host.installRequests()[0].retry);
  // The file stays until the installer is done with it.
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(engine::Prefs::GetString(PrefKey::kLastInstallApk, ""), path);
  host.installerDone = true;
  Frame();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(engine::Prefs::GetString(PrefKey::kLastInstallApk, "x"), "");
  // Reported to a component without that member: no error.
  auto* other = engine::GameObject::Create("Other")->AddComponent<Recorder>();
  other->known = {"Nothing"};
  QoMain::DownloadApkAndInstall(url, digest, "OnProgress", nullptr, other);
  Seconds(1);
}

TEST_F(ServicesFixture, PushCallbacksLogKindsAndSizesNotPayloads) {
  core::LogSink::Capture log;
  main->OnMiPushRequestSucc("{\"selector\":\"bindDeviceToken:\",\"token\":\"device-secret\"}");
  EXPECT_TRUE(QoMain::isMiPushSuccess);
  main->OnMiPushRequestErr("{\"error\":\"device-secret\"}");
  EXPECT_FALSE(QoMain::isMiPushSuccess);
  main->OnMiPushRequestSucc("not json device-secret");
  for (const auto& text : log.Texts()) EXPECT_EQ(text.find("device-secret"), std::string::npos) << text;
  EXPECT_TRUE(log.Contains("selector:bindDeviceToken:"));
}

TEST_F(ServicesFixture, OnlyOneAssetUnloadAtATime) {
  core::LogSink::Capture log;
  QoMain::UnloadUnusedAssets(5);
  EXPECT_FALSE(QoMain::IsAssetUnloadIdle());
  QoMain::UnloadUnusedAssets();
  Seconds(6);
  EXPECT_TRUE(QoMain::IsAssetUnloadIdle());
  size_t starts = 0;
  for (const auto& text : log.Texts()) starts += text == "CorUnloadAssets:start";
  EXPECT_EQ(starts, 1u);
}

TEST_F(ServicesFixture, SkeletonsArePreparedOncePerKey) {
  std::atomic<int> jobs{0};
  int resets = 0;
  auto job = [&] { ++jobs; };
  main->StartRoutine(QoMain::LoadSkeletonInBackground("hero", job, [&] { ++resets; }));
  main->StartRoutine(QoMain::LoadSkeletonInBackground("hero", job, [&] { ++resets; }));
  for (int i = 0; i < 200 && resets < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frame();
  }
  EXPECT_EQ(jobs.load(), 1);
  EXPECT_EQ(resets, 2);
  EXPECT_TRUE(QoMain::mCorLoadingSkeletonList.empty());
}

TEST_F(ServicesFixture, ChineseNumbersAreRightAboveAMillionToo) {
  struct Case {
    int64_t number;
    const char* text;
  };
  const Case cases[] = {{0, ""},
                        {10, "一十"},
                        {105, "一百五"},
                        {-12, "负一十二"},
                        {10000, "一万"},
                        {150000, "一十五万"},
                        {999999, "九十九万九千九百九十九"},
                        {1000000, "一百万"},
                        {2000000, "二百万"},
                        {12345678, "一千二百三十四万五千六百七十八"},
                        {100000000, "一亿"},
                        {2100000005, "二十一亿五"}};
  for (const auto& c : cases) EXPECT_EQ(QoMain::FormatChineseNumber(c.number), c.text) << c.number;
}

TEST_F(ServicesFixture, DisplayHelpers) {
  EXPECT_EQ(QoMain::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(QoMain::FormatDayTime(86400), "1d00:00:00");
  EXPECT_EQ(QoMain::FormatDaysOrHms(86399), "23:59:59");
  EXPECT_EQ(QoMain::FormatDaysOrHms(86400), "1d");
  EXPECT_EQ(QoMain::FormatDaysOrHms(90000), "2d");
  EXPECT_EQ(QoMain::FormatHms(360000), "100:00:00");
  EXPECT_EQ(QoMain::FormatMs(3725), "62:05");
  EXPECT_EQ(QoMain::DecodeText(std::string("\xEF\xBB\xBFhi")), "hi");
  EXPECT_EQ(QoMain::DecodeText(std::string("\xEF\xBB\xBF")), "\xEF\xBB\xBF");
  EXPECT_EQ(QoMain::DecodeText(std::nullopt), std::nullopt);
  EXPECT_EQ(QoMain::GetNumByString("abc"), 1077900);
  EXPECT_EQ(QoMain::GetNumByString(""), 0);
  EXPECT_TRUE(QoMain::HasTwoOrMoreChars("ab"));
  EXPECT_FALSE(QoMain::HasTwoOrMoreChars("关"));
  EXPECT_TRUE(QoMain::HasTwoOrMoreChars("关羽"));
  EXPECT_EQ(QoMain::CountVisibleChars("ab\x0Fhidden\x10"
                                      "c\x05"),
            3);
  EXPECT_EQ(QoMain::JoinToText(core::ValueList{core::Value("a"), core::Value(2)}), "a,2,");
  EXPECT_EQ(QoMain::JoinToText(core::ValueMap{{"k", core::Value(1)}}), "(k,1)");
  core::Value data(core::ValueMap{{"hp", core::Value(5)}, {"name", core::Value("Guan")}});
  EXPECT_EQ(QoMain::Deserialize(QoMain::Serialize(data)), data);
  EXPECT_TRUE(QoMain::Deserialize(std::string("{broken")).IsNull());
  auto* object = engine::GameObject::Create("Alive");
  EXPECT_TRUE(QoMain::IsAlive(object));
  engine::DestroyImmediate(object);
  EXPECT_TRUE(QoMain::IsObjectDestroyed(static_cast<engine::GameObject*>(nullptr)));
  // Where `to` must sit to cover `from`, across two parents.
  auto* left = engine::GameObject::Create("Left");
  left->SetLocalPosition({100, 0, 0});
  auto* from = engine::GameObject::Create("From", left);
  from->SetLocalPosition({10, 5, 0});
  auto* right = engine::GameObject::Create("Right");
  right->SetLocalPosition({-50, 0, 0});
  right->SetLocalScale({2, 2, 1});
  auto* to = engine::GameObject::Create("To", right);
  const engine::Vector3 mapped = QoMain::MapPosition(from, to);
  EXPECT_FLOAT_EQ(mapped.x, 80);
  EXPECT_FLOAT_EQ(mapped.y, 2.5f);
  // Tweens of one group only, hidden children included on request.
  auto* target = engine::GameObject::Create("Target");
  target->SetActive(false);
  auto* shown = target->AddComponent<engine::ui::TweenScale>();
  shown->tweenGroup = 1;
  shown->SetEnabled(false);
  auto* hiddenChild = engine::GameObject::Create("Hidden", target);
  hiddenChild->SetActive(false);
  auto* hidden = hiddenChild->AddComponent<engine::ui::TweenScale>();
  hidden->tweenGroup = 1;
  hidden->SetEnabled(false);
  auto* other = target->AddComponent<engine::ui::TweenAlpha>();
  other->tweenGroup = 2;
  other->SetEnabled(false);
  QoMain::PlayTweens(target, 1, true, true, true);
  EXPECT_TRUE(target->activeSelf());
  EXPECT_TRUE(shown->enabled());
  EXPECT_TRUE(hidden->enabled());
  EXPECT_FALSE(other->enabled());
  QoMain::DebouncePopupClose();
  EXPECT_FALSE(QoMain::popupCloseEnabled);
  Seconds(0.5);
  EXPECT_TRUE(QoMain::popupCloseEnabled);
}

// The worker.
struct WorkerFixture : AppFixture {
  ~WorkerFixture() override { BgTheadManager::Shutdown(); }
  static bool Wait(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
  }
};

class Failing final : public engine::Component {
  QO_COMPONENT(Failing)
 public:
  bool InvokeMember(std::string_view name, std::span<const core::Value>, core::Value&) override {
    if (name == "Throw") throw std::runtime_error("script failure");
    return false;
  }
};

TEST_F(WorkerFixture, OperationsRunInOrderAndFailuresAreSurvived) {
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Recorder>();
  auto* failing = engine::GameObject::Create("Failing")->AddComponent<Failing>();
  std::mutex mutex;
  std::vector<std::string> order;
  panel->onCall = [&](std::string_view name, std::span<const core::Value> args) {
    std::lock_guard lock(mutex);
    order.push_back(std::string(name) + ":" + std::to_string(args.size()));
  };
  core::LogSink::Capture log;
  BgTheadManager::AddOperation(panel, "first");
  BgTheadManager::AddOperation(failing, "Throw");
  BgTheadManager::AddOperation(panel, "tooMany", std::vector<core::Value>(10, core::Value(1)));
  BgTheadManager::AddOperation(panel, "nine", std::vector<core::Value>(9, core::Value(1)));
  ASSERT_TRUE(Wait([&] {
    std::lock_guard lock(mutex);
    return order.size() >= 2;
  }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(order, (std::vector<std::string>{"first:0", "nine:9"}));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "script failure"));
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "too much params,should in 0~9"));
}

TEST_F(WorkerFixture, APanelsCallsNeverOverlapBetweenTheWorkerAndTheMainThread) {
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Recorder>();
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> calls{0};
  panel->onCall = [&](std::string_view, std::span<const core::Value>) {
    if (inside.fetch_add(1) != 0) ++overlaps;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    inside.fetch_sub(1);
    ++calls;
  };
  for (int i = 0; i < 20; ++i) BgTheadManager::AddOperation(panel, "work");
  for (int i = 0; i < 40; ++i) QoMain::MemberCall(panel, "main", {});
  ASSERT_TRUE(Wait([&] { return calls.load() == 60; }));
  EXPECT_EQ(overlaps.load(), 0);
}

TEST_F(WorkerFixture, ANewThreadParameterBlockReadsItsDefaults) {
  auto block = core::MakeRef<MyThreadParam>();
  EXPECT_FALSE(block->running());
  EXPECT_EQ(block->iValue(), 0);
  EXPECT_FALSE(block->bValue());
  EXPECT_EQ(block->fValue(), 0);
  EXPECT_EQ(block->strValue(), "");
  ASSERT_TRUE(block->doValue());
  EXPECT_EQ(block->doValue()->DataTypes(), net::DynObjectDataType::DT_ALL);
  std::thread writer([&] {
    for (int i = 1; i <= 1000; ++i) block->set_iValue(i);
  });
  writer.join();
  EXPECT_EQ(block->iValue(), 1000);
}

}  // namespace
}  // namespace app::test
