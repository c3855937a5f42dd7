// The generals' order and the slot views of the gem panels.
#include "game/gear/GemSlots.h"

#include <cmath>
#include <span>
#include <string>

#include "app/Global.h"
#include "engine/GameObject.h"
#include "game/gear/GearKeys.h"
#include "game/generals/PanelSupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace gem = rules::gem;

// A missing or non-map store gives an empty map, and entries that are not records are skipped, so
// callers need only test for empty.
std::map<int32_t, Value> GeneralsBySortKey() {
  std::map<int32_t, Value> out;
  Value partners = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
  if (!partners.IsMap()) return out;
  for (const auto& [id, record] : partners.AsMap()) {
    auto* r = net::AsRecord(record);
    if (!r) continue;
    // The map iterates by rising key, so subtracting power puts the strongest first: power 5000
    // gives 99995000 in the line-up and 199995000 outside it. A second line-up general with 5000
    // takes 99995001, or the next free key after it.
    int32_t key = (generals::InLineup(r->GetInt("partnerId", 0)) ? 100000000 : 200000000) - r->GetInt("power", 0);
    while (out.count(key)) ++key;
    out[key] = record;
  }
  return out;
}

// Null covers both a missing grid and a failed instance, so callers test the result before they
// count or keep the cell.
ui::QoScirptBehaviour* MakeGeneralCell(engine::GameObject* grid, int32_t sortKey, const Value& record) {
  auto* cell = grid ? ui::QoScirptBehaviour::NewInstance(key::OnePartnerCell, grid, {0, 0, 0}) : nullptr;
  if (!cell) return nullptr;
  cell->MemberCall("SetPartner", std::span<const Value>(&record, 1));
  cell->gameObject()->SetName("OnePartner" + std::to_string(sortKey));
  return cell;
}

std::vector<engine::Handle<ui::QoScirptBehaviour>> SlotViews(engine::GameObject* holder, int32_t count, float radius) {
  std::vector<engine::Handle<ui::QoScirptBehaviour>> views;
  if (!holder) return views;
  // A holder that already has children is reused as it stands; count and radius then have no
  // effect.
  if (holder->children().empty())
    for (int32_t i = 0; i < count; ++i) {
      // Starts at 90 degrees and steps clockwise. With count 6 and radius 140, index 0 lands at
      // (0, 140), index 1 at 30 degrees, about (121, 70), and index 3 at (0, -140).
      const double a = (90.0 - 360.0 / count * i) * 3.14159265358979 / 180.0;
      const engine::Vector3 at{radius * static_cast<float>(std::cos(a)), radius * static_cast<float>(std::sin(a)), 0};
      if (auto* view = ui::QoScirptBehaviour::NewInstance(key::OneGemSlot, holder, at))
        view->gameObject()->SetName("OneWuXingBaoShiMidGem" + std::to_string(i));
    }
  for (auto* view : generals::ScriptChildren(holder)) views.push_back(engine::Handle<ui::QoScirptBehaviour>(view));
  return views;
}

// All views are emptied first; otherwise a slot whose gem is gone would keep the old picture.
std::vector<Value> ShowWornGems(const std::vector<engine::Handle<ui::QoScirptBehaviour>>& views, int32_t generalId) {
  const Value none;
  for (const auto& view : views)
    if (auto* v = view.Get()) v->MemberCall("ShowStone", std::span<const Value>(&none, 1));
  std::vector<Value> worn;
  Value store = ui::GlobalStore().GetObject(protocol::store::StoneMap, Value());
  if (!store.IsMap()) return worn;
  for (const auto& [uid, record] : store.AsMap()) {
    auto* r = net::AsRecord(record);
    if (!r || r->GetInt(gem::field::partnerId, 0) != generalId) continue;
    const int32_t pos = r->GetInt(gem::field::pos, 0);
    // Positions count from 1 while views count from 0. A gem with position 0 or one past the views
    // is neither drawn nor returned.
    if (pos < 1 || pos > static_cast<int32_t>(views.size())) continue;
    if (auto* v = views[static_cast<size_t>(pos - 1)].Get())
      v->MemberCall("ShowStone", std::span<const Value>(&record, 1));
    worn.push_back(record);
  }
  return worn;
}

}  // namespace game::gear
