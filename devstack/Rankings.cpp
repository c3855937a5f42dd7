// Rankings: public fields of the accounts only; each player's place in the list kept by type between its
// requests, so a load-more continues where the last page ended.
#include "devstack/Rankings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/LotteryRules.h"

namespace devstack {

namespace {

using core::Value;
namespace acc = game::rules::account;
namespace gk = game::rules::general;

struct Entry {
  int64_t id = 0;
  std::string name;
  int32_t side = 0, level = 1, vip = 0, figure = 0;
  int64_t rankValue = 0;
};

int32_t LineupPower(CommandContext& c, int64_t player, const Value& account) {
  auto generals = c.world.Records(player, kind::Partner);
  if (!generals) return 0;
  int64_t sum = 0;
  for (int32_t id : IntsOf(account, acc::lineup))
    for (const Value& g : generals.value())
      if (IntOf(g, gk::partnerId) == id) sum += IntOf(g, gk::power);
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// What a type ranks by: the figure (power), the level, or a value of its own; ties keep who came first.
int64_t Key(int32_t type, const Entry& e) {
  switch (type) {
    case 2:
      return int64_t{e.level} * 100000000 + e.figure;
    case 3:
    case 7:
    case game::rules::lottery::kFortuneRankType:
      return e.rankValue;
    default:
      return e.figure;
  }
}

std::vector<Entry> Entries(CommandContext& c, int32_t type) {
  std::vector<Entry> out;
  std::vector<int64_t> players;
  SqlStatement s(c.world.Database(), "SELECT player_id FROM players ORDER BY player_id");
  while (s.Step() == SQLITE_ROW) players.push_back(s.Int(0));
  for (int64_t player : players) {
    auto account = c.world.Record(player, kind::Account);
    if (!account || !account.value().IsMap()) continue;
    const Value& a = account.value();
    const Value* name = a.AsMap().Get(acc::nickName);
    Entry e{player,
            name && name->IsString() ? name->AsString() : std::string(),
            IntOf(a, acc::campSide),
            std::max(1, IntOf(a, acc::LV)),
            IntOf(a, acc::vip),
            LineupPower(c, player, a)};
    e.rankValue = type == 3 ? int64_t{e.level} * 100000 : int64_t{e.level} * 1000 + e.figure % 1000;
    // The fortune wheel ranks by its score, the account's entry 102.
    if (type == game::rules::lottery::kFortuneRankType) {
      Value copy = a.CloneDeep();
      e.rankValue = NestedInt(copy, acc::values, std::to_string(game::rules::lottery::entry::fortuneScore));
    }
    out.push_back(std::move(e));
  }
  for (int32_t i = 0; i < kRankRivals; ++i) {
    Entry e{kFirstRivalId + i, "Rival" + std::to_string(i + 1), i % 2, 60 - i / 3, 0, 20000 - 150 * i};
    e.rankValue = type == 3 ? int64_t{e.level} * 100000 : int64_t{e.level} * 1000;
    if (type == game::rules::lottery::kFortuneRankType) e.rankValue = 200 - 10 * i;
    out.push_back(std::move(e));
  }
  std::stable_sort(out.begin(), out.end(),
                   [type](const Entry& a, const Entry& b) { return Key(type, a) > Key(type, b); });
  return out;
}

Value Record(int32_t type, const Entry& e) {
  return Table({{"RPCNetID", Value("rank_" + std::to_string(type) + "_" + std::to_string(e.id))},
                {"ClassID", Value(99)},
                {"playerId", Value(e.id)},
                {"side", Value(e.side)},
                {"level", Value(e.level)},
                {"vipLevel", Value(e.vip)},
                {"serverNo", Value(1)},
                {"playerName", Value(e.name)},
                {"allyName", Value("")},
                {"titleValue", Value(0)},
                {"badgeLevel", Value(e.vip)},
                {"vipBadge", Value(e.vip)},
                {"figure", Value(e.figure)},
                {"rankValue", Value(e.rankValue)},
                {"flagId", Value(10030000)}});
}

class Rankings {
 public:
  core::Status List(CommandContext& c) {
    const int32_t type = c.Int("rankType"), isNew = c.Int("isNew");
    if (!c.Misfit().empty()) return {};
    if (type < 1 || type > 255) return c.Error(kRetBadCommand), core::Status{};
    const std::vector<Entry> entries = Entries(c, type);
    const int32_t count = static_cast<int32_t>(std::min<size_t>(entries.size(), 2000));
    int32_t start = 1;
    {
      std::lock_guard lock(mutex_);
      auto& next = cursor_[{c.playerId, type}];
      if (isNew != 0 || next < 1 || next > count) next = 1;
      start = next;
      next = std::min(count + 1, start + kRankListPage);
    }
    const int32_t end = std::min(count, start + kRankListPage - 1);
    int32_t myRank = 0;
    Value mine = Value::MakeList();
    for (int32_t i = 0; i < count; ++i)
      if (entries[static_cast<size_t>(i)].id == c.playerId) {
        myRank = i + 1;
        mine.AsList().push_back(Record(type, entries[static_cast<size_t>(i)]));
      }
    for (int32_t first = start; first <= end; first += kRankTransportPage) {
      Value group = Value::MakeList();
      for (int32_t rank = first; rank <= std::min(end, first + kRankTransportPage - 1); ++rank)
        group.AsList().push_back(Record(type, entries[static_cast<size_t>(rank - 1)]));
      const bool last = first + kRankTransportPage > end;
      c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_RankSystem)},
                     {"subFunc", Value(2902)},
                     {"rankType", Value(type)},
                     {"isNew", Value(isNew)},
                     {"startRank", Value(start)},
                     {"endRank", Value(end)},
                     {"maxCount", Value(count)},
                     {"myRank", Value(myRank)},
                     {"next", Value(last ? 0 : 1)},
                     {"MyGroup", mine},
                     {"NetGroup", group}}));
    }
    return {};
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<int64_t, int32_t>, int32_t> cursor_;
};

}  // namespace

void RegisterRankings(CommandTable& table) {
  auto rankings = std::make_shared<Rankings>();
  table.Register(2901, [rankings](CommandContext& c) { return rankings->List(c); });
}

}  // namespace devstack
