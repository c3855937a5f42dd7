// The country war on the game server: one field where the east and the west camp send their players' actors along
// three lines at the other camp's base, on the world clock's hour; joins, lines, marches, fights, revivals, the
// bases' values and the war's end (family 3280).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Result.h"
#include "devstack/GameCommands.h"

namespace devstack {

class ServerFights;

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetCountryWarClosed = -525;      // outside the war's hour, or after its end
inline constexpr int32_t kRetCountryWarLevel = -526;       // below the entry level
inline constexpr int32_t kRetCountryWarNoCamp = -527;      // no camp of the two
inline constexpr int32_t kRetCountryWarFull = -528;        // the field holds its most actors
inline constexpr int32_t kRetCountryWarNotIn = -529;       // the player has no actor in the war
inline constexpr int32_t kRetCountryWarWrongState = -530;  // the actor's state does not allow the command
inline constexpr int32_t kRetCountryWarBadTeam = -531;     // an empty team, more than six, twice or not owned
inline constexpr int32_t kRetCountryWarBadLine = -532;     // a line outside 1..3
inline constexpr int32_t kRetCountryWarNotYet = -533;      // a revival before its time
inline constexpr int32_t kRetCountryWarInWar = -534;       // a change of camp while the player's actor is in the war

inline constexpr std::string_view kCountryWarKind = "CountryWar";

class CountryWar {
 public:
  struct Settings {
    // The war starts every day at this second after 00:00 UTC+8 and lasts an hour.
    int64_t startSecondOfDay = 21 * 3600;
    // Each base's value at the start, and what an actor reaching it takes.
    int64_t baseValue = 1000;
    int64_t baseDamage = 250;
    // Seconds an actor is out after a lost fight (the last ten of them hidden by the client).
    int64_t outSeconds = 30;
    // The battle two actors' fight plays on (its map and turn limit).
    int64_t battleId = 102;
  };
  // `now` is the world clock in seconds; `isOnline` says whose connection is open.
  CountryWar(std::shared_ptr<ServerFights> fights, Settings settings, std::function<double()> now,
             std::function<bool(int64_t)> isOnline);

  core::Status Serve(CommandContext& c, int32_t func);
  // Ahead of every command: the player's server record names the war's start.
  core::Status KeepSchedule(CommandContext& c);
  // Moves the war on to the clock's time in half-second steps: marches, meetings, bases, the end.
  core::Status Step(CommandContext& c);
  // True when a step is due (no world access), for the pump between commands.
  bool StepDue() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// What each actor of the stored war took from the other camp's base: the country war's rankings (15 east, 16 west).
struct CountryWarShare {
  int64_t uid = 0;
  int32_t camp = 0;
  int64_t damage = 0;
};
core::Result<std::vector<CountryWarShare>> CountryWarShares(GameWorld& world);

// Family 3280's requests, the change of camp (4012) and the schedule's hook.
void RegisterCountryWarCommands(CommandTable& table, std::shared_ptr<CountryWar> war);

}  // namespace devstack
