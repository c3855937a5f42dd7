// The hall of fame's players: public fields of the accounts only, ordered by level, then by who came first.
#include "devstack/HallOfFame.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"

namespace devstack {

namespace {

using core::Value;
namespace acc = game::rules::account;

constexpr int32_t kGloryRequest = 4023, kGloryReply = 4024;
constexpr std::string_view kGroup = "RongYaoWangZuo", kRank = "throneRank";

// Reads nothing from the request: it loads every player's account, sorts them all and sends the
// first kThronePlaces. With no players the reply still goes out, with an empty list.
core::Status Glory(CommandContext& c) {
  std::vector<std::tuple<int32_t, int64_t, Value>> players;  // level, id, account
  SqlStatement s(c.world.Database(), "SELECT player_id FROM players ORDER BY player_id");
  // The ids are gathered first, so the rows are read through before any account is loaded.
  std::vector<int64_t> ids;
  while (s.Step() == SQLITE_ROW) ids.push_back(s.Int(0));
  for (int64_t id : ids) {
    auto account = c.world.Record(id, kind::Account);
    if (!account) return core::Fail(account.error());
    // A player whose account is no map is left out and takes no place, while a failed read above
    // ends the whole command.
    if (account.value().IsMap()) players.emplace_back(IntOf(account.value(), acc::LV), id, account.value());
  }
  // The negated level puts high levels first while ids still rise. Level 5 id 9, level 7 id 4 and
  // level 5 id 2 come out as ids 4, 2, 9. The account itself is not compared.
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) {
    return std::make_pair(-std::get<0>(a), std::get<1>(a)) < std::make_pair(-std::get<0>(b), std::get<1>(b));
  });
  Value group = Value::MakeList();
  for (size_t i = 0; i < players.size() && i < static_cast<size_t>(kThronePlaces); ++i) {
    const auto& [level, id, account] = players[i];
    // A missing name, or one that is not text, is sent as empty text.
    const Value* name = account.AsMap().Get(acc::nickName);
    // The entry's RPCNetID comes from the player's id and not the place, so it stays the same when
    // the ranking moves. Places count from 1.
    group.AsList().push_back(Table({{"RPCNetID", Value("throne_" + std::to_string(id))},
                                    {"ClassID", Value(0)},
                                    {"playerId", Value(id)},
                                    {kRank, Value(static_cast<int32_t>(i + 1))},
                                    {acc::nickName, name && name->IsString() ? *name : Value("")},
                                    {acc::LV, Value(level)},
                                    {acc::headIcon, Value(IntOf(account, acc::headIcon))},
                                    {acc::campSide, Value(IntOf(account, acc::campSide))}}));
  }
  c.Reply(Table(
      {{"func", Value(game::rules::ReplyFunc::kCB_GeneralSystem)}, {"subFunc", Value(kGloryReply)}, {kGroup, group}}));
  return {};
}

}  // namespace

void RegisterHallOfFame(CommandTable& table) {
  table.Register(kGloryRequest, Glory);
}

}  // namespace devstack
