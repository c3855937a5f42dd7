// The one way display records reach the scene's play queue: the engine's flushed groups and server record
// messages, bounded, with bad records logged and left out.
#pragma once

#include <cstdint>
#include <deque>

#include "core/Value.h"
#include "game/battle/scene/SceneRecord.h"

namespace game::battle::scene {

inline constexpr size_t kMaxRecordsPerMessage = 2000;
inline constexpr size_t kMaxQueuedRecords = 10000;

class RecordIntake {
 public:
  // A group of records the engine flushed (a list); engine records are never mirrored. Returns the number queued.
  size_t QueueTurnRecords(const core::Value& group);
  // A server turn message (a map with the list "NetGroup" and an optional "replay"). When the viewer defends,
  // each record is mirrored by its field mask before it is read. Returns the number queued.
  size_t ReceiveServerTurns(const core::Value& message, bool viewerDefends);

  // A server new-wave message: its wave record ("turnInfoNewWave") is queued as it comes; the next wave's
  // fighter records ("rightActorInfos", a list) are handed back for the field, or null when the message has none.
  core::Value ReceiveServerNewWave(const core::Value& message);

  bool isReplay() const { return isReplay_; }
  std::deque<SceneRecord>& queue() { return queue_; }
  const std::deque<SceneRecord>& queue() const { return queue_; }
  void Clear() {
    queue_.clear();
    isReplay_ = false;
  }

 private:
  size_t QueueGroup(const core::Value& group, bool mirror, const char* source);

  std::deque<SceneRecord> queue_;
  bool isReplay_ = false;
};

}  // namespace game::battle::scene
