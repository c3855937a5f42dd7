// Rules of the main screen's displayed generals and of the shortcut heads: slot places, camp tints, star rows,
// idle animations and the shortcut's click depth.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace game::home {

// Int-store entries the display and the shortcut heads read or write.
namespace display {
inline constexpr std::string_view guideActive = "guideActive";
inline constexpr std::string_view selectedGeneralId = "selectedGeneralId";
inline constexpr std::string_view idlePose = "mainIdlePose";
// The player detail popup's open flag, the detail reply's player record and its teams (object store), and what
// the other player's general panel reads.
inline constexpr std::string_view playerDetailOpen = "PlayerDetailOpen";
inline constexpr std::string_view viewedPlayer = "OtherPlayerRecord";
inline constexpr std::string_view viewedPlayerId = "uid";
inline constexpr std::string_view viewedTeams = "OtherPlayerTeams";
inline constexpr std::string_view viewedGeneralId = "SelectedOtherPartnerId";
inline constexpr std::string_view viewedGenerals = "OtherPlayerPartners";
inline constexpr std::string_view viewedLineupIds = "OtherPlayerLineupIds";
inline constexpr std::string_view viewedGeneralPanel = "PanelOtherPartnerDetail";
inline constexpr std::string_view rowGeneralId = "generalId";  // a displayed general's behaviour int store
}  // namespace display

// Where a displayed general stands for slot 1, 2, 4, 5 or 6 on a screen of this size (x widened on screens wider
// than 1.78125); none for the other slots, which are not moved.
std::optional<std::pair<float, float>> ShowSlotPosition(int32_t slot, int32_t screenWidth, int32_t screenHeight);

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
// The tint of the camp plate; white for a camp outside 0-3.
Rgba CampTint(int32_t camp);

// The star row's x for `stars` of seven cells of this width (the row is centred on the shown stars).
float StarRowX(int32_t stars, float cellWidth);
// A shortcut head's stars: a plain count below 11, else a star value in units of 10000.
int32_t ShortcutStars(int32_t star);

// The idle animation of a displayed general; empty for slot 0, which has none.
std::string_view IdleAnimation(int32_t slot, int32_t poseSelector);

// The z of the viewed general's panel opened from a shortcut head: the first shown host panel's z - 250 in the
// order of `kShortcutHosts`, else -250. `shownZ` tells a host's local z when it is shown.
inline constexpr std::string_view kShortcutHosts[] = {"PanelDaBiao",
                                                      "PanelRanking",
                                                      "PanelArena",
                                                      "PanelFriends",
                                                      "PanelAllyMain",
                                                      "PanelAllyPatrol",
                                                      "PanelAllyWarBattlefield",
                                                      "PanelCountryWarField",
                                                      "PanelGloryThrone"};
template <typename ShownZ>
float ShortcutDepth(ShownZ shownZ) {
  for (std::string_view host : kShortcutHosts)
    if (std::optional<float> z = shownZ(host)) return *z - 250;
  return -250;
}

}  // namespace game::home
