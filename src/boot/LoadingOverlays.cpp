// The small loading screens' rules.
#include "boot/LoadingOverlays.h"

#include <algorithm>
#include <cstdio>

#include "core/Logger.h"

namespace boot {

// Tracks progress for the loading overlay and the battle bar, picks backgrounds that differ from
// the last one, and builds the download text and duel rows. PanelKTLoading keeps its state in
// statics, so the whole process shares one overlay: ShowLoading restarts it, setLoadingStepIn
// raises the limit, and Tick moves the step after that limit until the overlay hides. Each battle
// Bar holds its own state and splits the work the same way between AddProgress and Tick.
// Randomness comes in from the caller.
float PanelKTLoading::loadingStep = 0;
float PanelKTLoading::loadingStepLimit = 0;
float PanelKTLoading::speed = 1;
int32_t PanelKTLoading::lastRandomIndex = -1;
bool PanelKTLoading::shown = false;

namespace {
float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Bounded redraws: a random source that keeps repeating one value cannot hang the frame.
constexpr int kMaxDraws = 100;
}  // namespace

// Unlike ShowLoading, this also forgets the last background, so the next pick may be any index.
void PanelKTLoading::ResetClassState() {
  loadingStep = 0;
  loadingStepLimit = 0;
  speed = 1;
  lastRandomIndex = -1;
  shown = false;
}

void PanelKTLoading::ShowLoading() {
  loadingStep = 0;
  loadingStepLimit = 0;
  speed = 1;
  shown = true;
}

void PanelKTLoading::setLoadingStepIn(float value) {
  // Capped at 1 so the bar never aims past full: 0.7 raised by 0.5 gives 1.
  loadingStepLimit = std::min(loadingStepLimit + value, 1.0f);
}

std::string PanelKTLoading::strPercent() {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f/%.2f", static_cast<double>(loadingStep),
                static_cast<double>(loadingStepLimit));
  return text;
}

bool PanelKTLoading::Tick(float dt) {
  if (!shown) return false;
  // Each tick closes a fraction of the remaining gap, so the step only creeps up on the limit;
  // hiding at 0.99 avoids waiting for an exact 1. With speed 1 and limit 1, ticks of 0.05 give
  // 0.05, then 0.0975.
  if (loadingStep <= loadingStepLimit) {
    // Cutting dt to 0.05 keeps one long frame from making the bar leap.
    float t = Clamp01(std::min(dt, 0.05f) * speed);
    loadingStep = loadingStep + (loadingStepLimit - loadingStep) * t;
    if (loadingStep < 0.99f) return false;
  }
  shown = false;
  loadingStep = 0;
  loadingStepLimit = 0;
  return true;
}

int32_t PanelKTLoading::PickBackground(const std::function<int32_t(int32_t)>& random) {
  int32_t index = random(kBackgroundCount);
  for (int i = 0; i < kMaxDraws && index == lastRandomIndex; ++i) index = random(kBackgroundCount);
  // Reached with a repeat only when the draws ran out; stepping on with wrap-around still changes
  // the picture, so 4 becomes 0.
  if (index == lastRandomIndex) index = (index + 1) % kBackgroundCount;
  lastRandomIndex = index;
  return index;
}

std::string FloatText(float value) {
  char text[32];
  // This format drops trailing zeros and, from 10000000 up, switches to exponent form such as
  // 1e+07.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

std::string DownloadConfirmText(std::string_view format, float mib) {
  std::string text(format);
  std::string size = FloatText(mib);
  // Replaces each placeholder, resuming behind the inserted text.
  for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + size.size())) {
    text.replace(at, 3, size);
  }
  return text;
}

namespace battle_loading {

std::vector<int32_t> Candidates(int32_t vipLevel, int32_t loadingBits) {
  std::vector<int32_t> list;
  // A set bit removes a background: loadingBits 2 has bit 1 set, so number 2 is left out.
  auto clear = [&](int bit) { return (loadingBits & (1 << bit)) == 0; };
  if (vipLevel == 0) list.push_back(1);
  if (clear(1)) list.push_back(2);
  if (clear(2)) list.push_back(3);
  if (clear(6)) list.push_back(4);
  if (vipLevel <= 11) list.push_back(7);
  for (int32_t n : {5, 6, 8, 9, 10, 11}) list.push_back(n);
  if (vipLevel == 12 || vipLevel == 13) list.push_back(12);
  if (vipLevel >= 14 && vipLevel <= 18) list.push_back(13);
  return list;
}

int32_t PickBackground(int32_t vipLevel, int32_t loadingBits, int32_t last,
                       const std::function<int32_t(int32_t)>& random) {
  auto list = Candidates(vipLevel, loadingBits);
  // Starting from last makes the loop draw at least once.
  int32_t pick = last;
  for (int i = 0; i < kMaxDraws && pick == last; ++i) {
    // The clamp keeps an out-of-range draw from indexing outside the list.
    int32_t index = std::clamp(random(static_cast<int32_t>(list.size())), 0, static_cast<int32_t>(list.size()) - 1);
    pick = list[static_cast<size_t>(index)];
  }
  if (pick == last) pick = list[0] == last ? list[1] : list[0];  // six candidates always exist
  return pick;
}

void Bar::AddProgress(float amount) {
  targetProgress = std::min(1.0f, targetProgress + amount);
}

bool Bar::Tick(float dt, bool reconnecting, bool stageScreen, std::string* label) {
  if (dt <= 0.00001f) return false;
  if (reconnecting && battleType != kClientStage) {
    shownProgress = 0;
    targetProgress = 0;
    return false;
  }
  // Written before the move below, so the label shows the previous tick's progress, truncated:
  // 0.456 reads 45%.
  if (label) *label = std::to_string(static_cast<int32_t>(shownProgress * 100)) + "%";
  if (shownProgress <= targetProgress) {
    float t = dt < 0.4f ? dt * 4 : 0.4f;
    shownProgress = shownProgress + (targetProgress - shownProgress) * Clamp01(t);
  }
  if (!stageScreen) return false;
  return shownProgress >= 0.98f || shownProgress > targetProgress;
}

std::vector<HeadRow> DuelHeads(const core::Value& table, std::string_view side) {
  std::vector<HeadRow> rows;
  if (!table.IsMap()) return rows;
  auto list = [&](std::string_view suffix) -> const core::Value* {
    const core::Value* value = table.AsMap().Get(std::string(side) + std::string(suffix));
    return value && value->IsList() ? value : nullptr;
  };
  auto at = [](const core::Value* values, size_t i) -> int32_t {
    if (!values || i >= values->AsList().size()) return 0;
    return values->AsList()[i].ToInt32().value_or(0);
  };
  const core::Value* ids = list("PartnerIds");
  if (!ids) return rows;
  const core::Value* levels = list("PartnerLvs");
  const core::Value* stars = list("PartnerShengXings");
  const core::Value* ranks = list("PartnerShengPins");
  bool short_ = false;
  for (size_t i = 0; i < ids->AsList().size(); ++i) {
    // The ids alone set the row count; a shorter or absent parallel list only raises this flag, so
    // one warning covers the whole side.
    for (const core::Value* other : {levels, stars, ranks}) short_ |= !other || i >= other->AsList().size();
    rows.push_back({at(ids, i), at(levels, i), at(stars, i), at(ranks, i)});
  }
  if (short_) core::Logger::LogWarning("battle loading: the " + std::string(side) + " lists are shorter than its ids");
  return rows;
}

}  // namespace battle_loading

}  // namespace boot
