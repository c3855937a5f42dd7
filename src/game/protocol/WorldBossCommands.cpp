// The world boss's requests and replies.
#include "game/protocol/WorldBossCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "game/rules/WorldBossRules.h"
#include "net/DynNetGroup.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace boss = rules::boss;
namespace sub = rules::SubFunc;

namespace {

// Carries the world boss's traffic: builds the family's requests, and turns replies into entries
// of the global store and calls to the boss screen. The rank and state replies write their data
// first and then tell the screen to reload, so the screen reads the store instead of receiving the
// data as arguments. The state boss::kOpenState links the two directions: a rank or state request
// sent with it waits, and a reply carrying it ends that wait and brings the screen forward. The
// object holds only the network reference, which must outlive it.
class WorldBossCommands {
 public:
  explicit WorldBossCommands(ProcessNetwork& pn) : pn_(pn) {}

  // {"func":5230,"subFunc":n, payload...}: the family's request with its code as the subFunc.
  std::string Request(int32_t subFunc, const ProcessNetwork::Payload& payload = {}) {
    return pn_.MakeSubFuncJson(rules::Func::kWorldBossSystem, subFunc, payload);
  }

  // 5231 and 5234 wait only when they open the screen (state 255).
  void Send(std::string text, bool waits) {
    if (waits)
      pn_.SendCommand(text);
    else
      pn_.SendWithoutWaiting(text);
  }

  void CB_WorldBossRanks(const Value& r) {
    constexpr std::string_view handler = "CB_WorldBossRanks";
    auto state = ReplyInt(r, "state", handler);
    auto myRank = ReplyInt(r, "myRank", handler);
    auto startRank = ReplyInt(r, "startRank", handler);
    auto endRank = ReplyInt(r, "endRank", handler);
    auto maxCount = ReplyInt(r, "maxCount", handler);
    auto sum = ReplyInt(r, boss::BossSumDamage, handler);
    // All six numbers are needed. If one is absent the reply is dropped before any write, so the
    // store does not mix the numbers of two pages.
    if (!state || !myRank || !startRank || !endRank || !maxCount || !sum) return;
    // The rows by rank position: each page's rows replace those of the same positions.
    Value rows = pn_.global().GetObject(worldboss::RankRows, Value());
    // An absent entry, or one that is not a map, starts a new one. Otherwise the pages add up: a
    // page with startRank 11 and ten rows writes keys 11 to 20 and leaves 1 to 10 as they were.
    if (!rows.IsMap()) rows = Value::MakeMap();
    if (auto group = net::DynNetGroup::FromReply(r, member::NetGroup)) {
      for (int i = 0; i < group->Count(); ++i)
        if (auto child = group->GetChild(i)) rows.AsMap().Set(int64_t{*startRank} + i, Value(child));
    } else {
      core::Logger::LogError("CB_WorldBossRanks: no rank group (\"NetGroup\"); the rows kept");
    }
    auto& g = pn_.global();
    // Rows and page numbers are stored before ReloadRanks is called below. They are written
    // without a rank group too, in which case the rows are the earlier ones.
    g.SetObject(worldboss::RankRows, rows);
    g.SetInt(worldboss::MyRank, *myRank);
    g.SetInt(worldboss::StartRank, *startRank);
    g.SetInt(worldboss::EndRank, *endRank);
    g.SetInt(worldboss::RankCount, *maxCount);
    g.SetInt(worldboss::SumDamage, *sum);
    // Only an opening reply ends the wait and hides the main layer. A reply to a page request with
    // another state, which was sent without waiting, just reloads the rows.
    if (*state == boss::kOpenState) {
      pn_.host().CloseWaiting(true);
      if (pn_.HasOperation("CloseWeeklyEventsPanel")) pn_.Call("CloseWeeklyEventsPanel");
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    }
    if (pn_.host().IsPanelShown(worldboss::PanelWorldBoss))
      pn_.host().CallPanel(worldboss::PanelWorldBoss, "ReloadRanks", {});
  }

  void CB_WorldBossState(const Value& r) {
    constexpr std::string_view handler = "CB_WorldBossState";
    auto state = ReplyInt(r, boss::State, handler);
    auto update = ReplyInt(r, boss::WorldBossUpdateState, handler);
    if (!state || !update) return;
    auto group = net::DynNetGroup::FromReply(r, boss::group);
    // An empty group stores an empty value, so the record of an earlier boss does not remain when
    // the reply names none.
    Value record = group && group->Count() > 0 ? Value(group->GetChild(0)) : Value();
    pn_.global().SetObject(worldboss::BossRecord, record);
    pn_.global().SetInt(worldboss::UpdateState, *update);
    // Any state but 0 ends the wait, not only kOpenState, and this happens before the screen is
    // opened, so a failed opening does not leave the wait up.
    if (*state != 0) pn_.host().CloseWaiting(true);
    auto& host = pn_.host();
    // The screen is opened only if it is not shown yet. An opening reply for a screen already
    // shown falls through to the plain reload at the end.
    if (*state == boss::kOpenState && !host.IsPanelShown(worldboss::PanelWorldBoss)) {
      if (!host.ShowPanel(worldboss::PanelWorldBoss, PanelLayer::Main, PanelPosition{0, 0, worldboss::kPanelZ})) {
        core::Logger::LogError("CB_WorldBossState: the world boss screen could not be shown");
        return;
      }
      // The screen must exist before it can take this call, and the record it works from is
      // already stored. The main layer is hidden last, so a screen that could not be shown returns
      // above without hiding anything.
      host.CallPanel(worldboss::PanelWorldBoss, "Open", {});
      if (!host.IsPanelShown(worldboss::MainCityPanel))
        host.ShowPanel(worldboss::MainCityPanel, PanelLayer::Main, PanelPosition{0, 0, 0});
      const Value opened(std::string(worldboss::PanelWorldBoss));
      host.CallPanel(worldboss::MainCityPanel, "SetData", std::span<const Value>(&opened, 1));
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
      return;
    }
    if (host.IsPanelShown(worldboss::PanelWorldBoss)) host.CallPanel(worldboss::PanelWorldBoss, "ReloadBossRecord", {});
  }

  void CB_TourneyClosed(const Value& r) {
    auto closed = ReplyInt(r, "CloseWanZheDaHui", "CB_TourneyClosed");
    // This reply arrives in the boss's family but acts on the tournament's entry panel. It closes
    // that panel only for the value kOpenState; a missing or different value does nothing.
    if (closed && *closed == boss::kOpenState && pn_.host().HasPanel(worldboss::PanelTourneyEntry))
      pn_.host().ClosePanel(worldboss::PanelTourneyEntry, false);
  }

  void CB_WorldBossKilled(const Value& r) {
    pn_.host().CloseWaiting(true);
    (void)ReplyInt(r, boss::BossId, "CB_WorldBossKilled");
    auto& host = pn_.host();
    // The fight is ended only when the boss screen exists and the battle panel is shown, so a
    // battle without the boss screen behind it goes on.
    if (!host.HasPanel(worldboss::PanelWorldBoss) || !host.IsPanelShown(worldboss::BattlePanel)) return;
    // The felled boss's running fight ends: its result pop-up and the scene go.
    host.CallPanel(worldboss::BattlePanel, "CloseWorldBossResult", {});
    host.ClosePanel(worldboss::BattlePanel, false);
  }

 private:
  ProcessNetwork& pn_;
};

}  // namespace

void RegisterWorldBossCommands(ProcessNetwork& pn) {
  // The callbacks share this object, and their copies of the pointer keep it alive after
  // registration.
  auto self = std::make_shared<WorldBossCommands>(pn);
  pn.RegisterOperation("RequestWorldBossState", [self](int32_t state) {
    // The state decides how the request is sent: kOpenState goes through SendCommand and waits for
    // the reply, any other state goes out without waiting.
    self->Send(self->Request(sub::kRequestWorldBossState, {{"state", Value(state)}}), state == boss::kOpenState);
  });
  pn.RegisterOperation("RequestWorldBossRefresh",
                       [self] { self->Send(self->Request(sub::kRequestWorldBossRefresh), false); });
  pn.RegisterOperation("RequestWorldBossById", [self](int32_t bossId) {
    // Asking for a given boss waits whatever the state, as the challenge below does; the periodic
    // kind of request, RequestWorldBossRefresh, does not.
    self->Send(self->Request(sub::kRequestWorldBossById, {{"bossId", Value(bossId)}}), true);
  });
  pn.RegisterOperation("RequestWorldBossRanks", [self](int32_t state, int32_t startRank) {
    self->Send(self->Request(sub::kRequestWorldBossRanks, {{"state", Value(state)}, {"startRank", Value(startRank)}}),
               state == boss::kOpenState);
  });
  pn.RegisterOperation("RequestWorldBossChallenge", [self](int32_t bossId) {
    self->Send(self->Request(sub::kRequestWorldBossChallenge, {{"bossId", Value(bossId)}}), true);
  });
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_WorldBossSystem;
  pn.RegisterSubFunc(kFamily, sub::kCB_WorldBossRanks, "CB_WorldBossRanks",
                     [self](const Value& r) { self->CB_WorldBossRanks(r); });
  pn.RegisterSubFunc(kFamily, sub::kCB_WorldBossState, "CB_WorldBossState",
                     [self](const Value& r) { self->CB_WorldBossState(r); });
  pn.RegisterSubFunc(kFamily, sub::kCB_TourneyClosed, "CB_TourneyClosed",
                     [self](const Value& r) { self->CB_TourneyClosed(r); });
  pn.RegisterSubFunc(kFamily, sub::kCB_WorldBossKilled, "CB_WorldBossKilled",
                     [self](const Value& r) { self->CB_WorldBossKilled(r); });
}

}  // namespace game::protocol
