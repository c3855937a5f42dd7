// What the arena and PvP panels share: widget paths, account counters, the own arena entry, and the seams to
// ProcessNetwork and tips; the registration of the panel classes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "game/protocol/DisplayHelpers.h"
#include "net/DynNetObject.h"
#include "ui/PathWidgets.h"

namespace engine::ui {
class UITexture;
}

namespace game::pvp {

using PanelWidgets = ui::PathWidgets;

// Moves a model into a free render-texture rig and shows the rig's picture in `texture` (the figure at its centre,
// the texture's parent shown); the rig's number, or 0 when none is free (the model is destroyed).
int32_t ShowModelOnRig(engine::GameObject* anchor, engine::ui::UITexture* texture, engine::GameObject* model);
// The model file `name` of `general` under `parent` at a local position, scaled by the general's ST_Char "scale";
// null when it cannot be loaded (logged by the loader).
engine::GameObject* SpawnGeneralModel(engine::GameObject* parent, const std::string& name, int32_t general,
                                      engine::Vector3 position);
// The weapon grade of the player's own general (0 when the player has no such general).
int32_t OwnGeneralGrade(int32_t general);
// An entry of the account's "buyToday" (the day's) or "values" (lasting) counters.
int32_t Daily(std::string_view entry, int32_t fallback);
int32_t Lasting(std::string_view entry, int32_t fallback);
// Seconds left until the account's "times" entry (0 when past or absent).
int32_t SecondsUntil(std::string_view timesEntry);
net::DynNetObject* OwnEntry();
int32_t OwnRank();
void CallNetwork(std::string_view op, std::vector<core::Value> args);
// The running guide's next step (on the guide's cached panel; nothing without one).
void NextTutorial();
// Prepares a fight of `battleType` against `target` (kept as the fight's opponent) and opens the formation screen on
// the main layer at depth `z`, telling the main city. What else the fight needs is set before.
void OpenFormationAgainst(const core::Value& target, int32_t battleType, float z);
void ShowTip(std::string_view key, std::vector<std::string> args = {});
// A player's text shown in a colour-tagged label, its tag openers made literal (the labels' own escape).
std::string EscapeTags(std::string_view text);
// The row strip's scroll value that brings the own rank into view (0 to 1).
float ScrollValueForRank(int32_t rank, int32_t rows);

// The tournament entry's title and countdown prefix keys of a phase (the round as {0} where it names one); an
// empty title leaves both as they were, an empty prefix keeps the prefix.
struct TourneyPhaseText {
  std::string title, prefix;
  int32_t round = 0;
};
TourneyPhaseText TourneyPhaseTitle(int32_t phase);
// The countdown's key of `tourneyPhaseTimes` in a phase: a round's results count down with its fighting phase.
std::string TourneyCountdownKey(int32_t phase);
// How a stage row (0 qualifying, 1-4 the rounds) looks in a phase.
enum class TourneyStageLook { Qualifying, QualifyingOver, FirstWord, SecondWord, NotOpen, Over, Unchanged };
TourneyStageLook TourneyStageState(int32_t stage, int32_t phase);
// The stage row's progress bar from the seconds left of a countdown key.
float TourneyStageFill(int32_t stage, int32_t phase, const std::function<int32_t(std::string_view)>& secondsLeft);

// A match row's bet group index (0-based) and the west side's odds entry (the east's follows) by round and group;
// the bracket number a watch asks for by the phase; the bet popup's group of a stage's match (else `previous`).
int32_t TourneyBetIndex(int32_t round, int32_t group);
int32_t TourneyWestOddsIndex(int32_t round, int32_t group);
int32_t TourneyMatchNumber(int32_t phase, int32_t group);
int32_t TourneyPopupGroup(int32_t stage, int32_t match, int32_t previous);
// A participant's place in the bracket: its slot, final code and results of rounds 1-4.
struct TourneySeat {
  int32_t slot = 0, finalCode = 0;
  std::array<int32_t, 4> results{};
};
// The matches of a round, west (the lower slot) and east participant ids by group (0 for a side not known yet).
std::vector<std::pair<int32_t, int32_t>> TourneyRoundMatches(const std::map<int32_t, TourneySeat>& seats,
                                                             int32_t round);

// A participant as the bet list reads it: uid, slot, final code and round results.
struct TourneyEntrant {
  int32_t uid = 0, slot = 0, finalCode = 0;
  std::array<int32_t, 4> results{};
};
// A bet's outcome (0 while open, else the result code) and its odds from a list by the stage (5 third place).
int32_t TourneyBetOutcome(const TourneyEntrant& entrant, int32_t stage, int32_t phase);
int32_t TourneyOddsOf(const TourneyEntrant& entrant, int32_t stage, const std::vector<int32_t>& odds);
// A listed bet's stake as its row shows it: the format key by the stored type (money in units of 10000, vouchers as
// stored) and the number that fills it; and the stage (1-5) of a bet group's entry (0-15).
struct TourneyStakeText {
  std::string key;
  int64_t shown = 0;
};
TourneyStakeText TourneyStake(int32_t type, int32_t stake);
int32_t TourneyBetStage(int32_t entry);

// The round of a bracket match of 16 (0 to 3, 3 the final); -1 past the final.
int32_t TourneyRound(int32_t matchNo);

// The first gate a king vote fails, in the order the vote button tells them; Open when the vote may be cast.
enum class KingVoteGate { Open, OtherCamp, Level, NotTime, Voted };
KingVoteGate KingVoteCheck(int32_t level, int32_t ownCamp, int32_t candidateCamp, int64_t now, int64_t voteAgainAt);

// How long ago a fight was (the log rows' age text).
using protocol::TimeAgoText;
// The rank reward row's background "bgcolor_" + n of a best-rank threshold: 4 for the best three ... 1 for the last.
int32_t RankRewardBackground(int32_t threshold);

// The ranked title's text: the title's name and, below the last title, the grade's roman numeral.
std::string RankedTitleText(int32_t points);

void RegisterArenaPanels();
void RegisterRankedPanels();
void RegisterArenaRewardPanels();
void RegisterKingPanels();
void RegisterCountryWarPanels();
// The country war's field PanelCountryWarField, its actor row OneCountryWarActor and PanelWarActivity.
void RegisterCountryWarField();
void RegisterPvpResultPanels();
void RegisterTournamentLineup();
void RegisterDuelPanels();
// PanelFriends and its row PanelFriendRow.
void RegisterFriendPanels();
void RegisterTourneyPanels();
void RegisterTourneyGroupPanels();
void RegisterTourneyBetPanels();
// A map figure's name colour: gold for a real player more than 1.2 times as strong as the player, blue otherwise,
// green for a computer player; without a power of the player's own there is no ratio and a real player is blue.
engine::render::Color MapFigureNameColour(int32_t power, int32_t ownPower, int32_t uid);
// The layout a robbery log shows: a failed attack, money (the player attacked, or a won attack without items) or
// the items a won attack took; in the order of the row's layouts.
enum class RobberyLogLayout : size_t { Failed, Money, Items };
RobberyLogLayout RobberyLogLayoutOf(int32_t logKind, bool lost, bool hasItems);

// The ship voyage: PanelShipVoyage, OnePlayerMapFigure, PopupShipReward.
void RegisterShipPanels();
// The robbery: PanelRobbery, OneRobbedRecord, OneRobberyTarget, PopupRobberyRules.
void RegisterRobberyPanels();
// Every panel class of the arena and PvP.
void RegisterPvpPanels();

}  // namespace game::pvp
