// The scene's record intake: engine groups and server messages, mirroring, bounds and bad records.
#include <gtest/gtest.h>

#include <string>

#include "core/Log.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/RecordIntake.h"
#include "tests/game/battle/BattleFixture.h"

namespace game::battle::scene {
namespace {

using core::Value;
using testing::Json;

// A record with nothing but its time: the other fields may be missing, so the intake accepts it,
// and the time later tells which record sits where in the queue.
Value RecordAt(int64_t timeMs) {
  Value record = Value::MakeMap();
  record.AsMap().Set(keys::kTimeMs, Value(timeMs));
  return record;
}

// The times run 0, 1, 2 and so on, so the time of the last queued record shows how many of the
// group were taken.
Value GroupOf(size_t count) {
  Value group = Value::MakeList();
  for (size_t i = 0; i < count; ++i) group.AsList().push_back(RecordAt(static_cast<int64_t>(i)));
  return group;
}

Value Message(Value group) {
  Value message = Value::MakeMap();
  message.AsMap().Set(keys::kNetGroup, std::move(group));
  return message;
}

// The mask names every mirrored group: 2 is the actor, 3 the number targets, 5 the buffs by
// position and 7 the rage and combo changes. A group missing from the mask would keep its values
// even for a defending viewer.
constexpr const char* kServerRecord =
    R"({"actorPosition":12,"numberTargets":[1],"numberAmounts":[-40],"numberKinds":[1],"buffsAddedBy":[121212],
        "rageChanges":[-215],"comboChanges":[7],"PRCMask":"2,3,5,7"})";

TEST(IntakeTest, ServerRecordsAreMirroredOnlyForADefendingViewer) {
  // The second row is the first one mirrored: actor 12 becomes 2 and target 1 becomes 11. In the
  // packed entries only the last two digits move, so 121212 gives 121202 and -215 gives -205. The
  // combo entry 7 has amount 0, and such an entry comes out negative, as -17.
  const struct {
    bool defends;
    int64_t actor, target, addedBy, rage, combo;
  } cases[] = {{false, 12, 1, 121212, -215, 7}, {true, 2, 11, 121202, -205, -17}};
  for (const auto& c : cases) {
    RecordIntake intake;
    Value message = Message(Json(std::string("[") + kServerRecord + "]"));
    ASSERT_EQ(intake.ReceiveServerTurns(message, c.defends), 1u);
    const SceneRecord& r = intake.queue().front();
    EXPECT_EQ(r.actorPosition, c.actor) << c.defends;
    EXPECT_EQ(r.numberTargets.front(), c.target) << c.defends;
    EXPECT_EQ(r.buffsAddedBy.front(), c.addedBy) << c.defends;
    EXPECT_EQ(r.rageChanges.front(), c.rage) << c.defends;
    EXPECT_EQ(r.comboChanges.front(), c.combo) << c.defends;
    // The message itself is left as it came.
    const Value& sent = message.AsMap().Get(core::MapKey(keys::kNetGroup))->AsList()[0];
    EXPECT_EQ(sent.AsMap().Get(core::MapKey(keys::kActorPosition))->ToInt64().value(), 12);
  }
}

// Zero means no actor, and the mirror has to leave it alone even though mask group 2 is set.
// MirrorPosition(0) gives 10, which is no valid position. The target in the same record is still
// mirrored, from 12 to 2.
TEST(IntakeTest, ARecordWithoutActorKeepsNone) {
  core::LogSink::Capture capture;
  RecordIntake intake;
  intake.ReceiveServerTurns(Json(R"({"NetGroup":[{"actorPosition":0,"numberTargets":[12],"numberAmounts":[-3],
                                     "numberKinds":[1],"PRCMask":"2,3"}]})"),
                            true);
  ASSERT_EQ(intake.queue().size(), 1u);
  EXPECT_EQ(intake.queue().front().actorPosition, 0);
  EXPECT_EQ(intake.queue().front().numberTargets.front(), 2);
  // The actor check alone would not notice a mirrored zero: 10 would be repaired back to 0 when
  // the record is read. That repair logs a warning, so the count has to stay at zero.
  EXPECT_EQ(capture.Count(core::LogLevel::Warning), 0u);
}

// The record carries the full mask here too, so what decides about mirroring is the call that
// takes the group in, not the record's content.
TEST(IntakeTest, EngineRecordsAreNeverMirrored) {
  RecordIntake intake;
  ASSERT_EQ(intake.QueueTurnRecords(Json(std::string("[") + kServerRecord + "]")), 1u);
  EXPECT_EQ(intake.queue().front().actorPosition, 12);
  EXPECT_EQ(intake.queue().front().rageChanges.front(), -215);
}

// The key's presence makes a message a replay, not its value: 0 and null both count. The flag is
// set even when the group is empty and nothing is queued.
TEST(IntakeTest, ReplayFlagOfTheMessage) {
  const struct {
    const char* message;
    bool replay;
  } cases[] = {{R"({"NetGroup":[]})", false},
               {R"({"NetGroup":[],"replay":0})", true},
               {R"({"NetGroup":[],"replay":null})", true}};
  for (const auto& c : cases) {
    RecordIntake intake;
    intake.ReceiveServerTurns(Json(c.message), false);
    EXPECT_EQ(intake.isReplay(), c.replay) << c.message;
  }
}

// Entries 1, 2 and 3 are refused with one error each, and the records around them keep their
// order. Entry 4 is only repaired: its target 99 is no position, so the target is dropped and the
// record stays.
TEST(IntakeTest, BadRecordsAreLoggedAndTheRestQueued) {
  core::LogSink::Capture capture;
  RecordIntake intake;
  Value group = Json(R"([{"timeMs":1}, 5, {"timeMs":"x"}, [1], {"timeMs":4,"numberTargets":[99],
                         "numberAmounts":[1],"numberKinds":[1]}])");
  EXPECT_EQ(intake.QueueTurnRecords(group), 2u);
  ASSERT_EQ(intake.queue().size(), 2u);
  EXPECT_EQ(intake.queue()[0].timeMs, 1);
  EXPECT_EQ(intake.queue()[1].timeMs, 4);
  EXPECT_TRUE(intake.queue()[1].numberTargets.empty());
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 3u);
  // The number in the brackets is the zero-based index in the incoming group, not the place in the
  // queue.
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "engine[2] left out: timeMs"));
}

TEST(IntakeTest, MalformedMessagesQueueNothing) {
  const char* cases[] = {R"([])", R"({})", R"({"NetGroup":{}})", R"({"NetGroup":"x"})", R"(3)"};
  for (const char* c : cases) {
    // A new capture for each case keeps the count of exactly one error from adding up over the
    // loop.
    core::LogSink::Capture capture;
    RecordIntake intake;
    EXPECT_EQ(intake.ReceiveServerTurns(Json(c), true), 0u) << c;
    EXPECT_TRUE(intake.queue().empty()) << c;
    EXPECT_EQ(capture.Count(core::LogLevel::Error), 1u) << c;
  }
}

// Two limits apply: one on the records taken from a single call, the other on the queue as a
// whole. Records over either limit are left off the end of the group with an error, and the
// returned count covers only those queued.
TEST(IntakeTest, BoundsOfAMessageAndOfTheQueue) {
  core::LogSink::Capture capture;
  RecordIntake intake;
  EXPECT_EQ(intake.ReceiveServerTurns(Message(GroupOf(kMaxRecordsPerMessage + 5)), false), kMaxRecordsPerMessage);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "only the first 2000 taken"));
  // Of 2005 records with times 0 to 2004 the first 2000 stay, so the last time is 1999.
  EXPECT_EQ(intake.queue().back().timeMs, static_cast<int64_t>(kMaxRecordsPerMessage) - 1);
  for (int i = 0; i < 3; ++i) intake.QueueTurnRecords(GroupOf(kMaxRecordsPerMessage));
  EXPECT_EQ(intake.queue().size(), 4 * kMaxRecordsPerMessage);
  // Forgets the error of the oversized message, so the check below sees only what the full queue
  // logs.
  capture.Clear();
  // This group is within the limit for one call, so it is the room left in the queue that decides
  // how many are taken.
  EXPECT_EQ(intake.QueueTurnRecords(GroupOf(kMaxRecordsPerMessage)), kMaxQueuedRecords - 4 * kMaxRecordsPerMessage);
  EXPECT_EQ(intake.QueueTurnRecords(GroupOf(3)), 0u);
  EXPECT_EQ(intake.queue().size(), kMaxQueuedRecords);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "play queue full"));
  // Once played records leave, the queue takes records again.
  intake.queue().pop_front();
  // One record left, so one of the three fits.
  EXPECT_EQ(intake.QueueTurnRecords(GroupOf(3)), 1u);
}

// The fighters are returned and the record is queued, and the two can part: without a usable
// record the fighters still come back, but without a fighter list the record is not queued either.
TEST(IntakeTest, ServerNewWave) {
  const struct {
    const char* message;
    size_t fighters, queued;
    const char* logged;
  } cases[] = {
      {R"({"rightActorInfos":[{"position":11},{"position":12}],
           "turnInfoNewWave":{"timeMs":900,"turn":4,"recordKind":8,"bossEffect":1,"actorPosition":12,"PRCMask":"2"}})",
       2, 1, nullptr},
      {R"({"rightActorInfos":[{"position":11}]})", 1, 0, "no \"turnInfoNewWave\""},
      {R"({"rightActorInfos":[],"turnInfoNewWave":[1]})", 0, 0, "left out"},
      {R"({"turnInfoNewWave":{"recordKind":8}})", 0, 0, "no \"rightActorInfos\""},
      {R"({"rightActorInfos":{},"turnInfoNewWave":{"recordKind":8}})", 0, 0, "no \"rightActorInfos\""},
      {R"(7)", 0, 0, "not a table"},
  };
  for (const auto& c : cases) {
    core::LogSink::Capture capture;
    RecordIntake intake;
    const Value fighters = intake.ReceiveServerNewWave(Json(c.message));
    // Anything but a list counts as no fighters, so these rows do not tell an empty list from a
    // missing one.
    EXPECT_EQ(fighters.IsList() ? fighters.AsList().size() : 0u, c.fighters) << c.message;
    ASSERT_EQ(intake.queue().size(), c.queued) << c.message;
    if (c.logged != nullptr) {
      EXPECT_TRUE(capture.Contains(core::LogLevel::Error, c.logged)) << c.message;
    }
    if (c.queued == 0) continue;
    // The wave record plays at the wave step as it came, unmirrored.
    const SceneRecord& wave = intake.queue().front();
    EXPECT_EQ(wave.step, kNewWaveKind);
    EXPECT_EQ(wave.dueTime, 900);
    EXPECT_EQ(wave.bossEffect, 1);
    // The message's mask names group 2, so mirroring would have turned 12 into 2.
    EXPECT_EQ(wave.actorPosition, 12);
  }
}

}  // namespace
}  // namespace game::battle::scene
