// The king's tournament's home screen: PanelKingTournamentEntry (phase title and countdown, the last champion, the
// overview and round views, the bet popup, shop and rules), the overview TourneyOverviewView with its five stage
// rows PanelKingTournamentStatus (entrance text, state word or sprite, progress bar, bets and round buttons).
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/TextFormat.h"
#include "game/protocol/TourneyProtocol.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/rules/AccountKeys.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::pvp {

using core::Value;

namespace {

// Draws the tournament home screen from one number, the phase in the stored server record, and
// from the countdowns kept beside it. Free functions turn that phase into a title, a countdown
// key, a stage look and a bar fill, and the panels apply the results to their widgets. The entry
// panel reads the phase on Refresh and passes refreshes to its child views; the overview builds
// its stage rows once and then hands each row its stage and the current phase. Panels reach one
// another by member name, so the registration at the end must list what those calls use.
constexpr std::string_view kEntry = "PanelKingTournamentEntry", kStatus = "PanelKingTournamentStatus",
                           kOverview = "TourneyOverviewView", kRoundView = "TourneyRoundView",
                           kBetPopup = "PopupTournamentBet", kBetPanel = "PanelTourneyBet",
                           kFormation = key::PanelFormation, kRefreshShop = "PanelRefreshShop",
                           kRules = "PanelStaticPopup4", kInfoCard = "PopupInfoCard", kFighter = "OneTourneyFighter";
// Entry widgets.
constexpr std::string_view kTitle = "Title", kCountdown = "Countdown", kBackground = "Background",
                           kChampion = "Champion", kNoChampion = "NoChampion", kChampionName = "Champion/Name",
                           kChampionLevel = "Champion/Level", kChampionAlliance = "Champion/Alliance",
                           kChampionHead = "Champion/Head", kVipTens = "Champion/Vip/Tens",
                           kVipUnits = "Champion/Vip/Units";
// The index is the mode number of ShowView: 0 and 1 are the two views that replace each other, 2
// is the popup laid over them.
constexpr std::string_view kViews[3] = {"Overview", "RoundView", "BetPopup"};
// Status row widgets.
constexpr std::string_view kEntrance = "Entrance", kStateWord = "StateWord", kStateSprite = "StateSprite",
                           kBar = "Bar/Fill", kOverGroup = "OverGroup", kAction = "Action";
constexpr std::string_view kChapterFolder = "ChapterImg", kChapterPicture = "ChapterRuKouBg.png";
// MSG_WANGZHEDAHUI_RUKOU_INFO is only a prefix: the status row appends its stage number, so five
// texts with the endings 0 to 4 must exist.
constexpr std::string_view MSG_TOURNEY_LEVEL = "MSG_TOURNEY_LEVEL", MSG_TOURNEY_ALLIANCE = "MSG_TOURNEY_ALLIANCE",
                           MSG_TOURNEY_SHOP_LEVEL = "MSG_TOURNEY_SHOP_LEVEL",
                           MSG_TOURNEY_STATE_BETS = "MSG_TOURNEY_STATE_BETS",
                           MSG_TOURNEY_STATE_FIGHTS = "MSG_TOURNEY_STATE_FIGHTS",
                           MSG_WANGZHEDAHUI_RUKOU_INFO = "MSG_WANGZHEDAHUI_RUKOU_INFO";
// kShopLevel is the lowest account level that may open the shop; kTourneyShop is the id stored for
// the shop panel to open with.
constexpr int32_t kShopLevel = 13, kTourneyShop = 8;
// One qualifying row, stage 0, and four knockout rows, stages 1 to 4. The phase formulas below
// hold for exactly these, so raising the count alone would not give a working extra row.
constexpr int32_t kStages = 5;

// Gives null until the global record has been stored; Phase and SecondsLeft then both fall back to
// 0.
net::DynNetObject* ServerRecord() {
  return net::AsRecord(ui::GlobalStore().GetObject(protocol::store::GlobalRecord, Value()));
}
int32_t Phase() {
  auto* g = ServerRecord();
  return g ? g->GetInt(protocol::field::tourneyState, 0) : 0;
}
// Seconds left of a phase's countdown (0 when missing or past).
int32_t SecondsLeft(std::string_view key) {
  auto* g = ServerRecord();
  return g ? g->GetMapTimeLeft("tourneyPhaseTimes", key, 0) : 0;
}
std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
// Reports a panel name to the main city panel and does nothing when that panel can't be found, so
// a caller that needs the message delivered shows the city first.
void MainCityTell(std::string_view panel) {
  if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
    city->MemberCall("SetData", std::vector<Value>{Value(std::string(panel))});
}

}  // namespace

// Returns message keys, not finished text. A round other than 0 tells the caller that both
// messages take the round number as their argument; an empty title means that this phase has no
// text of its own, as for 0, 4, 9 and 14.
TourneyPhaseText TourneyPhaseTitle(int32_t phase) {
  // Builds the pair of keys that carry the number itself, such as MSG_TOURNEY_TITLE_8 and
  // MSG_TOURNEY_PREFIX_8, with round 0 because nothing is to be filled in.
  const auto own = [](int32_t key) {
    return TourneyPhaseText{"MSG_TOURNEY_TITLE_" + std::to_string(key), "MSG_TOURNEY_PREFIX_" + std::to_string(key), 0};
  };
  switch (phase) {
    case 1:
    case 3:
    case 8:
    case 13:
    case 18:
      return own(phase);
    case 5:
    case 6:
    case 10:
    case 11:
    case 15:
    case 16:
    case 20:
    case 21:
      // Both phases of a pair share the text of the multiple of five: 10 and 11 give 10 - 0 and 11
      // - 1, so both use the keys ending in 10.
      return own(phase - phase % 5);
    case 2:
    case 7:
    case 12:
    case 17:
      // These phases lie five apart, and the formula numbers them from one: 2 gives 5 / 5 = 1, 7
      // gives 2, 12 gives 3 and 17 gives 4.
      return {"MSG_TOURNEY_TITLE_ROUND", "MSG_TOURNEY_PREFIX_ROUND", (phase + 3) / 5};
    case 19:
      return {"MSG_TOURNEY_TITLE_OVER", "", 0};
    case 255:
      return {"MSG_TOURNEY_TITLE_CLOSED", "", 0};
    default:
      // 255 has its own case above and so never reaches this test, which would otherwise show it
      // as over instead of closed.
      if (phase >= 22) return {"MSG_TOURNEY_TITLE_OVER", "", 0};
      return {};
  }
}

// The second phase of a pair runs on the countdown of the first, so 6 reads "5" and 21 reads "20".
// The lower bound keeps phase 1 out, since 1 % 5 is also 1 and would turn its key into "0".
std::string TourneyCountdownKey(int32_t phase) {
  if (phase >= 5 && phase <= 21 && (phase % 5 == 0 || phase % 5 == 1)) return std::to_string(phase - phase % 5);
  return std::to_string(phase);
}

// Maps a row and the phase to a look. Knockout stage n has its first word in phase 5n - 2 and its
// second in 5n and 5n + 1; for stage 2 that is 8, then 10 and 11. The exact phases are tested
// first because the ranges below also span them.
TourneyStageLook TourneyStageState(int32_t stage, int32_t phase) {
  if (stage == 0) return phase == 1 ? TourneyStageLook::Qualifying : TourneyStageLook::QualifyingOver;
  if (stage >= 1 && stage <= 4) {
    if (phase == 5 * stage - 2) return TourneyStageLook::FirstWord;
    if (phase == 5 * stage || phase == 5 * stage + 1) return TourneyStageLook::SecondWord;
  }
  // A knockout stage stays closed until the block of the stage before it has ended. Stage 3, for
  // example, is not open through phase 11 and leaves this state at 12.
  const bool notOpen = phase <= 1 || (phase >= 2 && phase <= 6 && stage >= 2) ||
                       (phase >= 7 && phase <= 11 && stage >= 3) || (phase >= 12 && phase <= 16 && stage == 4);
  if (notOpen) return TourneyStageLook::NotOpen;
  const bool over = (stage == 1 && phase >= 7) || (stage == 2 && phase >= 12) || (stage == 3 && phase >= 17) ||
                    (stage == 4 && phase >= 22);
  // What remains are the gaps around a stage's first word: phases 2 and 4 for stage 1, 7 and 9 for
  // stage 2, 12 and 14 for stage 3, 17 and 19 for stage 4.
  return over ? TourneyStageLook::Over : TourneyStageLook::Unchanged;
}

// The share of the stage's running countdown that has passed, from 0 to 1. The clock is passed in
// as a function, so the calculation itself does not depend on the global store.
float TourneyStageFill(int32_t stage, int32_t phase, const std::function<int32_t(std::string_view)>& secondsLeft) {
  std::string key;
  if (stage == 0) {
    // The qualifying row reads this countdown whatever the phase is; once it has run out, the row
    // stays full through the test for left below 1.
    key = "1";
  } else if (stage >= 1 && stage <= 4) {
    // The same phases that give a stage its words in TourneyStageState also give it a moving bar,
    // so the two functions must be changed together.
    if (phase == 5 * stage || phase == 5 * stage + 1)
      key = std::to_string(5 * stage);
    else if (phase == 5 * stage - 2)
      key = std::to_string(5 * stage - 2);
    else
      return phase > 5 * stage + 1 ? 1.0f : 0.0f;
  } else {
    return 1.0f;
  }
  const int32_t left = secondsLeft(key);
  // A missing countdown also reads 0 and therefore shows a full bar, not an empty one.
  if (left < 1) return 1.0f;
  // Qualifying is measured against 75600 seconds, which is 21 hours. With 18900 left the bar
  // stands at 56700 / 75600 = 0.75; with more than the full span left it stays at 0 instead of
  // going negative.
  if (stage == 0) return left <= 75599 ? static_cast<float>(75600 - left) / 75600.0f : 0.0f;
  // Knockout phases are measured against ten minutes: 150 seconds left gives 450 / 600 = 0.75, and
  // 600 or more gives 0.
  return left < 600 ? static_cast<float>(600 - left) / 600.0f : 0.0f;
}

// ---- one stage row ----

class PanelKingTournamentStatus : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kStatus;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // The stage has to be stored before ShowState, which builds the entrance text and picks the look
  // from it. The closing tick sets the bar at once, so a row does not wait for its next tick to
  // show the right fill.
  void SetData(int32_t stage, int32_t phase) {
    stage_ = stage;
    phase_ = phase;
    if (auto* o = gameObject()) o->SetName("OneTourneyStage" + std::to_string(stage));
    ShowState(phase);
    OnPanelTick();
  }
  // Keeps the phase as well, because OnPanelTick works out the fill from the stored value and gets
  // no arguments.
  void ShowState(int32_t phase) {
    phase_ = phase;
    const PanelWidgets w{gameObject()};
    w.Text(kEntrance, Msg(std::string(MSG_WANGZHEDAHUI_RUKOU_INFO) + std::to_string(stage_)));
    // The size is fitted after the name is set, so that it follows the sprite just chosen and not
    // the one shown before.
    auto spriteTo = [&](std::string_view name) {
      w.SpriteName(kStateSprite, std::string(name));
      if (auto* s = w.Get<engine::ui::UISprite>(kStateSprite)) s->MakePixelPerfect();
      w.Show(kStateSprite, true);
    };
    switch (TourneyStageState(stage_, phase)) {
      case TourneyStageLook::Qualifying:
        w.Show(kOverGroup, true);
        w.Show(kStateWord, false);
        w.Show(kAction, true);
        w.Show(kStateSprite, false);
        break;
      case TourneyStageLook::QualifyingOver:
        w.Show(kOverGroup, true);
        w.Show(kStateWord, false);
        w.Show(kAction, false);
        spriteTo("over");
        break;
      case TourneyStageLook::FirstWord:
      case TourneyStageLook::SecondWord:
        w.Text(kStateWord,
               Msg(TourneyStageState(stage_, phase) == TourneyStageLook::FirstWord ? MSG_TOURNEY_STATE_BETS
                                                                                   : MSG_TOURNEY_STATE_FIGHTS));
        w.Show(kStateWord, true);
        w.Show(kAction, true);
        w.Show(kStateSprite, false);
        break;
      case TourneyStageLook::NotOpen:
        w.Show(kStateWord, false);
        w.Show(kAction, false);
        spriteTo("notopen");
        break;
      case TourneyStageLook::Over:
        w.Show(kStateWord, false);
        w.Show(kAction, false);
        w.Show(kOverGroup, true);
        spriteTo("over");
        break;
      // The state sprite is left as the previous look had it; only the word and the action button
      // are hidden.
      case TourneyStageLook::Unchanged:
        w.Show(kStateWord, false);
        w.Show(kAction, false);
        break;
    }
  }
  // Recomputes the fill from the server countdown on each call instead of counting down itself, so
  // missed ticks cause no drift.
  void OnPanelTick() {
    const PanelWidgets w{gameObject()};
    if (auto* bar = w.Get<engine::ui::UISprite>(kBar))
      bar->SetFillAmount(TourneyStageFill(stage_, phase_, SecondsLeft));
  }
  // The qualifying row has no bets panel and sends a request for the player's own group instead.
  // The other rows show the panel first, because the lookup that follows must find it to pass on
  // the stage.
  void OnOpenBets() {
    if (stage_ == 0) return CallNetwork("RequestTourneyMyGroup", {});
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kBetPanel, home::MainLayer(), engine::Vector3{0, 0, -1000});
    if (auto* bets = ui::QoScirptBehaviour::FindHotUpdatePanel(kBetPanel))
      bets->MemberCall("ShowStageWinners", std::vector<Value>{Value(stage_)});
  }
  // Knockout rows switch the home screen to its round view with their stage as the round. The
  // zeros and the empty name only fill the parameters that ShowView uses for the bet popup.
  void OnOpenRound() {
    if (stage_ >= 1 && stage_ <= 4) {
      if (auto* entry = ui::QoScirptBehaviour::FindHotUpdatePanel(kEntry))
        entry->MemberCall("ShowView",
                          std::vector<Value>{Value(1), Value(stage_), Value(0), Value(0), Value(std::string())});
      return;
    }
    if (stage_ != 0) return;
    // The tournament's line-up: the formation menu fights the qualifying round with it.
    ui::GlobalStore().SetInt(protocol::pvp::pendingTeamBattleFlag, 1);
    // Both values are stored before the formation panel is shown, so they are already in place
    // when it opens.
    ui::GlobalStore().SetInt(protocol::pvp::pendingTeamBattleType, 7);
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kFormation, home::MainLayer(), engine::Vector3{0, 0, -1000});
    ui::QoScirptBehaviour::ShowHotUpdatePanel(key::MainCityPanel, home::MainLayer(), engine::Vector3{0, 0, -5});
    MainCityTell(kFormation);
  }
  int32_t stage() const { return stage_; }

 private:
  int32_t stage_ = 0, phase_ = 0;
};

// ---- the overview: the five stage rows ----

class TourneyOverviewView : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kOverview;

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Takes a number because ShowView passes one to whichever view it opens; the overview has no use
  // for it and reads the phase itself.
  void SetData(int32_t) { Refresh(); }
  // Can be called repeatedly: the rows are created on the first call that finds the grid, 92 units
  // apart, which puts stage 4 at y = -368. Later calls only send new data.
  void Refresh() {
    const PanelWidgets w{gameObject()};
    auto* grid = w.At("Rows");
    if (!grid) return;
    const int32_t phase = Phase();
    if (rows_.empty())
      for (int32_t stage = 0; stage < kStages; ++stage)
        if (auto* row = ui::QoScirptBehaviour::NewInstance(kStatus, grid, engine::Vector3{0, -92.0f * stage, -5}))
          rows_.push_back(row->gameObject() ? engine::Handle<engine::GameObject>(row->gameObject())
                                            : engine::Handle<engine::GameObject>());
    // The position in rows_ is the stage number. That is why an instance without a game object is
    // still stored, as an empty handle, and is skipped here.
    for (size_t i = 0; i < rows_.size(); ++i)
      if (auto* row = rows_[i].Get())
        if (auto* b = row->GetComponent<ui::QoScirptBehaviour>())
          b->MemberCall("SetData", std::vector<Value>{Value(static_cast<int32_t>(i)), Value(phase)});
  }
  // The podium: the last tournament's first three as figures, each in the slot its record names; a place
  // without a record leaves its slot empty.
  void ShowWinnersDone() {
    const PanelWidgets w{gameObject()};
    auto* podium = w.At("Podium");
    if (!podium) return;
    auto& ask = home::HomeServices::Instance().askNetwork;
    // Places count from 0 here but from 1 in the record keys, so place 0 asks for the key ending
    // in 1. With no network service set, each place counts as having no record.
    for (size_t place = 0; place < kPodiumPlaces; ++place) {
      const Value record =
          ask ? ask("GetTourneyObject", {Value(std::string(protocol::tourney::pastWinner) + std::to_string(place + 1))})
              : Value();
      // A figure is created only while its slot holds no live object, so repeated calls reuse the
      // existing ones.
      if (!podium_[place].Get())
        if (auto* fighter = ui::QoScirptBehaviour::NewInstance(kFighter, podium,
                                                               engine::Vector3{kPodiumX[place], kPodiumY[place], 0}))
          podium_[place] = engine::Handle<engine::GameObject>(fighter->gameObject());
      auto* slot = podium_[place].Get();
      if (!slot) continue;
      // A figure without a record is hidden, not destroyed, and can come back when a later call
      // finds one. The data is sent in both cases, so a hidden figure does not keep its former
      // winner.
      slot->SetActive(net::AsRecord(record) != nullptr);
      if (auto* b = slot->GetComponent<ui::QoScirptBehaviour>()) b->MemberCall("SetData", std::vector<Value>{record});
    }
  }
  int32_t rowCount() const { return static_cast<int32_t>(rows_.size()); }
  // Counts figures by their own active flag, so the result does not change when the whole overview
  // is hidden.
  int32_t podiumCount() const {
    int32_t n = 0;
    for (const auto& slot : podium_) n += slot.Get() && slot.Get()->activeSelf();
    return n;
  }

 private:
  static constexpr size_t kPodiumPlaces = 3;
  // The champion in the middle and raised, the runner-up on its left facing it, the third on its right.
  static constexpr float kPodiumX[kPodiumPlaces] = {0, -108, 108}, kPodiumY[kPodiumPlaces] = {14, 0, 0};
  std::vector<engine::Handle<engine::GameObject>> rows_;
  std::array<engine::Handle<engine::GameObject>, kPodiumPlaces> podium_;
};

// ---- the home screen ----

class PanelKingTournamentEntry : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = kEntry;

  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    const PanelWidgets w{gameObject()};
    if (auto* background = w.Get<engine::ui::UITexture>(kBackground))
      boot::QoResourceManager::LoadImage(kChapterFolder, kChapterPicture, background);
    ShowLastWinner();
  }
  // Refresh comes first because it loads the phase and the prefix that the tick needs to write the
  // countdown.
  void OnPanelShow() {
    Refresh();
    OnPanelTick();
  }
  void OnPanelHide() { CallNetwork("RequestTourneyLeave", {}); }
  // Updates the title at once and asks the overview and round views to refresh half a second
  // later. The bet popup is left out and keeps what ShowView gave it.
  void Refresh() {
    ShowPhaseText();
    const PanelWidgets w{gameObject()};
    for (size_t i = 0; i < 2; ++i)
      if (auto* view = w.At(kViews[i]))
        if (auto* b = view->GetComponent<ui::QoScirptBehaviour>()) b->MemberCallDelayed("Refresh", {}, 0.5f);
  }
  void ShowPhaseText() {
    // Stored before the early return, so the countdown follows the new phase even when that phase
    // has no title and the old one stays on screen.
    phase_ = Phase();
    const TourneyPhaseText text = TourneyPhaseTitle(phase_);
    if (text.title.empty()) return;
    const std::vector<std::string> round{std::to_string(text.round)};
    const PanelWidgets w{gameObject()};
    w.Text(kTitle, text.round ? protocol::FormatMsg(Msg(text.title), round) : Msg(text.title));
    // The prefix is kept for the ticks to come. A phase without one, such as 19, leaves the former
    // prefix in place.
    if (!text.prefix.empty()) prefix_ = text.round ? protocol::FormatMsg(Msg(text.prefix), round) : Msg(text.prefix);
  }
  void OnPanelTick() {
    const PanelWidgets w{gameObject()};
    // The phases after the last fight, and 255 for closed, have no countdown to show.
    if (phase_ >= 22) return w.Show(kCountdown, false);
    const int32_t left = SecondsLeft(TourneyCountdownKey(phase_));
    // A countdown that is past or missing leaves the label as it was, instead of writing a zero
    // time.
    if (left < 1) return;
    // The bracketed codes are label markup: the first colours the time, the last ends the colour,
    // so the prefix keeps the label's own.
    w.Text(kCountdown, prefix_ + "[FFAA00]" + app::Global::FormatHms(left) + "[-]");
    w.Show(kCountdown, true);
  }
  // Modes 0 and 1 swap the two views and use only the first number. Other modes open the bet popup
  // on top, without hiding the view beneath, and pass on all the values. In both cases the target
  // is shown before it gets its data.
  void ShowView(int32_t mode, int32_t a, int32_t b, int32_t c, std::string name) {
    mode_ = mode;
    const PanelWidgets w{gameObject()};
    if (mode == 0 || mode == 1) {
      w.Show(kViews[mode], true);
      // With only two views, 1 - mode is the index of the other one.
      w.Show(kViews[1 - mode], false);
      if (auto* view = w.At(kViews[mode]))
        if (auto* s = view->GetComponent<ui::QoScirptBehaviour>())
          s->MemberCall("SetData", std::vector<Value>{Value(a)});
      return;
    }
    w.Show(kViews[2], true);
    if (auto* popup = w.At(kViews[2]))
      if (auto* s = popup->GetComponent<ui::QoScirptBehaviour>())
        s->MemberCall("SetData", std::vector<Value>{Value(a), Value(b), Value(c), Value(std::move(name))});
  }
  void SetRound(int32_t round) { CallActiveView(1, "SetData", {Value(round)}); }
  // Goes through the delayed call with a delay of 0, unlike CallActiveView, which calls the member
  // directly.
  void RefreshRoundView() {
    const PanelWidgets w{gameObject()};
    auto* view = w.At(kViews[1]);
    if (view && view->activeInHierarchy())
      if (auto* s = view->GetComponent<ui::QoScirptBehaviour>()) s->MemberCallDelayed("Refresh", {}, 0);
  }
  // Closes the popup first, then refreshes the round view beneath it if that is on screen.
  void OnBetPlaced() {
    PanelWidgets{gameObject()}.Show(kViews[2], false);
    CallActiveView(1, "Refresh", {});
  }
  void OnAccountChanged() { CallActiveView(1, "OnAccountChanged", {}); }
  void ReturnToFirstView() {
    const PanelWidgets w{gameObject()};
    w.Show(kViews[0], true);
    w.Show(kViews[1], false);
    Refresh();
  }
  // Fills the champion block from the record of place 1 and then lets the overview rebuild its
  // podium, so both change together. Without a record the name, level and uid keep their former
  // values, but the block is hidden.
  void ShowLastWinner() {
    const PanelWidgets w{gameObject()};
    Value stored = Winner();
    auto* r = net::AsRecord(stored);
    if (r) {
      championUid_ = r->GetInt("uid", 0);
      // Names typed by players go through EscapeTags because labels read bracketed codes as
      // markup, as the countdown does.
      w.Text(kChampionName, EscapeTags(r->GetString("nickName", "")));
      w.Text(kChampionLevel, protocol::FormatMsg(Msg(MSG_TOURNEY_LEVEL),
                                                 std::vector<std::string>{std::to_string(r->GetInt("level", 0))}));
      // No alliance reads empty or "0".
      std::string alliance = r->GetString("allianceName", "");
      if (alliance == "0") alliance.clear();
      w.Text(kChampionAlliance,
             protocol::FormatMsg(Msg(MSG_TOURNEY_ALLIANCE), std::vector<std::string>{EscapeTags(alliance)}));
      CallNetwork("LoadPartnerImage", {Value(r->GetInt("headCode", 0)), Value::Weak(w.At(kChampionHead)), Value(0)});
      ShowVip(r->GetInt("vipLevel", 0));
    }
    // Exactly one of the two blocks is visible, whichever way the record turned out.
    w.Show(kChampion, r != nullptr);
    w.Show(kNoChampion, r == nullptr);
    if (auto* overview = w.At(kViews[0]))
      if (auto* s = overview->GetComponent<ui::QoScirptBehaviour>()) s->MemberCall("ShowWinnersDone", {});
  }
  void OpenWinnerCard() {
    // Until a record with a positive uid has been read there is no card to open. The record itself
    // is asked for again below, so the card gets the current one.
    if (championUid_ < 1) return;
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kInfoCard, home::PopLayer());
    if (auto* card = ui::QoScirptBehaviour::FindHotUpdatePanel(kInfoCard))
      card->MemberCall("ShowWinnerCard", std::vector<Value>{Winner(), Value(1)});
  }
  void OpenShop() {
    auto* a = protocol::StoredAccount();
    // Level 12 gets the tip and level 13 gets in. A record that lacks the level counts as 0 and is
    // refused.
    if (a && a->GetInt(rules::account::LV, 0) < kShopLevel) return ShowTip(MSG_TOURNEY_SHOP_LEVEL);
    // The shop panel serves more than one shop by this id, so it is stored before the panel is
    // shown.
    ui::GlobalStore().SetInt("refreshShopId", kTourneyShop);
    ui::QoScirptBehaviour::ShowHotUpdatePanel(kRefreshShop, home::MainLayer(), engine::Vector3{0, 0, -1200});
  }
  void ShowHelp() { ui::QoScirptBehaviour::ShowHotUpdatePanel(kRules, home::PopLayer(), engine::Vector3{0, 0, -250}); }
  // After closing, the main layer is shown again and the city panel is told which panel has gone.
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    ui::QoUIManager::ShowLayer(ui::QoUIManager::PanelType::Main, true);
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(key::MainCityPanel))
      city->MemberCall("OnPanelClosed", std::vector<Value>{Value(std::string(kClassName))});
  }
  int32_t phase() const { return phase_; }
  int32_t championUid() const { return championUid_; }
  int32_t mode() const { return mode_; }

 private:
  static Value Winner() {
    auto& ask = home::HomeServices::Instance().askNetwork;
    return ask ? ask("GetTourneyObject", {Value(std::string(protocol::tourney::pastWinner) + "1")}) : Value();
  }
  // Calls a member of a child view only if that view is really on screen, its parents included;
  // otherwise the call is dropped, not queued. A view opened later gets its data from ShowView.
  void CallActiveView(size_t child, std::string_view member, std::vector<Value> args) {
    const PanelWidgets w{gameObject()};
    auto* view = w.At(kViews[child]);
    if (view && view->activeInHierarchy())
      if (auto* s = view->GetComponent<ui::QoScirptBehaviour>()) s->MemberCall(member, std::move(args));
  }
  // Draws the level with one or two digit sprites named "0" to "9". Both sprites must exist, or
  // nothing is changed; a negative level is drawn as 0.
  void ShowVip(int32_t vip) {
    const PanelWidgets w{gameObject()};
    auto* tens = w.Get<engine::ui::UISprite>(kVipTens);
    auto* units = w.Get<engine::ui::UISprite>(kVipUnits);
    if (!tens || !units) return;
    vip = std::max(0, vip);
    if (vip < 10) {
      tens->gameObject()->SetActive(false);
      units->SetSpriteName(std::to_string(vip));
      units->MakePixelPerfect();
      // A single digit sits at x = 56, midway between the 40 and 72 used for two digits.
      units->gameObject()->SetLocalPosition({56, -6, -3});
    } else {
      tens->gameObject()->SetActive(true);
      // The second % 10 keeps the name to one digit: 15 gives "1" and "5", and 115 would give the
      // same two, since 11 % 10 is 1.
      tens->SetSpriteName(std::to_string(vip / 10 % 10));
      units->SetSpriteName(std::to_string(vip % 10));
      tens->MakePixelPerfect();
      units->MakePixelPerfect();
      tens->gameObject()->SetLocalPosition({40, -6, -3});
      units->gameObject()->SetLocalPosition({72, -6, -3});
    }
    units->gameObject()->SetActive(true);
  }

  // mode_ holds the last mode passed to ShowView; phase_ is the value read by the last
  // ShowPhaseText, not a live one.
  int32_t phase_ = 0, championUid_ = 0, mode_ = 0;
  std::string prefix_;
};

// Must run before these panels are created or called by name. The strings are what MemberCall
// looks up, so renaming one means changing its callers too, such as "ShowWinnersDone" in the entry
// panel or "ShowView" in the status row.
void RegisterTourneyPanels() {
  using S = PanelKingTournamentStatus;
  engine::binding::ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("SetData", &S::SetData)
      .Method("ShowState", &S::ShowState)
      .Method("OnPanelTick", &S::OnPanelTick)
      .Method("OnOpenBets", &S::OnOpenBets)
      .Method("OnOpenRound", &S::OnOpenRound)
      .Property("stage", &S::stage);
  using O = TourneyOverviewView;
  engine::binding::ClassBinding<O>(ui::RegisterNativePanel<O>(std::string(O::kClassName)))
      .Method("OnPanelInit", &O::OnPanelInit)
      .Method("SetData", &O::SetData)
      .Method("Refresh", &O::Refresh)
      .Method("ShowWinnersDone", &O::ShowWinnersDone)
      .Method("podiumCount", &O::podiumCount)
      .Property("rowCount", &O::rowCount);
  using E = PanelKingTournamentEntry;
  engine::binding::ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(E::kClassName)))
      .Method("OnPanelInit", &E::OnPanelInit)
      .Method("OnPanelShow", &E::OnPanelShow)
      .Method("OnPanelHide", &E::OnPanelHide)
      .Method("OnPanelTick", &E::OnPanelTick)
      .Method("Refresh", &E::Refresh)
      .Method("ShowPhaseText", &E::ShowPhaseText)
      .Method("ShowView", &E::ShowView)
      .Method("SetRound", &E::SetRound)
      .Method("RefreshRoundView", &E::RefreshRoundView)
      .Method("OnBetPlaced", &E::OnBetPlaced)
      .Method("OnAccountChanged", &E::OnAccountChanged)
      .Method("ReturnToFirstView", &E::ReturnToFirstView)
      .Method("ShowLastWinner", &E::ShowLastWinner)
      .Method("OpenWinnerCard", &E::OpenWinnerCard)
      .Method("OpenShop", &E::OpenShop)
      .Method("ShowHelp", &E::ShowHelp)
      .Method("Close", &E::Close)
      .Property("phase", &E::phase)
      .Property("championUid", &E::championUid)
      .Property("mode", &E::mode);
}

}  // namespace game::pvp
