// The small loading screens' rules: the progress overlay `PanelKTLoading` and its level gate, the download
// confirmation's text, and the battle loading screens (`PanelBattleLoading`, `PanelBattleLoadingPvp`): background
// choice, bar movement and the duel screen's head rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "game/rules/ContentKeys.h"

namespace boot {

class PanelKTLoading {
 public:
  static constexpr int32_t kBackgroundCount = game::rules::OverlayImage::kBackgroundCount;  // "LoginBg" 0..4 of "Login"
  static float loadingStep;
  static float loadingStepLimit;
  static float speed;
  static int32_t lastRandomIndex;
  static bool shown;

  static void ShowLoading();
  static void HideLoading() { shown = false; }
  static void setLoadingStepIn(float value);
  static std::string strPercent();
  // One frame; true when the overlay hid itself (the bar reached 0.99 or stood above the limit).
  static bool Tick(float dt);
  // A new background index differing from the last one (draws from `random`, 0..count-1).
  static int32_t PickBackground(const std::function<int32_t(int32_t)>& random);
  static void ResetClassState();
};

// The level gate of the overlay's button.
inline bool ShowLoadingAllowed(bool hasAccount, int32_t level, uint8_t lv) {
  return hasAccount && level >= lv;
}

// The download confirmation's question: the localised format with the size (MiB) as "{0}".
std::string DownloadConfirmText(std::string_view format, float mib);
// A float in the short default form ("12.5", "50").
std::string FloatText(float value);

namespace battle_loading {

inline constexpr int32_t kClientStage = 255;
// The backgrounds "LoadingBg" 1..kLastBackground of the "Loading" pictures the candidates name.
inline constexpr int32_t kLastBackground = game::rules::LoadingImage::kBattleBackgroundCount;
// The background candidates for the account's VIP level and loading bits, in order.
std::vector<int32_t> Candidates(int32_t vipLevel, int32_t loadingBits);
// Draws a candidate until it differs from `last`.
int32_t PickBackground(int32_t vipLevel, int32_t loadingBits, int32_t last,
                       const std::function<int32_t(int32_t)>& random);

struct Bar {
  float shownProgress = 0;
  float targetProgress = 0;
  int32_t battleType = kClientStage;
  void AddProgress(float amount);
  // One tick; true when the stage screen hides itself. `label` gets the percentage.
  bool Tick(float dt, bool reconnecting, bool stageScreen, std::string* label);
};

// One head row of the duel screen.
struct HeadRow {
  int32_t id = 0, level = 0, star = 0, rank = 0;
  bool operator==(const HeadRow&) const = default;
};
// The rows of one side ("self" or "target") of reply 3120; entries missing from the parallel lists read 0,
// and a table without the id list gives no rows.
std::vector<HeadRow> DuelHeads(const core::Value& table, std::string_view side);

}  // namespace battle_loading

}  // namespace boot
