// The martial-soul book panels: PanelWuHunSkillBook (the shown general's slots with their locks, the catalogue and
// the use of a book through the confirmation), the catalogue PanelSoulSkillBook, and the compound panel
// PanelSoulSkillCompound (five books of one tier into one of the next).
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
#include "game/gear/SoulPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::gear {

using core::Value;
namespace soul = rules::soul;

namespace {

// Draws three panels over one set of books, numbered by tier and place in the tier. Two of them
// share the catalogue grid and the detail view; the first also tracks the shown general's learned,
// free and locked slots and hands the chosen book with its locks to a confirmation. The compound
// panel lays books into numbered inputs, sends them once the inputs are full, and empties them
// when the result comes back. Held counts come from the souls helpers, and the panels remember
// only what is chosen, locked or laid out.
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1},
    kCaption{1.0f, 206 / 255.0f, 122 / 255.0f, 1}, kRed{1.0f, 0.25f, 0.2f, 1};
constexpr int32_t kCatalogueSize = soul::kTiers * soul::kBooksPerTier;
constexpr int32_t kFirstBook = 5001;

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// Book i of the catalogue: 5001..5011, 5101..5111, 5201..5211.
int32_t CatalogueBook(int32_t i) {
  // The quotient gives the tier and the remainder the place in it. With eleven books a tier, i =
  // 12 is tier 2, place 1, which is book 5102.
  return soul::BookId(i / soul::kBooksPerTier + 1, i % soul::kBooksPerTier);
}

// The chosen book's detail: name and frame in its quality colour, the description in two parts, the icon, the
// action dimmed when none is held. A description shorter than the cut is shown whole in the first label.
void ShowBookDetail(const generals::PathWidgets& w, int32_t id, size_t cut, size_t secondFrom, size_t secondLength,
                    std::string_view action) {
  const int32_t held = souls::HeldCount(id), quality = souls::BookInt(id, "quality");
  w.Color(std::string(action), held < 1 ? kBlack : kWhite);
  w.Color(std::string(action) + "/Caption", held < 1 ? kGrey : kCaption);
  w.Text("Detail/Name", souls::BookText(id, "name"));
  w.Color("Detail/Name", souls::QualityColour(quality));
  w.Color("Detail/Frame", souls::QualityColour(quality));
  const std::string desc = souls::BookText(id, "desc1");
  const size_t length = souls::CodePointCount(desc);
  if (length > 1) {
    // Positions are code points, not bytes, so multi-byte characters stay whole. With cut 16,
    // secondFrom 15 and secondLength 14, a text of 40 puts positions 0 to 23 in the first label
    // and 25 to 38 in the second; 24 and 39 are left out.
    if (length > cut) {
      w.Text("Detail/Desc0", souls::CodePoints(desc, 0, length - cut));
      w.Text("Detail/Desc1", souls::CodePoints(desc, length - secondFrom, secondLength));
    } else {
      w.Text("Detail/Desc0", desc);
      w.Text("Detail/Desc1", "");
    }
  }
  souls::LoadBookIcon(w.Get<engine::ui::UITexture>("Detail/Icon"), id);
}

// The 33 catalogue cells under a grid, made once, each showing its book with the held count.
void FillCatalogue(engine::GameObject* grid, std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>>& cells) {
  if (!grid) return;
  // Children under the grid mean the cells were made on an earlier call; then only their contents
  // are redrawn.
  if (grid->children().empty())
    for (int32_t i = 0; i < kCatalogueSize; ++i)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(souls::OneSoulSkillCell, grid, {0, 0, 0})) {
        char name[16];
        // Two digits keep the names in number order when compared as text: Book02 sorts before
        // Book10, while Book2 would not.
        std::snprintf(name, sizeof name, "Book%02d", i);
        cell->gameObject()->SetName(name);
        if (auto* toggle = cell->gameObject()->GetComponent<engine::ui::UIToggle>()) toggle->SetRadioButtonRoot(grid);
      }
  int32_t i = 0;
  for (auto* cell : generals::ScriptChildren(grid)) {
    if (i >= kCatalogueSize) break;
    // Cells are matched to books by their order under the grid, not by name.
    const int32_t id = CatalogueBook(i++);
    Value args[] = {Value(id), Value(true)};
    cell->MemberCall("ShowBook", args);
    if (!cells.count(id)) cells[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
  }
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->Reposition();
}

}  // namespace

// locked_ holds the skills to keep at the next use of a book. slotOf_, free_ and slotCells_ are
// worked out by RefreshSlots from the shown general, and OnLockChanged relies on them, so
// RefreshSlots has to run after any change to the general's skills.
class PanelWuHunSkillBook : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(souls::folder, souls::bookBackground,
                                       w().Get<engine::ui::UITexture>("Background"));
    boot::QoResourceManager::LoadImage(souls::folder, souls::slotBackground,
                                       w().Get<engine::ui::UITexture>("SlotBackground"));
    if (auto* slots = w().At("Slots"); slots && slots->children().empty()) {
      for (int32_t s = 0; s < soul::kSlots; ++s)
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(souls::OneSoulSkillCell, slots, {0, 0, 0}))
          cell->gameObject()->SetName("Slot" + std::to_string(s));
      if (auto* grid = slots->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    }
    RefreshSlots();
    BuildCatalogue();
  }
  void RefreshSlots() {
    // Redraws the chosen book's catalogue cell, whose held count may have changed. On the first
    // opening catalogue_ is still empty and this does nothing; BuildCatalogue fills it right
    // after.
    if (auto it = catalogue_.find(chosen_); it != catalogue_.end())
      if (auto* cell = it->second.Get()) {
        Value args[] = {Value(chosen_), Value(true)};
        cell->MemberCall("ShowBook", args);
      }
    // With no general shown, the slots and locks keep their last state.
    if (souls::ShownGeneralId() == 0) return;
    auto* general = souls::ShownGeneral();
    const auto levels = souls::BeastLevels(general);
    const int32_t sum = soul::LevelSum(levels);
    slotOf_.clear();
    free_.clear();
    // Locks name learned skills, and those may have changed, so each redraw starts without locks
    // and hides their cost.
    locked_.clear();
    w().Show("LockCost", false);
    int32_t s = 0;
    slotCells_.clear();
    for (auto* cell : generals::ScriptChildren(w().At("Slots"))) {
      const int32_t skill = souls::SkillOf(general, s);
      // The first kBeasts slots go by the level of their own beast, the later ones by the sum.
      // With levels starting 3, 5, slot 1 is given 5.
      const int32_t gate = s < soul::kBeasts ? levels[static_cast<size_t>(s)] : sum;
      Value args[] = {Value(skill), Value(gate), Value(s)};
      cell->MemberCall("ShowBookSlot", args);
      // An empty slot counts as free only when it is open, so a closed one does not loosen the
      // lock limit in OnLockChanged.
      if (skill < 1 && soul::SlotOpen(s, levels)) free_.push_back(s);
      if (skill > 0) {
        slotOf_[skill] = s;
        slotCells_[skill] = engine::Handle<ui::QoScirptBehaviour>(cell);
      }
      ++s;
    }
    // The only learned skill cannot be locked when nothing else could change.
    if (slotOf_.size() == 1 && free_.empty()) ShowToggle(slotOf_.begin()->first, false);
  }
  void BuildCatalogue() {
    SelectBook(chosen_);
    FillCatalogue(w().At("Catalogue/Clip/Grid"), catalogue_);
  }
  // Also decides what UseBook will offer, as it reads chosen_.
  void SelectBook(int32_t id) {
    chosen_ = id;
    ShowBookDetail(w(), id, 16, 15, 14, "UseButton/Back");
    w().Color("UseButton/Caption", souls::HeldCount(id) < 1 ? kGrey : kCaption);
  }
  // Takes the change of one lock toggle, then works out which other toggles may still be used and
  // what the locks cost. A repeated report changes nothing: a skill is added only when absent and
  // erased only when present.
  void OnLockChanged(int32_t skill, bool locked) {
    auto at = std::find(locked_.begin(), locked_.end(), skill);
    if (locked && skill > 0 && at == locked_.end()) locked_.push_back(skill);
    if (!locked && at != locked_.end()) locked_.erase(at);
    const int32_t count = static_cast<int32_t>(locked_.size());
    const int32_t learned = static_cast<int32_t>(slotOf_.size());
    for (const auto& [id, slot] : slotOf_) {
      // Skills already locked are passed over, so their toggles stay and the lock can be undone.
      if (std::find(locked_.begin(), locked_.end(), id) != locked_.end()) continue;
      // With no free slot at least one learned skill must stay unlocked, or a new book could
      // change nothing: with three learned, two locks hide the third toggle. With a free slot only
      // kMaxLocks sets the limit.
      ShowToggle(id, free_.empty() ? count < soul::kMaxLocks && count < learned - 1 : count < soul::kMaxLocks);
    }
    if (count < 1) {
      w().Show("LockCost", false);
      return;
    }
    const int32_t cost = soul::LockCost(count);
    w().Show("LockCost", true);
    w().Text("LockCost/Label",
             generals::Format(Msg(souls::msg::lockCost), {std::to_string(count), std::to_string(cost)}));
    // Exactly the gold asked is enough.
    w().Color("LockCost/Label", cost <= souls::Gold() ? kWhite : kRed);
  }
  // Sends nothing itself. It hands the book, the locked skills, their count and the cost text to
  // the confirmation panel; without locks the cost text is empty.
  void UseBook() {
    if (souls::HeldCount(chosen_) < 1) {
      app::QoMain::ShowTips(Msg(souls::msg::bookShort));
      return;
    }
    const int32_t count = static_cast<int32_t>(locked_.size());
    const std::string cost =
        count == 0 ? std::string()
                   : generals::Format(Msg(souls::msg::confirmCost), {std::to_string(soul::LockCost(count))});
    Value list = Value::MakeList();
    for (int32_t id : locked_) list.AsList().push_back(Value(id));
    if (auto* confirm = generals::ShowOn(home::PopLayer(), souls::PanelItemUseConfirm, {0, 0, -100})) {
      Value args[] = {Value(chosen_), list, Value(count), Value(cost)};
      confirm->MemberCall("SetData", args);
    }
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(souls::PanelWuHunSkillBook, false); }

  int32_t chosenBook() const { return chosen_; }
  int32_t lockedCount() const { return static_cast<int32_t>(locked_.size()); }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  // A skill without a slot, or whose cell is gone, is passed over.
  void ShowToggle(int32_t skill, bool shown) {
    auto it = slotCells_.find(skill);
    if (it == slotCells_.end() || !it->second.Get()) return;
    Value arg(shown);
    it->second.Get()->MemberCall("ShowLockToggle", std::span<const Value>(&arg, 1));
  }

  int32_t chosen_ = kFirstBook;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> catalogue_, slotCells_;
  std::map<int32_t, int32_t> slotOf_;
  std::vector<int32_t> free_, locked_;
};

// A catalogue for reading: picking a book changes only the detail view, with no slots or locks
// behind it. Closing it can also move a running tutorial on.
class PanelSoulSkillBook : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(souls::folder, souls::bookBackground,
                                       w().Get<engine::ui::UITexture>("Background"));
    Refresh();
    generals::CallProcessNetwork("RefreshTutorialStep", {});
  }
  void Refresh() {
    SelectBook(chosen_);
    FillCatalogue(w().At("Catalogue/Clip/Grid"), catalogue_);
  }
  void SelectBook(int32_t id) {
    chosen_ = id;
    // The second part is longer than in the slot panel: a text of 60 splits into positions 0 to 23
    // and 25 to 57.
    ShowBookDetail(w(), id, 36, 35, 33, "Action");
  }
  void Close() {
    GuideStep();
    ui::QoScirptBehaviour::CloseHotUpdatePanel(souls::PanelSoulSkillBook, false);
  }
  void GuideStep() {
    auto& g = ui::GlobalStore();
    // Both tests are needed: the tutorial must be running and stand at the line for this panel, so
    // closing it at another time leaves the guide where it is.
    if (g.GetInt(souls::tutorialActive, 0) > 0 && g.GetInt(souls::tutorialLine, 0) == souls::kSoulGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(souls::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  int32_t chosen_ = kFirstBook;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> catalogue_;
};

// slots_ holds the laid-out book ids with 0 for an empty place, inputs_ the cells at the same
// indexes, and filled_ the number of places in use. They have to change together, and rows_ must
// be told as well, since the list shows how many copies are left. type_ 0 works on tier 1 books
// and type_ 1 on tier 2.
class PanelSoulSkillCompound : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(souls::folder, souls::bookBackground,
                                       w().Get<engine::ui::UITexture>("Background"));
    boot::QoResourceManager::LoadImage(souls::folder, souls::compoundBackground,
                                       w().Get<engine::ui::UITexture>("CompoundBackground"));
    // Has to be sized before books can be added, because AddBook finds a free place by looking for
    // a 0.
    slots_.assign(soul::kCompoundBooks, 0);
    if (auto* inputs = w().At("Inputs"); inputs && inputs->children().empty()) {
      for (int32_t i = 0; i < soul::kCompoundBooks; ++i)
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(souls::OneItemIconSimple, inputs, {0, 0, 0}))
          cell->gameObject()->SetName("Input" + std::to_string(i));
      if (auto* grid = inputs->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    }
    inputs_.clear();
    for (auto* cell : generals::ScriptChildren(w().At("Inputs"))) inputs_.emplace_back(cell);
    // The handler names are built from the toggle's index and must match OnTypeToggle0 and
    // OnTypeToggle1 as registered below.
    if (auto* types = w().At("Types"))
      generals::BindToggles(dsb(), types, [](int32_t i) { return "OnTypeToggle" + std::to_string(i); });
    Refresh();
  }
  void Refresh() {
    Value items = ui::GlobalStore().GetObject(protocol::store::ItemMap, Value());
    if (items.IsMap()) BuildBookRows(items);
    // Readiness goes by filled_ alone, so callers must update it before they call Refresh.
    const bool ready = filled_ == soul::kCompoundBooks;
    w().Text("Status", Msg(ready ? souls::msg::compoundReady : souls::msg::compoundNotReady));
    if (auto* button = w().Get<engine::ui::UISprite>("CompoundButton"))
      button->SetSpriteName(ready ? "compound" : "compoundBlack");
    const bool result = result_ >= 1;
    w().Show("Result/Marker", result);
    w().Show("Result/Icon", result);
    w().Show("Result/Name", result);
    if (!result) return;
    w().Text("Result/Name", souls::BookText(result_, "name"));
    w().Color("Result/Name", souls::QualityColour(souls::BookInt(result_, "quality")));
    souls::LoadBookIcon(w().Get<engine::ui::UITexture>("Result/Icon"), result_);
    // A result stays on view until the next Refresh: with the field back at 0, adding or removing
    // a book hides the marker, icon and name again.
    result_ = 0;
  }
  // One row per call; the rows of the type's tier under its grid.
  void BuildBookRows(const Value& items) {
    auto* map = items.IsMap() ? &items.AsMap() : nullptr;
    for (int32_t tier = 1; tier <= 2 && map; ++tier)
      for (int32_t k = 0; k < soul::kBooksPerTier; ++k) {
        const int32_t id = soul::BookId(tier, k);
        const bool held = map->Get(int64_t{id}) != nullptr;
        auto row = rows_.find(id);
        if (held && row == rows_.end()) {
          if (type_ == 0 && tier == 2) continue;
          auto* grid = w().At(type_ == 0 ? "Lists/List0/Clip/Grid" : "Lists/List1/Clip/Grid");
          if (!grid) return;
          if (auto* cell = ui::QoScirptBehaviour::NewInstance(souls::OneItemCell, grid, {0, 0, 0}, {0.9f, 0.9f, 1})) {
            Value arg(id);
            cell->MemberCall("SetData", std::span<const Value>(&arg, 1));
            cell->gameObject()->SetName("Book" + std::to_string(id));
            rows_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
          }
          BuildBookRows(items);
          return;
        }
        // A book that is used up loses its row. The map entry goes too, so gaining the book again
        // builds a new row instead of finding the hidden one.
        if (!held && row != rows_.end()) {
          if (auto* cell = row->second.Get()) cell->gameObject()->SetActive(false);
          rows_.erase(row);
        }
      }
    // Reached by the call that finds no row to add, so the lists are laid out once, after the last
    // new row exists.
    w().Show("Lists/List0", type_ == 0);
    w().Show("Lists/List1", type_ == 1);
    for (std::string_view p : {"Lists/List0/Clip/Grid", "Lists/List1/Clip/Grid"})
      if (auto* g = w().Get<engine::ui::UIGrid>(p)) g->Reposition();
  }
  // A negative slot puts the id in the first empty place; any other value takes a book out. Both
  // ways the list row is told, so its count follows the inputs. Adding to full inputs does
  // nothing.
  void AddBook(int32_t id, int32_t slot) {
    if (slot < 0) {
      auto empty = std::find(slots_.begin(), slots_.end(), 0);
      if (empty == slots_.end()) return;
      const size_t at = static_cast<size_t>(empty - slots_.begin());
      *empty = id;
      ++filled_;
      Input(at, id);
      RowCount(id, false);
    } else {
      size_t at = static_cast<size_t>(slot);
      // A slot past the end falls back to the last place holding the id. With slots 5001, 5002,
      // 5001, 0, 0 and id 5001 the reverse search stops at index 2.
      if (at >= slots_.size()) {
        auto last = std::find(slots_.rbegin(), slots_.rend(), id);
        if (last == slots_.rend()) return;
        at = static_cast<size_t>(slots_.rend() - last - 1);
      }
      if (slots_[at] == 0) return;
      // The copy goes back to the book that was really in the slot, whatever id was passed along.
      const int32_t was = slots_[at];
      slots_[at] = 0;
      Input(at, 0);
      RowCount(was, true);
      if (filled_ > 0) --filled_;
    }
    Refresh();
  }
  // filled_ drops to 0 before Refresh, so the status and button turn to not ready. Each row is
  // reloaded before its slot is zeroed, because the id is taken from the slot. The early return
  // covers calls before OnPanelInit has set up the inputs.
  void ClearSlots() {
    if (slots_.empty() || inputs_.empty()) return;
    filled_ = 0;
    Refresh();
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i] == 0) continue;
      ReloadRow(slots_[i]);
      slots_[i] = 0;
      Input(i, 0);
    }
  }
  // Sends the laid-out ids with the type and leaves the inputs as they are; they are emptied in
  // OnCompoundDone.
  void Compound() {
    if (filled_ < soul::kCompoundBooks) {
      app::QoMain::ShowTips(Msg(souls::msg::compoundShort));
      return;
    }
    Value list = Value::MakeList();
    for (int32_t id : slots_) list.AsList().push_back(Value(id));
    generals::CallProcessNetwork("SendMartialSoulSkillCompose", {list, Value(type_)});
  }
  void OnCompoundDone(int32_t result, const Value& used) {
    if (auto* name = w().At("Result/Name"))
      boot::QoResourceManager::LoadEffect(Msg(souls::msg::compoundEffect), name->parent());
    // Both fields are set before Refresh, which reads them to show the new book and the not-ready
    // state. That Refresh also drops the rows of used-up books, so the ReloadRow calls below
    // simply skip those.
    result_ = result;
    filled_ = 0;
    Refresh();
    size_t i = 0;
    if (used.IsList())
      for (const Value& v : used.AsList()) {
        const int32_t id = static_cast<int32_t>(v.ToInt64().value_or(0));
        if (id > 0 && i < slots_.size()) {
          ReloadRow(id);
          slots_[i] = 0;
          Input(i, 0);
        }
        // Counts skipped entries too, so each entry of the list stays paired with the slot of the
        // same index.
        ++i;
      }
  }
  void AutoFill() {
    // With full inputs the call empties them, so the same action fills and clears.
    if (filled_ == soul::kCompoundBooks) {
      ClearSlots();
      return;
    }
    // The ids are copied out first because AddBook ends in Refresh, which can insert into or erase
    // from rows_; adding while walking rows_ itself could leave the loop on an erased entry.
    std::vector<int32_t> candidates;
    for (const auto& [id, row] : rows_)
      if (type_ == 0 ? id <= 5100 : id > 5100) candidates.push_back(id);
    if (candidates.empty()) {
      app::QoMain::ShowTips(Msg(souls::msg::compoundShort));
      return;
    }
    for (int32_t id : candidates) {
      // Copies already laid out count against the held number: three held with one in a slot leave
      // two to add. Candidates come in ascending id order, so low ids are used up first, and too
      // few copies leave the inputs partly filled.
      int32_t spare = souls::HeldCount(id) - static_cast<int32_t>(std::count(slots_.begin(), slots_.end(), id));
      while (spare-- > 0 && filled_ < soul::kCompoundBooks) AddBook(id, -1);
      if (filled_ == soul::kCompoundBooks) break;
    }
  }
  void OnTypeToggle(int32_t type, bool on) {
    // Ignores the report of the released toggle and a repeat of the current type, either of which
    // would otherwise empty the inputs.
    if (!on || type == type_) return;
    // Set before ClearSlots, whose Refresh shows the list of the new type.
    type_ = type;
    ClearSlots();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(souls::PanelSoulSkillCompound, false); }

  int32_t filledCount() const { return filled_; }
  int32_t composeType() const { return type_; }

 private:
  generals::PathWidgets w() const { return {gameObject()}; }
  // An id of 0 means an empty place and clears the cell. Otherwise the cell gets its own index
  // along with the book.
  void Input(size_t i, int32_t id) {
    if (i >= inputs_.size()) return;
    auto* cell = inputs_[i].Get();
    if (!cell) return;
    if (id == 0) {
      cell->MemberCall("Clear");
      return;
    }
    Value args[] = {Value(id), Value(static_cast<int32_t>(i))};
    cell->MemberCall("SetData", args);
  }
  void RowCount(int32_t id, bool up) {
    if (auto it = rows_.find(id); it != rows_.end())
      if (auto* row = it->second.Get()) {
        Value arg(up);
        row->MemberCall("ChangeCount", std::span<const Value>(&arg, 1));
      }
  }
  // Unlike RowCount, which steps the number up or down, this has the row reload it, as needed when
  // many copies change at once.
  void ReloadRow(int32_t id) {
    if (auto it = rows_.find(id); it != rows_.end())
      if (auto* row = it->second.Get()) {
        Value arg(id);
        row->MemberCall("ReloadCount", std::span<const Value>(&arg, 1));
      }
  }

  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;
  std::vector<int32_t> slots_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> inputs_;
  int32_t filled_ = 0, type_ = 0, result_ = 0;
};

void RegisterSoulBookPanels() {
  using engine::binding::ClassBinding;
  using B = PanelWuHunSkillBook;
  // RefreshSlots and OnLockChanged are bound by name besides the button handlers, so slots and
  // locks can be updated from outside the panel.
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(souls::PanelWuHunSkillBook)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("RefreshSlots", &B::RefreshSlots)
      .Method("BuildCatalogue", &B::BuildCatalogue)
      .Method("SelectBook", &B::SelectBook)
      .Method("OnLockChanged", &B::OnLockChanged)
      .Method("UseBook", &B::UseBook)
      .Method("Close", &B::Close)
      .Method("chosenBook", &B::chosenBook)
      .Method("lockedCount", &B::lockedCount);
  using S = PanelSoulSkillBook;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(souls::PanelSoulSkillBook)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("Refresh", &S::Refresh)
      .Method("SelectBook", &S::SelectBook)
      .Method("Close", &S::Close)
      .Method("GuideStep", &S::GuideStep);
  using C = PanelSoulSkillCompound;
  // The two lambdas supply the type number, since a toggle handler receives only its on state.
  ClassBinding<C>(ui::RegisterNativePanel<C>(std::string(souls::PanelSoulSkillCompound)))
      .Method("OnPanelInit", &C::OnPanelInit)
      .Method("Refresh", &C::Refresh)
      .Method("BuildBookRows", &C::BuildBookRows)
      .Method("AddBook", &C::AddBook)
      .Method("ClearSlots", &C::ClearSlots)
      .Method("Compound", &C::Compound)
      .Method("OnCompoundDone", &C::OnCompoundDone)
      .Method("AutoFill", &C::AutoFill)
      .Method("OnTypeToggle0", [](C& c, bool on) { c.OnTypeToggle(0, on); })
      .Method("OnTypeToggle1", [](C& c, bool on) { c.OnTypeToggle(1, on); })
      .Method("Close", &C::Close)
      .Method("filledCount", &C::filledCount)
      .Method("composeType", &C::composeType);
}

}  // namespace game::gear
