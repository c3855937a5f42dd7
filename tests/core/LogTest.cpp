// Log sink and Logger: exact line texts, levels, captures, and logging from many threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Logger.h"

namespace core {
namespace {

// Runs Logger and LogSink against a fixed clock and an in-memory capture, so that line texts can
// be compared exactly. The fixture's members are built in order and destroyed in reverse: clock_
// must come first because use_clock_ installs it as the default and has to let go of it before it
// dies. The LogSink tests don't use the fixture and open captures of their own.
class LoggerTest : public testing::Test {
 protected:
  // 06:05:09 UTC seen from UTC+8: the local time of day is 14:05:09.
  ManualWallClock clock_{FromCivil(2026, 3, 1, 6, 5, 9, 500), 8 * Ticks::kPerHour};
  WallClock::ScopedDefault use_clock_{clock_};
  LogSink::Capture capture_;
};

TEST_F(LoggerTest, LinesCarryTheirLevelAndExactText) {
  // Warnings and errors get " at " and the local time appended, even to an empty message; info
  // lines stay as given.
  struct Case {
    void (*log)(std::string_view);
    std::string message;
    LogLevel level;
    std::string line;
  } cases[] = {
      {&Logger::LogInfo, "BgTheadManager start", LogLevel::Info, "BgTheadManager start"},
      {&Logger::Log, "OnEnterMainSence:", LogLevel::Info, "OnEnterMainSence:"},
      {&Logger::LogWarning, "x", LogLevel::Warning, "x at 14:05:09"},
      {&Logger::LogError, "connect failed", LogLevel::Error, "connect failed at 14:05:09"},
      {&Logger::LogInfo, "", LogLevel::Info, ""},
      {&Logger::LogWarning, "", LogLevel::Warning, " at 14:05:09"},
      {&Logger::LogError, "", LogLevel::Error, " at 14:05:09"},
  };
  for (const Case& c : cases) {
    // The capture lives as long as the test, so it is emptied for each row to find exactly one
    // line.
    capture_.Clear();
    c.log(c.message);
    std::vector<LogLine> lines = capture_.Lines();
    ASSERT_EQ(lines.size(), 1u) << c.message;
    EXPECT_EQ(lines[0].level, c.level) << c.message;
    EXPECT_EQ(lines[0].text, c.line);
  }
}

TEST_F(LoggerTest, TimeOfDayFollowsTheLocalZoneAndTwentyFourHourClock) {
  struct Case {
    int hour, minute, second;
    int64_t offset;
    const char* expected;
  } cases[] = {
      {6, 5, 9, 8 * Ticks::kPerHour, "14:05:09"},
      {6, 5, 9, 0, "06:05:09"},
      {23, 59, 59, 2 * Ticks::kPerHour, "01:59:59"},  // crosses midnight forwards
      {0, 30, 0, -5 * Ticks::kPerHour, "19:30:00"},   // and backwards
      {12, 0, 0, 5 * Ticks::kPerHour + 30 * Ticks::kPerMinute, "17:30:00"},
  };
  for (const Case& c : cases) {
    clock_.SetUtcTicks(FromCivil(2026, 1, 1, c.hour, c.minute, c.second));
    // The offset is set in ticks and needn't be whole hours: 12:00 with five and a half hours
    // reads 17:30.
    clock_.SetLocalOffset(c.offset);
    EXPECT_EQ(Logger::TimeOfDay(), c.expected);
  }
}

TEST(LogSink, NestedCapturesBothCollectAndOutputIsSilencedWhileCapturing) {
  std::vector<std::string> output;
  // The sink keeps a function that refers to the local output, so it must be reset before this
  // test returns.
  LogSink::Instance().SetOutput([&](LogLevel, std::string_view text) { output.emplace_back(text); });
  {
    LogSink::Capture outer;
    LogWarning("one");
    {
      LogSink::Capture inner;
      LogError("two");
      EXPECT_EQ(inner.Texts(), std::vector<std::string>{"two"});
      EXPECT_TRUE(inner.Contains(LogLevel::Error, "tw"));
      EXPECT_FALSE(inner.Contains(LogLevel::Warning, "tw"));
    }
    // The outer capture also gets what was logged while the inner one was open.
    EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(outer.Count(LogLevel::Warning), 1u);
  }
  EXPECT_TRUE(output.empty());
  {
    LogSink::Capture forwarding(/*forward_to_output=*/true);
    LogInfo("three");
  }
  // No capture is open any more, so this line reaches the output directly.
  LogInfo("four");
  LogSink::Instance().SetOutput(nullptr);
  EXPECT_EQ(output, (std::vector<std::string>{"three", "four"}));
}

TEST(LogSink, AcceptsLinesFromManyThreadsWithoutLosingOrSplittingAny) {
  LogSink::Capture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) Logger::LogWarning("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<LogLine> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 8u * 500u);
  // Holds the line number expected next from each thread. Threads may interleave in any way, so
  // only the order within one thread is checked.
  std::vector<int> next(8, 0);
  for (const LogLine& line : lines) {
    int t = 0, i = 0;
    ASSERT_EQ(std::sscanf(line.text.c_str(), "thread %d line %d at", &t, &i), 2) << line.text;
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++);  // each thread's lines in its own order
  }
}

}  // namespace
}  // namespace core
