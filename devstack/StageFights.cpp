// Stage fights on the game server: set-up from the world and the client's tables, the report's rewards, the quit.
#include "devstack/StageFights.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "game/battle/BattleKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/EquipRules.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"

namespace devstack {

using core::Value;
namespace bkeys = game::battle::keys;
namespace acc = game::rules::account;
namespace Func = game::rules::Func;
namespace ReplyFunc = game::rules::ReplyFunc;
namespace SubFunc = game::rules::SubFunc;

namespace {

// Row keys of the tables the client reads with two key columns.
struct TableKeys {
  std::string_view table, key, key2;
};
constexpr TableKeys kTwoKeyTables[] = {{"ST_Exp", "lv", "isChar"},
                                       {"ST_PmilkLst", "gmoneyType", "Type"},
                                       {"ST_Relic", "type", "lv"},
                                       {"ST_LotteryReward", "pos", ""},
                                       {"ST_PmilkModel", "ID", ""}};

// Record fields of the world the fights read and write.
constexpr std::string_view kLineup = "lineup";
constexpr std::string_view kPlayerExp = "exp";
constexpr std::string_view kGeneralId = "partnerId";
constexpr std::string_view kGeneralLevel = "level";
constexpr std::string_view kGeneralExp = "exp";
constexpr std::string_view kItemId = "itemId";
constexpr std::string_view kItemCount = "count";
constexpr int64_t kMaxLevel = 100;
constexpr int64_t kStageDropItem = 2101;
// The server part of the fighter records' network ids.
constexpr std::string_view kFighterNetIdPrefix = "8,";
constexpr size_t kMaxLineup = 6;
int64_t IntField(const Value& record, std::string_view name) {
  const Value* v = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}

std::vector<int64_t> IntListField(const Value& record, std::string_view name) {
  std::vector<int64_t> out;
  const Value* v = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  if (!v || !v->IsList()) return out;
  for (const Value& e : v->AsList()) out.push_back(net::DynNetObject::ToInt(e).value_or(0));
  return out;
}

int64_t LeaderOf(const Value& account) {
  return IntField(account, acc::leaderKind) == 1 ? game::rules::kSecondLeader : game::rules::kFirstLeader;
}

// The guide lines that spend what a new player does not hold yet when the victory opening them is won.
constexpr int32_t kPromotionGuideLine = 3;
constexpr int32_t kStarGuideLine = 9;
constexpr int32_t kLevelPageGuideLine = 12;
constexpr int32_t kEquipPromotionGuideLine = 15;
// The level line's experience pills: the smallest, enough for a level of a general at the second chapter's levels
// (ST_Exp's general rows 6 and 7 need 2160 and 2940).
constexpr int32_t kLevelPagePills = 30;

// A line's first command needs more than the guided road gives: the promotion line a stone, which only events
// give, and more coins than a new player holds by then; the star line one star step of the leader's fragments and
// its coins; the level line experience pills, which no fight drops; the equipment's promotion line (after the guided
// elite stage) the stones of a first promotion and its coins. The stage's first victory, which opens the line,
// brings them (the line the stack keeps may already stand at the line: line 10's end moves it to 12).
void AddGuideLineGift(int64_t battleId, bool firstVictory, StageRewards& rewards, const Value& account) {
  namespace gk = game::rules::general;
  const auto opened = game::rules::guide::GuideLineAfterVictory(static_cast<int32_t>(battleId));
  if (!opened || !firstVictory || IntField(account, acc::guideStep) > *opened) return;
  if (*opened == kPromotionGuideLine) {
    rewards.coins += gk::kPromotionCoins[0];
    rewards.dropItems.push_back(gk::kPromotionMaterial);
    rewards.dropCounts.push_back(gk::PromotionMaterialCount(0));
  } else if (*opened == kStarGuideLine) {
    const auto step = static_cast<size_t>(gk::kLeaderStars - gk::kInitialStars);
    rewards.coins += gk::kStarStepCoins[step];
    rewards.dropItems.push_back(LeaderOf(account));
    rewards.dropCounts.push_back(gk::kStarStepFragments[step]);
  } else if (*opened == kLevelPageGuideLine) {
    rewards.dropItems.push_back(gk::kFirstExpItem);
    rewards.dropCounts.push_back(kLevelPagePills);
  } else if (*opened == kEquipPromotionGuideLine) {
    namespace eq = game::rules::equip;
    rewards.coins += eq::GradeEntry(eq::shengPingNormMoney, 0);
    for (const auto& cost : eq::PromotionItems(0))
      if (cost.itemId > 0 && cost.count > 0) {
        rewards.dropItems.push_back(cost.itemId);
        rewards.dropCounts.push_back(cost.count);
      }
  }
}

// Adds experience at the rows of ST_Exp (level + "_" + isChar): a level is passed while the gain covers its need;
// a missing or zero need stops the climb.
struct ExpClimb {
  int64_t level = 1, exp = 0;
  bool levelledUp = false;
};
ExpClimb Climb(const CsvFolderTables& tables, int64_t level, int64_t exp, int64_t gain, int isChar) {
  ExpClimb out{std::clamp<int64_t>(level, 1, kMaxLevel), std::max<int64_t>(exp, 0) + std::max<int64_t>(gain, 0)};
  while (out.level < kMaxLevel) {
    const int64_t need =
        tables.GetInt(bkeys::kExpTable, std::to_string(out.level) + "_" + std::to_string(isChar), "exp");
    if (need <= 0 || out.exp < need) break;
    out.exp -= need;
    ++out.level;
    out.levelledUp = true;
  }
  return out;
}

// A normal stage's share of the experience that takes the lord from its chapter's level to the next chapter's
// (ST_Chapter's Chapter_Lv): the chapter's stages won in order open the next chapter, the later stages giving the
// larger shares (stage k of n gets k / (1 + ... + n) of it). None for a stage outside its chapter's normal list or for
// a chapter without a higher next one.
int64_t ChapterShareOfExp(const CsvFolderTables& tables, const std::string& chapterRow, int64_t battleId) {
  const std::vector<int64_t> stages = tables.GetIntList(bkeys::kChapterTable, chapterRow, "Chapter_PTBattles");
  const auto at = std::find(stages.begin(), stages.end(), battleId);
  if (at == stages.end()) return 0;
  const int64_t chapterId = std::atoll(chapterRow.c_str());
  const int64_t from = tables.GetInt(bkeys::kChapterTable, chapterRow, "Chapter_Lv");
  const int64_t to = tables.GetInt(bkeys::kChapterTable, std::to_string(chapterId + 1), "Chapter_Lv");
  int64_t need = 0;
  for (int64_t level = std::max<int64_t>(from, 1); level < std::min(to, kMaxLevel); ++level)
    need += std::max<int64_t>(0, tables.GetInt(bkeys::kExpTable, std::to_string(level) + "_0", "exp"));
  const auto count = static_cast<int64_t>(stages.size()), place = (at - stages.begin()) + 1;
  const int64_t shares = count * (count + 1) / 2;
  return (need * place + shares - 1) / shares;  // rounded up: the chapter's shares together reach the need
}

std::string ReportKey(const Value& command) {
  return std::to_string(IntField(command, "battleId")) + "/" + std::to_string(IntField(command, "star")) + "/" +
         std::to_string(IntField(command, "result")) + "/" +
         (command.AsMap().Get("m") && command.AsMap().Get("m")->IsString() ? command.AsMap().Get("m")->AsString()
                                                                           : std::string());
}

}  // namespace

std::vector<int64_t> FirstOpenGenerals(const CsvFolderTables& tables) {
  return tables.GetIntList("ST_CharOpen", "1", "charIds");
}

// The new-player guide's fights come before its line-up line gives the player a team: while the account's guide
// line is the one a guided stage's victory ends, the stage is fought by the leader at position 2 between the
// generals the game opens first (ST_CharOpen row 1), which the guide's rows point at (the ultimate of position 2,
// the combination of position 1). The account's line-up is left as it is. None for any other fight.
std::optional<std::vector<int64_t>> GuideFightTeam(const CsvFolderTables& tables, const Value& account,
                                                   int64_t battleId) {
  namespace guide = game::rules::guide;
  const auto opened = guide::GuideLineAfterVictory(static_cast<int32_t>(battleId));
  const int64_t line = IntField(account, acc::guideStep);
  if (!opened || line + 1 != *opened || line >= guide::kLineupGuideLine) return std::nullopt;
  const int64_t leader = LeaderOf(account);
  std::vector<int64_t> guests;
  for (int64_t id : FirstOpenGenerals(tables))
    if (id > 0 && id != leader && std::find(guests.begin(), guests.end(), id) == guests.end()) guests.push_back(id);
  if (guests.empty()) return std::nullopt;
  std::vector<int64_t> team{guests.front(), leader};
  team.insert(team.end(), guests.begin() + 1, guests.end());
  return team;
}

// A general of the line-up as the fight reads it: the ST_Char skills (normal, combination, rage, alternate) and
// stats that grow with the level.
Value GeneralActor(const CsvFolderTables& tables, int64_t generalId, int64_t level, int64_t position) {
  const std::string row = std::to_string(generalId);
  std::vector<int64_t> skills = tables.GetIntList(bkeys::kCharTable, row, "skills");
  auto skill = [&](size_t i, int64_t fallback) { return i < skills.size() && skills[i] > 0 ? skills[i] : fallback; };
  level = std::clamp<int64_t>(level, 1, kMaxLevel);
  const int64_t hp = 2600 + 120 * level;
  Value actor = Value::MakeMap();
  auto& m = actor.AsMap();
  m.Set(bkeys::kCharId, Value(generalId));
  m.Set(bkeys::kPosition, Value(position));
  m.Set(bkeys::kHp, Value(hp));
  m.Set(bkeys::kMaxHp, Value(hp));
  m.Set(bkeys::kRage, Value(int64_t{40}));
  m.Set(bkeys::kComboEnergy, Value(int64_t{60}));
  m.Set(bkeys::kLevel, Value(level));
  m.Set(bkeys::kNormalSkillId, Value(skill(0, 9001)));
  m.Set(bkeys::kComboSkillId, Value(skill(1, 0)));
  m.Set(bkeys::kComboSkillLevel, Value(int64_t{2}));
  m.Set(bkeys::kRageSkillId, Value(skill(2, 9101)));
  m.Set(bkeys::kRageSkillLevel, Value(int64_t{3}));
  m.Set(bkeys::kAlternateSkillId, Value(skill(3, 9002)));
  m.Set(bkeys::kAlternateSkillLevel, Value(int64_t{2}));
  m.Set(bkeys::kExtraAttribute, Value(int64_t{31}));
  const int64_t stats[9] = {500 + 20 * level, 300 + 10 * level, 250, 300, 800 + 30 * level, 200, 600, 200, 150};
  for (int i = 0; i < 9; ++i) m.Set(std::string(bkeys::kAttributePrefix) + std::to_string(i + 1), Value(stats[i]));
  return actor;
}

// An enemy of a team: the general's ST_Char skills at the team's level, with the lighter stats of the stage's
// soldiers.
Value EnemyActor(const CsvFolderTables& tables, int64_t generalId, int64_t level, int64_t position) {
  Value actor = GeneralActor(tables, generalId, level, position);
  level = std::clamp<int64_t>(level, 1, kMaxLevel);
  const int64_t hp = 400 + 80 * level;
  auto& m = actor.AsMap();
  m.Set(bkeys::kHp, Value(hp));
  m.Set(bkeys::kMaxHp, Value(hp));
  m.Set(bkeys::kComboSkillId, Value(int64_t{0}));
  const int64_t stats[9] = {120 + 15 * level, 100 + 8 * level, 150, 150, 300 + 20 * level, 100, 300, 100, 100};
  for (int i = 0; i < 9; ++i) m.Set(std::string(bkeys::kAttributePrefix) + std::to_string(i + 1), Value(stats[i]));
  return actor;
}

// ---- tables ----

int64_t GiveLordExp(const CsvFolderTables& tables, Value& account, int64_t gain) {
  const int64_t level = std::max<int64_t>(1, IntField(account, acc::LV));
  const ExpClimb player = Climb(tables, level, IntField(account, kPlayerExp), gain, 0);
  account.AsMap().Set(acc::LV, Value(player.level));
  account.AsMap().Set(kPlayerExp, Value(player.exp));
  if (player.level > level) {
    const int64_t gained = (player.level - level) * acc::kStaminaPerLevel;
    Nested(account, acc::values)
        .Set(acc::staminaEntry, Value(NestedInt(account, acc::values, acc::staminaEntry) + gained));
  }
  return player.level - level;
}

core::Result<std::shared_ptr<CsvFolderTables>> CsvFolderTables::Open(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return core::Fail("tables: no folder " + folder.string());
  auto tables = std::make_shared<CsvFolderTables>();
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".csv") continue;
    const std::string name = entry.path().stem().string();
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string_view key = "id", key2;
    for (const auto& row : kTwoKeyTables) {
      if (row.table == name) key = row.key, key2 = row.key2;
    }
    if (name == bkeys::kChapterTable || name == "KT_Chapter") key = "Chapter_ID";
    auto table = net::CsvTable::FromText(name, text.str(), key, key2);
    if (!table) return core::Fail("tables: " + name + ": " + table.error());
    tables->tables_.emplace(name, std::move(table.value()));
  }
  return tables;
}

const net::CsvTable* CsvFolderTables::Table(std::string_view table) const {
  auto found = tables_.find(table);
  return found == tables_.end() ? nullptr : &found->second;
}

std::string CsvFolderTables::GetText(std::string_view table, std::string_view row, std::string_view column) const {
  const net::CsvTable* t = Table(table);
  return t ? t->GetString(row, column) : std::string();
}

int64_t CsvFolderTables::GetInt(std::string_view table, std::string_view row, std::string_view column) const {
  std::string text = GetText(table, row, column);
  return text.empty() ? 0 : game::battle::ReadIntCell(Value(text));
}
float CsvFolderTables::GetFloat(std::string_view table, std::string_view row, std::string_view column) const {
  std::string text = GetText(table, row, column);
  return text.empty() ? 0.0f : game::battle::ReadFloatCell(Value(text));
}
std::vector<int64_t> CsvFolderTables::GetIntList(std::string_view table, std::string_view row,
                                                 std::string_view column) const {
  std::string text = GetText(table, row, column);
  return text.empty() ? std::vector<int64_t>{} : game::battle::ReadIntListCell(Value(text));
}
std::vector<float> CsvFolderTables::GetFloatList(std::string_view table, std::string_view row,
                                                 std::string_view column) const {
  std::string text = GetText(table, row, column);
  return text.empty() ? std::vector<float>{} : game::battle::ReadFloatListCell(Value(text));
}

std::filesystem::path DefaultTablesFolder() {
  return std::filesystem::path(QO_SOURCE_DIR) / "content" / "packages" / "Csv" / "tables";
}

// ---- fights ----

StageFights::StageFights(std::shared_ptr<CsvFolderTables> tables, StageFightSettings settings,
                         std::function<uint64_t()> draw)
    : tables_(std::move(tables)),
      campaign_(std::make_shared<Campaign>(tables_, draw)),
      fights_(tables_.get(), std::move(settings), std::move(draw)) {}

core::Result<Value> StageWaves(const CsvFolderTables& tables, int64_t battleId) {
  const std::string stage = std::to_string(battleId);
  const net::CsvTable* battles = tables.Table(bkeys::kBattleTable);
  const net::CsvTable* teams = tables.Table(bkeys::kNpcTeamTable);
  if (!battles || !battles->HasRow(stage) || !teams) return core::Fail("no stage " + stage);
  Value waves = Value::MakeList();
  // One wave per enemy team of the stage, its generals at their positions and the team's level.
  for (int64_t team : tables.GetIntList(bkeys::kBattleTable, stage, "npcteam")) {
    const std::string row = std::to_string(team);
    if (!teams->HasRow(row)) return core::Fail("stage " + stage + ": no enemy team " + row);
    const std::vector<int64_t> generals = tables.GetIntList(bkeys::kNpcTeamTable, row, "charIds");
    const std::vector<int64_t> positions = tables.GetIntList(bkeys::kNpcTeamTable, row, "positions");
    const int64_t level = tables.GetInt(bkeys::kNpcTeamTable, row, "level");
    Value wave = Value::MakeList();
    for (size_t i = 0; i < generals.size() && i < positions.size(); ++i) {
      if (generals[i] <= 0 || positions[i] < 11 || positions[i] > 16) continue;
      wave.AsList().push_back(EnemyActor(tables, generals[i], level, positions[i]));
    }
    if (wave.AsList().empty()) return core::Fail("stage " + stage + ": enemy team " + row + " is empty");
    waves.AsList().push_back(std::move(wave));
  }
  if (waves.AsList().empty()) return core::Fail("stage " + stage + " has no enemy team");
  return waves;
}

core::Result<StageFightSetup> StageFights::Setup(GameWorld& world, int64_t playerId, int64_t battleId) const {
  StageFightSetup setup;
  setup.playerId = playerId;
  setup.battleId = battleId;
  auto waves = StageWaves(*tables_, battleId);
  if (!waves) return core::Fail(waves.error());
  setup.waves = std::move(waves.value());

  auto account = world.Record(playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  auto partners = world.Records(playerId, kind::Partner);
  if (!partners) return core::Fail(partners.error());
  setup.ownTeam = Value::MakeList();
  auto levelOf = [&](int64_t generalId) -> std::optional<int64_t> {
    for (const Value& partner : partners.value())
      if (IntField(partner, kGeneralId) == generalId) return IntField(partner, kGeneralLevel);
    return std::nullopt;
  };
  const std::vector<int64_t> lineup = IntListField(account.value(), kLineup);
  const std::vector<int64_t> team = GuideFightTeam(*tables_, account.value(), battleId).value_or(lineup);
  const int64_t leaderLevel = levelOf(LeaderOf(account.value())).value_or(1);
  for (int64_t generalId : team) {
    if (generalId <= 0 || setup.ownTeam.AsList().size() == kMaxLineup) continue;
    const int64_t position = static_cast<int64_t>(setup.ownTeam.AsList().size()) + 1;
    // A guest of the guide's team fights at the leader's level.
    setup.ownTeam.AsList().push_back(
        GeneralActor(*tables_, generalId, levelOf(generalId).value_or(leaderLevel), position));
  }
  if (setup.ownTeam.AsList().empty()) return core::Fail("empty line-up");
  // Each fighter record has a network id of its own, as every record the client merges into its registry does.
  auto identify = [&](Value& group, int64_t wave) {
    for (Value& actor : group.AsList()) {
      const int64_t serial = (playerId * 100 + wave) * 100 + IntField(actor, bkeys::kPosition);
      actor.AsMap().Set("RPCNetID", Value(std::string(kFighterNetIdPrefix) + std::to_string(serial)));
    }
  };
  identify(setup.ownTeam, 0);
  for (size_t i = 0; i < setup.waves.AsList().size(); ++i)
    identify(setup.waves.AsList()[i], static_cast<int64_t>(i) + 1);
  return setup;
}

StageRewards StageFights::Rewards(int64_t battleId) const {
  // What a victory gives grows with the stage's place in its chapter; every victory drops one of the chapter's
  // items.
  const std::string stage = std::to_string(battleId);
  const std::string chapterRow = std::to_string(tables_->GetInt(bkeys::kBattleTable, stage, "chapter"));
  const int64_t chapter = std::max<int64_t>(1, tables_->GetInt(bkeys::kChapterTable, chapterRow, "Chapter_Pos"));
  const int64_t place = std::clamp<int64_t>(battleId % 100, 1, 99);
  StageRewards rewards;
  rewards.coins = 100 * chapter + 50 * place;
  rewards.playerExp = std::max<int64_t>(20 + 10 * place, ChapterShareOfExp(*tables_, chapterRow, battleId));
  rewards.generalExp = 2 * rewards.playerExp;
  rewards.dropItems = {kStageDropItem};
  rewards.dropCounts = {1};
  return rewards;
}

bool StageFights::HasOpenFight(int64_t playerId) const {
  return fights_.HasOpenFight(playerId);
}

void StageFights::Begin(CommandContext& c) {
  const int32_t atkCount = c.Int("atkCount");
  if (atkCount != 0) {
    core::Logger::LogWarning("game server: stage " + std::to_string(c.Int("battleId")) + ": atkCount " +
                             std::to_string(atkCount) + " is a sweep, not served by the fight");
    c.Error(kRetSweepNotHere);
    return;
  }
  const int32_t battleId = c.Int("battleId");
  auto setup = Setup(c.world, c.playerId, battleId);
  if (!setup) {
    core::Logger::LogWarning("game server: stage not started: " + setup.error());
    c.Error(setup.error() == "empty line-up" ? kRetNoLineup : kRetNoStage);
    return;
  }
  if (fights_.HasOpenFight(c.playerId)) {
    core::Logger::LogWarning("game server: player " + std::to_string(c.playerId) +
                             " starts a stage with a fight open; the open one is closed");
  }
  auto start = fights_.Begin(setup.value());
  if (!start) {
    core::Logger::LogWarning("game server: stage not started: " + start.error());
    c.Error(kRetNoStage);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    answered_.erase(c.playerId);
  }
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_StageSystem)},
                 {"subFunc", Value(SubFunc::kCB_StageBattle)},
                 {"result", Value(0)},
                 {"atkCount", Value(0)},
                 {"battleId", Value(battleId)}}));
  // The own side's speed value, which the fight's side plate shows: the line-up's ST_Char speeds summed.
  if (auto account = c.world.Record(c.playerId, kind::Account); account && account.value().IsMap()) {
    int64_t speed = 0;
    for (const Value& actor : setup.value().ownTeam.AsList())
      speed += tables_->GetInt(bkeys::kCharTable, std::to_string(IntField(actor, bkeys::kCharId)), "speed");
    if (IntField(account.value(), bkeys::kBeginValue) != speed) {
      Value changed = account.value().CloneDeep();
      changed.AsMap().Set(bkeys::kBeginValue, Value(speed));
      if (auto saved = c.world.SaveRecord(c.playerId, kind::Account, changed); saved)
        c.UpdateRecord(kind::Account, changed);
      else
        core::Logger::LogWarning("game server: the line-up's speed not saved: " + saved.error());
    }
  }
  c.Reply(start.value());
}

core::Status StageFights::SaveRewards(CommandContext& c, const StageFight::Verdict& verdict, Value& info) {
  auto accountRead = c.world.Record(c.playerId, kind::Account);
  if (!accountRead) return core::Fail(accountRead.error());
  if (!accountRead.value().IsMap()) return core::Fail("no account record");
  Value account = accountRead.value().CloneDeep();
  const bool won = verdict.result == 0;
  StageRewards rewards = won ? Rewards(verdict.battleId) : StageRewards{};
  if (won)
    AddGuideLineGift(verdict.battleId, !campaign_->WonBefore(c, static_cast<int32_t>(verdict.battleId)), rewards,
                     account);
  const int64_t level = std::max<int64_t>(1, IntField(account, acc::LV));
  const int64_t exp = IntField(account, kPlayerExp);

  info.AsMap().Set(bkeys::kIsLose, Value(int64_t{won ? 0 : 1}));
  info.AsMap().Set(bkeys::kStars, Value(verdict.star));
  info.AsMap().Set(bkeys::kRewardAmount1, Value(rewards.coins));
  info.AsMap().Set(bkeys::kRewardAmount2, Value(rewards.playerExp));
  info.AsMap().Set(bkeys::kGeneralExpGain, Value(rewards.generalExp));
  info.AsMap().Set(bkeys::kResultExpGain, Value(rewards.playerExp));
  info.AsMap().Set(bkeys::kResultLevel, Value(level));
  info.AsMap().Set(bkeys::kResultExp, Value(exp));
  info.AsMap().Set(bkeys::kDropItems, Int64List(rewards.dropItems));
  info.AsMap().Set(bkeys::kDropCounts, Int64List(rewards.dropCounts));
  std::vector<int64_t> levelledUp;
  if (!won) {
    info.AsMap().Set(bkeys::kLevelUpGenerals, Int64List(levelledUp));
    return {};
  }

  // The account: coins and experience; the campaign's records: stars, the day's attack, stamina and progress.
  account.AsMap().Set(acc::money, Value(IntField(account, acc::money) + rewards.coins));
  GiveLordExp(*tables_, account, rewards.playerExp);
  if (auto saved = campaign_->RecordVictory(c, static_cast<int32_t>(verdict.battleId),
                                            static_cast<int32_t>(verdict.star), account);
      !saved)
    return saved;
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Account, account); !saved) return saved;

  // The line-up's generals: experience and levels.
  auto partners = c.world.Records(c.playerId, kind::Partner);
  if (!partners) return core::Fail(partners.error());
  const std::vector<int64_t> lineup = IntListField(account, kLineup);
  std::vector<Value> changedPartners;
  for (Value partner : partners.value()) {
    const int64_t generalId = IntField(partner, kGeneralId);
    if (std::find(lineup.begin(), lineup.end(), generalId) == lineup.end()) continue;
    partner = partner.CloneDeep();
    const ExpClimb general =
        Climb(*tables_, IntField(partner, kGeneralLevel), IntField(partner, kGeneralExp), rewards.generalExp, 1);
    partner.AsMap().Set(kGeneralLevel, Value(general.level));
    partner.AsMap().Set(kGeneralExp, Value(general.exp));
    RefreshGeneralStats(partner);  // attributes and power follow the level
    if (general.levelledUp) levelledUp.push_back(generalId);
    if (auto saved = c.world.SaveRecord(c.playerId, kind::Partner, partner); !saved) return saved;
    changedPartners.push_back(partner);
  }
  info.AsMap().Set(bkeys::kLevelUpGenerals, Int64List(levelledUp));

  // The drops: counts added to the item the player holds, or a new item.
  auto items = c.world.Records(c.playerId, kind::Item);
  if (!items) return core::Fail(items.error());
  std::vector<Value> changedItems;
  for (size_t i = 0; i < rewards.dropItems.size(); ++i) {
    if (rewards.dropItems[i] <= 0 || rewards.dropCounts[i] <= 0) continue;
    bool found = false;
    for (Value& item : items.value()) {
      if (IntField(item, kItemId) != rewards.dropItems[i]) continue;
      item = item.CloneDeep();
      item.AsMap().Set(kItemCount, Value(IntField(item, kItemCount) + rewards.dropCounts[i]));
      if (auto saved = c.world.SaveRecord(c.playerId, kind::Item, item); !saved) return saved;
      changedItems.push_back(item);
      found = true;
      break;
    }
    if (!found) {
      auto added = c.world.AddRecord(
          c.playerId, kind::Item,
          Table({{kItemId, Value(rewards.dropItems[i])}, {kItemCount, Value(rewards.dropCounts[i])}}));
      if (!added) return core::Fail(added.error());
      items.value().push_back(added.value());
      changedItems.push_back(added.value());
    }
  }

  // The update names what changed, so the client runs its follow-ups (the level-up pop-up after a rise).
  c.UpdateRecord(kind::Account, account,
                 IntField(account, acc::LV) > level ? Changes({kChangeCoins, kChangeLevel, kChangeStamina})
                                                    : Changes({kChangeCoins, kChangeStamina}));
  if (!changedPartners.empty()) c.UpdateGroup(kind::Partner, changedPartners);
  if (!changedItems.empty()) c.UpdateGroup(kind::Item, changedItems);
  return {};
}

core::Status StageFights::Report(CommandContext& c) {
  const std::string key = ReportKey(c.request);
  {
    std::lock_guard lock(mutex_);
    auto found = answered_.find(c.playerId);
    if (found != answered_.end() && found->second.key == key) {
      // The identical report again (a resend after a lost reply): the same answer, nothing given twice.
      c.replies = found->second.replies;
      return {};
    }
  }
  StageFight::Verdict verdict = fights_.Report(c.playerId, c.request);
  if (verdict.ret < 0) {
    c.Error(static_cast<int32_t>(verdict.ret));
    return {};
  }
  Value info = Table({{"RPCNetID", Value("9," + std::to_string(c.playerId))},
                      {"battleId", Value(verdict.battleId)},
                      {"star", Value(verdict.star)},
                      {"result", Value(verdict.result)}});
  // Every reward in the command's one transaction: a failure rolls all of them back.
  if (auto saved = SaveRewards(c, verdict, info); !saved) return saved;
  c.Reply(Table({{"func", Value(ReplyFunc::kCB_PveResult)}, {bkeys::kResultInfo, info}}));
  std::lock_guard lock(mutex_);
  answered_[c.playerId] = Answered{key, c.replies};
  return {};
}

void StageFights::Quit(CommandContext& c) {
  if (fights_.Close(c.playerId)) {
    core::Logger::LogWarning("game server: player " + std::to_string(c.playerId) + " left the stage fight");
  }
}

void RegisterStageFights(CommandTable& table, std::shared_ptr<StageFights> fights) {
  // One 1201 handler: the campaign takes the sweeps, checks a fight and hands it here (4015 alike).
  RegisterCampaignCommands(table, fights->campaign(), [fights](CommandContext& c) -> core::Status {
    fights->Begin(c);
    return {};
  });
  table.Register(Func::kStageFightReport, [fights](CommandContext& c) { return fights->Report(c); });
  table.Register(Func::kRequestPvpQuit, [fights](CommandContext& c) -> core::Status {
    fights->Quit(c);
    return {};
  });
}

}  // namespace devstack
