// PanelFortuneWheel: three reels of seven digits run each tick, slowed one after another by their schedules and
// stopped on the stack's digits; the prizes follow in the get-items pop-up. The event's countdown, the jackpot in
// digit sprites, the tickets and the free spin's marks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace lr = rules::lottery;

namespace {

namespace path {
// The wheel's own widgets sit in its view, which the ranking view replaces.
constexpr std::string_view wheelView = "WheelView", countdown = "WheelView/Countdown",
                           ticket1 = "WheelView/Spin1/Count", ticket2 = "WheelView/Spin2/Count",
                           freeText = "WheelView/FreeText", freeMark = "WheelView/Spin1/FreeMark",
                           digits = "WheelView/Jackpot/Digits", effect = "WheelView/SpinEffect",
                           idleLight = "WheelView/Lights/Idle", spinLight = "WheelView/Lights/Spin",
                           spin1 = "WheelView/Spin1", spin2 = "WheelView/Spin2", cost1 = "WheelView/Spin1/Cost",
                           cost2 = "WheelView/Spin2/Cost", ticketCell1 = "WheelView/Spin1/Ticket",
                           ticketCell2 = "WheelView/Spin2/Ticket", broadcasts = "WheelView/Broadcasts/View/Rows",
                           reels = "WheelView/Reels/Reel", machine = "WheelView/Machine",
                           machineBack = "WheelView/MachineBack", showcase = "Showcase/Rows", showcaseBox = "Showcase",
                           rankView = "RankView", myRank = "RankView/MyRank", myScore = "RankView/MyScore",
                           rankRows = "RankView/List/Rows";
}  // namespace path
// Used both to register the row classes and to create rows, so the two sides cannot drift apart.
constexpr std::string_view kShowcaseRow = "OneFortuneShowcaseRow", kRankRow = "OneFortuneRankRow";
// The ranking is sorted by this field and the row prints the same field, so order and shown score
// agree.
constexpr std::string_view kRankValue = "rankValue";
constexpr std::string_view kRules = "_4pof";         // the fortune wheel's rules window
constexpr std::string_view kBroadcastRow = "_r75r";  // the text-line row
constexpr int kBroadcastWidth = 400;
// Spare characters reserved beyond the format's own length, so composing the countdown does not
// normally need to grow the buffer.
constexpr size_t kCountdownRoom = 32;  // the time left: days, hours, minutes and seconds
// Row k is placed at minus k times the height: the third showcase row stands at -152, the third
// rank row at -72.
constexpr float kShowcaseRowHeight = 76, kRankRowHeight = 36;
constexpr int32_t kListedRanks = 10;

// Wraps plain numbers as a list value, the form in which SetData tells a jackpot row from a single
// number.
Value Ints(const std::vector<int32_t>& values) {
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}

constexpr int kReels = 3, kCells = 7;
// Reel speed is in cells per second, because offsets are counted in cells; the other two are
// delays in seconds.
constexpr float kSkipSpeed = 12, kFinishAfter = 0.3f, kLightSwap = 0.3f;
// A locked spin whose answer never came (a refusal or a lost reply) frees the buttons after the wait's limit.
constexpr float kLockLimit = 11.0f;
constexpr std::string_view kActivityEnd = lr::fortuneWheelPeriod;
// Delayed calls go by member name, and the reel is part of the name, not an argument. The order
// here is the reel index, and RegisterFortuneWheel must bind the same names.
constexpr const char* kSlowMembers[kReels] = {"SlowReel1", "SlowReel2", "SlowReel3"};
constexpr const char* kArmMembers[kReels] = {"ArmReel1Stop", "ArmReel2Stop", "ArmReel3Stop"};

}  // namespace

// A spin button sends a request and locks both buttons. The answer calls StartSpin, which stores
// the prizes, sets each reel's target digit and starts a chain of delayed SlowReel calls per reel.
// OnPanelTick moves the reels; a chain ends by arming its reel, which then stops when its target
// cell next reaches the top. The last stop schedules FinishSpin, which unlocks the buttons and
// shows the prizes. SkipSpin cuts the chains short and arms the reels at once.
class PanelFortuneWheel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Bg", "DanAnShi", "JuYiTai_bg.jpg");
    LoadPicture(gameObject(), "RankView/Picture", "TianJiLun", "TianJiLunRankBg.png");
    LoadPicture(gameObject(), path::machine, "TianJiLun", "TianJiLunMain.png");
    LoadPicture(gameObject(), path::machineBack, "TianJiLun", "TianJiLunMainBg.png");
    Init();
  }

  void Init() {
    // The localised prefix, then the time left.
    countdownFormat_ = Msg(msg::fortuneEnds);
    // The place where the time left is filled in, after the localised prefix.
    countdownFormat_ += "{0}";
    countdownText_.reserve(countdownFormat_.size() + kCountdownRoom);
    unlocked_ = true;
    w().Show(path::effect, false);
    for (int r = 0; r < kReels; ++r) {
      Reel& reel = reels_[r];
      // A fresh reel is marked stopped, so Run leaves it alone until StartSpin.
      reel = Reel{};
      // Starting targets 6, 2 and 4 stand for the digits 7, 3 and 5. StartSpin replaces them
      // before a reel can be armed.
      reel.digitIndex = r == 0 ? 6 : (r == 1 ? 2 : 4);
      reel.cells.clear();
      // Reels are numbered from 1 in the layout and from 0 here, so index 0 takes Reel1. Cells are
      // held by handle, and the users below check each handle before moving its cell.
      if (auto* grid = w().At(std::string(path::reels) + std::to_string(r + 1)))
        for (auto* cell : grid->children()) reel.cells.push_back(engine::Handle<engine::GameObject>(cell));
      reel.offsets.resize(reel.cells.size());
      // Cell k starts k cells below the top. The whole spacing between cells comes from these
      // offsets, since Run adds the same step to all of them.
      for (size_t k = 0; k < reel.offsets.size(); ++k) reel.offsets[k] = static_cast<float>(k);
    }
    slots_.clear();
    const int count = static_cast<int>(reels_[0].cells.size());
    // One slot more than there are cells: seven cells give eight slots, from 0 down to -420. The
    // extra one gives the last cell a point to move towards before it wraps.
    for (int k = 0; k <= count; ++k) slots_.push_back({0, -std::floor(kCellHeight * static_cast<float>(k)), 0});
    // Needs the finished slot list, because ReelCellPosition does nothing with fewer than two
    // slots.
    for (int r = 0; r < kReels; ++r)
      for (size_t k = 0; k < reels_[r].cells.size(); ++k) ReelCellPosition(static_cast<int>(k), r);
    TicketCell(path::ticketCell1, lr::kFortuneTicket1);
    TicketCell(path::ticketCell2, lr::kFortuneTicket2);
    // The first button plays for 1 ticket and the second is labelled with 10.
    w().Text(path::cost1, Msg(msg::fortuneCost) + "1");
    w().Text(path::cost2, Msg(msg::fortuneCost) + "10");
    w().Text(path::freeText, Msg(msg::fortuneFree, {"1"}));
    RefreshTicketCounts();
    BuildShowcase();
  }

  // Another player's three alike, told by the stack.
  void QueueBroadcast(const std::string& text) { AddBroadcastRow(text); }
  void AddBroadcastRow(const std::string& text) {
    // The namespace is spelled out because this member has the same name and would hide the shared
    // function.
    minigames::AddBroadcastRow(w().At(path::broadcasts), kBroadcastRow, broadcastCounter_, text, kBroadcastWidth);
  }

  // The prizes: row "8" of ST_BoeingReward whole, then one row per entry of row "7".
  void BuildShowcase() {
    auto* grid = w().At(path::showcase);
    if (!grid) return;
    // Emptied first, so building the showcase again does not stack a second set of rows on the old
    // one.
    app::Global::DestroyChildrenImmediate(grid);
    const auto list = [](std::string_view row, std::string_view column) {
      // A missing row or column reads as an empty list, so the showcase comes out shorter instead
      // of failing.
      return ui::GlobalStore().GetCsvIntList(lr::ST_BoeingReward, row, column).value_or(std::vector<int32_t>{});
    };
    // Counts rows really created, so one that could not be made leaves no gap in the column.
    int32_t made = 0;
    auto add = [&](const Value& ids, const Value& items) {
      if (auto* row = ui::QoScirptBehaviour::NewInstance(
              kShowcaseRow, grid, engine::Vector3{0, -kShowcaseRowHeight * static_cast<float>(made), -5})) {
        std::vector<Value> args{ids, items};
        row->MemberCall("SetData", args);
        ++made;
      }
    };
    // Row "8" goes in as two lists because its numbers together form one pattern; the entries of
    // row "7" are separate prizes.
    add(Ints(list("8", "showIds")), Ints(list("8", "getItemId2s")));
    const std::vector<int32_t> shows = list("7", "showIds"), items = list("7", "getItemId2s");
    // Stops at the shorter list, so a pattern without an item, or an item without a pattern, is
    // left out.
    for (size_t k = 0; k < std::min(shows.size(), items.size()); ++k) add(Value(shows[k]), Value(items[k]));
  }

  void ShowRankTab() {
    // The view opens without waiting for the answer; the rows are filled when ShowRanking is
    // called with the list.
    generals::CallProcessNetwork("SendRankListRequest", {Value(lr::kFortuneRankType), Value(1)});
    ShowRankView(true);
  }
  void ShowWheelTab() { ShowRankView(false); }
  void ShowRankView(bool rank) {
    // The two views are switched together, so exactly one of them is asked to show.
    w().Show(path::rankView, rank);
    w().Show(path::wheelView, !rank);
  }
  void TogglePrizes() {
    if (auto* box = w().At(path::showcaseBox)) box->SetActive(!box->activeSelf());
  }
  // The wheel's rules pop-up, over the wheel on the pop-up layer.
  void ShowHelp() { ui::QoScirptBehaviour::ShowHotUpdatePanel(kRules, home::PopLayer()); }

  // The rank list's last page: the player's place and score, then a row for every ranked player by score, highest
  // first (the list scrolls past the ten in view).
  void ShowRanking(int32_t myRank, const Value&, const Value& rows) {
    // Places 1 to 10 count as ranked; 0 or 11 gives the unranked text in its own colour.
    const bool listed = myRank >= 1 && myRank <= kListedRanks;
    w().Text(path::myRank, listed ? Msg(msg::fortuneMyRank) + std::to_string(myRank) : Msg(msg::fortuneUnranked));
    w().Color(path::myRank, listed ? engine::render::Color{239 / 255.0f, 237 / 255.0f, 215 / 255.0f, 1}
                                   : engine::render::Color{233 / 255.0f, 169 / 255.0f, 0, 1});
    // The score comes from the player's own account entry, not from the list, so it is there for
    // an unranked player as well.
    w().Text(path::myScore, Msg(msg::fortuneScore) + std::to_string(AccountEntry(lr::entry::fortuneScore)));
    std::vector<net::DynNetObject*> records;
    // Anything but a list leaves no records, which hides all the rows below.
    if (rows.IsList())
      for (const Value& v : rows.AsList())
        if (auto* record = net::AsRecord(v)) records.push_back(record);
    // By score as a number, highest first: the same order as the score padded to nine digits sorted as text, also
    // for scores past nine digits and below zero, where that text order breaks.
    std::stable_sort(records.begin(), records.end(),
                     [](auto* a, auto* b) { return a->GetInt(kRankValue, 0) > b->GetInt(kRankValue, 0); });
    auto* grid = w().At(path::rankRows);
    if (!grid) return;
    const std::vector<engine::GameObject*> existing = grid->children().Copy();  // a copy: rows are added below
    for (size_t k = 0; k < records.size(); ++k) {
      // The index is passed from 0; the row adds 1 to print the place.
      std::vector<Value> args{generals::RecordValue(records[k]), Value(static_cast<int32_t>(k))};
      // Rows from an earlier list are reused where they stand and new ones are added below them.
      // With 5 rows and 3 records, rows 0 to 2 are filled again and the last two are hidden.
      if (k < existing.size()) {
        existing[k]->SetActive(true);
        if (auto* row = existing[k]->GetComponent<ui::QoScirptBehaviour>()) row->MemberCall("SetData", args);
      } else if (auto* row = ui::QoScirptBehaviour::NewInstance(
                     kRankRow, grid, engine::Vector3{0, -kRankRowHeight * static_cast<float>(k), -5})) {
        row->MemberCall("SetData", args);
      }
    }
    // Spare rows are hidden, not destroyed, so a longer list later can take them up again.
    for (size_t k = records.size(); k < existing.size(); ++k) existing[k]->SetActive(false);
  }

  void OnPanelTick(float dt) {
    // Looked up again each tick, so a record that arrives or changes while the panel is open takes
    // effect by itself.
    auto* event = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    const int64_t end = event ? event->GetMapInt64(kActivityEnd, "1", 0) : 0;
    // Without the event's end (or past it) no countdown shows.
    auto left = end > 0 && end <= UINT32_MAX
                    ? app::Global::SecondsBetween(static_cast<uint32_t>(end), app::Global::GetNow())
                    : core::Result<int32_t>(core::Fail("no end"));
    const int32_t seconds = left ? *left : 0;
    w().Show(path::countdown, seconds >= 1);
    // The text changes once a second, composed in the panel's own buffer: the reels spin through those ticks too.
    if (seconds >= 1 && seconds != shownSeconds_) {
      protocol::FormatCountdownInto(countdownText_, countdownFormat_, seconds, protocol::CountdownForm::kDayTime,
                                    ui::GlobalStore().GetMsgView(app::MsgKey::kDay));
      w().Text(path::countdown, countdownText_);
    }
    // Also stored when it is 0, so a countdown that comes back later is written afresh.
    shownSeconds_ = seconds;
    // The first spin of the day is free. Its text and mark then take the place of the first
    // button's ticket count.
    const bool free = GetUseCount() < 1;
    w().Show(path::freeText, free);
    w().Show(path::freeMark, free);
    w().Show(path::ticket1, !free);
    // The wait is counted just between request and answer: once StartSpin sets spinning_, the
    // spin's own end unlocks the buttons. Unscaled time keeps the limit at 11 real seconds
    // whatever the game speed.
    if (!unlocked_ && !spinning_) {
      lockedFor_ += engine::Time::unscaledDeltaTime();
      if (lockedFor_ > kLockLimit) Unlock();
    }
    // The reels move after the timeout check and run whether or not the event record is there.
    for (int r = 0; r < kReels; ++r) Run(r, dt);
  }

  int32_t GetUseCount() const { return DailyEntry(lr::entry::fortuneWheelUses); }
  void ShowSpinEffect(bool shown) { w().Show(path::effect, shown); }

  // The stack's answer: the reels run and stop on the digits of `number`.
  void StartSpin(int32_t, int32_t number, const Value& ids, const Value& counts) {
    // Kept until FinishSpin, so the prizes are not shown before the reels have stopped.
    resultIds_ = ids;
    resultCounts_ = counts;
    number_ = number;
    const std::vector<int32_t> digits = lr::ReelDigits(number);
    for (int r = 0; r < kReels; ++r) {
      Reel& reel = reels_[r];
      // Speed, pass counter and flags must all be reset, or the slow-down schedule would carry on
      // from where the last spin left it.
      reel.counter = 2;
      reel.armed = false;
      reel.stopped = false;
      reel.speed = lr::kReelStartSpeed;
      // Digits count from 1 and the index from 0, so a 7 is stored as 6; StopCell adds the 1 back.
      reel.digitIndex = digits[static_cast<size_t>(r)] - 1;
    }
    // Set before the reels start, which also ends the lock timeout in OnPanelTick.
    spinning_ = true;
    if (auto* b = dsb())
      for (int r = 0; r < kReels; ++r) b->MemberCall(kSlowMembers[r], std::vector<Value>{Value(lr::kReelFirstSlow[r])});
    // The spin lights come on now and the delayed call below swaps them back after 0.3 seconds,
    // while the reels are still turning.
    ShowSpinning(true);
    ShowSpinEffect(true);
    if (auto* b = dsb()) b->MemberCallDelayed("ShowSpinning", {Value(false)}, kLightSwap);
  }

  void SlowReel(int r, float x) {
    Reel& reel = reels_[r];
    // The rule works out one pass from the reel's counter, speed and x; this method stores the
    // result and carries out the timing.
    const lr::ReelSlowPass pass = lr::SlowReelPass(r, reel.counter, reel.speed, x);
    reel.speed = pass.speed;
    reel.counter = pass.counter;
    auto* b = dsb();
    if (!b) return;
    // Each pass schedules exactly one follow-up: another pass with the next x, or the arming that
    // ends the chain.
    if (pass.arm)
      b->MemberCallDelayed(kArmMembers[r], {}, pass.armDelay);
    else
      b->MemberCallDelayed(kSlowMembers[r], {Value(pass.nextX)}, pass.nextDelay);
  }
  // Arming does not stop the reel. It allows the stop, which happens when the target cell next
  // wraps to the top.
  void ArmReel(int r) { reels_[r].armed = true; }

  void ShowSpinning(bool spinning) {
    w().Show(path::idleLight, !spinning);
    w().Show(path::spinLight, spinning);
  }

  void FinishSpin() {
    // The state is cleared and the buttons freed before the prizes are looked at, so a result
    // without prizes still leaves the wheel ready for use.
    spinning_ = false;
    Unlock();
    // Ids and counts belong together, so the pop-up needs both lists and neither may be empty.
    if (!resultIds_.IsList() || resultIds_.AsList().empty() || !resultCounts_.IsList() ||
        resultCounts_.AsList().empty())
      return;
    if (auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelGetRewardsShow, home::PopLayer(),
                                                                engine::Vector3{0, 0, -150})) {
      std::vector<Value> args{resultIds_, resultCounts_};
      popup->MemberCall("SetData", args);
    }
  }

  void SpinWithFirstTicket() {
    // Tested here as well as through the colliders, since these methods can also be called by
    // name.
    if (!unlocked_) return;
    // The day's first spin is sent without looking at the tickets.
    if (GetUseCount() <= 0) {
      generals::CallProcessNetwork("SendFortuneWheelSpin", {Value(1)});
      return;
    }
    // With no ticket held nothing is sent and the buttons stay free.
    if (generals::ItemCount(lr::kFortuneTicket1) < 1) return;
    generals::CallProcessNetwork("SendFortuneWheelSpin", {Value(1)});
    Lock();
  }
  void SpinWithSecondTicket() {
    // The argument sent below, 1 or 2, tells the two buttons apart.
    if (!unlocked_ || generals::ItemCount(lr::kFortuneTicket2) < 1) return;
    generals::CallProcessNetwork("SendFortuneWheelSpin", {Value(2)});
    Lock();
  }

  void SkipSpin() {
    if (!spinning_) return;
    // Comes first: a slow pass still waiting would otherwise set the speed again after it is
    // raised here.
    if (auto* b = dsb()) b->StopAllRoutines();
    for (Reel& reel : reels_) {
      // At 12 cells a second a turn of seven cells takes about 0.58 seconds, so an armed reel
      // reaches its stop cell within roughly that time. Reels that already stand are not moved,
      // because Run skips them.
      reel.speed = kSkipSpeed;
      reel.armed = true;
    }
    // Set directly, because the delayed light change may have been cancelled above.
    ShowSpinning(false);
    ShowSpinEffect(false);
  }

  void ShowDigitNumber(int32_t n) {
    const std::string text = std::to_string(n);
    auto* grid = w().At(path::digits);
    if (!grid) return;
    size_t k = 0;
    for (auto* child : grid->children()) {
      auto* sprite = child->GetComponent<engine::ui::UISprite>();
      // Child k shows character k of the number from the left, and the rest are hidden: 305 on six
      // children gives 3, 0, 5 and three hidden ones.
      if (k < text.size() && sprite) {
        // The digit sprites are named by their single character. The size is fitted after the
        // name, so a narrow 1 gets its own width.
        sprite->SetSpriteName(std::string(1, text[k]));
        sprite->MakePixelPerfect();
        child->SetActive(true);
      } else {
        child->SetActive(false);
      }
      // Counts every child, with a sprite or without, so a digit's place depends on its position
      // in the grid.
      ++k;
    }
  }

  void RefreshTicketCounts() {
    // Written to the label even while the free spin hides it, so the number is right as soon as it
    // shows.
    w().Text(path::ticket1, Msg(msg::fortuneTickets) + std::to_string(generals::ItemCount(lr::kFortuneTicket1)));
    w().Text(path::ticket2, Msg(msg::fortuneTickets) + std::to_string(generals::ItemCount(lr::kFortuneTicket2)));
  }

  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelFortuneWheel, false);
    TellCityClosed(panel::PanelFortuneWheel);
  }

  bool spinning() const { return spinning_; }
  int32_t number() const { return number_; }
  bool unlocked() const { return unlocked_; }
  // The cell standing at the top slot of a reel (-1 when none stands there).
  int32_t TopCell(int32_t reel) const {
    // Reels are numbered from 1 for callers of this method, while the cell returned counts from 0.
    if (reel < 1 || reel > kReels) return -1;
    const Reel& r = reels_[reel - 1];
    // Half a unit of tolerance absorbs rounding in the positions; with slots 60 apart,
    // neighbouring slots cannot be confused.
    for (size_t k = 0; k < r.cells.size(); ++k)
      if (auto* cell = r.cells[k].Get(); cell && std::abs(cell->localPosition().y - slots_[0].y) < 0.5f)
        return static_cast<int32_t>(k);
    return -1;
  }

 private:
  // cells and offsets run in parallel: entry k of both is the same cell, so they must be resized
  // together. An offset is the distance from the top slot in cells, so 2.25 lies a quarter of the
  // way from slot 2 to slot 3.
  struct Reel {
    std::vector<engine::Handle<engine::GameObject>> cells;
    std::vector<float> offsets;
    float speed = lr::kReelStartSpeed;
    // stopped is tested by Run and ends the movement; armed merely permits the stop at the next
    // wrap of the target cell.
    bool stopped = true, armed = false;
    int counter = 2, digitIndex = 0;
  };
  static constexpr float kCellHeight = 60;

  PathWidgets w() const { return {gameObject()}; }

  // A ticket's item cell on its spin button; the button takes the presses.
  void TicketCell(std::string_view at, int32_t item) {
    auto* holder = w().At(at);
    if (!holder) return;
    // Clears an earlier cell, so running Init again leaves one cell on the button.
    app::Global::DestroyChildrenImmediate(holder);
    auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, holder, engine::Vector3{0, 0, -5});
    if (!cell) return;
    std::vector<Value> args{Value(item), Value(0), Value(3)};
    cell->MemberCall("SetData", args);
    if (cell->gameObject())
      for (auto* collider : cell->gameObject()->GetComponentsInChildren<engine::ui::BoxCollider>(true))
        collider->SetEnabled(false);
  }

  void Lock() {
    unlocked_ = false;
    // Restarted with each lock, so time waited for an earlier request does not count towards this
    // one.
    lockedFor_ = 0;
    SetColliders(false);
  }
  void Unlock() {
    // Reached from FinishSpin and from the timeout; unlocking twice does no harm.
    unlocked_ = true;
    SetColliders(true);
  }
  // Works on both spin buttons together, because one spin occupies the whole machine.
  void SetColliders(bool on) {
    for (std::string_view p : {path::spin1, path::spin2})
      if (auto* button = w().At(p))
        if (auto* collider = button->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(on);
  }

  // Turns the stored index back into a digit from 1 before asking which cell carries it: index 6
  // asks for digit 7.
  int StopCell(int r) const { return lr::ReelStopCell(reels_[r].digitIndex + 1); }

  void Run(int r, float dt) {
    Reel& reel = reels_[r];
    if (reel.stopped) return;
    // At most one cell per tick. After a long frame, speed 12 over 0.2 seconds would be 2.4 cells;
    // the cap makes it 1, so a cell cannot pass several slots at once.
    const float step = std::min(reel.speed * dt, 1.0f);
    // The loop goes on to the end even when a cell sets stopped on the way. Leaving early would
    // move some cells and not others, and the spacing would break.
    for (size_t k = 0; k < reel.offsets.size(); ++k) {
      reel.offsets[k] += step;
      ReelCellPosition(static_cast<int>(k), r);
    }
    // Turned true by ReelCellPosition in the loop above, so the lines below run once per reel and
    // spin.
    if (!reel.stopped) return;
    SnapReel(r);
    // The spin ends with the last reel to stop: after a skip that need not be the third one.
    if (std::all_of(std::begin(reels_), std::end(reels_), [](const Reel& each) { return each.stopped; })) {
      ShowSpinEffect(false);
      // The short delay lets the final digits be seen before the prize pop-up covers them.
      if (auto* b = dsb()) b->MemberCallDelayed("FinishSpin", {}, kFinishAfter);
    }
  }

 public:
  // A cell between two slot positions by its offset; one past the last wraps to the top, where the armed reel's
  // stop cell stops it.
  void ReelCellPosition(int k, int r) {
    // Called by name as well as by Run, so both indexes are checked here.
    if (r < 0 || r >= kReels || k < 0 || static_cast<size_t>(k) >= reels_[r].cells.size()) return;
    Reel& reel = reels_[r];
    auto* cell = reel.cells[static_cast<size_t>(k)].Get();
    if (!cell || slots_.size() < 2) return;
    float& offset = reel.offsets[static_cast<size_t>(k)];
    // The last slot that still has one below it: index 6 of eight slots. A larger f would read
    // past the end of the list.
    const int last = static_cast<int>(slots_.size()) - 2;
    const int f = static_cast<int>(std::floor(offset));
    if (f > last) {
      // Keeps the fraction, so the cell stays in step with the others: 7.2 becomes 0.2. For this
      // tick the cell is drawn exactly on the top slot.
      offset -= static_cast<float>(f);
      if (k == StopCell(r) && reel.armed) reel.stopped = true;
      cell->SetLocalPosition(slots_[0]);
      return;
    }
    // Straight-line mix of two slots: offset 2.25 lies between -120 and -180 with t 0.25, giving y
    // -135.
    const float t = offset - static_cast<float>(f);
    const engine::Vector3 a = slots_[static_cast<size_t>(f)], b = slots_[static_cast<size_t>(f + 1)];
    cell->SetLocalPosition({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z});
  }

  // Every cell of the reel onto the slot position within half a cell of it.
  void SnapReel(int r) {
    // Moves the objects and not the offsets. If the target wrapped with 0.2 left over, the next
    // cell is drawn at -72 and is put on -60; the next spin goes on from the kept 0.2.
    if (r < 0 || r >= kReels) return;
    for (auto& handle : reels_[r].cells) {
      auto* cell = handle.Get();
      if (!cell) continue;
      for (const engine::Vector3& slot : slots_)
        if (std::abs(cell->localPosition().y - slot.y) <= kCellHeight / 2) {
          cell->SetLocalPosition(slot);
          break;
        }
    }
  }

 private:
  Reel reels_[kReels];
  std::vector<engine::Vector3> slots_;
  Value resultIds_, resultCounts_;
  // Two separate states: unlocked_ is false from a locking request until the finish or the
  // timeout, spinning_ is true from the answer until FinishSpin.
  bool unlocked_ = true, spinning_ = false;
  float lockedFor_ = 0;
  // The broadcast counter starts high because it is lowered for new lines, which sorts the newest
  // to the top.
  int32_t number_ = 0, shownSeconds_ = -1, broadcastCounter_ = kBroadcastCounterStart;
  std::string countdownFormat_, countdownText_;
};

// A prize row of the showcase: what the reels must show (the jackpot's digits, or how many digits alike) and the
// item it pays.
class OneFortuneShowcaseRow : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void SetData(const Value& shows, const Value& items) {
    std::string pattern;
    // A list is joined into one pattern, so 7, 7, 7 reads 777; a single number is a code for how
    // many digits match.
    if (shows.IsList()) {
      for (const Value& v : shows.AsList()) pattern += std::to_string(v.ToInt32().value_or(0));
    } else {
      const int32_t alike = shows.ToInt32().value_or(0);
      // Codes 1 to 3 pick a message at index code minus 1, so 1 gives the three-alike text. Any
      // other number is printed as it is.
      pattern = alike >= 1 && alike <= 3 ? Msg(kAlikeMessages[alike - 1]) : std::to_string(alike);
    }
    w().Text("Shows", pattern);
    // From a list of items the first one is shown; an empty list counts as 0, meaning no item.
    const int32_t item = items.IsList() ? (items.AsList().empty() ? 0 : items.AsList()[0].ToInt32().value_or(0))
                                        : items.ToInt32().value_or(0);
    w().Text("Pays", item > 0 ? ItemName(item) : "");
    auto* cells = w().At("Cells");
    if (!cells) return;
    // Done before the test for an item, so a row filled again without one does not keep its former
    // cell.
    app::Global::DestroyChildrenImmediate(cells);
    if (item <= 0) return;
    if (auto* cell =
            ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, cells, engine::Vector3{0, 0, -5}, {0.6f, 0.6f, 1})) {
      std::vector<Value> args{Value(item), Value(0), Value(0)};
      cell->MemberCall("SetData", args);
    }
  }

 private:
  // The order follows the codes 1, 2, 3 and not the number of matching digits; changing it would
  // swap the captions.
  static constexpr std::string_view kAlikeMessages[] = {"MSG_FORTUNE_ALIKE_3", "MSG_FORTUNE_ALIKE_2",
                                                        "MSG_FORTUNE_ALIKE_NONE"};
  PathWidgets w() const { return {gameObject()}; }
};

// A row of the wheel's ranking: the place, the player's name (escaped: it is another player's text) and score.
class OneFortuneRankRow : public ui::PanelBase {
 public:
  void SetData(const Value& record, int32_t k) {
    auto* r = net::AsRecord(record);
    // The place is written even when the record cannot be read; name and score are then left
    // blank.
    w().Text("Place", std::to_string(k + 1));
    w().Text("Name", r ? engine::render::EscapeMarkup(r->GetString("playerName", "")) : "");
    w().Text("Score", r ? std::to_string(r->GetInt(kRankValue, 0)) : "");
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
};

void RegisterFortuneWheel() {
  engine::binding::ClassBinding<OneFortuneShowcaseRow>(
      ui::RegisterNativePanel<OneFortuneShowcaseRow>(std::string(kShowcaseRow)))
      .Method("OnPanelInit", &OneFortuneShowcaseRow::OnPanelInit)
      .Method("SetData", &OneFortuneShowcaseRow::SetData)
      .Method("_rd_v", &OneFortuneShowcaseRow::SetData);
  engine::binding::ClassBinding<OneFortuneRankRow>(ui::RegisterNativePanel<OneFortuneRankRow>(std::string(kRankRow)))
      .Method("SetData", &OneFortuneRankRow::SetData)
      .Method("_rd_v", &OneFortuneRankRow::SetData);
  // Lets a row be created under its second name as well, with the class registered above.
  ui::QoScirptBehaviour::AddTemplateAlias("_zsog", std::string(kShowcaseRow));
  ui::QoScirptBehaviour::AddTemplateAlias("_ah8v", std::string(kRankRow));
  // Broadcast lines have no class in this panel: their template name leads to the existing
  // text-line row.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(kBroadcastRow), "OneRebateMessage");
  using P = PanelFortuneWheel;
  // Kept in a variable because the per-reel members are added to the same binding in the loop at
  // the end.
  auto b = engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelFortuneWheel)));
  // By-name callers count reels from 1, so the ReelCellPosition and SnapReel entries subtract 1,
  // while the cell index passes through unchanged. ReceiveBroadcastText is a third key for
  // QueueBroadcast.
  b.Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("StartSpin", &P::StartSpin)
      .Method("_ANha", &P::StartSpin)
      .Method("ShowDigitNumber", &P::ShowDigitNumber)
      .Method("_Mjw7", &P::ShowDigitNumber)
      .Method("RefreshTicketCounts", &P::RefreshTicketCounts)
      .Method("_PuKL", &P::RefreshTicketCounts)
      .Method("SpinWithFirstTicket", &P::SpinWithFirstTicket)
      .Method("_qup1", &P::SpinWithFirstTicket)
      .Method("SpinWithSecondTicket", &P::SpinWithSecondTicket)
      .Method("_vrVV", &P::SpinWithSecondTicket)
      .Method("SkipSpin", &P::SkipSpin)
      .Method("_aPDL", &P::SkipSpin)
      .Method("ShowSpinning", &P::ShowSpinning)
      .Method("_bWWK", &P::ShowSpinning)
      .Method("FinishSpin", &P::FinishSpin)
      .Method("_IWER", &P::FinishSpin)
      .Method("TopCell", &P::TopCell)
      .Method("BuildShowcase", &P::BuildShowcase)
      .Method("_PYCq", &P::BuildShowcase)
      .Method("ShowRankTab", &P::ShowRankTab)
      .Method("_Ft85", &P::ShowRankTab)
      .Method("ShowWheelTab", &P::ShowWheelTab)
      .Method("_Todf", &P::ShowWheelTab)
      .Method("ShowRankView", &P::ShowRankView)
      .Method("__vfB", &P::ShowRankView)
      .Method("ShowRanking", &P::ShowRanking)
      .Method("TogglePrizes", &P::TogglePrizes)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("_nsG4", &P::ShowHelp)
      .Method("_R7Wp", &P::ShowRanking)
      .Method("QueueBroadcast", &P::QueueBroadcast)
      .Method("_qnpe", &P::QueueBroadcast)
      .Method("ReceiveBroadcastText", &P::QueueBroadcast)
      .Method("AddBroadcastRow", &P::AddBroadcastRow)
      .Method("_w5eo", &P::AddBroadcastRow)
      .Method("GetUseCount", &P::GetUseCount)
      .Method("_S4_E", &P::GetUseCount)
      .Method("ShowSpinEffect", &P::ShowSpinEffect)
      .Method("_uuTj", &P::ShowSpinEffect)
      .Method("ReelCellPosition", [](P& p, int32_t k, int32_t r) { p.ReelCellPosition(k, r - 1); })
      .Method("_sJD0", [](P& p, int32_t k, int32_t r) { p.ReelCellPosition(k, r - 1); })
      .Method("SnapReel", [](P& p, int32_t r) { p.SnapReel(r - 1); })
      .Method("_eFrs", [](P& p, int32_t r) { p.SnapReel(r - 1); })
      .Method("Close", &P::Close)
      .Property("spinning", &P::spinning)
      .Property("number", &P::number)
      .Property("unlocked", &P::unlocked);
  // Second keys for the per-reel members, in the same reel order as kSlowMembers and kArmMembers.
  static constexpr const char* kSlowOpaque[kReels] = {"_W0yQ", "_cWMe", "_AMeh"};
  static constexpr const char* kArmOpaque[kReels] = {"_GnZe", "_MAYD", "_fKmK"};
  for (int r = 0; r < kReels; ++r) {
    // The reel index is captured by value: the bound function is called long after the loop has
    // ended, when a reference to r would be dangling.
    for (const char* name : {kSlowMembers[r], kSlowOpaque[r]}) b.Method(name, [r](P& p, float x) { p.SlowReel(r, x); });
    for (const char* name : {kArmMembers[r], kArmOpaque[r]}) b.Method(name, [r](P& p) { p.ArmReel(r); });
  }
}

}  // namespace game::minigames
