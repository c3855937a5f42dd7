// The floating numbers of the field: OneHurtNumber (losses, stacked per fighter), HealNumberPopup, OneBattleStatBar
// (a running total) and BattleDigitReel (a rolling digit), all drawn from atlas digits and self-destroying.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "ui/PanelInstance.h"

namespace game::battle::scene {

inline constexpr float kNumberLifeSeconds = 2;
inline constexpr float kNumberStackStep = 20;
inline constexpr size_t kMaxNumberDigits = 10;

// The digit sprite names of |amount| with a style prefix ("hurt", "Crit", "heal" or "" for the bare digits).
std::vector<std::string> DigitSprites(int64_t amount, std::string_view prefix);
// Scale and place of the tag grid for 1 to 3 tags shown.
struct TagGridLayout {
  float scale = 1;
  float x = 0, y = 0;
};
TagGridLayout TagLayout(int tags);
// The reel's sprite order for a digit: digit+1 .. 9, then 0 .. digit.
std::vector<int> ReelOrder(int digit);

class OneHurtNumber : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneHurtNumber";
  static void Register();
  static constexpr size_t kDigitGrid = 0, kTagGrid = 1;

  void SetData(int64_t amount, bool crit, bool tag1, bool tag2, bool crit2, const core::Value& stack);
  void OnPanelRemove();

 private:
  core::Value stack_;
};

class HealNumberPopup : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "HealNumberPopup";
  static void Register();
  static constexpr size_t kDigitGrid = 0;
  void SetData(int64_t amount);
};

class OneBattleStatBar : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneBattleStatBar";
  static void Register();
  static constexpr size_t kDigitGrid = 0, kCaptionSprite = 0;
  void SetData(int64_t amount, bool red, bool heal);
  int64_t total() const { return total_; }
  bool redStyle() const { return redStyle_; }

 private:
  int64_t total_ = 0;
  bool redStyle_ = false;
  bool healStyle_ = false;
};

class BattleDigitReel : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "BattleDigitReel";
  static void Register();
  void SetData(int digit, bool crit, bool heal, float duration);
  void ShowDigitSprite(const core::Value& sprite);
  void OnEndTweenPosition(const core::Value& tween);
  const std::vector<int>& reelOrder() const { return reelOrder_; }

 private:
  std::vector<int> reelOrder_;
};

// The name of a buff that took hold, over its fighter; and an item dropped by a fallen enemy.
class OneBuffNamePopup : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneBuffNamePopup";
  static constexpr size_t kNameLabel = 0;
  static void Register();
  void SetData(const std::string& name);
};

class OneBattleDropItem : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneBattleDropItem";
  static constexpr float kLifeSeconds = 1.5f;
  static void Register();
  void SetData(int64_t itemId);
  int64_t itemId() const { return itemId_; }

 private:
  int64_t itemId_ = 0;
};

}  // namespace game::battle::scene
