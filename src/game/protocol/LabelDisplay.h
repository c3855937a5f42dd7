// Display members of ProcessNetwork for labels and titles: item quality colours and colour tags, item grade
// names, aptitude sprites, tournament titles before names and as labels or sprites, and item counts.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace game::protocol {

class ProcessNetwork;

// The step text of a quality within its band ("", "+ 1", …).
std::string QualityStepText(int quality);
// The band number of a quality, 1 (green) to 5 (red); 0 outside them.
int QualityBandNumber(int quality);
// The band's localised name (message kQualityNamePrefix + band, 0 for none) with the step text for its {0}.
inline constexpr std::string_view kQualityNamePrefix = "MSG_QUALITY_NAME_";
std::string QualityName(const std::function<std::string(std::string_view)>& msg, int quality);
engine::ui::Color ItemQualityColor(int itemQuality);
// The markup tag of an item quality for coloured names (its own table: quality 5 shares quality 3's tag).
std::string ItemQualityTag(int itemQuality);
std::string ColoredItemName(const std::string& name, int itemQuality);
const char* AptitudeSpriteName(int zizhi);

// Titles: the hundred-millions digit 1 to 3 of a title value.
int TitleOf(int64_t value);
std::string GetNameWithTitle(int64_t value, const std::string& name,
                             const std::function<std::string(std::string_view)>& msg);
engine::Vector3 GetTitleSpriteScale(int title);
void SetTitleSprite(int title, engine::ui::UISprite* sprite);
void SetTitleLabels(int title, engine::ui::UILabel* titleLabel, engine::ui::UILabel* tipLabel,
                    const std::function<std::string(std::string_view)>& msg);

void RegisterLabelDisplay(ProcessNetwork& processNetwork);

}  // namespace game::protocol
