// The glow effects that follow the bones of a general's model: the leaders' weapon lights, the promotion light by
// grade and the relic light by relic level, placed from ST_CharBoneLight; and the alliance flag picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace boot {
class SkeletonRenderer;
}

namespace game::protocol {

class ProcessNetwork;

inline constexpr std::string_view ST_CharBoneLight = "ST_CharBoneLight";

// The column suffix of a promotion grade's light and of a relic level's light.
int32_t LightTier(int32_t grade);
int32_t RelicTier(int32_t relicLevel);

// One effect of a table list: its template, the bone it follows, its first child's place and turn.
struct BoneEffect {
  std::string effect;
  std::string bone;
  float x = 0, y = 0, rotation = 0;
};
// A list of 5 entries (one effect) or 10 (two); anything else places nothing.
std::vector<BoneEffect> ParseBoneEffects(const std::vector<std::string>& entries);
// Six numbers scale the first and second effect; anything else leaves both at 1.
std::array<engine::Vector3, 2> ParseBoneEffectScales(const std::vector<std::string>& entries);

// A leader's weapon light of a weapon skin 1..3 and the bone it follows; empty for anyone else.
struct WeaponLight {
  std::string_view effect;
  std::string_view bone;
};
WeaponLight LeaderWeaponLight(int32_t generalId, int32_t weaponSkin);

// The effects under `parent`, following `skeleton`'s bones (a missing skeleton: they stay where placed).
// `scaled` gives each relic effect a particle scaler.
void AttachPartnerBoneEffects(engine::GameObject* parent, int32_t generalId, int32_t grade, int32_t relicLevel,
                              boot::SkeletonRenderer* skeleton, int32_t weaponSkin, bool scaled);
void AttachPartnerBoneLight(engine::GameObject* parent, int32_t generalId, int32_t grade,
                            boot::SkeletonRenderer* skeleton, int32_t weaponSkin);

// "AttachPartnerBoneEffects", "AttachPartnerBoneEffectsScaled", "AttachPartnerBoneLight" and "LoadAllianceFlag".
void RegisterPartnerBoneEffects(ProcessNetwork& processNetwork);

}  // namespace game::protocol
