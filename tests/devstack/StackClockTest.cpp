// The world's clock: the operator's clock lines, the stack's times from it, and the program's --clock and stdin.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Clock.h"
#include "devstack/GameWorld.h"
#include "devstack/StackClock.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "tests/devstack/StackClient.h"

namespace devstack {
namespace {

TEST(StackClockTest, ClockLines) {
  struct Case {
    std::string_view line;
    std::optional<std::string> answer;  // empty: refused
  };
  // "+" moves the clock by a signed number and "=" sets it: 1700000000 with "+-30" gives
  // 1699999970. Extra blanks and a trailing carriage return are accepted, while a missing sign, a
  // missing number, trailing characters or an oversized value are refused.
  const Case cases[] = {
      {"clock +60", "clock 1700000060"},
      {"  clock   +-30\r", "clock 1699999970"},
      {"clock =1800000000", "clock 1800000000"},
      {"clock =0", "clock 0"},
      {"clock", std::nullopt},
      {"clock 5", std::nullopt},
      {"clock +", std::nullopt},
      {"clock +5s", std::nullopt},
      {"clock =99999999999999", std::nullopt},
      {"clock +1e3", std::nullopt},
  };
  for (const auto& c : cases) {
    // A new clock for each case, so an accepted line does not shift the start of the next one.
    core::ManualWallClock clock(core::Ticks::FromUnixSeconds(1700000000));
    auto answer = ApplyClockLine(c.line, clock);
    // The answer has two layers: an empty optional means the line is not a clock command at all,
    // an error inside it means a clock command that was refused.
    ASSERT_TRUE(answer) << c.line;
    if (c.answer) {
      ASSERT_TRUE(answer->ok()) << c.line << ": " << answer->error();
      EXPECT_EQ(answer->value(), *c.answer) << c.line;
    } else {
      EXPECT_FALSE(answer->ok()) << c.line;
      EXPECT_EQ(clock.NowUnixSeconds(), 1700000000) << c.line;  // a refused line leaves the clock alone
    }
  }
  core::ManualWallClock clock;
  // "clockwork" and "clocks" begin with the same letters but are other words, so they must give no
  // answer rather than a refusal.
  for (std::string_view other : {"", "quit", "clockwork +5", "clocks =5"})
    EXPECT_FALSE(ApplyClockLine(other, clock)) << other;
}

// The world opens on its clock's day and keeps it; a new player is made at the clock's time.
TEST(StackClockTest, TheWorldsTimesComeFromItsClock) {
  core::ManualWallClock clock(core::Ticks::FromUnixSeconds(1700000000));
  core::WallClock::ScopedDefault installed(clock);
  // The process id keeps test processes running at the same time from sharing a database file.
  const auto file = std::filesystem::temp_directory_path() / ("qo-world-clock-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  {
    // The inner block destroys this world before the same file is opened again, so the second Open
    // has to take the opening time from the file.
    auto world = GameWorld::Open(file.string());
    ASSERT_TRUE(world) << world.error();
    EXPECT_EQ(world.value()->OpenTime(), 1700000000);
  }
  clock.AdvanceSeconds(86400);
  auto world = GameWorld::Open(file.string());
  ASSERT_TRUE(world) << world.error();
  EXPECT_EQ(world.value()->OpenTime(), 1700000000);
  auto player = world.value()->PlayerFor("someone");
  ASSERT_TRUE(player) << player.error();
  auto account = world.value()->Record(player.value(), kind::Account);
  auto server = world.value()->Record(player.value(), kind::Global);
  ASSERT_TRUE(account && server);
  // The player is made one day after the opening: 1700000000 + 86400 = 1700086400, while the
  // server's opening time stays where it was.
  EXPECT_EQ(account.value().AsMap().Get("createTime")->AsInt64(), 1700086400);
  EXPECT_EQ(server.value().AsMap().Get("serverOpenTime")->AsInt64(), 1700000000);
  std::filesystem::remove(file);
}

// Reads one byte at a time so that nothing of the following line is swallowed. End of file or an
// error also ends the line, so a program that died gives an empty string.
std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// qo-devstack --clock: the stack's clock starts there, stdin's clock lines move it and are answered, and a new
// player's records carry its times.
TEST(StackClockTest, TheProgramRunsOnTheClockItIsGiven) {
  std::string program = std::string(QO_BINARY_DIR) + "/qo-devstack";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "qo-devstack is not built";
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const std::string allow = "clock_tester:token-clock-0123456789";
  pid_t pid = fork();
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // The child must drop its copy of the write end, or its stdin would never reach end of file
    // when the parent closes the pipe.
    close(toChild[1]);
    close(fromChild[0]);
    execl(program.c_str(), program.c_str(), "--game-port", "0", "--allow-account", allow.c_str(), "--clock",
          "1800000000", nullptr);
    // Reached only if execl fails; _exit leaves without running the test program's exit handlers
    // in the child.
    _exit(127);
  }
  close(toChild[0]);
  // With the parent's copy closed, ReadLine sees end of file if the program exits, instead of
  // blocking forever.
  close(fromChild[1]);
  std::string line = ReadLine(fromChild[0]);
  ASSERT_EQ(line.rfind("game 127.0.0.1:", 0), 0u) << line;
  const int port = std::stoi(line.substr(15));
  auto say = [&](std::string_view text) {
    ASSERT_EQ(write(toChild[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  say("clock +60\n");
  EXPECT_EQ(ReadLine(fromChild[0]), "clock 1800000060");
  // Two commands in one write must still be answered separately and in order: 1800000500, then 100
  // less.
  say("clock =1800000500\nclock +-100\n");
  EXPECT_EQ(ReadLine(fromChild[0]), "clock 1800000500");
  EXPECT_EQ(ReadLine(fromChild[0]), "clock 1800000400");
  {
    stacktest::StackClient client(static_cast<uint16_t>(port));
    ASSERT_TRUE(client.Login("clock_tester", "token-clock-0123456789"));
    // The helper below dereferences the stored record, so the test first waits until the global
    // one has arrived.
    ASSERT_TRUE(client.Pump([&] { return client.pn.StoredRecord(game::protocol::store::GlobalRecord) != nullptr; }));
    auto stored = [&](std::string_view record, std::string_view field) {
      return client.pn.StoredRecord(record)->GetObject(field, core::Value()).ToInt64().value_or(-1);
    };
    EXPECT_EQ(stored(game::protocol::store::AccountRecord, "createTime"), 1800000400);
    // The opening time keeps the --clock value although the clock had moved to 1800000400 before
    // the player was made.
    EXPECT_EQ(stored(game::protocol::store::GlobalRecord, game::protocol::reddot::serverOpenTime), 1800000000);
  }
  // End of file on stdin is the signal to finish; waitpid would hang if the program did not leave
  // its loop on it.
  close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(fromChild[0]);
}

}  // namespace
}  // namespace devstack
