// The stretch from the loading screen into the game: every static table in its fixed order and key columns,
// values derived from them, and the main-scene entry's decisions (guide lines, asset unloading, day number,
// chat strip placement).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace app {
class Global;
}

namespace game::protocol {

class ProcessNetwork;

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

// The general ids open to the player: the ST_CharOpen rows open by now (row 1 always; a row without "starDate"
// "openWeekDay" - 1 days after the server opened, one with it from that date-time on), then the "partnerIds" of
// ST_VipList's rows 0 to the VIP level; each id above 0 once, in that order. `secondsSinceOpen` is now minus the
// server's opening moment; `displayNow` the server's display clock (what "starDate" texts are written in). A cell
// that does not read is logged and leaves its row closed.
std::vector<int32_t> OpenPartnerIds(const app::Global& global, int64_t secondsSinceOpen, int64_t displayNow,
                                    std::optional<int32_t> vipLevel);

// Store keys of the small steps called by name.
namespace StepKeys {
inline constexpr std::string_view kSpacerMessage = "MSG_STR_SPACE";  // QoMain::strSpace's text
inline constexpr std::string_view kEnterServerLog = "enterServer";   // the platform SDK's log type
inline constexpr std::string_view kStoreCounter = "storeCounter";    // ProcessNetwork's behaviour int store
}  // namespace StepKeys

// The main screen's atlas, which its templates name, and its file under the built-in folder.
inline constexpr std::string_view kHomeAtlas = "HomeUi";
inline constexpr std::string_view kHomeAtlasFile = "Interface/home/HomeUi.atlas.json";
inline constexpr std::string_view kItemsAtlas = "ItemsUi";
inline constexpr std::string_view kItemsAtlasFile = "Interface/items/ItemsUi.atlas.json";
// The campaign's common atlas (the chapters' own atlases are loaded when a page asks for them).
inline constexpr std::string_view kCampaignAtlas = "ChapterCommon";
inline constexpr std::string_view kCampaignAtlasFile = "Interface/campaign/ChapterCommon.atlas.json";
// The chat's atlas (emoticon faces, bubbles, tabs, title plates).
inline constexpr std::string_view kSocialAtlas = "SocialUi";
inline constexpr std::string_view kSocialAtlasFile = "Interface/social/SocialUi.atlas.json";
// The battle screen's atlas (numbers, HUD bars and frames, cut-in and result pictures).
inline constexpr std::string_view kBattleAtlas = "BattleUi";
inline constexpr std::string_view kBattleAtlasFile = "Interface/battle/BattleUi.atlas.json";
// The mini-games' atlas (the dice board's cells, chests and die).
inline constexpr std::string_view kBoardAtlas = "BoardUi";
inline constexpr std::string_view kBoardAtlasFile = "Interface/minigames/BoardUi.atlas.json";
inline constexpr std::string_view kHuntAtlas = "HuntUi";
inline constexpr std::string_view kHuntAtlasFile = "Interface/minigames/HuntUi.atlas.json";
inline constexpr std::string_view kDrawAtlas = "DrawUi";
inline constexpr std::string_view kDrawAtlasFile = "Interface/minigames/DrawUi.atlas.json";
// The new player's events: the seven-day day buttons, meals, medals and stamps.
inline constexpr std::string_view kNewPlayerAtlas = "NewPlayerUi";
inline constexpr std::string_view kNewPlayerAtlasFile = "Interface/activities/NewPlayerUi.atlas.json";
inline constexpr std::string_view kWeekEventsAtlas = "WeekEventsUi";
inline constexpr std::string_view kWeekEventsAtlasFile = "Interface/activities/WeekEventsUi.atlas.json";
// Registers the main screen's and the battle screen's atlases from the built-in folder unless they are known
// already (a failure is logged).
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

// Store keys and record fields the last step of entering the main scene reads.
namespace EnterKeys {
inline constexpr std::string_view kNoGuide = "noZhiYin";  // int store: no guide on entering
inline constexpr std::string_view kGuideActive = "guideActive";
inline constexpr std::string_view kStageProgress = "highestNormalStage";
inline constexpr std::string_view kEliteProgress = "highestEliteStage";
inline constexpr std::string_view kNoticeSwitch = "noticeSwitch";
inline constexpr std::string_view kNoticeLink = "noticeLink";  // string store
inline constexpr std::string_view kMask1 = "Mask1";            // account: bit 0 set once the role is created
inline constexpr std::string_view kLevel = "LV";
inline constexpr std::string_view kGuideLine = "guideStep";
inline constexpr std::string_view kGuideMarks = "values";  // "37" the level-guide mark, "38" branch bits
inline constexpr std::string_view kGuidePopupCount = "guidePopupCount";
inline constexpr std::string_view kCreateTime = "createTime";
inline constexpr std::string_view kServerId = "serverId";
inline constexpr std::string_view kPlayerId = "playerId";
inline constexpr std::string_view kSwitchBits = "switchBits";  // server record
inline constexpr std::string_view kPushEnable = "MiPushEnable";
inline constexpr std::string_view kPushTopic = "MiPushTopic";
inline constexpr std::string_view kPushAlias = "MiPushAlias";
inline constexpr std::string_view kNoticePrompt = "MSG_NOTICE_OPEN_LINK";
inline constexpr std::string_view kTutorialGuide = "TutorialGuide";
inline constexpr std::string_view kRoleCreation = "RoleCreationPanel";
inline constexpr std::string_view kOpeningStory = "PanelOpeningStory";
}  // namespace EnterKeys

// What the last step of entering the main scene reads.
struct EnterFinalInputs {
  bool roleCreated = true;
  int32_t noGuide = 0;
  int32_t guideLine = 0;
  int32_t guideMark37 = 0;
  int32_t guideMark38 = 0;
  uint32_t serverSwitches = 0;
  int32_t dayNumber = 1;
  int32_t highestNormalStage = 0;
  int32_t highestEliteStage = 0;
  int32_t guideActive = 0;
  int32_t guidePopupCount = 0;
  int32_t level = 0;
  bool pushRegistered = false;
  int32_t pushEnable0 = 1;
  int64_t aliasServer = 0;
  int64_t aliasPlayer = 0;
  int32_t noticeSwitch = 0;
  std::string noticeLink;
};

// What it does, in this order.
struct EnterFinalPlan {
  bool roleCreation = false;    // hide the main layer, show role creation; no guides then
  bool logEnterServer = false;  // "LogEnterServer" 2 s later
  bool sendGuideStep12 = false;
  std::optional<int32_t> guideLine;  // a guide line started on the tutorial guide
  bool otherGuide = false;           // guide line 100
  // Music, asset unloading, payment retry and marquee placement always follow.
  std::optional<bool> subscribeTopic;  // only when the push client has registered
  std::string pushTopic, pushAlias;
  bool noticePrompt = false;
};
EnterFinalPlan PlanEnterMainSceneFinal(const EnterFinalInputs& in);

// The surroundings the plan runs against; the defaults reach the UI manager, the panels, the music source, the
// platform bridge and ProcessNetwork's own operations.
struct EnterFinalActions {
  std::function<void()> showRoleCreation;
  std::function<void(std::string_view op, float delay)> callDelayed;
  std::function<void(int32_t step)> sendTutorialStep;
  std::function<void(int32_t line)> startGuideLine;
  std::function<void()> startMusic, unloadAssets, retryPayments, placeMarquees;
  std::function<void(std::string_view topic, bool subscribe)> pushTopic;
  std::function<void(std::string_view alias)> pushAlias;
  std::function<void()> noticePrompt;
};
void RunEnterMainSceneFinal(const EnterFinalPlan& plan, const EnterFinalActions& actions);
EnterFinalInputs ReadEnterFinalInputs(app::Global& global, int64_t nowLocalTicks);
EnterFinalActions DefaultEnterFinalActions(ProcessNetwork& processNetwork);

// Registers "OnEnterMainSenceFinal", "ShowStageGuidePopup", "StartDueLevelGuide", "ShowOtherGuidePopup",
// "OpenNoticeLink" and "CheckUnloadUnusedAssets" as ProcessNetwork operations.
void RegisterMainSceneEntry(ProcessNetwork& processNetwork);

}  // namespace game::protocol
