// The stretch from the loading screen into the game: every static table in its fixed order and key columns,
// values derived from them, and the main-scene entry's decisions (guide lines, asset unloading, day number,
// chat strip placement).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace app {
class Global;
}

namespace game::protocol {

struct CsvTableSpec {
  std::string_view name;
  std::string_view key;
  std::string_view key2;  // empty for one key column
};

// The 60 tables loadCsv reads, in order.
std::span<const CsvTableSpec> StartTables();

// Store keys of the values loadCsv derives.
namespace EntryStore {
inline constexpr std::string_view kRelicBondIndex = "ActorRelicGuanXiaoIndex";
inline constexpr std::string_view kElectionWeekday = "KingElectionWeekday";
inline constexpr std::string_view kSecondWeekday = "KingElectionSecondWeekday";
inline constexpr std::string_view kElectionStartHour = "KingElectionStartHour";
inline constexpr std::string_view kElectionEndHour = "KingElectionEndHour";
inline constexpr std::string_view kTopVipLevel = "MaxVipLevel";
inline constexpr std::string_view kActivityCountLimit = "ActivityCountLimit";
}  // namespace EntryStore

// Loads localisation, constants and the 60 tables into `global`, then the relic-bond index and the fixed
// values. A missing table is stored empty (logged by the table loader); a general listed twice in the relic
// table keeps its first row and is logged as an error.
void LoadAllCsv(app::Global& global);

// The main screen's atlas, which its templates name, and its file under the built-in folder.
inline constexpr std::string_view kHomeAtlas = "HomeUi";
inline constexpr std::string_view kHomeAtlasFile = "Interface/home/HomeUi.atlas.json";
// Registers the main screen's atlas from the built-in folder unless it is known already (a failure is logged).
void LoadInterfaceAtlases(const std::string& builtinFolder);

// Counts a call and tells whether unused assets are to be unloaded now (the count starts again when they are).
bool ShouldUnloadUnusedAssets(int32_t deviceMemoryMb, int32_t& callCount);

// The guide line to start on entering the main scene for guide line g and the highest stages reached.
std::optional<int32_t> GuideLineToStart(int32_t g, int32_t highestNormalStage, int32_t highestEliteStage);
// The level guide line for guide mark m at account level `level`.
std::optional<int32_t> StageGuideLine(int32_t m, int32_t level);

// The account's day number (1 on its creation day in UTC+8) for its creation stamp and the client's clock.
int32_t AccountDayNumber(uint32_t createTime, int64_t nowLocalTicks);

// The chat strip's height above the bottom on screens narrower than 3:2.
float ChatStripY(int32_t screenWidth, int32_t screenHeight);

}  // namespace game::protocol
