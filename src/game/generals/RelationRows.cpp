// The relations view of a general: PanelPartnerRelations builds one OneRelationDetail row a frame, three relations
// with other generals and three with the general's own equipment, each with its level, bonus and the generals or
// piece involved, lit when active. The rows also serve another player's generals.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/DevelopRules.h"
#include "game/generals/GeneralPanels.h"
#include "game/generals/PanelSupport.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::generals {

using core::Value;
namespace gk = rules::general;

namespace {

// kBand, kBandNext and kAddType are prefixes that get a number appended. Band 2 reads
// MSG_RELATION_BAND2 and MSG_RELATION_NEXT2, while kNext is the same stem used without a number
// for an inactive relation.
constexpr std::string_view kInactive = "MSG_RELATION_INACTIVE", kActive = "MSG_RELATION_ACTIVE",
                           kCondition = "MSG_RELATION_CONDITION", kNext = "MSG_RELATION_NEXT",
                           kEquipCondition = "MSG_RELATION_EQUIP_CONDITION", kEquipLevel = "MSG_RELATION_EQUIP_LEVEL",
                           kEquipNext = "MSG_RELATION_EQUIP_NEXT", kAddType = "MSG_REALTION_ADD_TYPE",
                           kBand = "MSG_RELATION_BAND", kBandNext = "MSG_RELATION_NEXT";
// Store keys that switch the rows to another player's data: the flag, that player's records, and
// two parallel lists with ids and grades.
constexpr std::string_view kOtherView = "otherPlayerView", kOtherGenerals = "otherPlayerGenerals",
                           kOtherExtraIds = "otherPlayerExtraIds", kOtherExtraGrades = "otherPlayerExtraGrades";
constexpr int32_t kGuideLine = 103, kRelations = 6;
const engine::render::Color kGreen{0.1f, 1, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1};

namespace path {
constexpr std::string_view name = "Name", level = "Level", bonus = "Bonus", state = "State", condition = "Condition",
                           next = "Next", frame = "Frame", cells = "Cells", heads = "Cells/Heads",
                           items = "Cells/Items";
}

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}

bool OtherPlayerView() {
  return ui::GlobalStore().GetInt(kOtherView, 0) == 1;
}

// Another player's general record by general id.
net::DynNetObject* OtherPlayerGeneral(int32_t id) {
  const Value group = ui::GlobalStore().GetObject(kOtherGenerals, Value());
  auto match = [id](const Value& v) -> net::DynNetObject* {
    auto* r = v.ObjectAs<net::DynNetObject>();
    // The record's own id is converted by OtherPlayerGeneralId before comparing, so callers pass
    // the plain general id.
    return r && OtherPlayerGeneralId(r->GetInt(gk::partnerId, 0)) == id ? r : nullptr;
  };
  // The records may be stored as a list or as a map, and both are searched by value. An absent
  // entry is neither, so the result is null.
  if (group.IsList())
    for (const Value& v : group.AsList())
      if (auto* r = match(v)) return r;
  if (group.IsMap())
    for (const auto& [key, v] : group.AsMap())
      if (auto* r = match(v)) return r;
  return nullptr;
}

// A grade of another player's general outside the records: the parallel id and grade lists.
std::optional<int32_t> OtherPlayerExtraGrade(int32_t id) {
  const std::vector<int32_t> ids = IntList(ui::GlobalStore().GetObject(kOtherExtraIds, Value()));
  const std::vector<int32_t> grades = IntList(ui::GlobalStore().GetObject(kOtherExtraGrades, Value()));
  // Stops at the shorter list. With ids 1003 and 1010 but only one grade, 1010 yields no grade
  // instead of reading past the end.
  for (size_t i = 0; i < ids.size() && i < grades.size(); ++i)
    if (ids[i] == id) return grades[i];
  return std::nullopt;
}

// The one place that chooses between the player's generals and another player's. The row code
// reads records through it, so both views share the same path.
net::DynNetObject* RecordOf(int32_t id) {
  return OtherPlayerView() ? OtherPlayerGeneral(id) : General(id);
}

}  // namespace

// One row of the view. It is filled by either SetGeneralRelation or SetEquipRelation, which share
// the name, level and bonus widgets and switch between the heads and the items cell group.
class OneRelationDetail : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneRelationDetail";

  void OnPanelInit() {
    if (auto* o = gameObject()) o->SetName(std::string(kClassName));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
  }

  // Fills the row as inactive first, then lets ShowActiveGrade overwrite the texts and colours
  // when both generals are present. An index outside the partner list gives partner 0.
  void SetGeneralRelation(int32_t generalId, int32_t index) {
    const PathWidgets w{gameObject()};
    const std::string row = std::to_string(generalId);
    const int32_t partner = At(CharList(generalId, "relationPartners"), index);
    w.Text(path::level, "Lv.0");
    w.Text(path::state, Msg(kInactive));
    w.Text(path::condition, "[19FF00]" + Msg(kCondition));
    w.Text(path::next, Msg(kNext));
    int32_t level = 0;
    std::optional<int32_t> own, other;
    if (auto* record = RecordOf(generalId)) own = record->GetInt(gk::shengPin, 0);
    if (auto* record = RecordOf(partner)) other = record->GetInt(gk::shengPin, 0);
    // In the other player's view a partner may have no record but still appear in the extra lists,
    // so its grade is looked up there. The row's own general has no such second source.
    if (OtherPlayerView() && !other) other = OtherPlayerExtraGrade(partner);
    // Having a general is what counts, not its grade: two generals of grade 0 already make the
    // relation active. The lower grade decides, so 3 and 5 give level 3, which ShowActiveGrade
    // displays as Lv.4.
    if (own && other) {
      level = std::min(*own, *other);
      ShowActiveGrade(level);
    }
    const std::vector<std::string> names = ui::GlobalStore().GetCsvStringList(gk::ST_Char, row, "relationNames");
    // The table lists the names of both relation kinds in one column, so the same index 0 to 5 is
    // used here and in SetEquipRelation. A short list leaves the name empty.
    w.Text(path::name, index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : std::string());
    w.Text(path::bonus, TextStart(generalId) + BonusText(generalId, index, level));
    if (auto* heads = w.At(path::heads)) {
      // The old cells are destroyed at once, so the Reposition further down lays out only the new
      // ones.
      app::Global::DestroyChildrenImmediate(heads);
      for (int32_t id : {generalId, partner})
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::OneGeneralHead, heads)) {
          const Value args[] = {Value(id), Value(0)};
          cell->MemberCall("SetData", args);
        }
      if (auto* grid = heads->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    }
    w.Show(path::heads, true);
    w.Show(path::items, false);
  }

  // Shows the level of one piece of the general's equipment. Unlike a relation between generals,
  // level 0 here means inactive, and the level is displayed as it is, without adding 1.
  void SetEquipRelation(int32_t generalId, int32_t index) {
    const PathWidgets w{gameObject()};
    // Maps the row index to an equipment slot: 3 becomes 0, while 4 and 5 keep their number. The
    // slot picks both the level in the record and the item id in the table.
    const int32_t slot = index == 5 ? 5 : (index == 4 ? 4 : 0);
    auto* record = RecordOf(generalId);
    const std::vector<std::string> names =
        ui::GlobalStore().GetCsvStringList(gk::ST_Char, std::to_string(generalId), "relationNames");
    const std::string name = index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : std::string();
    w.Text(path::name, name);
    w.Text(path::state, Format(Msg(kEquipCondition), {name}));
    w.Text(path::condition, Format(Msg(kEquipLevel), {"1"}));
    w.Text(path::next, Msg(kEquipNext) + "1");
    if (auto* cells = w.At(path::cells)) cells->SetLocalPosition({-100, 0, 0});
    if (auto* condition = w.At(path::condition)) condition->SetLocalPosition({225, 9, 0});
    int32_t level = 0;
    // Without a record the level stays 0 and the texts set above keep asking for level 1. With
    // one, a piece at level 2 shows 3 as the next level.
    if (record) {
      level = At(IntList(record->GetObject(gk::equipsJueXings, Value())), slot);
      w.Text(path::condition, Format(Msg(kEquipLevel), {std::to_string(level + 1)}));
      w.Text(path::next, Msg(kEquipNext) + std::to_string(level + 1));
    }
    w.Text(path::level, "Lv." + std::to_string(level));
    for (auto p : {path::name, path::level, path::bonus}) w.Color(p, level < 1 ? kGrey : kGreen);
    // The frame is only ever brightened here. An inactive row keeps the look of its template,
    // which works because PanelPartnerRelations builds new rows for each general.
    if (level > 0) w.Color(path::frame, kWhite);
    w.Text(path::bonus, TextStart(generalId) + BonusText(generalId, index, level));
    if (auto* items = w.At(path::items)) {
      app::Global::DestroyChildrenImmediate(items);
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(key::PanelItemShow, items)) {
        const Value args[] = {Value(At(CharList(generalId, "equipsIds"), slot)), Value(level), Value(0)};
        cell->MemberCall("SetData", args);
      }
      if (auto* grid = items->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    }
    w.Show(path::heads, false);
    w.Show(path::items, true);
  }

  // Takes the lower grade c, counted from 0, and displays it counted from 1. For c = 3 the row
  // shows Lv.4 and names 5 as the next level.
  void ShowActiveGrade(int32_t c) {
    const PathWidgets w{gameObject()};
    w.Text(path::state, Msg(kActive));
    if (auto* condition = w.At(path::condition)) condition->SetLocalPosition({112, 9, 0});
    // The band gives the number of the condition text and an optional plus part, so band 2 with
    // plus 1 ends in "+1" and plus 0 adds nothing. When no band matches, the condition and next
    // texts set by the caller remain.
    if (const RelationBand band = RelationBandOf(c); band.matched) {
      const std::string n = std::to_string(band.band);
      w.Text(path::condition, Msg(std::string(kBand) + n) + (band.plus > 0 ? "+" + std::to_string(band.plus) : ""));
      w.Text(path::next, Msg(std::string(kBandNext) + n) + std::to_string(c + 2));
    }
    w.Text(path::level, "Lv." + std::to_string(c + 1));
    for (auto p : {path::name, path::level, path::bonus}) w.Color(p, kGreen);
    w.Color(path::frame, kWhite);
  }

  void OnPanelClick() {
    if (ui::GlobalStore().GetInt(menustore::guideActive, 0) > 0 &&
        ui::GlobalStore().GetInt(menustore::guideLine, 0) == kGuideLine)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel("TutorialGuide")) guide->MemberCall("NextTutorial");
  }

 private:
  // The record's attribute text when there is one, else the table's description.
  static std::string TextStart(int32_t generalId) {
    // A record wins even when its text is empty; the table is read only when there is no record.
    if (auto* record = RecordOf(generalId)) return record->GetString(gk::attributeText, "");
    return ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "relationDescs");
  }
  // Joins the bonuses of this relation with commas, each formatted through the text of its type.
  // No bonuses give an empty string, so the row then shows only the start text.
  static std::string BonusText(int32_t generalId, int32_t index, int32_t level) {
    std::string text;
    for (const RelationBonus& bonus :
         RelationBonuses(CharList(generalId, "relationAddTypes"), CharList(generalId, "relationAddValues"),
                         CharList(generalId, "relationAddValuesUp"), index, level)) {
      if (!text.empty()) text += ",";
      text += Format(Msg(std::string(kAddType) + std::to_string(bonus.type)), {bonus.value});
    }
    return text;
  }
};

// The relations of one general: six rows built one a frame, general relations 0..2 then equipment 3..5.
class PanelPartnerRelations : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelPartnerRelations";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Starts the view over for a general. The counter is reset and the old rows are destroyed before
  // the first BuildNextRow is queued, so rows of two generals do not mix.
  void SetData(int32_t generalId) {
    generalId_ = generalId;
    next_ = 0;
    const PathWidgets w{gameObject()};
    w.Text("Title", ui::GlobalStore().GetCsvString(gk::ST_Char, std::to_string(generalId), "name"));
    app::Global::DestroyChildrenImmediate(w.At("Rows"));
    if (auto* b = dsb()) b->MemberCallDelayed("BuildNextRow", {Value(generalId)}, 0);
  }
  void BuildNextRow(int32_t generalId) {
    // A call still queued for the previous general no longer matches generalId_ and ends there.
    // The check on next_ stops the chain after six rows, even if two calls for the same general
    // are pending.
    if (generalId != generalId_ || next_ >= kRelations) return;
    auto* rows = PathWidgets{gameObject()}.At("Rows");
    if (!rows) return;
    // The counter moves on before the row is created, so a row that cannot be made is skipped and
    // not tried again without end.
    const int32_t index = next_++;
    if (auto* row = ui::QoScirptBehaviour::NewInstance(key::OneRelationDetail, rows)) {
      const Value args[] = {Value(generalId), Value(index)};
      // Indexes 0 to 2 are relations with generals, and 3 to 5 are the equipment ones. Both
      // methods are called by name with the same two arguments.
      row->MemberCall(index < 3 ? "SetGeneralRelation" : "SetEquipRelation", args);
    }
    if (auto* grid = rows->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    // Queues the next row with the same general id, which lets the check at the top recognise a
    // stale call.
    if (next_ < kRelations)
      if (auto* b = dsb()) b->MemberCallDelayed("BuildNextRow", {Value(generalId)}, 0);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  // Counts the rows attempted, including any that could not be created; 6 means the view is
  // finished.
  int32_t rowsBuilt() const { return next_; }

 private:
  int32_t generalId_ = 0, next_ = 0;
};

void RegisterRelations() {
  using R = OneRelationDetail;
  // SetGeneralRelation and SetEquipRelation are reached only through these strings, as
  // BuildNextRow picks one of them by name.
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetGeneralRelation", &R::SetGeneralRelation)
      .Method("SetEquipRelation", &R::SetEquipRelation)
      .Method("ShowActiveGrade", &R::ShowActiveGrade)
      .Method("OnPanelClick", &R::OnPanelClick);
  using P = PanelPartnerRelations;
  // BuildNextRow has to be registered although only this class calls it, because the delayed calls
  // find it by its name.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("BuildNextRow", &P::BuildNextRow)
      .Method("Close", &P::Close)
      .Property("rowsBuilt", &P::rowsBuilt);
}

}  // namespace game::generals
