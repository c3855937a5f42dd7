// PanelMonopoly: the dice board of 22 cells walked by the leader's model for ten laps. The stack rolls and keeps
// the step total; the board walks the model leg by leg (0.5 s a cell, a leg ending at each turning cell), refills
// the cells with the next lap when the start is passed, shows the landed cell's reward and keeps the lap chests
// (OneChestRow, opened in PanelLapChest) up to date. OneMonopolyCell is a cell.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/KeyAliases.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/generals/PanelSupport.h"
#include "game/generals/ShowcaseSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/DisplayHelpers.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/BoardGameRules.h"
#include "game/rules/GeneralKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace bd = rules::board;
namespace gk = rules::general;

namespace {

namespace path {
// Paths below the panel's own object, looked up by PathWidgets; a path here has to match the
// prefab's child names.
constexpr std::string_view cells = "Cells", token = "Token", chests = "Chests", lapBar = "LapBar",
                           rollEffect = "RollEffect", freeText = "FreeText", freeUsed = "FreeUsed",
                           freeUsedCount = "FreeUsed/Count", dice = "Info/Dice", gold = "Info/Gold",
                           coins = "Info/Coins", die = "Die";
}
namespace boardmsg {
constexpr std::string_view noDice = "MSG_BOARD_NO_DICE", finished = "MSG_BOARD_FINISHED",
                           levelLow = "MSG_BOARD_LEVEL_LOW", rollEffect = "MSG_BOARD_ROLL_EFFECT",
                           finishEffect = "MSG_BOARD_FINISH_EFFECT", chest = "MSG_BOARD_CHEST",
                           chestGlow = "MSG_BOARD_CHEST_GLOW", chestClaimed = "MSG_BOARD_CHEST_CLAIMED",
                           chestLocked = "MSG_BOARD_CHEST_LOCKED";
}
constexpr std::string_view kPanel = "PanelMonopoly", kChestPopup = "PanelLapChest";
constexpr std::string_view kBuyCoins = "PopupBuyCoins", kHelp = "_put9";
constexpr int32_t kHelpText = 1;  // the board's entry of the help table
constexpr engine::Vector3 kOnCell{0, 33, -5};
// kRollShown is the wait between the dice effect and the walk, kRefillPause the wait after the
// cells change laps. The bar's width and height are used as scale values in DrawLapBar.
constexpr float kRollShown = 1.5f, kRefillPause = 0.5f, kLapBarSeconds = 0.3f, kLapBarWidth = 516, kLapBarHeight = 13;
// A roll whose answer never came (a refusal or a lost reply) frees the roll after the wait's limit.
constexpr float kRollLockLimit = 11.0f;
constexpr int32_t kBuyCoinsLevel = 10;
constexpr int32_t kChestRewardCells = 4;

// The step total the board is placed by. An account without the entry counts as standing on step
// 1, the start, so the token has a cell from the beginning.
int32_t Steps() {
  return AccountHasEntry(bd::entry::steps) ? AccountEntry(bd::entry::steps) : 1;
}

// The lap bar at `laps`: shown and stretched over 0.3 s to its share of the bar, hidden at 0.
void DrawLapBar(engine::GameObject* bar, int32_t laps) {
  if (!bar) return;
  bar->SetActive(laps > 0);
  if (laps <= 0) return;
  // Float division keeps the fraction: 5 laps of 10 give 0.5 * 516 = 258. The upper clamp holds
  // the bar inside its frame if laps exceed kLaps.
  const float width = std::clamp(static_cast<float>(laps) / bd::kLaps * kLapBarWidth, 0.1f, kLapBarWidth);
  // The bar's size is its scale, so the width goes in as x and the fixed height as y.
  engine::ui::TweenScale::Begin(bar, kLapBarSeconds, {width, kLapBarHeight, 1});
}

}  // namespace

// Two sources can fill a cell: its block's own item, or the pending reward kept in the global
// store. The store's pending kind is the claim ticket. A cell of that kind without an item zeroes
// it, holds the item in pendingItem_ and draws itself a second time.
class OneMonopolyCell : public ui::PanelBase {
 public:
  // A cell of the board: a reward cell shows the item's icon and count on its kind's plate; a cell without one
  // (kind 1, or its reward taken) only the plate.
  void SetData(const Value& block) {
    // A value that is no record is drawn as a cell without a reward: kind kNoRewardKind, item 0,
    // count 0.
    auto* record = net::AsRecord(block);
    const int32_t kind = record ? record->GetInt(bd::field::kind, bd::kNoRewardKind) : bd::kNoRewardKind;
    const int32_t item = record ? record->GetInt(bd::field::itemId, 0) : 0;
    const int32_t count = record ? record->GetInt(bd::field::count, 0) : 0;
    if (auto* plate = w().Get<engine::ui::UISprite>("Plate")) {
      const std::string sprite = ui::GlobalStore().GetCsvString(bd::ST_Monopoly, std::to_string(kind), "sprite");
      // A kind without a sprite in the table leaves the plate's current picture in place.
      if (!sprite.empty()) plate->SetSpriteName(sprite);
    }
    if (kind == bd::kNoRewardKind)
      for (auto p : {"Count", "Mark"}) w().Show(p, false);
    auto& g = ui::GlobalStore();
    // This branch runs for the block's own item on the first pass, and for a pending one on the
    // second pass started at the end of this method.
    if (item > 0 || pendingItem_ > 0) {
      // A pending reward (the landed cell's, already paid) shows with its count in place of the block's.
      const bool pending = pendingItem_ > 0;
      // The exchange empties pendingItem_ as it is read, so the pending item is drawn once and the
      // next SetData goes by its block again.
      const int32_t id = pending ? std::exchange(pendingItem_, 0) : item;
      const int32_t n = pending ? FirstOf(g.GetObject(home::global::monopolyPendingCounts, Value())) : count;
      if (auto* icon = Icon()) {
        boot::QoResourceManager::LoadImage("Item", ItemIcon(id), icon);
        icon->gameObject()->SetActive(true);
      }
      w().Text("Count", std::to_string(n));
      // Shown again here because a cell of kind kNoRewardKind had them hidden a few steps above,
      // and it may still carry a pending reward.
      for (auto p : {"Count", "Mark"}) w().Show(p, true);
      return;
    }
    const Value ids = g.GetObject(home::global::monopolyPendingIds, Value());
    // Reached when the block has no item. The kind must match, and the ids must be a filled list,
    // before the cell may take the pending reward.
    if (kind == g.GetInt(home::global::monopolyPendingKind, 0) && ids.IsList() && !ids.AsList().empty()) {
      // Zeroed before the second pass, so that another cell of the same kind, filled later in the
      // same FillBoard loop, does not show the reward too.
      g.SetInt(home::global::monopolyPendingKind, 0);
      pendingItem_ = FirstOf(ids);
      // The nested call goes straight to the drawing branch, since pendingItem_ is above 0, and so
      // goes no deeper. A first id of 0 falls through to Hide.
      if (pendingItem_ > 0) return SetData(block);
    }
    Hide();
  }
  // The cell's reward taken: it and the pending reward's kind are cleared.
  void ClearReward() {
    // The pending kind lives in the global store, so this clears it for the whole board and not
    // just for this cell.
    ui::GlobalStore().SetInt(home::global::monopolyPendingKind, 0);
    Hide();
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // Takes away the icon, count and mark; the plate stays, as the cell remains part of the board.
  void Hide() {
    if (auto* icon = Icon()) icon->gameObject()->SetActive(false);
    for (auto p : {"Count", "Mark"}) w().Show(p, false);
  }
  // The first number of a list, as in {7, 3} giving 7. No list, an empty one or an entry that is
  // no number gives 0, which the callers read as no item.
  static int32_t FirstOf(const Value& list) {
    return list.IsList() && !list.AsList().empty() ? list.AsList()[0].ToInt32().value_or(0) : 0;
  }
  // Above 0 just between the two passes of SetData; 0 means no pending item is held.
  int32_t pendingItem_ = 0;
  // The icon's object takes the picture's name once loaded, so the texture is kept, not found by its path.
  engine::ui::UITexture* Icon() {
    if (!icon_.Get())
      if (auto* icon = w().Get<engine::ui::UITexture>("Icon")) icon_ = engine::Handle<engine::ui::UITexture>(icon);
    return icon_.Get();
  }
  engine::Handle<engine::ui::UITexture> icon_;
};

// A row knows its lap and whether its chest can be claimed. Both are kept from the last SetData or
// Refresh and handed to the pop-up, so the pop-up shows the state the row had then.
class OneChestRow : public ui::PanelBase {
 public:
  void SetData(int32_t index, int32_t laps) {
    // The board counts rows from 0 and chests from lap 1: row 0 is lap 1's chest.
    lap_ = index + 1;
    w().Text("Caption", Msg(boardmsg::chest, {std::to_string(lap_)}));
    Refresh(laps);
  }
  // The chest's state by the laps walked and the account's claimed bits.
  void Refresh(int32_t laps) {
    auto* account = net::AsRecord(ui::GlobalStore().GetObject(home::global::accountRecordAlias, Value()));
    // Without an account record, or without the entry, no chest counts as claimed.
    const int32_t claimed =
        account ? account->GetMapInt(rules::account::values, std::to_string(bd::entry::chestsClaimed), 0) : 0;
    const bd::Chest state = bd::ChestState(lap_, laps, claimed);
    claimable_ = state == bd::Chest::Claimable;
    auto* glow = w().At("Glow");
    // The glow goes as soon as the chest can't be claimed, be it still locked or opened already.
    if (glow && !claimable_) app::Global::DestroyChildrenImmediate(glow);
    // The effect is loaded just into an empty holder. Refresh runs many times for the same chest,
    // and without this test the effects would pile up.
    if (glow && claimable_ && glow->children().empty())
      boot::QoResourceManager::LoadEffect(ui::GlobalStore().GetMsg(boardmsg::chestGlow), glow);
    // An opened chest uses the same sprite name with "_2" added, so the atlas needs both pictures
    // for a chest.
    if (auto* box = w().Get<engine::ui::UISprite>("Box"))
      box->SetSpriteName(std::string(bd::ChestSprite(lap_)) + (state == bd::Chest::Opened ? "_2" : ""));
  }
  // Opens for a chest in whatever state; the claimable flag tells the pop-up whether to offer the
  // claim.
  void OpenPreview() {
    if (auto* popup =
            ui::QoScirptBehaviour::ShowHotUpdatePanel(kChestPopup, home::PopLayer(), engine::Vector3{0, 0, -150})) {
      std::vector<Value> args{Value(lap_), Value(claimable_)};
      popup->MemberCall("SetChest", args);
    }
  }
  int32_t lap() const { return lap_; }
  bool claimable() const { return claimable_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t lap_ = 1;
  bool claimable_ = false;
};

// The pop-up takes its lap and claimable flag from the row that opened it. It asks the account
// itself just to word the state of a chest that can't be claimed.
class PanelLapChest : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Lap n's chest: its rewards, and the claim while it can be claimed.
  void SetChest(int32_t lap, bool claimable) {
    lap_ = lap;
    w().Text("Caption", Msg(boardmsg::chest, {std::to_string(lap)}));
    // Chest rows share the table with the cell kinds; kChestRowBase moves them to their own range
    // of row numbers.
    const std::string row = std::to_string(bd::kChestRowBase + lap);
    const std::vector<int32_t>
        ids = ui::GlobalStore().GetCsvIntList(bd::ST_Monopoly, row, "rewardIds").value_or(std::vector<int32_t>{}),
        nums = ui::GlobalStore().GetCsvIntList(bd::ST_Monopoly, row, "rewardNums").value_or(std::vector<int32_t>{});
    if (auto* rewards = w().At("Rewards")) {
      // The last chest's reward cells go first, so that a second SetChest on the same pop-up
      // doesn't add to them.
      app::Global::DestroyChildrenImmediate(rewards);
      // Ids and numbers are parallel lists. The shorter one, and at most four cells, bounds the
      // loop, so neither list is read past its end.
      const size_t n = std::min({ids.size(), nums.size(), static_cast<size_t>(kChestRewardCells)});
      for (size_t k = 0; k < n; ++k) {
        // Centres the cells 100 apart around x = 0: three stand at -100, 0 and 100, four at -150,
        // -50, 50 and 150.
        const float x = (static_cast<float>(k) - static_cast<float>(n - 1) / 2) * 100;
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, rewards, engine::Vector3{x, 0, 0})) {
          std::vector<Value> args{Value(ids[k]), Value(nums[k]), Value(0)};
          cell->MemberCall("SetData", args);
        }
      }
    }
    // Asks with the full number of laps in place of the laps walked, so the account's progress
    // plays no part and the claimed bits decide between the "claimed" and "locked" wording.
    const bool opened = bd::ChestState(lap, bd::kLaps, AccountEntry(bd::entry::chestsClaimed)) == bd::Chest::Opened;
    w().Show("Claim", claimable);
    // A claimable chest shows the button and an empty state line; the others show no button and
    // the reason.
    w().Text("State",
             claimable ? "" : Msg(opened ? boardmsg::chestClaimed : boardmsg::chestLocked, {std::to_string(lap)}));
  }
  // Sends the lap and closes without waiting for an answer. The rows on the board change when
  // Refresh next reads the account's claimed bits.
  void Claim() {
    generals::CallProcessNetwork("SendQuanRequest", {Value(lap_)});
    Close();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kChestPopup, false); }

 private:
  PathWidgets w() const { return {gameObject()}; }
  int32_t lap_ = 1;
};

// A roll runs through these steps: RollDice locks and sends, ShowDiceRoll sets target_ and plays
// the dice, the delayed Refresh builds legs_ and starts MoveToken, OnCornerReached or
// OnTokenArrived ends a leg, ShowLandedReward shows the pay and ShowLapEffect frees the roll. The
// steps reach each other by method name through delayed calls and tween callbacks, so state
// between them is held in the members below.
class PanelMonopoly : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Bg", "Monopoly", "beijing.png");
  }

  // The board's cells (22 a lap, laps 0 to 9): the model on the step total's cell, the lap's cells and the chests.
  void SetData(const Value& blocks) {
    blocks_ = blocks;
    // The raw pointers to the cell scripts are collected anew here; the token's SetParent,
    // FillBoard and the bounds checks all go by this list.
    cells_ = generals::ScriptChildren(w().At(path::cells));
    // The token moves from cell to cell, so it is kept rather than found by its path.
    if (!token_.Get())
      if (auto* token = w().At(path::token)) token_ = engine::Handle<engine::GameObject>(token);
    chests_ = generals::ScriptChildren(w().At(path::chests));
    // With no account there is no step total to place the token by, so the board stays unfilled.
    if (!generals::Account()) return;
    const int32_t p = Steps();
    if (p > bd::kLastStep - 1) ShowFinishEffect();
    const bd::Place place = bd::PlaceOf(p);
    // The place follows from the step total alone, and a walk under way is dropped: with target_ 0
    // and no legs, the Refresh below starts none.
    cell_ = place.cell, laps_ = place.lap, target_ = 0;
    legs_.clear();
    SpawnModel();
    if (auto* token = token_.Get()) {
      // Here the token is put straight onto the cell. MoveToken passes true instead, to keep it
      // where it stands and slide it from there.
      token->SetParent(CellObject(cell_), false);
      token->SetLocalPosition(kOnCell);
      Face(cell_);
    }
    Refresh();
    FillBoard();
  }

  void FillBoard() {
    auto* group = net::AsGroup(blocks_);
    for (size_t i = 0; i < cells_.size(); ++i) {
      // After the last lap, or without the group of blocks, there is no lap to show and the cells
      // are emptied.
      if (laps_ >= bd::kLaps || !group) {
        cells_[i]->MemberCall("ClearReward", {});
        continue;
      }
      // The blocks are one flat list, lap after lap: on lap 2 the fifth cell (i = 4) takes block 2
      // * 22 + 4 = 48.
      const int32_t index = laps_ * bd::kCells + static_cast<int32_t>(i);
      Value record = generals::RecordValue(group->GetChild(index).get());
      cells_[i]->MemberCall("SetData", std::vector<Value>{record});
    }
    for (size_t i = 0; i < chests_.size(); ++i)
      chests_[i]->MemberCall("SetData", std::vector<Value>{Value(static_cast<int32_t>(i)), Value(laps_)});
    // Set by OnCornerReached when the start was passed in mid-walk. The flag is cleared before the
    // delayed call, so a later fill doesn't set the token moving again.
    if (walkOn_) {
      walkOn_ = false;
      if (auto* b = dsb()) b->MemberCallDelayed("MoveToken", {}, kRefillPause);
    }
  }

  void Refresh() {
    // Starts a walk only if a target is set, is not the current cell and no leg is left over. A
    // Refresh during a walk therefore updates the texts and leaves the walk alone.
    if (target_ != 0 && target_ != cell_ && legs_.empty()) {
      legs_ = bd::WalkLegs(cell_, target_);
      MoveToken();
    }
    // Undoes ShowDiceRoll: the die comes back and the dice effect goes, just as the token sets
    // off.
    w().Show(path::die, true);
    if (auto* effect = w().At(path::rollEffect)) app::Global::DestroyChildrenImmediate(effect);
    const int32_t freeUsed = DailyEntry(bd::entry::freeRollUsed);
    const int32_t dice = generals::ItemCount(bd::kDie);
    w().Text(path::dice, std::to_string(dice));
    w().Text(path::freeUsedCount, dice > 0 ? std::to_string(dice) : "[ff0000]0");
    // The day's free roll counts like a die: with 0 dice and freeUsed 0 a roll is still allowed.
    rollAllowed_ = dice > 0 || freeUsed == 0;
    w().Show(path::freeText, freeUsed == 0);
    w().Show(path::freeUsed, freeUsed != 0);
    w().Text(path::coins,
             protocol::ShortNumberText(generals::AccountInt(rules::account::money),
                                       [](std::string_view key) { return ui::GlobalStore().GetMsg(key); }));
    // The two gold amounts are added in 64 bits, so their sum can't overflow a 32-bit integer.
    w().Text(path::gold, std::to_string(int64_t{generals::AccountInt(rules::account::gmoney)} +
                                        generals::AccountInt(rules::account::gmoneyFree)));
    DrawLapBar(w().At(path::lapBar), laps_);
  }

  void RollDice() {
    // A tap is dropped from the moment a roll is sent until ShowLapEffect, an answer with nothing
    // to walk, or the lost-roll timer frees it.
    if (rollLocked_) return;
    if (laps_ < bd::kLaps && rollAllowed_) {
      rollLocked_ = true;
      // The number marks this roll for its timer. If it has changed when the timer fires, the roll
      // was answered or a newer one is out.
      ++rollSerial_;
      if (auto* b = dsb()) b->MemberCallDelayed("FreeLostRoll", {Value(rollSerial_)}, kRollLockLimit);
      generals::CallProcessNetwork("SendMonopolyRoll", {});
      return;
    }
    generals::Tip(ui::GlobalStore().GetMsg(laps_ < bd::kLaps ? boardmsg::noDice : boardmsg::finished));
  }
  // A roll still unanswered after the wait's limit frees the roll (a refusal ends the wait without an answer).
  void FreeLostRoll(int32_t serial) {
    // Say roll 3 is sent: its answer raises the serial to 4, and the timer still carrying 3 does
    // nothing. The target_ test also spares a roll whose walk has begun.
    if (serial == rollSerial_ && rollLocked_ && target_ == 0) rollLocked_ = false;
  }

  void ShowDiceRoll(int32_t dice) {
    // The new step total comes from the store if the stack has put it there, else from the
    // account's entry.
    const int32_t p = ui::GlobalStore().GetInt(home::global::monopolyPos, Steps());
    // laps_ moves on before the token does, so a refill in mid-walk already reads the new lap: a
    // total of 47 gives 47 / 22 = 2.
    laps_ = p / bd::kCells;
    // The target is counted on from the current cell and may run past the board's end: cell 20 and
    // a 5 give 25. At the last step a negative dice value means a walk to the last cell.
    target_ = p == bd::kLastStep && dice < 0 ? bd::kCells : cell_ + dice;
    ++rollSerial_;           // answered: the lost-roll timer no longer applies
    if (target_ <= cell_) {  // no step to walk: nothing will land, so the roll is free again
      target_ = 0;
      rollLocked_ = false;
    }
    w().Show(path::die, false);
    if (auto* holder = w().At(path::rollEffect)) {
      app::Global::DestroyChildrenImmediate(holder);
      boot::QoResourceManager::LoadEffect(Msg(boardmsg::rollEffect, {std::to_string(dice)}), holder);
    }
    // The walk waits for the dice effect; Refresh finds target_ set and starts it.
    if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, kRollShown);
  }

  // One leg of the walk: to the next turning cell or to the target, 0.5 s a cell.
  void MoveToken() {
    if (legs_.empty()) return;
    const bd::Leg leg = legs_.front();
    auto* token = token_.Get();
    if (!token) return;
    // Keeps the token's place in the world while it changes parent, so the tween to kOnCell runs
    // from the old cell to the new one.
    token->SetParent(CellObject(bd::CellOf(leg.to)), true);
    if (auto* tween = engine::ui::TweenPosition::Begin(token, leg.seconds, kOnCell)) {
      // Callbacks of an earlier leg are dropped first, so the end of this leg calls one handler,
      // picked by leg.corner.
      tween->ClearOnFinished();
      tween->AddOnFinished(engine::Handle<engine::Component>(dsb()), leg.corner ? "OnCornerReached" : "OnTokenArrived");
    }
    PlayModel("move");
  }

  void OnCornerReached() {
    if (legs_.empty()) return;
    const int32_t k = legs_.front().to;
    // The finished leg must go before MoveToken runs again, as that takes the front one.
    legs_.erase(legs_.begin());
    cell_ = bd::CellOf(k);
    Face(cell_);
    if (k > bd::kCells) {  // the start passed: the next lap's cells, then the walk goes on
      // Set before FillBoard, which reads it and calls MoveToken after the pause. That is why this
      // branch returns without moving the token itself.
      walkOn_ = true;
      FillBoard();
      return;
    }
    MoveToken();
  }

  void OnTokenArrived() {
    legs_.clear();
    // Reads target_ before it is zeroed; CellOf brings a target beyond the board's end back to a
    // cell.
    cell_ = bd::CellOf(target_);
    target_ = 0;
    Face(cell_);
    // Must be false before the fills below, or FillBoard would schedule another move.
    walkOn_ = false;
    auto* b = dsb();
    // The end of the last lap: FillBoard empties the cells, and the reward follows after the
    // pause.
    if (cell_ == bd::kCells && laps_ >= bd::kLaps) {
      FillBoard();
      if (b) b->MemberCallDelayed("ShowLandedReward", {}, kRefillPause);
    } else if (cell_ == 1) {
      // A walk that stops on the start cell ends here and not in OnCornerReached, so the next
      // lap's cells are filled here.
      FillBoard();
      if (b) b->MemberCallDelayed("ShowLandedReward", {}, kRefillPause);
    } else {
      ShowLandedReward();
    }
    PlayModel("relex");
  }

  void ShowLandedReward() {
    // Checks the range first, since cells_ may be empty; the call is put off rather than run
    // inside this one.
    if (cell_ >= 1 && static_cast<size_t>(cell_) <= cells_.size())
      if (auto* cell = cells_[static_cast<size_t>(cell_ - 1)]) cell->MemberCallDelayed("ClearReward", {}, 0);
    DrawLapBar(w().At(path::lapBar), laps_);
    // Arms the finish effect for this landing; ShowLapEffect disarms it once played.
    lapEffectDue_ = true;
    const Value ids = ui::GlobalStore().GetObject(home::global::monopolyRewardIds, Value());
    if (!ids.IsList() || ids.AsList().empty()) {
      ShowLapEffect();  // nothing to show: no pop-up would free the roll
      return;
    }
    // With the reward pop-up open the roll stays locked until ShowLapEffect is called. If the
    // pop-up can't be made, it is called right here.
    if (auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelGetRewardsShow, home::PopLayer(),
                                                                engine::Vector3{0, 0, -100})) {
      std::vector<Value> args{ids, ui::GlobalStore().GetObject(home::global::monopolyRewardCounts, Value())};
      popup->MemberCall("SetData", args);
    } else {
      ShowLapEffect();
    }
  }

  // The end of a roll. The lock goes in either case; the finish effect plays just after the last
  // lap and once per landing, even if this is called again.
  void ShowLapEffect() {
    rollLocked_ = false;
    if (laps_ >= bd::kLaps && lapEffectDue_) {
      ShowFinishEffect();
      lapEffectDue_ = false;
    }
  }

  // Works on the chest rows and not on the board's cells, giving them the laps walked to compare
  // with.
  void RefreshCells() {
    for (auto* chest : chests_) chest->MemberCall("Refresh", std::vector<Value>{Value(laps_)});
  }

  void OpenBuyCoins() {
    if (generals::AccountInt(rules::account::LV) < kBuyCoinsLevel)
      return generals::Tip(ui::GlobalStore().GetMsg(boardmsg::levelLow));
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kBuyCoins, home::PopLayer(), engine::Vector3{0, 0, -150});
  }
  void OpenChargeShop() {
    // A second tap while the shop is open does nothing, so the city isn't told of it twice.
    if (ui::QoScirptBehaviour::FindHotUpdatePanel(home::kPanelChargeShop)) return;
    ui::QoScirptBehaviour::ShowHotUpdatePanel(home::kPanelChargeShop, home::MainLayer(), engine::Vector3{0, 0, -1350});
    TellCityOpened(home::kPanelChargeShop);
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);  // the city under the shop, while it is shown
  }
  void OpenDiceSource() {
    if (auto* source = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemSource, home::MainLayer(),
                                                                 engine::Vector3{0, 0, -800})) {
      Value item(bd::kDie);
      source->MemberCall("ShowItem", std::span<const Value>(&item, 1));
    }
  }
  // The shared rules pop-up with the board's rules.
  void ShowHelp() {
    if (auto* help = ui::QoScirptBehaviour::ShowHotUpdatePanel(kHelp, home::PopLayer()))
      help->MemberCall("SetData", std::vector<Value>{Value(kHelpText)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanel, false); }

  int32_t cell() const { return cell_; }
  int32_t laps() const { return laps_; }
  int32_t target() const { return target_; }
  bool rollLocked() const { return rollLocked_; }
  // Read back from the token's own scale, so it tells what Face last set; without a token it is
  // false.
  bool mirrored() const {
    auto* token = token_.Get();
    return token && token->localScale().x < 0;
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // Cells count from 1 and the list from 0. A number outside the board yields the cells' parent,
  // so the token still gets a place to hang.
  engine::GameObject* CellObject(int32_t cell) const {
    if (cell < 1 || static_cast<size_t>(cell) > cells_.size()) return w().At(path::cells);
    return cells_[static_cast<size_t>(cell - 1)]->gameObject();
  }
  void Face(int32_t cell) {
    if (auto* token = token_.Get()) token->SetLocalScale({bd::Mirrored(cell) ? -1.0f : 1.0f, 1, 1});
  }
  // The leader's model on the token, in its own look; one model however often the board is filled.
  void SpawnModel() {
    auto* token = token_.Get();
    if (!token) return;
    // The old model goes before the new one is asked for, as SetData may run many times on one
    // panel.
    app::Global::DestroyChildrenImmediate(token);
    const int32_t leader =
        generals::AccountInt(rules::account::leaderKind) == 1 ? rules::kSecondLeader : rules::kFirstLeader;
    // Without a record of the leader, grade, skin and relic are 0 and the model is still asked
    // for.
    auto* record = generals::General(leader);
    const int32_t grade = record ? record->GetInt(gk::shengPin, 0) : 0;
    const int32_t skin = record ? record->GetMapInt(gk::extraValues, gk::skinEntry, 0) : 0;
    const int32_t relic = record ? record->GetMapInt(gk::extraValues, gk::wornRelicLevelEntry, 0) : 0;
    // The model's kind is the account's look code's leading digit.
    const int32_t kind = generals::AccountInt(kLeaderLookCodeField) / 100000000;
    generals::CallProcessNetwork(
        "SpawnPartnerModel", {Value::Weak(token), Value(leader), Value(grade), Value(relic), Value(skin), Value(kind),
                              Value(0.0), Value(0.0), Value(-5.0), Value(1.0), Value(1.0), Value(1.0)});
    // Both this and PlayModel work on the skeleton below the token, so they have to follow the
    // spawn call.
    generals::RaiseSkeletons(token, 30, false);
    PlayModel("relex");
  }
  void PlayModel(std::string_view animation) {
    if (auto* skeleton = generals::ShowcaseSkeleton(token_.Get()))
      skeleton->state().SetAnimation(0, std::string(animation), true);
  }
  void ShowFinishEffect() {
    boot::QoResourceManager::LoadEffect(ui::GlobalStore().GetMsg(boardmsg::finishEffect), gameObject(),
                                        engine::Vector3{0, 0, -350});
  }

  Value blocks_;
  engine::Handle<engine::GameObject> token_;
  std::vector<ui::QoScirptBehaviour*> cells_, chests_;
  // The legs still to walk, the current one in front; OnCornerReached and OnTokenArrived remove
  // them. Empty means no walk is running.
  std::vector<bd::Leg> legs_;
  // cell_ counts from 1 and laps_ from 0. target_ is 0 while no walk is due and may exceed the
  // number of cells. rollSerial_ rises with a roll sent and with one answered.
  int32_t cell_ = 1, laps_ = 0, target_ = 0, rollSerial_ = 0;
  // rollLocked_ spans a whole roll, walkOn_ one refill in mid-walk, and lapEffectDue_ the time
  // from landing to the finish effect. rollAllowed_ is worked out in Refresh.
  bool rollLocked_ = false, walkOn_ = false, rollAllowed_ = true, lapEffectDue_ = false;
};

void RegisterBoardGame() {
  using P = PanelMonopoly;
  // Many methods are bound under two names. The readable ones are also used as strings in
  // MemberCallDelayed and AddOnFinished above, so a method renamed here must be renamed there as
  // well.
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kPanel)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("FillBoard", &P::FillBoard)
      .Method("_IK7f", &P::FillBoard)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("RollDice", &P::RollDice)
      .Method("_oMv0", &P::RollDice)
      .Method("FreeLostRoll", &P::FreeLostRoll)
      .Method("ShowDiceRoll", &P::ShowDiceRoll)
      .Method("_HV7O", &P::ShowDiceRoll)
      .Method("MoveToken", &P::MoveToken)
      .Method("_lnUa", &P::MoveToken)
      .Method("OnCornerReached", &P::OnCornerReached)
      .Method("_APcQ", &P::OnCornerReached)
      .Method("OnTokenArrived", &P::OnTokenArrived)
      .Method("_R3RA", &P::OnTokenArrived)
      .Method("ShowLandedReward", &P::ShowLandedReward)
      .Method("_dofb", &P::ShowLandedReward)
      .Method("ShowLapEffect", &P::ShowLapEffect)
      .Method("_KjWI", &P::ShowLapEffect)
      .Method("RefreshCells", &P::RefreshCells)
      .Method("_k3p4", &P::RefreshCells)
      .Method("OpenBuyCoins", &P::OpenBuyCoins)
      .Method("_ptba", &P::OpenBuyCoins)
      .Method("OpenChargeShop", &P::OpenChargeShop)
      .Method("_A1OT", &P::OpenChargeShop)
      .Method("OpenDiceSource", &P::OpenDiceSource)
      .Method("_V53l", &P::OpenDiceSource)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("_nsG4", &P::ShowHelp)
      .Method("Close", &P::Close)
      .Method("_UDEP", &P::Close)
      .Property("cell", &P::cell)
      .Property("laps", &P::laps)
      .Property("target", &P::target)
      .Property("rollLocked", &P::rollLocked)
      .Property("mirrored", &P::mirrored);
  using C = OneMonopolyCell;
  engine::binding::ClassBinding<C>(ui::RegisterNativePanel<C>("OneMonopolyCell"))
      .Method("SetData", &C::SetData)
      .Method("_rd_v", &C::SetData)
      .Method("ClearReward", &C::ClearReward)
      .Method("_nCq0", &C::ClearReward);
  using R = OneChestRow;
  engine::binding::ClassBinding<R>(ui::RegisterNativePanel<R>("OneChestRow"))
      .Method("SetData", &R::SetData)
      .Method("_rd_v", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("_ZIqI", &R::Refresh)
      .Method("OpenPreview", &R::OpenPreview)
      .Method("_zBUk", &R::OpenPreview)
      .Property("lap", &R::lap)
      .Property("claimable", &R::claimable);
  using L = PanelLapChest;
  engine::binding::ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(kChestPopup)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("SetChest", &L::SetChest)
      .Method("_v0zl", &L::SetChest)
      .Method("Claim", &L::Claim)
      .Method("Close", &L::Close)
      .Method("_UDEP", &L::Close);
  for (const auto& [alias, name] :
       {std::pair{std::string_view("_hj2k"), kPanel}, std::pair{std::string_view("_gffb"), kChestPopup}})
    ui::QoScirptBehaviour::AddTemplateAlias(std::string(alias), std::string(name));
  namespace hg = home::global;
  app::AddKeyAlias(app::KeyMapKind::Int, std::string(hg::monopolyPendingKindAlias),
                   std::string(hg::monopolyPendingKind));
  app::AddKeyAlias(app::KeyMapKind::Object, std::string(hg::monopolyPendingIdsAlias),
                   std::string(hg::monopolyPendingIds));
  app::AddKeyAlias(app::KeyMapKind::Object, std::string(hg::monopolyPendingCountsAlias),
                   std::string(hg::monopolyPendingCounts));
  // OneChestRow::Refresh reads the account through this alias, so its claimed bits depend on the
  // mapping being in place.
  app::AddKeyAlias(app::KeyMapKind::Object, std::string(hg::accountRecordAlias),
                   std::string(protocol::store::AccountRecord));
}

}  // namespace game::minigames
