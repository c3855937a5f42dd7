// The result pop-ups of server fights (PanelBattleResultSimple, PopupBattleResultSimple, PanelBossDamageResult,
// PanelBattleWinLose), the win display's general row OneBattlePartnerWin, and PanelScoreGradeResult.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "ui/PanelInstance.h"

namespace game::battle::scene {

// Result record fields and the scene's close members.
namespace result {
inline constexpr const char* kLost = keys::kIsLose;  // the scene's result record
// A numeric key the record lacks reads as 0 and a missing list as empty, so a partial record still
// fills its pop-up.
inline constexpr const char* kResultCount = "resultCount";
inline constexpr const char* kRatioValue = "ratioValue";
inline constexpr const char* kRatioBase = "ratioBase";
inline constexpr const char* kRewardItemIds = "rewardItemIds";
inline constexpr const char* kRewardItemCounts = "rewardItemCounts";
inline constexpr const char* kDamageDealt = "damageDealt";
inline constexpr const char* kEnemyTotalHp = "enemyTotalHp";
inline constexpr const char* kResultValue = "resultValue";
inline constexpr std::string_view kWinSound = sound::kVictory;
inline constexpr std::string_view kLoseSound = sound::kDefeat;
inline constexpr std::string_view kRewardCell = "RewardItemCell";
inline constexpr std::string_view kChestEffectKey = "MSG_SCORE_CHEST_EFFECT";
}  // namespace result

// "12.34%" for a share of damage: damage x 100 / hp clamped to 0..100, a zero hp read as 1.
std::string DamagePercentText(int64_t damage, int64_t enemyHp);
// Label 1 of the boss result: the damage as is without a reduction, else thousands (capped).
std::string BossDamageText(int64_t damage, int64_t reduction);
// ratioValue / ratioBase x 100 with two decimals and "%"; a zero base shows "0.00%".
std::string RatioText(double value, double base);
// The grade letter, and how many letters show (1 to 3), of a mini-game score.
struct ScoreGrade {
  // Also used as the grade sprite's name, so the atlas needs a sprite for each letter.
  std::string letter;
  int letters = 1;
};
ScoreGrade GradeOf(int64_t score);

// Base of the pop-ups that are filled from a result record. Showing one stops the music, SetData
// fills the labels or rewards, and a click asks the scene to run the member named by
// CloseMember(). A subclass supplies SetData, its close member and, if it plays no sound in
// SetData, PlaysWinOnShow().
class BattleResultPopup : public ui::PanelBase {
 public:
  void OnPanelInit();
  void OnPanelShow();
  void OnPanelClick();
  // False until PlayResultSound has run, and it stays false for a pop-up that does not call it,
  // such as PanelBossDamageResult.
  bool lost() const { return lost_; }

 protected:
  void PlayResultSound(bool lost);
  // The scene is called by this string, so a wrong name is not caught at compile time.
  virtual std::string_view CloseMember() const = 0;
  // Return true only when SetData does not call PlayResultSound, or the pop-up would sound twice.
  virtual bool PlaysWinOnShow() const { return false; }
  bool lost_ = false;
};

class PanelBattleResultSimple : public BattleResultPopup {
 public:
  static constexpr std::string_view kClassName = "PanelBattleResultSimple";
  // Positions in the panel's label list, so they have to follow the template's order.
  static constexpr size_t kCountLabel = 0, kRatioLabel = 1;
  static void Register();
  void SetData(const core::Value& result);

 protected:
  std::string_view CloseMember() const override { return "CloseSimpleResultPanel"; }
};

class PopupBattleResultSimple : public BattleResultPopup {
 public:
  static constexpr std::string_view kClassName = "PopupBattleResultSimple";
  static constexpr size_t kRewardGrid = 0;
  static void Register();
  void SetData(const core::Value& result);
  void AddNextRewardCell();
  // Counts the distinct ids still waiting for a cell; it falls by one with each AddNextRewardCell.
  size_t pendingCells() const { return rewards_.size(); }

 protected:
  std::string_view CloseMember() const override { return "CloseSimpleResultPopup"; }

 private:
  // Item id to count, for the cells not built yet.
  std::map<int64_t, int64_t> rewards_;
  // The same ids in the order the record gave them, which the map loses by sorting on the id.
  std::vector<int64_t> order_;
};

// The robbery's result: the simple result with its own close.
class PanelKind9Result : public PopupBattleResultSimple {
 public:
  // Hides the base's name, so Register() enters this class under its own.
  static constexpr std::string_view kClassName = "PanelKind9Result";
  static void Register();

 protected:
  std::string_view CloseMember() const override { return "CloseKind9Result"; }
};

class PanelBossDamageResult : public BattleResultPopup {
 public:
  static constexpr std::string_view kClassName = "PanelBossDamageResult";
  static constexpr size_t kShareLabel = 0, kTotalLabel = 1;
  static void Register();
  void SetData(const core::Value& result);

 protected:
  std::string_view CloseMember() const override { return "CloseBossDamageResult"; }
  bool PlaysWinOnShow() const override { return true; }
};

class PanelBattleWinLose : public BattleResultPopup {
 public:
  static constexpr std::string_view kClassName = "PanelBattleWinLose";
  static constexpr size_t kValueLabel = 0;
  static void Register();
  void SetData(const core::Value& result);

 protected:
  std::string_view CloseMember() const override { return "CloseWinLoseResult"; }
};

// One partner's row, filled through two independent calls: SetPartner for the portrait, level,
// frame and stars, SetExpText for the text line. It is no BattleResultPopup, as it has no sound
// and no close.
class OneBattlePartnerWin : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneBattlePartnerWin";
  static constexpr size_t kBackgroundSprite = 0, kFrameSprite = 1, kExpBadgeSprite = 5;
  // Index 5 is skipped because it is the EXP badge.
  static constexpr size_t kDiamondSprites[] = {2, 3, 4, 6, 7};
  static constexpr size_t kTextLabel = 0, kHeadTexture = 0;
  // The object list runs without a gap: the diamond row at 0, the stars at 1 to 7 and the digits
  // at 8. A larger kStarCount would run into the digits.
  static constexpr size_t kDiamondRowObject = 0, kFirstStarObject = 1, kStarCount = 7, kLevelDigitsObject = 8;
  static void Register();
  void OnPanelInit();
  void SetExpText(const std::string& text, int64_t experience);
  void SetPartner(const core::Value& record);
};

// Takes its values as separate arguments, not as a record, and closes itself without going through
// the scene.
class PanelScoreGradeResult : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelScoreGradeResult";
  // The chest boxes take sprites 1 to 3, which is why the extra grade letters start at 4.
  static constexpr size_t kGradeSprite = 0, kFirstChestBoxSprite = 1, kSecondGradeSprite = 4, kThirdGradeSprite = 5;
  // kChestCount bounds the chest objects, the box sprites and the arrays of reward lists in
  // SetData, so all of them have to change together.
  static constexpr size_t kScoreLabel = 0, kMoneyLabel = 1, kFirstChestObject = 0, kChestCount = 3;
  static void Register();
  void SetData(int64_t score, int64_t chests, int64_t money, const core::Value& ids1, const core::Value& counts1,
               const core::Value& ids2, const core::Value& counts2, const core::Value& ids3,
               const core::Value& counts3);
  // Called by name when the opening tween ends, so the name has to match the one given to
  // AddOnFinished.
  void OnOpenTweenFinished() { closable_ = true; }
  void Close();

 private:
  // Starts false, so Close() does nothing before SetData, and it is not reset once true.
  bool closable_ = false;
};

}  // namespace game::battle::scene
