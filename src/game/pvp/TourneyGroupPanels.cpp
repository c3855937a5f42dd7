// The tournament's round view TourneyRoundView with its match rows PanelTourneyGroups (both sides with odds, the
// own stake's marker, bet buttons in the set phases, the live or replay watch button) and the bet popup
// PopupTournamentBet (money or points vouchers, the amount checked before it is sent).
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/protocol/TourneyProtocol.h"
#include "game/pvp/ArenaLooks.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/TourneyRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

using core::Value;
namespace tr = rules::tourney;

namespace {

// kGroupRow serves both as the template that TourneyRoundView instantiates and as the class name
// registered for the row.
constexpr std::string_view kEntry = "PanelKingTournamentEntry", kGroupRow = "PanelTourneyGroups";
constexpr std::string_view kCaption = "Caption", kWestName = "West/Name", kEastName = "East/Name",
                           kWestLevel = "West/Level", kEastLevel = "East/Level", kWestPower = "West/Power",
                           kEastPower = "East/Power", kWestHead = "West/Head", kEastHead = "East/Head",
                           kWestCamp = "West/Camp", kEastCamp = "East/Camp", kWestWon = "West/Won",
                           kEastWon = "East/Won", kWestMoneyOdds = "West/MoneyOdds", kEastMoneyOdds = "East/MoneyOdds",
                           kWestVoucherOdds = "West/VoucherOdds", kEastVoucherOdds = "East/VoucherOdds",
                           kWestVoucherIcon = "West/VoucherIcon", kEastVoucherIcon = "East/VoucherIcon",
                           kWestBet = "WestBet", kEastBet = "EastBet", kStake = "Stake", kStakeIcon = "Stake/Icon",
                           kStakeAmount = "Stake/Amount", kWatch = "Watch", kWatchFace = "Watch/Face",
                           kDecoration = "Decoration";
constexpr std::string_view MSG_TOURNEY_GROUP = "MSG_TOURNEY_GROUP", MSG_TOURNEY_ROUND = "MSG_TOURNEY_ROUND",
                           MSG_TOURNEY_STAKE_UNIT = "MSG_TOURNEY_STAKE_UNIT",
                           MSG_WANZHEDAHUI_LUN_4_ = "MSG_WANZHEDAHUI_LUN_4_";
constexpr std::string_view MSG_TOURNEY_DIGITS_ONLY = "MSG_TOURNEY_DIGITS_ONLY",
                           MSG_TOURNEY_VOUCHER_LIMITS = "MSG_TOURNEY_VOUCHER_LIMITS",
                           MSG_TOURNEY_MONEY_LIMITS = "MSG_TOURNEY_MONEY_LIMITS",
                           MSG_TOURNEY_NO_MONEY = "MSG_TOURNEY_NO_MONEY",
                           MSG_TOURNEY_NO_VOUCHERS = "MSG_TOURNEY_NO_VOUCHERS",
                           MSG_TOURNEY_TARGET = "MSG_TOURNEY_TARGET",
                           MSG_WANZHEDAHUI_TOUZHU_JIN_E_VALUE_MONEY_ = "MSG_WANZHEDAHUI_TOUZHU_JIN_E_VALUE_MONEY_";

// Phase and SwitchOn both read this one record. When it is not stored, the phase is 0 and every
// switch is off.
net::DynNetObject* ServerRecord() {
  return net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
}
int32_t Phase() {
  auto* g = ServerRecord();
  return g ? g->GetInt(protocol::field::tourneyState, 0) : 0;
}
// Takes the bit's position and not a mask: position 3 tests the value 8.
bool SwitchOn(int32_t bit) {
  auto* g = ServerRecord();
  return g && (g->GetInt(protocol::field::switchBits, 0) & (1 << bit)) != 0;
}
Value TourneyObject(std::string_view key) {
  auto& ask = home::HomeServices::Instance().askNetwork;
  return ask ? ask("GetTourneyObject", {Value(std::string(key))}) : Value();
}
// The stored participants by id.
std::map<int32_t, Value> Participants() {
  // Keys are participant ids, which differ from the uid stored inside each record. Bracket pairs
  // are passed around as these ids, bets as uids.
  std::map<int32_t, Value> out;
  Value stored = TourneyObject(protocol::tourney::participants);
  if (!stored.IsMap()) return out;
  for (const auto& [key, value] : stored.AsMap())
    if (!key.IsString()) out[static_cast<int32_t>(key.AsInt())] = value;
  return out;
}
// With no stored account the list is empty, which the size checks in ShowOddsAndBet and
// RefreshButtons treat as no bet.
std::vector<int32_t> AccountList(std::string_view name) {
  auto* a = protocol::StoredAccount();
  return a ? net::IntList(a->GetObject(name, Value())) : std::vector<int32_t>{};
}
// Odds are hundredths, so 250 reads 2.50. An index outside the list reads 0.00.
std::string Odds(const std::vector<int32_t>& odds, int32_t index) {
  const int32_t v = index >= 0 && static_cast<size_t>(index) < odds.size() ? odds[static_cast<size_t>(index)] : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v / 100.0);
  return text;
}
std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}

}  // namespace

// Gives the position of a match in the account's bet lists. Round 1 fills 0 to 7, round 2 fills 8
// to 11, round 3 fills 12 and 13, and round 4 uses 14 for group 1 and 15 for the third-place
// match. Groups count from 1. An unknown round gives -1, which must be checked before indexing.
int32_t TourneyBetIndex(int32_t round, int32_t group) {
  switch (round) {
    case 1:
      return group - 1;
    case 2:
      return group + 7;
    case 3:
      return group + 11;
    case 4:
      return group + 13;
    default:
      return -1;
  }
}
// Each match has two neighbouring odds, west first, so the east side is this index plus one. Round
// 2 group 3 gives 20, and its slots 8 to 11 reach 20 and 21 through TourneyOddsOf as well. Rounds
// start at 0, 16, 24 and 28, and the third-place match at 30.
int32_t TourneyWestOddsIndex(int32_t round, int32_t group) {
  switch (round) {
    case 1:
      return 2 * group - 2;
    case 2:
      return 2 * group + 14;
    case 3:
      return 2 * group + 22;
    case 4:
      return 2 * group + 26;
    default:
      return -1;
  }
}
// Numbers the matches through all rounds from 1, choosing the round by phase: group 3 at phase 11
// is match 11. A round's watch button shows only at phases 5 and 6, 10 and 11, 15 and 16, or 20
// and 21, so the phase agrees with the row's round whenever the button can be used.
int32_t TourneyMatchNumber(int32_t phase, int32_t group) {
  if (phase < 10) return group;
  if (phase < 15) return 8 + group;
  if (phase < 20) return 12 + group;
  return 14 + group;
}
// Turns stage and match into the group number that Confirm sends. Stage 2 match 3 becomes 11.
// Stage 4 uses two named constants instead of a sum, and any other combination keeps the previous
// group.
int32_t TourneyPopupGroup(int32_t stage, int32_t match, int32_t previous) {
  switch (stage) {
    case 1:
      return match;
    case 2:
      return match + 8;
    case 3:
      return match + 12;
    case 4:
      return match == 1 ? tr::kFinalGroup : match == 2 ? tr::kThirdPlaceGroup : previous;
    default:
      return previous;
  }
}
// Pairs the participants of one round. The result has one entry per group, in group order, so
// position 0 is group 1; callers derive the group number from that. An empty seat is id 0, and a
// round outside 1 to 4 gives an empty list.
std::vector<std::pair<int32_t, int32_t>> TourneyRoundMatches(const std::map<int32_t, TourneySeat>& seats,
                                                             int32_t round) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const int32_t groups = round == 1 ? 8 : round == 2 ? 4 : 2;
  for (int32_t group = 1; group <= groups && round >= 1 && round <= 4; ++group) {
    std::vector<std::pair<int32_t, int32_t>> sides;  // slot, id
    for (const auto& [id, seat] : seats) {
      bool in = false;
      if (round <= 3) {
        // The span is the number of first-round slots that feed one group. In round 2, slot 13
        // divided by 4 is 3, which is group 4, and the participant must also have won round 1.
        // Round 1 asks for no earlier win.
        const int32_t span = round == 1 ? 2 : round == 2 ? 4 : 8;
        in = seat.slot / span == group - 1 && (round == 1 || seat.results[static_cast<size_t>(round - 2)] == tr::kWon);
      } else if (group == 1) {
        in = seat.results[2] == tr::kWon;
      } else {
        // The third-place match takes its sides from the last digit of finalCode, so they are
        // still found once the code has grown from 3 to a value such as 34.
        const int32_t digit = seat.finalCode % 10;
        in = seat.finalCode != 1 && seat.finalCode != 2 && (digit == 3 || digit == 4);
      }
      if (in) sides.emplace_back(seat.slot, id);
    }
    // Sorting by slot, then id, makes the lower slot the west side. The odds index depends on
    // this, since it lists the lower half of each group first.
    std::sort(sides.begin(), sides.end());
    // Groups with one or no known side are kept with 0 in the open place, so later groups do not
    // move up.
    out.emplace_back(sides.size() > 0 ? sides[0].second : 0, sides.size() > 1 ? sides[1].second : 0);
  }
  return out;
}

// ---- one match ----

class PanelTourneyGroups : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kGroupRow;

  // The two switches are read once, when the row is created. Neither SetData nor Refresh changes
  // the voucher odds, their icons or the decoration afterwards.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    const PanelWidgets w{gameObject()};
    const bool vouchers = SwitchOn(tr::kVoucherBetsBit);
    for (std::string_view p : {kWestVoucherOdds, kEastVoucherOdds, kWestVoucherIcon, kEastVoucherIcon})
      w.Show(p, vouchers);
    w.Show(kDecoration, SwitchOn(tr::kBetButtonsBit));
  }
  // Stores the two ids, draws the parts tied to the players, then leaves odds, stake and buttons
  // to Refresh. An id that is not among the participants, such as the 0 of an open place, gives an
  // empty record and uid 0.
  void SetData(int32_t round, int32_t group, int32_t westId, int32_t eastId) {
    if (auto* o = gameObject()) o->SetName("OneWanZheDaHuiGroup" + std::to_string(group));
    const PanelWidgets w{gameObject()};
    const std::vector<std::string> args{std::to_string(group)};
    w.Text(kCaption, round == 4 ? Msg(std::string(MSG_WANZHEDAHUI_LUN_4_) + std::to_string(group))
                                : protocol::FormatMsg(Msg(MSG_TOURNEY_GROUP), args));
    round_ = round;
    group_ = group;
    westId_ = westId;
    eastId_ = eastId;
    const auto all = Participants();
    west_ = all.count(westId) ? all.at(westId) : Value();
    east_ = all.count(eastId) ? all.at(eastId) : Value();
    westUid_ = Uid(west_);
    eastUid_ = Uid(east_);
    ShowParticipant(west_, 0);
    ShowParticipant(east_, 1);
    Refresh();
  }
  // Fetches the records again by the stored ids, so new results and final codes reach the watch
  // button. Names, levels and portraits are not redrawn, and the uids stay those read in SetData.
  void Refresh() {
    const auto all = Participants();
    west_ = all.count(westId_) ? all.at(westId_) : Value();
    east_ = all.count(eastId_) ? all.at(eastId_) : Value();
    ShowOddsAndBet();
    RefreshButtons();
  }
  void BetOnWest() { Bet(west_, westUid_); }
  void BetOnEast() { Bet(east_, eastUid_); }
  // The two sides, the group and the battle type go into the global store before the request is
  // sent.
  void WatchMatch() {
    auto& global = ui::GlobalStore();
    if (net::AsRecord(west_)) global.SetObject("tourneyWatchWest", west_);
    global.SetObject("tourneyWatchEast", east_);
    global.SetInt("tourneyWatchGroup", group_);
    global.SetInt(protocol::pvp::pendingTeamBattleType, 8);
    CallNetwork("RequestTourneyGroupBattle", {Value(TourneyMatchNumber(Phase(), group_))});
  }
  void ShowWestCard() { ShowParticipantCard(west_, 1); }
  void ShowEastCard() { ShowParticipantCard(east_, 1); }
  void ShowParticipantCard(Value record, int32_t mode) {
    ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupInfoCard", home::PopLayer());
    if (auto* card = ui::QoScirptBehaviour::FindHotUpdatePanel("PopupInfoCard"))
      card->MemberCall("ShowDetailCard", std::vector<Value>{record, Value(0), Value(mode)});
  }
  int32_t group() const { return group_; }
  int32_t westUid() const { return westUid_; }
  int32_t eastUid() const { return eastUid_; }

 private:
  static int32_t Uid(const Value& record) {
    auto* r = net::AsRecord(record);
    return r ? r->GetInt("uid", 0) : 0;
  }
  // Side 0 is west and 1 is east. The camp sprite follows the player's campSide and not the side
  // of the row, so a player on the east side can carry the west camp. Level, power and portrait
  // need playerDetail1; without it the two texts are cleared and no image is requested.
  void ShowParticipant(const Value& record, int side) {
    const PanelWidgets w{gameObject()};
    auto* r = net::AsRecord(record);
    w.Text(side ? kEastName : kWestName, r ? EscapeTags(r->GetString("nickName", "")) : std::string());
    w.SpriteName(side ? kEastCamp : kWestCamp, r && r->GetInt("campSide", 0) != 0 ? "west" : "east");
    auto* detail = r ? net::AsRecord(r->GetObject("playerDetail1", Value())) : nullptr;
    w.Text(side ? kEastLevel : kWestLevel, detail ? "Lv" + std::to_string(detail->GetInt("level", 0)) : "");
    w.Text(side ? kEastPower : kWestPower, detail ? std::to_string(detail->GetInt("power", 0)) : "");
    if (detail)
      CallNetwork("LoadPartnerImage",
                  {Value(detail->GetInt("headCode", 0)), Value::Weak(w.At(side ? kEastHead : kWestHead)), Value(0)});
  }
  // Odds are written first because the stake marker below has several early returns, and a match
  // without a bet must still show them.
  void ShowOddsAndBet() {
    const PanelWidgets w{gameObject()};
    const auto money = net::IntList(TourneyObject(protocol::tourney::moneyOdds));
    const auto vouchers = net::IntList(TourneyObject(protocol::tourney::voucherOdds));
    const int32_t west = TourneyWestOddsIndex(round_, group_);
    w.Text(kWestVoucherOdds, Odds(vouchers, west));
    w.Text(kEastVoucherOdds, Odds(vouchers, west + 1));
    w.Text(kWestMoneyOdds, Odds(money, west));
    w.Text(kEastMoneyOdds, Odds(money, west + 1));
    const auto targets = AccountList(tr::betTargets), values = AccountList(tr::betValues),
               types = AccountList(tr::betTypes);
    const int32_t k = TourneyBetIndex(round_, group_);
    // The clamp keeps -1 from turning into a huge unsigned index; the test of k below still
    // catches that case.
    const size_t i = static_cast<size_t>(std::max(0, k));
    auto* marker = w.At(kStake);
    if (!marker) return;
    // The three lists are read at the same index, so an entry missing from any of them counts as
    // no bet, as does a stake below 1.
    if (k < 0 || i >= values.size() || i >= targets.size() || i >= types.size() || values[i] < 1) {
      marker->SetActive(false);
      return;
    }
    // A bet on the third-place match is stored as uid plus this offset. Comparing with the offset
    // added keeps the final and the third-place match apart.
    const int32_t offset = group_ == 2 && round_ == 4 ? tr::kThirdPlaceTargetOffset : 0;
    // The marker sits on the side that was backed: 170 to the left for west, 170 to the right for
    // east.
    if (targets[i] == westUid_ + offset) {
      marker->SetLocalPosition({-170, -32, 0});
    } else if (targets[i] == eastUid_ + offset) {
      marker->SetLocalPosition({170, -32, 0});
    } else if (round_ == 4) {
      marker->SetActive(false);
      return;
    }
    marker->SetActive(true);
    const bool voucher = types[i] == tr::kVoucherBet;
    w.SpriteName(kStakeIcon, voucher ? "jifenQuan" : "money");
    if (round_ == 1 && !voucher)
      w.Text(kStakeAmount, std::to_string(values[i] / tr::kMoneyUnit) + Msg(MSG_TOURNEY_STAKE_UNIT));
    else
      w.Text(kStakeAmount, std::to_string(values[i]));
  }
  // The phase decides between three states: bet buttons at 3, 8, 13 and 18, the watch button
  // during this row's own match and the phase after it, and otherwise nothing.
  void RefreshButtons() {
    const PanelWidgets w{gameObject()};
    const int32_t p = Phase();
    const auto values = AccountList(tr::betValues);
    // Rows built by TourneyRoundView have a round from 1 to 4 and a group from 1, so k is not
    // negative here. Indexing the list below relies on that.
    const int32_t k = TourneyBetIndex(round_, group_);
    if (p == 3 || p == 8 || p == 13 || p == 18) {
      // An empty list means no bet was made. In a list with entries, a position past its end
      // counts as already staked, which hides the bet buttons.
      bool staked =
          !values.empty() && (k >= static_cast<int32_t>(values.size()) || values[static_cast<size_t>(k)] != 0);
      if (round_ == 4 && values.size() < 16) staked = !values.empty();
      if (staked) {
        w.Show(kWestBet, false);
        w.Show(kEastBet, false);
      } else if (SwitchOn(tr::kBetButtonsBit)) {
        w.Show(kWestBet, true);
        w.Show(kEastBet, true);
      }
      w.Show(kWatch, false);
      return;
    }
    // Round 2 is watched at phase 10 and replayed at phase 11. In those phases the bet buttons
    // stay hidden.
    if (p == 5 * round_ || p == 5 * round_ + 1) {
      ShowWatchButton(p);
      w.Show(kWestBet, false);
      w.Show(kEastBet, false);
      return;
    }
    w.Show(kWestBet, false);
    w.Show(kEastBet, false);
    w.Show(kWatch, false);
  }
  // Expects a phase that is 5 times the round or one more, as RefreshButtons ensures. A multiple
  // of 5 is the live match, where no winner may be marked yet; the phase after it offers the
  // replay with the winner's mark.
  void ShowWatchButton(int32_t p) {
    const PanelWidgets w{gameObject()};
    auto* west = net::AsRecord(west_);
    auto* east = net::AsRecord(east_);
    // Round 2 reads round2Result, the same fields from which the bracket is built.
    const std::string field = "round" + std::to_string(round_) + "Result";
    if (p % 5 == 0) {
      w.SpriteName(kWatchFace, "zhibo");
      w.Show(kWestWon, false);
      w.Show(kEastWon, false);
    } else if (round_ == 4 && group_ == 2 && p == 21) {
      const int32_t wc = west ? west->GetInt("finalCode", 0) : 0, ec = east ? east->GetInt("finalCode", 0) : 0;
      if (wc > 30 && ec > 30) {
        w.SpriteName(kWatchFace, "replayer");
        w.Show(kWestWon, wc >= 30 && wc <= 39);
        w.Show(kEastWon, !(ec >= 40 && ec <= 49));
      }
    } else {
      w.SpriteName(kWatchFace, "replayer");
      w.Show(kWestWon, west && west->GetInt(field, 0) == tr::kWon);
      w.Show(kEastWon, east && east->GetInt(field, 0) == tr::kWon);
    }
    w.Show(kWatch, true);
  }
  // Opens nothing itself but asks the entry panel to change its view, passing round, group, uid
  // and name. The name goes out unescaped, as PopupTournamentBet escapes the name it is given.
  void Bet(const Value& record, int32_t uid) {
    auto* r = net::AsRecord(record);
    if (auto* entry = ui::QoScirptBehaviour::FindHotUpdatePanel(kEntry))
      entry->MemberCall("ShowView", std::vector<Value>{Value(2), Value(round_), Value(group_), Value(uid),
                                                       Value(r ? r->GetString("nickName", "") : std::string())});
  }

  // The ids are keys into the participants and stay valid for looking records up again; the uids
  // are what bets are compared with.
  int32_t round_ = 0, group_ = 0, westId_ = 0, eastId_ = 0, westUid_ = 0, eastUid_ = 0;
  Value west_, east_;
};

// ---- one figure slot: a player's model from its packed appearance, name and camp ----

class OneTourneyFighter : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneTourneyFighter";
  static constexpr int32_t kLargestPlayerUid = 99999999;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The old model is removed before the record is checked, so a slot given an empty record loses
  // its figure, name and camp.
  void SetData(Value record) {
    fighter_ = record;
    auto* r = net::AsRecord(record);
    const PanelWidgets w{gameObject()};
    auto* anchor = w.At("Anchor");
    // A slot given again shows only its new figure.
    if (anchor) app::Global::DestroyChildrenImmediate(anchor);
    if (!r) {
      w.Text("Name", "");
      w.Show("Camp", false);
      return;
    }
    const int32_t slot = r->GetInt("figureSlot", 0);
    w.Text("Name", EscapeTags(r->GetString("nickName", "")));
    w.SpriteName("Camp", r->GetInt("campSide", 0) != 0 ? "west" : "east");
    // Slots from 100 on show no camp sign.
    w.Show("Camp", slot < 100);
    // The appearance is one packed integer that decodes into the model, weapon, awakening, skin
    // and variant arguments below. A mirrored slot flips the model with a horizontal scale of -1.
    const ArenaAppearance look = DecodeTourneyFighterAppearance(r->GetInt("appearance", 0));
    const float scaleX = TourneyFighterMirrored(slot) ? -1.0f : 1.0f;
    if (anchor)
      CallNetwork("SpawnPartnerModel", {Value::Weak(anchor), Value(look.general), Value(look.weaponGrade),
                                        Value(look.awakening), Value(look.skin), Value(look.variant), Value(0.0f),
                                        Value(0.0f), Value(-5.0f), Value(scaleX), Value(1.0f), Value(1.0f)});
  }
  // Computer players (uids above the players' range) have no detail to ask for.
  void OnPanelClick() {
    auto* r = net::AsRecord(fighter_);
    const int32_t uid = r ? r->GetInt("uid", 0) : 0;
    if (r && uid <= kLargestPlayerUid) CallNetwork("RequestPlayerDetail", {Value(uid)});
  }
  Value fighter() const { return fighter_; }

 private:
  Value fighter_;
};

// ---- the round view: one row a match of the shown round ----

class TourneyRoundView : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "TourneyRoundView";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Out-of-range rounds are moved to the nearest valid one, so 0 shows round 1 and 9 shows round
  // 4. All rows are rebuilt, which makes this the call to use when the pairing may have changed.
  void SetData(int32_t round) {
    round_ = std::clamp(round, 1, 4);
    const PanelWidgets w{gameObject()};
    auto* grid = w.At("Rows");
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid);
    w.Text(kCaption, protocol::FormatMsg(Msg(MSG_TOURNEY_ROUND), std::vector<std::string>{std::to_string(round_)}));
    // Only entries that are real records get a seat, so the pairing below never hands out the id
    // of one that cannot be shown.
    std::map<int32_t, TourneySeat> seats;
    for (const auto& [id, value] : Participants())
      if (auto* r = net::AsRecord(value))
        seats[id] = TourneySeat{r->GetInt("bracketSlot", 0),
                                r->GetInt("finalCode", 0),
                                {r->GetInt("round1Result", 0), r->GetInt("round2Result", 0),
                                 r->GetInt("round3Result", 0), r->GetInt("round4Result", 0)}};
    const auto matches = TourneyRoundMatches(seats, round_);
    // Only round 1, with its eight matches, needs two columns; the other rounds have four or two
    // and use one.
    const int columns = matches.size() > 4 ? 2 : 1;
    for (size_t i = 0; i < matches.size(); ++i) {
      // In two columns the matches run left to right, then down: index 5 goes to the right at x
      // 152 and, as 5 / 2 is 2, to y -200.
      const float x = columns == 2 ? (i % 2 == 0 ? -152.0f : 152.0f) : 0.0f;
      const float y = -100.0f * static_cast<float>(columns == 2 ? i / 2 : i);
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kGroupRow, grid, engine::Vector3{x, y, -5}))
        row->MemberCall("SetData", std::vector<Value>{Value(round_), Value(static_cast<int32_t>(i) + 1),
                                                      Value(matches[i].first), Value(matches[i].second)});
    }
  }
  // Existing rows refresh themselves and keep their pair of ids, so no new pairing is worked out
  // here. Only an empty grid leads to a full build.
  void Refresh() {
    const PanelWidgets w{gameObject()};
    auto* grid = w.At("Rows");
    if (!grid) return;
    if (grid->children().empty()) return SetData(round_);
    // Children without the behaviour component are passed over. The others are called by name,
    // which is why the row registers Refresh.
    for (auto* row : grid->children())
      if (auto* b = row->GetComponent<ui::QoScirptBehaviour>()) b->MemberCall("Refresh", {});
  }
  void OnAccountChanged() { Refresh(); }
  void Back() {
    if (auto* entry = ui::QoScirptBehaviour::FindHotUpdatePanel(kEntry)) entry->MemberCall("ReturnToFirstView", {});
  }
  int32_t round() const { return round_; }

 private:
  // Starting at 1 lets a Refresh that comes before any SetData build a valid round.
  int32_t round_ = 1;
};

// ---- the bet popup ----

class PopupTournamentBet : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupTournamentBet";

  // The tab depends on the same switch as the voucher odds in the match rows, so both appear or
  // stay hidden together.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    PanelWidgets{gameObject()}.Show("VoucherTab", SwitchOn(tr::kVoucherBetsBit));
  }
  // Each call returns the popup to money bets with the smallest amount, whatever was chosen
  // before. An empty name hides the target line.
  void SetData(int32_t stage, int32_t match, int32_t target, std::string name) {
    const PanelWidgets w{gameObject()};
    if (!name.empty())
      w.Text("Target", protocol::FormatMsg(Msg(MSG_TOURNEY_TARGET), std::vector<std::string>{EscapeTags(name)}));
    w.Show("Target", !name.empty());
    stage_ = stage;
    match_ = match;
    target_ = target;
    currency_ = tr::kMoneyBet;
    ApplyCurrency();
    // The current group is passed in as the fallback, so an unknown stage, or a stage 4 match
    // other than 1 and 2, leaves it unchanged.
    group_ = TourneyPopupGroup(stage, match, group_);
  }
  // Changing the currency also discards the typed amount, because ApplyCurrency writes that
  // currency's minimum into the field.
  void SelectMoney() {
    currency_ = tr::kMoneyBet;
    ApplyCurrency();
  }
  void SelectVoucher() {
    currency_ = tr::kVoucherBet;
    ApplyCurrency();
  }
  // Checks run from cheap to costly: text, limits, then what the player holds. Each failed check
  // returns before the request, and all but an empty field or a missing input show a tip.
  void Confirm() {
    auto* input = Input();
    if (!input) return;
    std::string amount = input->text();
    // With only blanks, the first erase empties the text; the second then starts at 0, since npos
    // plus one wraps around, and changes nothing.
    amount.erase(0, amount.find_first_not_of(" \t"));
    amount.erase(amount.find_last_not_of(" \t") + 1);
    if (amount.empty()) return;
    // Signs and decimal points are refused here as well, so the conversion below sees only digits.
    if (amount.find_first_not_of("0123456789") != std::string::npos) return ShowTip(MSG_TOURNEY_DIGITS_ONLY);
    // More than nine digits are not converted, because std::stoll throws when a number does not
    // fit. The largest value stands in and fails the upper limit below.
    const int64_t value = amount.size() > 9 ? INT64_MAX : std::stoll(amount);
    const bool voucher = currency_ == tr::kVoucherBet;
    const int64_t low = voucher ? tr::kVoucherMin : tr::kMoneyMin, high = voucher ? tr::kVoucherMax : tr::kMoneyMax;
    // The nearest limit is written into the field and nothing is sent, so the player sees the
    // corrected amount and has to confirm again. Returning here also keeps the multiplication by
    // kMoneyUnit from overflowing.
    if (value < low || value > high) {
      input->SetText(std::to_string(value < low ? low : high));
      return ShowTip(voucher ? MSG_TOURNEY_VOUCHER_LIMITS : MSG_TOURNEY_MONEY_LIMITS);
    }
    // The coins are compared with the stake, the amount in units of 10000 coins.
    auto* a = protocol::StoredAccount();
    // A missing account is treated like too few coins. The null test has to come first, as the
    // comparison reads from the account.
    if (!voucher && (!a || a->GetInt(rules::account::money, 0) < value * tr::kMoneyUnit))
      return ShowTip(MSG_TOURNEY_NO_MONEY);
    if (voucher && VoucherCount() < value) return ShowTip(MSG_TOURNEY_NO_VOUCHERS);
    // Money is sent in coins and vouchers as a plain count. The request carries 32 bits, so
    // kMoneyMax times kMoneyUnit must stay within that range if either is raised.
    const int64_t stake = voucher ? value : value * tr::kMoneyUnit;
    CallNetwork("RequestTourneyBet",
                {Value(group_), Value(target_), Value(currency_), Value(static_cast<int32_t>(stake))});
  }
  // The popup is only deactivated, so its fields keep their values, including the group that the
  // next SetData passes on as fallback.
  void Close() { PanelWidgets{gameObject()}.root->SetActive(false); }
  int32_t group() const { return group_; }
  int32_t currency() const { return currency_; }

 private:
  engine::ui::UIInput* Input() const { return PanelWidgets{gameObject()}.Get<engine::ui::UIInput>("Amount"); }
  // The held points vouchers (item 4113), 0 when none.
  static int64_t VoucherCount() {
    // A missing hook or an answer that is no number counts as 0 vouchers, and Confirm then refuses
    // a voucher bet.
    auto& ask = home::HomeServices::Instance().askNetwork;
    Value count = ask ? ask("GetItemCount", {Value(tr::kVoucherItem)}) : Value();
    return count.ToInt64().value_or(0);
  }
  // Brings the whole popup in line with currency_, so each caller sets that field first. The
  // amount field is optional here; captions and tabs are updated without it.
  void ApplyCurrency() {
    const PanelWidgets w{gameObject()};
    const bool voucher = currency_ == tr::kVoucherBet;
    if (auto* input = Input()) {
      input->SetText("");
      input->SetText(voucher ? std::to_string(tr::kVoucherMin) : std::to_string(tr::kMoneyMin));
      // Vouchers may have five digits and money four, the latter counted in units and not in
      // coins.
      input->maxChars = voucher ? 5 : 4;
    }
    w.Show("UnitHint", !voucher);
    w.SpriteName("CurrencyIcon", voucher ? "jifenQuan" : "money");
    // The chosen tab gets the sprite ending in H and the other the one ending in L.
    w.SpriteName("MoneyTab", voucher ? "buttonL" : "buttonH");
    w.SpriteName("VoucherTab", voucher ? "buttonH" : "buttonL");
    w.Text("AmountCaption", Msg(std::string(MSG_WANZHEDAHUI_TOUZHU_JIN_E_VALUE_MONEY_) + std::to_string(currency_)));
  }

  // group_ survives from one SetData to the next, while the others are overwritten each time.
  int32_t stage_ = 0, match_ = 0, target_ = 0, currency_ = tr::kMoneyBet, group_ = 0;
};

// Makes the four panels reachable by name. TourneyRoundView depends on the SetData and Refresh
// strings of the match row, and the properties are given getters only.
void RegisterTourneyGroupPanels() {
  using G = PanelTourneyGroups;
  engine::binding::ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(G::kClassName)))
      .Method("OnPanelInit", &G::OnPanelInit)
      .Method("SetData", &G::SetData)
      .Method("Refresh", &G::Refresh)
      .Method("BetOnWest", &G::BetOnWest)
      .Method("BetOnEast", &G::BetOnEast)
      .Method("WatchMatch", &G::WatchMatch)
      .Method("ShowWestCard", &G::ShowWestCard)
      .Method("ShowEastCard", &G::ShowEastCard)
      .Method("ShowParticipantCard", &G::ShowParticipantCard)
      .Property("group", &G::group)
      .Property("westUid", &G::westUid)
      .Property("eastUid", &G::eastUid);
  using F = OneTourneyFighter;
  engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("SetData", &F::SetData)
      .Method("OnPanelClick", &F::OnPanelClick)
      .Property("fighter", &F::fighter);
  using V = TourneyRoundView;
  engine::binding::ClassBinding<V>(ui::RegisterNativePanel<V>(std::string(V::kClassName)))
      .Method("OnPanelInit", &V::OnPanelInit)
      .Method("SetData", &V::SetData)
      .Method("Refresh", &V::Refresh)
      .Method("OnAccountChanged", &V::OnAccountChanged)
      .Method("Back", &V::Back)
      .Property("round", &V::round);
  using B = PopupTournamentBet;
  engine::binding::ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(B::kClassName)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("SetData", &B::SetData)
      .Method("SelectMoney", &B::SelectMoney)
      .Method("SelectVoucher", &B::SelectVoucher)
      .Method("Confirm", &B::Confirm)
      .Method("Close", &B::Close)
      .Property("group", &B::group)
      .Property("currency", &B::currency);
}

}  // namespace game::pvp
