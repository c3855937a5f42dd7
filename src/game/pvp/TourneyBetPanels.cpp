// The tournament's list panel PanelTourneyBet (the player's qualifying group, a stage's winners, the player's bets
// with odds and outcomes) and its row OneTournamentRankRow.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/protocol/TourneyProtocol.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/TourneyRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

using core::Value;
namespace tr = rules::tourney;

// A money bet picks the key ending in 1 and shows the coins divided by kMoneyUnit. Any other type
// picks the key ending in 2 and shows the stake as it is. The division is whole-number, so a
// remainder below one unit is not shown.
TourneyStakeText TourneyStake(int32_t type, int32_t stake) {
  const bool coins = type == tr::kMoneyBet;
  return {std::string("MSG_WANZHEDAHUI_RANK_TOUZHU_MONEY_TYPE_") + (coins ? "1" : "2"),
          coins ? stake / tr::kMoneyUnit : stake};
}
// Entries 0 to 7 are stage 1, 8 to 11 stage 2, 12 and 13 stage 3, 14 stage 4, and 15 stage 5, the
// third-place match. This undoes TourneyBetIndex, except that round 4 there covers both 14 and 15.
// A change to one numbering has to be made in the other.
int32_t TourneyBetStage(int32_t entry) {
  return entry <= 7 ? 1 : entry <= 11 ? 2 : entry <= 13 ? 3 : entry == 14 ? 4 : 5;
}

namespace {

// The row template's name is also the row's class name, so NewInstance and the registration at the
// end of the file share one constant.
constexpr std::string_view kRowTemplate = "OneTournamentRankRow", kGrid = "Rows";
const engine::render::Color kBeige{1, 228.0f / 255, 184.0f / 255, 1}, kGreen{0.6f, 1, 0.55f, 1};

// An empty Value comes back while the network hook is not set, so callers test the result before
// reading it.
Value TourneyObject(std::string_view key) {
  auto& ask = home::HomeServices::Instance().askNetwork;
  return ask ? ask("GetTourneyObject", {Value(std::string(key))}) : Value();
}
// The participants in ascending ids.
std::vector<Value> Participants() {
  // Rebuilding the stored map by integer key gives the fixed order that Find and the tie-breaking
  // in ShowStageWinners rely on. Entries with string keys are skipped.
  std::map<int32_t, Value> byId;
  Value stored = TourneyObject(protocol::tourney::participants);
  if (stored.IsMap())
    for (const auto& [key, value] : stored.AsMap())
      if (!key.IsString()) byId[static_cast<int32_t>(key.AsInt())] = value;
  std::vector<Value> out;
  for (auto& [id, value] : byId) out.push_back(value);
  return out;
}
std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// Without a stored record the phase is 0, which is below every threshold in TourneyBetOutcome, so
// every bet then reads as outcome 0.
int32_t Phase() {
  auto* g = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
  return g ? g->GetInt(protocol::field::tourneyState, 0) : 0;
}
// A Value that is no record becomes an entrant with zeros throughout. Slot 0 is also a real
// bracket slot, so callers that care check for the record first, as OddsOf does.
TourneyEntrant EntrantOf(const Value& record) {
  auto* r = net::AsRecord(record);
  if (!r) return {};
  return {r->GetInt("uid", 0),
          r->GetInt("bracketSlot", 0),
          r->GetInt("finalCode", 0),
          {r->GetInt("round1Result", 0), r->GetInt("round2Result", 0), r->GetInt("round3Result", 0),
           r->GetInt("round4Result", 0)}};
}

}  // namespace

// A result for stages 1 to 4 is given out only once the phase has passed 5 times the stage: stage
// 2 reads results[1] from phase 11 on, and gives 0 at phase 10. Stage 5 has no result field and is
// read from finalCode from phase 21. Code 34 ends in 4 and lies in the thirties, so it gives 2,
// while 43 gives 1.
int32_t TourneyBetOutcome(const TourneyEntrant& e, int32_t stage, int32_t phase) {
  if (stage >= 1 && stage <= 4 && phase > 5 * stage) return e.results[static_cast<size_t>(stage - 1)];
  const int32_t digit = e.finalCode % 10;
  if (stage == 5 && phase >= 21 && (digit == 3 || digit == 4)) {
    if (e.finalCode >= 30 && e.finalCode <= 39) return 2;
    if (e.finalCode >= 40 && e.finalCode <= 49) return 1;
  }
  return 0;
}

// The odds list holds one block per stage: 0 to 15 by slot, 16 to 23 by pair of slots, 24 to 27 by
// four, 28 and 29 by eight, then 30 and 31 for the third-place match. Slot 13 therefore reads 13,
// 22, 27 and 29 in stages 1 to 4. From stage 2 to 4 an entrant who did not win the stage before
// has odds 0. TourneyWestOddsIndex uses the same layout from the match's side.
int32_t TourneyOddsOf(const TourneyEntrant& e, int32_t stage, const std::vector<int32_t>& odds) {
  // A short or empty odds list yields 0 here instead of a read past its end.
  auto at = [&](int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < odds.size() ? odds[static_cast<size_t>(i)] : 0;
  };
  const int32_t slot = e.slot;
  switch (stage) {
    case 1:
      return at(slot);
    case 2:
      // The limit of 15 keeps the index inside this stage's block; slot 16 would give 24, which
      // belongs to stage 3.
      return e.results[0] == tr::kWon && slot <= 15 ? at(16 + slot / 2) : 0;
    case 3:
      return e.results[1] == tr::kWon && slot <= 15 ? at(24 + slot / 4) : 0;
    case 4:
      return e.results[2] == tr::kWon && slot <= 15 ? at(28 + slot / 8) : 0;
    case 5: {
      const int32_t digit = e.finalCode % 10;
      // Plain 3 and 4 pass, and so do codes above 30 with those last digits, such as 34 or 43.
      // Codes like 13 or 24 have the digit but fall in the excluded range and give 0.
      if ((digit != 3 && digit != 4) || (e.finalCode >= 10 && e.finalCode <= 30)) return 0;
      return at(digit == 3 ? 30 : 31);
    }
    default:
      return 0;
  }
}

// ---- one row ----

class OneTournamentRankRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kRowTemplate;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Takes the zero-based index and shows it plus one. The figures come straight from the member's
  // record, not from a nested playerDetail1 as in SetCandidate. The last argument is accepted but
  // not used.
  void SetGroupMember(Value record, int32_t index, int32_t) {
    kind_ = true;
    auto* r = net::AsRecord(record);
    uid_ = r ? r->GetInt("uid", 0) : 0;
    Name(index);
    const PanelWidgets w{gameObject()};
    w.Text("L0", std::to_string(index + 1));
    w.Text("L1", r ? EscapeTags(r->GetString("nickName", "")) : "");
    w.Text("L2", r ? std::to_string(r->GetInt("level", 0)) : "");
    w.Text("L3", r ? std::to_string(r->GetInt("groupPoints", 0)) : "");
    w.Text("L4", r ? std::to_string(r->GetInt("statValue", 0)) : "");
    for (int i = 0; i < 5; ++i) w.Color("L" + std::to_string(i), i % 2 == 1 ? kBeige : kGreen);
  }
  // The name comes from the outer record and the three figures from playerDetail1, so a record
  // without that detail still shows its name beside empty columns. The record is kept for the
  // click.
  void SetCandidate(Value record, int32_t stage, int32_t order) {
    kind_ = false;
    record_ = record;
    stage_ = stage;
    Name(order);
    auto* r = net::AsRecord(record);
    auto* d = r ? net::AsRecord(r->GetObject("playerDetail1", Value())) : nullptr;
    const PanelWidgets w{gameObject()};
    w.Text("L0", std::to_string(order));
    w.Text("L1", r ? EscapeTags(r->GetString("nickName", "")) : "");
    w.Text("L2", d ? std::to_string(d->GetInt("level", 0)) : "");
    w.Text("L3", d ? std::to_string(d->GetInt("power", 0)) : "");
    w.Text("L4", d ? std::to_string(d->GetInt("statValue", 0)) : "");
    Beige();
  }
  // ShowMyBets calls this by name with a list of values, so the parameter order here and the list
  // there must change together. Odds are held in hundredths: 185 is shown as 1.85. The outcome
  // number completes the key of its message.
  void SetBet(int32_t stage, Value record, int32_t order, std::string title, std::string name, std::string stake,
              int32_t odds, int32_t outcome) {
    kind_ = false;
    record_ = record;
    stage_ = stage;
    Name(order);
    const PanelWidgets w{gameObject()};
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", odds / 100.0);
    w.Text("L0", std::move(title));
    w.Text("L1", EscapeTags(name));
    w.Text("L2", std::move(stake));
    w.Text("L3", text);
    w.Text("L4", Msg("MSG_WANZHEDAHUI_RANK_TOUZHU_RESULT_" + std::to_string(outcome)));
    Beige();
  }
  // A group member's row has only a uid and requests the detail over the network. The other rows
  // already hold the record and pass it to the card, which has to be shown before it can be found.
  void OnPanelClick() {
    if (kind_) return CallNetwork("RequestPlayerDetail", {Value(uid_)});
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupInfoCard", home::PopLayer());
    if (auto* card = ui::QoScirptBehaviour::FindHotUpdatePanel("PopupInfoCard"))
      card->MemberCall("ShowDetailCard", std::vector<Value>{record_, Value(0), Value(stage_)});
  }

 private:
  // The number is padded to three digits, so 7 ends in 007. Even numbers get the stripe: the first
  // row in lists counted from 0, the second in lists counted from 1.
  void Name(int32_t order) {
    char name[40];
    std::snprintf(name, sizeof name, "OneWanZheDaHuiRank%03d", order);
    if (auto* o = gameObject()) o->SetName(name);
    PanelWidgets{gameObject()}.Show("Stripe", order % 2 == 0);
  }
  void Beige() {
    const PanelWidgets w{gameObject()};
    for (int i = 0; i < 5; ++i) w.Color("L" + std::to_string(i), kBeige);
  }

  // True only after SetGroupMember, and then uid_ is the field in use; otherwise record_ and
  // stage_ are.
  bool kind_ = false;
  int32_t uid_ = 0, stage_ = 0;
  Value record_;
};

// ---- the list panel ----

class PanelTourneyBet : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelTourneyBet";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The grid is cleared before the list is checked, so a missing group leaves an empty panel and
  // not the rows of the previous view.
  void ShowMyGroup(int32_t myRank, Value, Value listed) {
    Titles("MSG_TOURNEY_GROUP_COLUMN_", 0);
    auto* grid = Clear();
    auto* list = net::AsGroup(listed);
    if (!grid || !list) return;
    for (size_t i = 0; i < list->mDatas.size(); ++i)
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kRowTemplate, grid,
                                                         engine::Vector3{0, -55.0f * static_cast<float>(i), -5}))
        row->MemberCall("SetGroupMember",
                        std::vector<Value>{Value(list->mDatas[i]), Value(static_cast<int32_t>(i)), Value(myRank)});
  }
  // Column titles start at 1 here because T0 carries the stage's own message.
  void ShowStageWinners(int32_t stage) {
    Titles("MSG_TOURNEY_WINNER_COLUMN_", 1);
    PanelWidgets{gameObject()}.Text("T0", Msg("MSG_WANGZHEDAHUI_RUKOU_INFO" + std::to_string(stage)));
    auto* grid = Clear();
    if (!grid) return;
    std::vector<std::pair<int64_t, Value>> order;
    for (const Value& p : Participants()) {
      auto* r = net::AsRecord(p);
      auto* d = r ? net::AsRecord(r->GetObject("playerDetail1", Value())) : nullptr;
      // Subtracting the power turns an ascending sort into strongest first: power 2500000 gives
      // 97500000 and comes before power 1000000 with 99000000. Participants without playerDetail1
      // are left out.
      if (d) order.emplace_back(100000000 - d->GetInt("power", 0), p);
    }
    // The stable sort keeps participants of equal power in ascending id order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int32_t listed = 0;
    for (const auto& [key, p] : order) {
      const TourneyEntrant e = EntrantOf(p);
      // Codes 1 and 2 pass for every stage. Stages 1 to 3 add the winners of that round, and stage
      // 4 adds the codes 30 to 39.
      bool pass = e.finalCode == 1 || e.finalCode == 2;
      if (stage >= 1 && stage <= 3) pass = pass || e.results[static_cast<size_t>(stage - 1)] == tr::kWon;
      if (stage == 4) pass = pass || (e.finalCode >= 30 && e.finalCode <= 39);
      if (!pass) continue;
      // In stage 4 the number comes from the final code: 1 and 2 stay as they are and 34 becomes
      // 3. Other stages count the listed rows from 1.
      const int32_t rank = stage == 4 ? (e.finalCode < 31 ? e.finalCode : e.finalCode / 10) : listed + 1;
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kRowTemplate, grid,
                                                         engine::Vector3{0, -55.0f * static_cast<float>(listed), -5}))
        row->MemberCall("SetCandidate", std::vector<Value>{p, Value(stage), Value(rank)});
      ++listed;
    }
  }
  // The account keeps bets as three parallel lists indexed by bet entry. Each entry with a stake
  // is joined to its participant, and the odds and outcome are worked out from that record.
  // Participants are fetched once, before the loop.
  void ShowMyBets() {
    Titles("MSG_TOURNEY_BETS_COLUMN_", 0);
    auto* grid = Clear();
    auto* a = protocol::StoredAccount();
    if (!grid || !a) return;
    const auto types = net::IntList(a->GetObject(tr::betTypes, Value())),
               values = net::IntList(a->GetObject(tr::betValues, Value())),
               targets = net::IntList(a->GetObject(tr::betTargets, Value()));
    const auto money = net::IntList(TourneyObject(protocol::tourney::moneyOdds)),
               vouchers = net::IntList(TourneyObject(protocol::tourney::voucherOdds));
    const int32_t phase = Phase();
    const auto participants = Participants();
    int32_t n = 0;
    for (int32_t k = static_cast<int32_t>(values.size()) - 1; k >= 0; --k) {
      const size_t i = static_cast<size_t>(k);
      // A stake below 1 means that no bet was placed on this entry.
      if (values[i] < 1) continue;
      const int32_t type = i < types.size() ? types[i] : 0;
      int32_t uid = i < targets.size() ? targets[i] : 0;
      // Entry 15 stores its target with this offset added, so it must come off before the lookup
      // by uid. ShowOddsAndBet adds the same offset to compare.
      if (k == 15) uid -= tr::kThirdPlaceTargetOffset;
      const int32_t stage = TourneyBetStage(k);
      const bool coins = type == tr::kMoneyBet;
      const TourneyStakeText text = TourneyStake(type, values[i]);
      const std::string stake =
          protocol::FormatMsg(Msg(text.key), std::vector<std::string>{std::to_string(text.shown)});
      const Value record = Find(participants, uid);
      const int32_t odds = OddsOf(record, stage, coins ? money : vouchers);
      const int32_t outcome = OutcomeOf(record, stage, phase);
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kRowTemplate, grid,
                                                         engine::Vector3{0, -55.0f * static_cast<float>(k), -5}))
        row->MemberCall("SetBet", std::vector<Value>{Value(stage), record, Value(n),
                                                     Value(Msg("MSG_TOURNEY_BET_STAGE_" + std::to_string(stage))),
                                                     Value(NameOf(record)), Value(stake), Value(odds), Value(outcome)});
      ++n;
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

  // Lookups over the stored participants (ascending ids, the first with the uid; a uid below 1 matches nothing):
  // an unknown participant has no record, an empty name, and odds and outcome 0.
  Value FindParticipant(int32_t uid) { return Find(Participants(), uid); }
  std::string GetParticipantName(int32_t uid) { return NameOf(FindParticipant(uid)); }
  // The phase comes from the caller here, whereas ShowMyBets reads the stored one.
  int32_t GetBetOutcome(int32_t stage, int32_t uid, int32_t phase) {
    return OutcomeOf(FindParticipant(uid), stage, phase);
  }
  int32_t GetOdds(int32_t stage, int32_t uid, Value list) {
    return OddsOf(FindParticipant(uid), stage, net::IntList(list));
  }

 private:
  static Value Find(const std::vector<Value>& participants, int32_t uid) {
    // Records without a uid read as 0, so a search for 0 would otherwise match one of them.
    if (uid < 1) return Value();
    for (const Value& p : participants)
      if (EntrantOf(p).uid == uid) return p;
    return Value();
  }
  // Returns the name unescaped; SetBet does the escaping, so doing it here too would apply it
  // twice.
  static std::string NameOf(const Value& record) {
    auto* r = net::AsRecord(record);
    return r ? r->GetString("nickName", "") : std::string();
  }
  static int32_t OutcomeOf(const Value& record, int32_t stage, int32_t phase) {
    return net::AsRecord(record) ? TourneyBetOutcome(EntrantOf(record), stage, phase) : 0;
  }
  // The record check matters: an empty entrant has slot 0, and stage 1 would give it the odds of
  // the real slot 0.
  static int32_t OddsOf(const Value& record, int32_t stage, const std::vector<int32_t>& odds) {
    return net::AsRecord(record) ? TourneyOddsOf(EntrantOf(record), stage, odds) : 0;
  }
  void Titles(const std::string& prefix, int first) {
    const PanelWidgets w{gameObject()};
    for (int i = first; i < 6; ++i) w.Text("T" + std::to_string(i), Msg(prefix + std::to_string(i)));
  }
  // Old rows are destroyed at once, before the caller adds new ones to the same grid. Null is
  // returned when there is no grid, and callers then stop.
  engine::GameObject* Clear() {
    auto* grid = PanelWidgets{gameObject()}.At(kGrid);
    if (grid) app::Global::DestroyChildrenImmediate(grid);
    return grid;
  }
};

void RegisterTourneyBetPanels() {
  using R = OneTournamentRankRow;
  // The strings are the names that MemberCall uses for the rows, so a renamed method needs its
  // string and its callers changed as well.
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetGroupMember", &R::SetGroupMember)
      .Method("SetCandidate", &R::SetCandidate)
      .Method("SetBet", &R::SetBet)
      .Method("OnPanelClick", &R::OnPanelClick);
  using P = PanelTourneyBet;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("ShowMyGroup", &P::ShowMyGroup)
      .Method("ShowStageWinners", &P::ShowStageWinners)
      .Method("ShowMyBets", &P::ShowMyBets)
      .Method("FindParticipant", &P::FindParticipant)
      .Method("GetParticipantName", &P::GetParticipantName)
      .Method("GetBetOutcome", &P::GetBetOutcome)
      .Method("GetOdds", &P::GetOdds)
      .Method("Close", &P::Close);
}

}  // namespace game::pvp
