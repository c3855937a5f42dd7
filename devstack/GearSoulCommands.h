// The game server's martial-soul commands (3331 raise a beast, 3333 refresh the skills with a book, 3335 compound
// five books), answered in the 3330 family.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals (negative "ret").
inline constexpr int32_t kRetSoulNoBeast = -207;      // a beast type that is no 0..3
inline constexpr int32_t kRetSoulAtTop = -208;        // raising a beast at the top level
inline constexpr int32_t kRetSoulNoStock = -209;      // too little of the beast's material
inline constexpr int32_t kRetSoulNotABook = -210;     // an item that is no skill book, or one not held
inline constexpr int32_t kRetSoulBadLocks = -211;     // more than four locks, a lock twice, or on a skill not learned
inline constexpr int32_t kRetSoulNoGold = -212;       // the locks' gold not at hand
inline constexpr int32_t kRetSoulNoOpenSlot = -213;   // no open slot left unlocked for a new skill
inline constexpr int32_t kRetSoulBadCompound = -214;  // not five held books of the compose type's tier

// `tables` (may be null: every command is refused) gives ST_WuHun; `draw` the skills a refresh teaches and the
// book a compound makes (a uniform 64-bit draw; null: a random device).
void RegisterGearSoulCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                              std::function<uint64_t()> draw = {});

}  // namespace devstack
