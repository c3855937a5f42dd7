// The scene's record intake: engine groups and server messages into one bounded play queue.
#include "game/battle/scene/RecordIntake.h"

#include <string>

#include "core/Logger.h"
#include "game/battle/BattleKeys.h"

namespace game::battle::scene {

// Feeds engine groups, server turns and new-wave records through one function, QueueGroup, which
// applies the size limits, mirrors where asked and converts each entry with ReadSceneRecord. The
// resulting records wait in queue_ in arrival order. Failures are logged and cost as little as
// possible: a bad record is skipped, while a group that is not a list adds nothing.
size_t RecordIntake::QueueTurnRecords(const core::Value& group) {
  return QueueGroup(group, false, "engine");
}

size_t RecordIntake::ReceiveServerTurns(const core::Value& message, bool viewerDefends) {
  if (!message.IsMap()) {
    core::Logger::LogError("BattleField.ReceiveServerTurns: the message is not a table");
    return 0;
  }
  // The presence of the key counts, not its value. It is set before the group is looked up, so a
  // message without a group still updates it, while one that is not a map leaves the earlier
  // state.
  isReplay_ = message.AsMap().Get(core::MapKey(keys::kReplay)) != nullptr;
  const core::Value* group = message.AsMap().Get(core::MapKey(keys::kNetGroup));
  if (group == nullptr) {
    core::Logger::LogError(std::string("BattleField.ReceiveServerTurns: no \"") + keys::kNetGroup + "\"");
    return 0;
  }
  return QueueGroup(*group, viewerDefends, "server");
}

// The fighter list is checked first: without it the wave record is not queued either. A missing or
// refused wave record, however, does not hold back the fighters.
core::Value RecordIntake::ReceiveServerNewWave(const core::Value& message) {
  if (!message.IsMap()) {
    core::Logger::LogError("BattleField.ReceiveServerNewWave: the message is not a table");
    return core::Value();
  }
  const core::Value* fighters = message.AsMap().Get(core::MapKey(keys::kNewWaveFighters));
  if (fighters == nullptr || !fighters->IsList()) {
    core::Logger::LogError(std::string("BattleField.ReceiveServerNewWave: no \"") + keys::kNewWaveFighters +
                           "\" list, no new wave");
    return core::Value();
  }
  if (const core::Value* record = message.AsMap().Get(core::MapKey(keys::kNewWaveRecord))) {
    // Wrapped in a list of one so that the wave record meets the same limits and checks as a turn
    // group.
    core::Value group = core::Value::MakeList();
    group.AsList().push_back(*record);
    QueueGroup(group, false, "new wave");
  } else {
    core::Logger::LogError(std::string("BattleField.ReceiveServerNewWave: no \"") + keys::kNewWaveRecord + "\"");
  }
  return *fighters;
}

size_t RecordIntake::QueueGroup(const core::Value& group, bool mirror, const char* source) {
  if (!group.IsList()) {
    core::Logger::LogError(std::string("BattleField: the ") + source + " record group is not a list");
    return 0;
  }
  const core::ValueList& records = group.AsList();
  size_t count = records.size();
  if (count > kMaxRecordsPerMessage) {
    core::Logger::LogError(std::string("BattleField: ") + source + " group of " + std::to_string(count) +
                           " records, only the first " + std::to_string(kMaxRecordsPerMessage) + " taken");
    count = kMaxRecordsPerMessage;
  }
  size_t queued = 0;
  for (size_t i = 0; i < count; ++i) {
    // Tested per record because refused ones take no room. With 9990 queued and a group of 2500,
    // the group is cut to 2000, ten good records fill the queue and the other 1990 are dropped.
    if (queue_.size() >= kMaxQueuedRecords) {
      core::Logger::LogError("BattleField: play queue full at " + std::to_string(kMaxQueuedRecords) + " records, " +
                             std::to_string(count - i) + " " + source + " records dropped");
      break;
    }
    const std::string where = std::string(source) + "[" + std::to_string(i) + "]";
    core::Result<SceneRecord> record = [&] {
      if (!mirror || !records[i].IsMap()) return ReadSceneRecord(records[i], where);
      // Mirroring changes the record in place, so it works on a deep copy and the message keeps
      // its own positions. It must come before the read, which works on the final positions.
      core::Value copy = records[i].CloneDeep();
      MirrorServerRecord(copy);
      return ReadSceneRecord(copy, where);
    }();
    if (!record) {
      core::Logger::LogError("BattleField record " + where + " left out: " + record.error());
      continue;
    }
    queue_.push_back(std::move(record.value()));
    ++queued;
  }
  return queued;
}

}  // namespace game::battle::scene
