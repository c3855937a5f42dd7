// OneBattlePartnerIcon: one own general's icon in the HUD row (level, frame, stars, head, HP, rage and combination
// bars, ready and used effects); a tap on a ready icon casts the general's ultimate.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "ui/PanelInstance.h"

namespace net {
class DynNetObject;
}

namespace game::battle::scene {

// Names the HUD shares with the scene and the typed store.
namespace hud {
inline constexpr const char* kRecord = "record";
inline constexpr const char* kAllIcons = "allIcons";
inline constexpr const char* kSavedRage = "savedRage";
inline constexpr const char* kSavedComboEnergy = "savedComboEnergy";
inline constexpr const char* kOwner = "owner";
// Global ints and objects.
inline constexpr const char* kBattleType = "curBattleType";
inline constexpr const char* kGuideActive = "guideActive";
inline constexpr const char* kGuideStep = "guideStep";
inline constexpr const char* kCurrentComboCaster = "currentComboCaster";
inline constexpr const char* kBattleId = "battleId";
// Fight types.
inline constexpr int kTypeNoManualSkills = 2;
inline constexpr int kTypeClientStage = 255;
// The engine panel and the guide.
inline constexpr std::string_view kBattleServerPanel = "BattleServer";
// Effects and sounds.
inline constexpr std::string_view kReadyEffect = "UIEffect_RpMax";
inline constexpr std::string_view kUsedEffect = "UIEffect_BiShaUsed";
inline constexpr std::string_view kComboFullEffect = "OneBattlePartnerIconHetiEffect.P";
inline constexpr std::string_view kCastSound = "St_dianjibisha";
inline constexpr std::string_view kComboSound = "St_heti";
inline constexpr std::string_view kComboFormedSound = "St_hetixingcheng";
inline constexpr std::string_view kComboGlowKey = "MSG_HETI_BUTTON_GLOW";
inline constexpr std::string_view kComboFrameKey = "MSG_HETI_BUTTON_FRAME";
inline constexpr std::string_view kComboBurstKey = "MSG_HETI_BUTTON_BURST";
}  // namespace hud

// Whether the general's combination skill can be formed by the own line-up (ST_Char partnersHeTi: the first entry
// is not a partner; an entry of 10000 or more names two alternatives, first x 10000 + second).
bool ComboPartnersPresent(const std::vector<int32_t>& partnersHeTi, const std::vector<int32_t>& ownIds);
// The x of the level digit grid for a level of `digits` digits.
inline float LevelGridX(size_t digits) {
  return 24.0f + 6.0f * (3.0f - static_cast<float>(digits));
}

class OneBattlePartnerIcon : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneBattlePartnerIcon";
  static void Register();

  // Widget roles.
  static constexpr size_t kStarGrid = 0, kHighStarGrid = 1, kLevelGrid = 2;
  static constexpr size_t kHpBar = 0, kRageBar = 1, kFrameRow = 2, kEffectAnchor = 3, kComboBar = 5,
                          kComboEffectAnchor = 6;
  static constexpr size_t kHpLabel = 0, kRageLabel = 1;
  static constexpr size_t kHeadTexture = 0;
  static constexpr size_t kFrameSprite = 0, kInnerFrameSprite = 5, kTypeSprite = 4, kComboMarkSprite = 8;
  static constexpr size_t kDiamondSprites[] = {1, 2, 3, 6, 7};

  void OnPanelInit();
  void SetPartner(const core::Value& record, const core::Value& ownTeam);
  void RefreshCombinationMark(int32_t generalId, const std::vector<int32_t>& ownIds);
  void OnHpChanged(int64_t change);
  void ChangeRage(int64_t change);
  void ChangeComboEnergy(int64_t change);
  void OnRevived();
  bool AreComboPartnersAlive() const;
  void CastUltimate();
  void MarkUltimateUsed();
  void ShowComboTip();
  void HideComboTip();
  void SetHeadTint(float r, float g, float b, bool grey);
  void OnPanelClick() { CastUltimate(); }
  void OnPanelPress(bool pressed) { pressed ? ShowComboTip() : HideComboTip(); }

  bool ultimateReady() const { return ultimateReady_; }
  engine::GameObject* readyEffect() const { return readyEffect_.Get(); }
  engine::GameObject* usedEffect() const { return usedEffect_.Get(); }
  const std::vector<int32_t>& ownGeneralIds() const { return ownGeneralIds_; }

 private:
  net::DynNetObject* Record() const;
  void LoadHead(bool grey);
  void TweenBar(size_t index, float target, float delay, float duration);
  void UseUltimateLook();
  void CallAllIcons(std::string_view member);
  void ComboTip(bool shown);

  std::vector<int32_t> ownGeneralIds_;
  int32_t generalId_ = 0;
  engine::Handle<engine::GameObject> readyEffect_;
  engine::Handle<engine::GameObject> usedEffect_;
  bool ultimateReady_ = false;
};

}  // namespace game::battle::scene
