// The game server's guide reports (4014, 4020, 4021) and the growth quests (marked reached, claimed by 1407).
#include "devstack/GuideCommands.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "devstack/CampaignModes.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/GrowthQuestRules.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace devstack {

namespace {

using core::Value;
namespace acc = game::rules::account;
namespace guide = game::rules::guide;
namespace growth = game::rules::growthquest;
constexpr std::string_view kQuestTable = "ST_QuestReward", kQuestState = growth::kQuestState,
                           kQuestId = "questRewardId";
constexpr int32_t kGrowthQuestReward = 1408;

// 4014 {"Step"}: the guide line the player resumes at.
core::Status GuideLine(CommandContext& c) {
  const int32_t line = c.Int("Step");
  if (line < 0) return c.Error(kRetBadGuideLine), core::Status{};
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  SetInt(h.account(), acc::guideStep, line);
  h.AccountChanged();
  return h.Commit();
}

// 4020 {"dengJiZhiYinStep"}: level guide `line` is done; the mark moves to the next one (70 after the last).
core::Status LevelGuideDone(CommandContext& c) {
  const auto mark = guide::NextLevelGuideMark(c.Int("dengJiZhiYinStep"));
  if (!mark) return c.Error(kRetBadGuideLine), core::Status{};
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  Nested(h.account(), acc::values).Set(guide::kLevelGuideMarkEntry, core::Value(*mark));
  h.AccountChanged();
  return h.Commit();
}

// 4021 {"dengJiZhiYinZhiXianStep"}: a branch guide ran; its bit is set.
core::Status BranchGuideDone(CommandContext& c) {
  const int32_t bit = c.Int("dengJiZhiYinZhiXianStep");
  if (bit != guide::kAllianceBranchBit && bit != guide::kGeneralsBranchBit)
    return c.Error(kRetBadGuideBit), core::Status{};
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  const int32_t bits = NestedInt(h.account(), acc::values, guide::kBranchGuideBitsEntry);
  Nested(h.account(), acc::values).Set(guide::kBranchGuideBitsEntry, core::Value(bits | bit));
  h.AccountChanged();
  return h.Commit();
}

// After a command: a line of the new-player guide that ends in this command, sent (and, for most, done: no reply
// refused it), moves the line the next login resumes at (a fight's line moves with its victory instead).
core::Status MoveGuideLine(CommandContext& c) {
  const Value* func = c.request.IsMap() ? c.request.AsMap().Get("func") : nullptr;
  if (!func) return {};
  auto account = c.world.Record(c.playerId, kind::Account);
  if (!account || !account.value().IsMap()) return {};
  const auto move = guide::GuideLineAfterCommand(static_cast<int32_t>(net::DynNetObject::ToInt(*func).value_or(0)),
                                                 IntOf(account.value(), acc::guideStep));
  if (!move) return {};
  for (const std::string& text : c.replies) {
    const Value reply = net::JsonCodec::Decode(text);
    if (move->evenRefused || !reply.IsMap()) continue;
    for (std::string_view refusal : {"ret", "result"})
      if (const Value* code = reply.AsMap().Get(refusal); code && net::DynNetObject::ToInt(*code).value_or(0) != 0)
        return {};
  }
  Holdings h(c);
  if (auto s = h.Load(); !s) return s;
  SetInt(h.account(), acc::guideStep, move->line);
  h.AccountChanged();
  return h.Commit();
}

std::vector<int32_t> Ints(const std::vector<int64_t>& values) {
  std::vector<int32_t> out;
  for (int64_t v : values) out.push_back(static_cast<int32_t>(v));
  return out;
}

// What the growth quests count, from the account and the generals of the world (the quest's own state apart).
core::Result<growth::QuestFacts> GrowthFacts(CommandContext& c, Value& account) {
  growth::QuestFacts facts;
  facts.level = IntOf(account, acc::LV);
  facts.allianceId = IntOf(account, acc::allyId);
  facts.counter40 = NestedInt(account, acc::values, "40");
  facts.counter33 = NestedInt(account, acc::values, "33");
  auto generals = c.world.Records(c.playerId, kind::Partner);
  if (!generals) return core::Fail(generals.error());
  for (const Value& g : generals.value()) {
    facts.generalGrades.push_back(IntOf(g, game::rules::general::shengPin));
    facts.generalStars.push_back(IntOf(g, game::rules::general::starValue));
  }
  return facts;
}
growth::QuestProgress GrowthProgress(const CsvFolderTables& tables, const std::string& key,
                                     const growth::QuestFacts& facts) {
  return growth::Progress(static_cast<int32_t>(tables.GetInt(kQuestTable, key, "Quest_Type02")),
                          static_cast<int32_t>(tables.GetInt(kQuestTable, key, "Quest_Num")),
                          static_cast<int32_t>(tables.GetInt(kQuestTable, key, "Quest_Numlv")), facts);
}

// Ahead of every command (and the login's sync) and after it: a growth quest of the table whose target is reached
// and whose record is still in progress (or missing) becomes claimable, so its row offers the claim.
core::Status MarkReachedGrowthQuests(CommandContext& c, const CsvFolderTables* tables) {
  const net::CsvTable* table = tables ? tables->Table(kQuestTable) : nullptr;
  if (!table) return {};
  std::vector<int32_t> ids;
  for (const std::string& key : table->RowKeys()) {
    char* end = nullptr;
    const long id = std::strtol(key.c_str(), &end, 10);
    if (end != key.c_str() && *end == '\0' && growth::IsGrowthQuest(static_cast<int32_t>(id)))
      ids.push_back(static_cast<int32_t>(id));
  }
  if (ids.empty()) return {};
  auto account = c.world.Record(c.playerId, kind::Account);
  if (!account) return core::Fail(account.error());
  if (!account.value().IsMap()) return {};
  auto quests = c.world.Records(c.playerId, kind::QuestReward);
  if (!quests) return core::Fail(quests.error());
  auto facts = GrowthFacts(c, account.value());
  if (!facts) return core::Fail(facts.error());
  std::vector<Value> changed;
  for (int32_t id : ids) {
    Value record;
    for (const Value& q : quests.value())
      if (q.IsMap() && IntOf(q, kQuestId) == id) record = q.CloneDeep();
    if (record.IsMap() && IntOf(record, kQuestState) != growth::kInProgress) continue;
    if (!GrowthProgress(*tables, std::to_string(id), facts.value()).Done()) continue;
    if (!record.IsMap()) record = Table({{std::string(kQuestId), Value(id)}});
    record.AsMap().Set(kQuestState, Value(growth::kClaimable));
    changed.push_back(std::move(record));
  }
  return SaveQuestRecords(c, changed);
}

// 1407 {"questReward_type"}: a growth quest whose kind's target is reached and that is not claimed yet gives its
// rewards; its quest record becomes claimed (the QuestReward update) and 1408 tells the client.
core::Status ClaimGrowthQuest(CommandContext& c, const CsvFolderTables* tables) {
  const int32_t questId = c.Int("questReward_type");
  const std::string key = std::to_string(questId);
  if (!tables || !growth::IsGrowthQuest(questId) || tables->GetText(kQuestTable, key, "Quest_Type02").empty())
    return c.Error(kRetGrowthQuestUnknown), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto quests = c.world.Records(c.playerId, kind::QuestReward);
  if (!quests) return core::Fail(quests.error());
  Value record;
  for (const Value& q : quests.value())
    if (q.IsMap() && IntOf(q, kQuestId) == questId) record = q.CloneDeep();
  auto found = GrowthFacts(c, account.value());
  if (!found) return core::Fail(found.error());
  growth::QuestFacts facts = std::move(found.value());
  facts.recordState = record.IsMap() ? IntOf(record, kQuestState) : -1;
  if (facts.recordState == growth::kClaimed) return c.Error(kRetGrowthQuestClaimed), core::Status{};
  if (!GrowthProgress(*tables, key, facts).Done()) return c.Error(kRetGrowthQuestNotDone), core::Status{};
  std::vector<int32_t> ids = Ints(tables->GetIntList(kQuestTable, key, "Quest_Awards")),
                       counts = Ints(tables->GetIntList(kQuestTable, key, "Quest_Values"));
  const size_t common = std::min(ids.size(), counts.size());
  ids.resize(common), counts.resize(common);
  if (!record.IsMap()) record = Table({{std::string(kQuestId), Value(questId)}});
  record.AsMap().Set(kQuestState, Value(growth::kClaimed));
  std::vector<Value> records{record};
  if (auto saved = SaveQuestRecords(c, records); !saved) return saved;
  if (auto granted = GrantRewards(c, account.value(), ids, counts); !granted) return granted;
  c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_QuestRewardSystem)},
                 {"subFunc", Value(kGrowthQuestReward)},
                 {"result", Value(0)},
                 {"questReward_type", Value(questId)},
                 {"reward_items", IntList(ids)},
                 {"reward_nums", IntList(counts)}}));
  return {};
}

}  // namespace

void RegisterGuideCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables) {
  table.Register(4014, GuideLine);
  table.Register(4020, LevelGuideDone);
  table.Register(4021, BranchGuideDone);
  table.Register(1407, [tables](CommandContext& c) { return ClaimGrowthQuest(c, tables.get()); });
  table.AddBefore([tables](CommandContext& c) { return MarkReachedGrowthQuests(c, tables.get()); });
  table.AddAfter([tables](CommandContext& c) { return MarkReachedGrowthQuests(c, tables.get()); });
  table.AddAfter(MoveGuideLine);
}

}  // namespace devstack
