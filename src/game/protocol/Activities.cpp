// The activity senders and replies: each reply goes to its panel only while that panel is shown.
#include "game/protocol/Activities.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/EventRules.h"
#include "game/rules/HuntRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace command = rules::activity::command;
namespace am = rules::activity::member;

namespace {

constexpr std::string_view kActivitiesPanel = "PanelHuoDongSystem";
constexpr std::string_view kHuntPanel = "PanelAllServerHunt";
constexpr std::string_view kHuntTierPopup = "OneQuanMingRewardRow";
constexpr std::string_view kWeeklyEventsPanel = "PanelWeeklyEvents";
constexpr std::string_view kMainCityPanel = "MainCityPanel";

namespace hunt {
using namespace rules::hunt::store;
using rules::hunt::kPageSize;
}  // namespace hunt

// The records of a reply group numbered from `firstRank` in group order, as a rank -> record map.
Value RankedMap(const Value& reply, std::string_view group, int32_t firstRank) {
  // An empty reply group still gives a map, an empty one, so the stores filled from it hold a map
  // in either case.
  Value map = Value::MakeMap();
  auto records = net::DynNetGroup::FromReply(reply, group);
  int32_t rank = firstRank;
  for (const auto& record : records->mDatas) {
    // An empty slot is skipped before the rank advances, so ranks stay consecutive. With a first
    // rank of 11 and the slots A, empty, B, A gets 11 and B gets 12.
    if (!record) continue;
    // The rank is kept twice, in the record and as the map key, and both must come from the same
    // counter value.
    record->SetInt(hunt::rank, rank);
    map.AsMap().Set(int64_t{rank}, Value(record));
    ++rank;
  }
  return map;
}

// Replaces the three stored rankings together, for both the rank page and the attack result.
// Players and allies are numbered from the page's first rank; the top allies are a list of their
// own and start at 1 whatever page is shown.
void StoreHuntRanks(ProcessNetwork& pn, const Value& reply, int32_t firstRank) {
  pn.SetOwnObject(hunt::playerRanks, RankedMap(reply, "MyNetGroup", firstRank));
  pn.SetOwnObject(hunt::allyRanks, RankedMap(reply, "AllyNetGroup", firstRank));
  pn.SetOwnObject(hunt::topAllies, RankedMap(reply, "AllyTop3Rank", 1));
}

// The reply's ints in the order given (a missing one reads as 0).
std::vector<Value> Ints(const Value& reply, std::initializer_list<std::string_view> names) {
  std::vector<Value> out;
  for (std::string_view name : names) out.emplace_back(ProcessNetwork::IntMember(reply, name));
  return out;
}

// The target race's ranking between its chunks: the ranked players, their counting generals and the race.
struct RaceChunks {
  // Filled over several replies: the players come with the first chunk, the generals with the
  // later ones. A general is tied to its player only by the owner id, so the two lists need no
  // common order.
  std::vector<core::Ref<net::DynNetObject>> players, generals;
  int32_t race = 0;
};

// Appends a chunk's records, at most `limit` in all (the rest logged and dropped).
void AppendRecords(std::vector<core::Ref<net::DynNetObject>>& to, const Value& reply, std::string_view group,
                   size_t limit) {
  auto records = net::DynNetGroup::FromReply(reply, group);
  size_t dropped = 0;
  for (const auto& record : records->mDatas) {
    if (!record) continue;
    // The limit counts what earlier chunks left in the list, not just this one. With a limit of
    // 100 and 98 records held, a chunk of 5 adds 2 and drops 3. The loop runs on past the limit so
    // that the logged number is the full count.
    if (to.size() >= limit) {
      ++dropped;
      continue;
    }
    to.push_back(record);
  }
  if (dropped > 0)
    core::Logger::LogError("CB_TargetRaceRanking: " + std::to_string(dropped) + " records of " + std::string(group) +
                           " past the " + std::to_string(limit) + " kept");
}

// Each player gets the place and the fields of its generals, in the generals' order; the own row keeps the
// server's place.
Value CompleteRanking(const RaceChunks& chunks, int32_t myRank, int32_t myId) {
  namespace race = rules::event::race;
  // Works on the records in place: each player record is extended and then listed, in the order
  // the server sent the players.
  Value list = Value::MakeList();
  int32_t place = 0;
  for (const auto& player : chunks.players) {
    ++place;
    const int32_t id = player->GetInt(race::playerId, 0);
    // Six parallel lists, fresh for each player: the same index in each describes the same
    // general, so every match must add to all six. A player without generals gets six empty lists
    // rather than missing fields.
    Value ids = Value::MakeList(), levels = Value::MakeList(), stars = Value::MakeList(), powers = Value::MakeList(),
          names = Value::MakeList(), values = Value::MakeList();
    // The whole general list is walked for each player, so the work grows with players times
    // generals; the two limits used when gathering the chunks bound it. A general whose owner is
    // not among the players is left out.
    for (const auto& general : chunks.generals) {
      if (general->GetInt(race::owner, 0) != id) continue;
      ids.AsList().push_back(Value(general->GetInt(race::generalId, 0)));
      levels.AsList().push_back(Value(general->GetInt(race::generalLevel, 0)));
      stars.AsList().push_back(Value(general->GetInt(race::generalStars, 0)));
      powers.AsList().push_back(Value(general->GetInt(race::generalPower, 0)));
      names.AsList().push_back(Value(general->GetString(race::generalName, "")));
      values.AsList().push_back(Value(general->GetInt(race::generalValue, 0)));
    }
    player->SetObject(race::generalIds, ids);
    player->SetObject(race::generalLevels, levels);
    player->SetObject(race::generalStarValues, stars);
    player->SetObject(race::generalPowers, powers);
    player->SetObject(race::generalNames, names);
    player->SetObject(race::generalValues, values);
    // The place advances for the own row as well. If the own row is third and the server says 57,
    // that row shows 57 and the next one shows 4.
    player->SetInt(race::rank, id == myId ? myRank : place);
    list.AsList().push_back(Value(player));
  }
  return list;
}

}  // namespace

std::optional<rules::activity::Entry> ReadActivityEntry(const app::Global& global, int32_t id) {
  namespace column = rules::activity::column;
  // Table rows are looked up by text, so the id becomes its decimal form: 12 is row "12".
  const std::string row = std::to_string(id);
  auto table = global.GetCsvTable(rules::activity::ST_HuoDongSystemReward);
  // The table is tested before its row, as a table that is not loaded cannot be asked; the warning
  // repeats the test to tell the two cases apart.
  if (!table || !table->HasRow(row)) {
    core::Logger::LogWarning("activities: " + std::string(rules::activity::ST_HuoDongSystemReward) +
                             (table ? " has no row " + row : " is not loaded"));
    return std::nullopt;
  }
  rules::activity::Entry entry;
  entry.id = id;
  // An empty or broken cell reads as 0; a list cell ("finishValue" of a discount day) as its first value.
  auto cell = [&](std::string_view name) {
    // Tests for an empty list before taking its first value. A cell listing 80 and 90 gives 80, an
    // empty list gives 0.
    auto v = global.GetCsvIntList(rules::activity::ST_HuoDongSystemReward, row, name);
    return v && !v.value().empty() ? v.value().front() : 0;
  };
  // From here on nothing fails the entry: only a missing table or row gives nullopt, so a caller
  // cannot tell a 0 in a cell from an unreadable one.
  entry.kind = cell(column::Type);
  entry.finishValue = cell(column::finishValue);
  entry.maskFlag = cell(column::maskFlag);
  entry.discounts = cell(column::discounts);
  return entry;
}

std::vector<int32_t> ActivityIds(const net::DynNetObject& activity, int32_t kind) {
  std::vector<int32_t> ids;
  const rules::activity::KindInfo* info = rules::activity::FindKind(kind);
  // An unknown kind and a kind with no reward field both give an empty list, without a log entry.
  if (!info || info->rewards.empty()) return ids;
  // A single id of 0 or below means no entry. The list branch further down has no such filter and
  // keeps every value that converts to an int.
  if (info->shape == rules::activity::Rewards::Single) {
    const int32_t id = activity.GetInt(info->rewards, 0);
    if (id > 0) ids.push_back(id);
    return ids;
  }
  Value list = activity.GetObject(info->rewards, Value());
  // A field that is absent or holds something other than a list counts as no ids.
  if (!list.IsList()) return ids;
  for (const Value& v : list.AsList()) {
    // Values that do not convert are dropped one by one, so the result can be shorter than the
    // record's list and its positions can differ from it.
    if (auto id = net::DynNetObject::ToInt(v)) ids.push_back(*id);
  }
  bool cut = false;
  // The cap comes after the conversion, so only usable ids count towards it. CapIds takes over the
  // vector, hands back the one to use, and reports through the flag whether it shortened it.
  ids = rules::activity::CapIds(std::move(ids), cut);
  if (cut) {
    core::Logger::LogWarning("activities: " + std::string(info->rewards) + " lists over " +
                             std::to_string(rules::activity::kMaxListedIds) + " ids; the rest are ignored");
  }
  return ids;
}

// Gives the rule four ways to read fields, so the rule itself needs to know neither record.
// Anything missing reads as 0, and ints are widened to 64 bits to match the map values.
rules::activity::Standing ActivityStanding(int32_t kind, const net::DynNetObject& activity,
                                           const net::DynNetObject* account, int64_t now) {
  // The readers capture the arguments of this call by reference, so this object must not be kept
  // after the call returns.
  rules::activity::RecordReader reader;
  reader.activityMap = [&](std::string_view field, std::string_view entry) {
    return activity.GetMapInt64(field, entry, 0);
  };
  reader.activityInt = [&](std::string_view field) { return int64_t{activity.GetInt(field, 0)}; };
  reader.accountMap = [&](std::string_view field, std::string_view entry) {
    // Without an account record every account field reads as 0, so the kind is still judged, on
    // the activity record alone.
    return account ? account->GetMapInt64(field, entry, 0) : int64_t{0};
  };
  reader.accountInt = [&](std::string_view field) { return account ? int64_t{account->GetInt(field, 0)} : int64_t{0}; };
  return rules::activity::StandingOf(kind, reader, now);
}

void RegisterActivityCommands(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  pn.RegisterOperation("SendActivityRewardClaim", "_ywX2", [network](int32_t id, int32_t position) {
    network->SendCommand(network->MakeFuncJson(
        command::kClaim, {{std::string(am::HuoDongId), Value(id)}, {std::string(am::HuoDongPos), Value(position)}}));
  });
  pn.RegisterOperation("SendActivityRequest3403", "_Zb6d",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(command::kRequest3403)); });
  pn.RegisterOperation("RequestDailyDiscountCounts", "_aBIP",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(command::kDiscountCounts)); });
  pn.RegisterOperation("SendActivityClaimAll", "_g8pf", [network](int32_t kind) {
    network->SendCommand(network->MakeFuncJson(command::kClaimAll, {{std::string(am::HuoDongType), Value(kind)}}));
  });
  // The weekly calendar goes before a feature's screen opens: the city forgets it, the calendar is hidden.
  pn.RegisterOperation("CloseWeeklyEventsPanel", [network] {
    const std::vector<Value> name{Value(std::string(kWeeklyEventsPanel))};
    // The name is passed to the city only while the city is shown; the calendar is closed either
    // way.
    if (network->host().IsPanelShown(kMainCityPanel)) network->host().CallPanel(kMainCityPanel, "ForgetPanel", name);
    network->host().ClosePanel(kWeeklyEventsPanel, false);
  });
  // The target race: its ranking (3409 in chunks) and a tier's claim (3411 unhandled: the record tells).
  namespace ev = rules::event;
  pn.RegisterOperation("RequestTargetRaceRanking", "_b3vM",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(ev::command::kRaceRanking)); });
  pn.RegisterOperation("SendTargetRaceTierClaim", "_sCf2", [network](int32_t type, int32_t tier) {
    network->SendCommand(
        network->MakeFuncJson(ev::command::kRaceTier, {{"DaBiaoType", Value(type)}, {"DaBiaoPos", Value(tier)}}));
  });
  // The gathered chunks live between replies in an object the handler shares, so they last as long
  // as the handler stays registered.
  auto chunks = std::make_shared<RaceChunks>();
  pn.RegisterSubFunc(command::kFamily, ev::command::kRaceRankingReply, "CB_TargetRaceRanking",
                     [network, chunks](const Value& r) {
                       const int32_t finish = ProcessNetwork::IntMember(r, "finish");
                       // A finish of 0 starts a ranking, 1 brings more generals, and any other
                       // value brings the last ones and completes it. With replies 0, 1, 1, 2 the
                       // players come from the first and the generals from the other three.
                       // Clearing here also drops what an interrupted ranking left behind.
                       if (finish == 0) {
                         chunks->players.clear();
                         chunks->generals.clear();
                         // The race type is taken from the opening chunk alone and kept for the
                         // panel call at the end.
                         chunks->race = ProcessNetwork::IntMember(r, "dabiaoType");
                         AppendRecords(chunks->players, r, "MyGroup", ev::kRaceMaxPlayers);
                         return;
                       }
                       // Appending comes before the test for the last chunk, as the last chunk
                       // carries generals too.
                       AppendRecords(chunks->generals, r, "NetGroup", ev::kRaceMaxGenerals);
                       if (finish == 1) return;
                       // The own id decides which row keeps the server's place. Without an account
                       // record it is 0, so a row with a real player id is numbered by its
                       // position.
                       auto* account = net::AsRecord(network->global().GetObject(store::AccountRecord, Value()));
                       const int32_t myId = account ? account->GetInt(reddot::accountUid, 0) : 0;
                       const Value list = CompleteRanking(*chunks, ProcessNetwork::IntMember(r, "myRank"), myId);
                       // The finished list is stored before the panel is touched, and is also
                       // passed to it directly.
                       network->SetOwnObject(ev::race::rankingStore, list);
                       // The generals' fields are in the player records by now. The players stay
                       // until the next ranking begins and clears them.
                       chunks->generals.clear();
                       network->host().CloseWaiting(true);
                       const std::vector<Value> args{Value(chunks->race), list};
                       // An open panel only gets new data. Otherwise it is shown first, then
                       // filled, and the city panel is told which panel is now in front.
                       if (network->host().IsPanelShown(ev::race::PanelDaBiao)) {
                         network->host().CallPanel(ev::race::PanelDaBiao, "SetData", args);
                         return;
                       }
                       network->host().ShowPanel(ev::race::PanelDaBiao, PanelLayer::Main, PanelPosition{0, 0, -350});
                       network->host().CallPanel(ev::race::PanelDaBiao, "SetData", args);
                       const std::vector<Value> current{Value(std::string(ev::race::PanelDaBiao))};
                       network->host().CallPanel(kMainCityPanel, "SetData", current);
                     });
  // Only shows the reward pop-up for the reply it is given; no reply is routed here.
  pn.RegisterOperation("CB_ActivityRewardPopup", "_lhmL",
                       [network](const Value& reply) { network->Call("CB_ShowReward", {reply}); });

  pn.RegisterSubFunc(command::kFamily, command::kDiscountCountsReply, "CB_DailyDiscountCounts",
                     [network](const Value& r) {
                       // Waiting ends before the test for the panel, so a player who has already
                       // left the page is not kept waiting.
                       network->host().CloseWaiting(true);
                       Value counts = ReplyIntList(r, am::MeiRiZheKouNums, "CB_DailyDiscountCounts");
                       // A missing flag reads as 0; a flag of another type is logged.
                       const int32_t newOpen = r.IsMap() && r.AsMap().Get(am::isNewOpen)
                                                   ? ReplyInt(r, am::isNewOpen, "CB_DailyDiscountCounts").value_or(0)
                                                   : 0;
                       // The members are read before this test, so a flag of the wrong type is
                       // logged even when the page is closed.
                       if (!network->host().IsPanelShown(kActivitiesPanel)) return;
                       const std::vector<Value> args{counts, Value(newOpen)};
                       network->host().CallPanel(kActivitiesPanel, "ShowDailyDiscountCounts", args);
                     });
  // The claim-all control is hidden only on an open page, but the rewards are shown in either
  // case.
  pn.RegisterSubFunc(command::kFamily, command::kClaimAllReply, "CB_ActivityKindAck", [network](const Value& r) {
    if (network->host().IsPanelShown(kActivitiesPanel)) network->host().CallPanel(kActivitiesPanel, "HideClaimAll", {});
    network->Call("CB_ShowReward", {r});
  });
  // The reward goes up first and the tier pop-up closes after it, whatever panel is open.
  pn.RegisterSubFunc(command::kFamily, command::kHuntRewardClaimed, "CB_HuntRewardClaimed", [network](const Value& r) {
    network->Call("CB_ShowReward", {r});
    network->host().ClosePanel(kHuntTierPopup, false);
  });
  pn.RegisterSubFunc(command::kFamily, command::kHuntRankPage, "CB_HuntRankPage", [network](const Value& r) {
    network->host().CloseWaiting(true);
    if (network->HasOperation("CloseWeeklyEventsPanel"))
      network->Call("CloseWeeklyEventsPanel");
    else
      network->host().ClosePanel(kWeeklyEventsPanel, false);
    // The hit points are taken only with a maximum above 0. A reply without one leaves both stored
    // values as they were, so the two always come from the same reply.
    const int32_t maxHp = ProcessNetwork::IntMember(r, "MaxHP");
    if (maxHp > 0) {
      network->SetOwnInt(hunt::HP, ProcessNetwork::IntMember(r, "HP"));
      network->SetOwnInt(hunt::MaxHP, maxHp);
    }
    // A negative start reads as the first page.
    const int32_t page = std::max(0, ProcessNetwork::IntMember(r, "startPos")) / hunt::kPageSize;
    StoreHuntRanks(*network, r, page * hunt::kPageSize + 1);
    // The layer is hidden before the hunt panel is shown on it, as hiding it afterwards would
    // cover the hunt panel too. The test for an open panel is also made only after this.
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    const bool opened = !network->host().IsPanelShown(kHuntPanel);
    if (opened) network->host().ShowPanel(kHuntPanel, PanelLayer::Main, PanelPosition{0, 0, -300});
    // ShowRankPage takes its arguments by position: the page first, then the six numbers in the
    // order named here. A missing number is passed as 0 so that the ones after it keep their
    // places.
    std::vector<Value> args{Value(page + 1)};
    for (Value& v : Ints(r, {"myRank", "myAllyRank", "sumRank", "sumAllyRank", "myZhengJuCount", "allyZhengJuCount"}))
      args.push_back(std::move(v));
    network->host().CallPanel(kHuntPanel, "ShowRankPage", args);
    // The city is told of the hunt panel only when this reply opened it, not on every turn of a
    // page.
    if (opened) {
      const std::vector<Value> current{Value(std::string(kHuntPanel))};
      network->host().CallPanel(kMainCityPanel, "SetData", current);
    }
  });
  pn.RegisterSubFunc(command::kFamily, command::kHuntAttackResult, "CB_HuntAttackResult", [network](const Value& r) {
    network->host().CloseWaiting(true);
    // The new rankings are stored even if the hunt panel has been closed; just the display of the
    // result depends on it. Numbering starts at 1 because this reply's records are taken as the
    // first page.
    StoreHuntRanks(*network, r, 1);
    if (!network->host().IsPanelShown(kHuntPanel)) return;
    // The first six values match those of the rank page, and three about this attack follow. They
    // go by position, so the order here and in ShowAttackResult must change together.
    const std::vector<Value> args =
        Ints(r, {"myRank", "myAllyRank", "sumRank", "sumAllyRank", "myZhengJuCount", "allyZhengJuCount",
                 "addZhengJuCount", "oldQuanMingJiXionId", "newQuanMingJiXionId"});
    network->host().CallPanel(kHuntPanel, "ShowAttackResult", args);
  });
  // What the hunt panel reads of the replies' stores.
  pn.RegisterOperation("GetHuntInt", [network](std::string key) { return network->GetOwnInt(key, 1); });
  pn.RegisterOperation("GetHuntObject", [network](std::string key) { return network->GetOwnObject(key); });
  // The arrival of the reply is all that counts: its content is not read, and the handler needs no
  // network object.
  pn.RegisterSubFunc(command::kFamily, command::kHuntActionReply, "CB_HuntActionAck",
                     [](const Value&) { app::QoMain::CloseMessageBox(); });
}

}  // namespace game::protocol
