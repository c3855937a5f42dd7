// What the activity pages read and draw alike: the reward table's cells, the records, item cells of a reward,
// countdown labels and the greyed look.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class UILabel;
}
namespace net {
class DynNetObject;
}

namespace game::activities {

// A reward table cell: its values as ints (empty when missing), the first of them (0), its text.
std::vector<int32_t> RewardList(int32_t id, std::string_view column);
int32_t RewardInt(int32_t id, std::string_view column);
std::string RewardText(int32_t id, std::string_view column);

// The activity and server records; null when not synchronised yet.
net::DynNetObject* ActivityRecord();
net::DynNetObject* ServerRecord();
// An entry of an account map; 0 without the account or the entry.
int32_t AccountEntry(std::string_view map, int32_t n);

// One item cell per position both lists have, under `parent` at (0, 0, -5) and the given scale; the grid on
// `parent` (when it has one) is repositioned. The cells made.
std::vector<engine::GameObject*> AddItemCells(engine::GameObject* parent, const std::vector<int32_t>& ids,
                                              const std::vector<int32_t>& nums, float scale);
std::vector<engine::GameObject*> AddRewardCells(engine::GameObject* parent, int32_t id, float scale);
// ClearEffect on every item cell under `parent`.
void ClearCellEffects(engine::GameObject* parent);

// Seconds left to `end` shown in `label` (days and time), the label hidden once none are left; whether any are.
bool ShowCountdown(engine::ui::UILabel* label, int64_t end);

// The greyed look of a pack: every texture and sprite under `root`, inactive ones included, black; every label
// white, without its effect when `plainLabels`; colliders off when `collidersOff`.
void GreyOut(engine::GameObject* root, bool plainLabels, bool collidersOff);

}  // namespace game::activities
