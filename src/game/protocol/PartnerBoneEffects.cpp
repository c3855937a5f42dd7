// Bone effects of general models and the alliance flag.
#include "game/protocol/PartnerBoneEffects.h"

#include <charconv>

#include "app/QoMain.h"
#include "boot/BoneFollower.h"
#include "boot/QoResourceManager.h"
#include "boot/SkeletonRenderer.h"
#include "core/Logger.h"
#include "engine/GameObject.h"
#include "engine/ui/Texture.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/AccountKeys.h"
#include "ui/RealTimeAnimation.h"

namespace game::protocol {
namespace {

// Hangs glow effects on the bones of a general's model and loads the alliance flag picture. The
// attach functions first ask for a leader's weapon light; where that applies, no table effect is
// added. Otherwise the grade or relic level is turned into a tier, the tier picks a pair of
// ST_CharBoneLight columns, and their lists are parsed into effects and scales, which are loaded
// under the parent and bound to bones. Nothing here takes effects off again, so a repeated call
// doesn't replace the earlier ones.
constexpr std::string_view kLightColumn = "Char_BoneLight", kLightScaleColumn = "Char_BoneLightScale";
constexpr std::string_view kRelicColumn = "Char_BoneRelic", kRelicScaleColumn = "Char_BoneRelicScale";

// The row is the general's id and the column is the base name with the tier appended, so tier 3 of
// the light reads "Char_BoneLight3".
std::vector<std::string> TableList(int32_t generalId, std::string_view column, int32_t tier) {
  return app::QoMain::gGlobal().GetCsvStringList(ST_CharBoneLight, std::to_string(generalId),
                                                 std::string(column) + std::to_string(tier));
}

// A number of a table list; anything else reads 0.
float Number(const std::string& text) {
  float value = 0;
  const char* begin = text.data();
  // from_chars takes a minus sign but no leading plus, so the plus is stepped over here; otherwise
  // "+12" would read 0.
  if (!text.empty() && text.front() == '+') ++begin;
  auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // The whole text has to be consumed: "1.5" gives 1.5, while "1.5x" stops before the x and gives
  // 0, as does an empty text.
  return error == std::errc() && end == text.data() + text.size() ? value : 0.0f;
}

// Follows `bone` of the skeleton (bone rotation followed) and puts the first child at a place and turn.
void Place(engine::GameObject* effect, boot::SkeletonRenderer* skeleton, std::string_view bone, engine::Vector3 at,
           float rotation) {
  auto* follower = effect->AddComponent<boot::BoneFollower>();
  if (follower) follower->Bind(skeleton, std::string(bone), true);
  // The follower sits on the effect itself, so the table's offset and turn go to its first child.
  // An effect without children keeps its follower but gets no offset.
  const auto children = effect->children();
  if (children.empty()) return;
  children.front()->SetLocalPosition(at);
  children.front()->SetLocalEulerAngles({0, 0, rotation});
}

// Places the one or two effects of a table list (the second first, as it is drawn behind).
void PlaceFromTable(engine::GameObject* parent, boot::SkeletonRenderer* skeleton, const std::vector<std::string>& list,
                    const std::vector<std::string>& scaleList, bool scaled) {
  const std::vector<BoneEffect> effects = ParseBoneEffects(list);
  if (effects.empty()) return;
  const auto scales = ParseBoneEffectScales(scaleList);
  // The first effect decides: if it can't be loaded, nothing is placed, not even the second. If
  // only the second fails, a warning is logged and the first is still finished.
  engine::GameObject* first = boot::QoResourceManager::LoadEffect(effects[0].effect, parent);
  if (!first) return;
  auto finish = [&](engine::GameObject* effect, const BoneEffect& spec, engine::Vector3 scale) {
    effect->SetLocalScale(scale);
    if (scaled) effect->AddComponent<ui::ParticleSystemScale>();
    Place(effect, skeleton, spec.bone, {spec.x, spec.y, 0}, spec.rotation);
  };
  if (effects.size() == 2) {
    if (engine::GameObject* second = boot::QoResourceManager::LoadEffect(effects[1].effect, parent))
      finish(second, effects[1], scales[1]);
    else
      core::Logger::LogWarning("AttachPartnerBoneLight: the second effect==null name is " + effects[1].effect);
  }
  finish(first, effects[0], scales[0]);
}

// The weapon light of a leader with a weapon skin; true when one was attached.
bool AttachWeaponLight(engine::GameObject* parent, int32_t generalId, boot::SkeletonRenderer* skeleton,
                       int32_t weaponSkin, bool& leaderLook) {
  const WeaponLight light = LeaderWeaponLight(generalId, weaponSkin);
  // Set before the load, since callers go by this flag and not by the return value: a leader with
  // weapon skin 1 to 3 gets no table effects even when the weapon light fails to load.
  leaderLook = !light.effect.empty();
  if (!leaderLook) return false;
  engine::GameObject* effect = boot::QoResourceManager::LoadEffect(light.effect, parent);
  if (!effect) return false;
  effect->SetLocalPosition({1, 1, 1});
  effect->SetLocalScale({1, 1, 1});
  Place(effect, skeleton, light.bone, {0, 0, 0}, 0);
  return true;
}

}  // namespace

// The tiers cover uneven grade ranges: 5 gives 3 and 6 gives 4. The last return takes 15 and up
// and also negative grades.
int32_t LightTier(int32_t grade) {
  if (grade == 0) return 1;
  if (grade >= 1 && grade <= 2) return 2;
  if (grade >= 3 && grade <= 5) return 3;
  if (grade >= 6 && grade <= 9) return 4;
  if (grade == 10) return 5;
  if (grade == 11) return 6;
  if (grade >= 12 && grade <= 14) return 7;
  return 8;
}

// Bounds are tested in rising order: level 7 fails 4 and 6 and stops at 8 with tier 3. Negative
// levels give 1.
int32_t RelicTier(int32_t relicLevel) {
  if (relicLevel <= 4) return 1;
  if (relicLevel <= 6) return 2;
  if (relicLevel <= 8) return 3;
  if (relicLevel <= 10) return 4;
  return 5;
}

// Reads groups of five. The size check keeps the indexes within the list: ten entries give groups
// at 0 and 5, while seven give nothing rather than one effect and a rest.
std::vector<BoneEffect> ParseBoneEffects(const std::vector<std::string>& entries) {
  std::vector<BoneEffect> effects;
  if (entries.size() != 5 && entries.size() != 10) return effects;
  for (size_t at = 0; at < entries.size(); at += 5)
    effects.push_back(
        {entries[at], entries[at + 1], Number(entries[at + 2]), Number(entries[at + 3]), Number(entries[at + 4])});
  return effects;
}

// Both scales start at 1, so a list of three numbers for a single effect changes nothing. Within a
// list of six, an entry that isn't a number reads 0.
std::array<engine::Vector3, 2> ParseBoneEffectScales(const std::vector<std::string>& entries) {
  std::array<engine::Vector3, 2> scales = {engine::Vector3{1, 1, 1}, engine::Vector3{1, 1, 1}};
  if (entries.size() != 6) return scales;
  scales[0] = {Number(entries[0]), Number(entries[1]), Number(entries[2])};
  scales[1] = {Number(entries[3]), Number(entries[4]), Number(entries[5])};
  return scales;
}

// The range check comes before the index is formed, as each name array has three entries. Skin 2
// of kFirstLeader gives index 1, "mob_003_1b_eff.P" on "bone17". The returned views point at
// string literals and stay valid.
WeaponLight LeaderWeaponLight(int32_t generalId, int32_t weaponSkin) {
  static constexpr std::string_view kFirst[3] = {"mob_003_1a_eff.P", "mob_003_1b_eff.P", "mob_003_1c_eff.P"};
  static constexpr std::string_view kSecond[3] = {"mob_023_1a_eff.P", "mob_023_1b_eff.P", "mob_023_1c_eff.P"};
  if (weaponSkin < 1 || weaponSkin > 3) return {};
  const size_t i = static_cast<size_t>(weaponSkin - 1);
  if (generalId == rules::kFirstLeader) return {kFirst[i], "bone17"};
  if (generalId == rules::kSecondLeader) return {kSecond[i], "bone30"};
  return {};
}

void AttachPartnerBoneEffects(engine::GameObject* parent, int32_t generalId, int32_t grade, int32_t relicLevel,
                              boot::SkeletonRenderer* skeleton, int32_t weaponSkin, bool scaled) {
  if (!parent) return;
  bool leaderLook = false;
  AttachWeaponLight(parent, generalId, skeleton, weaponSkin, leaderLook);
  if (leaderLook) return;
  // Relic level 0 means the grade's light is shown instead. That path doesn't take scaled, so only
  // relic effects get the particle scaler.
  if (relicLevel == 0) {
    AttachPartnerBoneLight(parent, generalId, grade, skeleton, weaponSkin);
    return;
  }
  if (generalId < 1) return;
  const int32_t tier = RelicTier(relicLevel);
  PlaceFromTable(parent, skeleton, TableList(generalId, kRelicColumn, tier),
                 TableList(generalId, kRelicScaleColumn, tier), scaled);
}

void AttachPartnerBoneLight(engine::GameObject* parent, int32_t generalId, int32_t grade,
                            boot::SkeletonRenderer* skeleton, int32_t weaponSkin) {
  if (!parent) return;
  bool leaderLook = false;
  // This function is also registered on its own, so it checks the weapon light itself. Coming from
  // AttachPartnerBoneEffects, the check has already found none, so no light is added twice.
  AttachWeaponLight(parent, generalId, skeleton, weaponSkin, leaderLook);
  if (leaderLook || generalId < 1) return;
  const int32_t tier = LightTier(grade);
  PlaceFromTable(parent, skeleton, TableList(generalId, kLightColumn, tier),
                 TableList(generalId, kLightScaleColumn, tier), false);
}

namespace {

// The skeleton a caller passes: the renderer, or an object carrying one (itself or a child).
boot::SkeletonRenderer* SkeletonOf(engine::GameObject* holder) {
  return holder ? holder->GetComponentInChildren<boot::SkeletonRenderer>(true) : nullptr;
}

}  // namespace

void RegisterPartnerBoneEffects(ProcessNetwork& pn) {
  using engine::GameObject;
  // The parent is an object or a component of it; the skeleton a renderer or an object carrying one.
  // Also by the member names the content calls these by.
  for (const char* name : {"AttachPartnerBoneEffects", "_HAyy"})
    pn.RegisterOperation(name, [](GameObject* parent, int32_t generalId, int32_t grade, int32_t relicLevel,
                                  GameObject* skeleton, int32_t weaponSkin) {
      AttachPartnerBoneEffects(parent, generalId, grade, relicLevel, SkeletonOf(skeleton), weaponSkin, false);
    });
  pn.RegisterOperation(
      "AttachPartnerBoneEffectsScaled", [](GameObject* parent, int32_t generalId, int32_t grade, int32_t relicLevel,
                                           GameObject* skeleton, int32_t weaponSkin) {
        AttachPartnerBoneEffects(parent, generalId, grade, relicLevel, SkeletonOf(skeleton), weaponSkin, true);
      });
  pn.RegisterOperation("AttachPartnerBoneLight", [](GameObject* parent, int32_t generalId, int32_t grade,
                                                    GameObject* skeleton, int32_t weaponSkin) {
    AttachPartnerBoneLight(parent, generalId, grade, SkeletonOf(skeleton), weaponSkin);
  });
  // The flag goes on a texture or an object carrying one.
  for (const char* name : {"LoadAllianceFlag", "_5BUT"})
    pn.RegisterOperation(name, [](int32_t flag, engine::ui::UITexture* texture) {
      if (texture) boot::QoResourceManager::LoadImage("Ally", "AllyFlagFrame" + std::to_string(flag) + ".png", texture);
    });
}

}  // namespace game::protocol
