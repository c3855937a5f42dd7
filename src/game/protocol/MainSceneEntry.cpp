// Table loading and the main-scene entry's decisions.
#include "game/protocol/MainSceneEntry.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/PlatformSdkBridge.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "core/Value.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/sdk/DesktopHost.h"
#include "engine/ui/Template.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/protocol/StoredAccount.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Logger;

namespace {

// Loads the game's tables at start and decides what happens when the player enters the main scene.
// The entry runs in three stages: ReadEnterFinalInputs gathers the stored state,
// PlanEnterMainSceneFinal turns it into a plan without touching anything, and
// RunEnterMainSceneFinal carries the plan out through replaceable actions. RegisterMainSceneEntry
// ties these to named operations, some of which reuse only the reading and the guide action. The
// guide, partner and atlas code relies on LoadAllCsv having run, since it reads tables and values
// stored there.
constexpr std::array<CsvTableSpec, 61> kTables = {{
    {"ST_Char", "id", {}},
    {"ST_Skill", "id", {}},
    {"ST_Buff", "id", {}},
    {"ST_Battle", "id", {}},
    {"ST_Exp", "lv", "isChar"},
    {"ST_Item", "id", {}},
    {"KT_KaiFu", "id", {}},
    {"ST_Chapter", "Chapter_ID", {}},
    {"ST_QuestReward", "QuestID", {}},
    {"ST_NpcTeam", "id", {}},
    {"ST_HeTiJi", "id", {}},
    {"ST_SkillMoney", "lv", "Type"},
    {"ST_PmilkLst", "gmoneyType", "Type"},
    {"ST_PmilkModel", "ID", {}},
    {"ST_Relic", "type", "lv"},
    {"ST_RelicChapter", "type", {}},
    {"ST_Scene", "ID", {}},
    {"ST_Tutorial", "id", {}},
    {"ST_GuideStory", "id", {}},
    {"ST_SevenDaysReward", "id", {}},
    {"ST_DayLoginReward", "Id", {}},
    {"ST_LiuCunHuoDon", "id", {}},
    {"ST_TiaoZhan", "id", {}},
    {"ST_JingJiChang", "id", {}},
    {"ST_EquipMoney", "lv", "Type"},
    {"ST_DiXiaQuanGuan", "floor", {}},
    {"ST_JueXingBox", "id", {}},
    {"ST_DiXiaQuanGuanReward", "score", {}},
    {"ST_CharBoneLight", "char_id", {}},
    {"ST_ChargeShop", "id", {}},
    {"ST_VipList", "vip", {}},
    {"ST_AllyBoss", "id", {}},
    {"ST_AllyBossDamageReward", "damage", {}},
    {"ST_ZhiYinMuBiao", "id", {}},
    {"ST_HuoDongSystemReward", "id", {}},
    {"ST_AllyWar", "id", {}},
    {"ST_DaBiaoReward", "type", {}},
    {"ST_QuanMingJiXionReward", "id", {}},
    {"ST_KaiFuReward", "id", {}},
    {"ST_HuoDongRankReward", "id", {}},
    {"ST_ShipReward", "guanKa", {}},
    {"ST_WuHun", "lv", {}},
    {"ST_WorldBoss", "id", {}},
    {"ST_DaDiShu", "id", {}},
    {"ST_BaoHuFei", "id", {}},
    {"ST_ChatGif", "id", {}},
    {"ST_AllyHuoDongXunLuo", "id", {}},
    {"ST_AllyHuoDongAnswer", "id", {}},
    {"ST_Monopoly", "id", {}},
    {"ST_Getitemrank", "ID", {}},
    {"ST_ShouChong", "mask", {}},
    {"ST_LotteryReward", "pos", {}},
    {"ST_PaiWeiSai", "id", {}},
    {"ST_StoneChapter", "Chapter_ID", {}},
    {"ST_StoneBuff", "id", {}},
    {"ST_ActorRelicGuanXiao", "id", {}},
    {"ST_TouPiao", "id", {}},
    {"ST_CharOpen", "id", {}},
    {"ST_WeekFuLiReward", "id", {}},
    {"ST_Image", "orgName", {}},
    {"ST_BoeingReward", "id", {}},
}};

constexpr std::string_view kRelicTable = "ST_ActorRelicGuanXiao";

// Turns the relic table round so that a partner id finds its row: partnerId 120 in row 7 becomes
// the entry 120 to 7. The row count is the maxid column of row 1; if that cannot be read, an empty
// index is stored.
void BuildRelicBondIndex(app::Global& global) {
  std::map<int32_t, int32_t> index;
  auto count = global.GetCsvInt(kRelicTable, "1", "maxid");
  if (!count) {
    Logger::LogError("loadCsv: " + std::string(kRelicTable) + " maxid: " + count.error());
  }
  int32_t n = count.value_or(0);
  // Table rows count from 1, and maxid itself is a row.
  for (int32_t r = 1; r <= n; ++r) {
    auto partner = global.GetCsvInt(kRelicTable, std::to_string(r), "partnerId");
    if (!partner) {
      Logger::LogError("loadCsv: " + std::string(kRelicTable) + " row " + std::to_string(r) + ": " + partner.error());
      // One unreadable row is skipped, and the rest are still indexed.
      continue;
    }
    // emplace never overwrites, so the first row that lists a partner wins.
    if (!index.emplace(partner.value(), r).second) {
      Logger::LogError("loadCsv: general " + std::to_string(partner.value()) + " listed twice in " +
                       std::string(kRelicTable) + "; row " + std::to_string(r) + " ignored");
    }
  }
  auto map = core::Value::MakeMap();
  // The keys are 64-bit numbers, so a lookup must use a number and not its text.
  for (const auto& [partner, row] : index) map.AsMap().Set(int64_t{partner}, core::Value(row));
  global.SetObject(EntryStore::kRelicBondIndex, map);
}

}  // namespace

// Loads each interface atlas that the library does not know yet, so a repeated call costs only
// lookups. A missing folder or a failed file is logged for that atlas, and the loop goes on to the
// next.
void LoadInterfaceAtlases(const std::string& builtinFolder) {
  for (const auto& [name, path] :
       {std::pair{kHomeAtlas, kHomeAtlasFile}, std::pair{kBattleAtlas, kBattleAtlasFile},
        std::pair{kItemsAtlas, kItemsAtlasFile}, std::pair{kCampaignAtlas, kCampaignAtlasFile},
        std::pair{kSocialAtlas, kSocialAtlasFile}, std::pair{kBoardAtlas, kBoardAtlasFile},
        std::pair{kHuntAtlas, kHuntAtlasFile}, std::pair{kDrawAtlas, kDrawAtlasFile},
        std::pair{kNewPlayerAtlas, kNewPlayerAtlasFile}, std::pair{kWeekEventsAtlas, kWeekEventsAtlasFile}}) {
    if (engine::ui::AtlasLibrary::Instance().Find(name)) continue;
    if (builtinFolder.empty()) {
      Logger::LogWarning("loadCsv: no built-in folder for the atlas " + std::string(name));
      continue;
    }
    const std::string file = builtinFolder + "/" + std::string(path);
    if (auto atlas = engine::ui::AtlasLibrary::Instance().Load(file); !atlas)
      Logger::LogError("loadCsv: atlas " + std::string(name) + ": " + atlas.error());
  }
}

// Each entry names a table, its key column and, for some, a second key column: ST_Exp needs both
// lv and isChar to find a row. The array's size is written out, so a new table needs a higher
// number; a size above the entries would leave blank ones that LoadAllCsv passes to loadCsv.
std::span<const CsvTableSpec> StartTables() {
  return kTables;
}

void LoadAllCsv(app::Global& global) {
  Logger::LogWarning("loadCsv 2");
  Logger::LogWarning("start loading csv");
  // Localisation comes first because the spacer message below is read from it, and the tables come
  // before the relic index that is built from them.
  global.LoadLocalization("ST_Localization");
  global.LoadConstTable("ST_ValueConst");
  for (const auto& table : kTables) global.loadCsv(table.name, table.key, table.key2);
  Logger::LogWarning("end loading csv");
  app::QoMain::strSpace = global.GetMsg(StepKeys::kSpacerMessage);
  BuildRelicBondIndex(global);
  // These values are fixed in code and not read from a table; every run of loadCsv writes them
  // again over whatever the store holds.
  global.SetString(EntryStore::kElectionWeekday, "Sunday");
  global.SetString(EntryStore::kSecondWeekday, "Saturday");
  global.SetInt(EntryStore::kElectionStartHour, 0);
  global.SetInt(EntryStore::kElectionEndHour, 19);
  global.SetInt(EntryStore::kTopVipLevel, 15);
  global.SetInt(EntryStore::kActivityCountLimit, 50);
  // The main screen's templates name its atlas; it must be known before the first of them is read.
  LoadInterfaceAtlases(app::AppHost::Current().builtinFolder());
}

// Collects the partners of every open row and then those of the VIP levels, in order of first
// appearance and without repeats. The caller passes both clocks in, so the result depends only on
// the arguments and the tables.
std::vector<int32_t> OpenPartnerIds(const app::Global& global, int64_t secondsSinceOpen, int64_t displayNow,
                                    std::optional<int32_t> vipLevel) {
  std::vector<int32_t> ids;
  // An unreadable list is logged and adds nothing, so the other rows still count.
  auto append = [&](std::string_view table, const std::string& row, std::string_view column) {
    auto list = global.GetCsvIntList(table, row, column);
    if (!list) {
      Logger::LogError("RefreshOpenPartners: " + std::string(table) + " row " + row + " " + std::string(column) + ": " +
                       list.error());
      return;
    }
    // Ids of 0 or less are skipped, as is an id an earlier row already gave.
    for (int32_t id : *list)
      if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  constexpr std::string_view kOpen = "ST_CharOpen";
  // Without a readable maxid there are no rows, and only the VIP partners can remain.
  const int32_t rows = global.GetCsvInt(kOpen, "1", "maxid").value_or(0);
  for (int32_t j = 1; j <= rows; ++j) {
    const std::string row = std::to_string(j);
    // The first row is open from the start, whatever its date columns say.
    bool open = j == 1;
    if (!open) {
      const std::string start = global.GetCsvString(kOpen, row, "starDate");
      // Without a date the row opens by days since the server opened, where day 1 is the opening
      // day itself. Day 8 needs 7 * 86400 = 604800 seconds. The widening to 64 bits comes before
      // the multiplication, so a large day number cannot overflow.
      if (start.empty()) {
        auto day = global.GetCsvInt(kOpen, row, "openWeekDay");
        if (!day)
          Logger::LogError("RefreshOpenPartners: " + std::string(kOpen) + " row " + row +
                           " openWeekDay: " + day.error());
        open = day && secondsSinceOpen >= (int64_t{*day} - 1) * 86400;
      } else if (auto when = core::ParseDateTime(start)) {
        // A row with a date opens at that moment, independent of the server's age. displayNow must
        // count in the same unit and frame as the parsed date.
        open = displayNow >= *when;
      } else {
        // A date that cannot be read keeps the row closed.
        Logger::LogError("RefreshOpenPartners: " + std::string(kOpen) + " row " + row +
                         " starDate is no date-time: " + start);
      }
    }
    if (open) append(kOpen, row, "charIds");
  }
  // Levels add up: VIP 3 reads rows 0, 1, 2 and 3. With no level given even row 0 is left out.
  if (vipLevel)
    for (int32_t level = 0; level <= *vipLevel; ++level) append("ST_VipList", std::to_string(level), "partnerIds");
  return ids;
}

// Decides whether this call should free assets, by memory size: below 1501 MB every call, from
// 1501 to 2600 every tenth, above that every twentieth. The caller owns the counter, which returns
// to 0 whenever the answer is yes and must be kept between calls.
bool ShouldUnloadUnusedAssets(int32_t deviceMemoryMb, int32_t& callCount) {
  ++callCount;
  bool due = deviceMemoryMb < 1501 || (deviceMemoryMb < 2601 ? callCount >= 10 : callCount >= 20);
  if (due) callCount = 0;
  return due;
}

// Says whether a saved guide line may start now. Lines below 9 always may, 0 included; 9 to 16
// need the player's progress to stand at their stage; any other number gives nothing.
std::optional<int32_t> GuideLineToStart(int32_t g, int32_t highestNormalStage, int32_t highestEliteStage) {
  if (g < 9) return g;
  struct Row {
    int32_t g;
    bool elite;
    int32_t stage;
  };
  static constexpr Row kRows[] = {{9, false, 10005},
                                  {10, false, 10007},
                                  {11, false, 10007},
                                  {12, false, 10009},
                                  {13, false, 10011},
                                  {14, false, 10013},
                                  {15, true, rules::guide::kGuideEliteStage + 1},
                                  {16, false, 10014}};
  for (const auto& row : kRows) {
    if (row.g == g && (row.elite ? highestEliteStage : highestNormalStage) == row.stage) return g;
  }
  return std::nullopt;
}

// Gives the mark back as the line to start once the level reaches its gate; reaching it exactly is
// enough. A mark without a gate gives nothing.
std::optional<int32_t> StageGuideLine(int32_t m, int32_t level) {
  if (auto gate = rules::guide::LevelGuideGate(m); gate && level >= *gate) return m;
  return std::nullopt;
}

// Counts calendar days from the account's creation, with the creation day as 1. A create time of
// 1000000 becomes 1028800 after the eight-hour shift and is cut to midnight at 950400; a local
// clock of 1123205 is 172805 seconds later and gives 2 + 1 = 3.
int32_t AccountDayNumber(uint32_t createTime, int64_t nowLocalTicks) {
  const int64_t seconds = int64_t{createTime} + 28800;
  const int64_t midnight = core::Ticks::kUnixEpoch + (seconds - seconds % 86400) * core::Ticks::kPerSecond;
  const int64_t d = (nowLocalTicks - midnight) / core::Ticks::kPerSecond;
  // The absolute value keeps the result at 1 or more even when the local clock lies before the
  // creation midnight.
  return static_cast<int32_t>(std::llabs(d) / 86400 + 1);
}

float ChatStripY(int32_t screenWidth, int32_t screenHeight) {
  // Guards the division below; a screen without height gets the unshifted position.
  if (screenHeight <= 0) return 0;
  // Only screens narrower than 3:2 move the strip: 1024 by 768 is about 1.33 and gives 90, while
  // exactly 1.5 and 1920 by 1080 give 0.
  return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) < 1.5f ? 90.0f : 0.0f;
}

namespace {

// Width counts digits only, so -5 at width 3 becomes "-005". Longer numbers are never cut.
std::string ZeroPadded(int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// A missing record, a missing field and a value that is no number all read as 0, so callers cannot
// tell them apart.
int64_t Int64Of(const net::DynNetObject* record, std::string_view key) {
  return record ? record->GetObject(key, core::Value()).ToInt64().value_or(0) : 0;
}

constexpr float kLogEnterServerDelay = 2.0f;
constexpr engine::Vector3 kMarqueePosition{0, 110, 0};
// The objects are looked up by these names, so the spelling must match the scene's exactly.
constexpr std::string_view kMarquees[] = {"HorseLightContent", "WorldHorseLightContentnt"};

}  // namespace

// Works from its inputs alone and changes nothing. The role and guide part comes first; the push
// and notice parts are planned for new players too.
EnterFinalPlan PlanEnterMainSceneFinal(const EnterFinalInputs& in) {
  EnterFinalPlan plan;
  // Without a role only its creation is planned: no entry log and no guide.
  if (!in.roleCreated) {
    plan.roleCreation = true;
  } else {
    plan.logEnterServer = true;
    if (in.noGuide == 0) {
      int32_t g = in.guideLine;
      if (g == 11 && ((in.serverSwitches & 2u) == 0 || in.dayNumber > 9)) {
        plan.sendGuideStep12 = true;
        g = 12;
      }
      // The saved line has priority; only if it cannot start does a mark from 50 to 69 get its
      // chance through the level gate.
      if (auto line = GuideLineToStart(g, in.highestNormalStage, in.highestEliteStage)) {
        plan.guideLine = line;
      } else if (in.guideMark37 >= 50 && in.guideMark37 <= 69) {
        plan.guideLine = StageGuideLine(in.guideMark37, in.level);
      }
      // A line just started counts as running for the second guide pop-up.
      const bool active = in.guideActive != 0 || (plan.guideLine && rules::guide::LineRuns(*plan.guideLine));
      // The second guide waits while a line runs, appears only while the bit with value 2 in mark
      // 38 is clear, and needs a pop-up count of at least 1.
      plan.otherGuide = !active && (in.guideMark38 & 2) == 0 && in.guidePopupCount >= 1;
    }
  }
  if (in.pushRegistered) {
    // Three states matter here: true subscribes, false unsubscribes, and an empty value, left when
    // push is not registered, means no push call at all.
    plan.subscribeTopic = in.pushEnable0 >= 1;
    plan.pushTopic = std::string(EnterKeys::kPushTopic) + "0";
    // Zero padding gives both parts a fixed width, so server 12 and player 3456 end in
    // 0120000003456. Without it, server 1 with player 23 and server 12 with player 3 would read
    // alike.
    plan.pushAlias =
        std::string(EnterKeys::kPushAlias) + ZeroPadded(in.aliasServer, 3) + ZeroPadded(in.aliasPlayer, 10);
  }
  plan.noticePrompt = in.noticeSwitch != 0 && !in.noticeLink.empty();
  return plan;
}

// Carries out the plan in a fixed order, with role creation or guides before music, clean-up and
// payments. An action left empty is skipped, so a caller may supply only those it needs.
void RunEnterMainSceneFinal(const EnterFinalPlan& plan, const EnterFinalActions& a) {
  auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (plan.roleCreation) run(a.showRoleCreation);
  if (plan.logEnterServer && a.callDelayed) a.callDelayed("LogEnterServer", kLogEnterServerDelay);
  if (plan.sendGuideStep12 && a.sendTutorialStep) a.sendTutorialStep(12);
  if (plan.guideLine && a.startGuideLine) a.startGuideLine(*plan.guideLine);
  // 100 is the line number of the second guide, the same one ShowOtherGuidePopup starts.
  if (plan.otherGuide && a.startGuideLine) a.startGuideLine(100);
  run(a.startMusic);
  run(a.unloadAssets);
  run(a.retryPayments);
  run(a.placeMarquees);
  // Tests whether a decision exists, not which one; the value inside goes to pushTopic. The alias
  // is sent for both subscribing and unsubscribing.
  if (plan.subscribeTopic) {
    if (a.pushTopic) a.pushTopic(plan.pushTopic, *plan.subscribeTopic);
    if (a.pushAlias) a.pushAlias(plan.pushAlias);
  }
  if (plan.noticePrompt) run(a.noticePrompt);
}

// Takes a snapshot of everything the plan needs. The caller passes the local time, which serves
// only the account's day number.
EnterFinalInputs ReadEnterFinalInputs(app::Global& global, int64_t nowLocalTicks) {
  EnterFinalInputs in;
  auto* account = StoredAccount(global);
  auto* server = net::AsRecord(global.GetObject(store::GlobalRecord, core::Value()));
  if (!account) Logger::LogError("OnEnterMainSenceFinal: no account record; entering without its guides");
  // A missing account counts as a created role, and the next line turns the guides off for it.
  // Otherwise a failed load would send an existing player to role creation.
  in.roleCreated = !account || (Int64Of(account, EnterKeys::kMask1) & 1) != 0;
  in.noGuide = account ? global.GetInt(EnterKeys::kNoGuide, 0) : 1;
  // Without an account these fields keep the defaults of EnterFinalInputs.
  if (account) {
    in.guideLine = account->GetInt(EnterKeys::kGuideLine, 0);
    in.guideMark37 = account->GetMapInt(EnterKeys::kGuideMarks, "37", 0);
    in.guideMark38 = account->GetMapInt(EnterKeys::kGuideMarks, "38", 0);
    in.guidePopupCount = account->GetInt(EnterKeys::kGuidePopupCount, 0);
    in.level = account->GetInt(EnterKeys::kLevel, 0);
    in.dayNumber = AccountDayNumber(static_cast<uint32_t>(Int64Of(account, EnterKeys::kCreateTime)), nowLocalTicks);
    in.aliasServer = Int64Of(account, EnterKeys::kServerId);
    in.aliasPlayer = Int64Of(account, EnterKeys::kPlayerId);
  }
  in.serverSwitches = static_cast<uint32_t>(Int64Of(server, EnterKeys::kSwitchBits));
  in.highestNormalStage = global.GetInt(EnterKeys::kStageProgress, 0);
  in.highestEliteStage = global.GetInt(EnterKeys::kEliteProgress, 0);
  in.guideActive = global.GetInt(EnterKeys::kGuideActive, 0);
  in.pushRegistered = app::QoMain::isMiPushSuccess;
  // The default of 1 means that a player who never changed the setting is subscribed.
  in.pushEnable0 = engine::Prefs::GetInt(std::string(EnterKeys::kPushEnable) + "0", 1);
  in.noticeSwitch = global.GetInt(EnterKeys::kNoticeSwitch, 0);
  in.noticeLink = global.GetString(EnterKeys::kNoticeLink, "");
  return in;
}

// Builds the real actions behind the plan. Some of them hold a reference to the ProcessNetwork, so
// the returned set must not outlive it.
EnterFinalActions DefaultEnterFinalActions(ProcessNetwork& pn) {
  EnterFinalActions a;
  // The opening story comes first; its last tap opens the role creation (shown at once without the story).
  a.showRoleCreation = [] {
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    // The story and the role creation share this layer and depth; the second is tried only when
    // the first could not be shown.
    engine::GameObject* layer = ui::MainLayer();
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(EnterKeys::kOpeningStory, layer, engine::Vector3{0, 0, -1500}))
      return;
    Logger::LogWarning("OnEnterMainSenceFinal: no opening story; role creation at once");
    if (!ui::QoScirptBehaviour::ShowHotUpdatePanel(EnterKeys::kRoleCreation, layer, engine::Vector3{0, 0, -1500}))
      Logger::LogError("OnEnterMainSenceFinal: role creation could not be shown");
  };
  a.callDelayed = [&pn](std::string_view op, float delay) { pn.CallDelayed(op, delay); };
  a.sendTutorialStep = [&pn](int32_t step) { pn.Call("SendTutorialStep", {core::Value(step)}); };
  a.startGuideLine = [](int32_t line) {
    // The guide panel has to exist before it can be told its line, so it is shown first and
    // StartLine is called on what comes back.
    auto* guide = ui::QoScirptBehaviour::ShowHotUpdatePanel(EnterKeys::kTutorialGuide, ui::PopLayer(),
                                                            engine::Vector3{0, 0, -300});
    if (!guide) {
      Logger::LogError("OnEnterMainSenceFinal: no tutorial guide for line " + std::to_string(line));
      return;
    }
    core::Value arg(line);
    guide->MemberCall("StartLine", std::span<const core::Value>(&arg, 1));
  };
  a.startMusic = [] {
    if (auto* source = app::QoMain::musicSource.Get()) source->Play();
  };
  a.unloadAssets = [] { app::QoMain::UnloadUnusedAssets(); };
  a.retryPayments = [] { boot::PayBridge::RetryPay(true); };
  a.placeMarquees = [] {
    // A marquee that is not in the scene is skipped.
    for (std::string_view name : kMarquees)
      if (auto* object = engine::GameObject::Find(name)) object->SetLocalPosition(kMarqueePosition);
  };
  a.pushTopic = [](std::string_view topic, bool subscribe) { boot::PlatformSdkBridge::PushTopic(topic, subscribe); };
  // The platform bridge has no alias call; the alias is only noted.
  a.pushAlias = [](std::string_view alias) { Logger::LogInfo("push alias " + std::string(alias)); };
  a.noticePrompt = [] {
    // The box gets an operation name and not a function, so this text must stay equal to the name
    // registered for opening the link.
    app::QoMain::ShowConfirmBoxForScript("OpenNoticeLink", app::QoMain::gGlobal().GetMsg(EnterKeys::kNoticePrompt),
                                         ui::QoScirptBehaviour::ProcessNetworkPanel());
  };
  return a;
}

// Registers the entry and the smaller operations around it. Their lambdas hold the ProcessNetwork
// by reference, which therefore has to outlive them.
void RegisterMainSceneEntry(ProcessNetwork& pn) {
  pn.RegisterOperation("OnEnterMainSenceFinal", [&pn] {
    auto& global = pn.global();
    RunEnterMainSceneFinal(
        PlanEnterMainSceneFinal(ReadEnterFinalInputs(global, core::WallClock::Default().NowLocalTicks())),
        DefaultEnterFinalActions(pn));
  });
  pn.RegisterOperation("ShowStageGuidePopup", [&pn] {
    auto in = ReadEnterFinalInputs(pn.global(), core::WallClock::Default().NowLocalTicks());
    // Here the mark is not limited to 50 to 69 as in the entry plan; having a gate and reaching
    // its level is enough.
    if (auto line = StageGuideLine(in.guideMark37, in.level)) DefaultEnterFinalActions(pn).startGuideLine(*line);
  });
  // A level-up summary or a new chapter's announcement closed: the level guide whose gate the new level reached
  // starts, unless a guide line runs or the other of the two still stands over the screen (its close comes here
  // too). The new-player guide's lines end below the first gate: without this the first level guide, and the later
  // ones after the mark it leaves, would never start.
  pn.RegisterOperation("StartDueLevelGuide", [&pn] {
    auto* account = net::AsRecord(pn.global().GetObject(store::AccountRecord, core::Value()));
    // Without an account there is no mark or level to judge by, and a running line must not be
    // replaced.
    if (!account || pn.global().GetInt(EnterKeys::kGuideActive, 0) > 0) return;
    for (std::string_view summary : {panel::PopupLevelUp, panel::PanelNewChapterOpen})
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(summary)) return;
    const auto line =
        rules::guide::DueLevelGuide(account->GetMapInt(EnterKeys::kGuideMarks, rules::guide::kLevelGuideMarkEntry, 0),
                                    account->GetInt(EnterKeys::kLevel, 0));
    if (line) DefaultEnterFinalActions(pn).startGuideLine(*line);
  });
  pn.RegisterOperation("ShowOtherGuidePopup", [&pn] {
    auto in = ReadEnterFinalInputs(pn.global(), core::WallClock::Default().NowLocalTicks());
    // The same mark and count conditions as in the entry plan.
    if ((in.guideMark38 & 2) == 0 && in.guidePopupCount >= 1) DefaultEnterFinalActions(pn).startGuideLine(100);
  });
  // The link comes from outside: only a web address is opened (the opener refuses anything else).
  pn.RegisterOperation("OpenNoticeLink", [&pn] {
    // The link is read when the player confirms, not when the prompt was shown; a refused or
    // failed opening is only logged.
    const std::string link = pn.global().GetString(EnterKeys::kNoticeLink, "");
    if (auto opened = engine::sdk::OpenUrl(link); !opened) Logger::LogError("OpenNoticeLink: " + opened.error());
  });
  pn.RegisterOperation("loadCsv", [&pn] { LoadAllCsv(pn.global()); });
  // Without the server's record or its opening moment the list and its flag stay as they were.
  pn.RegisterOperation("RefreshOpenPartners", [&pn] {
    auto server = pn.StoredRecord(store::GlobalRecord);
    const int64_t opened = server ? Int64Of(server.get(), reddot::serverOpenTime) : 0;
    // Zero or less means no known opening time, and the upper limit makes the cast to 32 bits
    // below lossless.
    if (opened <= 0 || opened > UINT32_MAX) return;
    // The opening moment and the client's clock in one frame, so the clock offset cancels.
    auto since = app::Global::SecondsBetween(app::Global::GetNow(), static_cast<uint32_t>(opened));
    if (!since) {
      Logger::LogError("RefreshOpenPartners: " + since.error());
      return;
    }
    core::Ref<net::DynNetObject> account(StoredAccount(pn.global()));
    // Stays empty without an account, which leaves out every VIP partner. An account at VIP 0
    // still gets those of level 0.
    std::optional<int32_t> vip;
    if (account) vip = account->GetInt(reddot::rec::vip, 0);
    // A fresh list replaces the stored one as a whole, so an id that no longer qualifies drops
    // out.
    core::Value list = core::Value::MakeList();
    for (int32_t id : OpenPartnerIds(pn.global(), *since, app::Global::GetDisplayNow(), vip))
      list.AsList().push_back(core::Value(id));
    pn.global().SetObject(reddot::openPartnerIds, list);
    // Set after the list, so whoever finds the flag true also finds the list in place.
    pn.SetBool(reddot::openPartnersReady, true);
  });
  pn.RegisterOperation("LogEnterServer", [&pn] { pn.host().LogAccount(StepKeys::kEnterServerLog); });
  pn.RegisterOperation("IncrementStoreCounter", [] {
    // The counter lives among the panel's own values and not in the global store, so without a
    // panel there is nothing to count in.
    if (auto* panel = ui::QoScirptBehaviour::ProcessNetworkPanel()) {
      const std::string key(StepKeys::kStoreCounter);
      panel->SetInt(key, panel->GetInt(key, 0) + 1);
    } else {
      Logger::LogError("IncrementStoreCounter: ProcessNetwork has no panel");
    }
  });
  // Three states: 0 calls itself at once, 1 a tenth of a second later, 2 stays.
  auto delayedStepState = std::make_shared<int32_t>(0);
  // The shared state lives as long as the operation and never goes back to 0, so the sequence runs
  // once per registration and later calls do nothing. Each state is written before the next call
  // is queued, so that call finds the new state even with a delay of 0.
  pn.RegisterOperation("RunTwoDelayedSteps", [&pn, delayedStepState] {
    if (*delayedStepState == 0) {
      *delayedStepState = 1;
      pn.CallDelayed("RunTwoDelayedSteps", 0.0f);
    } else if (*delayedStepState == 1) {
      *delayedStepState = 2;
      pn.CallDelayed("RunTwoDelayedSteps", 0.1f);
    }
  });
  // The call count is kept on the ProcessNetwork, since the tenth or twentieth call can only be
  // recognised across calls. The delay may be left out and then is 0.
  pn.RegisterOperation("CheckUnloadUnusedAssets", [&pn](float delay) {
      if (ShouldUnloadUnusedAssets(engine::Application::systemMemorySize(), pn.unloadCallCount))
        app::QoMain::UnloadUnusedAssets(delay);
    }).defaults = {core::Value(0.0f)};
}

}  // namespace game::protocol
