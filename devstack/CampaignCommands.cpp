// The campaign on the game server: every check before any change, in the command's one transaction.
#include "devstack/CampaignCommands.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Logger.h"
#include "core/Random.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GuideRules.h"
#include "game/rules/ItemRules.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "game/rules/StoneChapterRules.h"
#include "game/rules/StoneRules.h"

namespace devstack {

using core::Value;
namespace rules = game::rules;
namespace acc = game::rules::account;
namespace sc = game::rules::stonechapter;
namespace chapter = game::rules::chapter;
namespace column = game::rules::column;

namespace {

constexpr std::string_view kBattleTable = "ST_Battle";
constexpr std::string_view kChapterTable = "ST_Chapter";
constexpr std::string_view kTeamTable = "ST_NpcTeam";
constexpr int32_t kRewardPlayerExp = 4;  // reward id of the lord's experience

// Table rows are addressed by text keys, so numeric ids are turned into plain decimal here; the
// same text serves as the key in the record maps for stars, attacks, resets and chests.
std::string Key(int32_t n) {
  return std::to_string(n);
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647. A value that is too large therefore
// stays large and keeps its sign, where a plain cast could turn it negative.
int32_t Narrow(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// Clamps each entry on its own, so order and length stay as in the table. Callers pair id and
// count lists by index and depend on that.
std::vector<int32_t> Narrow(const std::vector<int64_t>& list) {
  std::vector<int32_t> out;
  for (int64_t n : list) out.push_back(Narrow(n));
  return out;
}

// The game day of the wall clock, read anew on each call. RollOver compares it with the day stored
// in a chapter record.
int64_t Today() {
  return rules::GameDay(core::WallClock::Default().NowUnixSeconds());
}

// The day maps count today's attacks and resets: a record of an earlier day starts them again.
void RollOver(Value& record) {
  // A record without a day, or with one that does not read as a number, counts as old: the
  // fallback -1 stands for no match, and both maps are emptied. The change is made only in the
  // loaded value and lasts only if the caller saves the record.
  const int64_t today = Today();
  const Value* day = record.AsMap().Get(chapter::dayNumber);
  if (day && day->ToInt64().value_or(-1) == today) return;
  record.AsMap().Set(chapter::stageAttacks, Value::MakeMap());
  record.AsMap().Set(chapter::stageResets, Value::MakeMap());
  record.AsMap().Set(chapter::dayNumber, Value(today));
}

// The player's record of a chapter, rolled over to today; a new table (without identity) when there is none.
core::Result<Value> LoadChapter(CommandContext& c, int32_t chapterId) {
  // Only a failed lookup is an error. A missing record comes back as a value that is no map, and
  // is replaced below by a fresh table holding just the chapter id; it reaches the store only
  // through SaveChapters.
  auto record = FindRecord(c, kind::Chapter, chapter::chapterId, chapterId);
  if (!record) return record;
  Value ch = record.value();
  if (!ch.IsMap()) ch = Table({{chapter::chapterId, Value(chapterId)}});
  RollOver(ch);
  return ch;
}

// Saves each record, then sends them as one group update. The records are changed in place: a new
// one is replaced by what AddRecord returns, so the update carries the stored form. The first
// failure ends the loop, and no update is sent.
core::Status SaveChapters(CommandContext& c, std::vector<Value>& records) {
  for (Value& record : records) {
    // The identity field tells a stored record from a new one. LoadChapter builds new records
    // without it, so they have to be added rather than saved.
    if (record.AsMap().Get("RPCNetID")) {
      if (auto saved = c.world.SaveRecord(c.playerId, kind::Chapter, record); !saved) return saved;
    } else {
      auto added = c.world.AddRecord(c.playerId, kind::Chapter, record);
      if (!added) return core::Fail(added.error());
      record = added.value();
    }
  }
  c.UpdateGroup(kind::Chapter, records);
  return {};
}

// Saves through a one-element copy and copies the result back, so a record that was new holds its
// stored form afterwards and a later save would not add it a second time.
core::Status SaveChapter(CommandContext& c, Value& record) {
  std::vector<Value> one{record};
  if (auto saved = SaveChapters(c, one); !saved) return saved;
  record = one.front();
  return {};
}

// The quest type a won stage or a sweep of a mode counts for.
int32_t StageQuestType(int32_t mode) {
  namespace quest = game::rules::quest;
  // Mode 1 is normal and 2 is elite; any other value counts as hard.
  return mode == 1 ? quest::kNormalStage : mode == 2 ? quest::kEliteStage : quest::kHardStage;
}

// A refusal: the family's reply with its "result" and a message the player reads.
void Refuse(CommandContext& c, int32_t subFunc, int32_t result, Value extra = Value()) {
  // Two replies go out: the family's own, with the fields of `extra` added, and then the message,
  // whose key ends in the result number, so result 7 would give MSG_STAGE_FAILD_7. Callers return
  // success afterwards, because a refusal is an answer and not a failed command.
  Value reply = Table(
      {{"func", Value(rules::ReplyFunc::kCB_StageSystem)}, {"subFunc", Value(subFunc)}, {"result", Value(result)}});
  if (extra.IsMap()) {
    for (const auto& [key, value] : extra.AsMap()) reply.AsMap().Set(key, value);
  }
  c.Reply(reply);
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value("MSG_STAGE_FAILD_" + std::to_string(result))},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

// The counterpart of Refuse for commands whose success has a family reply: result 0 and no
// message.
void Granted(CommandContext& c, int32_t subFunc) {
  c.Reply(
      Table({{"func", Value(rules::ReplyFunc::kCB_StageSystem)}, {"subFunc", Value(subFunc)}, {"result", Value(0)}}));
}

// The account's stamina; without the entry (the stack gives every new player one) the client's default.
int32_t Stamina(Value& account) {
  // A missing entry and an unreadable one differ: the first gives the starting stamina, the second
  // 0. Callers should read stamina through here, or a player without the entry would look empty.
  const Value* v = Nested(account, acc::values).Get(acc::staminaEntry);
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : acc::kStartStamina;
}

// Adds one reward to running totals, keeping the first order of the ids.
void AddTo(std::vector<int32_t>& ids, std::vector<int32_t>& counts, int32_t id, int64_t count) {
  // Id 0 and counts of zero or less are dropped, so padding in a table never becomes a reward.
  // With ids {1, 4} and counts {100, 20}, adding 50 of id 1 gives counts {150, 20}, while a new id
  // goes to the end of both lists.
  if (id == 0 || count <= 0) return;
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it == ids.end()) {
    ids.push_back(id);
    counts.push_back(Narrow(count));
  } else {
    int32_t& total = counts[static_cast<size_t>(it - ids.begin())];
    // Summed in 64 bits and then clamped, so a very large total stops at the 32-bit maximum.
    total = Narrow(int64_t{total} + count);
  }
}

bool Contains(const std::vector<int32_t>& list, int32_t id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Gives lord's experience (reward id 4) to the account over its levels, as a fight's does; other ids go as
// `GiveRewards` gives them. The account's change list: with the level's when it rose.
std::string GiveAll(const CsvFolderTables& tables, Value& account, HeldItems& items, const std::vector<int32_t>& ids,
                    const std::vector<int32_t>& counts) {
  // Works only on the loaded account and items; the caller has to save both, and pass the returned
  // change list to SaveAccount. The whole list goes to GiveRewards, and the loop below then
  // handles experience, which may occur in more than one entry.
  GiveRewards(account, items, ids, counts);
  int64_t risen = 0;
  for (size_t i = 0; i < ids.size() && i < counts.size(); ++i)
    if (ids[i] == kRewardPlayerExp) risen += GiveLordExp(tables, account, counts[i]);
  // The level is named as changed only if GiveLordExp reported a rise for at least one entry.
  return risen > 0 ? Changes({kChangeStamina, kChangeCoins, kChangeLevel}) : Changes({kChangeStamina, kChangeCoins});
}

// A granted claim: its rewards to the account and the held items, the chapter record that marks it claimed saved
// with them, the family's answer when it has one, and the reward notice.
core::Status GiveClaim(CommandContext& c, const CsvFolderTables& tables, Value& record, const std::vector<int32_t>& ids,
                       const std::vector<int32_t>& counts, std::optional<int32_t> grantedSubFunc) {
  // The caller must have made all checks and marked `record` as claimed, since this saves the
  // record as it stands. Account and items are both loaded before anything is granted, so a failed
  // load ends the claim with nothing saved.
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  const std::string changes = GiveAll(tables, account.value(), items.value(), ids, counts);
  if (auto saved = SaveChapter(c, record); !saved) return saved;
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), changes); !saved) return saved;
  // Replies come after all three saves, so the player is not told of a reward whose saving failed.
  // Without a sub function only the reward notice is sent.
  if (grantedSubFunc) Granted(c, *grantedSubFunc);
  RewardNotice(c, ids, counts);
  return {};
}

}  // namespace

// A campaign battle as FindStage reads it from the tables, made anew for each request and never
// stored.
struct Campaign::Stage {
  int32_t battleId = 0, chapterId = 0, mode = 1, costVp = 0;
  std::vector<int32_t> teams;          // one enemy team a wave
  std::vector<int32_t> chapterStages;  // the mode's list of its chapter
};

Campaign::Campaign(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw)
    : tables_(std::move(tables)), draw_(std::move(draw)) {
  // `draw_` supplies the seed for a sweep's drops. A caller that passes a function returning a
  // fixed number gets the same seed for each sweep; without one, the default random source is
  // used.
  if (!draw_) draw_ = [] { return core::Random::Default().NextUInt64(); };
}

// An empty list means there is no such chapter or mode, or no tables are loaded. Callers use that
// to detect the end of the campaign and to refuse unknown chapters.
std::vector<int32_t> Campaign::ChapterStages(int32_t chapterId, int32_t mode) const {
  if (!tables_) return {};
  return Narrow(tables_->GetIntList(kChapterTable, Key(chapterId), rules::BattlesColumn(mode)));
}

// Returns a stage only if the battle has a row and its chapter's list for that mode names it. The
// callers rely on both: RecordVictory looks the battle up in `chapterStages` and steps to the next
// entry without checking that it was found.
std::optional<Campaign::Stage> Campaign::FindStage(int32_t battleId) const {
  const net::CsvTable* battles = tables_ ? tables_->Table(kBattleTable) : nullptr;
  if (!battles || !battles->HasRow(Key(battleId))) return std::nullopt;
  Stage stage;
  stage.battleId = battleId;
  stage.mode = rules::StageMode(battleId);
  stage.chapterId = Narrow(tables_->GetInt(kBattleTable, Key(battleId), column::chapter));
  // A negative cost is read as 0, so a stage can never add stamina, and the clamp in RecordVictory
  // has a valid upper bound.
  stage.costVp = std::max(0, Narrow(tables_->GetInt(kBattleTable, Key(battleId), column::costVp)));
  stage.teams = Narrow(tables_->GetIntList(kBattleTable, Key(battleId), column::npcteam));
  stage.chapterStages = ChapterStages(stage.chapterId, stage.mode);
  // A stage the chapter's list does not hold is no campaign stage.
  if (!Contains(stage.chapterStages, battleId)) return std::nullopt;
  return stage;
}

// A treasure-seize fight position of the battle id: its chapter's number (1-10) and index, when the chapter's
// "Battle" list names the id there.
std::optional<std::pair<int32_t, int32_t>> Campaign::StonePosition(int32_t battleId) const {
  // The id alone only suggests a chapter and an index. The table decides: the entry at that index
  // must be this very battle id, otherwise the id is treated as an ordinary stage.
  const auto at = sc::FightPositionOf(battleId);
  if (at.index < 0 || !tables_) return std::nullopt;
  const std::string row = Key(at.chapterId);
  const auto list = Narrow(tables_->GetIntList(sc::ST_StoneChapter, row, sc::battle));
  if (at.index >= static_cast<int32_t>(list.size()) || list[static_cast<size_t>(at.index)] != battleId)
    return std::nullopt;
  // The number returned is the chapter's position, not its row id; the progress checks and the
  // flag entries are keyed by it.
  const int32_t position = Narrow(tables_->GetInt(sc::ST_StoneChapter, row, sc::chapterPos));
  if (position < 1 || position > 10) return std::nullopt;
  return std::make_pair(position, at.index);
}

// Decides whether a single fight may start and changes nothing in store. False means the refusal
// has already been sent, so the caller must not answer again; an error is returned only when a
// record could not be loaded.
core::Result<bool> Campaign::MayFight(CommandContext& c, int32_t battleId) {
  const int32_t sub = rules::SubFunc::kCB_StageBattle;
  // Sent back with each refusal so the client can tell which fight was meant; the count of 0 marks
  // a single fight, as opposed to a sweep.
  Value echo = Table({{"battleId", Value(battleId)}, {"atkCount", Value(0)}});
  // Treasure-seize positions are tested first and leave by their own branch, so the campaign's
  // level, daily attack and stamina checks do not apply to them.
  if (auto stone = StonePosition(battleId)) {
    // Only the mode's next position, once.
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    const int32_t cleared = NestedInt(account.value(), acc::values, rules::stone::clearedEntry);
    if (!sc::IsNextPosition(stone->first, stone->second, cleared)) {
      Refuse(c, sub, kStageLocked, echo);
      return false;
    }
    return true;
  }
  auto stage = FindStage(battleId);
  if (!stage) {
    Refuse(c, sub, kStageUnknown, echo);
    return false;
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto record = LoadChapter(c, stage->chapterId);
  if (!record) return core::Fail(record.error());
  const std::string chapterRow = Key(stage->chapterId);
  // Hard mode has a level column of its own; normal and elite share the other.
  const int64_t needed =
      tables_->GetInt(kChapterTable, chapterRow, stage->mode == 3 ? column::Chapter_DYLv : column::Chapter_Lv);
  if (IntOf(account.value(), acc::LV) < needed) {
    Refuse(c, sub, kStageLevelTooLow, echo);
    return false;
  }
  // A stage is open up to the mode's highest stage reached in its chapter.
  if (battleId > IntOf(record.value(), rules::StageProgressField(stage->mode))) {
    Refuse(c, sub, kStageLocked, echo);
    return false;
  }
  // Only elite and hard stages have a daily limit. LoadChapter has already emptied the counts of
  // an earlier day, so the number read here is today's.
  if (stage->mode != 1 &&
      NestedInt(record.value(), chapter::stageAttacks, Key(battleId)) >= rules::kStageDailyAttacks) {
    Refuse(c, sub, kStageNoAttacksLeft, echo);
    return false;
  }
  // Stamina is only compared here. It is taken in RecordVictory, so starting a fight costs nothing
  // by itself.
  if (Stamina(account.value()) < stage->costVp) {
    Refuse(c, sub, kStageNoStamina, echo);
    return false;
  }
  return true;
}

// Lets the map start the one guided fight an account gets. It has the same return contract as
// MayFight, with one exception: while the guide is still leading, it returns false with no reply
// at all.
core::Result<bool> Campaign::MayStartGuidedFight(CommandContext& c, int32_t battleId) {
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  // While the new-player guide leads the player over the map to its own fights, the map starts none of itself (the
  // request shows no waiting panel: it goes unanswered, and the guided fight stays for later).
  if (IntOf(a, acc::guideStep) < rules::guide::kFirstLineAfterStage) return false;
  auto stage = FindStage(battleId);
  if (!stage || stage->mode != 1) {
    Refuse(c, rules::SubFunc::kCB_StageBattle, kStageUnknown);
    return false;
  }
  // The entry is set once and not cleared here, so a second request is refused whatever the
  // outcome of the first fight.
  if (NestedInt(a, acc::values, rules::kGuidedFightEntry) != 0) {
    Refuse(c, rules::SubFunc::kCB_StageBattle, kGuidedFightGiven);
    return false;
  }
  // Only the current normal stage: the highest one reached over every chapter.
  auto records = c.world.Records(c.playerId, kind::Chapter);
  if (!records) return core::Fail(records.error());
  // Battle ids are compared as numbers over all chapters, which works only as long as later
  // chapters have higher ids. With no chapter record, `highest` stays 0 and no stage matches.
  int32_t highest = 0;
  for (const Value& r : records.value()) highest = std::max(highest, IntOf(r, chapter::normalStage));
  if (battleId != highest) {
    Refuse(c, rules::SubFunc::kCB_StageBattle, kStageLocked);
    return false;
  }
  // The ordinary checks run last but still before the entry is set, so a player refused for lack
  // of stamina, for example, keeps the guided fight for another try.
  auto allowed = MayFight(c, battleId);
  if (!allowed || !allowed.value()) return allowed;
  Nested(a, acc::values).Set(rules::kGuidedFightEntry, Value(1));
  // Saved before the fight begins: the chance is used up by starting the fight, not by winning it.
  if (auto saved = SaveAccount(c, a, ""); !saved) return core::Fail(saved.error());
  return true;
}

// Tells whether the battle already has stars. A failed load reads as not won, and so does a battle
// outside the campaign, which includes any id FindStage does not find. The rolled-over record is
// discarded, so asking changes nothing.
bool Campaign::WonBefore(CommandContext& c, int32_t battleId) const {
  auto stage = FindStage(battleId);
  if (!stage) return false;
  auto loaded = LoadChapter(c, stage->chapterId);
  return loaded && NestedInt(loaded.value(), chapter::stageStars, Key(battleId)) > 0;
}

// Applies a won fight to the chapter records, which are saved here, and to `account`, which is
// only changed in memory: the caller has to save it, or the stamina taken and the guide step are
// lost.
core::Status Campaign::RecordVictory(CommandContext& c, int32_t battleId, int32_t stars, Value& account) {
  if (auto stone = StonePosition(battleId)) {
    RecordStonePosition(account, stone->first, stone->second);
    return {};
  }
  auto stage = FindStage(battleId);
  if (!stage) return {};  // a fight outside the campaign (a test stage) moves nothing on
  auto loaded = LoadChapter(c, stage->chapterId);
  if (!loaded) return core::Fail(loaded.error());
  std::vector<Value> changed;
  changed.reserve(2);  // this chapter and the next: `ch` stays valid
  changed.push_back(loaded.value());
  Value& ch = changed.front();
  stars = std::clamp(stars, 1, 3);
  // The best result is kept: winning with 1 star after an earlier 3 leaves 3. Stars are clamped to
  // 1-3 first, so a recorded win always counts as cleared.
  const int32_t best = std::max(stars, NestedInt(ch, chapter::stageStars, Key(battleId)));
  Nested(ch, chapter::stageStars).Set(Key(battleId), Value(best));
  if (stage->mode != 1) {
    // Counted on victory only, so a lost fight uses up none of the day's attacks.
    const int32_t attacks = NestedInt(ch, chapter::stageAttacks, Key(battleId));
    Nested(ch, chapter::stageAttacks).Set(Key(battleId), Value(attacks + 1));
  }
  // The quest counts what was really taken. If 4 stamina is left and the stage costs 6, the quest
  // gets 4 and the balance becomes 0 rather than -2. It must be worked out before the next line
  // changes the balance.
  const int32_t spent = std::clamp(Stamina(account), 0, stage->costVp);
  Nested(account, acc::values).Set(acc::staminaEntry, Value(std::max(0, Stamina(account) - stage->costVp)));
  c.CountQuest(game::rules::activity::kStaminaUsedEvent, spent);
  // A guided stage won moves the guide line the player resumes at on the next login.
  if (auto line = game::rules::guide::GuideLineAfterVictory(battleId); line && IntOf(account, acc::guideStep) < *line)
    account.AsMap().Set(acc::guideStep, Value(*line));

  // The mode's progress: the next stage of the chapter, or the first of the next chapter.
  const std::string_view progress = rules::StageProgressField(stage->mode);
  const auto& list = stage->chapterStages;
  auto at = std::find(list.begin(), list.end(), battleId);
  // Winning a stage below the highest one reached leaves progress alone, so replaying an early
  // stage cannot lock later ones. With the list a, b, c and progress at b, winning b moves it to
  // c, while winning a changes nothing.
  if (battleId >= IntOf(ch, progress)) {
    if (at + 1 != list.end()) {
      ch.AsMap().Set(progress, Value(*(at + 1)));
    } else {
      // At the end of the list progress stays on the last stage, so the whole chapter remains open
      // to MayFight.
      ch.AsMap().Set(progress, Value(battleId));
      // The chapter is cleared in this mode: the next mode of the chapter opens, and the next chapter.
      if (stage->mode < 3) {
        const std::string_view harder = rules::StageProgressField(stage->mode + 1);
        const auto harderList = ChapterStages(stage->chapterId, stage->mode + 1);
        // Only a mode that has not been started is opened. The last stage can be won again, and
        // without the test for 0 that would set the harder mode back to its first stage.
        if (!harderList.empty() && IntOf(ch, harder) == 0) ch.AsMap().Set(harder, Value(harderList.front()));
      }
      // The next chapter is the one whose id is higher by one; an empty list means there is none
      // in this mode.
      const auto nextList = ChapterStages(stage->chapterId + 1, stage->mode);
      if (!nextList.empty()) {
        auto next = LoadChapter(c, stage->chapterId + 1);
        if (!next) return core::Fail(next.error());
        // Raises progress but never lowers it, for the same reason. The next chapter's record
        // joins the save only if it really changed; it may be a new one, which SaveChapters then
        // adds.
        if (IntOf(next.value(), progress) < nextList.front()) {
          next.value().AsMap().Set(progress, Value(nextList.front()));
          changed.push_back(next.value());
        }
      }
    }
  }

  // Star totals and the gifts they earn.
  int32_t total = 0;
  // The total is worked out anew from every stage's best result instead of being added to, so a
  // replay cannot count twice. Stages with 3, 2 and no stars give 5.
  for (int32_t id : list) total += std::clamp(NestedInt(ch, chapter::stageStars, Key(id)), 0, 3);
  ch.AsMap().Set(rules::StarsField(stage->mode), Value(total));
  const auto thresholds =
      Narrow(tables_->GetIntList(kChapterTable, Key(stage->chapterId), rules::StarColumn(stage->mode)));
  // A chapter has three star gifts in normal mode, except the first chapter with one; elite and
  // hard have one each. StarGift applies the same counts when a gift is claimed, so the two must
  // be changed together.
  const int32_t gifts = stage->mode == 1 ? (stage->chapterId == rules::kFirstChapter ? 1 : 3) : 1;
  for (int32_t gift = 1; gift <= gifts && gift <= static_cast<int32_t>(thresholds.size()); ++gift) {
    const std::string_view field = rules::GiftStateField(stage->mode, gift);
    // Only a gift not yet earned becomes ready. One already claimed keeps its state, or each later
    // win would offer it again.
    if (IntOf(ch, field) == rules::kGiftNotEarned && total >= thresholds[static_cast<size_t>(gift - 1)])
      ch.AsMap().Set(field, Value(rules::kGiftReady));
  }
  // The elite chest is flagged as ready once every elite stage has stars and the chest is
  // unclaimed; key 2 is the mode. ChapterChest clears the flag on claiming, and the test for the
  // claim keeps a later win from raising it again.
  if (stage->mode == 2 && NestedInt(ch, chapter::chestsClaimed, Key(2)) == 0) {
    bool all = true;
    for (int32_t id : list) all = all && NestedInt(ch, chapter::stageStars, Key(id)) > 0;
    if (all) ch.AsMap().Set(chapter::eliteChestReady, Value(1));
  }
  c.CountQuest(StageQuestType(stage->mode), 1);
  return SaveChapters(c, changed);
}

// Resolves several battles of a stage already won with three stars, without a fight. All checks
// are made on loaded values before anything changes, and each refusal sends back the battle and
// count asked for.
core::Status Campaign::Sweep(CommandContext& c) {
  const int32_t battleId = c.Int("battleId");
  const int32_t count = c.Int("atkCount");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_StageSweep;
  Value echo = Table({{"battleId", Value(battleId)}, {"atkCount", Value(count)}});
  if (!rules::SweepCountAllowed(count)) {
    Refuse(c, sub, kStageBadCount, echo);
    return {};
  }
  auto stage = FindStage(battleId);
  if (!stage) {
    Refuse(c, sub, kStageUnknown, echo);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  if (IntOf(account.value(), acc::LV) < rules::kSweepLevel) {
    Refuse(c, sub, kStageLevelTooLow, echo);
    return {};
  }
  auto record = LoadChapter(c, stage->chapterId);
  if (!record) return core::Fail(record.error());
  Value& ch = record.value();
  const int32_t stars = NestedInt(ch, chapter::stageStars, Key(battleId));
  // No stars and too few stars get different answers: the stage was never won, or it was won with
  // only 1 or 2 stars.
  if (stars <= 0) {
    Refuse(c, sub, kStageNotCleared, echo);
    return {};
  }
  if (stars < 3) {
    Refuse(c, sub, kStageNotThreeStars, echo);
    return {};
  }
  const int32_t attacks = std::max(0, NestedInt(ch, chapter::stageAttacks, Key(battleId)));
  // The whole count has to fit in what is left of the day; a sweep is never shortened. With 1
  // attack made and a count of 2, the sum compared with the limit is 3.
  if (stage->mode != 1 && attacks + count > rules::kStageDailyAttacks) {
    Refuse(c, sub, kStageNoAttacksLeft, echo);
    return {};
  }
  const int32_t stamina = Stamina(account.value());
  // Multiplied in 64 bits, so a high cost times the count cannot wrap to a small number and pass.
  if (int64_t{stamina} < int64_t{stage->costVp} * count) {
    Refuse(c, sub, kStageNoStamina, echo);
    return {};
  }
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());

  // Each battle: every team's coins and experience, each drop of the stage (every team's, once) by the best chance
  // of its teams, from one seeded source.
  int32_t coins = 0, exp = 0;
  std::vector<int32_t> drops;
  std::vector<int64_t> rates;
  // Keeps `drops` free of duplicates, with `rates` parallel to it. If one team has an item at 20
  // and another has it at 50, there is one entry at 50, and so one roll for it in each battle.
  auto addDrop = [&](int32_t id, int64_t rate) {
    if (id <= 0) return;
    const auto at = std::find(drops.begin(), drops.end(), id);
    if (at != drops.end()) {
      int64_t& kept = rates[static_cast<size_t>(at - drops.begin())];
      kept = std::max(kept, rate);
      return;
    }
    drops.push_back(id);
    rates.push_back(rate);
  };
  for (int32_t teamId : stage->teams) {
    const std::string team = Key(teamId);
    coins += std::max(0, Narrow(tables_->GetInt(kTeamTable, team, column::dropCoins)));
    exp += std::max(0, Narrow(tables_->GetInt(kTeamTable, team, column::dropExp)));
    // A team has a single rate for its fragment and all its items, in percent. It is held within
    // 0-100, and at 0 nothing drops, because no roll is below 0.
    const int64_t rate = std::clamp<int64_t>(tables_->GetInt(kTeamTable, team, column::dropRate), 0, 100);
    addDrop(Narrow(tables_->GetInt(kTeamTable, team, column::dropFragment)), rate);
    for (int32_t id : Narrow(tables_->GetIntList(kTeamTable, team, column::dropItemIds))) addDrop(id, rate);
  }
  // Seeded once for the whole sweep. The rolls follow in a fixed order, by round and then by drop,
  // so the same seed and tables give the same rewards.
  core::Random source(draw_());
  std::vector<int32_t> ids, counts;
  // Coins and experience are the same in each battle, so they are simply multiplied: 120 coins
  // over 5 battles give 600. Adding them before the drops puts them first in the reward lists.
  AddTo(ids, counts, rules::kRewardCoins, int64_t{coins} * count);
  AddTo(ids, counts, kRewardPlayerExp, int64_t{exp} * count);
  Value battles = Value::MakeList();
  for (int32_t round = 1; round <= count; ++round) {
    // Each battle keeps its own lists for its result record, while the same drops are also added
    // to the totals the player is given.
    std::vector<int32_t> roundIds, roundCounts;
    for (size_t i = 0; i < drops.size(); ++i)
      if (source.NextInt(0, 100) < rates[i]) AddTo(roundIds, roundCounts, drops[i], 1);
    for (size_t i = 0; i < roundIds.size(); ++i) AddTo(ids, counts, roundIds[i], roundCounts[i]);
    // A battle record of the result list: its own identity, outside the player's records.
    battles.AsList().push_back(Table({{"RPCNetID", Value("0," + std::to_string(round))},
                                      {"ClassID", Value(0)},
                                      {"round", Value(round)},
                                      {"coins", Value(coins)},
                                      {"exp", Value(exp)},
                                      {"rewardItems", IntList(roundIds)},
                                      {"rewardNums", IntList(roundCounts)}}));
  }
  // The stamina first: a level the experience brings adds its own.
  Nested(account.value(), acc::values).Set(acc::staminaEntry, Value(stamina - stage->costVp * count));
  // The product fits in 32 bits, because the stamina check above has already shown that it does
  // not exceed the stamina held.
  c.CountQuest(game::rules::activity::kStaminaUsedEvent, stage->costVp * count);
  const std::string changes = GiveAll(*tables_, account.value(), items.value(), ids, counts);
  // Sweeps and fights draw on the same daily count, and normal stages keep none.
  if (stage->mode != 1) Nested(ch, chapter::stageAttacks).Set(Key(battleId), Value(attacks + count));
  if (auto saved = SaveChapter(c, ch); !saved) return saved;
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), changes); !saved) return saved;
  c.CountQuest(StageQuestType(stage->mode), count);
  c.CountQuest(game::rules::quest::kStageSweeps, count);
  // The total rewards stand at the top of the reply and the single battles in "NetGroup". It is
  // sent last, once every save has succeeded.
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

// Buys back the day's attacks on an elite or hard stage for diamonds. Normal stages are refused as
// unknown, since they have no daily limit to reset.
core::Status Campaign::ResetStage(CommandContext& c) {
  const int32_t battleId = c.Int("battleId");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_ResetStage;
  auto stage = FindStage(battleId);
  if (!stage || stage->mode == 1) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  auto record = LoadChapter(c, stage->chapterId);
  if (!record) return core::Fail(record.error());
  Value& ch = record.value();
  // A reset is sold only when the attacks are used up, so the player cannot pay while some remain.
  if (NestedInt(ch, chapter::stageAttacks, Key(battleId)) < rules::kStageDailyAttacks) {
    Refuse(c, sub, kResetNotNeeded);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  // Today's resets of this stage alone. The number sets both the limit for the VIP level and the
  // price of the next reset; RollOver empties it with the attacks when the day changes.
  const int32_t resets = std::max(0, NestedInt(ch, chapter::stageResets, Key(battleId)));
  if (resets >= rules::ResetsForVip(IntOf(account.value(), acc::vip))) {
    Refuse(c, sub, kResetLimitReached);
    return {};
  }
  // This is the last check because it already takes the diamonds from the loaded account. When it
  // refuses, the function leaves without saving.
  if (!TakeDiamonds(account.value(), rules::ResetCost(resets))) {
    Refuse(c, sub, kResetNoDiamonds);
    return {};
  }
  Nested(ch, chapter::stageResets).Set(Key(battleId), Value(resets + 1));
  Nested(ch, chapter::stageAttacks).Set(Key(battleId), Value(0));
  if (auto saved = SaveChapter(c, ch); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
  Granted(c, sub);
  return {};
}

// Gives a chapter's chest for one mode, once, after every stage of that mode has been won.
core::Status Campaign::ChapterChest(CommandContext& c) {
  const int32_t chapterId = c.Int("chapter_id");
  const int32_t mode = c.Int("chapter_type");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_ChapterChest;
  // A mode outside 1-3 gives an empty list and is refused below, before it is used for a table
  // column or a multiplier.
  const auto list = mode >= 1 && mode <= 3 ? ChapterStages(chapterId, mode) : std::vector<int32_t>{};
  // Looked up before LoadChapter, which would build a new table for a chapter the player has never
  // entered and so hide that there is no record.
  auto existing = FindRecord(c, kind::Chapter, chapter::chapterId, chapterId);
  if (!existing) return core::Fail(existing.error());
  if (list.empty() || !existing.value().IsMap()) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  auto record = LoadChapter(c, chapterId);
  if (!record) return core::Fail(record.error());
  Value& ch = record.value();
  bool reached = true;
  for (int32_t id : list) reached = reached && NestedInt(ch, chapter::stageStars, Key(id)) > 0;
  if (!reached) {
    Refuse(c, sub, kChestNotReached);
    return {};
  }
  // Claims are kept by mode, so the normal, elite and hard chests of a chapter are independent of
  // each other.
  if (NestedInt(ch, chapter::chestsClaimed, Key(mode)) != 0) {
    Refuse(c, sub, kChestClaimed);
    return {};
  }
  // The chest of mode m: the chapter's chest entries, counts times m.
  std::vector<int32_t> ids, counts;
  // Ids and counts are paired by index, and an entry without a partner is ignored. A count of 5
  // gives 5 in normal mode, 10 in elite and 15 in hard.
  const auto chestIds = Narrow(tables_->GetIntList(kChapterTable, Key(chapterId), "Chapter_ChestItems"));
  const auto chestNums = Narrow(tables_->GetIntList(kChapterTable, Key(chapterId), "Chapter_ChestNums"));
  for (size_t i = 0; i < chestIds.size() && i < chestNums.size(); ++i)
    AddTo(ids, counts, chestIds[i], int64_t{chestNums[i]} * mode);
  // Marked before GiveClaim, which saves this record along with the rewards; marking it afterwards
  // would leave the claim unsaved and the chest open to be taken again.
  Nested(ch, chapter::chestsClaimed).Set(Key(mode), Value(1));
  if (mode == 2) ch.AsMap().Set(chapter::eliteChestReady, Value(0));
  return GiveClaim(c, *tables_, ch, ids, counts, sub);
}

// Gives the reward of a single stage once. The family's sub function is used for refusals only; on
// success the chapter update and the reward notice are the answer.
core::Status Campaign::StageChest(CommandContext& c) {
  const int32_t battleId = c.Int("battleId");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_StageChestRefused;
  auto stage = FindStage(battleId);
  if (!stage) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  auto existing = FindRecord(c, kind::Chapter, chapter::chapterId, stage->chapterId);
  if (!existing) return core::Fail(existing.error());
  const std::string row = Key(battleId);
  const auto rewardIds = Narrow(tables_->GetIntList(kBattleTable, row, column::reward_Items));
  const auto rewardNums = Narrow(tables_->GetIntList(kBattleTable, row, column::reward_Nums));
  // A stage whose first reward id is missing or not positive has no chest, and gets the same
  // answer as an unknown stage.
  if (!existing.value().IsMap() || rewardIds.empty() || rewardIds.front() <= 0) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  auto record = LoadChapter(c, stage->chapterId);
  if (!record) return core::Fail(record.error());
  Value& ch = record.value();
  // Cleared: stars won, or a stage below the mode's highest one.
  const bool cleared =
      NestedInt(ch, chapter::stageStars, row) > 0 || battleId < IntOf(ch, rules::StageProgressField(stage->mode));
  if (!cleared) {
    Refuse(c, sub, kStageNotCleared);
    return {};
  }
  // Claimed chests are a list of battle ids in the chapter record, and it is never rolled over
  // with the day, so a claim is final.
  std::vector<int32_t> claimed = IntsOf(ch, chapter::claimedStageChests);
  if (Contains(claimed, battleId)) {
    Refuse(c, sub, kChestClaimed);
    return {};
  }
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  std::vector<int32_t> ids, counts;
  for (size_t i = 0; i < rewardIds.size() && i < rewardNums.size(); ++i)
    AddTo(ids, counts, rewardIds[i], rewardNums[i]);
  // The rewards are given in memory first, and the claim is recorded before the first save, so
  // chapter, items and account are all written with the claim and its rewards in them.
  const std::string changes = GiveAll(*tables_, account.value(), items.value(), ids, counts);
  claimed.push_back(battleId);
  ch.AsMap().Set(chapter::claimedStageChests, IntList(claimed));
  if (auto saved = SaveChapter(c, ch); !saved) return saved;
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), changes); !saved) return saved;
  RewardNotice(c, ids, counts);
  return {};
}

// Gives one star gift of a chapter's mode. RecordVictory makes gifts ready; this moves a ready one
// to claimed.
core::Status Campaign::StarGift(CommandContext& c) {
  const int32_t chapterId = c.Int("chapter_id");
  const int32_t mode = c.Int("chapter_type");
  const int32_t gift = c.Int("gift_pos");
  if (!c.Misfit().empty()) return {};
  const int32_t sub = rules::SubFunc::kCB_StarGiftRefused;
  // The same counts as in RecordVictory; a position beyond them never becomes ready and is refused
  // as unknown.
  const int32_t gifts = mode == 1 ? (chapterId == rules::kFirstChapter ? 1 : 3) : 1;
  const auto list = mode >= 1 && mode <= 3 ? ChapterStages(chapterId, mode) : std::vector<int32_t>{};
  auto existing = FindRecord(c, kind::Chapter, chapter::chapterId, chapterId);
  if (!existing) return core::Fail(existing.error());
  const auto thresholds = Narrow(tables_->GetIntList(kChapterTable, Key(chapterId), rules::StarColumn(mode)));
  if (list.empty() || !existing.value().IsMap() || gift < 1 || gift > gifts ||
      gift > static_cast<int32_t>(thresholds.size())) {
    Refuse(c, sub, kStageUnknown);
    return {};
  }
  auto record = LoadChapter(c, chapterId);
  if (!record) return core::Fail(record.error());
  Value& ch = record.value();
  const std::string_view field = rules::GiftStateField(mode, gift);
  // The state goes from not earned to ready to claimed. A claimed gift has its own answer, so the
  // player is not told that stars are missing.
  const int32_t state = IntOf(ch, field);
  if (state == rules::kGiftClaimed) {
    Refuse(c, sub, kChestClaimed);
    return {};
  }
  // The ready state is not enough alone: the saved star total must also reach the threshold the
  // table holds now. Gift positions start at 1 and table entries at 0, hence the minus one.
  if (state != rules::kGiftReady || IntOf(ch, rules::StarsField(mode)) < thresholds[static_cast<size_t>(gift - 1)]) {
    Refuse(c, sub, kChestNotReached);
    return {};
  }
  // Gift g: coins by gift and mode, and entry g of the mode's own gift columns (elite's and hard's one gift is
  // the first of theirs).
  std::vector<int32_t> ids, counts;
  const auto giftIds = Narrow(tables_->GetIntList(kChapterTable, Key(chapterId), rules::GiftItemsColumn(mode)));
  const auto giftNums = Narrow(tables_->GetIntList(kChapterTable, Key(chapterId), rules::GiftNumsColumn(mode)));
  const size_t at = static_cast<size_t>(gift - 1);
  // The coins grow with both gift and mode: the second normal gift gives 1000 * 2 * 1 = 2000, the
  // hard one 1000 * 1 * 3 = 3000.
  AddTo(ids, counts, rules::kRewardCoins, int64_t{1000} * gift * mode);
  // If the table has no entry for this gift, the coins are still given.
  if (at < giftIds.size() && at < giftNums.size()) AddTo(ids, counts, giftIds[at], giftNums[at]);
  ch.AsMap().Set(field, Value(rules::kGiftClaimed));
  // No sub function is passed, so a granted gift is answered by the reward notice and not by a
  // family reply.
  return GiveClaim(c, *tables_, ch, ids, counts, std::nullopt);
}

// Marks a treasure-seize position as won in the caller's account, which the caller has to save.
// The bit is set with "or", so winning again changes nothing in the flags.
void RecordStonePosition(Value& account, int32_t chapterPosition, int32_t index) {
  const std::string entry = sc::FlagsEntry(chapterPosition);
  const int32_t flags = NestedInt(account, acc::values, entry);
  Nested(account, acc::values).Set(entry, Value(static_cast<int32_t>(flags | sc::WonBit(index))));
  const int32_t cleared = NestedInt(account, acc::values, rules::stone::clearedEntry);
  // The cleared count moves on only when this was exactly the next position, so a repeated win
  // cannot advance it twice. MayFight uses the same test to decide which position is open.
  if (!sc::IsNextPosition(chapterPosition, index, cleared)) return;
  Nested(account, acc::values).Set(rules::stone::clearedEntry, Value(cleared + 1));
  // The marker is set to the same new number as the cleared count, so the two move together.
  Nested(account, acc::values).Set(rules::stone::markerEntry, Value(cleared + 1));
}

// Binds the command ids to the campaign. `fight` runs the battle itself and is called only after
// the campaign has allowed it; the handlers hold shared ownership of the campaign, so it lives as
// long as they do.
void RegisterCampaignCommands(CommandTable& table, std::shared_ptr<Campaign> campaign, CommandHandler fight) {
  // Without a campaign, one with no tables stands in; its stage lookups find nothing, so a fight
  // request is refused as unknown instead of reaching a null pointer.
  if (!campaign) campaign = std::make_shared<Campaign>(nullptr);
  table.Register(rules::Func::kSendStageBattle, [campaign, fight](CommandContext& c) -> core::Status {
    // One command serves both uses: a count other than 0 is a sweep, 0 a single fight. The sweep
    // is chosen before the test for `fight`, since it needs no battle handler.
    if (c.Int("atkCount") != 0) return campaign->Sweep(c);
    if (!fight) {
      c.Error(kRetBadCommand);
      return {};
    }
    auto allowed = campaign->MayFight(c, c.Int("battleId"));
    if (!allowed) return core::Fail(allowed.error());
    // When the fight is not allowed the command still ends as a success, because MayFight has
    // already sent the refusal.
    return allowed.value() ? fight(c) : core::Status{};
  });
  table.Register(rules::Func::kSendStageMapBattle, [campaign, fight](CommandContext& c) -> core::Status {
    if (!fight) {
      c.Error(kRetBadCommand);
      return {};
    }
    // The same command flow as above, but through the guided fight's own check, which also uses up
    // the account's one chance before `fight` runs.
    auto allowed = campaign->MayStartGuidedFight(c, c.Int("battleId"));
    if (!allowed) return core::Fail(allowed.error());
    return allowed.value() ? fight(c) : core::Status{};
  });
  table.Register(rules::Func::kSendResetStage, [campaign](CommandContext& c) { return campaign->ResetStage(c); });
  table.Register(rules::Func::kSendChapterChestClaim,
                 [campaign](CommandContext& c) { return campaign->ChapterChest(c); });
  table.Register(rules::Func::kSendStageRequest, [campaign](CommandContext& c) { return campaign->StageChest(c); });
  table.Register(rules::Func::kSendChapterGiftClaim, [campaign](CommandContext& c) { return campaign->StarGift(c); });
}

}  // namespace devstack
