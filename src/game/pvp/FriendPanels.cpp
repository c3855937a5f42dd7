// The friends window PanelFriends (four tabs: friends, recommended and searched players, received applications,
// duel invitations), and its list row PanelFriendRow with the row's own buttons.
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/FriendRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;
namespace fr = rules::friends;
namespace ff = fr::field;

namespace {

constexpr std::string_view kRow = "PanelFriendRow", kRowPrefix = "OneFriendInfo";
// These arrays are indexed by the tab number, which the code below also compares with literals: 0
// friends, 1 found players, 2 applications, 3 duels. Reordering one means reordering them all, and
// the literals too. The names in kTabMembers must also be bound in RegisterFriendPanels.
constexpr std::string_view kTabs[] = {"Tabs/Friends", "Tabs/Recommend", "Tabs/Applications", "Tabs/Duels"};
constexpr std::string_view kTabMembers[] = {"OnTabFriends", "OnTabRecommend", "OnTabApplications", "OnTabDuels"};
constexpr std::string_view kGrids[] = {"FriendRows/Grid", "PlayerRows/Grid", "ApplyRows/Grid", "Rows/Grid"};
constexpr std::string_view kPages[] = {"FriendRows", "PlayerRows", "ApplyRows", "Rows"};
// Rows added before a load-more row is put in.
constexpr int32_t kPage = 30;
// Seconds between two added rows, and also the upper bound of RandomDelay.
constexpr float kStep = 0.1f;

// Falls back to an empty Value while no map is stored, so callers test IsMap before reading.
Value FriendStore() {
  return ui::GlobalStore().GetObject(protocol::store::FriendMap, Value());
}
// The store's keys are 32-bit while ids travel as 64-bit here, hence the cast. The pointer is not
// owned; callers test or read it at once and do not keep it. Null means that the player is not in
// the store in any state.
net::DynNetObject* StoredFriend(int64_t id) {
  const Value map = FriendStore();
  const Value* record = map.IsMap() ? map.AsMap().Get(static_cast<int32_t>(id)) : nullptr;
  return record ? net::AsRecord(*record) : nullptr;
}
// Returns Refs rather than bare pointers, because Collect leaves the result in pending_ across
// delayed steps, during which the store may change. The order is that of the map.
std::vector<core::Ref<net::DynNetObject>> WithState(int32_t state) {
  std::vector<core::Ref<net::DynNetObject>> out;
  const Value map = FriendStore();
  if (!map.IsMap()) return out;
  for (const auto& [key, value] : map.AsMap()) {
    (void)key;
    if (auto* r = net::AsRecord(value); r && r->GetInt(ff::friendState, 0) == state)
      out.push_back(core::Ref<net::DynNetObject>(r));
  }
  return out;
}
int64_t IdOf(const net::DynNetObject& r) {
  return r.GetInt(ff::playerId, 0);
}
// The flag names the record field that takes part in the order, since friends and found players
// carry different ones. The sort is stable, so records that ListsBefore does not separate keep
// their earlier order.
void SortForList(std::vector<core::Ref<net::DynNetObject>>& records, std::string_view flag) {
  std::stable_sort(records.begin(), records.end(), [flag](const auto& a, const auto& b) {
    return fr::ListsBefore({IdOf(*a), a->GetInt(ff::level, 0), a->GetInt(flag, 0)},
                           {IdOf(*b), b->GetInt(ff::level, 0), b->GetInt(flag, 0)});
  });
}
Value IdList(const std::vector<int64_t>& ids) {
  Value list = Value::MakeList();
  for (int64_t id : ids) list.AsList().push_back(Value(id));
  return list;
}
// The generator is static, so its sequence runs on from call to call; its fixed seed makes it the
// same in each run. The spread keeps a long list from redrawing all its rows at the same moment.
float RandomDelay() {
  static std::minstd_rand random(7);
  return std::uniform_real_distribution<float>(0, kStep)(random);
}
// 0 gives no text, 7 gives "7", and 10 or more gives "N", so a badge never holds more than one
// character.
std::string BadgeText(int32_t n) {
  return n < 1 ? std::string() : n < 10 ? std::to_string(n) : std::string("N");
}

}  // namespace

// A friend, an application or a found player, with the buttons of its tab; or, made so, the list's load-more row.
class PanelFriendRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelFriendRow";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(int32_t tab, Value record) {
    tab_ = tab;
    record_ = record;
    Refresh();
  }
  // Redraws the whole row from the record and the row's own flags, so each change of a flag is
  // followed by a call to this.
  void Refresh() {
    auto* r = net::AsRecord(record_);
    const PanelWidgets w{gameObject()};
    // These two come before the record test, because a load-more row has no record and must still
    // show its own look.
    w.Show("LoadMore", loadMore_);
    w.Show("Body", !loadMore_);
    if (!r || loadMore_) return;
    w.Text("Body/Name", EscapeTags(r->GetString(ff::nickName, "")));
    w.Text("Body/Level", "Lv." + std::to_string(r->GetInt(ff::level, 0)));
    // A missing camp reads as 0 and so shows as "east".
    w.SpriteName("Body/Camp", r->GetInt(ff::camp, 0) < 1 ? "east" : "west");
    // shownHead_ starts at -1, which differs from the default 0, so the first refresh asks for a
    // picture even when the record names none.
    if (const int32_t head = r->GetInt(ff::headIcon, 0); head != shownHead_) {
      shownHead_ = head;
      CallNetwork("LoadPartnerImage", {Value(head), Value::Weak(w.Get<engine::ui::UITexture>("Body/Head")), Value(0)});
    }
    const bool friends = tab_ == 0, found = tab_ == 1, applications = tab_ == 2;
    // A stored record in any state counts, not only a friend. A found player therefore shows
    // either the apply button or the applied mark, never both.
    const bool listed = StoredFriend(IdOf(*r)) != nullptr;
    // Give and Given exclude each other through giftSent, while the collect button follows
    // giftState alone and may stand beside either. Delete mode hides all three and shows the
    // selection box instead.
    w.Show("Body/GiveButton", friends && !deleteMode_ && r->GetInt(ff::giftSent, 0) == 0);
    w.Show("Body/Given", friends && !deleteMode_ && r->GetInt(ff::giftSent, 0) != 0);
    w.Show("Body/CollectButton", friends && !deleteMode_ && r->GetInt(ff::giftState, 0) == fr::kGiftWaiting);
    w.Show("Body/Select", friends && deleteMode_);
    w.Show("Body/Select/Check", selected_);
    w.Show("Body/ApplyButton", found && !listed);
    w.Show("Body/Applied", found && listed);
    w.Show("Body/AcceptButton", applications);
    w.Show("Body/RefuseButton", applications);
  }
  // The row's flag and the id published for the window are reset together; otherwise an old choice
  // could be deleted while its check mark is not shown.
  void EnterDeleteMode() {
    deleteMode_ = true;
    selected_ = false;
    SetSelected(0);
    Refresh();
  }
  // The selection itself is left standing, hidden with its box, until the next EnterDeleteMode
  // clears it.
  void SetDeleteFriendList() {
    deleteMode_ = false;
    Refresh();
  }
  // Such a row never gets SetData, so record_ stays empty and the buttons that need a record do
  // nothing.
  void MakeLoadMore() {
    loadMore_ = true;
    Refresh();
  }
  void OnApply() { Call("RequestFriendApply"); }
  void OnAccept() { Call("RequestFriendAccept"); }
  // Refusing an application is the same request as deleting a friend.
  void OnRefuse() { Call("RequestFriendDelete"); }
  void OnCollect() { Call("RequestFriendGiftCollect"); }
  void OnGive() {
    // Sends a bare id and 0, where the window's give-all sends 0 and 1; the other row buttons send
    // a list of ids instead.
    if (auto* r = net::AsRecord(record_)) CallNetwork("RequestFriendGiftSend", {Value(IdOf(*r)), Value(0)});
  }
  void OnSelect() {
    auto* r = net::AsRecord(record_);
    if (!r || !deleteMode_) return;
    selected_ = !selected_;
    // The window does not see selected_. It reads this number from the behaviour in
    // OnDeleteConfirm, where 0 means not chosen.
    SetSelected(selected_ ? IdOf(*r) : 0);
    Refresh();
  }
  void OnLoadMore() {
    if (auto* friends = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelFriends"))
      friends->MemberCall("PanelFriends.OnLoadMore");
  }
  int64_t playerId() const {
    auto* r = net::AsRecord(record_);
    return r ? IdOf(*r) : 0;
  }

 private:
  void Call(std::string_view op) {
    if (auto* r = net::AsRecord(record_)) CallNetwork(op, {IdList({IdOf(*r)})});
  }
  void SetSelected(int64_t id) {
    // The behaviour's number is 32-bit, hence the cast.
    if (auto* b = dsb()) b->SetInt("PanelFriendRow.SelectedId", static_cast<int32_t>(id));
  }
  int32_t tab_ = 0;
  Value record_;
  bool deleteMode_ = false, selected_ = false, loadMore_ = false;
  int32_t shownHead_ = -1;  // the head picture asked for, so that a row's refresh loads it again only when it changes
};

// The friends window.
class PanelFriends : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelFriends";

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    const PanelWidgets w{gameObject()};
    for (size_t i = 0; i < std::size(kTabs); ++i)
      if (auto* toggle = w.Get<engine::ui::UIToggle>(kTabs[i])) {
        // The common root makes the toggles exclude one another. Each reports its change to the
        // window's behaviour under the member name of the same index.
        toggle->SetRadioButtonRoot(w.At("Tabs"));
        toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(kTabMembers[i]));
      }
    auto* account = protocol::StoredAccount();
    w.Text("PlayerNumber", account ? std::to_string(account->GetInt(rules::account::UID, 0)) : std::string());
  }
  void OnPanelShow() {
    // The first showing has no tab yet and opens the friends. Later ones keep the tab and only top
    // up its list; Refresh does not touch duel rows, so those are rebuilt separately.
    if (tab_ < 0) {
      SelectTab(0);
    } else {
      Refresh();
      if (tab_ == 3) ShowDuelInvites();
    }
    RefreshRequestBadge();
    RefreshGiftBadge();
    RefreshDuelBadge();
  }
  void OnPanelHide() { ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true); }

  // Turning a toggle on reports back through its OnTab member, which then switches. A toggle that
  // is already on would report no change, so in that case the switch is made directly. Numbers
  // outside the tabs are ignored.
  void SelectTab(int32_t tab) {
    if (tab < 0 || tab >= static_cast<int32_t>(std::size(kTabs))) return;
    auto* toggle = PanelWidgets{gameObject()}.Get<engine::ui::UIToggle>(kTabs[tab]);
    if (toggle && !toggle->value())
      toggle->Set(true);
    else
      SwitchTab(tab);
  }
  void OnTabFriends(bool on) { OnTab(0, on); }
  void OnTabRecommend(bool on) { OnTab(1, on); }
  void OnTabApplications(bool on) { OnTab(2, on); }
  void OnTabDuels(bool on) { OnTab(3, on); }

  // The players a search (flag 1) or the recommendation (0) found, in list order, at once.
  void ShowPlayers(Value group, int32_t flag) {
    // The old rows go before the result is looked at, so an empty result leaves an empty list
    // rather than the previous players.
    ClearGrid(1);
    playerRows_.clear();
    searchFlag_ = flag;
    auto* g = group.ObjectAs<net::DynNetGroup>();
    if (!g || g->mDatas.empty()) return;
    // A copy is sorted, which leaves the group's own order alone.
    std::vector<core::Ref<net::DynNetObject>> records(g->mDatas.begin(), g->mDatas.end());
    SortForList(records, ff::playerSortFlag);
    auto* grid = Grid(1);
    int32_t place = 0;
    for (const auto& record : records) {
      const int64_t id = IdOf(*record);
      // A player who occurs twice gets one row, at the first place in the sorted order.
      if (!grid || playerRows_.count(id)) continue;
      if (auto* row = ui::QoScirptBehaviour::NewInstance(kRow, grid, {0, 0, -5})) {
        // The place advances only when a row was made, so the names run on without gaps.
        row->gameObject()->SetName(std::string(kRowPrefix) + fr::RowNameKey(place++));
        row->SetInt("PanelFriendRow.SearchFlag", flag);
        row->MemberCall("SetData", std::vector<Value>{Value(1), Value(record)});
        playerRows_[id] = engine::Handle<engine::GameObject>(row->gameObject());
      }
    }
    Reposition(1);
    RefreshCounts();
  }

  // Redraws only the friend and found-player rows that exist for these ids; other ids are passed
  // over. The records are not handed over, as each row reads its own again.
  void RefreshRows(Value ids) {
    if (!ids.IsList()) return;
    for (const Value& v : ids.AsList()) {
      const int64_t id = net::DynNetObject::ToInt(v).value_or(0);
      for (auto* rows : {&friendRows_, &playerRows_})
        if (auto it = rows->find(id); it != rows->end())
          if (auto* o = it->second.Get())
            if (auto* b = o->GetComponent<ui::QoScirptBehaviour>()) b->MemberCallDelayed("Refresh", {}, RandomDelay());
    }
  }

  // Tops the list up instead of rebuilding it: with 12 friend rows and 14 stored friends, only the
  // 2 missing ones go to pending_. Rows already there are not redrawn. Tabs 1 and 3 get new counts
  // only.
  void Refresh() {
    // Ends a fill that is still under way, because StartFill schedules a new one below and two
    // running side by side would add rows at double pace.
    if (auto* b = dsb()) b->StopAllRoutines();
    if (tab_ == 2) {
      pending_.clear();
      bool gone = false;
      for (auto it = applicationRows_.begin(); it != applicationRows_.end();) {
        auto* stored = StoredFriend(it->first);
        // An application that was answered has either left the store or changed its state, and
        // both cases drop its row.
        if (!stored || stored->GetInt(ff::friendState, 0) != fr::kApplied) {
          if (auto* o = it->second.Get()) engine::Destroy(o);
          // erase hands back the next element, so the iterator moves on by itself only in the
          // other branch.
          it = applicationRows_.erase(it);
          gone = true;
        } else {
          ++it;
        }
      }
      if (gone) Reposition(2);
      Collect(fr::kApplied, applicationRows_);
      StartFill();
    } else if (tab_ == 0) {
      pending_.clear();
      Collect(fr::kFriend, friendRows_);
      StartFill();
    }
    RefreshCounts();
  }

  void RefreshRequestBadge() {
    // This count and the gift count are read ready-made from the global store, whereas the duel
    // count is worked out from the records.
    Badge("Tabs/Applications/Badge", ui::GlobalStore().GetInt("FriendApplicationCount", 0));
  }
  void RefreshGiftBadge() { Badge("Tabs/Friends/Badge", ui::GlobalStore().GetInt("FriendGiftWaitingCount", 0)); }
  void RefreshDuelBadge() {
    int32_t count = 0;
    for (const auto& record : WithState(fr::kFriend))
      count += SecondsLeft(record->GetInt(ff::PvpTimeout, 0)) > 0 ? 1 : 0;
    Badge("Badge", count);
    // Badge has already filled "Badge/Count" with the short form. With 12 invitations that one
    // reads "N" and this one "12".
    PanelWidgets{gameObject()}.Text("Badge/Text", std::to_string(count));
  }

  // The duel list: a duel row for each friend (its invitation, while one runs, shows the answers), in store order.
  void ShowDuelInvites() {
    const PanelWidgets w{gameObject()};
    auto* grid = w.At(kGrids[3]);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid);
    size_t shown = 0;
    for (const auto& record : WithState(fr::kFriend)) {
      // The rows belong to tab 3 only. When called by name while another tab is open, this empties
      // the grid, adds nothing and leaves "Empty" to that tab.
      if (tab_ != 3) break;
      if (auto* row = ui::QoScirptBehaviour::NewInstance("OneFriendDuelRow", grid)) {
        row->MemberCall("SetData", std::vector<Value>{Value(record)});
        ++shown;
      }
    }
    Reposition(3);
    // Overrides what RefreshCounts decided: here the number of rows actually made counts.
    // SwitchTab therefore calls RefreshCounts first and this method after it.
    if (tab_ == 3) w.Show("Empty", shown == 0);
  }

  void RemoveDeletedRows(Value ids) {
    if (!ids.IsList()) return;
    bool friends = false, applications = false;
    for (const Value& v : ids.AsList()) {
      const int64_t id = net::DynNetObject::ToInt(v).value_or(0);
      // An id is looked for among the friends first, and among the applications only if it has no
      // friend row.
      if (auto it = friendRows_.find(id); it != friendRows_.end()) {
        if (auto* o = it->second.Get()) engine::Destroy(o);
        friendRows_.erase(it);
        friends = true;
      } else if (auto at = applicationRows_.find(id); at != applicationRows_.end()) {
        if (auto* o = at->second.Get()) engine::DestroyImmediate(o);
        applicationRows_.erase(at);
        applications = true;
      }
    }
    // Each grid is laid out once after the loop, however many rows went.
    if (friends) Reposition(0);
    if (applications) Reposition(2);
    RefreshCounts();
  }

  int32_t RowCapacity() const {
    if (tab_ == 1 || tab_ == 3) return kPage;
    const int32_t rows = static_cast<int32_t>((tab_ == 0 ? friendRows_ : applicationRows_).size());
    // Rounds up to whole pages: 0 rows give 0, 1 to 30 give 30, and 31 give 60.
    return (rows + kPage - 1) / kPage * kPage;
  }

  // Counts come from the store rather than the rows, so they are right even while a list is still
  // filling. It also shows the groups and tools of the current tab, so tab_ must be set before the
  // call.
  void RefreshCounts() {
    const PanelWidgets w{gameObject()};
    const int32_t friends = static_cast<int32_t>(WithState(fr::kFriend).size());
    const int32_t applications = static_cast<int32_t>(WithState(fr::kApplied).size());
    int32_t gifts = 0;
    for (const auto& record : WithState(fr::kFriend)) gifts += record->GetInt(ff::giftState, 0) == fr::kGiftWaiting;
    // The shown number is capped, so it never exceeds the limit written after the slash.
    w.Text("FriendGroup/FriendCount",
           std::to_string(std::min(friends, fr::kMaxFriends)) + "/" + std::to_string(fr::kMaxFriends));
    auto* account = protocol::StoredAccount();
    const int32_t today = account ? account->GetMapInt(rules::account::buyToday, fr::kCollectedTodayEntry, 0) : 0;
    w.Text("FriendGroup/GiftsToday", std::to_string(today) + "/" + std::to_string(fr::kGiftsCollectedADay));
    for (std::string_view gifts : {"FriendGroup/GiftsCaption", "FriendGroup/GiftsToday"}) w.Show(gifts, tab_ == 0);
    w.Text("ApplyGroup/ApplicationCount", std::to_string(applications));
    w.Show("FriendGroup", tab_ == 0 || tab_ == 1);
    w.Show("FriendTools", tab_ == 0);
    w.Show("PlayerTools", tab_ == 1);
    w.Show("ApplyGroup", tab_ == 2);
    w.Show("DuelGroup", tab_ == 3);
    // An empty key means no hint. The friends tab shows its hint only when there are no
    // applications either, and the players tab has none.
    const std::string hint = tab_ == 0   ? (friends == 0 && applications == 0 ? "MSG_FRIEND_EMPTY_FRIENDS" : "")
                             : tab_ == 2 ? (applications == 0 ? "MSG_FRIEND_EMPTY_APPLICATIONS" : "")
                             : tab_ == 3 ? (friends == 0 ? "MSG_FRIEND_EMPTY_DUELS" : "")
                                         : "";
    w.Show("Empty", !hint.empty());
    if (!hint.empty()) w.Text("Empty", ui::GlobalStore().GetMsg(hint));
    SetButtonEnabled(gifts > 0, w.At("FriendTools/CollectAllButton"));
    SetButtonEnabled(friends > 0, w.At("FriendTools/DeleteButton"));
    bool someoneNew = false;
    // One living row whose player is not in the store in any state is enough to enable apply-all.
    for (const auto& [id, row] : playerRows_) someoneNew = someoneNew || (row.Get() && !StoredFriend(id));
    SetButtonEnabled(someoneNew, w.At("PlayerTools/ApplyAllButton"));
    SetButtonEnabled(applications > 0, w.At("ApplyGroup/AcceptAllButton"));
    SetButtonEnabled(applications > 0, w.At("ApplyGroup/RefuseAllButton"));
  }

  // One row of the pending records, the next a tenth of a second later; a load-more row after each page.
  void AddRowStep() {
    // A standing load-more row holds the fill until it is pressed. Only the friends and
    // applications tabs fill in steps.
    if (pending_.empty() || loadMore_.Get() || (tab_ != 0 && tab_ != 2)) return;
    auto* grid = Grid(tab_);
    if (!grid) return;
    // The Ref is copied out before the erase, which destroys the element it came from.
    const auto record = pending_.front();
    pending_.erase(pending_.begin());
    auto& rows = tab_ == 0 ? friendRows_ : applicationRows_;
    if (auto* row = ui::QoScirptBehaviour::NewInstance(kRow, grid)) {
      row->gameObject()->SetName(std::string(kRowPrefix) + fr::RowNameKey(rowIndex_));
      row->MemberCall("SetData", std::vector<Value>{Value(tab_), Value(record)});
      // OnDeleteMode reaches only the rows that exist at that moment, so later ones enter the mode
      // here.
      if (tab_ == 0 && deleteMode_) row->MemberCall("EnterDeleteMode");
      rows[IdOf(*record)] = engine::Handle<engine::GameObject>(row->gameObject());
    }
    // Advances even if no row could be made, so each record uses up one place since the last tab
    // switch.
    ++rowIndex_;
    Reposition(tab_);
    // With 65 records a load-more row follows the 30th and the 60th but not the last 5. With
    // exactly 30 nothing is pending any more and none appears.
    if (rowIndex_ % kPage == 0 && !pending_.empty()) {
      if (auto* more = ui::QoScirptBehaviour::NewInstance(kRow, grid)) {
        more->gameObject()->SetName(std::string(kRowPrefix) + fr::RowNameKey(rowIndex_));
        more->MemberCall("MakeLoadMore");
        loadMore_ = engine::Handle<engine::GameObject>(more->gameObject());
        Reposition(tab_);
      }
      // No further step is scheduled here; OnLoadMore starts the next page.
      return;
    }
    if (auto* b = dsb(); b && !pending_.empty()) b->MemberCallDelayed("PanelFriends.AddRowStep", {}, kStep);
  }
  void OnLoadMore() {
    // The row must be gone and its handle empty before AddRowStep, which would otherwise return at
    // once. The next record's row also takes over its name.
    if (auto* o = loadMore_.Get()) engine::DestroyImmediate(o);
    loadMore_ = {};
    AddRowStep();
  }

  void OnRefreshRecommend() {
    CallNetwork("RequestFriendRecommend", {});
    RefreshCounts();
  }
  void OnSearch() {
    auto* input = PanelWidgets{gameObject()}.Get<engine::ui::UIInput>("PlayerTools/NameInput");
    if (input && !input->text().empty()) CallNetwork("RequestFriendSearch", {Value(0), Value(input->text())});
  }
  void OnGiveAll() {
    // The loop only looks for one friend without a gift. The first one found sends a single
    // request for all and ends the method.
    for (const auto& record : WithState(fr::kFriend))
      if (record->GetInt(ff::giftSent, 0) == 0) {
        CallNetwork("RequestFriendGiftSend", {Value(0), Value(1)});
        return;
      }
    ShowTip("MSG_FRIEND_NOTHING_TO_GIVE");
  }
  void OnCollectAll() {
    std::vector<int64_t> ids;
    for (const auto& record : WithState(fr::kFriend))
      if (record->GetInt(ff::giftState, 0) > 0) ids.push_back(IdOf(*record));
    // Nothing is sent for an empty list; the player gets a tip instead. Otherwise one request
    // carries all the ids.
    if (ids.empty()) return ShowTip("MSG_FRIEND_NOTHING_TO_COLLECT");
    CallNetwork("RequestFriendGiftCollect", {IdList(ids)});
  }
  void OnDeleteMode() {
    // Set before the rows are told, so that rows added by a later AddRowStep join the mode too.
    deleteMode_ = true;
    for (const auto& [id, row] : friendRows_)
      if (auto* o = row.Get())
        if (auto* b = o->GetComponent<ui::QoScirptBehaviour>())
          b->MemberCallDelayed("EnterDeleteMode", {}, RandomDelay());
    const PanelWidgets w{gameObject()};
    w.Show("FriendTools/DeleteButton", false);
    w.Show("FriendTools/DeleteConfirmButton", true);
  }
  void OnDeleteConfirm() {
    std::vector<int64_t> chosen;
    for (const auto& [id, row] : friendRows_)
      if (auto* o = row.Get())
        if (auto* b = o->GetComponent<ui::QoScirptBehaviour>()) {
          // The choice is read now, before the row is told to leave the mode. The number serves
          // only as a yes or no; the id sent is the map's key.
          if (b->GetInt("PanelFriendRow.SelectedId", 0) > 0) chosen.push_back(id);
          b->MemberCallDelayed("SetDeleteFriendList", {}, RandomDelay());
        }
    // The mode ends and the buttons swap back before the empty test, so confirming without a
    // choice simply leaves delete mode.
    deleteMode_ = false;
    const PanelWidgets w{gameObject()};
    w.Show("FriendTools/DeleteButton", true);
    w.Show("FriendTools/DeleteConfirmButton", false);
    if (chosen.empty()) return ShowTip("MSG_FRIEND_NONE_SELECTED");
    CallNetwork("RequestFriendDelete", {IdList(chosen)});
  }
  void OnApplyAll() {
    const int32_t applications = static_cast<int32_t>(WithState(fr::kApplied).size());
    if (applications >= fr::kMaxPending) return ShowTip("MSG_FRIEND_APPLY_FULL");
    std::vector<int64_t> candidates;
    for (const auto& [id, row] : playerRows_)
      if (row.Get() && !StoredFriend(id)) candidates.push_back(id);
    const int32_t quota = static_cast<int32_t>(WithState(fr::kFriend).size());
    // Keeps the front of the list, which is the lowest ids, as the map runs in id order. The
    // result of ApplyAllTake has to lie between 0 and the number of candidates: a larger one would
    // pad the list with id 0, and a negative one would turn into a huge size.
    candidates.resize(
        static_cast<size_t>(fr::ApplyAllTake(applications, quota, static_cast<int32_t>(candidates.size()))));
    if (candidates.empty()) return ShowTip("MSG_FRIEND_NOBODY");
    CallNetwork("RequestFriendApply", {IdList(candidates)});
  }
  void OnRefuseAll() { AllApplications("RequestFriendDelete"); }
  void OnAcceptAll() { AllApplications("RequestFriendAccept"); }

  // The stamina sync asks the friends view to refresh its stamina; this panel shows none.
  void RefreshVpState() {}
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, true);
    // The city panel is looked up by name and told only if it is there.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }
  int32_t tab() const { return tab_; }

 private:
  static int64_t SecondsLeft(int64_t end) { return std::max<int64_t>(0, end - net::DynNetObject::Now()); }
  engine::GameObject* Grid(int32_t tab) const { return PanelWidgets{gameObject()}.At(kGrids[tab]); }
  void Reposition(int32_t tab) const {
    // Only a flag is set and the grid does its layout later, so setting it twice in one step, as
    // AddRowStep may, costs nothing extra.
    if (auto* grid = Grid(tab))
      if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
  }
  void ClearGrid(int32_t tab) {
    if (auto* grid = Grid(tab)) app::Global::DestroyChildrenImmediate(grid);
  }
  void Badge(std::string_view path, int32_t count) const {
    const PanelWidgets w{gameObject()};
    w.Show(path, count > 0);
    w.Text(std::string(path) + "/Count", BadgeText(count));
  }
  // Buttons look and answer by their state: gold captions and white pictures when on, grey and black when off.
  void SetButtonEnabled(bool on, engine::GameObject* object) const {
    if (!object) return;
    // Labels are widgets as well, so the cast tells captions from pictures within the one list.
    for (auto* widget : object->GetComponentsInChildren<engine::ui::Widget>(true)) {
      if (dynamic_cast<engine::ui::UILabel*>(widget))
        widget->SetColor(on ? engine::render::Color{0.9843137f, 0.8235294f, 0.4627451f, 1}
                            : engine::render::Color{0.74509805f, 0.74509805f, 0.74509805f, 1});
      else
        widget->SetColor(on ? engine::render::Color{1, 1, 1, 1} : engine::render::Color{0, 0, 0, 1});
    }
    // The colours are only the look; switching the collider off is what stops the presses.
    if (auto* collider = object->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(on);
  }
  // Replaces pending_ with the records of this state that have no row yet. The test is on the
  // map's ids, so a row has to be erased from its map before its record can be listed again.
  void Collect(int32_t state, const std::map<int64_t, engine::Handle<engine::GameObject>>& rows) {
    auto records = WithState(state);
    std::erase_if(records, [&](const auto& r) { return rows.count(IdOf(*r)) != 0; });
    SortForList(records, ff::friendSortFlag);
    pending_ = std::move(records);
  }
  void StartFill() {
    // While a load-more row stands, the new pending_ simply waits for OnLoadMore to go on with it.
    if (auto* b = dsb(); b && !pending_.empty() && !loadMore_.Get())
      b->MemberCallDelayed("PanelFriends.AddRowStep", {}, kStep);
  }
  // Takes all stored applications, not just those with rows: with 45 stored and 30 shown, 45 ids
  // are sent.
  void AllApplications(std::string_view op) {
    std::vector<int64_t> ids;
    for (const auto& record : WithState(fr::kApplied)) ids.push_back(IdOf(*record));
    if (ids.empty()) return ShowTip("MSG_FRIEND_NOBODY");
    CallNetwork(op, {IdList(ids)});
  }
  void OnTab(int32_t tab, bool on) {
    // The toggle being left reports too, with on false, and is ignored. A repeated report for the
    // open tab is ignored as well, so its rows are not built anew.
    if (on && tab != tab_) SwitchTab(tab);
  }
  void SwitchTab(int32_t tab) {
    // The running fill, its place count, its records and its load-more row all belong to the old
    // tab. They go before tab_ changes, because AddRowStep picks the grid and the row map by tab_.
    if (auto* b = dsb()) b->StopAllRoutines();
    rowIndex_ = 0;
    pending_.clear();
    if (auto* o = loadMore_.Get()) engine::DestroyImmediate(o);
    loadMore_ = {};
    const PanelWidgets w{gameObject()};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPages)); ++i) w.Show(kPages[i], i == tab);
    // Friend, application and duel rows are dropped with their tab, each grid together with its
    // map where it has one. Player rows stay, so a search result is still there on return.
    if (tab_ == 0 && tab != 0) {
      ClearGrid(0);
      friendRows_.clear();
    }
    if (tab != 2) {
      ClearGrid(2);
      applicationRows_.clear();
    }
    if (tab != 3) ClearGrid(3);
    tab_ = tab;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPages)); ++i)
      if (auto* page = w.At(kPages[i]); page && i == tab)
        if (auto* view = page->GetComponent<engine::ui::UIScrollView>()) view->ResetPosition();
    // Needed again for a switch from tab 0 to itself, where the clearing above is skipped. Without
    // it the old rows would stay and be numbered anew from 0.
    if (tab == 0) {
      ClearGrid(0);
      friendRows_.clear();
      RefreshCounts();
      Collect(fr::kFriend, friendRows_);
      StartFill();
    } else if (tab == 1) {
      // The recommendation is asked for once by itself, at the first visit; after that only
      // OnRefreshRecommend asks again.
      if (!recommendRequested_) {
        recommendRequested_ = true;
        CallNetwork("RequestFriendRecommend", {});
      }
      RefreshCounts();
    } else if (tab == 2) {
      RefreshCounts();
      Collect(fr::kApplied, applicationRows_);
      StartFill();
    } else {
      RefreshCounts();
      // Comes after RefreshCounts, so that its own decision about "Empty" is the one that stands.
      ShowDuelInvites();
    }
  }

  // A tab_ of -1 means that none was opened yet, which OnPanelShow tests. rowIndex_ counts the
  // places used since the last tab switch.
  int32_t tab_ = -1, rowIndex_ = 0, searchFlag_ = 0;
  bool recommendRequested_ = false, deleteMode_ = false;
  // Keyed by player id. A handle gives null once its object is destroyed, so each use tests Get()
  // first; the entry itself stays until it is erased.
  std::map<int64_t, engine::Handle<engine::GameObject>> friendRows_, playerRows_, applicationRows_;
  // Records still waiting for a row, already sorted; AddRowStep takes them from the front.
  std::vector<core::Ref<net::DynNetObject>> pending_;
  // While this still gives an object, filling is paused.
  engine::Handle<engine::GameObject> loadMore_;
};

void RegisterFriendPanels() {
  using R = PanelFriendRow;
  // Some row methods carry a second name with the class in front; both lead to the same method.
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("PanelFriendRow.SetData", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("EnterDeleteMode", &R::EnterDeleteMode)
      .Method("PanelFriendRow.EnterDeleteMode", &R::EnterDeleteMode)
      .Method("SetDeleteFriendList", &R::SetDeleteFriendList)
      .Method("MakeLoadMore", &R::MakeLoadMore)
      .Method("PanelFriendRow.MakeLoadMore", &R::MakeLoadMore)
      .Method("OnApply", &R::OnApply)
      .Method("OnAccept", &R::OnAccept)
      .Method("OnRefuse", &R::OnRefuse)
      .Method("OnGive", &R::OnGive)
      .Method("OnCollect", &R::OnCollect)
      .Method("OnSelect", &R::OnSelect)
      .Method("OnLoadMore", &R::OnLoadMore)
      .Property("playerId", &R::playerId);
  using F = PanelFriends;
  auto binding = engine::binding::ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)));
  binding.Method("OnPanelInit", &F::OnPanelInit)
      .Method("OnPanelShow", &F::OnPanelShow)
      .Method("OnPanelHide", &F::OnPanelHide)
      .Method("Close", &F::Close)
      .Method("RefreshVpState", &F::RefreshVpState)
      .Property("tab", &F::tab);
  // The members others call by the class's name, each also under its plain name.
#define QO_FRIENDS_MEMBER(name) binding.Method(#name, &F::name).Method("PanelFriends." #name, &F::name)
  // Each of these lines binds two names, here "SelectTab" and "PanelFriends.SelectTab". Both are
  // in use: the toggles call the plain OnTab names, while the delayed AddRowStep and the row's
  // OnLoadMore go by the long ones. A method left out here still compiles but cannot be reached by
  // name.
  QO_FRIENDS_MEMBER(SelectTab);
  QO_FRIENDS_MEMBER(OnTabFriends);
  QO_FRIENDS_MEMBER(OnTabRecommend);
  QO_FRIENDS_MEMBER(OnTabApplications);
  QO_FRIENDS_MEMBER(OnTabDuels);
  QO_FRIENDS_MEMBER(ShowPlayers);
  QO_FRIENDS_MEMBER(RefreshRows);
  QO_FRIENDS_MEMBER(Refresh);
  QO_FRIENDS_MEMBER(RefreshRequestBadge);
  QO_FRIENDS_MEMBER(RefreshGiftBadge);
  QO_FRIENDS_MEMBER(RefreshDuelBadge);
  QO_FRIENDS_MEMBER(ShowDuelInvites);
  QO_FRIENDS_MEMBER(RemoveDeletedRows);
  QO_FRIENDS_MEMBER(RowCapacity);
  QO_FRIENDS_MEMBER(RefreshCounts);
  QO_FRIENDS_MEMBER(AddRowStep);
  QO_FRIENDS_MEMBER(OnLoadMore);
  QO_FRIENDS_MEMBER(OnRefreshRecommend);
  QO_FRIENDS_MEMBER(OnSearch);
  QO_FRIENDS_MEMBER(OnGiveAll);
  QO_FRIENDS_MEMBER(OnCollectAll);
  QO_FRIENDS_MEMBER(OnDeleteMode);
  QO_FRIENDS_MEMBER(OnDeleteConfirm);
  QO_FRIENDS_MEMBER(OnApplyAll);
  QO_FRIENDS_MEMBER(OnRefuseAll);
  QO_FRIENDS_MEMBER(OnAcceptAll);
#undef QO_FRIENDS_MEMBER
}

}  // namespace game::pvp
