// The alliance's panels: the list with its rows and the creation panel, the main panel with its sortable member
// rows, the applications with their rows, the leave confirmation, the contact editor and the log.
#include "game/alliance/AlliancePanels.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"
#include "game/alliance/AllianceKeys.h"
#include "game/alliance/AllyPanelParts.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/AllianceWarRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::alliance {

using core::Value;
namespace ally = rules::ally;
using net::DynNetObject;

using namespace parts;

// ---- the alliance list ----

class OneAllyRow : public ui::PanelBase {
 public:
  // NewInstance finds the class by this string, the one RegisterAlliancePanels registers, so the
  // class and its template share one name.
  static constexpr std::string_view kClassName = panel::OneAllyRow;
  // Keeps the record even when it is not a usable one, then leaves the template's texts alone in
  // that case. Names go through Literal and composed texts through Text, because names are written
  // by players and their markup must not be interpreted.
  void SetData(Value record) {
    record_ = record;
    auto* r = net::AsRecord(record_);
    if (!r) return;
    auto* o = gameObject();
    Text(o, "Rank", std::to_string(r->GetInt(field::listRank, 0)));
    Literal(o, "Name", r->GetString(field::Name, ""));
    Literal(o, "Leader", r->GetString(field::leaderName, ""));
    Text(o, "Level", std::to_string(r->GetInt(field::LV, 0)));
    Text(o, "Members",
         std::to_string(r->GetInt(field::memberCount, 0)) + "/" + std::to_string(r->GetInt(field::memberLimit, 0)));
    // Only bit 0 of the flags decides: 1 or 3 reads as needing approval, 0 or 2 as joining at
    // once.
    Text(o, "Join", Msg((r->GetInt(field::joinFlags, 0) & 1) ? msg::MSG_ALLY_NEEDS_APPROVAL : msg::MSG_ALLY_AUTO_JOIN));
    // The object is named by the list's sort key, so a grid that sorts by name follows the
    // server's key and not the order of creation.
    Name(o, "OneAlly" + r->GetString(field::listSortKey, ""));
  }
  void SetSelected(bool on) { Show(gameObject(), "Selected", on); }
  void OnClick();
  Value record() const { return record_; }

 private:
  Value record_;
};

// The list keeps one selected row and the record shown beside it. SetData fills both, Select moves
// them, and Join and Card act on the shown record without looking at the rows again.
class PanelAllyList : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyList;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The level guide that points at the city's alliance entry goes on when the entry opens the list.
  void OnPanelShow() {
    // Both conditions are needed: the line number alone may be left from a guide that is no longer
    // active, and another active guide must not be moved on by opening the list.
    if (ui::GlobalStore().GetInt(store::GuideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(store::GuideLine, 0) == kAllianceEntryGuideLine)
      if (auto* g = Panel(panel::TutorialGuide)) g->MemberCall("NextTutorial");
  }
  void SetData(Value group, int32_t done) {
    (void)done;
    auto* grid = GridAt(gameObject(), "List/Rows");
    ClearGrid(grid);
    // The old rows are cleared, so the handle is dropped too; otherwise Select would still treat
    // an old row as selected. Emptying the detail next keeps Join from acting on an alliance of
    // the former list.
    selected_ = {};
    ShowAlly(Value());
    auto* g = net::AsGroup(group);
    if (!g || !grid) return;
    bool first = true;
    for (const auto& record : g->mDatas) {
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneAllyRow, grid->gameObject());
      if (!row) continue;
      Value r(record);
      row->MemberCall("SetData", std::span<const Value>(&r, 1));
      // The first row that could be made is selected, not strictly the first record: one whose row
      // fails is passed over.
      if (first) {
        Select(row);
        first = false;
      }
    }
    grid->repositionNow = true;
    Show(gameObject(), "Empty", g->mDatas.empty());
  }
  void Select(ui::QoScirptBehaviour* row) {
    // Clicking the selected row again does nothing, so its detail is not loaded twice. The row
    // before it is unmarked before the new one is marked, which keeps exactly one mark.
    if (!row || row == selected_.Get()) return;
    Value off(false), on(true);
    if (auto* old = selected_.Get()) old->MemberCall("SetSelected", std::span<const Value>(&off, 1));
    row->MemberCall("SetSelected", std::span<const Value>(&on, 1));
    selected_ = engine::Handle<ui::QoScirptBehaviour>(row);
    if (auto* d = dsb()) d->SetObject(std::string(store::SelectedAllyRow), Value::Weak(row));
    Value record;
    // The record is asked from the row by its bound name, since the list holds only the script
    // behaviour and not the OneAllyRow behind it.
    row->InvokeMember("OneAllyRow.record", {}, record);
    ShowAlly(record);
  }
  void ShowAlly(Value record) {
    // Stored before the check, so an empty value hides the detail and also disarms Join and Card,
    // which find no record then.
    shown_ = record;
    auto* o = gameObject();
    auto* r = net::AsRecord(record);
    Show(o, "Detail", r != nullptr);
    if (!r) return;
    Literal(o, "Detail/Name", r->GetString(field::Name, ""));
    Literal(o, "Detail/Leader", r->GetString(field::leaderName, ""));
    Literal(o, "Detail/Notice", r->GetString(field::notice, ""));
    LoadFlag(o, "Detail/Flag", r->GetInt(field::flagId, 1));
  }
  void Join() {
    if (auto* r = net::AsRecord(shown_)) CallNetwork("RequestJoinAlly", {Value(r->GetInt(field::allyUID, 0))});
  }
  void Card() {
    if (auto* r = net::AsRecord(shown_)) CallNetwork("RequestAllyCard", {Value(r->GetInt(field::allyUID, 0))});
  }
  void OpenCreate() { OpenPopup(panel::OneAllyFlagRow, -300); }
  // Closes first and then tells the city panel which panel went, by its class name.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* city = Panel(panel::MainCityPanel)) {
      Value k{std::string(kClassName)};
      city->MemberCall("OnPanelClosed", std::span<const Value>(&k, 1));
    }
  }
  ui::QoScirptBehaviour* selected() const { return selected_.Get(); }

 private:
  engine::Handle<ui::QoScirptBehaviour> selected_;
  Value shown_;
};

// Defined after PanelAllyList because it needs that panel's name. The row does not mark itself: it
// hands a weak reference to the list, whose "SelectRow" is bound to Select and also unmarks the
// former row.
void OneAllyRow::OnClick() {
  auto* list = Panel(panel::PanelAllyList);
  if (!list) return;
  Value self = Value::Weak(dsb());
  list->MemberCall("SelectRow", std::span<const Value>(&self, 1));
}

// The creation panel: name, notice and banner, 500 diamonds.
class OneAllyFlagRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneAllyFlagRow;
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The price is shown as a fixed text; the request that creates the alliance does not carry it.
    Text(gameObject(), "Cost", "500");
    flag_ = app::Global::RandomRange(1, 12);
    ShowFlag();
  }
  void ShowFlag() {
    LoadFlag(gameObject(), "Flag", flag_);
    Text(gameObject(), "FlagNumber", Msg(msg::MSG_ALLY_FLAG_NUMBER) + std::to_string(flag_));
  }
  // Banners run from 1 to kFlagCount and wrap at both ends, so stepping back from 1 gives the last
  // one.
  void PrevFlag() {
    flag_ = flag_ - 1 < 1 ? ally::kFlagCount : flag_ - 1;
    ShowFlag();
  }
  void NextFlag() {
    flag_ = flag_ + 1 > ally::kFlagCount ? 1 : flag_ + 1;
    ShowFlag();
  }
  // Styles count from 0 to 11 inside and are shown as 1 to 12: from style 0 this goes to 11 and
  // the label reads 12.
  void PrevStyle() {
    style_ = style_ - 1 < 0 ? 11 : style_ - 1;
    Text(gameObject(), "StyleNumber", Msg(msg::MSG_ALLY_FLAG_NUMBER) + std::to_string(style_ + 1));
  }
  void NextStyle() {
    style_ = style_ + 1 > 11 ? 0 : style_ + 1;
    Text(gameObject(), "StyleNumber", Msg(msg::MSG_ALLY_FLAG_NUMBER) + std::to_string(style_ + 1));
  }
  // Checks the length in characters before anything is asked, so a name in a script of several
  // bytes a letter is not refused too early. Only a name within both limits reaches the confirm
  // box, which calls "ConfirmCreate" on this panel when accepted.
  void OnCreate() {
    const std::string name = InputOf(gameObject(), "NameInput");
    const size_t n = ally::CharacterCount(name);
    if (n < ally::kNameMinCharacters) return Tip(msg::MSG_ALLY_NAME_SHORT);
    if (n > ally::kNameMaxCharacters) return Tip(msg::MSG_ALLY_NAME_LONG);
    app::QoMain::ShowConfirmBoxForScript(
        "ConfirmCreate",
        protocol::FormatMsg(Msg(msg::MSG_ALLY_CREATE_CONFIRM),
                            std::vector<std::string>{engine::render::EscapeMarkup(name)}),
        dsb());
  }
  // Called by name from the confirm box. The name and the notice are read from the inputs at this
  // moment, not carried over from OnCreate.
  void ConfirmCreate() {
    CallNetwork("RequestCreateAlly",
                {Value(InputOf(gameObject(), "NameInput")), Value(InputOf(gameObject(), "NoticeInput")), Value(flag_)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t flag() const { return flag_; }

 private:
  int32_t flag_ = 1, style_ = 0;
};

// ---- the main panel ----

class OneAllyMemberRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneAllyMemberRow;
  void SetData(Value record) {
    record_ = record;
    Refresh();
  }
  // Draws the whole row from the kept record, so it can be called again after the record changed
  // in place. UpdateMemberRow reaches it through SetData.
  void Refresh() {
    auto* r = net::AsRecord(record_);
    auto* o = gameObject();
    if (!r) return;
    Literal(o, "Name", ServerPrefixed(*r, field::name));
    Text(o, "Level", std::to_string(r->GetInt(field::level, 0)));
    Text(o, "Position", Msg(std::string(msg::MSG_ALLY_POSITION_) + std::to_string(r->GetInt(field::position, 0))));
    Text(o, "StatA", std::to_string(r->GetInt(field::statA, 0)));
    Text(o, "StatB", std::to_string(r->GetInt(field::statB, 0)));
    Text(o, "StatC", std::to_string(r->GetInt(field::statC, 0)));
    // A member who is not online shows the day of leaving instead, with the year cut to two
    // digits: 14 April 2017 becomes "17-04-14".
    if (r->GetInt(field::online, 0) < 1) {
      const GameDate date = DateOf(r->GetDateTime(field::OfflineTime));
      char text[16];
      std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.year % 100, date.month, date.day);
      Text(o, "Online", text);
    } else {
      Text(o, "Online", Msg(msg::MSG_ALLY_ONLINE));
    }
    // The default of -1 keeps a record without a player id from passing for the player's own, as
    // long as the own id is never negative.
    const bool own = r->GetInt(field::memberPlayerId, -1) == OwnUid();
    // Both colours are always set, not only the green, since the same row may be filled again with
    // another member.
    for (auto path : {"Name", "Level", "Position", "StatA", "StatB", "StatC", "Online"})
      Tint(o, path, own ? kOwnGreen : kRowText);
  }
  void SetSelected(bool on) { Show(gameObject(), "Selected", on); }
  void SetShaded(bool on) { Show(gameObject(), "Shade", on); }
  // Two meanings for one click. Without the office chooser it selects another member and asks for
  // the player's detail; the player's own row does nothing. With the chooser open it leads to an
  // appointment, and there the own row is allowed.
  void OnClick() {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    if (!Panel(panel::PanelAllyOfficeChooser)) {
      if (r->GetInt(field::memberPlayerId, -1) == OwnUid()) return;
      // Stored before the request, so that whatever the answer opens already finds the selected
      // member.
      ui::GlobalStore().SetObject(store::SelectedAllyMember, record_);
      CallNetwork("RequestPlayerDetail", {Value(r->GetInt(field::memberPlayerId, 0))});
      return;
    }
    const int32_t office = ui::GlobalStore().GetInt(store::SelectedAllyOffice, 0);
    const int32_t held = r->GetInt(field::office, 0);
    const std::string officeText = Msg(std::string(msg::MSG_ALLY_ZUOGUAN_) + std::to_string(office));
    // The member already holds the chosen office, so there is nothing to ask; the tip names the
    // office.
    if (held == office) {
      if (auto& tips = home::HomeServices::Instance().tips)
        tips(protocol::FormatMsg(Msg("MSG_ALLY_ALREADY"), std::vector<std::string>{officeText}));
      return;
    }
    auto* a = Stored(store::MyAlly);
    // A member who holds another office can be moved only when that office's bit is set in the
    // alliance's mask. Holding office 3 tests 1 << 3 = 8: a mask of 8 lets it pass, a mask of 4
    // refuses. The range 1 to 30 keeps the shift inside a signed 32-bit number, and a member
    // without an office skips the test.
    if (held > 0 && held < 31 && !(a && (a->GetInt(field::officeMask, 0) & (1 << held))))
      return Tip("MSG_ALLY_NOT_ALLOWED");
    app::QoMain::ShowConfirmBoxForScript(
        "ConfirmOffice",
        protocol::FormatMsg(
            Msg("MSG_ALLY_OFFICE_CONFIRM"),
            std::vector<std::string>{engine::render::EscapeMarkup(r->GetString(field::name, "")), officeText}),
        dsb());
  }
  // The office is read from the global store again here, so the entry has to stay unchanged while
  // the confirm box is open.
  void ConfirmOffice() {
    auto* r = net::AsRecord(record_);
    if (r)
      CallNetwork("RequestAppointAllyOffice", {Value(r->GetInt(field::memberPlayerId, 0)),
                                               Value(ui::GlobalStore().GetInt(store::SelectedAllyOffice, 0))});
  }
  Value record() const { return record_; }

 private:
  Value record_;
};

// Members arrive as one group; SortMembers puts them in display order, BuildNextMemberRow makes
// their rows one a call, and RenameRowsForSort lets the grid follow the order. The alliance's own
// data is read from the global store at each Refresh. Pages, badges and buttons do not depend on
// the rows being finished.
class PanelAllyMain : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyMain;
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Banner/Bar", folder::Ally, "AllyBar1.png");
    LoadPicture(gameObject(), "Banner/FlagFrame", folder::Ally, "AllyFlag.png");
    // The chapters' strip, under its file name with the extension the image lookup strips.
    LoadPicture(gameObject(), "TitleStrip", folder::ChapterImg, "ChapterRuKouBg.png");
    // The activity cells: the first only where the server opened it.
    auto* grid = GridAt(gameObject(), "Activities/Cells");
    auto* info = Stored(store::ServerOpenInfo);
    // The test comes down to bit 18 of the mask; without the server's record the first activity
    // counts as closed.
    const bool first = info && (info->GetInt(activityMask, 0) >> kFirstActivityBit) & 1;
    // Starting at 2 leaves out the first cell altogether instead of hiding it, so activityCells_
    // has no entry 1 then, and RefreshFirstAllyActivity has to look before it calls. A missing
    // grid skips the loop.
    for (int32_t id = first ? 1 : 2; grid && id <= 4; ++id) {
      auto* cell = ui::QoScirptBehaviour::NewInstance(panel::AllyActivityCell, grid->gameObject());
      if (!cell) continue;
      Value v(id);
      cell->MemberCall("SetData", std::span<const Value>(&v, 1));
      Name(cell->gameObject(), "OneAllyHuoDong" + std::to_string(id));
      activityCells_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
    }
    if (grid) grid->repositionNow = true;
  }
  void OnDestroy() { CallNetwork("CheckUnloadUnusedAssets", {Value(0)}); }
  // The alliance guide: a member who never ran it starts it here; a running guide goes on.
  void OnPanelShow() {
    // Three things must hold to start the guide: none is running, its bit is not yet set on the
    // account, and the account has an alliance. A missing account record starts nothing.
    if (ui::GlobalStore().GetInt(store::GuideActive, 0) < 1) {
      auto* a = Stored(store::AccountRecord);
      const int32_t bits = a ? a->GetMapInt(account::values, guide::kBranchGuideBitsEntry, 0) : 0;
      if (a && (bits & guide::kAllianceBranchBit) == 0 && a->GetInt(account::allyId, 0) > 0)
        if (auto* g = OpenPopup(panel::TutorialGuide, -300)) {
          const Value line(kAllianceGuideLine);
          g->MemberCall("StartLine", std::span<const Value>(&line, 1));
        }
    } else {
      // A step the shown panel answers goes on, and so does one that waits for it.
      NextGuideStep();
      CallNetwork("RefreshTutorialStep", {});
    }
    RefreshBadges();
    // Put off by a zero delay instead of called here, so the cells are filled again after this
    // call has returned.
    Later("PanelAllyMain.RefreshTabCells", 0);
  }

  // The order matters. Rows and their map go together, or BuildNextMemberRow would take the old
  // entries for finished rows. The new values are kept before Refresh, which compares them with
  // the stored group, and sorting comes before the first row is built, since building walks the
  // sorted list.
  void SetData(Value a, Value members) {
    ClearGrid(Grid());
    rows_.clear();
    ally_ = a;
    members_ = members;
    if (auto* d = dsb()) {
      d->SetObject(std::string(store::AllyView), a);
      d->SetObject(std::string(store::AllyViewMembers), members);
    }
    // The patrol's route entries and quiz read the alliance from the global store.
    ui::GlobalStore().SetObject(store::AllyView, a);
    ui::GlobalStore().SetObject(store::AllyViewMembers, members);
    Refresh();
    SortMembers();
    Later("PanelAllyMain.BuildNextMemberRow", 0);
  }
  void Refresh() {
    // A later member list (a new 5002) replaces the rows.
    Value stored = ui::GlobalStore().GetObject(store::MyAllyMembers, Value());
    // Compared by object. SetData calls Refresh again, but by then members_ is the stored group,
    // so the second pass goes on below and the recursion ends after one turn. The return is needed
    // because that inner pass has already drawn everything.
    if (net::AsGroup(stored) && net::AsGroup(stored) != net::AsGroup(members_)) {
      SetData(ui::GlobalStore().GetObject(store::MyAlly, ally_), stored);
      return;
    }
    auto* a = net::AsRecord(ui::GlobalStore().GetObject(store::MyAlly, ally_));
    auto* o = gameObject();
    if (!a) return;
    // The caption follows the same count as Leave: more than one member leaves, a single one
    // dissolves.
    Text(o, "Banner/Leave/Caption", Msg(MemberCount() > 1 ? msg::MSG_ALLY_LEAVE : msg::MSG_ALLY_DISSOLVE));
    Literal(o, "Banner/Name", ServerPrefixed(*a, field::Name));
    Text(o, "Banner/Level", std::to_string(a->GetInt(field::LV, 0)));
    Text(o, "Banner/Members",
         std::to_string(a->GetInt(field::memberCount, 0)) + "/" + std::to_string(a->GetInt(field::memberLimit, 0)));
    Literal(o, "Banner/Leader", a->GetString(field::leaderName, ""));
    Text(o, "Banner/Progress",
         std::to_string(a->GetInt(field::progressValue, 0)) + "/" + std::to_string(a->GetInt(field::progressLimit, 0)));
    Literal(o, "Banner/InnerNotice", a->GetString(field::innerNotice, ""));
    Literal(o, "Banner/QQ", a->GetString(field::qqGroup, ""));
    Literal(o, "Banner/WX", a->GetString(field::weChat, ""));
    LoadFlag(o, "Banner/Flag", a->GetInt(field::flagId, 1));
    RefreshBadges();
    Later("PanelAllyMain.RefreshTabCells", 0);
    RefreshFirstAllyActivity();
  }
  // The activity cells again, each with its own activity.
  void RefreshTabCells() {
    // A cell that has been destroyed gives an empty handle and is skipped; its entry stays in the
    // map.
    for (auto& [id, cell] : activityCells_)
      if (auto* c = cell.Get()) {
        Value v(id);
        c->MemberCall("SetData", std::span<const Value>(&v, 1));
      }
  }
  void RefreshFirstAllyActivity() {
    if (auto it = activityCells_.find(1); it != activityCells_.end())
      if (auto* c = it->second.Get()) c->MemberCall("AllyActivityCell.RefreshState");
  }
  // The events page's three held-city slots, made once, drawn again each time the page shows.
  void ShowCities() {
    auto* root = Root(gameObject(), "Events/Cities");
    if (!root) return;
    for (int32_t slot = 0; slot < rules::allywar::kCitySlots; ++slot) {
      const std::string name = "City" + std::to_string(slot);
      // The child's name is the only link to a slot made earlier, which is why a new one is named
      // at once. Without the name the next visit to the page would add three more.
      auto* at = root->FindChild(name);
      auto* city = at ? at->GetComponent<ui::QoScirptBehaviour>() : nullptr;
      if (!city) {
        // Places the slots around the middle, 260 apart: slots 0, 1 and 2 stand at -260, 0 and
        // 260.
        city = ui::QoScirptBehaviour::NewInstance(war::OneAllyWarCity, root,
                                                  engine::Vector3{static_cast<float>(260 * (slot - 1)), 0, 0});
        if (!city) continue;
        city->gameObject()->SetName(name);
      }
      Value v(slot);
      city->MemberCall("SetData", std::span<const Value>(&v, 1));
    }
  }
  // The first member posted to the city of `area` in the alliance war; empty when none is.
  void FindCityMember(int32_t area) {
    // Stays empty when nobody matches, and is written even then, so an answer from an earlier call
    // cannot remain. The default of -1 keeps members without a posting from matching area 0.
    std::string found;
    if (auto* g = net::AsGroup(members_))
      for (const auto& m : g->mDatas)
        if (m->GetInt(field::cityArea, -1) == area) {
          found = m->GetString(field::name, "");
          break;
        }
    if (auto* d = dsb()) d->SetString(std::string(store::FoundCityMember), found);
  }
  void ShowTab(int32_t tab) {
    // A special tab number: the activities page with the boss panel opened on top a tenth of a
    // second later. It must be tested before the clamp, which would turn 255 into 2 and show the
    // events.
    if (tab == 255) {
      ShowPage(1);
      Later("OpenBoss", 0.1f);
      return;
    }
    // Numbers outside the pages are pulled to the nearest one, so -1 shows the members and 7 the
    // events. Tab 1 also opens the skill panel, unlike the tab's own button, which goes through
    // PageActivities and shows the page alone.
    ShowPage(std::clamp(tab, 0, 2));
    if (tab == 1) Later("OpenSkill", 0);
  }
  void ShowPage(int32_t page) {
    page_ = page;
    static constexpr std::string_view kPages[] = {"Members", "Activities", "Events"};
    static constexpr std::string_view kTabMarks[] = {"Tabs/MembersTab/On", "Tabs/ActivitiesTab/On",
                                                     "Tabs/EventsTab/On"};
    // Page and tab mark are switched in the same pass by the same index, so the two arrays have to
    // keep the same order.
    for (int32_t i = 0; i < 3; ++i) {
      Show(gameObject(), kPages[i], page == i);
      Show(gameObject(), kTabMarks[i], page == i);
    }
    if (page == 2) ShowCities();
    if (page != 1) return;
    static constexpr std::pair<std::string_view, std::string_view> kButtons[] = {
        {"Activities/Quest/Icon", "AllyButtonQuest.png"},
        {"Activities/Boss/Icon", "AllyButtonBoss.png"},
        {"Activities/Shop/Icon", "AllyButtonShop.png"},
        {"Activities/Skill/Icon", "AllyButtonSkill.png"}};
    // The pictures are requested again on each visit to this page and not in OnPanelInit, so they
    // are not asked for until the page is first shown.
    for (const auto& [path, picture] : kButtons) LoadPicture(gameObject(), path, folder::Ally, std::string(picture));
    if (auto* grid = Grid()) grid->repositionNow = true;
  }
  void PageMembers() { ShowPage(0); }
  // A player led by the guide has just done what the step asked for by pressing the tab, so the
  // guide moves on.
  void PageActivities() {
    ShowPage(1);
    if (ui::GlobalStore().GetInt(store::GuideActive, 0) > 0) NextGuideStep();
  }
  void PageEvents() { ShowPage(2); }

  // The new member joins the group only if the same record object is not there yet. Building then
  // adds just the missing row, because members whose id already has one are passed over, and ends
  // by renaming all rows into the new order.
  void AddMember(Value member) {
    if (auto* g = net::AsGroup(members_)) {
      auto* r = net::AsRecord(member);
      bool known = false;
      for (const auto& m : g->mDatas) known |= m.get() == r;
      if (r && !known) g->Add(core::Ref<DynNetObject>(r));
    }
    Refresh();
    SortMembers();
    Later("PanelAllyMain.BuildNextMemberRow", 0);
  }
  // Fills the existing row again and nothing more: the sort keys and the row's place stay as they
  // were until the next sort. A member without a row yet is ignored, since the pending build reads
  // the record itself.
  void UpdateMemberRow(Value member) {
    auto* r = net::AsRecord(member);
    if (!r) return;
    auto it = rows_.find(r->GetInt(field::memberPlayerId, -1));
    if (it == rows_.end() || !it->second.Get()) return;
    it->second.Get()->MemberCall("SetData", std::span<const Value>(&member, 1));
  }
  // Hides the row and forgets it, in that order, since the handle is gone after the erase. The
  // member group is not changed here.
  void RemoveMemberRow(Value member) {
    auto* r = net::AsRecord(member);
    if (!r) return;
    auto it = rows_.find(r->GetInt(field::memberPlayerId, -1));
    if (it == rows_.end()) return;
    if (auto* row = it->second.Get())
      if (auto* o = row->gameObject()) o->SetActive(false);
    rows_.erase(it);
    if (auto* grid = Grid()) grid->repositionNow = true;
    Refresh();
  }
  void RefreshBadges() {
    bool flags[6] = {};
    const char* checks[6] = {"CheckAllyApplicantsRedDot",       "CheckAllyBossRedDot",  "CheckAllyBossKillRewardRedDot",
                             "CheckAllyBossDamageRewardRedDot", "CheckAllySkillRedDot", "CheckAllyDailyCountRedDot"};
    auto& ask = home::HomeServices::Instance().askNetwork;
    // Asks each check by name; a missing network hook or an answer that is not a boolean counts as
    // no badge. The flags below are used by index, so the order of the names must not change: 0 is
    // the applications, 1 to 3 the boss, 4 the skills, 5 the daily quests.
    for (int i = 0; i < 6; ++i) {
      Value got = ask ? ask(checks[i], {Value(0)}) : Value();
      flags[i] = got.IsBool() && got.AsBool();
    }
    const bool activities = flags[1] || flags[2] || flags[3] || flags[4] || flags[5];
    auto* o = gameObject();
    Show(o, "Tabs/ActivitiesTab/Dot", activities);
    Show(o, "Activities/Boss/Dot", flags[1] || flags[2] || flags[3]);
    Show(o, "Activities/Quest/Dot", flags[5]);
    Show(o, "Activities/Skill/Dot", flags[4]);
    Show(o, "Members/Applications/Dot", flags[0]);
    Show(o, "Tabs/MembersTab/Dot", flags[0]);
    // The two groups are joined into one number for readers outside this panel.
    ui::GlobalStore().SetInt(store::AllyRedDot, activities || flags[0] ? 1 : 0);
  }
  // The argument is ignored: the name is taken from the stored record, which has to be updated
  // before this is called.
  void OnLeaderName(Value) {
    if (auto* a = net::AsRecord(ui::GlobalStore().GetObject(store::MyAlly, ally_)))
      Literal(gameObject(), "Banner/Leader", a->GetString(field::leaderName, ""));
  }

  // The members in display order of the sort mode, their "SortName" written.
  void SortMembers() {
    // Cleared before the check, so without a group the list is empty and no rows are built from
    // former members.
    sorted_.clear();
    auto* g = net::AsGroup(members_);
    if (!g) return;
    fields_.clear();
    for (const auto& m : g->mDatas) fields_.push_back(Fields(*m));
    for (size_t i = 0; i < g->mDatas.size(); ++i) {
      // Writes the key into key_, one string used again for each member, so it has to be copied
      // into the record before the next turn.
      ally::SortName(mode_, fields_[i], key_);
      g->mDatas[i]->SetString(field::SortName, key_);
    }
    // SortOrder gives positions in fields_, which was filled in the group's order, so the same
    // position picks the right record from the group.
    for (size_t i : ally::SortOrder(mode_, fields_, OwnUid())) sorted_.push_back(g->mDatas[i]);
    if (mode_ < ally::kDefaultSort) ascending_ = mode_ % 2 == 0;
  }
  // Makes at most one row a call and then schedules itself, so a large alliance does not build all
  // its rows in one go. When no member lacks a row it finishes by naming them in order. Several
  // pending calls do no harm, because a member with a row is skipped. A row that cannot be made
  // stops the chain.
  void BuildNextMemberRow() {
    auto* grid = Grid();
    if (!grid) return;
    for (const auto& m : sorted_) {
      const int32_t uid = m->GetInt(field::memberPlayerId, -1);
      if (rows_.count(uid)) continue;
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneAllyMemberRow, grid->gameObject());
      if (!row) return;
      Value r(m);
      row->MemberCall("SetData", std::span<const Value>(&r, 1));
      Name(row->gameObject(), "OneAllyMember" + m->GetString(field::SortName, ""));
      rows_[uid] = engine::Handle<ui::QoScirptBehaviour>(row);
      // A first guess from the number of rows so far; ShadeRows works it out anew from the
      // displayed order when the build ends.
      Value shaded(rows_.size() % 2 == 1);
      row->MemberCall("SetShaded", std::span<const Value>(&shaded, 1));
      grid->repositionNow = true;
      Later("PanelAllyMain.BuildNextMemberRow", 0);
      return;
    }
    RenameRowsForSort();
  }
  // Rows are named by their sort key so that the name-sorted grid shows the sort order.
  void RenameRowsForSort() {
    auto* grid = Grid();
    if (!grid) return;
    // Sorting by name must be on for the grid, or the new names would have no effect on the order.
    grid->SetSorted(true);
    // The display order as names: position in the sorted list, so a descending mode reads top to bottom too.
    char prefix[24];
    for (size_t i = 0; i < sorted_.size(); ++i) {
      auto it = rows_.find(sorted_[i]->GetInt(field::memberPlayerId, -1));
      if (it == rows_.end() || !it->second.Get()) continue;
      // The zeros in front make the text order equal the number order: "0009" comes before "0010",
      // while "9" would come after "10". Four digits cover positions up to 9999. The sort key
      // behind them no longer decides anything, as the positions differ.
      std::snprintf(prefix, sizeof prefix, "%04zu", i);
      Name(it->second.Get()->gameObject(),
           std::string("OneAllyMember") + prefix + sorted_[i]->GetString(field::SortName, ""));
    }
    grid->repositionNow = true;
    ShadeRows();
  }
  void ShadeRows() {
    auto* grid = Grid();
    if (!grid) return;
    // Laid out at once instead of at the next pass, because the child list read below must already
    // be in the new order. The first row stays plain and the second is shaded, and so on in turn.
    grid->Reposition();
    int index = 0;
    for (auto* child : grid->GetChildList()) {
      auto* row = child->GetComponent<ui::QoScirptBehaviour>();
      Value shaded(index++ % 2 == 1);
      if (row) row->MemberCall("SetShaded", std::span<const Value>(&shaded, 1));
    }
  }
  // The next mode depends on the header pressed and the present one, so the mode must be changed
  // before sorting. Existing rows are only renamed, not built again. The arrow is flipped upside
  // down by a negative height: even modes get -1, odd ones 1.
  void SortBy(int32_t header) {
    mode_ = ally::NextSortMode(header, mode_);
    SortMembers();
    RenameRowsForSort();
    if (auto* o = Root(gameObject(), "Members/Headers/Header" + std::to_string(header) + "/Arrow"))
      o->SetLocalScale(engine::Vector3{1, mode_ % 2 == 0 ? -1.0f : 1.0f, 1});
  }
  void SortHeader1() { SortBy(1); }
  void SortHeader2() { SortBy(2); }
  void SortHeader3() { SortBy(3); }
  void SortHeader4() { SortBy(4); }
  void SortHeader5() { SortBy(5); }
  void SortHeader6() { SortBy(6); }

  void OpenApplications() { OpenPopup(panel::PanelAllyApplications); }
  // Only asks; the answer has to bring up the log panel.
  void OpenLogs() { CallNetwork("RequestAllyLogs"); }
  // Three ways out. A leader of two or more members is only told that leaving is not possible. One
  // member or fewer gets the typed confirmation. Anyone else gets a dialog in mode 2, whose Ok
  // sends the request. A leader with 5 members takes the first, a leader alone the second, another
  // member of the same 5 the third.
  void Leave() {
    const int32_t n = MemberCount();
    if (OwnPosition() == ally::kLeader && n >= 2) {
      if (auto* p = OpenPopup(panel::PanelAllyConfirm)) {
        std::vector<Value> args{Value(Msg(msg::MSG_ALLY_LEAVE)), Value(Msg(msg::MSG_ALLY_LEADER_CANNOT_LEAVE)),
                                Value(0)};
        p->MemberCall("SetData", args);
      }
      return;
    }
    if (n <= 1) {
      if (auto* p = OpenPopup(panel::PanelTypedConfirm)) p->MemberCallDelayed("ShowSecondMode", {}, 0);
      return;
    }
    if (auto* p = OpenPopup(panel::PanelAllyConfirm)) {
      std::vector<Value> args{Value(Msg(msg::MSG_ALLY_LEAVE)), Value(Msg(msg::MSG_ALLY_LEAVE_TEXT)), Value(2)};
      p->MemberCall("SetData", args);
    }
  }
  // More than a question: a refusal also shows its tip, so callers simply return.
  bool Manager() {
    if (ally::MayManage(OwnPosition())) return true;
    Tip(msg::MSG_ALLY_NO_RIGHT);
    return false;
  }
  void OpenContacts() {
    if (!Manager()) return;
    if (auto* p = OpenPopup(panel::PanelAllyContactEdit)) {
      // Read from the store at the moment of opening, so the editor starts from the newest record
      // and not from the one the panel was opened with.
      Value a = ui::GlobalStore().GetObject(store::MyAlly, ally_);
      p->MemberCall("SetData", std::span<const Value>(&a, 1));
    }
  }
  // Looks for the leader among the sorted members and asks only when that record does not say
  // online. With no leader in the list nothing happens.
  void Takeover() {
    for (const auto& m : sorted_) {
      if (m->GetInt(field::position, -1) != ally::kLeader) continue;
      if (m->GetInt(field::online, 0) == 1) return Tip(msg::MSG_ALLY_LEADER_ONLINE);
      CallNetwork("RequestAllyLeaderTakeover");
      return;
    }
  }
  void OpenNotice() {
    if (!Manager()) return;
    if (auto* p = OpenPopup(panel::PanelAllyNoticeEdit)) {
      Value a = ui::GlobalStore().GetObject(store::MyAlly, ally_);
      p->MemberCall("SetData", std::span<const Value>(&a, 1));
    }
  }
  void OpenRename() {
    if (Manager()) OpenPopup(panel::PanelAllyRename);
  }
  void OpenShop() {
    // Stored before the shop is opened, since the shop may read its starting tab while opening.
    ui::GlobalStore().SetInt(store::ShopStartTab, 3);
    OpenMain(panel::PanelShop, -500);
  }
  void OpenWar() { CallNetwork("RequestAllyWarAreas"); }
  void OpenKing() {
    CallNetwork("RequestKingCandidates");
    OpenMain(panel::PanelKingElection, -300);
  }
  void OpenCountryWar() {
    auto* account = Stored(store::AccountRecord);
    // The smallest value that gets through is 20; a missing account record is refused with the
    // same tip.
    if (!account || account->GetInt(account::LV, 0) <= 19) return Tip(msg::MSG_ALLY_COUNTRY_WAR_LEVEL);
    CallNetwork("RequestCountryWarEnter");
  }
  // The ranking tab: one request a press, whether the change or the click comes first.
  void OnRankingTab(bool on) {
    rankingTabFlag_ = true;
    if (on) CallNetwork("SendRankListRequest", {Value(kAllyRanking), Value(1)});
  }
  void RankingTabClick() {
    if (!rankingTabFlag_) CallNetwork("SendRankListRequest", {Value(kAllyRanking), Value(1)});
    rankingTabFlag_ = false;
  }
  // The tab's button: its tick, then its click; one request.
  void PressRankingTab() {
    OnRankingTab(true);
    RankingTabClick();
  }
  void OpenBoss() { OpenMain(panel::PanelAllyBoss, -400); }
  void OpenSkill() { OpenMain(panel::PanelAllySkill, -500); }
  void OpenQuest() {
    // Opened before the guide moves on, so that the next step can find the panel it points at.
    OpenMain(panel::PanelAllyQuest, -400);
    if (ui::GlobalStore().GetInt(store::GuideActive, 0) > 0) NextGuideStep();
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* city = Panel(panel::MainCityPanel)) {
      Value k{std::string(kClassName)};
      city->MemberCall("OnPanelClosed", std::span<const Value>(&k, 1));
    }
  }
  int32_t mode() const { return mode_; }
  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }

 private:
  engine::ui::UIGrid* Grid() { return GridAt(gameObject(), "Members/List/Rows"); }
  static void NextGuideStep() {
    if (auto* g = Panel(panel::TutorialGuide)) g->MemberCall("NextTutorial");
  }
  // Counts the records of the shown group, not the number in the alliance record that the banner
  // displays; it is 0 without a group.
  int32_t MemberCount() {
    auto* g = net::AsGroup(members_);
    return g ? g->Count() : 0;
  }
  // Copies one record into the plain fields the sort rules work on, in the order that structure
  // declares them; a changed order there has to be followed here.
  static ally::SortFields Fields(const DynNetObject& m) {
    return {m.GetInt(field::memberPlayerId, 0), m.GetInt(field::position, 0),    m.GetInt(field::level, 0),
            m.GetInt(field::statA, 0),          m.GetInt(field::statB, 0),       m.GetInt(field::statC, 0),
            m.GetInt(field::online, 0),         m.GetInt(field::offlineStamp, 0)};
  }
  // Calls a member by its bound name after the delay, so the name must be among those registered
  // at the end of this file. A typing mistake in it is not caught when compiling.
  void Later(std::string_view member, float delay) {
    if (auto* d = dsb()) d->MemberCallDelayed(member, {}, delay);
  }

  // ally_ is the fallback for the stored record, while members_ is the group that the rows, the
  // count and the sorting work on.
  Value ally_, members_;
  int32_t mode_ = ally::kDefaultSort, page_ = 0;
  bool ascending_ = true;
  // Display order, holding its own references to the records, so they stay alive while rows are
  // still being built from them.
  std::vector<core::Ref<DynNetObject>> sorted_;
  std::vector<ally::SortFields> fields_;
  std::string key_;
  // From player id to row. An entry means that the row has been made, which is how
  // BuildNextMemberRow finds the next one to do.
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> activityCells_;  // mAllyHuoDongDsbs
  // Begins as true, so a first click that comes before its change sends nothing and leaves the
  // request to the change.
  bool rankingTabFlag_ = true;
};

// ---- applications ----

class OneApplyRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneApplyRow;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value record) {
    record_ = record;
    Refresh();
  }
  void Refresh() {
    auto* r = net::AsRecord(record_);
    auto* o = gameObject();
    if (!r) return;
    Literal(o, "Name", r->GetString(field::playerName, ""));
    Text(o, "Level", std::to_string(r->GetInt(field::level, 0)));
    Text(o, "Power", std::to_string(r->GetInt(field::power, 0)));
    // Anything but 0 counts as west, and a record without a camp as east.
    Text(o, "Camp", Msg(r->GetInt(field::camp, 0) != 0 ? "MSG_CAMP_WEST" : "MSG_CAMP_EAST"));
    // Kept within two digits: 120 is shown as VIP99 and a negative number as VIP0.
    const int32_t vip = std::clamp(r->GetInt(field::applicantVip, 0), 0, 99);
    Text(o, "Vip", "VIP" + std::to_string(vip));
  }
  // The third argument of 0 marks an answer to one applicant, named by the first; RefuseAll sends
  // 1 there. The row goes away at once without waiting for the server, hidden first and then
  // destroyed, and the grid closes the gap by a later call on the panel, which does not depend on
  // this row any more.
  void Answer(int32_t accept) {
    auto* r = net::AsRecord(record_);
    if (!r) return;
    CallNetwork("AnswerAllyApplication", {Value(r->GetInt("UID", 0)), Value(accept), Value(0)});
    if (auto* o = gameObject()) {
      o->SetActive(false);
      engine::Destroy(o);
    }
    if (auto* p = Panel(panel::PanelAllyApplications))
      p->MemberCallDelayed("PanelAllyApplications.RepositionGrid", {}, 0);
  }
  void OnAccept() { Answer(1); }
  void OnRefuse() { Answer(0); }

 private:
  Value record_;
};

class PanelAllyApplications : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyApplications;
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    CallNetwork("RequestAllyApplicants");
  }
  // The first opening has already asked in OnPanelInit. Asking here only once data has arrived
  // avoids a second request for the same list, and still renews it when the panel is shown again.
  void OnPanelShow() {
    if (ready_) CallNetwork("RequestAllyApplicants");
  }
  void SetData(Value a, Value group) {
    ally_ = a;
    // Done before ready_ is set, because OnAutoAcceptChanged ignores everything until then: a
    // change reported while the mark is being restored is not sent back as the player's own
    // choice.
    RestoreAutoAccept();
    ready_ = true;
    // The records still waiting and the rows already made both belong to the former list, so both
    // go; otherwise a build in progress would mix old applicants with new ones.
    pending_.clear();
    if (auto* g = net::AsGroup(group))
      for (const auto& r : g->mDatas) pending_.push_back(r);
    ClearGrid(Grid());
    if (!pending_.empty() && dsb()) dsb()->MemberCallDelayed("PanelAllyApplications.AddNextRow", {}, 0);
  }
  // Takes one record from the front and schedules itself for the next, so rows appear one after
  // another. The last call finds nothing waiting and ends the chain. The record is removed before
  // its row is made, so a row that fails is not tried again and cannot hold up the rest.
  void AddNextRow() {
    if (pending_.empty()) return;
    auto record = pending_.front();
    pending_.erase(pending_.begin());
    auto* grid = Grid();
    if (!grid) return;
    // Begins far off at a height of 1000 and comes to its place when the grid is next laid out.
    auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneApplyRow, grid->gameObject(), engine::Vector3{0, 1000, 0});
    if (row) {
      Value r(record);
      row->MemberCall("SetData", std::span<const Value>(&r, 1));
    }
    grid->repositionNow = true;
    if (dsb()) dsb()->MemberCallDelayed("PanelAllyApplications.AddNextRow", {}, 0);
  }
  void RepositionGrid() {
    if (auto* grid = Grid()) grid->repositionNow = true;
  }
  // The bit means that approval is needed, so the sense is reversed: flags of 0 or 2 accept by
  // themselves, 1 or 3 do not. Without an alliance record the answer is no.
  bool AutoAccept() const {
    auto* a = net::AsRecord(ui::GlobalStore().GetObject(store::MyAlly, ally_));
    return a && (a->GetInt(field::joinFlags, 0) & 1) == 0;
  }
  void RestoreAutoAccept() { Show(gameObject(), "AutoAccept/On", AutoAccept()); }
  void ToggleAutoAccept() { OnAutoAcceptChanged(!AutoAccept()); }
  void OnAutoAcceptChanged(bool on) {
    // The second test stops a change that only repeats the record's state, so redrawing the switch
    // does not send anything.
    if (!ready_ || on == AutoAccept()) return;
    if (!ally::MayManage(OwnPosition())) {
      // The mark is put back first, since the switch may already look changed to a member who has
      // no right to change it.
      RestoreAutoAccept();
      return Tip(msg::MSG_ALLY_NO_RIGHT);
    }
    CallNetwork("SetAllyAutoAccept", {Value(on)});
    Show(gameObject(), "AutoAccept/On", on);
    // With applications accepted by themselves there is nothing left to answer, so the waiting
    // records and the rows are dropped here without waiting for a new list.
    if (on) {
      pending_.clear();
      ClearGrid(Grid());
    }
  }
  // The last argument of 1 makes the answer count for all applicants, so no id is given. Clearing
  // the waiting records also ends a build still in progress, which would otherwise go on adding
  // rows.
  void RefuseAll() {
    CallNetwork("AnswerAllyApplication", {Value(0), Value(0), Value(1)});
    pending_.clear();
    ClearGrid(Grid());
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  engine::ui::UIGrid* Grid() { return GridAt(gameObject(), "List/Rows"); }
  Value ally_;
  bool ready_ = false;
  std::vector<core::Ref<DynNetObject>> pending_;
};

// ---- the leave confirmation: mode 0 only tells, mode 2 leaves ----

class PanelAllyConfirm : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyConfirm;
  // Called with three values that the binding turns into these types. Mode 0 has nothing to
  // refuse, so its Cancel is hidden and Ok only closes.
  void SetData(std::string title, std::string text, int32_t mode) {
    mode_ = mode;
    Text(gameObject(), "Title", std::move(title));
    Text(gameObject(), "Text", std::move(text));
    Show(gameObject(), "Cancel", mode != 0);
  }
  // Mode 1 removes the member stored as SelectedAllyMember, whose record must still be there when
  // Ok is pressed; without it nothing is sent. The dialog closes in every mode.
  void Ok() {
    if (mode_ == 2) CallNetwork("RequestLeaveAlly");
    if (mode_ == 1) {
      auto* m = Stored(store::SelectedAllyMember);
      if (m) CallNetwork("RequestKickAllyMember", {Value(m->GetInt(field::memberPlayerId, 0))});
    }
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  int32_t mode_ = 0;
};

// ---- contacts and the log ----

class PanelAllyContactEdit : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyContactEdit;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    // Kept for Submit and for the counter. The notice is shown as the field's hint and not as its
    // text, so the input itself stays empty until the player types.
    notice_ = r->GetString(field::innerNotice, "");
    auto* o = gameObject();
    if (notice_.empty()) {
      Text(o, "NoticeInput/Hint", Msg(msg::MSG_ALLY_NOTICE_EMPTY));
      Tint(o, "NoticeInput/Hint", kBrown);
    } else {
      Literal(o, "NoticeInput/Hint", notice_);
    }
    SetInput("WXInput", r->GetString(field::weChat, ""));
    SetInput("QQInput", r->GetString(field::qqGroup, ""));
    // Fills the counter at once instead of leaving the template's text until the first tick.
    OnPanelTick(0);
  }
  // Counts again each tick from what is in the field, or from the kept notice while the field is
  // empty. The limit comes from the input when it has one above 0, and from the rules otherwise,
  // so 12 characters under a limit of 100 read "12/100".
  void OnPanelTick(float) {
    std::string t = InputOf(gameObject(), "NoticeInput");
    if (t.empty()) t = notice_;
    auto* o = Root(gameObject(), "NoticeInput");
    auto* input = o ? o->GetComponent<engine::ui::UIInput>() : nullptr;
    const size_t limit =
        input && input->maxChars > 0 ? static_cast<size_t>(input->maxChars) : ally::kNoticeMaxCharacters;
    Text(gameObject(), "Counter", std::to_string(ally::CharacterCount(t)) + "/" + std::to_string(limit));
  }
  // An untouched notice sends the kept one: an empty input is the notice left as it was.
  void Submit() {
    std::string notice = InputOf(gameObject(), "NoticeInput");
    if (notice.empty()) notice = notice_;
    // The two contacts are sent as they stand in their fields, empty ones too, because SetData
    // filled those fields with the present values. Only the notice needs the kept copy.
    CallNetwork("SetAllyContacts",
                {Value(InputOf(gameObject(), "QQInput")), Value(InputOf(gameObject(), "WXInput")), Value(notice)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

 private:
  void SetInput(std::string_view path, const std::string& text) {
    auto* o = Root(gameObject(), path);
    if (auto* input = o ? o->GetComponent<engine::ui::UIInput>() : nullptr) input->SetText(text);
  }
  std::string notice_;
};

class OneAllyLogRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::OneAllyLogRow;
  // Rows are named by date with the year first and zeros in front, so ordering by name is ordering
  // by day; entries of one day share a name.
  void SetData(Value record) {
    auto* r = net::AsRecord(record);
    if (!r) return;
    const GameDate when = DateOf(r->GetDateTime(field::CreateTime));
    char date[24];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", when.year, when.month, when.day);
    Text(gameObject(), "Date", date);
    Name(gameObject(), std::string("OneAllyLog") + date);
    // Stack lines name a log message key and its value, split by a bar; others are shown as written.
    const std::string text = r->GetString(field::logText, "");
    const size_t bar = text.find('|');
    // A coded line has to begin with the prefix and contain a bar. "MSG_ALLY_LOG_JOIN|Ann" would
    // look up the text of "MSG_ALLY_LOG_JOIN" and put "Ann" in its place {0}. Only the first bar
    // splits, so a later one stays part of the value. A line that merely contains a bar is shown
    // whole.
    if (text.rfind("MSG_ALLY_LOG_", 0) == 0 && bar != std::string::npos)
      Literal(gameObject(), "Text",
              protocol::FormatMsg(Msg(text.substr(0, bar)), std::vector<std::string>{text.substr(bar + 1)}));
    else
      Literal(gameObject(), "Text", text);
  }
};

class PanelAllyLogs : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = panel::PanelAllyLogs;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(Value group) {
    auto* grid = GridAt(gameObject(), "List/Rows");
    // Emptied before the check, so a value that is not a group leaves an empty log and not the
    // former one. All rows are made in this one call, unlike the members and the applicants.
    ClearGrid(grid);
    auto* g = net::AsGroup(group);
    if (!g || !grid) return;
    for (const auto& record : g->mDatas) {
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneAllyLogRow, grid->gameObject());
      if (!row) continue;
      Value r(record);
      row->MemberCall("SetData", std::span<const Value>(&r, 1));
    }
    grid->repositionNow = true;
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// Makes the panels reachable by name. Templates, network answers and delayed calls find a method
// only through the strings given here, so a method that is not bound cannot be called that way.
// Many are bound twice, plain and with the class name in front, and both names lead to the same
// method; a rename has to cover each of them and their callers.
void RegisterAlliancePanels() {
  using engine::binding::ClassBinding;
  using R = OneAllyRow;
  // The record is bound only under its full name, "OneAllyRow.record", which is the one
  // PanelAllyList::Select asks for.
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("SetData", &R::SetData)
      .Method("OneAllyRow.SetData", &R::SetData)
      .Method("SetSelected", &R::SetSelected)
      .Method("OneAllyRow.SetSelected", &R::SetSelected)
      .Method("OneAllyRow.record", &R::record)
      .Method("OnClick", &R::OnClick)
      .Method("OneAllyRow.OnClick", &R::OnClick);
  using L = PanelAllyList;
  // The name called and the method differ here: a row's click calls "SelectRow", which runs
  // Select.
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(L::kClassName)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("OnPanelShow", &L::OnPanelShow)
      .Method("SetData", &L::SetData)
      .Method("SelectRow", &L::Select)
      .Method("ShowAlly", &L::ShowAlly)
      .Method("PanelAllyList.ShowAlly", &L::ShowAlly)
      .Method("Join", &L::Join)
      .Method("Card", &L::Card)
      .Method("OpenCreate", &L::OpenCreate)
      .Method("Close", &L::Close);
  using F = OneAllyFlagRow;
  // "ConfirmCreate" has to match the string OnCreate gives to the confirm box, or accepting the
  // box would do nothing for this panel.
  ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(F::kClassName)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("OneAllyFlagRow.ShowFlag", &F::ShowFlag)
      .Method("PrevFlag", &F::PrevFlag)
      .Method("NextFlag", &F::NextFlag)
      .Method("PrevStyle", &F::PrevStyle)
      .Method("NextStyle", &F::NextStyle)
      .Method("OnCreate", &F::OnCreate)
      .Method("OneAllyFlagRow.OnCreate", &F::OnCreate)
      .Method("ConfirmCreate", &F::ConfirmCreate)
      .Method("OneAllyFlagRow.ConfirmCreate", &F::ConfirmCreate)
      .Method("flag", &F::flag)
      .Method("Close", &F::Close);
  using M = OneAllyMemberRow;
  // "ConfirmOffice" is likewise the name the row's click leaves with the confirm box.
  ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(M::kClassName)))
      .Method("SetData", &M::SetData)
      .Method("OneAllyMemberRow.SetData", &M::SetData)
      .Method("Refresh", &M::Refresh)
      .Method("SetSelected", &M::SetSelected)
      .Method("SetShaded", &M::SetShaded)
      .Method("OneAllyMemberRow.SetShaded", &M::SetShaded)
      .Method("OnClick", &M::OnClick)
      .Method("OneAllyMemberRow.OnClick", &M::OnClick)
      .Method("ConfirmOffice", &M::ConfirmOffice)
      .Method("OneAllyMemberRow.ConfirmOffice", &M::ConfirmOffice)
      .Method("record", &M::record);
  using P = PanelAllyMain;
  // Several names share one method: "RefreshAllyRedDots" and "RefreshRedDots" run RefreshBadges,
  // "PanelAllyMain.RefreshActivities" runs RefreshTabCells, and "OnClickDailyQuest" runs
  // OpenQuest. The names passed to Later, among them "OpenBoss" and "OpenSkill", must stay in this
  // list.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnDestroy", &P::OnDestroy)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("SetData", &P::SetData)
      .Method("PanelAllyMain.SetData", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("PanelAllyMain.Refresh", &P::Refresh)
      .Method("RefreshTabCells", &P::RefreshTabCells)
      .Method("PanelAllyMain.RefreshTabCells", &P::RefreshTabCells)
      .Method("ShowTab", &P::ShowTab)
      .Method("PanelAllyMain.ShowTab", &P::ShowTab)
      .Method("PageMembers", &P::PageMembers)
      .Method("PageActivities", &P::PageActivities)
      .Method("PageEvents", &P::PageEvents)
      .Method("AddMember", &P::AddMember)
      .Method("PanelAllyMain.AddMember", &P::AddMember)
      .Method("UpdateMemberRow", &P::UpdateMemberRow)
      .Method("PanelAllyMain.UpdateMemberRow", &P::UpdateMemberRow)
      .Method("RemoveMemberRow", &P::RemoveMemberRow)
      .Method("PanelAllyMain.RemoveMemberRow", &P::RemoveMemberRow)
      .Method("RefreshBadges", &P::RefreshBadges)
      .Method("PanelAllyMain.RefreshBadges", &P::RefreshBadges)
      .Method("RefreshAllyRedDots", &P::RefreshBadges)
      .Method("RefreshRedDots", &P::RefreshBadges)
      .Method("OnLeaderName", &P::OnLeaderName)
      .Method("PanelAllyMain.OnLeaderName", &P::OnLeaderName)
      .Method("PanelAllyMain.SortMembers", &P::SortMembers)
      .Method("PanelAllyMain.BuildNextMemberRow", &P::BuildNextMemberRow)
      .Method("PanelAllyMain.RenameRowsForSort", &P::RenameRowsForSort)
      .Method("PanelAllyMain.ShadeRows", &P::ShadeRows)
      .Method("SortHeader1", &P::SortHeader1)
      .Method("SortHeader2", &P::SortHeader2)
      .Method("SortHeader3", &P::SortHeader3)
      .Method("SortHeader4", &P::SortHeader4)
      .Method("SortHeader5", &P::SortHeader5)
      .Method("SortHeader6", &P::SortHeader6)
      .Method("OpenApplications", &P::OpenApplications)
      .Method("OpenLogs", &P::OpenLogs)
      .Method("Leave", &P::Leave)
      .Method("OpenContacts", &P::OpenContacts)
      .Method("Takeover", &P::Takeover)
      .Method("OpenNotice", &P::OpenNotice)
      .Method("OpenRename", &P::OpenRename)
      .Method("OpenShop", &P::OpenShop)
      .Method("OpenWar", &P::OpenWar)
      .Method("OpenKing", &P::OpenKing)
      .Method("OpenCountryWar", &P::OpenCountryWar)
      .Method("OnRankingTab", &P::OnRankingTab)
      .Method("RankingTabClick", &P::RankingTabClick)
      .Method("PressRankingTab", &P::PressRankingTab)
      .Method("PanelAllyMain.RefreshFirstAllyActivity", &P::RefreshFirstAllyActivity)
      .Method("PanelAllyMain.RefreshActivities", &P::RefreshTabCells)
      .Method("PanelAllyMain.FindCityMember", &P::FindCityMember)
      .Method("PanelAllyMain.ShowCities", &P::ShowCities)
      .Method("OpenBoss", &P::OpenBoss)
      .Method("OpenSkill", &P::OpenSkill)
      .Method("OpenQuest", &P::OpenQuest)
      .Method("OnClickDailyQuest", &P::OpenQuest)
      .Method("mode", &P::mode)
      .Method("RowCount", &P::RowCount)
      .Method("Close", &P::Close);
  using A = OneApplyRow;
  ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(A::kClassName)))
      .Method("OnPanelInit", &A::OnPanelInit)
      .Method("SetData", &A::SetData)
      .Method("OneApplyRow.SetData", &A::SetData)
      .Method("Refresh", &A::Refresh)
      .Method("OneApplyRow.Refresh", &A::Refresh)
      .Method("OnAccept", &A::OnAccept)
      .Method("OneApplyRow.OnAccept", &A::OnAccept)
      .Method("OnRefuse", &A::OnRefuse)
      .Method("OneApplyRow.OnRefuse", &A::OnRefuse);
  using Q = PanelAllyApplications;
  // "PanelAllyApplications.AddNextRow" and "PanelAllyApplications.RepositionGrid" are used by
  // delayed calls from this panel and its rows; without them the list would stay empty or keep
  // gaps.
  ClassBinding<Q>(ui::RegisterNativePanel<Q>(std::string(Q::kClassName)))
      .Method("OnPanelInit", &Q::OnPanelInit)
      .Method("OnPanelShow", &Q::OnPanelShow)
      .Method("SetData", &Q::SetData)
      .Method("PanelAllyApplications.SetData", &Q::SetData)
      .Method("PanelAllyApplications.AddNextRow", &Q::AddNextRow)
      .Method("PanelAllyApplications.RepositionGrid", &Q::RepositionGrid)
      .Method("PanelAllyApplications.OnAutoAcceptChanged", &Q::OnAutoAcceptChanged)
      .Method("PanelAllyApplications.RestoreAutoAccept", &Q::RestoreAutoAccept)
      .Method("ToggleAutoAccept", &Q::ToggleAutoAccept)
      .Method("RefuseAll", &Q::RefuseAll)
      .Method("PanelAllyApplications.RefuseAll", &Q::RefuseAll)
      .Method("Close", &Q::Close);
  using C = PanelAllyConfirm;
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(C::kClassName)))
      .Method("SetData", &C::SetData)
      .Method("Ok", &C::Ok)
      .Method("Close", &C::Close);
  using E = PanelAllyContactEdit;
  // OnPanelTick is bound so that the counter can follow the typing.
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("SetData", &E::SetData)
      .Method("PanelAllyContactEdit.SetData", &E::SetData)
      .Method("OnPanelTick", &E::OnPanelTick)
      .Method("Submit", &E::Submit)
      .Method("PanelAllyContactEdit.Submit", &E::Submit)
      .Method("Close", &E::Close);
  using G = OneAllyLogRow;
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(G::kClassName)))
      .Method("SetData", &G::SetData)
      .Method("OneAllyLogRow.SetData", &G::SetData);
  using O = PanelAllyLogs;
  ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(O::kClassName)))
      .Method("OnPanelInit", &O::OnPanelInit)
      .Method("SetData", &O::SetData)
      .Method("Close", &O::Close);
  // The alliance's other panels register through their own functions, so calling this one function
  // covers them all.
  RegisterAllianceBossPanels();
  RegisterAllianceActivityPanels();
  RegisterAllianceEditorPanels();
  RegisterAllianceWarPanels();
  RegisterAllianceBattlefieldPanels();
  RegisterAllianceBiddingPanels();
  RegisterAlliancePatrolPanels();
}

}  // namespace game::alliance
