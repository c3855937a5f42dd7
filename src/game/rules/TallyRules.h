// The tally: its record fields as the stack sends them, the skill tiers of its buffs, and the order the tally panel
// lists tallies in. The client's panels and the stack compute with the same rules.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace game::rules::tally {

// Tally record fields: its uid, its wearer (0: free) and its three skills (ST_Buff ids, 0 for none).
inline constexpr std::string_view uid = "instanceId";
inline constexpr std::string_view owner = "ownerId";
inline constexpr std::string_view skillFields[3] = {"tallyValue2", "tallyValue3", "tallyValue4"};
// Written by the tally panel for its list.
inline constexpr std::string_view SortName = "SortName";
inline constexpr std::string_view rowKey = "rowKey";

inline constexpr int32_t kTallyItem = 4111, kRerollItem = 4110;

// The tier of a skill by its buff id: 0 empty, 1 to 3; nullopt above the last tier (the cell keeps its look).
constexpr std::optional<int32_t> SkillTier(int32_t buffId) {
  if (buffId < 1) return 0;
  if (buffId <= 6008) return 1;
  if (buffId <= 6108) return 2;
  if (buffId <= 6207) return 3;
  return std::nullopt;
}

// The five-digit sort key of a tally in the panel of general `shown`: its own tally first, then the line-up's by
// general id, then other wearers' (id + 1000), free tallies last in the order they were added.
inline std::string SortKey(int32_t wearer, int32_t shown, bool wearerInLineup, int32_t listedBefore) {
  int32_t key = 0;
  if (wearer < 1)
    key = 10000 + listedBefore;
  else if (wearer == shown)
    key = 0;
  else
    key = wearerInLineup ? wearer : wearer + 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%05d", key);
  return text;
}

}  // namespace game::rules::tally
