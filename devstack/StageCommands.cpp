// Sweeps, stage resets and chapter chests on the game server: every check before any change.
#include "devstack/StageCommands.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"
#include "game/rules/StageRules.h"

namespace devstack {

using core::Value;
namespace rules = game::rules;
namespace acc = game::rules::account;
namespace chapter = game::rules::chapter;

namespace {

// battleId, chapter, stamina, attacks a day, coins, drop, drop count.
constexpr std::array<StageEntry, 9> kStages = {{
    {10001, 1, 6, 0, 100, 3001, 1},
    {10002, 1, 6, 0, 120, 3001, 1},
    {10003, 1, 6, 0, 140, 3001, 2},
    {10004, 1, 6, 0, 160, 3003, 1},
    {10005, 1, 6, 0, 200, 3003, 1},
    {20001, 1, 12, rules::kStageDailyAttacks, 300, 3003, 1},
    {20002, 1, 12, rules::kStageDailyAttacks, 350, 3003, 1},
    {20003, 1, 12, rules::kStageDailyAttacks, 400, 3003, 2},
    {35001, 1, 18, rules::kStageDailyAttacks, 600, 3003, 3},
}};
// Chapter, mode (as StageMode numbers it), coins, item, item count.
constexpr std::array<ChestEntry, 3> kChests = {{
    {1, 1, 2000, 3003, 1},
    {1, 2, 3000, 3003, 3},
    {1, 3, 5000, 3003, 5},
}};

std::string Key(int32_t n) {
  return std::to_string(n);
}

// The group update goes out only after the save succeeded, so the client is not shown a record
// that was not stored.
core::Status SaveChapter(CommandContext& c, const Value& record) {
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Chapter, record); !saved) return saved;
  c.UpdateGroup(kind::Chapter, {record});
  return {};
}

// A refusal the client's stage handlers show nothing for: the message reply tells the player.
void Refuse(CommandContext& c, int32_t subFunc, int32_t result, Value extra = Value()) {
  Value reply = Table(
      {{"func", Value(rules::ReplyFunc::kCB_StageSystem)}, {"subFunc", Value(subFunc)}, {"result", Value(result)}});
  // Fields of `extra` land beside func, subFunc and result in the same table, so a key of one of
  // those names would replace it.
  if (extra.IsMap()) {
    for (const auto& [key, value] : extra.AsMap()) reply.AsMap().Set(key, value);
  }
  c.Reply(reply);
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value("MSG_STAGE_FAILD_" + std::to_string(result))},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

int32_t Stamina(Value& account) {
  return NestedInt(account, acc::values, acc::staminaEntry);
}

// Adds one reward to running totals, keeping the first order of the ids.
void AddTo(std::vector<int32_t>& ids, std::vector<int32_t>& counts, int32_t id, int32_t count) {
  if (id == 0 || count <= 0) return;
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) {
    ids.push_back(id);
    counts.push_back(count);
  } else {
    int32_t& total = counts[static_cast<size_t>(it - ids.begin())];
    // The sum is taken in 64 bits and held at INT32_MAX, so a large total stays there instead of
    // wrapping negative.
    total = static_cast<int32_t>(std::min<int64_t>(int64_t{total} + count, INT32_MAX));
  }
}

core::Status ResetStage(CommandContext& c) {
  const int32_t battleId = c.Int("battleId");
  // Fields that did not read as asked end the command here, before any of them is used and with
  // nothing changed.
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_ResetStage;
  const StageEntry* stage = FindStage(battleId);
  // An unknown stage gets an empty value instead of a lookup, so the next check catches only
  // lookups that failed; the unknown stage itself is refused after it.
  auto record = stage ? FindRecord(c, kind::Chapter, "chapterId", stage->chapter) : core::Result<Value>(Value());
  if (!record) return core::Fail(record.error());
  // A stage with dailyAttacks 0, such as 10001, has no daily cap and so nothing to reset. The null
  // test comes first because the other tests follow the pointer.
  if (!stage || stage->dailyAttacks == 0 || !record.value().IsMap()) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& ch = record.value();
  // A stored count below zero is read as 0, which keeps it from adding resets to the limit or
  // reaching ResetCost.
  const int32_t resets = std::max(0, NestedInt(ch, chapter::stageResets, Key(battleId)));
  if (resets >= rules::ResetsForVip(IntOf(account.value(), acc::vip))) {
    Refuse(c, sub, kResetLimitReached);
    return {};
  }
  // The price follows from the resets already made. This check comes last because it also takes
  // the diamonds from the loaded account, which is stored only by SaveAccount below.
  if (!TakeDiamonds(account.value(), rules::ResetCost(resets))) {
    Refuse(c, sub, kResetNoDiamonds);
    return {};
  }
  // The reset is counted in the same record that clears the attacks, so one save stores both, and
  // the next reset is priced from the raised count.
  Nested(ch, chapter::stageResets).Set(Key(battleId), Value(resets + 1));
  Nested(ch, chapter::stageAttacks).Set(Key(battleId), Value(0));
  if (auto saved = SaveChapter(c, ch); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_StageSystem)}, {"subFunc", Value(sub)}, {"result", Value(0)}}));
  return {};
}

core::Status ChapterChest(CommandContext& c) {
  const int32_t chapterId = c.Int("chapter_id");
  const int32_t mode = c.Int("chapter_type");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_ChapterChest;
  const ChestEntry* chest = nullptr;
  for (const ChestEntry& entry : kChests) {
    if (entry.chapter == chapterId && entry.mode == mode) chest = &entry;
  }
  auto record = FindRecord(c, kind::Chapter, "chapterId", chapterId);
  if (!record) return core::Fail(record.error());
  // The player needs a record of the chapter as well as a listed chest; one is first created by
  // RecordStageStars on a win.
  if (!chest || !record.value().IsMap()) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  Value& ch = record.value();
  // Reached when every stage of the chapter in that mode has been cleared.
  bool reached = true;
  // A stage without stars reads as 0, so a single uncleared stage of this chapter and mode keeps
  // the chest shut. The number of stars does not matter beyond the first.
  for (const StageEntry& stage : kStages) {
    if (stage.chapter == chapterId && StageMode(stage.battleId) == mode)
      reached = reached && NestedInt(ch, chapter::stageStars, Key(stage.battleId)) > 0;
  }
  if (!reached) {
    Refuse(c, sub, kChestNotReached);
    return {};
  }
  // The claim is kept per mode inside the chapter's record, so each of a chapter's chests can be
  // taken once and on its own.
  if (NestedInt(ch, chapter::chestsClaimed, Key(mode)) != 0) {
    Refuse(c, sub, kChestClaimed);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  std::vector<int32_t> ids, counts;
  AddTo(ids, counts, rules::kRewardCoins, chest->coins);
  AddTo(ids, counts, chest->itemId, chest->itemCount);
  // Rewards and the claim mark are first made on the loaded copies. The three saves below store
  // them, and a failed one returns before the success reply and the notice.
  GiveRewards(account.value(), items.value(), ids, counts);
  Nested(ch, chapter::chestsClaimed).Set(Key(mode), Value(1));
  if (auto saved = SaveChapter(c, ch); !saved) return saved;
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins})); !saved) return saved;
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_StageSystem)}, {"subFunc", Value(sub)}, {"result", Value(0)}}));
  RewardNotice(c, ids, counts);
  return {};
}

}  // namespace

std::span<const StageEntry> StageFile() {
  return kStages;
}
std::span<const ChestEntry> ChestFile() {
  return kChests;
}

// The pointer leads into the constant table, so it stays valid and is not owned by the caller;
// null means the stage is not listed.
const StageEntry* FindStage(int32_t battleId) {
  for (const StageEntry& stage : kStages) {
    if (stage.battleId == battleId) return &stage;
  }
  return nullptr;
}

int32_t StageMode(int32_t battleId) {
  // The highest threshold is tested first, since a hard stage's id would pass the elite test too.
  if (battleId >= rules::kFirstHardStage) return 3;
  if (battleId >= rules::kFirstEliteStage) return 2;
  return 1;
}

// Keeps the best result: a stage held at 3 stars stays at 3 after a win with 2. A fight without
// stars writes nothing, so it does not create a chapter record either.
core::Status RecordStageStars(CommandContext& c, int32_t chapterId, int32_t battleId, int32_t stars) {
  if (stars <= 0) return {};
  auto record = FindRecord(c, kind::Chapter, "chapterId", chapterId);
  if (!record) return core::Fail(record.error());
  Value ch = record.value();
  if (!ch.IsMap()) {
    auto added = c.world.AddRecord(c.playerId, kind::Chapter, Table({{"chapterId", Value(chapterId)}}));
    if (!added) return core::Fail(added.error());
    // Work goes on with the record AddRecord returned, not with the bare table handed to it,
    // because SaveChapter has to store that same record.
    ch = added.value();
  }
  const int32_t best = std::max(stars, NestedInt(ch, chapter::stageStars, Key(battleId)));
  Nested(ch, chapter::stageStars).Set(Key(battleId), Value(best));
  return SaveChapter(c, ch);
}

core::Status SweepStage(CommandContext& c) {
  const int32_t battleId = c.Int("battleId");
  const int32_t count = c.Int("atkCount");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_StageSweep;
  Value echo = Table({{"battleId", Value(battleId)}, {"atkCount", Value(count)}});
  // Bounding the count first also bounds the products and the loop below, which use it unchecked.
  if (count < 1 || count > rules::kMaxSweepCount) {
    Refuse(c, sub, kStageBadCount, echo);
    return {};
  }
  const StageEntry* stage = FindStage(battleId);
  auto record = stage ? FindRecord(c, kind::Chapter, "chapterId", stage->chapter) : core::Result<Value>(Value());
  if (!record) return core::Fail(record.error());
  if (!stage) {
    Refuse(c, sub, kStageUnknown, echo);
    return {};
  }
  Value& ch = record.value();
  // Only a stage already won can be swept; the stars come from RecordStageStars.
  if (!ch.IsMap() || NestedInt(ch, chapter::stageStars, Key(battleId)) <= 0) {
    Refuse(c, sub, kStageNotCleared, echo);
    return {};
  }
  const int32_t attacks = std::max(0, NestedInt(ch, chapter::stageAttacks, Key(battleId)));
  // A sweep is all or nothing: with two attacks left, a count of 3 is refused whole, not cut to 2.
  // A cap of 0 means unlimited.
  if (stage->dailyAttacks > 0 && attacks + count > stage->dailyAttacks) {
    Refuse(c, sub, kStageNoAttacksLeft, echo);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  const int32_t stamina = Stamina(account.value());
  // The whole sweep must be affordable up front: five rounds of 10003 at 6 each need 30 stamina.
  if (stamina < stage->costVp * count) {
    Refuse(c, sub, kStageNoStamina, echo);
    return {};
  }
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());

  // Totals over all rounds, used for the grant and the reply; the lists inside the loop only
  // describe a single round. Five rounds of 10003 list 140 coins and two of item 3003 each, and
  // total 700 coins and ten items.
  std::vector<int32_t> ids, counts;
  Value battles = Value::MakeList();
  for (int32_t round = 1; round <= count; ++round) {
    std::vector<int32_t> roundIds, roundCounts;
    AddTo(roundIds, roundCounts, rules::kRewardCoins, stage->coins);
    AddTo(roundIds, roundCounts, stage->dropId, stage->dropCount);
    for (size_t i = 0; i < roundIds.size(); ++i) AddTo(ids, counts, roundIds[i], roundCounts[i]);
    // A battle record of the result list: its own identity, outside the player's records.
    battles.AsList().push_back(Table({{"RPCNetID", Value("0," + std::to_string(round))},
                                      {"ClassID", Value(0)},
                                      {"round", Value(round)},
                                      {"rewardItems", IntList(roundIds)},
                                      {"rewardNums", IntList(roundCounts)}}));
  }
  // Rewards are given once from the totals, after every check has passed; the per-round records in
  // `battles` grant nothing themselves.
  GiveRewards(account.value(), items.value(), ids, counts);
  Nested(account.value(), acc::values).Set(acc::staminaEntry, Value(stamina - stage->costVp * count));
  // Attacks are counted only for capped stages, so the others never gain a counter.
  if (stage->dailyAttacks > 0) Nested(ch, chapter::stageAttacks).Set(Key(battleId), Value(attacks + count));
  if (auto saved = SaveChapter(c, ch); !saved) return saved;
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeStamina, kChangeCoins})); !saved) return saved;
  // The top-level reward lists hold the totals, while NetGroup carries one record per round.
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_StageSystem)},
                 {"subFunc", Value(sub)},
                 {"result", Value(0)},
                 {"battleId", Value(battleId)},
                 {"atkCount", Value(count)},
                 {"rewardItems", IntList(ids)},
                 {"rewardNums", IntList(counts)},
                 {"NetGroup", battles}}));
  return {};
}

void RegisterStageCommands(CommandTable& table, CommandHandler fight) {
  table.Register(rules::Func::kSendStageBattle, [fight](CommandContext& c) -> core::Status {
    // One command serves both uses: any atkCount other than 0 is a sweep, so a negative one
    // reaches SweepStage and is refused there as a bad count. With 0 it is a real fight, passed to
    // `fight`, or answered with an error when no handler was given.
    if (c.Int("atkCount") != 0) return SweepStage(c);
    if (fight) return fight(c);
    c.Error(kRetBadCommand);
    return {};
  });
  table.Register(rules::Func::kSendResetStage, ResetStage);
  table.Register(rules::Func::kSendChapterChestClaim, ChapterChest);
}

}  // namespace devstack
