// The game server's protection fee: five chapters of ST_BaoHuFei, each guarded by one to seven of the player's own
// generals that guard nowhere else; the income tier is fixed by their power when they are stationed, and paid once
// the chapter's guard time is over (twice over when the chapter's featured general guards).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"
#include "game/rules/ProtectionFeeRules.h"

namespace devstack {

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetFeeBadChapter = -622;  // no such chapter
inline constexpr int32_t kRetFeeLocked = -623;      // the player's level has not opened it
inline constexpr int32_t kRetFeeGuarded = -624;     // guards stand there already
inline constexpr int32_t kRetFeeBadGuards = -625;   // none, more than seven, repeated, unowned or busy generals
inline constexpr int32_t kRetFeeTooWeak = -626;     // their power is below the first tier
inline constexpr int32_t kRetFeeNotGuarded = -627;  // a collect where nobody guards
inline constexpr int32_t kRetFeeTooEarly = -628;    // a collect before the guard time is over

namespace feefield = game::rules::protectionfee::field;

class CsvFolderTables;
// `now` gives the world clock's Unix seconds.
void RegisterProtectionFeeCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                   std::function<int64_t()> now);

}  // namespace devstack
