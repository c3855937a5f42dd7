// Animation state: entries per track, cross-fades, queued entries, and callbacks dispatched after each step so
// a listener may change the state it is told about.
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/anim/Skeleton.h"

namespace engine::anim {

// Plays animations on numbered tracks, where each current entry may link to a queue of followers
// and to the entry it is fading from. Update advances the clocks and promotes queued entries;
// Apply then poses the skeleton at those times and detects events and completed loops. Both only
// queue notifications while walking the tracks and deliver them through Drain at the end. Fade
// lengths come from a table keyed by the ordered pair of animations, so a mix set for one
// direction does not cover the reverse.
bool AnimationStateData::SetMix(std::string_view from, std::string_view to, float duration) {
  const Animation* a = data_->FindAnimation(from);
  const Animation* b = data_->FindAnimation(to);
  if (!a || !b) return false;
  mixes_[{a, b}] = duration;
  return true;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

const std::string& TrackEntry::Name() const {
  // Static, so the returned reference stays valid for an entry without an animation.
  static const std::string kNone;
  return animation ? animation->name : kNone;
}

TrackEntryPtr AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
  auto entry = std::make_shared<TrackEntry>();
  entry->trackIndex = track;
  entry->animation = animation;
  entry->loop = loop;
  return entry;
}

void AnimationState::Queue(EventKind kind, const TrackEntryPtr& entry, const Event* event) {
  // The event is stored by value because Apply reuses its scratch list for the next track before
  // anything is delivered.
  pending_.push_back({kind, entry, event ? *event : Event{}});
}

void AnimationState::Drain() {
  // A listener that calls SetAnimation lands here again and returns at once; the outer loop
  // rereads the size and delivers the new items in order.
  if (draining_) return;
  draining_ = true;
  for (size_t i = 0; i < pending_.size(); ++i) {
    // Copy out: a listener may queue more, which grows the vector.
    Pending item = pending_[i];
    auto call = [&](const TrackListeners& to) {
      switch (item.kind) {
        case EventKind::Start:
          if (to.start) to.start(*item.entry);
          break;
        case EventKind::End:
          if (to.end) to.end(*item.entry);
          break;
        case EventKind::Complete:
          if (to.complete) to.complete(*item.entry);
          break;
        case EventKind::Event:
          if (to.event) to.event(*item.entry, item.event);
          break;
      }
    };
    // A copy, so a listener can replace the entry's own listeners while one of them is running.
    const TrackListeners own = item.entry->listeners;
    call(own);
    call(listeners);
  }
  pending_.clear();
  draining_ = false;
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<size_t>(track)];
}

// The track must not be negative, which callers check beforehand; a track past the end grows the
// list.
void AnimationState::SetCurrent(int track, TrackEntryPtr entry) {
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  auto& slot = tracks_[static_cast<size_t>(track)];
  if (slot) {
    // Drops whatever was queued behind the replaced entry. Update passes its own pointer to a
    // promoted entry, which therefore survives this and keeps its own followers.
    slot->next = nullptr;
    // Fade from the entry being replaced; one already fading out under it is dropped.
    slot->previous = nullptr;
    entry->mixDuration = data_->GetMix(slot->animation, entry->animation);
    entry->mixTime = 0;
    if (entry->mixDuration > 0) entry->previous = slot;
    // End is reported when the entry is replaced, not when its fade is over, and comes before the
    // Start of its successor.
    Queue(EventKind::End, slot);
  }
  slot = entry;
  Queue(EventKind::Start, entry);
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* animation = data_->SkeletonDataPointer()->FindAnimation(name);
  if (!animation) {
    core::Logger::LogWarning("animation " + std::string(name) + " not found in skeleton " +
                             data_->SkeletonDataPointer()->name);
    return nullptr;
  }
  return SetAnimation(track, animation, loop);
}

TrackEntryPtr AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  if (!animation || track < 0) return nullptr;
  auto entry = NewEntry(track, animation, loop);
  SetCurrent(track, entry);
  Drain();
  return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* animation = data_->SkeletonDataPointer()->FindAnimation(name);
  if (!animation) {
    core::Logger::LogWarning("animation " + std::string(name) + " not found in skeleton " +
                             data_->SkeletonDataPointer()->name);
    return nullptr;
  }
  auto last = GetCurrent(track);
  // On an empty track there is nothing to wait for, so the animation starts at once and the delay
  // is ignored.
  if (!last) return SetAnimation(track, animation, loop);
  while (last->next) last = last->next;
  auto entry = NewEntry(track, animation, loop);
  if (delay <= 0) {
    // The delay counts on the preceding entry's clock. A duration of 2 with a mix of 0.2 and a
    // delay of 0 gives 1.8, so the fade ends as the old animation does; a delay of -0.5 gives 1.3.
    delay = std::max(0.0f, delay + last->animation->duration - data_->GetMix(last->animation, animation));
  }
  entry->delay = delay;
  last->next = entry;
  return entry;
}

void AnimationState::ClearTrack(int track) {
  auto current = GetCurrent(track);
  if (!current) return;
  current->next = nullptr;
  current->previous = nullptr;
  // The track is emptied before Drain, so an End listener already finds no current entry here.
  tracks_[static_cast<size_t>(track)] = nullptr;
  Queue(EventKind::End, current);
  Drain();
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
  tracks_.clear();
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    auto current = tracks_[t];
    if (!current) continue;
    const float step = delta * current->timeScale;
    current->time += step;
    if (current->previous) {
      // The outgoing entry keeps moving at its own time scale during the fade, while the fade
      // itself advances with the incoming entry.
      current->previous->time += delta * current->previous->timeScale;
      current->mixTime += step;
      if (current->mixTime >= current->mixDuration) current->previous = nullptr;
    }
    if (auto next = current->next; next && current->time >= next->delay) {
      // With a delay of 1.8 and a current time of 2.1, the next entry starts at 0.3.
      next->time = current->time - next->delay;  // the overshoot carries over
      SetCurrent(static_cast<int>(t), next);
    }
  }
  Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
  for (const auto& current : tracks_) {
    if (!current) continue;
    float alpha = 1;
    if (const auto& previous = current->previous) {
      // The outgoing pose goes on at full strength and the current one is mixed over it: 0.05 into
      // a 0.2 fade gives alpha 0.25. The null list keeps a fading entry from reporting events.
      previous->animation->Apply(skeleton, previous->lastTime, previous->time, previous->loop, nullptr, 1);
      previous->lastTime = previous->time;
      alpha = current->mixDuration > 0 ? std::clamp(current->mixTime / current->mixDuration, 0.0f, 1.0f) : 1.0f;
    }
    scratch_.clear();
    current->animation->Apply(skeleton, current->lastTime, current->time, current->loop, &scratch_, alpha);
    for (const auto& event : scratch_) Queue(EventKind::Event, current, &event);
    const float duration = current->animation->duration;
    int completed = current->completedLoops;
    if (current->loop && duration > 0) {
      // At time 5 with duration 2 this gives 2. Jumping several loops in one step still queues a
      // single Complete.
      completed = static_cast<int>(std::floor(current->time / duration));
    } else if (current->time >= duration) {
      // Never exceeds 1, so an entry that does not loop, or one of zero duration, completes once.
      completed = 1;
    }
    if (completed > current->completedLoops) {
      current->completedLoops = completed;
      Queue(EventKind::Complete, current);
    }
    // Moves on only after the events are collected, as it is the start of the next event window.
    current->lastTime = current->time;
  }
  // Listeners may resize or replace tracks, so they run only after the loop over them has ended.
  Drain();
}

}  // namespace engine::anim
