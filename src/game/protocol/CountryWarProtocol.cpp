// The country war's requests (join, line, revive, enter, leave, back after a fight) and its replies: the actor
// records merged into the registry, the field opened fresh for every entry and told each change, and the war's end.
#include "game/protocol/CountryWarProtocol.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/CommandIds.h"
#include "game/rules/CountryWarRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace code = rules::countrywar::cmd;
namespace cw = rules::countrywar;
namespace wk = game::alliance::war;

namespace {

// Sends the war's requests and applies its replies to the actor records and the field panel. One
// CountryWarProtocol is shared by the registered lambdas and holds only the network reference;
// lasting state sits in the record registry and the panels. Replies about one actor merge its
// table first and then tell the field if it is open, while the enter reply replaces the field and
// fills it from a whole group. Each reply handler closes the waiting panel first, so no early
// return can leave it up.
constexpr std::string_view kField = countrywar::PanelCountryWarField;

class CountryWarProtocol {
 public:
  explicit CountryWarProtocol(ProcessNetwork& pn) : pn_(pn) {}

  void Send(int32_t func, const ProcessNetwork::Payload& payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  void SendEmpty(int32_t func) { pn_.SendCommand(pn_.MakeFuncJsonEmpty(func)); }
  // The ids joined by commas, as one text; anything that is no id is left out.
  void RequestCountryWarJoin(const Value& ids) {
    // Ids 5, 0 and 9 give "5,9". The comma depends on whether any text has been written, not on
    // the position, so a skipped first id leaves no leading comma.
    std::string joined;
    if (ids.IsList())
      for (const Value& id : ids.AsList())
        if (auto n = net::DynNetObject::ToInt64(id); n && *n > 0)
          joined += (joined.empty() ? "" : ",") + std::to_string(*n);
    // Sent even when no id was usable; the text is then empty.
    Send(code::kRequestCountryWarJoin, {{"partners", Value(joined)}});
  }
  void RequestCountryWarLeave() {
    // The field is closed right after sending, without waiting for the reply.
    SendEmpty(code::kRequestCountryWarLeave);
    // Brings back the Main layer that CB_CountryWarEnter hid.
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    pn_.host().ClosePanel(kField, false);
  }

  // ---- replies ----
  bool FieldOpen() { return pn_.host().IsPanelShown(kField); }
  // Does not test for the field itself: callers check FieldOpen first, except CB_CountryWarEnter,
  // which has just shown it.
  void TellField(std::string_view member, std::vector<Value> args = {}) { pn_.host().CallPanel(kField, member, args); }
  // Merges the reply's actor into the registry and returns the record. Null means either no actor
  // entry, which passes silently, or a table that makes no record, which is logged under the
  // handler's name.
  core::Ref<net::DynNetObject> Actor(const Value& r, std::string_view handler) {
    const Value* table = r.IsMap() ? r.AsMap().Get(cw::kActorKey) : nullptr;
    if (!table) return nullptr;
    auto record = net::DynNetObject::MergeOrCreate(*table);
    if (!record) core::Logger::LogError(std::string(handler) + ": \"CountryWarActor\" is no record; left out");
    return record;
  }
  void CB_CountryWarActorJoin(const Value& r) {
    pn_.host().CloseWaiting(true);
    // Actor stands first in the condition so that the merge happens even when the field is closed.
    if (Actor(r, "CB_CountryWarActorJoin") && FieldOpen()) TellField("BeginLineChoice");
  }
  void CB_CountryWarActorMove(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto actor = Actor(r, "CB_CountryWarActorMove");
    if (actor && FieldOpen()) TellField("OnActorMoved", {Value(actor)});
  }
  void CB_CountryWarReborn(const Value& r) {
    pn_.host().CloseWaiting(true);
    // Every revival is answered so: a note, not an error.
    core::Logger::LogWarning("CountryWar_CB_Reborn:");
    auto actor = Actor(r, "CB_CountryWarReborn");
    // The merge is already done here, so a closed field misses only the notice, not the new data.
    if (!actor || !FieldOpen()) return;
    TellField("MergeActor", {Value(actor)});
    TellField("ResetReviveCountdown");
  }
  void CB_CountryWarEnter(const Value& r) {
    pn_.host().CloseWaiting(true);
    if (pn_.HasOperation("CloseWeeklyEventsPanel")) pn_.Call("CloseWeeklyEventsPanel");
    // A field of an earlier entry is dropped: each entry starts from an empty field that follows its own actor.
    // It goes before the list is read, so its rows take their records out of the registry ahead of the new ones.
    if (pn_.host().HasPanel(kField)) pn_.host().ClosePanel(kField, true);
    auto actors = net::DynNetGroup::FromReply(r, cw::kActorsKey);
    if (pn_.host().IsPanelShown(countrywar::PanelCountryWarMenu))
      pn_.host().ClosePanel(countrywar::PanelCountryWarMenu, false);
    // The field must be shown before SetData, which reaches it by panel name. Since the earlier
    // field was closed above, this one starts without the old rows.
    pn_.host().ShowPanel(kField, PanelLayer::Main, PanelPosition{0, 0, -500});
    TellField("SetData", {Value(actors)});
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }
  // RequestCountryWarLeave has already closed the field, so only the waiting panel is left to
  // close.
  void CB_CountryWarLeave(const Value&) { pn_.host().CloseWaiting(true); }
  void CB_CountryWarBattleEnd(const Value& r) {
    pn_.host().CloseWaiting(true);
    const int32_t win = ProcessNetwork::IntMember(r, "win");
    const int32_t endType = ProcessNetwork::IntMember(r, "endType");
    // With no field open the result is dropped, and a battle scene that is showing is left alone.
    if (!FieldOpen()) return;
    // A fight still on screen is closed before the field hears of the end. The loading panels are
    // tested with HasPanel because either may be absent, or exist without being shown.
    if (pn_.host().IsPanelShown(wk::PanelBattleScene)) {
      pn_.host().ClosePanel(wk::PanelBattleScene, false);
      for (auto panel : {wk::PanelBattleLoading, wk::PanelBattleLoadingPvp})
        if (pn_.host().HasPanel(panel)) pn_.host().ClosePanel(panel, false);
    }
    // Only a positive `win` is passed as true; 0 and negative values are passed as false.
    TellField("OnWarEnd", {Value(win > 0), Value(endType)});
  }

  // Not owned: the network must outlive the operations that use this object.
  ProcessNetwork& pn_;
};

}  // namespace

void RegisterCountryWarProtocol(ProcessNetwork& pn) {
  // Each lambda below holds a copy of this pointer, which keeps the object alive after the
  // function returns.
  auto self = std::make_shared<CountryWarProtocol>(pn);
  using P = CountryWarProtocol;
  pn.RegisterOperation("RequestCountryWarJoin", [self](Value ids) { self->RequestCountryWarJoin(ids); });
  pn.RegisterOperation("RequestCountryWarLine", [self](int32_t line) {
    self->Send(code::kRequestCountryWarLine, {{"line", Value(line)}});
  });
  pn.RegisterOperation("RequestCountryWarReborn", [self] { self->SendEmpty(code::kRequestCountryWarReborn); });
  pn.RegisterOperation("RequestCountryWarEnter", [self] { self->SendEmpty(code::kRequestCountryWarEnter); });
  pn.RegisterOperation("RequestCountryWarLeave", [self] { self->RequestCountryWarLeave(); });
  pn.RegisterOperation("RequestCountryWarReturn", [self] { self->SendEmpty(code::kRequestCountryWarReturn); });
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_CountryWarSystem;
  // Binds a handler method to its sub-function number. `pn` is captured by reference because `on`
  // is used only within this call; the stored inner lambda keeps its own copy of `self`.
  auto on = [&pn, self](int32_t subFunc, const char* name, void (P::*handler)(const Value&)) {
    pn.RegisterSubFunc(kFamily, subFunc, name, [self, handler](const Value& r) { ((*self).*handler)(r); });
  };
  on(code::kCB_CountryWarActorJoin, "CB_CountryWarActorJoin", &P::CB_CountryWarActorJoin);
  on(code::kCB_CountryWarActorMove, "CB_CountryWarActorMove", &P::CB_CountryWarActorMove);
  on(code::kCB_CountryWarReborn, "CB_CountryWarReborn", &P::CB_CountryWarReborn);
  on(code::kCB_CountryWarEnter, "CB_CountryWarEnter", &P::CB_CountryWarEnter);
  on(code::kCB_CountryWarLeave, "CB_CountryWarLeave", &P::CB_CountryWarLeave);
  on(code::kCB_CountryWarBattleEnd, "CB_CountryWarBattleEnd", &P::CB_CountryWarBattleEnd);
}

}  // namespace game::protocol
