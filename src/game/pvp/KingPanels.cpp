// The king election: PanelKingElection (both camps' candidates and coffers, refreshed by 5105) and the candidate
// row PanelKingCandidates with its vote gates (level, camp, the window of the game day on the server's clock, the
// cool-down) and the confirmed vote.
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "game/home/HomePanels.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ArenaRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

using core::Value;
namespace arena = rules::arena;

namespace {

constexpr std::string_view kRowTemplate = "PanelKingCandidates", kVoteList = "PanelKingCandidateVote";
constexpr std::string_view kPosition = "Position", kName = "Name", kSecondText = "SecondText",
                           kSecondCount = "SecondCount", kVotes = "Votes", kVoteButton = "VoteButton",
                           kVoteText = "VoteButton/VoteButtonText";
constexpr std::string_view kCampColumns[2] = {"East/Grid", "West/Grid"}, kCoffers[2] = {"East/Coffers", "West/Coffers"};
constexpr std::string_view MSG_KING_OTHER_CAMP_WEST = "MSG_KING_OTHER_CAMP_WEST",
                           MSG_KING_OTHER_CAMP_EAST = "MSG_KING_OTHER_CAMP_EAST", MSG_KING_LEVEL = "MSG_KING_LEVEL",
                           MSG_KING_NOT_TIME = "MSG_KING_NOT_TIME", MSG_KING_VOTED = "MSG_KING_VOTED",
                           MSG_KING_CONFIRM = "MSG_KING_CONFIRM", MSG_KING_COFFERS = "MSG_KING_COFFERS";
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0.25f, 0.25f, 0.25f, 1}, kGrey{0.6f, 0.6f, 0.6f, 1},
    kGold{1, 212.0f / 255, 81.0f / 255, 1};

}  // namespace

KingVoteGate KingVoteCheck(int32_t level, int32_t ownCamp, int32_t candidateCamp, int64_t now, int64_t voteAgainAt) {
  if (ownCamp != candidateCamp) return KingVoteGate::OtherCamp;
  if (level < arena::kVoteLevel) return KingVoteGate::Level;
  if (!arena::KingVoteOpen(now)) return KingVoteGate::NotTime;
  if (voteAgainAt > 0 && voteAgainAt - now >= 1) return KingVoteGate::Voted;
  return KingVoteGate::Open;
}

class PanelKingCandidates : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelKingCandidates";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  void SetData(Value record) {
    if (record_.IsNull()) record_ = record;
    auto* r = net::AsRecord(record_);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    w.Text(kName, EscapeTags(r->GetString("name", "")));
    w.Text(kSecondText, EscapeTags(r->GetString("secondText", "")));
    w.Text(kVotes, std::to_string(r->GetInt("votes", 0)));
    w.Text(kSecondCount, std::to_string(r->GetInt("secondCount", 0)));
    const int32_t position = r->GetInt("position", 0);
    w.Text(kPosition, std::to_string(position));
    if (auto* o = gameObject()) o->SetName("OneKingCandidate000" + std::to_string(position - 1));
    const bool can = CanVote();
    w.Color(kVoteButton, can ? kWhite : kBlack);
    w.Color(kVoteText, can ? kGold : kGrey);
  }
  bool CanVote() { return Gate() == KingVoteGate::Open; }
  void OnVoteClick() {
    auto* r = net::AsRecord(record_);
    switch (Gate()) {
      case KingVoteGate::OtherCamp:
        return ShowTip(r && r->GetInt("camp", 0) != 0 ? MSG_KING_OTHER_CAMP_WEST : MSG_KING_OTHER_CAMP_EAST);
      case KingVoteGate::Level:
        return ShowTip(MSG_KING_LEVEL);
      case KingVoteGate::NotTime:
        return ShowTip(MSG_KING_NOT_TIME);
      case KingVoteGate::Voted:
        return ShowTip(MSG_KING_VOTED);
      case KingVoteGate::Open:
        return ConfirmVote();
    }
  }
  void ConfirmVote() {
    auto* r = net::AsRecord(record_);
    auto* a = protocol::StoredAccount();
    if (!r || !a) return;
    const std::string text = protocol::FormatMsg(
        ui::GlobalStore().GetMsg(MSG_KING_CONFIRM),
        std::vector<std::string>{EscapeTags(r->GetString("name", "")), EscapeTags(r->GetString("secondText", "")),
                                 std::to_string(arena::KingVotes(a->GetInt(rules::account::LV, 0)))});
    app::QoMain::ShowConfirmBoxForScript("Vote", text, dsb());
  }
  void Vote() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    CallNetwork("SendKingVote", {Value(r->GetInt("rank", 0))});
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kVoteList, false);
  }
  Value record() const { return record_; }

 private:
  KingVoteGate Gate() const {
    auto* r = net::AsRecord(record_);
    auto* a = protocol::StoredAccount();
    if (!r || !a) return KingVoteGate::Level;
    return KingVoteCheck(a->GetInt(rules::account::LV, 0), a->GetInt("campSide", 0), r->GetInt("camp", 0),
                         net::DynNetObject::Now(), a->GetMapInt(rules::account::times, arena::kVoteAgain, 0));
  }

  Value record_;
};

// The election: each camp's candidates in their order, with the camp's coffers.
class PanelKingElection : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelKingElection";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void ShowSide(Value group, int32_t side, Value coffers) {
    if (side < 0 || side > 1) return;
    const PanelWidgets w{gameObject()};
    auto* grid = w.At(kCampColumns[side]);
    auto* list = net::AsGroup(group);
    if (!grid || !list) return;
    app::Global::DestroyChildrenImmediate(grid);
    std::vector<net::DynNetObject*> order;
    for (const auto& record : list->mDatas)
      if (record) order.push_back(record.get());
    std::sort(order.begin(), order.end(), [](net::DynNetObject* a, net::DynNetObject* b) {
      return a->GetInt("position", 0) < b->GetInt("position", 0);
    });
    for (auto* record : order)
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kRowTemplate, grid))
        row->MemberCall("SetData", std::vector<Value>{RecordValue(record, *list)});
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    auto* c = net::AsRecord(coffers);
    w.Text(kCoffers[side],
           protocol::FormatMsg(ui::GlobalStore().GetMsg(MSG_KING_COFFERS),
                               std::vector<std::string>{std::to_string(c ? c->GetInt("money", 0) : 0)}));
  }
  void Refresh() { CallNetwork("RequestKingCandidatesRefresh", {}); }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }

 private:
  static Value RecordValue(net::DynNetObject* record, const net::DynNetGroup& list) {
    for (const auto& r : list.mDatas)
      if (r.get() == record) return Value(r);
    return Value();
  }
};

void RegisterKingPanels() {
  using R = PanelKingCandidates;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("CanVote", &R::CanVote)
      .Method("OnVoteClick", &R::OnVoteClick)
      .Method("ConfirmVote", &R::ConfirmVote)
      .Method("Vote", &R::Vote)
      .Property("record", &R::record);
  using E = PanelKingElection;
  engine::binding::ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("ShowSide", &E::ShowSide)
      .Method("Refresh", &E::Refresh)
      .Method("Close", &E::Close);
}

}  // namespace game::pvp
