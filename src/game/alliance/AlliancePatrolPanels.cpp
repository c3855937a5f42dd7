// The alliance patrol's screens: the route selection PanelAllyPatrolRoutes with its entries OneAllyPatrolEntry, the
// patrol PanelAllyPatrol (phases and timers, the route's cost and drops, the cheer progress, the members' figures
// OneAllyEventAvatar placed one every 0.1 s, the quiz block), the rules popup PopupAllyPatrolInfo, the dice popup
// OneDiceRoll (81 flips, slowing down) with its reward popup PopupAllyDiceReward, and the quiz PanelAllyQuiz with
// its four options OneQuizOption.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "engine/Binding.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Tween.h"
#include "game/alliance/AlliancePanels.h"
#include "game/alliance/AllyPanelParts.h"
#include "game/rules/AllianceWarRules.h"
#include "game/social/SocialKeys.h"
#include "ui/RealTimeAnimation.h"

namespace game::alliance {

using namespace parts;
namespace aw = rules::allywar;

namespace {

// Patrol states run from 1 to 6. State 3 is the quiz and state 6 the end; the comparisons below
// rely on this order, for instance "state_ > kQuizState" for the part after the quiz. The figure
// numbers are used by PlaceNextMember: one step of 42 to the right from -450, changing sides after
// 7 figures.
constexpr int32_t kQuizState = 3, kEndState = 6, kFigureSpacing = 42, kFigureStart = -450, kFiguresASide = 7;
constexpr int32_t kCounterFirst = 1, kCounterLast = 2, kOptionCount = 4;
// The two tip times add up: a member's speech appears 1 s after SetData and is hidden 1.5 s later,
// so it is gone 2.5 s after the figure got its data.
constexpr float kRoutesZ = -880, kPlaceDelay = 0.1f, kTipDelay = 1, kTipShown = 1.5f, kChatInFront = 250,
                kDiceRewardZ = -150;
// Used when the route's cell for the cheer cost is empty. A cell holding 0 is a real price of 0
// and does not fall back to this.
constexpr int64_t kDefaultCheerCost = 100;
constexpr int kFigureDepth = 24;
constexpr std::string_view kIdle = "relex", kFallbackFigure = "mob_027_a.P";
const engine::render::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1}, kChosen{1, 0.34901962f, 0, 1}, kRight{0, 1, 0, 1};

// Unix seconds, the same unit as the phase ends and question times, so the differences taken below
// are plain seconds.
int64_t Now() {
  return core::WallClock::Default().NowUnixSeconds();
}
std::string Formatted(std::string_view key, std::vector<std::string> values) {
  return protocol::FormatMsg(Msg(key), values);
}
std::string RouteText(int32_t route, std::string_view column) {
  return ui::GlobalStore().GetCsvString(war::ST_AllyHuoDongXunLuo, std::to_string(route), column);
}
int64_t RouteInt(int32_t route, std::string_view column) {
  return CsvInt(war::ST_AllyHuoDongXunLuo, std::to_string(route), column);
}
// The level is 0 while the store holds no alliance record, which locks each route that asks for
// level 1 or more.
int32_t AllyViewLevel() {
  auto* a = net::AsRecord(ui::GlobalStore().GetObject(store::AllyView, Value()));
  return a ? a->GetInt(field::LV, 0) : 0;
}
// Calls a bound method by its registered name and does nothing on null, so callers can pass a
// handle's Get() or a panel lookup straight in. The span only views args, which lives until the
// call returns.
void CallOn(ui::QoScirptBehaviour* b, std::string_view member, std::vector<Value> args = {}) {
  if (b) b->MemberCall(member, std::span<const Value>(args.data(), args.size()));
}
// Like CallOn, but run after the delay. The arguments are moved into the call, because they have
// to outlive this function.
void Later(ui::QoScirptBehaviour* b, std::string_view member, float delay, std::vector<Value> args = {}) {
  if (b) b->MemberCallDelayed(member, std::move(args), delay);
}
// A path without a sprite is skipped silently.
void SetSprite(engine::GameObject* o, std::string_view path, std::string name) {
  if (auto* s = SpriteOf(o, path)) s->SetSpriteName(std::move(name));
}

}  // namespace

// ---- the route selection ----

class OneAllyPatrolEntry : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyPatrolEntry;
  // The id is stored first, since RouteText's lookups and Refresh both work from route_. The
  // picture and description depend on the route alone and are set once here; what depends on the
  // alliance's level is left to Refresh.
  void SetData(int32_t routeId) {
    route_ = routeId;
    LoadPicture(gameObject(), "Picture", war::BattleMapFolder, RouteText(route_, "ico"));
    Text(gameObject(), "Desc", RouteText(route_, "desc"));
    Refresh();
  }
  // Locked below the route's alliance level: grey card, the level asked, the lock.
  void Refresh() {
    auto* o = gameObject();
    const int64_t level = RouteInt(route_, "lv");
    // Reaching the level exactly is enough: for a route asking 5, level 5 gives "bg1", the route's
    // name and white tints, while level 4 gives "bg3", the level message, the lock and black
    // tints.
    selectable_ = AllyViewLevel() >= level;
    background_ = selectable_ ? "bg1" : "bg3";
    SetSprite(o, "Bg", background_);
    Text(o, "Name",
         selectable_ ? RouteText(route_, "name") : Formatted(war::MSG_ALLY_PATROL_LEVEL, {std::to_string(level)}));
    Show(o, "Lock", !selectable_);
    for (std::string_view path : {"Bg", "Frame"}) Tint(o, path, selectable_ ? kWhite : kBlack);
  }
  // Deselecting returns to background_, the sprite Refresh chose, so a locked card gets its "bg3"
  // back and not the open card's "bg1".
  void SetSelected(bool on) {
    SetSprite(gameObject(), "Bg", on ? "bg2" : background_);
    Show(gameObject(), "Check", on);
  }
  // The entry does not mark itself. It tells the routes panel, which stores the choice and then
  // sets the selection of all entries, so that one card at most stays checked.
  void OnPanelClick() {
    if (!selectable_) return Tip(war::MSG_ALLY_PATROL_LEVEL_LOW);
    CallOn(Panel(war::PanelAllyPatrolRoutes), "SelectRoute", {Value(route_)});
  }
  // Read by name from SelectRoute, which holds its entries as plain behaviours and not as this
  // class.
  int32_t route() const { return route_; }

 private:
  int32_t route_ = 0;
  bool selectable_ = false;
  std::string background_ = "bg1";
};

// The routes of the table, one entry each; the chosen one starts the patrol (5278).
class PanelAllyPatrolRoutes : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelAllyPatrolRoutes;
  // Builds one entry for each key of the route table. Without the grid or the table entries_ stays
  // empty, and the loops over it do nothing.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    auto* grid = GridAt(gameObject(), "Routes");
    auto keys = ui::GlobalStore().GetCsvKeys(war::ST_AllyHuoDongXunLuo);
    if (!grid || !keys) return;
    for (int32_t id : keys.value())
      if (auto* entry = ui::QoScirptBehaviour::NewInstance(war::OneAllyPatrolEntry, grid->gameObject())) {
        Name(entry->gameObject(), "Route" + std::to_string(id));
        CallOn(entry, "SetData", {Value(id)});
        entries_.emplace_back(entry);
      }
    // Asks the grid for a new layout once, after all entries are in it.
    grid->repositionNow = true;
  }
  // The entries are built only in OnPanelInit, so a level gained since then reaches their locks
  // through this refresh.
  void OnPanelShow() {
    for (auto& e : entries_) CallOn(e.Get(), "Refresh");
  }
  // Asks each live entry for its route and passes on whether it is the chosen one. With routes 1,
  // 2 and 3 and routeId 2, the entries receive false, true, false, which also clears an earlier
  // choice.
  void SelectRoute(int32_t routeId) {
    selected_ = routeId;
    for (auto& e : entries_)
      if (auto* entry = e.Get()) {
        Value route;
        entry->InvokeMember("route", {}, route);
        // An answer that does not convert to an integer counts as 0 and so matches no route id
        // from 1 up.
        CallOn(entry, "SetSelected", {Value(route.ToInt64().value_or(0) == routeId)});
      }
  }
  void Confirm() {
    // 0 means that nothing has been chosen yet. Locked routes do not get here by a click, as the
    // entry stops at its own tip.
    if (selected_ < 1) return Tip(war::MSG_ALLY_PATROL_CHOOSE_ROUTE);
    CallNetwork("SendAllyPatrolSelect", {Value(selected_), Value(Now())});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t selected() const { return selected_; }

 private:
  std::vector<engine::Handle<ui::QoScirptBehaviour>> entries_;
  int32_t selected_ = 0;
};

// The rules popup has no data of its own: its labels are localized once on creation, and closing
// is its only action.
class PopupAllyPatrolInfo : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PopupAllyPatrolInfo;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// ---- a member's figure ----

class OneAllyEventAvatar : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneAllyEventAvatar;
  // Fills the plate and builds the model from one member record. The side is stored before the
  // record is checked, because ShowTip later uses it to pick the speech bubble.
  void SetData(Value record, bool side) {
    side_ = side;
    auto* r = net::AsRecord(record);
    if (!r) return;
    Literal(gameObject(), "Plate/Name", r->GetString(war::nickName, ""));
    // The whole look travels in one packed integer; the rules unpack it into general, weapon, part
    // and skin. A record without it is decoded from 0.
    const aw::FigureLook look = aw::DecodeFigureAppearance(r->GetInt64(war::appearance, 0));
    BuildModel(look.general, look.weapon, look.part, look.skin, 0);
    // Only a positive tip id makes the figure speak. The call is delayed and goes by name, so it
    // needs ShowTip's binding under exactly this string.
    if (const int32_t tip = r->GetInt(war::tipId, 0); tip > 0)
      Later(dsb(), "OneAllyEventAvatar.ShowTip", kTipDelay, {Value(tip)});
  }
  // The figure's model; a look the content lacks falls back to the general's plain model, then a common soldier.
  void BuildModel(int32_t general, int32_t weapon, int32_t part, int32_t skin, int32_t type) {
    auto* holder = Root(gameObject(), "Figure");
    if (!holder) return;
    app::Global::DestroyChildren(holder);
    const std::string row = std::to_string(general);
    auto& g = ui::GlobalStore();
    const aw::CharModel model{g.GetCsvString(table::ST_Char, row, "modle"),
                              g.GetCsvString(table::ST_Char, row, "testModle"),
                              CsvInt(table::ST_Char, row, "weaponType")};
    boot::TemplatePtr prefab;
    // The names stand in order of preference, and the test on prefab stops further loading after
    // the first hit. A look whose full name is empty or fails to load goes on to the base name,
    // then to the fixed fallback.
    for (const std::string& name : {aw::FigureModelName(model, weapon, part, skin, type),
                                    aw::FigureBaseModelName(model, skin, type), std::string(kFallbackFigure)})
      if (!prefab && !name.empty()) prefab = boot::QoResourceManager::LoadActor(name);
    if (!prefab) return;
    engine::GameObject* figure = prefab->Instantiate(holder);
    if (!figure) return;
    figure->SetLocalPosition({0, 0, -5});
    figure->SetLocalScale({1, 1, 1});
    figure->AddComponent<ui::ParticleSystemScale>();
    // Above the route's landscape, below the name plate.
    for (auto* s : figure->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true)) s->SetDepth(kFigureDepth);
    auto* skeleton = figure->GetComponentInChildren<engine::anim::SkeletonAnimation>(true);
    // The skeleton may be missing, as not every model needs to have one. The effects then get an
    // empty value in its place, and the idle animation below is skipped.
    CallNetwork("AttachPartnerBoneEffects", {Value::Weak(figure), Value(general), Value(weapon), Value(part),
                                             skeleton ? Value::Weak(skeleton) : Value(), Value(0)});
    if (skeleton) skeleton->state().SetAnimation(0, kIdle, true);
  }
  // The message key is a fixed prefix followed by the id, so tip 3 reads the message whose key
  // ends in 3. Figures with side_ true speak through "Speech1", the others through "Speech2".
  void ShowTip(int32_t id) {
    const std::string speech = side_ ? "Speech1" : "Speech2";
    Text(gameObject(), speech + "/Text", Msg(std::string(war::MSG_ALLY_HUODONG_ACCOUNT_TIPS_) + std::to_string(id)));
    Show(gameObject(), speech, true);
    Later(dsb(), "OneAllyEventAvatar.HideTips", kTipShown);
  }
  // Hides both bubbles, so it does not depend on the side still being the one ShowTip used.
  void HideTips() {
    Show(gameObject(), "Speech1", false);
    Show(gameObject(), "Speech2", false);
  }
  bool side() const { return side_; }

 private:
  bool side_ = true;
};

// ---- the patrol ----

class PanelAllyPatrol : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelAllyPatrol;

  // Creates the quiz once as a child of this panel and keeps only a handle to it. If the block is
  // missing the handle stays empty, and later calls to the quiz fall away in CallOn.
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    LoadPicture(gameObject(), "Quiz/AnswerBg", war::AllyFolder, std::string(war::kQuizBoardPicture));
    if (auto* block = Root(gameObject(), "Quiz/Block"))
      if (auto* quiz = ui::QoScirptBehaviour::NewInstance(war::PanelAllyQuiz, block))
        quiz_ = engine::Handle<ui::QoScirptBehaviour>(quiz);
    // The side panel counts as open at the start, so the button that brings it back is hidden;
    // SlideSide switches it from then on.
    Show(gameObject(), "SideOpen", false);
  }
  void OnPanelHide() { CallNetwork("SendAllyPatrolPopupRequest"); }

  // Takes over a whole patrol. The order matters: ends_, questions_ and maxValue_ are read by
  // SetPatrolProgress, StateTexts and RefreshPatrolState, so they are set before those calls. The
  // unnamed parameter is not used but keeps its place, since callers pass the arguments by
  // position.
  void SetData(int32_t routeId, int32_t state, int64_t progress, int64_t startTime, Value phaseDurations,
               Value questionIds, Value drops, Value, Value offlineIds) {
    auto* o = gameObject();
    state_ = state;
    questions_ = questionIds;
    ends_ = aw::PatrolPhaseEnds(startTime, Int64List(phaseDurations));
    // Lets the end's box appear again for the patrol that starts here. StateTexts runs twice
    // below, directly and through RefreshPatrolState; in state 6 the first run sets the flag and
    // the second shows no further box.
    endShown_ = false;
    Text(o, "Side/Name", RouteText(routeId, "name"));
    LoadPicture(o, "Landscape", war::BattleMapFolder, RouteText(routeId, "ico"));
    // Money goes before gold: a route with money 500 and gmoney 20 shows the 500. With neither
    // set, the cost label and sprite are left as they are.
    if (const int64_t money = RouteInt(routeId, "money"); money >= 1) {
      Text(o, "Side/Cost/CostText", Formatted(war::MSG_ALLY_PATROL_MONEY, {std::to_string(money)}));
      SetSprite(o, "Side/Cost/CostSprite", "money");
    } else if (const int64_t gold = RouteInt(routeId, "gmoney"); gold > 0) {
      Text(o, "Side/Cost/CostText", Formatted(war::MSG_ALLY_PATROL_GOLD, {std::to_string(gold)}));
      SetSprite(o, "Side/Cost/CostSprite", "gmoney");
    }
    // The text is read as well as the number, because only the text tells an empty cell from a 0.
    const std::string cost = RouteText(routeId, "useGMoney");
    cheerCost_ = cost.empty() ? kDefaultCheerCost : RouteInt(routeId, "useGMoney");
    addValue_ = RouteInt(routeId, "addValue");
    maxValue_ = RouteInt(routeId, "maxValue");
    std::string names;
    for (int32_t item : CsvIntList(war::ST_AllyHuoDongXunLuo, std::to_string(routeId), "items"))
      names += ui::GlobalStore().GetCsvString(table::ST_Item, std::to_string(item), "name");
    Text(o, "Side/DropNames", names);
    Text(o, "Side/Value",
         Formatted(war::MSG_ALLY_PATROL_VALUE, {std::to_string(addValue_ / 100), std::to_string(maxValue_ / 100)}));
    Text(o, "Side/CheerCost", Formatted(war::MSG_ALLY_PATROL_CHEER_COST, {std::to_string(cheerCost_)}));
    SetPatrolProgress(progress);
    StateTexts();
    RefreshPatrolState(state, drops, Value(), ui::GlobalStore().GetObject(war::AllyEventMembers, Value()), offlineIds);
  }

  // Progress and its maximum are held in hundredths and shown as whole numbers by integer
  // division. With v 4550 and maxValue_ 10000 the labels read "45%" and "45/100", while the bar,
  // which uses the unrounded values, fills to 0.455.
  void SetPatrolProgress(int64_t v) {
    auto* o = gameObject();
    progress_ = v;
    Text(o, "Side/Progress/Percent", std::to_string(v / 100) + "%");
    if (auto* fill = SpriteOf(o, "Side/Progress/Slider/Fill"))
      fill->SetFillAmount(maxValue_ > 0 ? static_cast<float>(v) / static_cast<float>(maxValue_) : 0);
    Text(o, "Side/Progress/Count", std::to_string(v / 100) + "/" + std::to_string(maxValue_ / 100));
  }

  // Applies an update to the running patrol: drops, members, quiz block and texts. SetData ends
  // with it, and it can also be called alone by name, in which case it relies on the phase ends
  // and questions that SetData stored.
  void RefreshPatrolState(int32_t state, Value drops, Value, Value group, Value offlineIds) {
    auto* o = gameObject();
    state_ = state;
    if (drops.IsMap())
      for (const auto& [key, value] : drops.AsMap()) {
        const int64_t id = key.IsInt() ? key.AsInt() : 0;
        const int64_t count = DynNetObject::ToInt64(value).value_or(0);
        // Keys that are not integers were turned into 0 above and are left out here together with
        // ids below 1.
        if (id <= 0) continue;
        // Ids 1 and 2 feed the counter label and get no cell; from 3 up an id is an item drop. The
        // counts replace the old ones and are not added to them, and a map without ids 1 and 2
        // leaves the counter as it was.
        if (id <= kCounterLast) {
          counter_ = count;
        } else {
          AddDrop(id, count);
        }
      }
    Text(o, "Side/Counter/CounterText", std::to_string(counter_));
    // Kept apart from an empty list on purpose of meaning: with no list at all nobody is treated
    // as away.
    const bool listed = offlineIds.IsList();
    const std::vector<int64_t> offline = Int64List(offlineIds);
    const std::set<int64_t> away(offline.begin(), offline.end());
    if (auto* members = net::AsGroup(group))
      for (const auto& m : members->mDatas) {
        if (!m) continue;
        const int64_t id = m->GetInt64(war::accountId, 0);
        auto figure = figures_.find(id);
        // A present member either has a figure, which is switched on again, or joins the queue
        // once; the search through waiting_ keeps a second refresh from queueing the same id
        // twice.
        if (!listed || !away.contains(id)) {
          if (figure != figures_.end()) {
            if (auto* f = figure->second.Get()) f->gameObject()->SetActive(true);
          } else if (std::none_of(waiting_.begin(), waiting_.end(), [id](const auto& w) { return w.first == id; })) {
            waiting_.emplace_back(id, Value(m));
          }
        } else if (figure != figures_.end()) {
          if (auto* f = figure->second.Get()) f->gameObject()->SetActive(false);
        }
      }
    // Figures are not built here at once; the queue is worked off one by one, which spreads the
    // loading of the models over time.
    if (!waiting_.empty()) Later(dsb(), "PanelAllyPatrol.PlaceNextMember", kPlaceDelay);
    auto* quiz = Root(o, "Quiz");
    if (state_ == kQuizState) {
      Show(o, "Quiz", true);
      // The quiz phase begins where the second phase ends, so ends_[1] is the quiz's start time.
      // Repeating this on each refresh does no harm, because the quiz keeps the schedule it
      // already has.
      CallOn(quiz_.Get(), "PanelAllyQuiz.SetData", {Value(ends_[1]), questions_});
      Show(o, "Waiting", false);
      Show(o, "Result", true);
    } else if (quiz && quiz->activeSelf()) {
      quiz->SetActive(false);
    }
    StateTexts();
  }

  // Takes one member from the queue, places the figure and schedules itself again while others
  // wait. The number of figures so far is the new one's place; since entries are not removed from
  // figures_, no place is given out twice.
  void PlaceNextMember() {
    // Each refresh with waiting members schedules its own call, so a call that finds the queue
    // already empty is normal.
    if (waiting_.empty()) return;
    // Copies the pair, because the erase on the next line would leave a reference pointing at
    // another element or at none.
    auto [id, record] = waiting_.front();
    waiting_.erase(waiting_.begin());
    auto* root = Root(gameObject(), "Figures");
    if (root && !figures_.contains(id)) {
      const int32_t n = static_cast<int32_t>(figures_.size());
      // For the ninth figure n is 8: x is 8 * 42 - 450 = -114, and y is 8 / 4 = 2, a whole-number
      // division that raises the row by one unit after every four figures.
      if (auto* figure = ui::QoScirptBehaviour::NewInstance(
              war::OneAllyEventAvatar, root,
              engine::Vector3{static_cast<float>(n * kFigureSpacing + kFigureStart), static_cast<float>(n / 4), -50})) {
        Name(figure->gameObject(), "Figure" + std::to_string(id));
        // The side changes after each 7 figures: n 0 to 6 give true, 7 to 13 false, and 14 starts
        // again with true, as 14 % 14 is 0.
        CallOn(figure, "SetData", {record, Value(n % (2 * kFiguresASide) < kFiguresASide)});
        figures_[id] = engine::Handle<ui::QoScirptBehaviour>(figure);
      }
    }
    if (!waiting_.empty()) Later(dsb(), "PanelAllyPatrol.PlaceNextMember", kPlaceDelay);
  }

  // Opens the dice only after the quiz phase, when the flag is 1 and the dice are not on screen
  // already, so repeated updates do not open them again.
  void SetCurrentPatrol(int64_t score, int32_t diceFlag) {
    score_ = score;
    if (diceFlag == 1 && state_ > kQuizState && !ui::QoScirptBehaviour::IsHotUpdatePanelShown(war::OneDiceRoll))
      OpenPopup(war::OneDiceRoll);
  }
  // The quiz is a child held in quiz_, so results and sayings reach it through this panel. While
  // the quiz block is hidden they are dropped, not kept for later.
  void ForwardAnswerResult(int32_t ok, int64_t questionId, int64_t answer, int64_t score) {
    if (QuizActive())
      CallOn(quiz_.Get(), "PanelAllyQuiz.ShowAnswerResult",
             {Value(ok), Value(questionId), Value(answer), Value(score)});
  }
  void ForwardSaying(int64_t answerId, int64_t answer) {
    if (QuizActive()) CallOn(quiz_.Get(), "PanelAllyQuiz.ShowSaying", {Value(answerId), Value(answer)});
  }
  // The way back from a clicked option: OneQuizOption calls this by name, and the quiz then
  // updates the other options.
  void ForwardSelection(int32_t slot) {
    if (QuizActive()) CallOn(quiz_.Get(), "PanelAllyQuiz.SelectOption", {Value(slot)});
  }
  // Called by the quiz each time it puts up a question, which replaces the hint that StateTexts
  // wrote.
  void ShowNextQuestionHint() { Text(gameObject(), "HintPlate/Hint", Msg(war::MSG_ALLY_QUIZ_RUNNING)); }

  void OnPanelTick(float) {
    auto* o = gameObject();
    if (state_ >= 1 && state_ < kEndState) {
      // States 1 to 4 use the phase end with their own number, and state 5 shares the fourth:
      // state 2 reads ends_[1], states 4 and 5 both read ends_[3]. The bounds in the condition
      // above keep the index within 0 to 3.
      const int64_t left = ends_[static_cast<size_t>(std::min(state_, 4) - 1)] - Now();
      if (left >= 0) {
        Text(o, "Timer/TimerText", aw::MinutesSeconds(left));
        Show(o, "Timer", true);
      } else if (auto* timer = Root(o, "Timer"); timer && timer->activeSelf()) {
        timer->SetActive(false);
        Text(o, "HintPlate/Hint", Msg(war::MSG_ALLY_PATROL_PHASE_OVER));
      }
    }
    auto& global = ui::GlobalStore();
    const int64_t unread = global.GetInt(social::kUnreadPrivateCount, 0) + global.GetInt(social::kUnreadAllyCount, 0);
    Text(o, "ChatBadge/Count", aw::BadgeText(unread, 10));
    Show(o, "ChatBadge", unread > 0);
  }

  // The shown price of a cheer is what the stack takes.
  void Cheer() {
    const int64_t diamonds = AccountNumber(account::gmoney) + AccountNumber(account::gmoneyFree);
    if (diamonds < cheerCost_) return Tip(war::MSG_ALLY_PATROL_NO_DIAMONDS);
    if (progress_ < maxValue_) return CallNetwork("SendAllyPatrolCheer");
    Tip(war::MSG_ALLY_PATROL_FULL);
  }
  void RollDice() { CallNetwork("SendAllyPatrolDice"); }
  void ShowSidePanel() { SlideSide(true); }
  void HideSidePanel() { SlideSide(false); }
  void OpenInfo() { OpenPopup(war::PopupAllyPatrolInfo); }
  void OpenChat() {
    auto* o = gameObject();
    // Chat opens at a z 250 below this panel's own: a panel at -300 puts it at -550.
    OpenMain(war::PanelChat, (o ? o->localPosition().z : 0) - kChatInFront);
  }
  // From the quiz until just before the end, states 3 to 5, closing needs a confirmation, and the
  // box then calls ClosePanel by its bound name. In other states the panel closes at once.
  void AskClose() {
    if (state_ >= kQuizState && state_ < kEndState)
      return app::QoMain::ShowConfirmBoxForScript("PanelAllyPatrol.ClosePanel", Msg(war::MSG_ALLY_PATROL_CLOSE_CONFIRM),
                                                  dsb());
    ClosePanel();
  }
  void ClosePanel() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  // After an ended patrol the route selection comes back, so that the next one can start.
  void EndPatrol() {
    ClosePanel();
    OpenMain(war::PanelAllyPatrolRoutes, kRoutesZ);
  }
  // Hides the block without touching state_. Forwarded answers are dropped while it is hidden, and
  // the next refresh in state 3 shows it again.
  void CloseQuizBlock() { Show(gameObject(), "Quiz", false); }

  int32_t state() const { return state_; }
  int64_t progress() const { return progress_; }
  int64_t score() const { return score_; }
  int32_t figureCount() const { return static_cast<int32_t>(figures_.size()); }

 private:
  // Checks activeInHierarchy, so the quiz also counts as inactive when one of its parents is
  // hidden, and needs the quiz itself to be alive.
  bool QuizActive() const {
    auto* quiz = Root(gameObject(), "Quiz");
    return quiz && quiz->activeInHierarchy() && quiz_.Get();
  }
  // Keeps one cell per item id and only updates its count on later calls. A cell whose object is
  // gone is made again, and insert_or_assign then replaces the dead handle. If no cell can be made
  // nothing is stored, so the next refresh tries again.
  void AddDrop(int64_t id, int64_t count) {
    auto cell = drops_.find(id);
    if (cell == drops_.end() || !cell->second.Get()) {
      auto* grid = GridAt(gameObject(), "Side/Drops");
      auto* made = grid ? ui::QoScirptBehaviour::NewInstance(panel::OneShowItemCell, grid->gameObject()) : nullptr;
      if (!made) return;
      Name(made->gameObject(), "Drop" + std::to_string(id));
      cell = drops_.insert_or_assign(id, engine::Handle<ui::QoScirptBehaviour>(made)).first;
      grid->repositionNow = true;
    }
    CallOn(cell->second.Get(), "SetData", {Value(id), Value(count)});
  }
  // Writes title and hint for state_ and is called again after each change. States 2 to 5 also
  // switch from "Waiting" to "Result"; state 1 leaves both alone, and an unlisted state changes
  // nothing.
  void StateTexts() {
    auto* o = gameObject();
    auto texts = [&](std::string title, std::string hint) {
      Text(o, "TitlePlate/Title", std::move(title));
      Text(o, "HintPlate/Hint", std::move(hint));
    };
    auto underWay = [&] {
      Show(o, "Result", true);
      Show(o, "Waiting", false);
    };
    switch (state_) {
      case 1:
        texts(Msg(war::MSG_ALLY_PATROL_TITLE_1), Msg(war::MSG_ALLY_PATROL_HINT_1));
        break;
      case 2:
        // The title carries the length of the second phase in seconds, taken from the distance of
        // two ends: 1000 and 1600 give 600.
        texts(Formatted(war::MSG_ALLY_PATROL_PHASE_2, {std::to_string(ends_[1] - ends_[0])}),
              Msg(war::MSG_ALLY_PATROL_PHASE_2));
        underWay();
        break;
      case kQuizState:
        texts(Msg(war::MSG_ALLY_PATROL_QUIZ), Msg(war::MSG_ALLY_PATROL_QUIZ));
        underWay();
        break;
      case 4:
      case 5:
        texts(Msg(war::MSG_ALLY_PATROL_TITLE_4), Msg(war::MSG_ALLY_PATROL_HINT_4));
        underWay();
        break;
      case kEndState:
        // The end's box closes the panel; once a patrol, however often the end is told.
        if (!endShown_)
          app::QoMain::ShowMessageBoxForScript("PanelAllyPatrol.EndPatrol", Msg(war::MSG_ALLY_PATROL_END), dsb());
        endShown_ = true;
        break;
      default:
        break;
    }
  }
  // Moves the side panel between x 0, in view, and x 300, out of view. Both ends are set before
  // ResetToBeginning, so that the tween starts from the new values, and the button for reopening
  // shows only while the panel is out.
  void SlideSide(bool in) {
    auto* side = Root(gameObject(), "Side");
    auto* tween = side ? side->GetComponent<engine::ui::TweenPosition>() : nullptr;
    if (!tween) return;
    tween->from = in ? engine::Vector3{300, 0, 0} : engine::Vector3{0, 0, 0};
    tween->to = in ? engine::Vector3{0, 0, 0} : engine::Vector3{300, 0, 0};
    tween->ResetToBeginning();
    tween->PlayForward();
    Show(gameObject(), "SideOpen", !in);
  }

  engine::Handle<ui::QoScirptBehaviour> quiz_;
  int32_t state_ = 0;
  // The ends of the four phases in Unix seconds. They are all 0 until SetData.
  std::array<int64_t, 4> ends_{};
  Value questions_;
  int64_t cheerCost_ = kDefaultCheerCost, addValue_ = 0, maxValue_ = 0, progress_ = 0, score_ = 0, counter_ = 0;
  // Drop cells by item id and figures by account id. SetData does not clear them, so a further
  // call updates the existing cells and figures. The size of figures_ doubles as the next free
  // place.
  std::map<int64_t, engine::Handle<ui::QoScirptBehaviour>> drops_, figures_;
  // Members still without a figure, as account id and record, in order of arrival.
  std::vector<std::pair<int64_t, Value>> waiting_;
  bool endShown_ = false;
};

// ---- the dice ----

class PopupAllyDiceReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PopupAllyDiceReward;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The grid is emptied before it is filled, so a second result does not add to the first. The ids
  // and counts come as two parallel lists and are joined by position.
  void SetData(int64_t score, Value itemIds, Value itemNums) {
    Text(gameObject(), "Score", Formatted(war::MSG_ALLY_PATROL_SCORE, {std::to_string(score)}));
    auto* grid = GridAt(gameObject(), "Rewards");
    ClearGrid(grid);
    if (!grid) return;
    for (const auto& [id, count] : aw::PairLists(Int64List(itemIds), Int64List(itemNums)))
      CallOn(ui::QoScirptBehaviour::NewInstance(panel::OneShowItemCell, grid->gameObject()), "SetData",
             {Value(id), Value(count)});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
};

// Flips a face every interval, slower after 40 and 60 flips; the 81st shows the stack's throw.
class OneDiceRoll : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneDiceRoll;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelTick(float dt) {
    // Before StartRoll and after the last flip the ticks do nothing.
    if (state_ != kRolling) return;
    elapsed_ += dt;
    if (elapsed_ <= interval_) return;
    // Starts from 0 and drops the excess, so one tick makes one flip at most, however long the
    // frame took.
    elapsed_ = 0;
    ++flips_;
    // A random face from 1 to 6, as the upper bound is excluded. It is only for show: the real
    // face was handed to StartRoll before the dice began to turn.
    Face(app::Global::RandomRange(1, 7));
    interval_ = aw::DiceInterval(flips_);
    // The test is strict: flip 80 still shows a random face, flip 81 overwrites it with the thrown
    // one, stops the ticks' work and opens the reward.
    if (flips_ > aw::kDiceStopFlips) {
      Face(face_);
      state_ = kStopped;
      ShowResult();
    }
  }
  // Stores the complete result first and then starts the animation; face, score and rewards are
  // fixed before the first flip.
  void StartRoll(int32_t face, int64_t score, Value itemIds, Value itemNums) {
    face_ = face;
    score_ = score;
    items_ = itemIds;
    nums_ = itemNums;
    state_ = kRolling;
  }
  // One throw: a second press while the dice roll asks nothing.
  void Roll() {
    // Only the idle state sends the request. Nothing in this class returns to that state, so a
    // finished throw also blocks further requests from this instance.
    if (state_ == kIdle) CallNetwork("SendAllyPatrolDice");
  }
  void ShowResult() {
    auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(war::PopupAllyDiceReward, home::PopLayer(),
                                                            engine::Vector3{0, 0, kDiceRewardZ});
    CallOn(popup, "SetData", {Value(score_), items_, nums_});
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t state() const { return state_; }
  int32_t flips() const { return flips_; }
  // Returns the name of the sprite on show, such as "sz4", and an empty string if there is no
  // sprite.
  std::string face() const {
    auto* s = SpriteOf(gameObject(), "Face");
    return s ? std::string(s->spriteName()) : std::string();
  }

 private:
  // Inside this class kIdle is the state 0 and hides the animation name of the same spelling at
  // the top of the file.
  static constexpr int32_t kIdle = 0, kRolling = 1, kStopped = 2;
  void Face(int32_t n) { SetSprite(gameObject(), "Face", "sz" + std::to_string(n)); }
  int32_t state_ = kIdle, flips_ = 0, face_ = 1;
  double elapsed_ = 0, interval_ = aw::DiceInterval(0);
  int64_t score_ = 0;
  Value items_, nums_;
};

// ---- the quiz ----

class OneQuizOption : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::OneQuizOption;
  // The quiz sends these as the plain numbers 1 and 2 through SetLock, so the values must stay as
  // they are. Clicks get through only in kOpen.
  enum Lock : int32_t { kOpen = 0, kAnswered = 1, kClosed = 2 };
  // Slots count from 1, so slot 3 gets "C.". The letter belongs to the place on screen, not to the
  // answer, which is dealt to the slots at random.
  void SetIndex(int32_t slot, int64_t questionId) {
    static constexpr std::array<std::string_view, kOptionCount> kLetters{"A.", "B.", "C.", "D."};
    if (slot >= 1 && slot <= kOptionCount)
      Text(gameObject(), "Letter", std::string(kLetters[static_cast<size_t>(slot - 1)]));
    slot_ = slot;
    question_ = questionId;
  }
  // Makes the option ready for a new question: mark, colours and lock from the previous one are
  // undone together with the new text. The key identifies the answer independently of the slot.
  void SetText(const std::string& text, int64_t key) {
    Show(gameObject(), "Mark", false);
    SetLook(0);
    lock_ = kOpen;
    key_ = key;
    Literal(gameObject(), "Text", text);
  }
  // A click only selects; sending is the quiz's SubmitAnswer. The option colours itself, then
  // reports its slot through the patrol panel so that the quiz can uncolour the other three.
  void OnPanelClick() {
    if (lock_ == kClosed) return Tip(war::MSG_ALLY_QUIZ_OVER);
    if (lock_ == kAnswered) return Tip(war::MSG_ALLY_QUIZ_ANSWERED);
    SetLook(1);
    Show(gameObject(), "Mark", true);
    CallOn(Panel(war::PanelAllyPatrol), "PanelAllyPatrol.ForwardSelection", {Value(slot_)});
  }
  // 1 is the chosen look with the mark, 2 the right answer's green without it, and other values
  // give plain white.
  void SetLook(int32_t look) {
    const engine::render::Color& c = look == 1 ? kChosen : look == 2 ? kRight : kWhite;
    Tint(gameObject(), "Letter", c);
    Tint(gameObject(), "Text", c);
    Show(gameObject(), "Mark", look == 1);
  }
  // Locks the option in any case and marks it only if the slot is its own, so the quiz can send
  // the same slot to all four.
  void MarkIfCorrect(int32_t slot) {
    lock_ = kAnswered;
    if (slot == slot_) SetLook(1);
  }
  void SetLock(int32_t lock) { lock_ = lock; }
  int64_t key() const { return key_; }
  int32_t lock() const { return lock_; }

 private:
  int32_t slot_ = 0, lock_ = kOpen;
  int64_t question_ = 0, key_ = 0;
};

// Runs the questions by the clock. SetData builds a timed schedule, and each tick finds the
// current question, shows it when it changes and counts down to its end. Answers are dealt to
// random slots, so a player's choice is held as a slot but sent as the answer's key, and results
// come back as keys that SlotOf turns into slots. A result only stores the right slot; its colour
// appears when the countdown runs out.
class PanelAllyQuiz : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = war::PanelAllyQuiz;
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // A repeated call keeps the first schedule.
  void SetData(int64_t start, Value questionIds) {
    const std::vector<int64_t> ids = Int64List(questionIds);
    for (size_t k = 0; k < ids.size(); ++k) {
      const int32_t index = static_cast<int32_t>(k + 1);
      // Positions count from 1, so the first id becomes question 1. A position already scheduled
      // is not touched, while a longer list still adds its new positions.
      if (!records_.contains(index)) records_[index] = aw::QuestionTimes(start, index, static_cast<int32_t>(ids[k]));
    }
    active_ = true;
    // Shows the current question right away instead of waiting for the next tick.
    OnPanelTick(0);
  }
  void OnPanelTick(float) {
    if (!active_) return;
    auto* o = gameObject();
    std::vector<aw::QuizQuestion> schedule;
    // The map is ordered by position, so the schedule comes out in question order.
    for (const auto& [index, q] : records_) schedule.push_back(q);
    const int32_t current = aw::CurrentQuestion(schedule, Now());
    // A value below 1 means no question is running; the last one shown then stays and its
    // countdown is finished below.
    if (current >= 1 && current != shown_) {
      shown_ = current;
      Text(o, "Number", Formatted(war::MSG_ALLY_QUIZ_NUMBER, {std::to_string(current)}));
      ShowQuestion(records_[current].id);
      return;
    }
    if (shown_ < 1) return;
    // With an end time of 1020, a tick at 1015 shows "5", one at 1020 shows "0", and from 1021 on
    // the countdown is over.
    const int64_t left = records_[shown_].eTime - Now();
    if (left >= 0) {
      Show(o, "Countdown", true);
      Text(o, "Countdown/Seconds", std::to_string(left));
      countdownShown_ = true;
      return;
    }
    Text(o, "Countdown/Seconds", "0");
    // The flag lets the reveal happen once per countdown. It is set only when a countdown was
    // really shown, so a question first seen after its end reveals nothing.
    if (countdownShown_) {
      countdownShown_ = false;
      RevealAnswer();
    }
    Show(o, "Countdown", false);
  }
  // Sets up one question. The options are created at the first question and reused. Old slots,
  // choice and reveal are cleared before the answers are dealt, and open_ is set last, when the
  // question is complete.
  void ShowQuestion(int32_t id) {
    auto* o = gameObject();
    question_ = id;
    for (int32_t slot = 1; slot <= kOptionCount; ++slot) {
      auto& option = options_[static_cast<size_t>(slot - 1)];
      if (!option.Get())
        if (auto* at = Root(o, "Option" + std::to_string(slot)))
          option = engine::Handle<ui::QoScirptBehaviour>(ui::QoScirptBehaviour::NewInstance(war::OneQuizOption, at));
      CallOn(option.Get(), "OneQuizOption.SetIndex", {Value(slot), Value(id)});
    }
    slotKeys_.clear();
    chosen_ = 0;
    revealed_ = 0;
    const std::string row = std::to_string(id);
    Literal(o, "Question",
            ui::GlobalStore().GetCsvString(war::ST_AllyHuoDongAnswer, row, "quest") + Msg(war::MSG_ALLY_QUIZ_SUFFIX));
    FillAnswers(id);
    for (int32_t slot = 1; slot <= kOptionCount; ++slot) {
      // Stays 0 when there are fewer answers than slots; that option then gets an empty text.
      int64_t key = 0;
      const std::string text = TakeRandomAnswer(slot, key);
      CallOn(options_[static_cast<size_t>(slot - 1)].Get(), "OneQuizOption.SetText", {Value(text), Value(key)});
    }
    CallOn(Panel(war::PanelAllyPatrol), "PanelAllyPatrol.ShowNextQuestionHint");
    Tint(o, "Submit", kWhite);
    open_ = true;
  }
  // Sends the answer's key, not the slot, because the slots differ with each deal: slot 3 may well
  // hold key 1. Submission stays open until ShowAnswerResult closes it.
  void SubmitAnswer() {
    if (!open_) return Tip(war::MSG_ALLY_QUIZ_OVER);
    if (chosen_ == 0) return Tip(war::MSG_ALLY_QUIZ_CHOOSE);
    if (chosen_ < 0) return Tip(war::MSG_ALLY_QUIZ_WRONG);
    const auto key = slotKeys_.find(chosen_);
    CallNetwork("SendAllyQuizAnswer", {Value(int64_t{question_}), Value(key != slotKeys_.end() ? key->second : 0)});
  }
  // The clicked option has already coloured itself, so only the others are reset.
  void SelectOption(int32_t slot) {
    for (int32_t s = 1; s <= kOptionCount; ++s)
      if (s != slot) CallOn(options_[static_cast<size_t>(s - 1)].Get(), "OneQuizOption.SetLook", {Value(0)});
    chosen_ = slot;
  }
  // Only 0 and 1 give a message, but any result closes the question: the submit button turns black
  // and the options are locked as answered. The right slot is remembered here and not coloured
  // yet, so it does not show before the countdown ends.
  void ShowAnswerResult(int32_t ok, int64_t, int64_t answer, int64_t score) {
    if (ok == 0) Tip(war::MSG_ALLY_QUIZ_WRONG);
    if (ok == 1)
      if (auto& tips = home::HomeServices::Instance().tips)
        tips(Formatted(war::MSG_ALLY_QUIZ_RIGHT, {std::to_string(score)}));
    revealed_ = SlotOf(answer);
    open_ = false;
    Tint(gameObject(), "Submit", kBlack);
    for (auto& option : options_) CallOn(option.Get(), "OneQuizOption.SetLock", {Value(1)});
  }
  void RevealAnswer() {
    // revealed_ is 0 while no result has come or its key is in no slot. The array index below
    // would then be out of range.
    if (revealed_ < 1) return;
    CallOn(options_[static_cast<size_t>(revealed_ - 1)].Get(), "OneQuizOption.SetLook", {Value(2)});
    for (auto& option : options_) CallOn(option.Get(), "OneQuizOption.SetLock", {Value(2)});
  }
  // A saying for another question is ignored, as is an answer key that was not dealt here.
  // Otherwise the key's slot is marked and all options are locked.
  void ShowSaying(int64_t id, int64_t answer) {
    if (id != question_) return;
    const int32_t slot = SlotOf(answer);
    if (slot < 1) return;
    for (auto& option : options_) CallOn(option.Get(), "OneQuizOption.MarkIfCorrect", {Value(slot)});
  }
  int32_t shown() const { return shown_; }
  int32_t question() const { return question_; }
  int32_t chosen() const { return chosen_; }
  int32_t revealed() const { return revealed_; }
  bool open() const { return open_; }
  int64_t slotKey(int32_t slot) const {
    auto it = slotKeys_.find(slot);
    return it != slotKeys_.end() ? it->second : 0;
  }

 private:
  // The alliance as the generated questions see it: its record and member group of the global store.
  static aw::QuizAlliance Alliance() {
    aw::QuizAlliance view;
    auto& g = ui::GlobalStore();
    if (auto* a = net::AsRecord(g.GetObject(store::AllyView, Value()))) {
      view.level = a->GetInt(field::LV, 1);
      view.leaderName = a->GetString(field::leaderName, "");
    }
    if (auto* members = net::AsGroup(g.GetObject(store::AllyViewMembers, Value())))
      for (const auto& m : members->mDatas) {
        if (!m) continue;
        const int64_t id = m->GetInt64(field::memberPlayerId, 0);
        if (view.leaderId == 0 && m->GetInt(field::position, -1) == ally::kLeader) view.leaderId = id;
        view.members.push_back({id, m->GetString(field::name, "")});
      }
    return view;
  }
  // Collects the table's columns A to D and lets the rules turn them, with the alliance's data,
  // into keyed answers. Should a key occur twice, emplace keeps the first text.
  void FillAnswers(int32_t id) {
    answers_.clear();
    const std::string row = std::to_string(id);
    std::array<std::string, kOptionCount> columns;
    static constexpr std::array<std::string_view, kOptionCount> kColumns{"A", "B", "C", "D"};
    for (size_t k = 0; k < columns.size(); ++k)
      columns[k] = ui::GlobalStore().GetCsvString(war::ST_AllyHuoDongAnswer, row, kColumns[k]);
    for (const auto& [key, text] : aw::QuizAnswers(id, columns, Alliance())) answers_.emplace(key, text);
  }
  // Draws an answer and removes it, so no answer fills two slots. With keys 1 to 4, drawing
  // position 2 gives key 3; keys 1, 2 and 4 remain, and position 2 now gives key 4. An empty pool
  // leaves key untouched and records no slot.
  std::string TakeRandomAnswer(int32_t slot, int64_t& key) {
    if (answers_.empty()) return {};
    const int32_t n = app::Global::RandomRange(0, static_cast<int32_t>(answers_.size()));
    auto it = std::next(answers_.begin(), n);
    key = it->first;
    slotKeys_[slot] = key;
    // Copied before the erase, which ends the life of the element the iterator points to.
    std::string text = it->second;
    answers_.erase(it);
    return text;
  }
  // The reverse of slotKeys_. 0 means not found, which works because slots begin at 1.
  int32_t SlotOf(int64_t answer) const {
    for (int32_t slot = 1; slot <= kOptionCount; ++slot)
      if (auto it = slotKeys_.find(slot); it != slotKeys_.end() && it->second == answer) return slot;
    return 0;
  }

  std::map<int32_t, aw::QuizQuestion> records_;
  std::array<engine::Handle<ui::QoScirptBehaviour>, kOptionCount> options_;
  // The answers not dealt yet; ShowQuestion refills it and TakeRandomAnswer empties it.
  std::map<int64_t, std::string> answers_;
  std::map<int32_t, int64_t> slotKeys_;
  // shown_ is the position in the schedule, question_ the question's id in the table, and chosen_
  // and revealed_ are slots from 1 to 4, with 0 for none.
  int32_t shown_ = 0, question_ = 0, chosen_ = 0, revealed_ = 0;
  bool open_ = false, active_ = false, countdownShown_ = false;
};

// Binds the methods to the names used by CallOn, delayed calls and message boxes. Those names are
// plain strings, so renaming a method or dropping a binding still compiles and must be matched at
// the places that call it. Where a method has a short and a qualified name, both lead to the same
// function.
void RegisterAlliancePatrolPanels() {
  using engine::binding::ClassBinding;
  using E = OneAllyPatrolEntry;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("SetData", &E::SetData)
      .Method("OneAllyPatrolEntry.SetData", &E::SetData)
      .Method("Refresh", &E::Refresh)
      .Method("OneAllyPatrolEntry.Refresh", &E::Refresh)
      .Method("SetSelected", &E::SetSelected)
      .Method("OneAllyPatrolEntry.SetSelected", &E::SetSelected)
      .Method("OnPanelClick", &E::OnPanelClick)
      .Method("route", &E::route);
  using R = PanelAllyPatrolRoutes;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("OnPanelShow", &R::OnPanelShow)
      .Method("SelectRoute", &R::SelectRoute)
      .Method("PanelAllyPatrolRoutes.SelectRoute", &R::SelectRoute)
      .Method("PanelAllyPatrolRoutes.Confirm", &R::Confirm)
      .Method("Close", &R::Close)
      .Method("selected", &R::selected);
  using I = PopupAllyPatrolInfo;
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(I::kClassName)))
      .Method("OnPanelInit", &I::OnPanelInit)
      .Method("Close", &I::Close);
  using A = OneAllyEventAvatar;
  ClassBinding<A>(ui::RegisterNativePanel<A>(std::string(A::kClassName)))
      .Method("SetData", &A::SetData)
      .Method("OneAllyEventAvatar.SetData", &A::SetData)
      .Method("OneAllyEventAvatar.BuildModel", &A::BuildModel)
      .Method("OneAllyEventAvatar.ShowTip", &A::ShowTip)
      .Method("OneAllyEventAvatar.HideTips", &A::HideTips)
      .Method("side", &A::side);
  using P = PanelAllyPatrol;
  // PlaceNextMember, ClosePanel and EndPatrol are reached by name from the delayed calls and boxes
  // of the panel itself, so their bindings are part of its own flow.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("PanelAllyPatrol.SetData", &P::SetData)
      .Method("PanelAllyPatrol.RefreshPatrolState", &P::RefreshPatrolState)
      .Method("PanelAllyPatrol.PlaceNextMember", &P::PlaceNextMember)
      .Method("PanelAllyPatrol.SetCurrentPatrol", &P::SetCurrentPatrol)
      .Method("PanelAllyPatrol.SetPatrolProgress", &P::SetPatrolProgress)
      .Method("PanelAllyPatrol.ForwardAnswerResult", &P::ForwardAnswerResult)
      .Method("PanelAllyPatrol.ForwardSaying", &P::ForwardSaying)
      .Method("PanelAllyPatrol.ForwardSelection", &P::ForwardSelection)
      .Method("PanelAllyPatrol.ShowNextQuestionHint", &P::ShowNextQuestionHint)
      .Method("PanelAllyPatrol.Cheer", &P::Cheer)
      .Method("PanelAllyPatrol.RollDice", &P::RollDice)
      .Method("PanelAllyPatrol.ShowSidePanel", &P::ShowSidePanel)
      .Method("PanelAllyPatrol.HideSidePanel", &P::HideSidePanel)
      .Method("PanelAllyPatrol.OpenInfo", &P::OpenInfo)
      .Method("PanelAllyPatrol.OpenChat", &P::OpenChat)
      .Method("PanelAllyPatrol.AskClose", &P::AskClose)
      .Method("PanelAllyPatrol.ClosePanel", &P::ClosePanel)
      .Method("PanelAllyPatrol.EndPatrol", &P::EndPatrol)
      .Method("PanelAllyPatrol.CloseQuizBlock", &P::CloseQuizBlock)
      .Method("state", &P::state)
      .Method("progress", &P::progress)
      .Method("score", &P::score)
      .Method("figureCount", &P::figureCount);
  using W = PopupAllyDiceReward;
  ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(W::kClassName)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("SetData", &W::SetData)
      .Method("Close", &W::Close);
  using D = OneDiceRoll;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(D::kClassName)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("OnPanelTick", &D::OnPanelTick)
      .Method("OneDiceRoll.StartRoll", &D::StartRoll)
      .Method("OneDiceRoll.Roll", &D::Roll)
      .Method("OneDiceRoll.ShowResult", &D::ShowResult)
      .Method("Close", &D::Close)
      .Method("state", &D::state)
      .Method("flips", &D::flips)
      .Method("face", &D::face);
  using O = OneQuizOption;
  ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(O::kClassName)))
      .Method("OneQuizOption.SetIndex", &O::SetIndex)
      .Method("OneQuizOption.SetText", &O::SetText)
      .Method("OneQuizOption.SetLook", &O::SetLook)
      .Method("OneQuizOption.MarkIfCorrect", &O::MarkIfCorrect)
      .Method("OneQuizOption.SetLock", &O::SetLock)
      .Method("OnPanelClick", &O::OnPanelClick)
      .Method("key", &O::key)
      .Method("lock", &O::lock);
  using Q = PanelAllyQuiz;
  // SetData is bound only under its qualified name here, which is the one the patrol panel uses.
  ClassBinding<Q>(ui::RegisterNativePanel<Q>(std::string(Q::kClassName)))
      .Method("OnPanelInit", &Q::OnPanelInit)
      .Method("OnPanelTick", &Q::OnPanelTick)
      .Method("PanelAllyQuiz.SetData", &Q::SetData)
      .Method("PanelAllyQuiz.ShowQuestion", &Q::ShowQuestion)
      .Method("PanelAllyQuiz.ShowAnswerResult", &Q::ShowAnswerResult)
      .Method("PanelAllyQuiz.ShowSaying", &Q::ShowSaying)
      .Method("PanelAllyQuiz.SelectOption", &Q::SelectOption)
      .Method("PanelAllyQuiz.SubmitAnswer", &Q::SubmitAnswer)
      .Method("PanelAllyQuiz.RevealAnswer", &Q::RevealAnswer)
      .Method("shown", &Q::shown)
      .Method("question", &Q::question)
      .Method("chosen", &Q::chosen)
      .Method("revealed", &Q::revealed)
      .Method("open", &Q::open)
      .Method("slotKey", &Q::slotKey);
}

}  // namespace game::alliance
