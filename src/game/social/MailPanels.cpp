// The mailbox PanelMail (rows one every 0.1 s in sort order, the counter, claim-all, delete mode with select-all),
// its row PanelMailList and the opened mail PanelMailDetail. The records are the mail map's own: a flag written
// here is seen by the store, the rows and the detail alike.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "core/Utf.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/MailRules.h"
#include "game/social/SocialKeys.h"
#include "game/social/SocialPanels.h"
#include "game/social/SocialWidgets.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::social {

using core::Value;
namespace mf = rules::mail::field;
namespace mk = mail;

namespace {

// Seconds between two spawned rows, the delay before row calls made by name, and the vertical step
// of the list. Row index 3, for example, stands at y = -3 * 115 = -345.
constexpr float kRowStep = 0.1f, kBoxDelay = 0.01f, kRowHeight = 115;
// The most attachment cells a row draws. The detail passes SIZE_MAX instead and draws them all.
constexpr size_t kRowCells = 5;

using MailRef = core::Ref<net::DynNetObject>;

// The stored mails in the map's order.
std::vector<MailRef> StoredMails() {
  // A store value that is not a map gives an empty list, and entries that are not records are
  // skipped, so callers may dereference each element without a null test.
  std::vector<MailRef> out;
  const Value mails = ui::GlobalStore().GetObject(protocol::store::MailMap, Value());
  if (!mails.IsMap()) return out;
  for (const auto& [id, value] : mails.AsMap()) {
    (void)id;
    if (auto* r = net::AsRecord(value)) out.emplace_back(r);
  }
  return out;
}
// Looks up one mail by its integer key. The result is null when the map is absent, the id is
// unknown or the entry is no record, so callers must test it.
net::DynNetObject* StoredMail(int64_t id) {
  const Value mails = ui::GlobalStore().GetObject(protocol::store::MailMap, Value());
  const Value* entry = mails.IsMap() ? mails.AsMap().Get(id) : nullptr;
  return entry ? net::AsRecord(*entry) : nullptr;
}
// Tests the raw text and does not parse it: a non-empty text that holds no valid pairs still
// counts as an attachment.
bool HasAttachment(const net::DynNetObject& m) {
  return !m.GetString(mf::attachment, "").empty();
}
bool Claimable(const net::DynNetObject& m) {
  return HasAttachment(m) && m.GetInt(mf::claimed, 0) == 0;
}
int64_t MailId(const net::DynNetObject& m) {
  return m.GetInt64(mf::mailId, 0);
}
// Writes the sort key into the record as well as returning it. PanelMailList::SetMail builds the
// row's name from that field, so this has to run before a row is filled or refilled.
std::string UpdateSortName(net::DynNetObject& m) {
  std::string key = rules::mail::SortKey(m.GetInt(mf::read, 0), m.GetInt(mf::claimed, 0), m.GetInt64(mf::orderNo, 0));
  m.SetString(mk::SortName, key);
  return key;
}
// The attachment pairs; a text that is no pairs shows none (logged once per showing).
std::vector<std::pair<int32_t, int32_t>> Attachments(const net::DynNetObject& m) {
  const std::string text = m.GetString(mf::attachment, "");
  auto pairs = rules::mail::ParseAttachment(text);
  if (!pairs) {
    core::Logger::LogError("mail " + std::to_string(MailId(m)) + ": attachment is not item pairs");
    return {};
  }
  return *pairs;
}
// Item cells of the pairs under `grid` (at most `limit`); the number placed.
size_t FillCells(engine::GameObject* grid, const std::vector<std::pair<int32_t, int32_t>>& pairs, size_t limit,
                 float scale) {
  if (!grid) return 0;
  // Emptied first, so that showing another mail in the same grid does not pile its cells onto the
  // old ones.
  app::Global::DestroyChildren(grid);
  size_t placed = 0;
  for (const auto& [id, count] : pairs) {
    // The limit counts cells that were really created; a cell that fails to instantiate does not
    // use up a place.
    if (placed >= limit) break;
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(mk::ItemCell, grid, {0, 0, -5}, {scale, scale, 1})) {
      const Value args[] = {Value(id), Value(count), Value(0)};
      cell->MemberCall("SetData", args);
      ++placed;
    }
  }
  // The flag asks the grid to lay out its children, so it is set after the last cell is in.
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
  return placed;
}
// Packs the ids into one list value, the form in which the read, claim and delete requests take
// them.
Value IntList(const std::vector<int64_t>& ids) {
  Value list = Value::MakeList();
  for (int64_t id : ids) list.AsList().push_back(Value(id));
  return list;
}
// Marking as read and claiming are the same request, told apart by `type`. The records are not
// changed here, so a row keeps its marks until RefreshMails redraws it.
void SendRead(std::vector<int64_t> ids, int32_t type) {
  CallNetwork("RequestMailRead", {IntList(ids), Value(type)});
}

}  // namespace

// One mail of the mailbox: title, sender, date, up to five attachment cells, the envelope and claim marks, and in
// delete mode its select box.
class PanelMailList : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = mk::PanelMailList;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The toggle reports back by method name, so the string must match the one bound in
    // RegisterMailPanels.
    if (auto* box = Get<engine::ui::UIToggle>(gameObject(), "Select"))
      box->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "OnSelectChanged");
  }
  void SetMail(Value record) {
    auto* m = net::AsRecord(record);
    if (!m) {
      if (auto* b = dsb()) b->MemberCallDelayed("SetMail", {record}, kBoxDelay);
      return;
    }
    // Kept for the click and select handlers, which act on the same record the row shows.
    record_ = record;
    engine::GameObject* root = gameObject();
    // The object's name carries the sort key, and PanelMail::Reposition orders the rows by
    // comparing these names.
    root->SetName(std::string(mk::RowPrefix) + m->GetString(mk::SortName, ""));
    // Titles and sender names are data, so their markup is escaped; otherwise brackets in them
    // could be read as label colour codes.
    SetText(root, "Title", engine::render::EscapeMarkup(m->GetString(mf::title, "")));
    // An empty sender name stands for a system mail and takes the localized text, which is not
    // escaped.
    const std::string sender = m->GetString(mf::senderName, "");
    SetText(root, "Sender",
            Msg(mk::kSender) + (sender.empty() ? Msg(mk::kSystemSender) : engine::render::EscapeMarkup(sender)));
    SetText(root, "Date", rules::mail::DateText(m->GetInt64(mf::sendTime, 0)));
    const bool attached = HasAttachment(*m);
    // Without an attachment an empty list is passed, which still clears cells left from an earlier
    // showing and spares a pointless parse.
    const size_t placed = FillCells(
        At(root, "Cells"), attached ? Attachments(*m) : std::vector<std::pair<int32_t, int32_t>>{}, kRowCells, 0.7f);
    Show(root, "More", placed == kRowCells);
    const bool read = m->GetInt(mf::read, 0) == 1, claimed = m->GetInt(mf::claimed, 0) == 1;
    // A mail whose attachment has been claimed counts as opened even if its read flag is still 0:
    // attached, claimed = 1 and read = 0 gives opened = true.
    const bool opened = attached && claimed ? true : read;
    Show(root, "Opened", opened);
    Show(root, "Unread", !opened);
    // The two claim marks exclude each other, and a mail without an attachment shows neither.
    Show(root, "ClaimButton", attached && !claimed);
    Show(root, "Claimed", attached && claimed);
  }
  // Shows the mail in the detail panel and reports it as read. Before SetMail has stored a record
  // the click does nothing.
  void OnRowClick() {
    auto* m = net::AsRecord(record_);
    if (!m) return;
    if (auto* detail = ui::QoScirptBehaviour::ShowHotUpdatePanel(mk::PanelMailDetail, home::MainLayer(),
                                                                 engine::Vector3{0, 0, -500}))
      detail->MemberCall("SetMail", std::vector<Value>{record_});
    // The request goes out for unread mails alone, so opening a mail again costs no traffic.
    if (m->GetInt(mf::read, 0) == 0) SendRead({MailId(*m)}, rules::mail::kMarkRead);
  }
  // Checks the claimed flag but not the attachment, because SetMail shows the claim button only on
  // rows that have one.
  void OnClaimClick() {
    auto* m = net::AsRecord(record_);
    if (m && m->GetInt(mf::claimed, 0) == 0) SendRead({MailId(*m)}, rules::mail::kClaim);
  }
  // Only a mail with nothing left to take can be selected.
  void ShowSelectBox() {
    auto* m = net::AsRecord(record_);
    // With no record yet `m` is null and the box stays hidden.
    Show(gameObject(), "Select", m && (m->GetInt(mf::claimed, 0) == 1 || !HasAttachment(*m)));
  }
  void HideSelectBox() { Show(gameObject(), "Select", false); }
  // Brings the box's look into line with a mark that PanelMail::SelectAll has already written into
  // the record.
  void SetChecked(bool on) {
    if (auto* box = Get<engine::ui::UIToggle>(gameObject(), "Select")) box->Set(on, false);
  }
  // The choice is stored in the mail record and not in the row; PanelMail::Delete later gathers
  // the marked records from the store.
  void OnSelectChanged(bool on) {
    if (auto* m = net::AsRecord(record_)) m->SetInt(mk::markedForDelete, on ? 1 : 0);
  }
  Value record() const { return record_; }

 private:
  // Empty until the first SetMail, which is why the handlers go through AsRecord and test for
  // null.
  Value record_;
};

// The opened mail: its text, every attachment, and the claim, claimed and delete marks.
class PanelMailDetail : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = mk::PanelMailDetail;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Fills the whole view from one record. A value that is no record leaves the panel and the kept
  // record as they were.
  void SetMail(Value record) {
    auto* m = net::AsRecord(record);
    if (!m) return;
    record_ = record;
    engine::GameObject* root = gameObject();
    const std::string title = m->GetString(mf::title, "");
    SetText(root, "Title", engine::render::EscapeMarkup(title));
    SetText(root, "Content", engine::render::EscapeMarkup(m->GetString(mf::content, "")));
    // A long title pushes the ornaments outwards.
    if (core::Utf16Length(title) > 10) {
      if (auto* o = At(root, "OrnamentL")) o->SetLocalPosition({-240, 130, 0});
      if (auto* o = At(root, "OrnamentR")) o->SetLocalPosition({240, 130, 0});
    }
    const bool attached = HasAttachment(*m), claimed = m->GetInt(mf::claimed, 0) == 1;
    // SIZE_MAX lifts the limit, so each parsed pair gets a cell, a little larger than in the row
    // (0.8 against 0.7).
    FillCells(At(root, "Cells"), attached ? Attachments(*m) : std::vector<std::pair<int32_t, int32_t>>{}, SIZE_MAX,
              0.8f);
    Show(root, "ClaimButton", attached && !claimed);
    Show(root, "Claimed", attached && claimed);
    // The exact opposite of the claim button's condition, so one of the two is shown at a time and
    // a mail with something left to take offers no delete.
    Show(root, "DeleteButton", claimed || !attached);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  // The mail closes whether or not a request follows; one that is already claimed sends nothing.
  void OnClaimClick() {
    Close();
    auto* m = net::AsRecord(record_);
    if (m && m->GetInt(mf::claimed, 0) == 0) SendRead({MailId(*m)}, rules::mail::kClaim);
  }
  // Nothing is deleted yet. The box calls back by the name "ConfirmDelete" on this panel's script
  // component, so that name must stay bound.
  void OnDeleteClick() {
    app::QoMain::ShowConfirmBoxForScript("ConfirmDelete", "", Msg(mk::kDeleteConfirm), Msg(mk::kOk), "", dsb());
  }
  void ConfirmDelete() {
    // Uses the same request as the mailbox's bulk delete, with a list of one id. The row itself
    // goes when PanelMail::RemoveMails is called with that id.
    if (auto* m = net::AsRecord(record_)) CallNetwork("SendDeleteMails", {IntList({MailId(*m)})});
    Close();
  }

 private:
  Value record_;
};

// The mailbox.
class PanelMail : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = mk::PanelMail;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Allows Reposition to work; while this is false that method returns at once.
    sortRows_ = true;
    boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png",
                                       Get<engine::ui::UITexture>(gameObject(), "Bg"));
    // The select-all toggle calls SelectAll by name with its new state.
    if (auto* box = Get<engine::ui::UIToggle>(gameObject(), "SelectAll"))
      box->SetEventReceiver(engine::Handle<engine::Component>(dsb()), "SelectAll");
  }
  // Rebuilds the list from the store on each showing: old rows go first, then the mode and
  // counters are reset, and last the new rows start to appear.
  void OnPanelShow() {
    pending_.clear();
    for (auto& [id, row] : rows_) {
      (void)id;
      // A handle may outlive its row, so its object is fetched and tested before it is destroyed.
      if (auto* o = row.Get()) engine::Destroy(o);
    }
    rows_.clear();
    // Runs after the rows are dropped, so no hide call is queued for objects that are being
    // destroyed.
    LeaveDeleteMode();
    UpdateCounters();
    BuildRows();
  }
  void OnPanelHide() {
    // An empty queue ends the spawn chain: a SpawnNextRow call still waiting finds nothing to add
    // and does not schedule another.
    pending_.clear();
    if (ui::QoScirptBehaviour::FindHotUpdatePanel(mk::PanelMailDetail))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(mk::PanelMailDetail, true);
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // The city panel, if it exists, is told by name which panel has closed.
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }

  // Works from the stored mails and not from the rows, so the figures are right even while rows
  // are still being spawned.
  void UpdateCounters() {
    int32_t unread = 0;
    bool claimable = false, deletable = false;
    for (const auto& m : StoredMails()) {
      unread += m->GetInt(mf::read, 0) == 0 ? 1 : 0;
      claimable = claimable || Claimable(*m);
      deletable = deletable || m->GetInt(mf::claimed, 0) == 1;
    }
    // Shows unread mails over the mailbox's capacity, not over the number of mails held. The
    // bracketed codes colour the figures white and then restore the label's colour.
    SetText(gameObject(), "Counter",
            Msg(mk::kCounter) + "[FFFFFF]" + std::to_string(unread) + "/" + std::to_string(rules::mail::kMailboxSize) +
                "[-]");
    Show(gameObject(), "ClaimAllButton", claimable);
    Show(gameObject(), "DeleteButton", deletable);
  }
  void BuildRows() {
    for (auto& m : StoredMails()) {
      // The comparison below reads the sort name from the record, so each one is written before
      // sorting.
      UpdateSortName(*m);
      pending_.push_back(m);
    }
    // Descending by key. The sort is stable, so mails with equal keys keep the map's order.
    std::stable_sort(pending_.begin(), pending_.end(), [](const MailRef& a, const MailRef& b) {
      return a->GetString(mk::SortName, "") > b->GetString(mk::SortName, "");
    });
    // The first row appears at once and each later one 0.1 s after the one before: 20 mails take
    // about 1.9 s.
    SpawnNextRow();
  }
  void SpawnNextRow() {
    if (pending_.empty()) return;
    // Copied out before the erase, which destroys the queue's own reference.
    MailRef next = pending_.front();
    pending_.erase(pending_.begin());
    AddRow(next);
    // Scheduled even after the last row; that extra call meets the empty queue and ends the chain.
    if (auto* b = dsb()) b->MemberCallDelayed("SpawnNextRow", {}, kRowStep);
  }
  // Sends all claimable ids in one request, and none when there is nothing to claim.
  void ClaimAll() {
    std::vector<int64_t> ids;
    for (const auto& m : StoredMails())
      if (Claimable(*m)) ids.push_back(MailId(*m));
    if (!ids.empty()) SendRead(ids, rules::mail::kClaim);
  }
  // The first press of the delete button enters delete mode and points the same button at Delete,
  // so the second press carries it out.
  void OnDeleteClick() {
    // Set before anything else, because rows spawned later look at it in AddRow to decide whether
    // to show their box.
    deleteMode_ = true;
    ForRows("ShowSelectBox", {});
    PointDeleteButton("Delete");
    Show(gameObject(), "SelectAll", true);
    if (auto* box = Get<engine::ui::UIToggle>(gameObject(), "SelectAll")) box->Set(false, false);
  }
  void Delete() {
    std::vector<int64_t> ids;
    for (const auto& m : StoredMails())
      if (m->GetInt(mk::markedForDelete, 0) == 1) ids.push_back(MailId(*m));
    // Delete mode stays on after sending; RemoveMails ends it once the rows are taken away. With
    // nothing marked, the tip is shown and the mode ends right here.
    if (!ids.empty()) return CallNetwork("SendDeleteMails", {IntList(ids)});
    Tip(mk::kNothingSelected);
    LeaveDeleteMode();
  }
  void LeaveDeleteMode() {
    deleteMode_ = false;
    ForRows("HideSelectBox", {});
    Show(gameObject(), "SelectAll", false);
    // Points the button back at the step that enters the mode, so the next press does not delete.
    PointDeleteButton("OnDeleteClick");
  }
  // Mails with attachments still waiting are never selected.
  void SelectAll(bool on) {
    for (const auto& m : StoredMails()) {
      if (m->GetInt(mf::claimed, 0) != 1) continue;
      // The mark goes to the record first, so mails whose row has not been spawned yet are
      // included too. The visible box follows through the delayed call below.
      m->SetInt(mk::markedForDelete, on ? 1 : 0);
      if (auto* row = RowOf(MailId(*m)))
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>())
          b->MemberCallDelayed("SetChecked", {Value(on)}, kBoxDelay);
    }
  }
  // Redraws the rows of the given mails after their records have changed, then reorders the list
  // and recounts.
  void RefreshMails(Value ids) {
    for (int64_t id : IdsOf(ids)) {
      auto* row = RowOf(id);
      auto* m = StoredMail(id);
      // Both the row and the record are needed; an id lacking either is skipped and the rest go
      // on.
      if (!row || !m) continue;
      // The key is renewed before SetMail, which copies it into the row's name; the other way
      // round Reposition would sort by the old key.
      UpdateSortName(*m);
      if (auto* b = row->GetComponent<ui::QoScirptBehaviour>())
        b->MemberCall("SetMail", std::vector<Value>{Value(MailRef(m))});
    }
    sortRows_ = true;
    Reposition();
    UpdateCounters();
  }
  // Takes away the rows alone. UpdateCounters reads the store, so the mails must already be gone
  // from there for the counter to be right.
  void RemoveMails(Value ids) {
    for (int64_t id : IdsOf(ids)) {
      auto it = rows_.find(id);
      if (it == rows_.end()) continue;
      if (auto* o = it->second.Get()) engine::Destroy(o);
      rows_.erase(it);
    }
    sortRows_ = true;
    // Moves the remaining rows up into the gaps.
    Reposition();
    UpdateCounters();
    LeaveDeleteMode();
  }
  bool deleteMode() const { return deleteMode_; }
  // Counts the rows spawned so far, which is less than the number of mails while the queue is
  // running.
  int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }

 private:
  void AddRow(const MailRef& m) {
    const int64_t id = MailId(*m);
    // One row per mail id: a mail that is queued twice is ignored the second time.
    if (rows_.count(id)) return;
    auto* grid = At(gameObject(), "Rows/Grid");
    // Placed below the rows already there: the first at 0, the fourth at -345. This matches the
    // sort order because the queue is sorted.
    const float y = -kRowHeight * static_cast<float>(rows_.size());
    if (auto* row = ui::QoScirptBehaviour::NewInstance(mk::PanelMailList, grid, {0, y, -5})) {
      row->MemberCall("SetMail", std::vector<Value>{Value(m)});
      // Follows SetMail, since the box's visibility is worked out from the record stored there.
      if (deleteMode_) row->MemberCall("ShowSelectBox");
      rows_[id] = engine::Handle<engine::GameObject>(row->gameObject());
    }
  }
  // Null both for an id without a row and for a row whose object is gone.
  engine::GameObject* RowOf(int64_t id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.Get();
  }
  // Calls a bound method on each living row after a short delay; the same arguments go to all of
  // them.
  void ForRows(std::string_view member, std::vector<Value> args) {
    for (auto& [id, row] : rows_) {
      (void)id;
      if (auto* o = row.Get())
        if (auto* b = o->GetComponent<ui::QoScirptBehaviour>()) b->MemberCallDelayed(member, args, kBoxDelay);
    }
  }
  void PointDeleteButton(std::string member) {
    if (auto* button = Get<engine::ui::UIButtonMessage>(gameObject(), "DeleteButton"))
      button->functionName = std::move(member);
  }
  // Rows by name, descending (the sort key's order): the list's cells top down.
  void Reposition() {
    if (!sortRows_) return;
    std::vector<engine::GameObject*> rows;
    for (auto& [id, row] : rows_) {
      (void)id;
      // Rows already destroyed are left out, so they take up no place in the list.
      if (auto* o = row.Get(); o && !engine::IsDestroyed(o)) rows.push_back(o);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](engine::GameObject* a, engine::GameObject* b) { return a->name() > b->name(); });
    // Positions follow the sorted index: 0 for the first row, -115 for the second, -230 for the
    // third.
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetLocalPosition({0, -kRowHeight * static_cast<float>(i), -5});
  }
  // Turns a script list into ids. A value that is no list gives none, and elements that do not
  // convert to an integer are dropped.
  static std::vector<int64_t> IdsOf(const Value& ids) {
    std::vector<int64_t> out;
    if (!ids.IsList()) return out;
    for (const Value& id : ids.AsList())
      if (auto n = net::DynNetObject::ToInt(id)) out.push_back(*n);
    return out;
  }

  // Mails still waiting for a row, in display order; SpawnNextRow takes from the front.
  std::vector<MailRef> pending_;
  // The spawned rows by mail id. Handles are kept, so a row destroyed elsewhere is noticed as
  // null.
  std::map<int64_t, engine::Handle<engine::GameObject>> rows_;
  bool deleteMode_ = false, sortRows_ = false;
};

// Binds the methods under the names that toggles, buttons, the confirm box and delayed calls use.
// Renaming a method means changing those strings too.
void RegisterMailPanels() {
  using L = PanelMailList;
  engine::binding::ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(L::kClassName)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("SetMail", &L::SetMail)
      .Method("OnRowClick", &L::OnRowClick)
      .Method("OnClaimClick", &L::OnClaimClick)
      .Method("ShowSelectBox", &L::ShowSelectBox)
      .Method("HideSelectBox", &L::HideSelectBox)
      .Method("SetChecked", &L::SetChecked)
      .Method("OnSelectChanged", &L::OnSelectChanged)
      .Property("record", &L::record);
  using D = PanelMailDetail;
  engine::binding::ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("SetMail", &D::SetMail)
      .Method("Close", &D::Close)
      .Method("OnClaimClick", &D::OnClaimClick)
      .Method("OnDeleteClick", &D::OnDeleteClick)
      .Method("ConfirmDelete", &D::ConfirmDelete);
  using M = PanelMail;
  engine::binding::ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(M::kClassName)))
      .Method("OnPanelInit", &M::OnPanelInit)
      .Method("OnPanelShow", &M::OnPanelShow)
      .Method("OnPanelHide", &M::OnPanelHide)
      .Method("Close", &M::Close)
      .Method("UpdateCounters", &M::UpdateCounters)
      .Method("BuildRows", &M::BuildRows)
      .Method("SpawnNextRow", &M::SpawnNextRow)
      .Method("ClaimAll", &M::ClaimAll)
      .Method("OnDeleteClick", &M::OnDeleteClick)
      .Method("Delete", &M::Delete)
      .Method("LeaveDeleteMode", &M::LeaveDeleteMode)
      .Method("SelectAll", &M::SelectAll)
      .Method("RefreshMails", &M::RefreshMails)
      .Method("RemoveMails", &M::RemoveMails)
      .Property("deleteMode", &M::deleteMode)
      .Property("rowCount", &M::rowCount);
}

}  // namespace game::social
