// Display members of ProcessNetwork shared by many panels: a general's quality (promotion grade) drawn as a
// background, a frame or borders and a row of diamonds, and the quality colour. Table-driven, no state.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace game::protocol {

class ProcessNetwork;

// One row of the quality table.
struct QualityBand {
  const char* background;   // frame member
  const char* frame;        // frame member
  const char* border;       // border member
  const char* battleFrame;  // battle member
  const char* diamond;      // empty: no diamonds
  int diamonds;
  float rowXFrame;
  float rowXBorder;
};
QualityBand QualityBandOf(int quality);
engine::ui::Color PartnerQualityColor(int quality);

using SpriteList = std::vector<engine::ui::UISprite*>;

void SetQualityFrame(int quality, engine::ui::UISprite* background, engine::ui::UISprite* frame,
                     const SpriteList& diamonds, engine::GameObject* row);
void SetQualityBorder(int quality, engine::ui::UISprite* first, engine::ui::UISprite* second,
                      const SpriteList& diamonds, engine::GameObject* row);
void SetBattleQualityFrame(int quality, const SpriteList& frames, const SpriteList& diamonds, engine::GameObject* row);
void SetQualityDiamonds(int quality, engine::ui::UISprite* first, engine::ui::UISprite* second,
                        const SpriteList& diamonds);
void SetPartnerQualityColor(int quality, engine::ui::UISprite* sprite, engine::ui::UILabel* label);

// Registers the members above as ProcessNetwork operations called by name (widgets as weak values, lists of them).
void RegisterQualityDisplay(ProcessNetwork& processNetwork);

}  // namespace game::protocol
