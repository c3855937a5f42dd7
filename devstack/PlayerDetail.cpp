#include "devstack/PlayerDetail.h"

#include <algorithm>
#include <string>

#include "devstack/CommandHelpers.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"

namespace devstack {

namespace {
using core::Value;
namespace acc = game::rules::account;
namespace gk = game::rules::general;

std::string TextOf(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}
}  // namespace

std::optional<PublicDetail> PlayerPublicDetail(GameWorld& world, int64_t player) {
  auto account = world.Record(player, kind::Account);
  if (!account || !account.value().IsMap()) return std::nullopt;
  const Value& a = account.value();
  auto generals = world.Records(player, kind::Partner);
  Value teams = Value::MakeList(), ids = Value::MakeList();
  int64_t power = 0;
  for (int32_t id : IntsOf(a, acc::lineup))
    for (const Value& g : generals ? generals.value() : std::vector<Value>{})
      if (IntOf(g, gk::partnerId) == id) {
        teams.AsList().push_back(
            Table({{"RPCNetID", Value("team_" + std::to_string(player) + "_" + std::to_string(id))},
                   {gk::partnerId, Value(id)},
                   {gk::level, Value(IntOf(g, gk::level))}}));
        ids.AsList().push_back(Value(id));
        power += IntOf(g, gk::power);
      }
  const int32_t level = IntOf(a, acc::LV), vip = IntOf(a, acc::vip), head = IntOf(a, acc::headIcon),
                camp = IntOf(a, acc::campSide), shownPower = static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX));
  const std::string name = TextOf(a, acc::nickName);
  Value detail = Table({{"uid", Value(player)},
                        {acc::nickName, Value(name)},
                        {"vipLevel", Value(vip)},
                        {acc::headIcon, Value(head)},
                        {"camp", Value(camp)},
                        {"power", Value(shownPower)},
                        {"detailUid", Value(player)},
                        {"detailCamp", Value(camp)},
                        {"detailTitle", Value(name)},
                        {"detailFigureA", Value(shownPower)},
                        {"detailFigureB", Value(level)},
                        {"detailFigureC", Value(vip)},
                        {"detailFigureD", Value(static_cast<int32_t>(ids.AsList().size()))},
                        {"detailLevel", Value(level)},
                        {"detailHead", Value(head)},
                        {"detailVip", Value(vip)},
                        {"detailTitleId", Value(vip)},
                        {"detailTextA", Value(TextOf(a, "declaration"))},
                        {"detailTextB", Value("")},
                        {"shownLevel", Value(level)},
                        {"shownValue", Value(0)},
                        {"shownGroupName", Value("")},
                        {"teamIds", ids}});
  return PublicDetail{std::move(detail), std::move(teams)};
}

}  // namespace devstack
