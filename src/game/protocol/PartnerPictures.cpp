// General pictures: packed appearance codes, picture kinds and leader skins.
#include "game/protocol/PartnerPictures.h"

#include <charconv>
#include <cmath>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"

namespace game::protocol {
namespace {

// Turns a general's id or packed appearance code into a picture file and puts it into a texture or
// a sprite name. The code is decoded into general and skin, the kind picks the ST_Char column and
// the folder, and PartnerPictureFile adds the skin for leaders. LoadPartnerImage takes the skin
// from the code, while LoadOwnPartnerImage takes it from the player's records through
// GetLeaderSkin.
constexpr int32_t kLeaders[2] = {rules::kFirstLeader, rules::kSecondLeader};
// The general records' values: entry "1" is the leader's skin.
constexpr std::string_view kValues = "extraValues";
constexpr std::string_view kSkinEntry = "1";
constexpr std::string_view kHeadIconRect = "mainHeadIconRect";

bool IsLeader(int32_t id) {
  return id == kLeaders[0] || id == kLeaders[1];
}

int32_t OwnLeader(const core::Value& account) {
  auto* record = net::AsRecord(account);
  return record && record->GetInt(field::leaderKind, 0) == 1 ? kLeaders[1] : kLeaders[0];
}

// The texture a panel passes: the widget itself, or a scene object carrying one.
void LoadPicture(int32_t general, int32_t skin, engine::ui::UITexture* texture, int32_t kind) {
  auto pictureKind = PictureKindOf(kind);
  // An unknown kind, a missing texture or, below, an empty file name leaves the texture as it was.
  if (!pictureKind || !texture) return;
  const std::string file = PartnerPictureFile(CharColumnsFromGlobal(), general, skin, *pictureKind);
  if (file.empty()) return;
  boot::ImageOptions options;
  // Only kind 1 is cut out; the other kinds keep the default options.
  if (kind == 1) options.uvRect = HeadIconRect(CharColumnsFromGlobal().text(general, kHeadIconRect));
  boot::QoResourceManager::LoadImage(pictureKind->folder, file, texture, options);
}

}  // namespace

// 11230003 divides to 1123, which folds to 23 + 1000 = 1023, with skin 3 from the last digit.
// 10030002 gives 1003 and skin 2 without folding. 10000000 itself still counts as a plain id.
Appearance DecodeAppearance(int32_t code) {
  if (code <= 10000000) return {code, 0};
  int32_t general = (code / 10000) % 10000;
  if (general >= 1100) general = general % 100 + 1000;
  return {general, code % 10};
}

std::optional<PictureKind> PictureKindOf(int32_t kind) {
  switch (kind) {
    case 0:
      return PictureKind{"CharHead", "CharHead"};
    case 1:
      return PictureKind{"headicon", "Char"};
    case 2:
      return PictureKind{"bodyicon", "CharFull"};
    default:
      return std::nullopt;
  }
}

// For a leader, skin 2 turns "a.png" into "a_2.png"; a name without ".png" is left as it is. An
// unset text function gives an empty name, as calling it would throw.
std::string PartnerPictureFile(const CharColumns& table, int32_t general, int32_t skin, const PictureKind& kind) {
  std::string file = table.text ? table.text(general, kind.column) : std::string();
  if (skin > 0 && IsLeader(general)) {
    const size_t dot = file.rfind(".png");
    if (dot != std::string::npos) file.insert(dot, "_" + std::to_string(skin));
  }
  return file;
}

engine::render::RectF HeadIconRect(std::string_view text) {
  constexpr engine::render::RectF kWhole{0, 0, 1, 1};
  if (text.empty()) return kWhole;
  const auto parts = core::Split(text, '|');
  float numbers[4] = {};
  bool valid = parts.size() == 4;
  for (size_t i = 0; valid && i < 4; ++i) {
    const std::string_view part = parts[i];
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
    // from_chars also reads "inf" and "nan", so isfinite is needed to turn them down. The first
    // bad part ends the loop.
    valid = !part.empty() && error == std::errc() && end == part.data() + part.size() && std::isfinite(numbers[i]);
  }
  if (!valid || numbers[2] <= 0 || numbers[3] <= 0) {
    core::Logger::LogWarning("mainHeadIconRect: not x|y|width|height, the whole picture is shown: " +
                             core::EscapeForLog(text));
    return kWhole;
  }
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

int32_t GetLeaderSkin(const core::Value& account, const core::Value& partners, int32_t id) {
  // A packed code such as 10030002 is cut down to its general, 1003, before it is compared.
  if (id > 10000) id = (id / 10000) % 10000;
  // The account is checked on its own as well, since OwnLeader answers with the first leader when
  // there is no record; without the check, that leader's skin would be read for an unknown
  // account.
  if (id != OwnLeader(account) || !net::AsRecord(account) || !partners.IsMap()) return 0;
  const core::Value* record = partners.AsMap().Get(int64_t{id});
  auto* general = record ? net::AsRecord(*record) : nullptr;
  return general ? general->GetMapInt(kValues, kSkinEntry, 0) : 0;
}

void RegisterPartnerPictures(ProcessNetwork& pn) {
  using engine::ui::UISprite;
  using engine::ui::UITexture;
  auto account = [] { return app::QoMain::gGlobal().GetObject(store::AccountRecord, core::Value()); };
  auto partners = [] { return app::QoMain::gGlobal().GetObject(store::PartnerMap, core::Value()); };
  // The texture is a texture or an object carrying one; the picture kind is 0 (the usual picture) when left out.
  pn.RegisterOperation("LoadPartnerImage", [](int32_t appearance, UITexture* texture, int32_t kind) {
      const Appearance look = DecodeAppearance(appearance);
      LoadPicture(look.general, look.skin, texture, kind);
    }).defaults = {core::Value(0)};
  // Also by the member name the content calls it by.
  for (const char* name : {"LoadOwnPartnerImage", "_wVXn"})
    pn.RegisterOperation(name, [account, partners](int32_t general, UITexture* texture, int32_t kind) {
        LoadPicture(general, GetLeaderSkin(account(), partners(), general), texture, kind);
      }).defaults = {core::Value(0)};
  pn.RegisterOperation("GetLeaderSkin",
                       [account, partners](int32_t general) { return GetLeaderSkin(account(), partners(), general); });
  pn.RegisterOperation("SetPartnerIconSprite", [](int32_t appearance, UISprite* sprite, int32_t kind) {
      if (!sprite) return;
      const Appearance look = DecodeAppearance(appearance);
      auto pictureKind = PictureKindOf(kind);
      std::string name;
      if (pictureKind) {
        name = PartnerPictureFile(CharColumnsFromGlobal(), look.general, look.skin, *pictureKind);
        // Sprite names go without the extension: "a_2.png" is set as "a_2".
        if (name.size() >= 4 && name.ends_with(".png")) name.resize(name.size() - 4);
      }
      // An unknown kind sets an empty name here, where LoadPicture would leave its target alone.
      sprite->SetSpriteName(name);
    }).defaults = {core::Value(0)};
}

}  // namespace game::protocol
