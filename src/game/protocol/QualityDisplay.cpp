// The quality frame family and the quality colours.
#include "game/protocol/QualityDisplay.h"

#include "game/protocol/ProcessNetwork.h"

namespace game::protocol {
namespace {

// Row x for 0..5 diamonds of the bands with five (16-20) and the others.
QualityBand Band(const char* bg, const char* frame, const char* border, const char* battle, const char* diamond,
                 int count, bool wideRow) {
  // Indexed by the number of diamonds. x moves further left as the row gets longer. The wide table
  // differs only at three diamonds: quality 18 gives -18, while quality 9, also three diamonds,
  // gives -16.
  static const float frameX[] = {0, 0, -8, -16, -28, -36};
  static const float frameXWide[] = {0, 0, -8, -18, -28, -36};
  static const float borderX[] = {0, 0, -8, -16, -24, -32};
  // Only the table index is clamped, and the count itself is stored unchanged. Quality 26 gives
  // count 6, which reads entry 5 (-36) but leaves 6 in the band's diamonds.
  const int i = count < 0 ? 0 : (count > 5 ? 5 : count);
  // A count of 0 clears the diamond name even if the caller passed one, so quality 1 ends with ""
  // and not "zuan1". The border offsets have no wide variant.
  return {bg, frame, border, battle, count > 0 ? diamond : "", count, wideRow ? frameXWide[i] : frameX[i], borderX[i]};
}

// Shows the first band.diamonds entries and hides the rest, so widgets left from an earlier,
// higher quality disappear. A null entry is skipped but keeps its position: with two diamonds and
// entry 0 null, only entry 1 lights up.
void ShowDiamonds(const QualityBand& band, const SpriteList& diamonds) {
  for (size_t i = 0; i < diamonds.size(); ++i) {
    engine::ui::UISprite* sprite = diamonds[i];
    if (!sprite) continue;
    if (static_cast<int>(i) < band.diamonds) {
      sprite->SetSpriteName(band.diamond);
      sprite->gameObject()->SetActive(true);
      // Copied into a std::string because == on two const char* would compare addresses, not text.
      const std::string name = band.diamond;
      if (name == "zuan5") sprite->MakePixelPerfect();
      if (name == "zuan6") sprite->gameObject()->SetLocalScale({21, 21, 1});
    } else {
      sprite->gameObject()->SetActive(false);
    }
  }
}

void HideAll(const SpriteList& diamonds) {
  for (auto* sprite : diamonds)
    if (sprite) sprite->gameObject()->SetActive(false);
}

// Changes x only; y and z stay as the layout placed them. The row is switched on here because a
// quality without diamonds may have switched it off before.
void MoveRow(engine::GameObject* row, float x) {
  if (!row) return;
  row->SetActive(true);
  engine::Vector3 p = row->localPosition();
  p.x = x;
  row->SetLocalPosition(p);
}

void Name(engine::ui::UISprite* sprite, const char* name) {
  if (sprite) sprite->SetSpriteName(name);
}

}  // namespace

// The tests run upwards, so each needs only its upper bound and their order must be kept. Up to 14
// the number subtracted is the band's first quality, which therefore has no diamond: 6 gives none,
// 7 gives one "zuan3", 9 gives three.
QualityBand QualityBandOf(int quality) {
  if (quality <= 0) return Band("bg6", "Frame0", "kuang1", "BattleFrame0", "", 0, false);
  if (quality <= 2) return Band("bg7", "Frame1", "kuang2", "BattleFrame1", "zuan1", quality - 1, false);
  if (quality <= 5) return Band("bg8", "Frame2", "kuang3", "BattleFrame2", "zuan2", quality - 3, false);
  if (quality <= 9) return Band("bg9", "Frame3", "kuang4", "BattleFrame3", "zuan3", quality - 6, false);
  if (quality <= 14) return Band("bg10", "Frame4", "kuang5", "BattleFrame4", "zuan4", quality - 10, false);
  if (quality == 15) return Band("bg15", "Frame5", "kuang6", "BattleFrame5", "", 0, false);
  // Subtracts 15, not 16, because 15 already stands for this art without diamonds: 16 shows one
  // and 20 shows five.
  if (quality <= 20) return Band("bg15", "Frame5", "kuang6", "BattleFrame5", "zuan5", quality - 15, true);
  // Open-ended band with the same art as 15 to 20 but another diamond: 21 starts again at one, 25
  // has five.
  return Band("bg15", "Frame5", "kuang6", "BattleFrame5", "zuan6", quality - 20, true);
}

// The colour steps follow the bands up to 14, then 15 to 26 share one red. Zero, negative values
// and anything above 26 fall through to the pale last colour.
engine::ui::Color PartnerQualityColor(int quality) {
  auto c = [](int r, int g, int b) { return engine::ui::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; };
  if (quality >= 1 && quality <= 2) return c(25, 255, 0);
  if (quality >= 3 && quality <= 5) return c(3, 166, 255);
  if (quality >= 6 && quality <= 9) return c(255, 0, 255);
  if (quality >= 10 && quality <= 14) return c(230, 180, 0);
  if (quality >= 15 && quality <= 26) return c(255, 0, 0);
  return c(230, 255, 255);
}

void SetQualityFrame(int quality, engine::ui::UISprite* background, engine::ui::UISprite* frame,
                     const SpriteList& diamonds, engine::GameObject* row) {
  // A negative quality leaves the widgets exactly as they were, which differs from 0: that draws
  // the lowest band.
  if (quality < 0) return;
  const QualityBand band = QualityBandOf(quality);
  Name(background, band.background);
  Name(frame, band.frame);
  // Both the row and the single sprites are switched off, since the row may be null and the
  // sprites must still go.
  if (band.diamonds == 0) {
    if (row) row->SetActive(false);
    HideAll(diamonds);
    return;
  }
  MoveRow(row, band.rowXFrame);
  ShowDiamonds(band, diamonds);
}

// Same flow as SetQualityFrame, but both sprites get the one border name and the row uses the
// border offsets: at quality 19 the row sits at -24, where the frame variant puts it at -28.
void SetQualityBorder(int quality, engine::ui::UISprite* first, engine::ui::UISprite* second,
                      const SpriteList& diamonds, engine::GameObject* row) {
  if (quality < 0) return;
  const QualityBand band = QualityBandOf(quality);
  Name(first, band.border);
  Name(second, band.border);
  if (band.diamonds == 0) {
    if (row) row->SetActive(false);
    HideAll(diamonds);
    return;
  }
  MoveRow(row, band.rowXBorder);
  ShowDiamonds(band, diamonds);
}

void SetBattleQualityFrame(int quality, const SpriteList& frames, const SpriteList& diamonds, engine::GameObject* row) {
  if (quality < 0) return;
  const QualityBand band = QualityBandOf(quality);
  for (auto* sprite : frames) Name(sprite, band.battleFrame);
  if (band.diamonds == 0) {
    if (row) row->SetActive(false);
    return;
  }
  // The row is only switched on, not moved, so it keeps its own x whatever the number of diamonds.
  if (row) row->SetActive(true);
  ShowDiamonds(band, diamonds);
}

void SetQualityDiamonds(int quality, engine::ui::UISprite* first, engine::ui::UISprite* second,
                        const SpriteList& diamonds) {
  // The colour is set before the negative check, so a negative quality still paints both sprites
  // with the colour of 0 and only the diamonds stay untouched.
  SetPartnerQualityColor(quality < 0 ? 0 : quality, first, nullptr);
  SetPartnerQualityColor(quality < 0 ? 0 : quality, second, nullptr);
  if (quality < 0) return;
  const QualityBand band = QualityBandOf(quality);
  if (band.diamonds == 0) {
    HideAll(diamonds);
    return;
  }
  ShowDiamonds(band, diamonds);
}

void SetPartnerQualityColor(int quality, engine::ui::UISprite* sprite, engine::ui::UILabel* label) {
  const engine::ui::Color color = PartnerQualityColor(quality);
  if (sprite) sprite->SetColor(color);
  if (label) label->SetColor(color);
}

void RegisterQualityDisplay(ProcessNetwork& pn) {
  using engine::GameObject;
  using engine::ui::UILabel;
  using engine::ui::UISprite;
  // Also by the member name the content calls it by.
  for (const char* name : {"SetQualityFrame", "_JTLy"})
    pn.RegisterOperation(name, [](int32_t quality, UISprite* background, UISprite* frame, SpriteList diamonds,
                                  GameObject* row) { SetQualityFrame(quality, background, frame, diamonds, row); });
  // Both sprite arguments receive the border name, although they are called background and frame
  // here.
  pn.RegisterOperation("SetQualityBorder",
                       [](int32_t quality, UISprite* background, UISprite* frame, SpriteList diamonds,
                          GameObject* row) { SetQualityBorder(quality, background, frame, diamonds, row); });
  pn.RegisterOperation("SetBattleQualityFrame",
                       [](int32_t quality, SpriteList frames, SpriteList diamonds, GameObject* row) {
                         SetBattleQualityFrame(quality, frames, diamonds, row);
                       });
  pn.RegisterOperation("SetQualityDiamonds",
                       [](int32_t quality, UISprite* first, UISprite* second, SpriteList diamonds) {
                         SetQualityDiamonds(quality, first, second, diamonds);
                       });
  pn.RegisterOperation("SetPartnerQualityColor", [](int32_t quality, UISprite* sprite, UILabel* label) {
    SetPartnerQualityColor(quality, sprite, label);
  });
}

}  // namespace game::protocol
