// OneComboSkillButton: the floating combination-skill button over a fighter whose energy is full; a tap, or its
// drift down to the trigger line, casts the skill.
#pragma once

#include <string_view>

#include "core/Value.h"
#include "ui/PanelInstance.h"

namespace net {
class DynNetObject;
}

namespace game::battle::scene {

class OneComboSkillButton : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneComboSkillButton";
  static void Register();

  static constexpr size_t kFace = 0;         // the moving button face
  static constexpr float kTriggerLine = 80;  // the face's local y at which the skill fires by itself
  static constexpr float kCheckSeconds = 0.2f;
  static constexpr int kGuideComboStep = 16;  // the guide's step that waits for a combination skill

  void OnPanelInit();
  void OnPanelShow();
  void OnPanelTick(float dt);
  void OnPanelClick() { UseComboSkill(); }
  void UseComboSkill();
  bool AreComboPartnersAlive();
  void Delete();
  void OnTweenEnd();
  void OnPanelRemove();

  bool deleted() const { return deleted_; }
  bool stopped() const { return stopped_; }

 private:
  static bool GuideWaitsForTheTap();
  net::DynNetObject* Record() const;
  engine::GameObject* LoadBurst();
  void DestroyLater();

  float tickTime_ = 0;
  bool deleted_ = false;
  bool stopped_ = false;
  bool gone_ = false;
};

}  // namespace game::battle::scene
