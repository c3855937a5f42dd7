// Small shared panel classes: static popups, the notice popup, the title-and-text popup, the alliance leave and
// kick confirmation, and text rows, a blinking marker and a three-pip indicator. Native panel classes,
// registered by name, so a script class of the same name in a package replaces any of them.
#pragma once

namespace ui {

inline constexpr const char* kGameNoticeKey = "GameNotice";
// Where the alliance member views keep the member selected for a kick.
inline constexpr const char* kSelectedAllyMemberKey = "AllyMemberSelected";

void RegisterSmallPopups();

}  // namespace ui
