// The martial-soul family of ProcessNetwork: the senders 3331, 3333 and 3335 and the handlers of the 3330 family.
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

// Panels the martial-soul replies reach.
namespace soulpanel {
inline constexpr std::string_view PanelHeroWuHun = "PanelHeroWuHun";
inline constexpr std::string_view PanelWuHunSkillBook = "PanelWuHunSkillBook";
inline constexpr std::string_view PanelSoulSkillCompound = "PanelSoulSkillCompound";
}  // namespace soulpanel

// Registers SendMartialSoulUpgrade, SendMartialSoulSkillRefresh, SendMartialSoulSkillCompose and the handlers of
// 3332, 3334 and 3336.
void RegisterGearSouls(ProcessNetwork& pn);

}  // namespace game::protocol
