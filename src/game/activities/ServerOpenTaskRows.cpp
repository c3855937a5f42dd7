// The server-opening event's rows. The task row PanelKaiFuReward (template also "_7mle"): the task's target, its
// progress from the activity record's progress map, the reward cells and the claim; the lucky-dog rows (type 6)
// lead to the charge shop until the player has reached them and show the server-wide count. The rank reward row
// OneKaiFuRankRow (template also "_h0fb"): the rank or range, its tier's look and the reward cells.
#include <string>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ServerOpenPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;

namespace {

// Draws two kinds of reward rows from the cells of ST_KaiFuReward and registers them for script
// calls. The grid owner calls SetData with a row id. The task row stores the cells it needs, fills
// its texts and reward cells, and ends in Refresh, which reads the live counters and sets
// claimable_; Claim acts on that flag alone, so SetData or Refresh must come first. The rank row
// has no live state and is complete after SetData. ShowTaskRowLook is shared with the seven-day
// rows, so a change to it shows in both events.
inline constexpr std::string_view PanelKaiFuReward = "PanelKaiFuReward";
inline constexpr std::string_view PanelKaiFuRewardKey = "_7mle";
// Stamps: claimed, not reached yet.
inline constexpr std::string_view kStampClaimed = "yilingqu", kStampNotReached = "swdc";
// Message keys: the targets of type 1, type 5 (subtype 1 and others) and type 6 ({0} the target); type 6's button,
// its reached note and the server-wide count ({0}).
inline constexpr std::string_view kMsgTasksTarget = "_t6RE", kMsgSubTarget1 = "_5k0g", kMsgSubTarget2 = "_8zNr",
                                  kMsgLuckyTarget = "_Tu3M", kMsgLuckyButton = "_Jkjz", kMsgLuckyReached = "_RZlG",
                                  kMsgLuckyCount = "_UXQO";
// Passed to AddItemCells as the scale of the reward cells, for task rows and rank rows alike.
inline constexpr float kCellScale = 0.64f;
inline constexpr float kChargeShopZ = -1350;
inline constexpr std::string_view OneKaiFuRankRow = "OneKaiFuRankRow";
inline constexpr std::string_view OneKaiFuRankRowKey = "_h0fb";
// Tiers 1 to 3 have a medal and a background of their own; anything else shares background 4.
inline constexpr int32_t kMedalTiers = 3;

}  // namespace

// The button is switched first because its state depends on the look alone. The reached look then
// hides the stamp and leaves early, so the stamp's sprite and height keep their last values until
// another look sets them.
void ShowTaskRowLook(TaskRowLook look, engine::ui::UISprite* stamp, engine::GameObject* button,
                     engine::GameObject* cells, std::optional<float> stampY) {
  auto* stampObject = stamp ? stamp->gameObject() : nullptr;
  items::SetActive(button, look == TaskRowLook::Reached);
  if (look == TaskRowLook::Reached) {
    items::SetActive(stampObject, false);
    return;
  }
  items::SetSprite(stamp, look == TaskRowLook::Claimed ? kStampClaimed : kStampNotReached, true);
  // The move needs both a stamp and a height. Callers that pass no height leave the stamp where
  // the template or an earlier call put it.
  if (stampObject && stampY) {
    const auto at = stampObject->localPosition();
    stampObject->SetLocalPosition({at.x, *stampY, at.z});
  }
  items::SetActive(stampObject, true);
  // Effects are turned off here but not turned on again for the other looks; that is up to
  // whatever fills the cells.
  if (look == TaskRowLook::Claimed) ClearCellEffects(cells);
}

// Widgets: sprites 0 the stamp, 1 the button sprite; labels 0 the task, 1 the progress, 2 the button caption, 3
// the reached note of type 6; grid 0 the reward cells; objects 0 the claim button.
class PanelKaiFuRewardRow : public ui::PanelBase {
 public:
  // Copies the row's cells into fields first, since Refresh and Claim work from the fields and do
  // not read the table again. Refresh comes last because the claimed look clears the effects of
  // reward cells that must already exist.
  void SetData(int32_t id) {
    id_ = id;
    type_ = OpeningCell(id, ev::column::type);
    subtype_ = OpeningCell(id, ev::column::subtype);
    mask_ = OpeningCell(id, ev::column::mask);
    target_ = OpeningCell(id, ev::column::finish);
    const std::string target = std::to_string(target_);
    // Type 6 shows a caption and a button face instead of the stamp, so its fixed layout is set
    // once here; Refresh does not touch it.
    if (type_ == 6) {
      items::SetActive(StampObject(), false);
      if (auto* grid = GridObject()) grid->SetLocalPosition({-175, -20, 0});
      if (auto* button = ListItem<engine::ui::UISprite>(sprites, 1)) items::SetActive(button->gameObject(), true);
      SetLabel(2, items::Msg(kMsgLuckyButton));
      SetLabel(0, items::Fmt(kMsgLuckyTarget, {target}));
    } else if (type_ == 1) {
      SetLabel(0, items::Fmt(kMsgTasksTarget, {target}));
    } else if (type_ == 5) {
      SetLabel(0, items::Fmt(subtype_ == 1 ? kMsgSubTarget1 : kMsgSubTarget2, {target}));
    }
    AddItemCells(GridObject(), OpeningCellList(id, ev::column::rewardItemIds),
                 OpeningCellList(id, ev::column::rewardNums), kCellScale);
    Refresh();
  }

  void Refresh() {
    if (type_ == 6) {
      // For type 6 the flag means that the goal is still open, and the button then leads to the
      // shop. The counter sits 62 above the mask: mask 3 reads entry 65, and a value of 1 or more
      // ends the row.
      claimable_ = AccountEntry(protocol::reddot::rec::dailyCounters, mask_ + 62) < 1;
      items::SetActive(GameObjectAt(0), claimable_);
      auto* note = ListItem<engine::ui::UILabel>(labels, 3);
      if (!claimable_) SetLabel(3, items::Msg(kMsgLuckyReached));
      items::SetActive(note, !claimable_);
      Name(claimable_ ? 100000 : 200000);
      // The server-wide count is kept under mask + 17, so mask 3 reads key "20". Without a server
      // record the count shows as 0.
      auto* server = ServerRecord();
      const int32_t count =
          server ? server->GetMapInt(protocol::reddot::rec::accountValues, std::to_string(mask_ + 17), 0) : 0;
      SetLabel(1, items::Fmt(kMsgLuckyCount, {std::to_string(count)}));
      if (auto* progress = ListItem<engine::ui::UILabel>(labels, 1)) {
        progress->SetColor(engine::ui::Color::FromBytes(0, 255, 0));
        items::SetActive(progress, true);
      }
      return;
    }
    // With no activity record, or with a type other than 1 and 5, both stay 0: the row then counts
    // as unclaimed with no progress.
    int32_t progress = 0, claimedWord = 0;
    if (auto* activity = ActivityRecord()) {
      const std::string map(ev::progress);
      auto entry = [&](int32_t n) { return activity->GetMapInt(map, std::to_string(n), 0); };
      if (type_ == 1) {
        progress = entry(ev::kTasksProgress);
        claimedWord = entry(ev::kTasksClaimed);
      } else if (type_ == 5) {
        progress = entry(subtype_ == 1 ? ev::kSubTasksProgress1 : ev::kSubTasksProgress2);
        claimedWord = entry(ev::kSubTasksClaimed);
      }
    }
    const bool counted = type_ == 1 || type_ == 5;
    auto* progressLabel = ListItem<engine::ui::UILabel>(labels, 1);
    auto* stamp = ListItem<engine::ui::UISprite>(sprites, 0);
    // One word holds the claimed flags of up to 32 tasks, one bit per mask. With mask 3 a word of
    // 8 (binary 1000) gives 1, so the task is claimed. The & 31 keeps the shift inside the word,
    // and the unsigned cast keeps bit 31 from being treated as a sign.
    const bool claimed = (static_cast<uint32_t>(claimedWord) >> (mask_ & 31)) & 1u;
    claimable_ = !claimed && progress >= target_;
    Name(claimed ? 200000 : 100000);
    // Claimed is tested before claimable_, so a claimed task shows its stamp even though its
    // progress still meets the target.
    ShowTaskRowLook(claimed      ? TaskRowLook::Claimed
                    : claimable_ ? TaskRowLook::Reached
                                 : TaskRowLook::NotReached,
                    stamp, GameObjectAt(0), GridObject());
    if (!counted) return;
    // A reached task shows the target instead of the real count: 12 done of 10 reads "10/10". A
    // claimed one hides the line.
    if (claimed)
      items::SetActive(progressLabel, false);
    else
      ShowProgress(claimable_ ? target_ : progress);
  }

  // Does nothing until Refresh has set claimable_. For types other than 6 it sends the row's id
  // and type and leaves the row unchanged; the new look appears at a Refresh after the activity
  // record has changed.
  void Claim() {
    if (!claimable_) return;
    if (type_ != 6) {
      items::CallNetwork("SendServerOpenRewardClaim", {Value(id_), Value(type_)});
      return;
    }
    // Type 6 has nothing to claim here. It opens the shop, and when that succeeds and the city
    // panel is found, the city panel is told which panel was opened.
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(items::panel::PanelChargeShop, ui::MainLayer(),
                                                  engine::Vector3{0, 0, kChargeShopZ}))
      if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(items::panel::MainCityPanel)) {
        Value arg{std::string(items::panel::PanelChargeShop)};
        city->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
  }

 private:
  // The row's name orders it in the grid: open rows first, then the claimed ones, each by id.
  void Name(int32_t base) {
    // Row 205 becomes "OneKaiFuReward100205" while open and "OneKaiFuReward200205" once claimed.
    // The equal number of digits makes text order match number order for ids below 100000.
    if (gameObject()) gameObject()->SetName("OneKaiFuReward" + std::to_string(id_ + base));
  }
  void ShowProgress(int32_t shown) {
    SetLabel(1, std::to_string(shown) + "/" + std::to_string(target_));
    items::SetActive(ListItem<engine::ui::UILabel>(labels, 1), true);
  }
  engine::GameObject* StampObject() const {
    auto* stamp = ListItem<engine::ui::UISprite>(sprites, 0);
    return stamp ? stamp->gameObject() : nullptr;
  }
  engine::GameObject* GridObject() const {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    return grid ? grid->gameObject() : nullptr;
  }

  int32_t id_ = 0, type_ = 0, subtype_ = 0, mask_ = 0, target_ = 0;
  // Written by Refresh and read by Claim; false until the first Refresh.
  bool claimable_ = false;
};

// Widgets: sprites 0 the medal of ranks 1 to 3, 1 the background; label 0 the rank text; objects 0 the rank
// text's holder; grid 0 the reward cells.
class OneKaiFuRankRowPanel : public ui::PanelBase {
 public:
  // Fills the whole row in one pass. The mask cell serves as the tier here, and the finish cell
  // holds a single rank or the first and last rank of a range.
  void SetData(int32_t id) {
    if (gameObject()) gameObject()->SetName("OneKaiFuRank" + std::to_string(id));
    const int32_t tier = OpeningCell(id, ev::column::mask);
    const std::vector<int32_t> ranks = OpeningCellList(id, ev::column::finish);
    auto* medal = ListItem<engine::ui::UISprite>(sprites, 0);
    // The medal needs a single rank as well as a tier within the medals. Ranks {2} with tier 2
    // show the medal sprite "2"; ranks {4, 10} with tier 4 show the text "4-10". Each branch sets
    // both the medal and the text holder, so a reused row keeps nothing from its former rank.
    if (ranks.size() == 1 && tier <= kMedalTiers) {
      items::SetActive(GameObjectAt(0), false);
      items::SetSprite(medal, std::to_string(ranks.front()));
      items::SetActive(medal ? medal->gameObject() : nullptr, true);
    } else if (!ranks.empty()) {
      items::SetActive(medal ? medal->gameObject() : nullptr, false);
      items::SetActive(GameObjectAt(0), true);
      SetLabel(0, ranks.size() == 1 ? std::to_string(ranks.front())
                                    : std::to_string(ranks.front()) + "-" + std::to_string(ranks.back()));
    } else {
      items::SetActive(medal ? medal->gameObject() : nullptr, false);
      items::SetActive(GameObjectAt(0), false);
    }
    // Tier 2 gives "bg2"; tier 0 or 7 falls back to "bg4".
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 1),
                     "bg" + std::to_string(tier >= 1 && tier <= kMedalTiers ? tier : kMedalTiers + 1));
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    const auto cells = AddItemCells(grid ? grid->gameObject() : nullptr, OpeningCellList(id, ev::column::rewardItemIds),
                                    OpeningCellList(id, ev::column::rewardNums), kCellScale);
    // The level ranking's cells (rows 200 to 299) show the item's information.
    if (id / 100 == 2) {
      const auto ids = OpeningCellList(id, ev::column::rewardItemIds);
      const auto nums = OpeningCellList(id, ev::column::rewardNums);
      // Cells, ids and counts are matched by position, so the cells must come back in the order of
      // the two lists.
      for (size_t i = 0; i < cells.size(); ++i)
        if (auto* cell = cells[i]->GetComponent<ui::QoScirptBehaviour>()) {
          Value args[] = {Value(ids[i]), Value(nums[i]), Value(0)};
          cell->MemberCall("ShowItemInfo", args);
        }
    }
  }
};

// Registers each row class under both of its template names, with its methods under both of
// theirs, so a call by either name reaches the same code. The alias ties the second template name
// to the first.
void RegisterServerOpenTaskRows() {
  using K = OneKaiFuRankRowPanel;
  for (std::string_view name : {OneKaiFuRankRow, OneKaiFuRankRowKey})
    engine::binding::ClassBinding<K>(ui::RegisterNativePanel<K>(std::string(name)))
        .Method("SetData", &K::SetData)
        .Method("_rd_v", &K::SetData);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneKaiFuRankRowKey), std::string(OneKaiFuRankRow));
  using engine::binding::ClassBinding;
  using R = PanelKaiFuRewardRow;
  for (std::string_view name : {PanelKaiFuReward, PanelKaiFuRewardKey})
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(name)))
        .Method("SetData", &R::SetData)
        .Method("_rd_v", &R::SetData)
        .Method("Refresh", &R::Refresh)
        .Method("_ZIqI", &R::Refresh)
        .Method("Claim", &R::Claim)
        .Method("_6AsI", &R::Claim);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelKaiFuRewardKey), std::string(PanelKaiFuReward));
}

}  // namespace game::activities
