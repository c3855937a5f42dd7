// Server-run fights on the stack: 3110 asks for one (answered by 3111 and the 3102 start), the stack sets the battle
// engine up headless with its own seed, and once every player of the fight has loaded (3116, answered by 3117) it
// runs the fight on its pacing clock, streaming the records (3101, 3103 waves) while the players act (3105-3109,
// 3118); at the end it settles the outcome in a transaction of its own and sends the 3104 result. Each battle type
// is a mode that sets its sides up and settles its outcome; the arena, the ranked season and the others register
// theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "game/battle/BattleTables.h"

namespace game::battle {
struct FightInput;
}

namespace devstack {

class CsvFolderTables;

// Refusals of the fight commands (negative "ret").
inline constexpr int32_t kRetFightUnknownType = -310;  // no mode serves the battle type
inline constexpr int32_t kRetFightBadValue = -311;     // "value" is no list of decimal integers
inline constexpr int32_t kRetFightNotOwned = -312;     // a general of the line-up is not the player's, or twice
inline constexpr int32_t kRetFightRefused = -313;      // the mode refuses (no tries, out of reach, not cleared...)
inline constexpr int32_t kRetFightNoTarget = -314;     // the target the value names does not exist

inline constexpr int32_t kDuelBattleType = 0;
// The ST_Battle rows of the player-versus-player fights (their map and turn limit in the scene).
inline constexpr int64_t kArenaBattleId = 102, kDuelBattleId = 103, kRankedBattleId = 104;

// One side of a fight as the start message shows it.
struct FightSide {
  std::string name;
  int64_t headIcon = 0;
  int64_t level = 1;
  int64_t uid = 0;
  std::vector<int32_t> generals, levels;  // the line-up, for the result's team rows ...
  core::Value actors;                     // list of actor records (own: positions 1.., opponent: 11..)
  std::vector<int32_t> stars, qualities;  // ... with their star values and grades where the side has them
};

// The columns of a listed row (a ladder, ranking or standing row) that make a fight side.
struct ListedColumns {
  std::string_view name = "nickName", head = "headCode", level = "level", uid = "uid", generals = "generals",
                   levels = "levels";
};
// A listed row as a fight side: name, head, level, uid and line-up as the row holds them (a caller bounds the level
// or names the uid where its rows need it); the actors follow from ServerFights::ListedSide.
FightSide ListedRowSide(const core::Value& row, const ListedColumns& columns = {});

struct FightPlan {
  int64_t battleId = 0;
  FightSide own;
  FightSide opponent;
  std::vector<core::Value> laterWaves;  // further enemy waves after opponent.actors
  core::Value context;                  // what the mode's outcome reads back (its target)
  bool sweep = false;                   // no fight: settled as a three-star win, the result sent at once
  std::optional<uint64_t> seed;         // a fight played again from its seed (the stack's own otherwise)
  // A fight the player only watches (neither side is the player): the result is kept for the watcher alone; as a
  // replay the records carry "replay" and the result follows them at once (the scene sends no 3116).
  bool watched = false;
  bool replay = false;
};

// The enemy side of a stage battle: its first wave, the later ones, and the heads of the first for the result; a
// failure names what is missing.
core::Status FillStageOpponent(const CsvFolderTables& tables, int64_t battleId, FightPlan& plan);

// What a finished fight tells its outcome.
struct FightEnd {
  bool won = false;
  int64_t stars = 0;
  int64_t damage = 0;  // the health the opponent's sides lost
};

using FightSettle =
    std::function<core::Status(CommandContext& c, const FightPlan& plan, const FightEnd& end, core::Value& resultInfo)>;

struct FightMode {
  // The sides from the player's line-up (the general ids of "value", already checked as the player's) and the rest
  // of "value" (the target); a refusal is a negative ret.
  std::function<core::Result<FightPlan>(CommandContext& c, const std::vector<int32_t>& lineup,
                                        const std::vector<int32_t>& rest, int32_t* refusal)>
      plan;
  // Settles the fight in the command's transaction and fills the result record.
  FightSettle settle;
  // Where the line-up ends in "value": modes whose value starts with their target read it from `rest` instead.
  size_t lineupSize = 6;
  bool lineupFirst = true;
};

struct ServerFightSettings {
  float frameSeconds = 0.02f;
  int64_t maxFrames = 400000;
  size_t recordsPerMessage = 2000;
  // The clock that paces a running fight, in seconds (the stack's steady clock times its pace); empty: a fight runs
  // to its end as soon as its playback starts, within the command that starts it.
  std::function<double()> clock;
  // The players of a fight who have not loaded this long after its start are not waited for.
  double loadingSeconds = 30;
  // The scene's entry once playback starts (the fighters walk in): the fight's own time begins after it, so the
  // stream keeps to what the players see.
  double entrySeconds = 3.25;
};

// Work run as a command of the player would run (in a world transaction with the commands' hooks), its replies sent
// to the player and its pushes to the others: how a paced fight reaches the world and the players between commands.
using FightCommandRunner =
    std::function<void(int64_t playerId, const std::function<core::Status(CommandContext&)>& work)>;

class ServerFights {
 public:
  ServerFights(std::shared_ptr<CsvFolderTables> tables, ServerFightSettings settings = {},
               std::function<uint64_t()> draw = {});

  void RegisterMode(int32_t battleType, FightMode mode) { modes_[battleType] = std::move(mode); }

  // The commands: 3110, 3116, 3105-3109, 3118, and the server-fight side of 3112.
  core::Status Request(CommandContext& c);
  // 3105-3109 and 3118 of the player's running fight (`func` says which); none has a reply.
  void Input(CommandContext& c, int32_t func);
  // Moves every running fight on to the pacing clock's time, each as a command of its first player.
  void Pump(const FightCommandRunner& run);
  // A fight of `battleType` from its value list, as 3110 asks for one; the stack's own commands start theirs here.
  core::Status Start(CommandContext& c, int32_t battleType, const std::vector<int32_t>& values);
  // Opens a planned fight for the player and `watchers` (who fight it too: each gets the same messages and its own
  // result) and sends its start; it plays once all have loaded and is settled (when `settle` is set) at its end.
  core::Status Run(CommandContext& c, int32_t battleType, const FightPlan& plan, const FightSettle& settle,
                   const std::vector<int64_t>& watchers);
  void Loaded(CommandContext& c);
  // The outcome of a planned fight without streaming it (a fight the stack settles on its own schedule).
  core::Result<FightEnd> Outcome(const FightPlan& plan) const;
  // 3112: the player gives its open fight up (lost for its side, settled so); true when it had one.
  bool Quit(CommandContext& c);
  // True while the player has a fight that has not ended.
  bool HasOpenFight(int64_t playerId) const;

  // A line-up's actor records from the player's generals (positions first, first + 1 ...); a refusal when an id is
  // not the player's, comes twice or the list is empty.
  core::Result<FightSide> OwnSide(CommandContext& c, const std::vector<int32_t>& generals, int64_t firstPosition,
                                  int32_t* refusal) const {
    return SideOf(c, c.playerId, generals, firstPosition, refusal);
  }
  // The same for another player of the world (a duel's other side).
  core::Result<FightSide> SideOf(CommandContext& c, int64_t playerId, const std::vector<int32_t>& generals,
                                 int64_t firstPosition, int32_t* refusal) const;
  // A listed opponent (a ladder or standing row: name, icon, level, uid and line-up filled in) with its line-up's
  // actor records at positions 11, 12 ... (or from `firstPosition`); refused as no target when the line-up is empty.
  core::Result<FightSide> ListedSide(FightSide side, int32_t* refusal, int64_t firstPosition = 11) const;
  // A plan of battle `battleId`: the player's `lineup` (positions from 1) against a listed opponent (see ListedSide).
  core::Result<FightPlan> PlanAgainstListed(CommandContext& c, int64_t battleId, const std::vector<int32_t>& lineup,
                                            FightSide opponent, int32_t* refusal) const;
  const CsvFolderTables& tables() const { return *tables_; }

 private:
  // The engine's input of a plan: its battle, seed, own team and enemy waves (their actor records in `waves`).
  core::Result<game::battle::FightInput> InputOf(const FightPlan& plan, std::vector<core::Value>& waves) const;
  // A replay: the whole fight at once, its records marked as a replay and its result after them, for the player.
  core::Status Replay(CommandContext& c, int32_t battleType, const FightPlan& plan);
  // A sweep: the outcome settled as a win without a fight, then the acknowledgement and the result.
  core::Status Sweep(CommandContext& c, int32_t battleType, const FightPlan& plan, const FightSettle& settle);

  struct LiveFight;
  // All with mutex_ held.
  void BeginPlayback(CommandContext& c, LiveFight& fight, double now);
  void Advance(CommandContext& c, LiveFight& fight, double now);
  void StreamNewRecords(CommandContext& c, LiveFight& fight);
  void Finish(CommandContext& c, LiveFight& fight, int64_t gaveUpBy);
  void SendRefresh(CommandContext& c, LiveFight& fight, int64_t player);
  double Now() const;

  std::shared_ptr<CsvFolderTables> tables_;
  ServerFightSettings settings_;
  std::function<uint64_t()> draw_;
  std::map<int32_t, FightMode> modes_;
  mutable std::mutex mutex_;
  std::map<int64_t, std::shared_ptr<LiveFight>> open_;  // one a player: a new request gives the last one up
};

// Reads "value": decimal integers joined with "," (at most 64); empty on anything else.
std::optional<std::vector<int32_t>> ReadValueList(std::string_view text);

// Registers 3110, 3116, 3105-3109, 3118 and the server fight's side of 3112.
void RegisterServerFights(CommandTable& table, std::shared_ptr<ServerFights> fights);

// Two players' teams meeting on a war's field at time `t`: the battle engine plays the first team (positions from 1)
// against the second (from 11) from a seed mixed of the war's seed, the players and the time, without streaming it.
// Without fights, or when the fight cannot be played (logged under `what`), the greater summed strength wins and a
// tie goes by the seed. The plan is kept only for a played fight.
struct FieldFighter {
  int64_t player = 0;
  const std::vector<int64_t>& team;
  const std::vector<int64_t>& strengths;
};
struct FieldMeeting {
  bool firstWins = false;
  std::optional<FightPlan> plan;
};
FieldMeeting MeetOnField(CommandContext& c, const ServerFights* fights, int64_t battleId, uint64_t warSeed, double t,
                         const FieldFighter& first, const FieldFighter& second, std::string_view what);
// A played meeting replayed to each of `owners` as its own fight of `battleType`, their replies and pushes sent on.
core::Status ReplayToOwners(CommandContext& c, ServerFights& fights, int32_t battleType, FightPlan plan,
                            const std::vector<int64_t>& owners);

}  // namespace devstack
