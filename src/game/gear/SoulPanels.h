// What the martial-soul panels share: the general shown, its beast levels and skills, the table cells the soul
// rules read, the books' texts and quality colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Types.h"
#include "game/rules/SoulRules.h"
#include "net/DynNetObject.h"

namespace engine::ui {
class UITexture;
}

namespace game::gear::souls {

// The general of `selectedPartnerId` (null when the store lacks it) and its id.
net::DynNetObject* ShownGeneral();
int32_t ShownGeneralId();
std::array<int32_t, rules::soul::kBeasts> BeastLevels(const net::DynNetObject* general);
int32_t SkillOf(const net::DynNetObject* general, int32_t slot);
// The account's material stock of a beast.
int32_t Stock(int32_t beast);
// ST_WuHun's cell of a level; the general's ST_Char int column.
int32_t WuHunCell(int32_t level, std::string_view column);
rules::soul::BeastValues BeastValuesOf(int32_t generalId, int32_t beast, int32_t level);
// A book's ST_Item text and int columns, its held count and its quality colour: quality 4 purple, 3 brown, any
// other gold.
std::string BookText(int32_t id, std::string_view column);
int32_t BookInt(int32_t id, std::string_view column);
int32_t HeldCount(int32_t id);
engine::render::Color QualityColour(int32_t quality);
int64_t Gold();
void LoadBookIcon(engine::ui::UITexture* texture, int32_t id);
// The first `n` code points of a text, and the `n` code points that start `from` code points in (clamped).
std::string CodePoints(std::string_view text, size_t from, size_t n);
size_t CodePointCount(std::string_view text);

}  // namespace game::gear::souls
