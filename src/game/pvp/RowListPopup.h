// A popup that lists a group one row a frame, each row a template of its own; a new group starts it over. The fight
// records and the ranked history are such lists.
#pragma once

#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetGroup.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

// Names: kClassName (the popup's template and class) and kRow (the row template). A popup that lists a second kind
// of group by SetList also names kListRow, its row template, and the captions of both lists (kTitle, kEmptyText,
// kListTitle, kListEmptyText), since one cached popup shows either.
template <typename Names>
concept HasSecondList = requires {
  Names::kListRow;
};

template <typename Names>
class RowListPopup : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = Names::kClassName;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(core::Value group) {
    if constexpr (HasSecondList<Names>) Caption(Names::kTitle, Names::kEmptyText);
    Start(std::move(group), Names::kRow);
  }
  void SetList(core::Value group) {
    if constexpr (HasSecondList<Names>) {
      Caption(Names::kListTitle, Names::kListEmptyText);
      Start(std::move(group), Names::kListRow);
    }
  }
  void Start(core::Value group, std::string_view row) {
    row_ = row;
    group_ = group;
    next_ = 0;
    ++generation_;
    const PanelWidgets w{gameObject()};
    if (auto* grid = w.At(kGrid)) app::Global::DestroyChildren(grid);
    auto* records = net::AsGroup(group_);
    w.Show(kEmpty, !records || records->Count() == 0);
    if (records && records->Count() > 0)
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {core::Value(generation_)}, 0);
  }
  void AddNextRow(int32_t generation) {
    auto* records = net::AsGroup(group_);
    auto* grid = PanelWidgets{gameObject()}.At(kGrid);
    // A call scheduled for an earlier group is dropped.
    if (generation != generation_ || !records || !grid || next_ >= records->Count()) return;
    if (auto* row = ui::QoScirptBehaviour::NewInstance(row_, grid))
      row->MemberCall("SetData", std::vector<core::Value>{core::Value(records->GetChild(next_))});
    if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
    if (++next_ < records->Count())
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRow", {core::Value(generation_)}, 0);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

  static void Register() {
    using P = RowListPopup<Names>;
    engine::binding::ClassBinding<P> binding(ui::RegisterNativePanel<P>(std::string(kClassName)));
    binding.Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", &P::SetData)
        .Method("AddNextRow", &P::AddNextRow)
        .Method("Close", &P::Close);
    if constexpr (HasSecondList<Names>) binding.Method("SetList", &P::SetList).Method("_1CI0", &P::SetList);
  }

 private:
  static constexpr std::string_view kGrid = "Rows/Grid", kEmpty = "Empty", kCaption = "TitleBar/Caption";
  void Caption(std::string_view title, std::string_view empty) {
    const PanelWidgets w{gameObject()};
    w.Text(kCaption, ui::GlobalStore().GetMsg(title));
    w.Text(kEmpty, ui::GlobalStore().GetMsg(empty));
  }
  std::string_view row_ = Names::kRow;
  core::Value group_;
  int32_t next_ = 0;
  int32_t generation_ = 0;
};

}  // namespace game::pvp
