/*
 * Shared helpers that turn reward table rows and synchronised records into widgets. A row id and a
 * column name give a list of ints, and AddRewardCells feeds two such lists to AddItemCells, which
 * makes one scripted cell per pair. The other helpers work on widgets that already exist: a
 * countdown label, the effects of item cells, the greyed look. None of them keeps state between
 * calls, and a null parent, label or root is accepted and ends the call early.
 */
#include "game/activities/ActivityCells.h"

#include <algorithm>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/ActivityRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace act = rules::activity;

std::vector<int32_t> RewardList(int32_t id, std::string_view column) {
  // The table is keyed by the id written as decimal text. A failed read becomes an empty list, so
  // callers cannot tell it from an empty cell.
  auto list = ui::GlobalStore().GetCsvIntList(act::ST_HuoDongSystemReward, std::to_string(id), column);
  return list ? list.value() : std::vector<int32_t>{};
}
int32_t RewardInt(int32_t id, std::string_view column) {
  const auto list = RewardList(id, column);
  return list.empty() ? 0 : list.front();
}
std::string RewardText(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvString(act::ST_HuoDongSystemReward, std::to_string(id), column);
}

net::DynNetObject* ActivityRecord() {
  return net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
}
net::DynNetObject* ServerRecord() {
  return net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
}
int32_t AccountEntry(std::string_view map, int32_t n) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(map, std::to_string(n), 0) : 0;
}

std::vector<engine::GameObject*> AddItemCells(engine::GameObject* parent, const std::vector<int32_t>& ids,
                                              const std::vector<int32_t>& nums, float scale) {
  std::vector<engine::GameObject*> made;
  if (!parent) return made;
  // The shorter list sets the count: ids {5, 6, 7} with nums {1, 2} make two cells. A cell that
  // cannot be created is skipped, so positions in `made` need not match those in `ids`.
  for (size_t i = 0; i < std::min(ids.size(), nums.size()); ++i)
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, parent, {0, 0, -5})) {
      cell->gameObject()->SetLocalScale({scale, scale, 1});
      Value args[] = {Value(ids[i]), Value(nums[i]), Value(0)};
      cell->MemberCall("SetData", args);
      made.push_back(cell->gameObject());
    }
  if (auto* grid = parent->GetComponent<engine::ui::UIGrid>()) grid->repositionNow = true;
  return made;
}
std::vector<engine::GameObject*> AddRewardCells(engine::GameObject* parent, int32_t id, float scale) {
  return AddItemCells(parent, RewardList(id, act::column::rewardItemIds), RewardList(id, act::column::rewardItemNums),
                      scale);
}
void ClearCellEffects(engine::GameObject* parent) {
  if (!parent) return;
  // The search may also return a script on `parent` itself; it is passed over, so only scripts
  // below it get the call.
  for (auto* script : parent->GetComponentsInChildren<ui::QoScirptBehaviour>(true))
    if (script->gameObject() != parent) script->MemberCall("ClearEffect");
}

bool ShowCountdown(engine::ui::UILabel* label, int64_t end) {
  if (!label) return false;
  const int64_t left = end - net::DynNetObject::Now();
  if (left < 1) {
    items::SetActive(label, false);
    return false;
  }
  // `left` is at least 1 here, and the cap comes before the narrowing cast: without it 4294967296
  // seconds would wrap to 0.
  label->SetText(app::QoMain::FormatDayTime(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX))));
  items::SetActive(label, true);
  return true;
}

void GreyOut(engine::GameObject* root, bool plainLabels, bool collidersOff) {
  if (!root) return;
  for (auto* widget : root->GetComponentsInChildren<engine::ui::Widget>(true)) {
    // Labels are settled first and leave the loop here, so they never reach the black tint.
    // Widgets that are neither label, sprite nor texture keep their colour. Former colours are not
    // stored.
    if (auto* label = dynamic_cast<engine::ui::UILabel*>(widget)) {
      label->SetColor(engine::ui::Color::White());
      if (plainLabels) label->SetEffectStyle(engine::ui::UILabel::Effect::None);
      continue;
    }
    if (dynamic_cast<engine::ui::UISprite*>(widget) || dynamic_cast<engine::ui::UITexture*>(widget))
      widget->SetColor(engine::ui::Color::Black());
  }
  if (collidersOff)
    for (auto* collider : root->GetComponentsInChildren<engine::ui::BoxCollider>(true)) collider->SetEnabled(false);
}

}  // namespace game::activities
