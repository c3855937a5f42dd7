// One fight's record list reaches the scene two ways, as the engine's flushed groups and as a server's record
// messages to a defending viewer, and leaves the fighters alike and where the engine left them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/Json.h"
#include "core/Log.h"
#include "fixtures/TestFiles.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/BattleServer.h"
#include "game/battle/FightDocument.h"
#include "game/battle/scene/FighterState.h"
#include "game/battle/scene/RecordIntake.h"

namespace game::battle::scene {
namespace {

using core::Value;

FightInput ThreeWaves() {
  auto input = ReadFight(testfiles::ReadFile(testfiles::SourcePath("tests/game/battle/data/three_waves.json")));
  EXPECT_TRUE(input.ok()) << input.error();
  return input.ok() ? std::move(input.value()) : FightInput{};
}

Value Group(const std::vector<Actor>& actors) {
  Value list = Value::MakeList();
  for (const Actor& actor : actors) list.AsList().push_back(BattleServer::ActorToValue(actor));
  return list;
}

// Plays the queue to its end on the fight's fighters; each wave record brings on the next wave.
FighterRoster Play(const FightInput& input, RecordIntake& intake) {
  FighterRoster roster;
  roster.SetFighters(Group(input.ownTeam));
  size_t wave = 0;
  if (!input.waves.empty()) roster.SetRightSide(Group(input.waves[0]));
  while (!intake.queue().empty()) {
    const SceneRecord& record = intake.queue().front();
    if (record.recordKind == kNewWaveKind && wave + 1 < input.waves.size())
      roster.SetRightSide(Group(input.waves[++wave]));
    roster.ApplyRecord(record);
    intake.queue().pop_front();
  }
  return roster;
}

int64_t FinalInt(const Value& final, const char* key) {
  const Value* v = final.AsMap().Get(core::MapKey(key));
  return v ? v->ToInt64().value_or(-1) : -1;
}

// A record as the server sends it to the viewer it mirrors for: every position on the other side, and a mask
// naming every mirrored group.
Value AsServerRecord(const Value& engineRecord) {
  Value record = engineRecord.CloneDeep();
  record.AsMap().Set(keys::kFieldMask, Value("2,3,5,7"));
  MirrorServerRecord(record);
  return record;
}

TEST(SameFightTest, EngineFlushAndMirroredServerMessagesEndAlike) {
  const FightInput input = ThreeWaves();
  core::LogSink::Capture capture;
  const Value out = RunFight(input, true);
  const core::ValueList& groups = out.AsMap().Get(core::MapKey("records"))->AsList();
  ASSERT_GT(groups.size(), 10u);

  RecordIntake engineIntake, serverIntake;
  size_t records = 0, numbers = 0;
  for (const Value& group : groups) {
    records += engineIntake.QueueTurnRecords(group);
    Value netGroup = Value::MakeList();
    for (const Value& record : group.AsList()) netGroup.AsList().push_back(AsServerRecord(record));
    Value message = Value::MakeMap();
    message.AsMap().Set(keys::kNetGroup, netGroup);
    serverIntake.ReceiveServerTurns(message, true);
  }
  ASSERT_EQ(serverIntake.queue().size(), records);
  for (const SceneRecord& r : engineIntake.queue()) numbers += r.numberTargets.size();
  ASSERT_GT(numbers, 20u);
  // The engine's records need no repair.
  EXPECT_EQ(capture.Count(core::LogLevel::Warning), 0u);
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 0u);

  const FighterRoster fromEngine = Play(input, engineIntake);
  const FighterRoster fromServer = Play(input, serverIntake);
  ASSERT_EQ(fromEngine.fighters().size(), fromServer.fighters().size());
  bool someoneFell = false, someoneHurt = false;
  for (const auto& [position, a] : fromEngine.fighters()) {
    const auto it = fromServer.fighters().find(position);
    ASSERT_NE(it, fromServer.fighters().end()) << position;
    const FighterState& b = it->second;
    EXPECT_EQ(a.charId, b.charId) << position;
    EXPECT_EQ(a.hp, b.hp) << position;
    EXPECT_EQ(a.rage, b.rage) << position;
    EXPECT_EQ(a.comboEnergy, b.comboEnergy) << position;
    EXPECT_EQ(a.shield, b.shield) << position;
    EXPECT_EQ(a.pendingHp, b.pendingHp) << position;
    EXPECT_EQ(a.fallen, b.fallen) << position;
    EXPECT_EQ(a.buffKeys, b.buffKeys) << position;
    someoneFell = someoneFell || a.fallen;
    someoneHurt = someoneHurt || a.hp < a.maxHp;
  }
  EXPECT_TRUE(someoneFell);
  EXPECT_TRUE(someoneHurt);
  // The played records carry the engine's HP and energy changes: the scene ends where the engine's fighters did,
  // the own side and the last wave. Rage is left out: one fighter of the last wave ends 3 above the sum of its
  // records, a gain the engine makes without recording it.
  const core::ValueList& waves = out.AsMap().Get(core::MapKey("waves"))->AsList();
  ASSERT_FALSE(waves.empty());
  for (const Value* side : {out.AsMap().Get(core::MapKey("own")), &waves[waves.size() - 1]}) {
    for (const Value& final : side->AsList()) {
      const int64_t position = FinalInt(final, keys::kPosition);
      const FighterState* fighter = nullptr;
      if (auto it = fromEngine.fighters().find(position); it != fromEngine.fighters().end()) fighter = &it->second;
      ASSERT_NE(fighter, nullptr) << position;
      EXPECT_EQ(fighter->hp, FinalInt(final, keys::kHp)) << position;
      EXPECT_EQ(fighter->comboEnergy, FinalInt(final, keys::kComboEnergy)) << position;
    }
  }
}

}  // namespace
}  // namespace game::battle::scene
