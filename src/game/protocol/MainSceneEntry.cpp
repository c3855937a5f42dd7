// Table loading and the main-scene entry's decisions.
#include "game/protocol/MainSceneEntry.h"

#include <array>
#include <cstdlib>

#include "app/AppHost.h"
#include "app/Global.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "core/Value.h"
#include "engine/ui/Template.h"

namespace game::protocol {

using core::Logger;

namespace {

constexpr std::array<CsvTableSpec, 60> kTables = {{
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

void BuildRelicBondIndex(app::Global& global) {
  std::map<int32_t, int32_t> index;
  auto count = global.GetCsvInt(kRelicTable, "1", "maxid");
  if (!count) {
    Logger::LogError("loadCsv: " + std::string(kRelicTable) + " maxid: " + count.error());
  }
  int32_t n = count.value_or(0);
  for (int32_t r = 1; r <= n; ++r) {
    auto partner = global.GetCsvInt(kRelicTable, std::to_string(r), "partnerId");
    if (!partner) {
      Logger::LogError("loadCsv: " + std::string(kRelicTable) + " row " + std::to_string(r) + ": " + partner.error());
      continue;
    }
    if (!index.emplace(partner.value(), r).second) {
      Logger::LogError("loadCsv: general " + std::to_string(partner.value()) + " listed twice in " +
                       std::string(kRelicTable) + "; row " + std::to_string(r) + " ignored");
    }
  }
  auto map = core::Value::MakeMap();
  for (const auto& [partner, row] : index) map.AsMap().Set(int64_t{partner}, core::Value(row));
  global.SetObject(EntryStore::kRelicBondIndex, map);
}

}  // namespace

void LoadInterfaceAtlases(const std::string& builtinFolder) {
  if (engine::ui::AtlasLibrary::Instance().Find(kHomeAtlas)) return;
  if (builtinFolder.empty()) {
    Logger::LogWarning("loadCsv: no built-in folder for the atlas " + std::string(kHomeAtlas));
    return;
  }
  const std::string file = builtinFolder + "/" + std::string(kHomeAtlasFile);
  if (auto atlas = engine::ui::AtlasLibrary::Instance().Load(file); !atlas)
    Logger::LogError("loadCsv: atlas " + std::string(kHomeAtlas) + ": " + atlas.error());
}

std::span<const CsvTableSpec> StartTables() { return kTables; }

void LoadAllCsv(app::Global& global) {
  Logger::LogWarning("loadCsv 2");
  Logger::LogWarning("start loading csv");
  global.LoadLocalization("ST_Localization");
  global.LoadConstTable("ST_ValueConst");
  for (const auto& table : kTables) global.loadCsv(table.name, table.key, table.key2);
  Logger::LogWarning("end loading csv");
  BuildRelicBondIndex(global);
  global.SetString(EntryStore::kElectionWeekday, "Sunday");
  global.SetString(EntryStore::kSecondWeekday, "Saturday");
  global.SetInt(EntryStore::kElectionStartHour, 0);
  global.SetInt(EntryStore::kElectionEndHour, 19);
  global.SetInt(EntryStore::kTopVipLevel, 15);
  global.SetInt(EntryStore::kActivityCountLimit, 50);
  // The main screen's templates name its atlas; it must be known before the first of them is read.
  LoadInterfaceAtlases(app::AppHost::Current().builtinFolder());
}

bool ShouldUnloadUnusedAssets(int32_t deviceMemoryMb, int32_t& callCount) {
  ++callCount;
  bool due = deviceMemoryMb < 1501 || (deviceMemoryMb < 2601 ? callCount >= 10 : callCount >= 20);
  if (due) callCount = 0;
  return due;
}

std::optional<int32_t> GuideLineToStart(int32_t g, int32_t highestNormalStage, int32_t highestEliteStage) {
  if (g < 9) return g;
  struct Row {
    int32_t g;
    bool elite;
    int32_t stage;
  };
  static constexpr Row kRows[] = {{9, false, 10005},  {10, false, 10007}, {11, false, 10007}, {12, false, 10009},
                                  {13, false, 10011}, {14, false, 10013}, {15, true, 20001},  {16, false, 10014}};
  for (const auto& row : kRows) {
    if (row.g == g && (row.elite ? highestEliteStage : highestNormalStage) == row.stage) return g;
  }
  return std::nullopt;
}

std::optional<int32_t> StageGuideLine(int32_t m, int32_t level) {
  static constexpr std::pair<int32_t, int32_t> kRows[] = {{51, 15}, {52, 15}, {53, 18}, {54, 19},
                                                          {55, 20}, {56, 24}, {57, 25}, {58, 28},
                                                          {59, 30}, {60, 33}, {61, 37}};
  for (const auto& [mark, minLevel] : kRows) {
    if (mark == m && level >= minLevel) return mark;
  }
  return std::nullopt;
}

int32_t AccountDayNumber(uint32_t createTime, int64_t nowLocalTicks) {
  const int64_t seconds = int64_t{createTime} + 28800;
  const int64_t midnight = core::Ticks::kUnixEpoch + (seconds - seconds % 86400) * core::Ticks::kPerSecond;
  const int64_t d = (nowLocalTicks - midnight) / core::Ticks::kPerSecond;
  return static_cast<int32_t>(std::llabs(d) / 86400 + 1);
}

float ChatStripY(int32_t screenWidth, int32_t screenHeight) {
  if (screenHeight <= 0) return 0;
  return static_cast<float>(screenWidth) / static_cast<float>(screenHeight) < 1.5f ? 90.0f : 0.0f;
}

}  // namespace game::protocol
