// Display members of ProcessNetwork about generals: model file names by look, skin, relic and promotion grade,
// counters over the player's generals, and the hunt and server-opening request senders.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"

namespace engine {
class GameObject;
}

namespace game::protocol {

class ProcessNetwork;

// "ST_Char" columns of a general, by id.
struct CharColumns {
  std::function<std::string(int32_t id, std::string_view column)> text;
  std::function<int32_t(int32_t id, std::string_view column)> number;
};
// The columns from Global's tables.
CharColumns CharColumnsFromGlobal();

std::string GetModelName(const CharColumns& table, int32_t id, int32_t look, int32_t skin);
std::string GetModelNameForWeapon(const CharColumns& table, int32_t id, int32_t grade, int32_t relic, int32_t look,
                                  int32_t skin);

// The stand-in for a general the content has no model for (computer players' plain codes among them).
inline constexpr std::string_view kDefaultPartnerModel = "mob_027_a.P";
// The models to try for a general, in order: its look (GetModelNameForWeapon), its plain table model, the default;
// empty names and repeats left out.
std::vector<std::string> PartnerModelCandidates(const CharColumns& table, int32_t id, int32_t grade, int32_t relic,
                                                int32_t look, int32_t skin);

// The general's model (the first of PartnerModelCandidates that loads) under `parent` at a local position and scale,
// with the particle scaler and the general's bone effects (AttachPartnerBoneEffectsScaled by name); null, logged by the
// loader, when none loads.
struct ModelPlacement {
  float x = 0, y = 0, z = 0;
  float scaleX = 1, scaleY = 1, scaleZ = 1;
};
engine::GameObject* SpawnPartnerModel(ProcessNetwork& processNetwork, engine::GameObject* parent, int32_t id,
                                      int32_t grade, int32_t relic, int32_t look, int32_t skin,
                                      const ModelPlacement& placement);

// Counters over a map of general records (an absent map counts as empty).
int32_t CountPartnersByStar(const core::Value& partnerMap, int32_t n);
bool HasPartnersByStar(const core::Value& partnerMap, int32_t n, int32_t m);
int32_t CountPartnersByPromotion(const core::Value& partnerMap, int32_t n);
int32_t CountPartnersByEquipGrade(const core::Value& partnerMap, int32_t n);
// n when boss n of the alliance record's list is defeated (state below 1), else 0; numbers outside the list are 0.
int32_t GetDefeatedAllianceBoss(const core::Value& allyRecord, int32_t n,
                                const std::function<int32_t(const core::Value& states, int32_t n)>& stateValue);

// Registers the members above (SpawnPartnerModel with its placement as six numbers) and the seven senders as
// ProcessNetwork operations by name.
void RegisterPartnerDisplay(ProcessNetwork& processNetwork);

}  // namespace game::protocol
