// The skill cut-ins and the staged combination effect: PanelSpecialSkillCutIn (the ultimate's full picture),
// PanelComboSkillCutIn (two or three heads), OneHeTiSkillEffect (casters and targets moved into the effect's
// slots and back), HeTiEffectCasters (the effect template's script that carries the casters) and
// ActorAttachmentToggle (a model's bone decorations hidden while it draws one material).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "ui/PanelInstance.h"

namespace game::battle::scene {

// The background sprite of the ultimate cut-in for ST_Char Type; empty keeps the template's.
std::string_view CutInBackground(int type);

class PanelSpecialSkillCutIn : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelSpecialSkillCutIn";
  static constexpr size_t kNameLabel = 0, kNameShadowLabel = 1, kPictureTexture = 0;
  static constexpr size_t kSweepSprite = 0, kSweepLowSprite = 1;
  static void Register();
  void SetData(int64_t skillId, const std::string& picture, bool mirrored, int64_t generalId);
};

class PanelComboSkillCutIn : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelComboSkillCutIn";
  static constexpr size_t kNameLabel = 0, kLeftTexture = 0, kRightTexture = 1, kMiddleTexture = 2;
  static void Register();
  void OnPanelInit();
  void SetData(int64_t left, int64_t right, int64_t middle);
};

class OneHeTiSkillEffect : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneHeTiSkillEffect";
  static constexpr size_t kStageObject = 0;
  static void Register();
  static constexpr std::string_view kEffectPrefix = "HetiEffect";
  void SetData(const core::Value& casters, const std::string& comboSkillId, const core::Value& targets, bool ownSide);
  void StartComboSkill();
  void EndComboSkill(const core::Value& parent);

 private:
  core::Value casters_, targets_;
  std::string comboSkillId_;
  bool ownSide_ = true;
  engine::Handle<engine::GameObject> effect_;
};

// The script of a combination skill's effect template: each casting general rides the effect's animation on an
// anchor of its own (game objects 0, 1, 2 in casting order), until OneHeTiSkillEffect.EndComboSkill takes it home.
class HeTiEffectCasters : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "HeTiEffectCasters";
  static void Register();
  void AttachCaster(const core::Value& caster, bool ownSide);

 private:
  size_t attached_ = 0;
};

// A component on fighter models (not a panel): the bone followers below hide while the model's skeleton draws with
// one material and show again when it draws with more, unless forced hidden.
class ActorAttachmentToggle final : public engine::Component {
  QO_COMPONENT(ActorAttachmentToggle)

 public:
  static void Register();

  void OnPanelInit() { started_ = true; }
  void OnPanelTick();
  void Awake() override { OnPanelInit(); }
  void Update() override { OnPanelTick(); }
  void SetAttachmentsShown(bool shown);
  void ReleaseForcedHide() { forcedHidden_ = false; }

 private:
  // Every bone follower below the object, hidden ones included.
  std::vector<engine::GameObject*> Followers() const;
  void SetFollowersActive(bool active);
  engine::Handle<engine::anim::SkeletonAnimation> skeleton_;  // the first one below, once found
  bool started_ = false;
  bool forcedHidden_ = false;
  int lastMaterialCount_ = 0;
};

}  // namespace game::battle::scene
