// Animation state: tracks of playing animations with queueing, looping, cross-fades and listener callbacks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"

namespace engine::anim {

// Cross-fade durations between animations of one skeleton: per pair, else the default.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  const std::shared_ptr<const SkeletonData>& SkeletonDataPointer() const { return data_; }
  float defaultMix = 0;
  // False when either animation is unknown (nothing is stored then).
  bool SetMix(std::string_view from, std::string_view to, float duration);
  float GetMix(const Animation* from, const Animation* to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

struct TrackEntry;
using TrackEntryPtr = std::shared_ptr<TrackEntry>;

struct TrackListeners {
  std::function<void(TrackEntry&)> start, end, complete;
  std::function<void(TrackEntry&, const Event&)> event;
};

struct TrackEntry {
  int trackIndex = 0;
  const Animation* animation = nullptr;
  bool loop = false;
  float delay = 0;      // queued entries: track time of the entry before at which this one starts
  float time = 0;       // seconds into the animation, unwrapped
  float lastTime = -1;  // time of the previous apply; -1 lets events at 0 fire on the first
  float timeScale = 1;
  float mixTime = 0, mixDuration = 0;
  int completedLoops = 0;
  TrackEntryPtr previous;  // the entry fading out under this one
  TrackEntryPtr next;      // queued to follow this one
  TrackListeners listeners;
  const std::string& Name() const;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {}

  // Replaces the track's animation, fading from the current one by the mix duration. None for an unknown name.
  TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  TrackEntryPtr SetAnimation(int track, const Animation* animation, bool loop);
  // Queues after the track's last entry. A delay <= 0 counts from that entry's end (less the mix duration).
  TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntryPtr GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  // Advances time (scaled by timeScale and each entry's own), starting queued entries, ending faded ones.
  void Update(float delta);
  // Poses the skeleton from every track in order; bones not keyed keep their values.
  void Apply(Skeleton& skeleton);

  float timeScale = 1;
  TrackListeners listeners;  // for every entry, after the entry's own

 private:
  enum class EventKind { Start, End, Complete, Event };
  struct Pending {
    EventKind kind;
    TrackEntryPtr entry;
    Event event;
  };
  void SetCurrent(int track, TrackEntryPtr entry);
  void Queue(EventKind kind, const TrackEntryPtr& entry, const Event* event = nullptr);
  void Drain();
  TrackEntryPtr NewEntry(int track, const Animation* animation, bool loop);

  std::shared_ptr<const AnimationStateData> data_;
  std::vector<TrackEntryPtr> tracks_;
  std::vector<Pending> pending_;
  std::vector<Event> scratch_;
  bool draining_ = false;
};

}  // namespace engine::anim
