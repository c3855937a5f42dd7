// The awakening commands, each sent with the waiting panel. 1610 merges the changed records it carries and hands
// the items won to the box panel; 1414 shows the quest's rewards and redraws the quest rows and the box's hints.
#include "game/protocol/GearAwakening.h"

#include <memory>

#include "app/Global.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"

namespace game::protocol {

using core::Value;
namespace ap = awakenpanel;

namespace {

// The handler names serve twice: as the registered name and as the label passed along when a list
// is read from the reply.
constexpr std::string_view kHandler = "CB_OpenAwakenBox";
constexpr std::string_view kQuestHandler = "CB_AwakeningQuestReward";
constexpr PanelPosition kRewards{0, 0, -100};

// Kept alive by the shared pointer that its registered lambdas capture. It holds the network by
// reference, which must therefore outlive the handlers.
class GearAwakening {
 public:
  explicit GearAwakening(ProcessNetwork& pn) : pn_(pn) {}
  void Register(const std::shared_ptr<GearAwakening>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  void Send(int32_t func, ProcessNetwork::Payload payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }

  void Opened(const Value& r) {
    host().CloseWaiting(true);
    const Value ids = ReplyIntList(r, "itemIds", kHandler), counts = ReplyIntList(r, "itemCounts", kHandler);
    const int32_t shards = ProcessNetwork::IntMember(r, "suiPian"), useType = ProcessNetwork::IntMember(r, "useType");
    // On a refusal both open flags are set back to 1 and the handler stops, so no records are
    // merged and no result is shown.
    if (ProcessNetwork::IntMember(r, "result") != 0) {
      ReArmAwakenBoxes(pn_.global());
      return;
    }
    // The object is built for the effect of its constructor, which merges the changed records. It
    // must stay ahead of the panel check: otherwise a player who closed the box panel early would
    // miss those changes.
    net::DynNetGroup merged(r, member::NetGroup);
    if (!host().IsPanelShown(ap::PanelJueXingBox)) return;
    const Value args[] = {ids, counts, Value(shards), Value(useType)};
    host().CallPanel(ap::PanelJueXingBox, "ShowOpenResult", args);
  }
  // The result member is not read here; whether rewards are shown depends on the item list alone.
  void QuestClaimed(const Value& r) {
    host().CloseWaiting(true);
    const Value ids = ReplyIntList(r, "itemIds", kQuestHandler);
    // The empty test comes first, so a reply without items opens no popup. SetData follows only
    // when the popup was really shown.
    if (!ids.AsList().empty() && host().ShowPanel(equippanel::PanelGetRewardsShow, PanelLayer::Popup, kRewards)) {
      const Value args[] = {ids, ReplyIntList(r, "itemCounts", kQuestHandler)};
      host().CallPanel(equippanel::PanelGetRewardsShow, "SetData", args);
    }
    // Both refreshes run with or without rewards, each only if its panel is on screen.
    if (host().IsPanelShown(ap::PanelAwakenQuestList)) host().CallPanel(ap::PanelAwakenQuestList, "Refresh", {});
    if (host().IsPanelShown(ap::PanelJueXingBox)) host().CallPanel(ap::PanelJueXingBox, "Refresh", {});
  }

  ProcessNetwork& pn_;
};

// Takes the owning pointer so that the lambdas can share it; without their copies the object would
// be gone once RegisterGearAwakening returns.
void GearAwakening::Register(const std::shared_ptr<GearAwakening>& self) {
  namespace F = rules::Func;
  pn_.RegisterOperation("SendOpenAwakenBox", [self](int32_t count, int32_t useType) {
    self->Send(F::kSendOpenAwakenBox, {{"count", Value(count)}, {"useType", Value(useType)}});
  });
  pn_.RegisterOperation("RequestAwakeningQuestReward", [self](int32_t questId) {
    self->Send(F::kRequestAwakeningQuestReward, {{"jueXingQuestId", Value(questId)}});
  });
  pn_.RegisterSubFunc(rules::ReplyFunc::kCB_EquipSystem, rules::SubFunc::kCB_AwakenBox, std::string(kHandler),
                      [self](const Value& r) { self->Opened(r); });
  pn_.RegisterSubFunc(rules::ReplyFunc::kCB_QuestRewardSystem, rules::SubFunc::kCB_AwakeningQuestReward,
                      std::string(kQuestHandler), [self](const Value& r) { self->QuestClaimed(r); });
}

}  // namespace

// Sets the flags for one box and for ten together, since the caller does not say which kind of
// opening was refused. Opened calls it on a nonzero result.
void ReArmAwakenBoxes(app::Global& global) {
  global.SetInt(awakenstore::mayOpenOneBox, 1);
  global.SetInt(awakenstore::mayOpenTenBoxes, 1);
}

void RegisterGearAwakening(ProcessNetwork& pn) {
  auto protocol = std::make_shared<GearAwakening>(pn);
  protocol->Register(protocol);
}

}  // namespace game::protocol
