// PopupChestRewards: what a stage chest (claimed by 1205) or a chapter's star gift (claimed by 1207) holds, whether
// it is reached, claimed or still ahead, and its claim.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/rules/ItemRules.h"
#include "game/rules/StageRules.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace column = rules::column;
namespace chapter = rules::chapter;

// Either Show method stores the kind, the ids its claim needs and, through ShowState, whether
// claiming is allowed; Claim works from those fields alone. The same panel can be refilled for the
// other kind, because both Show methods rewrite the title, condition, items and claim objects.
class PopupChestRewards : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupChestRewards";
  enum Label : size_t { kTitle, kCondition, kClaimText };
  enum Object : size_t { kClaim, kClaimed };
  enum Grid : size_t { kItems };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // A guide step waiting for the gift's pop-up goes on to its claim.
  void OnPanelShow() { RefreshTutorialStep(); }

  void ShowStageChest(const Value& recordValue, int32_t battleId, int32_t chapterId, int32_t mode) {
    kind_ = Kind::Stage;
    battleId_ = battleId, chapterId_ = chapterId, mode_ = mode;
    auto* record = AsChapterRecord(recordValue, "PopupChestRewards.ShowStageChest");
    SetLabel(kTitle, Format(Msg(msg::chestStage), {BattleText(battleId, "name")}));
    ShowItems(BattleList(battleId, column::reward_Items), BattleList(battleId, column::reward_Nums));
    const auto claimed = ClaimedStageChests(record);
    const bool done = std::find(claimed.begin(), claimed.end(), battleId) != claimed.end();
    // A positive star entry is enough, and so is lying below the mode's highest stage: with a
    // highest stage of 10005, battle 10004 is reached without stars, while 10005 itself needs
    // them. Without a record nothing is reached.
    const bool reached =
        record && (StageEntry(record, chapter::stageStars, battleId) > 0 || battleId < HighestStage(mode));
    SetLabel(kCondition, reached ? std::string() : Msg(msg::chestNotReached));
    ShowState(done, reached);
  }

  void ShowStarGift(const Value& recordValue, int32_t gift, int32_t mode, int32_t chapterId, int32_t stars,
                    int32_t threshold) {
    kind_ = Kind::Gift;
    gift_ = gift, mode_ = mode, chapterId_ = chapterId;
    auto* record = AsChapterRecord(recordValue, "PopupChestRewards.ShowStarGift");
    SetLabel(kTitle, Format(Msg(msg::chestGift), {std::to_string(threshold)}));
    SetLabel(kCondition, Format(Msg(msg::chestCondition), {std::to_string(stars) + "/" + std::to_string(threshold)}));
    // What the game server gives for the gift: coins by gift and mode, and the mode's own gift item.
    const auto ids = ChapterList(chapterId, rules::GiftItemsColumn(mode));
    const auto nums = ChapterList(chapterId, rules::GiftNumsColumn(mode));
    // Gifts count from 1 and the lists from 0, so gift 3 reads index 2. The max keeps gift 0 from
    // becoming a huge unsigned index.
    const size_t at = static_cast<size_t>(std::max(0, gift - 1));
    // Gift 2 in mode 2 gives 1000 * 2 * 2 = 4000 coins.
    std::vector<int32_t> items{rules::kRewardCoins}, counts{1000 * gift * mode};
    // The item is added only when both lists reach the index, so ids and counts keep equal
    // lengths; otherwise the gift shows coins alone.
    if (at < ids.size() && at < nums.size()) items.push_back(ids[at]), counts.push_back(nums[at]);
    ShowItems(items, counts);
    const int32_t state = record ? record->GetInt(rules::GiftStateField(mode, gift), 0) : 0;
    // A threshold of 0 never counts as reached, although 0 stars would satisfy the comparison.
    ShowState(state == rules::kGiftClaimed, record && stars >= threshold && threshold > 0);
  }

  // Sent only while reached and unclaimed; the claim's reward notice and record update follow from the stack.
  void Claim() {
    // The flag is cleared before the request goes out, so a second click sends nothing until a
    // Show method sets it again.
    if (!claimable_) return;
    claimable_ = false;
    // A stage chest is named by its battle id alone, a star gift by chapter, mode and gift number,
    // in that order.
    if (kind_ == Kind::Stage)
      CallNetwork("SendStageRequest", {Value(battleId_)});
    else
      CallNetwork("SendChapterGiftClaim", {Value(chapterId_), Value(mode_), Value(gift_)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PopupChestRewards, false); }

 private:
  enum class Kind { Stage, Gift };
  void ShowItems(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts) {
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), ids, counts);
  }
  void ShowState(bool claimed, bool reached) {
    // Claimed wins over reached, so the two objects never show together; a reward still ahead
    // shows neither.
    claimable_ = !claimed && reached;
    if (auto* o = GameObjectAt(kClaim)) o->SetActive(claimable_);
    if (auto* o = GameObjectAt(kClaimed)) o->SetActive(claimed);
  }

  Kind kind_ = Kind::Stage;
  int32_t battleId_ = 0, chapterId_ = 0, mode_ = 1, gift_ = 1;
  bool claimable_ = false;
};

void RegisterChestRewards() {
  using engine::binding::ClassBinding;
  using P = PopupChestRewards;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("ShowStageChest", &P::ShowStageChest)
      .Method("ShowStarGift", &P::ShowStarGift)
      .Method("Claim", &P::Claim)
      .Method("Close", &P::Close);
}

}  // namespace game::campaign
