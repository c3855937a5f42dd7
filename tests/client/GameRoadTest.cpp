// The game after the main scene is reached, headless and in-process against the local stack on a manual world clock:
// the red-dot pass runs on the open generals the server's record brings, the main screen's music plays, and the
// stored generals survive a partial snapshot the stack sends. Nothing the road sets is set by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "client/CheckoutContent.h"
#include "client/ClientHost.h"
#include "client/ClientMainScene.h"
#include "client/ClientRun.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "devstack/LocalStack.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "game/home/MusicControl.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/DynNetObject.h"
#include "tests/client/LaterFeatures.h"
#include "ui/QoScirptBehaviour.h"

namespace client {
namespace {

namespace fs = std::filesystem;
using core::Value;

constexpr int64_t kWorldStart = 1'800'000'000;  // the stack's world opens on its clock's first second

class GameRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qo-game-road-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    key_.fill(5);
    auto built = clienttest::BuildCheckoutContent(root_, key_);
    ASSERT_TRUE(built) << built.error();
    clock_ = std::make_shared<core::ManualWallClock>(core::Ticks::FromUnixSeconds(kWorldStart), 8 * core::Ticks::kPerHour);
    auto stack = devstack::LocalStack::Start({root_ / "packages", {}, clock_, {}});
    ASSERT_TRUE(stack) << stack.error();
    stack_ = std::move(stack.value());
    auto trusted = devstack::WriteClientTrust(root_ / "data", key_);
    ASSERT_TRUE(trusted) << trusted.error();
  }
  void TearDown() override {
    stack_.reset();
    fs::remove_all(root_);
  }

  fs::path root_;
  engine::crypto::Ed25519Seed key_{};
  std::shared_ptr<core::ManualWallClock> clock_;
  std::unique_ptr<devstack::LocalStack> stack_;
};

// The headless player's steps: each runs once a frame until it says it is done; one that takes too long fails.
struct Step {
  std::string what;
  std::function<bool()> done;
};

app::Global& G() { return app::QoMain::gGlobal(); }

std::vector<int64_t> OpenGenerals() {
  std::vector<int64_t> ids;
  Value list = G().GetObject(game::protocol::reddot::openPartnerIds, Value());
  if (list.IsList())
    for (const Value& id : list.AsList()) ids.push_back(id.ToInt64().value_or(-1));
  return ids;
}

bool StoredGeneral(int64_t id) {
  Value map = G().GetObject(game::protocol::store::PartnerMap, Value());
  return map.IsMap() && map.AsMap().Get(id) && net::AsRecord(*map.AsMap().Get(id));
}

bool ShownChild(std::string_view panel, std::string_view path) {
  auto* behaviour = ui::QoScirptBehaviour::FindHotUpdatePanel(panel);
  auto* object = behaviour && behaviour->gameObject() ? behaviour->gameObject()->FindChild(path) : nullptr;
  return object && object->activeInHierarchy();
}

TEST_F(GameRoadTest, RedDotsMusicAndAPartialSnapshotOnTheRoad) {
  std::vector<std::string> problems;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) problems.push_back(what);
  };
  int wait = 0;
  auto frames = [&wait](int count) {
    return [&wait, count] {
      if (++wait < count) return false;
      wait = 0;
      return true;
    };
  };
  std::vector<Step> steps;
  steps.push_back({"main scene", [] { return ClientHost::MainSceneReached(); }});
  // The server's record brings its opening moment: the open generals are listed and the red-dot pass, which waits
  // for them, lights the VIP reward dot of a new VIP-0 account on the activity bar.
  steps.push_back({"the red-dot pass has run", [] { return G().GetInt(game::protocol::reddot::vipRewardRedDot, -1) == 1; }});
  steps.push_back({"the VIP dot shows", [] { return ShownChild("ActivityBarPanel", "VipDot"); }});
  steps.push_back({"open generals of the opening day", [&] {
                     // Row 1 of the opening table; row 2 opens on the third day, not yet on the world's clock.
                     check(OpenGenerals() == std::vector<int64_t>({1001, 1002}), "open generals not those of day one");
                     return true;
                   }});
  // The music control of the main scene turned the one music source to the main screen's music.
  steps.push_back({"the main screen's music plays", [] {
                     auto* source = app::QoMain::musicSource.Get();
                     return source && source->clip() && source->clip()->name() == game::home::music::kNormal &&
                            source->isPlaying();
                   }});
  steps.push_back({"the chat parents stand beside the full-screen layer", [&] {
                     check(engine::GameObject::Find("MainMenuRoot/" + std::string(MainScreen::kChatParent) + "/" +
                                                    std::string(MainScreen::kChatMiniParent)) != nullptr,
                           "no chat parents under the main scene's root");
                     return true;
                   }});
  // The stack sends a snapshot of the generals without its group: the stored generals stay.
  steps.push_back({"the stack's first general is stored", [] { return StoredGeneral(1003); }});
  steps.push_back({"a partial snapshot from the stack", [&] {
                     auto player = stack_->world->FindPlayer(boot::PlatformSdkBridge::loginName);
                     check(player && stack_->game->SendReply(*player, R"({"ret":0,"func":1,"subFunc":"Partner"})"),
                           "the stack could not send the snapshot");
                     return true;
                   }});
  steps.push_back({"the snapshot arrives", frames(30)});
  steps.push_back({"the generals survive it", [&] {
                     check(StoredGeneral(1003), "the stored general went with the partial snapshot");
                     return true;
                   }});

  size_t next = 0;
  int stepFrames = 0;
  std::string failure;
  bool entered = false;
  RunOptions options;
  options.headless = true;
  options.timeoutSeconds = 40;
  options.dataFolder = (root_ / "data").string();
  options.streamingAssets = (root_ / "assets").string();
  options.gateway = stack_->gateway->BaseUrl();
  options.pressEnter = false;
  options.onFrame = [&](engine::Engine&, const RunOptions::SaveFrame&) {
    if (!entered) entered = ClientHost::EnterGameWhenReady();
    if (next >= steps.size() || !failure.empty()) return;
    if (++stepFrames > 900) {
      failure = "timed out: " + steps[next].what;
      return;
    }
    if (steps[next].done()) {
      ++next;
      stepFrames = 0;
    }
  };
  core::LogSink::Capture log(/*forward_to_output=*/false);
  const int status = RunClient(options, [&] { return next >= steps.size() || !failure.empty(); });

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(next, steps.size());
  for (const auto& problem : problems) ADD_FAILURE() << problem;
  // Every delayed or named call the road made found its operation, or is one of a later feature.
  const std::set<std::string> later = clienttest::LaterFeatureOperations();
  constexpr std::string_view kMissing = "ProcessNetwork has no operation ";
  for (const auto& line : log.Lines()) {
    const size_t at = line.text.find(kMissing);
    if (at == std::string::npos) continue;
    const std::string name = line.text.substr(at + kMissing.size(), line.text.find(' ', at + kMissing.size()) - at - kMissing.size());
    if (!later.count(name)) ADD_FAILURE() << line.text;
  }
}

}  // namespace
}  // namespace client
