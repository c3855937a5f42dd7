// PanelPvpResult (an arena fight's outcome) and PanelTourneyMatchResult (a watched tournament match): who won, the
// victory or defeat sound, both teams as rows of general heads; closing hands back to the battle scene.
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/campaign/TutorialKeys.h"
#include "game/home/HomePanels.h"
#include "game/protocol/TextFormat.h"
#include "game/pvp/PvpKeys.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::pvp {

using core::Value;

namespace {

// PanelWidgets looks these paths up from the panel's own object, and a slash steps down into a
// child, as in Bonus/Amount. The layout's objects have to keep these names, because a path that
// finds nothing leaves its part of the result undrawn.
constexpr std::string_view kWord = "Word", kOtherWord = "OtherWord", kLeftName = "LeftName", kLeftFigure = "LeftFigure",
                           kRightName = "RightName", kRightFigure = "RightFigure", kBonus = "Bonus/Amount",
                           kBonusMarker = "Bonus/Marker", kShare = "ShareButton", kLeftGrid = "LeftTeam",
                           kRightGrid = "RightTeam";
// The tournament popup's labels.
constexpr std::string_view kRoundTitle = "RoundTitle", kMatchLine = "MatchLine", kWinnerName = "WinnerName",
                           kLoserName = "LoserName";
// Indexed with the number TourneyRound returns, so the order here is the order of play and the
// length has to match its range of 0 to 3.
constexpr std::string_view kRoundKeys[] = {"MSG_TOURNEY_ROUND1", "MSG_TOURNEY_ROUND2", "MSG_TOURNEY_ROUND3",
                                           "MSG_TOURNEY_FINAL"};
// This message takes two arguments, the winner's name first and the loser's second.
constexpr std::string_view kMatchLineKey = "MSG_TOURNEY_MATCH_LINE";

// Reads a named list of the record as integers. A field that is absent or is no list gives an
// empty vector.
std::vector<int32_t> Ints(const net::DynNetObject& r, std::string_view name) {
  std::vector<int32_t> out;
  Value list = r.GetObject(name, Value());
  // An entry that can't be read becomes 0 instead of being dropped. Dropping it would shift the
  // later entries and pair a general with another one's level or stars.
  if (list.IsList())
    for (const Value& v : list.AsList()) out.push_back(net::DynNetObject::ToInt(v).value_or(0));
  return out;
}

// One team's heads under a grid: general id, level, stars and quality of each.
void ShowTeam(engine::GameObject* grid, const net::DynNetObject& r, std::string_view side) {
  // A layout without this grid simply shows no heads for that side.
  if (!grid) return;
  const std::string s(side);
  // The side is the prefix of the record's field names: "left" reads leftGeneralIds,
  // leftGeneralLevels, leftGeneralStars and leftGeneralQualities. The four lists run in parallel,
  // one position for each general.
  const auto ids = Ints(r, s + "GeneralIds"), levels = Ints(r, s + "GeneralLevels"),
             stars = Ints(r, s + "GeneralStars"), qualities = Ints(r, s + "GeneralQualities");
  // Fills in 0 where a list is shorter than the ids: with three ids and two levels, the third head
  // gets level 0.
  auto at = [](const std::vector<int32_t>& v, size_t i) { return i < v.size() ? v[i] : 0; };
  // The id list alone decides how many heads appear; surplus entries in the other lists are
  // ignored.
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* row = ui::QoScirptBehaviour::NewInstance(key::MainShortcutButton, grid, {0, 0, -5}, {0.8f, 0.8f, 1});
    if (!row) return;
    const std::vector<Value> args{Value(ids[i]), Value(at(levels, i)), Value(at(stars, i)), Value(at(qualities, i)),
                                  Value(0)};
    // The head is filled by a call by name, so the arguments must stay in this order: id, level,
    // stars, quality and a closing 0.
    app::QoMain::MemberCall(row, "MainShortcutButton.SetHead", args);
  }
  // The flag lets the grid lay itself out on its own next update, once, after all heads have been
  // added.
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
}

void StopMusic() {
  if (auto* music = app::QoMain::musicSource.Get()) music->Stop();
}

// Asks the battle scene to run one of its members, and does nothing when no scene is found. The
// call is queued with delay 0 instead of made on the spot, so the click handler that asked can
// finish first.
void CallScene(std::string_view member) {
  if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(key::BattleScene))
    scene->MemberCallDelayed(member, {}, 0);
}

// Keeps a result record in `kept`, a plain map wrapped as a record first; null when the result is neither.
net::DynNetObject* KeepResult(Value& kept, const Value& result) {
  // The returned pointer refers to the record held by kept, so it is good only until kept is
  // assigned again. A value that is neither record nor map is still stored, although the caller
  // gets null.
  kept = result;
  if (!net::AsRecord(kept) && kept.IsMap()) kept = Value(core::MakeRef<net::DynNetObject>(result));
  return net::AsRecord(kept);
}

}  // namespace

// The round a bracket match belongs to (0 to 3); -1 past the final.
int32_t TourneyRound(int32_t matchNo) {
  // The bounds follow a bracket of 8 + 4 + 2 + 1 matches: 8 gives round 0, 10 gives 1, 14 gives 2,
  // 15 gives 3 and 16 gives -1. Zero and negative numbers also fall into round 0.
  if (matchNo < 9) return 0;
  if (matchNo <= 12) return 1;
  if (matchNo <= 14) return 2;
  if (matchNo == 15) return 3;
  return -1;
}

// SetData draws the words, names and figures at once and queues ShowTeams for the heads. The
// record waits in result_ between the two steps.
class PanelPvpResult : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelPvpResult";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { StopMusic(); }

  void SetData(Value result) {
    auto* r = KeepResult(result_, result);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    // An absent pvpLost reads as 0, which counts as a victory.
    const bool lost = r->GetInt("pvpLost", 0) != 0;
    w.SpriteName(kWord, lost ? "lose" : "win");
    w.SpriteName(kOtherWord, lost ? "win" : "lose");
    // Sizing has to follow the sprite change, since it takes the measures of the sprite that is
    // set at that moment.
    for (auto p : {kWord, kOtherWord})
      if (auto* s = w.Get<engine::ui::UISprite>(p)) s->MakePixelPerfect();
    // Only the second word moves: it sits at height 140 after a defeat and at 90 after a victory.
    if (auto* other = w.At(kOtherWord)) other->SetLocalPosition({-214, lost ? 140.0f : 90.0f, 0});
    app::QoMain::PlaySoundSingle(lost ? kBoutLostSound : kBoutWonSound);
    // Names are free text and pass through EscapeTags before they reach a label; the figures are
    // plain numbers and don't need it.
    w.Text(kLeftName, EscapeTags(r->GetString("leftName", "")));
    w.Text(kLeftFigure, std::to_string(r->GetInt("leftFigure", 0)));
    w.Text(kRightName, EscapeTags(r->GetString("rightName", "")));
    w.Text(kRightFigure, std::to_string(r->GetInt("rightFigure", 0)));
    const int32_t bonus = r->GetInt("bonusFigure", 0);
    w.Text(kBonus, std::to_string(bonus));
    // A bonus of 0 still writes its text, but the marker beside it is hidden.
    w.Show(kBonusMarker, bonus > 0);
    // Drops a ShowTeams still queued by an earlier SetData. Together with emptying the grids
    // below, this keeps a second result from adding its heads to those of the first.
    if (auto* b = dsb()) b->StopAllRoutines();
    for (auto p : {kLeftGrid, kRightGrid})
      if (auto* grid = w.At(p)) app::Global::DestroyChildren(grid);
    // ShowTeams is called by name, so this string has to match its entry in
    // RegisterPvpResultPanels.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowTeams", {}, 0);
    // No panel of this game turns sharing on: the button stays hidden.
    w.Show(kShare, false);
  }
  void ShowTeams() {
    // The queued call carries no arguments, so the record is fetched again from result_.
    auto* r = net::AsRecord(result_);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    ShowTeam(w.At(kLeftGrid), *r, "left");
    ShowTeam(w.At(kRightGrid), *r, "right");
  }
  void OnPanelClick() {
    CallScene("ClosePvpResult");
    // The tutorial moves on only while one is running; otherwise the click just closes the result.
    if (ui::GlobalStore().GetInt(campaign::tutorial::kTutorialRunning, 0) > 0) NextTutorial();
  }
  void OpenShare() {
    // The pop-up is attached to this panel's parent, which makes it a sibling and not a child of
    // the panel.
    auto* parent = gameObject() ? gameObject()->parent() : nullptr;
    if (auto* share = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupShare", parent, engine::Vector3{0, 0, -100}))
      share->MemberCall("ShowView", std::vector<Value>{Value(2)});
  }
  Value result() const { return result_; }

 private:
  Value result_;
};

// Works like PanelPvpResult, but sorts the two sides into winner and loser, in the texts as well
// as in the grids.
class PanelTourneyMatchResult : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelTourneyMatchResult";

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() { StopMusic(); }
  void SetData(Value result) {
    auto* r = KeepResult(result_, result);
    if (!r) return;
    // Here won_ means that the left side won, and an absent matchLost counts as a win for it.
    won_ = r->GetInt("matchLost", 0) == 0;
    app::QoMain::PlaySoundSingle(won_ ? kBoutWonSound : kBoutLostSound);
    const std::string left = EscapeTags(r->GetString("leftName", "")),
                      right = EscapeTags(r->GetString("rightName", ""));
    const std::string& winner = won_ ? left : right;
    const std::string& loser = won_ ? right : left;
    const PanelWidgets w{gameObject()};
    w.Text(kMatchLine,
           protocol::FormatMsg(ui::GlobalStore().GetMsg(kMatchLineKey), std::vector<std::string>{winner, loser}));
    w.Text(kWinnerName, winner);
    w.Text(kLoserName, loser);
    // A match number past the final gives -1 and leaves the title as it was, which also keeps the
    // index inside kRoundKeys. An absent matchNo reads as 0 and shows the first round.
    if (const int32_t round = TourneyRound(r->GetInt("matchNo", 0)); round >= 0)
      w.Text(kRoundTitle, ui::GlobalStore().GetMsg(kRoundKeys[round]));
    if (auto* b = dsb()) {
      b->StopAllRoutines();
      b->MemberCallDelayed("ShowTeams", {}, 0);
    }
  }
  // If the left side lost, its heads go to the RightTeam grid and the right side's heads to
  // LeftTeam, in line with the winner and loser names that SetData wrote.
  void ShowTeams() {
    auto* r = net::AsRecord(result_);
    if (!r) return;
    const PanelWidgets w{gameObject()};
    // Grid 0 always holds the winner's team.
    ShowTeam(w.At(won_ ? kLeftGrid : kRightGrid), *r, "left");
    ShowTeam(w.At(won_ ? kRightGrid : kLeftGrid), *r, "right");
  }
  void OnPanelClick() { CallScene("CloseTourneyResult"); }
  bool won() const { return won_; }

 private:
  Value result_;
  bool won_ = true;
};

// The share pop-up: the view number picks its text (2: an arena fight).
class PopupShare : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PopupShare";
  static constexpr int32_t kArenaView = 2;

  void OnPanelInit() { app::QoMain::gGlobal().LocalizeLabels(gameObject(), true); }
  void ShowView(int32_t view) {
    view_ = view;
    // An unknown view is only logged; the pop-up still shows the arena text.
    if (view != kArenaView) core::Logger::LogWarning("PopupShare: unknown view " + std::to_string(view));
    auto* text = gameObject() ? gameObject()->FindChild("Text") : nullptr;
    if (auto* label = text ? text->GetComponent<engine::ui::UILabel>() : nullptr)
      label->SetText(app::QoMain::gGlobal().GetMsg("MSG_SHARE_ARENA_TEXT"));
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }
  int32_t view() const { return view_; }

 private:
  int32_t view_ = 0;
};

// The strings given here are the names that calls by name use, such as ShowTeams from SetData and
// ShowView from OpenShare. A renamed method needs its string and its callers changed together.
void RegisterPvpResultPanels() {
  using SH = PopupShare;
  engine::binding::ClassBinding<SH>(ui::RegisterNativePanel<SH>(std::string(SH::kClassName)))
      .Method("OnPanelInit", &SH::OnPanelInit)
      .Method("ShowView", &SH::ShowView)
      .Method("Close", &SH::Close)
      .Property("view", &SH::view);
  using P = PanelPvpResult;
  engine::binding::ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(P::kClassName)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("SetData", &P::SetData)
      .Method("ShowTeams", &P::ShowTeams)
      .Method("OnPanelClick", &P::OnPanelClick)
      .Method("OpenShare", &P::OpenShare)
      .Property("result", &P::result);
  using T = PanelTourneyMatchResult;
  engine::binding::ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("OnPanelShow", &T::OnPanelShow)
      .Method("SetData", &T::SetData)
      .Method("ShowTeams", &T::ShowTeams)
      .Method("OnPanelClick", &T::OnPanelClick)
      .Property("won", &T::won);
}

// The one place that gathers the registration of the PvP panels; a new group of panels needs its
// own call here.
void RegisterPvpPanels() {
  RegisterArenaPanels();
  RegisterArenaRewardPanels();
  RegisterRankedPanels();
  RegisterPvpResultPanels();
  RegisterKingPanels();
  RegisterTournamentLineup();
  RegisterDuelPanels();
  RegisterTourneyPanels();
  RegisterTourneyGroupPanels();
  RegisterTourneyBetPanels();
  RegisterShipPanels();
  RegisterRobberyPanels();
  RegisterCountryWarPanels();
}

}  // namespace game::pvp
