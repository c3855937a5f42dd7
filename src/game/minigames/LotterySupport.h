// What the draw, wheel and vote panels share: the records' counters they read, seconds to a server time, the
// clock text, table cells and the draw check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "engine/GameObject.h"
#include "game/protocol/Lottery.h"
#include "game/rules/LotteryRules.h"

namespace game::minigames {

// The account field of the leader's look code: its leading digit is the leader's title (the models' kind).
inline constexpr std::string_view kLeaderLookCodeField = "leaderTitleValue";

// An entry of the account's "values" or "dailyCounters" (0 without the account or the entry).
int32_t AccountEntry(int32_t entry, int32_t fallback = 0);
int32_t DailyEntry(int32_t entry);
bool AccountHasEntry(int32_t entry);
// Seconds from now until a server time in the account's "values"; 1 when it cannot be worked out.
int32_t SecondsUntilEntry(int32_t entry);
// "HH:MM:SS" of a non-negative number of seconds (hours past 99 kept whole).
std::string ClockText(int32_t seconds);
// The price rule's inputs from the session's records.
rules::lottery::TenPriceInputs PriceInputs();
// Asks the session whether a draw may go ahead (the draw check), and reads its answer.
bool DrawAllowed(int32_t kind, int32_t count);
// Shows the waiting panel (10 s, content shown) and sends the draw request (kind, count).
void SendDraw(int32_t kind, int32_t count);
// A message of the localisation table, with {0}, {1}, ... replaced.
std::string Msg(std::string_view key, const std::vector<std::string>& args = {});
std::string ItemName(int32_t id);
std::string ItemIcon(int32_t id);
std::string CharText(int32_t id, std::string_view column);
// The player's own name when `id` is the player's leader, else the table's name.
std::string GeneralName(int32_t id);
// A field of a draw result record (a synced record or a table); 0 when missing.
int32_t ResultField(const core::Value& record, std::string_view name);
// The records of a result group, at most `limit` (more are logged and dropped).
std::vector<core::Value> ResultRecords(const core::Value& group, size_t limit);
// The lottery music, or the normal one.
void PlayLotteryMusic();
void PlayNormalMusic();
// The music source silenced (a draw's result plays its own sound) and started again.
void StopMusic();
void RestartMusic();
// Tells the main city a panel over it closed (it shows the main layer again).
void TellCityClosed(std::string_view panelKey);
// Tells the main city which panel is over it.
void TellCityOpened(std::string_view panelKey);
// Tells the main city the draw result closed: it forgets the draw panel and shows itself again.
void TellCityDrawClosed();
// Tells the main city the hall opened the draw panel over it: the panel noted, then the city's own answer.
void TellCityDrawOpened();
// Loads a picture of an image group into the texture at `path` under `root`.
void LoadPicture(engine::GameObject* root, std::string_view path, std::string_view group, std::string_view file);
// A broadcast line on a wheel's list: a text-line row of `rowTemplate`, its line `lineWidth` wide, named after the
// lowered `counter` so the list (sorted by name) keeps the newest line on top; past kBroadcastRows the oldest goes.
void AddBroadcastRow(engine::GameObject* grid, std::string_view rowTemplate, int32_t& counter, const std::string& text,
                     int lineWidth);
inline constexpr int32_t kBroadcastCounterStart = 110000;
inline constexpr size_t kBroadcastRows = 21;

// Result record fields (what the stack's draw reply carries).
// The clips of a draw and of the whack-a-mole's start.
inline constexpr std::string_view kDrawSound = "St_choubaobao", kWhackReadySound = "St_ready go";

namespace result {
inline constexpr std::string_view kind = protocol::lotterystore::result::kind, id = protocol::lotterystore::result::id,
                                  value1 = protocol::lotterystore::result::value1,
                                  value2 = protocol::lotterystore::result::value2, count = "count";
inline constexpr int32_t kItem = 1, kGeneral = 2, kPieces = 3, kTen = 4;
}  // namespace result

}  // namespace game::minigames
