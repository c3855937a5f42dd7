// Stone chapter commands of the game server. Every check runs before any change, in the command's one
// transaction; a refusal changes nothing.
#include "devstack/StoneChapterCommands.h"

#include <random>
#include <string>
#include <vector>

#include "devstack/CampaignCommands.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/StoneChapterRules.h"
#include "game/rules/StoneRules.h"

namespace devstack {

using core::Value;
namespace sc = game::rules::stonechapter;
namespace acc = game::rules::account;

namespace {

// Handles the chapter chests, the two kinds of bout and the rank query. A chapter request goes
// through ChapterPosition, which turns the chapter (the row key in the tables) into a position
// from 1 to 10 that names the account entries for flags and paid tries. Progress lives in those
// entries, so the object itself holds just the tables and the random source. Chest and Bout change
// the loaded account in memory and pass it to GrantRewards last, replying once that succeeds.
class StoneChapters {
 public:
  StoneChapters(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw)
      : tables_(std::move(tables)), draw_(std::move(draw)) {
    // Without a caller's source, a generator seeded once is used. It sits behind a shared_ptr so
    // that copies of the function continue one sequence instead of repeating it.
    if (!draw_) {
      auto random = std::make_shared<std::mt19937_64>(std::random_device{}());
      draw_ = [random] { return (*random)(); };
    }
  }

  // 5309 and 5310: the chest of a chapter whose five positions are done, once.
  core::Status Chest(CommandContext& c, int32_t replySubFunc) const {
    // Parameters are read before Misfit is checked, and a misfit ends the command before the
    // account is loaded. Refusals go out through c.Error with an ok status, while a failed load or
    // grant comes back as a failed status.
    const int32_t chapter = c.Int("chapterId");
    if (!c.Misfit().empty()) return {};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    const int32_t position = ChapterPosition(a, chapter);
    if (position < 1) return c.Error(kRetStoneNoChapter), core::Status{};
    const std::string entry = sc::FlagsEntry(position);
    const int64_t flags = NestedInt(a, acc::values, entry);
    // Tested before readiness, so a second request is told the chest is taken.
    if (flags & sc::ChestBit()) return c.Error(kRetStoneChestTaken), core::Status{};
    if (!sc::ChestReady(flags)) return c.Error(kRetStoneChestNotReady), core::Status{};
    const auto [ids, counts] = Rewards(chapter, sc::chestIds, sc::chestNums);
    // The chest bit has to be in the account before GrantRewards gets it, because nothing after
    // that call touches the account again.
    Nested(a, acc::values).Set(entry, Value(static_cast<int32_t>(flags | sc::ChestBit())));
    if (auto granted = GrantRewards(c, a, ids, counts); !granted) return granted;
    c.Reply(Reply(replySubFunc,
                  {{"chapterId", Value(chapter)}, {"rewardItems", IntList(ids)}, {"rewardNums", IntList(counts)}}));
    return {};
  }

  // 5312 and 5314: a bout at a game position; the first try is free, later ones cost gold, a won one is closed.
  core::Status Bout(CommandContext& c, int32_t kind) const {
    const int32_t chapter = c.Int("chapterId"), pos = c.Int("pos");
    // The hand is read for rock-paper-scissors alone, so a dice request is not asked for
    // "caiQuan".
    const int32_t hand = kind == sc::kRockPaperScissors ? c.Int("caiQuan") : 0;
    if (!c.Misfit().empty()) return {};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    const int32_t position = ChapterPosition(a, chapter);
    if (position < 1) return c.Error(kRetStoneNoChapter), core::Status{};
    const std::vector<int32_t> battles = Ints(chapter, sc::battle);
    const int32_t i = pos - 1;
    // "pos" counts from 1 and the list from 0, so pos 3 looks at battles[2]. GameOrdinal must come
    // first: its result below 1 stops the evaluation before the index is used.
    if (sc::GameOrdinal(battles, i) < 1 || battles[static_cast<size_t>(i)] != kind)
      return c.Error(kRetStoneNoGame), core::Status{};
    if (kind == sc::kRockPaperScissors && (hand < sc::kStone || hand > sc::kCloth))
      return c.Error(kRetStoneNoGame), core::Status{};
    const std::string flagsEntry = sc::FlagsEntry(position), triesEntry = sc::PaidTriesEntry(position);
    int64_t flags = NestedInt(a, acc::values, flagsEntry);
    if (flags & sc::WonBit(i)) return c.Error(kRetStoneWon), core::Status{};
    const int32_t ordinal = sc::GameOrdinal(battles, i);
    const int64_t triesWord = NestedInt(a, acc::values, triesEntry);
    int32_t changes = kChangeCoins;
    // The bit is clear on the first try, which skips the charge. Once it is set, the price follows
    // from the tries already paid: with 0 paid, RetryPrice(0) is taken and 1 is stored.
    // TakeDiamonds is the last possible refusal, so it stays behind the other checks.
    if (flags & sc::FreeTryBit(i)) {
      const int32_t paid = sc::PaidTries(triesWord, ordinal);
      if (!TakeDiamonds(a, sc::RetryPrice(paid))) return c.Error(kRetStoneNoGold), core::Status{};
      Nested(a, acc::values)
          .Set(triesEntry, Value(static_cast<int32_t>(sc::WithPaidTries(triesWord, ordinal, paid + 1))));
      changes = kChangeDiamonds;
    }
    // Set whatever the outcome, so a lost or tied first try also uses up the free one.
    flags |= sc::FreeTryBit(i);
    // The bout: the house's hands are drawn again while they tie with the player's; dice are thrown once.
    std::vector<int32_t> houseHands;
    int32_t mine = 0, theirs = 0, result = sc::kLost;
    if (kind == sc::kRockPaperScissors) {
      // The last hand drawn decides. If the player shows 2 and the draws are 2, 2, 3, the list is
      // {2, 2, 3} and 3 is compared. The limit of 16 ends the loop with any source, so a tie
      // remains only when all sixteen hands match.
      do houseHands.push_back(Face(3));
      while (houseHands.back() == hand && houseHands.size() < 16);
      result = sc::Beats(hand, houseHands.back()) ? sc::kWon : (houseHands.back() == hand ? sc::kTie : sc::kLost);
    } else {
      mine = Face(6);
      theirs = Face(6);
      result = sc::DiceResult(mine, theirs);
    }
    std::vector<int32_t> ids, counts;
    if (result == sc::kWon) {
      RecordStonePosition(a, position, i);
      flags |= sc::WonBit(i);
      // The reward columns are numbered by the count of games up to this position: a count of 2
      // reads the two columns ending in "2".
      const std::string n = std::to_string(sc::GamesUpTo(battles, i));
      std::tie(ids, counts) = Rewards(chapter, std::string(sc::rewardIds) + n, std::string(sc::rewardNums) + n);
    }
    // Until here the bits were gathered in a local copy; this stores the free-try and won bits
    // together. GrantRewards then runs after a loss or tie too, with empty lists, and is told
    // whether coins or diamonds changed.
    Nested(a, acc::values).Set(flagsEntry, Value(static_cast<int32_t>(flags)));
    if (auto granted = GrantRewards(c, a, ids, counts, Changes({changes})); !granted) return granted;
    Value reply = Reply(kind == sc::kRockPaperScissors ? game::rules::SubFunc::kCB_StoneRockPaperScissors
                                                       : game::rules::SubFunc::kCB_StoneDice,
                        {{"chapterId", Value(chapter)},
                         {"pos", Value(pos)},
                         {"rewardItems", IntList(ids)},
                         {"rewardNums", IntList(counts)}});
    if (kind == sc::kRockPaperScissors) {
      reply.AsMap().Set("caiQuan", Value(hand));
      // Tied hands are included in the order drawn, with the deciding one last.
      reply.AsMap().Set("NpcCaiQuanLst", IntList(houseHands));
      reply.AsMap().Set("caiQuanResult", Value(result));
    } else {
      reply.AsMap().Set("SaiZi", Value(mine));
      reply.AsMap().Set("NpcSaiZi", Value(theirs));
      reply.AsMap().Set("result", Value(result));
    }
    c.Reply(reply);
    return {};
  }

  // 5318: the player's rank in the mode (as the account keeps it, 0 for none) and the mode always open.
  core::Status Rank(CommandContext& c) const {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    // A negative entry counts as 0. The remainder keeps the lower six digits, so 3000012 gives
    // rank 12.
    const int32_t packed = std::max(0, NestedInt(account.value(), acc::values, kRankEntry));
    c.Reply(Reply(game::rules::SubFunc::kCB_StoneRank, {{"myRank", Value(packed % 1000000)}, {"isOpen", Value(1)}}));
    return {};
  }

 private:
  // The account entry whose lower six digits hold the player's rank in the mode.
  static constexpr std::string_view kRankEntry = "111";

  static Value Reply(int32_t subFunc, std::initializer_list<std::pair<std::string_view, Value>> members) {
    Value table = Table({{"func", Value(game::rules::ReplyFunc::kCB_StoneSystem)}, {"subFunc", Value(subFunc)}});
    for (const auto& [name, value] : members) table.AsMap().Set(name, value);
    return table;
  }
  // The chapter's number (1-10) when it is a chapter of the table the player has reached, else 0.
  int32_t ChapterPosition(Value& account, int32_t chapter) const {
    // Null tables yield 0 here, and the callers then refuse. Ints and Rewards use tables_
    // unchecked, so this must run before them.
    if (!tables_ || chapter < sc::kFirstChapter || chapter > sc::kLastChapter) return 0;
    const int32_t position =
        static_cast<int32_t>(tables_->GetInt(sc::ST_StoneChapter, std::to_string(chapter), sc::chapterPos));
    if (position < 1 || position > 10) return 0;
    const int32_t cleared = NestedInt(account, acc::values, game::rules::stone::clearedEntry);
    // Progress is compared with the chapter number, not with the position that is returned.
    return chapter <= sc::CurrentChapter(cleared) ? position : 0;
  }
  // Narrows the table's 64-bit values to the 32-bit ones used in replies and grants, so they must
  // fit that range.
  std::vector<int32_t> Ints(int32_t chapter, std::string_view column) const {
    std::vector<int32_t> out;
    for (int64_t v : tables_->GetIntList(sc::ST_StoneChapter, std::to_string(chapter), column))
      out.push_back(static_cast<int32_t>(v));
    return out;
  }
  // A reward pair of columns; both empty unless they hold lists of one length.
  std::pair<std::vector<int32_t>, std::vector<int32_t>> Rewards(int32_t chapter, std::string_view idsColumn,
                                                                std::string_view numsColumn) const {
    std::vector<int32_t> ids = Ints(chapter, idsColumn), counts = Ints(chapter, numsColumn);
    // Ids and counts are paired by index, so lists of unequal length are dropped whole.
    if (ids.size() != counts.size()) return {};
    return {ids, counts};
  }
  // Gives 1 to sides: a draw of 13 with 6 sides is 13 % 6 + 1 = 2. The sides must be above 0.
  int32_t Face(int32_t sides) const { return 1 + static_cast<int32_t>(draw_() % static_cast<uint64_t>(sides)); }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<uint64_t()> draw_;
};

}  // namespace

void RegisterStoneChapterCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                  std::function<uint64_t()> draw) {
  namespace F = game::rules::Func;
  namespace S = game::rules::SubFunc;
  // The handlers share this one object, and their copies of the pointer keep it alive.
  auto chapters = std::make_shared<const StoneChapters>(std::move(tables), std::move(draw));
  // Both chest commands test and set the same bit, so taking the chest through one closes it for
  // the other; they differ in the reply's subFunc.
  table.Register(F::kSendStoneChapterListChest,
                 [chapters](CommandContext& c) { return chapters->Chest(c, S::kCB_StoneChapterListChest); });
  table.Register(F::kSendStoneChapterChest,
                 [chapters](CommandContext& c) { return chapters->Chest(c, S::kCB_StoneChapterChest); });
  table.Register(F::kSendStoneRockPaperScissors,
                 [chapters](CommandContext& c) { return chapters->Bout(c, sc::kRockPaperScissors); });
  table.Register(F::kSendStoneDice, [chapters](CommandContext& c) { return chapters->Bout(c, sc::kDice); });
  table.Register(F::kSendStoneRankRequest, [chapters](CommandContext& c) { return chapters->Rank(c); });
}

}  // namespace devstack
