// RenderTextureRoot: the pool of 24 numbered render-texture rigs that show models inside the UI, and the one
// particle rig; LoadEffect: a holder that loads a named effect under its object while it is enabled.
#pragma once

#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Template.h"

namespace boot {

class RenderTextureRoot final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(RenderTextureRoot)

 public:
  static constexpr int maxCount = 24;
  static constexpr int kParticleIndex = 255;
  static constexpr std::string_view kTemplatePrefix = "Static/RenderTextureRoot/RenderTextureRoot";
  static constexpr float kRigScale = 0.003125f;  // 1/320

  // The anchor under which the shown object is placed (set in the rig template).
  engine::Handle<engine::GameObject> go;
  engine::Handle<engine::GameObject> mParent;
  int mIndex = 0;

  static std::map<int, int> alls;
  static bool showingParticle;

  // The rig number 1..24 showing `shown` for the UI object `display`; 0 (logged) when none can be made.
  static int NewInstance(engine::GameObject* display, engine::GameObject* shown);
  // 1 when the particle rig took the effect; 0 when it is in use or cannot be made.
  static int NewInstanceParticle(engine::GameObject* display, engine::GameObject* effect);
  // The lowest free number, reserved; 0 when all are in use.
  static int GetFreeIndex();
  static void Reset();
  void SetData(engine::GameObject* display, int index);

  // A rig whose UI object is gone frees its number and destroys itself.
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;

 private:
  static RenderTextureRoot* MakeRig(std::string_view templatePath, engine::Vector3 position, engine::GameObject* shown);
};

class LoadEffect final : public engine::Component, public engine::ui::TemplateFieldReceiver {
  QO_COMPONENT(LoadEffect)

 public:
  std::string effectName;
  engine::Vector3 effectPos;
  float effectScale = 1;
  float effectDestroyTime = 0;
  bool effectFlip = false;
  bool effectDestroyAfterDisable = false;
  engine::Handle<engine::GameObject> goEffect;

  void ChangeEffectScale(engine::Vector3 scale);

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  core::Status SetTemplateField(std::string_view field, const core::Value& value,
                                engine::ui::TemplateContext& context) override;
};

// Registers OneDynamicTexture, OneCommonBG, RenderTextureRoot and LoadEffect with their members by name.
void RegisterDisplayClasses();

}  // namespace boot
