// The stack's stage fights: the 1101 reply, and which 1102 reports it accepts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/Json.h"
#include "core/Log.h"
#include "devstack/StageFight.h"
#include "engine/crypto/Digest.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/FightDocument.h"

namespace devstack {
namespace {

using core::Value;
namespace battle = game::battle;

// Holds one three-wave fight for player 42 on stage 101, with the tables both sides compute from.
// Tests hand StageFight the address of `tables`, so the Fixture has to be declared before the
// stack and outlive it.
struct Fixture {
  Fixture() {
    document =
        core::ParseJson(testfiles::ReadFile(testfiles::SourcePath("tests/game/battle/data/three_waves.json"))).value();
    tables = battle::ValueTables(*document.AsMap().Get("tables"));
    setup.playerId = 42;
    setup.battleId = 101;
    setup.ownTeam = *document.AsMap().Get("ownTeam");
    setup.waves = *document.AsMap().Get("waves");
  }
  // What the client computes from the reply: the same engine, fed with the reply's members.
  Value ClientReport(const Value& reply, const std::string& prefix = "x") {
    battle::FightInput input;
    input.battleId = reply.AsMap().Get("battleId")->AsInt64();
    // The seed travels as text because it uses all 64 unsigned bits, which a signed integer member
    // could not hold.
    input.seed = std::stoull(reply.AsMap().Get("seed")->AsString());
    // The reply's `num` goes into the report's digest, tying a report to the one Begin that issued
    // it.
    input.reportCheckValue = reply.AsMap().Get("num")->AsInt64();
    input.digestPrefix = prefix;
    auto read = [](const Value& list) {
      std::vector<battle::Actor> out;
      for (const Value& v : list.AsList()) out.push_back(battle::ReadActor(v, "actor").value());
      return out;
    };
    input.ownTeam = read(*reply.AsMap().Get("leftActors"));
    // Waves arrive as separate members, rightActors0 up to the count minus one, and are read back
    // in that order.
    const int64_t waves = reply.AsMap().Get("rightActorCount")->AsInt64();
    for (int64_t i = 0; i < waves; ++i)
      input.waves.push_back(read(*reply.AsMap().Get("rightActors" + std::to_string(i))));
    input.tables = tables;
    Value out = battle::RunFight(input, true);
    // The engine gives the report as JSON text inside its result, so it is parsed a second time to
    // get the command the stack receives.
    return core::ParseJson(out.AsMap().Get("report")->AsString()).value();
  }
  // Builds a report with a correct digest for any claimed outcome. The digest is MD5 over prefix,
  // star, battle id, result and check value with no separators: star 3, battle 101, result 0 and
  // check value 5 hash "x310105". The order must match the engine's, or tests aimed at later
  // checks would stop at the digest.
  static Value Forged(int64_t star, int64_t result, int64_t battleId, int64_t checkValue,
                      const std::string& prefix = "x") {
    return core::ParseJson("{\"func\":1102,\"star\":" + std::to_string(star) + ",\"battleId\":" +
                           std::to_string(battleId) + ",\"result\":" + std::to_string(result) + ",\"m\":\"" +
                           engine::crypto::Md5Hex(prefix + std::to_string(star) + std::to_string(battleId) +
                                                  std::to_string(result) + std::to_string(checkValue)) +
                           "\"}")
        .value();
  }

  Value document;
  battle::ValueTables tables;
  StageFightSetup setup;
};

// The client's engine fed from the reply and played by hand: auto off from the start, each own general's ultimate
// cast by hand the first time it is ready (until `castsWanted` casts), auto switched on after `autoAfterFrames`
// frames (never when negative). Returns the report text.
std::string HandPlayedReport(Fixture& f, const Value& reply, int castsWanted, int64_t autoAfterFrames) {
  battle::FightInput input;
  input.battleId = reply.AsMap().Get("battleId")->AsInt64();
  input.seed = std::stoull(reply.AsMap().Get("seed")->AsString());
  input.reportCheckValue = reply.AsMap().Get("num")->AsInt64();
  // Auto is off before the fight is set up, so this is the first input the report lists.
  input.autoBattle = 0;
  for (const Value& v : reply.AsMap().Get("leftActors")->AsList())
    input.ownTeam.push_back(battle::ReadActor(v, "actor").value());
  for (int64_t i = 0; i < reply.AsMap().Get("rightActorCount")->AsInt64(); ++i) {
    std::vector<battle::Actor> wave;
    for (const Value& v : reply.AsMap().Get("rightActors" + std::to_string(i))->AsList())
      wave.push_back(battle::ReadActor(v, "actor").value());
    input.waves.push_back(std::move(wave));
  }
  input.tables = f.tables;
  battle::FightRecorder recorder;
  recorder.quiet = true;
  battle::BattleEngine engine(&input.tables, &recorder);
  battle::SetUpFight(engine, input);
  int casts = 0;
  // Ends when the engine has sent its result; maxFrames bounds a fight that never gets there.
  for (int64_t frame = 0; !engine.resultSent && frame < input.maxFrames; ++frame) {
    // Frames count from 0, so a negative autoAfterFrames never matches and the fight stays manual
    // to the end.
    if (frame == autoAfterFrames) engine.shared.autoBattle = 1;
    for (battle::Actor* actor : engine.ownActors) {
      // A cast needs a living general at exactly 100 rage and an empty queue, so a new one is not
      // added while another is still waiting. `casts` counts over the whole team, not per general.
      if (casts < castsWanted && actor && actor->hp > 0 && actor->rage == 100 && engine.queuedSkills.empty()) {
        engine.QueueRageSkill(actor->position);
        ++casts;
      }
    }
    // Inputs are given before the step, the same point at which the re-run applies them; moving
    // this above the loop would shift each cast by a frame.
    battle::StepFrame(engine, input.frameSeconds);
  }
  // Empty when the fight hit the frame limit without a report; parsing it then fails in the
  // calling test.
  return recorder.report.value_or("");
}

// Stands in for the random source: 8919, then 16838, and so on. Successive values differ, so a
// stale check value can be told from a fresh one. The count is shared by all tests in the process,
// so no test should rely on a particular number.
uint64_t Counter() {
  static uint64_t n = 1000;
  return n += 7919;
}

TEST(StageFightTest, ReplyCarriesTheTeamsASeedAndAFreshCheckValue) {
  Fixture f;
  // A source stuck near the top of the 64-bit range: the seed must come out as unsigned decimal
  // text, and the check value must still land between 1 and 2147483646.
  StageFight stack(&f.tables, {}, [] { return uint64_t{0xFFFFFFFFFFFFFFF0ULL}; });
  auto reply = stack.Begin(f.setup);
  ASSERT_TRUE(reply.ok()) << reply.error();
  const core::ValueMap& m = reply.value().AsMap();
  EXPECT_EQ(m.Get("func")->AsInt64(), 1101);
  EXPECT_EQ(m.Get("battleId")->AsInt64(), 101);
  EXPECT_EQ(m.Get("seed")->AsString(), "18446744073709551600");
  const int64_t num = m.Get("num")->AsInt64();
  EXPECT_GE(num, 1);
  EXPECT_LE(num, 2147483646);
  EXPECT_EQ(m.Get("rightActorCount")->AsInt64(), 3);
  EXPECT_TRUE(*m.Get("leftActors") == f.setup.ownTeam);
  // Wave members count from 0, so rightActors2 is the third of the three waves.
  EXPECT_TRUE(*m.Get("rightActors2") == f.setup.waves.AsList()[2]);
  EXPECT_TRUE(stack.HasOpenFight(42));

  StageFightSetup bad = f.setup;
  // A number where the team list belongs must make Begin return an error instead of opening a
  // fight.
  bad.ownTeam = Value(3);
  EXPECT_FALSE(stack.Begin(bad).ok());
}

TEST(StageFightTest, TheTrueReportIsAcceptedOnceAndForgeriesAreRefused) {
  core::LogSink::Capture log;
  Fixture f;
  StageFight stack(&f.tables, {}, Counter);
  Value reply = stack.Begin(f.setup).value();
  const int64_t num = reply.AsMap().Get("num")->AsInt64();
  Value report = f.ClientReport(reply);
  const int64_t star = report.AsMap().Get("star")->AsInt64();
  const int64_t result = report.AsMap().Get("result")->AsInt64();

  // A report for a fight that was never started, or another stage.
  EXPECT_EQ(stack.Report(7, report).ret, StageFight::kUnknownFight);
  // The digest is right for stage 102, so only the mismatch with the open stage 101 can refuse it.
  // Such a report leaves the fight open, and the true one can still follow.
  EXPECT_EQ(stack.Report(42, Fixture::Forged(star, result, 102, num)).ret, StageFight::kUnknownFight);
  EXPECT_TRUE(stack.HasOpenFight(42));

  StageFight::Verdict verdict = stack.Report(42, report);
  EXPECT_EQ(verdict.ret, StageFight::kAccepted);
  EXPECT_EQ(verdict.star, star);
  EXPECT_EQ(verdict.result, result);
  // Resent or replayed: the fight is closed.
  EXPECT_EQ(stack.Report(42, report).ret, StageFight::kUnknownFight);

  // A digest made with a stale check value.
  ASSERT_TRUE(stack.Begin(f.setup).ok());
  // The old report carries the earlier `num`, so its digest fails against the new one. Unlike a
  // wrong stage, a bad digest closes the fight, and each later attempt needs its own Begin.
  EXPECT_EQ(stack.Report(42, report).ret, StageFight::kBadReport);
  EXPECT_FALSE(stack.HasOpenFight(42));

  // Three stars claimed with a correct digest (the prefix is no secret): the re-run disagrees.
  Value next = stack.Begin(f.setup).value();
  const int64_t nextNum = next.AsMap().Get("num")->AsInt64();
  Value truth = f.ClientReport(next);
  const int64_t trueStar = truth.AsMap().Get("star")->AsInt64();
  // Picks a star count that surely differs from the true one: 2 if the fight earned 3, otherwise
  // 3.
  const int64_t claimed = trueStar == 3 ? 2 : 3;
  EXPECT_EQ(stack.Report(42, Fixture::Forged(claimed, 0, 101, nextNum)).ret, StageFight::kWrongOutcome);

  // Impossible outcomes and malformed commands.
  Value again = stack.Begin(f.setup).value();
  const int64_t againNum = again.AsMap().Get("num")->AsInt64();
  // Two stars together with result 1 is refused as malformed even though the digest is right,
  // hence kBadReport and not kWrongOutcome.
  EXPECT_EQ(stack.Report(42, Fixture::Forged(2, 1, 101, againNum)).ret, StageFight::kBadReport);
  // No Begin comes between this and the previous report, yet the answer is kBadReport rather than
  // kUnknownFight.
  EXPECT_EQ(stack.Report(42, core::ParseJson("{\"func\":1102}").value()).ret, StageFight::kBadReport);
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "stage fight report refused"));
}

// A fight played by hand is re-run with the inputs its report lists, each before the step it was taken at, so the
// stack agrees with whatever the client's engine computed from them; without them the re-run plays on auto.
TEST(StageFightTest, HandPlayedFightsAreReRunWithTheirInputsAndAccepted) {
  struct Case {
    const char* what;
    int casts;
    int64_t autoAfterFrames;
  };
  const Case cases[] = {
      {"by hand to the end, casts by hand", 6, -1}, {"by hand, then auto", 2, 3000}, {"by hand without casts", 0, -1}};
  // Guards the test itself: if each hand fight ended as on auto, the stripped reports would all be
  // accepted and would prove nothing about the inputs.
  bool someDiffersFromAuto = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::LogSink::Capture log;
    Fixture f;
    StageFight stack(&f.tables, {}, Counter);
    Value reply = stack.Begin(f.setup).value();
    const std::string text = HandPlayedReport(f, reply, c.casts, c.autoAfterFrames);
    auto report = core::ParseJson(text);
    ASSERT_TRUE(report.ok()) << text;
    const Value* inputs = report.value().AsMap().Get(battle::keys::kReportInputs);
    ASSERT_NE(inputs, nullptr) << text;
    // The second number of an input entry is its kind.
    EXPECT_EQ(inputs->AsList()[0].AsList()[1].AsInt64(), battle::EngineInput::kAuto);  // off from the start
    const StageFight::Verdict verdict = stack.Report(42, report.value());
    EXPECT_EQ(verdict.ret, StageFight::kAccepted) << text;
    EXPECT_FALSE(log.Contains("stage fight report refused"));

    // The same report without its inputs claims the hand fight's outcome for the automatic one.
    Value next = stack.Begin(f.setup).value();
    // The automatic fight is computed from the same reply, so the same seed and teams; any
    // difference comes from the hand inputs alone.
    Value automatic = f.ClientReport(next);
    const std::string again = HandPlayedReport(f, next, c.casts, c.autoAfterFrames);
    Value stripped = core::ParseJson(again).value();
    // The digest does not cover the input list, so it stays valid after the erase and the report
    // gets as far as the re-run.
    stripped.AsMap().Erase(battle::keys::kReportInputs);
    const bool differs = stripped.AsMap().Get("star")->AsInt64() != automatic.AsMap().Get("star")->AsInt64() ||
                         stripped.AsMap().Get("result")->AsInt64() != automatic.AsMap().Get("result")->AsInt64();
    someDiffersFromAuto = someDiffersFromAuto || differs;
    // The re-run compares outcomes, not the way they were reached: a stripped report passes when
    // auto happens to give the same star and result.
    EXPECT_EQ(stack.Report(42, stripped).ret, differs ? StageFight::kWrongOutcome : StageFight::kAccepted);
  }
  EXPECT_TRUE(someDiffersFromAuto) << "no case plays a fight that ends otherwise than on auto";
}

TEST(StageFightTest, MalformedInputListsAreRefused) {
  Fixture f;
  StageFight stack(&f.tables, {}, Counter);
  // In turn: not a list, an entry with two numbers, kind 9, first numbers that go down from 5 to
  // 2, a negative first number, and text in place of a number.
  for (const char* inputs : {"3", "[[0,3]]", "[[0,9,1]]", "[[5,1,1],[2,1,1]]", "[[-1,3,0]]", "[[0,1,\"1\"]]"}) {
    SCOPED_TRACE(inputs);
    // Each round starts a new fight and takes its true report, so the damaged input list is the
    // only reason left for a refusal.
    Value reply = stack.Begin(f.setup).value();
    Value report = f.ClientReport(reply);
    report.AsMap().Set(battle::keys::kReportInputs, core::ParseJson(inputs).value());
    EXPECT_EQ(stack.Report(42, report).ret, StageFight::kBadReport);
  }
}

TEST(StageFightTest, ManualFightsAreCheckedByDigestOnlyWithTheConfiguredPrefix) {
  core::LogSink::Capture log;
  Fixture f;
  // With auto off in the setup the stack does not re-run the fight, so the digest alone decides.
  f.setup.autoBattle = false;
  StageFightSettings settings;
  settings.digestPrefix = "k";
  StageFight stack(&f.tables, settings, Counter);
  Value reply = stack.Begin(f.setup).value();
  const int64_t num = reply.AsMap().Get("num")->AsInt64();
  // Made with the default prefix "x" while the stack is set to "k", so the digest differs although
  // each other value is right.
  EXPECT_EQ(stack.Report(42, Fixture::Forged(3, 0, 101, num, "x")).ret, StageFight::kBadReport);
  // The refusal closed the fight, so the second attempt needs a new Begin and its new check value.
  reply = stack.Begin(f.setup).value();
  const int64_t next = reply.AsMap().Get("num")->AsInt64();
  // One star is claimed without any fight having been computed; it is accepted because the digest
  // uses "k" and the current check value.
  EXPECT_EQ(stack.Report(42, Fixture::Forged(1, 0, 101, next, "k")).ret, StageFight::kAccepted);
}

}  // namespace
}  // namespace devstack
