// What the generals road tests share: the first player's records in the stack's world, the client's copies, and
// the opening steps from login to a panel of the main screen's bottom menu.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/QoMain.h"
#include "devstack/GameCommands.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "tests/game/home/RoadSupport.h"

namespace generalsroad {

using namespace roadtest;

// A member of a record as an int, -999 when missing or not a number.
inline int32_t Int(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
}
// A list as ints (-999 for an entry that is not a number).
inline std::vector<int32_t> Ints(const Value& list) {
  std::vector<int32_t> out;
  if (list.IsList())
    for (const Value& e : list.AsList()) out.push_back(net::DynNetObject::ToInt(e).value_or(-999));
  return out;
}
inline std::vector<int32_t> Ints(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? Ints(*v) : std::vector<int32_t>{};
}
// An entry of a record's numbered map ("extraValues", "values"), -999 when missing.
inline int32_t Nested(const Value& table, std::string_view map, std::string_view entry) {
  const Value* m = table.IsMap() ? table.AsMap().Get(map) : nullptr;
  return m && m->IsMap() ? Int(*m, entry) : -999;
}

// The client's synced record of a general (null when it has none).
inline net::DynNetObject* ClientGeneral(int32_t id) {
  Value map = app::QoMain::gGlobal().GetObject(game::protocol::store::PartnerMap, Value());
  const Value* record = map.IsMap() ? map.AsMap().Get(int64_t{id}) : nullptr;
  return record ? net::AsRecord(*record) : nullptr;
}

class GeneralsRoadFixture : public RoadFixture {
 protected:
  std::string ShotsFolder() const override { return "generals"; }

  // The stack's record of a general of the first player (null when it has none).
  Value WorldGeneral(int32_t id) {
    auto records = stack().world->Records(1, devstack::kind::Partner);
    if (records)
      for (const Value& r : records.value())
        if (Int(r, "partnerId") == id) return r;
    return Value();
  }
  bool WorldHas(int32_t id) { return !WorldGeneral(id).IsNull(); }
  // The count of an item held, over all its records.
  int32_t WorldItem(int32_t itemId) {
    auto records = stack().world->Records(1, devstack::kind::Item);
    int32_t held = 0;
    if (records)
      for (const Value& r : records.value())
        if (Int(r, "itemId") == itemId) held += Int(r, "count");
    return held;
  }
  Value WorldAccount() {
    auto account = stack().world->Record(1, devstack::kind::Account);
    return account ? account.value() : Value();
  }
  int32_t WorldAccount(std::string_view field) { return Int(WorldAccount(), field); }

  // The road's first steps: the main screen reached and settled.
  static void ReachMainScreen(std::vector<Step>& steps, RoadTools& tools) { roadtest::ReachMainScreen(steps, tools); }
  // Then the main screen's leader pressed where it stands: the general menu shown and settled.
  static void OpenMenuFromMainScreen(std::vector<Step>& steps, RoadTools& tools, int settleFrames = 30) {
    ReachMainScreen(steps, tools);
    steps.push_back({"press the displayed leader",
                     [&tools] { return tools.PressAt("MainCityPanel", "Generals/OneMainShowPartner0"); }});
    steps.push_back({"the menu shown", [] { return Shown("PanelPartnerMenu"); }});
    steps.push_back({"the menu settles", tools.Settle(settleFrames)});
  }
  // Then an entry of the bottom menu pressed, its panel shown and settled.
  static void OpenFromBottomMenu(std::vector<Step>& steps, RoadTools& tools, std::string_view entry,
                                 std::string_view panel, int settleFrames) {
    ReachMainScreen(steps, tools);
    steps.push_back({"press the bottom menu's " + std::string(entry),
                     [&tools, entry] { return tools.PressAt("BottomMenuPanel", entry); }});
    steps.push_back({std::string(panel) + " shown", [panel] { return Shown(panel); }});
    steps.push_back({std::string(panel) + " settles", tools.Settle(settleFrames)});
  }
};

}  // namespace generalsroad
