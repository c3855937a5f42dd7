// The skeleton renderer's rebuild with background reads, mask colour and alpha; the slot colour component.
#include "boot/SkeletonRenderer.h"

#include <memory>

#include "app/QoMain.h"
#include "boot/BoneFollower.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/BindingRules.h"

namespace boot {

namespace {

// Routines that must outlive the renderer run on the entry object, or on the resource manager without one.
engine::Component* BackgroundHost() {
  // The entry object comes first. Without one the resource manager is created on demand, and the
  // result can still be null, which Reset checks.
  if (auto* main = app::QoMain::instance.Get()) return main;
  if (QoResourceManager::mInstance.Get() == nullptr) QoResourceManager::Init();
  return QoResourceManager::mInstance.Get();
}

// Reads "FF8000" as 1, 128/255 (about 0.502), 0 and alpha 1: channels that are not given stay at
// 1. List channels are taken as they stand, neither scaled nor clamped, and items past the fourth
// are ignored.
core::Result<engine::anim::Color> ColorOf(const core::Value& value) {
  if (value.IsString()) {
    const std::string& hex = value.AsString();
    if (hex.size() != 6 && hex.size() != 8) return core::Fail("a colour is RRGGBB or RRGGBBAA");
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      char* end = nullptr;
      const std::string pair = hex.substr(i * 2, 2);
      long byte = std::strtol(pair.c_str(), &end, 16);
      // strtol stops at the first character that is not a hex digit, so "0G" leaves `end` short of
      // the pair and is refused.
      if (end != pair.c_str() + 2) return core::Fail("a colour is RRGGBB or RRGGBBAA");
      channel[i] = static_cast<float>(byte) / 255.0f;
    }
    return engine::anim::Color{channel[0], channel[1], channel[2], channel[3]};
  }
  if (value.IsList() && value.AsList().size() >= 3) {
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < 4 && i < value.AsList().size(); ++i) {
      auto number = value.AsList()[i].ToFloat();
      if (!number) return core::Fail("colour channels are numbers");
      channel[i] = *number;
    }
    return engine::anim::Color{channel[0], channel[1], channel[2], channel[3]};
  }
  return core::Fail("a colour is RRGGBB, RRGGBBAA or [r, g, b, a]");
}

}  // namespace

// Adds the widget when the object has none, so a call can change the object. valid() and alpha()
// look it up themselves to stay free of that effect.
engine::anim::SkeletonAnimation* SkeletonRenderer::skeletonAnimation() {
  auto* object = gameObject();
  if (object == nullptr) return nullptr;
  auto* widget = object->GetComponent<engine::anim::SkeletonAnimation>();
  return widget ? widget : object->AddComponent<engine::anim::SkeletonAnimation>();
}

bool SkeletonRenderer::valid() const {
  auto* object = gameObject();
  auto* widget = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
  return widget && widget->valid();
}

// Joins the object's name and the replacement string without a separator. Objects of the same name
// with the same replacements therefore share one key.
std::string SkeletonRenderer::LoadKey() const {
  return (gameObject() ? gameObject()->name() : std::string()) + replaces;
}

void SkeletonRenderer::Awake() {
  Reset();
}

// Rebuilds the skeleton in one or two passes. When the look is not cached, the first pass starts a
// background read and returns with the widget cleared; the routine's callback then calls Reset
// again, which takes the data from the cache. Listeners run only at the end of a pass that set a
// skeleton.
void SkeletonRenderer::Reset() {
  auto* widget = skeletonAnimation();
  if (widget == nullptr) return;
  // Comes before the early returns below, so a rebuild that stops halfway does not leave the
  // previous skeleton showing.
  widget->ClearSkeleton();
  widget->timeScale = timeScale;
  widget->ignoreTimeScale = ignoreTimeScale;
  if (!skeletonDataAsset) {
    if (logErrors) core::Logger::LogError("Missing SkeletonData asset.");
    return;
  }
  if (!mIsNeedSyncLoad && skeletonDataAsset->IsNeedSyncLoad(replaces)) {
    // Raised before the routine starts, so that the second pass skips this branch. Without it a
    // failed background read, which caches nothing, would start another one each time. A Reset
    // made while the read is running also goes past and reads synchronously.
    mIsNeedSyncLoad = true;
    auto thread = std::make_shared<SkeletonDataAsset::SkeletonLoadThread>();
    skeletonDataAsset->PreLoad(*thread, replaces);
    // The routine runs on another object and can outlast this renderer, so its callback holds a
    // handle and does nothing once the renderer is gone. The loader is kept alive by the shared
    // pointer in the other lambda.
    engine::Handle<SkeletonRenderer> self(this);
    if (auto* host = BackgroundHost()) {
      host->StartRoutine("LoadSkeletonInBackground", app::QoMain::LoadSkeletonInBackground(
                                                         LoadKey(), [thread] { thread->run(); },
                                                         [self] {
                                                           if (auto* renderer = self.Get()) renderer->Reset();
                                                         }));
    }
    return;
  }
  // After a failed background read this reads once more on the calling thread and logs the fault.
  auto data = skeletonDataAsset->GetSkeletonData(false, replaces);
  if (!data) return;
  // Follows GetSkeletonData, whose cache entry already holds the mix data, so normally this is a
  // plain lookup.
  auto stateData = skeletonDataAsset->GetAnimationStateData(replaces);
  if (!stateData) return;
  widget->SetSkeleton(stateData, skeletonDataAsset->atlasAsset
                                     ? skeletonDataAsset->atlasAsset->pages
                                     : std::vector<std::shared_ptr<engine::ui::SharedTexture>>{});
  if (!initialSkinName.empty() && initialSkinName != "default") {
    // An unknown skin is logged but does not stop the rebuild: the setup pose, the animation and
    // the listeners still follow.
    if (!widget->skeleton().SetSkin(initialSkinName)) {
      core::Logger::LogError("skeleton " + skeletonDataAsset->name + " has no skin " + initialSkinName);
    }
    widget->skeleton().SetSlotsToSetupPose();
  }
  if (!animationName.empty()) widget->state().SetAnimation(0, animationName, loop);
  // Iterates over a copy, so a listener may add or remove listeners while it runs.
  auto listeners = resetListeners;
  for (auto& listener : listeners) {
    if (listener) listener(*this);
  }
}

// Colours the slots of the current skeleton and stores nothing here, so the colour has to be
// applied again after a rebuild. Without a valid skeleton the call does nothing.
void SkeletonRenderer::SetMaskColor(const engine::anim::Color& color) {
  auto* widget = skeletonAnimation();
  if (widget && widget->valid()) widget->skeleton().SetSlotsColor(color);
}

float SkeletonRenderer::alpha() const {
  auto* object = gameObject();
  auto* widget = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
  // Without a widget the answer is 1, fully opaque.
  return widget ? widget->alpha() : 1;
}

void SkeletonRenderer::SetAlpha(float value) {
  if (auto* widget = skeletonAnimation()) {
    // A pending alpha is dropped first, so that it cannot replace the value set here.
    widget->ClearPendingAlpha();
    widget->SetAlpha(value);
  }
}

// Only stores values; nothing is rebuilt until Reset runs. A value of the wrong type fails and
// leaves the field as it was.
core::Status SkeletonRenderer::SetTemplateField(std::string_view field, const core::Value& value,
                                                engine::ui::TemplateContext&) {
  auto text = [&](std::string& out) -> core::Status {
    if (!value.IsString()) return core::Fail(std::string(field) + " must be a string");
    out = value.AsString();
    return {};
  };
  if (field == "skeletonDataAsset") {
    std::string name;
    if (auto status = text(name); !status) return status;
    // The member is assigned before the check, so a name that is not found also drops the asset
    // held before.
    skeletonDataAsset = SkeletonDataAsset::LoadFromResources(name);
    if (!skeletonDataAsset) return core::Fail("skeleton " + name + " not found");
    return {};
  }
  if (field == "replaces") return text(replaces);
  if (field == "initialSkinName") return text(initialSkinName);
  if (field == "animationName") return text(animationName);
  if (field == "loop" || field == "ignoreTimeScale") {
    if (!value.IsBool()) return core::Fail(std::string(field) + " must be true or false");
    (field == "loop" ? loop : ignoreTimeScale) = value.AsBool();
    return {};
  }
  if (field == "timeScale") {
    auto number = value.ToFloat();
    // The type test comes on top of the conversion, so a value that is not a number is refused
    // whatever ToFloat makes of it.
    if (!value.IsNumber() || !number) return core::Fail("timeScale must be a number");
    timeScale = *number;
    return {};
  }
  return core::Fail("SkeletonRenderer has no field " + std::string(field));
}

// --- slot colours -----------------------------------------------------------------------------------------------

SkeletonRenderer* SkeletonAnimationColor::Find() {
  // The handle saves the component lookup on later calls. Once it is empty, because no renderer
  // was found or the renderer has gone, the object is searched again.
  if (auto* found = mSkeletonAnimation.Get()) return found;
  if (gameObject() == nullptr) return nullptr;
  auto* renderer = gameObject()->GetComponent<SkeletonRenderer>();
  mSkeletonAnimation = engine::Handle<SkeletonRenderer>(renderer);
  return renderer;
}

// Slots without an entry get allColor: with a colour set for "arm" alone, "leg" takes allColor.
// The widget is used unchecked, so callers test valid() first.
void SkeletonAnimationColor::ApplySlots(SkeletonRenderer& renderer) {
  for (auto& slot : renderer.skeletonAnimation()->skeleton().Slots()) {
    auto it = slots.find(slot.data->name);
    slot.color = it != slots.end() ? it->second : allColor;
  }
}

// Needs a valid skeleton. Called earlier it leaves `slots` empty, and Recovery then paints
// allColor until Init runs again.
void SkeletonAnimationColor::Init() {
  slots.clear();
  mSkeletonAnimation = {};
  SkeletonRenderer* renderer = Find();
  if (renderer == nullptr || !renderer->valid()) return;
  // Names and colours pair up by index, so the lists must be equally long: three names with two
  // colours fall back to allColor for the whole skeleton. Of two equal names the later colour
  // wins.
  if (!allChangeColor && !slotNames.empty() && slotNames.size() == slotColors.size()) {
    for (size_t i = 0; i < slotNames.size(); ++i) slots[slotNames[i]] = slotColors[i];
    ApplySlots(*renderer);
    return;
  }
  renderer->SetMaskColor(allColor);
}

// Leaves allColor and `slots` untouched, which is what lets Recovery bring the configured colours
// back.
void SkeletonAnimationColor::SetColor(const engine::anim::Color& color) {
  SkeletonRenderer* renderer = Find();
  if (renderer && renderer->valid()) renderer->SetMaskColor(color);
}

void SkeletonAnimationColor::Recovery() {
  SkeletonRenderer* renderer = Find();
  if (renderer == nullptr || !renderer->valid()) return;
  // Empty `slots` means that Init chose the single colour or has not filled the map, so allColor
  // applies here too.
  if (allChangeColor || slots.empty()) {
    renderer->SetMaskColor(allColor);
  } else {
    ApplySlots(*renderer);
  }
}

core::Status SkeletonAnimationColor::SetTemplateField(std::string_view field, const core::Value& value,
                                                      engine::ui::TemplateContext&) {
  if (field == "allChangeColor") {
    if (!value.IsBool()) return core::Fail("allChangeColor must be true or false");
    allChangeColor = value.AsBool();
    return {};
  }
  if (field == "allColor") {
    auto color = ColorOf(value);
    if (!color) return core::Fail(color.error());
    allColor = *color;
    return {};
  }
  if (field == "slotNames" || field == "slotColors") {
    if (!value.IsList()) return core::Fail(std::string(field) + " must be a list");
    // The old list goes before the new items are checked, so a bad item leaves the ones before it
    // in place. The two lists may arrive in either order, as their lengths are compared in Init.
    if (field == "slotNames")
      slotNames.clear();
    else
      slotColors.clear();
    for (const auto& item : value.AsList()) {
      if (field == "slotNames") {
        if (!item.IsString()) return core::Fail("slotNames are strings");
        slotNames.push_back(item.AsString());
      } else {
        auto color = ColorOf(item);
        if (!color) return core::Fail(color.error());
        slotColors.push_back(*color);
      }
    }
    return {};
  }
  return core::Fail("SkeletonAnimationColor has no field " + std::string(field));
}

void RegisterSkeletonClasses() {
  auto& registry = engine::ClassRegistry::Instance();
  // Makes repeated calls harmless: once the renderer class is known, nothing below is registered a
  // second time.
  if (registry.Find(SkeletonRenderer::kClassName)) return;
  RegisterBoneFollower();
  using SR = SkeletonRenderer;
  engine::binding::Register<SR>()
      .Property("valid", &SR::valid)
      .Property("alpha", &SR::alpha, &SR::SetAlpha)
      .Property("replaces", &SR::replaces)
      .Property("initialSkinName", &SR::initialSkinName)
      .Property("animationName", &SR::animationName)
      .Property("loop", &SR::loop)
      .Property("timeScale", &SR::timeScale)
      .Method("Reset", &SR::Reset)
      .Method("SetMaskColor",
              [](SR& self, const engine::render::Color& c) {
                // Scripts pass the render colour type, which is copied channel by channel into the
                // animation one.
                self.SetMaskColor({c.r, c.g, c.b, c.a});
              })
      .Property("skeletonAnimation", &SR::skeletonAnimation);
  auto& colour = registry.RegisterComponent<SkeletonAnimationColor>();
  colour.AddMember<SkeletonAnimationColor>("Init", [](SkeletonAnimationColor& self, std::span<const core::Value>) {
    self.Init();
    return core::Value();
  });
  colour.AddMember<SkeletonAnimationColor>("Recovery", [](SkeletonAnimationColor& self, std::span<const core::Value>) {
    self.Recovery();
    return core::Value();
  });
  colour.AddMember<SkeletonAnimationColor>("SetColor",
                                           [](SkeletonAnimationColor& self, std::span<const core::Value> arguments) {
                                             if (!arguments.empty()) {
                                               // A missing argument or a colour that does not read
                                               // is ignored without an error, and the slots keep
                                               // their colours.
                                               if (auto color = ColorOf(arguments[0])) self.SetColor(*color);
                                             }
                                             return core::Value();
                                           });
}

}  // namespace boot
