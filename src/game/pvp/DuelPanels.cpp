// The friend duel's screens: PanelFriends (the friends with a duel button each, and the running invitations with
// their answers), its row OneFriendDuelRow, and PopupDuelWaiting (the text and the time left of a pending
// invitation or line-up, and the inviter's cancel).
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;

namespace {

constexpr int32_t kDuelBattleType = 0, kFriend = 2;
constexpr std::string_view kFriendRow = "OneFriendDuelRow", kGrid = "Rows/Grid", kEmpty = "Empty", kBadge = "Badge",
                           kBadgeText = "Badge/Text";

int32_t OwnUid() {
  auto* account = ArenaAccount();
  return account ? account->GetInt(rules::account::UID, 0) : 0;
}
int64_t SecondsLeft(int64_t end) {
  return std::max<int64_t>(0, end - net::DynNetObject::Now());
}
bool Invites(const net::DynNetObject& record) {
  return record.GetInt("friendState", 0) == kFriend && SecondsLeft(record.GetInt("PvpTimeout", 0)) > 0;
}
// The friends of the store in id order (the map's own order).
std::vector<core::Ref<net::DynNetObject>> Friends() {
  std::vector<core::Ref<net::DynNetObject>> out;
  Value map = ui::GlobalStore().GetObject(protocol::store::FriendMap, Value());
  if (!map.IsMap()) return out;
  for (const auto& [key, value] : map.AsMap()) {
    (void)key;
    if (auto* record = net::AsRecord(value); record && record->GetInt("friendState", 0) == kFriend)
      out.push_back(core::Ref<net::DynNetObject>(record));
  }
  return out;
}

}  // namespace

// A friend: name and level, the duel button, and while the friend's invitation runs, its answers.
class OneFriendDuelRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneFriendDuelRow";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value recordValue) {
    record_ = recordValue;
    Refresh();
  }
  void Refresh() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    w.Text("Name", EscapeTags(r->GetString("nickName", "")));
    w.Text("Level", "Lv." + std::to_string(std::max(r->GetInt("level", 0), r->GetInt("LV", 0))));
    const bool invites = Invites(*r);
    w.Show("DuelButton", !invites);
    w.Show("AcceptButton", invites);
    w.Show("RefuseButton", invites);
    w.Text("Invite", invites ? protocol::FormatMsg(
                                   ui::GlobalStore().GetMsg(msg::MSG_DUEL_INVITED),
                                   std::vector<std::string>{std::to_string(SecondsLeft(r->GetInt("PvpTimeout", 0)))})
                             : std::string());
  }
  void OnPanelTick() {
    if (auto* r = net::AsRecord(record_); r && r->GetInt("PvpTimeout", 0) > 0) Refresh();
  }
  void OnDuel() {
    if (auto* r = net::AsRecord(record_)) {
      Value values = Value::MakeList();
      values.AsList().push_back(Value(r->GetInt("playerId", 0)));
      CallNetwork("RequestServerBattle", {Value(kDuelBattleType), values});
    }
  }
  void OnAccept() { Answer(1); }
  void OnRefuse() { Answer(0); }
  int32_t playerId() const {
    auto* r = net::AsRecord(record_);
    return r ? r->GetInt("playerId", 0) : 0;
  }

 private:
  void Answer(int32_t agree) {
    if (auto* r = net::AsRecord(record_); r && Invites(*r))
      CallNetwork("AnswerPvpInvite",
                  {Value(kDuelBattleType), Value(r->GetInt("playerId", 0)), Value(OwnUid()), Value(agree)});
  }
  Value record_;
};

// The friends: one row each, the count of running invitations on the badge.
class PanelFriends : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelFriends";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    ShowDuelInvites();
    RefreshDuelBadge();
  }
  void OnPanelHide() { ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true); }
  // The rows again from the friend records (an invitation shows its answers on its friend's row).
  void ShowDuelInvites() {
    const PanelWidgets w{gameObject()};
    auto* grid = w.At(kGrid);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid);
    const auto friends = Friends();
    for (const auto& record : friends)
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kFriendRow, grid))
        row->MemberCall("SetData", std::vector<Value>{Value(record)});
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    w.Show(kEmpty, friends.empty());
  }
  void RefreshDuelBadge() {
    int32_t count = 0;
    for (const auto& record : Friends()) count += Invites(*record) ? 1 : 0;
    const PanelWidgets w{gameObject()};
    w.Show(kBadge, count > 0);
    w.Text(kBadgeText, std::to_string(count));
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, true);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }
};

// A pending invitation or line-up: its text, the time left until "timeout", and for the inviter a cancel.
class PopupDuelWaiting : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupDuelWaiting";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(std::string text, int64_t timeout, bool inviter) {
    timeout_ = timeout;
    const PanelWidgets w{gameObject()};
    w.Text("Text", EscapeTags(text));
    w.Show("CancelButton", inviter);
    ShowTimeLeft();
  }
  void OnPanelTick() { ShowTimeLeft(); }
  // The inviter gives the duel up; the stack's cancellation closes the popup.
  void Cancel() { CallNetwork("RequestPvpQuit", {Value(kDuelBattleType)}); }
  int64_t timeout() const { return timeout_; }

 private:
  void ShowTimeLeft() { PanelWidgets{gameObject()}.Text("TimeLeft", std::to_string(SecondsLeft(timeout_))); }
  int64_t timeout_ = 0;
};

void RegisterDuelPanels() {
  using R = OneFriendDuelRow;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("OnPanelTick", &R::OnPanelTick)
      .Method("OnDuel", &R::OnDuel)
      .Method("OnAccept", &R::OnAccept)
      .Method("OnRefuse", &R::OnRefuse)
      .Property("playerId", &R::playerId);
  using F = PanelFriends;
  engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("OnPanelShow", &F::OnPanelShow)
      .Method("OnPanelHide", &F::OnPanelHide)
      .Method("ShowDuelInvites", &F::ShowDuelInvites)
      .Method("RefreshDuelBadge", &F::RefreshDuelBadge)
      .Method("Close", &F::Close);
  using W = PopupDuelWaiting;
  engine::binding::ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(W::kClassName)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("SetData", &W::SetData)
      .Method("OnPanelTick", &W::OnPanelTick)
      .Method("Cancel", &W::Cancel)
      .Property("timeout", &W::timeout);
}

}  // namespace game::pvp
