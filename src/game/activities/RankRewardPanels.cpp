// The ranking activities' reward lists from ST_HuoDongRankReward: the pop-up PanelHuoDongRankReward of the
// all-server hunt's or the world boss's ranges, the hunt's list embedded in another panel, a range's row
// OneRankRewardLine, and the top-three row OneRankRewardRow with the player's name, value and rank picture.
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/NewPlayerPanels.h"
#include "game/activities/RankRewardList.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;

namespace {

inline constexpr std::string_view PanelHuoDongRankReward = "PanelHuoDongRankReward",
                                  PanelHuoDongRankRewardKey = "_7zpu";
inline constexpr std::string_view PanelHuoDongPersonalRankReward = "PanelHuoDongPersonalRankReward";
inline constexpr std::string_view OneRankRewardLine = "OneRankRewardLine", OneRankRewardLineKey = "_h5gw";
inline constexpr std::string_view OneRankRewardRow = "OneRankRewardRow";
// Message keys: the pop-up's captions of the hunt and the world boss; the embedded list's two captions; a single
// rank ({0}) and a range ({0} to {1}).
inline constexpr std::string_view kMsgHuntTitle = "_HdMK", kMsgWorldBossTitle = "_yilq", kMsgPersonalTitle = "_8wE9",
                                  kMsgPersonalInfo = "_0shW", kMsgOneRank = "_bKLJ", kMsgRankRange = "_Lp1Q";
// Columns.
inline constexpr std::string_view kRankStart = "rankStart", kRankEnd = "rankEnd", kIds = "pesonal_rewardIds",
                                  kNums = "pesonal_rewardNums";
// The record fields of a top-three row: the player's name and value.
inline constexpr std::string_view kRecordName = "_sUt7", kRecordValue = "_UA8q";
// The lists' rows: the hunt's, the world boss's, and one a rank from row 400 (rank n at n + 399).
inline constexpr int32_t kHuntFirst = RankRewardList::kHuntFirst, kHuntEnd = RankRewardList::kHuntEnd,
                         kWorldBossFirst = RankRewardList::kWorldBossFirst,
                         kWorldBossEnd = RankRewardList::kWorldBossEnd, kSingleRankBase = 399;
inline constexpr int32_t kHuntList = 0, kWorldBossList = 1;

int32_t Cell(int32_t id, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvInt(ev::ST_HuoDongRankReward, std::to_string(id), column);
  return v ? v.value() : 0;
}
std::vector<int32_t> CellList(int32_t id, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvIntList(ev::ST_HuoDongRankReward, std::to_string(id), column);
  return v ? v.value() : std::vector<int32_t>{};
}
Value ListOf(const std::vector<int32_t>& values) {
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}

}  // namespace

std::string RankRangeCaption(int32_t rankStart, int32_t rankEnd) {
  return rankStart == rankEnd ? items::Fmt(kMsgOneRank, {std::to_string(rankStart)})
                              : items::Fmt(kMsgRankRange, {std::to_string(rankStart), std::to_string(rankEnd)});
}

void RankRewardList::AddNextRankRow(std::string_view member) {
  if (next_ >= end_) return;
  const int32_t start = Cell(next_, kRankStart);
  if (start == 0) return;
  auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
  if (!grid) return;
  if (auto* row = ui::QoScirptBehaviour::NewInstance(OneRankRewardLine, grid->gameObject())) {
    Value args[] = {Value(start), Value(Cell(next_, kRankEnd)), ListOf(CellList(next_, kIds)),
                    ListOf(CellList(next_, kNums))};
    row->MemberCall("SetData", args);
  } else {
    core::Logger::LogError(std::string(PanelHuoDongRankReward) + ": no rank range row template");
    return;
  }
  grid->repositionNow = true;
  ++next_;
  if (auto* b = dsb()) b->MemberCallDelayed(member, {}, 0);
}

void RankRewardList::StartList(int32_t first, int32_t end, std::string_view member) {
  ClearList();
  next_ = first;
  end_ = end;
  if (auto* b = dsb()) b->MemberCallDelayed(member, {}, 0);
}

void RankRewardList::ClearList() {
  if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 0)) app::Global::DestroyChildrenImmediate(grid->gameObject());
  end_ = next_;
}

// Widgets: label 0 the caption; grid 0 the rows.
class PanelHuoDongRankRewardPanel : public RankRewardList {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    Build();
  }
  // The pop-up stays cached when closed: opened again for the other ranking, it lists that one.
  void OnPanelShow() {
    if (built_ != kNone) Build();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelHuoDongRankReward, false); }

 private:
  void Build() {
    const int32_t list = ui::GlobalStore().GetInt(global::rankRewardList, 0);
    if (list == built_) return;
    built_ = list;
    if (list == kHuntList) {
      SetLabel(0, items::Msg(kMsgHuntTitle));
      StartList(kHuntFirst, kHuntEnd, "_mJRZ");
    } else if (list == kWorldBossList) {
      SetLabel(0, items::Msg(kMsgWorldBossTitle));
      StartList(kWorldBossFirst, kWorldBossEnd, "_13sE");
    }
  }
  static constexpr int32_t kNone = -1000;
  int32_t built_ = kNone;
};

// Widgets: labels 0 and 1 the captions; grid 0 the rows.
class PanelHuoDongPersonalRankRewardPanel : public RankRewardList {
 public:
  void OnPanelInit() {
    SetLabel(0, items::Msg(kMsgPersonalTitle));
    SetLabel(1, items::Msg(kMsgPersonalInfo));
    if (ui::GlobalStore().GetInt(global::rankRewardList, 0) == kHuntList) StartList(kHuntFirst, kHuntEnd, "_mJRZ");
  }
  void Close() { items::SetActive(gameObject(), false); }
};

// Widgets: label 0 the caption; grid 0 the reward cells.
class OneRankRewardLineRow : public ui::PanelBase {
 public:
  void SetData(int32_t rankStart, int32_t rankEnd, const Value& ids, const Value& nums) {
    SetLabel(0, RankRangeCaption(rankStart, rankEnd));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    for (auto* cell :
         AddItemCells(grid ? grid->gameObject() : nullptr, items::IntList(ids), items::IntList(nums), 0.68f))
      cell->SetLocalPosition({0, 0, 0});
  }
};

// Widgets: labels 0 the name, 1 the value, 2 the rank; sprite 0 the rank picture; grid 0 the reward cells.
class OneRankRewardRowPanel : public ui::PanelBase {
 public:
  void SetData(const Value& record, int32_t rank) {
    auto* r = net::AsRecord(record);
    // A player's name is shown as typed: colour tags in it are no markup.
    if (auto* name = ListItem<engine::ui::UILabel>(labels, 0))
      name->SetLiteralText(r ? r->GetString(kRecordName, "") : "");
    SetLabel(1, std::to_string(r ? r->GetInt(kRecordValue, 0) : 0));
    SetLabel(2, std::to_string(rank));
    const auto ids = CellList(rank + kSingleRankBase, kIds);
    const auto nums = CellList(rank + kSingleRankBase, kNums);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (grid) {
      // Filled again, the row shows its new rank's rewards only.
      engine::DestroyChildrenImmediate(grid->gameObject());
      if (ids.size() == nums.size())
        for (auto* cell : AddItemCells(grid->gameObject(), ids, nums, 0.7f)) {
          cell->SetLocalPosition({0, 0, 0});
          cell->SetLocalScale({0.7f, 0.7f, 0.7f});
        }
    }
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), "rank" + std::to_string(rank));
  }
};

void RegisterRankRewardPanels() {
  using engine::binding::ClassBinding;
  using P = PanelHuoDongRankRewardPanel;
  for (std::string_view name : {PanelHuoDongRankReward, PanelHuoDongRankRewardKey})
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(name)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("OnPanelShow", &P::OnPanelShow)
        .Method("AddNextHuntRankRow", &P::AddNextHuntRankRow)
        .Method("_mJRZ", &P::AddNextHuntRankRow)
        .Method("AddNextWorldBossRankRow", &P::AddNextWorldBossRankRow)
        .Method("_13sE", &P::AddNextWorldBossRankRow)
        .Method("Close", &P::Close)
        .Method("_UDEP", &P::Close);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelHuoDongRankRewardKey), std::string(PanelHuoDongRankReward));
  using E = PanelHuoDongPersonalRankRewardPanel;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(PanelHuoDongPersonalRankReward)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("AddNextHuntRankRow", &E::AddNextHuntRankRow)
      .Method("_mJRZ", &E::AddNextHuntRankRow)
      .Method("Close", &E::Close)
      .Method("_UDEP", &E::Close);
  using L = OneRankRewardLineRow;
  for (std::string_view name : {OneRankRewardLine, OneRankRewardLineKey})
    ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(name)))
        .Method("SetData", &L::SetData)
        .Method("_rd_v", &L::SetData);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneRankRewardLineKey), std::string(OneRankRewardLine));
  using W = OneRankRewardRowPanel;
  ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(OneRankRewardRow)))
      .Method("SetData", &W::SetData)
      .Method("_rd_v", &W::SetData);
}

}  // namespace game::activities
