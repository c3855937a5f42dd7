// PanelLuckyWheel: the wheel of ST_LotteryReward's twelve slots, spun once (free once a day) or ten times on tokens
// by the stack; each result turns the wheel to its slot and shows its prize in the get-items pop-up, whose closing
// brings the next; skipping shows the rest at once.
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/rules/LotteryRules.h"
#include "ui/ClientTweens.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace lr = rules::lottery;

namespace {

namespace path {
// Child paths below the panel's object, looked up through w(). The children of the slots node are
// the wheel's slots, and their order decides which table row each one shows.
constexpr std::string_view wheel = "Wheel", slots = "Wheel/Slots", highlight = "Highlight", idle = "Idle",
                           spinning = "Spinning", price = "Idle/Once/Cost/Price", priceToken = "Idle/Once/Cost/Token",
                           tokens = "Tokens", ordinal = "Spinning/Ordinal", jackpot = "Jackpot/Text",
                           captions1 = "Captions/First", captions2 = "Captions/Second", infoBox = "InfoBox",
                           broadcasts = "Broadcasts/View/Rows", broadcastBar = "Broadcasts/ScrollBar",
                           poolPattern = "PoolPattern";
}

// The price line: the free text from its start, "1" right of the token icon.
constexpr float kFreePriceX = 0, kTokenPriceX = 58, kPriceY = -11;
// Seconds counted from the start of a spin. The highlight has to come first, so the winning slot
// is lit for half a second before the prize opens.
constexpr float kHighlightAfter = 3.0f, kRewardAfter = 3.5f;
constexpr std::string_view kCell = "PanelItemShow";
constexpr float kCellScale = 0.62f;  // twelve cells around the wheel's rim
constexpr float kBroadcastAfter = 0.3f;
// The special slot's caption and its backing, in the cell's own units; the backing lies over the cell's picture
// (cells draw from depth 20 up), the caption over the backing.
constexpr engine::Vector3 kPoolCaptionAt{0, -40, -60}, kPoolBackAt{0, -52, -5};
// The backing's depth of 24 lies above the cell's base depth of 20, and the caption is drawn one
// higher, at 25.
constexpr int kPoolCaptionSize = 24, kPoolBackWidth = 125, kPoolBackHeight = 60, kPoolBackDepth = 4 + 20;
constexpr int kCaptionSize = 20, kCaptionWidth = 140, kCaptionDepth = 12, kCaptionLeading = 6;
constexpr int32_t kPoolPays = 2;  // the pool is won in gold
constexpr int kBroadcastWidth = 340;
constexpr std::string_view kBroadcastRow = "_lwoi";  // the text-line row
// Past the lines the view holds, each new line brings the list's scroll bar to the newest: the list sorts it first,
// at the top, which is the bar's 0.
constexpr size_t kBroadcastsInView = 3;
constexpr float kNewestBroadcast = 0;

// Packs the numbers into the list form that a MemberCall argument needs.
Value IntValues(const std::vector<int32_t>& values) {
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}

// Reads a list argument back into numbers. An element that is no number becomes 0 instead of being
// left out, so two parallel lists keep matching positions. A value that is no list gives an empty
// result.
std::vector<int32_t> Ints(const Value& list) {
  std::vector<int32_t> out;
  if (list.IsList())
    for (const Value& v : list.AsList()) out.push_back(v.ToInt32().value_or(0));
  return out;
}

}  // namespace

// A run starts with SetData, which queues the results in three parallel lists of equal length.
// SpinNext turns the wheel to the first of them, and ShowSpinReward takes it off the queue and
// shows it; another SpinNext is needed for each further result and, once the queue is empty, to
// bring the idle view back. SkipSpins cuts this short by showing the whole queue at once.
class PanelLuckyWheel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    for (auto [p, file] :
         {std::pair{"Wheel/Bg", "ZhuanPanMain.png"}, std::pair{"Right", "ZhuanPanBgRight.png"},
          std::pair{"TitlePicture", "EffectTitle.png"}, std::pair{"BottomPicture", "EffectBottom.png"}})
      LoadPicture(gameObject(), p, "ZhuanPan", file);
    BuildSlots();
  }

  // Fills wheel, captions, price, tokens and broadcasts from the tables and the account. It clears
  // what it built before, so it can be called again.
  void BuildSlots() {
    slotItems_.clear();
    auto* slots = w().At(path::slots);
    // Without slots or an account slotItems_ stays empty, and SetData then drops each result as
    // not being on the wheel.
    if (!slots || !generals::Account()) return;
    for (auto p : {path::captions1, path::captions2}) app::Global::DestroyChildrenImmediate(w().At(p));
    int32_t k = 0;
    for (auto* slot : slots->children()) {
      // Table rows count from 1, so the first child shows row 1.
      ++k;
      const std::string row = std::to_string(k);
      const int32_t item = ui::GlobalStore().GetCsvInt(lr::ST_LotteryReward, row, "item").value_or(0);
      // Stored even when 0, because SetData finds the item by position: slot 5 reads index 4.
      // Leaving out an empty slot would shift all later ones.
      slotItems_.push_back(item);
      // A slot with no item is hidden and gets neither cell nor captions.
      if (item == 0) {
        slot->SetActive(false);
        continue;
      }
      const int32_t count = ui::GlobalStore().GetCsvInt(lr::ST_LotteryReward, row, "count").value_or(0);
      app::Global::DestroyChildrenImmediate(slot);
      const bool pool = item == lr::kWheelSpecialItem;
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(kCell, slot, engine::Vector3{0, 0, -5})) {
        // Scaled after the cell is placed, so its own layout keeps its units and the pool caption
        // below can be placed in them.
        if (auto* object = cell->gameObject()) object->SetLocalScale({kCellScale, kCellScale, 1});
        std::vector<Value> args{Value(item), Value(count), Value(pool ? 3 : 0)};
        cell->MemberCall("SetData", args);
        if (pool && cell->gameObject())
          AddPoolCaption(cell->gameObject(),
                         ui::GlobalStore().GetCsvString(lr::ST_LotteryReward, row, "name") + Msg(msg::wheelPoolSlot));
      }
      AddCaption(w().At(path::captions1), ui::GlobalStore().GetCsvString(lr::ST_LotteryReward, row, "desc1"), k);
      AddCaption(w().At(path::captions2), ui::GlobalStore().GetCsvString(lr::ST_LotteryReward, row, "desc2"), k);
    }
    for (auto p : {path::captions1, path::captions2})
      if (auto* grid = w().Get<engine::ui::UIGrid>(p)) grid->Reposition();
    w().Show(path::infoBox, false);
    RefreshPriceLine();
    RefreshTokenCount();
    // The lines broadcast before the wheel opened, from the session's log.
    app::Global::DestroyChildrenImmediate(w().At(path::broadcasts));
    // The old rows are destroyed just before, so calling BuildSlots again does not repeat the log.
    // Entries that are not strings are skipped.
    const Value log = items::CallNetwork("GetLuckyWheelLog");
    if (log.IsList())
      for (const Value& line : log.AsList())
        if (line.IsString()) QueueBroadcast(line.AsString());
  }

  // Another player's win, told by the stack: its line joins the list a moment later.
  void QueueBroadcast(const std::string& text) {
    // The delayed call finds its target by the bound name "AddBroadcastRow", which must stay
    // registered.
    if (auto* b = dsb()) b->MemberCallDelayed("AddBroadcastRow", {Value(text)}, kBroadcastAfter);
  }
  void AddBroadcastRow(const std::string& text) {
    auto* rows = w().At(path::broadcasts);
    // The namespace is spelled out because this method has the same name as the helper and would
    // otherwise hide it.
    minigames::AddBroadcastRow(rows, kBroadcastRow, broadcastCounter_, text, kBroadcastWidth);
    // Up to three lines fit the view and need no scrolling; the fourth is the first that moves the
    // bar.
    if (!rows || rows->childCount() <= kBroadcastsInView) return;
    // The grid is laid out before the bar is set, so the bar works on a list that already includes
    // the new row.
    if (auto* grid = rows->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
    if (auto* bar = w().Get<engine::ui::UIScrollBar>(path::broadcastBar)) bar->SetValue(kNewestBroadcast);
  }

  // A spin's results: the slots' items are appended; counts and slots replaced together (a slot outside the wheel
  // is dropped with its count, logged).
  void SetData(const Value& slotList, const Value& countList, int32_t) {
    // All three queues are emptied first, so results left from an earlier run are dropped and the
    // lists start at equal length.
    const std::vector<int32_t> slots = Ints(slotList), counts = Ints(countList);
    pendingItems_.clear(), pendingCounts_.clear(), pendingSlots_.clear();
    // Stops at the shorter of the two lists and at the longest allowed run, so surplus entries on
    // either side are ignored.
    for (size_t i = 0; i < slots.size() && i < counts.size() && i < static_cast<size_t>(lr::kMaxSpinRun); ++i) {
      // Slots count from 1 up to the number of children BuildSlots walked. The check guards the
      // index slots[i] - 1 below.
      if (slots[i] < 1 || slots[i] > static_cast<int32_t>(slotItems_.size())) {
        core::Logger::LogError("PanelLuckyWheel: slot " + std::to_string(slots[i]) + " is not on the wheel; dropped");
        continue;
      }
      pendingItems_.push_back(slotItems_[static_cast<size_t>(slots[i] - 1)]);
      pendingCounts_.push_back(counts[i]);
      pendingSlots_.push_back(slots[i]);
    }
    // The run's count comes with its answer: a refused or lost ten-spin leaves no run behind.
    tenLeft_ = pendingSlots_.size() > 1 ? static_cast<int32_t>(pendingSlots_.size()) : 0;
    SpinNext();
  }

  // Only the sum is shown; the other two arguments are accepted for the caller's sake and ignored.
  void ShowSumGMoney(int32_t sum, int32_t, int32_t) { w().Text(path::jackpot, std::to_string(sum)); }

  void RefreshTokenCount() {
    // The cached number is what SpinOnce, SpinTen and Refresh use, so it has to be refreshed when
    // the player's tokens change.
    tokens_ = generals::ItemCount(lr::kWheelToken);
    w().Text(path::tokens, Msg(msg::wheelTokens, {std::to_string(tokens_)}));
  }

  void SpinOnce() {
    // The first spin of the day passes without a token; after it at least one is needed. With 0
    // tokens and 0 uses the request goes out, with 0 tokens and 1 use the source panel opens.
    if (tokens_ < 1 && UseCount() > 0) return OpenTokenSource();
    generals::CallProcessNetwork("SendLuckyWheel", {Value(1)});
  }
  void SpinTen() {
    // Ten tokens are required here whether or not the day's free spin is still open.
    if (tokens_ <= 9) return OpenTokenSource();
    generals::CallProcessNetwork("SendLuckyWheel", {Value(lr::kMaxSpinRun)});
  }
  void OpenTokenSource() {
    if (auto* source = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelItemSource, home::PopLayer(),
                                                                 engine::Vector3{0, 0, -800})) {
      Value item(lr::kWheelToken);
      // The span only points at the local value, which lives until the call returns.
      source->MemberCall("ShowItem", std::span<const Value>(&item, 1));
    }
    // The wheel closes even when the source panel could not be opened.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelLuckyWheel, false);
  }

  void SpinNext() {
    // Ends the run when nothing is queued or the player skipped. The skip flag is used up here, so
    // the next run is animated again.
    if (pendingSlots_.empty() || skip_) {
      skip_ = false;
      w().Show(path::idle, true);
      w().Show(path::spinning, false);
      return;
    }
    w().Show(path::ordinal, tenLeft_ > 0);
    // The ordinal counts up while tenLeft_ counts down: with a run limit of 10, tenLeft_ 10 gives
    // 11 - 10 = 1 and tenLeft_ 7 gives 4. It relies on Refresh lowering tenLeft_ after each prize.
    if (tenLeft_ > 0) w().Text(path::ordinal, Msg(msg::wheelOrdinal, {std::to_string(lr::kMaxSpinRun + 1 - tenLeft_)}));
    w().Show(path::idle, false);
    w().Show(path::spinning, true);
    // The highlight is still on from the previous result and must be off while the wheel turns.
    w().Show(path::highlight, false);
    if (auto* wheel = w().At(path::wheel)) {
      // Each spin starts from angle 0, since the target angle is measured from there and not from
      // the last slot.
      wheel->SetLocalEulerAngles({0, 0, 0});
      if (auto* tween = wheel->GetComponent<ui::TweenEulerAngle>()) {
        tween->ResetToBeginning();
        tween->from = {0, 0, 0};
        tween->to = {0, 0, lr::WheelAngle(pendingSlots_.front())};
        // ShowSpinReward and SkipSpins both disable the tween, so it has to be enabled again for
        // every spin.
        tween->SetEnabled(true);
        tween->PlayForward();
      }
    }
    if (auto* b = dsb()) {
      // Both calls are found by their bound names. They stay pending during the spin, and
      // SkipSpins cancels them.
      b->MemberCallDelayed("ShowResultEffect", {}, kHighlightAfter);
      b->MemberCallDelayed("ShowSpinReward", {Value(false)}, kRewardAfter);
    }
  }
  void ShowResultEffect() { w().Show(path::highlight, true); }

  // With false it takes the first queued result, with true the whole queue. With an empty queue no
  // pop-up opens, but the wheel is still stopped and the lines refreshed.
  void ShowSpinReward(bool all) {
    std::vector<int32_t> items, counts;
    if (all) {
      items = pendingItems_, counts = pendingCounts_;
      pendingItems_.clear(), pendingCounts_.clear(), pendingSlots_.clear();
      // Nothing is left to number once the whole queue is shown, and Refresh then leaves the 0 as
      // it is.
      tenLeft_ = 0;
    } else if (!pendingSlots_.empty()) {
      items = {pendingItems_.front()}, counts = {pendingCounts_.front()};
      // The same position is erased from all three lists, which keeps item, count and slot
      // matched.
      pendingItems_.erase(pendingItems_.begin());
      pendingCounts_.erase(pendingCounts_.begin());
      pendingSlots_.erase(pendingSlots_.begin());
    }
    // The special slot's item stands for the pool on the wheel, so the pop-up is given the gold
    // that is really won. The count stays as it came.
    for (int32_t& item : items)
      if (item == lr::kWheelSpecialItem) item = kPoolPays;
    if (!items.empty()) {
      const engine::Vector3 at = gameObject() ? gameObject()->localPosition() : engine::Vector3{};
      // Placed relative to the panel, 150 lower in z, so its distance to the wheel stays the same
      // wherever the panel lies.
      if (auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelGetRewardsShow, home::PopLayer(),
                                                                  engine::Vector3{at.x, at.y, at.z - 150})) {
        std::vector<Value> args{IntValues(items), IntValues(counts)};
        popup->MemberCall("SetData", args);
      }
    }
    // The tween is switched off without a reset, so the wheel stays on the winning slot while the
    // prize is shown.
    if (auto* wheel = w().At(path::wheel))
      for (auto* tween : wheel->GetComponents<ui::TweenEulerAngle>()) tween->SetEnabled(false);
    Refresh();
  }

  // The flag is set first and read by the next SpinNext, which then returns to the idle view.
  void SkipSpins() {
    skip_ = true;
    // The pending highlight and reward of the running spin must be cancelled, or they would still
    // fire after the whole queue has been shown.
    if (auto* b = dsb()) b->StopAllRoutines();
    if (auto* wheel = w().At(path::wheel)) {
      for (auto* tween : wheel->GetComponents<ui::TweenEulerAngle>()) {
        tween->ResetToBeginning();
        tween->SetEnabled(false);
      }
      wheel->SetLocalEulerAngles({0, 0, 0});
    }
    w().Show(path::highlight, false);
    // Comes last, after the wheel is back at angle 0, and empties the queue.
    ShowSpinReward(true);
  }

  // Redraws from the cached token number without reading the player's items again, and counts one
  // spin of a run as done. It runs once per shown prize; calling it more often would make the
  // ordinal jump ahead.
  void Refresh() {
    w().Text(path::tokens, Msg(msg::wheelTokens, {std::to_string(tokens_)}));
    RefreshPriceLine();
    // Stays at 0 for a single spin.
    if (tenLeft_ > 0) --tenLeft_;
  }

  void ToggleInfoBox() {
    if (auto* box = w().At(path::infoBox)) box->SetActive(!box->activeSelf());
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelLuckyWheel, false); }

  int32_t pending() const { return static_cast<int32_t>(pendingSlots_.size()); }
  int32_t tenLeft() const { return tenLeft_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  static int32_t UseCount() { return DailyEntry(lr::entry::luckyWheelUses); }

  // With no use today the text reads as free and the token icon is hidden; otherwise it shows 1
  // beside the icon.
  void RefreshPriceLine() {
    const bool free = UseCount() < 1;
    w().Text(path::price, free ? Msg(msg::wheelFree) : "1");
    if (auto* price = w().At(path::price)) {
      const engine::Vector3 at = price->localPosition();
      // The x moves from 0 to 58 to make room for the icon. Only x and y are replaced, and z keeps
      // its layout value.
      price->SetLocalPosition({free ? kFreePriceX : kTokenPriceX, kPriceY, at.z});
    }
    w().Show(path::priceToken, !free);
  }

  // A caption the panel adds: the token line's font and outline colour, outlined at distance 1, `size` high.
  engine::ui::UILabel* AddLabel(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                                int width, int depth) {
    // A missing parent gives no label, so callers have to check the result before using it.
    auto* object = parent ? engine::GameObject::Create(name, parent) : nullptr;
    if (!object) return nullptr;
    auto* label = object->AddComponent<engine::ui::UILabel>();
    // If the token line is missing, the label keeps its own default font and colours.
    if (auto* font = w().Get<engine::ui::UILabel>(path::tokens)) {
      label->SetFontPath(font->fontPath());
      label->SetColor(font->color());
      label->SetEffectColor(font->effectColor());
    }
    label->SetEffectStyle(engine::ui::UILabel::Effect::Outline);
    label->SetEffectDistance(1);
    label->SetFontSize(size);
    // The height is the font size plus 6: captions of 20 are 26 high, the pool's caption of 24 is
    // 30.
    label->SetDimensions(width, size + kCaptionLeading);
    label->SetDepth(depth);
    label->SetText(text);
    return label;
  }

  // The special slot's caption on its backing (the look of the pattern sprite); it stands in for the cell's own name.
  void AddPoolCaption(engine::GameObject* cell, const std::string& text) {
    if (auto* name = cell->FindChild("Name")) name->SetActive(false);
    if (auto* label = AddLabel(cell, "PoolName", text, kPoolCaptionSize, kPoolBackWidth, kPoolBackDepth + 1)) {
      label->gameObject()->SetLocalPosition(kPoolCaptionAt);
      label->SetAlignment(engine::ui::UILabel::Alignment::Center);
    }
    auto* pattern = w().Get<engine::ui::UISprite>(path::poolPattern);
    if (auto* object = engine::GameObject::Create("PoolBack", cell)) {
      object->SetLocalPosition(kPoolBackAt);
      auto* back = object->AddComponent<engine::ui::UISprite>();
      // Without the pattern sprite the backing is still created, but with no picture.
      if (pattern) {
        back->SetAtlas(pattern->atlas());
        back->SetSpriteName(pattern->spriteName());
      }
      // A sliced sprite stretches its middle and keeps its borders, so the pattern can be brought
      // to 125 by 60 without distorting its edges.
      back->SetType(engine::ui::UISprite::Type::Sliced);
      back->SetDimensions(kPoolBackWidth, kPoolBackHeight);
      back->SetDepth(kPoolBackDepth);
    }
  }

  // A slot's caption line in one of the two lists beside the wheel, in slot order.
  void AddCaption(engine::GameObject* grid, const std::string& text, int32_t k) {
    AddLabel(grid, "Row" + std::to_string(k), text, kCaptionSize, kCaptionWidth, kCaptionDepth);
  }

  // slotItems_ has one entry per slot, at slot number minus 1. The three pending lists must be
  // changed together, as one index describes one result.
  std::vector<int32_t> slotItems_, pendingItems_, pendingCounts_, pendingSlots_;
  int32_t tokens_ = 0, tenLeft_ = 0, broadcastCounter_ = kBroadcastCounterStart;
  bool skip_ = false;
};

// Registers the panel by name. The delayed calls above use the strings bound here, and several
// methods have further names that lead to the same function, so removing one can silently cut off
// a caller.
void RegisterLuckyWheel() {
  using P = PanelLuckyWheel;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelLuckyWheel)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("BuildSlots", &P::BuildSlots)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("ShowSumGMoney", &P::ShowSumGMoney)
      .Method("_712b", &P::ShowSumGMoney)
      .Method("RefreshTokenCount", &P::RefreshTokenCount)
      .Method("_tXGp", &P::RefreshTokenCount)
      .Method("SpinOnce", &P::SpinOnce)
      .Method("_BpDE", &P::SpinOnce)
      .Method("SpinTen", &P::SpinTen)
      .Method("_YHnU", &P::SpinTen)
      .Method("SkipSpins", &P::SkipSpins)
      .Method("_aPDL", &P::SkipSpins)
      .Method("OpenTokenSource", &P::OpenTokenSource)
      .Method("_CTjb", &P::OpenTokenSource)
      .Method("SpinNext", &P::SpinNext)
      .Method("_QA9x", &P::SpinNext)
      .Method("ShowResultEffect", &P::ShowResultEffect)
      .Method("_mYL2", &P::ShowResultEffect)
      .Method("ShowSpinReward", &P::ShowSpinReward)
      .Method("_pMhB", &P::ShowSpinReward)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("ToggleInfoBox", &P::ToggleInfoBox)
      .Method("_ertm", &P::ToggleInfoBox)
      .Method("QueueBroadcast", &P::QueueBroadcast)
      .Method("_qnpe", &P::QueueBroadcast)
      .Method("ReceiveBroadcastText", &P::QueueBroadcast)
      .Method("AddBroadcastRow", &P::AddBroadcastRow)
      .Method("_w5eo", &P::AddBroadcastRow)
      .Method("Close", &P::Close)
      .Method("_UDEP", &P::Close)
      .Property("pending", &P::pending)
      .Property("tenLeft", &P::tenLeft);
}

}  // namespace game::minigames
