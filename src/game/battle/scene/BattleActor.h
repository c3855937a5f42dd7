// BattleActor: the fighter on the battlefield, a native panel class driven by member calls from the playback:
// its model and animation kinds, places and walks, ground bar (HP, energy, shield), numbers, buffs and falls.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "ui/PanelInstance.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace net {
class DynNetObject;
}

namespace game::battle::scene {

// Animation kinds of SetCurAniType.
namespace aniKind {
inline constexpr int kIdle = 1, kIdleSecond = 2, kIdleThird = -1, kSkillA = 3, kHurt = 4, kAttack = 5, kMove = 6,
                     kDead = 7, kSkillC = 8, kSkillB = 9, kToThirdStage = 11, kToSecondStage = 12, kLying = 13;
}

// Template and message names the fighter loads.
inline constexpr std::string_view kFallbackModel = "mob_027_a.P";
inline constexpr std::string_view kMoveDustKey = "MSG_BATTLE_MOVE_DUST";      // the walk dust effect's file name
inline constexpr std::string_view kLyingEffectKey = "MSG_BATTLE_LIE_EFFECT";  // the kind-13 effect's file name
inline constexpr std::string_view kHurtNumberTemplate = "OneHurtNumber";
inline constexpr std::string_view kHealNumberTemplate = "HealNumberPopup";
inline constexpr std::string_view kValuePopupTemplate = "OneBattleStatBar";
inline constexpr std::string_view kBuffNameTemplate = "OneBuffNamePopup";
inline constexpr std::string_view kDropItemTemplate = "OneBattleDropItem";
inline constexpr std::string_view kComboMarkTemplate = "OneComboSkillButton";

// Places of the field: 17 slots, indexed by slot; a point (x, y) stands on the field at (x, y, 5y).
engine::Vector3 ToFieldPoint(float x, float y);
// The slot of a position (21-26 use the slots of 11-16); 0 for an invalid position.
int SlotOf(int position);
bool IsValidPosition(int position);
engine::Vector3 HomePlace(int slot);
engine::Vector3 EntryPlace(int slot);
engine::Vector3 WaveExitPlace(int slot);
// 1 at or below -61, 0.85 at or above 96, linear between.
float DepthScale(float y);
// The colour table's index for a quality grade, and the colour (RGB 0..1, alpha 1).
int QualityColorIndex(int quality);
std::array<float, 4> GetQualityColor(int quality);

// What a packed hurt code asks for.
struct HurtCode {
  bool knockDown = false;
  bool knockUp = false;
  float riseAfter = 0;  // seconds before a knocked-down fighter gets up; 0: stays down
  float height = 0;     // knock-up height
};
HurtCode ParseHurtCode(int64_t code);

// Model names from ST_Char: the base look and the full choice with weapon looks and quality suffixes.
struct ModelInputs {
  std::string modle;      // ST_Char modle
  std::string testModle;  // ST_Char testModle
  int weaponType = 0;     // ST_Char weaponType
  bool owned = false;     // the player has the general
  int ownedQuality = 0;   // the player's record's quality
  int weaponLookLevel = 0;
};
std::string BaseModelName(std::string_view modle, int lookLevel, int variant);
std::string ModelName(const ModelInputs& inputs, int quality, int lookLevel, int variant);

class BattleActor : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "BattleActor";
  // Registers the class and its members by name.
  static void Register();

  // Template object roles.
  static constexpr size_t kModelHolder = 0, kBuffAnchor = 1, kGroundBar = 2, kHpFill = 3, kEffectAnchor = 4,
                          kLowHpMarker = 5, kEnergyFill = 6, kShieldFill = 7, kInfoBar = 8, kAttachAnchor = 9;
  static constexpr size_t kNameLabel = 0, kHiddenSprite = 1;

  // Static members.
  static std::string GetBaseModelName(int general, int lookLevel, int variant);
  static std::string GetModelName(int general, int quality, int lookLevel, int variant);

  void OnPanelClick() {}
  void OnPanelRemove();

  void Setup(const core::Value& record, int fightId);
  void PreloadModel(const core::Value& record);
  void ResetToRecord();
  void PlaceAtEntry(bool atStart);
  void WalkIn();
  void WalkOut();
  void StandInPlace();
  void DisableStagedHurt() { stagedHurtEnabled_ = false; }
  float MoveTo(engine::Vector3 place, float speed);
  float MoveHome(float duration);
  void MoveToSlot(int slot);
  void SetCurAniType(int kind);
  void PlayHurt(int64_t code);
  void ChangeHp(int64_t amount, bool b1, bool b2, bool b3, bool b4);
  int64_t ChangeShield(int64_t amount);
  void ChangeRage(int64_t amount);
  void ChangeComboEnergy(int64_t amount);
  void AddBuff(int64_t key, bool flip, float scale);
  void RemoveBuff(int64_t key);
  void ShowBuffName(int64_t buffId);
  void ShowNextBuffName();
  size_t pendingBuffNames() const { return pendingBuffNames_.size(); }
  static constexpr size_t kMaxPendingBuffNames = 8;
  void PlayEffect(const std::string& path, bool flip, float scale, float destroyTime);
  void DropItems(const core::Value& ids);
  void DropOneItem(int64_t id, int direction);
  void ShowInfoBar(bool show, const std::string& name, int64_t code);
  void FadeAlpha(float duration, float from, float to, bool withBar);
  void FadeModel(float duration, float from, float to);
  void SetCurSkill(int64_t skillId) { curSkillId_ = skillId; }
  void SetComboMark(bool remove);
  void CreateComboMark();
  void ClearComboMark();
  void ShowComboMark();
  void ShowComboGlow();
  void ResetBar();
  void LayBarOnGround();
  void SetFlipped(bool flipped);
  void FaceBySide();
  void FlipNameLabel();
  void ApplyDepthScale();
  void SetBuffIdleFlag(bool flag);
  void SetExtraIdleFlag(bool flag);
  void StoreAnimLength();
  void PulseScale(float factor);
  void PlayGrow(bool forward);
  void SetIgnoreTimeScale(bool ignore);
  void SetAnimSpeed(float speed);
  void ShowValuePopup(int64_t value, bool flag);
  bool UsesRelicLook(int64_t kind) const;
  void LoadRelicSkillLooks();
  void RefreshAttachments(bool remove);
  void StartBounce();
  void StopBounce();
  void OnAnimEnd();
  void OnWalkEnd();
  void OnEndJiFei();
  void OnHideDun();
  void OnMobScaleExEnd();
  void DestroySelf();

  // Read for tests and the effect routines.
  const std::string& hurtAniName() const { return hurtAniName_; }
  bool stagedHurt() const { return stagedHurt_; }
  bool bouncing() const { return bouncing_; }
  int64_t shield() const { return shield_; }
  engine::Vector3 moveTarget() const { return moveTarget_; }
  engine::anim::SkeletonAnimation* skeleton() const;
  std::string CurrentAnimation() const;
  const core::Value& hurtNumbers() const { return hurtNumbers_; }

 private:
  net::DynNetObject* Record() const;
  int Position() const;
  int Slot() const;
  engine::GameObject* Object(size_t index) const { return GameObjectAt(index); }
  void StoreFloat(const std::string& key, float value);
  void StorePoint(const std::string& key, engine::Vector3 point);
  ui::QoScirptBehaviour* Icon() const;
  void CallIcon(std::string_view member, std::vector<core::Value> args);
  void CallScene(std::string_view member, std::vector<core::Value> args);
  void Later(std::string_view member, std::vector<core::Value> args, float delay);
  void PlayOnce(const std::string& animation, bool endCall);
  void PlayLoop(const std::string& animation);
  float AnimationEnd(const std::string& animation) const;
  void TweenFill(size_t index, float target, float duration, bool clearFinish);
  engine::GameObject* NewNumber(std::string_view templateName, engine::Vector3 local);
  void SetIdleKind(int kind);
  // The idle kind the two idle flags make, playing it at once where the old idle kind was playing.
  void FollowIdleFlags();
  bool BuffNameDue() const;
  void ShowBuffNameNow(int64_t buffId);

  bool relicLooksLoaded_ = false;
  std::vector<int64_t> relicAniTypes_, relicSkillIds_;
  int64_t curSkillId_ = 0;
  std::string hurtAniName_ = "wound";
  bool stagedHurt_ = false;
  bool stagedHurtEnabled_ = true;
  bool bouncing_ = false;
  bool buffIdleFlag_ = false, extraIdleFlag_ = false;
  engine::Handle<engine::GameObject> model_;
  engine::Vector3 moveTarget_{};
  engine::Handle<engine::GameObject> comboMark_;
  engine::Handle<engine::GameObject> moveDust_;
  // Shared with this fighter's hurt numbers (a list holds one container), which add and remove themselves.
  core::Value hurtNumbers_ = core::Value::MakeList();
  float numberDepth_ = 0;
  int64_t shield_ = 0;
  double shieldMax_ = 0;
  double nextBuffNameTime_ = 0;  // real seconds
  std::deque<int64_t> pendingBuffNames_;
  std::map<int64_t, engine::Handle<engine::GameObject>> buffEffects_;
  bool growFromModel_ = false;
};

}  // namespace game::battle::scene
