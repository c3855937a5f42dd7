// The friend duel's screens: the invitation row OneFriendDuelRow (of the friends window's duel tab), and
// PopupDuelWaiting (the text and the time left of a pending
// invitation or line-up, and the inviter's cancel).
#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "game/home/HomePanels.h"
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

// kDuelBattleType goes out as the first argument of the requests made here (start, answer and
// quit), while kFriend is the friendState that Invites demands.
constexpr int32_t kDuelBattleType = 0, kFriend = 2;

int32_t OwnUid() {
  auto* account = protocol::StoredAccount();
  return account ? account->GetInt(rules::account::UID, 0) : 0;
}
// An end of 100 gives 5 when Now() is 95 and 0 when it is 130, so a past end never shows as a
// negative number.
int64_t SecondsLeft(int64_t end) {
  return std::max<int64_t>(0, end - net::DynNetObject::Now());
}
// Worked out from the clock at each call and stored nowhere, so an invitation lapses by itself
// without any change to the record.
bool Invites(const net::DynNetObject& record) {
  return record.GetInt("friendState", 0) == kFriend && SecondsLeft(record.GetInt("PvpTimeout", 0)) > 0;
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
    // The level may stand under either key and a missing one reads as 0, so the larger is taken:
    // level 0 with LV 37 shows "Lv.37".
    w.Text("Level", "Lv." + std::to_string(std::max(r->GetInt("level", 0), r->GetInt("LV", 0))));
    // Tested once per refresh, so that the duel button and the two answers never show together and
    // the text agrees with them.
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
    // Rows without a timeout skip the tick's redraw. Rows whose timeout has passed still redraw,
    // which is what takes the answers away and brings the duel button back.
    if (auto* r = net::AsRecord(record_); r && r->GetInt("PvpTimeout", 0) > 0) Refresh();
  }
  void OnDuel() {
    if (auto* r = net::AsRecord(record_)) {
      // The request takes its players as a list, even for a single friend.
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
    // Invites is tested again at the click, because the time can run out after the last redraw; no
    // answer is sent then.
    if (auto* r = net::AsRecord(record_); r && Invites(*r))
      CallNetwork("AnswerPvpInvite",
                  {Value(kDuelBattleType), Value(r->GetInt("playerId", 0)), Value(OwnUid()), Value(agree)});
  }
  Value record_;
};

// A pending invitation or line-up: its text, the time left until "timeout", and for the inviter a cancel.
class PopupDuelWaiting : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupDuelWaiting";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The timeout is an end time on the clock of Now(), not a duration. The label is written at
  // once, so it need not wait for the first tick.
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

// The strings are the names callers use: PanelFriends::ShowDuelInvites reaches the row through
// "SetData", for example. The compiler does not check them against the callers, so a rename has to
// be made on both sides.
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
  using W = PopupDuelWaiting;
  engine::binding::ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(W::kClassName)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("SetData", &W::SetData)
      .Method("OnPanelTick", &W::OnPanelTick)
      .Method("Cancel", &W::Cancel)
      .Property("timeout", &W::timeout);
  // Registers the friends window and its row too, so this one call covers both files' panels.
  RegisterFriendPanels();
}

}  // namespace game::pvp
