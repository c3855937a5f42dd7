// The martial-soul commands, each sent with the waiting panel, and the 3330 replies, which refresh the open soul
// panels after the player-state update and show the power change.
#include "game/protocol/GearSouls.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "game/protocol/EquipProtocol.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"

namespace game::protocol {

using core::Value;
namespace sp = soulpanel;

namespace {

// Sends the three martial-soul commands and lets their replies refresh panels that are already
// there. Nothing is stored here: the handlers read the reply, schedule panel calls and, for
// upgrade and skill refresh, show the power change. Register connects both halves to
// ProcessNetwork, and its lambdas keep the shared GearSouls alive.
constexpr std::string_view kHandler = "CB_WuHun";
// The delays leave time for the player state to be updated before the panels read it again.
constexpr float kRefreshDelay = 0.5f, kCompoundDelay = 0.3f;
constexpr PanelPosition kUpgradePower{0, 0, -100}, kRefreshPower{0, 0, -300};

class GearSouls {
 public:
  explicit GearSouls(ProcessNetwork& pn) : pn_(pn) {}
  void Register(const std::shared_ptr<GearSouls>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  void Send(int32_t func, ProcessNetwork::Payload payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  // The lists of this family travel as one text of ids joined by commas.
  static Value Joined(const Value& list, std::string_view sender) {
    // Skill books 4 and 9 become the single text "4,9".
    return Value(app::Global::JoinComma(ArgInts(list, sender, "skill book ids")));
  }
  // The new power comes under the key Power here, not newPower as in the gem and relic replies,
  // and SetData's last argument is false where those pass true.
  void PowerPopup(const Value& r, PanelPosition where) {
    if (!host().ShowPanel(equippanel::PopupPowerChange, PanelLayer::Popup, where)) return;
    const Value args[] = {Value(ProcessNetwork::IntMember(r, "oldPower")), Value(ProcessNetwork::IntMember(r, "Power")),
                          Value(false)};
    host().CallPanel(equippanel::PopupPowerChange, "SetData", args);
  }
  void Upgrade(const Value& r) {
    host().CloseWaiting(true);
    // The panel only has to exist to be refreshed; the popup below does not depend on it.
    if (host().HasPanel(sp::PanelHeroWuHun)) host().CallPanelDelayed(sp::PanelHeroWuHun, "Refresh", kRefreshDelay, {});
    PowerPopup(r, kUpgradePower);
  }
  void Refresh(const Value& r) {
    host().CloseWaiting(true);
    if (host().HasPanel(sp::PanelHeroWuHun)) host().CallPanelDelayed(sp::PanelHeroWuHun, "Refresh", kRefreshDelay, {});
    // Tested apart from the soul panel, so either one is refreshed without the other.
    if (host().HasPanel(sp::PanelWuHunSkillBook))
      host().CallPanelDelayed(sp::PanelWuHunSkillBook, "RefreshSlots", kRefreshDelay, {});
    PowerPopup(r, kRefreshPower);
  }
  void Compose(const Value& r) {
    host().CloseWaiting(true);
    // Stricter than the two handlers above: the compound panel must be shown, otherwise the result
    // is dropped once the wait is closed.
    if (!host().IsPanelShown(sp::PanelSoulSkillCompound)) return;
    const Value args[] = {Value(ProcessNetwork::IntMember(r, "composeItemId")), ReplyIntList(r, "skillIds", kHandler)};
    host().CallPanelDelayed(sp::PanelSoulSkillCompound, "OnCompoundDone", kCompoundDelay, args);
  }

  ProcessNetwork& pn_;
};

// Argument order is part of each operation's contract, since callers reach it by name: upgrade
// takes the beast first, refresh the book first, and both then take the general.
void GearSouls::Register(const std::shared_ptr<GearSouls>& self) {
  namespace F = rules::Func;
  pn_.RegisterOperation("SendMartialSoulUpgrade", [self](int32_t beast, int32_t general) {
    self->Send(F::kSendMartialSoulUpgrade, {{"wuHunType", Value(beast)}, {"partnerId", Value(general)}});
  });
  pn_.RegisterOperation("SendMartialSoulSkillRefresh", [self](int32_t book, int32_t general, const Value& locked) {
    self->Send(F::kSendMartialSoulSkillRefresh, {{"itemId", Value(book)},
                                                 {"partnerId", Value(general)},
                                                 {"lockSkillIds", Joined(locked, "SendMartialSoulSkillRefresh")}});
  });
  // Takes the books before the type.
  pn_.RegisterOperation("SendMartialSoulSkillCompose", [self](const Value& books, int32_t type) {
    self->Send(F::kSendMartialSoulSkillCompose,
               {{"skillIds", Joined(books, "SendMartialSoulSkillCompose")}, {"SkillComposeType", Value(type)}});
  });
  using Method = void (GearSouls::*)(const Value&);
  namespace S = rules::SubFunc;
  // One row for each reply; the name is what the registration passes along with the code.
  static constexpr std::pair<int32_t, std::pair<const char*, Method>> kReplies[] = {
      {S::kCB_MartialSoulUpgrade, {"CB_MartialSoulUpgrade", &GearSouls::Upgrade}},
      {S::kCB_MartialSoulSkillRefresh, {"CB_MartialSoulSkillRefresh", &GearSouls::Refresh}},
      {S::kCB_MartialSoulSkillCompose, {"CB_MartialSoulSkillCompose", &GearSouls::Compose}},
  };
  for (const auto& [subFunc, entry] : kReplies) {
    // A copy for the lambda, which runs long after this loop has ended.
    Method method = entry.second;
    pn_.RegisterSubFunc(rules::ReplyFunc::kCB_WuHun, subFunc, entry.first,
                        [self, method](const Value& r) { ((*self).*method)(r); });
  }
}

}  // namespace

void RegisterGearSouls(ProcessNetwork& pn) {
  // Passing the pointer to the object's own Register lets the lambdas share its ownership.
  auto protocol = std::make_shared<GearSouls>(pn);
  protocol->Register(protocol);
}

}  // namespace game::protocol
