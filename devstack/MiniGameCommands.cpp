// The game server's dice board: each player's 220 cells drawn once from ST_Monopoly's kinds and rewards on the
// stack's stream and kept in the world; a roll takes the day's free roll or a die first, walks the die's steps
// (never past the board's end) and pays the landed cell once; a lap's chest pays once its lap is walked.
#include "devstack/MiniGameCommands.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/BoardGameRules.h"
#include "game/rules/CommandIds.h"
#include "game/rules/LotteryRules.h"

namespace devstack {

namespace {

using core::Value;
namespace bd = game::rules::board;
namespace acc = game::rules::account;

constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_GeneralSystem;
constexpr int32_t kBoardReply = game::rules::SubFunc::kCB_MonopolyBoard,
                  kRollReply = game::rules::SubFunc::kCB_MonopolyDice;
constexpr int64_t kBoardDays = 7;  // the board's event runs a week from the server's opening
// The key of player and position lets SaveCell overwrite a cell in place, and IF NOT EXISTS lets
// Cells run this on each call.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS board_cells(player_id INTEGER NOT NULL, position INTEGER NOT NULL, "
    "kind INTEGER NOT NULL, item INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY(player_id, position));";

// An item or count of 0 means nothing to pay. The kind outlives the reward: Roll clears the other
// two once the cell has paid.
struct Cell {
  int32_t kind = bd::kNoRewardKind, item = 0, count = 0;
};

std::string Key(int64_t n) {
  return std::to_string(n);
}

// One board serves the commands of all players. Cells and steps live in the world's records, so
// the random stream is the only state here that changes, and drawLock_ guards it.
class Board {
 public:
  Board(std::shared_ptr<const CsvFolderTables> tables, std::function<uint64_t()> draw)
      : tables_(std::move(tables)), draw_(std::move(draw)) {
    // A std::function must be copyable and calls its lambda as const, so the engine sits behind a
    // shared pointer; copies then draw from one stream.
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // 4037: the board's cells (drawn at the first asking) and the event's end.
  core::Status Open(CommandContext& c) {
    auto cells = Cells(c);
    if (!cells) return core::Fail(cells.error());
    if (cells.value().empty()) return c.Error(kRetBoardNoTable), core::Status{};
    Value blocks = Value::MakeList();
    for (size_t i = 0; i < cells.value().size(); ++i)
      blocks.AsList().push_back(BlockRecord(c, static_cast<int32_t>(i), cells.value()[i]));
    // The end is a fixed moment for all players: the opening time plus 7 * 86400 = 604800 seconds.
    ReplyWith(c, kFamily, kBoardReply,
              {{"endTime", Value(static_cast<int32_t>(c.world.OpenTime() + kBoardDays * 86400))}, {"blocks", blocks}});
    return {};
  }

  // 4039: a roll on the day's free roll or a die; the landed cell's reward is paid and taken off the board.
  core::Status Roll(CommandContext& c) {
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    auto cells = Cells(c);
    if (!cells) return core::Fail(cells.error());
    // A full board is required because the landed cell is indexed by step total below; a shorter
    // one could be read past its end.
    if (cells.value().size() != static_cast<size_t>(bd::kLastStep)) return c.Error(kRetBoardNoTable), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    const int32_t steps = Steps(a);
    // Checked before the free roll or a die is taken, so a finished board costs nothing.
    if (steps >= bd::kLastStep) return c.Error(kRetBoardFinished), core::Status{};
    // The free roll goes first; a die is spent only when the day's counter is already set.
    if (NestedInt(a, acc::dailyCounters, Key(bd::entry::freeRollUsed)) == 0) {
      Nested(a, acc::dailyCounters).Set(Key(bd::entry::freeRollUsed), Value(1));
    } else {
      if (h.Held(bd::kDie) < 1) return c.Error(kRetBoardNoDice), core::Status{};
      h.ChangeItem(bd::kDie, -1);
    }
    // The remainder runs from 0 to kDieFaces - 1, so adding 1 gives a throw from 1 to kDieFaces.
    const int32_t dice = static_cast<int32_t>(Next() % bd::kDieFaces) + 1;
    // The board's end cuts the throw short: from step 218 a throw of 5 reaches 220, not 223.
    const int32_t reached = std::min(bd::kLastStep, steps + dice);
    Nested(a, acc::values).Set(Key(bd::entry::steps), Value(reached));
    h.AccountChanged(kChangeCounters);
    const int32_t position = reached - 1;  // step total p stands on block p - 1
    // A copy, so that clearing it after payment gives both the row to save and the block to answer
    // with.
    Cell landed = cells.value()[static_cast<size_t>(position)];
    std::vector<int32_t> ids, counts;
    if (landed.kind != bd::kNoRewardKind && landed.item > 0 && landed.count > 0) {
      h.GiveReward(landed.item, landed.count);
      ids.push_back(landed.item);
      counts.push_back(landed.count);
      landed.item = landed.count = 0;
      // The emptied cell is written before the account is committed; an error from either ends the
      // command with a failed status.
      if (auto saved = SaveCell(c, position, landed); !saved) return saved;
    }
    if (auto s = h.Commit(); !s) return s;
    ReplyWith(c, kFamily, kRollReply,
              {{"dice", Value(reached - steps)},
               {"pos", Value(reached)},
               {"itemIds", IntList(ids)},
               {"itemCounts", IntList(counts)},
               {"block", BlockRecord(c, position, landed)}});
    return {};
  }

  // 4041 {"quan"}: the chest of a finished lap, once.
  core::Status LapChest(CommandContext& c) {
    const int32_t lap = c.Int("quan");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    // The range check also keeps the shift by `lap` further down inside the 32-bit word.
    if (lap < 1 || lap > bd::kLaps) return c.Error(kRetChestBadLap), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    const int32_t claimed = NestedInt(a, acc::values, Key(bd::entry::chestsClaimed));
    // Judged from the lap the player now stands in and the bits of the chests opened so far; only
    // Claimable goes on to pay.
    switch (bd::ChestState(lap, bd::PlaceOf(Steps(a)).lap, claimed)) {
      case bd::Chest::Locked:
        return c.Error(kRetChestLocked), core::Status{};
      case bd::Chest::Opened:
        return c.Error(kRetChestClaimed), core::Status{};
      case bd::Chest::Claimable:
        break;
    }
    std::vector<int32_t> ids, counts;
    // The chests' rewards are rows of the same table as the cell kinds, found at kChestRowBase
    // plus the lap.
    for (int64_t v : Tables().GetIntList(bd::ST_Monopoly, Key(bd::kChestRowBase + lap), "rewardIds"))
      ids.push_back(static_cast<int32_t>(v));
    for (int64_t v : Tables().GetIntList(bd::ST_Monopoly, Key(bd::kChestRowBase + lap), "rewardNums"))
      counts.push_back(static_cast<int32_t>(v));
    // Ids and counts are paired by index, so the longer list is cut: three ids with two counts pay
    // two rewards.
    const size_t common = std::min(ids.size(), counts.size());
    ids.resize(common), counts.resize(common);
    for (size_t k = 0; k < common; ++k) h.GiveReward(ids[k], counts[k]);
    // Bit `lap` marks the chest: with lap 1 opened the word is 2, and opening lap 3 adds 8 to make
    // 10. The other bits are kept.
    Nested(a, acc::values)
        .Set(Key(bd::entry::chestsClaimed), Value(static_cast<int32_t>(static_cast<uint32_t>(claimed) | (1u << lap))));
    h.AccountChanged(kChangeCounters);
    if (auto s = h.Commit(); !s) return s;
    // Sent after the commit, so a failed save announces no reward.
    RewardNotice(c, ids, counts);
    return {};
  }

 private:
  static constexpr int32_t kChangeCounters = 33;
  const CsvFolderTables& Tables() const { return *tables_; }
  uint64_t Next() {
    // Drawing changes the stream's state, so calls from different threads must take turns.
    std::lock_guard lock(drawLock_);
    return draw_();
  }
  // A missing entry or a value below 1 counts as step 1, which is block 0. The first roll
  // therefore lands on block 1 or later.
  static int32_t Steps(Value& account) {
    const Value* v = Nested(account, acc::values).Get(Key(bd::entry::steps));
    return v ? std::max(1, NestedInt(account, acc::values, Key(bd::entry::steps))) : 1;
  }
  static Value BlockRecord(const CommandContext& c, int32_t position, const Cell& cell) {
    // The record's id joins player and position: player 7's block 12 is "board,7,12".
    return Table({{"RPCNetID", Value("board," + Key(c.playerId) + "," + Key(position))},
                  {bd::field::kind, Value(cell.kind)},
                  {bd::field::itemId, Value(cell.item)},
                  {bd::field::count, Value(cell.count)}});
  }

  // The player's cells, drawn and kept at the first asking; empty without cell kinds in the tables.
  core::Result<std::vector<Cell>> Cells(CommandContext& c) {
    if (auto made = c.world.CreateTables(kSchema); !made) return core::Fail(made.error());
    std::vector<Cell> cells;
    {
      // The inner scope ends the SELECT before SaveCell writes to the same table.
      SqlStatement s(c.world.Database(),
                     "SELECT kind, item, count FROM board_cells WHERE player_id = ?1 ORDER BY position");
      s.Bind(1, c.playerId);
      while (s.Step() == SQLITE_ROW)
        cells.push_back(
            {static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)), static_cast<int32_t>(s.Int(2))});
    }
    // A board once drawn is kept as it is; later changes to the reward table do not reach its
    // cells.
    if (!cells.empty()) return cells;
    // An empty draw saves no rows, so the next request tries again.
    cells = Draw();
    for (size_t i = 0; i < cells.size(); ++i)
      if (auto saved = SaveCell(c, static_cast<int32_t>(i), cells[i]); !saved) return core::Fail(saved.error());
    return cells;
  }
  static core::Status SaveCell(CommandContext& c, int32_t position, const Cell& cell) {
    SqlStatement s(
        c.world.Database(),
        "INSERT OR REPLACE INTO board_cells(player_id, position, kind, item, count) VALUES(?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, c.playerId).Bind(2, int64_t{position}).Bind(3, int64_t{cell.kind}).Bind(4, int64_t{cell.item});
    s.Bind(5, int64_t{cell.count});
    return s.Done("board cells");
  }
  // 220 cells: a kind by the kinds' weights, then one of the kind's rewards alike.
  std::vector<Cell> Draw() {
    const net::CsvTable* table = Tables().Table(bd::ST_Monopoly);
    if (!table) return {};
    std::vector<int32_t> kinds, weights;
    for (const std::string& row : table->RowKeys()) {
      kinds.push_back(static_cast<int32_t>(Tables().GetInt(bd::ST_Monopoly, row, "id")));
      weights.push_back(static_cast<int32_t>(Tables().GetInt(bd::ST_Monopoly, row, "weight")));
    }
    std::vector<Cell> cells;
    for (int32_t i = 0; i < bd::kLastStep; ++i) {
      auto k = game::rules::lottery::WeightedPick(weights, Next());
      // One failed pick gives up the whole board, so that no partly filled one is stored.
      if (!k) return {};
      Cell cell{kinds[*k], 0, 0};
      const std::string row = Key(cell.kind);
      const auto ids = Tables().GetIntList(bd::ST_Monopoly, row, "rewardIds");
      const auto nums = Tables().GetIntList(bd::ST_Monopoly, row, "rewardNums");
      if (cell.kind != bd::kNoRewardKind && !ids.empty() && ids.size() == nums.size()) {
        // A second draw picks the reward. A cell with a usable reward list takes two numbers from
        // the stream and any other takes one, which matters when `draw` is a fixed sequence.
        const size_t r = static_cast<size_t>(Next() % ids.size());
        cell.item = static_cast<int32_t>(ids[r]);
        cell.count = static_cast<int32_t>(nums[r]);
      } else if (cell.kind != bd::kNoRewardKind) {
        // The cell is still added, without a reward, so positions stay aligned and landing on it
        // pays nothing.
        core::Logger::LogError("board kind " + row + ": rewardIds and rewardNums differ or are empty");
      }
      cells.push_back(cell);
    }
    return cells;
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<uint64_t()> draw_;
  std::mutex drawLock_;
};

}  // namespace

void RegisterMiniGameCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                              std::function<uint64_t()> draw) {
  // Without tables none of the three commands is registered.
  if (!tables) return;
  namespace F = game::rules::Func;
  // Each handler holds a share of the board, which lives as long as the last of them.
  auto board = std::make_shared<Board>(std::move(tables), std::move(draw));
  table.Register(F::kSendLuckyDogRequest, [board](CommandContext& c) { return board->Open(c); });
  table.Register(F::kSendMonopolyRoll, [board](CommandContext& c) { return board->Roll(c); });
  table.Register(F::kSendQuanRequest, [board](CommandContext& c) { return board->LapChest(c); });
}

}  // namespace devstack
