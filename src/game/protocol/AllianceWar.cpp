// The alliance-war family of ProcessNetwork (requests 3251-3269, replies and pushes 3252-3270 under
// CB_AllyWarSystem): the areas and the battlefield's actor pages kept in the store, the war panels opened, refreshed
// and closed by name, and the replace question answered.
#include "game/protocol/AllianceWar.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace war = rules::allywar;
namespace code = rules::allywar::cmd;
namespace ak = game::alliance;
namespace wk = game::alliance::war;

namespace {

constexpr float kReplaceAskDelay = 3;
constexpr float kSecondTipDelay = 1;  // the tips show one a second: the holder's would be dropped

// Replaces the first {0} only; a text without the placeholder comes back unchanged. "Area {0}
// taken" with "North" gives "Area North taken".
std::string Formatted(std::string text, std::string_view value) {
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

class AllianceWarProtocol {
 public:
  explicit AllianceWarProtocol(ProcessNetwork& pn) : pn_(pn) {}

  void Send(int32_t func, const ProcessNetwork::Payload& payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  void SendArea(int32_t func, int32_t area) { Send(func, {{"area", Value(area)}}); }

  // Entering starts a new gathering: the stored group and the page count are cleared together
  // before the request goes out, so pages of a field visited earlier don't mix with the new ones.
  void RequestAllyWarEnterArea(int32_t area) {
    pn_.allyWarActorPages = nullptr;
    pagesGathered_ = 0;
    SendArea(code::kRequestAllyWarEnterArea, area);
  }
  // Sends the request and switches the panels at once, without waiting for the reply. The main and
  // home panels come back at their own depth if the host still has them, and only then does the
  // battlefield close.
  void RequestAllyWarLeaveArea(int32_t area) {
    SendArea(code::kRequestAllyWarLeaveArea, area);
    for (auto panel : {ak::panel::PanelAllyMain, wk::PanelAllyWarHome})
      if (Cached(panel)) pn_.host().ShowPanel(panel, PanelLayer::Main, PanelPosition{0, 0, Depth(panel)});
    pn_.host().ClosePanel(wk::PanelAllyWarBattlefield, false);
  }
  // The 3269 answer names the current area; without one nothing is sent.
  void AnswerReplace(int32_t replace) {
    auto area = pn_.StoredRecord(wk::AllyWarCurrentArea);
    if (!area) {
      core::Logger::LogWarning("ConfirmReplace: no current area; nothing sent");
      return;
    }
    Send(code::kRequestAllyWarReplace,
         {{"area", Value(area->GetInt(war::field::areaId, 0))}, {"replace", Value(replace)}});
  }
  void ShowReplaceConfirm(const std::string& text) {
    // The box may outlive this object, so its callbacks hold a weak pointer: they don't prolong
    // its life, and a click after it is gone does nothing.
    std::weak_ptr<AllianceWarProtocol> weak = self_;
    app::QoMain::ShowConfirmBox(text, core::Callable([weak](std::span<const Value>) {
                                  if (auto self = weak.lock()) self->AnswerReplace(1);
                                  return Value();
                                }),
                                core::Callable([weak](std::span<const Value>) {
                                  if (auto self = weak.lock()) self->AnswerReplace(0);
                                  return Value();
                                }));
  }

  // ---- replies ----
  bool Cached(std::string_view panel) { return pn_.host().HasPanel(panel); }
  // Cached asks whether the host has the panel, Shown whether it is on screen. Handlers that pass
  // on data mostly need the first, those that close or swap a visible panel the second.
  bool Shown(std::string_view panel) { return pn_.host().IsPanelShown(panel); }
  // A panel for which the host reports no depth is placed at -200.
  float Depth(std::string_view panel) { return pn_.host().PanelDepth(panel).value_or(-200); }
  void Call(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    pn_.host().CallPanel(panel, member, args);
  }
  // Takes one record out of the reply. A missing key is a normal case and returns null silently,
  // which the battlefield pages rely on; a value that can't become a record is logged as an error
  // and also returns null.
  core::Ref<net::DynNetObject> Record(const Value& r, std::string_view key, std::string_view handler) {
    const Value* table = r.IsMap() ? r.AsMap().Get(key) : nullptr;
    if (!table) return nullptr;
    auto record = net::DynNetObject::MergeOrCreate(*table);
    if (!record) core::Logger::LogError(std::string(handler) + ": \"" + std::string(key) + "\" is no record; left out");
    return record;
  }
  // Message keys carry at least two digits, so area 7 looks up the suffix 07 and area 12 the
  // suffix 12. A negative number gets no zero in front.
  std::string AreaName(int32_t area) {
    std::string key(wk::MSG_ALLYWAR_AREA_);
    if (area >= 0 && area < 10) key += '0';
    return pn_.global().GetMsg(key + std::to_string(area));
  }

  // Stores the areas before the home panel opens, so the panel can read them from the store while
  // it is being shown.
  void CB_AllyWarAreas(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto areas = net::DynNetGroup::FromReply(r, "AllyWarAreas");
    pn_.global().SetObject(wk::AllyWarAreas, Value(areas));
    pn_.host().ShowPanel(wk::PanelAllyWarHome, PanelLayer::Main, PanelPosition{0, 0, -650});
    Call(ak::panel::MainCityPanel, "SetData", {Value(std::string(wk::PanelAllyWarHome))});
    // If the alliance panel is on screen, closing it is enough; otherwise the whole main layer is
    // hidden behind the home panel.
    if (Shown(ak::panel::PanelAllyMain))
      pn_.host().ClosePanel(ak::panel::PanelAllyMain, false);
    else
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  void CB_AllyWarAreaUpdate(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto area = Record(r, "AllyWarArea", "CB_AllyWarAreaUpdate");
    if (!area) return;
    const int32_t id = area->GetInt(war::field::areaId, 0);
    // The result tip names the area and appears even when the home panel isn't cached; just the
    // selection and the area's refresh depend on that panel.
    pn_.host().ShowTips(Formatted(pn_.global().GetMsg(wk::MSG_ALLYWAR_AREA_RESULT), AreaName(id)));
    if (Cached(wk::PanelAllyWarHome)) {
      Call(wk::PanelAllyWarHome, "PanelAllyWarHome.ClearAreaSelection");
      Call(wk::PanelAllyWarHome, "PanelAllyWarHome.RefreshArea", {Value(id)});
    }
    // CallDelayed finds the operation by its registered name, so this string must match the one in
    // RegisterAllianceWarProtocol. The text is built now, with the holder as of this reply.
    pn_.CallDelayed("ShowAllyWarHolderTip", kSecondTipDelay,
                    {Value(Formatted(pn_.global().GetMsg(wk::MSG_ALLYWAR_NEW_HOLDER),
                                     area->GetString(war::field::ownerAllyName, "")))});
  }

  void CB_AllyWarActorJoin(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The record is read to confirm that the reply carries an actor; the panel is told only that
    // the join happened, not given the record.
    auto actor = Record(r, "AllyWarActor", "CB_AllyWarActorJoin");
    if (!actor) return;
    if (Cached(wk::PanelAllyWarBattlefield)) Call(wk::PanelAllyWarBattlefield, "PanelAllyWarBattlefield.OnJoined");
  }

  void CB_AllyWarActorMove(const Value&) {
    pn_.host().CloseWaiting(true);
    if (Cached(wk::PanelAllyWarBattlefield))
      Call(wk::PanelAllyWarBattlefield, "PanelAllyWarBattlefield.HideCommandPanels");
  }

  // Puts a revived troop back on the field, provided the battlefield panel exists and the troop
  // belongs to the area it shows.
  void CB_AllyWarReborn(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto actor = Record(r, "AllyWarActor", "CB_AllyWarReborn");
    if (!actor || !Cached(wk::PanelAllyWarBattlefield)) return;
    auto current = pn_.StoredRecord(wk::AllyWarCurrentArea);
    // Without a stored current area the check is skipped and the troop is added. A record without
    // an area id counts as area 0 on either side.
    if (current && current->GetInt(war::field::areaId, 0) != actor->GetInt(war::field::areaId, 0)) {
      core::Logger::LogWarning("CB_AllyWarReborn: a troop of area " +
                               std::to_string(actor->GetInt(war::field::areaId, 0)) + ", not the shown one");
      return;
    }
    Call(wk::PanelAllyWarBattlefield, "PanelAllyWarBattlefield.AddActor", {Value(actor)});
    Call(wk::PanelAllyWarBattlefield, "PanelAllyWarBattlefield.ResetReviveTime");
  }

  // Gathers the actors over several replies. The page that also carries the area is the last one:
  // its actors are added first, then the field opens with the whole group.
  void CB_AllyWarBattlefield(const Value& r) {
    // Pages beyond the bound are logged and left out; the page with the area still opens the field.
    if (pagesGathered_ >= war::kMaxBattlefieldPages) {
      core::Logger::LogWarning("CB_AllyWarBattlefield: more than " + std::to_string(war::kMaxBattlefieldPages) +
                               " pages; the rest of the actors are left out");
    } else {
      auto page = net::DynNetGroup::FromReply(r, "AllyWarActors");
      // The first page becomes the stored group and later pages are added to it. Pages of 20, 20
      // and 5 actors, with the area on the third, open the field with all three pages in one
      // group.
      if (pn_.allyWarActorPages)
        pn_.allyWarActorPages->Add(*page);
      else
        pn_.allyWarActorPages = page;
      ++pagesGathered_;
    }
    auto area = Record(r, "AllyWarArea", "CB_AllyWarBattlefield");
    // No area means more pages are to come, so the waiting display stays up and no panel changes
    // yet.
    if (!area) return;
    // The count starts again for the next field; without this, the pages of later fields would add
    // up to the bound and be left out.
    pagesGathered_ = 0;
    pn_.host().CloseWaiting(true);
    // These panels are closed before the battlefield opens; RequestAllyWarLeaveArea shows them
    // again if they are still cached.
    for (auto panel : {ak::panel::PanelAllyMain, wk::PanelAllyWarHome})
      if (Cached(panel)) pn_.host().ClosePanel(panel, false);
    pn_.host().ShowPanel(wk::PanelAllyWarBattlefield, PanelLayer::Main, PanelPosition{0, 0, -800});
    // The panel gets an empty group instead of null when no page was stored.
    auto actors = pn_.allyWarActorPages ? pn_.allyWarActorPages : core::MakeRef<net::DynNetGroup>();
    Call(wk::PanelAllyWarBattlefield, "SetData", {Value(area), Value(actors)});
    pn_.host().ClosePanel(ak::panel::MainCityPanel, false);
  }

  // The panels were already switched when the leave request was sent, so the reply merely ends the
  // waiting.
  void CB_AllyWarLeave(const Value&) { pn_.host().CloseWaiting(true); }

  // Ends a fight seen from the battlefield. An open battle scene and its loading panels are closed
  // first, so the result isn't reported underneath them.
  void CB_AllyWarBattleEnd(const Value& r) {
    pn_.host().CloseWaiting(true);
    const int32_t win = ProcessNetwork::IntMember(r, "win");
    const int32_t endType = ProcessNetwork::IntMember(r, "endType");
    if (!Cached(wk::PanelAllyWarBattlefield)) return;
    if (Shown(wk::PanelBattleScene)) {
      pn_.host().ClosePanel(wk::PanelBattleScene, false);
      for (auto panel : {wk::PanelBattleLoading, wk::PanelBattleLoadingPvp})
        if (Cached(panel)) pn_.host().ClosePanel(panel, false);
    }
    // The panel receives a plain yes or no: win 1 gives true, while 0 or a negative number gives
    // false.
    Call(wk::PanelAllyWarBattlefield, "PanelAllyWarBattlefield.OnBattleEnd", {Value(win > 0), Value(endType)});
  }

  void CB_AllyWarReplaceAsk(const Value& r) {
    const Value* msg = r.IsMap() ? r.AsMap().Get("msg") : nullptr;
    if (!msg || !msg->IsString()) return;
    // The server sends a message key or a text: a key is looked up.
    std::string text = msg->AsString();
    // The looked-up text is used only if it is not empty and differs from what was sent, so a
    // plain text the table doesn't know is shown as it came.
    if (const std::string looked = pn_.global().GetMsg(text); !looked.empty() && looked != text) text = looked;
    // The question appears after a delay of 3, through the registered operation of this name,
    // which takes the text as its one argument.
    pn_.CallDelayed("ShowReplaceConfirm", kReplaceAskDelay, {Value(text)});
  }

  ProcessNetwork& pn_;
  // Weak on purpose: a shared pointer to itself would keep the object alive for good.
  std::weak_ptr<AllianceWarProtocol> self_;
  // Counts the pages taken since the field was entered or last opened. It is compared with the
  // bound before a page is added, so exactly kMaxBattlefieldPages pages are accepted.
  int32_t pagesGathered_ = 0;
};

}  // namespace

void RegisterAllianceWarProtocol(ProcessNetwork& pn) {
  auto self = std::make_shared<AllianceWarProtocol>(pn);
  // Must be set before the first question is shown. With an empty self_ the confirm box callbacks
  // would find no object, and neither answer would be sent.
  self->self_ = self;
  using P = AllianceWarProtocol;
  pn.RegisterOperation("RequestAllyWarAreas",
                       [self] { self->pn_.SendCommand(self->pn_.MakeFuncJsonEmpty(code::kRequestAllyWarAreas)); });
  pn.RegisterOperation("RequestAllyWarAreaInfo",
                       [self](int32_t area) { self->SendArea(code::kRequestAllyWarAreaInfo, area); });
  pn.RegisterOperation("RequestAllyWarJoin", [self](std::string partners, int32_t area) {
    // The ids stay joined by plain commas; anything but digits and commas is left out.
    std::string ids;
    // For example, "12, 7x" is sent as "12,7". Commas are kept as they come, so empty places
    // between them aren't removed.
    for (char ch : partners)
      if ((ch >= '0' && ch <= '9') || ch == ',') ids += ch;
    self->Send(code::kRequestAllyWarJoin, {{"partners", Value(ids)}, {"area", Value(area)}});
  });
  pn.RegisterOperation("RequestAllyWarLine", [self](int32_t area, int32_t line) {
    self->Send(code::kRequestAllyWarLine, {{"line", Value(line)}, {"area", Value(area)}});
  });
  pn.RegisterOperation("RequestAllyWarReborn",
                       [self](int32_t area) { self->SendArea(code::kRequestAllyWarReborn, area); });
  pn.RegisterOperation("RequestAllyWarEnterArea", [self](int32_t area) { self->RequestAllyWarEnterArea(area); });
  pn.RegisterOperation("RequestAllyWarLeaveArea", [self](int32_t area) { self->RequestAllyWarLeaveArea(area); });
  pn.RegisterOperation("RequestAllyWarReturnToArea",
                       [self](int32_t area) { self->SendArea(code::kRequestAllyWarReturnToArea, area); });
  pn.RegisterOperation("RequestAllyWarAreaPing",
                       [self](int32_t area) { self->SendArea(code::kRequestAllyWarAreaPing, area); });
  // Takes the area from the caller, unlike AnswerReplace, which reads it from the stored current
  // area.
  pn.RegisterOperation("RequestAllyWarReplace", [self](int32_t area, int32_t replace) {
    self->Send(code::kRequestAllyWarReplace, {{"area", Value(area)}, {"replace", Value(replace)}});
  });
  // This and ShowAllyWarHolderTip are registered as operations because CallDelayed reaches them by
  // name; renaming one means changing its delayed call too.
  pn.RegisterOperation("ShowReplaceConfirm", [self](std::string text) { self->ShowReplaceConfirm(text); });
  pn.RegisterOperation("ConfirmReplace", [self] { self->AnswerReplace(1); });
  pn.RegisterOperation("CancelReplace", [self] { self->AnswerReplace(0); });
  pn.RegisterOperation("ShowAllyWarHolderTip", [self](std::string text) { self->pn_.host().ShowTips(text); });

  constexpr int32_t kFamily = rules::ReplyFunc::kCB_AllyWarSystem;
  // Each callback holds the shared object, so all handlers work on the same page count and the
  // object lives while they are registered.
  auto on = [&pn, self](int32_t subFunc, const char* name, void (P::*handler)(const Value&)) {
    pn.RegisterSubFunc(kFamily, subFunc, name, [self, handler](const Value& r) { ((*self).*handler)(r); });
  };
  on(code::kCB_AllyWarAreas, "CB_AllyWarAreas", &P::CB_AllyWarAreas);
  on(code::kCB_AllyWarAreaUpdate, "CB_AllyWarAreaUpdate", &P::CB_AllyWarAreaUpdate);
  on(code::kCB_AllyWarActorJoin, "CB_AllyWarActorJoin", &P::CB_AllyWarActorJoin);
  on(code::kCB_AllyWarActorMove, "CB_AllyWarActorMove", &P::CB_AllyWarActorMove);
  on(code::kCB_AllyWarReborn, "CB_AllyWarReborn", &P::CB_AllyWarReborn);
  on(code::kCB_AllyWarBattlefield, "CB_AllyWarBattlefield", &P::CB_AllyWarBattlefield);
  on(code::kCB_AllyWarLeave, "CB_AllyWarLeave", &P::CB_AllyWarLeave);
  on(code::kCB_AllyWarBattleEnd, "CB_AllyWarBattleEnd", &P::CB_AllyWarBattleEnd);
  on(code::kCB_AllyWarReplaceAsk, "CB_AllyWarReplaceAsk", &P::CB_AllyWarReplaceAsk);
}

}  // namespace game::protocol
