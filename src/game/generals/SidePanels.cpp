// The general menu's three side panels: PanelPartnerExtraView (a general's card, attributes and skills),
// PanelPartnerSubMenu (the general of `subMenuGeneralId` by mode: its skills or its model) and
// PanelPartnerHighLevel (the heads of every owned general, opened from level 60).
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// The four skill kinds a read-only skill row shows (ultimate, combined, special, finisher).
constexpr int32_t kShownSkillKinds = 4;
// PanelPartnerSubMenu::Close advances the tutorial only while the store's guideLine equals this
// value.
constexpr int32_t kGeneralsGuideLine = 103;

// A new cell under a holder emptied first; null when the cell cannot be made.
ui::QoScirptBehaviour* NewCell(engine::GameObject* holder, std::string_view cell, engine::Vector3 at = {0, 0, 0}) {
  // Nothing is cleared here: callers empty the holder once beforehand, which lets them add several
  // cells to the same grid.
  if (!holder) return nullptr;
  return ui::QoScirptBehaviour::NewInstance(cell, holder, at);
}

// The general's read-only skill rows under a grid, one per kind.
void FillSkillRows(engine::GameObject* grid, int32_t generalId) {
  if (!grid) return;
  app::Global::DestroyChildrenImmediate(grid);
  for (int32_t kind = 0; kind < kShownSkillKinds; ++kind)
    if (auto* row = NewCell(grid, key::OneSkillInfo)) {
      // The row receives the general's id and the kind index 0 to 3, and looks up the skill
      // itself.
      Value args[] = {Value(generalId), Value(kind)};
      row->MemberCall("SetData", args);
    }
  // Layout runs once, after the last row exists; a holder without a UIGrid keeps its rows where
  // they were created.
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->Reposition();
}

}  // namespace

// Opening this panel fills nothing but the localized labels. The content arrives through SetData,
// which can be called again to switch to another general.
class PanelPartnerExtraView : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = key::PanelPartnerExtraView;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // The card and the skill rows are separate cells that get the id through their own "SetData".
  // The stat labels are written here, from the general's record and the ST_Char table.
  void SetData(int32_t generalId) {
    const PathWidgets w{gameObject()};
    if (auto* holder = w.At("CardArea/Card")) {
      app::Global::DestroyChildrenImmediate(holder);
      if (auto* card = NewCell(holder, key::OneGeneralCard)) {
        Value args[] = {Value(generalId), Value(0), Value(false)};
        card->MemberCall("SetData", args);
      }
    }
    // The record may be null for a general the player has no data for; the code below handles that
    // case.
    auto* record = General(generalId);
    static constexpr std::pair<std::string_view, std::string_view> kStats[] = {
        {"Stats/Stat1", gk::stat1}, {"Stats/Stat3", gk::stat3}, {"Stats/Stat5", gk::stat5}, {"Stats/Stat7", gk::stat7},
        {"Stats/Stat9", gk::stat9}, {"Stats/Level", gk::level}, {"Stats/Power", gk::power}};
    // A missing record shows "-" in each of these labels, while a record that merely lacks the
    // field shows 0.
    for (const auto& [path, field] : kStats) w.Text(path, record ? std::to_string(record->GetInt(field, 0)) : "-");
    // Speed is read from the ST_Char row and not from the record, so it doesn't turn into "-" when
    // the record is missing.
    w.Text("Stats/Speed", ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "speed"));
    FillSkillRows(w.At("SkillArea/Skills"), generalId);
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// The panel keeps no general or mode of its own: SetMode reads the id from the store at each call,
// so subMenuGeneralId must be set before SetMode runs.
class PanelPartnerSubMenu : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = key::PanelPartnerSubMenu;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Mode 0: the general's skills; mode 1: its model. The general is the one the menu left in `subMenuGeneralId`.
  void SetMode(int32_t mode) {
    const int32_t generalId = ui::GlobalStore().GetInt(menustore::subMenuGeneralId, 0);
    const PathWidgets w{gameObject()};
    // The message key ends in 0 or 1. Any mode other than 1 counts as 0, so mode 2 would get the
    // title ending in 0 and the skill rows, matching the tests below.
    w.Text("Title", ui::GlobalStore().GetMsg(std::string(msg::subMenuMode) + std::to_string(mode == 1 ? 1 : 0)));
    if (auto* holder = w.At("CellArea/Head")) {
      // The head is rebuilt in both modes, since the general may have changed since the last call.
      app::Global::DestroyChildrenImmediate(holder);
      if (auto* head = NewCell(holder, key::OneGeneralHead)) {
        Value args[] = {Value(generalId), Value(0)};
        head->MemberCall("SetData", args);
      }
    }
    // Skills and model area are switched as opposites, so exactly one of the two is asked to show
    // after a mode change.
    w.Show("CellArea/Skills", mode != 1);
    w.Show("ModelArea", mode == 1);
    // The skill mode ends here. The model slot is left as it was, hidden, and is emptied when mode
    // 1 is next set.
    if (mode != 1) {
      FillSkillRows(w.At("CellArea/Skills"), generalId);
      return;
    }
    if (auto* holder = w.At("ModelArea/Slot")) {
      app::Global::DestroyChildrenImmediate(holder);
      if (auto* slot = NewCell(holder, key::OneGeneralSlot)) {
        Value arg(generalId);
        // The span points at the local value, which stays alive until the call returns.
        slot->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
    }
  }

  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    // The flag is cleared on each close, whether or not a guide is running. The guide step below
    // additionally needs guideActive above 0, the matching guide line and an existing
    // TutorialGuide panel.
    ui::GlobalStore().SetInt(menustore::subMenuFlag, 0);
    // The generals menu's branch guide ends on this close.
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == kGeneralsGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::generalpanel::TutorialGuide))
        guide->MemberCall("NextTutorial");
  }
};

// The level condition for opening isn't tested here; the panel simply lists whatever Generals()
// holds at the time it is shown.
class PanelPartnerHighLevel : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = key::PanelPartnerHighLevel;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // The list is rebuilt at each show, so generals gained or lost since the last one are picked up.
  void OnPanelShow() {
    auto* grid = PathWidgets{gameObject()}.At("HeadArea/Heads");
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid);
    // The value is held in a local so that the map stays alive while the loop walks it.
    const Value generals = Generals();
    if (generals.IsMap())
      for (const auto& [id, value] : generals.AsMap())
        if (auto* record = net::AsRecord(value))
          if (auto* head = NewCell(grid, key::OneGeneralHead)) {
            // The id comes from the record's partnerId field, not from the map key. Entries that
            // aren't records are skipped.
            Value args[] = {Value(record->GetInt(gk::partnerId, 0)), Value(0)};
            head->MemberCall("SetData", args);
          }
    // This also runs when no head was made, after the old ones were removed.
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->Reposition();
  }

  // The menu hid the main city for this panel: it comes back with the close.
  void Close() {
    // The panel is closed first and the Main layer is shown after it. A way of closing that
    // bypasses this method would not bring that layer back.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
  }
};

// Each class is registered under its kClassName, the same name its Close passes to
// CloseHotUpdatePanel. The method strings are the names used for calls by name, so renaming a C++
// method must leave them unchanged.
void RegisterSidePanels() {
  using engine::binding::ClassBinding;
  using E = PanelPartnerExtraView;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("SetData", &E::SetData)
      .Method("Close", &E::Close);
  using S = PanelPartnerSubMenu;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("SetMode", &S::SetMode)
      .Method("Close", &S::Close);
  using H = PanelPartnerHighLevel;
  // Of the three panels, only this one binds OnPanelShow, as it needs no argument to fill itself.
  ClassBinding<H>(ui::RegisterNativePanel<H>(std::string(H::kClassName)))
      .Method("OnPanelInit", &H::OnPanelInit)
      .Method("OnPanelShow", &H::OnPanelShow)
      .Method("Close", &H::Close);
}

}  // namespace game::generals
