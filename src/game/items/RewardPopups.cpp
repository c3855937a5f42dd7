// The reward pop-ups: PanelGetRewardsShow reveals obtained rewards a cell at a time in pages of five (a general card
// through the general showcase); PanelGetItems lets the player pick one item out of a selection chest.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "game/items/ItemCells.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/items/RewardIds.h"
#include "game/protocol/ProtocolKeys.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::items {

using core::Value;

// Two independent pop-ups whose methods are called by name through the bindings registered at the
// end. The first queues rewards in SetData, and NextCell takes one off the queue per delayed call
// until a page is full; a press then clears the page and StartNextPage resumes the queue, or the
// panel closes when nothing is left. Revealing a general card also freezes the game's time scale,
// which has to be given back on each way out. The second lists a chest's items, remembers the one
// picked in ShowItem and sends it with the chest id in ConfirmChoice.
class PanelGetRewardsShow : public ui::PanelBase {
  static constexpr size_t kCellGrid = 0;
  static constexpr size_t kEffectObject = 2, kHintObject = 3;
  static constexpr float kFirstCellDelay = 0.7f, kStepDelay = 0.3f, kHurriedStepDelay = 0.1f;

 public:
  // Takes a snapshot of the generals the player holds, so that CheckGeneralCard can later tell a
  // new general from a repeated one. The hint stays hidden for the first two seconds.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    const Value partners = ui::GlobalStore().GetObject(protocol::store::PartnerMap, Value());
    if (partners.IsMap())
      for (const auto& [key, record] : partners.AsMap()) {
        (void)record;
        // The partner map is keyed by general id, and a key may arrive as text or as a number;
        // both forms end up as the same integer.
        heldGenerals_.push_back(static_cast<int32_t>(key.IsString() ? std::atoi(key.AsString().c_str()) : key.AsInt()));
      }
    SetActive(GameObjectAt(kHintObject), false);
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("ShowHint", {}, 2.0f);
  }

  void ShowHint() { SetActive(GameObjectAt(kHintObject), true); }

  // Starts a new reveal. Equal ids are merged into one cell at their first position: ids 5, 7, 5
  // with counts 1, 2, 3 become 5 x 4 and 7 x 2. The counters and the step delay are reset here, so
  // a reveal that was hurried before does not make this one fast.
  void SetData(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts) {
    pending_.clear();
    if (ids.size() != counts.size())
      core::Logger::LogWarning("PanelGetRewardsShow: " + std::to_string(ids.size()) + " ids and " +
                               std::to_string(counts.size()) + " counts; the common length is shown");
    const size_t n = std::min(ids.size(), counts.size());
    for (size_t i = 0; i < n; ++i) {
      auto found = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == ids[i]; });
      // The sum is formed in 64 bits and clamped to 0..INT32_MAX, so merging large counts cannot
      // overflow the 32-bit count.
      if (found != pending_.end())
        found->second = static_cast<int32_t>(std::clamp<int64_t>(int64_t{found->second} + counts[i], 0, INT32_MAX));
      else
        pending_.emplace_back(ids[i], counts[i]);
    }
    if (auto* holder = GameObjectAt(kEffectObject)) {
      if (auto* effect = boot::QoResourceManager::LoadEffect(Msg(msg::REWARDS_EFFECT), holder, {0, 221, -350}, 1))
        effect->SetName(std::string(kRewardsEffectName));
    }
    total_ = static_cast<int32_t>(std::min<size_t>(pending_.size(), INT32_MAX));
    shown_ = 0;
    pageFull_ = false;
    stepDelay_ = kStepDelay;
    // With no rewards no step is scheduled; total_ stays 0 and pageFull_ false, and the first
    // press on the panel then goes straight through to closing it.
    if (total_ > 0)
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("NextCell", {}, kFirstCellDelay);
    app::QoMain::PlaySoundSingle(kSoundRewards);
    CallNetwork("RefreshTutorialStep");
  }

  // Reveals one cell and schedules the next call itself, until the page is full or the queue is
  // empty. With seven rewards the first page ends at shown_ 5, leaving total_ 2; the second ends
  // when shown_ reaches 2.
  void NextCell() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kCellGrid);
    const int32_t pendingScore = ui::GlobalStore().GetInt(global::pendingRewardScore, 0);
    // A waiting score is drawn as an extra cell of kind 8 ahead of the queue. It counts in both
    // total_ and shown_, so the rewards after it are placed as later cells: with two rewards the
    // page becomes three cells and the first reward is placed with shown_ 1.
    if (pendingScore > 0 && grid) {
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::PanelItemShow, grid->gameObject(), {-60, 0, -1})) {
        Value args[] = {Value(8), Value(pendingScore), Value(2)};
        cell->MemberCall("SetData", args);
      }
      // Cleared as soon as it has been handled, otherwise the next step would add the score cell
      // again.
      ui::GlobalStore().SetInt(global::pendingRewardScore, 0);
      ++total_;
      ++shown_;
    }
    if (pending_.empty()) return;
    const auto [id, count] = pending_.front();
    // The entry leaves the queue before its cell is created, so pending_ holds just the rewards
    // still to come, and its size can serve as the next page's total below.
    pending_.erase(pending_.begin());
    if (auto x = RewardCellX(total_, shown_)) nextPosition_ = {*x, 0, -1};
    if (grid) {
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::PanelItemShow, grid->gameObject(), nextPosition_,
                                                          engine::Vector3::One())) {
        Value args[] = {Value(id), Value(count), Value(2)};
        cell->MemberCall("SetData", args);
      }
    }
    ++shown_;
    CheckGeneralCard(id);
    // End of a page: either the last cell is out or five are showing. No further step is scheduled
    // from here; pageFull_ makes the next press clear the page instead of hurrying it.
    if (shown_ == total_ || shown_ >= kRewardsPerPage) {
      shown_ = 0;
      total_ = static_cast<int32_t>(pending_.size());
      pageFull_ = true;
      return;
    }
    if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("NextCell", {}, stepDelay_);
  }

  // A press means one of three things: hurry the cells still to come, turn a full page, or close
  // after the last page. It is bound both to the close button and to a click on the panel.
  void OnCloseButton() {
    // Cells of the page are still to come (the first one included): only hurry them, so the guide is not moved
    // on by a press that leaves the popup open.
    if (total_ >= 1 && !pageFull_ && shown_ <= kRewardsPerPage) {
      // Takes effect from the next scheduled step; a call that is already waiting keeps its old
      // delay. The short delay also holds for the later pages of the same reveal.
      stepDelay_ = kHurriedStepDelay;
      return;
    }
    if (pageFull_) {
      // Dropped before the next page starts, so a second press during the wait only hurries the
      // cells and cannot turn the page twice.
      pageFull_ = false;
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCellGrid))
        app::Global::DestroyChildrenImmediate(grid->gameObject());
      if (!pending_.empty())
        if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("StartNextPage", {}, 0.3f);
    }
    if (ui::GlobalStore().GetInt(global::tutorialActive, 0) > 0)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::TutorialGuide))
        guide->MemberCall("NextTutorial");
    // More pages follow, so the panel stays open and the panels behind it are not told to go on
    // yet.
    if (!pending_.empty()) return;
    auto callIfShown = [](std::string_view key, std::string_view member) {
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(key))
        if (auto* p = ui::QoScirptBehaviour::FindHotUpdatePanel(key)) p->MemberCall(member);
    };
    callIfShown(panel::PanelMonopoly, "ShowLapEffect");
    callIfShown(panel::PanelLuckyWheel, "SpinNext");
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelTreasureGuess))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelTreasureGuess, false);
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelFirstChargeTiers))
      if (auto* tiers = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelFirstChargeTiers))
        tiers->MemberCallDelayed("Refresh", {}, 0.1f);
    Close();
  }

  // Runs 0.3 s after the page was cleared and starts the reveal 0.2 s later. The check on shown_
  // keeps it from starting a second chain of steps while a page is already being filled.
  void StartNextPage() {
    if (shown_ == 0 && !pending_.empty())
      if (auto* behaviour = dsb()) behaviour->MemberCallDelayed("NextCell", {}, 0.2f);
  }

  // The time scale is given back before the panel is closed; OnPanelHide does the same for a hide
  // that did not come through here, and a repeated call finds scaleTaken_ already cleared.
  void Close() {
    GiveBackTimeScale();
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelGetRewardsShow, false);
  }

  void OnPanelHide() { GiveBackTimeScale(); }

 private:
  // Pauses the game and opens the general showcase when the revealed reward is a general card;
  // other types return at once. The own lord's cards (11000, 11003 and 11023) show a fixed four
  // stars, other generals the stars of their character record.
  void CheckGeneralCard(int32_t id) {
    if (ItemInt(id, column::Type) != kTypeGeneralCard) return;
    const int32_t general = CardGeneral(id, Gender());
    const bool lordCard =
        id == kOwnLordCard || id == kGeneralCardOffset + kFirstLordId || id == kGeneralCardOffset + kSecondLordId;
    const int32_t stars = lordCard ? kLordStars : CharInt(general, column::shengXing);
    const int32_t grade = CharInt(general, column::shengPin);
    // The old scale is saved only once. A second card revealed while time stands still would
    // otherwise save 0 as the value to go back to.
    if (!scaleTaken_) {
      previousScale_ = engine::Time::timeScale();
      scaleTaken_ = true;
    }
    engine::Time::SetTimeScale(0);
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelGeneralObtained)) return;
    const bool heldBefore = std::find(heldGenerals_.begin(), heldGenerals_.end(), general) != heldGenerals_.end();
    auto* layer = ui::QoUIManager::instance.Get()
                      ? ui::QoUIManager::instance.Get()->Layer(ui::QoUIManager::PanelType::Main)
                      : nullptr;
    // A full-screen panel over the city hides the main layer: a showcase there would stay hidden with the game
    // paused, its model and close never coming. It goes on the pop-up's own layer, which is showing.
    if (!layer || !layer->activeInHierarchy())
      if (auto* own = gameObject()->parent(); own && own->activeInHierarchy()) layer = own;
    auto* showcase = ui::QoScirptBehaviour::ShowHotUpdatePanel(
        panel::PanelGeneralObtained, layer ? layer : ui::MainLayer(), engine::Vector3{0, 0, -4500});
    if (!showcase) {
      // Nothing took the time scale over: the pop-up gives it back at once.
      GiveBackTimeScale();
      return;
    }
    // A general already held is passed as mode 3 with ten times its stars, so a held four-star
    // general gives 3 and 40; a new one gives 2 and -1.
    Value args[] = {
        Value(general), Value(stars), Value(grade), Value(heldBefore ? 3 : 2), Value(heldBefore ? stars * 10 : -1),
        Value(false)};
    showcase->MemberCall("SetData", args);
  }

  // Restores the time scale the showcase froze when no showcase is shown any more to do it.
  void GiveBackTimeScale() {
    if (!scaleTaken_) return;
    // While a showcase is up the pause stays, and scaleTaken_ is kept so that a later call can
    // still restore the scale.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelGeneralObtained)) return;
    scaleTaken_ = false;
    // Only a scale that is still 0 is changed, so a value set by someone else in the meantime is
    // left alone. A saved scale of 0 or less falls back to 1, so the game does not stay frozen.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(previousScale_ > 0 ? previousScale_ : 1);
  }

  std::vector<std::pair<int32_t, int32_t>> pending_;  // in first-seen order, counts summed
  std::vector<int32_t> heldGenerals_;
  // Both count cells of the current page run: total_ is what was left when the page began, plus a
  // score cell, and shown_ is how many of those are out.
  int32_t total_ = 0, shown_ = 0;
  float stepDelay_ = kStepDelay;
  engine::Vector3 nextPosition_{0, 0, -1};
  bool pageFull_ = false;
  bool scaleTaken_ = false;
  double previousScale_ = 1;
};

class PanelGetItems : public ui::PanelBase {
  static constexpr size_t kRowGrid = 0, kBoxObject = 0, kBackgroundSprite = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Builds one row per item of the chest and forgets an earlier choice. Items and counts are
  // parallel lists, so they are read up to the shorter length.
  void SetData(int32_t chest) {
    chest_ = chest;
    chosen_ = 0;
    std::vector<int32_t> ids = ItemIntList(chest, column::getItemIds);
    std::vector<int32_t> counts = ItemIntList(chest, column::getItemNums);
    if (ids.size() != counts.size()) {
      core::Logger::LogWarning("PanelGetItems: chest " + std::to_string(chest) + " lists " +
                               std::to_string(ids.size()) + " items and " + std::to_string(counts.size()) +
                               " counts; the common length is shown");
    }
    const size_t n = std::min(ids.size(), counts.size());
    if (n > 5) {
      if (auto* box = GameObjectAt(kBoxObject)) box->SetLocalPosition({0, 160, 0});
      if (auto* bg = ListItem<engine::ui::UISprite>(sprites, kBackgroundSprite)) bg->SetDimensions(1140, 325);
    }
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRowGrid);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    rows_.clear();
    // Two to four items are centred by moving the grid left 65 units for each item after the
    // first: three items give -130. From five on the start is fixed at -265.
    grid->gameObject()->SetLocalPosition({n >= 5 ? -265.0f : static_cast<float>(n - 1) * -65.0f, 190, 0});
    for (size_t i = 0; i < n; ++i) {
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneShowItemCell, grid->gameObject(), {0, 0, -10});
      if (!row) continue;
      Value args[] = {Value(ids[i]), Value(counts[i])};
      row->MemberCall("SetData", args);
      rows_.emplace_back(ids[i], engine::Handle<ui::QoScirptBehaviour>(row));
    }
    grid->Reposition();
  }

  // Records the pick and tells each living row whether it is the chosen one, so the mark on the
  // previous row is taken away by the same pass.
  void ShowItem(int32_t id) {
    chosen_ = id;
    for (auto& [rowId, row] : rows_)
      if (auto* behaviour = row.Get()) {
        Value on(rowId == id);
        behaviour->MemberCall("ShowItem", std::span<const Value>(&on, 1));
      }
  }

  void ConfirmChoice() {
    // Zero stands for no choice yet, as set by SetData; the panel then stays open with a tip and
    // nothing is sent.
    if (chosen_ == 0) {
      ShowTip(Msg(msg::CHOOSE_ITEM));
      return;
    }
    CallNetwork("SendExchangeItem", {Value(chest_), Value(chosen_)});
    Close();
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelGetItems, false); }

 private:
  int32_t chest_ = 0, chosen_ = 0;
  // Held through handles, because a row object can be destroyed while its entry is still in the
  // list; ShowItem skips those.
  std::vector<std::pair<int32_t, engine::Handle<ui::QoScirptBehaviour>>> rows_;
};

// The strings given here are the names used for calls by name, including the delayed ShowHint,
// NextCell and StartNextPage, so renaming one means changing it in both places.
void RegisterRewardPopups() {
  using engine::binding::ClassBinding;
  {
    using P = PanelGetRewardsShow;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelGetRewardsShow)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("ShowHint", &P::ShowHint)
        .Method("SetData", &P::SetData)
        .Method("NextCell", &P::NextCell)
        .Method("StartNextPage", &P::StartNextPage)
        .Method("OnCloseButton", &P::OnCloseButton)
        .Method("OnPanelClick", &P::OnCloseButton)
        .Method("OnPanelHide", &P::OnPanelHide);
  }
  {
    using P = PanelGetItems;
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelGetItems)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("SetData", &P::SetData)
        .Method("ShowItem", &P::ShowItem)
        .Method("ConfirmChoice", &P::ConfirmChoice)
        .Method("Close", &P::Close);
  }
}

}  // namespace game::items
