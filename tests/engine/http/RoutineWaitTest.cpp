// A routine on a scene component waits on a web request, as the entry object's HTTP routines do.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/http/HttpClient.h"
#include "engine/http/TestServer.h"

namespace engine::http {
namespace {

class Fetcher final : public engine::Component {
 public:
  engine::Routine Fetch(HttpClient& client, std::string url) {
    // Stored in the member before the wait, because the test reads request->progress() right after
    // StartRoutine, before another frame has run.
    request = client.Get(std::move(url));
    co_await engine::WaitFor(*request);
    framesWaited = engine::Time::frameCount() - startFrame;
    text = request->text();
    error = request->error();
    finished = true;
  }

  core::Ref<WebRequest> request;
  // Set by the test before the routine starts; framesWaited is the difference to it.
  std::int64_t startFrame = 0;
  std::int64_t framesWaited = 0;
  std::string text;
  std::string error;
  bool finished = false;
};

// The engine's time moves by 1/30 s a frame, but server and client work in real time. The sleep
// gives them a millisecond per frame, so 5000 frames wait at least five seconds before giving up.
bool RunUntil(engine::Engine& engine, engine::ManualClock& clock, const std::function<bool()>& done) {
  for (int frame = 0; frame < 5000 && !done(); ++frame) {
    clock.Advance(1.0 / 30);
    engine.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

TEST(RoutineWait, ResumesWhenTheRequestIsDone) {
  testing::TestServer server;
  HttpClient client;
  engine::ManualClock clock;
  engine::Engine engine(clock);
  auto* fetcher = engine::GameObject::Create("QoMain")->AddComponent<Fetcher>();
  ASSERT_NE(fetcher, nullptr);

  engine.RunFrame();
  fetcher->startFrame = engine::Time::frameCount();
  fetcher->StartRoutine("CorHttp", fetcher->Fetch(client, server.Url("/slow")));
  // Held half-way by the server: frames go by and the routine keeps waiting.
  ASSERT_TRUE(RunUntil(engine, clock, [&] { return fetcher->request->progress() >= 0.5f; }));
  for (int frame = 0; frame < 5; ++frame) {
    clock.Advance(1.0 / 30);
    engine.RunFrame();
  }
  EXPECT_FALSE(fetcher->finished);
  server.OpenGate();
  ASSERT_TRUE(RunUntil(engine, clock, [&] { return fetcher->finished; }));
  EXPECT_EQ(fetcher->text, "abcdefgh");
  EXPECT_EQ(fetcher->error, "");
  // Five frames ran with the gate shut and at least one more was needed to resume, which makes six
  // the lower bound.
  EXPECT_GE(fetcher->framesWaited, 6);
}

// The refused request is already done when the routine reaches its wait, yet the routine finishes
// only in the next RunFrame, so callers see the same order of events as with a real transfer.
TEST(RoutineWait, RefusedUrlResumesOnTheNextFrame) {
  HttpClient client;
  engine::ManualClock clock;
  engine::Engine engine(clock);
  auto* fetcher = engine::GameObject::Create("QoMain")->AddComponent<Fetcher>();
  engine.RunFrame();
  fetcher->StartRoutine("CorHttp", fetcher->Fetch(client, "file:///etc/passwd"));
  EXPECT_FALSE(fetcher->finished);  // a routine always yields once
  clock.Advance(1.0 / 30);
  engine.RunFrame();
  EXPECT_TRUE(fetcher->finished);
  EXPECT_NE(fetcher->error.find("scheme \"file\""), std::string::npos);
}

}  // namespace
}  // namespace engine::http
