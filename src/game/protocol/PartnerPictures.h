// A general's pictures by id or by packed appearance code: its head, cut-out head or body picture into a texture,
// or its head sprite's name, with the leaders' skins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "engine/render/Types.h"
#include "game/protocol/PartnerDisplay.h"

namespace engine::ui {
class UITexture;
}

namespace game::protocol {

class ProcessNetwork;

// A packed code above ten million carries the general (its digits 5 to 8, 11xx meaning 10xx) and a skin (the last
// digit); anything else is a plain general id without skin.
struct Appearance {
  int32_t general = 0;
  int32_t skin = 0;
};
Appearance DecodeAppearance(int32_t code);

// The ST_Char column naming a picture kind's file and the image folder it loads from; none for other kinds.
struct PictureKind {
  std::string_view column;
  std::string_view folder;
};
std::optional<PictureKind> PictureKindOf(int32_t kind);

// The picture file of a general in a kind; a leader's (1003, 1023) skin above 0 goes in before ".png".
std::string PartnerPictureFile(const CharColumns& table, int32_t general, int32_t skin, const PictureKind& kind);

// The cut-out of a kind-1 head: ST_Char "mainHeadIconRect", "x|y|width|height" as a uv rectangle; the whole
// picture when the text is not four numbers with a positive width and height.
engine::render::RectF HeadIconRect(std::string_view text);

// The skin a leader wears: the "1" entry of the record's values, only for the player's own leader; else 0.
int32_t GetLeaderSkin(const core::Value& account, const core::Value& partners, int32_t id);

// "LoadPartnerImage", "LoadOwnPartnerImage", "GetLeaderSkin" and "SetPartnerIconSprite" by name.
void RegisterPartnerPictures(ProcessNetwork& processNetwork);

}  // namespace game::protocol
