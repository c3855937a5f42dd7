/*
 * Builds the records through which one player is shown to others; it reads accounts, generals and
 * alliances and writes nothing. PlayerPublicDetail is the centre: it turns the account's line-up
 * into team records through TeamRecord, sums their power and takes the group name from
 * AllianceOfPlayer. PlayerCardRecord condenses that result into a card, so a field renamed in the
 * detail table must be renamed there too. TowerRecommendation stands apart and scans the other
 * players' accounts for the highest tower floor.
 */
#include "devstack/PlayerDetail.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devstack/CommandHelpers.h"
#include "devstack/SqlStatement.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/SoulRules.h"

namespace devstack {

namespace {
using core::Value;
namespace acc = game::rules::account;
namespace gk = game::rules::general;

constexpr std::string_view kTowerHighestEntry = "33";  // the account's values: the highest tower floor reached

}  // namespace

// Works from a full general record as well as from a table that holds just an id and a level, as
// the arena passes for its ladder rows. Level is raised to at least 1 and the star value to at
// least one star unit, so a sparse table still gives a showable general.
Value TeamRecord(int64_t owner, const Value& g) {
  const int32_t general = IntOf(g, gk::partnerId), level = std::max(1, IntOf(g, gk::level));
  const int32_t starValue = std::max(gk::kStarUnit, IntOf(g, gk::starValue)), grade = IntOf(g, gk::shengPin);
  Value stats = Value::MakeList();
  for (std::string_view stat : {gk::stat1, gk::stat3, gk::stat5, gk::stat7, gk::stat9})
    stats.AsList().push_back(Value(IntOf(g, stat)));
  int32_t skills = 0;
  Value skillLevels = Value::MakeList();
  for (int32_t n : IntsOf(g, gk::skillLevels)) {
    skills += n;
    skillLevels.AsList().push_back(Value(n));
  }
  // The rows carry no names, so their order is their meaning: five stats, then level, grade, whole
  // stars, the sum of the skill levels and two zeros. Skill levels 3, 2 and 1 sum to 6.
  for (int32_t n : {level, grade, starValue / gk::kStarUnit, skills, 0, 0}) stats.AsList().push_back(Value(n));
  Value relations = Value::MakeList();
  for (int32_t n : IntsOf(g, gk::relationStates)) relations.AsList().push_back(Value(n));
  // Of the general's numbered values only the martial-soul skills of its eight slots are shown to others.
  Value souls = Value::MakeMap();
  const Value* extra = g.IsMap() ? g.AsMap().Get(gk::extraValues) : nullptr;
  // Each slot gets an entry, 0 where the general has no usable value, so the map has the same keys
  // for any general.
  for (int32_t slot = 0; slot < game::rules::soul::kSlots; ++slot) {
    const std::string entry = game::rules::soul::SkillEntry(slot);
    const Value* skill = extra && extra->IsMap() ? extra->AsMap().Get(entry) : nullptr;
    souls.AsMap().Set(entry, Value(skill ? static_cast<int32_t>(skill->ToInt64().value_or(0)) : 0));
  }
  // The net id joins owner and general, which keeps the same general of two players apart: owner 5
  // with general 1001 gives team_5_1001.
  return Table({{"RPCNetID", Value("team_" + std::to_string(owner) + "_" + std::to_string(general))},
                {gk::partnerId, Value(general)},
                {"generalTypeId", Value(general)},
                {"head", Value(general)},
                {gk::level, Value(level)},
                {gk::starValue, Value(starValue)},
                {"star", Value(starValue)},
                {"quality", Value(grade)},
                {gk::power, Value(IntOf(g, gk::power))},
                {"partnerStatRows", stats},
                {"relationStates", relations},
                {gk::skillLevels, skillLevels},
                {gk::extraValues, souls},
                {"equipIds", Value::MakeList()},
                {"gearIds", Value::MakeList()},
                {"gearValues", Value::MakeList()},
                {"modelKind", Value(0)},
                {"modelVariant", Value(0)}});
}

std::optional<Value> PlayerCardRecord(GameWorld& world, int64_t player) {
  auto detail = PlayerPublicDetail(world, player);
  if (!detail) return std::nullopt;
  const Value& p = detail->player;
  Value ids = Value::MakeList(), levels = Value::MakeList(), stars = Value::MakeList(), qualities = Value::MakeList();
  // One pass adds one element to each list, so index k means the same general in all four.
  for (const Value& team : detail->teams.AsList()) {
    ids.AsList().push_back(Value(IntOf(team, gk::partnerId)));
    levels.AsList().push_back(Value(IntOf(team, gk::level)));
    stars.AsList().push_back(Value(IntOf(team, gk::starValue)));
    qualities.AsList().push_back(Value(IntOf(team, "quality")));
  }
  return Table({{"RPCNetID", Value("card_" + std::to_string(player))},
                {"ClassID", Value(99)},
                {"uid", Value(player)},
                {acc::nickName, Value(TextOf(p, acc::nickName))},
                {"level", Value(IntOf(p, "detailLevel"))},
                {"power", Value(IntOf(p, "power"))},
                {"cardVip", Value(IntOf(p, "vipLevel"))},
                {"appearance", Value(IntOf(p, acc::headIcon))},
                {"cardGeneralIds", ids},
                {"cardGeneralLevels", levels},
                {"cardGeneralStars", stars},
                {"cardGeneralQualities", qualities}});
}

std::optional<int64_t> TowerRecommendation(GameWorld& world, int64_t asker, int32_t floor) {
  std::vector<int64_t> players;
  // The ids are gathered to the end before the first account is read. Their ascending order also
  // settles ties below: the lowest id wins.
  SqlStatement s(world.Database(), "SELECT player_id FROM players WHERE player_id != ? ORDER BY player_id");
  s.Bind(1, asker);
  while (s.Step() == SQLITE_ROW) players.push_back(s.Int(0));
  std::optional<int64_t> best;
  // Starting one below the wanted floor makes the strict comparison mean "at least floor". For
  // floor 10 the start is 9; of players who reached 10, 12 and 12 the first 12 is the answer, as
  // an equal floor does not replace it.
  int32_t bestFloor = floor - 1;
  for (int64_t player : players) {
    auto account = world.Record(player, kind::Account);
    if (!account || !account.value().IsMap()) continue;
    const Value* values = account.value().AsMap().Get(acc::values);
    const Value* highest = values && values->IsMap() ? values->AsMap().Get(kTowerHighestEntry) : nullptr;
    const int32_t reached = highest ? static_cast<int32_t>(highest->ToInt64().value_or(0)) : 0;
    if (reached > bestFloor) {
      bestFloor = reached;
      best = player;
    }
  }
  return best;
}

PublicAlliance AllianceOfPlayer(GameWorld& world, int64_t player) {
  SqlStatement s(world.Database(),
                 "SELECT a.ally_id, a.name FROM alliance_members m JOIN alliances a ON a.ally_id = m.ally_id "
                 "WHERE m.player_id = ?");
  // A statement that could not be prepared and a player without a membership row both give the
  // default: id 0 and an empty name.
  if (!s.ok()) return {};
  s.Bind(1, player);
  if (s.Step() != SQLITE_ROW) return {};
  return {s.Int(0), s.Text(1)};
}

std::optional<PublicDetail> PlayerPublicDetail(GameWorld& world, int64_t player) {
  auto account = world.Record(player, kind::Account);
  if (!account || !account.value().IsMap()) return std::nullopt;
  const Value& a = account.value();
  auto generals = world.Records(player, kind::Partner);
  Value teams = Value::MakeList(), ids = Value::MakeList();
  int64_t power = 0;
  // The outer loop runs over the line-up, so teams and ids follow its order and stay parallel. An
  // id without a general record adds nothing, and a failed read of the generals leaves both lists
  // empty instead of failing the detail.
  for (int32_t id : IntsOf(a, acc::lineup))
    for (const Value& g : generals ? generals.value() : std::vector<Value>{})
      if (IntOf(g, gk::partnerId) == id) {
        teams.AsList().push_back(TeamRecord(player, g));
        ids.AsList().push_back(Value(id));
        power += IntOf(g, gk::power);
      }
  // Power is summed in 64 bits and cut to the 32-bit maximum for showing: two generals of
  // 1,500,000,000 each show 2,147,483,647.
  const int32_t level = IntOf(a, acc::LV), vip = IntOf(a, acc::vip), head = IntOf(a, acc::headIcon),
                camp = IntOf(a, acc::campSide), shownPower = static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX));
  const std::string name = TextOf(a, acc::nickName);
  const PublicAlliance ally = AllianceOfPlayer(world, player);
  // The same few values go out under several names, so a changed value has to be changed under
  // each of them. detailFigureD counts the generals actually found, not the length of the stored
  // line-up.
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
                        {"shownGroupName", Value(ally.name)},
                        {"teamIds", ids},
                        // The info card's names for the same player.
                        {"cardServerId", Value(1)},
                        {"cardCharId", Value(player)},
                        {"cardTitleName", Value(name)},
                        {"cardBattlePower", Value(shownPower)},
                        {"cardAllyName", Value(ally.name)},
                        {"cardVip", Value(vip)},
                        {"cardVipBadge", Value(vip)},
                        {"cardDeclaration", Value(TextOf(a, "declaration"))},
                        {"appearance", Value(head)},
                        {"leaderSex", Value(IntOf(a, acc::leaderKind))},
                        {"lineupIds", ids}});
  return PublicDetail{std::move(detail), std::move(teams)};
}

}  // namespace devstack
