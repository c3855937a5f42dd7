// The king's tournament's requests and replies: participants one a reply, the player's bets, the odds, the player's
// qualifying group and the last tournament's first three.
#include "game/protocol/TourneyProtocol.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace Func = rules::Func;
namespace SubFunc = rules::SubFunc;

namespace {

// Sends the tournament's requests and turns its replies into stored state that the panels read.
// One TourneyProtocol object, shared by the registered callbacks, serves both directions: an
// operation builds a JSON command for ProcessNetwork, and a reply reaches its handler by its
// sub-function code. Participants, odds and past winners go into ProcessNetwork's own objects,
// bets into the lists of the account record. Handlers that keep data write it before they tell a
// panel to redraw, so a panel that reads it back through GetTourneyObject finds the new values.
constexpr std::string_view kEntry = panel::PanelKingTournamentEntry, kBetPanel = "PanelTourneyBet",
                           kMainCity = "MainCityPanel";

int32_t Int(const Value& reply, std::string_view member) {
  return ProcessNetwork::IntMember(reply, member);
}

// Holds nothing but the network reference, so all state between two replies lives in the store.
// The network must outlive the object.
class TourneyProtocol {
 public:
  explicit TourneyProtocol(ProcessNetwork& pn) : pn_(pn) {}

  // ---- requests ----
  void RequestBet(int32_t group, int32_t target, int32_t type, int32_t value) {
    pn_.SendCommand(pn_.MakeFuncJson(Func::kRequestTourneyBet, {{"touzhuGroup", Value(group)},
                                                                {"targetId", Value(target)},
                                                                {"touzhuType", Value(type)},
                                                                {"touzhuValue", Value(value)}}));
  }
  void RequestGroupBattle(int32_t group) {
    pn_.SendCommand(pn_.MakeFuncJson(Func::kRequestTourneyGroupBattle, {{"battleGroup", Value(group)}}));
  }
  void RequestMyGroup() { pn_.SendCommand(pn_.MakeFuncJsonEmpty(Func::kRequestTourneyMyGroup)); }
  void RequestLeave() { pn_.SendWithoutWaiting(pn_.MakeFuncJsonEmpty(Func::kRequestTourneyLeave)); }
  void RequestQuestReward1412() {
    pn_.host().CloseWaiting(true);
    pn_.SendWithoutWaiting(pn_.MakeFuncJsonEmpty(Func::kRequestQuestReward1412));
  }

  // ---- replies ----
  void CB_TourneyStateOpen(const Value& r) {
    if (pn_.HasOperation("CloseWeeklyEventsPanel")) pn_.Call("CloseWeeklyEventsPanel");
    CB_TourneyState(r);
  }
  // Participants arrive one a reply. With next 1 more are to follow, so the record is only stored;
  // next 0 ends the series and may also open or update the entry panel. Any other value is dropped
  // before anything is touched.
  void CB_TourneyState(const Value& r) {
    const int32_t next = Int(r, "next");
    if (next != 0 && next != 1) return;
    const int32_t teams = Int(r, "PlayerDetailTeamsCount");
    std::map<int32_t, Value> map = Participants();
    auto group = net::DynNetGroup::FromReply(r, "WanZheDaHui");
    bool found = false;
    if (group->Count() > 0) {
      auto first = group->GetChild(0);
      const int32_t id = first->GetInt("participantId", 0);
      found = true;
      // An id already in the map keeps its record, and the teams below are set on that one. A new
      // id starts with the record from this reply.
      if (!map.count(id)) map[id] = Value(first);
      auto* stored = net::AsRecord(map[id]);
      for (int32_t i = 1; stored && i <= teams; ++i) {
        // For i = 2 the reply's "playerDeatil2s" and "team2s" are read; the first detail is stored
        // as "playerDetail2" and the whole team group as "team2". The two spellings differ between
        // reply and store, so a search for one does not find the other.
        auto details = net::DynNetGroup::FromReply(r, "playerDeatil" + std::to_string(i) + "s");
        auto team = net::DynNetGroup::FromReply(r, "team" + std::to_string(i) + "s");
        // Both halves are needed: if either group is empty, neither entry of this team is written
        // and the next team is tried.
        if (details->Count() < 1 || team->Count() < 1) continue;
        stored->mData.AsMap().Set("playerDetail" + std::to_string(i), Value(details->GetChild(0)));
        stored->mData.AsMap().Set("team" + std::to_string(i), Value(team));
      }
    }
    if (next == 1) {
      if (found) StoreParticipants(map);
      return;
    }
    StoreParticipants(map);
    // A positive HideWait opens the screen: the wait ends, the entry and main city panels are
    // shown, and the city is told which panel is open. This path returns, so it sends no SetRound.
    if (Int(r, "HideWait") > 0) {
      pn_.host().CloseWaiting(true);
      pn_.host().ShowPanel(kEntry, PanelLayer::Main, PanelPosition{0, 0, -180});
      pn_.host().ShowPanel(kMainCity, PanelLayer::Main, PanelPosition{});
      const std::vector<Value> key{Value(std::string(kEntry))};
      pn_.host().CallPanel(kMainCity, "SetData", key);
      ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
      return;
    }
    const int32_t phase = Int(r, "WanZheDaHuiState");
    // Only three phases move a panel that is already shown: 8 gives round 2, 13 gives round 3 and
    // 18 gives round 4. In other phases the panel keeps its round.
    if (pn_.host().IsPanelShown(kEntry) && (phase == 8 || phase == 13 || phase == 18)) {
      const std::vector<Value> round{Value(phase == 8 ? 2 : phase == 13 ? 3 : 4)};
      pn_.host().CallPanel(kEntry, "SetRound", round);
    }
  }
  void CB_TourneyBetPlaced(const Value& r) {
    pn_.host().CloseWaiting(true);
    const int32_t group = Int(r, "touzhuGroup");
    auto* account = net::AsRecord(pn_.global().GetObject(store::AccountRecord, Value()));
    if (!account) return;
    // A group outside the account's lists is refused: the lists are never grown by a reply.
    Value* lists[] = {Mutable(*account, tourney::betTargets), Mutable(*account, tourney::betValues),
                      Mutable(*account, tourney::betTypes)};
    // All three lists are checked before the first write, so a refused reply leaves no bet half
    // stored. Group 3, for example, needs at least three entries in each list and writes index 2.
    // The test for group < 1 comes first, which keeps a negative group away from the cast to
    // size_t.
    for (Value* list : lists)
      if (group < 1 || group > tourney::kBetGroups || !list || list->AsList().size() < static_cast<size_t>(group)) {
        core::Logger::LogError("CB_TourneyBetPlaced: bet group " + std::to_string(group) +
                               " outside the account's bet lists; ignored");
        return;
      }
    const size_t i = static_cast<size_t>(group - 1);
    // The indexes follow the order of `lists` above: targets, values, types. Reordering one
    // without the other would mix up the fields of a bet.
    lists[0]->AsList()[i] = Value(Int(r, "touzhuId"));
    lists[1]->AsList()[i] = Value(Int(r, "touzhuValue"));
    lists[2]->AsList()[i] = Value(Int(r, "touzhuType"));
    if (pn_.host().IsPanelShown(kEntry)) pn_.host().CallPanel(kEntry, "OnBetPlaced", {});
  }
  void CB_TourneyAck(const Value&) { pn_.host().CloseWaiting(true); }
  void CB_TourneyMyGroup(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The group is passed straight to the bet panel and not stored, so a reply that comes while
    // the entry panel is not shown is dropped once the wait has ended.
    if (!pn_.host().IsPanelShown(kEntry)) return;
    const std::vector<Value> args{Value(Int(r, "myRank")), Value(net::DynNetGroup::FromReply(r, "MyGroup")),
                                  Value(net::DynNetGroup::FromReply(r, "NetGroup"))};
    pn_.host().ShowPanel(kBetPanel, PanelLayer::Main, PanelPosition{0, 0, -1000});
    pn_.host().CallPanel(kBetPanel, "ShowMyGroup", args);
  }
  void CB_TourneyOdds(const Value& r) {
    // Both lists are replaced before the single refresh, so the round view does not draw new money
    // odds beside old voucher odds.
    pn_.SetOwnObject(tourney::moneyOdds, Odds(r, "TouZhuMoneyPeiLvs"));
    pn_.SetOwnObject(tourney::voucherOdds, Odds(r, "TouZhuGMoneyPeiLvs"));
    if (pn_.host().IsPanelShown(kEntry)) pn_.host().CallPanel(kEntry, "RefreshRoundView", {});
  }
  void CB_TourneyPastWinners(const Value& r) {
    for (int n = 1; n <= 3; ++n) {
      // Place n is read from "winplayer" + n. A missing or empty table skips just that place, and
      // the winner stored for it earlier stays.
      const Value* table = r.IsMap() ? r.AsMap().Get("winplayer" + std::to_string(n)) : nullptr;
      if (!table || !table->IsMap() || table->AsMap().empty()) continue;
      auto record = net::DynNetObject::MergeOrCreate(*table);
      if (!record) continue;
      const std::string teams = "winteams" + std::to_string(n);
      // The teams are attached to the record under the reply's own key, such as "winteams1",
      // before it is stored, so whoever reads the winner finds them there.
      record->mData.AsMap().Set(teams, Value(net::DynNetGroup::FromReply(r, teams)));
      pn_.SetOwnObject(std::string(tourney::pastWinner) + std::to_string(n), Value(record));
    }
    if (pn_.host().HasPanel(kEntry)) pn_.host().CallPanel(kEntry, "ShowLastWinner", {});
  }

 private:
  // The stored participants by id (an entry of another type reads as none).
  std::map<int32_t, Value> Participants() const {
    // A separate ordered map: an id added to it reaches the store only through StoreParticipants.
    std::map<int32_t, Value> out;
    Value stored = pn_.GetOwnObject(tourney::participants);
    if (!stored.IsMap()) return out;
    for (const auto& [key, value] : stored.AsMap())
      if (!key.IsString()) out[static_cast<int32_t>(key.AsInt())] = value;
    return out;
  }
  // Written in ascending ids.
  void StoreParticipants(const std::map<int32_t, Value>& map) {
    // Builds a new map and replaces the stored one whole, so the caller must pass the earlier
    // participants too, as CB_TourneyState does by starting from Participants().
    Value out = Value::MakeMap();
    for (const auto& [id, record] : map) out.AsMap().Set(int64_t{id}, record);
    pn_.SetOwnObject(tourney::participants, out);
  }
  // A list of the odds in hundredths, 32 entries: a missing or short list reads 0 where it has none.
  static Value Odds(const Value& r, std::string_view member) {
    const Value* list = r.IsMap() ? r.AsMap().Get(member) : nullptr;
    Value out = Value::MakeList();
    for (int32_t i = 0; i < tourney::kOddsEntries; ++i) {
      // The result has kOddsEntries entries whatever the reply holds. A list of 30 gives its 30
      // values and two zeros, an entry that is not a number gives 0, and entries past the limit
      // are ignored.
      const bool has = list && list->IsList() && static_cast<size_t>(i) < list->AsList().size();
      out.AsList().push_back(
          Value(has ? net::DynNetObject::ToInt(list->AsList()[static_cast<size_t>(i)]).value_or(0) : 0));
    }
    if (!list || !list->IsList() || list->AsList().size() < static_cast<size_t>(tourney::kOddsEntries))
      core::Logger::LogWarning(std::string("CB_TourneyOdds: \"") + std::string(member) +
                               "\" holds fewer than 32 odds; the missing ones are 0");
    return out;
  }
  // Gives a pointer into the account's own data, so a write through it changes the account. An
  // absent member or one that is not a list gives null, which CB_TourneyBetPlaced refuses.
  static Value* Mutable(net::DynNetObject& account, std::string_view member) {
    Value* list = account.mData.AsMap().GetMutable(member);
    return list && list->IsList() ? list : nullptr;
  }

  ProcessNetwork& pn_;
};

}  // namespace

void RegisterTourneyProtocol(ProcessNetwork& pn) {
  // Each callback that captures `self` shares ownership, which keeps the object alive after this
  // function returns.
  auto self = std::make_shared<TourneyProtocol>(pn);
  // The tournament panels read the stored participants, odds and past winners through this.
  pn.RegisterOperation("GetTourneyObject", [&pn](std::string key) { return pn.GetOwnObject(key); });
  pn.RegisterOperation("RequestTourneyState", [&pn](int32_t phase, bool wait) { pn.RequestTourneyState(phase, wait); });
  pn.RegisterOperation("RequestTourneyBet", [self](int32_t group, int32_t target, int32_t type, int32_t value) {
    self->RequestBet(group, target, type, value);
  });
  pn.RegisterOperation("RequestTourneyGroupBattle", [self](int32_t group) { self->RequestGroupBattle(group); });
  pn.RegisterOperation("RequestTourneyMyGroup", [self] { self->RequestMyGroup(); });
  pn.RegisterOperation("RequestTourneyLeave", [self] { self->RequestLeave(); });
  pn.RegisterOperation("RequestQuestReward1412", [self] { self->RequestQuestReward1412(); });
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_WanZheDaHuiSystem;
  using Handler = void (TourneyProtocol::*)(const Value&);
  // Ties each sub-function code to a registered name and a member function. A state update runs
  // CB_TourneyState directly, while a state open goes through CB_TourneyStateOpen, which closes
  // the weekly events panel first.
  const std::pair<int32_t, std::pair<const char*, Handler>> handlers[] = {
      {SubFunc::kCB_TourneyStateOpen, {"CB_TourneyStateOpen", &TourneyProtocol::CB_TourneyStateOpen}},
      {SubFunc::kCB_TourneyBetPlaced, {"CB_TourneyBetPlaced", &TourneyProtocol::CB_TourneyBetPlaced}},
      {SubFunc::kCB_TourneyAck, {"CB_TourneyAck", &TourneyProtocol::CB_TourneyAck}},
      {SubFunc::kCB_TourneyMyGroup, {"CB_TourneyMyGroup", &TourneyProtocol::CB_TourneyMyGroup}},
      {SubFunc::kCB_TourneyOdds, {"CB_TourneyOdds", &TourneyProtocol::CB_TourneyOdds}},
      {SubFunc::kCB_TourneyStateUpdate, {"CB_TourneyStateUpdate", &TourneyProtocol::CB_TourneyState}},
      {SubFunc::kCB_TourneyPastWinners, {"CB_TourneyPastWinners", &TourneyProtocol::CB_TourneyPastWinners}},
  };
  for (const auto& [subFunc, named] : handlers) {
    // The pointer is copied out because the table is local to this function, while the lambda is
    // called long after it has ended.
    const Handler handler = named.second;
    pn.RegisterSubFunc(kFamily, subFunc, named.first, [self, handler](const Value& r) { ((*self).*handler)(r); });
  }
}

}  // namespace game::protocol
