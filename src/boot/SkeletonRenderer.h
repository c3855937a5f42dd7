// SkeletonRenderer: builds the skeleton widget of its object from a SkeletonDataAsset and a replacement string,
// reading an uncached look on a loader thread first; whole-skeleton mask colour and alpha. SkeletonAnimationColor
// tints a skeleton's slots from configured colours and restores them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SkeletonDataAsset.h"
#include "engine/Component.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Template.h"

namespace boot {

class SkeletonRenderer final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(SkeletonRenderer)

 public:
  std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
  std::string replaces;
  std::string initialSkinName;
  // Played on track 0 whenever the renderer becomes valid (empty: nothing).
  std::string animationName;
  bool loop = true;
  // Passed to the widget on every rebuild: its speed, and whether it runs on real time (unpaused by time scale 0).
  float timeScale = 1;
  bool ignoreTimeScale = false;
  bool logErrors = true;
  std::vector<std::function<void(SkeletonRenderer&)>> resetListeners;

  bool mIsNeedSyncLoad = false;

  // Rebuilds from the asset; an uncached look is read in the background first and the renderer stays empty
  // until that read resets it again.
  void Reset();
  bool valid() const;
  // The widget that draws and animates (added beside this component when missing).
  engine::anim::SkeletonAnimation* skeletonAnimation();

  // Every slot's colour; only a valid renderer has slots.
  void SetMaskColor(const engine::anim::Color& color);
  // The skeleton widget's own alpha: multiplied into every attachment it draws, the alpha that skeleton alpha
  // tweens animate, and kept across rebuilds (slot colours return to the setup pose on each one).
  float alpha() const;
  void SetAlpha(float value);

  void Awake() override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

  // The key of a background read: object name + replacement string.
  std::string LoadKey() const;
};

class SkeletonAnimationColor final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(SkeletonAnimationColor)

 public:
  bool allChangeColor = false;
  engine::anim::Color allColor;
  std::vector<std::string> slotNames;
  std::vector<engine::anim::Color> slotColors;
  std::map<std::string, engine::anim::Color, std::less<>> slots;

  void Init();
  void SetColor(const engine::anim::Color& color);
  void Recovery();

  void Start() override { Init(); }
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

 private:
  SkeletonRenderer* Find();
  void ApplySlots(SkeletonRenderer& renderer);
  engine::Handle<SkeletonRenderer> mSkeletonAnimation;
};

// Registers the renderer and the colour component (with SetColor, Recovery, Init and Reset by name).
void RegisterSkeletonClasses();

}  // namespace boot
