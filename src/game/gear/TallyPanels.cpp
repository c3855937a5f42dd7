// The tally panels: the skill cell OneHuFuSkills with its tiers, the tally row OneHuFuItem, the tally panel PanelHuFu
// of one general (its list, the worn tally, the equip and skill views, take-over, reroll and the rows after a swap)
// and the reroll result pop-up PanelTallySkillReroll; the tally panel opens the skill catalogue PanelFixedIdGrid.
#include <algorithm>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/gear/GearKeys.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/TallyRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace tr = rules::tally;
namespace gk = rules::general;
namespace tk = tallies;

namespace {

// Shows the tallies in the store for one general and sends the requests to swap, reroll or apply.
// PanelHuFu gathers and sorts the records, builds a row per delayed call, and redraws the open
// page when a checked row calls Refresh with its uid. Requests change nothing in the panel by
// themselves; RefreshTallySlots later moves the rows according to a general's record. The selected
// uid, the worn uid and the map from uid to row tie these steps together. OnPanelInit has to
// collect the skill cells before SetData, or there are none to fill.
constexpr int32_t kSkills = 3;
constexpr float kBuildDelay = 0.0f;

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// Gives a null value when the store has no tally map, which is why callers test IsMap first.
Value TallyStore() {
  return ui::GlobalStore().GetObject(protocol::store::HuFuMap, Value());
}
// A uid below 1 stands for no tally, and an unknown uid also gives null. The caller gets a plain
// pointer and does not own the record.
net::DynNetObject* TallyOf(int32_t uid) {
  Value map = TallyStore();
  if (!map.IsMap() || uid < 1) return nullptr;
  const Value* v = map.AsMap().Get(int64_t{uid});
  return v ? net::AsRecord(*v) : nullptr;
}
// A missing tally or an index outside 0 to 2 gives 0, which the skill cells draw as an empty
// skill.
int32_t Skill(const net::DynNetObject* tally, int32_t i) {
  return tally && i >= 0 && i < kSkills ? tally->GetInt(tr::skillFields[i], 0) : 0;
}
std::string ItemText(int32_t item, std::string_view column) {
  return ui::GlobalStore().GetCsvString("ST_Item", std::to_string(item), column);
}
// Accepts a null texture, so callers can pass a widget lookup straight in.
void LoadItemIcon(engine::ui::UITexture* texture, int32_t item) {
  if (texture) boot::QoResourceManager::LoadImage("Item", ItemText(item, "icon"), texture);
}
// A general's shown name: the record's (the player's own leader carries the player's name), else ST_Char's.
std::string OwnerName(int32_t id) {
  if (auto* record = generals::General(id)) return generals::DisplayName(*record, id);
  return ui::GlobalStore().GetCsvString("ST_Char", std::to_string(id), "name");
}
// A missing grid object or one without a UIGrid is skipped.
void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<engine::ui::UIGrid>() : nullptr) g->Reposition();
}
// A tally record as a call argument (null when none).
Value TallyValue(net::DynNetObject* tally) {
  return tally ? Value(core::Ref<net::DynNetObject>(tally)) : Value();
}

}  // namespace

// One skill: its tier's sprite and its description; the detailed form also loads the tier's background.
class OneHuFuSkills : public ui::PanelBase {
 public:
  // The text is set on each call, but the sprite changes only if the id has a tier. An id below 1
  // shows the empty-skill message in place of an ST_Buff text.
  void SetData(int32_t buffId) {
    const auto tier = tr::SkillTier(buffId);
    w().Text("Desc", buffId < 1 ? Msg(tk::msg::skillEmpty)
                                : ui::GlobalStore().GetCsvString("ST_Buff", std::to_string(buffId), "desc"));
    if (!tier) return;  // above the last tier the cell keeps its look
    if (auto* sprite = w().Get<engine::ui::UISprite>("Tier")) sprite->SetSpriteName("skill" + std::to_string(*tier));
  }
  // SetData runs first for text and sprite; the background then follows the same tier, so tier 2
  // loads "skillBg2.png".
  void ShowDetailed(int32_t buffId) {
    SetData(buffId);
    if (const auto tier = tr::SkillTier(buffId))
      boot::QoResourceManager::LoadImage(tk::folder, "skillBg" + std::to_string(*tier) + ".png",
                                         w().Get<engine::ui::UITexture>("Background"));
  }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
};

// A tally of the list: its icon, wearer and skills; checking it selects it in the tally panel.
class OneHuFuItem : public ui::PanelBase {
 public:
  // Runs for a new row and again on each redraw, possibly with another uid, because
  // RefreshTallySlots lets two rows trade their tallies.
  void SetData(int32_t uid, const Value& record) {
    // The toggle handler reads uid_ when it fires, so a row that was given another tally selects
    // that one without being bound again.
    uid_ = uid;
    auto* tally = net::AsRecord(record);
    LoadItemIcon(w().Get<engine::ui::UITexture>("Icon"), tr::kTallyItem);
    const int32_t wearer = tally ? tally->GetInt(tr::owner, 0) : 0;
    w().Text("Owner", wearer > 0 ? OwnerName(wearer) : Msg(tk::msg::free));
    for (int32_t i = 0; i < kSkills; ++i) {
      const auto tier = tr::SkillTier(Skill(tally, i));
      // A skill without a tier leaves its sprite as it was.
      if (auto* sprite = w().Get<engine::ui::UISprite>("Skills/S" + std::to_string(i)); sprite && tier)
        sprite->SetSpriteName("skill" + std::to_string(*tier));
    }
    Bind();
  }
  int32_t uid() const { return uid_; }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  void Bind() {
    // SetData is called repeatedly; without this guard each redraw would add a handler and one
    // check would call Refresh several times.
    if (bound_) return;
    auto* toggle = gameObject()->GetComponent<engine::ui::UIToggle>();
    // Leaves bound_ false, so a later SetData tries again.
    if (!toggle) return;
    bound_ = true;
    engine::Handle<engine::Component> self(dsb());
    toggle->AddOnChange([this, self](bool on) {
      // The handle is tested before uid_ is read, because the callback may run after the row is
      // gone and `this` would then dangle.
      if (!on || !self.Get()) return;
      if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(tk::PanelHuFu)) {
        Value uid(uid_);
        panel->MemberCall("Refresh", std::span<const Value>(&uid, 1));
      }
    });
  }
  int32_t uid_ = 0;
  bool bound_ = false;
};

class PanelHuFu : public ui::PanelBase {
 public:
  // Collects the skill cells of the three grids, hooks up the tabs and shows the page of
  // viewMode_, which starts as the equip page.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (int32_t g = 0; g < 3; ++g) {
      // Clearing first keeps the cells from being listed twice if the panel is initialised again.
      cells_[g].clear();
      for (auto* cell : generals::ScriptChildren(w().At(kCellGrids[g]))) cells_[g].push_back(cell);
    }
    boot::QoResourceManager::LoadImage(tk::folder, tk::background, w().Get<engine::ui::UITexture>("Background"));
    generals::BindToggles(dsb(), w().At("Tabs"),
                          [](int32_t i) { return std::string(i == 0 ? "OnEquipTab" : "OnSkillTab"); });
    ShowPage();
  }

  void SetData(int32_t partnerId) {
    // An id without a general record leaves the general shown before in place.
    if (generals::General(partnerId)) general_ = partnerId;
    Value store = TallyStore();
    if (!store.IsMap()) return;
    ShowGeneralTally();
    auto account = generals::Account();
    for (const auto& [key, value] : store.AsMap()) {
      (void)key;
      auto* tally = net::AsRecord(value);
      if (!tally) continue;
      const int32_t wearer = tally->GetInt(tr::owner, 0);
      // The key is written into the record itself, for the sort below and for the row's object
      // name. Its last part is the running index: items_.size() is read before the push, so the
      // first tally of an empty list gets 0.
      tally->SetString(tr::SortName,
                       tr::SortKey(wearer, general_, generals::InLineup(wearer), static_cast<int32_t>(items_.size())));
      // BuildNextRow and rows_ identify a tally by this copy of its uid.
      tally->SetInt(tr::rowKey, tally->GetInt(tr::uid, 0));
      items_.push_back(core::Ref<net::DynNetObject>(tally));
    }
    // Must come before the rows are built, since BuildNextRow takes the tallies in list order.
    net::DynNetObject::SortListByNameASC(items_);
    BuildNextRow();
  }

  // Takes the worn tally and its skills from the general's extraValues map, not from the tally
  // store, and refreshes wornUid_ on the way.
  void ShowGeneralTally() {
    auto* general = generals::General(general_);
    if (!general) return;
    wornUid_ = general->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0);
    w().Show("Worn/None", wornUid_ < 1);
    w().Show("Worn/Tally", wornUid_ > 0);
    // With no tally worn the whole block is hidden, so its cells can keep their old content.
    if (wornUid_ < 1) return;
    w().Text("Worn/Tally/Name", OwnerName(general_));
    LoadItemIcon(w().Get<engine::ui::UITexture>("Worn/Tally/Icon"), tr::kTallyItem);
    for (size_t i = 0; i < cells_[0].size(); ++i) {
      // The skills sit under text keys counted from 20: cell 0 reads "20", cell 1 "21", cell 2
      // "22".
      Value skill(general->GetMapInt(gk::extraValues, std::to_string(20 + static_cast<int32_t>(i)), 0));
      if (auto* cell = cells_[0][i].Get()) cell->MemberCall("SetData", std::span<const Value>(&skill, 1));
    }
  }

  // One row a call, each the next by a delayed call, until every tally has one.
  void BuildNextRow() {
    net::DynNetObject* next = nullptr;
    // Finds the first tally without a row. With rows for the first two of three, this call builds
    // the third; when all have one, the chain of calls ends.
    for (const auto& tally : items_)
      if (!rows_.count(tally->GetInt(tr::rowKey, 0))) {
        next = tally.get();
        break;
      }
    if (!next) return;
    auto* grid = w().At(kList);
    auto* row = grid ? ui::QoScirptBehaviour::NewInstance(tk::OneHuFuItem, grid, {0, 0, 0}) : nullptr;
    // No further call is scheduled from here, so a row that cannot be created also ends the
    // building.
    if (!row) return;
    const int32_t uid = next->GetInt(tr::rowKey, 0);
    auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>();
    // The rows share the grid as their radio root, which makes them one group of choices.
    if (toggle) toggle->SetRadioButtonRoot(grid);
    Value args[] = {Value(uid), TallyValue(next)};
    // The row needs its uid and its handler before the toggle is set further down, or the first
    // selection would not reach Refresh.
    row->MemberCall("SetData", args);
    row->gameObject()->SetName("OneHuFu" + next->GetString(tr::SortName, ""));
    // Entered before the first selection, because Refresh tests rows_ for being empty and
    // ShowTally looks the row up in it.
    rows_[uid] = engine::Handle<ui::QoScirptBehaviour>(row);
    // Only the first row with a toggle is checked automatically; the flag then stays false, so
    // later rows do not take over the selection.
    if (selectFirst_ && toggle) {
      selectFirst_ = false;
      toggle->Set(true);
    }
    Reposition(grid);
    // Goes through a delayed call instead of a loop, so the rows are not all created within one
    // call.
    if (auto* self = dsb()) self->MemberCallDelayed("BuildNextRow", {}, kBuildDelay);
  }

  // Selects a tally and redraws the page of the open tab plus the worn block. A uid of 0 shows the
  // pages' state for no selection.
  void Refresh(int32_t uid) {
    // Set before the views are drawn, since they decide by selectedUid_ and not by the record they
    // receive.
    selectedUid_ = uid;
    w().Show("List/Empty", rows_.empty());
    auto* tally = TallyOf(uid);
    if (viewMode_ == 1)
      ShowTally(TallyValue(tally));
    else
      ShowEquipView(TallyValue(tally));
    ShowGeneralTally();
  }

  // Ends in one of three states: a message that nothing is selected, a message that this general
  // already wears the tally, or the details with the equip button.
  void ShowEquipView(const Value& record) {
    auto* tally = net::AsRecord(record);
    const std::string view = "EquipPage";
    w().Text(view + "/Message", Msg(tk::msg::noneSelected));
    w().Show(view + "/Message", selectedUid_ < 1);
    w().Show(view + "/Details", selectedUid_ > 0);
    if (selectedUid_ < 1) return;
    ShowTallyFace(view + "/Details");
    if (wornUid_ >= 1 && wornUid_ == selectedUid_) {
      // Takes back the details shown above, as a tally already worn here cannot be equipped again.
      w().Show(view + "/Details", false);
      w().Text(view + "/Message", Msg(tk::msg::wornHere));
      w().Show(view + "/Message", true);
      return;
    }
    auto* general = generals::General(general_);
    // Decides the caption: a general who wears a tally is offered a replacement, one without is
    // offered to equip.
    const bool wearing = general && general->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0) > 0;
    w().Text(view + "/Details/EquipButton/EquipButtonText", Msg(wearing ? tk::msg::replace : tk::msg::equip));
    const int32_t wearer = tally ? tally->GetInt(tr::owner, 0) : 0;
    w().Text(view + "/Details/OwnerName", wearer < 1 ? "" : OwnerName(wearer));
    w().Text(view + "/Details/OwnerCaption", Msg(wearer < 1 ? tk::msg::free : tk::msg::wornBy));
    for (size_t i = 0; i < cells_[1].size(); ++i) {
      Value skill(Skill(tally, static_cast<int32_t>(i)));
      if (auto* cell = cells_[1][i].Get()) cell->MemberCall("SetData", std::span<const Value>(&skill, 1));
    }
  }

  void ShowTally(const Value& record) {
    auto* tally = net::AsRecord(record);
    const std::string view = "SkillPage";
    w().Show(view + "/Nothing", selectedUid_ < 1);
    w().Show(view + "/Details", selectedUid_ > 0);
    if (selectedUid_ < 1) return;
    // Redraws the list row along with the page, so both show the same skills after a change. The
    // row may be absent, as rows are built one at a time.
    if (auto it = rows_.find(selectedUid_); it != rows_.end())
      if (auto* row = it->second.Get()) {
        Value args[] = {Value(selectedUid_), record};
        row->MemberCall("SetData", args);
      }
    ShowTallyFace(view + "/Details");
    LoadItemIcon(w().Get<engine::ui::UITexture>(view + "/Details/RerollIcon"), tr::kRerollItem);
    const int32_t wearer = tally ? tally->GetInt(tr::owner, 0) : 0;
    w().Text(view + "/Details/Owner",
             wearer < 1 ? "" : generals::Format(Msg(tk::msg::ownerFormat), {OwnerName(wearer)}));
    w().Text(view + "/Details/Second", "");
    for (size_t i = 0; i < cells_[2].size(); ++i) {
      Value skill(Skill(tally, static_cast<int32_t>(i)));
      if (auto* cell = cells_[2][i].Get()) cell->MemberCall("ShowDetailed", std::span<const Value>(&skill, 1));
    }
    // Reads as held over needed, with a need of 1: five reroll items in stock give "5/1".
    w().Text(view + "/Details/RerollCost",
             generals::Format(Msg(tk::msg::rerollCost),
                              {std::to_string(generals::ItemCount(tr::kRerollItem)) + "/" + std::to_string(1)}));
  }

  void OnEquipTab(bool on) { SwitchTo(on, 0); }
  void OnSkillTab(bool on) { SwitchTo(on, 1); }

  // Asks for confirmation when the general wears a tally and the selected one has a wearer too; in
  // the other cases the swap request goes out at once.
  void Equip() {
    if (!TallyStore().IsMap()) return;
    auto* tally = TallyOf(selectedUid_);
    // Kept in a member because ConfirmTakeOver arrives as a separate call once the box is
    // answered.
    owner_ = tally ? tally->GetInt(tr::owner, 0) : 0;
    auto* general = generals::General(general_);
    const bool wearing = general && general->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0) > 0;
    if (wearing && owner_ > 0) {
      app::QoMain::ShowConfirmBoxForScript("ConfirmTakeOver",
                                           generals::Format(Msg(tk::msg::takeOver), {OwnerName(owner_)}), dsb());
      return;
    }
    Swap(1, 0, selectedUid_);
  }
  void ConfirmTakeOver() { Swap(1, owner_, selectedUid_); }
  void Unequip() {
    // Works on the worn tally, whatever row is selected, and does nothing when none is worn.
    if (wornUid_ >= 1) Swap(0, 0, wornUid_);
  }
  void Reroll() {
    if (selectedUid_ > 0) generals::CallProcessNetwork("SendRerollTallySkills", {Value(selectedUid_)});
  }

  // Compares the tally in the given general record with wornUid_ and moves the rows to match: put
  // on with none before, exchanged for another, or taken off.
  void RefreshTallySlots(const Value& first, const Value& second) {
    (void)second;
    auto* general = net::AsRecord(first);
    if (general) general_ = general->GetInt(gk::partnerId, general_);
    const int32_t newWorn = general ? general->GetMapInt(gk::extraValues, gk::tallyIdEntry, 0) : 0;
    // The old uid has to be read here, as wornUid_ is overwritten at the end.
    const int32_t oldWorn = wornUid_;
    // Null covers both a uid without a row and a row object that no longer exists.
    auto rowOf = [this](int32_t uid) -> ui::QoScirptBehaviour* {
      auto it = rows_.find(uid);
      return it == rows_.end() ? nullptr : it->second.Get();
    };
    auto redraw = [](ui::QoScirptBehaviour* row, int32_t uid) {
      // Draws from the store's record, so the rows show what the store holds at the time of this
      // call.
      Value args[] = {Value(uid), TallyValue(TallyOf(uid))};
      row->MemberCall("SetData", args);
    };
    if (newWorn > 0 && rowOf(newWorn)) {
      if (oldWorn < 1) {
        // The name with zeros puts the newly worn tally ahead of the names numbered from 10000
        // that taken-off rows get.
        rowOf(newWorn)->gameObject()->SetName("OneHuFu00000");
        redraw(rowOf(newWorn), newWorn);
      } else if (TallyStore().IsMap() && rowOf(oldWorn)) {
        // The two rows trade tallies: the top row shows the new worn one, the other row the old.
        selectedUid_ = oldWorn;
        // Both rows are looked up before rows_ changes, or the second lookup would find the row
        // just entered. Going from worn 7 to 9, the row that showed 9 now shows 7 and the row that
        // showed 7 shows 9, each keeping its place in the list. The selection moves to 7 with its
        // row.
        auto* newRow = rowOf(newWorn);
        auto* oldRow = rowOf(oldWorn);
        rows_[oldWorn] = engine::Handle<ui::QoScirptBehaviour>(newRow);
        rows_[newWorn] = engine::Handle<ui::QoScirptBehaviour>(oldRow);
        redraw(newRow, oldWorn);
        redraw(oldRow, newWorn);
      }
    } else if (oldWorn >= 1 && rowOf(oldWorn)) {
      // The row gets a name behind the worn one: with 12 tallies it becomes "OneHuFu10012". This
      // branch also runs when the new tally has no row.
      rowOf(oldWorn)->gameObject()->SetName("OneHuFu" + std::to_string(items_.size() + 10000));
      redraw(rowOf(oldWorn), oldWorn);
    }
    // Runs after the renaming, so the grid is laid out with the new names.
    Reposition(w().At(kList));
    // Has to precede Refresh, because ShowEquipView compares the selection with wornUid_ before
    // ShowGeneralTally reads it again.
    wornUid_ = newWorn;
    Refresh(selectedUid_);
  }

  void ShowTallySource() {
    if (auto* source = generals::ShowOn(home::PopLayer(), tk::PanelItemSource, {0, 0, -100})) {
      Value item(tr::kTallyItem);
      source->MemberCall("ShowItem", std::span<const Value>(&item, 1));
    }
  }
  void ShowSkillCatalogue() { generals::ShowOn(home::PopLayer(), tk::PanelFixedIdGrid, {0, 0, -100}); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(tk::PanelHuFu, false); }

  int32_t selectedUid() const { return selectedUid_; }
  int32_t wornUid() const { return wornUid_; }
  // Looks a row up by its current object name, which RefreshTallySlots may have changed, and gives
  // the uid it stands for or 0 if none matches.
  int32_t rowUid(const std::string& name) const {
    for (const auto& [uid, row] : rows_)
      if (row.Get() && row.Get()->gameObject()->name() == name) return uid;
    return 0;
  }

 private:
  static constexpr std::string_view kList = "List/Clip/Grid";
  // The order fixes the index into cells_: 0 for the worn block, 1 for the equip page, 2 for the
  // skill page.
  static constexpr std::string_view kCellGrids[3] = {"Worn/Tally/Skills", "EquipPage/Details/Skills",
                                                     "SkillPage/Details/Skills"};
  generals::PathWidgets w() const { return {gameObject()}; }
  void ShowPage() {
    w().Show("EquipPage", viewMode_ == 0);
    w().Show("SkillPage", viewMode_ == 1);
  }
  // Each tally shares the icon and frame of the one item kTallyItem; a quality text of "4" selects
  // "frame4".
  void ShowTallyFace(const std::string& details) {
    if (auto* frame = w().Get<engine::ui::UISprite>(details + "/Frame"))
      frame->SetSpriteName("frame" + ItemText(tr::kTallyItem, "quality"));
    LoadItemIcon(w().Get<engine::ui::UITexture>(details + "/Icon"), tr::kTallyItem);
  }
  void SwitchTo(bool on, int32_t mode) {
    // Drops the event of the tab being switched off, and a repeated click on the open tab.
    if (!on || viewMode_ == mode) return;
    viewMode_ = mode;
    ShowPage();
    if (wornUid_ > 0)
      if (auto it = rows_.find(wornUid_); it != rows_.end())
        if (auto* row = it->second.Get())
          if (auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>()) toggle->Set(true, false);
    // Refresh fills only the open page, so the page just shown may still hold an earlier
    // selection.
    Refresh(selectedUid_);
  }
  // Mode 1 puts the tally `uid` on general_ and mode 0 takes it off. `second` is the wearer it is
  // taken from after a confirmation, otherwise 0.
  void Swap(int32_t mode, int32_t second, int32_t uid) {
    generals::CallProcessNetwork("SendSwapTally", {Value(mode), Value(general_), Value(second), Value(uid)});
  }

  // Uids and ids of 0 mean none; viewMode_ is 0 for the equip page and 1 for the skill page.
  int32_t general_ = 0, wornUid_ = 0, selectedUid_ = 0, viewMode_ = 0, owner_ = 0;
  bool selectFirst_ = true;
  std::vector<core::Ref<net::DynNetObject>> items_;
  // Maps a tally's uid to the row that shows it now, not to the row first built for it. The
  // handles do not guarantee a living row, so each use checks Get().
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> cells_[3];
};

// The rolled skills of a reroll, applied with 1527 or left as they were.
class PanelTallySkillReroll : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Fills the cells under "Before" from the store's tally and those under "After" from the rolled
  // list, matching cells and skills by position.
  void SetData(int32_t uid, const Value& skills) {
    uid_ = uid;
    const auto rolled = generals::IntList(skills);
    auto* tally = TallyOf(uid);
    size_t i = 0;
    for (auto* cell : generals::ScriptChildren(w().At("Before"))) {
      Value skill(Skill(tally, static_cast<int32_t>(i++)));
      cell->MemberCall("ShowDetailed", std::span<const Value>(&skill, 1));
    }
    // The second group counts from its own first cell again.
    i = 0;
    for (auto* cell : generals::ScriptChildren(w().At("After"))) {
      Value skill(generals::At(rolled, static_cast<int32_t>(i++)));
      cell->MemberCall("ShowDetailed", std::span<const Value>(&skill, 1));
    }
  }
  void Apply() {
    // Sends the uid alone; the rolled skills are not part of the request.
    if (uid_ > 0) generals::CallProcessNetwork("SendApplyTallySkills", {Value(uid_)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(tk::PanelTallySkillReroll, false); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  int32_t uid_ = 0;
};

// Panels reach each other by these names, and delayed calls and the confirm box use them too, so
// "BuildNextRow" and "ConfirmTakeOver" must match the strings used above.
void RegisterTallyPanels() {
  using engine::binding::ClassBinding;
  ClassBinding<OneHuFuSkills>(ui::RegisterNativePanel<OneHuFuSkills>(std::string(tk::OneHuFuSkills)))
      .Method("SetData", &OneHuFuSkills::SetData)
      .Method("ShowDetailed", &OneHuFuSkills::ShowDetailed);
  ClassBinding<OneHuFuItem>(ui::RegisterNativePanel<OneHuFuItem>(std::string(tk::OneHuFuItem)))
      .Method("SetData", &OneHuFuItem::SetData)
      .Method("uid", &OneHuFuItem::uid);
  using P = PanelHuFu;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(tk::PanelHuFu)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("ShowGeneralTally", &P::ShowGeneralTally)
      .Method("BuildNextRow", &P::BuildNextRow)
      .Method("Refresh", &P::Refresh)
      .Method("ShowEquipView", &P::ShowEquipView)
      .Method("ShowTally", &P::ShowTally)
      .Method("OnEquipTab", &P::OnEquipTab)
      .Method("OnSkillTab", &P::OnSkillTab)
      .Method("Equip", &P::Equip)
      .Method("ConfirmTakeOver", &P::ConfirmTakeOver)
      .Method("Unequip", &P::Unequip)
      .Method("Reroll", &P::Reroll)
      .Method("RefreshTallySlots", &P::RefreshTallySlots)
      .Method("ShowTallySource", &P::ShowTallySource)
      .Method("ShowSkillCatalogue", &P::ShowSkillCatalogue)
      .Method("Close", &P::Close)
      .Method("selectedUid", &P::selectedUid)
      .Method("wornUid", &P::wornUid)
      .Method("rowUid", &P::rowUid);
  using R = PanelTallySkillReroll;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(tk::PanelTallySkillReroll)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("Apply", &R::Apply)
      .Method("Close", &R::Close);
}

}  // namespace game::gear
