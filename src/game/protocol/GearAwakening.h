// The awakening box and its quests on ProcessNetwork: the senders 1609 and 1413 and the replies 1610 and 1414.
#pragma once

#include <string_view>

namespace app {
class Global;
}

namespace game::protocol {

class ProcessNetwork;

// Panels the awakening replies reach.
namespace awakenpanel {
inline constexpr std::string_view PanelJueXingBox = "PanelJueXingBox";
inline constexpr std::string_view PanelAwakenReward = "PanelAwakenReward";
inline constexpr std::string_view PanelAwakenQuestList = "PanelAwakenQuestList";
inline constexpr std::string_view PanelAwakenDropPreview = "PanelAwakenDropPreview";
inline constexpr std::string_view OneAwakenQuest = "OneAwakenQuest";
}  // namespace awakenpanel

// The one-request guards of the box panel's two open buttons (Global ints, 1: a request may be sent).
namespace awakenstore {
inline constexpr std::string_view mayOpenOneBox = "mayOpenOneBox";
inline constexpr std::string_view mayOpenTenBoxes = "mayOpenTenBoxes";
}  // namespace awakenstore

// Every outcome of an opening re-arms both guards: a failed or refused one must not leave the buttons dead.
void ReArmAwakenBoxes(app::Global& global);

// Registers SendOpenAwakenBox, RequestAwakeningQuestReward, CB_OpenAwakenBox (1610) and the quest claim's reply.
void RegisterGearAwakening(ProcessNetwork& pn);

}  // namespace game::protocol
