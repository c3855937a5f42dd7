// The skeletal runtime's class binding: the skeleton widget with its tracks, skin, attachments and track listeners.
// The runtime's skeleton, state and track entries are not shared objects, so they are reached through it.
#include "engine/Binding.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"

namespace engine::anim {

namespace {

// Calls that need the skeleton fail while it has no data.
core::Status Valid(const SkeletonAnimation& actor) {
  if (!actor.valid()) return core::Fail("the skeleton has no data");
  return {};
}

// The start or end listener of every track, called with the track index (null clears).
void Listen(SkeletonAnimation& actor, bool end, std::function<void(int32_t)> callback) {
  auto& listener = end ? actor.state().listeners.end : actor.state().listeners.start;
  if (!callback)
    listener = nullptr;
  else
    listener = [callback](TrackEntry& entry) { callback(static_cast<int32_t>(entry.trackIndex)); };
}

}  // namespace

void RegisterAnimClasses() {
  static const bool registered = [] {
    ClassRegistry::Instance().DeclareCallback({"TrackCallback", "SkeletonAnimation", {BoundType::Kind::Int, {}}});
    // Actors are made from their templates, never by class name.
    binding::RegisterBase<SkeletonAnimation>(std::string(ui::Widget::kClassName))
        .Property("valid", &SkeletonAnimation::valid)
        .Property("timeScale", &SkeletonAnimation::timeScale)
        .Method("SetAnimation",
                [](SkeletonAnimation& actor, int32_t track, std::string_view name, bool loop) -> core::Result<bool> {
                  if (auto valid = Valid(actor); !valid) return core::Fail(valid.error());
                  return actor.state().SetAnimation(track, name, loop) != nullptr;
                })
        .Method("AddAnimation",
                [](SkeletonAnimation& actor, int32_t track, std::string_view name, bool loop,
                   float delay) -> core::Result<bool> {
                  if (auto valid = Valid(actor); !valid) return core::Fail(valid.error());
                  return actor.state().AddAnimation(track, name, loop, delay) != nullptr;
                })
        .Method("ClearTracks",
                [](SkeletonAnimation& actor) {
                  if (actor.valid()) actor.state().ClearTracks();
                })
        .Method("SetSkin",
                [](SkeletonAnimation& actor, std::string_view name) -> core::Result<bool> {
                  if (auto valid = Valid(actor); !valid) return core::Fail(valid.error());
                  return actor.skeleton().SetSkin(name);
                })
        .Method("SetAttachment",
                [](SkeletonAnimation& actor, std::string_view slot, std::string_view name) -> core::Result<bool> {
                  if (auto valid = Valid(actor); !valid) return core::Fail(valid.error());
                  return actor.skeleton().SetAttachment(slot, name);
                })
        .Method("SetOnStart",
                [](SkeletonAnimation& actor, std::function<void(int32_t)> callback) -> core::Status {
                  if (auto valid = Valid(actor); !valid) return valid;
                  Listen(actor, false, std::move(callback));
                  return {};
                })
        .CallbackParameter(0, "SkeletonAnimation.TrackCallback")
        .Method("SetOnEnd",
                [](SkeletonAnimation& actor, std::function<void(int32_t)> callback) -> core::Status {
                  if (auto valid = Valid(actor); !valid) return valid;
                  Listen(actor, true, std::move(callback));
                  return {};
                })
        .CallbackParameter(0, "SkeletonAnimation.TrackCallback");
    return true;
  }();
  (void)registered;
}

}  // namespace engine::anim
