// PanelPartnerList: the roster of the game's catalogue: owned generals in a first grid, generals to recruit from
// fragments in a second, type tabs, one cell a frame, and the header's coins, diamonds and stamina.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// Lies outside the types 0 to 3 that the other tabs filter by, so it can't be mistaken for one of
// them.
constexpr int32_t kAllTypes = 255;
constexpr float kColumn = 220, kDividerStart = -330;
// The grids draw their cells at this scale: a grid column of kColumn / kCellScale is kColumn wide on screen.
constexpr float kCellScale = 0.88f;
// The first account level that may open the coin popup: level 9 still gets the tip, level 10 gets
// the popup.
constexpr int32_t kCoinsLevel = 10;
constexpr std::string_view kBuyCoinsTip = "MSG_BUY_COINS_NEED_LEVEL";
constexpr std::string_view kPopupBuyCoins = "PopupBuyCoins", kPopupBuyStamina = "PopupBuyStamina";

namespace path {
constexpr std::string_view owned = "Scroll/Owned", notOwned = "Scroll/NotOwned", divider = "Scroll/Divider",
                           scroll = "Scroll", coins = "Header/Coins", diamonds = "Header/Diamonds",
                           stamina = "Header/Stamina", tabs = "Tabs", background = "Background";
}

// The tabs in widget order and the type each filters by.
constexpr int32_t kTabTypes[5] = {kAllTypes, 0, 2, 1, 3};

}  // namespace

class PanelPartnerList : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelPartnerList";

  void OnPanelInit() {
    if (auto* o = gameObject()) o->SetName("PanelMainPartnerMenu");
    resetScroll_ = true;
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    if (auto* t = w().Get<engine::ui::UITexture>(path::background))
      boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png", t);
    BindTabs();
  }
  // Refresh comes before the tutorial step, so the header is filled and the cells are queued by
  // then. Dragging is off while guideActive is 1 or more, which keeps the list still under the
  // guide.
  void OnPanelShow() {
    Refresh();
    CallProcessNetwork("RefreshTutorialStep", {});
    if (auto* view = w().Get<engine::ui::UIScrollView>(path::scroll))
      view->dragEnabled = ui::GlobalStore().GetInt(menustore::guideActive, 0) < 1;
  }
  // The delayed building is stopped first, so that no cell is added to grids that are being
  // emptied. Waiting entries in owned_ and notOwned_ may stay behind, since Refresh clears both
  // before it fills them.
  void OnPanelHide() {
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    if (auto* b = dsb()) b->StopAllRoutines();
    // Refresh skips every general found in this map. If the entries outlived their objects, the
    // next show would leave those generals without a cell.
    cells_.clear();
    for (auto& byType : cellsByType_) byType.clear();
    for (auto p : {path::owned, path::notOwned})
      if (auto* grid = w().At(p)) {
        app::Global::DestroyChildrenImmediate(grid);
        if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
      }
  }

  // Sorts the open generals into two ordered queues and leaves the creation of cells to
  // BuildNextCell. Cells that exist already are kept and only shown, hidden or moved, so their
  // contents don't change here; RefreshCell does that.
  void Refresh() {
    // Ends the chain of an earlier Refresh; otherwise two chains would run side by side and build
    // more than one cell a frame.
    if (auto* b = dsb()) b->StopAllRoutines();
    owned_.clear();
    notOwned_.clear();
    FillHeader();
    int32_t ownedCount = 0;
    const std::vector<int32_t> lineup = IntList(AccountObject(rules::account::lineup));
    for (int32_t id : IntList(ui::GlobalStore().GetObject(protocol::reddot::openPartnerIds, Value()))) {
      // Filtered before the count, so the divider follows the owned generals of the chosen type
      // and not the whole collection.
      if (typeFilter_ != kAllTypes && CharInt(id, "Type") != typeFilter_) continue;
      auto* record = General(id);
      // Counted before the check for an existing cell, because built cells take up room in front
      // of the divider too.
      if (record) ++ownedCount;
      if (cells_.count(id)) continue;
      if (record) {
        const bool inLineup = std::find(lineup.begin(), lineup.end(), id) != lineup.end();
        // A map holds one general per key, and storing under a used key would replace the one
        // waiting there. The key therefore goes through FreeKey together with the queue.
        owned_[FreeKey(owned_, OwnedKey(inLineup, record->GetInt(gk::power, 0)))] = id;
      } else {
        notOwned_[FreeKey(notOwned_, NotOwnedKey(id, ItemCount(id), CharInt(id, "recruit")))] = id;
      }
    }
    if (resetScroll_)
      if (auto* view = w().Get<engine::ui::UIScrollView>(path::scroll)) view->ResetPosition();
    // Owned generals stand two to a column, so an odd one still takes a full column. Five owned
    // make 3 columns: 3 * 220 - 330 = 330, and the second grid starts at 480. With none owned the
    // divider stays at -330.
    const float divider =
        ownedCount == 0 ? kDividerStart : std::ceil(static_cast<float>(ownedCount) * 0.5f) * kColumn + kDividerStart;
    if (auto* d = w().At(path::divider)) d->SetLocalPosition({divider, 0, 0});
    if (auto* second = w().At(path::notOwned)) second->SetLocalPosition({divider + 150, second->localPosition().y, 0});
    for (int32_t type : {0, 2, 1, 3}) {
      auto& map = cellsByType_[static_cast<size_t>(type)];
      // The handle can outlive its cell, hence the null checks before the object is used.
      for (auto& [id, cell] : map) {
        auto* c = cell.Get();
        if (!c || !c->gameObject()) continue;
        const bool shown = typeFilter_ == kAllTypes || typeFilter_ == type;
        c->gameObject()->SetActive(shown);
        // Integer halves: with 5 cells of a type, (2 + 4) * 220 / 0.88 = 1500. All shown cells of
        // that type get this same point, and the Reposition below asks the grids to lay them out.
        if (shown)
          c->gameObject()->SetLocalPosition({(static_cast<float>(map.size() / 2) + 4) * kColumn / kCellScale, 0, 0});
      }
    }
    Reposition();
    if (!owned_.empty() || !notOwned_.empty())
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNextCell", {}, 0.0f);
  }

  // Takes the lowest key, from the owned queue until that is empty and then from the other, and
  // schedules itself again. The call that finds both queues empty schedules nothing, which ends
  // the chain.
  void BuildNextCell() {
    for (auto* queue : {&owned_, &notOwned_}) {
      if (queue->empty()) continue;
      // Key and id are copied, as the erase on the next line destroys the entry they come from.
      const auto [key, id] = *queue->begin();
      queue->erase(queue->begin());
      const bool owned = queue == &owned_;
      // Checked again at build time, so a general that was queued twice still gets one cell.
      if (!cells_.count(id))
        BuildCell(id, w().At(owned ? path::owned : path::notOwned), "OneMainPartner" + TenDigits(key));
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNextCell", {}, 0.0f);
      return;
    }
  }

  // A cell enters the maps only once it has been created. If the grid or the instance is missing,
  // the general stays unknown and the next Refresh queues it again.
  void BuildCell(int32_t id, engine::GameObject* grid, const std::string& name) {
    if (!grid) return;
    // Read before the new cell joins the grid, so it equals the new cell's index.
    const auto children = static_cast<float>(grid->children().size());
    // Even indexes go to the upper row, odd ones 410 lower. Index 5 gives ceil(5.5) * 250 = 1500
    // and y = -410.
    const engine::Vector3 at{std::ceil((children + 6) * 0.5f) * kColumn / kCellScale,
                             -static_cast<float>(static_cast<int32_t>(children) % 2) * 410, 0};
    auto* cell = ui::QoScirptBehaviour::NewInstance(key::OneMainPartner, grid, at);
    if (!cell) return;
    // Record and id are handed over before Init runs. A general that isn't owned has no record and
    // gets its id alone.
    if (auto* record = General(id)) {
      Value arg = RecordValue(record);
      cell->MemberCall("SetRecord", std::span<const Value>(&arg, 1));
    }
    Value idArg(id);
    cell->MemberCall("SetGeneralId", std::span<const Value>(&idArg, 1));
    cell->MemberCall("Init");
    cell->gameObject()->SetName(name);
    cells_[id] = engine::Handle<ui::QoScirptBehaviour>(cell);
    const int32_t type = CharInt(id, "Type");
    // The type is used as an index into an array of four, so values outside 0 to 3 must not get
    // through.
    if (type >= 0 && type <= 3)
      cellsByType_[static_cast<size_t>(type)][id] = engine::Handle<ui::QoScirptBehaviour>(cell);
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
  }

  // Forgets the general in both maps, so a later Refresh can build its cell anew, in the other
  // grid if ownership has changed. An id without a cell is ignored.
  void RemoveCell(int32_t id) {
    auto it = cells_.find(id);
    if (it == cells_.end()) return;
    // Destroyed at once and not at the end of the frame, so the object is gone before the grids
    // are laid out again.
    if (auto* cell = it->second.Get(); cell && cell->gameObject()) engine::DestroyImmediate(cell->gameObject());
    cells_.erase(it);
    for (auto& byType : cellsByType_) byType.erase(id);
    Reposition();
  }
  void SetCellHint(int32_t id, bool hint) {
    if (auto* cell = Cell(id)) {
      Value arg(hint);
      cell->MemberCall("SetHint", std::span<const Value>(&arg, 1));
    }
  }
  void RefreshCell(int32_t id) {
    if (auto* cell = Cell(id)) cell->MemberCall("Refresh");
  }
  // Walks all built cells, those of the second grid included.
  void RefreshOwnedMarks() {
    for (auto& [id, cell] : cells_)
      if (auto* c = cell.Get()) c->MemberCall("Refresh");
  }

  // A toggle also reports when it goes off; that report is dropped, so one switch of tabs leads to
  // one Refresh. Tab 3, for example, selects type 1.
  void OnTab(int32_t n, bool on) {
    if (!on || n < 0 || n > 4 || kTabTypes[n] == typeFilter_) return;
    typeFilter_ = kTabTypes[n];
    Refresh();
  }

  void OnBuyCoins() {
    if (AccountInt(rules::account::LV) < kCoinsLevel) {
      Tip(ui::GlobalStore().GetMsg(kBuyCoinsTip));
      return;
    }
    ShowOn(home::PopLayer(), kPopupBuyCoins, {0, 0, -150});
  }
  void OnBuyStamina() {
    if (auto* popup = ShowOn(home::PopLayer(), kPopupBuyStamina, {0, 0, -150})) {
      Value kind(0);
      popup->MemberCall("SetData", std::span<const Value>(&kind, 1));
    }
  }
  // Does nothing if the shop is already up. The roster is closed directly and not through Close,
  // so the top bar hears of the shop but gets no OnPanelClosed, and the tutorial isn't moved on.
  void OnChargeShop() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(home::kPanelChargeShop)) return;
    ShowOn(home::MainLayer(), home::kPanelChargeShop, {0, 0, -1350});
    if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
      Value name{std::string(home::kPanelChargeShop)};
      top->MemberCall("SetData", std::span<const Value>(&name, 1));
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
  }
  // The leader's growth opens over the roster.
  void OnLeaderGrowth() {
    // 200 below the roster's own z: a roster at -900 gives -1100, which is also the value used
    // without a game object.
    const float z = gameObject() ? gameObject()->localPosition().z - 200 : -1100;
    ShowOn(home::MainLayer(), key::PanelLeaderGrowth, {0, 0, z});
  }
  // Until the challenge hall comes, the underground arena opens from here too.
  void OnUndergroundArena() {
    const float z = gameObject() ? gameObject()->localPosition().z - 200 : -1100;
    ShowOn(home::MainLayer(), key::PanelUndergroundArena, {0, 0, z});
  }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (auto* top = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::PanelTopBar)) {
      Value name{std::string(kClassName)};
      top->MemberCall("OnPanelClosed", std::span<const Value>(&name, 1));
    }
    // The guide advances only while it is active, and after the roster has been closed.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
    // A step that waits for the list to go goes on as well.
    CallProcessNetwork("RefreshTutorialStep", {});
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // No account record: the header is left as it is.
  void FillHeader() {
    auto account = Account();
    if (!account) return;
    CallProcessNetwork("SetBigNumberLabel", {Value::Weak(w().Get<engine::ui::UILabel>(path::coins)),
                                             Value(int64_t{account->GetInt(rules::account::money, 0)})});
    // The first amount is widened to 64 bits before the addition, so two large balances can't
    // overflow the sum.
    w().Text(path::diamonds, std::to_string(int64_t{account->GetInt(rules::account::gmoney, 0)} +
                                            account->GetInt(rules::account::gmoneyFree, 0)));
    // A missing entry counts as 60. The limit shown is twice the level plus 58: 60 at level 1, 78
    // at level 10.
    const int32_t stamina = account->GetMapInt(rules::account::values, rules::account::staminaEntry, 60);
    w().Text(path::stamina,
             std::to_string(stamina) + "/" + std::to_string(account->GetInt(rules::account::LV, 0) * 2 + 58));
  }
  void Reposition() {
    for (auto p : {path::owned, path::notOwned})
      if (auto* g = w().Get<engine::ui::UIGrid>(p)) g->repositionNow = true;
  }
  // Meant to run once per panel, from OnPanelInit, as each run adds another listener to every
  // toggle. Only children with a toggle are numbered, and their order has to match kTabTypes.
  void BindTabs() {
    auto* bar = w().At(path::tabs);
    if (!bar) return;
    int32_t n = 0;
    for (auto* child : bar->children()) {
      auto* toggle = child->GetComponent<engine::ui::UIToggle>();
      if (!toggle) continue;
      // The listener holds a handle instead of the panel itself, so a toggle that fires after the
      // panel is gone finds null and does nothing.
      engine::Handle<engine::Component> self(dsb());
      toggle->AddOnChange([self, n](bool on) {
        if (auto* b = static_cast<ui::QoScirptBehaviour*>(self.Get())) {
          Value args[] = {Value(n), Value(on)};
          b->MemberCall("OnTab", args);
        }
      });
      ++n;
    }
  }
  // Null both for a general without a cell and for a cell whose object no longer exists.
  ui::QoScirptBehaviour* Cell(int32_t id) {
    auto it = cells_.find(id);
    return it == cells_.end() ? nullptr : it->second.Get();
  }

  // Not reset on hide, so the chosen type still applies when the same panel is shown again.
  int32_t typeFilter_ = kAllTypes;
  bool resetScroll_ = false;
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> cells_;           // general id -> its cell
  std::map<int32_t, engine::Handle<ui::QoScirptBehaviour>> cellsByType_[4];  // the same by ST_Char "Type"
  std::map<int32_t, int32_t> owned_, notOwned_;                              // order key -> general waiting
};

// MemberCall and MemberCallDelayed find methods by these strings. This class itself relies on
// "BuildNextCell" and "OnTab", so renaming either here breaks the building of cells or the tabs.
// SetCellHint and RefreshCell each answer to a second name as well.
void RegisterPartnerList() {
  using P = PanelPartnerList;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("Refresh", &P::Refresh)
      .Method("BuildNextCell", &P::BuildNextCell)
      .Method("RemoveCell", &P::RemoveCell)
      .Method("SetCellHint", &P::SetCellHint)
      .Method("SetPartnerDot", &P::SetCellHint)
      .Method("RefreshCell", &P::RefreshCell)
      .Method("RefreshOwnedMarks", &P::RefreshOwnedMarks)
      .Method("RefreshPartnerRow", &P::RefreshCell)
      .Method("OnTab", &P::OnTab)
      .Method("OnBuyCoins", &P::OnBuyCoins)
      .Method("OnBuyStamina", &P::OnBuyStamina)
      .Method("OnChargeShop", &P::OnChargeShop)
      .Method("OnLeaderGrowth", &P::OnLeaderGrowth)
      .Method("OnUndergroundArena", &P::OnUndergroundArena)
      .Method("Close", &P::Close);
}

}  // namespace game::generals
