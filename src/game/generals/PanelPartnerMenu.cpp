// PanelPartnerMenu: the general menu: the owned generals' list, the selected general's header and model, and the
// promotion, level, star, skill and follower pages with their requests and the star-up animation.
#include <algorithm>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProcessNetworkTables.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "ui/ButtonsAndGrids.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;
namespace gs = protocol::generalstore;

namespace {

// The bars are sized through their local scale, so these widths are the x scale of a full bar and
// kBarHeight is its fixed y scale. TweenBar multiplies nothing itself: callers pass the fraction
// times the width, so half the experience needed gives 0.5 * 268 = 134.
constexpr float kExpBarWidth = 268, kStarBarWidth = 269, kBarHeight = 22, kBarSeconds = 0.3f;
// BuildNextRow places row n at y = -105 * n, so the third row made starts at -210.
constexpr float kRowSpacing = 105;
// A selected row numbered 1 to 4 leaves the scroll bar at 0; from the fifth on,
// SetScrollToSelected moves the bar. BuildNextRow also starts to correct the scroll only once more
// rows than this exist.
constexpr int32_t kRowsShownAtOnce = 4;
// FillSkillPage and AddSkillRow state the same limit as a literal 8 in their size tests, so a
// change here has to be made in those two places as well.
constexpr int32_t kSkillRowsMax = 9;
// The delay before the first AnimateStarStep and between one step and the next within a star.
constexpr float kStarStepSeconds = 0.3f;
// The constellation's point and line tweens.
constexpr int kStarTweenGroup = 20;
constexpr int kModelDepth = 21;
// The guide lines whose rows point at the menu's close (the star line 9 and the level line 12 end there).
constexpr int32_t kCloseGuideLines[] = {9, 12};

// Widget roles (the template's list positions).
namespace sprite {
// These are positions in the template's sprite list, and the names starting with "first" open a
// run addressed by adding an index. firstFollowerButton covers 10 to 12 and firstDestinedMark 19
// to 21, one for each follower slot, so a new constant must not fall inside such a run.
constexpr size_t type = 0, firstStar = 1, expBar = 8, starBar = 9, firstFollowerButton = 10, weapon = 13, blocker = 14,
                 aptitude = 15, starFrame = 16, promoteCoin = 17, followerBg = 18, firstDestinedMark = 19, title = 22,
                 starTab = 23, starTabSelect = 24, tabMark = 26;
}
namespace label {
// firstFollowerSlot opens nine labels, three per slot: the follower's name, the slot type's text
// and the bonus. Slot i starts at 22 + 3 * i, so slot 2 uses 28, 29 and 30, just below
// skillPoints. firstRelation covers 8 to 13, firstStarGain 34 to 38, and each of the three
// destined runs has three entries.
constexpr size_t name = 0, level = 2, exp = 3, speed = 4, stat9 = 5, stat1 = 6, stat5 = 7, firstRelation = 8,
                 relationCount = 14, fragments = 15, stepNeed = 17, stepCoins = 18, starMax = 19, followerOf = 20,
                 firstFollowerSlot = 22, skillPoints = 31, promoteLevel = 32, promoteCoins = 33, firstStarGain = 34,
                 firstDestinedName = 39, firstDestinedTag = 42, firstDestinedTip = 45;
}
namespace object {
// firstSlot opens three objects per follower slot: the slot with its collider, the part shown
// while it is locked and the part shown while it is empty. Slot i starts at 12 + 3 * i, so slot 2
// uses 18, 19 and 20. firstTabHint covers 26 to 30, one for each tab.
constexpr size_t modelHolder = 1, promotionPage = 2, levelPage = 3, headerStats = 4, starPage = 5, starPoints = 7,
                 starLines = 8, relations = 9, starCost = 10, firstSlot = 12, followerPage = 23, skillPage = 24,
                 firstTabHint = 26, firstSlotFilled = 32, newWeapon = 36, attributes = 37, firstFollowerHolder = 38,
                 newMark = 41, promoteButton = 42, firstDestined = 43, promoteHint = 46, skillHint = 47, promotion = 48,
                 starUpButton = 50, potentialButton = 52, starBlock = 53, followerTypeMark = 56, tabs = 57;
}
namespace grid {
constexpr size_t list = 0, promoteItems = 1, expItems = 2, skillRows = 3, levelDigits = 4, powerDigits = 5;
}
namespace tex {
constexpr size_t starPicture = 0, background = 1, dragon = 2, starDragon = 3;
}
// The panel's own bool store keys of the five tab marks: the rows set them under the development checks' names.
constexpr std::string_view kHintKeys[5] = {protocol::reddot::promoteHint, protocol::reddot::expItemHint,
                                           protocol::reddot::starUpHint, protocol::reddot::skillUpHint,
                                           protocol::reddot::followerSlotHint};
constexpr std::string_view kExpItemUsePending = "expItemUsePending";
constexpr int32_t kResetPanelDepth = 200;
// Promotion coins by grade as the page shows them (the menu's static texts); the top grade has none.
std::string PromotionCoinsText(int32_t row) {
  // The table's last row has no next grade to pay for, so it reads "-" like a row out of range.
  // With five entries, rows 0 to 3 give their number and row 4 gives "-".
  const auto& coins = protocol::tables::shengPinNeedMoneys;
  if (row < 0 || row + 1 >= static_cast<int32_t>(coins.size())) return "-";
  return std::to_string(coins[static_cast<size_t>(row)]);
}
// Builds the list that RegisterPartnerMenu publishes as the class's static shengPinNeedMoneys. It
// goes through PromotionCoinsText, so the published texts and the promotion page agree row by row.
Value PromotionCoinsTexts() {
  Value texts = Value::MakeList();
  for (size_t row = 0; row < protocol::tables::kGrades; ++row)
    texts.AsList().push_back(Value(PromotionCoinsText(static_cast<int32_t>(row))));
  return texts;
}

}  // namespace

// The panel behind the general menu. The selected general's id is held in the global store, and
// Refresh uses it with tab_ to choose a page; ShowPage then switches the page objects, draws the
// header through ShowPartner and fills the page from the general's record. Delayed and chained
// work is queued by method name on the script behaviour, so such methods must be registered in
// RegisterPartnerMenu. Widgets are found by list position and tested for null before use, so a
// missing one is skipped.
class PanelPartnerMenu : public ui::PanelBase {
  static constexpr std::string_view kGemPanel = "PanelHeroGems";
  static constexpr std::string_view kSoulPanel = "PanelHeroWuHun";

 public:
  // ---- hooks ----
  void OnPanelInit() {
    if (auto* object = gameObject()) object->SetName(std::string(key::PanelPartnerMenu));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Lets the next BuildSortOrder put the list's scroll bar back to 0 once; later openings keep
    // the scroll position until the rows are built.
    firstShow_ = true;
    TakeTabs();
    BindStarSkillTabs();
    // A feed still marked pending would make the first ShowPartner play the full-bar step for a
    // reply that no longer matters, so the mark is dropped before anything is drawn.
    ui::GlobalStore().SetInt(gs::expFeedPending, 0);
    ui::GlobalStore().SetInt(kExpItemUsePending, 0);
    LoadPicture(tex::background, "PartnerBg.jpg");
    LoadPicture(tex::dragon, "PartnerDragon.png");
    LoadPicture(tex::starDragon, "shengxingDragon.png");
  }

  // BuildSortOrder runs at once because it may choose the selected general, which the queued
  // Refresh reads. Row building is queued 0.1 seconds later than that, so the header and page do
  // not wait for the list. With no general owned, Refresh finds no record and the page methods
  // return early.
  void OnPanelShow() {
    BuildSortOrder();
    if (auto* b = dsb()) {
      b->MemberCallDelayed("BuildNextRow", {}, 0.1f);
      b->MemberCallDelayed("Refresh", {}, 0.0f);
    }
    home::HomeServices::Instance().callNetwork("RefreshTutorialStep", {});
  }

  // Stops the queued calls before clearing anything: BuildNextRow and AddSkillRow queue themselves
  // again and would otherwise go on adding rows to the emptied grids. The model, the item cells
  // and the follower cells are left in place, and so are the fields that remember what they show,
  // so reopening does not rebuild them without need.
  void OnPanelHide() {
    if (auto* b = dsb()) b->StopAllRoutines();
    rows_.clear();
    rowOrder_.clear();
    waiting_.clear();
    skillRows_.clear();
    for (size_t g : {grid::list, grid::skillRows})
      if (auto* grid = Grid(g)) {
        // The handles were dropped just above, so nothing here still points at a row when its
        // object is destroyed.
        app::Global::DestroyChildren(grid->gameObject());
        grid->repositionNow = true;
      }
  }

  // Polls for changes that reach the panel without a call: refilled skill points, and skill levels
  // that arrive with the general's record. Each check compares with the values last drawn, so a
  // tick without a change redraws no rows.
  void OnPanelTick() {
    // Points that refill on the clock open the skill checks again: the marks follow without a reply.
    const int32_t points = HeldSkillPoints().points;
    // tickSkillPoints_ starts at -1, so the first tick just records the number. After that a
    // change in either direction, such as 4 to 5 by refill or 5 to 4 by spending, runs the hint
    // checks again.
    if (points != tickSkillPoints_) {
      if (tickSkillPoints_ >= 0) RefreshHints();
      tickSkillPoints_ = points;
    }
    // ShowStarSkills stores the levels it drew in shownStarSkillLevels_, which makes this
    // comparison equal on the next tick.
    if (tab_ == 2)
      if (auto* record = SelectedRecord();
          record && IntList(record->GetObject(gk::skillLevels, Value())) != shownStarSkillLevels_)
        ShowStarSkills(*record);  // a star skill reply's levels arrive with the record
    if (tab_ != 3) return;
    // Redrawn on each tick of the skill page so that the time left to the next point keeps moving.
    ShowSkillPoints();
    // After a skill level-up the rows are drawn again once the general's new levels have arrived.
    auto* record = SelectedRecord();
    // Two conditions must meet: the reply has set skillUpDone and the record's levels differ from
    // those drawn. If the reply comes first, the flag stays set and later ticks keep looking until
    // the new levels are there.
    if (!record || ui::GlobalStore().GetInt(gs::skillUpDone, 0) < 1) return;
    if (IntList(record->GetObject(gk::skillLevels, Value())) == shownSkillLevels_) return;
    // The flag is cleared before the rows are filled, so one reply leads to one redraw;
    // FillSkillPage then stores the new levels as shown.
    ui::GlobalStore().SetInt(gs::skillUpDone, 0);
    FillSkillPage(RecordValue(record));
  }

  // ---- list ----
  void BuildSortOrder() {
    // Fills waiting_ with the owned generals under their sort keys. The map keeps its keys in
    // ascending order, so BuildNextRow takes rows in list order just by removing the first entry.
    // Values that are not records are passed over.
    waiting_.clear();
    Value generals = Generals();
    if (generals.IsMap()) {
      for (const auto& [id, value] : generals.AsMap()) {
        auto* record = net::AsRecord(value);
        if (!record) continue;
        // The key comes from lineup membership and power, so two generals can get the same one,
        // and a map would then keep a single general. A taken key is raised by one until it is
        // free: if 500 and 501 are in use, a third general with 500 is stored under 502.
        int32_t key = SortKeyBase(InLineup(record->GetInt(gk::partnerId, 0)), record->GetInt(gk::power, 0));
        while (waiting_.count(key)) ++key;
        waiting_[key] = value;
      }
    }
    if (firstShow_) {
      firstShow_ = false;
      if (auto* bar = ScrollBar()) bar->SetValue(0);
    }
    // A selection made earlier is kept. With none (0), the general that sorts first becomes the
    // selected one, so the pages have something to show.
    if (Selected() == 0 && !waiting_.empty())
      if (auto* record = net::AsRecord(waiting_.begin()->second))
        ui::GlobalStore().SetInt(gs::selectedGeneralId, record->GetInt(gk::partnerId, 0));
  }

  // Makes one row per call and queues itself again, which spreads the cost of a long list instead
  // of building it in one go. The chain ends when waiting_ is empty; that last call runs the hint
  // checks, which RefreshHints refuses while rows are still waiting.
  void BuildNextRow() {
    auto* list = Grid(grid::list);
    if (waiting_.empty() || !list) {
      if (waiting_.empty()) {
        RefreshHints();
        if (rowOrder_.size() >= 5) SetScrollToSelected();
      }
      return;
    }
    // The pair is copied, not bound by reference, because the erase on the following step destroys
    // the map node while key and value are still needed.
    const auto [key, value] = *waiting_.begin();
    waiting_.erase(waiting_.begin());
    auto* record = net::AsRecord(value);
    const int32_t id = record ? record->GetInt(gk::partnerId, 0) : 0;
    // rowOrder_ does not yet hold the new row, so its size is the row's zero-based position: the
    // first row lands at y = 0, the second at -105.
    const float y = -kRowSpacing * static_cast<float>(rowOrder_.size());
    if (auto* row =
            ui::QoScirptBehaviour::NewInstance(key::OnePartnerRow, list->gameObject(), engine::Vector3{0, y, 0})) {
      Value arg = value;
      row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      char name[32];
      // Padding to ten digits makes the names compare as text in the same order as the
      // non-negative keys: 42 becomes onePartner0000000042 and sorts ahead of
      // onePartner0000000100.
      std::snprintf(name, sizeof name, "onePartner%010d", key);
      row->gameObject()->SetName(name);
      rows_[id] = engine::Handle<ui::QoScirptBehaviour>(row);
      rowOrder_.push_back(id);
      list->repositionNow = true;
      if (id == Selected()) {
        // Taken after the push, so the number counts from 1: the first row made is row 1, and 0
        // means that the selected general has had no row yet.
        selectedRowNumber_ = static_cast<int32_t>(rowOrder_.size());
        TickRow(id, true);
      }
      // The bar's value is the selected row's share of all rows, so it has to be worked out again
      // as the list grows: row 6 is 0.75 of 8 rows but 0.5 of 12.
      if (static_cast<int32_t>(rowOrder_.size()) > kRowsShownAtOnce) SetScrollToSelected();
    }
    // A row that could not be created has already left waiting_, so the chain still moves on and
    // comes to an end.
    if (auto* b = dsb()) b->MemberCallDelayed("BuildNextRow", {}, 0.0f);
  }

  // Handles a general's record that is new or has changed. A general with a row has that row
  // refreshed; one still in waiting_ is left to BuildNextRow; any other gets a row at once,
  // outside the sort order.
  void AddOrRefreshRow(const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    const int32_t id = record->GetInt(gk::partnerId, 0);
    if (auto* row = Row(id)) {
      row->MemberCall("Refresh");
      return;
    }
    // Without this test a general whose row is still to be built would get two rows: the second
    // would replace the first in rows_ while both stayed in the grid and in rowOrder_.
    for (const auto& [key, waiting] : waiting_)
      if (auto* r = net::AsRecord(waiting); r && r->GetInt(gk::partnerId, 0) == id) return;
    auto* list = Grid(grid::list);
    if (!list) return;
    // The starting position is a stand-by value, 1000 with six rows present, until the Reposition
    // below lays the grid out.
    const float y = (static_cast<float>(rowOrder_.size()) + 4) * 100;
    if (auto* row =
            ui::QoScirptBehaviour::NewInstance(key::OnePartnerRow, list->gameObject(), engine::Vector3{0, y, 0})) {
      Value arg = recordValue;
      row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      // As text, a name of zeros alone sorts ahead of the padded names made from positive keys.
      row->gameObject()->SetName("onePartner00000000000");
      rows_[id] = engine::Handle<ui::QoScirptBehaviour>(row);
      rowOrder_.push_back(id);
      list->Reposition();
    }
  }

  // Clears the panel's five flags, lets every built row report, then shows the result. The order
  // matters: flags cleared late would wipe the rows' answers, and marks shown early would display
  // the old ones. It does nothing while rows are waiting, since BuildNextRow calls it when the
  // last one is done.
  void RefreshHints() {
    if (!waiting_.empty()) return;
    auto* self = dsb();
    if (!self) return;
    for (std::string_view key : kHintKeys) self->SetBool(std::string(key), false);
    for (int32_t id : rowOrder_)
      if (auto* row = Row(id)) {
        // Each row receives the panel itself as a weak value, which gives it the object that holds
        // the flags, and the selected id, which lets it tell whether it is the selected general.
        Value args[] = {Value::Weak(self), Value(Selected())};
        row->MemberCall("CheckHints", args);
      }
    ShowHintMarks();
  }

  // Does two separate jobs. With a positive scroll it moves the list to the general's row and
  // ticks it; then, if the general is not yet selected and has a row, it changes the selection and
  // redraws. Registration gives scroll a default of 0, so callers may pass the id alone.
  void SelectGeneral(int32_t id, int32_t scroll) {
    if (scroll > 0) {
      int32_t count = 0;
      for (int32_t rowId : rowOrder_) {
        ++count;
        if (rowId != id) continue;
        // The count includes the row itself, so the third of twelve rows sets the bar to 0.25 and
        // the last one to 1.
        if (auto* bar = ScrollBar()) bar->SetValue(static_cast<float>(count) / static_cast<float>(rowOrder_.size()));
        TickRow(id, true);
        // The old row must be unticked here, while the store still holds the old id; further down
        // Selected() already returns the new one.
        if (Selected() != id) TickRow(Selected(), false);
        break;
      }
    }
    if (id == Selected() || !Row(id)) return;
    // Written before Refresh, because the header and page methods do not take an id but read it
    // back through Selected().
    ui::GlobalStore().SetInt(gs::selectedGeneralId, id);
    Refresh();
    auto* self = dsb();
    if (!self) return;
    // Same clear, ask and show order as RefreshHints, but just the newly selected row is asked, so
    // a tap does not run the checks of the whole list.
    for (std::string_view key : kHintKeys) self->SetBool(std::string(key), false);
    if (auto* row = Row(id)) {
      Value args[] = {Value::Weak(self), Value(id)};
      row->MemberCall("CheckHints", args);
    }
    ShowHintMarks();
  }

  // Gathers the followers of all the given generals into one list in the store. Empty slots hold 0
  // and are left out: slots of 1005, 0 and 1012 add two entries. The stored list is replaced each
  // time, so it becomes empty when there are no generals.
  void CollectFollowerIds(const Value& generals) {
    Value all = Value::MakeList();
    if (generals.IsMap())
      for (const auto& [id, value] : generals.AsMap())
        if (auto* record = net::AsRecord(value)) {
          Value followers = record->GetObject(gk::followerIds, Value());
          if (followers.IsList())
            for (const Value& f : followers.AsList())
              if (net::DynNetObject::ToInt(f).value_or(0) > 0) all.AsList().push_back(f);
        }
    ui::GlobalStore().SetObject(gs::allFollowerIds, all);
  }

  // Makes the next ShowPartner build the model again even though the general is the same, for a
  // change in looks; SpawnModel clears the mark once it has built one.
  void MarkDirty() { modelDirty_ = true; }

  // ---- tabs ----
  void SelectTab(int32_t n) {
    // Ticking the toggle leads to OnTab, which does the switching and the unlock test, so tab_ is
    // not set here. A number outside the tabs has no toggle and changes nothing.
    if (auto* toggle = Tab(n)) toggle->Set(true);
    if (n == 2) OpenStarMaterialPopup();
  }

  void OnTab(int32_t n, bool checked) {
    // The toggle that loses its tick also calls in, with checked false; that call and a tap on the
    // current tab are ignored.
    if (!checked || n == tab_) return;
    // On a locked tab the tick goes back to the tab that was open and the reason is shown. tab_ is
    // not touched, so the ticks and the visible page still agree. Tabs for which TabUnlockStage
    // gives no stage skip the test.
    if (auto stage = TabUnlockStage(n); stage && ui::GlobalStore().GetInt(menustore::stageProgress, 0) < *stage) {
      if (auto* current = Tab(tab_)) current->Set(true, false);
      if (auto* toggle = Tab(n)) toggle->Set(false, false);
      Tip(LockedTabTip(n));
      return;
    }
    // Set before Refresh, which chooses the page by it.
    tab_ = n;
    Refresh();
    if (n == 0)
      if (auto* b = dsb()) b->MemberCallDelayed("CheckTutorialLine", {}, 0.05f);
    // Moves the tutorial on only if it is running and its current line is the one tied to this
    // tab, so opening a tab out of turn does not skip a step.
    if (auto line = TabGuideLine(n); line && ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
                                     ui::GlobalStore().GetInt(menustore::guideLine, 0) == *line)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }

  // ---- refresh and header ----
  void Refresh() {
    // Redraws the whole menu for the selected general and the open tab. The page methods fetch the
    // record again and return without one, so with no general just the marks at the end are
    // handled.
    auto* record = SelectedRecord();
    if (record) {
      StarTabLook(*record);
      CallProcessNetwork("SetFollowerTypeLabel", {Value(Selected()), ItemValue(labels, label::followerOf),
                                                  ItemValue(gameObjects, object::followerTypeMark)});
    }
    switch (tab_) {
      case 0:
        ShowPromotionPage();
        break;
      case 1:
        ShowLevelPage();
        break;
      case 2:
        ShowStarPage();
        break;
      case 3:
        ShowSkillPage();
        break;
      default:
        ShowFollowerPage();
        break;
    }
    ShowNewMark();
    HideTabMark();
  }

  // Draws the header: type, stars, level, experience, stats, digits and model. Static data comes
  // from the selected id and the live numbers from the record passed in, so the caller must pass
  // the selected general's own record or the two would be mixed. ShowPage and OnTweenScaleEnd2
  // both do.
  void ShowPartner(const Value& recordValue) {
    auto* record = net::AsRecord(recordValue);
    if (!record) return;
    const int32_t g = Selected();
    const std::string row = std::to_string(g);
    SetSprite(sprite::type, "type" + std::to_string(CharInt(g, "Type")));
    // starValue carries the star count in whole units of kStarUnit, with the rest being progress
    // within the star; integer division drops that rest. Stars from index 0 up to the count are
    // shown and the others hidden.
    const int32_t stars = record->GetInt(gk::starValue, 0) / gk::kStarUnit;
    for (int32_t i = 0; i < gk::kMaxStars; ++i) ShowSprite(sprite::firstStar + static_cast<size_t>(i), i < stars);
    SetLabel(label::level, "Lv:[FBC9A6]" + std::to_string(record->GetInt(gk::level, 0)) + "/" +
                               std::to_string(AccountInt(rules::account::LV)));
    CallProcessNetwork("SetAptitudeSprite", {Value(g), ItemValue(sprites, sprite::aptitude)});
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, sprite::aptitude)) s->MakePixelPerfect();
    int32_t need = ExpNeed(*record, g);
    // No experience needed would leave nothing to divide by. A billion in its place keeps the
    // fraction defined and the bar practically empty: 5000 gives 0.000005.
    if (need == 0) need = 1000000000;
    // Stored so that OnTweenScaleEnd2 can write "0/need" after the bar has filled.
    ui::GlobalStore().SetInt(menustore::expNeeded, need);
    // Without a pending feed the bar goes straight to its fraction. With one, it first fills
    // completely and the label shows the full amount; the tween's end then calls OnTweenScaleEnd2,
    // which empties the bar and draws the real values.
    if (ui::GlobalStore().GetInt(gs::expFeedPending, 0) < 1) {
      const int32_t exp = record->GetInt(gk::exp, 0);
      TweenBar(sprite::expBar, ExpBarFraction(exp, need) * kExpBarWidth, false);
      SetLabel(label::exp, std::to_string(exp) + "/" + std::to_string(need));
    } else {
      const std::string shown = std::to_string(ui::GlobalStore().GetInt(gs::nextLevelExp, 0));
      TweenBar(sprite::expBar, kExpBarWidth, true);
      SetLabel(label::exp, shown + "/" + shown);
    }
    CallProcessNetwork("SetTitleSprite", {Value(g), ItemValue(sprites, sprite::title), Value(true)});
    SetLabel(label::name, DisplayName(*record, g));
    SetLabel(label::speed, ui::GlobalStore().GetCsvString(gk::ST_Char, row, "speed"));
    SetLabel(label::stat9, std::to_string(record->GetInt(gk::stat9, 0)));
    SetLabel(label::stat1, std::to_string(record->GetInt(gk::stat1, 0)));
    SetLabel(label::stat5, std::to_string(record->GetInt(gk::stat5, 0)));
    const int32_t level = record->GetInt(gk::level, 0);
    // The digit sprites are rebuilt only when the number changes. The remembered level and power
    // belong to the display, not to a general, so two generals of equal level share the digits
    // already there.
    if (level != shownLevel_) {
      shownLevel_ = level;
      SpellDigits(grid::levelDigits, level);
    }
    const int32_t power = record->GetInt(gk::power, 0);
    if (power != shownPower_) {
      shownPower_ = power;
      if (auto* powerGrid = Grid(grid::powerDigits)) {
        powerGrid->gameObject()->SetLocalPosition({-40, 13, 0});
        app::Global::ShowDigitSprites(powerGrid->gameObject(), power, 5);
      }
    }
    // Building a model is left out when the same general is redrawn, as on a tab change; another
    // general or MarkDirty forces it.
    if (modelGeneralId_ != g || modelDirty_) SpawnModel(g, *record);
    RaiseModel();  // a model read in the background gets its widget later
    CallProcessNetwork("ShowPartnerBadges", {Value(modelGeneralId_), Value::Weak(GameObjectAt(object::modelHolder))});
    const bool weapon = CharInt(g, "weaponType") > 0;
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, sprite::weapon); s && s->gameObject()->parent())
      s->gameObject()->parent()->SetActive(weapon);
    // The mark shows for the player's own leader while the leader preference is still 0;
    // OnWeaponClick hides it and calls SetLeaderPreference.
    if (weapon) Show(object::newWeapon, IsOwnLeader(g) && LeaderPreference() == 0);
  }

  void RefreshModel() {
    // Rebuilds the model of the general whose model is standing, which is modelGeneralId_ and not
    // necessarily the selected id. The blocker goes away first, so taps get through even if that
    // general has no record.
    ShowSprite(sprite::blocker, false);
    if (auto* record = General(modelGeneralId_)) SpawnModel(modelGeneralId_, *record);
  }

  void OnTweenScaleEnd2() {
    // Runs when the full-bar tween of a feed ends. It empties the bar, shows the change in power
    // from the stored reply and calls ShowPartner for the real numbers. The pending mark must be
    // cleared before that call, or ShowPartner would fill the bar again and lead back here without
    // end.
    Value reply = ui::GlobalStore().GetObject(gs::expFeedReply, Value());
    ui::GlobalStore().SetInt(gs::expFeedPending, 0);  // once per reply: later fills show the bar as it is
    if (auto* bar = ListItem<engine::ui::UISprite>(sprites, sprite::expBar)) {
      // Both the tween's target and the object's scale are set to zero width, so the fill started
      // by ShowPartner grows from an empty bar and not from the full one.
      if (auto* tween = bar->gameObject()->GetComponent<engine::ui::TweenScale>()) tween->to = {0, kBarHeight, 1};
      bar->gameObject()->SetLocalScale({0, kBarHeight, 1});
    }
    SetLabel(label::exp, "0/" + std::to_string(ui::GlobalStore().GetInt(menustore::expNeeded, 0)));
    PowerPopup(protocol::ProcessNetwork::IntMember(reply, "oldPower"),
               protocol::ProcessNetwork::IntMember(reply, "Power"));
    if (auto* record = SelectedRecord()) {
      Value arg = RecordValue(record);
      ShowPartner(arg);
    }
  }

  // ---- page views ----
  void ShowPromotionPage() { ShowPage(0); }
  void ShowLevelPage() { ShowPage(1); }
  void ShowStarPage() { ShowPage(2); }
  void ShowSkillPage() { ShowPage(3); }
  void ShowFollowerPage() { ShowPage(4); }

  // Opens one of the five pages and fills it from the selected general's record. page is used
  // directly as an index into the looks, so it must be 0 to 4, in tab order.
  void ShowPage(int32_t page) {
    auto* record = SelectedRecord();
    if (!record) return;
    struct Row {
      size_t object;
      char looks[5];  // '+' shown, '-' hidden, 'T' shown with its tweens when it was hidden
    };
    // One row per object, one column per page. Column 2, the star page, hides the attributes, the
    // relations and the other pages, keeps the header stats and opens starPage with its tweens. A
    // new page needs a column in every row.
    static constexpr Row kTable[] = {
        {object::attributes, {'+', '+', '-', '-', '+'}},   {object::promotionPage, {'T', '-', '-', '-', '-'}},
        {object::levelPage, {'-', 'T', '-', '-', '-'}},    {object::headerStats, {'+', '+', '+', '-', '-'}},
        {object::starPage, {'-', '-', 'T', '-', '-'}},     {object::relations, {'+', '+', '-', '-', '+'}},
        {object::followerPage, {'-', '-', '-', '-', 'T'}}, {object::skillPage, {'-', '-', '-', 'T', '-'}},
    };
    for (const Row& row : kTable) {
      auto* o = GameObjectAt(row.object);
      if (!o) continue;
      const char look = row.looks[page];
      // Read before SetActive changes it. The opening tweens play when the page was hidden until
      // now, so a Refresh of the page already open does not replay them.
      const bool wasShown = o->activeSelf();
      o->SetActive(look != '-');
      if (look == 'T' && !wasShown) app::QoMain::PlayTweens(o, 1, true, false, false);
    }
    Value arg = RecordValue(record);
    // The header is drawn before the page is filled, as both write some of the same labels and the
    // page's values should stand last.
    ShowPartner(arg);
    switch (page) {
      case 0:
        FillPromotion(*record);
        ShowRelations(*record);
        break;
      case 1:
        FillExpItems();
        ShowRelations(*record);
        break;
      case 2:
        FillStarPage(*record);
        ShowRelations(*record);
        break;
      case 3:
        FillSkillPage(arg);
        break;
      default:
        FillFollowers(*record);
        break;
    }
  }

  // ---- level page ----
  void FillExpItems() {
    // The cells are made on the first visit and stay when the panel is hidden; later visits just
    // refresh them. Cell i stands for item kFirstExpItem + i, so the items must have consecutive
    // ids.
    auto* items = Grid(grid::expItems);
    if (!items) return;
    auto cells = ScriptChildren(items->gameObject());
    if (!cells.empty()) {
      for (size_t i = 0; i < cells.size() && i < static_cast<size_t>(gk::kExpItemCount); ++i)
        cells[i]->MemberCall("Refresh");
      return;
    }
    for (int32_t i = 0; i < gk::kExpItemCount; ++i)
      if (auto* cell =
              ui::QoScirptBehaviour::NewInstance(key::OneItemCell, items->gameObject(), engine::Vector3{0, 0, 0})) {
        cell->gameObject()->SetLocalScale({0.8f, 0.8f, 1});
        Value args[] = {Value(gk::kFirstExpItem + i), Value(1)};
        cell->MemberCall("SetData", args);
      }
    items->Reposition();
  }

  void OnAutoLevelClick() {
    auto* record = SelectedRecord();
    if (!record) return;
    // -1 means no experience item is held and 1 means at least one is. Without any, the panel of
    // item sources opens for the item suggested for the account's level; otherwise the request to
    // use them is sent for the selected general.
    hasExpItem_ = -1;
    for (int32_t i = 0; i < gk::kExpItemCount; ++i)
      if (ItemCount(gk::kFirstExpItem + i) > 0) hasExpItem_ = 1;
    if (hasExpItem_ < 0) {
      if (auto* source = ShowOn(home::PopLayer(), key::PanelItemSource, {0, 0, -300})) {
        Value arg(SuggestedExpItem(AccountInt(rules::account::LV)));
        source->MemberCall("ShowItem", std::span<const Value>(&arg, 1));
      }
    } else {
      CallProcessNetwork("SendUsePartnerExpItems", {Value(Selected()), Value(0), Value(0)});
    }
    // The level page's (tab 1's) guide line points at this button: its tap is the step, items or not.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        TabGuideLine(1) == ui::GlobalStore().GetInt(menustore::guideLine, 0))
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }

  // Writes the six relation names, colours them green or grey and counts the lit ones. The names
  // are written before the list sizes are checked; if the data does not have six names and three
  // partners, an error is logged and the colours and count are left as they were.
  void ShowRelations(const net::DynNetObject& record) {
    const int32_t g = Selected();
    const std::vector<std::string> names =
        ui::GlobalStore().GetCsvStringList(gk::ST_Char, std::to_string(g), "relationNames");
    const std::vector<int32_t> partners = CharList(g, "relationPartners");
    for (size_t i = 0; i < names.size() && i < 6; ++i) SetLabel(label::firstRelation + i, names[i]);
    if (names.size() != 6 || partners.size() != 3) {
      core::Logger::LogError("ShowRelations: general " + std::to_string(g) + " has " + std::to_string(names.size()) +
                             " relation names and " + std::to_string(partners.size()) + " partners");
      return;
    }
    const Value states = record.GetObject(gk::relationStates, Value());
    int32_t lit = 0;
    for (int32_t i = 0; i < 6; ++i) {
      bool on = false;
      // The first three relations are lit by owning the partner general. The other three depend on
      // the record's state list, where RelationStateIndex gives the position and a state of 1 or
      // more counts as lit; a short or missing list leaves them grey. Two partners owned and one
      // state set read "3/6".
      if (i < 3) {
        on = General(partners[static_cast<size_t>(i)]) != nullptr;
      } else if (states.IsList()) {
        const size_t k = static_cast<size_t>(RelationStateIndex(i));
        on = k < states.AsList().size() && net::DynNetObject::ToInt(states.AsList()[k]).value_or(0) >= 1;
      }
      lit += on ? 1 : 0;
      if (auto* l = ListItem<engine::ui::UILabel>(labels, label::firstRelation + static_cast<size_t>(i)))
        l->SetColor(on ? engine::render::Color{0.1f, 0.9f, 0.19f, 1} : engine::render::Color{0.5f, 0.5f, 0.5f, 1});
    }
    SetLabel(label::relationCount, std::to_string(lit) + "/6");
  }

  // ---- star page ----
  void FillStarPage(const net::DynNetObject& record) {
    // Fills the star page in two forms: below the top star it shows the fragments and coins for
    // the next step, at the top star the star skills. It then draws the constellation, either as
    // it stands or, after a star-up, from its old state with the animation queued.
    const int32_t g = Selected();
    CallProcessNetwork("LoadOwnPartnerImage", {Value(g), ItemValue(texs, tex::starPicture), Value(0)});
    static constexpr std::pair<int32_t, const char*> kFrames[] = {
        {14, "kuang2"}, {16, "kuang3"}, {18, "kuang4"}, {20, "kuang5"}};
    const int32_t aptitude = CharInt(g, "zizhi");
    // An aptitude that is not in the table matches no entry and keeps the frame already set.
    for (const auto& [z, frame] : kFrames)
      if (z == aptitude) SetSprite(sprite::starFrame, frame);
    ui::GlobalStore().SetInt(menustore::starFragmentsNeeded, fragmentsNeeded_);
    const int32_t value = record.GetInt(gk::starValue, 0);
    const int32_t star = value / gk::kStarUnit;
    // The range of the seventh star, where no further fragments are asked for; the branch below
    // swaps the cost display for the star skills.
    const bool capBand = value >= 70000 && value <= 79999;
    const int32_t initial = CharInt(g, "shengXing");
    // The cost lists have their own starting point, which depends on the star the general begins
    // with, so the position is worked out from both the current value and the initial star.
    const int32_t index = StarTableIndex(value, initial);
    const std::vector<int32_t> counts = CharList(g, "shengXingCounts");
    const int32_t need = At(counts, index);
    ui::GlobalStore().SetInt(menustore::shownStarLevel, star);
    fragmentsOwned_ = ItemCount(g);
    Show(54, false);
    Show(53, true);
    Show(object::starPoints, true);
    Show(object::starLines, true);
    Show(51, false);
    Show(55, false);
    static constexpr const char* kGains[] = {"hpAdd", "wlgjAdd", "wlfyAdd", "nlgjAdd", "nlfyAdd"};
    // The gain shown grows with the stars: the general's base figure times (star + 4). A base of
    // 10 at three stars reads "+70".
    for (size_t i = 0; i < 5; ++i)
      SetLabel(label::firstStarGain + i, "+" + std::to_string(CharInt(g, kGains[i]) * (star + 4)));
    if (auto* l = ListItem<engine::ui::UILabel>(labels, label::starMax))
      l->gameObject()->SetLocalPosition({-160, -182, -30});
    if (!capBand) {
      fragmentsNeeded_ = need;
      SetLabel(label::fragments, std::to_string(fragmentsOwned_) + "/" + std::to_string(need));
      SetLabel(label::stepNeed, std::to_string(need));
      SetLabel(label::stepCoins, std::to_string(At(CharList(g, "shengXingMoneys"), index)));
      ShowLabel(label::starMax, false);
      Show(object::starCost, true);
      Show(object::potentialButton, false);
      Show(object::starUpButton, true);
    } else {
      // With nothing needed, the fragment test in OnStarUpClick and OnStarSkillUpClick passes
      // whatever number is held, so neither sends the player to the fragment source.
      fragmentsNeeded_ = 0;
      SetLabel(label::fragments, std::to_string(fragmentsOwned_) + "/Max");
      SetLabel(label::stepNeed, "-");
      TweenBar(sprite::starBar, kStarBarWidth, false);
      SetLabel(label::starMax, ui::GlobalStore().GetMsg(msg::starMax));
      ShowLabel(label::starMax, true);
      Show(object::starCost, false);
      // The two tests split at account level 35, so exactly one of the two buttons is shown: 34
      // shows the star-up button, 35 the potential button.
      Show(object::potentialButton, AccountInt(rules::account::LV) > 34);
      Show(object::starUpButton, AccountInt(rules::account::LV) < 35);
      ShowStarSkills(record);
    }
    TweenBar(sprite::starBar, ExpBarFraction(fragmentsOwned_, need) * kStarBarWidth, false);
    const int32_t steps = StarStepsDone(value, need);
    // Outside a star-up the pattern is drawn in its final state and nothing is animated.
    if (ui::GlobalStore().GetInt(gs::starUpDone, 0) < 1) {
      ShowStarPattern(star, steps);
      return;
    }
    // The flag outlives the first fill after a star-up and is dropped by the second, which also
    // sets the counter back to 0. Both fills therefore start the animation from the stored old
    // state.
    if (++starAnimCounter_ >= 2) {
      ui::GlobalStore().SetInt(gs::starUpDone, 0);
      starAnimCounter_ = 0;
    }
    ResetStarTweens();
    // The animation has to start from what the player saw before the request, so the old star and
    // its steps come from the store, and the record supplies where it ends.
    const int32_t before = ui::GlobalStore().GetInt(gs::starValueBefore, 0) / gk::kStarUnit;
    const int32_t stepsBefore = ui::GlobalStore().GetInt(gs::starProgressBefore, 0);
    ShowStarPattern(before, stepsBefore);
    auto* b = dsb();
    if (!b) return;
    // The plan compares old and new star and steps. The count of steps in the old star comes from
    // the general's own list, which begins at the initial star, hence before - initial: from star
    // 3 with an initial star of 1, entry 2.
    const auto plan =
        StarAnimationPlan(before, stepsBefore, star, steps, At(CharList(g, "shengXingDuans"), before - initial));
    if (plan)
      b->MemberCallDelayed(
          "AnimateStarStep",
          {Value(plan->level), Value(plan->from), Value(plan->count), Value(plan->next), Value(plan->promoted)},
          kStarStepSeconds);
  }

  void ShowStarPattern(int32_t level, int32_t lit) {
    // Draws a star's constellation with its first steps lit. It also stores the pattern's points
    // and lines in starPoints_ and starLines_, which AnimateStarStep goes through, so it must run
    // for a star before that star's steps do.
    const StarPattern pattern = StarPatternOf(level);
    starPoints_ = pattern.points;
    starLines_ = pattern.lines;
    const auto points = Children(object::starPoints), lines = Children(object::starLines);
    // All points and lines are hidden first because the stars share the same objects and a former
    // pattern may have used others.
    for (auto* p : points) p->SetActive(false);
    for (auto* l : lines) l->SetActive(false);
    for (size_t k = 0; k < starPoints_.size(); ++k) {
      auto* p = At(points, starPoints_[k]);
      if (!p) continue;
      const int32_t i = static_cast<int32_t>(k);
      // Points before lit are done, the one at lit is next, and the rest are still to come. With
      // lit = 2, points 0 and 1 get state 03, point 2 gets state 0 and the others state 1. Level 7
      // shows them all as done.
      const char* look = level == 7 || i < lit ? "ShengXingState03" : i == lit ? "ShengXingState0" : "ShengXingState1";
      if (auto* s = p->GetComponent<engine::ui::UISprite>()) {
        s->SetSpriteName(look);
        s->MakePixelPerfect();
      }
      p->SetActive(true);
    }
    for (size_t k = 0; k < starLines_.size(); ++k) {
      auto* l = At(lines, starLines_[k]);
      if (!l) continue;
      // Lit lines are white and the others black; as with the points, level 7 lights them all.
      const bool on = level == 7 || static_cast<int32_t>(k) < lit;
      if (auto* s = l->GetComponent<engine::ui::UISprite>())
        s->SetColor(on ? engine::render::Color{1, 1, 1, 1} : engine::render::Color{0, 0, 0, 1});
      l->SetActive(true);
    }
  }

  void AnimateStarStep(int32_t level, int32_t i, int32_t n, int32_t next, int32_t promoted) {
    // Lights step i of n and queues the next one. After the last step it either moves on to the
    // new star's pattern and its first `next` steps, or ends with the power popup. Everything it
    // needs travels in the arguments, except the pattern in starPoints_ and starLines_.
    const auto points = Children(object::starPoints), lines = Children(object::starLines);
    if (i >= 0 && static_cast<size_t>(i) < starPoints_.size())
      if (auto* p = At(points, starPoints_[static_cast<size_t>(i)] + 1)) {
        if (auto* s = p->GetComponent<engine::ui::UISprite>()) s->SetSpriteName("ShengXingState03");
        p->SetActive(true);
      }
    // Line i - 1 joins the previous point to this one, so the first step lights none.
    if (i > 0 && static_cast<size_t>(i - 1) < starLines_.size())
      if (auto* l = At(lines, starLines_[static_cast<size_t>(i - 1)])) {
        if (auto* s = l->GetComponent<engine::ui::UISprite>()) s->SetColor({1, 1, 1, 1});
        // A line lights through its own (colour) tween.
        for (auto* tween : l->GetComponents<engine::ui::UITweener>())
          if (tween->tweenGroup == kStarTweenGroup) tween->SetEnabled(true);
        l->SetActive(true);
      }
    auto* b = dsb();
    if (!b) return;
    // Steps left after this one: with n = 4, step 1 leaves 2 and queues step 2, while step 3
    // leaves 0 and ends the run.
    const int32_t rest = n - i - 1;
    if (rest >= 1) {
      b->MemberCallDelayed("AnimateStarStep", {Value(level), Value(i + 1), Value(n), Value(next), Value(promoted)},
                           kStarStepSeconds);
      return;
    }
    // A star was gained and the new one already has steps. The delays keep the order: the new
    // pattern at 1.0 seconds, its tweens rewound at 1.1, its steps from 1.4. The steps must come
    // last because they read the pattern, and promoted is passed as 0 so that the second run ends
    // in the popup and does not come back here.
    if (promoted > 0 && next >= 1) {
      b->MemberCallDelayed("ShowStarPattern", {Value(level), Value(0)}, 1.0f);
      b->MemberCallDelayed("ResetStarTweens", {}, 1.1f);
      b->MemberCallDelayed("AnimateStarStep", {Value(level), Value(0), Value(next), Value(next), Value(0)}, 1.4f);
      return;
    }
    // A star gained with no steps in the new one: just its unlit pattern follows.
    if (promoted > 0) b->MemberCallDelayed("ShowStarPattern", {Value(level), Value(0)}, 1.0f);
    b->MemberCallDelayed("ShowPowerChange", {pendingPowerChange_}, 0.5f);
  }

  // Rewinds the constellation's tweens. The points' tweens are also started here, while the lines'
  // stay as they are until AnimateStarStep enables them as each line lights. The group test leaves
  // other tweens on the same objects alone.
  void ResetStarTweens() {
    for (auto* p : Children(object::starPoints))
      for (auto* tween : p->GetComponents<engine::ui::TweenScale>())
        if (tween->tweenGroup == kStarTweenGroup) {
          tween->ResetToBeginning();
          tween->SetEnabled(true);
        }
    for (auto* l : Children(object::starLines))
      for (auto* tween : l->GetComponents<engine::ui::TweenColor>())
        if (tween->tweenGroup == kStarTweenGroup) tween->ResetToBeginning();
  }

  // Keeps the star-up reply until the animation has finished and covers the menu with the blocker
  // meanwhile; AnimateStarStep hands the reply on and ShowStarUpResult takes the blocker away.
  void HoldPowerChange(const Value& reply) {
    ShowSprite(sprite::blocker, true);
    pendingPowerChange_ = reply;
  }

  // Shows the old and new power first; the result window follows 1.5 seconds later with the same
  // reply.
  void ShowPowerChange(const Value& reply) {
    PowerPopup(protocol::ProcessNetwork::IntMember(reply, "oldPower"),
               protocol::ProcessNetwork::IntMember(reply, "Power"));
    if (auto* b = dsb()) b->MemberCallDelayed("ShowStarUpResult", {reply}, 1.5f);
  }

  void ShowStarUpResult(const Value& reply) {
    // Opens the result window from the reply. The before and after arrays must list the five stats
    // in the same order, as the window gets them by position: HP, WLGJ, WLFY, NLGJ, NLFY.
    auto I = [&](const char* name) { return Value(protocol::ProcessNetwork::IntMember(reply, name)); };
    if (auto* result = ShowOn(home::PopLayer(), key::PopupStarUpResult, {0, 0, -300})) {
      Value first[] = {Value(protocol::ProcessNetwork::IntMember(reply, "shengXing") / gk::kStarUnit), I("skillId")};
      result->MemberCall("SetData", first);
      Value before[] = {I("oldHP"), I("oldWLGJ"), I("oldWLFY"), I("oldNLGJ"), I("oldNLFY")};
      result->MemberCall("SetBeforeValues", before);
      Value after[] = {I("HP"), I("WLGJ"), I("WLFY"), I("NLGJ"), I("NLFY")};
      result->MemberCall("SetAfterValues", after);
    }
    // Placed outside the branch, so taps are let through again even when the window could not be
    // opened.
    ShowSprite(sprite::blocker, false);
  }

  // Sends the star-up request, or says what stands in its way: too few fragments opens their
  // source, and the top star gives a tip. A running tutorial has its pointer hidden first and is
  // moved on afterwards.
  void OnStarUpClick() {
    const int32_t g = Selected();
    if (!General(g)) return;
    auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide);
    const bool guiding = ui::GlobalStore().GetInt(menustore::guideActive, 0) >= 1;
    if (guiding && guide) guide->MemberCall("HideStep");
    // On this guide line the request is sent without the local fragment test, and the method ends
    // here so that it is not sent twice.
    if (guiding && ui::GlobalStore().GetInt(menustore::guideLine, 0) == 9) {
      CallProcessNetwork("SendStarUpPartner", {Value(g)});
      NextGuideStep();
      return;
    }
    if (fragmentsOwned_ < fragmentsNeeded_) {
      OpenFragmentSource();
    } else if (ui::GlobalStore().GetInt(menustore::shownStarLevel, 0) < gk::kMaxStars) {
      CallProcessNetwork("SendStarUpPartner", {Value(g)});
    } else {
      Tip(ui::GlobalStore().GetMsg(msg::starTop));
    }
    // Other guide lines go on whatever the tap led to, including the fragment source and the tip.
    if (guiding) NextGuideStep();
  }

  // ---- promotion page ----
  void FillPromotion(const net::DynNetObject& record) {
    // Fills the four material cells, the cost or level line and the button for the general's next
    // grade, and notes in missingItemSlot_ the first material held in too small a number, which
    // OnPromoteClick acts on.
    const int32_t g = Selected();
    const int32_t grade = record.GetInt(gk::shengPin, 0);
    // The tables have no row for the top grade, so a general there shows the last row's materials.
    const int32_t row = grade >= gk::kMaxShengPin ? gk::kMaxShengPin - 1 : grade;
    auto* items = Grid(grid::promoteItems);
    // The four cells are made once and reused; the loop further down gives them new data on each
    // fill.
    if (items && ScriptChildren(items->gameObject()).empty())
      for (int i = 0; i < 4; ++i)
        if (auto* cell =
                ui::QoScirptBehaviour::NewInstance(key::OneItemCell, items->gameObject(), engine::Vector3{0, 0, 0}))
          cell->gameObject()->SetLocalScale({0.8f, 0.8f, 1});
    Show(object::promotion, grade != gk::kMaxShengPin);
    missingItemSlot_ = -1;
    const std::vector<int32_t> ids = CharList(g, "shengPinItemIds"), counts = CharList(g, "shengPinItemCounts");
    const auto cells = items ? ScriptChildren(items->gameObject()) : std::vector<ui::QoScirptBehaviour*>{};
    for (size_t i = 0; i < cells.size() && i < 4; ++i) {
      // The lists hold four entries per grade, one after another, so grade 2 and slot 1 read entry
      // 4 * 2 + 1 = 9. An entry below 1 means that the slot is not used, and its cell is hidden.
      const int32_t item = At(ids, 4 * row + static_cast<int32_t>(i));
      const int32_t need = At(counts, 4 * row + static_cast<int32_t>(i));
      cells[i]->gameObject()->SetActive(item >= 1);
      if (item < 1) continue;
      // At the top grade nothing more is needed, so no amount is passed and missingItemSlot_ keeps
      // its -1.
      if (grade >= gk::kMaxShengPin) {
        Value arg(item);
        cells[i]->MemberCall("SetData", std::span<const Value>(&arg, 1));  // the item alone
        continue;
      }
      Value args[] = {Value(item), Value(need)};
      cells[i]->MemberCall("SetData", args);
      // The first short slot wins; later ones do not replace it.
      if (missingItemSlot_ < 0 && ItemCount(item) < need) missingItemSlot_ = static_cast<int32_t>(i);
    }
    SetLabel(label::promoteCoins, PromotionCoinsText(row));
    const int32_t needLevel = At(CharList(g, "shengPinLvs"), row);
    // The level requirement and the coin price take turns: while the general's level is too low
    // the requirement is shown and the coins and their icon are hidden, otherwise the reverse.
    const bool belowLevel = record.GetInt(gk::level, 0) < needLevel;
    if (belowLevel)
      SetLabel(label::promoteLevel,
               Format(ui::GlobalStore().GetMsg(msg::promoteNeedLevel), {std::to_string(needLevel)}));
    ShowLabel(label::promoteLevel, belowLevel);
    ShowLabel(label::promoteCoins, !belowLevel);
    ShowSprite(sprite::promoteCoin, !belowLevel);
    if (items) items->Reposition();
    Show(object::promoteButton, grade != gk::kMaxShengPin);
    // Comes after the level test, which may just have hidden this label; at the top grade the
    // label is needed for the notice that no grade is left.
    if (grade >= gk::kMaxShengPin) {
      SetLabel(label::promoteLevel, ui::GlobalStore().GetMsg(msg::promoteMax));
      ShowLabel(label::promoteLevel, true);
    }
  }

  void OnPromoteClick() {
    const int32_t g = Selected();
    if (!General(g)) return;
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) >= 1)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("HideStep");
    // With a material missing no request is sent; the tap is handed to that material's cell as if
    // it had been pressed itself. The slot comes from the last FillPromotion, so that must have
    // run for the selected general.
    if (missingItemSlot_ >= 0) {
      auto* items = Grid(grid::promoteItems);
      const auto cells = items ? ScriptChildren(items->gameObject()) : std::vector<ui::QoScirptBehaviour*>{};
      if (cells.size() > 3 && static_cast<size_t>(missingItemSlot_) < cells.size())
        cells[static_cast<size_t>(missingItemSlot_)]->MemberCall("OnPanelClick");  // the item cell's sources
      else
        core::Logger::LogWarning("OnPromoteClick: no material cell " + std::to_string(missingItemSlot_));
      return;
    }
    CallProcessNetwork("SendPromotePartner", {Value(g)});
    // The promotion's showcase and comparison take the next taps; the guide's mask must not cover them.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == kPromotionGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("HideMask");
  }

  void OnPromoteReply() {
    // Plays the effect from each material cell toward the model and updates the selected row half
    // a second later. The blocker keeps taps out in between, and RefreshSelectedRow removes it.
    ShowSprite(sprite::blocker, true);
    if (auto* items = Grid(grid::promoteItems))
      for (auto* cell : ScriptChildren(items->gameObject())) {
        Value arg = Value::Weak(GameObjectAt(object::modelHolder));
        cell->MemberCall("ShowPromoteEffect", std::span<const Value>(&arg, 1));
      }
    if (auto* b = dsb()) b->MemberCallDelayed("RefreshSelectedRow", {}, 0.5f);
  }

  void RefreshSelectedRow() {
    // Done before the early return, so the menu does not stay covered when the record or the row
    // is gone.
    ShowSprite(sprite::blocker, false);
    auto* record = SelectedRecord();
    auto* row = Row(Selected());
    if (!record || !row) return;
    Value arg = RecordValue(record);
    row->MemberCall("RefreshSelected", std::span<const Value>(&arg, 1));
  }

  // ---- follower page ----
  void FillFollowers(const net::DynNetObject& record) {
    // Fills the three follower slots: the follower's cell, the bonus it gives, the destined
    // follower and the lock, which depends on the general's stars.
    const int32_t g = Selected();
    SetLabel(label::speed, ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(g), "speed"));
    SetLabel(label::stat9, std::to_string(record.GetInt(gk::stat9, 0)));
    SetLabel(label::stat1, std::to_string(record.GetInt(gk::stat1, 0)));
    SetLabel(label::stat5, std::to_string(record.GetInt(gk::stat5, 0)));
    const std::vector<int32_t> followers = IntList(record.GetObject(gk::followerIds, Value()));
    const std::vector<int32_t> types = CharList(g, "followerTypes"), destined = CharList(g, "followerIds");
    // Everything below indexes both lists by slot, so any length other than three is logged and
    // the slots keep what they show.
    if (followers.size() != 3 || types.size() != 3) {
      core::Logger::LogError("FillFollowers: general " + std::to_string(g) + " has " +
                             std::to_string(followers.size()) + " followers and " + std::to_string(types.size()) +
                             " follower types");
      return;
    }
    SetSprite(sprite::followerBg, CharInt(g, "Type") == 2 ? "followerBg2" : "followerBg0");
    const int32_t stars = record.GetInt(gk::starValue, 0) / gk::kStarUnit;
    for (size_t i = 0; i < 3; ++i) {
      // Offset of the slot's group in the label and object lists, which both hold three entries
      // per slot: slot 1 uses labels 25 to 27 and objects 15 to 17.
      const size_t f = 3 * i;
      SetLabel(label::firstFollowerSlot + 1 + f,
               ui::GlobalStore().GetMsg(std::string(msg::followerAddType) + std::to_string(types[i])));
      const int32_t follower = followers[i];
      // A slot's cell is rebuilt only when its follower changes. The remembered ids start at -1,
      // so the first fill differs even from an empty slot's 0 and clears the holder.
      if (follower != shownFollowerIds_[i]) {
        shownFollowerIds_[i] = follower;
        if (auto* holder = GameObjectAt(object::firstFollowerHolder + i)) {
          app::Global::DestroyChildrenImmediate(holder);
          if (follower > 0)
            if (auto* followerRecord = General(follower))
              if (auto* cell =
                      ui::QoScirptBehaviour::NewInstance(key::OnePartnerRow, holder, engine::Vector3{0, 0, 0})) {
                Value arg = RecordValue(followerRecord);
                cell->MemberCall("SetData", std::span<const Value>(&arg, 1));
                cell->MemberCall("SetFollowerCell");
              }
        }
      }
      Show(object::firstSlot + 2 + f, follower <= 0);
      Show(object::firstSlotFilled + i, follower > 0);
      // The follower destined for this slot; below 1 there is none, and the slot says so with its
      // tag hidden.
      const int32_t d = At(destined, static_cast<int32_t>(i));
      if (d < 1) {
        SetLabel(label::firstDestinedName + i, ui::GlobalStore().GetMsg(msg::followerNone));
        SetLabel(label::firstDestinedTip + i, "");
        ShowLabel(label::firstDestinedTag + i, false);
      } else {
        const std::string name = ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(d), "name");
        SetLabel(label::firstDestinedName + i, name);
        SetLabel(label::firstDestinedTip + i, ui::GlobalStore().GetMsg(msg::followerDestined) + name);
        ShowLabel(label::firstDestinedTag + i, true);
      }
      // Set to the raised position first on each fill; a follower other than the destined one
      // lowers it to 0 below to make room for its own name.
      if (auto* block = GameObjectAt(object::firstDestined + i)) block->SetLocalPosition({0, 20, 0});
      auto* followerRecord = follower > 0 ? General(follower) : nullptr;
      if (followerRecord) {
        const bool isDestined = follower == d;
        // A destined follower's name already stands in the destined block, so the separate name
        // label is left blank.
        SetLabel(label::firstFollowerSlot + f, isDestined ? "" : DisplayName(*followerRecord, follower));
        if (!isDestined)
          if (auto* block = GameObjectAt(object::firstDestined + i)) block->SetLocalPosition({0, 0, 0});
        ShowLabel(label::firstDestinedTag + i, isDestined);
        ShowSprite(sprite::firstDestinedMark + i, isDestined);
        TintLabelsUnder(object::firstDestined + i, isDestined);
        static constexpr std::pair<int32_t, std::string_view> kStats[] = {
            {1, gk::stat1}, {3, gk::stat3}, {5, gk::stat5}, {7, gk::stat7}, {9, gk::stat9}};
        // The slot's type decides which of the follower's stats counts: type 7 reads stat7. A type
        // not in the table matches nothing and leaves the bonus label as it was.
        for (const auto& [type, stat] : kStats)
          if (type == types[i])
            SetLabel(label::firstFollowerSlot + 2 + f,
                     "+" + std::to_string(FollowerBonus(followerRecord->GetInt(stat, 0), isDestined)));
      } else {
        ShowSprite(sprite::firstDestinedMark + i, false);
        TintLabelsUnder(object::firstDestined + i, false);
        SetLabel(label::firstFollowerSlot + f, "");
        SetLabel(label::firstFollowerSlot + 2 + f, "+ 0");
      }
      // A slot without enough stars hides its destined block, shows the lock and has its collider
      // turned off, so the slot itself takes no taps.
      const bool open = FollowerSlotOpen(static_cast<int32_t>(i), stars);
      Show(object::firstDestined + i, open);
      Show(object::firstSlot + 1 + f, !open);
      if (auto* slot = GameObjectAt(object::firstSlot + f))
        if (auto* collider = slot->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(open);
      if (auto* button = ListItem<engine::ui::UISprite>(sprites, sprite::firstFollowerButton + i)) {
        // The lock comes before the other tests, so a locked slot shows it whether or not a
        // follower is recorded there.
        button->SetSpriteName(!open ? "btLock" : follower > 0 ? "btChange" : "btAdd");
        if (!open) button->MakePixelPerfect();
        button->gameObject()->SetLocalPosition(open ? engine::Vector3{0, 0, -20} : engine::Vector3{-256, 0, -20});
      }
      ShowLabel(label::firstDestinedTip + i, !open);
    }
  }

  // Opens the follower picker for a slot after three tests: the general must stand in the lineup,
  // there must be an owned general outside it, and the general needs enough stars for the slot.
  void OnFollowerSlotClick(int32_t slot) {
    const int32_t g = Selected();
    if (!InLineup(g)) {
      Tip(ui::GlobalStore().GetMsg(msg::followerNeedLineup));
      return;
    }
    // Lineup entries without an owned general, such as empty places, are not counted.
    int32_t ownedInLineup = 0;
    for (int32_t id : IntList(AccountObject(rules::account::lineup)))
      if (General(id)) ++ownedInLineup;
    Value generals = Generals();
    // With every owned general in the lineup nobody is left to become a follower: five owned and
    // five placed gives the tip, six owned opens the way.
    if (generals.IsMap() && ownedInLineup >= static_cast<int32_t>(generals.AsMap().size())) {
      Tip(ui::GlobalStore().GetMsg(msg::followerAllInLineup));
      return;
    }
    auto* record = General(g);
    if (!record) return;
    // For whole numbers this is the same as having at least the slot's star count; progress within
    // a star does not matter.
    if (record->GetInt(gk::starValue, 0) > gk::FollowerSlotStars(slot) * gk::kStarUnit - 1) {
      // The picker gets no argument, so the slot is written to the store before it opens.
      ui::GlobalStore().SetInt(gs::followerSlot, slot);
      ShowOn(home::MainLayer(), key::PanelFollowerPick, {0, 0, -800});
    } else {
      if (slot >= 0 && slot < 3) Tip(ui::GlobalStore().GetMsg(msg::followerSlotLocked[slot]));
    }
  }

  void OnFollowerRemoveClick(int32_t slot) {
    Tip(ui::GlobalStore().GetMsg(msg::followerRemoved));
    // A follower id of 0 empties the slot, the same value that FillFollowers shows as an empty
    // one. The tip does not wait for the reply.
    CallProcessNetwork("SendSetFollower", {Value(Selected()), Value(0), Value(slot)});
  }

  // ---- skill page ----
  void FillSkillPage(const Value& record) {
    // Refreshes the rows that exist and starts adding the missing ones. It also stores the levels
    // it draws, which OnPanelTick compares with the record to see when a level-up has arrived.
    ShowSkillPoints();
    if (auto* r = net::AsRecord(record)) shownSkillLevels_ = IntList(r->GetObject(gk::skillLevels, Value()));
    int32_t count = 0;
    for (auto& row : skillRows_) {
      auto* r = row.Get();
      if (!r) continue;
      ++count;
      Value arg = record;
      // The first two rows are updated at once and the rest through queued calls, so the top of
      // the list is right immediately and the remaining work is spread.
      if (count <= 2)
        r->MemberCall("Refresh", std::span<const Value>(&arg, 1));
      else
        r->MemberCallDelayed("Refresh", {arg}, 0.0f);
    }
    if (skillRows_.size() <= 8)
      if (auto* b = dsb()) b->MemberCallDelayed("AddSkillRow", {record}, 0.0f);
    if (auto* rows = Grid(grid::skillRows)) rows->Reposition();
  }

  void AddSkillRow(const Value& recordValue) {
    // Tested again here because two fills close together start two chains; whichever call comes
    // after the ninth row stops instead of adding a tenth.
    if (skillRows_.size() > 8) return;
    auto* rows = Grid(grid::skillRows);
    if (!rows) return;
    if (auto* row =
            ui::QoScirptBehaviour::NewInstance(key::OnePartnerSkill, rows->gameObject(), engine::Vector3{0, 0, 0})) {
      // The size before the push is the new row's skill position, so the rows get 0 to 8 in turn.
      Value args[] = {recordValue, Value(static_cast<int32_t>(skillRows_.size()))};
      row->MemberCall("SetData", args);
      skillRows_.push_back(engine::Handle<ui::QoScirptBehaviour>(row));
      rows->Reposition();
    }
    auto* b = dsb();
    if (!b || skillRows_.size() >= static_cast<size_t>(kSkillRowsMax)) return;
    auto* record = net::AsRecord(recordValue);
    // The player may select another general while rows are still being added. The chain then goes
    // on with the selected general's record, so the remaining rows are not filled for the one left
    // behind.
    if (record && record->GetInt(gk::partnerId, 0) == Selected())
      b->MemberCallDelayed("AddSkillRow", {recordValue}, 0.0f);
    else if (auto* selected = SelectedRecord())
      b->MemberCallDelayed("AddSkillRow", {RecordValue(selected)}, 0.0f);
  }

  // The skill list brought back inside its view at once (no spring).
  void ClampSkillList() {
    if (auto* rows = Grid(grid::skillRows))
      if (auto* view = rows->gameObject()->GetComponentInParent<engine::ui::UIScrollView>())
        view->RestrictWithinBounds(true);
  }
  void ShowSkillPoints() {
    const ShownSkillPoints shown = HeldSkillPoints();
    SetLabel(label::skillPoints,
             SkillPointsLine(shown.points, shown.secondsLeft, ui::GlobalStore().GetMsg(msg::skillPointsFull)));
  }

  void OnSkillUpClick() {
    if (HeldSkillPoints().points < 1)
      ShowOn(home::PopLayer(), key::PopupBuySkillPoints, {0, 0, -300});
    else
      CallProcessNetwork("SendPartnerSkillUp", {Value(Selected()), Value(0)});
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == 10)
      NextGuideStep();
  }

  // ---- side buttons ----
  void OnWeaponClick() {
    const int32_t g = Selected();
    if (!General(g)) return;
    // The weapon panel gets no argument, so the general's id is put in the store before it opens.
    ui::GlobalStore().SetInt(menustore::weaponGeneralId, g);
    ShowOn(home::PopLayer(), key::PanelWeapon, {0, 0, -300});
    if (auto* mark = GameObjectAt(object::newWeapon); mark && mark->activeSelf()) {
      mark->SetActive(false);
      SetLeaderPreference();
    }
  }

  void OnResetClick() {
    auto* record = SelectedRecord();
    if (!record) return;
    // A general at grade 0 has no promotion to take back, so a tip replaces the confirmation.
    if (record->GetInt(gk::shengPin, 0) < 1) {
      Tip(ui::GlobalStore().GetMsg(msg::resetNeedGrade));
      return;
    }
    // The confirmation is placed 200 away from the menu's own depth, wherever the menu stands;
    // -500 is used when the menu has no object.
    const float z = gameObject() ? gameObject()->localPosition().z - kResetPanelDepth : -500;
    if (auto* confirm = ShowOn(home::MainLayer(), key::PanelResetConfirm, {0, 0, z})) {
      Value arg = RecordValue(record);
      confirm->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }

  void OnExtraViewClick() {
    if (auto* view = ShowOn(home::MainLayer(), key::PanelPartnerExtraView, {0, 0, -1500})) {
      Value arg(Selected());
      view->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }

  // The relations strip: the selected general's relations in full.
  void OnRelationsClick() {
    if (auto* view = ShowOn(home::MainLayer(), "PanelPartnerRelations", {0, 0, -1500})) {
      Value arg(Selected());
      view->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }

  void OpenHighLevelPanel() {
    // Opens from account level 60: 59 still gets the tip.
    if (AccountInt(rules::account::LV) <= 59) {
      Tip(Format(ui::GlobalStore().GetMsg(msg::needLevel), {"60"}));
      return;
    }
    // The main layer is hidden only after the panel has opened; leaving early on failure keeps the
    // player from facing an empty screen.
    if (!ShowOn(home::MainLayer(), key::PanelPartnerHighLevel, {0, 0, -400})) return;
    TellTopBar(key::PanelPartnerHighLevel);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  // The general gem panel, over the main layer.
  void OpenGemPanel() {
    if (!ShowOn(home::MainLayer(), kGemPanel, {0, 0, -400})) return;
    TellTopBar(kGemPanel);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  // The martial-soul panel of the general shown, over the main layer.
  void OpenSoulPanel() {
    if (!ShowOn(home::MainLayer(), kSoulPanel, {0, 0, -400})) return;
    TellTopBar(kSoulPanel);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  void OpenSubMenuMode0() { OpenSubMenu(0); }
  void OpenSubMenuMode1() { OpenSubMenu(1); }
  void OpenSubMenu(int32_t mode) {
    // The general and the flag are stored before the sub menu opens, while the mode is passed by a
    // call 0.05 seconds later.
    ui::GlobalStore().SetInt(menustore::subMenuGeneralId, Selected());
    ui::GlobalStore().SetInt(menustore::subMenuFlag, 0);
    const float z = gameObject() ? gameObject()->localPosition().z - kResetPanelDepth : -500;
    if (auto* sub = ShowOn(home::MainLayer(), key::PanelPartnerSubMenu, {0, 0, z}))
      sub->MemberCallDelayed("SetMode", {Value(mode)}, 0.05f);
    TellTopBar(key::PanelPartnerSubMenu);
    if (mode == 1 && ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == 103)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }

  // The promotion page's guide line, started once (the account's values "38" bit value 8 marks it seen).
  void CheckTutorialLine() {
    // Without an account nothing counts as seen. The open tab is tested again because OnTab queues
    // this call with a short delay, in which the player may have moved to another tab, and a guide
    // already running is not replaced.
    auto account = Account();
    const int32_t seen = account ? account->GetMapInt(rules::account::values, "38", 0) : 0;
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) != 0 || tab_ != 0 ||
        (seen & rules::guide::kGeneralsBranchBit) != 0)
      return;
    if (auto* guide = ShowOn(home::PopLayer(), protocol::generalpanel::TutorialGuide, {0, 0, -300})) {
      Value line(103);
      guide->MemberCall("StartLine", std::span<const Value>(&line, 1));
    }
  }

  // ---- star skills ----
  void OnStarSkillUpClick(int32_t mode) {
    const int32_t g = Selected();
    if (!General(g)) return;
    // Uses the numbers from the last FillStarPage; when too few fragments are held, their source
    // opens and no request is sent.
    if (fragmentsOwned_ < fragmentsNeeded_) {
      OpenFragmentSource();
      return;
    }
    CallProcessNetwork("SendStarSkillUp", {Value(g), Value(selectedStarSkillId_), Value(mode)});
  }
  void OnStarSkillTab(int32_t k, bool checked) {
    if (!checked) return;
    const std::vector<int32_t> skills = CharList(Selected(), "skills");
    // The star skills are the last three entries, so with six skills tab 1 means entry 6 - 3 + 1 =
    // 4. The choice is kept for OnStarSkillUpClick.
    if (!skills.empty()) selectedStarSkillId_ = At(skills, static_cast<int32_t>(skills.size()) - 3 + k);
    if (auto* record = SelectedRecord()) FillStarPage(*record);
  }
  void ShowStarSkillInfo(int32_t k) {
    auto* record = SelectedRecord();
    if (!record) return;
    const std::vector<int32_t> skills = CharList(Selected(), "skills");
    const int32_t skill = At(skills, static_cast<int32_t>(skills.size()) - 3 + k);
    const std::vector<int32_t> levels = IntList(record->GetObject(gk::skillLevels, Value()));
    // Nothing opens for a general without skill levels or while a tip is on the screen.
    if (levels.empty() || ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PopupTip)) return;
    if (auto* info = ShowOn(home::PopLayer(), key::PopupStarSkillInfo, {0, 0, -300})) {
      Value args[] = {Value(ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skill), "name")),
                      Value(StarSkillLevel(levels, k)), Value(skill), Value(Selected())};
      info->MemberCall("SetData", args);
    }
  }
  void HideStarSkillInfo() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PopupStarSkillInfo))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupStarSkillInfo, false);
  }
  void OnFragmentSourceClick() { OpenFragmentSource(); }
  void OnSkillLevelsClick() {
    if (General(Selected())) CallProcessNetwork("SendPartnerSkillLevelsRequest", {Value(Selected())});
  }
  void OpenStarMaterialPopup() { ShowOn(home::PopLayer(), key::PopupStarMaterial, {0, 0, -300}); }

  // Closes the menu and shows the main layer again, which the high-level, gem, soul and other side
  // panels may have hidden, then lets a tutorial line that ends at the close button go on.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelPartnerMenu, false);
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    AnswerGuideLine(kCloseGuideLines);
  }

  void HideTabMark() {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, sprite::tabMark); s && s->gameObject()->parent())
      s->gameObject()->parent()->SetActive(false);
  }
  int32_t tab() const { return tab_; }

 private:
  // ---- helpers ----
  engine::ui::UIGrid* Grid(size_t i) const { return ListItem<engine::ui::UIGrid>(grids, i); }
  // The bar is not in the widget lists. It is searched for under the grandparent of the list grid,
  // so moving the grid within the template breaks the scrolling without any error.
  engine::ui::UIScrollBar* ScrollBar() const {
    auto* list = Grid(grid::list);
    auto* panel = list ? list->gameObject()->parent() : nullptr;
    auto* area = panel ? panel->parent() : nullptr;
    return area ? area->GetComponentInChildren<engine::ui::UIScrollBar>(true) : nullptr;
  }
  void SetScrollToSelected() {
    // The selected row's number counts from 1: row 6 of 12 sets the bar to 0.5, while rows 1 to 4
    // leave it at 0. With no rows there is nothing to divide by and the bar is left alone.
    const int32_t rows = static_cast<int32_t>(rowOrder_.size());
    if (auto* bar = ScrollBar(); bar && rows > 0)
      bar->SetValue(selectedRowNumber_ > kRowsShownAtOnce ? static_cast<float>(selectedRowNumber_) / rows : 0.0f);
  }
  // Gives null for a general without a row, and callers test for it.
  ui::QoScirptBehaviour* Row(int32_t id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.Get();
  }
  void TickRow(int32_t id, bool on) {
    if (auto* row = Row(id))
      if (auto* toggle = row->gameObject()->GetComponentInChildren<engine::ui::UIToggle>(true)) toggle->Set(on, false);
  }
  // Ties toggle n to the method name "OnTab" plus n; RegisterPartnerMenu registers those names for
  // 0 to 4, so a sixth tab needs the loop there extended.
  void TakeTabs() {
    tabs_.clear();
    for (auto* toggle :
         BindToggles(dsb(), GameObjectAt(object::tabs), [](int32_t n) { return "OnTab" + std::to_string(n); }))
      tabs_.push_back(engine::Handle<engine::ui::UIToggle>(toggle));
  }
  engine::ui::UIToggle* Tab(int32_t n) {
    // Takes the tabs again if none were found earlier, then returns null for a number out of
    // range.
    if (tabs_.empty()) TakeTabs();
    return n >= 0 && static_cast<size_t>(n) < tabs_.size() ? tabs_[static_cast<size_t>(n)].Get() : nullptr;
  }
  std::string LockedTabTip(int32_t tab) {
    // The stage leads to its chapter id and that to the chapter's position, so the tip names the
    // chapter, the stage's position and the stage.
    const int32_t stage = TabTipStage(tab).value_or(0);
    const std::string s = std::to_string(stage);
    const std::string chapter = ui::GlobalStore().GetCsvString("ST_Battle", s, "chapter");
    return Format(ui::GlobalStore().GetMsg(msg::tabLocked),
                  {ui::GlobalStore().GetCsvString("ST_Chapter", chapter, "Chapter_Pos"),
                   ui::GlobalStore().GetCsvString("ST_Battle", s, "pos"),
                   ui::GlobalStore().GetCsvString("ST_Battle", s, "name")});
  }
  void ShowHintMarks() {
    auto* self = dsb();
    if (!self) return;
    // kHintKeys is in tab order, so flag i lights the mark of tab i: the skill flag, 3, lights
    // object 29.
    for (size_t i = 0; i < 5; ++i) Show(object::firstTabHint + i, self->GetBool(std::string(kHintKeys[i]), false));
    Show(object::promoteHint, self->GetBool(std::string(kHintKeys[0]), false));
    Show(object::skillHint, self->GetBool(std::string(kHintKeys[2]), false));
  }
  // Generals already looked at are kept as bits in two account entries: ids below 1030 in the
  // first, counted from 1000, and the others in the second, counted from 1030. Thus 1012 is bit 12
  // of the first and 1035 bit 5 of the second. The remainder by 32 keeps the shift within the
  // word, as C++ leaves a larger shift undefined.
  void ShowNewMark() {
    const int32_t g = Selected();
    auto account = Account();
    const bool low = g < 1030;
    const int32_t word =
        account ? account->GetMapInt(rules::account::values,
                                     low ? rules::account::seenGeneralsEntry : rules::account::seenGeneralsHighEntry, 0)
                : 0;
    const int32_t bit = low ? g - 1000 : g - 1030;
    const bool seen = (static_cast<uint32_t>(word) & (1u << (static_cast<uint32_t>(bit) % 32u))) != 0;
    Show(object::newMark, !seen && NetworkFlag(protocol::store::newMarksEnabled));
  }
  // The star skills are the last three of the general's skills and their levels the last three of its levels
  // (the two lists may differ in length).
  static int32_t StarSkillLevel(const std::vector<int32_t>& levels, int32_t k) {
    // With eight levels, k = 0 reads entry 5 and k = 2 the last one, entry 7.
    return At(levels, static_cast<int32_t>(levels.size()) - 3 + k);
  }
  // The star skill tabs: each skill's name and level; the tab chosen stays, else the first is chosen.
  void ShowStarSkills(const net::DynNetObject& record) {
    const std::vector<int32_t> skills = CharList(Selected(), "skills");
    const std::vector<int32_t> levels = IntList(record.GetObject(gk::skillLevels, Value()));
    // Stored before the return below; otherwise a general without skills would look changed to
    // OnPanelTick on each tick.
    shownStarSkillLevels_ = levels;
    if (skills.empty()) return;
    const PathWidgets w{gameObject()};
    bool chosen = false;
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t skill = At(skills, static_cast<int32_t>(skills.size()) - 3 + k);
      // The choice survives a redraw as long as it is one of this general's three star skills. One
      // left from another general usually matches none, and the first skill is then chosen.
      chosen = chosen || (skill > 0 && skill == selectedStarSkillId_);
      w.Text("StarPage/StarSkills/Tabs/Tab" + std::to_string(k) + "/Name",
             ui::GlobalStore().GetCsvString(gk::ST_Skill, std::to_string(skill), "name") + "\nLv." +
                 std::to_string(StarSkillLevel(levels, k)));
    }
    if (chosen) return;
    selectedStarSkillId_ = At(skills, static_cast<int32_t>(skills.size()) - 3);
    if (auto* first = w.Get<engine::ui::UIToggle>("StarPage/StarSkills/Tabs/Tab0")) first->Set(true, false);
  }
  // Uses the names "OnStarSkillTab0" to "OnStarSkillTab2", which RegisterPartnerMenu registers.
  void BindStarSkillTabs() {
    BindToggles(dsb(), PathWidgets{gameObject()}.At("StarPage/StarSkills/Tabs"),
                [](int32_t k) { return "OnStarSkillTab" + std::to_string(k); });
  }
  void StarTabLook(const net::DynNetObject& record) {
    const std::vector<int32_t> levels = IntList(record.GetObject(gk::skillLevels, Value()));
    // The last level belongs to the third star skill; while it is below 1, or there are no levels,
    // the star tab keeps its locked look.
    const bool locked = levels.empty() || levels.back() < 1;
    SetSprite(sprite::starTab, locked ? "shengxingBlack" : "potentialBg");
    SetSprite(sprite::starTabSelect, locked ? "shengxingChioce" : "potentialSelect");
  }
  void SpawnModel(int32_t g, const net::DynNetObject& record) {
    auto* holder = GameObjectAt(object::modelHolder);
    if (!holder) return;
    // The old model is removed at once, so two models do not stand in the holder together and
    // RaiseModel finds just the new one.
    app::Global::DestroyChildrenImmediate(holder);
    const int32_t grade = record.GetInt(gk::shengPin, 0);
    const int32_t look = record.GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0);
    // Skin and title apply to the player's own leader; other generals pass 0 for both. The integer
    // division keeps the digits above the lowest eight, so 300000005 gives 3.
    const int32_t skin = IsOwnLeader(g) ? record.GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
    const int32_t title = IsOwnLeader(g) ? AccountInt("leaderTitleValue") / 100000000 : 0;
    CallProcessNetwork("SpawnPartnerModel",
                       {Value::Weak(holder), Value(g), Value(grade), Value(look), Value(skin), Value(title), Value(0.0),
                        Value(0.0), Value(-5.0), Value(1.5), Value(1.5), Value(1.0)});
    // Set after the spawn call; with no holder the method has already returned, and the dirty mark
    // stays for a later try.
    modelDirty_ = false;
    modelGeneralId_ = g;
    RaiseModel();
  }
  // The model stands in front of the menu's pictures.
  void RaiseModel() {
    if (auto* holder = GameObjectAt(object::modelHolder))
      for (auto* widget : holder->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true))
        widget->SetDepth(kModelDepth);
  }
  void TweenBar(size_t index, float width, bool callBack) {
    auto* bar = ListItem<engine::ui::UISprite>(sprites, index);
    if (!bar) return;
    auto* tween = engine::ui::TweenScale::Begin(bar->gameObject(), kBarSeconds, {width, kBarHeight, 1});
    if (!tween) return;
    // The bar's tween can still carry the callback from an earlier feed. Without clearing it, an
    // ordinary fill would also end in OnTweenScaleEnd2 and empty the bar.
    tween->ClearOnFinished();
    if (callBack) tween->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnTweenScaleEnd2");
  }
  void SpellDigits(size_t gridIndex, int32_t value) {
    auto* digits = Grid(gridIndex);
    if (!digits) return;
    ui::SpellWithSprites(digits->gameObject(), std::to_string(value), true);
    digits->Reposition();
  }
  void PowerPopup(int32_t from, int32_t to) {
    if (auto* popup = ShowOn(home::PopLayer(), key::PopupPowerChange, {0, 0, -300})) {
      Value args[] = {Value(from), Value(to), Value(true)};
      popup->MemberCall("SetData", args);
    }
  }
  void OpenFragmentSource() {
    if (auto* source = ShowOn(home::MainLayer(), key::PanelFragmentSource, {0, 0, -800})) {
      Value arg(Selected());
      source->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
  }
  // Tells the top bar, if it is open, which panel now stands under it.
  static void TellTopBar(std::string_view panel) {
    if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
      Value key{std::string(panel)};
      top->MemberCall("SetData", std::span<const Value>(&key, 1));
    }
  }
  void NextGuideStep() {
    // Shows the guide panel before moving it on, unlike AnswerGuideLine, which does nothing when
    // the guide is not open.
    if (auto* guide = ShowOn(home::PopLayer(), protocol::generalpanel::TutorialGuide, {0, 0, -300}))
      guide->MemberCall("NextTutorial");
  }
  // A running guide line among `lines` whose row points at the control just pressed goes on.
  static void AnswerGuideLine(std::span<const int32_t> lines) {
    const int32_t line = ui::GlobalStore().GetInt(menustore::guideLine, 0);
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        std::find(lines.begin(), lines.end(), line) != lines.end())
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
  // Lets callers write the lines in braces. The span points into the list's own array, which lives
  // until the call returns.
  static void AnswerGuideLine(std::initializer_list<int32_t> lines) {
    AnswerGuideLine(std::span<const int32_t>(lines.begin(), lines.size()));
  }
  void LoadPicture(size_t index, std::string_view file) {
    if (auto* texture = ListItem<engine::ui::UITexture>(texs, index))
      boot::QoResourceManager::LoadImage("Partner", file, texture);
  }
  void TintLabelsUnder(size_t index, bool green) {
    if (auto* o = GameObjectAt(index))
      for (auto* l : o->GetComponentsInChildren<engine::ui::UILabel>(true))
        l->SetColor(green ? engine::render::Color{0.1f, 0.9f, 0.19f, 1} : engine::render::Color{1, 1, 1, 1});
  }
  // Returns a copy of the child list, so callers may change the objects while going through it; a
  // missing object gives an empty list.
  std::vector<engine::GameObject*> Children(size_t index) const {
    auto* o = GameObjectAt(index);
    return o ? o->children().Copy() : std::vector<engine::GameObject*>{};
  }
  void SetSprite(size_t index, std::string_view name) const { SetSpriteAt(sprites, index, name); }
  void ShowSprite(size_t index, bool shown) const {
    if (auto* s = ListItem<engine::ui::UISprite>(sprites, index)) s->gameObject()->SetActive(shown);
  }
  void ShowLabel(size_t index, bool shown) const {
    if (auto* l = ListItem<engine::ui::UILabel>(labels, index)) l->gameObject()->SetActive(shown);
  }
  void Show(size_t index, bool shown) const {
    if (auto* o = GameObjectAt(index)) o->SetActive(shown);
  }

  std::map<int32_t, Value> waiting_;                               // sort key -> general still without its row
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> rows_;  // general id -> its row
  std::vector<int32_t> rowOrder_;                                  // the rows in the order they were made
  std::vector<engine::Handle<engine::ui::UIToggle>> tabs_;
  std::vector<engine::Handle<ui::QoScirptBehaviour>> skillRows_;
  // The open page: 0 promotion, 1 level, 2 star, 3 skill, 4 follower.
  int32_t tab_ = 0;
  bool firstShow_ = true;
  bool modelDirty_ = false;
  int32_t selectedRowNumber_ = 0;
  // The follower shown in each slot; -1 means that the slot has not been drawn.
  int32_t shownFollowerIds_[3] = {-1, -1, -1};
  // Set by FillStarPage and read by the star-up and star skill buttons, so they hold the numbers
  // of the page last drawn.
  int32_t fragmentsOwned_ = 0, fragmentsNeeded_ = 0;
  int32_t starAnimCounter_ = 0;
  // The pattern last drawn by ShowStarPattern, as positions among the point and line objects.
  std::vector<int32_t> starPoints_, starLines_;
  Value pendingPowerChange_;
  int32_t shownLevel_ = -1, shownPower_ = -1;
  // The general whose model stands in the holder; it can differ from the selected one until the
  // next ShowPartner.
  int32_t modelGeneralId_ = 0;
  // The first material slot that is short, or -1 when a promotion request may be sent.
  int32_t missingItemSlot_ = -1;
  int32_t hasExpItem_ = -1;
  int32_t selectedStarSkillId_ = 0;
  std::vector<int32_t> shownSkillLevels_;      // the levels the skill rows were last filled with
  int32_t tickSkillPoints_ = -1;               // the skill points the last tick saw
  std::vector<int32_t> shownStarSkillLevels_;  // the levels the star skill tabs show
};

// Registers the panel and the names by which scripts, widgets and the panel's own delayed calls
// reach its methods. Those calls go by text, so renaming a method here or at a caller is not
// caught by the compiler. Some methods carry two names, and Defaults supplies the last argument of
// the method registered just before it.
void RegisterPartnerMenu() {
  using P = PanelPartnerMenu;
  engine::binding::ClassBinding<P> binding(ui::RegisterNativePanel<P>(std::string(key::PanelPartnerMenu)));
  binding.Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("BuildNextRow", &P::BuildNextRow)
      .Method("Refresh", &P::Refresh)
      .Method("RefreshHints", &P::RefreshHints)
      .Method("RefreshHintMarks", &P::RefreshHints)
      .Method("MarkDirty", &P::MarkDirty)
      .Method("RefreshModel", &P::RefreshModel)
      .Method("OnTweenScaleEnd2", &P::OnTweenScaleEnd2)
      .Method("ShowPromotionPage", &P::ShowPromotionPage)
      .Method("ShowLevelPage", &P::ShowLevelPage)
      .Method("ShowStarPage", &P::ShowStarPage)
      .Method("ShowSkillPage", &P::ShowSkillPage)
      .Method("ShowFollowerPage", &P::ShowFollowerPage)
      .Method("FillExpItems", &P::FillExpItems)
      .Method("OnAutoLevelClick", &P::OnAutoLevelClick)
      .Method("OnStarUpClick", &P::OnStarUpClick)
      .Method("ResetStarTweens", &P::ResetStarTweens)
      .Method("OnPromoteClick", &P::OnPromoteClick)
      .Method("OnPromoteReply", &P::OnPromoteReply)
      .Method("RefreshSelectedRow", &P::RefreshSelectedRow)
      .Method("OnSkillUpClick", &P::OnSkillUpClick)
      .Method("ShowSkillPoints", &P::ShowSkillPoints)
      .Method("ClampSkillList", &P::ClampSkillList)
      .Method("OnWeaponClick", &P::OnWeaponClick)
      .Method("OnResetClick", &P::OnResetClick)
      .Method("HideTabMark", &P::HideTabMark)
      .Method("Close", &P::Close)
      .Method("ShowPartner", &P::ShowPartner)
      .Method("AddOrRefreshRow", &P::AddOrRefreshRow)
      .Method("RefreshPartner", &P::AddOrRefreshRow)
      .Method("CollectFollowerIds", &P::CollectFollowerIds)
      .Method("SelectGeneral", &P::SelectGeneral)
      .Defaults({Value(0)})
      .Method("SelectTab", &P::SelectTab)
      .Method("HoldPowerChange", &P::HoldPowerChange)
      .Method("ShowPowerChange", &P::ShowPowerChange)
      .Method("ShowStarUpResult", &P::ShowStarUpResult)
      .Method("ShowStarPattern", &P::ShowStarPattern)
      .Method("AnimateStarStep", &P::AnimateStarStep)
      .Method("AddSkillRow", &P::AddSkillRow)
      .Method("OnRelationsClick", &P::OnRelationsClick)
      .Method("OnExtraViewClick", &P::OnExtraViewClick)
      .Method("OpenHighLevelPanel", &P::OpenHighLevelPanel)
      .Method("OpenGemPanel", &P::OpenGemPanel)
      .Method("OpenSoulPanel", &P::OpenSoulPanel)
      .Method("OpenSubMenuMode0", &P::OpenSubMenuMode0)
      .Method("OpenSubMenuMode1", &P::OpenSubMenuMode1)
      .Method("CheckTutorialLine", &P::CheckTutorialLine)
      .Method("OnStarSkillUpClick", &P::OnStarSkillUpClick)
      .Defaults({Value(0)})
      .Method("ShowStarSkillInfo", &P::ShowStarSkillInfo)
      .Method("HideStarSkillInfo", &P::HideStarSkillInfo)
      .Method("OnFragmentSourceClick", &P::OnFragmentSourceClick)
      .Method("OnSkillLevelsClick", &P::OnSkillLevelsClick)
      .Method("OpenStarMaterialPopup", &P::OpenStarMaterialPopup)
      .Static("shengPinNeedMoneys", [] { return PromotionCoinsTexts(); });
  // A toggle's callback passes just its checked state, so each tab gets its own name with the
  // number built in. The number is captured by value because the function outlives the loop.
  for (int32_t n = 0; n < 5; ++n)
    binding.Method("OnTab" + std::to_string(n), [n](P& p, bool checked) { p.OnTab(n, checked); });
  for (int32_t k = 0; k < 3; ++k) {
    binding.Method("OnStarSkillTab" + std::to_string(k), [k](P& p, bool checked) { p.OnStarSkillTab(k, checked); });
    binding.Method("ShowStarSkillInfo" + std::to_string(k), [k](P& p) { p.ShowStarSkillInfo(k); });
  }
  // The same is done for buttons that pass no argument: the mode or slot is part of the registered
  // name.
  for (int32_t mode = 0; mode < 2; ++mode)
    binding.Method("OnStarSkillUpClick" + std::to_string(mode), [mode](P& p) { p.OnStarSkillUpClick(mode); });
  for (int32_t slot = 0; slot < 3; ++slot) {
    binding.Method("OnFollowerSlotClick" + std::to_string(slot), [slot](P& p) { p.OnFollowerSlotClick(slot); });
    binding.Method("OnFollowerRemoveClick" + std::to_string(slot), [slot](P& p) { p.OnFollowerRemoveClick(slot); });
  }
}

}  // namespace game::generals
