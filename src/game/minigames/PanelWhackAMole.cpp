// PanelWhackAMole: the whack-a-mole event's panel: the event hour's clock, the tries and their purchase, the day's
// first three and the rank rewards, and the runs: the stack's turns pop as moles (OneWhackMole) in nine holes at a
// pace that quickens every 20 s, hits are reported with their check values when the run's clock ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "game/generals/PanelSupport.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/minigames/LotterySupport.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/WhackRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/UiKeys.h"

namespace game::minigames {

using core::Value;
using generals::PathWidgets;
namespace wr = rules::whack;

namespace {

// Template names. kPanel is also how a mole finds the panel to report to, so it must be the name
// the panel is registered under.
constexpr std::string_view kPanel = "PanelWhackAMole", kMole = "OneWhackMole", kRankRow = "OneWhackRankRow",
                           kHelp = "PanelWhackAMoleHelp";
constexpr float kHelpZ = -100;
namespace path {
constexpr std::string_view bg = "Bg", best = "Best", tries = "Tries", runTime = "RunTime", score = "Score",
                           coins = "Coins", molesLeft = "MolesLeft", board = "Board", controls = "StartGroup/Controls",
                           hammer = "HammerRoot/Hammer", startGroup = "StartGroup", readyGo = "ReadyGo",
                           speedUp = "SpeedUp", info = "Info", rewards = "RankRewards/Cells",
                           rankNumbers = "RankRewards/Places";
// In the order of the digit string EventClock builds: one hour digit, two for minutes, two for
// seconds.
constexpr std::string_view eventDigits[] = {"EventTime/H", "EventTime/M1", "EventTime/M2", "EventTime/S1",
                                            "EventTime/S2"};
constexpr std::string_view chests[] = {"Chests/C1", "Chests/C2", "Chests/C3"};
}  // namespace path
namespace wmsg {
constexpr std::string_view molesLeft = "MSG_WHACK_MOLES_LEFT", noTries = "MSG_WHACK_NO_TRIES",
                           triesFull = "MSG_WHACK_TRIES_FULL", buyTry = "MSG_WHACK_BUY_TRY", buyOk = "MSG_WHACK_BUY_OK",
                           noMoreBuys = "MSG_WHACK_NO_MORE_BUYS", leave = "MSG_WHACK_LEAVE",
                           readyEffect = "MSG_WHACK_READY_EFFECT", addTime = "MSG_WHACK_ADD_TIME",
                           addScore = "MSG_WHACK_ADD_SCORE", logScore = "MSG_WHACK_LOG_SCORE",
                           logChests = "MSG_WHACK_LOG_CHESTS";
}
constexpr std::string_view kHitEffect = "Dishu_Hit", kHitClip = "DaDiShu";
// Where the hammer lands, indexed by hole 0 to 8 in three rows of three from the top: hole 4 is
// the middle one at (-457, 287).
constexpr std::array<engine::Vector3, wr::kHoles> kPunchPos = {{{-657, 447, -20},
                                                                {-457, 447, -20},
                                                                {-240, 447, -20},
                                                                {-675, 287, -20},
                                                                {-457, 287, -20},
                                                                {-240, 287, -20},
                                                                {-675, 109, -20},
                                                                {-457, 109, -20},
                                                                {-240, 109, -20}}};
// Rest positions of the sliding parts. The start group leaves downwards and the board comes in
// from the left; the head positions are local to a mole's holder.
constexpr engine::Vector3 kStartShown{152, 0, 0}, kStartAway{152, -600, 0}, kBoardAway{-255, 0, 0},
    kBoardShown{152, 0, 0}, kHeadDown{0, -150, 0}, kHeadUp{0, -5, 0};
constexpr float kSlide = 0.5f, kHammerSeconds = 0.12f, kBoardDelay = 0.3f, kRepopLife = wr::kMinLife, kBusyRetry = 0.1f;
// The 60 is only what the run clock displays between runs; the length of a run comes from the
// timeout given to StartRun.
constexpr int32_t kRunClockBefore = 60, kCoinsPerPoint = wr::kScoreCoins;
constexpr float kBoxWatch = 0.2f;
constexpr const char* kRankRows[] = {"400", "401", "402"};

// One row of the mole table. The defaults stand for a missing row: type -1 and no effect on score
// or time.
struct MoleKind {
  int32_t type = -1, score = 0, addTime = 0, deadTime = 0;
  std::string icon, sound;
};
// Reads the row afresh on each call. Absent numbers fall back one by one, so a partly filled row
// still gives a usable kind.
MoleKind KindOf(int32_t kind) {
  auto& g = ui::GlobalStore();
  const std::string row = std::to_string(kind);
  MoleKind k;
  k.type = g.GetCsvInt(wr::ST_DaDiShu, row, "type").value_or(-1);
  k.score = g.GetCsvInt(wr::ST_DaDiShu, row, "score").value_or(0);
  k.addTime = g.GetCsvInt(wr::ST_DaDiShu, row, "addTime").value_or(0);
  k.deadTime = g.GetCsvInt(wr::ST_DaDiShu, row, "deadTime").value_or(0);
  k.icon = g.GetCsvString(wr::ST_DaDiShu, row, "icon");
  k.sound = g.GetCsvString(wr::ST_DaDiShu, row, "sound");
  return k;
}
// A value that isn't a record reads as 0, the same as a missing field.
int32_t TurnInt(const Value& turn, std::string_view field) {
  auto* record = net::AsRecord(turn);
  return record ? record->GetInt(field, 0) : 0;
}
// Builds a list value from plain integers; an empty vector gives an empty list, not null, which a
// report without hits needs.
Value IntValues(const std::vector<int32_t>& values) {
  Value list = Value::MakeList();
  for (int32_t v : values) list.AsList().push_back(Value(v));
  return list;
}
// Gives null for an empty handle or for a component of another type, so callers test only the
// result.
ui::QoScirptBehaviour* Behaviour(const engine::Handle<engine::Component>& h) {
  return dynamic_cast<ui::QoScirptBehaviour*>(h.Get());
}

}  // namespace

// One hole's mole: it rises for a third of its life, stays, sinks for a third; a tap hits it once.
class OneWhackMole : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The height is raised to at least 1 to avoid dividing by zero.
    const float ratio =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(1, engine::Screen::height()));
    // On screens wider than 1.78125 the head is narrowed by the same factor. At a ratio of 2 the x
    // scale is divided by about 1.123, so 1 becomes about 0.89.
    if (ratio > 1.78125f)
      if (auto* head = w().At("Holder/Head")) {
        auto s = head->localScale();
        head->SetLocalScale({s.x / (ratio / 1.78125f), s.y, s.z});
      }
  }

  // Puts a new turn into this hole. Pending routines go first, or the last turn's Sink would pull
  // the new mole down. The new life is then laid out as rise, stay and sink by a tween and two
  // delayed calls.
  void Refresh(const Value& turn, int32_t hole, int32_t lifeMs) {
    if (auto* b = dsb()) b->StopAllRoutines();
    auto* anim = Clip();
    // The hit clip of the previous mole is allowed to finish: the same turn is tried again every
    // 0.1 s until the clip is over, and no state changes before that.
    if (anim && anim->IsPlaying(kHitClip)) {
      if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {turn, Value(hole), Value(lifeMs)}, kBusyRetry);
      return;
    }
    // Off while the holder's tween moves the mole; OnTap turns it on again before it plays the hit
    // clip.
    if (anim) anim->SetEnabled(false);
    turn_ = turn;
    hole_ = hole;
    kind_ = TurnInt(turn, wr::turnfield::kind);
    number_ = TurnInt(turn, wr::turnfield::turn);
    // Reopens the cell for a tap; hit_ stays true from the last hit until this point.
    hit_ = false;
    SetHeadAlpha(1);
    auto* holder = w().At("Holder");
    if (holder) holder->SetLocalPosition(kHeadDown);
    const MoleKind k = KindOf(kind_);
    bool red = false;
    // A chest has no number, so the text of the cell's previous mole is cleared.
    if (k.type == wr::kChestMole) {
      w().Text("Holder/Head/Bonus", "");
    } else if (k.type == wr::kTimeMole || k.type == wr::kScoreMole) {
      const int32_t v = k.type == wr::kTimeMole ? k.addTime : k.score;
      const std::string number = std::to_string(v);
      const std::string_view args[] = {number};
      protocol::FormatMsgInto(
          bonusText_, ui::GlobalStore().GetMsgView(k.type == wr::kTimeMole ? wmsg::addTime : wmsg::addScore), args);
      // Zero or less counts as a penalty: red frame and stick, and no plus sign. A value of 5 is
      // written with a leading "+", one of -5 as the message gives it.
      red = v < 1;
      if (!red) bonusText_.insert(0, 1, '+');
      w().Text("Holder/Head/Bonus", bonusText_);
    }
    if (auto* frame = w().Get<engine::ui::UISprite>("Holder/Head/Frame"))
      frame->SetSpriteName(red ? "redRoleFrame" : "roleFrame");
    if (auto* stick = w().Get<engine::ui::UISprite>("Holder/Stick")) stick->SetSpriteName(red ? "redShank" : "shank");
    const float life = static_cast<float>(lifeMs) / 1000.0f;
    if (holder)
      if (auto* rise = engine::ui::TweenPosition::Begin(holder, life / 3, kHeadUp)) rise->ClearOnFinished();
    // The sink starts 0.1 s after two thirds of the life. With lifeMs 1500 the rise takes 0.5 s,
    // Sink comes at 1.1 s and OnSunk at 1.6 s.
    if (auto* b = dsb()) b->MemberCallDelayed("Sink", {Value(lifeMs)}, 2 * life / 3 + 0.1f);
    if (!k.icon.empty()) LoadPicture(gameObject(), "Holder/Head/Face", "CharHead", k.icon);
  }

  // Takes the life as an argument, since the cell doesn't store it. A hit mole stays where it was
  // struck.
  void Sink(int32_t lifeMs) {
    if (hit_) return;
    const float life = static_cast<float>(lifeMs) / 1000.0f;
    if (auto* holder = w().At("Holder")) engine::ui::TweenPosition::Begin(holder, life / 3, kHeadDown);
    if (auto* b = dsb()) b->MemberCallDelayed("OnSunk", {}, life / 3);
  }

  // The mole got away: it turns invisible, which makes up() false, and its turn goes to the panel,
  // which may bring it back once the stack's turns are used up.
  void OnSunk() {
    if (hit_) return;
    SetHeadAlpha(0);
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel))
      panel->MemberCall("OnMoleEscaped", std::span<const Value>(&turn_, 1));
  }

  // Stops the pending Sink and OnSunk before anything else, so a mole that was hit is not reported
  // as escaped as well. hit_ then refuses a second tap, and a cell that never had a turn refuses
  // the first.
  void OnTap() {
    if (hit_ || turn_.IsNull()) return;
    if (auto* b = dsb()) b->StopAllRoutines();
    hit_ = true;
    // The rise or sink may be under way; switching the tween off holds the mole in place for the
    // hit clip.
    if (auto* holder = w().At("Holder"))
      if (auto* tween = holder->GetComponent<engine::ui::TweenPosition>()) tween->SetEnabled(false);
    if (auto* anim = Clip()) {
      anim->SetEnabled(true);
      // Rewound so that the clip starts from its first frame on each hit.
      anim->SetTime(0);
      anim->Play(kHitClip);
    }
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(kPanel))
      panel->MemberCall("OnMoleHit", std::vector<Value>{turn_, Value(hole_)});
  }

  bool up() const { return !hit_ && !turn_.IsNull() && headAlpha_ > 0; }
  int32_t turnNumber() const { return number_; }

 private:
  PathWidgets w() const { return {gameObject()}; }
  engine::ui::Animation* Clip() const { return w().Get<engine::ui::Animation>("Holder/Head"); }
  // Fades the head's widgets, inactive ones too, and the stick together. headAlpha_ remembers the
  // value because up() depends on it.
  void SetHeadAlpha(float alpha) {
    headAlpha_ = alpha;
    if (auto* head = w().At("Holder/Head"))
      head->ForEachComponentInChildren<engine::ui::Widget>(true, [alpha](auto& widget) { widget.SetAlpha(alpha); });
    if (auto* stick = w().Get<engine::ui::UISprite>("Holder/Stick")) stick->SetAlpha(alpha);
  }

  Value turn_;
  int32_t hole_ = 0, kind_ = 0, number_ = 0;
  bool hit_ = false;
  float headAlpha_ = 0;
  std::string bonusText_;  // refilled in place each turn
};

// A place of the day's first three: name and score.
class OneWhackRankRow : public ui::PanelBase {
 public:
  // A missing record still fills the row, with an empty name and score 0; the place number comes
  // from the caller.
  void SetData(const Value& record, int32_t place) {
    auto* r = net::AsRecord(record);
    PathWidgets w{gameObject()};
    w.Text("Place", std::to_string(place));
    w.Text("Name", r ? r->GetString("name", "") : "");
    w.Text("Score", r ? std::to_string(r->GetInt("score", 0)) : "0");
  }
};

// A run of the player's in the logs: when it ran (to the minute), its score and its chests.
class OneWhackAMoleLog : public ui::PanelBase {
 public:
  void SetData(const Value& record) {
    auto* r = net::AsRecord(record);
    PathWidgets w{gameObject()};
    // Without a valid time the field is left blank instead of showing a made-up date.
    auto when = app::Global::ServerTimeToDate(static_cast<uint32_t>(r ? r->GetInt("time", 0) : 0));
    w.Text("Time", when ? core::FormatDateTime(*when).substr(0, 16) : "");
    w.Text("Score", Msg(wmsg::logScore, {std::to_string(r ? r->GetInt("score", 0) : 0)}));
    w.Text("Chests", Msg(wmsg::logChests, {std::to_string(r ? r->GetInt("chests", 0) : 0)}));
  }
};

// Runs the event panel and its runs. OnStartClick asks the server, StartRun slides the board in,
// BeginTurns arms the clock, and NextMole keeps scheduling itself while OnPanelTick watches the
// end. Moles report back through OnMoleHit and OnMoleEscaped; ReportHits sends the result and
// ShowRunResult restores the waiting state. runEnd_ above 0 marks a run's clock as live, over_
// marks that its hits were sent, and onBoard_ covers the time from start to result.
class PanelWhackAMole : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), path::bg, "HuoDong", "QiongKouZhuiJiBg.jpg");
    w().Show(path::hammer, false);
    w().Show(path::molesLeft, false);
    w().Show(path::info, false);
    for (auto p : path::chests) w().Show(p, false);
    // Starts off screen; StartRun slides it in.
    if (auto* board = w().At(path::board)) board->SetLocalPosition(kBoardAway);
    // The speed-up notice's tween is made with the panel rather than at a run's first speed-up.
    if (auto* notice = w().At(path::speedUp); notice && !notice->GetComponent<engine::ui::TweenPosition>())
      notice->AddComponent<engine::ui::TweenPosition>()->SetEnabled(false);
  }

  void SetData(const Value& ranks) {
    ShowRankRows(ranks);
    Refresh();
    ShowRankRewards();
  }

  // Shows the waiting state from the stored account. It also resets the pace and sets runEnd_ to
  // 0, so calling it during a run stops that run's clock. Without an account the tries read as
  // full and the best score as 0.
  void Refresh() {
    auto* a = protocol::StoredAccount();
    tries_ = a ? a->GetMapInt(rules::account::miniGameCounters, wr::entry::triesLeft, wr::kMaxTries) : wr::kMaxTries;
    std::string best = "0";
    if (a) {
      const Value text = a->GetMap(rules::account::buyCount, wr::entry::bestScore, Value());
      // The best score may be stored as text or as a number; both are accepted, and anything else
      // leaves "0".
      if (text.IsString())
        best = text.AsString();
      else if (auto n = text.ToInt64())
        best = std::to_string(*n);
    }
    w().Text(path::best, best);
    w().Text(path::tries, std::to_string(tries_) + "/" + std::to_string(wr::kMaxTries));
    pace_ = wr::Pace{};
    runEnd_ = 0;
    w().Text(path::score, std::to_string(score_));
    w().Text(path::coins, std::to_string(score_ * kCoinsPerPoint));
    w().Text(path::runTime, app::Global::FormatMs(kRunClockBefore));
  }

  // Fills up to three places. With two records the third row is hidden, and the grid is laid out
  // again afterwards because the number of active rows may have changed.
  void ShowRankRows(const Value& ranks) {
    auto* group = net::AsGroup(ranks);
    for (int place = 1; place <= 3; ++place) {
      auto* row = w().At("Ranks/Row" + std::to_string(place));
      const bool has = group && group->Count() >= place;
      if (row) row->SetActive(has);
      if (!has || !row) continue;
      if (auto* script = row->GetComponent<ui::QoScirptBehaviour>())
        script->MemberCall("SetData", std::vector<Value>{Value(group->GetChild(place - 1)), Value(place)});
    }
    if (auto* grid = w().Get<engine::ui::UIGrid>("Ranks")) grid->Reposition();
  }

  void ShowRankRewards() {
    if (auto* places = w().At(path::rankNumbers)) {
      int n = 0;
      for (auto* row : places->children())
        if (row->activeSelf())
          if (auto* script = row->GetComponent<ui::QoScirptBehaviour>())
            script->MemberCall("SetData", std::vector<Value>{Value(++n)});
    }
    auto* cells = w().At(path::rewards);
    // The place numbers above are written on each call, but the reward cells are created once; a
    // second pass would add the same cells again.
    if (!cells || rewardsShown_) return;
    rewardsShown_ = true;
    auto& g = ui::GlobalStore();
    for (const char* row : kRankRows) {
      const auto ids =
          g.GetCsvIntList("ST_HuoDongRankReward", row, "pesonal_rewardIds").value_or(std::vector<int32_t>{});
      const auto nums =
          g.GetCsvIntList("ST_HuoDongRankReward", row, "pesonal_rewardNums").value_or(std::vector<int32_t>{});
      // Ids and amounts are paired by index, so lists of different length can't be matched. That
      // row is logged and left out while the others are still shown.
      if (ids.size() != nums.size()) {
        core::Logger::LogError("PanelWhackAMole: rank reward row " + std::string(row) + " has lists of two lengths");
        continue;
      }
      for (size_t k = 0; k < ids.size(); ++k)
        if (auto* cell = ui::QoScirptBehaviour::NewInstance(panel::OneItemShow, cells, {0, 0, 0}, {0.9f, 0.9f, 1}))
          cell->MemberCall("SetData", std::vector<Value>{Value(ids[k]), Value(nums[k]), Value(0)});
    }
    if (auto* grid = cells->GetComponent<engine::ui::UIGrid>()) grid->Reposition();
  }

  void OnStartClick() {
    if (tries_ < 1) {
      app::QoMain::ShowTips(Msg(wmsg::noTries));
      return;
    }
    // Ignores a click during a run or while an earlier request is unanswered; starting_ stays set
    // until StartRun clears it.
    if (runEnd_ > 0 || starting_) return;
    starting_ = true;
    generals::CallProcessNetwork("SendWhackAMoleStart", {});
  }

  // The answer to the start request. It moves the start group away, brings the board in and plays
  // the ready effect; the turns are only carried along to BeginTurns, so no mole appears and no
  // clock runs yet.
  void StartRun(const Value& turns, int32_t timeout, int32_t charId, int32_t key) {
    starting_ = false;
    begun_ = false;
    // Set before the board is shown, so a HideBoard still pending from the last result finds it
    // true and leaves the board alone.
    onBoard_ = true;
    if (auto* start = w().At(path::startGroup)) {
      start->SetLocalPosition(kStartShown);
      if (auto* t = engine::ui::TweenPosition::Begin(start, kSlide, kStartAway)) t->delay = 0;
    }
    if (auto* board = w().At(path::board)) {
      board->SetActive(true);
      // Set back to the start position, so the slide is the same wherever the last run left the
      // board.
      board->SetLocalPosition(kBoardAway);
      if (auto* t = engine::ui::TweenPosition::Begin(board, kSlide, kBoardShown)) t->delay = kBoardDelay;
    }
    if (auto* holder = w().At(path::readyGo)) {
      app::Global::DestroyChildrenImmediate(holder);
      boot::QoResourceManager::LoadEffect(Msg(wmsg::readyEffect), holder);
    }
    app::QoMain::PlaySoundSingle(kWhackReadySound);
    w().Show(path::molesLeft, true);
    MolesLeftLabel();
    // Turns, timeout and the two check values travel as arguments and become the panel's state
    // only when the ready time is over.
    if (auto* b = dsb())
      b->MemberCallDelayed("BeginTurns", {turns, Value(timeout), Value(charId), Value(key)}, wr::kReadySeconds);
  }

  // Sets up the run's state and pops the first mole. charId_ and key_ are kept because each hit
  // needs them for its check value.
  void BeginTurns(const Value& turns, int32_t timeout, int32_t charId, int32_t key) {
    begun_ = true;
    // The three lists belong to one run; hits_ and checks_ grow together, so entry i of one goes
    // with entry i of the other.
    hits_.clear();
    checks_.clear();
    escaped_.clear();
    // Room for every turn, so the run's frames add to the lists without allocating.
    for (auto* list : {&hits_, &checks_}) list->reserve(static_cast<size_t>(wr::kCountedTurns));
    escaped_.reserve(static_cast<size_t>(wr::kCountedTurns));
    turns_ = turns;
    charId_ = charId;
    key_ = key;
    // The timeout is moved by the ready time, which has already been spent when the moles begin.
    // The sum is made in 64 bits so that a large timeout can't overflow.
    runEnd_ = static_cast<int64_t>(timeout) + static_cast<int64_t>(wr::kReadySeconds);
    w().Show(path::controls, false);
    turnIndex_ = 0;
    over_ = false;
    NextMole();
  }

  // One step of the run: it pops a mole, then schedules itself after the current pace interval.
  // The stack's turns come first, in order; after them the escaped ones return, oldest first. It
  // stops when the run is over.
  void NextMole() {
    if (over_ || turnIndex_ > wr::kCountedTurns) return;
    // Written before the index moves on, so the first mole appears with the full count still on
    // the label.
    MolesLeftLabel();
    auto* group = net::AsGroup(turns_);
    if (!group) return;
    if (turnIndex_ < group->Count()) {
      const Value turn(group->GetChild(turnIndex_));
      // The turn's hole is turned into an index for the cells here, with the previous hole as a
      // second input. A negative result means the turn has no usable hole.
      const int32_t hole = wr::HoleFor(TurnInt(turn, wr::turnfield::hole), previousHole_);
      // Advanced before the hole is checked, so a turn that is skipped still counts as used and
      // can't hold up the sequence.
      ++turnIndex_;
      if (hole < 0) {
        core::Logger::LogError("PanelWhackAMole: a turn for a hole outside 1..9 is skipped");
      } else {
        previousHole_ = hole;
        // The table's deadTime and the pace's factor decide the life; the factor is read per mole,
        // so a speed-up affects those that follow and not the ones already up.
        const float life = wr::MoleLife(KindOf(TurnInt(turn, wr::turnfield::kind)).deadTime, pace_.lifeFactor);
        PopIn(hole, turn, life);
      }
      if (auto* b = dsb()) b->MemberCallDelayed("NextMole", {}, pace_.interval);
      return;
    }
    if (escaped_.empty()) return;
    const Value turn = escaped_.front();
    escaped_.erase(escaped_.begin());
    // An escaped turn goes through the hole rule again, since previousHole_ has changed since its
    // first appearance. It returns with the fixed kRepopLife and no longer follows the pace.
    const int32_t hole = wr::HoleFor(TurnInt(turn, wr::turnfield::hole), previousHole_);
    if (hole >= 0) {
      previousHole_ = hole;
      PopIn(hole, turn, kRepopLife, false);
    }
    if (auto* b = dsb()) b->MemberCallDelayed("NextMole", {}, pace_.interval);
  }

  // Called by a mole's OnTap. It shows the hammer and the hit effect, then records the turn's
  // number with its check value and applies the kind's gain. An index outside the holes skips the
  // hammer but not the recording.
  void OnMoleHit(const Value& turn, int32_t hole) {
    if (auto* hammer = w().At(path::hammer); hammer && hole >= 0 && hole < wr::kHoles) {
      const engine::Vector3 target = kPunchPos[static_cast<size_t>(hole)];
      hammer->SetActive(true);
      // The hammer starts 200 to the right of and 200 below its target and swings in. For hole 4
      // that is from (-257, 87) to (-457, 287).
      hammer->SetLocalPosition({target.x + 200, target.y - 200, -20});
      if (auto* t = engine::ui::TweenPosition::Begin(hammer, kHammerSeconds, target)) {
        // Cleared before adding, so that repeated hits don't pile up end callbacks on the hammer's
        // tween.
        t->ClearOnFinished();
        t->AddOnFinished(engine::Handle<engine::Component>(dsb()), "OnHammerTweenEnd");
      }
      hammerDown_ = true;
    }
    if (auto* cell = HoleObject(hole)) boot::QoResourceManager::LoadEffect(kHitEffect, cell, {0, 0, -10}, 1, 0, false);
    const int32_t kind = TurnInt(turn, wr::turnfield::kind);
    const MoleKind k = KindOf(kind);
    if (!k.sound.empty()) app::QoMain::PlaySoundSingle(k.sound);
    const int32_t number = TurnInt(turn, wr::turnfield::turn);
    hits_.push_back(number);
    // Made from the turn number, the character id and the run's key, and sent with the hits in the
    // same order.
    checks_.push_back(wr::CheckValue(number, charId_, key_));
    ApplyMoleKind(kind);
  }

  // Takes the kind's number and applies its effect to the panel's state; the labels follow on the
  // next tick.
  void ApplyMoleKind(int32_t kind) {
    const MoleKind k = KindOf(kind);
    switch (k.type) {
      case wr::kChestMole:
        ++chests_;
        // chests_ goes on counting, but there are only three pictures, so the index is guarded
        // here.
        if (chests_ <= 3) w().Show(path::chests[chests_ - 1], true);
        break;
      case wr::kTimeMole:
        // Shifts the end of the run itself, so the clock follows by itself. A negative addTime
        // shortens the run.
        if (runEnd_ > 0) runEnd_ += k.addTime;
        break;
      case wr::kScoreMole:
        // The score doesn't go below zero: 3 with a penalty of -5 becomes 0.
        score_ = std::max(0, score_ + k.score);
        break;
      default:
        break;
    }
  }

  // Queues the turn for NextMole. After the end of the run it is ignored, as the hits have been
  // sent.
  void OnMoleEscaped(const Value& turn) {
    if (!over_) escaped_.push_back(turn);
  }

  void OnHammerTweenEnd() {
    // The flag is set once per swing, so a further end callback for the same swing doesn't start
    // another way back.
    if (!hammerDown_) return;
    hammerDown_ = false;
    if (auto* hammer = w().At(path::hammer))
      if (auto* t = hammer->GetComponent<engine::ui::TweenPosition>()) {
        t->PlayReverse();
        // The hammer is hidden after the tween's duration, the time its way back takes.
        if (auto* b = dsb()) b->MemberCallDelayed("HideHammer", {}, t->duration);
      }
  }
  void HideHammer() { w().Show(path::hammer, false); }
  // Runs delayed after a result. A new run may have begun in the meantime, so it asks onBoard_
  // before hiding.
  void HideBoard() {
    if (!onBoard_) w().Show(path::board, false);
  }

  // The run's clock and pace; at its end the hits go to the stack once.
  void OnPanelTick() {
    EventClock();
    if (runEnd_ <= 0) return;
    // runEnd_ is held in 64 bits, while the helper takes an unsigned 32-bit time, so it is clamped
    // to that range first. No result from the helper counts as 0 s left and ends the run.
    const auto left = app::Global::SecondsBetween(static_cast<uint32_t>(std::clamp<int64_t>(runEnd_, 0, UINT32_MAX)),
                                                  app::Global::GetNow());
    const int32_t s = left ? *left : 0;
    if (s < 1 || turnIndex_ > wr::kCountedTurns) {
      w().Text(path::runTime, "00:00");
      if (!over_) {
        // Set before the report goes out. runEnd_ stays above 0 until ShowRunResult, so later
        // ticks come through here again and must not send the hits twice.
        over_ = true;
        ReportHits();
      }
      return;
    }
    // Tick gets the frame's time and answers true when the pace has just quickened. The notice
    // then flies from y -400 to 360 within a second.
    if (pace_.Tick(static_cast<float>(engine::Time::deltaTime())))
      if (auto* notice = w().At(path::speedUp)) {
        notice->SetLocalPosition({0, -400, -30});
        engine::ui::TweenPosition::Begin(notice, 1.0f, {0, 360, -30});
      }
    w().Text(path::score, std::to_string(score_));
    w().Text(path::coins, std::to_string(score_ * kCoinsPerPoint));
    w().Text(path::runTime, app::Global::FormatMs(s));
  }

  // A run without hits reports its empty lists too, so the stack closes it and the board comes back.
  void ReportHits() {
    // Drops the pending NextMole, so no new mole rises while the answer is awaited.
    if (auto* b = dsb()) b->StopAllRoutines();
    generals::CallProcessNetwork("SendWhackAMoleReport", {IntValues(hits_), IntValues(checks_)});
  }

  // Closes a run on the server's answer. The parts slide back in the reverse order of StartRun:
  // the board leaves at once and the start group follows 0.3 s later.
  void ShowRunResult(const Value& ranks) {
    if (auto* start = w().At(path::startGroup))
      if (auto* t = engine::ui::TweenPosition::Begin(start, kSlide, kStartShown)) t->delay = kBoardDelay;
    if (auto* board = w().At(path::board))
      if (auto* t = engine::ui::TweenPosition::Begin(board, kSlide, kBoardAway)) t->delay = 0;
    // Between runs the board stands away under the start controls: hidden once it is there.
    if (auto* b = dsb()) b->MemberCallDelayed("HideBoard", {}, kSlide);
    w().Show(path::controls, true);
    w().Show(path::molesLeft, false);
    // Must be false before the HideBoard scheduled above runs, or the board would stay active.
    onBoard_ = false;
    runEnd_ = 0;
    turnIndex_ = 0;
    // Score and chests are reset before Refresh, which writes the score and coin labels from these
    // fields.
    score_ = 0;
    chests_ = 0;
    over_ = false;
    for (auto p : path::chests) w().Show(p, false);
    w().Show(path::hammer, false);
    // Moles still up have delayed calls of their own; without this they would sink and report as
    // escaped after the run was closed.
    for (auto& mole : moles_)
      if (auto* cell = Behaviour(mole)) cell->StopAllRoutines();
    ShowRankRows(ranks);
    Refresh();
  }

  // Asks before buying. Full tries are refused first; then the price follows from the number
  // already bought, and no price means no more can be bought. The request itself goes out only
  // from ConfirmBuyTry.
  void OnBuyTryClick() {
    if (tries_ >= wr::kMaxTries) {
      app::QoMain::ShowTips(Msg(wmsg::triesFull));
      return;
    }
    auto* a = protocol::StoredAccount();
    const int32_t bought = a ? a->GetMapInt(rules::account::miniGameCounters, wr::entry::triesBought, 0) : 0;
    const auto price = wr::TryPrice(bought);
    if (!price) {
      app::QoMain::ShowTips(Msg(wmsg::noMoreBuys));
      return;
    }
    app::QoMain::ShowConfirmBoxForScript("ConfirmBuyTry", "", Msg(wmsg::buyTry, {std::to_string(*price)}),
                                         Msg(wmsg::buyOk), "", dsb());
  }
  void ConfirmBuyTry() { generals::CallProcessNetwork("SendWhackAMoleBuyTry", {}); }
  void OnLogsClick() { generals::CallProcessNetwork("SendWhackAMoleLogs", {}); }
  void ShowHelp() { ui::QoScirptBehaviour::ShowHotUpdatePanel(kHelp, home::PopLayer(), engine::Vector3{0, 0, kHelpZ}); }

  // Leaving a run pauses the game's time while the box asks; a cancel moves the run's end by the pause.
  void OnLeaveClick() {
    // begun_ is cleared by StartRun and set by BeginTurns, so leaving during the ready effect asks
    // nothing and pauses nothing.
    if (!begun_) {
      Leave();
      return;
    }
    app::QoMain::ShowConfirmBoxForScript("ConfirmLeave", "", Msg(wmsg::leave), "", "", dsb());
    app::QoMain::SetConfirmBoxCancel("OnCancel");
    // Remembered only once the box is open, so that WatchLeaveBox can tell this box from a later
    // one.
    leaveBox_ = app::QoMain::messageBoxGo;
    paused_ = true;
    // Taken before the time stops; OnCancel measures the pause from it.
    pauseStart_ = app::Global::GetNow();
    engine::Time::SetTimeScale(0);
    WatchLeaveBox();
  }
  // On the real clock while the game's time stands: a leave box closed or replaced without its answer (another
  // box in its place, a closing) ends the pause as a cancel.
  void WatchLeaveBox() {
    // The chain ends here once the box has been answered or the panel hidden, as each of those
    // ways clears paused_.
    if (!paused_) return;
    if (leaveBox_.Get() != app::QoMain::messageBoxGo.Get()) return OnCancel();
    app::QoMain::CallLaterRealTime(dsb(), "WatchLeaveBox", {}, kBoxWatch);
  }
  // paused_ is cleared first so that the watcher doesn't treat the closed box as a cancel. The
  // time scale is restored before leaving, since it applies to the whole game.
  void ConfirmLeave() {
    paused_ = false;
    engine::Time::SetTimeScale(1);
    Leave();
  }
  void OnCancel() {
    paused_ = false;
    // The run end is in server seconds, the pause's start in local ticks: moved by the whole seconds paused.
    if (runEnd_ > 0) runEnd_ += std::abs(app::Global::SecondsBetweenDates(app::Global::GetNow(), pauseStart_));
    engine::Time::SetTimeScale(1);
  }
  void ToggleInfo() {
    info_ = !info_;
    w().Show(path::info, info_);
  }
  void OnPanelHide() {
    // The box's pause never outlives the panel.
    paused_ = false;
    // Only a standing time is restored; another scale, set elsewhere, is left as it is.
    if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
  }

  int32_t tries() const { return tries_; }
  int32_t score() const { return score_; }
  int32_t chests() const { return chests_; }
  int32_t hits() const { return static_cast<int32_t>(hits_.size()); }
  int32_t turnIndex() const { return turnIndex_; }
  // False before BeginTurns and again as soon as the hits are sent, even though runEnd_ is still
  // set until the result arrives.
  bool running() const { return runEnd_ > 0 && !over_; }
  int64_t runEnd() const { return runEnd_; }
  // The hole of the first mole up (-1 when none), for a press on it.
  int32_t UpHole() const {
    for (size_t h = 0; h < moles_.size(); ++h)
      if (auto* cell = Behaviour(moles_[h])) {
        Value up;
        if (cell->InvokeMember("up", {}, up) && up.AsBool()) return static_cast<int32_t>(h);
      }
    return -1;
  }

 private:
  PathWidgets w() const { return {gameObject()}; }
  // The board's children are named Hole0 to Hole8, matching the zero-based index; anything outside
  // gives null.
  engine::GameObject* HoleObject(int32_t hole) const {
    return hole >= 0 && hole < wr::kHoles ? w().At(std::string(path::board) + "/Hole" + std::to_string(hole)) : nullptr;
  }
  void MolesLeftLabel() {
    // Counts down by turns used, hit or not: with 10 counted turns and an index of 3 it would read
    // "7/10".
    const std::string count = std::to_string(wr::kCountedTurns - turnIndex_) + "/" + std::to_string(wr::kCountedTurns);
    const std::string_view args[] = {count};
    protocol::FormatMsgInto(molesLeftText_, ui::GlobalStore().GetMsgView(wmsg::molesLeft), args);
    w().Text(path::molesLeft, molesLeftText_);
  }
  // The hole's cell, made at its first mole.
  void PopIn(int32_t hole, const Value& turn, float life, bool counted = true) {
    (void)counted;
    // Sized once to the number of holes, so that a hole's index can be used directly. Cells stay
    // in their slots and take later turns through Refresh.
    if (moles_.size() < static_cast<size_t>(wr::kHoles)) moles_.resize(static_cast<size_t>(wr::kHoles));
    auto& slot = moles_[static_cast<size_t>(hole)];
    auto* cell = Behaviour(slot);
    if (!cell) {
      auto* parent = HoleObject(hole);
      cell = parent ? ui::QoScirptBehaviour::NewInstance(kMole, parent) : nullptr;
      if (!cell) return;
      slot = engine::Handle<engine::Component>(cell);
    }
    // The life is handed over in whole milliseconds, so 1.25 s becomes 1250; the mole divides it
    // by 1000 again.
    const Value args[] = {turn, Value(hole), Value(static_cast<int32_t>(life * 1000))};
    cell->MemberCall("Refresh", args);
  }
  void EventClock() {
    auto* server = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
    const int32_t t = server ? server->GetTimeLeft(wr::DaDiShuStartTime, 0) : 0;
    const auto r = wr::EventSecondsLeft(t);
    // Without a value the digits keep their last state.
    if (!r) return;
    // Splits the seconds into fixed digits. 3725 s is 1 h, 2 min and 5 s, which gives "10205" for
    // H, M1, M2, S1, S2. The hours must fit one digit, since a second would shift the others by a
    // place.
    const int32_t minutes = *r % 3600 / 60, seconds = *r % 60;
    const std::string digits = std::to_string(*r / 3600) + std::to_string(minutes / 10) + std::to_string(minutes % 10) +
                               std::to_string(seconds / 10) + std::to_string(seconds % 10);
    for (size_t k = 0; k < 5; ++k)
      if (auto* sprite = w().Get<engine::ui::UISprite>(path::eventDigits[k]))
        sprite->SetSpriteName(std::string(1, digits[k]));
  }
  // The main city closes the panel over it and shows itself again.
  void Leave() {
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel))
      city->MemberCall("Close");
    else
      ui::QoScirptBehaviour::CloseHotUpdatePanel(kPanel, false);
  }

  std::vector<engine::Handle<engine::Component>> moles_;
  std::vector<int32_t> hits_, checks_;
  std::vector<Value> escaped_;
  std::string molesLeftText_;  // refilled in place each turn
  Value turns_;
  wr::Pace pace_;
  engine::Handle<engine::GameObject> leaveBox_;
  // runEnd_ is in server seconds, with 0 for no run, while pauseStart_ is in local ticks. The two
  // must not be compared directly.
  int64_t runEnd_ = 0, pauseStart_ = 0;
  // previousHole_ is carried over from one run to the next, as neither BeginTurns nor
  // ShowRunResult resets it.
  int32_t tries_ = wr::kMaxTries, charId_ = 0, key_ = 0, turnIndex_ = 0, previousHole_ = 0, score_ = 0, chests_ = 0;
  bool begun_ = false, over_ = false, hammerDown_ = false, info_ = false, starting_ = false, rewardsShown_ = false,
       onBoard_ = false, paused_ = false;
};

// Registers the moles, the rows and the panel by template name. Delayed calls, tween ends, confirm
// boxes and the moles' reports reach the methods through these strings, so a method used that way
// must stay listed even where no C++ code calls it directly. The short second names lead to the
// same functions.
void RegisterWhackAMole() {
  using engine::binding::ClassBinding;
  using M = OneWhackMole;
  ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(kMole)))
      .Method("OnPanelInit", &M::OnPanelInit)
      .Method("Refresh", &M::Refresh)
      .Method("_ZIqI", &M::Refresh)
      .Method("Sink", &M::Sink)
      .Method("_I0xv", &M::Sink)
      .Method("OnSunk", &M::OnSunk)
      .Method("_GyhI", &M::OnSunk)
      .Method("OnTap", &M::OnTap)
      .Method("_RtWR", &M::OnTap)
      .Property("up", &M::up)
      .Property("turnNumber", &M::turnNumber);
  using R = OneWhackRankRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(kRankRow))).Method("SetData", &R::SetData);
  using G = OneWhackAMoleLog;
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(ui::RowTemplate::kWhackAMoleLog)))
      .Method("SetData", &G::SetData)
      .Method("_rd_v", &G::SetData);
  using P = PanelWhackAMole;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(kPanel)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("SetData", &P::SetData)
      .Method("_rd_v", &P::SetData)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("ShowRankRows", &P::ShowRankRows)
      .Method("_Rqp9", &P::ShowRankRows)
      .Method("ShowRankRewards", &P::ShowRankRewards)
      .Method("_71sL", &P::ShowRankRewards)
      .Method("StartRun", &P::StartRun)
      .Method("_oYge", &P::StartRun)
      .Method("BeginTurns", &P::BeginTurns)
      .Method("_qtdr", &P::BeginTurns)
      .Method("NextMole", &P::NextMole)
      .Method("_oLqR", &P::NextMole)
      .Method("OnMoleHit", &P::OnMoleHit)
      .Method("_43pX", &P::OnMoleHit)
      .Method("OnMoleEscaped", &P::OnMoleEscaped)
      .Method("_br2x", &P::OnMoleEscaped)
      .Method("ShowRunResult", &P::ShowRunResult)
      .Method("_jFb6", &P::ShowRunResult)
      .Method("OnStartClick", &P::OnStartClick)
      .Method("_zeC9", &P::OnStartClick)
      .Method("OnBuyTryClick", &P::OnBuyTryClick)
      .Method("_TMAo", &P::OnBuyTryClick)
      .Method("OnLogsClick", &P::OnLogsClick)
      .Method("_zdNt", &P::OnLogsClick)
      .Method("ShowHelp", &P::ShowHelp)
      .Method("_nsG4", &P::ShowHelp)
      .Method("OnLeaveClick", &P::OnLeaveClick)
      .Method("_GIAP", &P::OnLeaveClick)
      .Method("ToggleInfo", &P::ToggleInfo)
      .Method("_ut2o", &P::ToggleInfo)
      .Method("OnHammerTweenEnd", &P::OnHammerTweenEnd)
      .Method("_SQDU", &P::OnHammerTweenEnd)
      .Method("ConfirmBuyTry", &P::ConfirmBuyTry)
      .Method("_ajUs", &P::ConfirmBuyTry)
      .Method("ConfirmLeave", &P::ConfirmLeave)
      .Method("_TjPt", &P::ConfirmLeave)
      .Method("OnCancel", &P::OnCancel)
      .Method("WatchLeaveBox", &P::WatchLeaveBox)
      .Method("ReportHits", &P::ReportHits)
      .Method("_Ed6A", &P::ReportHits)
      .Method("ApplyMoleKind", &P::ApplyMoleKind)
      .Method("_5nkv", &P::ApplyMoleKind)
      .Method("HideHammer", &P::HideHammer)
      .Method("_Gncl", &P::HideHammer)
      .Method("HideBoard", &P::HideBoard)
      .Method("UpHole", &P::UpHole)
      .Property("tries", &P::tries)
      .Property("score", &P::score)
      .Property("chests", &P::chests)
      .Property("hits", &P::hits)
      .Property("turnIndex", &P::turnIndex)
      .Property("running", &P::running)
      .Property("runEnd", &P::runEnd);
}

}  // namespace game::minigames
